// The field's holder of a zone's rail world: the rail system, its file
// loader, the rail tile attributes and the camera areas of the rails.
#pragma once
#include "base/qz_types.h"
#include "m2/event_data.h"
#include "m2/field_rail.h"
#include "m2/field_rail_tilemap.h"
#include "m2/field_scene_area.h"
#include "m2/heap.h"

namespace QZ_NS {


enum : u32 { ARC_RAIL_HEADER = 110, CAMERA_AREA_SLOT_RAIL = 0 };

// A member of the rail header archive.
struct RailHeader {
  u16 railFile;    // member of the rail archive; 0xFFFF: no rails
  u16 cameraData;  // camera areas; 0xFFFF: none
};

struct FieldNoGridMapper {
  FieldRailSystem *rails;
  FieldRailLoader *loader;
  FieldRailTilemap *tiles;
  FieldSceneArea *sceneArea;
  FieldSceneAreaLoader *sceneAreaLoader;
  u32 cameraAreasOff;
};

FieldNoGridMapper *FieldNoGridMapper_Create(HeapID heap, FieldCamera *camera, FieldSceneArea *sceneArea,
                                            FieldSceneAreaLoader *sceneAreaLoader);
void FieldNoGridMapper_Free(FieldNoGridMapper *mapper);
void FieldNoGridMapper_LoadByHeader(FieldNoGridMapper *mapper, u32 headerId, HeapID heap);
void FieldNoGridMapper_Load(FieldNoGridMapper *mapper, const RailHeader *header, HeapID heap);
void FieldNoGridMapper_Reset(FieldNoGridMapper *mapper);
BOOL FieldNoGridMapper_HasRailData(const FieldNoGridMapper *mapper);
void FieldNoGridMapper_UpdateCamera(FieldNoGridMapper *mapper);
void FieldNoGridMapper_ForceUpdateCamera(FieldNoGridMapper *mapper);
void FieldNoGridMapper_SetCameraAreaEnabled(FieldNoGridMapper *mapper, BOOL enabled);
RailUnit *FieldNoGridMapper_AcquireUnit(FieldNoGridMapper *mapper);
void FieldNoGridMapper_ReleaseUnit(FieldNoGridMapper *mapper, RailUnit *unit);
void FieldNoGridMapper_SetCameraParent(FieldNoGridMapper *mapper, RailUnit *unit);
void FieldNoGridMapper_ClearCameraParent(FieldNoGridMapper *mapper);
void FieldNoGridMapper_SetPlayerPos(FieldNoGridMapper *mapper, const RailLocation *loc);
void FieldNoGridMapper_SetLineEnabled(FieldNoGridMapper *mapper, u32 line, BOOL enabled);
u32 FieldNoGridMapper_GetTileAtPos(const FieldNoGridMapper *mapper, const RailLocation *loc);
FieldRailSystem *FieldNoGridMapper_GetRailSystem(FieldNoGridMapper *mapper);
// Another zone's rail location for a line, progress and side from the edge.
void FieldNoGridMapper_CreatePosExternal(FieldNoGridMapper *mapper, u32 zone, u32 line, u32 progress, s32 edgeSide,
                                         RailLocation *out, HeapID heap);


} // namespace QZ_NS

// The no-grid mapper: the rail maps' own mapper, with camera areas of its own.
#pragma once
#include "base/qz_types.h"
#include "fx/fx_vec.h"
#include "m1/field_rail.h"
#include "m1/heap.h"

namespace QZ_NS {

// Turns a rail id or a ready-made RailHeader into rail data and camera areas, then drives the
// camera from a rail unit. FieldNoGridMapper_Create takes the camera, the scene area and its
// loader, so these have to exist first. Loading takes its own heap, separate from the one given at
// creation.
struct FieldCamera;
struct FieldSceneArea;
struct FieldSceneAreaLoader;

// A rail id's header in archive 109.
struct RailHeader {
  u16 railFile;    // of archive 79; RAIL_NONE: no rail data
  u16 cameraFile;  // camera areas; RAIL_NONE: none
};

// Left incomplete here, so users of this header can hold only a pointer and must go through the
// functions below.
struct FieldNoGridMapper;

FieldNoGridMapper *FieldNoGridMapper_Create(HeapID heap, FieldCamera *camera, FieldSceneArea *sceneArea,
                                            FieldSceneAreaLoader *sceneAreaLoader);
void FieldNoGridMapper_Free(FieldNoGridMapper *mapper);
void FieldNoGridMapper_LoadByHeader(FieldNoGridMapper *mapper, u32 railId, HeapID heap);
// Skips the lookup of FieldNoGridMapper_LoadByHeader, for a caller that already holds the header.
void FieldNoGridMapper_Load(FieldNoGridMapper *mapper, const RailHeader *header, HeapID heap);
void FieldNoGridMapper_Reset(FieldNoGridMapper *mapper);
void FieldNoGridMapper_UpdateCamera(FieldNoGridMapper *mapper);
void FieldNoGridMapper_ForceUpdateCamera(FieldNoGridMapper *mapper);
void FieldNoGridMapper_SetCameraAreaEnabled(FieldNoGridMapper *mapper, BOOL enabled);
RailUnit *FieldNoGridMapper_AcquireUnit(FieldNoGridMapper *mapper);
void FieldNoGridMapper_ReleaseUnit(FieldNoGridMapper *mapper, RailUnit *unit);
void FieldNoGridMapper_SetCameraParent(FieldNoGridMapper *mapper, RailUnit *unit);
void FieldNoGridMapper_ClearCameraParent(FieldNoGridMapper *mapper);
u32 FieldNoGridMapper_GetTileAtPos(FieldNoGridMapper *mapper, const RailLocation *loc);
void FieldNoGridMapper_SetPlayerPos(FieldNoGridMapper *mapper, const RailLocation *loc);
void FieldNoGridMapper_SetLineEnabled(FieldNoGridMapper *mapper, u32 line, BOOL enabled);
// Starts from a zone and three separate coordinates, not a rail location, so look at the BOOL
// before using `out`.
BOOL FieldNoGridMapper_CreatePosExternal(FieldNoGridMapper *mapper, u32 zone, s32 x, s32 y, s32 z, RailLocation *out,
                                         HeapID heap);
FieldRailSystem *FieldNoGridMapper_GetRailSystem(FieldNoGridMapper *mapper);

}  // namespace QZ_NS

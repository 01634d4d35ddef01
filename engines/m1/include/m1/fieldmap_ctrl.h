// Map types: each zone's map type picks its row of the map configurations,
// which give the 3D map's set-up, the field heap's size and the controller
// that moves the player.
#pragma once
#include "base/qz_types.h"
#include "fx/fx_vec.h"
#include "m1/heap.h"

namespace QZ_NS {

struct AreaData;
struct MapMatrix;
struct Field;

enum : u32 {
  MAP_CONFIG_ROWS = 21,
  FIELDMAP_CTRL_TYPE_GRID = 0,
  FIELDMAP_CTRL_TYPE_NOGRID = 1,
  FIELDMAP_CTRL_TYPE_HYBRID = 2,
  FIELDMAP_CTRL_TYPES = 3,
};

// The 3D map's set-up, as a map configuration row holds it.
struct FieldMapSetup {
  FX_fx32 chunkSize;
  u32 layerHeight;
  u16 windowWidth, windowDepth;
  u32 kind;
  u32 arcId;
  u16 width, height;
  u32 chunkCount;
  u32 *chunkIds;  // the program's: empty in the ROM's rows
  u32 texMode, texArcId, texSetId;
  s32 srtAnmId, patAnmId;
  u32 bufferSize;
  u8 earlyDraw;
};

// A map controller; its type id comes from the ROM, its functions are the
// program's.
struct FieldmapCtrlFuncs {
  u32 typeId;
  void (*create)(Field *field, VEC_Vec *pos, u16 dir);
  void (*update)(Field *field, VEC_Vec *pos);
  void (*free)(Field *field);
  const VEC_Vec *(*getPos)(Field *field);
};

// The grid controller's work; the rail-only controller's holds the player.
struct FieldmapCtrlGridWork {
  u16 heapId;
  Field *field;
  u32 updateDisabled;
};
struct FieldmapCtrlNoGridWork {
  struct FieldPlayer *player;
};

// One map type's row.
struct MapConfig {
  FieldMapSetup setup;
  const FieldmapCtrlFuncs *ctrl;  // the program's
  u32 fromMatrix;
  u32 heapSize;
};

extern MapConfig MAP_CONFIGS[MAP_CONFIG_ROWS];
extern FieldmapCtrlFuncs FIELDMAP_CTRL_GRID;
extern FieldmapCtrlFuncs FIELDMAP_CTRL_NOGRID;
extern FieldmapCtrlFuncs FIELDMAP_CTRL_HYBRID;

// The zone header's first byte.
u32 GetZoneMapType2(u32 zone);
// The zone's row; a map type past the rows reads the first, with a line.
const MapConfig *GetZoneMapConfig(u32 zone);
const FieldmapCtrlFuncs *GetZoneFieldmapCtrlVTable(u32 zone);
u32 GetFieldmapZoneHeapSize(u32 zone);
// The zone's map set-up, its size and blocks from the matrix where the row
// says so, with the area's textures and animations.
void SetupLoadZoneMapTypeData(u32 zone, AreaData *area, FieldMapSetup *out, MapMatrix *matrix);

void FieldmapCtrlGrid_Create(Field *field, VEC_Vec *pos, u16 dir);
void FieldmapCtrlGrid_Update(Field *field, VEC_Vec *pos);
void FieldmapCtrlGrid_Free(Field *field);
const VEC_Vec *FieldmapCtrlGrid_GetPos(Field *field);
// Freezes the player; only while the grid controller is the field's.
void FieldmapCtrlGrid_SetUpdateDisable(Field *field, u32 flag);
void FieldmapCtrlNoGrid_Create(Field *field, VEC_Vec *pos, u16 dir);
FieldmapCtrlNoGridWork *FieldmapCtrlNoGrid_CreateWork(Field *field, HeapID heap);
void FieldmapCtrlNoGrid_Update(Field *field, VEC_Vec *pos);
void FieldmapCtrlNoGrid_MovePlayer(Field *field);
void FieldmapCtrlNoGrid_Free(Field *field);
void FieldmapCtrlNoGrid_FreeWork(FieldmapCtrlNoGridWork *work);
const VEC_Vec *FieldmapCtrlNoGrid_GetPos(Field *field);
void FieldmapCtrlHybrid_Create(Field *field, VEC_Vec *pos, u16 dir);
void FieldmapCtrlHybrid_Update(Field *field, VEC_Vec *pos);
void FieldmapCtrlHybrid_Free(Field *field);
const VEC_Vec *FieldmapCtrlHybrid_GetPos(Field *field);

}  // namespace QZ_NS

// The map matrix: the grid of map blocks of one map, with the zone each cell
// belongs to, and the replacement table that patches it by season, by the
// edition of the world shown and by ten story switches.
#pragma once
#include "base/qz_types.h"
#include "fx/fx.h"
#include "m1/arc.h"
#include "m1/heap.h"

namespace QZ_NS {

struct GSYS;
struct GameData;

enum : u32 {
  MAP_MATRIX_MAX_CELLS = 900,
  MAP_MATRIX_MAX_SIDE = 30,
  MAP_MATRIX_HEADER_SIZE = 8,
  MAP_MATRIX_LAYOUT_ZONES = 1,
  MAP_MATRIX_NO_CHUNK = 0xFFFFFFFF,
  MAP_MATRIX_ARC = 9,
  MAP_REPLACE_ARC = 10,
  MAP_REPLACE_ENTRY_SIZE = 16,
  MAP_REPLACE_EVENTS = 10,
  MAP_REPLACE_VARS = 3 + MAP_REPLACE_EVENTS,
  MAP_REPLACE_VALUES = 6,
  MAP_REPLACE_KIND_CHUNK = 0,
  MAP_REPLACE_KIND_MATRIX = 1,
  MAP_REPLACE_NONE = 0,
  MAP_REPLACE_CHUNK = 1,
  MAP_REPLACE_MATRIX = 2,
};

struct MapMatrix {
  s16 heapId;
  u16 defaultZone;
  u32 matrixId;
  u16 width;
  u16 height;
  s16 layout;
  u32 cellCount;
  u16 zoneIds[MAP_MATRIX_MAX_CELLS];
  u32 chunkIds[MAP_MATRIX_MAX_CELLS];
};
static_assert(sizeof(MapMatrix) == 5420, "the map matrix work");

struct MapReplaceEntry {
  u16 matrixId;
  u8 kind;
  u8 cond;
  u16 values[MAP_REPLACE_VALUES];
};
static_assert(sizeof(MapReplaceEntry) == MAP_REPLACE_ENTRY_SIZE, "a map replacement entry");

struct MapReplace {
  s16 heapId;
  QJL_ArcTool *file;
  u32 entryCount;
  u8 vars[MAP_REPLACE_VARS];
  MapReplaceEntry entry;
};

// A row of the replacement events: the work that switches a replacement.
struct MapReplaceEvent {
  u8 cond;
  u8 uid;
  u16 work;
  u16 setValue;
};
static_assert(sizeof(MapReplaceEvent) == 6, "a replacement event row");

extern MapReplaceEvent EVENT_MAP_REPLACE_TABLE[MAP_REPLACE_EVENTS];

MapMatrix *InitMapMatrix(HeapID heap);
void FreeMapMatrix(MapMatrix *matrix);
// A file past the matrix's cells or shorter than its layers gives one cell
// of no block in the default zone, with a line.
void MapMatrix_Load(MapMatrix *matrix, u32 matrixId, u32 defaultZone, HeapID heap);
void ProcessMapMatrix(MapMatrix *matrix, const void *file, u32 matrixId, u32 defaultZone);
u16 GetMapMatrixWidth(MapMatrix *matrix);
u16 GetMapMatrixHeight(MapMatrix *matrix);
u32 GetMapMatrixChunkIDCount(MapMatrix *matrix);
u32 *GetMapMatrixChunkIDs(MapMatrix *matrix);
void MapMatrix_SetSize(MapMatrix *matrix, u32 width, u32 height);
s32 GetChunkCoordOfWorld(FX_fx32 world);
// No range test: callers test the range first.
u16 GetZoneIDAtMatrixXZ(MapMatrix *matrix, s32 x, s32 z);
u16 GetZoneIDAtMatrixXZWorld(MapMatrix *matrix, FX_fx32 worldX, FX_fx32 worldZ);
BOOL RangeCheckChunkCoordinate(MapMatrix *matrix, s32 x, s32 z);
BOOL RangeCheckChunkCoordinateWorld(MapMatrix *matrix, FX_fx32 worldX, FX_fx32 worldZ);
void MapMatrix_Patch(MapMatrix *matrix, GSYS *gsys, HeapID heap);

MapReplace *MapReplace_Create(HeapID heap, GSYS *gsys);
void MapReplace_LoadVariables(MapReplace *replace, GSYS *gsys);
u32 MapReplace_GetEntryCount(MapReplace *replace);
u16 MapReplace_LoadEntry(MapReplace *replace, u32 index);
u32 MapReplace_ResolvePatch(MapReplace *replace, u32 *base, u32 *replacement);
void MapReplace_Patch(MapMatrix *matrix, MapReplace *replace, HeapID heap);
void MapReplace_Free(MapReplace *replace);
s32 MapReplace_GetEventByCond(u32 cond);
MapReplaceEvent *MapReplace_GetEventByUID(GameData *gd, u32 uid);
void GameData_SetEventMapReplace(GameData *gd, u32 uid, BOOL on);
BOOL GameData_IsMapReplaceEventSet(GameData *gd, u32 uid);
u32 GetLeagueVoskCenReturnLocationIdx(void);

}  // namespace QZ_NS

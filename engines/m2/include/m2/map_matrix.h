// The map matrix of a zone (its grid of map chunks and the zone of each
// cell) and the map replacement that patches it by season, edition and
// story events.
#pragma once
#include "base/qz_types.h"
#include "fx/fx.h"
#include "m2/arc.h"
#include "m2/heap.h"
#include "m2/respawn.h"

namespace QZ_NS {

// Holds a zone's map as a grid of cells, with a chunk ID and a zone ID for each, and rewrites
// chunk IDs or the whole matrix from replacement entries. MapMatrix has fixed arrays, so one
// allocation can be loaded again with another matrix. For patching, MapReplace takes its variables
// from the game system, then reads entries by index and resolves the loaded one to an old and a
// new ID.
struct GameData;
struct GameSystem;

enum : u32 {
  MAP_MATRIX_MAX_CELLS = 900,
  MAP_MATRIX_HEADER_SIZE = 8,
  MAP_MATRIX_LAYOUT_ZONES = 1,
  MAP_MATRIX_NO_CHUNK = 0xFFFFFFFF,
  MAP_MATRIX_NO_ZONE = 0xFFFF,
  ARC_MAP_MATRIX = 9,
  ARC_MAP_REPLACE = 10,
  MAP_REPLACE_ENTRY_SIZE = 16,
  MAP_REPLACE_EVENTS = 10,
  MAP_REPLACE_VARS = 3 + MAP_REPLACE_EVENTS,
  MAP_REPLACE_KIND_CHUNK = 0,
  MAP_REPLACE_KIND_MATRIX = 1,
  MAP_REPLACE_NONE = 0,
  MAP_REPLACE_CHUNK = 1,
  MAP_REPLACE_MATRIX = 2,
};

struct MapMatrix {
  u16 heapId;
  u16 defaultZone;
  u32 matrixId;
  u16 width;
  u16 height;
  u16 layout;
  u32 cellCount;
  // Both arrays have fixed room for 900 cells, so width times height must not go past that; 30 by
  // 30 fills them exactly.
  u16 zoneIds[MAP_MATRIX_MAX_CELLS];
  u32 chunkIds[MAP_MATRIX_MAX_CELLS];
};

struct MapReplaceEntry {
  u16 key;
  u8 kind;
  u8 cond;
  // Six 2-byte IDs after the 4-byte head make up the 16 bytes of an archive entry.
  u16 ids[6];
};
static_assert(sizeof(MapReplaceEntry) == MAP_REPLACE_ENTRY_SIZE, "a map replacement entry");

struct MapReplace {
  s16 heapId;
  QJL_ArcTool *file;
  u32 entryCount;
  u8 vars[MAP_REPLACE_VARS];
  // Holds one entry at a time: loading another index overwrites it, and MapReplace_ResolvePatch
  // takes no index, so it works on the entry loaded last.
  MapReplaceEntry entry;
};

MapMatrix *InitMapMatrix(HeapID heap);
void FreeMapMatrix(MapMatrix *matrix);
void MapMatrix_Load(MapMatrix *matrix, u32 matrixId, u32 defaultZone, HeapID heap);
void ProcessMapMatrix(MapMatrix *matrix, const void *data, u32 matrixId, u32 defaultZone);
u16 GetMapMatrixWidth(const MapMatrix *matrix);
u16 GetMapMatrixHeight(const MapMatrix *matrix);
u32 GetMapMatrixChunkIDCount(const MapMatrix *matrix);
u32 *GetMapMatrixChunkIDs(MapMatrix *matrix);
s32 GetChunkCoordOfWorld(FX_fx32 c);
u16 GetZoneIDAtMatrixXZ(const MapMatrix *matrix, s32 x, s32 z);
u16 GetZoneIDAtMatrixXZWorld(const MapMatrix *matrix, FX_fx32 wx, FX_fx32 wz);
BOOL RangeCheckChunkCoordinate(const MapMatrix *matrix, s32 x, s32 z);
BOOL RangeCheckChunkCoordinateWorld(const MapMatrix *matrix, FX_fx32 wx, FX_fx32 wz);
void MapMatrix_Patch(MapMatrix *matrix, GameSystem *system, HeapID heap);

MapReplace *MapReplace_Create(HeapID heap, GameSystem *system);
void MapReplace_LoadVariables(MapReplace *replace, GameSystem *system);
u32 MapReplace_GetEntryCount(const MapReplace *replace);
u16 MapReplace_LoadEntry(MapReplace *replace, u32 index);
u32 MapReplace_ResolvePatch(const MapReplace *replace, u32 *oldId, u32 *newId);
void MapReplace_Patch(MapMatrix *matrix, MapReplace *replace, HeapID heap);
void MapReplace_Free(MapReplace *replace);
s32 MapReplace_GetEventByCond(u32 code);
const MapReplaceEvent *MapReplace_GetEventByUID(GameData *gd, u32 id);

} // namespace QZ_NS

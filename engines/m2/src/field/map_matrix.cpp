// The map matrix of a zone and the map replacement table that patches it.
#include "m2/map_matrix.h"

#include <cstdio>
#include <cstring>

#include "host/asset.h"
#include "base/machine_mem.h"

#include "m2/event_work.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/services.h"
#include "m2/zone_data.h"

namespace QZ_NS {

// Loads a zone's grid of chunk and zone ids and swaps parts of it by season, edition and event
// state. MapMatrix_Load checks the file's length before ProcessMapMatrix decodes it, and a refused
// file leaves an empty matrix. Lookups turn world coordinates into chunk coordinates, check them
// against the size and index the grid row by row. MapMatrix_Patch comes after loading, because
// entries are matched by matrixId; it builds a replacement reader, applies the entries in file
// order and frees it.
enum : u32 {
  ORIGIN_WITHOUT_SEASON_A = 21,
  ORIGIN_WITHOUT_SEASON_B = 23,
  VAR_SEASON = 0,
  VAR_EDITION = 1,
  VAR_EDITION_SEASON = 2,
  VAR_EVENTS = 3,
  CELL_TILES = 32,
  TILE_UNITS = 16,
};

QZ_MACHDATA static MapReplaceEvent EVENT_MAP_REPLACE_TABLE[MAP_REPLACE_EVENTS];
QZ_ASSET(QZ_GAME_CODE, "map_matrix_EVENT_MAP_REPLACE_TABLE", EVENT_MAP_REPLACE_TABLE, "s8,u8,s16,u16")

static u32 Read32(const u8 *p) { return p[0] | p[1] << 8 | p[2] << 16 | (u32)p[3] << 24; }
// Reads low byte first, one byte at a time, so the data needs no alignment.
static u16 Read16(const u8 *p) { return (u16)(p[0] | p[1] << 8); }

// Both arrays start with their no-value marks, so a cell read before loading names neither a zone
// nor a chunk.
MapMatrix *InitMapMatrix(HeapID heap) {
  MapMatrix *m = (MapMatrix *)QJL_HeapAlloc(heap, sizeof(MapMatrix), TRUE);
  m->heapId = (u16)heap;
  for (u16 &z : m->zoneIds) z = MAP_MATRIX_NO_ZONE;
  for (u32 &c : m->chunkIds) c = MAP_MATRIX_NO_CHUNK;
  return m;
}

void FreeMapMatrix(MapMatrix *matrix) {
  if (matrix) QJL_HeapFree(matrix);
}

// A matrix that can't be used: no chunks, every cell the default zone.
static void EmptyMatrix(MapMatrix *m, u32 matrixId, u32 defaultZone) {
  m->defaultZone = (u16)defaultZone;
  m->matrixId = matrixId;
  // A size of zero makes each range check fail. Lookups therefore give MAP_MATRIX_NO_ZONE, even
  // though the array holds the default zone.
  m->width = m->height = 0;
  m->layout = 0;
  m->cellCount = 0;
  for (u16 &z : m->zoneIds) z = (u16)defaultZone;
  for (u32 &c : m->chunkIds) c = MAP_MATRIX_NO_CHUNK;
}

// Bytes the file must hold for its header's layout and size.
static u32 NeededLength(const u8 *data) {
  // A 30 by 20 matrix with zones has 600 cells in two layers of 4-byte entries, so it needs 4800
  // bytes after the header.
  const u32 cells = (u32)Read16(data + 4) * Read16(data + 6);
  const u32 layers = Read16(data) == MAP_MATRIX_LAYOUT_ZONES ? 2 : 1;
  return MAP_MATRIX_HEADER_SIZE + 4 * cells * layers;
}

// The data must hold the length NeededLength gives, which MapMatrix_Load checks. Chunk slots past
// the new cell count keep their old ids, so readers have to go by cellCount.
void ProcessMapMatrix(MapMatrix *matrix, const void *data, u32 matrixId, u32 defaultZone) {
  const u8 *d = (const u8 *)data;
  const u32 w = Read16(d + 4), h = Read16(d + 6), n = w * h;
  // More cells than the matrix holds would run past its arrays.
  if (n > MAP_MATRIX_MAX_CELLS) {
    std::fprintf(stderr, "qzport: map matrix %u has %u cells, more than %u: refused\n", (unsigned)matrixId,
                 (unsigned)n, (unsigned)MAP_MATRIX_MAX_CELLS);
    EmptyMatrix(matrix, matrixId, defaultZone);
    return;
  }
  matrix->defaultZone = (u16)defaultZone;
  matrix->matrixId = matrixId;
  matrix->width = (u16)w;
  matrix->height = (u16)h;
  matrix->cellCount = n;
  matrix->layout = Read16(d);
  const u8 *chunks = d + MAP_MATRIX_HEADER_SIZE;
  for (u32 i = 0; i < n; i++) matrix->chunkIds[i] = Read32(chunks + 4 * i);
  if (matrix->layout == MAP_MATRIX_LAYOUT_ZONES) {
    const u8 *zones = chunks + 4 * n;
    // Zone entries lie 4 bytes apart, but only their low 16 bits are read.
    for (u32 i = 0; i < n; i++) matrix->zoneIds[i] = (u16)GetVersionedMapChangeZoneNum2(Read16(zones + 4 * i));
  } else {
    for (u16 &z : matrix->zoneIds) z = (u16)defaultZone;
  }
}

void MapMatrix_Load(MapMatrix *matrix, u32 matrixId, u32 defaultZone, HeapID heap) {
  // An id past the archive's end counts as length 0 and is refused along with short files.
  const u32 length =
      matrixId < QJL_ArcSysGetDataMax(ARC_MAP_MATRIX) ? QJL_ArcSysGetDataLength(ARC_MAP_MATRIX, matrixId) : 0;
  if (length < MAP_MATRIX_HEADER_SIZE) {
    std::fprintf(stderr, "qzport: map matrix %u is missing or shorter than its header: refused\n",
                 (unsigned)matrixId);
    EmptyMatrix(matrix, matrixId, defaultZone);
    return;
  }
  u8 *data = (u8 *)QJL_HeapAlloc(heap, length, FALSE);
  QJL_ArcSysRead(data, ARC_MAP_MATRIX, matrixId);
  // NeededLength reads the first 8 bytes, so the header test above has to come first.
  if (length < NeededLength(data)) {
    std::fprintf(stderr, "qzport: map matrix %u is shorter than its layers: refused\n", (unsigned)matrixId);
    EmptyMatrix(matrix, matrixId, defaultZone);
  } else {
    ProcessMapMatrix(matrix, data, matrixId, defaultZone);
  }
  QJL_HeapFree(data);
}

u16 GetMapMatrixWidth(const MapMatrix *matrix) { return matrix->width; }
u16 GetMapMatrixHeight(const MapMatrix *matrix) { return matrix->height; }
u32 GetMapMatrixChunkIDCount(const MapMatrix *matrix) { return matrix->cellCount; }
// This is the matrix's own array: writes through it change the map, and it ends with
// FreeMapMatrix.
u32 *GetMapMatrixChunkIDs(MapMatrix *matrix) { return matrix->chunkIds; }

// Each division truncates toward zero, so the half cell below 0 is cell 0.
s32 GetChunkCoordOfWorld(FX_fx32 c) { return c / 4096 / (s32)TILE_UNITS / (s32)CELL_TILES; }

BOOL RangeCheckChunkCoordinate(const MapMatrix *matrix, s32 x, s32 z) {
  return x >= 0 && x < matrix->width && z >= 0 && z < matrix->height;
}

// A coordinate of 0x250000 is 592 units, tile 37, chunk 1. Truncation also puts -100 units in
// chunk 0, so that passes the check.
BOOL RangeCheckChunkCoordinateWorld(const MapMatrix *matrix, FX_fx32 wx, FX_fx32 wz) {
  return RangeCheckChunkCoordinate(matrix, GetChunkCoordOfWorld(wx), GetChunkCoordOfWorld(wz));
}

// Outside the matrix there is no zone; the seamless change keeps the zone on it.
u16 GetZoneIDAtMatrixXZ(const MapMatrix *matrix, s32 x, s32 z) {
  if (!RangeCheckChunkCoordinate(matrix, x, z)) return MAP_MATRIX_NO_ZONE;
  // Rows follow one another: x 3, z 2 in a matrix 30 wide is index 63.
  return matrix->zoneIds[x + z * matrix->width];
}

u16 GetZoneIDAtMatrixXZWorld(const MapMatrix *matrix, FX_fx32 wx, FX_fx32 wz) {
  return GetZoneIDAtMatrixXZ(matrix, GetChunkCoordOfWorld(wx), GetChunkCoordOfWorld(wz));
}

// Both sides are cut to 8 bits because the table's cond is signed. The first match wins, and -1
// means there is none.
s32 MapReplace_GetEventByCond(u32 code) {
  for (u32 i = 0; i < MAP_REPLACE_EVENTS; i++)
    if ((u8)EVENT_MAP_REPLACE_TABLE[i].cond == (u8)code) return (s32)i;
  return -1;
}

const MapReplaceEvent *MapReplace_GetEventByUID(GameData *, u32 id) {
  for (const MapReplaceEvent &e : EVENT_MAP_REPLACE_TABLE)
    if (e.uid == id) return &e;
  return nullptr;
}

void MapReplace_LoadVariables(MapReplace *replace, GameSystem *system) {
  const u32 season = GameSystem_GetSeason(system);
  const u32 origin = getGameOrigin(GSYS_GetGameCommSystem(system));
  u8 *v = replace->vars;
  v[VAR_SEASON] = (u8)season;
  v[VAR_EDITION] = origin == ORIGIN_WITHOUT_SEASON_A || origin == ORIGIN_WITHOUT_SEASON_B ? 0 : 1;
  // Adding 1 keeps 0 free for "no change": season 2 gives 3, while the two origins without seasons
  // give 0 and so select the old id.
  v[VAR_EDITION_SEASON] = v[VAR_EDITION] ? (u8)(season + 1) : 0;
  EventWork *work = GameData_GetEventWork(GSYS_GetGameData(system));
  for (u32 i = 0; i < MAP_REPLACE_EVENTS; i++) {
    const MapReplaceEvent &e = EVENT_MAP_REPLACE_TABLE[i];
    // An event variable is 1 when its work value matches the table, and so selects ids[1];
    // otherwise 0 selects ids[0].
    v[VAR_EVENTS + i] = *EventWork_GetWkPtr(work, (u32)e.work) == e.value;
  }
}

MapReplace *MapReplace_Create(HeapID heap, GameSystem *system) {
  MapReplace *r = (MapReplace *)QJL_HeapAlloc(heap, sizeof(MapReplace), TRUE);
  r->heapId = (s16)heap;
  r->file = QJL_ArcSysCreateFileHandle(ARC_MAP_REPLACE, heap);
  // The division drops an incomplete entry at the end of the file.
  r->entryCount = QJL_ArcToolGetDataLength(r->file, 0) / MAP_REPLACE_ENTRY_SIZE;
  MapReplace_LoadVariables(r, system);
  return r;
}

u32 MapReplace_GetEntryCount(const MapReplace *replace) { return replace->entryCount; }

// Overwrites the one entry buffer, so MapReplace_ResolvePatch works on the entry loaded last.
u16 MapReplace_LoadEntry(MapReplace *replace, u32 index) {
  u8 raw[MAP_REPLACE_ENTRY_SIZE];
  QJL_ArcToolReadRange(replace->file, 0, index * MAP_REPLACE_ENTRY_SIZE, MAP_REPLACE_ENTRY_SIZE, raw);
  MapReplaceEntry &e = replace->entry;
  e.key = Read16(raw);
  e.kind = raw[2];
  e.cond = raw[3];
  for (u32 i = 0; i < 6; i++) e.ids[i] = Read16(raw + 4 + 2 * i);
  return e.key;
}

// The condition picks a variable and the variable picks the new id. With VAR_SEASON and season 2,
// ids[0] is replaced by ids[2]; in season 0 both are ids[0] and nothing is done.
u32 MapReplace_ResolvePatch(const MapReplace *replace, u32 *oldId, u32 *newId) {
  const MapReplaceEntry &e = replace->entry;
  u32 var;
  switch (e.cond) {
    case VAR_SEASON:
    case VAR_EDITION:
    case VAR_EDITION_SEASON: var = e.cond; break;
    default: var = (u32)(VAR_EVENTS + MapReplace_GetEventByCond(e.cond)); break;
  }
  // Every variable is at most 4, inside the six ids.
  *oldId = e.ids[0];
  *newId = e.ids[replace->vars[var]];
  if (*oldId == *newId) return MAP_REPLACE_NONE;
  if (e.kind == MAP_REPLACE_KIND_CHUNK) return MAP_REPLACE_CHUNK;
  if (e.kind == MAP_REPLACE_KIND_MATRIX) return MAP_REPLACE_MATRIX;
  return MAP_REPLACE_NONE;
}

// Entry order matters. A matrix replacement reloads the grid, which discards earlier chunk swaps,
// and changes matrixId, so the following entries are compared with the new id.
void MapReplace_Patch(MapMatrix *matrix, MapReplace *replace, HeapID heap) {
  for (u32 i = 0; i < replace->entryCount; i++) {
    if (MapReplace_LoadEntry(replace, i) != matrix->matrixId) continue;
    u32 oldId, newId;
    switch (MapReplace_ResolvePatch(replace, &oldId, &newId)) {
      case MAP_REPLACE_MATRIX: MapMatrix_Load(matrix, newId, matrix->defaultZone, heap); break;
      case MAP_REPLACE_CHUNK:
        for (u32 c = 0; c < matrix->cellCount; c++)
          if (matrix->chunkIds[c] == oldId) matrix->chunkIds[c] = newId;
        break;
      default: break;
    }
  }
}

void MapReplace_Free(MapReplace *replace) {
  QJL_ArcToolFree(replace->file);
  QJL_HeapFree(replace);
}

// The variables are read once per call. Patching again does not bring back ids already replaced;
// that takes a fresh load.
void MapMatrix_Patch(MapMatrix *matrix, GameSystem *system, HeapID heap) {
  MapReplace *r = MapReplace_Create(heap, system);
  MapReplace_Patch(matrix, r, heap);
  MapReplace_Free(r);
}

} // namespace QZ_NS

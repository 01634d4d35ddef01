// The map matrix of a zone and the map replacement table that patches it.
#include "m1/map_matrix.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"
#include "m1/boot_continue.h"
#include "m1/event_work.h"
#include "m1/game_data.h"
#include "m1/game_system.h"
#include "m1/weather.h"

namespace QZ_NS {

namespace {

// Holds a zone's grid of chunk and zone ids, loads it from an archive, patches it for the season,
// edition and events, and looks up cells by grid or world position. MapMatrix_Load checks the
// file's length before ProcessMapMatrix copies it, and a file that fails leaves a single empty
// cell. MapMatrix_Patch then walks the replacement entries: MapReplace_Create takes a snapshot of
// the game's conditions, each entry is loaded into one shared slot, and its condition picks the
// value that replaces the base. It works on the matrix id stored by the load, so it has to come
// after it.
enum : u32 {
  EDITION_WITHOUT_SEASON_SWAP = 21,
  VAR_SEASON = 0,
  VAR_EDITION = 1,
  VAR_EDITION_SEASON = 2,
  // Events follow the three fixed variables: table row i is kept in vars[3 + i].
  VAR_EVENTS = 3,
  CELL_TILES = 32,
  TILE_UNITS = 16,
  INIT_FILL_WORD = 255,
};

// The top byte is widened first; a byte of 0x80 or more shifted by 24 would not fit a signed int.
u32 Read32(const u8 *p) { return p[0] | p[1] << 8 | p[2] << 16 | (u32)p[3] << 24; }
u16 Read16(const u8 *p) { return (u16)(p[0] | p[1] << 8); }

// What a refused file leaves: one cell of no block, in the default zone.
void SingleEmptyCell(MapMatrix *m, u32 matrixId, u32 defaultZone) {
  m->defaultZone = (u16)defaultZone;
  m->matrixId = matrixId;
  m->width = m->height = 1;
  m->layout = 0;
  m->cellCount = 1;
  for (u16 &z : m->zoneIds) z = (u16)defaultZone;
  for (u32 &c : m->chunkIds) c = MAP_MATRIX_NO_CHUNK;
}

}  // namespace

QZ_MACHDATA char map_matrix_sFileName[32];
QZ_ASSET(QZ_GAME_CODE, "map_matrix_sFileName", map_matrix_sFileName, "u8")
QZ_MACHDATA MapReplaceEvent EVENT_MAP_REPLACE_TABLE[MAP_REPLACE_EVENTS];
QZ_ASSET(QZ_GAME_CODE, "map_matrix_EVENT_MAP_REPLACE_TABLE", EVENT_MAP_REPLACE_TABLE, "u8,u8,u16,u16")

MapMatrix *InitMapMatrix(HeapID heap) {
  auto *m = (MapMatrix *)QJL_HeapAllocate(heap, sizeof(MapMatrix), TRUE, __FILE_NAME__, __LINE__);
  m->heapId = (s16)heap;
  // Both cell tables are filled a word at a time.
  const u32 word = INIT_FILL_WORD;
  // The zone ids are 16 bits wide, so on a little-endian machine each word leaves the pair 255, 0,
  // while every chunk id below becomes 255.
  for (u32 i = 0; i < sizeof m->zoneIds; i += 4) std::memcpy((u8 *)m->zoneIds + i, &word, 4);
  for (u32 &c : m->chunkIds) c = word;
  return m;
}

void FreeMapMatrix(MapMatrix *matrix) { QJL_HeapFree(matrix); }

// Trusts the caller for the file's length: the header and all layers must be there. MapMatrix_Load
// checks this first.
void ProcessMapMatrix(MapMatrix *matrix, const void *file, u32 matrixId, u32 defaultZone) {
  const u8 *d = (const u8 *)file;
  // Two 16-bit sides can't overflow the 32-bit product, so the cell limit below is tested on the
  // true count.
  const u32 w = Read16(d + 4), h = Read16(d + 6), n = w * h;
  if (n > MAP_MATRIX_MAX_CELLS) {
    std::fprintf(stderr, "qzport: map matrix %u has %u cells, more than %u: one empty cell stands in\n", matrixId, n,
                 (u32)MAP_MATRIX_MAX_CELLS);
    SingleEmptyCell(matrix, matrixId, defaultZone);
    return;
  }
  matrix->defaultZone = (u16)defaultZone;
  matrix->matrixId = matrixId;
  matrix->width = (u16)w;
  matrix->height = (u16)h;
  matrix->cellCount = n;
  matrix->layout = (s16)Read16(d);
  const u8 *chunks = d + MAP_MATRIX_HEADER_SIZE;
  for (u32 i = 0; i < n; i++) matrix->chunkIds[i] = Read32(chunks + 4 * i);
  if (matrix->layout == MAP_MATRIX_LAYOUT_ZONES) {
    // The zone layer follows the chunk layer directly. For 3 by 2 cells it starts 24 bytes after
    // the header's end.
    const u8 *zones = chunks + 4 * n;
    // Each zone entry takes four bytes in the file, of which the low two are used.
    for (u32 i = 0; i < n; i++) matrix->zoneIds[i] = Read16(zones + 4 * i);
  } else {
    for (u16 &z : matrix->zoneIds) z = (u16)defaultZone;
  }
}

void MapMatrix_Load(MapMatrix *matrix, u32 matrixId, u32 defaultZone, HeapID heap) {
  // An id past the archive's end counts as length 0 and so takes the same path as a file that is
  // too short.
  const u32 length =
      matrixId < QJL_ArcSysGetDataMax(MAP_MATRIX_ARC) ? QJL_ArcSysGetDataLength(MAP_MATRIX_ARC, matrixId) : 0;
  if (length < MAP_MATRIX_HEADER_SIZE) {
    std::fprintf(stderr, "qzport: map matrix %u is missing or shorter than its header: one empty cell stands in\n",
                 matrixId);
    SingleEmptyCell(matrix, matrixId, defaultZone);
    return;
  }
  u8 *file = (u8 *)QJL_ArcSysReadHeapNew(MAP_MATRIX_ARC, matrixId, (HeapID)(heap | HEAPID_TAIL));
  const u32 cells = (u32)Read16(file + 4) * Read16(file + 6);
  const u32 layers = Read16(file) == MAP_MATRIX_LAYOUT_ZONES ? 2 : 1;
  // An oversized grid skips the length test, since ProcessMapMatrix refuses it by itself before
  // reading any cell. For 3 by 2 cells with both layers, 48 bytes must follow the header.
  if (cells <= MAP_MATRIX_MAX_CELLS && length < MAP_MATRIX_HEADER_SIZE + 4 * cells * layers) {
    std::fprintf(stderr, "qzport: map matrix %u holds %u bytes, shorter than its layers: one empty cell stands in\n",
                 matrixId, length);
    SingleEmptyCell(matrix, matrixId, defaultZone);
  } else {
    ProcessMapMatrix(matrix, file, matrixId, defaultZone);
  }
  QJL_HeapFree(file);
}

u16 GetMapMatrixWidth(MapMatrix *matrix) { return matrix->width; }
u16 GetMapMatrixHeight(MapMatrix *matrix) { return matrix->height; }
u32 GetMapMatrixChunkIDCount(MapMatrix *matrix) { return matrix->cellCount; }
u32 *GetMapMatrixChunkIDs(MapMatrix *matrix) { return matrix->chunkIds; }

// The sides are cut to a byte before the test, so 257 counts as 1. The stored ids are not
// rearranged, and a new width changes which cell each of them belongs to.
void MapMatrix_SetSize(MapMatrix *matrix, u32 width, u32 height) {
  const u8 w = (u8)width, h = (u8)height;
  if (w > MAP_MATRIX_MAX_SIDE || h > MAP_MATRIX_MAX_SIDE || (u32)w * h > MAP_MATRIX_MAX_CELLS) return;
  matrix->width = w;
  matrix->height = h;
  matrix->cellCount = (u32)w * h;
}

// Each division truncates toward zero, so the half cell below 0 is cell 0.
s32 GetChunkCoordOfWorld(FX_fx32 world) { return world / 4096 / (s32)TILE_UNITS / (s32)CELL_TILES; }

// Cells are stored row by row. Nothing is checked here, so coordinates should have passed
// RangeCheckChunkCoordinate.
u16 GetZoneIDAtMatrixXZ(MapMatrix *matrix, s32 x, s32 z) { return matrix->zoneIds[x + z * matrix->width]; }

// A cell is 4096 * 16 * 32 = 2097152 wide: world 3000000 gives 732, then 45, then cell 1.
u16 GetZoneIDAtMatrixXZWorld(MapMatrix *matrix, FX_fx32 worldX, FX_fx32 worldZ) {
  return GetZoneIDAtMatrixXZ(matrix, GetChunkCoordOfWorld(worldX), GetChunkCoordOfWorld(worldZ));
}

BOOL RangeCheckChunkCoordinate(MapMatrix *matrix, s32 x, s32 z) {
  return z >= 0 && z < matrix->height && x >= 0 && x < matrix->width;
}

// Positions just below zero pass as cell 0; the first to fail on that side is -2097152, which is
// cell -1.
BOOL RangeCheckChunkCoordinateWorld(MapMatrix *matrix, FX_fx32 worldX, FX_fx32 worldZ) {
  return RangeCheckChunkCoordinate(matrix, GetChunkCoordOfWorld(worldX), GetChunkCoordOfWorld(worldZ));
}

// Returns the first row with this condition, or -1. The row number is also the offset of its
// variable after VAR_EVENTS.
s32 MapReplace_GetEventByCond(u32 cond) {
  for (u32 i = 0; i < MAP_REPLACE_EVENTS; i++)
    if (EVENT_MAP_REPLACE_TABLE[i].cond == (u8)cond) return (s32)i;
  return -1;
}

MapReplaceEvent *MapReplace_GetEventByUID(GameData *, u32 uid) {
  for (MapReplaceEvent &e : EVENT_MAP_REPLACE_TABLE)
    if (e.uid == (u16)uid) return &e;
  return nullptr;
}

void GameData_SetEventMapReplace(GameData *gd, u32 uid, BOOL on) {
  const MapReplaceEvent *e = MapReplace_GetEventByUID(gd, uid);
  // Switching off writes 0, and an unknown uid changes nothing.
  if (e) *EventWork_GetWkPtr(GameData_GetEventWork(gd), e->work) = on ? e->setValue : 0;
}

BOOL GameData_IsMapReplaceEventSet(GameData *gd, u32 uid) {
  const MapReplaceEvent *e = MapReplace_GetEventByUID(gd, uid);
  // Only the exact setValue counts as set; another non-zero value in the work reads as off.
  return e && *EventWork_GetWkPtr(GameData_GetEventWork(gd), e->work) == e->setValue;
}

// A snapshot: later changes to the season or event work don't reach an existing MapReplace.
void MapReplace_LoadVariables(MapReplace *replace, GSYS *gsys) {
  const u32 season = GameSystem_GetSeason(gsys);
  u8 *v = replace->vars;
  v[VAR_SEASON] = (u8)season;
  v[VAR_EDITION] = getGameOrigin(GSYS_GetGameCommSystem(gsys)) == EDITION_WITHOUT_SEASON_SWAP ? 0 : 1;
  // Shifted by one so that 0 can mean the edition without the swap: season 2 gives 3.
  v[VAR_EDITION_SEASON] = v[VAR_EDITION] == 1 ? (u8)(season + 1) : 0;
  EventWork *work = GameData_GetEventWork(GSYS_GetGameData(gsys));
  for (u32 i = 0; i < MAP_REPLACE_EVENTS; i++) {
    const MapReplaceEvent &e = EVENT_MAP_REPLACE_TABLE[i];
    v[VAR_EVENTS + i] = *EventWork_GetWkPtr(work, e.work) == e.setValue;
  }
}

MapReplace *MapReplace_Create(HeapID heap, GSYS *gsys) {
  auto *r = (MapReplace *)QJL_HeapAllocate(heap, sizeof(MapReplace), TRUE, __FILE_NAME__, __LINE__);
  r->heapId = (s16)heap;
  r->file = QJL_ArcSysCreateFileHandle(MAP_REPLACE_ARC, heap);
  r->entryCount = (u16)QJL_ArcToolGetDataLength(r->file, 0) / MAP_REPLACE_ENTRY_SIZE;
  MapReplace_LoadVariables(r, gsys);
  return r;
}

u32 MapReplace_GetEntryCount(MapReplace *replace) { return replace->entryCount; }

// Overwrites the one entry slot that MapReplace_ResolvePatch reads, so each entry must be patched
// before the next is loaded. The index is not checked against entryCount.
u16 MapReplace_LoadEntry(MapReplace *replace, u32 index) {
  u8 raw[MAP_REPLACE_ENTRY_SIZE];
  QJL_ArcToolReadRange(replace->file, 0, index * MAP_REPLACE_ENTRY_SIZE, MAP_REPLACE_ENTRY_SIZE, raw);
  MapReplaceEntry &e = replace->entry;
  e.matrixId = Read16(raw);
  e.kind = raw[2];
  e.cond = raw[3];
  for (u32 i = 0; i < MAP_REPLACE_VALUES; i++) e.values[i] = Read16(raw + 4 + 2 * i);
  return e.matrixId;
}

u32 MapReplace_ResolvePatch(MapReplace *replace, u32 *base, u32 *replacement) {
  const MapReplaceEntry &e = replace->entry;
  // Index 0 picks the base value itself, so it means no replacement.
  u32 index = 0;
  if (e.cond <= VAR_EDITION_SEASON) {
    index = replace->vars[e.cond];
  } else {
    // A condition no event row names keeps the base value.
    const s32 row = MapReplace_GetEventByCond(e.cond);
    if (row >= 0) index = replace->vars[VAR_EVENTS + row];
  }
  // A season from a save past 3 would index past the six values.
  if (index >= MAP_REPLACE_VALUES) index = 0;
  *base = e.values[0];
  *replacement = e.values[index];
  // With a season condition, season 2 and values 10, 11, 12, the base is 10 and the replacement
  // 12. In season 0 both are 10 and nothing is patched.
  if (*base == *replacement) return MAP_REPLACE_NONE;
  if (e.kind == MAP_REPLACE_KIND_MATRIX) return MAP_REPLACE_MATRIX;
  if (e.kind == MAP_REPLACE_KIND_CHUNK) return MAP_REPLACE_CHUNK;
  return MAP_REPLACE_NONE;
}

void MapReplace_Patch(MapMatrix *matrix, MapReplace *replace, HeapID heap) {
  u32 base, replacement;
  switch (MapReplace_ResolvePatch(replace, &base, &replacement)) {
    case MAP_REPLACE_CHUNK:
      for (u32 c = 0; c < matrix->cellCount; c++)
        if (matrix->chunkIds[c] == base) matrix->chunkIds[c] = replacement;
      break;
    // Loads the whole grid anew, which drops chunk replacements made so far and stores the
    // replacement as the matrix id.
    case MAP_REPLACE_MATRIX: MapMatrix_Load(matrix, replacement, matrix->defaultZone, heap); break;
    default: break;
  }
}

void MapReplace_Free(MapReplace *replace) {
  QJL_ArcToolFree(replace->file);
  QJL_HeapFree(replace);
}

void MapMatrix_Patch(MapMatrix *matrix, GSYS *gsys, HeapID heap) {
  MapReplace *r = MapReplace_Create(heap, gsys);
  // The id is compared afresh for every entry. After a matrix replacement, the entries that follow
  // are matched against the new id, so their order in the file matters.
  for (u32 i = 0; i < r->entryCount; i++)
    if (MapReplace_LoadEntry(r, i) == matrix->matrixId) MapReplace_Patch(matrix, r, heap);
  MapReplace_Free(r);
}

u32 GetLeagueVoskCenReturnLocationIdx(void) { return 1; }

}  // namespace QZ_NS

// The tile attributes of a rail map. The file's grids are checked against
// its length as they are found; a file whose grids run past it keeps the
// grids that fit, and one line names it.
#include "m2/field_rail_tilemap.h"

#include <cstdio>

#include "host/asset.h"
#include "base/machine_mem.h"

#include "m2/arc.h"
#include "m2/event_data.h"

namespace QZ_NS {

// Loads a rail attribute file and answers which tile attribute lies under a rail location. After a
// count of 4 bytes, the file holds one grid per rail line: a 16-bit width and length, then a
// 32-bit attribute per cell. Loading builds a table of pointers into the file's bytes, so table
// and file live and are released together. The lookup returns a raw attribute, which the small
// tests further down compare with fixed values.
enum : u32 { GRID_HEADER = 4, FILE_HEADER = 4 };

QZ_MACHDATA static s16 BRAROPA_SPECIAL_TRAIN_DATES[BRAROPA_SPECIAL_DATES];
QZ_ASSET(QZ_GAME_CODE, "field_rail_tilemap_BRAROPA_SPECIAL_TRAIN_DATES", BRAROPA_SPECIAL_TRAIN_DATES, "s16")

static u16 Read16(const u8 *p) { return (u16)(p[0] | p[1] << 8); }
// Assembles the bytes lowest first, so the data needs no alignment. The top byte is made unsigned
// before its shift so that it cannot run into a sign bit.
static u32 Read32(const u8 *p) { return p[0] | p[1] << 8 | p[2] << 16 | (u32)p[3] << 24; }

FieldRailTilemap *AllocateRailAttrBlock(HeapID heap) {
  return (FieldRailTilemap *)QJL_HeapAlloc(heap, sizeof(FieldRailTilemap), TRUE);
}

void FieldRailTilemap_Load(FieldRailTilemap *map, u32 member, HeapID heap) {
  // Reads the map's file pointer, so a new map must start with it null; a loaded one gives up its
  // old file here.
  FieldRailTilemap_Release(map);
  const u32 length = QJL_ArcSysGetDataLength(ARC_RAIL, member);
  if (length < FILE_HEADER) {
    std::fprintf(stderr, "qzport: rail attribute file %u is missing or shorter than its header: no rail tiles\n",
                 (unsigned)member);
    return;
  }
  map->file = (u8 *)QJL_ArcSysReadHeapNew(ARC_RAIL, member, heap);
  map->length = length;
  const u32 claimed = Read32(map->file);
  // No more grids than their headers could fill the file with.
  const u32 most = (length - FILE_HEADER) / GRID_HEADER;
  // Bounds the table by what the file could hold: 20 bytes leave room for 4 headers, so a claim of
  // 1000 grids gets 4 slots. Each accepted grid takes at least a header, so n cannot pass the
  // slots.
  const u32 slots = claimed < most ? claimed : most;
  map->grids = (const u8 **)QJL_HeapAlloc(heap, (slots ? slots : 1) * sizeof(u8 *), TRUE);
  // Held in 64 bits, since a grid of 65535 by 65535 cells would overflow 32.
  u64 at = FILE_HEADER;
  u32 n = 0;
  for (; n < claimed; n++) {
    if (at + GRID_HEADER > length) break;
    const u8 *g = map->file + at;
    const u64 end = at + GRID_HEADER + (u64)Read16(g) * Read16(g + 2) * 4;
    // A grid's start depends on the size of the one before it, so nothing after the first misfit
    // can be found.
    if (end > length) break;
    map->grids[n] = g;
    at = end;
  }
  if (n < claimed)
    std::fprintf(stderr, "qzport: rail attribute file %u: %u of its %u grids run past its %u bytes: left out\n",
                 (unsigned)member, (unsigned)(claimed - n), (unsigned)claimed, (unsigned)length);
  map->gridCount = n;
}

void FieldRailTilemap_Release(FieldRailTilemap *map) {
  if (!map->file) return;
  QJL_HeapFree(map->grids);
  QJL_HeapFree(map->file);
  map->grids = nullptr;
  map->file = nullptr;
  map->length = 0;
  map->gridCount = 0;
}

void FieldRailTilemap_Delete(FieldRailTilemap *map) {
  FieldRailTilemap_Release(map);
  QJL_HeapFree(map);
}

// Side 0 is the middle column. In a grid 5 wide, side 1 is column 3, and at front 1 that is cell
// 8, which is byte 36 of the grid.
u32 FieldRailTilemap_GetTileAtPos(const FieldRailTilemap *map, const RailLocation *loc) {
  if (loc->kind != RAIL_LOCATION_LINE || loc->line >= map->gridCount) return RAIL_TILE_NONE;
  const u8 *g = map->grids[loc->line];
  const u32 width = Read16(g), length = Read16(g + 2);
  const s32 column = loc->side + (s32)(width / 2);
  // A front of -1 turns into 65535, which no 16-bit length exceeds, so the range test below
  // refuses it.
  const u32 along = (u16)loc->front;
  if (column < 0 || (u32)column >= width || along >= length) return RAIL_TILE_NONE;
  return Read32(g + GRID_HEADER + 4 * (along * width + (u32)column));
}

// Compares the low 16 bits alone; the tests below compare the whole attribute, so high bits make
// them fail.
BOOL FieldRailTilemap_IsSignBoard(u32 attr) { return (attr & 0xFFFF) == 160 || (attr & 0xFFFF) == 161; }
BOOL FieldRailTilemap_IsJumpStart(u32 attr) { return attr == 163 || attr == 40; }
BOOL FieldRailTilemap_IsForceMoveUp(u32 attr) { return attr == 165; }
BOOL FieldRailTilemap_IsForceMoveDown(u32 attr) { return attr == 164; }
BOOL FieldRailTilemap_IsForceMoveRight(u32 attr) { return attr == 166; }
BOOL FieldRailTilemap_IsForceMoveLeft(u32 attr) { return attr == 167; }
BOOL FieldRailTilemap_IsForceMoveStop(u32 attr) { return attr == 168; }
BOOL FieldRailTilemap_IsSlipDown(u32 attr) { return attr == 176; }

// Dates are packed with the month in the high byte: month 3, day 9 is 777.
BOOL BraropaTrain_IsSpecialDate(u32 month, u32 day) {
  const s16 date = (s16)(month * 256 + day);
  for (s16 d : BRAROPA_SPECIAL_TRAIN_DATES)
    if (d == date) return TRUE;
  return FALSE;
}

void *ElevatorTable_NoopWarpEntry(void *entry) { return entry; }

} // namespace QZ_NS

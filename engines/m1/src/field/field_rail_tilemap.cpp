// The tile attributes along a rail map's lines: a u32 grid count, then per
// line a u16 width, a u16 length and width x length u32 attributes. Grids
// are kept only while they lie inside the file; one line names the rest.
#include <cstdio>

#include "base/machine_mem.h"
#include "host/asset.h"
#include "m1/arc.h"
#include "m1/field_rail.h"

namespace QZ_NS {

QZ_MACHDATA char field_rail_tilemap_sFileName[32];
QZ_ASSET(QZ_GAME_CODE, "field_rail_tilemap_sFileName", field_rail_tilemap_sFileName, "u8")

namespace {
u32 Half(const u8 *p) { return (u32)(p[0] | p[1] << 8); }
// Built byte by byte, low byte first, so p needs no alignment.
u32 Word(const u8 *p) { return p[0] | p[1] << 8 | p[2] << 16 | (u32)p[3] << 24; }
}  // namespace

FieldRailTilemap *AllocateRailAttrBlock(HeapID heap) {
  return (FieldRailTilemap *)QJL_HeapAllocate(heap, sizeof(FieldRailTilemap), TRUE, field_rail_tilemap_sFileName,
                                              __LINE__);
}

void FieldRailTilemap_Clear(FieldRailTilemap *m) {
  // Both blocks belong to the map. Clearing the pointers and counts makes a second call harmless
  // and lets GetTileAtPos answer RAIL_TILE_NONE.
  if (m->gridAt) QJL_HeapFree(m->gridAt);
  if (m->file) QJL_HeapFree(m->file);
  m->gridAt = nullptr;
  m->file = nullptr;
  m->length = m->gridCount = 0;
}

void FieldRailTilemap_Free(FieldRailTilemap *m) {
  FieldRailTilemap_Clear(m);
  QJL_HeapFree(m);
}

void FieldRailTilemap_Parse(FieldRailTilemap *m, u8 *file, u32 length, HeapID heap) {
  FieldRailTilemap_Clear(m);
  if (!file) return;
  // The map owns the file block from here on and frees it in FieldRailTilemap_Clear, so the caller
  // must not free it.
  m->file = file;
  m->length = length;
  const u32 claimed = length >= 4 ? Word(file) : 0;
  const u32 room = length >= 4 ? (length - 4) / 4 : 0;  // each grid's header takes 4 bytes
  // The claimed count is capped by what the file could hold, so a wild number cannot ask for a
  // huge table: a 20-byte file has room for 4 headers at most.
  const u32 slots = claimed < room ? claimed : room;
  m->gridAt = (u32 *)QJL_HeapAllocate(heap, (slots ? slots : 1) * sizeof(u32), TRUE, field_rail_tilemap_sFileName,
                                      __LINE__);
  u64 at = 4;
  while (m->gridCount < slots) {
    if (at + 4 > length) break;
    // Worked out in 64 bits, because two u16 sizes times 4 can pass 32 bits and wrap to an end
    // that seems to fit.
    const u64 end = at + 4 + (u64)Half(file + at) * Half(file + at + 2) * 4;
    if (end > length) break;
    m->gridAt[m->gridCount++] = (u32)at;
    at = end;
  }
  if (m->gridCount < claimed)
    std::fprintf(stderr, "qzport: the rail tile file of %u bytes holds %u of its %u grids: the rest left out\n",
                 (unsigned)length, (unsigned)m->gridCount, (unsigned)claimed);
}

void FieldRailTilemap_Load(FieldRailTilemap *m, u32 file, HeapID heap) {
  FieldRailTilemap_Clear(m);
  const u32 length = QJL_ArcSysGetDataLength(RAIL_ARCHIVE, file);
  if (!length) {
    std::fprintf(stderr, "qzport: rail tile file %u of archive %u is missing: no rail tiles\n", (unsigned)file,
                 (unsigned)RAIL_ARCHIVE);
    return;
  }
  FieldRailTilemap_Parse(m, (u8 *)QJL_ArcSysReadHeapNew(RAIL_ARCHIVE, file, heap), length, heap);
}

u32 FieldRailTilemap_GetTileAtPos(const FieldRailTilemap *m, const RailLocation *loc) {
  if (!m || loc->type != RAIL_AT_LINE || loc->index >= m->gridCount) return RAIL_TILE_NONE;
  const u8 *g = m->file + m->gridAt[loc->index];
  const u32 width = Half(g), length = Half(g + 2);
  // Side counts from the middle of the line: with a width of 5, sides -2 to 2 become columns 0 to
  // 4.
  const s32 column = loc->side + (s32)(width / 2);
  if (column < 0 || (u32)column >= width || loc->progress >= length) return RAIL_TILE_NONE;
  // Rows run along the line's progress. With width 4, progress 2 and column 1, the tile is word 9,
  // which is 40 bytes into the grid after its 4-byte header.
  return Word(g + 4 + 4 * (loc->progress * width + (u32)column));
}

BOOL FieldRailTilemap_IsJumpTile(u32 tile) { return tile == RAIL_TILE_JUMP; }
BOOL FieldRailTilemap_IsSignBoard(u32 tileClass) { return tileClass == 160 || tileClass == 161; }

}  // namespace QZ_NS

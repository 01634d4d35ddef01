// The loader of a zone's rail file (stored compressed): the member is read
// whole, expanded, and shown to the rail system as a handle into it. The
// records are read in place, so the handle is only filled for a file whose
// regions lie in it in order and whose point and line indexes stay below
// their counts; any other file gives the zone no rail network.
#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"
#include "m1/arc.h"
#include "m1/field_rail.h"

namespace QZ_NS {

QZ_MACHDATA char field_rail_loader_sFileName[32];
QZ_ASSET(QZ_GAME_CODE, "field_rail_loader_sFileName", field_rail_loader_sFileName, "u8")

namespace {

// Builds a little-endian word byte by byte, so the address needs no alignment: 10 02 00 00 in hex
// gives 0x210. The cast keeps the top byte from being shifted into a signed int's sign bit.
u32 Word(const u8 *p) { return p[0] | p[1] << 8 | p[2] << 16 | (u32)p[3] << 24; }

// Why a file is refused, or null.
const char *Refusal(const u8 *file, u32 length, u32 at[6]) {
  if (!file || length < RAIL_HEADER_BYTES) return "is shorter than its header";
  // at[0] locates the unit width; at[1] to at[4] start the points, lines, cameras and curves, and
  // at[5] ends the curves.
  for (u32 i = 0; i < 6; i++) at[i] = Word(file + 4 + 4 * i);
  // Stopping at length - 4 leaves room for the whole word.
  if (at[0] % 4 || at[0] > length - 4) return "has its unit width outside it";
  for (u32 i = 1; i < 6; i++) {
    // Fill casts these offsets straight to record pointers, so they have to be aligned.
    if (at[i] % 4) return "has a region off its word boundary";
    if (i < 5 && at[i] > at[i + 1]) return "has its regions out of order";
  }
  // With the order already checked, bounding the last offset bounds all the regions, and the
  // subtractions below cannot wrap.
  if (at[5] > length) return "has regions past its end";
  if (at[1] < RAIL_HEADER_BYTES) return "has regions over its header";
  const u64 points = (at[2] - at[1]) / RAIL_POINT_BYTES, lines = (at[3] - at[2]) / RAIL_LINE_BYTES;
  if (!points || !lines) return "has no point or no line";
  // The handle keeps its counts in 16 bits; 0x10000 records would be stored as 0.
  if (points > 0xFFFF || lines > 0xFFFF || (at[4] - at[3]) / RAIL_CAMERA_BYTES > 0xFFFF ||
      (at[5] - at[4]) / RAIL_CURVE_BYTES > 0xFFFF)
    return "has more records than it can count";
  for (u64 i = 0; i < lines; i++) {
    const u8 *l = file + at[2] + i * RAIL_LINE_BYTES;
    // A line's first two words are point indexes; with 3 points only 0 to 2 pass.
    if (Word(l) >= points || Word(l + 4) >= points) return "has a line whose point is past the points";
  }
  for (u64 i = 0; i < points; i++) {
    const u8 *p = file + at[1] + i * RAIL_POINT_BYTES;
    for (u32 s = 0; s < RAIL_SLOTS; s++) {
      const u32 line = Word(p + 4 * s);
      // RAIL_NONE marks an empty slot and is let through.
      if (line != RAIL_NONE && line >= lines) return "has a point whose line is past the lines";
    }
  }
  return nullptr;
}

}  // namespace

// An empty handle has zero counts and null records but still carries the function tables.
void RailDataHandle_Reset(RailDataHandle *h) {
  std::memset(h, 0, sizeof *h);
  h->cameraFuncCount = RAIL_CAMERA_FUNC_COUNT;
  h->toWorldCount = h->toRailCount = RAIL_SHAPE_FUNC_COUNT;
  h->cameraFuncs = RailCamera_FuncTable();
  h->toWorld = RailMath_ToWorldTable();
  h->toRail = RailMath_ToRailTable();
}

// Resets before checking, so a refused file leaves an empty handle, not the previous zone's. On
// success the handle points into the file's buffer, which must outlive it.
BOOL RailDataHandle_Fill(RailDataHandle *h, const u8 *file, u32 length) {
  RailDataHandle_Reset(h);
  u32 at[6] = {};
  if (const char *why = Refusal(file, length, at)) {
    std::fprintf(stderr, "qzport: the rail file of %u bytes %s: no rail network\n", (unsigned)length, why);
    return FALSE;
  }
  h->pointCount = (u16)((at[2] - at[1]) / RAIL_POINT_BYTES);
  h->lineCount = (u16)((at[3] - at[2]) / RAIL_LINE_BYTES);
  h->cameraCount = (u16)((at[4] - at[3]) / RAIL_CAMERA_BYTES);
  h->curveCount = (u16)((at[5] - at[4]) / RAIL_CURVE_BYTES);
  h->points = (const RailPoint *)(file + at[1]);
  h->lines = (const RailLine *)(file + at[2]);
  h->cameras = (const RailCamera *)(file + at[3]);
  h->curves = (const RailCurve *)(file + at[4]);
  h->unitWidth = (FX_fx32)Word(file + at[0]);
  return TRUE;
}

FieldRailLoader *FieldRailLoader_Create(HeapID heap) {
  auto *l = (FieldRailLoader *)QJL_HeapAllocate(heap, sizeof(FieldRailLoader), TRUE, field_rail_loader_sFileName,
                                                __LINE__);
  RailDataHandle_Reset(&l->data);
  return l;
}

// Frees the file and empties the handle together, so no record pointer is left aimed at freed
// memory. Calling it again does no harm, as the file is then null.
void FieldRailLoader_Reset(FieldRailLoader *l) {
  if (l->file) QJL_HeapFree(l->file);
  l->file = nullptr;
  l->length = 0;
  RailDataHandle_Reset(&l->data);
}

void FieldRailLoader_Free(FieldRailLoader *l) {
  // Has to come first, since the file pointer is read from the loader itself.
  FieldRailLoader_Reset(l);
  QJL_HeapFree(l);
}

void FieldRailLoader_LoadFile(FieldRailLoader *l, u32 file, HeapID heap) {
  FieldRailLoader_Reset(l);
  u32 length = 0;
  l->file = (u8 *)QJL_ArcSysReadHeapNewLZGetLen(RAIL_ARCHIVE, file, TRUE, heap, &length);
  l->length = l->file ? length : 0;
  if (!l->file)
    std::fprintf(stderr, "qzport: rail file %u of archive %u cannot be read: no rail network\n", (unsigned)file,
                 (unsigned)RAIL_ARCHIVE);
  // A failed read also goes through Fill, which refuses the null file. A file that was read but
  // refused is freed here; the handle holds no pointer into it by then.
  if (!RailDataHandle_Fill(&l->data, l->file, l->length) && l->file) {
    QJL_HeapFree(l->file);
    l->file = nullptr;
    l->length = 0;
  }
}

// Points inside the loader, so the address stays the same across loads while the contents change,
// and it ends with FieldRailLoader_Free.
const RailDataHandle *FieldRailLoader_GetRailData(FieldRailLoader *l) { return &l->data; }

}  // namespace QZ_NS

// Land data patches: a shop's tile attributes copied into the avenue's
// attribute block and its buildings placed in a chunk. The file comes from
// the ROM, so every offset and count stays inside the member.
#include "m2/land_data_patch.h"

#include <cstdio>
#include <cstring>

#include "m2/arc.h"
#include "m2/field_prop.h"

namespace QZ_NS {

enum : u32 {
  LAND_PATCH_ARCHIVE = 154,
  PATCH_CELL_SIZE = 24,
  PATCH_BLOCK_HEADER = 4,  // width, a value not used here
  PATCH_BUILDING_SIZE = 16,
};

struct LandDataPatch {
  u8 *file;
  u32 size;
  u32 member;
};

static u32 Read16(const u8 *p) { return (u32)(p[0] | p[1] << 8); }
static u32 Read32(const u8 *p) { return (u32)(p[0] | p[1] << 8 | p[2] << 16 | (u32)p[3] << 24); }

LandDataPatch *ReadLandDataPatchA154Data(u32 member, HeapID heap) {
  LandDataPatch *p = (LandDataPatch *)QJL_HeapAlloc(heap, sizeof(LandDataPatch), TRUE);
  p->member = member;
  p->file = (u8 *)QJL_ArcSysReadHeapNewLZGetLen(LAND_PATCH_ARCHIVE, member, TRUE, heap, &p->size);
  if (!p->file) p->size = 0;
  return p;
}

void FreeLandDataPatch(LandDataPatch *patch) {
  if (!patch) return;
  if (patch->file) QJL_HeapFree(patch->file);
  QJL_HeapFree(patch);
}

// The patch's block at the 16-bit offset at `at`, when its header fits.
static const u8 *Block(const LandDataPatch *p, u32 at, u32 header) {
  if (!p || !p->file || p->size < 4) return nullptr;
  const u32 offset = Read16(p->file + at);
  if (offset + header > p->size) {
    std::fprintf(stderr, "qzport: land patch %u of archive 154: block offset %u passes its %u bytes; left out\n",
                 (unsigned)p->member, (unsigned)offset, (unsigned)p->size);
    return nullptr;
  }
  return p->file + offset;
}

void LandDataPatch_OverwriteAttr(LandDataPatch *patch, void *target, u32 srcX, u32 srcZ, u32 dstX, u32 dstZ,
                                 u32 tiles, u32 rows) {
  const u8 *src = Block(patch, 0, PATCH_BLOCK_HEADER);
  if (!src || !target) return;
  const u32 srcWidth = Read16(src);
  const u8 *srcCells = src + PATCH_BLOCK_HEADER;
  const u8 *end = patch->file + patch->size;
  u8 *dst = (u8 *)target;
  const u32 dstWidth = Read16(dst);
  for (u32 i = 0; i < rows; i++) {
    const u8 *from = srcCells + ((u64)srcX + (u64)(srcZ + i) * srcWidth) * PATCH_CELL_SIZE;
    if (from + (u64)tiles * PATCH_CELL_SIZE > end) return;  // the rest of the patch lies past its file
    std::memcpy(dst + PATCH_BLOCK_HEADER + ((u64)dstX + (u64)(dstZ + i) * dstWidth) * PATCH_CELL_SIZE, from,
                (size_t)tiles * PATCH_CELL_SIZE);
  }
}

u32 LoadLandDataPatchBuildings(LandDataPatch *patch, FieldPropSystem *props, FieldChunk *chunk, u32 firstIndex,
                               u32 xTiles, u32 zTiles) {
  const u8 *block = Block(patch, 2, 4);
  if (!block || !props || !chunk) return firstIndex;
  u32 count = Read32(block);
  const u32 room = (u32)((patch->file + patch->size - (block + 4)) / PATCH_BUILDING_SIZE);
  if (count > room) {
    std::fprintf(stderr, "qzport: land patch %u of archive 154: %u buildings, room for %u; %u placed\n",
                 (unsigned)patch->member, (unsigned)count, (unsigned)room, (unsigned)room);
    count = room;
  }
  for (u32 i = 0; i < count; i++) {
    const u8 *r = block + 4 + i * PATCH_BUILDING_SIZE;
    const FX_fx32 x = (FX_fx32)Read32(r) + (FX_fx32)(xTiles * 16 * 0x1000);
    const FX_fx32 y = (FX_fx32)Read32(r + 4);
    const FX_fx32 z = (FX_fx32)Read32(r + 8) - (FX_fx32)(zTiles * 16 * 0x1000);
    const u16 rot = (u16)Read16(r + 12);
    const u32 id = (u32)(r[14] << 8 | r[15]);  // stored high byte first
    const FieldChunkPropInstance prop = {(s32)FieldPropSystem_ConvResIDToIndex(props, id), {x, y, -z}, rot};
    FieldPropSystem_InstantiateFromInfo(props, chunk, &prop, (s32)(firstIndex + i));
  }
  return firstIndex + count;
}

} // namespace QZ_NS

// Land data patches. The file is ROM input: a block is used only when its
// header lies inside the member, a row of cells only when it lies whole in
// the patch, and the target block's grid is never written past its 32
// cells a side.
#include "m1/land_data_patch.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"
#include "m1/arc.h"
#include "m1/field_prop.h"

namespace QZ_NS {

// Loads one archive member as a patch and applies its two blocks: rows of terrain cells copied
// into a caller's grid, and buildings instantiated on a chunk. Two u16 offsets at the start of the
// member lead to the blocks, and BlockAt turns them into pointers into the patch's own buffer,
// valid until FreeLandDataPatch. Applying a patch leaves its data unchanged.
QZ_MACHDATA char land_data_patch_sFileName[32];
QZ_ASSET(QZ_GAME_CODE, "land_data_patch_sFileName", land_data_patch_sFileName, "u8")

namespace {

// One tile is 16 units in fixed point with 12 fraction bits, so 65536.
constexpr s32 TILE_UNITS = 16 * 4096;

// Built from single bytes, so the offset needs no alignment: 0x34, 0x12 gives 0x1234.
u32 U16At(const u8 *p) { return (u32)p[0] | (u32)p[1] << 8; }
u32 U32At(const u8 *p) { return U16At(p) | U16At(p + 2) << 16; }

void PutU32(u8 *p, u32 v) {
  for (int i = 0; i < 4; i++) p[i] = (u8)(v >> (8 * i));
}

// The block whose offset is the u16 at `slot`, when `header` bytes of it fit.
const u8 *BlockAt(const LandDataPatch *p, u32 slot, u32 header) {
  // Both offset slots, at 0 and 2, lie in the first four bytes.
  if (!p || !p->file || p->size < 4) return nullptr;
  const u32 at = U16At(p->file + slot);
  // Covers the header only; what follows it is checked by whoever reads it. With 100 bytes and a
  // header of 4, offset 96 passes and 97 does not.
  if ((u64)at + header > p->size) {
    std::fprintf(stderr, "qzport: land patch %u: the block at %u passes the member's %u bytes; not used\n",
                 (unsigned)p->member, (unsigned)at, (unsigned)p->size);
    return nullptr;
  }
  return p->file + at;
}

}  // namespace

LandDataPatch *ReadLandDataPatchData(u32 fileId, HeapID heap) {
  auto *p = (LandDataPatch *)QJL_HeapAllocate(heap, sizeof(LandDataPatch), TRUE, land_data_patch_sFileName,
                                              __LINE__);
  p->member = fileId;
  p->file = (u8 *)QJL_ArcSysReadHeapNewLZGetLen(LAND_PATCH_ARCHIVE, fileId, TRUE, heap, &p->size);
  // A failed read still returns a patch. Its null file makes BlockAt answer null, so applying it
  // does nothing.
  if (!p->file) p->size = 0;
  return p;
}

void FreeLandDataPatch(LandDataPatch *patch) {
  if (!patch) return;
  if (patch->file) QJL_HeapFree(patch->file);
  QJL_HeapFree(patch);
}

const u8 *LandDataPatch_GetAttrBlock(const LandDataPatch *patch) {
  return BlockAt(patch, 0, LAND_PATCH_GRID_HEADER);
}

const u8 *GetLandDataPatchBMDataPtr(const LandDataPatch *patch) { return BlockAt(patch, 2, 4); }

void LandDataPatch_OverwriteAttr(LandDataPatch *patch, void *targetGrid, u32 srcX, u32 srcZ, u32 dstX, u32 dstZ,
                                 u32 cellsPerRow, u32 rows) {
  const u8 *src = LandDataPatch_GetAttrBlock(patch);
  if (!src || !targetGrid) return;
  u8 *dst = (u8 *)targetGrid;
  const u32 srcWidth = U16At(src), dstWidth = U16At(dst);
  const u32 dstSide = dstWidth < LAND_PATCH_TARGET_CELLS ? dstWidth : (u32)LAND_PATCH_TARGET_CELLS;
  // Also keeps the unsigned subtractions below from wrapping.
  if (dstX >= dstSide || dstZ >= LAND_PATCH_TARGET_CELLS) return;
  // What passes the target's right or bottom edge is left out.
  const u32 cells = cellsPerRow < dstSide - dstX ? cellsPerRow : dstSide - dstX;
  // With dstZ 30 and 8 rows asked for, 2 are copied.
  const u32 lines = rows < LAND_PATCH_TARGET_CELLS - dstZ ? rows : LAND_PATCH_TARGET_CELLS - dstZ;
  // Counted in bytes, like `from`; BlockAt has shown that the header fits, so this can't go below
  // 0.
  const u64 srcCells = patch->size - (u64)(src - patch->file) - LAND_PATCH_GRID_HEADER;
  for (u32 i = 0; i < lines; i++) {
    const u64 from = ((u64)srcX + (u64)(srcZ + i) * srcWidth) * LAND_PATCH_CELL_SIZE;
    if (from + (u64)cells * LAND_PATCH_CELL_SIZE > srcCells) {
      std::fprintf(stderr, "qzport: land patch %u: row %u of its grid passes the member; left out\n",
                   (unsigned)patch->member, (unsigned)(srcZ + i));
      // Later rows start no earlier in the member, so they would not fit either. Rows already
      // copied stay.
      return;
    }
    const u64 to = ((u64)dstX + (u64)(dstZ + i) * dstWidth) * LAND_PATCH_CELL_SIZE;
    std::memcpy(dst + LAND_PATCH_GRID_HEADER + to, src + LAND_PATCH_GRID_HEADER + from,
                (size_t)cells * LAND_PATCH_CELL_SIZE);
  }
}

// Returns the next free slot: three buildings from slot 5 take 5, 6 and 7, and the answer is 8.
// With nothing to place it is firstSlot.
u32 LoadLandDataPatchBuildings(LandDataPatch *patch, FieldPropSystem *props, FieldChunk *chunk, u32 firstSlot,
                               u32 tileX, u32 tileZ) {
  const u8 *list = GetLandDataPatchBMDataPtr(patch);
  if (!list || !props || !chunk) return firstSlot;
  const u64 room = (patch->size - (u64)(list - patch->file) - 4) / LAND_PATCH_BUILDING_SIZE;
  u32 count = U32At(list);
  if (count > room) {
    std::fprintf(stderr, "qzport: land patch %u: %u buildings listed, %u in the member; those placed\n",
                 (unsigned)patch->member, (unsigned)count, (unsigned)room);
    count = (u32)room;
  }
  for (u32 i = 0; i < count; i++) {
    u8 info[LAND_PATCH_BUILDING_SIZE];
    // The shift is made on a copy, so the same patch can be placed again at other tiles.
    std::memcpy(info, list + 4 + (size_t)i * LAND_PATCH_BUILDING_SIZE, sizeof info);
    // Unsigned arithmetic wraps, which gives the right bits for negative coordinates too. A tileX
    // of 2 adds 131072 here, while tileZ is subtracted from the word at byte 8.
    PutU32(info, U32At(info) + tileX * (u32)TILE_UNITS);
    PutU32(info + 8, U32At(info + 8) - tileZ * (u32)TILE_UNITS);
    FieldPropSystem_InstantiateFromInfo(props, chunk, info, (s32)(firstSlot + i));
  }
  return firstSlot + count;
}

}  // namespace QZ_NS

// A visitor-town plot's land data: the ground cells copied over a block's
// plane grid and the plot's buildings placed as the chunk's props.
#pragma once
#include "base/qz_types.h"
#include "m1/heap.h"

namespace QZ_NS {

struct FieldChunk;
struct FieldPropSystem;

enum : u32 {
  LAND_PATCH_ARCHIVE = 156,
  LAND_PATCH_CELL_SIZE = 24,
  LAND_PATCH_GRID_HEADER = 4,  // width in cells, a second word
  LAND_PATCH_BUILDING_SIZE = 16,
  LAND_PATCH_TARGET_CELLS = 32,  // a block's plane grid is 32 cells square
};

struct LandDataPatch {
  u8 *file;
  u32 size;  // bytes of the expanded member: every read stays inside
  u32 member;
};

LandDataPatch *ReadLandDataPatchData(u32 fileId, HeapID heap);
void FreeLandDataPatch(LandDataPatch *patch);
// None when the offset at 0 (or 2) leaves no room for its block's header.
const u8 *LandDataPatch_GetAttrBlock(const LandDataPatch *patch);
const u8 *GetLandDataPatchBMDataPtr(const LandDataPatch *patch);
void LandDataPatch_OverwriteAttr(LandDataPatch *patch, void *targetGrid, u32 srcX, u32 srcZ, u32 dstX, u32 dstZ,
                                 u32 cellsPerRow, u32 rows);
u32 LoadLandDataPatchBuildings(LandDataPatch *patch, FieldPropSystem *props, FieldChunk *chunk, u32 firstSlot,
                               u32 tileX, u32 tileZ);

}  // namespace QZ_NS

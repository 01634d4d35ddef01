// A shop's land patch on the avenue: a grid of 24-byte avenue tiles and its
// building prop records, read whole from archive 154.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"

namespace QZ_NS {

struct FieldChunk;
struct FieldPropSystem;
struct LandDataPatch;

LandDataPatch *ReadLandDataPatchA154Data(u32 member, HeapID heap);
void FreeLandDataPatch(LandDataPatch *patch);
// Copies `rows` rows of `tiles` tiles from the patch's grid to the target
// avenue height map, each grid addressed by its own width.
void LandDataPatch_OverwriteAttr(LandDataPatch *patch, void *target, u32 srcX, u32 srcZ, u32 dstX, u32 dstZ,
                                 u32 tiles, u32 rows);
// Places the patch's buildings moved by whole tiles; answers the first free
// prop index after them.
u32 LoadLandDataPatchBuildings(LandDataPatch *patch, FieldPropSystem *props, FieldChunk *chunk, u32 firstIndex,
                               u32 xTiles, u32 zTiles);

}  // namespace QZ_NS

// Frame sequences of animated billboards and the transfers that copy a
// frame's image and palette into a billboard's own VRAM blocks; and the
// lookups of an image's data, address and size in a 3D texture block.
#pragma once
#include "base/qz_types.h"
#include "fx/fx.h"
#include "g3d/g3d_res.h"

namespace QZ_NS {

struct BillboardGfxSequence {
  const u16 *frames;
  const u8 *images;
  const u8 *palettes;
  u32 count;
};

struct TexAnimTransfer {
  const BillboardGfxSequence *sequence;  // none: the slot is free
  G3dTextureBlock *texture;
  u32 textureKey;
  u32 paletteKey;
  u8 currentImage;  // 255: none yet
  u8 currentPalette;
};

struct TexAnimTransferManager {
  TexAnimTransfer *slots;
  u32 count;
};

void BillboardGfxSequence_SetData(const void *data, BillboardGfxSequence *sequence);
// Image index in bits 0-7, palette index in bits 8-15; 0 for a sequence
// without entries.
u16 BillboardGfxSequence_GetTexPlttIndexAt(const BillboardGfxSequence *sequence, u16 frame);

TexAnimTransferManager *sub_0202068C(u32 count, u32 heapId);
void sub_020206C8(TexAnimTransferManager *manager);
TexAnimTransfer *sub_020206E0(TexAnimTransferManager *manager, const BillboardGfxSequence *sequence,
                              G3dTextureBlock *texture, u32 textureKey, u32 paletteKey, FX_fx32 frame);
void sub_02020738(TexAnimTransfer *slot);
void sub_02020740(TexAnimTransferManager *manager);
void sub_02020764(TexAnimTransfer *slot, FX_fx32 frame);
void sub_02020780(TexAnimTransfer *slot, u32 frame);

// Null for an index without a dictionary entry or data outside the block's
// file.
void *sub_02020838(G3dTextureBlock *texture, u32 image);
void *sub_02020888(G3dTextureBlock *texture, u32 palette);
u32 sub_020208CC(const G3dTextureBlock *texture, const void *entry);
u32 sub_020208DC(const G3dTextureBlock *texture, const char *name);
u32 sub_02020910(const G3dTextureBlock *texture, u32 image);
u32 sub_0202094C(const G3dTextureBlock *texture, const void *entry);
u32 sub_020209AC(const G3dTextureBlock *texture, u32 image);
u32 sub_020209E0(const G3dTextureBlock *texture, const char *name);

} // namespace QZ_NS

// Sprite graphics into VRAM and sprite attributes into OAM: transfer
// requests for character and palette resources, the two screens' OAM
// managers, the queue of VRAM copies run at the vertical blank, and the
// transfer states of sprites whose frames are copied as they animate.
#pragma once
#include "base/qz_types.h"
#include "g2d/g2d_anim.h"
#include "g2d/g2d_oam.h"
#include "g2d/g2d_render.h"
#include "g3d/g3d_res.h"

namespace QZ_NS {

struct SpriteResource;
struct SpriteResourceList;
struct BillboardGfxSequence;

// One billboard's frame copies into its own texture VRAM; a null sequence
// marks a free entry.
struct BillboardVRAMTransfer {
  const BillboardGfxSequence *gfxSeq;
  G3dTextureBlock *texture;
  u32 texKey;   // bits 0-15 address / 8, bits 16-30 size / 16
  u32 plttKey;  // bits 0-15 address / 8, bits 16-31 size / 8
  u8 texIndex;  // 255: none in VRAM
  u8 plttIndex;
};

struct BillboardListVRAMTransfer {
  BillboardVRAMTransfer *entries;
  u32 count;
};

BOOL SpriteTransfer_RequestChar(SpriteResource *resource);
BOOL SpriteTransfer_RequestCharAtEnd(SpriteResource *resource);
BOOL SpriteTransfer_RequestCharWithHardwareMappingType(SpriteResource *resource);
BOOL SpriteTransfer_RequestCharAtEndWithHardwareMappingType(SpriteResource *resource);
void SpriteTransfer_RequestCharList(const SpriteResourceList *list);
void SpriteTransfer_RequestCharListAtEnd(const SpriteResourceList *list);
void SpriteTransfer_ReplaceCharData(SpriteResource *resource, SpriteResource *newResource);
void SpriteTransfer_RetransferCharData(SpriteResource *resource);
void SpriteTransfer_ResetCharTransfer(SpriteResource *resource);
void SpriteTransfer_ResetCharTransferList(const SpriteResourceList *list);
G2dImageProxy *SpriteTransfer_GetImageProxy(SpriteResource *resource);
G2dImageProxy *SpriteTransfer_GetCellTransferProxy(SpriteResource *charResource, SpriteResource *cellResource);
void SpriteTransfer_DeleteCharTransfer(const G2dImageProxy *proxy);

BOOL SpriteTransfer_RequestPlttWholeRange(SpriteResource *resource);
BOOL SpriteTransfer_RequestPlttFreeSpace(SpriteResource *resource);
void SpriteTransfer_RequestPlttWholeRangeList(const SpriteResourceList *list);
void SpriteTransfer_RequestPlttFreeSpaceList(const SpriteResourceList *list);
void SpriteTransfer_ReplacePlttData(SpriteResource *resource);
void SpriteTransfer_ResetPlttTransfer(SpriteResource *resource);
void SpriteTransfer_ResetPlttTransferList(const SpriteResourceList *list);
G2dPaletteProxy *SpriteTransfer_GetPaletteProxy(SpriteResource *resource, G2dImageProxy *imageProxy);
s32 SpriteTransfer_GetPlttOffset(SpriteResource *resource, u32 vramType);

void RenderOam_Init(s32 mainOamStart, s32 mainOamCount, s32 mainAffineStart, s32 mainAffineCount, s32 subOamStart,
                    s32 subOamCount, s32 subAffineStart, s32 subAffineCount, u32 heapID);
void RenderOam_Transfer(void);
void RenderOam_Free(void);
void RenderOam_ClearMain(u32 heapID);
void RenderOam_ClearSub(u32 heapID);
void RenderOam_InitSurface(G2dRenderSurface *surface, const G2dViewRect *viewRect, u32 surfaceType,
                           G2dRenderer *renderer);
G2dOamManager *RenderOam_GetScreenOam(u32 sub);

void VramTransfer_New(u32 capacity, u32 heapID);
void VramTransfer_Free(void);
// Queues a copy into VRAM for the next vertical blank; nonzero when queued.
BOOL VramTransfer_Request(u32 destType, u32 destAddr, void *buf, u32 size);
void VramTransfer_Process(void);
// Drops the queued copies that read from [data, data + size): their source
// is about to be freed.
void VramTransfer_DropCopiesFrom(const void *data, u32 size);

G2dCellTransferState *CellTransfer_New(u32 count, u32 heapID);
void CellTransfer_Update(void);
void CellTransfer_Free(G2dCellTransferState *states);

BillboardListVRAMTransfer *BillboardListVRAMTransfer_New(u32 count, u32 heapID);
void BillboardListVRAMTransfer_Free(BillboardListVRAMTransfer *list);
void BillboardListVRAMTransfer_ResetAll(BillboardListVRAMTransfer *list);
BillboardVRAMTransfer *BillboardListVRAMTransfer_NewBillboardTransfer(BillboardListVRAMTransfer *list,
                                                                      const BillboardGfxSequence *gfxSeq,
                                                                      G3dTextureBlock *texture, u32 texKey,
                                                                      u32 plttKey, u32 frame);
void BillboardVRAMTransfer_Request(BillboardVRAMTransfer *transfer, u32 frame);
void BillboardVRAMTransfer_Reset(BillboardVRAMTransfer *transfer);
// Addresses inside the texture resource; null for an index it doesn't hold
// or data that lies outside its file.
void *GetTextureDataVRAMBuffer(G3dTextureBlock *texture, u32 texIndex);
void *GetPlttDataVRAMBuffer(G3dTextureBlock *texture, u32 plttIndex);
u32 GetTextureDataBufferFromResourceName(G3dTextureBlock *texture, const char *name);
u32 CalcTextureDataSizeFromResourceName(G3dTextureBlock *texture, const char *name);

} // namespace QZ_NS

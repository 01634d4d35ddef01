// Sprite transfers: character and palette resources handed to their VRAM
// managers, the OAM managers of both screens, the VRAM copy queue run at
// the vertical blank, the cell transfer states of streamed sprites, and the
// billboards' frame copies into texture VRAM.
#include "f/sprite_transfer.h"

#include <cstdint>
#include <cstdio>

#include "base/machine_mem.h"
#include "fnd/fnd_reslen.h"
#include "g3d/g3d_draw.h"
#include "gx/gx_queue.h"

#include "f/billboard.h"
#include "f/char_code.h"
#include "f/char_transfer.h"
#include "f/g3d_pipeline.h"
#include "f/heap.h"
#include "f/pltt_transfer.h"
#include "f/services.h"
#include "f/sprite.h"
#include "f/sprite_resource.h"

namespace QZ_NS {

namespace {

// Hands sprite graphics to the hardware side and holds the two states that work shares: the OAM
// managers of both screens and a queue of waiting VRAM copies. Character and palette requests
// check the resource's type, pack its data, VRAM type and ID into a template, and pass that to
// CharTransfer or PlttTransfer; later calls reach the same task through the ID. Streamed sprites
// and billboards queue their copies with VramTransfer_Request, and VramTransfer_Process carries
// them out and empties the queue. RenderOam_Init and VramTransfer_New have to come first, since
// without their states the adders and the queue just report failure.
struct RenderOamState {
  G2dOamManager main;
  G2dOamManager sub;
  // Kept so that RenderOam_Free can clear both screens' OAM through the heap the state came from.
  u32 heapID;
};

// The middleware's ring is emptied back to its start at every processing,
// so the copies waiting are the first `queued` tasks of the array.
struct VramTransferState {
  // A request passes only while `count` is below this, so a capacity of 0 or 1 lets no copy
  // through, although one task slot is still allocated.
  u32 capacity;
  // Requests since the last processing, refused ones included. Dropping copies does not lower it.
  u32 count;
  GfdVramTransferTask *tasks;
  u32 queued;
};

} // namespace

QZ_MACHBSS static RenderOamState *sOamManager;
QZ_MACHBSS static VramTransferState *sVramTransfer;

// ---------------------------------------------------------------- characters

static bool IsChar(const SpriteResource *resource) {
  if (!resource || SpriteResource_GetType(resource) != SPRITE_RESOURCE_CHAR) {
    ErrorHandling_AssertFail();
    return false;
  }
  return true;
}

// Missing tile data gives FALSE without an assertion of its own; for a list, ForEach raises one on
// that FALSE. The resource ID in the template is what the replace, reset and proxy calls use later
// to name the task.
static BOOL RequestChar(SpriteResource *resource, u32 atEnd, bool hardwareMode) {
  if (!IsChar(resource)) return FALSE;
  G2dCharacterData *data = SpriteResource_GetTileData(resource);
  if (!data) return FALSE;
  const CharTransferTaskTemplate tmpl = {data, SpriteResource_GetVRAMType(resource), SpriteResource_GetID(resource),
                                         atEnd};
  return hardwareMode ? CharTransfer_RequestWithHardwareMappingType(&tmpl) : CharTransfer_Request(&tmpl);
}

BOOL SpriteTransfer_RequestChar(SpriteResource *resource) { return RequestChar(resource, 0, false); }
BOOL SpriteTransfer_RequestCharAtEnd(SpriteResource *resource) { return RequestChar(resource, 1, false); }
BOOL SpriteTransfer_RequestCharWithHardwareMappingType(SpriteResource *resource) {
  return RequestChar(resource, 0, true);
}
BOOL SpriteTransfer_RequestCharAtEndWithHardwareMappingType(SpriteResource *resource) {
  return RequestChar(resource, 1, true);
}

// Empty entries are skipped. A failed request raises the assertion, but the loop still goes on to
// the resources after it.
static void ForEach(const SpriteResourceList *list, BOOL (*request)(SpriteResource *)) {
  if (!list) {
    ErrorHandling_AssertFail();
    return;
  }
  for (s32 i = 0; i < list->count; i++)
    if (list->resources[i] && !request(list->resources[i])) ErrorHandling_AssertFail();
}

void SpriteTransfer_RequestCharList(const SpriteResourceList *list) { ForEach(list, SpriteTransfer_RequestChar); }
void SpriteTransfer_RequestCharListAtEnd(const SpriteResourceList *list) {
  ForEach(list, SpriteTransfer_RequestCharAtEnd);
}

// The ID comes from the old resource and the tiles from the new one. With IDs 5 and 9, the task
// registered as 5 receives the data of resource 9, and no task 9 is needed.
void SpriteTransfer_ReplaceCharData(SpriteResource *resource, SpriteResource *newResource) {
  if (!IsChar(resource) || !IsChar(newResource)) return;
  G2dCharacterData *data = SpriteResource_GetTileData(newResource);
  if (data) CharTransfer_ReplaceCharData(SpriteResource_GetID(resource), data);
}

// Giving the resource as its own replacement sends its present tile data again under its own ID.
void SpriteTransfer_RetransferCharData(SpriteResource *resource) { SpriteTransfer_ReplaceCharData(resource, resource); }

void SpriteTransfer_ResetCharTransfer(SpriteResource *resource) {
  if (!IsChar(resource)) return;
  CharTransfer_ResetTask(SpriteResource_GetID(resource));
}

void SpriteTransfer_ResetCharTransferList(const SpriteResourceList *list) {
  if (!list) {
    ErrorHandling_AssertFail();
    return;
  }
  for (s32 i = 0; i < list->count; i++)
    if (list->resources[i]) SpriteTransfer_ResetCharTransfer(list->resources[i]);
}

G2dImageProxy *SpriteTransfer_GetImageProxy(SpriteResource *resource) {
  if (!IsChar(resource)) return nullptr;
  return CharTransfer_GetImageProxy(SpriteResource_GetID(resource));
}

// Each streamed sprite that shares a character resource gets its own area.
G2dImageProxy *SpriteTransfer_GetCellTransferProxy(SpriteResource *charResource, SpriteResource *cellResource) {
  if (!IsChar(charResource)) return nullptr;
  G2dCellDataBank *bank = SpriteResource_GetSpriteData(cellResource);
  // Only a cell bank with transfer data describes a streamed sprite; without it there is no size
  // to reserve.
  if (!bank || !bank->pVramTransferData) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  const s32 id = SpriteResource_GetID(charResource);
  // The resource's own task is tried first, resized to the byte count the cell bank asks for.
  G2dImageProxy *proxy = CharTransfer_ResizeTaskRange(id, bank->pVramTransferData->szByteMax);
  if (proxy) return proxy;
  // The resize gave nothing, so the existing proxy's task is copied to give this sprite an area of
  // its own. The result is null when the resource has no proxy either.
  G2dImageProxy *own = CharTransfer_GetImageProxy(id);
  return own ? CharTransfer_CopyTask(own) : nullptr;
}

// Takes a proxy rather than a resource, so the caller can hand back the very one
// SpriteTransfer_GetCellTransferProxy returned, whereas SpriteTransfer_ResetCharTransfer goes by
// resource ID.
void SpriteTransfer_DeleteCharTransfer(const G2dImageProxy *proxy) {
  if (!proxy) {
    ErrorHandling_AssertFail();
    return;
  }
  CharTransfer_DeleteTask(proxy);
}

// ---------------------------------------------------------------- palettes

static bool IsPltt(const SpriteResource *resource) {
  if (!resource || SpriteResource_GetType(resource) != SPRITE_RESOURCE_PALETTE) {
    ErrorHandling_AssertFail();
    return false;
  }
  return true;
}

// Follows the same steps as RequestChar, but the template also carries the resource's palette
// index, and `wholeRange` picks the PlttTransfer call.
static BOOL RequestPltt(SpriteResource *resource, bool wholeRange) {
  if (!IsPltt(resource)) return FALSE;
  G2dPaletteData *data = SpriteResource_GetPaletteFade(resource);
  if (!data) return FALSE;
  const PlttTransferTaskTemplate tmpl = {data, SpriteResource_GetVRAMType(resource),
                                         SpriteResource_GetPaletteIndex(resource), SpriteResource_GetID(resource)};
  return wholeRange ? PlttTransfer_RequestWholeRange(&tmpl) : PlttTransfer_RequestFreeSpace(&tmpl);
}

BOOL SpriteTransfer_RequestPlttWholeRange(SpriteResource *resource) { return RequestPltt(resource, true); }
BOOL SpriteTransfer_RequestPlttFreeSpace(SpriteResource *resource) { return RequestPltt(resource, false); }
void SpriteTransfer_RequestPlttWholeRangeList(const SpriteResourceList *list) {
  ForEach(list, SpriteTransfer_RequestPlttWholeRange);
}
void SpriteTransfer_RequestPlttFreeSpaceList(const SpriteResourceList *list) {
  ForEach(list, SpriteTransfer_RequestPlttFreeSpace);
}

void SpriteTransfer_ReplacePlttData(SpriteResource *resource) {
  if (!IsPltt(resource)) return;
  G2dPaletteData *data = SpriteResource_GetPaletteFade(resource);
  if (data) PlttTransfer_ReplacePlttData(SpriteResource_GetID(resource), data);
}

void SpriteTransfer_ResetPlttTransfer(SpriteResource *resource) {
  if (!IsPltt(resource)) return;
  PlttTransfer_ResetTask(SpriteResource_GetID(resource));
}

void SpriteTransfer_ResetPlttTransferList(const SpriteResourceList *list) {
  if (!list) {
    ErrorHandling_AssertFail();
    return;
  }
  for (s32 i = 0; i < list->count; i++)
    if (list->resources[i]) SpriteTransfer_ResetPlttTransfer(list->resources[i]);
}

// A null `imageProxy` is a normal argument and means a plain lookup by ID. With one given, the
// lookup goes through PlttTransfer_ToggleExtPalette, which gets the image proxy as well.
G2dPaletteProxy *SpriteTransfer_GetPaletteProxy(SpriteResource *resource, G2dImageProxy *imageProxy) {
  if (!IsPltt(resource)) return nullptr;
  const s32 id = SpriteResource_GetID(resource);
  if (imageProxy) return PlttTransfer_ToggleExtPalette(id, imageProxy);
  return PlttTransfer_GetPaletteProxy(id);
}

// Turns the palette's byte address into a slot number. A slot is 16 colours of 2 bytes, 32 bytes
// in all, so address 96 gives slot 3. A missing proxy or location gives -1.
s32 SpriteTransfer_GetPlttOffset(SpriteResource *resource, u32 vramType) {
  G2dPaletteProxy *proxy = SpriteTransfer_GetPaletteProxy(resource, nullptr);
  if (!proxy) return -1;
  const u32 location = QVS_G2dGetImagePaletteLocation(proxy, vramType);
  // Has to be tested before the division, which would turn the marker into an ordinary looking
  // slot number.
  if (location == G2D_VRAM_ADDR_NONE) return -1;
  return (s32)(location / 32);
}

// ---------------------------------------------------------------- OAM

static BOOL AddTo(G2dOamManager *manager, const GXOamAttr *object, u16 affineIndex) {
  const BOOL ok = QVS_G2dEntryOamManagerOamWithAffineIdx(manager, object, affineIndex);
  if (!ok) ErrorHandling_AssertFail();
  return ok;
}
static u16 AddAffineTo(G2dOamManager *manager, const MTX_Mtx22 *matrix) {
  const u16 index = QVS_G2dEntryOamManagerAffine(manager, matrix);
  if (index == G2D_OAM_AFFINE_IDX_NONE) ErrorHandling_AssertFail();
  return index;
}
// This and the next three functions are surface callbacks, which receive no context pointer and so
// find their manager through sOamManager. The unnamed last parameter is only there to fit the
// callback type.
static BOOL AddToMainOamManager(const GXOamAttr *object, u16 affineIndex, BOOL) {
  return sOamManager ? AddTo(&sOamManager->main, object, affineIndex) : FALSE;
}
// Without a manager the renderer gets the same "none" index as from a manager that has no affine
// set left.
static u16 AddAffineToMainOamManager(const MTX_Mtx22 *matrix) {
  return sOamManager ? AddAffineTo(&sOamManager->main, matrix) : (u16)G2D_OAM_AFFINE_IDX_NONE;
}
static BOOL AddToSubOamManager(const GXOamAttr *object, u16 affineIndex, BOOL) {
  return sOamManager ? AddTo(&sOamManager->sub, object, affineIndex) : FALSE;
}
static u16 AddAffineToSubOamManager(const MTX_Mtx22 *matrix) {
  return sOamManager ? AddAffineTo(&sOamManager->sub, matrix) : (u16)G2D_OAM_AFFINE_IDX_NONE;
}

// Only the main screen's ranges are adjusted; the sub screen's go to its manager as given. A
// second call before RenderOam_Free is refused and leaves the first state in place.
void RenderOam_Init(s32 mainOamStart, s32 mainOamCount, s32 mainAffineStart, s32 mainAffineCount, s32 subOamStart,
                    s32 subOamCount, s32 subAffineStart, s32 subAffineCount, u32 heapID) {
  // The first four objects and the first affine set of the main screen stay
  // out of the manager.
  if (mainOamStart < 4) {
    // Moving the start up to 4 must not push the range past the end of OAM. Start 0 with 128
    // objects becomes start 4 with 128 + 0 - 4 = 124, while a count of 124 or less is kept as it
    // is.
    if (mainOamCount > 124) mainOamCount = mainOamCount + mainOamStart - 4;
    mainOamStart = 4;
  }
  if (mainAffineStart < 1) {
    // The same correction for affine sets: start 0 with 32 sets becomes start 1 with 32 + 0 - 1 =
    // 31.
    if (mainAffineCount > 30) mainAffineCount = mainAffineCount + mainAffineStart - 1;
    mainAffineStart = 1;
  }
  if (sOamManager) {
    ErrorHandling_AssertFail();
    return;
  }
  RenderOamState *state = (RenderOamState *)Heap_Alloc(heapID, sizeof *state);
  if (!state) {
    ErrorHandling_AssertFail();
    return;
  }
  state->heapID = heapID;
  if (!QVS_G2dGetNewOamManagerInstance(&state->main, (u16)mainOamStart, (u16)mainOamCount, (u16)mainAffineStart,
                                       (u16)mainAffineCount, G2D_OAMTYPE_MAIN))
    ErrorHandling_AssertFail();
  if (!QVS_G2dGetNewOamManagerInstance(&state->sub, (u16)subOamStart, (u16)subOamCount, (u16)subAffineStart,
                                       (u16)subAffineCount, G2D_OAMTYPE_SUB))
    ErrorHandling_AssertFail();
  sOamManager = state;
}

// Each buffer is applied before it is reset; the other way round, the objects collected for the
// frame would be gone before they reached the hardware. After the reset the managers are ready to
// collect the next frame.
void RenderOam_Transfer(void) {
  if (!sOamManager) return;
  QVS_G2dApplyOamManagerToHW(&sOamManager->main);
  QVS_G2dResetOamManagerBuffer(&sOamManager->main);
  QVS_G2dApplyOamManagerToHW(&sOamManager->sub);
  QVS_G2dResetOamManagerBuffer(&sOamManager->sub);
}

void RenderOam_Free(void) {
  if (!sOamManager) return;
  // The clears read the heap ID out of the state, so they have to come before the state is freed.
  RenderOam_ClearMain(sOamManager->heapID);
  RenderOam_ClearSub(sOamManager->heapID);
  Heap_Free(sOamManager);
  sOamManager = nullptr;
}

void RenderOam_ClearMain(u32 heapID) { Utility_Clear2DMainOAM(heapID); }
void RenderOam_ClearSub(u32 heapID) { Utility_Clear2DSubOAM(heapID); }

// Binds the surface to one screen by its callbacks. Any type other than G2D_SURFACETYPE_MAIN2D
// draws through the sub screen's manager.
void RenderOam_InitSurface(G2dRenderSurface *surface, const G2dViewRect *viewRect, u32 surfaceType,
                           G2dRenderer *renderer) {
  if (surfaceType == G2D_SURFACETYPE_MAIN2D)
    InitRenderSurface(surface, viewRect, AddToMainOamManager, AddAffineToMainOamManager, IsObjectInView,
                      surfaceType, renderer);
  else
    InitRenderSurface(surface, viewRect, AddToSubOamManager, AddAffineToSubOamManager, IsObjectInView, surfaceType,
                      renderer);
}

// The pointer leads into the shared state and is valid only until RenderOam_Free. Any nonzero
// `sub` selects the sub screen.
G2dOamManager *RenderOam_GetScreenOam(u32 sub) {
  if (!sOamManager) return nullptr;
  return sub ? &sOamManager->sub : &sOamManager->main;
}

// ---------------------------------------------------------------- the VRAM copy queue

void VramTransfer_New(u32 capacity, u32 heapID) {
  if (sVramTransfer) {
    ErrorHandling_AssertFail();
    return;
  }
  VramTransferState *state = (VramTransferState *)Heap_Alloc(heapID, sizeof *state);
  // At least one task is allocated, and the middleware is told the same number, so a capacity of 0
  // still gives it a real array.
  GfdVramTransferTask *tasks =
      (GfdVramTransferTask *)Heap_Alloc(heapID, (u32)(sizeof(GfdVramTransferTask) * (capacity ? capacity : 1)));
  if (!state || !tasks) {
    ErrorHandling_AssertFail();
    if (state) Heap_Free(state);
    if (tasks) Heap_Free(tasks);
    return;
  }
  state->capacity = capacity;
  state->count = 0;
  state->tasks = tasks;
  state->queued = 0;
  QVS_GfdInitVramTransferManager(tasks, capacity ? capacity : 1);
  sVramTransfer = state;
}

void VramTransfer_Free(void) {
  if (!sVramTransfer) {
    ErrorHandling_AssertFail();
    return;
  }
  // The middleware works in the array freed next, so its tasks are cleared first. Copies still
  // waiting are discarded, not carried out.
  QVS_GfdClearVramTransferManagerTask();
  Heap_Free(sVramTransfer->tasks);
  Heap_Free(sVramTransfer);
  sVramTransfer = nullptr;
}

// The count goes up first, so at most capacity - 1 copies wait between two
// processings.
BOOL VramTransfer_Request(u32 destType, u32 destAddr, void *buf, u32 size) {
  if (!sVramTransfer) return FALSE;
  sVramTransfer->count++;
  if (sVramTransfer->count < sVramTransfer->capacity) {
    const BOOL queued = QVS_GfdRegisterNewVramTransferTask(destType, destAddr, buf, size);
    // Only accepted tasks occupy the array, so `queued` must not follow `count` when the
    // middleware turns one down.
    if (queued) sVramTransfer->queued++;
    return queued;
  }
  ErrorHandling_AssertFail();
  return FALSE;
}

void VramTransfer_Process(void) {
  if (!sVramTransfer) return;
  QVS_GfdDoVramTransfer();
  QVS_GfdClearVramTransferManagerTask();
  sVramTransfer->count = 0;
  sVramTransfer->queued = 0;
}

// Withdraws the waiting copies that read from a buffer, so that the buffer can be freed or reused
// before the next processing. Copies from elsewhere keep their order.
void VramTransfer_DropCopiesFrom(const void *data, u32 size) {
  VramTransferState *state = sVramTransfer;
  if (!state || !data || !size) return;
  const uintptr_t begin = (uintptr_t)data, end = begin + size;
  u32 kept = 0;
  for (u32 i = 0; i < state->queued; i++) {
    const GfdVramTransferTask &t = state->tasks[i];
    const uintptr_t from = (uintptr_t)t.pSrc;
    // Both ranges exclude their end. For a buffer of 50 bytes at 100, a copy of 20 bytes from 140
    // is dropped, while one starting at 150 or one of 10 bytes from 90 only touches it and stays.
    if (from < end && from + t.szByte > begin) continue;
    // Packing in place works because `kept` never runs ahead of `i`, so no unread task is
    // overwritten.
    state->tasks[kept++] = t;
  }
  if (kept == state->queued) return;
  // Queued again in their order; each lands in the place it now holds.
  QVS_GfdClearVramTransferManagerTask();
  state->queued = 0;
  for (u32 i = 0; i < kept; i++) {
    // Taken by value because registering writes into this same array. The tasks are read after the
    // clear, so the clear must leave the array's contents standing.
    const GfdVramTransferTask t = state->tasks[i];
    if (QVS_GfdRegisterNewVramTransferTask(t.type, t.dstAddr, t.pSrc, t.szByte)) state->queued++;
  }
}

// ---------------------------------------------------------------- cell transfer states

static BOOL RegisterTransferTaskCB(u32 type, u32 dstAddr, const void *src, u32 size) {
  return VramTransfer_Request(type, dstAddr, (void *)src, size);
}

// The array has at least one element, but the manager is given the true count, 0 included. The
// caller owns the array and returns it through CellTransfer_Free.
G2dCellTransferState *CellTransfer_New(u32 count, u32 heapID) {
  G2dCellTransferState *states =
      (G2dCellTransferState *)Heap_Alloc(heapID, (u32)(sizeof(G2dCellTransferState) * (count ? count : 1)));
  if (!states) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  QVS_G2dInitCellTransferStateManager(states, count, RegisterTransferTaskCB);
  return states;
}

// Copies started here arrive through RegisterTransferTaskCB, so they need the queue from
// VramTransfer_New and wait there for VramTransfer_Process.
void CellTransfer_Update(void) { QVS_G2dUpdateCellTransferStateManager(); }

void CellTransfer_Free(G2dCellTransferState *states) {
  if (states) Heap_Free(states);
}

// ---------------------------------------------------------------- billboard transfers

enum : u32 {
  TRANSFER_TEX_IMAGE = 0,
  TRANSFER_TEX_PLTT = 1,
  // Stands for "nothing copied yet". It differs from every index from 0 to 254, so the first
  // request for such a frame copies both image and palette.
  NO_INDEX = 255,
};

// n bytes at p lie in the file holding base (a file nobody recorded bounds
// nothing, as in the 3D library's own reads).
static bool InFileOf(const void *base, const void *p, u64 n) {
  return qvsres::Holding(base).Holds(p, n);
}

BillboardListVRAMTransfer *BillboardListVRAMTransfer_New(u32 count, u32 heapID) {
  BillboardListVRAMTransfer *list = (BillboardListVRAMTransfer *)Heap_Alloc(heapID, sizeof *list);
  if (!list) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  list->entries = (BillboardVRAMTransfer *)Heap_Alloc(heapID, (u32)(sizeof(BillboardVRAMTransfer) * (count ? count : 1)));
  if (!list->entries) {
    ErrorHandling_AssertFail();
    Heap_Free(list);
    return nullptr;
  }
  list->count = count;
  // A null `gfxSeq` is what marks an entry as free, so each one is reset before the list is handed
  // out.
  for (u32 i = 0; i < count; i++) BillboardVRAMTransfer_Reset(&list->entries[i]);
  return list;
}

void BillboardListVRAMTransfer_Free(BillboardListVRAMTransfer *list) {
  if (!list) return;
  BillboardListVRAMTransfer_ResetAll(list);
  Heap_Free(list->entries);
  Heap_Free(list);
}

void BillboardListVRAMTransfer_ResetAll(BillboardListVRAMTransfer *list) {
  if (!list) return;
  for (u32 i = 0; i < list->count; i++) BillboardVRAMTransfer_Reset(&list->entries[i]);
}

// Takes the first free entry and queues the copies for `frame` at once. A full list gives null
// without an assertion. A null sequence is refused because the entry would still look free.
BillboardVRAMTransfer *BillboardListVRAMTransfer_NewBillboardTransfer(BillboardListVRAMTransfer *list,
                                                                      const BillboardGfxSequence *gfxSeq,
                                                                      G3dTextureBlock *texture, u32 texKey,
                                                                      u32 plttKey, u32 frame) {
  if (!list || !gfxSeq) return nullptr;
  for (u32 i = 0; i < list->count; i++) {
    BillboardVRAMTransfer *t = &list->entries[i];
    if (t->gfxSeq) continue;
    t->gfxSeq = gfxSeq;
    t->texture = texture;
    t->texKey = texKey;
    t->plttKey = plttKey;
    // Both indices have to be set before the request below, which copies only what differs from
    // them.
    t->texIndex = NO_INDEX;
    t->plttIndex = NO_INDEX;
    BillboardVRAMTransfer_Request(t, frame);
    return t;
  }
  return nullptr;
}

// Queues size bytes at src for dest, when they lie in the resource's file.
static void QueueCopy(const BillboardVRAMTransfer *t, u32 kind, u32 dest, void *src, u32 size, u32 index) {
  if (!src || !InFileOf(t->texture, src, size)) {
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": billboard %s %u lies outside its texture file\n",
                 kind == TRANSFER_TEX_IMAGE ? "image" : "palette", (unsigned)index);
    return;
  }
  VramTransfer_Request(kind, dest, src, size);
}

void BillboardVRAMTransfer_Request(BillboardVRAMTransfer *transfer, u32 frame) {
  if (!transfer || !transfer->gfxSeq) return;
  // `frame` is fixed point with 12 fraction bits, so 0x2800, or 2.5, reads frame 2 of the
  // sequence.
  const u16 both = BillboardGfxSequence_GetTexPlttIndexAt(transfer->gfxSeq, (u16)(frame >> 12));
  // The low byte is the image and the high byte the palette: 0x0301 means image 1 with palette 3.
  const u8 tex = (u8)both, pltt = (u8)(both >> 8);
  if (tex != transfer->texIndex) {
    // The key's low half is the VRAM address in units of 8 bytes, and bits 16 to 30 are the size
    // in units of 16. Key 0x00200100 copies 0x200 bytes to address 0x800.
    QueueCopy(transfer, TRANSFER_TEX_IMAGE, (transfer->texKey & 0xFFFF) * 8,
              GetTextureDataVRAMBuffer(transfer->texture, tex), ((transfer->texKey >> 16) & 0x7FFF) * 16, tex);
    // Recorded even when QueueCopy rejects the source, so a bad index is reported when it comes up
    // and not again on each frame that repeats it.
    transfer->texIndex = tex;
  }
  if (pltt != transfer->plttIndex) {
    // Here the whole upper half is the size, in units of 8 bytes: key 0x00040010 copies 0x20 bytes
    // to address 0x80.
    QueueCopy(transfer, TRANSFER_TEX_PLTT, (transfer->plttKey & 0xFFFF) * 8,
              GetPlttDataVRAMBuffer(transfer->texture, pltt), (transfer->plttKey >> 16) * 8, pltt);
    transfer->plttIndex = pltt;
  }
}

// Clearing `gfxSeq` frees the entry for another billboard. Copies already queued are separate from
// the entry and stay in the queue.
void BillboardVRAMTransfer_Reset(BillboardVRAMTransfer *transfer) {
  if (transfer) *transfer = {};
}

void *GetTextureDataVRAMBuffer(G3dTextureBlock *texture, u32 texIndex) {
  if (!texture) return nullptr;
  const void *entry = QVS_G3dGetTexDataByIdx(texture, texIndex);
  if (!entry) return nullptr;
  // Offsets are stored in units of 8 bytes. With `ofsTex` 0x100, an entry offset of 0x20 and a
  // block key of 0, the image starts 0x200 bytes into the block. The sum is made in 64 bits so
  // that an overflow shows in the check below instead of wrapping.
  const u64 at = (u64)texture->ofsTex + (((u64)(G3dRd32(entry) & 0xFFFF) + texture->texKey) << 3);
  const u8 *p = (const u8 *)texture + at;
  // Only the first byte is checked here because the size is not known yet; QueueCopy checks the
  // full length.
  if (at > 0xFFFFFFFFu || !InFileOf(texture, p, 1)) return nullptr;
  return (void *)p;
}

// Works like the image lookup, but the block's key plays no part and the dictionary entry itself
// is checked to lie in the file before it is read.
void *GetPlttDataVRAMBuffer(G3dTextureBlock *texture, u32 plttIndex) {
  if (!texture) return nullptr;
  const void *entry = QVS_G3dGetPlttDataByIdx(texture, plttIndex);
  if (!entry || !InFileOf(texture, entry, 4)) return nullptr;
  const u64 at = (u64)texture->ofsPlttData + ((u64)G3dRd16(entry) << 3);
  const u8 *p = (const u8 *)texture + at;
  if (!InFileOf(texture, p, 1)) return nullptr;
  return (void *)p;
}

static const void *TextureEntryByName(G3dTextureBlock *texture, const char *name) {
  if (!texture || !name) return nullptr;
  G3dResName resName;
  Ascii_SetResourceName(resName.name, name);
  return QVS_G3dGetTexDataByName(texture, &resName);
}

// Returns an address in texture VRAM, not a pointer: the entry's offset plus the block's own
// place, both in units of 8 bytes. Offset 0x40 in a block at key 0x100 gives 0x200 + 0x800 =
// 0xA00. A name that isn't found gives 0.
u32 GetTextureDataBufferFromResourceName(G3dTextureBlock *texture, const char *name) {
  const void *entry = TextureEntryByName(texture, name);
  if (!entry) return 0;
  return ((G3dRd32(entry) & 0xFFFF) << 3) + ((texture->texKey & 0xFFFF) << 3);
}

// The product of the size codes, not of the pixel sizes.
u32 CalcTextureDataSizeFromResourceName(G3dTextureBlock *texture, const char *name) {
  const void *entry = TextureEntryByName(texture, name);
  if (!entry) return 0;
  const u32 param = G3dRd32(entry);
  const u32 format = (param >> 26) & 7, s = (param >> 20) & 7, t = (param >> 23) & 7;
  u32 divisor;
  // The divisor is the number of texels in a byte: one for formats 1, 4 and 6, four for format 2,
  // two for format 3. The remaining formats give a size of 0.
  switch (format) {
  case 1:
  case 4:
  case 6: divisor = 1; break;
  case 2: divisor = 4; break;
  case 3: divisor = 2; break;
  default: return 0;
  }
  // Format 3 with size codes 2 and 2 gives 4 * 256 / 2 = 512 bytes. The mask cuts nothing off, as
  // the largest product is 7 * 7 = 49.
  return ((s * t) & 0xFF) * 256 / divisor;
}

} // namespace QZ_NS

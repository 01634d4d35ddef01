// The 3D set-up a screen makes when it starts, and the swap the loop makes
// for it once a frame.
#include "e/qjx_3d_vram.h"

#include <cstdio>

#include "base/machine_mem.h"
#include "g3d/g3d_glb.h"
#include "gfd/gfd_vram.h"
#include "gx/g3.h"
#include "gx/g3x.h"
#include "gx/gx_g2.h"
#include "gx/gx_hw.h"
#include "hw/sim_hw.h"

#include "e/heap.h"
#include "e/qjx_gfx.h"

namespace QZ_NS {

namespace {

// Sets up the 3D hardware and its VRAM managers for a screen, and holds back buffer swaps until
// the loop is ready for them. QJX_3DVramMan_Create picks a frame or a linked-list manager for
// textures and palettes separately, makes both the default ones, then runs the caller's
// initialiser or QJX_3DVramMan_DefaultInitializer. Linked-list managers need work memory from the
// heap, which the returned record owns until QJX_3DVramMan_Delete. Later swaps go through one
// shared request: RequestSwap3DBuffers records it and Handle3DBufferSwapRequest carries it out.
enum : u32 {
  TEX_SLOT_BYTES = 0x20000,
  TEX_SLOT_BLOCKS = 128,
  PLTT_SLOT_BYTES = 0x2000,
  PLTT_SLOT_BLOCKS = 256,
  BG_PLTT_BYTES = 512,
};

struct SwapRequest {
  u32 requested;
  int sortMode;
  int bufferMode;
};

void *SetUpAlloc(u32 heapId, u32 size) {
  void *p = Heap_Alloc(heapId, size);
  if (!p) std::fprintf(stderr, "qzport: " QZ_NS_STR ": the 3D set-up can't get %u bytes from heap %u\n", size, heapId);
  return p;
}

} // namespace

QZ_MACHBSS static SwapRequest sSwapRequest;

QJX_3DVramMan *QJX_3DVramMan_Create(u32 heapId, BOOL texFrameManager, u32 texSlots, BOOL plttFrameManager,
                                    u32 plttSlots, QJX_3DInitializer initialiser) {
  QJX_3DVramMan *man = static_cast<QJX_3DVramMan *>(SetUpAlloc(heapId, sizeof(QJX_3DVramMan)));
  if (!man) return nullptr;
  man->heapId = (int)heapId;
  // Both are cleared before anything can fail, since QJX_3DVramMan_Delete frees whatever is not
  // null here.
  man->paletteWork = nullptr;
  man->textureWork = nullptr;
  QVS_G3dInit();
  G3X_InitMtxStack();
  G3_SwapBuffers(0, 1);
  if (texFrameManager) {
    QJX_3DVramMan_InitFrameTexVramManager(texSlots, TRUE);
  } else {
    // The work size follows the number of blocks the space can split into: two slots give 256
    // blocks of 1024 bytes.
    const u32 workSize = QVS_GfdGetLnkTexVramManagerWorkSize(texSlots * TEX_SLOT_BLOCKS);
    if (!(man->textureWork = SetUpAlloc(heapId, workSize))) {
      QJX_3DVramMan_Delete(man);
      return nullptr;
    }
    QJX_3DVramMan_InitLinkedListTexVramManager(texSlots * TEX_SLOT_BYTES, 0, man->textureWork, workSize, TRUE);
  }
  if (plttFrameManager) {
    QJX_3DVramMan_InitFramePlttVramManager(plttSlots, TRUE);
  } else {
    // Palette blocks are 32 bytes: four slots give 1024 of them.
    const u32 workSize = QVS_GfdGetLnkPlttVramManagerWorkSize(plttSlots * PLTT_SLOT_BLOCKS);
    if (!(man->paletteWork = SetUpAlloc(heapId, workSize))) {
      QJX_3DVramMan_Delete(man);
      return nullptr;
    }
    QJX_3DVramMan_InitLinkedListPlttVramManager(plttSlots * PLTT_SLOT_BYTES, man->paletteWork, workSize, TRUE);
  }
  if (initialiser)
    initialiser();
  else
    QJX_3DVramMan_DefaultInitializer();
  return man;
}

// The manager itself must not be null. A work pointer is null after a frame manager or a failed
// set-up, and is passed over.
void QJX_3DVramMan_Delete(QJX_3DVramMan *manager) {
  if (manager->textureWork) Heap_Free(manager->textureWork);
  if (manager->paletteWork) Heap_Free(manager->paletteWork);
  Heap_Free(manager);
}

void QJX_3DVramMan_InitLinkedListTexVramManager(u32 size, u32 size4x4, void *work, u32 workSize, BOOL useAsDefault) {
  QVS_GfdInitLnkTexVramManager(size, size4x4, work, workSize, useAsDefault);
}

void QJX_3DVramMan_InitFrameTexVramManager(u32 numSlots, BOOL useAsDefault) {
  QVS_GfdInitFrmTexVramManager((u16)numSlots, useAsDefault);
}

void QJX_3DVramMan_InitLinkedListPlttVramManager(u32 size, void *work, u32 workSize, BOOL useAsDefault) {
  QVS_GfdInitLnkPlttVramManager(size, work, workSize, useAsDefault);
}

void QJX_3DVramMan_InitFramePlttVramManager(u32 size, BOOL useAsDefault) {
  QVS_GfdInitFrmPlttVramManager(size, useAsDefault);
}

void QJX_3DVramMan_DefaultInitializer(void) {
  QjxGfx_EngineATogglePlanes(GX_PLANE_BG0, 1);
  // Priority 0 puts the 3D plane in the front rank; SimpleInitializer chooses 1 instead.
  G2_SetBG0Priority(0);
  G3X_SetShading(0);
  G3X_AntiAlias(FALSE);
  G3X_AlphaTest(FALSE, 0);
  G3X_AlphaBlend(FALSE);
  G3X_EdgeMarking(FALSE);
  G3X_SetFog(FALSE, 0, 0, 0);
  G3X_SetClearColor(0, 0, 0x7FFF, 63, FALSE);
  G3_ViewPort(0, 0, 255, 191);
}

void Init3DBufferSwapRequestState(void) {
  sSwapRequest.requested = 0;
  sSwapRequest.sortMode = 0;
  sSwapRequest.bufferMode = 0;
}

// A second request before the first is handled replaces it, so at most one swap follows.
void RequestSwap3DBuffers(int sortMode, int bufferMode) {
  sSwapRequest.sortMode = sortMode;
  sSwapRequest.bufferMode = bufferMode;
  sSwapRequest.requested = 1;
}

void Handle3DBufferSwapRequest(void) {
  // Without a new request no swap is sent and the last 3D picture stays up.
  if (!sSwapRequest.requested) return;
  G3_SwapBuffers((u32)sSwapRequest.sortMode, (u32)sSwapRequest.bufferMode);
  sSwapRequest.requested = 0;
}

void Thunk_G3X_Reset(void) { G3X_Reset(); }

void *GetMainBgPlttAddr(void) { return s_HW_BG_PLTT; }
void *GetSubBgPlttAddr(void) { return s_HW_DB_BG_PLTT; }
void *GetMainObjPlttAddr(void) { return s_HW_OBJ_PLTT; }
void *GetSubObjPlttAddr(void) { return s_HW_DB_OBJ_PLTT; }
// 256 colours of two bytes each make the 512.
u32 sub_02026E8C(void) { return BG_PLTT_BYTES; }
u32 sub_02026E9C(void) { return BG_PLTT_BYTES; }

} // namespace QZ_NS

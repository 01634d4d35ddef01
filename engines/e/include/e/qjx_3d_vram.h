// A screen's 3D side: the middleware's 3D library, the texture and palette
// VRAM managers models allocate from, the 3D display state, the swap of the
// 3D buffers once a frame, and where the 2D palette memories are.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct QJX_3DVramMan {
  int heapId;
  void *paletteWork;  // the linked-list palette manager's, or null
  void *textureWork;  // the linked-list texture manager's, or null
};

typedef void (*QJX_3DInitializer)(void);

// A texture slot is 128 KB of texture VRAM, a palette slot 8 KB of palette
// VRAM. Null, with a line, when the heap can't hold the record or a work.
QJX_3DVramMan *QJX_3DVramMan_Create(u32 heapId, BOOL texFrameManager, u32 texSlots, BOOL plttFrameManager,
                                    u32 plttSlots, QJX_3DInitializer initialiser);
void QJX_3DVramMan_Delete(QJX_3DVramMan *manager);
void QJX_3DVramMan_InitLinkedListTexVramManager(u32 size, u32 size4x4, void *work, u32 workSize, BOOL useAsDefault);
void QJX_3DVramMan_InitFrameTexVramManager(u32 numSlots, BOOL useAsDefault);
void QJX_3DVramMan_InitLinkedListPlttVramManager(u32 size, void *work, u32 workSize, BOOL useAsDefault);
void QJX_3DVramMan_InitFramePlttVramManager(u32 size, BOOL useAsDefault);
void QJX_3DVramMan_DefaultInitializer(void);

void Init3DBufferSwapRequestState(void);
// The swap happens once, at the loop's next handling, with the last modes.
void RequestSwap3DBuffers(int sortMode, int bufferMode);
void Handle3DBufferSwapRequest(void);
void Thunk_G3X_Reset(void);

void *GetMainBgPlttAddr(void);
void *GetSubBgPlttAddr(void);
void *GetMainObjPlttAddr(void);
void *GetSubObjPlttAddr(void);
// The sizes of the main and of the sub background palette memory.
u32 sub_02026E8C(void);
u32 sub_02026E9C(void);

} // namespace QZ_NS

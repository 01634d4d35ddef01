// Copies into VRAM queued during a frame and carried out together at the
// vertical blank, with a limit a frame; and the cell transfer states of
// sprites that stream their characters.
#pragma once
#include "base/qz_types.h"
#include "g2d/g2d_anim.h"

namespace QZ_NS {

// The middleware's transfer kinds the sprite managers use.
enum : u32 {
  VRAM_TRANSFER_OBJ_PLTT_MAIN = 14,
  VRAM_TRANSFER_OBJ_CHAR_MAIN = 19,
  VRAM_TRANSFER_OBJ_PLTT_SUB = 30,
  VRAM_TRANSFER_OBJ_CHAR_SUB = 35,
};

void QJX_CreateVramTransferManager(u32 capacity, u32 heapId);
void QJX_DestroyVramTransferManager(void);
// FALSE, nothing queued, once capacity - 1 tasks wait for the next run.
BOOL QJX_CreateNewVramTransferTask(u32 kind, u32 destOffset, const void *src, u32 size);
void QJX_RunVramTransferTasks(void);
u32 QJX_GetNumPendingVramTransferTasks(void);
G2dCellTransferState *sub_02020654(u32 count, u32 heapId);
void thunk_UpdateCellTransferStateManager(void);
void sub_0202067C(G2dCellTransferState *states);

} // namespace QZ_NS

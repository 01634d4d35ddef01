// The per-frame limit counts attempts: the count rises before it is
// compared, so a queue of n slots takes n - 1 tasks between two runs.
#include "e/vram_transfer.h"

#include <cstring>

#include "base/machine_mem.h"
#include "gx/gx_queue.h"

#include "e/heap.h"
#include "e/system.h"

namespace QZ_NS {

namespace {

// Queues copies to video memory and carries them out together when the run function is called. The
// queue record and its task array are separate heap blocks, reached through one static pointer
// that is null while no manager exists. The manager is created first, then tasks are registered
// and run in rounds until it is destroyed. Cell transfers can join the same queue, because their
// manager receives the task function as its callback.
struct VramTransferQueue {
  u32 capacity;
  u32 pending;
  GfdVramTransferTask *taskArray;
};

} // namespace

QZ_MACHBSS static VramTransferQueue *sVramTransferQueue;

void QJX_CreateVramTransferManager(u32 capacity, u32 heapId) {
  if (sVramTransferQueue) {
    QJX_AssertFail();
    return;
  }
  VramTransferQueue *q = static_cast<VramTransferQueue *>(Heap_Alloc(heapId, sizeof(VramTransferQueue)));
  GfdVramTransferTask *tasks =
      q ? static_cast<GfdVramTransferTask *>(Heap_Alloc(heapId, capacity * sizeof(GfdVramTransferTask))) : nullptr;
  // Without its memory there is no queue: every transfer is refused.
  if (!tasks) {
    QJX_AssertFail();
    if (q) Heap_Free(q);
    return;
  }
  q->capacity = capacity;
  q->pending = 0;
  q->taskArray = tasks;
  QVS_GfdInitVramTransferManager(tasks, capacity);
  sVramTransferQueue = q;
}

void QJX_DestroyVramTransferManager(void) {
  if (!sVramTransferQueue) {
    QJX_AssertFail();
    return;
  }
  Heap_Free(sVramTransferQueue->taskArray);
  Heap_Free(sVramTransferQueue);
  sVramTransferQueue = nullptr;
}

BOOL QJX_CreateNewVramTransferTask(u32 kind, u32 destOffset, const void *src, u32 size) {
  VramTransferQueue *q = sVramTransferQueue;
  if (!q) {
    QJX_AssertFail();
    return FALSE;
  }
  // Refused calls are counted too, so pending can pass capacity. With 4 slots, calls 1 to 3 are
  // registered and the fourth fails.
  q->pending++;
  if (q->pending < q->capacity) return QVS_GfdRegisterNewVramTransferTask(kind, destOffset, src, size);
  QJX_AssertFail();
  return FALSE;
}

void QJX_RunVramTransferTasks(void) {
  if (!sVramTransferQueue) return;
  QVS_GfdDoVramTransfer();
  // Once the limit is reached, only this reset lets new tasks in.
  sVramTransferQueue->pending = 0;
}

u32 QJX_GetNumPendingVramTransferTasks(void) {
  if (!sVramTransferQueue) {
    QJX_AssertFail();
    return 0;
  }
  return sVramTransferQueue->pending;
}

G2dCellTransferState *sub_02020654(u32 count, u32 heapId) {
  G2dCellTransferState *states =
      static_cast<G2dCellTransferState *>(Heap_Alloc(heapId, count * sizeof(G2dCellTransferState)));
  if (!states) {
    QJX_AssertFail();
    return nullptr;
  }
  // The transfer manager must exist by the time this callback is used. The caller owns the
  // returned array and releases it through sub_0202067C.
  QVS_G2dInitCellTransferStateManager(states, count, QJX_CreateNewVramTransferTask);
  return states;
}

void thunk_UpdateCellTransferStateManager(void) { QVS_G2dUpdateCellTransferStateManager(); }

void sub_0202067C(G2dCellTransferState *states) { Heap_Free(states); }

} // namespace QZ_NS

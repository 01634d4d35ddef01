// Sound heaps: a frame heap with levels, whose blocks carry a clean-up
// callback that runs when their level is dropped.
#include "qvssnd/qvssnd.h"
#include "snd/snd.h"

namespace {

// Works only when a is a power of two: 33 rounded to 32 gives 64. A v within a - 1 of the top of
// u32 would wrap to a small number.
u32 RoundUp(u32 v, u32 a) { return (v + a - 1) & ~(a - 1); }

// The section record lives in the frame heap itself, so it goes away with the level it opens. On
// failure the list is unchanged.
BOOL NewSection(QVS_SndHeap heap) {
  auto *s = (QVS_SndHeapSection *)QVS_FndAllocFromFrmHeapEx(heap->frmHeap, sizeof(QVS_SndHeapSection), 4);
  if (!s) return FALSE;
  QVS_FndInitList(&s->blocks, offsetof(QVS_SndHeapBlock, link));
  s->link = FndLink{};
  QVS_FndAppendListObject(&heap->sections, s);
  return TRUE;
}

// Runs the callbacks of the newest section, newest block first, and drops
// the section from the list; whether any callback ran.
bool DisposeNewestSection(QVS_SndHeap heap) {
  // Asking for the one before null yields the last entry, which is the newest.
  auto *s = (QVS_SndHeapSection *)QVS_FndGetPrevListObject(&heap->sections, nullptr);
  bool ran = false;
  for (auto *b = (QVS_SndHeapBlock *)QVS_FndGetPrevListObject(&s->blocks, nullptr); b;
       b = (QVS_SndHeapBlock *)QVS_FndGetPrevListObject(&s->blocks, b)) {
    if (!b->callback) continue;
    // b + 1 is the pointer QVS_SndHeapAlloc returned. The headers stay readable through the walk
    // because the callers free the frame heap only afterwards.
    b->callback(b + 1, b->size, b->data, b->id);
    ran = true;
  }
  QVS_FndRemoveListObject(&heap->sections, s);
  return ran;
}

// The driver has done what the callbacks queued before the memory is used
// again.
void EraseSync() {
  // Taken before the flush, so that the wait covers the commands queued up to here.
  const u32 tag = SND_GetCurrentCommandTag();
  SND_FlushCommand(SND_COMMAND_BLOCK);
  SND_WaitForCommandProc(tag);
}

}  // namespace

extern "C" {

QVS_SndHeap QVS_SndHeapCreate(void *start, u32 size) {
  const uintptr_t begin = (uintptr_t)start, end = begin + size;
  const uintptr_t at = (begin + 3) & ~(uintptr_t)3;
  // The first test catches a size smaller than the alignment step: begin 0x1001 with size 2 ends
  // at 0x1003, before at, 0x1004.
  if (end < at || end - at < QVS_SND_HEAP_RECORD) return nullptr;
  auto *heap = (QVS_SndHeap)at;
  // Blocks of an earlier heap in this memory may still be noted in the loader's table; a new block
  // at the same address would be taken for the old kind.
  QVSi_SndLoaderForget((const void *)at, (const void *)end);
  FndHeapHandle frm = QVS_FndCreateFrmHeapEx((u8 *)at + QVS_SND_HEAP_RECORD, (u32)(end - at - QVS_SND_HEAP_RECORD), 0);
  if (!frm) return nullptr;
  QVS_FndInitList(&heap->sections, offsetof(QVS_SndHeapSection, link));
  heap->frmHeap = frm;
  // There must be a section from the start, as each allocation is hung on the newest one.
  if (!NewSection(heap)) {
    QVS_FndDestroyFrmHeap(frm);
    return nullptr;
  }
  return heap;
}

void QVS_SndHeapDestroy(QVS_SndHeap heap) {
  QVS_SndHeapClear(heap);
  QVS_FndDestroyFrmHeap(heap->frmHeap);
}

BOOL QVS_SndHeapClear(QVS_SndHeap heap) {
  bool ran = false;
  while (heap->sections.numObjects) ran |= DisposeNewestSection(heap);
  QVS_FndFreeToFrmHeap(heap->frmHeap, FND_FRMHEAP_FREE_HEAD | FND_FRMHEAP_FREE_TAIL);
  // The wait comes before NewSection, which already writes into the freed memory.
  if (ran) EraseSync();
  return NewSection(heap);
}

void *QVS_SndHeapAlloc(QVS_SndHeap heap, u32 size, QVS_SndHeapDisposeCallback callback, void *data, u32 id) {
  if (size > QVS_SndHeapGetSize(heap)) return nullptr;  // also keeps the rounding from wrapping
  // A size of 33 takes the header plus 64 bytes, while the block records 33 for its callback.
  auto *b = (QVS_SndHeapBlock *)QVS_FndAllocFromFrmHeapEx(heap->frmHeap, QVS_SND_HEAP_BLOCK_HEADER + RoundUp(size, 32), 32);
  if (!b) return nullptr;
  *b = QVS_SndHeapBlock{};
  b->size = size;
  b->callback = callback;
  b->data = data;
  b->id = id;
  auto *s = (QVS_SndHeapSection *)QVS_FndGetPrevListObject(&heap->sections, nullptr);
  QVS_FndAppendListObject(&s->blocks, b);
  return b + 1;
}

// A new heap has one section, so the first save records state 1 and returns 1. The state is
// recorded before the section is made, so that going back to it also frees that section.
int QVS_SndHeapSaveState(QVS_SndHeap heap) {
  const int n = heap->sections.numObjects;
  if (!QVS_FndRecordStateForFrmHeap(heap->frmHeap, (u32)n)) return -1;
  if (!NewSection(heap)) {
    QVS_FndFreeByStateToFrmHeap(heap->frmHeap, 0);
    return -1;
  }
  return n;
}

// Goes back to the moment the level was saved and leaves it open for new blocks. From level 3,
// loading 1 drops three of four sections, frees to state 1, then records it again with a fresh
// section.
BOOL QVS_SndHeapLoadState(QVS_SndHeap heap, int level) {
  if (level < 0 || level > QVS_SndHeapGetCurrentLevel(heap)) return FALSE;
  if (level == 0) return QVS_SndHeapClear(heap);
  bool ran = false;
  while (heap->sections.numObjects > level) ran |= DisposeNewestSection(heap);
  QVS_FndFreeByStateToFrmHeap(heap->frmHeap, (u32)level);
  if (ran) EraseSync();
  if (!QVS_FndRecordStateForFrmHeap(heap->frmHeap, (u32)level)) return FALSE;
  return NewSection(heap);
}

int QVS_SndHeapGetCurrentLevel(QVS_SndHeap heap) { return (int)heap->sections.numObjects - 1; }

// The whole span of the frame heap, used or not.
u32 QVS_SndHeapGetSize(QVS_SndHeap heap) {
  return (u32)((u8 *)heap->frmHeap->heapEnd - (u8 *)heap->frmHeap->heapStart);
}

// The gap between the two allocators. A block of exactly this size does not fit, since its header
// and rounding come on top.
u32 QVS_SndHeapGetFreeSize(QVS_SndHeap heap) {
  auto *frm = (FndFrmHeap *)heap->frmHeap;
  const uintptr_t head = ((uintptr_t)frm->frm.headAllocator + 3) & ~(uintptr_t)3;
  const uintptr_t tail = (uintptr_t)frm->frm.tailAllocator;
  return tail > head ? (u32)(tail - head) : 0;
}

}  // extern "C"

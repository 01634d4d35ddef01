/*
 * Hands out memory by moving two pointers toward each other from the ends of one area, so blocks
 * carry no header and cannot be freed singly. Memory comes back a whole end at a time, or by
 * returning to a recorded state, which resets both pointers together. The state records are taken
 * from the head themselves and chained newest first.
 */
#include "fnd/fnd_frmheap.h"

#include <cstdint>
#include <cstring>

static FndFrmHeap *Frm(FndHeapHandle heap) { return (FndFrmHeap *)heap; }
static uintptr_t RoundUp(uintptr_t v, uintptr_t a) { return (v + a - 1) & ~(a - 1); }
static uintptr_t RoundDown(uintptr_t v, uintptr_t a) { return v & ~(a - 1); }

FndHeapHandle QVS_FndCreateFrmHeapEx(void *address, u32 size, u16 options) {
  uintptr_t start = RoundUp((uintptr_t)address, FND_HEAP_MIN_ALIGNMENT);
  uintptr_t end = RoundDown((uintptr_t)address + size, FND_HEAP_MIN_ALIGNMENT);
  // The order test comes first because the subtraction is unsigned and would wrap to a huge size.
  // Address 0x1002 with size 1 gives start 0x1004 and end 0x1000.
  if (start > end || end - start < FND_FRMHEAP_MIN_SIZE) return nullptr;
  FndFrmHeap *heap = (FndFrmHeap *)start;
  void *areaStart = (void *)(start + sizeof(FndFrmHeap));
  QVSi_FndInitHeapHead(&heap->head, FND_FRMHEAP_SIGNATURE, areaStart, (void *)end, options);
  heap->frm.headAllocator = areaStart;
  heap->frm.tailAllocator = (void *)end;
  heap->frm.state = nullptr;
  return &heap->head;
}

void QVS_FndDestroyFrmHeap(FndHeapHandle heap) { QVSi_FndFinalizeHeap(heap); }

static void *AllocFromHead(FndFrmHeap *heap, u32 size, uintptr_t alignment) {
  uintptr_t head = (uintptr_t)heap->frm.headAllocator;
  uintptr_t a = RoundUp(head, alignment);
  if (a + size > (uintptr_t)heap->frm.tailAllocator) return nullptr;
  // Clearing starts at the old head, so the alignment pad is zeroed too: head 0x1004, size 8 and
  // alignment 16 give a block at 0x1010 and 20 cleared bytes.
  if (heap->head.attribute & FND_HEAP_OPT_CLEAR) std::memset((void *)head, 0, a + size - head);
  heap->frm.headAllocator = (void *)(a + size);
  return (void *)a;
}

static void *AllocFromTail(FndFrmHeap *heap, u32 size, uintptr_t alignment) {
  uintptr_t tail = (uintptr_t)heap->frm.tailAllocator;
  uintptr_t a = RoundDown(tail - size, alignment);
  if (a < (uintptr_t)heap->frm.headAllocator) return nullptr;
  if (heap->head.attribute & FND_HEAP_OPT_CLEAR) std::memset((void *)a, 0, tail - a);
  heap->frm.tailAllocator = (void *)a;
  return (void *)a;
}

void *QVS_FndAllocFromFrmHeapEx(FndHeapHandle heap, u32 size, int alignment) {
  if (size == 0) size = 1;
  size = (u32)RoundUp(size, 4);
  if (alignment >= 0) return AllocFromHead(Frm(heap), size, (uintptr_t)alignment);
  return AllocFromTail(Frm(heap), size, (uintptr_t)-(intptr_t)alignment);
}

void QVS_FndFreeToFrmHeap(FndHeapHandle heap, int mode) {
  FndFrmHeap *h = Frm(heap);
  if (mode & FND_FRMHEAP_FREE_HEAD) {
    h->frm.headAllocator = heap->heapStart;
    h->frm.state = nullptr;  // the states lived in head memory
  }
  if (mode & FND_FRMHEAP_FREE_TAIL) {
    h->frm.tailAllocator = heap->heapEnd;
    // Without this, returning to an older state would bring back a tail below the end and mark the
    // freed memory as taken.
    for (FndFrmState *s = h->frm.state; s; s = s->prev) s->tailAllocator = heap->heapEnd;
  }
}

int QVS_FndRecordStateForFrmHeap(FndHeapHandle heap, u32 tagName) {
  FndFrmHeap *h = Frm(heap);
  // Read before the record is allocated, so returning to the state also releases the record.
  void *oldHead = h->frm.headAllocator;
  FndFrmState *s = (FndFrmState *)AllocFromHead(h, sizeof(FndFrmState), 4);
  if (!s) return 0;
  s->tagName = tagName;
  s->headAllocator = oldHead;
  s->tailAllocator = h->frm.tailAllocator;
  s->prev = h->frm.state;
  h->frm.state = s;
  return 1;
}

int QVS_FndFreeByStateToFrmHeap(FndHeapHandle heap, u32 tagName) {
  FndFrmHeap *h = Frm(heap);
  FndFrmState *s = h->frm.state;
  if (tagName != 0)
    while (s && s->tagName != tagName) s = s->prev;
  if (!s) return 0;
  h->frm.headAllocator = s->headAllocator;
  h->frm.tailAllocator = s->tailAllocator;
  // Drops this state and the newer ones skipped by the search, so each can be returned to once.
  h->frm.state = s->prev;
  return 1;
}

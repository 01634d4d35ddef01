// The middleware's frame heap: stack-like allocation from both ends of an
// area, with saved states to return to.
#pragma once
#include "fnd/fnd_heap.h"

constexpr u32 FND_FRMHEAP_MIN_SIZE = 96;
constexpr int FND_FRMHEAP_FREE_HEAD = 1;
constexpr int FND_FRMHEAP_FREE_TAIL = 2;

struct FND_ALIGN4 FndFrmState {
  u32 tagName;
  u32 padding;
  void *headAllocator;  // the head and tail as they were
  void *tailAllocator;
  FndFrmState *prev;
};
static_assert(sizeof(FndFrmState) == 32);

struct FND_ALIGN4 FndFrmHeapHead {
  void *headAllocator;  // next free byte from the low end
  void *tailAllocator;  // lowest byte taken from the high end
  FndFrmState *state;   // the newest saved state
};

struct FND_ALIGN4 FndFrmHeap {
  FndHeapHead head;
  FndFrmHeapHead frm;
};
static_assert(sizeof(FndFrmHeap) == 96);

extern "C" {
FndHeapHandle QVS_FndCreateFrmHeapEx(void *address, u32 size, u16 options);
void QVS_FndDestroyFrmHeap(FndHeapHandle heap);
void *QVS_FndAllocFromFrmHeapEx(FndHeapHandle heap, u32 size, int alignment);
// mode bit 0: free what was taken from the head; bit 1: from the tail.
void QVS_FndFreeToFrmHeap(FndHeapHandle heap, int mode);
int QVS_FndRecordStateForFrmHeap(FndHeapHandle heap, u32 tagName);
// Tag 0: the newest state.
int QVS_FndFreeByStateToFrmHeap(FndHeapHandle heap, u32 tagName);
}

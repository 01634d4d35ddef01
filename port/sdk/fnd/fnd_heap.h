// The common head of the middleware's heaps and the heap tree: a heap made
// inside another heap's area is that heap's child; others are top-level.
#pragma once
#include "fnd/fnd_list.h"
#include "base/qz_types.h"

constexpr u32 FND_EXPHEAP_SIGNATURE = 0x45585048;  // EXPH
constexpr u32 FND_FRMHEAP_SIGNATURE = 0x46524D48;  // FRMH
constexpr u32 FND_HEAP_OPT_CLEAR = 1;              // clear memory handed out
constexpr u32 FND_HEAP_MIN_ALIGNMENT = 4;

struct FND_ALIGN4 FndHeapHead {
  u32 signature;
  u32 padding0;
  FndLink link;        // in the parent's child list or the root list
  FndList childList;
  void *heapStart;     // the managed area
  void *heapEnd;
  u32 attribute;       // bits 0-7: the creation options
  u32 padding1;
};
static_assert(sizeof(FndHeapHead) == 72);

typedef FndHeapHead *FndHeapHandle;

extern "C" {
void QVSi_FndInitHeapHead(FndHeapHead *head, u32 signature, void *heapStart, void *heapEnd, u16 options);
// Unlinks the heap from the tree; its children stay linked to it.
void QVSi_FndFinalizeHeap(FndHeapHead *head);
}

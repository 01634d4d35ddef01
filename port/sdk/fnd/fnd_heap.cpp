#include "fnd/fnd_heap.h"

#include <cstddef>

#include "base/machine_mem.h"

// The top-level heaps; machine memory, like the heaps themselves, so a reset
// brings back the tree of the snapshot.
QZ_MACHBSS static FndList sRootList;
QZ_MACHBSS static int sRootListInitialized;

// The deepest heap of `list` whose area holds `address`.
static FndHeapHead *FindContainHeap(FndList *list, const void *address) {
  for (void *p = QVS_FndGetNextListObject(list, nullptr); p; p = QVS_FndGetNextListObject(list, p)) {
    FndHeapHead *heap = (FndHeapHead *)p;
    if (heap->heapStart <= address && address < heap->heapEnd) {
      FndHeapHead *child = FindContainHeap(&heap->childList, address);
      return child ? child : heap;
    }
  }
  return nullptr;
}

static FndList *FindListContainHeap(const FndHeapHead *head) {
  FndHeapHead *parent = FindContainHeap(&sRootList, head);
  return parent ? &parent->childList : &sRootList;
}

void QVSi_FndInitHeapHead(FndHeapHead *head, u32 signature, void *heapStart, void *heapEnd, u16 options) {
  head->signature = signature;
  head->heapStart = heapStart;
  head->heapEnd = heapEnd;
  head->attribute = options & 0xFF;
  QVS_FndInitList(&head->childList, offsetof(FndHeapHead, link));
  if (!sRootListInitialized) {
    QVS_FndInitList(&sRootList, offsetof(FndHeapHead, link));
    sRootListInitialized = 1;
  }
  QVS_FndAppendListObject(FindListContainHeap(head), head);
}

void QVSi_FndFinalizeHeap(FndHeapHead *head) { QVS_FndRemoveListObject(FindListContainHeap(head), head); }

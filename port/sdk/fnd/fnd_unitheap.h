// The middleware's unit heap: equal-sized units on a free chain whose links
// are the units' first 8 bytes. Nothing creates one; whoever lays out its
// head can use it.
#pragma once
#include "fnd/fnd_heap.h"

struct FND_ALIGN4 FndUnitHeapHead {
  void *freeUnits;
  u32 unitSize;
  u32 padding;
};

struct FND_ALIGN4 FndUnitHeap {
  FndHeapHead head;
  FndUnitHeapHead unit;
};

extern "C" {
void *QVS_FndAllocFromUnitHeap(FndHeapHandle heap);
void QVS_FndFreeToUnitHeap(FndHeapHandle heap, void *memBlock);
u32 QVS_FndGetMemBlockSizeForUnitHeap(FndHeapHandle heap);
}

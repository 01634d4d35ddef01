// Allocators: an alloc and free function pair bound to one heap.
#pragma once
#include "fnd/fnd_heap.h"

struct FndAllocator;

struct FndAllocatorFunc {
  void *(*pfAlloc)(FndAllocator *allocator, u32 size);
  void (*pfFree)(FndAllocator *allocator, void *memBlock);
};

struct FndAllocator {
  const FndAllocatorFunc *pFunc;
  void *pHeap;
  u32 heapParam1;
  u32 heapParam2;
};

extern "C" {
// Frame heap (param1 the alignment; freeing does nothing), unit heap, and
// OS heap (param1 the arena, the heap field the heap number).
extern const FndAllocatorFunc QVSi_FndFrameHeapAllocatorFuncs;
extern const FndAllocatorFunc QVSi_FndUnitHeapAllocatorFuncs;
extern const FndAllocatorFunc QVSi_FndSystemHeapAllocatorFuncs;

void QVS_FndInitAllocatorForExpHeap(FndAllocator *allocator, FndHeapHandle heap, int alignment);
void *QVS_FndAllocFromAllocator(FndAllocator *allocator, u32 size);
void QVS_FndFreeToAllocator(FndAllocator *allocator, void *memBlock);
}

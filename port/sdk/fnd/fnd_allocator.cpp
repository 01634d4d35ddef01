/*
 * Gives different heap kinds one allocation interface. An allocator holds a table of two
 * functions, a heap and two parameters; the generic alloc and free calls jump through the table,
 * and the chosen function takes what it needs back out of the allocator. pFunc must therefore be
 * set before either call, which the init function here does for the ExpHeap kind.
 */
#include "fnd/fnd_allocator.h"

#include <cstdint>

#include "fnd/fnd_expheap.h"
#include "fnd/fnd_frmheap.h"
#include "fnd/fnd_unitheap.h"
#include "os/os_arena.h"

static FndHeapHandle Heap(const FndAllocator *a) { return (FndHeapHandle)a->pHeap; }

static void *AllocatorAllocForExpHeap(FndAllocator *a, u32 size) {
  // The alignment was stored as u32; the cast back to int restores a negative one, which makes the
  // heap allocate from its tail end.
  return QVS_FndAllocFromExpHeapEx(Heap(a), size, (int)a->heapParam1);
}
static void AllocatorFreeForExpHeap(FndAllocator *a, void *memBlock) { QVS_FndFreeToExpHeap(Heap(a), memBlock); }
static const FndAllocatorFunc sExpHeapAllocatorFuncs = {AllocatorAllocForExpHeap, AllocatorFreeForExpHeap};

static void *AllocatorAllocForFrmHeap(FndAllocator *a, u32 size) {
  return QVS_FndAllocFromFrmHeapEx(Heap(a), size, (int)a->heapParam1);
}
static void AllocatorFreeForFrmHeap(FndAllocator *, void *) {}
const FndAllocatorFunc QVSi_FndFrameHeapAllocatorFuncs = {AllocatorAllocForFrmHeap, AllocatorFreeForFrmHeap};

static void *AllocatorAllocForUnitHeap(FndAllocator *a, u32 size) {
  // Unit-heap blocks have one fixed size, so a larger request fails here and a smaller one gets a
  // full block.
  if (size > QVS_FndGetMemBlockSizeForUnitHeap(Heap(a))) return nullptr;
  return QVS_FndAllocFromUnitHeap(Heap(a));
}
static void AllocatorFreeForUnitHeap(FndAllocator *a, void *memBlock) { QVS_FndFreeToUnitHeap(Heap(a), memBlock); }
const FndAllocatorFunc QVSi_FndUnitHeapAllocatorFuncs = {AllocatorAllocForUnitHeap, AllocatorFreeForUnitHeap};

// The heap field holds an OS heap number, param1 the arena.
static void *AllocatorAllocForOSHeap(FndAllocator *a, u32 size) {
  // pHeap is a number and not an address here, so it goes through intptr_t and must not be
  // dereferenced.
  return OS_AllocFromHeap((OSArenaId)a->heapParam1, (OSHeapHandle)(intptr_t)a->pHeap, size);
}
static void AllocatorFreeForOSHeap(FndAllocator *a, void *memBlock) {
  OS_FreeToHeap((OSArenaId)a->heapParam1, (OSHeapHandle)(intptr_t)a->pHeap, memBlock);
}
const FndAllocatorFunc QVSi_FndSystemHeapAllocatorFuncs = {AllocatorAllocForOSHeap, AllocatorFreeForOSHeap};

void QVS_FndInitAllocatorForExpHeap(FndAllocator *allocator, FndHeapHandle heap, int alignment) {
  allocator->pFunc = &sExpHeapAllocatorFuncs;
  allocator->pHeap = heap;
  allocator->heapParam1 = (u32)alignment;
  allocator->heapParam2 = 0;
}

void *QVS_FndAllocFromAllocator(FndAllocator *allocator, u32 size) { return allocator->pFunc->pfAlloc(allocator, size); }

void QVS_FndFreeToAllocator(FndAllocator *allocator, void *memBlock) { allocator->pFunc->pfFree(allocator, memBlock); }

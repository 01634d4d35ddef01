// Numbered heaps: four primary heaps carved from the arenas at start, child
// heaps carved from a parent by id, blocks that carry their heap's id in a
// 16-byte header; and the canary a guarded save keeps alive.
#pragma once
#include "base/qz_types.h"
#include "fnd/fnd_allocator.h"
#include "fnd/fnd_expheap.h"

namespace QZ_NS {

enum : u32 {
  HEAP_PRIMARY_COUNT = 4,
  HEAP_ID_COUNT = 123,
  HEAP_CHILD_SLOTS = 24,
  HEAP_BLOCK_HEADER = 16,
  HEAP_ARENA_MAIN_EX = 2,  // a template's arena: the extended main memory
  HEAP_CANARY_MARK = 0x4B4F5643,
};

// A primary heap's template, as the ROM gives it: the size (doubled on the
// host) and the arena it comes from.
struct HeapParam {
  u32 size;
  u32 arena;
};

// The heap system's state; the four arrays share one block of the main arena.
struct HeapInfo {
  FndHeapHandle *heapHandles;        // numPrimary + 25; the last one always null
  FndHeapHandle *parentHeapHandles;  // numPrimary + 24
  void **parentBlocks;               // numPrimary + 24
  u16 *numBlocks;                    // maxHeaps
  u8 *heapIdToHandle;                // maxHeaps
  u16 maxHeaps;
  u16 numPrimary;
  u16 handleLimit;
  u16 noHandle;
};

// The start-up: a start offset that varies between runs, then the four
// primary heaps of the ROM's template table.
void InitHeapSystem(void);
void Heap_InitSystem(const HeapParam *templates, u32 numPrimary, u32 maxHeaps, u32 startOffset);

// 1 when the child heap was made (twice `size` from the parent), else 0.
BOOL Heap_Create(u32 parentId, u32 childId, u32 size);
BOOL Heap_CreateAtEnd(u32 parentId, u32 childId, u32 size);
void Heap_Destroy(u32 heapId);

// Blocks, not cleared; null when the heap can't give one.
void *Heap_Alloc(u32 heapId, u32 size);
void *Heap_AllocAtEnd(u32 heapId, u32 size);
void Heap_Free(void *ptr);
void Heap_FreeExplicit(u32 heapId, void *ptr);
// Shrinks a block in place; a larger size changes nothing.
void Heap_Realloc(void *ptr, u32 newSize);

u32 HeapExp_FndGetTotalFreeSize(u32 heapId);
void HeapExp_FndInitAllocator(FndAllocator *allocator, u32 heapId, int alignment);

void InitHeapCanary(u32 heapId);
void FreeHeapCanary(void);
BOOL HeapCanaryOK(void);

} // namespace QZ_NS

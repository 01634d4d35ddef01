// The engine's numbered heaps over the middleware's expanded heaps; every
// heap is made twice the size asked (the records hold 64-bit pointers here).
#pragma once
#include "base/qz_types.h"
#include "fnd/fnd_allocator.h"
#include "fnd/fnd_expheap.h"

namespace QZ_NS {

enum : u32 {
  HEAP_TEMPLATES = 4,
  HEAP_CHILD_SLOTS = 24,
  HEAP_IDS = 161,
  HEAP_BLOCK_HEADER = 16,
  HEAP_ARENA_EXTENDED = 2,
};

struct HeapTemplate {
  u32 size;
  u32 arena;  // 2: the high end of arena 2; otherwise the low end of the main arena
};

struct HeapInfo {
  FndHeapHandle *handles;
  FndHeapHandle *parents;
  void **rawBlocks;
  u16 *blockCounts;
  u8 *slotOfId;
  u16 idCount;
  u16 templateCount;
  u16 slotCount;
  u16 noHeapSlot;
};

void Heap_InitSystem(const HeapTemplate *templates, u32 templateCount, u32 idCount, u32 prePad);
// The heap id whose slot holds `heap` (the lowest), or 0xFFFFFFFF.
i32 Heap_PortIdOfHandle(FndHeapHandle heap);
BOOL Heap_Create(u32 parentId, u32 childId, u32 size);
BOOL Heap_CreateAtEnd(u32 parentId, u32 childId, u32 size);
void Heap_Destroy(u32 heapId);
// A block of `size` bytes from the start (or the end) of the heap; null on
// failure.
void *Heap_Alloc(u32 heapId, u32 size);
void *Heap_AllocAtEnd(u32 heapId, u32 size);
// Frees a block into the heap named in its header.
void Heap_Free(void *block);
void Heap_FreeExplicit(u32 heapId, void *block);
// Shrinks a block in place.
void Heap_Realloc(void *block, u32 newSize);
u32 HeapExp_FndGetTotalFreeSize(u32 heapId);
// Makes `allocator` take from the heap, aligned to at least 8 bytes.
void HeapExp_FndInitAllocator(FndAllocator *allocator, u32 heapId, int alignment);
BOOL QJX_heap_c_dummy_return_true(u32 heapId);

// The ROM's four heap templates.
extern HeapTemplate sDefaultHeapSpec[HEAP_TEMPLATES];

} // namespace QZ_NS

// The middleware's expanded heap: variable-sized blocks from either end of
// an area, freed in any order. The wrappers without the _qvs suffix are what
// the engines call: they zero what they hand out, drop the host copies of 2D
// resources made from a block before freeing it, and run the heap checker
// when it is on.
#pragma once
#include "fnd/fnd_heap.h"

constexpr u16 FND_MBLOCK_FREE_SIGNATURE = 0x4652;  // FR
constexpr u16 FND_MBLOCK_USED_SIGNATURE = 0x5544;  // UD
constexpr u16 FND_EXPHEAP_ALLOC_MODE_FIRST = 0;
constexpr u16 FND_EXPHEAP_ALLOC_MODE_NEAR = 1;
constexpr u32 FND_EXPHEAP_MIN_SIZE = 140;  // both heads, a block header and 4 bytes

// Header in front of every block's memory. attribute: bit 15 taken from the
// tail, bits 8-14 the alignment pad in front of the header, bits 0-7 group.
struct FND_ALIGN4 FndMemBlock {
  u16 signature;
  u16 attribute;
  u32 size;
  FndMemBlock *prev;
  FndMemBlock *next;
};
static_assert(sizeof(FndMemBlock) == 24);

struct FND_ALIGN4 FndMemBlockList {
  FndMemBlock *head;
  FndMemBlock *tail;
};

struct FND_ALIGN4 FndExpHeapHead {
  FndMemBlockList freeList;  // ascending addresses
  FndMemBlockList usedList;  // in order of allocation
  u16 groupID;
  u16 feature;               // bit 0: allocation mode
  u32 padding;
};

struct FND_ALIGN4 FndExpHeap {
  FndHeapHead head;
  FndExpHeapHead exp;
};
static_assert(sizeof(FndExpHeap) == 112);

typedef void (*FndHeapVisitor)(void *memBlock, FndHeapHandle heap, u32 userParam);

extern "C" {
FndHeapHandle QVS_FndCreateExpHeapEx_qvs(void *address, u32 size, u16 options);
void QVS_FndDestroyExpHeap_qvs(FndHeapHandle heap);
void *QVS_FndAllocFromExpHeapEx_qvs(FndHeapHandle heap, u32 size, int alignment);
u32 QVS_FndResizeForMBlockExpHeap_qvs(FndHeapHandle heap, void *memBlock, u32 size);
void QVS_FndFreeToExpHeap_qvs(FndHeapHandle heap, void *memBlock);

FndHeapHandle QVS_FndCreateExpHeapEx(void *address, u32 size, u16 options);
void QVS_FndDestroyExpHeap(FndHeapHandle heap);
// A negative alignment takes the block from the high end.
void *QVS_FndAllocFromExpHeapEx(FndHeapHandle heap, u32 size, int alignment);
// The block's new size, or 0 when it could not be changed.
u32 QVS_FndResizeForMBlockExpHeap(FndHeapHandle heap, void *memBlock, u32 size);
void QVS_FndFreeToExpHeap(FndHeapHandle heap, void *memBlock);

u32 QVS_FndGetTotalFreeSizeForExpHeap(FndHeapHandle heap);
u32 QVS_FndGetAllocatableSizeForExpHeapEx(FndHeapHandle heap, int alignment);
u16 QVS_FndSetAllocModeForExpHeap(FndHeapHandle heap, u16 mode);
u16 QVS_FndSetGroupIDForExpHeap(FndHeapHandle heap, u16 groupID);
// Oldest first; the visitor may free the block it is given.
void QVS_FndVisitAllocatedForExpHeap(FndHeapHandle heap, FndHeapVisitor visitor, u32 userParam);
u32 QVS_FndGetSizeForMBlockExpHeap(const void *memBlock);
u16 QVS_FndGetGroupIDForMBlockExpHeap(const void *memBlock);
}

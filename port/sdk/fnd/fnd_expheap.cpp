/*
 * Manages a heap inside memory the caller supplies, as two linked lists of blocks with a header in
 * front of their bytes. The free list stays sorted by address, which lets a returned region merge
 * with its neighbours; the used list is in order of allocation. The functions ending in _qvs do
 * the work. The wrappers named without it zero newly handed-out bytes and, when the heap check is
 * on, report to it under its lock; with the check off they take no lock.
 */
#include "fnd/fnd_expheap.h"

#include <cstdint>
#include <cstring>

#include "fnd/fnd_reslen.h"
#include "base/qz_sanitize.h"
#include "host/host_services.h"

// Drops the host-layout copies of 2D resources made from [start, end).
extern "C" void WIN_G2dFreeUnpacked(const void *start, const void *end);

constexpr u32 MBLOCK_HEADER = sizeof(FndMemBlock);
// The smallest part of a free block worth keeping: a header and 4 bytes.
constexpr uintptr_t MIN_FREE_PART = MBLOCK_HEADER + 4;
// attribute packs three things: bit 15 for a block taken from the tail, bits 8 to 14 for the pad
// before its header, and the low 8 bits for the group.
constexpr u16 ATTR_FROM_TAIL = 0x8000;
constexpr int DIR_HEAD = 0, DIR_TAIL = 1;

static FndExpHeap *Exp(FndHeapHandle heap) { return (FndExpHeap *)heap; }
static u8 *Mem(FndMemBlock *b) { return (u8 *)b + MBLOCK_HEADER; }
static FndMemBlock *Block(const void *mem) { return (FndMemBlock *)((u8 *)mem - MBLOCK_HEADER); }
static u32 Pad(const FndMemBlock *b) { return (b->attribute >> 8) & 0x7F; }
// Both rounding helpers need a to be a power of two: 13 rounded to 4 gives 16 upward and 12
// downward.
static uintptr_t RoundUp(uintptr_t v, uintptr_t a) { return (v + a - 1) & ~(a - 1); }
static uintptr_t RoundDown(uintptr_t v, uintptr_t a) { return v & ~(a - 1); }

// Under AddressSanitizer a free block's body is closed, so a read of a freed
// block is reported; headers and used blocks stay open.
static void Poison(uintptr_t start, uintptr_t end) { QzClose((void *)start, (void *)end); }
static void Unpoison(uintptr_t start, uintptr_t end) { QzOpen((void *)start, (void *)end); }

// ---- Block lists ----

static void Unlink(FndMemBlockList *list, FndMemBlock *b) {
  if (b->prev) b->prev->next = b->next;
  else list->head = b->next;
  if (b->next) b->next->prev = b->prev;
  else list->tail = b->prev;
}

static void InsertAfter(FndMemBlockList *list, FndMemBlock *after, FndMemBlock *b) {
  b->prev = after;
  b->next = after ? after->next : list->head;
  if (b->next) b->next->prev = b;
  else list->tail = b;
  if (after) after->next = b;
  else list->head = b;
}

static FndMemBlock *NewFreeBlock(uintptr_t regionStart, uintptr_t regionEnd) {
  Unpoison(regionStart, regionStart + MBLOCK_HEADER);
  Poison(regionStart + MBLOCK_HEADER, regionEnd);
  FndMemBlock *b = (FndMemBlock *)regionStart;
  b->signature = FND_MBLOCK_FREE_SIGNATURE;
  b->attribute = 0;
  b->size = (u32)(regionEnd - regionStart - MBLOCK_HEADER);
  return b;
}

// Returns a region to the free list, merging it with the free blocks that
// touch it. A region too small for a header is lost until a neighbour
// merges it.
static bool RecycleRegion(FndExpHeap *heap, uintptr_t start, uintptr_t end) {
  FndMemBlockList *list = &heap->exp.freeList;
  FndMemBlock *below = nullptr, *above = list->head;
  // Finds the free blocks on either side of the region by address; this relies on the list being
  // sorted.
  while (above && (uintptr_t)above < start) {
    below = above;
    above = above->next;
  }
  if (above && (uintptr_t)above == end) {
    end = (uintptr_t)Mem(above) + above->size;
    Unlink(list, above);
  }
  FndMemBlock *after = below;
  if (below && (uintptr_t)Mem(below) + below->size == start) {
    start = (uintptr_t)below;
    after = below->prev;
    Unlink(list, below);
  }
  // A merge always leaves room for a header, so false means nothing was merged and the list is
  // unchanged. The shrinking resize depends on that.
  if (end - start < MBLOCK_HEADER) return false;
  InsertAfter(list, after, NewFreeBlock(start, end));
  return true;
}

// ---- Allocation ----

static void *Carve(FndExpHeap *heap, FndMemBlock *free, uintptr_t a, u32 size, int dir) {
  FndMemBlockList *list = &heap->exp.freeList;
  // r0 to r1 is the whole region of the free block, header included. It is split into the front
  // gap, the new header just below a, size bytes for the caller, and the rest.
  uintptr_t r0 = (uintptr_t)free - Pad(free);
  uintptr_t r1 = (uintptr_t)Mem(free) + free->size;
  uintptr_t header = a - MBLOCK_HEADER;
  uintptr_t backStart = a + size;
  FndMemBlock *after = free->prev;
  Unlink(list, free);
  Unpoison(r0, r1);
  u32 pad = 0;
  // A front gap big enough becomes a free block of its own; a smaller one, say 8 bytes, is
  // recorded as pad so that freeing can give it back.
  if (header - r0 >= MIN_FREE_PART) {
    FndMemBlock *front = NewFreeBlock(r0, header);
    InsertAfter(list, after, front);
    after = front;
  } else {
    pad = (u32)(header - r0);
  }
  u32 usedSize = size;
  // A back part too small to keep is added to the block, which may then be larger than requested.
  if (r1 - backStart >= MIN_FREE_PART) InsertAfter(list, after, NewFreeBlock(backStart, r1));
  else usedSize += (u32)(r1 - backStart);
  // Comes before the header is written, because the cleared range includes it.
  if (heap->head.attribute & FND_HEAP_OPT_CLEAR) std::memset((void *)(header - pad), 0, pad + MBLOCK_HEADER + usedSize);
  FndMemBlock *b = (FndMemBlock *)header;
  b->signature = FND_MBLOCK_USED_SIGNATURE;
  b->attribute = (u16)((dir == DIR_TAIL ? ATTR_FROM_TAIL : 0) | pad << 8 | (heap->exp.groupID & 0xFF));
  b->size = usedSize;
  FndMemBlockList *used = &heap->exp.usedList;
  InsertAfter(used, used->tail, b);
  return (void *)a;
}

// The best qualifying block: the first one in first-fit mode, else the
// smallest (an exact fit ends the walk).
static void *AllocFromHead(FndExpHeap *heap, u32 size, uintptr_t alignment) {
  bool firstFit = (heap->exp.feature & 1) == FND_EXPHEAP_ALLOC_MODE_FIRST;
  FndMemBlock *found = nullptr;
  u32 foundSize = 0xFFFFFFFFu;
  uintptr_t foundMem = 0;
  for (FndMemBlock *b = heap->exp.freeList.head; b; b = b->next) {
    uintptr_t m = (uintptr_t)Mem(b);
    uintptr_t a = RoundUp(m, alignment);
    // The gap up to the aligned address counts too: with m = 0x1008 and alignment 16, a request
    // for 32 needs 40 bytes. The strict comparison keeps the lowest of equally sized blocks.
    if (b->size >= size + (u32)(a - m) && foundSize > b->size) {
      found = b;
      foundSize = b->size;
      foundMem = a;
      if (firstFit || foundSize == size) break;
    }
  }
  return found ? Carve(heap, found, foundMem, size, DIR_HEAD) : nullptr;
}

static void *AllocFromTail(FndExpHeap *heap, u32 size, uintptr_t alignment) {
  bool firstFit = (heap->exp.feature & 1) == FND_EXPHEAP_ALLOC_MODE_FIRST;
  FndMemBlock *found = nullptr;
  u32 foundSize = 0xFFFFFFFFu;
  uintptr_t foundMem = 0;
  for (FndMemBlock *b = heap->exp.freeList.tail; b; b = b->prev) {
    uintptr_t m = (uintptr_t)Mem(b);
    uintptr_t a = RoundDown(m + b->size - size, alignment);
    // A block that is too small puts a below m, and the difference turns negative: m = 0x1000 with
    // 0x10 bytes and a request for 0x20 gives a = 0xFF0, or -16.
    if ((s32)(u32)(a - m) >= 0 && foundSize > b->size) {
      found = b;
      foundSize = b->size;
      foundMem = a;
      if (firstFit || foundSize == size) break;
    }
  }
  return found ? Carve(heap, found, foundMem, size, DIR_TAIL) : nullptr;
}

// ---- The library ----

FndHeapHandle QVS_FndCreateExpHeapEx_qvs(void *address, u32 size, u16 options) {
  uintptr_t start = RoundUp((uintptr_t)address, FND_HEAP_MIN_ALIGNMENT);
  uintptr_t end = RoundDown((uintptr_t)address + size, FND_HEAP_MIN_ALIGNMENT);
  if (start > end || end - start < FND_EXPHEAP_MIN_SIZE) return nullptr;
  FndExpHeap *heap = (FndExpHeap *)start;
  uintptr_t areaStart = start + sizeof(FndExpHeap);
  QVSi_FndInitHeapHead(&heap->head, FND_EXPHEAP_SIGNATURE, (void *)areaStart, (void *)end, options);
  heap->exp.groupID = 0;
  heap->exp.feature = FND_EXPHEAP_ALLOC_MODE_FIRST;
  heap->exp.usedList = {nullptr, nullptr};
  FndMemBlock *b = NewFreeBlock(areaStart, end);
  b->prev = b->next = nullptr;
  heap->exp.freeList = {b, b};
  return &heap->head;
}

// The heap's memory goes back to its owner open.
void QVS_FndDestroyExpHeap_qvs(FndHeapHandle heap) {
  QVSi_FndFinalizeHeap(heap);
  Unpoison((uintptr_t)heap, (uintptr_t)heap->heapEnd);
}

void *QVS_FndAllocFromExpHeapEx_qvs(FndHeapHandle heap, u32 size, int alignment) {
  // An empty request still gets a block of its own, 4 bytes after rounding.
  if (size == 0) size = 1;
  size = (u32)RoundUp(size, 4);
  if (alignment >= 0) return AllocFromHead(Exp(heap), size, (uintptr_t)alignment);
  // A negative alignment asks for the tail end; its magnitude is the alignment.
  return AllocFromTail(Exp(heap), size, (uintptr_t)-(intptr_t)alignment);
}

u32 QVS_FndResizeForMBlockExpHeap_qvs(FndHeapHandle heap, void *memBlock, u32 size) {
  FndExpHeap *h = Exp(heap);
  FndMemBlock *b = Block(memBlock);
  size = (u32)RoundUp(size, 4);
  u32 oldSize = b->size;
  if (size == oldSize) return size;
  uintptr_t mem = (uintptr_t)memBlock;
  if (size > oldSize) {
    FndMemBlock *next = h->exp.freeList.head;
    while (next && (uintptr_t)next != mem + oldSize) next = next->next;
    // Growth never moves the block: it needs a free block directly behind it, whose header bytes
    // count as gained room. On 0 nothing has changed.
    if (!next || size > oldSize + MBLOCK_HEADER + next->size) return 0;
    uintptr_t freeEnd = (uintptr_t)Mem(next) + next->size;
    FndMemBlock *after = next->prev;
    Unlink(&h->exp.freeList, next);
    Unpoison(mem + oldSize, freeEnd);
    uintptr_t newEnd = mem + size;
    // A rest too small for a header is taken over, so the returned size can exceed the one asked
    // for.
    if (freeEnd - newEnd < MBLOCK_HEADER) newEnd = freeEnd;
    else InsertAfter(&h->exp.freeList, after, NewFreeBlock(newEnd, freeEnd));
    b->size = (u32)(newEnd - mem);
    if (h->head.attribute & FND_HEAP_OPT_CLEAR) std::memset((void *)(mem + oldSize), 0, newEnd - (mem + oldSize));
    return b->size;
  }
  b->size = size;
  // Shrinking 32 to 28 bytes with no free block behind leaves 4 bytes, too few for a header, so
  // the old size is put back.
  if (!RecycleRegion(h, mem + size, mem + oldSize)) b->size = oldSize;
  return b->size;
}

void QVS_FndFreeToExpHeap_qvs(FndHeapHandle heap, void *memBlock) {
  FndExpHeap *h = Exp(heap);
  FndMemBlock *b = Block(memBlock);
  // The region starts at the pad, so an alignment gap comes back with the block. Unlinking comes
  // before recycling, which may overwrite the header.
  uintptr_t start = (uintptr_t)b - Pad(b);
  uintptr_t end = (uintptr_t)memBlock + b->size;
  Unlink(&h->exp.usedList, b);
  RecycleRegion(h, start, end);
}

// Headers are not counted, and the sum may be spread over several blocks, so one allocation of
// this size can fail.
u32 QVS_FndGetTotalFreeSizeForExpHeap(FndHeapHandle heap) {
  u32 total = 0;
  for (FndMemBlock *b = Exp(heap)->exp.freeList.head; b; b = b->next) total += b->size;
  return total;
}

u32 QVS_FndGetAllocatableSizeForExpHeapEx(FndHeapHandle heap, int alignment) {
  uintptr_t align = (uintptr_t)(alignment < 0 ? -(intptr_t)alignment : alignment);
  u32 best = 0;
  for (FndMemBlock *b = Exp(heap)->exp.freeList.head; b; b = b->next) {
    uintptr_t m = (uintptr_t)Mem(b), end = m + b->size;
    uintptr_t a = RoundUp(m, align);
    if (a < end && end - a > best) best = (u32)(end - a);
  }
  return best;
}

u16 QVS_FndSetAllocModeForExpHeap(FndHeapHandle heap, u16 mode) {
  FndExpHeap *h = Exp(heap);
  u16 old = h->exp.feature & 1;
  h->exp.feature = (u16)((h->exp.feature & ~1) | (mode & 1));
  return old;
}

// The full 16 bits are stored and returned, but a block keeps only the low 8: group 0x123 marks
// blocks as 0x23.
u16 QVS_FndSetGroupIDForExpHeap(FndHeapHandle heap, u16 groupID) {
  FndExpHeap *h = Exp(heap);
  u16 old = h->exp.groupID;
  h->exp.groupID = groupID;
  return old;
}

void QVS_FndVisitAllocatedForExpHeap(FndHeapHandle heap, FndHeapVisitor visitor, u32 userParam) {
  FndMemBlock *b = Exp(heap)->exp.usedList.head;
  while (b) {
    // Read before the call so that the visitor may free the block it is given.
    FndMemBlock *next = b->next;
    visitor(Mem(b), heap, userParam);
    b = next;
  }
}

u32 QVS_FndGetSizeForMBlockExpHeap(const void *memBlock) { return Block(memBlock)->size; }
u16 QVS_FndGetGroupIDForMBlockExpHeap(const void *memBlock) { return Block(memBlock)->attribute & 0xFF; }

// ---- The engines' wrappers ----

static bool HeapCheckOn(void) {
  // A negative level triggers the initialisation, so the check is set up on demand.
  if (__atomic_load_n(&PORT_HeapCheckLevel, __ATOMIC_ACQUIRE) < 0) PORT_HeapCheckInit();
  return __atomic_load_n(&PORT_HeapCheckLevel, __ATOMIC_ACQUIRE) > 0;
}

FndHeapHandle QVS_FndCreateExpHeapEx(void *address, u32 size, u16 options) {
  if (!HeapCheckOn()) return QVS_FndCreateExpHeapEx_qvs(address, size, options);
  PORT_HeapCheckLock();
  FndHeapHandle heap = QVS_FndCreateExpHeapEx_qvs(address, size, options);
  PORT_HeapCheckCreated(heap);
  PORT_HeapCheckUnlock();
  return heap;
}

void QVS_FndDestroyExpHeap(FndHeapHandle heap) {
  if (HeapCheckOn()) {
    PORT_HeapCheckLock();
    PORT_HeapCheckDestroyed(heap);
    PORT_HeapCheckUnlock();
  }
  QVS_FndDestroyExpHeap_qvs(heap);
}

static void ClearNewBlock(void *memBlock) {
  // Clears the block's full size, which includes rounding and any back part it absorbed.
  if (memBlock) std::memset(memBlock, 0, Block(memBlock)->size);
}

// Kept out of line so that the return address is that of the caller, which the check receives with
// the block.
__attribute__((noinline)) void *QVS_FndAllocFromExpHeapEx(FndHeapHandle heap, u32 size, int alignment) {
  if (!HeapCheckOn()) {
    void *p = QVS_FndAllocFromExpHeapEx_qvs(heap, size, alignment);
    ClearNewBlock(p);
    return p;
  }
  void *caller = __builtin_return_address(0);
  PORT_HeapCheckLock();
  PORT_HeapCheckBefore(heap);
  void *p = QVS_FndAllocFromExpHeapEx_qvs(heap, size, alignment);
  ClearNewBlock(p);
  PORT_HeapCheckAllocated(heap, p, size, caller);
  PORT_HeapCheckUnlock();
  return p;
}

static u32 ResizeAndClear(FndHeapHandle heap, void *memBlock, u32 size) {
  u32 old = Block(memBlock)->size;
  u32 result = QVS_FndResizeForMBlockExpHeap_qvs(heap, memBlock, size);
  // Only growth is cleared; a failed resize returns 0 and never passes this test.
  if (result > old) std::memset((u8 *)memBlock + old, 0, result - old);
  return result;
}

u32 QVS_FndResizeForMBlockExpHeap(FndHeapHandle heap, void *memBlock, u32 size) {
  if (!HeapCheckOn()) return ResizeAndClear(heap, memBlock, size);
  PORT_HeapCheckLock();
  PORT_HeapCheckBefore(heap);
  u32 result = ResizeAndClear(heap, memBlock, size);
  PORT_HeapCheckResized(heap, memBlock, size, result);
  PORT_HeapCheckUnlock();
  return result;
}

__attribute__((noinline)) void QVS_FndFreeToExpHeap(FndHeapHandle heap, void *memBlock) {
  void *caller = __builtin_return_address(0);
  // Both calls run before the free, while the header still gives the block's size; afterwards a
  // merge may have overwritten it.
  WIN_G2dFreeUnpacked(memBlock, (u8 *)memBlock + Block(memBlock)->size);
  QVS_ResForgetRange(memBlock, (u8 *)memBlock + Block(memBlock)->size);
  if (!HeapCheckOn()) {
    QVS_FndFreeToExpHeap_qvs(heap, memBlock);
    return;
  }
  PORT_HeapCheckLock();
  PORT_HeapCheckBeforeFree(heap, memBlock, caller);
  QVS_FndFreeToExpHeap_qvs(heap, memBlock);
  PORT_HeapCheckUnlock();
}

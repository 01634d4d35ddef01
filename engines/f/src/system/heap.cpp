// Numbered heaps over the middleware's expanded heaps. Every size from the
// engine's tables is doubled: its records hold 64-bit pointers here.
#include "f/heap.h"

#include <cstdio>
#include <cstring>

#include "host/asset.h"
#include "math/math_digest.h"
#include "os/os_arena.h"
#include "os/os_reset.h"
#include "os/os_system.h"
#include "os/os_thread.h"
#include "base/machine_mem.h"

#include "f/error_screens.h"
#include "f/services.h"
#include "f/system.h"

namespace QZ_NS {

namespace {
// Hands out memory from numbered heaps and keeps track of which heap each block came from. An id
// leads through a byte table to a handle slot, and ids without a heap lead to one spare slot that
// holds null. Primary heaps are carved from the arenas at start-up, and child heaps are built
// inside a block of their parent. Blocks from Heap_Alloc carry their heap id in a header, which
// Heap_Free reads to find the way back. Heap_InitSystem has to run before any other call can
// succeed.
enum : u32 {
  PROC_MODE_MASK = 0x1F,
  PROC_MODE_IRQ = 0x12,
  MIN_ALIGNMENT = 8,
};
} // namespace

QZ_MACHBSS static HeapInfo sHeapInfo;

// The sizes here are the engine's own; Heap_InitSystem doubles them as it creates the heaps.
QZ_MACHDATA static HeapParam sHeapInitParams[HEAP_PRIMARY_COUNT];
QZ_ASSET(QZ_GAME_CODE, "heap_sHeapInitParams", sHeapInitParams, "u32")

// A misuse the engine's assertion reports; the port names it on a line too.
static void Misuse(const char *what, u32 heapId) {
  std::fprintf(stderr, "qzport: " QZ_NS_STR ": heap %u: %s\n", heapId, what);
  ErrorHandling_AssertFail();
}

static bool InInterrupt(void) { return (OS_GetProcMode() & PROC_MODE_MASK) == PROC_MODE_IRQ; }

// The sign picks the end of the heap to allocate from and the magnitude the alignment, raised to
// at least 8: 4 and 0 become 8, -4 becomes -8, and 16 stays.
static int Aligned(int alignment) {
  if (alignment >= 0 && alignment < (int)MIN_ALIGNMENT) return MIN_ALIGNMENT;
  if (alignment < 0 && alignment > -(int)MIN_ALIGNMENT) return -(int)MIN_ALIGNMENT;
  return alignment;
}

// The heap an id names, or null (ids past the table too).
static FndHeapHandle HeapOf(u32 heapId) {
  if (!sHeapInfo.heapIdToHandle || heapId >= sHeapInfo.maxHeaps) return nullptr;
  // An id without a heap maps to the spare slot, so this yields null with no separate test.
  return sHeapInfo.heapHandles[sHeapInfo.heapIdToHandle[heapId]];
}

static u8 *BlockOf(void *ptr) { return (u8 *)ptr - HEAP_BLOCK_HEADER; }

// The header's last word keeps the allocator's bits above the id's byte.
static u32 HeaderId(const u8 *block) {
  u32 w;
  std::memcpy(&w, block + 12, 4);
  return w & 0xFF;
}
static void SetHeaderId(u8 *block, u32 heapId) {
  u32 w;
  std::memcpy(&w, block + 12, 4);
  // Just the low byte is replaced. An id therefore has to fit in 8 bits to be read back.
  w = (w & ~0xFFu) | (heapId & 0xFF);
  std::memcpy(block + 12, &w, 4);
}

static u32 ArenaRoom(OSArenaId arena) {
  uintptr_t lo = (uintptr_t)OS_GetArenaLo(arena), hi = (uintptr_t)OS_GetArenaHi(arena);
  return hi > lo ? (u32)(hi - lo) : 0;
}

// ---------------------------------------------------------------- set-up

void InitHeapSystem(void) {
  u32 entropy[OS_LOW_ENTROPY_DATA_SIZE / sizeof(u32)];
  OS_GetLowEntropyData(entropy);
  u8 digest[16];
  MATH_CalcMD5(digest, entropy, sizeof entropy);
  u32 sum = 0;
  for (u8 b : digest) sum += b;
  // The digest's byte sum is cut to 0 to 255 and rounded up to a multiple of 4: 1 gives 4, 255
  // gives 256. This shifts where the heaps begin in the main arena.
  u32 offset = ((sum & 0xFF) + 3) & ~3u;
  Heap_InitSystem(sHeapInitParams, HEAP_PRIMARY_COUNT, HEAP_ID_COUNT, offset);
}

void Heap_InitSystem(const HeapParam *templates, u32 numPrimary, u32 maxHeaps, u32 startOffset) {
  u32 handles = numPrimary + HEAP_CHILD_SLOTS;
  // There are at least as many ids as handle slots, so every primary heap has an id equal to its
  // slot.
  if (maxHeaps < handles) maxHeaps = handles;
  if (startOffset) {
    startOffset = (startOffset + 3) & ~3u;
    // The returned address is dropped on purpose: the bytes just move the start of what follows.
    OS_AllocFromArenaLo(OS_ARENA_MAIN, startOffset, 4);
  }
  // One allocation holds all five arrays, pointers first, then 16-bit counts, then bytes, so each
  // is aligned without padding. The extra handle is the spare null slot. Slot numbers are stored
  // in bytes, so handles must not exceed 255.
  u32 bytes = (handles + 1) * sizeof(FndHeapHandle) + 2 * handles * sizeof(void *) + maxHeaps * sizeof(u16) +
              maxHeaps;
  u8 *table = (u8 *)OS_AllocFromArenaLo(OS_ARENA_MAIN, bytes, alignof(void *));
  if (!table) {
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": heap: the heap table needs %u bytes, the main arena has %u\n",
                 bytes, ArenaRoom(OS_ARENA_MAIN));
    OS_Terminate();
  }
  sHeapInfo.heapHandles = (FndHeapHandle *)table;
  sHeapInfo.parentHeapHandles = sHeapInfo.heapHandles + handles + 1;
  sHeapInfo.parentBlocks = (void **)(sHeapInfo.parentHeapHandles + handles);
  sHeapInfo.numBlocks = (u16 *)(sHeapInfo.parentBlocks + handles);
  sHeapInfo.heapIdToHandle = (u8 *)(sHeapInfo.numBlocks + maxHeaps);
  sHeapInfo.maxHeaps = (u16)maxHeaps;
  sHeapInfo.numPrimary = (u16)numPrimary;
  sHeapInfo.handleLimit = (u16)handles;
  sHeapInfo.noHandle = (u16)handles;
  std::memset(sHeapInfo.parentHeapHandles, 0, handles * sizeof(void *));
  std::memset(sHeapInfo.parentBlocks, 0, handles * sizeof(void *));
  for (u32 i = 0; i < numPrimary; i++) {
    u32 size = templates[i].size * 2;
    bool ex = templates[i].arena == HEAP_ARENA_MAIN_EX;
    OSArenaId arena = ex ? OS_ARENA_MAINEX : OS_ARENA_MAIN;
    // Measured before the allocation, so the message below tells what was available.
    u32 room = ArenaRoom(arena);
    // The extended arena is used from its top down and the main arena from its bottom up.
    void *memory = ex ? OS_AllocFromArenaHi(arena, size, 4) : OS_AllocFromArenaLo(arena, size, 4);
    FndHeapHandle heap = memory ? QVS_FndCreateExpHeapEx(memory, size, 0) : nullptr;
    if (!heap) {
      // Going on would hand out null memory for the whole run.
      std::fprintf(stderr, "qzport: " QZ_NS_STR ": heap %u needs %u bytes, its arena has %u\n", i, size, room);
      OS_Terminate();
    }
    sHeapInfo.heapHandles[i] = heap;
    sHeapInfo.heapIdToHandle[i] = (u8)i;
  }
  // The bound is inclusive so that the spare slot at index handles is cleared too; HeapOf depends
  // on it being null.
  for (u32 i = numPrimary; i <= handles; i++) sHeapInfo.heapHandles[i] = nullptr;
  for (u32 i = numPrimary; i < maxHeaps; i++) sHeapInfo.heapIdToHandle[i] = (u8)sHeapInfo.noHandle;
  std::memset(sHeapInfo.numBlocks, 0, maxHeaps * sizeof(u16));
}

// ---------------------------------------------------------------- child heaps

static BOOL CreateHeapInternal(u32 parentId, u32 childId, u32 size, int alignment) {
  // In an interrupt the assertion is raised but the work still goes on, as in the other functions
  // that test this.
  if (InInterrupt()) ErrorHandling_AssertFail();
  if (parentId >= sHeapInfo.maxHeaps || childId >= sHeapInfo.maxHeaps) {
    Misuse("a heap id past the table", parentId >= sHeapInfo.maxHeaps ? parentId : childId);
    return FALSE;
  }
  // The parent must have room for the doubled size: asking for 0x1000 takes 0x2000 bytes, and the
  // block's own overhead besides.
  size *= 2;
  FndHeapHandle parent = HeapOf(parentId);
  // The child id must be unused and the parent must exist, otherwise a live heap's mapping would
  // be overwritten.
  if (HeapOf(childId) || !parent) {
    ErrorHandling_AssertFail();
    return FALSE;
  }
  // Taken straight from the middleware, so this block has no id header and isn't in the parent's
  // count. Heap_Destroy gives it back the same way.
  void *block = QVS_FndAllocFromExpHeapEx(parent, size, Aligned(alignment));
  if (!block) {
    ErrorHandling_AssertFail();
    return FALSE;
  }
  // Child slots follow the primary ones, and the first with a null handle is taken.
  for (u32 i = sHeapInfo.numPrimary; i < sHeapInfo.handleLimit; i++) {
    if (sHeapInfo.heapHandles[i]) continue;
    FndHeapHandle heap = QVS_FndCreateExpHeapEx(block, size, 0);
    if (!heap) break;
    sHeapInfo.heapHandles[i] = heap;
    sHeapInfo.parentHeapHandles[i] = parent;
    sHeapInfo.parentBlocks[i] = block;
    sHeapInfo.heapIdToHandle[childId] = (u8)i;
    return TRUE;
  }
  // The parent's block stays taken, as the engine leaves it.
  ErrorHandling_AssertFail();
  return FALSE;
}

BOOL Heap_Create(u32 parentId, u32 childId, u32 size) { return CreateHeapInternal(parentId, childId, size, 4); }

BOOL Heap_CreateAtEnd(u32 parentId, u32 childId, u32 size) {
  return CreateHeapInternal(parentId, childId, size, -4);
}

void Heap_Destroy(u32 heapId) {
  if (InInterrupt()) ErrorHandling_AssertFail();
  FndHeapHandle heap = HeapOf(heapId);
  if (!heap) return;
  u32 index = sHeapInfo.heapIdToHandle[heapId];
  // The child is taken apart before its memory returns to the parent, since its bookkeeping lies
  // inside that block.
  QVS_FndDestroyExpHeap(heap);
  FndHeapHandle parent = sHeapInfo.parentHeapHandles[index];
  void *block = sHeapInfo.parentBlocks[index];
  // A primary heap has no parent recorded, so destroying one ends in the assertion; its slot is
  // still cleared.
  if (parent && block) QVS_FndFreeToExpHeap(parent, block);
  else ErrorHandling_AssertFail();
  sHeapInfo.heapHandles[index] = nullptr;
  sHeapInfo.parentHeapHandles[index] = nullptr;
  sHeapInfo.parentBlocks[index] = nullptr;
  // Pointing the id at the spare slot makes HeapOf return null for it, so Heap_Create can use the
  // id again.
  sHeapInfo.heapIdToHandle[heapId] = (u8)sHeapInfo.noHandle;
}

// ---------------------------------------------------------------- blocks

static void *AllocFromHeapInternal(FndHeapHandle heap, u32 size, int alignment, u32 heapId) {
  if (!heap) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  // Interrupt handlers may use the same heap, so its free list must not be seen half changed.
  OSIntrMode e = OS_DisableInterrupts();
  u8 *block = (u8 *)QVS_FndAllocFromExpHeapEx(heap, size + HEAP_BLOCK_HEADER, Aligned(alignment));
  OS_RestoreInterrupts(e);
  if (!block) return nullptr;
  SetHeaderId(block, heapId);
  // The caller gets the address just past the header; BlockOf undoes this step.
  return block + HEAP_BLOCK_HEADER;
}

static void AllocFail(void) {
  if (CommManager_IsInitialized()) ErrorMessageReset_PrintErrorAndReset();
}

static void *Allocate(u32 heapId, u32 size, int alignment) {
  // An id past the table returns null quietly, without the assertion or AllocFail.
  if (heapId >= sHeapInfo.maxHeaps) return nullptr;
  void *p = AllocFromHeapInternal(HeapOf(heapId), size, alignment, heapId);
  if (!p) {
    AllocFail();
    return nullptr;
  }
  // The count goes up once the block exists, so failed allocations don't disturb the check made
  // when freeing.
  sHeapInfo.numBlocks[heapId]++;
  return p;
}

// The sign of the alignment is the difference between the pair: 4 allocates from the front of the
// heap, -4 from its end.
void *Heap_Alloc(u32 heapId, u32 size) { return Allocate(heapId, size, 4); }
void *Heap_AllocAtEnd(u32 heapId, u32 size) { return Allocate(heapId, size, -4); }

void Heap_Free(void *ptr) {
  // No block has no header to read.
  if (!ptr) {
    ErrorHandling_AssertFail();
    return;
  }
  u8 *block = BlockOf(ptr);
  // ptr must be exactly what an allocation here returned, because the bytes before it are read as
  // the header.
  u32 heapId = HeaderId(block);
  if (heapId >= sHeapInfo.maxHeaps) {
    ErrorHandling_AssertFail();
    return;
  }
  FndHeapHandle heap = HeapOf(heapId);
  if (!heap) {
    ErrorHandling_AssertFail();
    return;
  }
  // A zero count means the block was freed already: freeing it again would
  // link it into the free list twice.
  if (sHeapInfo.numBlocks[heapId] == 0) {
    Misuse("a free with no live block counted; nothing freed", heapId);
    return;
  }
  sHeapInfo.numBlocks[heapId]--;
  OSIntrMode e = OS_DisableInterrupts();
  QVS_FndFreeToExpHeap(heap, block);
  OS_RestoreInterrupts(e);
}

// The caller names the heap and the header has to agree. Unlike Heap_Free it doesn't turn
// interrupts off, and it asserts when called from one.
void Heap_FreeExplicit(u32 heapId, void *ptr) {
  if (InInterrupt()) ErrorHandling_AssertFail();
  if (heapId >= sHeapInfo.maxHeaps || !ptr) {
    ErrorHandling_AssertFail();
    return;
  }
  FndHeapHandle heap = HeapOf(heapId);
  if (!heap) {
    ErrorHandling_AssertFail();
    return;
  }
  u8 *block = BlockOf(ptr);
  // A block of another heap freed into this one would corrupt both.
  if (HeaderId(block) != heapId) {
    Misuse("a block of another heap given to free; nothing freed", heapId);
    return;
  }
  if (sHeapInfo.numBlocks[heapId] == 0) {
    Misuse("a free with no live block counted; nothing freed", heapId);
    return;
  }
  QVS_FndFreeToExpHeap(heap, block);
  sHeapInfo.numBlocks[heapId]--;
}

void Heap_Realloc(void *ptr, u32 newSize) {
  if (InInterrupt()) ErrorHandling_AssertFail();
  if (!ptr) {
    ErrorHandling_AssertFail();
    return;
  }
  u8 *block = BlockOf(ptr);
  u32 want = newSize + HEAP_BLOCK_HEADER;
  // The block is resized in place and never moves, so ptr stays valid. A new size that doesn't fit
  // the present block is refused and the block is left as it was.
  if (QVS_FndGetSizeForMBlockExpHeap(block) < want) {
    ErrorHandling_AssertFail();
    return;
  }
  FndHeapHandle heap = HeapOf(HeaderId(block));
  if (!heap) {
    ErrorHandling_AssertFail();
    return;
  }
  QVS_FndResizeForMBlockExpHeap(heap, block, want);
}

u32 HeapExp_FndGetTotalFreeSize(u32 heapId) {
  // This is the sum of the free space, so one allocation of that size may still fail when the
  // space is in pieces.
  FndHeapHandle heap = HeapOf(heapId);
  return heap ? QVS_FndGetTotalFreeSizeForExpHeap(heap) : 0;
}

void HeapExp_FndInitAllocator(FndAllocator *allocator, u32 heapId, int alignment) {
  FndHeapHandle heap = HeapOf(heapId);
  if (!heap) {
    Misuse("an allocator over no heap", heapId);
    return;
  }
  // The records allocated through it hold the PC's 8-byte pointers.
  int magnitude = alignment < 0 ? -alignment : alignment;
  // The sign is set aside and put back below, so -4 becomes -8 and still allocates from the end.
  // Blocks obtained through the allocator have no id header and must be freed through it, not with
  // Heap_Free.
  if (magnitude < 8) magnitude = 8;
  QVS_FndInitAllocatorForExpHeap(allocator, heap, alignment < 0 ? -magnitude : magnitude);
}

// ---------------------------------------------------------------- the canary

void InitHeapCanary(u32 heapId) {
  if (gSystem.heapCanary) ErrorHandling_AssertFail();
  // Placed at the end of the heap, away from ordinary allocations that start from the front.
  u32 *canary = (u32 *)Heap_AllocAtEnd(heapId, sizeof(u32));
  if (!canary) return;
  *canary = HEAP_CANARY_MARK;
  gSystem.heapCanary = canary;
}

void FreeHeapCanary(void) {
  u32 *canary = (u32 *)gSystem.heapCanary;
  if (!canary) {
    ErrorHandling_AssertFail();
    return;
  }
  *canary = 0;
  // The mark is wiped before this, so the freed memory no longer passes for a live canary.
  Heap_Free(canary);
  gSystem.heapCanary = nullptr;
}

BOOL HeapCanaryOK(void) {
  const u32 *canary = (const u32 *)gSystem.heapCanary;
  // With no canary set the answer is false, the same as for an overwritten one.
  return canary && *canary == HEAP_CANARY_MARK;
}

} // namespace QZ_NS

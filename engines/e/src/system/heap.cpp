// Numbered heaps over the middleware's expanded heaps: four from the ROM's
// templates, the others carved from them while an application runs.
#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "host/host_services.h"
#include "os/os_arena.h"
#include "os/os_reset.h"
#include "os/os_system.h"
#include "os/os_thread.h"

#include "e/heap.h"
#include "e/rom_table.h"
#include "e/services.h"
#include "e/system.h"

namespace QZ_NS {

namespace {

enum : u32 { PROC_MODE_MASK = 0x1F, PROC_MODE_IRQ = 0x12, MIN_ALIGNMENT = 8, NO_HEAP_ID = 0xFFFFFFFF };

bool InInterrupt(void) { return (OS_GetProcMode() & PROC_MODE_MASK) == PROC_MODE_IRQ; }

// Raises the alignment to at least 8 and keeps its sign, which picks the end of the heap to
// allocate from: 4 and 0 become 8, -4 becomes -8, 16 stays.
int Aligned(int alignment) {
  if (alignment >= 0 && alignment < (int)MIN_ALIGNMENT) return MIN_ALIGNMENT;
  if (alignment < 0 && alignment > -(int)MIN_ALIGNMENT) return -(int)MIN_ALIGNMENT;
  return alignment;
}

// Callers hold a pointer HEAP_BLOCK_HEADER bytes into the middleware's block, so it must be moved
// back before a middleware call.
u8 *BlockOf(void *ptr) { return static_cast<u8 *>(ptr) - HEAP_BLOCK_HEADER; }

// The low byte of the header's last word; the allocator keeps its bits above.
u32 HeaderId(const u8 *block) {
  u32 w;
  std::memcpy(&w, block + 12, 4);
  return w & 0xFF;
}

// Eight bits are kept, so a heap id has to stay below 256 for Heap_Free to find its heap again.
void SetHeaderId(u8 *block, u32 heapId) {
  u32 w;
  std::memcpy(&w, block + 12, 4);
  w = (w & ~0xFFu) | (heapId & 0xFF);
  std::memcpy(block + 12, &w, 4);
}

// Gives 0 when the bounds meet or cross, where the subtraction would wrap to a huge size.
u32 ArenaRoom(OSArenaId arena) {
  const uintptr_t lo = (uintptr_t)OS_GetArenaLo(arena), hi = (uintptr_t)OS_GetArenaHi(arena);
  return hi > lo ? (u32)(hi - lo) : 0;
}

// A misuse the engine's assertion reports; the port names it on a line too.
void Misuse(u32 heapId, const char *what) {
  std::fprintf(stderr, "qzport: vaz: heap %u: %s\n", heapId, what);
  QJX_AssertFail();
}

} // namespace

// An id leads through slotOfId to a slot, and the slot to handle, parent and raw block; block
// counts go by id. One extra slot, noHeapSlot, holds a null handle, and ids without a heap point
// to it.
QZ_MACHBSS static HeapInfo sHeapInfo;
QZ_MACHDATA HeapTemplate sDefaultHeapSpec[HEAP_TEMPLATES];
VAZ_ROM_TABLE("heap_sDefaultHeapSpec", sDefaultHeapSpec, "u32")

namespace {

// The heap an id names, or null (ids past the table too).
FndHeapHandle HeapOf(u32 heapId) {
  // The null test covers lookups made before Heap_InitSystem has built the table.
  if (!sHeapInfo.slotOfId || heapId >= sHeapInfo.idCount) return nullptr;
  return sHeapInfo.handles[sHeapInfo.slotOfId[heapId]];
}

} // namespace

// Must run before the other heap calls. The n template heaps take ids and slots 0 to n-1; the
// slots after them are for children. Running out of arena ends the program.
void Heap_InitSystem(const HeapTemplate *templates, u32 n, u32 idCount, u32 prePad) {
  const u32 m = n + HEAP_CHILD_SLOTS;
  // There are at least as many ids as slots, so each slot can be named by an id of its own.
  const u32 ids = idCount < m ? m : idCount;
  if (prePad) OS_AllocFromArenaLo(OS_ARENA_MAIN, (prePad + 3) & ~3u, 4);
  // One allocation holds five arrays, widest elements first so no padding is needed between them.
  // With m 10, 20 ids and 8-byte pointers that is 31 * 8 + 40 + 20 = 308 bytes. The pointers set
  // below must follow this same layout.
  const u32 bytes = (u32)((m + 1 + 2 * m) * sizeof(void *) + ids * sizeof(u16) + ids);
  u8 *table = static_cast<u8 *>(OS_AllocFromArenaLo(OS_ARENA_MAIN, bytes, 4));
  if (!table) {
    std::fprintf(stderr, "qzport: vaz: heap: the heap table needs %u bytes, the main arena has %u\n", bytes,
                 ArenaRoom(OS_ARENA_MAIN));
    OS_Terminate();
  }
  sHeapInfo.handles = reinterpret_cast<FndHeapHandle *>(table);
  sHeapInfo.parents = sHeapInfo.handles + m + 1;
  sHeapInfo.rawBlocks = reinterpret_cast<void **>(sHeapInfo.parents + m);
  sHeapInfo.blockCounts = reinterpret_cast<u16 *>(sHeapInfo.rawBlocks + m);
  sHeapInfo.slotOfId = reinterpret_cast<u8 *>(sHeapInfo.blockCounts + ids);
  sHeapInfo.idCount = (u16)ids;
  sHeapInfo.templateCount = (u16)n;
  sHeapInfo.slotCount = (u16)m;
  sHeapInfo.noHeapSlot = (u16)m;
  std::memset(sHeapInfo.parents, 0, m * sizeof(void *));
  std::memset(sHeapInfo.rawBlocks, 0, m * sizeof(void *));
  for (u32 i = 0; i < n; i++) {
    // Doubled just as Create doubles a child's size, so children still fit their parents in the
    // same proportion.
    const u32 size = templates[i].size * 2;
    const bool extended = templates[i].arena == HEAP_ARENA_EXTENDED;
    const OSArenaId arena = extended ? OS_ARENA_MAINEX : OS_ARENA_MAIN;
    // Read before the allocation, so a failure reports the room there was when the heap was asked
    // for.
    const u32 room = ArenaRoom(arena);
    void *memory = extended ? OS_AllocFromArenaHi(arena, size, 4) : OS_AllocFromArenaLo(arena, size, 4);
    FndHeapHandle heap = memory ? QVS_FndCreateExpHeapEx(memory, size, 0) : nullptr;
    if (!heap) {
      // Going on would hand out null for every block of this heap.
      std::fprintf(stderr, "qzport: vaz: heap %u needs %u bytes, its arena %u has %u\n", i, size, (unsigned)arena, room);
      OS_Terminate();
    }
    sHeapInfo.handles[i] = heap;
    sHeapInfo.slotOfId[i] = (u8)i;
  }
  // Runs through m inclusive, because the extra slot at m must hold null for unused ids to find no
  // heap.
  for (u32 i = n; i <= m; i++) sHeapInfo.handles[i] = nullptr;
  for (u32 i = n; i < ids; i++) sHeapInfo.slotOfId[i] = (u8)m;
  std::memset(sHeapInfo.blockCounts, 0, ids * sizeof(u16));
  PORT_HeapCheckSetNamer(Heap_PortIdOfHandle);
}

// Searches the ids from 0 up. Null is turned away first: it would match the empty slots and name
// an id that has no heap.
i32 Heap_PortIdOfHandle(FndHeapHandle heap) {
  if (!heap || !sHeapInfo.slotOfId) return (i32)NO_HEAP_ID;
  for (u32 id = 0; id < sHeapInfo.idCount; id++)
    if (sHeapInfo.handles[sHeapInfo.slotOfId[id]] == heap) return (i32)id;
  return (i32)NO_HEAP_ID;
}

namespace {

// Carves a block out of the parent and builds the child heap inside it. The parent must exist and
// the child id must be free; on failure FALSE is returned and the tables are unchanged.
BOOL Create(u32 parentId, u32 childId, u32 size, int alignment) {
  if (InInterrupt()) QJX_AssertFail();
  // An id past the table would read slotOfId past its end.
  if (parentId >= sHeapInfo.idCount || childId >= sHeapInfo.idCount) {
    Misuse(parentId >= sHeapInfo.idCount ? parentId : childId, "an id past the heap ids: no heap made");
    return FALSE;
  }
  FndHeapHandle parent = HeapOf(parentId);
  if (HeapOf(childId) || !parent) {
    QJX_AssertFail();
    return FALSE;
  }
  // A request for 0x1000 bytes takes 0x2000 from the parent, before the middleware's own overhead.
  size *= 2;
  void *block = QVS_FndAllocFromExpHeapEx(parent, size, Aligned(alignment));
  if (!block) {
    QJX_AssertFail();
    return FALSE;
  }
  // Starts past the template heaps, whose slots are not reused for children.
  for (u32 i = sHeapInfo.templateCount; i < sHeapInfo.slotCount; i++) {
    if (sHeapInfo.handles[i]) continue;
    FndHeapHandle heap = QVS_FndCreateExpHeapEx(block, size, 0);
    if (!heap) break;
    sHeapInfo.handles[i] = heap;
    sHeapInfo.parents[i] = parent;
    sHeapInfo.rawBlocks[i] = block;
    // From here the child id resolves to the new heap; until then it still points to the empty
    // slot.
    sHeapInfo.slotOfId[childId] = (u8)i;
    return TRUE;
  }
  // No slot for the child: its block goes back, kept it would be lost to the
  // parent for the run.
  QVS_FndFreeToExpHeap(parent, block);
  QJX_AssertFail();
  return FALSE;
}

// Shared by both allocation calls: adds room for the header, writes the heap's id into it and
// counts the block. A caller must be ready for null.
void *Allocate(u32 heapId, u32 size, int alignment) {
  u8 *block = nullptr;
  if (heapId < sHeapInfo.idCount) {
    FndHeapHandle heap = HeapOf(heapId);
    if (!heap) {
      QJX_AssertFail();
    } else {
      // Unlike Create, this may run in an interrupt, so the free list is guarded against being
      // changed halfway through.
      const OSIntrMode e = OS_DisableInterrupts();
      block = static_cast<u8 *>(QVS_FndAllocFromExpHeapEx(heap, size + HEAP_BLOCK_HEADER, Aligned(alignment)));
      OS_RestoreInterrupts(e);
    }
  }
  if (!block) {
    // When sub_02037D78 answers nonzero, the error screen is called before null goes back to the
    // caller.
    if (sub_02037D78()) PrintErrorMessageAndReset();
    return nullptr;
  }
  SetHeaderId(block, heapId);
  sHeapInfo.blockCounts[heapId]++;
  return block + HEAP_BLOCK_HEADER;
}

// Counts a block off its heap; false when none is counted: the block was
// freed already, and freeing it again would link it into the free list twice.
bool CountOff(u32 heapId) {
  // The count is a total for the heap, not a mark on the block. It has to be taken down before the
  // block is released, since a zero here stops the free.
  if (sHeapInfo.blockCounts[heapId] == 0) {
    QJX_heap_c_dummy_return_true(heapId);
    Misuse(heapId, "a free with no live block counted: nothing freed");
    return false;
  }
  sHeapInfo.blockCounts[heapId]--;
  return true;
}

} // namespace

BOOL Heap_Create(u32 parentId, u32 childId, u32 size) { return Create(parentId, childId, size, 4); }
BOOL Heap_CreateAtEnd(u32 parentId, u32 childId, u32 size) { return Create(parentId, childId, size, -4); }

// Meant for children, since a template heap has no parent to take its memory back. Blocks still
// inside go with the heap, so pointers to them must not be used afterwards. An id without a heap
// is ignored.
void Heap_Destroy(u32 heapId) {
  if (InInterrupt()) QJX_AssertFail();
  FndHeapHandle heap = HeapOf(heapId);
  if (!heap) return;
  // Read now because the id is pointed at the empty slot at the end.
  const u32 slot = sHeapInfo.slotOfId[heapId];
  // The child heap is taken down before its memory returns to the parent, which may hand it out
  // again.
  QVS_FndDestroyExpHeap(heap);
  if (sHeapInfo.parents[slot] && sHeapInfo.rawBlocks[slot])
    QVS_FndFreeToExpHeap(sHeapInfo.parents[slot], sHeapInfo.rawBlocks[slot]);
  else
    QJX_AssertFail();
  sHeapInfo.handles[slot] = nullptr;
  sHeapInfo.parents[slot] = nullptr;
  sHeapInfo.rawBlocks[slot] = nullptr;
  // Frees the id, so Heap_Create can use it for a new child.
  sHeapInfo.slotOfId[heapId] = (u8)sHeapInfo.noHeapSlot;
}

void *Heap_Alloc(u32 heapId, u32 size) { return Allocate(heapId, size, 4); }
void *Heap_AllocAtEnd(u32 heapId, u32 size) { return Allocate(heapId, size, -4); }

// Finds the heap from the id in the block's header, so the pointer must be one that Heap_Alloc or
// Heap_AllocAtEnd returned.
void Heap_Free(void *ptr) {
  if (!ptr) {
    QJX_AssertFail();
    return;
  }
  u8 *block = BlockOf(ptr);
  const u32 heapId = HeaderId(block);
  FndHeapHandle heap = HeapOf(heapId);
  if (!heap) {
    QJX_AssertFail();
    return;
  }
  if (!CountOff(heapId)) return;
  const OSIntrMode e = OS_DisableInterrupts();
  QVS_FndFreeToExpHeap(heap, block);
  OS_RestoreInterrupts(e);
}

// Works like Heap_Free, but the caller also names the heap and the header must agree. It asserts
// in an interrupt, which is why the release has no interrupt guard.
void Heap_FreeExplicit(u32 heapId, void *ptr) {
  if (InInterrupt()) QJX_AssertFail();
  FndHeapHandle heap = HeapOf(heapId);
  if (!ptr || !heap) {
    QJX_AssertFail();
    return;
  }
  u8 *block = BlockOf(ptr);
  // A block of another heap returned to this one would corrupt both.
  if (HeaderId(block) != heapId) {
    Misuse(heapId, "a block of another heap: nothing freed");
    return;
  }
  if (!CountOff(heapId)) return;
  QVS_FndFreeToExpHeap(heap, block);
}

// Shrinks a block in place, so the pointer stays good. A size above the present one asserts and
// changes nothing. The pointer must not be null, because the header is read at once.
void Heap_Realloc(void *ptr, u32 newSize) {
  if (InInterrupt()) QJX_AssertFail();
  u8 *block = BlockOf(ptr);
  FndHeapHandle heap = HeapOf(HeaderId(block));
  if (!heap || QVS_FndGetSizeForMBlockExpHeap(block) < newSize + HEAP_BLOCK_HEADER) {
    QJX_AssertFail();
    return;
  }
  QVS_FndResizeForMBlockExpHeap(heap, block, newSize + HEAP_BLOCK_HEADER);
}

// Allocations need HEAP_BLOCK_HEADER bytes beyond their size, so this whole figure can't be had as
// one block.
u32 HeapExp_FndGetTotalFreeSize(u32 heapId) {
  FndHeapHandle heap = HeapOf(heapId);
  if (!heap) {
    QJX_AssertFail();
    return 0;
  }
  return QVS_FndGetTotalFreeSizeForExpHeap(heap);
}

// Blocks taken through the allocator bypass Allocate: they carry no heap id and aren't counted, so
// they must go back through the allocator and not Heap_Free.
void HeapExp_FndInitAllocator(FndAllocator *allocator, u32 heapId, int alignment) {
  FndHeapHandle heap = HeapOf(heapId);
  if (!heap) {
    QJX_AssertFail();
    return;
  }
  // What is allocated through it holds the PC's 8-byte pointers.
  const int sign = alignment < 0 ? -1 : 1;
  // Lifts the size of the alignment to 8 and puts the sign back: -4 gives -8, 0 gives 8, 16 stays.
  QVS_FndInitAllocatorForExpHeap(allocator, heap, sign * (alignment * sign < 8 ? 8 : alignment * sign));
}

BOOL QJX_heap_c_dummy_return_true(u32) { return TRUE; }

} // namespace QZ_NS

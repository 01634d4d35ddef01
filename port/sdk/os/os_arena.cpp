/*
 * Gives out simulated console memory in two stages. An arena is a pair of bounds that allocations
 * move inwards, and nothing here takes such memory back piece by piece. OS_InitAlloc turns a range
 * into a table of heap descriptors, OS_CreateHeap fills a descriptor with one free cell, and
 * blocks then move between that heap's address-sorted free list and its unordered allocated list.
 * The lists are threaded through headers in the memory itself, so writing below a block damages
 * them. List edits run with interrupts disabled, and Desc is the usual gate that turns an arena
 * and heap number into a descriptor.
 */
#include "os/os_arena.h"

#include <cstdint>
#include <cstdio>
#include <initializer_list>

#include "base/machine_mem.h"
#include "os/os_system.h"
#include "os/os_thread.h"
#include "hw/sim_hw.h"

QZ_MACHBSS OSArenaInfo s_HW_ARENA_INFO_BUF;
// Set by OS_InitAlloc and nulled by OS_ClearAlloc. The table it points to lies inside the range
// given to OS_InitAlloc, so that memory must stay untouched while the arena has heaps.
QZ_MACHBSS OSHeapInfo *OSiHeapInfo[OS_ARENA_MAX];
QZ_MACHBSS int OSi_Initialized;
// Both are -1 while no heap owns the extra area. They are set and reset as a pair, and
// ExtraHeapExists treats either one as a claim.
QZ_MACHDATA s32 OSi_ExtraHeapArenaId = -1;
QZ_MACHDATA s32 OSi_ExtraHeapHandle = -1;

// Console addresses of the memories the host does not simulate; nothing
// allocates from their arenas.
constexpr uintptr_t CONSOLE_ITCM_ARENA_LO = 0x01FF8000;
constexpr uintptr_t CONSOLE_ITCM_END = 0x02000000;
constexpr uintptr_t CONSOLE_DTCM_ARENA_LO = 0x027E0000;
constexpr uintptr_t CONSOLE_DTCM_STACK_BOUND = 0x027E3F80;
// Serves as both the low and the high bound, which makes this arena empty.
constexpr uintptr_t CONSOLE_WRAM_MAIN = 0x037F8000;

// Offsets into main memory. The arena starts above the first 0x8000 bytes, which are the extra
// heap area, so the two never share cells.
constexpr u32 MAIN_ARENA_LO = 0xE3E0;
constexpr u32 MAIN_ARENA_HI = 0x7C0000;
constexpr u32 SHARED_ARENA_LO = 0x7FF000;
constexpr u32 SHARED_ARENA_HI = 0x7FF800 - 0x160 - 0x20;
constexpr u32 SUBPRIV_ARENA_SIZE = 0x3F000;
// A header plus one alignment unit. Splits leave no free remainder smaller than this: it goes
// along with the block instead.
constexpr u32 MIN_CELL = 64;
constexpr u32 HEADER = sizeof(OSiHeapCell);

static bool ValidId(OSArenaId id) { return id >= 0 && id < OS_ARENA_MAX; }
// The mask works for powers of two only: 0x21 rounded up to 32 is (0x21 + 0x1F) & ~0x1F = 0x40.
static uintptr_t RoundUp(uintptr_t v, uintptr_t a) { return (v + a - 1) & ~(a - 1); }
static uintptr_t RoundDown(uintptr_t v, uintptr_t a) { return v & ~(a - 1); }
static u8 *Main(void) { return s_HW_MAIN_MEM; }

// ---- Arenas ----

void *OS_GetInitArenaLo(OSArenaId id) {
  switch (id) {
  case OS_ARENA_MAIN: return Main() + MAIN_ARENA_LO;
  case OS_ARENA_MAIN_SUBPRIV: return s_HW_MAIN_MEM_SUB;
  case OS_ARENA_ITCM: return (void *)CONSOLE_ITCM_ARENA_LO;
  case OS_ARENA_DTCM: return (void *)CONSOLE_DTCM_ARENA_LO;
  case OS_ARENA_SHARED: return Main() + SHARED_ARENA_LO;
  case OS_ARENA_WRAM_MAIN: return (void *)CONSOLE_WRAM_MAIN;
  case OS_ARENA_WRAM_SUBPRIV: return s_HW_PRV_WRAM;
  // OS_ARENA_WRAM_SUB ends up here too. Its bounds become null, and both arena allocators answer
  // null for a null bound.
  default: return nullptr;  // extended main memory is never enabled here
  }
}

void *OS_GetInitArenaHi(OSArenaId id) {
  switch (id) {
  case OS_ARENA_MAIN: return Main() + MAIN_ARENA_HI;
  case OS_ARENA_MAIN_SUBPRIV: return s_HW_MAIN_MEM_SUB + SUBPRIV_ARENA_SIZE;
  case OS_ARENA_ITCM: return (void *)CONSOLE_ITCM_END;
  case OS_ARENA_DTCM: return (void *)CONSOLE_DTCM_STACK_BOUND;
  case OS_ARENA_SHARED: return Main() + SHARED_ARENA_HI;
  case OS_ARENA_WRAM_MAIN: return (void *)CONSOLE_WRAM_MAIN;
  case OS_ARENA_WRAM_SUBPRIV: return s_HW_PRV_WRAM + SIM_PRV_WRAM_SIZE;
  default: return nullptr;
  }
}

void OS_InitArenaLo(OSArenaId id) { OS_SetArenaLo(id, OS_GetInitArenaLo(id)); }
void OS_InitArenaHi(OSArenaId id) { OS_SetArenaHi(id, OS_GetInitArenaHi(id)); }
void OS_InitArenaHiAndLo(OSArenaId id) {
  OS_InitArenaLo(id);
  OS_InitArenaHi(id);
}

void OS_InitArena(void) {
  // A second run would put the bounds back and hand out memory that is already in use.
  if (OSi_Initialized) return;
  OSi_Initialized = 1;
  for (OSArenaId id : {OS_ARENA_MAIN, OS_ARENA_ITCM, OS_ARENA_DTCM, OS_ARENA_SHARED, OS_ARENA_WRAM_MAIN,
                       OS_ARENA_MAIN_SUBPRIV})
    OS_InitArenaHiAndLo(id);
  OS_SetArenaLo(OS_ARENA_MAINEX, nullptr);
  OS_SetArenaHi(OS_ARENA_MAINEX, nullptr);
}

// Has no run-once guard: a later call resets these bounds, and whatever was allocated from them no
// longer counts.
void OS_InitArena7(void) {
  for (OSArenaId id : {OS_ARENA_MAIN_SUBPRIV, OS_ARENA_WRAM_SUB, OS_ARENA_WRAM_SUBPRIV}) OS_InitArenaHiAndLo(id);
}

void OS_InitArenaEx(void) { OS_InitArenaHiAndLo(OS_ARENA_MAINEX); }

void *OS_GetArenaLo(OSArenaId id) { return ValidId(id) ? s_HW_ARENA_INFO_BUF.lo[id] : nullptr; }
void *OS_GetArenaHi(OSArenaId id) { return ValidId(id) ? s_HW_ARENA_INFO_BUF.hi[id] : nullptr; }

void OS_SetArenaLo(OSArenaId id, void *lo) {
  if (ValidId(id)) s_HW_ARENA_INFO_BUF.lo[id] = lo;
}

void OS_SetArenaHi(OSArenaId id, void *hi) {
  if (ValidId(id)) s_HW_ARENA_INFO_BUF.hi[id] = hi;
}

OSArenaInfo *OS_GetArenaInfo(void) { return &s_HW_ARENA_INFO_BUF; }

// Rounds both the block's start and its end, so the next block of the same alignment follows
// without a gap. With lo 0x1004, size 10 and align 4, the alignment is raised to 8, the block
// starts at 0x1008 and the new bound is 0x1018. The alignment must be a power of two; on failure
// the bound stays where it was.
void *OS_AllocFromArenaLo(OSArenaId id, u32 size, u32 align) {
  uintptr_t lo = (uintptr_t)OS_GetArenaLo(id);
  if (!lo) return nullptr;
  uintptr_t a = align > 8 ? align : 8;
  uintptr_t result = RoundUp(lo, a);
  uintptr_t newLo = RoundUp(result + size, a);
  if (newLo > (uintptr_t)OS_GetArenaHi(id)) return nullptr;
  OS_SetArenaLo(id, (void *)newLo);
  return (void *)result;
}

// Mirror of OS_AllocFromArenaLo: with hi 0x2005, size 10 and align 16, the top becomes 0x2000,
// 0x1FF6 rounds down to 0x1FF0, and that is both the block and the new bound.
void *OS_AllocFromArenaHi(OSArenaId id, u32 size, u32 align) {
  uintptr_t hi = (uintptr_t)OS_GetArenaHi(id);
  if (!hi) return nullptr;
  uintptr_t a = align > 8 ? align : 8;
  uintptr_t top = RoundDown(hi, a);
  // Compares the room before subtracting, so that a huge size cannot wrap top - size around to a
  // high address.
  if (top - (uintptr_t)OS_GetArenaLo(id) < size) return nullptr;
  uintptr_t result = RoundDown(top - size, a);
  // Rounding down can still pass the low bound after the size fitted: lo 0x1008, top 0x1020, size
  // 20 and align 16 give 0x100C, then 0x1000.
  if (result < (uintptr_t)OS_GetArenaLo(id)) return nullptr;
  OS_SetArenaHi(id, (void *)result);
  return (void *)result;
}

// ---- Cell lists ----

static uintptr_t End(const OSiHeapCell *c) { return (uintptr_t)c + (u32)c->size; }

// Returns the new head, which the caller must store back into the descriptor.
static OSiHeapCell *ListAddFront(OSiHeapCell *list, OSiHeapCell *cell) {
  cell->next = list;
  cell->prev = nullptr;
  if (list) list->prev = cell;
  return cell;
}

// The head changes only if the cell had no predecessor. The cell keeps its old links, so callers
// read them before or overwrite them by inserting it elsewhere.
static OSiHeapCell *ListExtract(OSiHeapCell *list, OSiHeapCell *cell) {
  if (cell->next) cell->next->prev = cell->prev;
  if (cell->prev) cell->prev->next = cell->next;
  else list = cell->next;
  return list;
}

// Inserts by address and merges with the neighbours it touches.
static OSiHeapCell *ListInsert(OSiHeapCell *list, OSiHeapCell *cell) {
  OSiHeapCell *prev = nullptr, *next = list;
  // Stops at the first free cell above the new one. That leaves prev and next as the only two
  // cells it can touch.
  while (next && next < cell) {
    prev = next;
    next = next->next;
  }
  cell->next = next;
  cell->prev = prev;
  if (next) {
    next->prev = cell;
    // The upper neighbour is merged first, so the grown cell can then be folded into the lower
    // one. Returning [0x140,0x180) between free [0x100,0x140) and [0x180,0x1C0) makes it 0x80
    // bytes here, and the lower cell 0xC0 below.
    if (End(cell) == (uintptr_t)next) {
      cell->size += next->size;
      cell->next = next->next;
      if (cell->next) cell->next->prev = cell;
    }
  }
  // Without a lower neighbour the cell is the new head.
  if (!prev) return cell;
  prev->next = cell;
  if (End(prev) == (uintptr_t)cell) {
    prev->size += cell->size;
    prev->next = cell->next;
    if (prev->next) prev->next->prev = prev;
  }
  return list;
}

// Writes a header into the start of the range, overwriting what lay there. The range must be
// aligned and hold at least the header.
static OSiHeapCell *NewCell(uintptr_t start, uintptr_t end) {
  OSiHeapCell *c = (OSiHeapCell *)start;
  c->prev = c->next = nullptr;
  c->size = (s32)(end - start);
  return c;
}

// ---- Heaps ----

static OSHeapInfo *Info(OSArenaId id) { return ValidId(id) ? OSiHeapInfo[id] : nullptr; }

// The descriptor of a heap in use, the current heap for a negative number.
static OSHeapDescriptor *Desc(OSArenaId id, OSHeapHandle heap) {
  OSHeapInfo *info = Info(id);
  if (!info || !info->heapArray) return nullptr;
  if (heap < 0) heap = info->currentHeap;
  // Tested after the swap, because the current heap may itself be -1 or a number OS_SetCurrentHeap
  // stored without checking.
  if (heap < 0 || heap >= info->numHeaps) return nullptr;
  OSHeapDescriptor *hd = &info->heapArray[heap];
  return hd->size >= 0 ? hd : nullptr;
}

// Lays out the 32-byte info, then 24 bytes per descriptor, then the usable memory. With start
// 0x1000 and 5 heaps the table ends at 0x1098 and the result is 0x10A0. Heaps must be created from
// the returned address on, or their cells would overwrite the table. No heap exists yet and none
// is current.
void *OS_InitAlloc(OSArenaId id, void *start, void *end, int numHeaps) {
  if (!ValidId(id)) return nullptr;
  OSIntrMode e = OS_DisableInterrupts();
  OSHeapInfo *info = (OSHeapInfo *)start;
  info->heapArray = (OSHeapDescriptor *)(info + 1);
  info->numHeaps = numHeaps;
  info->currentHeap = -1;
  // A size of -1 marks a free slot, which is what FirstUnused looks for.
  for (int i = 0; i < numHeaps; i++) info->heapArray[i] = {-1, nullptr, nullptr};
  info->arenaStart = (void *)RoundUp((uintptr_t)(info->heapArray + numHeaps), OS_HEAP_ALIGNMENT);
  info->arenaEnd = (void *)RoundDown((uintptr_t)end, OS_HEAP_ALIGNMENT);
  OSiHeapInfo[id] = info;
  OS_RestoreInterrupts(e);
  return info->arenaStart;
}

void OS_ClearAlloc(OSArenaId id) {
  if (ValidId(id)) OSiHeapInfo[id] = nullptr;
}

// Rounds the range inwards and makes it one free cell: [0x1008,0x10F0) becomes [0x1020,0x10E0),
// 0xC0 bytes. The old lists are dropped, and the range must still hold a cell after rounding.
static void MakeHeap(OSHeapDescriptor *hd, uintptr_t start, uintptr_t end) {
  start = RoundUp(start, OS_HEAP_ALIGNMENT);
  end = RoundDown(end, OS_HEAP_ALIGNMENT);
  hd->size = (s32)(end - start);
  hd->free = NewCell(start, end);
  hd->allocated = nullptr;
}

// Handles are indexes into the table, so the number of a destroyed heap is given out again.
static OSHeapHandle FirstUnused(OSHeapInfo *info) {
  if (!info || !info->heapArray) return -1;
  for (int i = 0; i < info->numHeaps; i++)
    if (info->heapArray[i].size < 0) return i;
  return -1;
}

// Returns -1 if the arena has no table or no free slot. The new heap does not become current;
// OS_SetCurrentHeap does that.
OSHeapHandle OS_CreateHeap(OSArenaId id, void *start, void *end) {
  OSIntrMode e = OS_DisableInterrupts();
  OSHeapHandle h = FirstUnused(Info(id));
  if (h >= 0) MakeHeap(&Info(id)->heapArray[h], (uintptr_t)start, (uintptr_t)end);
  OS_RestoreInterrupts(e);
  return h;
}

static bool ExtraHeapExists(void) { return OSi_ExtraHeapArenaId != -1 || OSi_ExtraHeapHandle != -1; }

OSHeapHandle OS_CreateExtraHeap(OSArenaId id) {
  if (OS_IsRunOnQvw() || ExtraHeapExists()) return -1;
  OSIntrMode e = OS_DisableInterrupts();
  OSHeapHandle h = FirstUnused(Info(id));
  if (h >= 0) {
    MakeHeap(&Info(id)->heapArray[h], (uintptr_t)Main(), (uintptr_t)Main() + OS_EXTRA_HEAP_SIZE);
    OSi_ExtraHeapArenaId = id;
    OSi_ExtraHeapHandle = h;
  }
  OS_RestoreInterrupts(e);
  return h;
}

// Call only after Desc has succeeded for the same arguments, since Info(id) is used here without a
// null test.
static OSHeapHandle Resolve(OSArenaId id, OSHeapHandle heap) { return heap < 0 ? Info(id)->currentHeap : heap; }

void OS_DestroyHeap(OSArenaId id, OSHeapHandle heap) {
  OSHeapDescriptor *hd = Desc(id, heap);
  if (!hd) return;
  // The saved extra handle is a real index; a raw negative number would not match it below.
  heap = Resolve(id, heap);
  // This alone frees the slot; the cells stay in memory as they were. If the heap was current,
  // Desc gives null for negative numbers until the slot is reused or another heap is chosen.
  hd->size = -1;
  if (OSi_ExtraHeapArenaId == id && OSi_ExtraHeapHandle == heap) OSi_ExtraHeapArenaId = OSi_ExtraHeapHandle = -1;
}

void OS_AddToHeap(OSArenaId id, OSHeapHandle heap, void *start, void *end) {
  OSHeapDescriptor *hd = Desc(id, heap);
  if (!hd) return;
  uintptr_t s = RoundUp((uintptr_t)start, OS_HEAP_ALIGNMENT), t = RoundDown((uintptr_t)end, OS_HEAP_ALIGNMENT);
  // Ranges too small to hold one aligned unit are ignored.
  if (t <= s) return;
  OSIntrMode e = OS_DisableInterrupts();
  hd->free = ListInsert(hd->free, NewCell(s, t));
  // The size must grow with the list, as OS_CheckHeap expects it to equal the sum of all cells.
  hd->size += (s32)(t - s);
  OS_RestoreInterrupts(e);
}

// The extra area can belong to one heap only: a second add would lay the
// same cells into two lists.
void OS_AddExtraAreaToHeap(OSArenaId id, OSHeapHandle heap) {
  if (OS_IsRunOnQvw() || ExtraHeapExists() || !Desc(id, heap)) return;
  OS_AddToHeap(id, heap, Main(), Main() + OS_EXTRA_HEAP_SIZE);
  OSi_ExtraHeapArenaId = id;
  // Stores the real index, so that changing the current heap later does not move the ownership.
  OSi_ExtraHeapHandle = Resolve(id, heap);
}

// Forgets every block and any range added since, then rebuilds the heap over the given range.
// Pointers handed out earlier must not be freed afterwards.
void OS_ClearHeap(OSArenaId id, OSHeapHandle heap, void *start, void *end) {
  OSHeapDescriptor *hd = Desc(id, heap);
  if (!hd) return;
  OSIntrMode e = OS_DisableInterrupts();
  MakeHeap(hd, (uintptr_t)start, (uintptr_t)end);
  OS_RestoreInterrupts(e);
}

// Only the extra heap itself goes back to the extra area: any other heap
// cleared over it would share its cells with the extra heap.
void OS_ClearExtraHeap(OSArenaId id, OSHeapHandle heap) {
  if (OS_IsRunOnQvw() || !Desc(id, heap)) return;
  if (OSi_ExtraHeapArenaId != id || OSi_ExtraHeapHandle != Resolve(id, heap)) return;
  OS_ClearHeap(id, heap, Main(), Main() + OS_EXTRA_HEAP_SIZE);
}

OSHeapHandle OS_SetCurrentHeap(OSArenaId id, OSHeapHandle heap) {
  OSHeapInfo *info = Info(id);
  if (!info) return -1;
  OSHeapHandle old = info->currentHeap;
  info->currentHeap = heap;
  return old;
}

// First fit over the free list. A size of 100 needs 160 bytes with header and rounding. A 224-byte
// cell is split, leaving 64; a 192-byte cell would leave 32, less than MIN_CELL, so it is handed
// out whole with 160 usable bytes.
void *OS_AllocFromHeap(OSArenaId id, OSHeapHandle heap, u32 size) {
  OSHeapDescriptor *hd = Desc(id, heap);
  if (!hd) return nullptr;
  // In 64 bits: a size near 4 GB must not wrap into a small cell.
  u64 need = ((u64)size + HEADER + OS_HEAP_ALIGNMENT - 1) & ~(u64)(OS_HEAP_ALIGNMENT - 1);
  OSIntrMode e = OS_DisableInterrupts();
  OSiHeapCell *cell = hd->free;
  while (cell && (u64)(u32)cell->size < need) cell = cell->next;
  if (!cell) {
    OS_RestoreInterrupts(e);
    return nullptr;
  }
  if ((u64)(u32)cell->size - need >= MIN_CELL) {
    // The remainder takes over the cell's place in the list; its address still lies between the
    // same neighbours, so the order holds. End(cell) has to be read before the size shrinks below.
    OSiHeapCell *rest = NewCell((uintptr_t)cell + need, End(cell));
    rest->prev = cell->prev;
    rest->next = cell->next;
    if (rest->next) rest->next->prev = rest;
    if (rest->prev) rest->prev->next = rest;
    else hd->free = rest;
    cell->size = (s32)need;
  } else {
    hd->free = ListExtract(hd->free, cell);
  }
  hd->allocated = ListAddFront(hd->allocated, cell);
  OS_RestoreInterrupts(e);
  return (u8 *)cell + HEADER;
}

// The pointer must come from OS_AllocFromHeap on this same heap, since neither the header nor the
// list is verified. The heap's size stays the same, because it counts free and allocated cells
// alike.
void OS_FreeToHeap(OSArenaId id, OSHeapHandle heap, void *ptr) {
  OSHeapDescriptor *hd = Desc(id, heap);
  if (!hd || !ptr) return;
  OSIntrMode e = OS_DisableInterrupts();
  OSiHeapCell *cell = (OSiHeapCell *)((u8 *)ptr - HEADER);
  // Has to come before the insert, which overwrites the links that this step needs.
  hd->allocated = ListExtract(hd->allocated, cell);
  hd->free = ListInsert(hd->free, cell);
  OS_RestoreInterrupts(e);
}

// Unlike OS_ClearHeap, keeps all the ranges the heap has gathered; neighbouring cells merge as
// they return.
void OS_FreeAllToHeap(OSArenaId id, OSHeapHandle heap) {
  OSHeapDescriptor *hd = Desc(id, heap);
  if (!hd) return;
  OSIntrMode e = OS_DisableInterrupts();
  while (OSiHeapCell *cell = hd->allocated) {
    hd->allocated = ListExtract(hd->allocated, cell);
    hd->free = ListInsert(hd->free, cell);
  }
  OS_RestoreInterrupts(e);
}

// Cuts one heap's free cells out of [start, end), widening the range over
// the cells it takes whole.
static void CutFreeCells(OSHeapDescriptor *hd, uintptr_t &start, uintptr_t &end) {
  OSiHeapCell *cell = hd->free;
  while (cell && End(cell) <= start) cell = cell->next;
  // The list is sorted, so the first cell at or beyond the end finishes the search.
  while (cell && (uintptr_t)cell < end) {
    OSiHeapCell *next = cell->next;
    uintptr_t c = (uintptr_t)cell, cEnd = End(cell);
    // Asks whether what would remain on either side is too small to stay a cell. For a start of
    // 0x1000, a cell at 0xFE0 leaves 32 bytes and is taken from its front, while one at 0xFC0
    // leaves 64 and keeps them. Behind the end, fewer than 64 bytes are taken along.
    bool frontInside = c >= start - HEADER, endInside = cEnd < end + MIN_CELL;
    // The whole cell goes, and the bounds widen over its small edges so the caller knows it owns
    // them.
    if (frontInside && endInside) {
      hd->free = ListExtract(hd->free, cell);
      hd->size -= cell->size;
      if (c < start) start = c;
      if (cEnd > end) end = cEnd;
    } else if (frontInside) {
      // The front goes and the tail stays, taking the old cell's place in the list. The cell
      // reaches past the end, so no later one can overlap and the search is over.
      OSiHeapCell *rest = NewCell(end, cEnd);
      rest->prev = cell->prev;
      rest->next = cell->next;
      if (rest->next) rest->next->prev = rest;
      if (rest->prev) rest->prev->next = rest;
      else hd->free = rest;
      hd->size -= (s32)(end - c);
      if (c < start) start = c;
      return;
    } else if (!endInside) {
      // The range lies within the cell, which becomes two. Taking [0x1400,0x1800) from
      // [0x1000,0x2000) leaves 0x400 bytes in front and 0x800 behind, and the heap shrinks by
      // 0x400.
      OSiHeapCell *rest = NewCell(end, cEnd);
      cell->size = (s32)(start - c);
      rest->prev = cell;
      rest->next = cell->next;
      if (rest->next) rest->next->prev = rest;
      cell->next = rest;
      hd->size -= (s32)(end - start);
      return;
    } else {
      // The front stays and the rest goes; the range may reach into further cells, so the loop
      // carries on.
      cell->size = (s32)(start - c);
      hd->size -= (s32)(cEnd - start);
      if (cEnd > end) end = cEnd;
    }
    cell = next;
  }
}

// Checks all heaps before cutting any, so a refusal changes neither the heaps nor the caller's
// bounds. The memory gets no header and leaves the heap sizes: it cannot go to OS_FreeToHeap, but
// OS_AddToHeap can put it back.
void *OS_AllocFixed(OSArenaId id, void **rstart, void **rend) {
  OSHeapInfo *info = Info(id);
  if (!info || !info->heapArray) return nullptr;
  // Rounds outwards, the opposite of MakeHeap: [0x1010,0x1050) becomes [0x1000,0x1060).
  uintptr_t start = RoundDown((uintptr_t)*rstart, OS_HEAP_ALIGNMENT);
  uintptr_t end = RoundUp((uintptr_t)*rend, OS_HEAP_ALIGNMENT);
  OSIntrMode e = OS_DisableInterrupts();
  // Any overlap with a live block refuses, an enclosing block included.
  for (int i = 0; i < info->numHeaps; i++) {
    OSHeapDescriptor *hd = &info->heapArray[i];
    if (hd->size < 0) continue;
    for (OSiHeapCell *c = hd->allocated; c; c = c->next) {
      // Both ranges are half-open, so a block that ends exactly at start does not refuse. The
      // block's header counts as part of it.
      if ((uintptr_t)c < end && End(c) > start) {
        OS_RestoreInterrupts(e);
        return nullptr;
      }
    }
  }
  // The bounds are passed by reference, so widening in one heap carries over to the next.
  for (int i = 0; i < info->numHeaps; i++) {
    OSHeapDescriptor *hd = &info->heapArray[i];
    if (hd->size >= 0) CutFreeCells(hd, start, end);
  }
  OS_RestoreInterrupts(e);
  *rstart = (void *)start;
  *rend = (void *)end;
  return (void *)start;
}

// ---- Queries ----

u32 OS_ReferentSize(OSArenaId id, void *ptr) {
  return (u32)((OSiHeapCell *)((u8 *)ptr - HEADER))->size - HEADER;
}

u32 OSi_GetTotalAllocSize(OSArenaId id, OSHeapHandle heap, int withHeaders) {
  OSHeapDescriptor *hd = Desc(id, heap);
  u32 total = 0;
  for (OSiHeapCell *c = hd ? hd->allocated : nullptr; c; c = c->next)
    total += (u32)c->size - (withHeaders ? 0 : HEADER);
  return total;
}

// Sums over separate cells, so a single block of this size may not be available; OS_GetMaxFreeSize
// tells what is.
u32 OS_GetTotalFreeSize(OSArenaId id, OSHeapHandle heap) {
  OSHeapDescriptor *hd = Desc(id, heap);
  u32 total = 0;
  for (OSiHeapCell *c = hd ? hd->free : nullptr; c; c = c->next) total += (u32)c->size - HEADER;
  return total;
}

// A request for this size fits its cell exactly: a 224-byte cell gives 192, and 192 plus the
// header is 224 again.
u32 OS_GetMaxFreeSize(OSArenaId id, OSHeapHandle heap) {
  OSHeapDescriptor *hd = Desc(id, heap);
  u32 best = 0;
  for (OSiHeapCell *c = hd ? hd->free : nullptr; c; c = c->next)
    if ((u32)c->size - HEADER > best) best = (u32)c->size - HEADER;
  return best;
}

// The next link is read after the visitor returns, so the visitor must not free the block it is
// given. Blocks come newest first within a heap.
void OS_VisitAllocated(OSArenaId id, OSAllocVisitor visitor) {
  OSHeapInfo *info = Info(id);
  if (!info || !info->heapArray) return;
  for (int i = 0; i < info->numHeaps; i++) {
    OSHeapDescriptor *hd = &info->heapArray[i];
    if (hd->size < 0) continue;
    for (OSiHeapCell *c = hd->allocated; c; c = c->next) visitor((u8 *)c + HEADER, (u32)c->size - HEADER);
  }
}

// The number is whatever label the caller passes, not a position in this source.
static s32 CheckFailed(const char *condition, int line) {
  std::printf("OS_CheckHeap: Failed %s in %d\n", condition, line);
  return -1;
}

// Checks one cell of either list; 0 when it is sound.
static int CheckCell(const OSHeapInfo *info, const OSiHeapCell *cell, int firstLine) {
  // The first failed test wins. The address is tested before any field is read, because a stray
  // pointer could not be followed. The test's index is added to the list's base number, so a too
  // small allocated cell reports 926 + 3 = 929.
  const char *what = nullptr;
  int n = 0;
  if (!((uintptr_t)cell >= (uintptr_t)info->arenaStart && (uintptr_t)cell < (uintptr_t)info->arenaEnd))
    what = "InRange(cell, heapInfo->arenaStart, heapInfo->arenaEnd)", n = 0;
  else if ((uintptr_t)cell % OS_HEAP_ALIGNMENT) what = "OFFSET(cell, ALIGNMENT) == 0", n = 1;
  else if (cell->next && cell->next->prev != cell) what = "cell->next == NULL || cell->next->prev == cell", n = 2;
  else if (cell->size < (s32)MIN_CELL) what = "MINOBJSIZE <= cell->size", n = 3;
  else if (cell->size % (s32)OS_HEAP_ALIGNMENT) what = "OFFSET(cell->size, ALIGNMENT) == 0", n = 4;
  return what ? CheckFailed(what, firstLine + n) : 0;
}

// Repeats Desc's tests one by one so that each failure prints its own condition.
s32 OS_CheckHeap(OSArenaId id, OSHeapHandle heap) {
  OSHeapInfo *info = Info(id);
  if (!info || !info->heapArray) return CheckFailed("heapInfo->heapArray", 907);
  if (heap < 0) heap = info->currentHeap;
  if (!(0 <= heap && heap < info->numHeaps)) return CheckFailed("0 <= heap && heap < heapInfo->numHeaps", 908);
  OSHeapDescriptor *hd = &info->heapArray[heap];
  if (!(0 <= hd->size)) return CheckFailed("0 <= hd->size", 911);
  if (hd->allocated && hd->allocated->prev)
    return CheckFailed("hd->allocated == NULL || hd->allocated->prev == NULL", 913);
  s64 total = 0;
  for (OSiHeapCell *c = hd->allocated; c; c = c->next) {
    if (CheckCell(info, c, 926)) return -1;
    total += c->size;
    // Besides catching bad sizes, this ends a list that loops: cells add at least 64 bytes each,
    // so the sum soon passes the heap's size.
    if (!(0 < total && total <= hd->size)) return CheckFailed("0 < total && total <= hd->size", 933);
  }
  if (hd->free && hd->free->prev) return CheckFailed("hd->free == NULL || hd->free->prev == NULL", 941);
  s32 freeBytes = 0;
  for (OSiHeapCell *c = hd->free; c; c = c->next) {
    if (CheckCell(info, c, 955)) return -1;
    // Strictly below: two free cells that merely touch also fail, since ListInsert would have
    // merged them.
    if (c->next && !(End(c) < (uintptr_t)c->next))
      return CheckFailed("cell->next == NULL || (char *)cell + cell->size < (char *)cell->next", 960);
    total += c->size;
    freeBytes += c->size - (s32)HEADER;
    if (!(0 < total && total <= hd->size)) return CheckFailed("0 < total && total <= hd->size", 964);
  }
  if (total != hd->size) return CheckFailed("total == hd->size", 971);
  return freeBytes;
}

void OS_DumpHeap(OSArenaId id, OSHeapHandle heap) {}

// ---- Memory tests ----

// The successor model's memories are not simulated: nothing lies in them.
int OS_IsOnMainMemory(const void *p) {
  if (OS_IsRunOnQvw()) return 0;
  // Compares against the host buffer, whereas the work-RAM tests below compare the raw pointer
  // value with console addresses.
  return (const u8 *)p >= Main() && (const u8 *)p < Main() + SIM_MAIN_MEM_SIZE;
}
int OS_IsOnExtendedMainMemory(const void *p) { return 0; }
int OS_IsOnWramB(const void *p) {
  // Covers 0x3740000 to 0x377FFFF; the bank C test covers the 256 KB just below.
  return OS_IsRunOnQvw() && (uintptr_t)p > 0x373FFFF && (uintptr_t)p < 0x3780000;
}
int OS_IsOnWramC(const void *p) {
  return OS_IsRunOnQvw() && (uintptr_t)p > 0x36FFFFF && (uintptr_t)p < 0x3740000;
}
int OS_IsOnWramA(const void *p) { return 0; }
int OS_IsOnWram0(const void *p) { return 0; }
int OS_IsOnWram1(const void *p) { return 0; }
int OS_IsOnWram(const void *p) {
  return OS_IsOnWramA(p) || OS_IsOnWramB(p) || OS_IsOnWramC(p) || OS_IsOnWram0(p) || OS_IsOnWram1(p);
}
int OS_IsOnVram(const void *p) { return 0; }
int OS_IsOnDtcm(const void *p) { return 0; }
int OS_IsOnItcm(const void *p) { return 0; }
int OS_IsOnArm7PrvWram(const void *p) { return 0; }

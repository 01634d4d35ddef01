// Arenas and OS heaps. Arenas are ranges of the simulated console memories
// whose low and high bounds allocations move towards each other; an OS heap
// is a first-fit list of 32-byte-aligned cells inside an arena. All of it is
// machine memory, so a reset brings back the arenas of the snapshot.
#pragma once
#include "base/qz_types.h"

typedef int OSArenaId;
typedef s32 OSHeapHandle;

enum : int {
  OS_ARENA_MAIN = 0,
  OS_ARENA_MAIN_SUBPRIV = 1,
  OS_ARENA_MAINEX = 2,
  OS_ARENA_ITCM = 3,
  OS_ARENA_DTCM = 4,
  OS_ARENA_SHARED = 5,
  OS_ARENA_WRAM_MAIN = 6,
  OS_ARENA_WRAM_SUB = 7,
  OS_ARENA_WRAM_SUBPRIV = 8,
  OS_ARENA_MAX = 9,
};

constexpr u32 OS_HEAP_ALIGNMENT = 32;
constexpr u32 OS_EXTRA_HEAP_SIZE = 0x8000;  // the first 32 KB of main memory

// A cell's header, in front of every block.
struct OSiHeapCell {
  OSiHeapCell *prev;
  OSiHeapCell *next;
  s32 size;  // bytes including the header
  u8 pad[12];
};
static_assert(sizeof(OSiHeapCell) == 32);

struct OSHeapDescriptor {
  s32 size;  // bytes of the heap's cells; -1: unused
  OSiHeapCell *free;
  OSiHeapCell *allocated;
};
static_assert(sizeof(OSHeapDescriptor) == 24);

// Lies at the start of the range given to OS_InitAlloc.
struct OSHeapInfo {
  s32 currentHeap;  // -1: none
  s32 numHeaps;
  void *arenaStart;
  void *arenaEnd;
  OSHeapDescriptor *heapArray;
};

// 9 low bounds, then 9 high bounds.
struct OSArenaInfo {
  void *lo[OS_ARENA_MAX];
  void *hi[OS_ARENA_MAX];
};

typedef void (*OSAllocVisitor)(void *block, u32 size);

extern "C" {
extern OSArenaInfo s_HW_ARENA_INFO_BUF;
extern OSHeapInfo *OSiHeapInfo[OS_ARENA_MAX];
extern int OSi_Initialized;
extern s32 OSi_ExtraHeapArenaId;
extern s32 OSi_ExtraHeapHandle;

// Arenas. Ids of 9 or more read as null and change nothing.
void OS_InitArena(void);
void OS_InitArena7(void);
void OS_InitArenaEx(void);
void *OS_GetArenaLo(OSArenaId id);
void *OS_GetArenaHi(OSArenaId id);
void OS_SetArenaLo(OSArenaId id, void *lo);
void OS_SetArenaHi(OSArenaId id, void *hi);
void OS_InitArenaLo(OSArenaId id);
void OS_InitArenaHi(OSArenaId id);
void OS_InitArenaHiAndLo(OSArenaId id);
void *OS_GetInitArenaLo(OSArenaId id);
void *OS_GetInitArenaHi(OSArenaId id);
OSArenaInfo *OS_GetArenaInfo(void);
void *OS_AllocFromArenaLo(OSArenaId id, u32 size, u32 align);
void *OS_AllocFromArenaHi(OSArenaId id, u32 size, u32 align);

// Heaps. A negative heap number means the current heap; a number that names
// no heap in use gives null or changes nothing.
void *OS_InitAlloc(OSArenaId id, void *start, void *end, int numHeaps);
void OS_ClearAlloc(OSArenaId id);
OSHeapHandle OS_CreateHeap(OSArenaId id, void *start, void *end);
OSHeapHandle OS_CreateExtraHeap(OSArenaId id);
void OS_DestroyHeap(OSArenaId id, OSHeapHandle heap);
void OS_AddToHeap(OSArenaId id, OSHeapHandle heap, void *start, void *end);
void OS_AddExtraAreaToHeap(OSArenaId id, OSHeapHandle heap);
void OS_ClearHeap(OSArenaId id, OSHeapHandle heap, void *start, void *end);
void OS_ClearExtraHeap(OSArenaId id, OSHeapHandle heap);
OSHeapHandle OS_SetCurrentHeap(OSArenaId id, OSHeapHandle heap);
void *OS_AllocFromHeap(OSArenaId id, OSHeapHandle heap, u32 size);
void OS_FreeToHeap(OSArenaId id, OSHeapHandle heap, void *ptr);
void OS_FreeAllToHeap(OSArenaId id, OSHeapHandle heap);
// Takes [*start, *end) out of every heap; widens the bounds to the cells it
// took and returns the start, or null over a live block.
void *OS_AllocFixed(OSArenaId id, void **rstart, void **rend);

u32 OS_ReferentSize(OSArenaId id, void *ptr);
u32 OSi_GetTotalAllocSize(OSArenaId id, OSHeapHandle heap, int withHeaders);
u32 OS_GetTotalFreeSize(OSArenaId id, OSHeapHandle heap);
u32 OS_GetMaxFreeSize(OSArenaId id, OSHeapHandle heap);
void OS_VisitAllocated(OSArenaId id, OSAllocVisitor visitor);
// The free bytes, or -1 with a message at the first inconsistency.
s32 OS_CheckHeap(OSArenaId id, OSHeapHandle heap);
void OS_DumpHeap(OSArenaId id, OSHeapHandle heap);

int OS_IsOnMainMemory(const void *p);
int OS_IsOnExtendedMainMemory(const void *p);
int OS_IsOnWramA(const void *p);
int OS_IsOnWramB(const void *p);
int OS_IsOnWramC(const void *p);
int OS_IsOnWram0(const void *p);
int OS_IsOnWram1(const void *p);
int OS_IsOnWram(const void *p);
int OS_IsOnVram(const void *p);
int OS_IsOnDtcm(const void *p);
int OS_IsOnItcm(const void *p);
int OS_IsOnArm7PrvWram(const void *p);
}

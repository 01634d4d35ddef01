// The heap checker: an opt-in diagnostic (QZPORT_HEAPCHECK = 1 or 2) that
// records every live block of the middleware's expanded heaps, walks the
// heaps around every operation and once a frame, and aborts with a report
// at the first inconsistency. Its records live in host memory and are
// dropped at every machine reset.
#pragma once
#include "fnd_heap.h"
#include "qz_types.h"

// -1 until first read, then 0 (off), 1 (the heap in use is walked before each
// operation) or 2 (every registered heap is).
extern i32 PORT_HeapCheckLevel;

// Reads the level once and announces it.
void PORT_HeapCheckInit(void);
// The checker's recursive lock; the expanded-heap wrappers hold it around
// every operation while the checker is on.
void PORT_HeapCheckLock(void);
void PORT_HeapCheckUnlock(void);
// Maps heap handles to the engine's own heap numbers in reports (negative:
// unknown).
void PORT_HeapCheckSetNamer(i32 (*namer)(FndHeapHandle heap));

// Hooks, called with the lock held.
void PORT_HeapCheckCreated(FndHeapHandle heap);
void PORT_HeapCheckDestroyed(FndHeapHandle heap);
void PORT_HeapCheckBefore(FndHeapHandle heap);
void PORT_HeapCheckAllocated(FndHeapHandle heap, void *memBlock, u32 asked, void *caller);
void PORT_HeapCheckResized(FndHeapHandle heap, void *memBlock, u32 asked, u32 result);
void PORT_HeapCheckBeforeFree(FndHeapHandle heap, void *memBlock, void *caller);

// The per-frame walk of every registered heap; takes the lock itself.
void PORT_HeapCheckFrame(void);
// Drops every record (the machine reset); takes the lock itself.
void PORT_HeapCheckReset(void);
// Reports print its address, to relate caller addresses to the program.
void PORT_HeapCheckAnchor(void);

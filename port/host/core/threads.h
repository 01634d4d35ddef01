// The game lock and the pool of game threads. On the handheld one game
// thread runs at a time and control passes only where a thread blocks; the
// host keeps that rule with one recursive lock that a game thread holds
// while it runs game code and gives up only inside the blocking calls here.
// The engines' own threads run on 16 host threads started before the
// machine snapshot, so that a reset can bring every one back to idle.
#pragma once
#include "os/os_irq.h"
#include "os/os_sync.h"
#include "os/os_thread.h"
#include "host/frame_hooks.h"
#include "host/host_services.h"

enum : int {
  PORT_POOL_THREADS = 16,
  PORT_POOL_ID_BASE = 256,  // a pool target's id is this plus its slot
  PORT_PARK_BOUND_MS = 2000,
  PORT_READY_BOUND_MS = 2000,  // how long a frame wait waits for a woken game thread's turn
};

// The lock. Depth counts this thread's holds.
void PORT_GameLock(void);
void PORT_GameUnlock(void);
int PORT_GameLockDepth(void);
// Gives up every hold of this thread; the former depth.
int ReleaseAll(void);
// Takes `depth` holds back after a blocking call. On a pool thread whose game
// thread was cancelled meanwhile this does not return into game code.
void Reacquire(int depth);
// Tests only: how long a park waits for the pool (PORT_PARK_BOUND_MS).
void PORT_ThreadsSetParkBoundForTest(u32 ms);
// Tests only: every game thread waits this long before it asks for its turn
// (a loaded machine that wakes it late).
void PORT_ThreadsSetTurnDelayForTest(u32 ms);
// Takes the lock once when this thread holds none (the start-up thread).
void PORT_RuntimeInit(void);

// Blocking calls of game threads: each gives up the whole depth while it
// blocks and takes it back afterwards.
void PORT_WaitVBlankIntr(void);
void PORT_JoinThread(OS_Thread *thread);

void PORT_SleepThreadDirect(OS_Thread *thread, OS_ThreadQueue *queue);
// At a frame wait or a sleep of the main thread, without the lock: lets every
// game thread woken while it waits for its turn take it first (for
// PORT_READY_BOUND_MS at most).
void PORT_ThreadsLetReadyIn(void);

// Pool life cycle: started before the snapshot; parked (on the main thread,
// holding the lock) at a reset, `quiesce` run once the pool is idle; reset
// during the machine restore.
void PORT_ThreadsPrestart(void);
void PORT_ThreadsPark(void (*quiesce)(void));
void PORT_ThreadsReset(void);

// Installs a game interrupt handler; V-blank and H-blank handlers run
// behind trampolines that take the game lock.
void PORT_SetIrqFunction(OSIrqMask mask, OSIrqFunction fn);

// Whether this is the thread that runs the run sequence (the one a reset
// must start on).
bool PORT_OnMainThread(void);
// A reset asked for on another thread: that thread gives up its holds and
// stops for good (a pool thread until the reset parks it), and the main
// thread starts the reset at its next frame hook.
[[noreturn]] void PORT_ThreadsHandOffReset(void);
// Called by the frame hooks: starts a handed-off reset on the main thread.
void PORT_ThreadsResetIfHandedOff(void);

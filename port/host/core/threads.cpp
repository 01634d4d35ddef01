// The game lock and the pool of game threads.
#include "core/threads.h"

#include <SDL.h>

#include <atomic>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstddef>
#include <cstring>

#include "core/machine.h"
#include "base/machine_mem.h"
#include "base/spin_lock.h"

namespace {

// One pool slot. Its flags are read by the pool thread without the lock.
struct PORT_Thread {
  // Points at this slot's entry in sPoolRecords. The game's own record is target.
  OS_Thread *thread;  // the pool thread's own SDK record (machine memory)
  // Created by StartHost, so it may be used only after started reads true; Post checks that.
  SDL_sem *sem;
  std::atomic<bool> started{false};
  std::atomic<bool> up{false};  // the pool thread reached its idle loop
  // The slot is claimed. A busy slot with a null target is a cancelled run whose pool thread has
  // not come back yet.
  std::atomic<bool> busy{false};
  // The pool thread has left game code for good and sits in Park. The slot cannot be claimed again
  // until a reset's jump to HostMain clears this.
  std::atomic<bool> quit{false};
  // Stays set after the run has ended, until the slot is claimed again or PORT_ThreadsReset clears
  // it.
  std::atomic<bool> cancel{false};
  // The game thread waits for its first turn, or for its turn after a sleep
  // it was put to: once it is ready the main thread's next frame wait or
  // sleep lets it in.
  std::atomic<bool> waiting{false};
  // The game's record for this run. Cancelling clears it, so SlotOf stops finding the slot and the
  // old run leaves the record alone.
  std::atomic<OS_Thread *> target{nullptr};
  void (*func)(void *);
  void *arg;
  u32 prio;
  // Set in HostMain, which does not return, so the frame it names stays valid for jumps out of
  // nested game code.
  jmp_buf resetJump;
};

// Waits on a slot's semaphore time out after this, so flags are looked at again even when no post
// arrives.
enum { SEM_WAIT_MS = 100 };

} // namespace

// The pool threads' SDK records are in the scheduler's thread list, which
// lives in machine memory: they must be restored with it.
static QZ_MACHBSS OS_Thread sPoolRecords[PORT_POOL_THREADS];
static PORT_Thread sThreads[PORT_POOL_THREADS];
// True from the start of PORT_ThreadsPark until the end of PORT_ThreadsReset. Cancelled pool
// threads jump back to idle only while it is set.
static std::atomic<bool> sResetting;
static std::atomic<u32> sTurnDelayMs;
static std::atomic<OSIrqFunction> sVBlank, sHBlank;
static std::atomic<bool> sResetHandedOff;
static std::atomic<SDL_threadID> sMainThread;

static std::atomic<SDL_mutex *> sGameLock;
static QzSpinLock sInitLock;
// Counts this thread's holds of the recursive mutex, so that a blocking call can drop them all and
// take the same number back.
static thread_local int tDepth;
// The slot of the current pool thread; null on any other thread.
static thread_local PORT_Thread *tSelf;

// The state word is a plain SDK field that pool threads read without the lock, hence the atomic
// access here and in SetState.
static s32 StateOf(const OS_Thread *t) { return __atomic_load_n(&t->state, __ATOMIC_ACQUIRE); }
static void SetState(OS_Thread *t, s32 s) { __atomic_store_n(&t->state, s, __ATOMIC_RELEASE); }

// Creates the mutex on first use. The second load, under the spin lock, keeps two threads that
// both saw null from making two mutexes.
static SDL_mutex *GameMutex() {
  SDL_mutex *m = sGameLock.load(std::memory_order_acquire);
  if (m) return m;
  sInitLock.lock();
  m = sGameLock.load(std::memory_order_acquire);
  if (!m) {
    m = SDL_CreateMutex();
    sGameLock.store(m, std::memory_order_release);
  }
  sInitLock.unlock();
  return m;
}

void PORT_GameLock(void) {
  SDL_LockMutex(GameMutex());
  tDepth++;
}

void PORT_GameUnlock(void) {
  tDepth--;
  SDL_UnlockMutex(GameMutex());
}

int PORT_GameLockDepth(void) { return tDepth; }

// The result is meant for Reacquire. A thread without holds gets 0 and unlocks nothing.
int ReleaseAll(void) {
  int depth = tDepth;
  while (tDepth > 0) PORT_GameUnlock();
  return depth;
}

void PORT_RuntimeInit(void) {
  sMainThread.store(SDL_ThreadID(), std::memory_order_release);
  // A repeated call adds no second hold.
  if (tDepth == 0) PORT_GameLock();
}

bool PORT_OnMainThread(void) {
  SDL_threadID main = sMainThread.load(std::memory_order_acquire);
  // Until a main thread is recorded, any thread outside the pool counts as the main one.
  return main ? SDL_ThreadID() == main : tSelf == nullptr;
}

static void Post(PORT_Thread *s) {
  if (s->started.load(std::memory_order_acquire)) SDL_SemPost(s->sem);
}

// Finds live runs only: a cancelled or finished slot has lost its target, so the caller gets null
// for its record.
static PORT_Thread *SlotOf(const OS_Thread *t) {
  for (PORT_Thread &s : sThreads)
    if (s.busy.load(std::memory_order_acquire) && s.target.load(std::memory_order_acquire) == t) return &s;
  return nullptr;
}

static int SlotIndex(const PORT_Thread *s) { return (int)(s - sThreads); }

// A pool thread that must stop: waits for a reset's park, then goes back to
// its idle loop.
[[noreturn]] static void Park(PORT_Thread *s) {
  while (!sResetting.load(std::memory_order_acquire)) SDL_SemWaitTimeout(s->sem, SEM_WAIT_MS);
  // Lands in HostMain's setjmp. The lock must already be released, because the landing zeroes
  // tDepth without unlocking anything.
  longjmp(s->resetJump, 1);
}

// Gets the lock for a pool thread, but lets it run only while its target is
// not put to sleep. 0 when the slot was cancelled (the lock is not held).
static int WaitTurn(PORT_Thread *s, int depth) {
  if (u32 ms = sTurnDelayMs.load(std::memory_order_relaxed)) SDL_Delay(ms);
  while (!s->cancel.load(std::memory_order_acquire)) {
    for (int i = 0; i < depth; i++) PORT_GameLock();
    // The cancel may have come while this thread was blocked on the lock, so it is checked again
    // before game code can run.
    if (s->cancel.load(std::memory_order_acquire)) {
      ReleaseAll();
      break;
    }
    OS_Thread *t = s->target.load(std::memory_order_acquire);
    if (!t || StateOf(t) != OS_THREAD_STATE_WAITING) {
      s->waiting.store(false, std::memory_order_release);
      return 1;
    }
    // Set while the lock is still held, so whoever takes the lock next already sees this thread as
    // waiting.
    s->waiting.store(true, std::memory_order_release);
    ReleaseAll();
    // A wake-up posts the semaphore and ends this early; otherwise the state is checked again
    // after SEM_WAIT_MS.
    SDL_SemWaitTimeout(s->sem, SEM_WAIT_MS);
  }
  s->waiting.store(false, std::memory_order_release);
  return 0;
}

// A game thread woken while it waits for its turn runs as soon as the main
// thread waits for the frame or sleeps, as on the handheld, however late the
// host wakes it: otherwise a loaded machine lets the game run frames ahead of
// a loader it is waiting for.
static bool AnyReadyWaiting(void) {
  for (const PORT_Thread &s : sThreads) {
    if (!s.waiting.load(std::memory_order_acquire) || !s.busy.load(std::memory_order_acquire)) continue;
    OS_Thread *t = s.target.load(std::memory_order_acquire);
    if (t && StateOf(t) == OS_THREAD_STATE_READY && !s.cancel.load(std::memory_order_acquire)) return true;
  }
  return false;
}

void PORT_ThreadsLetReadyIn(void) {
  // A pool thread does not wait for the others here; this courtesy belongs to the threads outside
  // the pool.
  if (tSelf) return;
  // waiting drops only after WaitTurn holds the lock or gives up, so once the poll ends the woken
  // thread already has its turn and the caller's Reacquire queues behind it.
  const u64 start = SDL_GetTicks64();
  while (AnyReadyWaiting() && SDL_GetTicks64() - start < PORT_READY_BOUND_MS) SDL_Delay(1);
}

// Undoes ReleaseAll: with depth 2 the caller gets two holds back. A pool thread goes through
// WaitTurn, so a sleep or cancel that arrived during the blocking call takes effect here.
void Reacquire(int depth) {
  if (PORT_Thread *s = tSelf) {
    if (WaitTurn(s, depth)) return;
    // During a reset the thread can go straight back to idle. Outside one it marks itself quit and
    // parks, which keeps the slot taken until the next reset.
    if (sResetting.load(std::memory_order_acquire)) longjmp(s->resetJump, 1);
    s->quit.store(true, std::memory_order_release);
    Park(s);
  }
  for (int i = 0; i < depth; i++) PORT_GameLock();
}

static void HostMain(PORT_Thread *s) {
  tSelf = s;
  // Returns 0 on the first pass and nonzero after a longjmp from Park or Reacquire. The abandoned
  // run is then wiped from the slot, with busy cleared last because PORT_ThreadsPark and slot
  // claims watch it.
  if (setjmp(s->resetJump)) {
    tDepth = 0;
    s->target.store(nullptr, std::memory_order_release);
    s->quit.store(false, std::memory_order_release);
    s->busy.store(false, std::memory_order_release);
  }
  s->up.store(true, std::memory_order_release);
  for (;;) {
    SDL_SemWaitTimeout(s->sem, SEM_WAIT_MS);
    // This acquire pairs with the release store that ends thread creation, so func, arg and target
    // are readable once busy is seen.
    if (!s->busy.load(std::memory_order_acquire)) continue;
    if (s->cancel.load(std::memory_order_acquire)) {
      s->busy.store(false, std::memory_order_release);
      continue;
    }
    OS_Thread *t = s->target.load(std::memory_order_acquire);
    // A created thread stays WAITING until it is woken, so the loop just comes round again until
    // then.
    if (!t || StateOf(t) != OS_THREAD_STATE_READY) continue;
    if (!WaitTurn(s, 1)) {
      s->busy.store(false, std::memory_order_release);
      continue;
    }
    s->func(s->arg);
    // Ends a pending join. The target is null if the run was cancelled meanwhile; the record may
    // then belong to a new run and is not touched.
    if (OS_Thread *done = s->target.load(std::memory_order_acquire)) SetState(done, OS_THREAD_STATE_TERMINATED);
    s->target.store(nullptr, std::memory_order_release);
    s->busy.store(false, std::memory_order_release);
    // Released last, so the record and the slot are settled before another game thread gets its
    // turn.
    ReleaseAll();
  }
}

static void HostEntry(void *arg) { HostMain((PORT_Thread *)arg); }

static void StartHost(PORT_Thread *s) {
  s->sem = SDL_CreateSemaphore(0);
  s->thread = &sPoolRecords[SlotIndex(s)];
  // Published after sem and thread are filled in, since other threads use the semaphore as soon as
  // they see this flag.
  s->started.store(true, std::memory_order_release);
  OS_CreateThreadDebug(s->thread, HostEntry, s, nullptr, 0, s->prio, "qzport game thread", __FILE__, __LINE__);
  OS_WakeupThreadDirect(s->thread);
}

// ---------------------------------------------------------------- wrappers

void Host_PORT_Sleep(u32 ms) {
  int depth = ReleaseAll();
  // Must follow the release: a woken pool thread needs the lock to take its turn.
  PORT_ThreadsLetReadyIn();
  OS_Sleep(ms);
  Reacquire(depth);
}

void Host_PORT_SleepThread(OS_ThreadQueue *queue) {
  int depth = ReleaseAll();
  OS_SleepThread(queue);
  Reacquire(depth);
}

void PORT_WaitVBlankIntr(void) {
  int depth = ReleaseAll();
  PORT_ThreadsLetReadyIn();
  OS_WaitVBlankIntr();
  Reacquire(depth);
}

void Host_PORT_LockMutex(OS_Mutex *mutex) {
  // An uncontended mutex costs no turn. If it is taken, the game lock has to go first, because the
  // owner may need it to reach its unlock.
  if (OS_TryLockMutex(mutex)) return;
  int depth = ReleaseAll();
  OS_LockMutex(mutex);
  Reacquire(depth);
}

void PORT_JoinThread(OS_Thread *thread) {
  // Pool targets are not SDK threads, so their state is polled. A finished run has already left
  // its slot and SlotOf misses it; the state check brings it here too, and the join returns at
  // once.
  if (SlotOf(thread) || StateOf(thread) == OS_THREAD_STATE_TERMINATED) {
    while (StateOf(thread) != OS_THREAD_STATE_TERMINATED) PORT_Sleep(1);
    return;
  }
  int depth = ReleaseAll();
  OS_JoinThread(thread);
  Reacquire(depth);
}

int Host_PORT_ReceiveMessage(OS_MessageQueue *queue, OSMessage *msg, s32 flags) {
  for (;;) {
    // Tries without blocking and sleeps 1 ms between tries, so the SDK call does not block while
    // the game lock is held. The result is 0 only when the caller did not ask to block.
    if (OS_ReceiveMessage(queue, msg, OS_MESSAGE_NOBLOCK)) return 1;
    if (!(flags & OS_MESSAGE_BLOCK)) return 0;
    PORT_Sleep(1);
  }
}

int Host_PORT_SendMessage(OS_MessageQueue *queue, OSMessage msg, s32 flags) {
  for (;;) {
    if (OS_SendMessage(queue, msg, OS_MESSAGE_NOBLOCK)) return 1;
    if (!(flags & OS_MESSAGE_BLOCK)) return 0;
    PORT_Sleep(1);
  }
}

// ---------------------------------------------------------------- game threads

OS_Thread *Host_PORT_CreateThread(OS_Thread *thread, void (*func)(void *), void *arg, void *, u32, u32 prio) {
  for (PORT_Thread &s : sThreads) {
    // The game reuses a record whose earlier run is still alive. That run is cancelled and cut off
    // from the record, so it cannot mark the new thread terminated when it ends.
    if (s.busy.load(std::memory_order_acquire) && s.target.load(std::memory_order_acquire) == thread) {
      s.cancel.store(true, std::memory_order_release);
      s.target.store(nullptr, std::memory_order_release);
      Post(&s);
    }
  }
  PORT_Thread *slot = nullptr;
  for (PORT_Thread &s : sThreads) {
    // A quit slot is refused as well, since its pool thread is parked and would not pick up the
    // work.
    if (!s.busy.load(std::memory_order_acquire) && !s.quit.load(std::memory_order_acquire)) {
      slot = &s;
      break;
    }
  }
  if (!slot) {
    std::fprintf(stderr, "qzport: PORT_CreateThread: more than %d game threads\n", (int)PORT_POOL_THREADS);
    std::fflush(stderr);
    std::abort();
  }
  // A cancelled run of this record may still read its state word, without
  // the lock, until it sees its cancel: the rest is cleared around it.
  const size_t stateAt = offsetof(OS_Thread, state), stateEnd = stateAt + sizeof thread->state;
  std::memset(thread, 0, stateAt);
  std::memset((u8 *)thread + stateEnd, 0, sizeof *thread - stateEnd);
  thread->priority = prio;
  // Nothing runs until a wake-up changes this to READY.
  SetState(thread, OS_THREAD_STATE_WAITING);
  // Slot 3, for example, gives id 259.
  thread->id = PORT_POOL_ID_BASE + (u32)SlotIndex(slot);
  __atomic_store_n(&thread->started, (u8)1, __ATOMIC_RELEASE);
  slot->func = func;
  slot->arg = arg;
  slot->prio = prio;
  slot->cancel.store(false, std::memory_order_release);
  // Set already here, so that a thread woken before its pool thread has reached WaitTurn still
  // counts in AnyReadyWaiting.
  slot->waiting.store(true, std::memory_order_release);
  slot->target.store(thread, std::memory_order_release);
  // Stored last: it hands the filled slot to the pool thread.
  slot->busy.store(true, std::memory_order_release);
  return thread;
}

void Host_PORT_WakeupThreadDirect(OS_Thread *thread) {
  PORT_Thread *s = SlotOf(thread);
  if (!s) {
    SetState(thread, OS_THREAD_STATE_READY);
    return;
  }
  // A late wake-up must not revive a thread that has been ended.
  if (StateOf(thread) == OS_THREAD_STATE_TERMINATED) return;
  SetState(thread, OS_THREAD_STATE_READY);
  // Starts the host thread on demand when the pool was not started beforehand.
  if (!s->started.load(std::memory_order_acquire)) StartHost(s);
  // The state is set before the post, so the pool thread finds READY when it wakes.
  SDL_SemPost(s->sem);
}

void PORT_SleepThreadDirect(OS_Thread *thread, OS_ThreadQueue *) {
  if (SlotOf(thread) && StateOf(thread) == OS_THREAD_STATE_TERMINATED) return;
  // Changes the state only. A pool thread that is running goes on until its next WaitTurn, where
  // the new state holds it back.
  SetState(thread, OS_THREAD_STATE_WAITING);
}

void PORT_DestroyThread(OS_Thread *thread) {
  PORT_Thread *s = SlotOf(thread);
  if (!s) {
    OS_DestroyThread(thread);
    return;
  }
  SetState(thread, OS_THREAD_STATE_TERMINATED);
  s->cancel.store(true, std::memory_order_release);
  s->target.store(nullptr, std::memory_order_release);
  // A thread that destroys itself does not return to its caller. It gives up the lock so others
  // can run, and its slot stays taken until a reset.
  if (s == tSelf) {
    s->quit.store(true, std::memory_order_release);
    ReleaseAll();
    Park(s);
  }
  // A started pool thread is posted so that it notices the cancel soon. An unstarted slot has no
  // thread to clear busy, so that is done here.
  if (s->started.load(std::memory_order_acquire)) SDL_SemPost(s->sem);
  else s->busy.store(false, std::memory_order_release);
}

// ---------------------------------------------------------------- life cycle

void PORT_ThreadsPrestart(void) {
  if (!sMainThread.load(std::memory_order_acquire)) sMainThread.store(SDL_ThreadID(), std::memory_order_release);
  for (PORT_Thread &s : sThreads) {
    if (s.started.load(std::memory_order_acquire)) continue;
    s.prio = 16;
    StartHost(&s);
  }
  // The snapshot must find every pool record settled.
  u64 start = SDL_GetTicks64();
  // One start time serves all slots, so the bound covers the whole pool and not each thread.
  for (PORT_Thread &s : sThreads)
    while (!s.up.load(std::memory_order_acquire) && SDL_GetTicks64() - start < PORT_PARK_BOUND_MS) SDL_Delay(1);
}

// A slot without a host thread has nobody to come back and does not count.
static bool Out(const PORT_Thread &s) {
  return s.started.load(std::memory_order_acquire) &&
         (s.busy.load(std::memory_order_acquire) || s.quit.load(std::memory_order_acquire));
}

static std::atomic<u32> sParkBoundMs{PORT_PARK_BOUND_MS};

void PORT_ThreadsSetParkBoundForTest(u32 ms) { sParkBoundMs = ms; }

void PORT_ThreadsSetTurnDelayForTest(u32 ms) { sTurnDelayMs = ms; }

void PORT_ThreadsPark(void (*quiesce)(void)) {
  // Set before the cancels, so a thread that notices its cancel can jump to idle at once.
  sResetting.store(true, std::memory_order_release);
  for (PORT_Thread &s : sThreads) {
    if (!s.busy.load(std::memory_order_acquire) && !s.quit.load(std::memory_order_acquire)) continue;
    if (OS_Thread *t = s.target.load(std::memory_order_acquire)) SetState(t, OS_THREAD_STATE_TERMINATED);
    s.cancel.store(true, std::memory_order_release);
    s.target.store(nullptr, std::memory_order_release);
    Post(&s);
  }
  // Pool threads may be blocked on the lock inside WaitTurn; they can see their cancel only after
  // getting it.
  ReleaseAll();
  u64 start = SDL_GetTicks64();
  int out;
  for (;;) {
    out = 0;
    for (const PORT_Thread &s : sThreads) out += Out(s);
    if (!out || SDL_GetTicks64() - start >= sParkBoundMs.load()) break;
    SDL_Delay(1);
  }
  if (out) {
    std::fprintf(stderr, "qzport: reset: %d game threads did not come back (still waiting inside the system calls)\n",
                 out);
    std::fflush(stderr);
  }
  // Runs without the game lock, and also when some threads did not come back in time.
  if (quiesce) quiesce();
  // The caller leaves with exactly one hold, whatever depth it came with.
  PORT_GameLock();
}

void PORT_ThreadsReset(void) {
  for (PORT_Thread &s : sThreads) {
    // A thread still out keeps its cancel flag. When its system call ends later, Reacquire parks
    // it instead of letting it into the restarted game.
    if (s.busy.load(std::memory_order_acquire) || s.quit.load(std::memory_order_acquire)) continue;
    s.cancel.store(false, std::memory_order_release);
    s.target.store(nullptr, std::memory_order_release);
    // Left-over posts are drained so that they do not wake the next run for nothing.
    if (s.started.load(std::memory_order_acquire))
      while (SDL_SemTryWait(s.sem) == 0) {
      }
  }
  sVBlank.store(nullptr, std::memory_order_release);
  sHBlank.store(nullptr, std::memory_order_release);
  sResetHandedOff.store(false, std::memory_order_release);
  // Cleared last, after the idle slots are back in their starting state.
  sResetting.store(false, std::memory_order_release);
}

// ---------------------------------------------------------------- interrupts

static void VBlankTrampoline(void) {
  PORT_GameLock();
  // The handler is null after a reset while the trampoline may still be installed; the interrupt
  // then does nothing.
  if (OSIrqFunction f = sVBlank.load(std::memory_order_acquire)) f();
  PORT_GameUnlock();
}

static void HBlankTrampoline(void) {
  PORT_GameLock();
  if (OSIrqFunction f = sHBlank.load(std::memory_order_acquire)) f();
  PORT_GameUnlock();
}

void PORT_SetIrqFunction(OSIrqMask mask, OSIrqFunction fn) {
  OSIrqFunction installed = fn;
  // A trampoline passed in is installed as it is. Stored as its own handler, it would call itself
  // without end.
  if (fn != VBlankTrampoline && fn != HBlankTrampoline) {
    if (mask == OS_IE_H_BLANK) {
      sHBlank.store(fn, std::memory_order_release);
      installed = HBlankTrampoline;
    } else if (mask == OS_IE_V_BLANK) {
      sVBlank.store(fn, std::memory_order_release);
      installed = VBlankTrampoline;
    }
  }
  // The handler is stored before this call, so the first interrupt through the trampoline finds
  // it. Interrupts other than the two blanks get fn directly, without the lock.
  OS_SetIrqFunction(mask, installed);
}

// ---------------------------------------------------------------- handed-off resets

void PORT_ThreadsHandOffReset(void) {
  sResetHandedOff.store(true, std::memory_order_release);
  if (PORT_Thread *s = tSelf) {
    // Keeps the slot counted as out, so the coming park posts it and waits for its return.
    s->quit.store(true, std::memory_order_release);
    ReleaseAll();
    Park(s);
  }
  // Another SDK thread: a thread of the machine ends at the reset's
  // quiesce step inside this sleep; one from before the snapshot stays here.
  ReleaseAll();
  // A wake-up must not bring this thread back into game code, hence the loop.
  for (;;) OS_SleepThread(nullptr);
}

void PORT_ThreadsResetIfHandedOff(void) {
  if (!sResetHandedOff.load(std::memory_order_acquire) || !PORT_OnMainThread()) return;
  // Cleared before the reset starts, so one request leads to one reset.
  sResetHandedOff.store(false, std::memory_order_release);
  PORT_MachineReset();
}

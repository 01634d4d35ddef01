#include "os/os_thread.h"

#include <SDL.h>

#include <atomic>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <unordered_map>

#include "base/machine_mem.h"
#include "os/os_alarm.h"
#include "os/os_sync.h"
#include "hw/sim_hw.h"

// Machine memory: a reset brings the scheduler's records back.
QZ_MACHBSS OSThreadInfo OSi_ThreadInfo;
QZ_MACHBSS OS_Thread OSi_LauncherThread;
QZ_MACHBSS OS_Thread OSi_IdleThread;
QZ_MACHBSS u32 OSi_ThreadIdCount;
QZ_MACHBSS u32 OSi_RescheduleCount;
QZ_MACHBSS void *OSi_StackForDestructor;
static QZ_MACHBSS u8 sThreadInitialized;
static QZ_MACHBSS void *sSystemCallbackInSwitchThread;

// Host registry: outside machine memory, so it survives resets.
enum : int { REGISTRY_SIZE = 1024, MACHINE_THREADS = 64, SLEEP_MS = 50, STOP_GIVE_UP_MS = 1000, FINISHED_KEPT = 8 };

// How a thread was asked to end at its next sleep.
enum : int { END_NONE, END_LEAVE, END_KILL };

struct HostSlot {
  std::atomic<SDL_threadID> id;  // 0: free
  OS_Thread *record;
  u32 machine;                   // created after the snapshot
  std::atomic<int> end;          // END_*
  void *killArg;
};

struct StartRecord {
  OS_Thread *thread;
  bool machine;
  u32 bootGen;  // at creation: a reset before the thread runs still ends it
};

static HostSlot s_threadList[REGISTRY_SIZE];
static int s_curThreadListIdx;
static bool s_registryFullLogged;
static SDL_Thread *s_machineThreads[MACHINE_THREADS];
static std::atomic<bool> s_snapshotTaken;
static std::atomic<u32> s_bootGen;
static std::atomic<u32> s_wakeEpoch;

static thread_local u32 t_seenEpoch;
static thread_local bool t_machine;
static thread_local u32 t_bootGen;
static thread_local jmp_buf t_exitJmp;
static thread_local int t_slot = -1;
static thread_local OS_Thread *t_self;  // this host thread's registered record
static thread_local OS_Thread s_WIN_unknownThread;

// osiThreadMutex guards the registry and the thread list; s_waitLock and
// s_waitCond every sleep and wake-up. They are never held together.
static SDL_mutex *ThreadMutex() {
  static SDL_mutex *m = SDL_CreateMutex();
  return m;
}
static SDL_mutex *WaitLock() {
  static SDL_mutex *m = SDL_CreateMutex();
  return m;
}
static SDL_cond *WaitCond() {
  static SDL_cond *c = SDL_CreateCond();
  return c;
}

// Fields that other threads poll outside the locks.
static s32 StateOf(const OS_Thread *t) { return __atomic_load_n(&t->state, __ATOMIC_ACQUIRE); }
static void SetState(OS_Thread *t, s32 s) { __atomic_store_n(&t->state, s, __ATOMIC_RELEASE); }
static u8 StartedOf(const OS_Thread *t) { return __atomic_load_n(&t->started, __ATOMIC_ACQUIRE); }
static void SetStarted(OS_Thread *t, u8 s) { __atomic_store_n(&t->started, s, __ATOMIC_RELEASE); }
static u32 PriorityOf(const OS_Thread *t) { return __atomic_load_n(&t->priority, __ATOMIC_RELAXED); }

static void NoteEpoch() { t_seenEpoch = s_wakeEpoch.load(std::memory_order_acquire); }

// Fields other threads look at without the lock (a thread's queue, a
// queue's head, the host handle) are stored whole, atomically.
template <class T> static void Publish(T *field, T value) { __atomic_store_n(field, value, __ATOMIC_RELEASE); }

// Wait queues (under s_waitLock): by priority, first come first served
// among equals.
static void QueueInsert(OS_ThreadQueue *q, OS_Thread *t) {
  u32 prio = PriorityOf(t);
  OS_Thread *at = q->head;
  while (at && PriorityOf(at) <= prio) at = at->link.next;
  Publish(&t->queue, q);
  t->link.next = at;
  t->link.prev = at ? at->link.prev : q->tail;
  if (t->link.prev) t->link.prev->link.next = t;
  else Publish(&q->head, t);
  if (at) at->link.prev = t;
  else q->tail = t;
}

static void QueueRemove(OS_Thread *t) {
  OS_ThreadQueue *q = t->queue;
  if (!q) return;
  if (t->link.prev) t->link.prev->link.next = t->link.next;
  else if (q->head == t) Publish(&q->head, t->link.next);
  if (t->link.next) t->link.next->link.prev = t->link.prev;
  else if (q->tail == t) q->tail = t->link.prev;
  Publish(&t->queue, (OS_ThreadQueue *)nullptr);
  t->link = {};
}

// The thread list (under osiThreadMutex).
static void ListInsert(OS_Thread *t) {
  OS_Thread **pp = &OSi_ThreadInfo.list;
  while (*pp && (*pp)->priority < t->priority) pp = &(*pp)->next;
  t->next = *pp;
  *pp = t;
}

static bool ListRemove(OS_Thread *t) {
  for (OS_Thread **pp = &OSi_ThreadInfo.list; *pp; pp = &(*pp)->next) {
    if (*pp == t) {
      *pp = t->next;
      t->next = nullptr;
      return true;
    }
  }
  return false;
}

static bool ListHas(const OS_Thread *t) {
  for (OS_Thread *p = OSi_ThreadInfo.list; p; p = p->next)
    if (p == t) return true;
  return false;
}

static void BumpEpochAndBroadcast() {
  SDL_LockMutex(WaitLock());
  s_wakeEpoch.fetch_add(1, std::memory_order_acq_rel);
  SDL_CondBroadcast(WaitCond());
  SDL_UnlockMutex(WaitLock());
}

// Called with s_waitLock held. When a reset or an end request is pending,
// leaves through the exit jump; the lock is released first and nothing on
// the way there holds a destructor.
static void CheckPendingEnd(OS_Thread *self) {
  bool reset = t_machine && t_bootGen != s_bootGen.load(std::memory_order_acquire);
  bool end = t_slot >= 0 && s_threadList[t_slot].end.load(std::memory_order_acquire) != END_NONE;
  if (!reset && !end) return;
  QueueRemove(self);
  SDL_UnlockMutex(WaitLock());
  longjmp(t_exitJmp, 1);
}

// ---------------------------------------------------------------- registry

static void RegisterSelf(OS_Thread *t) {
  SDL_LockMutex(ThreadMutex());
  int slot = -1;
  for (int n = 0; n < REGISTRY_SIZE; n++) {
    int i = (s_curThreadListIdx + n) % REGISTRY_SIZE;
    if (s_threadList[i].id.load(std::memory_order_relaxed) == 0) {
      slot = i;
      break;
    }
  }
  if (slot >= 0) {
    HostSlot &s = s_threadList[slot];
    s.record = t;
    s.machine = t_machine;
    s.killArg = nullptr;
    s.end.store(END_NONE, std::memory_order_relaxed);
    s.id.store(SDL_ThreadID(), std::memory_order_release);
    t->registryIndex = (u32)slot;
    s_curThreadListIdx = (slot + 1) % REGISTRY_SIZE;
  } else if (!s_registryFullLogged) {
    s_registryFullLogged = true;
    std::fprintf(stderr, "qzport: all %d SDK thread slots are in use: %s runs unregistered\n", REGISTRY_SIZE,
                 t->name);
  }
  SDL_UnlockMutex(ThreadMutex());
  t_slot = slot;
  t_self = slot >= 0 ? t : nullptr;
}

static void UnregisterSelf() {
  if (t_slot >= 0) {
    SDL_LockMutex(ThreadMutex());
    HostSlot &s = s_threadList[t_slot];
    s.id.store(0, std::memory_order_release);
    s.record = nullptr;
    s.machine = 0;
    s.end.store(END_NONE, std::memory_order_relaxed);
    SDL_UnlockMutex(ThreadMutex());
  }
  t_slot = -1;
  t_self = nullptr;
}

// Takes this thread's end request, if any.
static int TakeEndRequest(void **arg) {
  if (t_slot < 0) return END_NONE;
  HostSlot &s = s_threadList[t_slot];
  int kind = s.end.exchange(END_NONE, std::memory_order_acq_rel);
  // The argument is only published with a request: reading it without one
  // would race a request being written.
  if (kind != END_NONE) *arg = s.killArg;
  return kind;
}

// Asks the host thread behind `t` to end at its next sleep.
static void RequestEnd(OS_Thread *t, int kind, void *arg) {
  SDL_LockMutex(ThreadMutex());
  u32 i = t->registryIndex;
  if (i < (u32)REGISTRY_SIZE && s_threadList[i].record == t && s_threadList[i].id.load() != 0) {
    s_threadList[i].killArg = arg;
    s_threadList[i].end.store(kind, std::memory_order_release);
  }
  SDL_UnlockMutex(ThreadMutex());
}

static void ForgetMachineHandle(SDL_Thread *h) {
  for (SDL_Thread *&m : s_machineThreads)
    if (m == h) m = nullptr;
}

// Host handles (under osiThreadMutex) by the record they run, and those of
// finished threads nobody has joined yet, oldest first. A record's handle
// counts only while it is listed here: records live in machine memory,
// which a reset brings back, and a re-created record must not lose its
// finished thread. At most FINISHED_KEPT finished threads keep their stacks.
static std::unordered_map<SDL_Thread *, OS_Thread *> &Handles() {
  static auto *m = new std::unordered_map<SDL_Thread *, OS_Thread *>;
  return *m;
}
static std::deque<SDL_Thread *> &Finished() {
  static auto *d = new std::deque<SDL_Thread *>;
  return *d;
}

static bool DropFinished(SDL_Thread *h) {
  std::deque<SDL_Thread *> &f = Finished();
  for (auto it = f.begin(); it != f.end(); ++it) {
    if (*it == h) {
      f.erase(it);
      return true;
    }
  }
  return false;
}

static void ForgetHandle(SDL_Thread *h) {
  Handles().erase(h);
  DropFinished(h);
  ForgetMachineHandle(h);
}

// Takes the record's host handle, if it still has one; `finished` says
// whether its thread has ended.
static SDL_Thread *TakeHandle(OS_Thread *t, bool *finished) {
  SDL_Thread *h = t->hostThread;
  Publish(&t->hostThread, (SDL_Thread *)nullptr);
  *finished = false;
  if (!h) return nullptr;
  auto it = Handles().find(h);
  if (it == Handles().end() || it->second != t) return nullptr;
  Handles().erase(it);
  *finished = DropFinished(h);
  ForgetMachineHandle(h);
  return h;
}

// Once the thread on `t` has ended: its handle joins the finished ones, and
// the oldest beyond the bound are handed back in `out` to be detached.
static int NoteFinishedLocked(OS_Thread *t, SDL_Thread **out) {
  SDL_Thread *h = t->hostThread;
  auto it = h ? Handles().find(h) : Handles().end();
  if (it != Handles().end() && it->second == t) {
    DropFinished(h);  // the creator may have noted it already
    Finished().push_back(h);
  }
  int n = 0;
  while ((int)Finished().size() > FINISHED_KEPT) {
    SDL_Thread *old = Finished().front();
    Finished().pop_front();
    Handles().erase(old);
    ForgetMachineHandle(old);
    out[n++] = old;
  }
  return n;
}

static void NoteFinished(OS_Thread *t) {
  SDL_Thread *reap[FINISHED_KEPT + 2];
  SDL_LockMutex(ThreadMutex());
  int n = NoteFinishedLocked(t, reap);
  SDL_UnlockMutex(ThreadMutex());
  for (int i = 0; i < n; i++) SDL_DetachThread(reap[i]);
}

// ---------------------------------------------------------------- running

static thread_local OS_Thread *t_run;

// A new thread waits until it is first woken; it was destroyed or killed
// meanwhile when its end request is set.
static void WaitFirstWake(OS_Thread *t) {
  SDL_LockMutex(WaitLock());
  while (StateOf(t) == OS_THREAD_STATE_WAITING) {
    CheckPendingEnd(t);
    SDL_CondWaitTimeout(WaitCond(), WaitLock(), SLEEP_MS);
  }
  CheckPendingEnd(t);
  NoteEpoch();
  SDL_UnlockMutex(WaitLock());
}

// Where the exit jump lands: a reset leaves the record alone (memory is
// about to be restored); a kill runs the exit routine first.
static void LeaveByJump() {
  OS_Thread *t = t_run;
  bool reset = t_machine && t_bootGen != s_bootGen.load(std::memory_order_acquire);
  if (!reset) {
    void *arg = nullptr;
    if (TakeEndRequest(&arg) == END_KILL) OSi_ExitThread(arg);
    SetState(t, OS_THREAD_STATE_TERMINATED);
  }
  UnregisterSelf();
  if (!reset) {
    SetStarted(t, 2);
    NoteFinished(t);
  }
}

static void SIM_OS_RunThread(OS_Thread *t) {
  t_run = t;
  if (setjmp(t_exitJmp)) {
    LeaveByJump();
    return;
  }
  WaitFirstWake(t);
  if (StateOf(t) != OS_THREAD_STATE_TERMINATED && t->entry) {
    t->entry(t->entryArg);
    void *arg = nullptr;
    int end = TakeEndRequest(&arg);
    if (end == END_KILL) OSi_ExitThread(arg);
    else if (end == END_NONE && t->exitRoutine) t->exitRoutine(nullptr);
  }
  SetState(t, OS_THREAD_STATE_TERMINATED);
  UnregisterSelf();
  SetStarted(t, 2);
  NoteFinished(t);
}

static int SIM_OS_RunThreadArg(void *data) {
  StartRecord start = *(StartRecord *)data;
  std::free(data);
  t_machine = start.machine;
  RegisterSelf(start.thread);
  t_bootGen = start.bootGen;
  SIM_OS_RunThread(start.thread);
  return 0;
}

static void ExitRoutine(void *) { OS_ExitThread(); }

// ---------------------------------------------------------------- creation

extern "C" {

// SDL starts its clock on the first reading, unguarded: a thread reading it
// while another starts it gets the wall clock in milliseconds, and every
// later difference is then negative. Read it once before a thread starts.
static void StartClock() { (void)SDL_GetTicks64(); }

// The system takes thread names of 15 characters at most; longer ones are
// cut rather than refused (the record keeps the whole name for logs).
SDL_Thread *SIM_CreateHostThread(SIM_HostThreadFunc routine, const char *name, void *data) {
  StartClock();
  char cut[16] = {};
  if (name) std::memcpy(cut, name, strnlen(name, sizeof cut - 1));
  return SDL_CreateThreadWithStackSize(routine, name ? cut : nullptr, OS_HOST_THREAD_STACK, data);
}

void OS_InitThread(void) {
  if (sThreadInitialized) return;
  sThreadInitialized = 1;
  StartClock();
  OS_Thread *l = &OSi_LauncherThread;
  l->priority = OS_THREAD_LAUNCHER_PRIORITY;
  l->id = 0;
  SetState(l, OS_THREAD_STATE_READY);
  l->next = nullptr;
  SDL_LockMutex(ThreadMutex());
  OSi_ThreadInfo.list = l;
  SDL_UnlockMutex(ThreadMutex());
  OSi_ThreadInfo.current = l;
  OSi_ThreadInfo.isNeedRescheduling = 0;
  OSi_ThreadInfo.irqDepth = 0;
  OSi_ThreadInfo.switchCallback = nullptr;
  SIM_Write<u64>(s_HW_MAIN_MEM_SYSTEM, SIM_SYS_THREAD_INFO, (u64)(uintptr_t)&OSi_ThreadInfo);
}

int OS_IsThreadAvailable(void) { return 1; }

void OS_CreateThreadDebug(OS_Thread *thread, OSThreadProc entry, void *arg, void *stack, u32 stackSize,
                          u32 priority, const char *name, const char *file, int line) {
  std::memset(thread->name, 0, sizeof thread->name);
  std::memset(thread->file, 0, sizeof thread->file);
  if (name) std::strncpy(thread->name, name, sizeof thread->name - 1);
  if (file) std::strncpy(thread->file, file, sizeof thread->file - 1);
  thread->line = line;
  OS_CreateThreadReal(thread, entry, arg, stack, stackSize, priority);
}

void OS_CreateThreadReal(OS_Thread *t, OSThreadProc entry, void *arg, void *stack, u32 stackSize, u32 priority) {
  NoteEpoch();
  SDL_LockMutex(ThreadMutex());
  // A record created again lets go of the host thread it ran before.
  bool oldDone;
  SDL_Thread *old = TakeHandle(t, &oldDone);
  u32 id = ++OSi_ThreadIdCount;
  ListRemove(t);  // a record created again while listed is not linked twice
  __atomic_store_n(&t->priority, priority, __ATOMIC_RELAXED);
  t->id = id;
  SetState(t, OS_THREAD_STATE_WAITING);
  t->profiler = nullptr;
  ListInsert(t);
  SDL_UnlockMutex(ThreadMutex());
  if (old && oldDone) SDL_WaitThread(old, nullptr);
  else if (old) SDL_DetachThread(old);

  t->stackBottom = (u8 *)stack;
  t->stackTop = (u8 *)stack - stackSize;
  t->stackWarningOffset = 0;
  t->joinQueue = {};
  t->entry = entry;
  t->r[0] = (u32)(uintptr_t)arg;
  t->entryArg = arg;
  t->lr = (u32)(uintptr_t)&OS_ExitThread;
  t->exitRoutine = ExitRoutine;
  Publish(&t->hostThread, (SDL_Thread *)nullptr);
  SetStarted(t, 0);
  if (stack && stackSize > 8) std::memset(t->stackTop + 4, 0, stackSize - 8);
  t->mutex = nullptr;
  t->mutexQueue = {};
  t->destructor = nullptr;
  Publish(&t->queue, (OS_ThreadQueue *)nullptr);
  t->link = {};
  std::memset(t->specific, 0, sizeof t->specific);
  t->alarmForSleep = nullptr;

  StartRecord *start = (StartRecord *)std::malloc(sizeof(StartRecord));
  bool machine = s_snapshotTaken.load(std::memory_order_acquire);
  SDL_Thread *h = nullptr;
  if (start) {
    *start = {t, machine, s_bootGen.load(std::memory_order_acquire)};
    h = SIM_CreateHostThread(SIM_OS_RunThreadArg, t->name, start);
  }
  if (!h) {
    std::free(start);
    std::fprintf(stderr, "qzport: cannot start SDK thread %s\n", t->name);
    SDL_LockMutex(ThreadMutex());
    ListRemove(t);
    SDL_UnlockMutex(ThreadMutex());
    SetState(t, OS_THREAD_STATE_TERMINATED);
    SetStarted(t, 2);
    return;
  }
  SDL_LockMutex(ThreadMutex());
  Publish(&t->hostThread, h);
  Handles()[h] = t;
  u8 none = 0;
  __atomic_compare_exchange_n(&t->started, &none, 1, false, __ATOMIC_ACQ_REL, __ATOMIC_ACQUIRE);
  SDL_Thread *reap[FINISHED_KEPT + 2];
  int reaped = StartedOf(t) == 2 ? NoteFinishedLocked(t, reap) : 0;  // it ended before its handle was known
  if (machine) {
    for (SDL_Thread *&m : s_machineThreads) {
      if (!m) {
        m = h;
        break;
      }
    }
  }
  SDL_UnlockMutex(ThreadMutex());
  for (int i = 0; i < reaped; i++) SDL_DetachThread(reap[i]);
}

OS_Thread *OS_GetCurrentThread(void) { return t_self ? t_self : &s_WIN_unknownThread; }

OS_Thread *WIN_OS_GetCurrentThread(void) {
  SDL_threadID me = SDL_ThreadID();
  OS_Thread *found = &s_WIN_unknownThread;
  SDL_LockMutex(ThreadMutex());
  for (HostSlot &s : s_threadList) {
    if (s.id.load(std::memory_order_relaxed) == me) {
      found = s.record;
      break;
    }
  }
  SDL_UnlockMutex(ThreadMutex());
  return found;
}

void OS_SetCurrentThread(OS_Thread *thread) { OSi_ThreadInfo.current = thread; }

OS_Thread *OS_GetThread(u32 id) {
  SDL_LockMutex(ThreadMutex());
  OS_Thread *p = OSi_ThreadInfo.list;
  while (p && p->id != id) p = p->next;
  SDL_UnlockMutex(ThreadMutex());
  return p;
}

int OS_GetNumberOfThread(void) {
  SDL_LockMutex(ThreadMutex());
  int n = 0;
  for (OS_Thread *p = OSi_ThreadInfo.list; p; p = p->next) n++;
  SDL_UnlockMutex(ThreadMutex());
  return n;
}

int OS_IsThreadInList(OS_Thread *thread) {
  SDL_LockMutex(ThreadMutex());
  bool in = ListHas(thread);
  SDL_UnlockMutex(ThreadMutex());
  return in;
}

OS_Thread *OS_SelectThread(void) {
  SDL_LockMutex(ThreadMutex());
  OS_Thread *p = OSi_ThreadInfo.list;
  while (p && StateOf(p) != OS_THREAD_STATE_READY) p = p->next;
  SDL_UnlockMutex(ThreadMutex());
  return p;
}

int OS_IsThreadRunnable(const OS_Thread *thread) { return StateOf(thread) == OS_THREAD_STATE_READY; }
int OS_IsThreadTerminated(const OS_Thread *thread) { return StateOf(thread) == OS_THREAD_STATE_TERMINATED; }
u32 OS_GetThreadPriority(const OS_Thread *thread) { return PriorityOf(thread); }

int OS_SetThreadPriority(OS_Thread *t, u32 priority) {
  SDL_LockMutex(ThreadMutex());
  if (t == &OSi_IdleThread || !ListHas(t)) {
    SDL_UnlockMutex(ThreadMutex());
    return 0;
  }
  if (t->priority != priority) {
    ListRemove(t);
    __atomic_store_n(&t->priority, priority, __ATOMIC_RELAXED);
    ListInsert(t);
  }
  SDL_UnlockMutex(ThreadMutex());
  return 1;
}

OSThreadInfo *OS_GetThreadInfo(void) { return &OSi_ThreadInfo; }
OS_Thread *OSi_GetIdleThread(void) { return sThreadInitialized ? &OSi_IdleThread : nullptr; }

void OS_SetThreadDestructor(OS_Thread *t, OSThreadDestructor d) { t->destructor = d; }
OSThreadDestructor OS_GetThreadDestructor(const OS_Thread *t) { return t->destructor; }
void OS_SetThreadParameter(OS_Thread *t, void *p) { t->parameter = p; }
void *OS_GetThreadParameter(const OS_Thread *t) { return t->parameter; }
void OSi_SetSystemErrno(OS_Thread *t, int error) { t->systemErrno = error; }
int OSi_GetSystemErrno(const OS_Thread *t) { return t->systemErrno; }
int OS_GetErrno(void) { return OS_GetCurrentThread()->systemErrno; }

void OS_SetThreadStackWarningOffset(OS_Thread *t, u32 offset) {
  t->stackWarningOffset = offset;
  if (offset && t->stackTop) SIM_Write<u32>(t->stackTop, offset, OS_STACK_CHECK_WARNING);
}

int OS_GetStackStatus(const OS_Thread *t) {
  if (!t->stackTop || !t->stackBottom) return 0;  // no stack area of its own
  if (SIM_Read<u32>(t->stackTop, 0) != OS_STACK_CHECK_TOP) return 1;
  if (t->stackWarningOffset && SIM_Read<u32>(t->stackTop, t->stackWarningOffset) != OS_STACK_CHECK_WARNING)
    return 2;
  if (SIM_Read<u32>(t->stackBottom - 4, 0) != OS_STACK_CHECK_BOTTOM) return 3;
  return 0;
}

u32 OSi_GetSystemStackPointer(void) { return 0; }
u32 OSi_GetCurrentStackPointer(void) { return 0; }
void OS_DumpThreadList(void) {}

// ---------------------------------------------------------------- waiting

void OS_InitThreadQueue(OS_ThreadQueue *queue) { *queue = {}; }

void OS_SleepThread(OS_ThreadQueue *queue) {
  OS_Thread *self = OS_GetCurrentThread();
  SDL_LockMutex(WaitLock());
  CheckPendingEnd(self);
  if (s_wakeEpoch.load(std::memory_order_acquire) == t_seenEpoch) {
    if (queue && self->queue != queue) {
      QueueRemove(self);
      QueueInsert(queue, self);
    }
    SetState(self, OS_THREAD_STATE_WAITING);
    u64 deadline = SDL_GetTicks64() + SLEEP_MS;
    while (StateOf(self) == OS_THREAD_STATE_WAITING) {
      u64 now = SDL_GetTicks64();
      if (now >= deadline) break;
      int r = SDL_CondWaitTimeout(WaitCond(), WaitLock(), (Uint32)(deadline - now));
      CheckPendingEnd(self);
      if (r == SDL_MUTEX_TIMEDOUT) break;
    }
    QueueRemove(self);
    SetState(self, OS_THREAD_STATE_READY);
  }
  NoteEpoch();
  SDL_UnlockMutex(WaitLock());
}

void OS_SleepThreadDirect(OS_Thread *t, OS_ThreadQueue *queue) {
  SDL_LockMutex(WaitLock());
  if (queue && t->queue != queue) {
    QueueRemove(t);
    QueueInsert(queue, t);
  }
  SetState(t, OS_THREAD_STATE_WAITING);
  SDL_UnlockMutex(WaitLock());
}

void OS_Sleep(u32 ms) { SDL_Delay(ms); }

void OS_WakeupThread(OS_ThreadQueue *queue) {
  SDL_LockMutex(WaitLock());
  bool waiting = false;
  if (queue) {
    while (OS_Thread *t = queue->head) {
      Publish(&queue->head, t->link.next);
      Publish(&t->queue, (OS_ThreadQueue *)nullptr);
      t->link = {};
      if (StateOf(t) == OS_THREAD_STATE_WAITING) waiting = true;
      SetState(t, OS_THREAD_STATE_READY);
    }
    queue->tail = nullptr;
  }
  s_wakeEpoch.fetch_add(1, std::memory_order_acq_rel);
  if (waiting) SDL_CondBroadcast(WaitCond());
  SDL_UnlockMutex(WaitLock());
}

void OS_WakeupThreadDirect(OS_Thread *t) {
  SDL_LockMutex(WaitLock());
  s_wakeEpoch.fetch_add(1, std::memory_order_acq_rel);
  if (StateOf(t) == OS_THREAD_STATE_WAITING) SDL_CondBroadcast(WaitCond());
  SetState(t, OS_THREAD_STATE_READY);
  SDL_UnlockMutex(WaitLock());
  while (StartedOf(t) == 0) SDL_Delay(1);
}

OSIntrMode OS_DisableInterrupts(void) {
  NoteEpoch();
  return 0;
}
OSIntrMode OS_DisableInterrupts_IrqAndFiq(void) {
  NoteEpoch();
  return 0;
}
OSIntrMode OS_RestoreInterrupts(OSIntrMode) { return 0; }
OSIntrMode OS_RestoreInterrupts_IrqAndFiq(OSIntrMode) { return 0; }
OSIntrMode OS_EnableInterrupts(void) { return 0; }
OSIntrMode OS_EnableInterrupts_IrqAndFiq(void) { return 0; }
u32 OS_GetProcMode(void) { return 0; }
OSIntrMode OS_GetCpsrIrq(void) { return 0; }

u32 OS_DisableScheduler(void) {
  u32 old = __atomic_load_n(&OSi_RescheduleCount, __ATOMIC_RELAXED);
  while (old != 0xFFFFFFFFu &&
         !__atomic_compare_exchange_n(&OSi_RescheduleCount, &old, old + 1, true, __ATOMIC_ACQ_REL, __ATOMIC_RELAXED)) {
  }
  return old;
}

u32 OS_EnableScheduler(void) {
  u32 old = __atomic_load_n(&OSi_RescheduleCount, __ATOMIC_RELAXED);
  while (old != 0 &&
         !__atomic_compare_exchange_n(&OSi_RescheduleCount, &old, old - 1, true, __ATOMIC_ACQ_REL, __ATOMIC_RELAXED)) {
  }
  return old;
}

void OS_RescheduleThread(void) {}
void OSi_RescheduleThread(void) {}

void OS_YieldThread(void) {
  OS_Thread *self = OS_GetCurrentThread();
  SDL_LockMutex(ThreadMutex());
  if (ListHas(self)) {
    int count = 0;
    OS_Thread *last = nullptr;
    for (OS_Thread *p = OSi_ThreadInfo.list; p; p = p->next) {
      if (p->priority == self->priority) {
        count++;
        last = p;
      }
    }
    if (count >= 2 && last != self) {
      ListRemove(self);
      self->next = last->next;
      last->next = self;
    }
  }
  SDL_UnlockMutex(ThreadMutex());
}

// ---------------------------------------------------------------- ending

// Exit bookkeeping, shared by exit and destroy: safe to run twice.
static void EndBookkeeping(OS_Thread *t, bool cancelAlarm) {
  OS_DisableScheduler();
  OSi_UnlockAllMutex(t);
  if (cancelAlarm) OSi_CancelThreadAlarmForSleep(t);
  SDL_LockMutex(WaitLock());
  QueueRemove(t);
  SDL_UnlockMutex(WaitLock());
  SDL_LockMutex(ThreadMutex());
  ListRemove(t);
  SDL_UnlockMutex(ThreadMutex());
  SetState(t, OS_THREAD_STATE_TERMINATED);
  OS_WakeupThread(&t->joinQueue);
  OS_EnableScheduler();
}

void OSi_ExitThread(void *arg) {
  OS_Thread *t = OS_GetCurrentThread();
  OSThreadDestructor d = t->destructor;
  if (d) {
    t->destructor = nullptr;
    d(arg);
  }
  NoteEpoch();
  t->cpsr |= 0x80;
  EndBookkeeping(t, false);
}

void OS_ExitThread(void) {
  NoteEpoch();
  OSi_ExitThread(nullptr);
}

void OS_JoinThread(OS_Thread *t) {
  if (!t || t == OS_GetCurrentThread()) return;
  SDL_LockMutex(ThreadMutex());
  bool finished;
  if (StateOf(t) == OS_THREAD_STATE_TERMINATED) {
    // Returns at once; a host thread that has already finished is released
    // too, so that it does not keep its stack until the next reset. One
    // that has just ended may still be on its way out of its host thread
    // (its state is set before its handle is given up): wait for that, or
    // the handle would be kept unjoined.
    while (StartedOf(t) == 1 && StateOf(t) == OS_THREAD_STATE_TERMINATED) {
      SDL_UnlockMutex(ThreadMutex());
      SDL_Delay(1);
      SDL_LockMutex(ThreadMutex());
    }
    SDL_Thread *h = StartedOf(t) == 2 ? TakeHandle(t, &finished) : nullptr;
    SDL_UnlockMutex(ThreadMutex());
    if (h) SDL_WaitThread(h, nullptr);
    return;
  }
  // One waiter takes the handle; later joiners poll.
  SDL_Thread *h = TakeHandle(t, &finished);
  u8 started = StartedOf(t);
  SDL_UnlockMutex(ThreadMutex());
  if (h) {
    SDL_WaitThread(h, nullptr);
    return;
  }
  if (started != 1) return;  // no host thread to wait for
  while (StateOf(t) != OS_THREAD_STATE_TERMINATED && StartedOf(t) != 2) OS_SleepThread(&t->joinQueue);
}

void OS_DestroyThread(OS_Thread *t) {
  EndBookkeeping(t, true);
  RequestEnd(t, END_LEAVE, nullptr);
  BumpEpochAndBroadcast();
}

void OS_KillThread(OS_Thread *t, void *arg) { OS_KillThreadWithPriority(t, arg, PriorityOf(t)); }

void OS_KillThreadWithPriority(OS_Thread *t, void *arg, u32 priority) {
  if (t == OS_GetCurrentThread()) OSi_ExitThread(arg);
  OSi_CancelThreadAlarmForSleep(t);
  t->entry = OSi_ExitThread;
  t->r[0] = (u32)(uintptr_t)arg;
  t->cpsr |= 0x80;
  RequestEnd(t, END_KILL, arg);
  SDL_LockMutex(WaitLock());
  SetState(t, OS_THREAD_STATE_READY);
  s_wakeEpoch.fetch_add(1, std::memory_order_acq_rel);
  SDL_CondBroadcast(WaitCond());
  SDL_UnlockMutex(WaitLock());
  OS_DisableScheduler();
  OS_SetThreadPriority(t, priority);
  OS_EnableScheduler();
}

void OS_SetThreadDestructorStack(void *stack) { OSi_StackForDestructor = stack; }

OSSwitchThreadCallback OS_SetSwitchThreadCallback(OSSwitchThreadCallback callback) {
  OSSwitchThreadCallback old = OSi_ThreadInfo.switchCallback;
  OSi_ThreadInfo.switchCallback = callback;
  return old;
}

void OSi_SetSystemCallbackInSwitchThread(void *callback) { sSystemCallbackInSwitchThread = callback; }

void OS_InitContext(OS_Thread *thread, OSThreadProc entry, void *) { thread->entry = entry; }
int OS_SaveContext(void) { return 1; }
void OS_LoadContext(void) {}
void OS_DumpContext(void) {}

// ---------------------------------------------------------------- resets

void SIM_OsMarkSnapshot(void) { s_snapshotTaken.store(true, std::memory_order_release); }

static std::atomic<u32> s_stopGiveUpMs{STOP_GIVE_UP_MS};

void SIM_OsSetStopGiveUpForTest(u32 ms) { s_stopGiveUpMs = ms; }

void SIM_OsStopThreads(void) {
  u64 start = SDL_GetTicks64();
  s_bootGen.fetch_add(1, std::memory_order_acq_rel);
  int left;
  for (;;) {
    BumpEpochAndBroadcast();
    left = 0;
    SDL_LockMutex(ThreadMutex());
    for (HostSlot &s : s_threadList)
      if (s.id.load(std::memory_order_relaxed) != 0 && s.machine) left++;
    SDL_UnlockMutex(ThreadMutex());
    if (left == 0 || SDL_GetTicks64() - start >= s_stopGiveUpMs.load()) break;
    SDL_Delay(1);
  }
  if (left) {
    std::fprintf(stderr, "qzport: reset: %d of the SDK's threads did not end\n", left);
    return;
  }
  SDL_Thread *handles[MACHINE_THREADS];
  SDL_LockMutex(ThreadMutex());
  for (int i = 0; i < MACHINE_THREADS; i++) {
    handles[i] = s_machineThreads[i];
    s_machineThreads[i] = nullptr;
    if (handles[i]) ForgetHandle(handles[i]);
  }
  SDL_UnlockMutex(ThreadMutex());
  for (SDL_Thread *h : handles)
    if (h) SDL_WaitThread(h, nullptr);
}

}  // extern "C"

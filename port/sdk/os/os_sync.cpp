#include "os/os_sync.h"

#include <SDL.h>

#include <mutex>
#include <unordered_map>

// One lock for all message queues; another for the read/write mutex
// bookkeeping and the event words, which the console guarded by masking
// interrupts. Both are taken before the sleep lock (wake-ups inside).
static SDL_mutex *MqLock() {
  static SDL_mutex *m = SDL_CreateMutex();
  return m;
}
static SDL_mutex *SyncLock() {
  static SDL_mutex *m = SDL_CreateMutex();
  return m;
}

static u32 TypeOf(const OS_Mutex *m) { return m->count & OS_MUTEX_TYPE_MASK; }
static u32 CountOf(const OS_Mutex *m) { return m->count & OS_MUTEX_COUNT_MASK; }
static void SetCount(OS_Mutex *m, u32 count) { m->count = TypeOf(m) | (count & OS_MUTEX_COUNT_MASK); }

extern "C" {

// ---------------------------------------------------------------- plain

// The games initialise the same records again after every soft reset, which
// also restores the records' memory: the host mutex is kept by the record's
// address, so a record initialised again gets the one it had, not another.
void OS_InitMutex(OS_Mutex *m) {
  static std::mutex lock;
  static auto *hostMutexes = new std::unordered_map<const OS_Mutex *, SDL_mutex *>;
  std::lock_guard<std::mutex> hold(lock);
  SDL_mutex *&host = (*hostMutexes)[m];
  if (!host) host = SDL_CreateMutex();
  m->hostMutex = host;
}
void OS_LockMutex(OS_Mutex *m) { SDL_LockMutex(m->hostMutex); }
void OS_UnlockMutex(OS_Mutex *m) { SDL_UnlockMutex(m->hostMutex); }
int OS_TryLockMutex(OS_Mutex *m) { return SDL_TryLockMutex(m->hostMutex) == 0; }

// ---------------------------------------------------------------- lists

void OSi_EnqueueTail(OS_Thread *t, OS_Mutex *m) {
  m->link.next = nullptr;
  m->link.prev = t->mutexQueue.tail;
  if (t->mutexQueue.tail) t->mutexQueue.tail->link.next = m;
  else t->mutexQueue.head = m;
  t->mutexQueue.tail = m;
}

void OSi_DequeueItem(OS_Thread *t, OS_Mutex *m) {
  OS_Mutex *p = t->mutexQueue.head;
  while (p && p != m) p = p->link.next;
  if (!p) return;  // not one of this thread's
  if (m->link.prev) m->link.prev->link.next = m->link.next;
  else t->mutexQueue.head = m->link.next;
  if (m->link.next) m->link.next->link.prev = m->link.prev;
  else t->mutexQueue.tail = m->link.prev;
  m->link = {};
}

OS_Mutex *OSi_RemoveMutexLinkFromQueue(OS_MutexQueue *q) {
  OS_Mutex *m = q->head;
  if (!m) return nullptr;
  q->head = m->link.next;
  if (q->head) q->head->link.prev = nullptr;
  else q->tail = nullptr;
  m->link = {};
  return m;
}

OS_Mutex *OSi_DequeueHead(OS_Thread *t) { return OSi_RemoveMutexLinkFromQueue(&t->mutexQueue); }

void OSi_UnlockAllMutex(OS_Thread *t) {
  SDL_LockMutex(SyncLock());
  while (OS_Mutex *m = OSi_DequeueHead(t)) {
    m->count = 0;
    __atomic_store_n(&m->owner, (OS_Thread *)nullptr, __ATOMIC_RELEASE);
    OS_WakeupThread(&m->queue);
  }
  SDL_UnlockMutex(SyncLock());
}

// ---------------------------------------------------------------- read/write

int OS_TryLockMutexR(OS_Mutex *m) {
  OS_Thread *self = OS_GetCurrentThread();
  SDL_LockMutex(SyncLock());
  int ok = 0;
  u32 type = TypeOf(m);
  if (type == OS_MUTEX_TYPE_NONE) {
    __atomic_store_n(&m->owner, self, __ATOMIC_RELEASE);
    m->count = OS_MUTEX_TYPE_R | 1;
    OSi_EnqueueTail(self, m);
    ok = 1;
  } else if (type == OS_MUTEX_TYPE_R) {
    SetCount(m, CountOf(m) + 1);
    ok = 1;
  }
  SDL_UnlockMutex(SyncLock());
  return ok;
}

int OS_TryLockMutexW(OS_Mutex *m) {
  OS_Thread *self = OS_GetCurrentThread();
  SDL_LockMutex(SyncLock());
  int ok = 0;
  u32 type = TypeOf(m);
  if (type == OS_MUTEX_TYPE_NONE) {
    __atomic_store_n(&m->owner, self, __ATOMIC_RELEASE);
    m->count = OS_MUTEX_TYPE_W | 1;
    OSi_EnqueueTail(self, m);
    ok = 1;
  } else if (type == OS_MUTEX_TYPE_W && m->owner == self) {
    SetCount(m, CountOf(m) + 1);
    ok = 1;
  }
  SDL_UnlockMutex(SyncLock());
  return ok;
}

// Retries `attempt` with a sleep on the mutex's queue after each failure.
static void LockWithSleeps(OS_Mutex *m, int (*attempt)(OS_Mutex *)) {
  OS_Thread *self = OS_GetCurrentThread();
  for (;;) {
    OS_DisableInterrupts();
    if (attempt(m)) return;
    __atomic_store_n(&self->mutex, m, __ATOMIC_RELEASE);  // others may look at what it waits for
    OS_SleepThread(&m->queue);
    __atomic_store_n(&self->mutex, (OS_Mutex *)nullptr, __ATOMIC_RELEASE);
  }
}

void OS_LockMutexR(OS_Mutex *m) { LockWithSleeps(m, OS_TryLockMutexR); }
void OS_LockMutexW(OS_Mutex *m) { LockWithSleeps(m, OS_TryLockMutexW); }

static int ChangeType(OS_Mutex *m, u32 from, u32 to) {
  SDL_LockMutex(SyncLock());
  int ok = 0;
  if (CountOf(m) == 1 && TypeOf(m) == from && !m->queue.head) {
    m->count = to | 1;
    ok = 1;
  }
  SDL_UnlockMutex(SyncLock());
  return ok;
}

int OS_TryLockMutexFromRToW(OS_Mutex *m) { return ChangeType(m, OS_MUTEX_TYPE_R, OS_MUTEX_TYPE_W); }
int OS_TryLockMutexFromWToR(OS_Mutex *m) { return ChangeType(m, OS_MUTEX_TYPE_W, OS_MUTEX_TYPE_R); }
void OS_LockMutexFromRToW(OS_Mutex *m) { LockWithSleeps(m, OS_TryLockMutexFromRToW); }
void OS_LockMutexFromWToR(OS_Mutex *m) { LockWithSleeps(m, OS_TryLockMutexFromWToR); }

// `type` 0 unlocks whatever the mutex holds.
static void UnlockCommon(OS_Mutex *m, u32 type) {
  OS_Thread *self = OS_GetCurrentThread();
  SDL_LockMutex(SyncLock());
  u32 held = TypeOf(m);
  bool allowed = (type == 0 || type == held) && (held == OS_MUTEX_TYPE_R || m->owner == self);
  if (allowed) {
    if (CountOf(m) > 1) {
      SetCount(m, CountOf(m) - 1);
    } else {
      // A read lock may be let go by another thread than the one that took
      // it: the mutex is on the first owner's list.
      if (m->owner) OSi_DequeueItem(m->owner, m);
      __atomic_store_n(&m->owner, (OS_Thread *)nullptr, __ATOMIC_RELEASE);
      m->count = OS_MUTEX_TYPE_NONE;
      OS_WakeupThread(&m->queue);
    }
  }
  SDL_UnlockMutex(SyncLock());
}

void OS_UnlockMutexR(OS_Mutex *m) { UnlockCommon(m, OS_MUTEX_TYPE_R); }
void OS_UnlockMutexW(OS_Mutex *m) { UnlockCommon(m, OS_MUTEX_TYPE_W); }
void OS_UnlockMutexRW(OS_Mutex *m) { UnlockCommon(m, 0); }

u32 OS_GetMutexType(const OS_Mutex *m) { return TypeOf(m); }
void OS_SetMutexType(OS_Mutex *m, u32 type) { m->count = (type & OS_MUTEX_TYPE_MASK) | CountOf(m); }
u32 OS_GetMutexCount(const OS_Mutex *m) { return CountOf(m); }
void OS_SetMutexCount(OS_Mutex *m, u32 count) { SetCount(m, count); }
void OS_IncreaseMutexCount(OS_Mutex *m) { SetCount(m, CountOf(m) + 1); }
void OS_DecreaseMutexCount(OS_Mutex *m) { SetCount(m, CountOf(m) - 1); }

// ---------------------------------------------------------------- messages

void OS_InitMessageQueue(OS_MessageQueue *mq, OSMessage *array, s32 capacity) {
  OS_InitThreadQueue(&mq->sendQueue);
  OS_InitThreadQueue(&mq->receiveQueue);
  mq->msgArray = array;
  mq->msgCount = capacity;
  mq->firstIndex = 0;
  mq->usedCount = 0;
}

// Waits, with the queue lock held on entry and on return, while `busy`
// holds; false when it holds and the caller must not block.
static bool WaitWhile(OS_MessageQueue *mq, OS_ThreadQueue *sleepOn, s32 flags, bool (*busy)(const OS_MessageQueue *)) {
  while (busy(mq)) {
    if (!(flags & OS_MESSAGE_BLOCK)) return false;
    SDL_UnlockMutex(MqLock());
    OS_SleepThread(sleepOn);
    SDL_LockMutex(MqLock());
  }
  return true;
}

// A queue of capacity 0 or less is always full and always empty.
static bool IsFull(const OS_MessageQueue *mq) { return mq->usedCount >= mq->msgCount; }
static bool IsEmpty(const OS_MessageQueue *mq) { return mq->usedCount <= 0 || mq->msgCount <= 0; }

static int Put(OS_MessageQueue *mq, OSMessage msg, s32 flags, bool jam) {
  OS_DisableInterrupts();
  SDL_LockMutex(MqLock());
  if (!WaitWhile(mq, &mq->sendQueue, flags, IsFull)) {
    SDL_UnlockMutex(MqLock());
    return 0;
  }
  if (jam) {
    mq->firstIndex = (mq->firstIndex + mq->msgCount - 1) % mq->msgCount;
    mq->msgArray[mq->firstIndex] = msg;
  } else {
    mq->msgArray[(mq->firstIndex + mq->usedCount) % mq->msgCount] = msg;
  }
  mq->usedCount++;
  OS_WakeupThread(&mq->receiveQueue);
  SDL_UnlockMutex(MqLock());
  return 1;
}

static int Take(OS_MessageQueue *mq, OSMessage *out, s32 flags, bool remove) {
  OS_DisableInterrupts();
  SDL_LockMutex(MqLock());
  if (!WaitWhile(mq, &mq->receiveQueue, flags, IsEmpty)) {
    SDL_UnlockMutex(MqLock());
    return 0;
  }
  if (out) *out = mq->msgArray[mq->firstIndex];
  if (remove) {
    mq->firstIndex = (mq->firstIndex + 1) % mq->msgCount;
    mq->usedCount--;
    OS_WakeupThread(&mq->sendQueue);
  }
  SDL_UnlockMutex(MqLock());
  return 1;
}

int OS_SendMessage(OS_MessageQueue *mq, OSMessage msg, s32 flags) { return Put(mq, msg, flags, false); }
int OS_JamMessage(OS_MessageQueue *mq, OSMessage msg, s32 flags) { return Put(mq, msg, flags, true); }
int OS_ReceiveMessage(OS_MessageQueue *mq, OSMessage *out, s32 flags) { return Take(mq, out, flags, true); }
int OS_ReadMessage(OS_MessageQueue *mq, OSMessage *out, s32 flags) { return Take(mq, out, flags, false); }

// ---------------------------------------------------------------- events

void OS_InitEvent(OS_Event *e) {
  e->flag = 0;
  OS_InitThreadQueue(&e->queue);
}

// Under the sync lock: the flag word when satisfied (clearing `clearBits`
// from a non-zero result), else 0.
static u32 TestEvent(OS_Event *e, u32 pattern, u32 mode, u32 clearBits, bool *satisfied) {
  u32 f = e->flag;
  *satisfied = mode == OS_EVENT_MODE_AND ? (f & pattern) == pattern : (f & pattern) != 0;
  if (!*satisfied) return 0;
  if (f && clearBits) e->flag = f & ~clearBits;
  return f;
}

u32 OS_WaitEvent(OS_Event *e, u32 pattern, u32 mode) { return OS_WaitEventEx(e, pattern, mode, 0); }

u32 OS_WaitEventEx(OS_Event *e, u32 pattern, u32 mode, u32 clearBits) {
  if (mode != OS_EVENT_MODE_AND && mode != OS_EVENT_MODE_OR) return 0;
  for (;;) {
    OS_DisableInterrupts();
    SDL_LockMutex(SyncLock());
    bool ok;
    u32 f = TestEvent(e, pattern, mode, clearBits, &ok);
    SDL_UnlockMutex(SyncLock());
    if (ok) return f;
    OS_SleepThread(&e->queue);
  }
}

u32 OS_PollEvent(OS_Event *e, u32 pattern, u32 mode) { return OS_PollEventEx(e, pattern, mode, 0); }

u32 OS_PollEventEx(OS_Event *e, u32 pattern, u32 mode, u32 clearBits) {
  if (mode != OS_EVENT_MODE_AND && mode != OS_EVENT_MODE_OR) return 0;
  SDL_LockMutex(SyncLock());
  bool ok;
  u32 f = TestEvent(e, pattern, mode, clearBits, &ok);
  SDL_UnlockMutex(SyncLock());
  return f;
}

void OS_SignalEvent(OS_Event *e, u32 bits) {
  if (!bits) return;
  SDL_LockMutex(SyncLock());
  e->flag |= bits;
  OS_WakeupThread(&e->queue);
  SDL_UnlockMutex(SyncLock());
}

void OS_ClearEvent(OS_Event *e, u32 bits) {
  SDL_LockMutex(SyncLock());
  e->flag &= ~bits;
  SDL_UnlockMutex(SyncLock());
}

void OS_ClearAllEvent(OS_Event *e) {
  SDL_LockMutex(SyncLock());
  e->flag = 0;
  SDL_UnlockMutex(SyncLock());
}

}  // extern "C"

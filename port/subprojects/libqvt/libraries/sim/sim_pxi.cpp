/*
 * Carries messages between the game side and the simulated second processor through two rings, one
 * for each direction. A sender writes a heap message to a ring and then posts; the post wakes that
 * ring's thread, which empties the ring, runs the callback for each message's tag and frees the
 * message. SIM_pxiInit must come before the threads start, as they use its rings and semaphores.
 * The pending counters let a reset wait until both directions are idle.
 */
#include "sim/sim_pxi.h"

#include <SDL.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "base/spin_lock.h"
#include "pxi/pxi.h"

SIM_Queue *pxiQueuePtr;
SIM_Queue *pxi7to9QueuePtr;

// One spin lock serves every ring; it guards the indexes only.
static QzSpinLock s_lock;
static SDL_sem *pxiSemaphore;
static SDL_sem *pxi7to9Semaphore;
// These count posts not yet fully served, not messages in the ring.
static std::atomic<int> s_pxiPending;
static std::atomic<int> s_pxi7to9Pending;

enum : int { QUIESCE_MS = 500 };
static std::atomic<u32> s_quiesceMs{QUIESCE_MS};

// Zeroed indexes mean an empty ring. Returns null, with nothing leaked, when memory runs out.
static SIM_Queue *NewQueue() {
  SIM_Queue *q = (SIM_Queue *)std::calloc(1, sizeof(SIM_Queue));
  if (!q) return nullptr;
  q->buffer = (void **)std::calloc(SIM_PXI_QUEUE_SIZE, sizeof(void *));
  if (!q->buffer) {
    std::free(q);
    return nullptr;
  }
  q->capacity = SIM_PXI_QUEUE_SIZE;
  return q;
}

// Frees every message left in a ring.
static void DropAll(SIM_Queue *q) {
  if (!q) return;
  while (void *m = SIM_queue_read(q)) std::free(m);
}

// Second-side callbacks that the host's second processor serves by tag.
static void CallSecondSide(const SIM_PxiMessage *m) {
  // Loaded once, so the pointer tested is the pointer called even if another thread changes the
  // table in between.
  PXIFifoCallback cb = __atomic_load_n(&FifoRecvCallbackTable7[m->tag], __ATOMIC_ACQUIRE);
  if (cb) cb(m->tag, m->data, (int)m->err);
}

static void ServeOnSecondSide(const SIM_PxiMessage *m) {
  switch (m->tag) {
  case PXI_FIFO_TAG_WM:
  case PXI_FIFO_TAG_WVR:
    CallSecondSide(m);
    break;
  case PXI_FIFO_TAG_OS:
    // Matches data from 0x1000 to 0x10FF, and only reports it.
    if (((u32)m->data >> 8) == 16) std::printf("Reset command\n");
    break;
  default:  // sound lists and every other tag: nothing on this host yet
    break;
  }
}

extern "C" {

void SIM_pxiInit(void) {
  if (pxiQueuePtr) return;
  pxiQueuePtr = NewQueue();
  pxi7to9QueuePtr = NewQueue();
  pxiSemaphore = SDL_CreateSemaphore(0);
  pxi7to9Semaphore = SDL_CreateSemaphore(0);
}

int SIM_queue_write(SIM_Queue *q, void *message) {
  s_lock.lock();
  // One slot stays unused, because equal indexes mean empty; a ring holds capacity - 1 messages.
  // On -1 the message was not stored and still belongs to the caller.
  if ((q->write + 1) % q->capacity == q->read) {
    s_lock.unlock();
    std::fprintf(stderr, "queue: full (%zu), a message is lost\n", (size_t)q->capacity);
    return -1;
  }
  q->buffer[q->write] = message;
  __atomic_store_n(&q->write, (q->write + 1) % q->capacity, __ATOMIC_RELEASE);  // read outside the lock too
  s_lock.unlock();
  return 0;
}

void *SIM_queue_read(SIM_Queue *q) {
  s_lock.lock();
  void *m = nullptr;
  if (q->read != q->write) {
    m = q->buffer[q->read];
    q->buffer[q->read] = nullptr;
    __atomic_store_n(&q->read, (q->read + 1) % q->capacity, __ATOMIC_RELEASE);
  }
  s_lock.unlock();
  return m;
}

void SIM_PostPxiThread(void) {
  // Counted before the semaphore is posted, so the thread cannot count down first.
  s_pxiPending.fetch_add(1);
  if (pxiSemaphore) SDL_SemPost(pxiSemaphore);
}

void SIM_PostPxi7to9Thread(void) {
  s_pxi7to9Pending.fetch_add(1);
  if (pxi7to9Semaphore) SDL_SemPost(pxi7to9Semaphore);
}

void SIM_procPXI(void) {
  // The ring lock is free again while a message is served, so a callback may write to either ring.
  while (SIM_PxiMessage *m = (SIM_PxiMessage *)SIM_queue_read(pxiQueuePtr)) {
    ServeOnSecondSide(m);
    std::free(m);
  }
}

void SIM_procPXI7to9(void) {
  while (SIM_PxiMessage *m = (SIM_PxiMessage *)SIM_queue_read(pxi7to9QueuePtr)) {
    if (PXIFifoCallback cb = PXI_WIN_GetCallback(m->tag)) cb(m->tag, m->data, (int)m->err);
    std::free(m);
  }
}

int SIM_procPxiThread(void *) {
  for (;;) {
    SDL_SemWait(pxiSemaphore);
    SIM_procPXI();
    // Counted down only after serving, so a callback still running keeps the counter above zero.
    // One pass may serve several posts; later wake-ups then find the ring empty and just count
    // down.
    s_pxiPending.fetch_sub(1);
  }
  return 0;
}

int SIM_procPxi7to9Thread(void *) {
  for (;;) {
    SDL_SemWait(pxi7to9Semaphore);
    SIM_procPXI7to9();
    s_pxi7to9Pending.fetch_sub(1);
  }
  return 0;
}

void SIM_PxiSetQuiesceWaitForTest(u32 ms) { s_quiesceMs = ms; }

// Waits up to s_quiesceMs for both counters to reach zero, then reports what is still busy and
// goes on regardless.
void SIM_PxiQuiesce(void) {
  u64 start = SDL_GetTicks64();
  while ((s_pxiPending.load() > 0 || s_pxi7to9Pending.load() > 0) && SDL_GetTicks64() - start < s_quiesceMs.load())
    SDL_Delay(1);
  int toSecond = s_pxiPending.load(), toGame = s_pxi7to9Pending.load();
  if (toSecond > 0 || toGame > 0)
    std::fprintf(stderr, "qzport: reset: PXI still busy (%d to the second side, %d to the game side)\n", toSecond,
                 toGame);
  // Messages left after the wait are freed without being served.
  DropAll(pxiQueuePtr);
  DropAll(pxi7to9QueuePtr);
}

}  // extern "C"

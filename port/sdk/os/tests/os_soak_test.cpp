// 32 SDK threads exchanging messages and events until every pair has done
// 256 rounds (four counts of 64); every message arrives once and in order, every event round trip completes, and
// the counter guarded by a read/write mutex adds up.
#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "os/os_sync.h"
#include "testsupport/wait.h"

namespace {

// STOP can share the queue with the numbered messages because the producer's numbers start at 1.
enum { PAIRS = 16, COUNTS = 4, STOP = 0 };
enum : u32 { PING = 1, PONG = 2, QUIT = 4 };

struct Rec {
  OS_Thread t{};
  alignas(8) u8 stack[256];
};

// A pair uses either the queue or the event, never both. Its plain counters each have one writing
// thread and are read by the test after the joins; only counted is watched while the threads run,
// hence its atomic access.
struct Pair {
  OS_MessageQueue mq;
  OSMessage slots[4];
  OS_Event event;
  long sent = 0, received = 0, outOfOrder = 0;
  long pings = 0, pongs = 0;
  int counted = 0;
};

Pair sPairs[PAIRS];
OS_Mutex sCounterLock;
long sCounter;
std::atomic<bool> sStop;

void Count(Pair &p) {
  OS_LockMutexW(&sCounterLock);
  // The counter is a plain long shared by the 16 counting threads, so a lock that let two writers
  // in could lose additions and the final sum would fall short.
  sCounter++;
  __atomic_fetch_add(&p.counted, 1, __ATOMIC_RELAXED);  // the test thread watches it
  OS_UnlockMutexW(&sCounterLock);
}

void Producer(void *arg) {
  Pair &p = *(Pair *)arg;
  while (!sStop) {
    OS_SendMessage(&p.mq, (OSMessage)(uintptr_t)++p.sent, OS_MESSAGE_BLOCK);
    if (p.sent % 64 == 0) Count(p);
  }
  // Sent behind the last number, so the consumer has taken everything before it returns and
  // received can equal sent.
  OS_SendMessage(&p.mq, (OSMessage)(uintptr_t)STOP, OS_MESSAGE_BLOCK);
}

void Consumer(void *arg) {
  Pair &p = *(Pair *)arg;
  for (;;) {
    OSMessage m;
    OS_ReceiveMessage(&p.mq, &m, OS_MESSAGE_BLOCK);
    uintptr_t v = (uintptr_t)m;
    if (v == STOP) return;
    if (v != (uintptr_t)p.received + 1) p.outOfOrder++;
    // Following the received value makes one gap count once: after 3, a 5 adds one to outOfOrder
    // and 6 is then in order again.
    p.received = (long)v;
  }
}

void Pinger(void *arg) {
  Pair &p = *(Pair *)arg;
  while (!sStop) {
    OS_SignalEvent(&p.event, PING);
    // PONG is cleared as the wait ends; left set, it would satisfy the next round without an
    // answer.
    OS_WaitEventEx(&p.event, PONG, OS_EVENT_MODE_AND, PONG);
    p.pings++;
    if (p.pings % 64 == 0) Count(p);
  }
  // Comes after a completed round trip, so no PING is left unanswered and pings equals pongs.
  OS_SignalEvent(&p.event, QUIT);
}

void Ponger(void *arg) {
  Pair &p = *(Pair *)arg;
  for (;;) {
    u32 f = OS_WaitEventEx(&p.event, PING | QUIT, OS_EVENT_MODE_OR, PING);
    if (f & QUIT) return;
    p.pongs++;
    OS_SignalEvent(&p.event, PONG);
  }
}

TEST(Soak, ThirtyTwoThreadsFor256RoundsEach) {
  OS_InitThread();
  sCounterLock = {};
  // Sized once and not grown later: the running threads use the addresses of these records and
  // stacks.
  std::vector<Rec> recs(2 * PAIRS);
  for (int i = 0; i < PAIRS; i++) {
    Pair &p = sPairs[i];
    OS_InitMessageQueue(&p.mq, p.slots, 4);
    OS_InitEvent(&p.event);
    bool messages = i % 2 == 0;
    OS_CreateThreadDebug(&recs[2 * i].t, messages ? Producer : Pinger, &p, recs[2 * i].stack + 256, 256, 10,
                         "soak a", __FILE__, __LINE__);
    OS_CreateThreadDebug(&recs[2 * i + 1].t, messages ? Consumer : Ponger, &p, recs[2 * i + 1].stack + 256, 256,
                         10, "soak b", __FILE__, __LINE__);
  }
  for (Rec &r : recs) OS_WakeupThreadDirect(&r.t);
  // A time-out is only an EXPECT failure, so the threads are still stopped and joined before their
  // records go away.
  EXPECT_TRUE(WaitUntil(
      [] {
        for (Pair &p : sPairs)
          if (__atomic_load_n(&p.counted, __ATOMIC_RELAXED) < COUNTS) return false;
        return true;
      },
      60000));
  sStop = true;
  for (Rec &r : recs) OS_JoinThread(&r.t);
  // The records die with the vector, so the test also waits for state 2 after the join.
  for (Rec &r : recs)
    WaitUntil([&] { return __atomic_load_n(&r.t.started, __ATOMIC_ACQUIRE) == 2; });

  long counted = 0, messages = 0, trips = 0;
  for (int i = 0; i < PAIRS; i++) {
    Pair &p = sPairs[i];
    SCOPED_TRACE(i);
    counted += p.counted;
    if (i % 2 == 0) {
      EXPECT_EQ(p.outOfOrder, 0);
      EXPECT_EQ(p.received, p.sent);
      EXPECT_GT(p.sent, 0);
      messages += p.sent;
    } else {
      EXPECT_EQ(p.pings, p.pongs);
      EXPECT_GT(p.pings, 0);
      trips += p.pings;
    }
  }
  // The sum of the per-pair counts, raised under the same lock, must match the shared total.
  EXPECT_EQ(sCounter, counted);
  EXPECT_EQ(OS_GetMutexType(&sCounterLock), (u32)OS_MUTEX_TYPE_NONE);
  std::printf("soak: %ld messages, %ld event round trips, %ld counted\n", messages, trips, counted);
}

}  // namespace

/*
 * Tests message queues, mutexes and events, first through non-blocking calls with exact results,
 * then with a second thread that makes a blocking call sleep and wake. The threaded cases are
 * ordered by watching the wait queues: a thread acts once Seen shows the other asleep in the
 * queue, which makes the wake-up path run without fixed delays. Mutex results depend on the
 * calling thread, so helpers run single calls on a fresh host thread and join it before the case
 * goes on.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "os/os_sync.h"
#include "testsupport/wait.h"
#include "testsupport/seen.h"

// Its own scope: the cases of a test program compile in batches.
namespace os_sync_test {
namespace {

// Brings up SDL's timer part before the first case. GoogleTest takes ownership of the registered
// object and deletes it, so nothing here frees it.
struct Sdl : ::testing::Environment {
  void SetUp() override { ASSERT_EQ(SDL_Init(SDL_INIT_TIMER), 0); }
};
::testing::Environment *const sSdl = ::testing::AddGlobalTestEnvironment(new Sdl);

OSMessage M(uintptr_t v) { return (OSMessage)v; }

TEST(MessageQueue, NonBlockingResults) {
  OSMessage slots[2];
  OS_MessageQueue one, two, none;
  OSMessage got = nullptr;

  // The capacity is the count passed in, not the array's size: with 1, the second slot stays
  // unused and the second send is refused.
  OS_InitMessageQueue(&one, slots, 1);
  EXPECT_EQ(OS_SendMessage(&one, M(1), OS_MESSAGE_NOBLOCK), 1);
  EXPECT_EQ(OS_SendMessage(&one, M(2), OS_MESSAGE_NOBLOCK), 0);
  EXPECT_EQ(OS_JamMessage(&one, M(3), OS_MESSAGE_NOBLOCK), 0);
  // Reading copies the front message without removing it, so usedCount stays 1 and the receive
  // below still finds it.
  EXPECT_EQ(OS_ReadMessage(&one, &got, OS_MESSAGE_NOBLOCK), 1);
  EXPECT_EQ(got, M(1));
  EXPECT_EQ(one.usedCount, 1);
  EXPECT_EQ(OS_ReceiveMessage(&one, nullptr, OS_MESSAGE_NOBLOCK), 1);  // dropped
  EXPECT_EQ(OS_ReceiveMessage(&one, &got, OS_MESSAGE_NOBLOCK), 0);
  EXPECT_EQ(OS_ReadMessage(&one, &got, OS_MESSAGE_NOBLOCK), 0);

  OS_InitMessageQueue(&two, slots, 2);
  EXPECT_EQ(OS_SendMessage(&two, M(0xA), OS_MESSAGE_NOBLOCK), 1);
  // Jamming puts the message at the front, so 0xB comes out before the earlier 0xA.
  EXPECT_EQ(OS_JamMessage(&two, M(0xB), OS_MESSAGE_NOBLOCK), 1);
  EXPECT_EQ(OS_ReceiveMessage(&two, &got, OS_MESSAGE_NOBLOCK), 1);
  EXPECT_EQ(got, M(0xB));
  EXPECT_EQ(OS_ReceiveMessage(&two, &got, OS_MESSAGE_NOBLOCK), 1);
  EXPECT_EQ(got, M(0xA));
  // The ring wraps.
  for (uintptr_t i = 1; i <= 5; i++) {
    EXPECT_EQ(OS_SendMessage(&two, M(i), OS_MESSAGE_NOBLOCK), 1);
    EXPECT_EQ(OS_ReceiveMessage(&two, &got, OS_MESSAGE_NOBLOCK), 1);
    EXPECT_EQ(got, M(i));
  }

  // Capacity 0: always full and always empty.
  OS_InitMessageQueue(&none, nullptr, 0);
  EXPECT_EQ(OS_SendMessage(&none, M(1), OS_MESSAGE_NOBLOCK), 0);
  EXPECT_EQ(OS_JamMessage(&none, M(1), OS_MESSAGE_NOBLOCK), 0);
  EXPECT_EQ(OS_ReceiveMessage(&none, &got, OS_MESSAGE_NOBLOCK), 0);
  EXPECT_EQ(OS_ReadMessage(&none, &got, OS_MESSAGE_NOBLOCK), 0);
}

TEST(MessageQueue, BlockingCallsAreWokenByTheOtherSide) {
  // Static, so that the thread lambdas can use the queue without capturing it.
  static OSMessage slots[1];
  static OS_MessageQueue mq;
  OS_InitMessageQueue(&mq, slots, 1);
  OSMessage got = nullptr;
  // Each side acts once the other sleeps in the queue.
  std::thread sender([] {
    WaitUntil([] { return Seen(mq.receiveQueue.head) != nullptr; });
    OS_SendMessage(&mq, M(7), OS_MESSAGE_BLOCK);
    OS_SendMessage(&mq, M(8), OS_MESSAGE_BLOCK);  // waits for room
  });
  EXPECT_EQ(OS_ReceiveMessage(&mq, &got, OS_MESSAGE_BLOCK), 1);
  EXPECT_EQ(got, M(7));
  EXPECT_EQ(OS_ReceiveMessage(&mq, &got, OS_MESSAGE_BLOCK), 1);
  EXPECT_EQ(got, M(8));
  sender.join();
  std::thread reader([] {
    WaitUntil([] { return Seen(mq.receiveQueue.head) != nullptr; });
    OS_SendMessage(&mq, M(9), OS_MESSAGE_NOBLOCK);
  });
  // A blocking read also wakes on a send, but the message stays in the queue, as the count of 1
  // shows.
  EXPECT_EQ(OS_ReadMessage(&mq, &got, OS_MESSAGE_BLOCK), 1);
  EXPECT_EQ(got, M(9));
  EXPECT_EQ(mq.usedCount, 1);
  reader.join();
}

TEST(Mutex, PlainMutexIsRecursive) {
  OS_Mutex m{};
  OS_InitMutex(&m);
  OS_LockMutex(&m);
  OS_LockMutex(&m);
  // The owner's own try would succeed through recursion, so the state is probed from another
  // thread. That thread undoes a successful try itself, since a recursive lock has to be released
  // by the thread that took it.
  auto otherTries = [&] {
    int r = -1;
    std::thread([&] {
      r = OS_TryLockMutex(&m);
      if (r) OS_UnlockMutex(&m);
    }).join();
    return r;
  };
  EXPECT_EQ(otherTries(), 0);
  OS_UnlockMutex(&m);
  // Two locks need two unlocks; after the first one the mutex is still held.
  EXPECT_EQ(otherTries(), 0);
  OS_UnlockMutex(&m);
  EXPECT_EQ(otherTries(), 1);
  EXPECT_EQ(OS_TryLockMutex(&m), 1);
  OS_UnlockMutex(&m);
}

TEST(Mutex, InitialisedAgainKeepsItsHostMutex) {
  OS_Mutex m{};
  OS_InitMutex(&m);
  SDL_mutex *first = m.hostMutex;
  ASSERT_NE(first, nullptr);
  OS_InitMutex(&m);
  EXPECT_EQ(m.hostMutex, first);
  // This wipes the hostMutex field too, so the same pointer coming back shows that the link is
  // also kept outside the record. A new host mutex here would leave the first one behind at each
  // reset.
  m = OS_Mutex{};  // as a reset restores the record's memory
  OS_InitMutex(&m);
  EXPECT_EQ(m.hostMutex, first);
  OS_Mutex other{};
  OS_InitMutex(&other);
  EXPECT_NE(other.hostMutex, first);
}

// Runs `f` on another host thread and returns its result.
template <class F> int Elsewhere(F f) {
  int r = -1;
  // Joined at once, so the call runs strictly between the caller's steps and the reference to r
  // stays valid.
  std::thread([&] { r = f(); }).join();
  return r;
}

TEST(Mutex, ReadWriteResults) {
  OS_Mutex m{};
  OS_Thread *self = OS_GetCurrentThread();
  EXPECT_EQ(OS_TryLockMutexR(&m), 1);
  // The first reader becomes the owner and has the mutex in its list; a second reader only raises
  // the count.
  EXPECT_EQ(m.owner, self);
  EXPECT_EQ(OS_GetMutexType(&m), (u32)OS_MUTEX_TYPE_R);
  EXPECT_EQ(self->mutexQueue.head, &m);
  EXPECT_EQ(OS_TryLockMutexW(&m), 0) << "read-locked by the caller";
  EXPECT_EQ(Elsewhere([&] { return OS_TryLockMutexR(&m); }), 1);
  EXPECT_EQ(OS_GetMutexCount(&m), 2u);
  // Going from read to write needs a single read lock: it is refused at count 2 and works after
  // the unlock below brings it to 1.
  EXPECT_EQ(OS_TryLockMutexFromRToW(&m), 0) << "count 2";
  OS_UnlockMutexW(&m);  // wrong type: nothing
  EXPECT_EQ(OS_GetMutexCount(&m), 2u);
  OS_UnlockMutexR(&m);
  EXPECT_EQ(OS_TryLockMutexFromRToW(&m), 1);
  EXPECT_EQ(OS_GetMutexType(&m), (u32)OS_MUTEX_TYPE_W);
  // The writer may lock again, which takes the count to 2 and calls for the two unlocks further
  // down. OS_UnlockMutexRW is used there, which releases a write lock without being told the type.
  EXPECT_EQ(OS_TryLockMutexW(&m), 1);
  EXPECT_EQ(OS_GetMutexCount(&m), 2u);
  EXPECT_EQ(Elsewhere([&] { return OS_TryLockMutexW(&m); }), 0);
  Elsewhere([&] {
    OS_UnlockMutexW(&m);  // not the owner: nothing
    return 0;
  });
  EXPECT_EQ(OS_GetMutexCount(&m), 2u);
  OS_UnlockMutexRW(&m);
  OS_UnlockMutexRW(&m);
  EXPECT_EQ(m.count, 0u);
  EXPECT_EQ(m.owner, nullptr);
  EXPECT_EQ(self->mutexQueue.head, nullptr);

  OS_SetMutexType(&m, OS_MUTEX_TYPE_STD);
  OS_SetMutexCount(&m, 5);
  OS_IncreaseMutexCount(&m);
  // Type and count share one word: the count goes from 5 to 6 while the type bits stay.
  EXPECT_EQ(m.count, (u32)OS_MUTEX_TYPE_STD | 6);
  OS_DecreaseMutexCount(&m);
  EXPECT_EQ(OS_GetMutexCount(&m), 5u);
}

TEST(Mutex, AReadLockLetGoByAnotherThreadLeavesTheOwnersList) {
  OS_Mutex m{}, kept{};
  OS_Thread *self = OS_GetCurrentThread();
  ASSERT_EQ(OS_TryLockMutexW(&kept), 1);
  ASSERT_EQ(OS_TryLockMutexR(&m), 1);
  Elsewhere([&] { return OS_TryLockMutexR(&m); });
  OS_UnlockMutexR(&m);
  Elsewhere([&] {
    // The last read lock goes here, on a thread that is not the owner. The mutex must still leave
    // the list of self, with kept as the sole entry.
    OS_UnlockMutexR(&m);
    return 0;
  });
  EXPECT_EQ(m.count, 0u);
  EXPECT_EQ(self->mutexQueue.head, &kept);
  EXPECT_EQ(self->mutexQueue.tail, &kept);
  // Another thread takes it now: the first owner's exit must not touch it.
  Elsewhere([&] { return OS_TryLockMutexW(&m); });
  // If m were still linked to self, this call would release the write lock that another thread now
  // holds.
  OSi_UnlockAllMutex(self);
  EXPECT_EQ(kept.count, 0u);
  EXPECT_EQ(OS_GetMutexType(&m), (u32)OS_MUTEX_TYPE_W);
}

struct Rec {
  OS_Thread t{};
  alignas(8) u8 stack[256];
};

TEST(Mutex, ThreadExitFreesItsLocksAndWakesWaiters) {
  OS_InitThread();
  static OS_Mutex m;
  // Static objects outlive the case, so the mutex is emptied for a repeated run.
  m = {};
  static std::atomic<bool> release;
  Rec r;
  OS_CreateThreadDebug(&r.t, [](void *) {
    OS_LockMutexW(&m);
    WaitUntil([&] { return release.load(); });
  }, nullptr, r.stack + sizeof r.stack, sizeof r.stack, 8, "writer", __FILE__, __LINE__);
  OS_WakeupThreadDirect(&r.t);
  // The writer must hold the lock before the waiter starts; otherwise the read lock could be
  // granted at once and nothing would sleep.
  WaitUntil([&] { return Seen(m.owner) == &r.t; });
  std::thread waiter([] {
    OS_LockMutexR(&m);  // sleeps in the mutex's queue
    OS_UnlockMutexR(&m);
  });
  WaitUntil([&] { return Seen(m.queue.head); });
  EXPECT_EQ(Seen(Seen(m.queue.head)->mutex), &m);
  // Let go only after the waiter sleeps. The writer returns without unlocking, so the waiter's
  // join completes only if the thread's exit frees the lock and wakes it.
  release = true;
  waiter.join();
  OS_JoinThread(&r.t);
  // The record is a local, so the case waits for the thread's final state before leaving.
  WaitUntil([&] { return Seen(r.t.started) == 2; });
  EXPECT_EQ(m.count, 0u);
}

TEST(Event, WaitAndPollResults) {
  OS_Event e;
  OS_InitEvent(&e);
  OS_SignalEvent(&e, 0x5);
  // An unknown mode returns 0 at once instead of sleeping.
  EXPECT_EQ(OS_WaitEventEx(&e, 0x1, 2, 0), 0u) << "no such mode";
  EXPECT_EQ(OS_PollEvent(&e, 0x3, OS_EVENT_MODE_AND), 0u);
  // The result is the whole flag word, 0x5, not just the bits asked for; with AND the same poll
  // gives 0 because bit 1 is missing.
  EXPECT_EQ(OS_PollEvent(&e, 0x3, OS_EVENT_MODE_OR), 0x5u);
  // Returns the flags from before the clear: 0x5 comes back, then 0x4 is removed and 0x1 remains.
  EXPECT_EQ(OS_WaitEventEx(&e, 0x4, OS_EVENT_MODE_OR, 0x4), 0x5u);
  EXPECT_EQ(e.flag, 0x1u);
  EXPECT_EQ(OS_WaitEvent(&e, 0x1, OS_EVENT_MODE_AND), 0x1u);
  EXPECT_EQ(OS_PollEventEx(&e, 0x1, OS_EVENT_MODE_AND, 0x1), 0x1u);
  EXPECT_EQ(e.flag, 0u);
  OS_SignalEvent(&e, 0);
  EXPECT_EQ(e.flag, 0u);
  OS_SignalEvent(&e, 0x30);
  OS_ClearEvent(&e, 0x10);
  EXPECT_EQ(e.flag, 0x20u);
  OS_ClearAllEvent(&e);
  EXPECT_EQ(e.flag, 0u);
}

TEST(Event, AWaiterIsWokenBySignal) {
  static OS_Event e;
  OS_InitEvent(&e);
  // Each signal comes once the waiter sleeps; the first wakes it to no avail.
  std::thread signaller([] {
    WaitUntil([] { return Seen(e.queue.head) != nullptr; });
    OS_SignalEvent(&e, 0x1);
    WaitUntil([] { return Seen(e.queue.head) != nullptr; });
    OS_SignalEvent(&e, 0x2);
  });
  // The signals add up: after 0x1 the AND condition on 0x3 fails and the waiter sleeps again, and
  // 0x2 completes it. The last argument then clears both bits.
  EXPECT_EQ(OS_WaitEventEx(&e, 0x3, OS_EVENT_MODE_AND, 0x3), 0x3u);
  EXPECT_EQ(e.flag, 0u);
  signaller.join();
}

}  // namespace
}  // namespace os_sync_test

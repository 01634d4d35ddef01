// The reset's ending of the threads created after the snapshot.
#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "os/os_sync.h"
#include "os/os_thread.h"
#include "testsupport/capture.h"
#include "testsupport/wait.h"
#include "testsupport/seen.h"
#include "thread_list.h"

// Its own scope: the cases of a test program compile in batches.
namespace os_stopthreads_test {
namespace {

using StopThreads = KeepsThreadList;

struct Rec {
  OS_Thread t{};
  alignas(8) u8 stack[256];
};

void Create(Rec &r, OSThreadProc entry, void *arg, const char *name) {
  OS_CreateThreadDebug(&r.t, entry, arg, r.stack + sizeof r.stack, sizeof r.stack, 8, name, __FILE__, __LINE__);
  OS_WakeupThreadDirect(&r.t);
}

OS_MessageQueue sQueue;
OSMessage sSlots[2];
std::atomic<int> sReceived, sPastReceive, sBeforeSnapshotSleeps;
std::atomic<bool> sSpin, sSpinning, sStop;

void Receiver(void *) {
  OSMessage m;
  sReceived += OS_ReceiveMessage(&sQueue, &m, OS_MESSAGE_BLOCK);
  sPastReceive = 1;
}

void Stuck(void *) {
  sSpinning = true;
  while (sSpin) {}  // engine code that never sleeps
  OS_SleepThread(nullptr);
  sPastReceive = 2;
}

void Idler(void *) {
  while (!sStop) {
    sBeforeSnapshotSleeps++;
    OS_SleepThread(nullptr);
  }
}


TEST_F(StopThreads, EndsMachineThreadsAtTheirSleepAndGivesUpOnAStuckOne) {
  OS_InitThread();
  OS_InitMessageQueue(&sQueue, sSlots, 2);
  // Static: the records stay in the thread list until the case takes them
  // out.
  static Rec early, sleeper, stuck;
  Create(early, Idler, nullptr, "before the snapshot");
  SIM_OsMarkSnapshot();

  // A machine thread sleeping in a message queue leaves through its exit
  // jump and is joined.
  Create(sleeper, Receiver, nullptr, "receiver");
  WaitUntil([&] { return Seen(sleeper.t.queue) == &sQueue.receiveQueue; });
  CaptureStderr();
  SIM_OsStopThreads();
  std::string err = CapturedStderr();
  EXPECT_EQ(err, "");
  EXPECT_EQ(Seen(sleeper.t.started), 1) << "a reset leaves the record alone";
  EXPECT_EQ(sPastReceive, 0);
  EXPECT_EQ(sReceived, 0);
  EXPECT_EQ(sQueue.receiveQueue.head, nullptr);

  // A thread stuck in code is given up after the limit (1000 ms, shortened
  // here).
  sSpin = true;
  Create(stuck, Stuck, nullptr, "stuck");
  WaitUntil([] { return sSpinning.load(); });
  const u32 limit = 100;
  SIM_OsSetStopGiveUpForTest(limit);
  u64 t0 = SDL_GetTicks64();
  CaptureStderr();
  SIM_OsStopThreads();
  err = CapturedStderr();
  SIM_OsSetStopGiveUpForTest(1000);
  EXPECT_GE(SDL_GetTicks64() - t0, limit);
  EXPECT_EQ(err, "qzport: reset: 1 of the SDK's threads did not end\n");
  // Once it sleeps it ends too, and the next reset joins it.
  sSpin = false;
  CaptureStderr();
  SIM_OsStopThreads();
  EXPECT_EQ(CapturedStderr(), "");
  EXPECT_EQ(sPastReceive, 0);

  // The thread from before the snapshot is never ended this way.
  int sleeps = sBeforeSnapshotSleeps;
  WaitUntil([&] { return sBeforeSnapshotSleeps > sleeps; });
  EXPECT_GT(sBeforeSnapshotSleeps, sleeps);
  sStop = true;
  OS_JoinThread(&early.t);

  // A reset leaves the records of the threads it ended listed, with no host
  // thread behind them: they are taken out here, not left to the tear-down
  // that waits for a destroyed thread to end.
  OS_DestroyThread(&sleeper.t);
  OS_DestroyThread(&stuck.t);
}

}  // namespace
}  // namespace os_stopthreads_test

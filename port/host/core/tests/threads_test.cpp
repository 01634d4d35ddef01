// The game lock and the pool: holds kept across blocking calls, sleeping and
// cancelled game threads, the pool's limit, and the park of a reset.
#include <gtest/gtest.h>

#include <SDL.h>

#include <atomic>
#include <string>

#include "os/os_irq.h"
#include "core/threads.h"
#include "host/host_services.h"
#include "testsupport/capture.h"
#include "testsupport/wait.h"

namespace {

std::atomic<int> gCount, gDepthAfter, gOther;

bool WaitFor(const std::atomic<int> &v, int at_least) {
  return WaitUntil([&] { return v.load() >= at_least; });
}

bool WaitTerminated(const OS_Thread &t) {
  return WaitUntil([&] { return __atomic_load_n(&t.state, __ATOMIC_ACQUIRE) == OS_THREAD_STATE_TERMINATED; });
}

class Pool : public testing::Test {
protected:
  static void SetUpTestSuite() { PORT_ThreadsPrestart(); }
  void SetUp() override { gCount = gDepthAfter = gOther = 0; }
  // Every test ends the way a reset does.
  void TearDown() override {
    PORT_ThreadsPark(nullptr);
    PORT_ThreadsReset();
    ReleaseAll();
  }
};

void ThreeHoldsAcrossSleep(void *) {
  PORT_GameLock();
  PORT_GameLock();
  PORT_Sleep(10);
  gDepthAfter = PORT_GameLockDepth();
  PORT_GameUnlock();
  PORT_GameUnlock();
}

TEST_F(Pool, ASleepGivesUpEveryHoldAndTakesThemAllBack) {
  static OS_Thread t;
  PORT_CreateThread(&t, ThreeHoldsAcrossSleep, nullptr, nullptr, 0, 16);
  EXPECT_GE(t.id, (u32)PORT_POOL_ID_BASE);
  EXPECT_LT(t.id, (u32)(PORT_POOL_ID_BASE + PORT_POOL_THREADS));
  EXPECT_EQ(t.state, (s32)OS_THREAD_STATE_WAITING) << "it starts when woken";
  PORT_WakeupThreadDirect(&t);
  ASSERT_TRUE(WaitTerminated(t));
  EXPECT_EQ(gDepthAfter.load(), 3);
  // The lock is free again: this thread can take it.
  PORT_GameLock();
  EXPECT_EQ(PORT_GameLockDepth(), 1);
  PORT_GameUnlock();
}

void Counter(void *arg) {
  std::atomic<int> *c = (std::atomic<int> *)arg;
  for (;;) {
    (*c)++;
    PORT_Sleep(1);
  }
}

TEST_F(Pool, AThreadPutToSleepDoesNotRunUntilWoken) {
  static OS_Thread t, witness;
  PORT_CreateThread(&t, Counter, &gCount, nullptr, 0, 16);
  PORT_WakeupThreadDirect(&t);
  ASSERT_TRUE(WaitFor(gCount, 3));
  PORT_SleepThreadDirect(&t, nullptr);
  // A second counter on the pool shows the time that passes: many of its
  // rounds go by while the sleeping one stands still.
  PORT_CreateThread(&witness, Counter, &gOther, nullptr, 0, 16);
  PORT_WakeupThreadDirect(&witness);
  ASSERT_TRUE(WaitFor(gOther, 10));
  int stopped = gCount.load();
  ASSERT_TRUE(WaitFor(gOther, 30));
  EXPECT_EQ(gCount.load(), stopped);
  PORT_WakeupThreadDirect(&t);
  EXPECT_TRUE(WaitFor(gCount, stopped + 3));
}

TEST_F(Pool, CreatingARunningRecordAgainCancelsTheOldRun) {
  static OS_Thread t;
  PORT_CreateThread(&t, Counter, &gCount, nullptr, 0, 16);
  PORT_WakeupThreadDirect(&t);
  ASSERT_TRUE(WaitFor(gCount, 3));
  u32 oldId = t.id;
  PORT_CreateThread(&t, Counter, &gOther, nullptr, 0, 16);
  EXPECT_NE(t.id, oldId) << "a new slot";
  PORT_WakeupThreadDirect(&t);
  ASSERT_TRUE(WaitFor(gOther, 10));
  int old = gCount.load();
  ASSERT_TRUE(WaitFor(gOther, 30));  // the new run's rounds show the time that passes
  EXPECT_EQ(gCount.load(), old) << "the old run never comes back into game code";
}

void Once(void *arg) { ((std::atomic<int> *)arg)->fetch_add(1); }

// On the handheld a woken thread runs while the game waits for the frame; a
// host thread woken late must not let the game run frames ahead of it.
TEST_F(Pool, ThreadsWokenBeforeAFrameWaitOrASleepRunInItHoweverLateTheHostWakesThem) {
  static OS_Thread a, b, c;
  PORT_ThreadsSetTurnDelayForTest(150);
  PORT_GameLock();
  PORT_CreateThread(&a, Once, &gCount, nullptr, 0, 16);
  PORT_CreateThread(&b, Once, &gOther, nullptr, 0, 16);
  PORT_WakeupThreadDirect(&a);
  PORT_WakeupThreadDirect(&b);
  PORT_WaitIrq(1, OS_IE_V_BLANK);
  const int ranA = gCount.load(), ranB = gOther.load();
  // A loader the game waits for by sleeping a millisecond at a time.
  PORT_CreateThread(&c, Once, &gDepthAfter, nullptr, 0, 16);
  PORT_WakeupThreadDirect(&c);
  PORT_Sleep(1);
  const int ranC = gDepthAfter.load();
  PORT_ThreadsSetTurnDelayForTest(0);
  ReleaseAll();
  EXPECT_EQ(ranA, 1);
  EXPECT_EQ(ranB, 1);
  EXPECT_EQ(ranC, 1);
}

void DestroySelf(void *arg) {
  PORT_DestroyThread((OS_Thread *)arg);
  gOther = 1;  // never reached
}

void Idle(void *) {
  for (;;) PORT_Sleep(5);
}

TEST_F(Pool, AThreadThatDestroysItselfKeepsItsSlotUntilTheReset) {
  static OS_Thread self;
  PORT_CreateThread(&self, DestroySelf, &self, nullptr, 0, 16);
  PORT_WakeupThreadDirect(&self);
  ASSERT_TRUE(WaitTerminated(self));
  // 15 slots are left: the 16th creation would abort.
  static OS_Thread others[PORT_POOL_THREADS];
  for (int i = 0; i < PORT_POOL_THREADS - 1; i++) PORT_CreateThread(&others[i], Idle, nullptr, nullptr, 0, 16);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(PORT_CreateThread(&others[15], Idle, nullptr, nullptr, 0, 16),
               "qzport: PORT_CreateThread: more than 16 game threads");
  EXPECT_EQ(gOther.load(), 0) << "the destroyed thread never went on";
  PORT_ThreadsPark(nullptr);
  PORT_ThreadsReset();
  ReleaseAll();
  for (int i = 0; i < PORT_POOL_THREADS; i++) PORT_CreateThread(&others[i], Idle, nullptr, nullptr, 0, 16);
  EXPECT_EQ(others[15].id >= (u32)PORT_POOL_ID_BASE, true) << "every slot is free after the reset";
}

OS_MessageQueue gQueue;
OSMessage gMessages[2];

void Receive(void *) {
  OSMessage m;
  gCount++;
  PORT_ReceiveMessage(&gQueue, &m, OS_MESSAGE_BLOCK);
  gOther = 1;
}

std::atomic<int> gQuiesced;
void Quiesce() { gQuiesced++; }

TEST_F(Pool, AParkBringsBlockedThreadsBackToIdleWithinTheBound) {
  OS_InitMessageQueue(&gQueue, gMessages, 2);
  OSMessage m;
  EXPECT_EQ(PORT_ReceiveMessage(&gQueue, &m, OS_MESSAGE_NOBLOCK), 0) << "no message, no block: at once";
  static OS_Thread sleeper, receiver;
  PORT_CreateThread(&sleeper, Counter, &gOther, nullptr, 0, 16);
  PORT_CreateThread(&receiver, Receive, nullptr, nullptr, 0, 16);
  PORT_WakeupThreadDirect(&sleeper);
  PORT_WakeupThreadDirect(&receiver);
  ASSERT_TRUE(WaitFor(gCount, 1));
  gQuiesced = 0;
  CaptureStderr();
  PORT_ThreadsPark(Quiesce);
  std::string err = CapturedStderr();
  EXPECT_EQ(err, "");
  EXPECT_EQ(gQuiesced.load(), 1);
  EXPECT_EQ(PORT_GameLockDepth(), 1) << "the park ends holding the lock once";
  EXPECT_EQ(sleeper.state, (s32)OS_THREAD_STATE_TERMINATED);
  EXPECT_EQ(receiver.state, (s32)OS_THREAD_STATE_TERMINATED);
}

std::atomic<bool> gOutside, gLetGo;
void OutsideTheWrappers(void *) {
  int depth = ReleaseAll();
  gOutside = true;
  WaitUntil([] { return gLetGo.load(); });  // a wait that does not pass through the wrappers
  Reacquire(depth);
}

TEST_F(Pool, AThreadStuckOutsideTheWrappersIsReportedAfterTheBound) {
  static OS_Thread t;
  gOutside = gLetGo = false;
  PORT_CreateThread(&t, OutsideTheWrappers, nullptr, nullptr, 0, 16);
  PORT_WakeupThreadDirect(&t);
  ASSERT_TRUE(WaitUntil([] { return gOutside.load(); }));
  const u32 bound = 100;  // shortened from PORT_PARK_BOUND_MS
  PORT_ThreadsSetParkBoundForTest(bound);
  CaptureStderr();
  u64 t0 = SDL_GetTicks64();
  PORT_ThreadsPark(nullptr);
  u64 took = SDL_GetTicks64() - t0;
  std::string err = CapturedStderr();
  PORT_ThreadsSetParkBoundForTest(PORT_PARK_BOUND_MS);
  EXPECT_GE(took, (u64)bound);
  EXPECT_EQ(err, "qzport: reset: 1 game threads did not come back (still waiting inside the system calls)\n");
  ReleaseAll();
  gLetGo = true;  // it comes back by itself, to the idle loop, which the next park waits for
}

void Handler() { gDepthAfter = PORT_GameLockDepth(); }

TEST(Irq, VBlankAndHBlankHandlersRunUnderTheGameLock) {
  PORT_SetIrqFunction(OS_IE_V_BLANK, Handler);
  OSIrqFunction installed = OS_GetIrqFunction(OS_IE_V_BLANK);
  ASSERT_NE(installed, Handler);
  gDepthAfter = 0;
  installed();
  EXPECT_EQ(gDepthAfter.load(), 1);
  EXPECT_EQ(PORT_GameLockDepth(), 0);
  PORT_SetIrqFunction(OS_IE_V_BLANK, installed);  // a trampoline is not wrapped again
  EXPECT_EQ(OS_GetIrqFunction(OS_IE_V_BLANK), installed);
  PORT_SetIrqFunction(OS_IE_TIMER0 | OS_IE_V_COUNT, Handler);
  EXPECT_EQ(OS_GetIrqFunction(OS_IE_V_COUNT), Handler);
  PORT_ThreadsReset();
  gDepthAfter = 0;
  installed();
  EXPECT_EQ(gDepthAfter.load(), 0) << "a reset forgets the game's handlers";
}

// The link's wireless answers take the game lock through the host's record:
// on another thread one waits while this game thread runs game code, and
// runs in its sleep.
TEST(Irq, TheLinksAnswersWaitUntilTheGameThreadGivesUpTheLock) {
  PORT_GameLock();
  static std::atomic<int> ran, depthIn;
  ran = depthIn = 0;
  SDL_Thread *link = SDL_CreateThread(
      [](void *) {
        PORT_IrqLock();
        depthIn = PORT_GameLockDepth();
        ran = 1;
        PORT_IrqUnlock();
        return 0;
      },
      "link", nullptr);
  ASSERT_NE(link, nullptr);
  SDL_Delay(20);
  EXPECT_EQ(ran.load(), 0) << "an answer ran in the middle of game code";
  EXPECT_TRUE(WaitUntil([] {
    PORT_Sleep(1);
    return ran.load() == 1;
  }));
  SDL_WaitThread(link, nullptr);
  EXPECT_EQ(depthIn.load(), 1);
  EXPECT_EQ(PORT_GameLockDepth(), 1);
  // A host step gives up every hold and takes them back; none taken, none
  // given back.
  PORT_GameLock();
  const int depth = PORT_GameRelease();
  EXPECT_EQ(depth, 2);
  EXPECT_EQ(PORT_GameLockDepth(), 0);
  PORT_GameReacquire(0);
  EXPECT_EQ(PORT_GameLockDepth(), 0);
  PORT_GameReacquire(depth);
  EXPECT_EQ(PORT_GameLockDepth(), 2);
  ReleaseAll();
}

} // namespace

// Alarms on host timers (QZPORT_BENCH_CLOCK unset) and V-count alarms.
#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "gx/gx_disp.h"
#include "os/os_alarm.h"
#include "os/os_irq.h"
#include "testsupport/wait.h"
#include "testsupport/capture.h"

namespace {

// SDL's timers need SDL_Init before an alarm is set. A global environment is set up before the
// tests run, and gtest owns and deletes it.
struct Sdl : ::testing::Environment {
  void SetUp() override {
    ASSERT_EQ(SDL_Init(SDL_INIT_TIMER), 0);
  }
};
::testing::Environment *const sSdl = ::testing::AddGlobalTestEnvironment(new Sdl);

struct Fired {
  std::atomic<int> n{0};
  std::atomic<SDL_threadID> on{0};
};

void Count(void *arg) {
  Fired *f = (Fired *)arg;
  // Stored before n goes up, so a test that has seen n change reads the thread of that run.
  f->on = SDL_ThreadID();
  f->n++;
}

bool WaitFor(const std::atomic<int> &n, int want) {
  return WaitUntil([&] { return n >= want; });
}

// SDL's one timer thread runs the host timers in the order they are due:
// once a plain timer due in `ms` has run, every alarm timer due before it has
// had its turn.
bool PassHostTimers(Uint32 ms) {
  // Static, so that a callback arriving after WaitUntil gave up still writes to a living object.
  // Returning 0 from the callback keeps the timer from repeating.
  static std::atomic<bool> ran;
  ran = false;
  SDL_AddTimer(ms, [](Uint32, void *) -> Uint32 { ran = true; return 0; }, nullptr);
  return WaitUntil([] { return ran.load(); });
}

// 524 * 64 / 33514 is 1 in OSi_TicksToHostMs while 523 gives 0, so this is the smallest count
// worth a full millisecond.
const OSTick kMs = 524;  // ticks in a little over one host millisecond

// These tests need host timers, so SetUp stops if pinning was chosen. TearDown runs after a test's
// locals are gone: a test whose handler points at a local must wait for the handler or cancel the
// alarm itself.
class Alarms : public ::testing::Test {
 protected:
  void SetUp() override {
    OS_InitAlarm();
    ASSERT_EQ(OSi_AlarmPinned(), 0);
  }
  void TearDown() override { OS_CancelAllAlarms(); }
  // The fixture owns the alarms, so neither the queue nor a host timer
  // points past a test.
  OS_Alarm a{}, b{}, c{};
};

TEST_F(Alarms, OneShotFiresOnTheTimerThreadAndCanBeSetAgain) {
  Fired f;
  OS_CreateAlarm(&a);
  OS_SetAlarm(&a, 5 * kMs, Count, &f);
  EXPECT_NE(a.timerId, 0);
  EXPECT_EQ(OS_GetNumberOfAlarm(), 1);
  ASSERT_TRUE(WaitFor(f.n, 1));
  EXPECT_NE(f.on, SDL_ThreadID());
  // The record is freed before its handler runs.
  EXPECT_EQ(OS_GetNumberOfAlarm(), 0);
  EXPECT_EQ(a.handler, nullptr);
  EXPECT_EQ(a.timerId, 0);
  OS_SetAlarm(&a, 523, Count, &f);  // 0 ms: fires at the timer thread's next turn
  ASSERT_TRUE(WaitFor(f.n, 2));
  OSAlarmResource res;
  EXPECT_EQ(OS_GetAlarmResource(&res), 1);
  EXPECT_EQ(res.num, 0);
}

TEST_F(Alarms, APeriodShorterThanAMillisecondKeepsFiring) {
  Fired f;
  OS_CreateAlarm(&a);
  // 100 ticks come to 0 ms, which must not end the alarm after its first run.
  OS_SetPeriodicAlarm(&a, OS_GetTick(), 100, Count, &f);
  EXPECT_TRUE(WaitFor(f.n, 5)) << "fired " << f.n << " times";
  OS_CancelAlarm(&a);
  EXPECT_EQ(a.handler, nullptr);
  EXPECT_EQ(a.period, 0u);
}

TEST_F(Alarms, CancelStopsItAndTagsSelect) {
  Fired f;
  for (OS_Alarm *x : {&a, &b, &c}) OS_CreateAlarm(x);
  // Delays of 200 ms and more keep the alarms from running while the queue is examined.
  OS_SetAlarm(&a, 200 * kMs, Count, &f);
  OS_SetAlarm(&b, 300 * kMs, Count, &f);
  OS_SetAlarm(&c, 400 * kMs, Count, &f);
  OS_SetAlarmTag(&a, 7);
  OS_SetAlarmTag(&b, 7);
  OS_SetAlarmTag(&c, 8);
  EXPECT_EQ(OSi_GetAlarmQueue()->head, &a);
  EXPECT_EQ(OSi_GetAlarmQueue()->tail, &c);
  // None of the three has tag 0, so nothing goes; tag 7 then takes a and b and leaves c as the
  // head.
  OS_CancelAlarms(0);
  EXPECT_EQ(OS_GetNumberOfAlarm(), 3);
  OS_CancelAlarms(7);
  EXPECT_EQ(OS_GetNumberOfAlarm(), 1);
  EXPECT_EQ(OSi_GetAlarmQueue()->head, &c);
  OS_CancelAlarm(&a);  // already free: nothing
  OS_CancelAllAlarms();
  EXPECT_EQ(OS_GetNumberOfAlarm(), 0);
  EXPECT_EQ(c.timerId, 0);
}

TEST_F(Alarms, ATimerOnAClearedOrQuiescedRecordDoesNothing) {
  Fired f;
  OS_CreateAlarm(&a);
  OS_CreateAlarm(&b);
  OS_SetAlarm(&a, 30 * kMs, Count, &f);
  OS_SetAlarm(&b, 30 * kMs, Count, &f);
  // A reset restores the records without cancelling: quiesce first.
  SIM_OsStopAlarms();
  std::memset(&a, 0, sizeof a);
  std::memset(&b, 0, sizeof b);
  OSi_AlarmQueue = {};
  ASSERT_TRUE(PassHostTimers(60));
  EXPECT_EQ(f.n, 0);

  // A record whose handler was cleared behind the timer's back.
  OS_CreateAlarm(&a);
  OS_SetAlarm(&a, 10 * kMs, Count, &f);
  OS_Alarm *head = OSi_AlarmQueue.head;
  a.handler = nullptr;
  // Still queued; taking the alarm lock orders the change before the timer
  // thread's look at the record.
  EXPECT_EQ(OS_GetNumberOfAlarm(), 1);
  ASSERT_TRUE(PassHostTimers(30));
  EXPECT_EQ(f.n, 0);
  EXPECT_EQ(head, &a);
  // The record is still linked but has no handler, so the queue is emptied by hand before TearDown
  // cancels what is left.
  OSi_AlarmQueue = {};
}

TEST_F(Alarms, HardwareTimerOneIsProgrammedForTheHead) {
  Fired f;
  OS_CreateAlarm(&a);
  OS_SetAlarm(&a, 100, Count, &f);
  // The count grows as time runs out: with 100 ticks left it is 65435, with 60 left 65475, so
  // 65435 is the lowest it can be. Timer 1 has its count at offset 4 and its control at 6.
  u16 count = SIM_Read<u16>(s_ioreg9, OS_REG_TIMER_BASE + 4);
  EXPECT_GE(count, (u16)~100u);  // the complement of what is left
  EXPECT_EQ(SIM_Read<u16>(s_ioreg9, OS_REG_TIMER_BASE + 6), 0xC1);
  EXPECT_TRUE(OSi_IsTimerReserved(1));
  // The handler writes to f, so the test waits for it before f goes out of scope.
  WaitFor(f.n, 1);
}

// A handler that is still running when its alarm is cancelled. Its
// argument lives in the canceller's frame, so the cancel must not return
// before the handler does.
struct Slow {
  std::atomic<bool> in{false}, out{false};
};

void SlowHandler(void *arg) {
  Slow *s = (Slow *)arg;
  s->in = true;
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  s->out = true;
}

TEST_F(Alarms, ACancelReturnsOnlyOnceARunningHandlerHas) {
  enum How { ByRecord, ByTag, All };
  const struct {
    const char *name;
    bool periodic;
    How how;
  } cases[] = {
      {"one-shot by record", false, ByRecord}, {"periodic by record", true, ByRecord},
      {"one-shot by tag", false, ByTag},       {"periodic by tag", true, ByTag},
      {"one-shot, all", false, All},           {"periodic, all", true, All},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    // A new Slow for each case, as its flags must begin false. It dies at the end of the turn,
    // while a handler left running would still write to it.
    Slow s;
    OS_CreateAlarm(&a);
    OS_SetAlarmTag(&a, 5);
    // The next periodic run would come 2000 ms later, well after the cancel, so s sees one run.
    if (c.periodic) OS_SetPeriodicAlarm(&a, OS_GetTick() + kMs, 2000 * kMs, SlowHandler, &s);
    else OS_SetAlarm(&a, kMs, SlowHandler, &s);
    // Cancelling before the handler has begun would prove nothing; the 50 ms sleep then leaves
    // time to cancel while it runs.
    ASSERT_TRUE(WaitUntil([&] { return s.in.load(); }));
    if (c.how == ByRecord) OS_CancelAlarm(&a);
    else if (c.how == ByTag) OS_CancelAlarms(5);
    else OS_CancelAllAlarms();
    EXPECT_TRUE(s.out) << "the cancel returned while the handler still ran";
    EXPECT_EQ(a.handler, nullptr);
  }
}

struct SelfCancel {
  OS_Alarm *alarm;
  std::atomic<int> n{0};
};

void CancelOwnAlarm(void *arg) {
  SelfCancel *c = (SelfCancel *)arg;
  // This runs inside the alarm's own handler. Either cancel would hang if it waited for the
  // running handler, since that is this one; n goes up after both have returned.
  OS_CancelAlarm(c->alarm);
  OS_CancelAlarms(6);
  c->n++;
}

TEST_F(Alarms, AHandlerCancellingItsOwnAlarmDoesNotWaitForItself) {
  SelfCancel c{&a};
  OS_CreateAlarm(&a);
  OS_SetAlarmTag(&a, 6);
  OS_SetPeriodicAlarm(&a, OS_GetTick(), 100, CancelOwnAlarm, &c);
  ASSERT_TRUE(WaitFor(c.n, 1));
  // With a period under 1 ms, a surviving alarm would run again within these 20 ms.
  ASSERT_TRUE(PassHostTimers(20));
  EXPECT_EQ(c.n, 1) << "a periodic alarm cancelled by its own handler fires no more";
  EXPECT_EQ(a.handler, nullptr);
  EXPECT_EQ(OS_GetNumberOfAlarm(), 0);
}

TEST(AlarmMode, BenchClockCountsAsSetWhateverItsValue) {
  for (const char *v : {"1", "", "0"}) {
    setenv("QZPORT_BENCH_CLOCK", v, 1);
    // -1 makes OSi_AlarmPinned decide again from the environment instead of keeping its last
    // answer. The end of this test leaves the unpinned choice that the Alarms tests need.
    OSi_AlarmPin = -1;
    EXPECT_EQ(OSi_AlarmPinned(), 1) << '"' << v << '"';
  }
  unsetenv("QZPORT_BENCH_CLOCK");
  setenv("QZPORT_ALARMLOG", "", 1);
  OSi_AlarmPin = -1;
  EXPECT_EQ(OSi_AlarmPinned(), 0);
  EXPECT_EQ(OSi_AlarmLog, nullptr) << "empty means unset";
  unsetenv("QZPORT_ALARMLOG");
}

// ---------------------------------------------------------------- V-count

std::atomic<int> sVFired;
void VCount(void *) { sVFired++; }

void SetLine(s32 line) { SIM_VCountPin(line); }

// The tests choose the display line by hand, so nothing here depends on real time. SetUp puts the
// present and the previous line at 0 together, to give the tests the same starting point.
class VAlarms : public ::testing::Test {
 protected:
  void SetUp() override {
    OS_InitVAlarm();
    OS_CancelAllVAlarms();
    sVFired = 0;
    SetLine(0);
    OSi_PreviousVCount = 0;
  }
  void TearDown() override {
    OS_CancelAllVAlarms();
    SIM_VCountPin(-1);
  }
  OS_VAlarm a{}, late{}, early{}, passed{}, once{}, every{};
};

TEST_F(VAlarms, CompareTellsEarlyDueAndLate) {
  a.frame = 10;
  a.fire = 190;
  a.delay = 10;
  struct Case {
    u32 frame;
    s32 line;
    int want;
  };
  for (Case c : {Case{9, 200, 0}, {10, 189, 0}, {10, 190, 1}, {10, 200, 1}, {10, 201, 2}, {11, 5, 2}}) {
    EXPECT_EQ(OSi_CompareVCount(&a, c.frame, c.line), c.want) << c.frame << ":" << c.line;
  }
}

TEST_F(VAlarms, QueueByFrameAndLineAndArmTheMatch) {
  for (OS_VAlarm *x : {&late, &early, &passed}) OS_CreateVAlarm(x);
  SetLine(100);
  u32 f = OSi_GetVFrame(100);
  OS_SetVAlarm(&late, 150, 5, VCount, nullptr);
  OS_SetVAlarm(&early, 120, 5, VCount, nullptr);
  OS_SetVAlarm(&passed, 100, 5, VCount, nullptr);  // at the present line: next frame
  EXPECT_EQ(early.frame, f);
  EXPECT_EQ(passed.frame, f + 1);
  EXPECT_EQ(OSi_VAlarmQueue.head, &early);
  EXPECT_EQ(early.next, &late);
  EXPECT_EQ(late.next, &passed);
  EXPECT_EQ(OS_GetNumberOfVAlarm(), 3);
  EXPECT_EQ(OS_IRQTable[2], OSi_VAlarmHandler);
  EXPECT_TRUE(SIM_Read<u32>(s_ioreg9, OS_REG_IE) & OS_IE_V_COUNT);
  EXPECT_TRUE(SIM_Read<u16>(s_ioreg9, GX_REG_DISPSTAT) & 0x20);
  // The upper byte of the display status holds the line to match, here that of the queue's head.
  EXPECT_EQ(SIM_Read<u16>(s_ioreg9, GX_REG_DISPSTAT) >> 8, 120);

  CaptureStdout();
  OS_DumpVAlarm();
  std::string out = CapturedStdout();
  char line[200];
  std::snprintf(line, sizeof line, "%08x fire=%d:120 delay=5 arg= 0 prev=00000000 next=%08x\n",
                (u32)(uintptr_t)&early, (int)f, (u32)(uintptr_t)&late);
  EXPECT_EQ(out.rfind("---------------- current vcount = 100\n", 0), 0u) << out;
  EXPECT_NE(out.find(line), std::string::npos) << out;
  OS_CancelAllVAlarms();
  EXPECT_EQ(OS_GetNumberOfVAlarm(), 0);
}

TEST_F(VAlarms, TheMatchInterruptFiresDueAlarmsAndRequeuesPeriodicOnes) {
  OS_CreateVAlarm(&once);
  OS_CreateVAlarm(&every);
  SetLine(10);
  OS_SetVAlarm(&once, 50, 3, VCount, nullptr);
  OS_SetPeriodicVAlarm(&every, 52, 3, VCount, nullptr);
  u32 f = OSi_VFrameCount;
  SetLine(52);
  OS_IRQTable[2]();
  EXPECT_EQ(sVFired, 2);
  EXPECT_EQ(once.handler, nullptr);
  EXPECT_EQ(OSi_VAlarmQueue.head, &every);
  EXPECT_EQ(every.frame, f + 1);
  EXPECT_TRUE(OS_GetIrqCheckFlag() & OS_IE_V_COUNT);
  // Too late in the next frame: queued again, still set.
  SetLine(100);
  OS_IRQTable[2]();
  EXPECT_EQ(sVFired, 2);
  EXPECT_EQ(every.handler, (OSVAlarmHandler)VCount);
  EXPECT_EQ(every.frame, f + 2);
  OS_CancelVAlarm(&every);
  EXPECT_EQ(every.canceled, 1);
  EXPECT_EQ(OS_GetNumberOfVAlarm(), 0);
}

}  // namespace

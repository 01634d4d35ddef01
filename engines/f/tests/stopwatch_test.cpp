// The stopwatch reached through the running field: taps that start, stop
// and go on against the tick timer, holds of 15 and 75 frames, the reset
// sequence, and its state kept over a shutdown of the watch but not over a
// switch to another app.
#include "f/stopwatch.h"

#include "f/bottom_screen.h"
#include "f/gx_layers.h"
#include "f/resident_memory.h"
#include "os/os_tick.h"
#include "vosktch_field_fixture.h"

using namespace QZ_NS;

namespace f_stopwatch_test {

constexpr u32 kStopwatchApp = 4;
constexpr u16 kButtonX = 110, kButtonY = 110;

class StopwatchInField : public ftest::VosktchSystemInField {
 protected:
  void SetUp() override {
    VosktchSystemInField::SetUp();
    GiveAndSwitchTo(kStopwatchApp);
  }
  void TearDown() override {
    OSi_SetTickAheadForTest(0);
    VosktchSystemInField::TearDown();
  }
  VosktchStopwatch *App() const { return (VosktchStopwatch *)system_->appData; }
  const VosktchStopwatchShown &Shown() const { return App()->shown; }
  u32 Centis() const {
    const auto &s = Shown();
    return ((s.hours * 60 + s.minutes) * 60 + s.seconds) * 100 + s.centiseconds;
  }
  static void Frames(u32 n) {
    for (u32 i = 0; i < n; i++) MainLoopPass();
  }
  static void Tap() { Press(kButtonX, kButtonY); }
  // Held for `frames` frames, then lifted.
  static void HoldFor(u32 frames) {
    Touch(kButtonX, kButtonY);
    Frames(frames);
    Lift();
    MainLoopPass();
  }
  static u64 Ms() { return Timer_TicksToMilliSeconds(Timer_GetCurrentTimestamp()); }
};

// The tick timer runs on the wall clock here, so each time read is held
// between the clock's readings around the frames that took it: a slow
// machine stretches the bounds, never breaks them.
TEST_F(StopwatchInField, TapsStartStopAndGoOnFromWhereItStopped) {
  ASSERT_NE(App(), nullptr);
  EXPECT_EQ(App()->state, 1) << "stopped at zero";
  EXPECT_EQ(Centis(), 0u);
  const u64 beforeStart = Ms();
  Tap();
  const u64 afterStart = Ms();
  ASSERT_TRUE(Shown().running);
  while (Ms() - afterStart < 2500) MainLoopPass();
  const u64 beforeStop = Ms();
  Touch(kButtonX, kButtonY);
  MainLoopPass();
  const u64 afterStop = Ms();
  EXPECT_FALSE(Shown().running) << "the press stops the time";
  const u32 stopped = Centis();
  EXPECT_GE(stopped + 1, (u32)((beforeStop - afterStart) / 10));
  EXPECT_LE(stopped, (u32)((afterStop - beforeStart) / 10) + 1);
  Lift();
  Frames(30);
  EXPECT_EQ(Centis(), stopped) << "stays stopped";
  EXPECT_EQ(App()->state, 1);
  const u64 beforeResume = Ms();
  Tap();
  ASSERT_TRUE(Shown().running);
  Frames(2);
  const u64 afterFrames = Ms();
  EXPECT_GE(Centis(), stopped) << "goes on, not from zero";
  EXPECT_LE(Centis(), stopped + (u32)((afterFrames - beforeResume) / 10) + 1);
}

TEST_F(StopwatchInField, HoldsLeaveItStoppedOrStartItAndALongHoldResets) {
  Tap();
  Frames(20);
  ASSERT_TRUE(Shown().running);
  // While running: a hold of 30 frames stops it at the press, and it stays so.
  HoldFor(30);
  EXPECT_FALSE(Shown().running);
  EXPECT_EQ(App()->state, 1);
  const u32 stopped = Centis();
  const u64 pausedAt = App()->pauseTime;
  Frames(10);
  EXPECT_EQ(Centis(), stopped);
  EXPECT_EQ(App()->pauseTime, pausedAt);
  // From stopped: released between 15 and 75 frames, it starts.
  HoldFor(30);
  EXPECT_TRUE(Shown().running);
  EXPECT_EQ(App()->state, 2);

  // A 75-frame hold, the stylus lifted mid-sequence: zeroed and stopped.
  Touch(kButtonX, kButtonY);
  Frames(80);
  EXPECT_EQ(App()->state, 4) << "the reset sequence";
  Lift();
  u32 f = 0;
  while (App()->state != 1 && f < 300) MainLoopPass(), f++;
  EXPECT_GT(f, 200u) << "90 + 60 + 80 frames";
  EXPECT_EQ(App()->state, 1);
  EXPECT_FALSE(Shown().running);
  EXPECT_EQ(Centis(), 0u);
  EXPECT_EQ(Shown().buttonGraphic, (u32)STOPWATCH_LOOK_INACTIVE);
}

TEST_F(StopwatchInField, ItRunsOnThroughAShutdownButASwitchZeroesIt) {
  Tap();
  Frames(30);
  ASSERT_TRUE(Shown().running);
  const auto recreate = [&] {
    FieldSystem_EndBottomScreen(sFieldSystem);
    for (u32 f = 0; f < 60 && !FieldSystem_IsBottomScreenDone(sFieldSystem); f++) MainLoopPass();
    ASSERT_EQ(FieldSystem_GetVosktchSystem(), nullptr);
    Frames(60);
    FieldSystem_InitBottomScreen(sFieldSystem);
    system_ = (VosktchSystem *)FieldSystem_GetVosktchSystem();
    ASSERT_NE(system_, nullptr);
    ASSERT_LT(RunUntilState(VOSKTCH_STATE_UPDATE_APP), 60u);
    ASSERT_EQ(system_->appID, (s32)kStopwatchApp);
  };
  const u64 before = Ms();
  const u32 shown = Centis();
  recreate();
  const u64 after = Ms();
  MainLoopPass();
  EXPECT_TRUE(Shown().running) << "still running";
  EXPECT_GE(Centis() + 1, shown + (u32)((after - before) / 10)) << "the time away counted";

  // A kept start after now (the tick timer began again) reads as none elapsed.
  FieldSystem_EndBottomScreen(sFieldSystem);
  for (u32 f = 0; f < 60 && !FieldSystem_IsBottomScreenDone(sFieldSystem); f++) MainLoopPass();
  VosktchStopwatchMemory kept = {};
  ASSERT_TRUE(VosktchMemory_Read32(kStopwatchApp, &kept, sizeof kept));
  kept.startTime = Timer_GetCurrentTimestamp() + (1ull << 40);
  VosktchMemory_Write32(kStopwatchApp, &kept, sizeof kept);
  FieldSystem_InitBottomScreen(sFieldSystem);
  system_ = (VosktchSystem *)FieldSystem_GetVosktchSystem();
  ASSERT_LT(RunUntilState(VOSKTCH_STATE_UPDATE_APP), 60u);
  MainLoopPass();
  EXPECT_EQ(Centis(), 0u);

  // Round the apps and back: a fresh stopwatch.
  Tap();
  Frames(10);
  PressLower();
  ASSERT_LT(RunUntilState(VOSKTCH_STATE_APP_CHANGE), 60u);
  ASSERT_LT(RunUntilState(VOSKTCH_STATE_UPDATE_APP), 60u);
  SwitchTo(kStopwatchApp);
  EXPECT_FALSE(Shown().running);
  EXPECT_EQ(Centis(), 0u);
}

// The hours wrap after 23: a day, a minute and a second on read 00:01:01.
TEST_F(StopwatchInField, ADayOnTheHoursStartAgain) {
  Tap();
  ASSERT_TRUE(Shown().running);
  OSi_SetTickAheadForTest((24 * 3600 + 61) * 1000ull + 500);
  Frames(2);
  EXPECT_EQ(Shown().hours, 0u);
  EXPECT_EQ(Shown().minutes, 1u);
  EXPECT_GE(Shown().seconds, 1u);
  EXPECT_LE(Shown().seconds, 3u);
  OSi_SetTickAheadForTest((23 * 3600 + 59 * 60 + 58) * 1000ull + 500);
  Frames(2);
  EXPECT_EQ(Shown().hours, 23u) << "the last hour before the wrap";
  EXPECT_EQ(Shown().minutes, 59u);
}

} // namespace f_stopwatch_test

// The digital watch, the first app of the kit's watch save, as the field's
// watch loads it from its overlay: the clock's digits on layer 6 following
// the clock, the backlight palette while the clock is touched, and the
// unload that gives back everything it made when the side button switches.
#include "f/digital_watch.h"

#include <cstring>

#include "host/ovl.h"

#include "f/heap.h"
#include "vosktch_field_fixture.h"
#include "voskel_fixture.h"

using namespace QZ_NS;

namespace f_digital_watch_test {

class DigitalWatchInField : public ftest::VosktchSystemInField {
 protected:
  void SetUp() override {
    SetClock(9, 59);
    VosktchSystemInField::SetUp();
    ASSERT_LT(RunUntilState(VOSKTCH_STATE_UPDATE_APP), 60u);
    app_ = (VosktchDigitalWatch *)system_->appData;
    ASSERT_NE(app_, nullptr) << "the overlay's app was created";
  }
  void TearDown() override {
    ftest::gClockSet = false;
    VosktchSystemInField::TearDown();
  }
  static void SetClock(u32 hour, u32 minute, u32 second = 0) {
    ftest::gClock = {hour, minute, second};
    ftest::gClockSet = true;
  }
  const u16 *Layer6() const { return (const u16 *)Bg_GetTilemapBuffer(VosktchGraphics_GetBgConfig(), DIGITAL_WATCH_LAYER); }
  // The four places show the glyphs of `hhmm`'s digits.
  void ExpectDigits(const char *hhmm) const {
    static const u32 columns[4] = {3, 8, 15, 20};
    const u16 *map = Layer6();
    ASSERT_NE(map, nullptr);
    for (u32 i = 0; i < 4; i++) {
      const u32 d = (u32)(hhmm[i] - '0');
      for (u32 row = 0; row < 9; row++)
        for (u32 c = 0; c < 4; c++)
          ASSERT_EQ(map[(7 + row) * 32 + columns[i] + c], fkit::KitDigitalWatchGlyph(d, row, c))
              << hhmm << " place " << i << " row " << row << " column " << c;
    }
  }
  const u16 *Colours(u32 backlight) const {
    return system_->graphics->paletteData + 32 * (Vosktch_CurrentScreenColor(watch_) & 7) + backlight;
  }
  static bool SubBgPaletteIs(const u16 *colours) {
    return std::memcmp((const u16 *)s_HW_DB_BG_PLTT, colours, 32) == 0;
  }
  VosktchDigitalWatch *app_ = nullptr;
};

TEST_F(DigitalWatchInField, RegistersFromItsOverlayAndDrawsTheTime) {
  EXPECT_TRUE(PortOvl_IsLoaded(fkit::kKitWatchAppOverlayFirst));
  EXPECT_NE(system_->appNew, nullptr) << "starting the overlay registered New and Exit";
  EXPECT_NE(system_->appExit, nullptr);
  EXPECT_EQ(app_->system, system_);
  EXPECT_EQ(app_->state, 1) << "working";
  ExpectDigits("0959");
  EXPECT_TRUE(SubBgPaletteIs(Colours(0))) << "the normal palette";
}

TEST_F(DigitalWatchInField, TheDigitsTurnOverInOneRedrawAndSecondsAloneDrawNothing) {
  struct Case {
    u32 fromHour, fromMinute, toHour, toMinute;
    const char *shown;
  };
  for (const Case &c : {Case{9, 59, 10, 0, "1000"}, Case{23, 59, 0, 0, "0000"}, Case{12, 34, 12, 35, "1235"},
                      Case{23, 59, 25, 61, "0101"}, Case{12, 34, 12, 35, "1235"}}) {
    SetClock(c.fromHour, c.fromMinute);
    MainLoopPass();
    SetClock(c.toHour, c.toMinute);
    MainLoopPass();
    ExpectDigits(c.shown);
  }
  // A change of seconds alone leaves the layer as it is.
  u16 *map = (u16 *)Layer6();
  map[7 * 32 + 3] = 0;
  SetClock(12, 35, 30);
  MainLoopPass();
  MainLoopPass();
  EXPECT_EQ(map[7 * 32 + 3], 0) << "no redraw";
  EXPECT_EQ(app_->previousHour, 12);
  EXPECT_EQ(app_->previousMinute, 35);
}

TEST_F(DigitalWatchInField, TheBacklightIsLitWhileTheStylusRestsOnTheClock) {
  const u16 x = (fkit::kKitDigitalWatchButton[2] + fkit::kKitDigitalWatchButton[3]) / 2;
  const u16 y = (fkit::kKitDigitalWatchButton[0] + fkit::kKitDigitalWatchButton[1]) / 2;
  Touch(x, y);
  MainLoopPass();
  EXPECT_TRUE(app_->shown.backlightOn);
  EXPECT_TRUE(SubBgPaletteIs(Colours(16))) << "lit in the frame of the touch";
  MainLoopPass();
  EXPECT_TRUE(SubBgPaletteIs(Colours(16)));
  Lift();
  MainLoopPass();
  EXPECT_FALSE(app_->shown.backlightOn);
  EXPECT_TRUE(SubBgPaletteIs(Colours(0)));
  // Sliding off the clock restores it too.
  Touch(x, y);
  MainLoopPass();
  Touch(x, fkit::kKitDigitalWatchButton[1] + 20);
  MainLoopPass();
  EXPECT_TRUE(SubBgPaletteIs(Colours(0)));
  Lift();
  MainLoopPass();
}

TEST_F(DigitalWatchInField, DuringASwitchTouchesLeaveTheBacklightAndTheDigitsFollowTheClock) {
  PressLower();
  ASSERT_TRUE(system_->switchingApp);
  ASSERT_EQ(system_->appLoadState, VOSKTCH_APP_LOADED) << "the app still runs during the conceal";
  Touch(100, 90);
  MainLoopPass();
  EXPECT_FALSE(app_->shown.backlightOn);
  Lift();
  SetClock(10, 0);
  MainLoopPass();
  ASSERT_EQ(system_->appLoadState, VOSKTCH_APP_LOADED);
  ExpectDigits("1000");
}

TEST_F(DigitalWatchInField, SwitchingAwayUnloadsItAndLeavesNothingBehind) {
  // Round the three apps (clock, calculator, one whose overlay holds none)
  // and on to the clock and the empty one again: heap 8 ends as it was.
  const auto next = [&] {
    PressLower();
    ASSERT_LT(RunUntilState(VOSKTCH_STATE_APP_CHANGE), 60u);
    ASSERT_LT(RunUntilState(VOSKTCH_STATE_UPDATE_APP), 60u);
  };
  next();
  EXPECT_FALSE(PortOvl_IsLoaded(fkit::kKitWatchAppOverlayFirst));
  next();
  ASSERT_EQ(system_->appID, (s32)fkit::kKitWatchSavedApps[2]);
  EXPECT_EQ(Layer6(), nullptr) << "the free-graphics tasks ran";
  EXPECT_EQ(system_->appExit, nullptr) << "no stale entry of the last app";
  const u32 empty = HeapExp_FndGetTotalFreeSize(VOSKTCH_APP_HEAP);

  next();
  ASSERT_EQ(system_->appID, 0);
  EXPECT_NE(system_->appData, nullptr);
  EXPECT_LT(HeapExp_FndGetTotalFreeSize(VOSKTCH_APP_HEAP), empty);
  next();
  next();
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(VOSKTCH_APP_HEAP), empty);
}

} // namespace f_digital_watch_test

namespace f_digital_watch_test {

// With heap 8 all but used up, the clock's New fails: the system shows the
// empty screen as loaded, calls no stale entry, and the side button still
// switches on once the heap has room again.
TEST_F(DigitalWatchInField, AClockThatCannotBeMadeLeavesAnEmptyScreenThatStillSwitches) {
  for (u32 i = 0; i < 2; i++) {
    PressLower();
    ASSERT_LT(RunUntilState(VOSKTCH_STATE_APP_CHANGE), 60u);
    ASSERT_LT(RunUntilState(VOSKTCH_STATE_UPDATE_APP), 60u);
  }
  ASSERT_EQ(system_->appID, (s32)fkit::kKitWatchSavedApps[2]);
  void *hog = Heap_Alloc(VOSKTCH_APP_HEAP, HeapExp_FndGetTotalFreeSize(VOSKTCH_APP_HEAP) - 0x200);
  ASSERT_NE(hog, nullptr);
  PressLower();
  ASSERT_LT(RunUntilState(VOSKTCH_STATE_APP_CHANGE), 60u);
  ASSERT_LT(RunUntilState(VOSKTCH_STATE_UPDATE_APP), 60u);
  EXPECT_EQ(system_->appID, 0);
  EXPECT_EQ(system_->appLoadState, VOSKTCH_APP_LOADED);
  EXPECT_EQ(system_->appExit, nullptr) << "no Exit of an app that was never made";
  Heap_Free(hog);
  PressLower();
  ASSERT_LT(RunUntilState(VOSKTCH_STATE_APP_CHANGE), 60u);
  ASSERT_LT(RunUntilState(VOSKTCH_STATE_UPDATE_APP), 60u);
  EXPECT_EQ(system_->appID, 1);
  EXPECT_NE(system_->appData, nullptr) << "the calculator comes up";
}

} // namespace f_digital_watch_test

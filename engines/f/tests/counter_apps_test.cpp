// The counter, the pedometer and the backlight toggle reached through the
// running field, each given as a script gives an app: a tally that wraps
// and waits in the resident memory, the save's step count that follows the
// steps while the button is up, and a switch for the lower backlight.
#include <vector>

#include "f/backlight_toggle.h"
#include "f/bottom_screen.h"
#include "f/counter.h"
#include "f/resident_memory.h"
#include "pm/pm.h"

#include "vosktch_field_fixture.h"

using namespace QZ_NS;

namespace f_storage_box_test {
extern std::vector<u16> gEffects;
}  // namespace f_storage_box_test

namespace f_counter_apps_test {

constexpr u32 kCounterApp = 5, kPedometerApp = 6, kBacklightApp = 7;
constexpr u16 kButtonX = 120, kButtonY = 120;

class CounterAppsInField : public ftest::VosktchSystemInField {
 protected:
  template <typename T>
  T *App() const {
    return (T *)system_->appData;
  }
  static void Frames(u32 n) {
    for (u32 i = 0; i < n; i++) QZ_NS::MainLoopPass();
  }
  // Pressed on the button, slid off it, then lifted.
  static void SlideOff() {
    Touch(kButtonX, kButtonY);
    Frames(2);
    Touch(30, 30);
    Frames(2);
    Lift();
    Frames(1);
  }
  void Recreate() {
    FieldSystem_EndBottomScreen(sFieldSystem);
    for (u32 f = 0; f < 60 && !FieldSystem_IsBottomScreenDone(sFieldSystem); f++) QZ_NS::MainLoopPass();
    ASSERT_EQ(FieldSystem_GetVosktchSystem(), nullptr);
  }
  void Reopen() {
    FieldSystem_InitBottomScreen(sFieldSystem);
    system_ = (VosktchSystem *)FieldSystem_GetVosktchSystem();
    ASSERT_NE(system_, nullptr);
    ASSERT_LT(RunUntilState(VOSKTCH_STATE_UPDATE_APP), 60u);
  }
};

TEST_F(CounterAppsInField, TheCounterTalliesWrapsAndWaitsInTheResidentMemory) {
  GiveAndSwitchTo(kCounterApp);
  auto *c = App<VosktchCounter>();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->shown.value, 0u);
  for (u32 i = 0; i < VOSKTCH_COUNTER_DIGITS; i++) EXPECT_NE(c->graphics->digits[i], nullptr) << "digit " << i;
  Press(kButtonX, kButtonY);
  Press(kButtonX, kButtonY);
  EXPECT_EQ(c->shown.value, 2u);
  SlideOff();
  EXPECT_EQ(c->shown.value, 2u) << "a slide-off counts nothing";
  EXPECT_EQ(c->shown.buttonUp, 1u);

  // Kept over a shutdown; a kept 9999 wraps to 0 on the next tap.
  Recreate();
  u32 kept = 0;
  ASSERT_TRUE(VosktchMemory_Read32(kCounterApp, &kept, sizeof kept));
  EXPECT_EQ(kept, 2u);
  kept = 9999;
  VosktchMemory_Write32(kCounterApp, &kept, sizeof kept);
  Reopen();
  ASSERT_EQ(system_->appID, (s32)kCounterApp);
  c = App<VosktchCounter>();
  EXPECT_EQ(c->shown.value, 9999u);
  Press(kButtonX, kButtonY);
  EXPECT_EQ(c->shown.value, 0u);
  Press(kButtonX, kButtonY);

  // Another app in between: a fresh tally.
  PressLower();
  ASSERT_LT(RunUntilState(VOSKTCH_STATE_APP_CHANGE), 60u);
  ASSERT_LT(RunUntilState(VOSKTCH_STATE_UPDATE_APP), 60u);
  SwitchTo(kCounterApp);
  EXPECT_EQ(App<VosktchCounter>()->shown.value, 0u);
}

TEST_F(CounterAppsInField, ThePedometerFollowsStepsWhileUpAndItsButtonResetsTheSave) {
  GiveAndSwitchTo(kPedometerApp);
  auto *p = App<VosktchPedometer>();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->shown.value, fkit::kKitWatchSavedSteps) << "99999 shown";
  FieldSystem_SendVosktchEvent(sFieldSystem, VOSKTCH_EVENT_STEP, 0);
  Frames(1);
  EXPECT_EQ(p->shown.value, 0u) << "the step past 99999";
  FieldSystem_SendVosktchEvent(sFieldSystem, VOSKTCH_EVENT_STEP, 0);
  Frames(1);
  EXPECT_EQ(p->shown.value, 1u);

  // Held: the display waits; after a slide-off the next step catches up.
  Touch(kButtonX, kButtonY);
  Frames(2);
  FieldSystem_SendVosktchEvent(sFieldSystem, VOSKTCH_EVENT_STEP, 0);
  Frames(1);
  EXPECT_EQ(p->shown.value, 1u);
  EXPECT_EQ(Vosktch_StepCount(watch_), 2u);
  Touch(30, 30);
  Frames(2);
  Lift();
  Frames(1);
  FieldSystem_SendVosktchEvent(sFieldSystem, VOSKTCH_EVENT_STEP, 0);
  Frames(1);
  EXPECT_EQ(p->shown.value, 3u);

  Press(kButtonX, kButtonY);
  EXPECT_EQ(p->shown.value, 0u);
  EXPECT_EQ(Vosktch_StepCount(watch_), 0u) << "the saved count reset";
}

TEST_F(CounterAppsInField, TheBacklightSwitchTakesOnlyTheOtherPosition) {
  PM_SetBackLight(PM_LCD_BOTTOM, PM_BACKLIGHT_ON);
  GiveAndSwitchTo(kBacklightApp);
  auto *b = App<VosktchBacklightToggle>();
  ASSERT_NE(b, nullptr);
  ASSERT_TRUE(b->lightOn);
  struct Case {
    u16 y;
    bool on;
    bool sound;
  };
  // Button 0 (on) while on, 1 (off), 1 again, 0.
  for (Case c : {Case{60, true, false}, Case{120, false, true}, Case{120, false, false}, Case{60, true, true}}) {
    SCOPED_TRACE(testing::Message() << c.y << " " << c.on);
    f_storage_box_test::gEffects.clear();
    Press(80, c.y);
    Frames(2);
    EXPECT_EQ((bool)b->lightOn, c.on);
    EXPECT_EQ(!f_storage_box_test::gEffects.empty(), c.sound);
  }
}

}  // namespace f_counter_apps_test

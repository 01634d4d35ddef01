// The alarm clock reached through the running field from the kit's watch
// save (no alarm stored): the arrows that wrap and repeat while held, the
// alarm switched on and off and kept in the save, and the ringing through
// the alarm's minute.
#include "f/alarm_clock.h"

#include <algorithm>
#include <vector>

#include "f/vosktch_save.h"

#include "vosktch_field_fixture.h"
#include "voskel_fixture.h"

using namespace QZ_NS;

namespace f_alarm_clock_test {

constexpr u32 kAlarmApp = 21, kAlarmSpecies = 294;
// On, off, hour up and down, minute up and down.
constexpr u16 kButtons[6][2] = {{48, 30}, {104, 30}, {55, 67}, {55, 127}, {145, 67}, {145, 127}};

class AlarmClockInField : public ftest::ClockedVosktchInField {
 protected:
  void Open() {
    GiveAndSwitchTo(kAlarmApp);
    app_ = (VosktchAlarmClock *)system_->appData;
    ASSERT_NE(app_, nullptr) << "the app's overlay registered it";
  }
  static void Tap(u32 button) { Press(kButtons[button][0], kButtons[button][1]); }
  u32 Sequence(u32 sprite) const {
    const VosktchAlarmClockGraphics *g = app_->graphics;
    const VosktchSpriteData &d = sprite >= ALARM_CLOCK_SPRITE_DIGITS ? g->digitData : g->spriteData;
    for (u16 i = 0; i < 16; i++)
      if (g->sprites[sprite]->cellAnimation.animCtrl.pAnimSequence == QVS_G2dGetAnimSequenceByIdx(d.animBank, i))
        return i;
    return 99;
  }
  std::vector<u32> Digits() const {
    std::vector<u32> d;
    for (u32 i = 0; i < 4; i++) d.push_back(Sequence(ALARM_CLOCK_SPRITE_DIGITS + i));
    return d;
  }
  bool DigitsHidden() const { return app_->graphics->sprites[ALARM_CLOCK_SPRITE_DIGITS]->hidden; }
  u32 Cries() const {
    return (u32)std::count(f_calculator_test::gCries.begin(), f_calculator_test::gCries.end(), kAlarmSpecies);
  }
  VosktchAlarmClock *app_ = nullptr;
};

TEST_F(AlarmClockInField, ArrowsWrapAndRepeatWhileHeld) {
  SetClock(9, 41);
  Vosktch_SetAlarm(watch_, 0, 0, 0);
  Open();
  EXPECT_EQ(app_->state, ALARM_CLOCK_STATE_EDIT);
  EXPECT_FALSE(app_->graphics->sprites[5]->hidden) << "arrows shown while editing";
  Tap(3);  // hour down from 0
  Tap(5);  // minute down from 0
  EXPECT_EQ(app_->clock.alarmHour, 23);
  EXPECT_EQ(app_->clock.alarmMinute, 59);
  EXPECT_EQ(Digits(), (std::vector<u32>{2, 3, 5, 9}));
  Tap(2);
  Tap(4);
  EXPECT_EQ(app_->clock.alarmHour, 0);
  EXPECT_EQ(app_->clock.alarmMinute, 0);
  // Held: one step on the press, then one every 4 frames.
  Touch(kButtons[4][0], kButtons[4][1]);
  Frames(2);
  const s8 first = app_->clock.alarmMinute;
  EXPECT_EQ(first, 1);
  Frames(40);
  Lift();
  Frames(1);
  EXPECT_GE(app_->clock.alarmMinute, first + 9);
  EXPECT_LE(app_->clock.alarmMinute, first + 11);
  // Off while editing: refused, nothing changes.
  f_storage_box_test::gEffects.clear();
  const s8 minute = app_->clock.alarmMinute;
  Tap(1);
  EXPECT_EQ(f_storage_box_test::gEffects, std::vector<u16>{1646});
  EXPECT_EQ(app_->clock.alarmMinute, minute);
  EXPECT_FALSE(Vosktch_IsAlarmSet(watch_));
}

TEST_F(AlarmClockInField, OnAtTheAlarmTimeRingsAtOnceAndOffStopsIt) {
  SetClock(7, 30);
  Vosktch_SetAlarm(watch_, 0, 7, 30);
  Open();
  EXPECT_EQ(Digits(), (std::vector<u32>{0, 7, 3, 0}));
  f_calculator_test::gCries.clear();
  Tap(0);
  Frames(2);
  EXPECT_TRUE(Vosktch_IsAlarmSet(watch_));
  EXPECT_EQ(app_->state, ALARM_CLOCK_STATE_RINGING);
  EXPECT_GE(Cries(), 1u);
  EXPECT_EQ(Sequence(1), 1u) << "the ringing pair";
  EXPECT_TRUE(app_->graphics->sprites[5]->hidden) << "no arrows once on";
  // The digits blink, 15 frames each way.
  bool hidden = false, shown = false;
  for (u32 f = 0; f < 40; f++) Frames(1), (DigitsHidden() ? hidden : shown) = true;
  EXPECT_TRUE(hidden && shown);
  // Off: edit mode with the alarm time, stored as not set, no more cries.
  Tap(1);
  Frames(1);
  EXPECT_EQ(app_->state, ALARM_CLOCK_STATE_EDIT);
  EXPECT_FALSE(Vosktch_IsAlarmSet(watch_));
  EXPECT_FALSE(DigitsHidden());
  EXPECT_EQ(Sequence(0), 2u);
  EXPECT_EQ(Digits(), (std::vector<u32>{0, 7, 3, 0}));
  const u32 cries = Cries();
  Frames(30);
  EXPECT_EQ(Cries(), cries);
}

TEST_F(AlarmClockInField, TheRingingEndsWithItsMinuteAndWithTheApp) {
  SetClock(6, 59);
  Vosktch_SetAlarm(watch_, 1, 7, 0);
  Open();
  EXPECT_EQ(app_->state, ALARM_CLOCK_STATE_SET) << "stored on: the clock shows";
  EXPECT_EQ(Digits(), (std::vector<u32>{0, 6, 5, 9}));
  f_storage_box_test::gEffects.clear();
  Tap(0);
  EXPECT_EQ(f_storage_box_test::gEffects, std::vector<u16>{1646}) << "on while set";
  SetClock(7, 0);
  Frames(3);
  EXPECT_EQ(app_->state, ALARM_CLOCK_STATE_RINGING);
  EXPECT_EQ(Digits(), (std::vector<u32>{0, 7, 0, 0}));
  SetClock(7, 1);
  Frames(3);
  EXPECT_EQ(app_->state, ALARM_CLOCK_STATE_SET) << "the minute is over";
  EXPECT_TRUE(Vosktch_IsAlarmSet(watch_));
  EXPECT_TRUE(VosktchAlarmClockGraphics_TaskIsNotActive(app_->graphics, ALARM_CLOCK_GFX_RING));

  // Ringing again, then the watch switches away: the ringing ends first.
  SetClock(7, 0);
  Frames(3);
  ASSERT_EQ(app_->state, ALARM_CLOCK_STATE_RINGING);
  PressLower();
  ASSERT_LT(RunUntilState(VOSKTCH_STATE_APP_CHANGE), 60u);
  ASSERT_LT(RunUntilState(VOSKTCH_STATE_UPDATE_APP), 60u);
  EXPECT_NE(system_->appID, (s32)kAlarmApp);
}

}  // namespace f_alarm_clock_test

// The analog watch reached through the running field from the kit's watch
// save, the kit clock set by the case: the hands' sequences for the time,
// redrawn when the minute turns, and the backlight while touched.
#include "f/analog_watch.h"

#include <cstring>

#include "vosktch_field_fixture.h"
#include "voskel_fixture.h"

using namespace QZ_NS;

namespace f_analog_watch_test {

// Runs the real app and checks what reaches the screen rather than calling its drawing code. Setup
// sets the clock, brings up the field and switches to the watch; cases then change the clock or
// touch and step frames before looking. Hands are judged by animation sequence, the backlight by
// palette memory.
constexpr u32 kAnalogWatchApp = 14;

class AnalogWatchInField : public ftest::ClockedVosktchInField {
 protected:
  void SetUp() override {
    // Comes before the app opens because the first case expects 11:59 without running a frame
    // itself.
    SetClock(11, 59);
    ClockedVosktchInField::SetUp();
    GiveAndSwitchTo(kAnalogWatchApp);
    app_ = (VosktchAnalogWatch *)system_->appData;
    ASSERT_NE(app_, nullptr) << "the app's overlay registered it";
  }
  bool Shows(VosktchAnimatedSprite *hand, u32 sequence) const {
    return hand->cellAnimation.animCtrl.pAnimSequence ==
           QVS_G2dGetAnimSequenceByIdx(app_->graphics->handData.animBank, (u16)sequence);
  }
  const u16 *Colours(u32 backlight) const {
    // Each screen colour owns 32 entries, 16 normal then 16 lit, so colour 2 lit starts at 2 * 32
    // + 16 = 80.
    return system_->graphics->paletteData + 32 * (Vosktch_CurrentScreenColor(watch_) & 7) + backlight;
  }
  // 32 bytes cover 16 colours, one half of a screen colour's entries.
  static bool SubBgPaletteIs(const u16 *colours) { return std::memcmp((const u16 *)s_HW_DB_BG_PLTT, colours, 32) == 0; }
  VosktchAnalogWatch *app_ = nullptr;
};

TEST_F(AnalogWatchInField, TheHandsFollowTheClockByTheMinute) {
  EXPECT_TRUE(Shows(app_->graphics->hourHand, 419)) << "60 + 330 + 29 at 11:59";
  EXPECT_TRUE(Shows(app_->graphics->minuteHand, 59));
  struct Case {
    u32 hour, minute, hourHand;
  };
  // The hour hand moves one sequence per two minutes, rounded down, so 0:01 still shows 60.
  for (Case c : {Case{12, 0, 60}, Case{0, 0, 60}, Case{0, 1, 60}, Case{0, 2, 61}, Case{18, 31, 60 + 180 + 15}}) {
    SCOPED_TRACE(testing::Message() << c.hour << ":" << c.minute);
    SetClock(c.hour, c.minute);
    Frames(2);
    EXPECT_TRUE(Shows(app_->graphics->hourHand, c.hourHand));
    EXPECT_TRUE(Shows(app_->graphics->minuteHand, c.minute));
  }
}

TEST_F(AnalogWatchInField, TheBacklightIsLitWhileTheScreenIsTouched) {
  EXPECT_TRUE(SubBgPaletteIs(Colours(0)));
  Touch(100, 100);
  Frames(2);
  EXPECT_TRUE(app_->shown.backlightOn);
  EXPECT_TRUE(SubBgPaletteIs(Colours(16)));
  Lift();
  Frames(1);
  EXPECT_FALSE(app_->shown.backlightOn);
  EXPECT_TRUE(SubBgPaletteIs(Colours(0))) << "the normal palette at once";
}

}  // namespace f_analog_watch_test

// Blend-brightness transitions, seen in each screen's effect registers: the
// remainder spread evenly, the finish on the last frame, both screens.
#include <vector>

#include "gx/gx_hw.h"

#include "e_test.h"
#include "e/brightness.h"

using namespace QZ_NS;

namespace e_brightness_test {

// The brightness the effect registers hold: negative when darkening.
int Level(u32 sub) {
  // `sub` is the offset of the screen's registers, 0 for the main screen. Effect bits 6 and 7 both
  // set mean darkening, so a coefficient of 8 reads as -8 then and as 8 otherwise.
  const u16 control = GXi_Reg16(sub + GX_REG_BLDCNT);
  const int coefficient = GXi_Reg16(sub + GX_REG_BLDY) & 0x1F;
  return (control & 0xC0) == 0xC0 ? -coefficient : coefficient;
}

class Brightness : public etest::ETest {
 protected:
  void SetUp() override {
    ETest::SetUp();
    ScreenBrightnessData_InitAll();
  }
  // Entry i is the level after i + 1 steps; the starting level is not included.
  static std::vector<int> Run(int frames, u32 sub = 0) {
    std::vector<int> seen;
    for (int i = 0; i < frames; i++) {
      DoAllScreenBrightnessTransitionStep();
      seen.push_back(Level(sub));
    }
    return seen;
  }
};

// Each level is the exact share cut towards zero: 16 over 3 frames gives 5.33, 10.67 and 16, seen
// as 5, 10 and 16.
TEST_F(Brightness, TheRemainderIsSpreadAndTheTargetComesOnTheLastFrame) {
  const struct {
    u16 frames;
    s16 start, target;
    std::vector<int> levels;
  } cases[] = {
      {3, 0, 16, {5, 10, 16}},
      {16, 0, -8, {0, -1, -1, -2, -2, -3, -3, -4, -4, -5, -5, -6, -6, -7, -7, -8}},
      {4, 5, 5, {5}},
      {2, 16, -16, {0, -16}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.frames);
    // The call takes the target before the start, the other way round from the table.
    StartBrightnessTransition(c.frames, c.target, c.start, 0x3F, BRIGHTNESS_MAIN_SCREEN);
    EXPECT_EQ(Level(0), c.start) << "the start is written at once";
    // The query answers true when the screen has no transition left, so false here means that it
    // is running.
    EXPECT_FALSE(IsBrightnessTransitionActive(BRIGHTNESS_MAIN_SCREEN));
    EXPECT_EQ(Run((int)c.levels.size()), c.levels);
    EXPECT_TRUE(IsBrightnessTransitionActive(BRIGHTNESS_MAIN_SCREEN)) << "finished";
  }
  EXPECT_EQ(GXi_Reg16(GX_REG_BLDCNT) & 0x3F, 0x3F);
}

TEST_F(Brightness, BothScreensTheQueryAndTheImmediateSet) {
  StartBrightnessTransition(0, -16, 0, 0x3F, BRIGHTNESS_BOTH_SCREENS);
  EXPECT_TRUE(IsBrightnessTransitionActive(BRIGHTNESS_BOTH_SCREENS)) << "0 frames start nothing";
  StartBrightnessTransition(4, -16, -4, 0x01, BRIGHTNESS_BOTH_SCREENS);
  EXPECT_EQ(Level(0), -4);
  EXPECT_EQ(Level(GX_REG_SUB), -4);
  // Only the lower screen restarts. The main screen goes on from -4 in steps of 3 and stands at
  // -10 after the next two.
  StartBrightnessTransition(2, 0, 16, 0x02, BRIGHTNESS_SUB_SCREEN);  // restarted after the failed check
  EXPECT_EQ(Level(GX_REG_SUB), 16);
  DoAllScreenBrightnessTransitionStep();
  DoAllScreenBrightnessTransitionStep();
  EXPECT_TRUE(IsBrightnessTransitionActive(BRIGHTNESS_SUB_SCREEN));
  EXPECT_FALSE(IsBrightnessTransitionActive(BRIGHTNESS_MAIN_SCREEN));
  EXPECT_FALSE(IsBrightnessTransitionActive(BRIGHTNESS_BOTH_SCREENS)) << "one still runs";
  // 4 names neither screen, and the answer is false.
  EXPECT_FALSE(IsBrightnessTransitionActive(4));
  EXPECT_EQ(Level(GX_REG_SUB), 0);
  // Changes the planes while the transition runs, without disturbing its levels.
  UpdateMainScreenBrightnessSurface(0x01, 0x10);
  DoAllScreenBrightnessTransitionStep();
  EXPECT_EQ(Level(0), -13) << "the third of four steps of 3";
  EXPECT_EQ(GXi_Reg16(GX_REG_BLDCNT) & 0x3F3F, 0x1001) << "the second plane set in the high byte";
  SetBlendBrightness(-3, 0x3F, BRIGHTNESS_MAIN_SCREEN);
  EXPECT_EQ(Level(0), -3);
  EXPECT_TRUE(IsBrightnessTransitionActive(BRIGHTNESS_BOTH_SCREENS)) << "the set clears the transition";
}

} // namespace e_brightness_test

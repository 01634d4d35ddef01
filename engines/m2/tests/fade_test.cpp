// The master-brightness fade and the blend brightness controller, seen in
// the simulated brightness and blend registers frame by frame.
#include <vector>

#include "gx/gx_disp.h"
#include "gx/gx_hw.h"
#include "m2_test.h"
#include "m2/brightness.h"
#include "m2/fade.h"
#include "host/speed.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace {

// The blend brightness of an engine as a signed value.
s32 Blend(u32 sub) {
  u16 control = GXi_Reg16(sub + GX_REG_BLDCNT), y = GXi_Reg16(sub + GX_REG_BLDY);
  return (control & 0xC0) == 0xC0 ? -(s32)y : (s32)y;
}

class Fade : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    Heaps();
    fadeSpeed_ = SIM_UISettingGet("fadespeed");
  }
  void TearDown() override {
    SIM_UISettingSet("fadespeed", fadeSpeed_);
    M2Test::TearDown();
  }
  // The main engine's brightness after each of n vertical blanks.
  static std::vector<s32> Run(u32 n) {
    std::vector<s32> seen;
    for (u32 i = 0; i < n; i++) {
      QJL_FadeUpdate();
      seen.push_back(GX_GetMasterBrightness());
    }
    return seen;
  }
  int fadeSpeed_ = 0;
};

TEST_F(Fade, StepsPerFrequencyAndSpeed) {
  QJL_FadeUpdate();  // no record yet: nothing
  QJL_FadeCreate(0);
  QJL_FadeSetUpdateFreq(2);
  SIM_UISettingSet("fadespeed", 0);
  QJL_FadeSet(FADE_MAIN_BLACK | FADE_SUB_BLACK, 16, 0, 0);
  EXPECT_EQ(GX_GetMasterBrightness(), -16);
  EXPECT_EQ(GXS_GetMasterBrightness(), -16);
  EXPECT_EQ(Run(8), (std::vector<s32>{-14, -12, -10, -8, -6, -4, -2, 0}));
  EXPECT_FALSE(QJL_FadeIsRunning());
  // speed -1: a step of 2 x 2 every frame.
  QJL_FadeSet(FADE_MAIN_WHITE, 0, 16, -1);
  EXPECT_EQ(Run(4), (std::vector<s32>{4, 8, 12, 16}));
  // speed 3: one skipped frame first, then a change every fourth.
  QJL_FadeSet(FADE_MAIN_WHITE, 0, 16, 3);
  EXPECT_EQ(Run(9), (std::vector<s32>{0, 2, 2, 2, 2, 4, 4, 4, 4}));
  // start equal to end: shown at once, over at the next frame.
  QJL_FadeSet(FADE_MAIN_BLACK, 5, 5, 0);
  EXPECT_EQ(GX_GetMasterBrightness(), -5);
  EXPECT_TRUE(QJL_FadeIsRunning());
  Run(1);
  EXPECT_FALSE(QJL_FadeIsRunning());
}

TEST_F(Fade, TheHostsFadeSpeedShortensIt) {
  QJL_FadeCreate(0);
  QJL_FadeSetUpdateFreq(2);
  SIM_UISettingSet("fadespeed", 1);
  QJL_FadeSet(FADE_MAIN_BLACK, 16, 0, 0);
  EXPECT_EQ(Run(4), (std::vector<s32>{-12, -8, -4, 0}));
  SIM_UISettingSet("fadespeed", 3);
  QJL_FadeSet(FADE_MAIN_BLACK, 16, 0, 6);
  EXPECT_EQ(Run(1), (std::vector<s32>{0}));
  EXPECT_FALSE(QJL_FadeIsRunning());
  // Flags above bit 3 name no engine: nothing changes, and it runs on.
  SIM_UISettingSet("fadespeed", 0);
  QJL_FadeSet(0x10, 0, 16, -1);
  EXPECT_EQ(Run(3), (std::vector<s32>{0, 0, 0}));
  EXPECT_TRUE(QJL_FadeIsRunning());
}

TEST_F(Fade, BrightnessTransitionsSpreadTheRemainder) {
  struct Case {
    u32 frames;
    s32 start, end;
    std::vector<s32> seen;
  } cases[] = {{5, 0, 16, {3, 6, 9, 12, 16}}, {3, -16, 0, {-11, -6, 0}}, {1, 4, 4, {4}}, {4, 8, -8, {4, 0, -4, -8}}};
  for (const Case &c : cases) {
    BrightnessController_StartTransition(c.frames, c.end, c.start, 0x3F, BRIGHT_SUB);
    EXPECT_EQ(Blend(GX_REG_SUB), c.start);
    std::vector<s32> seen;
    while (!BrightnessController_IsTransitionComplete(BRIGHT_SUB) && seen.size() < 20) {
      BrightnessController_Update();
      seen.push_back(Blend(GX_REG_SUB));
    }
    EXPECT_EQ(seen, c.seen) << c.start << " to " << c.end;
    EXPECT_EQ(GXi_Reg16(GX_REG_SUB + GX_REG_BLDCNT) & 0x3F, 0x3F);
  }
  EXPECT_EQ(Blend(0), 0);  // the main engine never moved
}

TEST_F(Fade, BrightnessOfBothEnginesAndItsEdges) {
  BrightnessController_StartTransition(0, 16, 0, 1, BRIGHT_BOTH);  // 0 frames: nothing
  EXPECT_TRUE(BrightnessController_IsTransitionComplete(BRIGHT_BOTH));
  BrightnessController_StartTransition(2, 16, 0, 1, BRIGHT_MAIN);
  BrightnessController_StartTransition(4, -16, 0, 1, BRIGHT_SUB);
  BrightnessController_Update();
  BrightnessController_Update();
  EXPECT_TRUE(BrightnessController_IsTransitionComplete(BRIGHT_MAIN));
  EXPECT_FALSE(BrightnessController_IsTransitionComplete(BRIGHT_BOTH));
  EXPECT_FALSE(BrightnessController_IsTransitionComplete(7));
  EXPECT_EQ(Blend(0), 16);
  EXPECT_EQ(Blend(GX_REG_SUB), -8);
  BrightnessController_SetScreenBrightness(-3, 2, BRIGHT_SUB);
  EXPECT_TRUE(BrightnessController_IsTransitionComplete(BRIGHT_BOTH));
  EXPECT_EQ(Blend(GX_REG_SUB), -3);
}

} // namespace

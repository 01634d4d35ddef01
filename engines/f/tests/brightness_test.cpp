// The blend brightness controllers: even steps that land on the target at
// the last update, one screen left alone, and step counts that start nothing.
#include <vector>

#include "gx/gx_g2.h"

#include "f/brightness.h"
#include "f_test.h"

using namespace QZ_NS;
using ftest::FTest;

namespace f_brightness_test {

using Brightness = FTest;

// The level the blend registers of a screen hold (decrease mode reads
// negative).
int BlendLevel(u32 screen) {
  // Both screens are read through the same register offsets, with the sub screen's set lying
  // GX_REG_SUB higher.
  const u32 base = screen == BRIGHTNESS_SUB_SCREEN ? GX_REG_SUB : 0u;
  const int y = GXi_Reg16(base + GX_REG_BLDY) & 0x1F;
  // Bits 6 and 7 of BLDCNT choose the effect, and only both set together mean decrease, so the
  // sign comes from there and the size from BLDY.
  return (GXi_Reg16(base + GX_REG_BLDCNT) & 0xC0) == 0xC0 ? -y : y;
}

// Records the level after each update, so the starting level is not in the list and a transition
// already complete gives an empty one. The cap of 300 lies above the longest case, 255 updates,
// and ends the loop if completion never comes.
std::vector<int> RunToEnd(u32 screen) {
  std::vector<int> levels;
  while (!BrightnessController_IsTransitionComplete(screen) && levels.size() < 300) {
    BrightnessController_Update();
    levels.push_back(BlendLevel(screen));
  }
  return levels;
}

TEST_F(Brightness, TransitionsLandOnTheTargetAtTheLastUpdate) {
  struct Case {
    u32 steps;
    s16 start, target;
    std::vector<int> levels;  // empty: only the length and the end are checked
    size_t updates;
  } cases[] = {
      {3, 0, 16, {5, 10, 16}, 3},
      {32, 0, -16, {}, 32},
      {4, 7, 7, {7}, 1},
      {255, -16, 16, {}, 255},
  };
  for (const Case &c : cases) {
    BrightnessController_ResetAllControllers();
    // The target goes before the start here, the reverse of the order in Case.
    BrightnessController_StartTransition(c.steps, c.target, c.start, 0x3F, BRIGHTNESS_MAIN_SCREEN);
    EXPECT_EQ(BlendLevel(BRIGHTNESS_MAIN_SCREEN), c.start) << c.steps;
    const std::vector<int> levels = RunToEnd(BRIGHTNESS_MAIN_SCREEN);
    // Has to stop the test on a mismatch, since back() below needs a list that is not empty.
    ASSERT_EQ(levels.size(), c.updates) << c.steps;
    EXPECT_EQ(levels.back(), c.target) << c.steps;
    if (!c.levels.empty()) {
      EXPECT_EQ(levels, c.levels) << c.steps;
    }
    if (c.steps == 32) {
      // The minus applies before the division, which truncates toward zero: the first levels are
      // 0, -1, -1, -2, and the 32nd is -16.
      for (size_t i = 0; i < levels.size(); i++) EXPECT_EQ(levels[i], -(int)(i + 1) / 2) << i;
    }
  }
}

TEST_F(Brightness, SubScreenOnlyLeavesTheMainScreenAlone) {
  BrightnessController_ResetAllControllers();
  // Sets the main screen's level without a controller, so the 9 read at the end shows that the sub
  // screen's updates never wrote to it.
  G2_SetBlendBrightness(0x3F, 9);
  BrightnessController_StartTransition(30, 0, -16, 0x1F, BRIGHTNESS_SUB_SCREEN);
  EXPECT_TRUE(BrightnessController_IsTransitionComplete(BRIGHTNESS_MAIN_SCREEN));
  EXPECT_FALSE(BrightnessController_IsTransitionComplete(BRIGHTNESS_BOTH_SCREENS));
  for (int i = 0; i < 29; i++) BrightnessController_Update();
  EXPECT_FALSE(BrightnessController_IsTransitionComplete(BRIGHTNESS_SUB_SCREEN));
  BrightnessController_Update();
  EXPECT_TRUE(BrightnessController_IsTransitionComplete(BRIGHTNESS_SUB_SCREEN));
  EXPECT_TRUE(BrightnessController_IsTransitionComplete(BRIGHTNESS_BOTH_SCREENS));
  EXPECT_EQ(BlendLevel(BRIGHTNESS_SUB_SCREEN), 0);
  EXPECT_EQ(GXi_Reg16(GX_REG_SUB + GX_REG_BLDCNT) & 0x3F, 0x1F);
  EXPECT_EQ(BlendLevel(BRIGHTNESS_MAIN_SCREEN), 9);
  // Masks other than 1, 2 and 3 are never complete.
  EXPECT_FALSE(BrightnessController_IsTransitionComplete(0));
  EXPECT_FALSE(BrightnessController_IsTransitionComplete(4));
}

TEST_F(Brightness, StepCountsOfZeroStartNothing) {
  // 256 has to act like 0, while 255 above still runs in full.
  for (u32 steps : {0u, 256u}) {
    BrightnessController_ResetAllControllers();
    // Neither the start of -16 nor the target of 16, so any write by the refused transition would
    // show.
    G2_SetBlendBrightness(0x3F, 3);
    BrightnessController_StartTransition(steps, 16, -16, 0x3F, BRIGHTNESS_BOTH_SCREENS);
    EXPECT_EQ(BlendLevel(BRIGHTNESS_MAIN_SCREEN), 3) << steps;
    EXPECT_TRUE(BrightnessController_IsTransitionComplete(BRIGHTNESS_BOTH_SCREENS)) << steps;
  }
}

TEST_F(Brightness, SetAtOnceStopsARunningTransitionAndARestartTakesTheNewValues) {
  BrightnessController_ResetAllControllers();
  BrightnessController_StartTransition(8, 16, 0, 0x3F, BRIGHTNESS_BOTH_SCREENS);
  BrightnessController_Update();
  BrightnessController_SetScreenBrightness(-4, 0x3F, BRIGHTNESS_SUB_SCREEN);
  EXPECT_TRUE(BrightnessController_IsTransitionComplete(BRIGHTNESS_SUB_SCREEN));
  EXPECT_EQ(BlendLevel(BRIGHTNESS_SUB_SCREEN), -4);
  // Restarted while running: the new transition's values hold.
  BrightnessController_StartTransition(2, -16, 0, 0x3F, BRIGHTNESS_MAIN_SCREEN);
  // The main screen was still rising toward 16; from its new start of 0, two steps of -8 reach
  // -16.
  EXPECT_EQ(RunToEnd(BRIGHTNESS_MAIN_SCREEN), (std::vector<int>{-8, -16}));
  // The updates just run serve both screens, so an unchanged -4 shows the stopped transition did
  // not resume.
  EXPECT_EQ(BlendLevel(BRIGHTNESS_SUB_SCREEN), -4);
}

} // namespace f_brightness_test

// The screen fade: the brightness ramps, the modes' order, the last colour,
// the speed setting, types past the table, the end that leaves a covered
// screen to the master brightness, and the forced end.
#include <string>
#include <vector>

#include "fade_fixture.h"
#include "e/heap.h"
#include "e/screen_fade.h"
#include "e/window_wipe.h"

using namespace QZ_NS;

namespace e_screen_fade_test {

// Frame counts here mostly follow one rule: a fade of n steps of f frames takes n * f + 1 updates,
// the extra one being the clean-up after the target is reached. So 8 steps of 1 take 9, and 6
// steps of 2 take 13.
class ScreenFadeTest : public etest::FadeTest {
 protected:
  // The forced end comes first so that a test stopping in mid-fade leaves no work behind; the
  // tasks waiting for the vertical blank then run before the base fixture is torn down.
  void TearDown() override {
    sub_0200FB70();
    RunAfterWait();
    FadeTest::TearDown();
  }
  // The master brightness after each frame until the fade ends.
  static std::vector<s32> Ramp(u32 screen) {
    // Sampling after the frame means the start value is not in the list. The cap of 100 turns a
    // fade that never ends into a failed comparison instead of a hang.
    std::vector<s32> seen;
    while (!IsPaletteFadeFinished() && seen.size() < 100) {
      Frame();
      seen.push_back(Brightness(screen));
    }
    return seen;
  }
};

TEST_F(ScreenFadeTest, BrightnessRampsReachTheirTargetOnTheLastStep) {
  BeginNormalPaletteFade(FADE_MODE_MAIN_ONLY, 0, 0, FADE_COLOR_BLACK, 8, 1, kHeap);
  EXPECT_EQ(Brightness(0), 0);
  EXPECT_EQ(Ramp(0), (std::vector<s32>{-2, -4, -6, -8, -10, -12, -14, -16, -16})) << "done one call after the target";

  BeginNormalPaletteFade(FADE_MODE_SUB_ONLY, 1, 1, FADE_COLOR_BLACK, 6, 2, kHeap);
  EXPECT_EQ(Brightness(1), -16) << "set at once";
  // Each step lasts two frames and takes effect on the second, so in[0] still shows the start
  // value. The level is kept in 128ths: 2048 / 6 gives 341 a step, and the sixth step falls on
  // in[11].
  const std::vector<s32> in = Ramp(1);
  ASSERT_GE(in.size(), 12u);
  EXPECT_EQ(in[0], -16);
  EXPECT_EQ(in[1], -13) << "(-2048 + 341) / 128, towards zero";
  EXPECT_EQ(in[11], 0);
  EXPECT_EQ(in.size(), 13u);

  // Measured before the fade begins, so a work left allocated for either screen would show as a
  // lower total at the end.
  const u32 before = HeapExp_FndGetTotalFreeSize(kHeap);
  BeginNormalPaletteFade(FADE_MODE_BOTH, 0, 0, FADE_COLOR_WHITE, 2, 1, kHeap);
  EXPECT_EQ(FramesToEnd(), 3);
  EXPECT_EQ(Brightness(0), 16);
  EXPECT_EQ(Brightness(1), 16);
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(kHeap), before) << "both works freed";
}

TEST_F(ScreenFadeTest, TheLastColourTheSpeedSettingAndModesThatStartNothing) {
  BeginNormalPaletteFade(FADE_MODE_MAIN_ONLY, 0, 0, FADE_COLOR_WHITE, 1, 1, kHeap);
  FramesToEnd();
  BeginNormalPaletteFade(FADE_MODE_MAIN_ONLY, 0, 0, FADE_COLOR_LAST, 2, 1, kHeap);
  FramesToEnd();
  EXPECT_EQ(Brightness(0), 16) << "colour 0xFFFF is the last fade-out's white";

  BeginNormalPaletteFade(5, 0, 0, FADE_COLOR_BLACK, 4, 1, kHeap);
  EXPECT_FALSE(IsPaletteFadeFinished());
  Frame();
  EXPECT_TRUE(IsPaletteFadeFinished()) << "mode 5: none takes part, the fade ends at the next update";
  BeginNormalPaletteFade(FADE_MODE_MAIN_ONLY, 1, 1, FADE_COLOR_LAST, 1, 1, kHeap);
  Frame();
  EXPECT_EQ(Brightness(0), 0) << "from white: the last colour stayed";

  // At setting 3 the requested 30 steps of 4 frames, 121 updates by the usual rule, are cut to a
  // single step plus the clean-up.
  SIM_UISettingSet("fadespeed", 3);
  BeginNormalPaletteFade(FADE_MODE_MAIN_ONLY, 0, 0, FADE_COLOR_BLACK, 30, 4, kHeap);
  EXPECT_EQ(FramesToEnd(), 2) << "one step of one frame";
  SIM_UISettingSet("fadespeed", 2);
  // At setting 2 the step count stays at 8 and just the frames per step shrink, so 25 updates
  // become 9.
  BeginNormalPaletteFade(FADE_MODE_MAIN_ONLY, 1, 1, FADE_COLOR_BLACK, 8, 3, kHeap);
  EXPECT_EQ(FramesToEnd(), 8 * 1 + 1) << "3 frames halve to 2, then to 1";
}

TEST_F(ScreenFadeTest, NoStepsRunOneStepAndATypePastTheTableEndsItsScreen) {
  testing::internal::CaptureStderr();
  BeginNormalPaletteFade(FADE_MODE_MAIN_ONLY, 0, 0, FADE_COLOR_BLACK, 0, 0, kHeap);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("runs one step of one frame"), std::string::npos);
  EXPECT_EQ(FramesToEnd(), 2);
  EXPECT_EQ(Brightness(0), -16);

  testing::internal::CaptureStderr();
  // The valid type 1 goes to the main screen and 43 to the sub screen, so the 5 updates are the
  // main screen's 4 steps and its clean-up.
  BeginNormalPaletteFade(FADE_MODE_BOTH, 1, 43, FADE_COLOR_BLACK, 4, 1, kHeap);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("fade type 43 does not exist"), std::string::npos);
  EXPECT_EQ(FramesToEnd(), 5) << "the main screen's fade runs on alone";
  EXPECT_EQ(Brightness(0), 0);
}

TEST_F(ScreenFadeTest, ModeOneRunsTheSubScreensStepsAfterTheMainScreens) {
  BeginNormalPaletteFade(FADE_MODE_MAIN_THEN_SUB, 6, 6, FADE_COLOR_BLACK, 6, 1, kHeap);
  RunAfterWait();
  EXPECT_EQ(VisibleWindows(0), 1u);
  EXPECT_EQ(VisibleWindows(1), 1u) << "both set up at the start";
  std::vector<Rect> main, sub;
  // Fourteen frames are exactly two fades of 6 steps with a clean-up each: main uses indexes 0 to
  // 6, sub 7 to 13.
  for (int f = 0; f < 14; f++) {
    Frame();
    main.push_back(Window(0, 0));
    sub.push_back(Window(0, 1));
  }
  EXPECT_EQ(sub[5], (Rect{0, 0, 255, 192})) << "the sub screen's window waits";
  // The rectangle closes on (128, 96) in sixths, cut to whole pixels: after five, left is 128 * 5
  // / 6 = 106 and top is 96 * 5 / 6 = 80.
  EXPECT_EQ(main[4], (Rect{106, 80, 149, 112})) << "main's fifth step";
  EXPECT_EQ(main[5], (Rect{0, 0, 0, 0})) << "the end rectangle and the covered end state share the record";
  EXPECT_EQ(sub[6], (Rect{0, 0, 255, 192})) << "main's clean-up frame";
  EXPECT_EQ(sub[7], (Rect{21, 16, 233, 176})) << "the sub screen's first step";
  EXPECT_TRUE(IsPaletteFadeFinished());
  EXPECT_EQ(Brightness(0), -16) << "covered screens are left to the master brightness";
  EXPECT_EQ(Brightness(1), -16);
  EXPECT_EQ(VisibleWindows(0), 0u) << "and their windows are free";
}

TEST_F(ScreenFadeTest, AWipeInFromBlackShowsTheSceneAgainAfterTheWait) {
  sub_0200FBF4(0, FADE_COLOR_BLACK);
  EXPECT_EQ(Brightness(0), -16);
  BeginNormalPaletteFade(FADE_MODE_MAIN_ONLY, 7, 7, FADE_COLOR_BLACK, 2, 1, kHeap);
  // The master brightness must go on hiding the screen until the wait has passed; the window takes
  // over the covering first, as an empty rectangle with the scene shut outside it.
  EXPECT_EQ(Brightness(0), -16);
  EXPECT_EQ(VisibleWindows(0), 1u) << "an uncovering window is shown at once";
  EXPECT_EQ(Window(0), (Rect{128, 96, 128, 96}));
  RunAfterWait();
  EXPECT_EQ(Brightness(0), 0);
  EXPECT_EQ(FramesToEnd(), 3);
  EXPECT_EQ(VisibleWindows(0), 0u) << "shown: no windows";

  // The helpers: the backdrop and the covering windows.
  sub_0200FC60(1, 0x1234);
  // Bits 13 to 15 of DISPCNT switch the windows on; they stay clear until the queued task runs.
  EXPECT_EQ(GXi_Reg16(GX_REG_SUB + GX_REG_DISPCNT) >> 13 & 7, 0u) << "deferred";
  RunAfterWait();
  EXPECT_EQ(VisibleWindows(1), 1u);
  // Inside, all six bits are set; outside, just the colour effect bit. As the rectangle is empty,
  // the whole screen counts as outside and shows no layer, leaving the backdrop.
  EXPECT_EQ(Inside(0, 1), 63u);
  EXPECT_EQ(Outside(1), 32u);
  EXPECT_EQ(Window(0, 1), (Rect{0, 0, 0, 0}));
  sub_0200FC20(FADE_COLOR_WHITE);
  EXPECT_EQ(Brightness(0), 16);
  EXPECT_EQ(Brightness(1), 16);
}

TEST_F(ScreenFadeTest, TheForcedEndFreesTheWorkAndItsQueuedTasks) {
  const u32 before = HeapExp_FndGetTotalFreeSize(kHeap);
  BeginNormalPaletteFade(FADE_MODE_BOTH, 16, 2, FADE_COLOR_BLACK, 8, 1, kHeap);
  EXPECT_LT(HeapExp_FndGetTotalFreeSize(kHeap), before);
  // Ended before the queued set-up has run: running the queue afterwards must not touch the freed
  // works.
  sub_0200FB70();
  RunAfterWait();
  EXPECT_TRUE(IsPaletteFadeFinished());
  EXPECT_EQ(gSystem.hBlankCallback, nullptr) << "no handler installed over the freed works";
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(kHeap), before);

  // The second case ends the fade after its set-up, with the horizontal blank handler already
  // installed and one frame run.
  BeginNormalPaletteFade(FADE_MODE_MAIN_ONLY, 16, 16, FADE_COLOR_BLACK, 8, 1, kHeap);
  RunAfterWait();
  EXPECT_NE(gSystem.hBlankCallback, nullptr);
  Frame();
  sub_0200FB70();
  EXPECT_EQ(gSystem.hBlankCallback, nullptr) << "the slots are emptied at once";
  RunAfterWait();
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(kHeap), before);
}

TEST_F(ScreenFadeTest, AWipeWithoutRoomEndsInItsEndState) {
  std::vector<void *> blocks;
  // Takes 64-byte blocks until the heap refuses, so the wipe cannot get its work. The pointers are
  // kept in a vector outside that heap and given back at the end.
  for (void *b; (b = Heap_Alloc(kHeap, 64)) != nullptr;) blocks.push_back(b);
  testing::internal::CaptureStderr();
  BeginNormalPaletteFade(FADE_MODE_MAIN_ONLY, 16, 16, FADE_COLOR_BLACK, 8, 1, kHeap);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("it ends at once"), std::string::npos);
  EXPECT_EQ(FramesToEnd(), 1);
  EXPECT_EQ(Brightness(0), -16) << "covered, as the fade-out would have left it";
  for (void *b : blocks) Heap_Free(b);
}

} // namespace e_screen_fade_test

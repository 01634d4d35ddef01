// The screen fade: the brightness kinds' levels and timing, the start modes,
// the end of a covered wipe, the saved colour, the player's fade speed, and
// the asks that would divide by zero or call past the kinds.
#include <vector>

#include "host/speed.h"
#include "testsupport/capture.h"

#include "f/heap.h"
#include "f/screen_fade.h"
#include "screen_fixture.h"

using namespace QZ_NS;
using ftest::ScreenTest;

namespace f_screen_fade_test {

class ScreenFade : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    saved_ = SIM_UISettingGet("fadespeed");
    SIM_UISettingSet("fadespeed", 0);
  }
  void TearDown() override {
    SIM_UISettingSet("fadespeed", saved_);
    ScreenTest::TearDown();
  }
  // A frame of the main loop: the fade's step, then the after-blank tasks.
  static void Frame() {
    ExecScreenFade();
    AfterVBlank();
  }
  // The main screen's master brightness after each frame until the fade is
  // done, the frame that ends it included.
  static std::vector<int> MainLevels() {
    std::vector<int> levels;
    while (!IsScreenFadeDone() && levels.size() < 500) {
      Frame();
      levels.push_back(GX_GetMasterBrightness());
    }
    return levels;
  }
  int saved_ = 0;
};

TEST_F(ScreenFade, BrightnessKindsStepEveryFFramesAndEndOneFrameAfterTheLast) {
  StartScreenFade(SCREEN_FADE_MODE_BOTH, 0, 0, COLOR_BLACK, 8, 2, kHeap);
  EXPECT_EQ(GX_GetMasterBrightness(), 0);
  const std::vector<int> levels = MainLevels();
  ASSERT_EQ(levels.size(), 17u);
  for (int frame = 1; frame <= 16; frame++) EXPECT_EQ(levels[frame - 1], -2 * (frame / 2)) << frame;
  EXPECT_EQ(levels[16], -16);
  EXPECT_EQ(GXS_GetMasterBrightness(), -16);

  // Three steps on white: 682/128 per step, the last one exactly 16.
  StartScreenFade(SCREEN_FADE_MODE_MAIN_ONLY, 0, 0, COLOR_WHITE, 3, 1, kHeap);
  EXPECT_EQ(MainLevels(), (std::vector<int>{5, 10, 16, 16}));
  // Kind 1 back from it.
  StartScreenFade(SCREEN_FADE_MODE_MAIN_ONLY, 1, 1, COLOR_WHITE, 2, 1, kHeap);
  EXPECT_EQ(GX_GetMasterBrightness(), 16);
  EXPECT_EQ(MainLevels(), (std::vector<int>{8, 0, 0}));
}

TEST_F(ScreenFade, ModesStepTheirScreensInTheirOrder) {
  // Mode 3 never runs the sub screen's kind.
  GXS_SetMasterBrightness(4);
  StartScreenFade(SCREEN_FADE_MODE_MAIN_ONLY, 0, 0, COLOR_BLACK, 1, 1, kHeap);
  EXPECT_EQ(MainLevels().size(), 2u);
  EXPECT_EQ(GX_GetMasterBrightness(), -16);
  EXPECT_EQ(GXS_GetMasterBrightness(), 4);

  // Mode 1: the sub screen starts stepping the frame after the main one is
  // over (its state 0 ran at the start).
  StartScreenFade(SCREEN_FADE_MODE_MAIN_THEN_SUB, 1, 0, COLOR_BLACK, 2, 1, kHeap);
  std::vector<int> sub;
  while (!IsScreenFadeDone() && sub.size() < 20) {
    Frame();
    sub.push_back(GXS_GetMasterBrightness());
  }
  EXPECT_EQ(sub, (std::vector<int>{0, 0, 0, -8, -16, -16}));

  // Another mode runs no screen: the next step ends the fade.
  StartScreenFade(7, 0, 0, COLOR_BLACK, 4, 1, kHeap);
  EXPECT_FALSE(IsScreenFadeDone());
  Frame();
  EXPECT_TRUE(IsScreenFadeDone());
}

TEST_F(ScreenFade, ACoveredWipeLeavesItsColourAndTheSavedColourFollowsIt) {
  // Kind 6 ends covered (the kit's rectangle closes on the centre).
  SetColorBrightness(COLOR_WHITE);
  SetScreenMasterBrightness(SCREEN_FADE_MAIN, 0);
  StartScreenFade(SCREEN_FADE_MODE_MAIN_ONLY, 6, 6, COLOR_BLACK, 2, 1, kHeap);
  EXPECT_EQ(*(const u16 *)s_HW_BG_PLTT, COLOR_BLACK);
  EXPECT_EQ(*(const u16 *)s_HW_DB_BG_PLTT, COLOR_BLACK);
  while (!IsScreenFadeDone()) Frame();
  EXPECT_EQ(GX_GetMasterBrightness(), -16);
  EXPECT_EQ(VisibleWindows(SCREEN_FADE_MAIN), 0u);

  // The saved colour is black now: a fade to 0xFFFF darkens.
  StartScreenFade(SCREEN_FADE_MODE_MAIN_ONLY, 0, 0, COLOR_SAVED, 1, 1, kHeap);
  MainLevels();
  EXPECT_EQ(GX_GetMasterBrightness(), -16);
  // Any colour other than white counts as black.
  SetScreenColorBrightness(SCREEN_FADE_MAIN, 0x001F);
  EXPECT_EQ(GX_GetMasterBrightness(), -16);
  SetScreenColorBrightness(SCREEN_FADE_SUB, COLOR_WHITE);
  EXPECT_EQ(GXS_GetMasterBrightness(), 16);
}

TEST_F(ScreenFade, ARevealingWipeOnBlackPutsTheBrightnessBackAfterTheBlank) {
  SetScreenMasterBrightness(SCREEN_FADE_MAIN, -16);
  StartScreenFade(SCREEN_FADE_MODE_MAIN_ONLY, 7, 7, COLOR_BLACK, 2, 1, kHeap);
  EXPECT_EQ(GX_GetMasterBrightness(), -16);
  AfterVBlank();
  EXPECT_EQ(GX_GetMasterBrightness(), 0);
}

TEST_F(ScreenFade, ThePlayersFadeSpeedShortensTheFade) {
  struct Case {
    int setting;
    u32 steps, frames;
    size_t frameCount;  // frames until done, the ending one included
  } cases[] = {
      {0, 8, 4, 33}, {1, 8, 4, 17}, {2, 8, 4, 9}, {3, 8, 4, 2}, {1, 16, 1, 9},
  };
  for (const Case &c : cases) {
    SIM_UISettingSet("fadespeed", c.setting);
    StartScreenFade(SCREEN_FADE_MODE_MAIN_ONLY, 0, 0, COLOR_BLACK, c.steps, c.frames, kHeap);
    EXPECT_EQ(MainLevels().size(), c.frameCount) << c.setting << " " << c.steps;
  }
}

TEST_F(ScreenFade, ZeroStepsOrAKindPastTheTableEndWithALine) {
  CaptureStderr();
  StartScreenFade(SCREEN_FADE_MODE_MAIN_ONLY, 0, 0, COLOR_BLACK, 0, 0, kHeap);
  EXPECT_EQ(MainLevels(), (std::vector<int>{-16, -16}));
  StartScreenFade(SCREEN_FADE_MODE_BOTH, 42, 200, COLOR_BLACK, 4, 1, kHeap);
  Frame();
  const std::string err = CapturedStderr();
  EXPECT_TRUE(IsScreenFadeDone());
  EXPECT_NE(err.find("0 steps of 0 frames"), std::string::npos) << err;
  EXPECT_NE(err.find("kind 42 does not exist"), std::string::npos) << err;
  EXPECT_NE(err.find("kind 200 does not exist"), std::string::npos) << err;
}

TEST_F(ScreenFade, AForcedFinishFreesTheWorkAndKeepsTheBrightness) {
  const u32 before = HeapExp_FndGetTotalFreeSize(kHeap);
  StartScreenFade(SCREEN_FADE_MODE_BOTH, 0, 16, COLOR_BLACK, 8, 1, kHeap);
  Frame();
  Frame();
  EXPECT_LT(HeapExp_FndGetTotalFreeSize(kHeap), before);
  FinishScreenFade();
  AfterVBlank();
  EXPECT_TRUE(IsScreenFadeDone());
  EXPECT_EQ(GX_GetMasterBrightness(), -4);
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(kHeap), before);
  EXPECT_EQ(gSystem.hBlankCallback, nullptr);
}

} // namespace f_screen_fade_test

// The wipes at the window registers: line toggles seen through the
// horizontal blank, the rectangle ramp's exact end, and the curved and
// angular shapes' edges on chosen lines.
#include <vector>

#include "fade_fixture.h"
#include "e/screen_fade.h"
#include "e/window_wipe.h"

using namespace QZ_NS;

namespace e_window_wipe_test {

class WindowWipe : public etest::FadeTest {
 protected:
  void TearDown() override {
    sub_0200FB70();
    RunAfterWait();
    FadeTest::TearDown();
  }
  // A fade on the main screen, and the queue after the wait of its frame.
  static void Start(u32 type, s32 steps) {
    BeginNormalPaletteFade(FADE_MODE_MAIN_ONLY, type, type, FADE_COLOR_BLACK, steps, 1, kHeap);
    RunAfterWait();
  }
  // The lines whose horizontal blank leaves only the backdrop outside.
  static std::vector<int> CoveredLines() {
    std::vector<int> lines;
    for (int y = 0; y < 192; y++) {
      HBlankBefore(y);
      if (Outside() == (PLANES_BACKDROP | WINDOW_EFFECT)) lines.push_back(y);
    }
    return lines;
  }
  static std::vector<int> Range(int from, int to) {
    std::vector<int> v;
    for (int i = from; i < to; i++) v.push_back(i);
    return v;
  }
  // Window 0's edges as the horizontal blank before `line` sets them.
  static std::pair<int, int> Edges(int line, u32 window = 0) {
    HBlankBefore(line);
    const Rect r = Window(window);
    return {r.x1, r.x2};
  }
};

TEST_F(WindowWipe, LineTogglesCoverTheirLinesStepByStep) {
  Start(2, 8);
  EXPECT_TRUE(CoveredLines().empty()) << "nothing covered before the first step";
  Frame();
  EXPECT_EQ(CoveredLines(), Range(0, 24)) << "192 / 8 lines a step";
  Frame();
  EXPECT_EQ(CoveredLines(), Range(0, 48));
  for (int f = 0; f < 6; f++) Frame();
  EXPECT_EQ(CoveredLines(), Range(0, 192));
  EXPECT_NE(gSystem.hBlankCallback, nullptr);
  Frame();
  EXPECT_EQ(gSystem.hBlankCallback, nullptr) << "the ninth call removes the handler";
  EXPECT_EQ(VisibleWindows(), 1u);
  EXPECT_EQ(Outside(), PLANES_BACKDROP) << "the covered end state";

  // An entry from 150 up to 50: the lines grow upwards from 149.
  sub_0200FB70();
  SetRecord(3, {1, 0, 1, 0, 150, 50, 1, 0});
  Start(3, 4);
  for (int k = 1; k <= 4; k++) {
    Frame();
    std::vector<int> covered = CoveredLines();
    EXPECT_EQ(covered.front(), 150 - 25 * k) << k;
    EXPECT_EQ(covered.back(), 149) << k;
  }
}

TEST_F(WindowWipe, TheRectangleRampMovesByItsIncrementsAndEndsExactly) {
  Start(6, 4);
  EXPECT_EQ(Window(0), (Rect{0, 0, 255, 192}));
  std::vector<Rect> seen;
  for (int f = 0; f < 3; f++) {
    Frame();
    seen.push_back(Window(0));
  }
  // x2 moves by -4064 / 128 = -31.75 a step, read truncated.
  EXPECT_EQ(seen, (std::vector<Rect>{{32, 24, 223, 168}, {64, 48, 191, 144}, {96, 72, 159, 120}}));
  Frame();
  EXPECT_EQ(Window(0), (Rect{0, 0, 0, 0})) << "the end rectangle, then the covered end state";
  EXPECT_EQ(Outside(), PLANES_BACKDROP);
  EXPECT_EQ(FramesToEnd(), 1);
}

TEST_F(WindowWipe, CircleEdgesAreClippedAtTheLeftBeforeTheWidthIsAdded) {
  SetRecord(17, {40, 0, 40, 0, 20, 0, 96, 0, 0, 63, 32, 0});
  Start(17, 2);
  EXPECT_EQ(Edges(96), std::make_pair(0, 80)) << "20 - 40 raised to 0, then + 80";
  EXPECT_EQ(Edges(56), std::make_pair(0, 0)) << "a line as far as the radius is empty";
  EXPECT_EQ(Edges(100), Edges(92)) << "mirrored about the centre line";
  sub_0200FB70();
  SetRecord(17, {0, 0, 0, 0, 128, 0, 96, 0, 0, 63, 32, 0});
  Start(17, 2);
  for (int y : {0, 95, 96, 97, 191}) EXPECT_EQ(Edges(y), std::make_pair(0, 0)) << y;
}

TEST_F(WindowWipe, WedgeAndClockAtTheirLimits) {
  SetRecord(21, {0, 0, 0, 0, 0, 63, 32, 0});
  Start(21, 2);
  for (int y : {0, 1, 100, 191}) EXPECT_EQ(Edges(y), std::make_pair(128, 128)) << "angle 0: no width";
  sub_0200FB70();
  SetRecord(21, {0xFF, 0x3F, 0xFF, 0x3F, 0, 63, 32, 0});
  Start(21, 2);
  EXPECT_EQ(Edges(0), std::make_pair(128, 128));
  for (int y : {1, 2, 191}) EXPECT_EQ(Edges(y), std::make_pair(0, 255)) << "a quarter turn less one: clamped";

  sub_0200FB70();
  SetRecord(33, {0xFF, 0x3F, 0xFF, 0x3F, 63, 32, 0, 0});
  Start(33, 1);
  // At 16383 the remainder is 0: the second branch, window 0's lower quadrant whole.
  for (int y : {96, 150, 191}) EXPECT_EQ(Edges(y, 0), std::make_pair(0, 128)) << y;
  EXPECT_EQ(Edges(0, 1), std::make_pair(128, 255));
  EXPECT_EQ(Edges(96, 1), std::make_pair(128, 255));
  EXPECT_EQ(Edges(150, 1), std::make_pair(255, 255)) << "tan of a quarter turn capped at 127";
  EXPECT_EQ(Edges(50, 0), std::make_pair(0, 1));
}

TEST_F(WindowWipe, TheHourglassIsABandThatWidensAlongItsCaps) {
  // At an eighth of a turn the band's half-width is 128 sin 45 = 90.
  SetRecord(26, {0x00, 0x20, 0x00, 0x20, 0, 63, 32, 1});
  Start(26, 2);
  EXPECT_EQ(Edges(95), std::make_pair(38, 218));
  EXPECT_EQ(Edges(96), std::make_pair(38, 218));
  const auto top = Edges(0);
  EXPECT_LT(top.first, 38) << "the cap widens towards the top line";
  EXPECT_EQ(Edges(191), top) << "and the bottom one alike";
}

TEST_F(WindowWipe, EveryTypeOfTheKitRunsToItsEndAndGivesItsMemoryBack) {
  const u32 before = HeapExp_FndGetTotalFreeSize(kHeap);
  for (u32 type = 0; type < FADE_TYPES; type++) {
    SCOPED_TRACE(type);
    BeginNormalPaletteFade(FADE_MODE_BOTH, type, type, FADE_COLOR_WHITE, 6, 2, kHeap);
    RunAfterWait();
    for (int f = 0; f < 40 && !IsPaletteFadeFinished(); f++) {
      Frame();
      HBlankBefore(f % 192);
    }
    EXPECT_TRUE(IsPaletteFadeFinished());
    EXPECT_EQ(gSystem.hBlankCallback, nullptr);
    EXPECT_EQ(HeapExp_FndGetTotalFreeSize(kHeap), before);
    const s32 level = type % 2 == 0 ? 16 : 0;
    EXPECT_EQ(Brightness(0), level);
    EXPECT_EQ(Brightness(1), level);
  }
  EXPECT_EQ(etest::gAsserts, 0u);
}

} // namespace e_window_wipe_test

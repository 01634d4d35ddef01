// The wipe shapes, seen at the window registers: the rectangle's steps, the
// line mask's crossing line, the circle's and the fan's spans, the pinwheel
// past a quarter turn; and the wipes whose work finds no room, or whose
// rectangle phase has no steps.
#include <cstring>
#include <vector>

#include "host/asset.h"
#include "host/speed.h"
#include "testsupport/capture.h"

#include "f/heap.h"
#include "f/screen_fade.h"
#include "fkit.h"
#include "screen_fixture.h"

using namespace QZ_NS;
using ftest::Rect;
using ftest::ScreenTest;

namespace f_window_wipe_test {

using Bytes = std::vector<u8>;

class WindowWipe : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    saved_ = SIM_UISettingGet("fadespeed");
    SIM_UISettingSet("fadespeed", 0);
  }
  void TearDown() override {
    FinishScreenFade();
    AfterVBlank();
    SIM_UISettingSet("fadespeed", saved_);
    ScreenTest::TearDown();
  }
  // The kind's record in the ROM's table.
  static void SetRecord(u32 kind, const Bytes &record) {
    u32 size = 0;
    u8 *table = (u8 *)PORT_AssetTestFind("KXEE", "screen_fade_sWipeParams", &size);
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(size, SCREEN_FADE_KINDS * SCREEN_FADE_WIPE_RECORD);
    ASSERT_LE(record.size(), (size_t)SCREEN_FADE_WIPE_RECORD);
    std::memset(table + kind * SCREEN_FADE_WIPE_RECORD, 0, SCREEN_FADE_WIPE_RECORD);
    std::memcpy(table + kind * SCREEN_FADE_WIPE_RECORD, record.data(), record.size());
  }
  static void Frame() {
    ExecScreenFade();
    AfterVBlank();
  }
  // A fade on the main screen, and the frame it starts in.
  static void Start(u32 kind, u32 steps, u32 heapId = kHeap) {
    StartScreenFade(SCREEN_FADE_MODE_MAIN_ONLY, kind, kind, COLOR_BLACK, steps, 1, heapId);
    AfterVBlank();
  }
  static int FramesToEnd() {
    int frames = 0;
    while (!IsScreenFadeDone() && frames < 100) Frame(), frames++;
    return frames;
  }
  int saved_ = 0;
};

Bytes Le16(std::initializer_list<int> values) {
  Bytes b;
  for (int v : values) b.push_back((u8)v), b.push_back((u8)(v >> 8));
  return b;
}
Bytes Cat(Bytes a, const Bytes &b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// What a probe reads after `frames` frames of the fade: the window's
// rectangle as it stands, or as the H-blank before `line` sets it, or the
// outside mask that H-blank sets.
struct Probe {
  int frames;
  int line;  // -1: the registers as they stand
  Rect rect;
  int outside = -1;  // else the outside mask is read, not the rectangle
};

struct Case {
  const char *name;
  u32 kind;
  Bytes record;
  u32 steps;
  std::vector<Probe> probes;
};

TEST_F(WindowWipe, ShapesReachTheWindowRegistersStepByStep) {
  const Case cases[] = {
      {"rectangle",
       7,
       {0, 0, 0, 0, 0, 0, 255, 192, 0, 63, 32, 0},
       4,
       {{1, -1, {0, 0, 63, 48}}, {2, -1, {0, 0, 127, 96}}, {3, -1, {0, 0, 191, 144}}, {4, -1, {0, 0, 255, 192}}}},
      {"line mask",
       3,
       Cat(Le16({1, 0}), {0, 192, 1, 0}),
       4,
       {{1, 0, {}, 32}, {1, 47, {}, 32}, {1, 48, {}, 63}, {1, 191, {}, 63}, {4, 191, {}, 32}, {4, 100, {}, 32}}},
      {"circle",
       17,
       Cat(Le16({40, 40, 128, 96}), {0, 63, 32, 0}),
       2,
       {{0, 96, {88, 0, 168, 192}},
        {0, 56, {0, 0, 0, 192}},
        {0, 136, {0, 0, 0, 192}},
        {0, 92, {89, 0, 167, 192}},
        {0, 100, {89, 0, 167, 192}}}},
      {"bands, an earlier one over a later one",
       29,
       {10, 0, 20, 50, 30, 40, 60, 100, 0, 0, 0, 0, 0, 0, 0, 0, 10, 0, 20, 50, 30, 40, 60, 100, 0, 0, 0, 0, 0, 0, 0, 0},
       2,
       {{0, 45, {10, 0, 20, 192}}, {0, 60, {30, 0, 60, 192}}, {0, 150, {0, 0, 0, 192}}}},
      {"fan at 45 degrees",
       21,
       Cat(Le16({8192, 8192}), {0, 63, 32, 0}),
       2,
       {{0, 100, {28, 0, 228, 192}}, {0, 0, {128, 0, 128, 192}}}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    SetRecord(c.kind, c.record);
    Start(c.kind, c.steps);
    int frames = 0;
    for (const Probe &p : c.probes) {
      while (frames < p.frames) Frame(), frames++;
      if (p.line >= 0) HBlankBefore(p.line);
      if (p.outside >= 0)
        EXPECT_EQ((int)OutsideMask(0), p.outside) << "line " << p.line << " after " << p.frames;
      else
        EXPECT_EQ(WindowRect(0, 0), p.rect) << "line " << p.line << " after " << p.frames;
    }
    FinishScreenFade();
    AfterVBlank();
  }
}

TEST_F(WindowWipe, TwoRectanglesEndTogetherAndTheFirstDecidesTheEnd) {
  SetRecord(15, {0, 0, 0, 192, 0, 0, 128, 192, 0, 63, 32, 1, 255, 0, 255, 192, 128, 0, 255, 192, 1, 63, 32, 0});
  Start(15, 2);
  EXPECT_EQ(VisibleWindows(0), 3u);
  Frame();
  EXPECT_EQ(WindowRect(0, 0), (Rect{0, 0, 64, 192}));
  EXPECT_EQ(WindowRect(1, 0), (Rect{191, 0, 255, 192}));
  Frame();
  // Both done in this frame: the first record's flag covers the screen.
  EXPECT_EQ(VisibleWindows(0), 1u);
  EXPECT_EQ(WindowRect(0, 0), (Rect{0, 0, 0, 0}));
  EXPECT_EQ(InsideMask(0, 0), 63u);
  EXPECT_EQ(OutsideMask(0), 32u);
  EXPECT_EQ(FramesToEnd(), 1);
}

TEST_F(WindowWipe, APinwheelPastAQuarterTurnFillsTheLowerLeftFromTheEdge) {
  SetRecord(33, Cat(Le16({20000, 20000}), Cat({63, 32}, Le16({0}))));
  Start(33, 1);
  HBlankBefore(150);
  EXPECT_EQ(WindowRect(0, 0), (Rect{0, 0, 128, 192}));
  EXPECT_EQ(WindowRect(1, 0).x2, 255);
}

TEST_F(WindowWipe, WipesEndRevealedOrCoveredAndFreeTheirWork) {
  const u32 before = HeapExp_FndGetTotalFreeSize(kHeap);
  SetRecord(16, Cat(Le16({100, 0, 128, 96}), {0, 63, 32, 1}));
  Start(16, 3);
  EXPECT_EQ(FramesToEnd(), 4);
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(kHeap), before);
  EXPECT_EQ(gSystem.hBlankCallback, nullptr);
  // Covered on black: the brightness stands for the colour, windows off.
  EXPECT_EQ(GX_GetMasterBrightness(), -16);
  EXPECT_EQ(VisibleWindows(0), 0u);

  // Line masks take one frame more: the N-th update draws the end.
  SetRecord(2, Cat(Le16({1, 1}), {0, 192, 1, 0}));
  Start(2, 3);
  EXPECT_EQ(FramesToEnd(), 5);
}

TEST_F(WindowWipe, AWipeFinishedInTheFrameItStartedLeavesTheHBlankOff) {
  const u32 before = HeapExp_FndGetTotalFreeSize(kHeap);
  SetRecord(16, Cat(Le16({100, 0, 128, 96}), {0, 63, 32, 1}));
  StartScreenFade(SCREEN_FADE_MODE_MAIN_ONLY, 16, 16, COLOR_BLACK, 4, 1, kHeap);
  FinishScreenFade();
  AfterVBlank();
  EXPECT_TRUE(IsScreenFadeDone());
  EXPECT_EQ(gSystem.hBlankCallback, nullptr);
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(kHeap), before);
}

TEST_F(WindowWipe, AWipeWithoutRoomForItsWorkEndsInItsEndState) {
  ASSERT_TRUE(Heap_Create(kHeap, 100, 256));
  CaptureStderr();
  SetRecord(16, Cat(Le16({100, 0, 128, 96}), {0, 63, 32, 1}));
  Start(16, 8, 100);
  const int frames = FramesToEnd();
  const std::string err = CapturedStderr();
  EXPECT_LE(frames, 2);
  EXPECT_NE(err.find("fade kind 16"), std::string::npos) << err;
  EXPECT_EQ(GX_GetMasterBrightness(), -16);
  EXPECT_EQ(gSystem.hBlankCallback, nullptr);
  Heap_Destroy(100);
}

TEST_F(WindowWipe, RectangleThenLinesWithoutRectangleStepsRunsOnlyTheLines) {
  // The rectangle first, a ratio of 0: R = 0 and the lines take all steps.
  SetRecord(41, Cat(Bytes{10, 10, 20, 20, 30, 30, 40, 40, 0, 63, 32, 0}, Cat(Le16({0, 0}), Cat(Le16({1, 0}), {0, 192, 1, 0}))));
  SetHardwareWindowDimensions(1, 2, 3, 4, 0, 0);
  Start(41, 2);
  EXPECT_EQ(WindowRect(0, 0), (Rect{0, 0, 0, 0}));
  Frame();
  HBlankBefore(10);
  EXPECT_EQ((int)OutsideMask(0), 32);
  HBlankBefore(100);
  EXPECT_EQ((int)OutsideMask(0), 63);
  EXPECT_EQ(FramesToEnd(), 3);
  EXPECT_EQ(VisibleWindows(0), 0u);

  // A ratio of one half: two rectangle steps, then two of lines.
  SetRecord(41, Cat(Bytes{0, 0, 0, 0, 0, 0, 200, 100, 0, 63, 32, 0}, Cat(Le16({0x800, 0}), Cat(Le16({1, 0}), {0, 192, 1, 0}))));
  Start(41, 4);
  Frame();
  EXPECT_EQ(WindowRect(0, 0), (Rect{0, 0, 100, 50}));
  Frame();
  EXPECT_EQ(WindowRect(0, 0), (Rect{0, 0, 200, 100}));
  EXPECT_EQ(FramesToEnd(), 4);
}

} // namespace f_window_wipe_test

// The battle intros' window pieces over a field map's horizontal-blank
// system: a frame is the queue after the wait, a line the blank that leads
// to it.
#include <utility>
#include <vector>

#include "gx/gx_disp.h"
#include "gx/gx_hw.h"
#include "hw/sim_frame.h"

#include "e_test.h"
#include "ekit.h"
#include "e/window.h"
#include "e/encounter_intro.h"
#include "e/field_system.h"
#include "e/hblank_system.h"
#include "e/heap.h"
#include "e/sys_task.h"
#include "e/system.h"

using namespace QZ_NS;

namespace etest {
extern u32 gAsserts;
}

namespace e_intro_windows_test {

struct Rect {
  int x1, y1, x2, y2;
  bool operator==(const Rect &) const = default;
};

// The window pieces over a field map's horizontal-blank system, a frame
// being the queue after the wait and a line the blank that leads to it.
class IntroWindows : public etest::HeapTest {
 protected:
  void SetUp() override {
    HeapTest::SetUp();
    gSystem.vWaitQueue = SysTaskQueue_PlacementNew(32, Heap_Alloc(0, SysTaskQueue_GetArenaSize(32)));
    ASSERT_TRUE(Heap_Create(3, ENCOUNTER_INTRO_HEAP, 0x10000));
    hBlank_ = HBlankSystem_New(ENCOUNTER_INTRO_HEAP);
    ASSERT_NE(hBlank_, nullptr);
    HBlankSystem_Start(hBlank_);
    mapData_.hBlankSystem = hBlank_;
    fs_.mapData = &mapData_;
    work_.fieldSystem = &fs_;
    etest::gAsserts = 0;
  }
  void TearDown() override {
    HBlankSystem_Stop(hBlank_);
    HBlankSystem_Delete(hBlank_);
    HeapTest::TearDown();
  }
  static void RunAfterWait() { SysTaskQueue_RunTasks(gSystem.vWaitQueue); }
  static void HBlankBefore(int line) {
    SIM_VCountPin(line == 0 ? 191 : line - 1);
    GXi_Reg16(GX_REG_DISPSTAT) |= 2;
    if (gSystem.hBlankCallback) gSystem.hBlankCallback(gSystem.hBlankArg);
  }
  static Rect Window(u32 window) {
    const u16 h = GXi_Reg16(GX_REG_WIN0H + (window ? 2u : 0u)), v = GXi_Reg16(GX_REG_WIN0V + (window ? 2u : 0u));
    return {h >> 8, v >> 8, h & 0xFF, v & 0xFF};
  }
  static u32 VisibleWindows() { return GX_GetVisibleWnd(); }
  static u32 Outside() { return GXi_Reg16(GX_REG_WINOUT) & 0x3F; }
  static u32 Inside0() { return GXi_Reg16(GX_REG_WININ) & 0x3F; }
  u32 SlotsUsed() const { return (u32)hBlank_->slots[0].used + (u32)hBlank_->slots[1].used; }
  static s32 BgOffset(u32 bg) { return (s32)(GXi_Reg32(GX_REG_BG0OFS + 4 * bg) & 0x1FF); }
  // Frames until the piece is done (at most 30), the rectangles of both
  // windows after each.
  int ToTheEnd(std::vector<std::pair<Rect, Rect>> *seen = nullptr) {
    int frames = 0;
    while (!ov01_021EFE30(&work_) && frames < 30) {
      RunAfterWait(), frames++;
      if (seen) seen->push_back({Window(0), Window(1)});
    }
    return frames;
  }
  HBlankSystem *hBlank_ = nullptr;
  FieldMapData mapData_{};
  FieldSystem fs_{};
  EncounterIntroWork work_{};
};

// The split wipe closes both halves towards the middle line, the upper to
// the left and the lower to the right; below line 96 only window 1 shows.
TEST_F(IntroWindows, TheSplitWipeClosesBothHalvesAndFinishesTheFrameAfterItsEnd) {
  IntroWindowPiece *piece = ov01_021F0250(ENCOUNTER_INTRO_HEAP);
  ASSERT_NE(piece, nullptr);
  ov01_021F02C4(&work_, piece, 4, 0, 0);
  EXPECT_FALSE(ov01_021EFE30(&work_));
  EXPECT_EQ(Window(0), (Rect{0, 0, 255, 192}));
  std::vector<std::pair<Rect, Rect>> seen;
  RunAfterWait();
  EXPECT_EQ(SlotsUsed(), 1u) << "registered a frame after the start";
  HBlankBefore(96);
  EXPECT_EQ(VisibleWindows(), 1u);
  HBlankBefore(97);
  EXPECT_EQ(VisibleWindows(), 2u);
  const int frames = ToTheEnd(&seen);
  // Steps 0 to 4, from 0 at rest: x = 255 i^2 / 16 and y = 96 i^2 / 16;
  // then the finish.
  ASSERT_EQ(seen.size(), 6u);
  EXPECT_EQ(frames, 6);
  EXPECT_EQ(seen[0], std::make_pair(Rect{0, 0, 255, 96}, Rect{0, 96, 255, 192}));
  EXPECT_EQ(seen[2], std::make_pair(Rect{0, 0, 63 ^ 255, 96 - 24}, Rect{63, 96 + 24, 255, 192}));
  EXPECT_EQ(seen[3], std::make_pair(Rect{0, 0, 143 ^ 255, 96 - 54}, Rect{143, 96 + 54, 255, 192}));
  EXPECT_EQ(seen[4], std::make_pair(Rect{0, 0, 0, 0}, Rect{255, 192, 255, 192})) << "closed on the last step";
  EXPECT_EQ(seen[5].first, (Rect{0, 0, 0, 0})) << "finished";
  EXPECT_EQ(VisibleWindows(), 1u);
  EXPECT_EQ(SlotsUsed(), 0u) << "its line callback removed";
  ov01_021F029C(piece);
  EXPECT_EQ(VisibleWindows(), 0u);
  EXPECT_EQ(etest::gAsserts, 0u);
}

// Even bands of the shake scroll by the value and odd ones by its
// negation, so 4095 (just under one pixel) gives 0 and -1.
TEST_F(IntroWindows, TheShakeScrollsEvenAndOddBandsApartAndShowsTheWindowOfItsSide) {
  IntroWindowPiece *piece = ov01_021EFFEC(ENCOUNTER_INTRO_HEAP);
  ASSERT_NE(piece, nullptr);
  ov01_021F0050(&work_, piece, 96, 6, 0, 255 << 12, 10 << 12);
  for (int i = 0; i < 3; i++) RunAfterWait();  // registration, steps 0 and 1
  const s32 v = piece->x.value >> 12;
  ASSERT_GT(v, 0);
  HBlankBefore(10);
  EXPECT_EQ(BgOffset(0), v);
  EXPECT_EQ(BgOffset(3), v);
  EXPECT_EQ(VisibleWindows(), 1u);
  EXPECT_EQ(Outside(), 0u);
  HBlankBefore(100);
  EXPECT_EQ(BgOffset(2), ((-piece->x.value) >> 12) & 0x1FF) << "the negated value, shifted";
  EXPECT_EQ(VisibleWindows(), 2u);
  EXPECT_EQ(Outside(), 0x3Fu) << "all planes with effects outside";
  piece->x.value = 4095;
  HBlankBefore(95);
  EXPECT_EQ(BgOffset(1), 0);
  HBlankBefore(96);
  EXPECT_EQ(BgOffset(1), 0x1FF);
  // Started again while it runs: refused, nothing changes.
  ov01_021F0050(&work_, piece, 96, 6, 0, 255 << 12, 10 << 12);
  EXPECT_EQ(etest::gAsserts, 1u);
  ToTheEnd();
  EXPECT_TRUE(ov01_021EFE30(&work_));
  EXPECT_EQ(SlotsUsed(), 0u);
  ov01_021F0028(piece);
}

// The curtain's edge is the tweened level less a triangle wave of the
// line: band 8, amplitude 16 gives 6 on line 3 and 10 on line 11.
TEST_F(IntroWindows, TheCurtainsEdgeWavesByLineAndAFreeMidwayLeavesNothingRunning) {
  IntroWindowPiece *piece = ov01_021F0B44(ENCOUNTER_INTRO_HEAP);
  ASSERT_NE(piece, nullptr);
  const u32 free = HeapExp_FndGetTotalFreeSize(ENCOUNTER_INTRO_HEAP);
  ov01_021F0B78(&work_, piece, 6, 8, 16, 31, 23);
  EXPECT_EQ(Inside0(), 0x3Fu);
  EXPECT_EQ(Outside(), 23u) << "no effects outside";
  RunAfterWait();
  const s32 level = piece->level.value;
  HBlankBefore(3);
  EXPECT_EQ(Window(0), (Rect{level - 6, 0, 255, 192}));
  HBlankBefore(11);
  EXPECT_EQ(Window(0), (Rect{level - 10, 0, 255, 192}));
  ov01_021F0B5C(piece);
  EXPECT_TRUE(ov01_021EFE30(&work_)) << "freeing finishes it";
  EXPECT_EQ(SlotsUsed(), 0u);
  EXPECT_EQ(VisibleWindows(), 0u);
  RunAfterWait();
  EXPECT_GE(HeapExp_FndGetTotalFreeSize(ENCOUNTER_INTRO_HEAP), free) << "no task left behind";
}

// Rectangles into a 256 x 192 window's bitmap (4 bits a pixel, in tiles).
class IntroRects : public etest::HeapTest {
 protected:
  void SetUp() override {
    HeapTest::SetUp();
    pixels_.assign(32 * 24 * 32, 0);
    window_.width = 32, window_.height = 24;
    window_.pixelBuffer = pixels_.data();
  }
  int Pixel(int x, int y) const {
    const u8 b = pixels_[((y / 8) * 32 + x / 8) * 32 + (y % 8) * 4 + (x % 8) / 2];
    return x % 2 ? b >> 4 : b & 0xF;
  }
  // How many pixels of the rectangle hold `colour`.
  int Count(int x, int y, int w, int h, int colour) const {
    int n = 0;
    for (int py = y; py < y + h; py++)
      for (int px = x; px < x + w; px++) n += Pixel(px, py) == colour;
    return n;
  }
  std::vector<u8> pixels_;
  Window window_{};
};

TEST_F(IntroRects, ATrailKeepsEachRectangleAndAMovingBlockOnlyItsLast) {
  IntroRect *trail = ov01_021F0768(0);
  ASSERT_NE(trail, nullptr);
  EXPECT_TRUE(ov01_021F07E0(trail)) << "never started: done";
  ov01_021F0788(trail, 16, 48, 8, 8, 2, &window_, 8, 8, 5);
  EXPECT_FALSE(ov01_021F07E0(trail));
  EXPECT_FALSE(ov01_021F07E0(trail));
  EXPECT_TRUE(ov01_021F07E0(trail));
  for (int x : {12, 28, 44}) EXPECT_EQ(Count(x, 4, 8, 8, 5), 64) << x;
  ov01_021F0780(trail);
  pixels_.assign(pixels_.size(), 0);
  IntroRect *block = ov01_021F0848(0);
  ov01_021F0868(block, 16, 48, 8, 8, 2, &window_, 8, 8, 5);
  while (!ov01_021F08C0(block)) {
  }
  EXPECT_EQ(Count(0, 0, 256, 192, 5), 64) << "one square left";
  EXPECT_EQ(Count(44, 4, 8, 8, 5), 64);
  // Wholly above or left of the window, or half outside: clipped.
  ov01_021F0868(block, -20, 4, -20, 4, 1, &window_, 8, 8, 7);
  EXPECT_FALSE(ov01_021F08C0(block));
  EXPECT_EQ(Count(0, 0, 256, 192, 7), 0);
  EXPECT_TRUE(ov01_021F08C0(block));
  EXPECT_EQ(Count(0, 0, 8, 8, 7), 64) << "clipped at the top left";
  ov01_021F0860(block);
}

// One block a step from the bottom row up in the ROM's column order; each
// falls over its steps and clears behind it, so the screen ends filled.
TEST_F(IntroRects, FallingBlocksStackFromTheBottomUntilTheScreenIsFull) {
  FallingBlocks *f = ov01_021F09BC(0);
  ASSERT_NE(f, nullptr);
  ov01_021F0A0C(f, 2, 1, &window_, 9);
  EXPECT_FALSE(ov01_021F0A4C(f));
  EXPECT_EQ(Count(0, 0, 256, 192, 9), 0) << "the first block starts above the screen";
  EXPECT_FALSE(ov01_021F0A4C(f));
  const int column = ekit::kFallingBlockColumns[0] * 32;
  EXPECT_EQ(Count(column, 64, 32, 32, 9), 32 * 32) << "half way down";
  int steps = 2;
  while (!ov01_021F0A4C(f) && steps < 200) steps++;
  EXPECT_EQ(steps + 1, 50) << "48 blocks one a step, the last over its 3";
  EXPECT_EQ(Count(0, 0, 256, 192, 9), 256 * 192);
  ov01_021F09EC(f);
}

} // namespace e_intro_windows_test

// The encounter effects' window tools run from their tasks after the
// vertical blank and their scanline callbacks: the slice's bands and masks,
// its last frames and finish, the split's last rectangles and its line
// choice, the zigzag's profile and clamped edges, divisors of 0 acting as 1.
#include "f/screen_window_effects.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "hw/sim_frame.h"

#include "f/field_system.h"
#include "f/system.h"
#include "fieldmap_fixture.h"

using namespace QZ_NS;
using ftest::gAsserts;

namespace f_screen_window_effects_test {

// Drives the slice, split and zigzag effects by hand and reads the results back from the window
// and scroll registers. Starting an effect queues a set-up task; the next AfterVBlank installs its
// scanline callback and per-frame task, and later ones step it until it raises the effect's
// hBlankFlag. Line calls a scanline callback directly for a pinned line, so no interrupt is
// needed. This constant is 1.0 in the 12-bit fixed point that the slice's offsets use.
constexpr FX_fx32 ONE = 4096;

struct Rect {
  u32 x1, y1, x2, y2;
  bool operator==(const Rect &) const = default;
};

// The registers pack two edges each, left or top in the high byte and right or bottom in the low
// one, so an x edge can be 255 at most.
Rect Window(u32 n) {
  const u16 h = GXi_Reg16(GX_REG_WIN0H + 2 * n), v = GXi_Reg16(GX_REG_WIN0V + 2 * n);
  return {(u32)h >> 8, (u32)v >> 8, h & 0xFFu, v & 0xFFu};
}
// The scroll is 9 bits wide, so a negative value reads back as 512 minus its size: -10 is 502.
u32 ScrollX(u32 layer) { return GXi_Reg32(GX_REG_BG0OFS + 4 * layer) & 0x1FF; }

class WindowEffects : public ftest::FieldMapModuleTest {
 protected:
  void SetUp() override {
    FieldMapModuleTest::SetUp();
    tasks_.assign(SysTaskManager_GetRequiredSize(32), 0);
    gSystem.postVBlankTaskMgr = SysTaskManager_Init(32, tasks_.data());
    HBlankSystem_Init(&hblank_);
    std::memset(&work_, 0, sizeof work_);
    // The effects reach the H-blank system through effect, field system and map work, so these
    // links must stand before one is started.
    work_.hBlankSystem = &hblank_;
    std::memset(&fs_, 0, sizeof fs_);
    fs_.fieldMapWork = &work_;
    std::memset(&effect_, 0, sizeof effect_);
    effect_.fieldSystem = &fs_;
  }
  void TearDown() override {
    // The manager lives in tasks_, which goes away with the fixture, so the global must not keep
    // pointing at it.
    gSystem.postVBlankTaskMgr = nullptr;
    FieldMapModuleTest::TearDown();
  }
  void AfterVBlank() { SysTaskManager_ExecuteTasks(gSystem.postVBlankTaskMgr); }
  void Line(HBlankTaskFunc fn, void *record, int line) {
    SIM_VCountPin(line);
    fn(nullptr, record);
  }
  std::vector<u8> tasks_;
  HBlankSystem hblank_;
  FieldMapWork work_;
  FieldSystem fs_;
  EncounterEffect effect_;
};

TEST_F(WindowEffects, SliceBandsScrollApartAndTheLastFrameShowsOnlyTheBackdrop) {
  ScreenSliceEffect *slice = ScreenSliceEffect_New();
  ASSERT_NE(slice, nullptr);
  EncounterEffect_ScreenSlice(&effect_, slice, 2, 3, 10 * ONE, 40 * ONE, 10 * ONE);
  // At offset 10 window 0 ends at 255 - 10 = 245, and window 1 is one column wider than the
  // offset.
  EXPECT_EQ(Window(0), (Rect{0, 0, 245, 192})) << "positive bands masked from 245";
  EXPECT_EQ(Window(1), (Rect{0, 0, 11, 192}));
  AfterVBlank();  // the set-up: the scanline callback and the per-frame task
  ASSERT_EQ(hblank_.tasks[0].callback, ScreenSliceEffect_HBlank);
  // Set by hand so that the scrolls below come from a known offset, wherever the per-frame task
  // has got to.
  slice->offset.current = 10 * ONE;
  for (auto [line, x, window] : {std::tuple{0, 10u, 1u}, {1, 10u, 1u}, {2, 502u, 2u}, {3, 502u, 2u}, {4, 10u, 1u}}) {
    Line(ScreenSliceEffect_HBlank, slice, line);
    for (u32 layer = 0; layer < 4; layer++) EXPECT_EQ(ScrollX(layer), x) << line;
    EXPECT_EQ(GX_GetVisibleWnd(), window) << line;
  }
  // Three steps: the final value's windows once more, then the finish.
  for (int f = 0; f < 4; f++) AfterVBlank();
  EXPECT_EQ(slice->tasks.state, 1u);
  EXPECT_FALSE(effect_.hBlankFlag);
  // The end offset of 40 gives 255 - 40 = 215. The flag is still down because the finish comes one
  // frame later.
  EXPECT_EQ(Window(0), (Rect{0, 0, 215, 192}));
  AfterVBlank();
  EXPECT_TRUE(effect_.hBlankFlag);
  // Window 0 stays on with an empty rectangle, so the whole screen falls under the outside mask.
  EXPECT_EQ(Window(0), (Rect{0, 0, 0, 0}));
  EXPECT_EQ(GX_GetVisibleWnd(), 1u);
  EXPECT_EQ(hblank_.tasks[0].active, 0u);
  EXPECT_EQ(slice->tasks.vBlankTask, nullptr);
  // Deleting a finished slice leaves the flag alone.
  effect_.hBlankFlag = FALSE;
  ScreenSliceEffect_Delete(slice);
  EXPECT_FALSE(effect_.hBlankFlag);
  EXPECT_EQ(GX_GetVisibleWnd(), 0u);
  EXPECT_TRUE(HeapBack());
  EXPECT_EQ(gAsserts, 0u);
}

TEST_F(WindowEffects, ABandHeightOf0ActsAs1AndADeleteBeforeTheSetUpCancelsIt) {
  ScreenSliceEffect *slice = ScreenSliceEffect_New();
  EncounterEffect_ScreenSlice(&effect_, slice, 0, 0, 0, 8 * ONE, 0);
  EXPECT_EQ(slice->sliceHeight, 1u);
  slice->offset.current = 3 * ONE;
  Line(ScreenSliceEffect_HBlank, slice, 1);
  EXPECT_EQ(ScrollX(0), 509u) << "line 1 is the second band";
  ScreenSliceEffect_Delete(slice);
  AfterVBlank();  // nothing left to run on the freed record
  EXPECT_EQ(hblank_.tasks[0].active, 0u);
  EXPECT_TRUE(HeapBack());
}

TEST_F(WindowEffects, TheSplitShrinksBothHalvesToNothing) {
  ScreenSplitEffect *split = ScreenSplitEffect_New();
  EncounterEffect_ScreenSplit(&effect_, split, 4, 0, 0);
  AfterVBlank();
  for (auto [line, window] : {std::pair{0, 1u}, {96, 1u}, {97, 2u}, {191, 2u}}) {
    Line(ScreenSplitEffect_HBlank, split, line);
    EXPECT_EQ(GX_GetVisibleWnd(), window) << line;
  }
  // Stops as soon as the state moves on, so the last rectangles can be read before the finish; the
  // count keeps a stuck effect from looping for ever.
  for (int f = 0; f < 5 && split->tasks.state == 0; f++) AfterVBlank();
  EXPECT_EQ(Window(0), (Rect{0, 0, 0, 0}));
  // The upper half closes on the top left corner and the lower one on the bottom right, both with
  // no area left.
  EXPECT_EQ(Window(1), (Rect{255, 192, 255, 192}));
  AfterVBlank();
  EXPECT_TRUE(effect_.hBlankFlag);
  ScreenSplitEffect_Delete(split);
  EXPECT_TRUE(HeapBack());
  EXPECT_EQ(gAsserts, 0u);
}

TEST_F(WindowEffects, TheZigzagProfileIsATriangleAndItsEdgeIsClampedAt0) {
  ZigzagWipe *wipe = ov5_021DECEC();
  ov5_021DED20(&effect_, wipe, 2, 8, 16, 31, 0);
  const std::vector<u8> first(wipe->profile, wipe->profile + 16);
  // A period of 8 makes 16 entries: up by 16 / 8 = 2 a line to the amplitude at entry 8, then down
  // again.
  EXPECT_EQ(first, (std::vector<u8>{0, 2, 4, 6, 8, 10, 12, 14, 16, 14, 12, 10, 8, 6, 4, 2}));
  AfterVBlank();
  // The edge is in whole pixels, unlike the slice's offset. The profile takes at most 16 from it,
  // so the left side stays at 239 or more.
  wipe->edge.current = 255;
  for (int line : {0, 8, 191}) {
    Line(ZigzagWipe_HBlank, wipe, line);
    EXPECT_GE(Window(0).x1, 239u) << line;
  }
  wipe->edge.current = 0;
  Line(ZigzagWipe_HBlank, wipe, 8);
  EXPECT_EQ(Window(0), (Rect{0, 0, 255, 192}));
  for (int f = 0; f < 4 && !effect_.hBlankFlag; f++) AfterVBlank();
  EXPECT_TRUE(effect_.hBlankFlag);
  // The zigzag turns its windows off when it finishes, where the slice keeps window 0 on until its
  // Delete.
  EXPECT_EQ(GX_GetVisibleWnd(), 0u);
  ov5_021DED04(wipe);
  // A period of 0 acts as 1: every line alternates 0 and the amplitude.
  wipe = ov5_021DECEC();
  ov5_021DED20(&effect_, wipe, 1, 0, 6, 31, 0);
  EXPECT_EQ(wipe->profile[0], 0);
  EXPECT_EQ(wipe->profile[1], 6);
  ov5_021DED04(wipe);
  EXPECT_TRUE(HeapBack());
  EXPECT_EQ(gAsserts, 0u);
}

} // namespace f_screen_window_effects_test

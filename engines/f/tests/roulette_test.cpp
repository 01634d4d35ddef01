// The roulette reached through the running field from the kit's watch
// save: strokes marked dot by dot and joined along straight lines, the
// arrow that speeds up, runs out and slows down, the clear button, and the
// picture kept while the watch is closed.
#include "f/roulette.h"

#include <algorithm>
#include <vector>

#include "f/bottom_screen.h"

#include "vosktch_field_fixture.h"

using namespace QZ_NS;

namespace f_roulette_test {

constexpr u32 kRouletteApp = 20;
constexpr u16 kStart[2] = {191, 35}, kStop[2] = {191, 75}, kClear[2] = {191, 135};

class RouletteInField : public ftest::VosktchSystemInField {
 protected:
  void SetUp() override {
    VosktchSystemInField::SetUp();
    GiveAndSwitchTo(kRouletteApp);
    Attach();
  }
  void Attach() {
    app_ = (VosktchRoulette *)system_->appData;
    ASSERT_NE(app_, nullptr) << "the app's overlay registered it";
  }
  static void TouchDot(u32 x, u32 y) { Touch((u16)(16 + 2 * x), (u16)(16 + 2 * y)); }
  static void Tap(const u16 (&at)[2]) { Press(at[0], at[1]); }
  // The window's colour at the dot's top left pixel.
  u32 Ink(u32 x, u32 y) const {
    const Window &w = app_->graphics->window;
    const u32 px = 2 * x, py = 2 * y;
    const u8 b = ((const u8 *)w.pixels)[((py / 8) * w.width + px / 8) * 32 + (py % 8) * 4 + (px % 8) / 2];
    return px % 2 ? b >> 4 : b & 0xF;
  }
  bool Marked(u32 x, u32 y) const { return app_->canvas.dots[x][y] != 0; }
  u32 Sequence(u32 sprite) const {
    const VosktchRouletteGraphics *g = app_->graphics;
    for (u16 i = 0; i < 16; i++)
      if (g->sprites[sprite]->cellAnimation.animCtrl.pAnimSequence ==
          QVS_G2dGetAnimSequenceByIdx(g->spriteData.animBank, i))
        return i;
    return 99;
  }
  std::vector<u32> Looks() const { return {Sequence(1), Sequence(2), Sequence(3)}; }
  VosktchRoulette *app_ = nullptr;
};

TEST_F(RouletteInField, StrokesMarkTheirDotsAndAJumpDrawsTheLineBetween) {
  EXPECT_EQ(Ink(5, 5), 4u) << "blank paper";
  EXPECT_EQ(Looks(), (std::vector<u32>{1, 4, 5})) << "stop shown pressed while idle";
  TouchDot(5, 5);
  Frames(2);
  EXPECT_TRUE(Marked(5, 5));
  EXPECT_EQ(Ink(5, 5), 1u);
  EXPECT_EQ(app_->drawing, 1);
  // One frame later 10 dots right and 4 down: every column between gets
  // one marked dot on the way; the end is painted, not marked.
  TouchDot(15, 9);
  Frames(1);
  u32 lastY = 5;
  for (u32 x = 6; x < 15; x++) {
    u32 marked = 0, at = 0;
    for (u32 y = 0; y < ROULETTE_DOTS_Y; y++)
      if (Marked(x, y)) marked++, at = y;
    EXPECT_EQ(marked, 1u) << "column " << x;
    EXPECT_GE(at, lastY) << "column " << x;
    EXPECT_LE(at, 9u);
    EXPECT_EQ(Ink(x, at), 1u) << "column " << x;
    lastY = at;
  }
  EXPECT_FALSE(Marked(15, 9));
  EXPECT_EQ(Ink(15, 9), 1u);
  Lift();
  Frames(1);
  EXPECT_EQ(app_->drawing, 0);

  // No stroke begins on a marked dot; it begins once the touch reaches an
  // unmarked one, also from a button it slid off.
  TouchDot(5, 5);
  Frames(2);
  EXPECT_EQ(app_->drawing, 0);
  TouchDot(30, 30);
  Frames(2);
  EXPECT_EQ(app_->drawing, 1);
  EXPECT_TRUE(Marked(30, 30));
  Lift();
  Frames(1);
  Touch(kClear[0], kClear[1]);
  Frames(2);
  EXPECT_EQ(Looks()[2], 6u) << "clear held";
  TouchDot(40, 20);
  Frames(3);
  EXPECT_EQ(Looks()[2], 5u);
  EXPECT_TRUE(Marked(40, 20));
  EXPECT_EQ(app_->drawing, 1);
  Lift();
  Frames(1);
  // The clear button slid off leaves the picture; released on it, wipes it.
  EXPECT_EQ(Ink(5, 5), 1u);
  Tap(kClear);
  Frames(1);
  EXPECT_EQ(Ink(5, 5), 4u);
  EXPECT_EQ(Ink(40, 20), 4u);
  EXPECT_FALSE(Marked(40, 20));
}

TEST_F(RouletteInField, TheArrowSpeedsUpRunsOutAndSlowsDown) {
  f_storage_box_test::gEffects.clear();
  Tap(kStop);
  EXPECT_EQ(f_storage_box_test::gEffects, std::vector<u16>{1646}) << "stop while idle";
  f_storage_box_test::gEffects.clear();
  Tap(kStart);
  EXPECT_EQ(f_storage_box_test::gEffects, std::vector<u16>{1635});
  EXPECT_EQ(Looks(), (std::vector<u32>{2, 3, 6}));
  Tap(kClear);
  Tap(kStart);
  EXPECT_EQ(f_storage_box_test::gEffects, (std::vector<u16>{1635, 1646, 1646})) << "start or clear while spinning";
  const VosktchRouletteGraphics *g = app_->graphics;
  ASSERT_LT(g->speed, 0x3000) << "still speeding up";
  Tap(kStop);  // remembered until full speed
  EXPECT_EQ(Looks(), (std::vector<u32>{2, 4, 6}));
  std::vector<u32> speeds;
  u32 turned = 0;
  u16 angle = g->angle;
  for (u32 f = 0; f < 300 && !VosktchRouletteGraphics_TaskIsNotActive(app_->graphics, ROULETTE_GFX_STOP); f++) {
    Frames(1);
    speeds.push_back(g->speed);
    turned += (u16)(g->angle - angle), angle = g->angle;
  }
  ASSERT_TRUE(VosktchRouletteGraphics_TaskIsNotActive(app_->graphics, ROULETTE_GFX_SPIN));
  EXPECT_EQ(f_storage_box_test::gEffects.back(), 1642);
  EXPECT_EQ(g->sprites[0]->rotation, g->angle);
  // Full speed, then 1-8 frames at 0x1A00, then 80 less a frame to nothing.
  const auto full = std::find(speeds.begin(), speeds.end(), 0x3000u);
  ASSERT_NE(full, speeds.end());
  auto run = std::find(full, speeds.end(), 0x1A00u);
  ASSERT_NE(run, speeds.end());
  auto slowing = std::find_if(run, speeds.end(), [](u32 s) { return s != 0x1A00u; });
  EXPECT_GE(slowing - run, 1);
  EXPECT_LE(slowing - run, 8);
  for (auto s = slowing; s != speeds.end() && *s; ++s) EXPECT_EQ(*s, *(s - 1) - 80) << s - speeds.begin();
  EXPECT_EQ(speeds.back(), 0u);
  EXPECT_GT(turned, 0u);
  Frames(1);
  EXPECT_EQ(Looks(), (std::vector<u32>{1, 4, 5})) << "idle again";
  EXPECT_EQ(app_->subState, 0);
}

// Start held while the arrow slows down waits; the watch closing then (a
// field menu opening) must not start the arrow in the unloading app,
// which would hold the close.
TEST_F(RouletteInField, StartHeldWhileStoppingDoesNotHoldTheClose) {
  Tap(kStart);
  Frames(30);
  Tap(kStop);
  Touch(kStart[0], kStart[1]);
  Frames(2);
  ASSERT_EQ(app_->subState, 2);
  FieldSystem_EndBottomScreen(sFieldSystem);
  u32 f = 0;
  while (f < 60 && !FieldSystem_IsBottomScreenDone(sFieldSystem)) MainLoopPass(), f++;
  EXPECT_LT(f, 60u);
  Lift();
}

TEST_F(RouletteInField, ThePictureIsKeptWhileClosedButNotPastAnotherApp) {
  TouchDot(8, 8);
  Frames(2);
  Lift();
  Frames(1);
  // Closed while spinning: the spinner ends and the picture is parked.
  Tap(kStart);
  FieldSystem_EndBottomScreen(sFieldSystem);
  for (u32 f = 0; f < 60 && !FieldSystem_IsBottomScreenDone(sFieldSystem); f++) MainLoopPass();
  ASSERT_EQ(FieldSystem_GetVosktchSystem(), nullptr);
  FieldSystem_InitBottomScreen(sFieldSystem);
  system_ = (VosktchSystem *)FieldSystem_GetVosktchSystem();
  ASSERT_LT(RunUntilState(VOSKTCH_STATE_UPDATE_APP), 60u);
  Attach();
  EXPECT_EQ(Ink(8, 8), 1u);
  EXPECT_FALSE(Marked(8, 8)) << "the marks are not kept";
  // Past another app: blank.
  PressLower();
  ASSERT_LT(RunUntilState(VOSKTCH_STATE_APP_CHANGE), 60u);
  ASSERT_LT(RunUntilState(VOSKTCH_STATE_UPDATE_APP), 60u);
  SwitchTo(kRouletteApp);
  Attach();
  EXPECT_EQ(Ink(8, 8), 4u);
}

}  // namespace f_roulette_test

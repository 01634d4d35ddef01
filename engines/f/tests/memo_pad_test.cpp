// The memo pad reached through the running field: the kit's watch with the
// memo pad given, a stroke drawn with held touches frame by frame, the
// eraser, the drawing kept over a shutdown of the watch and lost over a
// switch to another app.
#include "f/memo_pad.h"

#include "f/bottom_screen.h"
#include "f/heap.h"
#include "vosktch_field_fixture.h"

using namespace QZ_NS;

namespace f_memo_pad_test {

constexpr u32 kMemoPadApp = 2;

class MemoPadInField : public ftest::VosktchSystemInField {
 protected:
  void SetUp() override {
    VosktchSystemInField::SetUp();
    GiveAndSwitchTo(kMemoPadApp);
  }
  MemoPad *Pad() const { return (MemoPad *)system_->appData; }
  // The colour of window pixel (x, y): 20 tiles a row, two pixels a byte.
  u32 Pixel(u32 x, u32 y) const {
    const u8 *p = (const u8 *)Pad()->graphics->window->pixels;
    const u8 b = p[((y / 8) * 20 + x / 8) * 32 + (y % 8) * 4 + (x % 8) / 2];
    return x & 1 ? b >> 4 : b & 0xF;
  }
  // One frame held at a screen point.
  static void Hold(u16 x, u16 y) {
    Touch(x, y);
    MainLoopPass();
  }
  static void Release() {
    Lift();
    MainLoopPass();
  }
  static u16 At(u32 cell) { return (u16)(16 + 2 * cell); }
};

TEST_F(MemoPadInField, ThePenDrawsCellsAndStrokesOnTheCanvasOnly) {
  ASSERT_NE(Pad(), nullptr);
  ASSERT_NE(Pad()->graphics->window, nullptr);
  EXPECT_EQ(system_->overlayID, fkit::kKitWatchAppOverlayFirst + kMemoPadApp);
  EXPECT_EQ(Pixel(0, 0), (u32)MEMO_PAD_PAPER) << "a fresh page";
  // The canvas's last cell, and a point just right of it.
  Hold(171, 165);
  EXPECT_EQ(Pad()->shown.lastX, 77u);
  EXPECT_EQ(Pad()->shown.lastY, 74u);
  EXPECT_EQ(Pixel(154, 148), (u32)MEMO_PAD_INK);
  EXPECT_EQ(Pixel(155, 149), (u32)MEMO_PAD_INK);
  EXPECT_TRUE(Pad()->stroking);
  Hold(172, 100);
  EXPECT_FALSE(Pad()->stroking) << "off the canvas ends the stroke";
  EXPECT_EQ(Pad()->shown.lastX, 77u);
  Release();

  // A fast stroke from (10, 10) to (20, 13): one cell a column, never
  // stepping back, and the end cell.
  Hold(At(10), At(10));
  Hold(At(20), At(13));
  Release();
  u32 lastRow = 10;
  for (u32 x = 11; x <= 20; x++) {
    u32 inked = 0, row = 0;
    for (u32 y = 9; y <= 14; y++)
      if (Pixel(2 * x, 2 * y) == MEMO_PAD_INK) inked++, row = y;
    EXPECT_EQ(inked, 1u) << "column " << x;
    EXPECT_GE(row, lastRow) << x;
    lastRow = row;
  }
  EXPECT_EQ(lastRow, 13u) << "the end cell";
  EXPECT_EQ(Pixel(2 * 21, 2 * 13), (u32)MEMO_PAD_PAPER);
}

TEST_F(MemoPadInField, TheEraserClearsAroundTheCellCutAtTheEdges) {
  // Ink along row 0 from cell 0 to cell 5, and cells 74 and 77 of row 74.
  Hold(At(0), At(0));
  Hold(At(5), At(0));
  Release();
  for (u32 x : {74u, 77u}) Hold(At(x), At(74)), Release();
  ASSERT_EQ(Pixel(0, 0), (u32)MEMO_PAD_INK);
  ASSERT_EQ(Pixel(148, 148), (u32)MEMO_PAD_INK);

  // The pen's own button changes nothing; the eraser's picks the eraser.
  Hold(190, 80), Release();
  EXPECT_EQ(Pad()->shown.tool, (u32)MEMO_PAD_TOOL_PEN);
  Hold(190, 30), Release();
  ASSERT_EQ(Pad()->shown.tool, (u32)MEMO_PAD_TOOL_ERASER);

  Hold(At(0), At(0)), Release();
  for (u32 p = 0; p < 4; p++) {
    EXPECT_EQ(Pixel(p, 0), (u32)MEMO_PAD_PAPER) << p;
    EXPECT_EQ(Pixel(0, p), (u32)MEMO_PAD_PAPER) << p;
  }
  EXPECT_EQ(Pixel(4, 0), (u32)MEMO_PAD_INK) << "pixels 0-3 only";
  Hold(At(77), At(74)), Release();
  EXPECT_EQ(Pixel(150, 148), (u32)MEMO_PAD_PAPER);
  EXPECT_EQ(Pixel(155, 148), (u32)MEMO_PAD_PAPER);
  EXPECT_EQ(Pixel(149, 148), (u32)MEMO_PAD_INK) << "from pixel 150";
  // Erased cells take the pen again.
  Hold(190, 80), Release();
  Hold(At(0), At(0)), Release();
  EXPECT_EQ(Pixel(0, 0), (u32)MEMO_PAD_INK);
}

TEST_F(MemoPadInField, TheDrawingOutlivesTheWatchButNotASwitch) {
  Hold(At(30), At(30)), Release();
  ASSERT_EQ(Pixel(60, 60), (u32)MEMO_PAD_INK);
  FieldSystem_EndBottomScreen(sFieldSystem);
  for (u32 f = 0; f < 60 && !FieldSystem_IsBottomScreenDone(sFieldSystem); f++) MainLoopPass();
  ASSERT_EQ(FieldSystem_GetVosktchSystem(), nullptr);
  FieldSystem_InitBottomScreen(sFieldSystem);
  system_ = (VosktchSystem *)FieldSystem_GetVosktchSystem();
  ASSERT_NE(system_, nullptr);
  ASSERT_LT(RunUntilState(VOSKTCH_STATE_UPDATE_APP), 60u);
  ASSERT_EQ(system_->appID, (s32)kMemoPadApp) << "still the current app";
  EXPECT_EQ(Pixel(60, 60), (u32)MEMO_PAD_INK) << "the drawing came back";
  EXPECT_EQ(Pixel(0, 0), (u32)MEMO_PAD_PAPER);

  // While the switch runs the canvas takes nothing; round the apps and back.
  PressLower();
  ASSERT_TRUE(system_->switchingApp);
  Hold(At(40), At(40));
  EXPECT_FALSE(Pad()->stroking);
  Release();
  ASSERT_LT(RunUntilState(VOSKTCH_STATE_APP_CHANGE), 60u);
  ASSERT_LT(RunUntilState(VOSKTCH_STATE_UPDATE_APP), 60u);
  SwitchTo(kMemoPadApp);
  EXPECT_EQ(Pixel(60, 60), (u32)MEMO_PAD_PAPER) << "a blank page after a switch";
}

} // namespace f_memo_pad_test

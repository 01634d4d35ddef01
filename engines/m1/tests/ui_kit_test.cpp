// The interface kit: the UI archive's directory and bottom bar, a party
// creature's status icon, and frames put, clipped, hidden and slid on a
// background layer.
#include <cstring>
#include <vector>

#include "creature_test.h"
#include "gx/gx_vram.h"
#include "m1kit.h"
#include "m1/app_menu_common.h"
#include "m1/arc.h"
#include "m1/bg_sys.h"
#include "m1/bgwin_frame.h"
#include "m1/bmpwin.h"
#include "m1/win_frame.h"
#include "romfix/romfix.h"
#include "gx/gx_g2.h"
#include "gx/gx_hw.h"

using namespace QZ_NS;

namespace m1_ui_kit_test {

class UiKitTest : public m1test::CreatureTest {
 protected:
  void SetUp() override {
    CreatureTest::SetUp();
    GX_SetBankForBG(GX_VRAM_A);
    QJL_BGSysCreate(0);
    QJL_BGSysLayerHeader text = m1test::LayerHeader(0x800, 31, 0);
    QJL_BGSysCreateBG(0, &text, BGMODE_TEXT);
  }
  void TearDown() override {
    QJL_BGSysFree();
    CreatureTest::TearDown();
  }
  static u16 &Entry(u32 x, u32 y) { return QJL_BGSysGet()->layers[0].buffer[y * 32 + x]; }
  static u16 Uploads() { return QJL_BGSysGet()->screenUploads; }
  static void ClearLayer() {
    for (u32 i = 0; i < 32 * 32; i++) QJL_BGSysGet()->layers[0].buffer[i] = 0x7777;
    QJL_BGSysGet()->screenUploads = 0;
  }
  // A frame of 10 x 3 whose entry (column c, row r) is 0x100 + r * 16 + c.
  static BGWinFrame *TenWide(u16 mode) {
    BGWinFrame *set = BGWinFrame_Create(mode, 2, 0);
    BGWinFrame_InitFrame(set, 0, 0, 10, 3);
    std::vector<u16> entries;
    for (u32 r = 0; r < 3; r++)
      for (u32 c = 0; c < 10; c++) entries.push_back((u16)(0x100 + r * 16 + c));
    BGWinFrame_SetScreen(set, 0, entries.data());
    return set;
  }
};

TEST_F(UiKitTest, TheDirectoryAndTheStatusIcon) {
  EXPECT_EQ(getUIVarcIdx(), 33u);
  // Ball 0 has ball 4's graphics; the other runs are base + mode.
  const struct {
    u32 got, want;
  } members[] = {{AppMenuCommon_GetBallPaletteFile(0), 90},  {AppMenuCommon_GetBallPaletteFile(4), 90},
                 {AppMenuCommon_GetBallPaletteFile(1), 87},  {AppMenuCommon_GetBallCharFile(0), 115},
                 {AppMenuCommon_GetBallCellFile(9, 2), 139}, {AppMenuCommon_GetTypeIconCharFile(21), 55},
                 {AppMenuCommon_GetTrainerSpriteAnimFile(2), 171}, {AppMenuCommon_GetHpBarCharFile(1), 3},
                 {AppMenuCommon_GetBarScreenFile(), 29}};
  for (size_t i = 0; i < std::size(members); i++) EXPECT_EQ(members[i].got, members[i].want) << i;
  EXPECT_EQ(AppMenuCommon_GetTypeIconPaletteIndex(5), 2);
  EXPECT_EQ(AppMenuCommon_GetTypeIconPaletteIndex(22), 0);  // past the table
  EXPECT_EQ(AppMenuCommon_GetCategoryIconPaletteIndex(1), 1);
  EXPECT_EQ(AppMenuCommon_GetCategoryIconPaletteIndex(3), 0);

  const struct {
    u32 hp, condition, frame;
  } icons[] = {{0, 3, 6}, {0, 0, 6}, {12, 1, 1}, {12, 2, 3}, {12, 3, 2}, {12, 4, 5}, {12, 5, 4}, {12, 0, 8}, {12, 6, 8}};
  PartyVsk vsk = Make(1, 10);
  for (const auto &c : icons) {
    Set(&vsk, 160, c.hp);
    Set(&vsk, 157, c.condition);
    EXPECT_EQ(AppMenuCommon_GetStatusIcon(&vsk), c.frame) << c.hp << " " << c.condition;
  }
}

TEST_F(UiKitTest, TheBarTakesItsRowsTheOffsetAndThePaletteKeepingTheFlips) {
  ClearLayer();
  QJL_ArcTool *ui = QJL_ArcSysCreateFileHandle(getUIVarcIdx(), 0);
  ASSERT_NE(ui, nullptr);
  AppMenuCommon_LoadBarScreen(ui, 0, 0, 0x20, 5);
  QJL_ArcToolFree(ui);
  for (u32 i = 21 * 32; i < 24 * 32; i++) {
    const u16 e = m1kit::KitUiBarEntry(i);
    ASSERT_EQ(Entry(i % 32, i / 32), (u16)(0x5000 | (0x20 + (e & 0xFFF)))) << i;
  }
  EXPECT_EQ(Entry(1, 21) & 0x0400, 0x0400);
  EXPECT_EQ(Entry(31, 20), 0x7777);
}

TEST_F(UiKitTest, AFrameIsClippedToItsAreaAndHidesWhatItShowed) {
  ClearLayer();
  BGWinFrame *set = TenWide(BGWINFRAME_QUEUE_LOAD);
  BGWinFrame_Put(set, 0, -4, 2);
  for (u32 c = 0; c < 6; c++) EXPECT_EQ(Entry(c, 2), 0x100 + 4 + c) << c;
  EXPECT_EQ(Entry(6, 2), 0x7777);
  EXPECT_EQ(Entry(0, 4), 0x120 + 4);
  EXPECT_EQ(Uploads(), 1);
  // Past the right edge: nothing drawn, the position kept.
  ClearLayer();
  BGWinFrame_Put(set, 0, 32, 0);
  s8 x = 0, y = 0;
  BGWinFrame_GetPos(set, 0, &x, &y);
  EXPECT_EQ(x, 32);
  EXPECT_EQ(Uploads(), 0);
  // Inside a narrower area the right side is cut; hiding blanks only that.
  BGWinFrame_SetArea(set, 0, 0, 8, 0, 24);
  BGWinFrame_Put(set, 0, 3, 1);
  EXPECT_EQ(Entry(7, 1), 0x104);
  EXPECT_EQ(Entry(8, 1), 0x7777);
  BGWinFrame_Hide(set, 0);
  EXPECT_EQ(Entry(3, 1), 0);
  EXPECT_EQ(Entry(7, 3), 0);
  EXPECT_EQ(Entry(8, 1), 0x7777);
  EXPECT_EQ(Entry(3, 4), 0x7777);
  BGWinFrame_Delete(set);
  // Without a transfer mode the caller uploads.
  ClearLayer();
  set = TenWide(BGWINFRAME_NO_TRANSFER);
  BGWinFrame_Put(set, 0, 0, 0);
  EXPECT_EQ(Entry(9, 2), 0x129);
  EXPECT_EQ(Uploads(), 0);
  BGWinFrame_Delete(set);
}

TEST_F(UiKitTest, ASlideRedrawsOnceAFrameUntilItsStepsAreDone) {
  ClearLayer();
  BGWinFrame *set = TenWide(BGWINFRAME_QUEUE_LOAD);
  BGWinFrame_Put(set, 0, 0, 0);
  BGWinFrame_StartMove(set, 0, 2, 0, 4);
  for (u32 step = 1; step <= 4; step++) {
    EXPECT_TRUE(BGWinFrame_IsMoving(set, 0));
    BGWinFrame_UpdateMoves(set);
    EXPECT_EQ(Entry(2 * step, 0), 0x100) << step;
    EXPECT_EQ(Entry(2 * step - 1, 0), 0) << step;  // the old place blanked
  }
  EXPECT_FALSE(BGWinFrame_IsMoving(set, 0));
  s8 x = 0, y = 0;
  BGWinFrame_GetPos(set, 0, &x, &y);
  EXPECT_EQ(x, 8);
  BGWinFrame_UpdateMoves(set);
  BGWinFrame_GetPos(set, 0, &x, &y);
  EXPECT_EQ(x, 8);
  // A window's characters and a palette over part of the frame.
  BmpWin w{};
  w.x = 8;
  w.y = 1;
  w.width = 4;
  w.height = 1;
  w.palette = 2;
  w.firstChar = 0x40;
  BGWinFrame_WriteBmpWin(set, 0, &w);
  const u16 *e = BGWinFrame_GetScreen(set, 0);
  EXPECT_EQ(e[10 + 8], 0x2040);
  EXPECT_EQ(e[10 + 9], 0x2041);
  EXPECT_EQ(e[20], 0x120);  // the window's columns past the frame are left out
  BGWinFrame_SetPalette(set, 0, 0, 2, 20, 5, 9);
  EXPECT_EQ(e[20], 0x9120);
  EXPECT_EQ(e[0], 0x100);
  BGWinFrame_Delete(set);
}

TEST_F(UiKitTest, WindowFramesGoAroundTheWindowAndClearWithIt) {
  ClearLayer();
  BmpWin_InitAllocator(0);
  BmpWin *w = BmpWin_CreateStatic(0, 1, 19, 30, 4, 1, 0x40);
  ASSERT_NE(w, nullptr);
  BmpWin_DrawFrame(w, WINFRAME_QUEUE_LOAD, 0x10, 6);
  EXPECT_EQ(Entry(0, 18), 0x6010);
  EXPECT_EQ(Entry(1, 18), 0x6011);
  EXPECT_EQ(Entry(30, 18), 0x6011);
  EXPECT_EQ(Entry(31, 18), 0x6012);
  EXPECT_EQ(Entry(0, 22), 0x6013);
  EXPECT_EQ(Entry(31, 19), 0x6015);
  EXPECT_EQ(Entry(0, 23), 0x6016);
  EXPECT_EQ(Entry(15, 23), 0x6017);
  EXPECT_EQ(Entry(31, 23), 0x6018);
  EXPECT_EQ(Entry(5, 20), 0x7777) << "the inside is the window's";
  EXPECT_EQ(Entry(0, 17), 0x7777);
  EXPECT_EQ(Uploads(), 1);
  BmpWin_ClearFrame(w, 2);  // neither load nor queue
  for (u32 y = 18; y < 24; y++)
    for (u32 x = 0; x < 32; x++) ASSERT_EQ(Entry(x, y), 0) << x << "," << y;
  BmpWin_Free(w);
  // At the screen's corner the frame's top and left are off the screen,
  // and clearing still clears the window.
  ClearLayer();
  w = BmpWin_CreateStatic(0, 0, 0, 4, 2, 1, 0x40);
  BmpWin_DrawFrame(w, WINFRAME_LOAD_NOW, 0x10, 6);
  EXPECT_EQ(Entry(4, 0), 0x6015);
  EXPECT_EQ(Entry(0, 2), 0x6017);
  EXPECT_EQ(Entry(4, 2), 0x6018);
  BmpWin_ClearFrame(w, 2);
  EXPECT_EQ(Entry(0, 0), 0);
  EXPECT_EQ(Entry(4, 2), 0);
  EXPECT_EQ(Entry(5, 0), 0x7777);
  BmpWin_Free(w);
  BmpWin_FreeAllocator();
  // Style 0's characters and palette from archive 5.
  EXPECT_EQ(GetSysMsgBoxCharDatID(1), 11u);
  EXPECT_EQ(GetSysMsgBoxPaletteDatID(0), 3u);
  LoadSysMsgBox(0, 0x20, 4, 0, 0);
  const u8 *chars = (const u8 *)G2_GetBG0CharPtr() + 0x20 * 32;
  const romfix::Bytes tiles = romfix::PatternTiles(9, m1kit::kFrameSeed);
  EXPECT_EQ(std::vector<u8>(chars, chars + tiles.size()), std::vector<u8>(tiles.begin(), tiles.end()));
  u16 colour = 0;
  std::memcpy(&colour, s_HW_BG_PLTT + 4 * 32 + 2 * 5, 2);
  EXPECT_EQ(colour, m1kit::kFrameColourBase + 5);
}

} // namespace m1_ui_kit_test

// The trade screens' layers, panels, palette darkening, the band's strip and
// the single sprites, through the running infrared trade.
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game_system_fixture.h"
#include "hid_frames.h"

#include "gx/gx_g2.h"
#include "gx/gx_hw.h"

#include "m2/bg_sys.h"
#include "m2/bmpwin.h"
#include "m2/box_save.h"
#include "m2/cl_act.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/palette_fade.h"
#include "m2/text_rnd.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"
#include "m2/bitmap.h"
#include "m2/voskel_trade.h"
#include "m2/voskel_trade.h"
#include "m2/voskel_trade_views.h"
#include "m2/wipe.h"

using namespace QZ_NS;

namespace {

class TradeScreens : public m2test::CreatureGameSystemTest {
 protected:
  void SetUp() override {
    CreatureGameSystemTest::SetUp();
    gd_ = GSYS_GetGameData(&sys_);
    // Fonts and window palettes, frames, the time icon, the trade screens'
    // graphics, the creature icons and the interface symbols.
    for (const char *a : {"a/0/2/3", "a/0/0/5", "a/1/9/5", "a/1/0/3", "a/0/0/7", "a/0/8/2"})
      if (!std::filesystem::exists(a)) UseKitArchive(a);
    QJL_TextRndInit(0);
    m2test::HoldKeys(0);
    m2test::TouchAt(-1, 0);
  }
  void TearDown() override {
    if (bare_) QJL_HeapFree(bare_);
    if (proc_) {
      if (VoskelTradeWork *w = Running()) VoskelTrade_FadeOutToEnd(w);
      for (int i = 0; i < 200 && !done_; i++) Frame();
      QJL_ProcFree(proc_);
    }
    CreatureGameSystemTest::TearDown();
  }

  PartyVsk Creature(u16 species) {
    PartyVsk c{};
    VoskParty_CreateVsk(&c, species, 10, 0x1234, 0, 0x5678);
    return c;
  }

  // The infrared trade, started and held on the band.
  VoskelTradeWork *Start() {
    param_.gameData = gd_;
    proc_ = QJL_ProcCreate(0, &VOSKELTRADE_IRC_PROC_FUNCTIONS, &param_, GAMESYS_HEAP);
    Frame();
    VoskelTradeWork *w = Running();
    if (w) VoskelTrade_SetState(w, VoskelTrade_StepBrowseGrid);
    return w;
  }
  void Frame() {
    GCTX_HIDUpdate();
    if (proc_ && !done_) done_ = QJL_ProcUpdate(proc_);
    QJL_WipeMain();
    QJL_VBlankUpdate();
  }
  VoskelTradeWork *Running() { return proc_ && !done_ ? (VoskelTradeWork *)proc_->work : nullptr; }

  // A lower-screen sprite's position on its screen.
  static s16 SubX(ClActor *a) { return ClActor_GetSurfacePosAxis(a, 0, 1); }
  static s16 SubY(ClActor *a) { return ClActor_GetSurfacePosAxis(a, 1, 1); }
  static u16 SubObjColour(u32 palette, u32 index) {
    u16 c;
    std::memcpy(&c, s_HW_DB_OBJ_PLTT + palette * 32 + index * 2, 2);
    return c;
  }
  static u16 ScreenEntry(u32 layer, u32 x, u32 y) {
    const u16 *scr = QJL_BGSysIsScrHeapExists(layer);
    const u32 size = QJL_BGSysGet()->layers[layer].screenSize;
    return scr ? scr[QJL_BGSysConvCoordsToTileIndex((u8)x, (u8)y, size)] : 0xFFFF;
  }
  // The unlinked infrared round run up to the band, with every box's icons cached.
  VoskelTradeWork *Band() {
    param_.gameData = gd_;
    proc_ = QJL_ProcCreate(0, &VOSKELTRADE_IRC_PROC_FUNCTIONS, &param_, GAMESYS_HEAP);
    Frame();
    VoskelTradeWork *w = Running();
    for (int i = 0; w && w->step != VoskelTrade_StepBrowseGrid && i < 200; i++) Frame();
    if (!w || w->step != VoskelTrade_StepBrowseGrid) return nullptr;
    for (s32 b = 0; b <= w->boxCount; b++) Vosktrade2D_LoadBoxIconGfx(w, b);
    return w;
  }
  // A bare work record with a band of the given boxes.
  VoskelTradeWork *Bare(s32 boxes) {
    if (bare_) QJL_HeapFree(bare_);
    bare_ = (VoskelTradeWork *)QJL_HeapAlloc(GAMESYS_HEAP, sizeof(VoskelTradeWork), TRUE);
    bare_->boxCount = boxes;
    bare_->columnCount = 6 * boxes + 2;
    bare_->screenTileWidth = 20 * boxes + 12;
    bare_->gridWidth = 160 * boxes + 96;
    return bare_;
  }

  GameData *gd_ = nullptr;
  VoskelTradeWork *bare_ = nullptr;
  VoskelTradeParam param_{};
  QJL_Proc *proc_ = nullptr;
  BOOL done_ = FALSE;
};

// ---------------------------------------------------------------- layers and panels

// Darkening the sub-screen sprites spares palette 0; the restore reloads all
// sixteen from the backup, palette 0 included.
TEST_F(TradeScreens, DarkeningSparesPaletteZeroAndTheRestoreReloadsAll) {
  VoskelTradeWork *w = Start();
  ASSERT_NE(w, nullptr);
  std::vector<u16> colours(256);
  for (u32 i = 0; i < 256; i++) colours[i] = (u16)(0x7FFF - i * 3);
  std::memcpy(s_HW_DB_OBJ_PLTT, colours.data(), 512);
  Vosktrade2D_FadePaletteAll(w, TRUE);
  std::vector<u16> dark(256);
  BlendColors(colours.data(), dark.data(), 256, 6, 0);
  for (u32 i = 0; i < 16; i++) EXPECT_EQ(SubObjColour(0, i), colours[i]) << "palette 0 colour " << i;
  for (u32 p = 1; p < 16; p++) EXPECT_EQ(SubObjColour(p, 5), dark[p * 16 + 5]) << "palette " << p;
  EXPECT_NE(SubObjColour(3, 5), colours[3 * 16 + 5]);
  std::memset(s_HW_DB_OBJ_PLTT, 0x11, 32);  // palette 0 changed meanwhile
  Vosktrade2D_FadePaletteAll(w, FALSE);
  EXPECT_EQ(std::memcmp(s_HW_DB_OBJ_PLTT, colours.data(), 512), 0);
  // Only the sub BG and sub object palettes keep a backup: a main BG restore does nothing.
  std::vector<u8> mainBg(s_HW_BG_PLTT, s_HW_BG_PLTT + 512);
  Vosktrade2D_FadePaletteCopy(w, FALSE, 0, 0xFFFF);
  EXPECT_EQ(std::memcmp(s_HW_BG_PLTT, mainBg.data(), 512), 0);
}

// The background is drawn at its character area; a second load reuses the
// area; the negotiation screen takes member 4 instead of 11.
TEST_F(TradeScreens, TheBackgroundReusesItsCharacterArea) {
  VoskelTradeWork *w = Start();
  ASSERT_NE(w, nullptr);
  const u32 area = w->mainBgCharArea;
  ASSERT_NE(area, 0u);  // the band's set-up loaded it
  EXPECT_EQ(ScreenEntry(2, 3, 5), (u16)(11 * 100 + 3 + (area & 0xFFFF)));
  Vosktrade2D_LoadBackgroundGfx(w);
  EXPECT_EQ(w->mainBgCharArea, area);
  w->tradeMode = TRADE_MODE_UNION;
  Vosktrade2D_LoadBackgroundGfx(w);
  EXPECT_EQ(ScreenEntry(2, 3, 5), (u16)(4 * 100 + 3 + (area & 0xFFFF)));
  w->tradeMode = TRADE_MODE_IRC;
  Vosktrade2D_LoadMainPalette(w);
  EXPECT_EQ(ScreenEntry(2, 0, 0), (u16)(29 * 100 + (area & 0xFFFF)));
  Vosktrade2D_FreeBackgroundPalette(w);
  EXPECT_EQ(w->mainBgCharArea, 0u);
  Vosktrade2D_FreeBackgroundPalette(w);  // freeing twice does nothing
  Vosktrade2D_LoadBackgroundGfx(w);
  EXPECT_NE(w->mainBgCharArea, 0u);
}

// The creature's half of the scene layer: right at tile 16, left at 0, each
// 16 tiles wide.
TEST_F(TradeScreens, ACreaturesHalfOfTheSceneLayer) {
  VoskelTradeWork *w = Start();
  ASSERT_NE(w, nullptr);
  const u16 at = (u16)(w->mainBgCharArea & 0xFFFF);
  QJL_BGSysFillScr(1, 0);
  Vosktrade2D_LoadVrenPalette(w, TRUE, nullptr);
  EXPECT_EQ(ScreenEntry(1, 15, 2), 0);
  EXPECT_EQ(ScreenEntry(1, 16, 2), (u16)(600 + at));
  EXPECT_EQ(ScreenEntry(1, 31, 23), (u16)(615 + at));
  Vosktrade2D_LoadVrenPalette(w, FALSE, nullptr);
  EXPECT_EQ(ScreenEntry(1, 0, 0), (u16)(500 + at));
  EXPECT_EQ(QJL_BGSysGetBGPriority(2), 3u);
  EXPECT_EQ(QJL_BGSysGetBGPriority(3), 2u);
  EXPECT_EQ(QJL_BGSysGetBGPriority(1), 1u);
}

// The letter panel opens 26 windows at their positions and shows layers 4
// and 6; closing frees them and brings the scroll bar back.
TEST_F(TradeScreens, TheLetterPanelOpensAndCloses) {
  VoskelTradeWork *w = Start();
  ASSERT_NE(w, nullptr);
  Vosktrade2D_LoadSubScreenGfx(w);
  for (u32 i = 0; i < 26; i++) {
    ASSERT_NE(w->windows[38 + i], nullptr) << "letter " << i;
    EXPECT_EQ(BmpWin_GetPosX(w->windows[38 + i]), 2 + 3 * (i % 9));
    EXPECT_EQ(BmpWin_GetPosY(w->windows[38 + i]), 4 + 3 * (i / 9));
  }
  EXPECT_EQ(QJL_BGSysGetBGOffsetX(4), -4);
  EXPECT_EQ(QJL_BGSysGetBGOffsetX(6), -4);
  EXPECT_EQ(ScreenEntry(4, 1, 1), (u16)(16 * 100 + 1 + (w->subPanelCharArea & 0xFFFF)));
  const u32 sub = QJL_BGSysGetEnabledBGsB();
  EXPECT_TRUE(sub & PLANE_BG0);
  EXPECT_TRUE(sub & PLANE_BG2);
  if (w->scrollBarActor) ClActor_SetVisible(w->scrollBarActor, FALSE);
  Vosktrade2D_ClearSubScreen(w);
  for (u32 i = 0; i < 26; i++) EXPECT_EQ(w->windows[38 + i], nullptr);
  EXPECT_FALSE(QJL_BGSysGetEnabledBGsB() & PLANE_BG0);
  EXPECT_EQ(QJL_BGSysGetBGOffsetX(4), 0);
  if (w->scrollBarActor) {
    EXPECT_TRUE(ClActor_IsVisible(w->scrollBarActor));
  }
  Vosktrade2D_ClearSubScreen(w);  // closing again does nothing
}

// The slide takes 32 frames; after that it keeps reporting done and moves
// nothing.
TEST_F(TradeScreens, TheSlideInEndsAfter32StepsAndThenStaysPut) {
  VoskelTradeWork *w = Start();
  ASSERT_NE(w, nullptr);
  Vosktrade2D_SetupCursorBg(w);
  EXPECT_EQ(w->slideOffset, 0);
  EXPECT_EQ(QJL_BGSysGetBGOffsetX(4), -128);
  EXPECT_EQ(QJL_BGSysGetEnabledBGsB(), 31u);
  int steps = 0;
  while (!Vosktrade2D_StepCursorSlide(w) && steps < 100) steps++;
  EXPECT_EQ(steps, 32);
  EXPECT_EQ(QJL_BGSysGetBGOffsetX(5), -128);
  EXPECT_EQ(QJL_BGSysGetBGOffsetX(4), 0);
  EXPECT_TRUE(Vosktrade2D_StepCursorSlide(w));
  EXPECT_EQ(w->slideOffset, 128);
  EXPECT_EQ(QJL_BGSysGetBGOffsetX(5), -128);
}

// A layer mask scheduled for the vertical blank takes effect there, once.
TEST_F(TradeScreens, LayerMasksWaitForTheVerticalBlank) {
  VoskelTradeWork *w = Start();
  ASSERT_NE(w, nullptr);
  QJL_BGSysSetEnabledBGsB(0);
  Vosktrade2D_ScheduleSubPlaneVisible(w, PLANE_BG1 | PLANE_OBJ);
  EXPECT_EQ(QJL_BGSysGetEnabledBGsB(), 0u);
  QJL_VBlankUpdate();
  EXPECT_EQ(QJL_BGSysGetEnabledBGsB(), (u32)(PLANE_BG1 | PLANE_OBJ));
  QJL_BGSysSetEnabledBGsB(0);
  QJL_VBlankUpdate();
  EXPECT_EQ(QJL_BGSysGetEnabledBGsB(), 0u);  // the task removed itself
}

// ---------------------------------------------------------------- the box strip

// The first column at a scroll position, and whether the cursor's column is
// inside the visible window (which wraps at the band's end).
TEST_F(TradeScreens, ScrollColumnsAndTheVisibleWindow) {
  VoskelTradeWork *w = Bare(3);
  struct {
    s16 scrollX;
    s32 column;
  } columns[] = {{0, 0}, {47, 0}, {48, 1}, {95, 1}, {96, 2}, {103, 2}, {104, 2}, {128, 3}, {248, 7}, {255, 7}, {256, 8}};
  for (const auto &c : columns) {
    w->scrollX = c.scrollX;
    EXPECT_EQ(Vosktrade2D_GetScrollColumn(w), c.column) << "scrollX " << c.scrollX;
  }
  // With 24 boxes (146 columns) the window wraps from first column 137; a
  // cursor column below 20 then counts as 147 more.
  w = Bare(24);
  const struct {
    s16 scrollX;
    s32 cursor;
    bool visible;
    s32 out;
  } windows[] = {
      {0, 0, true, 2},       {0, 10, true, 2},      {0, 11, false, 2},     {3776, 140, true, 142},
      {3776, 145, true, 142}, {3776, 139, false, 142}, {3776, 3, true, 142}, {3776, 4, false, 142},
      {3880, 144, true, 0},  {3880, 7, true, 0},     {3880, 8, false, 0},
  };
  for (const auto &c : windows) {
    w->scrollX = c.scrollX;
    w->cursorColumn = c.cursor;
    s32 out = -1;
    EXPECT_EQ(Vosktrade2D_GetVisibleColumnRange(w, &out) != FALSE, c.visible)
        << "scrollX " << c.scrollX << " cursor " << c.cursor;
    EXPECT_EQ(out, c.out) << "scrollX " << c.scrollX;
  }
  // Species outside the initials table match no letter.
  EXPECT_TRUE(Vosktrade2D_IsBoxIconMatch(27, 1));
  EXPECT_FALSE(Vosktrade2D_IsBoxIconMatch(651 + 1, 2));
  EXPECT_FALSE(Vosktrade2D_IsBoxIconMatch(900, 900 % 26));
}

// The band layer: the party part, then the boxes, wrapping to the party
// again after the last box.
TEST_F(TradeScreens, TheBandLayerShowsThePartyThenTheBoxesAndWraps) {
  VoskelTradeWork *w = Start();
  ASSERT_NE(w, nullptr);
  const u16 at = (u16)(w->subStripCharArea & 0xFFFF);
  w->scrollX = 4;
  Vosktrade2D_DrawBoxGridScreen(w);
  EXPECT_EQ(w->bgScrollValue, 4);
  EXPECT_EQ(w->bgScrollDirty, 1);
  EXPECT_EQ(ScreenEntry(7, 0, 3), (u16)(1500 + at));       // party map column 0
  EXPECT_EQ(ScreenEntry(7, 11, 3), (u16)(1500 + 11 + at));  // party map column 11
  EXPECT_EQ(ScreenEntry(7, 12, 3), (u16)(1400 + at));       // the first box's column 0
  if (w->boxCount > 0) {
    EXPECT_EQ(ScreenEntry(7, 13, 3), (u16)(1400 + 1 + at));  // the first box's column 1
  }
  // Scrolled to the band's last tile: the next screen column is the party's first again.
  w->scrollX = (s16)(w->gridWidth - 8);
  Vosktrade2D_DrawBoxGridScreen(w);
  EXPECT_EQ(ScreenEntry(7, 0, 0), (u16)((w->boxCount ? 1400 + 19 : 1500 + 11) + at));
  EXPECT_EQ(ScreenEntry(7, 1, 0), (u16)(1500 + at));
}

// The ring shows the party with its cached images, the letter search lights
// creatures of the chosen letter but never an egg, and a touch resolves to a
// box and slot only where the column has one.
TEST_F(TradeScreens, TheRingShowsCachedIconsHighlightsAndHitTests) {
  VoskParty *party = GameData_GetParty(gd_);
  PartyVsk a = Creature(26), b = Creature(25), egg = Creature(4);
  const u32 one = 1;
  VoskParty_SetParam(&egg, 76, &one);
  for (PartyVsk *c : {&a, &b, &egg}) VoskParty_AddVsk(party, c);
  VoskelTradeWork *w = Band();
  ASSERT_NE(w, nullptr);
  ASSERT_NE(w->iconCache, nullptr);
  w->scrollX = 0;
  w->subScreenFilter = 1;  // letter 0: species 26, and the egg's 650
  Vosktrade2D_UpdateVisibleColumns(w->boxAccessor, w, 0);
  EXPECT_EQ(w->ringFirstColumn, 0);
  // Party slot 0 (species 26) is column 0 row 0: ring slot 0, cell 0, at (28, 32).
  ClActor *icon = w->cellActors[0];
  ASSERT_NE(icon, nullptr);
  EXPECT_TRUE(ClActor_IsVisible(icon));
  EXPECT_EQ(SubX(icon), 28);
  EXPECT_EQ(SubY(icon), 32);
  EXPECT_EQ(ClActor_GetObjMode(icon), (u32)GX_OAM_MODE_XLU);  // no own offer
  const u32 vram = ClActSys_GetCharVramAddr((u32)(w->cellChars[0] - 1), TRUE);
  const u8 *image = s_HW_DB_OBJ_VRAM + vram;
  const u8 colour = (u8)((26 * 2 + 8) % 14 + 1) * 0x11;  // the kit's icon of species 26
  EXPECT_EQ(image[0], colour);
  EXPECT_EQ(image[127], colour);
  EXPECT_EQ(image[128], 0);  // the kit's icons are 4 tiles; the rest of the 512 bytes is clear
  EXPECT_EQ(std::memcmp(image, w->iconCache + 512 * (30 * w->boxCount + 0), 512), 0);
  // Slot 1 (species 25) is column 1 row 0; slot 2 (the egg) column 0 row 1.
  EXPECT_EQ(w->cellHighlight[0], 1);
  EXPECT_EQ(w->cellHighlight[5], 0);  // column 1 row 0: letter 25
  EXPECT_EQ(w->cellHighlight[1], 0);  // the egg
  EXPECT_EQ(w->cellColumn[1], 0);
  EXPECT_EQ(w->cellColumn[2], 255);  // slot 4 is empty
  EXPECT_EQ(w->cellHighlightPos[0][0], 28);
  // The lit icon's 3 x 3 tiles take the highlighted party map.
  Vosktrade2D_DrawBoxGridScreen(w);
  const u16 at = (u16)(w->subStripCharArea & 0xFFFF);
  EXPECT_EQ(ScreenEntry(7, 2, 3), (u16)(2600 + 2 + at));  // d = (28 - 5) / 8 = 2, e = (32 - 8) / 8 = 3
  EXPECT_EQ(ScreenEntry(7, 4, 5), (u16)(2600 + 4 + at));
  EXPECT_EQ(ScreenEntry(7, 5, 3), (u16)(1500 + 5 + at));
  EXPECT_EQ(ScreenEntry(7, 2, 6), (u16)(1500 + 2 + at));

  s32 box = -1, slot = -1, column = -1, row = -1, ring = -1;
  EXPECT_EQ(Vosktrade2D_HitTestBoxIcons(w, 30, 40, &box, &slot, &column, &row, &ring), icon);
  EXPECT_EQ(box, w->boxCount);
  EXPECT_EQ(slot, 0);
  EXPECT_EQ(row, 0);
  EXPECT_EQ(ring, 0);
  EXPECT_EQ(Vosktrade2D_HitTestBoxIcons(w, 62, 40, &box, &slot, nullptr, nullptr, nullptr), w->cellActors[5]);
  EXPECT_EQ(slot, 1);
  // Party rows 3 and 4 hold no slot: no creature when box and slot are asked for.
  EXPECT_EQ(Vosktrade2D_HitTestBoxIcons(w, 30, 32 + 24 * 3 + 2, &box, &slot, nullptr, nullptr, nullptr), nullptr);
  EXPECT_EQ(Vosktrade2D_HitTestBoxIcons(w, 30, 32 + 24 * 3 + 2, nullptr, nullptr, nullptr, &row, nullptr),
            w->cellActors[3]);
  EXPECT_EQ(row, 3);
  EXPECT_EQ(Vosktrade2D_HitTestBoxIcons(w, 250, 2, &box, &slot, nullptr, nullptr, nullptr), nullptr);
}

// The labels of the three boxes around the scroll position; at the band's
// end the party label is placed there and the first box's follows it.
TEST_F(TradeScreens, BoxLabelsFollowTheBandAndWrap) {
  VoskelTradeWork *w = Start();
  ASSERT_NE(w, nullptr);
  if (w->boxCount < 1) GTEST_SKIP() << "the kit's save has no boxes";
  const s32 b = w->boxCount;
  auto labelAt = [&](s32 index, u32 x) {
    return ScreenEntry(5, x, 0) == (u16)(14 << 12 | BmpWin_GetCharPos(w->windows[index]));
  };
  for (s32 i = 0; i <= b; i++) ASSERT_NE(w->windows[i], nullptr) << "label " << i;
  // The starting position, 80 pixels before the band's end: the last box
  // from tile -9, the party from 11, box 0 from 23.
  w->scrollX = (s16)(w->gridWidth - 80);
  Vosktrade2D_DrawBoxNames(w);
  EXPECT_TRUE(labelAt(b, 11));
  EXPECT_TRUE(labelAt(0, 23));
  EXPECT_EQ(ScreenEntry(5, 0, 0), (u16)(14 << 12 | (BmpWin_GetCharPos(w->windows[b - 1]) + 9)));
  EXPECT_EQ(ScreenEntry(5, 10, 0), 0);
  // At the band's start: the party from tile 1, box 0 from 13, box 1 from 33.
  w->scrollX = 0;
  Vosktrade2D_DrawBoxNames(w);
  EXPECT_TRUE(labelAt(b, 1));
  EXPECT_TRUE(labelAt(0, 13));
  if (b >= 2) {
    EXPECT_TRUE(labelAt(1, 33));
  }
  EXPECT_EQ(ScreenEntry(5, 50, 0), 0);  // the earlier labels are cleared
}

// ---------------------------------------------------------------- single sprites

// A flight that stays on the screen ends at (28, 0) on the 19th frame, loses
// its icon on the 20th and reports finished on the 21st; an icon found above
// the screen's top is deleted at once and the flight ends on the next frame.
TEST_F(TradeScreens, AThrownIconFliesAlongItsCurveAndEnds) {
  VoskelTradeWork *w = Start();
  ASSERT_NE(w, nullptr);
  PartyVsk c = Creature(25);
  Vosktrade2D_CreateFloatingIconActor(w, 0, 0, 100, 100, VoskParty_GetBoxVsk(&c));
  ASSERT_NE(w->floatingIcon, nullptr);
  w->dragPos[0] = 100, w->dragPos[1] = 80;  // thrown upwards
  Vosktrade2D_StartIconFlight(w);
  EXPECT_EQ(w->flightFrames, 21);
  for (int call = 1; call <= 18; call++) {
    ASSERT_FALSE(Vosktrade2D_UpdateIconFlight(w)) << "call " << call;
    ASSERT_NE(w->floatingIcon, nullptr) << "call " << call;
    EXPECT_GE(SubY(w->floatingIcon), 0);
  }
  EXPECT_FALSE(Vosktrade2D_UpdateIconFlight(w));
  ASSERT_NE(w->floatingIcon, nullptr);
  EXPECT_EQ(SubX(w->floatingIcon), 28);
  EXPECT_EQ(SubY(w->floatingIcon), 0);
  EXPECT_FALSE(Vosktrade2D_UpdateIconFlight(w));
  EXPECT_EQ(w->floatingIcon, nullptr);
  EXPECT_TRUE(Vosktrade2D_UpdateIconFlight(w));
  EXPECT_FALSE(Vosktrade2D_UpdateIconFlight(w));  // nothing in flight any more

  Vosktrade2D_CreateFloatingIconActor(w, 0, 0, 100, 100, VoskParty_GetBoxVsk(&c));
  w->dragPos[0] = 100, w->dragPos[1] = 120;
  Vosktrade2D_StartIconFlight(w);
  ClActor_SetSurfacePosAxis(w->floatingIcon, 1, -3, 1);
  EXPECT_FALSE(Vosktrade2D_UpdateIconFlight(w));
  EXPECT_EQ(w->floatingIcon, nullptr);
  EXPECT_TRUE(Vosktrade2D_UpdateIconFlight(w));
}

// The picked icon is not created to be hidden; markers and marker buttons
// are made once and go away again; the chosen offer icon is lifted.
TEST_F(TradeScreens, PickedIconMarkersAndOfferIcons) {
  VoskelTradeWork *w = Start();
  ASSERT_NE(w, nullptr);
  Vosktrade2D_MovePickedIconActor(w, -1);
  EXPECT_EQ(w->pickedIcon, nullptr);
  Vosktrade2D_MovePickedIconActor(w, 4);
  ASSERT_NE(w->pickedIcon, nullptr);
  EXPECT_EQ(SubX(w->pickedIcon), 40 + 24 + 128);
  EXPECT_EQ(SubY(w->pickedIcon), 120);
  Vosktrade2D_MovePickedIconActor(w, -1);
  EXPECT_FALSE(ClActor_IsVisible(w->pickedIcon));

  Vosktrade2D_CreateMarkerActor(w, 2);
  ClActor *marker = w->markers[2];
  ASSERT_NE(marker, nullptr);
  Vosktrade2D_CreateMarkerActor(w, 2);
  EXPECT_EQ(w->markers[2], marker);
  EXPECT_EQ(ClActor_GetPosAxis(marker, 0), 8 + 48);
  EXPECT_EQ(ClActor_GetSequence(marker), 13);
  Vosktrade2D_SetMarkerActorAnim(w, 2);
  EXPECT_EQ(ClActor_GetSequence(marker), 17);
  Vosktrade2D_CreateMarkerActor(w, 4);  // past the markers
  Vosktrade2D_DeleteMarkerActor(w, 2);
  EXPECT_EQ(w->markers[2], nullptr);

  Vosktrade2D_RegisterMarkerResources(w);
  Vosktrade2D_CreateMarkerButtonActor(w, 6, 1);
  ASSERT_NE(w->markerButtons[1][0], nullptr);
  ASSERT_NE(w->markerButtons[1][1], nullptr);
  EXPECT_EQ(ClActor_GetPosAxis(w->markerButtons[1][0], 0), 214);
  ClActor *overlay = w->markerButtons[1][1];
  Vosktrade2D_CreateMarkerButtonActor(w, 7, 1);
  EXPECT_EQ(w->markerButtons[1][1], overlay);
  EXPECT_EQ(ClActor_GetSequence(overlay), 7);
  Vosktrade2D_DeleteMarkerButtonPair(w, 1);
  EXPECT_EQ(w->markerButtons[1][0], nullptr);
  EXPECT_EQ(w->markerButtons[1][1], nullptr);
  Vosktrade2D_ReleaseMarkerResources(w);
  EXPECT_EQ(w->spriteRes[7], 0u);

  // The offer icons' palette and cells come from the negotiation; stand them in
  // with the band's icon resources.
  w->spriteRes[5] = w->spriteRes[0];
  w->spriteRes[17] = w->spriteRes[12];
  PartyVsk c = Creature(25);
  for (u32 i = 0; i < 3; i++) Vosktrade2D_CreateOfferIconActor(w, 1, i, &c, FALSE, TRUE);
  ASSERT_NE(w->offerIcons[1][2], nullptr);
  EXPECT_EQ(ClActor_GetPosAxis(w->offerIcons[1][2], 0), 40 + 48 + 128);
  Vosktrade2D_UpdateOfferIconHighlight(w, 1, 1);
  EXPECT_EQ(SubY(w->offerIcons[1][1]), 136);
  EXPECT_EQ(SubY(w->offerIcons[1][0]), 140);
  Vosktrade2D_SetOfferIconsVisible(w, 1, FALSE);
  EXPECT_FALSE(ClActor_IsVisible(w->offerIcons[1][0]));
  Vosktrade2D_DeleteAllOfferIconActors(w);
  EXPECT_EQ(w->offerIcons[1][1], nullptr);
  EXPECT_EQ(w->offerIconChars[1][1], 0);
  w->spriteRes[5] = w->spriteRes[17] = 0;
}

// Each offer window's characters are its bitmap's blocks in the block order;
// deleting the windows twice does nothing the second time.
TEST_F(TradeScreens, OfferWindowsUploadTheirBlocksInOrder) {
  VoskelTradeWork *w = Start();
  ASSERT_NE(w, nullptr);
  Vosktrade2D_CreateOfferWindows(w);
  for (u32 i = 0; i < 8; i++) ASSERT_NE(w->offerWindowActors[i], nullptr) << "window " << i;
  EXPECT_EQ(ClActor_GetPosAxis(w->offerWindowActors[5], 0), 192);
  EXPECT_EQ(SubY(w->offerWindowActors[5]), 64);
  u8 *pixels = QJL_BitmapGetPixelData(w->offerWindowBitmaps[3]);
  for (u32 b = 0; b < 12; b++) std::memset(pixels + 256 * b, (int)(0x10 + b), 256);
  Vosktrade2D_UpdateOfferWindowActors(w);
  const u8 *chars = s_HW_DB_OBJ_VRAM + ClActSys_GetCharVramAddr((u32)(w->offerWindowChars[3] - 1), TRUE);
  const u8 order[8] = {0, 1, 2, 3, 6, 7, 8, 9};
  for (u32 j = 0; j < 8; j++) EXPECT_EQ(chars[256 * j + 7], 0x10 + order[j]) << "block " << j;
  Vosktrade2D_DeleteOfferWindowActors(w);
  for (u32 i = 0; i < 8; i++) {
    EXPECT_EQ(w->offerWindowActors[i], nullptr);
    EXPECT_EQ(w->offerWindowBitmaps[i], nullptr);
  }
  EXPECT_EQ(w->offerWindowPalette, 0);
  Vosktrade2D_DeleteOfferWindowActors(w);
}

// The held-item symbol: nothing for a creature without an item, the mail
// animation for a mail later; the summary marks follow the marking bits, and
// the single view never shows the rare-colour mark.
TEST_F(TradeScreens, HeldItemAndSummaryMarks) {
  VoskelTradeWork *w = Start();
  ASSERT_NE(w, nullptr);
  PartyVsk plain = Creature(25), mailer = Creature(26);
  Vosktrade2D_CreateMarkingIcon(w, 1, &plain);
  EXPECT_EQ(w->uiIcons[7].actor, nullptr);
  EXPECT_EQ(w->uiIcons[7].loaded, 0);
  u32 mail = 0;
  for (u32 item = 1; item < 1000 && !mail; item++)
    if (QVL_ItemIsMail(item)) mail = item;
  ASSERT_NE(mail, 0u) << "the item tables name no mail";
  VoskParty_SetParam(&mailer, 6, &mail);
  Vosktrade2D_CreateMarkingIcon(w, 1, &mailer);
  ASSERT_NE(w->uiIcons[7].actor, nullptr);
  EXPECT_EQ(ClActor_GetSequence(w->uiIcons[7].actor), 1);
  EXPECT_EQ(ClActor_GetPosAxis(w->uiIcons[7].actor, 0), 144);
  Vosktrade2D_CreateMarkingIcon(w, 1, &plain);
  EXPECT_FALSE(ClActor_IsVisible(w->uiIcons[7].actor));
  Vosktrade2D_DeleteMarkingIcon(w);
  EXPECT_EQ(w->uiIcons[7].actor, nullptr);

  const u32 marks = 0x05;  // marks 0 and 2
  VoskParty_SetParam(&plain, 11, &marks);
  Vosktrade2D_CreateSummaryIcons(w, &plain, FALSE);
  for (u32 m = 0; m < 8; m++) ASSERT_NE(w->summaryMarks[m], nullptr) << "mark " << m;
  EXPECT_EQ(ClActor_GetSequence(w->summaryMarks[0]), 1);  // set
  EXPECT_EQ(ClActor_GetSequence(w->summaryMarks[1]), 2);  // clear
  EXPECT_EQ(ClActor_GetSequence(w->summaryMarks[2]), 5);
  EXPECT_EQ(ClActor_GetPosAxis(w->summaryMarks[3], 0), 8 * 7);
  EXPECT_TRUE(ClActor_IsVisible(w->summaryMarks[6]));    // not rare: shown with its clear animation
  EXPECT_FALSE(ClActor_IsVisible(w->summaryMarks[7]));   // not cured: its clear animation is -1
  Vosktrade2D_CreateSummaryIcons(w, &plain, TRUE);
  EXPECT_FALSE(ClActor_IsVisible(w->summaryMarks[6]));
  EXPECT_TRUE(ClActor_IsVisible(w->summaryMarks[0]));
  Vosktrade2D_DeleteSummaryIcons(w);
  EXPECT_EQ(w->summaryMarks[0], nullptr);
  EXPECT_EQ(w->summaryIconsLoaded, 0);
  Vosktrade2D_DeleteSummaryIcons(w);
}

// The letter cursor reports running until its animation ends, then goes.
TEST_F(TradeScreens, TheLetterCursorGoesWhenItsAnimationEnds) {
  VoskelTradeWork *w = Start();
  ASSERT_NE(w, nullptr);
  Vosktrade2D_CreateCursorActor(w, 40, 60);
  ASSERT_NE(w->letterCursor, nullptr);
  EXPECT_EQ(ClActor_GetPosAxis(w->letterCursor, 0), 52);
  EXPECT_TRUE(Vosktrade2D_ClearCursorIfDisabled(w));
  int frames = 0;
  while (Vosktrade2D_ClearCursorIfDisabled(w) && frames < 60) Frame(), frames++;
  EXPECT_LT(frames, 60);
  EXPECT_EQ(w->letterCursor, nullptr);
  EXPECT_EQ(w->letterCursorDone, 0);
}

// The side toggle: the two creatures' icons, the raised one for the side in
// touch use; all four sprites go together.
TEST_F(TradeScreens, TheSideToggleShowsBothCreatures) {
  VoskelTradeWork *w = Start();
  ASSERT_NE(w, nullptr);
  PartyVsk a = Creature(25), b = Creature(26);
  std::memcpy(w->sideVrens[0], &a, sizeof a);
  std::memcpy(w->sideVrens[1], &b, sizeof b);
  Vosktrade2D_CreateTouchbarActors(w);
  ASSERT_NE(w->sideIconActors[0], nullptr);
  ASSERT_NE(w->sideIconActors[1], nullptr);
  ASSERT_NE(w->sideToggleMark, nullptr);
  EXPECT_EQ(ClActor_GetPosAxis(w->sideIconActors[1], 0), 160);
  Vosktrade2D_PlaceTouchbarActors(w, 1, 0);
  EXPECT_EQ(SubY(w->sideIconActors[1]), 8);
  EXPECT_EQ(SubY(w->sideIconActors[0]), 12);
  Vosktrade2D_PlaceTouchbarActors(w, 1, 1);
  EXPECT_EQ(SubY(w->sideIconActors[1]), 12);
  Vosktrade2D_DeleteTouchbarActors(w);
  EXPECT_EQ(w->sideIconActors[0], nullptr);
  EXPECT_EQ(w->sideCursorActor, nullptr);
  EXPECT_EQ(w->spriteRes[8], 0u);
}

// ---------------------------------------------------------------- creature cards

// Whether any pixel of a 4-bit window bitmap in [x0, x1) x [y0, y1) differs
// from the background colour.
bool Ink(BmpWin *win, s32 x0, s32 y0, s32 x1, s32 y1, u8 back = 0) {
  if (!win) return false;
  const QJL_Bitmap *bmp = BmpWin_GetBitmap(win);
  const u8 *px = QJL_BitmapGetPixelData(bmp);
  const s32 tilesX = BmpWin_GetSizeX(win), w = 8 * tilesX, h = 8 * BmpWin_GetSizeY(win);
  for (s32 y = y0 < 0 ? 0 : y0; y < y1 && y < h; y++)
    for (s32 x = x0 < 0 ? 0 : x0; x < x1 && x < w; x++) {
      const u8 b = px[((y / 8) * tilesX + x / 8) * 32 + (y % 8) * 4 + (x % 8) / 2];
      if ((x % 2 ? b >> 4 : b & 0xF) != back) return true;
    }
  return false;
}

class TradeCards : public TradeScreens {
 protected:
  // A creature of the species, with nickname when asked.
  PartyVsk Named(u16 species, bool nickname) {
    PartyVsk c = Creature(species);
    if (nickname) {
      const u16 name[] = {'Z', 'e', 'd', 0xFFFF};
      VoskParty_SetParam(&c, 116, name);
    }
    return c;
  }
};

// A side's card: name, gender, level and held item for a creature; an egg's
// card holds the egg text and nothing else, and no ball.
TEST_F(TradeCards, ASidesCardAndAnEggsCard) {
  VoskelTradeWork *w = Start();
  ASSERT_NE(w, nullptr);
  PartyVsk c = Creature(25);
  const u32 item = 1;
  VoskParty_SetParam(&c, 6, &item);
  VoskelTrade_SetSideVren(w, 1, &c);
  BmpWin *card = w->sideWindows[1];
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(BmpWin_GetPosX(card), 17);
  EXPECT_EQ(BmpWin_GetPosY(card), 1);
  EXPECT_TRUE(Ink(card, 16, 0, 64, 16));     // the name
  EXPECT_TRUE(Ink(card, 16, 19, 64, 35));    // the level
  EXPECT_TRUE(Ink(card, 16, 128, 64, 144));  // the held item
  EXPECT_EQ(ScreenEntry(3, 17, 1), (u16)(14 << 12 | BmpWin_GetCharPos(card)));

  PartyVsk egg = Creature(25);
  const u32 one = 1;
  VoskParty_SetParam(&egg, 76, &one);
  VoskParty_SetParam(&egg, 6, &item);
  VoskelTrade_SetSideVren(w, 1, &egg);
  card = w->sideWindows[1];
  ASSERT_NE(card, nullptr);
  EXPECT_TRUE(Ink(card, 16, 0, 64, 16));
  EXPECT_FALSE(Ink(card, 0, 16, 112, 160));  // no level, no item
  EXPECT_FALSE(Ink(card, 80, 0, 112, 16));   // no gender
  EXPECT_EQ(w->uiIcons[2].actor, nullptr);
  VoskelTrade_ClearSideVren(w, 1);
  EXPECT_EQ(w->sideWindows[1], nullptr);
  EXPECT_EQ(ScreenEntry(3, 17, 1), 0);
}

// Species 29 without a nickname shows no gender symbol on any card; with a
// nickname it shows one, but not on the online cards, which use the
// species name.
TEST_F(TradeCards, TheGenderSymbolOfSpeciesThatNameIt) {
  VoskelTradeWork *w = Start();
  ASSERT_NE(w, nullptr);
  PartyVsk plain = Named(29, false), named = Named(29, true);
  if (VoskParty_GetParam(&named, 110, nullptr) == 2) GTEST_SKIP() << "the kit's species 29 has no gender";
  ASSERT_EQ(VoskParty_GetParam(&plain, 173, nullptr), 0u);
  ASSERT_EQ(VoskParty_GetParam(&named, 173, nullptr), 1u);
  const struct {
    PartyVsk *creature;
    s32 mode;
    bool gender;
  } cases[] = {{&plain, TRADE_MODE_IRC, false},
               {&named, TRADE_MODE_IRC, true},
               {&plain, TRADE_MODE_QXT_NEGO, false},
               {&named, TRADE_MODE_QXT_NEGO, false}};
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.creature == &named ? "nicknamed" : "plain") + " in mode " + std::to_string(c.mode));
    w->tradeMode = c.mode;
    VosktradeSave_DrawOfferCardWindow(w, 0, c.creature);
    EXPECT_EQ(Ink(w->sideWindows[0], 80, 0, 112, 16), c.gender);
    VosktradeSave_DrawPartnerOfferCard(w, 0, c.creature);
    EXPECT_EQ(w->offerCardTimers[0], 120);
    EXPECT_EQ(Ink(w->offerCardWindows[0], 80, 4, 112, 20, 3), c.gender);
  }
  w->tradeMode = TRADE_MODE_IRC;
  VosktradeSave_DeletePartnerOfferCard(w, 0);
  EXPECT_EQ(w->offerCardWindows[0], nullptr);
  EXPECT_EQ(w->offerItemWindows[0], nullptr);
}

// The upper-screen summary: each move on its own row with an empty slot's
// row left empty; a creature whose two types are the same gets one type
// icon; outside the regional index the index number is message 163.
TEST_F(TradeCards, TheSummaryPageRows) {
  VoskelTradeWork *w = Start();
  ASSERT_NE(w, nullptr);
  PartyVsk c = Creature(25);
  const u32 m1 = 1, none = 0, m3 = 3;
  VoskParty_SetParam(&c, 54, &m1);
  VoskParty_SetParam(&c, 55, &none);
  VoskParty_SetParam(&c, 56, &m3);
  VoskParty_SetParam(&c, 57, &none);
  VosktradeSave_ShowSummaryVren(w, &c, 0, TRUE);
  BmpWin *page = w->summaryWindow;
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(Ink(page, 152, 128, 248, 144));
  EXPECT_FALSE(Ink(page, 152, 144, 248, 160));
  EXPECT_TRUE(Ink(page, 152, 160, 248, 176));
  EXPECT_FALSE(Ink(page, 152, 176, 248, 192));

  // Types: one icon when both are the same.
  u32 same = 0, differ = 0;
  for (u32 s = 1; s < 400 && (!same || !differ); s++) {
    PartyVsk t = Creature((u16)s);
    const bool eq = VoskParty_GetParam(&t, 174, nullptr) == VoskParty_GetParam(&t, 175, nullptr);
    if (eq && !same) same = s;
    if (!eq && !differ) differ = s;
  }
  ASSERT_NE(same, 0u) << "no species of the kit has one type";
  ASSERT_NE(differ, 0u) << "no species of the kit has two types";
  for (u32 s : {same, differ}) {
    SCOPED_TRACE("species " + std::to_string(s));
    PartyVsk t = Creature((u16)s);
    VosktradeSave_ShowSummaryVren(w, &t, 0, TRUE);
    const u32 set = w->typeIconSet;  // the set now showing
    const u32 a = set ? 5 : 3, b = set ? 6 : 4;
    EXPECT_NE(w->uiIcons[a].actor, nullptr);
    EXPECT_EQ(w->uiIcons[b].actor != nullptr, s == differ);
  }

  // The index number: outside the regional index, message 163 (longer than 27's).
  u16 *regional = QVL_PersonalLoadRegionalZuvTable(GAMESYS_HEAP, nullptr);
  u32 listed = 0, unlisted = 0;
  for (u32 s = 1; s < 650 && (!listed || !unlisted); s++) {
    u32 &found = regional[s] == 999 ? unlisted : listed;
    if (!found) found = s;
  }
  QJL_HeapFree(regional);
  ASSERT_NE(listed, 0u);
  ASSERT_NE(unlisted, 0u);
  w->nationalZuv = 0;
  for (u32 s : {listed, unlisted}) {
    SCOPED_TRACE("species " + std::to_string(s));
    PartyVsk t = Creature((u16)s);
    VosktradeSave_ShowSummaryVren(w, &t, 0, TRUE);
    EXPECT_EQ(Ink(w->summaryWindow, 36, 16, 54, 32), s == unlisted);
  }
  VosktradeSave_CloseSummaryWindow(w, TRUE);
  EXPECT_EQ(w->summaryWindow, nullptr);
  EXPECT_EQ(w->uiIcons[0].actor, nullptr);
}

// The partner's summary on the lower screen: the page opposite the cursor,
// page 0 with the stats and page 1 with the moves; an egg's page 1 is empty.
TEST_F(TradeCards, ThePartnersPagesOnTheLowerScreen) {
  VoskelTradeWork *w = Start();
  ASSERT_NE(w, nullptr);
  PartyVsk c = Creature(25);
  w->lastTouchX = 40;
  VosktradeSave_DrawSummaryPage(w, 0, &c);
  ASSERT_NE(w->summaryWindow, nullptr);
  EXPECT_EQ(BmpWin_GetPosX(w->summaryWindow), 16);  // side 1: the cursor is on the left
  EXPECT_TRUE(Ink(w->summaryWindow, 32, 16, 96, 32));  // the level
  EXPECT_EQ(QJL_BGSysGetBGOffsetX(4), 128);
  EXPECT_EQ(ScreenEntry(4, 0, 0), (u16)(27 * 100 + (w->subPanelCharArea & 0xFFFF)));
  w->lastTouchX = 200;
  VosktradeSave_DrawSummaryPage(w, 1, &c);
  EXPECT_EQ(BmpWin_GetPosX(w->summaryWindow), 0);
  EXPECT_TRUE(Ink(w->summaryWindow, 8, 0, 64, 16));  // the moves label
  EXPECT_EQ(ScreenEntry(4, 0, 0), (u16)(28 * 100 + (w->subPanelCharArea & 0xFFFF)));
  PartyVsk egg = Creature(25);
  const u32 one = 1;
  VoskParty_SetParam(&egg, 76, &one);
  VosktradeSave_DrawSummaryPage(w, 1, &egg);
  EXPECT_FALSE(Ink(w->summaryWindow, 0, 0, 128, 144));
  VosktradeSave_CloseSummaryPage(w, TRUE);
  EXPECT_EQ(w->summaryWindow, nullptr);
}

// A partner's creature of a species past the tables gets no icon, and its
// card and letter test read no table past its end.
TEST_F(TradeCards, ASpeciesPastTheTablesDrawsNoIcon) {
  VoskelTradeWork *w = Start();
  ASSERT_NE(w, nullptr);
  PartyVsk mine = Creature(25), bad = Creature(25);
  const u32 species = 900;
  VoskParty_SetParam(&bad, 5, &species);
  ASSERT_EQ(VoskParty_GetParam(&bad, 5, nullptr), 900u);
  std::memcpy(w->sideVrens[0], &mine, sizeof mine);
  std::memcpy(w->sideVrens[1], &bad, sizeof bad);
  Vosktrade2D_CreateTouchbarActors(w);
  EXPECT_NE(w->sideIconActors[0], nullptr);
  EXPECT_EQ(w->sideIconActors[1], nullptr);
  EXPECT_EQ(w->spriteRes[9], 0u);
  VosktradeSave_DrawOfferCardWindow(w, 1, &bad);
  EXPECT_NE(w->sideWindows[1], nullptr);
  EXPECT_FALSE(Vosktrade2D_IsBoxIconMatch(species, (s32)(species % 26)));
  Vosktrade2D_DeleteTouchbarActors(w);
}

// The offer list: each player's name in its first window, each offer of the
// other side's with its icon and its name and level in the windows after.
TEST_F(TradeCards, TheOfferListShowsEachSidesOffers) {
  VoskelTradeWork *w = Start();
  ASSERT_NE(w, nullptr);
  w->spriteRes[5] = w->spriteRes[0];  // the negotiation's offer icon palette and cells
  w->spriteRes[17] = w->spriteRes[12];
  PartyVsk a = Creature(25), b = Creature(26);
  std::vector<PartyVsk> offers = {a, b};
  w->offerVrens[3] = &offers[0];  // the partner's offer 0
  w->offerVrens[1] = &offers[1];  // the player's offer 1
  VosktradeSave_DrawOfferListWindows(w);
  ASSERT_NE(w->offerWindowActors[0], nullptr);
  EXPECT_NE(w->offerIcons[0][0], nullptr);  // player 0, the partner, lists side 1's offer 0
  EXPECT_EQ(w->offerIcons[0][1], nullptr);
  EXPECT_NE(w->offerIcons[1][1], nullptr);  // player 1 lists side 0's offer 1
  auto inked = [&](u32 window, s32 x0, s32 y0, s32 x1, s32 y1) {
    const u8 *px = QJL_BitmapGetPixelData(w->offerWindowBitmaps[window]);
    for (s32 y = y0; y < y1; y++)
      for (s32 x = x0; x < x1; x++) {
        const u8 v = px[((y / 8) * 16 + x / 8) * 32 + (y % 8) * 4 + (x % 8) / 2];
        if ((x % 2 ? v >> 4 : v & 0xF) != 0) return true;
      }
    return false;
  };
  EXPECT_TRUE(inked(1, 0, 0, 48, 16));   // the partner's offer 0: name
  EXPECT_TRUE(inked(1, 0, 16, 48, 32));  // and level
  EXPECT_FALSE(inked(2, 0, 0, 128, 48)); // no offer 1 of the partner's
  EXPECT_TRUE(inked(6, 0, 0, 48, 16));   // the player's offer 1
  VosktradeSave_DeleteOfferListWindows(w);
  EXPECT_EQ(w->offerWindowActors[0], nullptr);
  Vosktrade2D_DeleteAllOfferIconActors(w);
  for (PartyVsk *&o : w->offerVrens) o = nullptr;
  w->spriteRes[5] = w->spriteRes[17] = 0;
}

// Opening the summary outside the negotiation: the card layer off, the
// lower screen darkened, and its windows set at the next vertical blank.
TEST_F(TradeCards, OpeningTheSummaryScreen) {
  VoskelTradeWork *w = Start();
  ASSERT_NE(w, nullptr);
  PartyVsk a = Creature(25);
  VoskelTrade_SetSideVren(w, 0, &a);
  std::memcpy(w->sideVrens[0], &a, sizeof a);
  VosktradeSave_OpenSummaryScreen(w, &a);
  EXPECT_EQ(w->sideWindows[0], nullptr);
  ASSERT_NE(w->summaryWindow, nullptr);
  EXPECT_EQ(BmpWin_GetPosX(w->summaryWindow), 1);
  EXPECT_EQ(QJL_BGSysGetEnabledBGsA(), 29u);
  EXPECT_EQ(w->summaryScreenBusy, 1);
  EXPECT_NE(w->sideIconActors[0], nullptr);
  QJL_VBlankUpdate();
  EXPECT_EQ(w->summaryScreenBusy, 0);
  EXPECT_EQ(G2S_GetWnd1InsidePlane(), 16u);
  EXPECT_EQ(G2S_GetWnd0InsidePlane(), 17u);
  VosktradeSave_CloseSummaryPage(w, TRUE);
  EXPECT_EQ(w->summaryWindow, nullptr);
  EXPECT_EQ(w->sideIconActors[0], nullptr);
}

} // namespace

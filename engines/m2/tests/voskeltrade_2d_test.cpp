// The trade screens' layers, panels, palette darkening, the band's strip and
// the single sprites, through the running infrared trade.
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game_system_fixture.h"
#include "hid_frames.h"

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

  static u16 SubObjColour(u32 palette, u32 index) {
    u16 c;
    std::memcpy(&c, s_HW_DB_OBJ_PLTT + palette * 32 + index * 2, 2);
    return c;
  }
  static u16 ScreenEntry(u32 layer, u32 x, u32 y) {
    const u16 *scr = QJL_BGSysIsScrHeapExists(layer);
    return scr ? scr[y * 32 + x] : 0xFFFF;
  }

  GameData *gd_ = nullptr;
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

} // namespace

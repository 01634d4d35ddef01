// The checker's menu: its buttons' touch areas and flash, the hearts of the
// trainer log, the layers' slide, the ranking's wait, a peer already past
// the handshakes, and the menu run whole until the player leaves by the bar.
#include <cstring>

#include "hid_frames.h"
#include "m2_test.h"
#include "m2/bg_sys.h"
#include "m2/bitmap.h"
#include "m2/bmpwin.h"
#include "m2/cl_act.h"
#include "m2/main.h"
#include "m2/text_rnd.h"
#include "gx/gx_hw.h"
#include "m2/fade.h"
#include "m2/irc_compat_menu.h"
#include "m2/ovl.h"
#include "m2/proc.h"
#include "m2/save_control.h"
#include "m2/services.h"
#include "m2/trainer_log.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace {

class IrcCompatMenuTest : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    StartWithCreatureData();
    UseBagScreens();
    UseKitArchive("a/0/9/3");
    QJL_OvlManagerInit(0, 20, 4, 4);
    mainBackupSystemInit(0, nullptr, nullptr);
    SaveControl_Create(0);
    m2test::QuietInput();
    link_ = CompatibleIrcSys_Create(-1, nullptr, 0);
    m2test::gSounds.clear();
  }
  void TearDown() override {
    CompatibleIrcSys_Free(link_);
    SaveControl_Free();
    M2Test::TearDown();
  }
  // One frame of input: a fresh touch at (x, y) when x is not negative.
  static void Touch(int x = -1, int y = 0) {
    m2test::TouchAt(-1, 0);
    QJL_HIDUpdate(GCTX_HIDGetInstance());
    m2test::TouchAt(x, y);
    QJL_HIDUpdate(GCTX_HIDGetInstance());
  }
  static void Log(u32 entries) {
    TrainerLogSave *log = TrainerLogSave_Get(SaveControl_GetInstance());
    const u16 name[TRAINER_LOG_NAME_CHARS] = {'T', 0xFFFF};  // the log takes a whole name
    for (u32 i = 0; i < entries; i++) TrainerLogSave_AddTrainer(log, name, 50, i & 1, 0, 0, 100 + i, 1, 0, 0, FALSE);
  }
  CompatibleIrcSys *link_ = nullptr;
};

TEST_F(IrcCompatMenuTest, AButtonFlashesSixteenFramesFromItsDefinedAreaThenReportsItsIndex) {
  IrcCompatMenuButtons b;
  IrcCompatMenuButtons_Init(&b, 2, sIrcCompatMenuButtonDefs, IRC_COMPAT_MENU_BUTTONS, 0);
  // The kit's second button: tile (4, 11), 24 x 5 tiles.
  const u8 want[] = {89, 127, 33, 191 + 32, 255};
  EXPECT_EQ(0, std::memcmp(b.rects + 4, want, 4));
  EXPECT_EQ(b.rects[8], 255);
  // Outside both areas, and on the first area's edge pixel: nothing.
  for (auto p : {std::pair{100, 80}, std::pair{32, 40}}) {
    Touch(p.first, p.second);
    IrcCompatMenuButtons_Update(&b);
    EXPECT_FALSE(IrcCompatMenuButtons_IsTouched(&b)) << p.first << "," << p.second;
  }
  Touch(100, 100);
  IrcCompatMenuButtons_Update(&b);
  ASSERT_TRUE(IrcCompatMenuButtons_IsTouched(&b));
  EXPECT_EQ(m2test::gSounds.back(), 1352);
  std::vector<u32> palettes;
  int frames = 0;
  while (IrcCompatMenuButtons_IsTouched(&b) && frames < 40) {
    Touch();
    IrcCompatMenuButtons_Update(&b);
    palettes.push_back(b.palettes[1]);
    EXPECT_EQ(IrcCompatMenuButtons_GetResult(&b), IrcCompatMenuButtons_IsTouched(&b) ? -1 : 1);
    frames++;
  }
  EXPECT_EQ(frames, 16);
  // Bit 2 of the flash counter: four frames normal, four highlighted.
  EXPECT_EQ(palettes[3], 4u);
  EXPECT_EQ(palettes[4], 9u);
  EXPECT_EQ(palettes[8], 4u);
  // The result lasts until the next update.
  Touch();
  IrcCompatMenuButtons_Update(&b);
  EXPECT_EQ(IrcCompatMenuButtons_GetResult(&b), -1);
  // Disabled buttons take no touch.
  b.enabled = 0;
  Touch(100, 50);
  IrcCompatMenuButtons_Update(&b);
  EXPECT_FALSE(IrcCompatMenuButtons_IsTouched(&b));
  IrcCompatMenuButtons_Free(&b);
}

TEST_F(IrcCompatMenuTest, OneHeartPerLoggedTrainerEachLetGoThirtyTwoFramesAfterThePrevious) {
  IrcCompatMenuHearts h;
  IrcCompatMenuHearts_Init(&h, nullptr);
  EXPECT_EQ(h.count, 0);
  for (int f = 0; f < 100; f++) IrcCompatMenuHearts_Update(&h);
  EXPECT_EQ(h.moving, 0);

  Log(31);
  IrcCompatMenuHearts_Init(&h, nullptr);
  ASSERT_EQ(h.count, 30);
  int first = -1, last = -1;
  for (int f = 0; f < 32 * 31 && last < 0; f++) {
    IrcCompatMenuHearts_Update(&h);
    if (h.moving >= 1 && first < 0) first = f;
    if (h.moving == 30) last = f;
  }
  EXPECT_EQ(last - first, 29 * 32);
  // Waiting hearts stay below the screen; a moving one rises toward -16.
  EXPECT_EQ(h.hearts[29].y, 208);
  for (int f = 0; f < 100; f++) IrcCompatMenuHearts_Update(&h);
  EXPECT_LT(h.hearts[29].y, 208);
}

TEST_F(IrcCompatMenuTest, AHeartFollowsItsLineAndWithoutDriftRisesStraightUp) {
  IrcCompatMenuHeart h{};
  h.startX = 100;
  h.endX = 100;
  h.startY = 208;
  h.endY = -16;
  h.frames = 224;
  for (int f = 0; f <= 112; f++) IrcCompatMenuHeart_Update(&h);
  EXPECT_EQ(h.x, 100);
  EXPECT_EQ(h.y, 208 - 112);
  h = IrcCompatMenuHeart{};
  h.startX = 50;
  h.endX = 0;
  h.frames = 10;
  for (int f = 0; f <= 5; f++) IrcCompatMenuHeart_Update(&h);
  EXPECT_EQ(h.x, 25);
  // Past its frame count it takes a new path from the bottom.
  for (int f = 0; f < 6; f++) IrcCompatMenuHeart_Update(&h);
  EXPECT_EQ(h.frame, 0);
  EXPECT_EQ(h.startY, 208);
  EXPECT_GE(h.frames, 240);
}

TEST_F(IrcCompatMenuTest, TheLayersSlideEightyEightLinesInOneHundredTwentyFrames) {
  IrcCompatMenuEase e;
  IrcCompatMenuEase_Start(&e, 0, 88, 120);
  EXPECT_EQ(e.step, 3003);
  int frames = 1;
  while (!IrcCompatMenuEase_Update(&e)) {
    frames++;
    ASSERT_LT(e.value, 88);
  }
  EXPECT_EQ(frames, 120);
  EXPECT_EQ(e.value, 88);
  // No frames: no division by zero, the end at once.
  IrcCompatMenuEase_Start(&e, 0, 88, 0);
  EXPECT_TRUE(IrcCompatMenuEase_Update(&e));
  EXPECT_EQ(e.value, 88);
}

TEST_F(IrcCompatMenuTest, TheRankingWaitsTwelveFramesAndAPeerPastTheHandshakesStartsTheGames) {
  IrcCompatMenuParam p{};
  p.link = link_;
  IrcCompatMenuWork w{};
  w.param = &p;
  p.result = IRC_MENU_RESULT_RANKING;
  IrcCompatMenu_SetStep(&w, IrcCompatMenu_StepFinish);
  int frames = 0;
  while (!w.done && frames < 50) {
    w.step(&w, &w.stepSeq);
    frames++;
  }
  EXPECT_EQ(frames, 13);  // twelve frames of waiting, then the done flag
  EXPECT_EQ(w.frameCounter, 0);

  // The peer has announced stage 1, but the link is down: back to the menu.
  w = IrcCompatMenuWork{};
  w.param = &p;
  p.result = 9;
  IrcCompatMenu_SetStep(&w, IrcCompatMenu_StepPeerStarted);
  w.step(&w, &w.stepSeq);
  EXPECT_EQ(w.step, IrcCompatMenu_StepMenu);
  EXPECT_EQ(p.result, 9u);
  // Linked: stage 1 and result 0 at once.
  link_->connected = 1;
  IrcCompatMenu_SetStep(&w, IrcCompatMenu_StepPeerStarted);
  w.step(&w, &w.stepSeq);
  EXPECT_EQ(w.step, IrcCompatMenu_StepFinish);
  EXPECT_EQ(p.result, IRC_MENU_RESULT_MATCH);
  EXPECT_EQ(link_->ownCount, 1u);
}

// The bar's button: tile (19, 21).
constexpr int kBarX = 160, kBarY = 176;

TEST_F(IrcCompatMenuTest, RunWholeTheMenuShowsItsMessageAndLeavesByTheBarWithResultTwo) {
  for (u32 mode : {IRC_MENU_ENTRY_FIRST, IRC_MENU_ENTRY_MATCH}) {
    IrcCompatMenuParam p{};
    p.link = link_;
    p.entryMode = mode;
    CompatibleIrcSys_SetCount(link_, 3);
    QJL_ProcMgr *mgr = CreateGameProcManager(0);
    QueueGameProc(mgr, -1, &IRC_COMPAT_MENU_PROC_FUNCTIONS, &p);
    int frames = 0;
    while (frames < 400) {
      // A touch on the bar now and then: taken once the menu runs its steps.
      Touch(frames % 50 == 20 ? kBarX : -1, kBarY);
      QJL_FadeUpdate();
      if (QJL_ProcMgrUpdate(mgr) == 0) break;
      frames++;
    }
    EXPECT_LT(frames, 400) << mode;
    EXPECT_EQ(p.result, IRC_MENU_RESULT_LEAVE) << mode;
    // Both roads clear the link's stage counts.
    EXPECT_EQ(link_->ownCount, 0u);
    FreeGameProcManager(mgr);
  }
}

// The menu's picture after its fade-in: the emblem and the let-go hearts in
// the upper screen's OAM, the message window framed on layer 5 and its
// letters drawn, each button's label window on layer 2.
TEST_F(IrcCompatMenuTest, TheMenuDrawsItsEmblemHeartsWindowsAndLabels) {
  QJL_TextRndInitColorIndexLUT();
  Log(3);
  IrcCompatMenuParam p{};
  p.link = link_;
  QJL_ProcMgr *mgr = CreateGameProcManager(0);
  QueueGameProc(mgr, -1, &IRC_COMPAT_MENU_PROC_FUNCTIONS, &p);
  IrcCompatMenuWork *w = nullptr;
  for (int f = 0; f < 150; f++) {
    Touch();
    QJL_FadeUpdate();
    ASSERT_NE(QJL_ProcMgrUpdate(mgr), 0);
    QJL_VBlankUpdate();
    w = mgr->current ? (IrcCompatMenuWork *)mgr->current->work : nullptr;
  }
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(w->hearts.count, 3);
  EXPECT_GE(w->hearts.moving, 3);
  // Shown upper-screen sprites: the emblem (a 16 x 16 cell about (129, 104))
  // and three hearts (the kit's screens share one space, so the bar's
  // sprite may be there too).
  u32 shown = 0;
  bool emblem = false;
  for (u32 i = 0; i < 128; i++) {
    u16 a0, a1;
    std::memcpy(&a0, s_HW_DB_OAM + i * 8, 2);
    std::memcpy(&a1, s_HW_DB_OAM + i * 8 + 2, 2);
    if ((a0 & 0x300) == 0x200 || (a0 & 0xFF) == 192) continue;
    shown++;
    emblem = emblem || ((a0 & 0xFF) == 96 && (a1 & 0x1FF) == 121);
  }
  EXPECT_TRUE(emblem);
  EXPECT_GE(shown, 4u);
  // The message window at tile (1, 18) in palette 8, its frame in palette 6.
  const u16 *scr5 = QJL_BGSysIsScrHeapExists(5);
  ASSERT_NE(scr5, nullptr);
  EXPECT_EQ(scr5[18 * 32 + 1] >> 12, 8);
  EXPECT_NE(scr5[18 * 32 + 1] & 0x3FF, 0);
  EXPECT_EQ(scr5[17 * 32 + 0] >> 12, 6);
  EXPECT_EQ(scr5[17 * 32 + 0] & 0x3FF, w->graphics.frameChars & 0xFFFF);
  ASSERT_NE(w->main.window, nullptr);
  const QJL_Bitmap *b = BmpWin_GetBitmap(w->main.window);
  const u8 *px = QJL_BitmapGetPixelData(b);
  bool letters = false;
  for (u32 i = 0; i < QJL_BitmapCalcPixelDataSize(b) && !letters; i++) letters = px[i] != 0xFF;
  EXPECT_TRUE(letters) << "message " << w->main.message;
  for (u32 i = 0; i < IRC_COMPAT_MENU_BUTTONS; i++) {
    ASSERT_NE(w->buttons.labels[i], nullptr) << i;
    EXPECT_EQ(BmpWin_GetPosX(w->buttons.labels[i]), sIrcCompatMenuButtonDefs[i].x + 4) << i;
    EXPECT_EQ(BmpWin_GetSizeY(w->buttons.labels[i]), sIrcCompatMenuButtonDefs[i].height - 2) << i;
  }
  FreeGameProcManager(mgr);
}

} // namespace

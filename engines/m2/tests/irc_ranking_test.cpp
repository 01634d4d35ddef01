// The compatibility ranking as the checker's menu opens it: the list scrolls
// by itself to the partner recorded last, the rows' texts are drawn, the
// bar's button leaves it, and the checker's menu comes back.
#include <cstring>
#include <functional>

#include "hid_frames.h"
#include "m2_test.h"
#include "sound_system_fixture.h"

#include "m2/bg_sys.h"
#include "m2/bitmap.h"
#include "m2/cl_act.h"
#include "m2/fade.h"
#include "m2/game_system.h"
#include "m2/heap.h"
#include "m2/irc_compatible.h"
#include "m2/irc_ranking.h"
#include "m2/main.h"
#include "m2/ovl.h"
#include "m2/proc.h"
#include "m2/save_control.h"
#include "m2/trainer_log.h"

namespace irc_ranking_test {

using namespace QZ_NS;
using m2test::M2Test;

class IrcRankingScreen : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    StartWithCreatureData();
    QJL_OvlManagerInit(0, 20, 4, 4);
    mainBackupSystemInit(7, [](int) {}, [](int) {});
    SaveControl_Create(7);
    sWork = &frame_;
    VBlankTasks(&frame_);
    m2test::StartSoundLibrary();
    UseBagScreens();
    for (const char *a : {"a/0/9/3", "a/0/7/6", "a/0/0/7"}) UseKitArchive(a);
    m2test::QuietInput();
  }
  void TearDown() override {
    m2test::EndSoundLibrary();
    SaveControl_Free();
    sWork = nullptr;
    M2Test::TearDown();
  }
  // The log: `count` partners, scores falling from 120, the one at `newest`
  // recorded last.
  void Log(u32 count, s32 newest) {
    TrainerLogSave *log = TrainerLogSave_Get(SaveControl_GetInstance());
    TrainerLogSave_Init(log);
    const u16 name[8] = {'P', 0xFFFF};
    for (u32 i = 0; i < count; i++)
      if ((s32)i != newest) TrainerLogSave_AddTrainer(log, name, 120 - i, i % 2 == 0, 1, 1, 100 + i, 10, 0, 0, FALSE);
    if (newest >= 0)
      TrainerLogSave_AddTrainer(log, name, 120 - (u32)newest, TRUE, 1, 1, 100 + (u32)newest, 10, 0, 0, FALSE);
  }
  // The ranking's work while it runs under the checker, or null.
  IrcRankingWork *Ranking() {
    QJL_Proc *top = mgr_ ? mgr_->current : nullptr;
    if (!top || !top->work || top->funcs.main != IRC_COMPATIBLE_PROC_FUNCTIONS.main) return nullptr;
    QJL_ProcMgr *inner = ((IrcCompatibleWork *)top->work)->runner.mgr;
    QJL_Proc *p = inner ? inner->current : nullptr;
    return p && p->work && p->funcs.main == IRC_RANKING_PROC_FUNCTIONS.main && p->state == PROC_STATE_MAIN
               ? (IrcRankingWork *)p->work
               : nullptr;
  }
  bool Frame(int x = -1, int y = 0) {
    m2test::TouchAt(-1, 0);
    QJL_HIDUpdate(GCTX_HIDGetInstance());
    m2test::TouchAt(x, y);
    QJL_HIDUpdate(GCTX_HIDGetInstance());
    QJL_FadeUpdate();
    const bool running = QJL_ProcMgrUpdate(mgr_) != 0;
    QJL_VBlankUpdate();
    return running;
  }
  bool Until(const std::function<bool()> &done, int frames = 600) {
    for (int i = 0; i < frames; i++) {
      if (done()) return true;
      Frame();
    }
    return done();
  }
  // From the checker's menu: the ranking's button, then the ranking's steps
  // until it takes input.
  void OpenRanking() {
    none_ = nullptr;  // the ranking makes its own game data
    mgr_ = CreateGameProcManager(0);
    QueueGameProc(mgr_, -1, &IRC_COMPATIBLE_PROC_FUNCTIONS, &none_);
    for (int i = 0; i < 400 && !Ranking(); i++) Frame(i % 40 == 30 ? 128 : -1, 100);
    ASSERT_NE(Ranking(), nullptr) << "the menu's second button opens the ranking";
    ASSERT_TRUE(Until([&] { return Ranking() && Ranking()->steps.step == IrcRanking_StepInput; }));
  }
  // The bar touched now and then until the checker has ended.
  void Leave() {
    int frames = 0;
    for (; frames < 800; frames++)
      if (!Frame(frames % 50 == 20 ? 160 : -1, 176)) break;
    EXPECT_LT(frames, 800) << "the ranking and then the checker leave by their bars";
    FreeGameProcManager(mgr_);
    mgr_ = nullptr;
  }
  GameSystem *none_ = nullptr;
  QJL_ProcMgr *mgr_ = nullptr;
  QJL_FrameWork frame_{};
};

bool Drawn(const BmpWin *w) {
  if (!w) return false;
  const QJL_Bitmap *b = BmpWin_GetBitmap(w);
  const u8 *p = QJL_BitmapGetPixelData(b);
  for (u32 i = 0; i < QJL_BitmapCalcPixelDataSize(b); i++)
    if (p[i]) return true;
  return false;
}

TEST_F(IrcRankingScreen, OpensFromTheMenuScrollsToTheNewestPartnerAndLeavesByTheBar) {
  Log(30, 20);
  OpenRanking();
  if (HasFatalFailure()) return;
  IrcRankingWork *w = Ranking();
  EXPECT_EQ(w->data->count, 30u);
  EXPECT_EQ(IrcRankingList_FindSelf(&w->list), 24 * 20);
  EXPECT_GE(IrcRankingList_GetScroll(&w->list), 288) << "scrolled until the newest row is in view";
  EXPECT_EQ(IrcRankingList_GetScroll(&w->list) % 24, 0) << "the scroll rests on a row";
  EXPECT_EQ(w->list.topRow, IrcRankingList_GetScroll(&w->list) / 24);
  EXPECT_TRUE(Drawn(w->list.windows[0]) && Drawn(w->list.windows[1])) << "rows on both screens";
  for (const IrcRankingLabel &l : w->labels) {
    EXPECT_NE(l.actor, nullptr);
    EXPECT_EQ(l.pending, 0u) << "each heading printed and sent to its sprites";
    const u8 *p = QJL_BitmapGetPixelData(l.bitmap);
    bool ink = false;
    for (u32 i = 0; i < QJL_BitmapCalcPixelDataSize(l.bitmap); i++) ink |= p[i] != 0;
    EXPECT_TRUE(ink);
  }
  Leave();
}

TEST_F(IrcRankingScreen, AnEmptyLogEndsTheAutoScrollAtOnce) {
  Log(0, -1);
  OpenRanking();
  if (HasFatalFailure()) return;
  IrcRankingWork *w = Ranking();
  EXPECT_EQ(w->data->count, 0u);
  EXPECT_EQ(IrcRankingList_GetScroll(&w->list), 0);
  EXPECT_EQ(IrcRankingList_GetScrollMax(&w->list), 0);
  EXPECT_EQ(w->autoScroll, 0) << "no fling was started";
  EXPECT_FALSE(Drawn(w->list.windows[0]));
  Leave();
}

// Once scrolled: each row shown is tiled by the row pattern in its colour
// on the upper and the lower tile frame, and every row's icon follows the
// scroll on both screens, shown only while on them.
TEST_F(IrcRankingScreen, RowsAreTiledInTheirColourAndTheirIconsFollowTheScroll) {
  Log(30, 20);
  OpenRanking();
  if (HasFatalFailure()) return;
  IrcRankingWork *w = Ranking();
  const s32 scroll = IrcRankingList_GetScroll(&w->list), top = scroll / 24;
  ASSERT_GT(top, 0);
  // The upper frame shows row `top` from tile row 4, the lower row top + 4 from row 0.
  const struct {
    u32 frame, tileRow;
    s32 row;
  } shown[] = {{1, 4, top}, {1, 1, top - 1}, {5, 0, top + 4}};
  for (const auto &c : shown) {
    const u16 *scr = QJL_BGSysIsScrHeapExists(c.frame);
    ASSERT_NE(scr, nullptr);
    const u16 base = (u16)(w->rowChars[c.frame == 1 ? 0 : 1] & 0xFFFF);
    const u32 colour = IrcRankingEntry_GetColour(w->list.rows[c.row].entry);
    for (u32 y = 0; y < 3; y++)
      for (u32 x = 0; x < 32; x += 31) {
        const u16 e = scr[(c.tileRow + y) * 32 + x];
        EXPECT_EQ(e & 0x3FF, base + (y == 1 ? 2 : 1)) << c.frame << " row " << c.row;
        EXPECT_EQ(e >> 12, colour) << c.frame << " row " << c.row;
      }
  }
  u32 shownIcons[2] = {0, 0};
  for (u32 i = 0; i < w->list.count; i++) {
    const IrcRankingRow &r = w->list.rows[i];
    for (u16 s = 0; s < 2; s++) {
      ASSERT_NE(r.icons[s], nullptr) << i;
      const s32 y = (s == 0 ? 82 : -112) + 24 * (s32)i - scroll;
      EXPECT_EQ(ClActor_GetSurfacePosAxis(r.icons[s], 1, s), y) << i;
      EXPECT_EQ(ClActor_GetSurfacePosAxis(r.icons[s], 0, s), 232) << i;
      EXPECT_EQ(ClActor_IsVisible(r.icons[s]) != 0, y > -16 && y < 208) << i << " on " << s;
      shownIcons[s] += ClActor_IsVisible(r.icons[s]) ? 1 : 0;
    }
  }
  EXPECT_GT(shownIcons[0], 0u);
  EXPECT_GT(shownIcons[1], 0u);
  Leave();
}

} // namespace irc_ranking_test

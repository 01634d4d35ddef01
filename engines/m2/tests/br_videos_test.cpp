// The recorder's online video screens, opened from the recorder's online
// top menu as a player does: a ranking's download that ends offline at the
// no-connection message (never before its 97 frames) and a touch back to the
// menu; the search's conditions, refused with none, handed to the ranking
// screen whole; the number input's groups, backspace and confirm, whose
// number the record view fetches. Then the ranking's list beside its icons
// with a list of 3 and of 30 entries, and an entry opened in the record view.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "host/host_services.h"
#include "xnc/xnc_offline.h"

#include "hid_frames.h"
#include "m2_test.h"
#include "m2/app_params.h"
#include "m2/battle_rec.h"
#include "m2/br_bvrank.h"
#include "m2/br_bvsearch.h"
#include "m2/br_codein.h"
#include "m2/br_core.h"
#include "m2/br_main.h"
#include "m2/br_proc_sys.h"
#include "m2/br_record.h"
#include "m2/cl_act.h"
#include "m2/fade.h"
#include "m2/game_data.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/ovl.h"
#include "m2/player_info.h"
#include "m2/proc.h"
#include "m2/qdz_profile.h"
#include "m2/save_control.h"
#include "m2/strbuf.h"
#include "m2/text_rnd.h"
#include "m2/vosk_net.h"
#include "m2/br_vosksearch.h"
#include "m2/voskzuv.h"
#include "m2/wifibattlematch_util.h"

namespace br_videos_test {

using m2test::M2Test;
using namespace QZ_NS;

enum : u16 { SE_VID_PROMPT = 1791, SE_VID_TOUCH = 1795, SE_VID_REFUSED = 1796 };

void *BrVideosTestAlloc(s32, u32 size, s32) { return std::malloc(size); }
void BrVideosTestFree(s32, void *block, u32) { std::free(block); }

std::string BrVideosText(const BrMsgWin *w) {
  if (!w) return "<none>";
  std::string s;
  const u16 *c = QJL_StrBufGetStringPtr(w->str);
  for (u32 i = 0; i < QJL_StrBufGetCharCount(w->str); i++) s += (char)c[i];
  return s;
}

// The recorder's set-up the screens share: the kit's archives, the text
// renderer and a new game.
class BrVideosBase : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    StartWithCreatureData();
    for (const char *a : {"a/1/3/4", "a/0/2/3", "a/0/0/5", "a/1/9/5", "a/0/0/7", "a/1/3/7", "a/0/9/7"})
      if (!std::filesystem::exists(a)) UseKitArchive(a);
    QJL_TextRndInit(0);
    QJL_OvlManagerInit(0, 20, 4, 4);
    mainBackupSystemInit(0, nullptr, nullptr);
    SaveControl_Create(0);
    gd_ = GameData_Create(0);
    XNC_InitForProduction(nullptr, 0, BrVideosTestAlloc, BrVideosTestFree);
    hid_ = m2test::QuietInput();
  }
  void TearDown() override {
    GameData_Free(gd_);
    SaveControl_Free();
    M2Test::TearDown();
  }
  size_t Count(u16 se) const { return (size_t)std::count(m2test::gSounds.begin(), m2test::gSounds.end(), se); }
  GameData *gd_ = nullptr;
  QJL_HID *hid_ = nullptr;
};

// The whole recorder in its online video mode, as the online entry queues it.
class BrVideosFromTheMenu : public BrVideosBase {
 protected:
  void SetUp() override {
    BrVideosBase::SetUp();
    mgr_ = QJL_ProcMgrCreate(0);
    param_ = {1, gd_, 0, 0};
    QJL_ProcMgrQueueProc(mgr_, -1, &BR_MAIN_PROC_FUNCTIONS, &param_);
  }
  void TearDown() override {
    m2test::TouchAt(-1, 0);
    for (int i = 0; i < 3000 && running_; i++) Tick();
    QJL_ProcMgrFree(mgr_);
    BrVideosBase::TearDown();
  }
  void Tick() {
    QJL_HIDUpdate(hid_);
    running_ = QJL_ProcMgrUpdate(mgr_) != 0;
    QJL_FadeUpdate();
    PORT_Sleep(0);  // the data service client's thread
  }
  BrCoreWork *Core() {
    QJL_Proc *p = mgr_->current;
    if (!p || p->funcs.init != BR_MAIN_PROC_FUNCTIONS.init || !p->work) return nullptr;
    QJL_Proc *core = ((BrMainWork *)p->work)->procSys.procMgr->current;
    return core && core->funcs.init == BR_CORE_PROC_FUNCTIONS.init ? (BrCoreWork *)core->work : nullptr;
  }
  BrData *Data() { return mgr_->current ? &((BrMainWork *)mgr_->current->work)->data : nullptr; }
  QJL_Proc *ScreenProc() {
    BrCoreWork *cw = Core();
    QJL_Proc *s = cw && cw->procSys && cw->procSys->procMgr ? cw->procSys->procMgr->current : nullptr;
    return s && s->state == PROC_STATE_MAIN ? s : nullptr;
  }
  template <typename Work>
  Work *Screen(const PROC_FUNCTIONS &funcs) {
    QJL_Proc *s = ScreenProc();
    return s && s->funcs.init == funcs.init ? (Work *)s->work : nullptr;
  }
  template <typename Param>
  Param *ScreenParam(const PROC_FUNCTIONS &funcs) {
    QJL_Proc *s = ScreenProc();
    return s && s->funcs.init == funcs.init ? (Param *)s->param : nullptr;
  }
  bool TapUntil(int x, int y, u16 se, int frames = 900) {
    const size_t before = Count(se);
    for (int i = 0; i < frames; ++i) {
      m2test::TouchAt(i % 4 == 0 ? x : -1, y);
      Tick();
      if (Count(se) > before) {
        m2test::TouchAt(-1, 0);
        Tick();
        return true;
      }
    }
    m2test::TouchAt(-1, 0);
    return false;
  }
  void TouchOnce(int x, int y) {
    m2test::TouchAt(x, y);
    Tick();
    m2test::TouchAt(-1, 0);
    Tick();
  }
  template <typename Work>
  Work *Await(const PROC_FUNCTIONS &funcs, int frames = 900) {
    m2test::TouchAt(-1, 0);
    for (int i = 0; i < frames; ++i) {
      if (Work *w = Screen<Work>(funcs)) return w;
      Tick();
    }
    return nullptr;
  }
  // Past the opening's prompt to the online top menu, then its button at
  // height y1 (a sub-menu) and the sub-menu's at y2 (a screen).
  bool OpenScreen(int y1, int y2) {
    return TapUntil(128, 96, SE_VID_PROMPT) && TapUntil(100, y1, SE_VID_TOUCH) && TapUntil(100, y2, SE_VID_TOUCH);
  }
  // The ranking screen's download step until it waits for the touch that
  // leaves; the frames it waited.
  int AwaitDownloadEnd(BrBvRankWork *w, std::string *textAt96) {
    int frames = 0;
    for (; frames < 30000; frames++) {
      if (w->seq->step == BrBvRank_SeqDownload && w->seq->counter == 3) break;
      if (w->seq->step == BrBvRank_SeqDownload && w->counter == BR_BVRANK_DOWNLOAD_WAIT) *textAt96 = BrVideosText(w->text);
      Tick();
    }
    return frames;
  }
  QJL_ProcMgr *mgr_ = nullptr;
  BrMainParam param_{};
  bool running_ = true;
};

TEST_F(BrVideosFromTheMenu, ARankingOfflineEndsAtTheNoConnectionMessageAfterItsWaitAndATouchReturnsToTheMenu) {
  ASSERT_TRUE(OpenScreen(40, 80)) << "the rankings' menu and its second ranking";
  BrBvRankWork *w = Await<BrBvRankWork>(BR_BVRANK_PROC_FUNCTIONS);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->param->listKind, 1u);
  EXPECT_EQ(Data()->rankKind, 1u);
  BrNet *net = Core()->net;
  ASSERT_NE(net, nullptr);
  for (int i = 0; i < 300 && !(w->seq->step == BrBvRank_SeqDownload && w->seq->counter == 1); i++) Tick();
  ASSERT_EQ(w->seq->step, BrBvRank_SeqDownload);
  EXPECT_EQ(BrVideosText(w->text), "R318");
  EXPECT_EQ(net->kind, (u32)BR_NET_VIDEO_LIST3) << "the second ranking is the service's list 3";
  std::string at96;
  const int frames = AwaitDownloadEnd(w, &at96);
  ASSERT_LT(frames, 30000);
  EXPECT_GT(frames, 96) << "never shorter than the download wait";
  EXPECT_EQ(at96, "R318") << "no result before the 97th frame";
  EXPECT_EQ(BrVideosText(w->text), "R" + std::to_string(283 + VOSK_NET_ERR_TOKEN));
  EXPECT_EQ(Data()->videoList.count, 0);
  EXPECT_EQ(w->listCreated, 0u) << "no list without a download";
  // One touch leaves: back to the rankings' menu.
  ASSERT_TRUE(TapUntil(60, 60, SE_VID_TOUCH));
  for (int i = 0; i < 300 && Screen<void>(BR_BVRANK_PROC_FUNCTIONS); i++) Tick();
  EXPECT_EQ(Screen<void>(BR_BVRANK_PROC_FUNCTIONS), nullptr);
  BrMenuParam *menu = nullptr;
  for (int i = 0; i < 300 && !(menu = ScreenParam<BrMenuParam>(BR_MENU_PROC_FUNCTIONS)); i++) Tick();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->menuId, 7u);
  EXPECT_FALSE(BrNet_IsFailed(net)) << "a refused download is not a lost connection";
}

TEST_F(BrVideosFromTheMenu, TheSearchRefusesNoConditionTogglesTheAreaAndHandsItsConditionsToTheRanking) {
  PlayerInfo_SetCountryAndProvince(GetGameDataPlayerInfo(gd_), 0, 0);
  ASSERT_TRUE(OpenScreen(80, 40)) << "the search's menu and its search button";
  BrBvSearchWork *w = Await<BrBvSearchWork>(BR_BVSEARCH_PROC_FUNCTIONS);
  ASSERT_NE(w, nullptr);
  BrBvSearchParam *p = ScreenParam<BrBvSearchParam>(BR_BVSEARCH_PROC_FUNCTIONS);
  for (int i = 0; i < 300 && ScreenProc()->seq != 3; i++) Tick();
  ASSERT_EQ(ScreenProc()->seq, 3);
  EXPECT_EQ(p->cond.species, 0xFFFF);
  EXPECT_EQ(p->cond.region, 255);
  EXPECT_EQ(p->cond.mode, (u32)BR_BVSEARCH_MODE_NONE);

  // No condition: refused, the page stays.
  size_t refused = Count(SE_VID_REFUSED);
  TouchOnce(200, 168);
  EXPECT_EQ(Count(SE_VID_REFUSED), refused + 1);
  EXPECT_EQ(BrVideosText(w->text), "R108");
  EXPECT_EQ(ScreenProc()->seq, 3);
  // No registered place: the area is refused too.
  TouchOnce(100, 96);
  EXPECT_EQ(Count(SE_VID_REFUSED), refused + 2);
  EXPECT_EQ(BrVideosText(w->text).rfind("Rec ", 0), 0u) << "message 120";
  EXPECT_EQ(p->cond.country, 255);
  // A country without a province sets the area (region 0); twice clears it.
  PlayerInfo_SetCountryAndProvince(GetGameDataPlayerInfo(gd_), 9, 0);
  TouchOnce(100, 96);
  EXPECT_EQ(p->cond.country, 9);
  EXPECT_EQ(p->cond.region, 0);
  EXPECT_EQ(BrVideosText(w->summary[5]), "R24");
  TouchOnce(100, 96);
  EXPECT_EQ(p->cond.country, 255);
  EXPECT_EQ(p->cond.region, 255);
  EXPECT_EQ(BrVideosText(w->summary[5]), "R117");

  // The creature page: back keeps no creature; a chosen one is the
  // condition.
  VoskZuv_SetSeenSex(GameData_GetVoskzuv(gd_), 2, 0, FALSE);
  for (bool choose : {false, true}) {
    TouchOnce(100, 64);
    EXPECT_EQ(BrVideosText(w->text), "R106");
    for (int i = 0; i < 300 && !(w->page == BR_BVSEARCH_PAGE_VOSK && w->vosk &&
                                 w->vosk->state == BR_VOSKSEARCH_PAGE_LETTERS);
         i++)
      Tick();
    ASSERT_NE(w->vosk, nullptr);
    if (choose) {
      TouchOnce(32, 40);  // letter group 0
      for (int i = 0; i < 300 && w->vosk->state != BR_VOSKSEARCH_PAGE_LIST; i++) Tick();
      TouchOnce(60, 20);  // its first row
    } else {
      TouchOnce(120, 168);  // back
    }
    for (int i = 0; i < 300 && !(w->page == BR_BVSEARCH_PAGE_MENU && ScreenProc()->seq == 3); i++) Tick();
    ASSERT_EQ(w->page, (u32)BR_BVSEARCH_PAGE_MENU) << choose;
    EXPECT_EQ(p->cond.species, choose ? 2 : 0xFFFF);
  }
  // Entering the creature page again clears it; back leaves it cleared.
  TouchOnce(100, 64);
  for (int i = 0; i < 300 && !(w->vosk && w->vosk->state == BR_VOSKSEARCH_PAGE_LETTERS); i++) Tick();
  EXPECT_EQ(p->cond.species, 0xFFFF);
  TouchOnce(120, 168);
  for (int i = 0; i < 300 && !(w->page == BR_BVSEARCH_PAGE_MENU && ScreenProc()->seq == 3); i++) Tick();
  EXPECT_EQ(BrVideosText(w->summary[3]), "R117");

  // The mode page: its second row is mode 1.
  TouchOnce(100, 32);
  EXPECT_EQ(BrVideosText(w->text), "R105");
  for (int i = 0; i < 300 && !(w->page == BR_BVSEARCH_PAGE_MODE && ScreenProc()->seq == 3); i++) Tick();
  ASSERT_EQ(w->page, (u32)BR_BVSEARCH_PAGE_MODE);
  TouchOnce(100, 40);
  for (int i = 0; i < 300 && !(w->page == BR_BVSEARCH_PAGE_MENU && ScreenProc()->seq == 3); i++) Tick();
  ASSERT_EQ(w->page, (u32)BR_BVSEARCH_PAGE_MENU);
  EXPECT_EQ(p->cond.mode, 1u);
  EXPECT_EQ(BrVideosText(w->summary[1]), "R206");

  // Search with that one condition: the ranking screen gets the block.
  const size_t touches = Count(SE_VID_TOUCH);
  TouchOnce(200, 168);
  EXPECT_EQ(Count(SE_VID_TOUCH), touches + 1);
  BrBvRankWork *rank = Await<BrBvRankWork>(BR_BVRANK_PROC_FUNCTIONS);
  ASSERT_NE(rank, nullptr);
  const BrBvSearchCond &c = rank->param->search;
  EXPECT_EQ(rank->param->listKind, (u32)BR_BVRANK_KIND_SEARCH);
  EXPECT_EQ(c.species, 0xFFFF);
  EXPECT_EQ(c.country, 255);
  EXPECT_EQ(c.region, 255);
  EXPECT_EQ(c.mode, 1u);
  BrNet *net = Core()->net;
  for (int i = 0; i < 300 && !(rank->seq->step == BrBvRank_SeqDownload && rank->seq->counter == 1); i++) Tick();
  EXPECT_EQ(BrVideosText(rank->text), "R331");
  EXPECT_EQ(net->kind, (u32)BR_NET_VIDEO_SEARCH);
  BrBvSearchCond sent;
  std::memcpy(&sent, &net->param[0], sizeof sent);
  EXPECT_EQ(std::memcmp(&sent, &c, sizeof sent), 0) << "the block itself is the request's first word";
  std::string at96;
  ASSERT_LT(AwaitDownloadEnd(rank, &at96), 30000);
  EXPECT_EQ(at96, "R331");

  // Back from the results: the search again, with every condition cleared.
  ASSERT_TRUE(TapUntil(60, 60, SE_VID_TOUCH));
  w = Await<BrBvSearchWork>(BR_BVSEARCH_PROC_FUNCTIONS);
  ASSERT_NE(w, nullptr);
  p = ScreenParam<BrBvSearchParam>(BR_BVSEARCH_PROC_FUNCTIONS);
  EXPECT_EQ(p->cond.mode, (u32)BR_BVSEARCH_MODE_NONE);
  EXPECT_EQ(p->cond.species, 0xFFFF);
}

class BrVideosNumber : public BrVideosFromTheMenu {
 protected:
  BrCodeInWork *Input() {
    BrCodeInProcWork *s = Screen<BrCodeInProcWork>(BR_CODEIN_PROC_FUNCTIONS);
    return s ? s->codeIn : nullptr;
  }
  // Waits until the input takes touches again.
  void Settle() {
    for (int i = 0; i < 60; i++) {
      BrCodeInWork *c = Input();
      if (c && c->state == BR_CODEIN_STATE_INPUT && c->next == BR_CODEIN_NEXT_NONE && c->frames > 1) return;
      Tick();
    }
  }
  void Press(int x, int y) {
    Settle();
    TouchOnce(x, y);
    Settle();
  }
  void Key(u32 d) { Press(40 + 32 * (d % 5), 80 + 32 * (d / 5)); }
  void Back() { Press(72, 160); }
  // The screen leaves soon after: read the input at once.
  void Confirm() {
    Settle();
    TouchOnce(184, 160);
  }
};

TEST_F(BrVideosNumber, GroupsBackspaceAndConfirmMakeTheNumberTheRecordViewFetches) {
  ASSERT_TRUE(OpenScreen(80, 80)) << "the search's menu and its number input";
  BrCodeInWork *c = nullptr;
  for (int i = 0; i < 600 && !(c = Input()); i++) Tick();
  ASSERT_NE(c, nullptr);
  Settle();
  ASSERT_EQ(c->total, 12);
  EXPECT_EQ(c->focus, 1);
  EXPECT_EQ(c->cursor[0].value, 0);
  // The last digit of group 1 moves the focus to group 2's first digit.
  Key(1);
  EXPECT_EQ(c->cursor[0].value, 1);
  Key(2);
  EXPECT_EQ(c->focus, 2);
  EXPECT_EQ(c->cursor[0].value, 2);
  EXPECT_EQ(c->digit[1].large, 0);
  EXPECT_EQ(c->digit[2].large, 1);
  // Backspace on group 2's first digit: back to group 1's last, which keeps
  // its value.
  Back();
  EXPECT_EQ(c->focus, 1);
  EXPECT_EQ(c->cursor[0].value, 1);
  EXPECT_EQ(c->digit[1].value, 3) << "digit 2";
  // A small digit of group 3 focuses that group at its first digit.
  s16 x = 0, y = 0;
  ClActor_GetSurfacePos(c->digit[10].actor, &x, &y, 1);
  Press(x, y);
  EXPECT_EQ(c->focus, 3);
  EXPECT_EQ(c->cursor[0].value, 7);
  Key(9);
  EXPECT_EQ(c->digit[7].value, 10);
  // Touches while the focus moves do nothing.
  Settle();
  ClActor_GetSurfacePos(c->digit[3].actor, &x, &y, 1);
  TouchOnce(x, y);  // focus group 2
  ASSERT_EQ(c->state, (s32)BR_CODEIN_STATE_MOVE);
  TouchOnce(184, 160);  // confirm, ignored mid-move
  EXPECT_EQ(c->result, (s32)BR_CODEIN_RESULT_NONE);
  Settle();
  EXPECT_EQ(c->focus, 2);
  // Confirm: blanks are 0s; the number is the digits' decimal value.
  Confirm();
  EXPECT_EQ(c->result, (s32)BR_CODEIN_RESULT_DECIDE);
  EXPECT_EQ(c->number, 120000090000ull);
  for (int i = 0; i < 12; i++) EXPECT_GE(c->digit[i].value, 1) << i;
  BrRecordWork *view = Await<BrRecordWork>(BR_RECORD_PROC_FUNCTIONS);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->param->mode, (u32)BR_RECORD_MODE_NUMBER);
  EXPECT_EQ(view->param->videoNumber, 120000090000ull);
  EXPECT_EQ(Data()->recordKind, (u32)BR_RECORD_MODE_NUMBER) << "kept for the return from a replay";
  for (int i = 0; i < 30000 && !(view->seq->step == BrRecord_SeqDownloadOutline && view->seq->counter == 11); i++)
    Tick();
  EXPECT_EQ(Core()->net->param[0], 120000090000ull) << "the fetch asks for that number";
  ASSERT_TRUE(TapUntil(60, 60, SE_VID_TOUCH));
  // Back at a fresh input: backspace on the first digit leaves for the menu.
  c = nullptr;
  for (int i = 0; i < 600 && !(c = Input()); i++) Tick();
  ASSERT_NE(c, nullptr);
  Settle();
  EXPECT_EQ(c->digit[0].value, 0);
  Back();
  BrMenuParam *menu = nullptr;
  for (int i = 0; i < 300 && !(menu = ScreenParam<BrMenuParam>(BR_MENU_PROC_FUNCTIONS)); i++) Tick();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->menuId, 6u);
}

TEST_F(BrVideosNumber, TwelveDigitsUnfocusAndBackspaceRefocusesTheLast) {
  ASSERT_TRUE(OpenScreen(80, 80));
  BrCodeInWork *c = nullptr;
  for (int i = 0; i < 600 && !(c = Input()); i++) Tick();
  ASSERT_NE(c, nullptr);
  const u32 digits[12] = {0, 7, 1, 2, 3, 4, 5, 6, 7, 8, 9, 1};
  for (u32 d : digits) Key(d);
  EXPECT_EQ(c->focus, 0);
  EXPECT_FALSE(ClActor_IsVisible(c->cursor[0].actor));
  Key(5);  // no group: nothing
  EXPECT_EQ(c->digit[11].value, 2);
  Back();
  EXPECT_EQ(c->focus, 3);
  EXPECT_EQ(c->cursor[0].value, 11);
  EXPECT_EQ(c->digit[11].value, 2) << "refocusing clears nothing";
  Back();
  EXPECT_EQ(c->digit[11].value, 0);
  EXPECT_EQ(c->cursor[0].value, 10) << "backspace clears, then steps back";
  Key(3);
  BrCodeInProcWork *s = Screen<BrCodeInProcWork>(BR_CODEIN_PROC_FUNCTIONS);
  ASSERT_NE(s, nullptr);
  Confirm();
  EXPECT_EQ(c->number, 71234567830ull) << "the leading 0 does not survive; the blank is a 0";
  EXPECT_EQ(QJL_StrBufGetCharCount(s->param->text), 12u);
}

// ---------------------------------------------------------------- the list

// The ranking and record screens on a stack of their own over the recorder's
// real resources, with the list as a download leaves it in the recorder's
// data (offline nothing can be downloaded).
BrBvRankParam gBrVideosRankParam;
BrRecordParam gBrVideosRecordParam;
void BrVideosRankBefore(void *work, void *, void *, u32) { *(BrBvRankParam *)work = gBrVideosRankParam; }
void BrVideosRecordBefore(void *work, void *, void *, u32) { *(BrRecordParam *)work = gBrVideosRecordParam; }

class BrVideosList : public BrVideosBase {
 protected:
  void SetUp() override {
    BrVideosBase::SetUp();
    graphic_ = WifiBattleMatchGraphic_Create(1, 0);
    unit_ = WifiBattleMatchGraphic_GetClActUnit(graphic_);
    res_ = BrRes_Init(0, 1, 0);
    fade_ = BrFade_Init(0);
    BattleRec_Init(0);
    std::memset(&data_, 0, sizeof data_);
  }
  void TearDown() override {
    if (listUp_) BrBvRankList_Exit(&list_);
    if (sys_) BrProcSys_Exit(sys_);
    BrFade_Exit(fade_);
    BrRes_Exit(res_);
    WifiBattleMatchGraphic_Free(graphic_);
    freeVSPlayerBlkClearPtr();
    BrVideosBase::TearDown();
  }
  // Entry e's creatures: species 100 e + 1 onwards in the first `team`
  // slots; a name "U<e>".
  void Fill(s32 count, u32 team = 6) {
    BrVideoOutlineList &l = data_.videoList;
    l.count = count;
    for (s32 e = 0; e < count; e++) {
      BrVideoOutline &o = l.entries[e];
      std::memset(&o, 0, sizeof o);
      o.profile.name[0] = 'U';
      o.profile.name[1] = (u16)('A' + e);
      o.profile.name[2] = 0xFFFF;
      for (u32 s = 0; s < team; s++) o.header.species[s] = (u16)(1 + (e + s) % 17);
      o.header.mode = 1;
      o.header.id = 1000 + (u64)e;
      l.secure[e] = (u8)(e & 1);
    }
  }
  void MakeList(u16 top = 0) {
    pos_[0] = top;
    pos_[1] = 0;
    BrBvRankList_Init(&list_, &data_.videoList, res_, unit_, nullptr, nullptr, pos_, 0);
    listUp_ = true;
  }
  static G2dImageProxy Image(const ClActor *a) {
    G2dImageProxy p;
    std::memset(&p, 0, sizeof p);
    ClActor_GetImageProxy(a, &p);
    return p;
  }
  static G2dImageProxy SlotImage(s32 slot) {
    G2dImageProxy p;
    std::memset(&p, 0, sizeof p);
    ClActSys_GetCharProxy((u32)slot, &p);
    return p;
  }
  static bool Same(const G2dImageProxy &a, const G2dImageProxy &b) { return std::memcmp(&a, &b, sizeof a) == 0; }

  void OpenStack(u32 resumed) {
    for (u32 i = 0; i < 6; i++) rows_[i] = {nullptr, 4, 0xFFFFFFFFu, nullptr, nullptr};
    rows_[2] = {&BR_RECORD_PROC_FUNCTIONS, sizeof(BrRecordParam), 0xFFFFFFFFu, BrVideosRecordBefore, nullptr};
    rows_[5] = {&BR_BVRANK_PROC_FUNCTIONS, sizeof(BrBvRankParam), 0xFFFFFFFFu, BrVideosRankBefore, nullptr};
    BrBvRankParam &r = gBrVideosRankParam;
    r = {};
    r.listKind = 0;
    r.resumed = resumed;
    r.fade = fade_;
    r.clunit = unit_;
    r.res = res_;
    r.data = &data_;
    r.listPos = data_.rankPos;
    BrRecordParam &v = gBrVideosRecordParam;
    v = {};
    v.mode = BR_RECORD_MODE_LIST;
    v.fade = fade_;
    v.res = res_;
    v.cellUnit = unit_;
    v.gameData = gd_;
    v.playVideoNumber = &data_.playVideoNumber;
    v.data = &data_;
    v.replayFinished = &data_.replayFinished;
    sys_ = BrProcSys_Init(5, rows_, 6, nullptr, &recovery_, 0);
    r.procSys = v.procSys = sys_;
  }
  template <typename Work>
  Work *Top(const PROC_FUNCTIONS &funcs) {
    QJL_Proc *proc = sys_->procMgr->current;
    return proc && proc->funcs.init == funcs.init && proc->state == PROC_STATE_MAIN ? (Work *)proc->work : nullptr;
  }
  void Frame(int x = -1, int y = 0) {
    m2test::TouchAt(x, y);
    QJL_HIDUpdate(hid_);
    BrFade_Main(fade_);  // as the recorder's core runs them
    BrProcSys_Main(sys_);
  }
  WifiBattleMatchGraphic *graphic_ = nullptr;
  ClActUnit *unit_ = nullptr;
  BrRes *res_ = nullptr;
  BrFade *fade_ = nullptr;
  BrData data_;
  BrBvRankList list_{};
  bool listUp_ = false;
  u16 pos_[2] = {0, 0};
  BrProcData rows_[6];
  BrProcSys *sys_ = nullptr;
  BrProcRecovery recovery_{};
};

TEST_F(BrVideosList, TheShownCreaturesCloseUpTheirSlotsByTeamSize) {
  BrVideoOutline o;
  std::memset(&o, 0, sizeof o);
  const struct {
    u16 modeIndex;
    std::initializer_list<u32> slots;
    u32 shown[6];
  } cases[] = {
      {0, {0, 2, 4, 5}, {1, 3, 5, 6, 0, 0}},       // a team of four at places 0-3
      {0, {0, 6, 7, 11}, {1, 0, 0, 0, 0, 0}},      // the partner's slots are not shown
      {16, {0, 2, 3, 4, 6, 8}, {1, 3, 7, 9, 0, 0}},  // small teams: slots 0-2 and 6-8
      {22, {1, 5, 6, 7, 8, 9}, {2, 7, 8, 9, 0, 0}},
  };
  for (const auto &c : cases) {
    std::memset(o.header.species, 0, sizeof o.header.species);
    for (u32 s : c.slots) o.header.species[s] = (u16)(s + 1);
    o.header.mode = (u16)(3 * c.modeIndex + 1);
    BrBvRankVosk v;
    BrBvRank_GetVoskData(&o, &v);
    for (u32 p = 0; p < 6; p++) EXPECT_EQ(v.species[p], c.shown[p]) << c.modeIndex << " place " << p;
  }
}

TEST_F(BrVideosList, AListOfThreeHasThreeRowsOfIconsAndNeverScrollsThem) {
  Fill(3, 4);
  MakeList();
  EXPECT_EQ(list_.rows, 3u);
  for (u32 r = 0; r < 5; r++)
    for (u32 p = 0; p < 6; p++) {
      EXPECT_EQ(list_.icon[r][p] != nullptr, r < 3) << r << "," << p;
      if (list_.icon[r][p]) {
        EXPECT_EQ(ClActor_IsVisible(list_.icon[r][p]), p < 4) << r << "," << p;
      }
    }
  const G2dImageProxy before = Image(list_.icon[0][0]);
  BrBvRankList_ScrollIcons(&list_, 1, +1, 0);
  EXPECT_EQ(list_.ring, 0);
  EXPECT_TRUE(Same(Image(list_.icon[0][0]), before));
}

TEST_F(BrVideosList, ThirtyEntriesScrollTheirPicturesThroughARingOfSlotRows) {
  Fill(30);
  MakeList();
  ASSERT_EQ(list_.rows, 5u);
  EXPECT_EQ(list_.list->count, 30u);
  G2dImageProxy was[5][6];
  for (u32 r = 0; r < 5; r++)
    for (u32 p = 0; p < 6; p++) was[r][p] = Image(list_.icon[r][p]);
  // Down one: rows 0-3 show the former rows 1-4, row 4 entry 5 in the slots
  // that showed entry 0.
  BrBvRankList_ScrollIcons(&list_, 1, +1, 0);
  EXPECT_EQ(list_.ring, 1);
  for (u32 r = 0; r < 4; r++)
    for (u32 p = 0; p < 6; p++) EXPECT_TRUE(Same(Image(list_.icon[r][p]), was[r + 1][p])) << r << "," << p;
  for (u32 p = 0; p < 6; p++) {
    EXPECT_TRUE(Same(Image(list_.icon[4][p]), SlotImage(list_.iconChars[0][p]))) << p;
    EXPECT_TRUE(Same(Image(list_.icon[4][p]), was[0][p])) << "the same slot, its data rewritten";
  }
  // Up again: entry 0 comes back into the slots of the row that scrolled out.
  BrBvRankList_ScrollIcons(&list_, 0, -1, 0);
  EXPECT_EQ(list_.ring, 0);
  for (u32 r = 0; r < 5; r++)
    for (u32 p = 0; p < 6; p++) EXPECT_TRUE(Same(Image(list_.icon[r][p]), was[r][p])) << r << "," << p;
  BrBvRankList_Exit(&list_);
  listUp_ = false;
  // Back from the record view at top row 7: seven scrolls at creation.
  MakeList(7);
  EXPECT_EQ(list_.ring, 2);
  EXPECT_EQ(list_.list->scroll, 7u);
}

TEST_F(BrVideosList, ATouchOpensTheChosenEntryInTheRecordViewWhichShowsItsOutline) {
  Fill(3);
  data_.videoList.selected = 2;
  OpenStack(1);  // back from the record view: the list is shown at once
  BrBvRankWork *w = nullptr;
  for (int i = 0; i < 300 && !(w = Top<BrBvRankWork>(BR_BVRANK_PROC_FUNCTIONS) ) ; i++) Frame();
  ASSERT_NE(w, nullptr);
  for (int i = 0; i < 300 && w->seq->step != BrBvRank_SeqMain; i++) Frame();
  ASSERT_EQ(w->seq->step, BrBvRank_SeqMain);
  EXPECT_EQ(w->listCreated, 1u);
  EXPECT_EQ(BrVideosText(w->upperWin), "R87");
  // The cursor is on entry 0: the selection area opens it.
  Frame(120, 60);
  Frame();
  EXPECT_EQ(data_.videoList.selected, 0);
  BrRecordWork *v = nullptr;
  for (int i = 0; i < 300 && !(v = Top<BrRecordWork>(BR_RECORD_PROC_FUNCTIONS)); i++) Frame();
  ASSERT_NE(v, nullptr);
  for (int i = 0; i < 300 && v->seq->step != BrRecord_SeqMain; i++) Frame();
  EXPECT_EQ(v->header, &data_.videoList.entries[0].header);
  EXPECT_EQ(v->downloaded, 1u);
  EXPECT_NE(v->btn[1], nullptr) << "a downloaded video can be saved";
  EXPECT_EQ(v->secure, 0u);
  EXPECT_EQ(BrVideosText(v->infoWin[0]), "Rec UA");
  EXPECT_EQ(BrVideosText(v->infoWin[2]).substr(0, 3), "No ");
  // Back to the list, at the same place and without a download.
  Frame(120, 168);
  Frame();
  for (int i = 0; i < 300 && !Top<BrBvRankWork>(BR_BVRANK_PROC_FUNCTIONS); i++) Frame();
  EXPECT_NE(Top<BrBvRankWork>(BR_BVRANK_PROC_FUNCTIONS), nullptr);
}

TEST_F(BrVideosList, AReplayToItsEndMarksTheEntrySecureOnlyInTheList) {
  Fill(3);
  data_.videoList.selected = 2;
  data_.replayFinished = 1;
  OpenStack(0);
  BrProcSys_Exit(sys_);
  for (u32 i = 0; i < 6; i++) rows_[i] = {nullptr, 4, 0xFFFFFFFFu, nullptr, nullptr};
  rows_[2] = {&BR_RECORD_PROC_FUNCTIONS, sizeof(BrRecordParam), 0xFFFFFFFFu, BrVideosRecordBefore, nullptr};
  gBrVideosRecordParam.returned = 1;
  sys_ = BrProcSys_Init(2, rows_, 6, nullptr, &recovery_, 0);
  gBrVideosRecordParam.procSys = sys_;
  ASSERT_EQ(data_.videoList.secure[2], 0u);
  BrRecordWork *v = nullptr;
  for (int i = 0; i < 300 && !(v = Top<BrRecordWork>(BR_RECORD_PROC_FUNCTIONS)); i++) Frame();
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(data_.videoList.secure[2], 1u);
  EXPECT_EQ(v->secure, 1u);
  EXPECT_EQ(v->header, &data_.videoList.entries[2].header);
  // A selected entry past the list shows nothing and goes back.
  Frame(120, 168);
  for (int i = 0; i < 400 && !BrProcSys_IsEnd(sys_); i++) Frame();
  BrProcSys_Exit(sys_);
  data_.videoList.selected = 3;
  sys_ = BrProcSys_Init(2, rows_, 6, nullptr, &recovery_, 0);
  gBrVideosRecordParam.procSys = sys_;
  v = nullptr;
  for (int i = 0; i < 300 && !(v = Top<BrRecordWork>(BR_RECORD_PROC_FUNCTIONS)); i++) Frame();
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->header, nullptr);
  EXPECT_EQ(BrVideosText(v->text), "R276");
  Frame(100, 100);
  for (int i = 0; i < 400 && !BrProcSys_IsEnd(sys_); i++) Frame();
  EXPECT_TRUE(BrProcSys_IsEnd(sys_));
}

}  // namespace br_videos_test

namespace br_videos_test {

TEST_F(BrVideosList, ASelectionPastTheListIsNotStoredAndOpensNothing) {
  // An empty list shown again: the list answers no entry, so nothing is
  // stored and the view is not pushed.
  Fill(0);
  data_.videoList.selected = 0;
  OpenStack(1);
  BrBvRankWork *w = nullptr;
  for (int i = 0; i < 300 && !(w = Top<BrBvRankWork>(BR_BVRANK_PROC_FUNCTIONS)); i++) Frame();
  ASSERT_NE(w, nullptr);
  for (int i = 0; i < 300 && w->seq->step != BrBvRank_SeqMain; i++) Frame();
  ASSERT_EQ(w->seq->step, BrBvRank_SeqMain);
  EXPECT_EQ(w->list.rows, 0u);
  data_.videoList.selected = 7;
  Frame(120, 60);
  Frame();
  EXPECT_EQ(data_.videoList.selected, 7);
  EXPECT_EQ(w->seq->step, BrBvRank_SeqMain);
  EXPECT_EQ(sys_->stackNum, 1u) << "no view pushed";
}

}  // namespace br_videos_test

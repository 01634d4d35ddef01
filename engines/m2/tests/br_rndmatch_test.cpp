// The recorder's random match records opened from the field's recorder
// through its top menu: the save's ratings and wins and losses on the three
// pages, the tabs that rebuild a page only after a touch that missed, and the
// back button that returns to the menu.
#include <algorithm>
#include <string>

#include "kit_field_process.h"
#include "hid_frames.h"

#include "m2/app_params.h"
#include "m2/battle_box.h"
#include "m2/br_main.h"
#include "m2/br_rndmatch.h"
#include "m2/fade.h"
#include "m2/field_proc_link.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/proc.h"
#include "m2/shortcut.h"
#include "m2/strbuf.h"
#include "m2/text_rnd.h"
#include "m2/wipe.h"

namespace br_rndmatch_test {

using namespace QZ_NS;

enum : u16 { SE_RND_PROMPT = 1791, SE_RND_BUTTON = 1795 };

class RndMatchRecordsFromTheField : public m2test::KitFieldProcess {
 protected:
  void SetUp() override {
    KitFieldProcess::SetUp();
    QJL_TextRndInit(0);
    for (const char *a : {"a/1/3/7", "a/0/0/2", "a/0/2/3"})
      if (!std::filesystem::exists(a)) UseKitArchive(a);
    GCTX_HIDSetUsingTouch(TRUE);
    m2test::TouchAt(-1, 0);
  }
  void Tick() {
    GCTX_HIDUpdate();
    GSYS_Update(&sys_);
    QJL_WipeMain();
    QJL_FadeUpdate();
    QJL_VBlankUpdate();
  }
  size_t Count(u16 se) const { return (size_t)std::count(m2test::gSounds.begin(), m2test::gSounds.end(), se); }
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
  void *Record() {
    return RecordSave_GetRndMatchData(SaveControl_GetRecordSave(GameData_GetSaveControl(GSYS_GetGameData(&sys_))));
  }
  // The screen's work while it runs: the recorder's parts are nested process
  // managers below the game system's.
  BrRndMatchWork *Screen() {
    for (QJL_Proc *p = sys_.procMgr ? sys_.procMgr->current : nullptr; p; p = p->child) {
      if (p->funcs.init != BR_MAIN_PROC_FUNCTIONS.init || !p->work) continue;
      QJL_Proc *core = ((BrMainWork *)p->work)->procSys.procMgr->current;
      if (!core || core->funcs.init != BR_CORE_PROC_FUNCTIONS.init || !core->work) return nullptr;
      BrProcSys *screens = ((BrCoreWork *)core->work)->procSys;
      QJL_Proc *s = screens && screens->procMgr ? screens->procMgr->current : nullptr;
      return s && s->funcs.init == BR_RNDMATCH_PROC_FUNCTIONS.init && s->state == PROC_STATE_MAIN
                 ? (BrRndMatchWork *)s->work
                 : nullptr;
    }
    return nullptr;
  }
  s32 State() {
    if (!Screen()) return -1;
    for (QJL_Proc *p = sys_.procMgr->current; p; p = p->child)
      if (p->funcs.init == BR_MAIN_PROC_FUNCTIONS.init)
        return ((BrCoreWork *)((BrMainWork *)p->work)->procSys.procMgr->current->work)->procSys->procMgr->current->seq;
    return -1;
  }
  // Frames until the screen waits for touches in state 2.
  BrRndMatchWork *Waiting(int frames = 600) {
    m2test::TouchAt(-1, 0);
    for (int i = 0; i < frames; ++i) {
      if (Screen() && State() == 2) return Screen();
      Tick();
    }
    return nullptr;
  }
  void TouchOnce(int x, int y) {
    m2test::TouchAt(x, y);
    Tick();
    m2test::TouchAt(-1, 0);
    Tick();
  }
  static std::string RndText(const BrMsgWin *w) {
    if (!w) return "<none>";
    std::string s;
    const u16 *c = QJL_StrBufGetStringPtr(w->str);
    for (u32 i = 0; i < QJL_StrBufGetCharCount(w->str); i++) s += (char)c[i];
    return s;
  }
  bool Open() {
    Field *field = Enter();
    if (!field) return false;
    r_ = {};
    r_.system = &sys_;
    r_.field = field;
    r_.firstApp = FPL_APP_BATTLE_RECORDER;
    r_.argument = -1;
    r_.outcome = -1;
    LoadFieldGlueOverlay();
    GSYS_SetNowEvent(&sys_, EventFieldAppCall_Create(&r_, GAMESYS_EVENT_HEAP));
    return TapUntil(128, 96, SE_RND_PROMPT);
  }
  FieldProcLinkParam r_{};
};

TEST_F(RndMatchRecordsFromTheField, ThePagesShowTheSavedRecordAndBackReturnsToTheMenu) {
  void *rec = Record();
  RndMatchData_Init(rec);
  RndMatchData_SetParam(rec, 5, 0, 1500);
  RndMatchData_SetParam(rec, 9, 0, 7);
  RndMatchData_SetParam(rec, 0, 1, 65535);
  RndMatchData_SetParam(rec, 4, 2, 12);
  RndMatchData_SetParam(rec, 6, 1, 3);
  RndMatchData_SetParam(rec, 8, 2, 40000);
  RndMatchData_SetParam(rec, 2, 1, 99);  // free; never on the rated page
  ASSERT_TRUE(Open());
  ASSERT_TRUE(TapUntil(100, 120, SE_RND_BUTTON)) << "the records' menu";
  ASSERT_TRUE(TapUntil(100, 80, SE_RND_BUTTON)) << "its random match button";
  BrRndMatchWork *w = Waiting();
  ASSERT_NE(w, nullptr) << "the screen never waited for a touch";
  const std::string name = RndText(w->menuWin[0]);
  EXPECT_EQ(name.rfind("Me ", 0), 0u);
  EXPECT_GT(name.size(), 3u) << "the player's name fills word 0";
  EXPECT_EQ(RndText(w->menuWin[1]), "R136");
  EXPECT_EQ(RndText(w->text), "R134");
  EXPECT_EQ(w->pageWin[0], nullptr);

  struct Page {
    int x, y;
    s32 tab;
    std::initializer_list<std::pair<u32, const char *>> rows;
  };
  const Page pages[] = {
      {40, 100, BR_RNDMATCH_TAB_RATING,
       {{1, "R141"}, {6, "R146"}, {7, "Rt0 1500"}, {8, "Rt1    0"}, {11, "Rt4    7"}}},
      // The rated rules are entries 5-9.
      {168, 128, BR_RNDMATCH_TAB_RATE,
       {{0, "R160"}, {7, "R167"}, {8, "W0     0"}, {9, "W1     3"}, {12, "W4     0"}, {16, "L3 40000"}, {17, "L4     0"}}},
      // The free rules are entries 0-4, all five digits of the largest value.
      {176, 96, BR_RNDMATCH_TAB_FREE,
       {{0, "R180"}, {8, "W0 65535"}, {10, "W2    99"}, {13, "L0     0"}, {17, "L4    12"}}},
  };
  for (const Page &p : pages) {
    const size_t taps = Count(SE_RND_BUTTON);
    TouchOnce(p.x, p.y);
    EXPECT_EQ(Count(SE_RND_BUTTON), taps + 1) << "tab " << p.tab;
    ASSERT_EQ(w->selected, p.tab);
    ASSERT_EQ(Waiting(), w);
    EXPECT_EQ(w->text, nullptr) << "the start's text box goes with the first page";
    for (const auto &[row, text] : p.rows) EXPECT_EQ(RndText(w->pageWin[row]), text) << "tab " << p.tab << " row " << row;
    if (p.tab == BR_RNDMATCH_TAB_RATING) {
      EXPECT_EQ(RndText(w->pageWin[0]).rfind("Rating of ", 0), 0u);
      EXPECT_EQ(w->pageWin[12], nullptr) << "the ratings page has 12 rows";
    }
  }

  // The shown tab does nothing but clears the choice, so the next touch on
  // it rebuilds the page.
  const size_t taps = Count(SE_RND_BUTTON);
  TouchOnce(200, 110);
  EXPECT_EQ(Count(SE_RND_BUTTON), taps);
  EXPECT_EQ(State(), 2);
  EXPECT_EQ(w->selected, (s32)BR_RNDMATCH_TAB_NONE);
  TouchOnce(248, 128);  // the free tab's bottom right corner is inside
  EXPECT_EQ(Count(SE_RND_BUTTON), taps + 1);
  EXPECT_EQ(w->selected, (s32)BR_RNDMATCH_TAB_FREE);
  ASSERT_EQ(Waiting(), w);
  EXPECT_EQ(RndText(w->pageWin[8]), "W0 65535");
  // Outside every tab (one pixel past the rated tab's right edge) nothing.
  TouchOnce(169, 100);
  EXPECT_EQ(Count(SE_RND_BUTTON), taps + 1);
  EXPECT_EQ(State(), 2);

  // Back: the screen leaves and the top menu takes touches again.
  ASSERT_TRUE(TapUntil(120, 168, SE_RND_BUTTON));
  for (int i = 0; i < 300 && Screen(); ++i) Tick();
  EXPECT_EQ(Screen(), nullptr);
  EXPECT_EQ(RndMatchData_GetParam(rec, 0, 1), 65535u) << "the screen writes nothing";
  ASSERT_TRUE(TapUntil(100, 160, SE_RND_BUTTON)) << "the records' menu never came back";
  ASSERT_TRUE(TapUntil(100, 160, SE_RND_BUTTON)) << "the top menu never came back";
  for (int i = 0; i < 1500 && GSYS_CheckNowEvent(&sys_); ++i) Tick();
  EXPECT_FALSE(GSYS_CheckNowEvent(&sys_));
  EXPECT_EQ(QJL_HeapGetSize(90), 0u) << "the recorder's heap is empty again";
  EXPECT_NE(GSYS_GetField(&sys_), nullptr);
}

}  // namespace br_rndmatch_test

// The recorder's random match and battle subway records opened from the
// field's recorder through its records menu: the save's values on their
// pages, the tabs that rebuild a page only after a touch that missed, and the
// back button that returns to the menu.
#include <algorithm>
#include <cstring>
#include <string>

#include "kit_field_process.h"
#include "hid_frames.h"

#include "m2/app_params.h"
#include "m2/battle_box.h"
#include "m2/br_btlsubway.h"
#include "m2/br_main.h"
#include "m2/cl_act.h"
#include "m2/br_rndmatch.h"
#include "m2/fade.h"
#include "m2/field_proc_link.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/proc.h"
#include "m2/shortcut.h"
#include "m2/services.h"
#include "m2/event_work.h"
#include "m2/strbuf.h"
#include "m2/subway_save.h"
#include "m2/text_rnd.h"
#include "m2/wipe.h"

namespace br_records_test {

using namespace QZ_NS;

// The tests read progress from the sounds played: the prompt shows that the recorder is up, the
// button sound that a touch was accepted.
enum : u16 { SE_RND_PROMPT = 1791, SE_RND_BUTTON = 1795 };

// Runs the whole game from the field and reaches the recorder the way a player does, by touch.
// Open starts the recorder's event, TapUntil works through the menus by listening for sounds,
// Waiting finds the screen's work once it takes touches, and the tests then compare its windows
// with values written to the save before Open.
class RecorderRecordsFromTheField : public m2test::KitFieldProcess {
 protected:
  void SetUp() override {
    KitFieldProcess::SetUp();
    QJL_TextRndInit(0);
    for (const char *a : {"a/1/3/7", "a/0/0/2", "a/0/2/3"})
      if (!std::filesystem::exists(a)) UseKitArchive(a);
    GCTX_HIDSetUsingTouch(TRUE);
    m2test::TouchAt(-1, 0);
  }
  // Input is read before the game system runs, so a touch set just before Tick acts in that tick.
  // Wipes and fades are advanced here too, as screens wait on them between states.
  void Tick() {
    GCTX_HIDUpdate();
    GSYS_Update(&sys_);
    QJL_WipeMain();
    QJL_FadeUpdate();
    QJL_VBlankUpdate();
  }
  // Counts over everything recorded so far, so callers compare it with an earlier count instead of
  // expecting a fixed number.
  size_t Count(u16 se) const { return (size_t)std::count(m2test::gSounds.begin(), m2test::gSounds.end(), se); }
  // Presses on one frame in four and releases on the other three, so each press is a new touch and
  // one that falls in a fade is simply tried again. On success it runs one more tick with the
  // touch released, so the press can't carry over into what opens next.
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
  // The running screen's process while it runs: the recorder's parts are
  // nested process managers below the game system's.
  QJL_Proc *ScreenProc() {
    for (QJL_Proc *p = sys_.procMgr ? sys_.procMgr->current : nullptr; p; p = p->child) {
      if (p->funcs.init != BR_MAIN_PROC_FUNCTIONS.init || !p->work) continue;
      QJL_Proc *core = ((BrMainWork *)p->work)->procSys.procMgr->current;
      if (!core || core->funcs.init != BR_CORE_PROC_FUNCTIONS.init || !core->work) return nullptr;
      BrProcSys *screens = ((BrCoreWork *)core->work)->procSys;
      QJL_Proc *s = screens && screens->procMgr ? screens->procMgr->current : nullptr;
      // A screen still starting or already ending counts as none, so its work is never read half
      // built or while being freed.
      return s && s->state == PROC_STATE_MAIN ? s : nullptr;
    }
    return nullptr;
  }
  // Null unless the running screen is the one that funcs belongs to, so the cast fits the work.
  // With void as the type it only tells whether that screen is running.
  template <typename Work>
  Work *Screen(const PROC_FUNCTIONS &funcs) {
    QJL_Proc *s = ScreenProc();
    return s && s->funcs.init == funcs.init ? (Work *)s->work : nullptr;
  }
  BrRndMatchWork *Screen() { return Screen<BrRndMatchWork>(BR_RNDMATCH_PROC_FUNCTIONS); }
  // The state is -1 when no screen runs, which can't be mistaken for a real state.
  s32 State() {
    QJL_Proc *s = ScreenProc();
    return s ? s->seq : -1;
  }
  // Frames until the screen waits for touches in state 2.
  template <typename Work>
  Work *Waiting(const PROC_FUNCTIONS &funcs, int frames = 600) {
    // Releases the touch, then ticks until the screen is in state 2, checking before each tick.
    // Tests compare the result with the earlier work pointer to show that a tab rebuilt its page
    // inside the same screen.
    m2test::TouchAt(-1, 0);
    for (int i = 0; i < frames; ++i) {
      if (Screen<Work>(funcs) && State() == 2) return Screen<Work>(funcs);
      Tick();
    }
    return nullptr;
  }
  BrRndMatchWork *Waiting() { return Waiting<BrRndMatchWork>(BR_RNDMATCH_PROC_FUNCTIONS); }
  // Back from a screen to the records' menu, back to the top menu, the exit.
  void LeaveFromScreen(const PROC_FUNCTIONS &funcs) {
    ASSERT_TRUE(TapUntil(120, 168, SE_RND_BUTTON));
    for (int i = 0; i < 300 && Screen<void>(funcs); ++i) Tick();
    ASSERT_EQ(Screen<void>(funcs), nullptr);
    ASSERT_TRUE(TapUntil(100, 160, SE_RND_BUTTON)) << "the records' menu never came back";
    ASSERT_TRUE(TapUntil(100, 160, SE_RND_BUTTON)) << "the top menu never came back";
    for (int i = 0; i < 1500 && GSYS_CheckNowEvent(&sys_); ++i) Tick();
    EXPECT_FALSE(GSYS_CheckNowEvent(&sys_));
    EXPECT_EQ(QJL_HeapGetSize(90), 0u) << "the recorder's heap is empty again";
    EXPECT_NE(GSYS_GetField(&sys_), nullptr);
  }
  // Exactly one press, for touches that should do nothing or must be counted; TapUntil would go on
  // pressing.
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
  // Enters the field only when there is none, so a test can open the recorder again after leaving
  // it. r_ is a member because the event is given its address and goes on running after Open
  // returns.
  bool Open() {
    Field *field = GSYS_GetField(&sys_) ? GSYS_GetField(&sys_) : Enter();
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

TEST_F(RecorderRecordsFromTheField, TheRandomMatchPagesShowTheSavedRecordAndBackReturnsToTheMenu) {
  // The arguments after rec are entry, column and value. Entries 0 to 4 are the free rules and 5
  // to 9 the rated ones; column 0 is the rating, 1 the wins, 2 the losses. So (8, 2, 40000) is the
  // losses of rated rule 3.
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
  EXPECT_EQ(RndText(w->menuWin[1]), "R201");
  EXPECT_EQ(RndText(w->text), "R134");
  // No page is built until a tab is chosen.
  EXPECT_EQ(w->pageWin[0], nullptr);

  struct Page {
    int x, y;
    s32 tab;
    std::initializer_list<std::pair<u32, const char *>> rows;
  };
  // Ratings start at row 7, wins at row 8 and losses at row 13, each with one row per rule. Entry
  // 9 is rated rule 4, so its 7 shows in row 7 + 4 = 11; the losses of entry 8 show in row 13 + 3
  // = 16.
  const Page pages[] = {
      {40, 100, BR_RNDMATCH_TAB_RATING,
       {{1, "R204"}, {6, "R209"}, {7, "Rt0 1500"}, {8, "Rt1    0"}, {11, "Rt4    7"}}},
      // The rated rules are entries 5-9.
      {168, 128, BR_RNDMATCH_TAB_RATE,
       {{0, "R215"}, {7, "R222"}, {8, "W0     0"}, {9, "W1     3"}, {12, "W4     0"}, {16, "L3 40000"}, {17, "L4     0"}}},
      // The free rules are entries 0-4, all five digits of the largest value.
      {176, 96, BR_RNDMATCH_TAB_FREE,
       {{0, "R233"}, {8, "W0 65535"}, {10, "W2    99"}, {13, "L0     0"}, {17, "L4    12"}}},
  };
  for (const Page &p : pages) {
    const size_t taps = Count(SE_RND_BUTTON);
    TouchOnce(p.x, p.y);
    EXPECT_EQ(Count(SE_RND_BUTTON), taps + 1) << "tab " << p.tab;
    // The choice changes with the touch itself, but the page is rebuilt over later frames, so its
    // rows are read only after Waiting.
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
  // This point lies inside the free tab, which is the page now shown.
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
  // Entry 0 still holds the value written before the recorder was opened.
  EXPECT_EQ(RndMatchData_GetParam(rec, 0, 1), 65535u) << "the screen writes nothing";
  ASSERT_TRUE(TapUntil(100, 160, SE_RND_BUTTON)) << "the records' menu never came back";
  ASSERT_TRUE(TapUntil(100, 160, SE_RND_BUTTON)) << "the top menu never came back";
  for (int i = 0; i < 1500 && GSYS_CheckNowEvent(&sys_); ++i) Tick();
  EXPECT_FALSE(GSYS_CheckNowEvent(&sys_));
  EXPECT_EQ(QJL_HeapGetSize(90), 0u) << "the recorder's heap is empty again";
  EXPECT_NE(GSYS_GetField(&sys_), nullptr);
}

// One state of the save and what the subway screen should make of it. The digits run from
// thousands to ones, so 1050 is {1, 0, 5, 0}.
struct SubwayCase {
  const char *what;
  bool scoreFlag, eventFlag;
  u32 singleMode;  // whose counters the single page shows
  const char *singleName;
  u16 points;
  u16 digits[4];
};

TEST_F(RecorderRecordsFromTheField, TheSubwayPagesShowTheScoreBlockAndTheSuperModesOnlyWhenUnlocked) {
  // The super single mode, 5, replaces mode 0 only when both flags are set; the score flag alone
  // leaves the plain one.
  const SubwayCase cases[] = {
      {"plain", false, false, 0, "R126", 7, {0, 0, 0, 7}},
      {"the score flag alone", true, false, 0, "R126", 1050, {1, 0, 5, 0}},
      {"super single unlocked", true, true, 5, "R131", 9999, {9, 9, 9, 9}},
  };
  for (const SubwayCase &c : cases) {
    SCOPED_TRACE(c.what);
    GameData *gd = GSYS_GetGameData(&sys_);
    BSubwayScoreData *score = (BSubwayScoreData *)GameData_GetBSubwayScoreData(gd);
    // The save lives on through all three cases, so the counters of the case before are wiped
    // first.
    std::memset(score, 0, sizeof(*score));
    score->battlePoints = c.points;
    // The two counters are kept apart: 12000 shows as a current streak of 9999, while the best
    // stays at the 42 set next.
    BSubwayScoreData_SetStreak(score, c.singleMode, 12000);
    BSubwayScoreData_UpdateMaxStreak(score, c.singleMode, 42);
    BSubwayScoreData_StartStage(score, c.singleMode);
    // If the page read the wrong single mode, it would show a streak of 1.
    BSubwayScoreData_SetStreak(score, c.singleMode == 0 ? 5 : 0, 1);  // the other single mode, never shown
    // Modes 2 and 3 are the two records of the multi page. Only 3 starts a stage, so the page
    // shows one record with a challenge and one without.
    BSubwayScoreData_SetStreak(score, 2, 3);
    BSubwayScoreData_UpdateMaxStreak(score, 3, 9999);
    BSubwayScoreData_StartStage(score, 3);
    if (c.scoreFlag) BSubwayScoreData_SetFlag(score, 4, 1);
    EventWork *ev = GameData_GetEventWork(gd);
    // Set or cleared in each case, because the event flags also outlast a run.
    if (c.eventFlag)
      EventWork_FlagSet(ev, 2400);
    else
      EventWork_FlagReset(ev, 2400);

    ASSERT_TRUE(Open());
    ASSERT_TRUE(TapUntil(100, 120, SE_RND_BUTTON)) << "the records' menu";
    ASSERT_TRUE(TapUntil(100, 40, SE_RND_BUTTON)) << "its subway button";
    const PROC_FUNCTIONS &funcs = BR_BTLSUBWAY_PROC_FUNCTIONS;
    BrBtlSubwayWork *w = Waiting<BrBtlSubwayWork>(funcs);
    ASSERT_NE(w, nullptr) << "the screen never waited for a touch";
    EXPECT_EQ(RndText(w->tabWin[0]), c.singleName);
    EXPECT_EQ(RndText(w->tabWin[1]), "R127");
    EXPECT_EQ(RndText(w->tabWin[3]), "R129");
    EXPECT_EQ(RndText(w->pageWin[0]), "R251");
    EXPECT_EQ(RndText(w->text), "R134");
    // The battle points, leading zeros shown.
    ASSERT_NE(w->bp.label, nullptr);
    // The digit actors use the digit itself as their sequence, 0 to 9, and the label uses the next
    // one, 10.
    EXPECT_EQ(ClActor_GetSequence(w->bp.label), 10u);
    for (u32 k = 0; k < 4; k++) EXPECT_EQ(ClActor_GetSequence(w->bp.digit[k]), c.digits[k]) << k;

    TouchOnce(30, 110);  // single
    ASSERT_EQ(Waiting<BrBtlSubwayWork>(funcs), w);
    EXPECT_EQ(w->text, nullptr) << "the top page goes with the first tab";
    EXPECT_EQ(RndText(w->pageWin[1]), c.singleName);
    EXPECT_EQ(RndText(w->pageWin[2]), "R145") << "a challenge under way";
    EXPECT_EQ(RndText(w->pageWin[3]), "Now 9999") << "the streak is capped";
    EXPECT_EQ(RndText(w->pageWin[6]), "Best   42");
    EXPECT_EQ(RndText(w->pageWin[4]), "R256");
    EXPECT_EQ(w->pageWin[8], nullptr);

    // Multi: both records, the first without a challenge.
    TouchOnce(192, 128);  // its bottom right corner
    ASSERT_EQ(Waiting<BrBtlSubwayWork>(funcs), w);
    EXPECT_EQ(w->selected, (u32)BR_BTLSUBWAY_TAB_MULTI);
    EXPECT_EQ(RndText(w->pageWin[1]), "R128");
    EXPECT_EQ(RndText(w->pageWin[3]), "R135");
    EXPECT_EQ(RndText(w->pageWin[4]), "Now    3");
    EXPECT_EQ(RndText(w->pageWin[10]), "R145");
    EXPECT_EQ(RndText(w->pageWin[14]), "Best 9999");
    EXPECT_EQ(RndText(w->pageWin[15]), "R283");
    // Checked again here because the battle points are drawn anew for this page.
    EXPECT_EQ(ClActor_GetSequence(w->bp.digit[3]), c.digits[3]) << "the page's battle points";

    // The shown tab does nothing; a second touch on it rebuilds the page.
    const size_t taps = Count(SE_RND_BUTTON);
    // The first touch only clears the choice, without a sound or a change of state; the same touch
    // then counts as a new choice.
    TouchOnce(150, 100);
    EXPECT_EQ(Count(SE_RND_BUTTON), taps);
    EXPECT_EQ(State(), 2);
    TouchOnce(150, 100);
    EXPECT_EQ(Count(SE_RND_BUTTON), taps + 1);
    ASSERT_EQ(Waiting<BrBtlSubwayWork>(funcs), w);

    TouchOnce(220, 100);  // Wi-Fi
    ASSERT_EQ(Waiting<BrBtlSubwayWork>(funcs), w);
    EXPECT_EQ(RndText(w->pageWin[0]), "R284");
    EXPECT_EQ(RndText(w->pageWin[4]), "Rank  0");
    // The multi page filled windows up to 15, so a null here shows that its rows were cleared and
    // not left behind this shorter page.
    EXPECT_EQ(w->pageWin[5], nullptr);
    LeaveFromScreen(funcs);
    // Stops the remaining cases when leaving failed, since the next Open needs the recorder closed
    // and the field back.
    if (HasFatalFailure()) return;
  }
}

}  // namespace br_records_test

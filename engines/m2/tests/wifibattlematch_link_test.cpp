// The match system's link step on the offline library: the dispatcher by
// origin, the random match's mode menu and start tasks driven by keys until
// the process ends with its result, the counters after a battle, and the
// records the cards and the matching are built from.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game_system_fixture.h"
#include "hid_frames.h"
#include "m2/battle_box.h"
#include "m2/event_irc.h"
#include "m2/fade.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/proc.h"
#include "m2/qjl_net.h"
#include "m2/save_control.h"
#include "m2/shortcut.h"
#include "m2/snd.h"
#include "m2/strbuf.h"
#include "m2/text_rnd.h"
#include "m2/vsk.h"
#include "m2/wifibattlematch_link.h"
#include "qvssnd/qvssnd_testing.h"

void PORT_GameLock(void);
void PORT_GameUnlock(void);

namespace wifibattlematch_link_test {

using namespace QZ_NS;

// Everything the match system's work lends the link step.
struct WbmLinkTargets {
  WifiBattleMatchSysParam start{};
  alignas(4) u8 own[WBM_LINK_PLAYER_SIZE]{};
  alignas(4) u8 partner[WBM_LINK_PLAYER_SIZE]{};
  alignas(4) u8 service[WBM_SERVICE_SIZE]{};
  u32 serverWait = 0;
  WifiBattleMatchReport report{};
  u32 reportValue = 0;
  WifiBattleMatchBattleSummary summary{};
  u8 account[8]{};
  alignas(4) u8 serverRecord[WBM_SERVER_RECORD_SIZE]{};
  alignas(4) u8 ratingRecord[WBM_RATING_RECORD_SIZE]{};
  alignas(4) u8 matchRecord[WBM_MATCH_RECORD_SIZE]{};
  u32 nameCheck = 0;
  WifiBattleMatchLinkParam param{};
};

void WbmLinkPut(u8 *block, u32 at, u32 value) {
  for (u32 i = 0; i < 4; i++) block[at + i] = (u8)(value >> (8 * i));
}

class WbmLinkRun : public m2test::CreatureGameSystemTest {
 protected:
  void SetUp() override {
    CreatureGameSystemTest::SetUp();
    for (const char *a : {"a/1/3/4", "a/0/2/3", "a/0/0/5", "a/1/9/5", "a/1/0/6"}) UseKitArchive(a);
    QJL_TextRndInit(0);
    hid_ = m2test::QuietInput();
    ASSERT_TRUE(qvssndtest::UseRunner());
    UseKitArchive("snd/sound.bin");
    PORT_GameLock();
    QJL_SndInit();
    QJL_NetErrInit(GAMESYS_HEAP);
    t_ = new WbmLinkTargets;
    rnd_ = RecordSave_GetRndMatchData(SaveControl_GetRecordSave(GameData_GetSaveControl(GSYS_GetGameData(&sys_))));
    RndMatchData_Init(rnd_);
  }
  void TearDown() override {
    delete t_;
    PORT_GameUnlock();
    qvssndtest::UseDriver();
    CreatureGameSystemTest::TearDown();
  }
  WifiBattleMatchLinkParam *Param(u32 origin, u32 kind, u32 startType, u32 rule = 0) {
    t_->start = {GSYS_GetGameData(&sys_), rule, origin, 0, 0};
    WifiBattleMatchLinkParam &p = t_->param;
    p = {};
    p.kind = kind;
    p.param = &t_->start;
    p.startType = startType;
    p.rndMatch = rnd_;
    p.own = (WifiBattleMatchLinkPlayer *)t_->own;
    p.partner = (WifiBattleMatchLinkPlayer *)t_->partner;
    p.service = t_->service;
    p.serverWait = &t_->serverWait;
    p.report = &t_->report;
    p.reportValue = &t_->reportValue;
    p.summary = &t_->summary;
    p.account = t_->account;
    p.serverRecord = t_->serverRecord;
    p.ratingRecord = t_->ratingRecord;
    p.matchRecord = t_->matchRecord;
    p.nameCheck = &t_->nameCheck;
    return &p;
  }
  WifiBattleMatchLinkRandomWork *Work() {
    QJL_Proc *cur = sys_.procMgr->current;
    return cur && cur->funcs.init == WIFIBATTLEMATCH_LINK_PROC_FUNCTIONS.init
               ? (WifiBattleMatchLinkRandomWork *)cur->work
               : nullptr;
  }
  static std::string BoxText(const WifiBattleMatchLinkRandomWork *w) {
    std::string s;
    if (!w || !w->msgBox || !w->msgBox->text) return s;
    const u16 *c = QJL_StrBufGetStringPtr(w->msgBox->text);
    for (u32 i = 0; i < QJL_StrBufGetCharCount(w->msgBox->text); i++) s += (char)c[i];
    return s;
  }
  // Runs the link step to its end. The menu choices are taken in order,
  // each as cursor moves and A; otherwise A on every other frame moves the
  // texts on. The messages seen are logged; false when it did not end.
  // stopAt, when it holds before a frame, ends the main task there (the
  // offline library has no HTTP, so a case stops before a request goes out).
  bool Run(WifiBattleMatchLinkParam *p, std::vector<int> choices, int frames = 3000,
           bool (*stopAt)(const WifiBattleMatchLinkRandomWork *) = nullptr,
           u32 (*pressFor)(const WifiBattleMatchLinkRandomWork *) = nullptr) {
    QJL_ProcMgrQueueProc(sys_.procMgr, -1, &WIFIBATTLEMATCH_LINK_PROC_FUNCTIONS, p);
    std::vector<u32> keys;
    for (int f = 0; f < frames; f++) {
      WifiBattleMatchLinkRandomWork *w = Work();
      if (w) {
        const std::string text = BoxText(w);
        if (!text.empty() && (log_.empty() || log_.back() != text)) log_.push_back(text);
        if (w->menu && keys.empty() && !choices.empty()) {
          const int c = choices.front();
          choices.erase(choices.begin());
          if (c < 0) {
            keys = std::vector<u32>(8, 0u), keys.push_back(KEY_B);
          } else {
            keys = std::vector<u32>(8, 0u);  // the list's opening wait
            for (int i = 0; i < c; i++) keys.insert(keys.end(), {KEY_DOWN, 0, 0, 0, 0});
            keys.push_back(KEY_A);
          }
        }
        menuOpen_ = w->menu != nullptr;
        if (stopAt && stopAt(w)) {
          stopped_ = true;
          WifiBattleMatchTask_SetFunc(w->subTask, nullptr);
          WifiBattleMatchTask_SetFunc(w->task, WifiBattleMatchLink_TaskEnd);
          stopAt = nullptr;
        }
      }
      u32 k = 0;
      const u32 pressed = w && pressFor ? pressFor(w) : 0;
      if (pressed) {
        k = pressed;
      } else if (!keys.empty()) {
        k = keys.front();
        keys.erase(keys.begin());
      } else if (!menuOpen_ && (f & 1)) {
        k = KEY_A;
      }
      m2test::HoldKeys(k);
      QJL_HIDUpdate(hid_);
      const BOOL running = QJL_ProcMgrUpdate(sys_.procMgr);
      QJL_FadeUpdate();
      QJL_SndUpdate();
      if (!running) return true;
    }
    return false;
  }
  WbmLinkTargets *t_ = nullptr;
  void *rnd_ = nullptr;
  QJL_HID *hid_ = nullptr;
  bool menuOpen_ = false;
  bool stopped_ = false;
  std::vector<std::string> log_;
};

// The mode menu's quit: the question, and its answers; each run ends with
// the heap gone and its kind and result in the parameter.
TEST_F(WbmLinkRun, QuittingFromTheModeMenuAsksAndLogsOut) {
  struct Case {
    const char *name;
    std::vector<int> choices;
    std::vector<std::string> log;
  } cases[] = {
      {"quit, yes", {2, 0}, {"C25", "C30"}},
      {"B on the menu is quit", {-1, 0}, {"C25", "C30"}},
      {"quit, no, then quit again", {2, 1, 2, 0}, {"C25", "C30", "C25", "C30"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    log_.clear();
    WifiBattleMatchLinkParam *p = Param(1, WBM_LINK_KIND_RATING, WBM_LINK_START_FIRST);
    ASSERT_TRUE(Run(p, c.choices));
    EXPECT_EQ(log_, c.log);
    EXPECT_EQ(p->kind, (u32)WBM_LINK_KIND_QUIT);
    EXPECT_EQ(p->result, (u32)WBM_LINK_RESULT_LOGOUT);
    EXPECT_FALSE(QJL_HeapStatusCheck(WBM_LINK_RANDOM_HEAP));
    // The own record the process filled for the partner.
    const auto *own = (const WifiBattleMatchLinkPlayer *)t_->own;
    EXPECT_EQ(own->recVersion, (u32)WBM_RECORDING_VERSION);
    EXPECT_EQ(std::memcmp(&own->info, GetGameDataPlayerInfo(GSYS_GetGameData(&sys_)), sizeof(PlayerInfo)), 0);
  }
}

// The start tasks offline: a rating match without a companion-world id is
// told there is no account and logs out; a free match shows its card and
// the checking text and hands the team to the server's check.
TEST_F(WbmLinkRun, TheStartTasksShowTheirTextsAndCheckTheTeam) {
  {
    SCOPED_TRACE("rating");
    log_.clear();
    WifiBattleMatchLinkParam *p = Param(1, WBM_LINK_KIND_RATING, WBM_LINK_START_FIRST);
    ASSERT_TRUE(Run(p, {1}));
    EXPECT_EQ(log_, (std::vector<std::string>{"C25", "C55"}));
    EXPECT_EQ(p->kind, (u32)WBM_LINK_KIND_RATING);
    EXPECT_EQ(p->result, (u32)WBM_LINK_RESULT_LOGOUT);
  }
  {
    SCOPED_TRACE("free");
    log_.clear();
    WifiBattleMatchLinkParam *p = Param(1, WBM_LINK_KIND_RATING, WBM_LINK_START_FIRST);
    static bool sawCard;
    sawCard = false;
    ASSERT_TRUE(Run(p, {0}, 3000, [](const WifiBattleMatchLinkRandomWork *w) {
      if (w->rankCard) sawCard = true;
      return w->subTask->function == WifiBattleMatchLink_TaskSignTeam &&
             w->subTaskResult == WBM_LINK_SUBTASK_RUNNING;
    }));
    EXPECT_TRUE(stopped_) << "the team check started";
    EXPECT_TRUE(sawCard);
    EXPECT_EQ(log_, (std::vector<std::string>{"C25", "C26", "C24"}));
    EXPECT_EQ(p->kind, (u32)WBM_LINK_KIND_FREE);
    EXPECT_EQ(p->result, (u32)WBM_LINK_RESULT_LOGOUT);
  }
  EXPECT_FALSE(QJL_HeapStatusCheck(WBM_LINK_RANDOM_HEAP));
}

// After a free battle the outcome is counted into the free row of the rule
// before the card is shown (a draw counts nothing); a rating battle's row is
// left to the server's record.
TEST_F(WbmLinkRun, AFreeBattleIsCountedIntoItsRuleRow) {
  struct Case {
    u32 kind, startType, outcome;
    u32 wins, losses;
  } cases[] = {
      {WBM_LINK_KIND_FREE, WBM_LINK_START_AFTER_BATTLE, 1, 1, 0},
      {WBM_LINK_KIND_FREE, WBM_LINK_START_AFTER_BATTLE, 4, 1, 0},
      {WBM_LINK_KIND_FREE, WBM_LINK_START_AFTER_BATTLE, 0, 0, 1},
      {WBM_LINK_KIND_FREE, WBM_LINK_START_AFTER_BATTLE, 3, 0, 1},
      {WBM_LINK_KIND_FREE, WBM_LINK_START_AFTER_BATTLE, 2, 0, 0},
      {WBM_LINK_KIND_FREE, WBM_LINK_START_NO_BATTLE, 1, 0, 0},
      {WBM_LINK_KIND_FREE, WBM_LINK_START_AFTER_SAVE, 1, 0, 0},
      {WBM_LINK_KIND_RATING, WBM_LINK_START_AFTER_BATTLE, 1, 0, 0},
  };
  const u32 rule = 3;
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " start " << c.startType << " outcome " << c.outcome);
    RndMatchData_Init(rnd_);
    WifiBattleMatchLinkParam *p = Param(1, c.kind, c.startType, rule);
    t_->summary.outcome = c.outcome;
    // After the save question: quit. After a battle the result tasks are
    // stopped before they talk to the partner or the server.
    ASSERT_TRUE(Run(p, {1, 0}, 3000, [](const WifiBattleMatchLinkRandomWork *w) {
      return w->task->function == WifiBattleMatchLink_TaskRatingResult ||
             (w->task->function == WifiBattleMatchLink_TaskFreeResult && w->task->seq == 1);
    }));
    EXPECT_EQ(RndMatchData_GetParam(rnd_, rule, WBM_RND_WIN), c.wins);
    EXPECT_EQ(RndMatchData_GetParam(rnd_, rule, WBM_RND_LOSE), c.losses);
    for (u32 r = 0; r < 11; r++) {
      if (r == rule) continue;
      EXPECT_EQ(RndMatchData_GetParam(rnd_, r, WBM_RND_WIN) + RndMatchData_GetParam(rnd_, r, WBM_RND_LOSE), 0u) << r;
    }
  }
  // A full counter stays full.
  RndMatchData_SetParam(rnd_, 1, WBM_RND_WIN, 65535);
  WifiBattleMatchLink_AddMatchResult(rnd_, 1, 1);
  EXPECT_EQ(RndMatchData_GetParam(rnd_, 1, WBM_RND_WIN), 65535u);
}

// Start record origins: the field's runs the random match, the start menu's
// the competition (its own cases), another neither: that step ends at once.
TEST_F(WbmLinkRun, TheDispatcherPicksTheProcessByOrigin) {
  for (u32 origin : {2u}) {
    SCOPED_TRACE(origin);
    WifiBattleMatchLinkParam *p = Param(origin, WBM_LINK_KIND_RATING, WBM_LINK_START_FIRST);
    p->result = 7;
    ASSERT_TRUE(Run(p, {}, 10));
    EXPECT_EQ(p->result, 7u) << "the random match did not run";
    EXPECT_FALSE(QJL_HeapStatusCheck(WBM_LINK_RANDOM_HEAP));
  }
}

// The records read from the server's rating record: its rule order, the
// card's first rating, the matching condition, and whether the stored row
// changed.
TEST_F(WbmLinkRun, TheRatingRecordFillsTheRowTheCardAndTheCondition) {
  WifiBattleMatchLinkParam *p = Param(1, WBM_LINK_KIND_RATING, WBM_LINK_START_FIRST, 0);
  WifiBattleMatchLinkRandomWork w{};
  w.param = p;
  u8 *r = t_->ratingRecord;
  // The record's slots hold rules 1, 3, 4, 0, 2.
  const u32 ruleOfSlot[5] = {1, 3, 4, 0, 2};
  for (u32 k = 0; k < 5; k++) {
    WbmLinkPut(r, 4 * k, 1000 + ruleOfSlot[k]);
    WbmLinkPut(r, 36 + 8 * k, 10 + ruleOfSlot[k]);
    WbmLinkPut(r, 40 + 8 * k, 20 + ruleOfSlot[k]);
  }
  WbmLinkPut(r, 32, 7);
  for (u32 rule = 0; rule < 5; rule++) {
    EXPECT_EQ(WifiBattleMatchLink_RecordRating(r, rule), 1000 + rule);
    EXPECT_EQ(WifiBattleMatchLink_RecordLosses(r, rule), 10 + rule);
    EXPECT_EQ(WifiBattleMatchLink_RecordWins(r, rule), 20 + rule);
  }
  WifiBattleMatchCondition cond;
  t_->start.rule = 2;
  WifiBattleMatchLink_FillCondition(&cond, &w);
  EXPECT_EQ(cond.rating, 1002);
  EXPECT_EQ(cond.disconnects, 7);
  EXPECT_EQ(cond.cupId, 0);
  EXPECT_EQ(cond.battles, 10 * 5 + 20 * 5 + 2 * (0 + 1 + 2 + 3 + 4));

  // The card: a first rating match shows 1500; rating 0 after battles stays 0.
  WifiBattleMatchRankData d;
  WifiBattleMatchLink_FillRankData(&d, &w, 0);
  EXPECT_EQ(d.rating, (u32)WBM_LINK_FIRST_RATING);
  EXPECT_EQ(d.battles, 0u);
  RndMatchData_SetParam(rnd_, 2 + WBM_RND_RATING_ROW, WBM_RND_LOSE, 3);
  WifiBattleMatchLink_FillRankData(&d, &w, 0);
  EXPECT_EQ(d.rating, 0u);
  EXPECT_EQ(d.losses, 3u);
  EXPECT_EQ(d.battles, 3u);
  RndMatchData_SetParam(rnd_, 2, WBM_RND_WIN, 4);
  RndMatchData_SetParam(rnd_, 2, WBM_RND_RATE, 1234);
  WifiBattleMatchLink_FillRankData(&d, &w, 1);
  EXPECT_EQ(d.rating, 0u) << "the free card shows no rating";
  EXPECT_EQ(d.wins, 4u);
  EXPECT_EQ(d.battles, 4u);

  // The rating row follows the server; changed only when a number differs.
  EXPECT_TRUE(WifiBattleMatchLink_UpdateRecord(rnd_, 2, &w));
  EXPECT_EQ(RndMatchData_GetParam(rnd_, 2 + WBM_RND_RATING_ROW, WBM_RND_RATE), 1002u);
  EXPECT_EQ(RndMatchData_GetParam(rnd_, 2 + WBM_RND_RATING_ROW, WBM_RND_WIN), 22u);
  EXPECT_EQ(RndMatchData_GetParam(rnd_, 2 + WBM_RND_RATING_ROW, WBM_RND_LOSE), 12u);
  EXPECT_FALSE(WifiBattleMatchLink_UpdateRecord(rnd_, 2, &w));
  WbmLinkPut(r, 40 + 8 * 4, 23);  // one more win for rule 2
  EXPECT_TRUE(WifiBattleMatchLink_UpdateRecord(rnd_, 2, &w));

  // The player record refreshes its counts, and the rating only for a rating match.
  auto *own = (WifiBattleMatchLinkPlayer *)t_->own;
  WifiBattleMatchLink_UpdatePlayerRecord(own, &w);
  EXPECT_EQ(own->wins, 23u);
  EXPECT_EQ(own->losses, 12u);
  EXPECT_EQ(own->rate, 1002u);
  own->rate = 0;
  p->kind = WBM_LINK_KIND_FREE;
  WifiBattleMatchLink_UpdatePlayerRecord(own, &w);
  EXPECT_EQ(own->wins, 4u);
  EXPECT_EQ(own->rate, 0u);

  // A team the server never signed is refused.
  std::memcpy(own->party, GameData_GetParty(GSYS_GetGameData(&sys_)), VoskParty_GetSaveDataSize());
  std::memset(own->signature, 0, sizeof own->signature);
  EXPECT_FALSE(WifiBattleMatchLink_CheckSignature(own, GAMESYS_HEAP));
  std::memset(own->signature, 0x5A, sizeof own->signature);
  EXPECT_FALSE(WifiBattleMatchLink_CheckSignature(own, GAMESYS_HEAP));
}

}  // namespace wifibattlematch_link_test

namespace wifibattlematch_link_test {

// Back from the save question: go on or quit, with each question's answers.
// A free quit ends at once; a rating quit saves first, then writes the quit
// to the server (the case stops there: the offline library has no HTTP);
// going on reads the record again or searches (stopped once matching).
TEST_F(WbmLinkRun, AfterTheSaveQuestionThePlayerGoesOnOrQuits) {
  struct Case {
    const char *name;
    u32 kind;
    std::vector<int> choices;
    std::vector<std::string> log;
    bool stopsAtWrite;
  } cases[] = {
      {"free: no, quit", WBM_LINK_KIND_FREE, {1, 0}, {"C38", "C39", "C43"}, false},
      {"free: no, then no, then go on searches", WBM_LINK_KIND_FREE, {1, 1, 0}, {"C38", "C39", "C38", "C33"}, true},
      {"rating: no, then no, then no, quit", WBM_LINK_KIND_RATING, {1, 1, 1, 0}, {"C38", "C39", "C38", "C39", "C40", "C37"}, true},
      {"rating: go on reads the record again", WBM_LINK_KIND_RATING, {0}, {"C38", "C24"}, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    log_.clear();
    stopped_ = false;
    WifiBattleMatchLinkParam *p = Param(1, c.kind, WBM_LINK_START_AFTER_SAVE, 1);
    p->result = 9;
    ASSERT_TRUE(Run(p, c.choices, 4000, [](const WifiBattleMatchLinkRandomWork *w) {
      return w->task->function == WifiBattleMatchLink_TaskRatingQuitSave ? w->task->seq == 4
             : w->task->function == WifiBattleMatchLink_TaskRatingConnect  ? w->task->seq == 1
             : w->task->function == WifiBattleMatchLink_TaskFreeSearch     ? w->task->seq == 3
                                                                            : false;
    }));
    EXPECT_EQ(log_, c.log);
    EXPECT_EQ(stopped_, c.stopsAtWrite);
    if (!c.stopsAtWrite) {
      EXPECT_EQ(p->result, c.log.back() == "C43" ? 0u : 9u);
    }
    EXPECT_FALSE(QJL_HeapStatusCheck(WBM_LINK_RANDOM_HEAP));
  }
}

}  // namespace wifibattlematch_link_test

namespace wifibattlematch_link_test {

// Going on with a free match searches again. Offline no partner is ever
// found and the search runs on until the player gives up with B: the cancel
// question, "no" searches on, "yes" ends it and asks whether to quit.
TEST_F(WbmLinkRun, BWhileSearchingAsksWhetherToGiveUp) {
  log_.clear();
  WifiBattleMatchLinkParam *p = Param(1, WBM_LINK_KIND_FREE, WBM_LINK_START_AFTER_SAVE, 1);
  p->result = 9;
  static int presses, frame;
  presses = frame = 0;
  // go on; the cancel question: no, then yes; quit: yes
  ASSERT_TRUE(Run(p, {0, 1, 0, 0}, 4000, nullptr, [](const WifiBattleMatchLinkRandomWork *w) -> u32 {
    const bool matching = w->task->function == WifiBattleMatchLink_TaskFreeSearch && w->task->seq == 3 &&
                          w->cancelState == 0;
    if (!matching || presses >= 2 || ++frame % 40 != 0) return 0;
    presses++;
    return KEY_B;
  }));
  EXPECT_EQ(presses, 2);
  EXPECT_EQ(log_, (std::vector<std::string>{"C38", "C33", "C35", "C33", "C35", "C43", "C39", "C43"}));
  EXPECT_EQ(p->result, (u32)WBM_LINK_RESULT_LOGOUT);
  EXPECT_FALSE(QJL_HeapStatusCheck(WBM_LINK_RANDOM_HEAP));
}

}  // namespace wifibattlematch_link_test

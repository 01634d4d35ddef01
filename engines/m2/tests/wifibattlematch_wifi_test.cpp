// The online competition on the offline library: the link step started from
// the start menu's origin runs its tasks, driven by keys, until it ends with
// its result; where no server answers, a case starts a task as the one before
// it would have and stops before a request that only a server could finish.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "error_screen_keys.h"
#include "game_system_fixture.h"
#include "hid_frames.h"
#include "m2/battle_box.h"
#include "m2/battle_championship.h"
#include "m2/fade.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/net_layer.h"
#include "m2/proc.h"
#include "m2/qjl_net.h"
#include "m2/regulation.h"
#include "m2/save_control.h"
#include "m2/save_data.h"
#include "m2_test.h"
#include "m2/shortcut.h"
#include "m2/snd.h"
#include "m2/somnar_world.h"
#include "m2/strbuf.h"
#include "m2/text_rnd.h"
#include "m2/vsk.h"
#include "m2/wipe.h"
#include "m2/app_params.h"
#include "m2/wifi_login.h"
#include "m2/wifibattlematch_link.h"
#include "m2/wifibattlematch_wifi.h"
#include "qvssnd/qvssnd_testing.h"

void PORT_GameLock(void);
void PORT_GameUnlock(void);

namespace wifibattlematch_wifi_test {

using namespace QZ_NS;

struct CupTargets {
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

void CupPut(u8 *block, u32 at, u32 value) {
  for (u32 i = 0; i < 4; i++) block[at + i] = (u8)(value >> (8 * i));
}

// A menu answer: an option index (cursor moves down from the top), B, or up
// once from a cursor that starts on the second option.
enum : int { kCupB = -1, kCupUp = -2 };

class CupRun : public m2test::CreatureGameSystemTest {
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
    t_ = new CupTargets;
    rnd_ = RecordSave_GetRndMatchData(SaveControl_GetRecordSave(Save()));
    RndMatchData_Init(rnd_);
  }
  void TearDown() override {
    delete t_;
    PORT_GameUnlock();
    qvssndtest::UseDriver();
    CreatureGameSystemTest::TearDown();
  }
  SaveControl *Save() { return GameData_GetSaveControl(GSYS_GetGameData(&sys_)); }
  TournamentEntry *Entry() { return TournamentBlock_GetEntry(getTournamentBlockAddress(Save()), 0); }
  WifiBattleMatchLinkParam *Param(u32 startType) {
    t_->start = {GSYS_GetGameData(&sys_), 1, 0, 0, 0};
    WifiBattleMatchLinkParam &p = t_->param;
    p = {};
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
  CompetitionWork *Work() {
    QJL_Proc *cur = sys_.procMgr->current;
    return cur && cur->funcs.init == WIFIBATTLEMATCH_LINK_PROC_FUNCTIONS.init ? (CompetitionWork *)cur->work : nullptr;
  }
  static std::string BoxText(const CompetitionWork *w) {
    std::string s;
    if (!w || !w->msgBox || !w->msgBox->text) return s;
    const u16 *c = QJL_StrBufGetStringPtr(w->msgBox->text);
    for (u32 i = 0; i < QJL_StrBufGetCharCount(w->msgBox->text); i++) s += (char)c[i];
    return s;
  }
  // Runs the link step to its end, through the real dispatcher. `first`, if
  // given, replaces the start task before the first frame (with its
  // sequence); `stopAt` ends the main task once it holds; `pressFor` gives
  // keys of its own. Menu answers are taken in order; texts move on with A.
  using Hook = bool (*)(CompetitionWork *);
  bool Run(WifiBattleMatchLinkParam *p, std::vector<int> choices, WifiBattleMatchTaskFunc first = nullptr,
           u32 firstSeq = 0, Hook stopAt = nullptr, u32 (*pressFor)(CompetitionWork *) = nullptr,
           int frames = 4000) {
    QJL_ProcMgrQueueProc(sys_.procMgr, -1, &WIFIBATTLEMATCH_LINK_PROC_FUNCTIONS, p);
    std::vector<u32> keys;
    bool menuOpen = false;
    for (int f = 0; f < frames; f++) {
      CompetitionWork *w = Work();
      if (w) {
        if (first) {
          WifiBattleMatchTask_SetFunc(w->task, first);
          w->task->seq = firstSeq;
          first = nullptr;
        }
        const std::string text = BoxText(w);
        if (!text.empty() && (log_.empty() || log_.back() != text)) log_.push_back(text);
        if (w->menu && keys.empty() && !choices.empty()) {
          const int c = choices.front();
          choices.erase(choices.begin());
          keys = std::vector<u32>(8, 0u);
          if (c == kCupB) keys.push_back(KEY_B);
          else if (c == kCupUp) keys.insert(keys.end(), {KEY_UP, 0, 0, 0, 0, KEY_A});
          else {
            for (int i = 0; i < c; i++) keys.insert(keys.end(), {KEY_DOWN, 0, 0, 0, 0});
            keys.push_back(KEY_A);
          }
        }
        menuOpen = w->menu != nullptr;
        if (stopAt && stopAt(w)) {
          stopped_ = true;
          WifiBattleMatchTask_SetFunc(w->subTask, nullptr);
          WifiBattleMatchTask_SetFunc(w->task, WifiBattleMatchLink_CompetitionTaskEnd);
          stopAt = nullptr;
        }
      }
      u32 k = 0;
      const u32 pressed = w && pressFor ? pressFor(w) : 0;
      if (pressed) k = pressed;
      else if (!keys.empty()) k = keys.front(), keys.erase(keys.begin());
      else if (!menuOpen && (f & 1)) k = KEY_A;
      m2test::HoldKeys(k);
      QJL_HIDUpdate(hid_);
      const BOOL running = QJL_ProcMgrUpdate(sys_.procMgr);
      QJL_FadeUpdate();
      QJL_SndUpdate();
      if (!running) return true;
    }
    return false;
  }
  static bool AtLogoutWrite(CompetitionWork *w) {
    return w->task->function == WifiBattleMatchLink_CompetitionTaskLogout && w->task->seq == 4;
  }
  CupTargets *t_ = nullptr;
  void *rnd_ = nullptr;
  QJL_HID *hid_ = nullptr;
  bool stopped_ = false;
  std::vector<std::string> log_;
};

// Without a companion-world id the player is told there is no account and
// the process ends for the logout. (With one, the account request is HTTP,
// which has no offline substitute: the entry cases start after it.)
TEST_F(CupRun, WithoutAnAccountTheProcessEndsForTheLogout) {
  log_.clear();
  SomnarWorldSave_SetIDShown(getSomnarWorldStuffAddress(Save()), 0);
  WifiBattleMatchLinkParam *p = Param(WBM_LINK_START_FIRST);
  p->result = 9;
  ASSERT_TRUE(Run(p, {}));
  EXPECT_EQ(log_, (std::vector<std::string>{"C55"}));
  EXPECT_EQ(p->result, WBM_LINK_RESULT_LOGOUT);
  EXPECT_FALSE(QJL_HeapStatusCheck(WBM_CUP_HEAP));
}

// The entry after a login, by the server's and the local status, each road
// to its first request (the case stops there: offline no server answers).
// The download fails offline and counts as none offered.
TEST_F(CupRun, TheEntryFollowsTheServerAndTheLocalStatus) {
  struct Case {
    const char *name;
    u8 reset, server;
    u32 local, number;
    std::vector<std::string> log;
    s32 stopSeq;  // -1: the process ends on its own
  } cases[] = {
      {"agreeing, nothing stored: none offered", 0, 0, 0, 0, {"C91", "C59"}, -1},
      {"agreeing, one stored: its period", 0, 2, 2, 7, {"C91"}, 16},
      {"the server ended it: the record", 0, 3, 3, 7, {"C57", "C90"}, 47},
      {"retired by the server", 0, 4, 2, 7, {"C57", "C90"}, 47},
      {"retired here, entered there: posted", 0, 1, 4, 7, {}, 7},
      {"ended here otherwise: posted", 0, 2, 5, 7, {}, 7},
      {"a reset asked for: posted", 1, 2, 2, 7, {}, 1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    log_.clear();
    stopped_ = false;
    WifiBattleMatchLinkParam *p = Param(WBM_LINK_START_FIRST);
    p->result = 9;
    t_->account[WBM_CUP_ACCOUNT_AT_RESET] = c.reset;
    t_->account[WBM_CUP_ACCOUNT_AT_STATUS] = c.server;
    t_->account[WBM_CUP_ACCOUNT_AT_EXISTS] = 1;
    TournamentEntry_SetField(Entry(), WBM_CUP_FIELD_STATUS, c.local);
    TournamentEntry_SetField(Entry(), WBM_CUP_FIELD_NUMBER, c.number);
    static s32 stopSeq;
    stopSeq = c.stopSeq;
    ASSERT_TRUE(Run(p, {}, WifiBattleMatchLink_CompetitionTaskEntry, 0, [](CompetitionWork *w) {
      return w->task->function == WifiBattleMatchLink_CompetitionTaskEntry && (s32)w->task->seq == stopSeq;
    }));
    EXPECT_EQ(stopped_, c.stopSeq >= 0);
    EXPECT_EQ(log_, c.log);
    if (c.stopSeq < 0) {
      EXPECT_EQ(p->result, WBM_LINK_RESULT_LOGOUT);
    }
    EXPECT_EQ(TournamentEntry_GetField(Entry(), WBM_CUP_FIELD_STATUS), c.local) << "the entry is not touched";
    EXPECT_FALSE(QJL_HeapStatusCheck(WBM_CUP_HEAP));
  }
}

// The registration's questions: declining twice logs out; a "no" on either
// confirmation asks again; registering an empty battle box is refused.
// Each road ends in the logout, stopped at its server write.
TEST_F(CupRun, TheRegistrationQuestionsEndInTheLogout) {
  struct Case {
    const char *name;
    std::vector<int> choices;
    std::vector<std::string> log;
  } cases[] = {
      {"decline, sure, sure", {1, 0, 0}, {"C65", "C68", "C69", "C40", "C37"}},
      {"decline, then no", {1, 1, 1, 0, 0}, {"C65", "C68", "C65", "C68", "C69", "C40", "C37"}},
      {"B is decline", {kCupB, 0, 1, 1, 0, 0}, {"C65", "C68", "C69", "C65", "C68", "C69", "C40", "C37"}},
      {"register an empty box", {0}, {"C65", "C97", "C40", "C37"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    log_.clear();
    stopped_ = false;
    WifiBattleMatchLinkParam *p = Param(WBM_LINK_START_FIRST);
    p->result = 9;
    ASSERT_TRUE(Run(p, c.choices, WifiBattleMatchLink_CompetitionTaskRegister, 0, AtLogoutWrite));
    EXPECT_TRUE(stopped_);
    EXPECT_EQ(log_, c.log);
    EXPECT_EQ(p->result, WBM_LINK_RESULT_LOGOUT);
    EXPECT_FALSE(BattleBoxSave_CheckFlags(getBattleBox(Save()), BATTLE_BOX_ONLINE_LOCK));
    EXPECT_FALSE(QJL_HeapStatusCheck(WBM_CUP_HEAP));
  }
}

// Unregistering from the competition menu: both questions start on "no";
// two yes answers retire the entry, unlock the battle box and save before
// the status post (the case stops there). A "no" keeps the registration and
// the menu comes back.
TEST_F(CupRun, UnregisteringRetiresTheEntryIntoTheSave) {
  struct Case {
    const char *name;
    std::vector<int> choices;
    std::vector<std::string> log;
    u32 status;
    bool locked;
  } cases[] = {
      {"yes, yes", {1, kCupUp, kCupUp}, {"C74", "C83", "C84", "C40", "C81", "C70"}, 4, false},
      {"no", {1, 0}, {"C74", "C83", "C74"}, 2, true},
      {"yes, then B", {1, kCupUp, kCupB}, {"C74", "C83", "C84", "C74"}, 2, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    log_.clear();
    WifiBattleMatchLinkParam *p = Param(WBM_LINK_START_FIRST);
    t_->account[WBM_CUP_ACCOUNT_AT_STATUS] = WBM_CUP_REGISTERED;
    TournamentEntry_SetField(Entry(), WBM_CUP_FIELD_STATUS, WBM_CUP_REGISTERED);
    BattleBoxSave_SetFlags(getBattleBox(Save()), BATTLE_BOX_ONLINE_LOCK);
    static int menus;
    menus = 0;
    ASSERT_TRUE(Run(p, c.choices, WifiBattleMatchLink_CompetitionTaskMenu, 0, [](CompetitionWork *w) {
      if (w->subTask->function == WifiBattleMatchLink_CompetitionTaskUnregister && w->subTask->seq == 13) return true;
      // The menu's prompt a second time: the case is over.
      if (w->task->function == WifiBattleMatchLink_CompetitionTaskMenu && w->task->seq == 4) return ++menus == 2;
      return false;
    }));
    EXPECT_EQ(log_, c.log);
    EXPECT_EQ(TournamentEntry_GetField(Entry(), WBM_CUP_FIELD_STATUS), c.status);
    EXPECT_EQ(BattleBoxSave_CheckFlags(getBattleBox(Save()), BATTLE_BOX_ONLINE_LOCK) != 0, c.locked);
    BattleBoxSave_ClearFlags(getBattleBox(Save()), BATTLE_BOX_ONLINE_LOCK);
  }
}

// Back from a battle: start type 1 shows the card at once and goes to the
// report (the case stops there); type 2 skips the report and the
// battle's time; type 3 saves the server's record into slot 10 and counts
// the battle (the case stops before the period check).
TEST_F(CupRun, TheStartTypeSaysWhereTheProcessGoesOn) {
  struct Case {
    u32 startType;
    std::vector<std::string> log;
    bool counted, recordSaved;
  } cases[] = {
      {WBM_LINK_START_AFTER_BATTLE, {}, false, false},
      {WBM_LINK_START_NO_BATTLE, {"C40"}, false, true},
      {WBM_LINK_START_AFTER_SAVE, {"C40"}, true, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.startType);
    log_.clear();
    RndMatchData_Init(rnd_);
    WifiBattleMatchLinkParam *p = Param(c.startType);
    CupPut(t_->serverRecord, WBM_CUP_RECORD_AT_RATING, 1620);
    CupPut(t_->serverRecord, WBM_CUP_RECORD_AT_WINS, 3);
    CupPut(t_->serverRecord, WBM_CUP_RECORD_AT_LOSSES, 2);
    t_->summary.outcome = 1;
    const u32 before = GameData_GetCounter(GSYS_GetGameData(&sys_));
    static bool cardShown;
    cardShown = false;
    ASSERT_TRUE(Run(p, {}, nullptr, 0, [](CompetitionWork *w) {
      if (w->card) cardShown = true;
      return (w->task->function == WifiBattleMatchLink_CompetitionTaskResult && w->task->seq == 0 &&
              w->param->startType == WBM_LINK_START_AFTER_BATTLE) ||
             (w->task->function == WifiBattleMatchLink_CompetitionTaskAfterBattle && w->task->seq == 3);
    }));
    EXPECT_TRUE(cardShown);
    EXPECT_EQ(log_, c.log);
    EXPECT_EQ(GameData_GetCounter(GSYS_GetGameData(&sys_)) != before, c.counted);
    EXPECT_EQ(RndMatchData_GetParam(rnd_, WBM_CUP_RECORD_ROW, 0), c.recordSaved ? 1620u : 0u);
    EXPECT_EQ(RndMatchData_GetParam(rnd_, WBM_CUP_RECORD_ROW, 1), c.recordSaved ? 3u : 0u);
    EXPECT_FALSE(QJL_HeapStatusCheck(WBM_CUP_HEAP));
    EXPECT_FALSE(QJL_HeapStatusCheck(134)) << "the report's sub-heap is gone";
  }
}

// A save that fails where the tasks wait for "saved": after a battle it goes
// to the logout, whose own save fails too; the failure is said (message 64)
// and the logout goes on to its server write instead of waiting for ever.
TEST_F(CupRun, AFailedSaveAfterABattleIsSaidAndTheLogoutGoesOn) {
  log_.clear();
  stopped_ = false;
  WifiBattleMatchLinkParam *p = Param(WBM_LINK_START_AFTER_SAVE);
  // Every write fails, and its fault is reported without the error screen's wait.
  const SaveErrorCallback screen = svsys->writeError;
  svsys->writeError = [](int) {};
  m2test::gCardResult = 1;
  const bool ended = Run(p, {}, nullptr, 0, AtLogoutWrite);
  m2test::gCardResult = 0;
  svsys->writeError = screen;
  ASSERT_TRUE(ended);
  EXPECT_TRUE(stopped_);
  EXPECT_EQ(log_, (std::vector<std::string>{"C40", "C64", "C37"}));
  EXPECT_FALSE(QJL_HeapStatusCheck(WBM_CUP_HEAP));
}

// The search's cancel question: B opens it while searching, "no" searches on
// (message 33), "yes" cancels and asks whether to quit, then whether to
// search again (stopped before the period check).
TEST_F(CupRun, BWhileSearchingAsksWhetherToGiveUp) {
  log_.clear();
  WifiBattleMatchLinkParam *p = Param(WBM_LINK_START_FIRST);
  static int presses, frame;
  presses = frame = 0;
  ASSERT_TRUE(Run(p, {1, 0, 1, 0}, WifiBattleMatchLink_CompetitionTaskMatch, 10,
                  [](CompetitionWork *w) {
                    return w->task->function == WifiBattleMatchLink_CompetitionTaskMatch && w->task->seq == 47;
                  },
                  [](CompetitionWork *w) -> u32 {
                    const bool searching = w->task->function == WifiBattleMatchLink_CompetitionTaskMatch &&
                                           w->task->seq == 12 && w->cancelState == 0;
                    if (!searching || presses >= 2 || ++frame % 40 != 0) return 0;
                    presses++;
                    return KEY_B;
                  }));
  EXPECT_EQ(presses, 2);
  EXPECT_EQ(log_, (std::vector<std::string>{"C85", "C35", "C33", "C35", "C43", "C78", "C38"}));
  EXPECT_FALSE(QJL_HeapStatusCheck(WBM_CUP_HEAP));
}

// The helpers over a work the cases fill by hand: the card's data (1500 for
// a first competition, dates packed), the stored record, party comparison,
// a menu selection without a menu, and the partner record's repairs.
TEST_F(CupRun, TheHelpersBuildTheCardCompareTeamsAndRepairThePartner) {
  WifiBattleMatchLinkParam *p = Param(WBM_LINK_START_FIRST);
  CompetitionWork w{};
  w.param = p;
  w.entry = Entry();
  TournamentEntry_SetField(Entry(), WBM_CUP_FIELD_START, 26);
  TournamentEntry_SetField(Entry(), WBM_CUP_FIELD_START + 1, 12);
  TournamentEntry_SetField(Entry(), WBM_CUP_FIELD_START + 2, 31);
  WifiBattleMatchWifiCardData d;
  WifiBattleMatchLink_CompetitionFillCardData(&w, &d);
  EXPECT_EQ(d.firstDate, (26u << 24) | (12u << 16) | (31u << 8));
  EXPECT_EQ(d.rating, 1500u) << "no rating and no battle";
  RndMatchData_SetParam(rnd_, WBM_CUP_RECORD_ROW, 2, 1);
  WifiBattleMatchLink_CompetitionFillCardData(&w, &d);
  EXPECT_EQ(d.rating, 0u) << "rating 0 after a battle stays 0";
  EXPECT_EQ(d.battles, 1u);
  EXPECT_EQ(WifiBattleMatchLink_PackBytes(0x1FF, 0x1AB, 0x2CD), (0x1FFu << 24) + (0xABu << 16) + (0xCDu << 8));

  // The stored record follows the server; changed only when a number differs.
  CupPut(t_->serverRecord, WBM_CUP_RECORD_AT_RATING, 1510);
  CupPut(t_->serverRecord, WBM_CUP_RECORD_AT_WINS, 1);
  CupPut(t_->serverRecord, WBM_CUP_RECORD_AT_LOSSES, 1);
  EXPECT_TRUE(WifiBattleMatchLink_CompetitionUpdateRecord(&w, t_->serverRecord));
  EXPECT_FALSE(WifiBattleMatchLink_CompetitionUpdateRecord(&w, t_->serverRecord));
  EXPECT_EQ(RndMatchData_GetParam(rnd_, WBM_CUP_RECORD_ROW, 0), 1510u);

  EXPECT_EQ(WifiBattleMatchLink_CompetitionGetMenuSelection(&w), -1);

  // Parties: two empty ones are equal; a count or one stored byte differs.
  VoskParty *a = VoskParty_Create(GAMESYS_HEAP), *b = VoskParty_Create(GAMESYS_HEAP);
  EXPECT_TRUE(WifiBattleMatchLink_CompetitionCompareParties(a, b));
  PartyVsk *one = VoskParty_NewVsk(1, 10, 1, 0, 0x201, 0);
  VoskParty_AddVsk(a, one);
  QJL_HeapFree(one);
  EXPECT_FALSE(WifiBattleMatchLink_CompetitionCompareParties(a, b));
  VoskParty_Copy(a, b);
  EXPECT_TRUE(WifiBattleMatchLink_CompetitionCompareParties(a, b));
  ((u8 *)VoskParty_GetVsk(b, 0))[BOXVSK_SIZE - 1] ^= 1;
  EXPECT_FALSE(WifiBattleMatchLink_CompetitionCompareParties(a, b));
  ((u8 *)VoskParty_GetVsk(b, 0))[BOXVSK_SIZE - 1] ^= 1;
  ((u8 *)VoskParty_GetVsk(b, 0))[BOXVSK_SIZE] ^= 1;  // past the stored part
  EXPECT_TRUE(WifiBattleMatchLink_CompetitionCompareParties(a, b));
  // An unsigned team fails the signature check.
  auto *own = (WifiBattleMatchLinkPlayer *)t_->own;
  EXPECT_FALSE(WifiBattleMatchLink_CompetitionCheckSignature(own, a, GAMESYS_HEAP));
  QJL_HeapFree(a);
  QJL_HeapFree(b);

  // The partner's record: a name without its end within 8 takes the default
  // name; an end at index 7 is kept; gender and look past their values.
  QJL_HeapCreateChild(1, WBM_CUP_HEAP, WBM_CUP_HEAP_SIZE);  // the process's heap, which the check uses
  w.msgData = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, 2, WBM_LINK_MSG_FILE, GAMESYS_HEAP);
  const u16 end = QJL_StrBufGetTerminator();
  auto *partner = (WifiBattleMatchLinkPlayer *)t_->partner;
  struct Case {
    u16 last;
    u8 sex, look;
    bool renamed;
    u8 sexAfter, lookAfter;
  } cases[] = {{'Z', 0, 3, true, 0, 3}, {end, 0, 3, false, 0, 3}, {end, 7, 20, false, 0, 0}, {end, 1, 16, false, 1, 8}};
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.last << " " << (int)c.sex << " " << (int)c.look);
    PlayerInfo_Copy(GetGameDataPlayerInfo(GSYS_GetGameData(&sys_)), &partner->info);
    for (u32 i = 0; i < PLAYER_NAME_CHARS; i++) partner->info.name[i] = (u16)('A' + i);
    partner->info.name[PLAYER_NAME_CHARS - 1] = c.last;
    partner->info.sex = c.sex;
    partner->info.unionView = c.look;
    WifiBattleMatchLink_CompetitionRepairPartner(&w, partner);
    std::string name;
    for (u32 i = 0; i < PLAYER_NAME_CHARS && partner->info.name[i] != end; i++) name += (char)partner->info.name[i];
    EXPECT_EQ(name, c.renamed ? "Rival" : "ABCDEFG");
    EXPECT_EQ(partner->info.sex, c.sexAfter);
    EXPECT_EQ(partner->info.unionView, c.lookAfter);
  }
  QJL_MsgDataFree(w.msgData);
  QJL_HeapDelete(WBM_CUP_HEAP);
}

// From the start menu's origin, as a player does: the match system opens
// its championship menu, the online competition's entry saves its mark and
// logs in; offline the login fails, the championship menu comes back (after
// a login), B leaves it twice and the system's exit resets.
TEST_F(CupRun, TheOnlineCompetitionFromTheStartMenuEndsAtTheFailedLoginAndResets) {
  LoadFieldGlueOverlay();
  m2test::gResetFrom.clear();
  WifiBattleMatchSysParam start{GSYS_GetGameData(&sys_), 0, 0, 0, 0};
  QJL_ProcMgrQueueProc(sys_.procMgr, -1, &WIFIBATTLEMATCH_PROC_FUNCTIONS, &start);
  bool loginSeen = false, reset = false;
  std::vector<u32> entryModes, steps;
  const void *seen = nullptr;
  u32 step = 0, opened[2] = {};
  s32 target = 0;
  try {
    for (int f = 0; f < 20000; f++) {
      if (m2test::gErrScreenPressIn < 0) m2test::gErrScreenPressIn = 3;
      u32 keys = f % 2 ? (u32)KEY_A : 0u;
      QJL_Proc *match = sys_.procMgr->current;
      const auto *w = match && match->funcs.init == WifiBattleMatchSys_Init
                          ? (const WifiBattleMatchSysWork *)match->work : nullptr;
      QJL_Proc *stepProc = w && w->chain ? w->chain->mgr->current : nullptr;
      if (w && w->chain && (steps.empty() || steps.back() != w->chain->current)) steps.push_back(w->chain->current);
      EXPECT_FALSE(stepProc && stepProc->funcs.init == WIFIBATTLEMATCH_LINK_PROC_FUNCTIONS.init)
          << "offline the competition is never reached";
      if (stepProc && stepProc->funcs.init == WIFILOGIN_PROC_FUNCTIONS.init && stepProc->work) {
        loginSeen = true;
        const auto *lw = (const WifiLoginWork *)stepProc->work;
        keys = lw->menu ? (lw->msg->notice == 37 ? (u32)KEY_B : (u32)KEY_A) : keys;
      }
      if (stepProc && stepProc->funcs.init == BATTLE_CHAMPIONSHIP_FLOW_PROC_FUNCTIONS.init && stepProc->work) {
        auto *flow = (BattleChampionshipFlow *)stepProc->work;
        if (entryModes.empty() || entryModes.back() != flow->param->entryMode)
          entryModes.push_back(flow->param->entryMode);
        BattleChampionshipFlowMenu *menu = flow->menu;
        const void *open = menu ? (const void *)menu->list : nullptr;
        if (!open) seen = nullptr;
        if (open) {
          if (open != seen) {
            seen = open;
            step = 0;
            // The first time each list opens: the online competition, its entry; then back.
            const u32 kind = menu->listKind & 1;
            target = opened[kind]++ == 0 && !loginSeen ? 0 : -1;
          }
          if (target < 0) keys = step >= 10 && step % 2 ? (u32)KEY_B : 0u;
          else keys = step >= 10 && step % 2 ? (u32)KEY_A : 0u;
          step++;
        }
      }
      m2test::HoldKeys(keys);
      QJL_HIDUpdate(hid_);
      NetDefine_Update();
      QJL_NetErrUpdate();
      GSYS_Update(&sys_);
      QJL_WipeMain();
      QJL_FadeUpdate();
      QJL_SndUpdate();
      if (!sys_.procMgr->current) break;
    }
  } catch (const m2test::Terminated &) {
    reset = true;
  }
  m2test::gErrScreenPressIn = -1;
  StopLoadThread();
  EXPECT_TRUE(loginSeen);
  EXPECT_TRUE(reset);
  EXPECT_EQ(steps, (std::vector<u32>{WBM_STEP_CHAMPIONSHIP, WBM_STEP_LOGIN, WBM_STEP_CHAMPIONSHIP}));
  EXPECT_EQ(m2test::gResetFrom, "WifiBattleMatchSys_Exit");
  EXPECT_EQ(entryModes, (std::vector<u32>{0, 1})) << "the menu came back after the login";
  EXPECT_FALSE(QJL_NetIsInitialized());
  QJL_HeapDelete(WBM_SYS_HEAP);  // a reset leaves the heaps as they were
  sys_.procMgr->current = nullptr;
}

}  // namespace wifibattlematch_wifi_test

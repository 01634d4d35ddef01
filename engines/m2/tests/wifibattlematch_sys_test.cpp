// The battle match system on the offline library: a random match opened by
// the field's event ends at the failed login and comes home; the chain's
// decisions for every step's result (with stand-in steps that answer what a
// case tells them); the battle step's set-up, summary and report.
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "error_screen_keys.h"
#include "game_system_fixture.h"
#include "battle_game_fixture.h"
#include "btl_kit_party.h"
#include "hid_frames.h"
#include "m2/app_params.h"
#include "m2/battle_proc.h"
#include "m2/battle_rec.h"
#include "m2/btl_main.h"
#include "m2/btl_setup.h"
#include "m2/comm_btl_demo.h"
#include "m2/event_wifi.h"
#include "m2/field_events.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/net_layer.h"
#include "m2/pass_power.h"
#include "m2/proc.h"
#include "m2/scrcmd.h"
#include "m2/field_script.h"
#include "m2/scrcmd_proc.h"
#include "m2/script_env.h"
#include "m2/script_event.h"
#include "m2/script_vm.h"
#include "m2/script_work.h"
#include "m2/text_rnd.h"
#include "m2/vm.h"
#include "scrcmd_fix.h"
#include "m2/qjl_net.h"
#include "m2/regulation.h"
#include "m2/save_control.h"
#include "m2/snd.h"
#include "m2/vsk.h"
#include "m2/wifi_login.h"
#include "m2/wifibattlematch_sys.h"
#include "m2/wipe.h"
#include "qvssnd/qvssnd_testing.h"

void PORT_GameLock(void);
void PORT_GameUnlock(void);

namespace wifibattlematch_sys_test {

using namespace QZ_NS;

class WbmSysRun : public m2test::CreatureGameSystemTest {
 protected:
  void SetUp() override {
    CreatureGameSystemTest::SetUp();
    UseBagScreens();
    UseKitArchive("a/1/9/5");
    UseKitArchive("a/1/0/6");
    hid_ = m2test::QuietInput();
    ASSERT_TRUE(qvssndtest::UseRunner());
    UseKitArchive("snd/sound.bin");
    PORT_GameLock();
    QJL_SndInit();
    QJL_NetErrInit(GAMESYS_HEAP);
    LoadFieldGlueOverlay();
  }
  void TearDown() override {
    m2test::gErrScreenPressIn = -1;
    StopLoadThread();
    PORT_GameUnlock();
    qvssndtest::UseDriver();
    CreatureGameSystemTest::TearDown();
  }
  // The login inside the running match system, if it runs.
  QJL_Proc *Login() {
    QJL_Proc *match = sys_.procMgr ? sys_.procMgr->current : nullptr;
    if (!match || match->funcs.init != WifiBattleMatchSys_Init || !match->work) return nullptr;
    const WifiBattleMatchSysWork *w = (const WifiBattleMatchSysWork *)match->work;
    QJL_Proc *step = w->chain ? w->chain->mgr->current : nullptr;
    return step && step->funcs.init == WIFILOGIN_PROC_FUNCTIONS.init ? step : nullptr;
  }
  void Frame() {
    if (m2test::gErrScreenPressIn < 0) m2test::gErrScreenPressIn = 3;
    u32 keys = 0;
    if (QJL_Proc *login = Login()) {
      loginSeen_ = true;
      const WifiLoginWork *lw = (const WifiLoginWork *)login->work;
      if (lw && lw->menu) keys = lw->msg->notice == 37 ? (u32)KEY_B : (u32)KEY_A;
    }
    QJL_HIDSetPressedKeys(hid_, keys, keys);
    QJL_HIDSetTypedKeys(hid_, keys, keys);
    NetDefine_Update();
    QJL_NetErrUpdate();
    GSYS_Update(&sys_);
    QJL_WipeMain();
    QJL_FadeUpdate();
    QJL_SndUpdate();
    QJL_HIDSetPressedKeys(hid_, 0, 0);
    QJL_HIDSetTypedKeys(hid_, 0, 0);
  }
  QJL_HID *hid_ = nullptr;
  bool loginSeen_ = false;
};

// The field script's command for a random match starts the event, which
// closes the field and runs the match system; the system logs in first and,
// offline, ends there; the field opens again, no reset, heap 86 is gone and
// the script goes on.
TEST_F(WbmSysRun, ARandomMatchFromTheFieldScriptEndsAtTheFailedLoginAndComesHome) {
  m2test::gResetFrom.clear();
  GameEvent *parent = GameEvent_Create(&sys_, nullptr, [](GameEvent *, int *, void *) { return FALSE; },
                                       sizeof(EventScriptCallWork));
  std::memset(GameEvent_GetData(parent), 0, sizeof(EventScriptCallWork));
  GSYS_SetNowEvent(&sys_, parent);
  ScriptWork *work;
  FieldScriptEnv *env;
  VM *vm;
  m2test::CreateCommandRun(&sys_, parent, &work, &env, &vm);
  std::vector<u8> code;
  // Kind 17 is rule 2; argument 1 takes the battle box.
  EXPECT_EQ(m2test::RunCommand(vm, env, code, Scrcmd_Proc_NetConnectWiFiBattle, {17, 1}), SCRCMD_WAIT);
  bool matchSeen = false;
  int f = 0;
  for (; f < 4000 && GSYS_GetNowEvent(&sys_) != parent; f++) {
    QJL_Proc *cur = sys_.procMgr ? sys_.procMgr->current : nullptr;
    if (cur && cur->funcs.init == WifiBattleMatchSys_Init && cur->work) {
      matchSeen = true;
      const WifiBattleMatchSysWork *w = (const WifiBattleMatchSysWork *)cur->work;
      EXPECT_EQ(w->mode, WBM_MODE_RATING);
      EXPECT_EQ(w->param.origin, 1u);
      EXPECT_EQ(w->param.rule, 2u);
      EXPECT_EQ(w->param.partySource, 1u);
      EXPECT_EQ(w->param.freeAtExit, 0u) << "the field frees its own record";
      EXPECT_EQ(w->createdGameData, 0u) << "the field's game data is used";
      EXPECT_NE(w->chain->current, WBM_STEP_LINK) << "offline the link never starts";
    }
    Frame();
  }
  EXPECT_LT(f, 4000) << "the event ended";
  EXPECT_TRUE(matchSeen);
  EXPECT_TRUE(loginSeen_);
  EXPECT_TRUE(m2test::gResetFrom.empty()) << "a random match returns to the field";
  EXPECT_FALSE(QJL_HeapStatusCheck(WBM_SYS_HEAP)) << "heap 86 is gone";
  EXPECT_FALSE(QJL_NetIsInitialized());
  VM_Free(vm);
  FreeFieldScriptEnv(env);
  ScriptWork_Free(work);
}

}  // namespace wifibattlematch_sys_test

namespace wifibattlematch_sys_test {
namespace {

// Every step of the chain is a stand-in that logs its name and takes its
// answer from the case.
std::string gWbmLog;
std::vector<u32> gWbmAnswers;
std::vector<u32> gWbmEntryModes;
std::vector<WifiBattleMatchResultParam> gWbmResults;

u32 NextAnswer() {
  if (gWbmAnswers.empty()) return 0;
  const u32 a = gWbmAnswers.front();
  gWbmAnswers.erase(gWbmAnswers.begin());
  return a;
}

struct WbmFakeStep {
  PROC_FUNCTIONS *funcs;
  const char *name;
  PROC_FUNCTIONS saved;
};
WbmFakeStep gWbmSteps[] = {
    {&BATTLE_CHAMPIONSHIP_FLOW_PROC_FUNCTIONS, "menu", {}},
    {&WIFIBATTLEMATCH_LINK_PROC_FUNCTIONS, "link", {}},
    {&WIFIBATTLEMATCH_LIST_PROC_FUNCTIONS, "list", {}},
    {&WIFIBATTLEMATCH_BATTLE_PROC_FUNCTIONS, "battle", {}},
    {&WIFILOGIN_PROC_FUNCTIONS, "login", {}},
    {&WIFIBATTLEMATCH_EXCHANGE_PROC_FUNCTIONS, "exchange", {}},
    {&BtlRecSelProcFunctions, "result", {}},
    {&WIFILOGOUT_PROC_FUNCTIONS, "logout", {}},
    {&BATTLE_PROC_FUNCTIONS, "replay", {}},
};

template <int N>
int WbmStepRuns(QJL_Proc *, int *, void *param, void *) {
  gWbmLog += gWbmSteps[N].name;
  gWbmLog += ' ';
  switch (N) {
  case 0: {
    auto *p = (WifiBattleMatchChampionshipParam *)param;
    gWbmEntryModes.push_back(p->entryMode);
    p->choice = NextAnswer();
    break;
  }
  case 1: ((WifiBattleMatchLinkParam *)param)->result = NextAnswer(); break;
  case 2: ((WifiBattleMatchListParam *)param)->result = NextAnswer(); break;
  case 3: ((WifiBattleMatchBattleParam *)param)->result = NextAnswer(); break;
  case 4: ((WifiLoginParam *)param)->result = NextAnswer(); break;
  case 5: ((WifiBattleMatchExchangeParam *)param)->result = NextAnswer(); break;
  case 6: gWbmResults.push_back(*(WifiBattleMatchResultParam *)param); break;
  default: break;
  }
  return 1;
}
int WbmStepEnds(QJL_Proc *, int *, void *, void *) { return 1; }

template <int... N>
void WbmInstall(std::integer_sequence<int, N...>) {
  ((gWbmSteps[N].saved = *gWbmSteps[N].funcs, *gWbmSteps[N].funcs = {WbmStepRuns<N>, WbmStepEnds, WbmStepEnds}), ...);
}

class WbmChain : public WbmSysRun {
 protected:
  void SetUp() override {
    WbmSysRun::SetUp();
    gWbmLog.clear();
    gWbmAnswers.clear();
    gWbmEntryModes.clear();
    gWbmResults.clear();
    WbmInstall(std::make_integer_sequence<int, sizeof gWbmSteps / sizeof gWbmSteps[0]>{});
    m2test::gResetFrom.clear();
  }
  void TearDown() override {
    for (WbmFakeStep &s : gWbmSteps) *s.funcs = s.saved;
    WbmSysRun::TearDown();
  }
  // Runs the system from the start record to its end; true when it reset.
  bool RunMatch(WifiBattleMatchSysParam *p, int frames = 2000) {
    QJL_ProcMgrQueueProc(sys_.procMgr, -1, &WIFIBATTLEMATCH_PROC_FUNCTIONS, p);
    try {
      for (int f = 0; f < frames; f++) {
        Keep();
        if (QJL_ProcMgrUpdate(sys_.procMgr) == 0) return false;
      }
    } catch (const m2test::Terminated &) {
      Keep();  // a reset leaves the work in place
      return true;
    }
    ADD_FAILURE() << "the match did not end: " << gWbmLog;
    return false;
  }
  // The system's work as it last was: an ended system has freed it.
  void Keep() {
    QJL_Proc *cur = sys_.procMgr->current;
    if (!cur || !cur->work ||
        std::memcmp(&cur->funcs, &WIFIBATTLEMATCH_PROC_FUNCTIONS, sizeof(PROC_FUNCTIONS)) != 0)
      return;
    std::memcpy(&seen_, cur->work, sizeof seen_);
    work_ = &seen_;
  }
  WifiBattleMatchSysWork seen_{};
  WifiBattleMatchSysWork *work_ = nullptr;
};

}  // namespace

// Each road through the chain, from the answers of its steps: the steps run
// and the championship's entry modes.
TEST_F(WbmChain, EachRoadRunsItsStepsAndEndsWhereTheStepsSay) {
  struct Case {
    const char *name;
    u32 origin;
    std::vector<u32> answers;
    const char *log;
    std::vector<u32> entryModes;
    bool reset;
  } cases[] = {
      {"failed login from the field", 1, {1}, "login ", {}, false},
      {"random match, one battle, then quit",
       1,
       {0, 1, 0, 0, 0, 2, 0},
       "login link list exchange battle link result link logout ",
       {},
       false},
      {"the partner leaves before the battle", 1, {0, 1, 3, 0}, "login link list link logout ", {}, false},
      {"a serious error in battle logs in again", 1, {0, 1, 0, 0, 2, 1}, "login link list exchange battle login ", {}, false},
      {"a link result past the list logs in again", 1, {0, 9, 1}, "login link login ", {}, false},
      {"from the start menu: the menu's end", 0, {0}, "menu ", {0}, true},
      {"online competition offline", 0, {1, 1, 0}, "menu login menu ", {0, 1}, true},
      {"live competition, one battle, its result and replay",
       0,
       {2, 0, 0, 0, 3, 4, 0},
       "menu list exchange battle menu result menu replay menu ",
       {0, 4, 5, 6},
       true},
      {"live list back at the menu", 0, {2, 2, 0}, "menu list menu ", {0, 6}, true},
      {"an unknown live list result goes back to the menu", 0, {2, 9, 0}, "menu list menu ", {0, 6}, true},
      {"an unknown exchange result logs in again", 1, {0, 1, 0, 7, 1}, "login link list exchange login ", {}, false},
      {"an unknown choice ends the menu", 0, {8}, "menu ", {0}, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    gWbmLog.clear();
    gWbmEntryModes.clear();
    gWbmAnswers = c.answers;
    m2test::gResetFrom.clear();
    WifiBattleMatchSysParam p{GSYS_GetGameData(&sys_), 0, c.origin, 0, 0};
    EXPECT_EQ(RunMatch(&p), c.reset);
    EXPECT_EQ(gWbmLog, c.log);
    EXPECT_EQ(gWbmEntryModes, c.entryModes);
    ASSERT_NE(work_, nullptr);
    EXPECT_EQ(work_->createdGameData, 0u);
    if (c.reset) {
      EXPECT_EQ(m2test::gResetFrom, "WifiBattleMatchSys_Exit");
      // A reset leaves the heaps as they were: the next case starts on its own.
      QJL_HeapDelete(WBM_SYS_HEAP);
      sys_.procMgr->current = nullptr;
    } else {
      EXPECT_FALSE(QJL_HeapStatusCheck(WBM_SYS_HEAP));
    }
  }
}

// A stored recording that claims more input than a setup holds is not
// replayed: the menu comes back with the replay's entry mode.
TEST_F(WbmChain, ADamagedRecordingIsNotReplayed) {
  BATTLE_CHAMPIONSHIP_FLOW_PROC_FUNCTIONS.init = [](QJL_Proc *, int *, void *param, void *) {
    auto *p = (WifiBattleMatchChampionshipParam *)param;
    gWbmLog += "menu ";
    gWbmEntryModes.push_back(p->entryMode);
    u8 *length = (u8 *)BattleRec_GetBody() + 52;
    length[0] = 0x00, length[1] = 0x0C, length[2] = length[3] = 0;  // 3072
    p->choice = NextAnswer();
    return 1;
  };
  gWbmAnswers = {4, 0};
  WifiBattleMatchSysParam p{GSYS_GetGameData(&sys_), 0, 0, 0, 0};
  EXPECT_TRUE(RunMatch(&p));
  EXPECT_EQ(gWbmLog, "menu menu ");
  EXPECT_EQ(gWbmEntryModes, std::vector<u32>({0, 6}));
}

// A live battle goes back to the championship with entry mode 4 whatever
// its code; any end but a normal one marks the return, codes 2 and 3 too
// (which would otherwise run the battle again and again).
TEST_F(WbmChain, ALiveBattleReturnsToTheMenuOnEveryCode) {
  for (u32 code : {0u, 1u, 2u, 3u}) {
    SCOPED_TRACE(code);
    gWbmLog.clear();
    gWbmEntryModes.clear();
    gWbmAnswers = {2, 0, 0, code, 0};
    WifiBattleMatchSysParam p{GSYS_GetGameData(&sys_), 0, 0, 0, 0};
    EXPECT_TRUE(RunMatch(&p));
    EXPECT_EQ(gWbmLog, "menu list exchange battle menu ");
    EXPECT_EQ(gWbmEntryModes, std::vector<u32>({0, 4}));
    ASSERT_NE(work_, nullptr);
    EXPECT_EQ(work_->summary.returnedToMenu, code == 0 ? 0u : 1u);
    QJL_HeapDelete(WBM_SYS_HEAP);
    sys_.procMgr->current = nullptr;
  }
}

// The save question is told whether the partner's recording can be kept and
// whether to show the question; and the battle-kind number of the rule.
TEST_F(WbmChain, TheSaveQuestionTakesThePartnersVersionAndTheCheckErrors) {
  struct Case {
    u32 version;
    u32 partnerError;
    u32 allowed, show;
  } cases[] = {{100, 0, 1, 1}, {101, 0, 0, 1}, {0x1FF64, 0, 1, 1}, {100, 1, 1, 0}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.version);
    gWbmResults.clear();
    gWbmAnswers = {0, 2, 0};  // login, link "reported", link "quit"
    // The partner's record is set by the link step before the result step.
    WIFIBATTLEMATCH_LINK_PROC_FUNCTIONS.init = [](QJL_Proc *, int *, void *param, void *) {
      auto *p = (WifiBattleMatchLinkParam *)param;
      p->result = NextAnswer();
      p->kind = 1;  // free
      return 1;
    };
    static u32 sVersion, sError;
    sVersion = c.version;
    sError = c.partnerError;
    BtlRecSelProcFunctions.init = [](QJL_Proc *, int *, void *param, void *) {
      gWbmResults.push_back(*(WifiBattleMatchResultParam *)param);
      return 1;
    };
    WifiBattleMatchSysParam p{GSYS_GetGameData(&sys_), 3, 1, 0, 0};
    QJL_ProcMgrQueueProc(sys_.procMgr, -1, &WIFIBATTLEMATCH_PROC_FUNCTIONS, &p);
    for (int f = 0; f < 400 && QJL_ProcMgrUpdate(sys_.procMgr) != 0; f++) {
      QJL_Proc *cur = sys_.procMgr->current;
      if (cur && cur->work && cur->funcs.init == WifiBattleMatchSys_Init) {
        auto *w = (WifiBattleMatchSysWork *)cur->work;
        w->partner->recVersion = sVersion;
        w->summary.partnerCheckError = sError;
      }
    }
    ASSERT_EQ(gWbmResults.size(), 1u);
    EXPECT_EQ(gWbmResults[0].recordingAllowed, c.allowed);
    EXPECT_EQ(gWbmResults[0].show, c.show);
    EXPECT_EQ(gWbmResults[0].battleKind, 23u + 3u) << "a free match of rule 3";
  }
}

}  // namespace wifibattlematch_sys_test

namespace wifibattlematch_sys_test {
namespace {

// The battle step's create and finish on a system work that the process's
// own start made.
class WbmBattleStep : public WbmSysRun {
 protected:
  void SetUp() override {
    WbmSysRun::SetUp();
    param_ = {GSYS_GetGameData(&sys_), 0, 1, 0, 0};
    proc_ = QJL_ProcCreate(-1, &WIFIBATTLEMATCH_PROC_FUNCTIONS, &param_, GAMESYS_HEAP);
    int seq = 0;
    ASSERT_EQ(WifiBattleMatchSys_Init(proc_, &seq, &param_, nullptr), 1);
    w_ = (WifiBattleMatchSysWork *)proc_->work;
    for (u16 species : {25, 4}) {
      PartyVsk *c = VoskParty_NewTempVsk(species, 30, 1, WBM_SYS_HEAP);
      VoskParty_AddVsk(w_->ownBattleParty, c);
      QJL_HeapFree(c);
    }
    PartyVsk *c = VoskParty_NewTempVsk(7, 40, 2, WBM_SYS_HEAP);
    VoskParty_AddVsk(w_->partnerBattleParty, c);
    QJL_HeapFree(c);
    w_->partner->info.profileId = 0x01020304;
    w_->partner->profileId = 0x0A0B0C0D;
  }
  void TearDown() override {
    w_->param.origin = 1;  // no reset
    int seq = 0;
    WifiBattleMatchSys_Exit(proc_, &seq, &param_, w_);
    QJL_ProcFree(proc_);
    WbmSysRun::TearDown();
  }
  WifiBattleMatchSysParam param_{};
  QJL_Proc *proc_ = nullptr;
  WifiBattleMatchSysWork *w_ = nullptr;
};

}  // namespace

// A random match's rule picks the battle's style; rule 4 is a triple, a rule
// past 4 a single. The music and the battle-kind number follow the mode.
TEST_F(WbmBattleStep, TheRuleSetsTheStyleAndTheModeTheMusic) {
  const struct {
    u32 mode, rule, style, kind;
  } cases[] = {{WBM_MODE_FREE, 0, 0, 23},   {WBM_MODE_FREE, 1, 1, 24},   {WBM_MODE_FREE, 2, 2, 25},
               {WBM_MODE_FREE, 3, 3, 26},   {WBM_MODE_FREE, 4, 2, 27},   {WBM_MODE_RATING, 7, 0, 35},
               {WBM_MODE_RATING, 4, 2, 32}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.rule);
    w_->mode = c.mode;
    w_->param.rule = c.rule;
    auto *p = (WifiBattleMatchBattleParam *)WifiBattleMatchSys_CreateBattleParam(w_->chain, WBM_SYS_HEAP, w_);
    EXPECT_EQ(p->setup->battleStyle, c.style);
    EXPECT_EQ(p->setup->battleBgm, WBM_MUSIC_RANDOM);
    EXPECT_EQ(p->setup->winBgm, WBM_MUSIC_WIN);
    EXPECT_EQ(p->demo->battleMode, c.kind);
    EXPECT_EQ(p->demo->entries[0].party, w_->ownBattleParty);
    EXPECT_EQ(p->demo->entries[1].party, w_->partnerBattleParty);
    EXPECT_NE(p->setup->recBuffer, nullptr);
    EXPECT_EQ(VoskParty_GetVskCount(p->setup->parties[0]), 2u) << "the chosen team is client 0";
    BtlSetup_Free(p->setup);
    QJL_HeapFree(p->demo);
    QJL_HeapFree(p);
  }
}

// Members left count every member that has not fainted, a status condition
// too; the battle leaves slot 0 the own whatever the own client id (client
// 1 once counted its partner's members as its own).
TEST_F(WbmBattleStep, MembersLeftAreThoseNotFaintedOnEachSide) {
  BtlSetup *s = BtlSetup_Create(WBM_SYS_HEAP);
  VoskParty *a = VoskParty_Create(WBM_SYS_HEAP), *b = VoskParty_Create(WBM_SYS_HEAP);
  VoskParty_Copy(w_->ownBattleParty, a);      // two members
  VoskParty_Copy(w_->partnerBattleParty, b);  // one member
  s->parties[0] = a;
  s->parties[1] = b;
  const u8 states0[6] = {1, 2, 0, 0, 0, 0}, states1[6] = {2, 0, 0, 0, 0, 0};
  std::memcpy(s->creatureStates[0], states0, 6);
  std::memcpy(s->creatureStates[1], states1, 6);
  s->hpPercent[0] = 0x155;  // only the low byte counts
  s->hpPercent[1] = 40;
  for (u8 netId : {0, 1}) {
    s->netId = netId;
    u8 own = 99, opponent = 99, ownHp = 0, opponentHp = 0;
    WifiBattleMatchSys_CountAlive(s, &own, &opponent);
    WifiBattleMatchSys_GetHpPercents(s, &ownHp, &opponentHp);
    EXPECT_EQ(own, 1) << (int)netId;
    EXPECT_EQ(opponent, 0) << (int)netId;
    EXPECT_EQ(ownHp, 0x55) << (int)netId;
    EXPECT_EQ(opponentHp, 40) << (int)netId;
  }
  BtlSetup_Free(s);
}

// Only a rating battle and an online competition battle that ended
// normally file a report; the finish stores the battle and picks the next
// step by the code.
TEST_F(WbmBattleStep, TheFinishFilesTheReportOnlyForARatedNormalEnd) {
  const struct {
    u32 mode, code;
    bool report;
    u8 next;
    u32 startType, relogin;
  } cases[] = {
      {WBM_MODE_RATING, WBM_BATTLE_OK, true, WBM_STEP_LINK, 1, 0},
      {WBM_MODE_RATING, WBM_BATTLE_ERROR, false, WBM_STEP_LOGIN, 0, 1},
      {WBM_MODE_RATING, WBM_BATTLE_PEER_LEFT, false, WBM_STEP_LINK, 2, 0},
      {WBM_MODE_FREE, WBM_BATTLE_OK, false, WBM_STEP_LINK, 1, 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.code);
    w_->mode = c.mode;
    w_->startType = w_->relogin = 0;
    std::memset(&w_->report, 0xEE, sizeof w_->report);
    auto *p = (WifiBattleMatchBattleParam *)WifiBattleMatchSys_CreateBattleParam(w_->chain, WBM_SYS_HEAP, w_);
    BtlSetup *s = p->setup;
    VoskParty_Copy(w_->partnerBattleParty, s->parties[1]);
    s->netId = 0;
    s->result = 1;  // won
    s->creatureStates[0][1] = 2;
    s->flags |= 1;  // a command check error
    p->result = c.code;
    EXPECT_TRUE(WifiBattleMatchSys_FinishBattle(w_->chain, p, w_));
    EXPECT_EQ(w_->chain->next, c.next);
    EXPECT_EQ(w_->startType, c.startType);
    EXPECT_EQ(w_->relogin, c.relogin);
    EXPECT_EQ(w_->summary.outcome, 1u);
    EXPECT_EQ(w_->summary.ownLeft, 1);
    EXPECT_EQ(w_->summary.opponentLeft, 1);
    EXPECT_EQ(w_->summary.ownCheckError, 1u);
    const u8 *r = w_->report.bytes;
    if (!c.report) {
      EXPECT_EQ(r[0], 0xEE);
      continue;
    }
    EXPECT_EQ(r[0], 0x04);
    EXPECT_EQ(r[3], 0x01);
    EXPECT_EQ(r[4], 0x0D);
    EXPECT_EQ(r[8] | r[9] << 8, 7) << "the partner's species";
    EXPECT_EQ(r[26], 40) << "its level";
    EXPECT_EQ(r[10], 0) << "no second partner member";
    EXPECT_EQ(r[38] | r[39] << 8, 25);
    EXPECT_EQ(r[40] | r[41] << 8, 4);
    EXPECT_EQ(r[56], 30);
    EXPECT_EQ(r[68] | r[69] | r[70] | (r[71] & 0x7F), 0) << "offline the clock packs zero";
    EXPECT_EQ(r[72] | r[73] | r[74] | r[75], 0) << "a rating match has no competition";
    EXPECT_EQ(r[76], 1);
    EXPECT_EQ(r[78], 0x11) << "one left on each side";
    EXPECT_EQ(r[79], 0);
  }
}

}  // namespace wifibattlematch_sys_test

namespace wifibattlematch_sys_test {
namespace {

// The step's private manager: the first field of its work.
QJL_ProcMgr *WbmStepManager(QJL_ProcMgr *outer) {
  QJL_Proc *p = outer->current;
  return p && p->work ? *(QJL_ProcMgr **)p->work : nullptr;
}

}  // namespace

// The step shows the demo before the battle (kind 1) and after it (kind 2,
// with the outcome turned round for the demo), runs the battle process
// between them and copies each side's states into the demo's entries. The
// battle is the kit's one-turn battle, won or lost, fought alone on this
// machine in place of the link's.
TEST_F(WbmBattleStep, TheStepRunsTheBattleBetweenItsTwoDemos) {
  for (const char *a : m2test::kKitBattleArchives)
    if (!std::filesystem::exists(a)) UseKitArchive(a);
  for (const char *a : {"a/1/7/8", "a/0/2/3"})
    if (!std::filesystem::exists(a)) UseKitArchive(a);
  GameData *gd = GSYS_GetGameData(&sys_);
  m2test::GiveKitBattleParty(gd);
  PassPower_Init();
  QJL_TextRndInit(0);
  gFadeSet = true;
  gFading = FALSE;
  QJL_ProcMgr *mgr = QJL_ProcMgrCreate(GAMESYS_HEAP);
  for (bool lose : {false, true}) {
    SCOPED_TRACE(lose ? "lost" : "won");
    w_->mode = WBM_MODE_FREE;
    auto *p = (WifiBattleMatchBattleParam *)WifiBattleMatchSys_CreateBattleParam(w_->chain, WBM_SYS_HEAP, w_);
    BtlSetup_Free(p->setup);
    p->setup = m2test::NewKitTrainerBattle(gd);
    if (lose) m2test::LoseKitBattleInOneTurn(p->setup);
    p->result = 99;
    QJL_ProcMgrQueueProc(mgr, -1, &WIFIBATTLEMATCH_BATTLE_PROC_FUNCTIONS, p);
    std::vector<std::pair<u32, u32>> demos;  // kind and outcome as each demo starts
    const QJL_Proc *lastDemo = nullptr;
    int frames = 0, battleFrames = 0;
    for (; frames < m2test::kBattleFrames; frames++) {
      const u32 keys = frames % 2 ? (u32)KEY_A : 0u;
      QJL_HIDSetPressedKeys(hid_, keys, keys);
      QJL_HIDSetTypedKeys(hid_, keys, keys);
      const int running = m2test::ProcessFrame(mgr);
      QJL_FadeUpdate();
      QJL_SndUpdate();
      if (!running) break;
      if (QJL_HeapStatusCheck(BTL_HEAP_SYSTEM)) battleFrames++;
      QJL_ProcMgr *step = WbmStepManager(mgr);
      const QJL_Proc *sub = step ? step->current : nullptr;
      if (sub && sub->funcs.init == CommBtlDemoProc.init && sub != lastDemo) {
        demos.push_back({p->demo->demoType, p->demo->result});
        lastDemo = sub;
      } else if (sub && sub->funcs.init != CommBtlDemoProc.init) {
        lastDemo = nullptr;
      }
    }
    QJL_HIDSetPressedKeys(hid_, 0, 0);
    QJL_HIDSetTypedKeys(hid_, 0, 0);
    ASSERT_LT(frames, m2test::kBattleFrames);
    EXPECT_GT(battleFrames, 0) << "the battle process ran";
    EXPECT_EQ(p->setup->result, lose ? BTL_RES_LOSE : BTL_RES_WIN);
    EXPECT_EQ(p->result, (u32)WBM_BATTLE_OK);
    ASSERT_EQ(demos.size(), 2u);
    EXPECT_EQ(demos[0].first, 1u);
    EXPECT_EQ(demos[1], std::make_pair(2u, lose ? 1u : 0u));
    EXPECT_EQ(p->demo->entries[0].states[0], lose ? 2 : 0) << "the own lead";
    EXPECT_EQ(p->demo->entries[1].states[0], lose ? 0 : 2) << "the opponent's one creature";
    EXPECT_FALSE(QJL_HeapStatusCheck(WBM_BATTLE_HEAP)) << "heap 88 is gone";
    BtlSetup_Free(p->setup);
    QJL_HeapFree(p->demo);
    QJL_HeapFree(p);
  }
  QJL_ProcMgrFree(mgr);
  gFadeSet = false;
}

}  // namespace wifibattlematch_sys_test

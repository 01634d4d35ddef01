// One side of the live competition link's pair over the infrared device: both
// sides link, send their player records and take the other's, meet at the
// link's timing pair, exchange ready words, then their teams, and end the
// link. Each side tells what it got.
#include <signal.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <cstring>
#include <string>
#include <vector>

#include "sim7/wmsp.h"
#include "hid_frames.h"
#include "m2_test.h"
#include "net_pair_side.h"
#include "real_radio.h"
#include "m2/game_data.h"
#include "m2/edition.h"
#include "m2/wifibattlematch_util.h"
#include "m2/player_info.h"
#include "m2/main.h"
#include "m2/text_rnd.h"
#include "m2/regulation.h"
#include "m2/battle_box.h"
#include "m2/print_queue.h"
#include "m2/livebattlematch_flow.h"
#include "m2/live_match.h"
#include "m2/key.h"
#include "m2/font.h"
#include "kit_live_entry.h"
#include "m2/livebattlematch_irc.h"
#include "m2/net_command.h"
#include "m2/net_layer.h"
#include "m2/net_packet.h"
#include "m2/ovl.h"
#include "m2/qjl_net.h"
#include "m2/random.h"
#include "m2/save_control.h"
#include "m2/vsk.h"
#include "m2/wifibattlematch_sys.h"
#include "battle_game_fixture.h"
#include "m2/battle_rec.h"
#include "m2/battle_proc.h"
#include "m2/battle_rec_tool.h"
#include "m2/btl_client.h"
#include "m2/btl_main.h"
#include "m2/btl_server.h"
#include "m2/btl_setup.h"
#include "m2/fade.h"
#include "m2/pass_power.h"
#include "m2/proc.h"
#include "m2/vsk_met.h"

namespace live_irc_pair_test {

using namespace QZ_NS;
using namespace m2pair;
using m2test::M2Test;

constexpr int kLivePairWaitMs = 20000;
constexpr u32 kLiveTimingGroup = 31;
constexpr u32 kLiveTimingReady = 72;
constexpr u32 kLiveTimingDone = 71;

void LivePairFrame() {
  NetDefine_Update();
  QJL_NetErrUpdate();
  SIM_WmStep();
  FrameWait();
}

template <class F> void LivePairSteps(const char *what, F step, int ms = kLivePairWaitMs) {
  const auto start = std::chrono::steady_clock::now();
  while (!step()) {
    if (std::chrono::steady_clock::now() - start > std::chrono::milliseconds(ms))
      Fail(std::string("no ") + what + " within " + std::to_string(ms) + " ms");
    LivePairFrame();
  }
}

std::string LivePairName(const PlayerInfo *p) {
  std::string s;
  for (u32 i = 0; i < PLAYER_NAME_CHARS && p->name[i] != 0xFFFF; i++) s += (char)p->name[i];
  return s;
}

class LiveIrcPair : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    if (!*Role()) GTEST_SKIP() << "one side of a pair: run by the pair's script";
    StartWithCreatureData();
    QJL_OvlManagerInit(0, 20, 4, 4);
    initTableArea(0);
    m2test::QuietInput();
    sWork = &frame_;
    MATH_InitRand32(&frame_.lc, IsParent() ? 1 : 2);
    QJL_NetErrInit(1);
    m2test::gRealRadio = true;
    BringUpLink();
    if (!IsParent()) AwaitOtherSide(kLivePairWaitMs);
  }
  QJL_FrameWork frame_{};
};

void RunLiveSide() {
  LiveBattleMatchIrc *irc = LiveBattleMatchIrc_Create(nullptr, 1);
  LiveBattleMatchIrc_ResetLink(irc);
  u32 link = 0;
  LivePairSteps("link", [&] { return (link = LiveBattleMatchIrc_StepLink(irc)) != LIVE_IRC_LINK_RUNNING; });
  if (link != LIVE_IRC_LINK_DONE) Fail("the link ended with " + std::to_string(link));
  Say("linked as machine " + std::to_string(NetSystem_GetNetId()));

  WifiBattleMatchLinkPlayer own;
  std::memset(&own, 0, sizeof own);
  const char *name = IsParent() ? "PARENT" : "CHILD";
  u32 i = 0;
  for (; name[i]; i++) own.info.name[i] = (u16)name[i];
  own.info.name[i] = 0xFFFF;
  own.wins = IsParent() ? 2 : 5;
  own.cupNo = 4321;
  own.recVersion = WBM_RECORDING_VERSION;
  VoskParty team;
  std::memset(&team, 0, sizeof team);
  team.capacity = PARTY_SLOTS;
  std::memcpy(own.party, &team, sizeof team);
  LivePairSteps("player record sent", [&] { return LiveBattleMatchIrc_SendPlayerData(irc, &own); });
  void *got = nullptr;
  LivePairSteps("partner's record", [&] { return LiveBattleMatchIrc_TakePlayerData(irc, &got); });
  WifiBattleMatchLinkPlayer partner;
  std::memcpy(&partner, got, sizeof partner);
  Say("got the record of " + LivePairName(&partner.info) + " with " + std::to_string(partner.wins) +
      " wins, competition " + std::to_string(partner.cupNo));

  NetHandle_SendTimingPair(NetHandle_GetOwn(), kLiveTimingReady, kLiveTimingGroup);
  LivePairSteps("timing pair 72", [&] {
    return NetHandle_IsTimingPairRecv(NetHandle_GetOwn(), kLiveTimingReady, kLiveTimingGroup);
  });
  LivePairSteps("ready word sent", [&] { return LiveBattleMatchIrc_SendReady(irc, 1); });
  u32 ready = 0;
  LivePairSteps("partner's ready word", [&] { return LiveBattleMatchIrc_TakeReady(irc, &ready); });
  Say("the partner is ready: " + std::to_string(ready));

  team.capacity = IsParent() ? 6 : 3;
  LivePairSteps("team sent", [&] { return LiveBattleMatchIrc_SendParty(irc, &team); });
  VoskParty theirs;
  LivePairSteps("partner's team", [&] { return LiveBattleMatchIrc_TakeParty(irc, &theirs); });
  Say("got a team of " + std::to_string(theirs.count) + " in " + std::to_string(theirs.capacity) + " slots");

  // Neither ends before the other has its team.
  NetHandle_SendTimingPair(NetHandle_GetOwn(), kLiveTimingDone, kLiveTimingGroup);
  LivePairSteps("timing pair 71", [&] {
    return NetHandle_IsTimingPairRecv(NetHandle_GetOwn(), kLiveTimingDone, kLiveTimingGroup);
  });
  LiveBattleMatchIrc_ResetEnd(irc);
  LivePairSteps("link end", [&] { return LiveBattleMatchIrc_StepEnd(irc); });
  LiveBattleMatchIrc_Delete(irc);
  Say("ended");
  Done();
}

TEST_F(LiveIrcPair, DISABLED_Parent) { RunLiveSide(); }
TEST_F(LiveIrcPair, DISABLED_Child) { RunLiveSide(); }

// ---------------------------------------------------------------- the live flow

// A whole battle's messages and waits, on a loaded machine too.
constexpr int kLiveBattleWaitMs = 150000;

u32 LivePairHash(const void *data, u32 size, u32 h = 2166136261u) {
  for (u32 i = 0; i < size; i++) h = (h ^ ((const u8 *)data)[i]) * 16777619u;
  return h;
}

std::string LivePairSpecies(VoskParty *party) {
  std::string s;
  for (u32 i = 0; party && i < VoskParty_GetVskCount(party); i++)
    s += (i ? "," : "") + std::to_string(VoskParty_GetParam(VoskParty_GetVsk(party, i), 5, nullptr));
  return s.empty() ? "none" : s;
}

// The command queues the own machine's player client takes, in order.
std::vector<std::vector<u8>> gLivePairQueues;
u32 gLivePairClient;
void LivePairRecvHook(u32 client, u32 command, const void *data, u32 length) {
  if (client == gLivePairClient && command == SVCMD_SERVER_QUEUE)
    gLivePairQueues.emplace_back((const u8 *)data, (const u8 *)data + length);
}

// A battle process to its end, both players' buttons A pressed every other
// frame (every choice the first one, every wait ended).
void LivePairRunBattle(QJL_HID *hid, QJL_ProcMgr *mgr, const char *what) {
  u32 f = 0;
  LivePairSteps(what, [&] {
    m2test::HoldKeys(f++ % 2 ? (u32)KEY_A : 0u);
    QJL_HIDUpdate(hid);
    QJL_FadeUpdate();
    return m2test::ProcessFrame(mgr) == 0;
  }, kLiveBattleWaitMs);
}

// Both sides hold the kit's entry with their team registered; from the live
// flow's menu each picks the link, the flow links, exchanges the records and
// ready words and ends ready for the battle; the match system's team
// exchange then swaps the teams over the same link and its battle step
// fights the battle between the two machines, both players pressing A, and
// stores it in the current recording; each side tells what its recording
// holds and who won, and records the battle's outcome in the competition.
class LiveFlowPair : public LiveIrcPair {
 public:
  void SetUp() override {
    LiveIrcPair::SetUp();
    if (IsSkipped()) return;
    for (const char *a : {"a/1/3/4", "a/0/2/3", "a/0/0/5", "a/1/9/5"}) UseKitArchive(a);  // the start has a/0/0/2
    // The battle's screens and data, and the link battle's demo.
    for (const char *a : {"a/0/1/1", "a/0/1/9", "a/0/6/5", "a/0/6/6", "a/1/7/8"})
      if (!std::filesystem::exists(a)) UseKitArchive(a);
    VBlankTasks(&frame_);  // the screens' vertical-blank tasks, as the game has them
    QJL_TextRndInit(0);
    QJL_OvlManagerInit(0, 20, 4, 4);
    mainBackupSystemInit(0, nullptr, nullptr);
    SaveControl_Create(0);
    gd_ = GameData_Create(0);
    PassPower_Init();
    m2test::StartMusicStack();
    gFadeSet = true;
    gFading = FALSE;
    hid_ = GCTX_HIDGetInstance();
    const m2kit::GiftBytes b = m2kit::LiveEntry(m2kit::LiveEntryKind::kValid, kIsMorvane2 ? 0x800000u : 0x400000u);
    TournamentEntry *e = TournamentBlock_GetEntry(getTournamentBlockAddress(GameData_GetSaveControl(gd_)), 1);
    std::memcpy(e->bytes, b.data(), b.size());
    TournamentEntry_SetField(e, 10, LIVE_STATUS_TEAM);
    PlayerInfo *me = GetGameDataPlayerInfo(gd_);
    const char *name = IsParent() ? "PARENT" : "CHILD";
    u32 i = 0;
    for (; name[i]; i++) me->name[i] = (u16)name[i];
    me->name[i] = 0xFFFF;
    // The match system as its start makes it (from the field: its end
    // resets nothing), on the live road the championship's choice sets.
    sysParam_ = {gd_, 0, 1, 0, 0};
    sysProc_ = QJL_ProcCreate(-1, &WIFIBATTLEMATCH_PROC_FUNCTIONS, &sysParam_, 0);
    int seq = 0;
    WifiBattleMatchSys_Init(sysProc_, &seq, &sysParam_, nullptr);
    w_ = (WifiBattleMatchSysWork *)sysProc_->work;
    w_->mode = WBM_MODE_LIVE;
  }
  void TearDown() override {
    gFadeSet = false;
    LiveIrcPair::TearDown();
  }
  // The championship menu's screens the flow draws on: made when the menu
  // opens, freed before the match system's next steps take the screens.
  void OpenScreens() {
    graphic_ = WifiBattleMatchGraphic_Create(1, 0);
    res_ = WifiBattleMatchRes_Create(WifiBattleMatchGraphic_GetClActUnit(graphic_), 0, 0);
    font_ = QJL_FontCreate(23, 0, FONT_STREAMED, FALSE, 0);
    queue_ = PrintQueue_CreateDefault(0);
    box_ = WifiBattleMatchMsgBox_Create(0, 15, 14, 10, queue_, font_, 0);
  }
  void CloseScreens() {
    WifiBattleMatchMsgBox_Free(box_);
    PrintQueue_Free(queue_);
    QJL_FontFree(font_);
    WifiBattleMatchRes_Free(res_);
    WifiBattleMatchGraphic_Free(graphic_);
  }
  u32 RunFlow(u32 mode) {
    OpenScreens();
    LiveBattleMatchFlowParam p{};
    p.mode = (s32)mode;
    p.msgBox = box_;
    p.font = font_;
    p.printQueue = queue_;
    p.res = res_;
    p.graphic = graphic_;
    p.gameData = gd_;
    p.own = w_->own;
    p.partner = w_->partner;
    p.summary = &w_->summary;
    LiveBattleMatchFlow *flow = LiveBattleMatchFlow_Create(&p, 0);
    u32 f = 0, result = 0;
    LivePairSteps("the live flow's end", [&] {
      m2test::HoldKeys(f++ % 2 ? (u32)KEY_A : 0u);
      QJL_HIDUpdate(hid_);
      LiveBattleMatchFlow_Main(flow);
      WifiBattleMatchMsgBox_Update(box_);
      PrintQueue_Main(queue_);
      return (result = LiveBattleMatchFlow_GetResult(flow)) != 0;
    });
    LiveBattleMatchFlow_Delete(flow);
    CloseScreens();
    return result;
  }
  // The match system's step after the link: its team exchange over the
  // same link, made and finished by the system as its chain does.
  void ExchangeTeams() {
    VoskParty *own = w_->ownBattleParty;
    VoskParty_InitCore(own, PARTY_SLOTS);
    const std::vector<u16> team = IsParent() ? std::vector<u16>{1, 4, 7} : std::vector<u16>{4};
    for (u16 species : team) {
      PartyVsk c;
      VoskParty_CreateVsk(&c, species, 20, 9, 0, 0x100u + species);
      VoskParty_SetupMetData(&c, 0, GetGameDataPlayerInfo(gd_), 0, 0);  // the player's own: they obey
      VoskParty_AddVsk(own, &c);
    }
    auto *p = (WifiBattleMatchExchangeParam *)WifiBattleMatchSys_CreateExchangeParam(w_->chain, WBM_SYS_HEAP, w_);
    QJL_Proc *proc = QJL_ProcCreate(-1, &WIFIBATTLEMATCH_EXCHANGE_PROC_FUNCTIONS, p, 0);
    LivePairSteps("the team exchange's end", [&] { return QJL_ProcUpdate(proc) != FALSE; });
    QJL_ProcFree(proc);
    const u32 result = p->result;
    WifiBattleMatchSys_FinishExchange(w_->chain, p, w_);
    Say("exchanged the teams with " + std::to_string(result) + ", the partner's " +
        LivePairSpecies(w_->partnerBattleParty) + (w_->chain->next == WBM_STEP_BATTLE ? ", the battle next" : ""));
  }
  // The battle step on the exchanged teams, through the game's own battle
  // process.
  void FightBattle() {
    auto *p = (WifiBattleMatchBattleParam *)WifiBattleMatchSys_CreateBattleParam(w_->chain, WBM_SYS_HEAP, w_);
    BtlSetup *setup = p->setup;
    gLivePairClient = setup->netId;
    gLivePairQueues.clear();
    BattleClient_SetRecvHook(LivePairRecvHook);
    QJL_ProcMgr *mgr = QJL_ProcMgrCreate(0);
    QJL_ProcMgrQueueProc(mgr, -1, &WIFIBATTLEMATCH_BATTLE_PROC_FUNCTIONS, p);
    // With NET_PAIR_LOSE the child dies once the battle has run a while.
    const char *lose = std::getenv("NET_PAIR_LOSE");
    const bool dies = lose && *lose && !IsParent();
    u32 f = 0, inBattle = 0;
    LivePairSteps("the battle step's end", [&] {
      if (QJL_HeapStatusCheck(BTL_HEAP_SYSTEM) && ++inBattle == 120 && dies) {
        Say("dies in the middle of the battle");
        raise(SIGKILL);
      }
      m2test::HoldKeys(f++ % 2 ? (u32)KEY_A : 0u);
      QJL_HIDUpdate(hid_);
      QJL_FadeUpdate();
      return m2test::ProcessFrame(mgr) == 0;
    }, kLiveBattleWaitMs);
    const std::vector<std::vector<u8>> fought = gLivePairQueues;
    const s32 result = setup->result;
    const u32 client = setup->netId, code = p->result;
    WifiBattleMatchSys_FinishBattle(w_->chain, p, w_);
    const s32 winner = result == BTL_RES_WIN ? (s32)client : result == BTL_RES_LOSE ? (s32)(client ^ 1) : -1;
    Say("fought the battle as client " + std::to_string(client) + " with step code " + std::to_string(code) +
        ": outcome " + std::to_string(result) + ", " + std::to_string(w_->summary.ownLeft) + " left against " +
        std::to_string(w_->summary.opponentLeft) +
        (w_->chain->next == WBM_STEP_CHAMPIONSHIP ? ", the menu next" : ""));
    Say("the battle's winner: client " + std::to_string(winner));
    if (lose && *lose) {
      QJL_ProcMgrFree(mgr);
      BattleClient_SetRecvHook(nullptr);
      for (u32 h : {(u32)BTL_HEAP_SYSTEM, (u32)BTL_HEAP_VIEW, (u32)BTL_HEAP_NET, (u32)WBM_BATTLE_HEAP})
        if (QJL_HeapStatusCheck((HeapID)h)) Fail("heap " + std::to_string(h) + " is left");
      Say("gave back the battle's heaps");
      Done();
    }
    // The current recording as a replay loads it: both machines must hold
    // the same battle.
    BtlSetup *rec = BtlSetup_Create(0);
    BtlSetup_InitForRecord(rec, gd_, 0);
    const BOOL loaded = BattleRecTool_LoadSetup(rec, 0, 0);
    char line[160];
    std::snprintf(line, sizeof line, "the recording: loaded %d, style %u, %u input bytes %08x, seed %08x, ",
                  (int)loaded, (unsigned)rec->battleStyle, (unsigned)rec->recLength,
                  (unsigned)LivePairHash(rec->recBuffer, rec->recLength),
                  (unsigned)LivePairHash(rec->randomState, sizeof rec->randomState));
    // Its slots are seen from the recording machine: by client, both agree.
    Say(std::string(line) + "client 0 " + LivePairSpecies(rec->parties[ClientIDToSetupIndex(rec->netId, 0)]) + ", client 1 " +
        LivePairSpecies(rec->parties[ClientIDToSetupIndex(rec->netId, 1)]));
    QJL_HeapFree(rec->recBuffer);
    rec->recBuffer = nullptr;
    BtlSetup_FreeForRecord(rec);
    BtlSetup_Free(rec);

    // The match system's replay step plays the recording on this machine
    // alone: its player's client is sent the fought battle's queues.
    gLivePairQueues.clear();
    BtlSetup *replay = (BtlSetup *)WifiBattleMatchSys_CreateReplayParam(w_->chain, WBM_SYS_HEAP, w_);
    if (!replay) Fail("the recording cannot be replayed");
    QJL_ProcMgrQueueProc(mgr, -1, &BATTLE_PROC_FUNCTIONS, replay);
    LivePairRunBattle(hid_, mgr, "the replay's end");
    WifiBattleMatchSys_FinishReplay(w_->chain, replay, w_);
    QJL_ProcMgrFree(mgr);
    BattleClient_SetRecvHook(nullptr);
    u32 same = 0;
    while (same < fought.size() && same < gLivePairQueues.size() && fought[same] == gLivePairQueues[same]) same++;
    Say("the replay gave " + std::to_string(gLivePairQueues.size()) + " command queues, the first " +
        std::to_string(same) + " of the fought battle's " + std::to_string(fought.size()) + " as fought");
  }
  GameData *gd_ = nullptr;
  QJL_HID *hid_ = nullptr;
  WifiBattleMatchGraphic *graphic_ = nullptr;
  WifiBattleMatchRes *res_ = nullptr;
  QJL_Font *font_ = nullptr;
  PrintQueue *queue_ = nullptr;
  WifiBattleMatchMsgBox *box_ = nullptr;
  WifiBattleMatchSysParam sysParam_{};
  QJL_Proc *sysProc_ = nullptr;
  WifiBattleMatchSysWork *w_ = nullptr;
};

void RunLiveFlowSide(LiveFlowPair *t) {
  const u32 linked = t->RunFlow(LIVE_FLOW_MODE_MENU);
  Say("the flow ended with " + std::to_string(linked) + ", the partner " + LivePairName(&t->w_->partner->info) +
      " of competition " + std::to_string(t->w_->partner->cupNo));
  if (linked != LIVE_FLOW_RESULT_BATTLE) Fail("no battle");
  t->ExchangeTeams();
  t->FightBattle();
  const u32 recorded = t->RunFlow(LIVE_FLOW_MODE_RECORD);
  const LiveMatchData *live =
      (const LiveMatchData *)RecordSave_GetLiveMatch(SaveControl_GetRecordSave(GameData_GetSaveControl(t->gd_)));
  Say("recorded with " + std::to_string(recorded) + ": battles " + std::to_string(LiveMatchData_GetCount(live, 0)) +
      ", wins " + std::to_string(LiveMatchData_GetCount(live, 1)) + ", losses " +
      std::to_string(LiveMatchData_GetCount(live, 2)) + ", the partner kept " +
      std::to_string(LiveMatchData_HasOpponent(live, t->w_->partner->zero0)));
  Done();
}

TEST_F(LiveFlowPair, DISABLED_Parent) { RunLiveFlowSide(this); }
TEST_F(LiveFlowPair, DISABLED_Child) { RunLiveFlowSide(this); }

} // namespace live_irc_pair_test

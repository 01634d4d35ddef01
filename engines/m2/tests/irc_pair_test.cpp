// One side of a pair of instances on the infrared match, started by the
// pair's script (tests/pair/run_pair.sh): each side chooses a battle in the
// infrared menu by touch (the parent single, the child triple), the
// matching screen links the two by infrared and then local wireless, and
// the exchange carries modes, trainers, avenue persons and parties; both
// play single. With NET_PAIR_LOSE the child dies in the middle of the
// exchange and the parent's screen ends with 12 and its error flag; with
// NET_PAIR_OTHER the child's trainer is of another engine's edition and no
// avenue person is exchanged.
#include <signal.h>

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "frontend/sim_net.h"
#include "sim7/wmsp.h"
#include "wm_harness.h"
#include "hid_frames.h"
#include "m2_test.h"
#include "net_pair_side.h"
#include "real_radio.h"
#include "m2/config.h"
#include "m2/dide_dovuvi.h"
#include "m2/event_irc.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/heap.h"
#include "m2/irc_match.h"
#include "m2/irc_menu.h"
#include "m2/lv50_party.h"
#include "m2/main.h"
#include "m2/net_layer.h"
#include "m2/player_info.h"
#include "m2/proc.h"
#include "m2/qjl_net.h"
#include "m2/random.h"
#include "m2/services.h"
#include "m2/text_speed.h"
#include "m2/vsk.h"
#include "m2/wipe.h"
#include "battle_game_fixture.h"
#include "btl_kit_party.h"
#include "btl_server_support.h"
#include "m2_text.h"
#include "pair_battle_log.h"
#include "m2/battle_proc.h"
#include "m2/btl_client.h"
#include "m2/btl_main.h"
#include "m2/btl_inst.h"
#include "m2/btl_setup.h"
#include "m2/comm_btl_demo.h"
#include "m2/event_bsubway.h"
#include "m2/fade.h"
#include "m2/ovl.h"

namespace irc_pair_test {

using namespace QZ_NS;
using namespace m2pair;
using m2test::M2Test;

constexpr int kWaitMs = 20000;
constexpr u32 kOtherEdition = 20;

bool Env(const char *name) {
  const char *v = std::getenv(name);
  return v && *v;
}

struct At {
  int x, y;
};
// The kit's touch areas: battle, two players, the battle types.
constexpr At kBattle{60, 30}, kTwoPlayers{120, 70};
constexpr At kSingle{120, 20}, kTriple{120, 100};

class NetPairIrcMatch : public M2Test {
 public:
  void SetUp() override {
    M2Test::SetUp();
    if (!*Role()) GTEST_SKIP() << "one side of a pair: run by the pair's script";
    StartWithCreatureData();
    gd_ = StartGameData();
    initTableArea(0);
    m2test::QuietInput();
    MATH_InitRand32(&sWork->lc, IsParent() ? 1 : 2);
    QJL_NetErrInit(1);
    m2test::gRealRadio = true;
    QJL_HeapCreateChild(1, GAMESYS_EVENT_HEAP, GAMESYS_EVENT_HEAP_SIZE);
    sys_.gameData = gd_;
    sys_.commPaused = 1;
    Config_SetSaveBeforeIR(SaveControl_GetBlockPtr(GameData_GetSaveControl(gd_), OPTIONS_BLOCK), 0);
    // The parent fields three creatures, the child two.
    VoskParty *party = GameData_GetParty(gd_);
    for (u32 i = 0; i < (IsParent() ? 3u : 2u); i++) {
      PartyVsk *c = VoskParty_NewVsk((u16)(1 + i), 20, IsParent() ? 111 : 222, 0, 100 + i, 0);
      VoskParty_AddVsk(party, c);
      QJL_HeapFree(c);
    }
    PlayerInfo *me = GetGameDataPlayerInfo(gd_);
    me->id = IsParent() ? 0x1111 : 0x2222;
    me->name[0] = IsParent() ? 'P' : 'C';  // the avenue keeps named trainers only
    me->name[1] = 0xFFFF;
    if (!IsParent() && Env("NET_PAIR_OTHER")) PlayerInfo_SetVersion(me, kOtherEdition);
    mgr_ = QJL_ProcMgrCreate(0);
    BringUpLink();
    if (!IsParent()) Until("the host's link", [] { return SIM_Net_GetPlayerCount() >= 2; });
  }
  void Frame(At at = {-1, 0}) {
    m2test::TouchAt(at.x, at.y);
    QJL_HIDUpdate(GCTX_HIDGetInstance());
    if (mgr_->current) QJL_ProcMgrUpdate(mgr_);
    NetDefine_Update();
    QJL_NetErrUpdate();
    SIM_WmStep();
    QJL_WipeMain();
    QJL_VBlankUpdate();
    FrameWait();
  }
  template <class F> void Until(const char *what, F done) {
    const auto start = std::chrono::steady_clock::now();
    while (!done()) {
      if (std::chrono::steady_clock::now() - start > std::chrono::milliseconds(kWaitMs))
        Fail(std::string("no ") + what + " within " + std::to_string(kWaitMs) + " ms");
      Frame();

    }
  }
  void Touch(At at) {
    Frame(at);
    for (int i = 0; i < 3; i++) Frame();
  }
  // The infrared menu by touch: battle, two players, then the type.
  IrcEventWork *Choose(At type) {
    GameEvent *e = CallIRC(&sys_, nullptr, nullptr, TRUE);
    IrcEventWork *w = (IrcEventWork *)e->work;
    QJL_ProcMgrQueueProc(mgr_, -1, &IRC_MENU_PROC, w);
    for (int i = 0; i < 40; i++) Frame();
    Touch(kBattle);
    Touch(kTwoPlayers);
    Touch(type);
    Until("the menu's end", [this] { return mgr_->current == nullptr; });
    return w;
  }
  // The matching screen with the event's call, filled as the event fills it.
  void Match(IrcEventWork *w) {
    battleBoxToLv50Party(w->battleBox, w);
    w->match.gameData = gd_;
    w->match.party = w->battleParty;
    for (u32 i = 0; i < IRC_PLAYERS; i++) w->match.players[i] = w->players[i];
    w->match.mode = w->mode;
    QJL_ProcMgrQueueProc(mgr_, -1, &IRCBATTLEMATCH_PROC_FUNCTIONS, &w->match);
  }
  GameData *gd_ = nullptr;
  GameSystem sys_{};
  QJL_ProcMgr *mgr_ = nullptr;
};

u32 Persons(GameData *gd) {
  return DideDovuviPersonList_CountUsed(DideDovuvi_GetPersonList(SaveControl_GetDideDovuvi(GameData_GetSaveControl(gd))));
}

// As the infrared event does after its activity: both meet, then leave.
void LeaveLink(NetPairIrcMatch *t) {
  QJL_NetSetDisconnectError(FALSE);
  NetHandle_SendTimingPair(NetHandle_GetOwn(), IRC_TIMING_END, IRC_TIMING_GROUP);
  t->Until("the end point", [] { return NetHandle_IsTimingPairRecv(NetHandle_GetOwn(), IRC_TIMING_END, IRC_TIMING_GROUP); });
  for (int i = 0; i < 60; i++) t->Frame();
  QJL_NetExit(nullptr);
  t->Until("the link's end", [] { return QJL_NetIsNotInitialized() != 0; });
}

void Side(NetPairIrcMatch *t) {
  const bool parent = IsParent();
  IrcEventWork *w = t->Choose(parent ? kSingle : kTriple);
  if (w->mode != (parent ? 1u : 3u)) Fail("the menu chose mode " + std::to_string(w->mode));
  Say(std::string("chose ") + (parent ? "single" : "triple"));
  const u32 personsBefore = Persons(t->gd_);
  t->Match(w);
  if (Env("NET_PAIR_LOSE")) {
    if (parent) {
      t->Until("the screen's end", [t] { return t->mgr_->current == nullptr; });
      if (w->match.mode != IRC_MODE_LEAVE || w->match.error != 1)
        Fail("the screen ended with " + std::to_string(w->match.mode) + " and error " +
             std::to_string(w->match.error));
      Say("ended the match with result 12 and the error flag");
      Done();
    }
    // Once the trainers are met the child is past step 5: it dies there.
    t->Until("the trainers' point", [] {
      void *own = NetHandle_GetOwn();
      return own && NetHandle_IsTimingPairRecv(own, IRC_MATCH_TIMING_TRAINERS, IRC_MATCH_TIMING_GROUP);
    });
    for (int i = 0; i < 3; i++) t->Frame();
    Say("dies in the middle of the exchange");
    raise(SIGKILL);
  }
  t->Until("the screen's end", [t] { return t->mgr_->current == nullptr; });
  if (w->match.error) Fail("the screen ended on an error");
  if (w->match.mode != 1) Fail("the screen ended with mode " + std::to_string(w->match.mode));
  Say("linked and plays single");
  const u32 other = QJL_NetGetHandleNetId(NetHandle_GetOwn()) == 0 ? 1 : 0;
  const PlayerInfo *info = GameData_GetPlayerInfoByNetID(t->gd_, other);
  const u32 theirId = parent ? 0x2222 : 0x1111;
  const u32 theirCount = parent ? 2 : 3;
  if (info->id != theirId) Fail("the other trainer's id is " + std::to_string(info->id));
  VoskParty *theirs = w->players[other];
  if ((u32)theirs->count != theirCount) Fail("the other party holds " + std::to_string(theirs->count));
  constexpr u32 kSpecies = 5;
  for (u32 i = 0; i < theirCount; i++)
    if (VoskParty_GetParam(VoskParty_GetVsk(theirs, i), kSpecies, nullptr) != 1 + i)
      Fail("creature " + std::to_string(i) + " of the other party is not as sent");
  Say("got the other side's trainer and party of " + std::to_string(theirCount));
  const u32 gained = Persons(t->gd_) - personsBefore;
  if (Env("NET_PAIR_OTHER")) {
    if (gained != 0) Fail("an avenue person came from another engine's edition");
    Say("exchanged no avenue person");
  } else {
    if (gained != 1) Fail("the avenue gained " + std::to_string(gained) + " persons");
    Say("keeps the other side's avenue person");
  }
  LeaveLink(t);
  Say("ended");
  Done();
}

TEST_F(NetPairIrcMatch, DISABLED_Parent) { Side(this); }
TEST_F(NetPairIrcMatch, DISABLED_Child) { Side(this); }

} // namespace irc_pair_test

namespace irc_pair_test {

// ---------------------------------------------------------------- the infrared battle

// A whole battle's messages and waits, on a loaded machine too.
constexpr int kBattleWaitMs = 150000;

// Both machines choose a single battle in the infrared menu and the
// infrared event runs on from there as on the field: the match links them,
// the event sets up the link battle and queues the linked battle process,
// which fights the battle itself between the two (both players press A
// every other frame: each choice the first, each wait ended), shows the
// result and the recording question, and the event ends the link and
// reopens the field. Each side tells every turn's HP losses as its client
// was sent them, the winner, the result screen it showed, and that it came
// back.
class NetPairIrcBattle : public NetPairIrcMatch {
 public:
  void SetUp() override {
    NetPairIrcMatch::SetUp();
    if (IsSkipped()) return;
    for (const char *a : m2test::kKitBattleArchives)
      if (!std::filesystem::exists(a)) UseKitArchive(a);
    for (const char *a : {"a/1/7/8", "a/0/0/5", "a/1/8/5", "a/2/8/7", "a/0/0/7"})
      if (!std::filesystem::exists(a) && std::filesystem::exists(m2test::Kit("/game/KXCO/") + a)) UseKitArchive(a);
    if (!m2test::WriteWaitIconArchive()) m2pair::Fail("no wait icon archive");
    QJL_OvlManagerInit(0, 20, 4, 4);
    QJL_FadeCreate(0);
    QJL_TextRndInit(0);
    PassPower_Init();
    m2test::StartMusicStack();
    gFadeSet = true;
    gFading = FALSE;
    // The parent's kit lead against the child's one slow creature at
    // level 3: the parent's first hit fells it.
    VoskParty *party = GameData_GetParty(gd_);
    VoskParty_InitCore(party, PARTY_SLOTS);
    if (IsParent()) {
      m2test::GiveKitBattleParty(gd_);
    } else {
      PartyVsk *c = VoskParty_NewVsk(3, 3, 0x2222, 0, 100, 0);
      VoskParty_SetMove(c, 281, 0);
      for (u32 slot = 1; slot < 4; slot++) VoskParty_SetMove(c, 0, slot);
      VoskParty_AddVsk(party, c);
      QJL_HeapFree(c);
    }
    sys_.procMgr = mgr_;
  }
  void TearDown() override {
    gFadeSet = false;
    NetPairIrcMatch::TearDown();
  }
  // One frame of the game system as its loop runs it: the events, then the
  // processes, then the link.
  void GameFrame(u32 keys, At at = {-1, 0}) {
    m2test::HoldKeys(keys);
    m2test::TouchAt(at.x, at.y);
    QJL_HIDUpdate(GCTX_HIDGetInstance());
    GSYS_UpdateEvents_game(&sys_);
    sys_.procMgrState = QJL_ProcMgrUpdate(mgr_);
    NetDefine_Update();
    QJL_NetErrUpdate();
    SIM_WmStep();
    QJL_WipeMain();
    QJL_FadeUpdate();
    BrightnessController_Update();
    QJL_VBlankUpdate();
    FrameWait();
  }
};

void IrcBattleSide(NetPairIrcBattle *t) {
  enum : int { EVENT_MENU = 2, EVENT_FIELD_OPEN = 21 };
  GameEvent *e = CallIRC(&t->sys_, nullptr, nullptr, TRUE);
  IrcEventWork *w = (IrcEventWork *)e->work;
  e->seq = EVENT_MENU;  // the field's closing steps are left out: no field runs here
  GSYS_SetNowEvent(&t->sys_, e);
  for (int i = 0; i < 40; i++) t->GameFrame(0);
  for (At at : {kBattle, kTwoPlayers, kSingle}) {
    t->GameFrame(0, at);
    for (int i = 0; i < 3; i++) t->GameFrame(0);
  }
  KeepBattleQueues(0);
  bool battled = false, resultShown = false;
  u32 shownResult = 99;
  s32 outcome = -1;
  u32 client = 0;
  u32 f = 0;
  const auto start = std::chrono::steady_clock::now();
  // The event runs while it or a sub-event of it is the current one.
  const auto running = [&] {
    for (GameEvent *now = GSYS_GetNowEvent(&t->sys_); now; now = now->returnEvent)
      if (now == e) return true;
    return false;
  };
  int lastSeq = e->seq;
  u32 lastMode = w->mode;
  while (running() && e->seq != EVENT_FIELD_OPEN) {
    lastSeq = e->seq;
    lastMode = w->mode;
    if (std::chrono::steady_clock::now() - start > std::chrono::milliseconds(kBattleWaitMs))
      m2pair::Fail("the infrared event did not come back within " + std::to_string(kBattleWaitMs) + " ms, at step " +
           std::to_string(e->seq));
    if (w->setup) {
      gBattleClient = w->setup->netId;
      client = w->setup->netId;
    }
    if (QJL_HeapStatusCheck(BTL_HEAP_SYSTEM)) battled = true;
    if (QJL_Proc *sub = LinkedBattleSubProc(t->mgr_);
        sub && sub->funcs.init == CommBtlDemoProc.init && w->battlePlayers.demoType == BATTLE_DEMO_RESULT_SINGLE) {
      resultShown = true;
      shownResult = w->battlePlayers.result;
      if (w->setup) outcome = w->setup->result;
    }
    t->GameFrame(battled ? (f++ % 2 ? (u32)KEY_A : 0u) : 0u);
  }
  BattleClient_SetRecvHook(nullptr);
  if (!running())
    m2pair::Fail("the infrared event ended after step " + std::to_string(lastSeq) + " in mode " + std::to_string(lastMode));
  if (!battled) m2pair::Fail("no battle was fought");
  Say("fought the battle as client " + std::to_string(client));
  SayTurnLosses();
  const s32 winner = outcome == BTL_RES_WIN ? (s32)client : outcome == BTL_RES_LOSE ? (s32)(client ^ 1) : -1;
  Say("the battle's winner: client " + std::to_string(winner));
  if (resultShown)
    Say(std::string("showed the result screen as the ") + (shownResult == BATTLE_RESULT_WON ? "winner" :
                                                          shownResult == BATTLE_RESULT_LOST ? "loser" : "other"));
  if (e->seq != EVENT_FIELD_OPEN) m2pair::Fail("the event ended before the field's reopening");
  if (!QJL_NetIsNotInitialized()) m2pair::Fail("the link is still up");
  for (u32 h : {(u32)BTL_HEAP_SYSTEM, (u32)BTL_HEAP_VIEW, (u32)BTL_HEAP_NET, (u32)BATTLE_PROC_HEAP})
    if (QJL_HeapStatusCheck((HeapID)h)) m2pair::Fail("heap " + std::to_string(h) + " is left");
  Say("ended the link and goes back to the field");
  (void)w;
  Done();
}

TEST_F(NetPairIrcBattle, DISABLED_Parent) { IrcBattleSide(this); }
TEST_F(NetPairIrcBattle, DISABLED_Child) { IrcBattleSide(this); }

}  // namespace irc_pair_test

namespace irc_pair_test {

// ---------------------------------------------------------------- the linked subway battle

// The subway's linked battle between the two machines once they are linked
// (here by the infrared match): each makes the subway's set-up of the two
// players against two facility trainers, the same two on both (the subway
// hands them over before), and runs the subway's linked battle event, whose
// process waits for both sides and runs the battle process; both players
// press A every other frame. Each side tells the HP losses of each command
// queue its client was sent, the outcome, and that its heaps are gone.
class NetPairSubwayLinkBattle : public NetPairIrcBattle {};

// Facility trainer `n`: two species 3 knowing only move 281.
BtlInstTrainer SubwayTrainer(u32 n) {
  BtlInstTrainer t;
  std::memset(&t, 0, sizeof t);
  t.id = n;
  t.name[0] = (u16)('S');
  t.name[1] = (u16)('0' + n);
  t.name[2] = 0xFFFF;
  for (u32 i = 0; i < 2; i++) {
    t.members[i].speciesForm = 3;
    t.members[i].moves[0] = 281;
    t.members[i].pid = 100 + 10 * n + i;
  }
  return t;
}

void SubwayBattleSide(NetPairSubwayLinkBattle *t) {
  IrcEventWork *w = t->Choose(kSingle);
  t->Match(w);
  t->Until("the screen's end", [t] { return t->mgr_->current == nullptr; });
  if (w->match.error) m2pair::Fail("the link ended on an error");
  Say("linked as machine " + std::to_string(NetSystem_GetNetId()));
  const BtlInstTrainer trainers[2] = {SubwayTrainer(1), SubwayTrainer(2)};
  BtlSetup *setup = SetupQuirrowBattle(&t->sys_, GameData_GetParty(t->gd_), 3, trainers, nullptr, 2);
  KeepBattleQueues(setup->netId);
  GameEvent *e = EventBSubwayCommBattleProc_Create(&t->sys_, setup, nullptr);
  GSYS_SetNowEvent(&t->sys_, e);
  bool battled = false;
  u32 f = 0;
  const auto start = std::chrono::steady_clock::now();
  while (GSYS_GetNowEvent(&t->sys_)) {
    if (std::chrono::steady_clock::now() - start > std::chrono::milliseconds(kBattleWaitMs))
      m2pair::Fail("the subway's linked battle did not end within " + std::to_string(kBattleWaitMs) + " ms");
    if (QJL_HeapStatusCheck(BTL_HEAP_SYSTEM)) battled = true;
    t->GameFrame(battled ? (f++ % 2 ? (u32)KEY_A : 0u) : 0u);
  }
  BattleClient_SetRecvHook(nullptr);
  if (!battled) m2pair::Fail("no battle was fought");
  Say("fought the subway's battle as client " + std::to_string(setup->netId) + " in style " +
      std::to_string(setup->battleStyle));
  SayTurnLosses();
  Say("the subway's battle ended with outcome " + std::to_string(setup->result));
  for (u32 h : {(u32)BTL_HEAP_SYSTEM, (u32)BTL_HEAP_VIEW, (u32)BTL_HEAP_NET, (u32)BATTLE_PROC_HEAP})
    if (QJL_HeapStatusCheck((HeapID)h)) m2pair::Fail("heap " + std::to_string(h) + " is left");
  BtlSetup_Free(setup);
  LeaveLink(t);
  Say("ended");
  Done();
}

TEST_F(NetPairSubwayLinkBattle, DISABLED_Parent) { SubwayBattleSide(this); }
TEST_F(NetPairSubwayLinkBattle, DISABLED_Child) { SubwayBattleSide(this); }

}  // namespace irc_pair_test

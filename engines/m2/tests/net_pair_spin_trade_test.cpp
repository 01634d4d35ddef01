// One side of a pair that plays the spin trade from the union room: linked
// as the union room links its members, both run the spin trade's process:
// the gathering, where the parent starts; the party list, where each picks
// its second egg by keys; the game, where each bumps the disc once in turn
// and which ends after frame 600. Each takes another's egg in place of the
// one it chose, saves in step and reloads its card to find it there. Run by
// tests/pair/run_pair.sh (cases "spin_trade", "spin_trade_leave",
// "spin_trade_three", "spin_trade_five" and "spin_trade_five_leave"), each
// side with its role in NET_PAIR_ROLE; of more than two, the later children
// join the running gathering through its open entry. Of five leaving, the
// first child leaves the gathering and the other four gather on and play.
#include <SDL.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "beacon_search_rig.h"
#include "game_system_fixture.h"
#include "hid_frames.h"
#include "net_pair_side.h"
#include "real_radio.h"
#include "qvssnd/qvssnd_testing.h"
#include "sim7/wmsp.h"
#include "m2/arc.h"
#include "m2/game_comm_sys.h"
#include "m2/game_data.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/net_command.h"
#include "m2/net_layer.h"
#include "m2/player_info.h"
#include "m2/qjl_net.h"
#include "m2/save_control.h"
#include "m2/services.h"
#include "m2/snd.h"
#include "m2/spin_trade.h"
#include "m2/strbuf.h"
#include "m2/text_rnd.h"
#include "m2/union_app.h"
#include "m2/union_main.h"
#include "m2/proc.h"
#include "m2/vosk_list.h"
#include "m2/vsk.h"
#include "m2/wipe.h"

namespace vosk_list_test {
extern bool gRealList;
}

namespace net_pair_spin_trade_test {

using namespace QZ_NS;
using namespace m2pair;

// By console: the parent, the child and (in cases of more) the later children.
constexpr u32 kTrainerId[kMostConsoles] = {0x00055555, 0x00066666, 0x00077777, 0x00088888, 0x00099999};
// Each console's egg, told apart by its personality value.
constexpr u32 kEggPid[kMostConsoles] = {0x11111111, 0x22222222, 0x55555555, 0x77777777, 0x99999999};
// The egg each console keeps in its first slot, never chosen.
constexpr u32 kKeptPid[kMostConsoles] = {0x33333333, 0x44444444, 0x66666666, 0x88888888, 0xAAAAAAAA};
// Frames a console waits after the last bump it saw end before its own:
// every console's bump has ended by then, so none drops the next button.
constexpr u32 kBumpGap = 60;
constexpr int kWaitMs = 60000;
constexpr u32 kLinkFrames = 6000;
// As long as the union room's joiner waits for the link; how often a
// later child tries before the case fails.
constexpr u32 kJoinFrames = 600;
constexpr u32 kJoinTries = 20;

class NetPairSpinTrade : public m2test::GameSystemTest {
 protected:
  void SetUp() override {
    GameSystemTest::SetUp();
    if (!*Role()) GTEST_SKIP() << "one side of a pair: run by the pair's script";
    PlayerInfo *player = GetGameDataPlayerInfo(GSYS_GetGameData(&sys_));
    const u16 name[] = {0x131, (u16)(0x132 + Side()), QJL_StrBufGetTerminator()};
    copyTrainerName(player, name);
    setIDAsUInt(player, kTrainerId[Side()]);
    m2test::StartBeaconSearchServices(&sys_);
    MATH_InitRand32(&frame_.lc, 1 + Side());
    m2test::gRealRadio = true;
    BringUpLink();
    AwaitOtherSide(20000);
    comm = GSYS_GetGameCommSystem(&sys_);
  }
  static u32 Side() { return (u32)Console(); }
  // Of five with one leaving, the first child leaves and the rest play.
  static bool OneLeaves() {
    const char *o = std::getenv("NET_PAIR_OTHER");
    return Consoles() > 2 && o && *o;
  }
  static u32 Players() { return (u32)Consoles() - (OneLeaves() ? 1 : 0); }
  // The order in which the players bump: the leaving child has none.
  static u32 BumpTurn() { return OneLeaves() && Side() >= 2 ? Side() - 1 : Side(); }
  void Link() {
    NetDefine_Update();
    SIM_WmStep();
    QJL_NetErrUpdate();
    GameCommSys_Main(comm);
  }
  void Frame() {
    Link();
    FrameWait();
  }
  // The application's frame in the program's order: the link, then the
  // processes, then the wait. A wait between the two would let the link's
  // answers in before the game has seen what its update brought: another
  // console leaving at once after a meeting point this one's update has just
  // completed would then count as a lost link.
  void AppFrame() {
    Link();
    UnionApp_Update(Work()->app, Work());
    GCTX_HIDUpdate();
    if (!done) done = QJL_ProcUpdate(proc);
    QJL_WipeMain();
    QJL_VBlankUpdate();
    FrameWait();
  }
  template <class F> u32 Until(const char *what, F ok, u32 frames = ~0u) {
    return FramesUntil(what, [this] { Frame(); }, ok, frames, kWaitMs);
  }
  template <class F> u32 App(const char *what, F ok, u32 frames) {
    return FramesUntil(what, [this] { AppFrame(); }, ok, frames, kWaitMs);
  }
  UnionWork *Work() { return (UnionWork *)GameCommSys_GetWork(comm); }
  const UnionBeaconEntry *Other() {
    for (const UnionBeaconEntry &e : Work()->entries)
      if ((UnionBeacon_GetFlags(&e.beacon) & UNION_FLAG_VALID) &&
          UnionBeacon_GetTrainerId(&e.beacon) == kTrainerId[IsParent() ? 1 : 0])
        return &e;
    return nullptr;
  }
  void LinkUp();
  void PutEggs();
  void Prepare();
  void EndRoom();
  void Play();
  void Leave();
  GameCommSys *comm = nullptr;
  QJL_Proc *proc = nullptr;
  BOOL done = FALSE;
  SpinTradeParam param{};
};

// Linked as the ask and the asked: the child connects to the parent, sends
// its address and gets connect answer 1.
void NetPairSpinTrade::LinkUp() {
  UnionMain_Boot(&sys_);
  Until("union room", [&] { return comm->step == GAMECOMM_STEP_MAIN && !comm->stepChanged; }, 600);
  Until("other side's union beacon", [&] { return Other() != nullptr; }, UNION_BEACON_LIFE);
  if (Side() >= 2) {
    // A later child comes late: it connects once the parent's beacon
    // shows the spin trade with its entry open, and joins through it; each
    // once the children before it are in (the parent's beacon counts them),
    // as consoles come to a gathering one after another.
    auto open = [&] {
      const UnionBeaconEntry *p = Other();
      const u32 f = p ? UnionBeacon_GetFlags(&p->beacon) : 0;
      return p && p->beacon.bytes[UNION_BEACON_ACTIVITY] == UNION_ACT_SPIN_TRADE && !(f & UNION_FLAG_ENTRY_CLOSED) &&
             (f & UNION_FLAG_NEGOTIATED) >= Side();
    };
    // Each comes once the parent has taken the console before it in.
    Until("the console before as a member", [&] { return m2pair::ClockIsMember(Side() - 1); }, 4 * kLinkFrames);
    // The beacon that showed the entry open may still be older than another
    // joiner's entry, during which the parent lets a new child go at once.
    // As the union room's joiner does, a child that is not linked after so
    // many frames, or that was let go, gives up and returns to the union
    // room's link; as a player would, it talks to the parent again once
    // its beacon shows the gathering open.
    for (u32 tries = 0;; tries++) {
      Until("the parent's open gathering", open, 4 * kLinkFrames);
      u8 parentMac[6];
      std::memcpy(parentMac, Other()->mac, 6);
      // The running application's command base, or the parent refuses it.
      UnionComm_SetCommandBase(UNION_ACT_SPIN_TRADE);
      QJL_NetSetChangeoverMode(2, 1, parentMac);
      bool wasIn = false, linked = false;
      u32 frames = 0;
      Until("parent", [&] {
        linked = QJL_NetGetNegotiatedCount() >= 2;
        const bool in = SIM_Net_GetAID() != 0;
        wasIn |= in;
        return linked || (!in && (wasIn || ++frames > kJoinFrames));
      }, kLinkFrames);
      if (linked) break;
      if (tries == kJoinTries) m2pair::Fail("the parent let this child go " + std::to_string(tries + 1) + " times");
      UnionComm_RequestLink0(Work());
      Until("the union room's link", [&] { return !UnionComm_IsLinkRequested(Work()); }, kLinkFrames);
    }
    QJL_NetSetDisconnectError(1);
    Say("linked");
    return;
  }
  u8 otherMac[6];
  std::memcpy(otherMac, Other()->mac, 6);
  UnionWork *w = Work();
  UnionGroup &g = w->situ.group;
  auto negotiated = [] { return QJL_NetGetNegotiatedCount() >= 2; };
  if (IsParent()) {
    w->situ.step = 5;
    QJL_NetSetChangeoverMode(1, 1, nullptr);
    Until("child", negotiated, kLinkFrames);
    QJL_NetSetDisconnectError(1);
    Until("child's address", [&] { return g.partnerMac.valid == 1; }, 600);
    Until("connect answer", [] { return UnionMain_SendConnectReply(1) != 0; }, 600);
  } else {
    Until("parent's ask", [&] { return Other() && Other()->beacon.bytes[UNION_BEACON_STEP] == 5; }, kLinkFrames);
    QJL_NetSetChangeoverMode(2, 1, otherMac);
    Until("parent", negotiated, kLinkFrames);
    QJL_NetSetDisconnectError(1);
    Until("address", [] { return UnionMain_SendMac() != 0; }, 600);
    Until("connect answer", [&] { return (g.flags & UNION_GROUP_CONNECT_MASK) >> UNION_GROUP_CONNECT_SHIFT == 1; },
          600);
  }
  Say("linked");
}

// Two eggs: the kept one in the first slot, the one to trade in the second.
void NetPairSpinTrade::PutEggs() {
  VoskParty *party = GameData_GetParty(GSYS_GetGameData(&sys_));
  VoskParty_InitCore(party, PARTY_SLOTS);
  party->count = 2;
  for (u32 i = 0; i < 2; i++) {
    VoskParty_ClearVsk(&party->slots[i]);
    // The personality value orders the record's blocks: it comes first.
    const u32 one = 1, pid = i ? kEggPid[Side()] : kKeptPid[Side()];
    VoskParty_SetParam(&party->slots[i], 0, &pid);
    VoskParty_SetParam(&party->slots[i], 76, &one);
  }
}

// Linked, with the union application made and started as the union room
// starts one, ready for the gathering.
void NetPairSpinTrade::Prepare() {
  BuildVarcPathTable();
  QJL_ArcSysInit(sVarcPaths, ARC_COUNT);
  for (const char *a : {"a/0/0/2", "a/0/2/3", "a/0/0/5", "a/0/1/6", "a/0/1/7", "a/0/1/8", "a/0/3/0", "a/0/3/1",
                        "a/1/8/0", "a/1/8/1", "a/1/9/5", "a/2/8/7"})
    if (!std::filesystem::exists(a)) UseKitArchive(a);
  // The party list's screens and the creature icons.
  UseBagScreens();
  for (const char *a : {"a/0/7/5", "a/0/0/7"})
    if (!std::filesystem::exists(a)) UseKitArchive(a);
  vosk_list_test::gRealList = true;
  QJL_TextRndInit(0);
  m2test::HoldKeys(0);
  m2test::TouchAt(-1, 0);
  // The game plays its music and fanfares: the sound library runs.
  if (!qvssndtest::UseRunner()) m2pair::Fail("no sound runner");
  if (!std::filesystem::exists("snd/sound.bin")) UseKitArchive("snd/sound.bin");
  QJL_SndInit();
  LinkUp();
  PutEggs();
  UnionWork *w = Work();
  GameData *gd = GSYS_GetGameData(&sys_);
  w->app = UnionApp_Create(w, UNION_HEAP, UNION_MEMBERS, GetGameDataPlayerInfo(gd));
  // As the union room's application command starts an application: both
  // meet, learn the members and their profiles, and meet again.
  UnionApp *app = w->app;
  auto appFrame = [&] {
    Frame();
    UnionApp_Update(app, w);
  };
  auto until = [&](const char *what, auto ok) { FramesUntil(what, appFrame, ok, 1200, kWaitMs); };
  if (Side() >= 2) {
    // As a joiner's union room joins a running application: entry, turn,
    // status, profiles, and the confirmation that makes it a member.
    until("entry request", [&] { return UnionMain_SendEntryRequest(w) != 0; });
    // The parent refuses an entry while another joiner's is under way (the
    // beacon that showed it open may be older): the joiner asks again.
    u32 refused = 0;
    until("entry answer", [&] {
      if (w->entryAnswer == 2 && ++refused % 30 == 0) UnionMain_SendEntryRequest(w);
      return w->entryAnswer == 1;
    });
    until("enqueue", [] { return UnionMain_SendEnqueue() != 0; });
    until("turn", [&] { return UnionApp_IsTurnReceived(app) != 0; });
    until("status request", [] { return UnionMain_SendRequestStatus() != 0; });
    until("members", [&] { return UnionApp_HasMembers(app) != 0; });
    until("profile sent", [&] { return UnionMain_SendAppProfile(UnionApp_GetJoined(app), GetGameDataPlayerInfo(gd)) != 0; });
    until("profiles", [&] { return UnionApp_AllProfilesReceived(app) != 0; });
    until("confirmation", [&] { return UnionMain_SendConfirmProfile(UnionApp_GetJoined(app), GetGameDataPlayerInfo(gd)) != 0; });
    UnionApp_JoinSelf(app);
  } else {
    void *own = NetHandle_GetOwn();
    NetHandle_SendTimingPair(own, 9, 20);
    until("the application's start", [&] { return NetHandle_IsTimingPairRecv(own, 9, 20) != 0; });
    until("status request", [] { return UnionMain_SendRequestStatus() != 0; });
    until("members", [&] { return UnionApp_HasMembers(app) != 0; });
    until("profile sent", [&] { return UnionMain_SendAppProfile(UnionApp_GetJoined(app), GetGameDataPlayerInfo(gd)) != 0; });
    until("profiles", [&] { return UnionApp_AllProfilesReceived(app) != 0; });
    UnionComm_SetCommandBase(25);
    NetHandle_SendTimingPair(own, 10, 20);
    until("the application's ready", [&] { return NetHandle_IsTimingPairRecv(own, 10, 20) != 0; });
    QJL_NetSetAcceptConnect(0, 1);
    // The beacon shows the running spin trade, for a late joiner.
    if (IsParent()) w->situ.activity = UNION_ACT_SPIN_TRADE;
  }
  QJL_NetSetDisconnectError(FALSE);
  param.app = w->app;
  param.gameData = gd;
  param.party = GameData_GetParty(gd);
  param.saveControl = GameData_GetSaveControl(gd);
  param.records = GameData_GetRecords(gd);
}

void NetPairSpinTrade::EndRoom() {
  UnionWork *w = Work();
  UnionApp_Free(w->app);
  w->app = nullptr;
  vosk_list_test::gRealList = false;
  GameCommSys_ExitReq(comm);
  Until("end of the union room", [&] { return GameCommSys_BootCheck(comm) == 0; }, 600);
  Say("ended the union room in order");
  Done();
}

void NetPairSpinTrade::Play() {
  Prepare();
  GameData *gd = GSYS_GetGameData(&sys_);
  proc = QJL_ProcCreate(SPIN_TRADE_OVERLAY, &SPIN_TRADE_PROC_FUNCTIONS, &param, GAMESYS_HEAP);
  // The gathering: the parent starts once every player is on its list (of
  // five with one leaving, once it has seen all five and then four) and
  // answers yes; the children wait for the start. The party list: each
  // moves to its second egg and chooses it. The game: each bumps once in
  // turn, the first at frame 100, each next one a while after the bump
  // before it has ended on its own screen.
  const u32 n = Players();
  u32 press = 0, bumps = 0, ended = 0, endedAt = 0, lastStep = 0, players = 0, members = 0, slot = ~0u, most = 0;
  bool started = false, listed = false, tapped = false, wasBumping = false, moved = false;
  App("the spin trade's end", [&] {
    SpinTradeSys *s = (SpinTradeSys *)proc->work;
    SpinTradeProcWork *work = s && !done ? s->work : nullptr;
    u32 keys = 0;
    s32 touch = -1;
    if (work && work->receipt) {
      SpinTradeReceiptWork *r = work->receipt;
      const u32 count = SpinTradeReceipt_CountMembers(r);
      most = count > most ? count : most;
      const bool all = most == (u32)Consoles();
      const bool ready = all && r->step == 3 && count == n && r->comm->expected == n;
      // The next console comes once the parent has taken the one before in
      // and its gathering lets newcomers in again, as players walk up to a
      // gathering one after another: one that came while another's entry
      // is under way would be let go.
      UnionApp *app = Work()->app;
      if (IsParent() && app && !app->entering && !UnionApp_IsEntryClosed(app))
        for (u32 k = 1; k < (u32)m2pair::kMostConsoles; k++)
          if (UnionApp_GetJoined(app) & (1u << k)) m2pair::ClockMember(k);
      if (IsParent() && (ready || r->dialog) && (press++ % 8) == 0) keys = KEY_A;
    } else if (work && s->list && s->procs->current) {
      started = true;
      members = work->memberCount;
      listed = true;
      VoskListWork *l = (VoskListWork *)s->procs->current->work;
      if (l && l->seq == 2 && !moved && l->cursor == 0 && (press++ % 8) == 0) keys = KEY_RIGHT;
      else if (l && l->cursor == 1 && (press++ % 8) == 0) keys = KEY_A, moved = true;
    } else if (work && work->game) {
      SpinTradeMainWork *g = work->game;
      slot = work->partySlot;
      lastStep = g->step;
      players = g->players;
      const u32 turn = BumpTurn();
      // The game's 600 frames and the gaps between bumps run on one clock.
      if (g->step == 27) m2pair::ClockAt(turn, n, g->gameFrame);
      else if (g->step > 27) m2pair::ClockPast(turn);
      const bool due = turn == 0 ? g->gameFrame >= 100 : ended == turn && g->gameFrame >= endedAt + kBumpGap;
      const bool tap = g->step == 27 && due && !tapped;
      if (tap) touch = 128;
      tapped |= tap;
      const bool bumping = SpinTradeMain_IsDiscBumping(g);
      if (bumping && !wasBumping) bumps++;
      if (!bumping && wasBumping) ended++, endedAt = g->gameFrame;
      wasBumping = bumping;
    }
    m2test::HoldKeys(keys);
    m2test::TouchAt(touch, touch >= 0 ? 150 : 0);
    return done != 0;
  }, 30000);
  m2test::HoldKeys(0);
  m2test::TouchAt(-1, 0);
  QJL_ProcFree(proc);
  proc = nullptr;
  if (!started) m2pair::Fail("the gathering ended without a start");
  if (OneLeaves()) {
    if (most != (u32)Consoles()) m2pair::Fail("the gathering held at most " + std::to_string(most) + " members");
    Say("saw a member leave and gathered on");
  }
  Say("gathered " + std::to_string(members) + " members and started");
  if (!listed || slot != 1) m2pair::Fail("the party list gave slot " + std::to_string(slot));
  Say("chose the second egg in the party list");
  if (lastStep < 50) m2pair::Fail("the game ended at step " + std::to_string(lastStep));
  if (players != n) m2pair::Fail("the game counted " + std::to_string(players) + " players");
  if (bumps != n) m2pair::Fail("the disc was bumped " + std::to_string(bumps) + " times");
  Say(n == 2 && Consoles() == 2 ? "saw both bumps and the game's end"
                                : "saw " + std::to_string(n) + " players bump and the game's end");
  VoskParty *party = GameData_GetParty(gd);
  const u32 got = VoskParty_GetParam(VoskParty_GetVsk(party, 1), 0, nullptr);
  // Of two, each gets the other's; of more, a child may get its own back,
  // the parent never, and the script checks that no egg went twice.
  bool known = false;
  for (u32 i = 0; i < (u32)Consoles(); i++) known |= got == kEggPid[i] && !(OneLeaves() && i == 1);
  if (!known || (Consoles() == 2 && got != kEggPid[1 - Side()]) || (IsParent() && got == kEggPid[0]))
    m2pair::Fail("the party holds egg " + std::to_string(got));
  if (VoskParty_GetParam(VoskParty_GetVsk(party, 0), 0, nullptr) != kKeptPid[Side()])
    m2pair::Fail("the kept egg changed");
  if (SaveControl_Reload(SaveControlWork) != SAVE_LOAD_OK) m2pair::Fail("the save does not reload");
  VoskParty *saved = (VoskParty *)SaveControl_GetVoskPartySave(SaveControlWork);
  const u32 kept = VoskParty_GetParam(VoskParty_GetVsk(saved, 1), 0, nullptr);
  if (kept != got) m2pair::Fail("the save holds egg " + std::to_string(kept));
  if (!VoskParty_GetParam(VoskParty_GetVsk(saved, 1), 76, nullptr)) m2pair::Fail("the saved creature is no egg");
  Say(Consoles() == 2 ? "holds the other's egg in its party and its save"
                      : "holds another's egg in its party and its save");
  Say("holds egg " + std::to_string(got));
  // Every console stays in the union room until all are back in it: one
  // that left at once would take its link away from a parent still
  // finishing the spin trade on it.
  Until("every console back in the union room", [&] { return m2pair::ClockAllBack(BumpTurn(), n); }, ~0u);
  EndRoom();
}

// The child asks to leave during the gathering and is let go; of two, the
// parent, left alone, reads its message and ends the gathering without a
// start. Of five, the child asks once all five are in.
void NetPairSpinTrade::Leave() {
  Prepare();
  SpinTradeProcWork *work = SpinTradeProcWork_Create(&param, SPIN_TRADE_SYS_HEAP);
  proc = QJL_ProcCreate(-1, &sReceiptProcFunctions, work, GAMESYS_HEAP);
  u32 press = 0, seen = 0;
  App("the gathering's end", [&] {
    SpinTradeReceiptWork *r = work->receipt;
    u32 keys = 0;
    if (r && !done) {
      seen |= r->step < 32 ? 1u << r->step : 0;
      // The child asks again whenever it is back at the gathering's main
      // step: a key landing on the question's first frame can answer it.
      const bool ready = r->step == 3 && !r->dialog && SpinTradeReceipt_CountMembers(r) == (u32)Consoles();
      if (!IsParent() && ready && (press++ % 8) == 0) keys = KEY_B;
      else if (!IsParent() && r->dialog && (press++ % 8) == 0) keys = KEY_A;
    }
    m2test::HoldKeys(keys);
    return done != 0;
  }, 30000);
  m2test::HoldKeys(0);
  QJL_ProcFree(proc);
  proc = nullptr;
  if (work->started) m2pair::Fail("the gathering started");
  // The child: asked, accepted, said goodbye; the parent: alone. Whether
  // the parent shows the member's leaving first depends on whether its
  // notice comes before the link drops the member, so it is not asked.
  const u32 path = IsParent() ? (1u << 17 | 1u << 18 | 1u << 10) : (1u << 4 | 1u << 5 | 1u << 6 | 1u << 7 | 1u << 9 | 1u << 10);
  if ((seen & path) != path) m2pair::Fail("the gathering went through steps " + std::to_string(seen));
  Say(IsParent() ? "was left alone and ended the gathering" : "left the gathering");
  SpinTradeProcWork_Free(work);
  EndRoom();
}

// Of two, NET_PAIR_OTHER has the child leave and the parent left alone; of
// five, the first child leaves and the others play on.
static bool LeavesTheGathering() {
  const char *o = std::getenv("NET_PAIR_OTHER");
  return o && *o && (Consoles() == 2 || Console() == 1);
}
TEST_F(NetPairSpinTrade, DISABLED_Parent) {
  if (LeavesTheGathering()) Leave();
  else Play();
}
TEST_F(NetPairSpinTrade, DISABLED_Child) {
  if (LeavesTheGathering()) Leave();
  else Play();
}

}  // namespace net_pair_spin_trade_test

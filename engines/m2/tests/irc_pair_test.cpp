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
  // As the infrared event does after its activity: both meet, then leave.
  QJL_NetSetDisconnectError(FALSE);
  NetHandle_SendTimingPair(NetHandle_GetOwn(), IRC_TIMING_END, IRC_TIMING_GROUP);
  t->Until("the end point", [] { return NetHandle_IsTimingPairRecv(NetHandle_GetOwn(), IRC_TIMING_END, IRC_TIMING_GROUP); });
  for (int i = 0; i < 60; i++) t->Frame();
  QJL_NetExit(nullptr);
  t->Until("the link's end", [] { return QJL_NetIsNotInitialized() != 0; });
  Say("ended");
  Done();
}

TEST_F(NetPairIrcMatch, DISABLED_Parent) { Side(this); }
TEST_F(NetPairIrcMatch, DISABLED_Child) { Side(this); }

} // namespace irc_pair_test

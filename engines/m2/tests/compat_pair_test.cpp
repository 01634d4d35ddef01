// One side of the compatibility link's pair over the infrared device: both
// sides start the link, negotiate, meet at the link's timing pair, exchange
// their profiles (each gets the other's trainer name and keeps it in its game
// data), agree on a stage id, as the menu does, and announce their stage counts until
// neither is ahead; then they end the link in order.
#include <SDL.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>

#include "sim7/wmsp.h"
#include "m2_test.h"
#include "hid_frames.h"
#include "net_pair_frame.h"
#include "net_pair_side.h"
#include "real_radio.h"
#include "shared_fakes.h"
#include "m2/compatible_irc_sys.h"
#include "m2/fade.h"
#include "m2/irc_rhythm_check.h"
#include "m2/irc_sync_check.h"
#include "m2/proc.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/net_layer.h"
#include "m2/net_packet.h"
#include "m2/ovl.h"
#include "m2/player_info.h"
#include "m2/qjl_net.h"
#include "m2/random.h"
#include "m2/save_control.h"

namespace compat_pair_test {

using namespace QZ_NS;
using namespace m2pair;
using m2test::M2Test;

constexpr int kWaitMs = 20000;

void Frame() { NetFrame(); }

// Calls the step once a frame until it completes; how many calls it took.
template <class F> u32 Steps(const char *what, F step) {
  const auto start = std::chrono::steady_clock::now();
  for (u32 n = 1;; n++) {
    if (step()) return n;
    if (std::chrono::steady_clock::now() - start > std::chrono::milliseconds(kWaitMs))
      Fail(std::string("no ") + what + " within " + std::to_string(kWaitMs) + " ms");
    Frame();
  }
}

// The parent's answer to the last handshake may still wait in its queue:
// the link is ended once it has gone out.
void EndLink(CompatibleIrcSys *link) {
  Steps("the last answer's sending", [] {
    return !NetSystem_HasQueuedCommand(COMPATIBLE_IRC_CMD_ID_ANSWER, NetSystem_GetNetId());
  });
  Steps("network end", [&] { return CompatibleIrcSys_EndNet(link); });
}

void SetName(PlayerInfo *p, const char *name) {
  u32 i = 0;
  for (; name[i] && i < PLAYER_NAME_CHARS - 1; i++) p->name[i] = (u16)name[i];
  p->name[i] = 0xFFFF;
}

std::string Name(const PlayerInfo *p) {
  std::string s;
  for (u32 i = 0; i < PLAYER_NAME_CHARS && p->name[i] != 0xFFFF; i++) s += (char)p->name[i];
  return s;
}

class CompatPair : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    if (!*Role()) GTEST_SKIP() << "one side of a pair: run by the pair's script";
    StartWithCreatureData();
    QJL_OvlManagerInit(0, 20, 4, 4);
    initTableArea(0);
    m2test::QuietInput();
    sWork = &frame_;
    VBlankTasks(&frame_);  // the screens' vertical-blank tasks, as the game has them
    MATH_InitRand32(&frame_.lc, IsParent() ? 1 : 2);
    QJL_NetErrInit(1);
    m2test::gRealRadio = true;
    mainBackupSystemInit(0, nullptr, nullptr);
    SaveControl_Create(0);
    gd_ = GameData_Create(0);
    system_.gameData = gd_;
    SetName(GetGameDataPlayerInfo(gd_), IsParent() ? "PARENT" : "CHILD");
    BringUpLink();
    if (!IsParent()) AwaitOtherSide(kWaitMs);
  }
  QJL_FrameWork frame_{};
  GameData *gd_ = nullptr;
  GameSystem system_{};
};

void RunSide(GameData *gd_, GameSystem &system_) {
  CompatibleIrcSys *link = CompatibleIrcSys_Create(-1, gd_, 1);
  const u32 start = Steps("network start", [&] { return CompatibleIrcSys_StartNet(link); });
  if (start < 4) Fail("the start completed on call " + std::to_string(start));
  Steps("negotiation", [&] { return CompatibleIrcSys_StartNegotiation(link); });
  Say("linked as machine " + std::to_string(NetSystem_GetNetId()));
  Steps("timing pair", [&] { return CompatibleIrcSys_Sync(link); });
  Steps("profiles", [&] { return CompatibleIrcSys_ExchangeProfiles(link, &system_); });
  Steps("stage id 0", [&] { return CompatibleIrcSys_ExchangeIds(link, 0); });
  CompatibleIrcProfile peer;
  CompatibleIrcSys_GetPeerProfile(link, &peer);
  const char *expected = IsParent() ? "CHILD" : "PARENT";
  if (Name(&peer.player) != expected) Fail("the peer's profile names " + Name(&peer.player));
  if (Name(GameData_GetPlayerInfoByNetID(gd_, IsParent() ? 1 : 0)) != expected)
    Fail("the game data does not keep the peer's name");
  Say(std::string("got the profile of ") + expected);

  // Each announces stage 1; the periodic resend brings the other's count.
  CompatibleIrcSys_SetCount(link, 1);
  u32 frames = 0;
  Steps("the peer's stage count", [&] {
    CompatibleIrcSys_Update(link);
    frames++;
    return link->recvCount == 1;
  });
  if (CompatibleIrcSys_GetPendingCount(link) != 0) Fail("a pending count with both at stage 1");
  // The other side may have started counting earlier; at most three periods.
  if (frames > 3 * 182) Fail("the stage count came after " + std::to_string(frames) + " frames");
  Say("both at stage 1");
  // The counts go on being announced, as the games do every frame, until
  // the other side has this one's count too and meets at the next stage id.
  Steps("stage id 1", [&] {
    CompatibleIrcSys_Update(link);
    return CompatibleIrcSys_ExchangeIds(link, 1);
  });
  EndLink(link);
  CompatibleIrcSys_Free(link);
  Say("ended");
  Done();
}

TEST_F(CompatPair, DISABLED_Parent) { RunSide(gd_, system_); }
TEST_F(CompatPair, DISABLED_Child) { RunSide(gd_, system_); }

// ---------------------------------------------------------------- the two games

// The tick at which the millisecond clock shows `ms`.
u64 Ticks(u64 ms) { return (ms * 33514 + 63) / 64; }

void Touch(int x, int y) {
  m2test::TouchAt(x, y);
  QJL_HIDUpdate(GCTX_HIDGetInstance());
}

bool Losing() {
  const char *l = std::getenv("NET_PAIR_LOSE");
  return l && *l;
}

// Runs a game's process to its end, one frame at a time, with `input`
// called before each frame with the game's work.
template <class Work, class Input> void RunGame(const char *what, const PROC_FUNCTIONS *funcs, void *param, Input input) {
  QJL_ProcMgr *mgr = CreateGameProcManager(0);
  QueueGameProc(mgr, -1, funcs, param);
  Steps(what, [&] {
    input(mgr->current && mgr->current->work ? (Work *)mgr->current->work : nullptr);
    QJL_FadeUpdate();
    return QJL_ProcMgrUpdate(mgr) == 0;
  });
  FreeGameProcManager(mgr);
}

// Both link in the menu's order; then the rhythm game with ten taps
// 500 ms apart on the parent and 510 ms on the child, and the trace game
// with the first thumb 9 pixels apart and both thumbs held still: each
// side tells the scores it computed. With NET_PAIR_LOSE the child dies in
// the trace game; the parent's game waits for it (the link has no time
// limit) until the player leaves by the bar.
void RunGames(GameData *gd_, GameSystem &system_) {
  CompatibleIrcSys *link = CompatibleIrcSys_Create(-1, gd_, 1);
  Steps("network start", [&] { return CompatibleIrcSys_StartNet(link); });
  Steps("negotiation", [&] { return CompatibleIrcSys_StartNegotiation(link); });
  Steps("timing pair", [&] { return CompatibleIrcSys_Sync(link); });
  CompatibleIrcProfile peer;
  Steps("profiles", [&] { return CompatibleIrcSys_ExchangeProfiles(link, &system_); });
  Steps("stage id 0", [&] { return CompatibleIrcSys_ExchangeIds(link, 0); });
  CompatibleIrcSys_GetPeerProfile(link, &peer);
  CompatibleIrcSys_SetCount(link, 1);
  Steps("stage count 1", [&] { return CompatibleIrcSys_SendCount(link); });
  Steps("stage id 1", [&] {
    CompatibleIrcSys_Update(link);
    return CompatibleIrcSys_ExchangeIds(link, 1);
  });

  const u32 every = IsParent() ? 500 : 510;
  IrcRhythmCheckParam rhythm{};
  rhythm.link = link;
  rhythm.peerProfile = &peer;
  u32 taps = 0, lifted = 0;
  RunGame<IrcRhythmCheckWork>("rhythm game", &IRC_RHYTHM_CHECK_PROC_FUNCTIONS, &rhythm, [&](IrcRhythmCheckWork *w) {
    if (!w || w->step != IrcRhythmCheck_StepTap || taps >= IRC_RHYTHM_TAPS) {
      m2test::gTickNow = 0;
      Touch(-1, 0);
      return;
    }
    if (!lifted) {
      Touch(-1, 0);
      lifted = 1;
      return;
    }
    m2test::gTickNow = Ticks(w->own.start + 300 + taps * every);
    Touch(100, 100);
    taps++;
    lifted = 0;
  });
  m2test::gTickNow = 0;
  if (rhythm.result != IRC_GAME_RESULT_DONE) Fail("the rhythm game ended with " + std::to_string(rhythm.result));
  Say("rhythm score " + std::to_string(rhythm.score) + ", extra taps apart " + std::to_string(rhythm.difference));

  IrcSyncCheckParam trace{};
  trace.link = link;
  trace.peerProfile = &peer;
  const int firstX = IsParent() ? 40 : 49;
  u32 frame = 0, waited = 0;
  RunGame<IrcSyncCheckWork>("trace game", &IRC_SYNC_CHECK_PROC_FUNCTIONS, &trace, [&](IrcSyncCheckWork *w) {
    // The link has no time limit: a game waiting for a lost peer waits until
    // the player leaves by the bar.
    if (Losing() && IsParent() && w && w->step == IrcSyncCheck_StepResult && ++waited > 300) {
      Touch(waited % 2 ? 160 : -1, 176);
      return;
    }
    if (!w || w->step == IrcSyncCheck_StepResult || w->step == IrcSyncCheck_StepInterrupted) {
      Touch(-1, 0);
      return;
    }
    if (w->step == IrcSyncCheck_StepWaitFirst) {
      Touch(frame++ % 2 ? firstX : -1, 60);  // lifted, then put down afresh
      return;
    }
    if (w->step == IrcSyncCheck_StepTraceB && Losing() && !IsParent()) {
      Say("dies in the middle of the trace game");
      raise(SIGKILL);
    }
    if (w->step == IrcSyncCheck_StepTraceA && !w->a.done)
      Touch(firstX, 60);
    else
      Touch(150, 70);
  });
  if (Losing()) {
    if (trace.result != IRC_GAME_RESULT_LEFT || trace.score != 0)
      Fail("the trace game ended with " + std::to_string(trace.result) + " and score " + std::to_string(trace.score));
    Say("left the trace game waiting for the lost child by the bar, unscored");
    Done();
  }
  if (trace.result != IRC_GAME_RESULT_DONE) Fail("the trace game ended with " + std::to_string(trace.result));
  Say("trace score " + std::to_string(trace.score) + ", retries " + std::to_string(trace.retries));
  EndLink(link);
  CompatibleIrcSys_Free(link);
  Say("ended");
  Done();
}

class CompatGamesPair : public CompatPair {
 protected:
  void SetUp() override {
    CompatPair::SetUp();
    if (IsSkipped()) return;
    UseBagScreens();
    UseKitArchive("a/0/9/3");
  }
};

TEST_F(CompatGamesPair, DISABLED_Parent) { RunGames(gd_, system_); }
TEST_F(CompatGamesPair, DISABLED_Child) { RunGames(gd_, system_); }

} // namespace compat_pair_test

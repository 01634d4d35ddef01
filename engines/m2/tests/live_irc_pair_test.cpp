// One side of the live competition link's pair over the infrared device: both
// sides link, send their player records and take the other's, meet at the
// link's timing pair, exchange ready words, then their teams, and end the
// link. Each side tells what it got.
#include <chrono>
#include <cstring>
#include <string>

#include "sim7/wmsp.h"
#include "hid_frames.h"
#include "m2_test.h"
#include "net_pair_side.h"
#include "real_radio.h"
#include "m2/game_data.h"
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

template <class F> void LivePairSteps(const char *what, F step) {
  const auto start = std::chrono::steady_clock::now();
  while (!step()) {
    if (std::chrono::steady_clock::now() - start > std::chrono::milliseconds(kLivePairWaitMs))
      Fail(std::string("no ") + what + " within " + std::to_string(kLivePairWaitMs) + " ms");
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

} // namespace live_irc_pair_test

// One side of the compatibility link's pair over the infrared device: both
// sides start the link, negotiate, meet at the link's timing pair, agree on
// a stage id, exchange their profiles (each gets the other's trainer name
// and keeps it in its game data) and announce their stage counts until
// neither is ahead; then they end the link in order.
#include <SDL.h>

#include <chrono>
#include <cstring>
#include <string>

#include "sim7/wmsp.h"
#include "m2_test.h"
#include "hid_frames.h"
#include "net_pair_side.h"
#include "real_radio.h"
#include "m2/compatible_irc_sys.h"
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

void Frame() {
  NetDefine_Update();
  QJL_NetErrUpdate();
  SIM_WmStep();
  FrameWait();
}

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
  Steps("stage id 0", [&] { return CompatibleIrcSys_ExchangeIds(link, 0); });
  Steps("profiles", [&] { return CompatibleIrcSys_ExchangeProfiles(link, &system_); });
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
  Steps("network end", [&] { return CompatibleIrcSys_EndNet(link); });
  CompatibleIrcSys_Free(link);
  Say("ended");
  Done();
}

TEST_F(CompatPair, DISABLED_Parent) { RunSide(gd_, system_); }
TEST_F(CompatPair, DISABLED_Child) { RunSide(gd_, system_); }

} // namespace compat_pair_test

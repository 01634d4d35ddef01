// One side of a pair whose machines both run the union room's communication
// over the host's wireless manager and link: each advertises its union
// beacon and finds the other's in its table within a beacon's life, then
// ends the communication in order. Run by tests/pair/run_pair.sh (case
// "union"), each side with its role in NET_PAIR_ROLE.
#include <SDL.h>

#include <chrono>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "sim7/wmsp.h"
#include "beacon_search_rig.h"
#include "game_system_fixture.h"
#include "net_pair_side.h"
#include "real_radio.h"
#include "m2/game_comm_sys.h"
#include "m2/game_data.h"
#include "m2/net_layer.h"
#include "m2/player_info.h"
#include "m2/qjl_net.h"
#include "m2/services.h"
#include "m2/strbuf.h"
#include "m2/union_main.h"

namespace net_pair_union_test {

using namespace QZ_NS;
using namespace m2pair;

constexpr u32 kTrainerId[2] = {0x00055555, 0x00066666};
// Frames a side stays on air once it has found the other, so that the other
// finds it too.
constexpr u32 kHoldFrames = 450;
constexpr int kWaitMs = 20000;

class NetPairUnion : public m2test::GameSystemTest {
 protected:
  void SetUp() override {
    GameSystemTest::SetUp();
    if (!*Role()) GTEST_SKIP() << "one side of a pair: run by the pair's script";
    PlayerInfo *player = GetGameDataPlayerInfo(GSYS_GetGameData(&sys_));
    const u16 name[] = {0x131, (u16)(IsParent() ? 0x132 : 0x133), QJL_StrBufGetTerminator()};
    copyTrainerName(player, name);
    setIDAsUInt(player, kTrainerId[IsParent() ? 0 : 1]);
    m2test::StartBeaconSearchServices(&sys_);
    MATH_InitRand32(&frame_.lc, IsParent() ? 1 : 2);
    m2test::gRealRadio = true;
    BringUpLink();
    AwaitOtherSide(kWaitMs);
    comm = GSYS_GetGameCommSystem(&sys_);
  }
  void Frame() {
    NetDefine_Update();
    SIM_WmStep();
    QJL_NetErrUpdate();
    GameCommSys_Main(comm);
    SDL_Delay(2);
  }
  template <class F> u32 Until(const char *what, F done, u32 frames = ~0u) {
    return FramesUntil(what, [this] { Frame(); }, done, frames, kWaitMs);
  }
  UnionWork *Work() { return (UnionWork *)GameCommSys_GetWork(comm); }
  // The other side's entry; a stranger in the table fails the side.
  const UnionBeaconEntry *Other() {
    const UnionBeaconEntry *found = nullptr;
    for (const UnionBeaconEntry &e : Work()->entries) {
      if (!(UnionBeacon_GetFlags(&e.beacon) & UNION_FLAG_VALID)) continue;
      if (UnionBeacon_GetTrainerId(&e.beacon) != kTrainerId[IsParent() ? 1 : 0] || found)
        Fail("the table holds trainer " + std::to_string(UnionBeacon_GetTrainerId(&e.beacon)));
      found = &e;
    }
    return found;
  }
  void Side();
  GameCommSys *comm = nullptr;
};

void NetPairUnion::Side() {
  UnionMain_Boot(&sys_);
  Until("union room", [&] { return comm->step == GAMECOMM_STEP_MAIN && !comm->stepChanged; }, 600);
  if (Work()->netState != UNION_NET_RUNNING) Fail("the room's layer does not run");
  Say("runs the union room");
  const u32 found = Until("other side's union beacon", [&] { return Other() != nullptr; }, UNION_BEACON_LIFE);
  const UnionBeaconEntry *e = Other();
  if (e->beacon.bytes[UNION_BEACON_NAME + 2] != (IsParent() ? 0x33 : 0x32)) Fail("the other side's name differs");
  Say("found the other side within " + std::to_string(UNION_BEACON_LIFE) + " frames");
  for (u32 i = 0; i < kHoldFrames; i++) {
    Frame();
    Other();
  }
  Say("found the other side after " + std::to_string(found) + " frames");
  GameCommSys_ExitReq(comm);
  Until("end of the union room", [&] { return GameCommSys_BootCheck(comm) == 0; }, 600);
  if (!QJL_NetIsEnded()) Fail("the room left its layer running");
  Say("ended the union room in order");
  Done();
}

TEST_F(NetPairUnion, DISABLED_Parent) { Side(); }
TEST_F(NetPairUnion, DISABLED_Child) { Side(); }

// The two link as the ask and the asked do: the child connects to the
// parent, sends its address and gets connect answer 1; then it sends a
// command of 4,000 bytes, more than the parent's buffer for it holds, and
// an activity; the parent drops the one and takes the other, and both
// dissolve the group by the group-done handshake and leave the link.
class NetPairUnionLink : public NetPairUnion {
 protected:
  void Link();
  static bool Negotiated() { return QJL_NetGetNegotiatedCount() >= 2; }
  template <class F> void Send(const char *what, F send) { Until(what, [&] { return send() != 0; }, 600); }
};

void NetPairUnionLink::Link() {
  UnionMain_Boot(&sys_);
  Until("union room", [&] { return comm->step == GAMECOMM_STEP_MAIN && !comm->stepChanged; }, 600);
  Until("other side's union beacon", [&] { return Other() != nullptr; }, UNION_BEACON_LIFE);
  u8 otherMac[6];
  std::memcpy(otherMac, Other()->mac, 6);
  UnionWork *w = Work();
  UnionGroup &g = w->situ.group;
  if (IsParent()) {
    // The ask: the beacon shows step 5 and the layer waits as parent.
    w->situ.step = 5;
    QJL_NetSetChangeoverMode(1, 1, nullptr);
    Until("child", Negotiated, 1200);
    QJL_NetSetDisconnectError(1);
    Until("child's address", [&] { return g.partnerMac.valid == 1; }, 600);
    if (std::memcmp(g.partnerMac.mac, otherMac, 6) != 0) Fail("the child's address differs from its beacon's");
    Send("connect answer", [] { return UnionMain_SendConnectReply(1); });
    Say("linked");
    Until("child's activity", [&] { return g.activity == 24; }, 600);
    if (g.cardReceived) Fail("the oversized command landed");
    Say("dropped the 4000 bytes and took the activity after them");
  } else {
    // Asked once the parent's beacon shows its ask.
    Until("parent's ask", [&] { return Other() && Other()->beacon.bytes[UNION_BEACON_STEP] == 5; }, 1200);
    QJL_NetSetChangeoverMode(2, 1, otherMac);
    Until("parent", Negotiated, 1200);
    QJL_NetSetDisconnectError(1);
    Send("address", [] { return UnionMain_SendMac(); });
    Until("connect answer", [&] { return (g.flags & UNION_GROUP_CONNECT_MASK) >> UNION_GROUP_CONNECT_SHIFT == 1; },
          600);
    Say("linked");
    static u8 big[4000];
    for (u32 i = 0; i < sizeof big; i++) big[i] = (u8)i;
    Send("4000 bytes", [] { return QJL_NetSendCommand(NetHandle_GetOwn(), UNION_COMMAND_BASE * 256 + 6, sizeof big, big); });
    Send("activity", [] { return UnionMain_SendActivity(24); });
    Say("sent 4000 bytes and an activity");
  }
  UnionComm_ActivateGroup(w);
  Until("group dissolved", [&] {
    return (g.dissolve & UNION_DISSOLVE_STEP) >= 3 && w->linkStep == 0 && w->netState == UNION_NET_ENDED;
  }, 1200);
  if ((g.doneMask & 3) != 3) Fail("the group-done mask is " + std::to_string(g.doneMask));
  if (QJL_NetErrCheck()) Fail("the group ended with an error");
  Say("dissolved the group, its own group done counted");
  GameCommSys_ExitReq(comm);
  Until("end of the union room", [&] { return GameCommSys_BootCheck(comm) == 0; }, 600);
  Say("ended the union room in order");
  Done();
}

TEST_F(NetPairUnionLink, DISABLED_Parent) { Link(); }
TEST_F(NetPairUnionLink, DISABLED_Child) { Link(); }

} // namespace net_pair_union_test

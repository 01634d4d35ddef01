// One side of a pair whose machines both run the union room's communication
// over the host's wireless manager and link: each advertises its union
// beacon and finds the other's in its table within a beacon's life, then
// ends the communication in order. Run by tests/pair/run_pair.sh (case
// "union"), each side with its role in NET_PAIR_ROLE.
#include <SDL.h>

#include <chrono>
#include <string>

#include <gtest/gtest.h>

#include "frontend/sim_net.h"
#include "sim7/wmsp.h"
#include "beacon_search_rig.h"
#include "game_system_fixture.h"
#include "net_pair_side.h"
#include "real_radio.h"
#include "m2/game_comm_sys.h"
#include "m2/game_data.h"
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
    const auto start = std::chrono::steady_clock::now();
    while (SIM_Net_GetPlayerCount() < 2) {
      if (std::chrono::steady_clock::now() - start > std::chrono::milliseconds(kWaitMs)) Fail("no other side");
      SDL_Delay(2);
    }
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
    const auto start = std::chrono::steady_clock::now();
    u32 n = 0;
    while (!done()) {
      if (n >= frames || std::chrono::steady_clock::now() - start > std::chrono::milliseconds(kWaitMs))
        Fail(std::string("no ") + what + " within " + std::to_string(n) + " frames");
      Frame();
      n++;
    }
    return n;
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

} // namespace net_pair_union_test

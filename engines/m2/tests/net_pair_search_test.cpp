// One side of a pair whose fields both run the beacon search over the host's
// wireless manager and link: the idle field boots it, each side hears the
// other's game beacon and logs it once, then asks the search to end and the
// communication system ends it step by step. Run by tests/pair/run_pair.sh
// (case "search"), each side with its role in NET_PAIR_ROLE.
#include <SDL.h>

#include <chrono>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "frontend/sim_net.h"
#include "sim7/wmsp.h"
#include "beacon_search_rig.h"
#include "kit_field_process.h"
#include "net_pair_side.h"
#include "real_radio.h"
#include "m2/game_beacon.h"
#include "m2/game_comm_sys.h"
#include "m2/game_data.h"
#include "m2/halox_save.h"
#include "m2/player_info.h"
#include "m2/qjl_net.h"
#include "m2/random.h"
#include "m2/services.h"
#include "m2/strbuf.h"

namespace net_pair_search_test {

using namespace QZ_NS;
using namespace m2pair;

constexpr u32 kTrainerId[2] = {0x00033333, 0x00044444};
constexpr u32 kTrainerNews = 6;
constexpr u32 kFindFrames = 600;
// Frames a side stays on air once it has heard the other's answer, so that
// the other hears its own.
constexpr u32 kHoldFrames = 600;
// Every wait of a side is bounded; the script's own bound is above these.
constexpr int kWaitMs = 20000;

class NetPairSearch : public m2test::KitFieldProcess {
 protected:
  void SetUp() override {
    KitFieldProcess::SetUp();
    if (!*Role()) GTEST_SKIP() << "one side of a pair: run by the pair's script";
    // The player's name and ID first: the beacon system takes them as it
    // starts.
    GameData *gd = GSYS_GetGameData(&sys_);
    PlayerInfo *player = GetGameDataPlayerInfo(gd);
    const u16 name[] = {0x131, (u16)(IsParent() ? 0x132 : 0x133), QJL_StrBufGetTerminator()};
    copyTrainerName(player, name);
    setIDAsUInt(player, kTrainerId[IsParent() ? 0 : 1]);
    m2test::StartBeaconSearchServices(&sys_);
    GSYS_SetHaloxOn(&sys_, TRUE);
    HaloxSettings_SetOn(HaloxSettings_GetFromGameData(gd), TRUE);
    // Two machines draw their own waits: alike, their scans would keep step.
    MATH_InitRand32(&frame_.lc, IsParent() ? 1 : 2);
    m2test::gRealRadio = true;
    BringUpLink();
    AwaitOtherSide(kWaitMs);
  }
  // One frame of the main loop: the layer, the manager's answers on this
  // thread, the error record, then the game system (the field's frame and
  // the communication system).
  void Frame() {
    NetDefine_Update();
    SIM_WmStep();
    QJL_NetErrUpdate();
    GSYS_Update(&sys_);
    FrameWait();
  }
  // Frames until `done`, at most `frames` of them (and kWaitMs); how many.
  template <class F> u32 Until(const char *what, F done, u32 frames = ~0u) {
    return FramesUntil(what, [this] { Frame(); }, done, frames, kWaitMs);
  }
  // The other side's log entry, if it is the only one.
  static const GameBeacon *Other() {
    const GameBeacon *logged = GameBeaconSys_GetLog(0, nullptr);
    if (logged && logged->trainerId != (u16)kTrainerId[IsParent() ? 1 : 0])
      Fail("the log holds trainer " + std::to_string(logged->trainerId) + " of type " + std::to_string(logged->type));
    if (GameBeaconSys_GetReceiveCount() > 1 || GameBeaconSys_GetLog(1, nullptr)) {
      std::string seen;
      for (u32 i = 0; const GameBeacon *b = GameBeaconSys_GetLog(i, nullptr); i++)
        seen += " " + std::to_string(b->trainerId) + "/" + std::to_string(b->type) + "/" +
                std::to_string(GameBeacon_GetSerial(b));
      Fail("the other side was logged " + std::to_string(GameBeaconSys_GetReceiveCount()) + " times:" + seen);
    }
    return logged;
  }
  void Side();
};

// Both sides do the same; only their link's role differs.
void NetPairSearch::Side() {
  Field *field = Enter();
  if (!field) Fail("the field does not open");
  GameCommSys *comm = GSYS_GetGameCommSystem(&sys_);
  Until("search", [&] {
    return GameCommSys_BootCheck(comm) == GAMECOMM_KIND_BEACON_SEARCH && !GameCommSys_IsTransitioning(comm);
  });
  if (!QJL_NetIsInitialized()) Fail("the search runs without the layer");
  Say("searches");
  GameBeacon_BroadcastWildBattleStart(25);
  const u32 found = Until("other side's beacon", [] { return Other() != nullptr; }, kFindFrames);
  Say("logged the other side within " + std::to_string(kFindFrames) + " frames");
  // The answer: news of its own that tells the other side it was heard.
  GameBeacon_BroadcastTrainerBattleStart(300);
  Until("other side's answer", [] { return Other()->type == kTrainerNews; });
  for (u32 i = 0; i < kHoldFrames; i++) {
    Frame();
    Other();
  }
  if (GameBeaconSys_GetReceiveCount() != 1) Fail("the other side was never logged");
  Say("logged the other side once after " + std::to_string(found) + " frames");

  // The field's exit check, as a script's wait asks it each frame.
  std::vector<int> steps;
  Until("end of the search", [&] {
    const BOOL ended = Field_CheckCommExit(comm);
    if (steps.empty() || steps.back() != comm->step) steps.push_back(comm->step);
    return ended;
  }, 400);
  if (steps != std::vector<int>{GAMECOMM_STEP_EXIT, GAMECOMM_STEP_EXIT_WAIT, GAMECOMM_STEP_ENDED}) {
    std::string seen;
    for (int s : steps) seen += " " + std::to_string(s);
    Fail("the search ended through steps" + seen);
  }
  if (!QJL_NetIsEnded() || GameCommSys_GetWork(comm)) Fail("the search left its layer or work");
  if (QJL_NetErrCheck()) Fail("the search ended with an error");
  Say("ended the search in order");
  Done();
}

TEST_F(NetPairSearch, DISABLED_Parent) { Side(); }
TEST_F(NetPairSearch, DISABLED_Child) { Side(); }

} // namespace net_pair_search_test

// The beacon search as the running field has it: the game system boots it
// once the map is loaded and no event runs, a passer-by's game beacon heard
// over the scripted radio reaches the log, and the field's exit check ends it
// step by step before the idle field boots it again.
#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "kit_field_process.h"
#include "kit_net.h"
#include "beacon_search_rig.h"
#include "wm_radio.h"
#include "m2/event_irc.h"
#include "m2/game_beacon.h"
#include "m2/game_comm_sys.h"
#include "m2/halox_save.h"
#include "m2/qjl_net.h"
#include "m2/services.h"

namespace beacon_search_field_test {

using namespace QZ_NS;
using net_wireless_test::gRadio;
using net_wireless_test::RunRadio;

class BeaconSearchField : public m2test::KitFieldProcess {
 protected:
  void SetUp() override {
    KitFieldProcess::SetUp();
    m2test::StartBeaconSearchServices(&sys_);
    // The hub on, as the player leaves it.
    GSYS_SetHaloxOn(&sys_, TRUE);
    HaloxSettings_SetOn(HaloxSettings_GetFromGameData(GSYS_GetGameData(&sys_)), TRUE);
  }
  // One frame of the main loop: the network layer, the radio, the game
  // update's error record, then the game system (which runs the field's
  // frame and the communication system).
  void Frame() {
    NetDefine_Update();
    RunRadio();
    QJL_NetErrUpdate();
    GSYS_Update(&sys_);
  }
};

TEST_F(BeaconSearchField, TheIdleFieldBootsTheSearchWhichLogsAPasserByAndEndsInOrder) {
  Field *field = Enter();
  ASSERT_NE(field, nullptr);
  GameCommSys *comm = GSYS_GetGameCommSystem(&sys_);
  for (int i = 0; i < 100 && !(GameCommSys_BootCheck(comm) == 1 && !GameCommSys_IsTransitioning(comm)); i++) Frame();
  ASSERT_EQ(GameCommSys_BootCheck(comm), 1u);
  ASSERT_FALSE(GameCommSys_IsTransitioning(comm));
  EXPECT_TRUE(QJL_NetIsInitialized());

  m2kit::GameBeaconRecord r;
  r.trainerId = 2468;
  r.name = {0x135};
  r.serial = 1;
  r.type = 2;
  r.subject = 25;
  m2kit::SearchBeacon b;
  b.trainerId = 2468;
  b.record = m2kit::GameBeaconBytes(r);
  gRadio.parents = {m2kit::SearchParentDesc(b, 9)};
  int frames = 0;
  while (GameBeaconSys_GetReceiveCount() == 0 && frames < 600) {
    Frame();
    frames++;
  }
  ASSERT_EQ(GameBeaconSys_GetReceiveCount(), 1u);
  EXPECT_EQ(GameBeaconSys_GetLog(0, nullptr)->trainerId, 2468);
  for (int i = 0; i < 200; i++) Frame();
  EXPECT_EQ(GameBeaconSys_GetReceiveCount(), 1u);  // heard on, logged once

  // The field's exit check, as a script's wait asks it each frame.
  std::vector<int> steps;
  int asked = 0;
  auto note = [&] {
    if (steps.empty() || steps.back() != comm->step) steps.push_back(comm->step);
  };
  while (!Field_CheckCommExit(comm) && asked < 400) {
    note();
    Frame();
    note();
    asked++;
  }
  ASSERT_LT(asked, 400);
  EXPECT_EQ(steps, (std::vector<int>{GAMECOMM_STEP_EXIT, GAMECOMM_STEP_EXIT_WAIT, GAMECOMM_STEP_ENDED}));
  EXPECT_TRUE(QJL_NetIsEnded());
  EXPECT_EQ(GameCommSys_GetWork(comm), nullptr);
  // The field is still idle: its next frame (the game's, at 30 frames a
  // second) boots the search again.
  Frame();
  Frame();
  EXPECT_EQ(GameCommSys_BootCheck(comm), 1u);
  Leave(field);
}

} // namespace beacon_search_field_test

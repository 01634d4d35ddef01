// The game sync settings process: its steps from the login to the reset.
#include <cstring>

#include "m2_test.h"
#include "m2/game_sync_settings.h"
#include "m2/ovl.h"
#include "m2/proc.h"
#include "m2/save_control.h"
#include "m2/somnar_world.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace {

class GameSync : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    StartWithCreatureData();
    QJL_OvlManagerInit(0, 20, 4, 4);
    mainBackupSystemInit(0, nullptr, nullptr);
    save_ = SaveControl_Create(0);
    GCTX_ProcMgrInit(0);
  }
  void TearDown() override {
    SaveControl_Free();
    M2Test::TearDown();
  }
  GameSyncSettingsWork *Start() {
    std::memset(&proc_, 0, sizeof proc_);
    proc_.ovl = -1;
    int seq = 0;
    EXPECT_EQ(GameSyncSettings_Init(&proc_, &seq, nullptr, nullptr), 1);
    return (GameSyncSettingsWork *)proc_.work;
  }
  int Step() {
    int seq = 0;
    return GameSyncSettings_Main(&proc_, &seq, nullptr, proc_.work);
  }
  void End() {
    int seq = 0;
    EXPECT_THROW(freeMemResetSystem(&proc_, &seq, nullptr, proc_.work), m2test::Terminated);
  }
  SaveControl *save_;
  QJL_Proc proc_;
};

TEST_F(GameSync, WithTheIdShownTheAccountScreenRunsWithoutALogin) {
  SomnarWorldSave_SetIDShown(getSomnarWorldStuffAddress(save_), 1);
  GameSyncSettingsWork *w = Start();
  EXPECT_EQ(w->state, 1u);
  EXPECT_EQ(Step(), 0);  // the zeroed login result is not a failure
  EXPECT_EQ(w->state, 2u);
  EXPECT_EQ(w->account.mode, 1u);
  EXPECT_EQ(Step(), 0);
  EXPECT_EQ(w->state, 4u);
  EXPECT_EQ(Step(), 1);
  End();
}

TEST_F(GameSync, AFailedLoginEndsWithoutTheAccountScreen) {
  GameSyncSettingsWork *w = Start();
  EXPECT_EQ(w->state, 0u);
  Step();
  EXPECT_EQ(w->state, 1u);
  w->login.result = 1;
  Step();
  EXPECT_EQ(w->state, 4u);
  End();
}

TEST_F(GameSync, WithoutTheNetworkTheFlowStartsAgain) {
  GameSyncSettingsWork *w = Start();
  Step();
  Step();  // the account screen
  Step();  // the id was not shown: the error screen
  EXPECT_EQ(w->state, 3u);
  Step();  // the network library is not running here
  EXPECT_EQ(w->state, 0u);
  EXPECT_EQ(w->retry, 1u);
  End();
}

// Through the process manager, with the offline login that fails at once.
TEST_F(GameSync, OfflineTheProcessResetsTheEngine) {
  // The login as it ends offline when the player gives up.
  WIFILOGIN_PROC_FUNCTIONS = {[](QJL_Proc *, int *, void *p, void *) {
                                ((WifiLoginParam *)p)->result = 1;
                                return 1;
                              },
                              [](QJL_Proc *, int *, void *, void *) { return 1; },
                              [](QJL_Proc *, int *, void *, void *) { return 1; }};
  GCTX_ProcMgrQueueProc(-1, &GAME_SYNC_SETTINGS_PROC_FUNCTIONS, nullptr);
  EXPECT_THROW(
      for (int i = 0; i < 100; i++) GCTX_ProcMgrUpdate(), m2test::Terminated);
}

} // namespace

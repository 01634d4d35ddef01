// The boot's continue road in the running game: a new game in the kit's
// folder saves its options (hub power on, the hub itself off) and start-menu
// flags; after a machine restore and the host's skip-menu request the boot
// step queues the continue procedure, which reloads the save and starts the
// game system continued, the hub power off as the continue mode says and
// the start-menu flags as they were.
#include <filesystem>

#include "core/testrun.h"
#include "base/options.h"
#include "m1_test.h"
#include "m1/game_data.h"
#include "m1/game_services.h"
#include "m1/game_start.h"
#include "m1/game_system.h"
#include "m1/halox_save.h"
#include "m1/player_info.h"
#include "m1/save_control.h"
#include "m1/save_data.h"
#include "m1/services.h"

using namespace QZ_NS;

namespace m1_game_start_continue_test {

struct ContinueRun {
  u32 saveResult = 0;
  bool saved = false, continued = false;
  u32 halox = 99, flags = 99, kind = 99;
};
ContinueRun gRun;

int SaveTheGame(GameEvent *event, int *seq, void *) {
  GameData *gd = GSYS_GetGameData(GameEvent_GetGameSystem(event));
  SaveControl *save = GameData_GetSaveControl(gd);
  if (*seq == 0) {
    Config_SetHaloxOn((Config *)getTrainerDataBlkAddress(save), 1);
    TrainerGameInfo_SetStartMenuFlags(getTrainerGameInfoAddress(save), 0x5);
    GameData_StartSave(gd);
    *seq = 1;
    return GAME_EVENT_CONTINUE;
  }
  gRun.saveResult = GameData_UpdateSave(gd);
  if (gRun.saveResult < SAVE_STEP_DONE) return GAME_EVENT_CONTINUE;
  gRun.saved = true;
  return GAME_EVENT_FINISHED;
}
GameEvent *MakeSave(GSYS *gsys, void *) { return GameEvent_Create(gsys, nullptr, SaveTheGame, 0); }

int SeeTheContinue(GameEvent *event, int *, void *) {
  GSYS *gsys = GameEvent_GetGameSystem(event);
  SaveControl *save = GameData_GetSaveControl(GSYS_GetGameData(gsys));
  gRun.continued = true;
  gRun.halox = Config_GetHaloxOn((const Config *)getTrainerDataBlkAddress(save));
  gRun.flags = TrainerGameInfo_GetStartMenuFlags(getTrainerGameInfoAddress(save));
  return GAME_EVENT_FINISHED;
}
GameEvent *MakeSee(GSYS *gsys, void *) { return GameEvent_Create(gsys, nullptr, SeeTheContinue, 0); }

class ContinueRoad : public m1test::M1Test {
 protected:
  void TearDown() override {
    PortTest_EntryEvent = nullptr;
    QzOptionSet("QZPORT_SKIPMENU", nullptr);
    M1Test::TearDown();
  }
  static void Frames(int n, bool (*until)()) {
    for (int i = 0; i < n && !until(); i++) {
      try {
        QJLAppMainLoopPass();
      } catch (const m1test::Terminated &) {
        return;
      }
    }
  }
};

TEST_F(ContinueRoad, TheSkipMenuContinuesTheSaveWithTheHubModeAndKeepsTheStartMenuFlags) {
  std::filesystem::copy(m1test::Kit("/game/KXAO"), ".",
                        std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
  m1test::ResetCaught reset;
  gRun = ContinueRun{};
  StartUp();
  PortTest_EntryEvent = MakeSave;
  static const u8 location[12] = {};
  GCTX_ProcMgrQueueProc(-1, &GAMESYSTEM_PROC_FUNCTIONS, GameSystem_CreateProcData(GAMESYS_ENTRY_NEW_GAME, 0, location, 0));
  Frames(600, [] { return gRun.saved; });
  ASSERT_TRUE(gRun.saved);
  ASSERT_EQ(gRun.saveResult, SAVE_STEP_DONE);

  RestoreMachine();
  QzOptionSet("QZPORT_SKIPMENU", "1");
  PORT_SkipMenuArm();
  PortTest_EntryEvent = MakeSee;
  StartUp();
  Frames(120, [] { return gRun.continued; });
  ASSERT_TRUE(gRun.continued) << "the game system started from the continue";
  EXPECT_EQ(gRun.halox, 0u) << "continue mode 1: the hub itself was off";
  EXPECT_EQ(gRun.flags, 0x5u);
}

} // namespace m1_game_start_continue_test

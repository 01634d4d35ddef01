// The blackout through the running game: a lost wild battle carries the
// player to the blackout spawn, the message waits for a key, the overworld
// comes back and the spawn's script runs.
#include "continued_field.h"
#include "e_test.h"
#include "script_commands.h"
#include "seen_battle.h"

#include <vector>

#include "e/blackout.h"
#include "e/encounter.h"
#include "e/field_bgm.h"
#include "e/map_events.h"
#include "e/screen_fade.h"
#include "e/services.h"
#include "e/system.h"
#include "e/vars_flags.h"

using namespace QZ_NS;


namespace e_blackout_test {
std::vector<u16> sScriptsStarted;
}
extern "C" void __real__ZN3vaz22RodeReved4_ScriptStartEt(u16);
extern "C" void __wrap__ZN3vaz22RodeReved4_ScriptStartEt(u16 script) {
  e_blackout_test::sScriptsStarted.push_back(script);
  __real__ZN3vaz22RodeReved4_ScriptStartEt(script);
}

namespace e_blackout_test {

constexpr u16 kHomeSpawn = 1, kSpawnOnB = 2;

// Every battle lost from here on, with the archives a battle reads; or
// back to the battles' own results.
void LoseEveryBattle(bool lose) {
  etest::Press(0);
  e_field_system_test::sBattleResult = lose ? 2 : 0;
  if (!lose) return;
  etest::CopyKitArchives({ekit::kSpeciesArchive, ekit::kGrowthArchive, ekit::kLearnsetArchive, ekit::kMoveArchive,
                          ekit::kMessageArchive});
  sScriptsStarted.clear();
}

class Blackout : public etest::ContinuedOnMapA {
 protected:
  void SetUp() override {
    ContinuedOnMapA::SetUp();
    LoseEveryBattle(true);
  }
  void TearDown() override {
    LoseEveryBattle(false);
    ContinuedOnMapA::TearDown();
  }
  void LoseAWildBattle() { FieldSystem_StartWildBattleTask(fs_, e_field_system_test::WildSetupAgainst(fs_, ekit::kSpeciesB, 3)); }
  // Passes with no key, at most `cap`; true when the task still runs.
  bool Waits(u32 cap) {
    etest::Press(0);
    for (u32 i = 0; i < cap && fs_->task; i++) MainLoopPass();
    return fs_->task != nullptr;
  }
  // A pressed, then passes until the field idles again.
  bool PressAUntilIdle(u32 cap) {
    etest::Press(PAD_BUTTON_A);
    MainLoopPass();
    etest::Press(0);
    return etest::UntilFieldIdle(cap);
  }
};

TEST_F(Blackout, ALostBattleCarriesThePlayerHomeWhereTheHomeScriptRuns) {
  LocalFieldData *local = Save_LocalFieldData_Get(fs_->saveData);
  VarsFlags *flags = Save_VarsFlags_Get(fs_->saveData);
  ASSERT_EQ(LocalFieldData_GetBlackoutSpawn(local), kHomeSpawn);
  Save_VarsFlags_SetHaveFollowerFlag(flags);
  Save_VarsFlags_SetFollowerTrainerNum(flags, 5);
  LoseAWildBattle();
  ASSERT_TRUE(Waits(120)) << "the message waits for a key";
  EXPECT_FALSE(FieldSystem_IsFieldMapRunning(fs_)) << "on the message screen";
  EXPECT_EQ(fs_->location->mapId, ekit::kMapA);
  EXPECT_EQ(fs_->location->x, 8) << "the home spawn's blackout place";
  EXPECT_EQ(fs_->location->z, 9);
  EXPECT_FALSE(Save_VarsFlags_CheckHaveFollower(flags)) << "the following trainer left";
  EXPECT_EQ(Save_VarsFlags_GetFollowerTrainerNum(flags), 0);
  EXPECT_TRUE(sScriptsStarted.empty());
  ASSERT_TRUE(PressAUntilIdle(200));
  EXPECT_TRUE(FieldSystem_IsFieldMapRunning(fs_)) << "the overworld is back";
  EXPECT_EQ(sScriptsStarted, (std::vector<u16>{SCRIPT_BLACKOUT_HOME}));
  EXPECT_TRUE(IsPaletteFadeFinished());
}

TEST_F(Blackout, AnotherSpawnRunsItsOwnScriptOnItsMap) {
  LocalFieldData_SetBlackoutSpawn(Save_LocalFieldData_Get(fs_->saveData), kSpawnOnB);
  LoseAWildBattle();
  ASSERT_TRUE(Waits(120));
  EXPECT_EQ(fs_->location->mapId, ekit::kMapB);
  EXPECT_EQ(fs_->location->x, 1);
  EXPECT_EQ(fs_->location->z, 2);
  ASSERT_TRUE(PressAUntilIdle(200));
  EXPECT_EQ(sScriptsStarted, (std::vector<u16>{SCRIPT_BLACKOUT_ELSEWHERE}));
}

// A script's blackout after a battle it started and lost: the battle
// leaves the overworld stopped for it; the same carry home follows.
class ScriptBlackout : public etest::ScriptCommands {
 protected:
  void SetUp() override {
    ScriptCommands::SetUp();
    LoseEveryBattle(true);
  }
  void TearDown() override {
    LoseEveryBattle(false);
    ScriptCommands::TearDown();
  }
};

TEST_F(ScriptBlackout, TheWhiteOutCommandCarriesThePlayerHome) {
  ASSERT_NO_FATAL_FAILURE(Start(ekit::Script().Cmd("KrafiamTrapBattle", {ekit::kSpeciesB, 3}).Cmd("OverworldWhiteOut").Cmd("End")));
  sScriptsStarted.clear();
  etest::Press(0);
  for (u32 i = 0; i < 120 && fs_->location->x != 8; i++) MainLoopPass();
  for (u32 i = 0; i < 30; i++) MainLoopPass();
  EXPECT_FALSE(FieldSystem_IsFieldMapRunning(fs_)) << "on the message screen";
  EXPECT_EQ(fs_->location->mapId, ekit::kMapA);
  EXPECT_EQ(fs_->location->x, 8) << "the home spawn's blackout place";
  EXPECT_EQ(fs_->location->z, 9);
  etest::Press(PAD_BUTTON_A);
  MainLoopPass();
  etest::Press(0);
  ASSERT_TRUE(etest::UntilFieldIdle(300));
  EXPECT_TRUE(FieldSystem_IsFieldMapRunning(fs_)) << "the overworld is back";
  EXPECT_EQ(sScriptsStarted, (std::vector<u16>{SCRIPT_BLACKOUT_HOME}));
}

} // namespace e_blackout_test

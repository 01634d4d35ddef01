// The encounter, trade and safari commands run as map A's script on the
// kit's continued game: the safari visit's counters and flag, the roamers
// and outbreaks, the in-game trade's record kept and freed with its
// overlay, a fixed wild battle counted, and the safari link's partner.
#include <string>

#include "e/encounter.h"
#include "e/game_stats.h"
#include "e/heap.h"
#include "e/map_events.h"
#include "e/player_data.h"
#include "e/overlay_manager.h"
#include "e/qjx_rtc.h"
#include "e/roamers.h"
#include "e/safari_zone.h"
#include "e/save_data.h"
#include "e/vars_flags.h"
#include "os/os_system.h"
#include "script_commands.h"

using namespace QZ_NS;
using ekit::Script;

namespace e_script_encounter_test {

constexpr u16 kA = 0x4080;

class ScriptEncounters : public etest::ScriptCommands {
 protected:
  void SetUp() override {
    ScriptCommands::SetUp();
    etest::CopyKitArchives({ekit::kMessageArchive});
    save_ = fs_->saveData;
    local_ = Save_LocalFieldData_Get(save_);
    safari_ = Save_SafariZone_Get(save_);
  }
  SaveData *save_ = nullptr;
  LocalFieldData *local_ = nullptr;
  SafariZone *safari_ = nullptr;
  u16 Ask1() {
    SetVar(kA, 0xBEEF);
    Run(Script().Cmd("824", {kA}).Cmd("End"));
    return Var(kA);
  }
};

// Entering always starts with 30 balls and 0 steps and the mode given
// (past 1 asserts and stores 0); leaving clears the flag, sets mode 1,
// empties the counters and the area level; another action changes nothing.
TEST_F(ScriptEncounters, TheSafariVisitStartsAndEndsItsCounters) {
  VarsFlags *flags = Save_VarsFlags_Get(save_);
  *LocalFieldData_GetSafariBallsCounter(local_) = 3, *LocalFieldData_GetSafariStepsCounter(local_) = 400;
  Run(Script().Cmd("SafariZoneAction", {0, 1}).Cmd("End"));
  EXPECT_TRUE(Save_VarsFlags_CheckSafariSysFlag(flags));
  EXPECT_EQ(*LocalFieldData_GetSafariBallsCounter(local_), 30);
  EXPECT_EQ(*LocalFieldData_GetSafariStepsCounter(local_), 0);
  EXPECT_EQ(sub_0202F620(safari_), 1u);
  *LocalFieldData_GetSafariBallsCounter(local_) = 12, *LocalFieldData_GetSafariStepsCounter(local_) = 9;
  Run(Script().Cmd("SafariZoneAction", {2, 0}).Cmd("End"));
  EXPECT_EQ(*LocalFieldData_GetSafariBallsCounter(local_), 12) << "an unknown action";
  SafariZone_SetLevel(safari_, 3);
  Run(Script().Cmd("SafariZoneAction", {1, 0}).Cmd("End"));
  EXPECT_FALSE(Save_VarsFlags_CheckSafariSysFlag(flags));
  EXPECT_EQ(*LocalFieldData_GetSafariBallsCounter(local_), 0);
  EXPECT_EQ(*LocalFieldData_GetSafariStepsCounter(local_), 0);
  EXPECT_EQ(SafariZone_GetLevel(safari_), 0u);
  EXPECT_EQ(sub_0202F620(safari_), 1u);
  EXPECT_EQ(etest::gAsserts, 0u);
  Run(Script().Cmd("SafariZoneAction", {0, 7}).Cmd("End"));
  EXPECT_EQ(sub_0202F620(safari_), 0u);
  EXPECT_EQ(etest::gAsserts, 1u);
}

// Roamers 0-3 are made with their species and levels; 4 makes none; the
// outbreaks are switched on.
TEST_F(ScriptEncounters, RoamersAndOutbreaks) {
  RoamerSave *roamers = Save_Roamers_Get(save_);
  Run(Script().Cmd("CreateRoamer", {0}).Cmd("CreateRoamer", {3}).Cmd("EnableMassOutbreaks").Cmd("End"));
  EXPECT_EQ(Roamers_GetRoamVrenStats(roamers, 0)->species, 243);
  EXPECT_EQ(Roamers_GetRoamVrenStats(roamers, 0)->level, 40);
  EXPECT_EQ(Roamers_GetRoamVrenStats(roamers, 3)->species, 381);
  EXPECT_EQ(Roamers_GetRoamVrenStats(roamers, 3)->level, 35);
  EXPECT_TRUE(RoamerSave_OutbreakActive(roamers));
  testing::internal::CaptureStderr();
  Run(Script().Cmd("CreateRoamer", {4}).Cmd("End"));
  EXPECT_NE(testing::internal::GetCapturedStderr().find("command 464 names a roamer past 3"), std::string::npos);
}

// The trade record lives in attribute 21 with overlay 23 loaded between
// 470 and 474, its answers read by 471, 472 and 612; reads without one,
// a trade past 12 or a second load are refused with a line.
TEST_F(ScriptEncounters, TheTradeRecordIsKeptWithItsOverlay) {
  const u32 free11 = HeapExp_FndGetTotalFreeSize(HEAP_FIELD);
  Start(Script().Cmd("LoadNPCTrade", {4}).Cmd("GetOfferedSpecies", {kA}).Cmd("WaitButton").Cmd("NPCTradeEnd").Cmd("End"));
  for (u32 i = 0; i < 6; i++) MainLoopPass();
  EXPECT_FALSE(CanOverlayBeLoaded(23)) << "loaded";
  EXPECT_NE(*static_cast<void **>(FieldSysGetAttrAddr(fs_, SCRIPTENV_WORK)), nullptr);
  EXPECT_EQ(Var(kA), 0);
  etest::PassPressingA();
  ASSERT_TRUE(UntilIdle(100));
  EXPECT_TRUE(CanOverlayBeLoaded(23));
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_FIELD), free11);
  SetVar(kA, 9);
  testing::internal::CaptureStderr();
  Run(Script().Cmd("GetNPCTradeUnusedFlag", {kA}).Cmd("LoadNPCTrade", {13}).Cmd("NPCTradeExec", {0}).Cmd("475").Cmd("End"));
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(Var(kA), 9);
  EXPECT_NE(err.find("command 612 has no in-game trade loaded"), std::string::npos) << err;
  EXPECT_NE(err.find("command 470 names a trade past 12"), std::string::npos) << err;
  EXPECT_NE(err.find("command 473 has no in-game trade loaded"), std::string::npos) << err;
  EXPECT_TRUE(CanOverlayBeLoaded(23));
}

// 589 and 686 start a wild battle of the species and level through the
// encounter, counted once each; the script goes on after it.
TEST_F(ScriptEncounters, FixedWildBattlesAreFoughtAndCounted) {
  GameStats *stats = Save_GameStats_Get(save_);
  GameStats_SetCapped(stats, GAME_STAT_WILD_BATTLES, 10);
  const u32 before = 10;
  Run(Script().Cmd("WildBattle", {ekit::kSpeciesB, 3, 0}).Cmd("686", {ekit::kSpeciesB, 4}).Cmd("SetVar", {kA, 5}).Cmd("End"));
  EXPECT_EQ(GameStats_GetCapped(stats, GAME_STAT_WILD_BATTLES), before + 2);
  EXPECT_EQ(Var(kA), 5);
}

// 824 reports a live link and ends one a day and a second old; 823 names
// the partner.
TEST_F(ScriptEncounters, TheSafariLinkExpiresAfterADay) {
  PlayerProfile *profile = Save_PlayerData_GetProfile(save_);
  SafariZone_SetLinkLeaderFromProfile(safari_, profile, HEAP_FIELD);
  EXPECT_EQ(Ask1(), 1);
  safari_->leader.linkTime = QJX_RTC_DateTimeToSec() - 86401;
  EXPECT_EQ(Ask1(), 0);
  EXPECT_FALSE(SafariZone_IsCurrentlyLinked(safari_));
  Run(Script().Cmd("823", {0}).Cmd("End"));
}

} // namespace e_script_encounter_test

// The cruise ship's, the transfer park's and the undersea ruins' plug-in
// commands from scripts in their rows.
#include "plugin_script_fix.h"
#include "m2/player_save.h"
#include "m2/pleasure_boat.h"
#include "m2/rtc_cache.h"
#include "m2/trainer_card.h"

using namespace QZ_NS;
using m2kit::Script;

namespace {

constexpr const char *kBoat = "PLEASURE_BOAT_SCRIPT_COMMANDS";

using PlacesCommands = m2test::PluginScriptTest;

TEST_F(PlacesCommands, TheShipRecordIsMadeOnceFromItsFlagAndFreed) {
  UsePlugin(2);
  QJL_HeapCreateChild(1, 5, 0x1000);  // the ship record's heap
  // The address of the game data's own pointer is kept, so each later read of *slot shows what
  // Create or Free has just done to it.
  void **slot = GameData_GetPleasureBoatPtr(gd_);
  ASSERT_EQ(*slot, nullptr);
  EventWork_FlagSet(GameData_GetEventWork(gd_), 300);
  sRTCCache.date = {26, 5, 12, 2};  // a Tuesday
  ASSERT_TRUE(Run(Script().PluginCmd(kBoat, "Create", {300}).Cmd("VMHalt")));
  auto *boat = (PleasureBoat *)*slot;
  ASSERT_NE(boat, nullptr);
  EXPECT_EQ(boat->value, 3) << "Tuesday's trainer cabins";
  // The flag set picks the first trainer set (the kit's 100s).
  for (const PleasureBoatRoom &r : boat->rooms)
    if (r.param == 0) {
      // A room's code is the set's base plus its value0, so value0 4 expects 104; rooms with
      // another param are not checked.
      EXPECT_EQ(r.objCode, 100 + r.value0);
    }
  // A marker in the record: the same address alone would not rule out a record freed and made
  // again in place.
  boat->clock = 77;
  ASSERT_TRUE(Run(Script().PluginCmd(kBoat, "Create", {301}).Cmd("VMHalt")));
  EXPECT_EQ(*slot, boat) << "an existing record stays";
  EXPECT_EQ(boat->clock, 77);
  // The other commands read their operands and go on over the record.
  Wk(0x4002) = 5;
  ASSERT_TRUE(Run(Script()
                      .PluginCmd(kBoat, "GetInfo", {4, 0x4002})
                      .PluginCmd(kBoat, "AdvanceClock", {40, 1})
                      .PluginCmd(kBoat, "SetTrainerInfo", {3, 7, 0, 1})
                      .PluginCmd(kBoat, "StopClock")
                      .Cmd("WorkSetConst", {0x4003, 6})
                      .Cmd("VMHalt")));
  // The 6 arrives only if the four commands before it each consumed exactly their own operands;
  // one too many or too few would put the VM out of step with the script.
  EXPECT_EQ(Wk(0x4003), 6);
  ASSERT_TRUE(Run(Script().PluginCmd(kBoat, "Free").Cmd("VMHalt")));
  EXPECT_EQ(*slot, nullptr);
  // Without a record, the info reads 0.
  ASSERT_TRUE(Run(Script().PluginCmd(kBoat, "GetInfo", {4, 0x4002}).Cmd("VMHalt")));
  EXPECT_EQ(Wk(0x4002), 0);
}

TEST_F(PlacesCommands, TheTransferParkReadsItsRecordsAndLeavesOtherKindsAlone) {
  UsePlugin(4);
  TrainerGameInfo *info = getTrainerGameInfoAddress(GameData_GetSaveControl(gd_));
  TrainerGameInfo_SetVidArozResult(info, 0x1F3);
  TrainerGameInfo_SetVidArozHighScore(info, 4321);
  // The expectation for kind 0 starts from what the save really kept and takes its low byte: 0x1F3
  // kept whole would give 0xF3.
  const u32 result = TrainerGameInfo_GetVidArozResult(info);
  struct Case {
    u8 kind;
    u16 expected;
  } cases[] = {{0, (u16)(result & 0xFF)}, {1, 4321}, {2, 0xBEEF}};
  for (const Case &c : cases) {
    // Refilled on every pass, so that kind 2 is seen to write nothing rather than to repeat kind
    // 1's 4321.
    Wk(0x4004) = 0xBEEF;
    ASSERT_TRUE(Run(Script().PluginCmd("VID_AROZ_SCRIPT_COMMANDS", "GetInfo", {c.kind, 0x4004}).Cmd("VMHalt")));
    EXPECT_EQ(Wk(0x4004), c.expected) << (int)c.kind;
  }
}

TEST_F(PlacesCommands, TheRuinsGiveTheirStepCounter) {
  UsePlugin(5);
  PlayerSave *ps = SaveControl_GetPlayerSave(GameData_GetSaveControl(gd_));
  PlayerSave_SetZaredivRuinsStepCounter(ps, 321);
  // Both commands share one run, so the counter is read only if the effect command lets the script
  // go on.
  ASSERT_TRUE(Run(Script()
                      .PluginCmd("ZAREDIV_RUINS_SCRIPT_COMMANDS", "StartUnderwaterEffect")
                      .PluginCmd("ZAREDIV_RUINS_SCRIPT_COMMANDS", "GetStepCounter", {0x4005})
                      .Cmd("VMHalt")));
  EXPECT_EQ(Wk(0x4005), 321);
}

}  // namespace

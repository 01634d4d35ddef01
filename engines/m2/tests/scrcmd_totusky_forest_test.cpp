// The hidden forest's commands from scripts: what the area and the creature
// talked to tell, commands on a missing actor, and the battle call record
// for a creature the forest no longer holds.
#include "plugin_script_fix.h"
#include "m2/field_actor.h"
#include "m2/random.h"
#include "m2/scrcmd_totusky_forest.h"
#include "m2/totusky_forest.h"
#include "m2/services.h"
#include "m2/vsk.h"

using namespace QZ_NS;
using m2kit::Script;

namespace {

class ForestCommands : public m2test::PluginScriptTest {
 protected:
  void SetUp() override {
    PluginScriptTest::SetUp();
    UseKitArchive("a/0/4/7");  // the model infos
    actors_ = GameData_GetActorSystem(gd_);
    FldActSys_AttachField(actors_, 0, gd_, nullptr, nullptr, nullptr, nullptr);
  }
  FldActSys *actors_ = nullptr;
};

// The stand-in save keeps the player in the top area.
TEST_F(ForestCommands, InfoModesTellTheAreaAndTheCreatureTalkedTo) {
  FieldActor *a = CreateNewActorByParam(actors_, 3, 3, 1, 12, 3, 0, 0);
  ASSERT_NE(a, nullptr);
  const u32 packed = 0x15u << 23 | 0x1234u << 11 | 493;
  SetActorUserParam(a, 61, 0);
  SetActorUserParam(a, (s32)(packed & 0xFFFF), 1);
  SetActorUserParam(a, (s32)(packed >> 16), 2);
  for (u16 id = 0x4000; id < 0x4006; id++) Wk(id) = 0xBEEF;
  ASSERT_TRUE(Run(Script()
                      .Cmd("WorkSet", {0x8011, 12})
                      .Cmd("TotuskyForestGetInfo", {0, 0x4000})
                      .Cmd("TotuskyForestGetInfo", {1, 0x4001})
                      .Cmd("TotuskyForestGetInfo", {2, 0x4002})
                      .Cmd("TotuskyForestGetInfo", {3, 0x4003})
                      .Cmd("TotuskyForestGetInfo", {4, 0x4004})
                      .Cmd("TotuskyForestGetInfo", {5, 0x4005})
                      .Cmd("VMHalt")));
  EXPECT_EQ(Wk(0x4000), 1);
  EXPECT_EQ(Wk(0x4001), 1) << "the top area";
  EXPECT_EQ(Wk(0x4002), 0);
  EXPECT_EQ(Wk(0x4003), 493);
  EXPECT_EQ(Wk(0x4004), 0x15);
  EXPECT_EQ(Wk(0x4005), 0xBEEF) << "modes above 4 write nothing";
}

TEST_F(ForestCommands, AMissingActorKeepsNothingAndTheExitNeedsTheEntranceArea) {
  Wk(0x4000) = 0xBEEF;
  Wk(0x4001) = 0xBEEF;
  ASSERT_TRUE(Run(Script()
                      .Cmd("WorkSet", {0x8011, 40})
                      .Cmd("TotuskyForestToggleKeepVsk", {40, 0x4000})
                      .Cmd("TotuskyForestGetInfo", {3, 0x4001})
                      .Cmd("TotuskyForestRemoveVsk", {40})
                      .Cmd("WordSetLoadTotuskyForestVskName", {40, 0})
                      .Cmd("VMHalt")));
  EXPECT_EQ(Wk(0x4000), 0);
  EXPECT_EQ(Wk(0x4001), 0xBEEF);
  // Direction 1 from the top area is a move to the next area, not the exit's
  // map change: the script waits on the forest's own warp.
  EXPECT_FALSE(Run(Script().Cmd("MapChangeTotuskyForest", {1}).Cmd("VMHalt"), 1));
  GameEvent *now = GSYS_GetNowEvent(&sys_);
  ASSERT_NE(now, nullptr);
  EXPECT_EQ(now->callback, EventTotuskyForestWarp_Callback);
}

TEST_F(ForestCommands, ABattleWithACreatureNoLongerInTheForestUsesTheStandInSpecies) {
  PartyVsk creature;
  VoskParty_CreateVsk(&creature, 25, 20, 0x12345678, 0, 0);
  u16 result = 0;
  const u32 packed = 0x7u << 23 | 25;
  GameEvent *e = EventTotuskyForestBattleCall_Create(&sys_, &standInField_, &creature, packed, &result, 33);
  ASSERT_NE(e, nullptr);
  auto *w = (TotuskyForestBattleCall *)GameEvent_GetData(e);
  EXPECT_EQ(w->packedEntry, 0x7u << 23 | TOTUSKY_SPECIES_GONE);
  EXPECT_EQ(w->slot, 33);
  EXPECT_EQ(w->resultVar, &result);
  EXPECT_EQ(w->creature, &creature);
  EXPECT_EQ(w->crc, getCRC16(&creature, VoskParty_GetVskRawSize()));
  GameEvent_Free(e);
}

// The catch needs an actor whose word builds a creature; without one the
// script only yields.
TEST_F(ForestCommands, TheCatchStartsOnlyForAnActorWithACreature) {
  UseKitArchive("a/2/2/3");  // the forest levels
  ASSERT_TRUE(Run(Script().Cmd("TotuskyForestStartBattle", {40, 0x4000}).Cmd("VMHalt")));
  FieldActor *a = CreateNewActorByParam(actors_, 3, 3, 1, 12, 3, 0, 0);
  ASSERT_NE(a, nullptr);
  SetActorUserParam(a, 4, 1);  // species 4
  SetActorUserParam(a, 0, 2);
  EXPECT_FALSE(Run(Script().Cmd("TotuskyForestStartBattle", {12, 0x4000}).Cmd("VMHalt"), 1));
  GameEvent *now = GSYS_GetNowEvent(&sys_);
  ASSERT_NE(now, nullptr);
  ASSERT_EQ(now->callback, EventTotuskyForestBattleCall_Callback);
  auto *w = (TotuskyForestBattleCall *)GameEvent_GetData(now);
  EXPECT_EQ(VoskParty_GetParam(w->creature, 5, nullptr), 4u);
  EXPECT_EQ(w->resultVar, &Wk(0x4000));
}

}  // namespace

// The trainer battle commands on the kit's continued game: the run's
// trainer and its message kinds by script number, battles started through
// the field's encounter task and the outcome they leave, and the talked-to
// trainer's flag.
#include <gtest/gtest.h>

#include <vector>

#include "e/battle_setup_make.h"
#include "e/encounter.h"
#include "e/field_system.h"
#include "e/field_task.h"
#include "e/main.h"
#include "e/map_object.h"
#include "e/movement_command.h"
#include "e/player_avatar.h"
#include "e/script.h"
#include "e/services.h"
#include "e/system.h"
#include "e/trainer_sight.h"
#include "e/vars_flags.h"
#include "continued_field.h"
#include "e_test.h"
#include "script_ops.h"
#include "seen_battle.h"

using namespace QZ_NS;
using ekit::Script;
using e_field_system_test::sBattleResult;
using e_field_system_test::sBattles;

namespace {

constexpr u16 kA = 0x4080, kB = 0x4081, kC = 0x4082, kD = 0x4083;

// The recorded battles and the outcome to report are globals outside the fixture, so they are
// cleared around each test. A test sets sBattleResult before its script reaches a battle and reads
// sBattles once the run is over.
class ScriptTrainers : public etest::ContinuedOnMapA {
 protected:
  void SetUp() override {
    etest::ContinuedOnMapA::SetUp();
    etest::CopyKitArchives({ekit::kMessageArchive, ekit::kTrainerArchive, ekit::kTrainerPartyArchive});
    sBattles.clear();
    sBattleResult = 0;
  }
  void TearDown() override {
    // The outcome is reset here as well, so it cannot carry over into another fixture that uses
    // the same global.
    sBattleResult = 0;
    etest::ContinuedOnMapA::TearDown();
  }
  // Archive 12 with map A's and the trainers' banks.
  static void WriteBanks(const std::vector<Script> &mapA, const std::vector<Script> &trainers) {
    std::vector<romfix::Bytes> members(ekit::kHiddenItemScriptBank + 1);
    members[0] = romfix::Bytes(12, ekit::kScriptHeaderByte);
    members[ekit::kMapAScriptBank] = romfix::ScriptFile(mapA);
    members[ekit::kTrainerScriptBank] = romfix::ScriptFile(trainers);
    ASSERT_TRUE(romfix::WriteFile(ekit::ArchivePath(ekit::kFieldScriptArchive), romfix::Varc(members)));
  }
  // Since this is a void helper, a failed ASSERT leaves only the helper and the calling test goes
  // on to its checks.
  void RunToEnd(u16 script, MapObject *object = nullptr) {
    ASSERT_NE(StartMapSceneScript(fs_, script, object), nullptr);
    ASSERT_TRUE(UntilIdle(400));
  }
  u16 Var(u16 id) { return FieldSystem_VarGet(fs_, id); }
};

TEST_F(ScriptTrainers, MessageKindsFollowTheRunsTrainer) {
  // Every trainer script reads its kinds; scripts 5000 and up are the
  // second of a pair. Kit trainers 0-4 fight double battles, 51 does not
  // exist and fights single.
  const Script kinds = Script().Cmd("GetTrainerMsgParams", {kA, kB, kC}).Cmd("GetTrainerNum", {kD}).Cmd("End");
  const Script rematch = Script().Cmd("GetRematchMsgParams", {kA, kB, kC}).Cmd("TrainerIsDoubleBattle", {kD}).Cmd("End");
  // The fourth value is the trainer number for `kinds` and the double battle answer for `rematch`.
  // Scripts 3001 and 5001 both mean trainer 2 (3001 - 2999, 5001 - 4999) and differ only in their
  // message kinds, because 5001 speaks for the partner.
  const struct {
    u16 script;
    u16 kinds[4], rematch[4];
  } cases[] = {{3001, {3, 5, 6, 2}, {18, 0, 6, 1}},
               {5001, {7, 9, 10, 2}, {19, 0, 10, 1}},
               {3050, {0, 2, 0, 51}, {17, 0, 0, 0}}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.script);
    for (const auto &[script, want] : {std::pair{kinds, c.kinds}, std::pair{rematch, c.rematch}}) {
      // The trainer bank starts at script 3000, so script 5001 is entry 2001 and the bank needs
      // 2002 entries. Filling it with one script lets each case run the same code under its own
      // number.
      WriteBanks({}, std::vector<Script>(2002, script));
      RunToEnd(c.script);
      EXPECT_EQ(Var(kA), want[0]);
      EXPECT_EQ(Var(kB), want[1]);
      EXPECT_EQ(Var(kC), want[2]);
      EXPECT_EQ(Var(kD), want[3]);
    }
  }
}

TEST_F(ScriptTrainers, ABattleLeavesItsOutcomeForTheChecks) {
  // A catch counts as won for CheckBattleWon. StaticWildWonOrCaughtCheck with source 0 leaves 0
  // for both outcomes, and BaesiaCaughtCheck leaves 0 for a catch and 1 otherwise.
  const struct {
    u32 result;
    u16 won, wildWon, notCaught;
  } cases[] = {{BATTLE_RESULT_WON, 1, 0, 1}, {BATTLE_RESULT_CAUGHT, 1, 0, 0}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.result);
    sBattleResult = c.result;
    sBattles.clear();
    WriteBanks({Script()
                    .Cmd("TrainerBattle", {2, 0, 0, 0})
                    .Cmd("CheckBattleWon", {kA})
                    .Cmd("StaticWildWonOrCaughtCheck", {kB, 0})
                    .Cmd("BaesiaCaughtCheck", {kC})
                    .Cmd("GetStaticEncounterOutcome", {kD})
                    .Cmd("End")},
               {});
    RunToEnd(1);
    ASSERT_EQ(sBattles.size(), 1u);
    EXPECT_EQ(sBattles[0].opponent, 2u);
    EXPECT_EQ(Var(kA), c.won);
    EXPECT_EQ(Var(kB), c.wildWon);
    EXPECT_EQ(Var(kC), c.notCaught);
    EXPECT_EQ(Var(kD), c.result);
  }
  // Source 1 reads the battle result variable instead of the run's.
  FieldSystem_VarSet(fs_, VAR_BATTLE_RESULT, BATTLE_RESULT_CAUGHT);
  WriteBanks({Script().Cmd("StaticWildWonOrCaughtCheck", {kB, 1}).Cmd("End")}, {});
  // The 9 makes the 0 below a value the command wrote.
  FieldSystem_VarSet(fs_, kB, 9);
  RunToEnd(1);
  EXPECT_EQ(Var(kB), 0);
}

TEST_F(ScriptTrainers, AFollowerIsAlwaysThePartner) {
  VarsFlags *flags = Save_VarsFlags_Get(fs_->saveData);
  const Script battle = Script().Cmd("TrainerBattle", {1, 2, 0, 0}).Cmd("End");
  WriteBanks({battle}, {});
  // The order matters: the first battle must be fought before the follower is stored in the save,
  // as the same script is then run again with nothing else changed.
  RunToEnd(1);
  Save_VarsFlags_SetHaveFollowerFlag(flags);
  Save_VarsFlags_SetFollowerTrainerNum(flags, 3);
  RunToEnd(1);
  ASSERT_EQ(sBattles.size(), 2u);
  // Two trainers: a double battle without a partner, a multi battle with.
  EXPECT_EQ(sBattles[0].type & 0x18u, 0x10u);
  EXPECT_EQ(sBattles[1].type & 0x18u, 0x08u);
}

TEST_F(ScriptTrainers, TheTalkedToTrainersFlagDecidesTheJump) {
  MapObject *person = MapObjectManager_GetFirstActiveObjectByID(fs_->mapObjectManager, ekit::kMapAPersonId);
  ASSERT_NE(person, nullptr);
  WriteBanks({Script()
                  .Cmd("GoToIfTrainerDefeated", {"beaten"})
                  .Cmd("SetVar", {kA, 1})
                  .Cmd("224")
                  .Cmd("End")
                  .Label("beaten")
                  .Cmd("SetVar", {kA, 2})
                  .Cmd("End")},
             {});
  // This run finds the flag clear, falls through, and command 224 sets the flag. The second run
  // depends on that and takes the jump.
  RunToEnd(1, person);
  EXPECT_EQ(Var(kA), 1) << "not beaten: on, without a yield";
  EXPECT_TRUE(TrainerFlagCheck(fs_->saveData, ekit::kMapAPersonId));
  RunToEnd(1, person);
  EXPECT_EQ(Var(kA), 2);
}

// The kit's trainer on map A sees the player step into its column: the
// engage script walks it up, prints its message, fights and marks it.
TEST_F(ScriptTrainers, ASeenPlayerIsWalkedUpToSpokenToAndFought) {
  sBattleResult = BATTLE_RESULT_WON;
  auto ending = [](u32 n) { return std::vector<Script>(n, Script().Cmd("End")); };
  // Script 3000 is entry 0, so a bank of TRAINER_ENGAGE_SCRIPT - 2999 entries has the engage
  // script as its last one. The entries before it just end.
  std::vector<Script> engage = ending(TRAINER_ENGAGE_SCRIPT - 2999);
  // The walk loops while TrainerStepTowardsPlayer leaves 0 in kA, and any other value ends it. The
  // trainer number is then read into kB once and serves the message, the battle and the flag
  // alike.
  engage.back() = Script()
                      .Cmd("GetTrainerPathToPlayer", {0})
                      .Label("walk")
                      .Cmd("TrainerStepTowardsPlayer", {0, kA})
                      .Cmd("CompareVarToValue", {kA, 0})
                      .Cmd("GoToIf", {1, "walk"})
                      .Cmd("GetEyeTrainerNum", {0, kB})
                      .Cmd("OpenMsg")
                      .Cmd("TrainerMessage", {kB, 0})
                      .Cmd("CloseMsg")
                      .Cmd("TrainerBattle", {kB, 0, 0, 0})
                      .Cmd("CheckBattleWon", {kC})
                      .Cmd("SetTrainerFlag", {kB})
                      .Cmd("End");
  // Map A's bank is filled up to its coordinate script, so a script the player sets off on the way
  // has an entry and ends at once.
  WriteBanks(ending(ekit::kMapACoordScript), engage);
  MapObject *trainer = MapObject_CreateWithParams(fs_->mapObjectManager, ekit::kMapATrainerX, ekit::kMapATrainerZ,
                                                  DIR_NORTH, 3, 0, ekit::kMapA, ekit::kMapATrainerRange, 0, 0);
  ASSERT_NE(trainer, nullptr);
  MapObject_SetID(trainer, ekit::kMapATrainerId);
  MapObject_SetType(trainer, 1);
  MapObject_SetScriptID(trainer, ekit::kMapATrainerScript);
  MapObject *player = PlayerAvatar_GetMapObject(fs_->playerAvatar);
  // The player walks right until it is in the trainer's column and then stands still. The loop
  // stops as soon as a task appears, which is the sighting; the limit of 80 passes turns a missed
  // sighting into the failure below.
  for (u32 i = 0; i < 80 && !fs_->task; i++) {
    etest::Press(MapObject_GetXCoord(player) < ekit::kMapATrainerX ? (u32)PAD_KEY_RIGHT : 0u);
    MainLoopPass();
  }
  etest::Press(0);
  ASSERT_NE(fs_->task, nullptr) << "never seen";
  ASSERT_TRUE(UntilIdle(600));
  // The trainer faces north from a larger z, so it comes to a stop one tile south of the player.
  EXPECT_EQ(MapObject_GetZCoord(trainer), MapObject_GetZCoord(player) + 1) << "walked up next to the player";
  EXPECT_EQ(Var(kB), ekit::kSingleTrainer);
  ASSERT_EQ(sBattles.size(), 1u);
  EXPECT_EQ(sBattles[0].opponent, ekit::kSingleTrainer);
  EXPECT_EQ(Var(kC), 1);
  EXPECT_TRUE(TrainerFlagCheck(fs_->saveData, ekit::kSingleTrainer));
}

// With no trainer engaged the step must report 1, or a walking loop like the one in the test above
// would never end. The 7 stored first shows that the 1 was written by the step, and RunToEnd that
// the refused commands let the script finish.
TEST_F(ScriptTrainers, WithoutAnEngagedTrainerTheWalkIsRefusedAndTheStepReportsDone) {
  WriteBanks({Script()
                  .Cmd("GetTrainerPathToPlayer", {1})
                  .Cmd("SetVar", {kA, 7})
                  .Cmd("TrainerStepTowardsPlayer", {1, kA})
                  .Cmd("TrainerMessage", {1, 0})
                  .Cmd("End")},
             {});
  RunToEnd(1);
  EXPECT_EQ(Var(kA), 1);
}

} // namespace

// Money, the moved-in creatures' way into the boxes, the player's progress
// and system flags, and the sound commands, each run as map A's script on
// the kit's continued game.
#include <string>

#include "e/field_bgm.h"
#include "e/heap.h"
#include "e/migrated_voskel.h"
#include "e/pc_storage.h"
#include "e/player_data.h"
#include "e/save_data.h"
#include "e/sound_bgm.h"
#include "e/vars_flags.h"
#include "e/voskel.h"
#include "e/voskel_create.h"
#include "script_commands.h"

using namespace QZ_NS;
using ekit::Script;

namespace e_script_progress_test {

// Script variables the tests use for answers. Given as an argument, such an id can also stand for
// the variable's content: SetVar kC to 8, then GiveBadge kC, gives badge 8.
constexpr u16 kA = 0x4080, kB = 0x4081, kC = 0x4082;

class ScriptProgress : public etest::ScriptCommands {
 protected:
  PlayerProfile *Profile() { return Save_PlayerData_GetProfile(fs_->saveData); }
};

TEST_F(ScriptProgress, MoneyStopsAt999999AndNeverGoesBelowZero) {
  // Each row starts from its own balance. 999990 + 20 would be 1000010 and stops at 999999; 50 -
  // 80 stops at 0 instead of wrapping round. 70000 against 65535 needs the full width: cut to 16
  // bits it would be 4464 and the answer 0.
  const struct {
    u32 start;
    Script script;
    u32 money;
    u16 answer;  // 9: no answer written
  } cases[] = {
      {999990, Script().Cmd("AddMoney", {20}), 999999, 9},
      {999990, Script().Cmd("AddMoney", {1000000}), 999999, 9},
      {0, Script().Cmd("AddMoney", {0xFFFFFFFF}), 999999, 9},
      {50, Script().Cmd("SubMoneyImmediate", {80}), 0, 9},
      {500, Script().Cmd("SetVar", {kB, 120}).Cmd("SubMoneyVar", {kB}), 380, 9},
      {700, Script().Cmd("HasEnoughMoneyImmediate", {kA, 700}), 700, 1},
      {699, Script().Cmd("HasEnoughMoneyImmediate", {kA, 700}), 699, 0},
      {70000, Script().Cmd("HasEnoughMoneyVar", {kA, 65535}), 70000, 1},
  };
  for (const auto &c : cases) {
    PlayerProfile_SetMoney(Profile(), c.start);
    // The 9 is neither of the answers 0 and 1, so a command that writes no answer leaves it
    // visible.
    SetVar(kA, 9);
    Run(Script(c.script).Cmd("End"));
    EXPECT_EQ(PlayerProfile_GetMoney(Profile()), c.money) << c.start;
    EXPECT_EQ(Var(kA), c.answer) << c.start;
  }
}

TEST_F(ScriptProgress, TheMovedInCreaturesGoIntoTheBoxesOnlyWhenAllSixFit) {
  SaveData *save = fs_->saveData;
  auto *block = static_cast<MigratedVoskel *>(Save_MigratedVoskel_Get(save));
  auto *storage = static_cast<PCStorage *>(SaveArray_PCStorage_Get(save));
  Vren *vren = AllocVrenZeroed(HEAP_FIELD);
  const u16 species[6] = {1, 4, 7, 25, 133, 152};
  // Six different species wait in the migrated block, one per slot; only the box part of each
  // creature is copied in.
  for (u32 slot = 0; slot < 6; slot++) {
    CreateVren(vren, species[slot], 10, 0, FALSE, 0, 0, 0);
    MigratedVoskel_CopyBoxVoskelToSlot(block, Vren_GetBoxVren(vren), slot);
  }
  // The same work creature becomes the filler. The loop stores it until five places are free, one
  // fewer than the six that 510 needs.
  CreateVren(vren, 16, 5, 0, FALSE, 0, 0, 0);
  while (PCStorage_CountEmptySpotsInAllBoxes(storage) > 5) PCStorage_PlaceVrenInFirstEmptySlotInAnyBox(storage, Vren_GetBoxVren(vren));
  Heap_Free(vren);
  // The count before 510 runs; both results below are measured against it.
  const u32 stored = PCStorage_CountVrensInAllBoxes(storage);

  testing::internal::CaptureStderr();
  // 509 answers whether creatures still wait, so asking before and after 510 shows that the
  // refused move left them there.
  Run(Script().Cmd("509", {kA}).Cmd("510").Cmd("509", {kB}).Cmd("End"));
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(Var(kA), 1);
  EXPECT_EQ(Var(kB), 1) << "five free slots: nobody moved, nobody lost";
  EXPECT_EQ(PCStorage_CountVrensInAllBoxes(storage), stored);
  EXPECT_NE(err.find("command 510 finds fewer than six free box slots"), std::string::npos) << err;

  s32 box = 0, slot = 0;
  PCStorage_FindFirstEmptySlot(storage, &box, &slot);
  // Emptying one filled place raises the free places from five to six, just enough for the whole
  // group.
  PCStorage_DeleteBoxVrenByIndexPair(storage, 0, 0);
  Run(Script().Cmd("510").Cmd("509", {kB}).Cmd("End"));
  EXPECT_EQ(Var(kB), 0);
  EXPECT_EQ(MigratedVoskel_CountVoskel(block), 0u);
  // One creature deleted and six moved in: the total grows by five, and the boxes end up full.
  EXPECT_EQ(PCStorage_CountVrensInAllBoxes(storage), stored - 1 + 6);
  EXPECT_EQ(PCStorage_CountEmptySpotsInAllBoxes(storage), 0u);
}

TEST_F(ScriptProgress, BadgesPastFifteenReadZeroAndAreNeverSet) {
  // The same run with badge 15 and with 16: the failed checks it adds are
  // the give's and the test's (the field's own checks come in both).
  u32 asserts[2];
  for (const u16 past : {15, 16}) {
    // Badges from the first round would otherwise still count in the second.
    PlayerProfile_Init(Profile());
    etest::gAsserts = 0;
    Run(Script()
            .Cmd("GiveBadge", {0})
            .Cmd("SetVar", {kC, 8})
            .Cmd("GiveBadge", {kC})
            .Cmd("GiveBadge", {past})
            .Cmd("CountBadges", {kA})
            .Cmd("CheckBadge", {8, kB})
            .Cmd("CheckBadge", {past, kC})
            .Cmd("End"));
    asserts[past - 15] = etest::gAsserts;
    // Badges 0, 8 and 15 make three; 16 is refused, which leaves two.
    EXPECT_EQ(Var(kA), past == 15 ? 3 : 2);
    EXPECT_EQ(Var(kB), 1);
    // kC held 8 as the badge number, so a 0 here was written by the check and is not a leftover.
    EXPECT_EQ(Var(kC), past == 15 ? 1 : 0);
  }
  EXPECT_EQ(asserts[1], asserts[0] + 2);
}

TEST_F(ScriptProgress, SystemFlagsAndTheFieldMoveActions) {
  VarsFlags *flags = Save_VarsFlags_Get(fs_->saveData);
  // The marker is read once while set and once after 304, in a single run, so both answers depend
  // on the order of the commands.
  Run(Script()
          .Cmd("SetStepTakenFlag")
          .Cmd("CheckStepTakenFlag", {kA})
          .Cmd("GetStepTakenFlag")
          .Cmd("CheckStepTakenFlag", {kB})
          .Cmd("SetEscortMode")
          .Cmd("GiveRunningShoes")
          .Cmd("KrafiamCostumeFlagAction", {3})
          .Cmd("End"));
  EXPECT_EQ(Var(kA), 1);
  EXPECT_EQ(Var(kB), 0) << "304 clears the marker";
  EXPECT_TRUE(Save_VarsFlags_CheckHaveFollower(flags));
  EXPECT_TRUE(Save_VarsFlags_CheckKrafiamCostumeFlag(flags));
  // A second script reads what the first one set, so the shoes must be kept outside the running
  // script. Action 0 takes back the costume flag that action 3 left set.
  Run(Script().Cmd("CheckRunningShoes", {kA}).Cmd("KrafiamCostumeFlagAction", {0}).Cmd("End"));
  EXPECT_EQ(Var(kA), 1);
  EXPECT_FALSE(Save_VarsFlags_CheckKrafiamCostumeFlag(flags));

  // The action byte decides whether a result follows; an unknown one
  // reads nothing more, so the next command comes right after it.
  Run(Script()
          .Cmd("FlashAction", {1})
          .Raw(401, "u8 var", {2, kA})
          .Cmd("DefogAction", {7})
          .Cmd("SetVar", {kB, 5})
          .Raw(402, "u8 var", {2, kC})
          .Cmd("StrengthFlagAction", {1})
          .Cmd("End"));
  EXPECT_EQ(Var(kA), 1);
  // kB was 0 after the first run. The 5 shows that DefogAction 7 took no variable argument; had it
  // read one, the SetVar behind it would have been decoded from the wrong place.
  EXPECT_EQ(Var(kB), 5);
  EXPECT_EQ(Var(kC), 0);
  EXPECT_TRUE(SysFlagFlashCheck(flags));
  EXPECT_FALSE(SysFlagDefogCheck(flags));
  // Action 2 asks and does not change, here called directly without a script.
  EXPECT_TRUE(StrengthFlagAction(flags, 2));
}

TEST_F(ScriptProgress, SoundCommandsPlayWaitAndKeepTheOverride) {
  // The sound is named through kA, while WaitSE gets 1501, a sound that was not started, so the
  // script can run on to the music commands.
  Run(Script()
          .Cmd("SetVar", {kA, 1500})
          .Cmd("PlaySE", {kA})
          .Cmd("WaitSE", {1501})
          .Cmd("083", {1013})
          .Cmd("086", {3, 1})
          .Cmd("666", {kB})
          .Cmd("StopBGM", {77})
          .Cmd("666", {kC})
          .Cmd("End"));
  // Must stop the test here, since back() on an empty list is undefined.
  ASSERT_FALSE(e_field_system_test::sSoundsHeard.empty());
  EXPECT_EQ(e_field_system_test::sSoundsHeard.back(), 1500);
  // The override set by 083 outlives the StopBGM that follows it; only 083 with 0 clears it below.
  EXPECT_EQ(FieldBGM_GetOverride(fs_), 1013);
  EXPECT_EQ(Var(kC), 0) << "StopBGM stops whatever plays";
  Run(Script().Cmd("083", {0}).Cmd("End"));
  EXPECT_EQ(FieldBGM_GetOverride(fs_), 0);
}

TEST_F(ScriptProgress, SoundWaitsEndWhenTheirSoundIsOver) {
  // Passes until the script has set its variable after `wait`.
  auto passesAfter = [&](const Script &wait) {
    SetVar(kA, 0);
    // Start leaves the passes to the loop below, which counts them. Its limit of 400 turns a wait
    // that never ends into a wrong count instead of a hang.
    Start(Script(wait).Cmd("SetVar", {kA, 1}).Cmd("End"));
    u32 passes = 0;
    while (Var(kA) == 0 && passes < 400) MainLoopPass(), passes++;
    // Lets the script reach its End, so the next measurement does not start on top of it.
    EXPECT_TRUE(UntilIdle(10));
    return passes;
  };
  // A wait costs its command's frame and the poll's; the first poll ends
  // each of these: nothing plays.
  const u32 none = passesAfter(Script());
  // Measured against an empty script, so the cost of starting and of SetVar drops out. Two waits
  // in a row cost 2 + 2 = 4.
  EXPECT_EQ(passesAfter(Script().Cmd("WaitSE", {1501})), none + 2);
  EXPECT_EQ(passesAfter(Script().Cmd("WaitCry").Cmd("WaitFanfare")), none + 4);
  EXPECT_EQ(passesAfter(Script().Cmd("FadeInBGM", {10})), none + 2) << "no music to fade";
}

} // namespace e_script_progress_test

// The medal commands from scripts over the kit's medal data: counts by
// status and hints, giving and discovering only from the right statuses,
// the initial medals once, field effects and the category furthest along.
#include "plugin_script_fix.h"
#include <vector>

#include "m2/arc.h"
#include "m2/medal_box.h"
#include "m2/save_control.h"

using namespace QZ_NS;
using m2kit::Script;

namespace {

// Each command runs from a real script; the cases then look both at the script variables, through
// Wk, and at the medal box of the same save, so they can set a medal's status directly and see
// what the commands make of it.
class MedalCommands : public m2test::PluginScriptTest {
 protected:
  void SetUp() override {
    PluginScriptTest::SetUp();
    UseKitArchive("a/2/3/5");
    box_ = SaveControl_GetMedalBox(GameData_GetSaveControl(gd_));
  }
  // The variable is primed with before, so a kind the command does not answer shows up as 0xBEEF
  // and cannot be mistaken for a count of 0.
  u16 Count(u8 kind, u16 before = 0xBEEF) {
    Wk(0x4000) = before;
    EXPECT_TRUE(Run(Script().Cmd("MedalGetCount", {kind, 0x4000}).Cmd("VMHalt")));
    return Wk(0x4000);
  }
  u16 Category() {
    EXPECT_TRUE(Run(Script().Cmd("MedalGetMostCompleteCategory", {0x4001}).Cmd("VMHalt")));
    return Wk(0x4001);
  }
  MedalBox *box_ = nullptr;
};

TEST_F(MedalCommands, InitialMedalsAreDiscoveredOnceAndHintsCounted) {
  EXPECT_EQ(Count(5), 15) << "medals 0-14 carry a hint";
  EXPECT_EQ(Count(6), 255);
  EXPECT_EQ(Count(8), 0xBEEF) << "an unknown kind leaves the variable";
  ASSERT_TRUE(Run(Script().Cmd("MedalDiscoverInitial").Cmd("VMHalt")));
  EXPECT_EQ(MedalBox_GetMedalStatus(box_, 0), (u32)MEDAL_INITIAL);
  EXPECT_EQ(MedalBox_GetMedalStatus(box_, 9), (u32)MEDAL_INITIAL);
  EXPECT_EQ(MedalBox_GetMedalStatus(box_, 10), (u32)MEDAL_UNKNOWN) << "hint kind 2 is not from the start";
  EXPECT_EQ(Count(1), 10);
  // Ten of the 15 medals that carry a hint were just discovered, and 15 - 10 leaves 5 for this
  // kind.
  EXPECT_EQ(Count(5), 5);
  ASSERT_TRUE(Run(Script().Cmd("MedalDiscoverInitial").Cmd("VMHalt")));
  EXPECT_EQ(Count(1), 10) << "nothing new the second time";
  EXPECT_EQ(Count(0), 0);
}

TEST_F(MedalCommands, GivingAndDiscoveringActOnlyFromTheirStatuses) {
  // These three calls bypass the scripts to put medals 20, 21 and 22 in statuses 1, 3 and 4, so
  // one script can try MedalGive from each of them.
  MedalBox_DiscoverMedal(box_, 20);                       // 1
  MedalBox_GiveMedal(box_, 21);                           // 3
  MedalBox_AcknowledgeMedal(box_, 22, 10, 1, 1);          // 4
  ASSERT_TRUE(Run(Script()
                      .Cmd("MedalGive", {20})
                      .Cmd("MedalGive", {21})
                      .Cmd("MedalGive", {22})
                      .Cmd("MedalDiscover", {21})
                      .Cmd("MedalDiscover", {23})
                      .Cmd("MedalIsObtained", {0x4002, 22})
                      .Cmd("MedalIsObtained", {0x4003, 21})
                      .Cmd("MedalGetFieldEffectID", {30, 0x4004})
                      .Cmd("VMHalt")));
  EXPECT_EQ(MedalBox_GetMedalStatus(box_, 20), (u32)MEDAL_EARNED);
  EXPECT_EQ(MedalBox_GetMedalStatus(box_, 21), (u32)MEDAL_EARNED) << "status 3 stays";
  EXPECT_EQ(MedalBox_GetMedalStatus(box_, 22), (u32)MEDAL_RECEIVED) << "status 4 stays";
  // Medal 23 had not been touched, so the discovery takes effect; the same command on medal 21
  // left its later status in place.
  EXPECT_EQ(MedalBox_GetMedalStatus(box_, 23), (u32)MEDAL_HINTED);
  EXPECT_EQ(Wk(0x4002), 1);
  // Medal 21 is earned but not yet received, and MedalIsObtained answers 1 only for the received
  // medal 22.
  EXPECT_EQ(Wk(0x4003), 0);
  EXPECT_EQ(Wk(0x4004), 78 + 3) << "medal 30 is of kind 3";
  ASSERT_TRUE(Run(Script().Cmd("MedalAcknowledge", {20, 1}).Cmd("VMHalt")));
  // Medal 20 has now joined 22 among the received ones, which makes 2, and kind 6 drops from 255
  // to 255 - 2 = 253.
  EXPECT_EQ(Count(3), 2);
  EXPECT_EQ(Count(6), 253);
}

// The medal data stored one 12-byte member per medal reads as the same 255
// records: hints, initial medals and kinds past medal 0 are seen.
TEST_F(MedalCommands, RecordsStoredOneMemberPerMedalAreReadInOrder) {
  std::vector<u8> block(255 * 12);
  // The whole block is read before the archive is rewritten below, because the new members are cut
  // from the kit's own records.
  QJL_ArcSysReadRange(block.data(), 235, 0, 0, (u32)block.size());
  std::vector<romfix::Bytes> members;
  // Medal m becomes member m with bytes m * 12 up to (m + 1) * 12, so medal 30 takes bytes 360 to
  // 371.
  for (u32 m = 0; m < 255; m++) members.emplace_back(block.begin() + m * 12, block.begin() + (m + 1) * 12);
  ASSERT_TRUE(romfix::WriteFile("a/2/3/5", romfix::Varc(members)));
  EXPECT_EQ(Count(5), 15) << "medals 0-14 carry a hint";
  ASSERT_TRUE(Run(Script().Cmd("MedalDiscoverInitial").Cmd("MedalGetFieldEffectID", {30, 0x4004}).Cmd("VMHalt")));
  EXPECT_EQ(MedalBox_GetMedalStatus(box_, 9), (u32)MEDAL_INITIAL);
  EXPECT_EQ(Wk(0x4004), 78 + 3) << "medal 30 is of kind 3";
}

// The kit's categories are kind % 5 + 1, compared in the order 3, 1, 2, 4, 5.
TEST_F(MedalCommands, TheMostCompleteCategoryNeedsAnObtainedMedalAndAStrictlyBetterRatio) {
  EXPECT_EQ(Category(), 0) << "nothing obtained";
  MedalBox_AcknowledgeMedal(box_, 2, 10, 1, 1);  // kind 2: category 3
  EXPECT_EQ(Category(), 3);
  MedalBox_AcknowledgeMedal(box_, 7, 10, 1, 1);  // kind 7: category 3
  EXPECT_EQ(Category(), 3);
  // Below medal 250 the kind is m % 27, so category 1 takes kinds 0, 5, 10 and so on: medal 32 has
  // kind 5 and is included, medal 31 has kind 4 and is not.
  for (u32 m = 0; m < 250; m++)
    if (m % 27 % 5 == 0) MedalBox_AcknowledgeMedal(box_, m, 10, 1, 1);  // all of category 1
  // Since 26 % 5 + 1 = 2, category 2 gains five medals, but its medals of other kinds, such as
  // medal 1, are still missing and its ratio stays below that of category 1.
  for (u32 m = 250; m < 255; m++) MedalBox_AcknowledgeMedal(box_, m, 10, 1, 1);  // kind 26: category 2
  EXPECT_EQ(Category(), 1) << "a complete category beats a later one";
}

}  // namespace

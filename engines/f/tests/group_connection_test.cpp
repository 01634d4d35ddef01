// The group counter's command over the kit's continued game: founding a
// group, joining one (with or without an active group before), the
// entries' tests, and function numbers it has not.
#include <cstring>
#include <string>

#include "f/field_app_tasks.h"
#include "f/player.h"
#include "f/save_data.h"
#include "f/small_save_blocks.h"
#include "f/string.h"
#include "f/string_template.h"
#include "f/tv_broadcast.h"

#include "field_road.h"
#include "naming_player.h"

using namespace QZ_NS;

namespace f_group_connection_test {

using fkit::FieldScript;

constexpr u16 kOp = 541, kEntry = 0x4001, kValid = 0x4002, kActive = 0x4003, kAfter = 0x4004;
constexpr u8 kSegmentSwitch = 4, kSegmentNew = 20;

// Scripts 2000: found; 2001: join the entry in kEntry; 2002: test the
// entry in kEntry; 2003: an unknown function, then a plain command; 2004:
// the names of the entry in kEntry into slots 0 and 1, then a wait; 2005:
// the naming screen for the player's group, then founding it.
std::vector<FieldScript> Scripts() {
  return {FieldScript().Raw(kOp, "u16", {6}).Cmd("End"), FieldScript().Raw(kOp, "u16 val", {5, kEntry}).Cmd("End"),
          FieldScript().Raw(kOp, "u16 val var", {0, kEntry, kValid}).Raw(kOp, "u16 val var", {1, kEntry, kActive}).Cmd("End"),
          FieldScript().Raw(kOp, "u16", {9}).Cmd("SetVarFromValue", {kAfter, 5}).Cmd("End"),
          FieldScript()
              .Raw(kOp, "u16 val val", {2, kEntry, 0})
              .Raw(kOp, "u16 val val", {3, kEntry, 1})
              .Cmd("WaitTime", {4, kAfter})
              .Cmd("End"),
          FieldScript().Raw(kOp, "u16 var", {4, kAfter}).Raw(kOp, "u16", {6}).Cmd("End")};
}

class GroupCounter : public ftest::SavedScriptTest {
 protected:
  void SetUp() override {
    SavedScriptTest::SetUp();
    UseKitFile(PathOf(31).c_str());  // the naming screen's graphics
    ASSERT_TRUE(ftest::WriteCommonScripts(Scripts()));
    ASSERT_TRUE(Continue());
    RecordMixedRNG_Init(Groups());
  }
  static RecordMixedRNG *Groups() { return SaveData_GetRecordMixedRNG(Save()); }
  static void Name(u32 entry, const char16_t *name, u32 seed) {
    RecordMixedRNGEntry &e = Groups()->entries[entry];
    for (u32 i = 0; i < GROUP_NAME_LENGTH; i++) e.groupName[i] = 0xFFFF;
    for (u32 i = 0; name[i]; i++) e.groupName[i] = e.leaderName[i] = (u16)(0x100 + name[i]);
    const size_t length = std::char_traits<char16_t>::length(name);
    if (length < std::size(e.leaderName)) e.leaderName[length] = 0xFFFF;  // a full name has no end mark
    RecordMixedRNG_SetEntrySeed(Groups(), entry, seed);
  }
  // How many of the player's sighting segments carry the id.
  static u32 Segments(u8 id) {
    auto *tv = (TVBroadcast *)SaveData_GetTVBroadcast(Save());
    u32 n = 0;
    for (u32 i = 0; i < TV_OWN_SEGMENTS; i++) n += tv->own2[i].id == id;
    return n;
  }
  static void Test(u16 entry) {
    *Var(kEntry) = entry;
    ASSERT_TRUE(RunAgain(2002));
  }
};

// Founding: the player leads entry 0 with a new seed, and it becomes the
// active group, with its television segment.
TEST_F(GroupCounter, FoundingMakesThePlayersGroupTheActiveOne) {
  Name(0, u"ABC", 0);
  ASSERT_TRUE(RunAgain(2000));
  const RecordMixedRNGEntry &own = Groups()->entries[0];
  const TrainerInfo *player = (const TrainerInfo *)SaveData_GetTrainerInfo(Save());
  String *name = TrainerInfo_NameNewString(player, 0), *leader = String_Init(GROUP_NAME_LENGTH + 1, 0);
  String_CopyNumChars(leader, own.leaderName, GROUP_NAME_LENGTH);
  EXPECT_EQ(String_Compare(name, leader), 0) << "the player's name leads it";
  String_Free(name);
  String_Free(leader);
  EXPECT_EQ(own.leaderGender, TrainerInfo_Gender(player));
  EXPECT_EQ(own.leaderLanguage, 2);
  EXPECT_NE(own.seed, 0u);
  EXPECT_EQ(std::memcmp(&Groups()->entries[1], &own, sizeof own), 0) << "and it is the active group";
  EXPECT_EQ(Segments(kSegmentNew), 1u);
  Test(0);
  EXPECT_EQ(*Var(kValid), 1);
  EXPECT_EQ(*Var(kActive), 1);
  Test(2);
  EXPECT_EQ(*Var(kValid), 0) << "an empty entry";
  EXPECT_EQ(*Var(kActive), 0);
}

// The first join records no segment, a switch does; joining one's own
// group makes entry 0 the active one; an entry past the six joins nothing.
TEST_F(GroupCounter, JoiningSwitchesTheActiveGroup) {
  Name(0, u"OWN", 11);
  Name(2, u"RED", 22);
  Name(3, u"BLUE", 33);
  *Var(kEntry) = 3;
  ASSERT_TRUE(RunAgain(2001));
  EXPECT_EQ(Groups()->entries[1].seed, 33u);
  EXPECT_EQ(Segments(kSegmentSwitch), 0u) << "no group before";
  *Var(kEntry) = 2;
  ASSERT_TRUE(RunAgain(2001));
  EXPECT_EQ(Groups()->entries[1].seed, 22u);
  EXPECT_EQ(Segments(kSegmentSwitch), 1u);
  Test(3);
  EXPECT_EQ(*Var(kValid), 1);
  EXPECT_EQ(*Var(kActive), 0);
  *Var(kEntry) = 0;
  ASSERT_TRUE(RunAgain(2001));
  Test(0);
  EXPECT_EQ(*Var(kActive), 1) << "the player's own group is active";

  *Var(kEntry) = 9;
  testing::internal::CaptureStderr();
  ASSERT_TRUE(RunAgain(2001));
  const std::string lines = testing::internal::GetCapturedStderr();
  EXPECT_NE(lines.find("there is no group entry 9 to join"), std::string::npos) << lines;
  EXPECT_EQ(Groups()->entries[1].seed, 11u);
}

// A received name that fills its eight characters is taken whole, and
// nothing past it.
TEST_F(GroupCounter, TheNamesGoIntoTheMessageSlots) {
  Name(4, u"ABCDEFGH", 5);
  Groups()->entries[4].leaderName[3] = 0xFFFF;
  *Var(kEntry) = 4;
  ScriptManager_Set(sFieldSystem, 2004, nullptr);
  for (u32 f = 0; f < 2; f++) MainLoopPass();
  auto *t = *(StringTemplate **)FieldSystem_GetScriptMemberPtr(sFieldSystem, SCRIPT_MANAGER_STR_TEMPLATE);
  ASSERT_NE(t, nullptr);
  String *want = String_Init(GROUP_NAME_LENGTH + 1, 0);
  String_CopyNumChars(want, Groups()->entries[4].groupName, GROUP_NAME_LENGTH);
  EXPECT_EQ(t->args[0].string->size, 8u);
  EXPECT_EQ(String_Compare(t->args[0].string, want), 0);
  String_CopyNumChars(want, Groups()->entries[4].leaderName, GROUP_NAME_LENGTH);
  EXPECT_EQ(t->args[1].string->size, 3u);
  EXPECT_EQ(String_Compare(t->args[1].string, want), 0);
  String_Free(want);
  for (u32 f = 0; f < 50 && sFieldSystem->task; f++) MainLoopPass();
  EXPECT_EQ(sFieldSystem->task, nullptr);
}

// The group's name comes from the naming screen before it is founded.
TEST_F(GroupCounter, TheNamingScreenNamesTheGroupBeforeItIsFounded) {
  *Var(kAfter) = 0xEEEE;
  ScriptManager_Set(sFieldSystem, 2005, nullptr);
  ftest::NamingPlayer player;
  player.text = {'G', 'H'};
  for (u32 f = 0; f < 900 && sFieldSystem->task; f++) {
    player.Frame();
    MainLoopPass();
  }
  ASSERT_EQ(sFieldSystem->task, nullptr);
  EXPECT_EQ(*Var(kAfter), NAMING_RESULT_APPLIED);
  const RecordMixedRNGEntry &own = Groups()->entries[0];
  EXPECT_EQ(own.groupName[0], 'G');
  EXPECT_EQ(own.groupName[1], 'H');
  EXPECT_EQ(own.groupName[2], 0xFFFF);
  EXPECT_EQ(Groups()->entries[1].groupName[0], 'G') << "founded as the active group";
  EXPECT_EQ(Segments(kSegmentNew), 1u);
}

TEST_F(GroupCounter, AnUnknownFunctionReadsNoOperands) {
  *Var(kAfter) = 0;
  ASSERT_TRUE(RunAgain(2003));
  EXPECT_EQ(*Var(kAfter), 5);
}

}  // namespace f_group_connection_test

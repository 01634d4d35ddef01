// The wireless club started by the club room's scripts with no link: the
// joining player's host list finds nobody, the host's member list stays
// empty, and either gives up with B; the script reads the answer.
#include "f/comm_club.h"
#include "f/field_message.h"
#include "f/list_menu.h"
#include "f/services.h"

#include "field_road.h"

using namespace QZ_NS;

namespace f_comm_club_test {

using fkit::FieldScript;

class WirelessClub : public ftest::SavedScriptTest {
 protected:
  // Common script 2000 joins, 2001 hosts, for type 3; the answer in 0x4001.
  void SetUp() override {
    ftest::SavedScriptTest::SetUp();
    ASSERT_TRUE(ftest::WriteCommonScripts(
        {FieldScript().Cmd("StartBattleClient", {3, 0, 0, 0x4001}).Cmd("End"),
         FieldScript().Cmd("StartBattleServer", {3, 0, 0, 0x4001}).Cmd("End")}));
    ASSERT_TRUE(Continue());
    *Var(0x4001) = 0xEEEE;
  }
  void TearDown() override {
    gFieldLeastHostsFound = 0;
    ftest::SavedScriptTest::TearDown();
  }
  // Runs until the club's list is up and read, at most 600 frames.
  static bool RunToTheList() {
    for (u32 f = 0; f < 600; f++) {
      MainLoopPass();
      if (sCommClubMan && sCommClubMan->list && FieldMessage_FinishedPrinting(sCommClubMan->printer)) return true;
    }
    return false;
  }
  // A key pressed for one frame, then let go for `after` frames.
  static void Tap(u32 key, u32 after = 2) {
    Press(key);
    MainLoopPass();
    Press(0);
    for (u32 f = 0; f < after; f++) MainLoopPass();
  }
};

// A joining player sees the list of hosts; with none found A on a row
// does nothing, and B ends the club at once with 1, no message, and the
// manager gone.
TEST_F(WirelessClub, AJoiningPlayerWhoFindsNoHostLeavesWithB) {
  ScriptManager_Set(sFieldSystem, 2000, nullptr);
  ASSERT_TRUE(RunToTheList());
  Tap(PAD_BUTTON_A, 4);
  ASSERT_NE(sCommClubMan, nullptr) << "a row without a host does nothing";
  EXPECT_NE(sCommClubMan->list, nullptr);
  EXPECT_EQ(sCommClubMan->result, COMM_CLUB_RUNNING);
  EXPECT_EQ(*Var(0x4001), 0xEEEE);
  const u8 printer = sCommClubMan->printer;
  Tap(PAD_BUTTON_B, 0);
  ASSERT_NE(sCommClubMan, nullptr);
  EXPECT_EQ(sCommClubMan->result, COMM_CLUB_NO_GROUP);
  EXPECT_EQ(sCommClubMan->printer, printer) << "no message";
  EXPECT_EQ(sCommClubMan->list, nullptr);
  for (u32 f = 0; f < 10 && sFieldSystem->task; f++) MainLoopPass();
  EXPECT_EQ(sFieldSystem->task, nullptr);
  EXPECT_EQ(*Var(0x4001), 1);
  EXPECT_EQ(sCommClubMan, nullptr) << "the poll that read the answer deleted the club";
}

// A host nobody joins: A on the member list asks nothing while the group
// is short of its smallest count, and B ends the club at once with 1.
TEST_F(WirelessClub, AHostNobodyJoinsGivesUpWithB) {
  ScriptManager_Set(sFieldSystem, 2001, nullptr);
  ASSERT_TRUE(RunToTheList());
  EXPECT_TRUE(gFieldLeastWirelessEntryOpen);
  Tap(PAD_BUTTON_A, 4);
  ASSERT_NE(sCommClubMan, nullptr);
  EXPECT_EQ(sCommClubMan->yesNo, nullptr) << "no start question";
  EXPECT_TRUE(gFieldLeastWirelessEntryOpen);
  EXPECT_EQ(sCommClubMan->result, COMM_CLUB_RUNNING);
  Tap(PAD_BUTTON_B, 0);
  for (u32 f = 0; f < 10 && sFieldSystem->task; f++) MainLoopPass();
  EXPECT_EQ(sFieldSystem->task, nullptr);
  EXPECT_EQ(*Var(0x4001), 1);
  EXPECT_EQ(sCommClubMan, nullptr);
}

}  // namespace f_comm_club_test

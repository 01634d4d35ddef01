// The link rooms' commands over the kit's continued game, with no link:
// the synchronisation wait, the union room's status, proposals and menu,
// a link battle asked without its party order, the player's appearances
// and the Wi-Fi plaza's cooldown.
#include <string>

#include "f/field_menu.h"
#include "f/player.h"
#include "f/rtc.h"
#include "f/save_data.h"
#include "f/services.h"
#include "f/trainer_appearance.h"

#include "field_road.h"
#include "link_alone.h"

using namespace QZ_NS;

namespace f_communication_commands_test {

using fkit::FieldScript;

class LinkRooms : public ftest::SavedScriptTest {
 protected:
  void TearDown() override {
    gFieldLeastNetId = 0;
    gFieldLeastChatEnded = FALSE;
    ftest::SavedScriptTest::TearDown();
  }
  // Starts common script `id` and runs `frames` passes with `keys` held.
  static void Start(u16 id, u32 frames, u32 keys = 0) {
    ScriptManager_Set(sFieldSystem, id, nullptr);
    Press(keys);
    for (u32 f = 0; f < frames; f++) MainLoopPass();
    Press(0);
  }
  static void RunOut() {
    for (u32 f = 0; f < 200 && sFieldSystem->task; f++) MainLoopPass();
  }
};

// Alone on the link the synchronisation point is reached at once.
TEST_F(LinkRooms, ASyncPointWithNoPartnerIsReachedAtOnce) {
  ASSERT_TRUE(Run({FieldScript().Cmd("135", {10}).Cmd("SetVarFromValue", {0x4001, 1}).Cmd("End")}, 2000));
  EXPECT_EQ(*Var(0x4001), 1);
}

// Only the host (network id 0) stores the status the script gives; the
// pause and the restart of the search store 4 and 0 on any machine.
TEST_F(LinkRooms, OnlyTheHostStoresTheUnionRoomsStatus) {
  ASSERT_TRUE(ftest::WriteCommonScripts({FieldScript().Cmd("139", {6}).Cmd("End"), FieldScript().Cmd("13A").Cmd("End"),
                                         FieldScript().Cmd("13B").Cmd("End")}));
  ASSERT_TRUE(Continue());
  ASSERT_NO_FATAL_FAILURE(ftest::LinkAsClient());
  const struct {
    int netId;
    u16 script;
    u32 sets, status;
  } cases[] = {{0, 2000, 1, 6}, {1, 2000, 0, 99}, {1, 2001, 1, 4}, {1, 2002, 1, 0}};
  for (const auto &c : cases) {
    gFieldLeastNetId = c.netId;
    gFieldLeastUnionStatus = 99;
    const u32 sets = gFieldLeastUnionStatusSets;
    ASSERT_TRUE(RunAgain(c.script));
    EXPECT_EQ(gFieldLeastUnionStatusSets - sets, c.sets) << c.netId << " " << c.script;
    EXPECT_EQ(gFieldLeastUnionStatus, c.status) << c.netId << " " << c.script;
  }
}

// While no proposal comes the script waits; B ends the chat, which
// answers 8.
TEST_F(LinkRooms, BWhileWaitingForAProposalEndsTheChatWithEight) {
  ASSERT_TRUE(ftest::WriteCommonScripts({FieldScript().Cmd("145", {0x4001}).Cmd("End")}));
  ASSERT_TRUE(Continue());
  *Var(0x4001) = 0xEEEE;
  const u32 sent = gFieldLeastChatEndsSent;
  Start(2000, 10);
  ASSERT_NE(sFieldSystem->task, nullptr) << "still waiting";
  EXPECT_EQ(*Var(0x4001), 0xEEEE);
  Press(PAD_BUTTON_B);
  RunOut();
  Press(0);
  EXPECT_EQ(sFieldSystem->task, nullptr);
  EXPECT_EQ(*Var(0x4001), 8);
  EXPECT_EQ(gFieldLeastChatEndsSent - sent, 1u);
}

// The union room's menu waits for a choice; the partner's end of the chat
// answers 8 in its place and takes the menu away.
TEST_F(LinkRooms, TheUnionRoomMenuEndsOnAChoiceOrThePartnersChatEnd) {
  ASSERT_TRUE(ftest::WriteCommonScripts({FieldScript()
                                             .Cmd("InitGlobalTextMenu", {1, 1, 0, 1, 0x4001})
                                             .Cmd("AddMenuEntryImm", {10, 3})
                                             .Cmd("AddMenuEntryImm", {11, 4})
                                             .Cmd("ShowUnionRoomMenu")
                                             .Cmd("End")}));
  ASSERT_TRUE(Continue());
  for (bool chatEnds : {true, false}) {
    SCOPED_TRACE(chatEnds ? "the chat ends" : "a choice");
    Start(2000, 10);
    ASSERT_NE(sFieldSystem->task, nullptr) << "the menu waits";
    auto **menu = (FieldMenuManager **)FieldSystem_GetScriptMemberPtr(sFieldSystem, SCRIPT_MANAGER_MENU);
    ASSERT_NE(*menu, nullptr);
    if (chatEnds) gFieldLeastChatEnded = TRUE;
    else Press(PAD_BUTTON_A);
    RunOut();
    Press(0);
    gFieldLeastChatEnded = FALSE;
    // The script's end freed its manager with the menu slot: the slot is
    // not read again.
    EXPECT_EQ(sFieldSystem->task, nullptr);
    EXPECT_EQ(*Var(0x4001), chatEnds ? 8 : 3);
  }
}

// Without the party menu's block there is no order to battle with: one
// line, no battle, and the script goes on.
TEST_F(LinkRooms, ALinkBattleWithoutThePartyOrderIsNotStarted) {
  ASSERT_TRUE(ftest::WriteCommonScripts(
      {FieldScript().Cmd("StartLinkBattle").Cmd("SetVarFromValue", {0x4001, 1}).Cmd("End")}));
  ASSERT_TRUE(Continue());
  testing::internal::CaptureStderr();
  const bool ended = RunAgain(2000);
  const std::string lines = testing::internal::GetCapturedStderr();
  ASSERT_TRUE(ended);
  EXPECT_EQ(*Var(0x4001), 1);
  EXPECT_NE(lines.find("a link battle without the party menu's order; none started"), std::string::npos) << lines;
}

// Each of the four choices gives the appearance its trainer id offers and
// that appearance's trainer class; the chosen one is stored.
TEST_F(LinkRooms, TheAppearanceChoicesGiveTheirClassesAndTheChosenOneIsKept) {
  ASSERT_TRUE(ftest::WriteCommonScripts({FieldScript()
                                             .Cmd("CalculateTrainerInfoAppearance", {0x4001, 0x4002})
                                             .Cmd("GetTrainerInfoTrainerClass", {0x4001, 0x4003})
                                             .Cmd("SetTrainerInfoAppearance", {0x4002})
                                             .Cmd("End")}));
  ASSERT_TRUE(Continue());
  const auto *info = (const TrainerInfo *)SaveData_GetTrainerInfo(Save());
  const u32 id = TrainerInfo_ID(info), gender = TrainerInfo_Gender(info);
  for (u16 choice = 0; choice < APPEARANCE_CHOICES; choice++) {
    *Var(0x4001) = choice;
    ASSERT_TRUE(RunAgain(2000));
    const u32 appearance = Appearance_CalculateFromTrainerInfo(id, gender, choice);
    EXPECT_EQ(*Var(0x4002), appearance) << choice;
    EXPECT_EQ(*Var(0x4003), Appearance_GetData(gender, appearance, APPEARANCE_DATA_TRAINER_CLASS)) << choice;
    EXPECT_EQ(TrainerInfo_Appearance(info), appearance) << choice;
  }
}

TEST_F(LinkRooms, ThePlazaOpensAgainTwoMinutesAfterTheLastVisit) {
  ASSERT_TRUE(ftest::WriteCommonScripts({FieldScript().Cmd("CheckNoWiFiPlazaCooldown", {0x4001}).Cmd("End")}));
  ASSERT_TRUE(Continue());
  for (s64 ago : {0, 110, 120, 1000}) {
    sFieldSystem->plazaTimestamp = GetTimestamp() - ago;
    ASSERT_TRUE(RunAgain(2000));
    EXPECT_EQ(*Var(0x4001), ago >= 120 ? 1 : 0) << ago;
  }
}

}  // namespace f_communication_commands_test

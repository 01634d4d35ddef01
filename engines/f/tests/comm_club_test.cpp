// The wireless club started by the club room's scripts with no link: the
// joining player's host list finds nobody, the host's member list stays
// empty, and either gives up with B; the script reads the answer.
#include <cstring>

#include "f/comm_club.h"
#include "f/comm_system.h"
#include "f/field_message.h"
#include "f/list_menu.h"
#include "f/services.h"
#include "f/string.h"
#include "romfix/fmsgfix.h"

#include "field_road.h"

using namespace QZ_NS;

namespace f_comm_club_test {

using fkit::FieldScript;

class WirelessClub : public ftest::SavedScriptTest {
 protected:
  // Common script 2000 joins, 2001 hosts, for type 3 (two players); 2002
  // hosts type 8, 2003 type 4 (four players each); the answer in 0x4001.
  void SetUp() override {
    ftest::SavedScriptTest::SetUp();
    ASSERT_TRUE(ftest::WriteCommonScripts(
        {FieldScript().Cmd("StartBattleClient", {3, 0, 0, 0x4001}).Cmd("End"),
         FieldScript().Cmd("StartBattleServer", {3, 0, 0, 0x4001}).Cmd("End"),
         FieldScript().Cmd("StartBattleServer", {8, 0, 0, 0x4001}).Cmd("End"),
         FieldScript().Cmd("StartBattleServer", {4, 0, 0, 0x4001}).Cmd("End")}));
    ASSERT_TRUE(Continue());
    *Var(0x4001) = 0xEEEE;
  }
  void TearDown() override {
    gFieldLeastClub = {};
    gFieldLeastNetId = 0;
    ftest::SavedScriptTest::TearDown();
  }
  // Whether the club's last message is the kit's `text` (all of it when
  // `whole`, else its start).
  static bool Shows(const char *text, bool whole = false) {
    if (!sCommClubMan) return false;
    const std::vector<uint16_t> codes = romfix::FCodes(text);
    const String *shown = sCommClubMan->strings[4];
    if (String_Length(shown) < codes.size() || (whole && String_Length(shown) != codes.size())) return false;
    return std::equal(codes.begin(), codes.end(), String_GetData(shown));
  }
  // Frames until `done`, at most `frames`; whether it came.
  template <typename Done>
  static bool RunUntil(Done done, u32 frames = 600) {
    for (u32 f = 0; f < frames; f++) {
      if (done()) return true;
      MainLoopPass();
    }
    return done();
  }
  static bool Printed() { return sCommClubMan && FieldMessage_FinishedPrinting(sCommClubMan->printer); }
  // The host's server packet as the link carries it: net ids 0 and 1 connected,
  // no message.
  static void HostPacket() {
    u8 packet[COMM_SERVER_PACKET];
    std::memset(packet, COMM_PADDING, sizeof packet);
    packet[0] = COMM_SERVER_HEADER, packet[1] = 0, packet[2] = 0, packet[3] = 3, packet[4] = 0;
    CommSys_WifiClientRecv(0, packet, sizeof packet);
  }
  // As network id 1: the host list with one host, its row chosen, and the
  // player's own information arrived; the entry question is printed.
  void AskTheHost() {
    gFieldLeastNetId = 1;
    gFieldLeastClub.hosts = 1;
    ScriptManager_Set(sFieldSystem, 2000, nullptr);
    ASSERT_TRUE(RunToTheList());
    HostPacket();
    Tap(PAD_BUTTON_A, 4);
    ASSERT_FALSE(Shows("CLUB1 ")) << "not before the player's own information is known";
    gFieldLeastClub.state[1] = 1;
    ASSERT_TRUE(RunUntil([] { return Shows("CLUB1 ") && Printed(); }));
  }
  // As the host of script `script`: the member list up, then network id
  // `id` asks to enter and its question is printed with the yes/no box.
  static void Entrant(u8 id) {
    gFieldLeastClub.state[id] = 1;
    gFieldLeastClub.connected |= 1u << id;
    ASSERT_TRUE(RunUntil([] { return sCommClubMan && sCommClubMan->yesNo; }));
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

// A communication error while either list is up ends the club with 3.
TEST_F(WirelessClub, ACommunicationErrorOnEitherListEndsTheClubWithThree) {
  for (u16 script : {2000, 2001}) {
    SCOPED_TRACE(script);
    if (script != 2000) {
      TearDown();
      SetUp();
    }
    ScriptManager_Set(sFieldSystem, script, nullptr);
    ASSERT_TRUE(RunToTheList());
    gFieldLeastClub.error = TRUE;
    ASSERT_TRUE(RunUntil([] { return !sFieldSystem->task; }, 20));
    EXPECT_EQ(*Var(0x4001), 3);
    EXPECT_EQ(sCommClubMan, nullptr);
  }
}

// The host's answers as the joining player waits for them: a refusal
// brings the join prompt back after its message without a key; leaving
// (B, then yes) does after its message and a key.
TEST_F(WirelessClub, ARefusalOrLeavingBringsTheJoinPromptBack) {
  for (bool refused : {true, false}) {
    SCOPED_TRACE(refused ? "refused" : "left");
    if (!refused) {
      TearDown();
      SetUp();
    }
    ASSERT_NO_FATAL_FAILURE(AskTheHost());
    if (refused) {
      gFieldLeastClub.answerKind = CLUB_ANSWER_REFUSED, gFieldLeastClub.answerId = 1;
      ASSERT_TRUE(RunUntil([] { return Shows("CLUB5 "); }, 10));
    } else {
      Tap(PAD_BUTTON_B, 0);
      ASSERT_TRUE(RunUntil([] { return sCommClubMan->yesNo != nullptr; }));
      Tap(PAD_BUTTON_A, 0);
      ASSERT_TRUE(Shows("RULE6", true));
      for (u32 f = 0; f < 200; f++) MainLoopPass();
      ASSERT_EQ(sCommClubMan->list, nullptr) << "waits for a key";
      Tap(PAD_BUTTON_A, 0);
    }
    ASSERT_TRUE(RunUntil([] { return sCommClubMan->list != nullptr; })) << "the host list again";
    EXPECT_TRUE(Shows("RULE13", true)) << "type 3's join prompt";
    EXPECT_EQ(sCommClubMan->result, COMM_CLUB_RUNNING);
    EXPECT_GE(gFieldLeastClub.reconnects, 1u);
  }
}

// Accepted, the player waits for the group: a start within 90 frames
// never shows the waiting message; a later one shows it once; either
// forms the group and the script reads 2.
TEST_F(WirelessClub, AnAcceptedPlayerWaitsForTheStartAndTheGroupForms) {
  for (u32 startAfter : {10u, 150u}) {
    SCOPED_TRACE(startAfter);
    if (startAfter != 10) {
      TearDown();
      SetUp();
    }
    ASSERT_NO_FATAL_FAILURE(AskTheHost());
    gFieldLeastClub.answerKind = CLUB_ANSWER_ACCEPTED, gFieldLeastClub.answerId = 1;
    bool waited = false;
    for (u32 f = 0; f < startAfter; f++) {
      MainLoopPass();
      waited |= Shows("RULE58", true);
    }
    EXPECT_EQ(waited, startAfter > 90);
    gFieldLeastClub.synced = TRUE;
    ASSERT_TRUE(RunUntil([] { return !sFieldSystem->task; }));
    EXPECT_EQ(*Var(0x4001), 2);
    EXPECT_EQ(sCommClubMan, nullptr);
  }
}

// A host of a two-player type who accepts the first entrant starts at
// once: message 57, no start question; the accepted entrant was told so.
TEST_F(WirelessClub, AHostAcceptingTheOnlyOtherPlayerStartsWithoutAQuestion) {
  ScriptManager_Set(sFieldSystem, 2001, nullptr);
  ASSERT_TRUE(RunToTheList());
  ASSERT_NO_FATAL_FAILURE(Entrant(1));
  EXPECT_TRUE(Shows("ASK43 ")) << "type 3's entrant question";
  Tap(PAD_BUTTON_A, 0);
  EXPECT_EQ(gFieldLeastClub.sent[1], CLUB_ANSWER_ACCEPTED);
  EXPECT_TRUE(Shows("CLUB57 "));
  gFieldLeastClub.synced = TRUE;
  bool asked = false;
  ASSERT_TRUE(RunUntil([&] {
    asked |= Shows("RULE32", true);
    return !sFieldSystem->task;
  }));
  EXPECT_FALSE(asked);
  EXPECT_EQ(*Var(0x4001), 2);
}

// Refusing an entrant: in type 8 every member is dismissed, in another
// type only the entrant is refused and the members stay.
TEST_F(WirelessClub, ARefusalInTypeEightDismissesEveryMember) {
  for (u16 script : {2002, 2003}) {
    SCOPED_TRACE(script);
    if (script != 2002) {
      TearDown();
      SetUp();
    }
    gFieldLeastClub.state[1] = 2, gFieldLeastClub.connected = 1u << 1;
    ScriptManager_Set(sFieldSystem, script, nullptr);
    ASSERT_TRUE(RunToTheList());
    ASSERT_NO_FATAL_FAILURE(Entrant(2));
    Tap(PAD_BUTTON_B, 0);
    if (script == 2002) {
      EXPECT_EQ(gFieldLeastClub.sent[1], CLUB_ANSWER_DISMISSED);
      EXPECT_EQ(gFieldLeastClub.sent[2], CLUB_ANSWER_DISMISSED);
      EXPECT_EQ(gFieldLeastClub.state[1], 0);
    } else {
      EXPECT_EQ(gFieldLeastClub.sent[1], 0);
      EXPECT_EQ(gFieldLeastClub.sent[2], CLUB_ANSWER_REFUSED);
      EXPECT_EQ(gFieldLeastClub.state[1], 2);
    }
    EXPECT_EQ(gFieldLeastClub.state[2], 0);
    EXPECT_EQ(sCommClubMan->result, COMM_CLUB_RUNNING);
  }
}

// A second request while an entrant's question is open waits: it is
// asked once the host is back on the member list.
TEST_F(WirelessClub, ASecondRequestWaitsForTheFirstEntrantsAnswer) {
  ScriptManager_Set(sFieldSystem, 2003, nullptr);
  ASSERT_TRUE(RunToTheList());
  ASSERT_NO_FATAL_FAILURE(Entrant(1));
  gFieldLeastClub.state[2] = 1, gFieldLeastClub.connected |= 1u << 2;
  for (u32 f = 0; f < 30; f++) MainLoopPass();
  EXPECT_EQ(sCommClubMan->entrant, 1);
  ASSERT_NE(sCommClubMan->yesNo, nullptr);
  Tap(PAD_BUTTON_B, 0);
  EXPECT_EQ(gFieldLeastClub.sent[1], CLUB_ANSWER_REFUSED);
  EXPECT_EQ(gFieldLeastClub.sent[2], 0);
  ASSERT_TRUE(RunUntil([] { return sCommClubMan->yesNo != nullptr; }));
  EXPECT_EQ(sCommClubMan->entrant, 2);
}

// With room for four, an accepted entrant brings the group to its
// smallest count: back on the list, A asks the start question with the
// members present and closes the entry.
TEST_F(WirelessClub, ALargerGroupIsStartedByTheHostOnceItHasItsSmallestCount) {
  ScriptManager_Set(sFieldSystem, 2003, nullptr);
  ASSERT_TRUE(RunToTheList());
  ASSERT_NO_FATAL_FAILURE(Entrant(1));
  Tap(PAD_BUTTON_A, 0);
  EXPECT_EQ(gFieldLeastClub.sent[1], CLUB_ANSWER_ACCEPTED);
  ASSERT_TRUE(RunUntil([] { return Printed() && sCommClubMan->task && sCommClubMan->yesNo == nullptr; }));
  for (u32 f = 0; f < 10; f++) MainLoopPass();
  EXPECT_TRUE(gFieldLeastWirelessEntryOpen);
  Tap(PAD_BUTTON_A, 0);
  EXPECT_TRUE(Shows("RULE32", true)) << "the start question";
  EXPECT_EQ(sCommClubMan->expectedMembers, 2);
  ASSERT_TRUE(RunUntil([] { return sCommClubMan->yesNo != nullptr; }));
  EXPECT_FALSE(gFieldLeastWirelessEntryOpen);
  Tap(PAD_BUTTON_A, 0);
  gFieldLeastClub.synced = TRUE;
  ASSERT_TRUE(RunUntil([] { return !sFieldSystem->task; }));
  EXPECT_EQ(*Var(0x4001), 2);
}

}  // namespace f_comm_club_test

// The group entry menu in the kit's field with its message printer, over a
// loopback link: this machine is the parent (machine 0) and hears its own
// commands back; machine 1 is a peer whose commands a case crafts. The
// leader asks about an entrant, goes to its confirmation at the maximum and
// takes a member entering during the question as a no; the leader list
// keeps sixteen leaders and gives up on one that never connects; records
// from machines past the four member slots are dropped.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "net_loopback.h"
#include "printer_field_fixture.h"
#include "m2/comm_entry_menu.h"
#include "m2/field_msgbg.h"
#include "m2/field_msgbg_syswin.h"
#include "m2/key.h"
#include "m2/net_layer.h"
#include "m2/player_info.h"
#include "m2/qjl_net.h"

namespace comm_entry_menu_test {

using namespace QZ_NS;

constexpr HeapID kMenuHeap = 65;

romfix::Bytes Entry(u8 preAccepted, u16 firstChar = 0x141) {
  romfix::Bytes b(COMM_ENTRY_ENTRY_SIZE, 0);
  PlayerInfo info = {};
  info.name[0] = firstChar;
  info.name[1] = 0xFFFF;
  info.id = 0x00012345;
  std::memcpy(b.data(), &info, sizeof info);
  for (u32 i = 0; i < 6; i++) b[32 + i] = (u8)(0xA0 + i);
  b[38] = preAccepted;
  return b;
}

// Sixteen beacon places, each either none or a leader's group beacon.
struct Beacons {
  u8 data[COMM_ENTRY_LEADERS][COMM_ENTRY_BEACON_SIZE];
  u8 mac[COMM_ENTRY_LEADERS][6];
  bool on[COMM_ENTRY_LEADERS];
};
Beacons gBeacons;
u32 gConnectBits = 3;

const void *BeaconData(u32 i) { return i < COMM_ENTRY_LEADERS && gBeacons.on[i] ? gBeacons.data[i] : nullptr; }
const u8 *BeaconMac(u32 i) { return i < COMM_ENTRY_LEADERS && gBeacons.on[i] ? gBeacons.mac[i] : nullptr; }
u32 ConnectBits() { return gConnectBits; }

void Leader(u32 place, u8 tag, u16 marker = COMM_ENTRY_RECRUITING) {
  std::memset(gBeacons.data[place], 0, COMM_ENTRY_BEACON_SIZE);
  PlayerInfo info = {};
  info.name[0] = (u16)(0x141 + tag);
  info.name[1] = 0xFFFF;
  info.id = tag;
  std::memcpy(gBeacons.data[place], &info, sizeof info);
  const u8 mac[6] = {2, 0, 0, 0, 0x30, tag};
  std::memcpy(gBeacons.mac[place], mac, 6);
  std::memcpy(gBeacons.data[place] + COMM_ENTRY_BEACON_MAC, mac, 6);
  gBeacons.data[place][COMM_ENTRY_BEACON_MARKER] = (u8)marker;
  gBeacons.data[place][COMM_ENTRY_BEACON_MARKER + 1] = (u8)(marker >> 8);
  gBeacons.on[place] = true;
}

class CommEntry : public m2test::PrinterFieldTest {
 protected:
  void SetUp() override {
    PrinterFieldTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(OpenWithPrinter());
    QJL_HeapCreateChild(1, kMenuHeap, 0x20000);
    gBeacons = {};
    gConnectBits = 3;
    ASSERT_TRUE(netloop::StartPair());
    netloop::gDevice.GetBeaconData = BeaconData;
    netloop::gDevice.GetBeaconMac = BeaconMac;
    netloop::gDevice.GetConnectBits = ConnectBits;
    own_ = *GetGameDataPlayerInfo(GSYS_GetGameData(&sys_));
  }
  void TearDown() override {
    if (menu_) CommEntryMenu_Free(menu_);
    EXPECT_EQ(QJL_HeapGetAllocationCount(kMenuHeap), 0u) << "the menu frees what it made";
    netloop::StopLink();
    PrinterFieldTest::TearDown();
  }
  void Create(u32 minimum, u32 maximum, u32 mode, u32 kind) {
    menu_ = CommEntryMenu_Create(&own_, field_, minimum, maximum, kMenuHeap, mode, kind, nullptr);
  }
  // One field frame: the link (with the peer's commands, if any), the
  // field's printer, then the menu with the keys just pressed; its answer.
  u32 Step(u32 keys = 0, const romfix::Bytes &peer = {}) {
    netloop::Frame(peer.empty() ? romfix::Bytes{} : netloop::Peer(peer));
    Tick(keys);
    return CommEntryMenu_Update(menu_);
  }
  template <class F> bool Until(F done, int frames = 200) {
    for (int i = 0; i < frames; i++) {
      if (done()) return true;
      Step();
    }
    return done();
  }
  // A, then a frame without keys, until the open yes/no menu has closed.
  void AnswerYes() {
    ASSERT_TRUE(Until([&] { return menu_->yesNo && MsgBGPrinter_IsPrintQueFinished(printer_); }));
    for (int i = 0; i < 40 && menu_->yesNo; i++) Step(i % 2 ? (u32)KEY_A : 0u);
    ASSERT_EQ(menu_->yesNo, nullptr);
  }
  // The leader list's first row chosen, as the yes/no above.
  void ChooseFirstLeader() {
    for (int i = 0; i < 40 && !menu_->chosen; i++) Step(i % 2 ? (u32)KEY_A : 0u);
  }
  static romfix::Bytes Command(u32 command, const romfix::Bytes &payload = {}) {
    return romfix::NetCommand((u16)command, 255, payload);
  }
  CommEntryMenu *menu_ = nullptr;
  PlayerInfo own_ = {};
};

TEST_F(CommEntry, TheLeaderAsksAboutAnEntrantAndAMemberEnteringDuringTheConfirmationMeansNo) {
  Create(2, 3, COMM_ENTRY_MODE_LEADER, 0);
  ASSERT_TRUE(Until([&] { return menu_->state == 5; }));
  ASSERT_TRUE(Until([&] { return menu_->members[0].state == ENTRY_SLOT_ACCEPTED; })) << "its own entry came back";
  Step(0, Command(COMM_ENTRY_COMMAND_BASE, Entry(0)));
  ASSERT_EQ(menu_->members[1].state, ENTRY_SLOT_ASKED);
  EXPECT_TRUE(Until([&] { return menu_->shownCount == 2; }, 10)) << "open places count the one being asked";
  ASSERT_TRUE(Until([&] { return menu_->lastPrinted == 10; })) << "asks about the entrant";
  AnswerYes();
  EXPECT_EQ(menu_->members[1].state, ENTRY_SLOT_ACCEPTED);
  // Two of three: A confirms the group.
  for (int i = 0; i < 40 && menu_->state == 5; i++) Step(i % 2 ? (u32)KEY_A : 0u);
  ASSERT_EQ(menu_->state, 6);
  ASSERT_TRUE(Until([&] { return menu_->yesNo != nullptr; }));
  // The entrant enters again, not pre-accepted, while the question is up.
  Step(0, Command(COMM_ENTRY_COMMAND_BASE, Entry(0)));
  EXPECT_EQ(menu_->state, 5) << "the question counted as no";
  EXPECT_EQ(menu_->yesNo, nullptr);
  EXPECT_EQ(CommEntryMenu_Update(menu_), 0u);
}

TEST_F(CommEntry, AGroupAtItsMaximumGoesStraightToTheConfirmation) {
  Create(2, 2, COMM_ENTRY_MODE_LEADER, 0);
  ASSERT_TRUE(Until([&] { return menu_->members[0].state == ENTRY_SLOT_ACCEPTED; }));
  EXPECT_EQ(menu_->state, 5) << "one of two: still recruiting";
  Step(0, Command(COMM_ENTRY_COMMAND_BASE, Entry(1)));
  ASSERT_TRUE(Until([&] { return menu_->state == 6; }, 20));
  ASSERT_TRUE(Until([&] { return menu_->lastPrinted == 11; }));
  AnswerYes();
  ASSERT_TRUE(Until([&] { return menu_->state == 10; }, 5)) << "checks who is still there";
  EXPECT_EQ(menu_->snapshot, 0x3);
  // The peer answers the check: the group starts.
  Step(0, Command(COMM_ENTRY_COMMAND_BASE + 4));
  ASSERT_TRUE(Until([&] { return menu_->state == 8; }, 20));
  EXPECT_EQ(menu_->readyAtStart, 2);
  EXPECT_EQ(CommEntryMenu_Free(menu_), 0x3u) << "both accepted";
  menu_ = nullptr;
}

TEST_F(CommEntry, RecordsFromPastTheFourSlotsOrShortAreDropped) {
  Create(2, 4, COMM_ENTRY_MODE_LEADER, 0);
  const romfix::Bytes entry = Entry(1);
  testing::internal::CaptureStderr();
  CommEntryMenu_RecvEntry(5, (s32)entry.size(), entry.data(), menu_, nullptr);
  CommEntryMenu_RecvEntry(2, 39, entry.data(), menu_, nullptr);
  PlayerInfo info = {};
  CommEntryMenu_AddEntry(menu_, 4, &info, 1, entry.data() + 32);
  EXPECT_EQ(CommEntryMenu_GetMemberListRecvBuffer(1, menu_, 131), nullptr);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("machine 5 has no member slot"), std::string::npos) << err;
  EXPECT_NE(err.find("machine 4 has no member slot"), std::string::npos) << err;
  EXPECT_NE(err.find("39 bytes"), std::string::npos) << err;
  for (const CommEntryMember &m : menu_->members) EXPECT_EQ(m.state, ENTRY_SLOT_EMPTY);
  EXPECT_EQ(menu_->listRequested, 0);
  CommEntryMenu_RecvCheckReply(9, 0, nullptr, menu_, nullptr);
  EXPECT_EQ(menu_->readyMask, 0);
  CommEntryMenu_RecvEntry(3, (s32)entry.size(), entry.data(), menu_, nullptr);
  EXPECT_EQ(menu_->members[3].state, ENTRY_SLOT_ENTERED);
  // A member list names only the four machines.
  ASSERT_EQ(CommEntryMenu_GetMemberListRecvBuffer(1, menu_, COMM_ENTRY_LIST_SIZE), &menu_->memberList);
  menu_->memberList.present = 0xFF;
  CommEntryMenu_RecvMemberList(1, COMM_ENTRY_LIST_SIZE, &menu_->memberList, menu_, nullptr);
  EXPECT_EQ(menu_->memberList.present, 0x0F);
}

TEST_F(CommEntry, TheLeaderListKeepsSixteenAndLetsAStaleLeaderGo) {
  Create(2, 4, COMM_ENTRY_MODE_SELECT_LEADER, 1);
  for (u8 i = 0; i < 16; i++) Leader(i, i);
  ASSERT_TRUE(Until([&] { return menu_->state == 3 && menu_->optionsBuilt; }));
  Step();
  u32 listed = 0;
  for (const CommEntryLeader &l : menu_->leaders) listed += l.inUse;
  EXPECT_EQ(listed, 16u);
  // A seventeenth takes a place another leader left: not while that one's
  // row lives on, then in its place.
  Leader(3, 40);
  Step();
  bool seen = false;
  for (const CommEntryLeader &l : menu_->leaders) seen |= l.inUse && l.mac[5] == 40;
  EXPECT_FALSE(seen);
  ASSERT_TRUE(Until([&] {
    for (const CommEntryLeader &l : menu_->leaders)
      if (l.inUse && l.mac[5] == 40) return true;
    return false;
  }, COMM_ENTRY_LEADER_LIFE + 5));
  for (const CommEntryLeader &l : menu_->leaders) EXPECT_FALSE(l.inUse && l.mac[5] == 3) << "not seen for 150 frames";
  // A beacon whose group has started is no leader to choose.
  gBeacons = {};
  Leader(0, 50, 0);
  Until([&] { return false; }, COMM_ENTRY_LEADER_LIFE + 5);
  for (const CommEntryLeader &l : menu_->leaders) EXPECT_FALSE(l.inUse);
}

TEST_F(CommEntry, AChosenLeaderThatNeverConnectsIsGivenUpAfterThreeHundredFrames) {
  Create(2, 4, COMM_ENTRY_MODE_SELECT_LEADER, 1);
  Leader(0, 7);
  ASSERT_TRUE(Until([&] { return menu_->state == 3 && menu_->optionsBuilt && menu_->leaders[0].inUse; }));
  gConnectBits = 1;  // nobody links up
  ChooseFirstLeader();
  ASSERT_EQ(menu_->chosen, &menu_->leaders[0]);
  EXPECT_EQ(menu_->lastPrinted, 32);
  u32 result = 0;
  int frames = 0;
  for (; frames < 600 && result == 0; frames++) result = Step();
  EXPECT_EQ(result, (u32)COMM_ENTRY_CANCELLED);
  EXPECT_EQ(menu_->lastPrinted, 36) << "the no-leader notice";
  EXPECT_GE(frames, (int)COMM_ENTRY_CONNECT_FRAMES);
}

TEST_F(CommEntry, TheQuitQuestionWaitsWhileThePrinterIsBusy) {
  Create(2, 4, COMM_ENTRY_MODE_SELECT_LEADER, 1);
  Leader(0, 7);
  ASSERT_TRUE(Until([&] { return menu_->state == 3 && menu_->optionsBuilt && menu_->leaders[0].inUse; }));
  gConnectBits = 1;
  ChooseFirstLeader();
  ASSERT_EQ(menu_->chosen, &menu_->leaders[0]);
  Step(KEY_B);
  ASSERT_EQ(menu_->listStep, 4);
  Step();
  ASSERT_EQ(menu_->listStep, 5);
  // The leader starts the group while the printer is still busy (with a
  // window of text here): no answer yet, the list goes on; once the
  // printer is done, the start ends it.
  MsgWin *busy = FieldMsgBG_CreateMoneyWin(printer_, menu_->msgData, 2, 14, 28, 4);
  for (u32 row = 0; row < 4; row++) MsgBGPrinter_MsgWinPrintMsg(busy, 0, (u16)(8 * row), 27);
  ASSERT_FALSE(MsgBGPrinter_IsPrintQueFinished(printer_));
  CommEntryMenu_RecvStart(0, 0, nullptr, menu_, nullptr);
  EXPECT_EQ(CommEntryMenu_Update(menu_), 0u);
  EXPECT_EQ(menu_->listStep, 5);
  EXPECT_NE(menu_->yesNo, nullptr);
  ASSERT_TRUE(Until([&] { return menu_->state != 3; }));
  EXPECT_EQ(menu_->yesNo, nullptr);
  EXPECT_EQ(menu_->state, 6) << "joined a started group";
  MsgBGPrinter_DeleteMsgWin(busy);
}

}  // namespace comm_entry_menu_test

namespace comm_entry_menu_test {

TEST_F(CommEntry, AMemberCannotLeaveOnceCheckedAndACancelBreaksTheGroupUp) {
  Create(2, 2, COMM_ENTRY_MODE_JOIN, 2);
  ASSERT_TRUE(Until([&] { return menu_->state == 3; }));
  ASSERT_NE(menu_->memberWin, nullptr);
  // The leader's list: the two members' rows.
  Step(0, Command(COMM_ENTRY_COMMAND_BASE + 7, [] {
         romfix::Bytes list(COMM_ENTRY_LIST_SIZE, 0);
         list[0] = 0x41, list[1] = 0x01, list[32] = 0x42, list[33] = 0x01;
         list[128] = 0x3;
         return list;
       }()));
  EXPECT_EQ(menu_->memberList.present, 0x3);
  EXPECT_EQ(menu_->memberListChanged, 0) << "redrawn";
  // B asks whether to leave; the leader's check makes the answer a no.
  for (int i = 0; i < 40 && !menu_->yesNo; i++) Step(i % 2 ? (u32)KEY_B : 0u);
  ASSERT_NE(menu_->yesNo, nullptr);
  Step(0, Command(COMM_ENTRY_COMMAND_BASE + 3));
  ASSERT_TRUE(Until([&] { return menu_->yesNo == nullptr; }, 20));
  EXPECT_EQ(menu_->state, 3) << "still in the group";
  EXPECT_EQ(menu_->lastPrinted, 34);
  EXPECT_EQ(menu_->checkReplyOwed, 0) << "the check was answered";
  // The leader cancels: the notice that the group broke up, then result 2.
  Step(0, Command(COMM_ENTRY_COMMAND_BASE + 6));
  u32 result = 0;
  for (int i = 0; i < 200 && result == 0; i++) result = Step();
  EXPECT_EQ(result, (u32)COMM_ENTRY_CANCELLED);
  EXPECT_EQ(menu_->lastPrinted, 64) << "kind 2's column 4";
  EXPECT_EQ(menu_->memberWin, nullptr);
}

}  // namespace comm_entry_menu_test

// The union room's communication over the scripted radio: booted as game
// communication kind 3 it puts its beacon on air and keeps the others' in its
// table; link requests stop and restart the layer; the group's dissolve
// handshake; the commands' checks on what other machines send; the chat log.
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "beacon_search_rig.h"
#include "game_system_fixture.h"
#include "kit_net.h"
#include "wm_radio.h"
#include "m2/colosseum.h"
#include "m2/edition.h"
#include "m2/fieldmap.h"
#include "m2/services.h"
#include "m2/game_comm_sys.h"
#include "m2/game_data.h"
#include "m2/net_layer.h"
#include "m2/net_whpipe.h"
#include "m2/player_info.h"
#include "m2/qjl_net.h"
#include "m2/union_main.h"
#include "m2/vsk.h"
#include "os/os_system.h"

namespace QZ_NS {
// The tests reach into these tables and call a row's recv themselves, so a command arrives with
// exactly the sender, size and payload a case picks, without going over the radio.
extern NetCommandRow sUnionCommandTable[UNION_COMMANDS];
extern NetCommandRow sColosseumCommandTable[COLOSSEUM_COMMANDS];
}  // namespace QZ_NS

namespace union_comm_test {

using namespace QZ_NS;
using net_wireless_test::gRadio;
using net_wireless_test::RunRadio;

// Comes back in the built beacon's bytes 92 to 95, low byte first: 77 1E 05 00.
constexpr u32 kOwnId = 0x00051E77;

// The copy takes sizeof b.bytes bytes without looking at the vector's length, so the kit's builder
// has to deliver a full beacon.
UnionBeacon Beacon(const m2kit::UnionBeaconSpec &spec) {
  UnionBeacon b;
  const std::vector<uint8_t> bytes = m2kit::UnionBeaconBytes(spec);
  std::memcpy(b.bytes, bytes.data(), sizeof b.bytes);
  return b;
}

// Machines made here share their first five bytes and differ only in the last, which is what Entry
// looks them up by.
std::vector<u8> Mac(u8 last) { return {2, 0, 0, 0, 0x10, last}; }

// Each test calls Boot itself rather than getting it from SetUp, because some need the time before
// it: one asks for the idle state with no room running, another changes the network settings the
// boot will read.
class UnionRoom : public m2test::ScriptedRadioTest {
 protected:
  void SetUp() override {
    ScriptedRadioTest::SetUp();
    StartOnRadio(kOwnId);
  }
  // Runs frames until the main step is reached and its change has been taken in (stepChanged
  // clear), 300 at the most. The running state asserted at the end is the room's own: the settings
  // test passes through here too with a layer that refused to start, so it doesn't prove that the
  // layer is up.
  void Boot() {
    UnionMain_Boot(&sys_);
    for (int i = 0; i < 300 && !(comm->step == GAMECOMM_STEP_MAIN && !comm->stepChanged); i++) Frame();
    ASSERT_EQ(comm->step, GAMECOMM_STEP_MAIN);
    ASSERT_NE(Work(), nullptr);
    ASSERT_EQ(Work()->netState, UNION_NET_RUNNING);
  }
  // Fetched anew on each call and not kept, since a test may end the room and boot another one.
  UnionWork *Work() { return (UnionWork *)GameCommSys_GetWork(comm); }
  // Counts by the valid bit inside the stored beacon, not by the entry's life.
  u32 Stored() {
    u32 n = 0;
    for (const UnionBeaconEntry &e : Work()->entries) n += (UnionBeacon_GetFlags(&e.beacon) & UNION_FLAG_VALID) != 0;
    return n;
  }
  // Puts the beacon straight into the table, past the radio and the pipe. The address vector is a
  // temporary that lives until the call returns, so its data pointer holds just long enough.
  void Add(const m2kit::UnionBeaconSpec &spec, u8 macLast) {
    const UnionBeacon b = Beacon(spec);
    UnionComm_AddBeacon(Work(), &b, Mac(macLast).data());
  }
  // Compares only the last address byte, so two machines in one test must not share it. An entry
  // without a valid beacon never matches, whatever address it holds; null means not listed.
  UnionBeaconEntry *Entry(u8 macLast) {
    for (UnionBeaconEntry &e : Work()->entries)
      if ((UnionBeacon_GetFlags(&e.beacon) & UNION_FLAG_VALID) && e.mac[5] == macLast) return &e;
    return nullptr;
  }
};

TEST_F(UnionRoom, BootsTheRoomsLayerAndBuildsItsBeacon) {
  Boot();
  EXPECT_EQ(QJL_NetGetGameCommandBase(), m2kit::kUnionBase);
  EXPECT_EQ(Work()->situ.step, UNION_STEP_START);
  EXPECT_EQ(Work()->situ.chatState, 1);
  EXPECT_EQ(Work()->situ.ownLinePending, 1);
  EXPECT_EQ(Work()->chat.newest, -1);
  // The sentence is found again in the beacon low byte first: 3 at bytes 28 and 29, and the second
  // word 0x102 as 02 at byte 34 and 01 at byte 35.
  const QMSData look = {3, 7, {0x101, 0x102}};
  UnionComm_SetLook(Work(), &look);
  // Read after the look is set and before the beacon is asked for, so bytes 36 and 37 are compared
  // with the value the build started from.
  const u16 counter = Work()->situ.counter;
  Work()->situ.wantedKind = 5;
  const u8 *b = ((UnionBeacon *)UnionComm_GetBeacon(Work()))->bytes;
  EXPECT_EQ(Work()->beaconRebuilt, 1);
  // Bits 0 to 2 carry the machine count and bits 13 to 15 the wanted kind. With a count of 1 and
  // kind 5 the checked bits give 0xA000 + 0x1000 + 1 = 0xB001; bits 4 to 7 are left unchecked.
  const u16 flags = (u16)(b[6] | b[7] << 8);
  EXPECT_EQ(flags & 7, QJL_NetGetNegotiatedCount() & 7);
  EXPECT_EQ(flags & 0x1F08, 0x1000);  // valid, chat state 0, entry open
  EXPECT_EQ(flags >> 13, 5);
  EXPECT_EQ(b[8], kEditionId);
  EXPECT_EQ(b[9], 2);
  EXPECT_EQ(b[10], UNION_STEP_START);
  EXPECT_EQ(b[28] | b[29] << 8, 3);
  EXPECT_EQ(b[34] | b[35] << 8, 0x102);
  EXPECT_EQ(b[36] | b[37] << 8, counter);
  u8 own[6];
  OS_GetMacAddress(own);
  // The member records start at byte 40 with the six address bytes; the flags of member 0 are at
  // byte 47.
  EXPECT_EQ(std::memcmp(b + 40, own, 6), 0);  // member 0 is this machine
  EXPECT_EQ(b[47] & UNION_MEMBER_VALID, UNION_MEMBER_VALID);
  EXPECT_EQ((u32)(b[92] | b[93] << 8 | b[94] << 16 | b[95] << 24), kOwnId);
  for (int i = 0; i < 6; i++) EXPECT_EQ(b[i], 0);  // no one talked to: no link address
}

TEST_F(UnionRoom, AHeardBeaconIsStoredWithThePipesSenderAddress) {
  Boot();
  m2kit::UnionBeaconSpec spec;
  spec.counter = 77;
  // This time the beacon is offered by the scripted radio, so it has to come through the layer's
  // search, and the address must be the one the radio reports for the sender, ending in 0x21.
  gRadio.parents = {m2kit::UnionParentDesc(spec, 0x21)};
  for (int i = 0; i < 400 && Stored() == 0; i++) Frame();
  ASSERT_EQ(Stored(), 1u);
  const UnionBeaconEntry *e = Entry(0x21);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->newFlag, UNION_ENTRY_NEW);
  // A range and not an exact value, because the frames that run until the beacon shows up may
  // already have counted the life down.
  EXPECT_LE(e->life, UNION_BEACON_LIFE);
  EXPECT_GT(e->life, 0);
  EXPECT_EQ(UnionBeacon_GetCounter(&e->beacon), 77);
}

TEST_F(UnionRoom, TheTableKeepsTenAndRefreshesInPlace) {
  Boot();
  m2kit::UnionBeaconSpec spec;
  // Eleven senders, 0x30 to 0x3A, for ten entries: a full table turns the newcomer away and
  // doesn't push out an older entry.
  for (u8 i = 0; i < 11; i++) Add(spec, (u8)(0x30 + i));
  EXPECT_EQ(Stored(), 10u);
  EXPECT_EQ(Entry(0x3A), nullptr);  // the eleventh machine waits for room
  UnionBeaconEntry *e = Entry(0x33);
  ASSERT_NE(e, nullptr);
  const u8 index = e->index;
  // Lowered by hand so that the refresh shows: the second beacon from 0x33 must bring the life
  // back to its full value in the same entry.
  e->life = 9;
  spec.counter = 5;
  Add(spec, 0x33);
  EXPECT_EQ(Entry(0x33), e);
  EXPECT_EQ(e->index, index);
  EXPECT_EQ(e->life, UNION_BEACON_LIFE);
  EXPECT_EQ(e->newFlag, UNION_ENTRY_NEW);  // not yet handled: still new
  // Plays the part of the room having handled the entry. Only from here on does another beacon
  // mark it as refreshed; before, the new mark had to survive the refresh.
  e->newFlag = 0;
  Add(spec, 0x33);
  EXPECT_EQ(e->newFlag, UNION_ENTRY_REFRESHED);
  EXPECT_EQ(UnionBeacon_GetCounter(&e->beacon), 5);
  // A beacon without its valid bit never takes an entry.
  UnionComm_ClearBeacons(Work());
  // The table was cleared just above, so a count of zero can only mean that this beacon was
  // refused.
  spec.valid = false;
  Add(spec, 0x40);
  EXPECT_EQ(Stored(), 0u);
}

TEST_F(UnionRoom, AMemberOfAnotherGroupIsNotListedByItself) {
  Boot();
  m2kit::UnionBeaconSpec leader;
  const std::vector<u8> member = Mac(0x52);
  // The leader's beacon names 0x52 as a valid member in slot 2. It has to be stored before 0x52 is
  // heard, since the newcomer is weighed against the members of stored beacons.
  std::memcpy(leader.members[2].mac, member.data(), 6);
  leader.members[2].flags = UNION_MEMBER_VALID;
  // The same address in a slot not marked valid counts for nothing.
  std::memcpy(leader.members[3].mac, Mac(0x53).data(), 6);
  Add(leader, 0x51);
  UnionBeaconEntry *e = Entry(0x51);
  ASSERT_NE(e, nullptr);
  // The member's own beacon gets no entry, and hearing it also cuts short the leader's entry: e is
  // still the entry of 0x51.
  Add({}, 0x52);
  EXPECT_EQ(Entry(0x52), nullptr);
  EXPECT_EQ(e->life, 1);  // expires on the next count-down
  // The counter-case: 0x53 is written in the leader's slot 3, but without the valid flag, so it is
  // listed like any stranger.
  Add({}, 0x53);
  EXPECT_NE(Entry(0x53), nullptr);
  // Members are read within the beacon, a look past the table as look 0.
  m2kit::UnionBeaconSpec looks;
  // Values on both sides of the limit: 15 is the last look kept, 16 and 255 both read as 0.
  looks.members[1].view = 15;
  looks.members[2].view = 16;
  looks.members[3].view = 255;
  const UnionBeacon lb = Beacon(looks);
  UnionGroupMember m;
  const u8 want[] = {0, 15, 0, 0, 0};
  for (u32 i = 0; i < UNION_MEMBERS; i++) {
    // Success returns the caller's own record, filled in; the first index past the members returns
    // null.
    ASSERT_EQ(UnionBeacon_GetMember(&lb, i, &m), &m);
    EXPECT_EQ(m.view, want[i]) << i;
  }
  EXPECT_EQ(UnionBeacon_GetMember(&lb, UNION_MEMBERS, &m), nullptr);
}

TEST_F(UnionRoom, GroupMembersAreMatchedByTheWholeAddress) {
  Boot();
  UnionGroup &g = Work()->situ.group;
  EXPECT_EQ(g.talkTargetId, -1);
  EXPECT_EQ(g.activity, UNION_TARGET_NONE);
  // Both addresses end in 1, so a match on the last byte alone would take b for a.
  std::vector<u8> a = Mac(1), b = Mac(1);
  b[0] = 6;  // differs only in the first byte
  // The result is the member's slot. Slot 0 is this machine's, so the first newcomer gets 1 and a
  // result of 0 is free to mean that there was no room.
  EXPECT_EQ(UnionGroup_AddMember(&g, a.data(), 3, 1), 1u);
  EXPECT_EQ(UnionGroup_AddMember(&g, b.data(), 4, 0), 2u);
  // A known address returns its slot and leaves the record alone: the look stays 3 although 9 is
  // passed here.
  EXPECT_EQ(UnionGroup_AddMember(&g, a.data(), 9, 0), 1u);
  EXPECT_EQ(g.members[1].view, 3);
  EXPECT_EQ(g.members[1].flags, UNION_MEMBER_VALID | UNION_MEMBER_GENDER);
  EXPECT_EQ(UnionGroup_AddMember(&g, Mac(3).data(), 0, 0), 3u);
  EXPECT_EQ(UnionGroup_AddMember(&g, Mac(4).data(), 0, 0), 4u);
  // A copy of the whole group, so the comparison after the failed add covers every field and not
  // just the members.
  const UnionGroup before = g;
  EXPECT_EQ(UnionGroup_AddMember(&g, Mac(5).data(), 7, 1), 0u);  // five valid: nothing changes
  EXPECT_EQ(std::memcmp(&before, &g, sizeof g), 0);
  // Frees slot 2 only. Slot 1, whose address ends in the same byte, must stay valid.
  UnionGroup_RemoveMember(&g, b.data());
  EXPECT_EQ(g.members[2].flags, 0);
  EXPECT_EQ(g.members[1].flags & UNION_MEMBER_VALID, UNION_MEMBER_VALID);
  // A beacon member's look and gender come from the flags' bits.
  m2kit::UnionBeaconSpec spec;
  spec.view = 15;
  spec.female = true;
  Add(spec, 0x61);
  // The member taken from a beacon fills the gap at slot 2 that the removal left.
  EXPECT_EQ(UnionGroup_AddBeaconMember(&g, Entry(0x61)), 2u);
  EXPECT_EQ(g.members[2].view, 15);
  EXPECT_EQ(g.members[2].flags, UNION_MEMBER_VALID | UNION_MEMBER_GENDER);
}

TEST_F(UnionRoom, ALeaveRequestStopsTheLayerAndTheRoomUntilARestart) {
  Boot();
  // While this request is pending a second one is dropped, so linkKind still reads as a leave
  // after both calls.
  UnionComm_RequestLink1(Work());
  UnionComm_RequestLink2(Work());  // ignored: one request at a time
  EXPECT_EQ(Work()->linkKind, UNION_LINK_LEAVE);
  // linkStep returns to 0 when the request has been carried out; only then is the layer's state
  // worth checking.
  for (int i = 0; i < 400 && Work()->linkStep != 0; i++) Frame();
  ASSERT_EQ(Work()->linkStep, 0);
  EXPECT_EQ(Work()->netState, UNION_NET_ENDED);
  // A beacon on air for sixty frames that nobody stores shows that the stopped room isn't
  // listening. The same beacon is stored after the restart below, so the silence wasn't the
  // beacon's fault.
  gRadio.parents = {m2kit::UnionParentDesc({}, 0x71)};
  for (int i = 0; i < 60; i++) Frame();
  EXPECT_EQ(Stored(), 0u);
  UnionComm_RequestLink0(Work());
  for (int i = 0; i < 400 && Stored() == 0; i++) Frame();
  EXPECT_EQ(Work()->netState, UNION_NET_RUNNING);
  EXPECT_EQ(Stored(), 1u);
}

TEST_F(UnionRoom, AMachineAloneDissolvesItsGroupAndLeaves) {
  Boot();
  UnionComm_ActivateGroup(Work());
  // The dissolve field holds an active bit beside a step number, so the step is masked out for the
  // wait. With no other machine in the group the handshake runs to step 3 by itself and then asks
  // for a leave.
  for (int i = 0; i < 100 && (Work()->situ.group.dissolve & UNION_DISSOLVE_STEP) < 3; i++) Frame();
  EXPECT_EQ(Work()->situ.group.dissolve, UNION_DISSOLVE_ACTIVE | 3);
  EXPECT_EQ(Work()->linkKind, UNION_LINK_LEAVE);
}

TEST_F(UnionRoom, IdleOnlyInTheTwoIdleStepsWithUpdatesOn) {
  EXPECT_FALSE(UnionMain_IsIdle(&sys_));  // no union room
  Boot();
  // No frame runs between setting the step and asking, so the room's own update can't move the
  // step in between. The fourth case shows that switched-off updates outweigh an idle step.
  struct Case {
    u8 step, disabled;
    BOOL idle;
  } cases[] = {{UNION_STEP_START, 0, FALSE}, {UNION_STEP_IDLE, 0, TRUE}, {UNION_STEP_IDLE_COLOSSEUM, 0, TRUE},
               {UNION_STEP_IDLE, 1, FALSE}, {41, 0, FALSE}};
  for (const Case &c : cases) {
    Work()->situ.step = c.step;
    Work()->updateDisabled = c.disabled;
    EXPECT_EQ(UnionMain_IsIdle(&sys_), c.idle) << (int)c.step << "/" << (int)c.disabled;
  }
  EXPECT_FALSE(UnionMain_GetAtCounter(Work()));
  Work()->atCounter = 1;
  EXPECT_TRUE(UnionMain_GetAtCounter(Work()));
  EXPECT_FALSE(UnionMain_GetExiting(Work()));
}

TEST_F(UnionRoom, ApplicationsRunOnTheirOwnBasesAndJoinOnlyTheirOwn) {
  Boot();
  // Pairs of an application and the base expected after it. The order matters: 25 sets base 27,
  // and the last two rows pass only because 24 and 2 leave that 27 standing.
  const u8 bases[][2] = {{3, 22}, {20, 23}, {21, 24}, {22, 25}, {23, 26}, {25, 27}, {24, 27}, {2, 27}};
  for (const auto &b : bases) {
    UnionComm_SetCommandBase(b[0]);  // 24 and 2 leave it as it was
    EXPECT_EQ(QJL_NetGetGameCommandBase(), b[1]) << (int)b[0];
  }
  UnionWork *w = Work();
  // Without the same-application flag a beacon's number counts when it lies from 20 to 27; 19 and
  // 28 are just outside.
  EXPECT_TRUE(UnionComm_IsBeaconJoinable(20, 20, w));
  EXPECT_TRUE(UnionComm_IsBeaconJoinable(20, 27, w));
  EXPECT_FALSE(UnionComm_IsBeaconJoinable(20, 28, w));
  EXPECT_FALSE(UnionComm_IsBeaconJoinable(20, 19, w));
  // With the flag set, 22 still joins 22 but no longer 23. Equal numbers aren't enough on their
  // own: 20 with 20 is refused as well.
  w->situ.group.flags |= UNION_GROUP_SAME_APP;
  EXPECT_TRUE(UnionComm_IsBeaconJoinable(22, 22, w));
  EXPECT_FALSE(UnionComm_IsBeaconJoinable(22, 23, w));
  EXPECT_FALSE(UnionComm_IsBeaconJoinable(20, 20, w));
}

TEST_F(UnionRoom, BadNetworkSettingsLeaveTheRoomWithoutItsLayer) {
  // Has to be set before Boot, which cuts the count back to the table's real size and then starts
  // normally.
  UnionNetSetup.commandCount = 40;  // more rows than the table holds
  Boot();
  EXPECT_EQ(UnionNetSetup.commandCount, (s32)UNION_COMMANDS);
  // The first room must be gone, with the boot check back at 0, before the second one is booted.
  GameCommSys_ExitReq(comm);
  for (int i = 0; i < 400 && GameCommSys_BootCheck(comm) != 0; i++) Frame();
  ASSERT_EQ(GameCommSys_BootCheck(comm), 0u);
  // Machines past the layer's maximum: the layer refuses, the room runs on
  // without it and still ends.
  UnionNetSetup.maxConnect = NET_MAX_MACHINES + 1;
  Boot();
  EXPECT_FALSE(QJL_NetIsInitialized());
  for (int i = 0; i < 10; i++) Frame();
  GameCommSys_ExitReq(comm);
  for (int i = 0; i < 400 && GameCommSys_BootCheck(comm) != 0; i++) Frame();
  EXPECT_EQ(GameCommSys_BootCheck(comm), 0u);
}

TEST_F(UnionRoom, ANetworkErrorStopsTheHandshakeAndDropsTheColosseumsLinkOnce) {
  Boot();
  // The error case below is set up for a machine that is the parent of its connection.
  ASSERT_TRUE(QJL_NetIsParent());
  // Lives on this test's stack while the room points at it, so the pointer is taken back at the
  // end, before the fixture shuts the room down.
  ColosseumWork c = {};
  c.flags = COLOSSEUM_STARTED;
  Work()->colosseum = &c;
  Work()->situ.step = UNION_STEP_IDLE_COLOSSEUM;
  UnionComm_ActivateGroup(Work());
  QJL_NetErrRecord();
  ASSERT_NE(QJL_NetErrCheck(), 0u);
  // Called directly and once, where Frame would run the whole system, so each value below is the
  // result of a single pass with the error standing.
  UnionComm_Main(nullptr, nullptr, Work());
  EXPECT_EQ(Work()->situ.group.dissolve, UNION_DISSOLVE_ACTIVE);  // the handshake waits
  EXPECT_EQ(Work()->linkKind, UNION_LINK_LEAVE);
  EXPECT_EQ(Work()->linkStep, 1);
  // The drop request is added as a bit beside the started one, which stays set.
  EXPECT_EQ(c.flags, COLOSSEUM_STARTED | COLOSSEUM_DROP_REQUESTED);
  Work()->colosseum = nullptr;
}

TEST_F(UnionRoom, TheFieldHooksFollowTheFieldAndDiscardAColosseum) {
  Boot();
  // A static keeps its contents when the test is repeated in one process, so it is reset before
  // use.
  static Field field;
  field = Field{};
  GameData *gd = GSYS_GetGameData(&sys_);
  // Made by the real create function and not on the stack as in other tests, because leaving the
  // field is expected to dispose of it when its discard flag is set.
  ColosseumWork *c = Colosseum_Create(gd, &sys_, GetGameDataPlayerInfo(gd), FALSE);
  c->discard = 1;
  Work()->colosseum = c;
  UnionMain_OnFieldOut(nullptr, Work(), &field);
  EXPECT_EQ(Work()->colosseum, nullptr);
  EXPECT_EQ(Work()->fieldReady, 0);
  EXPECT_FALSE(UnionMain_IsFieldReady(Work()));
  UnionMain_OnFieldIn(nullptr, Work(), &field);
  // The room's own flag is only half the answer: the query after it stays false as long as the
  // game system has no field.
  EXPECT_EQ(Work()->fieldReady, 1);
  EXPECT_FALSE(UnionMain_IsFieldReady(Work()));  // the game system has no field
}

TEST_F(UnionRoom, TheRoomEndsInOrderAndFreesItsHeap) {
  Boot();
  GameCommSys_ExitReq(comm);
  for (int i = 0; i < 400 && GameCommSys_BootCheck(comm) != 0; i++) Frame();
  EXPECT_EQ(GameCommSys_BootCheck(comm), 0u);
  // A size of 0 is how the test sees that the room's heap is gone.
  EXPECT_EQ(QJL_HeapGetSize(UNION_HEAP), 0u);
}

// ---------------------------------------------------------------- commands from other machines

class UnionCommands : public UnionRoom {
 protected:
  // An empty payload goes in as size 0 with a null pointer, so receivers are also tried with no
  // data at all. The row index is used unchecked.
  void Recv(u32 row, s32 sender, const std::vector<u8> &payload) {
    sUnionCommandTable[row].recv(sender, (s32)payload.size(), payload.empty() ? nullptr : payload.data(), Work(),
                                 nullptr);
  }
};

TEST_F(UnionCommands, LargeCommandsLandOnlyWhenTheyFitTheSendersBuffer) {
  Boot();
  // A command number is its base times 256 plus the row, so this is row 6, the same card command
  // that Recv(6, ...) calls below.
  const u32 card = UNION_COMMAND_BASE * 256 + 6;
  EXPECT_EQ(NetCommand_GetRecvBuffer(card, 1, 4000), nullptr);
  EXPECT_EQ(NetCommand_GetRecvBuffer(card, 1, 2049), nullptr);
  // The largest size that fits, one less than the refused 2049. The buffer belongs to the sender:
  // machine 1 gets buffer 1, and machine 5 has none.
  EXPECT_EQ(NetCommand_GetRecvBuffer(card, 1, 2048), Work()->recvBuffers[1]);
  EXPECT_EQ(NetCommand_GetRecvBuffer(card, 5, 16), nullptr);  // no such machine
  // The colosseum's commands land in the same buffers under the same size check.
  EXPECT_EQ(Colosseum_GetRecvBuffer(2, Work(), 4000), nullptr);
  EXPECT_EQ(Colosseum_GetRecvBuffer(2, Work(), 100), Work()->recvBuffers[2]);
  // A card without its buffer, or longer than a card, changes nothing.
  Recv(6, 1, std::vector<u8>(100, 7));
  EXPECT_EQ(Work()->situ.group.cardReceived, 0);
  // Zero-filled, so that the first byte after the received head, still 0, shows that the copy
  // stopped at the payload's length.
  u8 card1[UNION_CARD_BUFFER_SIZE] = {};
  Work()->partnerCard = card1;
  Recv(6, 1, std::vector<u8>(UNION_CARD_SIZE + 1, 7));
  EXPECT_EQ(Work()->situ.group.cardReceived, 0);
  Recv(6, 1, std::vector<u8>(UNION_CARD_HEAD_SIZE, 7));
  EXPECT_EQ(Work()->situ.group.cardReceived, 1);
  EXPECT_EQ(card1[UNION_CARD_HEAD_SIZE - 1], 7);
  EXPECT_EQ(card1[UNION_CARD_HEAD_SIZE], 0);
  // The card buffer is a local array, so the room must let go of it before the test returns.
  Work()->partnerCard = nullptr;
}

TEST_F(UnionCommands, ShortOrOwnPayloadsChangeNothing) {
  Boot();
  const s32 own = QJL_NetGetHandleNetId(NetHandle_GetOwn());
  UnionGroup &g = Work()->situ.group;
  // Each payload is a little too short or comes from this machine itself. None may touch the
  // group, which is compared as a whole afterwards.
  struct Case {
    u32 row;
    s32 sender;
    std::vector<u8> payload;
  } cases[] = {
      {1, 1, {24, 0}},                      // activity: two bytes of four
      {1, own, {24, 0, 0, 0}},              // own activity
      {2, 1, {}},                           // answer: none
      {3, 1, {1, 2, 3, 4}},                 // address: half a message
      {4, 1, {3}},                          // connect answer: one byte
      {5, 1, std::vector<u8>(31, 1)},       // player info: one byte short
      {21, 1, std::vector<u8>(195, 1)},     // avenue record: one byte short
  };
  const UnionGroup before = g;
  for (const Case &c : cases) Recv(c.row, c.sender, c.payload);
  EXPECT_EQ(std::memcmp(&before, &g, sizeof g), 0);
  EXPECT_EQ(Work()->situ.group.avenueReceived, 0);
  // A machine whose id is the own record's place can't overwrite it.
  PlayerInfo *own4 = GetGameDataPlayerInfo(GSYS_GetGameData(&sys_));
  const PlayerInfo ownBefore = *own4;
  if (own != 4) Recv(5, 4, std::vector<u8>(PlayerInfo_GetSize(), 0x5A));
  EXPECT_EQ(std::memcmp(&ownBefore, own4, sizeof ownBefore), 0);
  Recv(5, 1, std::vector<u8>(PlayerInfo_GetSize(), 0x5A));
  // Exactly bit 1, the value 2: the full-size message from machine 1 counts, and the one from
  // sender 4 has left no bit behind.
  EXPECT_EQ(g.playerInfoMask, 1 << 1);
  EXPECT_EQ(GameData_GetPlayerInfoByNetID(GSYS_GetGameData(&sys_), 1)->id, 0x5A5A5A5Au);
  // The four bytes read as 0x0118, or 280; the group keeps 0x18, which is 24.
  Recv(1, 1, {24, 1, 0, 0});
  EXPECT_EQ(g.activity, 24);  // the low byte
  // An answer of 7 ends up as 3 in the connect field.
  Recv(4, 1, {7, 0, 0, 0});
  EXPECT_EQ(g.flags & UNION_GROUP_CONNECT_MASK, 3 << UNION_GROUP_CONNECT_SHIFT);
}

TEST_F(UnionCommands, CommandsForAMissingApplicationOrColosseumAreDropped) {
  Boot();
  // The refusal is noted as the sender's bit, 1 << 2 = 4, and the accept mask stays empty.
  Recv(10, 2, std::vector<u8>(32, 0));  // entry request with no application: refused
  EXPECT_EQ(Work()->refuseMask, 1 << 2);
  EXPECT_EQ(Work()->acceptMask, 0);
  // There is nothing to compare here: the point is that each of these rows returns without its
  // application or colosseum.
  for (u32 row : {7u, 8u, 9u, 13u, 14u, 15u, 16u, 17u, 18u, 19u, 20u}) Recv(row, 1, std::vector<u8>(44, 1));
  // Two rows answer an entry request without any payload: row 12 leaves a 1 and row 11 a 2.
  Recv(12, 0, {});
  EXPECT_EQ(Work()->entryAnswer, 1);
  Recv(11, 0, {});
  EXPECT_EQ(Work()->entryAnswer, 2);
  // Group done from a peer starts the handshake and counts the sender.
  Recv(0, 3, {});
  EXPECT_EQ(Work()->situ.group.dissolve & UNION_DISSOLVE_ACTIVE, UNION_DISSOLVE_ACTIVE);
  EXPECT_EQ(Work()->situ.group.doneMask, 1 << 3);
  // The own group done counts in the own mask too.
  const s32 own = QJL_NetGetHandleNetId(NetHandle_GetOwn());
  Recv(0, own, {});
  EXPECT_EQ(Work()->situ.group.doneMask, 1 << 3 | 1 << own);
}

TEST_F(UnionCommands, SeatClaimsAndPartiesFromTheColosseumsMachines) {
  Boot();
  ColosseumWork c = {};
  CommPlayer *players = (CommPlayer *)&c;  // only tested for presence
  c.players = players;
  // Zero would read as a claim on seat 0 and as a refusal, so both arrays start out filled with
  // the "none" value.
  std::memset(c.seatClaims, COLOSSEUM_NONE, sizeof c.seatClaims);
  std::memset(c.seatAnswers, COLOSSEUM_NONE, sizeof c.seatAnswers);
  Work()->colosseum = &c;
  // The cases build on each other. Machine 1 holds seat 2 until it claims "none", and only then
  // does machine 2, refused before, get it. Seats end at 3, so 4 is refused.
  struct Case {
    u32 machine;
    u8 seat;
    BOOL granted;
  } cases[] = {
      {1, 2, TRUE},            {2, 2, FALSE},  // two claims for one seat
      {1, 2, FALSE},                           // a claim of the own seat
      {1, COLOSSEUM_NONE, TRUE}, {2, 2, TRUE},  // left and taken again
      {3, 4, FALSE},                           // no such seat
  };
  for (const Case &k : cases) {
    EXPECT_EQ(Colosseum_Vote(&c, k.machine, k.seat), k.granted) << k.machine << " seat " << (int)k.seat;
    EXPECT_EQ(c.seatAnswers[k.machine], k.granted);
  }
  EXPECT_EQ(c.seatClaims[1], COLOSSEUM_NONE);
  EXPECT_EQ(c.seatClaims[2], 2);
  // Commands from a fifth machine have no seat.
  sColosseumCommandTable[8].recv(4, 0, nullptr, Work(), nullptr);
  sColosseumCommandTable[8].recv(1, 0, nullptr, Work(), nullptr);
  EXPECT_EQ(c.ready[1], 1);
  // A party counting past its slots is dropped.
  VoskParty party = {}, got = {};
  // Gives the receiver a place to copy machine 1's party to; got is read back to see whether the
  // copy took place.
  c.parties[1] = &got;
  party.capacity = PARTY_SLOTS;
  // The message has the right size and only its count is wrong, so the size check alone wouldn't
  // stop it. With a count of 1 the same party is taken.
  party.count = PARTY_SLOTS + 1;
  sColosseumCommandTable[6].recv(1, (s32)sizeof party, &party, Work(), nullptr);
  EXPECT_EQ(c.partyReceived[1], 0);
  party.count = 1;
  sColosseumCommandTable[6].recv(1, (s32)sizeof party, &party, Work(), nullptr);
  EXPECT_EQ(c.partyReceived[1], 1);
  EXPECT_EQ(got.count, 1);
  Work()->colosseum = nullptr;
}

// ---------------------------------------------------------------- chat log

TEST_F(UnionRoom, TheChatRingHoldsTheNewestThirtyLines) {
  Boot();
  UnionChatLog *log = &Work()->chat;
  EXPECT_EQ(UnionChat_GetLine(log, 0), nullptr);
  const QMSData s = {1, 2, {3, 4}};
  // With no beacon entry the line is this machine's own and takes its sentence from the argument.
  UnionChat_AppendLine(Work(), nullptr, &s, 0);
  EXPECT_EQ(log->newest, 0);
  EXPECT_EQ(log->view, 0);
  EXPECT_EQ(UnionChat_GetLine(log, 5), nullptr);
  for (int i = 1; i < 31; i++) UnionChat_AppendLine(Work(), nullptr, &s, (u8)(i % 5));
  EXPECT_EQ(log->newest, 30);
  EXPECT_EQ(log->view, 30);  // followed the newest
  ASSERT_NE(UnionChat_GetLine(log, 30), nullptr);
  EXPECT_EQ(UnionChat_GetLine(log, 0), UnionChat_GetLine(log, 30));
  EXPECT_EQ(UnionChat_GetLine(log, 30)->state, 0);  // line 30 is state 30 % 5
  EXPECT_EQ(log->oldest, 1);
  // A view left on the oldest line is pushed along.
  UnionComm_InitVisitors(log);
  UnionChat_AppendLine(Work(), nullptr, &s, 0);
  for (int i = 1; i < 31; i++) {
    log->view = 0;
    UnionChat_AppendLine(Work(), nullptr, &s, 0);
  }
  EXPECT_EQ(log->view, 1);
}

TEST_F(UnionRoom, ABeaconAddsALineOnlyWhenItsCounterChanged) {
  Boot();
  UnionChatLog *log = &Work()->chat;
  m2kit::UnionBeaconSpec spec;
  spec.counter = 10;
  spec.chatState = 3;
  spec.female = true;
  spec.sentence[0] = 9;
  Add(spec, 0x81);
  UnionBeaconEntry *e = Entry(0x81);
  ASSERT_NE(e, nullptr);
  // With an entry and no sentence, everything in the line comes from the beacon: counter, state,
  // gender, words, name and address.
  UnionChat_AppendLine(Work(), e, nullptr, 0);
  ASSERT_EQ(log->newest, 0);
  const UnionChatLine *l = UnionChat_GetLine(log, 0);
  EXPECT_EQ(l->counter, 10);
  EXPECT_EQ(l->state, 3);
  EXPECT_EQ(l->gender, 1);
  EXPECT_EQ(l->sentence.type, 9);
  EXPECT_EQ(l->name[0], 0x131);
  EXPECT_EQ(l->mac[5], 0x81);
  EXPECT_EQ(l->relation, UNION_RELATION_NONE);
  UnionChat_AppendLine(Work(), e, nullptr, 0);  // unchanged counter
  EXPECT_EQ(log->newest, 0);
  Add(spec, 0x81);  // refreshed, same words, new counter
  spec.counter = 11;
  Add(spec, 0x81);
  UnionChat_AppendLine(Work(), e, nullptr, 0);
  EXPECT_EQ(log->newest, 1);
  // Only the newest thirty lines are searched for the sender's last line.
  const QMSData own = {1, 2, {3, 4}};
  for (int i = 0; i < 30; i++) UnionChat_AppendLine(Work(), nullptr, &own, 0);
  UnionChat_AppendLine(Work(), e, nullptr, 0);
  EXPECT_EQ(log->newest, 32);
}

}  // namespace union_comm_test

// The union room's visitor figures and their marks through the room's own
// update in the running field of zone 422: beacons in the table walk in as
// figures around their spot, turn to the player, hop when they offer the
// wanted kind and leave when their beacon expires; the marks and the focus
// over them; the rooms' spot tests and the colosseum queries.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "beacon_search_rig.h"
#include "kit_field_fixture.h"
#include "kit_net.h"
#include "m2/colosseum.h"
#include "m2/comm_player.h"
#include "m2/field_actor.h"
#include "m2/field_player.h"
#include "m2/fieldmap.h"
#include "m2/game_comm_sys.h"
#include "m2/game_data.h"
#include "m2/hollow_rival.h"
#include "m2/misc_save.h"
#include "m2/player_info.h"
#include "m2/qjl_net.h"
#include "m2/union_actor.h"
#include "m2/union_eff.h"
#include "m2/union_main.h"
#include "m2/union_subdisp.h"
#include "m2/field_subscreen.h"
#include "m2/field_subscreen.h"
#include "m2/union_main.h"
#include "m2/union_subdisp.h"
#include "m2/union_situ.h"
#include "m2/text_rnd.h"
#include "m2/wifi_list.h"
#include "os/os_system.h"

namespace union_actor_test {

using namespace QZ_NS;

constexpr u32 kOwnId = 0x00051E77;
// The kit's spots: entry i at (4 + 5 (i % 5), 8 or 18); members on the
// diagonals around it.
constexpr s32 kSpotX0 = 4, kSpotZ0 = 8;
// Indexed by a machine's position in its group, with 0 as the sender on the spot itself. Position
// 1 of entry 0 is therefore expected at (4 - 1, 8 - 1) = (3, 7).
const s32 kOffsets[5][2] = {{0, 0}, {-1, -1}, {1, -1}, {-1, 1}, {1, 1}};

// Only the last byte differs between addresses, and Add finds its entry by that byte alone, so two
// beacons alive in the same test need different values.
std::vector<u8> Mac(u8 last) { return {2, 0, 0, 0, 0x10, last}; }

// Boots the room's communication on a scripted radio first and opens the field on top of it. Tests
// then feed beacons in with Add, advance with Frame or Frames, and read the results from the
// room's work, the actor system and the field's effects.
class UnionFigures : public m2test::ScriptedRadioTest {
 protected:
  void SetUp() override {
    ScriptedRadioTest::SetUp();
    StartOnRadio(kOwnId);
    QJL_HeapCreateChild(1, kFieldHeap, 0x40000);
    // This heap has to exist before the next line, which creates the weather heap as its child.
    QJL_HeapCreateChild(1, FIELD_CLACT_HEAP, 0x20000);
    QJL_HeapCreateChild(FIELD_CLACT_HEAP, FIELD_WEATHER_HEAP, 0x6400);
    m2test::KitFieldTest::UseKitFieldArchives();
    if (!std::filesystem::exists("a/0/8/8")) UseKitArchive("a/0/8/8");
    // The room's lower-screen panel prints its rows with the game start's text renderer.
    for (const char *a : {"a/0/2/3", "a/0/0/2"})
      if (!std::filesystem::exists(a)) UseKitArchive(a);
    QJL_TextRndInitColorIndexLUT();
    QJL_TextRndInit(0);
    m2test::KitFieldTest::UseKitActorModels(GSYS_GetGameData(&sys_));
    m2test::HoldKeys(0);
    UnionMain_Boot(&sys_);
    // No field exists yet, so these frames drive only the radio and the communication. The wait is
    // for the main step to have settled, not merely been entered, and is capped at 300 frames so a
    // stuck boot fails instead of hanging.
    for (int i = 0; i < 300 && !(comm->step == GAMECOMM_STEP_MAIN && !comm->stepChanged); i++) Frame();
    ASSERT_EQ(comm->step, GAMECOMM_STEP_MAIN);
    Open(16, 16);
  }
  void TearDown() override {
    // SetUp can stop at a failed assertion before Open has created the field, hence the check. The
    // field goes before the base class takes down the system it was created on.
    if (field_) Field_Free(field_);
    ScriptedRadioTest::TearDown();
  }
  void Open(s32 x, s32 z) {
    PlayerState *state = GSYS_GetPlayerState(&sys_);
    state->zoneId = UNION_ROOM_ZONE;
    // A square is 16 world units wide and positions have 12 fraction bits, so a square number is
    // shifted by 16; 8 << 12 adds half a square to reach the centre. Square 16 gives 16 * 16 + 8 =
    // 264 units.
    state->pos = {(x << 16) + (8 << 12), 0, (z << 16) + (8 << 12)};
    FieldMapControl_LoadZone(&sys_, UNION_ROOM_ZONE);
    if (QJL_HeapGetSize(FIELD_PARTICLE_HEAP) == 0) QJL_HeapCreateChild(1, FIELD_PARTICLE_HEAP, 0xC000);
    field_ = Field_Create(&sys_, kFieldHeap);
    GSYS_SetField(&sys_, field_);
    // Loading advances only through Frame, which runs the field's routines once field_ is set. The
    // field therefore has to be assigned and registered before this loop.
    for (int i = 0; i < 40 && !Field_CheckMapLoadFinished(field_); i++) Frame();
    ASSERT_TRUE(Field_CheckMapLoadFinished(field_));
    ASSERT_NE(field_->unionEff, nullptr);
  }
  // One update of the field (two frames of the main loop: the radio and
  // the room's communication, then the field routine, which updates on
  // every second frame and runs the room then).
  void Frame() {
    // The radio goes first in each half so that the room's update sees the beacons of that same
    // half. The input is refreshed just before the field routine reads it.
    for (int half = 0; half < 2; half++) {
      m2test::ScriptedRadioFrame(comm);
      if (field_) {
        GCTX_HIDUpdate();
        Field_CallRoutines(&sys_, field_);
      }
    }
  }
  void Frames(int n) {
    for (int i = 0; i < n; i++) Frame();
  }
  UnionWork *Work() { return (UnionWork *)GameCommSys_GetWork(comm); }
  // The room takes the wanted kind from its lower-screen panel (mode 2) every other frame.
  void Want(u8 kind) {
    // Both copies have to be written: with only the room's own changed, the panel's old value
    // would replace it at the next transfer.
    UnionMain_SetWantedKind(Work(), kind);
    FieldSubscreen *s = field_ ? Field_GetSubscreen(field_) : nullptr;
    if (s && FieldSubscreen_GetScreenID(s) == 2 && s->work) ((UnionSubdisp *)s->work)->wantedKind = kind;
  }
  UnionBeaconEntry *Add(const m2kit::UnionBeaconSpec &spec, u8 macLast) {
    UnionBeacon b;
    const std::vector<uint8_t> bytes = m2kit::UnionBeaconBytes(spec);
    std::memcpy(b.bytes, bytes.data(), sizeof b.bytes);
    UnionComm_AddBeacon(Work(), &b, Mac(macLast).data());
    // The valid flag is tested as well as the address, because a freed entry can still hold its
    // old bytes. Null means the table has no valid entry for this sender.
    for (UnionBeaconEntry &e : Work()->entries)
      if ((UnionBeacon_GetFlags(&e.beacon) & UNION_FLAG_VALID) && e.mac[5] == macLast) return &e;
    return nullptr;
  }
  // A beacon whose sender is the machine itself (member 0) and, for each
  // address given, a valid group member.
  static m2kit::UnionBeaconSpec Group(u8 sender, std::vector<u8> members = {}) {
    // Members follow the sender from position 1, and view equals position. The low flag bit
    // alternates from 0, so position 1 reads as gender 0 and position 2 as gender 1; the first
    // test relies on both.
    m2kit::UnionBeaconSpec s;
    std::memcpy(s.members[0].mac, Mac(sender).data(), 6);
    s.members[0].flags = UNION_MEMBER_VALID;
    for (u32 i = 0; i < members.size(); i++) {
      std::memcpy(s.members[1 + i].mac, Mac(members[i]).data(), 6);
      s.members[1 + i].flags = UNION_MEMBER_VALID | (i & 1);
      s.members[1 + i].view = (u8)(1 + i);
    }
    return s;
  }
  FieldActor *Figure(const UnionBeaconEntry *e, u32 position) {
    // The lookup goes by actor id, worked out from the entry and the position, instead of by the
    // pointer stored in the entry. It therefore gives null once the figure is gone, even while the
    // entry's address is still at hand.
    return FindFieldActor(GameData_GetActorSystem(GSYS_GetGameData(&sys_)), UnionOneself_GetActorId(e, position));
  }
  u32 Figures() {
    u32 n = 0;
    for (const UnionActorSlot &s : Work()->actors) n += s.inUse;
    return n;
  }
  // Takes grid squares, not world units, and moves the actor directly, without walking.
  void PlacePlayer(s32 x, s32 z) { SetActorGPos(FieldPlayer_GetActor(field_->player), x, 0, z, 0); }
  UnionEff *Eff() { return field_->unionEff; }

  static constexpr HeapID kFieldHeap = 32;
  Field *field_ = nullptr;
};

TEST_F(UnionFigures, ABeaconsGroupWalksInAroundItsSpotAndLeavesWhenItExpires) {
  UnionBeaconEntry *e = Add(Group(0x21, {0x22, 0x23}), 0x21);
  ASSERT_NE(e, nullptr);
  // The expected squares below are those of spot 0, so the test means nothing if the beacon landed
  // in another entry.
  ASSERT_EQ(e->index, 0);
  Frame();
  ASSERT_EQ(Figures(), 3u);
  for (u32 p = 0; p < 3; p++) {
    FieldActor *a = Figure(e, p);
    ASSERT_NE(a, nullptr) << p;
    // Entry 0's ids start at 32, one for each position: 32 is the sender, 33 and 34 its two
    // members. Id 35, asked about further down, belongs to the empty position 3.
    EXPECT_EQ(GetActorUID(a), p + 32);
    EXPECT_EQ(GetGPosX(a), kSpotX0 + kOffsets[p][0]) << p;
    EXPECT_EQ(GetGPosZ(a), kSpotZ0 + kOffsets[p][1]) << p;
    EXPECT_EQ(FldAct_GetObjCode(a), UnionView_GetTrainerType(p)) << p;
    EXPECT_TRUE(UnionActor_IsId(GetActorUID(a)));
    EXPECT_EQ(UnionOneself_IsMemberId(GetActorUID(a)), p != 0);
  }
  // The sender and the members get different movement: code 2 on the spot, code 15 on the
  // diagonals.
  EXPECT_EQ(GetActorMoveCode(Figure(e, 0)), 2);
  EXPECT_EQ(GetActorMoveCode(Figure(e, 1)), 15);
  EXPECT_EQ(UnionOneself_GetActorGender(Work(), 33), 0);
  EXPECT_EQ(UnionOneself_GetActorGender(Work(), 34), 1);
  EXPECT_FALSE(UnionOneself_CanTalkTo(Work(), 32)) << "still walking in";
  Frames(60);
  for (u32 p = 0; p < 3; p++) EXPECT_FALSE(IsActorHidden(Figure(e, p))) << p;
  EXPECT_TRUE(UnionOneself_CanTalkTo(Work(), 32));
  EXPECT_FALSE(UnionOneself_CanTalkTo(Work(), 35)) << "no figure";
  // Not refreshed: the figures leave with the beacon's life and the entry
  // is freed once all have gone.
  Frames(UNION_BEACON_LIFE);
  EXPECT_EQ(Figures(), 0u);
  EXPECT_EQ(Figure(e, 0), nullptr);
  // The entry lies in the room's own table, so it can still be read through this pointer after it
  // has been freed.
  EXPECT_EQ(UnionBeacon_GetFlags(&e->beacon) & UNION_FLAG_VALID, 0);
}

TEST_F(UnionFigures, AGroupSlotsEntryNeverExpires) {
  // The beacon asks this machine for a link once the room walks about: the
  // room holds it as the asker while the question stands.
  for (int i = 0; i < 20 && !(Work()->situ.step == 0 && Work()->situ.phase == UNION_PHASE_RUN); i++) Frame();
  m2kit::UnionBeaconSpec asking = Group(0x31);
  asking.step = 5;
  // The link address is this machine's own, which makes the beacon a question to us and puts its
  // entry in group slot 2.
  OS_GetMacAddress(asking.linkMac);
  UnionBeaconEntry *e = Add(asking, 0x31);
  ASSERT_NE(e, nullptr);
  Frame();
  ASSERT_EQ(Work()->situ.group.slots[2], e);
  // Longer than a whole beacon life without a refresh: an entry outside the group would have run
  // out by now.
  Frames(UNION_BEACON_LIFE + 20);
  ASSERT_EQ(Work()->situ.group.slots[2], e);
  EXPECT_EQ(e->life, UNION_BEACON_LIFE);
  // Even a life already at zero is brought back to 1 while the group holds the entry, so the
  // figure stays and can still be talked to.
  e->life = 0;
  Frame();
  EXPECT_EQ(e->life, 1);
  ASSERT_NE(Figure(e, 0), nullptr);
  EXPECT_TRUE(UnionOneself_CanTalkTo(Work(), UnionOneself_GetActorId(e, 0)));
}

TEST_F(UnionFigures, AMachineInAnotherGroupLeavesItsOwnSpotAndTheOwnMachineGetsNoFigure) {
  UnionBeaconEntry *alone = Add(Group(0x42), 0x42);
  // The lone machine needs a figure on its own spot before the second beacon claims it, otherwise
  // there would be nothing to move.
  Frames(30);
  ASSERT_NE(Figure(alone, 0), nullptr);
  u8 own[6];
  OS_GetMacAddress(own);
  m2kit::UnionBeaconSpec leader = Group(0x41, {0x42});
  // The group has 0x41 as sender, 0x42 at position 1 and this machine at position 2. Position 1
  // has to wait for the old figure to leave, while position 2 stays empty for good.
  std::memcpy(leader.members[2].mac, own, 6);
  leader.members[2].flags = UNION_MEMBER_VALID;
  UnionBeaconEntry *group = Add(leader, 0x41);
  ASSERT_NE(group, nullptr);
  Frame();
  // The new group's beacon cuts the old entry's life short instead of freeing it at once, which
  // gives the figure time to walk out.
  EXPECT_EQ(alone->life, 1) << "expires on the next count-down";
  EXPECT_EQ(group->actors[1], nullptr) << "listed by its own beacon still";
  EXPECT_EQ(group->actors[2], nullptr) << "the own machine";
  Frames(60);
  EXPECT_EQ(Figure(alone, 0), nullptr);
  EXPECT_NE(Figure(group, 1), nullptr) << "walks in with its new group";
  EXPECT_EQ(Figure(group, 2), nullptr);
}

TEST_F(UnionFigures, AFigureWaitsWhileThePlayerStandsOnItsSquare) {
  PlacePlayer(kSpotX0, kSpotZ0);
  UnionBeaconEntry *e = Add(Group(0x51), 0x51);
  Frames(20);
  ASSERT_NE(Figure(e, 0), nullptr);
  // The figure is created at once but kept hidden, so it holds its slot and id while it waits for
  // the square.
  EXPECT_TRUE(IsActorHidden(Figure(e, 0)));
  // Two squares aside is enough to free the spot, and the figure then comes in without a new
  // beacon.
  PlacePlayer(kSpotX0 + 2, kSpotZ0);
  Frames(40);
  EXPECT_FALSE(IsActorHidden(Figure(e, 0)));
}

TEST_F(UnionFigures, TheSenderOfAnOpenGroupHopsForTheWantedKind) {
  // Activity 20 is of kind 1 and takes four players, so 2 negotiated leave room and 4 do not.
  // Activity 2 has no kind of its own (0); there the beacon's wantedKind of 3 is what has to
  // match.
  struct Case {
    const char *what;
    u8 activity, members, wanted;
    bool hops;
  } cases[] = {
      {"four-player battle with room", 20, 2, 1, true},
      {"four-player battle full", 20, 4, 1, false},
      {"another kind wanted", 20, 2, 2, false},
      {"nothing wanted", 20, 2, 0, false},
      {"a card chat: the kind it advertises", 2, 1, 3, true},
  };
  // Each case gets a new address, so its beacon cannot be taken for a refresh of the one before.
  u8 mac = 0x60;
  for (const Case &k : cases) {
    SCOPED_TRACE(k.what);
    m2kit::UnionBeaconSpec s = Group(++mac);
    s.activity = k.activity;
    s.negotiated = k.members;
    s.wantedKind = k.activity == 2 ? 3 : 0;
    UnionBeaconEntry *e = Add(s, mac);
    ASSERT_NE(e, nullptr);
    Work()->situ.group.slots[0] = e;  // stays while the case runs
    Want(k.wanted);
    bool hopped = false;
    for (int i = 0; i < 80; i++) {
      Frame();
      FieldActor *a = Figure(e, 0);
      // Slot 0 is the sender's because every case starts with no figures. Command 49 is the hop,
      // and it counts only once the figure has walked in and is idle.
      if (a && Work()->actors[0].step == UNION_ACTOR_IDLE && FldAct_CheckAcmdSet(a) && FldAct_GetAcmd(a) == 49) hopped = true;
    }
    EXPECT_EQ(hopped, k.hops);
    Work()->situ.group.slots[0] = nullptr;
    Want(0);
    // With the group slot released the beacon runs out; the extra 60 frames let the figure walk
    // off, so the next case finds slot 0 free.
    Frames(UNION_BEACON_LIFE + 60);
    ASSERT_EQ(Figures(), 0u);
  }
}

TEST_F(UnionFigures, TalkingTurnsTheFigureToThePlayerUntilTheTalkEnds) {
  UnionBeaconEntry *e = Add(Group(0x71), 0x71);
  Frames(60);
  FieldActor *a = Figure(e, 0);
  ASSERT_NE(a, nullptr);
  FieldPlayer_SetDirection(field_->player, 2);
  // The room compares this with actor ids; -1 stands for nobody and ends the talk below.
  Work()->situ.group.talkTargetId = (s16)GetActorUID(a);
  Frames(30);
  EXPECT_TRUE(CheckActorFlag(a, FLDACT_FACE_LOCKED));
  // The player was set to direction 2, so the figure has to take the opposite one, 3.
  EXPECT_EQ(GetActorFaceDir(a), 3u) << "faces a player looking west";
  Work()->situ.group.talkTargetId = -1;
  Frames(10);
  EXPECT_FALSE(CheckActorFlag(a, FLDACT_FACE_LOCKED));
  EXPECT_EQ(Work()->actors[0].step, UNION_ACTOR_IDLE);
}

TEST_F(UnionFigures, TheFocusGoesOnTheTouchedSenderOnceAndLastsNinetyFrames) {
  UnionBeaconEntry *e = Add(Group(0x81, {0x82}), 0x81);
  Frames(60);
  // 0x82 is the member at position 1, not the sender, which shows that the request is matched
  // against every machine in a group.
  std::memcpy(Work()->situ.focusMac, Mac(0x82).data(), 6);
  Frame();
  EXPECT_EQ(Eff()->focus.figure, Figure(e, 1));
  EXPECT_NE(Eff()->focus.actor, nullptr);
  // The address is wiped once handled; if it stayed, the focus would be started again on every
  // update and never end.
  for (u8 b : Work()->situ.focusMac) EXPECT_EQ(b, 0);
  // No figure has this address: the request is dropped all the same.
  std::memcpy(Work()->situ.focusMac, Mac(0x99).data(), 6);
  Frame();
  for (u8 b : Work()->situ.focusMac) EXPECT_EQ(b, 0);
  // A request that matches nobody leaves the running focus on its figure.
  EXPECT_EQ(Eff()->focus.figure, Figure(e, 1));
  Frames(UNION_EFF_FOCUS_FRAMES);
  EXPECT_EQ(Eff()->focus.actor, nullptr) << "ends though the figure stays";
  EXPECT_NE(Figure(e, 1), nullptr);
}

TEST_F(UnionFigures, FriendsAndMetTrainersAreMarkedUntilTheirFigureGoes) {
  GameData *gd = GSYS_GetGameData(&sys_);
  m2kit::UnionBeaconSpec met = Group(0x91);
  met.trainerId = 0x1234;
  // Only this trainer id is in the save's list, so of the two beacons just the one carrying 0x1234
  // may be marked.
  Misc_AddMetTrainer((MiscBlock *)getHollow_RivalData(GameData_GetSaveControl(gd)), 0x1234);
  m2kit::UnionBeaconSpec stranger = Group(0x92);
  stranger.trainerId = 0x4321;
  UnionBeaconEntry *m = Add(met, 0x91);
  UnionBeaconEntry *s = Add(stranger, 0x92);
  Frame();
  u32 marks = 0;
  for (const UnionEffSlot &slot : Eff()->marks)
    if (slot.actor) {
      marks++;
      EXPECT_EQ(slot.figure, Figure(m, 0));
    }
  EXPECT_EQ(marks, 1u);
  (void)s;
  // The room's field-in restores the marks after a map load.
  for (UnionEffSlot &slot : Eff()->marks) UnionEff_RemoveMark(Eff(), slot.figure);
  // All marks were removed just before, so the restored one takes the first slot.
  UnionOneself_UpdateMarks(Work(), gd, field_);
  EXPECT_EQ(Eff()->marks[0].figure, Figure(m, 0));
  Frames(UNION_BEACON_LIFE + 60);
  for (const UnionEffSlot &slot : Eff()->marks) EXPECT_EQ(slot.actor, nullptr);
}

TEST_F(UnionFigures, FiftyFiguresFillTheSlotsAndAMemberPastThemGetsNone) {
  for (u8 b = 0; b < 11; b++) {
    // Eleven groups of five are 55 machines, with last bytes from 0xA0 to 0xD6. The first ten
    // groups already use up the fifty figure slots.
    m2kit::UnionBeaconSpec s = Group((u8)(0xA0 + 5 * b), {(u8)(0xA1 + 5 * b), (u8)(0xA2 + 5 * b), (u8)(0xA3 + 5 * b),
                                                           (u8)(0xA4 + 5 * b)});
    Add(s, (u8)(0xA0 + 5 * b));
  }
  Frame();
  EXPECT_EQ(Figures(), UNION_ACTOR_SLOTS) << "the eleventh machine waits for room";
  // The table cleared under the figures (as the colosseum's end does before
  // its figures are dropped) leaves no slot for a newcomer.
  UnionComm_ClearBeacons(Work());
  testing::internal::CaptureStderr();
  UnionBeaconEntry *late = Add(Group(0x10), 0x10);
  Frame();
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("no figure left"), std::string::npos) << err;
  EXPECT_EQ(late->actors[0], nullptr);
  // This drops the figures directly, without waiting for them to walk out.
  UnionOneself_ClearActors(Work());
  EXPECT_EQ(Figures(), 0u);
}

}  // namespace union_actor_test

namespace union_actor_test {

TEST_F(UnionFigures, AnEleventhMarkTakesTheOldestsPlaceAndASecondFocusTheFirsts) {
  FldActSys *actors = GameData_GetActorSystem(GSYS_GetGameData(&sys_));
  std::vector<FieldActor *> figures;
  for (u32 i = 0; i < 11; i++) figures.push_back(CreateNewActorByParam(actors, 2 + (s32)i, 2, 0, 100 + i, 1, 0, UNION_ROOM_ZONE));
  // i % 2 alternates the two kinds of mark. The eleventh call finds every slot taken and reuses
  // the one filled first, that of figures[0].
  for (u32 i = 0; i < 11; i++) UnionEff_AddMark(Eff(), figures[i], i % 2);
  u32 shown = 0;
  for (const UnionEffSlot &s : Eff()->marks) {
    shown += s.actor != nullptr;
    EXPECT_NE(s.figure, figures[0]) << "the oldest gave way";
  }
  EXPECT_EQ(shown, UNION_EFF_MARKS);
  UnionEff_AddFocus(Eff(), figures[1]);
  UnionEff_AddFocus(Eff(), figures[2]);
  EXPECT_EQ(Eff()->focus.figure, figures[2]);
  // There is a single focus; the second call replaces the first and its order is 1 again, not 2.
  EXPECT_EQ(Eff()->focus.order, 1);
  // A deleted figure loses its mark on the next update; the rest stay.
  DeleteActor(figures[5]);
  Frame();
  shown = 0;
  for (const UnionEffSlot &s : Eff()->marks) {
    shown += s.actor != nullptr;
    if (s.actor) {
      EXPECT_NE(s.figure, figures[5]);
    }
  }
  // One fewer than before: the freed slot stays empty, since the mark pushed out earlier does not
  // come back.
  EXPECT_EQ(shown, UNION_EFF_MARKS - 1);
  UnionEff_Draw(Eff());
  // Every entry point takes a map without the effects.
  UnionEff_AddMark(nullptr, figures[1], 0);
  UnionEff_AddFocus(nullptr, figures[1]);
  UnionEff_Update(nullptr);
  UnionEff_Draw(nullptr);
  UnionEff_Free(nullptr);
}

TEST_F(UnionFigures, TheExitSpotIsASquareAndTheColosseumExitsWholeUnits) {
  // entry2 and entry4 are the expected answers for a two-player and a four-player colosseum.
  // Square (12, 12) counts only for four, with index 3.
  struct Case {
    s32 x, z;
    BOOL exit;
    BOOL entry2, entry4;
    u32 index;
  } cases[] = {
      {16, 28, TRUE, FALSE, FALSE, 0},  {16, 27, FALSE, FALSE, FALSE, 0}, {10, 10, FALSE, TRUE, TRUE, 0},
      {12, 10, FALSE, TRUE, TRUE, 1},   {12, 12, FALSE, FALSE, TRUE, 3},
  };
  for (const Case &k : cases) {
    SCOPED_TRACE(testing::Message() << k.x << "," << k.z);
    PlacePlayer(k.x, k.z);
    VEC_Vec at = {(k.x << 16) + (8 << 12), 0, (k.z << 16) + (8 << 12)};
    // The grid square was set just above; the world position is set to the centre of the same
    // square so that the two agree.
    FieldPlayer_SetWPos(field_->player, &at);
    EXPECT_EQ(UnionEff_IsPlayerOnSpot(field_), k.exit);
    // Starts at 9, which is no valid answer, so the check below proves that a failed query writes
    // 0 instead of leaving the value alone.
    u32 index = 9;
    EXPECT_EQ(UnionEff_GetEntrySpot(field_, 2, &index), k.entry2);
    if (!k.entry2) {
      EXPECT_EQ(index, 0u);
    }
    EXPECT_EQ(UnionEff_GetEntrySpot(field_, 4, &index), k.entry4);
    EXPECT_EQ(index, k.entry4 ? k.index : 0u);
  }
  // The colosseum's exits are whole world units: (88, 248) in zone 150 and
  // not one unit beside it; elsewhere its other table.
  VEC_Vec at = {88 << 12, 0, 248 << 12};
  FieldPlayer_SetWPos(field_->player, &at);
  field_->zoneId = 150;
  EXPECT_TRUE(UnionEff_IsOnSeatSpot(field_));
  at.x = 89 << 12;
  FieldPlayer_SetWPos(field_->player, &at);
  EXPECT_FALSE(UnionEff_IsOnSeatSpot(field_));
  // The fraction is dropped before comparing, so a position just short of 41 still counts as 40.
  // That x is an exit in zone 151 but not in zone 150.
  at.x = (40 << 12) + 0xFFF;
  FieldPlayer_SetWPos(field_->player, &at);
  EXPECT_FALSE(UnionEff_IsOnSeatSpot(field_));
  field_->zoneId = 151;
  EXPECT_TRUE(UnionEff_IsOnSeatSpot(field_));
  // The zone is put back before TearDown frees the field.
  field_->zoneId = UNION_ROOM_ZONE;
}

TEST(UnionEffQueries, KindsAndTheColosseumsLeavingCount) {
  const u8 kinds[27] = {0, 0, 0, 4, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 5, 3};
  for (u32 a = 0; a < 27; a++) EXPECT_EQ(UnionEff_GetKindStep(a), kinds[a]) << a;
  // One past the last activity gives 0, the same as an activity without a kind.
  EXPECT_EQ(UnionEff_GetKindStep(27), 0);
  ColosseumWork c = {};
  // No layer: nobody negotiated. An empty member mask (two players) lets
  // everyone go at once; with members it waits for them.
  EXPECT_TRUE(UnionEff_AreAllColosseumMembersLeaving(&c));
  c.leavingState = 0x3;
  EXPECT_TRUE(UnionEff_AreAllColosseumMembersLeaving(&c)) << "nobody negotiated either";
  EXPECT_FALSE(UnionEff_IsAnyColosseumMemberLeaving(&c));
  c.left[2] = 1;
  EXPECT_TRUE(UnionEff_IsAnyColosseumMemberLeaving(&c));
  c.positionsReceived = 1;
  EXPECT_TRUE(UnionEff_AreColosseumPositionsReceived(&c));
  UnionEff_ClearColosseumPositionsReceived(&c);
  EXPECT_FALSE(UnionEff_AreColosseumPositionsReceived(&c));
}

}  // namespace union_actor_test

namespace union_actor_test {

TEST_F(UnionFigures, ColosseumStatusesMoveTheOtherPlayersFiguresButNeverTheOwn) {
  GameData *gd = GSYS_GetGameData(&sys_);
  ColosseumWork *c = Colosseum_Create(gd, &sys_, GetGameDataPlayerInfo(gd), FALSE);
  // The figures' actor system has to be ready before a status can turn into a figure.
  CommPlayer_CreateActSysIfReady(c->players);
  PlayerInfo female = {};
  female.sex = 1;
  // Member 1's player data is what decides the look of its figure, so it has to be in place before
  // the first update creates one.
  std::memcpy(c->members[1].bytes, &female, sizeof female);
  CommPlayerStatus status = {};
  status.pos = {5 << 16, 0, 6 << 16};
  // Both machines get the same status, so only the rule about the own machine, number 0 here, can
  // explain why just one figure appears.
  Colosseum_StoreChoice(c, 0, &status);
  Colosseum_StoreChoice(c, 1, &status);
  UnionEff_UpdateColosseumCommPlayers(c);
  EXPECT_FALSE(CommPlayer_IsActive(c->players, 0)) << "the own machine has no linked figure";
  ASSERT_TRUE(CommPlayer_IsActive(c->players, 1));
  EXPECT_EQ(c->players->members[1].objCode, UnionEff_GetMemberLook(&female));
  EXPECT_EQ(UnionEff_GetMemberLook(&female), 240) << "this copy's edition";
  // The next status moves the figure already there; none new is taken twice.
  status.pos.x = 7 << 16;
  Colosseum_StoreChoice(c, 1, &status);
  UnionEff_UpdateColosseumCommPlayers(c);
  EXPECT_EQ(c->players->members[1].pos.x, 7 << 16);
  status.pos.x = 9 << 16;
  // Writing past Colosseum_StoreChoice leaves the received mark unset, so the update must ignore
  // the new x of 9 and keep the figure at 7.
  std::memcpy(c->statuses[1], &status, sizeof status);  // stored but not marked received
  UnionEff_UpdateColosseumCommPlayers(c);
  EXPECT_EQ(c->players->members[1].pos.x, 7 << 16);
  Colosseum_Free(c, &sys_);
}

}  // namespace union_actor_test

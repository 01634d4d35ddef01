// The endless dungeon's zones through the real field: the kit's room zones
// (470 + room kind) and lobby (478) opened by the field process, and the
// dungeon's script commands run by the script machine.
#include <cstring>
#include <set>
#include <utility>
#include <vector>

#include "gym_zone_fixture.h"
#include "hid_frames.h"

#include "m2/btl_setup.h"
#include "m2/event_battle.h"
#include "m2/field_actor.h"
#include "m2/field_exp_obj.h"
#include "m2/field_proc_link.h"
#include "m2/field_subscreen.h"
#include "m2/fieldmap.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/halox_save.h"
#include "m2/infinity_dungeon.h"
#include "m2/key_data_save.h"
#include "m2/script_event.h"
#include "m2/services.h"
#include "m2/trainer_data.h"
#include "m2/vsk.h"

namespace m2test {
extern bool gQuietRing;
}  // namespace m2test

namespace infinity_dungeon_field_test {

using namespace QZ_NS;

// The zones' scripts (see the kit).
enum : u16 { kUp = 1, kDown = 2, kPrev = 3, kNext = 4, kLeave = 5, kFloor = 6, kWalls = 7 };
enum : u16 { kDoorOpen = 8, kDoorClose = 9, kMachine = 10, kLift = 11, kDownShown = 12, kSpeakerLine = 13 };
constexpr u32 kRoomZone = 470, kLobby = 478, kWindZone = 350;
constexpr u32 kSideActor = 209, kFirstPerson = 176;

class DungeonZone : public m2test::GymZone {
 protected:
  void SetUp() override {
    GymZone::SetUp();
    for (const char *a : {"a/2/6/1", "a/2/6/2", "a/2/8/7", "a/0/0/2", "a/0/1/6", "a/0/1/7", "a/0/1/8", "a/0/2/3"})
      if (!std::filesystem::exists(a)) UseKitArchive(a);
    m2test::gQuietRing = true;
    KeyDataSave_SetSeed(Keys(), 0x1234);
  }
  void TearDown() override {
    m2test::gQuietRing = false;
    GymZone::TearDown();
  }
  KeyDataSave *Keys() { return getKeyDataBlkAddress(GameData_GetSaveControl(GSYS_GetGameData(&sys_))); }
  // The first floor of a new player is the kit's fixed one: start 0, goal
  // 1, the target's room 2 and room 5 below the goal.
  Field *InRoom(u32 floor, u32 room, u32 kind) {
    KeyDataSave_SetFloor(Keys(), floor);
    KeyDataSave_SetRoom(Keys(), room);
    Field *field = EnterZone(kRoomZone + kind);
    EXPECT_NE(InfinityDungeonGimmick_GetWork(field), nullptr);
    return field;
  }
  Field *Now() { return GSYS_GetField(&sys_); }
  InfinityDungeonGimmickWork *Work() { return InfinityDungeonGimmick_GetWork(Now()); }
  std::vector<FieldActor *> Actors(u32 id) {
    std::vector<FieldActor *> out;
    FieldActor *a = nullptr;
    u32 i = 0;
    while (NextActor(Field_GetActorSystem(Now()), &a, &i))
      if (GetActorUID(a) == id) out.push_back(a);
    return out;
  }
  std::set<std::pair<s32, s32>> SidePlaces() {
    std::set<std::pair<s32, s32>> out;
    for (FieldActor *a : Actors(kSideActor)) out.insert({a->defaultGPos[0], a->defaultGPos[2]});
    return out;
  }
  std::vector<bool> Walls() {
    std::vector<bool> out;
    for (FieldPropHandle *h : Work()->walls) out.push_back(h != nullptr);
    return out;
  }
  bool Shown(u32 model) { return !FieldExpObj_IsActorHidden(Set(Now()), 0, model); }
  const FieldExpObjAnm *Anm(u32 model, u32 n) { return FieldExpObj_GetAnmInfo(Set(Now()), 0, model, n); }
  FX_fx32 Frame(u32 model, u32 n) { return FieldExpObj_GetAnmFrame(Set(Now()), 0, model, n); }
  void BeatTarget() {
    const InfinityDungeon *d = InfinityDungeonGimmick_GetDungeon(Now());
    KeyDataSave_SetTrainerDefeated(Keys(), d->targetFloor, d->targetSlot, TRUE);
  }
  u32 OwnCity() { return GameData_GetMyCity(GSYS_GetGameData(&sys_)); }
  bool Morvane() { return OwnCity() == 0; }
  std::pair<s32, s32> PlayerTile() {
    const VEC_Vec v = PlayerPos(Now());
    return {v.x >> 16, v.z >> 16};
  }
};

// Down from the goal into the room below it: walls on the closed sides,
// three side actors across the open up side while the target stands, the
// people of the record's slots, and the lift. Once the target is beaten
// the same room, entered again, leaves the middle free and shows the lift
// at its end.
TEST_F(DungeonZone, TheRoomBelowTheGoalIsBuiltFromTheRecordBeforeAndAfterTheTarget) {
  InRoom(0, 1, DUNGEON_ROOM_GOAL);
  EXPECT_TRUE(SidePlaces().empty()) << "the goal room has none";
  ASSERT_GE(Script(kDown), 0);
  EXPECT_EQ(Field_GetPlayerStateZoneID(Now()), kRoomZone + DUNGEON_ROOM_ORDINARY);
  EXPECT_EQ(KeyDataSave_GetRoom(Keys()), 5u);
  EXPECT_EQ(PlayerTile(), std::make_pair(2 + 1, 2 + 4)) << "the arrival of kind 4 going down";
  EXPECT_EQ(Walls(), (std::vector<bool>{false, true, true, false})) << "up is open below the goal; down, index + 1 shut";
  const std::set<std::pair<s32, s32>> before{{7, 1}, {8, 1}, {9, 1}, {8, 14}, {14, 7}, {14, 8}, {14, 9}};
  EXPECT_EQ(SidePlaces(), before);
  // Room 2 holds slots 0-2, so room 5's two people are slots 3 and 4.
  const InfinityDungeon *d = InfinityDungeonGimmick_GetDungeon(Now());
  for (u32 slot : {3u, 4u}) {
    std::vector<FieldActor *> p = Actors(kFirstPerson + slot);
    ASSERT_EQ(p.size(), 1u) << slot;
    EXPECT_EQ(p[0]->scriptId, 10745);
    EXPECT_EQ(p[0]->defaultGPos[0], (s16)(3 + 2 * (slot - 3)));
    EXPECT_EQ(InfinityDungeon_GetTrainerId(d, 0, slot), 100 + slot);
  }
  EXPECT_TRUE(Actors(kFirstPerson + 5).empty());
  EXPECT_TRUE(Shown(3)) << "the lift below the goal";
  EXPECT_NE(Anm(3, 0)->anm, nullptr);
  EXPECT_EQ(Frame(3, 0), 0);

  BeatTarget();
  ASSERT_GE(Script(kUp), 0);
  EXPECT_EQ(KeyDataSave_GetRoom(Keys()), 1u);
  ASSERT_GE(Script(kDown), 0);
  std::set<std::pair<s32, s32>> after = before;
  after.erase({8, 1});
  EXPECT_EQ(SidePlaces(), after) << "the middle of the up side is free";
  EXPECT_EQ(Frame(3, 0), FieldExpObjAnm_GetLastFrame(Anm(3, 0)));
  EXPECT_EQ(Actors(kFirstPerson + 3).size(), 1u) << "people are rebuilt after every room change";
}

// Moves by direction: only the grid's edge stops one, a row's end does not.
TEST_F(DungeonZone, RoomChangesByDirection) {
  struct Case {
    u32 room, kind;
    u16 script;
    u32 next;
  } cases[] = {
      {4, 4, kPrev, 3},  // index 4 to 3, the end of the row above
      {2, 4, kUp, 2},    // past the top: stays
      {15, 4, kNext, 15},
      {2, 4, kPrev, 1},
      {1, 1, kDownShown, 5},  // the map's own transitions
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.room * 10 + c.script);
    Field *field = InRoom(0, c.room, c.kind);
    ASSERT_GE(Script(c.script), 0);
    EXPECT_EQ(KeyDataSave_GetRoom(Keys()), c.next);
    const InfinityDungeonRoom *r = InfinityDungeon_GetRoom(InfinityDungeonGimmick_GetDungeon(Now()), 0, c.next);
    EXPECT_EQ(Field_GetPlayerStateZoneID(Now()), kRoomZone + r->kind);
    Leave(Now());
    (void)field;
  }
}

// A floor change goes to the new floor's start room at the start position,
// regenerates the record for it, and builds the start room's walls as its
// doors give; a reload keeps the floor and the same record. Past the first
// progress the floors are generated.
TEST_F(DungeonZone, AFloorChangeArrivesInTheStartRoomAndAReloadKeepsIt) {
  KeyDataSave_SetProgress(Keys(), 2, 0);
  KeyDataSave_SetProgress(Keys(), 2, 1);
  InRoom(0, 5, DUNGEON_ROOM_ORDINARY);
  Wk(0x4000) = 3;
  ASSERT_GE(Script(kFloor), 0);
  EXPECT_EQ(KeyDataSave_GetFloorInArea(Keys()), 3u);
  EXPECT_EQ(Field_GetPlayerStateZoneID(Now()), kRoomZone + DUNGEON_ROOM_START);
  EXPECT_EQ(PlayerTile(), Morvane() ? std::make_pair(5, 5) : std::make_pair(6, 6)) << "the kind's start";
  const InfinityDungeon *d = InfinityDungeonGimmick_GetDungeon(Now());
  ASSERT_NE(d, nullptr);
  const u32 room = KeyDataSave_GetRoom(Keys());
  const InfinityDungeonRoom *r = InfinityDungeon_GetRoom(d, 3, room);
  EXPECT_EQ(r->kind, DUNGEON_ROOM_START);
  EXPECT_EQ(room, 0u);
  EXPECT_EQ(Walls(), (std::vector<bool>{false, !r->doors[1], !r->doors[2], !r->doors[3]}));
  static InfinityDungeon expected;
  InfinityDungeonGimmick_SetupDungeon(&expected, GSYS_GetGameData(&sys_));
  EXPECT_EQ(std::memcmp(&expected, d, sizeof expected), 0) << "the record of the run's seed";

  Field *field = Reload(Now());
  EXPECT_EQ(KeyDataSave_GetFloorInArea(Keys()), 3u);
  EXPECT_EQ(std::memcmp(&expected, InfinityDungeonGimmick_GetDungeon(field), sizeof expected), 0);
  EXPECT_EQ(Walls(), (std::vector<bool>(4, false))) << "the walls come from the events";
  ASSERT_GE(Script(kWalls), 0);
  EXPECT_EQ(Walls(), (std::vector<bool>{false, !r->doors[1], !r->doors[2], !r->doors[3]}));
  ASSERT_GE(Script(kWalls), 0) << "built twice, one wall a side";
  Leave(field);
}

// Leaving the floor lands in the lobby at its arrival, with nobody built;
// the lobby shows the machine's state and the machine event turns it.
TEST_F(DungeonZone, LeavingTheFloorAndTheLobbysMachine) {
  InRoom(0, 0, DUNGEON_ROOM_START);
  ASSERT_GE(Script(kLeave), 0);
  EXPECT_EQ(Field_GetPlayerStateZoneID(Now()), Morvane() ? kLobby : kLobby + 1) << "the kind's lobby";
  EXPECT_EQ(PlayerTile(), std::make_pair(3, 3)) << "entry 0 for area 0";
  EXPECT_TRUE(SidePlaces().empty());
  EXPECT_EQ(Walls(), (std::vector<bool>(4, false)));
  EXPECT_FALSE(Shown(1));
  EXPECT_TRUE(Shown(2)) << "progress 0: the machine's first state";
  EXPECT_FALSE(Shown(3)) << "never the lift here";
  ASSERT_GE(Script(kMachine), 0);
  EXPECT_TRUE(Shown(1));
  EXPECT_FALSE(Shown(2));
  // At progress 5 the lobby opens with the second state.
  KeyDataSave_SetProgress(Keys(), 5, OwnCity());
  Reload(Now());
  EXPECT_TRUE(Shown(1));
  EXPECT_FALSE(Shown(2));
  Leave(Now());
}

// The door opens to frame 14 and closes from 15 to 29; the lift runs and
// puts the room's walls back.
TEST_F(DungeonZone, TheDoorAndTheLift) {
  InRoom(0, 1, DUNGEON_ROOM_GOAL);
  ASSERT_GE(Script(kDown), 0);
  ASSERT_GE(Script(kDoorOpen), 0);
  EXPECT_TRUE(Anm(0, 0)->paused);
  EXPECT_GE(Frame(0, 0), 0xE000);
  EXPECT_LT(Frame(0, 0), 0xF000);
  ASSERT_GE(Script(kDoorClose), 0);
  EXPECT_GE(Frame(0, 0), 0x1D000);
  const std::vector<bool> walls = Walls();
  const int frames = Script(kLift);
  ASSERT_GE(frames, 0);
  EXPECT_GT(frames, 4);
  EXPECT_EQ(Walls(), walls);
  EXPECT_FALSE(Shown(3)) << "the lift is put away";
  for (FieldActor *a : Actors(kSideActor)) EXPECT_FALSE(IsActorHidden(a));
  Leave(Now());
}

// A person of room 5 (slot 3, kit trainer 103 of class 2: object code 102,
// the floor hint with message 2) talks through its script: the target
// stands on this floor. Its battle draws the same two creatures at the
// same level every time, within the area's levels.
TEST_F(DungeonZone, APersonsLineAndBattleComeFromTheRunsRecord) {
  InRoom(0, 1, DUNGEON_ROOM_GOAL);
  ASSERT_GE(Script(kDown), 0);
  std::vector<FieldActor *> people = Actors(kFirstPerson + 3);
  ASSERT_EQ(people.size(), 1u);
  EXPECT_EQ(FldAct_GetObjCode(people[0]), 102);
  GSYS_SetNowEvent(&sys_, EventScriptCall_Create(&sys_, kSpeakerLine, people[0]));
  for (int i = 0; i < 30 && GSYS_CheckNowEvent(&sys_); i++) Frames(1);
  ASSERT_FALSE(GSYS_CheckNowEvent(&sys_));
  EXPECT_EQ(Wk(0x4001), 176 + 2);

  std::vector<std::vector<u32>> teams;
  for (int round = 0; round < 2; round++) {
    GameEvent *battle = InfinityDungeon_CreateBattleEvent(&sys_, Now(), 3);
    ASSERT_NE(battle, nullptr);
    BattleCallWork *call = (BattleCallWork *)GameEvent_GetData(battle);
    EXPECT_EQ(call->callerHandlesDefeat, 1u);
    BtlSetup *setup = call->setup;
    ASSERT_NE(setup->trainers[1], nullptr);
    EXPECT_EQ(setup->trainers[1]->trainerId, 103u);
    VoskParty *enemy = setup->parties[1];
    ASSERT_EQ(VoskParty_GetVskCount(enemy), 2u);
    std::vector<u32> team;
    for (u32 i = 0; i < 2; i++) {
      PartyVsk *c = VoskParty_GetVsk(enemy, i);
      team.push_back(VoskParty_GetParam(c, 5, nullptr));
      team.push_back(VoskParty_GetLevel(c));
      EXPECT_GE(VoskParty_GetLevel(c), 10u);
      EXPECT_LE(VoskParty_GetLevel(c), 12u);
    }
    teams.push_back(team);
    EventBattleCall_ReleaseBtlSetup(call);
    GameEvent_Free(battle);
  }
  EXPECT_EQ(teams[0], teams[1]);
  Leave(Now());
}

// The retire question on the lower screen: the first item answers 5 and
// goes back to the lower screen the field had when that was the mission
// view or the beacon view, else to the hub; the second answers 0 and opens
// the menu. A key held while the screen comes up is no answer.
TEST_F(DungeonZone, TheRetireQuestionAnswersByTheChosenItem) {
  struct Case {
    s32 mode;
    bool second;
    s32 answer;
    u32 screen;
  } cases[] = {{10, false, 5, 10}, {4, false, 5, 4}, {1, false, 5, 0}, {0, false, 5, 0}, {10, true, 0, 1}};
  QJL_TextRndInit(0);  // the renderer the game's start makes, for the menu's texts
  for (const Case &c : cases) {
    SCOPED_TRACE(c.mode * 10 + c.second);
    // With the player's device on, the hub and the beacon view are shown.
    HaloxSettings_SetOn(HaloxSettings_GetFromGameData(GSYS_GetGameData(&sys_)), TRUE);
    Field *field = InRoom(0, 0, DUNGEON_ROOM_START);
    FieldSubscreen *sub = Field_GetSubscreen(field);
    s32 answer = -1;
    GSYS_SetNowEvent(&sys_, InfDungeonRetire_CreateEvent(&sys_, field, c.mode, &answer));
    m2test::HoldKeys(KEY_A);  // held through the change: not an answer
    int frames = 0;
    for (; FieldSubscreen_GetScreenID(sub) != 12 && frames < 120; frames++) Frames(1);
    ASSERT_EQ(FieldSubscreen_GetScreenID(sub), 12u);
    for (; !FieldSubscreen_IsReady(sub) && frames < 120; frames++) Frames(1);
    m2test::HoldKeys(0);
    Frames(2);
    EXPECT_EQ(answer, -1) << "nothing chosen yet";
    EXPECT_TRUE(GSYS_CheckNowEvent(&sys_));
    if (c.second) {
      m2test::HoldKeys(KEY_DOWN);
      Frames(1);
      m2test::HoldKeys(0);
      Frames(1);
    }
    m2test::HoldKeys(KEY_A);
    Frames(1);
    m2test::HoldKeys(0);
    for (frames = 0; GSYS_CheckNowEvent(&sys_) && frames < 120; frames++) Frames(1);
    EXPECT_FALSE(GSYS_CheckNowEvent(&sys_));
    EXPECT_EQ(answer, c.answer);
    EXPECT_EQ(FieldSubscreen_GetScreenID(sub), c.screen);
    EXPECT_EQ(FieldSubscreen_GetReturnSubscreen(sub), 0u) << "the answer is taken";
    Leave(field);
  }
}

// Outside the dungeon's zones every operation does nothing.
TEST_F(DungeonZone, OperationsOutsideTheZoneDoNothing) {
  Field *field = EnterZone(kWindZone);
  EXPECT_EQ(InfinityDungeonGimmick_GetDungeon(field), nullptr);
  EXPECT_EQ(InfinityDungeonGimmick_CreateDoorEvent(&sys_, field, 1, 0), nullptr);
  EXPECT_EQ(InfinityDungeonGimmick_CreateMachineEvent(&sys_, field), nullptr);
  EXPECT_EQ(InfinityDungeonGimmick_CreateLiftEvent(&sys_, field), nullptr);
  static InfinityDungeon record;
  EXPECT_EQ(InfinityDungeonGimmick_CallRoomChange(nullptr, &sys_, &record, 1, 0, 0), nullptr);
  KeyDataSave_SetFloor(Keys(), 2);
  InfinityDungeonGimmick_CallFloorChange(nullptr, &sys_, &record, 4);
  InfinityDungeon_CreateCurrentWalls(&sys_, &record);
  EXPECT_EQ(KeyDataSave_GetFloorInArea(Keys()), 2u) << "the save is left alone";
  EXPECT_EQ(GSYS_GetNowEvent(&sys_), nullptr);
  Leave(field);
  // In a dungeon room, a door slot past the four models gives no event.
  field = InRoom(0, 5, DUNGEON_ROOM_ORDINARY);
  EXPECT_EQ(InfinityDungeonGimmick_CreateDoorEvent(&sys_, field, 1, 4), nullptr);
  Leave(field);
}

}  // namespace infinity_dungeon_field_test

// The endless dungeon's people: the side of a room, and every hint's line
// over a small hand-made record (the target in room 5 of floor 1, the
// goal in room 6 of floor 2, the special trainer of floor 1 in room 10).
#include <filesystem>

#include "game_system_fixture.h"
#include "host/asset.h"

#include "m2/game_data.h"
#include "m2/heap.h"
#include "m2/infinity_dungeon.h"
#include "m2/key_data_save.h"
#include "m2/main.h"
#include "m2/save_control.h"
#include "m2/trainer_data.h"

namespace infinity_dungeon_people_test {

using namespace QZ_NS;

// The kit's object codes 101-109 give hints 0-8 with messages 1-9.
enum : u16 { kDirection = 101, kFloor, kPeople, kSex, kOwnLine, kSpecial, kFixed, kGoal, kPlain, kUnknown = 999 };

class DungeonPeople : public m2test::GameSystemTest {
 protected:
  void SetUp() override {
    GameSystemTest::SetUp();
    QJL_HeapCreateChild(1, DUNGEON_HEAP, 0x4000);
    BuildVarcPathTable();
    QJL_ArcSysInit(sVarcPaths, ARC_COUNT);
    if (!std::filesystem::exists("a/2/6/2")) UseKitArchive("a/2/6/2");
    for (u32 f = 0; f < DUNGEON_FLOORS; f++)
      for (u32 r = 0; r < DUNGEON_ROOMS; r++) d_.rooms[f][r] = {DUNGEON_ROOM_NONE, DUNGEON_ROOM_ORDINARY, {}, {}, (u8)r, {}};
    d_.kind = DUNGEON_KIND_MORVANE2;
    d_.rooms[1][5].type = 1;  // three people: slots 0-2 of floor 1
    d_.targetFloor = 1;
    d_.targetRoom = 5;
    d_.targetSlot = 1;
    d_.rooms[2][6].kind = DUNGEON_ROOM_GOAL;
    d_.specialRooms[1] = 10;
  }
  KeyDataSave *Keys() { return getKeyDataBlkAddress(GameData_GetSaveControl(GSYS_GetGameData(&sys_))); }
  u16 Line(u16 code, u32 floor, u32 room, u8 slot = 20) {
    KeyDataSave_SetFloor(Keys(), floor);
    KeyDataSave_SetRoom(Keys(), room);
    return InfinityDungeon_GetNpcScript(Keys(), &d_, code, slot);
  }
  void Beat(BOOL beaten) { KeyDataSave_SetTrainerDefeated(Keys(), d_.targetFloor, d_.targetSlot, beaten); }
  template <typename T>
  T *Table(const char *name) {
    u32 size = 0;
    return (T *)PORT_AssetTestFind("KXCO", name, &size);
  }
  InfinityDungeon d_{};
};

TEST_F(DungeonPeople, TheSideOfARoomTestsTheColumnThenTheRowThenTheCorners) {
  struct Case {
    u32 current, other, side;
  } cases[] = {{5, 1, 0}, {5, 13, 1}, {5, 5, 1}, {5, 4, 2}, {5, 7, 3},
               {5, 0, 4}, {5, 2, 5}, {5, 8, 6}, {5, 15, 7}, {3, 4, 6}};
  for (const Case &c : cases)
    EXPECT_EQ(InfinityDungeon_GetSideOfRoom(c.current, c.other), c.side) << c.current << " " << c.other;
}

TEST_F(DungeonPeople, EachHintBeforeAndAfterTheTargetIsBeaten) {
  struct Case {
    u16 code;
    u32 floor, room;
    u16 before, after;
  } cases[] = {
      {kDirection, 1, 0, 232 + 1, 480 + 1},  // target down and to index + 1
      {kDirection, 1, 10, 240 + 1, 480 + 1},  // up and to index - 1
      {kDirection, 1, 5, 480 + 1, 480 + 1},  // the speaker stands in the target's room
      {kDirection, 0, 0, 480 + 1, 480 + 1},  // another floor: plain even before
      {kFloor, 0, 0, 160 + 2, 480 + 2},
      {kFloor, 2, 0, 168 + 2, 480 + 2},
      {kFloor, 1, 0, 176 + 2, 480 + 2},
      {kPeople, 0, 0, 272 + 3, 480 + 3},    // three in the target's room
      {kOwnLine, 0, 0, 100 + 5, 480 + 5},   // person 1 of the room: row 1's lines
      {kSpecial, 1, 0, 656 + 6, 656 + 6},   // the special room down and to index + 1
      {kSpecial, 1, 10, 480 + 6, 480 + 6},  // standing in it
      {kFixed, 3, 3, 336 + 7, 336 + 7},
      {kGoal, 2, 0, 520 + 8, 520 + 8},  // several floors: only whether it is this one
      {kGoal, 1, 0, 512 + 8, 512 + 8},
      {kPlain, 1, 0, 480 + 9, 480 + 9},
      {kUnknown, 1, 0, 232, 480},  // no row: the direction hint, message 0
  };
  for (const Case &c : cases) {
    Beat(FALSE);
    EXPECT_EQ(Line(c.code, c.floor, c.room), c.before) << c.code << " floor " << c.floor << " room " << c.room;
    Beat(TRUE);
    EXPECT_EQ(Line(c.code, c.floor, c.room), c.after) << c.code << " floor " << c.floor << " room " << c.room;
  }
}

TEST_F(DungeonPeople, TheTargetItselfGivesTheGoalHintBeatenOrNot) {
  for (BOOL beaten : {FALSE, TRUE}) {
    Beat(beaten);
    EXPECT_EQ(Line(kDirection, 1, 5, 1), 512 + 1);
    EXPECT_EQ(InfinityDungeon_GetNpcScriptIndex(&d_, kFixed, 1, 1), 7u);
    EXPECT_EQ(Line(kDirection, 1, 5, 0), 480 + 1) << "another slot of the room";
  }
}

TEST_F(DungeonPeople, TheFloorHintAndTheSpecialLinesFollowTheKind) {
  d_.kind = DUNGEON_KIND_LUNVANE2;
  EXPECT_EQ(Line(kFloor, 0, 0), 168 + 2);
  EXPECT_EQ(Line(kFloor, 2, 0), 160 + 2);
  EXPECT_EQ(Line(kSpecial, 1, 0), 756 + 6);
}

// Whatever the target trainer's class is, its sex picks the line.
TEST_F(DungeonPeople, TheSexHintReadsTheTargetTrainersClass) {
  // Kit trainer i has class 1 + i % 3; slot 1 of floor 1 holds the id.
  for (u16 id : {0, 1, 2}) {
    d_.trainerIds[1][1] = id;
    EXPECT_EQ(Line(kSex, 0, 0), (TrainerClass_GetSex(1 + id % 3) ? 296 : 288) + 4) << id;
  }
  EXPECT_EQ(QJL_HeapGetAllocationCount(DUNGEON_HEAP), 0u) << "the trainer's data is released";
}

TEST_F(DungeonPeople, InAnAreaOfOneFloorTheGoalHintGivesItsDirection) {
  u8 *floors = Table<u8>("key_data_save_sAreaFloorCounts");
  ASSERT_NE(floors, nullptr);
  floors[0] = 1;
  d_.rooms[2][6].kind = DUNGEON_ROOM_ORDINARY;
  d_.rooms[0][6].kind = DUNGEON_ROOM_GOAL;
  struct Case {
    u32 room;
    u16 line;
  } cases[] = {{2, 536}, {10, 528}, {7, 552}, {5, 544}, {11, 576}, {9, 560}, {3, 584}, {1, 568}};
  for (const Case &c : cases) EXPECT_EQ(Line(kGoal, 0, c.room), c.line + 8) << c.room;
  d_.rooms[0][6].kind = DUNGEON_ROOM_ORDINARY;
  d_.rooms[1][6].kind = DUNGEON_ROOM_GOAL;
  EXPECT_EQ(Line(kGoal, 0, 2), 472 + 8) << "not on the goal floor";
}

TEST_F(DungeonPeople, TheLineAfterABattleDependsOnTheResultOnly) {
  EXPECT_EQ(InfinityDungeon_GetNpcScriptByResult(Keys(), &d_, kFloor, 1), 492 + 2);
  EXPECT_EQ(InfinityDungeon_GetNpcScriptByResult(Keys(), &d_, kFloor, 0), 502 + 2);
  EXPECT_EQ(InfinityDungeon_GetNpcScriptByResult(Keys(), &d_, kUnknown, 2), 502);
}

}  // namespace infinity_dungeon_people_test

// The endless dungeon: the record of one area built again from the run's
// seed (rooms, doors, trainers, target, reward), its queries, and the zone
// gimmick that shows a room and runs the door, machine, lift, room and
// floor events.
#pragma once
#include <cstddef>

#include "base/qz_types.h"
#include "fx/fx_vec.h"
#include "math/math_rand.h"

namespace QZ_NS {

struct Field;
struct FieldPropHandle;
struct FieldExpObj;
struct GameData;
struct GameEvent;
struct GameSystem;
struct KeyDataSave;
struct ScriptWork;

// Several of these are array lengths in the dungeon record, whose size is checked below; others
// are marker values that sit just past a valid range.
enum : u32 {
  DUNGEON_FLOORS = 5,
  DUNGEON_ROOMS = 16,
  DUNGEON_SLOTS = 32,
  DUNGEON_AREAS = 10,
  DUNGEON_CLASSES = 30,
  DUNGEON_ROOM_TYPES = 19,
  // Equal to the number of room types, so it is the first value past the valid types 0 to 18 and
  // must be ruled out before a type is used as an index.
  DUNGEON_ROOM_NONE = 19,
  DUNGEON_TEMPLATE_PEOPLE = 4,
  DUNGEON_TRAINER_ROWS = 640,
  // Ordinary trainers are 0 to 639 and special ones 640 to 659, so 660 is the first number that
  // belongs to neither and can mark an empty place.
  DUNGEON_TRAINER_NONE = 660,
  DUNGEON_SPECIAL_FIRST = 640,
  DUNGEON_SPECIAL_LAST = 659,
  DUNGEON_SPECIALS = 5,
  DUNGEON_KIND_MORVANE2 = 23,
  DUNGEON_KIND_LUNVANE2 = 22,
  DUNGEON_ROOM_START = 0,
  DUNGEON_ROOM_GOAL = 1,
  DUNGEON_ROOM_ORDINARY = 4,
  DUNGEON_WORK_LIST = 500,
  DUNGEON_WALK_STEPS = 100,
  DUNGEON_REWARD_ROWS = 32,
  DUNGEON_HEAP = 21,
  DUNGEON_GIMMICK = 35,
  DUNGEON_NPCS = 21,
  DUNGEON_OBJ_SCRIPTS = 30,
  // Matches the results 0 to 7 of InfinityDungeon_GetSideOfRoom. With four rooms to a row, from
  // room 5 room 1 is 0, room 9 is 1, room 4 is 2, room 6 is 3, and rooms 0, 2, 8 and 10 are 4 to
  // 7.
  DUNGEON_SIDES = 8,
};

// Doors, in this order: up (index - 4), down (index + 4), index + 1, index - 1.
struct InfinityDungeonRoom {
  u8 type;
  u8 kind;
  u8 unused0[2];
  // The last two places are the other way round from the room-change directions: here 2 is index +
  // 1 and 3 is index - 1, while DUNGEON_DIR_PREV is 2 and DUNGEON_DIR_NEXT is 3. A direction must
  // be converted before it is used as an index here.
  s32 doors[4];
  u8 index;
  // Spelled-out padding that brings the record to 24 bytes, a multiple of the four the doors need
  // for alignment.
  u8 unused1[3];
};
static_assert(sizeof(InfinityDungeonRoom) == 24, "the room record");

// Rooms are found by floor and room, trainers and battle seeds by floor and slot. The seeds take
// 16 bytes, the battle seeds 320, the rooms 5 * 16 * 24 = 1920, the trainers 320, the special
// trainers 64 and the special rooms 10, which puts targetFloor at 2650. One byte of padding after
// targetSlot then aligns rewardItem at 2654.
struct InfinityDungeon {
  u32 runSeed;
  u32 creatorSeed;
  u32 layoutSeed;
  u32 rewardSeed;
  // Shares its floor and slot indexes with trainerIds, so an entry here goes with the trainer in
  // the same place there; moving one without the other would pair a trainer with another's seed.
  u16 battleSeeds[DUNGEON_FLOORS][DUNGEON_SLOTS];
  InfinityDungeonRoom rooms[DUNGEON_FLOORS][DUNGEON_ROOMS];
  u16 trainerIds[DUNGEON_FLOORS][DUNGEON_SLOTS];
  // Unlike trainerIds this list has no floor index: its 32 places serve the whole dungeon.
  u16 specialTrainerIds[DUNGEON_SLOTS];
  u16 specialRooms[DUNGEON_FLOORS];
  // Floor, room and slot together name one person, so the three have to be set together.
  u8 targetFloor;
  u8 targetRoom;
  u8 targetSlot;
  u16 rewardItem;
  u8 rewardRank;
  u8 kind;
};
static_assert(sizeof(InfinityDungeon) == 2660 && offsetof(InfinityDungeon, rewardItem) == 2654,
              "the dungeon record");

// Each person takes 12 bytes: the number and its filler make four, then come the two coordinates.
struct InfinityDungeonPerson {
  u16 npc;
  u16 unused;
  s32 x;
  s32 z;
};
struct InfinityDungeonTemplate {
  u8 unused0;
  // The array has four places whatever this says, so loops over a room's people should stop at the
  // count and not at the array's end.
  u8 people;
  u8 unused1[2];
  s32 kind;
  // Four people of 12 bytes after an 8-byte head make the 56 bytes checked below.
  InfinityDungeonPerson person[DUNGEON_TEMPLATE_PEOPLE];
};
static_assert(sizeof(InfinityDungeonTemplate) == 56, "the room template");

// A person row: how a room's person stands, moves and is talked to.
struct InfinityDungeonNpc {
  u16 moveCode;
  u16 eventType;
  u16 direction;
  u16 param0;
  u16 param1;
  // Filler that puts areaWidth at offset 12, where a 32-bit field is aligned.
  u16 unused0;
  s32 areaWidth;
  s32 areaHeight;
  u16 lineBase;
  u16 unused1;
};
static_assert(sizeof(InfinityDungeonNpc) == 24, "the person row");

// The maze digger's walk: a stack of positions and where it stands.
struct InfinityDungeonWalk {
  // The two stacks run in parallel: entry n of stackX and entry n of stackY are one position.
  s32 stackX[DUNGEON_WALK_STEPS];
  s32 stackY[DUNGEON_WALK_STEPS];
  // This is the index of the newest entry and not a count. The first push goes to 0 and the last
  // that fits goes to 99; popping is allowed only while it is 0 or more.
  s32 top;  // -1: empty
  s32 x, y;
};

// ---- generation

u32 InfinityDungeonGimmick_GetDungeonSize(void);
void InfinityDungeonGimmick_SetupDungeon(InfinityDungeon *dungeon, GameData *gd);
void InfinityDungeonGimmick_SeedDungeon(InfinityDungeon *dungeon, KeyDataSave *keys);
void InfinityDungeon_Seed(InfinityDungeon *dungeon, u32 seed);
// The arguments are in the opposite order from InfinityDungeonGimmick_SeedDungeon: the save comes
// first here.
void InfinityDungeon_Setup(KeyDataSave *keys, InfinityDungeon *dungeon);
// Builds the record for an area directly (the save's progress bytes p0, p1).
void InfinityDungeon_Generate(InfinityDungeon *dungeon, u32 area, u32 p0, u32 p1);
// Draws from the caller's generator and moves it on. The dungeon is rebuilt from a seed, so
// adding, dropping or reordering a draw changes what the later draws on that generator give for
// the same seed.
u32 InfinityDungeonRandom_Next(MATH_RandContext32 *rng, u32 n);
// The list is shuffled in place with the shared generator, so a shuffle also shifts the draws that
// follow it. The three versions differ in the width of the elements.
void InfinityDungeon_ShuffleU8(u8 *list, u32 count, MATH_RandContext32 *rng);
void InfinityDungeon_ShuffleU16(u16 *list, u32 count, MATH_RandContext32 *rng);
void InfinityDungeon_ShuffleU32(u32 *list, u32 count, MATH_RandContext32 *rng);
// Looks without digging: the dungeon and the walk are const, and the answer goes to list and
// count. The list should have room for four directions, one for each door of a room.
void InfinityDungeonWalk_GetDirections(const InfinityDungeon *dungeon, u32 floor, const InfinityDungeonWalk *walk,
                                       s32 width, s32 height, BOOL undugOnly, u32 *list, u32 *count);
// The counterpart that changes things: both the rooms of the floor and the walk are open to
// writing, so directions fetched before a dig are out of date after it.
void InfinityDungeonWalk_Dig(InfinityDungeon *dungeon, u32 floor, InfinityDungeonWalk *walk, u32 direction);

// ---- queries
u32 InfinityDungeon_GetVersion(InfinityDungeon *dungeon);
u16 InfinityDungeon_GetTrainerId(const InfinityDungeon *dungeon, u32 floor, u32 slot);
u16 InfinityDungeon_GetBattleSeed(const InfinityDungeon *dungeon, u32 floor, u32 slot);
// Goes from a room and the person's place in it to the floor-wide slot;
// InfinityDungeon_GetSlotRoom goes back from slot to room. The slot is what the trainer and battle
// seed arrays are indexed by.
u32 InfinityDungeon_GetTrainerSlot(const InfinityDungeon *dungeon, u32 floor, u32 room, u32 person);
u32 InfinityDungeon_GetSlotRoom(const InfinityDungeon *dungeon, u32 floor, u32 slot);
const InfinityDungeonRoom *InfinityDungeon_GetRoom(const InfinityDungeon *dungeon, u32 floor, u32 room);
const InfinityDungeonTemplate *InfinityDungeon_GetRoomTemplate(u32 type);
u32 InfinityDungeon_GetRoomNpcCount(u32 type);
const InfinityDungeonNpc *InfinityDungeon_GetNpc(u32 index);
const u8 *InfinityDungeon_GetTrainer(u32 id);
u32 InfinityDungeon_GetTrainerClass(u32 id);
const u8 *InfinityDungeon_GetTrainerClassShares(u32 area, u32 kind);
void InfinityDungeon_GetFloorSize(u32 area, s32 *width, s32 *height);
const u8 *InfinityDungeon_GetRoomCounts(u32 area, u32 floor, u32 kind);
u32 InfinityDungeon_GetGoalFloor(InfinityDungeon *dungeon);
u32 InfinityDungeon_GetGoalRoom(const InfinityDungeon *dungeon);
BOOL InfinityDungeon_IsBelowGoal(const InfinityDungeon *dungeon, u32 floor, u32 room);
BOOL InfinityDungeon_IsTargetSlot(const InfinityDungeon *dungeon, u32 floor, u32 slot);
// The save is needed as well because the dungeon record says who the target is but has no field
// for whether that person has been beaten.
BOOL InfinityDungeon_IsTargetDefeated(const InfinityDungeon *dungeon, const KeyDataSave *keys);
u32 InfinityDungeon_CountTrainers(const InfinityDungeon *dungeon);
u32 InfinityDungeon_FindSpecialTrainer(const InfinityDungeon *dungeon, u16 id);
// The dungeon's two stored run values: 0 the reward item, 1 the reward rank.
u16 InfinityDungeon_GetRunValue(InfinityDungeon *dungeon, u32 which);

// ---- the people and their battles

// Where `other` lies from `current` (room indexes): 0 up, 1 down or the
// same room, 2 index - 1, 3 index + 1, then up-left, up-right, down-left,
// down-right.
u32 InfinityDungeon_GetSideOfRoom(u32 current, u32 other);
u32 InfinityDungeon_GetNpcIndex(u16 objCode);
u32 InfinityDungeon_GetNpcScriptIndex(InfinityDungeon *dungeon, u16 objCode, u32 floor, u32 slot);
// The line number the talking person's script picks its message by.
u16 InfinityDungeon_GetNpcScript(KeyDataSave *keys, InfinityDungeon *dungeon, u16 objCode, u8 slot);
u16 InfinityDungeon_GetNpcScriptByResult(KeyDataSave *keys, InfinityDungeon *dungeon, u16 objCode, u16 result);
// {lowest, highest} level of an area's trainers.
const s16 *InfinityDungeon_GetLevelRange(u32 area);
u32 InfinityDungeon_GetIvs(u32 area);

// ---- the zone gimmick

struct InfinityDungeonModelSlot {
  u32 sceneRow;
  s32 model;
  FieldExpObj *scene;
};

// The zone's working state: it points to the dungeon record and does not contain it, and holds
// four model slots and four walls.
struct InfinityDungeonGimmickWork {
  u16 zone;
  FieldExpObj *scene;
  Field *field;
  // These are the slots' own records; only the scenes inside them are pointers.
  InfinityDungeonModelSlot slots[4];
  KeyDataSave *keys;
  u16 ownCity;
  InfinityDungeon *dungeon;
  FieldPropHandle *walls[4];
};

// Room-change directions: 0 up, 1 down, 2 index - 1, 3 index + 1, 4 leave.
enum : u16 { DUNGEON_DIR_UP = 0, DUNGEON_DIR_DOWN = 1, DUNGEON_DIR_PREV = 2, DUNGEON_DIR_NEXT = 3, DUNGEON_DIR_LEAVE = 4 };

// Carries one room change through its steps, with the place being left and the place being entered
// side by side, so that both are known until the change is over.
struct InfinityDungeonRoomChange {
  GameSystem *system;
  GameData *gd;
  Field *field;
  KeyDataSave *keys;
  struct FieldG3DMapper *mapper;
  struct FieldPropSystem *props;
  struct FldActSys *actors;
  InfinityDungeon *dungeon;
  u16 heap;
  u8 mode;
  // Both transitions are stored as bytes although InfinityDungeonGimmick_CallRoomChange takes them
  // as u16, so only values up to 255 survive.
  u8 inTransition;
  u8 outTransition;
  u16 direction;
  VEC_Vec arrival;
  u16 zone;
  const u16 *zones;
  // Signed, unlike the u32 floor and room arguments of the queries, so a value has to be 0 or more
  // before it is passed on to them.
  s32 currentRoom, currentFloor;
  s32 nextRoom, nextFloor;
  s32 area;
};

void InfinityDungeonGimmick_Setup(Field *field);
void InfinityDungeonGimmick_Delete(Field *field);
void InfinityDungeonGimmick_Update(Field *field);
InfinityDungeonGimmickWork *InfinityDungeonGimmick_GetWork(Field *field);
InfinityDungeon *InfinityDungeonGimmick_GetDungeon(Field *field);
GameEvent *InfinityDungeonGimmick_CreateDoorEvent(GameSystem *system, Field *field, u16 mode, u16 slot);
GameEvent *InfinityDungeonGimmick_CreateMachineEvent(GameSystem *system, Field *field);
GameEvent *InfinityDungeonGimmick_CreateLiftEvent(GameSystem *system, Field *field);
// Hands back the change's record, which lets the caller look at it, for instance with
// InfinityDungeonRoomChange_UsesFade; the floor change below returns nothing.
InfinityDungeonRoomChange *InfinityDungeonGimmick_CallRoomChange(ScriptWork *work, GameSystem *system,
                                                                 InfinityDungeon *dungeon, u16 direction,
                                                                 u16 inTransition, u16 outTransition);
void InfinityDungeonGimmick_CallFloorChange(ScriptWork *work, GameSystem *system, InfinityDungeon *dungeon,
                                            u16 floor);
void InfinityDungeon_CreateCurrentWalls(GameSystem *system, InfinityDungeon *dungeon);
void InfinityDungeonGimmick_SetWall(InfinityDungeonGimmickWork *work, FieldPropHandle *handle, u32 side);
u32 InfinityDungeon_GetEntryFacing(u32 direction);
BOOL InfinityDungeonRoomChange_UsesFade(const InfinityDungeonRoomChange *work);
u32 InfinityDungeonGimmick_GetLiftAnimationCount(u32 kind);
// slot is a byte here and a u16 in the door event; the 32 slots of a floor fit either.
GameEvent *InfinityDungeon_CreateBattleEvent(GameSystem *system, Field *field, u8 slot);

}  // namespace QZ_NS

// The endless dungeon's people: the hint a person gives (where the area's
// target stands, how many share its room, what it says, where the goal
// is) as a line number for the script, and the battle against the trainer
// of a slot, whose team and level the run's seed fixes.
#include "m2/infinity_dungeon.h"

#include "host/asset.h"
#include "base/machine_mem.h"

#include "m2/btl_inst.h"
#include "m2/btl_setup.h"
#include "m2/event_battle.h"
#include "m2/fieldmap.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/heap.h"
#include "m2/key_data_save.h"
#include "m2/trainer_data.h"
#include "m2/vsk.h"

namespace QZ_NS {

// Turns a person's object code into a script line number, and a person's slot into a battle event.
// For a line, the object code gives a hint type and a small message offset. The hint compares the
// player's floor and room with the dungeon record to choose a base line, and the offset is added
// to that base. For a battle, the floor and slot give a trainer id and a seed, and one random
// stream started from that seed serves both the team and the setup. Both paths read a dungeon
// record that has to be generated first.
struct InfinityDungeonObjScript {
  s32 objCode;
  // One of the HINT values below; a number past them gets the plain line.
  u8 script;
  // Added to the base line of whichever hint is chosen, so one person keeps the same offset in
  // every group of lines.
  u8 message;
  u8 unused[2];
};
static_assert(sizeof(InfinityDungeonObjScript) == 8, "the object-script row");

QZ_MACHDATA static InfinityDungeonObjScript sObjScripts[DUNGEON_OBJ_SCRIPTS];
QZ_ASSET(QZ_GAME_CODE, "infinity_dungeon_rooms_sObjScripts", sObjScripts, "s32,u8*4")
QZ_MACHDATA static s16 sLevelRanges[DUNGEON_AREAS][2];
QZ_ASSET(QZ_GAME_CODE, "infinity_dungeon_rooms_sLevelRanges", sLevelRanges, "s16")
QZ_MACHDATA static u8 sIvs[DUNGEON_AREAS];
QZ_ASSET(QZ_GAME_CODE, "infinity_dungeon_rooms_sIvs", sIvs, "u8")
QZ_MACHDATA static s32 sSpecialDirectionsMorvane2[DUNGEON_SIDES];
QZ_ASSET(QZ_GAME_CODE, "infinity_dungeon_npc_sSpecialDirectionsMorvane2", sSpecialDirectionsMorvane2, "s32")
QZ_MACHDATA static s32 sSpecialDirectionsLunvane2[DUNGEON_SIDES];
QZ_ASSET(QZ_GAME_CODE, "infinity_dungeon_npc_sSpecialDirectionsLunvane2", sSpecialDirectionsLunvane2, "s32")

namespace {

enum : u32 {
  TRAINER_SET = 262,
  TEAM_SET = 261,
  TRAINER_NAMES = 53,
  TEAM_SIZE = 2,
  BATTLE_ID_BASE = 0,
  BATTLE_BACKGROUND = 0,
};

// Each value is the first line of a group. Most hint groups lie 8 apart, so an offset of 0 to 7
// stays inside its group: 160 + 7 is 167, the last line before LINE_FLOOR_HIGHER.
enum : u16 {
  LINE_FIXED = 336,
  LINE_PLAIN = 480,
  LINE_GOAL_ELSEWHERE = 472,
  LINE_AFTER_BATTLE_WON = 492,
  LINE_AFTER_BATTLE_OTHER = 502,
  LINE_GOAL_OTHER_FLOOR = 512,
  LINE_GOAL_THIS_FLOOR = 520,
  LINE_FLOOR_LOWER = 160,
  LINE_FLOOR_HIGHER = 168,
  LINE_FLOOR_SAME = 176,
  LINE_PEOPLE = 256,
  LINE_MALE = 288,
  LINE_FEMALE = 296,
};

// The table's script field stores these numbers, so their values must not move. The order matters
// too: Hint treats everything up to HINT_OWN_LINE as being about the target.
enum : u8 {
  HINT_DIRECTION = 0,
  HINT_FLOOR,
  HINT_PEOPLE,
  HINT_SEX,
  HINT_OWN_LINE,
  HINT_SPECIAL,
  HINT_FIXED,
  HINT_GOAL,
  HINT_PLAIN,
};

// By side of the target (and of the goal): up, down, index - 1, index + 1,
// then the four corners.
constexpr u16 kTargetBases[DUNGEON_SIDES] = {192, 200, 216, 208, 240, 224, 248, 232};
constexpr u16 kGoalBases[DUNGEON_SIDES] = {528, 536, 552, 544, 576, 560, 584, 568};

constexpr HeapID kHeap = (HeapID)DUNGEON_HEAP;
constexpr HeapID kTailHeap = (HeapID)((u32)DUNGEON_HEAP | (u32)HEAPID_TAIL);

struct LineContext {
  InfinityDungeon *dungeon;
  KeyDataSave *keys;
  u8 message;
};

// Scans from the top, so the first row wins if a code is listed twice. An unlisted code gives
// null, and callers fall back to offset 0 and HINT_DIRECTION.
const InfinityDungeonObjScript *ObjScript(u16 objCode) {
  for (const InfinityDungeonObjScript &row : sObjScripts)
    if (row.objCode == (s32)objCode) return &row;
  return nullptr;
}

u32 Floor(const LineContext &c) { return KeyDataSave_GetFloorInArea(c.keys); }
u32 Room(const LineContext &c) { return KeyDataSave_GetRoom(c.keys); }
u16 Line(const LineContext &c, u32 base) { return (u16)(base + c.message); }
u16 Plain(const LineContext &c) { return Line(c, LINE_PLAIN); }

// A side can be told only from another room of the target's floor. The equal-room test is needed
// because InfinityDungeon_GetSideOfRoom answers 1, down, for two equal rooms. From room 5 to
// target room 2 the side is 5, so the base is 224.
u16 TargetDirection(const LineContext &c) {
  const InfinityDungeon *d = c.dungeon;
  if (Floor(c) != d->targetFloor || Room(c) == d->targetRoom) return Plain(c);
  return Line(c, kTargetBases[InfinityDungeon_GetSideOfRoom(Room(c), d->targetRoom)]);
}

// The two kinds use the lower and higher groups the opposite way round. On floor 1 with the target
// on floor 3, MORVANE2 takes base 160 and the other kind takes 168.
u16 TargetFloor(const LineContext &c) {
  const u32 floor = Floor(c), target = c.dungeon->targetFloor;
  const bool m2 = c.dungeon->kind == DUNGEON_KIND_MORVANE2;
  if (floor < target) return Line(c, m2 ? LINE_FLOOR_LOWER : LINE_FLOOR_HIGHER);
  if (floor > target) return Line(c, m2 ? LINE_FLOOR_HIGHER : LINE_FLOOR_LOWER);
  return Line(c, LINE_FLOOR_SAME);
}

// One to four people select bases 256, 264, 272 and 280. A missing room counts as 0 people and
// gives the plain line.
u16 TargetPeople(const LineContext &c) {
  const InfinityDungeonRoom *room = InfinityDungeon_GetRoom(c.dungeon, c.dungeon->targetFloor, c.dungeon->targetRoom);
  const u32 people = room ? InfinityDungeon_GetRoomNpcCount(room->type) : 0;
  if (people < 1 || people > 4) return Plain(c);
  return Line(c, LINE_PEOPLE + 8 * (people - 1));
}

u16 TargetSex(const LineContext &c) {
  const InfinityDungeon *d = c.dungeon;
  BtlInstTrainer record;
  const u16 id = InfinityDungeon_GetTrainerId(d, d->targetFloor, d->targetSlot);
  void *data = BtlInst_MakeRomTrainer(&record, TRAINER_SET, id, TRAINER_NAMES, kHeap);
  // The class is the first u16 of the trainer data, and it must be read before the data is freed.
  // Without data, class 0 decides the sex.
  const u16 trainerClass = data ? *(const u16 *)data : 0;
  if (data) QJL_HeapFree(data);
  return Line(c, TrainerClass_GetSex(trainerClass) ? LINE_FEMALE : LINE_MALE);
}

u16 TargetOwnLine(const LineContext &c) {
  const InfinityDungeon *d = c.dungeon;
  const InfinityDungeonRoom *room = InfinityDungeon_GetRoom(d, d->targetFloor, d->targetRoom);
  const InfinityDungeonTemplate *t = room ? InfinityDungeon_GetRoomTemplate(room->type) : nullptr;
  if (!t) return Plain(c);
  const u32 people = InfinityDungeon_GetRoomNpcCount(room->type);
  // The target is stored as a floor slot, so each person of its room is turned into a slot until
  // one matches. That person's own line base is then used.
  for (u32 k = 0; k < people && k < DUNGEON_TEMPLATE_PEOPLE; k++) {
    if (InfinityDungeon_GetTrainerSlot(d, d->targetFloor, d->targetRoom, k) != d->targetSlot) continue;
    const InfinityDungeonNpc *npc = InfinityDungeon_GetNpc(t->person[k].npc);
    return npc ? Line(c, npc->lineBase) : Plain(c);
  }
  return Plain(c);
}

u16 SpecialDirection(const LineContext &c) {
  const u32 floor = Floor(c);
  // A floor outside the record is given the player's own room, which makes the next test return
  // the plain line instead of reading past the array.
  const u32 special = floor < DUNGEON_FLOORS ? c.dungeon->specialRooms[floor] : Room(c);
  if (Room(c) == special) return Plain(c);
  const s32 *bases = c.dungeon->kind == DUNGEON_KIND_MORVANE2 ? sSpecialDirectionsMorvane2 : sSpecialDirectionsLunvane2;
  return Line(c, (u32)bases[InfinityDungeon_GetSideOfRoom(Room(c), special)]);
}

u16 Goal(const LineContext &c) {
  InfinityDungeon *d = c.dungeon;
  const bool onGoalFloor = Floor(c) == InfinityDungeon_GetGoalFloor(d);
  // With several floors the hint says just whether the goal is on this one. The side of the goal
  // room is told in single-floor areas.
  if (KeyDataSave_GetAreaFloorCount(KeyDataSave_GetArea(c.keys)) > 1)
    return Line(c, onGoalFloor ? LINE_GOAL_THIS_FLOOR : LINE_GOAL_OTHER_FLOOR);
  if (!onGoalFloor) return Line(c, LINE_GOAL_ELSEWHERE);
  return Line(c, kGoalBases[InfinityDungeon_GetSideOfRoom(Room(c), InfinityDungeon_GetGoalRoom(d))]);
}

u16 Hint(const LineContext &c, u32 index, bool beaten) {
  // Once the target is beaten, hints about it become the plain line, while the special room, the
  // fixed line and the goal are still told.
  if (beaten && index <= HINT_OWN_LINE) return Plain(c);
  switch (index) {
  case HINT_DIRECTION: return TargetDirection(c);
  case HINT_FLOOR: return TargetFloor(c);
  case HINT_PEOPLE: return TargetPeople(c);
  case HINT_SEX: return TargetSex(c);
  case HINT_OWN_LINE: return TargetOwnLine(c);
  case HINT_SPECIAL: return SpecialDirection(c);
  case HINT_FIXED: return Line(c, LINE_FIXED);
  case HINT_GOAL: return Goal(c);
  default: return Plain(c);
  }
}

}  // namespace

// Rooms are numbered row by row, four to a row. Room 5 is column 1, row 1 and room 10 is column 2,
// row 2, so 10 lies down and right of 5, which is side 7. The result indexes the line base tables,
// so its numbering must match their order.
u32 InfinityDungeon_GetSideOfRoom(u32 current, u32 other) {
  const u32 cx = current % 4, cy = current / 4, tx = other % 4, ty = other / 4;
  if (cx == tx) return ty < cy ? 0 : 1;
  if (cy == ty) return tx < cx ? 2 : 3;
  if (ty < cy) return tx < cx ? 4 : 5;
  return tx < cx ? 6 : 7;
}

u32 InfinityDungeon_GetNpcIndex(u16 objCode) {
  const InfinityDungeonObjScript *row = ObjScript(objCode);
  return row ? row->message : 0;
}

u32 InfinityDungeon_GetNpcScriptIndex(InfinityDungeon *dungeon, u16 objCode, u32 floor, u32 slot) {
  // The target tells the way to the goal whatever its table row says. HINT_GOAL lies past
  // HINT_OWN_LINE, so this still works after it is beaten.
  if (InfinityDungeon_IsTargetSlot(dungeon, floor, slot)) return HINT_GOAL;
  const InfinityDungeonObjScript *row = ObjScript(objCode);
  return row ? row->script : (u32)HINT_DIRECTION;
}

u16 InfinityDungeon_GetNpcScript(KeyDataSave *keys, InfinityDungeon *dungeon, u16 objCode, u8 slot) {
  const LineContext c{dungeon, keys, (u8)InfinityDungeon_GetNpcIndex(objCode)};
  const bool beaten = InfinityDungeon_IsTargetDefeated(dungeon, keys);
  return Hint(c, InfinityDungeon_GetNpcScriptIndex(dungeon, objCode, Floor(c), slot), beaten);
}

// Result 1 selects the group at 492 and any other result the one at 502; offset 3 gives 495 or
// 505.
u16 InfinityDungeon_GetNpcScriptByResult(KeyDataSave *, InfinityDungeon *, u16 objCode, u16 result) {
  const u32 base = result == 1 ? LINE_AFTER_BATTLE_WON : LINE_AFTER_BATTLE_OTHER;
  return (u16)(base + InfinityDungeon_GetNpcIndex(objCode));
}

const s16 *InfinityDungeon_GetLevelRange(u32 area) { return sLevelRanges[area < DUNGEON_AREAS ? area : DUNGEON_AREAS - 1]; }
u32 InfinityDungeon_GetIvs(u32 area) { return sIvs[area < DUNGEON_AREAS ? area : DUNGEON_AREAS - 1]; }

GameEvent *InfinityDungeon_CreateBattleEvent(GameSystem *system, Field *field, u8 slot) {
  InfinityDungeon *d = InfinityDungeonGimmick_GetDungeon(field);
  // Without a dungeon on the field there is no event, so the caller has to handle null.
  if (!d) return nullptr;
  GameData *gd = GSYS_GetGameData(system);
  const KeyDataSave *keys = getKeyDataBlkAddress(GameData_GetSaveControl(gd));
  const u32 area = KeyDataSave_GetArea(keys);
  const u32 floor = KeyDataSave_GetFloorInArea(keys);
  const u16 seed = InfinityDungeon_GetBattleSeed(d, floor, slot);
  const u16 id = InfinityDungeon_GetTrainerId(d, floor, slot);
  // The team draws from this generator first and the setup goes on from where it stopped. Adding a
  // draw or swapping the two calls would change the battle a saved run gives for this slot.
  MATHRandContext32 rng;
  MATH_InitRand32(&rng, (u64)seed);

  BtlInstTrainer record;
  void *data = BtlInst_MakeRomTrainer(&record, TRAINER_SET, id, TRAINER_NAMES, kHeap);
  BtlInst_MakeRomTeam(data, id, record.members, TEAM_SIZE, TEAM_SET, nullptr, nullptr, nullptr, &rng,
                      InfinityDungeon_GetIvs(area), kHeap);
  // The team is built from this data, so it can be freed only after BtlInst_MakeRomTeam.
  if (data) QJL_HeapFree(data);
  const s16 *levels = InfinityDungeon_GetLevelRange(area);

  VoskParty *own = GameData_GetParty(gd);
  // The battle setup is given a copy of the player's party. The copy is freed as soon as the setup
  // is built, so the setup must not go on using that pointer.
  VoskParty *party = VoskParty_Create(kTailHeap);
  VoskParty_Copy(own, party);
  BtlSetup *setup =
      SetupInfinityDungeonBattle(system, party, VoskParty_GetVskCount(party), 0, TEAM_SIZE, &record, BATTLE_ID_BASE,
                                 (u32)levels[1], (u32)levels[0], d->kind, BATTLE_BACKGROUND, field, &rng);
  QJL_HeapFree(party);
  return EventInfinityDungeonBattleCall_Create(system, field, setup);
}

}  // namespace QZ_NS

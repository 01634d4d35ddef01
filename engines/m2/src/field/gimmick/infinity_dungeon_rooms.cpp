// The endless dungeon's record: nothing of a floor is stored, so every
// zone set-up and floor change builds the area again from the run's seed.
// The draws, their order and their ranges are what makes a saved run come
// back the same; a table that breaks the layout's limits is named once and
// generation goes on inside the record's arrays.
#include "m2/infinity_dungeon.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "host/asset.h"
#include "base/machine_mem.h"

#include "m2/game_data.h"
#include "m2/heap.h"
#include "m2/key_data_save.h"

namespace QZ_NS {

// The working lists come from the back of the field heap.
constexpr HeapID kWorkHeap = (HeapID)((u32)DUNGEON_HEAP | (u32)HEAPID_TAIL);

// A room count row has one column for each of its 20 room types. Progress values below FIXED_MODES
// select stored floors; see FixedRuleApplies.
enum : u32 {
  ROOM_COUNT_COLUMNS = 20,
  FIXED_MODES = 2,
};

// Each row holds the first and last area the trainer appears in, both included, then the kind it
// belongs to, with 0 for either kind, and last its class.
QZ_MACHDATA static u8 sTrainers[DUNGEON_TRAINER_ROWS][4];
QZ_ASSET(QZ_GAME_CODE, "infinity_dungeon_rooms_sTrainers", sTrainers, "u8")
QZ_MACHDATA static u8 sTrainerClassSharesMorvane2[DUNGEON_AREAS][DUNGEON_CLASSES];
QZ_ASSET(QZ_GAME_CODE, "infinity_dungeon_rooms_sTrainerClassSharesMorvane2", sTrainerClassSharesMorvane2, "u8")
QZ_MACHDATA static u8 sTrainerClassSharesLunvane2[DUNGEON_AREAS][DUNGEON_CLASSES];
QZ_ASSET(QZ_GAME_CODE, "infinity_dungeon_rooms_sTrainerClassSharesLunvane2", sTrainerClassSharesLunvane2, "u8")
QZ_MACHDATA static u8 sRoomCountsMorvane2[DUNGEON_AREAS][DUNGEON_FLOORS][ROOM_COUNT_COLUMNS];
QZ_ASSET(QZ_GAME_CODE, "infinity_dungeon_rooms_sRoomCountsMorvane2", sRoomCountsMorvane2, "u8")
QZ_MACHDATA static u8 sRoomCountsLunvane2[DUNGEON_AREAS][DUNGEON_FLOORS][ROOM_COUNT_COLUMNS];
QZ_ASSET(QZ_GAME_CODE, "infinity_dungeon_rooms_sRoomCountsLunvane2", sRoomCountsLunvane2, "u8")
QZ_MACHDATA static InfinityDungeonTemplate sRoomTemplates[DUNGEON_ROOM_TYPES];
QZ_ASSET(QZ_GAME_CODE, "infinity_dungeon_rooms_sRoomTemplates", sRoomTemplates, "u8*4,s32,u16*2,s32*2,u16*2,s32*2,u16*2,s32*2,u16*2,s32*2")
QZ_MACHDATA static InfinityDungeonNpc sNpcs[DUNGEON_NPCS];
QZ_ASSET(QZ_GAME_CODE, "infinity_dungeon_rooms_sNpcs", sNpcs, "u16*6,s32*2,u16*2")
QZ_MACHDATA static s32 sSizes[DUNGEON_AREAS][2];
QZ_ASSET(QZ_GAME_CODE, "infinity_dungeon_rooms_sSizes", sSizes, "s32")
QZ_MACHDATA static InfinityDungeonRoom sFloorMorvane2Mode0[DUNGEON_ROOMS];
QZ_ASSET(QZ_GAME_CODE, "infinity_dungeon_rooms_sFloorMorvane2Mode0", sFloorMorvane2Mode0, "u8*4,s32*4,u8*4")
QZ_MACHDATA static InfinityDungeonRoom sFloorMorvane2Mode1[DUNGEON_ROOMS];
QZ_ASSET(QZ_GAME_CODE, "infinity_dungeon_rooms_sFloorMorvane2Mode1", sFloorMorvane2Mode1, "u8*4,s32*4,u8*4")
QZ_MACHDATA static InfinityDungeonRoom sFloorLunvane2Mode0[DUNGEON_ROOMS];
QZ_ASSET(QZ_GAME_CODE, "infinity_dungeon_rooms_sFloorLunvane2Mode0", sFloorLunvane2Mode0, "u8*4,s32*4,u8*4")
QZ_MACHDATA static InfinityDungeonRoom sFloorLunvane2Mode1[DUNGEON_ROOMS];
QZ_ASSET(QZ_GAME_CODE, "infinity_dungeon_rooms_sFloorLunvane2Mode1", sFloorLunvane2Mode1, "u8*4,s32*4,u8*4")
QZ_MACHDATA static u16 sMorvane2Trainers0[DUNGEON_SLOTS];
QZ_ASSET(QZ_GAME_CODE, "infinity_dungeon_rooms_sMorvane2Trainers0", sMorvane2Trainers0, "u16")
QZ_MACHDATA static u16 sMorvane2Trainers1[DUNGEON_SLOTS];
QZ_ASSET(QZ_GAME_CODE, "infinity_dungeon_rooms_sMorvane2Trainers1", sMorvane2Trainers1, "u16")
QZ_MACHDATA static u16 sLunvane2Trainers0[DUNGEON_SLOTS];
QZ_ASSET(QZ_GAME_CODE, "infinity_dungeon_rooms_sLunvane2Trainers0", sLunvane2Trainers0, "u16")
QZ_MACHDATA static u16 sLunvane2Trainers1[DUNGEON_SLOTS];
QZ_ASSET(QZ_GAME_CODE, "infinity_dungeon_rooms_sLunvane2Trainers1", sLunvane2Trainers1, "u16")
QZ_MACHDATA static u16 sMorvane2Specials0[DUNGEON_SLOTS];
QZ_ASSET(QZ_GAME_CODE, "infinity_dungeon_rooms_sMorvane2Specials0", sMorvane2Specials0, "u16")
QZ_MACHDATA static u16 sMorvane2Specials1[DUNGEON_SLOTS];
QZ_ASSET(QZ_GAME_CODE, "infinity_dungeon_rooms_sMorvane2Specials1", sMorvane2Specials1, "u16")
QZ_MACHDATA static u16 sLunvane2Specials0[DUNGEON_SLOTS];
QZ_ASSET(QZ_GAME_CODE, "infinity_dungeon_rooms_sLunvane2Specials0", sLunvane2Specials0, "u16")
QZ_MACHDATA static u16 sLunvane2Specials1[DUNGEON_SLOTS];
QZ_ASSET(QZ_GAME_CODE, "infinity_dungeon_rooms_sLunvane2Specials1", sLunvane2Specials1, "u16")
QZ_MACHDATA static u16 sRewardItemsRank0to4[DUNGEON_REWARD_ROWS];
QZ_ASSET(QZ_GAME_CODE, "infinity_dungeon_rooms_sRewardItemsRank0to4", sRewardItemsRank0to4, "u16")
QZ_MACHDATA static u16 sRewardItemsRank5to8[DUNGEON_REWARD_ROWS];
QZ_ASSET(QZ_GAME_CODE, "infinity_dungeon_rooms_sRewardItemsRank5to8", sRewardItemsRank5to8, "u16")
QZ_MACHDATA static u16 sRewardItemsRank9[DUNGEON_REWARD_ROWS];
QZ_ASSET(QZ_GAME_CODE, "infinity_dungeon_rooms_sRewardItemsRank9", sRewardItemsRank9, "u16")
QZ_MACHDATA static u16 sRewardWeightsRank0to4[DUNGEON_REWARD_ROWS];
QZ_ASSET(QZ_GAME_CODE, "infinity_dungeon_rooms_sRewardWeightsRank0to4", sRewardWeightsRank0to4, "u16")
QZ_MACHDATA static u16 sRewardWeightsRank5to8[DUNGEON_REWARD_ROWS];
QZ_ASSET(QZ_GAME_CODE, "infinity_dungeon_rooms_sRewardWeightsRank5to8", sRewardWeightsRank5to8, "u16")
QZ_MACHDATA static u16 sRewardWeightsRank9[DUNGEON_REWARD_ROWS];
QZ_ASSET(QZ_GAME_CODE, "infinity_dungeon_rooms_sRewardWeightsRank9", sRewardWeightsRank9, "u16")
QZ_MACHDATA static u16 sRewardCounts[DUNGEON_AREAS];
QZ_ASSET(QZ_GAME_CODE, "infinity_dungeon_rooms_sRewardCounts", sRewardCounts, "u16")
QZ_MACHDATA static u8 sRewardRanks[DUNGEON_AREAS];
QZ_ASSET(QZ_GAME_CODE, "infinity_dungeon_rooms_sRewardRanks", sRewardRanks, "u8")

namespace {

bool IsMorvane2(u32 kind) { return kind == DUNGEON_KIND_MORVANE2; }
// An area past the tables uses their last row, so high areas keep working with the final settings.
u32 AreaRow(u32 area) { return std::min(area, (u32)DUNGEON_AREAS - 1); }

// Reports to stderr and returns, so each caller must go on with a value that stays within bounds.
void Broken(const char *table, const char *what) {
  std::fprintf(stderr, "qzport: endless dungeon: table %s %s\n", table, what);
}

// A row takes four entries whatever the floor's width, so x 1, y 2 is room 9 even on a floor three
// rooms wide. Nothing is checked here; callers keep x and y within 0 to 3.
InfinityDungeonRoom &RoomAt(InfinityDungeon *d, u32 floor, s32 x, s32 y) { return d->rooms[floor][y * 4 + x]; }

// Limits the count to the persons a template can hold, so loops over the result stay inside its
// person array. A type outside the table has nobody.
u32 PersonCount(u32 type) {
  if (type >= DUNGEON_ROOM_TYPES) return 0;
  return std::min<u32>(sRoomTemplates[type].people, DUNGEON_TEMPLATE_PEOPLE);
}

u32 RoomPeople(const InfinityDungeon *d, u32 floor, u32 room) { return PersonCount(d->rooms[floor][room].type); }

// Slots number a floor's people room by room. With 2, 3 and 1 people in the first rooms, person 0
// of room 2 has slot 5. Room types must be final before this is used, since changing one shifts
// every later slot.
u32 SlotOf(const InfinityDungeon *d, u32 floor, u32 room, u32 person) {
  u32 slot = person;
  for (u32 j = 0; j < room && j < DUNGEON_ROOMS; j++) slot += RoomPeople(d, floor, j);
  return slot;
}

// The reverse of SlotOf: with 2, 3 and 1 people, slot 3 is passed by the running total 5 and so
// lies in room 1. A slot past the last person gives 0, which is also a real room.
u32 SlotRoom(const InfinityDungeon *d, u32 floor, u32 slot) {
  u32 total = 0;
  for (u32 j = 0; j < DUNGEON_ROOMS; j++) {
    total += RoomPeople(d, floor, j);
    if (total > slot) return j;
  }
  return 0;
}

// Asking for the first slot after the last room gives the number of people on the floor.
u32 FloorPeople(const InfinityDungeon *d, u32 floor) { return SlotOf(d, floor, DUNGEON_ROOMS, 0); }

void SetTrainer(InfinityDungeon *d, u32 floor, u32 slot, u16 id) {
  if (slot < DUNGEON_SLOTS) d->trainerIds[floor][slot] = id;
}
// 0xFFFF stands for no trainer, both for an index out of range and for a slot that generation left
// empty.
u16 TrainerAt(const InfinityDungeon *d, u32 floor, u32 slot) {
  return floor < DUNGEON_FLOORS && slot < DUNGEON_SLOTS ? d->trainerIds[floor][slot] : 0xFFFF;
}

const u8 *RoomCounts(u32 area, u32 floor, u32 kind) {
  const u32 a = AreaRow(area), f = std::min(floor, (u32)DUNGEON_FLOORS - 1);
  return IsMorvane2(kind) ? sRoomCountsMorvane2[a][f] : sRoomCountsLunvane2[a][f];
}

const u8 *Shares(u32 area, u32 kind) {
  const u32 a = AreaRow(area);
  return IsMorvane2(kind) ? sTrainerClassSharesMorvane2[a] : sTrainerClassSharesLunvane2[a];
}

// Takes one draw per entry, each over the whole list and not just the part still unshuffled.
// Another shuffle method would use different draws and change every later result of a saved run.
template <typename T>
void Shuffle(T *list, u32 count, MATH_RandContext32 *rng) {
  for (u32 i = 0; i < count; i++) {
    const u32 j = MATH_Rand32(rng, count);
    std::swap(list[j], list[i]);
  }
}

void StartRng(MATH_RandContext32 *rng, u32 seed) { MATH_InitRand32(rng, (u64)seed); }

// ---------------------------------------------------------------- the layout

bool IsGoal(const InfinityDungeon *d, u32 floor, s32 x, s32 y) {
  return RoomAt(const_cast<InfinityDungeon *>(d), floor, x, y).kind == DUNGEON_ROOM_GOAL;
}
bool IsStart(const InfinityDungeon *d, u32 floor, s32 x, s32 y) {
  return RoomAt(const_cast<InfinityDungeon *>(d), floor, x, y).kind == DUNGEON_ROOM_START;
}
// A room counts as dug once it has a door on any side.
bool IsDug(const InfinityDungeonRoom &r) { return r.doors[0] || r.doors[1] || r.doors[2] || r.doors[3]; }

bool AllRoomsDug(InfinityDungeon *d, u32 floor, s32 width, s32 height) {
  for (s32 y = 0; y < height; y++)
    for (s32 x = 0; x < width; x++) {
      const InfinityDungeonRoom &r = RoomAt(d, floor, x, y);
      // The goal is left out because the walk is not allowed to enter it; waiting for it would
      // keep the walk from finishing.
      if (r.kind != DUNGEON_ROOM_GOAL && !IsDug(r)) return false;
    }
  return true;
}

// Lists the sides a walk may take from x, y: inside the floor, not into the goal and, with
// undugOnly, only into rooms without doors. The start room gets no way up, and no room may lead
// down into it.
void Directions(const InfinityDungeon *d, u32 floor, s32 x, s32 y, s32 width, s32 height, bool undugOnly, u32 *list,
                u32 *count) {
  auto open = [&](s32 nx, s32 ny) {
    return !undugOnly || !IsDug(RoomAt(const_cast<InfinityDungeon *>(d), floor, nx, ny));
  };
  u32 n = 0;
  // The order right, left, down, up is part of the result, since callers pick an entry by a random
  // index. Reordering these lines would give a saved run another maze.
  if (x + 1 < width && !IsGoal(d, floor, x + 1, y) && open(x + 1, y)) list[n++] = 2;
  if (x - 1 >= 0 && !IsGoal(d, floor, x - 1, y) && open(x - 1, y)) list[n++] = 3;
  if (y + 1 < height && !IsGoal(d, floor, x, y + 1) && !IsStart(d, floor, x, y + 1) && open(x, y + 1)) list[n++] = 1;
  if (!IsStart(d, floor, x, y) && y - 1 >= 0 && !IsGoal(d, floor, x, y - 1) && open(x, y - 1)) list[n++] = 0;
  *count = n;
}

// Opens the door between the walk's room and its neighbour, then moves the walk there. Directions
// are 0 up, 1 down, 2 right and 3 left.
void Dig(InfinityDungeon *d, u32 floor, InfinityDungeonWalk *w, u32 direction) {
  static const s32 kDx[4] = {0, 0, 1, -1}, kDy[4] = {-1, 1, 0, 0};
  static const u32 kBack[4] = {1, 0, 3, 2};
  if (direction > 3) return;
  const s32 nx = w->x + kDx[direction], ny = w->y + kDy[direction];
  // The limit is the record's 4 by 4 grid, not the floor's size; the smaller size is enforced by
  // Directions.
  if (nx < 0 || ny < 0 || nx > 3 || ny > 3) return;
  RoomAt(d, floor, w->x, w->y).doors[direction] = 1;
  // The room being left goes on the stack so that the walk can return to it. When the stack is
  // full the walk still moves, but that way back is not kept.
  if (w->top + 1 < (s32)DUNGEON_WALK_STEPS) {
    w->top++;
    w->stackX[w->top] = w->x;
    w->stackY[w->top] = w->y;
  }
  w->x = nx;
  w->y = ny;
  // A door is kept in both rooms, so the opposite side is opened too: going right sets door 2 here
  // and door 3 there.
  RoomAt(d, floor, nx, ny).doors[kBack[direction]] = 1;
}

// Carves in three passes: a random walk from room 0 that backtracks out of dead ends, one door for
// the goal, and one extra door try for each other room except the start. The start and goal kinds
// must already be set, because Directions reads them.
void CarveFloor(InfinityDungeon *d, u32 floor, MATH_RandContext32 *rng, s32 width, s32 height, bool goalFloor,
                s32 gx, s32 gy) {
  InfinityDungeonWalk walk{};
  walk.top = -1;
  u32 list[4], count;
  for (u32 step = 0; step < DUNGEON_WALK_STEPS; step++) {
    Directions(d, floor, walk.x, walk.y, width, height, true, list, &count);
    if (count) {
      Dig(d, floor, &walk, list[MATH_Rand32(rng, count)]);
      continue;
    }
    // With no undug neighbour left, the walk goes back one room and tries again from there. The
    // floor is tested for completion just at these dead ends, since a finished walk always reaches
    // one.
    if (walk.top >= 0) {
      walk.x = walk.stackX[walk.top];
      walk.y = walk.stackY[walk.top];
      walk.top--;
    }
    if (AllRoomsDug(d, floor, width, height)) break;
  }
  // The walk avoided the goal, so its door is opened here, downwards. That makes the room below
  // the goal its way in.
  if (goalFloor) {
    walk.x = gx;
    walk.y = gy;
    Dig(d, floor, &walk, 1);
  }
  for (s32 y = 0; y < height; y++)
    for (s32 x = 0; x < width; x++) {
      const u8 kind = RoomAt(d, floor, x, y).kind;
      if (kind == DUNGEON_ROOM_START || kind == DUNGEON_ROOM_GOAL) continue;
      // Dug rooms are allowed this time, so the draw can open a loop between two branches, or hit
      // a door that is already open and change nothing.
      Directions(d, floor, x, y, width, height, false, list, &count);
      if (!count) continue;
      walk.x = x;
      walk.y = y;
      Dig(d, floor, &walk, list[MATH_Rand32(rng, count)]);
    }
}

// The template also sets the room's kind, so a room laid out as ordinary can become another kind
// here. The type must be a valid template index, as it is not checked.
void SetType(InfinityDungeonRoom &r, u32 type) {
  r.type = (u8)type;
  r.kind = (u8)sRoomTemplates[type].kind;
}

// Spreads the floor's list of room types over its ordinary rooms. Counts of 2 for type 0 and 1 for
// type 3 give the list 0, 0, 3, which is shuffled and dealt out in room order.
void TypeRooms(InfinityDungeon *d, u32 area, u32 floor, MATH_RandContext32 *rng, s32 width, s32 height,
               bool goalFloor, s32 gx, s32 gy) {
  const u8 *counts = RoomCounts(area, floor, d->kind);
  u8 list[DUNGEON_ROOMS];
  std::memset(list, DUNGEON_ROOM_NONE, sizeof list);
  u32 filled = 0;
  bool over = false;
  for (u32 type = 0; type < ROOM_COUNT_COLUMNS; type++)
    for (u32 i = 0; i < counts[type]; i++) {
      if (filled < DUNGEON_ROOMS)
        list[filled++] = (u8)type;
      else
        over = true;
    }
  if (over) Broken(IsMorvane2(d->kind) ? "sRoomCountsMorvane2" : "sRoomCountsLunvane2", "lists more than 16 rooms");
  // Only the filled part is shuffled, so the empty entries stay at the end and a short list leaves
  // the last rooms without a type.
  Shuffle(list, filled, rng);
  u32 cursor = 0;
  for (u32 i = 0; i < DUNGEON_ROOMS; i++) {
    InfinityDungeonRoom &r = d->rooms[floor][i];
    const s32 x = i % 4, y = i / 4;
    if (r.kind != DUNGEON_ROOM_ORDINARY || x >= width || y >= height) continue;
    // The room below the goal must be an ordinary one, so it draws from the ordinary types this
    // floor uses. It takes nothing from the shuffled list, whose next entry goes to the following
    // room.
    if (goalFloor && x == gx && y == gy + 1) {
      u8 types[DUNGEON_ROOM_TYPES];
      u32 n = 0;
      for (u32 type = 0; type < DUNGEON_ROOM_TYPES; type++)
        if (counts[type] && sRoomTemplates[type].kind == DUNGEON_ROOM_ORDINARY) types[n++] = (u8)type;
      if (n)
        SetType(r, types[MATH_Rand32(rng, n)]);
      else
        Broken("sRoomTemplates", "offers no ordinary type for the room below the goal");
      continue;
    }
    const u8 type = cursor < DUNGEON_ROOMS ? list[cursor] : (u8)DUNGEON_ROOM_NONE;
    cursor++;
    if (type != DUNGEON_ROOM_NONE) SetType(r, type);
  }
}

// Sets the kinds, places the goal, then carves and types each floor, all from one random stream.
// The order of these steps decides which draw goes where, so it is part of a saved run.
void LayoutFloors(InfinityDungeon *d, u32 area, u32 seed, s32 width, s32 height, u32 floors) {
  MATH_RandContext32 rng;
  StartRng(&rng, seed);
  // Every floor of the record is cleared, not just those in use, because searches such as FindGoal
  // go through all of them.
  for (u32 f = 0; f < DUNGEON_FLOORS; f++)
    for (u32 i = 0; i < DUNGEON_ROOMS; i++) {
      InfinityDungeonRoom &r = d->rooms[f][i];
      r = InfinityDungeonRoom{};
      r.index = (u8)i;
      r.kind = DUNGEON_ROOM_ORDINARY;
      r.type = DUNGEON_ROOM_NONE;
    }
  for (u32 f = 0; f < DUNGEON_FLOORS; f++) d->rooms[f][0].kind = DUNGEON_ROOM_START;
  const u32 g = MATH_Rand32(&rng, floors);
  u8 candidates[DUNGEON_ROOMS];
  u32 n = 0;
  // The last row is left out so that the goal has a room below it for its door. On a 3 by 3 floor
  // the candidates are rooms 1, 2, 4, 5 and 6.
  for (s32 y = 0; y <= height - 2; y++)
    for (s32 x = 0; x < width; x++)
      if (RoomAt(d, g, x, y).kind != DUNGEON_ROOM_START) candidates[n++] = (u8)(y * 4 + x);
  u32 t = 0;
  if (n)
    t = candidates[MATH_Rand32(&rng, n)];
  else
    Broken("sSizes", "leaves no room for the goal; it takes room 0");
  d->rooms[g][t].kind = DUNGEON_ROOM_GOAL;
  d->rooms[g][t].type = DUNGEON_ROOM_NONE;
  const s32 gx = t % 4, gy = t / 4;
  // All floors are carved before any is given types. Joining the two loops would keep the same
  // calls but hand them different random numbers.
  for (u32 f = 0; f < floors; f++) CarveFloor(d, f, &rng, width, height, f == g, gx, gy);
  for (u32 f = 0; f < floors; f++) TypeRooms(d, area, f, &rng, width, height, f == g, gx, gy);
}

// ---------------------------------------------------------------- the people

u32 PickTrainers(InfinityDungeon *d, u32 area, u32 *out, MATH_RandContext32 *rng) {
  auto *eligible = (u16 *)QJL_HeapAlloc(kWorkHeap, DUNGEON_WORK_LIST * sizeof(u32), TRUE);
  auto *ofClass = (u16 *)QJL_HeapAlloc(kWorkHeap, DUNGEON_WORK_LIST * sizeof(u32), TRUE);
  u32 eligibleCount = 0;
  for (u32 id = 0; id < DUNGEON_TRAINER_ROWS && eligibleCount < DUNGEON_WORK_LIST; id++) {
    const u8 *row = sTrainers[id];
    // A trainer for areas 3 to 7 is eligible in area 3 and in area 7, provided its kind is 0 or
    // this dungeon's.
    if (row[0] <= area && area <= row[1] && (row[2] == 0 || row[2] == d->kind)) eligible[eligibleCount++] = (u16)id;
  }
  const u8 *shares = Shares(area, d->kind);
  u32 total = 0;
  bool short_ = false, over = false;
  for (u32 cls = 0; cls < DUNGEON_CLASSES; cls++) {
    // A class without a share is skipped before its shuffle, so it uses no random draws.
    if (!shares[cls]) continue;
    u32 n = 0;
    for (u32 i = 0; i < eligibleCount; i++)
      if (sTrainers[eligible[i]][3] == cls) ofClass[n++] = eligible[i];
    // Shuffling the class's candidates and taking the first ones picks without repeats, so a
    // trainer is chosen at most once per call.
    Shuffle(ofClass, n, rng);
    // A share past its candidates stops with them; the list holds 500.
    for (u32 i = 0; i < shares[cls]; i++) {
      if (i >= n) {
        short_ = true;
        break;
      }
      if (total >= DUNGEON_WORK_LIST) {
        over = true;
        break;
      }
      out[total++] = ofClass[i];
    }
  }
  const char *name = IsMorvane2(d->kind) ? "sTrainerClassSharesMorvane2" : "sTrainerClassSharesLunvane2";
  if (short_) Broken(name, "asks more trainers of a class than there are");
  if (over) Broken(name, "asks more than 500 trainers");
  QJL_HeapFree(ofClass);
  QJL_HeapFree(eligible);
  return total;
}

// The first of DUNGEON_SPECIALS consecutive trainer ids. Area 7, for example, starts at 645 for
// MORVANE2 and at 655 for the other kind.
u16 SpecialBase(u32 area, u32 kind) {
  if (area <= 4) return IsMorvane2(kind) ? 640 : 650;
  if (area <= 9) return IsMorvane2(kind) ? 645 : 655;
  return 640;
}

// Fills each floor's slots, then chooses the target, then puts one special trainer on each floor
// while any are left. The rooms must have their types first, since slots and people are counted
// from them.
void PlaceTrainers(InfinityDungeon *d, u32 area, u32 seed, u32 floors) {
  MATH_RandContext32 rng;
  StartRng(&rng, seed);
  auto *list = (u32 *)QJL_HeapAlloc(kWorkHeap, DUNGEON_WORK_LIST * sizeof(u32), FALSE);
  bool tooMany = false;
  for (u32 f = 0; f < floors; f++) {
    // The part that PickTrainers does not fill keeps this value, which becomes 0xFFFF, no trainer,
    // when cut to 16 bits below.
    std::fill(list, list + DUNGEON_WORK_LIST, 0xFFFFFFFFu);
    const u32 n = PickTrainers(d, area, list, &rng);
    for (u32 k = 0; k < DUNGEON_SLOTS; k++) d->trainerIds[f][k] = 0xFFFF;
    Shuffle(list, n, &rng);
    for (u32 k = 0; k < DUNGEON_SLOTS; k++) d->trainerIds[f][k] = (u16)list[k];
    // One past the last room number, meaning that no special trainer has been placed on the floor
    // yet.
    d->specialRooms[f] = DUNGEON_ROOMS;
    tooMany |= FloorPeople(d, f) > DUNGEON_SLOTS;
  }
  if (tooMany) Broken("sRoomTemplates", "puts more than 32 people on a floor");
  // The target: any person of an ordinary room, not the one below the goal.
  const u32 tf = MATH_Rand32(&rng, floors);
  u8 slots[DUNGEON_ROOMS * DUNGEON_TEMPLATE_PEOPLE], rooms[DUNGEON_ROOMS * DUNGEON_TEMPLATE_PEOPLE];
  u32 n = 0;
  s32 goal = -1;
  for (u32 j = 0; j < DUNGEON_ROOMS; j++) {
    const InfinityDungeonRoom &r = d->rooms[tf][j];
    if (r.kind == DUNGEON_ROOM_GOAL) {
      goal = (s32)j;
      continue;
    }
    // The goal's index is always 4 less than that of the room below, so it has been seen by the
    // time that room is reached.
    if (r.kind != DUNGEON_ROOM_ORDINARY || (goal >= 0 && (s32)j == goal + 4)) continue;
    // Every person is one entry, so a room with three people is three times as likely as a room
    // with one. They are listed from last to first, for example slots 7, 6, 5, and the draw
    // depends on that order.
    for (u32 k = RoomPeople(d, tf, j); k-- > 0;) {
      slots[n] = (u8)SlotOf(d, tf, j, k);
      rooms[n++] = (u8)j;
    }
  }
  // With no candidate, the target fields are left as they were and no special trainers are placed.
  if (n) {
    const u32 r = MATH_Rand32(&rng, n);
    d->targetFloor = (u8)tf;
    d->targetRoom = rooms[r];
    d->targetSlot = slots[r];
    u16 specials[DUNGEON_SPECIALS];
    const u16 base = SpecialBase(area, d->kind);
    // The shuffled ids are then used up one per floor, so no special trainer appears twice.
    for (u32 i = 0; i < DUNGEON_SPECIALS; i++) specials[i] = (u16)(base + i);
    Shuffle(specials, DUNGEON_SPECIALS, &rng);
    u32 c = 0;
    for (u32 f = 0; f < floors && c < DUNGEON_SPECIALS; f++) {
      u8 trainerRooms[DUNGEON_ROOMS], people[DUNGEON_ROOMS];
      u32 count = 0;
      for (u32 j = 0; j < DUNGEON_ROOMS; j++) {
        const u32 p = RoomPeople(d, f, j);
        // The target's room is left out on its own floor, so a special trainer cannot take the
        // target's place.
        if (!p || (f == tf && j == d->targetRoom)) continue;
        trainerRooms[count] = (u8)j;
        people[count++] = (u8)p;
      }
      if (!count) break;
      const u16 s = specials[c];
      // If the target's trainer also stands on this other floor, the special trainer replaces that
      // double, so the same person is not met twice. This case uses no draws.
      if (f != tf) {
        const u16 e = TrainerAt(d, tf, d->targetSlot);
        const u32 slotsHere = std::min(FloorPeople(d, f), (u32)DUNGEON_SLOTS);
        u32 i = 0;
        while (i < slotsHere && d->trainerIds[f][i] != e) i++;
        if (i < slotsHere) {
          d->trainerIds[f][i] = s;
          d->specialTrainerIds[c++] = s;
          d->specialRooms[f] = (u16)SlotRoom(d, f, i);
          continue;
        }
      }
      // Otherwise one draw picks a room and a second one a person in it, so here a person's chance
      // depends on how many share the room.
      const u32 r2 = MATH_Rand32(&rng, count);
      const u32 k = MATH_Rand32(&rng, people[r2]);
      SetTrainer(d, f, SlotOf(d, f, trainerRooms[r2], k), s);
      d->specialTrainerIds[c++] = s;
      d->specialRooms[f] = trainerRooms[r2];
    }
  }
  QJL_HeapFree(list);
}

// ---------------------------------------------------------------- fixed floors and the reward

bool FixedRuleApplies(u32 area, u32 p0, u32 p1) {
  // The higher of the two progress values decides for both kinds. With 1 and 0 the stored floors
  // apply from area 1 on, but not in area 0; once either value reaches 2, every area is generated.
  const u32 m = std::max(p0, p1);
  return m < FIXED_MODES && m <= area;
}

// Writes one stored floor to floor 0 and leaves the others blank. It reads the dungeon's kind, so
// that must be set before.
void SetFixedFloors(InfinityDungeon *d, u32 p) {
  for (u32 f = 0; f < DUNGEON_FLOORS; f++)
    for (u32 i = 0; i < DUNGEON_ROOMS; i++) {
      d->rooms[f][i] = InfinityDungeonRoom{};
      d->rooms[f][i].type = DUNGEON_ROOM_NONE;
      d->rooms[f][i].kind = DUNGEON_ROOM_ORDINARY;
    }
  const InfinityDungeonRoom *floor = IsMorvane2(d->kind) ? (p ? sFloorMorvane2Mode1 : sFloorMorvane2Mode0)
                                                         : (p ? sFloorLunvane2Mode1 : sFloorLunvane2Mode0);
  std::memcpy(d->rooms[0], floor, sizeof d->rooms[0]);
}

// Loads the trainers and special trainers that belong to the stored floor. SetFixedFloors must run
// first, because the search for the special room counts slots from the room types.
void SetFixedTrainers(InfinityDungeon *d, u32 p) {
  std::memset(d->trainerIds, 0, sizeof d->trainerIds);
  std::memset(d->specialTrainerIds, 0, sizeof d->specialTrainerIds);
  const u16 *trainers = IsMorvane2(d->kind) ? (p ? sMorvane2Trainers1 : sMorvane2Trainers0)
                                            : (p ? sLunvane2Trainers1 : sLunvane2Trainers0);
  const u16 *specials = IsMorvane2(d->kind) ? (p ? sMorvane2Specials1 : sMorvane2Specials0)
                                            : (p ? sLunvane2Specials1 : sLunvane2Specials0);
  std::memcpy(d->trainerIds[0], trainers, sizeof d->trainerIds[0]);
  std::memcpy(d->specialTrainerIds, specials, sizeof d->specialTrainerIds);
  std::memset(d->specialRooms, 0, sizeof d->specialRooms);
  for (u32 i = 0; i < DUNGEON_ROOMS; i++) {
    const InfinityDungeonRoom &r = d->rooms[0][i];
    for (u32 k = 0; k < PersonCount(r.type); k++) {
      // Both the slot and the room recorded below come from the stored index of the room, not from
      // its place in the array, so the table's index values must be right.
      const u16 id = TrainerAt(d, 0, SlotOf(d, 0, r.index, k));
      if (id >= DUNGEON_SPECIAL_FIRST && id <= DUNGEON_SPECIAL_LAST) d->specialRooms[0] = r.index;
    }
  }
  // These values belong to the stored floors: changing a table's rooms or people may mean changing
  // the target's room and slot here too.
  d->targetFloor = 0;
  d->targetRoom = p ? 9 : 2;
  d->targetSlot = p ? 4 : 0;
}

// Uses a generator of its own, so the reward does not change when the layout or the trainers use
// more or fewer draws.
void PickReward(InfinityDungeon *d, u32 area, u32 seed) {
  MATH_RandContext32 rng;
  StartRng(&rng, seed);
  // Gives 1 to 100, to be compared with running totals. With weights 30, 50 and 20, a roll of 30
  // takes the first item, 31 to 80 the second and 81 to 100 the third.
  const u32 r = MATH_Rand32(&rng, 100) + 1;
  const u32 a = AreaRow(area);
  const u16 *items = a <= 4 ? sRewardItemsRank0to4 : a <= 8 ? sRewardItemsRank5to8 : sRewardItemsRank9;
  const u16 *weights = a <= 4 ? sRewardWeightsRank0to4 : a <= 8 ? sRewardWeightsRank5to8 : sRewardWeightsRank9;
  u32 count = sRewardCounts[a];
  if (count > DUNGEON_REWARD_ROWS) {
    Broken("sRewardCounts", "runs past its reward list");
    count = DUNGEON_REWARD_ROWS;
  }
  u8 sum = 0;
  for (u32 i = 0; i < count; i++) {
    sum = (u8)(sum + weights[i]);
    if (r <= sum) {
      d->rewardItem = items[i];
      break;
    }
  }
  d->rewardRank = sRewardRanks[a];
}

// Chooses between stored and generated floors and then adds the reward in both cases. The record's
// kind and seeds must be set before the call.
void Build(InfinityDungeon *d, u32 area, u32 p0, u32 p1, u32 floors) {
  if (FixedRuleApplies(area, p0, p1)) {
    // Although the higher progress decided that stored floors apply, the floor itself follows the
    // progress of the dungeon's own kind.
    const u32 p = IsMorvane2(d->kind) ? p0 : p1;
    SetFixedFloors(d, p);
    SetFixedTrainers(d, p);
  } else {
    s32 width = sSizes[AreaRow(area)][0], height = sSizes[AreaRow(area)][1];
    if (width < 1 || width > 4 || height < 1 || height > 4) {
      Broken("sSizes", "holds a floor size outside 1..4");
      // The grid holds four rooms each way, so a larger size would run into the next row or past
      // the floor.
      width = std::clamp(width, 1, 4);
      height = std::clamp(height, 1, 4);
    }
    if (floors < 1 || floors > DUNGEON_FLOORS) {
      std::fprintf(stderr, "qzport: endless dungeon: area %u has %u floors; kept within 1..5\n", area, floors);
      floors = std::clamp(floors, 1u, (u32)DUNGEON_FLOORS);
    }
    // The trainers are placed after the layout because they depend on its rooms, but they use
    // their own seed, so the number of layout draws does not affect them.
    LayoutFloors(d, area, d->layoutSeed, width, height, floors);
    PlaceTrainers(d, area, d->creatorSeed, floors);
  }
  PickReward(d, area, d->rewardSeed);
}

u32 KindOf(const InfinityDungeon *d) { return d->kind; }

}  // namespace

// ---------------------------------------------------------------- generation

u32 InfinityDungeonGimmick_GetDungeonSize(void) { return sizeof(InfinityDungeon); }

u32 InfinityDungeonRandom_Next(MATH_RandContext32 *rng, u32 n) { return MATH_Rand32(rng, n); }
void InfinityDungeon_ShuffleU8(u8 *list, u32 count, MATH_RandContext32 *rng) { Shuffle(list, count, rng); }
void InfinityDungeon_ShuffleU16(u16 *list, u32 count, MATH_RandContext32 *rng) { Shuffle(list, count, rng); }
void InfinityDungeon_ShuffleU32(u32 *list, u32 count, MATH_RandContext32 *rng) { Shuffle(list, count, rng); }

void InfinityDungeonWalk_GetDirections(const InfinityDungeon *dungeon, u32 floor, const InfinityDungeonWalk *walk,
                                       s32 width, s32 height, BOOL undugOnly, u32 *list, u32 *count) {
  Directions(dungeon, floor, walk->x, walk->y, width, height, undugOnly, list, count);
}
void InfinityDungeonWalk_Dig(InfinityDungeon *dungeon, u32 floor, InfinityDungeonWalk *walk, u32 direction) {
  Dig(dungeon, floor, walk, direction);
}

// Derives every other seed from the run's seed. The order of the draws is fixed: the creator,
// layout and reward seeds, then the battle seeds floor by floor.
void InfinityDungeon_Seed(InfinityDungeon *dungeon, u32 seed) {
  MATH_RandContext32 rng;
  dungeon->runSeed = seed;
  // The seed is sign-extended to 64 bits, unlike in StartRng: 0x80000000 becomes
  // 0xFFFFFFFF80000000. Using StartRng here would change runs whose seed has the top bit set.
  MATH_InitRand32(&rng, (u64)(s64)(s32)seed);
  // A limit of 0 asks for the full 32-bit number instead of one within a range.
  dungeon->creatorSeed = MATH_Rand32(&rng, 0);
  dungeon->layoutSeed = MATH_Rand32(&rng, 0);
  dungeon->rewardSeed = MATH_Rand32(&rng, 0);
  // Each slot of each floor takes a draw, even if nobody stands there, so a battle's seed does not
  // depend on the area's size or rooms. The low 16 bits are kept.
  for (u32 f = 0; f < DUNGEON_FLOORS; f++)
    for (u32 s = 0; s < DUNGEON_SLOTS; s++) dungeon->battleSeeds[f][s] = (u16)MATH_Rand32(&rng, 0);
}

// Builds an area with progress values given by the caller instead of the saved ones. It does not
// clear the record or seed it, so InfinityDungeon_Seed must come first.
void InfinityDungeon_Generate(InfinityDungeon *dungeon, u32 area, u32 p0, u32 p1) {
  Build(dungeon, area, p0, p1, KeyDataSave_GetAreaFloorCount(area));
}

void InfinityDungeon_Setup(KeyDataSave *keys, InfinityDungeon *dungeon) {
  const u32 area = KeyDataSave_GetArea(keys);
  Build(dungeon, area, KeyDataSave_GetProgress(keys, 0), KeyDataSave_GetProgress(keys, 1),
        KeyDataSave_GetAreaFloorCount(area));
}

void InfinityDungeonGimmick_SetupDungeon(InfinityDungeon *dungeon, GameData *gd) {
  *dungeon = InfinityDungeon{};
  // The kind is set before the set-up because the choice of tables depends on it.
  dungeon->kind = GameData_GetMyCity(gd) == 0 ? DUNGEON_KIND_MORVANE2 : DUNGEON_KIND_LUNVANE2;
  KeyDataSave *keys = getKeyDataBlkAddress(GameData_GetSaveControl(gd));
  InfinityDungeon_Seed(dungeon, KeyDataSave_GetSeed(keys));
  InfinityDungeon_Setup(keys, dungeon);
}

// The record starts clean each time so that nothing of the last area's
// floors (their trainers, reward) lingers in the new one.
void InfinityDungeonGimmick_SeedDungeon(InfinityDungeon *dungeon, KeyDataSave *keys) {
  // Saved across the clearing below, since the kind is not derived from the keys or the seed.
  const u8 kind = dungeon->kind;
  *dungeon = InfinityDungeon{};
  dungeon->kind = kind;
  InfinityDungeon_Seed(dungeon, KeyDataSave_GetSeed(keys));
  InfinityDungeon_Setup(keys, dungeon);
}

// ---------------------------------------------------------------- queries

u32 InfinityDungeon_GetVersion(InfinityDungeon *dungeon) { return KindOf(dungeon); }

// What the record hands the scripts of the run: its reward item and its
// reward rank; any other number reads 0.
u16 InfinityDungeon_GetRunValue(InfinityDungeon *dungeon, u32 which) {
  switch (which) {
  case 0: return dungeon->rewardItem;
  case 1: return dungeon->rewardRank;
  default: return 0;
  }
}

u16 InfinityDungeon_GetTrainerId(const InfinityDungeon *dungeon, u32 floor, u32 slot) {
  return TrainerAt(dungeon, floor, slot);
}
u16 InfinityDungeon_GetBattleSeed(const InfinityDungeon *dungeon, u32 floor, u32 slot) {
  return floor < DUNGEON_FLOORS && slot < DUNGEON_SLOTS ? dungeon->battleSeeds[floor][slot] : 0;
}
// For a floor outside the record the person number comes back unchanged, as there are no rooms to
// count.
u32 InfinityDungeon_GetTrainerSlot(const InfinityDungeon *dungeon, u32 floor, u32 room, u32 person) {
  return floor < DUNGEON_FLOORS ? SlotOf(dungeon, floor, room, person) : person;
}
u32 InfinityDungeon_GetSlotRoom(const InfinityDungeon *dungeon, u32 floor, u32 slot) {
  return floor < DUNGEON_FLOORS ? SlotRoom(dungeon, floor, slot) : 0;
}
// Points into the record itself, so the contents change when the dungeon is generated again. An
// index out of range gives null.
const InfinityDungeonRoom *InfinityDungeon_GetRoom(const InfinityDungeon *dungeon, u32 floor, u32 room) {
  return floor < DUNGEON_FLOORS && room < DUNGEON_ROOMS ? &dungeon->rooms[floor][room] : nullptr;
}
const InfinityDungeonTemplate *InfinityDungeon_GetRoomTemplate(u32 type) {
  return type < DUNGEON_ROOM_TYPES ? &sRoomTemplates[type] : nullptr;
}
u32 InfinityDungeon_GetRoomNpcCount(u32 type) { return PersonCount(type); }
const InfinityDungeonNpc *InfinityDungeon_GetNpc(u32 index) { return index < DUNGEON_NPCS ? &sNpcs[index] : nullptr; }
const u8 *InfinityDungeon_GetTrainer(u32 id) { return id < DUNGEON_TRAINER_ROWS ? sTrainers[id] : nullptr; }
u32 InfinityDungeon_GetTrainerClass(u32 id) { return id < DUNGEON_TRAINER_ROWS ? sTrainers[id][3] : 0; }
const u8 *InfinityDungeon_GetTrainerClassShares(u32 area, u32 kind) { return Shares(area, kind); }
void InfinityDungeon_GetFloorSize(u32 area, s32 *width, s32 *height) {
  *width = sSizes[AreaRow(area)][0];
  *height = sSizes[AreaRow(area)][1];
}
const u8 *InfinityDungeon_GetRoomCounts(u32 area, u32 floor, u32 kind) { return RoomCounts(area, floor, kind); }

namespace {
// Searches every floor and stops at the first goal. Without one it sets floor and room to 0 and
// returns false; the two getters below drop that result, so their 0 can also mean that there is no
// goal.
bool FindGoal(const InfinityDungeon *d, u32 *floor, u32 *room) {
  for (u32 f = 0; f < DUNGEON_FLOORS; f++)
    for (u32 i = 0; i < DUNGEON_ROOMS; i++)
      if (d->rooms[f][i].kind == DUNGEON_ROOM_GOAL) {
        *floor = f;
        *room = i;
        return true;
      }
  *floor = *room = 0;
  return false;
}
}  // namespace

u32 InfinityDungeon_GetGoalFloor(InfinityDungeon *dungeon) {
  u32 f, r;
  FindGoal(dungeon, &f, &r);
  return f;
}
u32 InfinityDungeon_GetGoalRoom(const InfinityDungeon *dungeon) {
  u32 f, r;
  FindGoal(dungeon, &f, &r);
  return r;
}
// Rooms 0 to 3 have nothing above them, and the test for 4 must come first because room - 4 would
// wrap around for them.
BOOL InfinityDungeon_IsBelowGoal(const InfinityDungeon *dungeon, u32 floor, u32 room) {
  return floor < DUNGEON_FLOORS && room >= 4 && room < DUNGEON_ROOMS &&
         dungeon->rooms[floor][room - 4].kind == DUNGEON_ROOM_GOAL;
}
// Slot numbers start again on each floor, so the slot alone does not identify the target.
BOOL InfinityDungeon_IsTargetSlot(const InfinityDungeon *dungeon, u32 floor, u32 slot) {
  return slot == dungeon->targetSlot && floor == dungeon->targetFloor;
}
BOOL InfinityDungeon_IsTargetDefeated(const InfinityDungeon *dungeon, const KeyDataSave *keys) {
  return KeyDataSave_IsTrainerDefeated(keys, dungeon->targetFloor, dungeon->targetSlot);
}
// Counts the places that the room templates offer on all floors, not the trainer ids stored in the
// slots.
u32 InfinityDungeon_CountTrainers(const InfinityDungeon *dungeon) {
  u32 n = 0;
  for (u32 f = 0; f < DUNGEON_FLOORS; f++) n += FloorPeople(dungeon, f);
  return n;
}
// Returns the position in the special trainer list. A null record or an unknown id also gives 0,
// so the caller cannot tell those from the first entry.
u32 InfinityDungeon_FindSpecialTrainer(const InfinityDungeon *dungeon, u16 id) {
  if (!dungeon) return 0;
  for (u32 i = 0; i < DUNGEON_SLOTS; i++)
    if (dungeon->specialTrainerIds[i] == id) return i;
  return 0;
}

}  // namespace QZ_NS

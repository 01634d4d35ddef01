// The cruise's cabins for the day: how many hold trainers by weekday,
// which cabin holds whom, and how the trainer cabins spread over the two
// sides; also the small writers scripts use to prepare a gimmick's saved
// record before its zone is entered.
#include <cstring>

#include "host/asset.h"
#include "base/machine_mem.h"

#include "m2/field_cruise_ruins.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/gimmick_state.h"
#include "m2/main.h"
#include "m2/pleasure_boat.h"
#include "m2/pleasure_boat_rooms.h"
#include "m2/rtc_cache.h"
#include "m2/scrcmd_proc.h"

namespace QZ_NS {

// Deals the cabins out in a random order and fills each with a trainer, a pair or another person.
// RoomPicker holds the shrinking pool of free cabins and the order drawn from it;
// PleasureBoat_SetUpRooms takes the weekday's trainer count, draws table rows without repeats, and
// walks that order once, trainers first, then pairs, then people. The GimmickState writers are
// separate: they change bytes in the record of whichever gimmick id the state currently holds, so
// that id must be set before they are called.
enum : u32 {
  TRAINER_ROWS = 10,
  PAIR_ROWS = 5,
  PEOPLE_ROWS = 15,
  PAIR_CABINS = 2,
  PORT_ROOMS = 8,
  FIRST_ROOMS = 6,
  STARBOARD_ROOMS = 7,
  MAX_TRAINER_CABINS = 7,
  KIND_TRAINER = 0,
  KIND_PERSON = 1,
  KIND_PAIR = 2,
};

struct RoomSides {
  s32 a, b;
};

QZ_MACHDATA static RoomSides sRoomSides[PLEASURE_BOAT_ROOMS] = {};
QZ_ASSET(QZ_GAME_CODE, "pleasure_boat_rooms_sRoomSides", sRoomSides, "s32*2")
QZ_MACHDATA static u32 sTrainers[TRAINER_ROWS][4] = {};
QZ_ASSET(QZ_GAME_CODE, "pleasure_boat_rooms_sTrainers", sTrainers, "u32*4")
QZ_MACHDATA static u32 sTrainersAlt[TRAINER_ROWS][4] = {};
QZ_ASSET(QZ_GAME_CODE, "pleasure_boat_rooms_sTrainersAlt", sTrainersAlt, "u32*4")
QZ_MACHDATA static u32 sPairs[PAIR_ROWS][3] = {};
QZ_ASSET(QZ_GAME_CODE, "pleasure_boat_rooms_sPairs", sPairs, "u32*3")
QZ_MACHDATA static u32 sPeople[PEOPLE_ROWS][3] = {};
QZ_ASSET(QZ_GAME_CODE, "pleasure_boat_rooms_sPeople", sPeople, "u32*3")
QZ_MACHDATA static u8 sPortRooms[PORT_ROOMS] = {};
QZ_ASSET(QZ_GAME_CODE, "pleasure_boat_rooms_sPortRooms", sPortRooms, "u8")
QZ_MACHDATA static u8 sFirstRooms[FIRST_ROOMS] = {};
QZ_ASSET(QZ_GAME_CODE, "pleasure_boat_rooms_sFirstRooms", sFirstRooms, "u8")
QZ_MACHDATA static u8 sStarboardRooms[STARBOARD_ROOMS] = {};
QZ_ASSET(QZ_GAME_CODE, "pleasure_boat_rooms_sStarboardRooms", sStarboardRooms, "u8")

// Trainer cabins per weekday, Monday first.
static constexpr u8 sTrainerCounts[7] = {4, 3, 4, 5, 4, 6, 7};

// Fills the pool with cabin numbers 0 upwards. last is the index of the final free entry, not a
// count.
void RoomPicker_Reset(RoomPicker *picker) {
  std::memset(picker, 0, sizeof *picker);
  for (u32 i = 0; i < PLEASURE_BOAT_ROOMS; i++) picker->pool[i] = (u8)i;
  picker->last = PLEASURE_BOAT_ROOMS - 1;
  for (u32 i = 0; i < 7; i++) picker->trainers[i] = (u8)i;
  for (u32 i = 0; i < 2; i++) picker->pairs[i] = (u8)i;
  for (u32 i = 0; i < 10; i++) picker->people[i] = (u8)i;
}

// Searches the whole pool, including leftover entries past last. A cabin already taken may thus be
// found there, and RoomPicker_Remove then refuses it because the position is greater than last.
s32 RoomPicker_Find(const RoomPicker *picker, u32 cabin) {
  for (u32 i = 0; i < PLEASURE_BOAT_ROOMS; i++)
    if (picker->pool[i] == cabin) return (s32)i;
  return -1;
}

s32 RoomPicker_Get(const RoomPicker *picker, s32 pos) {
  if (pos < 0 || pos > picker->last) return -1;
  return picker->pool[pos];
}

// Fills the gap with the last free entry, so removal is quick but does not keep the order. last
// stops at 0, so the final cabin stays readable after its removal.
BOOL RoomPicker_Remove(RoomPicker *picker, s32 pos) {
  if (pos < 0 || pos > picker->last) return FALSE;
  picker->pool[pos] = picker->pool[picker->last];
  if (picker->last > 0) picker->last--;
  return TRUE;
}

namespace {

// Takes a cabin out of the pool into the order; false when it is not
// (or no longer) there.
BOOL Place(RoomPicker *picker, u32 cabin) {
  if (!RoomPicker_Remove(picker, RoomPicker_Find(picker, cabin))) return FALSE;
  if (picker->count < PLEASURE_BOAT_ROOMS) picker->order[picker->count++] = (u8)cabin;
  return TRUE;
}

}  // namespace

// Draws the first two cabins from the room tables and the rest from whatever is left in the pool.
BOOL RoomPicker_PickOrder(RoomPicker *picker) {
  const u32 p = QJL_RandomLC(FIRST_ROOMS);
  if (!Place(picker, sFirstRooms[p])) return FALSE;
  const u32 second = sRoomSides[p].a == 0 ? sStarboardRooms[QJL_RandomLC(STARBOARD_ROOMS)]
                                          : sPortRooms[QJL_RandomLC(PORT_ROOMS)];
  // Fails when the second draw is the cabin just taken, as it is no longer in the free part of the
  // pool.
  if (!Place(picker, second)) return FALSE;
  for (u32 i = 0; i < PLEASURE_BOAT_ROOMS - 2; i++) {
    // Two cabins are gone, so last + 1 equals this range on each pass; the final pass draws from a
    // range of 1.
    const s32 pos = (s32)QJL_RandomLC(PLEASURE_BOAT_ROOMS - 2 - i);
    const s32 cabin = RoomPicker_Get(picker, pos);
    if (cabin < 0) return FALSE;
    RoomPicker_Remove(picker, pos);
    picker->order[picker->count++] = (u8)cabin;
  }
  return TRUE;
}

// Draws distinct numbers below count. scratch needs room for count entries. With count 5 and index
// 1 drawn, out gets 1, the 4 moves into slot 1 and the next draw is from four entries. If take
// exceeds count, the rest of out is left as it was.
void PickRandom(u32 count, u32 take, u8 *scratch, u8 *out) {
  for (u32 i = 0; i < count; i++) scratch[i] = (u8)i;
  for (u32 i = 0; i < take && count > 0; i++) {
    const u32 idx = QJL_RandomLC(count);
    out[i] = scratch[idx];
    scratch[idx] = scratch[count - 1];
    count--;
  }
}

void PleasureBoat_SetUpRooms(PleasureBoat *boat, u32 trainerSetFlag) {
  RTC_Date date;
  RTC_GetCachedDate(&date);
  // date.week counts from Sunday as 0 while the table starts on Monday: Sunday gives index 6 and 7
  // cabins, Monday index 0 and 4. A week value above 6 gives no trainers.
  u32 t = date.week <= 6 ? sTrainerCounts[(date.week + 6) % 7] : 0;
  if (t > MAX_TRAINER_CABINS) t = MAX_TRAINER_CABINS;
  boat->value = (u16)t;

  RoomPicker picker;
  RoomPicker_Reset(&picker);
  if (!RoomPicker_PickOrder(&picker)) RoomPicker_Reset(&picker);

  u8 scratch[PEOPLE_ROWS];
  u8 trainers[MAX_TRAINER_CABINS] = {}, pairs[PAIR_CABINS] = {}, people[PLEASURE_BOAT_ROOMS] = {};
  // The three groups add up to PLEASURE_BOAT_ROOMS, so at runs through the order exactly once.
  const u32 peopleCount = (u32)PLEASURE_BOAT_ROOMS - (u32)PAIR_CABINS - t;
  PickRandom(TRAINER_ROWS, t, scratch, trainers);
  PickRandom(PAIR_ROWS, PAIR_CABINS, scratch, pairs);
  PickRandom(PEOPLE_ROWS, peopleCount, scratch, people);

  for (u32 i = 0; i < t; i++) {
    const RoomSides &s = sRoomSides[picker.order[i]];
    // Each trainer cabin adds one to info[0] or info[1] and one to info[2] or info[3]. The counts
    // are added to what is there, so info must be zero on entry.
    boat->info[s.a == 0 ? 0 : 1]++;
    boat->info[s.b == 0 ? 2 : 3]++;
  }

  u32 at = 0;
  // Only the value 1 selects sTrainers; both tables are indexed by the same drawn rows.
  const u32(*rows)[4] = trainerSetFlag == 1 ? sTrainers : sTrainersAlt;
  for (u32 i = 0; i < t; i++) {
    PleasureBoatRoom &r = boat->rooms[picker.order[at++]];
    const u32 *row = rows[trainers[i]];
    // A trainer cabin stores its table row first, while pair and person cabins store their running
    // number within the group.
    r = {(s32)trainers[i], (s32)row[1], (s32)row[0], KIND_TRAINER, {(s32)row[2], (s32)row[3]}, 0};
  }
  for (u32 i = 0; i < PAIR_CABINS; i++) {
    PleasureBoatRoom &r = boat->rooms[picker.order[at++]];
    const u32 *row = sPairs[pairs[i]];
    r = {(s32)i, 0, (s32)row[0], KIND_PAIR, {(s32)row[1], (s32)row[2]}, 0};
  }
  for (u32 i = 0; i < peopleCount; i++) {
    PleasureBoatRoom &r = boat->rooms[picker.order[at++]];
    const u32 *row = sPeople[people[i]];
    r = {(s32)i, 0, (s32)row[0], KIND_PERSON, {(s32)row[1], (s32)row[2]}, 0};
  }
}

// ---------------------------------------------------------------- the saved record's writers

namespace {

// Picks the record by the state's current id, not by the gimmick a writer is named for. Returns
// null without a game system or game data.
u8 *UserBytes(GameSystem *gameSystem) {
  GameData *gd = gameSystem ? GSYS_GetGameData(gameSystem) : nullptr;
  if (!gd) return nullptr;
  void *state = GameData_GetGimmickState(gd);
  return (u8 *)GimmickState_GetUserData(state, (u32)GimmickState_GetID(state));
}

// Copies bytes so that the target needs no u16 alignment.
void Put16(u8 *at, u16 v) { std::memcpy(at, &v, sizeof v); }

}  // namespace

void GimmickState_SetFerrowickGym(GameSystem *gameSystem, u16 value) {
  if (u8 *u = UserBytes(gameSystem)) Put16(u, value);
}

// Writes bytes 0 and 1 and clears bytes 4 to 23; bytes 2 and 3 keep their values.
void GimmickState_ResetKeslaeka(GameSystem *gameSystem) {
  u8 *u = UserBytes(gameSystem);
  if (!u) return;
  u[1] = 0;
  u[0] = 2;
  std::memset(u + 4, 0, 5 * sizeof(u32));
}

// Sets the halfwords at bytes 20 and 22 but does not clear them: a zero argument leaves its flag
// as it was.
void GimmickState_SetFerrowickFlags(GameSystem *gameSystem, u16 a, u16 b) {
  u8 *u = UserBytes(gameSystem);
  if (!u) return;
  if (a) Put16(u + 20, 1);
  if (b) Put16(u + 22, 1);
}

}  // namespace QZ_NS

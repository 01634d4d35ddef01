// Lays out the timed challenge's rooms. The first two slots of the order
// come from short lists; the rest are drawn from what is left.
#include "m1/room_picker.h"

#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"
#include "m1/main.h"
#include "m1/rtc_cache.h"

namespace QZ_NS {

// The rooms and slot lists, from the ROM.
QZ_MACHDATA static s32 ROOM_SLOT_FLAGS[ROOM_SLOTS][2];
QZ_ASSET(QZ_GAME_CODE, "room_picker_ROOM_SLOT_FLAGS", ROOM_SLOT_FLAGS, "s32*2")
QZ_MACHDATA static s32 ROOM_GROUP_A[ROOM_WEEKDAY_ROWS][4];
QZ_ASSET(QZ_GAME_CODE, "room_picker_ROOM_GROUP_A", ROOM_GROUP_A, "s32*4")
QZ_MACHDATA static s32 ROOM_GROUP_B[ROOM_FIXED_ROWS][3];
QZ_ASSET(QZ_GAME_CODE, "room_picker_ROOM_GROUP_B", ROOM_GROUP_B, "s32*3")
QZ_MACHDATA static s32 ROOM_GROUP_C[ROOM_FILLER_ROWS][3];
QZ_ASSET(QZ_GAME_CODE, "room_picker_ROOM_GROUP_C", ROOM_GROUP_C, "s32*3")
QZ_MACHDATA static s32 ROOM_FIRST_SLOTS[ROOM_FIRST_SLOT_COUNT];
QZ_ASSET(QZ_GAME_CODE, "room_picker_ROOM_FIRST_SLOTS", ROOM_FIRST_SLOTS, "s32")
QZ_MACHDATA static s32 ROOM_SECOND_SLOTS[ROOM_SECOND_SLOT_COUNT];
QZ_ASSET(QZ_GAME_CODE, "room_picker_ROOM_SECOND_SLOTS", ROOM_SECOND_SLOTS, "s32")
QZ_MACHDATA static s32 ROOM_ALT_SECOND_SLOTS[ROOM_ALT_SECOND_SLOT_COUNT];
QZ_ASSET(QZ_GAME_CODE, "room_picker_ROOM_ALT_SECOND_SLOTS", ROOM_ALT_SECOND_SLOTS, "s32")

u32 RoomPicker_WeekdayCount(u32 weekday) {
  // At most 7 rooms come from the weekday's group. A value past 6 gives 0, and RoomPicker_Build
  // then fills the challenge with fixed and filler rooms alone.
  switch (weekday) {
    case 0: return 7;
    case 1: case 3: case 5: return 4;
    case 2: return 3;
    case 4: return 5;
    case 6: return 6;
    default: return 0;
  }
}

void RoomPicker_InitPool(RoomOrderWork *work) {
  // Clears the order and its length along with the pool.
  std::memset(work, 0, sizeof *work);
  for (u32 i = 0; i < ROOM_SLOTS; i++) work->pool[i] = (s32)i;
  // The index of the last entry still in the pool, not a count.
  work->last = ROOM_SLOTS - 1;
}

// Fills the gap with the last entry, so removal is quick but the pool loses its order. Removing
// position 1 from 0, 1, 2, 3, 4 leaves 0, 4, 2, 3 with `last` at 3. `last` stops at 0 and does not
// turn negative.
BOOL RoomPicker_RemoveAt(RoomOrderWork *work, s32 pos) {
  if (pos < 0 || pos > work->last) return FALSE;
  work->pool[pos] = work->pool[work->last];
  if (work->last > 0) work->last--;
  return TRUE;
}

s32 RoomPicker_FindInPool(const RoomOrderWork *work, s32 slot) {
  // Searches the whole array, so it can match an old entry past `last`. RoomPicker_RemoveAt
  // refuses such a position, and -1 as well, so Take fails cleanly for a slot already used.
  for (u32 i = 0; i < ROOM_SLOTS; i++)
    if (work->pool[i] == slot) return (s32)i;
  return -1;
}

// Tests the upper end only, so `pos` must not be negative.
s32 RoomPicker_PeekPool(const RoomOrderWork *work, s32 pos) { return pos > work->last ? -1 : work->pool[pos]; }

// Draws up to `n` different numbers below `count`. `scratch` needs room for `count` entries. If
// `n` is larger than `count`, the rest of `out` is left unwritten.
void RoomPicker_PickDistinct(u32 count, u32 n, s32 *scratch, s32 *out) {
  for (u32 i = 0; i < count; i++) scratch[i] = (s32)i;
  // More than there are would draw from an empty list.
  for (u32 i = 0; i < n && count; i++) {
    const u32 j = QJL_RandomLC(count);
    out[i] = scratch[j];
    // The last number replaces the drawn one before the range shrinks, so none comes up twice.
    // With 5 numbers and a draw of 1, position 1 now holds 4 and the next draw is among 4.
    scratch[j] = scratch[count - 1];
    count--;
  }
}

namespace {

BOOL Take(RoomOrderWork *work, s32 slot) {
  // Removing comes first, so a failed take adds nothing to the order.
  if (!RoomPicker_RemoveAt(work, RoomPicker_FindInPool(work, slot))) return FALSE;
  work->order[work->length++] = slot;
  return TRUE;
}

}  // namespace

BOOL RoomPicker_MakeOrder(RoomOrderWork *work) {
  const u32 k = QJL_RandomLC(ROOM_FIRST_SLOT_COUNT);
  if (!Take(work, ROOM_FIRST_SLOTS[k])) return FALSE;
  const s32 second = ROOM_SLOT_FLAGS[k][0] == 0 ? ROOM_SECOND_SLOTS[QJL_RandomLC(ROOM_SECOND_SLOT_COUNT)]
                                                : ROOM_ALT_SECOND_SLOTS[QJL_RandomLC(ROOM_ALT_SECOND_SLOT_COUNT)];
  // Fails if the second slot equals the first, since that one has already left the pool.
  if (!Take(work, second)) return FALSE;
  for (u32 i = 0; i < ROOM_SLOTS - 2; i++) {
    // Two slots are gone, so ROOM_SLOTS - 2 remain, and the range shrinks in step with the pool.
    // The last draw has one entry to choose from.
    const s32 pos = (s32)QJL_RandomLC(ROOM_SLOTS - 2 - i);
    const s32 slot = RoomPicker_PeekPool(work, pos);
    if (slot < 0 || !RoomPicker_RemoveAt(work, pos)) return FALSE;
    work->order[work->length++] = slot;
  }
  return TRUE;
}

// Fills the record in three stages: an order of slots, random rows from the three groups, then one
// room for each position in the order. The weekday sets how many rooms the first group supplies.
void RoomPicker_Build(RoomChallenge *record) {
  RTC_Date date;
  RTC_GetCachedDate(&date);
  const u32 weekday = RoomPicker_WeekdayCount(date.week);
  record->weekdayCount = (u16)weekday;
  RoomOrderWork work;
  RoomPicker_InitPool(&work);
  if (!RoomPicker_MakeOrder(&work)) RoomPicker_InitPool(&work);
  // The three draws share `scratch`, so ROOM_FILLER_ROWS must be at least as large as the other
  // two row counts.
  s32 scratch[ROOM_FILLER_ROWS], weekdayRows[ROOM_WEEKDAY_ROWS], fixedRows[ROOM_FIXED_ROOMS], fillerRows[ROOM_FILLER_ROWS];
  // Unsigned, so the fixed rooms and the largest weekday count, 7, must fit in ROOM_SLOTS
  // together.
  const u32 fillers = ROOM_SLOTS - ROOM_FIXED_ROOMS - weekday;
  RoomPicker_PickDistinct(ROOM_WEEKDAY_ROWS, weekday, scratch, weekdayRows);
  RoomPicker_PickDistinct(ROOM_FIXED_ROWS, ROOM_FIXED_ROOMS, scratch, fixedRows);
  RoomPicker_PickDistinct(ROOM_FILLER_ROWS, fillers, scratch, fillerRows);
  for (u32 i = 0; i < weekday; i++) {
    const s32 slot = work.order[i];
    // Each weekday room adds one to counter 0 or 1 and one to counter 2 or 3. The counters are
    // added to and not cleared here, so they carry on from what the record held.
    record->counters[ROOM_SLOT_FLAGS[slot][0] == 0 ? 0 : 1]++;
    record->counters[ROOM_SLOT_FLAGS[slot][1] == 0 ? 2 : 3]++;
  }
  for (u32 j = 0; j < ROOM_SLOTS; j++) {
    // `j` is the place in the order and decides the group, while the slot at that place decides
    // where the room is stored. With a weekday count of 3, places 0 to 2 are weekday rooms and
    // place 3 is the first fixed one.
    RoomEntry &room = record->rooms[work.order[j]];
    if (j < weekday) {
      const s32 a = weekdayRows[j], *row = ROOM_GROUP_A[a];
      // A weekday room's key is its table row. The other groups use the position in their drawn
      // list as key.
      room.key = a, room.extra = row[1], room.id = row[0], room.group = ROOM_GROUP_WEEKDAY;
      room.param1 = row[2], room.param2 = row[3];
      continue;
    }
    const bool fixed = j < weekday + ROOM_FIXED_ROOMS;
    const u32 i = fixed ? j - weekday : j - weekday - ROOM_FIXED_ROOMS;
    const s32 *row = fixed ? ROOM_GROUP_B[fixedRows[i]] : ROOM_GROUP_C[fillerRows[i]];
    room.key = (s32)i, room.extra = 0, room.id = row[0], room.group = fixed ? ROOM_GROUP_FIXED : ROOM_GROUP_FILLER;
    room.param1 = row[1], room.param2 = row[2];
  }
}

}  // namespace QZ_NS

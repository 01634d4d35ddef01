// The timed challenge's fifteen rooms: how many come from the weekday
// group, and which room goes to which slot in a drawn order.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

enum : u32 {
  ROOM_SLOTS = 15,
  ROOM_COUNTERS = 4,
  ROOM_WEEKDAY_ROWS = 10,
  ROOM_FIXED_ROWS = 5,
  ROOM_FILLER_ROWS = 15,
  ROOM_FIXED_ROOMS = 2,
  ROOM_FIRST_SLOT_COUNT = 6,
  ROOM_SECOND_SLOT_COUNT = 7,
  ROOM_ALT_SECOND_SLOT_COUNT = 8,
  ROOM_GROUP_WEEKDAY = 0,
  ROOM_GROUP_FILLER = 1,
  ROOM_GROUP_FIXED = 2,
};

struct RoomEntry {
  s32 key, extra, id, group, param1, param2;
  s32 progress;  // the challenge's own
};

// The room challenge record as far as the layout writes it.
struct RoomChallenge {
  u16 weekdayCount;
  RoomEntry rooms[ROOM_SLOTS];
  u8 counters[ROOM_COUNTERS];
};

// The slots not given out yet (positions 0..last) and the order drawn.
struct RoomOrderWork {
  s32 pool[ROOM_SLOTS];
  s32 last;
  s32 order[ROOM_SLOTS];
  s32 length;
};

void RoomPicker_Build(RoomChallenge *record);
void RoomPicker_InitPool(RoomOrderWork *work);
BOOL RoomPicker_MakeOrder(RoomOrderWork *work);
void RoomPicker_PickDistinct(u32 count, u32 n, s32 *scratch, s32 *out);
BOOL RoomPicker_RemoveAt(RoomOrderWork *work, s32 pos);
s32 RoomPicker_FindInPool(const RoomOrderWork *work, s32 slot);
s32 RoomPicker_PeekPool(const RoomOrderWork *work, s32 pos);
// The weekday group's share of the rooms on a weekday (0 Sunday).
u32 RoomPicker_WeekdayCount(u32 weekday);

}  // namespace QZ_NS

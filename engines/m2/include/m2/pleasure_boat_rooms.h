// The cruise's cabin draw: the picker that orders the fifteen cabins and
// the draw of distinct rows.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct PleasureBoat;

struct RoomPicker {
  u8 pool[15];   // cabins not yet placed
  u8 order[15];  // cabins in the order drawn
  u8 count;
  u8 last;  // index of the last live pool entry
  u8 trainers[7];
  u8 pairs[2];
  u8 people[13];
  u8 pad[10];
};
static_assert(sizeof(RoomPicker) == 64, "the cabin picker");

void RoomPicker_Reset(RoomPicker *picker);
BOOL RoomPicker_PickOrder(RoomPicker *picker);
s32 RoomPicker_Find(const RoomPicker *picker, u32 cabin);
s32 RoomPicker_Get(const RoomPicker *picker, s32 pos);
BOOL RoomPicker_Remove(RoomPicker *picker, s32 pos);
void PickRandom(u32 count, u32 take, u8 *scratch, u8 *out);

} // namespace QZ_NS

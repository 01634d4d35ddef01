// Event flags and work values, the temporary flags, object code indexes.
#include <cstdio>
#include <cstring>

#include "host/asset.h"
#include "base/machine_mem.h"

#include "m1/event_work.h"

namespace QZ_NS {

// Stores numbered event flags and 16-bit work values in an EventWork block and maps object codes
// and directions to table indexes. Flag access goes through one lookup that picks the block or the
// temporary array. That array lives outside the block, so it is shared by all blocks and
// EventWork_Init does not clear it.
QZ_MACHDATA u8 event_work_DIR_TO_RAIL_DIR[4];
QZ_ASSET(QZ_GAME_CODE, "event_work_DIR_TO_RAIL_DIR", event_work_DIR_TO_RAIL_DIR, "u8")

QZ_MACHBSS static u8 sTempFlags[EVENT_WORK_TEMP_FLAGS / 8];
QZ_MACHBSS static u16 sScratchWork;

u32 EventWork_GetBlockSize(void) { return sizeof(EventWork); }
void EventWork_Init(void *block) { std::memset(block, 0, sizeof(EventWork)); }

// Flag 0 and the ids past both areas address nothing.
u8 *EventWork_GetFlagBytePtr(EventWork *ew, u32 flag) {
  if (flag == 0) return nullptr;
  if (flag < EVENT_WORK_FLAGS) return &ew->flags[flag / 8];
  if (flag >= EVENT_WORK_TEMP_FLAG_FIRST && flag < EVENT_WORK_TEMP_FLAG_FIRST + EVENT_WORK_TEMP_FLAGS)
    return &sTempFlags[(flag - EVENT_WORK_TEMP_FLAG_FIRST) / 8];
  return nullptr;
}

// Flag 13 lies in byte 1 under mask 0x20. Since the mask uses the full id,
// EVENT_WORK_TEMP_FLAG_FIRST must be a multiple of 8 for temporary flags to line up.
static u8 Bit(u32 flag) { return (u8)(1u << (flag % 8)); }

BOOL EventWork_FlagGet(EventWork *ew, u32 flag) {
  const u8 *b = EventWork_GetFlagBytePtr(ew, flag);
  return b && (*b & Bit(flag)) ? 1 : 0;
}

void EventWork_FlagSet(EventWork *ew, u32 flag) {
  if (u8 *b = EventWork_GetFlagBytePtr(ew, flag)) *b |= Bit(flag);
}

void EventWork_FlagReset(EventWork *ew, u32 flag) {
  if (u8 *b = EventWork_GetFlagBytePtr(ew, flag)) *b &= (u8)~Bit(flag);
}

// Both ends are included; the wider counter lets the loop end even when last is 0xFFFF.
void EventWork_FlagResetRange(EventWork *ew, u16 first, u16 last) {
  for (u32 f = first; f <= last; f++) EventWork_FlagReset(ew, f);
}

u16 *EventWork_GetWkPtr(EventWork *ew, u32 work) {
  if (work >= EVENT_WORK_FIRST_WORK && work < EVENT_WORK_FIRST_WORK + EVENT_WORK_VALUES)
    return &ew->work[work - EVENT_WORK_FIRST_WORK];
  std::fprintf(stderr, "qzport: event work: work id 0x%X is outside the block; a scratch value stands in\n", work);
  // Cleared on each use, so an earlier stray write is not read back.
  sScratchWork = 0;
  return &sScratchWork;
}

// Unlike the flag range, end itself is left out.
void EventWork_WorkResetRange(EventWork *ew, u32 first, u32 end) {
  for (u32 w = first; w < end; w++) *EventWork_GetWkPtr(ew, w) = 0;
}

void EventWork_ResetDailyFlags(EventWork *ew) {
  EventWork_FlagResetRange(ew, EVENT_WORK_DAILY_FIRST, EVENT_WORK_DAILY_LAST);
  ew->hiddenItemRespawn = 1;
}

// Reading clears it: the first call after a daily reset gives 1, the next gives 0.
u8 EventWork_GetHiddenItemRespawnFlag(EventWork *ew) {
  u8 v = ew->hiddenItemRespawn;
  ew->hiddenItemRespawn = 0;
  return v;
}

// Packs three code ranges end to end: 0x1000 to 0x1235 become 223 to 788, and 0x2000 to 0x2009
// become 789 to 798. Other codes share index 10.
u32 GetIndexOfObjID(u32 objCode) {
  if (objCode < 223) return objCode;
  if (objCode >= 0x1000 && objCode <= 0x1235) return objCode - 0x1000 + 223;
  if (objCode >= 0x2000 && objCode <= 0x2009) return objCode - 0x1CEB;
  return 10;
}

u8 ConvDirToRailDir(u32 dir) { return dir < 4 ? event_work_DIR_TO_RAIL_DIR[dir] : 0; }

} // namespace QZ_NS

// Event flags and work values of the save block, and the temporary flags.
#include <cstring>

#include "base/machine_mem.h"

#include "m2/event_work.h"

namespace QZ_NS {

// Maps event flag and work numbers to storage. Work values are u16s from the start of the save
// block, saved flags are bits from EVENTWORK_FLAGS_AT, and temporary flags live in this array
// outside the block, so EventWork_Init leaves them alone. Flag get, set and reset share
// EventWork_GetFlagBytePtr, which gives nullptr for a number with no storage.
QZ_MACHBSS static u8 sTempFlags[EVENTWORK_TEMP_COUNT / 8];
// What a work number past the saved values points at.
QZ_MACHBSS static u16 sScratchWork;

static u8 *Bytes(EventWork *work) { return (u8 *)work; }

u32 EventWork_GetBlockSize(void) { return EVENTWORK_SIZE; }

void EventWork_Init(void *block) { std::memset(block, 0, EVENTWORK_SIZE); }

u8 *EventWork_GetFlagBytePtr(EventWork *work, u32 flag) {
  // Only the low 16 bits count. Flag 0 means no flag; for saved flags, 10 is byte 1, and callers
  // pick bit 2 with flag & 7.
  flag &= 0xFFFF;
  if (flag == 0) return nullptr;
  if (flag < EVENTWORK_FLAGS) return Bytes(work) + EVENTWORK_FLAGS_AT + flag / 8;
  if (flag >= EVENTWORK_TEMP_FIRST && flag < EVENTWORK_TEMP_FIRST + EVENTWORK_TEMP_COUNT)
    return &sTempFlags[(flag - EVENTWORK_TEMP_FIRST) / 8];
  return nullptr;
}

BOOL EventWork_FlagGet(EventWork *work, u32 flag) {
  const u8 *b = EventWork_GetFlagBytePtr(work, flag);
  return b && (*b >> (flag & 7) & 1);
}

u8 *EventWork_FlagSet(EventWork *work, u32 flag) {
  u8 *b = EventWork_GetFlagBytePtr(work, flag);
  if (b) *b |= (u8)(1u << (flag & 7));
  return b;
}

u8 *EventWork_FlagReset(EventWork *work, u32 flag) {
  u8 *b = EventWork_GetFlagBytePtr(work, flag);
  if (b) *b &= (u8)~(1u << (flag & 7));
  return b;
}

void EventWork_FlagResetRange(EventWork *work, u32 first, u32 last) {
  // Here last is included, unlike end in EventWork_WorkResetRange.
  for (u32 f = first & 0xFFFF; f <= (last & 0xFFFF); f++) EventWork_FlagReset(work, f);
}

u16 *EventWork_GetWkPtr(EventWork *work, u32 number) {
  if (number < EVENTWORK_WORK_FIRST || number >= EVENTWORK_WORK_FIRST + EVENTWORK_WORKS) {
    // Clearing on each lookup makes an unknown number read 0, and drops whatever was written
    // through an earlier scratch pointer.
    sScratchWork = 0;
    return &sScratchWork;
  }
  return (u16 *)(Bytes(work) + 2 * (number - EVENTWORK_WORK_FIRST));
}

// Only the saved values in the range change.
void EventWork_WorkResetRange(EventWork *work, u32 first, u32 end) {
  for (u32 n = first; n < end; n++)
    if (n >= EVENTWORK_WORK_FIRST && n < EVENTWORK_WORK_FIRST + EVENTWORK_WORKS)
      std::memset(Bytes(work) + 2 * (n - EVENTWORK_WORK_FIRST), 0, 2);
}

void EventWork_ResetDailyFlags(EventWork *work) {
  EventWork_FlagResetRange(work, EVENTWORK_DAILY_FIRST, EVENTWORK_DAILY_LAST);
  Bytes(work)[EVENTWORK_RESPAWN_AT] = 1;
}

// Reading consumes the flag: after EventWork_ResetDailyFlags the first call returns 1 and later
// ones 0.
u8 EventWork_GetHiddenItemRespawnFlag(EventWork *work) {
  u8 v = Bytes(work)[EVENTWORK_RESPAWN_AT];
  Bytes(work)[EVENTWORK_RESPAWN_AT] = 0;
  return v;
}

} // namespace QZ_NS

// Event work: the saved story flags and 16-bit work values (save block 45)
// and 64 temporary flags outside the save.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

enum : u32 {
  EVENT_WORK_VALUES = 318,
  EVENT_WORK_FLAG_BYTES = 364,
  EVENT_WORK_FLAGS = EVENT_WORK_FLAG_BYTES * 8,  // 2912: flags 1-2911
  EVENT_WORK_FIRST_WORK = 0x4000,
  EVENT_WORK_TEMP_FLAG_FIRST = 0x4000,
  EVENT_WORK_TEMP_FLAGS = 64,
  EVENT_WORK_DAILY_FIRST = 2720,
  EVENT_WORK_DAILY_LAST = 2911,
};

struct EventWork {
  u16 work[EVENT_WORK_VALUES];
  u8 flags[EVENT_WORK_FLAG_BYTES];
  u8 hiddenItemRespawn;
  u8 unused;
};
static_assert(sizeof(EventWork) == 1002);

u32 EventWork_GetBlockSize(void);
void EventWork_Init(void *block);
BOOL EventWork_FlagGet(EventWork *ew, u32 flag);
void EventWork_FlagSet(EventWork *ew, u32 flag);
void EventWork_FlagReset(EventWork *ew, u32 flag);
u8 *EventWork_GetFlagBytePtr(EventWork *ew, u32 flag);
void EventWork_FlagResetRange(EventWork *ew, u16 first, u16 last);
// A work id outside the block gives a scratch value: it reads 0 and what is
// written to it is dropped.
u16 *EventWork_GetWkPtr(EventWork *ew, u32 work);
void EventWork_WorkResetRange(EventWork *ew, u32 first, u32 end);
void EventWork_ResetDailyFlags(EventWork *ew);
u8 EventWork_GetHiddenItemRespawnFlag(EventWork *ew);

// The model-table index of an object code, and a field direction's rail
// direction.
u32 GetIndexOfObjID(u32 objCode);
u8 ConvDirToRailDir(u32 dir);
extern u8 event_work_DIR_TO_RAIL_DIR[4];

} // namespace QZ_NS

// The story state: numbered event flags and work values (main save block
// 45), with a few temporary flags kept in memory only.
#pragma once
#include "base/qz_types.h"

#include "m2/services.h"

namespace QZ_NS {

enum : u32 {
  EVENTWORK_SIZE = 1246,
  EVENTWORK_WORKS = 431,
  EVENTWORK_WORK_FIRST = 0x4000,
  EVENTWORK_FLAGS = 3064,
  EVENTWORK_FLAGS_AT = 862,
  EVENTWORK_RESPAWN_AT = 1245,
  EVENTWORK_TEMP_FIRST = 0x4000,
  EVENTWORK_TEMP_COUNT = 64,
  EVENTWORK_DAILY_FIRST = 2720,
  EVENTWORK_DAILY_LAST = 2819,
};

u32 EventWork_GetBlockSize(void);
void EventWork_Init(void *block);
BOOL EventWork_FlagGet(EventWork *work, u32 flag);
u8 *EventWork_FlagSet(EventWork *work, u32 flag);
u8 *EventWork_FlagReset(EventWork *work, u32 flag);
void EventWork_FlagResetRange(EventWork *work, u32 first, u32 last);
// Numbers outside the saved values give a scratch value that reads 0 and
// forgets what is written to it.
u16 *EventWork_GetWkPtr(EventWork *work, u32 number);
void EventWork_WorkResetRange(EventWork *work, u32 first, u32 end);
void EventWork_ResetDailyFlags(EventWork *work);
u8 EventWork_GetHiddenItemRespawnFlag(EventWork *work);
u8 *EventWork_GetFlagBytePtr(EventWork *work, u32 flag);

} // namespace QZ_NS

// The field's copy of the clock: brought up to the console's at each warp
// and continue, running the daily and per-minute updates for the time that
// passed; the field's readers of the hour, day and month read the copy.
#pragma once
#include "base/qz_types.h"
#include "rtc/rtc.h"

namespace QZ_NS {

struct FieldSystem;

// The clock update (a warp, a continue, the field map's start, the bug
// contest's start): nothing while the record is not valid.
void FieldSystem_StartBugContestTimer(FieldSystem *fs);
void FieldClock_UpdateDays(FieldSystem *fs, const RTC_Date *date, const RTC_Time *time);
void FieldClock_UpdateMinutes(FieldSystem *fs, const RTC_Date *date, const RTC_Time *time);
void FieldClock_OnDaysPassed(FieldSystem *fs, s32 days);
void FieldClock_OnMinutesPassed(FieldSystem *fs, s32 minutes, const RTC_Time *time);

BOOL FieldSystem_HasPenalty(FieldSystem *fs);
u32 Field_GetTimeOfDay(FieldSystem *fs);
u32 Field_GetTimeOfDayWildParam(FieldSystem *fs);
u32 Field_GetMonth(FieldSystem *fs);
u32 Field_GetDay(FieldSystem *fs);
u32 Field_GetHour(FieldSystem *fs);
void FieldSystem_GetSaveStartTime(FieldSystem *fs, RTC_Date *date, RTC_Time *time);
void FieldSystem_GetGameClearTime(FieldSystem *fs, RTC_Date *date, RTC_Time *time);
void FieldSystem_SetGameClearTime(FieldSystem *fs);

} // namespace QZ_NS

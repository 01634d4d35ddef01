// The clock, as a cache refreshed by an asynchronous read every eleventh
// frame: dates, times, the time of day, elapsed time; and the play time
// counted from the engine's timer into the save's record.
#pragma once
#include "base/qz_types.h"
#include "rtc/rtc.h"

namespace QZ_NS {

struct PlayTime;

enum : u32 {
  TIMEOFDAY_NIGHT = 3,
  TIMEOFDAY_LATE_NIGHT = 4,
  RTC_LAST_SECOND = 3155759999u,  // 2099-12-31 23:59:59
};

struct RTCState {
  u32 hasTime;
  u32 reading;
  u32 readDelayCount;
  u32 lastResult;
  RTC_Date date;
  RTC_Time time;
  RTC_Date readDate;
  RTC_Time readTime;
};

void InitRTC(void);
void UpdateRTC(void);
void GetCurrentDateTime(RTC_Date *date, RTC_Time *time);
void GetCurrentDate(RTC_Date *date);
void RTC_GetCurrentTime(RTC_Time *time);
u32 GetSecondsSinceMidnight(void);
s64 GetTimestamp(void);
// 1 for 1 January.
u32 DayNumberForDate(const RTC_Date *date);
u32 GetTimeOfDay(void);
u32 TimeOfDayForHour(u32 hour);
BOOL IsNight(void);
// Seconds from `earlier` to `later`, across the clock's wrap.
s64 TimeElapsed(s64 earlier, s64 later);

void PlayTime_FlagNotStarted(void);
void PlayTime_Start(PlayTime *playTime);
void PlayTime_IncrementTimer(void);

} // namespace QZ_NS

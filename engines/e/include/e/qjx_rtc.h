// The clock cache, refreshed every 11th pass, and what the game asks of the
// time of day.
#pragma once
#include "base/qz_types.h"
#include "rtc/rtc.h"

namespace QZ_NS {

// Keeps a cached clock in one RTCWork record and answers the time-of-day questions. A freeze has
// its own mode and time beside the cached ones, set by QJX_RTC_SetAndFreezeTime and ended by
// QJX_RTC_UnfreezeTime.
enum : u32 { RTC_FROZEN = 3, RTC_LAST_SECOND = 3155759999u };

struct RTCWork {
  u32 valid;
  u32 busy;
  s32 passCount;
  u32 lastResult;
  RTC_Date date;
  RTC_Time time;
  RTC_Date dateBuffer;
  RTC_Time timeBuffer;
  u32 freezeMode;
  RTC_Time frozenTime;
};

void QJX_InitRTCWork(void);
void QJX_RTC_UpdateOnFrame(void);
void QJX_RTC_CopyDateTime(RTC_Date *date, RTC_Time *time);
void QJX_RTC_CopyDate(RTC_Date *date);
void QJX_RTC_CopyTime(RTC_Time *time);
u32 QJX_RTC_TimeToSec(void);
// Seconds need 64 bits signed: RTC_LAST_SECOND, 36525 days x 86400 - 1, is past the s32 limit of
// 2147483647.
s64 QJX_RTC_DateTimeToSec(void);
u32 QJX_RTC_GetDayOfYear(const RTC_Date *date);
u32 QJX_RTC_GetTimeOfDayByHour(u32 hour);
u32 QJX_RTC_GetTimeOfDay(void);
BOOL IsNighttime(void);
u32 QJX_RTC_GetTimeOfDayWildParamByHour(u32 hour);
u32 QJX_RTC_GetTimeOfDayWildParam(void);
s64 QJX_RTC_TimeDelta(s64 a, s64 b);
void QJX_RTC_SetAndFreezeTime(u32 hour, u32 minute);
void QJX_RTC_UnfreezeTime(void);

} // namespace QZ_NS

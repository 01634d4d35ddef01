// A cached copy of the clock, refreshed in the background.
#pragma once
#include "base/qz_types.h"
#include "rtc/rtc.h"

namespace QZ_NS {

// Keeps two date-and-time pairs in one shared record, so a background read has readDate and
// readTime to land in, apart from the pair in date and time that the cached getters hand out.
struct RTCCache {
  s32 valid;
  s32 reading;
  s32 counter;
  s32 result;
  RTC_Date date;
  RTC_Time time;
  RTC_Date readDate;
  RTC_Time readTime;
};

extern RTCCache sRTCCache;
void RTCCache_Init(void);
void RTCCache_Update(void);
void RTCCache_ReadDone(RTC_Result result, void *record);
void RTC_GetCachedDateTime(RTC_Date *date, RTC_Time *time);
void RTC_GetCachedDate(RTC_Date *date);
void RTC_GetCachedTime(RTC_Time *time);
u32 RTC_ConvertDaySecondsCached(void);
s64 RTC_ConvertSecondsCached(void);
u32 RTC_GetDayOfYear(const RTC_Date *date);

} // namespace QZ_NS

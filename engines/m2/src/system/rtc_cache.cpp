// The clock cache: a background read every eleventh frame.
#include "m2/rtc_cache.h"

#include <cstring>

#include "host/asset.h"
#include "base/machine_mem.h"

namespace QZ_NS {

// Keeps a copy of the clock so that the getters don't have to wait for a read. StartRead fills
// readDate and readTime in the background, and RTCCache_ReadDone copies them to date and time,
// which the getters use. RTCCache_Init must come first, then RTCCache_Update once per frame.
QZ_MACHBSS RTCCache sRTCCache;
QZ_MACHDATA static u16 sDaysBeforeMonth[12];
QZ_ASSET(QZ_GAME_CODE, "rtc_cache_sDaysBeforeMonth", sDaysBeforeMonth, "u16")

static void StartRead(void) {
  // Raised before the request so that a completion arriving at once isn't overwritten.
  sRTCCache.reading = 1;
  sRTCCache.result = RTC_GetDateTimeAsync(&sRTCCache.readDate, &sRTCCache.readTime, RTCCache_ReadDone, &sRTCCache);
}

void RTCCache_Init(void) {
  RTC_Init();
  std::memset(&sRTCCache, 0, sizeof sRTCCache);
  StartRead();
}

void RTCCache_Update(void) {
  if (sRTCCache.reading) return;
  if (++sRTCCache.counter > 10) {
    sRTCCache.counter = 0;
    StartRead();
  }
}

void RTCCache_ReadDone(RTC_Result result, void *record) {
  RTCCache *c = (RTCCache *)record;
  c->result = result;
  c->valid = 1;
  c->date = c->readDate;
  c->time = c->readTime;
  // Cleared last, so RTCCache_Update can't start a new read while the results are being copied.
  c->reading = 0;
}

void RTC_GetCachedDateTime(RTC_Date *date, RTC_Time *time) {
  *date = sRTCCache.date;
  *time = sRTCCache.time;
}
void RTC_GetCachedDate(RTC_Date *date) { *date = sRTCCache.date; }
void RTC_GetCachedTime(RTC_Time *time) { *time = sRTCCache.time; }

u32 RTC_ConvertDaySecondsCached(void) {
  return sRTCCache.time.hour * 3600 + sRTCCache.time.minute * 60 + sRTCCache.time.second;
}

s64 RTC_ConvertSecondsCached(void) { return RTC_ConvertDateTimeToSecond(&sRTCCache.date, &sRTCCache.time); }

u32 RTC_GetDayOfYear(const RTC_Date *date) {
  // Months outside 1-12 read as January.
  u32 m = date->month >= 1 && date->month <= 12 ? date->month : 1;
  u32 y = 2000 + date->year;
  bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  // The leap day counts from March on: with 59 days before March, 1 March 2024 is 1 + 59 + 1 = 61.
  return date->day + sDaysBeforeMonth[m - 1] + (leap && m >= 3 ? 1 : 0);
}

} // namespace QZ_NS

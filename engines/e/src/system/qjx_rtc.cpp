// The clock cache: one read in flight at a time, requested every 11th pass;
// every query answers from the cache, the time of day possibly frozen.
#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"

#include "e/qjx_rtc.h"
#include "e/rom_table.h"
#include "e/system.h"

namespace QZ_NS {

namespace {
// Answers date and time queries from a cached clock reading that asynchronous reads renew.
// RequestRead hands the driver a pair of buffers, Completed copies them into the cache, and
// QJX_RTC_UpdateOnFrame counts passes until the next request. A frozen time replaces the cached
// time but not the date. QJX_InitRTCWork has to run first, and the copy functions assert until a
// first read has completed.
enum : u32 { HOURS = 24, MONTHS = 12, PASSES_PER_READ = 10, NIGHT_FIRST = 3, NIGHT_LAST = 4 };
} // namespace

QZ_MACHBSS static RTCWork sRTCWork;
QZ_MACHDATA static u8 sTimeOfDayByHour[HOURS];
QZ_MACHDATA static u16 sQJX_DaysPerMonth[MONTHS];
VAZ_ROM_TABLE("qjx_rtc_sTimeOfDayByHour", sTimeOfDayByHour, "u8")
VAZ_ROM_TABLE("qjx_rtc_sQJX_DaysPerMonth", sQJX_DaysPerMonth, "u16")

namespace {

void Completed(RTC_Result result, void *arg) {
  auto *w = static_cast<RTCWork *>(arg);
  w->lastResult = (u32)result;
  if (result != 0) QJX_AssertFail();
  w->valid = 1;
  // Queries read these copies and not the driver's buffers, so a read in flight can't show a
  // half-written date.
  w->date = w->dateBuffer;
  w->time = w->timeBuffer;
  w->busy = 0;
}

void RequestRead(void) {
  // Set before the request, so that a completion arriving before the call returns isn't
  // overwritten.
  sRTCWork.busy = 1;
  sRTCWork.lastResult = (u32)RTC_GetDateTimeAsync(&sRTCWork.dateBuffer, &sRTCWork.timeBuffer, Completed, &sRTCWork);
  if (sRTCWork.lastResult != 0) QJX_AssertFail();
}

const RTC_Time &CurrentTime(void) { return sRTCWork.freezeMode == RTC_FROZEN ? sRTCWork.frozenTime : sRTCWork.time; }

void CheckRead(void) {
  if (!sRTCWork.valid) QJX_AssertFail();
}

bool LeapYear(u32 year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

} // namespace

void QJX_InitRTCWork(void) {
  RTC_Init();
  std::memset(&sRTCWork, 0, sizeof sRTCWork);
  RequestRead();
  QJX_RTC_UnfreezeTime();
}

void QJX_RTC_UpdateOnFrame(void) {
  // Passes spent waiting for a read are not counted towards the next one.
  if (sRTCWork.busy) return;
  if (++sRTCWork.passCount > (s32)PASSES_PER_READ) {
    sRTCWork.passCount = 0;
    RequestRead();
  }
}

void QJX_RTC_CopyDateTime(RTC_Date *date, RTC_Time *time) {
  CheckRead();
  *date = sRTCWork.date;
  *time = CurrentTime();
}

void QJX_RTC_CopyDate(RTC_Date *date) {
  CheckRead();
  *date = sRTCWork.date;
}

void QJX_RTC_CopyTime(RTC_Time *time) {
  CheckRead();
  *time = CurrentTime();
}

u32 QJX_RTC_TimeToSec(void) {
  const RTC_Time &t = CurrentTime();
  return t.hour * 3600 + t.minute * 60 + t.second;
}

s64 QJX_RTC_DateTimeToSec(void) { return RTC_ConvertDateTimeToSecond(&sRTCWork.date, &CurrentTime()); }

// A month outside 1-12 would read past the table: it reads as January.
u32 QJX_RTC_GetDayOfYear(const RTC_Date *date) {
  const u32 month = date->month >= 1 && date->month <= MONTHS ? date->month : 1;
  // The table entry has to hold the days before the month, not the month's own length: with 59 for
  // March, 1 March is day 60, or 61 in a leap year.
  u32 day = date->day + sQJX_DaysPerMonth[month - 1];
  if (month >= 3 && LeapYear(date->year)) day++;
  return day;
}

// An hour past the table is an assertion and gives the first period.
u32 QJX_RTC_GetTimeOfDayByHour(u32 hour) {
  if (hour >= HOURS) {
    QJX_AssertFail();
    return 0;
  }
  return sTimeOfDayByHour[hour];
}

u32 QJX_RTC_GetTimeOfDay(void) { return QJX_RTC_GetTimeOfDayByHour(CurrentTime().hour); }

BOOL IsNighttime(void) {
  const u32 code = QJX_RTC_GetTimeOfDay();
  return code >= NIGHT_FIRST && code <= NIGHT_LAST;
}

u32 QJX_RTC_GetTimeOfDayWildParamByHour(u32 hour) {
  const u32 code = QJX_RTC_GetTimeOfDayByHour(hour);
  if (code == 0) return 0;
  return code <= 2 ? 1 : 2;
}

u32 QJX_RTC_GetTimeOfDayWildParam(void) { return QJX_RTC_GetTimeOfDayWildParamByHour(CurrentTime().hour); }

s64 QJX_RTC_TimeDelta(s64 a, s64 b) {
  const RTC_Date last = {99, 12, 31, 0};
  const RTC_Time lastTime = {23, 59, 59};
  if (RTC_ConvertDateTimeToSecond(&last, &lastTime) != (s64)RTC_LAST_SECOND) QJX_AssertFail();
  // When b lies before a, the clock is taken to have wrapped: a 10 seconds short of the last
  // second and b at 5 give 15.
  return a < b ? b - a : b + ((s64)RTC_LAST_SECOND - a);
}

void QJX_RTC_SetAndFreezeTime(u32 hour, u32 minute) {
  sRTCWork.freezeMode = RTC_FROZEN;
  // The frozen seconds are not set here and stay at the 0 that QJX_InitRTCWork left.
  sRTCWork.frozenTime.hour = hour;
  sRTCWork.frozenTime.minute = minute;
}

void QJX_RTC_UnfreezeTime(void) { sRTCWork.freezeMode = 0; }

} // namespace QZ_NS

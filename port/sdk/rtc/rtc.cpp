/*
 * Answers date and time requests from the host's clock, or from a fixed instant when one is set,
 * and converts between dates, day counts and seconds since 2000. Asynchronous requests go through
 * Complete, which finishes them and runs their callback before it returns; the synchronous setters
 * and alarm calls wrap these through Sync. The one piece of shared request state is rtcWork, whose
 * lock is set while a callback runs, so a request made from inside a callback is answered as busy.
 * Setters and alarm calls check their arguments but store nothing, so later readings still follow
 * the host. The conversions depend on sDayOfYear.
 */
#include "rtc/rtc.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>

#include "base/machine_mem.h"
#include "os/os_tick.h"
#include "pxi/pxi.h"
#include "base/options.h"

// The clock chip's command numbers (request kinds).
enum : u32 {
  RTC_CMD_READ_DATETIME = 16,
  RTC_CMD_READ_STATUS2 = 23,
  // Also the base for the other alarm: the channel number is added to it, as it is to
  // RTC_CMD_WRITE_ALARM1.
  RTC_CMD_READ_ALARM1 = 20,
  RTC_CMD_WRITE_DATETIME = 32,
  RTC_CMD_WRITE_DATE = 33,
  RTC_CMD_WRITE_TIME = 34,
  RTC_CMD_WRITE_ALARM1 = 36,
  RTC_CMD_WRITE_STATUS2 = 39,
  RTC_CMD_WRITE_ADJUST = 40,
  RTC_CMD_INTERRUPT = 0x30,  // the alarm interrupt the chip reports
};

// Entry m - 1 is the number of days before month m in a common year, so March's is 59. The
// conversions add or remove the leap day themselves, so the table must not include it.
QZ_MACHDATA u32 sDayOfYear[12];
QZ_MACHBSS RTC_Work rtcWork;
QZ_MACHBSS static u32 rtcInitialized;
QZ_MACHBSS static u32 rtcTickInitialized;
// What to add to OS_GetTick() to get ticks since the start of 2000; valid once rtcTickInitialized
// is set.
QZ_MACHBSS static u64 rtcInitialTotalTicks;

// ---------------------------------------------------------------------------
// The host clock

// The bench clock's cache: the last text, whether it gave an instant, and
// that instant. Shared by every reader, so a host lock keeps it whole.
QZ_MACHBSS static char sPcNowParsed[48];
// Zero with a text in the cache means that the text gave no instant. Such a text is remembered
// too, so it isn't parsed again at each reading.
QZ_MACHBSS static u32 sPcNowPinned;
QZ_MACHBSS static struct tm sPcNowFixed;
static std::mutex sPcNowLock;

// A local time, normalised (the weekday set); false when out of range.
static bool LocalTime(struct tm *t, int year, int month, int day, int hour, int minute, int second) {
  // struct tm counts years from 1900 and months from 0.
  std::memset(t, 0, sizeof *t);
  t->tm_year = year - 1900;
  t->tm_mon = month - 1;
  t->tm_mday = day;
  t->tm_hour = hour;
  t->tm_min = minute;
  t->tm_sec = second;
  // A negative value lets mktime work out whether summer time applies.
  t->tm_isdst = -1;
  // mktime carries excess fields over instead of refusing them: 30 February 2001 becomes 2 March.
  // It gives -1 only for a time it can't represent, or for the one second whose value is -1.
  return std::mktime(t) != (time_t)-1;
}

// The override an unattended run sets: outside machine memory, so a reset
// keeps it; guarded by the same lock.
static bool sHostSet;
static int sHostYear;
static struct tm sHostFixed;

// From here on each reading gives this same instant; it doesn't advance, and it comes before the
// bench clock and the real one.
void RTC_SetHostClock(int year, int month, int day, int hour, int minute, int second) {
  std::lock_guard<std::mutex> hold(sPcNowLock);
  LocalTime(&sHostFixed, year, month, day, hour, minute, second);
  sHostYear = year;
  sHostSet = true;
}

int RTC_HostClockYear(void) {
  std::lock_guard<std::mutex> hold(sPcNowLock);
  return sHostSet ? sHostYear : 0;
}

// Takes the first source that applies: the override, then the bench clock's text, then the host's
// local time. The lock is held throughout because a reading may also refill the cache.
static void getPCNow(struct tm *out) {
  std::lock_guard<std::mutex> hold(sPcNowLock);
  if (sHostSet) {
    *out = sHostFixed;
    return;
  }
  // Looked up at each reading, so a changed option takes effect at the next one, and a removed
  // option clears the cache.
  const char *env = QzOptionText("QZPORT_BENCH_CLOCK");
  if (!env) {
    sPcNowParsed[0] = 0;
    sPcNowPinned = 0;
  } else if (std::strncmp(env, sPcNowParsed, sizeof sPcNowParsed) != 0) {
    // The cache keeps 47 characters and the terminator. A longer text therefore compares as
    // different each time and is parsed again, with the same outcome.
    std::snprintf(sPcNowParsed, sizeof sPcNowParsed, "%s", env);
    std::memset(&sPcNowFixed, 0, sizeof sPcNowFixed);
    sPcNowPinned = 0;
    int y, mo, d, h, mi, s;
    // All six fields are needed, as in 2024-02-29T12:30:00. The instant is pinned only after both
    // steps succeed; otherwise the host's time is used.
    if (std::sscanf(env, "%d-%d-%dT%d:%d:%d", &y, &mo, &d, &h, &mi, &s) == 6 &&
        LocalTime(&sPcNowFixed, y, mo, d, h, mi, s))
      sPcNowPinned = 1;
  }
  if (sPcNowPinned) {
    *out = sPcNowFixed;
    return;
  }
  time_t now = std::time(nullptr);
  localtime_r(&now, out);
}

static void getPCDate(const struct tm &t, RTC_Date *date) {
  // tm_year counts from 1900 and the date from 2000, so 2024 is 124 there and 24 here. A year
  // before 2000 wraps to a huge unsigned number, which DateValid refuses.
  date->year = (u32)(t.tm_year - 100);
  date->month = (u32)(t.tm_mon + 1);
  date->day = (u32)t.tm_mday;
  date->week = (u32)t.tm_wday;
}

static void getPCTime(const struct tm &t, RTC_Time *time) {
  time->hour = (u32)t.tm_hour;
  time->minute = (u32)t.tm_min;
  time->second = (u32)t.tm_sec;
}

// ---------------------------------------------------------------------------
// Requests

// Runs one request to its end at once: marked pending while the callback
// runs, then cleared.
static RTC_Result Complete(u32 command, void *out0, void *out1, RTC_Callback callback, void *arg) {
  // Tested before anything is written, so a refused request leaves the pending one intact and its
  // own callback isn't called.
  if (rtcWork.lock) return RTC_RESULT_BUSY;
  rtcWork.lock = 1;
  rtcWork.command = command;
  rtcWork.callback = callback;
  rtcWork.callbackArg = arg;
  rtcWork.buffer[0] = out0;
  rtcWork.buffer[1] = out1;
  // The only command that writes to the buffers here. The alarm readers fill their results before
  // they call Complete.
  if (command == RTC_CMD_READ_DATETIME) {
    struct tm t;
    getPCNow(&t);
    if (out0) getPCDate(t, (RTC_Date *)out0);
    if (out1) getPCTime(t, (RTC_Time *)out1);
  }
  // Called with the results in place and the lock still set. The lock is released only after the
  // request's fields are cleared.
  if (callback) callback(RTC_RESULT_SUCCESS, arg);
  rtcWork.callback = nullptr;
  rtcWork.callbackArg = nullptr;
  rtcWork.buffer[0] = rtcWork.buffer[1] = nullptr;
  rtcWork.lock = 0;
  return RTC_RESULT_SUCCESS;
}

// The chip's replies: command in bits 8-14, its result in bits 0-7. Nothing
// on the host answers this tag; a reply, if one came, would end the pending
// request or go to the alarm handler.
static void RtcCommonCallback(PXIFifoTag, u64 data, int err) {
  // For example, 0x1002 is command 0x10, the date and time reading, with chip result 2, which maps
  // to RTC_RESULT_ILLEGAL_STATUS. Results above 3, and transfer errors, become
  // RTC_RESULT_FATAL_ERROR.
  u32 command = (u32)(data >> 8) & 0x7F;
  u32 chip = (u32)data & 0xFF;
  RTC_Result result = RTC_RESULT_FATAL_ERROR;
  if (!err) {
    static const RTC_Result map[] = {RTC_RESULT_SUCCESS, RTC_RESULT_INVALID_COMMAND, RTC_RESULT_ILLEGAL_STATUS,
                                     RTC_RESULT_BUSY};
    result = chip < 4 ? map[chip] : RTC_RESULT_FATAL_ERROR;
  }
  // Handled before the lock is looked at, since an interrupt belongs to no request and must not
  // end a pending one.
  if (command == RTC_CMD_INTERRUPT) {
    if (rtcWork.interrupt) rtcWork.interrupt();
    return;
  }
  if (!rtcWork.lock) return;
  if (rtcWork.callback) rtcWork.callback(result, rtcWork.callbackArg);
  rtcWork.index = 0;
  rtcWork.lock = 0;
}

void RTC_Init(void) {
  // A second run would clear rtcWork, and with it a pending request and the alarm handler.
  if (rtcInitialized) return;
  rtcInitialized = 1;
  std::memset(&rtcWork, 0, sizeof rtcWork);
  PXI_Init();
  PXI_SetFifoRecvCallback(PXI_FIFO_TAG_RTC, RtcCommonCallback);
}

RTC_Result RTC_GetDate(RTC_Date *date) {
  // Nonzero only while a callback runs, so a callback that wants the date gets busy from here.
  if (rtcWork.lock) return RTC_RESULT_BUSY;
  struct tm t;
  getPCNow(&t);
  getPCDate(t, date);
  return RTC_RESULT_SUCCESS;
}

RTC_Result RTC_GetDateTime(RTC_Date *date, RTC_Time *time) {
  if (rtcWork.lock) return RTC_RESULT_BUSY;
  struct tm t;
  getPCNow(&t);
  getPCDate(t, date);
  getPCTime(t, time);
  return RTC_RESULT_SUCCESS;
}

// Makes no lock test, so it also answers from inside a request's callback.
RTC_Result RTC_GetTime(RTC_Time *time) {
  struct tm t;
  getPCNow(&t);
  getPCTime(t, time);
  return RTC_RESULT_SUCCESS;
}

RTC_Result RTC_GetDateAsync(RTC_Date *date, RTC_Callback callback, void *arg) {
  // The null buffer makes Complete skip the half that wasn't asked for.
  return Complete(RTC_CMD_READ_DATETIME, date, nullptr, callback, arg);
}
RTC_Result RTC_GetTimeAsync(RTC_Time *time, RTC_Callback callback, void *arg) {
  return Complete(RTC_CMD_READ_DATETIME, nullptr, time, callback, arg);
}
RTC_Result RTC_GetDateTimeAsync(RTC_Date *date, RTC_Time *time, RTC_Callback callback, void *arg) {
  return Complete(RTC_CMD_READ_DATETIME, date, time, callback, arg);
}

// The tick counter runs at 33514000 / 64 ticks a second.
RTC_Result RTC_GetDateTimeExByTick(RTC_Date *date, RTC_TimeEx *time) {
  // Reads the clock only on the first call and advances by the tick counter from then on, which is
  // what gives it milliseconds.
  RTC_Result first = RTC_RESULT_SUCCESS;
  if (!rtcTickInitialized) {
    RTC_Date d = {};
    RTC_Time t = {};
    first = RTC_GetDateTime(&d, &t);
    s64 s = RTC_ConvertDateTimeToSecond(&d, &t);
    // Seconds since 2000 turned into ticks, less the counter's present value. Multiplying before
    // the shift keeps the fraction, as a second is 523656.25 ticks; the largest product is about
    // 1.1e17 and fits in 64 bits.
    rtcInitialTotalTicks = (u64)((s * 33514000) >> 6) - OS_GetTick();
    rtcTickInitialized = 1;
  }
  u64 ticks = OS_GetTick() + rtcInitialTotalTicks;
  RTC_Time hms;
  RTC_ConvertSecondToDateTime(date, &hms, (s64)(ticks * 64 / 33514000));
  time->hour = hms.hour;
  time->minute = hms.minute;
  time->second = hms.second;
  // Whole milliseconds since 2000, cut to the part within a second. 523656 ticks give 999 ms and
  // still second 0; one tick more gives second 1 and 0 ms, so the two fields change together.
  time->millisecond = (u32)((ticks * 64 / 33514) % 1000);
  return first;
}

// ---------------------------------------------------------------------------
// Conversions

static bool IsLeap(u32 year) { return (year & 3) == 0; }

// The day is checked against 31 and not against the month's length. The weekday must be in range
// too, even where a conversion doesn't use it.
static bool DateValid(const RTC_Date *d) {
  return d->year < 100 && d->month >= 1 && d->month <= 12 && d->day >= 1 && d->day <= 31 && d->week < 7;
}

s32 RTC_ConvertDateToDay(const RTC_Date *date) {
  if (!DateValid(date)) return -1;
  s32 days = (s32)(date->day - 1) + (s32)sDayOfYear[date->month - 1];
  // Years 0 to 99 mean 2000 to 2099, where each fourth year is a leap year, 2000 included. The
  // leap day counts only from March on.
  if (date->month >= 3 && IsLeap(date->year)) ++days;
  // (year + 3) / 4 counts the leap years before this one. 1 March 2001 is 59 + 365 + 1 = 425, and
  // 1 January 2000 is 0.
  return days + (s32)(date->year * 365 + (date->year + 3) / 4);
}

s64 RTC_ConvertDateTimeToSecond(const RTC_Date *date, const RTC_Time *time) {
  s32 days = RTC_ConvertDateToDay(date);
  if (days < 0) return -1;
  // Widened before multiplying, since a century of seconds doesn't fit in 32 bits. Only the date
  // is checked, so the caller answers for the time's range.
  return (s64)days * 86400 + (s64)time->hour * 3600 + (s64)time->minute * 60 + time->second;
}

void RTC_ConvertDayToDate(RTC_Date *date, s32 day) {
  if (day < 0) day = 0;
  // 36524 is 31 December 2099, the last day a two-digit year can hold.
  if (day > 36524) day = 36524;
  // Has to come before the loop below, which takes whole years off day.
  date->week = (u32)((day + 6) % 7);  // 2000-01-01 was a Saturday
  u32 year = 0;
  while (year < 99) {
    s32 len = IsLeap(year) ? 366 : 365;
    if (day - len < 0) break;
    day -= len;
    ++year;
  }
  if (day > 365) day = 365;
  date->year = year;
  if (IsLeap(year)) {
    // Days 0 to 59 of a leap year are January and February: day 59 is 59 - 31 + 1 = 29 February.
    if (day < 60) {
      date->month = day < 31 ? 1 : 2;
      date->day = (u32)(day < 31 ? day : day - 31) + 1;
      return;
    }
    // Past 29 February the leap day is taken out so that the common-year table fits: day 60
    // becomes 59, which is 1 March.
    --day;
  }
  // Searches down from December for the last month that starts on or before day; January needs no
  // test.
  u32 m = 12;
  while (m > 1 && sDayOfYear[m - 1] > (u32)day) --m;
  date->month = m;
  date->day = (u32)day - sDayOfYear[m - 1] + 1;
}

void RTCi_ConvertSecondToTime(RTC_Time *time, s32 second) {
  if (second < 0) second = 0;
  if (second > 86399) second = 86399;
  time->hour = (u32)(second / 3600);
  time->minute = (u32)(second / 60 % 60);
  time->second = (u32)(second % 60);
}

void RTC_ConvertSecondToDateTime(RTC_Date *date, RTC_Time *time, s64 second) {
  if (second < 0) second = 0;
  // Held to the range before the split, so that both halves fit in 32 bits and the day stays
  // within 36524.
  if (second > 3155759999LL) second = 3155759999LL;  // 2099-12-31 23:59:59
  RTCi_ConvertSecondToTime(time, (s32)(second % 86400));
  RTC_ConvertDayToDate(date, (s32)(second / 86400));
}

u32 RTC_GetDayOfWeek(const RTC_Date *date) {
  s32 y = (s32)date->year + 2000, m = (s32)date->month - 2;
  // Counts March as month 1, so January and February become months 11 and 12 of the year before
  // and the leap day falls at a year's end.
  if (m < 1) {
    m += 12;
    y -= 1;
  }
  s32 c = y / 100, yy = y % 100;
  // 0 is Sunday. For 1 January 2000, m is 11, c is 19 and yy is 99: 28 + 1 + 99 + 24 + 4 + 95 =
  // 251, and 251 % 7 = 6, a Saturday. Adding 5 * c where the usual formula subtracts 2 * c keeps
  // the sum positive with the same remainder.
  return (u32)(((26 * m - 2) / 10 + (s32)date->day + yy + yy / 4 + c / 4 + 5 * c) % 7);
}

// ---------------------------------------------------------------------------
// Setting and alarms

static bool TimeValid(const RTC_Time *t) { return t->hour <= 23 && t->minute < 60 && t->second < 60; }
static bool ChanValid(u32 chan) { return chan == RTC_ALARM_CHAN_1 || chan == RTC_ALARM_CHAN_2; }
static bool AlarmValid(const RTC_AlarmParam *p) { return p->week < 7 && p->hour < 24 && p->minute < 60 && p->enable < 8; }

// The synchronous forms: the asynchronous one with a callback that keeps its
// result (requests complete before they return).
static void KeepResult(RTC_Result result, void *arg) { *(RTC_Result *)arg = result; }
// The callback writes to a local, which works only because Complete runs it before returning. A
// refused request doesn't call it, so start's own result comes first.
template <class F> static RTC_Result Sync(F start) {
  RTC_Result done = RTC_RESULT_SUCCESS;
  RTC_Result r = start(KeepResult, &done);
  return r != RTC_RESULT_SUCCESS ? r : done;
}

RTC_Result RTC_SetDateAsync(const RTC_Date *date, RTC_Callback callback, void *arg) {
  // The argument is checked first, so a bad date is reported as such even while a request is
  // pending.
  if (!DateValid(date)) return RTC_RESULT_ILLEGAL_PARAMETER;
  return Complete(RTC_CMD_WRITE_DATE, nullptr, nullptr, callback, arg);
}
RTC_Result RTC_SetDate(const RTC_Date *date) {
  return Sync([&](RTC_Callback cb, void *a) { return RTC_SetDateAsync(date, cb, a); });
}

RTC_Result RTC_SetTimeAsync(const RTC_Time *time, RTC_Callback callback, void *arg) {
  if (!TimeValid(time)) return RTC_RESULT_ILLEGAL_PARAMETER;
  return Complete(RTC_CMD_WRITE_TIME, nullptr, nullptr, callback, arg);
}
RTC_Result RTC_SetTime(const RTC_Time *time) {
  return Sync([&](RTC_Callback cb, void *a) { return RTC_SetTimeAsync(time, cb, a); });
}

RTC_Result RTC_SetDateTimeAsync(const RTC_Date *date, const RTC_Time *time, RTC_Callback callback, void *arg) {
  if (!DateValid(date) || !TimeValid(time)) return RTC_RESULT_ILLEGAL_PARAMETER;
  return Complete(RTC_CMD_WRITE_DATETIME, nullptr, nullptr, callback, arg);
}
RTC_Result RTC_SetDateTime(const RTC_Date *date, const RTC_Time *time) {
  return Sync([&](RTC_Callback cb, void *a) { return RTC_SetDateTimeAsync(date, time, cb, a); });
}

// The register value isn't read, so the pointer has no effect on the result.
RTC_Result RTCi_SetRegStatus2Async(const u16 *, RTC_Callback callback, void *arg) {
  return Complete(RTC_CMD_WRITE_STATUS2, nullptr, nullptr, callback, arg);
}
RTC_Result RTCi_SetRegStatus2(const u16 *status2) {
  return Sync([&](RTC_Callback cb, void *a) { return RTCi_SetRegStatus2Async(status2, cb, a); });
}

RTC_Result RTCi_SetRegAdjustAsync(const u8 *, RTC_Callback callback, void *arg) {
  return Complete(RTC_CMD_WRITE_ADJUST, nullptr, nullptr, callback, arg);
}
RTC_Result RTCi_SetRegAdjust(const u8 *adjust) {
  return Sync([&](RTC_Callback cb, void *a) { return RTCi_SetRegAdjustAsync(adjust, cb, a); });
}

// No alarm is ever set, so the alarms read back as off.
RTC_Result RTC_GetAlarmStatusAsync(u32 chan, u32 *status, RTC_Callback callback, void *arg) {
  if (!ChanValid(chan)) return RTC_RESULT_ILLEGAL_PARAMETER;
  // Complete tests the lock as well, but the status is written before that call, and a busy answer
  // must leave the caller's value alone.
  if (rtcWork.lock) return RTC_RESULT_BUSY;
  *status = RTC_ALARM_STATUS_OFF;
  return Complete(RTC_CMD_READ_STATUS2, status, nullptr, callback, arg);
}
RTC_Result RTC_GetAlarmStatus(u32 chan, u32 *status) {
  return Sync([&](RTC_Callback cb, void *a) { return RTC_GetAlarmStatusAsync(chan, status, cb, a); });
}

RTC_Result RTC_SetAlarmStatusAsync(u32 chan, const u32 *status, RTC_Callback callback, void *arg) {
  if (!ChanValid(chan) || *status > RTC_ALARM_STATUS_ON) return RTC_RESULT_ILLEGAL_PARAMETER;
  return Complete(RTC_CMD_WRITE_STATUS2, nullptr, nullptr, callback, arg);
}
RTC_Result RTC_SetAlarmStatus(u32 chan, const u32 *status) {
  return Sync([&](RTC_Callback cb, void *a) { return RTC_SetAlarmStatusAsync(chan, status, cb, a); });
}

RTC_Result RTC_GetAlarmParamAsync(u32 chan, RTC_AlarmParam *param, RTC_Callback callback, void *arg) {
  if (!ChanValid(chan)) return RTC_RESULT_ILLEGAL_PARAMETER;
  if (rtcWork.lock) return RTC_RESULT_BUSY;
  // Cleared before Complete, so a callback already sees the alarm as all zeros.
  std::memset(param, 0, sizeof *param);
  return Complete(RTC_CMD_READ_ALARM1 + chan, param, nullptr, callback, arg);
}
RTC_Result RTC_GetAlarmParam(u32 chan, RTC_AlarmParam *param) {
  return Sync([&](RTC_Callback cb, void *a) { return RTC_GetAlarmParamAsync(chan, param, cb, a); });
}

RTC_Result RTC_SetAlarmParamAsync(u32 chan, const RTC_AlarmParam *param, RTC_Callback callback, void *arg) {
  if (!ChanValid(chan) || !AlarmValid(param)) return RTC_RESULT_ILLEGAL_PARAMETER;
  return Complete(RTC_CMD_WRITE_ALARM1 + chan, nullptr, nullptr, callback, arg);
}
RTC_Result RTC_SetAlarmParam(u32 chan, const RTC_AlarmParam *param) {
  return Sync([&](RTC_Callback cb, void *a) { return RTC_SetAlarmParamAsync(chan, param, cb, a); });
}

// Kept in rtcWork, which the first RTC_Init clears, so set the handler after that call.
// RtcCommonCallback runs it.
void RTC_SetAlarmInterrupt(RTC_InterruptCallback handler) { rtcWork.interrupt = handler; }

// The raw register calls from here on return 1 and touch neither rtcWork nor a callback.
int RTCi_ResetAsync(void) { return 1; }
int RTCi_SetHourFormatAsync(void) { return 1; }
int RTCi_ReadRawDateTimeAsync(void) { return 1; }
int RTCi_WriteRawDateTimeAsync(void) { return 1; }
int RTCi_ReadRawDateAsync(void) { return 1; }
int RTCi_WriteRawDateAsync(void) { return 1; }
int RTCi_ReadRawTimeAsync(void) { return 1; }
int RTCi_WriteRawTimeAsync(void) { return 1; }
int RTCi_ReadRawPulseAsync(void) { return 1; }
int RTCi_WriteRawPulseAsync(void) { return 1; }
int RTCi_ReadRawAlarm1Async(void) { return 1; }
int RTCi_WriteRawAlarm1Async(void) { return 1; }
int RTCi_ReadRawAlarm2Async(void) { return 1; }
int RTCi_WriteRawAlarm2Async(void) { return 1; }
int RTCi_ReadRawStatus1Async(void) { return 1; }
int RTCi_WriteRawStatus1Async(void) { return 1; }
int RTCi_ReadRawStatus2Async(void) { return 1; }
int RTCi_WriteRawStatus2Async(void) { return 1; }
int RTCi_ReadRawAdjustAsync(void) { return 1; }
int RTCi_WriteRawAdjustAsync(void) { return 1; }
int RTCi_ReadRawFreeAsync(void) { return 1; }
int RTCi_WriteRawFreeAsync(void) { return 1; }

// Gives out the live state and not a copy, so a write through it affects pending requests.
RTC_Work *RTCi_GetSysWork(void) { return &rtcWork; }

// These calls are refused outright, and the asynchronous ones return without running their
// callback, so the return value is the only answer.
RTC_Result RTCi_GetCounter(u32 *) { return RTC_RESULT_INVALID_COMMAND; }
RTC_Result RTCi_GetCounterAsync(u32 *, RTC_Callback, void *) { return RTC_RESULT_INVALID_COMMAND; }
RTC_Result RTCi_GetFout(u16 *) { return RTC_RESULT_INVALID_COMMAND; }
RTC_Result RTCi_GetFoutAsync(u16 *, RTC_Callback, void *) { return RTC_RESULT_INVALID_COMMAND; }
RTC_Result RTCi_SetFout(const u16 *) { return RTC_RESULT_INVALID_COMMAND; }
RTC_Result RTCi_SetFoutAsync(const u16 *, RTC_Callback, void *) { return RTC_RESULT_INVALID_COMMAND; }

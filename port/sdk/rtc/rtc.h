// The real-time clock. Every read comes straight from the host's local clock,
// or from the host override, or from the fixed instant that
// QZPORT_BENCH_CLOCK ("2010-09-18T12:00:00") pins, so reads are synchronous and always succeed. Setting the clock or its
// alarms is accepted and has no effect. Days and seconds count from
// 2000-01-01 00:00:00.
#pragma once
#include "base/qz_types.h"

struct RTC_Date {
  u32 year;   // 0-99: 2000-2099
  u32 month;  // 1-12
  u32 day;    // 1-31
  u32 week;   // 0 Sunday to 6 Saturday
};

struct RTC_Time {
  u32 hour;    // 0-23
  u32 minute;  // 0-59
  u32 second;  // 0-59
};

struct RTC_TimeEx {
  u32 hour;
  u32 minute;
  u32 second;
  u32 millisecond;  // 0-999
};

struct RTC_DateTime {
  RTC_Date date;
  RTC_Time time;
};

struct RTC_AlarmParam {
  u32 week;
  u32 hour;
  u32 minute;
  u32 enable;  // RTC_ALARM_ENABLE_* bits
};

typedef int RTC_Result;
enum {
  RTC_RESULT_SUCCESS = 0,
  RTC_RESULT_BUSY = 1,
  RTC_RESULT_ILLEGAL_PARAMETER = 2,
  RTC_RESULT_SEND_ERROR = 3,
  RTC_RESULT_INVALID_COMMAND = 4,  // also: not on this model
  RTC_RESULT_ILLEGAL_STATUS = 5,
  RTC_RESULT_FATAL_ERROR = 6,
};

enum {
  RTC_ALARM_CHAN_1 = 0,
  RTC_ALARM_CHAN_2 = 1,
  RTC_ALARM_STATUS_OFF = 0,
  RTC_ALARM_STATUS_ON = 1,
  RTC_ALARM_ENABLE_WEEK = 1,
  RTC_ALARM_ENABLE_HOUR = 2,
  RTC_ALARM_ENABLE_MINUTE = 4,
};

typedef void (*RTC_Callback)(RTC_Result result, void *arg);
typedef void (*RTC_InterruptCallback)(void);

// The library's request state (machine memory).
struct RTC_Work {
  u32 lock;  // a request is pending
  RTC_Callback callback;
  void *callbackArg;
  void *buffer[2];  // the pending request's output records
  u32 command;      // the pending request's kind
  u32 index;        // retry counter
  RTC_InterruptCallback interrupt;
};

extern "C" {
// Days before the first of each month in a year of 365 days; filled from the
// ROM image at start (zeros in the program).
extern u32 sDayOfYear[12];

void RTC_Init(void);

// 0 after filling the records, or 1 (untouched) while a request is pending.
RTC_Result RTC_GetDate(RTC_Date *date);
RTC_Result RTC_GetDateTime(RTC_Date *date, RTC_Time *time);
// Fills the time and returns 0; it does not look at pending requests.
RTC_Result RTC_GetTime(RTC_Time *time);
// Fill the records and call callback(0, arg) before returning 0; 1 while a
// request is pending (no call).
RTC_Result RTC_GetDateAsync(RTC_Date *date, RTC_Callback callback, void *arg);
RTC_Result RTC_GetTimeAsync(RTC_Time *time, RTC_Callback callback, void *arg);
RTC_Result RTC_GetDateTimeAsync(RTC_Date *date, RTC_Time *time, RTC_Callback callback, void *arg);
// The date and time from the tick counter, counted from the clock read at the
// first call; returns that read's result the first time, 0 afterwards.
RTC_Result RTC_GetDateTimeExByTick(RTC_Date *date, RTC_TimeEx *time);

// -1 for an invalid date (year >= 100, month outside 1-12, day outside 1-31,
// week >= 7); the time is not checked.
s32 RTC_ConvertDateToDay(const RTC_Date *date);
s64 RTC_ConvertDateTimeToSecond(const RTC_Date *date, const RTC_Time *time);
// Clamped to 2000-01-01 .. 2099-12-31 (23:59:59).
void RTC_ConvertDayToDate(RTC_Date *date, s32 day);
void RTC_ConvertSecondToDateTime(RTC_Date *date, RTC_Time *time, s64 second);
// Seconds of a day, clamped to 0-86399.
void RTCi_ConvertSecondToTime(RTC_Time *time, s32 second);
u32 RTC_GetDayOfWeek(const RTC_Date *date);

// Setting the clock and its alarms: the input is checked (2 when invalid, 1
// while a request is pending), then the request completes at once with 0
// and changes nothing. The alarms read back as off.
RTC_Result RTC_SetDate(const RTC_Date *date);
RTC_Result RTC_SetDateAsync(const RTC_Date *date, RTC_Callback callback, void *arg);
RTC_Result RTC_SetTime(const RTC_Time *time);
RTC_Result RTC_SetTimeAsync(const RTC_Time *time, RTC_Callback callback, void *arg);
RTC_Result RTC_SetDateTime(const RTC_Date *date, const RTC_Time *time);
RTC_Result RTC_SetDateTimeAsync(const RTC_Date *date, const RTC_Time *time, RTC_Callback callback, void *arg);
RTC_Result RTCi_SetRegStatus2(const u16 *status2);
RTC_Result RTCi_SetRegStatus2Async(const u16 *status2, RTC_Callback callback, void *arg);
RTC_Result RTCi_SetRegAdjust(const u8 *adjust);
RTC_Result RTCi_SetRegAdjustAsync(const u8 *adjust, RTC_Callback callback, void *arg);
RTC_Result RTC_GetAlarmStatus(u32 chan, u32 *status);
RTC_Result RTC_GetAlarmStatusAsync(u32 chan, u32 *status, RTC_Callback callback, void *arg);
RTC_Result RTC_SetAlarmStatus(u32 chan, const u32 *status);
RTC_Result RTC_SetAlarmStatusAsync(u32 chan, const u32 *status, RTC_Callback callback, void *arg);
RTC_Result RTC_GetAlarmParam(u32 chan, RTC_AlarmParam *param);
RTC_Result RTC_GetAlarmParamAsync(u32 chan, RTC_AlarmParam *param, RTC_Callback callback, void *arg);
RTC_Result RTC_SetAlarmParam(u32 chan, const RTC_AlarmParam *param);
RTC_Result RTC_SetAlarmParamAsync(u32 chan, const RTC_AlarmParam *param, RTC_Callback callback, void *arg);
void RTC_SetAlarmInterrupt(RTC_InterruptCallback handler);

// The raw command senders; nothing answers the clock's link tag here, so they
// send nothing and report the command as sent (1).
int RTCi_ResetAsync(void);
int RTCi_SetHourFormatAsync(void);
int RTCi_ReadRawDateTimeAsync(void);
int RTCi_WriteRawDateTimeAsync(void);
int RTCi_ReadRawDateAsync(void);
int RTCi_WriteRawDateAsync(void);
int RTCi_ReadRawTimeAsync(void);
int RTCi_WriteRawTimeAsync(void);
int RTCi_ReadRawPulseAsync(void);
int RTCi_WriteRawPulseAsync(void);
int RTCi_ReadRawAlarm1Async(void);
int RTCi_WriteRawAlarm1Async(void);
int RTCi_ReadRawAlarm2Async(void);
int RTCi_WriteRawAlarm2Async(void);
int RTCi_ReadRawStatus1Async(void);
int RTCi_WriteRawStatus1Async(void);
int RTCi_ReadRawStatus2Async(void);
int RTCi_WriteRawStatus2Async(void);
int RTCi_ReadRawAdjustAsync(void);
int RTCi_WriteRawAdjustAsync(void);
int RTCi_ReadRawFreeAsync(void);
int RTCi_WriteRawFreeAsync(void);

RTC_Work *RTCi_GetSysWork(void);

// The host's clock as an unattended run sets it (kept across resets): once
// set, every read stands at that local time, QZPORT_BENCH_CLOCK or not.
void RTC_SetHostClock(int year, int month, int day, int hour, int minute, int second);
// The year of that setting, 0 while none is set.
int RTC_HostClockYear(void);

// The enhanced model's registers: never present on the host, always 4.
RTC_Result RTCi_GetCounter(u32 *count);
RTC_Result RTCi_GetCounterAsync(u32 *count, RTC_Callback callback, void *arg);
RTC_Result RTCi_GetFout(u16 *fout);
RTC_Result RTCi_GetFoutAsync(u16 *fout, RTC_Callback callback, void *arg);
RTC_Result RTCi_SetFout(const u16 *fout);
RTC_Result RTCi_SetFoutAsync(const u16 *fout, RTC_Callback callback, void *arg);
}

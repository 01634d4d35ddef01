// The clock's cache and the play time. The month table, the hours' times of
// day and the clock's last instant come from the ROM.
#include "f/rtc.h"

#include <cstdio>

#include "host/asset.h"
#include "base/machine_mem.h"

#include "f/player.h"
#include "f/services.h"

namespace QZ_NS {

namespace {
// Keeps a cached date and time for the game and counts play time. Asynchronous reads fill separate
// buffers, and the callback copies them to the cache, so a read in progress does not disturb what
// the getters return. InitRTC starts the first read, and UpdateRTC, called once a pass, starts the
// later ones. Play time runs on the tick timer instead, from PlayTime_Start onward.
enum : u32 {
  MONTHS = 12,
  HOURS = 24,
  READ_EVERY = 10,  // a read starts once the count passes this
};
} // namespace

QZ_MACHBSS static RTCState sRTCState;

QZ_MACHDATA static u16 sMonthStart[MONTHS];
QZ_ASSET(QZ_GAME_CODE, "rtc_sMonthStart", sMonthStart, "u16")
QZ_MACHDATA static u8 sTimeOfDay[HOURS];
QZ_ASSET(QZ_GAME_CODE, "rtc_sTimeOfDay", sTimeOfDay, "u8")
QZ_MACHDATA static RTC_DateTime sLastInstant;
QZ_ASSET(QZ_GAME_CODE, "rtc_sLastInstant", sLastInstant, "u32")

QZ_MACHBSS static u32 sStarted;
// The whole seconds already added to the play time, not a point in time.
QZ_MACHBSS static u64 sLastTimestamp;
QZ_MACHBSS static PlayTime *sPlayTime;
// The tick count at PlayTime_Start; it stays fixed while the timer runs.
QZ_MACHBSS static u64 sCurrentTimestamp;

static void GetTimeCallback(RTC_Result result, void *arg) {
  RTCState *state = (RTCState *)arg;
  state->lastResult = result;
  if (result != 0) ErrorHandling_AssertFail();
  state->hasTime = 1;
  state->date = state->readDate;
  state->time = state->readTime;
  // Lets UpdateRTC count towards the next read again.
  state->reading = 0;
}

static void StartRTCRead(RTCState *state) {
  // Set before the request, so that a callback arriving before the call returns has its clearing
  // of the flag kept.
  state->reading = 1;
  RTC_Result r = RTC_GetDateTimeAsync(&state->readDate, &state->readTime, GetTimeCallback, state);
  if (r != 0) {
    state->lastResult = r;
    ErrorHandling_AssertFail();
  }
}

void InitRTC(void) {
  RTC_Init();
  // Clearing the state also clears hasTime, so the checked getters assert until the first read has
  // come back.
  sRTCState = RTCState{};
  StartRTCRead(&sRTCState);
}

void UpdateRTC(void) {
  if (sRTCState.reading) return;
  // Calls during a read are not counted; the eleventh one after it resets the count and starts the
  // next.
  if (++sRTCState.readDelayCount > READ_EVERY) {
    sRTCState.readDelayCount = 0;
    StartRTCRead(&sRTCState);
  }
}

static void CheckHasTime(void) {
  if (sRTCState.hasTime != 1) ErrorHandling_AssertFail();
}

void GetCurrentDateTime(RTC_Date *date, RTC_Time *time) {
  CheckHasTime();
  *date = sRTCState.date;
  *time = sRTCState.time;
}

void GetCurrentDate(RTC_Date *date) {
  CheckHasTime();
  *date = sRTCState.date;
}

void RTC_GetCurrentTime(RTC_Time *time) {
  CheckHasTime();
  *time = sRTCState.time;
}

// Reads the cache without the hasTime check. 01:02:03 gives 3600 + 120 + 3 = 3723.
u32 GetSecondsSinceMidnight(void) {
  const RTC_Time &t = sRTCState.time;
  return t.hour * 3600 + t.minute * 60 + t.second;
}

s64 GetTimestamp(void) { return RTC_ConvertDateTimeToSecond(&sRTCState.date, &sRTCState.time); }

u32 DayNumberForDate(const RTC_Date *date) {
  // A month outside the table reads as January rather than past it.
  u32 month = date->month >= 1 && date->month <= MONTHS ? date->month : 1;
  u32 day = date->day + sMonthStart[month - 1];
  u32 year = 2000 + date->year;
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  // The table holds no leap day, so it is added from March on. 2024 and 2000 gain it, 2100 does
  // not.
  if (month >= 3 && leap) day++;
  return day;
}

u32 TimeOfDayForHour(u32 hour) {
  if (hour >= HOURS) {
    ErrorHandling_AssertFail();
    return 0;  // not past the table
  }
  return sTimeOfDay[hour];
}

u32 GetTimeOfDay(void) { return TimeOfDayForHour(sRTCState.time.hour); }

BOOL IsNight(void) {
  u32 code = GetTimeOfDay();
  return code == TIMEOFDAY_NIGHT || code == TIMEOFDAY_LATE_NIGHT;
}

s64 TimeElapsed(s64 earlier, s64 later) {
  s64 last = RTC_ConvertDateTimeToSecond(&sLastInstant.date, &sLastInstant.time);
  if (last != (s64)RTC_LAST_SECOND) ErrorHandling_AssertFail();
  if (earlier < later) return later - earlier;
  // The clock has passed its last instant and begun again: from 10 seconds before the end to
  // second 5 makes 15.
  return later + ((s64)RTC_LAST_SECOND - earlier);
}

// ---------------------------------------------------------------- play time

void PlayTime_FlagNotStarted(void) { sStarted = 0; }

void PlayTime_Start(PlayTime *playTime) {
  sStarted = 1;
  sLastTimestamp = 0;
  sPlayTime = playTime;
  sCurrentTimestamp = Timer_GetCurrentTimestamp();
}

void PlayTime_IncrementTimer(void) {
  if (!sStarted) return;
  // Measured from the start each time, so fractions are not lost: at 2.9 seconds 2 have been
  // added, and at 3.1 one more follows.
  u64 seconds = Timer_TicksToSeconds(Timer_GetCurrentTimestamp() - sCurrentTimestamp);
  if (seconds > sLastTimestamp) {
    PlayTime_Increment(sPlayTime, (u32)(seconds - sLastTimestamp));
    sLastTimestamp = seconds;
  }
}

} // namespace QZ_NS

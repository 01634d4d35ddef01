// Play time, the game system's timer, seasons and day periods.
#include <cstring>

#include "host/asset.h"
#include "host/frame_hooks.h"
#include "rtc/rtc.h"
#include "base/machine_mem.h"

#include "m1/heap.h"
#include "m1/play_time.h"
#include "m1/rtc_cache.h"

namespace QZ_NS {

// Counts play time up to a fixed maximum, stamps the time of the last save, and works out seasons
// and day periods from the clock. The timer measures from the tick at which it was started: each
// update turns the ticks since then into whole seconds and passes on only those not yet counted,
// so fractions of a second aren't lost between updates. Seasons follow from the month, and day
// periods are looked up by season and hour.
QZ_MACHDATA char play_time_sFileName[32];
QZ_ASSET(QZ_GAME_CODE, "play_time_sFileName", play_time_sFileName, "u8")
QZ_MACHDATA u8 play_time_day_part[SEASONS][24];
QZ_ASSET(QZ_GAME_CODE, "play_time_day_part", play_time_day_part, "u8")
QZ_MACHDATA u8 play_time_LIGHT_CHANGE_HOURS[SEASONS][DAY_PERIODS];
QZ_ASSET(QZ_GAME_CODE, "play_time_LIGHT_CHANGE_HOURS", play_time_LIGHT_CHANGE_HOURS, "u8")

QZ_MACHBSS GameSysTimer g_GameSysTimer;

enum : u32 { STAMP_BITS = 0x07FFFFFF };
// One second is 523656.25 ticks, not a whole number, so tick differences are multiplied by 64 and
// divided by this.
constexpr u64 TICKS_PER_64_SECONDS = 33514000;

PlayTime *setupPlaytimeCounters(HeapID heap) {
  auto *pt = (PlayTime *)QJL_HeapAllocate(heap, sizeof(PlayTime), TRUE, play_time_sFileName, __LINE__);
  PlayTime_Init(pt);
  return pt;
}

void PlayTime_Init(PlayTime *pt) {
  pt->hours = 0;
  pt->minutes = pt->seconds = 0;
  // The stamp fills the low 27 bits; the top five keep what they held.
  pt->lastSaved &= ~(u32)STAMP_BITS;
}

void updateGameTime(PlayTime *pt, u32 seconds) {
  if (pt->hours == PLAY_TIME_HOURS_MAX && pt->minutes == 59 && pt->seconds == 59) return;
  // Summed in 64 bits, so a very large number of seconds can't wrap.
  u64 s = (u64)pt->seconds + seconds;
  if (s < 60) {
    pt->seconds = (u8)s;
    return;
  }
  pt->seconds = (u8)(s % 60);
  // Carries upwards: 1:59:50 plus 15 seconds leaves 5 seconds, 60 minutes become 0, and the result
  // is 2:00:05.
  u64 m = pt->minutes + s / 60;
  if (m < 60) {
    pt->minutes = (u8)m;
    return;
  }
  pt->minutes = (u8)(m % 60);
  u64 h = pt->hours + m / 60;
  // Reaching the last hour goes straight to its 59:59, the value at which the check at the top
  // stops the count.
  if (h >= PLAY_TIME_HOURS_MAX) {
    pt->hours = PLAY_TIME_HOURS_MAX;
    pt->minutes = pt->seconds = 59;
  } else {
    pt->hours = (u16)h;
  }
}

void PlayTime_Copy(PlayTime *destination, const PlayTime *source) { std::memcpy(destination, source, sizeof(PlayTime)); }
u16 PlayTime_GetHours(const PlayTime *pt) { return pt->hours; }
u8 PlayTime_GetMinutes(const PlayTime *pt) { return pt->minutes; }
u8 PlayTime_GetSeconds(const PlayTime *pt) { return pt->seconds; }

void PlayTime_SetLastSavedToNow(PlayTime *pt) {
  RTC_Date date{};
  RTC_Time time{};
  RTC_GetDate(&date);
  RTC_GetTime(&time);
  // From the lowest bit: year 7 bits, month 4, day 5, hour 5, minute 6. Year 10, month 3, day 5 at
  // midnight gives 10 + 384 + 10240 = 10634. Seconds aren't kept.
  u32 stamp = (date.year & 0x7F) | (date.month & 0xF) << 7 | (date.day & 0x1F) << 11 | (time.hour & 0x1F) << 16 |
              (time.minute & 0x3F) << 21;
  pt->lastSaved = (pt->lastSaved & ~(u32)STAMP_BITS) | stamp;
}

u32 PlayTime_GetLastSavedYear(const PlayTime *pt) { return pt->lastSaved & 0x7F; }
u32 PlayTime_GetLastSavedMonth(const PlayTime *pt) { return pt->lastSaved >> 7 & 0xF; }
u32 PlayTime_GetLastSavedDay(const PlayTime *pt) { return pt->lastSaved >> 11 & 0x1F; }
u32 PlayTime_GetLastSavedHour(const PlayTime *pt) { return pt->lastSaved >> 16 & 0x1F; }
u32 PlayTime_GetLastSavedMinute(const PlayTime *pt) { return pt->lastSaved >> 21 & 0x3F; }
void PlayTime_GetLastSaved(const PlayTime *pt, u32 *stamp) { *stamp = pt->lastSaved; }
// Replaces the whole word, including the top five bits that the other writers keep.
void PlayTime_SetLastSaved(PlayTime *pt, const u32 *stamp) { pt->lastSaved = *stamp; }

// ---------------------------------------------------------------- the timer

void GameSystemTimer_Disable(void) { g_GameSysTimer.enabled = 0; }

void GameSystemTimer_Start(void) {
  g_GameSysTimer.enabled = 1;
  // Zero, so that the first update can't take the counter for one gone backwards.
  g_GameSysTimer.lastTick = 0;
  g_GameSysTimer.counted = 0;
  g_GameSysTimer.startTick = PORT_GetTick();
}

// A tick counter gone backwards counts once from where it stood, then the
// timer restarts at the current tick with nothing counted.
void GameSystemTimer_Update(GameData *gd) {
  GameSysTimer &t = g_GameSysTimer;
  if (!t.enabled) return;
  const u64 tick = PORT_GetTick();
  u64 now = tick;
  bool backwards = now < t.lastTick;
  if (backwards) now += t.lastTick;
  else t.lastTick = now;
  // A start later than now gives no seconds where the subtraction would wrap.
  u64 secs = now >= t.startTick ? (now - t.startTick) * 64 / TICKS_PER_64_SECONDS : 0;
  // With 10 seconds counted and 12 gone by, only 2 are passed on.
  if (secs <= t.counted) return;
  GameData_UpdateTime(gd, (u32)(secs - t.counted));
  if (!backwards) {
    t.counted = secs;
  } else {
    t.startTick = t.lastTick = tick;
    t.counted = 0;
  }
}

// ---------------------------------------------------------------- seasons and day periods

u32 Season_GetRealTime(void) {
  RTC_Date date{};
  RTC_GetCachedDate(&date);
  return (date.month + 3) % SEASONS;  // (month - 1) mod 4, months 1-12
}
u32 Season_GetNext(u32 season) { return (season + 1) % SEASONS; }
// Adds SEASONS - 1 because season 0 minus 1 would wrap; 0 gives the last season.
u32 Season_GetPrevious(u32 season) { return (season + SEASONS - 1) % SEASONS; }

// A season or hour out of its table reads the first row or column.
u32 GetDayPeriod(u32 season, u32 hour) { return play_time_day_part[season < SEASONS ? season : 0][hour < 24 ? hour : 0]; }

u32 GetRealTimeDayPeriod(u32 season) {
  RTC_Time time{};
  RTC_GetCachedTime(&time);
  return GetDayPeriod(season, time.hour);
}

BOOL IsDayPeriodNight(u32 season) {
  u32 p = GetRealTimeDayPeriod(season);
  // Periods 3 and 4 both count as night.
  return p == 3 || p == 4;
}

u32 GetLightChangeHoursForSeasons(u32 season, u32 index) {
  return play_time_LIGHT_CHANGE_HOURS[season < SEASONS ? season : 0][index < DAY_PERIODS ? index : 0];
}

} // namespace QZ_NS

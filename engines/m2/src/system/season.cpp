// Seasons and the periods of the day.
#include "host/asset.h"
#include "base/machine_mem.h"

#include "m2/rtc_cache.h"
#include "m2/season.h"

namespace QZ_NS {

// Works out the season from the cached date and the period of the day from a table by season and
// hour. Seasons are numbered 0-3 and wrap round.
enum : u32 { PERIOD_NIGHT = 3, PERIOD_LATE_NIGHT = 4 };

QZ_MACHDATA u8 day_part[SEASONS][DAY_HOURS];
QZ_MACHDATA u8 LIGHT_CHANGE_HOURS[SEASONS][LIGHT_CHANGES];
QZ_ASSET(QZ_GAME_CODE, "season_day_part", day_part, "u8")
QZ_ASSET(QZ_GAME_CODE, "season_LIGHT_CHANGE_HOURS", LIGHT_CHANGE_HOURS, "u8")

u32 Season_GetRealTime(void) {
  RTC_Date d;
  RTC_GetCachedDate(&d);
  // The season changes every month: January gives 0, April 3, and May 4 & 3 = 0 again.
  return (d.month - 1) & 3;
}

u32 Season_GetNext(u32 season) { return (season + 1) & 3; }
// Before season 0 comes 3: the unsigned 0 - 1 has all bits set, and the mask keeps 3.
u32 Season_GetPrevious(u32 season) { return (season - 1) & 3; }
void Season_Set(GameData *gd, u32 season) { GameData_SetSeason(gd, season); }

BOOL GameData_GetSeasons(GameData *gd, u8 *current, u8 *target) {
  *current = (u8)GameData_GetSeason(gd);
  // With the sync flag set the stored season is its own target, so no change is reported.
  if (GameData_GetSeasonSync(gd)) {
    *target = *current;
    return FALSE;
  }
  *target = (u8)Season_GetRealTime();
  return *current != *target;
}

// Seasons and hours past the tables read the first season's midnight.
u32 GetDayPeriod(u32 season, u32 hour) {
  if (season >= SEASONS || hour >= DAY_HOURS) return day_part[0][0];
  return day_part[season][hour];
}

u32 GetRealTimeDayPeriod(u32 season) {
  RTC_Time t;
  RTC_GetCachedTime(&t);
  return GetDayPeriod(season, t.hour);
}

BOOL IsDayPeriodNight(u32 season) {
  const u32 p = GetRealTimeDayPeriod(season);
  return p == PERIOD_NIGHT || p == PERIOD_LATE_NIGHT;
}

u32 GetLightChangeHoursForSeasons(u32 season, u32 index) {
  if (season >= SEASONS || index >= LIGHT_CHANGES) return 0;
  return LIGHT_CHANGE_HOURS[season][index];
}

} // namespace QZ_NS

// The weather a zone gets on entry, the first rule that gives one winning.
#include "m1/weather.h"

#include <initializer_list>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m1/event_work.h"
#include "m1/game_data.h"
#include "m1/game_system.h"
#include "m1/offline.h"
#include "m1/play_time.h"
#include "m1/rtc_cache.h"
#include "m1/vm.h"
#include "m1/zone_data.h"

namespace QZ_NS {

// The names mix four kinds of number: two weathers, a zone, a story flag and two game editions.
enum : u32 {
  STORM_ROAMER_0 = 6,
  STORM_ROAMER_1 = 7,
  ZONE_EVENT_WEATHER = 337,
  FLAG_EVENT_WEATHER = 2415,
  EDITION_LUNVANE = 20,
  EDITION_MORVANE = 21,
};

// The shared forest's zones and the story flag each weather shows.
struct ForestWeatherRow {
  u16 zone, flag;
};
QZ_MACHDATA static ForestWeatherRow sForestWeather[FOREST_WEATHER_ROWS];
QZ_ASSET(QZ_GAME_CODE, "weather_sForestWeather", sForestWeather, "u16")

u32 GetTessariWeatherIfApplicable(GSYS *gsys, u32 zone) {
  // Without a communication system there is no origin to ask for, so the zone falls through to the
  // later rules.
  GameCommSys *comm = GSYS_GetGameCommSystem(gsys);
  if (!GetZoneIsTessariAny(zone) || !comm) return WEATHER_NONE;
  for (const ForestWeatherRow &row : sForestWeather) {
    // The first row for the zone decides. Its flag picks between two weathers, and the origin
    // picks the pair: 10 or 13 for EDITION_LUNVANE, 11 or 14 for any other.
    if (row.zone != zone) continue;
    const BOOL set = EventWork_FlagGet(GameData_GetEventWork(GSYS_GetGameData(gsys)), row.flag);
    if (getGameOrigin(comm) == EDITION_LUNVANE) return set ? 10 : 13;
    return set ? 11 : 14;
  }
  return WEATHER_NONE;
}

u32 GetRoute7WeatherIfApplicable(GameData *gd, u32 zone) {
  if (zone != ZONE_EVENT_WEATHER || !EventWork_FlagGet(GameData_GetEventWork(gd), FLAG_EVENT_WEATHER)) return WEATHER_NONE;
  return getGameVersion() == EDITION_MORVANE ? (u32)STORM_ROAMER_1 : (u32)STORM_ROAMER_0;
}

u32 GetBirthdayZoneWeather(u32 zone) {
  if (!GetIsZoneRoute14Or15(zone)) return WEATHER_NONE;
  RTC_Date today;
  RTC_GetCachedDate(&today);
  u8 month = 0, day = 0;
  getBirthdayMonthDay(&month, &day);
  // 0 is a weather here and wins the zone; WEATHER_NONE passes it on to the next rule.
  return today.month == month && today.day == day ? 0 : (u32)WEATHER_NONE;
}

BOOL IsSeasonCurrent(GameData *gd) { return GameData_GetSeason(gd) == Season_GetRealTime(); }

u32 GetWeatherAll(GSYS *gsys, u32 zone) {
  GameData *gd = GSYS_GetGameData(gsys);
  // The order of the list is the order of precedence. All four calls run before the loop starts,
  // even when the first one gives a weather.
  for (u32 w : {GetDefaultWeatherValue(gd, zone), GetTessariWeatherIfApplicable(gsys, zone),
                GetRoute7WeatherIfApplicable(gd, zone), GetBirthdayZoneWeather(zone)})
    if (w != WEATHER_NONE) return w;
  // The calendar counts only while the game's season matches the real one; otherwise the zone
  // header's weather is used.
  if (IsSeasonCurrent(gd)) return Calendar_GetWeather(GetCalendar(gd), zone);
  return GetZoneEnvFlagsWeather(zone);
}

void ResetWeather(GSYS *gsys, u32 zone) { SetNowWeather(GSYS_GetGameData(gsys), (u8)GetWeatherAll(gsys, zone)); }

void UpdateWeatherToDefault(GameData *gd, u32 zone) {
  const u32 storm = GetDefaultWeatherValue(gd, zone);
  if (storm != WEATHER_NONE) {
    SetNowWeather(gd, (u8)storm);
    return;
  }
  // With no default weather the current one stays, except a roamer storm while a roamer is active,
  // which gives way to the header's weather. The calendar is not asked here.
  const u32 now = GetNowWeather(gd);
  if ((now == STORM_ROAMER_0 || now == STORM_ROAMER_1) && EncountSave_IsAnyRoamerActive(gd))
    SetNowWeather(gd, (u8)GetZoneEnvFlagsWeather(zone));
}

} // namespace QZ_NS

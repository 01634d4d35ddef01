// Weather by zone and date. Each layer answers WEATHER_NONE when it does
// not decide.
#include "m2/weather.h"

#include "host/asset.h"
#include "base/machine_mem.h"

#include "m2/encount_save.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/rtc_cache.h"
#include "m2/services.h"
#include "m2/zone_data.h"
#include "m2/extra_blocks.h"

namespace QZ_NS {

enum : u32 {
  ROUTE7_ZONE = 337, ROUTE7_FLAG = 2413, ROUTE7_WEATHER_M2 = 7, ROUTE7_WEATHER_L2 = 6,
  BIRTHDAY_WEATHER = 0,
  TESSARI_FLAG_L = 10, TESSARI_FLAG_M = 11, TESSARI_CLEAR_L = 13, TESSARI_CLEAR_M = 14,
  VERSION_M2 = 23, ORIGIN_L = 20, ORIGIN_L2 = 22,
  ROUTE7_WEATHERS_LOW = 6, ROUTE7_WEATHERS_HIGH = 7,
};

// The table is loaded as pairs of u16, so the order and width of these two fields must stay as
// they are.
struct ZoneFlag {
  u16 zone;
  u16 flag;
};

QZ_MACHDATA static ZoneFlag TESSARI_WEATHER_FLAG_ZONE_LOOKUP[TESSARI_WEATHER_ZONES];
QZ_ASSET(QZ_GAME_CODE, "weather_TESSARI_WEATHER_FLAG_ZONE_LOOKUP", TESSARI_WEATHER_FLAG_ZONE_LOOKUP, "u16*2")

BOOL IsSeasonCurrent(GameData *gd) { return GameData_GetSeason(gd) == Season_GetRealTime(); }

u32 GetTessariWeatherIfApplicable(GameSystem *system, GameData *gd, u32 zone) {
  GameCommSys *comm = GSYS_GetGameCommSystem(system);
  // Without a comm system there is no origin to choose by, so this layer leaves the decision to
  // the next one.
  if (!GetZoneIsTessariAny(zone) || !comm) return WEATHER_NONE;
  for (const ZoneFlag &e : TESSARI_WEATHER_FLAG_ZONE_LOOKUP) {
    if (e.zone != zone) continue;
    const u32 origin = getGameOrigin(comm);
    // An origin other than these two takes the M values.
    const bool lunvane = origin == ORIGIN_L || origin == ORIGIN_L2;
    if (EventWork_FlagGet(GameData_GetEventWork(gd), e.flag)) return lunvane ? TESSARI_FLAG_L : TESSARI_FLAG_M;
    // The zone's first entry decides, flag set or not: a clear flag gives 13 or 14 and not
    // WEATHER_NONE, so later layers are not asked.
    return lunvane ? TESSARI_CLEAR_L : TESSARI_CLEAR_M;
  }
  return WEATHER_NONE;
}

u32 GetRoute7WeatherIfApplicable(GameSystem *, GameData *gd, u32 zone) {
  // The flag is looked up just for zone 337, because the zone test comes first.
  if (zone != ROUTE7_ZONE || !EventWork_FlagGet(GameData_GetEventWork(gd), ROUTE7_FLAG)) return WEATHER_NONE;
  return getGameVersion() == VERSION_M2 ? ROUTE7_WEATHER_M2 : ROUTE7_WEATHER_L2;
}

// The date comes from the cached clock and must match in both month and day.
u32 GetBirthdayZoneWeather(GameSystem *, GameData *, u32 zone) {
  if (!GetIsZoneRoute14Or15(zone)) return WEATHER_NONE;
  RTC_Date today;
  RTC_GetCachedDate(&today);
  u32 month = 0, day = 0;
  getBirthdayMonthDay(&month, &day);
  // BIRTHDAY_WEATHER is 0, a real answer that ends the search; it must not be mixed up with
  // WEATHER_NONE.
  return today.month == month && today.day == day ? (u32)BIRTHDAY_WEATHER : (u32)WEATHER_NONE;
}

// The layers run from strongest to weakest, and the first one that answers wins. Moving a call
// changes which weather shows where two layers apply to one zone.
u8 GetWeatherAll(GameSystem *system, u32 zone) {
  GameData *gd = GSYS_GetGameData(system);
  u32 w = GetDefaultWeatherValue(gd, zone);
  if (w == WEATHER_NONE) w = GetTessariWeatherIfApplicable(system, gd, zone);
  if (w == WEATHER_NONE) w = GetRoute7WeatherIfApplicable(system, gd, zone);
  if (w == WEATHER_NONE) w = GetBirthdayZoneWeather(system, gd, zone);
  // The calendar is used just while the game's season equals the real one; otherwise the zone's
  // own environment flags decide. This last layer's answer is taken as it comes.
  if (w == WEATHER_NONE) w = IsSeasonCurrent(gd) ? Calendar_GetWeather(GetCalendar(gd), zone) : GetZoneEnvFlagsWeather(zone);
  return (u8)w;
}

void ResetWeather(GameSystem *system, u32 zone) { SetNowWeather(GSYS_GetGameData(system), GetWeatherAll(system, zone)); }

// Unlike ResetWeather, this keeps the current weather unless a default is forced or the case below
// applies, and it skips the zone, birthday and calendar layers.
void UpdateWeatherToDefault(GameData *gd, u32 zone) {
  const u32 forced = GetDefaultWeatherValue(gd, zone);
  if (forced != WEATHER_NONE) {
    SetNowWeather(gd, forced);
    return;
  }
  const u32 now = GetNowWeather(gd);
  // Weather 6 or 7 gives way to the zone's flags when an encounter entry is active. Other weathers
  // stay, and the save is not consulted for them.
  if ((now == ROUTE7_WEATHERS_LOW || now == ROUTE7_WEATHERS_HIGH) &&
      EncountSave_IsAnyEntryActive(SaveControl_GetEncountSave(GameData_GetSaveControl(gd))))
    SetNowWeather(gd, GetZoneEnvFlagsWeather(zone));
}

} // namespace QZ_NS

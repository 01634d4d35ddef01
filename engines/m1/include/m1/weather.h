// The weather a zone gets on entry: roamers' storms, the shared forest,
// the event weather of zone 337, the owner's birthday, then the calendar
// or the zone's own weather.
#pragma once
#include "base/qz_types.h"
#include "m1/intrude_access.h"

namespace QZ_NS {

struct GSYS;
struct GameData;
struct GameCommSys;

enum : u32 { WEATHER_NONE = 0xFFFF, FOREST_WEATHER_ROWS = 25 };

u32 GetWeatherAll(GSYS *gsys, u32 zone);
void ResetWeather(GSYS *gsys, u32 zone);
void UpdateWeatherToDefault(GameData *gd, u32 zone);
u32 GetTessariWeatherIfApplicable(GSYS *gsys, u32 zone);
u32 GetRoute7WeatherIfApplicable(GameData *gd, u32 zone);
u32 GetBirthdayZoneWeather(u32 zone);
BOOL IsSeasonCurrent(GameData *gd);

// What the weather reads of the field events and the field (their least
// bodies until their units land).
u32 GetDefaultWeatherValue(GameData *gd, u32 zone);
BOOL EncountSave_IsAnyRoamerActive(GameData *gd);
u32 Calendar_GetWeather(void *calendar, u32 zone);

} // namespace QZ_NS

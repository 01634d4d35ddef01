// The weather a zone shows: special places and dates first, then the
// calendar's weather for the season, then the zone header's.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct GameData;
struct GameSystem;

enum : u32 {
  WEATHER_NONE = 0xFFFF,
  TESSARI_WEATHER_ZONES = 25,
};

u8 GetWeatherAll(GameSystem *system, u32 zone);
void ResetWeather(GameSystem *system, u32 zone);
void UpdateWeatherToDefault(GameData *gd, u32 zone);
u32 GetTessariWeatherIfApplicable(GameSystem *system, GameData *gd, u32 zone);
u32 GetRoute7WeatherIfApplicable(GameSystem *system, GameData *gd, u32 zone);
u32 GetBirthdayZoneWeather(GameSystem *system, GameData *gd, u32 zone);
BOOL IsSeasonCurrent(GameData *gd);

} // namespace QZ_NS

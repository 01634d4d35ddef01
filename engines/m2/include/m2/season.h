// Seasons from the clock or the game data, the periods of the day and the
// hours the light changes.
#pragma once
#include "base/qz_types.h"

#include "m2/game_data.h"

namespace QZ_NS {

enum : u32 { SEASONS = 4, DAY_HOURS = 24, LIGHT_CHANGES = 5 };

// The ROM's period of each season and hour, and the light change hours.
extern u8 day_part[SEASONS][DAY_HOURS];
extern u8 LIGHT_CHANGE_HOURS[SEASONS][LIGHT_CHANGES];

u32 Season_GetRealTime(void);
u32 Season_GetNext(u32 season);
u32 Season_GetPrevious(u32 season);
void Season_Set(GameData *gd, u32 season);
BOOL GameData_GetSeasons(GameData *gd, u8 *current, u8 *target);
u32 GetDayPeriod(u32 season, u32 hour);
u32 GetRealTimeDayPeriod(u32 season);
BOOL IsDayPeriodNight(u32 season);
u32 GetLightChangeHoursForSeasons(u32 season, u32 index);

} // namespace QZ_NS

// Play time up to 999:59:59 with the stamp of the last save, the game
// system's timer that advances it from the tick counter, the season of the
// real-time clock's month and the day periods of each season's hours.
#pragma once
#include "base/qz_types.h"

#include "m1/services.h"

namespace QZ_NS {

struct GameData;

struct PlayTime {
  u16 hours;
  u8 minutes;
  u8 seconds;
  u32 lastSaved;  // year bits 0-6, month 7-10, day 11-15, hour 16-20, minute 21-26
};
static_assert(sizeof(PlayTime) == 8);

struct GameSysTimer {
  u32 enabled;
  u64 lastTick;
  u64 counted;  // seconds already added
  u64 startTick;
};

enum : u32 { PLAY_TIME_HOURS_MAX = 999, SEASONS = 4, DAY_PERIODS = 5 };

extern GameSysTimer g_GameSysTimer;
extern u8 play_time_day_part[SEASONS][24];
extern u8 play_time_LIGHT_CHANGE_HOURS[SEASONS][DAY_PERIODS];
extern char play_time_sFileName[32];

PlayTime *setupPlaytimeCounters(HeapID heap);
void PlayTime_Init(PlayTime *pt);
void updateGameTime(PlayTime *pt, u32 seconds);
void PlayTime_Copy(PlayTime *destination, const PlayTime *source);
u16 PlayTime_GetHours(const PlayTime *pt);
u8 PlayTime_GetMinutes(const PlayTime *pt);
u8 PlayTime_GetSeconds(const PlayTime *pt);
void PlayTime_SetLastSavedToNow(PlayTime *pt);
u32 PlayTime_GetLastSavedYear(const PlayTime *pt);
u32 PlayTime_GetLastSavedMonth(const PlayTime *pt);
u32 PlayTime_GetLastSavedDay(const PlayTime *pt);
u32 PlayTime_GetLastSavedHour(const PlayTime *pt);
u32 PlayTime_GetLastSavedMinute(const PlayTime *pt);
void PlayTime_GetLastSaved(const PlayTime *pt, u32 *stamp);
void PlayTime_SetLastSaved(PlayTime *pt, const u32 *stamp);

void GameSystemTimer_Disable(void);
void GameSystemTimer_Start(void);
void GameSystemTimer_Update(GameData *gd);
// Adds seconds to the game data's play time.
void GameData_UpdateTime(GameData *gd, u32 seconds);

u32 Season_GetRealTime(void);
u32 Season_GetNext(u32 season);
u32 Season_GetPrevious(u32 season);
u32 GetDayPeriod(u32 season, u32 hour);
u32 GetRealTimeDayPeriod(u32 season);
BOOL IsDayPeriodNight(u32 season);
u32 GetLightChangeHoursForSeasons(u32 season, u32 index);

} // namespace QZ_NS

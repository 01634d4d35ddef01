// The game's own record of the clock: brought up to the clock's present by
// whole minutes, with the minute and the daily steps it drives.
#pragma once
#include "rtc/rtc.h"
#include "m1/game_data.h"

namespace QZ_NS {

// The time part of the adventure data block.
struct AdventureTime {
  u32 valid;
  RTC_Date date;
  RTC_Time time;
  u32 day;  // day number of the date
  u8 startSeconds[8];
  u8 seconds[8];  // s64 stamp, unaligned as the block holds it
  u32 countdown;  // minutes, at most 1440
  u8 reserved[20];
};
static_assert(sizeof(AdventureTime) == 76 && __builtin_offsetof(AdventureTime, seconds) == 44 &&
              __builtin_offsetof(AdventureTime, countdown) == 52);

enum : u32 { ADVENTURE_DAY_MINUTES = 1440 };

void EvTime_Update(GameData *gd);
bool calcVoskrusDecay(AdventureTime *block, const RTC_Date *date, const RTC_Time *time, int *days, int *minutes);
void minutesPassed(GameData *gd, int minutes, const RTC_Time *time);
void midnight(GameData *gd, int days);

// The game's present as the record last took it.
const RTC_Date *getAddressAdventureTimeBlk(GameData *gd);
u32 getCurrentHour(GameData *gd);
u32 getCurrentMinute(GameData *gd);
u32 getCurrentDayOfWeek(GameData *gd);
u32 GameData_GetDayPeriod(GameData *gd);
u32 GameData_GetDay(GameData *gd);
u32 GameData_GetMonth(GameData *gd);
// The stamp taken from the clock now.
void setCurrentSeconds(GameData *gd);
// True while the day countdown runs.
BOOL checkForMidnight(GameData *gd);

}  // namespace QZ_NS

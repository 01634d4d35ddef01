// The calendar: a fixed weather for every day of the year in the zones it
// lists (archive 97), read for the date the game clock last recorded.
#pragma once
#include "base/qz_types.h"
#include "m1/heap.h"

namespace QZ_NS {

struct GameData;
struct QJL_ArcTool;

enum : u32 {
  CALENDAR_ARCHIVE = 97,
  CALENDAR_MEMBER_DAYS = 0,
  CALENDAR_MEMBER_ZONES = 1,
  CALENDAR_ZONES_AT = 2,
  CALENDAR_ZONES = 68,
  CALENDAR_MONTHS = 13,
};

struct CalendarZone {
  u16 zone, offset;
};

struct Calendar {
  HeapID heap;
  GameData *gd;
  QJL_ArcTool *arc;
  CalendarZone zones[CALENDAR_ZONES];
};

void *Calendar_Create(GameData *gd, HeapID heap);
void Calendar_Free(void *calendar);
u32 Calendar_GetWeather(void *calendar, u32 zone);
u32 Calendar_ReadWeatherValue(Calendar *calendar, u32 zone, u32 month, u32 day);
s16 Calendar_GetOffsetForZone(const Calendar *calendar, u32 zone);
u16 Calendar_GetDayOfYear(u32 month, u32 day);

}  // namespace QZ_NS

// The calendar: the zones whose weather follows the date, one weather byte
// per day of the year each.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"

namespace QZ_NS {

struct GameData;
struct GameSystem;
struct GameEvent;
struct Field;
struct QJL_ArcTool;
struct VM;
struct FieldScriptEnv;
struct FieldWeather;

enum : u32 {
  ARC_CALENDAR = 96,
  CALENDAR_ZONES = 24,
  CALENDAR_MONTHS = 13,
  CALENDAR_MEMBER_WEATHER = 0,
  CALENDAR_MEMBER_ZONES = 1,
  CALENDAR_ZONES_AT = 2,
  WEATHER_OF_TODAY = 0xFFFF,
  FACE_UP_SUB_EVENT = 7,
  FACE_UP_OVERLAY = 155,
};

struct CalendarZone {
  u16 zone;
  u16 offset;
};

struct Calendar {
  HeapID heap;
  GameData *gameData;
  QJL_ArcTool *arc;
  CalendarZone zones[CALENDAR_ZONES];
};

// Days of the months before each month (the ROM's).
extern u8 sCalendarMonthDays[CALENDAR_MONTHS];

Calendar *Calendar_Create(GameData *gd, HeapID heap);
void Calendar_Free(Calendar *calendar);
u32 Calendar_GetWeather(Calendar *calendar, u32 zone);
u32 Calendar_GetWeatherCore(Calendar *calendar, u32 zone);
u32 Calendar_ReadWeatherValue(Calendar *calendar, u32 zone, u32 month, u32 day);
s32 Calendar_GetOffsetForZone(Calendar *calendar, u32 zone);
u16 Calendar_GetDayOfYear(u32 month, u32 day);

// The field weather and the close-up of a person, for the scripts.
u32 Scrcmd_Weather_FieldSetWeather(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Quorvdemo_QuorvDemoStart(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Quorvdemo_QuorvDemoReadyTalkMotion(VM *vm, FieldScriptEnv *env);
u32 Scrcmd_Quorvdemo_QuorvDemoEnd(VM *vm, FieldScriptEnv *env);

// ---- services of other units the commands call
FieldWeather *Field_GetWeatherSystem(Field *field);

} // namespace QZ_NS

// The calendar app, in an overlay of its own: the month built once from
// the clock's date when it starts, and a press on a day's place toggling
// that day's mark in the watch save.
#include "f/calendar.h"

#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/heap.h"
#include "f/rtc.h"
#include "f/vosktch_app_frame.h"
#include "f/vosktch_graphics.h"
#include "f/vosktch_save.h"
#include "f/vosktch_system.h"

namespace QZ_NS {

// One touch area per grid place and the month lengths (February 28), from
// the ROM.
QZ_MACHDATA static TouchScreenHitTable sHitboxes[CALENDAR_POSITIONS];
QZ_ASSET(QZ_GAME_CODE, "calendar_Init.sHitboxes", sHitboxes, "u8*4")
QZ_MACHDATA static u8 daysInMonth[12];
QZ_ASSET(QZ_GAME_CODE, "calendar_InitCalendarData.daysInMonth", daysInMonth, "u8")

namespace {

using App = VosktchCalendar;

enum : u32 { FEBRUARY = 2, WEEK = 7 };

bool LeapYear(u32 year) { return year % 400 == 0 || (year % 100 != 0 && year % 4 == 0); }

// A month length past the grid's 31 days reads 31; a day or weekday the
// clock can't give is taken within its range.
void InitCalendarData(App *a) {
  RTC_Date date;
  GetCurrentDate(&date);
  CalendarData *c = &a->calendar;
  c->month = date.month;
  const u32 length = date.month >= 1 && date.month <= 12 ? (u32)daysInMonth[date.month - 1] : (u32)CALENDAR_MAX_DAYS;
  c->days = date.month == FEBRUARY && LeapYear(date.year) ? 29 : length;
  if (c->days > CALENDAR_MAX_DAYS) c->days = CALENDAR_MAX_DAYS;
  if (c->days == 0) c->days = 1;
  c->today = date.day >= 1 && date.day <= c->days ? date.day : 1;
  const u32 first = (date.week % WEEK + WEEK - (c->today - 1) % WEEK) % WEEK;
  for (u32 d = 1; d <= c->days; d++)
    c->cells[d - 1] = {(u16)d, (u8)(first + d - 1),
                       (u8)(a->vosktchData && Vosktch_CalendarMarked(a->vosktchData, c->month, d) ? 1 : 0)};
  a->firstPosition = c->cells[0].position;
  a->lastPosition = a->firstPosition + c->days - 1;
}

BOOL Init(App *a, VosktchSystem *system, u32) {
  a->vosktchData = VosktchSystem_GetVosktchData(system);
  InitCalendarData(a);
  if (!VosktchCalendarGraphics_New(&a->graphics, &a->calendar, VosktchGraphics_GetBgConfig())) return FALSE;
  a->state = a->subState = a->exitRequested = 0;
  if (!VosktchApp_NewButtons(a, sHitboxes, CALENDAR_POSITIONS, VosktchCalendarGraphics_Free)) return FALSE;
  a->system = system;
  return TRUE;
}

void Free(App *a) { VosktchApp_FreeWithButtons(a, VosktchCalendarGraphics_Free); }

BOOL State_LoadApp(App *a) {
  return VosktchApp_StateLoad(a, VosktchCalendarGraphics_StartTask, VosktchCalendarGraphics_TaskIsNotActive,
                              CALENDAR_STATE_UPDATE, CALENDAR_STATE_UNLOAD);
}

// A press on a day's place toggles its mark; one outside the month's days
// is dropped.
BOOL State_UpdateApp(App *a) {
  if (a->exitRequested) {
    VosktchApp_ChangeState(a, CALENDAR_STATE_UNLOAD, CALENDAR_STATE_UNLOAD);
    return FALSE;
  }
  if (a->subState == 1) {
    if (VosktchCalendarGraphics_TaskIsNotActive(a->graphics, CALENDAR_GFX_UPDATE_CELL)) a->subState = 0;
    return FALSE;
  }
  if (a->buttonEvent != VOSKTCH_BUTTON_EVENT_PRESSED) return FALSE;
  a->buttonEvent = 0;
  if (a->buttonIndex < a->firstPosition || a->buttonIndex > a->lastPosition) return FALSE;
  CalendarData *c = &a->calendar;
  const u32 i = a->buttonIndex - a->firstPosition, day = i + 1;
  if (a->vosktchData) {
    if (Vosktch_CalendarMarked(a->vosktchData, c->month, day))
      Vosktch_ClearCalendarMark(a->vosktchData, c->month, day);
    else
      Vosktch_SetCalendarMark(a->vosktchData, c->month, day);
  }
  c->cells[i].marked ^= 1;
  c->lastToggled = i;
  VosktchCalendarGraphics_StartTask(a->graphics, CALENDAR_GFX_UPDATE_CELL);
  a->subState = 1;
  return FALSE;
}

BOOL State_UnloadApp(App *a) {
  return VosktchApp_StateUnload(a, VosktchCalendarGraphics_StartTask, VosktchCalendarGraphics_NoActiveTasks);
}

}  // namespace

QZ_MACHDATA static BOOL (*sStateFuncs[CALENDAR_STATE_COUNT])(VosktchCalendar *) = {State_LoadApp, State_UpdateApp,
                                                                                   State_UnloadApp};

VOSKTCH_APP_REGISTRATION(0123, (VosktchApp_NewApp<App, sStateFuncs, Free, Init>), VosktchApp_Exit<App>)

}  // namespace QZ_NS

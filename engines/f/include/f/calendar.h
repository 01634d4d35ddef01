// The watch's calendar: the current month as a grid of seven columns, a
// box on today, and a mark set or cleared on a day by touching it, kept in
// the watch save for one month at a time.
#pragma once
#include "base/qz_types.h"

#include "f/bg_config.h"
#include "f/sys_task.h"
#include "f/vosktch.h"

namespace QZ_NS {

struct Vosktch;
struct VosktchSystem;

enum : u32 {
  CALENDAR_LAYER_NUMBERS = 6,
  CALENDAR_LAYER_CELLS = 7,
  CALENDAR_POSITIONS = 37,
  CALENDAR_MAX_DAYS = 31,
  CALENDAR_TILE_BLANK = 130,
  CALENDAR_TILE_UNMARKED = 131,
  CALENDAR_TILE_MARKED = 143,
  // graphics task ids
  CALENDAR_GFX_DRAW = 0,
  CALENDAR_GFX_FREE = 1,
  CALENDAR_GFX_UPDATE_CELL = 2,
  // states
  CALENDAR_STATE_LOAD = 0,
  CALENDAR_STATE_UPDATE = 1,
  CALENDAR_STATE_UNLOAD = 2,
  CALENDAR_STATE_COUNT = 3,
};

struct CalendarCell {
  u16 day;
  u8 position;  // column position % 7, row position / 7
  u8 marked;
};

// What the graphics tasks read.
struct CalendarData {
  u32 month;
  u32 days;
  u32 today;
  CalendarCell cells[CALENDAR_MAX_DAYS];
  u32 lastToggled;
};

struct VosktchCalendarGraphics {
  const CalendarData *calendar;
  BgConfig *bgConfig;
  u32 activeTasks[VosktchTask_ActiveTaskListSize(4) / 4];
  VosktchAnimation *animationManager;
  VosktchAnimatedSprite *todayBox;
  VosktchSpriteData spriteData;
};

struct VosktchCalendar {
  u8 state;
  u8 subState;
  u8 exitRequested;
  CalendarData calendar;
  VosktchCalendarGraphics *graphics;
  VosktchSystem *system;
  Vosktch *vosktchData;
  VosktchButtonManager *buttonManager;
  u32 buttonEvent;  // the last one the buttons reported
  u32 buttonIndex;
  u32 firstPosition;
  u32 lastPosition;
};

BOOL VosktchCalendarGraphics_New(VosktchCalendarGraphics **slot, const CalendarData *calendar, BgConfig *bgConfig);
void VosktchCalendarGraphics_Free(VosktchCalendarGraphics *graphics);
void VosktchCalendarGraphics_StartTask(VosktchCalendarGraphics *graphics, u32 id);
BOOL VosktchCalendarGraphics_TaskIsNotActive(VosktchCalendarGraphics *graphics, u32 id);
BOOL VosktchCalendarGraphics_NoActiveTasks(VosktchCalendarGraphics *graphics);

}  // namespace QZ_NS

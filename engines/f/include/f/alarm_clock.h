// The watch's alarm clock: one alarm time set with four arrows and stored
// in the watch save; once on, the current time shows, and the app rings
// through the alarm's minute while it is the app shown.
#pragma once
#include "base/qz_types.h"

#include "f/bg_config.h"
#include "f/sys_task.h"
#include "f/vosktch.h"

namespace QZ_NS {

struct Vosktch;
struct VosktchSystem;

enum : u32 {
  ALARM_CLOCK_LAYER = 6,
  ALARM_CLOCK_BUTTONS = 6,
  ALARM_CLOCK_SPRITES = 13,
  ALARM_CLOCK_SPRITE_DIGITS = 9,
  // graphics task ids
  ALARM_CLOCK_GFX_DRAW = 0,
  ALARM_CLOCK_GFX_FREE = 1,
  ALARM_CLOCK_GFX_SHOW_TIME = 2,
  ALARM_CLOCK_GFX_EDIT = 3,
  ALARM_CLOCK_GFX_DIGITS = 4,
  ALARM_CLOCK_GFX_RING = 5,
  // states
  ALARM_CLOCK_STATE_LOAD = 0,
  ALARM_CLOCK_STATE_EDIT = 1,
  ALARM_CLOCK_STATE_SET = 2,
  ALARM_CLOCK_STATE_RINGING = 3,
  ALARM_CLOCK_STATE_UNLOAD = 4,
  ALARM_CLOCK_STATE_COUNT = 5,
};

struct AlarmClockRecord {
  u8 alarmOn;
  s8 shownHour;
  s8 shownMinute;
  s8 alarmHour;
  s8 alarmMinute;
};

struct VosktchAlarmClockGraphics {
  const AlarmClockRecord *clock;
  BgConfig *bgConfig;
  u32 activeTasks[VosktchTask_ActiveTaskListSize(8) / 4];
  VosktchAnimation *animationManager;
  VosktchAnimatedSprite *sprites[ALARM_CLOCK_SPRITES];
  VosktchSpriteData spriteData;
  VosktchSpriteData digitData;
  u32 stop;
  u32 blinkCounter;
  u32 digitsHidden;
};

struct VosktchAlarmClock {
  u8 state;
  u8 subState;
  u8 exitRequested;
  AlarmClockRecord clock;
  VosktchAlarmClockGraphics *graphics;
  VosktchSystem *system;
  Vosktch *vosktchData;
  VosktchButtonManager *buttonManager;
  u32 buttonIndex;
  u32 buttonEvent;
  u32 hour;
  u32 minute;
  u32 second;
  u32 read;
};

BOOL VosktchAlarmClockGraphics_New(VosktchAlarmClockGraphics **slot, const AlarmClockRecord *clock);
void VosktchAlarmClockGraphics_Free(VosktchAlarmClockGraphics *graphics);
void VosktchAlarmClockGraphics_StartTask(VosktchAlarmClockGraphics *graphics, u32 id);
BOOL VosktchAlarmClockGraphics_TaskIsNotActive(VosktchAlarmClockGraphics *graphics, u32 id);
BOOL VosktchAlarmClockGraphics_NoActiveTasks(VosktchAlarmClockGraphics *graphics);
void StopSoundingAlarm(VosktchAlarmClockGraphics *graphics);

}  // namespace QZ_NS

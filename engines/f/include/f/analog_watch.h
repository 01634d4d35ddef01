// The watch's analog clock: a dial with an hour and a minute hand drawn as
// two sprites, redrawn when the minute changes, and the backlight palette
// while the stylus rests on the screen.
#pragma once
#include "base/qz_types.h"
#include "rtc/rtc.h"

#include "f/bg_config.h"
#include "f/sys_task.h"
#include "f/vosktch.h"

namespace QZ_NS {

struct VosktchSystem;

enum : u32 {
  ANALOG_WATCH_LAYER = 6,
  ANALOG_WATCH_HOUR_HANDS = 60,  // the hour hand's first sequence
  // graphics task ids
  ANALOG_WATCH_GFX_DRAW = 0,
  ANALOG_WATCH_GFX_UPDATE_TIME = 1,
  ANALOG_WATCH_GFX_BRIGHTNESS = 2,
  ANALOG_WATCH_GFX_FREE = 3,
  // states
  ANALOG_WATCH_STATE_LOAD = 0,
  ANALOG_WATCH_STATE_UPDATE = 1,
  ANALOG_WATCH_STATE_UNLOAD = 2,
  ANALOG_WATCH_STATE_COUNT = 3,
};

// What the graphics read: the clock's time, then the backlight's state.
struct AnalogWatchShown {
  RTC_Time time;
  u32 backlightOn;
};

struct VosktchAnalogWatchGraphics {
  const AnalogWatchShown *shown;
  BgConfig *bgConfig;
  u32 activeTasks[VosktchTask_ActiveTaskListSize(8) / 4];
  VosktchSpriteData handData;
  VosktchAnimation *animationManager;
  VosktchAnimatedSprite *hourHand;
  VosktchAnimatedSprite *minuteHand;
};

struct VosktchAnalogWatch {
  u8 state;
  u8 subState;
  u8 exitRequested;
  u8 previousMinute;
  u8 backlightChanged;
  VosktchButtonManager *buttonManager;
  AnalogWatchShown shown;
  VosktchAnalogWatchGraphics *graphics;
  VosktchSystem *system;
};

BOOL VosktchAnalogWatch_New(VosktchAnalogWatchGraphics **slot, const AnalogWatchShown *shown);
void VosktchAnalogWatchGraphics_Free(VosktchAnalogWatchGraphics *graphics);
void VosktchAnalogWatchGraphics_StartTask(VosktchAnalogWatchGraphics *graphics, u32 id);
BOOL VosktchAnalogWatchGraphics_TaskIsNotActive(VosktchAnalogWatchGraphics *graphics, u32 id);
BOOL VosktchAnalogWatchGraphics_NoActiveTasks(VosktchAnalogWatchGraphics *graphics);

}  // namespace QZ_NS

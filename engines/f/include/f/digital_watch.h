// The watch's digital clock app: the hour and minute in large digits on
// layer 6, and the backlight palette while the stylus rests on the clock.
#pragma once
#include "base/qz_types.h"
#include "rtc/rtc.h"

#include "f/bg_config.h"
#include "f/vosktch.h"

namespace QZ_NS {

struct VosktchSystem;

enum : u32 {
  DIGITAL_WATCH_LAYER = 6,
  DIGITAL_WATCH_FONT_WIDTH = 40,
  DIGITAL_WATCH_FONT_HEIGHT = 9,
  DIGITAL_WATCH_DIGIT_WIDTH = 4,
  DIGITAL_WATCH_DIGIT_ROW = 7,
  // graphics task ids
  DIGITAL_WATCH_GFX_DRAW_SCREEN = 0,
  DIGITAL_WATCH_GFX_UPDATE_DIGITS = 1,
  DIGITAL_WATCH_GFX_BACKLIGHT = 2,
  DIGITAL_WATCH_GFX_FREE = 3,
};

// What the graphics tasks read: the time, and the backlight right after it.
struct VosktchDigitalWatchShown {
  RTC_Time time;
  BOOL backlightOn;
};

struct VosktchDigitalWatchGraphics {
  const VosktchDigitalWatchShown *constData;
  BgConfig *bgConfig;
  u32 activeTasks[VosktchTask_ActiveTaskListSize(8) / 4];
  u16 digitFont[DIGITAL_WATCH_FONT_HEIGHT][DIGITAL_WATCH_FONT_WIDTH];
};

struct VosktchDigitalWatch {
  u8 state;
  u8 subState;
  u8 exitRequested;
  u8 previousHour;
  u8 previousMinute;
  u8 backlightChanged;
  VosktchButtonManager *buttonManager;
  VosktchDigitalWatchShown shown;
  VosktchDigitalWatchGraphics *graphics;
  VosktchSystem *system;
};

BOOL VosktchDigitalWatchGraphics_New(VosktchDigitalWatchGraphics **slot, const VosktchDigitalWatchShown *constData,
                                     BgConfig *bgConfig);
void VosktchDigitalWatchGraphics_Free(VosktchDigitalWatchGraphics *graphics);
void VosktchDigitalWatchGraphics_StartTask(VosktchDigitalWatchGraphics *graphics, u32 id);
BOOL VosktchDigitalWatchGraphics_TaskIsNotActive(VosktchDigitalWatchGraphics *graphics, u32 id);
BOOL VosktchDigitalWatchGraphics_NoActiveTasks(VosktchDigitalWatchGraphics *graphics);

} // namespace QZ_NS

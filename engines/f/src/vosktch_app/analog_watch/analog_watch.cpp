// The analog watch app, in an overlay of its own: the clock read every
// frame, the hands redrawn when the minute changes, and the backlight
// palette while the screen is touched.
#include "f/analog_watch.h"

#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/heap.h"
#include "f/rtc.h"
#include "f/vosktch_app_frame.h"
#include "f/vosktch_graphics.h"
#include "f/vosktch_system.h"

namespace QZ_NS {

// The screen's touch area, from the ROM.
QZ_MACHDATA static TouchScreenHitTable sScreenHitBox[1];
QZ_ASSET(QZ_GAME_CODE, "analog_watch_sScreenHitBox", sScreenHitBox, "u8*4")

namespace {

using App = VosktchAnalogWatch;

// A reading past the day or the hour wraps, so that every hand has its place.
void ReadClock(RTC_Time *time) {
  RTC_GetCurrentTime(time);
  time->hour %= 24;
  time->minute %= 60;
}

void TouchCallback(u32, u32, u32 touchChange, void *userData) {
  auto *a = (App *)userData;
  if (touchChange != VOSKTCH_BUTTON_TOUCH_GOT && touchChange != VOSKTCH_BUTTON_TOUCH_LOST) return;
  a->shown.backlightOn = touchChange == VOSKTCH_BUTTON_TOUCH_GOT;
  a->backlightChanged = 1;
}

BOOL Init(App *a, VosktchSystem *system) {
  std::memset(a, 0, sizeof *a);
  if (!VosktchAnalogWatch_New(&a->graphics, &a->shown)) return FALSE;
  ReadClock(&a->shown.time);
  a->previousMinute = (u8)a->shown.time.minute;
  a->buttonManager = VosktchButtonManager_New(sScreenHitBox, 1, TouchCallback, a, VOSKTCH_APP_HEAP);
  if (!a->buttonManager) {
    VosktchAnalogWatchGraphics_Free(a->graphics);
    return FALSE;
  }
  a->system = system;
  return TRUE;
}

void Free(App *a) {
  VosktchAnalogWatchGraphics_Free(a->graphics);
  VosktchButtonManager_Free(a->buttonManager);
  Heap_Free(a);
}

BOOL State_LoadApp(App *a) {
  return VosktchApp_StateLoad(a, VosktchAnalogWatchGraphics_StartTask, VosktchAnalogWatchGraphics_TaskIsNotActive,
                              ANALOG_WATCH_STATE_UPDATE, ANALOG_WATCH_STATE_UNLOAD);
}

BOOL State_UpdateApp(App *a) {
  if (a->exitRequested) {
    VosktchApp_ChangeState(a, ANALOG_WATCH_STATE_UNLOAD, ANALOG_WATCH_STATE_UNLOAD);
    return FALSE;
  }
  if (a->backlightChanged) {
    a->backlightChanged = 0;
    VosktchAnalogWatchGraphics_StartTask(a->graphics, ANALOG_WATCH_GFX_BRIGHTNESS);
  }
  if (VosktchAnalogWatchGraphics_TaskIsNotActive(a->graphics, ANALOG_WATCH_GFX_UPDATE_TIME)) {
    a->previousMinute = (u8)a->shown.time.minute;
    ReadClock(&a->shown.time);
    if (a->shown.time.minute != a->previousMinute)
      VosktchAnalogWatchGraphics_StartTask(a->graphics, ANALOG_WATCH_GFX_UPDATE_TIME);
  }
  return FALSE;
}

// Its unloading task is the table's fourth.
BOOL State_UnloadApp(App *a) {
  if (a->subState == 0) {
    VosktchAnalogWatchGraphics_StartTask(a->graphics, ANALOG_WATCH_GFX_FREE);
    a->subState = 1;
    return FALSE;
  }
  return VosktchAnalogWatchGraphics_NoActiveTasks(a->graphics);
}

}  // namespace

QZ_MACHDATA static BOOL (*sStateFuncs[ANALOG_WATCH_STATE_COUNT])(VosktchAnalogWatch *) = {
    State_LoadApp, State_UpdateApp, State_UnloadApp};

namespace {

void Task_Main(SysTask *task, void *param) { VosktchApp_RunFrame(task, (App *)param, sStateFuncs, Free); }

BOOL New(void **appDataSlot, VosktchSystem *system, BgConfig *, u32) {
  return VosktchApp_New<App>(appDataSlot, [&](App *a) { return Init(a, system); }, Free, Task_Main);
}

void Exit(void *appData) { ((App *)appData)->exitRequested = 1; }

}  // namespace

VOSKTCH_APP_REGISTRATION(0114, New, Exit)

}  // namespace QZ_NS

// The alarm clock app, in an overlay of its own: editing the alarm time,
// the alarm set with the clock running, and the ringing through the
// alarm's minute.
#include "f/alarm_clock.h"

#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/heap.h"
#include "f/rtc.h"
#include "f/vosktch_app_frame.h"
#include "f/vosktch_graphics.h"
#include "f/vosktch_save.h"
#include "f/vosktch_system.h"

namespace QZ_NS {

// On, off, and the hour's and minute's up and down arrows, from the ROM.
QZ_MACHDATA static TouchScreenHitTable sButtonHitBoxes[ALARM_CLOCK_BUTTONS];
// The table holds one touch area for each button number; Init hands it to the button manager,
// whose events come back as buttonIndex.
QZ_ASSET(QZ_GAME_CODE, "alarm_clock_Init.sButtonHitBoxes", sButtonHitBoxes, "u8*4")

namespace {

using App = VosktchAlarmClock;

// The four arrows must stay one unbroken run, 2 to 5, in the order hour up, hour down, minute up,
// minute down: Init loops over the run, and State_EditingAlarm works out field and direction from
// the position in it.
enum : u32 {
  BUTTON_ON = 0,
  BUTTON_OFF = 1,
  BUTTON_HOUR_UP = 2,
  BUTTON_MINUTE_DOWN = 5,
  REPEAT_FRAMES = 4,
  SE_REFUSED = 1646,
};

void ReadClock(u32 *hour, u32 *minute, u32 *second) {
  RTC_Time t;
  RTC_GetCurrentTime(&t);
  *hour = t.hour % 24, *minute = t.minute % 60, *second = t.second;
}

// Used where the shown time must be right at once, without waiting for FollowClock to notice a new
// minute.
void InitCurrentTime(AlarmClockRecord *c) {
  u32 hour, minute, second;
  ReadClock(&hour, &minute, &second);
  c->shownHour = (s8)hour, c->shownMinute = (s8)minute;
}

// Compares the time on the screen, not a fresh reading, so ringing can begin or end only after the
// shown time has been moved on.
bool ActivateAlarm(const AlarmClockRecord *c) {
  return c->shownHour == c->alarmHour && c->shownMinute == c->alarmMinute;
}

void UpdateCurrentTime(App *a) {
  ReadClock(&a->hour, &a->minute, &a->second);
  a->read = 1;
}

// Gives nothing until UpdateCurrentTime has run, as Init clears the read flag.
bool GetCurrentTime(App *a, u32 *hour, u32 *minute) {
  if (!a->read) return false;
  *hour = a->hour, *minute = a->minute;
  return true;
}

// A stored time past the day's reads as its wrap.
BOOL Init(App *a, VosktchSystem *system, u32) {
  a->vosktchData = VosktchSystem_GetVosktchData(system);
  u32 hour = 0, minute = 0;
  if (a->vosktchData) {
    a->clock.alarmOn = Vosktch_IsAlarmSet(a->vosktchData) ? 1 : 0;
    Vosktch_AlarmTime(a->vosktchData, &hour, &minute);
  }
  // With no save data both values stay 0 and the alarm time is 0:00; a stored hour of 25 becomes
  // 1.
  a->clock.alarmHour = (s8)(hour % 24), a->clock.alarmMinute = (s8)(minute % 60);
  InitCurrentTime(&a->clock);
  // The graphics keep a pointer to this record and draw the first digits from it at once, so the
  // switch, the alarm time and the shown time must all be filled in before this call.
  if (!VosktchAlarmClockGraphics_New(&a->graphics, &a->clock)) return FALSE;
  a->state = a->subState = a->exitRequested = 0;
  if (!VosktchApp_NewButtons(a, sButtonHitBoxes, ALARM_CLOCK_BUTTONS, VosktchAlarmClockGraphics_Free)) return FALSE;
  for (u32 b = BUTTON_HOUR_UP; b <= BUTTON_MINUTE_DOWN; b++)
    VosktchButtonManager_SetRepeatTime(a->buttonManager, b, REPEAT_FRAMES);
  a->read = 0;
  a->system = system;
  return TRUE;
}

void Free(App *a) { VosktchApp_FreeWithButtons(a, VosktchAlarmClockGraphics_Free); }

// The unloading state once the exit is asked for; whether it is.
bool Leaving(App *a) {
  if (!a->exitRequested) return false;
  VosktchApp_ChangeState(a, ALARM_CLOCK_STATE_UNLOAD, ALARM_CLOCK_STATE_UNLOAD);
  return true;
}

// A match uses up the event, so one press acts once; a press of another button is left in place
// for the next test in the caller's chain.
bool Pressed(App *a, u32 button) {
  if (a->buttonEvent != VOSKTCH_BUTTON_EVENT_PRESSED || a->buttonIndex != button) return false;
  a->buttonEvent = 0;
  return true;
}

// The alarm time is saved along with the cleared switch, so it is still there to edit. The switch
// is cleared before the task starts, since the digits are chosen by it.
void SwitchOff(App *a) {
  a->clock.alarmOn = 0;
  if (a->vosktchData) Vosktch_SetAlarm(a->vosktchData, 0, (u32)a->clock.alarmHour, (u32)a->clock.alarmMinute);
  VosktchAlarmClockGraphics_StartTask(a->graphics, ALARM_CLOCK_GFX_EDIT);
  VosktchApp_ChangeState(a, ALARM_CLOCK_STATE_EDIT, ALARM_CLOCK_STATE_UNLOAD);
}

// A new minute read: shown, and true.
bool FollowClock(App *a) {
  UpdateCurrentTime(a);
  u32 hour, minute;
  if (!GetCurrentTime(a, &hour, &minute) || (s8)minute == a->clock.shownMinute) return false;
  a->clock.shownHour = (s8)hour, a->clock.shownMinute = (s8)minute;
  VosktchAlarmClockGraphics_StartTask(a->graphics, ALARM_CLOCK_GFX_DIGITS);
  return true;
}

BOOL State_LoadApp(App *a) {
  return VosktchApp_StateLoad(a, VosktchAlarmClockGraphics_StartTask, VosktchAlarmClockGraphics_TaskIsNotActive,
                              a->clock.alarmOn ? ALARM_CLOCK_STATE_SET : ALARM_CLOCK_STATE_EDIT,
                              ALARM_CLOCK_STATE_UNLOAD);
}

// Adding count before the remainder keeps the dividend from going negative: hour 0 stepped down
// gives (0 - 1 + 24) % 24 = 23, and minute 59 stepped up gives 120 % 60 = 0.
void Step(s8 *value, s32 by, s32 count) { *value = (s8)((*value + by + count) % count); }

BOOL State_EditingAlarm(App *a) {
  if (Leaving(a)) return FALSE;
  // After the switch goes on, nothing but an exit is handled until the task showing the time has
  // finished.
  if (a->subState == 1) {
    if (VosktchAlarmClockGraphics_TaskIsNotActive(a->graphics, ALARM_CLOCK_GFX_SHOW_TIME))
      VosktchApp_ChangeState(a, ALARM_CLOCK_STATE_SET, ALARM_CLOCK_STATE_UNLOAD);
    return FALSE;
  }
  if (Pressed(a, BUTTON_ON)) {
    a->clock.alarmOn = 1;
    // The shown time may be old after a long edit, and both the task below and the ringing test in
    // State_AlarmSet read it.
    InitCurrentTime(&a->clock);
    if (a->vosktchData) Vosktch_SetAlarm(a->vosktchData, 1, (u32)a->clock.alarmHour, (u32)a->clock.alarmMinute);
    VosktchAlarmClockGraphics_StartTask(a->graphics, ALARM_CLOCK_GFX_SHOW_TIME);
    a->subState = 1;
  } else if (Pressed(a, BUTTON_OFF)) {
    VosktchSystem_PlaySoundEffect(SE_REFUSED);
  } else if ((a->buttonEvent == VOSKTCH_BUTTON_EVENT_PRESSED || a->buttonEvent == VOSKTCH_BUTTON_EVENT_REPEAT) &&
             a->buttonIndex >= BUTTON_HOUR_UP && a->buttonIndex <= BUTTON_MINUTE_DOWN) {
    const u32 arrow = a->buttonIndex - BUTTON_HOUR_UP;
    // Arrows 0 and 1 change the hour, 2 and 3 the minute, and odd ones step down. Button 5 is
    // arrow 3, so it takes one from the minute, modulo 60.
    Step(arrow < 2 ? &a->clock.alarmHour : &a->clock.alarmMinute, arrow % 2 ? -1 : 1, arrow < 2 ? 24 : 60);
    a->buttonEvent = 0;
    VosktchAlarmClockGraphics_StartTask(a->graphics, ALARM_CLOCK_GFX_DIGITS);
  }
  return FALSE;
}

BOOL State_AlarmSet(App *a) {
  if (Leaving(a)) return FALSE;
  if (a->subState == 1) {
    if (VosktchAlarmClockGraphics_TaskIsNotActive(a->graphics, ALARM_CLOCK_GFX_DIGITS)) a->subState = 0;
    return FALSE;
  }
  // Tested ahead of the buttons and the clock, so an alarm set to the current minute rings as soon
  // as this state runs.
  if (ActivateAlarm(&a->clock)) {
    VosktchApp_ChangeState(a, ALARM_CLOCK_STATE_RINGING, ALARM_CLOCK_STATE_UNLOAD);
  } else if (Pressed(a, BUTTON_OFF)) {
    SwitchOff(a);
  } else if (Pressed(a, BUTTON_ON)) {
    VosktchSystem_PlaySoundEffect(SE_REFUSED);
  } else if (FollowClock(a)) {
    a->subState = 1;
  }
  return FALSE;
}

BOOL State_AlarmBlaring(App *a) {
  if (Leaving(a)) return FALSE;
  if (a->subState == 0) {
    VosktchAlarmClockGraphics_StartTask(a->graphics, ALARM_CLOCK_GFX_RING);
    // Marks the ringing task as started, so that later frames go on to the tests below instead of
    // starting it again.
    a->subState = 1;
  } else if (!ActivateAlarm(&a->clock)) {
    StopSoundingAlarm(a->graphics);
    VosktchAlarmClockGraphics_StartTask(a->graphics, ALARM_CLOCK_GFX_SHOW_TIME);
    VosktchApp_ChangeState(a, ALARM_CLOCK_STATE_SET, ALARM_CLOCK_STATE_UNLOAD);
  } else if (Pressed(a, BUTTON_OFF)) {
    StopSoundingAlarm(a->graphics);
    SwitchOff(a);
  } else {
    // This is what ends the ringing: with an alarm at 7:30, reading 7:31 changes the shown time,
    // and on the next frame ActivateAlarm fails and the state goes back to the set alarm.
    FollowClock(a);
  }
  return FALSE;
}

// Passes the test for no tasks at all, not for a single one, because the freeing task may itself
// have to wait for the ringing task.
BOOL State_UnloadApp(App *a) {
  return VosktchApp_StateUnload(a, VosktchAlarmClockGraphics_StartTask, VosktchAlarmClockGraphics_NoActiveTasks);
}

}  // namespace

QZ_MACHDATA static BOOL (*sStateFuncs[ALARM_CLOCK_STATE_COUNT])(VosktchAlarmClock *) = {
    State_LoadApp, State_EditingAlarm, State_AlarmSet, State_AlarmBlaring, State_UnloadApp};

VOSKTCH_APP_REGISTRATION(0121, (VosktchApp_NewApp<App, sStateFuncs, Free, Init>), VosktchApp_Exit<App>)

}  // namespace QZ_NS

// The kitchen timer app, in an overlay of its own: the digits set in edit
// mode, the countdown run, paused and reset, and the ringing once it is
// up. The record goes into the resident watch memory when the app leaves
// and is caught up with the tick timer when it comes back.
#include "f/kitchen_timer.h"

#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/gx_layers.h"
#include "f/heap.h"
#include "f/resident_memory.h"
#include "f/vosktch_app_frame.h"
#include "f/vosktch_graphics.h"
#include "f/vosktch_system.h"

namespace QZ_NS {

// Start, stop, reset and the eight arrows, from the ROM.
QZ_MACHDATA static TouchScreenHitTable sButtonHitboxes[KITCHEN_TIMER_BUTTONS];
QZ_ASSET(QZ_GAME_CODE, "kitchen_timer_Init.sButtonHitboxes", sButtonHitboxes, "u8*4")

namespace {

using App = VosktchKitchenTimer;
using Record = KitchenTimerRecord;

enum : u32 {
  BUTTON_START = KITCHEN_TIMER_BUTTON_START,
  BUTTON_STOP = KITCHEN_TIMER_BUTTON_STOP,
  BUTTON_RESET = KITCHEN_TIMER_BUTTON_RESET,
  FIRST_ARROW = KITCHEN_TIMER_BUTTON_FIRST_ARROW,
  LAST_ARROW = 10,
  REPEAT_FRAMES = 4,
  SE_SWITCH = 1635,
  SE_REFUSED = 1646,
};

void StartTask(App *a, u32 id) { VosktchKitchenTimerGraphics_StartTask(a->graphics, id); }

void UpdateButtonPosition(App *a, u32 button, u32 enabled) {
  a->timer.enabled[button] = enabled;
  a->timer.pressed[button] = !enabled;
  a->buttonsChanged = 1;
}

void ResetButtonPositions(App *a) {
  for (u32 b = 0; b < 3; b++) a->timer.enabled[b] = 1, a->timer.pressed[b] = 0;
  a->buttonsChanged = 1;
}

// The three main buttons look pressed while held, but only while enabled.
void ButtonCallback(u32 index, u32 event, u32, void *userData) {
  auto *a = (App *)userData;
  a->buttonIndex = index;
  a->buttonEvent = event;
  if (index > BUTTON_RESET || !a->timer.enabled[index]) return;
  if (event == VOSKTCH_BUTTON_EVENT_PRESSED)
    a->timer.pressed[index] = 1;
  else if (event == VOSKTCH_BUTTON_EVENT_SLID_OFF || event == VOSKTCH_BUTTON_EVENT_RELEASED)
    a->timer.pressed[index] = 0;
  else
    return;
  a->buttonsChanged = 1;
}

void UpdateDisplayDigits(Record *t, u64 seconds) {
  const u64 minutes = seconds / 60, rest = seconds % 60;
  t->digits[0] = (s8)(minutes / 10 % 10), t->digits[1] = (s8)(minutes % 10);
  t->digits[2] = (s8)(rest / 10), t->digits[3] = (s8)(rest % 10);
}

void ResetTimer(Record *t) {
  t->running = 0;
  for (auto &d : t->digits) d = 0;
}

// Ticks since `from`; a tick after now (kept over a reset of the tick
// timer) reads as none passed, never as a wrapped, huge time.
u64 TicksSince(u64 from) {
  const u64 now = Timer_GetCurrentTimestamp();
  return now > from ? now - from : 0;
}

// Whether the display changed; the countdown ends once the set time passed.
bool UpdateElapsedTime(Record *t) {
  if (!t->running) return false;
  const u64 elapsed = Timer_TicksToSeconds(TicksSince(t->startTick));
  if (elapsed >= t->duration) {
    ResetTimer(t);
    return true;
  }
  if (elapsed == t->shownElapsed) return false;
  UpdateDisplayDigits(t, t->duration - elapsed);
  t->shownElapsed = elapsed;
  return true;
}

u64 StartTimer(Record *t) {
  t->startTick = Timer_GetCurrentTimestamp();
  t->pauseTick = 0;
  t->running = 1;
  t->shownElapsed = 0;
  t->duration = 600u * (u32)t->digits[0] + 60u * (u32)t->digits[1] + 10u * (u32)t->digits[2] + (u32)t->digits[3];
  UpdateDisplayDigits(t, t->duration);
  return t->duration;
}

void PauseTimer(Record *t) {
  t->running = 0;
  t->pauseTick = Timer_GetCurrentTimestamp();
}

// The pause is cut out of the run by moving its start on.
void ResumeTimer(Record *t) {
  t->startTick += TicksSince(t->pauseTick);
  t->running = 1;
}

void ChangeState(App *a, u8 state) {
  if (a->exitRequested) state = KITCHEN_TIMER_STATE_UNLOAD;
  if (state == KITCHEN_TIMER_STATE_UNLOAD) {
    a->timer.savedState = a->state;
  } else if (state >= KITCHEN_TIMER_STATE_EDIT) {
    static constexpr u8 looks[6][2] = {{0, 0}, {1, KITCHEN_TIMER_LOOK_EDIT}, {0, KITCHEN_TIMER_LOOK_RUNNING},
                                       {0, KITCHEN_TIMER_LOOK_RUNNING}, {0, KITCHEN_TIMER_LOOK_RINGING},
                                       {0, KITCHEN_TIMER_LOOK_RINGING_PAUSED}};
    a->timer.editMode = looks[state][0];
    a->timer.creatureLook = looks[state][1];
  }
  a->state = state;
  a->subState = 0;
}

// A record kept from the last time, caught up with the time away: a
// countdown that ran out meanwhile opens ringing.
void LoadTimerData(App *a) {
  Record *t = &a->timer;
  if (!VosktchMemory_Read32(a->appID, t, sizeof *t)) {
    *t = {};
    t->savedState = KITCHEN_TIMER_STATE_EDIT;
    t->editMode = 1;
    t->creatureLook = KITCHEN_TIMER_LOOK_EDIT;
    ResetButtonPositions(a);
    UpdateButtonPosition(a, BUTTON_STOP, 0);
    return;
  }
  // A kept state the app can't resume in starts it editing.
  if (t->savedState == KITCHEN_TIMER_STATE_LOAD || t->savedState >= KITCHEN_TIMER_STATE_UNLOAD) t->savedState = KITCHEN_TIMER_STATE_EDIT;
  for (auto &d : t->digits) d = (s8)((u8)d % 10);
  if (t->savedState == KITCHEN_TIMER_STATE_RUNNING) {
    UpdateElapsedTime(t);
    if (!t->running) {
      t->savedState = KITCHEN_TIMER_STATE_RINGING;
      t->editMode = 0;
      t->creatureLook = KITCHEN_TIMER_LOOK_RINGING;
    }
  }
}

BOOL Init(App *a, VosktchSystem *system, u32 appID) {
  a->appID = appID;
  a->buttonsChanged = 0;
  LoadTimerData(a);
  if (!VosktchKitchenTimerGraphics_New(&a->graphics, &a->timer)) return FALSE;
  a->state = a->subState = a->exitRequested = 0;
  if (!VosktchApp_NewButtons(a, sButtonHitboxes, KITCHEN_TIMER_BUTTONS, VosktchKitchenTimerGraphics_Free,
                             ButtonCallback))
    return FALSE;
  for (u32 b = FIRST_ARROW; b <= LAST_ARROW; b++) VosktchButtonManager_SetRepeatTime(a->buttonManager, b, REPEAT_FRAMES);
  a->system = system;
  return TRUE;
}

void Free(App *a) {
  a->timer.handsPosition = VosktchKitchenTimerGraphics_GetBeatingHandsPosition(a->graphics);
  VosktchMemory_Write32(a->appID, &a->timer, sizeof a->timer);
  VosktchButtonManager_Free(a->buttonManager);
  VosktchKitchenTimerGraphics_Free(a->graphics);
  Heap_Free(a);
}

enum : u32 { NO_PRESS = 3 };

// The main button pressed this frame, its event taken: the switch sound,
// or the refusal for the button that does nothing in this state (then no
// press).
u32 TakePress(App *a, u32 refused) {
  if (a->buttonEvent != VOSKTCH_BUTTON_EVENT_PRESSED || a->buttonIndex > BUTTON_RESET) return NO_PRESS;
  a->buttonEvent = 0;
  VosktchSystem_PlaySoundEffect(a->buttonIndex == refused ? SE_REFUSED : SE_SWITCH);
  return a->buttonIndex == refused ? (u32)NO_PRESS : a->buttonIndex;
}

bool Leaving(App *a) {
  if (!a->exitRequested) return false;
  ChangeState(a, KITCHEN_TIMER_STATE_UNLOAD);
  return true;
}

void EnableButtons(App *a, u32 start, u32 stop) {
  UpdateButtonPosition(a, BUTTON_START, start);
  UpdateButtonPosition(a, BUTTON_STOP, stop);
}

// Reset from a running, paused or ringing countdown: back to editing,
// the beating stopped first when it rang.
void BackToEdit(App *a, bool ringing) {
  EnableButtons(a, 1, 0);
  ResetTimer(&a->timer);
  if (ringing) StartTask(a, KITCHEN_TIMER_GFX_STOP_BEAT);
  StartTask(a, KITCHEN_TIMER_GFX_BUTTONS);
  StartTask(a, KITCHEN_TIMER_GFX_DIGITS);
  StartTask(a, KITCHEN_TIMER_GFX_RESET);
  ChangeState(a, KITCHEN_TIMER_STATE_EDIT);
}

// One of the arrows steps its digit, wrapping: the seconds' tens run to 5.
void StepDigit(Record *t, u32 arrow) {
  static constexpr u8 digitOf[8] = {0, 1, 0, 1, 2, 3, 2, 3};
  const u32 digit = digitOf[arrow];
  const s32 count = digit == 2 ? 6 : 10, by = (arrow / 2) % 2 ? -1 : 1;
  t->digits[digit] = (s8)((t->digits[digit] + by + count) % count);
}

BOOL State_LoadApp(App *a) {
  if (a->subState == 0) {
    StartTask(a, KITCHEN_TIMER_GFX_DRAW);
    a->subState = 1;
  } else if (VosktchKitchenTimerGraphics_TaskIsNotActive(a->graphics, KITCHEN_TIMER_GFX_DRAW)) {
    VosktchSystem_NotifyAppLoaded(a->system);
    ChangeState(a, (u8)a->timer.savedState);
  }
  return FALSE;
}

// Arrows count only here; a time of 0 starts nothing.
BOOL State_EditTimer(App *a) {
  if (Leaving(a) || !VosktchKitchenTimerGraphics_NoActiveTasks(a->graphics)) return FALSE;
  switch (TakePress(a, BUTTON_STOP)) {
  case BUTTON_START:
    if (StartTimer(&a->timer) == 0) break;
    EnableButtons(a, 0, 1);
    StartTask(a, KITCHEN_TIMER_GFX_START);
    ChangeState(a, KITCHEN_TIMER_STATE_RUNNING);
    break;
  case BUTTON_RESET:
    ResetTimer(&a->timer);
    StartTask(a, KITCHEN_TIMER_GFX_DIGITS);
    break;
  case NO_PRESS:
    if ((a->buttonEvent == VOSKTCH_BUTTON_EVENT_PRESSED || a->buttonEvent == VOSKTCH_BUTTON_EVENT_REPEAT) &&
        a->buttonIndex >= FIRST_ARROW && a->buttonIndex <= LAST_ARROW) {
      StepDigit(&a->timer, a->buttonIndex - FIRST_ARROW);
      StartTask(a, KITCHEN_TIMER_GFX_DIGITS);
      a->buttonEvent = 0;
    }
  }
  return FALSE;
}

BOOL State_TimerRunning(App *a) {
  if (Leaving(a)) return FALSE;
  if (UpdateElapsedTime(&a->timer)) {
    StartTask(a, KITCHEN_TIMER_GFX_DIGITS);
    if (!a->timer.running) {
      UpdateButtonPosition(a, BUTTON_START, 0);
      StartTask(a, KITCHEN_TIMER_GFX_BEAT);
      ChangeState(a, KITCHEN_TIMER_STATE_RINGING);
      return FALSE;
    }
  }
  const u32 press = TakePress(a, BUTTON_START);
  if (press == BUTTON_STOP) {
    EnableButtons(a, 1, 0);
    PauseTimer(&a->timer);
    StartTask(a, KITCHEN_TIMER_GFX_BUTTONS);
    ChangeState(a, KITCHEN_TIMER_STATE_PAUSED);
  } else if (press == BUTTON_RESET) {
    BackToEdit(a, false);
  }
  return FALSE;
}

BOOL State_TimerPaused(App *a) {
  if (Leaving(a)) return FALSE;
  const u32 press = TakePress(a, BUTTON_STOP);
  if (press == BUTTON_START) {
    EnableButtons(a, 0, 1);
    ResumeTimer(&a->timer);
    ChangeState(a, KITCHEN_TIMER_STATE_RUNNING);
  } else if (press == BUTTON_RESET) {
    BackToEdit(a, false);
  }
  return FALSE;
}

// The countdown already ended: a reset only stops the beating.
BOOL State_TimerSounding(App *a) {
  if (Leaving(a)) return FALSE;
  const u32 press = TakePress(a, BUTTON_START);
  if (press == NO_PRESS) return FALSE;
  EnableButtons(a, 1, 0);
  StartTask(a, KITCHEN_TIMER_GFX_STOP_BEAT);
  if (press == BUTTON_RESET) StartTask(a, KITCHEN_TIMER_GFX_RESET);
  ChangeState(a, press == BUTTON_STOP ? KITCHEN_TIMER_STATE_RINGING_PAUSED : KITCHEN_TIMER_STATE_EDIT);
  return FALSE;
}

BOOL State_SoundingPaused(App *a) {
  if (Leaving(a)) return FALSE;
  const u32 press = TakePress(a, BUTTON_STOP);
  if (press == BUTTON_START) {
    EnableButtons(a, 0, 1);
    StartTask(a, KITCHEN_TIMER_GFX_BEAT);
    ChangeState(a, KITCHEN_TIMER_STATE_RINGING);
  } else if (press == BUTTON_RESET) {
    BackToEdit(a, true);
  }
  return FALSE;
}

BOOL State_UnloadApp(App *a) {
  return VosktchApp_StateUnload(a, VosktchKitchenTimerGraphics_StartTask, VosktchKitchenTimerGraphics_NoActiveTasks);
}

// Before each state: the main buttons redrawn when their looks changed.
template <BOOL (*state)(App *)>
BOOL Redrawn(App *a) {
  if (a->buttonsChanged) {
    StartTask(a, KITCHEN_TIMER_GFX_BUTTONS);
    a->buttonsChanged = 0;
  }
  return state(a);
}

}  // namespace

QZ_MACHDATA static BOOL (*sStateFuncs[KITCHEN_TIMER_STATE_COUNT])(VosktchKitchenTimer *) = {
    Redrawn<State_LoadApp>,       Redrawn<State_EditTimer>,      Redrawn<State_TimerRunning>,
    Redrawn<State_TimerPaused>,   Redrawn<State_TimerSounding>,  Redrawn<State_SoundingPaused>,
    Redrawn<State_UnloadApp>};

VOSKTCH_APP_REGISTRATION(0122, (VosktchApp_NewApp<App, sStateFuncs, Free, Init>), VosktchApp_Exit<App>)

}  // namespace QZ_NS

// The stopwatch app, in an overlay of its own: taps start, stop and go on,
// a hold of 75 frames runs the reset sequence; the time is measured on the
// engine's tick timer, so it runs on while the watch is away.
#include "f/stopwatch.h"

#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/gx_layers.h"
#include "f/heap.h"
#include "f/resident_memory.h"
#include "f/vosktch_graphics.h"
#include "f/vosktch_system.h"

namespace QZ_NS {

// The button's touch area comes from the ROM.
QZ_MACHDATA static TouchScreenHitTable buttonHitBox[1];
QZ_ASSET(QZ_GAME_CODE, "stopwatch_RegisterButtonCallback.buttonHitBox", buttonHitBox, "u8*4")

namespace {

// The second hold must be longer than the first: the first timer's event leads into STATE_HOLDING,
// the only state that reacts to the second's.
enum : u32 {
  MAIN_TASK_PRIORITY = 1,
  FIRST_HOLD = 15,
  SECOND_HOLD = 75,
  EVENT_PRESSED = 1,
  EVENT_SLID_OFF = 2,
  EVENT_RELEASED = 3,
  EVENT_FIRST_TIMER = 5,
  EVENT_SECOND_TIMER = 6,
  STATE_LOAD = 0,
  STATE_INACTIVE = 1,
  STATE_ACTIVE = 2,
  STATE_HOLDING = 3,
  STATE_RESET = 4,
  STATE_UNLOAD = 5,
  STATE_COUNT = 6,
  FAST_BLINK_FRAMES = 90,
  EXPLOSION_FRAMES = 60,
};

// A pending exit overrides whatever state was asked for. The state left behind is kept because
// State_HoldingButton has to know whether the hold began with the time stopped or running.
void ChangeState(VosktchStopwatch *w, u8 state) {
  w->previousState = w->state;
  if (w->exitRequested) {
    w->state = STATE_UNLOAD;
    w->exitRequested = 0;
  } else {
    w->state = state;
  }
  w->subState = 0;
}

// The look is set before the task starts, since the graphics read it from the shown record.
void Graphic(VosktchStopwatch *w, u32 look) {
  w->shown.buttonGraphic = look;
  VosktchStopwatchGraphics_StartTask(w->graphics, STOPWATCH_GFX_UPDATE);
}

void ResetTimer(VosktchStopwatch *w) {
  w->shown.running = 0;
  w->shown.hours = w->shown.minutes = w->shown.seconds = w->shown.centiseconds = 0;
  // A start time of zero marks a watch that has not run yet, which StartTimer tests for.
  w->startTime = w->pauseTime = 0;
}

// The pause is cut out of the run by moving its start on.
void StartTimer(VosktchStopwatch *w) {
  const u64 now = Timer_GetCurrentTimestamp();
  // Started at 1000, paused at 1500 and started again at 4000, the new start is 4000 + 1000 - 1500
  // = 3500, so the 500 ticks already run still count.
  w->startTime = w->startTime ? now + w->startTime - w->pauseTime : now;
  w->shown.running = 1;
}

// The shown digits are left alone and stay frozen, because CalcTimerValues does nothing while the
// watch is not running.
void PauseTimer(VosktchStopwatch *w) {
  w->pauseTime = Timer_GetCurrentTimestamp();
  w->shown.running = 0;
}

// A start after now (kept over a reset of the tick timer) reads as none
// elapsed, never as a wrapped, huge time.
void CalcTimerValues(VosktchStopwatch *w) {
  if (!w->shown.running) return;
  const u64 now = Timer_GetCurrentTimestamp();
  const u64 ms = now > w->startTime ? Timer_TicksToMilliSeconds(now - w->startTime) : 0;
  // 3725450 ms are 3725 whole seconds and 62 whole minutes, shown as 1 hour, 2 minutes, 5 seconds
  // and 45 centiseconds. The hours start again from 0 after 23.
  const u64 totalSeconds = ms / 1000, totalMinutes = totalSeconds / 60;
  w->shown.centiseconds = (u32)(ms % 1000 / 10);
  w->shown.seconds = (u32)(totalSeconds % 60);
  w->shown.minutes = (u32)(totalMinutes % 60);
  w->shown.hours = (u32)(totalMinutes / 60 % 24);
}

// Only the newest event is kept, and the states don't clear it after use. Each state therefore
// waits for a particular event and must put up with an old one still standing.
void ButtonChanged(u32, u32 event, u32, void *userData) { ((VosktchStopwatch *)userData)->buttonEvent = (u8)event; }

BOOL Init(VosktchStopwatch *w, BgConfig *, u32 appID) {
  w->appID = appID;
  // A successful read brings back the start time and the running flag, so a watch left running
  // also counts the time it was away. If the read fails, it starts from zero.
  if (VosktchMemory_Read32(appID, &w->memory, sizeof w->memory)) {
    const VosktchStopwatchMemory m = w->memory;
    w->startTime = m.startTime;
    w->pauseTime = m.pauseTime;
    w->shown.hours = m.hours;
    w->shown.minutes = m.minutes;
    w->shown.seconds = m.seconds;
    w->shown.centiseconds = m.centiseconds;
    w->shown.running = m.running;
    w->shown.buttonGraphic = m.running ? STOPWATCH_LOOK_ACTIVE : STOPWATCH_LOOK_INACTIVE;
  } else {
    ResetTimer(w);
    w->shown.buttonGraphic = STOPWATCH_LOOK_INACTIVE;
  }
  if (!VosktchStopwatchGraphics_New(&w->graphics, &w->shown)) return FALSE;
  w->state = w->subState = w->exitRequested = w->previousState = 0;
  w->buttonManager = VosktchButtonManager_New(buttonHitBox, 1, ButtonChanged, w, VOSKTCH_APP_HEAP);
  // On failure only what was made here is undone; New frees w itself.
  if (!w->buttonManager) {
    VosktchStopwatchGraphics_Free(w->graphics);
    return FALSE;
  }
  VosktchButtonManager_SetButtonTimer(w->buttonManager, 0, 0, FIRST_HOLD);
  VosktchButtonManager_SetButtonTimer(w->buttonManager, 0, 1, SECOND_HOLD);
  w->buttonEvent = 0;
  w->resetCounter = 0;
  return TRUE;
}

// The time is saved before anything is freed, as the block is built inside w. A watch still
// running is saved as running, with its start time unchanged.
void Free(VosktchStopwatch *w) {
  VosktchStopwatchMemory m;
  m.running = w->shown.running;
  m.hours = w->shown.hours;
  m.minutes = w->shown.minutes;
  m.seconds = w->shown.seconds;
  m.centiseconds = w->shown.centiseconds;
  m.startTime = w->startTime;
  m.pauseTime = w->pauseTime;
  w->memory = m;
  VosktchMemory_Write32(w->appID, &w->memory, sizeof w->memory);
  VosktchButtonManager_Free(w->buttonManager);
  VosktchStopwatchGraphics_Free(w->graphics);
  Heap_Free(w);
}

BOOL State_LoadApp(VosktchStopwatch *w) {
  if (w->subState == 0) {
    VosktchStopwatchGraphics_StartTask(w->graphics, STOPWATCH_GFX_DRAW_SCREEN);
    w->subState = 1;
  } else if (VosktchStopwatchGraphics_TaskIsNotActive(w->graphics, STOPWATCH_GFX_DRAW_SCREEN)) {
    VosktchSystem_NotifyAppLoaded(w->system);
    // A watch restored as running goes straight to the active state, with no press needed.
    ChangeState(w, w->shown.running ? STATE_ACTIVE : STATE_INACTIVE);
  }
  return FALSE;
}

// Substate 0 waits for a press and substate 1 for how it ends: sliding off changes nothing, a
// release starts the time, and a longer hold moves on to State_HoldingButton.
BOOL State_InactiveTimer(VosktchStopwatch *w) {
  if (w->subState == 0) {
    if (w->buttonEvent == EVENT_PRESSED) Graphic(w, STOPWATCH_LOOK_TRANSITION), w->subState = 1;
    return FALSE;
  }
  switch (w->buttonEvent) {
  case EVENT_SLID_OFF:
    Graphic(w, STOPWATCH_LOOK_INACTIVE);
    w->subState = 0;
    break;
  case EVENT_RELEASED:
    Graphic(w, STOPWATCH_LOOK_ACTIVE);
    StartTimer(w);
    ChangeState(w, STATE_ACTIVE);
    break;
  case EVENT_FIRST_TIMER:
    Graphic(w, STOPWATCH_LOOK_BLINK);
    ChangeState(w, STATE_HOLDING);
    break;
  }
  return FALSE;
}

// The press itself stops the time.
BOOL State_ActiveTimer(VosktchStopwatch *w) {
  if (w->subState == 0) {
    if (w->buttonEvent == EVENT_PRESSED) {
      Graphic(w, STOPWATCH_LOOK_TRANSITION);
      PauseTimer(w);
      w->subState = 1;
    }
    return FALSE;
  }
  // Slide-off and release end alike, because the time was already stopped by the press.
  if (w->buttonEvent == EVENT_SLID_OFF || w->buttonEvent == EVENT_RELEASED) {
    Graphic(w, STOPWATCH_LOOK_INACTIVE);
    ChangeState(w, STATE_INACTIVE);
  } else if (w->buttonEvent == EVENT_FIRST_TIMER) {
    Graphic(w, STOPWATCH_LOOK_BLINK);
    ChangeState(w, STATE_HOLDING);
  }
  return FALSE;
}

BOOL State_HoldingButton(VosktchStopwatch *w) {
  switch (w->buttonEvent) {
  case EVENT_SLID_OFF:
    Graphic(w, STOPWATCH_LOOK_INACTIVE);
    ChangeState(w, STATE_INACTIVE);
    break;
  case EVENT_RELEASED:
    // A hold let go before the second timer counts as a tap. From a stopped watch it starts the
    // time; from a running one the press has already paused it, so it stays stopped.
    if (w->previousState == STATE_INACTIVE) {
      StartTimer(w);
      Graphic(w, STOPWATCH_LOOK_ACTIVE);
      ChangeState(w, STATE_ACTIVE);
    } else {
      Graphic(w, STOPWATCH_LOOK_INACTIVE);
      ChangeState(w, STATE_INACTIVE);
    }
    break;
  case EVENT_SECOND_TIMER:
    Graphic(w, STOPWATCH_LOOK_FAST_BLINK);
    ChangeState(w, STATE_RESET);
    break;
  }
  return FALSE;
}

// Button events are not looked at here, so once begun the sequence can't be called off by letting
// go.
BOOL State_ResetSequence(VosktchStopwatch *w) {
  switch (w->subState) {
  case 0:
    w->resetCounter = 0;
    w->subState = 1;
    [[fallthrough]];
  case 1:
    // Substate 0 falls through, so its frame counts as the first and the look changes on the 90th.
    if (++w->resetCounter < FAST_BLINK_FRAMES) break;
    Graphic(w, STOPWATCH_LOOK_EXPLOSION);
    w->resetCounter = 0;
    w->subState = 2;
    break;
  case 2:
    if (++w->resetCounter < EXPLOSION_FRAMES) break;
    Graphic(w, STOPWATCH_LOOK_POST_RESET);
    // The time is zeroed only after the explosion; if the app is left before this point, the old
    // time is what gets saved.
    ResetTimer(w);
    w->resetCounter = 0;
    w->subState = 3;
    break;
  case 3:
    // The post-reset look has to be finished with before the same graphics task is started again
    // for the idle look.
    if (!VosktchStopwatchGraphics_TaskIsNotActive(w->graphics, STOPWATCH_GFX_UPDATE)) break;
    Graphic(w, STOPWATCH_LOOK_INACTIVE);
    ChangeState(w, STATE_INACTIVE);
    break;
  }
  return FALSE;
}

BOOL State_UnloadApp(VosktchStopwatch *w) {
  if (w->subState == 0) {
    // The look is set directly, not through Graphic, so that no update task is started next to the
    // freeing one.
    w->shown.buttonGraphic = STOPWATCH_LOOK_UNLOADING;
    VosktchStopwatchGraphics_StartTask(w->graphics, STOPWATCH_GFX_FREE);
    w->subState = 1;
    return FALSE;
  }
  // TRUE tells Task_Main to free the app, so it must not be returned while a graphics task could
  // still use the data.
  return VosktchStopwatchGraphics_NoActiveTasks(w->graphics);
}

} // namespace

// Indexed by the state number, so the order must match the STATE_ values.
QZ_MACHDATA static BOOL (*sStateFuncs[STATE_COUNT])(VosktchStopwatch *) = {
    State_LoadApp,        State_InactiveTimer, State_ActiveTimer, State_HoldingButton,
    State_ResetSequence,  State_UnloadApp};

namespace {

void Task_Main(SysTask *task, void *param) {
  auto *w = (VosktchStopwatch *)param;
  if (w->state >= STATE_COUNT) return;
  // Leaving is taken up before the state runs, whatever state that is, and the flag is cleared so
  // the unload state isn't started over.
  if (w->exitRequested && w->state != STATE_UNLOAD) {
    w->exitRequested = 0;
    w->previousState = w->state;
    w->state = STATE_UNLOAD;
    w->subState = 0;
  }
  // The buttons come first, so a state sees this frame's event. The time is worked out before the
  // state runs, so a press that pauses leaves this frame's digits standing.
  VosktechSystem_UpdateButtonManager(w->system, w->buttonManager);
  CalcTimerValues(w);
  if (!sStateFuncs[w->state](w)) return;
  // The system pointer is copied out because Free releases w, and the system is told only after
  // the app and its task are gone.
  VosktchSystem *system = w->system;
  Free(w);
  SysTask_Done(task);
  VosktchSystem_NotifyAppUnloaded(system);
}

BOOL New(void **appDataSlot, VosktchSystem *system, BgConfig *bgConfig, u32 appID) {
  auto *w = (VosktchStopwatch *)Heap_Alloc(VOSKTCH_APP_HEAP, sizeof(VosktchStopwatch));
  if (!w) return FALSE;
  if (!Init(w, bgConfig, appID)) {
    Heap_Free(w);
    return FALSE;
  }
  w->system = system;
  if (!SysTask_Start(Task_Main, w, MAIN_TASK_PRIORITY)) {
    // Init has succeeded by now, so the full Free is needed here and not just Heap_Free; it also
    // writes the time back.
    Free(w);
    return FALSE;
  }
  *appDataSlot = w;
  return TRUE;
}

// Only asks for the exit; Task_Main starts the unloading on its next run.
void Exit(void *appData) { ((VosktchStopwatch *)appData)->exitRequested = 1; }

} // namespace

VOSKTCH_APP_REGISTRATION(0104, New, Exit)

} // namespace QZ_NS

// The backlight toggle app, in an overlay of its own: button 0 turns the
// lower screen's backlight on, button 1 off; the position already taken
// does nothing.
#include "f/backlight_toggle.h"

#include "base/machine_mem.h"

#include "f/heap.h"
#include "f/vosktch_app_frame.h"
#include "f/vosktch_graphics.h"
#include "f/vosktch_system.h"
#include "pm/pm.h"

#include "host/asset.h"

namespace QZ_NS {

// The on and off buttons' touch areas come from the ROM.
QZ_MACHDATA static TouchScreenHitTable sButtonHitBoxes[2];
QZ_ASSET(QZ_GAME_CODE, "backlight_toggle_sButtonHitBoxes", sButtonHitBoxes, "u8*4")

namespace {

enum : u32 {
  EVENT_PRESSED = 1,
  BUTTON_ON = 0,
  BUTTON_OFF = 1,
  STATE_LOAD = 0,
  STATE_UPDATE = 1,
  STATE_UNLOAD = 2,
  STATE_COUNT = 3,
};

// An exit request overrides the state asked for, so a load that finishes after Exit goes straight
// to unload. The sub-state returns to 0 because the load and unload states start their task only
// there.
void ChangeState(VosktchBacklightToggle *b, u8 state) {
  b->state = b->exitRequested ? (u8)STATE_UNLOAD : state;
  b->subState = 0;
}

// Records the event and acts on nothing; State_UpdateApp reads the two fields when it next runs in
// sub-state 0. A later event overwrites an earlier one that was not yet read.
void ButtonCallback(u32 button, u32 event, u32, void *userData) {
  auto *b = (VosktchBacklightToggle *)userData;
  b->pendingEvent = event;
  b->pendingButton = button;
}

BOOL Init(VosktchBacklightToggle *b, VosktchSystem *system) {
  PMBackLightSwitch top = PM_BACKLIGHT_OFF, bottom = PM_BACKLIGHT_OFF;
  PM_GetBackLight(&top, &bottom);
  b->lightOn = bottom == PM_BACKLIGHT_ON;
  // The graphics keep this pointer to lightOn and read it at each switch, so the flag must be set
  // before this call and b must not move while they live.
  if (!VosktchBacklightToggleGraphics_New(&b->graphics, &b->lightOn)) return FALSE;
  b->state = b->subState = b->exitRequested = 0;
  b->pendingEvent = b->pendingButton = 0;
  b->buttonManager = VosktchButtonManager_New(sButtonHitBoxes, 2, ButtonCallback, b, VOSKTCH_APP_HEAP);
  if (!b->buttonManager) {
    // The graphics already exist here and are given back before failure is reported; b itself is
    // left to the caller.
    VosktchBacklightToggleGraphics_Free(b->graphics);
    return FALSE;
  }
  b->system = system;
  return TRUE;
}

// b goes last, since the other two pointers are read from it.
void Free(VosktchBacklightToggle *b) {
  VosktchBacklightToggleGraphics_Free(b->graphics);
  VosktchButtonManager_Free(b->buttonManager);
  Heap_Free(b);
}

// The first call starts the drawing task and later calls poll it. ChangeState leaves this state in
// the same call that reports the app loaded, so the report goes out once.
BOOL State_LoadApp(VosktchBacklightToggle *b) {
  if (b->subState == 0) {
    VosktchBacklightToggleGraphics_StartTask(b->graphics, BACKLIGHT_GFX_DRAW);
    b->subState = 1;
  } else if (VosktchBacklighToggleGraphics_TaskIsNotActive(b->graphics, BACKLIGHT_GFX_DRAW)) {
    VosktchSystem_NotifyAppLoaded(b->system);
    ChangeState(b, STATE_UPDATE);
  }
  return FALSE;
}

BOOL State_UpdateApp(VosktchBacklightToggle *b) {
  // Tested before the sub-state, so an exit request is taken up whether or not a switch is being
  // waited for.
  if (b->exitRequested) {
    ChangeState(b, STATE_UNLOAD);
    return FALSE;
  }
  if (b->subState == 0) {
    if (b->pendingEvent != EVENT_PRESSED) return FALSE;
    // The recorded press is not cleared, so it is met here again once sub-state 1 has passed.
    // Comparing it with lightOn makes the repeat harmless: after button 0 has set lightOn to 1,
    // button 0 with lightOn 1 matches neither half and no task starts.
    if ((b->pendingButton == BUTTON_ON && !b->lightOn) || (b->pendingButton == BUTTON_OFF && b->lightOn)) {
      // Flipped before the task starts, because the task takes the new position from this flag.
      b->lightOn = !b->lightOn;
      VosktchBacklightToggleGraphics_StartTask(b->graphics, BACKLIGHT_GFX_SWITCH);
    }
    // The event stays: the next press reports anew.
    b->subState = 1;
  } else if (VosktchBacklighToggleGraphics_TaskIsNotActive(b->graphics, BACKLIGHT_GFX_SWITCH)) {
    b->subState = 0;
  }
  return FALSE;
}

BOOL State_UnloadApp(VosktchBacklightToggle *b) {
  if (b->subState == 0) {
    VosktchBacklightToggleGraphics_StartTask(b->graphics, BACKLIGHT_GFX_FREE);
    b->subState = 1;
    return FALSE;
  }
  // Waits for the whole task list and not just the freeing task, so a switch task still running is
  // also waited for.
  return VosktchBacklightToggle_NoActiveTasks(b->graphics);
}

}  // namespace

// The entries stand in the order of the STATE_ values; a new state needs the same place in both.
QZ_MACHDATA static BOOL (*sStateFuncs[STATE_COUNT])(VosktchBacklightToggle *) = {State_LoadApp, State_UpdateApp,
                                                                                 State_UnloadApp};

namespace {

void Task_Main(SysTask *task, void *param) {
  VosktchApp_RunFrame(task, (VosktchBacklightToggle *)param, sStateFuncs, Free);
}

BOOL New(void **appDataSlot, VosktchSystem *system, BgConfig *, u32) {
  return VosktchApp_New<VosktchBacklightToggle>(
      appDataSlot, [&](VosktchBacklightToggle *b) { return Init(b, system); }, Free, Task_Main);
}

// Only raises the flag: the state functions see it on a later frame and take the app through its
// unload state.
void Exit(void *appData) { ((VosktchBacklightToggle *)appData)->exitRequested = 1; }

}  // namespace

VOSKTCH_APP_REGISTRATION(0107, New, Exit)

}  // namespace QZ_NS

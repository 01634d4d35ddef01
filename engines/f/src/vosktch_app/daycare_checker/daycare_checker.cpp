// The day-care checker app, in an overlay of its own: the day care read
// from the save when it opens and on a tap, each kept creature's level
// worked out on a copy with its steps as experience.
#include "f/daycare_checker.h"

#include <cstring>

#include "base/machine_mem.h"

#include "f/battle_regulation.h"
#include "f/daycare.h"
#include "f/heap.h"
#include "f/touch_screen.h"
#include "f/voskel.h"
#include "f/voskel_icon.h"
#include "f/voskel_traits.h"
#include "f/vosktch_app_frame.h"
#include "f/vosktch_graphics.h"
#include "f/vosktch_system.h"

namespace QZ_NS {

namespace {

using App = VosktchDaycareChecker;

// The edges belong to the area: x 206 still counts as a tap, 207 does not.
enum : u32 { TAP_LEFT = 16, TAP_RIGHT = 206, TAP_TOP = 16, TAP_BOTTOM = 174 };

// Fills the summary from nothing each time, so an absent day care or an empty slot reads as zeros
// and nothing stays behind from the last reading.
void LoadDaycareSummary(DaycareSummary *s, Daycare *daycare) {
  std::memset(s, 0, sizeof *s);
  if (!daycare) return;
  const u32 count = Daycare_CountVrens(daycare);
  // Limited before it is narrowed to a byte, and also the bound that keeps the loop within the
  // summary's arrays.
  s->count = (u8)(count < DAYCARE_CHECKER_SLOTS ? count : DAYCARE_CHECKER_SLOTS);
  s->hasEgg = Daycare_HasEgg(daycare) ? 1 : 0;
  for (u32 i = 0; i < s->count; i++) {
    DaycareVren *slot = Daycare_GetDaycareVren(daycare, i);
    BoxVoskel *box = DaycareVren_GetBoxVren(slot);
    // Entered once for all the reads of this creature. What it returns has to go back to the
    // matching exit below.
    const BOOL entered = BoxVoskel_EnterDecryptionContext(box);
    s->iconIndex[i] = BoxVoskel_IconSpriteIndex(box);
    s->species[i] = (u16)BoxVoskel_GetValue(box, VOSKEL_VALUE_SPECIES, nullptr);
    s->form[i] = (u16)BoxVoskel_GetValue(box, VOSKEL_VALUE_FORM, nullptr);
    s->level[i] = DaycareVren_GiveExperience(slot);
    s->gender[i] = BoxVoskel_GetGender(box);
    BoxVoskel_ExitDecryptionContext(box, entered);
  }
}

// A tap is ignored while the watch system is running a task of its own.
bool ScreenIsPressed(App *d) {
  u32 x, y;
  if (VosktechSystem_IsRunningTask(d->system) || !TouchScreen_GetTapState(&x, &y)) return false;
  return x >= TAP_LEFT && x <= TAP_RIGHT && y >= TAP_TOP && y <= TAP_BOTTOM;
}

BOOL Init(App *d, VosktchSystem *system) {
  // The zeros also set the first state, its first step and no exit request.
  std::memset(d, 0, sizeof *d);
  d->system = system;
  d->daycare = SaveData_GetDaycare(VosktchSystem_GetSaveData(system));
  // The summary must be ready before the graphics are made, as they draw from it at once.
  LoadDaycareSummary(&d->summary, d->daycare);
  // The graphics keep a pointer into the app, so later readings reach them without another call.
  return VosktchDaycareCheckerGraphics_New(&d->graphics, &d->summary);
}

void Free(App *d) {
  VosktchDaycareCheckerGraphics_Free(d->graphics);
  Heap_Free(d);
}

void ChangeState(App *d, u8 state) { VosktchApp_ChangeState(d, state, DAYCARE_CHECKER_STATE_UNLOAD); }

BOOL State_LoadApp(App *d) {
  return VosktchApp_StateLoad(d, VosktchDaycareCheckerGraphics_StartTask,
                              VosktchDaycareCheckerGraphics_TaskIsNotActive, DAYCARE_CHECKER_STATE_UPDATE,
                              DAYCARE_CHECKER_STATE_UNLOAD);
}

// Step 0 waits for a tap and step 1 for the reload to finish. An exit request is looked at first,
// so leaving does not wait for a reload; the background's freeing task cancels it.
BOOL State_UpdateApp(App *d) {
  if (d->exitRequested) {
    ChangeState(d, DAYCARE_CHECKER_STATE_UNLOAD);
    return FALSE;
  }
  if (d->subState == 0) {
    if (!ScreenIsPressed(d)) return FALSE;
    // Read before the task starts, since the task draws from the summary.
    LoadDaycareSummary(&d->summary, d->daycare);
    VosktchDaycareCheckerGraphics_StartTask(d->graphics, DAYCARE_CHECKER_GFX_RELOAD);
    // Further taps have no effect until the reload is over.
    d->subState = 1;
  } else if (VosktchDaycareCheckerGraphics_TaskIsNotActive(d->graphics, DAYCARE_CHECKER_GFX_RELOAD)) {
    d->subState = 0;
  }
  return FALSE;
}

BOOL State_UnloadApp(App *d) {
  return VosktchApp_StateUnload(d, VosktchDaycareCheckerGraphics_StartTask,
                                VosktchDaycareCheckerGraphics_NoActiveTasks);
}

}  // namespace

QZ_MACHDATA static BOOL (*sStateFuncs[DAYCARE_CHECKER_STATE_COUNT])(VosktchDaycareChecker *) = {
    State_LoadApp, State_UpdateApp, State_UnloadApp};

namespace {

void Task_Main(SysTask *task, void *param) { VosktchApp_RunFrame(task, (App *)param, sStateFuncs, Free); }

BOOL New(void **appDataSlot, VosktchSystem *system, BgConfig *, u32) {
  return VosktchApp_New<App>(appDataSlot, [&](App *d) { return Init(d, system); }, Free, Task_Main);
}

// Only leaves a request; the update state acts on it in its next frame.
void Exit(void *appData) { ((App *)appData)->exitRequested = 1; }

}  // namespace

VOSKTCH_APP_REGISTRATION(0113, New, Exit)

}  // namespace QZ_NS

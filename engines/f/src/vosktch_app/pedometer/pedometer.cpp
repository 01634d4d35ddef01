// The pedometer app, in an overlay of its own: the save block's step count
// follows each step while the button is up; a full press resets it.
#include "base/machine_mem.h"

#include "f/counter.h"
#include "f/heap.h"
#include "f/vosktch_app_frame.h"
#include "f/vosktch_graphics.h"
#include "f/vosktch_save.h"
#include "f/vosktch_system.h"

#include "host/asset.h"

namespace QZ_NS {

// The button's touch area comes from the ROM.
QZ_MACHDATA static TouchScreenHitTable buttonHitBox[1];
// The layout string gives four u8 for the table's single row, the same row count that Init passes
// to VosktchButtonManager_New.
QZ_ASSET(QZ_GAME_CODE, "pedometer_buttonHitBox", buttonHitBox, "u8*4")

namespace {

// The shown record is filled before VosktchPedometerGraphics_New because the graphics get its
// address. If the button manager can't be made, the graphics are freed here, but p itself is not.
BOOL Init(VosktchPedometer *p, VosktchSystem *system) {
  p->vosktchData = VosktchSystem_GetVosktchData(system);
  p->shown.value = Vosktch_StepCount(p->vosktchData);
  p->shown.buttonUp = 1;
  if (!VosktchPedometerGraphics_New(&p->graphics, &p->shown)) return FALSE;
  p->state = p->subState = p->exitRequested = 0;
  p->pendingEvent = VOSKTCH_TALLY_EVENT_NONE;
  p->buttonManager =
      VosktchButtonManager_New(buttonHitBox, 1, VosktchTally_ButtonCallback<VosktchPedometer>, p, VOSKTCH_APP_HEAP);
  if (!p->buttonManager) {
    VosktchPedometerGraphics_Free(p->graphics);
    return FALSE;
  }
  p->system = system;
  return TRUE;
}

void Free(VosktchPedometer *p) {
  VosktchPedometerGraphics_Free(p->graphics);
  VosktchButtonManager_Free(p->buttonManager);
  Heap_Free(p);
}

// Substate 0 is the button up and substate 1 the button held down.
BOOL State_UpdateApp(VosktchPedometer *p) {
  // Leaving is tested first, so it also works with the button held; the count is then not reset.
  if (p->exitRequested) {
    VosktchTally_ChangeState(p, VOSKTCH_TALLY_STATE_UNLOAD);
    return FALSE;
  }
  if (p->subState == 0) {
    if (p->pendingEvent == VOSKTCH_TALLY_EVENT_PRESSED) {
      p->shown.buttonUp = 0;
      VosktchPedometerGraphics_StartTask(p->graphics, VOSKTCH_TALLY_GFX_BUTTON);
      // The press is used up here, so it can't be taken again once the button is back up.
      p->pendingEvent = VOSKTCH_TALLY_EVENT_NONE;
      p->subState = 1;
    } else if (VosktchSystem_PedometerUpdated(p->system)) {
      // A press wins over a step in the same frame, and while the button is down new steps are not
      // shown.
      p->shown.value = Vosktch_StepCount(p->vosktchData);
      VosktchPedometerGraphics_StartTask(p->graphics, VOSKTCH_TALLY_GFX_VALUE);
    }
  } else if ((p->pendingEvent == VOSKTCH_TALLY_EVENT_SLID_OFF || p->pendingEvent == VOSKTCH_TALLY_EVENT_RELEASED) &&
             VosktchTally_ButtonBackUp(p)) {
    // VosktchTally_ButtonBackUp is asked only after a slide-off or a release, and its answer
    // decides whether the count goes. Both copies are zeroed: with the saved one left alone, the
    // next step would bring the old count back on screen.
    p->shown.value = 0;
    Vosktch_SetStepCount(p->vosktchData, 0);
    VosktchPedometerGraphics_StartTask(p->graphics, VOSKTCH_TALLY_GFX_VALUE);
  }
  return FALSE;
}

}  // namespace

QZ_MACHDATA static BOOL (*sStateFuncs[VOSKTCH_TALLY_STATE_COUNT])(VosktchPedometer *) = {
    VosktchTally_StateLoad, State_UpdateApp, VosktchTally_StateUnload};

namespace {

void Task_Main(SysTask *task, void *param) { VosktchApp_RunFrame(task, (VosktchPedometer *)param, sStateFuncs, Free); }

BOOL New(void **appDataSlot, VosktchSystem *system, BgConfig *, u32) {
  return VosktchApp_New<VosktchPedometer>(
      appDataSlot, [&](VosktchPedometer *p) { return Init(p, system); }, Free, Task_Main);
}

// Only a flag is set; State_UpdateApp acts on it in a later frame, and nothing is freed here.
void Exit(void *appData) { ((VosktchPedometer *)appData)->exitRequested = 1; }

}  // namespace

VOSKTCH_APP_REGISTRATION(0106, New, Exit)

}  // namespace QZ_NS

// The counter app, in an overlay of its own: a full press of its button
// adds one, past 9999 back to 0; the tally waits in the resident watch
// memory while the watch is away.
#include "f/counter.h"

#include "base/machine_mem.h"

#include "f/heap.h"
#include "f/resident_memory.h"
#include "f/vosktch_app_frame.h"
#include "f/vosktch_graphics.h"
#include "f/vosktch_system.h"

#include "host/asset.h"

namespace QZ_NS {

// The button's touch area comes from the ROM.
QZ_MACHDATA static TouchScreenHitTable sButtonHitBox[1];
QZ_ASSET(QZ_GAME_CODE, "counter_sButtonHitBox", sButtonHitBox, "u8*4")

namespace {

BOOL Init(VosktchCounter *c, VosktchSystem *system, u32 appID) {
  c->shown.buttonUp = 1;
  u32 kept = 0;
  c->shown.value = VosktchMemory_Read32(appID, &kept, sizeof kept) ? kept : 0;
  // A kept word past the four digits starts again from 0.
  if (c->shown.value > VOSKTCH_COUNTER_MAX) c->shown.value = 0;
  c->appID = appID;
  if (!VosktchCounterGraphics_New(&c->graphics, &c->shown)) return FALSE;
  c->state = c->subState = c->exitRequested = 0;
  c->pendingEvent = VOSKTCH_TALLY_EVENT_NONE;
  c->buttonManager =
      VosktchButtonManager_New(sButtonHitBox, 1, VosktchTally_ButtonCallback<VosktchCounter>, c, VOSKTCH_APP_HEAP);
  if (!c->buttonManager) {
    VosktchCounterGraphics_Free(c->graphics);
    return FALSE;
  }
  c->system = system;
  return TRUE;
}

void Free(VosktchCounter *c) {
  VosktchMemory_Write32(c->appID, &c->shown.value, sizeof c->shown.value);
  VosktchCounterGraphics_Free(c->graphics);
  VosktchButtonManager_Free(c->buttonManager);
  Heap_Free(c);
}

BOOL State_UpdateApp(VosktchCounter *c) {
  if (c->exitRequested) {
    VosktchTally_ChangeState(c, VOSKTCH_TALLY_STATE_UNLOAD);
    return FALSE;
  }
  if (c->subState == 0) {
    if (c->pendingEvent != VOSKTCH_TALLY_EVENT_PRESSED) return FALSE;
    c->shown.buttonUp = 0;
    VosktchCounterGraphics_StartTask(c->graphics, VOSKTCH_TALLY_GFX_BUTTON);
    c->pendingEvent = VOSKTCH_TALLY_EVENT_NONE;
    c->subState = 1;
  } else if ((c->pendingEvent == VOSKTCH_TALLY_EVENT_SLID_OFF || c->pendingEvent == VOSKTCH_TALLY_EVENT_RELEASED) &&
             VosktchTally_ButtonBackUp(c)) {
    c->shown.value = c->shown.value >= VOSKTCH_COUNTER_MAX ? 0 : c->shown.value + 1;
    VosktchCounterGraphics_StartTask(c->graphics, VOSKTCH_TALLY_GFX_VALUE);
  }
  return FALSE;
}

}  // namespace

QZ_MACHDATA static BOOL (*sStateFuncs[VOSKTCH_TALLY_STATE_COUNT])(VosktchCounter *) = {
    VosktchTally_StateLoad, State_UpdateApp, VosktchTally_StateUnload};

namespace {

void Task_Main(SysTask *task, void *param) { VosktchApp_RunFrame(task, (VosktchCounter *)param, sStateFuncs, Free); }

BOOL New(void **appDataSlot, VosktchSystem *system, BgConfig *, u32 appID) {
  return VosktchApp_New<VosktchCounter>(
      appDataSlot, [&](VosktchCounter *c) { return Init(c, system, appID); }, Free, Task_Main);
}

void Exit(void *appData) { ((VosktchCounter *)appData)->exitRequested = 1; }

}  // namespace

VOSKTCH_APP_REGISTRATION(0105, New, Exit)

}  // namespace QZ_NS

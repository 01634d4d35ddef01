// The color changer app, in an overlay of its own: a held touch on the bar
// of eight fields picks the watch's screen colour, stored in the watch
// save block and shown at once.
#include "f/coin_toss.h"

#include "base/machine_mem.h"

#include "f/heap.h"
#include "f/touch_screen.h"
#include "f/vosktch_app_frame.h"
#include "f/vosktch_graphics.h"
#include "f/vosktch_save.h"
#include "f/vosktch_system.h"

namespace QZ_NS {

namespace {

using App = VosktchColorChanger;

enum : u32 { BAR_LEFT = 48, BAR_RIGHT = 184, BAR_TOP = 136, BAR_BOTTOM = 160, FIELD_SHIFT = 4 };

// A stored colour past the eight reads as the last.
u8 ClampedColor(u32 color) { return (u8)(color < COLOR_CHANGER_COLORS ? color : COLOR_CHANGER_COLORS - 1); }

BOOL Init(App *a, VosktchSystem *system, u32) {
  a->vosktchData = VosktchSystem_GetVosktchData(system);
  a->currentColor = ClampedColor(a->vosktchData ? Vosktch_CurrentScreenColor(a->vosktchData) : 0);
  a->shownColor = a->currentColor;
  if (!VosktchColorChangerGraphics_New(&a->graphics, &a->shownColor)) return FALSE;
  a->state = a->subState = a->exitRequested = 0;
  a->system = system;
  return TRUE;
}

void Free(App *a) {
  VosktchColorChangerGraphics_Free(a->graphics);
  Heap_Free(a);
}

BOOL State_LoadApp(App *a) {
  return VosktchApp_StateLoad(a, VosktchColorChangerGraphics_StartTask, VosktchColorChanger_TaskIsNotActive,
                              COIN_TOSS_STATE_UPDATE, COIN_TOSS_STATE_UNLOAD);
}

// A held touch on another field than the current colour's, taken.
bool CheckColorChanged(App *a) {
  u32 x, y;
  if (VosktechSystem_IsRunningTask(a->system) || !TouchScreen_GetHoldState(&x, &y)) return false;
  if (y < BAR_TOP || y >= BAR_BOTTOM || x < BAR_LEFT || x >= BAR_RIGHT) return false;
  const u8 color = ClampedColor((x - BAR_LEFT) >> FIELD_SHIFT);
  if (color == a->currentColor) return false;
  a->currentColor = color;
  a->shownColor = color;
  if (a->vosktchData) Vosktch_SetScreenColor(a->vosktchData, color);
  return true;
}

BOOL State_UpdateApp(App *a) {
  if (a->exitRequested) {
    VosktchApp_ChangeState(a, COIN_TOSS_STATE_UNLOAD, COIN_TOSS_STATE_UNLOAD);
    return FALSE;
  }
  if (a->subState == 0) {
    if (!CheckColorChanged(a)) return FALSE;
    VosktchColorChangerGraphics_StartTask(a->graphics, COLOR_CHANGER_GFX_UPDATE);
    a->subState = 1;
  } else if (VosktchColorChanger_TaskIsNotActive(a->graphics, COLOR_CHANGER_GFX_UPDATE)) {
    a->subState = 0;
  }
  return FALSE;
}

BOOL State_UnloadApp(App *a) {
  return VosktchApp_StateUnload(a, VosktchColorChangerGraphics_StartTask, VosktchColorChangerGraphics_NoActiveTasks);
}

}  // namespace

QZ_MACHDATA static BOOL (*sStateFuncs[COIN_TOSS_STATE_COUNT])(VosktchColorChanger *) = {
    State_LoadApp, State_UpdateApp, State_UnloadApp};

VOSKTCH_APP_REGISTRATION(0119, (VosktchApp_NewApp<App, sStateFuncs, Free, Init>), VosktchApp_Exit<App>)

}  // namespace QZ_NS

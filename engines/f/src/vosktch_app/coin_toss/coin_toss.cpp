// The coin toss app, in an overlay of its own: a tap within the coin tosses
// it for a random face; the last face waits in the resident watch memory
// while the watch is away.
#include "f/coin_toss.h"

#include "base/machine_mem.h"

#include "f/heap.h"
#include "f/math_util.h"
#include "f/resident_memory.h"
#include "f/vosktch_app_frame.h"
#include "f/vosktch_graphics.h"
#include "f/vosktch_system.h"

namespace QZ_NS {

namespace {

using App = VosktchCoinToss;

enum : s32 { COIN_X = 112, COIN_Y = 144, COIN_RADIUS_SQUARED = 24 * 24 };

BOOL Init(App *a, VosktchSystem *system, u32 appID) {
  a->appID = appID;
  if (!VosktchMemory_Read32(appID, &a->result, sizeof a->result)) a->result = 1;
  a->result &= 1;
  if (!VosktchCoinTossGraphics_New(&a->graphics, &a->result)) return FALSE;
  a->state = a->subState = a->exitRequested = 0;
  a->system = system;
  return TRUE;
}

void Free(App *a) {
  VosktchMemory_Write32(a->appID, &a->result, sizeof a->result);
  VosktchCoinTossGraphics_Free(a->graphics);
  Heap_Free(a);
}

BOOL State_LoadApp(App *a) {
  return VosktchApp_StateLoad(a, VosktchCoinTossGraphics_StartTask, VosktchCoinTossGraphics_TaskIsNotActive,
                              COIN_TOSS_STATE_UPDATE, COIN_TOSS_STATE_UNLOAD);
}

// A touch that began this frame within 24 pixels of the coin's centre.
bool CheckCoinTapped() {
  u32 x, y;
  if (!VosktchSystem_GetDisplayTappedCoords(&x, &y)) return false;
  const s32 dx = COIN_X - (s32)x, dy = COIN_Y - (s32)y;
  return dx * dx + dy * dy < COIN_RADIUS_SQUARED;
}

// Leaving ends this frame's update, so that the unloading state starts
// from its own first step.
BOOL State_UpdateApp(App *a) {
  if (a->exitRequested) {
    VosktchApp_ChangeState(a, COIN_TOSS_STATE_UNLOAD, COIN_TOSS_STATE_UNLOAD);
    return FALSE;
  }
  if (a->subState == 0) {
    if (!CheckCoinTapped()) return FALSE;
    a->result = MTRNG_Next() & 1;
    VosktchCoinTossGraphics_StartTask(a->graphics, COIN_TOSS_GFX_TOSS);
    a->subState = 1;
  } else if (VosktchCoinTossGraphics_TaskIsNotActive(a->graphics, COIN_TOSS_GFX_TOSS)) {
    a->subState = 0;
  }
  return FALSE;
}

BOOL State_UnloadApp(App *a) {
  return VosktchApp_StateUnload(a, VosktchCoinTossGraphics_StartTask, VosktchCoinTossGraphics_NoActiveTasks);
}

}  // namespace

QZ_MACHDATA static BOOL (*sStateFuncs[COIN_TOSS_STATE_COUNT])(VosktchCoinToss *) = {State_LoadApp, State_UpdateApp,
                                                                                     State_UnloadApp};

VOSKTCH_APP_REGISTRATION(0118, (VosktchApp_NewApp<App, sStateFuncs, Free, Init>), VosktchApp_Exit<App>)

}  // namespace QZ_NS

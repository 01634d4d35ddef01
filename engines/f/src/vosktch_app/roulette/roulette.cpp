// The roulette app, in an overlay of its own: strokes drawn dot by dot and
// joined along straight lines, and the start, stop and clear buttons.
#include "f/roulette.h"

#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/heap.h"
#include "f/vosktch_app_frame.h"
#include "f/vosktch_graphics.h"
#include "f/vosktch_system.h"

namespace QZ_NS {

// The start, stop and clear buttons' touch areas come from the ROM.
QZ_MACHDATA static TouchScreenHitTable sButtonHitboxes[ROULETTE_BUTTONS];
QZ_ASSET(QZ_GAME_CODE, "roulette_Init.sButtonHitboxes", sButtonHitboxes, "u8*4")

namespace {

using App = VosktchRoulette;

// Both canvas edges are inclusive and are halved into dots: x 16 to 170 gives dots 0 to 77, y 16
// to 164 gives 0 to 74. Widening them needs ROULETTE_DOTS_X and ROULETTE_DOTS_Y to keep up, as
// GetTouchStartPosition indexes the marks with no check of its own.
enum : u32 {
  BUTTON_START = 0,
  BUTTON_STOP = 1,
  BUTTON_CLEAR = 2,
  CANVAS_LEFT = 16,
  CANVAS_RIGHT = 170,
  CANVAS_TOP = 16,
  CANVAS_BOTTOM = 164,
  SE_BUTTON = 1635,
  SE_REFUSED = 1646,
};

void ClearPixelArray(RouletteCanvas *c) { std::memset(c->dots, 0, sizeof c->dots); }

// All three looks are set together, so a caller that changes one passes the others' present values
// back in.
void SetLooks(App *a, u8 start, u8 stop, u8 clear) {
  a->canvas.startPressed = start, a->canvas.stopPressed = stop, a->canvas.clearPressed = clear;
  VosktchRouletteGraphics_StartTask(a->graphics, ROULETTE_GFX_BUTTONS);
}

// The app id and the looks are set before the graphics are made, because the graphics keep a
// pointer to the canvas and read both from it.
BOOL Init(App *a, VosktchSystem *system, u32 appID) {
  a->canvas.appID = appID;
  a->canvas.startPressed = 0, a->canvas.stopPressed = 1, a->canvas.clearPressed = 0;
  if (!VosktchRouletteGraphics_New(&a->graphics, &a->canvas)) return FALSE;
  a->state = a->subState = a->exitRequested = a->drawing = 0;
  // Only the marks start empty. SetupWindow may bring a parked picture back, so there can be ink
  // on screen where no dot is marked.
  ClearPixelArray(&a->canvas);
  if (!VosktchApp_NewButtons(a, sButtonHitboxes, ROULETTE_BUTTONS, VosktchRouletteGraphics_Free)) return FALSE;
  a->system = system;
  return TRUE;
}

void Free(App *a) { VosktchApp_FreeWithButtons(a, VosktchRouletteGraphics_Free); }

BOOL State_LoadApp(App *a) {
  return VosktchApp_StateLoad(a, VosktchRouletteGraphics_StartTask, VosktchRouletteGraphics_TaskIsNotActive,
                              ROULETTE_STATE_UPDATE, ROULETTE_STATE_UNLOAD);
}

// The held position's dot on the canvas, 2 x 2 pixels each.
bool HeldDot(u32 *dotX, u32 *dotY) {
  u32 x, y;
  if (!VosktchSystem_GetDisplayHeldCoords(&x, &y)) return false;
  // The range test has to come before the subtraction, which is unsigned and would wrap to a huge
  // dot for a touch left of or above the canvas.
  if (x < CANVAS_LEFT || x > CANVAS_RIGHT || y < CANVAS_TOP || y > CANVAS_BOTTOM) return false;
  *dotX = (x - CANVAS_LEFT) >> 1, *dotY = (y - CANVAS_TOP) >> 1;
  return true;
}

// A stroke can't begin on a marked dot; the touch has to reach an unmarked one first.
bool GetTouchStartPosition(App *a) {
  u32 x, y;
  if (!HeldDot(&x, &y) || a->canvas.dots[x][y]) return false;
  a->canvas.dots[x][y] = 1;
  a->canvas.cursorX = x, a->canvas.cursorY = y;
  return true;
}

// Moves the cursor without painting or marking; UpdatePixelsOnPath does that for the whole way
// from the old cursor.
bool GetTouchContinuePosition(App *a) {
  u32 x, y;
  if (!HeldDot(&x, &y)) return false;
  a->canvas.cursorX = x, a->canvas.cursorY = y;
  return true;
}

// The paint task learns its place from the cursor alone, so the cursor is set before the task is
// started.
void Paint(App *a, u32 x, u32 y) {
  a->canvas.cursorX = x, a->canvas.cursorY = y;
  VosktchRouletteGraphics_StartTask(a->graphics, ROULETTE_GFX_PAINT);
}

// The dots between two, one a step along the longer axis; the end dot is
// painted but not marked.
void UpdatePixelsOnPath(App *a, u32 x0, u32 y0, u32 x1, u32 y1) {
  // Past this line at least one of dx and dy is above zero, and the larger is the divisor below,
  // so the division can't be by zero.
  if (x0 == x1 && y0 == y1) return;
  const s32 dx = x1 > x0 ? (s32)(x1 - x0) : (s32)(x0 - x1), dy = y1 > y0 ? (s32)(y1 - y0) : (s32)(y0 - y1);
  const bool alongX = dx > dy;
  const s32 from = (s32)(alongX ? x0 : y0), to = (s32)(alongX ? x1 : y1);
  const s32 step = to > from ? 1 : -1;
  // Fixed point with 12 fraction bits. From (10,10) to (14,12), dx is 4 and dy 2, so the slope is
  // 8192 / 4 = 2048, half a dot per step. The steps at x 11, 12 and 13 have y 10.5, 11 and 11.5,
  // cut down to 10, 11 and 11; the end dot (14,12) is painted after the loop.
  const s32 slope = alongX ? (((s32)y1 - (s32)y0) << 12) / dx : (((s32)x1 - (s32)x0) << 12) / dy;
  s32 other = ((s32)(alongX ? y0 : x0) << 12) + slope;
  for (s32 i = from + step; i != to; i += step, other += slope) {
    const s32 x = alongX ? i : other >> 12, y = alongX ? other >> 12 : i;
    if (x < 0 || y < 0 || x >= (s32)ROULETTE_DOTS_X || y >= (s32)ROULETTE_DOTS_Y || a->canvas.dots[x][y]) continue;
    a->canvas.dots[x][y] = 1;
    Paint(a, (u32)x, (u32)y);
  }
  // This also leaves the cursor on the end dot, where the next frame's line begins.
  if (y1 < ROULETTE_DOTS_Y && x1 < ROULETTE_DOTS_X) Paint(a, x1, y1);
}

// Uses up a press so that it acts once; slide-off and release events are left for the clear
// button's substate.
bool TakePress(App *a) {
  if (a->buttonEvent != VOSKTCH_BUTTON_EVENT_PRESSED) return false;
  a->buttonEvent = 0;
  return true;
}

void Idle(App *a) {
  // While the system reports a running task, no press is used up and no stroke goes on.
  if (VosktechSystem_IsRunningTask(a->system)) return;
  if (TakePress(a)) {
    switch (a->buttonIndex) {
      case BUTTON_START:
        // Start and clear show as down and stop as up, as stop is the one button accepted while
        // the arrow turns.
        SetLooks(a, 1, 0, 1);
        VosktchRouletteGraphics_StartTask(a->graphics, ROULETTE_GFX_SPIN);
        VosktchSystem_PlaySoundEffect(SE_BUTTON);
        a->subState = 1;
        break;
      case BUTTON_STOP:
        VosktchSystem_PlaySoundEffect(SE_REFUSED);
        break;
      case BUTTON_CLEAR:
        // The press only changes the look; the picture is erased on release in substate 3, so
        // sliding off still cancels.
        SetLooks(a, a->canvas.startPressed, a->canvas.stopPressed, 1);
        VosktchSystem_PlaySoundEffect(SE_BUTTON);
        a->subState = 3;
        break;
      default:
        break;
    }
    return;
  }
  if (a->drawing) {
    // The old cursor is saved first because GetTouchContinuePosition overwrites it, and the line
    // needs both ends.
    const u32 x = a->canvas.cursorX, y = a->canvas.cursorY;
    if (GetTouchContinuePosition(a))
      UpdatePixelsOnPath(a, x, y, a->canvas.cursorX, a->canvas.cursorY);
    else
      a->drawing = 0;
  } else if (GetTouchStartPosition(a)) {
    VosktchRouletteGraphics_StartTask(a->graphics, ROULETTE_GFX_PAINT);
    a->drawing = 1;
  }
}

// Leaving ends this frame's update: a press left over must not start the
// spinner in the unloading state, which would then never end.
BOOL State_UpdateApp(App *a) {
  if (a->exitRequested) {
    VosktchApp_ChangeState(a, ROULETTE_STATE_UNLOAD, ROULETTE_STATE_UNLOAD);
    return FALSE;
  }
  switch (a->subState) {
    case 0:
      Idle(a);
      break;
    // The arrow is turning: buttons other than stop are refused, and nothing can be drawn, since
    // strokes are handled only in Idle.
    case 1:
      if (!TakePress(a)) break;
      if (a->buttonIndex != BUTTON_STOP) {
        VosktchSystem_PlaySoundEffect(SE_REFUSED);
        break;
      }
      SetLooks(a, 1, 1, 1);
      VosktchRouletteGraphics_StartTask(a->graphics, ROULETTE_GFX_STOP);
      VosktchSystem_PlaySoundEffect(SE_BUTTON);
      a->subState = 2;
      break;
    case 2:
      // The stop task lasts until the spin task has ended, so start and clear come back up only
      // when the arrow stands still.
      if (!VosktchRouletteGraphics_TaskIsNotActive(a->graphics, ROULETTE_GFX_STOP)) break;
      SetLooks(a, 0, 1, 0);
      a->subState = 0;
      break;
    default:
      if (a->buttonEvent == VOSKTCH_BUTTON_EVENT_SLID_OFF) {
        SetLooks(a, a->canvas.startPressed, a->canvas.stopPressed, 0);
        a->subState = 0;
      } else if (a->buttonEvent == VOSKTCH_BUTTON_EVENT_RELEASED) {
        SetLooks(a, a->canvas.startPressed, a->canvas.stopPressed, 0);
        // Marks and pixels are cleared together. Marks left behind would keep new strokes from
        // starting on, or painting, dots that look blank.
        ClearPixelArray(&a->canvas);
        VosktchRouletteGraphics_StartTask(a->graphics, ROULETTE_GFX_CLEAR);
        a->subState = 0;
      }
      break;
  }
  return FALSE;
}

BOOL State_UnloadApp(App *a) {
  return VosktchApp_StateUnload(a, VosktchRouletteGraphics_StartTask, VosktchRouletteGraphics_NoActiveTasks);
}

}  // namespace

// The entries stand in the order of the state numbers; Init's state 0 is the load state.
QZ_MACHDATA static BOOL (*sStateFuncs[ROULETTE_STATE_COUNT])(VosktchRoulette *) = {State_LoadApp, State_UpdateApp,
                                                                                  State_UnloadApp};

VOSKTCH_APP_REGISTRATION(0120, (VosktchApp_NewApp<App, sStateFuncs, Free, Init>), VosktchApp_Exit<App>)

}  // namespace QZ_NS

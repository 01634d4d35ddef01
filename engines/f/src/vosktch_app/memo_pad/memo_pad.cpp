// The memo pad app, in an overlay of its own: a held touch on the canvas
// starts a stroke that follows the stylus as connected lines from frame to
// frame, with the pen or the eraser picked by two buttons.
#include "f/memo_pad.h"

#include <cstdlib>
#include <cstring>

#include "base/machine_mem.h"

#include "f/heap.h"
#include "f/sys_task.h"
#include "f/vosktch_app_frame.h"
#include "f/vosktch_graphics.h"
#include "f/vosktch_system.h"

#include "host/asset.h"

namespace QZ_NS {

// The eraser's and the pen's buttons come from the ROM.
QZ_MACHDATA static TouchScreenHitTable sHitTableMemoPad[2];
QZ_ASSET(QZ_GAME_CODE, "memo_pad_Init.sHitTableMemoPad", sHitTableMemoPad, "u8*4")

namespace {

enum : u32 {
  TOUCH_BEGAN = 1,
  BUTTON_ERASER = 0,
  BUTTON_PEN = 1,
  STATE_LOAD = 0,
  STATE_UPDATE = 1,
  STATE_UNLOAD = 2,
  STATE_COUNT = 3,
  CANVAS_LEFT = 16,
  CANVAS_RIGHT = 171,
  CANVAS_TOP = 16,
  CANVAS_BOTTOM = 165,
  SLOPE_ONE = 4096,
};

void ChangeState(MemoPad *m, u8 state) {
  m->state = m->exitRequested ? (u8)STATE_UNLOAD : state;
  m->subState = 0;
}

u8 &Cell(MemoPad *m, u32 x, u32 y) { return m->shown.canvas[x * MEMO_PAD_ROWS + y]; }

// The held point as a canvas cell, when the watch reports it on the canvas.
BOOL HeldCell(u32 *x, u32 *y) {
  u32 px = 0, py = 0;
  if (!VosktchSystem_GetDisplayHeldCoords(&px, &py)) return FALSE;
  if (px < CANVAS_LEFT || px > CANVAS_RIGHT || py < CANVAS_TOP || py > CANVAS_BOTTOM) return FALSE;
  *x = (px - CANVAS_LEFT) / 2;
  *y = (py - CANVAS_TOP) / 2;
  return TRUE;
}

void ErasePixelsAroundPoint(MemoPad *m, s32 x, s32 y) {
  for (s32 cx = x - 2; cx <= x + 1; cx++)
    for (s32 cy = y - 2; cy <= y + 1; cy++)
      if (cx >= 0 && cx < (s32)MEMO_PAD_COLUMNS && cy >= 0 && cy < (s32)MEMO_PAD_ROWS) Cell(m, (u32)cx, (u32)cy) = 0;
}

void DrawLast(MemoPad *m, u32 x, u32 y) {
  m->shown.lastX = x;
  m->shown.lastY = y;
  MemoPadGraphics_StartTask(m->graphics, MEMO_PAD_GFX_UPDATE_CONTENT);
}

// The pen skips a cell it has inked since the app was loaded.
void MarkCell(MemoPad *m, u32 x, u32 y) {
  if (m->shown.tool == MEMO_PAD_TOOL_PEN && Cell(m, x, y) == 1) return;
  if (m->shown.tool == MEMO_PAD_TOOL_ERASER) ErasePixelsAroundPoint(m, (s32)x, (s32)y);
  Cell(m, x, y) = (u8)m->shown.tool;
  DrawLast(m, x, y);
}

void MarkInside(MemoPad *m, s32 x, s32 y) {
  if (x >= 0 && x < (s32)MEMO_PAD_COLUMNS && y >= 0 && y < (s32)MEMO_PAD_ROWS) MarkCell(m, (u32)x, (u32)y);
}

// One cell per step along the longer axis, the shorter one in 4096ths.
void UpdatePixelsOnPath(MemoPad *m, s32 x0, s32 y0, s32 x1, s32 y1) {
  if (x0 == x1 && y0 == y1) return;
  const s32 dx = std::abs(x1 - x0), dy = std::abs(y1 - y0);
  if (dx > dy) {
    const s32 slope = (y1 - y0) * SLOPE_ONE / dx, step = x1 > x0 ? 1 : -1;
    s32 y = y0 * SLOPE_ONE + slope;
    for (s32 x = x0 + step; x != x1; x += step, y += slope) MarkInside(m, x, y >> 12);
  } else {
    const s32 slope = (x1 - x0) * SLOPE_ONE / dy, step = y1 > y0 ? 1 : -1;
    s32 x = x0 * SLOPE_ONE + slope;
    for (s32 y = y0 + step; y != y1; y += step, x += slope) MarkInside(m, x >> 12, y);
  }
  if (m->shown.tool == MEMO_PAD_TOOL_ERASER) ErasePixelsAroundPoint(m, x1, y1);
  DrawLast(m, (u32)x1, (u32)y1);
}

void ButtonCallback(u32 button, u32, u32 touchChange, void *userData) {
  auto *m = (MemoPad *)userData;
  if (touchChange != TOUCH_BEGAN) return;
  const bool pen = m->shown.tool == MEMO_PAD_TOOL_PEN;
  if ((pen && button == BUTTON_ERASER) || (!pen && button == BUTTON_PEN)) {
    m->shown.tool = pen ? MEMO_PAD_TOOL_ERASER : MEMO_PAD_TOOL_PEN;
    MemoPadGraphics_StartTask(m->graphics, MEMO_PAD_GFX_CHANGE_TOOL);
  }
}

BOOL Init(MemoPad *m, VosktchSystem *system, BgConfig *bgConfig, u32 appID) {
  std::memset(m->shown.canvas, 0, sizeof m->shown.canvas);
  m->shown.appID = appID;
  m->shown.tool = MEMO_PAD_TOOL_PEN;
  m->shown.lastX = m->shown.lastY = 0;
  if (!MemoPadGraphics_New(&m->graphics, &m->shown, bgConfig)) return FALSE;
  m->state = m->subState = m->exitRequested = m->unused = 0;
  m->stroking = 0;
  m->buttonManager = VosktchButtonManager_New(sHitTableMemoPad, 2, ButtonCallback, m, VOSKTCH_APP_HEAP);
  if (!m->buttonManager) {
    MemoPadGraphics_Free(m->graphics);
    return FALSE;
  }
  m->system = system;
  return TRUE;
}

void Free(MemoPad *m) {
  MemoPadGraphics_Free(m->graphics);
  VosktchButtonManager_Free(m->buttonManager);
  Heap_Free(m);
}

BOOL State_LoadApp(MemoPad *m) {
  if (m->subState == 0) {
    MemoPadGraphics_StartTask(m->graphics, MEMO_PAD_GFX_DRAW_BACKGROUND);
    m->subState = 1;
  } else if (MemoPadGraphics_TaskIsNotActive(m->graphics, MEMO_PAD_GFX_DRAW_BACKGROUND)) {
    VosktchSystem_NotifyAppLoaded(m->system);
    ChangeState(m, STATE_UPDATE);
  }
  return FALSE;
}

BOOL State_UpdateApp(MemoPad *m) {
  if (m->exitRequested) ChangeState(m, STATE_UNLOAD);
  if (m->subState != 0 || VosktechSystem_IsRunningTask(m->system)) return FALSE;
  u32 x = 0, y = 0;
  if (m->stroking) {
    if (HeldCell(&x, &y))
      UpdatePixelsOnPath(m, (s32)m->shown.lastX, (s32)m->shown.lastY, (s32)x, (s32)y);
    else
      m->stroking = 0;
  } else if (HeldCell(&x, &y)) {
    // An eraser stroke clears what it rubs out from the inked cells too, so
    // the pen can ink them again.
    if (m->shown.tool == MEMO_PAD_TOOL_ERASER) ErasePixelsAroundPoint(m, (s32)x, (s32)y);
    Cell(m, x, y) = (u8)m->shown.tool;
    DrawLast(m, x, y);
    m->stroking = 1;
  }
  return FALSE;
}

BOOL State_UnloadApp(MemoPad *m) {
  switch (m->subState) {
    case 0:
      MemoPadGraphics_StartTask(m->graphics, MEMO_PAD_GFX_FREE_BACKGROUND);
      m->subState = 1;
      return FALSE;
    default:
      return MemoPadGraphics_NoActiveTasks(m->graphics);
  }
}

}  // namespace

QZ_MACHDATA static BOOL (*sStateFuncs[STATE_COUNT])(MemoPad *) = {State_LoadApp, State_UpdateApp, State_UnloadApp};

namespace {

void Task_Main(SysTask *task, void *param) { VosktchApp_RunFrame(task, (MemoPad *)param, sStateFuncs, Free); }

BOOL New(void **appDataSlot, VosktchSystem *system, BgConfig *bgConfig, u32 appID) {
  return VosktchApp_New<MemoPad>(
      appDataSlot, [&](MemoPad *m) { return Init(m, system, bgConfig, appID); }, Free, Task_Main);
}

void Exit(void *appData) { ((MemoPad *)appData)->exitRequested = 1; }

}  // namespace

VOSKTCH_APP_REGISTRATION(0102, New, Exit)

}  // namespace QZ_NS

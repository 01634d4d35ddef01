// Screen wipes: one transition at a time on the main screen, the sub screen
// or both, in twelve kinds that work by master brightness or by windows
// over the backdrop; the windows layer they share, and the per-line
// dispatcher of the line and circle kinds.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"
#include "m2/tcb.h"

namespace QZ_NS {

enum : u32 { WIPE_KINDS = 12, WIPE_LINES = 192, WIPE_REQUESTS_PENDING = 4 };
enum : u16 { WIPE_BLACK = 0x0000, WIPE_WHITE = 0x7FFF, WIPE_LAST_COLOUR = 0xFFFF };

enum : u32 {
  WIPE_BRIGHTNESS_OUT = 0,
  WIPE_BRIGHTNESS_IN = 1,
  WIPE_LINES_DOWN_OUT = 2,
  WIPE_LINES_DOWN_IN = 3,
  WIPE_LINES_UP_OUT = 4,
  WIPE_LINES_UP_IN = 5,
  WIPE_SHRINK_LEFT_OUT = 6,
  WIPE_GROW_RIGHT_IN = 7,
  WIPE_CIRCLE_OUT = 8,
  WIPE_CIRCLE_IN = 9,
  WIPE_GROW_RIGHT_OUT = 10,
  WIPE_SHRINK_LEFT_IN = 11,
};

enum : s32 { WIPE_SETUP = 0, WIPE_STEPPING = 1, WIPE_CLEANUP = 2, WIPE_DONE = 3 };

// ---- windows (the request area is one per wipe system)

struct WipeVisibleReq {
  s32 mask, screen;
};
struct WipeInsideReq {
  s32 planes, effect, window, screen;
};
struct WipeOutsideReq {
  s32 planes, effect, screen;
};
struct WipePositionReq {
  s16 x1, y1, x2, y2;
  s32 window, screen;
};
struct WipeWndRequests {
  WipeVisibleReq visible[2];     // by screen
  WipeInsideReq inside[4];       // by screen x 2 + window
  WipeOutsideReq outside[2];     // by screen
  WipePositionReq position[4];   // by screen x 2 + window
};

void WipeWnd_SetVisible(u32 mask, u32 screen);
void WipeWnd_SetInsidePlane(u32 planes, u32 effect, u32 window, u32 screen);
void WipeWnd_SetOutsidePlane(u32 planes, u32 effect, u32 screen);
void WipeWnd_SetPosition(s16 x1, s16 y1, s16 x2, s16 y2, u32 window, u32 screen);
void WipeWnd_SetVisibleAtVBlank(WipeWndRequests *requests, u32 mask, u32 screen);
void WipeWnd_SetInsidePlaneAtVBlank(WipeWndRequests *requests, u32 planes, u32 effect, u32 window, u32 screen);
void WipeWnd_SetOutsidePlaneAtVBlank(WipeWndRequests *requests, u32 planes, u32 effect, u32 screen);
void WipeWnd_SetPositionAtVBlank(WipeWndRequests *requests, s16 x1, s16 y1, s16 x2, s16 y2, u32 window, u32 screen);
void WipeSub_SetWnd(WipeWndRequests *requests, u32 inside, u32 outside, u32 window, u32 screen, s16 x1, s16 y1, s16 x2,
                    s16 y2, BOOL deferred);
void WipeSub_SetWndVisible(WipeWndRequests *requests, u32 mask, u32 screen, BOOL deferred);
void WipeSub_ResetWnd(u32 coverAtEnd, WipeWndRequests *requests, u32 screen);

// ---- the per-line dispatcher

typedef void (*WipeHBlankFunc)(void *parameter);

struct WipeHBlank {
  struct {
    void *parameter;
    WipeHBlankFunc function;
    u32 active;
  } slots[2];
};

void WipeHBlank_Nop(void *parameter);
void WipeHBlank_Add(WipeHBlank *hblank, void *parameter, WipeHBlankFunc function, u32 index);
void WipeHBlank_Remove(WipeHBlank *hblank, u32 index);
void WipeHBlank_AddAtVBlank(WipeHBlank *hblank, void *parameter, WipeHBlankFunc function, u32 index, HeapID heap);
void WipeHBlank_RemoveAtVBlank(WipeHBlank *hblank, u32 index, HeapID heap);

// ---- the wipe

struct WipeScreen {
  u32 kind;
  s32 stepCount;
  s32 framesPerStep;
  s32 state;
  s32 screen;
  void *work;
  WipeWndRequests *wndRequests;
  WipeHBlank *hblank;
  u32 heapId;
  u16 colour;
  u32 outFlag;
  u32 brightnessKind;
};

typedef u32 (*WipeFunc)(WipeScreen *screen);
extern WipeFunc WIPE_FUNCTIONS[WIPE_KINDS];

struct QJL_Wipe {
  u32 mode;
  u32 running[2];
  u32 used[2];
  WipeScreen screens[2];
  WipeHBlank hblank;
  WipeWndRequests wndRequests;
  u16 active;
  u16 lastColour;
  QJL_TCB *hblankTask;
  QJL_TCB *pending[WIPE_REQUESTS_PENDING];  // queued dispatcher requests
};

QJL_Wipe *QJL_WipeGet(void);
void QJL_WipeSet(u32 mode, u32 mainKind, u32 subKind, u16 colour, s32 stepCount, s32 framesPerStep, HeapID heap);
void QJL_WipeSet_game(u32 mode, u32 mainKind, u32 subKind, u16 colour, s32 stepCount, s32 framesPerStep,
                      HeapID heap);
void QJL_WipeMain(void);
BOOL QJL_WipeIsFinished(void);
void QJL_WipeForceEnd(void);
void setBrightnessForEngine(u32 screen, s32 value);
void killBrightnessEitherEngine(u32 screen);
void Wipe_SetScreenCovered(u32 screen, u16 colour);
void Wipe_SetCovered(u16 colour);
void Wipe_HideWindows(u32 screen);
void Wipe_SetBackdropColor(u16 colour);

// ---- the kinds
s32 WipeSub_GetStep(s32 from, s32 to, s32 steps);
u32 WipeFunc_BrightnessOut(WipeScreen *s);
u32 WipeFunc_BrightnessIn(WipeScreen *s);
u32 WipeFunc_ShrinkLeftOut(WipeScreen *s);
u32 WipeFunc_GrowRightIn(WipeScreen *s);
u32 WipeFunc_GrowRightOut(WipeScreen *s);
u32 WipeFunc_ShrinkLeftIn(WipeScreen *s);
u32 WipeFunc_LinesDownOut(WipeScreen *s);
u32 WipeFunc_LinesDownIn(WipeScreen *s);
u32 WipeFunc_LinesUpOut(WipeScreen *s);
u32 WipeFunc_LinesUpIn(WipeScreen *s);
u32 WipeFunc_CircleOut(WipeScreen *s);
u32 WipeFunc_CircleIn(WipeScreen *s);

// The kind protocol's finished state: 1 once the kind reached it.
u32 WipeKind_Tail(WipeScreen *s);
// A window kind's set-up done: stepping, its out flag, not by brightness.
u32 WipeKind_WindowsSetUp(WipeScreen *s, bool out);
// The shared step timing: true when this call takes a step.
bool WipeKind_StepDue(s32 *counter, s32 framesPerStep);

// Circle spans, exported for the tests: pending x1/x2 of 192 lines.
void WipeCircle_Spans(s32 radius128, s32 cx, s32 cy, s16 *x1, s16 *x2);

} // namespace QZ_NS

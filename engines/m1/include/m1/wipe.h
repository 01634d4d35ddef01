// Screen wipes: one at a time on the main screen, the sub screen or both,
// by master brightness or by the hardware windows over the backdrop; and
// the windows' machinery they draw with (deferred register requests, the
// two-slot H-blank registry, per-line span and mask tables).
#pragma once
#include "base/qz_types.h"
#include "m1/heap.h"
#include "m1/tcb.h"

namespace QZ_NS {

// Pattern ids index the pattern table; the layer masks are the windows'
// (bits 0-3 backgrounds, 4 sprites, 5 colour effects).
enum : u32 {
  WIPE_BRIGHTNESS_OUT, WIPE_BRIGHTNESS_IN, WIPE_LINES_DOWN_OUT, WIPE_LINES_DOWN_IN, WIPE_LINES_UP_OUT,
  WIPE_LINES_UP_IN, WIPE_SHRINK_LEFT_OUT, WIPE_GROW_RIGHT_IN, WIPE_CIRCLE_OUT, WIPE_CIRCLE_IN,
  WIPE_GROW_RIGHT_OUT, WIPE_SHRINK_LEFT_IN, WIPE_PATTERNS,
  WIPE_SCAN_LINES = 192, WIPE_LAYERS_ALL = 63, WIPE_LAYERS_BACKDROP = 32, WIPE_HBLANK_PENDING = 4,
};
enum : u16 { WIPE_COLOUR_BLACK = 0x0000, WIPE_COLOUR_WHITE = 0x7FFF, WIPE_COLOUR_LAST = 0xFFFF };
enum : u32 { WIPE_STEP_START, WIPE_STEP_RUN, WIPE_STEP_FINISH, WIPE_STEP_DONE };

// ---- window requests: one slot a register, the last request of a frame
// the one applied

struct WipeWndRequests {
  struct {
    s32 mask, screen;
  } visible[2];  // by screen
  struct {
    s32 mask, effect, window, screen;
  } inside[2][2];  // by screen, window
  struct {
    s32 mask, effect, screen;
  } outside[2];  // by screen
  struct {
    s16 x1, y1, x2, y2;
    s32 window, screen;
  } position[2][2];  // by screen, window
};

void WipeWnd_SetVisible(u32 mask, u32 screen);
void WipeWnd_SetInsidePlane(u32 mask, u32 effect, u32 window, u32 screen);
void WipeWnd_SetOutsidePlane(u32 mask, u32 effect, u32 screen);
void WipeWnd_SetPosition(s16 x1, s16 y1, s16 x2, s16 y2, u32 window, u32 screen);
void WipeWnd_SetVisibleAtVBlank(WipeWndRequests *requests, u32 mask, u32 screen);
void WipeWnd_SetInsidePlaneAtVBlank(WipeWndRequests *requests, u32 mask, u32 effect, u32 window, u32 screen);
void WipeWnd_SetOutsidePlaneAtVBlank(WipeWndRequests *requests, u32 mask, u32 effect, u32 screen);
void WipeWnd_SetPositionAtVBlank(WipeWndRequests *requests, s16 x1, s16 y1, s16 x2, s16 y2, u32 window,
                                 u32 screen);
void WipeSub_SetWnd(WipeWndRequests *requests, u32 inside, u32 outside, u32 window, u32 screen, s16 x1, s16 y1,
                    s16 x2, s16 y2, BOOL deferred);
void WipeSub_SetWndVisible(WipeWndRequests *requests, u32 mask, u32 screen, BOOL deferred);
void WipeSub_ResetWnd(u32 out, WipeWndRequests *requests, u32 screen);

// ---- the H-blank registry: one line callback a screen

typedef void (*WipeHBlankFunc)(void *data, u32 slot);

struct WipeHBlankSlot {
  void *data;
  WipeHBlankFunc callback;
  u32 active;
};
struct WipeHBlank {
  WipeHBlankSlot slots[2];
  QJL_TCB *pending[WIPE_HBLANK_PENDING];  // changes queued for the next V-blank
};

void WipeHBlank_Init(WipeHBlank *registry);
void WipeHBlank_Add(WipeHBlank *registry, void *data, WipeHBlankFunc callback, u32 slot);
// Also drops a queued change of the slot: it would act on a line work
// that the caller is about to let go.
void WipeHBlank_Remove(WipeHBlank *registry, u32 slot);
void WipeHBlank_AddAtVBlank(WipeHBlank *registry, void *data, WipeHBlankFunc callback, u32 slot, HeapID heap);
void WipeHBlank_RemoveAtVBlank(WipeHBlank *registry, u32 slot, HeapID heap);

// ---- scan windows: a window's span per line

struct WipeScanBuf {
  u16 left[WIPE_SCAN_LINES];
  u16 right[WIPE_SCAN_LINES];
  u16 nextLeft[WIPE_SCAN_LINES];
  u16 nextRight[WIPE_SCAN_LINES];
  u32 window;
};
struct WipeScanWnd {
  WipeScanBuf *buffers;
  u32 count;
  u32 screen;
  QJL_TCB *copyTask;  // a copy still to run at the V-blank
};

void WipeScanWnd_Init(WipeScanWnd *work, u32 windowMode, u32 screen, HeapID heap);
WipeScanBuf *WipeScanWnd_GetBuf(WipeScanWnd *work, u32 i);
void WipeScanWnd_CopyTask(QJL_TCB *task, void *work);
void WipeScanWnd_StartCopy(WipeScanWnd *work);
void WipeScanWnd_HBlank(WipeScanWnd *work);
void WipeScanWnd_AddHBlank(WipeHBlank *registry, WipeScanWnd *work, HeapID heap);
void WipeScanWnd_RemoveHBlank(WipeHBlank *registry, WipeScanWnd *work, HeapID heap);
void WipeScanWnd_Exit(WipeScanWnd *work);

// ---- line windows: covered or shown per line

struct WipeLineRecord {
  u8 mask[WIPE_SCAN_LINES];
  u8 nextMask[WIPE_SCAN_LINES];
  u32 window;
};
struct WipeLineWnd {
  WipeLineRecord records[2];
  u8 count;
  u8 screen;
  QJL_TCB *copyTask;
};

void WipeLineWnd_Init(WipeLineWnd *work, u32 screen, u32 records, u32 window0, u32 window1);
void WipeLineWnd_AddHBlank(WipeHBlank *registry, WipeLineWnd *work, HeapID heap);
void WipeLineWnd_HBlank(WipeLineWnd *work);
void WipeLineWnd_StartCopy(WipeLineWnd *work);
void WipeLineWnd_RemoveHBlank(WipeHBlank *registry, WipeLineWnd *work, HeapID heap);
// Drops a copy still queued; the work may go after it.
void WipeLineWnd_Exit(WipeLineWnd *work);

// ---- the wipe

struct WipeScreen {
  u32 pattern;
  u32 divisions;
  u32 sync;
  u32 step;
  u32 screen;
  void *work;
  WipeWndRequests *requests;
  HeapID heap;
  u16 colour;
  u32 out;
  u32 brightness;
  WipeHBlank *hblank;
};

struct WipeControl {
  u32 order;  // 0 together, 1 main first, 2 sub first
  u32 mainRunning, subRunning;
  u32 mainUsed, subUsed;
};

struct QJL_Wipe {
  WipeControl control;
  WipeScreen screens[2];
  WipeHBlank hblank;
  WipeWndRequests requests;
  u16 active;
  u16 lastColour;
};

typedef u32 (*WipeFunc)(WipeScreen *screen);

QJL_Wipe *QJL_WipeGet(void);
void QJL_WipeSet(u32 mode, u32 mainPattern, u32 subPattern, u32 colour, u32 divisions, u32 sync, HeapID heap);
void QJL_WipeMain(void);
BOOL QJL_WipeIsFinished(void);
void QJL_WipeForceEnd(void);
void Wipe_SetCovered(u16 colour);
void Wipe_SetScreenCovered(u32 screen, u16 colour);
void Wipe_HideWindows(u32 screen);
void setBrightnessForEngine(u32 screen, s32 brightness);
void killBrightnessEitherEngine(u32 screen);
void Wipe_SetBackdropColor(u16 colour);

u32 WipeFunc_BrightnessOut(WipeScreen *s);
u32 WipeFunc_BrightnessIn(WipeScreen *s);
u32 WipeFunc_LinesDownOut(WipeScreen *s);
u32 WipeFunc_LinesDownIn(WipeScreen *s);
u32 WipeFunc_LinesUpOut(WipeScreen *s);
u32 WipeFunc_LinesUpIn(WipeScreen *s);
u32 WipeFunc_ShrinkLeftOut(WipeScreen *s);
u32 WipeFunc_GrowRightIn(WipeScreen *s);
u32 WipeFunc_CircleOut(WipeScreen *s);
u32 WipeFunc_CircleIn(WipeScreen *s);
u32 WipeFunc_GrowRightOut(WipeScreen *s);
u32 WipeFunc_ShrinkLeftIn(WipeScreen *s);

// The chord of a circle on each of the 192 lines into a scan buffer's next
// tables: radius in whole pixels, centre in pixels.
void WipeCircle_SetSpans(WipeScanBuf *buffer, s32 radius, s32 centreX, s32 centreY);

extern char wipe_sFileName[32];
extern char wipe_wnd_sFileName[32];

} // namespace QZ_NS

// The wipes' machinery: window registers at once or after the wait, the
// horizontal-blank handler slots, the per-line tables drawn into a back
// copy and shown from the next frame; and the wipe fade functions.
#pragma once
#include "base/qz_types.h"

#include "e/screen_fade.h"

namespace QZ_NS {

enum : u32 {
  WIPE_LINES = 192,
  PLANES_ALL = 63,
  PLANES_BACKDROP = 32,
  WINDOW_EFFECT = 0x20,
  WIPE_TASK_PRIORITY = 1,
  WIPE_SLOT_TASK_PRIORITY = 1024,
  WIPE_COPY_TASK_PRIORITY = 1023,
};

// The records' layouts at the start of a type's parameter record, little
// endian. A line pattern: entry count (u16), endCovered (u16), then its
// entries {from line u8, to line u8, covered state u16}.
enum : u32 {
  LINE_PATTERN_ENTRIES = (FADE_PARAM_RECORD - 4) / 4,
  // A rectangle then lines: the rectangle record, rectShare (u32, 20.12),
  // then a line pattern.
  RECT_THEN_LINES_ENTRIES = (FADE_PARAM_RECORD - 20) / 4,
};

struct LineEntry {
  u8 from;
  u8 to;
  u16 covered;
};

struct LinePattern {
  const LineEntry *entries;
  u16 count;
  u16 endCovered;
};

struct RectWipeParams {
  u8 start[4];  // x1, y1, x2, y2
  u8 end[4];
  u8 window;
  u8 insidePlanes;
  u8 outsidePlanes;
  u8 endCovered;
};
static_assert(sizeof(RectWipeParams) == 12);

struct CircleWipeParams {
  s16 startRadius, endRadius;
  s16 centerX, centerY;
  u8 window, insidePlanes, outsidePlanes, endCovered;
};
static_assert(sizeof(CircleWipeParams) == 12);

struct AngleWipeParams {
  u16 startAngle, endAngle;
  u8 window, insidePlanes, outsidePlanes, endCovered;
};
static_assert(sizeof(AngleWipeParams) == 8);

struct SweepWipeParams {
  u16 startAngle, endAngle;
  u8 insidePlanes, outsidePlanes;
  u16 endCovered;
};
static_assert(sizeof(SweepWipeParams) == 8);

struct SectorWipeParams {
  s16 centerX, centerY;
  s32 angle;
  u8 window, insidePlanes, outsidePlanes, endCovered;
};
static_assert(sizeof(SectorWipeParams) == 12);

// ---------------------------------------------------------------- window registers

void WipeWindow_SetVisible(u32 mask, u32 screen);
void WipeWindow_SetInsidePlanes(u32 planes, BOOL effect, u32 window, u32 screen);
void WipeWindow_SetOutsidePlanes(u32 planes, BOOL effect, u32 screen);
void WipeWindow_SetPosition(s32 x1, s32 y1, s32 x2, s32 y2, u32 window, u32 screen);
// The plane sets with the effect bit (bits 0-5).
u32 WipeWindow_GetInsidePlanes(u32 window, u32 screen);
u32 WipeWindow_GetOutsidePlanes(u32 screen);

// The same four, written after the next vertical-blank wait.
void WipeWindow_DeferVisible(WindowRegisterRecords *records, u32 mask, u32 screen);
void WipeWindow_DeferInsidePlanes(WindowRegisterRecords *records, u32 planes, BOOL effect, u32 window, u32 screen);
void WipeWindow_DeferOutsidePlanes(WindowRegisterRecords *records, u32 planes, BOOL effect, u32 screen);
void WipeWindow_DeferPosition(WindowRegisterRecords *records, s32 x1, s32 y1, s32 x2, s32 y2, u32 window, u32 screen);

void WipeWindow_SetPlanesAndPosition(WindowRegisterRecords *records, u32 inside, u32 outside, u32 window, u32 screen,
                                     s32 x1, s32 y1, s32 x2, s32 y2, BOOL deferred);
void WipeWindow_SetVisibleWindows(WindowRegisterRecords *records, u32 mask, u32 screen, BOOL deferred);
// Shown (no windows) or covered by the backdrop, after the wait.
void WipeWindow_ApplyEndState(WindowRegisterRecords *records, u32 endCovered, u32 screen);

// ---------------------------------------------------------------- horizontal blank

void HBlankSlots_Reset(HBlankSlots *slots);
void HBlankSlots_Install(HBlankSlots *slots, void *data, HBlankHandler handler, u32 index);
void HBlankSlots_Remove(HBlankSlots *slots, u32 index);
void HBlankSlots_DeferInstall(HBlankSlots *slots, void *data, HBlankHandler handler, u32 index, u32 heapId);
void HBlankSlots_DeferRemove(HBlankSlots *slots, u32 index, u32 heapId);

// ---------------------------------------------------------------- per-line tables

struct ScanlineWindowSet {
  s16 frontLeft[WIPE_LINES];
  s16 frontRight[WIPE_LINES];
  s16 backLeft[WIPE_LINES];
  s16 backRight[WIPE_LINES];
  u32 window;
};

// Every per-line wipe's work begins with this.
struct ScanlineHeader {
  ScanlineWindowSet *sets;
  u32 setCount;
  u32 screen;
};

// Window 0 or 1: one set; 2: two sets driving both windows. FALSE (nothing
// allocated) for any other window or when the heap is full.
BOOL ScanlineWindows_Alloc(ScanlineHeader *header, u32 window, u32 screen, u32 heapId);
void ScanlineWindows_Free(ScanlineHeader *header);
// The back edges become the front ones after the wait.
void ScanlineWindows_QueueCopy(ScanlineHeader *header);
void ScanlineWindows_Handler(void *data, u32 slot);
// Drops the copies and slot installs still queued for a work being freed.
void WipeTasks_CancelFor(const void *work);

// The frame rule: TRUE on the call that takes a step.
BOOL WipeFrameDue(s32 *frameCounter, s32 framesPerStep);
// The fade's work from its heap, zeroed; null with a line when it can't be had.
void *WipeAlloc(FadeWork *fade, u32 size);
// A wipe fade function's states: 0 sets the wipe up (the backdrop in the
// fade colour first; a set-up that fails applies the end state and gives
// null), 1 steps it until it reports its end (its end state applied), 2
// frees it; an unknown state ends it in its end state.
BOOL WipeRun(FadeWork *fade, void *(*setUp)(FadeWork *), BOOL (*step)(void *), void (*release)(void *));
void WipeFailEnd(FadeWork *fade, u32 endCovered);
// Frees a work that begins with its handler's data.
void WipeFreeWork(void *work);
// The angle tools, 20.12.
s32 WipeTan(u32 angle);
s32 WipeMulShift(s32 a, s32 b);
s32 WipeClamp255(s32 v);

// ---------------------------------------------------------------- the wipe fade functions

BOOL FadeLineToggles(FadeWork *fade);
BOOL FadeRectRamp(FadeWork *fade);
BOOL FadeTwoRectRamps(FadeWork *fade);
BOOL FadeRectArray(FadeWork *fade);
BOOL FadeRectThenLines(FadeWork *fade);
BOOL FadeCircle(FadeWork *fade);
BOOL FadeWedge(FadeWork *fade);
BOOL FadeHourglass(FadeWork *fade);
BOOL FadeClock(FadeWork *fade);
BOOL FadeDoubleWedge(FadeWork *fade);
BOOL FadeSector(FadeWork *fade);

} // namespace QZ_NS

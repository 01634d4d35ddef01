// The wipes' machinery and the wipes made of lines and rectangles. A wipe's
// work lives from its set-up to the fade's clean-up; the tasks it queues
// after the wait (copies, slot installs) go with it when it is freed first.
#include "e/window_wipe.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "fx/fx.h"
#include "fx/fx_trig.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"

#include "e/heap.h"
#include "e/main.h"
#include "e/sys_task.h"
#include "e/system.h"

namespace QZ_NS {

namespace {

// One queued slot change. QueueSlotRequest allocates it and SlotTask frees it after carrying it
// out; if an install is cancelled first, DropRequestFor frees it instead.
struct HBlankRequest {
  HBlankSlots *slots;
  void *data;
  HBlankHandler handler;
  u32 index;
  u32 install;
};

// One byte per picture line, nonzero meaning covered. RecomputeLines writes the back table while
// the horizontal-blank handler reads the front one, and CopyLinePlanes carries back to front after
// the wait.
struct LinePlaneSet {
  u8 back[WIPE_LINES];
  u8 front[WIPE_LINES];
  u32 window;
};

struct LinePlaneMaskWork {
  LinePlaneSet sets[2];
  u8 setCount;
  u8 screen;
};

// The plane table first: its address is the work's, which the handler and
// the copy are given.
struct LineToggleWork {
  LinePlaneMaskWork planes;
  LineEntry entries[LINE_PATTERN_ENTRIES];
  u32 count;
  s32 steps;
  s32 stepIndex;
  s32 framesPerStep;
  s32 frameCounter;
  u32 endCovered;
  u32 heapId;
  WindowRegisterRecords *records;
  HBlankSlots *slots;
};

// The four values run left, top, right, bottom. Current and increment are scaled by 128 so that
// slow ramps keep their fractions; end stays in whole pixels because the last step writes it
// directly.
struct RectRampWork {
  s32 current[4];  // x 128
  s32 increment[4];
  s32 end[4];
  u32 screen;
  u32 window;
  s32 stepsLeft;
  s32 framesPerStep;
  s32 frameCounter;
  u32 endCovered;
  WindowRegisterRecords *records;
};

// One ramp per window. Both take their step count and frame count from the same fade, so they
// finish on the same call.
struct TwoRectWork {
  RectRampWork ramps[2];
};

struct RectEntry {
  s32 current[4];
  s32 increment[4];
  s32 end[4];
};

// Owns two further blocks, the rectangles and the header's line tables, so it has its own release
// function. Queued copies and installs are given the header's address.
struct RectArrayWork {
  ScanlineHeader header;
  RectEntry *rects;
  u32 count;
  s32 stepsLeft;
  s32 framesPerStep;
  s32 frameCounter;
  u32 endCovered;
  WindowRegisterRecords *records;
  HBlankSlots *slots;
  u32 heapId;
};

// The two parts run one after the other. Phase 0 is the first part, 1 the second and 2 the end;
// linesFirst says which part comes first, and secondSteps holds the second part's step count in a
// single byte.
struct RectThenLinesWork {
  RectRampWork rect;
  LineToggleWork lines;
  const u8 *record;
  u8 phase;
  u8 secondSteps;
  u8 linesFirst;
  u32 isFadeOut;
};

// Also fixes the record's layout: this many starting rectangles, then as many end ones. Changing
// it moves the place the ends are read from.
enum : u32 { RECT_ARRAY_COUNT = 4 };

// Fills empty slots, so that Dispatch can call both handlers without testing for null.
void DoNothing(void *, u32) {}

// Built byte by byte, low byte first, so a record may lie at any alignment.
u16 Read16(const u8 *p) { return (u16)(p[0] | p[1] << 8); }
u32 Read32(const u8 *p) { return (u32)p[0] | (u32)p[1] << 8 | (u32)p[2] << 16 | (u32)p[3] << 24; }

// The ramp's per-step increment, x 128.
s32 Increment(s32 from, s32 to, s32 steps) { return (to - from) * 128 / steps; }

} // namespace

// What the drop callbacks compare a task's data with. It is set just for the length of
// WipeTasks_CancelFor and null otherwise.
QZ_MACHBSS static const void *sCancelTarget;

// ---------------------------------------------------------------- window registers

void WipeWindow_SetVisible(u32 mask, u32 screen) {
  if (screen == FADE_SCREEN_MAIN)
    GX_SetVisibleWnd(mask & 7);
  else
    GXS_SetVisibleWnd(mask & 7);
}

void WipeWindow_SetInsidePlanes(u32 planes, BOOL effect, u32 window, u32 screen) {
  planes &= 0x3F;
  if (screen == FADE_SCREEN_MAIN) {
    if (window == 0)
      G2_SetWnd0InsidePlane(planes, effect);
    else
      G2_SetWnd1InsidePlane(planes, effect);
  } else if (window == 0) {
    G2S_SetWnd0InsidePlane(planes, effect);
  } else {
    G2S_SetWnd1InsidePlane(planes, effect);
  }
}

void WipeWindow_SetOutsidePlanes(u32 planes, BOOL effect, u32 screen) {
  if (screen == FADE_SCREEN_MAIN)
    G2_SetWndOutsidePlane(planes & 0x3F, effect);
  else
    G2S_SetWndOutsidePlane(planes & 0x3F, effect);
}

// The corners are written straight to the registers. Code that must wait for the end of the frame
// goes through WipeWindow_DeferPosition instead.
void WipeWindow_SetPosition(s32 x1, s32 y1, s32 x2, s32 y2, u32 window, u32 screen) {
  if (screen == FADE_SCREEN_MAIN) {
    if (window == 0)
      G2_SetWnd0Position((u32)x1, (u32)y1, (u32)x2, (u32)y2);
    else
      G2_SetWnd1Position((u32)x1, (u32)y1, (u32)x2, (u32)y2);
  } else if (window == 0) {
    G2S_SetWnd0Position((u32)x1, (u32)y1, (u32)x2, (u32)y2);
  } else {
    G2S_SetWnd1Position((u32)x1, (u32)y1, (u32)x2, (u32)y2);
  }
}

u32 WipeWindow_GetInsidePlanes(u32 window, u32 screen) {
  if (screen == FADE_SCREEN_MAIN) return window == 0 ? G2_GetWnd0InsidePlane() : G2_GetWnd1InsidePlane();
  return window == 0 ? G2S_GetWnd0InsidePlane() : G2S_GetWnd1InsidePlane();
}

u32 WipeWindow_GetOutsidePlanes(u32 screen) {
  return screen == FADE_SCREEN_MAIN ? G2_GetWndOutsidePlane() : G2S_GetWndOutsidePlane();
}

namespace {

// Like the three tasks after it, runs once and destroys itself. Its argument lies in the fade's
// register records, not in the wipe's work, so freeing the work leaves it valid.
void VisibleTask(SysTask *task, void *arg) {
  const WindowVisibleRecord *r = static_cast<const WindowVisibleRecord *>(arg);
  WipeWindow_SetVisible(r->mask, r->screen);
  SysTask_Destroy(task);
}

void InsideTask(SysTask *task, void *arg) {
  const WindowInsideRecord *r = static_cast<const WindowInsideRecord *>(arg);
  WipeWindow_SetInsidePlanes(r->planes, r->effect, r->window, r->screen);
  SysTask_Destroy(task);
}

void OutsideTask(SysTask *task, void *arg) {
  const WindowOutsideRecord *r = static_cast<const WindowOutsideRecord *>(arg);
  WipeWindow_SetOutsidePlanes(r->planes, r->effect, r->screen);
  SysTask_Destroy(task);
}

void PositionTask(SysTask *task, void *arg) {
  const WindowPositionRecord *r = static_cast<const WindowPositionRecord *>(arg);
  WipeWindow_SetPosition(r->x1, r->y1, r->x2, r->y2, r->window, r->screen);
  SysTask_Destroy(task);
}

u32 Screen(u32 screen) { return screen ? 1 : 0; }

} // namespace

// There is one record per screen, and the task reads it when it runs. A second call before that
// overwrites the first, and both tasks then write the later mask.
void WipeWindow_DeferVisible(WindowRegisterRecords *records, u32 mask, u32 screen) {
  WindowVisibleRecord *r = &records->visible[Screen(screen)];
  r->mask = mask;
  r->screen = screen;
  SysTask_CreateOnVWaitQueue(VisibleTask, r, WIPE_TASK_PRIORITY);
}

// Each window of each screen has its own record, so changes to windows 0 and 1 can wait side by
// side.
void WipeWindow_DeferInsidePlanes(WindowRegisterRecords *records, u32 planes, BOOL effect, u32 window, u32 screen) {
  WindowInsideRecord *r = &records->inside[Screen(screen)][window ? 1 : 0];
  r->planes = planes;
  r->effect = effect;
  r->window = window;
  r->screen = screen;
  SysTask_CreateOnVWaitQueue(InsideTask, r, WIPE_TASK_PRIORITY);
}

// The outside planes are shared by a screen's two windows, hence one record per screen; the last
// call before the queue runs wins.
void WipeWindow_DeferOutsidePlanes(WindowRegisterRecords *records, u32 planes, BOOL effect, u32 screen) {
  WindowOutsideRecord *r = &records->outside[Screen(screen)];
  r->planes = planes;
  r->effect = effect;
  r->screen = screen;
  SysTask_CreateOnVWaitQueue(OutsideTask, r, WIPE_TASK_PRIORITY);
}

void WipeWindow_DeferPosition(WindowRegisterRecords *records, s32 x1, s32 y1, s32 x2, s32 y2, u32 window, u32 screen) {
  WindowPositionRecord *r = &records->position[Screen(screen)][window ? 1 : 0];
  // The record holds 16-bit coordinates, so values must fit in an s16.
  r->x1 = (s16)x1, r->y1 = (s16)y1, r->x2 = (s16)x2, r->y2 = (s16)y2;
  r->window = window;
  r->screen = screen;
  SysTask_CreateOnVWaitQueue(PositionTask, r, WIPE_TASK_PRIORITY);
}

// Used by the set-ups. Those ending covered pass deferred as TRUE and change the picture after the
// wait; those starting covered write the registers at once.
void WipeWindow_SetPlanesAndPosition(WindowRegisterRecords *records, u32 inside, u32 outside, u32 window, u32 screen,
                                     s32 x1, s32 y1, s32 x2, s32 y2, BOOL deferred) {
  if (deferred) {
    WipeWindow_DeferInsidePlanes(records, inside, FALSE, window, screen);
    WipeWindow_DeferOutsidePlanes(records, outside, FALSE, screen);
    WipeWindow_DeferPosition(records, x1, y1, x2, y2, window, screen);
  } else {
    WipeWindow_SetInsidePlanes(inside, FALSE, window, screen);
    WipeWindow_SetOutsidePlanes(outside, FALSE, screen);
    WipeWindow_SetPosition(x1, y1, x2, y2, window, screen);
  }
}

void WipeWindow_SetVisibleWindows(WindowRegisterRecords *records, u32 mask, u32 screen, BOOL deferred) {
  if (deferred)
    WipeWindow_DeferVisible(records, mask, screen);
  else
    WipeWindow_SetVisible(mask, screen);
}

// Leaves the screen as the fade should end. Uncovered hides the windows. Covered keeps window 0 on
// but shrinks it to nothing, so the whole screen counts as outside and shows the backdrop alone.
// Everything here is deferred, even after a failed set-up.
void WipeWindow_ApplyEndState(WindowRegisterRecords *records, u32 endCovered, u32 screen) {
  if (!endCovered) {
    WipeWindow_DeferVisible(records, 0, screen);
    return;
  }
  WipeWindow_DeferVisible(records, 1, screen);
  WipeWindow_DeferInsidePlanes(records, PLANES_ALL, FALSE, 0, screen);
  WipeWindow_DeferPosition(records, 0, 0, 0, 0, 0, screen);
  WipeWindow_DeferOutsidePlanes(records, PLANES_BACKDROP, FALSE, screen);
}

// ---------------------------------------------------------------- horizontal blank

namespace {

// Runs at each horizontal blank and serves both screens, slot 0 first. It doesn't look at the
// enabled flags, so HBlankSlots_Reset must have filled both slots before the first install.
void Dispatch(void *arg) {
  HBlankSlots *slots = static_cast<HBlankSlots *>(arg);
  slots->slots[0].handler(slots->slots[0].data, 0);
  slots->slots[1].handler(slots->slots[1].data, 1);
}

void SlotTask(SysTask *task, void *arg) {
  HBlankRequest *r = static_cast<HBlankRequest *>(arg);
  if (r->install)
    HBlankSlots_Install(r->slots, r->data, r->handler, r->index);
  else
    HBlankSlots_Remove(r->slots, r->index);
  // The request has done its work and nothing else holds it; it must be freed here or it would
  // stay in the heap.
  Heap_Free(r);
  SysTask_Destroy(task);
}

// Puts the change off until after the wait. The request gets its own allocation, so several may be
// pending at once, and a removal can outlive the wipe that asked for it.
void QueueSlotRequest(HBlankSlots *slots, void *data, HBlankHandler handler, u32 index, u32 heapId, bool install) {
  HBlankRequest *r = static_cast<HBlankRequest *>(Heap_AllocAtEnd(heapId, sizeof(HBlankRequest)));
  // Without its record the request is carried out at once.
  if (!r) {
    if (install)
      HBlankSlots_Install(slots, data, handler, index);
    else
      HBlankSlots_Remove(slots, index);
    return;
  }
  *r = {slots, data, handler, index, install ? 1u : 0u};
  SysTask_CreateOnVWaitQueue(SlotTask, r, WIPE_SLOT_TASK_PRIORITY);
}

} // namespace

void HBlankSlots_Reset(HBlankSlots *slots) {
  for (FadeHBlankSlot &s : slots->slots) s = {nullptr, DoNothing, 0};
}

// The fade's screen number serves as the index. Installing into an occupied slot or passing a null
// handler raises an assertion, so a wipe must give its slot back before the next one takes it.
void HBlankSlots_Install(HBlankSlots *slots, void *data, HBlankHandler handler, u32 index) {
  FadeHBlankSlot &s = slots->slots[index & 1];
  if (s.enabled || !handler) QJX_AssertFail();
  // Dispatch is registered just for the first occupied slot; the second install finds it already
  // running.
  if (!slots->slots[0].enabled && !slots->slots[1].enabled && !Main_SetHBlankIntrCB(Dispatch, slots))
    QJX_AssertFail();
  s.data = data;
  s.handler = handler ? handler : DoNothing;
  s.enabled = 1;
}

// The interrupt is turned off when neither slot is in use any more. Removing from a slot that is
// already empty does no harm.
void HBlankSlots_Remove(HBlankSlots *slots, u32 index) {
  FadeHBlankSlot &s = slots->slots[index & 1];
  s.enabled = 0;
  if (!slots->slots[0].enabled && !slots->slots[1].enabled) HBlankInterruptDisable();
  // The handler goes before the data: with the other slot still in use the interrupt keeps coming,
  // and the old handler must not be given a null pointer.
  s.handler = DoNothing;
  s.data = nullptr;
}

void HBlankSlots_DeferInstall(HBlankSlots *slots, void *data, HBlankHandler handler, u32 index, u32 heapId) {
  QueueSlotRequest(slots, data, handler, index, heapId, true);
}

void HBlankSlots_DeferRemove(HBlankSlots *slots, u32 index, u32 heapId) {
  QueueSlotRequest(slots, nullptr, nullptr, index, heapId, false);
}

// ---------------------------------------------------------------- per-line tables

namespace {

// The line the next horizontal blank leads to, or -1 outside the picture.
s32 NextLine(void) {
  const s32 v = GX_GetVCount();
  if (v >= (s32)WIPE_LINES) return -1;
  return v == (s32)WIPE_LINES - 1 ? 0 : v + 1;
}

// Brings over the whole of both edges after the wait, so the handler doesn't meet a table that
// RecomputeRects has half rewritten.
void CopyScanlines(SysTask *task, void *arg) {
  ScanlineHeader *h = static_cast<ScanlineHeader *>(arg);
  for (u32 i = 0; i < h->setCount; i++) {
    ScanlineWindowSet &s = h->sets[i];
    std::memcpy(s.frontLeft, s.backLeft, sizeof s.frontLeft);
    std::memcpy(s.frontRight, s.backRight, sizeof s.frontRight);
  }
  SysTask_Destroy(task);
}

void CopyLinePlanes(SysTask *task, void *arg) {
  LinePlaneMaskWork *w = static_cast<LinePlaneMaskWork *>(arg);
  // Both sets are copied whatever setCount says; LineTogglesInit fills the two alike, so the
  // unused one holds valid bytes.
  for (LinePlaneSet &s : w->sets) std::memcpy(s.front, s.back, sizeof s.front);
  SysTask_Destroy(task);
}

// Covers or opens one line by swapping plane masks while the window's position stays put. A
// covered line shows the backdrop outside the window and all planes inside, an open line the
// reverse.
void LinePlaneHandler(void *data, u32) {
  const LinePlaneMaskWork *w = static_cast<const LinePlaneMaskWork *>(data);
  const s32 n = NextLine();
  if (n < 0) return;
  for (u32 i = 0; i < w->setCount && i < 2; i++) {
    // If the blank has already ended, the write is dropped, since changing the planes now would
    // show in the middle of a line.
    if (!GX_IsHBlank()) continue;
    const u8 f = w->sets[i].front[n];
    WipeWindow_SetOutsidePlanes(f ? PLANES_BACKDROP : PLANES_ALL, TRUE, w->screen);
    WipeWindow_SetInsidePlanes(f ? PLANES_ALL : PLANES_BACKDROP, TRUE, w->sets[i].window, w->screen);
  }
}

void DropTaskFor(SysTask *task, void *) {
  if (SysTask_GetData(task) == sCancelTarget) SysTask_Destroy(task);
}

// Drops installs alone. A pending removal must still run, or the slot would keep a handler whose
// data is about to be freed.
void DropRequestFor(SysTask *task, void *) {
  HBlankRequest *r = static_cast<HBlankRequest *>(SysTask_GetData(task));
  if (r->install && r->data == sCancelTarget) {
    Heap_Free(r);
    SysTask_Destroy(task);
  }
}

} // namespace

// Window 0 or 1 gives one set for that window, 2 gives a set for each, and anything larger fails.
// The header is cleared first, so ScanlineWindows_Free can be called on it even after a failure.
BOOL ScanlineWindows_Alloc(ScanlineHeader *header, u32 window, u32 screen, u32 heapId) {
  header->sets = nullptr;
  header->setCount = 0;
  header->screen = screen;
  if (window > 2) return FALSE;
  const u32 count = window == 2 ? 2 : 1;
  ScanlineWindowSet *sets = static_cast<ScanlineWindowSet *>(Heap_Alloc(heapId, count * sizeof(ScanlineWindowSet)));
  if (!sets) return FALSE;
  std::memset(sets, 0, count * sizeof(ScanlineWindowSet));
  for (u32 i = 0; i < count; i++) sets[i].window = count == 2 ? i : window;
  header->sets = sets;
  header->setCount = count;
  return TRUE;
}

void ScanlineWindows_Free(ScanlineHeader *header) {
  if (header->sets) Heap_Free(header->sets);
  header->sets = nullptr;
  header->setCount = 0;
}

void ScanlineWindows_QueueCopy(ScanlineHeader *header) {
  SysTask_CreateOnVWaitQueue(CopyScanlines, header, WIPE_COPY_TASK_PRIORITY);
}

// Gives the window a new left and right edge for each line. Its height spans the picture
// throughout, and a shape comes from the edges alone.
void ScanlineWindows_Handler(void *data, u32) {
  const ScanlineHeader *h = static_cast<const ScanlineHeader *>(data);
  const s32 n = NextLine();
  if (n < 0) return;
  for (u32 i = 0; i < h->setCount; i++) {
    if (!GX_IsHBlank()) continue;
    const ScanlineWindowSet &s = h->sets[i];
    // Edges are cut to eight bits, so 256 would turn into 0; tables should hold 0 to 255.
    WipeWindow_SetPosition(s.frontLeft[n] & 0xFF, 0, s.frontRight[n] & 0xFF, WIPE_LINES, s.window, h->screen);
  }
}

// Must be called before the memory is freed. The argument has to be the very pointer the tasks
// were queued with, such as a scanline header or a line-plane table; the address of an enclosing
// work matches just when that member comes first.
void WipeTasks_CancelFor(const void *work) {
  SysTaskQueue *queue = gSystem.vWaitQueue;
  if (!queue) return;
  sCancelTarget = work;
  SysTaskQueue_ForEachWithFunc(queue, CopyScanlines, DropTaskFor);
  SysTaskQueue_ForEachWithFunc(queue, CopyLinePlanes, DropTaskFor);
  SysTaskQueue_ForEachWithFunc(queue, SlotTask, DropRequestFor);
  sCancelTarget = nullptr;
}

// With framesPerStep at 2 the calls give FALSE, TRUE, FALSE, TRUE; at 1 or less every call is due.
BOOL WipeFrameDue(s32 *frameCounter, s32 framesPerStep) {
  if (++*frameCounter < framesPerStep) return FALSE;
  *frameCounter = 0;
  return TRUE;
}

// The block comes back zeroed, and set-ups rely on that for members they don't fill. On null the
// caller must still set the end state, usually through WipeFailEnd.
void *WipeAlloc(FadeWork *fade, u32 size) {
  void *work = Heap_Alloc(fade->heapId, size);
  if (!work) {
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": no room in heap %u for the wipe of fade type %u: it ends at once\n",
                 fade->heapId, fade->fadeType);
    return nullptr;
  }
  std::memset(work, 0, size);
  return work;
}

// Takes a 16-bit angle, 65536 being a full turn, and returns 12 fraction bits: 0x2000, an eighth
// of a turn, gives about 4096, or 1.0. Callers must keep off the quarter turns where the cosine is
// zero.
s32 WipeTan(u32 angle) { return FX_Div(FX_SinIdx((int)(angle & 0xFFFF)), FX_CosIdx((int)(angle & 0xFFFF))); }
// Multiplies two numbers with 12 fraction bits, in 64 bits so the product can't overflow before
// the shift: 8192 by 6144 (2.0 by 1.5) gives 12288, or 3.0.
s32 WipeMulShift(s32 a, s32 b) { return (s32)(((s64)a * b) >> 12); }
s32 WipeClamp255(s32 v) { return v < 0 ? 0 : v > 255 ? 255 : v; }

// ---------------------------------------------------------------- line toggles

namespace {

// Type 2's one entry: every line covered.
constexpr LineEntry kCoverAll = {0, 192, 1};

// A pattern read from its record, its entries as many as the record holds.
u32 ReadPattern(const u8 *p, u32 maxEntries, LineEntry *entries, u32 *endCovered) {
  u32 count = Read16(p);
  *endCovered = Read16(p + 2) ? 1 : 0;
  // The caller's array has room for maxEntries, so a larger count in the record is cut down here.
  if (count > maxEntries) count = maxEntries;
  // Entries start at byte 4 and take four bytes each: from, to, then a 16-bit covered flag.
  for (u32 i = 0; i < count; i++) {
    entries[i].from = p[4 + 4 * i];
    entries[i].to = p[5 + 4 * i];
    entries[i].covered = Read16(p + 6 + 4 * i);
  }
  return count;
}

// In each entry the covered value spreads from its from line towards its to line, the rest of the
// range getting the opposite. Lines outside every entry keep their old value, and where entries
// overlap the later one wins.
void RecomputeLines(LineToggleWork *w) {
  u8 *flags = w->planes.sets[0].back;
  const s32 k = w->stepIndex, s = w->steps;
  for (u32 e = 0; e < w->count; e++) {
    const s32 f = w->entries[e].from, t = w->entries[e].to;
    const u8 c = w->entries[e].covered ? 1 : 0;
    const s32 boundary = f + k * (t - f) / s;
    const s32 lo = f <= t ? f : t, hi = f <= t ? t : f;
    for (s32 i = lo; i < hi && i < (s32)WIPE_LINES; i++) {
      if (f <= t)
        flags[i] = i < boundary ? c : (u8)!c;
      else
        flags[i] = i < boundary ? (u8)!c : c;
    }
  }
}

void LineTogglesInit(LineToggleWork *w, const LineEntry *entries, u32 count, u32 endCovered, FadeWork *fade,
                     s32 steps) {
  std::memset(w, 0, sizeof *w);
  w->planes.setCount = 1;
  w->planes.screen = (u8)fade->screen;
  w->planes.sets[0].window = 0;
  // The starting state is the opposite of the end: a wipe that ends covered begins with every line
  // open. Both tables are filled, so the handler has good data before the first copy.
  const u8 fill = endCovered ? 0 : 1;
  for (LinePlaneSet &s : w->planes.sets) {
    std::memset(s.back, fill, sizeof s.back);
    std::memset(s.front, fill, sizeof s.front);
  }
  // The count must not exceed LINE_PATTERN_ENTRIES; the callers ensure this by limiting
  // ReadPattern.
  std::memcpy(w->entries, entries, count * sizeof(LineEntry));
  w->count = count;
  w->endCovered = endCovered;
  w->heapId = fade->heapId;
  w->steps = steps;
  w->stepIndex = 0;
  w->framesPerStep = fade->framesPerStep;
  w->frameCounter = 0;
  w->records = fade->windowRegisterRecords;
  w->slots = fade->hblankSlots;
  HBlankSlots_DeferInstall(w->slots, &w->planes, LinePlaneHandler, fade->screen, w->heapId);
  const BOOL deferred = endCovered ? TRUE : FALSE;
  WipeWindow_SetPlanesAndPosition(w->records, endCovered ? PLANES_BACKDROP : PLANES_ALL,
                                  endCovered ? PLANES_ALL : PLANES_BACKDROP, 0, fade->screen, 0, 0, 0, 0, deferred);
  WipeWindow_SetVisibleWindows(w->records, 1, fade->screen, deferred);
}

BOOL LineTogglesStep(LineToggleWork *w) {
  if (!WipeFrameDue(&w->frameCounter, w->framesPerStep)) return FALSE;
  // With 16 steps, the first 16 due calls draw steps 1 to 16 and the next one ends the wipe, so
  // the finished pattern stays up for one step's time. A step count of zero ends here too, before
  // RecomputeLines could divide by it.
  if (w->steps < w->stepIndex + 1) {
    HBlankSlots_DeferRemove(w->slots, w->planes.screen, w->heapId);
    return TRUE;
  }
  w->stepIndex++;
  RecomputeLines(w);
  SysTask_CreateOnVWaitQueue(CopyLinePlanes, &w->planes, WIPE_COPY_TASK_PRIORITY);
  return FALSE;
}

// ---------------------------------------------------------------- rectangle ramps

RectWipeParams ReadRect(const u8 *p) {
  RectWipeParams r;
  // Copied out because the record is a plain byte pointer with no promise of alignment.
  std::memcpy(&r, p, sizeof r);
  r.window = r.window ? 1 : 0;  // two windows only
  return r;
}

void RectRampInit(RectRampWork *w, const RectWipeParams &p, FadeWork *fade, s32 steps) {
  // Increment divides by the step count, which can come out as zero when RectThenLinesSetUp splits
  // a short fade.
  if (steps <= 0) steps = 1;
  for (u32 i = 0; i < 4; i++) {
    w->current[i] = p.start[i] * 128;
    // The division drops its remainder: 0 to 100 in 30 steps gives 12800 / 30 = 426, which after
    // 29 steps has reached pixel 96.
    w->increment[i] = Increment(p.start[i], p.end[i], steps);
    w->end[i] = p.end[i];
  }
  w->screen = fade->screen;
  w->window = p.window;
  w->stepsLeft = steps;
  w->framesPerStep = fade->framesPerStep;
  w->frameCounter = 0;
  w->endCovered = p.endCovered ? 1 : 0;
  w->records = fade->windowRegisterRecords;
  const BOOL deferred = p.endCovered ? TRUE : FALSE;
  WipeWindow_SetPlanesAndPosition(w->records, p.insidePlanes, p.outsidePlanes, p.window, fade->screen, p.start[0],
                                  p.start[1], p.start[2], p.start[3], deferred);
  WipeWindow_SetVisibleWindows(w->records, 1u << p.window, fade->screen, deferred);
}

BOOL RectRampStep(RectRampWork *w) {
  if (!WipeFrameDue(&w->frameCounter, w->framesPerStep)) return FALSE;
  // The last step writes the exact end instead of adding once more, which makes up for what the
  // increments lost. Sixteen steps are thus 15 moves and one jump to the end.
  if (w->stepsLeft - 1 <= 0) {
    WipeWindow_DeferPosition(w->records, w->end[0], w->end[1], w->end[2], w->end[3], w->window, w->screen);
    return TRUE;
  }
  w->stepsLeft--;
  for (u32 i = 0; i < 4; i++) w->current[i] += w->increment[i];
  WipeWindow_DeferPosition(w->records, w->current[0] / 128, w->current[1] / 128, w->current[2] / 128,
                           w->current[3] / 128, w->window, w->screen);
  return FALSE;
}

// ---------------------------------------------------------------- the four rectangles

void RecomputeRects(RectArrayWork *w) {
  ScanlineWindowSet &s = w->header.sets[0];
  // Lines that no rectangle reaches must fall back to an empty span, or the previous step's edges
  // would remain.
  std::memset(s.backLeft, 0, sizeof s.backLeft);
  std::memset(s.backRight, 0, sizeof s.backRight);
  // A line holds a single left and right pair, so rectangles sharing a line can't both show. Going
  // from last to first lets the lowest index win.
  for (u32 n = w->count; n-- > 0;) {
    const RectEntry &r = w->rects[n];
    s32 y1 = r.current[1] / 128, y2 = r.current[3] / 128;
    // Top and bottom are clipped so that y stays inside the tables; the bottom line itself is
    // excluded.
    if (y1 < 0) y1 = 0;
    if (y2 > (s32)WIPE_LINES) y2 = WIPE_LINES;
    for (s32 y = y1; y < y2; y++) {
      s.backLeft[y] = (s16)(r.current[0] / 128);
      s.backRight[y] = (s16)(r.current[2] / 128);
    }
  }
}

} // namespace

// ---------------------------------------------------------------- the fade functions' shape

BOOL WipeRun(FadeWork *fade, void *(*setUp)(FadeWork *), BOOL (*step)(void *), void (*release)(void *)) {
  switch (fade->state) {
  case 0:
    sub_0200FCDC(fade->color);
    // Even fade types count as fades out. This has to be set before setUp, which may read it.
    fade->isFadeOut = (fade->fadeType & 1) == 0 ? 1 : 0;
    fade->isBrightnessType = 0;
    fade->shapeWork = setUp(fade);
    fade->state = fade->shapeWork ? 1 : 3;
    return FALSE;
  case 1:
    if (step(fade->shapeWork)) fade->state = 2;
    return FALSE;
  case 2:
    if (fade->shapeWork) release(fade->shapeWork);
    fade->shapeWork = nullptr;
    fade->state = 3;
    return TRUE;
  case 3: return TRUE;
  default:
    QJX_AssertFail();
    WipeWindow_ApplyEndState(fade->windowRegisterRecords, fade->isFadeOut, fade->screen);
    fade->state = 3;
    return TRUE;
  }
}

void WipeFailEnd(FadeWork *fade, u32 endCovered) {
  WipeWindow_ApplyEndState(fade->windowRegisterRecords, endCovered, fade->screen);
}

// Cancelling comes first, or a pending copy would read freed memory. This suits works whose tasks
// were given the work's own address, or that queue none of the kinds cancelled.
void WipeFreeWork(void *work) {
  WipeTasks_CancelFor(work);
  Heap_Free(work);
}

namespace {

// Line toggles.
void *LinesSetUp(FadeWork *fade) {
  LineEntry entries[LINE_PATTERN_ENTRIES];
  u32 endCovered = 1, count = 1;
  if (fade->fadeType == 2)
    entries[0] = kCoverAll;
  else
    count = ReadPattern(ScreenFade_GetParams(fade->fadeType), LINE_PATTERN_ENTRIES, entries, &endCovered);
  LineToggleWork *w = static_cast<LineToggleWork *>(WipeAlloc(fade, sizeof(LineToggleWork)));
  if (!w) {
    WipeFailEnd(fade, endCovered);
    return nullptr;
  }
  LineTogglesInit(w, entries, count, endCovered, fade, fade->steps);
  return w;
}
BOOL LinesStep(void *work) {
  LineToggleWork *w = static_cast<LineToggleWork *>(work);
  if (!LineTogglesStep(w)) return FALSE;
  WipeWindow_ApplyEndState(w->records, w->endCovered, w->planes.screen);
  return TRUE;
}

// One rectangle.
void *RectSetUp(FadeWork *fade) {
  const RectWipeParams p = ReadRect(ScreenFade_GetParams(fade->fadeType));
  RectRampWork *w = static_cast<RectRampWork *>(WipeAlloc(fade, sizeof(RectRampWork)));
  if (!w) {
    WipeFailEnd(fade, p.endCovered);
    return nullptr;
  }
  RectRampInit(w, p, fade, fade->steps);
  return w;
}
BOOL RectStep(void *work) {
  RectRampWork *w = static_cast<RectRampWork *>(work);
  if (!RectRampStep(w)) return FALSE;
  WipeWindow_ApplyEndState(w->records, w->endCovered, w->screen);
  return TRUE;
}

// Two rectangles, one per window.
void *TwoRectSetUp(FadeWork *fade) {
  const u8 *record = ScreenFade_GetParams(fade->fadeType);
  const RectWipeParams a = ReadRect(record), b = ReadRect(record + sizeof(RectWipeParams));
  TwoRectWork *w = static_cast<TwoRectWork *>(WipeAlloc(fade, sizeof(TwoRectWork)));
  if (!w) {
    WipeFailEnd(fade, a.endCovered);
    return nullptr;
  }
  RectRampInit(&w->ramps[0], a, fade, fade->steps);
  RectRampInit(&w->ramps[1], b, fade, fade->steps);
  // Each RectRampInit left just its own window visible, so both are turned on afterwards; this
  // line must stay last.
  WipeWindow_SetVisibleWindows(fade->windowRegisterRecords, 3, fade->screen, a.endCovered ? TRUE : FALSE);
  return w;
}
BOOL TwoRectStep(void *work) {
  TwoRectWork *w = static_cast<TwoRectWork *>(work);
  // Both ramps are stepped before either result is tested. Joining the calls with && would skip
  // the second while the first is unfinished, and the two would drift apart.
  const BOOL first = RectRampStep(&w->ramps[0]);
  const BOOL second = RectRampStep(&w->ramps[1]);
  if (!(first && second)) return FALSE;
  WipeWindow_ApplyEndState(w->ramps[0].records, w->ramps[0].endCovered, w->ramps[0].screen);
  return TRUE;
}

// Four rectangles drawn line by line.
void *RectArraySetUp(FadeWork *fade) {
  const u8 *record = ScreenFade_GetParams(fade->fadeType);
  const u32 endCovered = fade->fadeType == 28 ? 1 : 0;
  RectArrayWork *w = static_cast<RectArrayWork *>(WipeAlloc(fade, sizeof(RectArrayWork)));
  RectEntry *rects = w ? static_cast<RectEntry *>(WipeAlloc(fade, RECT_ARRAY_COUNT * sizeof(RectEntry))) : nullptr;
  // A failure at any of the three allocations frees what was obtained and sets the end state at
  // once, so the fade still finishes looking right.
  if (!rects || !ScanlineWindows_Alloc(&w->header, 0, fade->screen, fade->heapId)) {
    if (rects) Heap_Free(rects);
    if (w) Heap_Free(w);
    WipeFailEnd(fade, endCovered);
    return nullptr;
  }
  for (u32 n = 0; n < RECT_ARRAY_COUNT; n++) {
    // Four bytes per rectangle, starts first and ends after them: rectangle 1 starts from byte 4
    // and ends at byte 20.
    const u8 *from = record + 4 * n, *to = record + 4 * (RECT_ARRAY_COUNT + n);
    for (u32 i = 0; i < 4; i++) {
      rects[n].current[i] = from[i] * 128;
      rects[n].increment[i] = Increment(from[i], to[i], fade->steps);
      rects[n].end[i] = to[i];
    }
  }
  w->rects = rects;
  w->count = RECT_ARRAY_COUNT;
  w->stepsLeft = fade->steps;
  w->framesPerStep = fade->framesPerStep;
  w->frameCounter = 0;
  w->endCovered = endCovered;
  w->records = fade->windowRegisterRecords;
  w->slots = fade->hblankSlots;
  w->heapId = fade->heapId;
  RecomputeRects(w);
  ScanlineWindows_QueueCopy(&w->header);
  const ScanlineWindowSet &s = w->header.sets[0];
  WipeWindow_SetPlanesAndPosition(w->records, PLANES_ALL, PLANES_BACKDROP, 0, fade->screen, s.backLeft[0], 0,
                                  s.backRight[0], WIPE_LINES, endCovered ? TRUE : FALSE);
  WipeWindow_SetVisibleWindows(w->records, 1, fade->screen, endCovered ? TRUE : FALSE);
  HBlankSlots_DeferInstall(w->slots, &w->header, ScanlineWindows_Handler, fade->screen, w->heapId);
  return w;
}
BOOL RectArrayStep(void *work) {
  RectArrayWork *w = static_cast<RectArrayWork *>(work);
  if (!WipeFrameDue(&w->frameCounter, w->framesPerStep)) return FALSE;
  // The last step draws no rectangles: it gives the slot back and sets the end state, which covers
  // or uncovers the whole screen.
  if (w->stepsLeft - 1 <= 0) {
    HBlankSlots_DeferRemove(w->slots, w->header.screen, w->heapId);
    WipeWindow_ApplyEndState(w->records, w->endCovered, w->header.screen);
    return TRUE;
  }
  w->stepsLeft--;
  for (u32 n = 0; n < w->count; n++)
    for (u32 i = 0; i < 4; i++) w->rects[n].current[i] += w->rects[n].increment[i];
  RecomputeRects(w);
  ScanlineWindows_QueueCopy(&w->header);
  return FALSE;
}
void RectArrayFree(void *work) {
  RectArrayWork *w = static_cast<RectArrayWork *>(work);
  // The header's address is the one the copy and the install were queued with. The tables are
  // freed after this, and the work last, since it holds the pointers to the others.
  WipeTasks_CancelFor(&w->header);
  Heap_Free(w->rects);
  ScanlineWindows_Free(&w->header);
  Heap_Free(w);
}

// A rectangle, then lines (or the other way round).
void *RectThenLinesSetUp(FadeWork *fade) {
  const u8 *record = ScreenFade_GetParams(fade->fadeType);
  const RectWipeParams rect = ReadRect(record);
  RectThenLinesWork *w = static_cast<RectThenLinesWork *>(WipeAlloc(fade, sizeof(RectThenLinesWork)));
  if (!w) {
    WipeFailEnd(fade, fade->isFadeOut);
    return nullptr;
  }
  // The record gives the rectangle's share of the steps with 12 fraction bits: 16 steps and a
  // share of 1024 leave 4 for the rectangle and 12 for the lines.
  const s32 rectSteps = (s32)(((s64)fade->steps * (s32)Read32(record + 12)) >> 12);
  w->record = record;
  w->phase = 0;
  // A rectangle that ends covered belongs to the second half of a fade out, so the lines run
  // first.
  w->linesFirst = rect.endCovered ? 1 : 0;
  w->isFadeOut = fade->isFadeOut;
  w->secondSteps = (u8)rectSteps;
  if (!w->linesFirst) {
    RectRampInit(&w->rect, rect, fade, rectSteps);
    w->secondSteps = (u8)(fade->steps - rectSteps);
  } else {
    LineEntry entries[RECT_THEN_LINES_ENTRIES];
    u32 endCovered;
    const u32 count = ReadPattern(record + 16, RECT_THEN_LINES_ENTRIES, entries, &endCovered);
    // The remainder matches the cut to one byte in secondSteps, so the two parts add up to the
    // fade's steps.
    LineTogglesInit(&w->lines, entries, count, endCovered, fade, fade->steps - (rectSteps % 256));
  }
  // The second part's set-up needs the fade's screen, heap and records.
  w->rect.screen = fade->screen;
  w->lines.heapId = fade->heapId;
  w->lines.records = fade->windowRegisterRecords;
  w->lines.slots = fade->hblankSlots;
  w->lines.planes.screen = (u8)fade->screen;
  w->lines.framesPerStep = fade->framesPerStep;
  return w;
}
BOOL RectThenLinesStep(void *work) {
  RectThenLinesWork *w = static_cast<RectThenLinesWork *>(work);
  // A short-lived fade carrying the five members the two set-up functions read; they keep no
  // pointer to it. If either starts reading another member, it must be filled in here as well.
  FadeWork fade = {};
  fade.screen = w->rect.screen;
  fade.heapId = w->lines.heapId;
  fade.framesPerStep = w->lines.framesPerStep;
  fade.windowRegisterRecords = w->lines.records;
  fade.hblankSlots = w->lines.slots;
  switch (w->phase) {
  case 0:
    if (!w->linesFirst) {
      if (!RectRampStep(&w->rect)) return FALSE;
      LineEntry entries[RECT_THEN_LINES_ENTRIES];
      u32 endCovered;
      const u32 count = ReadPattern(w->record + 16, RECT_THEN_LINES_ENTRIES, entries, &endCovered);
      // LineTogglesInit clears the whole line work before filling it, which is why the heap,
      // records and slots were copied out of it above.
      LineTogglesInit(&w->lines, entries, count, endCovered, &fade, w->secondSteps);
    } else {
      if (!LineTogglesStep(&w->lines)) return FALSE;
      // The rectangle is read again from the record, which must therefore stay valid for the whole
      // fade.
      RectRampInit(&w->rect, ReadRect(w->record), &fade, w->secondSteps);
    }
    w->phase = 1;
    return FALSE;
  case 1:
    if (!(w->linesFirst ? RectRampStep(&w->rect) : LineTogglesStep(&w->lines))) return FALSE;
    w->phase = 2;
    WipeWindow_ApplyEndState(fade.windowRegisterRecords, w->isFadeOut, fade.screen);
    return TRUE;
  default: return TRUE;
  }
}
void RectThenLinesFree(void *work) {
  RectThenLinesWork *w = static_cast<RectThenLinesWork *>(work);
  // The line table lies in the middle of this work, so cancelling by the work's address, as
  // WipeFreeWork does, would miss its tasks.
  WipeTasks_CancelFor(&w->lines.planes);
  Heap_Free(w);
}

} // namespace

BOOL FadeLineToggles(FadeWork *fade) {
  return WipeRun(fade, LinesSetUp, LinesStep, WipeFreeWork);
}
BOOL FadeRectRamp(FadeWork *fade) { return WipeRun(fade, RectSetUp, RectStep, WipeFreeWork); }
BOOL FadeTwoRectRamps(FadeWork *fade) { return WipeRun(fade, TwoRectSetUp, TwoRectStep, WipeFreeWork); }
BOOL FadeRectArray(FadeWork *fade) { return WipeRun(fade, RectArraySetUp, RectArrayStep, RectArrayFree); }
BOOL FadeRectThenLines(FadeWork *fade) {
  return WipeRun(fade, RectThenLinesSetUp, RectThenLinesStep, RectThenLinesFree);
}

} // namespace QZ_NS

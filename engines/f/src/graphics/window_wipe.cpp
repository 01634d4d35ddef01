// The wipe families. Each builds its work from the kind's record at state
// 0, steps it every F frames in state 1 and applies its final window state
// when done, and frees the work in state 2. Coordinates and radii that
// advance by fractions keep 7 fraction bits.
#include "f/window_wipe.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "fx/fx.h"
#include "fx/fx_trig.h"

#include "f/heap.h"
#include "f/services.h"
#include "f/sys_task.h"

namespace QZ_NS {

namespace {

// FULL_ANGLE_QUARTER is one short of a quarter of the 65536-unit circle: at 16384 the cosine, and
// so the divisor in Tan, would be 0.
enum : u32 {
  LINES = HW_WINDOW_LINES,
  FULL_ANGLE_QUARTER = 16383,
  LENS_TABLE_MAX = LINES - 1,
  BANDS = 4,
};

// One moving window rectangle, its values in the order x1, y1, x2, y2. `cur` and `delta` have 7
// fraction bits, `end` is in whole pixels, and `steps` counts down.
struct RectAnim {
  s32 cur[4];
  s32 delta[4];
  u8 end[4];
  u32 steps;
  u32 frames;
  u32 counter;
  u32 window;
  u32 screen;
};

struct RectWork {
  RectAnim rect;
  // Drive reads `covered` from whichever work type it is given, so a new one needs the field as
  // well.
  u32 covered;
};

struct TwoRectWork {
  RectAnim a;
  RectAnim b;
  u32 covered;
};

// A run of lines swept from start to end; a start above the end sweeps upward.
struct LineSegment {
  u8 start;
  u8 end;
  u16 value;
};

struct LineMaskParams {
  u32 count;
  u32 mode;
  LineSegment segments[LINE_MASK_SEGMENTS_MAX];
};

// A table's swap after the next vertical blank, which takes what was drawn
// since. The work keeps it, so that a work freed before that blank (a wipe
// finished in the frame it stepped) takes its swap with it.
struct PendingSwap {
  SysTask *task;
  SysTaskFunc swap;
  void *table;
};

void RunSwap(SysTask *task, void *param) {
  PendingSwap *p = (PendingSwap *)param;
  // Cleared before the swap runs, so that CancelSwap does not delete a task that has had its turn
  // and the next step can queue again.
  p->task = nullptr;
  p->swap(task, p->table);
}

void QueueSwap(PendingSwap *p, SysTaskFunc swap, void *table) {
  if (p->task) return;
  p->swap = swap;
  p->table = table;
  p->task = SysTask_ExecuteAfterVBlank(RunSwap, p, HW_WINDOW_SWAP_PRIORITY);
}

void CancelSwap(PendingSwap *p) {
  if (p->task) SysTask_Delete(p->task);
  p->task = nullptr;
}

struct LineMaskAnim {
  LineMaskTable table;
  LineMaskParams params;
  u32 steps;
  u32 taken;
  u32 frames;
  u32 counter;
  PendingSwap swap;
};

struct LineMaskWork {
  LineMaskAnim lines;
  u32 covered;
};

// The span families share one work record.
struct SpanWork {
  WindowSpanUser user;
  s32 pos;  // radius or angle
  s32 delta;
  s32 start;
  s32 end;
  // Steps left to go for shapes that move by a delta; for those that turn, the fixed total that
  // `taken` climbs to.
  u32 steps;
  u32 taken;
  u32 frames;
  u32 counter;
  s16 cx, cy;
  s32 (*bands)[3][4];  // current, delta, end per band rectangle
  u32 covered;
  PendingSwap swap;
};

struct RectLinesWork {
  RectAnim rect;
  LineMaskAnim lines;
  u32 order;
  u32 phase;
  u32 rectSteps;
  u32 covered;
};

s32 Clamp255(s32 v) { return v < 0 ? 0 : v > 255 ? 255 : v; }

u16 Read16(const u8 *p) { return (u16)(p[0] | (p[1] << 8)); }
u32 Read32(const u8 *p) { return (u32)p[0] | (u32)p[1] << 8 | (u32)p[2] << 16 | (u32)p[3] << 24; }

// tan(a) with 12 fraction bits, from the sine and cosine tables.
s32 Tan(u32 angle) { return FX_Div(FX_SinIdx((int)(angle & 0xFFFF)), FX_CosIdx((int)(angle & 0xFFFF))); }
// t has 12 fraction bits and k none: 4096 times 96 gives 96. Near a quarter turn t is large, so
// the product is taken in 64 bits.
s32 TanTimes(s32 t, s32 k) { return (s32)(((s64)t * k) >> 12); }

// Every F-th call does the step's work.
BOOL FrameDue(u32 *counter, u32 frames) {
  // With F = 2 the first call is false and the second true; F = 0 and F = 1 both make every call
  // due.
  if (++*counter < frames) return FALSE;
  *counter = 0;
  return TRUE;
}

// ---------------------------------------------------------------- windows

void SetupWindow(ScreenFadeState *s, BOOL deferred, u32 window, u32 inside, u32 outside, u32 x1, u32 y1, u32 x2,
                 u32 y2) {
  // Deferred settings go into the fade's requests, the others straight to the Set functions.
  // SpanWipe and RectWipe pass their ends-covered flag here, so a covering wipe defers its first
  // windows.
  if (deferred) {
    RequestHardwareWindowMaskInsidePlane(s->requests, inside, FALSE, window, s->screen);
    RequestHardwareWindowMaskOutsidePlane(s->requests, outside, FALSE, s->screen);
    RequestHardwareWindowDimensions(s->requests, x1, y1, x2, y2, window, s->screen);
  } else {
    SetHardwareWindowMaskInsidePlane(inside, FALSE, window, s->screen);
    SetHardwareWindowMaskOutsidePlane(outside, FALSE, s->screen);
    SetHardwareWindowDimensions(x1, y1, x2, y2, window, s->screen);
  }
}

void SetupVisible(ScreenFadeState *s, BOOL deferred, u32 mask) {
  if (deferred)
    RequestVisibleHardwareWindows(s->requests, mask, s->screen);
  else
    SetVisibleHardwareWindows(mask, s->screen);
}

u32 VisibleMask(u32 window) { return window ? 2 : 1; }

// Covered: only the backdrop shows; revealed: all windows off.
void ApplyFinalWindows(ScreenFadeState *s, BOOL covered) {
  if (!covered) {
    RequestVisibleHardwareWindows(s->requests, 0, s->screen);
    return;
  }
  // Window 0 stays on with all its dimensions 0, so the outside mask, the backdrop alone, rules
  // the screen.
  RequestVisibleHardwareWindows(s->requests, 1, s->screen);
  RequestHardwareWindowMaskInsidePlane(s->requests, HW_WINDOW_MASK_ALL, FALSE, 0, s->screen);
  RequestHardwareWindowDimensions(s->requests, 0, 0, 0, 0, 0, s->screen);
  RequestHardwareWindowMaskOutsidePlane(s->requests, HW_WINDOW_MASK_BACKDROP, FALSE, s->screen);
}

// The work from the fade's heap; without it the wipe ends in its end state.
void *AllocWork(ScreenFadeState *s, u32 size, BOOL covered) {
  void *work = Heap_Alloc(s->heapId, size);
  if (work == nullptr) {
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": no room in heap %u for the work of fade kind %u: it ends at once\n",
                 s->heapId, s->kind);
    ApplyFinalWindows(s, covered);
    return nullptr;
  }
  // The zeros count: CancelSwap takes a null task as no swap queued, and SpanFree a null `bands`
  // as nothing to free.
  std::memset(work, 0, size);
  return work;
}

// ---------------------------------------------------------------- rectangle

RectWipeParams ReadRect(const u8 *p) {
  RectWipeParams r;
  std::memcpy(&r, p, sizeof r);
  return r;
}

void RectAnim_Start(RectAnim *a, ScreenFadeState *s, const RectWipeParams &p, u32 steps, BOOL deferred) {
  a->steps = steps ? steps : 1;
  a->frames = s->framesPerStep;
  a->counter = 0;
  a->window = p.window ? 1 : 0;
  a->screen = s->screen;
  for (int i = 0; i < 4; i++) {
    a->cur[i] = p.start[i] << 7;
    // The division drops its remainder: 0 to 255 in 7 steps moves 4662 a step, and seven of them
    // reach 32634, which is pixel 254. For that reason RectAnim_Step takes the last position from
    // `end`.
    a->delta[i] = ((p.end[i] - p.start[i]) << 7) / (s32)a->steps;
    a->end[i] = p.end[i];
  }
  SetupWindow(s, deferred, a->window, p.insideMask, p.outsideMask, p.start[0], p.start[1], p.start[2], p.start[3]);
}

BOOL RectAnim_Step(RectAnim *a, ScreenFadeState *s) {
  if (!FrameDue(&a->counter, a->frames)) return FALSE;
  // N steps give N - 1 moved positions and then the exact end. `steps` stays at 1 from there on,
  // so a further due call would report the end again.
  if (a->steps <= 1) {
    RequestHardwareWindowDimensions(s->requests, a->end[0], a->end[1], a->end[2], a->end[3], a->window, a->screen);
    return TRUE;
  }
  a->steps--;
  for (int i = 0; i < 4; i++) a->cur[i] += a->delta[i];
  RequestHardwareWindowDimensions(s->requests, (u32)(a->cur[0] / 128), (u32)(a->cur[1] / 128),
                                  (u32)(a->cur[2] / 128), (u32)(a->cur[3] / 128), a->window, a->screen);
  return FALSE;
}

// ---------------------------------------------------------------- line mask

LineMaskParams ReadLineMask(const u8 *p, u32 maxSegments) {
  LineMaskParams m{};
  m.count = Read16(p);
  m.mode = Read16(p + 2) ? LINE_MASK_MODE_COVER : LINE_MASK_MODE_REVEAL;
  if (m.count > maxSegments) {
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": a line mask wipe of %u segments keeps %u\n", m.count, maxSegments);
    m.count = maxSegments;
  }
  for (u32 i = 0; i < m.count; i++) {
    const u8 *e = p + 4 + 4 * i;
    m.segments[i] = {e[0], e[1], Read16(e + 2)};
  }
  return m;
}

void LineMaskAnim_Start(LineMaskAnim *a, ScreenFadeState *s, const LineMaskParams &p, u32 steps) {
  a->params = p;
  a->steps = steps;
  a->taken = 0;
  a->frames = s->framesPerStep;
  a->counter = 0;
  const BOOL cover = p.mode == LINE_MASK_MODE_COVER;
  a->table.count = 1;
  a->table.screen = (u8)s->screen;
  a->table.block[0].window = 0;
  // Both copies start out alike, 0 when covering and 1 when revealing, and are filled before the
  // H-blank handler is asked for, so that it has defined lines to read before the first swap.
  std::memset(a->table.block[0].back, cover ? 0 : 1, LINES);
  std::memset(a->table.block[0].front, cover ? 0 : 1, LINES);
  RequestEnableScreenHBlank(s->hblanks, &a->table, LineMaskHBlank, s->screen, s->heapId);
  // The masks trade places: covering shows the backdrop inside the window, revealing shows it
  // outside.
  SetupWindow(s, cover, 0, cover ? HW_WINDOW_MASK_BACKDROP : HW_WINDOW_MASK_ALL,
              cover ? HW_WINDOW_MASK_ALL : HW_WINDOW_MASK_BACKDROP, 0, 0, 0, 0);
  SetupVisible(s, cover, 1);
}

void DrawSegment(u8 *lines, const LineSegment &seg, u32 k, u32 n) {
  const s32 s = seg.start > LINES ? (s32)LINES : seg.start, e = seg.end > LINES ? (s32)LINES : seg.end;
  const u8 v = seg.value ? 1 : 0, o = v ? 0 : 1;
  const s32 c = s + ((e - s) * (s32)k) / (s32)n;
  if (s <= e) {
    for (s32 i = s; i < e; i++) lines[i] = i < c ? v : o;
  } else {
    for (s32 i = e; i < s; i++) lines[i] = i < c ? o : v;
  }
}

void LineMaskAnim_Release(LineMaskAnim *a) { CancelSwap(&a->swap); }

BOOL LineMaskAnim_Step(LineMaskAnim *a, ScreenFadeState *s) {
  if (!FrameDue(&a->counter, a->frames)) return FALSE;
  // N steps are N drawings, with the end on due call N + 1; with 0 steps the first due call ends
  // the animation.
  if (a->steps < a->taken + 1) {
    RequestDisableScreenHBlank(s->hblanks, s->screen, s->heapId);
    return TRUE;
  }
  a->taken++;
  // A step redraws its segments whole in the back copy, so on lines that two segments share the
  // later one wins.
  for (u32 i = 0; i < a->params.count; i++) DrawSegment(a->table.block[0].back, a->params.segments[i], a->taken, a->steps);
  QueueSwap(&a->swap, LineMaskTable_Swap, &a->table);
  return FALSE;
}

// ---------------------------------------------------------------- span shapes

void CircleSpans(SpanWork *w) {
  WindowSpanTable *t = &w->user.tables[0];
  const s32 r = w->pos / 128, cx = w->cx, cy = w->cy;
  for (s32 i = 0; i < (s32)LINES; i++) {
    if (cy < i && i <= 2 * cy) {
      t->backX1[i] = t->backX1[2 * cy - i];
      t->backX2[i] = t->backX2[2 * cy - i];
      continue;
    }
    const s32 dy = i > cy ? i - cy : cy - i;
    if (dy >= r) {
      t->backX1[i] = t->backX2[i] = 0;
      continue;
    }
    // FX_Sqrt takes 32 bits with 12 of fraction, so the difference of squares is held at the
    // largest value that fits, a half width of 724 pixels. With r = 100 and dy = 60 the root is
    // 80, and a centre at 128 gives 48 to 208.
    s64 sq = ((s64)r * r - (s64)dy * dy) << 12;
    if (sq > 0x7FFFFFFF) sq = 0x7FFFFFFF;
    const s32 h = FX_Sqrt((FX_fx32)sq) >> 12;
    s32 x1 = cx - h;
    if (x1 < 0) x1 = 0;
    s32 x2 = x1 + 2 * h;
    if (x2 >= 256) x2 = 255;
    t->backX1[i] = (s16)x1;
    t->backX2[i] = (s16)x2;
  }
}

void FanSpans(SpanWork *w) {
  WindowSpanTable *t = &w->user.tables[0];
  const s32 tan = Tan((u32)(w->pos / 128));
  for (s32 i = 0; i < (s32)LINES; i++) {
    const s32 d = TanTimes(tan, i);
    t->backX1[i] = (s16)Clamp255(128 - d);
    t->backX2[i] = (s16)Clamp255(128 + d);
  }
}

void LensSpans(SpanWork *w) {
  WindowSpanTable *t = &w->user.tables[0];
  // wd is the half width at the middle lines, 128 at a quarter turn. k starts as an opening angle
  // in degrees that narrows as wd grows, then becomes half that angle in 65536ths of a circle. For
  // wd = 128: 256 / 21 + 1 = 13, 180 - 26 = 154 degrees, and k = 14017.
  const s32 wd = 128 * FX_SinIdx((int)(w->pos & 0xFFFF)) / 4096;
  s32 k = 180 - 2 * ((2 * wd) / 21 + 1);
  k = (k * 65535 / 360) / 2;
  const s32 tan = Tan((u32)k);
  s32 n = tan != 0 ? (128 << 12) / tan : (s32)LINES;
  if (n < 0) n = 0;
  // n is how many lines the slope takes to reach 128 pixels. A flat one asks for more than v can
  // hold, so n is capped.
  if (n >= (s32)LINES) {
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": a lens of %d lines keeps %u\n", n, LENS_TABLE_MAX);
    ErrorHandling_AssertFail();
    n = LENS_TABLE_MAX;
  }
  s32 v[LINES];
  for (s32 j = 0; j < n; j++) v[j] = TanTimes(tan, j);
  for (s32 i = 0; i < (s32)LINES / 2; i++) {
    s32 s = wd;
    if (n - (i + 1) > 0 && v[n - (i + 1)] > wd) s = v[n - (i + 1)];
    t->backX1[i] = t->backX1[LINES - 1 - i] = (s16)Clamp255(128 - s);
    t->backX2[i] = t->backX2[LINES - 1 - i] = (s16)Clamp255(128 + s);
  }
}

void BandsSpans(SpanWork *w) {
  WindowSpanTable *t = &w->user.tables[0];
  std::memset(t->backX1, 0, sizeof t->backX1);
  std::memset(t->backX2, 0, sizeof t->backX2);
  // A line has room for one span. Going from the last band to the first lets the lower-numbered
  // band win shared lines; lines without a band keep the empty span.
  for (s32 r = BANDS - 1; r >= 0; r--) {
    const s32 *cur = w->bands[r][0];
    const s32 x1 = cur[0] / 128, x2 = cur[2] / 128;
    s32 y1 = cur[1] / 128, y2 = cur[3] / 128;
    if (y1 < 0) y1 = 0;
    if (y2 > (s32)LINES) y2 = LINES;
    for (s32 y = y1; y < y2; y++) {
      t->backX1[y] = (s16)x1;
      t->backX2[y] = (s16)x2;
    }
  }
}

// The angle after `taken` updates.
s32 TurnPosition(const SpanWork *w) { return (s32)w->taken * (w->end - w->start) / (s32)w->steps + w->start; }

// Caps a half width so that 128 - v and 128 + v stay within 1 to 255.
s32 Min127(s32 v) { return v > 127 ? 127 : v; }

void PinwheelSpans(SpanWork *w) {
  WindowSpanTable *t0 = &w->user.tables[0], *t1 = &w->user.tables[1];
  const s32 a = TurnPosition(w), b = a % (s32)FULL_ANGLE_QUARTER;
  const BOOL past = a > (s32)FULL_ANGLE_QUARTER - 1;
  const s32 tanB = Tan((u32)b), tanRest = Tan((u32)(FULL_ANGLE_QUARTER - b));
  for (s32 i = 0; i < (s32)LINES / 2; i++) {
    s32 c;
    if (past) {
      t0->backX1[LINES - 1 - i] = 0;
      c = 255;
    } else {
      const s32 d = Min127(TanTimes(tanB, 96 - i));
      t0->backX1[LINES - 1 - i] = (s16)(128 - d);
      c = 128 + d;
    }
    t0->backX2[LINES - 1 - i] = 128;
    t1->backX1[i] = 128;
    t1->backX2[i] = (s16)c;
  }
  for (s32 j = LINES / 2; j < (s32)LINES; j++) {
    if (past) {
      // The span runs from the blade's edge out to the screen's side. As b grows the remaining
      // angle and e shrink, and the span widens towards the centre.
      const s32 e = Min127(TanTimes(tanRest, j - 96));
      t0->backX1[LINES - 1 - j] = 0;
      t0->backX2[LINES - 1 - j] = (s16)(128 - e);
      t1->backX1[j] = (s16)(128 + e);
      t1->backX2[j] = 255;
    } else {
      t0->backX1[LINES - 1 - j] = t0->backX2[LINES - 1 - j] = 128;
      t1->backX1[j] = t1->backX2[j] = 128;
    }
  }
}

void HourglassSpans(SpanWork *w) {
  WindowSpanTable *t0 = &w->user.tables[0], *t1 = &w->user.tables[1];
  const u16 b = (u16)TurnPosition(w);
  // Four blades, mirrored left to right and top to bottom. Their inner edges lie at angle b from
  // the vertical and their outer ones at b from the horizontal: at 0 they fill 1 to 255, and near
  // 8192 the edges meet and close them.
  const s32 tanB = Tan(b), tanRest = Tan((u32)(FULL_ANGLE_QUARTER - b));
  for (s32 i = 0; i < (s32)LINES / 2; i++) {
    const s32 e = Min127(TanTimes(tanB, 96 - i)), f = Min127(TanTimes(tanRest, 96 - i));
    for (s32 line : {i, (s32)LINES - 1 - i}) {
      t0->backX1[line] = (s16)(128 - f);
      t0->backX2[line] = (s16)(128 - e);
      t1->backX1[line] = (s16)(128 + e);
      t1->backX2[line] = (s16)(128 + f);
    }
  }
}

enum class Span { Circle, Fan, Lens, Bands, Pinwheel, Hourglass };

void ComputeSpans(SpanWork *w, Span shape) {
  switch (shape) {
    case Span::Circle: CircleSpans(w); break;
    case Span::Fan: FanSpans(w); break;
    case Span::Lens: LensSpans(w); break;
    case Span::Bands: BandsSpans(w); break;
    case Span::Pinwheel: PinwheelSpans(w); break;
    case Span::Hourglass: HourglassSpans(w); break;
  }
}

// Shapes that step by a position: "N below k + 1" ends them, the N-th update
// draws the end; the others end when N is 1 or less.
BOOL CountsUp(Span shape) { return shape == Span::Pinwheel || shape == Span::Hourglass; }

BOOL SpanStep(SpanWork *w, ScreenFadeState *s, Span shape) {
  if (!FrameDue(&w->counter, w->frames)) return FALSE;
  if (CountsUp(shape) ? w->steps < w->taken + 1 : w->steps <= 1) {
    RequestDisableScreenHBlank(s->hblanks, s->screen, s->heapId);
    return TRUE;
  }
  if (CountsUp(shape)) {
    w->taken++;
  } else {
    w->steps--;
    if (shape == Span::Bands) {
      for (u32 r = 0; r < BANDS; r++)
        for (u32 i = 0; i < 4; i++) w->bands[r][0][i] += w->bands[r][1][i];
    } else {
      w->pos += w->delta;
    }
  }
  ComputeSpans(w, shape);
  QueueSwap(&w->swap, WindowSpanTable_Swap, &w->user);
  return FALSE;
}

// Allocates the tables, computes and schedules the first spans, sets the
// windows up and asks for the screen's H-blank slot; false without tables.
BOOL SpanStart(SpanWork *w, ScreenFadeState *s, Span shape, u32 window, u32 inside, u32 outside, BOOL deferred) {
  w->steps = s->steps ? s->steps : 1;
  w->frames = s->framesPerStep;
  WindowSpanTable_Alloc(&w->user, window, s->screen, s->heapId);
  if (w->user.count == 0) return FALSE;
  // Computed before the windows are set up, because most shapes take their first dimensions from
  // these back tables, whose swap is still waiting.
  ComputeSpans(w, shape);
  QueueSwap(&w->swap, WindowSpanTable_Swap, &w->user);
  const WindowSpanTable *t0 = &w->user.tables[0];
  switch (shape) {
    case Span::Lens:
      SetupWindow(s, deferred, window, inside, outside, (u32)t0->backX1[96], 0, (u32)t0->backX2[96], LINES);
      SetupVisible(s, deferred, VisibleMask(window));
      break;
    case Span::Pinwheel:
      for (u32 i = 0; i < 2; i++) {
        const WindowSpanTable *t = &w->user.tables[i];
        SetupWindow(s, deferred, i, inside, outside, (u32)t->backX1[0], 0, (u32)t->backX2[0], LINES);
      }
      SetupVisible(s, deferred, 3);
      break;
    case Span::Hourglass:
      for (u32 i = 0; i < 2; i++) SetupWindow(s, deferred, i, inside, outside, 0, 0, 255, LINES);
      SetupVisible(s, deferred, 3);
      break;
    default:
      SetupWindow(s, deferred, window, inside, outside, (u32)t0->backX1[0], 0, (u32)t0->backX2[0], LINES);
      SetupVisible(s, deferred, VisibleMask(window));
      break;
  }
  // The handler is given a pointer into the work, so the work has to live until SpanStep asks for
  // the handler to stop.
  RequestEnableScreenHBlank(s->hblanks, &w->user, WindowSpanHBlank, s->screen, s->heapId);
  return TRUE;
}

void SpanFree(SpanWork *w) {
  // The queued swap points at the tables, so it has to go before they do.
  CancelSwap(&w->swap);
  WindowSpanTable_Free(&w->user);
  if (w->bands) Heap_Free(w->bands);
  w->bands = nullptr;
}

// ---------------------------------------------------------------- the driver

// State 0's common part: the colour as the backdrop of both screens, the
// ends-covered flag by the kind's parity.
void BeginWipe(ScreenFadeState *s) {
  SetScreenBackgroundColor(s->color);
  s->endsCovered = (s->kind & 1) == 0;
  s->brightnessKind = FALSE;
  s->state = 1;
}

// States 1-3 of every family: `step` reports the animation's end, then the
// final windows go up; `release` frees what the work holds beside itself.
template <typename Work, typename Step, typename Release>
BOOL Drive(ScreenFadeState *s, Step step, Release release) {
  Work *w = (Work *)s->work;
  switch (s->state) {
    case 1:
      if (w == nullptr || step(w)) {
        if (w) ApplyFinalWindows(s, w->covered);
        s->state = 2;
      }
      return FALSE;
    case 2:
      // The free waits for the call after the last step, so the request to stop the H-blank
      // handler is made before its tables go.
      if (w) {
        release(w);
        Heap_Free(w);
      }
      s->work = nullptr;
      s->state = 3;
      return TRUE;
    default:
      return TRUE;
  }
}

void NoRelease(void *) {}

BOOL SpanWipe(ScreenFadeState *s, Span shape) {
  if (s->state == 0) {
    const u8 *p = ScreenFade_GetWipeParams(s->kind);
    BeginWipe(s);
    u32 window, inside, outside;
    BOOL covered;
    // Gathered before the allocation, because AllocWork needs `covered` from the same record to
    // choose the end state if it fails.
    SpanWork seed{};
    if (shape == Span::Circle) {
      seed.start = (s16)Read16(p) << 7;
      seed.end = (s16)Read16(p + 2) << 7;
      seed.cx = (s16)Read16(p + 4);
      seed.cy = (s16)Read16(p + 6);
      window = p[8] ? 1 : 0, inside = p[9], outside = p[10], covered = p[11] != 0;
    } else if (shape == Span::Fan || shape == Span::Lens) {
      seed.start = Read16(p);
      seed.end = Read16(p + 2);
      window = p[4] ? 1 : 0, inside = p[5], outside = p[6], covered = p[7] != 0;
      // Fan angles get 7 fraction bits like the radii; the lens moves in whole angle units, since
      // LensSpans uses `pos` as it is.
      if (shape == Span::Fan) seed.start <<= 7, seed.end <<= 7;
    } else if (shape == Span::Bands) {
      window = 0, inside = HW_WINDOW_MASK_ALL, outside = HW_WINDOW_MASK_BACKDROP, covered = s->kind == 28;
    } else {
      seed.start = Read16(p);
      seed.end = Read16(p + 2);
      window = 2, inside = p[4], outside = p[5], covered = Read16(p + 6) != 0;
    }
    SpanWork *w = (SpanWork *)AllocWork(s, sizeof(SpanWork), covered);
    s->work = w;
    if (w == nullptr) {
      s->state = 2;
      return FALSE;
    }
    *w = seed;
    // Set after the copy above, which brings in the seed's 0.
    w->covered = covered;
    const s32 steps = (s32)(s->steps ? s->steps : 1);
    w->pos = w->start;
    // A radius from 0 to 160 in 16 steps is 20480 / 16 = 1280, or 10 pixels a step. The turning
    // shapes go by `taken` instead.
    w->delta = (w->end - w->start) / steps;
    if (shape == Span::Bands) {
      w->bands = (s32(*)[3][4])Heap_Alloc(s->heapId, BANDS * sizeof *w->bands);
      if (w->bands == nullptr) {
        std::fprintf(stderr, "qzport: " QZ_NS_STR ": no room in heap %u for the bands of fade kind %u\n", s->heapId,
                     s->kind);
        ErrorHandling_AssertFail();
        ApplyFinalWindows(s, covered);
        s->state = 2;
        return FALSE;
      }
      for (u32 r = 0; r < BANDS; r++)
        for (u32 i = 0; i < 4; i++) {
          // The record holds the four start rectangles, then the four ends, one byte a value: band
          // 1's x2 goes from byte 6 to byte 22.
          const s32 a = p[4 * r + i], b = p[16 + 4 * r + i];
          w->bands[r][0][i] = a << 7;
          w->bands[r][1][i] = ((b - a) << 7) / steps;
          w->bands[r][2][i] = b << 7;
        }
    }
    if (!SpanStart(w, s, shape, window, inside, outside, covered)) {
      std::fprintf(stderr, "qzport: " QZ_NS_STR ": no room in heap %u for the spans of fade kind %u: it ends at once\n",
                   s->heapId, s->kind);
      ApplyFinalWindows(s, covered);
      s->state = 2;
    }
    return FALSE;
  }
  return Drive<SpanWork>(s, [&](SpanWork *w) { return SpanStep(w, s, shape); }, SpanFree);
}

} // namespace

BOOL RectWipe(ScreenFadeState *s) {
  if (s->state == 0) {
    const RectWipeParams p = ReadRect(ScreenFade_GetWipeParams(s->kind));
    BeginWipe(s);
    RectWork *w = (RectWork *)AllocWork(s, sizeof(RectWork), p.endsCovered);
    s->work = w;
    if (w == nullptr) {
      s->state = 2;
      return FALSE;
    }
    w->covered = p.endsCovered != 0;
    RectAnim_Start(&w->rect, s, p, s->steps, p.endsCovered);
    SetupVisible(s, p.endsCovered, VisibleMask(w->rect.window));
    return FALSE;
  }
  return Drive<RectWork>(s, [&](RectWork *w) { return RectAnim_Step(&w->rect, s); }, NoRelease);
}

BOOL TwoRectWipe(ScreenFadeState *s) {
  if (s->state == 0) {
    const u8 *p = ScreenFade_GetWipeParams(s->kind);
    const RectWipeParams a = ReadRect(p), b = ReadRect(p + sizeof(RectWipeParams));
    BeginWipe(s);
    TwoRectWork *w = (TwoRectWork *)AllocWork(s, sizeof(TwoRectWork), a.endsCovered);
    s->work = w;
    if (w == nullptr) {
      s->state = 2;
      return FALSE;
    }
    w->covered = a.endsCovered != 0;
    RectAnim_Start(&w->a, s, a, s->steps, a.endsCovered);
    // The first record alone decides the wipe's end state and how visibility is set; the flag in b
    // chooses just how its own window is set up.
    RectAnim_Start(&w->b, s, b, s->steps, b.endsCovered);
    SetupVisible(s, a.endsCovered, 3);
    return FALSE;
  }
  return Drive<TwoRectWork>(s,
                            [&](TwoRectWork *w) {
                              // Both steps run into variables first; with `&&` on the calls
                              // themselves, b would stand still until a was done.
                              const BOOL doneA = RectAnim_Step(&w->a, s);
                              const BOOL doneB = RectAnim_Step(&w->b, s);
                              return doneA && doneB;
                            },
                            NoRelease);
}

BOOL LineMaskWipe(ScreenFadeState *s) {
  if (s->state == 0) {
    const LineMaskParams p = ReadLineMask(ScreenFade_GetWipeParams(s->kind), LINE_MASK_SEGMENTS_MAX);
    BeginWipe(s);
    LineMaskWork *w = (LineMaskWork *)AllocWork(s, sizeof(LineMaskWork), p.mode);
    s->work = w;
    if (w == nullptr) {
      s->state = 2;
      return FALSE;
    }
    w->covered = p.mode == LINE_MASK_MODE_COVER;
    LineMaskAnim_Start(&w->lines, s, p, s->steps);
    return FALSE;
  }
  return Drive<LineMaskWork>(s, [&](LineMaskWork *w) { return LineMaskAnim_Step(&w->lines, s); },
                             [](LineMaskWork *w) { LineMaskAnim_Release(&w->lines); });
}

BOOL CircleWipe(ScreenFadeState *s) { return SpanWipe(s, Span::Circle); }
BOOL FanWipe(ScreenFadeState *s) { return SpanWipe(s, Span::Fan); }
BOOL LensWipe(ScreenFadeState *s) { return SpanWipe(s, Span::Lens); }
BOOL BandsWipe(ScreenFadeState *s) { return SpanWipe(s, Span::Bands); }
BOOL PinwheelWipe(ScreenFadeState *s) { return SpanWipe(s, Span::Pinwheel); }
BOOL HourglassWipe(ScreenFadeState *s) { return SpanWipe(s, Span::Hourglass); }

// R = N * ratio steps of the rectangle, the rest of lines, in the record's
// order; an R of 0 leaves the rectangle phase out.
BOOL RectLinesWipe(ScreenFadeState *s) {
  if (s->state == 0) {
    const u8 *p = ScreenFade_GetWipeParams(s->kind);
    const RectWipeParams rect = ReadRect(p);
    const u32 ratio = Read32(p + sizeof(RectWipeParams));
    const LineMaskParams lines = ReadLineMask(p + sizeof(RectWipeParams) + 4, RECT_LINES_SEGMENTS_MAX);
    BeginWipe(s);
    const BOOL covered = s->kind == 40;
    RectLinesWork *w = (RectLinesWork *)AllocWork(s, sizeof(RectLinesWork), covered);
    s->work = w;
    if (w == nullptr) {
      s->state = 2;
      return FALSE;
    }
    w->covered = covered;
    // The rectangle's flag gives the order of the phases here, not the end state, which the kind
    // decides above.
    w->order = rect.endsCovered ? 1 : 0;
    w->rectSteps = (u32)(((u64)s->steps * ratio) >> 12);
    if (w->rectSteps > s->steps) w->rectSteps = s->steps;
    w->lines.params = lines;
    w->phase = 0;
    if (w->order == 0) {
      if (w->rectSteps >= 1) {
        RectAnim_Start(&w->rect, s, rect, w->rectSteps, FALSE);
        SetupVisible(s, FALSE, VisibleMask(w->rect.window));
      } else {
        w->phase = 1;
      }
      if (w->phase == 1) LineMaskAnim_Start(&w->lines, s, lines, s->steps - w->rectSteps);
    } else {
      LineMaskAnim_Start(&w->lines, s, lines, s->steps - (w->rectSteps % 256));
    }
    return FALSE;
  }
  return Drive<RectLinesWork>(
      s,
      [&](RectLinesWork *w) {
        const u8 *p = ScreenFade_GetWipeParams(s->kind);
        const RectWipeParams rect = ReadRect(p);
        if (w->order == 0) {
          if (w->phase == 0) {
            if (RectAnim_Step(&w->rect, s)) {
              // The lines take over in the same call that ends the rectangle, but with their
              // counter at 0, so their first drawing waits for their own due call.
              w->phase = 1;
              LineMaskAnim_Start(&w->lines, s, w->lines.params, s->steps - w->rectSteps);
            }
            return FALSE;
          }
          return LineMaskAnim_Step(&w->lines, s);
        }
        if (w->phase == 0) {
          if (LineMaskAnim_Step(&w->lines, s)) {
            // With no rectangle steps the lines were the whole wipe.
            if (w->rectSteps == 0) return TRUE;
            w->phase = 1;
            RectAnim_Start(&w->rect, s, rect, w->rectSteps, TRUE);
            SetupVisible(s, TRUE, VisibleMask(w->rect.window));
          }
          return FALSE;
        }
        return RectAnim_Step(&w->rect, s);
      },
      [](RectLinesWork *w) { LineMaskAnim_Release(&w->lines); });
}

} // namespace QZ_NS

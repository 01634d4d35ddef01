// The curved and angular wipes: every step recomputes both edges of each of
// the 192 lines into the back arrays, which the horizontal-blank handler
// shows from the next frame on.
#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "fx/fx.h"
#include "fx/fx_trig.h"

#include "e/heap.h"
#include "e/system.h"
#include "e/window_wipe.h"

namespace QZ_NS {

namespace {

// Angles are 16-bit indices into a turn, so QUARTER is about 90 degrees. CENTER_X plus MAX_REACH
// is 255, the last column, and HALF_LINES is half of the 192 lines.
enum : s32 {
  QUARTER = 16383,
  HALF_LINES = 96,
  CENTER_X = 128,
  MAX_REACH = 127,
  MAX_RADIUS = 512,  // past the screen's diagonal; keeps the squares in 20.12
  FULL_TURN = 65535,
};

// Every shape's work: the scanline header first (the handler's data).
struct ShapeWork {
  ScanlineHeader header;
  s32 frameCounter;
  s32 framesPerStep;
  // Kept as 0 or 1. It decides both the end state and whether the window register writes at the
  // start are deferred.
  u32 endCovered;
  u32 heapId;
  // The records and slots are borrowed from the fade; FreeShape leaves them alone.
  WindowRegisterRecords *records;
  HBlankSlots *slots;
  // circle and wedge: value x 128; hourglass: the angle
  s32 value;
  s32 increment;
  // Counts down from the fade's step count; the call that would bring it to 0 ends the wipe
  // instead of drawing.
  s32 stepsLeft;
  s32 centerX, centerY;
  // clock and double wedge
  s32 startAngle, span, steps, stepIndex;
  // rotating sector
  s32 fixedAngle, sweep;
  // Set once SectorStep has swapped the planes, since a second swap would undo the first.
  u32 exchanged;
};

// ⌊tan(a)·n⌋.
s32 TanTimes(s32 tan, s32 n) { return (s32)(((s64)tan * n) >> 12); }
// Capping a reach at 127 keeps CENTER_X + d at 255 or less and CENTER_X - d at 1 or more.
s32 Min127(s32 v) { return v < MAX_REACH ? v : MAX_REACH; }

// Touches only the back arrays; nothing shows until ScanlineWindows_QueueCopy has been called for
// the header.
void SetLine(ScanlineWindowSet &s, s32 line, s32 left, s32 right) {
  s.backLeft[line] = (s16)left;
  s.backRight[line] = (s16)right;
}

// Allocates the work and its line tables and copies what later steps need from the fade. A window
// of 2 is passed by the shapes that fill two sets, one for each side of the centre. On null the
// fade has already been ended, so a set-up just returns null too.
ShapeWork *NewShape(FadeWork *fade, u32 window, u32 endCovered) {
  ShapeWork *w = static_cast<ShapeWork *>(WipeAlloc(fade, sizeof(ShapeWork)));
  // If the tables fail after the work was allocated, the work is released here, so both failures
  // reach the same exit below.
  if (w && !ScanlineWindows_Alloc(&w->header, window, fade->screen, fade->heapId)) {
    Heap_Free(w);
    w = nullptr;
  }
  if (!w) {
    WipeFailEnd(fade, endCovered);
    return nullptr;
  }
  w->framesPerStep = fade->framesPerStep;
  w->endCovered = endCovered ? 1 : 0;
  w->heapId = fade->heapId;
  w->records = fade->windowRegisterRecords;
  w->slots = fade->hblankSlots;
  return w;
}

// The set-up's common end: the first shape shown from the next frame, the
// windows' planes and start position, the handler installed after the wait.
void StartShape(ShapeWork *w, u32 inside, u32 outside, s32 startLine, bool fullStart) {
  // The caller must have computed the first shape by now, because this queues the back arrays and
  // the loop below reads edges from them.
  ScanlineWindows_QueueCopy(&w->header);
  const BOOL deferred = w->endCovered ? TRUE : FALSE;
  const u32 screen = w->header.screen;
  for (u32 i = 0; i < w->header.setCount; i++) {
    const ScanlineWindowSet &s = w->header.sets[i];
    // A full start opens each window over the whole screen. Otherwise the window starts with the
    // edges of startLine, which is 0 for most shapes and the middle line for the hourglass.
    if (fullStart)
      WipeWindow_SetPlanesAndPosition(w->records, inside, outside, s.window, screen, 0, 0, 255, WIPE_LINES, deferred);
    else
      WipeWindow_SetPlanesAndPosition(w->records, inside, outside, s.window, screen, s.backLeft[startLine], 0,
                                      s.backRight[startLine], WIPE_LINES, deferred);
  }
  // The mask has one bit per window: two sets give 3, a single set on window 1 gives 2.
  WipeWindow_SetVisibleWindows(w->records, w->header.setCount == 2 ? 3u : 1u << w->header.sets[0].window, screen,
                               deferred);
  // The handler gets the header as its data, so the work block must outlive the handler's
  // installation.
  HBlankSlots_DeferInstall(w->slots, &w->header, ScanlineWindows_Handler, screen, w->heapId);
  w->frameCounter = 0;
}

// The last step removes the handler and applies the end state.
BOOL EndShape(ShapeWork *w) {
  HBlankSlots_DeferRemove(w->slots, w->header.screen, w->heapId);
  WipeWindow_ApplyEndState(w->records, w->endCovered, w->header.screen);
  return TRUE;
}

// The ramp rule of the circle, the wedge and the hourglass: the end comes
// one step after the last value computed.
BOOL RampStep(ShapeWork *w, void (*compute)(ShapeWork *)) {
  if (!WipeFrameDue(&w->frameCounter, w->framesPerStep)) return FALSE;
  // With 4 steps, the set-up draws the first value, three due calls draw the next three, and the
  // fourth due call ends the wipe. The value after the last increment is therefore not drawn; the
  // end state takes its place.
  if (w->stepsLeft - 1 <= 0) return EndShape(w);
  w->stepsLeft--;
  w->value += w->increment;
  compute(w);
  ScanlineWindows_QueueCopy(&w->header);
  return FALSE;
}

// Queued tasks are cancelled first, because they refer to the header and its arrays. Only then can
// the arrays go, and last the work block that contains the header.
void FreeShape(void *work) {
  ShapeWork *w = static_cast<ShapeWork *>(work);
  WipeTasks_CancelFor(&w->header);
  ScanlineWindows_Free(&w->header);
  Heap_Free(w);
}

// ---------------------------------------------------------------- circle

void ComputeCircle(ShapeWork *w) {
  ScanlineWindowSet &s = w->header.sets[0];
  // The value carries the radius times 128, so fractions of a pixel add up between steps.
  s32 r = w->value / 128;
  if (r < 0) r = 0;
  // At 512 the square is 262144, or 2^30 in 20.12, which still fits a signed 32-bit value.
  if (r > MAX_RADIUS) r = MAX_RADIUS;
  const s32 cx = w->centerX, cy = w->centerY;
  for (s32 y = 0; y < (s32)WIPE_LINES; y++) {
    if (cy < y && y <= 2 * cy) {
      SetLine(s, y, s.backLeft[2 * cy - y], s.backRight[2 * cy - y]);
      continue;
    }
    const s32 e = y > cy ? y - cy : cy - y;
    // Lines that the circle does not reach get an empty span; a radius of 0 makes every line
    // empty.
    if (e >= r) {
      SetLine(s, y, 0, 0);
      continue;
    }
    // Half the chord by Pythagoras: radius 50 at distance 30 gives the root of 2500 - 900, so 40
    // pixels.
    const s32 h = FX_Sqrt(FX_Mul(r << 12, r << 12) - FX_Mul(e << 12, e << 12)) >> 12;
    s32 left = cx - h;
    if (left < 0) left = 0;
    s32 right = left + 2 * h;
    if (right >= 256) right = 255;
    SetLine(s, y, left, right);
  }
}

void *CircleSetUp(FadeWork *fade) {
  const u8 *p = ScreenFade_GetParams(fade->fadeType);
  CircleWipeParams c;
  std::memcpy(&c, p, sizeof c);
  ShapeWork *w = NewShape(fade, c.window, c.endCovered);
  if (!w) return nullptr;
  w->value = c.startRadius * 128;
  // Multiplying before the division keeps the fraction: radius 0 to 100 in 16 steps gives 800, or
  // 6.25 pixels per step.
  w->increment = (c.endRadius - c.startRadius) * 128 / fade->steps;
  w->stepsLeft = fade->steps;
  w->centerX = c.centerX;
  w->centerY = c.centerY;
  ComputeCircle(w);
  StartShape(w, c.insidePlanes, c.outsidePlanes, 0, false);
  return w;
}
BOOL CircleStep(void *work) { return RampStep(static_cast<ShapeWork *>(work), ComputeCircle); }

// ---------------------------------------------------------------- wedge

void ComputeWedge(ShapeWork *w) {
  ScanlineWindowSet &s = w->header.sets[0];
  // The angle is measured from the vertical to one edge, so the wedge opens by twice this amount.
  const s32 tan = WipeTan((u32)(w->value / 128));
  for (s32 y = 0; y < (s32)WIPE_LINES; y++) {
    const s32 v = TanTimes(tan, y);
    SetLine(s, y, WipeClamp255(CENTER_X - v), WipeClamp255(CENTER_X + v));
  }
}

void *WedgeSetUp(FadeWork *fade) {
  AngleWipeParams a;
  std::memcpy(&a, ScreenFade_GetParams(fade->fadeType), sizeof a);
  ShapeWork *w = NewShape(fade, a.window, a.endCovered);
  if (!w) return nullptr;
  w->value = a.startAngle * 128;
  w->increment = (a.endAngle - a.startAngle) * 128 / fade->steps;
  w->stepsLeft = fade->steps;
  ComputeWedge(w);
  StartShape(w, a.insidePlanes, a.outsidePlanes, 0, false);
  return w;
}
BOOL WedgeStep(void *work) { return RampStep(static_cast<ShapeWork *>(work), ComputeWedge); }

// ---------------------------------------------------------------- hourglass

void ComputeHourglass(ShapeWork *w) {
  ScanlineWindowSet &s = w->header.sets[0];
  // Half the width of the waist: 128 times the sine of the angle, so 64 pixels at 30 degrees.
  const s32 r = FX_Mul(FX_SinIdx(w->value & 0xFFFF), 128 << 12) >> 12;
  const s32 k = 2 * r / 21 + 1;
  // Half of (180 - 2k) degrees as an angle index. With r at 64, k is 7 and g stands for 83
  // degrees, which makes h below 15 lines.
  const s32 g = ((180 - 2 * k) * 65535 / 360) / 2;
  const s32 tanG = WipeTan((u32)g);
  s32 h = FX_Div(128 << 12, tanG) >> 12;
  // A cap as tall as the screen would leave the table: it stops at its last line.
  if (h >= (s32)WIPE_LINES) {
    QJX_AssertFail();
    h = WIPE_LINES - 1;
  }
  // A negative tangent gives a negative height, which is taken as no cap at all.
  if (h < 0) h = 0;
  for (s32 i = 0; i < HALF_LINES; i++) {
    s32 reach = r;
    const s32 n = h - 1 - i;
    if (n > 0 && TanTimes(tanG, n) > reach) reach = TanTimes(tanG, n);
    SetLine(s, i, WipeClamp255(CENTER_X - reach), WipeClamp255(CENTER_X + reach));
    SetLine(s, WIPE_LINES - 1 - i, WipeClamp255(CENTER_X - reach), WipeClamp255(CENTER_X + reach));
  }
}

void *HourglassSetUp(FadeWork *fade) {
  AngleWipeParams a;
  std::memcpy(&a, ScreenFade_GetParams(fade->fadeType), sizeof a);
  ShapeWork *w = NewShape(fade, a.window, a.endCovered);
  if (!w) return nullptr;
  // Unlike the circle and the wedge, this value is the angle itself without the factor 128, so the
  // increment below drops its remainder.
  w->value = a.startAngle;
  w->increment = (a.endAngle - a.startAngle) / fade->steps;
  w->stepsLeft = fade->steps;
  ComputeHourglass(w);
  StartShape(w, a.insidePlanes, a.outsidePlanes, HALF_LINES, false);
  return w;
}
BOOL HourglassStep(void *work) { return RampStep(static_cast<ShapeWork *>(work), ComputeHourglass); }

// ---------------------------------------------------------------- clock and double wedge

s32 SweepAngle(const ShapeWork *w) { return w->stepIndex * w->span / w->steps + w->startAngle; }

void ComputeClock(ShapeWork *w) {
  ScanlineWindowSet &s0 = w->header.sets[0], &s1 = w->header.sets[1];
  // b is the angle within the current quarter, and past tells that the first quarter is already
  // filled.
  const s32 a = SweepAngle(w), b = a % QUARTER;
  const bool past = a >= QUARTER;
  const s32 tanB = WipeTan((u32)b), tanRest = WipeTan((u32)(QUARTER - b));
  for (s32 i = 0; i < HALF_LINES; i++) {
    if (past) {
      SetLine(s0, WIPE_LINES - 1 - i, 0, CENTER_X);
      SetLine(s1, i, CENTER_X, 255);
    } else {
      const s32 d = Min127(TanTimes(tanB, HALF_LINES - i));
      SetLine(s0, WIPE_LINES - 1 - i, WipeClamp255(CENTER_X - d), CENTER_X);
      SetLine(s1, i, CENTER_X, WipeClamp255(CENTER_X + d));
    }
  }
  for (s32 j = HALF_LINES; j < (s32)WIPE_LINES; j++) {
    if (past) {
      // In the second quarter the span runs from the hand to the screen's edge. The complementary
      // angle makes the reach start large and shrink, so the span grows outwards-in until it meets
      // the centre.
      const s32 d = Min127(TanTimes(tanRest, j - HALF_LINES));
      SetLine(s0, WIPE_LINES - 1 - j, 0, WipeClamp255(CENTER_X - d));
      SetLine(s1, j, WipeClamp255(CENTER_X + d), 255);
    } else {
      // Before the second quarter these quadrants have zero width.
      SetLine(s0, WIPE_LINES - 1 - j, CENTER_X, CENTER_X);
      SetLine(s1, j, CENTER_X, CENTER_X);
    }
  }
}

void ComputeDoubleWedge(ShapeWork *w) {
  ScanlineWindowSet &s0 = w->header.sets[0], &s1 = w->header.sets[1];
  const s32 a = SweepAngle(w);
  const s32 tanA = WipeTan((u32)a), tanRest = WipeTan((u32)(QUARTER - a));
  for (s32 i = 0; i < HALF_LINES; i++) {
    const s32 e = Min127(TanTimes(tanA, HALF_LINES - i)), f = Min127(TanTimes(tanRest, HALF_LINES - i));
    for (s32 line : {i, (s32)WIPE_LINES - 1 - i}) {
      SetLine(s0, line, WipeClamp255(CENTER_X - f), WipeClamp255(CENTER_X - e));
      SetLine(s1, line, WipeClamp255(CENTER_X + e), WipeClamp255(CENTER_X + f));
    }
  }
}

ShapeWork *SweepSetUp(FadeWork *fade, void (*compute)(ShapeWork *), bool fullStart) {
  SweepWipeParams p;
  std::memcpy(&p, ScreenFade_GetParams(fade->fadeType), sizeof p);
  ShapeWork *w = NewShape(fade, 2, p.endCovered);
  if (!w) return nullptr;
  w->startAngle = p.startAngle;
  // The angle is worked out afresh from the step index each time, so division remainders don't
  // accumulate.
  w->span = p.endAngle - p.startAngle;
  w->steps = fade->steps;
  w->stepIndex = 0;
  compute(w);
  StartShape(w, p.insidePlanes, p.outsidePlanes, 0, fullStart);
  return w;
}

BOOL SweepStep(ShapeWork *w, void (*compute)(ShapeWork *)) {
  if (!WipeFrameDue(&w->frameCounter, w->framesPerStep)) return FALSE;
  // Unlike RampStep, this also draws the index equal to steps, where the angle is exactly the end
  // angle; the next due call ends the wipe.
  if (w->steps < w->stepIndex + 1) return EndShape(w);
  w->stepIndex++;
  compute(w);
  ScanlineWindows_QueueCopy(&w->header);
  return FALSE;
}

void *ClockSetUp(FadeWork *fade) { return SweepSetUp(fade, ComputeClock, false); }
BOOL ClockStep(void *work) { return SweepStep(static_cast<ShapeWork *>(work), ComputeClock); }
void *DoubleWedgeSetUp(FadeWork *fade) { return SweepSetUp(fade, ComputeDoubleWedge, true); }
BOOL DoubleWedgeStep(void *work) { return SweepStep(static_cast<ShapeWork *>(work), ComputeDoubleWedge); }

// ---------------------------------------------------------------- rotating sector

struct Ray {
  // The end point in screen coordinates, not relative to the centre.
  s32 x, y;
};

// Lines count downwards, so angle 0 points right and a quarter turn points down. The sine and
// cosine are at most 4096 in size, so their product with 65535 fits 32 bits.
Ray RayEnd(s32 cx, s32 cy, s32 angle) {
  return {cx + ((s32)FX_CosIdx(angle & 0xFFFF) * FULL_TURN >> 12), cy + ((s32)FX_SinIdx(angle & 0xFFFF) * FULL_TURN >> 12)};
}

// Where the ray from the centre through its end crosses line y. The ray's
// end lies a turn's length away, so the product is taken wide; a level ray
// divides as the handheld does (the dividend back).
s32 Crossing(const Ray &r, s32 cx, s32 cy, s32 y) {
  const s64 product = (s64)(r.x - cx) * (y - r.y), divisor = r.y - cy;
  s64 x = r.x + (divisor ? product / divisor : product);
  if (x < INT32_MIN) x = INT32_MIN;
  if (x > INT32_MAX) x = INT32_MAX;
  return (s32)x;
}

// Accepts its bounds in either order, so one test serves rays going up and rays going down; both
// ends count as inside.
bool Between(s32 y, s32 a, s32 b) { return a <= b ? a <= y && y <= b : b <= y && y <= a; }

void ComputeSector(ShapeWork *w) {
  ScanlineWindowSet &s = w->header.sets[0];
  const s32 cx = w->centerX, cy = w->centerY, A = w->value, B = w->fixedAngle;
  const Ray ra = RayEnd(cx, cy, A), rb = RayEnd(cx, cy, B);
  s32 prevLeft = 0, prevRight = 0;
  for (s32 y = 0; y < (s32)WIPE_LINES; y++) {
    s32 left, right;
    if (B - A == 0x7FFF) {
      if (0 <= y && y < cy)
        left = 0, right = 255;
      else
        left = prevLeft, right = prevRight;
    } else if (0 <= B && B < 0x7FFF) {
      // With the fixed edge in the lower half turn, the span always runs to the right border, and
      // the moving edge gives way to the fixed one on lines it does not reach.
      left = WipeClamp255(Between(y, ra.y, cy) ? Crossing(ra, cx, cy, y) : Crossing(rb, cx, cy, y));
      right = 255;
    } else {
      left = WipeClamp255(Between(y, ra.y, cy) ? Crossing(ra, cx, cy, y) : 0);
      // A line reached by neither ray gets 0 for both edges and stays empty.
      right = WipeClamp255(Between(y, rb.y, cy) ? Crossing(rb, cx, cy, y) : left);
      // The edges can change sides while the sector turns, so they are put back in order.
      if (left > right) {
        const s32 t = left;
        left = right, right = t;
      }
    }
    SetLine(s, y, left, right);
    prevLeft = left, prevRight = right;
  }
}

void *SectorSetUp(FadeWork *fade) {
  const u8 *p = ScreenFade_GetParams(fade->fadeType);
  SectorWipeParams c;
  std::memcpy(&c, p, sizeof c);
  ShapeWork *w = NewShape(fade, c.window ? 1 : 0, c.endCovered);
  if (!w) return nullptr;
  w->centerX = c.centerX;
  w->centerY = c.centerY;
  w->sweep = c.angle;
  // Both edges start at the same angle; only value moves afterwards, by sweep per step.
  w->value = w->fixedAngle = (s32)((u32)c.angle % FULL_TURN);
  w->stepsLeft = fade->steps;
  ComputeSector(w);
  StartShape(w, c.insidePlanes, c.outsidePlanes, 0, false);
  return w;
}

BOOL SectorStep(void *work) {
  ShapeWork *w = static_cast<ShapeWork *>(work);
  if (!WipeFrameDue(&w->frameCounter, w->framesPerStep)) return FALSE;
  if (w->stepsLeft - 1 <= 0) return EndShape(w);
  w->stepsLeft--;
  // The angle wraps at 65535: 60000 plus 10000 becomes 4465.
  w->value = (s32)((u32)(w->value + w->sweep) % FULL_TURN);
  // Past half a turn one window per line can't hold the sector: its
  // complement is shown instead, once.
  if (!w->exchanged && w->value > 32766) {
    const u32 window = w->header.sets[0].window, screen = w->header.screen;
    // Both plane sets are read before either is written, otherwise one of them would be lost in
    // the swap.
    const u32 inside = WipeWindow_GetInsidePlanes(window, screen) & 0x1F;
    const u32 outside = WipeWindow_GetOutsidePlanes(screen) & 0x1F;
    WipeWindow_SetInsidePlanes(outside, FALSE, window, screen);
    WipeWindow_SetOutsidePlanes(inside, FALSE, screen);
    w->exchanged = 1;
  }
  ComputeSector(w);
  ScanlineWindows_QueueCopy(&w->header);
  return FALSE;
}

} // namespace

// The six entry points differ only in set-up and step. A step returns TRUE when the wipe is over,
// and FreeShape serves them all because they share ShapeWork.
BOOL FadeCircle(FadeWork *fade) { return WipeRun(fade, CircleSetUp, CircleStep, FreeShape); }
BOOL FadeWedge(FadeWork *fade) { return WipeRun(fade, WedgeSetUp, WedgeStep, FreeShape); }
BOOL FadeHourglass(FadeWork *fade) { return WipeRun(fade, HourglassSetUp, HourglassStep, FreeShape); }
BOOL FadeClock(FadeWork *fade) { return WipeRun(fade, ClockSetUp, ClockStep, FreeShape); }
BOOL FadeDoubleWedge(FadeWork *fade) { return WipeRun(fade, DoubleWedgeSetUp, DoubleWedgeStep, FreeShape); }
BOOL FadeSector(FadeWork *fade) { return WipeRun(fade, SectorSetUp, SectorStep, FreeShape); }

} // namespace QZ_NS

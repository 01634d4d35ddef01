// The window painters of the cut-in effects. Every rectangle goes through
// one clipped fill, so positions above or left of the screen, or past its
// edge, paint only what lies on it.
#include "f/window_fill.h"

#include <cstring>

#include "base/machine_mem.h"
#include "fx/fx.h"
#include "fx/fx_trig.h"
#include "host/asset.h"

#include "f/field_system.h"
#include "f/heap.h"
#include "f/services.h"
#include "f/window.h"

namespace QZ_NS {

// Entry n mod 8 gives the column of falling square n.
QZ_MACHDATA static u8 sColumnOrder[8];
QZ_ASSET(QZ_GAME_CODE, "window_fill_sColumnOrder", sColumnOrder, "u8")
struct FanAngles {
  u16 start, end;  // degrees
};
QZ_MACHDATA static FanAngles sFanAngles[FAN_WEDGES];
QZ_ASSET(QZ_GAME_CODE, "window_fill_sFanAngles", sFanAngles, "u16*2")

namespace {

// SCREEN_EDGE limits rows as well as columns. The band runs from row 93 up to but not including
// row 99, around the middle of a 192-row screen.
constexpr int SCREEN_EDGE = 256, SQUARE = 32, BAND_TOP = 93, BAND_BOTTOM = 99;

// Gives null when the heap is full. The zeroed block has `active` at 0, so a step before the start
// reports finished and paints nothing.
template <typename T> T *AllocZeroed(int heapId) {
  T *p = (T *)Heap_Alloc((u32)heapId, sizeof(T));
  if (p) std::memset(p, 0, sizeof(T));
  return p;
}

void StartRect(EncounterMovingRect *r, int x0, int x1, int y0, int y1, int steps, Window *window, u8 width, u8 height,
               u8 colour) {
  if (!r) return;
  if (r->active) ErrorHandling_AssertFail();
  // The positions are the rectangle's centre, not its corner. Both axes get the same number of
  // steps, so the steppers can take the end of x as the end of the whole move.
  LinearInterpolationTaskS32_Init(&r->x, x0, x1, steps);
  LinearInterpolationTaskS32_Init(&r->y, y0, y1, steps);
  r->window = window;
  r->width = width;
  r->height = height;
  r->colour = colour;
  r->active = 1;
}

void PaintRect(const EncounterMovingRect *r, u8 colour) {
  // Turns the centre into corners: a 32-pixel square at (16, -16) spans columns 0 to 32 and rows
  // -32 to 0, which the fill leaves out as still above the screen.
  const s16 top = (s16)(r->y.current - r->height / 2), left = (s16)(r->x.current - r->width / 2);
  ov5_021DE89C(r->window, top, top + r->height, left, left + r->width, colour);
}

// Holds a value to one past either edge, -1 to 257. That is enough for the fill's clipping and
// lets a huge 64-bit offset fit an int.
int Clamp(s64 v) { return v < -1 ? -1 : v > SCREEN_EDGE + 1 ? SCREEN_EDGE + 1 : (int)v; }

}  // namespace

void ov5_021DE89C(Window *window, int top, int bottom, int left, int right, u8 colour) {
  if (!window || right <= 0 || bottom <= 0 || left == right || top == bottom) return;
  // Clipping comes before the u16 casts below, where a negative edge would turn into a large
  // position. A span from -10 to 22 becomes 0 with a width of 22.
  if (left < 0) left = 0;
  if (top < 0) top = 0;
  if (right > SCREEN_EDGE) right = SCREEN_EDGE;
  if (bottom > SCREEN_EDGE) bottom = SCREEN_EDGE;
  if (left >= right || top >= bottom) return;  // wholly past the last row or column
  Window_FillRectWithColor(window, colour, (u16)left, (u16)top, (u16)(right - left), (u16)(bottom - top));
}

EncounterMovingRect *ov5_021DE6A4(int heapId) { return AllocZeroed<EncounterMovingRect>(heapId); }
void ov5_021DE6BC(EncounterMovingRect *rect) {
  if (rect) Heap_Free(rect);
}
void ov5_021DE6C4(EncounterMovingRect *rect, int x0, int x1, int y0, int y1, int steps, Window *window, u8 width,
                  u8 height, u8 colour) {
  StartRect(rect, x0, x1, y0, y1, steps, window, width, height, colour);
}

// Paints over what is there without erasing, so the rectangle leaves its whole path filled.
BOOL ov5_021DE71C(EncounterMovingRect *rect) {
  if (!rect || !rect->active) return TRUE;
  const BOOL finished = LinearInterpolationTaskS32_Update(&rect->x);
  LinearInterpolationTaskS32_Update(&rect->y);
  PaintRect(rect, rect->colour);
  return finished;
}

EncounterMovingRect *ov5_021DE784(int heapId) { return AllocZeroed<EncounterMovingRect>(heapId); }
void ov5_021DE79C(EncounterMovingRect *rect) {
  if (rect) Heap_Free(rect);
}
void ov5_021DE7A4(EncounterMovingRect *rect, int x0, int x1, int y0, int y1, int steps, Window *window, u8 width,
                  u8 height, u8 colour) {
  StartRect(rect, x0, x1, y0, y1, steps, window, width, height, colour);
}

BOOL ov5_021DE7FC(EncounterMovingRect *rect) {
  if (!rect || !rect->active) return TRUE;
  // Erases with colour 0 at the old place. It must come before the update, which overwrites the
  // position the last paint used.
  PaintRect(rect, 0);
  const BOOL finished = LinearInterpolationTaskS32_Update(&rect->x);
  LinearInterpolationTaskS32_Update(&rect->y);
  PaintRect(rect, rect->colour);
  return finished;
}

EncounterFallingSquares *ov5_021DE8F8(int heapId) {
  auto *set = AllocZeroed<EncounterFallingSquares>(HEAP_FIELD_MAP);
  if (!set) return nullptr;
  // A square may stay null if the heap runs out: starting it does nothing and stepping it reports
  // finished, so the set goes on without it.
  for (EncounterMovingRect *&block : set->blocks) block = ov5_021DE784(heapId);
  return set;
}

void ov5_021DE928(EncounterFallingSquares *set) {
  if (!set) return;
  // The squares go first, as their pointers are in the set.
  for (EncounterMovingRect *block : set->blocks) ov5_021DE79C(block);
  Heap_Free(set);
}

void ov5_021DE948(EncounterFallingSquares *set, u8 steps, u8 interval, Window *window, u8 colour) {
  if (!set) return;
  set->window = window;
  set->steps = steps;
  set->interval = interval;
  set->colour = colour;
  set->started = 0;
  set->firstUnfinished = 0;
  // The first step counts this down below zero, so the first square starts at once rather than
  // after an interval.
  set->countdown = 0;
  set->active = 1;
}

BOOL ov5_021DE988(EncounterFallingSquares *set) {
  if (!set || !set->active) return TRUE;
  // At most one square starts per call. Once all have started the countdown is no longer touched,
  // as the first test fails.
  if (set->started < FALLING_SQUARES && --set->countdown <= 0) {
    set->countdown = (s8)set->interval;
    const u32 n = set->started;
    // Squares fill the screen from the bottom, eight to a row. A column of 3 has its centre at x =
    // 112; row 0 falls from -16 to 176, row 2 from -80 to 112, so each falls 192 pixels.
    const int x = (sColumnOrder[n % 8] % 8) * SQUARE + SQUARE / 2, row = (int)(n / 8);
    ov5_021DE7A4(set->blocks[n], x, x, -SQUARE / 2 - SQUARE * row, 176 - SQUARE * row, set->steps, set->window,
                 SQUARE, SQUARE, set->colour);
    set->started++;
  }
  BOOL last = FALSE;
  // Squares start in order with the same number of steps, so they also finish in order and the
  // count of finished ones is the index of the first still moving.
  for (u32 i = set->firstUnfinished; i < set->started; i++) {
    last = ov5_021DE7FC(set->blocks[i]);
    if (last) set->firstUnfinished++;
  }
  if (set->firstUnfinished >= FALLING_SQUARES && last) {
    set->active = 0;
    return TRUE;
  }
  return FALSE;
}

EncounterFanWedge *ov5_021DEA80(int heapId) { return AllocZeroed<EncounterFanWedge>(heapId); }
void ov5_021DEA98(EncounterFanWedge *wedge) {
  if (wedge) Heap_Free(wedge);
}

BOOL ov5_021DEAC8(EncounterFanWedge *wedge) {
  if (!wedge || !wedge->active) return TRUE;
  const s32 before = wedge->angle.current;
  const BOOL finished = LinearInterpolationTaskS32_Update(&wedge->angle);
  // Paints just the slice between the last angle and the new one. Slices join edge to edge, so the
  // wedge fills without repainting what it has.
  ov5_021DEB04(wedge->window, (u16)before, (u16)wedge->angle.current, wedge->colour);
  if (!finished) return FALSE;
  wedge->active = 0;
  return TRUE;
}

void ov5_021DEB04(Window *window, u16 angleA, u16 angleB, u8 colour) {
  // The angle is measured from the vertical through the centre, so its tangent times the row's
  // distance is the sideways offset.
  const FX_fx32 tA = FX_Div(FX_SinIdx(angleA), FX_CosIdx(angleA)), tB = FX_Div(FX_SinIdx(angleB), FX_CosIdx(angleB));
  for (s32 i = 0; i < 96; i++) {
    const FX_fx32 d = (95 - i) * 4096;
    // Wide in 64 bits: near a quarter turn the tangent is huge.
    const s64 oB = FX_MulFunc(tB, d) >> 12, oA = FX_MulFunc(tA, d) >> 12;
    const s64 lo = oA < oB ? oA : oB, hi = oA < oB ? oB : oA;
    // The upper half is painted to the left and its mirror row to the right. At 45 degrees row 45
    // is 50 from the centre: column 78 there, column 178 in row 146. The added 1 keeps a slice at
    // least a pixel wide.
    ov5_021DE89C(window, i, i + 1, Clamp(128 - hi), Clamp(128 - lo + 1), colour);
    ov5_021DE89C(window, 191 - i, 192 - i, Clamp(128 + lo), Clamp(128 + hi + 1), colour);
  }
}

EncounterFan *ov5_021DEBEC(int heapId) {
  auto *fan = AllocZeroed<EncounterFan>(heapId);
  if (!fan) return nullptr;
  for (EncounterFanWedge *&w : fan->wedges) w = ov5_021DEA80(heapId);
  return fan;
}

void ov5_021DEC18(EncounterFan *fan) {
  if (!fan) return;
  for (EncounterFanWedge *w : fan->wedges) ov5_021DEA98(w);
  Heap_Free(fan);
}

void ov5_021DEC38(EncounterFan *fan, u8 steps, Window *window, u8 colour) {
  if (!fan) return;
  for (u32 i = 0; i < FAN_WEDGES; i++) {
    EncounterFanWedge *w = fan->wedges[i];
    if (!w) continue;
    // Degrees become a 16-bit turn. Dividing by 360 rounds down: 90 gives 16383, one short of the
    // quarter turn at 16384.
    LinearInterpolationTaskS32_Init(&w->angle, (u16)(sFanAngles[i].start * 65535 / 360),
                                    (u16)(sFanAngles[i].end * 65535 / 360), steps);
    w->window = window;
    w->colour = colour;
    w->active = 1;
  }
  fan->active = 1;
  // The wedges paint a single column in rows 95 and 96, where the distance to the centre is zero,
  // so this band covers the middle from the start.
  ov5_021DE89C(window, BAND_TOP, BAND_BOTTOM, 0, SCREEN_EDGE, colour);
}

BOOL ov5_021DECB8(EncounterFan *fan) {
  if (!fan || !fan->active) return TRUE;
  BOOL last = TRUE;
  // Each wedge is stepped, and the last one's answer stands for all because they were given the
  // same steps.
  for (EncounterFanWedge *w : fan->wedges) last = ov5_021DEAC8(w);
  if (!last) return FALSE;
  fan->active = 0;
  return TRUE;
}

}  // namespace QZ_NS

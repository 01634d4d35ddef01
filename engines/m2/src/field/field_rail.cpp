// The rail network: lookups with their defaults, the units that hold a
// walker's place on it, their steps over frames, the probe unit's
// computations on locations, the disabled lines and the camera update; and
// the way a unit moves along, across and between lines.
#include "m2/field_rail.h"

#include <cstdio>
#include <cstring>

#include "host/asset.h"
#include "base/machine_mem.h"

namespace QZ_NS {

// Sub-units a frame of a step adds, by speed index.
QZ_MACHDATA static u8 sPendingSteps[RAIL_PENDING_STEPS];
QZ_ASSET(QZ_GAME_CODE, "field_rail_sPendingSteps", sPendingSteps, "u8")
QZ_MACHDATA static RailCamera DEFAULT_RAIL_CAMERA;
QZ_ASSET(QZ_GAME_CODE, "field_rail_DEFAULT_RAIL_CAMERA", DEFAULT_RAIL_CAMERA, "u32*9")
QZ_MACHDATA static RailCurve DEFAULT_RAIL_CURVE;
QZ_ASSET(QZ_GAME_CODE, "field_rail_DEFAULT_RAIL_CURVE", DEFAULT_RAIL_CURVE, "u32,fx32*3,u8*20")

QZ_MACHDATA static RailCameraFunc RAIL_CAMERA_CURVE_FUNC_SET[RAIL_CAMERA_FUNCS] = {
    RailCameraFuncSetStaticPYR,         RailCameraFuncSetStaticPYDist,     FieldRailCamera_BlendAngles,
    FieldRailCamera_FixedEyeTarget,     FieldRailCamera_BlendEyeTarget,    FieldRailCamera_BlendOrbit,
    FieldRailCamera_Orbit,              FieldRailCamera_OrbitMovingPoint,  FieldRailCamera_YawFromPoint,
    FieldRailCamera_FollowHeading,      FieldRailCamera_FollowHeadingSlope, FieldRailCamera_FollowHeadingAtCentre,
    FieldRailCamera_ApplyLineStart,     FieldRailCamera_ApplyLineEnd,      FieldRailCamera_BlendAnglesAtFocus,
    FieldRailCamera_FixedAngleAtCentre, FieldRailCamera_BlendAnglesAtCentre, FieldRailCamera_FixedAngleShift,
    FieldRailCamera_BlendAnglesShift,   FieldRailCamera_FixedAngleShiftAtFocus,
};
// Indexed by a curve's kind through ToWorldOf, so reordering the entries changes how existing rail
// data is laid out in the world. Kind 0 is also the fallback for a kind past the end.
QZ_MACHDATA static RailToWorldFunc RAIL_CONV_RAIL_TO_WORLD_FUNCS[RAIL_CONV_FUNCS] = {
    RailMath_RailToWorldNoCurve, RailMath_RailToWorldSlerpXZ, RailMath_RailToWorldSlerpXYZ};
// Kept parallel to the table above: the entry at a kind undoes the conversion at the same kind.
// Both slerp kinds share one inverse.
QZ_MACHDATA static WorldToRailFunc RAIL_CONV_WORLD_TO_RAIL_FUNCS[RAIL_CONV_FUNCS] = {
    RailMath_WorldToRailNoCurve, RailMath_WorldToRailSlerp, RailMath_WorldToRailSlerp};

static s32 Abs(s32 v) { return v < 0 ? -v : v; }
static s32 Max(s32 a, s32 b) { return a > b ? a : b; }

// ---------------------------------------------------------------- directions

u32 RailDirection_TurnLeft(u32 d) { return d >= 1 && d <= 4 ? (d == 1 ? 4 : d - 1) : 0; }
// Directions 1 to 4 run clockwise, so a right turn adds one and wraps 4 to 1. Anything outside
// that range gives 0, which LineContinue treats as no direction and answers with no line.
u32 RailDirection_TurnRight(u32 d) { return d >= 1 && d <= 4 ? (d == 4 ? 1 : d + 1) : 0; }
// Adds two with wrap-around: 1 gives 2 % 4 + 1 = 3, and 4 gives 5 % 4 + 1 = 2.
u32 RailDirection_GetOpposite(u32 d) { return d >= 1 && d <= 4 ? (d + 1) % 4 + 1 : 0; }

// ---------------------------------------------------------------- the handle

void RailDataHandle_Reset(RailDataHandle *h) {
  // Clears the record pointers and counts first, then installs the function tables. A handle in
  // this state has working conversions but no network, because PointOf and LineOf return null
  // while their arrays are null.
  std::memset(h, 0, sizeof *h);
  h->cameraFuncCount = RAIL_CAMERA_FUNCS;
  h->toWorldCount = RAIL_CONV_FUNCS;
  h->toRailCount = RAIL_CONV_FUNCS;
  h->cameraFuncs = RAIL_CAMERA_CURVE_FUNC_SET;
  h->toWorld = RAIL_CONV_RAIL_TO_WORLD_FUNCS;
  h->toRail = RAIL_CONV_WORLD_TO_RAIL_FUNCS;
}

// Builds a little-endian word byte by byte, so neither the alignment of p nor the host's byte
// order matters. The cast on the top byte keeps its shift out of the sign bit.
static u32 Read32(const u8 *p) { return p[0] | p[1] << 8 | p[2] << 16 | (u32)p[3] << 24; }

// The handle keeps pointers into the file's bytes and copies only the counts and the unit width.
// The buffer must therefore outlive this handle and any copy of it, including the one
// FieldRailSystem_Load makes.
BOOL RailDataHandle_Fill(RailDataHandle *h, const u8 *file, u32 length) {
  RailDataHandle_Reset(h);
  if (!file || length < RAIL_FILE_HEADER) return FALSE;
  u32 at[6];
  // After the first word come six offsets: the unit width, then the starts of the points, lines,
  // cameras and curves, and last the end of the curves.
  for (u32 i = 0; i < 6; i++) at[i] = Read32(file + 4 + 4 * i);
  // The records are read in place: each region must lie in the file, in
  // order, on a word boundary, and the unit width within it.
  BOOL ok = at[0] <= length - 4 && at[0] % 4 == 0;
  // Ascending offsets keep the unsigned subtractions below from wrapping, and the bound on the
  // last one then holds for the four before it. The unit width's offset stands outside this order
  // and has its own check above.
  for (u32 i = 1; i < 5; i++) ok = ok && at[i] <= at[i + 1] && at[i] % 4 == 0;
  ok = ok && at[5] <= length;
  // Integer division drops a tail shorter than one record, so the counts cover whole records only.
  // A failed check gives zero everywhere and so ends in the error branch.
  const u64 points = ok ? (at[2] - at[1]) / RAIL_POINT_SIZE : 0, lines = ok ? (at[3] - at[2]) / RAIL_LINE_SIZE : 0;
  const u64 cameras = ok ? (at[4] - at[3]) / RAIL_CAMERA_SIZE : 0, curves = ok ? (at[5] - at[4]) / RAIL_CURVE_SIZE : 0;
  // At least one point and one line are required because PointOf and LineOf fall back to record 0.
  // Cameras and curves may be absent, since their lookups fall back to static defaults. The upper
  // bound is what the u16 counts can hold.
  if (!ok || points == 0 || lines == 0 || points > 0xFFFF || lines > 0xFFFF || cameras > 0xFFFF || curves > 0xFFFF) {
    std::fprintf(stderr, "qzport: a rail file of %u bytes has a damaged header or no point or line: no rail network\n",
                 (unsigned)length);
    return FALSE;
  }
  // The fields are written only after every check has passed, so a failed call leaves the handle
  // as the reset made it.
  h->pointCount = (u16)points;
  h->lineCount = (u16)lines;
  h->cameraCount = (u16)cameras;
  h->curveCount = (u16)curves;
  h->points = (const RailPoint *)(file + at[1]);
  h->lines = (const RailLine *)(file + at[2]);
  h->cameras = (const RailCamera *)(file + at[3]);
  h->curves = (const RailCurve *)(file + at[4]);
  h->unitWidth = (FX_fx32)Read32(file + at[0]);
  return TRUE;
}

// ---------------------------------------------------------------- lookups

static const RailPoint *PointOf(const RailDataHandle *h, u32 index) {
  if (!h->points || index == RAIL_NONE) return nullptr;
  // An index past the end gives the first point, not null. Null is kept for RAIL_NONE and for a
  // handle with no network, so callers still have to test for it.
  return index < h->pointCount ? &h->points[index] : &h->points[0];
}
static const RailLine *LineOf(const RailDataHandle *h, u32 index) {
  if (!h->lines || index == RAIL_NONE) return nullptr;
  return index < h->lineCount ? &h->lines[index] : &h->lines[0];
}
static const RailCamera *CameraOf(const RailDataHandle *h, u32 index) {
  if (index == RAIL_NONE) return nullptr;
  // Unlike points and lines, an index past the end gives a static default. This also covers a
  // handle with no cameras, where the count is 0 and the null array is not touched.
  return index < h->cameraCount ? &h->cameras[index] : &DEFAULT_RAIL_CAMERA;
}
static const RailCurve *CurveOf(const RailDataHandle *h, u32 index) {
  if (index == RAIL_NONE) return nullptr;
  return index < h->curveCount ? &h->curves[index] : &DEFAULT_RAIL_CURVE;
}
static u32 PointIndex(const RailDataHandle *h, const RailPoint *p) {
  // The reverse of PointOf. A pointer outside the array gives 0, which is also the index of a real
  // point, so the result cannot tell the two apart.
  return h->points && p >= h->points && p < h->points + h->pointCount ? (u32)(p - h->points) : 0;
}
static u32 LineIndex(const RailDataHandle *h, const RailLine *l) {
  return h->lines && l >= h->lines && l < h->lines + h->lineCount ? (u32)(l - h->lines) : 0;
}

const RailPoint *FieldRailSystem_GetPoint(const FieldRailSystem *s, u32 index) { return PointOf(&s->data, index); }
const RailLine *FieldRailSystem_GetLine(const FieldRailSystem *s, u32 index) { return LineOf(&s->data, index); }
const RailCurve *GetRailHnd2Curve(const FieldRailSystem *s, u32 index) { return CurveOf(&s->data, index); }

static RailToWorldFunc ToWorldOf(const RailDataHandle *h, u32 kind) {
  if (kind == RAIL_NONE || !h->toWorld) return nullptr;
  return kind < h->toWorldCount ? h->toWorld[kind] : h->toWorld[0];
}
static RailCameraFunc CameraFuncOf(const RailDataHandle *h, u32 index) {
  if (index == RAIL_NONE || !h->cameraFuncs) return nullptr;
  return index < h->cameraFuncCount ? h->cameraFuncs[index] : h->cameraFuncs[0];
}

// A unit's kind says what its record points to: 0 a point, 1 a line, 2 nothing. The cast is valid
// only for kind 1, so code that needs the line goes through here and tests for null.
static const RailLine *UnitLine(const RailUnit *u) { return u->kind == 1 ? (const RailLine *)u->record : nullptr; }

// ---------------------------------------------------------------- widths and disabled lines

// The half-width that a point gives a line, and whether a slot holds it.
static BOOL SlotWidth(const RailPoint *p, u32 line, s32 *out) {
  if (!p) return FALSE;
  for (u32 i = 0; i < RAIL_POINT_SLOTS; i++)
    if (p->lines[i] == line) {
      *out = (s32)p->widths[i];
      return TRUE;
    }
  return FALSE;
}

// Looks up the line's half-width at both of its end points. An end whose point does not list the
// line borrows the width of the other end, making the line evenly wide; if neither lists it, both
// are 0.
static void EndWidths(const RailDataHandle *h, const RailLine *line, s32 *wa, s32 *wb) {
  const u32 index = LineIndex(h, line);
  s32 a = 0, b = 0;
  const BOOL hasA = SlotWidth(PointOf(h, line->pointA), index, &a);
  const BOOL hasB = SlotWidth(PointOf(h, line->pointB), index, &b);
  if (!hasA) a = b;
  if (!hasB) b = a;
  *wa = a;
  *wb = b;
}

// Interpolates the half-width between the ends, with p and n in sub-units. The far width is
// reached one unit before the end: on a line of 5 units going from width 1 to width 3, the span is
// 4 units, so at 2 units the width is 1 + 2 * 2 / 4 = 2.
s32 GetLerpedLineWidthByLineYPos(const RailDataHandle *h, const RailLine *line, s32 p, s32 n) {
  s32 wa, wb;
  EndWidths(h, line, &wa, &wb);
  // On a line one unit long the span is zero, and the division below would divide by it.
  if (n == RAIL_SUBUNITS) return wb;
  s32 q = p;
  // The comparison is unsigned, so a negative p counts as large and is also held at the last
  // position of the span.
  if ((u32)p > (u32)(n - RAIL_SUBUNITS)) q = n - RAIL_SUBUNITS;
  // The product is formed in 64 bits, as a width difference times a position can exceed 32 bits on
  // a long line.
  return wa + (s32)((s64)(wb - wa) * q / (n - RAIL_SUBUNITS));
}

// The record stores its length in whole units, while progress, side and widths are handled in
// sub-units.
static s32 LineLength(const RailLine *l) { return (s32)(l->length * RAIL_SUBUNITS); }
static s32 WidthAt(const RailDataHandle *h, const RailLine *l, s32 p) {
  return GetLerpedLineWidthByLineYPos(h, l, p, LineLength(l));
}

// Free slots hold a negative number and are skipped before the unsigned comparison, so they cannot
// match a line index. A null list means that no line is disabled.
static BOOL ListHas(const s16 *list, u32 line) {
  if (!list) return FALSE;
  for (u32 i = 0; i < RAIL_DISABLED_LINES; i++)
    if (list[i] >= 0 && (u32)list[i] == line) return TRUE;
  return FALSE;
}
static BOOL IsDisabled(const RailUnit *u, const RailLine *l) { return ListHas(u->disabled, LineIndex(u->data, l)); }

// Finds the line that leaves a point in direction d. The first slot with that direction decides:
// if its line is disabled and enabledOnly is set, the answer is null without trying later slots.
static const RailLine *LineContinue(const RailUnit *u, const RailPoint *p, u32 d, BOOL enabledOnly) {
  if (!p || d == 0) return nullptr;
  for (u32 i = 0; i < RAIL_POINT_SLOTS; i++)
    if (p->dirs[i] == d) {
      const RailLine *l = LineOf(u->data, p->lines[i]);
      if (l && enabledOnly && IsDisabled(u, l)) return nullptr;
      return l;
    }
  return nullptr;
}

static BOOL StartsAt(const RailUnit *u, const RailLine *l, const RailPoint *p) {
  // Compares resolved records, not raw indices, so an index past the end that falls back to point
  // 0 matches point 0.
  return PointOf(u->data, l->pointA) == p;
}
static BOOL EndsAt(const RailUnit *u, const RailLine *l, const RailPoint *p) {
  return PointOf(u->data, l->pointB) == p;
}
// A line's width where it meets a point: at 0 from its start, at its length from its end.
static s32 WidthAtPoint(const RailUnit *u, const RailLine *l, const RailPoint *p) {
  return WidthAt(u->data, l, StartsAt(u, l, p) ? 0 : LineLength(l));
}

// How far into a disabled line a walker may stand: the junction at its point A.
static void JunctionLimits(const RailUnit *u, const RailLine *x, s32 *progressLimit, s32 *sideLimit) {
  const RailPoint *a = PointOf(u->data, x->pointA);
  // The three neighbours are looked up as enabled only, because a line that is itself closed must
  // not widen the area open to the walker.
  const RailLine *b0 = LineContinue(u, a, RailDirection_GetOpposite(x->key), TRUE);
  const RailLine *l0 = LineContinue(u, a, RailDirection_TurnLeft(x->key), TRUE);
  const RailLine *r0 = LineContinue(u, a, RailDirection_TurnRight(x->key), TRUE);
  s32 side = WidthAt(u->data, x, 0);
  // The side limit is the wider of this line's start and the end of the line behind it, so a
  // walker arriving on a broad line is not pushed inward at the junction.
  if (b0) side = Max(side, WidthAt(u->data, b0, LineLength(b0)));
  s32 progress = 0;
  // The progress limit is the half-width of the widest enabled side line where it meets point A.
  // With widths of 16 on the left and 32 on the right, a walker may go 32 sub-units in; with no
  // side line the limit is 0.
  if (l0) progress = Max(progress, WidthAtPoint(u, l0, a));
  if (r0) progress = Max(progress, WidthAtPoint(u, r0, a));
  *progressLimit = progress;
  *sideLimit = side;
}

static BOOL AllowsPosition(const RailUnit *u, const RailLine *x, s32 p, s32 s) {
  s32 pl, sl;
  JunctionLimits(u, x, &pl, &sl);
  return p <= pl && Abs(s) <= sl;
}

// Adds a step to the progress (along) or the side (across); on a disabled
// line the walker stays within the junction at its point A.
static void ApplyLineStep(RailUnit *u, u32 dir, s32 dv, s32 dh) {
  u->progress += dv;
  u->side += dh;
  const RailLine *x = UnitLine(u);
  // On an enabled line the raw step stands, even past the line's ends or edges. MoveAlong and
  // MoveAcross sort that out afterwards.
  if (!x || !IsDisabled(u, x)) return;
  s32 pl, sl;
  JunctionLimits(u, x, &pl, &sl);
  if (u->progress > pl) u->progress = pl;
  // The side is held only when no line leaves point A in the direction of travel. If one does, the
  // walker has to be able to pass the limit to cross onto it.
  if (!LineContinue(u, PointOf(u->data, x->pointA), dir, FALSE) && Abs(u->side) > sl)
    u->side = u->side <= 0 ? -sl : sl;
}

static u32 ClampSide(RailUnit *u, u32 dir) {
  // The limit is measured at the progress already stepped to, so a narrowing line pulls the walker
  // in as it goes. The direction is returned even when the side was pinned, and the move therefore
  // counts as made.
  const s32 w = WidthAt(u->data, UnitLine(u), u->progress);
  u->widthLimit = w;
  if (Abs(u->side) >= w) u->side = u->side <= 0 ? -w : w;
  return dir;
}

// Tries to put the unit on line x at progress p and side s, both in x's own coordinates. On
// refusal it returns 0 and leaves the unit untouched, so callers can try one candidate after
// another; on success it commits everything but the world position, which RailUnit_UpdateMove
// works out later.
static u32 TryEnterLine(RailUnit *u, const RailLine *x, u32 dir, s32 p, s32 s) {
  s32 e = LineLength(x);
  s32 w = WidthAt(u->data, x, p);
  if (IsDisabled(u, x) && !AllowsPosition(u, x, p, s)) return 0;
  if (Abs(s) > w) return 0;
  // A target off either end of x may still lie on the line that continues it. With x 64 long, a p
  // of 70 becomes 6 on the next line; a p of -4 becomes the previous line's length minus 4.
  if (p < 0 || p >= e) {
    const RailLine *y = nullptr;
    if (p < 0) {
      y = LineContinue(u, PointOf(u->data, x->pointA), RailDirection_GetOpposite(x->key), TRUE);
      if (y) p += LineLength(y);
    } else {
      y = LineContinue(u, PointOf(u->data, x->pointB), x->key, TRUE);
      if (y) p -= e;
    }
    if (y) {
      // The width test above used x, so it is repeated with the width of the line actually
      // entered. That width is also the one stored.
      w = WidthAt(u->data, y, p);
      // A target two lines away is refused: only one line beyond is looked at.
      if (p < 0 || p >= LineLength(y) || Abs(s) > w) return 0;
      x = y;
      e = LineLength(y);
    } else if (p > e || p < 0) {
      return 0;
    }
  }
  u->kind = 1;
  u->record = x;
  u->progress = p;
  u->side = s;
  u->length = e;
  u->key = dir;
  u->widthLimit = w;
  return dir;
}

// Moves along the line's axis. It applies the step first, then looks at where the unit landed:
// still inside, past the end, or inside but wider than the line now is. The lines at the end point
// are fetched even if disabled, since TryEnterLine decides how far into them a walker may go.
static u32 MoveAlong(RailUnit *u, const RailLine *line, u32 a, s32 b, BOOL forward) {
  const s32 n = u->length;
  const RailPoint *end = PointOf(u->data, forward ? line->pointB : line->pointA);
  const RailLine *straight = LineContinue(u, end, a, FALSE);
  const RailLine *left = LineContinue(u, end, RailDirection_TurnLeft(a), FALSE);
  const RailLine *right = LineContinue(u, end, RailDirection_TurnRight(a), FALSE);
  ApplyLineStep(u, a, forward ? b : -b, 0);
  const s32 v = u->progress, h = u->side;
  BOOL squeezed = FALSE;
  if (forward ? v < n : v >= 0) {
    if (Abs(h) <= WidthAt(u->data, line, v)) return a;
    // The walker is still on the line but outside its narrowed width. It may slip onto a side line
    // or be clamped at the bottom, but it does not go straight on.
    squeezed = TRUE;
  }
  if (forward) {
    // The overshoot becomes the progress on the next line: with n = 64 and v = 68 the walker
    // enters at 4.
    if (!squeezed && straight && TryEnterLine(u, straight, a, v - n, h)) return a;
    if (left && h <= 0) {
      // Turning swaps the axes: the distance left of centre becomes progress, and the distance
      // past the junction becomes side. With n = 64, v = 66 and h = -20, a left line starting here
      // is entered at progress 20, side 2.
      if (StartsAt(u, left, end)) {
        if (TryEnterLine(u, left, a, -h, v - n)) return a;
      } else if (EndsAt(u, left, end) && TryEnterLine(u, left, a, LineLength(left) + h, n - v)) {
        return a;
      }
    }
    if (right && h >= 0) {
      if (StartsAt(u, right, end)) {
        if (TryEnterLine(u, right, a, h, n - v)) return a;
      } else if (EndsAt(u, right, end) && TryEnterLine(u, right, a, LineLength(right) - h, v - n)) {
        return a;
      }
    }
    if (!squeezed) {
      // Exactly on the end point is a valid place to stand. Past it with nowhere to go, the step
      // is taken back and 0 reports the move as blocked.
      if (v <= n) return a;
      u->progress -= b;
      return 0;
    }
  } else {
    if (!squeezed && straight && TryEnterLine(u, straight, a, LineLength(straight) - Abs(v), h)) return a;
    // The side keeps the line's own sign while the heading is reversed, so the heading's right is
    // the line's left and pairs with h <= 0 here, the mirror of the forward case.
    if (right && h <= 0) {
      if (StartsAt(u, right, end)) {
        if (TryEnterLine(u, right, a, -h, v)) return a;
      } else if (EndsAt(u, right, end) && TryEnterLine(u, right, a, LineLength(right) + h, -v)) {
        return a;
      }
    }
    if (left && h >= 0) {
      if (StartsAt(u, left, end) && TryEnterLine(u, left, a, h, -v)) return a;
      if (EndsAt(u, left, end) && TryEnterLine(u, left, a, LineLength(left) - h, v)) return a;
    }
    if (!squeezed) {
      u->progress += b;
      return 0;
    }
  }
  // Only a squeezed walker that found no side line gets here.
  return ClampSide(u, a);
}

// Moves sideways, to the line's right with a positive side or to its left with a negative one. A
// walker heading outward can pass onto a line that leaves either end point in that direction;
// otherwise it stays on this line.
static u32 MoveAcross(RailUnit *u, const RailLine *line, u32 a, s32 b, BOOL right) {
  ApplyLineStep(u, a, 0, right ? b : -b);
  const s32 v = u->progress, n = u->length, h = u->side, m = Abs(h);
  // Side lines are tried only when moving away from the centre and only at a whole number of
  // units, so a walker does not change lines in the middle of a grid step.
  if ((right ? h > 0 : h < 0) && m % RAIL_SUBUNITS == 0) {
    const RailPoint *pa = PointOf(u->data, line->pointA), *pb = PointOf(u->data, line->pointB);
    if (const RailLine *x = LineContinue(u, pa, a, FALSE)) {
      // The distance from centre becomes progress. On a line to the right, forward along the old
      // line is its left, so a walker 8 past point A moving right enters at side -8, and one
      // moving left at side 8.
      if (StartsAt(u, x, pa) && TryEnterLine(u, x, a, m, right ? -v : v)) return a;
      if (EndsAt(u, x, pa) && TryEnterLine(u, x, a, LineLength(x) - m, right ? v : -v)) return a;
    }
    if (const RailLine *x = LineContinue(u, pb, a, FALSE)) {
      // Around point B the offset is measured back from the end, so the signs are the reverse of
      // those at point A.
      if (StartsAt(u, x, pb) && TryEnterLine(u, x, a, m, right ? n - v : v - n)) return a;
      if (EndsAt(u, x, pb) && TryEnterLine(u, x, a, LineLength(x) - m, right ? v - n : n - v)) return a;
    }
  }
  // Moving inward, or just reaching the centre, needs no width check.
  if (right ? h <= 0 : h >= 0) return a;
  if (m > u->widthLimit) return a;
  return ClampSide(u, a);
}

// Translates a compass direction into one relative to the line's key and passes on a step of b
// sub-units. The result is the direction moved, or 0 when blocked, off a line or given a direction
// outside 1 to 4.
u32 RailUnit_MoveOnLine(RailUnit *u, u32 a, s32 b) {
  const RailLine *line = UnitLine(u);
  if (!line || a < 1 || a > 4) return 0;
  const u32 k = line->key;
  if (a == k) return MoveAlong(u, line, a, b, TRUE);
  if (a == RailDirection_GetOpposite(k)) return MoveAlong(u, line, a, b, FALSE);
  if (a == RailDirection_TurnRight(k)) return MoveAcross(u, line, a, b, TRUE);
  if (a == RailDirection_TurnLeft(k)) return MoveAcross(u, line, a, b, FALSE);
  return 0;
}

// ---------------------------------------------------------------- units

static BOOL IsActive(const RailUnit *u) { return u->kind < 2 && u->record && u->inUse; }

// Takes the unit off the network but keeps its system, its inUse flag and its last positions. With
// kind 2 and no record it fails IsActive until it is placed again.
static void ResetUnit(RailUnit *u, const RailDataHandle *h) {
  u->kind = 2;
  u->data = h;
  u->unitWidth = h->unitWidth;
  u->lastDir = 0;
  u->lastSpeed = 0;
  u->movePending = 0;
  u->record = nullptr;
  u->progress = 0;
  u->side = 0;
  u->key = 0;
  // The unit shares the system's list and does not copy it, so enabling or disabling a line takes
  // effect on its very next step.
  u->disabled = u->system ? u->system->disabled : nullptr;
  u->predictValid = 0;
  u->placed = 0;
}

void RailUnit_CalcPosAt(const RailUnit *u, s32 progress, s32 side, VEC_Vec *out) {
  // The conversion functions read progress and side from a unit, so a copy carries the requested
  // values and the caller's unit stays as it is.
  RailUnit probe = *u;
  probe.progress = progress;
  probe.side = side;
  const RailLine *line = UnitLine(&probe);
  if (!line) {
    if (u->kind == 0 && u->record) *out = ((const RailPoint *)u->record)->pos;
    return;
  }
  const RailCurve *curve = CurveOf(u->data, line->curve);
  // Returning here leaves out untouched. Callers that need a defined result fill it beforehand, as
  // RailUnit_GetCentrePos does.
  if (!curve) return;
  if (RailToWorldFunc f = ToWorldOf(u->data, curve->kind)) f(&probe, out);
}

void RailUnit_UpdateWorldPos(RailUnit *u) { RailUnit_CalcPosAt(u, u->progress, u->side, &u->pos); }

void RailUnit_SetRailPos(RailUnit *u, const RailLocation *loc) {
  // The reset comes first, so a location that cannot be resolved leaves the unit unplaced and not
  // on its former line.
  ResetUnit(u, u->data);
  const RailLine *line = nullptr;
  if (loc->kind == RAIL_LOC_LINE) {
    line = LineOf(u->data, loc->line);
    if (!line) return;
    u32 front = (u16)loc->front;
    // A location at the very end of a line is moved back one unit: with a length of 10, front 10
    // becomes 9.
    if (front >= line->length) front -= 1;
    u->key = loc->direction;
    u->side = loc->side * RAIL_SUBUNITS;
    u->progress = (s32)(front * RAIL_SUBUNITS);
  } else {
    const RailPoint *p = PointOf(u->data, loc->line);
    if (!p) return;
    // A point is turned into a place on a line: the first slot that resolves to one is used, at
    // progress 0 or at the full length depending on which end the point is. The unit is thus of
    // kind 1 after any successful placement.
    for (u32 i = 0; i < RAIL_POINT_SLOTS && !line; i++) {
      if (p->lines[i] == RAIL_NONE) continue;
      line = LineOf(u->data, p->lines[i]);
      if (!line) continue;
      u->progress = StartsAt(u, line, p) ? 0 : LineLength(line);
      u->key = p->dirs[i];
    }
    if (!line) return;  // a point with no line cannot be stood on
    u->side = 0;
  }
  u->kind = 1;
  u->length = LineLength(line);
  // Needs the progress set above, as the width varies along the line. The kind and record must
  // likewise be set before the world position is computed.
  u->widthLimit = WidthAt(u->data, line, u->progress);
  u->record = line;
  u->lastSpeed = 1;
  u->lastDir = (u8)u->key;
  u->placed = 1;
  RailUnit_UpdateWorldPos(u);
  u->loc = *loc;
  u->prevLoc = *loc;
  u->prevPos = u->pos;
}

BOOL RailUnit_RequestMove(RailUnit *u, u32 speed, u32 dir) {
  // A step in progress is not replaced; the caller has to wait until RailUnit_UpdateMove clears
  // the flag.
  if (u->movePending) return FALSE;
  u->movePending = 1;
  u->moved = 0;
  u->reqDir = (u16)dir;
  u->reqSpeed = (u16)speed;
  return TRUE;
}

static void CurrentLocation(const RailUnit *u, RailLocation *out) {
  const RailLine *line = UnitLine(u);
  out->line = (u16)(line ? LineIndex(u->data, line)
                         : (u->kind == 0 ? PointIndex(u->data, (const RailPoint *)u->record) : 0));
  out->kind = (u8)u->kind;
  out->direction = (u8)u->key;
  // Division truncates toward zero, so a partial unit on either side of the centre is dropped
  // toward the centre.
  out->side = (s16)(u->side / RAIL_SUBUNITS);
  out->front = (s16)(u->progress / RAIL_SUBUNITS);
}

// Advances a requested step by one frame. The step stays pending over several calls until it has
// covered a whole unit or is blocked; only then are the grid locations updated. An unplaced unit
// or an unloaded system does nothing.
void RailUnit_UpdateMove(RailUnit *u) {
  if (!u->system || !u->system->loaded || !u->placed || !IsActive(u)) return;
  u->stepped = 0;
  if (!u->movePending) return;
  // A speed index outside the table gives no advance, which avoids reading past its end.
  const s32 advance = u->reqSpeed < RAIL_PENDING_STEPS ? sPendingSteps[u->reqSpeed] : 0;
  u->moved = (s8)(u->moved + advance);
  const u32 moved = u->kind == 1 ? RailUnit_MoveOnLine(u, u->reqDir, advance) : 0;
  if (moved) {
    u->lastDir = (u8)moved;
    u->lastSpeed = (u8)u->reqSpeed;
    u->stepped = 1;
    RailUnit_UpdateWorldPos(u);
    if (u->moved < RAIL_SUBUNITS) return;
  }
  u->movePending = 0;
  u->predictValid = 0;
  // Reached when the step is complete or blocked. The old location has to be saved before it is
  // overwritten; after a blocked step the two may be equal.
  u->prevLoc = u->loc;
  CurrentLocation(u, &u->loc);
  u->prevPos = u->pos;
  const s32 r = u->progress % RAIL_SUBUNITS;
  if (r == 0) return;
  // Brings the progress back onto the grid: a remainder of 5 goes down by 5, while one of 9 or
  // more goes up to the next unit.
  u->progress += r < 9 ? -r : RAIL_SUBUNITS - r;
}

BOOL RailUnit_IsRailPosInBounds(const RailUnit *u, const RailLocation *loc) {
  // A point has no extent, so its index is all there is to check. The lookups' fallback to record
  // 0 is avoided here, as it would make a bad index look valid.
  if (loc->kind == RAIL_LOC_POINT) return loc->line < u->data->pointCount;
  if (loc->kind != RAIL_LOC_LINE || loc->line >= u->data->lineCount) return FALSE;
  const RailLine *line = &u->data->lines[loc->line];
  // Read as unsigned, a negative front becomes at least 32768 units and is compared with the
  // line's length as such. A front equal to the length is within bounds.
  const s32 p = (u16)loc->front * RAIL_SUBUNITS;
  return p <= LineLength(line) && Abs(loc->side * RAIL_SUBUNITS) <= WidthAt(u->data, line, p);
}

BOOL RailUnit_PredictNextPos(RailUnit *u, u32 dir, RailLocation *outLoc, VEC_Vec *outPos) {
  // The result is kept per direction until the unit finishes a step or is placed again, so
  // repeated queries in one place do not run the probe each time.
  if (!u->predictValid || u->predictDir != dir) {
    FieldRailSystem *s = u->system;
    RailLocation loc = u->loc;
    u->predictResult = (u8)FieldRailSystem_TryStepLocation(s, &loc, dir, &u->predictLoc);
    // Places the probe afresh on the predicted location, so the position belongs to that grid
    // place. Whatever the probe held before this call is lost.
    FieldRailSystem_GetLocationPos(s, &u->predictLoc, &u->predictPos);
    u->predictValid = 1;
    u->predictDir = (u8)dir;
  }
  if (outLoc) *outLoc = u->predictLoc;
  if (outPos) *outPos = u->predictPos;
  return u->predictResult;
}

void RailUnit_GetRailPos(const RailUnit *u, RailLocation *out) { *out = u->loc; }
void RailUnit_GetCalcPos(const RailUnit *u, VEC_Vec *out) { *out = u->pos; }
void RailUnit_GetPreviousCalcPos(const RailUnit *u, VEC_Vec *out) { *out = u->prevPos; }
void RailUnit_GetCentrePos(const RailUnit *u, VEC_Vec *out) {
  *out = u->pos;
  // The unit's own position was copied first and remains the answer when the line has no usable
  // curve.
  RailUnit_CalcPosAt(u, u->progress, 0, out);
}
void RailUnit_GetPosAtLineOffset(const RailUnit *u, s32 progress, VEC_Vec *out) {
  *out = u->pos;
  RailUnit_CalcPosAt(u, progress, u->side, out);
}
u32 RailUnit_GetMoveDirection(const RailUnit *u) { return u->lastDir; }
BOOL RailUnit_IsMovePending(const RailUnit *u) { return u->movePending; }
BOOL RailUnit_IsOnLine(const RailUnit *u) { return u->kind == 1; }
u32 RailUnit_GetLineDirection(const RailUnit *u) {
  const RailLine *l = UnitLine(u);
  return l ? l->key : 0;
}
s32 RailUnit_GetWidthLimit(const RailUnit *u) { return u->widthLimit; }
FX_fx32 RailUnit_GetTileWidth(const RailUnit *u) { return u->unitWidth; }
const RailCurve *RailUnit_GetCurve(const RailUnit *u) {
  const RailLine *l = UnitLine(u);
  return l ? CurveOf(u->data, l->curve) : nullptr;
}
const RailLine *GetCurrentLine(const RailUnit *u) { return UnitLine(u); }
s32 GetCurrentLinePosV(const RailUnit *u) { return u->progress; }
s32 GetCurrentLineLength(const RailUnit *u) { return u->length; }
s32 GetCurrentLinePosH(const RailUnit *u) { return u->side; }
const RailPoint *GetCurrentRailLinePoint1(const RailUnit *u) {
  const RailLine *l = UnitLine(u);
  return l ? PointOf(u->data, l->pointA) : nullptr;
}
const RailPoint *GetCurrentRailLinePoint2(const RailUnit *u) {
  const RailLine *l = UnitLine(u);
  return l ? PointOf(u->data, l->pointB) : nullptr;
}
const RailCamera *GetRailCameraByCamHandler(const RailUnit *u) {
  if (const RailLine *l = UnitLine(u)) return CameraOf(u->data, l->camera);
  if (u->kind == 0 && u->record) return CameraOf(u->data, ((const RailPoint *)u->record)->camera);
  return nullptr;
}
const RailCamera *GetRailCameraByPoint(const RailUnit *u, const RailPoint *p) {
  return p ? CameraOf(u->data, p->camera) : nullptr;
}

void SetWkToActorRailPos(const RailUnit *u, u16 *line, u16 *progress, u16 *side) {
  const RailLine *l = UnitLine(u);
  s32 wa = 0, wb = 0;
  // The signed side is shifted by the wider of the two half-widths, so it counts from the edge:
  // side -2 with half-widths 3 and 4 gives 2. Using the wider end keeps the shift the same along
  // the whole line.
  if (l) EndWidths(u->data, l, &wa, &wb);
  *line = (u16)(l ? LineIndex(u->data, l) : 0);
  *progress = (u16)(u->progress / RAIL_SUBUNITS);
  *side = (u16)(u->side / RAIL_SUBUNITS + Max(wa, wb) / RAIL_SUBUNITS);
}

void RailUnit_SetLineLocation(RailUnit *u, u32 line, u32 progress, s32 edgeSide) {
  RailLocation loc = u->loc;
  loc.line = (u16)line;
  loc.kind = RAIL_LOC_LINE;
  loc.side = 0;
  loc.front = (s16)progress;
  // Placed on the centre line first because the half-width at this progress is known only
  // afterwards. It then turns a side counted from the edge into one counted from the centre: 5
  // with a half-width of 3 gives 2.
  RailUnit_SetRailPos(u, &loc);
  loc.side = (s16)(edgeSide - u->widthLimit / RAIL_SUBUNITS);
  u->loc = loc;
  u->prevLoc = loc;
  u->prevPos = u->pos;
}

// ---------------------------------------------------------------- the system

FieldRailSystem *FieldRailSystem_Create(HeapID heap, u32 unitCount, FieldCamera *camera) {
  FieldRailSystem *s = (FieldRailSystem *)QJL_HeapAlloc(heap, sizeof(FieldRailSystem), TRUE);
  s->heap = (s16)heap;
  // At least one unit is requested, so that a count of 0 does not ask the heap for an empty block.
  s->units = (RailUnit *)QJL_HeapAlloc(heap, (unitCount ? unitCount : 1) * sizeof(RailUnit), TRUE);
  s->unitCount = unitCount;
  s->probe = (RailUnit *)QJL_HeapAlloc(heap, sizeof(RailUnit), TRUE);
  s->camera = camera;
  s->cameraEnabled = 1;
  std::memset(&s->data, 0, sizeof s->data);  // a zeroed handle: no network
  for (u32 i = 0; i < RAIL_DISABLED_LINES; i++) s->disabled[i] = -1;
  for (u32 i = 0; i < unitCount; i++) {
    // Must precede the reset, which takes the disabled list from the system.
    s->units[i].system = s;
    ResetUnit(&s->units[i], &s->data);
  }
  s->probe->system = s;
  ResetUnit(s->probe, &s->data);
  // The probe is not handed out by FieldRailSystem_AcquireUnit, so it is marked here; otherwise
  // IsActive would fail and its steps would do nothing.
  s->probe->inUse = 1;
  return s;
}

void FieldRailSystem_Free(FieldRailSystem *s) {
  // The units and the probe are reached through the system, so they go first. The camera was
  // passed in by the caller and is not freed.
  QJL_HeapFree(s->probe);
  QJL_HeapFree(s->units);
  QJL_HeapFree(s);
}

static void ClearDisabled(FieldRailSystem *s) {
  for (u32 i = 0; i < RAIL_DISABLED_LINES; i++) s->disabled[i] = -1;
}

void FieldRailSystem_Load(FieldRailSystem *s, const RailDataHandle *h) {
  s->loaded = 1;
  ClearDisabled(s);
  // Units point to this member, so they see the new network without being rewired. Their records
  // still refer to the previous one, so each must be placed again before it moves.
  s->data = *h;
}

void FieldRailSystem_Reset(FieldRailSystem *s) {
  // Clearing the flag stops both unit movement and the camera update, even for units still marked
  // as placed.
  s->loaded = 0;
  std::memset(&s->data, 0, sizeof s->data);
  ClearDisabled(s);
}

BOOL FieldRailSystem_HasData(const FieldRailSystem *s) { return s->data.points != nullptr; }

RailUnit *FieldRailSystem_AcquireUnit(FieldRailSystem *s) {
  for (u32 i = 0; i < s->unitCount; i++)
    if (s->units[i].inUse == 0) {
      s->units[i].inUse = 1;
      return &s->units[i];
    }
  std::fprintf(stderr, "qzport: all %u rail units are taken\n", (unsigned)s->unitCount);
  return nullptr;
}

void FieldRailSystem_ReleaseUnit(FieldRailSystem *s, RailUnit *u) {
  if (!u) return;
  // A released unit is no longer active, so FieldRailSystem_UpdateCamera ignores it even while it
  // remains the camera's parent.
  ResetUnit(u, &s->data);
  u->inUse = 0;
}

void FieldRailSystem_SetCameraParent(FieldRailSystem *s, RailUnit *u) {
  s->cameraParent = u;
  // Without this the camera would stay on the former parent's view until the new one takes a step.
  s->forceCamera = 1;
}
void FieldRailSystem_ClearCameraParent(FieldRailSystem *s) { s->cameraParent = nullptr; }
void FieldRailSystem_GetCameraParentPos(const FieldRailSystem *s, VEC_Vec *out) {
  if (s->cameraParent) *out = s->cameraParent->pos;
}
RailUnit *FieldRailSystem_GetCameraParentUnit(FieldRailSystem *s) { return s->cameraParent; }
FieldCamera *FieldRailSystem_GetFieldCamera(FieldRailSystem *s) { return s->camera; }
void FieldRailSystem_Update(FieldRailSystem *) {}

static void RunCameraFunction(FieldRailSystem *s, const RailUnit *u) {
  const RailCamera *cam = GetRailCameraByCamHandler(u);
  if (!cam) return;
  // The function is handed only the system, so cameraParent has to be the intended unit at the
  // time of the call.
  if (RailCameraFunc f = CameraFuncOf(&s->data, cam->func)) f(s);
}

BOOL FieldRailSystem_UpdateCamera(FieldRailSystem *s, BOOL force) {
  RailUnit *parent = s->cameraParent;
  if (!s->loaded || !s->cameraEnabled || !parent || !IsActive(parent)) return FALSE;
  // The camera depends on the parent's place, so it is left alone on frames where the parent did
  // not step, unless an update is forced.
  if (!parent->stepped && !s->forceCamera && !force) return FALSE;
  RunCameraFunction(s, parent);
  s->forceCamera = 0;
  return TRUE;
}

static void PlaceProbe(FieldRailSystem *s, const RailLocation *loc) { RailUnit_SetRailPos(s->probe, loc); }

void FieldRailSystem_SetPlayerPos(FieldRailSystem *s, const RailLocation *loc) {
  PlaceProbe(s, loc);
  RailUnit *previous = s->cameraParent;
  // The probe stands in as parent for one call, so the camera is set for a location without moving
  // a real unit. The former parent is put back afterwards.
  s->cameraParent = s->probe;
  RunCameraFunction(s, s->probe);
  s->cameraParent = previous;
}

void FieldRailSystem_SetLineEnabled(FieldRailSystem *s, u32 line, BOOL enabled) {
  if (enabled) {
    for (u32 i = 0; i < RAIL_DISABLED_LINES; i++)
      if (s->disabled[i] >= 0 && (u32)s->disabled[i] == line) {
        s->disabled[i] = -1;
        return;
      }
    return;
  }
  // A line is listed at most once, so clearing one slot is enough to enable it again. When no slot
  // is free, the request has no effect.
  if (ListHas(s->disabled, line)) return;
  for (u32 i = 0; i < RAIL_DISABLED_LINES; i++)
    if (s->disabled[i] < 0) {
      s->disabled[i] = (s16)line;
      return;
    }
}

BOOL FieldRailSystem_IsLineDisabled(const FieldRailSystem *s, u32 line) { return ListHas(s->disabled, line); }

FX_fx32 FieldRailSystem_GetTileWidth(const FieldRailSystem *s) { return s->data.unitWidth; }
FX_fx32 FieldRailSystem_GetUnitScale(const FieldRailSystem *s) { return s->data.unitWidth * RAIL_SUBUNITS; }
RailUnit *FieldRailSystem_GetProbeWork(FieldRailSystem *s) { return s->probe; }

static BOOL SameLocation(const RailLocation *a, const RailLocation *b) { return std::memcmp(a, b, sizeof *a) == 0; }

// One whole grid step of the probe from a location.
static BOOL ProbeOneStep(FieldRailSystem *s, const RailLocation *loc, u32 dir) {
  RailUnit *p = s->probe;
  // Placing the probe also clears a step left pending, so the request that follows is accepted.
  PlaceProbe(s, loc);
  RailUnit_RequestMove(p, 4, dir);
  RailUnit_UpdateMove(p);
  // A step counts only if the location changed and the new one lies on the network. The probe
  // stays where it ended, and callers read their result from it.
  return !SameLocation(&p->loc, loc) && RailUnit_IsRailPosInBounds(p, &p->loc);
}

BOOL FieldRailSystem_TryStepLocation(FieldRailSystem *s, const RailLocation *loc, u32 dir, RailLocation *out) {
  const RailLocation from = *loc;  // out may be the same location
  const BOOL ok = ProbeOneStep(s, &from, dir);
  *out = s->probe->loc;
  return ok;
}

BOOL FieldRailSystem_StepLocation(FieldRailSystem *s, const RailLocation *loc, u32 dir, VEC_Vec *out) {
  const BOOL ok = ProbeOneStep(s, loc, dir);
  *out = s->probe->pos;
  return ok;
}

BOOL FieldRailSystem_ProbeStep(FieldRailSystem *s, const RailLocation *loc, u32 dir, u32 count, VEC_Vec *out) {
  RailUnit *p = s->probe;
  const BOOL ok = ProbeOneStep(s, loc, dir);
  *out = p->pos;
  // Goes on from where the whole step ended, at speed index 0. The position after update number
  // count is reported; a count outside 1 to RAIL_SUBUNITS keeps the position after the whole step.
  // The return value judges the first step only.
  RailUnit_RequestMove(p, 0, dir);
  for (u32 i = 1; i <= RAIL_SUBUNITS; i++) {
    RailUnit_UpdateMove(p);
    if (i == count) *out = p->pos;
  }
  return ok;
}

void FieldRailSystem_GetLocationPos(FieldRailSystem *s, const RailLocation *loc, VEC_Vec *out) {
  PlaceProbe(s, loc);
  *out = s->probe->pos;
}

s32 FieldRailSystem_GetLocationWidthGrid(FieldRailSystem *s, const RailLocation *loc) {
  PlaceProbe(s, loc);
  return s->probe->widthLimit / RAIL_SUBUNITS;
}

void FieldRailSystem_ClampLocation(const FieldRailSystem *s, const RailLocation *loc, RailLocation *out) {
  *out = *loc;
  const RailLine *line = LineOf(&s->data, loc->line);
  if (!line) return;
  const s32 p = (u16)loc->front * RAIL_SUBUNITS, n = LineLength(line);
  // Subtracting one sub-unit before dividing gives the last whole unit inside the line: a length
  // of 10 gives 9.
  if (p >= n) out->front = (s16)((n - 1) / RAIL_SUBUNITS);
  const s32 w = WidthAt(&s->data, line, p);
  // The limit is cut to whole units, with the sign of the original side kept.
  if (Abs(loc->side * RAIL_SUBUNITS) > w) out->side = (s16)(loc->side <= 0 ? -(w / RAIL_SUBUNITS) : w / RAIL_SUBUNITS);
}

void FieldRailSystem_NormalizePos(FieldRailSystem *s, const RailDataHandle *other, u32 line, u32 progress,
                                  s32 edgeSide, RailLocation *out) {
  RailUnit *p = s->probe;
  // Lends the probe another network so that the half-width comes from that one; placement keeps
  // the unit's data pointer. It is pointed back at the end, and the probe must then be placed
  // again before its next use.
  p->data = other;
  RailLocation loc = {(u16)line, RAIL_LOC_LINE, 0, 0, (s16)progress};
  RailUnit_SetRailPos(p, &loc);
  out->line = (u16)line;
  out->kind = RAIL_LOC_LINE;
  out->front = (s16)progress;
  out->side = (s16)(edgeSide - p->widthLimit / RAIL_SUBUNITS);
  p->data = &s->data;
}

s32 FieldRailSystem_RoundToGrid(s32 a) {
  // Rounds to the nearest unit, halves away from zero, by testing the bit worth 8. If a unit is 16
  // sub-units, 20 gives 1, 24 gives 2 and -24 gives -2.
  if ((Abs(a) & 8) == 0) return a / RAIL_SUBUNITS;
  return a > 0 ? a / RAIL_SUBUNITS + 1 : a / RAIL_SUBUNITS - 1;
}

BOOL FieldRailSystem_IsPosNear(const VEC_Vec *p, const VEC_Vec *q, FX_fx32 d) {
  const s64 dy = (s64)p->y - q->y;
  // The fractional 12 bits are dropped before squaring, so distances are compared in whole units.
  const s64 dx = (s64)(p->x >> 12) - (q->x >> 12), dz = (s64)(p->z >> 12) - (q->z >> 12);
  // The radius is twice d: with d at 16.0, offsets of 20 and 20 give 800, below 32 * 32 = 1024,
  // and count as near. The height must differ by less than 8.0 regardless of d.
  const s64 e = 2 * (s64)(d >> 12);
  return (dy < 0 ? -dy : dy) < 0x8000 && dx * dx + dz * dz < e * e;
}

} // namespace QZ_NS

// Rail geometry: a unit's progress and side offset turned into a world
// position on straight lines and arcs, the rail location of a world point on
// a line, the rail location under a world-space segment, and a line's
// forward direction at a unit. All of it in the handheld's fixed point.
#include <cstring>

#include "fx/fx_trig.h"
#include "host/divzero.h"
#include "host/asset.h"
#include "base/machine_mem.h"

#include "m2/field_rail.h"

namespace QZ_NS {

// Reference axes whose cross products with a line's direction lie across it.
QZ_MACHDATA static VEC_Vec sRailStraightAxis;
QZ_ASSET(QZ_GAME_CODE, "field_rail_math_sRailStraightAxis", sRailStraightAxis, "fx32*3")
QZ_MACHDATA static VEC_Vec sRailSpaceArcAxis;
QZ_ASSET(QZ_GAME_CODE, "field_rail_math_sRailSpaceArcAxis", sRailSpaceArcAxis, "fx32*3")
QZ_MACHDATA static VEC_Vec sRailSegmentAxis;
QZ_ASSET(QZ_GAME_CODE, "field_rail_math_sRailSegmentAxis", sRailSegmentAxis, "fx32*3")

static FX_fx32 Abs(FX_fx32 v) { return v < 0 ? -v : v; }

static VEC_Vec Sub(const VEC_Vec &a, const VEC_Vec &b) {
  VEC_Vec out;
  VEC_Subtract(&a, &b, &out);
  return out;
}
static VEC_Vec Add(const VEC_Vec &a, const VEC_Vec &b) {
  VEC_Vec out;
  VEC_Add(&a, &b, &out);
  return out;
}
static VEC_Vec Norm(const VEC_Vec &a) {
  VEC_Vec out;
  VEC_Normalize(&a, &out);
  return out;
}
static VEC_Vec Cross(const VEC_Vec &a, const VEC_Vec &b) {
  VEC_Vec out;
  VEC_CrossProduct(&a, &b, &out);
  return out;
}
static VEC_Vec Scale(const VEC_Vec &a, FX_fx32 f) {
  return VEC_Vec{FX_MulFunc(a.x, f), FX_MulFunc(a.y, f), FX_MulFunc(a.z, f)};
}
// a + v × f
static VEC_Vec MultAdd(const VEC_Vec &a, const VEC_Vec &v, FX_fx32 f) {
  VEC_Vec out;
  VEC_MultAdd(f, &v, &a, &out);
  return out;
}

// Both values are shifted up by 12 bits, so they must stay below 0x80000 to fit. 24 of 96 gives
// 1024, a quarter.
FX_fx32 RailLineProgress_GetRatio(s32 v, s32 n) { return FX_Div(v << 12, n << 12); }

static const RailPoint *PointA(const RailUnit *u) { return GetCurrentRailLinePoint1(u); }
static const RailPoint *PointB(const RailUnit *u) { return GetCurrentRailLinePoint2(u); }
// The side offset is a signed count of units: side -3 with a unit width of 0x2000 gives -0x6000,
// six to the negative side.
static FX_fx32 SideDistance(const RailUnit *u) { return FX_MulFunc(u->side << 12, u->unitWidth); }

// Turns one direction into the other at an even angular rate. The result has unit length whatever
// the lengths of the inputs, so a caller that needs a radius must blend it separately.
void RailMath_SlerpDirections(VEC_Vec *out, const VEC_Vec *a, const VEC_Vec *b, FX_fx32 t) {
  const VEC_Vec an = Norm(*a), bn = Norm(*b);
  const u16 theta = FX_AcosIdx(VEC_DotProduct(&an, &bn));
  const FX_fx32 sigma = FX_SinIdx(theta);
  // Directions that coincide or oppose each other have a sine of zero, which the weights below
  // would divide by; the second direction is then returned for any t.
  if (sigma == 0) {
    *out = bn;
    return;
  }
  // The weights are sin((1-t)θ)/sin θ and sin(tθ)/sin θ. The angle is shifted up for the
  // fixed-point product and back down to an index: for θ = 0x4000 and t = 2048 both indices are
  // 0x2000 and both weights about 2896.
  const FX_fx32 wide = (FX_fx32)theta << 12;
  const FX_fx32 wa = FX_Div(FX_SinIdx(FX_MulFunc(wide, 4096 - t) >> 12), sigma);
  const FX_fx32 wb = FX_Div(FX_SinIdx(FX_MulFunc(wide, t) >> 12), sigma);
  *out = Norm(Add(Scale(an, wa), Scale(bn, wb)));
}

// Blends direction and length apart, so that an arc whose ends lie at different distances from the
// centre spirals evenly: radii of 10 and 14 give 12 halfway.
void InterpolateRailPointsGlobal(VEC_Vec *out, const VEC_Vec *a, const VEC_Vec *b, FX_fx32 t) {
  VEC_Vec dir;
  RailMath_SlerpDirections(&dir, a, b, t);
  const FX_fx32 la = VEC_Mag(a), lb = VEC_Mag(b);
  *out = Scale(dir, la + FX_MulFunc(lb - la, t));
}

void RailMath_RailToWorldNoCurve(const RailUnit *u, VEC_Vec *out) {
  const RailPoint *a = PointA(u), *b = PointB(u);
  // With a point missing, the output is left as the caller had it, so the caller must not count on
  // it being written.
  if (!a || !b) return;
  // The difference keeps its full length because the ratio is a fraction of the whole chord. Only
  // the sideways direction is normalized, as it is scaled by a real distance.
  const VEC_Vec d = Sub(b->pos, a->pos);
  const FX_fx32 t = RailLineProgress_GetRatio(u->progress, u->length);
  const VEC_Vec across = Norm(Cross(d, sRailStraightAxis));
  *out = MultAdd(MultAdd(a->pos, d, t), across, SideDistance(u));
}

// The radial side offset of both arcs: along the line from the centre
// through the walker, its sign from which side of the chord it lies.
static void ArcSide(const RailUnit *u, const VEC_Vec &radial, const VEC_Vec &chord, VEC_Vec *pos) {
  // The radius points to opposite hands of the line depending on which way the arc bends. Flipping
  // the offset with the sign of the cross product keeps a positive side on the same hand for both
  // bends.
  const VEC_Vec e = Norm(radial);
  const FX_fx32 s = SideDistance(u);
  *pos = MultAdd(*pos, e, Cross(e, chord).y < 0 ? -s : s);
}

void RailMath_RailToWorldSlerpXZ(const RailUnit *u, VEC_Vec *out) {
  const RailPoint *pa = PointA(u), *pb = PointB(u);
  const RailCurve *c = RailUnit_GetCurve(u);
  if (!pa || !pb || !c) return;
  // Height runs straight between the two points while the arc turns in the ground plane, so the
  // centre's own height is ignored. Both radii are flattened below for the same reason.
  const FX_fx32 y =
      pa->pos.y + FX_Div(FX_Mul(pb->pos.y - pa->pos.y, u->progress << 12), u->length << 12);
  const VEC_Vec m = {c->centre.x, y, c->centre.z};
  VEC_Vec a = Sub(pa->pos, m), b = Sub(pb->pos, m);
  a.y = 0;
  b.y = 0;
  VEC_Vec chord = Norm(Sub(b, a));
  chord.y = 0;
  VEC_Vec r;
  InterpolateRailPointsGlobal(&r, &a, &b, RailLineProgress_GetRatio(u->progress, u->length));
  *out = Add(m, r);
  ArcSide(u, r, chord, out);
}

void RailMath_RailToWorldSlerpXYZ(const RailUnit *u, VEC_Vec *out) {
  const RailPoint *pa = PointA(u), *pb = PointB(u);
  const RailCurve *c = RailUnit_GetCurve(u);
  if (!pa || !pb || !c) return;
  const VEC_Vec m = c->centre;
  const VEC_Vec a = Sub(pa->pos, m), b = Sub(pb->pos, m);
  const VEC_Vec chord = Norm(Sub(b, a));
  VEC_Vec r;
  InterpolateRailPointsGlobal(&r, &a, &b, RailLineProgress_GetRatio(u->progress, u->length));
  *out = Add(m, r);
  VEC_Vec radial = r;
  // The side offset is kept level by flattening the radius. If either horizontal part of the
  // radius is zero, the side direction comes from the chord and the reference axis instead.
  if (r.x != 0 && r.z != 0)
    radial.y = 0;
  else
    radial = Cross(Sub(pb->pos, pa->pos), sRailSpaceArcAxis);
  ArcSide(u, radial, chord, out);
}

// Drops a point onto the segment and measures the foot from b towards a. On a segment 10.0 long, a
// point on it 2.5 from b gives f = 1024 and a distance of 0x2800. The outputs are not written when
// the foot falls beyond an end, but they are when the closeness test at the end refuses.
BOOL RailMath_TryProjectWorldPointToSegment(const VEC_Vec *a, const VEC_Vec *b, const VEC_Vec *p, VEC_Vec *q,
                                            FX_fx32 *distance, VEC_Vec *cross) {
  const VEC_Vec u = Sub(*a, *b);
  const FX_fx32 l = VEC_Mag(&u);
  const VEC_Vec un = Norm(u);
  const VEC_Vec pb = Sub(*p, *b);
  const FX_fx32 m = VEC_Mag(&pb);
  const VEC_Vec qv = Scale(Norm(pb), FX_Div(m, l));
  const FX_fx32 f = VEC_DotProduct(&un, &qv);
  if (f < 0 || f > 4096) return FALSE;
  *distance = FX_MulFunc(f, l);
  *cross = Cross(un, Norm(qv));
  *q = MultAdd(*b, un, *distance);
  const VEC_Vec pq = Sub(*p, *q);
  // Accepts a point less than 256.0 from its foot and at most 8.0 above or below it.
  return VEC_Mag(&pq) < 0x100000 && Abs(p->y - q->y) <= 0x8000;
}

// The ground-plane distance of two points in whole sub-units.
static s32 Lateral(const VEC_Vec &p, const VEC_Vec &q, FX_fx32 unit) {
  // Fractions are cut off: a distance of 0x5000 with a unit of 0x2000 is 2.5 and counts as 2.
  VEC_Vec d = Sub(p, q);
  d.y = 0;
  return FX_Div(VEC_Mag(&d), unit) >> 12;
}

// Compares the whole structure, so a change to any field by the clamping counts as a different
// location.
static BOOL SameLocation(const RailLocation *a, const RailLocation *b) { return std::memcmp(a, b, sizeof *a) == 0; }

namespace {
// A line with its two points and a world point projected onto their chord.
struct Projected {
  const RailLine *line;
  const RailPoint *a, *b;
  VEC_Vec q, c;
  // Measured from point b, not from a where progress starts.
  FX_fx32 d;
};
} // namespace

// On FALSE the structure may be only partly filled and must not be read.
static BOOL Project(u32 index, FieldRailSystem *s, const VEC_Vec *p, Projected *j) {
  j->line = FieldRailSystem_GetLine(s, index);
  if (!j->line) return FALSE;
  j->a = FieldRailSystem_GetPoint(s, j->line->pointA);
  j->b = FieldRailSystem_GetPoint(s, j->line->pointB);
  return j->a && j->b && RailMath_TryProjectWorldPointToSegment(&j->a->pos, &j->b->pos, p, &j->q, &j->d, &j->c);
}

// Writes the location as found but the position of its clamped form, and returns TRUE only if
// clamping changed nothing. The outputs may therefore be written even when the answer is FALSE.
BOOL RailMath_WorldToRailNoCurve(u32 index, FieldRailSystem *s, const VEC_Vec *p, RailLocation *out,
                                 VEC_Vec *outPos) {
  Projected j;
  if (!Project(index, s, p, &j)) return FALSE;
  const RailLine *line = j.line;
  const RailPoint *a = j.a, *b = j.b;
  const VEC_Vec q = j.q, c = j.c;
  const FX_fx32 d = j.d;
  const FX_fx32 unit = FieldRailSystem_GetTileWidth(s);
  const s32 lateral = Lateral(*p, q, unit);
  const s32 n = (s32)(line->length * RAIL_SUBUNITS);
  // The distance runs back from b, so it is taken off the full length: with n = 48 and a foot 3.5
  // units from b, progress is 45.
  const s32 progress = n - (FX_Div(d, unit) >> 12);
  // Each point keeps a width for each line that meets it, found by the line's index. The limit is
  // blended between the two: widths 4 and 8 at progress 24 of 48 allow 6, plus one RAIL_SUBUNITS
  // of margin.
  s32 wa = 0, wb = 0;
  for (u32 i = 0; i < RAIL_POINT_SLOTS; i++) {
    if (a->lines[i] == index) wa = (s32)a->widths[i];
    if (b->lines[i] == index) wb = (s32)b->widths[i];
  }
  // A line of no length (a damaged file) divides by the handheld's rule.
  if (lateral > wa + (s32)(u32)_s32_div_f(progress * (wb - wa), n) + RAIL_SUBUNITS) return FALSE;
  s32 side = FieldRailSystem_RoundToGrid(lateral);
  if (c.y < 0) side = -side;
  const RailLocation loc = {(u16)index, RAIL_LOC_LINE, 3, (s16)side, (s16)FieldRailSystem_RoundToGrid(progress)};
  RailLocation clamped;
  FieldRailSystem_ClampLocation(s, &loc, &clamped);
  *out = loc;
  FieldRailSystem_GetLocationPos(s, &clamped, outPos);
  return SameLocation(&clamped, &loc);
}

BOOL RailMath_WorldToRailSlerp(u32 index, FieldRailSystem *s, const VEC_Vec *p, RailLocation *out,
                               VEC_Vec *outPos) {
  Projected j;
  if (!Project(index, s, p, &j)) return FALSE;  // only a test of nearness
  const RailLine *line = j.line;
  RailLocation loc = {(u16)index, RAIL_LOC_LINE, 3, 0, 0};
  VEC_Vec prev;
  FieldRailSystem_GetLocationPos(s, &loc, &prev);
  const RailUnit *probe = FieldRailSystem_GetProbeWork(s);
  const FX_fx32 unit = FieldRailSystem_GetTileWidth(s);
  // A location counts at most 0x7FFF steps along a line; a longer line
  // (a damaged file) is searched no further.
  const s32 steps = line->length < 0x8000 ? (s32)line->length : 0x8000;
  // Treats the curve as short straight pieces from step j - 1 to step j and stops at the first one
  // that accepts the point, which need not be the nearest. A line of length 0 or 1 has no piece
  // and gives FALSE.
  for (s32 j = 1; j < steps; j++) {
    loc.front = (s16)j;
    VEC_Vec cur;
    FieldRailSystem_GetLocationPos(s, &loc, &cur);
    const s32 wl = probe->widthLimit;
    const VEC_Vec sigma = Sub(prev, cur);
    const VEC_Vec sn = Norm(sigma);
    const FX_fx32 g = VEC_Mag(&sigma);
    const VEC_Vec pc = Sub(*p, cur);
    const VEC_Vec pn = Norm(pc);
    const VEC_Vec cr = Cross(sn, pn);
    const VEC_Vec scaled = Scale(pn, FX_Div(VEC_Mag(&pc), g));
    // The fraction along the piece, measured from the current step back towards the previous one;
    // outside 0 to 4096 the foot lies off this piece.
    const FX_fx32 f = VEC_DotProduct(&sn, &scaled);
    if (f >= 0 && f <= 4096) {
      const VEC_Vec hit = MultAdd(cur, sn, FX_MulFunc(f, g));
      const s32 lateral = Lateral(*p, hit, unit);
      if (lateral <= wl + RAIL_SUBUNITS) {
        s32 side = FieldRailSystem_RoundToGrid(lateral);
        if (cr.y < 0) side = -side;
        loc.side = (s16)side;
        loc.front = (s16)j;
        RailLocation clamped;
        FieldRailSystem_ClampLocation(s, &loc, &clamped);
        *out = loc;
        FieldRailSystem_GetLocationPos(s, &loc, outPos);
        // A piece that accepts the point ends the search even if clamping alters the location and
        // the answer is FALSE.
        return SameLocation(&clamped, &loc);
      }
    }
    prev = cur;
  }
  return FALSE;
}

// The plane passes through q and is spanned by d and n. If it is level at height 0 and the segment
// drops from 10.0 to -5.0, tau is 10.0 and the hit lies at height 0.
BOOL FieldRailSystem_IntersectSegmentPlane(const VEC_Vec *d, const VEC_Vec *n, const VEC_Vec *q, const VEC_Vec *p0,
                                           const VEC_Vec *p1, VEC_Vec *out) {
  const VEC_Vec e = Sub(*p1, *p0);
  const FX_fx32 len = VEC_Mag(&e);
  const VEC_Vec en = Norm(e);
  const VEC_Vec nn = Norm(Cross(Norm(*d), Norm(*n)));
  const FX_fx32 den = VEC_DotProduct(&nn, &en);
  // A segment parallel to the plane has no single crossing, and the division below would be by
  // zero.
  if (den == 0) return FALSE;
  const FX_fx32 tau = FX_Div(VEC_DotProduct(&nn, q) - VEC_DotProduct(&nn, p0), den);
  // Refuses crossings past the segment's end, behind its start, or within 1.0 of the start.
  if (tau > len || tau <= 4096) return FALSE;
  *out = MultAdd(*p0, en, tau);
  return TRUE;
}

// Tries the lines that are not disabled and keeps the hit nearest to p0. The outputs are written
// only when something is found.
BOOL CalculateRailCurves(FieldRailSystem *s, const VEC_Vec *p0, const VEC_Vec *p1, RailLocation *out,
                         VEC_Vec *outPos) {
  BOOL found = FALSE;
  FX_fx32 best = 0;
  for (u32 i = 0; i < s->data.lineCount; i++) {
    if (FieldRailSystem_IsLineDisabled(s, i)) continue;
    const RailLine *line = &s->data.lines[i];
    const RailPoint *a = FieldRailSystem_GetPoint(s, line->pointA), *b = FieldRailSystem_GetPoint(s, line->pointB);
    const RailCurve *curve = GetRailHnd2Curve(s, line->curve);
    if (!a || !b || !curve || curve->kind == RAIL_NONE || !s->data.toRail) continue;
    // A curve kind beyond the table uses the table's first function instead of reading past its
    // end.
    const WorldToRailFunc f = curve->kind < s->data.toRailCount ? s->data.toRail[curve->kind] : s->data.toRail[0];
    const VEC_Vec d = Sub(a->pos, b->pos);
    const VEC_Vec n = Cross(d, sRailSegmentAxis);
    VEC_Vec x;
    if (!FieldRailSystem_IntersectSegmentPlane(&d, &n, &b->pos, p0, p1, &x)) continue;
    RailLocation loc;
    VEC_Vec pos;
    if (!f(i, s, &x, &loc, &pos)) continue;
    const FX_fx32 dist = VEC_Distance(p0, &pos);
    // The strict comparison means that of two equally near hits the line with the lower index
    // wins.
    if (!found || dist < best) {
      found = TRUE;
      best = dist;
      *out = loc;
      *outPos = pos;
    }
  }
  return found;
}

// Gives the unit direction from the unit's place to one RAIL_SUBUNITS further on, both on the
// middle of the line, so the walker's side offset does not bend the heading.
void RailUnit_GetStepVector(const RailUnit *u, VEC_Fx16 *out) {
  VEC_Vec p0 = u->pos, p1;
  RailUnit_CalcPosAt(u, u->progress, 0, &p0);
  p1 = p0;
  if (u->progress + RAIL_SUBUNITS < u->length) {
    RailUnit_CalcPosAt(u, u->progress + RAIL_SUBUNITS, 0, &p1);
  } else if (u->system) {
    RailLocation loc = u->loc;
    loc.side = 0;
    // The step runs over the line's end, so the probe carries what is left of it onward. Two
    // sub-units before the end, it gets RAIL_SUBUNITS - 2; landing exactly on the end, it gets 0.
    FieldRailSystem_ProbeStep(u->system, &loc, RailUnit_GetLineDirection(u),
                              (u32)(u->progress + RAIL_SUBUNITS - u->length), &p1);
  }
  const VEC_Vec dir = Norm(Sub(p1, p0));
  *out = VEC_Fx16{(FX_fx16)dir.x, (FX_fx16)dir.y, (FX_fx16)dir.z};
}

} // namespace QZ_NS

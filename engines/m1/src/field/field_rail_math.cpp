// Rail geometry: a unit's progress and side as a world position on a
// straight line or an arc, a world point's location on a line, and the
// location where a segment crosses the network.
#include "base/machine_mem.h"
#include "fx/fx_trig.h"
#include "host/asset.h"
#include "m1/field_rail.h"

namespace QZ_NS {

// Fixed vectors across which a line's sideways direction is taken.
QZ_MACHDATA static VEC_Vec sAcrossStraight, sAcrossArc, sAcrossFloor;
QZ_ASSET(QZ_GAME_CODE, "field_rail_math_sAcrossStraight", sAcrossStraight, "fx32*3")
QZ_ASSET(QZ_GAME_CODE, "field_rail_math_sAcrossArc", sAcrossArc, "fx32*3")
QZ_ASSET(QZ_GAME_CODE, "field_rail_math_sAcrossFloor", sAcrossFloor, "fx32*3")

QZ_MACHDATA static RailToWorldFunc RAIL_CONV_RAIL_TO_WORLD_FUNCS[RAIL_SHAPE_FUNC_COUNT] = {
    RailMath_RailToWorldNoCurve, RailMath_RailToWorldSlerpXZ, RailMath_RailToWorldSlerpXYZ};
// Both arc kinds share one inverse, because it measures against positions sampled along the line
// instead of solving the arc's formula.
QZ_MACHDATA static WorldToRailFunc RAIL_CONV_WORLD_TO_RAIL_FUNCS[RAIL_SHAPE_FUNC_COUNT] = {
    RailMath_WorldToRailNoCurve, RailMath_WorldToRailSlerp, RailMath_WorldToRailSlerp};

RailToWorldFunc *RailMath_ToWorldTable(void) { return RAIL_CONV_RAIL_TO_WORLD_FUNCS; }
WorldToRailFunc *RailMath_ToRailTable(void) { return RAIL_CONV_WORLD_TO_RAIL_FUNCS; }

namespace {

struct Ends {
  VEC_Vec a, b;
};

Ends EndsOf(const RailUnit *u) {
  const RailDataHandle *h = u->data;
  const RailLine *l = u->line;
  return {h->points[l->a < h->pointCount ? l->a : 0].pos, h->points[l->b < h->pointCount ? l->b : 0].pos};
}

// Twelve fraction bits, so 4096 stands for 1 and Ratio(3, 4) is 3072. A zero length gives 0, which
// puts the unit at the line's start.
FX_fx32 Ratio(s32 v, s32 n) { return n ? FX_Div(v << 12, n << 12) : 0; }
FX_fx32 SideDistance(const RailUnit *u) { return FX_MulFunc(u->side << 12, u->unitWidth); }

VEC_Vec Scaled(const VEC_Vec &v, FX_fx32 f) { return {FX_MulFunc(v.x, f), FX_MulFunc(v.y, f), FX_MulFunc(v.z, f)}; }
VEC_Vec Sub(const VEC_Vec &a, const VEC_Vec &b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
VEC_Vec Unit(const VEC_Vec &v) {
  VEC_Vec n;
  VEC_Normalize(&v, &n);
  return n;
}
VEC_Vec Cross(const VEC_Vec &a, const VEC_Vec &b) {
  VEC_Vec c;
  VEC_CrossProduct(&a, &b, &c);
  return c;
}

// A point on the arc between a and b (vectors from its centre) at ratio t.
VEC_Vec ArcPoint(const VEC_Vec &a, const VEC_Vec &b, FX_fx32 t) {
  VEC_Vec dir;
  // Direction and distance from the centre are blended apart, so ends at unequal distances still
  // join smoothly: 4096 and 8192 at t = 2048 give 6144.
  RailMath_SlerpDirections(&dir, &a, &b, t);
  const FX_fx32 la = VEC_Mag(&a);
  return Scaled(dir, la + FX_MulFunc(VEC_Mag(&b) - la, t));
}

// Adds the side offset radially, its sign by the chord's turn.
void AddRadial(VEC_Vec *pos, const VEC_Vec &radial, const VEC_Vec &chord, FX_fx32 s) {
  const VEC_Vec e = Unit(radial);
  // The radial direction points to opposite hands of travel on left and right bends. Flipping the
  // sign by the chord keeps a positive side on the same hand for both.
  const FX_fx32 d = Cross(e, chord).y < 0 ? -s : s;
  pos->x += FX_MulFunc(e.x, d), pos->y += FX_MulFunc(e.y, d), pos->z += FX_MulFunc(e.z, d);
}

void ArcToWorld(const RailUnit *u, VEC_Vec *out, bool inSpace) {
  const Ends ends = EndsOf(u);
  const RailCurve *c = FieldRailSystem_GetCurve(u->data, u->line->curve);
  const FX_fx32 t = Ratio(u->progress, u->length);
  // On a flat arc the height runs straight from end to end. Multiplying first keeps the fraction:
  // a rise of 8192 at progress 1 of 4 gives 2048.
  const FX_fx32 y = inSpace ? c->centre.y
                            : ends.a.y + (u->length ? FX_Div(FX_Mul(ends.b.y - ends.a.y, u->progress << 12),
                                                             u->length << 12)
                                                    : 0);
  const VEC_Vec m = {c->centre.x, y, c->centre.z};
  VEC_Vec a = Sub(ends.a, m), b = Sub(ends.b, m);
  // The height is already in m.y; left in these vectors it would be added again and tilt the arc.
  if (!inSpace) a.y = b.y = 0;
  VEC_Vec chord = Unit(Sub(b, a));
  if (!inSpace) chord.y = 0;
  VEC_Vec r = ArcPoint(a, b, t);
  *out = {m.x + r.x, m.y + r.y, m.z + r.z};
  // The point is stored by now, so r can be reused as the direction of the side offset.
  if (inSpace) {
    if (r.x && r.z) r.y = 0;
    else r = Cross(Sub(ends.b, ends.a), sAcrossArc);
  }
  AddRadial(out, r, chord, SideDistance(u));
}

// Projects p onto the segment a-b: the foot, its distance from b and the
// turn of p about the segment; false when p is not beside it.
bool Project(const VEC_Vec &a, const VEC_Vec &b, const VEC_Vec &p, VEC_Vec *foot, FX_fx32 *fromB, VEC_Vec *turn) {
  const VEC_Vec ab = Sub(a, b);
  const FX_fx32 len = VEC_Mag(&ab);
  if (!len) return false;
  const VEC_Vec axis = Unit(ab), bp = Sub(p, b);
  // Dividing p's distance from b by the segment length makes the dot product a fraction of the way
  // from b to a: 0 at b, 2048 halfway, 4096 at a.
  const VEC_Vec q = Scaled(Unit(bp), FX_Div(VEC_Mag(&bp), len));
  const FX_fx32 f = VEC_DotProduct(&axis, &q);
  if (f < 0 || f > 4096) return false;
  *fromB = FX_MulFunc(f, len);
  *turn = Cross(axis, Unit(q));
  *foot = {b.x + FX_MulFunc(axis.x, *fromB), b.y + FX_MulFunc(axis.y, *fromB), b.z + FX_MulFunc(axis.z, *fromB)};
  const VEC_Vec off = Sub(p, *foot);
  const FX_fx32 dy = p.y - foot->y;
  // The point must be less than 256.0 from its foot and at most 8.0 above or below it.
  return VEC_Mag(&off) < 0x100000 && (dy < 0 ? -dy : dy) <= 0x8000;
}

s32 Lateral(const VEC_Vec &p, const VEC_Vec &foot, FX_fx32 unitWidth) {
  VEC_Vec flat = Sub(p, foot);
  flat.y = 0;
  // The shift drops the fraction: 10.0 off the line at a unit width of 4.0 is 2.5, so 2.
  return unitWidth ? FX_Div(VEC_Mag(&flat), unitWidth) >> 12 : 0;
}

// The location found, reported only when it needed no clamping.
BOOL Report(FieldRailSystem *s, u32 line, s32 lateral, bool negative, s32 progress, RailLocation *out,
            VEC_Vec *outPos, bool posOfClamped) {
  RailLocation l{};
  l.index = (u16)line;
  l.type = RAIL_AT_LINE;
  l.key = RDIR_DOWN;
  const s32 side = FieldRailSystem_RoundToGrid(lateral);
  l.side = (s16)(negative ? -side : side);
  l.progress = (u16)progress;
  RailLocation clamped;
  FieldRailSystem_ClampLocation(s, &l, &clamped);
  FieldRailSystem_CalcLocationWPos(s, posOfClamped ? &clamped : &l, outPos);
  *out = l;
  // The location as found goes to the caller even when this is FALSE, so the result must be tested
  // before it is used.
  return l.progress == clamped.progress && l.side == clamped.side;
}

}  // namespace

void RailMath_SlerpDirections(VEC_Vec *out, const VEC_Vec *a, const VEC_Vec *b, FX_fx32 t) {
  const VEC_Vec na = Unit(*a), nb = Unit(*b);
  const u16 theta = FX_AcosIdx(VEC_DotProduct(&na, &nb));
  const FX_fx32 sigma = FX_SinIdx(theta);
  // Parallel or opposite directions have a zero sine, which cannot be divided by, so b's direction
  // is the answer.
  if (!sigma) {
    *out = nb;
    return;
  }
  // The angle index gets 12 fraction bits for the products below. A quarter turn, 0x4000, at t =
  // 2048 gives 0x2000 for both sines, so both weights are 2896.
  const FX_fx32 th = (FX_fx32)theta << 12;
  const FX_fx32 wa = FX_Div(FX_SinIdx(FX_MulFunc(th, 4096 - t) >> 12), sigma);
  const FX_fx32 wb = FX_Div(FX_SinIdx(FX_MulFunc(th, t) >> 12), sigma);
  const VEC_Vec sa = Scaled(na, wa), sb = Scaled(nb, wb);
  *out = Unit({sa.x + sb.x, sa.y + sb.y, sa.z + sb.z});
}

void RailMath_RailToWorldNoCurve(const RailUnit *u, VEC_Vec *out) {
  const Ends ends = EndsOf(u);
  const VEC_Vec d = Sub(ends.b, ends.a);
  const FX_fx32 t = Ratio(u->progress, u->length);
  // The side offset is square to both the line and the fixed vector; normalising it lets
  // SideDistance alone set its size.
  const VEC_Vec across = Unit(Cross(d, sAcrossStraight));
  const FX_fx32 s = SideDistance(u);
  out->x = ends.a.x + FX_MulFunc(d.x, t) + FX_MulFunc(across.x, s);
  out->y = ends.a.y + FX_MulFunc(d.y, t) + FX_MulFunc(across.y, s);
  out->z = ends.a.z + FX_MulFunc(d.z, t) + FX_MulFunc(across.z, s);
}

void RailMath_RailToWorldSlerpXZ(const RailUnit *u, VEC_Vec *out) { ArcToWorld(u, out, false); }
void RailMath_RailToWorldSlerpXYZ(const RailUnit *u, VEC_Vec *out) { ArcToWorld(u, out, true); }

BOOL RailMath_WorldToRailNoCurve(u32 i, FieldRailSystem *s, const VEC_Vec *p, RailLocation *out, VEC_Vec *outPos) {
  const RailLine *l = FieldRailSystem_GetLine(s, i);
  if (!l) return FALSE;
  const VEC_Vec a = FieldRailSystem_GetPoint(s, l->a)->pos, b = FieldRailSystem_GetPoint(s, l->b)->pos;
  VEC_Vec foot, turn;
  FX_fx32 fromB;
  if (!Project(a, b, *p, &foot, &fromB, &turn)) return FALSE;
  const FX_fx32 u = s->data.unitWidth;
  const s32 lateral = Lateral(*p, foot, u);
  const s32 n = (s32)l->steps * RAIL_SUB;
  // Project measures from b while progress counts from a, hence the subtraction: a foot 3 unit
  // widths from b is at n - 3.
  const s32 progress = n - (u ? FX_Div(fromB, u) >> 12 : 0);
  const s32 wa = RailLine_WidthAt(&s->data, l, 0), wb = RailLine_WidthAt(&s->data, l, n);
  // The width allowed is blended between the two ends, plus RAIL_SUB of slack. With widths 4 and
  // 8, halfway along allows 6 + RAIL_SUB. Testing n first also avoids dividing by zero.
  if (n && lateral > wa + progress * (wb - wa) / n + RAIL_SUB) return FALSE;
  const s32 along = FieldRailSystem_RoundToGrid(progress);
  return Report(s, i, lateral, turn.y < 0, along, out, outPos, true);
}

BOOL RailMath_WorldToRailSlerp(u32 i, FieldRailSystem *s, const VEC_Vec *p, RailLocation *out, VEC_Vec *outPos) {
  const RailLine *l = FieldRailSystem_GetLine(s, i);
  if (!l) return FALSE;
  VEC_Vec foot, turn;
  FX_fx32 fromB;
  // This is an early test against the straight chord: p must lie beside it before the curve is
  // walked. The foot and turn it yields are not used afterwards.
  if (!Project(FieldRailSystem_GetPoint(s, l->a)->pos, FieldRailSystem_GetPoint(s, l->b)->pos, *p, &foot, &fromB,
               &turn))
    return FALSE;
  RailLocation at{};
  at.index = (u16)i;
  at.type = RAIL_AT_LINE;
  at.key = RDIR_DOWN;
  VEC_Vec prev, cur;
  FieldRailSystem_CalcLocationWPos(s, &at, &prev);
  for (u32 j = 1; j < l->steps; j++) {
    at.progress = (u16)j;
    FieldRailSystem_CalcLocationWPos(s, &at, &cur);
    const s32 limit = s->probe->widthLimit;
    // The segment points backwards, from cur to prev, just as Project works from b to a, so the
    // sign of the turn means the same in both.
    const VEC_Vec seg = Sub(prev, cur), toP = Sub(*p, cur);
    const VEC_Vec axis = Unit(seg);
    const FX_fx32 g = VEC_Mag(&seg);
    const VEC_Vec c = Cross(axis, Unit(toP));
    const VEC_Vec q = Scaled(Unit(toP), g ? FX_Div(VEC_Mag(&toP), g) : 0);
    const FX_fx32 f = VEC_DotProduct(&axis, &q);
    if (g && f >= 0 && f <= 4096) {
      const FX_fx32 d = FX_MulFunc(f, g);
      const VEC_Vec hit = {cur.x + FX_MulFunc(axis.x, d), cur.y + FX_MulFunc(axis.y, d), cur.z + FX_MulFunc(axis.z, d)};
      const s32 lateral = Lateral(*p, hit, s->data.unitWidth);
      // The first piece near enough wins, and its far sample j becomes the progress. s->probe must
      // be set, as the width limit is read from it.
      if (lateral <= limit + RAIL_SUB) return Report(s, i, lateral, c.y < 0, (s32)j, out, outPos, false);
    }
    prev = cur;
  }
  return FALSE;
}

BOOL CalculateRailCurves(FieldRailSystem *s, const VEC_Vec *from, const VEC_Vec *to, RailLocation *outLoc,
                         VEC_Vec *outPos) {
  if (!s || !FieldRailSystem_HasData(s)) return FALSE;
  const RailDataHandle &h = s->data;
  const VEC_Vec e = Sub(*to, *from);
  const FX_fx32 reach = VEC_Mag(&e);
  const VEC_Vec dirE = Unit(e);
  bool found = false;
  FX_fx32 best = 0;
  for (u32 i = 0; i < h.lineCount; i++) {
    if (FieldRailSystem_IsLineOff(s, i)) continue;
    const RailLine *l = &h.lines[i];
    const VEC_Vec a = h.points[l->a].pos, b = h.points[l->b].pos;
    const VEC_Vec d = Sub(a, b);
    // This is the normal of the plane that holds the line and its sideways direction; the segment
    // is tested against that plane.
    const VEC_Vec nrm = Unit(Cross(Unit(d), Unit(Cross(d, sAcrossFloor))));
    const FX_fx32 den = VEC_DotProduct(&nrm, &dirE);
    if (!den) continue;
    // This is the distance along the segment to the plane. Starting 8.0 above a level line and
    // looking straight down, it is -32768 / -4096, or 8.0.
    const FX_fx32 tau = FX_Div(VEC_DotProduct(&nrm, &b) - VEC_DotProduct(&nrm, from), den);
    // Crossings past the segment's end are dropped, and so are those behind its start or within
    // 1.0 of it.
    if (tau > reach || tau <= 4096) continue;
    const VEC_Vec x = {from->x + FX_MulFunc(dirE.x, tau), from->y + FX_MulFunc(dirE.y, tau),
                       from->z + FX_MulFunc(dirE.z, tau)};
    const RailCurve *c = FieldRailSystem_GetCurve(&h, l->curve);
    if (!c || !h.toRail) continue;
    RailLocation loc;
    VEC_Vec pos;
    if (!h.toRail[c->kind < h.toRailCount ? c->kind : 0](i, s, &x, &loc, &pos)) continue;
    const FX_fx32 dist = VEC_Distance(from, &pos);
    // Nearness is judged by the position the line reports, not by the plane crossing. On a tie the
    // lower line index stays, and with no hit the outputs are left untouched.
    if (!found || dist < best) {
      found = true;
      best = dist;
      *outLoc = loc;
      *outPos = pos;
    }
  }
  return found;
}

}  // namespace QZ_NS

// The rail camera: twenty functions, chosen by the camera record of the
// line (or point) the camera parent stands on, that set the field camera
// once from the record's parameters and, for the blends, from the records
// of the line's two points.
#include "fx/fx_trig.h"

#include "m2/field_rail.h"

namespace QZ_NS {

// Each camera function gathers a Ctx through MakeCtx, turns the records' parameters into angles or
// positions, and hands them to the field camera by way of Angles, Fixed or SetOrbit. Some then
// replace the camera's target or add an offset to it, which has to come after the angles are set.
// The functions keep no state of their own between calls, and when MakeCtx fails they leave the
// camera as it was.
enum : u32 { CAMERA_TARGET_REL = 0, CAMERA_FIXED_ALL = 2 };

namespace {
// What a camera function reads: the parent, its line's progress and length,
// and the three records.
struct Ctx {
  FieldRailSystem *system;
  FieldCamera *camera;
  RailUnit *unit;
  const RailCamera *ca, *cb, *cl;
  s32 v, n;
  FX_fx32 t;
};
} // namespace

// On FALSE the records, position and ratio in the Ctx are unset, so a caller has to return at
// once. The ratio is in 4096ths: position 3 on a line of length 12 gives a t of 1024.
static BOOL MakeCtx(FieldRailSystem *s, Ctx *c) {
  c->system = s;
  c->camera = FieldRailSystem_GetFieldCamera(s);
  c->unit = FieldRailSystem_GetCameraParentUnit(s);
  if (!c->unit || !c->camera) return FALSE;  // a network without a field camera sets nothing
  c->cl = GetRailCameraByCamHandler(c->unit);
  c->ca = GetRailCameraByPoint(c->unit, GetCurrentRailLinePoint1(c->unit));
  c->cb = GetRailCameraByPoint(c->unit, GetCurrentRailLinePoint2(c->unit));
  c->v = GetCurrentLinePosV(c->unit);
  c->n = GetCurrentLineLength(c->unit);
  c->t = RailLineProgress_GetRatio(c->v, c->n);
  return TRUE;
}

// Parameters are counted from 1, so an index of 0 would read before the array. A missing record
// reads as zeros, which lets the blends run without testing either point's record.
static FX_fx32 P(const RailCamera *c, u32 i) { return c ? (FX_fx32)c->params[i - 1] : 0; }
static u16 Angle(const RailCamera *c, u32 i) { return (u16)P(c, i); }

// Blends two angles the short way round, where 0x10000 is a full turn. From 0xF000 to 0x1000 the
// difference is -0xE000, which wraps to 0x2000; at t = 2048 half of that is added, giving 0x10000,
// cut to 0.
static u16 ArcBlend(const Ctx &c, u32 i) {
  s32 d = (s32)Angle(c.cb, i) - (s32)Angle(c.ca, i);
  // The two tests run in this order, so a difference of exactly half a turn, of either sign, ends
  // as +0x8000 and turns upward.
  if (d >= 0x8000) d -= 0x10000;
  if (d <= -0x8000) d += 0x10000;
  return (u16)(Angle(c.ca, i) + (FX_MulFunc(d << 12, c.t) >> 12));
}
static FX_fx32 LinearBlend(const Ctx &c, u32 i) { return P(c.ca, i) + FX_MulFunc(P(c.cb, i) - P(c.ca, i), c.t); }

// A caller that sets its own target afterwards can pass FALSE for resetBind; with TRUE the camera
// is bound again and the target needs TargetAt.
static void Angles(const Ctx &c, u16 pitch, u16 yaw, FX_fx32 distance, BOOL resetBind) {
  FieldCamera_SetTransformType(c.camera, CAMERA_TARGET_REL);
  if (resetBind)
    FieldCamera_ResetBind(c.camera);
  else
    FieldCamera_ClearBind(c.camera);
  FieldCamera_CoordsSetPitch(c.camera, pitch);
  FieldCamera_CoordsSetYaw(c.camera, yaw);
  FieldCamera_CoordsSetZoom(c.camera, distance);
}

// A null eye or target leaves that coordinate of the camera untouched.
static void Fixed(const Ctx &c, const VEC_Vec *eye, const VEC_Vec *target, BOOL resetBind) {
  FieldCamera_SetTransformType(c.camera, CAMERA_FIXED_ALL);
  if (resetBind)
    FieldCamera_ResetBind(c.camera);
  else
    FieldCamera_ClearBind(c.camera);
  if (eye) FieldCamera_CoordsSetEye(c.camera, eye);
  if (target) FieldCamera_CoordsSetTarget(c.camera, target);
}

static VEC_Vec ParentPos(const Ctx &c) {
  VEC_Vec p = {0, 0, 0};
  FieldRailSystem_GetCameraParentPos(c.system, &p);
  return p;
}
static VEC_Vec CentrePos(const Ctx &c) {
  VEC_Vec p = {0, 0, 0};
  RailUnit_GetCentrePos(c.unit, &p);
  return p;
}
// Clears the bind that Angles may just have reset, so it must run after the angles are set, not
// before.
static void TargetAt(const Ctx &c, const VEC_Vec &p) {
  FieldCamera_ClearBind(c.camera);
  FieldCamera_CoordsSetTarget(c.camera, &p);
}

void RailCameraFuncSetStaticPYR(FieldRailSystem *s) {
  Ctx c;
  if (!MakeCtx(s, &c)) return;
  const VEC_Vec p = ParentPos(c);
  const VEC_Vec eye = {p.x + P(c.cl, 1), p.y + P(c.cl, 2), p.z + P(c.cl, 3)};
  Fixed(c, &eye, nullptr, TRUE);
}

void RailCameraFuncSetStaticPYDist(FieldRailSystem *s) {
  Ctx c;
  if (MakeCtx(s, &c)) Angles(c, Angle(c.cl, 1), Angle(c.cl, 2), P(c.cl, 3), TRUE);
}

void FieldRailCamera_BlendAngles(FieldRailSystem *s) {
  Ctx c;
  if (MakeCtx(s, &c)) Angles(c, ArcBlend(c, 1), ArcBlend(c, 2), LinearBlend(c, 3), TRUE);
}

void FieldRailCamera_FixedEyeTarget(FieldRailSystem *s) {
  Ctx c;
  if (!MakeCtx(s, &c)) return;
  const VEC_Vec eye = {P(c.cl, 1), P(c.cl, 2), P(c.cl, 3)}, target = {P(c.cl, 4), P(c.cl, 5), P(c.cl, 6)};
  Fixed(c, &eye, &target, FALSE);
}

void FieldRailCamera_BlendEyeTarget(FieldRailSystem *s) {
  Ctx c;
  if (!MakeCtx(s, &c)) return;
  FX_fx32 v[6];
  // Multiplies by the position before dividing by the length, which rounds less than using the
  // ratio t. A difference of 12288 at 1 of 3 gives 4096 here, but 4095 through t = 1365.
  for (u32 i = 0; i < 6; i++)
    v[i] = P(c.ca, i + 1) + FX_Div(FX_MulFunc(P(c.cb, i + 1) - P(c.ca, i + 1), c.v << 12), c.n << 12);
  const VEC_Vec eye = {v[0], v[1], v[2]}, target = {v[3], v[4], v[5]};
  Fixed(c, &eye, &target, FALSE);
}

// The eye on the vertical half-plane from the centre through the walker.
static void SetOrbit(const Ctx &c, u16 elevation, FX_fx32 distance, const VEC_Vec &centre) {
  FieldCamera_SetTransformType(c.camera, CAMERA_FIXED_ALL);
  FieldCamera_ClearBind(c.camera);
  // Both heights are dropped so that the direction is purely horizontal; the walker's own height
  // then has no effect on the eye.
  const VEC_Vec flat = {centre.x, 0, centre.z};
  VEC_Vec p = ParentPos(c);
  p.y = 0;
  VEC_Vec d, dir;
  VEC_Subtract(&p, &flat, &d);
  VEC_Normalize(&d, &dir);
  // Splits the distance into height and reach. Elevation 0 puts the eye level with the centre, a
  // full distance out on the walker's side; 0x4000 puts it straight above the centre.
  const FX_fx32 up = FX_MulFunc(FX_SinIdx(elevation), distance);
  const FX_fx32 across = FX_MulFunc(FX_CosIdx(elevation), distance);
  const VEC_Vec eye = {flat.x + FX_MulFunc(dir.x, across), up + centre.y, flat.z + FX_MulFunc(dir.z, across)};
  FieldCamera_CoordsSetEye(c.camera, &eye);
  FieldCamera_CoordsSetTarget(c.camera, &centre);
}

void FieldRailCamera_BlendOrbit(FieldRailSystem *s) {
  Ctx c;
  if (!MakeCtx(s, &c)) return;
  // Away from a line the unit's own record stands in for both ends, and position 0 of 1 makes the
  // blend return its values unchanged.
  if (!RailUnit_IsOnLine(c.unit)) {
    c.ca = c.cb = c.cl;
    c.n = 1;
    c.v = 0;
  }
  // Keeps a line of length zero from dividing by zero.
  const s32 n = c.n ? c.n : 1;
  // A plain blend that does not take the short way as ArcBlend does: from 0xF000 to 0x1000 it
  // passes through 0x8000 halfway.
  const u16 elevation = (u16)(P(c.ca, 1) + c.v * (P(c.cb, 1) - P(c.ca, 1)) / n);
  // The product is formed in 64 bits because a distance times a line position can pass 32. The
  // centre below comes from the first point's record alone and is not blended.
  const FX_fx32 distance = P(c.ca, 2) + (FX_fx32)((s64)(P(c.cb, 2) - P(c.ca, 2)) * c.v / n);
  SetOrbit(c, elevation, distance, VEC_Vec{P(c.ca, 3), P(c.ca, 4), P(c.ca, 5)});
}

void FieldRailCamera_Orbit(FieldRailSystem *s) {
  Ctx c;
  if (MakeCtx(s, &c)) SetOrbit(c, Angle(c.cl, 1), P(c.cl, 2), VEC_Vec{P(c.cl, 3), P(c.cl, 4), P(c.cl, 5)});
}

void FieldRailCamera_OrbitMovingPoint(FieldRailSystem *s) {
  Ctx c;
  if (!MakeCtx(s, &c)) return;
  FX_fx32 v[3];
  // The centre slides from parameters 3 to 5 at the line's start to parameters 6 to 8 at its end.
  for (u32 i = 0; i < 3; i++) v[i] = P(c.cl, 3 + i) + FX_MulFunc(P(c.cl, 6 + i) - P(c.cl, 3 + i), c.t);
  SetOrbit(c, Angle(c.cl, 1), P(c.cl, 2), VEC_Vec{v[0], v[1], v[2]});
}

void FieldRailCamera_YawFromPoint(FieldRailSystem *s) {
  Ctx c;
  if (!MakeCtx(s, &c)) return;
  VEC_Vec p = ParentPos(c);
  p.y = 0;
  const VEC_Vec from = {P(c.cl, 3), 0, P(c.cl, 4)};
  VEC_Vec d, dir;
  VEC_Subtract(&p, &from, &d);
  VEC_Normalize(&d, &dir);
  // With x passed first, yaw 0 lies along +z: a parent straight towards +z of the point gives 0,
  // and one towards +x gives 0x4000.
  Angles(c, Angle(c.cl, 1), FX_Atan2Idx(dir.x, dir.z), P(c.cl, 2), TRUE);
}

// Yaw is taken from the reversed step, so it points back along the way the unit faces: a step
// along +z gives 0x8000. The slope is positive when the step goes down.
static u16 Heading(const Ctx &c, u16 *slope) {
  VEC_Fx16 s;
  RailUnit_GetStepVector(c.unit, &s);
  if (slope) {
    const VEC_Fx16 flat = {s.x, 0, s.z};
    *slope = FX_Atan2Idx(-s.y, VEC_Fx16Mag(&flat));
  }
  return FX_Atan2Idx(-s.x, -s.z);
}

void FieldRailCamera_FollowHeading(FieldRailSystem *s) {
  Ctx c;
  // The parameter order differs from the static angles: here 1 is added to the heading as yaw and
  // 2 is the pitch.
  if (MakeCtx(s, &c)) Angles(c, Angle(c.cl, 2), (u16)(Heading(c, nullptr) + Angle(c.cl, 1)), P(c.cl, 3), TRUE);
}

void FieldRailCamera_FollowHeadingSlope(FieldRailSystem *s) {
  Ctx c;
  if (!MakeCtx(s, &c)) return;
  u16 slope = 0;
  const u16 heading = Heading(c, &slope);
  Angles(c, (u16)(Angle(c.cl, 2) + slope), (u16)(heading + Angle(c.cl, 1)), P(c.cl, 3), TRUE);
}

void FieldRailCamera_FollowHeadingAtCentre(FieldRailSystem *s) {
  Ctx c;
  if (!MakeCtx(s, &c)) return;
  Angles(c, Angle(c.cl, 2), (u16)(Heading(c, nullptr) + Angle(c.cl, 1)), P(c.cl, 3), FALSE);
  const VEC_Vec centre = CentrePos(c);
  FieldCamera_CoordsSetTarget(c.camera, &centre);
}

// Does nothing when the unit stands on a point, since there is then no line whose end could be
// aimed at.
static void ApplyPoint(const Ctx &c, BOOL start) {
  if (!RailUnit_IsOnLine(c.unit)) return;
  VEC_Vec target = {0, 0, 0};
  RailUnit_GetPosAtLineOffset(c.unit, start ? 0 : c.n, &target);
  const RailCamera *cam = start ? c.ca : c.cb;
  Angles(c, Angle(cam, 1), Angle(cam, 2), P(cam, 3), FALSE);
  FieldCamera_CoordsSetTarget(c.camera, &target);
}

void FieldRailCamera_ApplyLineStart(FieldRailSystem *s) {
  Ctx c;
  if (MakeCtx(s, &c)) ApplyPoint(c, TRUE);
}
void FieldRailCamera_ApplyLineEnd(FieldRailSystem *s) {
  Ctx c;
  if (MakeCtx(s, &c)) ApplyPoint(c, FALSE);
}

void FieldRailCamera_BlendAnglesAtFocus(FieldRailSystem *s) {
  Ctx c;
  if (!MakeCtx(s, &c)) return;
  // BlendAngles binds the camera again, so the fixed target has to be set after it.
  FieldRailCamera_BlendAngles(s);
  TargetAt(c, ParentPos(c));
}

void FieldRailCamera_FixedAngleAtCentre(FieldRailSystem *s) {
  Ctx c;
  if (!MakeCtx(s, &c)) return;
  RailCameraFuncSetStaticPYDist(s);
  TargetAt(c, CentrePos(c));
}

void FieldRailCamera_BlendAnglesAtCentre(FieldRailSystem *s) {
  Ctx c;
  if (!MakeCtx(s, &c)) return;
  FieldRailCamera_BlendAngles(s);
  TargetAt(c, CentrePos(c));
}

void FieldRailCamera_FixedAngleShift(FieldRailSystem *s) {
  Ctx c;
  if (!MakeCtx(s, &c)) return;
  Angles(c, Angle(c.cl, 1), Angle(c.cl, 2), P(c.cl, 3), TRUE);
  const VEC_Vec offset = {P(c.cl, 4), P(c.cl, 5), P(c.cl, 6)};
  FieldCamera_CoordsSetTargetOffset(c.camera, &offset);
}

void FieldRailCamera_BlendAnglesShift(FieldRailSystem *s) {
  Ctx c;
  if (!MakeCtx(s, &c)) return;
  Angles(c, ArcBlend(c, 1), ArcBlend(c, 2), LinearBlend(c, 3), TRUE);
  const VEC_Vec offset = {LinearBlend(c, 4), LinearBlend(c, 5), LinearBlend(c, 6)};
  FieldCamera_CoordsSetTargetOffset(c.camera, &offset);
}

void FieldRailCamera_FixedAngleShiftAtFocus(FieldRailSystem *s) {
  Ctx c;
  if (!MakeCtx(s, &c)) return;
  FieldRailCamera_FixedAngleShift(s);
  TargetAt(c, ParentPos(c));
  FieldCamera_EnableDelay(c.camera);
}

} // namespace QZ_NS

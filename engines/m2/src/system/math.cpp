// Fixed-point helpers shared by the graphics and the game code.
#include "m2/math.h"

#include "fx/fx.h"
#include "fx/fx_trig.h"
#include "host/divzero.h"

namespace QZ_NS {

// Fixed-point numbers have 12 fraction bits, so 4096 stands for 1. FX_PI_LOW is 12861 / 4096,
// about 3.1399, a little under pi.
enum : u32 { FULL_TURN_DEG = 360, FX_PI_LOW = 12861 };
enum : s32 { FX32_SHIFT = 12, FX32_ONE = 1 << FX32_SHIFT };

// Spreads 0 to 359 degrees over the 16-bit angle range: 90 gives 90 * 65535 / 360, cut to 16383.
u16 QJL_MathDegToAngleIdx(u16 degrees) {
  return degrees < FULL_TURN_DEG ? (u16)((u32)degrees * 0xFFFFu / FULL_TURN_DEG) : 0;
}

// From 360 degrees up the result is 0, for the cosine as well, so larger angles belong in the Wrap
// forms, which turn 450 into 90.
FX_fx32 QJL_MathSinDeg(u16 degrees) { return degrees < FULL_TURN_DEG ? FX_SinIdx(QJL_MathDegToAngleIdx(degrees)) : 0; }
FX_fx32 QJL_MathCosDeg(u16 degrees) { return degrees < FULL_TURN_DEG ? FX_CosIdx(QJL_MathDegToAngleIdx(degrees)) : 0; }
FX_fx32 QJL_MathSinDegWrap(u16 degrees) { return QJL_MathSinDeg((u16)(degrees % FULL_TURN_DEG)); }
FX_fx32 QJL_MathCosDegWrap(u16 degrees) { return QJL_MathCosDeg((u16)(degrees % FULL_TURN_DEG)); }

void MAT2_SetScaleRot(MTX_Mtx22 *out, u16 angle, FX_fx32 scaleX, FX_fx32 scaleY, u32 unit) {
  // Unit 1 counts 256 steps to a turn, unit 2 counts degrees, and anything else is already a table
  // index. Both 64 in unit 1 and 90 in unit 2 give 16383.
  u16 index = angle;
  if (unit == 1) index = (u16)((u32)angle * 0xFFFFu >> 8);
  else if (unit == 2) index = (u16)((u32)angle * 0xFFFFu / FULL_TURN_DEG);
  MTX_Rot22_(out, FX_SinIdx(index), FX_CosIdx(index));
  // Affine parameters map screen to texture: the inverse scale.
  MTX_ScaleApply22(out, out, FX_Inv(scaleX), FX_Inv(scaleY));
}

// The product is x, then y, then z; rotations do not commute, so the order of the two calls
// matters.
void MAT3_RotationEulerZYX(u16 x, u16 y, u16 z, MTX_Mtx33 *out) {
  MTX_Mtx33 rx, ry, rz;
  MTX_RotX33_(&rx, FX_SinIdx(x), FX_CosIdx(x));
  MTX_RotY33_(&ry, FX_SinIdx(y), FX_CosIdx(y));
  MTX_RotZ33_(&rz, FX_SinIdx(z), FX_CosIdx(z));
  MTX_Concat33(&rx, &ry, out);
  MTX_Concat33(out, &rz, out);
}

void MAT3_RotationDir(const VEC_Vec *direction, MTX_Mtx33 *out) {
  VEC_Vec flat = {direction->x, 0, direction->z};
  // The pitch is measured against the length of the direction on the ground plane, the yaw within
  // that plane. There is no roll.
  u16 pitch = FX_Atan2Idx(-direction->y, VEC_Mag(&flat));
  u16 yaw = FX_Atan2Idx(direction->x, direction->z);
  MTX_Mtx33 rx, ry;
  MTX_RotX33_(&rx, FX_SinIdx(pitch), FX_CosIdx(pitch));
  MTX_RotY33_(&ry, FX_SinIdx(yaw), FX_CosIdx(yaw));
  MTX_Concat33(&rx, &ry, out);
}

void vecfx_mul(const VEC_Vec *v, FX_fx32 factor, VEC_Vec *out) {
  out->x = FX_MulFunc(v->x, factor);
  out->y = FX_MulFunc(v->y, factor);
  out->z = FX_MulFunc(v->z, factor);
}

void vecfx_div(const VEC_Vec *v, FX_fx32 divisor, VEC_Vec *out) {
  out->x = FX_Div(v->x, divisor);
  out->y = FX_Div(v->y, divisor);
  out->z = FX_Div(v->z, divisor);
}

void CalcSphere_Set(CalcSphere *out, const VEC_Vec *center, FX_fx32 radius) {
  out->center = *center;
  out->radius = radius;
}

void CalcCapsule_Set(CalcCapsule *out, const VEC_Vec *start, const VEC_Vec *end, FX_fx32 radius) {
  out->start = *start;
  out->end = *end;
  out->radius = radius;
}

BOOL CalcCapsule_HitSphere(const CalcCapsule *capsule, const CalcSphere *sphere, CalcHitResult *result) {
  VEC_Vec segment, d, v;
  VEC_Subtract(&capsule->end, &capsule->start, &segment);
  VEC_Subtract(&sphere->center, &capsule->start, &d);
  // How far along the segment the sphere's centre projects: 0 is the start and 4096 the end.
  // Values outside that range lie past an end.
  FX_fx32 t = FX_Div(VEC_DotProduct(&segment, &d), VEC_DotProduct(&segment, &segment));
  FX_fx32 distance;
  BOOL hit;
  if (t >= 0 && t <= FX32_ONE) {
    // From the sphere's centre to the nearest point of the segment.
    vecfx_mul(&segment, t, &v);
    VEC_Subtract(&v, &d, &v);
    distance = VEC_Mag(&v);
    // Touching counts as a hit, since the limit is both radii together.
    hit = distance <= sphere->radius + capsule->radius;
  } else {
    // Past an end: only an end point inside the sphere itself hits.
    VEC_Subtract(&sphere->center, &capsule->end, &v);
    distance = VEC_Mag(&v);
    hit = distance <= sphere->radius;
    if (!hit) {
      // The start is tried only when the end misses; d already runs from the start to the centre.
      v = d;
      distance = VEC_Mag(&v);
      hit = distance <= sphere->radius;
    }
  }
  if (result) {
    result->hit = hit;
    VEC_Normalize(&v, &result->direction);
    result->distance = distance;
  }
  return hit;
}

s32 QJL_MathSignedPointLineDistance(s32 x1, s32 y1, s32 x2, s32 y2, s32 cx, s32 cy) {
  // Both points are taken relative to (cx, cy), which makes that point the origin for the steps
  // below.
  VEC_Vec a = {(x1 - cx) << FX32_SHIFT, (y1 - cy) << FX32_SHIFT, 0};
  VEC_Vec b = {(x2 - cx) << FX32_SHIFT, (y2 - cy) << FX32_SHIFT, 0};
  // The cross product tells on which side the line passes, and so sets the sign. For (10, 0) and
  // (0, 10) around the origin it is positive and the result is 10.
  FX_fx32 c = FX_MulFunc(a.x, b.y) - FX_MulFunc(b.x, a.y);
  VEC_Vec n = {a.y, a.x, 0}, m;
  VEC_Normalize(&n, &n);
  VEC_Subtract(&b, &a, &m);
  FX_fx32 dot = VEC_DotProduct(&n, &m);
  s32 r = (dot < 0 ? -dot : dot) >> FX32_SHIFT;
  return c > 0 ? r : -r;
}

s32 QJL_MathArcAngle(s32 x1, s32 y1, s32 x2, s32 y2, s32 cx, s32 cy, s32 radius) {
  s32 d = QJL_MathSignedPointLineDistance(x1, y1, x2, y2, cx, cy);
  // Twice the radius times pi, in whole units: a radius of 10 gives 62. A distance of 10 then
  // becomes 10 * 65536 / 62, or 10570, where 65536 is a full turn.
  s32 circumference = FX_MulFunc((radius << 1) << FX32_SHIFT, FX_PI_LOW) >> FX32_SHIFT;
  // A radius of 0 is the file's or caller's fault: the handheld's quotient.
  return (s32)(u32)_s32_div_f((s32)((u32)d << 16), circumference);
}

} // namespace QZ_NS

// Small fixed-point functions over the SDK's matrices and vectors.
#include "m1/math.h"

#include "fx/fx.h"
#include "fx/fx_trig.h"

namespace QZ_NS {

// Rotation by angle index `a` about one axis, through the SDK's builder.
static void Rot33(void (*build)(MTX_Mtx33 *, FX_fx32, FX_fx32), u16 a, MTX_Mtx33 *out) {
  build(out, FX_SinIdx(a), FX_CosIdx(a));
}

void MAT2_SetScaleRot(MTX_Mtx22 *out, u16 angle, FX_fx32 scaleX, FX_fx32 scaleY, u8 unit) {
  u16 index = angle;
  if (unit == 1) index = (u16)(((u32)angle * 0xFFFFu) >> 8);
  if (unit == 2) index = (u16)(((u32)angle * 0xFFFFu) / 360u);
  MTX_Rot22_(out, FX_SinIdx(index), FX_CosIdx(index));
  // The hardware maps screen to source positions: the reciprocal scales.
  MTX_ScaleApply22(out, out, FX_Inv(scaleX), FX_Inv(scaleY));
}

void MAT3_RotationEulerZYX(u16 angleX, u16 angleY, u16 angleZ, MTX_Mtx33 *out) {
  MTX_Mtx33 r;
  Rot33(MTX_RotX33_, angleX, out);
  Rot33(MTX_RotY33_, angleY, &r);
  MTX_Concat33(out, &r, out);
  Rot33(MTX_RotZ33_, angleZ, &r);
  MTX_Concat33(out, &r, out);
}

void MAT3_RotationDir(const VEC_Vec *direction, MTX_Mtx33 *out) {
  VEC_Vec h = {direction->x, 0, direction->z};
  u16 pitch = FX_Atan2Idx(-direction->y, VEC_Mag(&h));
  u16 yaw = FX_Atan2Idx(direction->x, direction->z);
  MTX_Mtx33 r;
  Rot33(MTX_RotX33_, pitch, out);
  Rot33(MTX_RotY33_, yaw, &r);
  MTX_Concat33(out, &r, out);
}

void CalcSphere_Set(CalcSphere *sphere, const VEC_Vec *center, FX_fx32 radius) {
  sphere->center = *center;
  sphere->radius = radius;
}

void CalcCapsule_Set(CalcCapsule *capsule, const VEC_Vec *start, const VEC_Vec *end, FX_fx32 radius) {
  capsule->start = *start;
  capsule->end = *end;
  capsule->radius = radius;
}

void vecfx_mul(const VEC_Vec *in, FX_fx32 scalar, VEC_Vec *out) {
  *out = {FX_MulFunc(in->x, scalar), FX_MulFunc(in->y, scalar), FX_MulFunc(in->z, scalar)};
}

// Past either end of the segment only the sphere's radius counts, the
// capsule's end test first, then its start's.
u32 CalcCapsule_HitSphere(const CalcCapsule *capsule, const CalcSphere *sphere, CalcHitResult *result) {
  VEC_Vec d, e, w;
  VEC_Subtract(&capsule->end, &capsule->start, &d);
  VEC_Subtract(&sphere->center, &capsule->start, &e);
  FX_fx32 t = FX_Div(VEC_DotProduct(&d, &e), VEC_DotProduct(&d, &d));
  FX_fx32 distance;
  u32 hit;
  if (t >= 0 && t <= 4096) {
    vecfx_mul(&d, t, &w);
    VEC_Subtract(&w, &e, &w);
    distance = VEC_Mag(&w);
    hit = distance <= sphere->radius + capsule->radius;
  } else {
    VEC_Subtract(&sphere->center, &capsule->end, &w);
    distance = VEC_Mag(&w);
    hit = distance <= sphere->radius;
    if (!hit) {
      w = e;
      distance = VEC_Mag(&w);
      hit = distance <= sphere->radius;
    }
  }
  if (result) {
    result->hit = hit;
    VEC_Normalize(&w, &result->direction);
    result->distance = distance;
  }
  return hit;
}

} // namespace QZ_NS

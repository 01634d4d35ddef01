// Fixed-point helpers: the 2D affine matrix, two 3D rotation builders and
// the capsule-against-sphere hit test.
#pragma once
#include "base/qz_types.h"
#include "fx/fx_mtx.h"
#include "fx/fx_vec.h"

namespace QZ_NS {

struct CalcSphere {
  VEC_Vec center;
  FX_fx32 radius;
};

struct CalcCapsule {
  VEC_Vec start;
  VEC_Vec end;
  FX_fx32 radius;
};

struct CalcHitResult {
  u32 hit;
  VEC_Vec direction;  // normalised
  FX_fx32 distance;
};

// unit 1: 256 steps a turn; 2: degrees; else an angle index.
void MAT2_SetScaleRot(MTX_Mtx22 *out, u16 angle, FX_fx32 scaleX, FX_fx32 scaleY, u8 unit);
void MAT3_RotationEulerZYX(u16 angleX, u16 angleY, u16 angleZ, MTX_Mtx33 *out);
void MAT3_RotationDir(const VEC_Vec *direction, MTX_Mtx33 *out);
void CalcSphere_Set(CalcSphere *sphere, const VEC_Vec *center, FX_fx32 radius);
void CalcCapsule_Set(CalcCapsule *capsule, const VEC_Vec *start, const VEC_Vec *end, FX_fx32 radius);
void vecfx_mul(const VEC_Vec *in, FX_fx32 scalar, VEC_Vec *out);
u32 CalcCapsule_HitSphere(const CalcCapsule *capsule, const CalcSphere *sphere, CalcHitResult *result);

} // namespace QZ_NS

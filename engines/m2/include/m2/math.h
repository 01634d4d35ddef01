// Fixed-point helpers: degree trigonometry, rotation matrices, vector
// scaling, the sphere-against-capsule test and the drag-to-angle conversion.
#pragma once
#include "base/qz_types.h"
#include "fx/fx_mtx.h"
#include "fx/fx_vec.h"

namespace QZ_NS {

// Works in fixed point, with angles passed as 16-bit values. For a collision, the two Set
// functions fill a sphere and a capsule, and CalcCapsule_HitSphere then writes the hit flag,
// direction and distance to the caller's result.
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
  s32 hit;
  VEC_Vec direction;
  FX_fx32 distance;
};

FX_fx32 QJL_MathSinDeg(u16 degrees);
FX_fx32 QJL_MathCosDeg(u16 degrees);
// Degrees are unsigned: -90 arrives as 65446, which is 286 modulo 360 and not 270, so bring a
// negative angle into range before the call.
FX_fx32 QJL_MathSinDegWrap(u16 degrees);
FX_fx32 QJL_MathCosDegWrap(u16 degrees);
u16 QJL_MathDegToAngleIdx(u16 degrees);
// unit 0: angle is an index; 1: 1/256 turns; 2: degrees.
void MAT2_SetScaleRot(MTX_Mtx22 *out, u16 angle, FX_fx32 scaleX, FX_fx32 scaleY, u32 unit);
void MAT3_RotationEulerZYX(u16 x, u16 y, u16 z, MTX_Mtx33 *out);
void MAT3_RotationDir(const VEC_Vec *direction, MTX_Mtx33 *out);
void vecfx_mul(const VEC_Vec *v, FX_fx32 factor, VEC_Vec *out);
void vecfx_div(const VEC_Vec *v, FX_fx32 divisor, VEC_Vec *out);
void CalcSphere_Set(CalcSphere *out, const VEC_Vec *center, FX_fx32 radius);
void CalcCapsule_Set(CalcCapsule *out, const VEC_Vec *start, const VEC_Vec *end, FX_fx32 radius);
BOOL CalcCapsule_HitSphere(const CalcCapsule *capsule, const CalcSphere *sphere, CalcHitResult *result);
s32 QJL_MathSignedPointLineDistance(s32 x1, s32 y1, s32 x2, s32 y2, s32 cx, s32 cy);
s32 QJL_MathArcAngle(s32 x1, s32 y1, s32 x2, s32 y2, s32 cx, s32 cy, s32 radius);

} // namespace QZ_NS

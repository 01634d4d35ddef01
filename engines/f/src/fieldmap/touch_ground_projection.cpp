// Touch points cast onto the ground through the field camera.
#include "f/touch_ground_projection.h"

#include <cstring>

#include "base/machine_mem.h"
#include "fx/fx_trig.h"
#include "host/asset.h"

#include "f/camera.h"
#include "f/field_system.h"
#include "f/heap.h"

namespace QZ_NS {

// Turns a touch into a ray from the camera and finds where it meets the plane through the camera's
// target. The angles, tilt and offset are taken once when the projection is created, but the
// target is read on each lookup, so the result follows a camera that moves without turning or
// zooming.
QZ_MACHDATA static VEC_Vec sGroundNormal;
QZ_ASSET(QZ_GAME_CODE, "touch_ground_projection_sGroundNormal", sGroundNormal, "s32*3")
QZ_MACHDATA static VEC_Vec sBaseRay;
QZ_ASSET(QZ_GAME_CODE, "touch_ground_projection_sBaseRay", sBaseRay, "s32*3")

namespace {

enum : s32 { CENTRE_X = 128, CENTRE_Y = 96 };

// The angle of the ray d pixels from the centre of a half of `half` pixels.
u16 RayAngle(u16 full, s32 touch, s32 half) {
  // Scales the angle evenly across the half: touch 48 of 96 gives full / 2 and the centre gives 0.
  // Past the centre it is negative, wrapped into u16.
  if (touch < half) return (u16)((s32)full * (half - touch) / half);
  return (u16)-((s32)full * (touch - half) / half);
}

void Turn(VEC_Vec *v, u16 angle, void (*rot)(MTX_Mtx43 *, FX_fx32, FX_fx32)) {
  MTX_Mtx43 m;
  MTX_Identity43_(&m);
  rot(&m, FX_SinIdx(angle), FX_CosIdx(angle));
  VEC_Vec out;
  MTX_MultVec43(v, &m, &out);
  *v = out;
}

} // namespace

TouchGroundProjection *ov5_021EB0C8(Camera *camera) {
  auto *p = (TouchGroundProjection *)Heap_Alloc(HEAP_FIELD_MAP, sizeof(TouchGroundProjection));
  if (!p) return nullptr;
  std::memset(p, 0, sizeof *p);
  p->verticalAngle = Camera_GetFOV(camera);
  const FX_fx32 s = FX_SinIdx(p->verticalAngle), c = FX_CosIdx(p->verticalAngle);
  // Widened by 4 / 3 to match a screen of 256 by 192.
  p->horizontalAngle = (u16)((u32)FX_AtanIdx(c ? FX_Div(s, c) : 0) * 4 / 3);
  VEC_Subtract(&camera->position, &camera->target, &p->cameraOffset);
  p->groundNormal = sGroundNormal;
  p->planeDistance = VEC_DotProduct(&p->groundNormal, &p->cameraOffset);
  const u16 tilt = Camera_GetAngle(camera).x;
  MTX_Identity43_(&p->cameraRotation);
  MTX_RotX43_(&p->cameraRotation, FX_SinIdx(tilt), FX_CosIdx(tilt));
  p->camera = camera;
  return p;
}

void ov5_021EB184(TouchGroundProjection **place) {
  if (!*place) return;
  Heap_Free(*place);
  *place = nullptr;
}

VEC_Vec *ov5_GetPositionFromTouchCoordinates(VEC_Vec *out, u16 x, u16 y, const TouchGroundProjection *p) {
  const VEC_Vec target = p->camera->target;
  VEC_Vec dir = sBaseRay;
  Turn(&dir, RayAngle(p->verticalAngle, y, CENTRE_Y), MTX_RotX43_);
  Turn(&dir, RayAngle(p->horizontalAngle, x, CENTRE_X), MTX_RotY43_);
  VEC_Vec turned;
  MTX_MultVec43(&dir, &p->cameraRotation, &turned);
  const FX_fx32 along = VEC_DotProduct(&p->groundNormal, &turned);
  // A ray parallel to the ground never meets it. This comes before the division and leaves out
  // untouched, so callers must check for null.
  if (along == 0) return nullptr;
  const FX_fx32 t = -FX_Div(p->planeDistance, along);
  // Only x and z are worked out; y stays 0.
  std::memset(out, 0, sizeof *out);
  out->x = target.x + FX_Mul(t, turned.x) + p->cameraOffset.x;
  out->z = target.z + FX_Mul(t, turned.z) + p->cameraOffset.z;
  return out;
}

} // namespace QZ_NS

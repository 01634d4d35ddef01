// A touch on the lower screen turned into a point of the ground plane as
// the field camera sees it: the camera's view is captured once, then every
// touch is cast through it.
#pragma once
#include "base/qz_types.h"
#include "fx/fx.h"
#include "fx/fx_mtx.h"
#include "fx/fx_vec.h"

namespace QZ_NS {

struct Camera;

struct TouchGroundProjection {
  u16 verticalAngle;
  u16 horizontalAngle;
  VEC_Vec cameraOffset;  // position minus target
  VEC_Vec groundNormal;
  FX_fx32 planeDistance;
  MTX_Mtx43 cameraRotation;
  Camera *camera;
};

TouchGroundProjection *ov5_021EB0C8(Camera *camera);
void ov5_021EB184(TouchGroundProjection **place);
// The ground point under the touch (y 0) into out, which it returns; none
// (null, out untouched) for a ray that runs along the ground.
VEC_Vec *ov5_GetPositionFromTouchCoordinates(VEC_Vec *out, u16 x, u16 y, const TouchGroundProjection *projection);

} // namespace QZ_NS

// The camera animation controller: prepares the field camera for a short
// move (target-relative, angles from the current view, bind and boundaries
// suspended, camera areas off), starts the move as field camera tasks and
// puts everything back afterwards.
#pragma once
#include "base/qz_types.h"
#include "fx/fx.h"
#include "fx/fx_vec.h"

namespace QZ_NS {

struct Field;
struct FieldCamera;

struct FieldCameraAnimCoords {
  u16 pitch;
  u16 yaw;
  FX_fx32 zoom;
  VEC_Vec target;
  VEC_Vec targetOffset;
};
static_assert(sizeof(FieldCameraAnimCoords) == 32, "camera animation coordinates");

struct FieldCameraAnimation {
  u32 frames;  // 0: jump at once
  FieldCameraAnimCoords src;
  FieldCameraAnimCoords dst;
  u32 unbind;       // stop following the bound position while moving
  u32 boundaryOff;  // the area boundary is off while moving
};
static_assert(sizeof(FieldCameraAnimation) == 76, "a camera animation");

struct FieldCameraAnimationController {
  Field *field;
  FieldCamera *camera;
  FieldCameraAnimation *anim;
  u32 prepared;
  u32 savedType;
  u32 savedUseBoundary;
  const VEC_Vec *savedBind;
  u32 bindSaved;
};

FieldCameraAnimationController *Field_CreateCameraAnimationController(Field *field);
void FieldCameraAnimationController_FreeAnimation(FieldCameraAnimationController *ctrl);
void FieldCameraAnimationController_SetAnimation(FieldCameraAnimationController *ctrl, FieldCameraAnimation *anim);
FieldCameraAnimation *FieldCameraAnimationController_GetAnimation(FieldCameraAnimationController *ctrl);
void FieldCameraAnimationController_PrepareCamera(FieldCameraAnimationController *ctrl);
void FieldCameraAnimationController_CommitSrcCoords(FieldCameraAnimationController *ctrl);
void FieldCameraAnimationController_StartAnimation(FieldCameraAnimationController *ctrl);
void FieldCameraAnimationController_FinishCamera(FieldCameraAnimationController *ctrl);

// Pitch, yaw and distance of the shown eye from the shown target, that
// target and the target offset.
void FieldCamera_GetAnimationCoords(const FieldCamera *camera, FieldCameraAnimCoords *out);

} // namespace QZ_NS

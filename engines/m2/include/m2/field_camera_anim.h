// Camera animation. The event camera moves the field camera from where it
// is to given coordinates over some frames, run by the camera's animator.
// The controller prepares the camera for a short move (target-relative,
// angles from the current view, bind and boundaries suspended, camera areas
// off), starts the move as field camera tasks and puts everything back
// afterwards.
#pragma once
#include "base/qz_types.h"
#include "fx/fx.h"
#include "fx/fx_vec.h"
#include "m2/field_camera.h"
#include "m2/heap.h"

namespace QZ_NS {

struct Field;
struct FieldCamera;

// Which components an event animation moves, in this order.
enum : u32 {
  CAMERA_ANM_TARGET_OFFSET = 0,
  CAMERA_ANM_PITCH = 1,
  CAMERA_ANM_YAW = 2,
  CAMERA_ANM_ZOOM = 3,
  CAMERA_ANM_FOV = 4,
  CAMERA_ANM_TARGET = 5,
  CAMERA_ANM_COMPONENTS = 6,
};

// An event animation's end; its eye is carried but never moved to.
struct FieldCameraEventAnim {
  FieldCameraCoords end;
  u32 enables[CAMERA_ANM_COMPONENTS];
};

// Event camera.
void FieldCameraAnm_EnsureInitDone(FieldCamera *camera);
void FieldCameraAnm_EVCameraEnd(FieldCamera *camera);
void FieldCameraAnm_SetAnimation(FieldCamera *camera, const FieldCameraEventAnim *anim, u16 frames);
void FieldCameraAnm_SetAnimationRealTime(FieldCamera *camera, const FieldCameraEventAnim *anim, u16 frames);
void FieldCameraAnm_SetReturnAnimation(FieldCamera *camera, const u32 *enables, u16 frames);
BOOL FieldCameraAnm_SetLoadDefaultsAnimation(FieldCamera *camera, u16 frames);
BOOL FieldCamera_IsAnimating(const FieldCamera *camera);
void FieldCamera_ClearAnimatorFunc(FieldCamera *camera);
// One frame of the event animation (the camera's animator).
void FieldCameraAnm_EventStep(FieldCamera *camera, u32 user);

// Step t of frames from start to end; 0 frames is the end.
u16 FieldCameraCalc_LerpAngle(u16 start, u16 end, u16 frames, u16 t);
FX_fx32 FieldCameraCalc_LerpScalar(FX_fx32 start, FX_fx32 end, u16 frames, u16 t);
void FieldCameraCalc_LerpVector(const VEC_Vec *start, const VEC_Vec *end, u16 frames, u16 t, VEC_Vec *out);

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
FieldCameraAnimationController *FieldCameraAnimationController_Create(HeapID heap);
void FieldCameraAnimationController_SetField(FieldCameraAnimationController *ctrl, Field *field);
void FieldCameraAnimation_Free(FieldCameraAnimationController *ctrl);
FieldCamera *FieldCameraAnimationEx_GetFieldCamera(FieldCameraAnimationController *ctrl);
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

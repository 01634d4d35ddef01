// The 3D camera: a look-at view with a polar description of the eye around
// the target, a perspective or orthographic projection, and an optional
// followed point that drags it along, with a delay on chosen axes. Only the
// active camera's view reaches the 3D state, once a frame.
#pragma once
#include "base/qz_types.h"
#include "fx/fx.h"
#include "fx/fx_vec.h"

namespace QZ_NS {

// Pitch of the eye, yaw about the vertical, roll (kept, used by nothing).
struct CameraAngle {
  u16 x, y, z;
};

struct CameraHistory {
  u32 count;
  u32 readIndex;
  u32 writeIndex;
  u32 delay;
  u32 filled;
  u32 delayX, delayY, delayZ;
  VEC_Vec *entries;
  u32 active;
};

struct Camera {
  FX_fx32 fovySin;
  FX_fx32 fovyCos;
  FX_fx32 aspect;
  FX_fx32 nearClip;
  FX_fx32 farClip;
  VEC_Vec camPos;
  VEC_Vec camTarget;
  VEC_Vec camUp;
  FX_fx32 distance;
  CameraAngle angle;
  u8 perspectiveType;
  u16 perspectiveAngle;
  VEC_Vec prevTargetPos;
  const VEC_Vec *currentTarget;
  u32 followX, followY, followZ;
  CameraHistory *history;
};

enum : u8 { CAMERA_PERSPECTIVE = 0, CAMERA_ORTHO = 1 };

// The depth mode the frame's 3D swap passes on: 0 is depth by Z.
extern u32 gG3dDepthBufferingMode;

Camera *Camera_New(u32 heapId);
void Camera_Delete(Camera *camera);
void Camera_Copy(const Camera *src, Camera *dst);
void Camera_SetStaticPtr(Camera *camera);
void Camera_UnsetStaticPtr(void);
void Camera_PushLookAtToQVSGlb(void);

void Camera_Init_FromTargetDistanceAndAngle(const VEC_Vec *target, FX_fx32 distance, const CameraAngle *angle,
                                            u16 perspectiveAngle, u8 type, BOOL follow, Camera *camera);
void Camera_Init_FromPosDistanceAndAngle(const VEC_Vec *pos, FX_fx32 distance, const CameraAngle *angle,
                                         u16 perspectiveAngle, u8 type, Camera *camera);
void Camera_Init_FromTargetAndPos(const VEC_Vec *target, const VEC_Vec *pos, u16 perspectiveAngle, u8 type,
                                  BOOL follow, Camera *camera);

void Camera_SetFixedTarget(const VEC_Vec *point, Camera *camera);
void Camera_ClearFixedTarget(Camera *camera);
const VEC_Vec *Camera_GetCurrentTarget(const Camera *camera);
// Nothing on a camera that follows nothing, or with count not above delay.
void Camera_History_New(u32 count, u32 delay, u32 axisFlags, u32 heapId, Camera *camera);
void Camera_History_Delete(Camera *camera);
void Camera_SetHistoryUnk24(Camera *camera, BOOL flag);

void Camera_ApplyPerspectiveType(u8 type, Camera *camera);
void Camera_SetPerspectiveClippingPlane(FX_fx32 nearClip, FX_fx32 farClip, Camera *camera);
FX_fx32 Camera_GetPerspectiveClippingPlaneNear(const Camera *camera);
FX_fx32 Camera_GetPerspectiveClippingPlaneFar(const Camera *camera);
void Camera_SetPerspectiveAngle(u16 angle, Camera *camera);
void Camera_AdjustPerspectiveAngle(u16 delta, Camera *camera);
u16 Camera_GetPerspectiveAngle(const Camera *camera);

void Camera_SetAnglePos(const CameraAngle *angle, Camera *camera);
void Camera_SetAngleTarget(const CameraAngle *angle, Camera *camera);
void Camera_AdjustAnglePos(const CameraAngle *delta, Camera *camera);
void Camera_AdjustAngleTarget(const CameraAngle *delta, Camera *camera);
CameraAngle Camera_GetAngle(const Camera *camera);
void Camera_SetDistance(FX_fx32 distance, Camera *camera);
void Camera_AdjustDistance(FX_fx32 delta, Camera *camera);
FX_fx32 Camera_GetDistance(const Camera *camera);
void Camera_SetLookAtTargetAndRecalcPos(const VEC_Vec *target, Camera *camera);

void Camera_SetLookAtCamPos(const VEC_Vec *pos, Camera *camera);
void Camera_SetLookAtCamTarget(const VEC_Vec *target, Camera *camera);
void Camera_SetLookAtCamUp(const VEC_Vec *up, Camera *camera);
VEC_Vec Camera_GetLookAtCamPos(const Camera *camera);
VEC_Vec Camera_GetLookAtCamTarget(const Camera *camera);
void Camera_OffsetLookAtPosAndTarget(const VEC_Vec *offset, Camera *camera);

// ---------------------------------------------------------------- gliding to a view

struct SysTask;

// A view: pitch, field of view, the target's offset from the followed
// point, distance.
struct CameraTranslationPath {
  u16 angleX;
  u16 perspectiveAngle;
  VEC_Vec position;
  FX_fx32 distance;
};

struct CameraTranslationWrapper {
  Camera *camera;
  u8 steps;
  u8 step;
  u8 active;
  CameraTranslationPath start;
  CameraTranslationPath target;
  SysTask *task;
};

CameraTranslationWrapper *CreateCameraTranslationWrapper(u32 heapId, Camera *camera);
void DeleteCameraTranslationWrapper(CameraTranslationWrapper *wrapper);
// Glides over `steps` main-loop passes; ignored while gliding or for 0.
void SetCameraTranslationPath(CameraTranslationWrapper *wrapper, const CameraTranslationPath *target, u32 steps);
BOOL IsCameraTranslationFinished(const CameraTranslationWrapper *wrapper);

} // namespace QZ_NS

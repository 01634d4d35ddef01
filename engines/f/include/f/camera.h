// The 3D camera: position, target and up, the distance and angles that tie
// them, the projection, and following a vector owned elsewhere, optionally
// delayed per axis by a ring of past movements.
#pragma once
#include "base/qz_types.h"
#include "fx/fx.h"
#include "fx/fx_vec.h"

namespace QZ_NS {

// Describes a view by two points, position and target, and also by the distance and angles between
// them, so a change to one description has to be carried into the other. The view matrix functions
// take no camera and work from the active one, so activation comes first. Following reads a vector
// through a borrowed pointer, and an optional history delays that movement.
struct CameraAngle {
  u16 x;  // tilt
  u16 y;  // turn around the vertical axis
  u16 z;  // roll
  u16 padding;
};

// With count 8 and a lag of 3, a writer at index 1 pairs with a reader at 6, since 1 - 3 + 8 = 6.
// A lag longer than count cannot be held.
struct CameraHistory {
  s32 count;
  s32 readIndex;
  s32 writeIndex;
  u32 delay;
  u32 started;
  u32 delayX;
  u32 delayY;
  u32 delayZ;
  VEC_Vec *entries;
};

struct Camera {
  // Sine and cosine are stored beside fovY, so writing fovY alone would leave them at the old
  // angle.
  FX_fx32 fovSin;
  FX_fx32 fovCos;
  FX_fx32 aspectRatio;
  FX_fx32 nearClip;
  FX_fx32 farClip;
  VEC_Vec position;
  VEC_Vec target;
  VEC_Vec up;
  FX_fx32 distance;
  CameraAngle angle;
  u8 projection;  // 0 perspective, 1 orthographic
  u16 fovY;
  VEC_Vec prevTargetPos;
  // The vector must stay alive for as long as the camera tracks it.
  const VEC_Vec *trackTarget;
  u32 trackTargetX;
  u32 trackTargetY;
  u32 trackTargetZ;
  CameraHistory *history;
};

// The depth-buffer mode the next buffer swap uses (0 Z, 1 W buffering).
extern s32 gBufferMode;

Camera *Camera_Alloc(u32 heapId);
void Camera_Delete(Camera *camera);
// Source first, destination second, the reverse of memcpy.
void Camera_Copy(const Camera *src, Camera *dest);
void Camera_SetAsActive(Camera *camera);
void Camera_ClearActive(void);

void Camera_InitWithTarget(const VEC_Vec *target, FX_fx32 distance, const CameraAngle *angle, u16 fovY,
                           u8 projection, BOOL follow, Camera *camera);
void Camera_InitWithPosition(const VEC_Vec *position, FX_fx32 distance, const CameraAngle *angle, u16 fovY,
                             u8 projection, Camera *camera);
// No distance or angle is passed: the two points already fix the distance, tilt and turn, though
// not the roll.
void Camera_InitWithTargetAndPosition(const VEC_Vec *target, const VEC_Vec *position, u16 fovY, u8 projection,
                                      BOOL follow, Camera *camera);

void Camera_SetFOV(u16 fovY, Camera *camera);
// The delta is unsigned, so a decrease is passed wrapped: 65280 added in 16 bits takes away 256.
void Camera_AdjustFOV(u16 delta, Camera *camera);
void Camera_SetClipping(FX_fx32 nearClip, FX_fx32 farClip, Camera *camera);
void Camera_ComputeProjectionMatrix(u8 projection, Camera *camera);
void Camera_SetAngleAroundTarget(const CameraAngle *angle, Camera *camera);
void Camera_AdjustAngleAroundTarget(const CameraAngle *delta, Camera *camera);
void Camera_SetAngleAroundSelf(const CameraAngle *angle, Camera *camera);
void Camera_AdjustAngleAroundSelf(const CameraAngle *delta, Camera *camera);
void Camera_SetDistance(FX_fx32 distance, Camera *camera);
void Camera_AdjustDistance(FX_fx32 delta, Camera *camera);
void Camera_SetTargetAndUpdatePosition(const VEC_Vec *target, Camera *camera);
void Camera_SetTarget(const VEC_Vec *target, Camera *camera);
void Camera_SetPosition(const VEC_Vec *position, Camera *camera);
void Camera_SetUp(const VEC_Vec *up, Camera *camera);
void Camera_Move(const VEC_Vec *delta, Camera *camera);
void Camera_TrackTarget(const VEC_Vec *target, Camera *camera);
void Camera_ReleaseTarget(Camera *camera);
void Camera_InitHistory(s32 count, u32 delay, u32 axes, u32 heapId, Camera *camera);
void Camera_DeleteHistory(Camera *camera);

u16 Camera_GetFOV(const Camera *camera);
FX_fx32 Camera_GetDistance(const Camera *camera);
// Returned by value, so editing the result leaves the camera unchanged.
CameraAngle Camera_GetAngle(const Camera *camera);
VEC_Vec Camera_GetTarget(const Camera *camera);
VEC_Vec Camera_GetPosition(const Camera *camera);

void Camera_ComputeViewMatrix(void);
void Camera_ComputeViewMatrixWithRoll(void);

} // namespace QZ_NS

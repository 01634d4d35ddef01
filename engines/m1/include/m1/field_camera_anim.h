// Camera animations and the event camera: cut-scenes save the camera's type
// and coordinates once, and animations move chosen coordinates to targets
// over a number of frames, run first in each frame's transform.
#pragma once
#include "base/qz_types.h"
#include "m1/field_camera.h"

namespace QZ_NS {

// An animation request: the end coordinates and which of them move.
struct FieldCameraAnmRequest {
  FieldCameraCoords coords;
  FieldCameraAnmFlags flags;
};

void FieldCamera_BackupCoords(FieldCamera *camera, FieldCameraCoords *out);
void FieldCamera_BackupCoordsRealTime(FieldCamera *camera, FieldCameraCoords *out);

void FieldCamera_EVCameraInit(FieldCamera *camera);
void FieldCameraAnm_EnsureInitDone(FieldCamera *camera);
void FieldCameraAnm_EVCameraEnd(FieldCamera *camera);

void FieldCameraAnm_SetAnimationCore(FieldCamera *camera, const FieldCameraAnmRequest *request, u16 frames);
void FieldCameraAnm_SetAnimation(FieldCamera *camera, const FieldCameraAnmRequest *request, u16 frames);
void FieldCameraAnm_SetAnimationRealTime(FieldCamera *camera, const FieldCameraAnmRequest *request, u16 frames);
void FieldCameraAnm_SetReturnAnimation(FieldCamera *camera, const FieldCameraAnmFlags *flags, u32 frames);
BOOL FieldCameraAnm_SetLoadDefaultsAnimation(FieldCamera *camera, u16 frames);
void FieldCameraAnm_SetEyeTargetAnimation(FieldCamera *camera, const VEC_Vec *eye, const VEC_Vec *target,
                                          const FieldCameraAnmFlags *flags, u16 frames);
void FieldCamera_ClearAnimatorFunc(FieldCamera *camera);
BOOL FieldCamera_IsAnimating(FieldCamera *camera);
FieldCameraCoords *FieldCamera_GetAnimationEndCoords(FieldCamera *camera);

u16 FieldCameraCalc_LerpAngle(u16 start, u16 end, u16 frames, u16 n);
s32 FieldCameraCalc_LerpScalar(s32 start, s32 end, u16 frames, u16 n);
void FieldCameraCalc_LerpVector(const VEC_Vec *start, const VEC_Vec *end, u16 frames, u16 n, VEC_Vec *out);
void FieldCameraCalc_EvCamera(FieldCamera *camera, void *arg);
void FieldCameraCalc_EyeTargetCamera(FieldCamera *camera, void *arg);

}  // namespace QZ_NS

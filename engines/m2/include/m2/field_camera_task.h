// Short timed jobs on the field camera: zooms, yaw and pitch turns, target
// and target-offset moves, and a shake. The zoom jobs run on the field's
// per-frame task blocks and free themselves; the rest are field tasks the
// caller adds to the field's task list.
#pragma once
#include "base/qz_types.h"
#include "fx/fx.h"
#include "fx/fx_vec.h"
#include "m2/field_task.h"
#include "m2/tcb.h"

namespace QZ_NS {

struct Field;
struct FieldCamera;

// Shake modes: what the offsets move.
enum : u8 { CAMERA_SHAKE_TARGET_AND_EYE = 0, CAMERA_SHAKE_TARGET = 1, CAMERA_SHAKE_EYE = 2 };

struct FieldCameraShakeParam {
  s16 amplitudeX;  // whole world units
  s16 amplitudeY;
  u8 cyclesLeft;
  u8 pad5;
  s16 decayX;  // amplitude lost per decay step
  s16 decayY;
  u16 decayAfterCycles;  // 0: no decay
  u16 decayCounter;
  u16 decayFrames;  // frames per decay step
  u8 cyclesAtStart;
  u8 pad17[3];
  u32 cycleFrames;
  u32 cycleCounter;
  s16 delay;  // frames before the shake starts
  u8 mode;
  u8 pad31;
};
static_assert(sizeof(FieldCameraShakeParam) == 32, "the shake parameter record");

QJL_TCB *FieldCameraZoomTCB_CreateLinear(Field *field, u16 frames, FX_fx32 zoomChange);
// Eases out: fast at first, slow at the end.
QJL_TCB *FieldCameraZoomTCB_Create(Field *field, u16 frames, FX_fx32 zoomChange);
float FieldAnimationCurve_Sqrt(float t);

FieldTask *FieldCameraMoveTaskZoom_Create(Field *field, u16 frames, FX_fx32 targetZoom);
// Constructors of a yaw and a pitch turn that take the short way round.
FieldTask *FieldCameraMoveTaskYaw_Callback(Field *field, u16 frames, u32 targetYaw);
FieldTask *FieldCameraMoveTaskPitch_Callback(Field *field, u16 frames, u32 targetPitch);
FieldTask *FieldCameraMoveTaskTarget_Create(Field *field, u16 frames, const VEC_Vec *start, const VEC_Vec *end);
FieldTask *FieldCameraMoveTaskTargetOffs_Create(Field *field, u32 frames, const VEC_Vec *endOffset);
FieldTask *FieldCameraShakeTask_Create(Field *field, const FieldCameraShakeParam *param);

// The task callbacks, for callers that look for a running job.
u32 FieldCameraMoveTaskZoom_Calc(void *data);
u32 FieldCameraMoveTaskAngle_Callback(void *data);
u32 FieldCameraMoveTaskTarget_Callback(void *data);
u32 FieldCameraTargetMoveTaskTargetOffs_Callback(void *data);
u32 FieldCameraShakeTask_Callback(void *data);

// Leaves event mode, back to the transform type it saved; nothing outside it.
void FieldCameraAnm_EVCameraEnd(FieldCamera *camera);

} // namespace QZ_NS

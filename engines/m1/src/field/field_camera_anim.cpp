// The event camera and the camera's animations, run as its animator.
#include "m1/field_camera_anim.h"

#include "fx/fx_trig.h"

namespace QZ_NS {

namespace {

// Moves the field camera between two sets of coordinates over a number of frames. A setup function
// picks the transform type, records start, end and flags, and installs an animator, which
// FieldCamera_CalcTransform then calls before each transform until the last frame removes it.
// Entering the event camera saves the coordinates and type once; the return animation leads back
// to those coordinates, and FieldCameraAnm_EVCameraEnd restores the type.
enum : u32 { TURN = 0x10000, DEFAULTS_UNIT = 4096 };

// Replaces any animation in progress. The start and end coordinates may be filled in after this
// call, as long as that happens before the next FieldCamera_CalcTransform.
void Start(FieldCamera *camera, u16 frames, FieldCameraAnimator animator) {
  camera->frameCounter = 0;
  camera->frameCount = frames;
  camera->animator = animator;
  camera->animatorArg = nullptr;
  camera->running = 1;
}

}  // namespace

void FieldCamera_BackupCoords(FieldCamera *camera, FieldCameraCoords *out) {
  out->eye = camera->eye;
  out->target = camera->target;
  out->targetOffset = camera->targetOffset;
  out->pitch = camera->pitch;
  out->yaw = camera->yaw;
  out->zoom = camera->zoom;
  out->fov = camera->fov;
}

void FieldCamera_BackupCoordsRealTime(FieldCamera *camera, FieldCameraCoords *out) {
  FieldCamera_BackupCoords(camera, out);
  // Replaces the raw target with the clamped one, so an animation starts from the point the view
  // really used and does not jump when a boundary is holding it.
  FieldCamera_GetTarget(camera, &out->target);
}

void FieldCamera_EVCameraInit(FieldCamera *camera) {
  // A second call must not overwrite the saved coordinates with those of the event in progress.
  if (!camera || camera->eventCamera) return;
  // The type is saved before the change and the coordinates after it, so the saved angles are
  // target-relative, as the return animation expects.
  camera->savedTransformType = camera->transformType;
  FieldCamera_ChangeTransformType(camera, FIELD_CAMERA_TARGET_REL);
  FieldCamera_BackupCoords(camera, &camera->saved);
  camera->eventCamera = 1;
}

void FieldCameraAnm_EnsureInitDone(FieldCamera *camera) {
  if (!camera || camera->eventCamera) return;
  camera->savedTransformType = camera->transformType;
  FieldCamera_ChangeTransformType(camera, FIELD_CAMERA_TARGET_REL);
  FieldCamera_BackupCoordsRealTime(camera, &camera->saved);
  camera->eventCamera = 1;
}

// The coordinates stay: the return animation brings them back.
void FieldCameraAnm_EVCameraEnd(FieldCamera *camera) {
  if (!camera || !camera->eventCamera) return;
  // Converts rather than just sets the type, so the view holds its place. With a saved
  // camera-relative type the angles are turned by half a circle.
  FieldCamera_ChangeTransformType(camera, camera->savedTransformType);
  camera->eventCamera = 0;
}

void FieldCameraAnm_SetAnimationCore(FieldCamera *camera, const FieldCameraAnmRequest *request, u16 frames) {
  if (!camera) return;
  FieldCamera_ChangeTransformType(camera, FIELD_CAMERA_TARGET_REL);
  camera->end = request->coords;
  camera->flags = request->flags;
  Start(camera, frames, FieldCameraCalc_EvCamera);
}

void FieldCameraAnm_SetAnimation(FieldCamera *camera, const FieldCameraAnmRequest *request, u16 frames) {
  if (!camera) return;
  FieldCameraAnm_SetAnimationCore(camera, request, frames);
  // The start is taken after the core call, because its type change can rewrite the angles and
  // zoom.
  FieldCamera_BackupCoords(camera, &camera->start);
}

void FieldCameraAnm_SetAnimationRealTime(FieldCamera *camera, const FieldCameraAnmRequest *request, u16 frames) {
  if (!camera) return;
  FieldCameraAnm_SetAnimationCore(camera, request, frames);
  FieldCamera_BackupCoordsRealTime(camera, &camera->start);
}

void FieldCameraAnm_SetReturnAnimation(FieldCamera *camera, const FieldCameraAnmFlags *flags, u32 frames) {
  // The frame count is narrowed before the test, so 65536 counts as 0 and is refused.
  if (!camera || !camera->eventCamera || (u16)frames == 0) return;
  FieldCamera_ChangeTransformType(camera, FIELD_CAMERA_TARGET_REL);
  FieldCamera_BackupCoords(camera, &camera->start);
  camera->end = camera->saved;
  camera->flags = *flags;
  Start(camera, (u16)frames, FieldCameraCalc_EvCamera);
}

BOOL FieldCameraAnm_SetLoadDefaultsAnimation(FieldCamera *camera, u16 frames) {
  if (!camera || !camera->eventCamera || frames == 0) return FALSE;
  FieldCamera_ChangeTransformType(camera, FIELD_CAMERA_TARGET_REL);
  FieldCamera_BackupCoords(camera, &camera->start);
  FieldCameraDefaults d;
  FieldCamera_ReadDefaults(camera, &d);
  // Starting from a copy keeps the fields that the defaults do not supply, and keeps the target
  // when there is no defaultBind.
  camera->end = camera->start;
  camera->end.pitch = d.pitch;
  camera->end.yaw = d.yaw;
  camera->end.fov = d.fov;
  camera->end.zoom = (FX_fx32)(d.distance * DEFAULTS_UNIT);
  if (d.bind) {
    camera->end.targetOffset = d.vector;
    // With nothing to follow the target ends where it is.
    if (camera->defaultBind) camera->end.target = *camera->defaultBind;
  } else {
    camera->end.targetOffset = {};
    camera->end.target = d.vector;
  }
  camera->flags = {1, 1, 1, 1, 1, 1};
  Start(camera, frames, FieldCameraCalc_EvCamera);
  return TRUE;
}

void FieldCameraAnm_SetEyeTargetAnimation(FieldCamera *camera, const VEC_Vec *eye, const VEC_Vec *target,
                                          const FieldCameraAnmFlags *flags, u16 frames) {
  if (!camera) return;
  // In the fixed type eye and target move independently. The conversion first works out both
  // positions from the old type, so the backup that follows holds a true start.
  FieldCamera_ChangeTransformType(camera, FIELD_CAMERA_FIXED_ALL);
  FieldCamera_BackupCoords(camera, &camera->start);
  camera->end = camera->start;
  camera->end.eye = *eye;
  camera->end.target = *target;
  // Angles and zoom are switched off, as the fixed type does not use them.
  camera->flags = {flags->targetOffset, 0, 0, 0, flags->fov, flags->target};
  Start(camera, frames, FieldCameraCalc_EyeTargetCamera);
}

void FieldCamera_ClearAnimatorFunc(FieldCamera *camera) {
  camera->animator = nullptr;
  camera->animatorArg = nullptr;
}

BOOL FieldCamera_IsAnimating(FieldCamera *camera) { return camera->animator && camera->running == 1; }

FieldCameraCoords *FieldCamera_GetAnimationEndCoords(FieldCamera *camera) { return &camera->end; }

// The short way round; a half turn goes upward.
u16 FieldCameraCalc_LerpAngle(u16 start, u16 end, u16 frames, u16 n) {
  if (frames == 0) return end;
  // d is the distance upward and e downward, both modulo a full turn. From 0xF000 to 0x1000, d is
  // 0x2000 and e is 0xE000, so the angle climbs through 0 and is at 0 halfway.
  const u32 d = (u32)(end - start) % TURN, e = (TURN - d) % TURN;
  // The chosen distance is at most half a turn, so its product with a 16-bit frame number fits in
  // 32 bits.
  if (e < d) return (u16)(start - n * e / frames);
  return (u16)(start + n * d / frames);
}

// 32-bit arithmetic, as the product wraps there.
s32 FieldCameraCalc_LerpScalar(s32 start, s32 end, u16 frames, u16 n) {
  // Returns the end exactly on the last frame, whatever rounding or wrapping the steps before it
  // had.
  if (n == frames || frames == 0) return end;
  // The unsigned product wraps where a signed one would be undefined. The division rounds toward
  // zero: from 100 to 0 over 3 frames, step 1 is -100 / 3 = -33, giving 67.
  const s32 product = (s32)(((u32)end - (u32)start) * n);
  return (s32)((u32)start + (u32)(product / (s32)frames));
}

void FieldCameraCalc_LerpVector(const VEC_Vec *start, const VEC_Vec *end, u16 frames, u16 n, VEC_Vec *out) {
  out->x = FieldCameraCalc_LerpScalar(start->x, end->x, frames, n);
  out->y = FieldCameraCalc_LerpScalar(start->y, end->y, frames, n);
  out->z = FieldCameraCalc_LerpScalar(start->z, end->z, frames, n);
}

namespace {

void LerpFOV(FieldCamera *c, u16 n) {
  // Goes through FieldCamera_SetFOV so that the projection changes along with the stored angle.
  FieldCamera_SetFOV(c, FieldCameraCalc_LerpAngle(c->start.fov, c->end.fov, c->frameCount, n));
}

void Finish(FieldCamera *c, u16 n) {
  // A frame count of 0 ends on the first step, where the interpolation has already returned the
  // end values.
  if (n < c->frameCount) return;
  c->running = 0;
  FieldCamera_ClearAnimatorFunc(c);
}

}  // namespace

void FieldCameraCalc_EvCamera(FieldCamera *c, void *) {
  if (!c->running) return;
  // Counted before use, so the steps run from 1 to frames: the first call already moves the camera
  // and the last lands on the end.
  const u16 n = ++c->frameCounter, frames = c->frameCount;
  if (c->flags.pitch) c->pitch = FieldCameraCalc_LerpAngle(c->start.pitch, c->end.pitch, frames, n);
  if (c->flags.yaw) c->yaw = FieldCameraCalc_LerpAngle(c->start.yaw, c->end.yaw, frames, n);
  // If a targetBind is set, the transform that follows copies the bound position over this result,
  // so a target movement shows only while nothing is bound.
  if (c->flags.target) FieldCameraCalc_LerpVector(&c->start.target, &c->end.target, frames, n, &c->target);
  if (c->flags.fov) LerpFOV(c, n);
  if (c->flags.zoom) c->zoom = FieldCameraCalc_LerpScalar(c->start.zoom, c->end.zoom, frames, n);
  if (c->flags.targetOffset)
    FieldCameraCalc_LerpVector(&c->start.targetOffset, &c->end.targetOffset, frames, n, &c->targetOffset);
  Finish(c, n);
}

void FieldCameraCalc_EyeTargetCamera(FieldCamera *c, void *) {
  if (!c->running) return;
  const u16 n = ++c->frameCounter, frames = c->frameCount;
  // The target flag moves the eye as well, keeping the two in step.
  if (c->flags.target) {
    FieldCameraCalc_LerpVector(&c->start.target, &c->end.target, frames, n, &c->target);
    FieldCameraCalc_LerpVector(&c->start.eye, &c->end.eye, frames, n, &c->eye);
  }
  if (c->flags.fov) LerpFOV(c, n);
  if (c->flags.targetOffset)
    FieldCameraCalc_LerpVector(&c->start.targetOffset, &c->end.targetOffset, frames, n, &c->targetOffset);
  Finish(c, n);
}

}  // namespace QZ_NS

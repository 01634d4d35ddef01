// The event camera's animation and the camera animation controller.
#include "m2/field_camera_anim.h"

#include <cstring>

#include "fx/fx_trig.h"
#include "m2/field_camera.h"
#include "m2/field_camera_task.h"
#include "m2/field_nogrid_mapper.h"
#include "m2/field_task.h"
#include "m2/fieldmap.h"
#include "m2/heap.h"

namespace QZ_NS {

namespace {

// Compared with Field_GetControllerTypeID; a field of another type never has its mapper areas
// switched by the camera controller.
enum : u32 { CTRL_TYPE_RAIL = 1 };

// On rail maps the rail camera would fight the move: its areas pause.
void SetRailCameraAreas(Field *field, BOOL on) {
  if (Field_GetControllerTypeID(field) != CTRL_TYPE_RAIL) return;
  // A rail map may have no mapper yet; then there is nothing to switch.
  if (FieldNoGridMapper *mapper = Field_GetNoGridMapper(field)) FieldNoGridMapper_SetCameraAreaEnabled(mapper, on);
}

// Unlike the rail areas these are switched on every map type, provided the field has a scene area.
void SetSceneCameraAreas(Field *field, BOOL on) {
  if (FieldSceneArea *area = Field_GetSceneArea(field)) SetFieldSceneAreaCameraAreaEnable(area, on);
}

// Serves both the source pose and the zero-frame jump to the end pose. Field of view is not part
// of these coordinates, so the camera keeps the one it has.
void WriteCoords(FieldCamera *camera, const FieldCameraAnimCoords *c) {
  FieldCamera_CoordsSetPitch(camera, c->pitch);
  FieldCamera_CoordsSetYaw(camera, c->yaw);
  FieldCamera_CoordsSetZoom(camera, c->zoom);
  FieldCamera_CoordsSetTarget(camera, &c->target);
  FieldCamera_CoordsSetTargetOffset(camera, &c->targetOffset);
}

// Copies the end and the enables into the camera, so the caller's animation may go away after the
// call. A frame count of 0 is allowed: the first EventStep then writes the end values and stops.
void StartAnimation(FieldCamera *camera, const FieldCameraEventAnim *anim, u16 frames, BOOL realTime) {
  // The mode changes before the backup below, so the start is taken in the same target-relative
  // mode the steps write in.
  FieldCamera_ChangeTransformType(camera, FIELD_CAMERA_TARGET_REL);
  camera->animEnd = anim->end;
  std::memcpy(camera->enables, anim->enables, sizeof camera->enables);
  camera->animFrames = frames;
  // EventStep counts up before it interpolates: with 4 frames the steps show 1/4, 2/4, 3/4 and 4/4
  // of the way, and the start pose is not written again.
  camera->animFrame = 0;
  camera->animator = FieldCameraAnm_EventStep;
  camera->animatorUser = 0;
  camera->animRunning = 1;
  if (realTime) FieldCamera_BackupCoordsRealTime(camera, &camera->animStart);
  else FieldCamera_BackupCoords(camera, &camera->animStart);
}

// From the current coordinates to an end already in animEnd.
void StartTowardsEnd(FieldCamera *camera, const u32 *enables, u16 frames) {
  // The caller must have filled animEnd already; from here on it works like StartAnimation.
  FieldCamera_ChangeTransformType(camera, FIELD_CAMERA_TARGET_REL);
  FieldCamera_BackupCoords(camera, &camera->animStart);
  std::memcpy(camera->enables, enables, sizeof camera->enables);
  camera->animFrames = frames;
  camera->animFrame = 0;
  camera->animator = FieldCameraAnm_EventStep;
  camera->animatorUser = 0;
  camera->animRunning = 1;
}

} // namespace

// ---------------------------------------------------------------- event camera

void FieldCameraAnm_EnsureInitDone(FieldCamera *camera) {
  // A second call during an event must change nothing, or eventBackup and savedType would be
  // overwritten with the event's own pose and mode. FieldCameraAnm_EVCameraEnd clears eventMode
  // and so allows a new backup.
  if (!camera || camera->eventMode) return;
  // Must be read before the mode changes, since EVCameraEnd puts this value back.
  camera->savedType = camera->type;
  FieldCamera_ChangeTransformType(camera, FIELD_CAMERA_TARGET_REL);
  FieldCamera_BackupCoordsRealTime(camera, &camera->eventBackup);
  camera->eventMode = 1;
}

void FieldCameraAnm_SetAnimation(FieldCamera *camera, const FieldCameraEventAnim *anim, u16 frames) {
  StartAnimation(camera, anim, frames, FALSE);
}

void FieldCameraAnm_SetAnimationRealTime(FieldCamera *camera, const FieldCameraEventAnim *anim, u16 frames) {
  StartAnimation(camera, anim, frames, TRUE);
}

// Moves back to the pose EnsureInitDone stored, which is why it does nothing outside event mode.
// The event itself stays open: ending it is left to EVCameraEnd.
void FieldCameraAnm_SetReturnAnimation(FieldCamera *camera, const u32 *enables, u16 frames) {
  if (!camera->eventMode || frames == 0) return;
  camera->animEnd = camera->eventBackup;
  StartTowardsEnd(camera, enables, frames);
}

// Returns TRUE when a move was started, FALSE outside event mode or with 0 frames, so a caller
// knows whether there is something to wait for.
BOOL FieldCameraAnm_SetLoadDefaultsAnimation(FieldCamera *camera, u16 frames) {
  if (!camera->eventMode || frames == 0) return FALSE;
  FieldCameraDefaults d;
  FieldCamera_ReadDefaults(camera, &d);
  FieldCameraCoords &end = camera->animEnd;
  FieldCamera_BackupCoords(camera, &end);  // the eye is carried along
  end.pitch = d.pitch;
  end.yaw = d.yaw;
  end.fov = d.fov;
  // The default zoom counts whole units, the coordinates 1/4096 units: 3 becomes 12288.
  end.zoom = (FX_fx32)((u32)d.zoom * 4096u);
  // The defaults' one vector has two meanings. For a following camera it is the offset from the
  // followed position; otherwise it is the fixed target itself, and the offset is zero.
  if (d.follow) {
    end.targetOffset = d.vector;
    const VEC_Vec *ref = FieldCamera_GetRefBind(camera);
    // With nothing followed, the target copied from the current coordinates above stays as the
    // end.
    if (ref) end.target = *ref;
  } else {
    end.targetOffset = {0, 0, 0};
    end.target = d.vector;
  }
  const u32 all[CAMERA_ANM_COMPONENTS] = {1, 1, 1, 1, 1, 1};
  StartTowardsEnd(camera, all, frames);
  return TRUE;
}

// Turns false as soon as either the step function or the running flag is gone; EventStep drops
// both on its last frame.
BOOL FieldCamera_IsAnimating(const FieldCamera *camera) {
  return camera->animator != nullptr && camera->animRunning;
}

void FieldCamera_ClearAnimatorFunc(FieldCamera *camera) {
  camera->animator = nullptr;
  camera->animatorUser = 0;
}

// One call is one frame. Components whose enable is 0 are left alone, so other code can drive them
// during the move.
void FieldCameraAnm_EventStep(FieldCamera *camera, u32) {
  if (!camera->animRunning) return;
  const u16 t = ++camera->animFrame;
  const u16 n = camera->animFrames;
  const FieldCameraCoords &a = camera->animStart, &b = camera->animEnd;
  const u32 *on = camera->enables;
  if (on[CAMERA_ANM_PITCH]) camera->pitch = FieldCameraCalc_LerpAngle(a.pitch, b.pitch, n, t);
  if (on[CAMERA_ANM_YAW]) camera->yaw = FieldCameraCalc_LerpAngle(a.yaw, b.yaw, n, t);
  if (on[CAMERA_ANM_TARGET]) FieldCameraCalc_LerpVector(&a.target, &b.target, n, t, &camera->targetBase);
  // Field of view goes through its setter, while the other components are stored directly.
  if (on[CAMERA_ANM_FOV]) FieldCamera_SetFOV(camera, FieldCameraCalc_LerpAngle(a.fov, b.fov, n, t));
  if (on[CAMERA_ANM_ZOOM]) camera->zoom = FieldCameraCalc_LerpScalar(a.zoom, b.zoom, n, t);
  if (on[CAMERA_ANM_TARGET_OFFSET])
    FieldCameraCalc_LerpVector(&a.targetOffset, &b.targetOffset, n, t, &camera->targetOffset);
  // The comparison is >= so that a count of 0 also ends, on the first step with t = 1.
  if (t >= n) {
    camera->animRunning = 0;
    FieldCamera_ClearAnimatorFunc(camera);
  }
}

// ---------------------------------------------------------------- interpolation

u16 FieldCameraCalc_LerpAngle(u16 start, u16 end, u16 frames, u16 t) {
  // Guards the divisions below; a move without frames is already at its end.
  if (frames == 0) return end;
  // Both distances are taken modulo a full turn of 65536. From 65000 to 500, d is 1036 and e is
  // 64500, so the angle rises: halfway it is 65518, and at the end 66036 is cut to 500.
  const u32 d = (u32)(end - start) & 0xFFFF;
  const u32 e = (0x10000 - d) & 0xFFFF;
  // The shorter way round; half a turn goes the positive way.
  if (d <= e) return (u16)(start + d * t / frames);
  // The mirror case, from 500 to 65000: e is 1036, halfway gives 500 - 518 = -18, which the cast
  // wraps to 65518.
  return (u16)(start - e * t / frames);
}

FX_fx32 FieldCameraCalc_LerpScalar(FX_fx32 start, FX_fx32 end, u16 frames, u16 t) {
  // The last frame returns the end itself, so it does not depend on the product below.
  if (frames == 0 || t == frames) return end;
  // A 32-bit product, as the camera always had it.
  const s32 product = (s32)((u32)(end - start) * (u32)t);
  // Signed division drops the fraction towards zero: from 0 to 10 in 3 frames gives 3, 6 and then
  // 10.
  return start + product / (s32)frames;
}

void FieldCameraCalc_LerpVector(const VEC_Vec *start, const VEC_Vec *end, u16 frames, u16 t, VEC_Vec *out) {
  if (frames == 0) {
    *out = *end;
    return;
  }
  out->x = FieldCameraCalc_LerpScalar(start->x, end->x, frames, t);
  out->y = FieldCameraCalc_LerpScalar(start->y, end->y, frames, t);
  out->z = FieldCameraCalc_LerpScalar(start->z, end->z, frames, t);
}

// ---------------------------------------------------------------- controller

void FieldCamera_GetAnimationCoords(const FieldCamera *camera, FieldCameraAnimCoords *out) {
  // Pitch, yaw and zoom are derived from the eye and target positions, not read from stored
  // coordinates, so they describe the view in whichever mode the camera is.
  VEC_Vec eye, target, d;
  FieldCamera_GetEye(camera, &eye);
  FieldCamera_GetTarget(camera, &target);
  VEC_Subtract(&eye, &target, &d);
  FieldCamera_CoordsDerive(&d, &out->pitch, &out->yaw, &out->zoom);
  out->target = target;
  FieldCamera_CoordsGetTargetOffset(camera, &out->targetOffset);
}

FieldCameraAnimationController *FieldCameraAnimationController_Create(HeapID heap) {
  return (FieldCameraAnimationController *)QJL_HeapAlloc(heap, sizeof(FieldCameraAnimationController), TRUE);
}

// Clears the whole controller, so SetAnimation has to come after it; an animation set earlier
// would be lost.
void FieldCameraAnimationController_SetField(FieldCameraAnimationController *ctrl, Field *field) {
  std::memset(ctrl, 0, sizeof *ctrl);
  ctrl->field = field;
  ctrl->camera = Field_GetCameraSystem(field);
}

// The controller comes from the field's own heap and belongs to the caller, who releases it with
// FreeAnimation.
FieldCameraAnimationController *Field_CreateCameraAnimationController(Field *field) {
  FieldCameraAnimationController *ctrl = FieldCameraAnimationController_Create(Field_GetHeapID(field));
  FieldCameraAnimationController_SetField(ctrl, field);
  return ctrl;
}

// Releases the controller; the animation it points to is not freed.
void FieldCameraAnimation_Free(FieldCameraAnimationController *ctrl) { QJL_HeapFree(ctrl); }

void FieldCameraAnimationController_FreeAnimation(FieldCameraAnimationController *ctrl) {
  FieldCameraAnimation_Free(ctrl);
}

FieldCamera *FieldCameraAnimationEx_GetFieldCamera(FieldCameraAnimationController *ctrl) { return ctrl->camera; }

// Keeps just the pointer. The animation must stay alive until FinishCamera, which still reads
// boundaryOff from it.
void FieldCameraAnimationController_SetAnimation(FieldCameraAnimationController *ctrl, FieldCameraAnimation *anim) {
  ctrl->anim = anim;
}

FieldCameraAnimation *FieldCameraAnimationController_GetAnimation(FieldCameraAnimationController *ctrl) {
  return ctrl->anim;
}

// Needs an animation set. The order is PrepareCamera, CommitSrcCoords if the move should begin at
// src, StartAnimation, then FinishCamera once the tasks have ended.
void FieldCameraAnimationController_PrepareCamera(FieldCameraAnimationController *ctrl) {
  FieldCamera *camera = ctrl->camera;
  ctrl->savedType = FieldCamera_GetTransformType(camera);
  FieldCamera_ChangeTransformType(camera, FIELD_CAMERA_TARGET_REL);
  // Start from what is on screen, boundaries applied.
  VEC_Vec eye, target, d;
  FieldCamera_GetEye(camera, &eye);
  FieldCamera_GetTarget(camera, &target);
  VEC_Subtract(&eye, &target, &d);
  FieldCamera_CoordsSetFromDir(camera, &d);
  FieldCamera_CoordsSetTarget(camera, &target);
  SetRailCameraAreas(ctrl->field, FALSE);
  // bindSaved is set only when something was followed, so FinishCamera won't bind a camera that
  // was free before.
  if (ctrl->anim->unbind && FieldCamera_GetBind(camera)) {
    ctrl->savedBind = FieldCamera_GetBind(camera);
    ctrl->bindSaved = 1;
    FieldCamera_ClearBind(camera);
  }
  if (ctrl->anim->boundaryOff) {
    // The old setting is kept because the boundary may have been off already; FinishCamera must
    // not turn it on then.
    ctrl->savedUseBoundary = FieldCamera_IsUseBoundaryEnable(camera);
    FieldCamera_SetUseBoundaryEnable(camera, FALSE);
  }
  SetSceneCameraAreas(ctrl->field, FALSE);
  ctrl->prepared = 1;
}

void FieldCameraAnimationController_CommitSrcCoords(FieldCameraAnimationController *ctrl) {
  WriteCoords(ctrl->camera, &ctrl->anim->src);
}

// Starts the tasks and returns at once; they run side by side, one per component. With 0 frames
// the end pose is written directly and no task is made.
void FieldCameraAnimationController_StartAnimation(FieldCameraAnimationController *ctrl) {
  const FieldCameraAnimation *a = ctrl->anim;
  if (a->frames == 0) {
    WriteCoords(ctrl->camera, &a->dst);
    return;
  }
  Field *field = ctrl->field;
  FieldTaskManager *tasks = Field_GetTaskManager(field);
  const u16 frames = (u16)a->frames;
  FieldTaskManager_AddTask(tasks, FieldCameraMoveTaskPitch_Callback(field, frames, a->dst.pitch), nullptr);
  FieldTaskManager_AddTask(tasks, FieldCameraMoveTaskYaw_Callback(field, frames, a->dst.yaw), nullptr);
  FieldTaskManager_AddTask(tasks, FieldCameraMoveTaskZoom_Create(field, frames, a->dst.zoom), nullptr);
  // Only this move is given its start. Pitch, yaw, zoom and offset read theirs from the camera on
  // their first run, hence the need for CommitSrcCoords beforehand.
  FieldTaskManager_AddTask(tasks, FieldCameraMoveTaskTarget_Create(field, frames, &a->src.target, &a->dst.target),
                           nullptr);
  FieldTaskManager_AddTask(tasks, FieldCameraMoveTaskTargetOffs_Create(field, a->frames, &a->dst.targetOffset),
                           nullptr);
}

void FieldCameraAnimationController_FinishCamera(FieldCameraAnimationController *ctrl) {
  // Without PrepareCamera the saved mode, bind and boundary setting hold nothing to restore.
  if (!ctrl->prepared) return;
  FieldCamera *camera = ctrl->camera;
  SetSceneCameraAreas(ctrl->field, TRUE);
  if (ctrl->anim->boundaryOff) FieldCamera_SetUseBoundaryEnable(camera, ctrl->savedUseBoundary);
  if (ctrl->bindSaved) FieldCamera_SetBind(camera, ctrl->savedBind);
  // Restored after the boundary and the bind, so both are back in place when the old mode takes
  // over.
  FieldCamera_ChangeTransformType(camera, ctrl->savedType);
  SetRailCameraAreas(ctrl->field, TRUE);
}

} // namespace QZ_NS

// The camera animation controller.
#include "m2/field_camera_anim.h"

#include "m2/field_camera.h"
#include "m2/field_camera_task.h"
#include "m2/field_nogrid_mapper.h"
#include "m2/field_task.h"
#include "m2/fieldmap.h"
#include "m2/heap.h"

namespace QZ_NS {

namespace {

enum : u32 { CTRL_TYPE_RAIL = 1 };

// On rail maps the rail camera would fight the move: its areas pause.
void SetRailCameraAreas(Field *field, BOOL on) {
  if (Field_GetControllerTypeID(field) != CTRL_TYPE_RAIL) return;
  if (FieldNoGridMapper *mapper = Field_GetNoGridMapper(field)) FieldNoGridMapper_SetCameraAreaEnabled(mapper, on);
}

void SetSceneCameraAreas(Field *field, BOOL on) {
  if (FieldSceneArea *area = Field_GetSceneArea(field)) SetFieldSceneAreaCameraAreaEnable(area, on);
}

void WriteCoords(FieldCamera *camera, const FieldCameraAnimCoords *c) {
  FieldCamera_CoordsSetPitch(camera, c->pitch);
  FieldCamera_CoordsSetYaw(camera, c->yaw);
  FieldCamera_CoordsSetZoom(camera, c->zoom);
  FieldCamera_CoordsSetTarget(camera, &c->target);
  FieldCamera_CoordsSetTargetOffset(camera, &c->targetOffset);
}

} // namespace

void FieldCamera_GetAnimationCoords(const FieldCamera *camera, FieldCameraAnimCoords *out) {
  VEC_Vec eye, target, d;
  FieldCamera_GetEye(camera, &eye);
  FieldCamera_GetTarget(camera, &target);
  VEC_Subtract(&eye, &target, &d);
  FieldCamera_CoordsDerive(&d, &out->pitch, &out->yaw, &out->zoom);
  out->target = target;
  FieldCamera_CoordsGetTargetOffset(camera, &out->targetOffset);
}

FieldCameraAnimationController *Field_CreateCameraAnimationController(Field *field) {
  auto *ctrl = (FieldCameraAnimationController *)QJL_HeapAlloc(Field_GetHeapID(field),
                                                               sizeof(FieldCameraAnimationController), TRUE);
  ctrl->field = field;
  ctrl->camera = Field_GetCameraSystem(field);
  return ctrl;
}

void FieldCameraAnimationController_FreeAnimation(FieldCameraAnimationController *ctrl) { QJL_HeapFree(ctrl); }

void FieldCameraAnimationController_SetAnimation(FieldCameraAnimationController *ctrl, FieldCameraAnimation *anim) {
  ctrl->anim = anim;
}

FieldCameraAnimation *FieldCameraAnimationController_GetAnimation(FieldCameraAnimationController *ctrl) {
  return ctrl->anim;
}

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
  if (ctrl->anim->unbind && FieldCamera_GetBind(camera)) {
    ctrl->savedBind = FieldCamera_GetBind(camera);
    ctrl->bindSaved = 1;
    FieldCamera_ClearBind(camera);
  }
  if (ctrl->anim->boundaryOff) {
    ctrl->savedUseBoundary = FieldCamera_IsUseBoundaryEnable(camera);
    FieldCamera_SetUseBoundaryEnable(camera, FALSE);
  }
  SetSceneCameraAreas(ctrl->field, FALSE);
  ctrl->prepared = 1;
}

void FieldCameraAnimationController_CommitSrcCoords(FieldCameraAnimationController *ctrl) {
  WriteCoords(ctrl->camera, &ctrl->anim->src);
}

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
  FieldTaskManager_AddTask(tasks, FieldCameraMoveTaskTarget_Create(field, frames, &a->src.target, &a->dst.target),
                           nullptr);
  FieldTaskManager_AddTask(tasks, FieldCameraMoveTaskTargetOffs_Create(field, a->frames, &a->dst.targetOffset),
                           nullptr);
}

void FieldCameraAnimationController_FinishCamera(FieldCameraAnimationController *ctrl) {
  if (!ctrl->prepared) return;
  FieldCamera *camera = ctrl->camera;
  SetSceneCameraAreas(ctrl->field, TRUE);
  if (ctrl->anim->boundaryOff) FieldCamera_SetUseBoundaryEnable(camera, ctrl->savedUseBoundary);
  if (ctrl->bindSaved) FieldCamera_SetBind(camera, ctrl->savedBind);
  FieldCamera_ChangeTransformType(camera, ctrl->savedType);
  SetRailCameraAreas(ctrl->field, TRUE);
}

} // namespace QZ_NS

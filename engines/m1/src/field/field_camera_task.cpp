// The camera animation controller: prepares the camera (relative type,
// coordinates from the last drawn view, areas, bind and boundaries off as
// asked), runs the move as five camera tasks and puts everything back.
#include "m1/field_camera_task.h"

#include "base/machine_mem.h"
#include "host/asset.h"
#include "m1/field_nogrid_mapper.h"
#include "m1/field_scene_area.h"
#include "m1/field_task.h"
#include "m1/fieldmap.h"

namespace QZ_NS {

QZ_MACHDATA char field_camera_task_sFileName[32];
QZ_ASSET(QZ_GAME_CODE, "field_camera_task_sFileName", field_camera_task_sFileName, "u8")

namespace {

enum : u32 { MAP_CTRL_RAIL_ONLY = 1 };

BOOL OnRails(Field *field) { return Field_GetResolvedControllerTypeID(field) == MAP_CTRL_RAIL_ONLY; }

// Writes in whatever transform type the camera has at that moment, without switching as the move
// tasks do, so the relative type has to be set beforehand, as PrepareCamera does.
void Commit(FieldCamera *camera, const FieldCameraAnimationCoords *c) {
  FieldCamera_CoordsSetPitch(camera, c->pitch);
  FieldCamera_CoordsSetYaw(camera, c->yaw);
  FieldCamera_CoordsSetZoom(camera, c->zoom);
  FieldCamera_CoordsSetTarget(camera, &c->target);
  FieldCamera_CoordsSetTargetOffset(camera, &c->targetOffset);
}

}  // namespace

FieldCameraAnimationController *Field_CreateCameraAnimationController(Field *field) {
  FieldCameraAnimationController *c = FieldCameraAnimationController_Create(Field_GetHeapID(field));
  FieldCameraAnimationController_SetField(c, field);
  return c;
}

// The result has no field or camera yet; SetField has to follow before the controller is used.
FieldCameraAnimationController *FieldCameraAnimationController_Create(HeapID heap) {
  return (FieldCameraAnimationController *)QJL_HeapAllocate(heap, sizeof(FieldCameraAnimationController), TRUE,
                                                            field_camera_task_sFileName, __LINE__);
}

// Clears the whole controller first, so an animation set earlier is lost, and so is the state
// PrepareCamera saved. Call it before both.
void FieldCameraAnimationController_SetField(FieldCameraAnimationController *controller, Field *field) {
  *controller = {};
  controller->field = field;
  controller->camera = Field_GetCameraSystem(field);
}

// Frees the controller itself and leaves the animation alone. It does not restore the camera, so
// FinishCamera has to run first.
void FieldCameraAnimationController_FreeAnimation(FieldCameraAnimationController *controller) {
  QJL_HeapFree(controller);
}

// Keeps the pointer and makes no copy. The animation has to stay valid and unchanged until
// FinishCamera, which reads boundaryOff again to know what to put back.
void FieldCameraAnimationController_SetAnimation(FieldCameraAnimationController *controller,
                                                 FieldCameraAnimation *animation) {
  controller->animation = animation;
}

FieldCameraAnimation *FieldCameraAnimationController_GetAnimation(FieldCameraAnimationController *controller) {
  return controller->animation;
}

FieldCamera *FieldCameraAnimationEx_GetFieldCamera(FieldCameraAnimationController *controller) {
  return controller->camera;
}

// Works the coordinates out from the line that leads from the final target to the final eye. The
// target itself is left to FieldCamera_CoordsRestoreZoom.
void FieldCamera_CoordsRestoreFromLookAt(FieldCamera *camera) {
  VEC_Vec d;
  VEC_Subtract(&camera->finalEye, &camera->finalTarget, &d);
  FieldCamera_CoordsSetFromDir(camera, &d);
}

// The relative camera starts exactly where the last frame was drawn.
void FieldCamera_CoordsRestoreZoom(FieldCamera *camera) { FieldCamera_CoordsSetTarget(camera, &camera->finalTarget); }

void FieldCameraAnimationController_PrepareCamera(FieldCameraAnimationController *c) {
  FieldCamera *camera = c->camera;
  // Read before the switch below, or FinishCamera would restore the relative type instead of the
  // camera's own.
  c->savedTransformType = FieldCamera_GetTransformType(camera);
  FieldCamera_ChangeTransformType(camera, FIELD_CAMERA_TARGET_REL);
  FieldCamera_CoordsRestoreFromLookAt(camera);
  FieldCamera_CoordsRestoreZoom(camera);
  if (OnRails(c->field)) FieldNoGridMapper_SetCameraAreaEnabled(Field_GetNoGridMapper(c->field), FALSE);
  // Taken only if there is a bind to take. bindTaken records that, so FinishCamera does not set a
  // bind on a camera that had none.
  if (c->animation && c->animation->unbind && FieldCamera_GetBind(camera)) {
    c->bindTaken = 1;
    c->savedBind = FieldCamera_GetBind(camera);
    FieldCamera_ClearBind(camera);
  }
  if (c->animation && c->animation->boundaryOff) {
    // The old setting is kept because the boundary may already have been off, and must then stay
    // off afterwards.
    c->savedBoundaryFlag = FieldCamera_IsUseBoundaryEnable(camera);
    FieldCamera_SetUseBoundaryEnable(camera, FALSE);
  }
  if (FieldSceneArea *area = Field_GetSceneArea(c->field)) SetFieldSceneAreaCameraAreaEnable(area, FALSE);
  c->prepared = 1;
}

// Needs an animation to be set. It puts the camera on the source at once, which matters because
// four of the five move tasks start from what the camera holds.
void FieldCameraAnimationController_CommitSrcCoords(FieldCameraAnimationController *c) {
  Commit(c->camera, &c->animation->source);
}

void FieldCameraAnimationController_CommitDstCoords(FieldCameraAnimationController *c) {
  Commit(c->camera, &c->animation->destination);
}

// With a frameCount of 0 no tasks are made and the destination is written before this returns.
void FieldCameraAnimationController_StartAnimation(FieldCameraAnimationController *c) {
  if (c->animation->frameCount) FieldCameraAnimationController_SetupTasks(c);
  else FieldCameraAnimationController_CommitDstCoords(c);
}

// Source values reach the tasks only through the target move. Pitch, yaw, zoom and target offset
// start from the camera's state at their first call, so CommitSrcCoords has to run before that if
// they are to start from the source.
void FieldCameraAnimationController_SetupTasks(FieldCameraAnimationController *c) {
  const s32 f = c->animation->frameCount;
  const FieldCameraAnimationCoords &src = c->animation->source, &dst = c->animation->destination;
  FieldTaskManager *manager = Field_GetTaskManager(c->field);
  // The five tasks share one frame count, so they need the same number of calls to finish.
  FieldTask *tasks[] = {FieldCameraMoveTaskPitch_Callback(c->field, f, dst.pitch),
                        FieldCameraMoveTaskYaw_Callback(c->field, f, dst.yaw),
                        FieldCameraMoveTaskZoom_Create(c->field, f, dst.zoom),
                        FieldCameraMoveTaskTarget_Create(c->field, f, &src.target, &dst.target),
                        FieldCameraMoveTaskTargetOffs_Create(c->field, f, &dst.targetOffset)};
  for (FieldTask *t : tasks) FieldTaskManager_AddTask(manager, t, nullptr);
}

// Does nothing unless PrepareCamera ran. It belongs after the move: the target task restores the
// type it found, which is the relative one set by PrepareCamera, and if it ended later it would
// undo the type restored here.
void FieldCameraAnimationController_FinishCamera(FieldCameraAnimationController *c) {
  if (!c->prepared) return;
  FieldCamera *camera = c->camera;
  if (FieldSceneArea *area = Field_GetSceneArea(c->field)) SetFieldSceneAreaCameraAreaEnable(area, TRUE);
  if (c->animation && c->animation->boundaryOff) FieldCamera_SetUseBoundaryEnable(camera, c->savedBoundaryFlag);
  if (c->bindTaken) FieldCamera_SetBind(camera, c->savedBind);
  FieldCamera_ChangeTransformType(camera, c->savedTransformType);
  if (OnRails(c->field)) FieldNoGridMapper_SetCameraAreaEnabled(Field_GetNoGridMapper(c->field), TRUE);
}

}  // namespace QZ_NS

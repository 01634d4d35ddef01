// The camera animation controller: moves the field camera between two sets
// of coordinates for warps, lifts and entrances as five camera tasks, with
// the camera areas, the target bind and the boundaries kept out of the way.
#pragma once
#include "base/qz_types.h"
#include "m1/field_camera.h"
#include "m1/heap.h"

namespace QZ_NS {

struct Field;

struct FieldCameraAnimation {
  s32 frameCount;  // 0: jump to the destination
  FieldCameraAnimationCoords source, destination;
  s32 unbind;
  s32 boundaryOff;
};

struct FieldCameraAnimationController {
  Field *field;
  FieldCamera *camera;
  FieldCameraAnimation *animation;
  s32 prepared;
  u32 savedTransformType;
  s32 savedBoundaryFlag;
  const VEC_Vec *savedBind;
  s32 bindTaken;
};

FieldCameraAnimationController *Field_CreateCameraAnimationController(Field *field);
FieldCameraAnimationController *FieldCameraAnimationController_Create(HeapID heap);
void FieldCameraAnimationController_SetField(FieldCameraAnimationController *controller, Field *field);
void FieldCameraAnimationController_FreeAnimation(FieldCameraAnimationController *controller);
void FieldCameraAnimationController_SetAnimation(FieldCameraAnimationController *controller,
                                                 FieldCameraAnimation *animation);
FieldCameraAnimation *FieldCameraAnimationController_GetAnimation(FieldCameraAnimationController *controller);
FieldCamera *FieldCameraAnimationEx_GetFieldCamera(FieldCameraAnimationController *controller);
void FieldCameraAnimationController_PrepareCamera(FieldCameraAnimationController *controller);
void FieldCameraAnimationController_CommitSrcCoords(FieldCameraAnimationController *controller);
void FieldCameraAnimationController_CommitDstCoords(FieldCameraAnimationController *controller);
void FieldCameraAnimationController_StartAnimation(FieldCameraAnimationController *controller);
void FieldCameraAnimationController_SetupTasks(FieldCameraAnimationController *controller);
void FieldCameraAnimationController_FinishCamera(FieldCameraAnimationController *controller);
void FieldCamera_CoordsRestoreFromLookAt(FieldCamera *camera);
void FieldCamera_CoordsRestoreZoom(FieldCamera *camera);

}  // namespace QZ_NS

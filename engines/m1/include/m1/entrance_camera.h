// The entrance camera: the camera move played when the player leaves or
// arrives through an entrance, run by a camera animation controller.
#pragma once
#include "base/qz_types.h"
#include "m1/field_camera_task.h"

namespace QZ_NS {

struct Field;

enum : s32 { ENTRANCE_CAMERA_DEPARTURE = 0, ENTRANCE_CAMERA_ARRIVAL = 1 };

struct EntranceCameraRequest {
  s32 id, transitionType, param;
};

struct EntranceCamera {
  Field *field;
  FieldCamera *camera;
  FieldCameraAnimation animation;
  FieldCameraAnimationController *controller;
  EntranceCameraRequest request;
  s32 configured;
  s32 departureActive, arrivalActive;
};

EntranceCamera *EntranceCamera_Create(Field *field);
void EntranceCamera_Destroy(EntranceCamera *camera);
void EntranceCamera_Configure(EntranceCamera *camera, const EntranceCameraRequest *request);
void EntranceCamera_StartAnimation(EntranceCamera *camera);
void EntranceCamera_FinishCamera(EntranceCamera *camera);
BOOL EntranceCamera_IsActive(EntranceCamera *camera);
BOOL EntranceCamera_IsPhaseActive(EntranceCamera *camera);
BOOL EntranceCamera_HasZeroFrames(EntranceCamera *camera);

// The zone gimmicks' side: whether the entrance has a camera record, and the
// four ways of filling the move and its phase flags.
BOOL EntranceCamera_HasRecord(EntranceCamera *camera);
void EntranceCamera_ConfigureFileDeparture(EntranceCamera *camera);
void EntranceCamera_ConfigureFileArrival(EntranceCamera *camera);
void EntranceCamera_ConfigureDefaultDeparture(EntranceCamera *camera);
void EntranceCamera_ConfigureDefaultArrival(EntranceCamera *camera);

}  // namespace QZ_NS

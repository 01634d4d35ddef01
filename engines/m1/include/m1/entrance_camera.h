// The entrance camera: the camera move played when the player leaves or
// arrives through an entrance, run by a camera animation controller.
#pragma once
#include "base/qz_types.h"
#include "m1/field_camera_task.h"

namespace QZ_NS {

struct Field;

enum : s32 { ENTRANCE_CAMERA_DEPARTURE = 0, ENTRANCE_CAMERA_ARRIVAL = 1 };
enum : u32 {
  ENTRANCE_CAMERA_ARC = 179,
  ENTRANCE_CAMERA_FILE_KINDS_ABOVE = 6,  // kinds above this have a camera file
  ENTRANCE_CAMERA_FILE_SIZE = 64,
  ENTRANCE_CAMERA_DEFAULT_FRAMES = 10,
};

// The entrance kind, the phase, and the aim (0 the entrance, otherwise the player).
struct EntranceCameraRequest {
  s32 kind, phase, aim;
};

// A camera file of archive 179 (member kind - 7); distances and positions
// in whole units.
struct EntranceCameraFile {
  s32 unused;
  s32 pitch, yaw, distance;
  s32 explicitTarget;
  s32 target[3], targetOffset[3];
  s32 frames;
  s32 departureActive, arrivalActive;
  s32 unbind, boundaryOff;
};
static_assert(sizeof(EntranceCameraFile) == ENTRANCE_CAMERA_FILE_SIZE);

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
void EntranceCamera_Delete(EntranceCamera *camera);
void EntranceCamera_Configure(EntranceCamera *camera, const EntranceCameraRequest *request);
void EntranceCamera_StartAnimation(EntranceCamera *camera);
void EntranceCamera_FinishCamera(EntranceCamera *camera);
BOOL EntranceCamera_IsActive(EntranceCamera *camera);
BOOL EntranceCamera_IsPhaseActive(EntranceCamera *camera);
BOOL EntranceCamera_IsInstant(EntranceCamera *camera);

// The zone gimmicks' side: whether the entrance has a camera record, and the
// four ways of filling the move and its phase flags.
BOOL EntranceCamera_HasRecord(EntranceCamera *camera);
void EntranceCamera_ConfigureFileDeparture(EntranceCamera *camera);
void EntranceCamera_ConfigureFileArrival(EntranceCamera *camera);
void EntranceCamera_ConfigureDefaultDeparture(EntranceCamera *camera);
void EntranceCamera_ConfigureDefaultArrival(EntranceCamera *camera);

void EntranceCamera_SetParam(EntranceCamera *camera, const EntranceCameraRequest *request);
const EntranceCameraRequest *EntranceCamera_GetParam(EntranceCamera *camera);
s32 EntranceCamera_GetTransitionType(EntranceCamera *camera);
BOOL EntranceCamera_AimsAtEntrance(EntranceCamera *camera);
FieldCamera *EntranceCamera_GetFieldCamera(EntranceCamera *camera);
// False, the buffer cleared, when the kind has no file or the file is
// missing or short.
BOOL EntranceCamera_ReadFile(EntranceCameraFile *buffer, s32 kind);
// Moves the camera's target to a position, its bind given back after.
void FieldCamera_ChangeRefPos(FieldCamera *camera, const VEC_Vec *position);

// The entrance effects' side: the position in front of the player.
void EntranceEffect_GetEntryPos(Field *field, VEC_Vec *out);

}  // namespace QZ_NS

// The short camera move at a door: towards the entrance before the screen
// fades on the way out, or from an entrance view back to the normal view
// after the fade in on the way in. Kinds from 7 on carry their own record;
// the others follow a small rule by the player's facing.
#pragma once
#include "base/qz_types.h"
#include "fx/fx_vec.h"
#include "m2/field_camera_anim.h"

namespace QZ_NS {

struct Field;
struct FieldCamera;

enum : u32 {
  ENTRANCE_CAMERA_ARC = 177,
  ENTRANCE_CAMERA_RECORD_SIZE = 64,
  ENTRANCE_CAMERA_FIRST_RECORD_KIND = 7,
  ENTRANCE_DEPARTURE = 0,
  ENTRANCE_ARRIVAL = 1,
  ENTRANCE_CAMERA_DEFAULT_FRAMES = 10,
};

struct EntranceCameraParam {
  s32 transitionType;
  s32 phase;      // departure or arrival
  s32 aimSwitch;  // 0: aim at the entrance's front, else at the player
};

// A record of archive 177, all words.
struct EntranceCameraRecord {
  u32 unread0;
  u32 pitch;
  u32 yaw;
  u32 zoom;  // whole units
  u32 explicitTarget;
  s32 target[3];  // whole units
  s32 targetOffset[3];
  u32 frames;
  u32 onDeparture;
  u32 onArrival;
  u32 unbind;
  u32 boundaryOff;
};
static_assert(sizeof(EntranceCameraRecord) == ENTRANCE_CAMERA_RECORD_SIZE, "an entrance camera record");

struct EntranceCamera {
  Field *field;
  FieldCamera *camera;
  FieldCameraAnimation anim;
  FieldCameraAnimationController *ctrl;
  EntranceCameraParam param;
  u32 configured;
  u32 departureMove;
  u32 arrivalMove;
};

EntranceCamera *EntranceCamera_Create(Field *field);
void EntranceCamera_Configure(EntranceCamera *ec, const EntranceCameraParam *param);
void EntranceCamera_StartAnimation(EntranceCamera *ec);
BOOL EntranceCamera_IsActive(const EntranceCamera *ec);
BOOL EntranceCamera_IsPhaseActive(const EntranceCamera *ec);
BOOL EntranceCamera_HasZeroFrames(const EntranceCamera *ec);
void EntranceCamera_FinishCamera(EntranceCamera *ec);
void EntranceCamera_Destroy(EntranceCamera *ec);

FieldCamera *EntranceCamera_GetFieldCamera(EntranceCamera *ec);
const EntranceCameraParam *EntranceCamera_GetParam(const EntranceCamera *ec);
s32 EntranceCamera_GetTransitionType(const EntranceCamera *ec);
BOOL EntranceCamera_HasRecord(const EntranceCamera *ec);
BOOL EntranceCamera_AimsAtEntrance(const EntranceCamera *ec);
// Reads the kind's record; 0 when there is none or it is too short to use.
BOOL EntranceCamera_ReadFile(EntranceCameraRecord *buffer, s32 transitionType);

// The built-in moves by the player's facing (0 up, 1 down, 2 left, 3 right).
void EntranceCamera_ConfigureDefaultDeparture(EntranceCamera *ec, u32 facing);
void EntranceCamera_ConfigureDefaultArrival(EntranceCamera *ec, u32 facing);

// Looks at the position, then follows the default position again.
void FieldCamera_ChangeRefPos(FieldCamera *camera, const VEC_Vec *pos);

// The position in front of the current entrance.
void EntranceEffect_GetEntryPos(Field *field, VEC_Vec *out);

} // namespace QZ_NS

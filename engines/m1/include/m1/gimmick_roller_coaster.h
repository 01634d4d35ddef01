// The roller-coaster gym: four cars looping on their path animations, a
// switch per car choosing between its two paths, stations where the player
// can get in, and the ride along the path's curve.
#pragma once
#include "base/qz_types.h"
#include "fx/fx_vec.h"

namespace QZ_NS {

struct Field;
struct FieldExpObj;
struct GameEvent;
struct GSYS;
struct QJL_G3DCurve;
struct QJL_TCB;

enum : u32 {
  COASTER_GIMMICK = 2,
  COASTER_WORK_KEY = 1,
  COASTER_CARS = 4,
  COASTER_PATHS = 8,
  COASTER_SPOTS = 9,
  COASTER_NONE = 255,
  COASTER_BOARDING_ANM = 0,
  COASTER_AMBIENCE = 1674,
  COASTER_SE_RIDE = 1755,
  COASTER_CURVE_ARCHIVE = 107,
  COASTER_CURVE_BYTES = 8640,
  COASTER_STATION_WAIT = 90,
};

// The lasting state over the gimmick's user words.
struct RollerCoasterSave {
  s32 frame[COASTER_CARS];
  u8 sw[COASTER_CARS];
  u16 introSeen[2];  // cars 1 and 2
};

struct RollerCoasterWork {
  QJL_TCB *task;
  u8 ridePath;
  u8 switchCar;
  u8 switchAnm;
  u8 heldCar;
  s32 stopTimer[COASTER_CARS];
  QJL_G3DCurve *curve;
  alignas(16) u8 curveBuffer[COASTER_CURVE_BYTES];
  s32 riding;
  u8 switchPending[COASTER_CARS];
  u8 path[COASTER_CARS];
  u8 spot[COASTER_CARS];  // COASTER_NONE while moving
};
// The pilot reads the ride, the paths and the spots where they lie.
static_assert(__builtin_offsetof(RollerCoasterWork, riding) == 8688 &&
              __builtin_offsetof(RollerCoasterWork, path) == 8696 &&
              __builtin_offsetof(RollerCoasterWork, spot) == 8700);

struct RollerCoasterSpot {
  u16 x, z;
};

void RollerCoaster_Init(Field *field);
void RollerCoaster_End(Field *field);
void RollerCoaster_Update(Field *field);
GameEvent *RollerCoaster_CheckRide(GSYS *gsys);
GameEvent *RollerCoaster_CreateSwitchEvent(GSYS *gsys, u16 car);
void RollerCoaster_SetCarIntroSeen(GSYS *gsys, u16 car);
void RollerCoaster_SetIntroSeen(RollerCoasterSave *save, u16 car);
void RollerCoaster_StartAmbience(GSYS *gsys);
BOOL RollerCoaster_IsTunnelPath(u32 path);

// The joint's translation at a frame of a joint animation's data; the
// axes without a track are left as they are.
void RollerCoaster_GetJointTrans(const void *data, u32 joint, FX_fx32 frame, VEC_Vec *out);
// One value of a track: `info` and the data's offset, at a frame.
FX_fx32 RollerCoaster_GetTransData(const void *data, u32 info, u32 offset, FX_fx32 frame);
// Joint 0's movement from an animation's frame to the next (frame 0 past
// the last).
FX_fx32 RollerCoaster_GetCarSpeed(FieldExpObj *scene, u32 object, u32 anm);

RollerCoasterWork *RollerCoaster_GetWork(Field *field);
RollerCoasterSave *RollerCoaster_GetSave(Field *field);

}  // namespace QZ_NS

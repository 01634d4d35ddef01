// The roller coaster gimmick: four cars looping on their tracks, a switch
// per car choosing between its two paths, stations where the player can
// get in, and the ride along the path's curve.
#pragma once
#include "base/qz_types.h"
#include "m2/field_exp_obj.h"
#include "m2/g3d_curve.h"
#include "m2/game_system.h"
#include "m2/tcb.h"

namespace QZ_NS {

struct Field;

enum : u32 {
  ROLLER_COASTER_GIMMICK = 48,
  ROLLER_COASTER_WORK_TAG = 1,
  ROLLER_COASTER_WORK_SIZE = 8704,
  ROLLER_COASTER_CURVE_BYTES = 8640,
  ROLLER_COASTER_CARS = 4,
  ROLLER_COASTER_PATHS = 8,
  ROLLER_COASTER_SPOTS = 9,
  ROLLER_COASTER_SLOT = 0,
  ROLLER_COASTER_NONE = 255,
  ROLLER_COASTER_BOARDING_ANM = 0,
  ROLLER_COASTER_AMBIENCE = 1674,
  ROLLER_COASTER_SE_RIDE = 1755,
  ROLLER_COASTER_RIDE_CURVE_ARC = 292,
};

// The saved record over the gimmick state's user words.
struct RollerCoasterSave {
  s32 frame[ROLLER_COASTER_CARS];
  u8 sw[ROLLER_COASTER_CARS];
  u16 introSeen[2];  // cars 1 and 2
};

struct RollerCoasterWork {
  QJL_TCB *task;
  u8 riddenPath;
  u8 thrownSwitch;
  u8 switchAnm;
  u8 heldCar;
  s32 countdown[ROLLER_COASTER_CARS];
  QJL_G3DCurve *curve;
  u8 curveBuffer[ROLLER_COASTER_CURVE_BYTES];
  u32 riding;
  u8 pending[ROLLER_COASTER_CARS];
  u8 path[ROLLER_COASTER_CARS];
  u8 spot[ROLLER_COASTER_CARS];
};
static_assert(sizeof(RollerCoasterWork) <= ROLLER_COASTER_WORK_SIZE, "the roller coaster's work block");

struct RollerCoasterSpot {
  u16 x, z;
};

void RollerCoaster_Init(Field *field);
void RollerCoaster_End(Field *field);
void RollerCoaster_Update(Field *field);
GameEvent *RollerCoaster_CreateSwitchEvent(GameSystem *gameSystem, u16 sw);
void RollerCoaster_StartAmbience(GameSystem *gameSystem);
GameEvent *RollerCoaster_CheckRide(GameSystem *gameSystem);
void RollerCoaster_SetCarIntroSeen(GameSystem *gameSystem, u16 car);
void RollerCoaster_SetIntroSeen(RollerCoasterSave *save, u16 car);

// What the ride shares with the cars' machinery. The work and the saved
// record are null unless the roller coaster runs with its own block.
RollerCoasterWork *RollerCoaster_GetWork(Field *field);
RollerCoasterSave *RollerCoaster_GetSave(GameSystem *gameSystem);
// The joint's translation at a frame of a joint animation; out is left as
// it is for a joint without translation.
void RollerCoaster_GetJointTrans(const void *resource, u32 length, u32 joint, FX_fx32 frame, VEC_Vec *out);
FX_fx32 RollerCoaster_GetAnmFrame(FieldExpObj *set, u32 actor, u32 anm);
void RollerCoaster_SetAnmFrame(FieldExpObj *set, u32 actor, u32 anm, FX_fx32 frame);
FieldExpObjAnm *RollerCoaster_GetAnm(FieldExpObj *set, u32 actor, u32 anm);
void RollerCoaster_SetAnmPaused(FieldExpObj *set, u32 actor, u32 anm, BOOL paused);
u32 RollerCoaster_GetCarPath(const RollerCoasterWork *work, u32 car);
// Joint 0's movement from the path animation's frame to the next (the
// first past the last frame).
FX_fx32 RollerCoaster_GetCarSpeed(FieldExpObj *set, u32 car, u32 path);
// Loads the path's ride curve into the work block's buffer (none when it
// does not fit or has no frames); frees the one held.
void RollerCoaster_LoadRideCurve(Field *field, RollerCoasterWork *work, u32 path);
void RollerCoaster_FreeRideCurve(RollerCoasterWork *work);
const RollerCoasterSpot *RollerCoaster_GetSpotCell(u32 spot);
u32 RollerCoaster_GetSpotCarEntry(u32 spot);
// The spot of station 0 or 1 of a path; none past the table.
u32 RollerCoaster_GetStationSpot(u32 path, u32 station);

}  // namespace QZ_NS

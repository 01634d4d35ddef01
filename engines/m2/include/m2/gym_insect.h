// The insect gym: rides that carry the player along a 3D curve from the
// edge of one ledge to another, with the vehicle under him, a pitch that
// follows the speed and a camera zoom; two switch objects that show two
// puzzle steps, and a one-shot effect before the player. Zone 488 has the
// rides without the objects and the fog.
#pragma once
#include "base/qz_types.h"
#include "m2/game_system.h"

namespace QZ_NS {

struct Field;
struct FieldActor;
struct FieldCamera;
struct FieldExpObj;
struct FieldPlayer;
struct FldActSys;
struct EventWork;
struct GameData;
struct GimmickState;

enum : u32 {
  INSECT_GIMMICK = 6,
  INSECT_WORK_TAG = 1,
  INSECT_HEAP = 21,
  INSECT_ALT_ZONE = 488,
  INSECT_RIDES = 16,
  INSECT_NO_RIDE = 16,
  INSECT_LATE_RIDE = 8,
  INSECT_AREAS = 9,
  INSECT_SWITCHES = 2,
  INSECT_SWITCH_ANIMATIONS = 3,
  INSECT_ACTORS = 4,
  INSECT_VEHICLE = 2,
  INSECT_EFFECT = 3,
  INSECT_FLAG_STEP = 265,  // 265 + j: puzzle step j done
  INSECT_CURVE_ARC = 135,
  INSECT_SE_RIDE = 2067,
  INSECT_SE_EFFECT = 2066,
};

// A ride row: the curve, its attributes (u16, unaligned) and its start
// and end cells; an end of all zeros leaves the player where the curve ends.
struct GymInsectRide {
  u8 file;
  u8 attributes[2];
  u8 start[3];
  u8 end[3];
};
static_assert(sizeof(GymInsectRide) == 9, "a ride row");

struct GymInsectArea {
  u8 x, z, width, depth;
  s32 attribute;
  s32 height;
};
static_assert(sizeof(GymInsectArea) == 12, "an extra-height area row");

struct GymInsectWork {
  GameSystem *system;
  GameData *gameData;
  Field *field;
  GimmickState *state;
  u32 *userWords;
  FieldExpObj *set;
  FieldPlayer *player;
  FldActSys *actors;
  FieldActor *playerActor;
  FieldCamera *camera;
  EventWork *eventWork;
  u16 heapId;
  u16 tailHeapId;
  u8 flag265;
  u8 flag266;
  u8 altZone;
};
static_assert(sizeof(GymInsectWork) <= 96, "the insect gym's work block");

void GymInsect_Init(Field *field);
void GymInsect_End(Field *field);
void GymInsect_Update(Field *field);
GameEvent *GymInsect_CheckRide(GameSystem *gameSystem, u32 dir);
BOOL GymInsect_IsRideAhead(GameSystem *gameSystem, u32 dir);
void GymInsect_PlayObject(Field *field, u16 actor);
void GymInsect_ShowEffect(Field *field);

// The work block while the insect gym runs, else null.
GymInsectWork *GymInsect_GetWork(Field *field);
// Ride i's row; none past the rows.
const GymInsectRide *GymInsect_GetRide(u32 index);
u16 GymInsect_GetRideAttributes(const GymInsectRide *ride);

}  // namespace QZ_NS

// The pad and freight gym (moving floor pads, floor switches, elevators and
// freight lifts), its lift, and the two gyms without machinery.
#pragma once
#include "base/qz_types.h"
#include "fx/fx.h"
#include "fx/fx_vec.h"
#include "m2/field_exp_obj.h"
#include "m2/game_system.h"

namespace QZ_NS {

struct Field;
struct FieldActor;
struct FieldCamera;
struct FieldPlayer;

enum : u32 {
  FLAPEGLISK_GIMMICK = 7,
  FLAPEGLISK_LIFT_GIMMICK = 8,
  VREGLAND_GIMMICK = 3,
  KLOPROURK_GIMMICK = 4,
  FLAPEGLISK_WORK_TAG = 1,
  FLAPEGLISK_WORK_SIZE = 192,
  FLAPEGLISK_HEAP = 21,
  FLAPEGLISK_SLOT = 0,
  FLAPEGLISK_PAD_ACTORS = 41,
  // There are two table entries for every pad actor by count (82 against 41), so an entry index
  // runs past the pad actor numbers and cannot stand in for one.
  FLAPEGLISK_PAD_ENTRIES = 82,
  FLAPEGLISK_SWITCHES = 36,
  FLAPEGLISK_ELEVATORS = 4,
  FLAPEGLISK_ACTORS = 88,
  // Actor numbers follow on from one another: the 36 switches start after the 41 pads and end at
  // 76, the 4 elevators take 77 to 80, and single actors fill 81 to 87. Changing one count means
  // moving every number after it, up to the total of 88.
  FLAPEGLISK_SWITCH_ACTOR = 41,
  FLAPEGLISK_ELEVATOR_ACTOR = 77,
  FLAPEGLISK_FREIGHT_PASSENGER = 81,
  FLAPEGLISK_FREIGHT = 82,
  FLAPEGLISK_RIDER_FEMALE = 83,
  FLAPEGLISK_RIDER_MALE = 84,
  FLAPEGLISK_FREIGHT_RIDER_FEMALE = 85,
  FLAPEGLISK_FREIGHT_RIDER_MALE = 86,
  FLAPEGLISK_PASSENGER_MODEL = 87,
  FLAPEGLISK_NO_PAD = 255,
  FLAPEGLISK_WORK_PADS_OFF = 16567,
  FLAPEGLISK_SE_SLIDE = 2165,
  FLAPEGLISK_SE_SWITCH = 2166,
  FLAPEGLISK_SE_UP = 1738,
  FLAPEGLISK_SE_DOWN = 1754,
  FLAPEGLISK_SE_LANDING = 1739,
  FLAPEGLISK_LIFT_WORK_SIZE = 40,
  FLAPEGLISK_LIFT_WORK_PASSENGER_CABIN = 16384,
  QUIET_GYM_WORK_SIZE = 4,
};

// One pad entry of the ROM's pad table.
struct FlapegliskPad {
  s32 kind;
  u8 x, z, direction, sw;
};
// Four bytes of kind and four single bytes make 8. Entries are read straight from the ROM's table,
// so a wider or reordered field would misread the entries.
static_assert(sizeof(FlapegliskPad) == 8, "a pad entry");

struct FlapegliskGymWork {
  u16 heapId;
  FieldExpObj *set;
  Field *field;
  FieldPlayer *player;
  // One word per switch, 144 bytes in all. With 8-byte pointers the whole block comes to exactly
  // 192 bytes, so another field would need a larger FLAPEGLISK_WORK_SIZE.
  u32 pressed[FLAPEGLISK_SWITCHES];
  u32 switch30Done;
  // Held as a pointer, not a copy, so the vector must stay alive for as long as this may be used.
  const VEC_Vec *savedBind;
};
static_assert(sizeof(FlapegliskGymWork) <= FLAPEGLISK_WORK_SIZE, "the gym's work block");

struct FlapegliskShake {
  s8 state;
  s8 changes;
  s8 halfCycles;
  s8 toggle;
  // Fixed point with 12 fraction bits: 4096 stands for 1.0.
  FX_fx32 amplitude;
  FieldCamera *camera;
  const VEC_Vec *bind;
  VEC_Vec targetOffset;
};

// With 8-byte pointers this block fills its 40 bytes exactly, padding after cabin included.
struct FlapegliskLiftWork {
  FX_fx32 height;
  FX_fx32 target;
  FX_fx32 step;
  s32 down;
  const VEC_Vec *savedBind;
  s32 cabin;
  FieldActor *passenger;
};
static_assert(sizeof(FlapegliskLiftWork) <= FLAPEGLISK_LIFT_WORK_SIZE, "the lift's work block");

void FlapegliskGym_Init(Field *field);
void FlapegliskGym_End(Field *field);
void FlapegliskGym_Update(Field *field);
GameEvent *FlapegliskGym_CheckPadEvent(GameSystem *gameSystem);
GameEvent *FlapegliskGym_CreateElevatorEvent(GameSystem *gameSystem, u16 elevator, u16 down);
// The flag here is up, while the elevator event above and the lift's move event take down; passing
// one to the other without inverting it reverses the trip.
GameEvent *FlapegliskGym_CreateFreightEvent(GameSystem *gameSystem, u32 up, u32 withPassenger);
void FlapegliskGym_PrepareFreight(GameSystem *gameSystem);
// The gym's block while it runs in its own zone, else null.
FlapegliskGymWork *FlapegliskGym_GetWork(Field *field);
// The slide length of a pad kind in cells (0 past the four kinds).
u32 FlapegliskGym_GetPadLength(s32 kind);
// The index counts table entries, 0 to 81, not pad actors.
const FlapegliskPad *FlapegliskGym_GetPad(u32 index);

// The lift is a gimmick of its own, 8 against the gym's 7, with a different block layout, so the
// two blocks must not be read through each other's type.
void FlapegliskLift_Init(Field *field);
void FlapegliskLift_End(Field *field);
void FlapegliskLift_Update(Field *field);
GameEvent *FlapegliskLift_CreateMoveEvent(GameSystem *gameSystem, u32 down, u32 withPassenger);
void FlapegliskLift_PlaceAtBottom(GameSystem *gameSystem, u16 cabin);
FlapegliskLiftWork *FlapegliskLift_GetWork(Field *field);

void GymVregland_Init(Field *field);
void GymVregland_End(Field *field);
void GymVregland_Update(Field *field);
void GymKloprourk_Init(Field *field);
void GymKloprourk_End(Field *field);
void GymKloprourk_Update(Field *field);

}  // namespace QZ_NS

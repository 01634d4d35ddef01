// The door and stair entrance effects of a warp: the departure opens the
// door ahead, walks the player in and starts the transition; the arrival
// opens the door the player stands in, steps out and closes it behind.
#pragma once
#include "base/qz_types.h"
#include "fx/fx_vec.h"
#include "m2/entrance_camera.h"
#include "m2/game_system.h"

namespace QZ_NS {

struct Field;
struct FieldPropHandle;
struct FieldSnd;
struct WarpSequenceParam;

enum : u32 {
  ENTRANCE_EFFECT_STEPS = 10,
  ENTRANCE_EFFECT_DOOR_KIND = 1,
  ENTRANCE_EFFECT_WAIT_FRAMES = 16,
  ENTRANCE_EFFECT_STAIR_SE = 1369,
  ENTRANCE_EFFECT_NO_STAIR_SE_EXIT = 2,  // an exit transition that has its own sound
};

struct EntranceEffectWork {
  WarpSequenceParam *warp;
  FieldSnd *sound;
  EntranceCamera *camera;
  EntranceCameraParam config;  // entrance kind, is arrival, is departure
  u16 counter;
  u8 facing;
  VEC_Vec position;
  FieldPropHandle *door;  // none: no door
  u8 steps[ENTRANCE_EFFECT_STEPS];
  u8 stepCount;
  u8 index;
  u32 cameraTransition;  // departure only
};

GameEvent *EntranceEffect_CreateA(WarpSequenceParam *warp);
GameEvent *EntranceEffect_CreateB(WarpSequenceParam *warp);
BOOL EntranceEffect_ArrivalCallback(GameEvent *event, int *seq, void *work);
BOOL EntranceEffect_DepartureCallback(GameEvent *event, int *seq, void *work);
// The position in front of the player: one rail step or one tile ahead.
void EntranceEffect_GetFrontPosition(Field *field, VEC_Vec *out);

} // namespace QZ_NS

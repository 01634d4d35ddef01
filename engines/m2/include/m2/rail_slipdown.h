// The slide down a rail line's slope onto the rail network below.
#pragma once
#include "base/qz_types.h"
#include "fx/fx_vec.h"
#include "m2/event_data.h"

namespace QZ_NS {

struct FieldActor;
struct FieldCamera;
struct FieldEffects;
struct FieldNoGridMapper;
struct FieldPlayer;
struct QJL_TCB;
struct RailUnit;

enum : u32 {
  RAIL_SLIPDOWN_PLAN = 0,
  RAIL_SLIPDOWN_CAMERA = 1,
  RAIL_SLIPDOWN_START = 4,
  RAIL_SLIPDOWN_SLIDE = 5,
  RAIL_SLIPDOWN_LAND = 8,
  RAIL_SLIPDOWN_DONE = 9,
};

struct RailSlipdown {
  u32 state;
  FieldNoGridMapper *mapper;
  RailUnit *unit;
  FieldPlayer *player;  // the player when the player slides
  FieldActor *actor;
  FieldEffects *effects;
  FieldCamera *camera;
  VEC_Vec start;
  VEC_Vec end;
  VEC_Fx16 direction;
  s32 step;
  s32 steps;
  VEC_Vec eyeStart, targetStart;
  VEC_Vec eyeChange, targetChange;
  RailLocation landing;
  QJL_TCB *task;
};

void RailSlipdown_Task(QJL_TCB *task, void *work);

}  // namespace QZ_NS

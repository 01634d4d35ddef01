// Moving fixed-point values towards a goal one step per tick: the battle
// view's camera, backgrounds, cell actors, sprites and sound slides.
#pragma once
#include "base/qz_types.h"
#include "fx/fx.h"
#include "fx/fx_vec.h"

namespace QZ_NS {

enum : s32 {
  EFFTOOL_SET = 0,
  EFFTOOL_LINEAR = 1,
  EFFTOOL_BOUNCE = 2,
  EFFTOOL_SWING = 3,
  EFFTOOL_LINEAR2 = 4,
};

// One movement of a three-component value.
struct BtlvEffToolMove {
  s32 type;
  VEC_Vec rest;  // where a bounce or swing leaves the value
  VEC_Vec goal;
  VEC_Vec step;
  s32 count;  // ticks left in the current half swing
  s32 countReload;
  s32 wait;  // frames left before the next tick
  s32 waitReload;
  s32 repetitions;  // half swings left
};

// The step from `from` to `to` in `frames` (ticks x 4096; 0 counts as 1.0);
// never 0 unless the two are equal.
void BtlvEffTool_CalcStep(FX_fx32 from, FX_fx32 to, FX_fx32 *step, FX_fx32 frames);
void BtlvEffTool_CalcStepVec(const VEC_Vec *from, const VEC_Vec *to, VEC_Vec *step, FX_fx32 frames);
// One linear tick of one component, clamped at the goal; clears *finished
// (when given) while the value has not arrived.
void BtlvEffTool_Step(FX_fx32 *value, FX_fx32 step, FX_fx32 goal, BOOL *finished);
// One frame of a movement: TRUE once it is finished.
BOOL BtlvEffTool_Move(BtlvEffToolMove *move, VEC_Vec *value);

} // namespace QZ_NS

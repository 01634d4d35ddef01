// Step tools of the battle view: a value walks to its goal, bounces or swings
// about its rest value, one tick per frame after its wait.
#include "m2/btlv_efftool.h"

namespace QZ_NS {

void BtlvEffTool_CalcStep(FX_fx32 from, FX_fx32 to, FX_fx32 *step, FX_fx32 frames) {
  if (from == to) {
    *step = 0;
    return;
  }
  if (frames == 0) frames = 4096;
  // The divider's rule covers any frame count a script gives.
  FX_fx32 s = FX_Div(to - from, frames);
  if (s == 0) s = to > from ? 1 : -1;  // so that the value always arrives
  *step = s;
}

void BtlvEffTool_CalcStepVec(const VEC_Vec *from, const VEC_Vec *to, VEC_Vec *step, FX_fx32 frames) {
  BtlvEffTool_CalcStep(from->x, to->x, &step->x, frames);
  BtlvEffTool_CalcStep(from->y, to->y, &step->y, frames);
  BtlvEffTool_CalcStep(from->z, to->z, &step->z, frames);
}

namespace {

void Tick(FX_fx32 *value, FX_fx32 step, FX_fx32 goal, BOOL *finished) {
  *value += step;
  if (step >= 0 ? *value >= goal : *value <= goal) {
    *value = goal;
    return;
  }
  if (finished) *finished = FALSE;
}

} // namespace

void BtlvEffTool_Step(FX_fx32 *value, FX_fx32 step, FX_fx32 goal, BOOL *finished) { Tick(value, step, goal, finished); }

BOOL BtlvEffTool_Move(BtlvEffToolMove *move, VEC_Vec *value) {
  switch (move->type) {
  case EFFTOOL_SET:
    *value = move->goal;
    return TRUE;
  case EFFTOOL_LINEAR:
  case EFFTOOL_LINEAR2: {
    if (move->wait != 0) {
      move->wait--;
      return FALSE;
    }
    move->wait = move->waitReload;
    BOOL finished = TRUE;
    Tick(&value->x, move->step.x, move->goal.x, &finished);
    Tick(&value->y, move->step.y, move->goal.y, &finished);
    Tick(&value->z, move->step.z, move->goal.z, &finished);
    return finished;
  }
  case EFFTOOL_BOUNCE:
  case EFFTOOL_SWING:
    if (move->wait == 0) {
      move->wait = move->waitReload;
      value->x += move->step.x;
      value->y += move->step.y;
      value->z += move->step.z;
      // A count at or below 0 counts as reached, so a movement of no ticks
      // still ends after its repetitions.
      if (--move->count <= 0) {
        move->repetitions--;
        move->count = move->countReload;
        if (move->type == EFFTOOL_BOUNCE || (move->repetitions & 1)) {
          move->step.x = -move->step.x;
          move->step.y = -move->step.y;
          move->step.z = -move->step.z;
        }
      }
    } else {
      move->wait--;
    }
    if (move->repetitions > 0) return FALSE;
    *value = move->rest;
    return TRUE;
  default:
    return TRUE;
  }
}

} // namespace QZ_NS

// A slide down the slope at a rail line's edge: where it lands on the rail
// network below, the straight slide in steps of 8 units with dust and its
// sound, the player's camera eased to the view over the landing, and the
// actor put back on the rail there.
#include "m2/rail_slipdown.h"

#include "fx/fx.h"
#include "fx/fx_vec.h"

#include "m2/field_actor.h"
#include "m2/field_camera.h"
#include "m2/field_move_event.h"
#include "m2/field_nogrid_mapper.h"
#include "m2/field_player.h"
#include "m2/field_rail.h"
#include "m2/field_rail_actor.h"
#include "m2/fieldmap.h"
#include "m2/fldeff_actor.h"
#include "m2/heap.h"
#include "m2/map_tile.h"
#include "m2/snd.h"
#include "m2/tcb.h"

namespace QZ_NS {

namespace {

// Carries an actor in a straight line from one rail down to another, as a state machine that a
// task advances. Planning finds the landing, a player's slide then prepares the camera, and start,
// slide and land follow. Create takes away the actor's movement, collision and height handling,
// and Give returns them, after the landing or as soon as planning fails. RailSlipdown_IsDone
// reports the end, and RailSlipdown_Delete removes the task and the work.
enum : u32 {
  SE_SLIDE = 1773,
  MOVED_BY_GIMMICK = 0x8000,
  CAMERA_TYPE_COORDS = 2,
  TILE_BLOCKED = 0x1,
};
constexpr FX_fx32 kEdge = 0x10000;    // 16.0 out from the rail
constexpr FX_fx32 kDepth = 0xA000;    // 10.0 below the world's zero
constexpr FX_fx32 kRun = 0x127B;      // about 1.155 across per unit down
constexpr FX_fx32 kStep = 0x8000;     // 8.0 a frame

// Null without a mapper. Plan tests this first, which is why Blocked can use the mapper unchecked.
FieldRailSystem *Rails(RailSlipdown *w) { return w->mapper ? FieldNoGridMapper_GetRailSystem(w->mapper) : nullptr; }

BOOL Blocked(RailSlipdown *w, const RailLocation *loc) {
  return (GetTileFlags(FieldNoGridMapper_GetTileAtPos(w->mapper, loc)) & TILE_BLOCKED) != 0;
}

// The actor's own state again, as a landing leaves it.
void Release(RailSlipdown *w) {
  ClearActorMovementFlag(w->actor, MOVED_BY_GIMMICK);
  FldAct_SetHeightCalcDisabled(w->actor, 0);
  FldAct_SetMapAttrDisabled(w->actor, 0);
  SetActorCollisionEnabled(w->actor, 1);
  EnableActorMovement(w->actor);
}

// The task lives on after this, but a done state does nothing there.
void Give(RailSlipdown *w) {
  Release(w);
  w->state = RAIL_SLIPDOWN_DONE;
}

// Walks across the landing line from two past the location towards its far
// edge and keeps the last free tile before a blocked one.
BOOL Settle(RailSlipdown *w, FieldRailSystem *rails, RailLocation loc) {
  const s32 width = FieldRailSystem_GetLocationWidthGrid(rails, &loc);
  BOOL found = !Blocked(w, &loc);
  w->landing = loc;
  loc.side = (s16)(loc.side + 2 > width ? width : loc.side + 2);
  for (s32 n = width + loc.side; n > 0; n--) {
    loc.side = (s16)(loc.side - 1);
    if (Blocked(w, &loc)) break;
    w->landing = loc;
    found = TRUE;
  }
  return found;
}

void Plan(RailSlipdown *w) {
  FieldRailSystem *rails = Rails(w);
  if (!rails || !w->unit) return Give(w);
  VEC_Fx16 d;
  RailActor_GetDrawOffset(w->actor, &d);
  // Flattened before normalising, so the slide heads straight out from the rail whatever the
  // height of the draw offset.
  d.y = 0;
  VEC_Fx16Normalize(&d, &d);
  VEC_Vec c;
  RailUnit_GetCalcPos(w->unit, &c);
  w->start = {c.x + FX_Mul(d.x, kEdge), c.y + FX_Mul(d.y, kEdge), c.z + FX_Mul(d.z, kEdge)};
  // The distance across grows with the drop to 10.0 below zero: a start at height 30.0 drops 40.0
  // and runs about 46.2.
  const FX_fx32 run = FX_Mul(w->start.y + kDepth, kRun);
  VEC_Vec end{w->start.x + FX_Mul(d.x, run), -kDepth, w->start.z + FX_Mul(d.z, run)};
  RailLocation loc;
  if (!CalculateRailCurves(rails, &w->start, &end, &loc, &end) || !Settle(w, rails, loc)) return Give(w);
  // Settle may have moved the landing sideways, so the end point is read again here, before length
  // and direction are taken from it.
  FieldRailSystem_GetLocationPos(rails, &w->landing, &w->end);
  VEC_Vec v;
  VEC_Subtract(&w->end, &w->start, &v);
  const FX_fx32 length = VEC_Mag(&v);
  VEC_Normalize(&v, &v);
  w->direction = {(FX_fx16)v.x, (FX_fx16)v.y, (FX_fx16)v.z};
  const FX_fx32 steps = FX_Div(length, kStep);
  // Rounds up to whole steps: a length of 100.0 is 12.5 steps and takes 13, the last one shorter.
  w->steps = (steps >> 12) + ((steps & 0xFFF) ? 1 : 0);
  w->step = 0;
  if (w->player) {
    FieldCamera_FinishDelay(w->camera);
    w->state = RAIL_SLIPDOWN_CAMERA;
  } else {
    w->state = RAIL_SLIPDOWN_START;
  }
}

void ReadCamera(FieldCamera *camera, VEC_Vec *eye, VEC_Vec *target) {
  FieldCamera_CoordsGetEye(camera, eye);
  FieldCamera_CoordsGetTarget(camera, target);
}

VEC_Vec Diff(const VEC_Vec &a, const VEC_Vec &b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

// Finds the view over the landing by really moving the mapper's player position there, reading the
// camera, and then putting the camera back where it was.
void PlanCamera(RailSlipdown *w) {
  FieldCamera *camera = w->camera;
  // Stays in this state and tries again on the next call until the camera's delay is over.
  if (FieldCamera_IsDelayActive(camera)) return;
  FieldCamera_ClearBind(camera);
  FieldCamera_SetTransformType(camera, CAMERA_TYPE_COORDS);
  ReadCamera(camera, &w->eyeStart, &w->targetStart);
  // Where the camera would stand over the landing.
  FieldNoGridMapper_SetPlayerPos(w->mapper, &w->landing);
  // If the move left the camera bound, its target is set to the landing by hand and the bind
  // dropped before the reading.
  if (FieldCamera_GetBind(camera)) {
    FieldCamera_CoordsSetTarget(camera, &w->end);
    FieldCamera_ClearBind(camera);
  }
  FieldCamera_SetTransformType(camera, CAMERA_TYPE_COORDS);
  VEC_Vec eye, target;
  ReadCamera(camera, &eye, &target);
  w->eyeChange = Diff(eye, w->eyeStart);
  w->targetChange = Diff(target, w->targetStart);
  // Camera areas stay off during the slide so that the values set in Slide hold; Land turns them
  // on again.
  FieldNoGridMapper_SetCameraAreaEnabled(w->mapper, FALSE);
  FieldCamera_SetTransformType(camera, CAMERA_TYPE_COORDS);
  FieldCamera_ClearBind(camera);
  FieldCamera_CoordsSetTarget(camera, &w->targetStart);
  FieldCamera_CoordsSetEye(camera, &w->eyeStart);
  w->state = RAIL_SLIPDOWN_START;
}

// Linear share of the change, multiplied before dividing to keep precision: 26.0 at step 3 of 13
// is 78.0 / 13 = 6.0. The product must itself fit an fx32, below 524288.0.
FX_fx32 Part(FX_fx32 change, s32 step, s32 steps) {
  return FX_Div(FX_Mul(change, step * 4096), steps * 4096);
}

VEC_Vec Eased(const VEC_Vec &from, const VEC_Vec &change, s32 step, s32 steps) {
  return {from.x + Part(change.x, step, steps), from.y + Part(change.y, step, steps),
          from.z + Part(change.z, step, steps)};
}

void Slide(RailSlipdown *w) {
  w->step++;
  VEC_Vec pos;
  if (w->step < w->steps) {
    // Measured from the start each time instead of added to the last position, so rounding does
    // not build up.
    const FX_fx32 along = w->step * kStep;
    pos = {w->start.x + FX_Mul(w->direction.x, along), w->start.y + FX_Mul(w->direction.y, along),
           w->start.z + FX_Mul(w->direction.z, along)};
    if (w->step % 2 == 0) FldeffDust_Start(w->actor, w->effects);
  } else {
    // The last step takes the exact end point: with 13 steps for 100.0, step 12 is at 96.0 and
    // step 13 at 100.0. The landing follows on the next call.
    pos = w->end;
    w->state = RAIL_SLIPDOWN_LAND;
  }
  if (w->player) {
    FieldPlayer_SetWPos(w->player, &pos);
    const VEC_Vec target = Eased(w->targetStart, w->targetChange, w->step, w->steps);
    const VEC_Vec eye = Eased(w->eyeStart, w->eyeChange, w->step, w->steps);
    FieldCamera_CoordsSetTarget(w->camera, &target);
    FieldCamera_CoordsSetEye(w->camera, &eye);
  } else {
    SetActorWPosValue(w->actor, &pos);
  }
}

void Land(RailSlipdown *w) {
  QJL_SndPlayerStop(QJL_SndSeqGetPlayerIndex(SE_SLIDE));
  if (w->player) {
    // The rail position comes first, as the world position is then read back from it.
    FieldPlayer_SetRailPos(w->player, &w->landing);
    VEC_Vec pos;
    FieldPlayer_GetRailWorldPos(w->player, &pos);
    FieldPlayer_SetWPos(w->player, &pos);
    // Areas must be enabled before the forced update, so that the camera takes up its normal view
    // at the landing.
    FieldNoGridMapper_SetCameraAreaEnabled(w->mapper, TRUE);
    FieldNoGridMapper_ForceUpdateCamera(w->mapper);
  } else {
    SetActorInitedPositionRail(w->actor, &w->landing);
  }
  Give(w);
}

}  // namespace

void RailSlipdown_Task(QJL_TCB *, void *work) {
  RailSlipdown *w = (RailSlipdown *)work;
  switch (w->state) {
  case RAIL_SLIPDOWN_PLAN: Plan(w); break;
  case RAIL_SLIPDOWN_CAMERA: PlanCamera(w); break;
  case RAIL_SLIPDOWN_START:
    QJL_SndSEPlay(SE_SLIDE);
    SetActorMovementFlag(w->actor, MOVED_BY_GIMMICK);
    w->state = RAIL_SLIPDOWN_SLIDE;
    // The first step belongs to the same call as the start, so sound and movement begin together.
    Slide(w);
    break;
  case RAIL_SLIPDOWN_SLIDE: Slide(w); break;
  case RAIL_SLIPDOWN_LAND: Land(w); break;
  default: break;
  }
}

RailSlipdown *RailSlipdown_Create(GameSystem *, Field *field, FieldActor *actor, u32 isPlayer) {
  if (!field || !actor) return nullptr;
  auto *w = (RailSlipdown *)QJL_HeapAllocate(Field_GetHeapID(field), sizeof(RailSlipdown), TRUE, __FILE_NAME__,
                                             __LINE__);
  w->mapper = Field_GetNoGridMapper(field);
  w->unit = FldAct_GetRailUnit(actor);
  w->player = isPlayer ? Field_GetPlayer(field) : nullptr;
  w->actor = actor;
  w->effects = Field_GetFieldEffects(field);
  w->camera = Field_GetCameraSystem(field);
  // Comes before the camera test below, so a player without a camera is stopped as well.
  if (w->player) FieldPlayer_ForceBrake(w->player);
  // A player without a camera slides as any actor does.
  if (!w->camera) w->player = nullptr;
  FldAct_SetHeightCalcDisabled(actor, 1);
  FldAct_SetMapAttrDisabled(actor, 1);
  SetActorCollisionEnabled(actor, 0);
  DisableActorMovement(actor);
  if (QJL_TCBMgr *tasks = Field_GetTCBMgr(field)) w->task = QJL_TCBMgrAddTask(tasks, RailSlipdown_Task, w, 0);
  // Without a task nothing would advance the states, so the actor is given back and the slide
  // counts as done at once.
  if (!w->task) Give(w);
  return w;
}

// A null pointer counts as done, so waiting on a failed Create ends immediately.
BOOL RailSlipdown_IsDone(RailSlipdown *w) { return !w || w->state == RAIL_SLIPDOWN_DONE; }

// Does not give the actor back or stop the sound, so it belongs after RailSlipdown_IsDone;
// earlier, the actor would stay locked.
void RailSlipdown_Delete(RailSlipdown *w) {
  if (!w) return;
  if (w->task) QJL_TCBRemove(w->task);
  QJL_HeapFree(w);
}

}  // namespace QZ_NS

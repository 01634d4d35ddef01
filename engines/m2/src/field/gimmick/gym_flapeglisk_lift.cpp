// The gym's lift, which scripts send 80.0 down and back with the plain
// cabin or the one that carries a passenger, and the two gyms that hold
// only their work block.
#include "m2/gym_flapeglisk.h"

#include "host/asset.h"
#include "base/machine_mem.h"

#include "m2/event_work.h"
#include "m2/field_actor.h"
#include "m2/field_camera.h"
#include "m2/field_player.h"
#include "m2/fieldmap.h"
#include "m2/g3d_mgr.h"
#include "m2/game_data.h"
#include "m2/gimmick_state.h"
#include "m2/services.h"
#include "m2/snd.h"

namespace QZ_NS {

// Moves a lift with two interchangeable cabins between height 0 and -80, and gives two other gyms
// a bare work block. Init allocates the block, loads both cabins into one slot and picks the
// visible one from a work value. A ride starts in FlapegliskLift_CreateMoveEvent, which writes
// direction, cabin, passenger, height and target into the block; the move event then carries
// cabin, player and passenger by the same height. The camera binding saved on the way down, or by
// FlapegliskLift_PlaceAtBottom, stays in that block until the way up restores it, so the block has
// to outlive a single event.
enum : u32 {
  LIFT_SLOT = 0,
  LIFT_ACTORS = 2,
  LIFT_RESOURCES = 2,
  CABIN_PLAIN = 0,
  CABIN_PASSENGER = 1,
  PASSENGER_X = 7,
  PASSENGER_Z = 4,
};

// Heights are fixed point with 12 fraction bits, so 1.0 is 4096, a cell is 65536 and BOTTOM is
// -327680, five cells below 0.
constexpr FX_fx32 ONE = 1 << 12;
constexpr FX_fx32 CELL = 16 * ONE;
constexpr FX_fx32 BOTTOM = -80 * ONE;
constexpr FX_fx32 LIFT_STEP = 2 * ONE;

QZ_MACHDATA static QJL_G3DSceneRes sLiftResources[LIFT_RESOURCES];
QZ_ASSET(QZ_GAME_CODE, "gym_flapeglisk_lift_sLiftResources", sLiftResources, "u32*2,u16*2,u32")
QZ_MACHDATA static QJL_G3DSceneAnm sCabinAnimations[1];
QZ_ASSET(QZ_GAME_CODE, "gym_flapeglisk_lift_sCabinAnimations", sCabinAnimations, "u16*2")
QZ_MACHDATA static QJL_G3DSceneActor sLiftActors[LIFT_ACTORS] = {{0, 0, 0, sCabinAnimations, 0},
                                                                  {0, 0, 0, sCabinAnimations, 0}};
QZ_ASSET(QZ_GAME_CODE, "gym_flapeglisk_lift_sLiftActors", sLiftActors, "u16*4,ptr,u16*4")
QZ_MACHDATA static QJL_G3DScene sLiftSceneSetup = {sLiftResources, 0, sLiftActors, 0};
QZ_ASSET(QZ_GAME_CODE, "gym_flapeglisk_lift_sLiftSceneSetup", sLiftSceneSetup, "ptr,u16*4,ptr,u16*4")

namespace {

FieldExpObjAnm *CabinAnm(FieldExpObj *set, u32 cabin) { return FieldExpObj_GetAnmInfo(set, LIFT_SLOT, cabin, 0); }

// A started animation counts as playing until its first step (see the
// gym's pads).
void Play(FieldExpObjAnm *a) {
  if (!a) return;
  FieldExpObjAnm_SetPaused(a, FALSE);
  // The last state of the move event waits on this animation right after starting it. Without the
  // mark, a finish left over from an earlier pass could end that wait at once.
  a->playing = 1;
}

void SetCabinY(FieldExpObj *set, u32 cabin, FX_fx32 y) {
  if (QJL_G3DObjStatus *s = FieldExpObj_GetActorMatrixPtr(set, LIFT_SLOT, cabin)) s->trans.y = y;
}

void SetPlayerY(FieldPlayer *player, FX_fx32 y) {
  VEC_Vec p;
  FieldPlayer_GetWPos(player, &p);
  p.y = y;
  FieldPlayer_SetWPos(player, &p);
}

// World and grid height are set together, so that lookups by cell agree with where the actor is
// drawn.
void SetActorY(FieldActor *actor, FX_fx32 y) {
  VEC_Vec p;
  CopyActorWPos(actor, &p);
  p.y = y;
  SetActorWPosValue(actor, &p);
  // The division truncates toward zero: -80.0 gives -5, while -30.0 on the way gives -1, not -2.
  SetActorGPosY(actor, y / CELL);
}

// Rewinds to frame 0 and pauses, the same rest state Init leaves, so the next ride's Play starts
// from the beginning.
void FlapegliskLift_ResetAnm(FieldExpObj *set, u32 cabin) {
  FieldExpObj_SetAnmFrame(set, LIFT_SLOT, cabin, 0, 0);
  if (FieldExpObjAnm *a = CabinAnm(set, cabin)) FieldExpObjAnm_SetPaused(a, TRUE);
}

// The comparison follows the sign of the step, so a step that overshoots the target still counts
// as arrived; the caller then clamps the height.
BOOL FlapegliskLift_HasArrived(const FlapegliskLiftWork *w) {
  return w->step >= 0 ? w->height >= w->target : w->height <= w->target;
}

// The states run in order: 0 prepares camera and sound, 1 moves by one step a call, 2 ends a ride
// down or starts the cabin's closing animation after a ride up, and 3 waits for it. The block is
// fetched again on each call, and the event ends if the field no longer has it.
BOOL FlapegliskLift_MoveEvent(GameEvent *event, int *seq, void *) {
  Field *field = GSYS_GetField(event->system);
  FlapegliskLiftWork *w = FlapegliskLift_GetWork(field);
  if (!w) return TRUE;
  FieldExpObj *set = Field_GetExpObjSystem(field);
  FieldCamera *camera = Field_GetCameraSystem(field);
  switch (*seq) {
  case 0:
    if (w->down) {
      // The binding has to be read before it is cleared. It is kept for a later ride up, because
      // this event ends at the bottom with the camera still unbound.
      w->savedBind = FieldCamera_GetBind(camera);
      FieldCamera_ClearBind(camera);
    }
    QJL_SndSEPlay(w->down ? FLAPEGLISK_SE_UP : FLAPEGLISK_SE_DOWN);
    *seq = 1;
    return FALSE;
  case 1:
    // 80.0 at 2.0 a step takes 40 calls in either direction.
    w->height += w->step;
    if (FlapegliskLift_HasArrived(w)) {
      w->height = w->target;
      if (!w->down) QJL_SndSEPlay(FLAPEGLISK_SE_LANDING);
      *seq = 2;
    }
    // Applied after the clamp, so the last step puts cabin, player and passenger exactly on the
    // target.
    SetCabinY(set, (u32)w->cabin, w->height);
    SetPlayerY(Field_GetPlayer(field), w->height);
    if (w->passenger) SetActorY(w->passenger, w->height);
    return FALSE;
  case 2:
    if (w->down) return TRUE;
    // A null binding means there is nothing to restore, and the camera is left as it is.
    if (w->savedBind) FieldCamera_SetBind(camera, w->savedBind);
    Play(CabinAnm(set, (u32)w->cabin));
    *seq = 3;
    return FALSE;
  default: {
    FieldExpObjAnm *a = CabinAnm(set, (u32)w->cabin);
    // A cabin without an animation does not hold the event up; it falls through to the reset and
    // ends.
    if (a && !FieldExpObjAnm_IsPlaybackFinished(a)) return FALSE;
    FlapegliskLift_ResetAnm(set, (u32)w->cabin);
    return TRUE;
  }
  }
}

u16 Work(GameSystem *gameSystem, u32 number) {
  return *EventWork_GetWkPtr(GameData_GetEventWork(GSYS_GetGameData(gameSystem)), number);
}

}  // namespace

// Returns null for a null field or one with another gimmick. The ID test matters because the quiet
// gyms keep their own block under the same tag.
FlapegliskLiftWork *FlapegliskLift_GetWork(Field *field) {
  if (!field || !Field_CheckGimmickID(field, FLAPEGLISK_LIFT_GIMMICK)) return nullptr;
  return (FlapegliskLiftWork *)Field_GetGimmickWorkBlock(field, FLAPEGLISK_WORK_TAG);
}

void FlapegliskLift_Init(Field *field) {
  // Without a block nothing is loaded, and the other lift functions then find no work and do
  // nothing.
  if (!Field_AllocGimmickWorkBlock(field, FLAPEGLISK_WORK_TAG, Field_GetHeapID(field), FLAPEGLISK_LIFT_WORK_SIZE)) return;
  FieldExpObj *set = Field_GetExpObjSystem(field);
  LoadFieldExpandObjData(set, &sLiftSceneSetup, LIFT_SLOT);
  for (u32 c = 0; c < LIFT_ACTORS; c++) {
    if (QJL_G3DObjStatus *s = FieldExpObj_GetActorMatrixPtr(set, LIFT_SLOT, c)) s->trans = VEC_Vec{0, 0, 0};
    FieldExpObj_SetActorCulling(set, LIFT_SLOT, c, TRUE);
    if (FieldExpObjAnm *a = FieldExpObj_SetAnm(set, LIFT_SLOT, c, 0, TRUE)) {
      FieldExpObjAnm_SetLooped(a, TRUE);
      FieldExpObjAnm_SetPaused(a, TRUE);
    }
    FieldExpObj_SetAnmFrame(set, LIFT_SLOT, c, 0, 0);
  }
  // Both cabins stand at the same origin, so just one may be visible; the plain one is the
  // default, and a work value of 1 swaps them.
  FieldExpObj_SetActorHidden(set, LIFT_SLOT, CABIN_PASSENGER, TRUE);
  if (Work(Field_GetGameSystem(field), FLAPEGLISK_LIFT_WORK_PASSENGER_CABIN) == 1) {
    FieldExpObj_SetActorHidden(set, LIFT_SLOT, CABIN_PLAIN, TRUE);
    FieldExpObj_SetActorHidden(set, LIFT_SLOT, CABIN_PASSENGER, FALSE);
    Play(CabinAnm(set, CABIN_PASSENGER));
  }
}

void FlapegliskLift_Update(Field *field) {
  if (FlapegliskLift_GetWork(field)) FieldExpObj_StepAllAnimations(Field_GetExpObjSystem(field));
}

// Looks the block up first, so a field whose Init got no block does not free a scene it never
// loaded.
void FlapegliskLift_End(Field *field) {
  if (!FlapegliskLift_GetWork(field)) return;
  Field_DeleteGimmickWorkBlock(field, FLAPEGLISK_WORK_TAG);
  FieldExpObj_FreeScene(Field_GetExpObjSystem(field), LIFT_SLOT);
}

// Returns null when the field has no lift. The event carries no work of its own and reads the
// gimmick's block, so a second ride must not be created while one is running: it would overwrite
// the height and target in use.
GameEvent *FlapegliskLift_CreateMoveEvent(GameSystem *gameSystem, u32 down, u32 withPassenger) {
  Field *field = gameSystem ? GSYS_GetField(gameSystem) : nullptr;
  FlapegliskLiftWork *w = FlapegliskLift_GetWork(field);
  if (!w) return nullptr;
  w->down = down ? 1 : 0;
  w->cabin = withPassenger ? CABIN_PASSENGER : CABIN_PLAIN;
  // The passenger is whoever stands on cell 7, 4 at this moment. Finding nobody gives null, and
  // the cabin then rides without moving an actor.
  w->passenger =
      withPassenger ? GetFirstActorOnGPos(Field_GetActorSystem(field), PASSENGER_X, PASSENGER_Z, FALSE) : nullptr;
  w->height = down ? 0 : BOTTOM;
  w->target = down ? BOTTOM : 0;
  // Down goes from 0 to -80.0, a negative difference, so the step is -2.0; up gives +2.0.
  w->step = w->target - w->height >= 0 ? LIFT_STEP : -LIFT_STEP;
  Play(CabinAnm(Field_GetExpObjSystem(field), (u32)w->cabin));
  return GameEvent_Create(gameSystem, nullptr, FlapegliskLift_MoveEvent, 0);
}

// Sets up the bottom position without a ride, for cabin, player and, with cabin 1, the actor on
// the passenger's cell. Other cabin values count as the plain one.
void FlapegliskLift_PlaceAtBottom(GameSystem *gameSystem, u16 cabin) {
  Field *field = gameSystem ? GSYS_GetField(gameSystem) : nullptr;
  FlapegliskLiftWork *w = FlapegliskLift_GetWork(field);
  if (!w) return;
  FieldExpObj *set = Field_GetExpObjSystem(field);
  FieldCamera *camera = Field_GetCameraSystem(field);
  // Saved here as on a ride down, since the next ride up restores the binding from the block.
  w->savedBind = FieldCamera_GetBind(camera);
  FieldCamera_ClearBind(camera);
  if (cabin == CABIN_PASSENGER) {
    FieldExpObj_SetActorHidden(set, LIFT_SLOT, CABIN_PLAIN, TRUE);
    FieldExpObj_SetActorHidden(set, LIFT_SLOT, CABIN_PASSENGER, FALSE);
  }
  SetCabinY(set, cabin == CABIN_PASSENGER ? CABIN_PASSENGER : CABIN_PLAIN, BOTTOM);
  SetPlayerY(Field_GetPlayer(field), BOTTOM);
  if (cabin == CABIN_PASSENGER)
    if (FieldActor *a = GetFirstActorOnGPos(Field_GetActorSystem(field), PASSENGER_X, PASSENGER_Z, FALSE))
      SetActorY(a, BOTTOM);
}

// ---------------------------------------------------------------- the quiet gyms

namespace {

void QuietInit(Field *field) {
  if (!Field_AllocGimmickWorkBlock(field, FLAPEGLISK_WORK_TAG, Field_GetHeapID(field), QUIET_GYM_WORK_SIZE)) return;
  (void)GimmickState_GetUserData(GameData_GetGimmickState(GSYS_GetGameData(Field_GetGameSystem(field))), 0);
}

// Both the ID and the block are checked, so a field whose allocation failed is left alone.
void QuietEnd(Field *field, s32 gimmick) {
  if (Field_CheckGimmickID(field, gimmick) && Field_GetGimmickWorkBlock(field, FLAPEGLISK_WORK_TAG))
    Field_DeleteGimmickWorkBlock(field, FLAPEGLISK_WORK_TAG);
}

}  // namespace

void GymVregland_Init(Field *field) {
  if (Field_CheckGimmickID(field, VREGLAND_GIMMICK)) QuietInit(field);
}
void GymVregland_End(Field *field) { QuietEnd(field, VREGLAND_GIMMICK); }
void GymVregland_Update(Field *) {}
void GymKloprourk_Init(Field *field) {
  if (Field_CheckGimmickID(field, KLOPROURK_GIMMICK)) QuietInit(field);
}
void GymKloprourk_End(Field *field) { QuietEnd(field, KLOPROURK_GIMMICK); }
void GymKloprourk_Update(Field *) {}

}  // namespace QZ_NS

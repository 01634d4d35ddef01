// The league lift's departure and arrival events.
#include "m2/league_lift.h"

#include <cstring>

#include "m2/event_mapchange.h"
#include "m2/field_actor.h"
#include "m2/field_actor_grid.h"
#include "m2/field_camera.h"
#include "m2/field_camera_anim.h"
#include "m2/field_camera_task.h"
#include "m2/field_exp_obj.h"
#include "m2/field_player.h"
#include "m2/field_task.h"
#include "m2/field_transition.h"
#include "m2/fieldmap.h"
#include "m2/g3d_curve.h"
#include "m2/game_system.h"
#include "m2/scrcmd_fldeff.h"
#include "m2/services.h"
#include "m2/snd.h"

namespace QZ_NS {

namespace {

// Carries the league lift and the player along height curves, out of one map and into the next.
// The departure event holds the camera still, plays its curve, runs the outgoing transition,
// changes the map and then replaces itself with the arrival event. The arrival event sets lift and
// player at the curve's start, runs the incoming transition, follows the curve down to the landing
// shake and finally puts the player on the map's own height. A curve that did not load or a lift
// that is not found only drops the movement; the states still advance.
enum : u32 { LIFT_CAMERA_FRAMES = 20, LIFT_SLOT = 0, LIFT_ACTOR = 0 };
// This is 32 units, or two 16-unit cells, along z from the lift's origin to where the player
// stands.
constexpr FX_fx32 kOnLiftZ = 0x20000;
constexpr FX_fx32 kCurveStep = 4096;  // one frame

// The curve is held from state 2 until it ends in state 3, and ctrl from creation until state 1.
// Both are set to null once freed.
struct LiftDepartureWork {
  GameSystem *system;
  Field *field;
  FieldCamera *camera;
  FieldTaskManager *tasks;
  QJL_G3DCurve *curve;
  FieldCameraAnimation anim;
  FieldCameraAnimationController *ctrl;
};

struct LiftArrivalWork {
  HeapID heap;
  GameSystem *system;
  Field *field;
  FieldCamera *camera;
  QJL_G3DCurve *curve;
};

// Null when the field has no such object system; the callers test the result before writing to it.
QJL_G3DObjStatus *Lift(Field *field) {
  FieldExpObj *objects = Field_GetExpObjSystem(field);
  return objects ? FieldExpObj_GetActorMatrixPtr(objects, LIFT_SLOT, LIFT_ACTOR) : nullptr;
}

FieldActor *PlayerActor(Field *field) {
  FieldPlayer *player = Field_GetPlayer(field);
  return player ? FieldPlayer_GetActor(player) : nullptr;
}

// Only the curve's y is used. Its x and z are dropped, so the lift and player keep their place on
// the map.
FX_fx32 CurveHeight(QJL_G3DCurve *curve) {
  VEC_Vec t{};
  QJL_G3DCurveGetNowTranslation(curve, &t);
  return t.y;
}

void SetPlayerHeight(Field *field, FX_fx32 y) {
  FieldActor *actor = PlayerActor(field);
  if (!actor) return;
  VEC_Vec pos;
  CopyActorWPos(actor, &pos);
  pos.y = y;
  SetActorWPosValue(actor, &pos);
}

// The centre of the 16-unit cell holding v.
FX_fx32 CellCentre(FX_fx32 v) { return (((v >> 12) / 16) << 16) + 0x8000; }

} // namespace

GameEvent *EventLeagueLiftWarp_Create(GameSystem *gameSystem, Field *field) {
  GameEvent *event = GameEvent_Create(gameSystem, nullptr, EventLeagueLiftWarp_Callback, sizeof(LiftDepartureWork));
  LiftDepartureWork *w = (LiftDepartureWork *)GameEvent_GetData(event);
  std::memset(w, 0, sizeof *w);
  w->system = gameSystem;
  w->field = field;
  w->camera = Field_GetCameraSystem(field);
  w->tasks = Field_GetTaskManager(field);
  // The camera stays where it is while the player rises out of view.
  w->anim.frames = LIFT_CAMERA_FRAMES;
  w->anim.unbind = 1;
  w->anim.boundaryOff = 1;
  w->ctrl = Field_CreateCameraAnimationController(field);
  FieldCameraAnimationController_SetAnimation(w->ctrl, &w->anim);
  return event;
}

// This returns FALSE in each state. The event ends through GameEvent_Replace in state 6.
BOOL EventLeagueLiftWarp_Callback(GameEvent *event, int *seq, void *work) {
  LiftDepartureWork *w = (LiftDepartureWork *)work;
  switch (*seq) {
    case 0:
      FieldCameraAnimationController_PrepareCamera(w->ctrl);
      FieldCamera_GetAnimationCoords(w->camera, &w->anim.src);
      // Equal start and end coordinates make the 20-frame animation hold the camera in place.
      w->anim.dst = w->anim.src;
      FieldCameraAnimationController_StartAnimation(w->ctrl);
      *seq = 1;
      break;
    case 1:
      // The controller is freed only when the field's tasks are idle, so it is not taken away from
      // a running camera animation.
      if (w->tasks && !FieldTaskManager_IsIdle(w->tasks)) break;
      FieldCameraAnimationController_FreeAnimation(w->ctrl);
      w->ctrl = nullptr;
      *seq = 2;
      break;
    case 2:
      w->curve = QJL_G3DCurveLoadFileAll(Field_GetHeapID(w->field), ARC_LEAGUE_LIFT_CURVES, LEAGUE_LIFT_DEPARTURE_CURVE);
      // This event does not stop the sound. The arrival event stops its player when the lift
      // lands.
      QJL_SEPlayKeepVol(SE_LEAGUE_LIFT_MOVE, QJL_SndSeqGetPlayerIndex(SE_LEAGUE_LIFT_MOVE));
      *seq = 3;
      break;
    case 3: {
      // A missing curve leaves the lift where it stands.
      if (w->curve) {
        // The height is read before the curve is stepped, so the first call shows the curve's
        // starting frame. Lift and player get the same y.
        const FX_fx32 y = CurveHeight(w->curve);
        if (QJL_G3DObjStatus *lift = Lift(w->field)) lift->trans.y = y;
        SetPlayerHeight(w->field, y);
        if (!QJL_G3DCurveFrameStep(w->curve, kCurveStep)) break;
        QJL_G3DCurveFree(w->curve);
        w->curve = nullptr;
      }
      *seq = 4;
      break;
    }
    case 4:
      GameEvent_ChainNext(event, CallFieldMapEntranceOutTransitionDefault(w->system, w->field, 0, 0));
      *seq = 5;
      break;
    case 5: {
      const VEC_Vec origin{0, 0, 0};
      // The origin serves as a placeholder position, since the arrival event places the player
      // from the lift.
      GameEvent_ChainNext(event, EventMapChange_CreateGridDefault(w->system, w->field, LEAGUE_LIFT_DEST_ZONE, &origin, 1));
      *seq = 6;
      break;
    }
    case 6:
      // The field is asked for again because w->field was fetched before the map change.
      GameEvent_Replace(event, EventLeagueLiftArrival_Create(w->system, GSYS_GetField(w->system)));
      break;
  }
  return FALSE;
}

GameEvent *EventLeagueLiftArrival_Create(GameSystem *gameSystem, Field *field) {
  GameEvent *event = GameEvent_Create(gameSystem, nullptr, EventLeagueLiftArrival_Callback, sizeof(LiftArrivalWork));
  LiftArrivalWork *w = (LiftArrivalWork *)GameEvent_GetData(event);
  std::memset(w, 0, sizeof *w);
  w->heap = Field_GetHeapID(field);
  w->system = gameSystem;
  w->field = field;
  w->camera = Field_GetCameraSystem(field);
  return event;
}

// TRUE means the curve has reached its end.
BOOL LeagueLiftArrival_StepCurve(QJL_G3DCurve *curve) { return QJL_G3DCurveFrameStep(curve, kCurveStep); }

void LeagueLiftArrival_MoveLift(Field *field, QJL_G3DCurve *curve) {
  if (QJL_G3DObjStatus *lift = Lift(field)) lift->trans.y = CurveHeight(curve);
}

// Copies the lift's current height, so LeagueLiftArrival_MoveLift has to run first in the same
// step.
void LeagueLiftArrival_PlacePlayer(Field *field) {
  QJL_G3DObjStatus *lift = Lift(field);
  FieldActor *actor = PlayerActor(field);
  if (!lift || !actor) return;
  // An x of 0x25000 is 37 units: 37 / 16 gives cell 2, and its centre is 0x28000, or 40 units.
  const VEC_Vec pos{CellCentre(lift->trans.x), lift->trans.y, CellCentre(lift->trans.z + kOnLiftZ)};
  SetActorWPosValue(actor, &pos);
}

BOOL EventLeagueLiftArrival_Callback(GameEvent *event, int *seq, void *work) {
  LiftArrivalWork *w = (LiftArrivalWork *)work;
  switch (*seq) {
    case 0:
      w->curve = QJL_G3DCurveLoadFileAll(w->heap, ARC_LEAGUE_LIFT_CURVES, LEAGUE_LIFT_ARRIVAL_CURVE);
      if (w->curve) LeagueLiftArrival_MoveLift(w->field, w->curve);
      LeagueLiftArrival_PlacePlayer(w->field);
      // The camera's delay is finished after the player has been moved; state 1 then waits until
      // it is no longer active.
      if (w->camera) FieldCamera_FinishDelay(w->camera);
      *seq = 1;
      break;
    case 1:
      if (w->camera && FieldCamera_IsDelayActive(w->camera)) break;
      *seq = 2;
      break;
    case 2:
      GimmickLeagueLift_PlayLiftAnim(w->field);
      GimmickLeagueLift_PlayArrivalModel(w->field);
      GameEvent_ChainNext(event, CallFieldMapEntranceInTransition(w->system, w->field, 0, 0, 1, 0, 0));
      *seq = 3;
      break;
    case 3: {
      // State 0 already showed the starting frame, so here the step comes before the move. The
      // step that ends the curve moves nothing and goes on to the landing.
      if (w->curve && !LeagueLiftArrival_StepCurve(w->curve)) {
        LeagueLiftArrival_MoveLift(w->field, w->curve);
        LeagueLiftArrival_PlacePlayer(w->field);
        break;
      }
      if (w->curve) QJL_G3DCurveFree(w->curve);
      w->curve = nullptr;
      QJL_SndPlayerStop(QJL_SndSeqGetPlayerIndex(SE_LEAGUE_LIFT_MOVE));
      QJL_SndSEPlay(SE_LEAGUE_LIFT_LAND);
      FieldCameraShakeParam shake{};
      shake.amplitudeX = 2;
      shake.cyclesLeft = 2;
      shake.decayY = 1;
      shake.decayFrames = 2;
      shake.cyclesAtStart = 2;
      shake.cycleFrames = 3;
      GameEvent_ChainNext(event, EventEvCameraShake_Create(w->system, &shake));
      *seq = 4;
      break;
    }
    case 4:
      // Both animations have to finish before either one is stopped or hidden.
      if (!GimmickLeagueLift_IsLiftAnimDone(w->field) || !GimmickLeagueLift_IsArrivalModelDone(w->field)) break;
      GimmickLeagueLift_StopLiftAnim(w->field);
      GimmickLeagueLift_HideArrivalModel(w->field);
      *seq = 5;
      break;
    case 5:
      if (FieldActor *actor = PlayerActor(w->field)) {
        VEC_Vec pos;
        CopyActorWPos(actor, &pos);
        FX_fx32 h;
        // If the map gives no height, the player keeps the one from the curve.
        if (GetHeightFromMap(actor, &pos, &h)) {
          pos.y = h;
          SetActorWPosValue(actor, &pos);
        }
      }
      *seq = 6;
      break;
    case 6:
      return TRUE;
  }
  return FALSE;
}

} // namespace QZ_NS

// The league lift's two events: the ride up with the zone change, and the
// lift's arrival in the league's top floor.
#include "m1/league_lift.h"

#include <cstring>

#include "fx/fx_vec.h"

#include "m1/event_mapchange.h"
#include "m1/field_actor_grid.h"
#include "m1/field_camera.h"
#include "m1/field_camera_task.h"
#include "m1/field_exp_obj.h"
#include "m1/field_player.h"
#include "m1/field_task.h"
#include "m1/fieldmap.h"
#include "m1/g3d_curve.h"
#include "m1/g3d_sys.h"
#include "m1/game_services.h"
#include "m1/snd.h"

namespace QZ_NS {

namespace {

// Plays the lift ride as two game events, each a state machine that moves on as its callback is
// called again. The warp event raises the lift model and the player along a height curve, chains
// the exit transition and the zone change, then replaces itself with the arrival event. That one
// sets lift and player on a second curve before the entrance transition, rides it to its end, and
// closes with a camera shake and the lift's animation and effect. Each event keeps its own work,
// with the curve held there from loading until its last step.
enum : s32 {
  CURVE_STEP = 4096,
  CAMERA_FRAMES = 20,
  PLAYER_ABOVE_LIFT = 32 << 12,
  TILE = 16,
  TILE_CENTRE = 8,
};

// Zeroed on creation, so `curve` is null until state 2 loads it. `field` is the field the ride
// starts in.
struct WarpWork {
  GSYS *gsys;
  Field *field;
  FieldCamera *camera;
  FieldTaskManager *tasks;
  QJL_G3DCurve *curve;
  FieldCameraAnimation animation;
  FieldCameraAnimationController *controller;
};

// May be null when the zone has no such model, so callers test it.
QJL_G3DObjStatus *LiftModel(Field *field) { return FieldExpObj_GetActorMatrixPtr(Field_GetExpObjSystem(field), 0, 0); }

void SetPlayerHeight(Field *field, FX_fx32 y) {
  FieldPlayer *player = Field_GetPlayer(field);
  VEC_Vec pos;
  FieldPlayer_GetWPos(player, &pos);
  pos.y = y;
  FieldPlayer_SetWPos(player, &pos);
}

// Drops the fraction, rounds down to the tile's start and adds half a tile: 37.5 gives 37, then
// 32, then 40.
FX_fx32 TileCentre(FX_fx32 v) { return (((v >> 12) / TILE) * TILE + TILE_CENTRE) << 12; }

} // namespace

// ---------------------------------------------------------------- the ride up

GameEvent *EventLeagueLiftWarp_Create(GSYS *gsys, Field *field) {
  GameEvent *event = GameEvent_Create(gsys, nullptr, EventLeagueLiftWarp_Callback, sizeof(WarpWork));
  auto *w = (WarpWork *)GameEvent_GetData(event);
  std::memset(w, 0, sizeof *w);
  w->gsys = gsys;
  w->field = field;
  w->camera = Field_GetCameraSystem(field);
  w->tasks = Field_GetTaskManager(field);
  w->animation.frameCount = CAMERA_FRAMES;
  w->controller = Field_CreateCameraAnimationController(field);
  FieldCameraAnimationController_SetAnimation(w->controller, &w->animation);
  return event;
}

int EventLeagueLiftWarp_Callback(GameEvent *event, int *state, void *work) {
  auto *w = (WarpWork *)work;
  switch (*state) {
  case 0:
    FieldCameraAnimationController_PrepareCamera(w->controller);
    FieldCamera_GetAnimationCoords(w->camera, &w->animation.source);
    // Source and destination are read from the camera at the same moment, so the animation starts
    // and ends in the same place.
    FieldCamera_GetAnimationCoords(w->camera, &w->animation.destination);
    FieldCameraAnimationController_StartAnimation(w->controller);
    *state = 1;
    break;
  case 1:
    // The controller's animation must not be freed while field tasks still run.
    if (!FieldTaskManager_IsIdle(w->tasks)) break;
    FieldCameraAnimationController_FreeAnimation(w->controller);
    *state = 2;
    break;
  case 2:
    w->curve = QJL_G3DCurveLoadFileAll(Field_GetHeapID(w->field), LEAGUE_LIFT_CURVE_ARCHIVE, LEAGUE_LIFT_WARP_CURVE);
    QJL_SEPlayKeepVol(LEAGUE_LIFT_SE_RUN, QJL_SndSeqGetPlayerIndex(LEAGUE_LIFT_SE_RUN));
    *state = 3;
    break;
  case 3: {
    VEC_Vec at = {0, 0, 0};
    // A curve that can't be read ends the ride where it stands.
    if (w->curve && QJL_G3DCurveGetNowTranslation(w->curve, &at)) {
      // Lift and player get the same height from the curve here; the arrival instead puts the
      // player 32 units above the lift.
      if (QJL_G3DObjStatus *lift = LiftModel(w->field)) lift->trans.y = at.y;
      SetPlayerHeight(w->field, at.y);
    }
    // The height is applied before the step, so the curve's first frame is shown too. A step of
    // 4096 is 1.0 in fixed point.
    if (!w->curve || QJL_G3DCurveFrameStep(w->curve, CURVE_STEP)) {
      if (w->curve) QJL_G3DCurveFree(w->curve);
      w->curve = nullptr;
      *state = 4;
    }
    break;
  }
  case 4:
    GameEvent_ChainNext(event, CallFieldMapEntranceOutTransitionDefault(w->gsys, w->field, 0, 0));
    *state = 5;
    break;
  case 5: {
    const VEC_Vec at = {0, 0, 0};
    GameEvent_ChainNext(event, EventMapChange_CreateGridDefault(w->gsys, w->field, LEAGUE_LIFT_ZONE, &at, 1));
    *state = 6;
    break;
  }
  default: {
    // The zone has changed since the event was created, so the field is asked for again and
    // w->field is no longer used.
    Field *field = (Field *)GSYS_GetField(w->gsys);
    GameEvent_Replace(event, EventLeagueLiftArrival_Create(w->gsys, field));
    break;
  }
  }
  return GAME_EVENT_CONTINUE;
}

// ---------------------------------------------------------------- the arrival

GameEvent *EventLeagueLiftArrival_Create(GSYS *gsys, Field *field) {
  GameEvent *event = GameEvent_Create(gsys, nullptr, EventLeagueLiftArrival_Callback, sizeof(LeagueLiftArrivalWork));
  auto *w = (LeagueLiftArrivalWork *)GameEvent_GetData(event);
  std::memset(w, 0, sizeof *w);
  w->heap = Field_GetHeapID(field);
  w->gsys = gsys;
  w->field = field;
  w->camera = Field_GetCameraSystem(field);
  return event;
}

void LeagueLiftArrival_MoveLift(LeagueLiftArrivalWork *w) {
  VEC_Vec at;
  QJL_G3DObjStatus *lift = LiftModel(w->field);
  // `at` is read only after the curve has filled it; otherwise the lift keeps its height.
  if (lift && w->curve && QJL_G3DCurveGetNowTranslation(w->curve, &at)) lift->trans.y = at.y;
}

// Takes its position from the lift model, so it has to run after LeagueLiftArrival_MoveLift in the
// same frame.
void LeagueLiftArrival_PlacePlayer(LeagueLiftArrivalWork *w) {
  const QJL_G3DObjStatus *lift = LiftModel(w->field);
  if (!lift) return;  // no lift in the zone: the player stays where the warp put it
  VEC_Vec pos = lift->trans;
  pos.x = TileCentre(pos.x);
  pos.y += PLAYER_ABOVE_LIFT;
  pos.z = TileCentre(pos.z);
  FieldPlayer_SetWPos(Field_GetPlayer(w->field), &pos);
}

int EventLeagueLiftArrival_Callback(GameEvent *event, int *state, void *work) {
  auto *w = (LeagueLiftArrivalWork *)work;
  switch (*state) {
  case 0:
    w->curve = QJL_G3DCurveLoadFileAll(w->heap, LEAGUE_LIFT_CURVE_ARCHIVE, LEAGUE_LIFT_ARRIVAL_CURVE);
    // Both are placed before the entrance transition of state 2, so the scene opens with them
    // already on the curve.
    LeagueLiftArrival_MoveLift(w);
    LeagueLiftArrival_PlacePlayer(w);
    // The player has just been moved; state 1 then waits until the camera's delay is over.
    FieldCamera_FinishDelay(w->camera);
    *state = 1;
    break;
  case 1:
    if (!FieldCamera_IsDelayActive(w->camera)) *state = 2;
    break;
  case 2:
    LeagueLift_StartLiftAnime(w->field);
    LeagueLift_StartArrivalEffect(w->field);
    GameEvent_ChainNext(event, CallFieldMapEntranceInTransition(w->gsys, w->field, 0, 0, 1, 0, 0));
    *state = 3;
    break;
  case 3:
    // State 0 already showed the first frame, so here the step comes before the move. Without a
    // curve the ride ends at once.
    if (w->curve && !QJL_G3DCurveFrameStep(w->curve, CURVE_STEP)) {
      LeagueLiftArrival_MoveLift(w);
      LeagueLiftArrival_PlacePlayer(w);
      break;
    }
    if (w->curve) QJL_G3DCurveFree(w->curve);
    w->curve = nullptr;
    // The running sound was started by the warp event and has lasted through the zone change, so
    // it is stopped here.
    QJL_SndPlayerStop(QJL_SndSeqGetPlayerIndex(LEAGUE_LIFT_SE_RUN));
    QJL_SndSEPlay(LEAGUE_LIFT_SE_STOP);
    {
      // Static, so the pointer handed to the shake event stays valid after this call returns.
      static const EvCameraShakeParam kShake = {{2, 0, 0, 1, 0, 0, 2}, {2, 2}, {3, 0}};
      GameEvent_ChainNext(event, EventEvCameraShake_Create(w->gsys, &kShake));
    }
    *state = 4;
    break;
  case 4:
    // Animation and effect may end at different times; both must be done before either is put
    // away.
    if (!LeagueLift_IsLiftAnimeDone(w->field) || !LeagueLift_IsArrivalEffectDone(w->field)) break;
    LeagueLift_StopLiftAnime(w->field);
    LeagueLift_HideArrivalEffect(w->field);
    *state = 5;
    break;
  case 5: {
    FieldPlayer *player = Field_GetPlayer(w->field);
    VEC_Vec pos;
    FieldPlayer_GetWPos(player, &pos);
    FX_fx32 height = pos.y;
    // Takes the player from the height above the lift to the map's own ground. If the map gives no
    // height, the position stays.
    if (GetHeightFromMap(FieldPlayer_GetActor(player), &pos, &height)) {
      pos.y = height;
      FieldPlayer_SetWPos(player, &pos);
    }
    *state = 6;
    break;
  }
  default: return GAME_EVENT_FINISHED;
  }
  return GAME_EVENT_CONTINUE;
}

} // namespace QZ_NS

// The entrance effects: each event's program of steps is laid down when it
// is made, from whether a door stands at the entrance and how the player
// faces, so that a door is open before the walk and the camera moves before
// or after it.
#include "m1/demo3d_event.h"
#include "m1/entrance_effect.h"

#include <cstring>

#include "m1/field_acmd.h"
#include "m1/field_actor.h"
#include "m1/field_actor_grid.h"
#include "m1/field_camera.h"
#include "m1/field_g3d_mapper.h"
#include "m1/field_nogrid_mapper.h"
#include "m1/field_player.h"
#include "m1/field_prop.h"
#include "m1/field_rail.h"
#include "m1/field_snd.h"
#include "m1/field_task.h"
#include "m1/fieldmap.h"
#include "m1/game_data.h"
#include "m1/game_services.h"
#include "m1/snd.h"
#include "m1/warp_sequence.h"

namespace QZ_NS {

namespace {

// Takes the player in or out through an entrance as a field event driven by a byte table of step
// numbers. A creator fills the shared EntranceEffectWork in a fixed order: camera, request and
// facing, then the position, the door found there, and last the steps, which depend on the door.
// The callback runs the step held in *seq, and MoveOn fetches the next number from the table, so
// reordering a table reorders the event. Arrival and departure give the same numbers different
// meanings. The warp parameters are only borrowed, while camera and door handle belong to the
// event until Release.
enum : u32 {
  STEP_END = 8,
  STEP_DELAY_WAIT = 9,
  STEP_PAUSE = 10,
  PAUSE_AFTER = 15,
  DOOR_OPEN = 0,
  DOOR_CLOSE = 1,
  TRANSITION_SEASON = 3,
  OUT_TRANSITION_QUIET = 2,
  RAIL_CONTROLLER = 1,
  CELL = 0x10000,
};

// With a door and a sideways facing, the door opens (2, 3) and the player walks (4) before the
// camera starts (5). The front table puts 5 ahead of 2 instead.
constexpr u8 kArrivalDoorSide[] = {0, 1, 2, 3, 4, 5, 6, 7, 8};
constexpr u8 kArrivalDoorFront[] = {0, 1, 5, 2, 3, 4, 6, 7, 8};
constexpr u8 kArrivalWalkFirst[] = {0, 1, 4, 5, 8};
constexpr u8 kArrivalCameraFirst[] = {0, 1, 5, 4, 8};
// These numbers are read by the departure callback, where 3 opens the door and 2 waits for the
// field's tasks. In the arrival tables 2 opens the door and 3 waits for it, so entries can't be
// moved between the two kinds.
constexpr u8 kDepartureDoor[] = {0, 3, 1, 2, 5, 6, 7, 8};
constexpr u8 kDeparture[] = {0, 1, 2, 5, 6, 7, 8};

template <size_t N>
void SetSteps(EntranceEffectWork *w, const u8 (&steps)[N]) {
  // Filling the whole array with STEP_END first means a short table ends cleanly wherever it
  // stops. The table must not be longer than w->steps, because all N bytes are copied.
  std::memset(w->steps, STEP_END, sizeof w->steps);
  std::memcpy(w->steps, steps, N);
  w->index = 0;
}

bool Sideways(u32 facing) { return facing == 2 || facing == 3; }

// Reads the next step before moving the index, since GetNextStep looks one entry ahead; the other
// order would skip a step. With {0, 1, 5, 2, ...} and index 1, *seq becomes 5 and the index 2.
void MoveOn(EntranceEffectWork *w, int *seq) {
  *seq = (int)EntranceEffect_GetNextStep(w);
  EntranceEffect_AdvanceStep(w);
}

Field *FieldOf(const EntranceEffectWork *w) { return w->params->field; }

bool TasksIdle(Field *field) { return FieldTaskManager_IsIdle(Field_GetTaskManager(field)); }

void DoorAnimation(EntranceEffectWork *w, u32 set) {
  if (!w->door) return;
  FieldPropHandle_CallAnmCmd(w->door, set, FIELD_PROP_CMD_PLAY);
  u16 se = 0;
  // The sound plays only when the lookup succeeds and gives a number other than 0.
  if (FieldPropHandle_GetAnimSoundID(w->door, &se) && se) QJL_SndSEPlay(se);
}

GameEvent *NewEffect(WarpSequenceParams *p, GameEventFunc callback, EntranceCameraRequest request) {
  GameEvent *event = GameEvent_Create(p->gsys, nullptr, callback, sizeof(EntranceEffectWork));
  auto *w = (EntranceEffectWork *)GameEvent_GetData(event);
  // The pointer is kept rather than a copy, so the parameters must outlive the event.
  w->params = p;
  w->sound = (FieldSnd *)GameData_GetFieldSoundSystem(p->gd);
  w->camera = EntranceCamera_Create(p->field);
  w->request = request;
  // The facing is fixed here, at creation, and the arrival steps are later chosen from this value.
  w->facing = (u32)FieldPlayer_GetFaceDir(Field_GetPlayer(p->field));
  return event;
}

// Ends the camera move (an arrival then reloads the camera's defaults) and
// lets go of the entrance camera and the door.
void Release(EntranceEffectWork *w, bool defaults) {
  // The move is finished while the camera object still exists, then the object is deleted and the
  // pointer cleared.
  EntranceCamera_FinishCamera(w->camera);
  if (defaults) FieldCamera_LoadDefaults(Field_GetCameraSystem(FieldOf(w)));
  EntranceCamera_Delete(w->camera);
  w->camera = nullptr;
  EntranceEffect_FreeDoorHandle(w);
}

}  // namespace

// ---------------------------------------------------------------- positions and the door

void EntranceEffect_GetPlayerPosition(Field *field, VEC_Vec *out) { FieldPlayer_GetWPos(Field_GetPlayer(field), out); }

void EntranceEffect_GetRailFrontPosition(Field *field, VEC_Vec *out) {
  FieldPlayer *player = Field_GetPlayer(field);
  RailLocation ahead{};
  FieldPlayer_GetRailPosInDir(player, (u32)FieldPlayer_GetFaceDir(player), &ahead);
  FieldRailSystem_CalcLocationWPos(FieldNoGridMapper_GetRailSystem(Field_GetNoGridMapper(field)), &ahead, out);
}

// Starts from the player's own position and shifts it by one CELL along the facing: a direction of
// x 1 and z 0 adds 0x10000 to x and leaves z alone.
void EntranceEffect_GetGridFrontPosition(Field *field, VEC_Vec *out) {
  FieldPlayer *player = Field_GetPlayer(field);
  const s32 dir = FieldPlayer_GetFaceDir(player);
  FieldPlayer_GetWPos(player, out);
  out->x += GetDirectionVectorCompX(dir) * CELL;
  out->z += GetDirectionVectorCompZ(dir) * CELL;
  FX_fx32 height = 0;
  // Without a height from the map, y stays at the player's own height.
  if (GetHeightFromMap(FieldPlayer_GetActor(player), out, &height)) out->y = height;
}

void EntranceEffect_GetFrontPosition(Field *field, VEC_Vec *out) {
  if (Field_GetResolvedControllerTypeID(field) == RAIL_CONTROLLER) EntranceEffect_GetRailFrontPosition(field, out);
  else EntranceEffect_GetGridFrontPosition(field, out);
}

void EntranceEffect_GetEntryPos(Field *field, VEC_Vec *out) { EntranceEffect_GetFrontPosition(field, out); }

// Returns null when the field has no prop system. A null handle stands for "no door" in everything
// that follows, so callers need no separate check.
FieldPropHandle *EntranceEffect_CreateDoorHandle(Field *field, const VEC_Vec *position) {
  FieldPropSystem *props = FieldG3DMapper_GetBMSystem(Field_GetG3DMapper(field));
  return props ? FieldPropSystem_CreateHandleAtPos(props, ENTRANCE_PROP_DOOR, position) : nullptr;
}

BOOL EntranceEffect_HasDoor(const EntranceEffectWork *w) { return w->door != nullptr; }
void EntranceEffect_OpenDoor(EntranceEffectWork *w) { DoorAnimation(w, DOOR_OPEN); }
void EntranceEffect_CloseDoor(EntranceEffectWork *w) { DoorAnimation(w, DOOR_CLOSE); }
// A missing door counts as finished, so a step waiting on it can't hang.
BOOL EntranceEffect_IsDoorAnimationDone(EntranceEffectWork *w) {
  return !w->door || FieldPropHandle_IsAnmFinished(w->door);
}

// Clearing the pointer makes a second call harmless and turns HasDoor false.
void EntranceEffect_FreeDoorHandle(EntranceEffectWork *w) {
  if (w->door) FieldPropHandle_Free(w->door);
  w->door = nullptr;
}

// ---------------------------------------------------------------- steps

void EntranceEffect_SetArrivalSteps(EntranceEffectWork *w) {
  if (EntranceEffect_HasDoor(w)) {
    if (Sideways(w->facing)) SetSteps(w, kArrivalDoorSide);
    else SetSteps(w, kArrivalDoorFront);
  } else if (IsEntranceCameraTransition(w->params->arrivalKind) || Sideways(w->facing)) {
    // With no door, a camera-transition arrival kind or a sideways facing puts the walk (4) before
    // the camera (5).
    SetSteps(w, kArrivalWalkFirst);
  } else {
    SetSteps(w, kArrivalCameraFirst);
  }
}

void EntranceEffect_SetDepartureSteps(EntranceEffectWork *w) {
  if (EntranceEffect_HasDoor(w)) SetSteps(w, kDepartureDoor);
  else SetSteps(w, kDeparture);
}

// Looks at the entry after the current one; past the end of the array it answers STEP_END.
u32 EntranceEffect_GetNextStep(const EntranceEffectWork *w) {
  return w->index + 1u < ENTRANCE_STEPS_MAX ? w->steps[w->index + 1] : (u32)STEP_END;
}

// The index stops at the last entry. The counter is cleared in either case, so a pause begins at
// 0.
void EntranceEffect_AdvanceStep(EntranceEffectWork *w) {
  if (w->index + 1u < ENTRANCE_STEPS_MAX) w->index++;
  w->counter = 0;
}

// ---------------------------------------------------------------- transitions

void EntranceEffect_ChainArrivalTransition(GameEvent *event, EntranceEffectWork *w) {
  WarpSequenceParams *p = w->params;
  GameEvent_ChainNext(event, p->seasonBanner ? CallFieldMapEntranceInTransition(p->gsys, p->field, TRANSITION_SEASON, 0,
                                                                                0, p->nextSeason, p->newSeason)
                                             : CallFieldMapEntranceInTransition(p->gsys, p->field, p->inType, 0, 1, 0, 0));
}

void EntranceEffect_ChainDepartureTransition(GameEvent *event, EntranceEffectWork *w) {
  // With the season banner the out transition is type 0, whatever outType says.
  WarpSequenceParams *p = w->params;
  GameEvent_ChainNext(event,
                      CallFieldMapEntranceOutTransitionDefault(p->gsys, p->field, p->seasonBanner ? 0 : p->outType, 0));
}

BOOL EntranceEffect_ShouldPlayStairsSound(const EntranceEffectWork *w) {
  return !EntranceEffect_HasDoor(w) && w->params->outType != OUT_TRANSITION_QUIET;
}

// ---------------------------------------------------------------- the events

GameEvent *EntranceEffect_CreateA(WarpSequenceParams *p) {
  GameEvent *event = NewEffect(p, EntranceEffect_ArrivalCallback,
                               {(s32)p->arrivalKind, ENTRANCE_CAMERA_ARRIVAL, 0});
  auto *w = (EntranceEffectWork *)GameEvent_GetData(event);
  // On arrival the player already stands in the entrance, so the door is looked for at that very
  // position. A departure looks one place ahead instead.
  EntranceEffect_GetPlayerPosition(p->field, &w->position);
  w->door = EntranceEffect_CreateDoorHandle(p->field, &w->position);
  EntranceEffect_SetArrivalSteps(w);
  return event;
}

GameEvent *EntranceEffect_CreateB(WarpSequenceParams *p) {
  GameEvent *event = NewEffect(p, EntranceEffect_DepartureCallback,
                               {(s32)p->exitKind, ENTRANCE_CAMERA_DEPARTURE, 1});
  auto *w = (EntranceEffectWork *)GameEvent_GetData(event);
  EntranceEffect_GetFrontPosition(p->field, &w->position);
  w->door = EntranceEffect_CreateDoorHandle(p->field, &w->position);
  w->cameraFile = IsEntranceCameraTransition(p->exitKind) ? 1 : 0;
  // Must follow the door lookup, because HasDoor decides which table is used.
  EntranceEffect_SetDepartureSteps(w);
  return event;
}

int EntranceEffect_ArrivalCallback(GameEvent *event, int *seq, void *work) {
  auto *w = (EntranceEffectWork *)work;
  Field *field = FieldOf(w);
  FieldCamera *camera = Field_GetCameraSystem(field);
  switch (*seq) {
    case 0:
      Field_SetPlayerHidden(field, TRUE);
      if (FieldCamera_SupportsDelay(camera)) {
        // The wait step is a detour outside the table: the index stays on entry 0, so MoveOn from
        // there continues with entry 1.
        FieldCamera_FinishDelay(camera);
        *seq = STEP_DELAY_WAIT;
      } else {
        MoveOn(w, seq);
      }
      break;
    case STEP_DELAY_WAIT:
      if (!FieldCamera_IsDelayActive(camera)) MoveOn(w, seq);
      break;
    case 1:
      // The request must be in the camera before step 5 starts the animation.
      EntranceCamera_Configure(w->camera, &w->request);
      FieldSnd_FadeInImmediate(w->sound, w->params->gd);
      EntranceEffect_ChainArrivalTransition(event, w);
      MoveOn(w, seq);
      break;
    case 2:
      EntranceEffect_OpenDoor(w);
      MoveOn(w, seq);
      break;
    case 3:
    case 7:
      if (EntranceEffect_IsDoorAnimationDone(w)) MoveOn(w, seq);
      break;
    case 4:
      Field_SetPlayerHidden(field, FALSE);
      GameEvent_ChainNext(event, CallMoveOneTileFrontEvent(w->params->gsys, field));
      // An instant camera leads to the pause after the walk is chained. The index stays on the
      // walk's entry, so the pause resumes with the step after it.
      if (EntranceCamera_IsActive(w->camera) && EntranceCamera_IsInstant(w->camera)) *seq = STEP_PAUSE;
      else MoveOn(w, seq);
      break;
    case STEP_PAUSE:
      // The counter is compared before it grows: values 0 to 15 wait, and the 17th call, seeing
      // 16, moves on.
      if (w->counter++ > PAUSE_AFTER) MoveOn(w, seq);
      break;
    case 5:
      EntranceCamera_StartAnimation(w->camera);
      MoveOn(w, seq);
      break;
    case 6:
      EntranceEffect_CloseDoor(w);
      MoveOn(w, seq);
      break;
    default: break;
  }
  // The end is judged by the table entry and not by *seq, after the step has run. The event also
  // waits for the field's tasks before it lets go of the camera.
  if (w->steps[w->index] != STEP_END || !TasksIdle(field)) return GAME_EVENT_CONTINUE;
  Release(w, true);
  return GAME_EVENT_FINISHED;
}

int EntranceEffect_DepartureCallback(GameEvent *event, int *seq, void *work) {
  auto *w = (EntranceEffectWork *)work;
  Field *field = FieldOf(w);
  WarpSequenceParams *p = w->params;
  // With cameraFile set, steps that needn't wait return GAME_EVENT_RUN_AGAIN; steps 6 and 7 return
  // GAME_EVENT_CONTINUE regardless.
  const int again = w->cameraFile ? GAME_EVENT_RUN_AGAIN : GAME_EVENT_CONTINUE;
  switch (*seq) {
    case 0: EntranceCamera_Configure(w->camera, &w->request); break;
    case 1: EntranceCamera_StartAnimation(w->camera); break;
    case 2:
      if (!TasksIdle(field)) return GAME_EVENT_CONTINUE;
      if (EntranceCamera_IsActive(w->camera) && EntranceCamera_IsInstant(w->camera)) *seq = STEP_DELAY_WAIT;
      else MoveOn(w, seq);
      return again;
    case 3: EntranceEffect_OpenDoor(w); break;
    case 5:
      FldAct_FreeAcmd(FieldPlayer_GetActor(Field_GetPlayer(field)));
      GameEvent_ChainNext(event, CallMoveOneTileFrontEvent(p->gsys, field));
      break;
    case 6:
      FieldSnd_SetZoneBGM(w->sound, p->gd, p->destination.zone, p->newSeason);
      // Written into the shared parameters, so whoever holds them can tell that the zone's music
      // has been set.
      p->musicChanged = 1;
      MoveOn(w, seq);
      return GAME_EVENT_CONTINUE;
    case 7:
      if (EntranceEffect_ShouldPlayStairsSound(w)) QJL_SndSEPlay(SE_WARP);
      EntranceEffect_ChainDepartureTransition(event, w);
      MoveOn(w, seq);
      return GAME_EVENT_CONTINUE;
    case STEP_END:
      Release(w, false);
      return GAME_EVENT_FINISHED;
    case STEP_DELAY_WAIT:
      // In this callback number 9 is the pause after an instant camera and doesn't watch the
      // camera's delay. It lasts as long as the arrival's pause.
      if (w->counter++ <= PAUSE_AFTER) return GAME_EVENT_CONTINUE;
      MoveOn(w, seq);
      return again;
    default: break;
  }
  MoveOn(w, seq);
  return again;
}

}  // namespace QZ_NS

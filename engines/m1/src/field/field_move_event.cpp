// Fly: the camera swings up, the take-off cut-in plays, the map changes and
// the landing cut-in and the camera's return follow in the new zone. Diving
// sinks the player into the sea's zone or brings him back up.
#include "m1/field_move_event.h"

#include <cstring>

#include "m1/event_mapchange.h"
#include "m1/fade.h"
#include "m1/field_3d_cutin.h"
#include "m1/field_acmd.h"
#include "m1/field_actor.h"
#include "m1/field_actor_task.h"
#include "m1/field_camera.h"
#include "m1/field_camera_anim.h"
#include "m1/field_event_check.h"
#include "m1/field_fog.h"
#include "m1/field_g3d.h"
#include "m1/field_nogrid_mapper.h"
#include "m1/field_player.h"
#include "m1/field_player_core.h"
#include "m1/field_proc_link.h"
#include "m1/field_task.h"
#include "m1/field_transition.h"
#include "m1/fieldmap.h"
#include "m1/actor_save.h"
#include "m1/heap.h"
#include "m1/game_data.h"
#include "m1/game_system.h"
#include "m1/place_name.h"
#include "m1/player_info.h"
#include "m1/player_save.h"
#include "m1/snd.h"
#include "base/machine_mem.h"
#include "host/asset.h"

namespace QZ_NS {

// Steps long field events through the sequence number handed to their callbacks. A step that
// chains another event also moves the number on, so the callback resumes one step later when the
// child is over; a step that waits returns without moving it. What must last across a map change
// is kept in the event's work, while the field and what hangs from it are fetched again. The
// manual's event follows the same pattern with a single child and a parameter block that it owns.
QZ_MACHDATA char field_move_event_sFileName[32];
QZ_ASSET(QZ_GAME_CODE, "field_move_event_sFileName", field_move_event_sFileName, "u8")

namespace {

enum : u32 {
  FACE_DOWN = 1,
  FADE_BOTH = 3,
  FADE_BLACK = 16,
  DIVE_ACMD = 8,
  DIVE_OUT_FOG = 32527,
  DIVE_OUT_FOG_FRAMES = 26
};
// 64.0 in the 12-bit fixed point of fx32 (0x40000 / 0x1000).
enum : FX_fx32 { DIVE_DEPTH = 0x40000 };

struct FlyWork {
  GSYS *gsys;
  // What the camera followed before it was freed; null when it followed nothing. The last step
  // binds the camera to it again.
  const VEC_Vec *bind;
  s32 destination;
  ZoneSpawnInfo arrival;
  s32 cutInOut, cutInIn;
  u32 fromZone;
};

// Shared by the swing up and the return, so that both work on the same parts of the camera.
const FieldCameraAnmFlags FLY_FLAGS = {1, 1, 0, 1, 1, 1};

// Reads the player's position at the moment of the call, so the second use, after the map change,
// aims at the place of landing. The target offset of 0x4000 lifts the aim 4.0 above the player.
void FlyRequest(Field *field, FieldCameraAnmRequest *r) {
  std::memset(r, 0, sizeof *r);
  FieldPlayer_GetWPos(Field_GetPlayer(field), &r->coords.target);
  r->coords.targetOffset = {0, 0x4000, 0};
  r->coords.pitch = 0x25D8;
  r->coords.yaw = 0;
  r->coords.zoom = 0xED000;
  r->coords.fov = 0xE38;
  r->flags = FLY_FLAGS;
}

// Remembers the binding before Unbound clears it, and asks a camera with a delay to finish it;
// Unbound then waits for that.
void SaveBinding(FlyWork *w, FieldCamera *camera) {
  w->bind = FieldCamera_GetBind(camera);
  if (FieldCamera_SupportsDelay(camera)) FieldCamera_FinishDelay(camera);
}

// The camera free of the player and the no-grid mapper's area.
bool Unbound(FlyWork *w, Field *field, FieldCamera *camera) {
  // False means try again on the next call. A camera bound to nothing does not wait.
  if (w->bind && FieldCamera_IsDelayActive(camera)) return false;
  if (FieldNoGridMapper *m = Field_GetNoGridMapper(field)) FieldNoGridMapper_SetCameraAreaEnabled(m, FALSE);
  FieldCamera_ClearBind(camera);
  return true;
}

// Steps 0 to 4 play in the old zone and 5 to 10 in the new one; 11 is a side path used when the
// landing cut-in cannot be made. Field, camera and actors are fetched on each call because step 4
// exchanges them. Leaving the switch by break moves on one step, while the early returns stay
// where they are.
int EventFly_Callback(GameEvent *event, int *seq, void *work) {
  FlyWork *w = (FlyWork *)work;
  Field *field = (Field *)GSYS_GetField(w->gsys);
  FieldCamera *camera = field ? Field_GetCameraSystem(field) : nullptr;
  FldActSys *actors = field ? Field_GetActorSystem(field) : nullptr;
  FieldCameraAnmRequest request;
  switch (*seq) {
    case 0:
      FieldCamera_SetUseBoundaryEnable(camera, FALSE);
      SaveBinding(w, camera);
      break;
    case 1:
      if (!Unbound(w, field, camera)) return GAME_EVENT_CONTINUE;
      FieldCamera_EVCameraInit(camera);
      FlyRequest(field, &request);
      FieldCameraAnm_SetAnimation(camera, &request, FLY_CAMERA_FRAMES);
      *seq = 2;
      [[fallthrough]];
    case 2:
      if (FieldCamera_IsAnimating(camera)) return GAME_EVENT_CONTINUE;
      DisableAllActorsMovement(actors);
      GameEvent_ChainNext(event, EventFieldEffect_Create(w->gsys, Field_Get3DCi(field), (u32)w->cutInOut));
      break;
    case 3:
      EnableAllActorsMovement(actors);
      Field_SetPlayerHidden(field, TRUE);
      FieldCameraAnm_EVCameraEnd(camera);
      GameEvent_ChainNext(event, EventGameTransition_CreateFadeOutEvent(w->gsys, field, 0, 0));
      break;
    case 4:
      GameEvent_ChainNext(event, EventMapChange_CreateForFly(w->gsys, field, (u32)w->destination, &w->arrival, 1));
      break;
    case 5:
      PlaceName_Cancel(Field_GetPlaceName(field));
      // The binding is taken afresh from the new zone's camera; the one saved in step 0 belonged
      // to the zone left behind.
      SaveBinding(w, camera);
      break;
    case 6:
      if (!Unbound(w, field, camera)) return GAME_EVENT_CONTINUE;
      FieldCameraAnm_EnsureInitDone(camera);
      // Step 0 did this to the old field's camera, so the new one needs it too.
      FieldCamera_SetUseBoundaryEnable(camera, FALSE);
      FlyRequest(field, &request);
      // One frame puts the camera straight into the raised view from which the return swing
      // starts.
      FieldCameraAnm_SetAnimation(camera, &request, 1);
      *seq = 7;
      [[fallthrough]];
    case 7:
      if (FieldCamera_IsAnimating(camera)) return GAME_EVENT_CONTINUE;
      // Hides the player of the new field; the call in step 3 was made on the old one.
      Field_SetPlayerHidden(field, TRUE);
      FieldG2D_SetLCDConfig();
      FieldG2D_Prepare3DSurface(field);
      break;
    case 8: {
      DisableAllActorsMovement(actors);
      GameEvent *landing = EventFieldEffect_Create(w->gsys, Field_Get3DCi(field), (u32)w->cutInIn);
      if (landing) {
        GameEvent_ChainNext(event, landing);
      } else {
        // No room for the cut-in: the player appears facing down in a fade.
        Field_SetPlayerHidden(field, FALSE);
        FieldPlayer_SetDirection(Field_GetPlayer(field), FACE_DOWN);
        QJL_FadeSet(FADE_BOTH, FADE_BLACK, 0, 0);
        *seq = 11;
        // Returning skips the common increment, which would turn 11 into 12 and land in the
        // default step without the place name or the camera's return.
        return GAME_EVENT_CONTINUE;
      }
      break;
    }
    case 11:
      if (QJL_FadeIsRunning()) return GAME_EVENT_CONTINUE;
      *seq = 9;
      [[fallthrough]];
    case 9:
      EnableAllActorsMovement(actors);
      // Flying to the zone one started from shows no name.
      if (w->arrival.zone != w->fromZone)
        PlaceName_ShowForZone((PlaceNameDisplay *)Field_GetPlaceName(field), w->arrival.zone);
      FieldCameraAnm_SetReturnAnimation(camera, &FLY_FLAGS, FLY_CAMERA_FRAMES);
      *seq = 10;
      [[fallthrough]];
    default:
      if (FieldCamera_IsAnimating(camera)) return GAME_EVENT_CONTINUE;
      // From here on the changes made for the flight are undone: binding, delay, the mapper's
      // camera area, the event camera and the boundary.
      if (w->bind) FieldCamera_SetBind(camera, w->bind);
      FieldCamera_EnableDelay(camera);
      if (FieldNoGridMapper *m = Field_GetNoGridMapper(field)) FieldNoGridMapper_SetCameraAreaEnabled(m, TRUE);
      FieldCameraAnm_EVCameraEnd(camera);
      FieldCamera_SetUseBoundaryEnable(camera, TRUE);
      return GAME_EVENT_FINISHED;
  }
  (*seq)++;
  return GAME_EVENT_CONTINUE;
}

// ---------------------------------------------------------------- diving

struct DiveWork {
  GSYS *gsys;
  Field *field;
  s32 spin;
  s32 frames;
};

int EventDiveIn_Callback(GameEvent *event, int *seq, void *work) {
  DiveWork *w = (DiveWork *)work;
  FldActor *actor = FieldPlayer_GetActor(Field_GetPlayer(w->field));
  switch (*seq) {
    case 0: {
      const VEC_Vec down = {0, -DIVE_DEPTH, 0};
      // The task sinks the player by itself while this callback counts the frames to the splash.
      FieldTaskManager_AddTask(Field_GetTaskManager(w->field),
                               FieldActorMoveTask_CreatePlayer(w->field, DIVE_IN_FRAMES, &down), nullptr);
      w->frames = DIVE_IN_SPLASH_AFTER;
      break;
    }
    case 1:
      // Counts down before testing: a start value of 3 waits for two calls and plays the sound on
      // the third.
      if (--w->frames > 0) return GAME_EVENT_CONTINUE;
      QJL_SndSEPlay(DIVE_SPLASH_SE);
      break;
    case 2: {
      if (QJL_SndIsPlaying(DIVE_SPLASH_SE)) return GAME_EVENT_CONTINUE;
      // Set before the map change is created, so the new zone opens with the player already in the
      // diving state.
      SetPlayerSpecialState(GSYS_GetPlayerState(w->gsys), PLAYER_EXSTATE_DIVE);
      u16 zone = 0;
      GetSunkvaultRuinsDiveZoneID(w->field, &zone);
      GameEvent_ChainNext(event, EventMapChangeDiveIn_Create(w->gsys, zone));
      break;
    }
    case 3:
      // The map change has opened another field, so the pointer is taken from the game system
      // again.
      w->field = (Field *)GSYS_GetField(w->gsys);
      FldAct_SetAcmd(FieldPlayer_GetActor(Field_GetPlayer(w->field)), DIVE_ACMD);
      break;
    default:
      return FldAct_EndAcmd(actor) ? GAME_EVENT_FINISHED : GAME_EVENT_CONTINUE;
  }
  (*seq)++;
  return GAME_EVENT_CONTINUE;
}

// Plays the splash, puts the player back into the surfing state, waits out DIVE_OUT_FRAMES and
// then changes the map. The spin and the fog are extras that the caller asks for; without them the
// timing is the same.
int EventDiveOut_Callback(GameEvent *event, int *seq, void *work) {
  DiveWork *w = (DiveWork *)work;
  switch (*seq) {
    case 0:
      QJL_SndSEPlay(DIVE_SPLASH_SE);
      w->frames = DIVE_OUT_FRAMES;
      if (w->spin) {
        FieldTaskManager *tasks = Field_GetTaskManager(w->field);
        FieldTask *accel = FieldActorSpinTask_CreatePlayerAccel(w->field, 20, 3);
        FieldTaskManager_AddTask(tasks, accel, nullptr);
        // The steady spin is added with the accelerating task as its last argument, where the
        // other calls pass null, so the two are tied together.
        FieldTaskManager_AddTask(tasks, FieldActorSpinTask_CreatePlayer(w->field, 12, 3), accel);
        FieldFog *fog = w->field->fog;
        // A field may have no fog. The depth shift is passed back as it stands, so the animation
        // changes the other value alone.
        if (fog) FieldFog_Animate(fog, DIVE_OUT_FOG, FieldFog_GetDepthShift(fog), DIVE_OUT_FOG_FRAMES);
      }
      break;
    case 1:
      SetPlayerSpecialState(GSYS_GetPlayerState(w->gsys), PLAYER_EXSTATE_SURF);
      break;
    case 2:
      if (--w->frames > 0) return GAME_EVENT_CONTINUE;
      GameEvent_ChainNext(event, EventMapChangeDiveOut_Create(w->gsys));
      break;
    default:
      return GAME_EVENT_FINISHED;
  }
  (*seq)++;
  return GAME_EVENT_CONTINUE;
}

// Shared by both dives. The frame count starts at 0 because each callback sets it in its first
// step, and any nonzero spin is stored as 1.
GameEvent *NewDive(GSYS *gsys, Field *field, GameEventFunc callback, BOOL spin) {
  GameEvent *event = GameEvent_Create(gsys, nullptr, callback, sizeof(DiveWork));
  *(DiveWork *)GameEvent_GetData(event) = {gsys, field, spin ? 1 : 0, 0};
  return event;
}

}  // namespace

GameEvent *EventFly_CreateMapChangeEvent(GSYS *gsys, Field *field, s32 destination) {
  GameEvent *event = GameEvent_Create(gsys, nullptr, EventFly_Callback, sizeof(FlyWork));
  FlyWork *w = (FlyWork *)GameEvent_GetData(event);
  std::memset(w, 0, sizeof *w);
  w->gsys = gsys;
  w->destination = destination;
  // Noted now, because after the map change the player's zone is the new one and the two could not
  // be compared.
  w->fromZone = Field_GetPlayerStateZoneID(field);
  LoadZoneSpawnInfoCheckRail(&w->arrival, (u32)destination);
  // Both cut-ins are chosen here, so the callback does not need to ask again after the map change.
  const bool female = getTrainerGender((const PlayerInfo *)GetGameDataPlayerInfo(GSYS_GetGameData(gsys))) != 0;
  w->cutInOut = female ? FLY_CUTIN_FEMALE_OUT : FLY_CUTIN_MALE_OUT;
  w->cutInIn = female ? FLY_CUTIN_FEMALE_IN : FLY_CUTIN_MALE_IN;
  return event;
}

GameEvent *EventDiveIn_Create(GSYS *gsys, Field *field) { return NewDive(gsys, field, EventDiveIn_Callback, FALSE); }

GameEvent *CreateDiveOutEvent(GSYS *gsys, Field *field, BOOL spin) {
  return NewDive(gsys, field, EventDiveOut_Callback, spin);
}

// ---------------------------------------------------------------- the manual

void EventGameManual_StoreResult(GameManualWork *w) {
  // The caller may pass no result pointer. Any nonzero result of the manual is handed over as 1.
  if (w->result) *w->result = w->param->result != 0 ? 1 : 0;
}

int EventGameManual_Callback(GameEvent *event, int *seq, void *work) {
  auto *w = (GameManualWork *)work;
  switch (*seq) {
    case 0:
      GameEvent_ChainNext(event, EventFieldSubprocessTransition_Create(w->gsys, w->field, MANUAL_OVERLAY,
                                                                        &gManualProcFunctions, w->param));
      *seq = 1;
      return GAME_EVENT_CONTINUE;
    default:
      // Must come before the free, since the result is read out of the parameter block.
      EventGameManual_StoreResult(w);
      QJL_HeapFree(w->param);
      w->param = nullptr;
      return GAME_EVENT_FINISHED;
  }
}

// The event takes over the parameter block and frees it in its last step. A result pointer has to
// stay valid until then, as it is written when the manual closes and not here.
GameEvent *EventGameManual_Create(GSYS *gsys, u16 *result) {
  auto *param = (ManualParam *)QJL_HeapAllocate(FIELD_APP_PARAM_HEAP, sizeof(ManualParam), TRUE,
                                                field_move_event_sFileName, __LINE__);
  param->gameData = GSYS_GetGameData(gsys);
  GameEvent *event = GameEvent_Create(gsys, nullptr, EventGameManual_Callback, sizeof(GameManualWork));
  *(GameManualWork *)GameEvent_GetData(event) = {gsys, (Field *)GSYS_GetField(gsys), param, result};
  return event;
}

}  // namespace QZ_NS

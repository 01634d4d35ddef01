// The effects of the map changes that pass no door, made of the field's
// timed tasks, a camera zoom, sounds and the screen transitions: sinking
// into quicksand and rising from it, the rope's and dig's spin, teleport,
// the warp pad's rise and spin down, and the link room's arrival.
#include "m1/field_warp_effect.h"

#include "m1/fade.h"
#include "m1/field_acmd.h"
#include "m1/field_actor.h"
#include "m1/field_actor_task.h"
#include "m1/field_camera.h"
#include "m1/field_effects.h"
#include "m1/field_g3d_mapper.h"
#include "m1/field_player.h"
#include "m1/field_prop.h"
#include "m1/field_task.h"
#include "m1/field_transition.h"
#include "m1/fieldmap.h"
#include "m1/fldeff_oneshot.h"
#include "m1/game_services.h"
#include "m1/heap.h"
#include "m1/key.h"
#include "m1/snd.h"

namespace QZ_NS {

namespace {

// Plays the player and camera effects around map changes as game events. Each callback is a small
// state machine: a step queues tasks or chains a screen transition, later steps wait for the tasks
// or the actor's command to end, and the last ones put the camera back. Effects on a fixed camera
// pair FixCamera with RestoreCamera, and the zooming ones pair StartZoom with EndZoom. The work
// block made by NewEffect carries the saved camera state and the zoom from step to step.
enum : u32 {
  ZOOM_FRAMES = 60,
  PULL_NEAR_FRAMES = 60,
  PULL_FAR_FRAMES = 120,
  SINK_FRAMES = 34,
  SINK_ZOOM_FRAMES = 30,
  RISE_FRAMES = 24,
  ARRIVAL_SPIN_FRAMES = 60,
  FALL_FRAMES = 40,
  FALL_HEIGHT = 250,
  DUST_INTERVAL = 10,
  EXIT_AFTER_FRAMES = 35,
  TRANSFORM_FIXED = 0,
  PROP_TYPE_BUILDING = 2,
  ACMD_FACE_DOWN = 1,
  ACMD_TURN_UP = 36,
  ACMD_LINK_ARRIVAL = 68,
  MOVE_FLAG_SINKING = 0x8000,
  FADE_KIND_BOTH = 3,
};
// Fixed-point values with 12 fraction bits, signed because the sinking depth is negative.
// SAND_REACH is 32.0, two tiles of 16, and SINK_ZOOM is 180.0.
enum : s32 {
  ZOOM_DISTANCE = 100 << 12,
  SAND_REACH = 0x20000,
  SINK_DEPTH = -(30 << 12),
  SINK_ZOOM = 0xB4000,
  RISE_HEIGHT = 150 << 12,
  SPIN_DOWN_OFFSET = 10 << 12,
  QUICKSAND_ARRIVAL_OFFSET = 250 << 12,
};

// Must be a member called base in every work type given to NewEffect. savedTransform means
// something only between FixCamera and RestoreCamera.
struct BaseWork {
  GSYS *gsys;
  Field *field;
  u32 savedTransform;
};
// Also serves effects that use nothing but base. Only the draw-in fills centre and prop; it owns
// the prop handle and frees it in its last step.
struct QuicksandWork {
  BaseWork base;
  s32 frames;
  VEC_Vec centre;
  FieldPropHandle *prop;
};
struct SpinExitWork {
  BaseWork base;
  s32 frames;
  u32 seasonChange;
  WarpEffectZoom zoom;
};
struct TeleportWork {
  BaseWork base;
  u32 flag;
  WarpEffectZoom zoom;
};
// The season banner's callback gets this block as its argument, so the block has to stay alive
// until the banner has ended.
struct SpinArrivalWork {
  BaseWork base;
  u32 seasonChange;
  u8 season, seasonExtra;
  WarpEffectZoom zoom;
};

int Next(int *seq) {
  ++*seq;
  return GAME_EVENT_CONTINUE;
}

// Gives nullptr on a field without a player, so code that needs the actor has to test the result.
FldActor *Player(Field *field) { return Field_HasPlayer(field) ? FieldPlayer_GetActor(Field_GetPlayer(field)) : nullptr; }

// A task added after `after` starts once that one has ended.
FieldTask *AddTask(Field *field, FieldTask *task, FieldTask *after = nullptr) {
  // A null task is not added but is still returned; passed on as `after`, it equals having no
  // predecessor.
  if (task) FieldTaskManager_AddTask(Field_GetTaskManager(field), task, after);
  return task;
}

bool TasksIdle(Field *field) { return FieldTaskManager_IsIdle(Field_GetTaskManager(field)); }

void DustAtFeet(Field *field) {
  if (FldActor *a = Player(field)) FldeffDust_Start(a, Field_GetFieldEffects(field));
}

void FixCamera(BaseWork *w) {
  FieldCamera *camera = Field_GetCameraSystem(w->field);
  // Each call overwrites the saved type, so a second one before RestoreCamera would save
  // TRANSFORM_FIXED and lose the real type.
  w->savedTransform = FieldCamera_GetTransformType(camera);
  FieldCamera_SetTransformType(camera, TRANSFORM_FIXED);
}

void RestoreCamera(BaseWork *w) { FieldCamera_SetTransformType(Field_GetCameraSystem(w->field), w->savedTransform); }

// Departures zoom in by 100.0; arrivals zoom out from 100.0 nearer.
void StartZoom(Field *field, WarpEffectZoom *z, bool out) {
  z->controller = Field_CreateCameraAnimationController(field);
  FieldCameraAnimation &a = z->animation;
  a.frameCount = ZOOM_FRAMES;
  a.unbind = 1;
  a.boundaryOff = 1;
  FieldCameraAnimationController_SetAnimation(z->controller, &a);
  FieldCameraAnimationController_PrepareCamera(z->controller);
  FieldCamera_GetAnimationCoords(Field_GetCameraSystem(field), &a.source);
  a.destination = a.source;
  // Both ends start as the camera's present coordinates and only one is moved. From a zoom of
  // 300.0, a departure runs from 300.0 to 200.0, while an arrival runs from 200.0 to 300.0 and so
  // ends on the field's normal view.
  if (out) {
    a.source.zoom -= ZOOM_DISTANCE;
  } else {
    a.destination.zoom -= ZOOM_DISTANCE;
  }
  FieldCameraAnimationController_CommitSrcCoords(z->controller);
  FieldCameraAnimationController_StartAnimation(z->controller);
}

void EndZoom(WarpEffectZoom *z) {
  // The controller is null if the zoom was never started or has already been ended, so a repeated
  // call does nothing.
  if (!z->controller) return;
  FieldCameraAnimationController_FinishCamera(z->controller);
  FieldCameraAnimationController_FreeAnimation(z->controller);
  z->controller = nullptr;
}

// Fills only gsys and field in base and hands the event back through `out`. The steps read fields
// such as frames and prop that no create function sets, so they count on work memory that starts
// zeroed.
template <typename W>
W *NewEffect(GSYS *gsys, Field *field, GameEventFunc callback, GameEvent **out) {
  *out = GameEvent_Create(gsys, nullptr, callback, sizeof(W));
  auto *w = (W *)GameEvent_GetData(*out);
  w->base.gsys = gsys;
  w->base.field = field;
  return w;
}

GameEvent *FadeIn(BaseWork *w, u32 kind) {
  return CallFieldMapEntranceInTransition(w->gsys, w->field, kind, 1, 1, 0, 0);
}

// The first two steps of the spin arrivals: the camera's delay finished.
bool FinishCameraDelay(BaseWork *w, int *seq) {
  // Step 0 asks for the delay to finish and lets the caller move on at once; step 1 holds until
  // the camera reports it inactive. Only those two step numbers may be passed, and the caller does
  // the advancing.
  FieldCamera *camera = Field_GetCameraSystem(w->field);
  if (*seq == 0) {
    FieldCamera_FinishDelay(camera);
    return true;
  }
  return !FieldCamera_IsDelayActive(camera);
}

void StartArrivalSpin(SpinArrivalWork *w) {
  // The spin and the zoom both last 60 frames. No step asks whether the zoom is done, only whether
  // the tasks are idle, so changing one length without the other would cut the zoom short or hold
  // its end back.
  AddTask(w->base.field, FieldActorSpinTask_CreatePlayerDeaccel(w->base.field, ARRIVAL_SPIN_FRAMES, 8, 1));
  StartZoom(w->base.field, &w->zoom, true);
}

int SpinArrival(GameEvent *event, int *seq, SpinArrivalWork *w, SeasonBannerCallback onBannerEnd) {
  switch (*seq) {
    case 0:
    case 1: return FinishCameraDelay(&w->base, seq) ? Next(seq) : GAME_EVENT_CONTINUE;
    case 2:
      // With a season change the spin is left to onBannerEnd, so that it does not play out behind
      // the banner; otherwise it starts before the fade-in is chained.
      if (!w->seasonChange) StartArrivalSpin(w);
      return Next(seq);
    case 3:
      GameEvent_ChainNext(event, w->seasonChange ? EventGameTransition_CreateSeasonFadeInEventWithCallback(
                                                       w->base.gsys, w->base.field, w->season, w->seasonExtra,
                                                       onBannerEnd, w)
                                                 : FadeIn(&w->base, 1));
      return Next(seq);
    // Waits for the spin whichever way it was started, directly in step 2 or by the banner's
    // callback.
    case 4: return TasksIdle(w->base.field) ? Next(seq) : GAME_EVENT_CONTINUE;
    default: EndZoom(&w->zoom); return GAME_EVENT_FINISHED;
  }
}

GameEvent *NewSpinArrival(GSYS *gsys, Field *field, u32 seasonChange, u32 season, u32 extra, GameEventFunc run) {
  GameEvent *event;
  auto *w = NewEffect<SpinArrivalWork>(gsys, field, run, &event);
  w->seasonChange = seasonChange;
  // Season and extra are cut to 8 bits, so values above 255 lose their upper part.
  w->season = (u8)season;
  w->seasonExtra = (u8)extra;
  return event;
}

GameEvent *NewSpinExit(GSYS *gsys, Field *field, u32 seasonChange, GameEventFunc run) {
  GameEvent *event;
  NewEffect<SpinExitWork>(gsys, field, run, &event)->seasonChange = seasonChange;
  return event;
}

// The rope's and dig's spin: the screen closes on the 37th frame or as
// soon as the tasks end, whichever comes first.
int SpinExit(GameEvent *event, int *seq, SpinExitWork *w, bool dig) {
  Field *field = w->base.field;
  switch (*seq) {
    case 0: {
      if (dig) AddTask(field, FieldActorEffectTask_Create(field, Player(field), 40, 6));
      // Two spins in a row, 20 frames speeding up and 20 at a steady rate, make 40 frames. The
      // second hangs on the first; without that link they would run together.
      FieldTask *first = AddTask(field, FieldActorSpinTask_CreatePlayerAccel(field, 20, dig ? 4 : 3));
      AddTask(field, FieldActorSpinTask_CreatePlayer(field, 20, 5), first);
      StartZoom(field, &w->zoom, false);
      if (dig) QJL_SndSEPlay(SE_DIG);
      return Next(seq);
    }
    case 1:
      // The counter is tested before it rises: values 0 to 35 wait, which is 36 calls, and the
      // 37th passes with the 40-frame spin still running.
      if (w->frames++ <= (s32)EXIT_AFTER_FRAMES && !TasksIdle(field)) return GAME_EVENT_CONTINUE;
      GameEvent_ChainNext(event,
                          CallFieldMapEntranceOutTransitionDefault(w->base.gsys, field, w->seasonChange ? 0 : 1, 0));
      return Next(seq);
    case 2:
      // The transition was chained while the spin could still be running, so the escape sound is
      // held until the tasks are done.
      if (!TasksIdle(field)) return GAME_EVENT_CONTINUE;
      QJL_SndSEPlay(SE_ESCAPE);
      return Next(seq);
    default: EndZoom(&w->zoom); return GAME_EVENT_FINISHED;
  }
}

}  // namespace

// ---------------------------------------------------------------- quicksand

u32 EventQuicksand_PullFrames(const VEC_Vec *player, const VEC_Vec *centre) {
  // Compares tile numbers, not distances: the shift drops the fraction and 16 units make a tile.
  // 47.0 is in tile 2 and 48.0 in tile 3, so they count as one tile apart.
  const auto tiles = [](FX_fx32 a, FX_fx32 b) {
    const s32 d = ((a >> 12) / 16) - ((b >> 12) / 16);
    return d < 0 ? -d : d;
  };
  const s32 dx = tiles(player->x, centre->x), dz = tiles(player->z, centre->z);
  // Height is ignored. Zero means that the player already stands on the centre tile, and the
  // draw-in then skips the pull.
  if (dx == 0 && dz == 0) return 0;
  // A diagonal neighbour still counts as near: dx 1 and dz 1 give 60 frames, dx 2 and dz 0 give
  // 120.
  return dx <= 1 && dz <= 1 ? PULL_NEAR_FRAMES : PULL_FAR_FRAMES;
}

GameEvent *EventQuicksandDrawIn_Create(GameEvent *, GSYS *gsys, Field *field, const VEC_Vec *centre) {
  GameEvent *event;
  auto *w = NewEffect<QuicksandWork>(gsys, field, EventQuicksandDrawIn_Callback, &event);
  // The centre is copied, so the caller's vector need not outlive this call.
  w->centre = *centre;
  return event;
}

int EventQuicksandDrawIn_Callback(GameEvent *, int *seq, void *work) {
  auto *w = (QuicksandWork *)work;
  Field *field = w->base.field;
  switch (*seq) {
    case 0:
      FixCamera(&w->base);
      return Next(seq);
    case 1: {
      QJL_SEPlayKeepVol(SE_QUICKSAND, QJL_SndSeqGetPlayerIndex(SE_QUICKSAND));
      FieldPropSystem *props = FieldG3DMapper_GetBMSystem(Field_GetG3DMapper(field));
      // The bounds go z first, then x, each from low to high. 32.0 either way makes a square of
      // 64.0, four tiles on a side.
      const FieldPropSearchArea area = {w->centre.z - SAND_REACH, w->centre.z + SAND_REACH, w->centre.x - SAND_REACH,
                                        w->centre.x + SAND_REACH};
      u32 count = 0;
      // Without a prop system the count stays 0, and the effect goes on with no animated prop.
      FieldChunkPropHolder **found = props ? FieldPropSystem_FindPropsInArea(props, &area, PROP_TYPE_BUILDING, &count)
                                           : nullptr;
      if (count) {
        // Only the first prop found is animated. Its handle is kept for the pull in step 3 and
        // freed in the last step.
        w->prop = FieldPropSystem_CreateHandleFromExisting(props, found[0]);
        FieldPropHandle_CallAnmCmd(w->prop, 0, FIELD_PROP_CMD_PLAY);
      }
      // Outside the count test on purpose of ownership: the result array belongs to this step and
      // is freed even when it holds no props.
      if (found) QJL_HeapFree(found);
      return Next(seq);
    }
    case 2: {
      VEC_Vec at;
      FieldPlayer_GetWPos(Field_GetPlayer(field), &at);
      const u32 frames = EventQuicksand_PullFrames(&at, &w->centre);
      w->frames = 0;
      // Zero frames means no pull is needed, so the sinking in step 4 comes next and no move task
      // of zero length is made.
      if (!frames) {
        *seq = 4;
        return GAME_EVENT_CONTINUE;
      }
      AddTask(field, FieldPlayerMoveTask_Create(field, frames, &w->centre));
      *seq = 3;
      return GAME_EVENT_CONTINUE;
    }
    case 3: {
      // Played again whenever it runs out, which keeps the prop moving for as long as the pull
      // lasts.
      if (w->prop && FieldPropHandle_IsAnmIdle(w->prop, 0)) FieldPropHandle_CallAnmCmd(w->prop, 0, FIELD_PROP_CMD_PLAY);
      const u32 held = GCTX_HIDGetHeldKeys();
      FldActor *a = Player(field);
      // The first match wins in the order up, down, left, right, giving commands 36 to 39: up and
      // left together give 36. With no direction held, the actor's command is left alone. The keys
      // only turn the player; the move task does the pulling.
      const s32 turn = held & KEY_UP ? 0 : held & KEY_DOWN ? 1 : held & KEY_LEFT ? 2 : held & KEY_RIGHT ? 3 : -1;
      if (a && turn >= 0) FldAct_SetAcmd(a, ACMD_TURN_UP + (u32)turn);
      // Dust rises on calls 0, 10, 20 and so on, counted from the reset in step 2.
      if (w->frames++ % DUST_INTERVAL == 0) DustAtFeet(field);
      if (TasksIdle(field)) *seq = 4;
      return GAME_EVENT_CONTINUE;
    }
    case 4: {
      QJL_SndSEPlay(SE_QUICKSAND_SINK);
      if (FldActor *a = Player(field)) SetActorMovementFlag(a, MOVE_FLAG_SINKING);
      const VEC_Vec down = {0, SINK_DEPTH, 0};
      AddTask(field, FieldActorMoveTask_CreatePlayer(field, SINK_FRAMES, &down));
      AddTask(field, FieldActorSpinTask_CreatePlayer(field, SINK_FRAMES, 5));
      // Sinking, spinning and the camera move start together. The fade hangs on the 30-frame
      // camera move, so it begins about 4 frames before the 34-frame sinking ends.
      FieldTask *zoom = AddTask(field, FieldCameraMoveTaskZoom_Create(field, SINK_ZOOM_FRAMES, SINK_ZOOM));
      AddTask(field, FieldFadeTask_Create(field, FADE_KIND_BOTH, 0, 16, 0), zoom);
      return Next(seq);
    }
    case 5: return TasksIdle(field) ? Next(seq) : GAME_EVENT_CONTINUE;
    default:
      // The quicksand sound from step 1 runs through the pull and the sinking, and is stopped here
      // through its player index.
      QJL_SndPlayerStop(QJL_SndSeqGetPlayerIndex(SE_QUICKSAND));
      RestoreCamera(&w->base);
      if (w->prop) FieldPropHandle_Free(w->prop);
      w->prop = nullptr;
      return GAME_EVENT_FINISHED;
  }
}

GameEvent *EventQuicksandArrive_Create(GameEvent *, GSYS *gsys, Field *field) {
  GameEvent *event;
  NewEffect<QuicksandWork>(gsys, field, EventQuicksandArrive_Callback, &event);
  return event;
}

int EventQuicksandArrive_Callback(GameEvent *event, int *seq, void *work) {
  auto *w = (QuicksandWork *)work;
  Field *field = w->base.field;
  switch (*seq) {
    case 0: {
      FixCamera(&w->base);
      FldActor *a = Player(field);
      const VEC_Vec above = {0, QUICKSAND_ARRIVAL_OFFSET, 0};
      // The player is lifted 250.0 before the fade-in is chained, so the screen does not open on a
      // player already on the ground. FALL_HEIGHT gives the same 250 without the fraction bits;
      // change both together.
      SetActorWPosOffset(a, &above);
      FldAct_SetAcmd(a, ACMD_FACE_DOWN);
      GameEvent_ChainNext(event, FadeIn(&w->base, 0));
      AddTask(field, FieldActorFallTask_Create(field, a, FALL_FRAMES, FALL_HEIGHT));
      return Next(seq);
    }
    case 1: return TasksIdle(field) ? Next(seq) : GAME_EVENT_CONTINUE;
    case 2: RestoreCamera(&w->base); return Next(seq);
    default: return GAME_EVENT_FINISHED;
  }
}

// ---------------------------------------------------------------- the spin arrivals

GameEvent *EventQuicksandArrive_CreateSpinZoom(GameEvent *, GSYS *gsys, Field *field, u32 seasonChange, u32 season,
                                               u32 extra) {
  return NewSpinArrival(gsys, field, seasonChange, season, extra, EventQuicksandArrive_RunSpinZoom);
}

GameEvent *EventQuicksandArrive_CreateSpinZoomAlt(GameEvent *, GSYS *gsys, Field *field, u32 seasonChange, u32 season,
                                                  u32 extra) {
  return NewSpinArrival(gsys, field, seasonChange, season, extra, EventQuicksandArrive_RunSpinZoomAlt);
}

// The argument has to be the SpinArrivalWork that SpinArrival gave to the season event; its field
// and zoom are used to start the spin that step 2 left out.
void EventQuicksandArrive_OnScoreboardEnd(void *work) { StartArrivalSpin((SpinArrivalWork *)work); }
void EventQuicksandArrive_OnScoreboardEndAlt(void *work) { StartArrivalSpin((SpinArrivalWork *)work); }

int EventQuicksandArrive_RunSpinZoom(GameEvent *event, int *seq, void *work) {
  return SpinArrival(event, seq, (SpinArrivalWork *)work, EventQuicksandArrive_OnScoreboardEnd);
}

int EventQuicksandArrive_RunSpinZoomAlt(GameEvent *event, int *seq, void *work) {
  return SpinArrival(event, seq, (SpinArrivalWork *)work, EventQuicksandArrive_OnScoreboardEndAlt);
}

GameEvent *EventQuicksandArrive_CreateSpinZoomSmoke(GameEvent *, GSYS *gsys, Field *field) {
  // The season fields are zero and unread here, because the smoke version has its own steps and
  // always fades in plainly.
  return NewSpinArrival(gsys, field, 0, 0, 0, EventQuicksandArrive_RunSpinZoomSmoke);
}

int EventQuicksandArrive_RunSpinZoomSmoke(GameEvent *event, int *seq, void *work) {
  auto *w = (SpinArrivalWork *)work;
  switch (*seq) {
    case 0:
    case 1: return FinishCameraDelay(&w->base, seq) ? Next(seq) : GAME_EVENT_CONTINUE;
    case 2: StartArrivalSpin(w); return Next(seq);
    case 3: GameEvent_ChainNext(event, FadeIn(&w->base, 0)); return Next(seq);
    case 4:
      if (!TasksIdle(w->base.field)) return GAME_EVENT_CONTINUE;
      // Dust comes only once the spin has ended, as the player comes to rest.
      DustAtFeet(w->base.field);
      return Next(seq);
    default: EndZoom(&w->zoom); return GAME_EVENT_FINISHED;
  }
}

GameEvent *EventQuicksandArrive_CreateMoveAnime(GameEvent *, GSYS *gsys, Field *field) {
  GameEvent *event;
  NewEffect<QuicksandWork>(gsys, field, EventQuicksandArrive_RunMoveAnime, &event);
  return event;
}

int EventQuicksandArrive_RunMoveAnime(GameEvent *event, int *seq, void *work) {
  auto *w = (QuicksandWork *)work;
  FldActor *a = Player(w->base.field);
  switch (*seq) {
    case 0:
      FixCamera(&w->base);
      FldAct_SetAcmd(a, ACMD_LINK_ARRIVAL);
      GameEvent_ChainNext(event, FadeIn(&w->base, 0));
      return Next(seq);
    case 1:
      // An actor command drives this arrival instead of a field task, so the wait asks the actor
      // and not the task manager. The command is then ended explicitly before the camera is
      // restored.
      if (!FldAct_CheckAcmdEnd(a)) return GAME_EVENT_CONTINUE;
      FldAct_EndAcmd(a);
      return Next(seq);
    case 2: RestoreCamera(&w->base); return Next(seq);
    default: return GAME_EVENT_FINISHED;
  }
}

GameEvent *EventPlayerSpinDown_Create(GameEvent *, GSYS *gsys, Field *field) {
  GameEvent *event;
  NewEffect<QuicksandWork>(gsys, field, EventPlayerSpinDown_Callback, &event);
  return event;
}

int EventPlayerSpinDown_Callback(GameEvent *event, int *seq, void *work) {
  auto *w = (QuicksandWork *)work;
  Field *field = w->base.field;
  switch (*seq) {
    case 0: {
      FixCamera(&w->base);
      const VEC_Vec lifted = {0, SPIN_DOWN_OFFSET, 0}, rise = {0, RISE_HEIGHT, 0};
      SetActorWPosOffset(Player(field), &lifted);
      GameEvent_ChainNext(event, FadeIn(&w->base, 0));
      AddTask(field, FieldActorSpinTask_CreatePlayer(field, RISE_FRAMES, 3));
      // Same rise as in EventDig_RunRisingSpin, but with the frame count negated; the sign is what
      // tells the two moves apart. The cast matters: RISE_FRAMES is unsigned, and negating it as
      // it stands would give 4294967272 instead of -24.
      AddTask(field, FieldActorMoveTask_CreatePlayer(field, -(s32)RISE_FRAMES, &rise));
      return Next(seq);
    }
    case 1: return TasksIdle(field) ? Next(seq) : GAME_EVENT_CONTINUE;
    case 2:
      // Dust and the landing sound wait until both the spin and the move are done.
      DustAtFeet(field);
      QJL_SndSEPlay(SE_SPIN_LAND);
      return Next(seq);
    case 3: RestoreCamera(&w->base); return Next(seq);
    default: return GAME_EVENT_FINISHED;
  }
}

// ---------------------------------------------------------------- departures

GameEvent *EventEscapeRope_Create(GameEvent *, GSYS *gsys, Field *field, u32 seasonChange) {
  // Shares its steps with the dig. Only the flag passed by the callback differs, adding the dig's
  // effect task, its sound and another value for the first spin.
  return NewSpinExit(gsys, field, seasonChange, EventEscapeRope_Callback);
}

GameEvent *EventDig_Create(GameEvent *, GSYS *gsys, Field *field, u32 seasonChange) {
  return NewSpinExit(gsys, field, seasonChange, EventDig_Callback);
}

int EventEscapeRope_Callback(GameEvent *event, int *seq, void *work) {
  return SpinExit(event, seq, (SpinExitWork *)work, false);
}

int EventDig_Callback(GameEvent *event, int *seq, void *work) { return SpinExit(event, seq, (SpinExitWork *)work, true); }

GameEvent *EventTeleportEffect_Create(GameEvent *, GSYS *gsys, Field *field, u32 flag) {
  GameEvent *event;
  // The flag only chooses the sound in step 0; the movement is the same either way.
  NewEffect<TeleportWork>(gsys, field, EventTeleportEffect_Callback, &event)->flag = flag;
  return event;
}

int EventTeleportEffect_Callback(GameEvent *, int *seq, void *work) {
  auto *w = (TeleportWork *)work;
  Field *field = w->base.field;
  switch (*seq) {
    case 0: {
      FieldTask *spin = AddTask(field, FieldActorSpinTask_CreatePlayerAccel(field, 20, 3));
      AddTask(field, FieldActorSpinTask_CreatePlayer(field, 20, 5), spin);
      // The wait task is there to delay the fade: it starts after 30 frames, during the last 10 of
      // the 40 frames of spin.
      FieldTask *wait = AddTask(field, FieldWaitTask_Create(field, 30));
      AddTask(field, FieldFadeTask_Create(field, FADE_KIND_BOTH, 0, 16, 1), wait);
      QJL_SndSEPlay(w->flag ? SE_TELEPORT : SE_RISE);
      StartZoom(field, &w->zoom, false);
      return Next(seq);
    }
    // No transition is chained in this effect. The fade is one of the tasks, so an idle manager
    // means that both spin and fade tasks are over.
    case 1: return TasksIdle(field) ? Next(seq) : GAME_EVENT_CONTINUE;
    default: EndZoom(&w->zoom); return GAME_EVENT_FINISHED;
  }
}

GameEvent *EventDig_CreateRisingSpin(GameEvent *, GSYS *gsys, Field *field) {
  GameEvent *event;
  NewEffect<QuicksandWork>(gsys, field, EventDig_RunRisingSpin, &event);
  return event;
}

int EventDig_RunRisingSpin(GameEvent *, int *seq, void *work) {
  auto *w = (QuicksandWork *)work;
  Field *field = w->base.field;
  switch (*seq) {
    case 0: {
      FixCamera(&w->base);
      const VEC_Vec rise = {0, RISE_HEIGHT, 0};
      AddTask(field, FieldActorSpinTask_CreatePlayer(field, RISE_FRAMES, 3));
      FieldTask *move = AddTask(field, FieldActorMoveTask_CreatePlayer(field, RISE_FRAMES, &rise));
      // The fade hangs on the move, so the screen stays visible for the whole 24-frame rise.
      AddTask(field, FieldFadeTask_Create(field, FADE_KIND_BOTH, 0, 16, 1), move);
      QJL_SndSEPlay(SE_RISE);
      return Next(seq);
    }
    // Asks the fade itself as well as the task manager, so the camera is not restored while the
    // screen is still changing.
    case 1: return TasksIdle(field) && !QJL_FadeIsRunning() ? Next(seq) : GAME_EVENT_CONTINUE;
    case 2: RestoreCamera(&w->base); return Next(seq);
    default: return GAME_EVENT_FINISHED;
  }
}

}  // namespace QZ_NS

// Departure and arrival animations of the map changes that do not pass a
// door, built from field tasks and a camera zoom, and the field fade task.
#include "m2/field_warp_effect.h"

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m2/actor_event.h"
#include "m2/bg_sys.h"
#include "m2/fade.h"
#include "m2/field_actor.h"
#include "m2/field_camera.h"
#include "m2/field_camera_task.h"
#include "m2/field_g3d.h"
#include "m2/field_g3d_mapper.h"
#include "m2/field_player.h"
#include "m2/field_prop.h"
#include "m2/field_task.h"
#include "m2/field_transition.h"
#include "m2/fieldmap.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/snd.h"
#include "m2/tcb.h"

namespace QZ_NS {

// Animates the player leaving and entering maps through game events, and runs the field fade as a
// task of its own. A callback's early steps queue field tasks and often chain a screen transition,
// its middle steps wait until the task manager is idle, and its last steps put the camera back.
// The camera is handled in one of two ways: a zoom controller that has to be ended, or a saved
// transform type that has to be restored. Leaving a callback early would therefore leave the
// camera changed.
enum : BOOL { WAIT = 0, END = 1 };
enum : u32 {
  FIELD_FADE_HEAP = 4,
  FADE_SLOW_SPEED = 4,
  ESCAPE_EXIT_FRAME = 35,
  DUST_EVERY = 10,
  PULL_ONE_TILE = 60,
  PULL_FAR = 120,
  TILE_SHIFT = 4,
  SINK_FRAMES = 34,
  SINK_ZOOM_FRAMES = 30,
  RISE_FRAMES = 24,
  ARRIVE_SPIN_FRAMES = 60,
  FALL_FRAMES = 40,
  FALL_HEIGHT = 250,
  CAMERA_TRANSFORM_FIXED = 0,
};
// Positions and zooms are fixed-point with 12 fraction bits, so 0x20000 is 32.0 and 0xB4000 is
// 180.0.
enum : s32 {
  ZOOM_STEP = 100 << 12,
  SAND_REACH = 0x20000,
  RISE_HEIGHT = 150 << 12,
  SINK_DEPTH = -(30 << 12),
  SINK_ZOOM = 0xB4000,
  SPIN_DOWN_LIFT = 10 << 12,
};

// Where the player shows above the ground when arriving by quicksand.
QZ_MACHDATA static VEC_Vec sQuicksandArriveOffset;
QZ_ASSET(QZ_GAME_CODE, "field_warp_effect_sQuicksandArriveOffset", sQuicksandArriveOffset, "fx32*3")

static BOOL Next(int *seq) {
  // Returning WAIT after the increment makes the new step run on the next call, not in this one.
  ++*seq;
  return WAIT;
}

// Gives null without a field or without a player, so callers have to test the result before using
// it.
static FieldActor *PlayerActor(Field *field) {
  return field && Field_HasPlayer(field) ? FieldPlayer_GetActor(Field_GetPlayer(field)) : nullptr;
}

// A task that could not be made is left out; the returned task is what a
// later task may wait for.
static FieldTask *Add(Field *field, FieldTask *task, FieldTask *parent = nullptr) {
  FieldTaskManager *tasks = Field_GetTaskManager(field);
  if (task && tasks) FieldTaskManager_AddTask(tasks, task, parent);
  return task;
}

static BOOL Idle(Field *field) {
  // Without a task manager nothing can be pending, so waiting steps pass at once instead of
  // hanging.
  FieldTaskManager *tasks = Field_GetTaskManager(field);
  return !tasks || FieldTaskManager_IsIdle(tasks);
}

static void Dust(Field *field) {
  if (FieldActor *actor = PlayerActor(field)) FldeffDust_Start(actor, Field_GetFieldEffects(field));
}

// ---------------------------------------------------------------- the field fade task

void FieldFadeTCB_Start(GameSystem *system, Field *field, u32 mode, u32 white, u32 noWait) {
  // The work is handed to the task, whose callback frees it when the fade is over.
  FieldFadeWork *w = (FieldFadeWork *)QJL_HeapAlloc(FIELD_FADE_HEAP, sizeof(FieldFadeWork), TRUE);
  w->system = system;
  w->field = field;
  w->white = white;
  w->noWait = noWait;
  w->mode = mode;
  QJL_TCBMgr *mgr = field ? Field_GetTCBMgr(field) : nullptr;
  if (!mgr) {
    // No field running: the fade starts at once and nothing waits for it.
    FieldFadeTCB_Callback(nullptr, w);
    // The direct call ran only the first step, which neither frees the work nor touches the null
    // task, so the work is freed here.
    QJL_HeapFree(w);
    return;
  }
  QJL_TCBMgrAddTask(mgr, FieldFadeTCB_Callback, w, 0);
  // The flag stays set until the callback's last run clears it.
  Field_SetFadeFlag(field, 1);
}

// The first run starts the fade and later runs watch for its end. The task then removes itself and
// frees its work, so neither may be used afterwards.
void FieldFadeTCB_Callback(QJL_TCB *task, void *work) {
  FieldFadeWork *w = (FieldFadeWork *)work;
  if (w->step == 0) {
    // Modes numbered above FIELD_FADE_OUT are the slow ones.
    const s32 speed = w->mode > FIELD_FADE_OUT ? (s32)FADE_SLOW_SPEED : FADE_SPEED_DEFAULT;
    const u32 kind = w->white ? FADE_KIND_WHITE : FADE_KIND_BLACK;
    if (w->mode == FIELD_FADE_IN || w->mode == FIELD_FADE_IN_SLOW) {
      // The set of enabled main screen backgrounds is saved around the display setup and put back,
      // so a fade in shows the same ones as before.
      const u32 mainMask = QJL_BGSysGetEnabledBGsA();
      FieldG2D_SetLCDConfig();
      QJL_BGSysSetEnabledBGsA(mainMask);
      if (w->field) FieldG2D_Prepare3DSurface(w->field);
      // A fade in runs the level from 16 down to 0, and a fade out runs it from 0 up to 16.
      QJL_FadeSet(kind, 16, 0, speed);
    } else {
      QJL_FadeSet(kind, 0, 16, speed);
    }
    w->step = 1;
    return;
  }
  // With noWait equal to 1 the task ends on its second run whether or not the fade is still going;
  // any other value waits for it.
  if (w->noWait != 1 && QJL_FadeIsRunning()) return;
  if (w->field) Field_SetFadeFlag(w->field, 0);
  QJL_TCBRemove(task);
  QJL_HeapFree(w);
}

// ---------------------------------------------------------------- the camera zoom

static FieldCamera *Camera(Field *field) { return field ? Field_GetCameraSystem(field) : nullptr; }

// Departures close in by 100.0; arrivals pull back from 100.0 nearer.
static void StartZoom(Field *field, WarpZoomAnim *z, BOOL arrival) {
  FieldCamera *camera = Camera(field);
  // Without a camera no controller is made, and EndZoom has nothing to undo.
  if (!camera) return;
  z->ctrl = Field_CreateCameraAnimationController(field);
  FieldCameraAnimation &a = z->anim;
  a.frames = CAMERA_ZOOM_FRAMES;
  a.unbind = 1;
  a.boundaryOff = 1;
  FieldCameraAnimationController_SetAnimation(z->ctrl, &a);
  FieldCameraAnimationController_PrepareCamera(z->ctrl);
  // The camera's present place is the end of an arrival but the start of a departure. At a zoom of
  // 300.0 a departure runs from 300.0 to 200.0, and an arrival from 200.0 to 300.0.
  FieldCamera_GetAnimationCoords(camera, arrival ? &a.dst : &a.src);
  if (arrival) {
    a.src = a.dst;
    a.src.zoom -= ZOOM_STEP;
    // Only an arrival starts from somewhere other than the camera's present place, so only it has
    // to commit the source coordinates.
    FieldCameraAnimationController_CommitSrcCoords(z->ctrl);
  } else {
    a.dst = a.src;
    a.dst.zoom -= ZOOM_STEP;
  }
  FieldCameraAnimationController_StartAnimation(z->ctrl);
}

static void EndZoom(WarpZoomAnim *z) {
  // Clearing ctrl at the end makes a second call do nothing.
  if (!z->ctrl) return;
  FieldCameraAnimationController_FinishCamera(z->ctrl);
  FieldCameraAnimationController_FreeAnimation(z->ctrl);
  z->ctrl = nullptr;
}

// Switches the camera to the fixed transform and returns the type it had, which the caller keeps
// for RestoreTransform. Without a camera it returns 0, and restoring then does nothing either.
static u32 SaveTransform(Field *field) {
  FieldCamera *camera = Camera(field);
  if (!camera) return 0;
  const u32 saved = FieldCamera_GetTransformType(camera);
  FieldCamera_ChangeTransformType(camera, CAMERA_TRANSFORM_FIXED);
  return saved;
}

static void RestoreTransform(Field *field, u32 saved) {
  if (FieldCamera *camera = Camera(field)) FieldCamera_ChangeTransformType(camera, saved);
}

// ---------------------------------------------------------------- departures

static GameEvent *Make(GameEvent *, GameSystem *system, GameEventFunc callback, u32 size) {
  // The parent that the factories pass along is not used; the event is created with none.
  return GameEvent_Create(system, nullptr, callback, size);
}

static GameEvent *MakeEscape(GameEvent *parent, GameSystem *system, Field *field, u32 seasonChanged,
                             GameEventFunc callback) {
  GameEvent *event = Make(parent, system, callback, sizeof(EscapeRopeWork));
  EscapeRopeWork *w = (EscapeRopeWork *)GameEvent_GetData(event);
  w->system = system;
  w->field = field;
  w->seasonChanged = seasonChanged;
  return event;
}

GameEvent *EventEscapeRope_Create(GameEvent *parent, GameSystem *system, Field *field, u32 seasonChanged) {
  return MakeEscape(parent, system, field, seasonChanged, EventEscapeRope_Callback);
}
GameEvent *EventDig_Create(GameEvent *parent, GameSystem *system, Field *field, u32 seasonChanged) {
  return MakeEscape(parent, system, field, seasonChanged, EventDig_Callback);
}

// Both departures share these steps. Digging adds an actor effect and a sound, and passes 4
// instead of 3 to the accelerating spin.
static BOOL EscapeSteps(GameEvent *event, int *seq, EscapeRopeWork *w, BOOL dig) {
  switch (*seq) {
  case 0:
    if (dig) {
      Add(w->field, FieldActorEffectTask_Create(w->field, PlayerActor(w->field), 40, 6));
      QJL_SndSEPlay(SE_DIG);
    }
    // The inner Add runs first and its task becomes the parent, so the steady spin waits for the
    // accelerating one.
    Add(w->field, FieldActorSpinTask_CreatePlayer(w->field, 20, 5),
        Add(w->field, FieldActorSpinTask_CreatePlayerAccel(w->field, 20, dig ? 4 : 3)));
    StartZoom(w->field, &w->zoom, FALSE);
    return Next(seq);
  case 1:
    // The counter is raised before the test, so 35 calls wait and the 36th chains the transition.
    // This is a fixed delay that does not ask whether the spins are done.
    if (++w->frames <= ESCAPE_EXIT_FRAME) return WAIT;
    // A change of season takes the plain fade in place of the white one.
    GameEvent_ChainNext(event, CallFieldMapEntranceOutTransitionDefault(w->system, w->field,
                                                          w->seasonChanged ? TRANSITION_FADE : TRANSITION_FADE_WHITE, 0));
    return Next(seq);
  case 2:
    if (!Idle(w->field)) return WAIT;
    QJL_SndSEPlay(SE_ESCAPE_EXIT);
    return Next(seq);
  // The zoom controller is released only here, after the tasks have gone idle and the exit sound
  // has been started.
  default: EndZoom(&w->zoom); return END;
  }
}

BOOL EventEscapeRope_Callback(GameEvent *event, int *seq, void *work) {
  return EscapeSteps(event, seq, (EscapeRopeWork *)work, FALSE);
}
BOOL EventDig_Callback(GameEvent *event, int *seq, void *work) {
  return EscapeSteps(event, seq, (EscapeRopeWork *)work, TRUE);
}

GameEvent *EventTeleportEffect_Create(GameEvent *parent, GameSystem *system, Field *field, u32 soundChoice) {
  GameEvent *event = Make(parent, system, EventTeleportEffect_Callback, sizeof(TeleportWork));
  TeleportWork *w = (TeleportWork *)GameEvent_GetData(event);
  w->system = system;
  w->field = field;
  w->soundChoice = soundChoice;
  return event;
}

BOOL EventTeleportEffect_Callback(GameEvent *, int *seq, void *work) {
  TeleportWork *w = (TeleportWork *)work;
  switch (*seq) {
  case 0:
    Add(w->field, FieldActorSpinTask_CreatePlayer(w->field, 20, 5),
        Add(w->field, FieldActorSpinTask_CreatePlayerAccel(w->field, 20, 3)));
    // The fade out has the 30 frame wait as its parent, so the spin is seen for a while before the
    // screen starts to go.
    Add(w->field, FieldFadeTask_Create(w->field, 3, 0, 16, 1), Add(w->field, FieldWaitTask_Create(w->field, 30)));
    QJL_SndSEPlay(w->soundChoice ? SE_TELEPORT_MOVE : SE_TELEPORT_PLAIN);
    StartZoom(w->field, &w->zoom, FALSE);
    return Next(seq);
  case 1:
    if (!Idle(w->field)) return WAIT;
    return Next(seq);
  default: EndZoom(&w->zoom); return END;
  }
}

struct RiseWork {
  GameSystem *system;
  Field *field;
  u32 savedTransform;
};

GameEvent *EventDig_CreateRisingSpin(GameEvent *parent, GameSystem *system, Field *field) {
  GameEvent *event = Make(parent, system, EventDig_RunRisingSpin, sizeof(RiseWork));
  RiseWork *w = (RiseWork *)GameEvent_GetData(event);
  w->system = system;
  w->field = field;
  return event;
}

// The player spins and rises 150.0 over the same 24 frames, under a fixed camera transform that is
// restored at the end.
BOOL EventDig_RunRisingSpin(GameEvent *, int *seq, void *work) {
  RiseWork *w = (RiseWork *)work;
  switch (*seq) {
  case 0: {
    w->savedTransform = SaveTransform(w->field);
    Add(w->field, FieldActorSpinTask_CreatePlayer(w->field, RISE_FRAMES, 3));
    const VEC_Vec up = {0, RISE_HEIGHT, 0};
    // The move is the fade's parent, so the screen fades only after the player has risen.
    Add(w->field, FieldFadeTask_Create(w->field, 3, 0, 16, 1),
        Add(w->field, FieldActorMoveTask_CreatePlayer(w->field, RISE_FRAMES, &up)));
    QJL_SndSEPlay(SE_TELEPORT_PLAIN);
    return Next(seq);
  }
  case 1:
    // The task list and the screen fade are tested separately, and both have to be finished before
    // the camera is put back.
    if (!Idle(w->field) || QJL_FadeIsRunning()) return WAIT;
    return Next(seq);
  case 2: RestoreTransform(w->field, w->savedTransform); return Next(seq);
  default: return END;
  }
}

// ---------------------------------------------------------------- quicksand

GameEvent *EventQuicksandDrawIn_Create(GameEvent *parent, GameSystem *system, Field *field, const VEC_Vec *centre) {
  GameEvent *event = Make(parent, system, EventQuicksandDrawIn_Callback, sizeof(QuicksandWork));
  QuicksandWork *w = (QuicksandWork *)GameEvent_GetData(event);
  w->system = system;
  w->field = field;
  // The centre is copied, so the caller's vector need not outlive this call.
  w->centre = *centre;
  return event;
}

// Drops the 12 fraction bits and then divides by 16 to get tile numbers before subtracting. It
// thus counts tile borders: 15.0 and 16.0 are one tile apart, while 16.0 and 31.0 are none.
static u32 TileDistance(FX_fx32 a, FX_fx32 b) {
  const s32 d = ((a >> 12) >> TILE_SHIFT) - ((b >> 12) >> TILE_SHIFT);
  return (u32)(d < 0 ? -d : d);
}

// On the centre's own tile there is no pull. A neighbouring tile, diagonals included, takes 60
// frames, and two or more tiles along either axis take 120.
u32 EventQuicksand_PullFrames(const VEC_Vec *player, const VEC_Vec *centre) {
  const u32 dx = TileDistance(player->x, centre->x), dz = TileDistance(player->z, centre->z);
  if (dx == 0 && dz == 0) return 0;
  return dx > 1 || dz > 1 ? PULL_FAR : PULL_ONE_TILE;
}

static FieldPropSystem *Props(Field *field) {
  FieldG3DMapper *mapper = field ? Field_GetG3DMapper(field) : nullptr;
  return mapper ? FieldG3DMapper_GetBMSystem(mapper) : nullptr;
}

// Looks in a square reaching 32.0 to each side of the centre and takes the first prop found. If
// there is none, the event goes on without a sand animation.
static void TakeSandProp(QuicksandWork *w) {
  FieldPropSystem *props = Props(w->field);
  if (!props) return;
  const FieldPropSearchArea area = {w->centre.x - SAND_REACH, w->centre.x + SAND_REACH, w->centre.z - SAND_REACH,
                                    w->centre.z + SAND_REACH};
  u32 count = 0;
  FieldChunkPropHolder **found = FieldPropSystem_FindPropsInArea(props, &area, 0, &count);
  if (count) {
    FieldPropHandle *handle = FieldPropSystem_CreateHandleFromExisting(props, found[0]);
    if (handle) FieldPropHandle_CallAnmCmd(handle, 0, FIELD_PROP_ANM_ONCE);
    w->prop = handle;
  }
  // The result array is freed whether or not it held a prop.
  QJL_HeapFree(found);
}

static void WalkInPlace(Field *field) {
  FieldActor *actor = PlayerActor(field);
  // A new command is given only when none is set, so a running step is not cut off.
  if (!actor || FldAct_CheckAcmdSet(actor)) return;
  const u32 held = GCTX_HIDGetHeldKeys();
  s32 code = -1;
  // The order decides when several keys are held: up wins over down, then left, then right. The
  // four commands are numbered in that same order.
  if (held & KEY_UP) code = ACMD_WALK_IN_PLACE_UP;
  else if (held & KEY_DOWN) code = ACMD_WALK_IN_PLACE_UP + 1;
  else if (held & KEY_LEFT) code = ACMD_WALK_IN_PLACE_UP + 2;
  else if (held & KEY_RIGHT) code = ACMD_WALK_IN_PLACE_UP + 3;
  if (code >= 0) FldAct_SetAcmd(actor, (u16)code);
}

BOOL EventQuicksandDrawIn_Callback(GameEvent *, int *seq, void *work) {
  QuicksandWork *w = (QuicksandWork *)work;
  switch (*seq) {
  case 0: w->savedTransform = SaveTransform(w->field); return Next(seq);
  case 1:
    QJL_SEPlayKeepVol(SE_SAND, QJL_SndSeqGetPlayerIndex(SE_SAND));
    TakeSandProp(w);
    return Next(seq);
  case 2: {
    // Starting from the centre means that with no player the distance is 0 and the pull is
    // skipped.
    VEC_Vec at = w->centre;
    if (w->field && Field_HasPlayer(w->field)) FieldPlayer_GetWPos(Field_GetPlayer(w->field), &at);
    const u32 frames = EventQuicksand_PullFrames(&at, &w->centre);
    w->frames = 0;
    if (frames == 0) {
      *seq = 4;
      return WAIT;
    }
    Add(w->field, FieldPlayerMoveTask_Create(w->field, frames, &w->centre));
    *seq = 3;
    return WAIT;
  }
  case 3:
    // The animation is a single run, so it is started again whenever it has gone idle; this keeps
    // the sand moving throughout the pull.
    if (w->prop && FieldPropHandle_IsAnmIdle((FieldPropHandle *)w->prop, 0))
      FieldPropHandle_CallAnmCmd((FieldPropHandle *)w->prop, 0, FIELD_PROP_ANM_ONCE);
    WalkInPlace(w->field);
    // The counter is raised after the test, so dust appears on the first call and then on every
    // tenth.
    if (w->frames++ % DUST_EVERY == 0) Dust(w->field);
    if (!Idle(w->field)) return WAIT;
    *seq = 4;
    return WAIT;
  case 4: {
    QJL_SndSEPlay(SE_SAND_SINK);
    if (FieldActor *actor = PlayerActor(w->field)) SetActorMovementFlag(actor, ACTOR_MOVE_SAND);
    const VEC_Vec down = {0, SINK_DEPTH, 0};
    // Sinking and spinning both take 34 frames, while the fade out waits for the 30 frame camera
    // zoom and so begins just before they end.
    Add(w->field, FieldActorMoveTask_CreatePlayer(w->field, SINK_FRAMES, &down));
    Add(w->field, FieldActorSpinTask_CreatePlayer(w->field, SINK_FRAMES, 5));
    Add(w->field, FieldFadeTask_Create(w->field, 3, 0, 16, 0),
        Add(w->field, FieldCameraMoveTaskZoom_Create(w->field, SINK_ZOOM_FRAMES, SINK_ZOOM)));
    return Next(seq);
  }
  case 5:
    if (!Idle(w->field)) return WAIT;
    return Next(seq);
  default:
    // Undoes what the first steps set up: the looping sand sound's player is stopped, the camera
    // type restored and the prop handle, if there is one, freed.
    QJL_SndPlayerStop(QJL_SndSeqGetPlayerIndex(SE_SAND));
    RestoreTransform(w->field, w->savedTransform);
    if (w->prop) FieldPropHandle_Free((FieldPropHandle *)w->prop);
    w->prop = nullptr;
    return END;
  }
}

// ---------------------------------------------------------------- arrivals

struct SimpleArriveWork {
  GameSystem *system;
  Field *field;
  u32 savedTransform;
};

static GameEvent *MakeSimple(GameEvent *parent, GameSystem *system, Field *field, GameEventFunc callback) {
  GameEvent *event = Make(parent, system, callback, sizeof(SimpleArriveWork));
  SimpleArriveWork *w = (SimpleArriveWork *)GameEvent_GetData(event);
  w->system = system;
  w->field = field;
  return event;
}

GameEvent *EventQuicksandArrive_Create(GameEvent *parent, GameSystem *system, Field *field) {
  return MakeSimple(parent, system, field, EventQuicksandArrive_Callback);
}

// Places the player above the ground, facing down, and lets it fall while the camera transform is
// fixed. The offset is set before the entrance transition is chained, so the player is already
// raised when it begins.
BOOL EventQuicksandArrive_Callback(GameEvent *event, int *seq, void *work) {
  SimpleArriveWork *w = (SimpleArriveWork *)work;
  switch (*seq) {
  case 0:
    w->savedTransform = SaveTransform(w->field);
    if (FieldActor *actor = PlayerActor(w->field)) {
      SetActorWPosOffset(actor, &sQuicksandArriveOffset);
      FldAct_SetAcmd(actor, ACMD_FACE_DOWN);
    }
    GameEvent_ChainNext(event, CallFieldMapEntranceInTransition(w->system, w->field, TRANSITION_FADE, 1, 1, 0, 0));
    Add(w->field, FieldActorFallTask_Create(w->field, PlayerActor(w->field), FALL_FRAMES, FALL_HEIGHT));
    return Next(seq);
  case 1:
    if (!Idle(w->field)) return WAIT;
    return Next(seq);
  case 2: RestoreTransform(w->field, w->savedTransform); return Next(seq);
  default: return END;
  }
}

// The season values matter only when seasonChanged is set; the smoke arrival passes zeros for all
// three.
static GameEvent *MakeArrive(GameEvent *parent, GameSystem *system, Field *field, u32 seasonChanged, u32 firstSeason,
                             u32 lastSeason, GameEventFunc callback) {
  GameEvent *event = Make(parent, system, callback, sizeof(WarpArriveWork));
  WarpArriveWork *w = (WarpArriveWork *)GameEvent_GetData(event);
  w->system = system;
  w->field = field;
  w->seasonChanged = seasonChanged;
  w->firstSeason = firstSeason;
  w->lastSeason = lastSeason;
  return event;
}

GameEvent *EventQuicksandArrive_CreateSpinZoom(GameEvent *parent, GameSystem *system, Field *field, u32 seasonChanged,
                                               u32 firstSeason, u32 lastSeason) {
  return MakeArrive(parent, system, field, seasonChanged, firstSeason, lastSeason, EventQuicksandArrive_RunSpinZoom);
}
GameEvent *EventQuicksandArrive_CreateSpinZoomAlt(GameEvent *parent, GameSystem *system, Field *field,
                                                  u32 seasonChanged, u32 firstSeason, u32 lastSeason) {
  return MakeArrive(parent, system, field, seasonChanged, firstSeason, lastSeason,
                    EventQuicksandArrive_RunSpinZoomAlt);
}
GameEvent *EventQuicksandArrive_CreateSpinZoomSmoke(GameEvent *parent, GameSystem *system, Field *field) {
  return MakeArrive(parent, system, field, 0, 0, 0, EventQuicksandArrive_RunSpinZoomSmoke);
}

// Starts the slowing spin and the zoom together. It must run once per arrival, because each call
// to StartZoom makes a controller and EndZoom releases only the one stored last.
static void StartArrivalSpin(WarpArriveWork *w) {
  Add(w->field, FieldActorSpinTask_CreatePlayerDeaccel(w->field, ARRIVE_SPIN_FRAMES, 8, 1));
  StartZoom(w->field, &w->zoom, TRUE);
}

// Handed to the season fade event as its callback with the arrival's work as the argument, so that
// work has to stay alive until the fade has called it.
void EventQuicksandArrive_OnScoreboardEnd(void *work) { StartArrivalSpin((WarpArriveWork *)work); }

// States 0-1 of the spin arrivals: the camera's delay is finished first.
static BOOL FinishDelay(int *seq, WarpArriveWork *w) {
  FieldCamera *camera = Camera(w->field);
  if (*seq == 0) {
    if (camera) FieldCamera_FinishDelay(camera);
    return Next(seq);
  }
  // A missing camera counts as having no delay, so the arrival is not held up.
  if (camera && FieldCamera_IsDelayActive(camera)) return WAIT;
  return Next(seq);
}

// The spin is started from one of two places. Without a season change step 2 starts it, and with
// one the season fade chained in step 3 does so through its callback.
static BOOL SpinZoomSteps(GameEvent *event, int *seq, WarpArriveWork *w) {
  switch (*seq) {
  case 0:
  case 1: return FinishDelay(seq, w);
  case 2:
    if (!w->seasonChanged) StartArrivalSpin(w);
    return Next(seq);
  case 3:
    if (w->seasonChanged)
      GameEvent_ChainNext(event, EventGameTransition_CreateSeasonFadeInEventWithCallback(
                       w->system, w->field, w->firstSeason, w->lastSeason, EventQuicksandArrive_OnScoreboardEnd, w));
    else
      GameEvent_ChainNext(event, CallFieldMapEntranceInTransition(w->system, w->field, TRANSITION_FADE_WHITE, 1, 1, 0, 0));
    return Next(seq);
  case 4:
    // Waits for the arrival spin before the zoom controller is released in the last step.
    if (!Idle(w->field)) return WAIT;
    return Next(seq);
  default: EndZoom(&w->zoom); return END;
  }
}

BOOL EventQuicksandArrive_RunSpinZoom(GameEvent *event, int *seq, void *work) {
  return SpinZoomSteps(event, seq, (WarpArriveWork *)work);
}
BOOL EventQuicksandArrive_RunSpinZoomAlt(GameEvent *event, int *seq, void *work) {
  return SpinZoomSteps(event, seq, (WarpArriveWork *)work);
}

// Follows the same course as the other spin arrivals but has no season branch, uses the plain
// fade, and raises dust once the spin is over.
BOOL EventQuicksandArrive_RunSpinZoomSmoke(GameEvent *event, int *seq, void *work) {
  WarpArriveWork *w = (WarpArriveWork *)work;
  switch (*seq) {
  case 0:
  case 1: return FinishDelay(seq, w);
  case 2: StartArrivalSpin(w); return Next(seq);
  case 3:
    GameEvent_ChainNext(event, CallFieldMapEntranceInTransition(w->system, w->field, TRANSITION_FADE, 1, 1, 0, 0));
    return Next(seq);
  case 4:
    if (!Idle(w->field)) return WAIT;
    Dust(w->field);
    return Next(seq);
  default: EndZoom(&w->zoom); return END;
  }
}

GameEvent *EventQuicksandArrive_CreateMoveAnime(GameEvent *parent, GameSystem *system, Field *field) {
  return MakeSimple(parent, system, field, EventQuicksandArrive_RunMoveAnime);
}

BOOL EventQuicksandArrive_RunMoveAnime(GameEvent *event, int *seq, void *work) {
  SimpleArriveWork *w = (SimpleArriveWork *)work;
  // The actor is looked up again on each call rather than kept in the work.
  FieldActor *actor = PlayerActor(w->field);
  switch (*seq) {
  case 0:
    w->savedTransform = SaveTransform(w->field);
    if (actor) FldAct_SetAcmd(actor, ACMD_FALL_START);
    GameEvent_ChainNext(event, CallFieldMapEntranceInTransition(w->system, w->field, TRANSITION_FADE, 1, 1, 0, 0));
    return Next(seq);
  case 1:
    // Without an actor there is no command to wait for, so this step passes at once. With one, the
    // command is ended explicitly before moving on.
    if (actor && !FldAct_CheckAcmdEnd(actor)) return WAIT;
    if (actor) FldAct_EndAcmd(actor);
    return Next(seq);
  case 2: RestoreTransform(w->field, w->savedTransform); return Next(seq);
  default: return END;
  }
}

GameEvent *EventPlayerSpinDown_Create(GameEvent *parent, GameSystem *system, Field *field) {
  return MakeSimple(parent, system, field, EventPlayerSpinDown_Callback);
}

BOOL EventPlayerSpinDown_Callback(GameEvent *event, int *seq, void *work) {
  SimpleArriveWork *w = (SimpleArriveWork *)work;
  switch (*seq) {
  case 0: {
    w->savedTransform = SaveTransform(w->field);
    const VEC_Vec lift = {0, SPIN_DOWN_LIFT, 0};
    // The player is lifted by 10.0 before the entrance transition is chained.
    if (FieldActor *actor = PlayerActor(w->field)) SetActorWPosOffset(actor, &lift);
    GameEvent_ChainNext(event, CallFieldMapEntranceInTransition(w->system, w->field, TRANSITION_FADE, 1, 1, 0, 0));
    Add(w->field, FieldActorSpinTask_CreatePlayer(w->field, RISE_FRAMES, 3));
    const VEC_Vec up = {0, RISE_HEIGHT, 0};
    // This is the same upward vector as in the rising spin, but with a frame count of -24 instead
    // of 24. The sign alone tells the two moves apart, so it must not be dropped.
    Add(w->field, FieldActorMoveTask_CreatePlayer(w->field, -(s32)RISE_FRAMES, &up));
    return Next(seq);
  }
  case 1:
    if (!Idle(w->field)) return WAIT;
    return Next(seq);
  case 2:
    // Dust and the landing sound wait for the idle test of the step before, so they come after
    // both the spin and the move have finished.
    Dust(w->field);
    QJL_SndSEPlay(SE_SPIN_LAND);
    return Next(seq);
  case 3: RestoreTransform(w->field, w->savedTransform); return Next(seq);
  default: return END;
  }
}

} // namespace QZ_NS

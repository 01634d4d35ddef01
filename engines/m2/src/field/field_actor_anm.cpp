// A field actor moved along a recorded curve for cut-scenes. The curve runs
// in an async process so it advances every field frame while the script
// goes on; the actor is flagged as moved from outside while it plays.
#include "m2/field_actor_anm.h"

#include "host/asset.h"
#include "base/machine_mem.h"
#include "m2/field_actor.h"
#include "m2/field_player.h"
#include "m2/field_script.h"
#include "m2/fieldmap.h"
#include "m2/g3d_curve.h"
#include "m2/game_system.h"
#include "m2/scrcmd.h"
#include "m2/scrcmd_actor.h"
#include "m2/script_env.h"
#include "m2/script_work.h"
#include "m2/services.h"
#include "m2/vm.h"

namespace QZ_NS {

// Plays a recorded curve on one actor from an async process whose work block holds the actor, the
// loaded curve and a base position. Play loads a curve and writes its first pose, then each update
// steps it and writes the next pose until the curve ends and is freed. The script commands go in
// the order init, play, wait, free, and pass the process along in the script work. A separate
// event pins an actor to its place for a few frames.
QZ_MACHDATA u8 FIELD_ACTOR_ANM_IS_ALLOW_MOVE_ON_END[FIELD_ACTOR_ANM_COUNT];
QZ_MACHDATA static u32 sProcPriority[1];
QZ_ASSET(QZ_GAME_CODE, "field_actor_anm_FIELD_ACTOR_ANM_IS_ALLOW_MOVE_ON_END", FIELD_ACTOR_ANM_IS_ALLOW_MOVE_ON_END, "u8")
QZ_ASSET(QZ_GAME_CODE, "field_actor_anm_sProcPriority", sProcPriority, "u32")

QZ_MACHDATA FieldAsyncProcDesc FIELD_ACTOR_ANM_ASYNC_PROC_TEMPLATE = {
    0, (u16)sizeof(FieldActorAnmWork), nullptr, nullptr, FieldActorAnmProc_Update, FieldActorAnmProc_Draw};

namespace {

// Angles are whole degrees with 12 fraction bits, so ROT_90 is 90 * 4096 = 368640.
enum : s32 {
  FX_ONE = 1 << 12,
  ROT_0 = 0,
  ROT_90 = 90 * FX_ONE,
  ROT_180 = 180 * FX_ONE,
  ROT_270 = 270 * FX_ONE,
};
enum : u32 { DIR_UP = 0, DIR_DOWN = 1, DIR_LEFT = 2, DIR_RIGHT = 3, HOLD_FRAMES = 3 };

// A null process gives null work. Play, free and the wait test rely on this when init found no
// actor.
FieldActorAnmWork *WorkOf(FieldAsyncProc *proc) {
  return proc ? (FieldActorAnmWork *)FieldAsyncProc_GetData(proc) : nullptr;
}

// -1 leaves the facing as it is.
s32 DirectionOf(FX_fx32 rotY) {
  // Only exact quarter turns match. Both 368640 and -1105920 (90 and -270 degrees) give DIR_RIGHT,
  // while 45 or 360 degrees gives -1.
  switch (rotY) {
  case ROT_0: return DIR_DOWN;
  case ROT_90:
  case -ROT_270: return DIR_RIGHT;
  case ROT_180:
  case -ROT_180: return DIR_UP;
  case ROT_270:
  case -ROT_90: return DIR_LEFT;
  default: return -1;
  }
}

// Lives in the event's own data, so the position outlasts the command that took it.
struct HoldWork {
  s32 frame;
  FieldActor *actor;
  VEC_Vec pos;
};

Field *FieldOf(FieldScriptEnv *env) {
  ScriptWork *work = FieldScriptEnv_GetScriptWork(env);
  return work ? ScriptWork_GetFieldWork(work) : nullptr;
}

// A null event lets the script run on in the same frame instead of waiting for something that
// would not finish.
u32 CallEvent(FieldScriptEnv *env, GameEvent *event) {
  if (!event) return SCRCMD_CONTINUE;
  ScriptWork_CallEvent(FieldScriptEnv_GetScriptWork(env), event);
  return SCRCMD_WAIT;
}

} // namespace

// Returns null for an unknown actor before any process is added, so there is nothing to undo. The
// base position is copied and the caller's vector may be a local.
FieldAsyncProc *FieldActorAnmProc_Create(Field *field, u16 actorId, const VEC_Vec *basePos, HeapID heap) {
  FieldActor *actor = FindFieldActor(Field_GetActorSystem(field), actorId);
  if (!actor) return nullptr;
  // The template is built with priority 0; the real value comes from loaded data and must be in
  // place before the process is added.
  FIELD_ACTOR_ANM_ASYNC_PROC_TEMPLATE.priority = sProcPriority[0];
  FieldAsyncProc *proc = FieldAsyncProcManager_AddProc(-1, Field_GetAsyncProcMgr(field), &FIELD_ACTOR_ANM_ASYNC_PROC_TEMPLATE);
  FieldActorAnmWork *w = WorkOf(proc);
  if (!w) return nullptr;
  w->actor = actor;
  w->proc = proc;
  // Play and free both release a curve that is not null, so this must be null before either runs.
  w->curve = nullptr;
  w->basePos = *basePos;
  w->heapId = heap;
  w->number = 0;
  w->playing = 0;
  return proc;
}

void FieldActorAnmProc_Free(FieldAsyncProc *proc) {
  FieldActorAnmWork *w = WorkOf(proc);
  if (!w) return;
  // The curve pointer is kept in the process's work, so the curve is released before the process
  // ends.
  if (w->curve) QJL_G3DCurveFree(w->curve);
  w->curve = nullptr;
  FieldAsyncProc_End(proc);
}

void FieldActorAnmProc_CommitTransform(FieldActorAnmWork *w) {
  VEC_Vec t{}, r{};
  // Curve positions are offsets from the base: a base x of 65536 and a curve x of 4096 put the
  // actor at 69632. Position and facing are each left alone when the curve gives no value for
  // them.
  if (QJL_G3DCurveGetNowTranslation(w->curve, &t)) {
    const VEC_Vec pos{t.x + w->basePos.x, t.y + w->basePos.y, t.z + w->basePos.z};
    SetActorWPosValue(w->actor, &pos);
  }
  if (QJL_G3DCurveGetNowRotation(w->curve, &r)) {
    const s32 dir = DirectionOf(r.y);
    if (dir >= 0) ChangeActorDirection(w->actor, dir);
  }
}

void FieldActorAnmProc_Play(FieldAsyncProc *proc, u8 number) {
  FieldActorAnmWork *w = WorkOf(proc);
  if (!w) return;
  // The old curve goes first because the new one loads into the same buffer in the work.
  if (w->curve) QJL_G3DCurveFree(w->curve);
  // Cleared before loading, so a failed load leaves the process idle and a wait on it ends at
  // once.
  w->playing = 0;
  w->curve = QJL_G3DCurveCreateToLoadBuffer(w->heapId, FIELD_ACTOR_ANM_CURVE_ARC, number, FIELD_ACTOR_ANM_CURVE_WINDOW,
                                            w->buffer, FIELD_ACTOR_ANM_BUFFER_SIZE);
  if (!w->curve) return;  // a curve that does not fit plays nothing
  w->playing = 1;
  w->number = number;
  // Puts the actor on the first pose now instead of one update later.
  FieldActorAnmProc_CommitTransform(w);
  SetActorMovementFlag(w->actor, FLDACT_MOVE_FLAG_OUTSIDE);
}

// Returns 1 when no curve plays or there is no work, and 0 while one plays. The wait event passes
// this on as its "finished" result.
u32 FieldActorAnmProc_IsPlaying(FieldAsyncProc *proc) {
  FieldActorAnmWork *w = WorkOf(proc);
  return !w || !w->playing;
}

void FieldActorAnmProc_Update(FieldAsyncProc *, Field *, void *work) {
  FieldActorAnmWork *w = (FieldActorAnmWork *)work;
  if (!w || !w->playing) return;
  // A true result means the curve has ended. No pose is taken from it then, so the actor stays
  // where the last frame put it.
  if (QJL_G3DCurveFrameStepLoop(w->curve, FX_ONE)) {
    QJL_G3DCurveFree(w->curve);
    w->curve = nullptr;
    w->playing = 0;
    VEC_Vec pos;
    CopyActorWPos(w->actor, &pos);
    // Frames in play set the position through SetActorWPosValue alone; the end hands the final
    // position and facing to SetActorWPosAll.
    SetActorWPosAll(w->actor, &pos, GetActorFaceDir(w->actor));
    // The range test guards the table read. A number beyond the table leaves the outside-movement
    // flag set, as a zero entry does.
    if (w->number < FIELD_ACTOR_ANM_COUNT && FIELD_ACTOR_ANM_IS_ALLOW_MOVE_ON_END[w->number])
      ClearActorMovementFlag(w->actor, FLDACT_MOVE_FLAG_OUTSIDE);
  } else {
    FieldActorAnmProc_CommitTransform(w);
  }
  FldAct_InvokeUpdateCallback(w->actor);
}

void FieldActorAnmProc_Draw(FieldAsyncProc *, Field *, void *) {}

GameEvent *EventActorAnmProcWait_Create(GameSystem *system, FieldAsyncProc *proc) {
  GameEvent *event = GameEvent_Create(system, nullptr, EventActorAnmProcWait_Callback, sizeof(FieldAsyncProc *));
  *(FieldAsyncProc **)GameEvent_GetData(event) = proc;
  return event;
}

BOOL EventActorAnmProcWait_Callback(GameEvent *, int *, void *work) {
  return FieldActorAnmProc_IsPlaying(*(FieldAsyncProc **)work) ? TRUE : FALSE;
}

GameEvent *EventActorHold_Create(GameSystem *system, FieldActor *actor) {
  GameEvent *event = GameEvent_Create(system, nullptr, EventActorHold_Callback, sizeof(HoldWork));
  HoldWork *w = (HoldWork *)GameEvent_GetData(event);
  w->frame = 0;
  w->actor = actor;
  CopyActorWPos(actor, &w->pos);
  return event;
}

// The position is written again on each call, before the count. With a sequence value starting at
// 0, the third call returns TRUE.
BOOL EventActorHold_Callback(GameEvent *, int *seq, void *work) {
  HoldWork *w = (HoldWork *)work;
  SetActorWPosValue(w->actor, &w->pos);
  return ++*seq >= (int)HOLD_FRAMES ? TRUE : FALSE;
}

u32 Scrcmd_FieldActorAnimation_ActorAnimationInit(VM *vm, FieldScriptEnv *env) {
  const u16 id = ScriptReadAny(vm, env);
  Field *field = FieldOf(env);
  FieldPlayer *player = field ? Field_GetPlayer(field) : nullptr;
  if (!player) return SCRCMD_CONTINUE;
  VEC_Vec base;
  // The base is the player's position, not that of the animated actor, so curves are relative to
  // the player at init.
  FieldPlayer_GetWPos(player, &base);
  FieldAsyncProc *proc = FieldActorAnmProc_Create(field, id, &base, Field_GetHeapID(field));
  ScriptWork_SetActorAnmProc(FieldScriptEnv_GetScriptWork(env), proc);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_FieldActorAnimation_ActorAnimationPlay(VM *vm, FieldScriptEnv *env) {
  const u16 number = ScriptReadAny(vm, env);
  // The number is cut to 8 bits: 300 would play 44.
  FieldActorAnmProc_Play((FieldAsyncProc *)ScriptWork_GetActorAnmProc(FieldScriptEnv_GetScriptWork(env)), (u8)number);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_FieldActorAnimation_ActorAnimationWait(VM *, FieldScriptEnv *env) {
  FieldAsyncProc *proc = (FieldAsyncProc *)ScriptWork_GetActorAnmProc(FieldScriptEnv_GetScriptWork(env));
  ScriptWork_CallEvent(FieldScriptEnv_GetScriptWork(env), EventActorAnmProcWait_Create(FieldScriptEnv_GetGameSystem(env), proc));
  return SCRCMD_WAIT;
}

u32 Scrcmd_FieldActorAnimation_ActorAnimationFree(VM *, FieldScriptEnv *env) {
  ScriptWork *work = FieldScriptEnv_GetScriptWork(env);
  FieldActorAnmProc_Free((FieldAsyncProc *)ScriptWork_GetActorAnmProc(work));
  // Later play, wait or free commands then get null and do nothing with the ended process.
  ScriptWork_SetActorAnmProc(work, nullptr);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_ActorMove_ActorHoldPos(VM *vm, FieldScriptEnv *env) {
  FieldActor *actor = FindScriptActor(env, ScriptReadAny(vm, env));
  if (!actor) return SCRCMD_CONTINUE;
  return CallEvent(env, EventActorHold_Create(FieldScriptEnv_GetGameSystem(env), actor));
}

} // namespace QZ_NS

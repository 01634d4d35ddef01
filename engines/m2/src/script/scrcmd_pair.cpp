// Pair system commands: an actor of the map becomes the follower (actor
// 254 on the follow movement), tells its ally trainer, is stopped and let
// go by scenes, and turns back into an ordinary actor.
#include "m2/field_actor.h"
#include "m2/field_follow.h"
#include "m2/field_script.h"
#include "m2/game_data.h"
#include "m2/script_env.h"
#include "m2/scrcmd.h"
#include "m2/vm.h"

namespace QZ_NS {

static FldActSys *Actors(FieldScriptEnv *env) { return GameData_GetActorSystem(FieldScriptEnv_GetGameData(env)); }

u32 Scrcmd_PairSys_ActorPairSet(VM *vm, FieldScriptEnv *env) {
  const u16 id = ScriptReadAny(vm, env);
  const u16 slot = ScriptReadAny(vm, env);
  const u16 persistent = ScriptReadAny(vm, env);
  const u16 ally = ScriptReadAny(vm, env);
  const u16 script = ScriptReadAny(vm, env);
  GameData *gd = FieldScriptEnv_GetGameData(env);
  FieldActor *actor = FindFieldActor(Actors(env), id);
  if (!actor) return SCRCMD_WAIT;
  const u16 chosen = script ? script : FldAct_GetSCRID(actor);
  // A follower already there keeps its record; the actor changes anyway.
  setupNpcFollower(gd, slot, persistent, id, FldAct_GetObjCode(actor), chosen, ally);
  ChangeActorMoveCodeSeq(actor, FOLLOW_MOVE_CODE);
  ChangeActorUID(actor, FOLLOW_ACTOR_ID);
  SetActorSCRID(actor, chosen);
  if (persistent == 1) SetActorFlag32(actor, 1);
  return SCRCMD_WAIT;
}

u32 Scrcmd_PairSys_ActorPairEnd(VM *vm, FieldScriptEnv *env) {
  const u16 script = ScriptReadAny(vm, env);
  const u16 moveCode = ScriptReadAny(vm, env);
  GameData *gd = FieldScriptEnv_GetGameData(env);
  if (FieldActor *actor = FindFieldActor(Actors(env), FOLLOW_ACTOR_ID)) {
    SetActorSCRID(actor, script);
    ChangeActorMoveCodeSeq(actor, moveCode);
    if (!GetFollowWkIsPersistent(gd)) ChangeActorUID(actor, GetFollowActorOriginActorID(gd));
    SetActorFlag32(actor, 0);
    SetActorFlag8000(actor, 1);
  }
  ShutdownFollowWork(gd);
  return SCRCMD_WAIT;
}

u32 Scrcmd_PairSys_ActorPairGetTrID(VM *vm, FieldScriptEnv *env) {
  u16 *result = ScriptReadVar(vm, env);
  *result = (u16)GetNowFollowerAllyTrID(FieldScriptEnv_GetGameData(env));
  return SCRCMD_WAIT;
}

u32 Scrcmd_PairSys_ActorPairSetMoveEnable(VM *vm, FieldScriptEnv *env) {
  const u8 enable = VM_Read8(vm);
  if (FieldActor *actor = FindFieldActor(Actors(env), FOLLOW_ACTOR_ID)) {
    if (enable) EnableActorMovement(actor);
    else DisableActorMovement(actor);
  }
  return SCRCMD_WAIT;
}

} // namespace QZ_NS

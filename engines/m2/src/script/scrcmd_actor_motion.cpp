// The player and actor motions that ordinary move commands cannot give:
// form-change sequences, turns toward a trigger, vertical slides, jumps,
// straight moves, rail slides, the teleport spin and the fall from the sky.
// Work goes to field tasks and game events; commands on an actor that is
// not there do nothing.
#include "m2/scrcmd.h"

#include "host/asset.h"
#include "base/machine_mem.h"
#include "m2/actor_event.h"
#include "m2/event_data.h"
#include "m2/field_actor.h"
#include "m2/field_actor_task.h"
#include "m2/field_event_check.h"
#include "m2/field_player.h"
#include "m2/field_script.h"
#include "m2/field_task.h"
#include "m2/fieldmap.h"
#include "m2/game_data.h"
#include "m2/script_env.h"
#include "m2/script_event.h"
#include "m2/script_work.h"
#include "m2/scrcmd_actor.h"
#include "m2/services.h"
#include "m2/snd.h"
#include "m2/vm.h"

namespace QZ_NS {

// Each command reads its operands from the script, finds the player or a script actor, and starts
// the motion by one of three routes. Work added through AddTask runs beside the script, which
// continues at once; a game event passed to CallEvent holds the script with SCRCMD_WAIT; a form
// change is stepped by a native callback until it reports done. Two further commands start nothing
// and only write player state to a script variable. Operands are read before a command can leave
// early, so the script's read position does not depend on whether an actor was found.
enum : u32 { TURN_DIRECTIONS = 4, TURN_LIST_WORDS = 4 };

// Two-entry move-command lists, {code, count} then the end, one per facing.
QZ_MACHDATA u16 ACMD_QUEUE_TURN_N_8F[TURN_LIST_WORDS];
QZ_MACHDATA u16 ACMD_QUEUE_TURN_S_8F[TURN_LIST_WORDS];
QZ_MACHDATA u16 ACMD_QUEUE_TURN_W_8F[TURN_LIST_WORDS];
QZ_MACHDATA u16 ACMD_QUEUE_TURN_E_8F[TURN_LIST_WORDS];
// The trigger kinds looked for under the player, in order: north, south,
// west, east.
QZ_MACHDATA static u16 sTurnTriggerIds[TURN_DIRECTIONS];
QZ_ASSET(QZ_GAME_CODE, "scrcmd_actor_motion_ACMD_QUEUE_TURN_N_8F", ACMD_QUEUE_TURN_N_8F, "u16")
QZ_ASSET(QZ_GAME_CODE, "scrcmd_actor_motion_ACMD_QUEUE_TURN_S_8F", ACMD_QUEUE_TURN_S_8F, "u16")
QZ_ASSET(QZ_GAME_CODE, "scrcmd_actor_motion_ACMD_QUEUE_TURN_W_8F", ACMD_QUEUE_TURN_W_8F, "u16")
QZ_ASSET(QZ_GAME_CODE, "scrcmd_actor_motion_ACMD_QUEUE_TURN_E_8F", ACMD_QUEUE_TURN_E_8F, "u16")
QZ_ASSET(QZ_GAME_CODE, "scrcmd_actor_motion_sTurnTriggerIds", sTurnTriggerIds, "u16")

namespace {

enum : u16 { SE_TELEPORT_SPIN = 1654 };
enum : s16 { PLAYER_ACTOR_ID = 255 };
constexpr FX_fx32 kWorldUnit = 4096;
constexpr FX_fx32 kFallStartHeight = 250 * kWorldUnit;

Field *FieldOf(FieldScriptEnv *env) {
  ScriptWork *work = FieldScriptEnv_GetScriptWork(env);
  return work ? ScriptWork_GetFieldWork(work) : nullptr;
}

// A null script work, field or player comes out as null here, so callers need only one test.
FieldPlayer *PlayerOf(FieldScriptEnv *env) {
  Field *field = FieldOf(env);
  return field ? Field_GetPlayer(field) : nullptr;
}

void AddTask(Field *field, FieldTask *task) { FieldTaskManager_AddTask(Field_GetTaskManager(field), task, nullptr); }

// Starts the event in front of the script; waits only when there is one.
u32 CallEvent(FieldScriptEnv *env, GameEvent *event) {
  if (!event) return SCRCMD_CONTINUE;
  ScriptWork_CallEvent(FieldScriptEnv_GetScriptWork(env), event);
  return SCRCMD_WAIT;
}

// The centre of tile (x, z) at height y tiles.
VEC_Vec TileCentre(u16 x, u16 y, u16 z) {
  // A tile is 16 world units, or 65536, wide. Tile 5 gives 5 * 65536 + 32768 = 360448, which is 88
  // units. Only x and z get the half tile; y stays on the level itself. The shift is done in u32
  // because a large u16 promoted to int could overflow.
  return {(FX_fx32)(((u32)x << 16) + 0x8000), (FX_fx32)((u32)y << 16), (FX_fx32)(((u32)z << 16) + 0x8000)};
}

// Runs again for each wait until it returns nonzero. A missing player counts as finished, so the
// script is not left waiting on a sequence that nothing steps.
int ScriptNative_WaitPlayerSpecialSequence(VM *, FieldScriptEnv *env) {
  FieldPlayer *player = PlayerOf(env);
  return !player || FieldPlayer_StepFormChange(player);
}

u32 PlayerMoveToY(VM *vm, FieldScriptEnv *env) {
  const u16 reverse = ScriptReadAny(vm, env), frames = ScriptReadAny(vm, env);
  const u16 distance = ScriptReadAny(vm, env), upwards = ScriptReadAny(vm, env);
  Field *field = FieldOf(env);
  FieldPlayer *player = field ? Field_GetPlayer(field) : nullptr;
  FieldActor *actor = player ? FieldPlayer_GetActor(player) : nullptr;
  if (!actor) return SCRCMD_CONTINUE;
  // The sign of the count carries the direction of play: 16 frames with reverse set become -16.
  const s32 count = reverse ? -(s32)frames : (s32)frames;
  // Distance is in whole world units, not tiles: 3 with upwards at 0 gives -12288. Even 65535
  // units fit in 32 bits.
  const VEC_Vec v{0, (FX_fx32)distance * (upwards ? kWorldUnit : -kWorldUnit), 0};
  AddTask(field, FieldActorMoveTask_CreateAbs(field, count, &v, actor));
  return SCRCMD_CONTINUE;
}

// The case numbers must agree with the order of sTurnTriggerIds and with the values
// GetActorFaceDir returns, since the caller uses one number for all three.
const u16 *TurnList(u32 dir) {
  switch (dir) {
  case 0: return ACMD_QUEUE_TURN_N_8F;
  case 1: return ACMD_QUEUE_TURN_S_8F;
  case 2: return ACMD_QUEUE_TURN_W_8F;
  case 3: return ACMD_QUEUE_TURN_E_8F;
  default: return nullptr;
  }
}

} // namespace

u32 Scrcmd_FieldActor_PlayerSetSpecialSequence(VM *vm, FieldScriptEnv *env) {
  const u16 sequence = VM_Read16(vm);
  FieldPlayer *player = PlayerOf(env);
  if (!player) return SCRCMD_CONTINUE;
  FieldPlayer_SetSpecialSeq(player, sequence);
  // The first step is taken here, after the sequence is set, so a change that is done at once
  // costs the script no wait. Otherwise the callback takes the remaining steps.
  if (FieldPlayer_StepFormChange(player)) return SCRCMD_CONTINUE;
  VM_SetNativeCallback(vm, ScriptNative_WaitPlayerSpecialSequence);
  return SCRCMD_WAIT;
}

u32 Scrcmd_FieldActor_PlayerMoveToYAsync(VM *vm, FieldScriptEnv *env) { return PlayerMoveToY(vm, env); }
// Takes the same four operands and acts exactly as the command above; a change to PlayerMoveToY
// reaches both.
u32 Scrcmd_FieldActor_PlayerMoveToYAsync_0248(VM *vm, FieldScriptEnv *env) { return PlayerMoveToY(vm, env); }

u32 Scrcmd_FieldActor_PlayerTurnByTrigger(VM *, FieldScriptEnv *env) {
  Field *field = FieldOf(env);
  FieldPlayer *player = field ? Field_GetPlayer(field) : nullptr;
  FieldActor *actor = player ? FieldPlayer_GetActor(player) : nullptr;
  if (!actor) return SCRCMD_CONTINUE;
  GameData *gd = FieldScriptEnv_GetGameData(env);
  EventData *ed = GameData_GetEventData(gd);
  VEC_Vec pos;
  FieldPlayer_GetWPos(player, &pos);
  // North is also the answer when no trigger matches or there is no event data, so the player then
  // turns north.
  u32 dir = 0;
  // The first match wins: with both a south and a west trigger under the player, the loop stops at
  // 1, south.
  for (u32 i = 0; ed && i < TURN_DIRECTIONS; i++)
    if (FindTriggerAtPosGrid(ed, GameData_GetEventWork(gd), &pos, sTurnTriggerIds[i])) {
      dir = i;
      break;
    }
  // A player who already faces the right way needs no event, and the script goes on without a
  // wait.
  if (GetActorFaceDir(actor) == dir) return SCRCMD_CONTINUE;
  const u16 *list = TurnList(dir);
  if (!list) return SCRCMD_CONTINUE;
  return CallEvent(env, EventActionCall_Create(FieldScriptEnv_GetGameSystem(env), field, PLAYER_ACTOR_ID, list));
}

u32 Scrcmd_FieldActor_PlayerGetExState(VM *vm, FieldScriptEnv *env) {
  u16 *result = ScriptReadVar(vm, env);
  FieldPlayer *player = PlayerOf(env);
  const u32 state = player ? FieldPlayer_GetExState(player) : 0;
  // Only states 1 to 3 are passed on; a state of 4, like a missing player, reads as 0.
  if (result) *result = state >= 1 && state <= 3 ? (u16)state : 0;
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_FieldActor_CheckPlayerFormModel(VM *vm, FieldScriptEnv *env) {
  u16 *result = ScriptReadVar(vm, env);
  FieldPlayer *player = PlayerOf(env);
  if (result) *result = player ? (u16)FieldPlayer_CheckFormModel(player) : 0;
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_FieldActor_ActorPlayRailSlipdown(VM *vm, FieldScriptEnv *env) {
  FieldActor *actor = FindScriptActor(env, ScriptReadAny(vm, env));
  Field *field = FieldOf(env);
  if (!actor || !field) return SCRCMD_CONTINUE;
  return CallEvent(env, EventRailSlipdown_CreateActor(FieldScriptEnv_GetGameSystem(env), field, actor));
}

u32 Scrcmd_FieldActor_ActorJumpToGPos(VM *vm, FieldScriptEnv *env) {
  FieldActor *actor = FindScriptActor(env, ScriptReadAny(vm, env));
  const u16 x = ScriptReadAny(vm, env), y = ScriptReadAny(vm, env), z = ScriptReadAny(vm, env);
  if (!actor) return SCRCMD_CONTINUE;
  VEC_Vec start;
  // The start is the actor's position now, in world units, so the jump also works from a spot that
  // is not a tile centre.
  CopyActorWPos(actor, &start);
  const VEC_Vec target = TileCentre(x, y, z);
  return CallEvent(env, EventActorJump_Create(FieldScriptEnv_GetGameSystem(env), actor, &start, &target));
}

u32 Scrcmd_FieldActor_ActorMoveLinear(VM *vm, FieldScriptEnv *env) {
  FieldActor *actor = FindScriptActor(env, ScriptReadAny(vm, env));
  const u16 x = ScriptReadAny(vm, env), y = ScriptReadAny(vm, env), z = ScriptReadAny(vm, env);
  // The frame count follows the three tile coordinates in the script and is read even when the
  // actor is missing.
  const u16 frames = ScriptReadAny(vm, env);
  if (!actor) return SCRCMD_CONTINUE;
  VEC_Vec start;
  CopyActorWPos(actor, &start);
  const VEC_Vec target = TileCentre(x, y, z);
  return CallEvent(env, EventActorLinearMove_Create(FieldScriptEnv_GetGameSystem(env), actor, &start, &target, frames));
}

u32 Scrcmd_FieldActor_ActorPlayTeleportSeq(VM *vm, FieldScriptEnv *env) {
  FieldActor *actor = FindScriptActor(env, ScriptReadAny(vm, env));
  Field *field = FieldOf(env);
  if (!actor || !field) return SCRCMD_CONTINUE;
  QJL_SndSEPlay(SE_TELEPORT_SPIN);
  // Spin and rise are separate tasks on the same actor, both given 24; change the two together.
  // The script does not wait for either.
  AddTask(field, FieldActorSpinTask_Create(field, 24, 3, actor));
  const VEC_Vec up{0, 150 * kWorldUnit, 0};
  AddTask(field, FieldActorMoveTask_CreateRel(field, 24, &up, actor));
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_FieldActor_ActorFallDownToXZ(VM *vm, FieldScriptEnv *env) {
  FieldActor *actor = FindScriptActor(env, ScriptReadAny(vm, env));
  const u16 x = ScriptReadAny(vm, env), z = ScriptReadAny(vm, env), dir = ScriptReadAny(vm, env);
  Field *field = FieldOf(env);
  if (!actor || !field) return SCRCMD_CONTINUE;
  VEC_Vec pos = TileCentre(x, 0, z);
  // The height lookup starts from a point 250 units up, as the ground height is not known yet.
  pos.y = kFallStartHeight;
  FX_fx32 height = 0;
  // A failed lookup puts the landing place at height 0 instead of using whatever was left in the
  // variable.
  if (!GetHeightFromMap(actor, &pos, &height)) height = 0;
  pos.y = height;
  // The grid level drops the part below one tile, while the world position set next keeps it:
  // height 163840 is 40 units, so the level is 2 and pos.y stays at 40 units.
  SetActorGPos(actor, x, height / 16 / 4096, z, dir);
  SetActorWPosValue(actor, &pos);
  const VEC_Vec none{0, 0, 0};
  // An offset left from an earlier motion would shift the actor away from the landing spot.
  SetActorWPosOffset(actor, &none);
  // The actor already stands at its landing place when the fall task is added; the 250 matches the
  // units in kFallStartHeight.
  AddTask(field, FieldActorFallTask_Create(field, actor, 40, 250));
  return SCRCMD_CONTINUE;
}

} // namespace QZ_NS

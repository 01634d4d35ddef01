// The commands of a trainer's script: walk an approaching trainer up to
// the player, start the battle against one or two trainers, read how it
// ended, pick the trainer's message types and mark it beaten. A battle runs
// as a field task over the script's; the result checks yield all the same.
#include <cstdio>

#include "f/black_out.h"
#include "f/encounter.h"
#include "f/field_battle_dto.h"
#include "f/field_music.h"
#include "f/field_system.h"
#include "f/map_object.h"
#include "f/save_data.h"
#include "f/script.h"
#include "f/script_commands.h"
#include "f/services.h"
#include "f/sound_bgm.h"
#include "f/system_flags.h"
#include "f/trainer_sight.h"
#include "f/vars_flags.h"

namespace QZ_NS {

// Runs trainer scripts from the approach to the aftermath. The approach commands work on the
// script manager's two trainer entries: one starts the walking task and stores it there, another
// polls it and frees it when done. The battle commands hand the encounter a pointer to the
// manager's battle result, which the later checks read back, so those checks mean something only
// after a battle has ended. The remaining commands work out the trainer from the running script's
// id, or from the object that started the script when they set or test the defeated flag.
enum : u32 {
  TRAINER_SECOND_OF_DOUBLE = 5000,
  TRAINER_MEMBERS = 7,
};

namespace {

ScriptManager *Manager(ScriptContext *context) { return FieldSystem_GetScriptManager(context->fieldSystem); }

// Any nonzero `which` selects the second entry, so the index can't leave the pair. Null means that
// no script manager exists, and callers must test for it.
ScriptApproachingTrainer *Approaching(ScriptContext *context, u16 which) {
  ScriptManager *manager = Manager(context);
  return manager ? &manager->trainers[which != 0 ? 1 : 0] : nullptr;
}

// The slot lives in the script manager, so it outlasts the command that starts the battle and can
// be read by commands that run after it.
s32 *ResultSlot(ScriptContext *context) {
  return (s32 *)FieldSystem_GetScriptMemberPtr(context->fieldSystem, SCRIPT_MANAGER_BATTLE_RESULT);
}

// A missing slot reads as 0, so the result checks then judge the value 0 instead of following a
// null pointer.
u32 BattleResult(ScriptContext *context) {
  const s32 *result = ResultSlot(context);
  return result ? (u32)*result : 0;
}

u16 RunningScriptId(ScriptContext *context) {
  const u16 *id = (u16 *)FieldSystem_GetScriptMemberPtr(context->fieldSystem, SCRIPT_MANAGER_ACTIVE_SCRIPT_ID);
  return id ? *id : 0;
}

// The object the script was started from, or null with a line.
MapObject *Target(ScriptContext *context) {
  // The member is itself a pointer, so this is the address of a pointer and both levels are tested
  // before use.
  MapObject **target =
      (MapObject **)FieldSystem_GetScriptMemberPtr(context->fieldSystem, SCRIPT_MANAGER_TARGET_OBJECT);
  if (target && *target) return *target;
  std::fprintf(stderr, "qzport: " QZ_NS_STR ": script %u: no object started the script; its trainer flag is left\n",
               context->scriptId);
  return nullptr;
}

// var, var, var: the message types of the running trainer script by
// single, first or second of a double battle.
BOOL MessageTypes(ScriptContext *context, const u16 (&types)[3][3]) {
  // All three destinations are taken in script order before anything is written.
  u16 *a = ScriptContext_GetVarPointer(context);
  u16 *b = ScriptContext_GetVarPointer(context);
  u16 *c = ScriptContext_GetVarPointer(context);
  const u16 scriptId = RunningScriptId(context);
  const u16 trainer = Script_GetTrainerID(scriptId);
  // A single battle takes row 0 whatever the script id. For a double battle, id 4999 takes row 1
  // and id 5000 takes row 2, which with ScrCmd_GetTrainerMessageTypes gives 7, 9 and 10.
  const u32 row = !Script_IsTrainerDoubleBattle(trainer) ? 0 : scriptId < TRAINER_SECOND_OF_DOUBLE ? 1 : 2;
  *a = types[row][0], *b = types[row][1], *c = types[row][2];
  return FALSE;
}

// var: `check` of the battle result; yields.
BOOL ResultCheck(ScriptContext *context, BOOL (*check)(u32)) {
  *ScriptContext_GetVarPointer(context) = (u16)(check(BattleResult(context)) ? 1 : 0);
  return TRUE;
}

}  // namespace

BOOL ScrCmd_StartApproachingTrainerTask(ScriptContext *context) {
  ScriptApproachingTrainer *t = Approaching(context, ScriptContext_GetVar(context));
  if (!t) return FALSE;
  if (!t->object) {
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": script %u: no approaching trainer registered; none walks\n",
                 context->scriptId);
    return FALSE;
  }
  // Worked out from the entry that was picked, since the operand has already been consumed and may
  // be any nonzero number; an operand of 5 gives 1 here.
  const u32 which = t == &Manager(context)->trainers[1] ? 1 : 0;
  // The task is kept in the entry so that ScrCmd_CheckIsApproachingTrainerTaskDone can find it,
  // poll it and free it.
  t->task = TrainerEncounter_StartApproachingTrainerTask(context->fieldSystem, t->object,
                                                         context->fieldSystem->playerAvatar, (s32)t->direction,
                                                         (s32)t->sightDistance, (s32)t->trainerType, (s32)which);
  return FALSE;
}

// Polls once per call and yields each time; it does not pause the script itself. While the trainer
// walks the answer is 0, so the script has to ask again until it reads 1.
BOOL ScrCmd_CheckIsApproachingTrainerTaskDone(ScriptContext *context) {
  ScriptApproachingTrainer *t = Approaching(context, ScriptContext_GetVar(context));
  u16 *done = ScriptContext_GetVarPointer(context);
  *done = 0;
  // An entry without a task counts as done, so a script is not left waiting for a trainer that
  // never set off.
  if (t && t->task) {
    if (!TrainerEncounter_IsApproachingTrainerTaskDone((SysTask *)t->task)) return TRUE;
    TrainerEncounter_FreeApproachingTrainerTask((SysTask *)t->task);
    // Cleared once freed, so that another check answers 1 without touching the old task.
    t->task = nullptr;
  }
  *done = 1;
  return TRUE;
}

BOOL ScrCmd_GetApproachingTrainerType(ScriptContext *context) {
  u16 *result = ScriptContext_GetVarPointer(context);
  ScriptApproachingTrainer *t = Approaching(context, 0);  // always the first trainer's
  *result = (u16)(t ? t->trainerType : 0);
  return FALSE;
}

BOOL ScrCmd_GetApproachingTrainerID(ScriptContext *context) {
  ScriptApproachingTrainer *t = Approaching(context, ScriptContext_GetVar(context));
  u16 *result = ScriptContext_GetVarPointer(context);
  *result = (u16)(t ? t->trainerId : 0);
  return FALSE;
}

BOOL ScrCmd_GetTrainerID(ScriptContext *context) {
  *ScriptContext_GetVarPointer(context) = Script_GetTrainerID(RunningScriptId(context));
  return FALSE;
}

BOOL ScrCmd_StartTrainerBattle(ScriptContext *context) {
  const u16 first = ScriptContext_GetVar(context);
  const u16 second = ScriptContext_GetVar(context);
  VarsFlags *vars = SaveData_GetVarsFlags(context->fieldSystem->saveData);
  // The stored partner id counts only while the partner flag is set; otherwise 0 is passed.
  const u16 partner = SystemFlag_CheckHasPartner(vars) ? SystemVars_GetPartnerTrainerID(vars) : 0;
  Encounter_NewVsTrainer(context->task, first, second, partner, ENCOUNTER_HEAP, ResultSlot(context));
  return TRUE;
}

// The partner comes from the script here, not from the saved partner, and is the first operand
// although the encounter call takes it after the two opponents.
BOOL ScrCmd_StartTagBattle(ScriptContext *context) {
  const u16 partner = ScriptContext_GetVar(context);
  const u16 first = ScriptContext_GetVar(context);
  const u16 second = ScriptContext_GetVar(context);
  Encounter_NewVsTrainer(context->task, first, second, partner, ENCOUNTER_HEAP, ResultSlot(context));
  return TRUE;
}

BOOL ScrCmd_GetTrainerMessageTypes(ScriptContext *context) {
  // Rows are single battle, first of a double and second of a double; columns are the command's
  // three result variables in order.
  static const u16 kTypes[3][3] = {{0, 2, 0}, {3, 5, 6}, {7, 9, 10}};
  return MessageTypes(context, kTypes);
}

BOOL ScrCmd_GetTrainerRematchMessageTypes(ScriptContext *context) {
  static const u16 kTypes[3][3] = {{17, 0, 0}, {18, 0, 6}, {19, 0, 10}};
  return MessageTypes(context, kTypes);
}

BOOL ScrCmd_CheckIsTrainerDoubleBattle(ScriptContext *context) {
  *ScriptContext_GetVarPointer(context) =
      (u16)(Script_IsTrainerDoubleBattle(Script_GetTrainerID(RunningScriptId(context))) ? 1 : 0);
  return FALSE;
}

BOOL ScrCmd_PlayTrainerEncounterBGM(ScriptContext *context) {
  Sound_SwapBGM(FieldBGM_GetEyesMeetForTrainer(ScriptContext_GetVar(context)));
  return TRUE;
}

BOOL ScrCmd_BlackOutFromBattle(ScriptContext *context) {
  FieldTask_StartBlackOutFromBattle(context->task);
  return TRUE;
}

// These three differ only in the predicate given to ResultCheck.
BOOL ScrCmd_CheckWonBattle(ScriptContext *context) { return ResultCheck(context, CheckPlayerWonBattle); }
BOOL ScrCmd_CheckLostBattle(ScriptContext *context) { return ResultCheck(context, CheckPlayerLostBattle); }
BOOL ScrCmd_CheckDidNotCapture(ScriptContext *context) { return ResultCheck(context, CheckPlayerDidNotCaptureWildVren); }

BOOL ScrCmd_GetBattleResult(ScriptContext *context) {
  *ScriptContext_GetVarPointer(context) = (u16)BattleResult(context);
  return TRUE;
}

// Takes no operands: trainer 1 alone, with 0 for the second opponent and the partner. The result
// still lands in the usual slot.
BOOL ScrCmd_StartDummyTrainerBattle(ScriptContext *context) {
  Encounter_NewVsTrainer(context->task, 1, 0, 0, ENCOUNTER_HEAP, ResultSlot(context));
  return TRUE;
}

BOOL ScrCmd_SetTargetTrainerDefeated(ScriptContext *context) {
  // The flag is keyed by the object's local id cut to 16 bits. ScrCmd_GoToIfTargetTrainerDefeated
  // looks it up by the same key, so the two must change together.
  if (MapObject *target = Target(context))
    Script_SetTrainerDefeated(context->fieldSystem, (u16)MapObject_GetLocalID(target));
  return FALSE;
}

BOOL ScrCmd_GoToIfTargetTrainerDefeated(ScriptContext *context) {
  // Read before any test, so that when no jump is taken the script goes on after the operand
  // instead of running into it.
  const s32 offset = (s32)ScriptContext_ReadWord(context);
  MapObject *target = Target(context);
  // Without a target object the trainer counts as not defeated and the script falls through.
  if (!target || !Script_IsTrainerDefeated(context->fieldSystem, (u16)MapObject_GetLocalID(target))) return FALSE;
  ScriptContext_Jump(context, ScriptContext_Offset(context, offset));
  return TRUE;
}

}  // namespace QZ_NS

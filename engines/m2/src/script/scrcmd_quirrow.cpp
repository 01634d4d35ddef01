// The trial house commands: thin steps over the examination work kept in
// the game data, and over the facility's events.
#include "m2/quirrow.h"

#include "m2/field_script.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/record.h"
#include "m2/scrcmd.h"
#include "m2/script_env.h"
#include "m2/script_event.h"
#include "m2/services.h"

namespace QZ_NS {

// Script commands that drive a trial house visit: they take their operands from the VM, pass them
// to the Quirrow functions and tell the script either to go on or to wait for an event. The shared
// state is one QuirrowWk, reached through a pointer slot in the game data, so it outlasts a single
// command; QuirrowWorkInit has to fill that slot before the commands that use the work can have an
// effect. Commands that start an event go through Run, while the rank and the record mask are
// reached without the work.
static GameSystem *System(FieldScriptEnv *env) { return FieldScriptEnv_GetGameSystem(env); }
// Gives the slot itself, not the work in it, because QuirrowWorkInit has to write the new pointer
// back into the game data.
static void **WorkSlot(FieldScriptEnv *env) { return GetQuirrowWkPPtr(FieldScriptEnv_GetGameData(env)); }
static QuirrowWk *Work(FieldScriptEnv *env) { return (QuirrowWk *)*WorkSlot(env); }
static RecordBlock *Records(FieldScriptEnv *env) {
  return (RecordBlock *)GameData_GetRecords(FieldScriptEnv_GetGameData(env));
}

// Commands that need the work do nothing without it; their results read 0.
static u32 Run(FieldScriptEnv *env, GameEvent *event) {
  // A null event, whether for want of the work or because the creator gave none, must not make the
  // script wait, as there would be nothing to wait for.
  if (!event) return SCRCMD_CONTINUE;
  ScriptWork_CallEvent(FieldScriptEnv_GetScriptWork(env), event);
  return SCRCMD_WAIT;
}

u32 Scrcmd_Quirrow_QuirrowWorkInit(VM *, FieldScriptEnv *env) {
  void **slot = WorkSlot(env);
  // A filled slot is kept, so running the command twice neither leaks the first work nor loses
  // what it holds.
  if (!*slot) *slot = CreateQuirrowWk(System(env));
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Quirrow_QuirrowWorkDelete(VM *, FieldScriptEnv *env) {
  QuirrowWorkDelete(System(env), WorkSlot(env));
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Quirrow_QuirrowPrepareParty(VM *vm, FieldScriptEnv *env) {
  const u16 mode = ScriptReadAny(vm, env);
  Quirrow_SetBattleMode(Work(env), mode);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Quirrow_QuirrowCallTeamSelect(VM *vm, FieldScriptEnv *env) {
  const u16 type = ScriptReadAny(vm, env);
  const u16 box = ScriptReadAny(vm, env);
  u16 *result = ScriptReadVar(vm, env);
  QuirrowWk *work = Work(env);
  // Without the work no event is started that could write the result, so it is zeroed here to give
  // the script a definite value.
  if (!work) {
    *result = 0;
    return SCRCMD_CONTINUE;
  }
  return Run(env, CallQuirrowTeamSelect(System(env), work, type, box != 0, result));
}

u32 Scrcmd_Quirrow_QuirrowSetTrainer(VM *vm, FieldScriptEnv *env) {
  const u16 index = ScriptReadAny(vm, env);
  u16 *result = ScriptReadVar(vm, env);
  QuirrowWk *work = Work(env);
  *result = work ? (u16)Quirrow_LoadTrainer(System(env), work, index) : 0;
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Quirrow_QuirrowMsgDisp(VM *vm, FieldScriptEnv *env) {
  const u16 first = ScriptReadAny(vm, env);
  const u16 second = ScriptReadAny(vm, env);
  QuirrowWk *work = Work(env);
  return Run(env, work ? Quirrow_CreateTrainerMsgEvent(System(env), work, first, second) : nullptr);
}

u32 Scrcmd_Quirrow_QuirrowStartBattle(VM *, FieldScriptEnv *env) {
  QuirrowWk *work = Work(env);
  return Run(env, work ? CallQuirrowBattle(System(env), work) : nullptr);
}

u32 Scrcmd_Quirrow_QuirrowSetDownloadMode(VM *vm, FieldScriptEnv *env) {
  const u16 flag = ScriptReadAny(vm, env);
  if (QuirrowWk *work = Work(env)) Quirrow_SetSelectionFlag(work, flag);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Quirrow_QuirrowSetBattleTestRank(VM *vm, FieldScriptEnv *env) {
  const u16 rank = ScriptReadAny(vm, env);
  RecordSetQuirrowRank(Records(env), rank);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Quirrow_QuirrowGetBattleTestRank(VM *vm, FieldScriptEnv *env) {
  // Only the low byte of the stored rank reaches the script: 0x0103 would read as 3.
  u16 *result = ScriptReadVar(vm, env);
  *result = (u16)(RecordGetQuirrowRank(Records(env)) & 0xFF);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Quirrow_QuirrowDownloadExamination(VM *vm, FieldScriptEnv *env) {
  u16 *result = ScriptReadVar(vm, env);
  QuirrowWk *work = Work(env);
  if (!work) {
    *result = 0;
    return SCRCMD_CONTINUE;
  }
  return Run(env, Quirrow_CreateDeliveryTask(System(env), work, result));
}

u32 Scrcmd_Quirrow_QuirrowCalcPointsStars(VM *vm, FieldScriptEnv *env) {
  u16 *rank = ScriptReadVar(vm, env);
  u16 *points = ScriptReadVar(vm, env);
  // Without the work both variables are set to 0 here, so that the script does not read values
  // left by an earlier command.
  if (QuirrowWk *work = Work(env)) {
    QuirrowCalcPointScore(System(env), work, rank, points);
  } else {
    *rank = 0;
    *points = 0;
  }
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Quirrow_QuirrowGetExaminationType(VM *vm, FieldScriptEnv *env) {
  u16 *result = ScriptReadVar(vm, env);
  QuirrowWk *work = Work(env);
  *result = work ? (u16)Quirrow_GetDeliveryState(System(env), work) : 0;
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Quirrow_QuirrowSaveData(VM *vm, FieldScriptEnv *env) {
  const u16 used = ScriptReadAny(vm, env);
  QuirrowWk *work = Work(env);
  // There is no result variable, so without the work the script simply goes on and is not told
  // that no save event was started.
  return Run(env, work ? Quirrow_CreateSaveTask(System(env), work, used) : nullptr);
}

u32 Scrcmd_Quirrow_QuirrowCallResults(VM *vm, FieldScriptEnv *env) {
  const u16 first = ScriptReadAny(vm, env);
  const u16 second = ScriptReadAny(vm, env);
  return Run(env, CallQuirrowResults(System(env), first, second));
}

u32 Scrcmd_Quirrow_QuirrowGetRecordMask(VM *vm, FieldScriptEnv *env) {
  u16 *result = ScriptReadVar(vm, env);
  *result = (u16)Quirrow_GetRecordSlotsState(System(env));
  return SCRCMD_CONTINUE;
}

} // namespace QZ_NS

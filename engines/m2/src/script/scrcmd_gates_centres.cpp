// The badge gates', the frigate's and the creature centres' zone plug-ins:
// gate checks, the frigate's switches, lights and word entry, and the
// centres' link-battle desk.
#include "m2/scrcmd_gates_centres.h"

#include "base/machine_mem.h"
#include "m2/battle_box.h"
#include "m2/field_script.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/medal_box.h"
#include "m2/record.h"
#include "m2/scr_plugin.h"
#include "m2/script_env.h"
#include "m2/script_work.h"
#include "m2/subway_save.h"
#include "m2/vm.h"

namespace QZ_NS {

namespace {

// Script commands that read their arguments from the VM, act on a zone's gimmick or on the save
// data, and tell the VM whether to go on or wait. Commands that may start an event go through
// CallEvent, which hands it to the script's work and picks the return code. The centres' commands
// share the link-match flags in the RecordSave block, the game data's counter and the running
// records. SetMatchInProgress opens a match and clears the counter, and GetMatchState reads the
// state back by kind. Three tables at the ends of the sections list the commands by position.
enum : u32 {
  MATCH_IN_PROGRESS = 0,
  MATCH_SAME_ADDRESS = 1,
  MATCH_TIMED_OUT = 2,
  MATCH_COUNTER = 3,
  MATCH_RESULT_PENDING = 4,
  // Kind 5 is understood only by SetMatchState and kinds 0 to 3 only by GetMatchState; kind 4 is
  // the one that both accept.
  MATCH_COUNT_LINK = 5,
  RECORD_LINK_MATCHES = 53,
  RECORD_BATTLE_POINTS = 33,
};

GameSystem *Sys(FieldScriptEnv *env) { return FieldScriptEnv_GetGameSystem(env); }
GameData *Data(FieldScriptEnv *env) { return FieldScriptEnv_GetGameData(env); }
// The match flags live in this save block, while the running totals are in the separate
// RecordBlock that Records returns, so a command must pick the right one of the two.
RecordSave *Match(FieldScriptEnv *env) { return SaveControl_GetRecordSave(GameData_GetSaveControl(Data(env))); }
RecordBlock *Records(FieldScriptEnv *env) { return (RecordBlock *)GameData_GetRecords(Data(env)); }

// Hands an event to the script; `waitAnyway` waits even without one.
u32 CallEvent(FieldScriptEnv *env, GameEvent *event, BOOL waitAnyway) {
  if (event) ScriptWork_CallEvent(FieldScriptEnv_GetScriptWork(env), event);
  // The test groups as (event || waitAnyway): with no event, FALSE lets the script continue and
  // TRUE still makes it wait.
  return event || waitAnyway ? SCRCMD_WAIT : SCRCMD_CONTINUE;
}

}  // namespace

// ---------------------------------------------------------------- badge gates

// Both wait a frame even without an event.
u32 Scrcmd_BadgeGate_PlayCheck(VM *vm, FieldScriptEnv *env) {
  const u16 gate = ScriptReadAny(vm, env);
  return CallEvent(env, BadgeGate_CreateCheckEvent(Sys(env), gate), TRUE);
}

u32 Scrcmd_BadgeGate_PlayLastGate(VM *, FieldScriptEnv *env) {
  return CallEvent(env, BadgeGate_CreateLastGateEvent(Sys(env)), TRUE);
}

// 1002 and 1003 are empty: past the table, as an empty slot would be.
QZ_MACHDATA VMCmdFunc BADGE_GATE_SCRIPT_COMMANDS[2] = {
    Scrcmd_BadgeGate_PlayCheck,
    Scrcmd_BadgeGate_PlayLastGate,
};

// ---------------------------------------------------------------- the frigate

u32 Scrcmd_CorvixFrigate_PressSwitch(VM *vm, FieldScriptEnv *env) {
  const u16 sw = VM_Read16(vm);
  return CallEvent(env, GimmickCorvixFrigate_CallSwitchEvent(Sys(env), sw), FALSE);
}

u32 Scrcmd_CorvixFrigate_SetLightsState(VM *vm, FieldScriptEnv *env) {
  const u16 lights = VM_Read16(vm);
  const u16 state = ScriptReadAny(vm, env);
  // Only state 1 passes FALSE; 0, 2 and every other value pass TRUE. This differs from
  // SetSwitchLightState below, where 0 is the value that gives FALSE.
  GimmickCorvixFrigate_SetLightsState(Sys(env), lights, state != 1);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_CorvixFrigate_PlayGroupASecond(VM *vm, FieldScriptEnv *env) {
  GimmickCorvixFrigate_CallPlayGroupASecond(Sys(env), VM_Read16(vm));
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_CorvixFrigate_PlayGroupBSecond(VM *vm, FieldScriptEnv *env) {
  GimmickCorvixFrigate_CallPlayGroupBSecond(Sys(env), VM_Read16(vm));
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_CorvixFrigate_EnterPassword(VM *vm, FieldScriptEnv *env) {
  u16 *result = ScriptReadVar(vm, env);
  // The event receives the script variable's address, not its value. If no event is created, the
  // script carries on without waiting and this command has not touched the variable.
  return CallEvent(env, CorvixFrigate_CreatePasswordEvent(Sys(env), result), FALSE);
}

u32 Scrcmd_CorvixFrigate_GetPasswordIndex(VM *vm, FieldScriptEnv *env) {
  u16 *result = ScriptReadVar(vm, env);
  // Just the low byte of the index reaches the script, and a null variable pointer skips the
  // lookup altogether.
  if (result) *result = (u16)(CorvixFrigate_GetPasswordIndex(GetGameDataPlayerInfo(Data(env))) & 0xFF);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_CorvixFrigate_SetSwitchLightState(VM *vm, FieldScriptEnv *env) {
  const u16 sw = VM_Read16(vm);
  const u16 state = ScriptReadAny(vm, env);
  CorvixFrigateLights_ShowSwitchState(Sys(env), sw, state != 0);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_CorvixFrigate_PlaySwitchAnim(VM *vm, FieldScriptEnv *env) {
  CorvixFrigateLights_PlaySwitchAnim(Sys(env), VM_Read16(vm));
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_CorvixFrigate_PlaySwitchLightAnim(VM *vm, FieldScriptEnv *env) {
  CorvixFrigateLights_PlayLightAnim(Sys(env), VM_Read16(vm));
  return SCRCMD_CONTINUE;
}

// A command's position is its index, so GetPasswordIndex is entry 5; inserting or reordering
// entries would change what existing scripts call.
QZ_MACHDATA VMCmdFunc CORVIX_FRIGATE_SCRIPT_COMMANDS[9] = {
    Scrcmd_CorvixFrigate_PressSwitch,         Scrcmd_CorvixFrigate_SetLightsState,
    Scrcmd_CorvixFrigate_PlayGroupASecond,    Scrcmd_CorvixFrigate_PlayGroupBSecond,
    Scrcmd_CorvixFrigate_EnterPassword,       Scrcmd_CorvixFrigate_GetPasswordIndex,
    Scrcmd_CorvixFrigate_SetSwitchLightState, Scrcmd_CorvixFrigate_PlaySwitchAnim,
    Scrcmd_CorvixFrigate_PlaySwitchLightAnim,
};

// ---------------------------------------------------------------- the centres

s32 VoskelCenter_FindEarnedMedal(FieldScriptEnv *env) {
  // Scans medals upward from 0 and stops at the first whose status is exactly MEDAL_EARNED, so the
  // lowest number wins; -1 means there is none.
  MedalBox *box = SaveControl_GetMedalBox(GameData_GetSaveControl(Data(env)));
  for (u32 m = 0; m < MEDAL_COUNT; m++)
    if (MedalBox_GetMedalStatus(box, m) == MEDAL_EARNED) return (s32)m;
  return -1;
}

u32 Scrcmd_VoskelCenter_GetMatchState(VM *vm, FieldScriptEnv *env) {
  // Both arguments are consumed before the kind is looked at, so an unknown kind still leaves the
  // VM at the next command.
  const u16 kind = ScriptReadAny(vm, env);
  u16 *result = ScriptReadVar(vm, env);
  RecordSave *match = Match(env);
  u32 value;
  switch (kind) {
  case MATCH_IN_PROGRESS: value = RecordSave_IsMatchInProgress(match) & 0xFF; break;
  case MATCH_SAME_ADDRESS: value = RecordSave_IsMacAddressSame(match); break;
  case MATCH_TIMED_OUT: value = RecordSave_IsMatchTimedOut(match); break;
  case MATCH_COUNTER:
    // Reading the counter also uses it up: the value is taken first, then reset, and the reset
    // happens even when the result pointer is null. Only the low byte is kept, so a count of 300
    // reads as 44.
    value = GameData_GetCounter(Data(env)) & 0xFF;
    GameData_ResetCounter(Data(env));
    break;
  case MATCH_RESULT_PENDING: value = RecordSave_IsMatchResultPending(match) & 0xFF; break;
  // An unknown kind leaves the script's variable as it was.
  default: return SCRCMD_CONTINUE;
  }
  if (result) *result = (u16)value;
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_VoskelCenter_SetMatchInProgress(VM *, FieldScriptEnv *env) {
  RecordSave_SetMatchInProgress(Match(env));
  // Clearing the counter here keeps a later MATCH_COUNTER read from picking up a count left from
  // before this match.
  GameData_ResetCounter(Data(env));
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_VoskelCenter_ClearMatchInProgress(VM *, FieldScriptEnv *env) {
  RecordSave_ClearMatchInProgress(Match(env));
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_VoskelCenter_SetMatchState(VM *vm, FieldScriptEnv *env) {
  const u16 kind = ScriptReadAny(vm, env);
  // The value is read for every kind, though MATCH_COUNT_LINK ignores it, because the argument is
  // in the script either way.
  const u16 value = ScriptReadAny(vm, env);
  if (kind == MATCH_RESULT_PENDING) RecordSave_SetMatchResultPending(Match(env), value);
  else if (kind == MATCH_COUNT_LINK) RecordAddOne(Records(env), RECORD_LINK_MATCHES);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_VoskelCenter_AddBattlePoints(VM *vm, FieldScriptEnv *env) {
  const u16 amount = ScriptReadAny(vm, env);
  BSubwayScoreData_AddBattlePoints((BSubwayScoreData *)GameData_GetBSubwayScoreData(Data(env)), amount);
  // The score data is called even for an amount of 0; the lifetime record is touched only when
  // there is something to add.
  if (amount) RecordAdd(Records(env), RECORD_BATTLE_POINTS, amount);
  return SCRCMD_CONTINUE;
}

// The null entries hold places: two commands, three gaps, five commands, three gaps. Removing a
// gap would move GetMatchState from index 5 and shift everything after it.
QZ_MACHDATA VMCmdFunc VOSKEL_CENTER_SCRIPT_COMMANDS[13] = {
    Scrcmd_VoskelCenter_Medal,
    Scrcmd_VoskelCenter_FindEarnedMedal,
    nullptr,
    nullptr,
    nullptr,
    Scrcmd_VoskelCenter_GetMatchState,
    Scrcmd_VoskelCenter_SetMatchInProgress,
    Scrcmd_VoskelCenter_ClearMatchInProgress,
    Scrcmd_VoskelCenter_SetMatchState,
    Scrcmd_VoskelCenter_AddBattlePoints,
    nullptr,
    nullptr,
    nullptr,
};

}  // namespace QZ_NS

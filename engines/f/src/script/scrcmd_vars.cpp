// The commands over script variables and flags, random numbers, the clock
// and the player's records. Variable arithmetic wraps at 16 bits.
#include "f/field_clock.h"
#include "f/field_system.h"
#include "f/game_records.h"
#include "f/math_util.h"
#include "f/player.h"
#include "f/rtc.h"
#include "f/save_data.h"
#include "f/script.h"
#include "f/script_commands.h"
#include "f/services.h"
#include "f/system.h"
#include "f/system_data.h"
#include "f/system_flags.h"
#include "f/vars_flags.h"

#include "host/divzero.h"

namespace QZ_NS {

// Handlers that the script machine calls through its command table. A handler takes its operands
// from the script in a fixed order, each read moving the script position on, then changes a
// variable, flag or record reached through the context's field system. FALSE lets the machine run
// the next command at once; TRUE ends the context's turn, and the script resumes after that
// command on a later run. Flag tests with an inline flag or trainer number leave their answer in
// comparisonResult, while the other queries write into a variable named by an operand.
enum : u16 { GAME_VERSION = 12 };

namespace {

GameRecords *Records(ScriptContext *context) { return SaveData_GetGameRecords(context->fieldSystem->saveData); }

// The destination comes before the bound in the script. With a draw of 1234 and a bound of 100,
// the division's upper 32 bits hold the remainder, so the variable gets 34.
BOOL RandomInto(ScriptContext *context) {
  u16 *var = ScriptContext_GetVarPointer(context);
  const u16 bound = ScriptContext_GetVar(context);
  // A bound of 0 gives the handheld's remainder (0), never a trap.
  *var = (u16)(_u32_div_f(LCRNG_Next(), bound) >> 32);
  // TRUE makes a random draw end the turn, so the command that uses the number runs on a later run
  // of the context.
  return TRUE;
}

}  // namespace

BOOL ScrCmd_SetFlag(ScriptContext *context) {
  FieldSystem_SetFlag(context->fieldSystem, ScriptContext_ReadHalfWord(context));
  return FALSE;
}

BOOL ScrCmd_ClearFlag(ScriptContext *context) {
  FieldSystem_ClearFlag(context->fieldSystem, ScriptContext_ReadHalfWord(context));
  return FALSE;
}

BOOL ScrCmd_CheckFlag(ScriptContext *context) {
  // The answer stays in the context until another command overwrites it, so a conditional command
  // should follow its test closely.
  context->comparisonResult = (u8)FieldSystem_CheckFlag(context->fieldSystem, ScriptContext_ReadHalfWord(context));
  return FALSE;
}

BOOL ScrCmd_CheckFlagFromVar(ScriptContext *context) {
  // The flag number is copied out before the next lookup. Variables without storage share one
  // scratch word that is reset at such a lookup, so a kept pointer could change under the second
  // call.
  const u16 flag = *ScriptContext_GetVarPointer(context);
  u16 *result = ScriptContext_GetVarPointer(context);
  *result = (u16)FieldSystem_CheckFlag(context->fieldSystem, flag);
  return FALSE;
}

BOOL ScrCmd_SetFlagFromVar(ScriptContext *context) {
  FieldSystem_SetFlag(context->fieldSystem, *ScriptContext_GetVarPointer(context));
  return FALSE;
}

BOOL ScrCmd_SetTrainerFlag(ScriptContext *context) {
  // The operand is a literal number when it lies below VARS_FIRST and otherwise names the variable
  // that holds the trainer id.
  Script_SetTrainerDefeated(context->fieldSystem, ScriptContext_GetVar(context));
  return FALSE;
}

BOOL ScrCmd_ClearTrainerFlag(ScriptContext *context) {
  Script_ClearTrainerDefeated(context->fieldSystem, ScriptContext_GetVar(context));
  return FALSE;
}

BOOL ScrCmd_CheckTrainerFlag(ScriptContext *context) {
  context->comparisonResult = (u8)Script_IsTrainerDefeated(context->fieldSystem, ScriptContext_GetVar(context));
  return FALSE;
}

BOOL ScrCmd_AddVar(ScriptContext *context) {
  u16 *var = ScriptContext_GetVarPointer(context);
  // Read in its own statement after the destination, because operand reads move the script
  // position. Adding 3 to 65534 leaves 1.
  const u16 amount = ScriptContext_GetVar(context);
  *var = (u16)(*var + amount);
  return FALSE;
}

BOOL ScrCmd_SubVar(ScriptContext *context) {
  u16 *var = ScriptContext_GetVarPointer(context);
  // Subtracting 3 from 1 leaves 65534, so a script that must not go below zero has to compare
  // first.
  const u16 amount = ScriptContext_GetVar(context);
  *var = (u16)(*var - amount);
  return FALSE;
}

// The value is an inline half-word taken as it stands: a number in the variable id range is
// stored, not looked up.
BOOL ScrCmd_SetVarFromValue(ScriptContext *context) {
  u16 *var = ScriptContext_GetVarPointer(context);
  *var = ScriptContext_ReadHalfWord(context);
  return FALSE;
}

BOOL ScrCmd_SetVarFromVar(ScriptContext *context) {
  u16 *dst = ScriptContext_GetVarPointer(context);
  // The source must be a variable with storage. Any other id reads as 0 here, and that 0 is what
  // reaches the destination.
  const u16 value = *ScriptContext_GetVarPointer(context);
  *dst = value;
  return FALSE;
}

// Differs from ScrCmd_SetVarFromVar in its second operand, which may be a literal: 5 stores 5
// here, while there it is an id without storage and stores 0.
BOOL ScrCmd_Unused_02A(ScriptContext *context) {
  u16 *dst = ScriptContext_GetVarPointer(context);
  *dst = ScriptContext_GetVar(context);
  return FALSE;
}

BOOL ScrCmd_GetPlayerStarterSpecies(ScriptContext *context) {
  *ScriptContext_GetVarPointer(context) =
      SystemVars_GetPlayerStarter(SaveData_GetVarsFlags(context->fieldSystem->saveData));
  return FALSE;
}

BOOL ScrCmd_GetPlayerGender(ScriptContext *context) {
  *ScriptContext_GetVarPointer(context) =
      (u16)TrainerInfo_Gender((const TrainerInfo *)SaveData_GetTrainerInfo(context->fieldSystem->saveData));
  return FALSE;
}

BOOL ScrCmd_GetTimeOfDay(ScriptContext *context) {
  *ScriptContext_GetVarPointer(context) = (u16)FieldSystem_GetTimeOfDay(context->fieldSystem);
  return FALSE;
}

BOOL ScrCmd_GetRandom(ScriptContext *context) { return RandomInto(context); }

BOOL ScrCmd_GetRandom2(ScriptContext *context) { return RandomInto(context); }

BOOL ScrCmd_IncrementGameRecord(ScriptContext *context) {
  GameRecords_IncrementRecordValue(Records(context), ScriptContext_ReadHalfWord(context));
  return FALSE;
}

// Splits a 32-bit record over two variables, upper half first in the script. A record of
// 0x00012345 gives 1 and 0x2345.
BOOL ScrCmd_Unused_1E6(ScriptContext *context) {
  const u16 record = ScriptContext_ReadHalfWord(context);
  const u16 high = ScriptContext_ReadHalfWord(context);
  const u16 low = ScriptContext_ReadHalfWord(context);
  const u32 value = GameRecords_GetRecordValue(Records(context), record);
  // The ids are looked up directly and not through the context's pointer helper, so an id without
  // storage yields null and that half is dropped.
  if (u16 *h = FieldSystem_GetVarPointer(context->fieldSystem, high)) *h = (u16)(value >> 16);
  if (u16 *l = FieldSystem_GetVarPointer(context->fieldSystem, low)) *l = (u16)value;
  return FALSE;
}

BOOL ScrCmd_Unused_1E7(ScriptContext *context) {
  const u16 record = ScriptContext_ReadHalfWord(context);
  const u16 high = ScriptContext_ReadHalfWord(context);
  const u16 low = ScriptContext_ReadHalfWord(context);
  // The mode byte follows the three half-words. It is read whatever its value, so an unknown mode
  // changes no record but still leaves the script at the next command.
  const u8 mode = ScriptContext_ReadByte(context);
  // The halves are inline numbers, not variable ids: 1 and 0x2345 make 0x00012345.
  const u32 value = (u32)high << 16 | low;
  switch (mode) {
  case 0: GameRecords_AddToRecordValue(Records(context), record, value); break;
  case 1: GameRecords_SetRecordValue(Records(context), record, value); break;
  case 2: GameRecords_SetAndLimitRecordValue(Records(context), record, value); break;
  default: break;
  }
  return FALSE;
}

BOOL ScrCmd_GetDayOfWeek(ScriptContext *context) {
  RTC_Date date;
  GetCurrentDate(&date);
  *ScriptContext_GetVarPointer(context) = (u16)date.week;
  return FALSE;
}

BOOL ScrCmd_GetGameVersion(ScriptContext *context) {
  *ScriptContext_GetVarPointer(context) = GAME_VERSION;
  return FALSE;
}

BOOL ScrCmd_IncrementTrainerScore2(ScriptContext *context) {
  GameRecords_IncrementTrainerScore(Records(context), ScriptContext_ReadHalfWord(context));
  return FALSE;
}

BOOL ScrCmd_GetHour(ScriptContext *context) {
  *ScriptContext_GetVarPointer(context) = (u16)FieldSystem_GetHour(context->fieldSystem);
  return FALSE;
}

BOOL ScrCmd_GetYVACartridgeVersion(ScriptContext *context) {
  *ScriptContext_GetVarPointer(context) = gSystem.yvaCartridgeVersion;
  // Unlike the other plain queries here, this one ends the turn once the result is stored.
  return TRUE;
}

BOOL ScrCmd_CheckIsTodayPlayerBirthday(ScriptContext *context) {
  // The result variable is resolved first. The comparison then uses month and day alone, so the
  // year plays no part.
  u16 *result = ScriptContext_GetVarPointer(context);
  RTC_Date date;
  GetCurrentDate(&date);
  const SystemData *data = (const SystemData *)SaveData_GetSystemData(context->fieldSystem->saveData);
  *result = SystemData_GetOwnerBirthMonth(data) == date.month && SystemData_GetOwnerBirthDayOfMonth(data) == date.day;
  return FALSE;
}

BOOL ScrCmd_IncrementTrainerScore(ScriptContext *context) { return ScrCmd_IncrementTrainerScore2(context); }

BOOL ScrCmd_AddToGameRecord(ScriptContext *context) {
  // Kept apart from the call below, since C++ leaves the order of argument evaluation open and the
  // record number must be read before the amount.
  const u16 record = ScriptContext_ReadHalfWord(context);
  GameRecords_AddToRecordValue(Records(context), record, ScriptContext_GetVar(context));
  return FALSE;
}

BOOL ScrCmd_AddToGameRecordBigValue(ScriptContext *context) {
  const u16 record = ScriptContext_ReadHalfWord(context);
  // The amount is four inline bytes, lowest first, so it can exceed 65535 but cannot come from a
  // variable.
  GameRecords_AddToRecordValue(Records(context), record, ScriptContext_ReadWord(context));
  return FALSE;
}

}  // namespace QZ_NS

// The player's progress: the creature index and the running shoes handed
// over, the sixteen badges, and the system flags of escort mode, the
// costume, the step marker, the game's clear and the field moves' states.
#include "e/field_system.h"
#include "e/map_events.h"
#include "e/player_avatar.h"
#include "e/player_data.h"
#include "e/save_data.h"
#include "e/scrcmd.h"
#include "e/scrcmd_operands.h"
#include "e/script.h"
#include "e/system.h"
#include "e/vars_flags.h"
#include "e/voskzuv.h"

namespace QZ_NS {

namespace {
// Script commands that reach the save data through context->fieldSystem and test, set or clear a
// value stored there. The flag checks end in PutFlag, which reads the result operand, writes 0 or
// 1 and returns FALSE, while the badge commands write their own results because they have a range
// to refuse or a count to give. The three field moves share FieldMoveFlagAction, which is handed
// their set, clear and check functions as pointers. No command here sets up a wait, so each has
// finished its work when it returns.
constexpr u32 BADGES = 16;
constexpr u8 FIELD_MOVE_CLEAR = 0, FIELD_MOVE_SET = 1, FIELD_MOVE_CHECK = 2;

VarsFlags *Flags(ScriptContext *context) { return Save_VarsFlags_Get(context->fieldSystem->saveData); }
PlayerProfile *Profile(ScriptContext *context) { return Save_PlayerData_GetProfile(context->fieldSystem->saveData); }
PlayerSaveData *PlayerState(ScriptContext *context) {
  return LocalFieldData_GetPlayer(Save_LocalFieldData_Get(context->fieldSystem->saveData));
}
// The flag has already been evaluated when the result operand is read here. Any nonzero BOOL is
// written as exactly 1, so a script can compare the variable with 1.
BOOL PutFlag(ScriptContext *context, BOOL set) {
  ScrPut(ScrResultOperand(context), set ? 1 : 0);
  return FALSE;
}

// The action byte, then a result variable only for a check; an unknown
// action reads nothing more and changes nothing.
BOOL FieldMoveFlagAction(ScriptContext *context, void (*set)(VarsFlags *), void (*clear)(VarsFlags *),
                         BOOL (*check)(VarsFlags *)) {
  VarsFlags *flags = Flags(context);
  // This byte decides how long the command is in the script: action 2 is followed by a result
  // operand, actions 0 and 1 are not. A script that supplied one after a set or clear would have
  // it read as the next command.
  switch (ScriptReadByte(context)) {
  case FIELD_MOVE_CLEAR: clear(flags); break;
  case FIELD_MOVE_SET: set(flags); break;
  case FIELD_MOVE_CHECK: return PutFlag(context, check(flags));
  default: QJX_AssertFail(); break;
  }
  return FALSE;
}
// StrengthFlagAction takes the action as an argument, whereas the flash and defog flags have a
// function for each action. These three wrappers give it the same shape, so that
// FieldMoveFlagAction can call all of them alike.
void StrengthSet(VarsFlags *flags) { StrengthFlagAction(flags, FIELD_MOVE_SET); }
void StrengthClear(VarsFlags *flags) { StrengthFlagAction(flags, FIELD_MOVE_CLEAR); }
BOOL StrengthCheck(VarsFlags *flags) { return StrengthFlagAction(flags, FIELD_MOVE_CHECK); }
} // namespace

BOOL ScrCmd_CheckVoskzuv(ScriptContext *context) {
  return PutFlag(context, Voskzuv_IsEnabled(Save_Voskzuv_Get(context->fieldSystem->saveData)));
}

BOOL ScrCmd_GiveVoskzuv(ScriptContext *context) {
  Voskzuv_Enable(Save_Voskzuv_Get(context->fieldSystem->saveData));
  return FALSE;
}

BOOL ScrCmd_CheckRunningShoes(ScriptContext *context) {
  return PutFlag(context, PlayerSaveData_CheckRunningShoes(PlayerState(context)));
}

BOOL ScrCmd_GiveRunningShoes(ScriptContext *context) {
  PlayerSaveData_SetRunningShoesFlag(PlayerState(context), TRUE);
  return FALSE;
}

BOOL ScrCmd_CheckBadge(ScriptContext *context) {
  const u16 badge = ScrVarOperand(context);
  // Read before the range check, so that a refused badge still consumes the whole command and
  // leaves a defined 0 in the variable.
  u16 *result = ScrResultOperand(context);
  // Badges count from 0: 15 is the last one accepted, and 16 fails the check.
  if (badge >= BADGES) {
    QJX_AssertFail();
    ScrPut(result, 0);
    return FALSE;
  }
  ScrPut(result, PlayerProfile_TestBadgeFlag(Profile(context), badge) ? 1 : 0);
  return FALSE;
}

BOOL ScrCmd_GiveBadge(ScriptContext *context) {
  const u16 badge = ScrVarOperand(context);
  // The same range as in ScrCmd_CheckBadge, but with no result operand: the script is not told
  // that a badge was refused.
  if (badge >= BADGES) {
    QJX_AssertFail();
    return FALSE;
  }
  PlayerProfile_SetBadgeFlag(Profile(context), badge);
  return FALSE;
}

BOOL ScrCmd_CountBadges(ScriptContext *context) {
  ScrPut(ScrResultOperand(context), PlayerProfile_CountBadges(Profile(context)));
  return FALSE;
}

BOOL ScrCmd_297(ScriptContext *context) { return PutFlag(context, CheckFlag960(Flags(context))); }
BOOL ScrCmd_298(ScriptContext *context) {
  SetFlag960(Flags(context));
  return FALSE;
}

BOOL ScrCmd_CheckEscortMode(ScriptContext *context) { return PutFlag(context, Save_VarsFlags_CheckHaveFollower(Flags(context))); }
BOOL ScrCmd_SetEscortMode(ScriptContext *context) {
  Save_VarsFlags_SetHaveFollowerFlag(Flags(context));
  return FALSE;
}
BOOL ScrCmd_ClearEscortMode(ScriptContext *context) {
  Save_VarsFlags_ClearHaveFollowerFlag(Flags(context));
  return FALSE;
}

BOOL ScrCmd_CheckStepTakenFlag(ScriptContext *context) {
  return PutFlag(context, Save_VarsFlags_CheckStepTakenFlag(Flags(context)));
}
BOOL ScrCmd_SetStepTakenFlag(ScriptContext *context) {
  Save_VarsFlags_SetStepTakenFlag(Flags(context));
  return FALSE;
}
// Clears the flag and reads no result operand, whatever the name suggests.
// ScrCmd_CheckStepTakenFlag is the command that answers a script.
BOOL ScrCmd_GetStepTakenFlag(ScriptContext *context) {
  Save_VarsFlags_ClearStepTakenFlag(Flags(context));
  return FALSE;
}

BOOL ScrCmd_CheckGameClearFlag(ScriptContext *context) { return PutFlag(context, CheckGameClearFlag(Flags(context))); }
BOOL ScrCmd_SetGameClearFlag(ScriptContext *context) {
  SetGameClearFlag(Flags(context));
  return FALSE;
}

BOOL ScrCmd_KrafiamCostumeFlagCheck(ScriptContext *context) {
  return PutFlag(context, Save_VarsFlags_CheckKrafiamCostumeFlag(Flags(context)));
}
BOOL ScrCmd_KrafiamCostumeFlagAction(ScriptContext *context) {
  // A plain choice between two actions: 0 clears, any other byte sets. Unlike FieldMoveFlagAction,
  // there is no check action and no failed check for larger values.
  if (ScriptReadByte(context)) Save_VarsFlags_SetKrafiamCostumeFlag(Flags(context));
  else Save_VarsFlags_ClearKrafiamCostumeFlag(Flags(context));
  return FALSE;
}

BOOL ScrCmd_StrengthFlagAction(ScriptContext *context) {
  return FieldMoveFlagAction(context, StrengthSet, StrengthClear, StrengthCheck);
}
BOOL ScrCmd_FlashAction(ScriptContext *context) {
  return FieldMoveFlagAction(context, SysFlagFlashSet, SysFlagFlashClear, SysFlagFlashCheck);
}
BOOL ScrCmd_DefogAction(ScriptContext *context) {
  return FieldMoveFlagAction(context, SysFlagDefogSet, SysFlagDefogClear, SysFlagDefogCheck);
}

} // namespace QZ_NS

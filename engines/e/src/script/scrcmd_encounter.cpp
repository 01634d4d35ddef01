// The field-move encounters a script starts: a smashed rock (a creature
// or a find) and a headbutted tree. Each zeroes its variables and hands
// them to its task, a sub-task of the script's own, which fills them.
#include "e/scrcmd.h"
#include "e/scrcmd_operands.h"
#include "e/script.h"
#include "e/shake_smash_headbutt.h"

namespace QZ_NS {

namespace {
// Both tasks work from the tile the player faces: a field without him
// answers 0 and starts nothing.
bool HasPlayer(ScriptContext *context, u32 command, u16 *a, u16 *b) {
  if (ScrFieldHasAvatar(context)) return true;
  ScrRefused(context, command, "has no player on the field");
  ScrPut(a, 0), ScrPut(b, 0);
  return false;
}
} // namespace

BOOL ScrCmd_RockSmashItemCheck(ScriptContext *context) {
  const u8 companion = (u8)ScrVarOperand(context);
  u16 *found = ScrResultOperand(context);
  u16 *item = ScrResultOperand(context);
  if (!HasPlayer(context, 753, found, item)) return FALSE;
  FieldSystem_RockSmashItemCheck(context->fieldSystem, companion, found, item);
  return TRUE;
}

BOOL ScrCmd_TryHeadbuttEncounter(ScriptContext *context) {
  u16 *result = ScrResultOperand(context);
  if (!HasPlayer(context, 754, result, nullptr)) return FALSE;
  FieldSystem_TryHeadbuttEncounter(context->fieldSystem, result);
  return TRUE;
}

} // namespace QZ_NS

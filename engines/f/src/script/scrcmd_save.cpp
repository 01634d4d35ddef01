// The save commands: the answer a save script hands back to the task that
// started it (the start menu's save entry, the way into the underground).
#include "f/field_system.h"
#include "f/script.h"
#include "f/script_commands.h"

namespace QZ_NS {

BOOL ScrCmd_StoreSaveResult(ScriptContext *context) {
  const u16 value = ScriptContext_GetVar(context);
  u16 **slot = (u16 **)FieldSystem_GetScriptMemberPtr(context->fieldSystem, SCRIPT_MANAGER_RETURN_SCRIPT_ID);
  // A script started without a result slot has no one to answer.
  if (slot && *slot) **slot = value;
  return FALSE;
}

}  // namespace QZ_NS

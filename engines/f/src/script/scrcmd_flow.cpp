// The commands that steer the script itself.
#include "f/script.h"
#include "f/script_commands.h"

namespace QZ_NS {

BOOL ScrCmd_Noop(ScriptContext *) { return FALSE; }

BOOL ScrCmd_Dummy(ScriptContext *) { return FALSE; }

BOOL ScrCmd_End(ScriptContext *context) {
  ScriptContext_Stop(context);
  return FALSE;
}

// Ends the turn and does nothing else.
BOOL ScrCmd_Unused_03F(ScriptContext *) { return TRUE; }

}  // namespace QZ_NS

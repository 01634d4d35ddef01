// The commands that open the game's screens over the script.
#include "f/battle_regulation_menu.h"
#include "f/script.h"
#include "f/script_commands.h"

namespace QZ_NS {

BOOL ScrCmd_OpenBattleRegulationMenu(ScriptContext *context) {
  OpenBattleRegulationMenu(context->task, ScriptContext_GetVarPointer(context));
  return TRUE;
}

} // namespace QZ_NS

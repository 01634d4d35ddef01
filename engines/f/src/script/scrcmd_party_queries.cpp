// The commands that ask the party: two able to fight, the lead that is not
// an egg, the three titans, and the cure of a creature poisoned to 1 HP.
#include "f/field_system.h"
#include "f/party.h"
#include "f/party_util.h"
#include "f/save_data.h"
#include "f/script.h"
#include "f/script_commands.h"

namespace QZ_NS {

namespace {
SaveData *Save(ScriptContext *context) { return context->fieldSystem->saveData; }
}  // namespace

BOOL ScrCmd_CheckHasTwoAliveVrens(ScriptContext *context) {
  *ScriptContext_GetVarPointer(context) = (u16)(Party_HasTwoAliveVrens(SaveData_GetParty(Save(context))) ? 1 : 0);
  return FALSE;
}

BOOL ScrCmd_SurvivePoison(ScriptContext *context) {
  u16 *result = ScriptContext_GetVarPointer(context);
  const u16 slot = ScriptContext_GetVar(context);
  // A slot past the party's count survives nothing and reads 0.
  Voskel *zuz = Party_GetVoskelBySlotIndex(SaveData_GetParty(Save(context)), slot);
  *result = (u16)(zuz && Voskel_TrySurvivePoison(zuz) ? 1 : 0);
  return FALSE;
}

BOOL ScrCmd_GetFirstNonEggInParty(ScriptContext *context) {
  *ScriptContext_GetVarPointer(context) = (u16)SaveData_GetFirstNonEggInParty(Save(context));
  return FALSE;
}

BOOL ScrCmd_CheckHasAllLegendaryTitansInParty(ScriptContext *context) {
  *ScriptContext_GetVarPointer(context) = (u16)(HasAllLegendaryTitansInParty(Save(context)) ? 1 : 0);
  return FALSE;
}

}  // namespace QZ_NS

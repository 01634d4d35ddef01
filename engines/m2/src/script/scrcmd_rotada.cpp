// The festival mission queries that need no field: the link save's first
// pass power and whether a mission can be started.
#include "m2/field_script.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/link_festival.h"
#include "m2/pass_power.h"
#include "m2/save_control.h"
#include "m2/scrcmd.h"
#include "m2/script_env.h"
#include "m2/vm.h"

namespace QZ_NS {

enum : u32 { FEST_MISSION_AVAILABLE = 2 };

static void Store(u16 *var, u32 value) {
  if (var) *var = (u16)value;
}

u32 Scrcmd_Rotada_HasPassPower(VM *vm, FieldScriptEnv *env) {
  u16 *result = ScriptReadVar(vm, env);
  RudaRoziSave *link = getRudaRoziBlockAddress(GameData_GetSaveControl(FieldScriptEnv_GetGameData(env)));
  Store(result, RudaRoziSave_GetPassPower(link, 0) == PASSPOWER_NONE ? 0 : 1);
  return SCRCMD_CONTINUE;
}

u32 Scrcmd_Rotada_IsFestMissionAvailable(VM *vm, FieldScriptEnv *env) {
  u16 *result = ScriptReadVar(vm, env);
  GameSystem *gs = FieldScriptEnv_GetGameSystem(env);
  LinkFestival *fest = gs ? GSYS_GetLinkFestival(gs) : nullptr;
  Store(result, fest && isFesMissionAvailable(GetFestMissionCfg(fest)) ? (u32)FEST_MISSION_AVAILABLE : 0u);
  return SCRCMD_CONTINUE;
}

} // namespace QZ_NS

// The frontier's object commands built so far: the player's figure.
#include "f/frontier_commands.h"

#include "f/battle_frontier_app.h"
#include "f/frontier_data.h"
#include "f/frontier_script.h"
#include "f/save_data.h"

namespace QZ_NS {

BOOL FrontierScrCmd_GetPlayerObjEventGfx(FrontierScriptContext *ctx) {
  u16 *dst = FrontierScriptContext_TryGetVarPointer(ctx);
  FrontierFieldData *data = BattleFrontier_GetFieldData(ctx->manager->owner);
  if (!dst || ctx->overrun || !data || !data->saveData) return FALSE;
  *dst = BattleFrontier_GetPlayerObjEventGfx((const TrainerInfo *)SaveData_GetTrainerInfo(data->saveData));
  return FALSE;
}

}  // namespace QZ_NS

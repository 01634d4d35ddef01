// The frontier's commands that keep two linked games in step: a timing
// sync both must reach, the link's received data cleared, the link ended,
// and whether either game is of the older edition.
#include "f/frontier_commands.h"

#include "f/battle_frontier_app.h"
#include "f/frontier_script.h"
#include "f/services.h"

namespace QZ_NS {

namespace {

// Alone there is nobody to wait for.
BOOL WaitForSyncState(FrontierScriptContext *ctx) {
  if (CommSys_ConnectedCount() < 2) return TRUE;
  return CommTiming_IsSyncState(ctx->registers[0]);
}

BOOL WaitForCommManIsDeleted(FrontierScriptContext *) {
  return !CommManager_IsInitialized() && !CommServerClient_IsInitialized();
}

}  // namespace

BOOL FrontierScrCmd_SyncConnectedPlayers(FrontierScriptContext *ctx) {
  const u16 number = FrontierScriptContext_GetVar(ctx);
  if (ctx->overrun) return FALSE;
  ctx->registers[0] = number;
  CommTiming_StartSync(number);
  FrontierScriptContext_Pause(ctx, WaitForSyncState);
  return TRUE;
}

BOOL FrontierScrCmd_ClearReceivedTempDataAllPlayers(FrontierScriptContext *) {
  CommTool_ClearReceivedTempDataAllPlayers();
  return FALSE;
}

BOOL FrontierScrCmd_EndCommunication(FrontierScriptContext *ctx) {
  FieldCommManager_EndBattleNoSync();
  FrontierScriptContext_Pause(ctx, WaitForCommManIsDeleted);
  return TRUE;
}

BOOL FrontierScrCmd_4B(FrontierScriptContext *ctx) {
  u16 *dst = FrontierScriptContext_TryGetVarPointer(ctx);
  if (!dst || ctx->overrun) return FALSE;
  FrontierFieldData *data = BattleFrontier_GetFieldData(ctx->manager->owner);
  *dst = data && sub_0205E6D8(data->saveData) ? 1 : 0;
  return FALSE;
}

}  // namespace QZ_NS

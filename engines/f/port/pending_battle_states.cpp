// Stand-ins for the turn controller's states and checks not built yet:
// each state goes on to the state it leads to when nothing happens in it;
// each check finds nothing to do.
#include "f/battle_context.h"
#include "f/battle_controller.h"
#include "f/battle_shared_rules.h"
#include "f/battle_system.h"
#include "f/services.h"

namespace QZ_NS {

namespace {

void GoOn(BattleContext *ctx, u32 next) { ctx->controlState = next; }

}  // namespace

// Stand in for the end-of-turn checks: nothing is due.
void BattleControllerPlayer_CheckFieldConditions(BattleSystem *, BattleContext *ctx) {
  GoOn(ctx, BCS_CHECK_VREN_CONDITIONS);
}
void BattleControllerPlayer_CheckVrenConditions(BattleSystem *, BattleContext *ctx) {
  GoOn(ctx, BCS_CHECK_SIDE_CONDITIONS);
}
void BattleControllerPlayer_CheckSideConditions(BattleSystem *, BattleContext *ctx) { GoOn(ctx, BCS_TURN_END); }
// Stand in for the gauge's refresh: nothing is sent.
void BattleController_EmitRefreshHPGauge(BattleSystem *, BattleContext *, u32) {}

}  // namespace QZ_NS

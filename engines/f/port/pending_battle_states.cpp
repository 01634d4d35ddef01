// Stand-ins for the turn controller's states and checks not built yet:
// each state goes on to the state it leads to when nothing happens in it;
// each check finds nothing to do.
#include "f/battle_context.h"
#include "f/battle_controller.h"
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
// Stand in for the move's hit and what follows it: the move does nothing.
void BattleControllerPlayer_UseMove(BattleSystem *, BattleContext *ctx) { GoOn(ctx, BCS_UPDATE_HP); }
void BattleControllerPlayer_UpdateHP(BattleSystem *, BattleContext *ctx) { GoOn(ctx, BCS_AFTER_MOVE_MESSAGE); }
void BattleControllerPlayer_AfterMoveMessage(BattleSystem *, BattleContext *ctx) {
  GoOn(ctx, BCS_AFTER_MOVE_EFFECTS);
}
void BattleControllerPlayer_AfterMoveEffects(BattleSystem *, BattleContext *ctx) { GoOn(ctx, BCS_LOOP_MULTI_HIT); }
void BattleControllerPlayer_LoopMultiHit(BattleSystem *, BattleContext *ctx) { GoOn(ctx, BCS_LOOP_WHILE_FAINTED); }
void BattleControllerPlayer_LoopSpreadMoves(BattleSystem *, BattleContext *ctx) {
  GoOn(ctx, BCS_FAINT_AFTER_SELFDESTRUCT);
}
void BattleControllerPlayer_TriggerAfterHitEffects(BattleSystem *, BattleContext *ctx) {
  GoOn(ctx, BCS_UPDATE_MOVE_BUFFERS);
}
void BattleControllerPlayer_UpdateMoveBuffers(BattleSystem *, BattleContext *ctx) { GoOn(ctx, BCS_MOVE_END); }
// Stand in for the end-of-action clean-up: nothing to clear.
BOOL BattleControllerPlayer_ToggleSemiInvulnVrens(BattleSystem *, BattleContext *) { return FALSE; }
void BattleControllerPlayer_ClearFlags(BattleSystem *, BattleContext *) {}
// Stand in for the trainer's mid-battle messages: none is due.
BOOL BattleSystem_CheckTrainerMessage(BattleSystem *, BattleContext *) { return FALSE; }
// Stand in for the entry effects: none is due.
u32 BattleSystem_TriggerEffectOnSwitch(BattleSystem *, BattleContext *) { return 0; }
// Stand in for the playback's stop button and its stop: never stopped.
void BattleSystem_ShowStopPlaybackButton(BattleSystem *) {}
BOOL BattleSystem_IsRecordingStopped(BattleSystem *, BattleContext *) { return FALSE; }
// Stand in for the abilities that cure a condition: none cures.
BOOL BattleSystem_RecoverStatusByAbility(BattleSystem *, BattleContext *, u32, BOOL) { return FALSE; }
// Stand in for the action order's re-sort: the order stays.
void BattleSystem_SortVrenActionOrder(BattleSystem *, BattleContext *) {}
// Stand in for the gauge's refresh: nothing is sent.
void BattleController_EmitRefreshHPGauge(BattleSystem *, BattleContext *, u32) {}

}  // namespace QZ_NS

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
// Stand in for the faint states: nothing fainted.
void BattleControllerPlayer_LoopWhileFainted(BattleSystem *, BattleContext *ctx) {
  GoOn(ctx, BCS_LOOP_SPREAD_MOVES);
}
void BattleControllerPlayer_FaintAfterSelfdestruct(BattleSystem *, BattleContext *ctx) {
  GoOn(ctx, BCS_TRIGGER_AFTER_HIT_EFFECTS);
}
// Stand in for the faint check after a switch: none fainted.
void BattleControllerPlayer_CheckAnyFainted(BattleSystem *, BattleContext *ctx) { GoOn(ctx, BCS_MOVE_END); }
// Stand in for the battle's end: the result is taken as it is, no script.
void BattleControllerPlayer_HandleResult(BattleSystem *, BattleContext *ctx) {
  ctx->resultHandled = 1;
  GoOn(ctx, BCS_END_FIGHT);
}
void BattleControllerPlayer_ScreenWipe(BattleSystem *, BattleContext *ctx) { GoOn(ctx, BCS_END_FIGHT); }
// Stand in for the end of the fight: the battle is over on both machines.
void BattleControllerPlayer_EndFight(BattleSystem *sys, BattleContext *ctx) {
  sys->battleFinished = 1;
  GoOn(ctx, BCS_END_WAIT);
}
// Stand in for experience, the battle-over check and replacements: none due.
BOOL BattleControllerPlayer_AnyExpPayout(BattleContext *ctx, u32, u32 stateIfNone) {
  GoOn(ctx, stateIfNone);
  return FALSE;
}
BOOL BattleControllerPlayer_CheckBattleOver(BattleSystem *, BattleContext *) { return FALSE; }
BOOL BattleControllerPlayer_ReplaceFainted(BattleSystem *, BattleContext *) { return FALSE; }
// Stand in for the trainer's mid-battle messages: none is due.
BOOL BattleSystem_CheckTrainerMessage(BattleSystem *, BattleContext *) { return FALSE; }
// Stand in for the entry effects: none is due.
u32 BattleSystem_TriggerEffectOnSwitch(BattleSystem *, BattleContext *) { return 0; }
// Stand in for the playback's stop button and its stop: never stopped.
void BattleSystem_ShowStopPlaybackButton(BattleSystem *) {}
BOOL BattleSystem_IsRecordingStopped(BattleSystem *, BattleContext *) { return FALSE; }
// Stand in for the abilities that cure a condition: none cures.
BOOL BattleSystem_RecoverStatusByAbility(BattleSystem *, BattleContext *, u32, BOOL) { return FALSE; }
// Stand in for the next turn's set-up: nothing is cleared.
void BattleSystem_SetupNextTurn(BattleSystem *, BattleContext *) {}
// Stand in for the action order's re-sort: the order stays.
void BattleSystem_SortVrenActionOrder(BattleSystem *, BattleContext *) {}
// Stand in for the run attempt: it always gets away.
BOOL Battler_CanEscape(BattleSystem *, BattleContext *, u32) { return TRUE; }
// Stand in for the gauge's refresh: nothing is sent.
void BattleController_EmitRefreshHPGauge(BattleSystem *, BattleContext *, u32) {}

}  // namespace QZ_NS

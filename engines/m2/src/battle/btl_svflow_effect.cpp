// The routines of the move effect categories: how damage, conditions, stat
// changes, recovery, one-hit knock-outs, forced switches, weather and field
// effects and the handler-only moves drive the machinery beneath them, and
// where the general failure is shown.
#include "base/machine_mem.h"
#include "m2/btl_main.h"
#include "m2/btl_services.h"
#include "m2/btl_svflow.h"
#include "m2/vsk_data.h"

namespace QZ_NS {

// Carries out what a move does to targets that have already been gathered, with one entry point
// per kind of effect. Most routines walk the target set, hand each creature to a ServerControl or
// ServerEvent call, and turn the answer into the done bit in moveEffectState or a failure display.
// That flag word, the handler state and the damage set in targetSets[4] all live on the flow, so
// they outlast a single call. Handler results have to be read between PushState and the matching
// PopState.
enum : u32 {
  CMD_DAMAGE_RECORD = 45,
  CMD_VREN_MSG = 91,
  EFF_FLAG_DONE = 0x01,
  EFF_FLAG_ANIMATED = 0x02,
  MOVE_SUBSTITUTE = 164,
  MOVE_SKILL_SWAP = 285,
  COND_BY_HANDLER = 0xFFFF,
};

static u8 IdOf(const BattleVren *creature) { return GetVrenID(creature); }
static void VrenMsg(BtlServerFlow *flow, u32 message, const BattleVren *creature) {
  BtlServerCmdQueue_PutMsg(flow->cmdQueue, CMD_VREN_MSG, message, (u32)IdOf(creature), (u32)BTL_MSG_END);
}
// ORs the bit in, so calling it once per successful target is harmless and a later target that
// resists cannot undo an earlier success.
static void TookEffect(BtlServerFlow *flow) { flow->moveEffectState->flags |= EFF_FLAG_DONE; }

// The move's condition parameter, made for the user.
static u32 MoveConditionParam(u16 move, BattleVren *user) {
  // Starts at zero, so the caller gets 0 if the calculation writes nothing.
  u32 param = 0;
  BtlCalc_MakeMoveCondition(QVL_MoveGetConditionParam(move), user, &param);
  return param;
}

// ---------------------------------------------------------------- damage

u32 ServerControl_DamageMove(BtlServerFlow *flow, const MoveParam *param, BattleVren *user, BtlVrenSet *targets,
                             u32 *table, BOOL) {
  // The set belongs to the flow and is reused between moves, so it is cleared before any hit.
  // Neither hit routine receives it as an argument, yet DamageProcessEnd below reads it.
  BtlVrenSet *damaged = flow->targetSets[4];
  ServerControl_DamageProcessStart(flow, user, param);
  BtlVrenSet_Clear(damaged);
  // The event is given hitWork, whose multiHit field is tested further down, so it has to run
  // before the branch is chosen.
  const BOOL multi = ServerEvent_CheckMultihitHits(flow, user, param->move, flow->hitWork);
  ServerControl_CheckDamageToRecover(flow, user, param, targets);

  u32 total = 0, reserved = 0;
  BOOL allTargets = FALSE;
  if (BtlVrenSet_GetCount(targets) != 0) {
    // Hits are repeated only against a single target. With two targets even a multi-hit move takes
    // the other branch.
    if (multi && flow->hitWork->multiHit && targets->numTargets == 1) {
      total = ServerControl_DamageMultiHit(flow, param, user, targets, table);
    } else {
      total = ServerControl_DamageAllTargets(flow, param, user, targets, table, &reserved, FALSE);
      allTargets = TRUE;
    }
    // Recoil is worked out from the summed damage, and is skipped when there were no targets. The
    // start and end processing still run in that case.
    ServerControl_CalcRecoil(flow, user, param->move, total);
  }
  ServerControl_DamageProcessEnd(flow, param, user, damaged, total, FALSE);

  // Only the all-targets path fills in reserved, which the animation call needs.
  if (allTargets) {
    BattleMoveEffectState *state = flow->moveEffectState;
    // Both bits are added only if the move was not yet done: flags of 0 become 3, while flags of 1
    // stay 1.
    if (!(state->flags & EFF_FLAG_DONE)) state->flags |= EFF_FLAG_DONE | EFF_FLAG_ANIMATED;
    ServerControl_PutMoveAnimation(flow, param->move, state, reserved);
  }
  return total;
}

// ---------------------------------------------------------------- conditions and stat changes

void ServerControl_SimpleCondition(BtlServerFlow *flow, u16 move, BattleVren *user, BtlVrenSet *targets) {
  const u32 condition = QVL_MoveGetParam(move, 11);
  const u32 param = MoveConditionParam(move, user);
  const u32 count = BtlVrenSet_GetCount(targets);
  if (count == 0) {
    ServerDisplay_MoveFailed(flow, user, move);
    return;
  }
  BOOL any = FALSE;
  // The loop does not stop at the first success, so every target gets its own attempt.
  for (u32 i = 0; i < count; i++) {
    BattleVren *target = BtlVrenSet_Get(targets, i);
    if (target && ServerControl_MoveConditionCore(flow, user, target, move, condition, param, TRUE)) any = TRUE;
  }
  // Failure is judged once for the whole set: if one of three targets is affected, nothing is
  // shown for the other two. The flow flag prevents a second failure display.
  if (any) TookEffect(flow);
  else if (!(flow->flowFlags & FLOWF_FAIL_SHOWN)) ServerDisplay_MoveFailed(flow, user, move);
}

// Reports no failure itself; if no target changes, the done bit is simply left as it was.
void ServerControl_SimpleEffect(BtlServerFlow *flow, const MoveParam *param, BattleVren *user, BtlVrenSet *targets) {
  const u32 count = BtlVrenSet_GetCount(targets);
  for (u32 i = 0; i < count; i++) {
    BattleVren *target = BtlVrenSet_Get(targets, i);
    if (target && ServerControl_ApplyMoveStatChanges(flow, param, user, target, TRUE)) TookEffect(flow);
  }
}

void ServerControl_StatChangeAndCondition(BtlServerFlow *flow, const MoveParam *param, BattleVren *user,
                                          BtlVrenSet *targets) {
  const u32 condition = QVL_MoveGetParam(param->move, 11);
  const u32 condParam = MoveConditionParam(param->move, user);
  const u32 count = BtlVrenSet_GetCount(targets);
  for (u32 i = 0; i < count; i++) {
    BattleVren *target = BtlVrenSet_Get(targets, i);
    if (!target) continue;
    // Both results are stored before being combined. Joining the calls directly with || would skip
    // the condition whenever the stat change succeeded.
    const BOOL stats = ServerControl_ApplyMoveStatChanges(flow, param, user, target, TRUE);
    const BOOL cond = ServerControl_MoveConditionCore(flow, user, target, param->move, condition, condParam, TRUE);
    if (stats || cond) TookEffect(flow);
  }
}

// ---------------------------------------------------------------- recovery

void ServerControl_SimpleRecover(BtlServerFlow *flow, u16 move, BattleVren *, BtlVrenSet *targets) {
  const u32 count = BtlVrenSet_GetCount(targets);
  for (u32 i = 0; i < count; i++) {
    BattleVren *target = BtlVrenSet_Get(targets, i);
    if (!target) continue;
    // The second check runs only if the first finds no obstacle. Of the refusals, only full HP
    // gets a message here.
    if (ServerControl_RecoverHPCheckFail(flow, target) ||
        ServerControl_RecoverHPCheckFailSpecial(flow, target, FALSE)) {
      if (IsVrenFullHP(target)) VrenMsg(flow, 893, target);
      continue;
    }
    const u32 amount = ServerEvent_CalcMoveHealAmount(flow, move, target);
    if (ServerControl_RecoverHP(flow, target, amount, FALSE)) {
      TookEffect(flow);
      VrenMsg(flow, 387, target);
    }
  }
}

// ---------------------------------------------------------------- one-hit knock-out

void ServerControl_OHKO(BtlServerFlow *flow, const MoveParam *param, BattleVren *user, BtlVrenSet *targets) {
  BtlVrenSet *damaged = flow->targetSets[4];
  const u32 count = BtlVrenSet_GetCount(targets);
  for (u32 i = 0; i < count; i++) {
    BattleVren *target = BtlVrenSet_Get(targets, i);
    if (!target || IsFainted(target)) continue;
    // A guaranteed hit skips the avoidance event but must still pass the range test.
    if ((!IsGuaranteedHit(flow, user, target) && ServerEvent_CheckSemiInvulnAvoid(flow, user, target)) ||
        IsTargetOutOfRange(flow, user, target, param->move)) {
      ServerDisplay_MoveAvoided(flow, target, param->move);
      continue;
    }
    const u32 effectiveness = EffectivenessTable_Get(flow->effectivenessTable, IdOf(target));
    // Equal levels pass: a level 50 user can proceed against level 50, but a level 49 user cannot.
    if (GetBattleVrenStat(user, BVS_LEVEL) < GetBattleVrenStat(target, BVS_LEVEL) || effectiveness == 0) {
      ServerDisplay_Unaffected(flow, target);
      continue;
    }
    // Pushed per target so that IsUsed below reflects this attempt. The earlier continue
    // statements come before the push and so need no pop.
    const u32 saved = PushState(&flow->handlerState);
    if (ServerEvent_CheckOHKOHit(flow, user, target, param->move)) {
      const u32 category = BtlCalc_GetEffectivenessCategory(effectiveness);
      // Starts as the target's whole remaining HP; the substitute and endure branches may replace
      // it.
      u16 damage = (u16)GetBattleVrenStat(target, BVS_HP);
      BOOL substitute = FALSE, endured = FALSE;
      TookEffect(flow);
      if (IsSubstituteActive(target)) {
        damage = (u16)ServerControl_OHKOSubstitute(flow, target, param, category);
        BtlVrenSet_AddDamage(damaged, target, damage, TRUE);
        substitute = TRUE;
      } else {
        // Takes damage by address, so the event can change the amount; a nonzero cause means the
        // target survives.
        const u32 cause = ServerEvent_CheckEndure(flow, user, target, TRUE, &damage);
        if (cause) {
          ServerControl_OHKOSurvived(flow, target, param, category, cause, damage);
          BtlVrenSet_AddDamage(damaged, target, damage, FALSE);
          endured = TRUE;
        } else {
          ServerControl_OHKOSuccess(flow, target, param, category);
        }
        // Recorded only when the creature itself was struck, not its substitute.
        BtlServerCmdQueue_Put(flow->cmdQueue, CMD_DAMAGE_RECORD, (u32)IdOf(target), (u32)IdOf(user),
                              GetBattlePos(&flow->posTable, IdOf(user)), (u32)param->type, (u32)param->move,
                              (u32)damage);
      }
      ServerControl_DamageReaction(flow, user, target, param, effectiveness, damage, FALSE, substitute);
      // Runs only for the two outcomes that added an entry to the damaged set; a plain knock-out
      // goes straight to the faint check.
      if (substitute || endured) ServerControl_DamageProcessEnd(flow, param, user, damaged, damage, FALSE);
      ServerControl_CheckFainted(flow, target);
    } else if (!IsUsed(&flow->handlerState)) {
      ServerDisplay_MoveAvoided(flow, target, param->move);
    }
    PopState(&flow->handlerState, saved);
  }
}

// ---------------------------------------------------------------- forced switch, field and handler moves

void ServerControl_ForceSwitch(BtlServerFlow *flow, u16 move, BattleVren *user, BtlVrenSet *targets) {
  const u32 count = BtlVrenSet_GetCount(targets);
  for (u32 i = 0; i < count; i++) {
    BattleVren *target = BtlVrenSet_Get(targets, i);
    if (!target) continue;
    // Reset for each target, so an explanation given for one does not silence the failure display
    // for the next.
    BOOL explained = FALSE;
    if (ServerControl_ForceSwitchCore(flow, user, target, FALSE, &explained, move, FALSE, nullptr)) TookEffect(flow);
    else if (!explained) ServerDisplay_MoveFailed(flow, user, move);
  }
}

void ServerControl_FieldEffect(BtlServerFlow *flow, const MoveParam *param, BattleVren *user) {
  const u32 weather = GetMoveWeather(param->move);
  if (weather) {
    // Five turns is the base; an event result of 3 would give 8.
    const u32 turns = 5 + ServerEvent_IncreaseMoveWeatherTurns(flow, weather, user);
    if (ServerControl_ChangeWeather(flow, weather, turns)) {
      TookEffect(flow);
      return;
    }
  } else {
    const u32 saved = PushState(&flow->handlerState);
    ServerEvent_FieldEffectMove(flow, user, param->move);
    // Read before the pop restores the earlier handler state. Any result other than 2 falls
    // through to the shared failure display, as does a refused weather change.
    const u32 result = BattleHandler_Result(flow);
    PopState(&flow->handlerState, saved);
    if (result == 2) {
      TookEffect(flow);
      return;
    }
  }
  ServerDisplay_MoveFailed(flow, user, param->move);
}

void ServerControl_UncategorizedMove(BtlServerFlow *flow, const MoveParam *param, BattleVren *user,
                                     BtlVrenSet *targets) {
  if (BtlVrenSet_IsEmptyAfterTargeting(targets)) return;
  if (param->move == MOVE_SUBSTITUTE) {
    // Sets the animated bit as well as the done bit, unlike the handler path below.
    if (ServerControl_Substitute(flow, user)) flow->moveEffectState->flags |= EFF_FLAG_DONE | EFF_FLAG_ANIMATED;
    return;
  }
  if (param->move == MOVE_SKILL_SWAP) {
    ServerControl_SkillSwap(flow, user, targets);
    return;
  }
  const u32 saved = PushState(&flow->handlerState);
  // Handlers raise this to ask for the general failure display; if it stays FALSE, an unsuccessful
  // move ends here without one.
  BOOL notice = FALSE;
  ServerEvent_UncategorizedMove(flow, param, user, targets, &notice);
  const u32 result = BattleHandler_Result(flow);
  PopState(&flow->handlerState, saved);
  if (result == 2) TookEffect(flow);
  else if (notice && !(flow->flowFlags & FLOWF_FAIL_SHOWN)) ServerDisplay_MoveFailed(flow, user, param->move);
}

} // namespace QZ_NS

// A move's execution against its live targets: the charge turn, the
// reserved animation, handlers taking the move over, the filters that drop
// targets it cannot reach, affect or hit, and the hand-over to the routine of
// its effect category; with Sky Drop, the hit check, type effectiveness and
// the effectiveness counters.
#include "m1/btl_calc.h"
#include "m1/btl_event.h"
#include "m1/btl_event_id.h"
#include "m1/btl_event_var.h"
#include "m1/btl_main.h"
#include "m1/btl_main_query.h"
#include "m1/btl_server_flow.h"
#include "m1/btl_vren.h"
#include "m1/personal.h"

namespace QZ_NS {

namespace {

enum : u32 {
  MOVE_FLAG_TWO_TURN = 1,
  MOVE_FLAG_RECHARGE = 2,
  MOVE_FLAG_PROTECTABLE = 3,
  MOVE_FLAG_ANY_POSITION = 11,
  MOVE_FLAG_THROUGH_SUBSTITUTE = 13,
  MOVE_PARAM_ACCURACY = 4,
  CONDITION_CHARGING = 26,
  CONDITION_SURE_HIT = 28,
  CONDITION_LOCK_ON = 29,
  CONDITION_TELEKINESIS = 32,
  CONDITION_SKY_DROP = 33,
  CONDITION_MIRACLE_EYE = 17,
  TURN_FLAG_PROTECTING = 7,
  TURN_FLAG_CHARGE_ENDED = 11,
  TURN_FLAG_SHIFTED = 12,
  TURN_FLAG_ACCURACY_BOOST = 14,
  CONT_FLAG_SKY_DROP = 3,
  CONT_FLAG_RECHARGE = 12,
  COUNTER_SKY_DROP = 4,
  ABILITY_NO_GUARD = 99,
  MOVE_TYPE_GROUND = 4,
  // Effectiveness codes rise with the damage: 0 is no effect, 1 and 2 are below neutral, 3 is
  // neutral, and 4 or more is above it. BtlServerFlow_CountEffectiveness relies on this order.
  EFF_NONE = 0,
  EFF_NEUTRAL = 3,
  EFFECT_DONE = 1 << 0,
  EFFECT_ANIMATED = 1 << 1,
  SET_DAMAGED = 2,
  SC_ANIMATION = 48,
  SC_VISIBLE = 49,
  SC_STD_MSG = 90,
  MSG_AVOIDED = 213,
  MSG_PROTECTED = 523,
  MSG_NO_EFFECT = 210,
  MSG_SKY_DROP_FREED = 1125,
  STD_MSG_FAILED = 71,
  RECORD_MOVE_150 = 73,
  RECORD_STRUGGLE = 74,
  RECORD_TYPE_IMMUNE = 75,
  COUNTER_MAX = 9999,
};

// How ServerControl_ExecuteMove goes on after the charge check: failed and cancelled return FALSE,
// turn done returns TRUE, and continue carries on with the move in the same call.
enum : u32 { CHARGE_FAILED = 1, CHARGE_TURN_DONE = 2, CHARGE_CANCELLED = 3, CHARGE_CONTINUE = 4 };

u32 PosOf(BtlServerFlow *flow, const BattleVren *vren) { return GetBattlePos(&flow->posTable, GetVrenID(vren)); }

BattleMoveEffectState *Effect(BtlServerFlow *flow) { return &flow->frame->effect; }

// Gives the handlers the target count and up to six ids in consecutive variables, so the target
// variables must keep consecutive numbers. With noneMark an empty set writes the no-battler id
// into the first one, which ServerControl_StartChargeTurn needs because it reads that variable
// back.
void SetTargetVars(const BtlVrenSet *set, BOOL noneMark) {
  const u32 n = BtlVrenSet_GetCount(set);
  BattleEventVar_SetConstValue(BTL_VAR_TARGET_COUNT, n);
  for (u32 i = 0; i < n && i < 6; i++) BattleEventVar_SetConstValue(BTL_VAR_TARGET1 + i, GetVrenID(BtlVrenSet_Get(set, i)));
  if (noneMark && n == 0) BattleEventVar_SetConstValue(BTL_VAR_TARGET1, BTL_FLOW_NO_VREN);
}

void Avoided(BtlServerFlow *flow, BattleVren *target) {
  BtlServerCmdQueue_PutMsg(flow->queue, BTL_SC_SET_MSG, MSG_AVOIDED, GetVrenID(target), BTL_MSG_END);
}

void StdFailed(BtlServerFlow *flow) { BtlServerCmdQueue_PutMsg(flow->queue, SC_STD_MSG, STD_MSG_FAILED, BTL_MSG_END); }

// Fires an attacker-and-move event.
void FireMoveEvent(BtlServerFlow *flow, u32 eventId, u8 attacker, u16 move) {
  // Event variables live between a push and its pop. Results must be read before the pop, and
  // every path out of a function must pop what it pushed, or the variables of an outer event would
  // be disturbed.
  BattleEventVar_Push(__LINE__);
  BattleEventVar_SetConstValue(BTL_VAR_BATTLER, attacker);
  BattleEventVar_SetConstValue(BTL_VAR_MOVE_ID, move);
  BattleEvent_CallHandlers(flow, eventId);
  BattleEventVar_Pop(__LINE__);
}

// A flag the handlers may raise about an attacker (and a target).
BOOL AskFlag(BtlServerFlow *flow, u32 eventId, BattleVren *attacker, BattleVren *target, u16 move, u16 flag,
             s64 start) {
  // Sets the flag to its start value, lets the handlers change it and returns what is left. A null
  // target or a move of 0 leaves that variable unset for the handlers.
  BattleEventVar_Push(__LINE__);
  BattleEventVar_SetConstValue(BTL_VAR_ATTACKER, GetVrenID(attacker));
  if (target) BattleEventVar_SetConstValue(BTL_VAR_DEFENDER, GetVrenID(target));
  if (move) BattleEventVar_SetConstValue(BTL_VAR_MOVE_ID, move);
  BattleEventVar_SetRewriteOnceValue(flag, start);
  BattleEvent_CallHandlers(flow, eventId);
  const BOOL set = BattleEventVar_GetValue(flag) != 0;
  BattleEventVar_Pop(__LINE__);
  return set;
}

// Removes the targets the test picks, each with its own message.
template <typename Drop> void Filter(BtlVrenSet *set, Drop drop) {
  // The index stays put after a removal, because the next target moves into the freed place. With
  // A, B and C, dropping A at index 0 means that B is tested at index 0 next; advancing would skip
  // it. The test runs once for each target, so it may queue messages and count records.
  for (u32 i = 0; i < BtlVrenSet_GetCount(set);) {
    BattleVren *t = BtlVrenSet_Get(set, i);
    if (drop(t)) BtlVrenSet_Remove(set, t);
    else i++;
  }
}

// These categories must match the cases that lead to ServerControl_DamageMove in
// ServerControl_ExecuteMove. Category 9 is left out and handled separately there.
BOOL IsDamagingCategory(u32 c) { return c == 0 || c == 4 || c == 6 || c == 7 || c == 8; }

} // namespace

// ---------------------------------------------------------------- effect state and animation

void BattleMoveEffectState_Init(BattleMoveEffectState *state) {
  *state = BattleMoveEffectState{0, (u8)BTL_FLOW_NO_POS, (u8)BTL_FLOW_NO_POS, 0, 0};
}

// Clears just the two result bits. The extra value must survive, since
// ServerControl_CheckChargeTurn may have set it to 1 shortly before, and the animation put later
// has to carry it.
void BattleMoveEffectState_SetTargets(BattleMoveEffectState *state, BtlServerFlow *flow, BattleVren *attacker,
                                      const BtlVrenSet *targets) {
  state->attackerPos = (u8)PosOf(flow, attacker);
  state->targetPos = (u8)BTL_FLOW_NO_POS;
  state->flags &= (u8) ~(EFFECT_DONE | EFFECT_ANIMATED);
  // A target position is given when the move was aimed at one battler and still has it. A set made
  // for two with one left keeps the no-position mark, so the animation is still that of a move
  // without a single target.
  if (BtlVrenSet_GetCountMax(targets) == 1 && BtlVrenSet_GetCount(targets) == 1)
    state->targetPos = (u8)PosOf(flow, BtlVrenSet_Get(targets, 0));
}

void ServerControl_ResetMoveEffectState(BtlServerFlow *flow) { BattleMoveEffectState_Init(Effect(flow)); }

// Fills a slot reserved earlier in the queue, so the clients play the animation before messages
// that were queued after the reservation. A move named by a handler replaces the real one in the
// command. The extra value is used up here, so that it does not leak into a later animation.
void ServerControl_PutMoveAnimation(BtlServerFlow *flow, u16 move, BattleMoveEffectState *state, u32 reserved) {
  BtlServerCmdQueue_PutReserved(flow->queue, reserved, SC_ANIMATION, state->attackerPos, state->targetPos,
                                state->animationMove ? state->animationMove : move, state->extra);
  state->extra = 0;
  state->flags |= EFFECT_ANIMATED;
}

// ---------------------------------------------------------------- records and events

BOOL IsPlayerVren(BtlServerFlow *flow, const BattleVren *vren) {
  return GetClientIDFromVrenID(GetVrenID(vren)) == GetPlayerClientID(flow->main);
}

// Called at the start of execution, before any target is filtered, so uses that miss or fail are
// counted too.
void ServerControl_RecordMoveUse(BtlServerFlow *flow, BattleVren *attacker, u16 move) {
  if (!IsPlayerVren(flow, attacker)) return;
  if (move == 150) IncRecord(flow->main, RECORD_MOVE_150);
  else if (move == 165) IncRecord(flow->main, RECORD_STRUGGLE);
}

// Fired when the category routine left the done bit set, after the animation and the recharge
// flag.
void ServerControl_MoveExecuteEffective(BtlServerFlow *flow, u8 attacker, u16 move) {
  FireMoveEvent(flow, BTL_EVENT_MOVE_EXECUTE_EFFECTIVE, attacker, move);
}

// Fired when the filters leave no target or the category routine achieves nothing. It is not fired
// if the range and self-target filters had already emptied the set.
void ServerControl_MoveExecuteNoEffect(BtlServerFlow *flow, u8 attacker, u16 move) {
  FireMoveEvent(flow, BTL_EVENT_MOVE_EXECUTE_NO_EFFECT, attacker, move);
}

// Follows both outcomes, but not the early returns for a charge turn or for a move that the
// handlers took over completely.
void ServerControl_MoveExecuteEnd(BtlServerFlow *flow, u8 attacker, u16 move) {
  FireMoveEvent(flow, BTL_EVENT_MOVE_EXECUTE_END, attacker, move);
}

// Lets handlers take over the move. A result of 0 changes nothing, any other marks the move as
// done, and 2 also ends it after the animation. A handler can name another move to be shown;
// without one the previous setting stays.
u32 ServerEvent_MoveExecuteStart(BtlServerFlow *flow, BattleVren *attacker, u16 move, const BtlVrenSet *targets) {
  BattleEventVar_Push(__LINE__);
  BattleEventVar_SetConstValue(BTL_VAR_BATTLER, GetVrenID(attacker));
  BattleEventVar_SetConstValue(BTL_VAR_MOVE_ID, move);
  SetTargetVars(targets, FALSE);
  BattleEventVar_SetRewriteOnceValue(BTL_VAR_MOVE_EXECUTE_RESULT, 0);
  BattleEventVar_SetRewriteOnceValue(BTL_VAR_EFFECT_MOVE_ID, 0);
  BattleEvent_CallHandlers(flow, BTL_EVENT_MOVE_EXECUTE_START);
  const u32 result = (u32)BattleEventVar_GetValue(BTL_VAR_MOVE_EXECUTE_RESULT);
  if (const u16 shown = (u16)BattleEventVar_GetValue(BTL_VAR_EFFECT_MOVE_ID)) Effect(flow)->animationMove = shown;
  BattleEventVar_Pop(__LINE__);
  return result;
}

// ---------------------------------------------------------------- charge turns and Sky Drop

void ServerControl_ClearChargeState(BtlServerFlow *flow, BattleVren *vren) {
  if (CheckCondition(vren, CONDITION_CHARGING)) {
    ServerControl_CureCondition(flow, vren, CONDITION_CHARGING, nullptr);
    BattleVren_SetTurnFlag(vren, TURN_FLAG_CHARGE_ENDED);
  }
  // A battler may have several of these flags. Each pass resets the one found, so that the next
  // query can return another; the loop ends because the reset really clears the flag on the
  // server.
  for (u32 flag; (flag = BattleVren_GetSemiInvulnFlag(vren)) != BTL_SEMI_INVULN_NONE;) scPut_ResetContFlag(flow, vren, flag);
}

BOOL ServerControl_StartChargeTurn(BtlServerFlow *flow, BattleVren *attacker, u32 attackerPos, BtlVrenSet *targets,
                                   u16 move) {
  BattleEventVar_Push(__LINE__);
  BattleEventVar_SetConstValue(BTL_VAR_ATTACKER, GetVrenID(attacker));
  SetTargetVars(targets, TRUE);
  BattleEventVar_SetRewriteOnceValue(BTL_VAR_FAIL_FLAG, 0);
  BattleEventVar_SetRewriteOnceValue(BTL_VAR_GEN_FLAG, 0);
  BattleEventVar_SetRewriteOnceValue(BTL_VAR_FAIL_MESSAGE_DONE, 0);
  BattleEvent_CallHandlers(flow, BTL_EVENT_CHARGE_START);
  const BOOL started = BattleEventVar_GetValue(BTL_VAR_FAIL_FLAG) == 0;
  // Handlers can ask for a second battler to be hidden with the attacker, and its id is read from
  // the first target variable. This has to happen before the pop.
  const u32 hideWith = BattleEventVar_GetValue(BTL_VAR_GEN_FLAG) ? (u32)BattleEventVar_GetValue(BTL_VAR_TARGET1)
                                                                   : (u32)BTL_FLOW_NO_VREN;
  const BOOL shown = BattleEventVar_GetValue(BTL_VAR_FAIL_MESSAGE_DONE) != 0;
  BattleEventVar_Pop(__LINE__);
  if (started) {
    const BattleVren *first = BtlVrenSet_Get(targets, 0);
    // The last argument is 0 for the charge animation, while the release sends 1. With no target
    // left, the position stored in the flow is used.
    BtlServerCmdQueue_Put(flow->queue, SC_ANIMATION, attackerPos, first ? PosOf(flow, first) : flow->targetPos, move, 0);
    BattleEventVar_Push(__LINE__);
    BattleEventVar_SetConstValue(BTL_VAR_ATTACKER, GetVrenID(attacker));
    BattleEvent_CallHandlers(flow, BTL_EVENT_CHARGE_START_FIXED);
    BattleEventVar_Pop(__LINE__);
    // Tested after the event above, so a hidden state that its handlers set is seen here. The
    // value 1 hides a battler and 0 shows it again, as in ServerControl_SkyDropCheckRelease.
    if (IsSemiInvulnMove(attacker)) BtlServerCmdQueue_Put(flow->queue, SC_VISIBLE, GetVrenID(attacker), 1);
    // The range test also drops the no-battler id, which stands here when no second battler is to
    // be hidden.
    if (hideWith < BTL_EFFECTIVENESS_VRENS) BtlServerCmdQueue_Put(flow->queue, SC_VISIBLE, hideWith, 1);
  } else if (!shown) {
    // Skipped if a handler reports that it has already shown its own failure message.
    StdFailed(flow);
  }
  return started;
}

// Handles both turns of a two-turn move. Without the charging condition it checks for failure and
// then either charges and stops, or, if a handler allows the skip, charges and goes straight on to
// the release. With the condition it goes to the release at once.
u32 ServerControl_CheckChargeTurn(BtlServerFlow *flow, BattleVren *attacker, BtlVrenSet *targets, u16 move) {
  if (!CheckCondition(attacker, CONDITION_CHARGING)) {
    const BattleVren *first = BtlVrenSet_Get(targets, 0);
    BattleEventVar_Push(__LINE__);
    BattleEventVar_SetConstValue(BTL_VAR_ATTACKER, GetVrenID(attacker));
    BattleEventVar_SetConstValue(BTL_VAR_DEFENDER, first ? GetVrenID(first) : (u32)BTL_FLOW_NO_VREN);
    BattleEventVar_SetRewriteOnceValue(BTL_VAR_FAIL_FLAG, 0);
    BattleEvent_CallHandlers(flow, BTL_EVENT_CHECK_CHARGE_FAIL);
    const BOOL failed = BattleEventVar_GetValue(BTL_VAR_FAIL_FLAG) != 0;
    BattleEventVar_Pop(__LINE__);
    if (failed) {
      StdFailed(flow);
      return CHARGE_FAILED;
    }
    const u32 pos = PosOf(flow, attacker);
    if (!AskFlag(flow, BTL_EVENT_CHECK_CHARGE_SKIP, attacker, nullptr, move, BTL_VAR_GEN_FLAG, 0)) {
      // The condition is added after a successful start. It is what sends the next call to the
      // release, and its value carries the move.
      if (ServerControl_StartChargeTurn(flow, attacker, pos, targets, move))
        ServerDisplay_AddCondition(flow, attacker, CONDITION_CHARGING, AddTurnCondition(2, move));
      return CHARGE_TURN_DONE;
    }
    if (!ServerControl_StartChargeTurn(flow, attacker, pos, targets, move)) return CHARGE_FAILED;
    BattleEventVar_Push(__LINE__);
    BattleEventVar_SetConstValue(BTL_VAR_ATTACKER, GetVrenID(attacker));
    BattleEvent_CallHandlers(flow, BTL_EVENT_CHARGE_SKIP_FIXED);
    BattleEventVar_Pop(__LINE__);
  }
  // Marks the coming animation as the release. It is sent and set back to 0 by
  // ServerControl_PutMoveAnimation.
  Effect(flow)->extra = 1;
  BattleEventVar_Push(__LINE__);
  BattleEventVar_SetConstValue(BTL_VAR_ATTACKER, GetVrenID(attacker));
  BattleEventVar_SetRewriteOnceValue(BTL_VAR_FAIL_FLAG, 0);
  SetTargetVars(targets, FALSE);
  BattleEvent_CallHandlers(flow, BTL_EVENT_CHARGE_RELEASE);
  const BOOL cancelled = BattleEventVar_GetValue(BTL_VAR_FAIL_FLAG) != 0;
  BattleEventVar_Pop(__LINE__);
  // Set here as well as in ServerControl_ClearChargeState, because a skipped charge has no
  // charging condition and that function would then leave the flag unset.
  BattleVren_SetTurnFlag(attacker, TURN_FLAG_CHARGE_ENDED);
  // Runs before the cancel result is returned, so that a cancelled release does not leave the
  // attacker charging or hidden.
  ServerControl_ClearChargeState(flow, attacker);
  return cancelled ? CHARGE_CANCELLED : CHARGE_CONTINUE;
}

// The counter holds the caught battler's id plus one, so that 0 can mean none: a stored 4 gives id
// 3. A value out of range also counts as none.
u8 BtlFlow_GetSkyDropTarget(const BattleVren *vren) {
  const u8 held = GetConditionCount(vren, COUNTER_SKY_DROP);
  return held >= 1 && held <= BTL_EFFECTIVENESS_VRENS ? (u8)(held - 1) : (u8)BTL_FLOW_NO_VREN;
}

// Checks everything before changing anything, so a refusal leaves both battlers untouched. The
// blocked output is set just for a protected target, whose message has already been queued; the
// other refusals are silent and left to the caller.
BOOL ServerControl_SkyDropCatch(BtlServerFlow *flow, BattleVren *attacker, BattleVren *target, BOOL *blocked) {
  *blocked = FALSE;
  if (IsFainted(target) || IsSubstituteActive(target) || IsSemiInvulnMove(target)) return FALSE;
  if (GetTurnFlag(target, TURN_FLAG_PROTECTING)) {
    ServerDisplay_SkyDropTargetAppear(flow, target, MSG_PROTECTED);
    *blocked = TRUE;
    return FALSE;
  }
  // The catch is recorded on both sides: each battler gets the flag, the attacker's counter names
  // the target, and the target's condition names the attacker. A release must undo these together.
  // The condition is added without a message, but the item check still runs.
  scPut_SetContFlag(flow, attacker, CONT_FLAG_SKY_DROP);
  scPut_SetContFlag(flow, target, CONT_FLAG_SKY_DROP);
  ServerControl_SetVrenCounter(flow, attacker, COUNTER_SKY_DROP, (u8)(GetVrenID(target) + 1));
  ServerControl_AddCondition(flow, target, attacker, CONDITION_SKY_DROP, MakeConditionDependVosk(GetVrenID(attacker)),
                             FALSE, FALSE, nullptr);
  return TRUE;
}

// Does nothing if the battler holds no one, so repeated calls are harmless: the counter is set to
// 0 at the end and the next call returns at once.
void ServerControl_SkyDropCheckRelease(BtlServerFlow *flow, BattleVren *holder, BOOL silent) {
  const u8 heldId = BtlFlow_GetSkyDropTarget(holder);
  if (heldId == BTL_FLOW_NO_VREN) return;
  if (BattleVren *held = GetBattleVren(flow, heldId); held && CheckCondition(held, CONDITION_SKY_DROP)) {
    CureMoveCondition(held, CONDITION_SKY_DROP);
    scPut_ResetContFlag(flow, held, CONT_FLAG_SKY_DROP);
    // The held battler may have left the field by now; then its state is still cured, but nothing
    // is shown for it.
    if (DoesBattleVrenExist(&flow->posTable, heldId)) {
      BtlServerCmdQueue_Put(flow->queue, SC_VISIBLE, heldId, 0);
      ServerDisplay_SkyDropTargetAppear(flow, held, MSG_SKY_DROP_FREED);
    }
  }
  ServerControl_SetVrenCounter(flow, holder, COUNTER_SKY_DROP, 0);
  if (!silent && !IsFainted(holder)) BtlServerCmdQueue_Put(flow->queue, SC_VISIBLE, GetVrenID(holder), 0);
}

// ---------------------------------------------------------------- hits and effectiveness

BOOL IsGuaranteedHit(BtlServerFlow *flow, BattleVren *attacker, BattleVren *target) {
  // The attacker's ability counts while it stands at an active position; the target's counts
  // without that test. Lock-on holds just against the battler recorded in the condition. The
  // hidden-target filter, the first no-effect pass and the hit check share this answer.
  const u32 pos = PosOf(flow, attacker);
  if (pos != BTL_FLOW_NO_POS && IsActivePos(flow->main, pos) && CheckEffectiveAbility(attacker, ABILITY_NO_GUARD))
    return TRUE;
  if (CheckEffectiveAbility(target, ABILITY_NO_GUARD)) return TRUE;
  if (CheckCondition(attacker, CONDITION_SURE_HIT)) return TRUE;
  return CheckCondition(attacker, CONDITION_LOCK_ON) &&
         Condition_GetVrenID(GetConditionContinuationParam(attacker, CONDITION_LOCK_ON)) == GetVrenID(target);
}

u32 ServerEvent_GetMoveAccuracy(BtlServerFlow *flow, BattleVren *attacker, BattleVren *target, const BtlMoveParam *param) {
  BattleEventVar_Push(__LINE__);
  BattleEventVar_SetConstValue(BTL_VAR_ATTACKER, GetVrenID(attacker));
  BattleEventVar_SetConstValue(BTL_VAR_DEFENDER, GetVrenID(target));
  BattleEventVar_SetConstValue(BTL_VAR_MOVE_ID, param->move);
  BattleEventVar_SetConstValue(BTL_VAR_MOVE_CATEGORY, param->category);
  // The ratio is fixed point with 4096 as 1.0. An accuracy of 80 with a ratio of 6144 gives 80 *
  // 1.5 = 120; the result may pass 100, and ServerEvent_CheckHit caps it after applying the
  // stages.
  BattleEventVar_SetRewriteOnceValue(BTL_VAR_MOVE_ACCURACY, QVL_MoveGetParam(param->move, MOVE_PARAM_ACCURACY));
  BattleEventVar_SetMulValue(BTL_VAR_RATIO, 4096, BTL_EVENTVAR_RATIO_MIN, BTL_EVENTVAR_RATIO_MAX);
  BattleEvent_CallHandlers(flow, BTL_EVENT_GET_MOVE_ACCURACY);
  const u32 accuracy =
      fixed_round((u32)BattleEventVar_GetValue(BTL_VAR_MOVE_ACCURACY), (u32)BattleEventVar_GetValue(BTL_VAR_RATIO));
  BattleEventVar_Pop(__LINE__);
  return accuracy;
}

// Goes through the reasons for a sure hit from the general to the special, and rolls if none
// applies. Each of them returns before the random call, so a sure hit uses up no random number
// here.
BOOL ServerEvent_CheckHit(BtlServerFlow *flow, BattleVren *attacker, BattleVren *target, const BtlMoveParam *param) {
  if (IsGuaranteedHit(flow, attacker, target)) return TRUE;
  if (QVL_MoveIsAlwaysHit(param->move) ||
      AskFlag(flow, BTL_EVENT_CHECK_ALWAYS_HIT, attacker, nullptr, 0, BTL_VAR_GEN_FLAG, 0))
    return TRUE;
  if (CheckCondition(target, CONDITION_TELEKINESIS)) return TRUE;
  u32 accuracy = ServerEvent_GetMoveAccuracy(flow, attacker, target, param);
  BattleEventVar_Push(__LINE__);
  BattleEventVar_SetConstValue(BTL_VAR_ATTACKER, GetVrenID(attacker));
  BattleEventVar_SetConstValue(BTL_VAR_DEFENDER, GetVrenID(target));
  BattleEventVar_SetRewriteOnceValue(BTL_VAR_FLAT_FLAG, 0);
  // Stages run around 6 as the neutral value. They are offered to the handlers as variables, so
  // the battlers' own stages do not change.
  BattleEventVar_SetValue(BTL_VAR_ACCURACY_STAGE, GetBattleVrenStat(attacker, BVP_ACCURACY_STAGE));
  BattleEventVar_SetValue(BTL_VAR_EVASION_STAGE, GetBattleVrenStat(target, BVP_EVASION_STAGE));
  // The lower bound of 41 is about 0.01 in this fixed-point form, which keeps the handlers from
  // bringing the ratio down to nothing.
  BattleEventVar_SetMulValue(BTL_VAR_RATIO, 4096, 41, BTL_EVENTVAR_RATIO_MAX);
  BattleEvent_CallHandlers(flow, BTL_EVENT_CHECK_HIT);
  const s32 hit = (s32)BattleEventVar_GetValue(BTL_VAR_ACCURACY_STAGE);
  s32 evade = (s32)BattleEventVar_GetValue(BTL_VAR_EVASION_STAGE);
  // The condition removes raised evasion but leaves lowered evasion, which helps the attacker. The
  // flag from the handlers sets evasion to neutral in both directions.
  if ((CheckCondition(target, CONDITION_MIRACLE_EYE) && evade > 6) || BattleEventVar_GetValue(BTL_VAR_FLAT_FLAG))
    evade = 6;
  // 4915 / 4096 is about 1.2. It is multiplied into the event's ratio, so it must come before the
  // value is read and popped.
  if (GetTurnFlag(attacker, TURN_FLAG_ACCURACY_BOOST)) BattleEventVar_MulValue(BTL_VAR_RATIO, 4915);
  const u32 ratio = (u32)BattleEventVar_GetValue(BTL_VAR_RATIO);
  BattleEventVar_Pop(__LINE__);
  // The difference is moved so that 6 is neutral, then kept within 0 to 12. Accuracy 6 against
  // evasion 8 gives 4; accuracy 12 against evasion 0 gives 18, cut to 12.
  s32 stage = hit - evade + 6;
  stage = stage < 0 ? 0 : stage > 12 ? 12 : stage;
  accuracy = fixed_round(BtlCalc_ApplyAccuracyStage((u8)accuracy, (u32)stage), ratio);
  if (accuracy > 100) accuracy = 100;
  // With rolls from 0 to 99, an accuracy of 100 hits every time and 0 misses every time.
  return BattleRandom(100) < accuracy;
}

u32 ServerControl_CheckMoveEffectiveness(BtlServerFlow *flow, BattleVren *attacker, BattleVren *target,
                                         const BtlMoveParam *param, BOOL display) {
  // Returns before the ability to float is looked at, so a typeless move is neutral against any
  // target.
  if (param->moveType == BTL_MOVE_TYPELESS) return EFF_NEUTRAL;
  u8 type1 = 0, type2 = 0;
  splitTypeCore(target, &type1, &type2);
  u32 code = ServerEvent_CheckTypeEffectiveness(flow, attacker, target, param->moveType, type1);
  // A battler with one type has it in both places. Without this test the same type would be
  // counted twice.
  if (type2 != type1)
    code = GetTypeEffectivenessMultiplier(code, ServerEvent_CheckTypeEffectiveness(flow, attacker, target, param->moveType, type2));
  BOOL floating = FALSE;
  if (param->moveType == MOVE_TYPE_GROUND) {
    floating = ServerControl_CheckFloating(flow, target, TRUE);
    // For ground moves floating decides over the type table. A floating target is immune whatever
    // its types say, and a target that the types make immune but that does not float takes neutral
    // damage, code 3.
    if (code != EFF_NONE && floating) code = EFF_NONE;
    else if (code == EFF_NONE && !floating) code = EFF_NEUTRAL;
  }
  // The two messages exclude each other; floating is named as the cause when it applies, even if
  // the types alone would have given immunity.
  if (code == EFF_NONE && display) {
    if (floating) ServerControl_FloatingImmune(flow, target);
    else ServerDisplay_DoesntAffect(flow, target);
  }
  return code;
}

// Three counters belong to client 0's attacks (0 to 2) and three to attacks against it (3 to 5).
// Within each group, 0 is no effect, 1 above neutral and 2 below neutral. Client 1 hitting client
// 0 with code 2 gives index 3 + 2 = 5. Neutral hits, hits within a side and hits without client 0
// are not counted.
void BtlServerFlow_CountEffectiveness(u16 *counters, BtlServerFlow *, BattleVren *attacker, BattleVren *target, u32 code) {
  const u32 a = GetClientIDFromVrenID(GetVrenID(attacker)), t = GetClientIDFromVrenID(GetVrenID(target));
  if (!AreClientsOnOppositeSides(a, t)) return;
  const u32 kind = code == 0 ? 0 : code >= 4 ? 1 : code <= 2 ? 2 : 3;
  if (kind == 3) return;
  u32 index;
  if (a == 0) index = kind;
  else if (t == 0) index = 3 + kind;
  else return;
  if (counters[index] < COUNTER_MAX) counters[index]++;
}

BOOL ServerControl_CheckNoEffect(BtlServerFlow *flow, const BtlMoveParam *param, BattleVren *attacker,
                                 BattleVren *target, const u32 *table, u32 eventId) {
  // The buffer is shared, so text left by an earlier step must go before the handlers run;
  // otherwise it could be shown as their message.
  BattleHandler_StrClear(&flow->handlerStr);
  BattleEventVar_Push(__LINE__);
  BattleEventVar_SetConstValue(BTL_VAR_ATTACKER, GetVrenID(attacker));
  BattleEventVar_SetConstValue(BTL_VAR_DEFENDER, GetVrenID(target));
  BattleEventVar_SetConstValue(BTL_VAR_MOVE_ID, param->move);
  BattleEventVar_SetConstValue(BTL_VAR_MOVE_TYPE, param->moveType);
  BattleEventVar_SetConstValue(BTL_VAR_REFLECTED_FLAG, param->flags & BTL_MOVE_PARAM_REFLECTED);
  // The handlers get the buffer as an offset from the start of the flow, which works because the
  // buffer is a member of it.
  BattleEventVar_SetConstValue(BTL_VAR_WORK_ADDRESS, (s64)((u8 *)&flow->handlerStr - (u8 *)flow));
  BattleEventVar_SetConstValue(BTL_VAR_TYPE_EFFECTIVENESS, EffectivenessTable_Get(table, GetVrenID(target)));
  BattleEventVar_SetRewriteOnceValue(BTL_VAR_NO_EFFECT_FLAG, 0);
  BattleEventVar_SetRewriteOnceValue(BTL_VAR_GEN_FLAG, 0);
  BattleEvent_CallHandlers(flow, eventId);
  const BOOL none = BattleEventVar_GetValue(BTL_VAR_NO_EFFECT_FLAG) != 0;
  const BOOL quiet = BattleEventVar_GetValue(BTL_VAR_GEN_FLAG) != 0;
  BattleEventVar_Pop(__LINE__);
  if (!none) return FALSE;
  // The handlers' text comes first. Without it, the standard message appears unless a handler has
  // already produced a result or asked for silence. The target is dropped in all these cases.
  if (BattleHandler_SetString(flow, &flow->handlerStr)) BattleHandler_StrClear(&flow->handlerStr);
  else if (!BattleHandler_Result(flow) && !quiet)
    BtlServerCmdQueue_PutMsg(flow->queue, BTL_SC_SET_MSG, MSG_NO_EFFECT, GetVrenID(target), BTL_MSG_END);
  return TRUE;
}

void ServerDisplay_MoveAvoided(BtlServerFlow *flow, BattleVren *target, u16) { Avoided(flow, target); }

// ---------------------------------------------------------------- target filters

BOOL IsTargetOutOfRange(BtlServerFlow *flow, BattleVren *attacker, BattleVren *target, u16 move) {
  // Range matters in triple battles alone. A move of 0 skips the flag test and is judged by
  // position.
  if (BtlSetup_GetBattleStyle(flow->main) != BTL_RULE_TRIPLE) return FALSE;
  if (move && getMoveFlag(move, MOVE_FLAG_ANY_POSITION)) return FALSE;
  return !IsAdjacentOpponent(PosOf(flow, attacker), PosOf(flow, target));
}

void ServerControl_RemoveOutOfRangeTargets(BtlServerFlow *flow, const BtlMoveParam *param, BattleVren *attacker,
                                           BtlVrenSet *targets) {
  Filter(targets, [&](BattleVren *t) {
    if (!IsTargetOutOfRange(flow, attacker, t, param->move)) return false;
    Avoided(flow, t);
    // Remembered so that later steps do not add a general failure message to the one already shown
    // for this target.
    flow->flags |= BTL_FLOW_FLAG_TARGET_DROPPED;
    return true;
  });
}

void ServerControl_RemoveSelfTarget(BtlServerFlow *, const BtlMoveParam *param, BattleVren *attacker,
                                    BtlVrenSet *targets, BOOL damaging) {
  // Concerns just a move whose single target is the attacker itself, and target kind 7 is exempt.
  // The attacker is removed if the move does damage or the battler has shifted this turn.
  if (BtlVrenSet_GetCountMax(targets) != 1 || BtlVrenSet_Get(targets, 0) != attacker || param->targetKind == 7) return;
  if (GetTurnFlag(attacker, TURN_FLAG_SHIFTED) || damaging) BtlVrenSet_Remove(targets, attacker);
}

BOOL ServerEvent_CheckSemiInvulnAvoid(BtlServerFlow *flow, BattleVren *attacker, BattleVren *target) {
  const u32 hidden = BattleVren_GetSemiInvulnFlag(target);
  if (hidden == BTL_SEMI_INVULN_NONE) return FALSE;
  BattleEventVar_Push(__LINE__);
  BattleEventVar_SetConstValue(BTL_VAR_ATTACKER, GetVrenID(attacker));
  BattleEventVar_SetConstValue(BTL_VAR_DEFENDER, GetVrenID(target));
  BattleEventVar_SetConstValue(BTL_VAR_SEMI_INVULN_STATE, hidden);
  // Starts as avoided, so a hidden target escapes unless a handler for the move clears the flag.
  BattleEventVar_SetRewriteOnceValue(BTL_VAR_AVOID_FLAG, 1);
  BattleEvent_CallHandlers(flow, BTL_EVENT_CHECK_SEMI_INVULN_AVOID);
  const BOOL avoided = BattleEventVar_GetValue(BTL_VAR_AVOID_FLAG) != 0;
  BattleEventVar_Pop(__LINE__);
  return avoided;
}

void ServerControl_RemoveHiddenTargets(BtlServerFlow *flow, const BtlMoveParam *, BattleVren *attacker,
                                       BtlVrenSet *targets) {
  Filter(targets, [&](BattleVren *t) {
    // The guaranteed hit is tested first, so the event is not fired for targets that cannot avoid
    // the move anyway.
    if (IsGuaranteedHit(flow, attacker, t) || !ServerEvent_CheckSemiInvulnAvoid(flow, attacker, t)) return false;
    Avoided(flow, t);
    return true;
  });
}

void ServerControl_RemoveTypeImmuneTargets(BtlServerFlow *flow, const BtlMoveParam *param, BattleVren *attacker,
                                           BtlVrenSet *targets, u32 *table) {
  // The code is stored for each target, including those dropped. The no-effect checks and the
  // damage routine read this table later, so this filter must run before them.
  EffectivenessTable_Init(table);
  Filter(targets, [&](BattleVren *t) {
    const u32 code = ServerControl_CheckMoveEffectiveness(flow, attacker, t, param, TRUE);
    EffectivenessTable_Set(table, GetVrenID(t), code);
    if (code != EFF_NONE) return false;
    BtlServerFlow_CountEffectiveness(flow->effectivenessCounts, flow, attacker, t, code);
    if (IsPlayerVren(flow, attacker)) IncRecord(flow->main, RECORD_TYPE_IMMUNE);
    return true;
  });
}

void ServerControl_RemoveNoEffectTargets(BtlServerFlow *flow, const BtlMoveParam *param, BattleVren *attacker,
                                         BtlVrenSet *targets, const u32 *table) {
  // The order matters: the first event pass, which a guaranteed hit skips, then a second pass for
  // all, then protection, then a third. Each pass sees just the targets that the earlier ones
  // left, so a battler gets one message at most and the last event is not fired for protected
  // ones.
  Filter(targets, [&](BattleVren *t) {
    return !IsGuaranteedHit(flow, attacker, t) &&
           ServerControl_CheckNoEffect(flow, param, attacker, t, table, BTL_EVENT_CHECK_NO_EFFECT_1);
  });
  Filter(targets, [&](BattleVren *t) {
    return ServerControl_CheckNoEffect(flow, param, attacker, t, table, BTL_EVENT_CHECK_NO_EFFECT_2);
  });
  if (getMoveFlag(param->move, MOVE_FLAG_PROTECTABLE))
    Filter(targets, [&](BattleVren *t) {
      if (!GetTurnFlag(t, TURN_FLAG_PROTECTING)) return false;
      BattleEventVar_Push(__LINE__);
      BattleEventVar_SetConstValue(BTL_VAR_ATTACKER, GetVrenID(attacker));
      // A handler can set this to let the attacker break through; the target then stays in the
      // set.
      BattleEventVar_SetValue(BTL_VAR_GEN_FLAG, 0);
      BattleEvent_CallHandlers(flow, BTL_EVENT_CHECK_PROTECT_BREAK);
      const BOOL breaks = BattleEventVar_GetValue(BTL_VAR_GEN_FLAG) != 0;
      BattleEventVar_Pop(__LINE__);
      if (breaks) return false;
      ServerDisplay_SkyDropTargetAppear(flow, t, MSG_PROTECTED);
      return true;
    });
  Filter(targets, [&](BattleVren *t) {
    return ServerControl_CheckNoEffect(flow, param, attacker, t, table, BTL_EVENT_CHECK_NO_EFFECT_3);
  });
}

void ServerControl_RemoveMissedTargets(BtlServerFlow *flow, const BtlMoveParam *param, BattleVren *attacker,
                                       BtlVrenSet *targets) {
  // A move aimed at the attacker alone needs no hit check.
  if (BtlVrenSet_GetCountMax(targets) == 1 && BtlVrenSet_Get(targets, 0) == attacker) return;
  Filter(targets, [&](BattleVren *t) {
    if (AskFlag(flow, BTL_EVENT_SKIP_ACCURACY_CHECK, attacker, t, param->move, BTL_VAR_GEN_FLAG, 0)) return false;
    if (ServerEvent_CheckHit(flow, attacker, t, param)) return false;
    Avoided(flow, t);
    return true;
  });
}

void ServerControl_RemoveSubstituteTargets(BtlServerFlow *, const BtlMoveParam *param, BattleVren *attacker,
                                           BtlVrenSet *targets, BOOL full) {
  // Damaging moves and category 9 keep targets behind a substitute in the set, as do moves with
  // the flag.
  if (full || getMoveFlag(param->move, MOVE_FLAG_THROUGH_SUBSTITUTE)) return;
  // Targets are dropped here without a message, so the caller reports the failure if the set
  // becomes empty.
  Filter(targets, [&](BattleVren *t) { return t != attacker && IsSubstituteActive(t); });
}

// ---------------------------------------------------------------- execution

BOOL ServerControl_ExecuteMove(BtlServerFlow *flow, BattleVren *attacker, u16 move, BtlVrenSet *targets) {
  const u32 category = QVL_MoveGetQuality(move);
  const u8 id = GetVrenID(attacker);
  // The move's parameters are read from the frame and not filled here, so they must be ready
  // before the call.
  BtlMoveParam *param = &flow->frame->param;
  BattleMoveEffectState *effect = Effect(flow);
  ServerControl_RecordMoveUse(flow, attacker, move);
  if (getMoveFlag(move, MOVE_FLAG_TWO_TURN)) {
    switch (ServerControl_CheckChargeTurn(flow, attacker, targets, move)) {
    case CHARGE_FAILED: case CHARGE_CANCELLED: return FALSE;
    case CHARGE_TURN_DONE: return TRUE;
    default: break;
    }
  }
  BtlVrenSet_Clear(&flow->frame->sets[SET_DAMAGED]);
  // Reserved before the handlers and filters can queue anything, so the animation comes ahead of
  // their messages. It is filled in later if the move turns out to do something.
  const u32 reserved = SCQUE_RESERVE_Pos(flow->queue, SC_ANIMATION);
  BattleMoveEffectState_SetTargets(effect, flow, attacker, targets);
  const u32 taken = ServerEvent_MoveExecuteStart(flow, attacker, move, targets);
  if (taken) effect->flags |= EFFECT_DONE;
  if (taken == 2) {
    ServerControl_PutMoveAnimation(flow, move, effect, reserved);
    return TRUE;
  }
  const BOOL damaging = IsDamagingCategory(category), full = damaging || category == 9;
  BOOL effective = FALSE;
  // Fainted and unreachable targets go first, so that the events and hit rolls further down are
  // not spent on them.
  BtlVrenSet_RemoveFainted(targets);
  ServerControl_RemoveOutOfRangeTargets(flow, param, attacker, targets);
  ServerControl_RemoveSelfTarget(flow, param, attacker, targets, damaging);
  if (BtlVrenSet_IsEmptyAfterTargeting(targets)) {
    if (!(flow->flags & BTL_FLOW_FLAG_TARGET_DROPPED)) StdFailed(flow);
  } else {
    // Category 9 skips both this filter and the hit check below; its own routine receives the
    // remaining targets.
    if (category != 9) ServerControl_RemoveHiddenTargets(flow, param, attacker, targets);
    // Needed even though the type filter does it too: for status moves that filter usually does
    // not run, and the no-effect checks would read codes left by an earlier move.
    EffectivenessTable_Init(flow->effectiveness);
    if (full || AskFlag(flow, BTL_EVENT_CHECK_TYPE_IMMUNITY_ENABLED, attacker, nullptr, move, BTL_VAR_GEN_FLAG, 0))
      ServerControl_RemoveTypeImmuneTargets(flow, param, attacker, targets, flow->effectiveness);
    ServerControl_RemoveNoEffectTargets(flow, param, attacker, targets, flow->effectiveness);
    if (category != 9) ServerControl_RemoveMissedTargets(flow, param, attacker, targets);
    BOOL none = BtlVrenSet_IsEmptyAfterTargeting(targets);
    if (!none) {
      ServerControl_RemoveSubstituteTargets(flow, param, attacker, targets, full);
      if (BtlVrenSet_IsEmptyAfterTargeting(targets)) {
        StdFailed(flow);
        none = TRUE;
      }
    }
    if (none) {
      ServerControl_MoveExecuteNoEffect(flow, id, move);
    } else {
      switch (category) {
      case 0: case 4: case 6: case 7: case 8:
        ServerControl_DamageMove(flow, param, attacker, targets, flow->effectiveness, FALSE);
        break;
      case 1: ServerControl_SimpleCondition(flow, move, attacker, targets); break;
      case 2: ServerControl_SimpleEffect(flow, param, attacker, targets); break;
      case 3: ServerControl_SimpleRecover(flow, move, attacker, targets); break;
      case 5: ServerControl_StatChangeAndCondition(flow, param, attacker, targets); break;
      case 9: ServerControl_OHKO(flow, param, attacker, targets); break;
      case 10: ServerControl_FieldEffect(flow, param, attacker); break;
      case 11: case 13: ServerControl_UncategorizedMove(flow, param, attacker, targets); break;
      case 12: ServerControl_ForceSwitch(flow, move, attacker, targets); break;
      default: break;
      }
      if (effect->flags & EFFECT_DONE) {
        // A routine that has put its own animation has set the animated bit, and the reserved slot
        // then stays unused.
        if (!(effect->flags & EFFECT_ANIMATED)) ServerControl_PutMoveAnimation(flow, move, effect, reserved);
        BtlMoveRec_MarkLastSucceeded(&flow->moveRec);
        // The recharge flag is set after success alone, so a move that missed costs no turn, and
        // neither does one whose user has fainted.
        if (!IsFainted(attacker) && getMoveFlag(move, MOVE_FLAG_RECHARGE))
          scPut_SetContFlag(flow, attacker, CONT_FLAG_RECHARGE);
        ServerControl_MoveExecuteEffective(flow, id, move);
        effective = TRUE;
      } else {
        ServerControl_MoveExecuteNoEffect(flow, id, move);
      }
    }
  }
  // Covers a move that a handler marked as done but whose targets were then filtered out: it still
  // shows its animation, though it returns FALSE.
  if (!effective && (effect->flags & EFFECT_DONE) && !(effect->flags & EFFECT_ANIMATED))
    ServerControl_PutMoveAnimation(flow, move, effect, reserved);
  ServerControl_MoveExecuteEnd(flow, id, move);
  // Comes last because recoil or a handler of the end event may have brought the attacker's HP to
  // zero.
  ServerControl_CheckFainted(flow, attacker);
  return effective;
}

} // namespace QZ_NS

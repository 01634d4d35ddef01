// Adding a condition to a battler, as a move's additional effect or as a
// status move's main one: handlers decide or describe it, the fixed rules
// and handlers may refuse it with their message, and only then is it added
// and confirmed to the handlers.
#include "m1/btl_calc.h"
#include "m1/btl_event.h"
#include "m1/btl_event_id.h"
#include "m1/btl_event_var.h"
#include "m1/btl_main_query.h"
#include "m1/btl_server_flow.h"
#include "m1/btl_vren.h"
#include "m1/personal.h"

namespace QZ_NS {

namespace {

// The conditions from 1 to 5 lie below CONDITION_MAJOR_END and share the battler's single status
// value, so holding one rules out holding another; higher numbers are looked up with
// CheckCondition. CONDITION_SPECIAL is a marker that asks the handlers to choose, and the code
// refuses to add it as a condition.
enum : u32 {
  SC_STD_MSG = 90,
  SC_CONFUSION_DAMAGE = 54,
  STD_MSG_HURT_ITSELF = 80,
  ITEM_REACTION_RECHECK = 0,
  STD_MSG_FAILED = 71,
  MSG_NO_EFFECT = 210,
  CONDITION_SPECIAL = 0xFFFF,
  CONDITION_SLEEP = 2,
  CONDITION_FREEZE = 3,
  CONDITION_BURN = 4,
  CONDITION_POISON = 5,
  CONDITION_MAJOR_END = 6,
  CONDITION_NOT_WHILE_STATUS = 14,
  CONDITION_HEAL_BLOCK = 15,
  CONDITION_ABILITY_SUPPRESSED = 16,
  CONDITION_NOT_ON_GRASS = 18,
  CONDITION_QUIET_REPEAT = 20,
  TYPE_POISON = 3,
  TYPE_STEEL = 8,
  TYPE_FIRE = 9,
  TYPE_GRASS = 11,
  TYPE_ICE = 14,
  WEATHER_SUN = 1,
  ABILITY_KEEPS_ABILITY = 121,
  MOVE_PARAM_CONDITION = 11,
  MOVE_PARAM_CONDITION_CHANCE = 12,
  // AddConditionCheckFailOverwrite returns one of these reasons. REFUSE_NONE has to stay 0,
  // because the caller takes a nonzero result as a refusal.
  REFUSE_NONE = 0,
  REFUSE_ALREADY = 1,
  REFUSE_TYPE = 2,
  REFUSE_NOT_NOW = 3,
  // Overwrite level 0 keeps an existing status, 1 lets a different status replace it, and 2 also
  // lets the same condition be added again.
  OVERWRITE_AGAIN = 2,
};

// Handlers find the message work by its place in the flow.
s64 WorkOffset(const BtlServerFlow *flow, const BattleHandlerStr *message) {
  // The message must lie inside *flow, as flow->handlerStr does, because the result is a byte
  // distance from the start of the flow and not a pointer.
  return (s64)((const u8 *)message - (const u8 *)flow);
}

// Lets an event describe a condition that has no attacker: a null battler becomes BTL_FLOW_NO_VREN
// instead of being passed to GetVrenID.
u8 IdOrNone(const BattleVren *vren) { return vren ? GetVrenID(vren) : (u8)BTL_FLOW_NO_VREN; }

// Below 6 the single status value is compared, so a burned battler (4) has condition 4 but not 5.
// From 6 up the battler is asked about that one condition.
BOOL HasCondition(const BattleVren *vren, u32 condition) {
  return condition < CONDITION_MAJOR_END ? GetBattleVrenStatus(vren) == condition : CheckCondition(vren, condition);
}

// An event about a condition and the battler it concerns, in a frame of its own.
void FireCondition(BtlServerFlow *flow, u32 eventId, BattleVren *target, BattleVren *attacker, u32 condition) {
  BattleEventVar_Push(__LINE__);
  BattleEventVar_SetConstValue(BTL_VAR_DEFENDER, GetVrenID(target));
  BattleEventVar_SetConstValue(BTL_VAR_ATTACKER, IdOrNone(attacker));
  BattleEventVar_SetConstValue(BTL_VAR_CONDITION_ID, condition);
  BattleEvent_CallHandlers(flow, eventId);
  BattleEventVar_Pop(__LINE__);
}

void StdFailed(BtlServerFlow *flow) { BtlServerCmdQueue_PutMsg(flow->queue, SC_STD_MSG, STD_MSG_FAILED, BTL_MSG_END); }

// The set message of a condition the target already has, 0 for the standard failure.
u32 AlreadyMessage(u32 condition) {
  switch (condition) {
  case 1: return 282;
  case 2: return 315;
  case 3: return 297;
  case 4: return 267;
  case 5: return 249;
  case 6: return 354;
  case 15: return 24;
  default: return 0;
  }
}

} // namespace

// The chance is rolled before the target is checked for fainting, so a fainted target still uses
// up the random draw. An additional effect passes FALSE for showFailure: when it is refused, the
// player sees no failure message.
void ServerControl_DamageAddCondition(BtlServerFlow *flow, const BtlMoveParam *param, BattleVren *attacker,
                                      BattleVren *target) {
  Condition value = 0;
  const u32 condition = ServerEvent_CheckMoveAddCondition(flow, param->move, attacker, target, &value);
  if (condition && !IsFainted(target))
    ServerControl_MoveConditionCore(flow, attacker, target, param->move, condition, value, FALSE);
}

// Starts from the move's own condition, value and chance, lets handlers change them, then rolls.
// It returns the condition to add or 0, and writes *value only when it returns a condition, so the
// caller must set a default itself.
u32 ServerEvent_CheckMoveAddCondition(BtlServerFlow *flow, u16 move, BattleVren *attacker, BattleVren *target,
                                      Condition *value) {
  u32 condition = QVL_MoveGetParam(move, MOVE_PARAM_CONDITION);
  Condition v = 0;
  BtlCalc_MakeMoveCondition(QVL_MoveGetConditionParam(move), attacker, &v);
  BattleEventVar_Push(__LINE__);
  BattleEventVar_SetConstValue(BTL_VAR_DEFENDER, GetVrenID(target));
  BattleEventVar_SetConstValue(BTL_VAR_ATTACKER, GetVrenID(attacker));
  BattleEventVar_SetConstValue(BTL_VAR_MOVE_ID, move);
  BattleEventVar_SetValue(BTL_VAR_CONDITION_ID, condition);
  BattleEventVar_SetRewriteOnceValue(BTL_VAR_FAIL_FLAG, 0);
  BattleEventVar_SetRewriteOnceValue(BTL_VAR_CONDITION_VALUE, (s32)v);
  BattleEventVar_SetValue(BTL_VAR_EFFECT_CHANCE, QVL_MoveGetParam(move, MOVE_PARAM_CONDITION_CHANCE));
  BattleEvent_CallHandlers(flow, BTL_EVENT_CHECK_MOVE_ADD_CONDITION);
  // The results are copied out before the pop, because the variables belong to the frame that is
  // about to close.
  condition = (u32)BattleEventVar_GetValue(BTL_VAR_CONDITION_ID);
  const u32 chance = (u32)BattleEventVar_GetValue(BTL_VAR_EFFECT_CHANCE);
  const BOOL failed = BattleEventVar_GetValue(BTL_VAR_FAIL_FLAG) != 0;
  v = (Condition)BattleEventVar_GetValue(BTL_VAR_CONDITION_VALUE);
  BattleEventVar_Pop(__LINE__);
  // Only a status move lets handlers pick the condition.
  if (condition == CONDITION_SPECIAL) condition = 0;
  // The draw comes last, so a failed or empty condition uses no random number. With a chance of
  // 30, a draw of 29 succeeds and a draw of 30 fails.
  if (failed || condition == 0 || BattleRandom(100) >= chance) return 0;
  *value = v;
  return condition;
}

// Offers handlers a condition of 0 to replace and returns what they leave there; 0 means that none
// of them chose. They also receive the message work, so the one that chooses can prepare its text
// in the same call.
u32 ServerEvent_DecideSpecialMoveCondition(BtlServerFlow *flow, BattleVren *attacker, BattleVren *target,
                                           BattleHandlerStr *message) {
  BattleEventVar_Push(__LINE__);
  BattleEventVar_SetConstValue(BTL_VAR_ATTACKER, GetVrenID(attacker));
  BattleEventVar_SetConstValue(BTL_VAR_DEFENDER, GetVrenID(target));
  BattleEventVar_SetConstValue(BTL_VAR_WORK_ADDRESS, WorkOffset(flow, message));
  BattleEventVar_SetValue(BTL_VAR_CONDITION_ID, 0);
  BattleEvent_CallHandlers(flow, BTL_EVENT_DECIDE_SPECIAL_MOVE_CONDITION);
  const u32 condition = (u32)BattleEventVar_GetValue(BTL_VAR_CONDITION_ID);
  BattleEventVar_Pop(__LINE__);
  return condition;
}

// Used when the condition is already known. The condition is a constant here, so handlers can
// supply a text for it through the message work.
void ServerEvent_AddMoveConditionString(BtlServerFlow *flow, u32 condition, BattleVren *attacker, BattleVren *target,
                                        BattleHandlerStr *message) {
  BattleEventVar_Push(__LINE__);
  BattleEventVar_SetConstValue(BTL_VAR_ATTACKER, GetVrenID(attacker));
  BattleEventVar_SetConstValue(BTL_VAR_DEFENDER, GetVrenID(target));
  BattleEventVar_SetConstValue(BTL_VAR_WORK_ADDRESS, WorkOffset(flow, message));
  BattleEventVar_SetConstValue(BTL_VAR_CONDITION_ID, condition);
  BattleEvent_CallHandlers(flow, BTL_EVENT_ADD_MOVE_CONDITION_STRING);
  BattleEventVar_Pop(__LINE__);
}

// The value goes in as a changeable variable and is written back through the pointer, so handlers
// can alter how the condition runs before it is checked and added.
void ServerEvent_MoveConditionContinue(BtlServerFlow *flow, BattleVren *attacker, BattleVren *target, u32 condition,
                                       Condition *value) {
  BattleEventVar_Push(__LINE__);
  BattleEventVar_SetConstValue(BTL_VAR_ATTACKER, GetVrenID(attacker));
  BattleEventVar_SetConstValue(BTL_VAR_DEFENDER, GetVrenID(target));
  BattleEventVar_SetConstValue(BTL_VAR_CONDITION_ID, condition);
  BattleEventVar_SetValue(BTL_VAR_CONDITION_VALUE, (s32)*value);
  BattleEvent_CallHandlers(flow, BTL_EVENT_MOVE_CONDITION_CONTINUE);
  *value = (Condition)BattleEventVar_GetValue(BTL_VAR_CONDITION_VALUE);
  BattleEventVar_Pop(__LINE__);
}

// Runs in a fixed order: settle the condition and its message, let handlers adjust the value, then
// check and add. The return value is TRUE only if the condition was added.
BOOL ServerControl_MoveConditionCore(BtlServerFlow *flow, BattleVren *attacker, BattleVren *target, u16,
                                     u32 condition, Condition value, BOOL showFailure) {
  BattleHandlerStr *message = &flow->handlerStr;
  // A refused attempt returns further down without clearing the work, so its text could still be
  // here. Without this call, an old message could be shown for a new condition.
  BattleHandler_StrClear(message);
  if (condition == CONDITION_SPECIAL) {
    condition = ServerEvent_DecideSpecialMoveCondition(flow, attacker, target, message);
    // Handlers that chose nothing leave 0, and one that answers with the marker itself has not
    // named a condition either. Both end the attempt without a failure message.
    if (condition == 0 || condition == CONDITION_SPECIAL) return FALSE;
  } else {
    ServerEvent_AddMoveConditionString(flow, condition, attacker, target, message);
  }
  // Condition 0 is none: nothing to add, nothing to refuse.
  if (condition == 0) return FALSE;
  ServerEvent_MoveConditionContinue(flow, attacker, target, condition, &value);
  // Has to be known before the add, because a handler's own message replaces the standard one. The
  // text itself is shown after success, so a refused condition does not announce itself.
  const BOOL ownMessage = BattleHandler_StrIsEnabled(message);
  if (!ServerEvent_AddCondition(flow, target, attacker, condition, value, showFailure, !ownMessage)) return FALSE;
  if (ownMessage) {
    BattleHandler_SetString(flow, message);
    BattleHandler_StrClear(message);
  }
  return TRUE;
}

// Checks with overwrite level 0, so a battler that already has a status does not get a second one,
// and adds the condition only when nothing refused it.
BOOL ServerEvent_AddCondition(BtlServerFlow *flow, BattleVren *target, BattleVren *attacker, u32 condition,
                              Condition value, BOOL showFailure, BOOL standardMessage) {
  if (ServerControl_AddConditionCheckFail(flow, target, attacker, condition, value, 0, showFailure)) return FALSE;
  ServerControl_AddCondition(flow, target, attacker, condition, value, standardMessage, FALSE, nullptr);
  return TRUE;
}

// The fixed rules are asked first, and handlers only when those rules allow the condition. A
// refusal by rule shows a standard text, while a refusal by handlers fires an event in which they
// can explain it.
BOOL ServerControl_AddConditionCheckFail(BtlServerFlow *flow, BattleVren *target, BattleVren *attacker,
                                         u32 condition, Condition value, u32 overwrite, BOOL showFailure) {
  if (const u32 reason = AddConditionCheckFailOverwrite(flow, target, condition, value, overwrite)) {
    if (showFailure) AddConditionCheckFailStandard(flow, target, reason, condition);
    return TRUE;
  }
  const BOOL refused = ServerEvent_MoveConditionCheckFail(flow, attacker, target, condition);
  if (refused && showFailure) {
    ServerEvent_AddConditionFailed(flow, target, attacker, condition);
    // Marks the flow just as AddConditionCheckFailStandard does, so both kinds of displayed
    // refusal leave the same flag behind.
    flow->flags |= BTL_FLOW_FLAG_TARGET_DROPPED;
  }
  return refused;
}

// Returns the first rule that refuses, and the order decides which message appears. A poisoned
// steel-type target is refused as already poisoned, not because of its type.
u32 AddConditionCheckFailOverwrite(BtlServerFlow *flow, BattleVren *target, u32 condition, Condition,
                                   u32 overwrite) {
  if (HasCondition(target, condition) && overwrite != OVERWRITE_AGAIN) return REFUSE_ALREADY;
  if (condition < CONDITION_MAJOR_END && GetBattleVrenStatus(target) != 0 && overwrite == 0) return REFUSE_NOT_NOW;
  // The weather comes through its event, so handlers that suppress it also lift this rule. The
  // test on the condition comes first, which keeps that event from firing for other conditions.
  if (condition == CONDITION_FREEZE && ServerEvent_GetWeather(flow) == WEATHER_SUN) return REFUSE_NOT_NOW;
  if (condition == CONDITION_POISON && (DoesVrenHaveType(target, TYPE_STEEL) || DoesVrenHaveType(target, TYPE_POISON)))
    return REFUSE_TYPE;
  if ((condition == CONDITION_BURN && DoesVrenHaveType(target, TYPE_FIRE)) ||
      (condition == CONDITION_FREEZE && DoesVrenHaveType(target, TYPE_ICE)) ||
      (condition == CONDITION_NOT_ON_GRASS && DoesVrenHaveType(target, TYPE_GRASS)))
    return REFUSE_TYPE;
  if ((condition == CONDITION_NOT_WHILE_STATUS && GetBattleVrenStatus(target) != 0) ||
      (condition == CONDITION_ABILITY_SUPPRESSED &&
       GetBattleVrenStat(target, BVP_ABILITY) == (s32)ABILITY_KEEPS_ABILITY))
    return REFUSE_NOT_NOW;
  return REFUSE_NONE;
}

void AddConditionCheckFailStandard(BtlServerFlow *flow, BattleVren *target, u32 reason, u32 condition) {
  // Returns before the flag is set, so repeating this condition leaves no message and no mark on
  // the flow.
  if (reason == REFUSE_ALREADY && condition == CONDITION_QUIET_REPEAT) return;
  if (reason == REFUSE_TYPE) ServerDisplay_SkyDropTargetAppear(flow, target, MSG_NO_EFFECT);
  else if (const u32 id = reason == REFUSE_ALREADY ? AlreadyMessage(condition) : 0)
    ServerDisplay_SkyDropTargetAppear(flow, target, id);
  else StdFailed(flow);
  flow->flags |= BTL_FLOW_FLAG_TARGET_DROPPED;
}

// The flag starts at 0, meaning allowed, and handlers refuse by raising it. This step shows
// nothing, so it can also serve callers that want a silent check.
BOOL ServerEvent_MoveConditionCheckFail(BtlServerFlow *flow, BattleVren *attacker, BattleVren *target,
                                        u32 condition) {
  BattleEventVar_Push(__LINE__);
  BattleEventVar_SetConstValue(BTL_VAR_ATTACKER, IdOrNone(attacker));
  BattleEventVar_SetConstValue(BTL_VAR_DEFENDER, GetVrenID(target));
  BattleEventVar_SetConstValue(BTL_VAR_CONDITION_ID, condition);
  BattleEventVar_SetRewriteOnceValue(BTL_VAR_FAIL_FLAG, 0);
  BattleEvent_CallHandlers(flow, BTL_EVENT_MOVE_CONDITION_CHECK_FAIL);
  const BOOL refused = BattleEventVar_GetValue(BTL_VAR_FAIL_FLAG) != 0;
  BattleEventVar_Pop(__LINE__);
  return refused;
}

void ServerEvent_AddConditionFailed(BtlServerFlow *flow, BattleVren *target, BattleVren *attacker, u32 condition) {
  FireCondition(flow, BTL_EVENT_ADD_CONDITION_FAILED, target, attacker, condition);
}

void ServerEvent_ConditionConfirmed(BtlServerFlow *flow, BattleVren *target, BattleVren *attacker, u32 condition,
                                    Condition value) {
  BattleEventVar_Push(__LINE__);
  BattleEventVar_SetConstValue(BTL_VAR_DEFENDER, GetVrenID(target));
  BattleEventVar_SetConstValue(BTL_VAR_ATTACKER, IdOrNone(attacker));
  BattleEventVar_SetConstValue(BTL_VAR_CONDITION_ID, condition);
  BattleEventVar_SetConstValue(BTL_VAR_CONDITION_VALUE, (s32)value);
  BattleEvent_CallHandlers(flow, BTL_EVENT_CONDITION_CONFIRMED);
  BattleEventVar_Pop(__LINE__);
}

void ServerEvent_MoveStatusConfirmed(BtlServerFlow *flow, BattleVren *target, BattleVren *attacker, u32 condition) {
  FireCondition(flow, BTL_EVENT_MOVE_STATUS_CONFIRMED, target, attacker, condition);
}

void ServerEvent_GastroAcidConfirmed(BtlServerFlow *flow, BattleVren *target, BattleVren *) {
  BattleEventVar_Push(__LINE__);
  BattleEventVar_SetConstValue(BTL_VAR_BATTLER, GetVrenID(target));
  // Forced: the battler's own ability handlers were just put to sleep.
  BattleEvent_ForceCallHandlers(flow, BTL_EVENT_GASTRO_ACID_CONFIRMED);
  BattleEventVar_Pop(__LINE__);
}

// Asks each battler that is not on vren's side to check its held item again.
// ServerControl_CheckItemReaction skips those that hold none.
void ServerControl_UnnerveAction(BtlServerFlow *flow, BattleVren *vren) {
  BtlFlowVrenIter iter;
  BattleVren *v = nullptr;
  BtlFlowVrenIter_Init(&iter, flow);
  while (BtlFlowVrenIter_Next(&iter, flow, &v))
    if (!IsAllyVrenID(GetVrenID(v), GetVrenID(vren))) ServerControl_CheckItemReaction(flow, v, ITEM_REACTION_RECHECK);
}

void ServerDisplay_ConfusionDamage(BtlServerFlow *flow, BattleVren *vren, u32 damage) {
  BtlServerCmdQueue_Put(flow->queue, SC_CONFUSION_DAMAGE, GetVrenID(vren));
  // The damage is cast to signed before it is negated, so 25 becomes an HP change of -25 and not a
  // huge unsigned number.
  ServerDisplay_SimpleHP(flow, vren, -(s32)damage, FALSE);
  BtlServerCmdQueue_PutMsg(flow->queue, SC_STD_MSG, STD_MSG_HURT_ITSELF, GetVrenID(vren), BTL_MSG_END);
}

} // namespace QZ_NS

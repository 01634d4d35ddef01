// A fight action from the chosen move to its end: Encore, the failure
// checks, called moves, PP, the announcement, late failures, delayed and
// combined moves, steals, the execution, the previous-move record, and the
// moves that targets reflect back.
#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m1/btl_calc.h"
#include "m1/btl_event.h"
#include "m1/btl_event_id.h"
#include "m1/btl_event_var.h"
#include "m1/btl_field.h"
#include "m1/btl_main.h"
#include "m1/btl_main_query.h"
#include "m1/btl_server_flow.h"
#include "m1/btl_vren.h"
#include "m1/personal.h"
#include "m1/vosk_con.h"

namespace QZ_NS {

// The three moves that combine.
QZ_MACHDATA u16 btl_svflow_fight_sPledgeMoves[3];
QZ_ASSET(QZ_GAME_CODE, "btl_svflow_fight_sPledgeMoves", btl_svflow_fight_sPledgeMoves, "u16")

namespace {

enum : u32 {
  MOVE_STRUGGLE = 165,
  // Valid move slots are 0 to 3, so 4 is one past the end and slot < NO_SLOT works as the validity
  // test in the PP code.
  NO_SLOT = 4,
  CONDITION_HEAL_BLOCK = 15,
  CONDITION_LOCKED = 25,
  CONDITION_CHARGING = 26,
  CONDITION_FOCUSED = 34,
  MOVE_FLAG_GRAVITY_BLOCKED = 9,
  MOVE_FLAG_HEALING = 12,
  FIELD_GRAVITY = 2,
  MOVE_PARAM_TARGET_KIND = 27,
  TURN_FLAG_USED_MOVE = 3,
  TURN_FLAG_COMBO = 10,
  TURN_FLAG_CHARGE_ENDED = 11,
  TURN_FLAG_ACCURACY_BOOST = 14,
  COUNTER_LOCK = 3,
  CAUSE_HEAL_BLOCK = 13,
  CAUSE_GRAVITY = 20,
  CAUSE_NOTHING_CALLED = 26,
  SET_TARGETS = 0,
  SET_LIVE = 1,
  // Stolen and reflected moves collect their targets here, so running them does not overwrite sets
  // 0 and 1, which belong to the original attacker.
  SET_OTHER_USER = 5,
  SC_PP = 4,
  SC_PP_USED = 6,
  SC_MOVE_RESULT = 24,
  SC_ANIMATION = 48,
  SC_VISIBLE = 49,
  SC_MOVE_MESSAGE = 89,
  SC_STD_MSG = 90,
  MSG_COMBO = 1146,
  STD_MSG_FAILED = 71,
};

// The pointer leads into the current frame's own array, so what one step writes to a set is what
// the next step reads.
BtlVrenSet *Set(BtlServerFlow *flow, u32 n) { return &flow->frame->sets[n]; }

u32 PosOf(BtlServerFlow *flow, const BattleVren *vren) { return GetBattlePos(&flow->posTable, GetVrenID(vren)); }

// Variables 5 and 6 onwards: the count and the ids of a battler set.
void SetTargetVars(const BtlVrenSet *set) {
  // A null set counts as empty, so handlers then see a target count of 0 and no ids.
  const u32 n = set ? BtlVrenSet_GetCount(set) : 0;
  BattleEventVar_SetConstValue(BTL_VAR_TARGET_COUNT, n);
  // Only six id variables are filled, while the count variable above holds the set's full count.
  // With two targets, TARGET1 and TARGET1 + 1 are written and the later ones are left alone.
  for (u32 i = 0; i < n && i < 6; i++) BattleEventVar_SetConstValue(BTL_VAR_TARGET1 + i, GetVrenID(BtlVrenSet_Get(set, i)));
}

// The chosen-move record's failure path: message, targets, PP and the failure report.
void FailCall(BtlServerFlow *flow, BattleVren *attacker, u16 move, u32 slot, u32 requested, BOOL putMessage) {
  if (putMessage) ServerDisplay_MoveMessage(flow, attacker, move);
  BtlMoveParam chosen;
  ServerEvent_GetMoveParam(flow, move, attacker, &chosen);
  flow->frame->chosenParam = chosen;
  // The set has to be filled before the PP step, because the PP event passes the number and ids of
  // the targets to its handlers.
  CollectMoveTargets(flow, attacker, requested, &chosen, Set(flow, SET_TARGETS));
  ServerControl_ConsumePP(flow, attacker, move, slot, Set(flow, SET_TARGETS));
}

BOOL IsPledgeMove(u16 move) {
  // Zero entries are skipped, so move 0 is never taken for a combining move even if the table has
  // an unused place.
  for (u16 m : btl_svflow_fight_sPledgeMoves)
    if (m && m == move) return TRUE;
  return FALSE;
}

} // namespace

// ---------------------------------------------------------------- reaction lists

void BtlFlowReactionList_Clear(BtlFlowReactionList *list) {
  // Only count and the reacting ids are reset. The users and targetPos entries keep old values, so
  // read them only at indexes below count.
  list->count = 0;
  for (u8 &id : list->reacting) id = BTL_FLOW_NO_VREN;
}

void BtlFlowReactionList_Add(BtlFlowReactionList *list, u8 reacting, u8 user, u8 targetPos) {
  // Each list holds six entries; a seventh is dropped silently rather than written past the
  // arrays.
  if (list->count >= 6) return;
  list->reacting[list->count] = reacting;
  list->targetPos[list->count] = targetPos;
  // The count goes up with the last of the three writes, so all three arrays use the same index
  // for one entry.
  list->users[list->count++] = user;
}

// ---------------------------------------------------------------- displays

void ServerDisplay_MoveMessage(BtlServerFlow *flow, BattleVren *attacker, u16 move) {
  BtlServerCmdQueue_Put(flow->queue, SC_MOVE_MESSAGE, GetVrenID(attacker), move);
}

void ServerDisplay_MoveAnimation(BtlServerFlow *flow, BattleVren *attacker, u16 move, u32 targetPos) {
  BtlServerCmdQueue_Put(flow->queue, SC_ANIMATION, PosOf(flow, attacker), targetPos, move, 0);
}

void ServerDisplay_MoveFailed(BtlServerFlow *flow, BattleVren *, u16) {
  BtlServerCmdQueue_PutMsg(flow->queue, SC_STD_MSG, STD_MSG_FAILED, BTL_MSG_END);
}

// move is the one that ran and chosen the one selected; they differ when one move calls another.
void ServerCmd_PutMoveResult(BtlServerCmdQueue *queue, BattleVren *attacker, u32 targetPos, u32 result, u32 moveType,
                             u16 move, u16 chosen) {
  BtlServerCmdQueue_Put(queue, SC_MOVE_RESULT, GetVrenID(attacker), targetPos, result, moveType, move, chosen);
}

// ---------------------------------------------------------------- events

void ServerControl_MoveSeqStart(BtlServerFlow *flow, BattleVren *attacker, u16 move) {
  BattleEventVar_Push(__LINE__);
  BattleEventVar_SetConstValue(BTL_VAR_ATTACKER, GetVrenID(attacker));
  BattleEventVar_SetConstValue(BTL_VAR_MOVE_ID, move);
  BattleEvent_CallHandlers(flow, BTL_EVENT_MOVE_SEQ_START);
  BattleEventVar_Pop(__LINE__);
}

// Takes the executed move, not the chosen one, and hands the outcome to handlers through GEN_FLAG:
// 1 for a move that took effect, 0 otherwise.
void ServerControl_MoveSeqEnd(BtlServerFlow *flow, BattleVren *attacker, u16 move, u32 result) {
  BattleEventVar_Push(__LINE__);
  BattleEventVar_SetConstValue(BTL_VAR_BATTLER, GetVrenID(attacker));
  BattleEventVar_SetConstValue(BTL_VAR_MOVE_ID, move);
  BattleEventVar_SetConstValue(BTL_VAR_GEN_FLAG, result);
  BattleEvent_CallHandlers(flow, BTL_EVENT_MOVE_SEQ_END);
  BattleEventVar_Pop(__LINE__);
}

// Has three outcomes. With no handler answering, it returns TRUE with *called at 0, and the chosen
// move runs as itself. A handler that supplies a move id gives TRUE and a non-zero *called. A
// raised FAIL_FLAG gives FALSE, and the caller must then ignore *called.
BOOL ServerEvent_GetCalledMove(BtlServerFlow *flow, BattleVren *attacker, u16, u32 targetPos, u16 *called,
                               u32 *calledPos) {
  BattleEventVar_Push(__LINE__);
  BattleEventVar_SetConstValue(BTL_VAR_BATTLER, GetVrenID(attacker));
  BattleEventVar_SetConstValue(BTL_VAR_REQUESTED_POS, targetPos);
  BattleEventVar_SetValue(BTL_VAR_MOVE_ID, 0);
  BattleEventVar_SetValue(BTL_VAR_POS, BTL_FLOW_NO_POS);
  BattleEventVar_SetRewriteOnceValue(BTL_VAR_FAIL_FLAG, 0);
  BattleEvent_CallHandlers(flow, BTL_EVENT_GET_CALLED_MOVE);
  const BOOL failed = BattleEventVar_GetValue(BTL_VAR_FAIL_FLAG) != 0;
  *called = (u16)BattleEventVar_GetValue(BTL_VAR_MOVE_ID);
  // A position that is negative or not below BTL_FLOW_NO_POS is turned into BTL_FLOW_NO_POS, so
  // the caller gets either a value below that limit or the single "none" value.
  const s64 pos = BattleEventVar_GetValue(BTL_VAR_POS);
  *calledPos = pos >= 0 && pos < BTL_FLOW_NO_POS ? (u32)pos : (u32)BTL_FLOW_NO_POS;
  BattleEventVar_Pop(__LINE__);
  return !failed;
}

// Covers a move reached through another move. The general failure check in ServerControl_Fight is
// given the chosen move, so the called one needs its own test for these two restrictions. On
// failure this also reports it, and the caller only has to stop.
BOOL ServerControl_CheckDelegateMoveFail(BtlServerFlow *flow, BattleVren *attacker, const BtlMoveParam *param) {
  u32 cause = 0;
  // Heal Block is tested first, so a move that falls under both restrictions reports cause 13, not
  // 20.
  if (CheckCondition(attacker, CONDITION_HEAL_BLOCK) && getMoveFlag(param->move, MOVE_FLAG_HEALING))
    cause = CAUSE_HEAL_BLOCK;
  else if (IsFieldEffectActive(FIELD_GRAVITY) && getMoveFlag(param->move, MOVE_FLAG_GRAVITY_BLOCKED))
    cause = CAUSE_GRAVITY;
  if (!cause) return FALSE;
  ServerControl_MoveFail(flow, attacker, param->move, cause);
  return TRUE;
}

// Starts from the move's stored type, category and target kind and the user's own type, lets
// handlers change them, then rebuilds *param from the results. Whatever *param held before is
// lost, so flags such as CALLED or REFLECTED must be added after this call.
void ServerEvent_GetMoveParam(BtlServerFlow *flow, u16 move, BattleVren *user, BtlMoveParam *param) {
  BattleEventVar_Push(__LINE__);
  BattleEventVar_SetConstValue(BTL_VAR_BATTLER, GetVrenID(user));
  BattleEventVar_SetRewriteOnceValue(BTL_VAR_MOVE_TYPE, QVL_MoveGetType(move));
  BattleEventVar_SetValue(BTL_VAR_USER_TYPE, GetVoskType(user));
  BattleEventVar_SetValue(BTL_VAR_MOVE_CATEGORY, QVL_MoveGetCategory(move));
  BattleEventVar_SetValue(BTL_VAR_MOVE_TARGET, QVL_MoveGetParam(move, MOVE_PARAM_TARGET_KIND));
  BattleEventVar_SetRewriteOnceValue(BTL_VAR_FLAT_FLAG, 0);
  BattleEvent_CallHandlers(flow, BTL_EVENT_GET_MOVE_PARAM);
  *param = BtlMoveParam{};
  // chosenMove starts out equal to move; ServerControl_Fight replaces it when the move was called
  // by another.
  param->move = param->chosenMove = move;
  param->moveType = (u8)BattleEventVar_GetValue(BTL_VAR_MOVE_TYPE);
  param->userTypes = (u16)BattleEventVar_GetValue(BTL_VAR_USER_TYPE);
  param->category = (u32)BattleEventVar_GetValue(BTL_VAR_MOVE_CATEGORY);
  param->targetKind = (u32)BattleEventVar_GetValue(BTL_VAR_MOVE_TARGET);
  // Must follow the read of MOVE_TYPE, since the flag overrides whatever type the handlers left
  // there.
  if (BattleEventVar_GetValue(BTL_VAR_FLAT_FLAG)) param->moveType = BTL_MOVE_TYPELESS;
  BattleEventVar_Pop(__LINE__);
}

// Works on the type already in param, so it is a second pass over the result of
// ServerEvent_GetMoveParam. Only moveType can change here.
void ServerEvent_RewriteMoveType(BtlServerFlow *flow, BattleVren *attacker, BtlMoveParam *param) {
  BattleEventVar_Push(__LINE__);
  BattleEventVar_SetConstValue(BTL_VAR_ATTACKER, GetVrenID(attacker));
  BattleEventVar_SetConstValue(BTL_VAR_MOVE_ID, param->move);
  BattleEventVar_SetRewriteOnceValue(BTL_VAR_MOVE_TYPE, param->moveType);
  BattleEvent_CallHandlers(flow, BTL_EVENT_REWRITE_MOVE_TYPE);
  param->moveType = (u8)BattleEventVar_GetValue(BTL_VAR_MOVE_TYPE);
  BattleEventVar_Pop(__LINE__);
}

void ServerEvent_CallMoveEvent(BtlServerFlow *flow, BattleVren *attacker, const BtlMoveParam *param, u32 eventId) {
  BattleEventVar_Push(__LINE__);
  BattleEventVar_SetConstValue(BTL_VAR_ATTACKER, GetVrenID(attacker));
  BattleEventVar_SetConstValue(BTL_VAR_MOVE_ID, param->move);
  BattleEventVar_SetConstValue(BTL_VAR_MOVE_TYPE, param->moveType);
  BattleEvent_CallHandlers(flow, eventId);
  BattleEventVar_Pop(__LINE__);
}

void ServerControl_CallMoveEvent(BtlServerFlow *flow, BattleVren *attacker, const BtlMoveParam *param, u32 eventId) {
  ServerEvent_CallMoveEvent(flow, attacker, param, eventId);
}

// Returns TRUE when a handler has supplied its own text in message, and the caller then shows that
// instead of the standard announcement. The message must live inside the flow object, because it
// is passed as an offset from the flow.
BOOL ServerEvent_SetMoveMessage(BtlServerFlow *flow, BattleVren *attacker, u16, u16 move, BattleHandlerStr *message) {
  BattleEventVar_Push(__LINE__);
  BattleEventVar_SetConstValue(BTL_VAR_BATTLER, GetVrenID(attacker));
  BattleEventVar_SetConstValue(BTL_VAR_MOVE_ID, move);
  // Handlers find the message through the flow: a variable holds its offset there.
  BattleEventVar_SetConstValue(BTL_VAR_WORK_ADDRESS, (s64)((u8 *)message - (u8 *)flow));
  BattleEventVar_SetRewriteOnceValue(BTL_VAR_GEN_FLAG, 0);
  BattleEvent_CallHandlers(flow, BTL_EVENT_SET_MOVE_MESSAGE);
  const BOOL own = BattleEventVar_GetValue(BTL_VAR_GEN_FLAG) != 0;
  BattleEventVar_Pop(__LINE__);
  return own;
}

// ---------------------------------------------------------------- PP

u32 ServerEvent_CalcPPDecrement(BtlServerFlow *flow, BattleVren *attacker, u32 slot, u16 move, const BtlVrenSet *targets) {
  BattleEventVar_Push(__LINE__);
  SetTargetVars(targets);
  BattleEventVar_SetConstValue(BTL_VAR_ATTACKER, GetVrenID(attacker));
  BattleEventVar_SetConstValue(BTL_VAR_MOVE_ID, move);
  BattleEventVar_SetConstValue(BTL_VAR_MOVE_INDEX, slot);
  BattleEventVar_SetValue(BTL_VAR_VOLUME, 1);
  BattleEvent_CallHandlers(flow, BTL_EVENT_CALC_PP_DECREMENT);
  const s64 amount = BattleEventVar_GetValue(BTL_VAR_VOLUME);
  BattleEventVar_Pop(__LINE__);
  return amount > 0 ? (u32)amount : 0;
}

BOOL ServerControl_DecrementPPCore(BtlServerFlow *flow, BattleVren *vren, u32 slot, u32 amount) {
  // An invalid slot is treated as having 0 PP, so the function returns FALSE below without
  // touching the battler or queueing a command.
  const u32 pp = slot < NO_SLOT ? GetMovePP(vren, slot) : 0;
  // The cost is cut to what is left: with 3 PP and a cost of 5, 3 are spent and the slot ends at
  // 0.
  if (amount > pp) amount = pp;
  if (amount == 0) return FALSE;
  Move_DecrementPP(vren, slot, (u8)amount);
  BtlServerCmdQueue_Put(flow->queue, SC_PP, GetVrenID(vren), slot, amount);
  // The slot is marked as used only when at least one point was really spent, and the queued
  // command repeats the mark for the display side.
  Move_SetUsed(vren, slot);
  BtlServerCmdQueue_Put(flow->queue, SC_PP_USED, GetVrenID(vren), slot);
  return TRUE;
}

BOOL ServerControl_DecrementPP(BtlServerFlow *flow, BattleVren *vren, u32 slot, u32 amount) {
  return ServerControl_DecrementPPCore(flow, vren, slot, amount);
}

// Asks the handlers for the cost first and then spends it, so targets must already be collected.
// Returns FALSE when nothing was spent, for example with an empty or invalid slot.
BOOL ServerControl_ConsumePP(BtlServerFlow *flow, BattleVren *attacker, u16 move, u32 slot, const BtlVrenSet *targets) {
  return ServerControl_DecrementPP(flow, attacker, slot, ServerEvent_CalcPPDecrement(flow, attacker, slot, move, targets));
}

// ---------------------------------------------------------------- late steps

BOOL ServerControl_CheckMoveFailLate(BtlServerFlow *flow, BattleVren *attacker, u16 move) {
  // Struggle skips the late event entirely, so no handler can stop it at this stage.
  if (move == MOVE_STRUGGLE) return FALSE;
  const u32 cause = ServerEvent_CheckMoveFail(flow, attacker, move, BTL_EVENT_CHECK_MOVE_FAIL_LATE);
  if (!cause) return FALSE;
  ServerControl_MoveFail(flow, attacker, move, cause);
  return TRUE;
}

void ServerControl_DelayMoveDecide(BtlServerFlow *flow, BattleVren *attacker) {
  BattleEventVar_Push(__LINE__);
  BattleEventVar_SetConstValue(BTL_VAR_ATTACKER, GetVrenID(attacker));
  BattleEvent_CallHandlers(flow, BTL_EVENT_DELAY_MOVE_DECIDE);
  BattleEventVar_Pop(__LINE__);
}

// Returns TRUE when the move was taken over as a delayed one, in which case the caller must not
// execute it now. *moveUsed tells whether setting it up worked.
BOOL ServerControl_CheckDelayMove(BtlServerFlow *flow, BattleVren *attacker, u16 move, u32 targetPos, u32 *moveUsed) {
  BattleEventVar_Push(__LINE__);
  BattleEventVar_SetConstValue(BTL_VAR_ATTACKER, GetVrenID(attacker));
  BattleEventVar_SetConstValue(BTL_VAR_POS, targetPos);
  BattleEventVar_SetRewriteOnceValue(BTL_VAR_GEN_FLAG, 0);
  BattleEvent_CallHandlers(flow, BTL_EVENT_CHECK_DELAY_MOVE);
  const BOOL delayed = BattleEventVar_GetValue(BTL_VAR_GEN_FLAG) != 0;
  BattleEventVar_Pop(__LINE__);
  *moveUsed = 0;
  if (!delayed) return FALSE;
  // A result of 2 plays the animation and fires the decide event, leaving *moveUsed at 1. Other
  // results show the failure message and leave it at 0, yet the function still returns TRUE
  // because the action is over either way.
  if (BattleHandler_Result(flow) == 2) {
    ServerDisplay_MoveAnimation(flow, attacker, move, targetPos);
    ServerControl_DelayMoveDecide(flow, attacker);
    *moveUsed = 1;
  } else {
    ServerDisplay_MoveFailed(flow, attacker, move);
  }
  return TRUE;
}

// When an ally still has a different combining move to make, the attacker gives up its own
// execution: its move is stored on the partner, the partner's action is brought forward, and TRUE
// ends the attacker's action.
BOOL ServerControl_CheckPledgeCombo(BtlServerFlow *flow, BattleVren *attacker, u16 move, u32) {
  // A battler that already gave its move this turn, or that holds a partner's move, is turned
  // away. Without this the second of the pair would look for a partner again instead of executing.
  if (!IsPledgeMove(move) || GetTurnFlag(attacker, TURN_FLAG_COMBO) || BattleVren_HasComboMove(attacker)) return FALSE;
  ActionOrderWork *partner = nullptr;
  u32 found = 0;
  for (u16 other : btl_svflow_fight_sPledgeMoves) {
    if (!other || other == move || found >= 2) continue;
    ActionOrderWork *e = ActionOrder_SearchAllyByMove(flow, other, GetVrenID(attacker));
    if (!e) continue;
    found++;
    // If allies are found for both other moves, the one with the lower order index wins: of
    // indexes 4 and 2, the one at 2 becomes the partner.
    if (!partner || ActionOrder_GetIndex(flow, e) < ActionOrder_GetIndex(flow, partner)) partner = e;
  }
  if (!partner) return FALSE;
  BattleVren_SetTurnFlag(attacker, TURN_FLAG_COMBO);
  BattleVren_SetComboMove(partner->vren, GetVrenID(attacker), move);
  BtlServerCmdQueue_PutMsg(flow->queue, BTL_SC_SET_MSG, MSG_COMBO, GetVrenID(attacker), GetVrenID(partner->vren),
                           BTL_MSG_END);
  ActionOrder_InterruptReserve(flow, GetVrenID(partner->vren));
  return TRUE;
}

// Asks handlers whether some battler takes the move. On TRUE, steal holds exactly one entry; on
// FALSE it is left as it was, so read it only after TRUE.
BOOL ServerControl_CheckMoveSteal(BtlServerFlow *flow, BattleVren *attacker, u16 move, const BtlVrenSet *targets,
                                  BtlFlowReactionList *steal) {
  BattleEventVar_Push(__LINE__);
  BattleEventVar_SetConstValue(BTL_VAR_MOVE_ID, move);
  BattleEventVar_SetConstValue(BTL_VAR_ATTACKER, GetVrenID(attacker));
  SetTargetVars(targets);
  BattleEventVar_SetRewriteOnceValue(BTL_VAR_BATTLER, BTL_FLOW_NO_VREN);
  BattleEventVar_SetValue(BTL_VAR_DEFENDER, BTL_FLOW_NO_VREN);
  BattleEvent_CallHandlers(flow, BTL_EVENT_CHECK_MOVE_STEAL);
  const s64 stealer = BattleEventVar_GetValue(BTL_VAR_BATTLER), target = BattleEventVar_GetValue(BTL_VAR_DEFENDER);
  BattleEventVar_Pop(__LINE__);
  // BATTLER starts as BTL_FLOW_NO_VREN, and that value has to stay outside the valid id range for
  // an unanswered event to mean that nobody steals.
  if (stealer < 0 || stealer >= BTL_EFFECTIVENESS_VRENS) return FALSE;
  BtlFlowReactionList_Clear(steal);
  // The stealer may name no target; the position is then BTL_FLOW_NO_POS.
  const u32 pos = target >= 0 && target < BTL_EFFECTIVENESS_VRENS ? GetBattlePos(&flow->posTable, (u8)target)
                                                                     : (u32)BTL_FLOW_NO_POS;
  BtlFlowReactionList_Add(steal, (u8)stealer, GetVrenID(attacker), (u8)pos);
  return TRUE;
}

// Runs a move for a battler other than its user (a stealer or a reflector) against the frame's sixth set.
static void RunForOther(BtlServerFlow *flow, BattleVren *runner, u16 move, u32 targetPos, u32 flags) {
  BtlMoveParam param;
  ServerEvent_GetMoveParam(flow, move, runner, &param);
  param.flags |= flags;
  flow->frame->param = param;
  CollectMoveTargets(flow, runner, targetPos, &param, Set(flow, SET_OTHER_USER));
  // The runner's item is in place only for this one execution and is removed right after it.
  MoveEvent_AddItem(GetVrenID(runner), move, (u32)GetBattleVrenStat(runner, BVP_SPEED));
  ServerControl_ExecuteMove(flow, runner, move, Set(flow, SET_OTHER_USER));
  RemoveForce(runner, move);
}

// Needs the list filled by ServerControl_CheckMoveSteal. The steal event fires before the Heal
// Block test, so handlers see the steal even if the stolen move then fails.
void ServerControl_StealMove(BtlServerFlow *flow, BattleVren *attacker, u16 move) {
  BtlFlowReactionList *steal = &flow->frame->steal;
  if (!steal->count) return;
  BattleVren *stealer = GetBattleVren(flow, steal->reacting[0]);
  if (!stealer) return;
  BattleEventVar_Push(__LINE__);
  BattleEventVar_SetConstValue(BTL_VAR_BATTLER, GetVrenID(stealer));
  BattleEventVar_SetConstValue(BTL_VAR_ATTACKER, GetVrenID(attacker));
  BattleEventVar_SetConstValue(BTL_VAR_MOVE_ID, move);
  BattleEvent_CallHandlers(flow, BTL_EVENT_STEAL_MOVE);
  BattleEventVar_Pop(__LINE__);
  // A blocked stealer gets the failure message and nothing runs. The move still counts as stolen,
  // so the original user does not execute it either.
  if (CheckCondition(stealer, CONDITION_HEAL_BLOCK) && getMoveFlag(move, MOVE_FLAG_HEALING)) {
    ServerDisplay_MoveFailMessage(flow, stealer, move, CAUSE_HEAL_BLOCK);
    return;
  }
  RunForOther(flow, stealer, move, steal->targetPos[0], 0);
}

void ServerControl_ReflectMoves(BtlServerFlow *flow, u16 move) {
  BtlFlowReactionList *list = &flow->frame->reflect;
  for (u32 i = 0; i < list->count && i < 6; i++) {
    BattleVren *reflector = GetBattleVren(flow, list->reacting[i]);
    // Reflectors that can no longer battle are passed over; an earlier entry in this loop may have
    // knocked them out.
    if (!reflector || !CanVoskelBattle(reflector)) continue;
    BattleEventVar_Push(__LINE__);
    BattleEventVar_SetConstValue(BTL_VAR_BATTLER, GetVrenID(reflector));
    BattleEventVar_SetConstValue(BTL_VAR_ATTACKER, list->users[i]);
    BattleEventVar_SetConstValue(BTL_VAR_MOVE_ID, move);
    BattleEventVar_SetRewriteOnceValue(BTL_VAR_GEN_FLAG, 0);
    BattleEvent_CallHandlers(flow, BTL_EVENT_REFLECT_MOVE);
    BattleEventVar_Pop(__LINE__);
    // The pause must be matched by the resume after the run, which is why the checks that skip an
    // entry come before it.
    BattleEvent_PausePersistentMoveItems(GetVrenID(reflector));
    RunForOther(flow, reflector, move, list->targetPos[i], BTL_MOVE_PARAM_REFLECTED);
    BattleEvent_ResumeMoveItems(GetVrenID(reflector));
  }
}

// ---------------------------------------------------------------- the fight

void ServerControl_Fight(BtlServerFlow *flow, BattleVren *attacker, BattleAction *action, u32 subPriority) {
  BtlFlowFrame *frame = flow->frame;
  // Saved before anything can change it, so the end of the action can tell a hidden state from an
  // earlier turn from one that began just now.
  const u32 hidden = BattleVren_GetSemiInvulnFlag(attacker);
  ServerControl_ResetMoveEffectState(flow);
  // Cleared at the start so that the final step runs only reflections added during this action.
  BtlFlowReactionList_Clear(&frame->reflect);
  u16 called = 0;
  u32 calledPos = BTL_FLOW_NO_POS;
  // The replacement rewrites the action itself, so it must come before the move, slot and target
  // are read from it.
  if (const u16 encore = GetEncoreReplacementMove(attacker, *action))
    BattleAction_SetFightParam(action, encore, DecideMoveTargetAuto(flow->main, flow->con, attacker, encore));
  const u16 chosen = BattleAction_GetFightMove(*action);
  const u32 found = BattleVren_FindMoveSlot(attacker, chosen);
  // An unknown move can yield any value from 4 up; all of them become NO_SLOT so that later code
  // has one value to compare with.
  const u32 slot = found < NO_SLOT ? found : (u32)NO_SLOT;
  u16 executed = chosen;
  // The target position sits in bits 4 to 6 of the action: 0x2B4 shifted right by 4 is 0x2B, and
  // its low three bits give 3.
  u32 targetPos = (*action >> 4) & 7;
  // Both conditions are read once, up front, because the steps below may end them while the PP and
  // record decisions still depend on how the action began.
  const BOOL locked = CheckCondition(attacker, CONDITION_LOCKED);
  const BOOL charging = CheckCondition(attacker, CONDITION_CHARGING);
  // Means that the action reached its PP stage, not that points were lost, since the result of
  // ServerControl_ConsumePP is not looked at.
  BOOL ppUsed = FALSE;
  u32 result = 0;
  const u8 id = GetVrenID(attacker);
  // Added before the start event and removed after the end event, so the item is present for both.
  MoveEvent_AddItem(id, chosen, subPriority);
  ServerControl_MoveSeqStart(flow, attacker, chosen);
  do {
    if (ServerControl_CheckMoveFail(flow, attacker, chosen, locked || charging)) break;
    if (!ServerEvent_GetCalledMove(flow, attacker, chosen, targetPos, &called, &calledPos)) {
      // A handler may have set a move id along with the failure. Resetting it keeps the cleanup at
      // the end from removing an item that was never added.
      called = 0;
      FailCall(flow, attacker, chosen, slot, targetPos, TRUE);
      ppUsed = TRUE;
      ServerControl_MoveFail(flow, attacker, chosen, CAUSE_NOTHING_CALLED);
      break;
    }
    // The calling move is announced and animated here, because the later announcement names the
    // executed move. From here on the target is the one the handlers picked, not the one in the
    // action.
    if (called) {
      ServerDisplay_MoveMessage(flow, attacker, chosen);
      ServerDisplay_MoveAnimation(flow, attacker, chosen, targetPos);
      MoveEvent_AddItem(id, called, subPriority);
      executed = called;
      targetPos = calledPos;
    }
    ServerEvent_GetMoveParam(flow, chosen, attacker, &frame->chosenParam);
    if (called) {
      ServerEvent_GetMoveParam(flow, executed, attacker, &frame->param);
      frame->param.flags |= BTL_MOVE_PARAM_CALLED;
      frame->param.chosenMove = chosen;
      // The chosen move still pays its PP when the move it called is not allowed, so targets are
      // collected from chosenParam for the PP event first.
      if (ServerControl_CheckDelegateMoveFail(flow, attacker, &frame->param)) {
        CollectMoveTargets(flow, attacker, targetPos, &frame->chosenParam, Set(flow, SET_TARGETS));
        ServerControl_ConsumePP(flow, attacker, chosen, slot, Set(flow, SET_TARGETS));
        ppUsed = TRUE;
        break;
      }
    } else {
      frame->param = frame->chosenParam;
    }
    BtlVrenSet *targets = Set(flow, SET_TARGETS), *live = Set(flow, SET_LIVE);
    BtlVrenSet_Clear(targets);
    BtlVrenSet_Clear(live);
    CollectMoveTargets(flow, attacker, targetPos, &frame->param, targets);
    // Taken before fainted battlers are removed and then given to the live set. If this is 3 and
    // one target has fainted, live holds two battlers but its target number is 3.
    const u32 chosenCount = BtlVrenSet_GetCountMax(targets);
    BtlVrenSet_RemoveFainted(targets);
    for (u32 i = 0; i < BtlVrenSet_GetCount(targets); i++) BtlVrenSet_Add(live, BtlVrenSet_Get(targets, i));
    BtlVrenSet_SetNumTargets(live, chosenCount);
    // Later turns of a locked or charging move cost nothing. Otherwise the cost is paid before the
    // announcement and the late checks, so a move that fails late has still used PP.
    if (!locked && !charging && slot != NO_SLOT) {
      ServerControl_ConsumePP(flow, attacker, chosen, slot, targets);
      ppUsed = TRUE;
    }
    ServerEvent_CallMoveEvent(flow, attacker, &frame->chosenParam, BTL_EVENT_MOVE_CALL_DECLARE);
    // Has to precede the execution and the record, both of which come later and rely on the
    // frame's parameters; the record reads moveType directly.
    ServerEvent_RewriteMoveType(flow, attacker, &frame->param);
    BattleHandler_StrClear(&flow->handlerStr);
    if (ServerEvent_SetMoveMessage(flow, attacker, chosen, executed, &flow->handlerStr)) {
      BattleHandler_SetString(flow, &flow->handlerStr);
      BattleHandler_StrClear(&flow->handlerStr);
    } else {
      ServerDisplay_MoveMessage(flow, attacker, executed);
    }
    // Set before the late checks, so a move that was announced and then failed still counts as the
    // last used one.
    flow->lastUsedMove = executed;
    // The condition is traded for a flag lasting this turn as soon as a move is announced. It is
    // spent even if the late checks then stop the move.
    if (CheckCondition(attacker, CONDITION_FOCUSED)) {
      ServerControl_CureCondition(flow, attacker, CONDITION_FOCUSED, nullptr);
      BattleVren_SetTurnFlag(attacker, TURN_FLAG_ACCURACY_BOOST);
    }
    if (ServerControl_CheckMoveFailLate(flow, attacker, executed)) break;
    // Writes result directly: 1 for a delayed move that was set up, 0 when it failed or the move
    // is not a delayed one.
    if (ServerControl_CheckDelayMove(flow, attacker, executed, targetPos, &result)) break;
    if (ServerControl_CheckPledgeCombo(flow, attacker, executed, targetPos)) break;
    // Reached only by moves that passed the late, delay and combination checks, so the others are
    // not added to this record.
    BtlMoveRec_Add(&flow->moveRec, executed, flow->turnCount, id);
    ServerEvent_CallMoveEvent(flow, attacker, &frame->param, BTL_EVENT_MOVE_CALL_DECIDE);
    // A stolen move is run by the stealer in place of the attacker, whose own result stays 0.
    if (ServerControl_CheckMoveSteal(flow, attacker, executed, live, &frame->steal))
      ServerControl_StealMove(flow, attacker, executed);
    else
      result = ServerControl_ExecuteMove(flow, attacker, executed, live) ? 1 : 0;
  } while (FALSE);
  // Set even when an early check stopped the action.
  BattleVren_SetTurnFlag(attacker, TURN_FLAG_USED_MOVE);
  // ppUsed stays FALSE for later turns of a locked move and for a move without a slot, so locked
  // turns and Struggle are named separately to be recorded too.
  if (ppUsed || locked || executed == MOVE_STRUGGLE) {
    BattleVren_SetPrevMove(attacker, (u8)targetPos, result, frame->param.moveType, executed, chosen);
    ServerCmd_PutMoveResult(flow->queue, attacker, targetPos, result, frame->param.moveType, executed, chosen);
  } else if (GetConditionCount(attacker, COUNTER_LOCK)) {
    // Reached when the action ended without counting as a use, which breaks a running count by
    // setting it back to 0.
    ServerControl_SetVrenCounter(flow, attacker, COUNTER_LOCK, 0);
  }
  // Both readings must show a hidden state. A move that hides its user during this action has
  // hidden equal to NONE, so its new state is kept for the next turn.
  if (hidden != BTL_SEMI_INVULN_NONE && BattleVren_GetSemiInvulnFlag(attacker) != BTL_SEMI_INVULN_NONE)
    ServerControl_ClearChargeState(flow, attacker);
  if (GetTurnFlag(attacker, TURN_FLAG_CHARGE_ENDED)) {
    BtlServerCmdQueue_Put(flow->queue, SC_VISIBLE, id, 0);
    ServerControl_SkyDropCheckRelease(flow, attacker, FALSE);
  }
  ServerControl_MoveSeqEnd(flow, attacker, executed, result);
  // Tested because the second item exists only when a move was called.
  if (called) MoveEvent_RemoveItem(id, called);
  MoveEvent_RemoveItem(id, chosen);
  // Comes last because each reflected move overwrites frame->param, which the record above still
  // reads for the attacker's own move.
  ServerControl_ReflectMoves(flow, executed);
}

} // namespace QZ_NS

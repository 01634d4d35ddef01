// Combination moves. A pledge whose partner chose another pledge waits for
// it (the server's step); the partner's pledge then takes the pair's type,
// power 150, the same-type bonus, the combined animation and a lasting
// effect on a side. A fusion move doubles after its partner move succeeded
// this turn; the first Round of a turn pulls the other Rounds forward, and
// every later one that turn has double power.
#include "m2/btl_move_combo.h"

#include "base/machine_mem.h"
#include "host/asset.h"
#include "m2/btl_condition.h"
#include "m2/btl_event_id.h"
#include "m2/btl_event_var.h"
#include "m2/btl_handler_work.h"
#include "m2/btl_main.h"
#include "m2/btl_move_common.h"
#include "m2/btl_records.h"
#include "m2/btl_services.h"
#include "m2/btl_side_effect.h"
#include "m2/btl_svflow.h"
#include "m2/btl_svflow_services.h"
#include "m2/btl_vren.h"

namespace QZ_NS {

// Makes moves stronger when they are used together: pledges, the two fusion moves and Round. For a
// pledge, HandlerWaterPledgeCheck must run first: it finds the waiting partner's move, turns the
// pair into an effect number through this table and stores it in the work array. The other pledge
// handlers read that number back through Rule and change nothing while it is unset. The fusion and
// Round handlers use no work array; they ask the flow's move record what has been used in the
// current turn.
QZ_MACHDATA static PledgeCombo sPledgeCombos[PLEDGE_COMBOS];
// Each row is laid out as two u16 moves followed by a u32 effect, and this string must follow any
// change to PledgeCombo.
QZ_ASSET(QZ_GAME_CODE, "btl_move_combo_sPledgeCombos", sPledgeCombos, "u16*2,u32")

u32 GetPledgeComboEffect(u16 a, u16 b) {
  // A pair matches in either order, so the table needs one row per pair. The first match wins, and
  // 0 is kept for pairs without a row.
  for (const PledgeCombo &c : sPledgeCombos)
    if ((c.moveA == a && c.moveB == b) || (c.moveA == b && c.moveB == a)) return c.effect;
  return 0;
}

namespace {

enum : u32 {
  MSG_STANDARD = 1,
  MSG_COMBINED = 187,
  // Indexes into the work array that the pledge handlers share.
  WORK_ACTIVE = 0, WORK_EFFECT = 1, WORK_WAITER = 2,
  COMBO_POWER = 150, COMBO_TURNS = 4,
  MOVE_FUSION_FLARE = 558, MOVE_FUSION_BOLT = 559,
  RATIO_DOUBLE = 8192,
};

// Per effect 1-3: the move's type, the side effect, whether it lies on the
// user's side, its message, its view effect and the animation shown.
struct ComboRule {
  // The fields are u32 here and narrowed where they are used, viewEffect to s16, so new values
  // must fit the smaller type.
  u32 type, side, onUser, message, viewEffect, animation;
};
// Rows follow the effect numbers, shifted by one: effect 2 is kRules[1], the sea of fire, with
// message 168, view effect 654 and animation 519. Reordering them would give pairs the wrong
// result.
constexpr ComboRule kRules[PLEDGE_COMBOS] = {
    {10, SIDE_RAINBOW, 1, 164, 653, 518},
    {9, SIDE_SEA_OF_FIRE, 0, 168, 654, 519},
    {11, SIDE_SWAMP, 0, 172, 655, 520},
};
// Null means no combination: either the check has not marked the work active, or the number lies
// outside 1 to PLEDGE_COMBOS and would index past kRules.
const ComboRule *Rule(const s32 *work) {
  const s32 e = work[WORK_EFFECT];
  return work[WORK_ACTIVE] && e >= 1 && e <= (s32)PLEDGE_COMBOS ? &kRules[e - 1] : nullptr;
}

s32 Var(u32 id) { return BattleEventVar_GetValue(id); }

// ---- the pledges

void HandlerWaterPledgeCheck(BattleEventItem *item, BtlServerFlow *flow, u8 owner, s32 *work) {
  if (Var(VAR_ATTACKER_ID) != owner) return;
  u8 waiter = BTL_VREN_NONE;
  u16 waiterMove = 0;
  // waiter and waiterMove are used only after this call reports a partner.
  if (!BattleVren_GetComboMove(GetBattleVren(flow, owner), &waiter, &waiterMove)) return;
  // The user's own move comes from the item's sub id, so the handler is not bound to one pledge in
  // spite of its name.
  const u32 effect = GetPledgeComboEffect(BattleEventItem_GetSubID(item), waiterMove);
  // The range is tested before work is written and before effect - 1 is used as an index; with
  // effect 0 that index would wrap around.
  if (effect == 0 || effect > PLEDGE_COMBOS) return;
  work[WORK_ACTIVE] = 1;
  work[WORK_EFFECT] = (s32)effect;
  work[WORK_WAITER] = waiter;
  // The type is rewritten at once, so this handler's event must be the one that carries
  // VAR_MOVE_TYPE.
  BattleEventVar_RewriteValue(VAR_MOVE_TYPE, (s32)kRules[effect - 1].type);
}

void HandlerWaterPledgeDecide(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *work) {
  if (Var(VAR_ATTACKER_ID) != owner || !Rule(work)) return;
  if (auto *r = BattleHandler_Push<BtlEffMessage>(flow, EFFCMD_MESSAGE, owner)) {
    BattleHandler_StrSetup(&r->message, MSG_STANDARD, MSG_COMBINED);
    BattleHandler_PopWork(flow, &r->header);
  }
}

void HandlerWaterPledgeTypeMatch(BattleEventItem *, BtlServerFlow *, u8 owner, s32 *work) {
  // The same-type flag is set without looking at the user's own types.
  if (Var(VAR_VREN_ID) == owner && Rule(work)) BattleEventVar_RewriteValue(VAR_GENERAL_FLAG, 1);
}

void HandlerWaterPledgePower(BattleEventItem *, BtlServerFlow *, u8 owner, s32 *work) {
  // The power is replaced, not scaled: whatever it was, it becomes 150.
  if (Var(VAR_ATTACKER_ID) == owner && Rule(work)) BattleEventVar_RewriteValue(VAR_MOVE_POWER, COMBO_POWER);
}

void HandlerWaterPledgeChangeEffect(BattleEventItem *, BtlServerFlow *, u8 owner, s32 *work) {
  if (Var(VAR_VREN_ID) != owner || !work[WORK_ACTIVE]) return;
  const ComboRule *rule = Rule(work);
  // Once the work is active this variable is written in any case, with 0 standing in when no rule
  // is found.
  BattleEventVar_RewriteValue(VAR_MOVE_EFFECT_OVERRIDE, rule ? (s32)rule->animation : 0);
}

void HandlerWaterPledgeFieldEffect(BattleEventItem *, BtlServerFlow *flow, u8 owner, s32 *work) {
  if (Var(VAR_ATTACKER_ID) != owner) return;
  const ComboRule *rule = Rule(work);
  if (!rule) return;
  // The rainbow is placed by the user's id, the other two effects by the first target's.
  const u8 at = rule->onUser ? owner : (u8)Var(VAR_TARGET_ID_1);
  // An id outside the creature range is dropped before it reaches the side and position lookups.
  if (at >= BTL_VRENS) return;
  const u32 side = GetSideFromVrenID(at);
  if (auto *r = BattleHandler_Push<BtlEffAddSideEffect>(flow, EFFCMD_ADD_SIDE_EFFECT, owner)) {
    r->effect = rule->side;
    r->value = SetConditionTurns(COMBO_TURNS);
    r->side = (u8)side;
    BattleHandler_StrSetup(&r->message, MSG_STANDARD, rule->message);
    BattleHandler_AddArg(&r->message, side);
    BattleHandler_PopWork(flow, &r->header);
  }
  const u32 pos = BtlServerFlow_GetVrenBattlePos(flow, at);
  // The side effect has been pushed by now, so a creature without a position costs only the view
  // effect.
  if (pos == BTL_POS_NONE) return;
  if (auto *r = BattleHandler_Push<BtlEffEffectAtPos>(flow, EFFCMD_EFFECT_AT_POS, owner)) {
    r->effect = (s16)rule->viewEffect;
    r->from = (u8)pos;
    r->to = BTL_POS_NONE;
    BattleHandler_PopWork(flow, &r->header);
  }
}

// ---- the fusion moves

void HandlerFusionFlare(BattleEventItem *item, BtlServerFlow *flow, u8 owner, s32 *) {
  if (Var(VAR_ATTACKER_ID) != owner) return;
  // One handler serves both moves: 558 looks for 559, and any other sub id looks for 558.
  const u16 partner = BattleEventItem_GetSubID(item) == MOVE_FUSION_FLARE ? (u16)MOVE_FUSION_BOLT : (u16)MOVE_FUSION_FLARE;
  if (BtlMoveRec_GetSucceededMove(BtlServerFlow_GetMoveRec(flow), GetTurnCounter(flow)) != partner) return;
  BattleEventVar_MulValue(VAR_POWER_RATIO, RATIO_DOUBLE);
  // Index 1 goes with the doubled hit; without the partner move the index is left alone.
  SetMoveEffectIndex(flow, 1);
}

// ---- Round

u32 UsesThisTurn(BattleEventItem *item, BtlServerFlow *flow) {
  // No user is passed, so the count covers the move itself and is not tied to the owner.
  return GetUsedMoveCount(BtlServerFlow_GetMoveRec(flow), BattleEventItem_GetSubID(item), GetTurnCounter(flow));
}

void HandlerRound(BattleEventItem *item, BtlServerFlow *flow, u8 owner, s32 *) {
  // The test is for exactly 1, so a second or third Round does not pull the others forward again.
  if (Var(VAR_VREN_ID) != owner || UsesThisTurn(item, flow) != 1) return;
  if (auto *r = BattleHandler_Push<BtlEffInterruptMove>(flow, EFFCMD_INTERRUPT_MOVE, owner)) {
    r->move = BattleEventItem_GetSubID(item);
    BattleHandler_PopWork(flow, &r->header);
  }
}

void HandlerRoundPower(BattleEventItem *item, BtlServerFlow *flow, u8 owner, s32 *) {
  // The factor stays 2 however many Rounds came before: a power of 60 becomes 120 on the second
  // use and again 120 on the third.
  if (Var(VAR_ATTACKER_ID) == owner && UsesThisTurn(item, flow) >= 2) MultiplyBasePower(2);
}

template <size_t N> const BattleEventHandlerRow *List(BattleEventHandlerRow (&rows)[N], u32 *count) {
  *count = (u32)N;
  return rows;
}

} // namespace

// Event ids are the ROM's (the kit's binding list); the handlers the program's.
QZ_MACHDATA static BattleEventHandlerRow sHandlersWaterPledge[6] = {
    {0, HandlerWaterPledgeCheck}, {0, HandlerWaterPledgeDecide},       {0, HandlerWaterPledgeTypeMatch},
    {0, HandlerWaterPledgePower}, {0, HandlerWaterPledgeChangeEffect}, {0, HandlerWaterPledgeFieldEffect}};
// The five later handlers depend on what the check in the first row stored, so that row cannot be
// dropped on its own.
QZ_ASSET(QZ_GAME_CODE, "btl_move_combo_sHandlersWaterPledge", sHandlersWaterPledge, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersFusionFlare[1] = {{0, HandlerFusionFlare}};
QZ_ASSET(QZ_GAME_CODE, "btl_move_combo_sHandlersFusionFlare", sHandlersFusionFlare, "u32,ptr")
QZ_MACHDATA static BattleEventHandlerRow sHandlersRound[2] = {{0, HandlerRound}, {0, HandlerRoundPower}};
QZ_ASSET(QZ_GAME_CODE, "btl_move_combo_sHandlersRound", sHandlersRound, "u32,ptr")

const BattleEventHandlerRow *EventAddWaterPledge(u32 *count) { return List(sHandlersWaterPledge, count); }
const BattleEventHandlerRow *EventAddFusionFlare(u32 *count) { return List(sHandlersFusionFlare, count); }
const BattleEventHandlerRow *EventAddRound(u32 *count) { return List(sHandlersRound, count); }

} // namespace QZ_NS

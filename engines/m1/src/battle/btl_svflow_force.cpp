// Moves the server carries out by their own rules: making and breaking a
// substitute, and the one-hit knockout with its hit check and its results
// against a substitute, a battler that endures and one that falls.
#include "m1/btl_event.h"
#include "m1/btl_event_id.h"
#include "m1/btl_event_var.h"
#include "m1/btl_calc.h"
#include "m1/btl_main_query.h"
#include "m1/btl_server_flow.h"
#include "m1/btl_vren.h"
#include "m1/personal.h"

namespace QZ_NS {

namespace {

enum : u32 {
  SC_HP_ZERO = 3,
  SC_SUBSTITUTE_MADE = 39,
  SC_SUBSTITUTE_GONE = 40,
  SC_OHKO_EFFECT = 50,
  SC_OHKO_MARK = 52,
  SC_SUBSTITUTE_SHOW = 81,
  SC_SUBSTITUTE_HIDE = 82,
  SC_STD_MSG = 90,
  MSG_UNAFFECTED = 216,
  MSG_SUBSTITUTE_MADE = 785,
  MSG_SUBSTITUTE_THERE = 788,
  MSG_SUBSTITUTE_FADED = 794,
  STD_MSG_TOO_WEAK = 123,
  ITEM_REACTION_HP = 1,
  MOVE_PARAM_ACCURACY = 4,
};

u32 PosOf(BtlServerFlow *flow, const BattleVren *vren) { return GetBattlePos(&flow->posTable, GetVrenID(vren)); }

u32 LevelOf(const BattleVren *vren) { return (u32)GetBattleVrenStat(vren, BVP_LEVEL); }

} // namespace

BOOL ServerControl_Substitute(BtlServerFlow *flow, BattleVren *vren) {
  if (IsSubstituteActive(vren)) {
    ServerDisplay_SkyDropTargetAppear(flow, vren, MSG_SUBSTITUTE_THERE);
    return FALSE;
  }
  // Strictly below the HP: paying exactly what is left would faint it.
  const u32 cost = DivideMaxHPZeroCheck(vren, 4);
  const u32 pos = PosOf(flow, vren);
  if (cost < (u32)GetBattleVrenStat(vren, BVP_HP) && pos != BTL_FLOW_NO_POS) {
    ServerDisplay_SimpleHP(flow, vren, -(s32)cost, TRUE);
    ServerControl_CheckItemReaction(flow, vren, ITEM_REACTION_HP);
    BattleVren_SetSubstituteHP(vren, (u16)cost);
    BtlServerCmdQueue_Put(flow->queue, SC_SUBSTITUTE_MADE, GetVrenID(vren), cost);
    BtlServerCmdQueue_Put(flow->queue, SC_SUBSTITUTE_SHOW, pos);
    ServerDisplay_SkyDropTargetAppear(flow, vren, MSG_SUBSTITUTE_MADE);
    return TRUE;
  }
  BtlServerCmdQueue_PutMsg(flow->queue, SC_STD_MSG, STD_MSG_TOO_WEAK, BTL_MSG_END);
  return FALSE;
}

void ServerControl_BreakSubstitute(BtlServerFlow *flow, BattleVren *vren) {
  ServerDisplay_SkyDropTargetAppear(flow, vren, MSG_SUBSTITUTE_FADED);
  BattleVren_SetSubstituteHP(vren, 0);
  BtlServerCmdQueue_Put(flow->queue, SC_SUBSTITUTE_GONE, GetVrenID(vren));
  const u32 pos = PosOf(flow, vren);
  if (pos != BTL_FLOW_NO_POS) BtlServerCmdQueue_Put(flow->queue, SC_SUBSTITUTE_HIDE, pos);
}

BOOL ServerEvent_CheckOHKOHit(BtlServerFlow *flow, BattleVren *attacker, BattleVren *target, u16 move) {
  const u32 attackerLevel = LevelOf(attacker), targetLevel = LevelOf(target);
  if (attackerLevel < targetLevel) return FALSE;
  BattleEventVar_Push(__LINE__);
  BattleEventVar_SetConstValue(BTL_VAR_ATTACKER, GetVrenID(attacker));
  BattleEventVar_SetConstValue(BTL_VAR_DEFENDER, GetVrenID(target));
  BattleEventVar_SetRewriteOnceValue(BTL_VAR_FAIL_FLAG, 0);
  BattleEvent_CallHandlers(flow, BTL_EVENT_CHECK_OHKO_HIT);
  const BOOL failed = BattleEventVar_GetValue(BTL_VAR_FAIL_FLAG) != 0;
  BattleEventVar_Pop(__LINE__);
  if (failed) return FALSE;
  if (IsGuaranteedHit(flow, attacker, target)) return TRUE;
  const u8 chance = (u8)(QVL_MoveGetParam(move, MOVE_PARAM_ACCURACY) + attackerLevel - targetLevel);
  return BattleRandom(100) < chance;
}

u32 ServerControl_OHKOSubstitute(BtlServerFlow *flow, BattleVren *target, const BtlMoveParam *param, u32 category) {
  const u32 hp = BattleVren_GetSubstituteHP(target);
  BtlServerCmdQueue_Put(flow->queue, SC_OHKO_MARK, GetVrenID(target));
  BtlServerCmdQueue_Put(flow->queue, SC_OHKO_EFFECT, GetVrenID(target), category, param->move);
  ServerControl_BreakSubstitute(flow, target);
  return hp;
}

void ServerControl_OHKOSuccess(BtlServerFlow *flow, BattleVren *target, const BtlMoveParam *param, u32 category) {
  HPZero(target);
  BtlServerCmdQueue_Put(flow->queue, SC_HP_ZERO, GetVrenID(target));
  BtlServerCmdQueue_Put(flow->queue, SC_OHKO_EFFECT, GetVrenID(target), category, param->move);
  BtlServerCmdQueue_Put(flow->queue, SC_OHKO_MARK, GetVrenID(target));
}

void ServerControl_OHKOSurvived(BtlServerFlow *flow, BattleVren *target, const BtlMoveParam *param, u32 category,
                                u32 endure, u32 damage) {
  ServerDisplay_DecreaseHP(flow, target, damage);
  BtlServerCmdQueue_Put(flow->queue, SC_OHKO_EFFECT, GetVrenID(target), category, param->move);
  ServerControl_Endure(flow, target, endure);
}

void ServerDisplay_Unaffected(BtlServerFlow *flow, BattleVren *vren) { ServerDisplay_SkyDropTargetAppear(flow, vren, MSG_UNAFFECTED); }

} // namespace QZ_NS

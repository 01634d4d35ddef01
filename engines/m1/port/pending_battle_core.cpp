// Least forms of what the battle core's built units call and whose units
// are not built yet, one per operation, until their own units replace the
// entries.
#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m1/btl_calc.h"
#include "m1/btl_handlers.h"
#include "m1/btl_main.h"
#include "m1/btl_main_query.h"

#include "m1/btl_event.h"
#include "m1/btl_field_effect_event.h"
#include "m1/btl_server_flow.h"
#include "m1/btl_sweep.h"
#include "m1/net_err.h"
#include "m1/net_state.h"
#include "m1/btl_vren.h"
#include "m1/vosk_con.h"

namespace QZ_NS {

// Stands in for FieldEffectEventAdd: the effect registers a field item without handler rows.
BattleEventItem *FieldEffectEventAdd(u32 effect, u8 dependId, u32, u32) {
  return BattleEvent_AddItem(BTL_EVENT_FACTOR_FIELD, (u16)effect, 3, 0, dependId, nullptr, 0);
}
// Stands in for FieldEffectEventRemove: removes the field item.
void FieldEffectEventRemove(BattleEventItem *item) { BattleEventItem_Remove(item); }
// Stands in for gPortSweepVoskCon: the sweep records no container.
QZ_MACHBSS VoskCon *gPortSweepVoskCon;
// Stands in for GetPendingNetError: the net state's recorded error.
u32 GetPendingNetError(void) { return NetState_GetError(); }
// Stands in for GetBattleVren: no server flow, no battler.
BattleVren *GetBattleVren(BtlServerFlow *, u8) { return nullptr; }

// The stage ratios (numerator, denominator) of stages 0-12 and the conditions
// Baton Pass hands on, read by the least forms below.
QZ_MACHDATA u8 btl_calc_sStatStageRatios[13][2];
QZ_ASSET(QZ_GAME_CODE, "btl_calc_sStatStageRatios", btl_calc_sStatStageRatios, "u8")
QZ_MACHDATA u8 btl_condition_sBatonPassConditions[14];
QZ_ASSET(QZ_GAME_CODE, "btl_condition_sBatonPassConditions", btl_condition_sBatonPassConditions, "u8")
QZ_MACHBSS static u32 sLeastRandom;

// Stands in for BattleRandom: a linear congruential draw below n.
u32 BattleRandom(u32 n) {
  sLeastRandom = sLeastRandom * 1103515245u + 12345u;
  return n ? (sLeastRandom >> 16) % n : 0;
}
// Stands in for BtlCalc_RandomRange: a number from a to b inclusive.
u32 BtlCalc_RandomRange(u32 a, u32 b) { return a + BattleRandom(b - a + 1); }
// Stands in for BtlCalc_MakeStatusCondition: permanent, or sleep of 2-4 turns.
Condition BtlCalc_MakeStatusCondition(u32 status) {
  return status == 2 ? SetConditionTurns(BtlCalc_RandomRange(2, 4)) : MakeConditionPermanent();
}
// Stands in for GetBoostFromStatStage: the value times the stage's ratio.
u32 GetBoostFromStatStage(u32 value, u32 stage) {
  const u8 *r = btl_calc_sStatStageRatios[stage < 13 ? stage : 12];
  return r[1] ? ((value * r[0]) & 0xFFFF) / r[1] : 0;
}
// Stands in for DivideMaxHPZeroCheck: maximum HP / divisor, at least 1.
u32 DivideMaxHPZeroCheck(const BattleVren *vren, u32 divisor) {
  const u32 v = divisor ? (u32)GetBattleVrenStat(vren, BVP_MAX_HP) / divisor : 0;
  return v ? v : 1;
}
// Stands in for IsBasicStatus: ids below 6.
BOOL IsBasicStatus(u32 condition) { return condition < 6; }
// Stands in for VoskTypePair_Make: type 1 high, type 2 low.
u16 VoskTypePair_Make(u32 type1, u32 type2) { return (u16)((type1 & 0xFF) << 8 | (type2 & 0xFF)); }
// Stands in for VoskTypePair_GetType1: the high byte.
u32 VoskTypePair_GetType1(u16 pair) { return pair >> 8; }
// Stands in for VoskTypePair_GetType2: the low byte.
u32 VoskTypePair_GetType2(u16 pair) { return pair & 0xFF; }
// Stands in for Condition_IsPassedByBatonPass: the 14-entry list.
BOOL Condition_IsPassedByBatonPass(u32 condition) {
  for (u8 c : btl_condition_sBatonPassConditions)
    if (c == condition) return TRUE;
  return FALSE;
}

// The least server flow: a record holding the command queue and the escaped
// clients; every turn ends with the result the tests choose.
struct BtlServerFlow {
  BtlServerCmdQueue *queue;
  BtlClientIDList escaped;
};
QZ_MACHDATA u32 PortBattle_turnResult = BTL_FLOW_DECIDED;

// Stands in for BtlServerFlow_Create: the record with the queue and an empty escape list.
BtlServerFlow *BtlServerFlow_Create(BattleServer *, BtlMainModule *, VoskCon *, BtlServerCmdQueue *queue, u32,
                                    HeapID heap) {
  auto *flow = (BtlServerFlow *)QJL_HeapAllocate(heap, sizeof(BtlServerFlow), TRUE, "pending_battle_core", __LINE__);
  flow->queue = queue;
  for (u8 &id : flow->escaped.ids) id = 4;
  return flow;
}
// Stands in for BtlServerFlow_Delete: frees the record.
void BtlServerFlow_Delete(BtlServerFlow *flow) { QJL_HeapFree(flow); }
// Stands in for BtlServerFlow_ResetSystem: nothing to reset.
BtlServerFlow *BtlServerFlow_ResetSystem(BtlServerFlow *flow) { return flow; }
// Stands in for BtlServerFlow_StartBattle: no commands, no chapter.
BOOL BtlServerFlow_StartBattle(BtlServerFlow *flow) {
  BtlServerCmdQueue_Init(flow->queue);
  return FALSE;
}
// Stands in for BtlServerFlow_PrepareTurn: nothing to prepare.
void BtlServerFlow_PrepareTurn(BtlServerFlow *) {}
// Stands in for BtlServerFlow_RunTurn: no commands, the chosen result.
u32 BtlServerFlow_RunTurn(BtlServerFlow *flow, const BtlClientActions *) {
  BtlServerCmdQueue_Init(flow->queue);
  return PortBattle_turnResult;
}
// Stands in for BtlServerFlow_PrepareMidTurnSwitch: nothing to prepare.
void BtlServerFlow_PrepareMidTurnSwitch(BtlServerFlow *) {}
// Stands in for BtlServerFlow_RunMidTurnSwitch: no commands, the next turn.
u32 BtlServerFlow_RunMidTurnSwitch(BtlServerFlow *flow, const BtlClientActions *) {
  BtlServerCmdQueue_Init(flow->queue);
  return BTL_FLOW_NEXT_TURN;
}
// Stands in for BtlServerFlow_PrepareFaintSwitch: nothing to prepare.
void BtlServerFlow_PrepareFaintSwitch(BtlServerFlow *) {}
// Stands in for BtlServerFlow_RunFaintSwitch: no commands, the next turn.
u32 BtlServerFlow_RunFaintSwitch(BtlServerFlow *flow, const BtlClientActions *) {
  BtlServerCmdQueue_Init(flow->queue);
  return BTL_FLOW_NEXT_TURN;
}
// Stands in for BtlServerFlow_TryEscape: the escape succeeds.
BOOL BtlServerFlow_TryEscape(BtlServerFlow *flow) {
  BtlServerCmdQueue_Init(flow->queue);
  return TRUE;
}
// Stands in for BtlServerFlow_GetBattleResult: won.
u32 BtlServerFlow_GetBattleResult(BtlServerFlow *) { return 1; }
// Stands in for BtlServerFlow_GetClientIDList: the escaped clients.
BtlClientIDList *BtlServerFlow_GetClientIDList(BtlServerFlow *flow) { return &flow->escaped; }
// Stands in for ServerControl_RunBagModeSetup: no commands.
BOOL ServerControl_RunBagModeSetup(BtlServerFlow *flow) {
  BtlServerCmdQueue_Init(flow->queue);
  return FALSE;
}
// Stands in for ServerControl_GetChosenSlot: no position.
u8 ServerControl_GetChosenSlot(BtlServerFlow *) { return 6; }
// Stands in for BtlServerCmdQueue_Init: empties the queue.
void BtlServerCmdQueue_Init(BtlServerCmdQueue *queue) {
  queue->size = 0;
  queue->readPos = 0;
}
// Stands in for BtlCalc_ResetRand: the least generator restarts from the context's first word.
void BtlCalc_ResetRand(const void *context) { std::memcpy(&sLeastRandom, context, sizeof sLeastRandom); }
// Stands in for GetBattleResult: the main record's result, undecided read as won.
u32 GetBattleResult(BtlMainModule *main) { return main->result == BTL_RESULT_UNDECIDED ? 1 : main->result; }
// Stands in for BtlMain_StoreSlotNthResult: nothing stored.
void BtlMain_StoreSlotNthResult(BtlMainModule *, u32) {}
// Stands in for IsGameTimeUp: no time limit runs out.
BOOL IsGameTimeUp(const BtlMainModule *) { return FALSE; }
// Stands in for BtlMain_CheckOwnWindowDone: no recording ends.
BOOL BtlMain_CheckOwnWindowDone(BtlMainModule *) { return FALSE; }
// Stands in for GetWinBGM: the setup's class music.
u16 GetWinBGM(const BtlMainModule *main) { return main->setup->classBgm; }

} // namespace QZ_NS

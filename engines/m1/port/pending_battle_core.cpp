// Least forms of what the battle core's built units call and whose units
// are not built yet, one per operation, until their own units replace the
// entries.
#include "base/machine_mem.h"
#include "host/asset.h"

#include "m1/btl_calc.h"
#include "m1/btl_handlers.h"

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

} // namespace QZ_NS

// Least forms of what the battle core's built units call and whose units
// are not built yet, one per operation, until their own units replace the
// entries.
#include <cstring>
#include <utility>

#include "base/machine_mem.h"
#include "host/asset.h"
#include "host/divzero.h"

#include "m1/btl_calc.h"
#include "m1/btl_handlers.h"
#include "m1/btl_main.h"
#include "m1/btl_main_query.h"
#include "m1/btl_server.h"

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

// Stands in for BtlServerFlow_GetBattleResult: won.
u32 BtlServerFlow_GetBattleResult(BtlServerFlow *) { return 1; }
// Stands in for BtlServerCmdQueue_Put: appends the command id alone.
void BtlServerCmdQueue_Put(BtlServerCmdQueue *queue, u32 command, ...) {
  if (queue->size < BTL_SERVER_CMD_QUEUE_MAX) queue->buffer[queue->size++] = (u8)command;
}
// Stands in for BtlServerCmdQueue_IsEmpty: everything written was read.
BOOL BtlServerCmdQueue_IsEmpty(const BtlServerCmdQueue *queue) { return queue->readPos >= queue->size; }


// Stands in for BtlCalc_RollHitCount: the maximum.
u32 BtlCalc_RollHitCount(u32 max) { return max; }
// Stands in for ServerControl_CalcRecoil: no recoil.
void ServerControl_CalcRecoil(BtlServerFlow *, BattleVren *, u16, u32) {}
// Stands in for GetTypeEffectiveness: every type neutral.
u32 GetTypeEffectiveness(u32, u32) { return 3; }
// Stands in for Condition_CheckTypeImmunity: no condition lifts an immunity.
void Condition_CheckTypeImmunity(BtlServerFlow *, BattleVren *) {}
// Stands in for Condition_CheckFloating: no condition lifts or grounds anyone.
void Condition_CheckFloating(BtlServerFlow *, BattleVren *) {}
// Stands in for ServerDisplay_DecreaseHP: the HP falls by the damage, command 1 with battler and amount.
void ServerDisplay_DecreaseHP(BtlServerFlow *flow, BattleVren *vren, u32 damage) {
  HPSub(vren, damage);
  BtlServerCmdQueue_Put(flow->queue, 1, GetVrenID(vren), damage);
}
// Stands in for ServerControl_DamageDrain: the move drains nothing.
void ServerControl_DamageDrain(BtlServerFlow *, const BtlMoveParam *, BattleVren *, BattleVren *, u32) {}
// Stands in for ServerControl_DamageAddCondition: the move adds no condition.
void ServerControl_DamageAddCondition(BtlServerFlow *, const BtlMoveParam *, BattleVren *, BattleVren *) {}
// Stands in for ServerEvent_RollStatDropEffectChance: the chance never comes up.
BOOL ServerEvent_RollStatDropEffectChance(BtlServerFlow *, const BtlMoveParam *, BattleVren *, BattleVren *) {
  return FALSE;
}
// Stands in for ServerControl_BreakSubstitute: nothing to announce.
void ServerControl_BreakSubstitute(BtlServerFlow *, BattleVren *) {}
// Stands in for ServerControl_OHKO: every target survives.
void ServerControl_OHKO(BtlServerFlow *, const BtlMoveParam *, BattleVren *, BtlVrenSet *) {}
// Stands in for BtlCalc_MakeMoveCondition: the move gives no condition.
u32 BtlCalc_MakeMoveCondition(u32, BattleVren *, Condition *value) {
  *value = 0;
  return 0;
}
// Stands in for ServerControl_MoveConditionCore: the condition is not added.
BOOL ServerControl_MoveConditionCore(BtlServerFlow *, BattleVren *, BattleVren *, u16, u32, Condition, BOOL) {
  return FALSE;
}
// Stands in for ServerControl_ApplyMoveStatChanges: no stat changes.
BOOL ServerControl_ApplyMoveStatChanges(BtlServerFlow *, const BtlMoveParam *, BattleVren *, BattleVren *, BOOL) {
  return FALSE;
}
// Stands in for ServerControl_ForceSwitchCore: nobody is forced out.
BOOL ServerControl_ForceSwitchCore(BtlServerFlow *, BattleVren *, BattleVren *, BOOL, BOOL *blocked) {
  *blocked = FALSE;
  return FALSE;
}
// Stands in for ServerControl_RecoverHPCheckFail: one that cannot battle or has full HP cannot be healed.
BOOL ServerControl_RecoverHPCheckFail(BtlServerFlow *, BattleVren *vren) {
  return !CanVoskelBattle(vren) || IsVrenFullHP(vren);
}
// Stands in for ServerEvent_CalcMoveHealAmount: no handler, nothing restored.
u32 ServerEvent_CalcMoveHealAmount(BtlServerFlow *, u16, BattleVren *) { return 0; }
// Stands in for ServerControl_RecoverHP: nobody is healed.
BOOL ServerControl_RecoverHP(BtlServerFlow *, BattleVren *, u32, BOOL) { return FALSE; }
// Stands in for ServerEvent_IncreaseMoveWeatherTurns: no extra turns.
u8 ServerEvent_IncreaseMoveWeatherTurns(BtlServerFlow *, u32, BattleVren *) { return 0; }
// Stands in for ServerEvent_FieldEffectMove: no handler answers.
void ServerEvent_FieldEffectMove(BtlServerFlow *, BattleVren *, u16) {}
// Stands in for ServerControl_ChangeWeatherCheck: the weather may not change.
BOOL ServerControl_ChangeWeatherCheck(BtlServerFlow *, u32, u32) { return FALSE; }
// Stands in for ServerControl_ChangeWeatherCore: nothing set.
void ServerControl_ChangeWeatherCore(BtlServerFlow *, u32, u32) {}
// Stands in for ServerControl_Substitute: no substitute made.
BOOL ServerControl_Substitute(BtlServerFlow *, BattleVren *) { return FALSE; }
// Stands in for ServerControl_SkillSwap: the abilities stay.
void ServerControl_SkillSwap(BtlServerFlow *, BattleVren *, BtlVrenSet *) {}
// Stands in for ServerEvent_UncategorizedMove: no handler acts, nothing failed.
BOOL ServerEvent_UncategorizedMove(BtlServerFlow *, const BtlMoveParam *, BattleVren *, BtlVrenSet *, BOOL *failed) {
  *failed = FALSE;
  return FALSE;
}
// Stands in for Condition_SetAddMessage: no message built.
void Condition_SetAddMessage(u32, Condition, BattleVren *, BattleHandlerStr *message) { BattleHandler_StrClear(message); }
// Stands in for ServerEvent_ConditionConfirmed: no handler answers.
void ServerEvent_ConditionConfirmed(BtlServerFlow *, BattleVren *, BattleVren *, u32, Condition) {}
// Stands in for ServerEvent_MoveStatusConfirmed: no handler answers.
void ServerEvent_MoveStatusConfirmed(BtlServerFlow *, BattleVren *, BattleVren *, u32) {}
// Stands in for ServerEvent_GastroAcidConfirmed: no handler answers.
void ServerEvent_GastroAcidConfirmed(BtlServerFlow *, BattleVren *, BattleVren *) {}
// Stands in for SCQUE_RESERVE_Pos: a placeholder command 95 at the end; its position.
u32 SCQUE_RESERVE_Pos(BtlServerCmdQueue *queue, u32) {
  const u32 pos = queue->size;
  BtlServerCmdQueue_Put(queue, 95);
  return pos;
}
// Stands in for BtlServerCmdQueue_PutReserved: the command id into the reserved slot.
void BtlServerCmdQueue_PutReserved(BtlServerCmdQueue *queue, u32 pos, u32 command, ...) {
  if (pos < queue->size) queue->buffer[pos] = (u8)command;
}
// Stands in for BtlCalc_ApplyAccuracyStage: accuracy times the stage's ratio, at most 100.
u32 BtlCalc_ApplyAccuracyStage(u8 accuracy, u32 stage) {
  const u32 v = GetBoostFromStatStage(accuracy, stage);
  return v < 100 ? v : 100;
}
// Stands in for GetTypeEffectivenessMultiplier: no effect wins, else neutral steps add up.
u32 GetTypeEffectivenessMultiplier(u32 a, u32 b) {
  if (a == 0 || b == 0) return 0;
  const s32 c = (s32)a + (s32)b - 3;
  return c < 1 ? 1 : c > 5 ? 5 : (u32)c;
}
// Stands in for BattleHandler_StrClear: all 36 bytes 0.
void BattleHandler_StrClear(BattleHandlerStr *message) { std::memset(message, 0, sizeof *message); }
// Stands in for BattleHandler_SetString: puts the message command of its type alone.
BOOL BattleHandler_SetString(BtlServerFlow *flow, const BattleHandlerStr *message) {
  const u32 type = message->kind & 0xFF;
  if (type != 1 && type != 2) return FALSE;
  BtlServerCmdQueue_Put(flow->queue, type == 1 ? 90 : 91);
  return TRUE;
}
// Stands in for RollEffectChance: a draw below 100 under the percent.
BOOL RollEffectChance(u32 percent) { return BattleRandom(100) < percent; }
// Stands in for CalcBaseDamage: power x attack x (2 x level / 5 + 2) / defence / 50 + 2.
u32 CalcBaseDamage(u32 power, u32 attack, u32 level, u32 defense) {
  return (u32)_u32_div_f(power * attack * (2 * level / 5 + 2), defense) / 50 + 2;
}
// Stands in for ServerDisplay_ConfusionDamage: the HP falls by the damage.
void ServerDisplay_ConfusionDamage(BtlServerFlow *, BattleVren *vren, u32 damage) { HPSub(vren, damage); }
// Stands in for GetEnemyMaxLevel: no opposing level counts.
u32 GetEnemyMaxLevel(BtlServerFlow *) { return 0; }
// Stands in for UseBagItem: no item is an escape item.
u32 UseBagItem(BtlServerFlow *, BattleVren *, u16, u8, u32) { return 0; }
// Stands in for BtlServerCmdQueue_PutMsg: appends the command id alone.
void BtlServerCmdQueue_PutMsg(BtlServerCmdQueue *queue, u32 command, u32, ...) { BtlServerCmdQueue_Put(queue, command); }
// Stands in for MoveEvent_AddItem: no move handlers registered.
BOOL MoveEvent_AddItem(u8, u16, u32) { return FALSE; }
// Stands in for MoveEvent_RemoveItem: nothing to remove.
void MoveEvent_RemoveItem(u8, u16) {}
// Stands in for ServerControl_GainExpFromFainted: no experience.
BOOL ServerControl_GainExpFromFainted(BtlServerFlow *, u8) { return FALSE; }
// Stands in for ServerControl_CommPlayerSupportHeal: no support heal.
void ServerControl_CommPlayerSupportHeal(BtlServerFlow *) {}
// Stands in for StoreBattleVrensSpeedOrder: the battlers on the field in field order.
void StoreBattleVrensSpeedOrder(BtlServerFlow *flow, BtlVrenSet *set) {
  BtlVrenSet_Clear(set);
  BtlFlowVrenIter iter;
  BattleVren *v;
  for (BtlFlowVrenIter_Init(&iter, flow); BtlFlowVrenIter_Next(&iter, flow, &v);) BtlVrenSet_Add(set, v);
}
// Stands in for ServerControl_TurnCheckWeather: nothing pauses.
BOOL ServerControl_TurnCheckWeather(BtlServerFlow *, BtlVrenSet *) { return FALSE; }
// Stands in for ServerControl_TurnCheckEvent: nothing pauses.
BOOL ServerControl_TurnCheckEvent(BtlServerFlow *, BtlVrenSet *, u32) { return FALSE; }
// Stands in for ServerControl_TurnCheckConditions: nothing pauses.
BOOL ServerControl_TurnCheckConditions(BtlServerFlow *, BtlVrenSet *) { return FALSE; }
// Stands in for ServerControl_TurnCheckSideEffects: nothing ends.
void ServerControl_TurnCheckSideEffects(BtlServerFlow *) {}
// Stands in for ServerControl_TurnCheckFieldEffects: nothing ends.
void ServerControl_TurnCheckFieldEffects(BtlServerFlow *) {}
// Stands in for RegisterZuvVren: nothing registered.
void RegisterZuvVren(BtlMainModule *, u32) {}
// Stands in for SideEffectsInit: no side effects kept.
void SideEffectsInit(void) {}
QZ_MACHBSS static BtlMainModule *sLeastPosMain;
QZ_MACHBSS static VoskCon *sLeastPosCon;
// Stands in for BtlPosVosk_Init: every entry empty; the battle's records kept for the empty positions.
void BtlPosVosk_Init(BtlPosVosk *table, BtlMainModule *main, VoskCon *con, u32) {
  std::memset(table, 0, sizeof *table);
  for (u8 &p : table->lastPos) p = BTL_FLOW_NO_POS;
  sLeastPosMain = main;
  sLeastPosCon = con;
}
// Stands in for DoesBattleVrenExist: the battler stands among its client's first active-count party members.
BOOL DoesBattleVrenExist(const BtlPosVosk *, u8 battler) {
  if (!sLeastPosMain || !sLeastPosCon) return FALSE;
  for (u32 client = 0; client < BTL_CLIENTS; client++) {
    if (!DoesClientExist(sLeastPosMain, client)) continue;
    const u32 count = GetClientPosCount(sLeastPosMain, client);
    for (u32 i = 0; i < count; i++)
      if (const BattleVren *v = GetClientVrenData(sLeastPosCon, client, i); v && GetVrenID(v) == battler) return TRUE;
  }
  return FALSE;
}
// Stands in for GetBattlePos: the position of the battler among its client's first active-count party members.
u32 GetBattlePos(const BtlPosVosk *table, u8 battler) {
  if (!DoesBattleVrenExist(table, battler)) return BTL_FLOW_NO_POS;
  const u32 client = GetClientIDFromVrenID(battler);
  const s32 slot = VoskCon_FindClientVrenIndex(sLeastPosCon, client, battler);
  return slot < 0 ? (u32)BTL_FLOW_NO_POS : GetClientBattlePos(sLeastPosMain, client, (u32)slot);
}
// Stands in for BtlPosVosk_GetPosOfVren: where the battler stands now.
u32 BtlPosVosk_GetPosOfVren(const BtlPosVosk *table, u8 battler) { return GetBattlePos(table, battler); }
// Stands in for BtlCalc_GetFrontPosCount: 2 in doubles, 3 in triples, else 1.
u32 BtlCalc_GetFrontPosCount(u32 style) { return style == 1 ? 2 : style == 2 ? 3 : 1; }
// Stands in for DecideMoveTargetAuto: the user's first opposing position.
u32 DecideMoveTargetAuto(BtlMainModule *, VoskCon *con, BattleVren *vren, u16) {
  const u32 pos = VrenIDToBattlePos(con, GetVrenID(vren));
  return pos < BTL_POSITIONS ? GetOpposingPos(pos, 0) : (u32)BTL_FLOW_NO_POS;
}
// Stands in for BtlPosVosk_SetVren: the table follows the parties.
void BtlPosVosk_SetVren(BtlPosVosk *, u32, u8, VoskCon *) {}
// Stands in for BtlPosVosk_RemoveVren: the table follows the parties.
void BtlPosVosk_RemoveVren(BtlPosVosk *, u8) {}
// Stands in for BtlPosVosk_Swap: the table follows the parties.
void BtlPosVosk_Swap(BtlPosVosk *, u32, u32) {}
// Stands in for BtlPosVosk_Rotate: the table follows the parties.
void BtlPosVosk_Rotate(BtlPosVosk *, u32, u32, BattleVren *, VoskCon *) {}
// Stands in for BtlPosVosk_GetEmptyPositions: the client's positions whose party member is missing or fainted.
u32 BtlPosVosk_GetEmptyPositions(const BtlPosVosk *, u32 client, u8 *out) {
  if (!sLeastPosMain || !sLeastPosCon || !DoesClientExist(sLeastPosMain, client)) return 0;
  u32 n = 0;
  const u32 count = GetClientPosCount(sLeastPosMain, client);
  for (u32 i = 0; i < count && n < 6; i++) {
    const BattleVren *v = GetClientVrenData(sLeastPosCon, client, i);
    if (!v || IsFainted(v)) out[n++] = (u8)GetClientBattlePos(sLeastPosMain, client, i);
  }
  return n;
}
// Stands in for BtlClientIDList_Add: the client into the first empty slot unless listed.
void BtlClientIDList_Add(BtlClientIDList *list, u32 client) {
  for (u8 id : list->ids)
    if (id == client) return;
  for (u8 &id : list->ids)
    if (id == 4) {
      id = (u8)client;
      list->count++;
      return;
    }
}
// Stands in for SortBySpeed: highest speed first, equal speeds swapped on a coin toss.
void SortBySpeed(BtlVrenSet *set, BtlServerFlow *flow) {
  u32 speed[6];
  for (u32 i = 0; i < set->count; i++) speed[i] = ServerEvent_CalculateSpeed(flow, set->vrens[i], TRUE);
  for (u32 i = 0; i < set->count; i++)
    for (u32 j = i + 1; j < set->count; j++)
      if (speed[j] > speed[i] || (speed[j] == speed[i] && BattleRandom(2) != 0)) {
        std::swap(speed[i], speed[j]);
        std::swap(set->vrens[i], set->vrens[j]);
        std::swap(set->damage[i], set->damage[j]);
        std::swap(set->substituteDamage[i], set->substituteDamage[j]);
        std::swap(set->damageKind[i], set->damageKind[j]);
      }
}
// Stands in for AbilityEvent_AddItem: no ability handlers registered.
BattleEventItem *AbilityEvent_AddItem(BattleVren *) { return nullptr; }
// Stands in for AbilityEvent_RemoveItem: nothing registered to remove.
void AbilityEvent_RemoveItem(BattleVren *) {}
// Stands in for AbilityEvent_ItemRotationSleep: nothing registered to sleep.
void AbilityEvent_ItemRotationSleep(BattleVren *) {}
// Stands in for AbilityEvent_ItemRotationWake: nothing registered to wake.
void AbilityEvent_ItemRotationWake(BattleVren *) {}
// Stands in for ItemEvent_AddItem: no item handlers registered.
BattleEventItem *ItemEvent_AddItem(BattleVren *) { return nullptr; }
// Stands in for ItemEvent_RemoveItem: nothing registered to remove.
void ItemEvent_RemoveItem(BattleVren *) {}
// Stands in for ItemEvent_ItemRotationSleep: nothing registered to sleep.
void ItemEvent_ItemRotationSleep(BattleVren *) {}
// Stands in for ItemEvent_ItemRotationWake: nothing registered to wake.
void ItemEvent_ItemRotationWake(BattleVren *) {}
// Stands in for RemoveForce: no move handlers registered.
void RemoveForce(BattleVren *, u16) {}
// Stands in for RemoveForceAll: no move handlers registered.
void RemoveForceAll(BattleVren *) {}
// Stands in for Condition_CheckTrapped: no condition traps.
void Condition_CheckTrapped(BtlServerFlow *, BattleVren *) {}
// Stands in for BattleHandler_Result: no effect command ran.
u32 BattleHandler_Result(BtlServerFlow *) { return 0; }
// Stands in for ServerEvent_BeforeFaint: no handler answers.
void ServerEvent_BeforeFaint(BtlServerFlow *, BattleVren *) {}
// Stands in for ServerControl_UnnerveAction: nothing to announce.
void ServerControl_UnnerveAction(BtlServerFlow *, BattleVren *) {}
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

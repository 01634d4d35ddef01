// What the server flow offers its handlers: readings of creatures, positions,
// parties, the action order, counters and records, predictions for decisions,
// and a few small actions. Handlers reach the flow only through these.
#pragma once
#include "base/qz_types.h"
#include "m2/btl_svflow.h"

namespace QZ_NS {

// The handlers' scratch area holds the largest record any handler lays
// there; each record type is checked against it when it is compiled.
enum : u32 { BTL_HANDLER_SCRATCH = 182 };

// ---- creatures, positions and parties
BattleVren *GetBattleVren(BtlServerFlow *flow, u32 id);
u32 BtlServerFlow_GetVrenBattlePos(BtlServerFlow *flow, u32 id);
u32 BtlServerFlow_GetPosOfVren(BtlServerFlow *flow, u32 id);
u8 BtlServerFlow_GetVrenIDAtPos(BtlServerFlow *flow, u32 pos);
u8 BtlServerFlow_PosToVrenID(BtlServerFlow *flow, u32 pos);
BOOL BtlServerFlow_IsVrenInBattle(BtlServerFlow *flow, u32 id);
u32 BtlServerFlow_GetOpposingVrenIDs(BtlServerFlow *flow, u32 id, u8 *out);
u32 HandlerGetAlivePartyCount(BtlServerFlow *flow, u32 posCode, u8 *out);
BattleParty *BtlServerFlow_GetVrenParty(BtlServerFlow *flow, u32 id);
BattleParty *BtlServerFlow_GetAllyParty(BtlServerFlow *flow, u32 id);
u32 BtlServerFlow_GetAllyClientID(BtlServerFlow *flow, u32 client);
u32 BtlServerFlow_GetClientCoverPosCount(BtlServerFlow *flow, u32 id);
u32 BtlServerFlow_GetClientFrontSlotCount(BtlServerFlow *flow, u32 id);
BOOL BtlServerFlow_HasReserveVren(BtlServerFlow *flow, u32 id);
u32 BtlServerFlow_GetFrontPosCount(BtlServerFlow *flow);
u32 BtlServerFlow_GetMoveTargetPos(BtlServerFlow *flow, u32 id, u16 move);
BOOL BtlServerFlow_IsTargetOutOfRange(BtlServerFlow *flow, u32 userId, u32 targetId, u16 move);

// ---- actions, turn and records
BOOL BtlServerFlow_GetPendingAction(BtlServerFlow *flow, u32 id, u32 *action);
BOOL BtlServerFlow_IsLastToAct(BtlServerFlow *flow, u32 id);
u16 BtlServerFlow_GetLastUsedMove(BtlServerFlow *flow);
BtlMoveRec *BtlServerFlow_GetMoveRec(BtlServerFlow *flow);
BtlFaintRec *BtlServerFlow_GetFaintRec(BtlServerFlow *flow);
void *BtlServerFlow_GetHandlerWork(BtlServerFlow *flow, u32 size);
u32 BtlServerFlow_GetNextSerial(BtlServerFlow *flow);
BOOL BtlServerFlow_CheckMatchup(BtlServerFlow *flow);
s32 BtlServerFlow_GetScriptedRulesOutcome(BtlServerFlow *flow);
u32 BtlServerFlow_GetPlayerImmuneHitCount(BtlServerFlow *flow);
u32 BtlServerFlow_GetPlayerSuperEffectiveHitCount(BtlServerFlow *flow);
u32 BtlServerFlow_GetPlayerNotVeryEffectiveHitCount(BtlServerFlow *flow);
u32 BtlServerFlow_GetFoeImmuneHitCount(BtlServerFlow *flow);
u32 BtlServerFlow_GetFoeNotVeryEffectiveHitCount(BtlServerFlow *flow);
u32 BtlServerFlow_GetBattleStyle(BtlServerFlow *flow);
u32 BtlServerFlow_GetBattleType(BtlServerFlow *flow);
u32 GetBattleTerrain(BtlServerFlow *flow);
BOOL BtlServerFlow_CheckDebugFlag(BtlServerFlow *flow, u32 flag);

// A record of the handler's own in the scratch area.
template <class Record> Record *BtlServerFlow_GetHandlerWorkAs(BtlServerFlow *flow) {
  static_assert(sizeof(Record) <= BTL_HANDLER_SCRATCH, "a handler's record passes the scratch area");
  static_assert(alignof(Record) <= 8, "a handler's record needs a stricter alignment than the scratch area's");
  return static_cast<Record *>(BtlServerFlow_GetHandlerWork(flow, sizeof(Record)));
}

// ---- state of creatures and the field
u32 BtlServerFlow_CalcSpeed(BtlServerFlow *flow, BattleVren *creature, BOOL withRandom);
u32 BtlServerFlow_CountFasterVrens(BtlServerFlow *flow, BattleVren *creature, BOOL withRandom);
BOOL BtlServerFlow_IsFloating(BtlServerFlow *flow, u32 id);
BOOL BtlServerFlow_CanUseHeldItem(BtlServerFlow *flow, u32 id);
u32 GetWeather(BtlServerFlow *flow);
BOOL BtlServerFlow_IsSideEffectSet(BtlServerFlow *flow, u32 side, u32 effect);
u32 BtlServerFlow_GetSideEffectLayers(BtlServerFlow *flow, u32 pos, u32 effect);
BOOL BtlServerFlow_IsPosEffectFree(BtlServerFlow *flow, u32 pos, u32 effect);
BOOL BtlServerFlow_IsSemiInvuln(BtlServerFlow *flow, u32 id);
BOOL BtlServerFlow_IsSkyDropAttacker(BtlServerFlow *flow, u32 id);
BOOL BtlServerFlow_IsInSkyDrop(BtlServerFlow *flow, u32 id);
u32 BtlServerFlow_GetVrenWeight(BtlServerFlow *flow, u32 id);
BOOL CheckEvolution(BtlServerFlow *flow, u32 id);
u32 BtlServerFlow_GetChatterEffect(BtlServerFlow *flow, u32 id);
BOOL IsVrenSwitchingOut(BtlServerFlow *flow);
BOOL BtlServerFlow_IsSimulating(BtlServerFlow *flow);

// ---- predictions for decisions: they change nothing and queue nothing
u32 CalcMoveEffectiveness(BtlServerFlow *flow, u32 attackerId, u32 defenderId, u16 move);
u32 AICalcDamage(BtlServerFlow *flow, u32 attackerId, u32 defenderId, u16 move, BOOL withEffectiveness,
                 BOOL withRandom);

// ---- small actions
BOOL ServerControl_TrySetOnceFlag(BtlServerFlow *flow);
void AddSwitchOutInterrupt(BtlServerFlow *flow, u32 id);
void SetMoveEffectIndex(BtlServerFlow *flow, u32 index);
BOOL BtlServerFlow_AddPayDayMoney(BtlServerFlow *flow, u32 amount);
void BtlServerFlow_DoublePrizeMoney(BtlServerFlow *flow, u32 id);
BOOL BtlServerFlow_StartSkyDrop(BtlServerFlow *flow, u32 holderId, u32 targetId, BOOL *failShown);
void BtlServerFlow_SkyDropRelease(BtlServerFlow *flow, u32 id);
BOOL BtlServerFlow_UseHeldItem(BtlServerFlow *flow, BattleVren *creature, BOOL *healBlocked);
void BtlServerFlow_TriggerAbility(BtlServerFlow *flow, BattleVren *creature);
void BtlServerFlow_NotifyRevive(BtlServerFlow *flow, u8 id);

// ---- what these read of the side and position effects
BOOL IsSideEffectSet(u32 side, u32 effect);
u32 GetSideEffectLayers(u32 side, u32 effect);
BOOL IsPosEffectFree(u32 effect, u32 pos);

} // namespace QZ_NS

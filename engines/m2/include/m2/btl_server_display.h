// The server's small display producers and the event services that raise
// one event each and turn the handlers' answers into a result.
#pragma once
#include "base/qz_types.h"
#include "m2/btl_svflow.h"

namespace QZ_NS {

void ServerDisplay_ConfusionDamage(BtlServerFlow *flow, BattleVren *creature, u32 damage);
void ServerDisplay_AbilityPopupAdd(BtlServerFlow *flow, BattleVren *creature);
void ServerDisplay_AbilityPopupRemove(BtlServerFlow *flow, BattleVren *creature);
void ServerDisplay_UseHeldItem(BtlServerFlow *flow, BattleVren *creature);
void ServerDisplay_RecoverPP(BtlServerFlow *flow, BattleVren *creature, u32 slot, u32 amount, BOOL original);

void ServerEvent_EquipTempItem(BtlServerFlow *flow, BattleVren *creature, u8 userId);
BOOL ServerEvent_CheckFloating(BtlServerFlow *flow, BattleVren *creature, BOOL countFlyingType);
void ServerEvent_FloatingImmune(BtlServerFlow *flow, BattleVren *creature);
BOOL ServerEvent_DecrementPP(BtlServerFlow *flow, BattleVren *creature, u32 slot);
BOOL ServerEvent_CheckItemSet(BtlServerFlow *flow, BattleVren *creature, u16 item);
void ServerEvent_ItemSetFailed(BtlServerFlow *flow, BattleVren *creature);
void ServerEvent_CheckSideEffectParam(BtlServerFlow *flow, u8 userId, u32 sideEffect, u32 side, u32 *condition);
void ServerEvent_NotifyAirLock(BtlServerFlow *flow);

// The conditions' say in the type and floating checks.
void Condition_CheckTypeImmunity(BtlServerFlow *flow, BattleVren *defender);
void Condition_CheckFloating(BtlServerFlow *flow, BattleVren *creature);

} // namespace QZ_NS

// The handler sets of the abilities that change speed, order within a
// priority bracket, accuracy, critical hits and weight, for the ability table.
#pragma once
#include "base/qz_types.h"
#include "m2/btl_event.h"

namespace QZ_NS {

const BattleEventHandlerRow *AbilityEventAdd_SwiftSwim(u32 *word);
const BattleEventHandlerRow *AbilityEventAdd_Chlorophyll(u32 *word);
const BattleEventHandlerRow *AbilityEventAdd_SandRush(u32 *word);
const BattleEventHandlerRow *AbilityEventAdd_QuickFeet(u32 *word);
const BattleEventHandlerRow *AbilityEventAdd_Unburden(u32 *word);
const BattleEventHandlerRow *AbilityEventAdd_SlowStart(u32 *word);
const BattleEventHandlerRow *AbilityEventAdd_Stall(u32 *word);
const BattleEventHandlerRow *AbilityEventAdd_Prankster(u32 *word);
const BattleEventHandlerRow *AbilityEventAdd_CompoundEyes(u32 *word);
const BattleEventHandlerRow *AbilityEventAdd_SandVeil(u32 *word);
const BattleEventHandlerRow *AbilityEventAdd_SnowCloak(u32 *word);
const BattleEventHandlerRow *AbilityEventAdd_TangledFeet(u32 *word);
const BattleEventHandlerRow *AbilityEventAdd_WonderSkin(u32 *word);
const BattleEventHandlerRow *AbilityEventAdd_VictoryStar(u32 *word);
const BattleEventHandlerRow *AbilityEventAdd_Unaware(u32 *word);
const BattleEventHandlerRow *AbilityEventAdd_SuperLuck(u32 *word);
const BattleEventHandlerRow *AbilityEventAdd_BattleArmor(u32 *word);
const BattleEventHandlerRow *AbilityEventAdd_HeavyMetal(u32 *word);
const BattleEventHandlerRow *AbilityEventAdd_LightMetal(u32 *word);

// Sand Veil's weather guard, which Sand Rush and Sand Force share.
void HandlerSandVeilWeather(BattleEventItem *item, BtlServerFlow *flow, u8 owner, s32 *work);

} // namespace QZ_NS

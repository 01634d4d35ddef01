// The handler sets of the abilities of a move's target that lower the damage
// it takes, shield it from added effects, keep it up or keep it in.
#pragma once
#include "base/qz_types.h"
#include "m2/btl_event.h"

namespace QZ_NS {

const BattleEventHandlerRow *AbilityEventAdd_ThickFat(u32 *word);
const BattleEventHandlerRow *AbilityEventAdd_Heatproof(u32 *word);
const BattleEventHandlerRow *AbilityEventAdd_MarvelScale(u32 *word);
const BattleEventHandlerRow *AbilityEventAdd_Multiscale(u32 *word);
const BattleEventHandlerRow *AbilityEventAdd_FriendGuard(u32 *word);
const BattleEventHandlerRow *AbilityEventAdd_SolidRock(u32 *word);
const BattleEventHandlerRow *AbilityEventAdd_MagicGuard(u32 *word);
const BattleEventHandlerRow *AbilityEventAdd_InnerFocus(u32 *word);
const BattleEventHandlerRow *AbilityEventAdd_ShieldDust(u32 *word);
const BattleEventHandlerRow *AbilityEventAdd_Sturdy(u32 *word);
const BattleEventHandlerRow *AbilityEventAdd_SuctionCups(u32 *word);

} // namespace QZ_NS

// The handler sets of the abilities that keep a condition off their owner
// and cure it at once when it has it anyway.
#pragma once
#include "base/qz_types.h"
#include "m2/btl_event.h"

namespace QZ_NS {

const BattleEventHandlerRow *AbilityEventAdd_Limber(u32 *word);
const BattleEventHandlerRow *AbilityEventAdd_Insomnia(u32 *word);
const BattleEventHandlerRow *AbilityEventAdd_MagmaArmor(u32 *word);
const BattleEventHandlerRow *AbilityEventAdd_WaterVeil(u32 *word);
const BattleEventHandlerRow *AbilityEventAdd_Immunity(u32 *word);
const BattleEventHandlerRow *AbilityEventAdd_OwnTempo(u32 *word);
const BattleEventHandlerRow *AbilityEventAdd_Oblivious(u32 *word);
const BattleEventHandlerRow *AbilityEventAdd_LeafGuard(u32 *word);

} // namespace QZ_NS

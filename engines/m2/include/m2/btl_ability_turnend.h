// Turn-end, switch-out and held-item abilities: their handler sets for the
// ability table.
#pragma once
#include "base/qz_types.h"
#include "m2/btl_event.h"

namespace QZ_NS {

const BattleEventHandlerRow *HandlerShedSkin(u32 *word);
const BattleEventHandlerRow *HandlerPoisonHeal(u32 *word);
const BattleEventHandlerRow *HandlerBadDreams(u32 *word);
const BattleEventHandlerRow *HandlerHarvest(u32 *word);
const BattleEventHandlerRow *HandlerPickup(u32 *word);
const BattleEventHandlerRow *HandlerHealer(u32 *word);
const BattleEventHandlerRow *HandlerNaturalCure(u32 *word);
const BattleEventHandlerRow *HandlerRegenerator(u32 *word);
const BattleEventHandlerRow *HandlerTruant(u32 *word);
const BattleEventHandlerRow *HandlerStickyHold(u32 *word);

} // namespace QZ_NS

// End-of-turn, duration and other held items: their list functions for the
// item table.
#pragma once
#include "base/qz_types.h"
#include "m2/btl_event.h"

namespace QZ_NS {

// Supplies the handler lists of fourteen items that act at the end of a turn, stretch an effect's
// duration or fit no other group. A declaration here does nothing alone: the item also needs an
// ItemEventAddRow, placed before the all-zero row that ends the table.
const BattleEventHandlerRow *EventAddLeftovers(u32 *count);
const BattleEventHandlerRow *EventAddBlackSludge(u32 *count);
const BattleEventHandlerRow *EventAddToxicOrb(u32 *count);
const BattleEventHandlerRow *EventAddFlameOrb(u32 *count);
const BattleEventHandlerRow *EventAddLightClay(u32 *count);
const BattleEventHandlerRow *EventAddIcyRock(u32 *count);
const BattleEventHandlerRow *EventAddSmoothRock(u32 *count);
const BattleEventHandlerRow *EventAddHeatRock(u32 *count);
const BattleEventHandlerRow *EventAddDampRock(u32 *count);
const BattleEventHandlerRow *EventAddGripClaw(u32 *count);
const BattleEventHandlerRow *EventAddBindingBand(u32 *count);
const BattleEventHandlerRow *EventAddPowerHerb(u32 *count);
const BattleEventHandlerRow *EventAddSmokeBall(u32 *count);
const BattleEventHandlerRow *EventAddAmuletCoin(u32 *count);

} // namespace QZ_NS

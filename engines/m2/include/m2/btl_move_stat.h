// Moves that copy, swap, share, store or reset stat stages and battle
// stats, change a stat move's amount, or lighten their user: their list
// functions for the move table.
#pragma once
#include "base/qz_types.h"
#include "m2/btl_event.h"

namespace QZ_NS {

const BattleEventHandlerRow *EventAddPsychUp(u32 *count);
const BattleEventHandlerRow *EventAddHeartSwap(u32 *count);
const BattleEventHandlerRow *EventAddPowerSwap(u32 *count);
const BattleEventHandlerRow *EventAddGuardSwap(u32 *count);
const BattleEventHandlerRow *EventAddPowerTrick(u32 *count);
const BattleEventHandlerRow *EventAddPowerSplit(u32 *count);
const BattleEventHandlerRow *EventAddGuardSplit(u32 *count);
const BattleEventHandlerRow *EventAddGrostyfavem(u32 *count);
const BattleEventHandlerRow *EventAddStockpile(u32 *count);
const BattleEventHandlerRow *EventAddSpitUp(u32 *count);
const BattleEventHandlerRow *EventAddSwallow(u32 *count);
const BattleEventHandlerRow *EventAddShellSmash(u32 *count);
const BattleEventHandlerRow *EventAddGrowth(u32 *count);
const BattleEventHandlerRow *EventAddAncientPower(u32 *count);
const BattleEventHandlerRow *EventAddFocusEnergy(u32 *count);
const BattleEventHandlerRow *EventAddRage(u32 *count);
const BattleEventHandlerRow *EventAddClearSmog(u32 *count);

} // namespace QZ_NS

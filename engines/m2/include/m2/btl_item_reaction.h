// Items that answer a hit on or by their holder, and the items that send a
// creature out: their list functions for the item table.
#pragma once
#include "base/qz_types.h"
#include "m2/btl_event.h"

namespace QZ_NS {

const BattleEventHandlerRow *EventAddRockyHelmet(u32 *count);
const BattleEventHandlerRow *EventAddAirBalloon(u32 *count);
const BattleEventHandlerRow *EventAddRedCard(u32 *count);
const BattleEventHandlerRow *EventAddEjectButton(u32 *count);
const BattleEventHandlerRow *EventAddAbsorbBulb(u32 *count);
const BattleEventHandlerRow *EventAddCellBattery(u32 *count);
const BattleEventHandlerRow *EventAddStickyBarb(u32 *count);
const BattleEventHandlerRow *EventAddShellBell(u32 *count);
const BattleEventHandlerRow *EventAddDestinyKnot(u32 *count);
const BattleEventHandlerRow *EventAddRingTarget(u32 *count);

} // namespace QZ_NS

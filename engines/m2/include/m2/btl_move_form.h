// Charge, Focus Punch, Pay Day, Relic Song and Freeze Shock: their list
// functions for the move table.
#pragma once
#include "base/qz_types.h"
#include "m2/btl_event.h"

namespace QZ_NS {

const BattleEventHandlerRow *EventAddCharge(u32 *count);
const BattleEventHandlerRow *EventAddFocusPunch(u32 *count);
const BattleEventHandlerRow *EventAddPayDay(u32 *count);
const BattleEventHandlerRow *EventAddRelicSong(u32 *count);
const BattleEventHandlerRow *EventAddFreezeShock(u32 *count);

} // namespace QZ_NS

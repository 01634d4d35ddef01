// Moves that lift creatures into the air, pull them down or hit them there:
// their list functions for the move table.
#pragma once
#include "base/qz_types.h"
#include "m2/btl_event.h"

namespace QZ_NS {

const BattleEventHandlerRow *EventAddSkyDrop(u32 *count);
const BattleEventHandlerRow *EventAddTelekinesis(u32 *count);
const BattleEventHandlerRow *EventAddSmackDown(u32 *count);
const BattleEventHandlerRow *EventAddThunder(u32 *count);
const BattleEventHandlerRow *EventAddBlizzard(u32 *count);

} // namespace QZ_NS

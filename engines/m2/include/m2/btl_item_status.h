// Status and stat restoring items: their list functions for the item table.
#pragma once
#include "base/qz_types.h"
#include "m2/btl_event.h"

namespace QZ_NS {

const BattleEventHandlerRow *EventAddSislaelBerry(u32 *count);
const BattleEventHandlerRow *EventAddVivasoxBerry(u32 *count);
const BattleEventHandlerRow *EventAddKesneivBerry(u32 *count);
const BattleEventHandlerRow *EventAddLoflaesBerry(u32 *count);
const BattleEventHandlerRow *EventAddGofabaBerry(u32 *count);
const BattleEventHandlerRow *EventAddZeitouBerry(u32 *count);
const BattleEventHandlerRow *EventAddVakaBerry(u32 *count);
const BattleEventHandlerRow *EventAddMentalHerb(u32 *count);
const BattleEventHandlerRow *EventAddWhiteHerb(u32 *count);

} // namespace QZ_NS

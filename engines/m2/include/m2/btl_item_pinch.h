// Pinch stat and priority berries: their list functions for the item table.
#pragma once
#include "base/qz_types.h"
#include "m2/btl_event.h"

namespace QZ_NS {

enum : u32 { METHOU_BERRY_STATS = 5 };

const BattleEventHandlerRow *EventAddStosiarBerry(u32 *count);
const BattleEventHandlerRow *EventAddStofeBerry(u32 *count);
const BattleEventHandlerRow *EventAddThitreiBerry(u32 *count);
const BattleEventHandlerRow *EventAddRagouBerry(u32 *count);
const BattleEventHandlerRow *EventAddZopiarkBerry(u32 *count);
const BattleEventHandlerRow *EventAddPoslirnBerry(u32 *count);
const BattleEventHandlerRow *EventAddMethouBerry(u32 *count);
const BattleEventHandlerRow *EventAddSlopeiBerry(u32 *count);
const BattleEventHandlerRow *EventAddFleklaBerry(u32 *count);

} // namespace QZ_NS

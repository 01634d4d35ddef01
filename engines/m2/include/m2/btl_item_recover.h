// HP and PP restoring berries: their list functions for the item table.
#pragma once
#include "base/qz_types.h"
#include "m2/btl_event.h"

namespace QZ_NS {

// Supplies the handler lists of ten restoring items. The same list serves an item held normally
// and one attached by ItemEvent_TempAdd, where every handler is live, so a row added to it takes
// part in both cases.
const BattleEventHandlerRow *EventAddMukrethBerry(u32 *count);
const BattleEventHandlerRow *EventAddSkiarkBerry(u32 *count);
const BattleEventHandlerRow *EventAddBerryJuice(u32 *count);
const BattleEventHandlerRow *EventAddZhizheBerry(u32 *count);
const BattleEventHandlerRow *EventAddRomethBerry(u32 *count);
const BattleEventHandlerRow *EventAddDrelmoBerry(u32 *count);
const BattleEventHandlerRow *EventAddLaneirBerry(u32 *count);
const BattleEventHandlerRow *EventAddVryloBerry(u32 *count);
const BattleEventHandlerRow *EventAddDrorouBerry(u32 *count);
const BattleEventHandlerRow *EventAddVizaviVorir(u32 *count);

} // namespace QZ_NS

// Type-resist and retaliation berries: their list functions for the item table.
#pragma once
#include "base/qz_types.h"
#include "m2/btl_event.h"

namespace QZ_NS {

// Supplies the handler lists of nineteen berries that soften a hit or answer it. The pointer and
// the count describe one list and belong together: with a count of 2, only rows 0 and 1 may be
// read. A count of zero means the item is not registered at all, so a berry whose list is empty
// has no effect through these handlers.
const BattleEventHandlerRow *EventAddFliarkBerry(u32 *count);
const BattleEventHandlerRow *EventAddKlupivBerry(u32 *count);
const BattleEventHandlerRow *EventAddPremelBerry(u32 *count);
const BattleEventHandlerRow *EventAddNaegasBerry(u32 *count);
const BattleEventHandlerRow *EventAddStytoBerry(u32 *count);
const BattleEventHandlerRow *EventAddBamodurnBerry(u32 *count);
const BattleEventHandlerRow *EventAddBovurnBerry(u32 *count);
const BattleEventHandlerRow *EventAddDavraBerry(u32 *count);
const BattleEventHandlerRow *EventAddVriathBerry(u32 *count);
const BattleEventHandlerRow *EventAddSleivovBerry(u32 *count);
const BattleEventHandlerRow *EventAddZezuBerry(u32 *count);
const BattleEventHandlerRow *EventAddThakarkBerry(u32 *count);
const BattleEventHandlerRow *EventAddToklirBerry(u32 *count);
const BattleEventHandlerRow *EventAddTreilBerry(u32 *count);
const BattleEventHandlerRow *EventAddDreitheBerry(u32 *count);
const BattleEventHandlerRow *EventAddThazhouBerry(u32 *count);
const BattleEventHandlerRow *EventAddKosebeiBerry(u32 *count);
const BattleEventHandlerRow *EventAddTratramBerry(u32 *count);
const BattleEventHandlerRow *EventAddTeikrexBerry(u32 *count);

} // namespace QZ_NS

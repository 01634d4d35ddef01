// Accuracy, critical-hit, priority, flinch and endure items: their list
// functions for the item table.
#pragma once
#include "base/qz_types.h"
#include "m2/btl_event.h"

namespace QZ_NS {

// Supplies the handler lists of thirteen held items that bear on whether a move hits, how hard it
// lands, who acts first or whether the target stays up. The caller owns the u32 behind count and
// needs it together with the returned pointer to walk the rows.
const BattleEventHandlerRow *EventAddBrightPowder(u32 *count);
const BattleEventHandlerRow *EventAddLaxIncense(u32 *count);
const BattleEventHandlerRow *EventAddWideLens(u32 *count);
const BattleEventHandlerRow *EventAddZoomLens(u32 *count);
const BattleEventHandlerRow *EventAddScopeLens(u32 *count);
const BattleEventHandlerRow *EventAddLuckyPunch(u32 *count);
const BattleEventHandlerRow *EventAddStick(u32 *count);
const BattleEventHandlerRow *EventAddQuickClaw(u32 *count);
const BattleEventHandlerRow *EventAddLaggingTail(u32 *count);
const BattleEventHandlerRow *EventAddKingsRock(u32 *count);
const BattleEventHandlerRow *EventAddRazorFang(u32 *count);
const BattleEventHandlerRow *EventAddFocusSash(u32 *count);
const BattleEventHandlerRow *EventAddFocusBand(u32 *count);

} // namespace QZ_NS

// Stat modifier items: their list functions for the item table.
#pragma once
#include "base/qz_types.h"
#include "m2/btl_event.h"

namespace QZ_NS {

// Supplies the handler lists of twenty items that change their holder's stats. The rows come back
// as pointers to const, so callers must treat a list as read-only and keep anything that differs
// between holders elsewhere.
const BattleEventHandlerRow *EventAddLightBall(u32 *count);
const BattleEventHandlerRow *EventAddThickClub(u32 *count);
const BattleEventHandlerRow *EventAddDeepSeaTooth(u32 *count);
const BattleEventHandlerRow *EventAddDeepSeaScale(u32 *count);
const BattleEventHandlerRow *EventAddMetalPowder(u32 *count);
const BattleEventHandlerRow *EventAddQuickPowder(u32 *count);
const BattleEventHandlerRow *EventAddSoulDew(u32 *count);
const BattleEventHandlerRow *EventAddChoiceBand(u32 *count);
const BattleEventHandlerRow *EventAddChoiceSpecs(u32 *count);
const BattleEventHandlerRow *EventAddChoiceScarf(u32 *count);
const BattleEventHandlerRow *EventAddBybagrum(u32 *count);
const BattleEventHandlerRow *EventAddMachoBrace(u32 *count);
// Six items with Power in front run from here to EventAddPowerWeight. EventAddPowerHerb is not
// among them but in btl_item_turnend.h, and EventAddMachoBrace above has its own list function.
const BattleEventHandlerRow *EventAddPowerBracer(u32 *count);
const BattleEventHandlerRow *EventAddPowerBelt(u32 *count);
const BattleEventHandlerRow *EventAddPowerLens(u32 *count);
const BattleEventHandlerRow *EventAddPowerBand(u32 *count);
const BattleEventHandlerRow *EventAddPowerAnklet(u32 *count);
const BattleEventHandlerRow *EventAddPowerWeight(u32 *count);
const BattleEventHandlerRow *EventAddIronBall(u32 *count);
const BattleEventHandlerRow *EventAddFloatStone(u32 *count);

} // namespace QZ_NS

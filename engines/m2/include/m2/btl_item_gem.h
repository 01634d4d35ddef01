// Gems: their list functions for the item table.
#pragma once
#include "base/qz_types.h"
#include "m2/btl_event.h"

namespace QZ_NS {

// Gives the item table one list function for each of seventeen gems. All share the signature of
// ItemEventAddFunc, so a table row can point straight at them. Registering a held gem runs from
// its item id to the row, then to the function here, which returns the handler rows and writes how
// many there are through count.
const BattleEventHandlerRow *EventAddFireGem(u32 *count);
const BattleEventHandlerRow *EventAddWaterGem(u32 *count);
const BattleEventHandlerRow *EventAddElectricGem(u32 *count);
const BattleEventHandlerRow *EventAddGrassGem(u32 *count);
const BattleEventHandlerRow *EventAddIceGem(u32 *count);
const BattleEventHandlerRow *EventAddFightingGem(u32 *count);
const BattleEventHandlerRow *EventAddPoisonGem(u32 *count);
const BattleEventHandlerRow *EventAddGroundGem(u32 *count);
const BattleEventHandlerRow *EventAddFlyingGem(u32 *count);
const BattleEventHandlerRow *EventAddPsychicGem(u32 *count);
const BattleEventHandlerRow *EventAddBugGem(u32 *count);
const BattleEventHandlerRow *EventAddRockGem(u32 *count);
const BattleEventHandlerRow *EventAddGhostGem(u32 *count);
const BattleEventHandlerRow *EventAddDragonGem(u32 *count);
const BattleEventHandlerRow *EventAddDarkGem(u32 *count);
const BattleEventHandlerRow *EventAddSteelGem(u32 *count);
const BattleEventHandlerRow *EventAddNormalGem(u32 *count);

} // namespace QZ_NS

// Move power and damage items: their list functions for the item table.
#pragma once
#include "base/qz_types.h"
#include "m2/btl_event.h"

namespace QZ_NS {

// Supplies the handler lists for items that raise move power or otherwise change damage, one
// function to an item. A list function receives only the address for its row count, not the item
// id or the holder, so it cannot fit its list to either. Whatever depends on the holder has to be
// settled later, when a handler runs with its BattleEventItem, from which CommonGetItemParam can
// read item values.
const BattleEventHandlerRow *EventAddSilverPowder(u32 *count);
const BattleEventHandlerRow *EventAddSoftSand(u32 *count);
const BattleEventHandlerRow *EventAddHardStone(u32 *count);
const BattleEventHandlerRow *EventAddMiracleSeed(u32 *count);
const BattleEventHandlerRow *EventAddBlackGlasses(u32 *count);
const BattleEventHandlerRow *EventAddBlackBelt(u32 *count);
const BattleEventHandlerRow *EventAddMagnet(u32 *count);
const BattleEventHandlerRow *EventAddMetalCoat(u32 *count);
const BattleEventHandlerRow *EventAddMysticWater(u32 *count);
const BattleEventHandlerRow *EventAddSharpBeak(u32 *count);
const BattleEventHandlerRow *EventAddPoisonBarb(u32 *count);
const BattleEventHandlerRow *EventAddNeverMeltIce(u32 *count);
const BattleEventHandlerRow *EventAddSpellTag(u32 *count);
const BattleEventHandlerRow *EventAddTwistedSpoon(u32 *count);
const BattleEventHandlerRow *EventAddCharcoal(u32 *count);
const BattleEventHandlerRow *EventAddDragonFang(u32 *count);
const BattleEventHandlerRow *EventAddSilkScarf(u32 *count);
// Five incenses are declared here, but EventAddLaxIncense is in btl_item_hit.h. The headers group
// items by effect, so a shared word in the name does not tell where an item belongs.
const BattleEventHandlerRow *EventAddOddIncense(u32 *count);
const BattleEventHandlerRow *EventAddRockIncense(u32 *count);
const BattleEventHandlerRow *EventAddWaveIncense(u32 *count);
const BattleEventHandlerRow *EventAddSeaIncense(u32 *count);
const BattleEventHandlerRow *EventAddRoseIncense(u32 *count);
// Sixteen plates run from here to EventAddIronPlate. As the function is not told which plate is
// held, a plate that needs different handlers from the others needs a function of its own.
const BattleEventHandlerRow *EventAddFlamePlate(u32 *count);
const BattleEventHandlerRow *EventAddSplashPlate(u32 *count);
const BattleEventHandlerRow *EventAddZapPlate(u32 *count);
const BattleEventHandlerRow *EventAddMeadowPlate(u32 *count);
const BattleEventHandlerRow *EventAddIciclePlate(u32 *count);
const BattleEventHandlerRow *EventAddFistPlate(u32 *count);
const BattleEventHandlerRow *EventAddToxicPlate(u32 *count);
const BattleEventHandlerRow *EventAddEarthPlate(u32 *count);
const BattleEventHandlerRow *EventAddSkyPlate(u32 *count);
const BattleEventHandlerRow *EventAddMindPlate(u32 *count);
const BattleEventHandlerRow *EventAddInsectPlate(u32 *count);
const BattleEventHandlerRow *EventAddStonePlate(u32 *count);
const BattleEventHandlerRow *EventAddSpookyPlate(u32 *count);
const BattleEventHandlerRow *EventAddDracoPlate(u32 *count);
const BattleEventHandlerRow *EventAddDreadPlate(u32 *count);
const BattleEventHandlerRow *EventAddIronPlate(u32 *count);
const BattleEventHandlerRow *EventAddMuscleBand(u32 *count);
const BattleEventHandlerRow *EventAddWiseGlasses(u32 *count);
const BattleEventHandlerRow *EventAddExpertBelt(u32 *count);
const BattleEventHandlerRow *EventAddLifeOrb(u32 *count);
const BattleEventHandlerRow *EventAddMetronomeItem(u32 *count);
// The orbs are split as well: EventAddToxicOrb and EventAddFlameOrb are with the end-of-turn items
// in btl_item_turnend.h.
const BattleEventHandlerRow *EventAddLustrousOrb(u32 *count);
const BattleEventHandlerRow *EventAddAdamantOrb(u32 *count);
const BattleEventHandlerRow *EventAddZevethaOrb(u32 *count);
const BattleEventHandlerRow *EventAddBigRoot(u32 *count);

} // namespace QZ_NS

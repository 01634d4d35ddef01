// The handler sets of the abilities that refuse stat lowering, change how
// far a stat change moves, and change stats on entry, in reaction to a hit,
// a flinch or a lowering, after fainting a target and at the turn's end.
#pragma once
#include "base/qz_types.h"
#include "m2/btl_event.h"

namespace QZ_NS {

const BattleEventHandlerRow *AbilityEventAdd_HyperCutter(u32 *word);
const BattleEventHandlerRow *AbilityEventAdd_KeenEye(u32 *word);
const BattleEventHandlerRow *AbilityEventAdd_ClearBody(u32 *word);
const BattleEventHandlerRow *AbilityEventAdd_BigPecks(u32 *word);
const BattleEventHandlerRow *AbilityEventAdd_Simple(u32 *word);
const BattleEventHandlerRow *AbilityEventAdd_Contrary(u32 *word);
const BattleEventHandlerRow *AbilityEventAdd_Defiant(u32 *word);
const BattleEventHandlerRow *AbilityEventAdd_Intimidate(u32 *word);
const BattleEventHandlerRow *AbilityEventAdd_Download(u32 *word);
const BattleEventHandlerRow *AbilityEventAdd_AngerPoint(u32 *word);
const BattleEventHandlerRow *AbilityEventAdd_Justified(u32 *word);
const BattleEventHandlerRow *AbilityEventAdd_Rattled(u32 *word);
const BattleEventHandlerRow *AbilityEventAdd_WeakArmor(u32 *word);
const BattleEventHandlerRow *AbilityEventAdd_Steadfast(u32 *word);
const BattleEventHandlerRow *AbilityEventAdd_Moxie(u32 *word);
const BattleEventHandlerRow *AbilityEventAdd_SpeedBoost(u32 *word);
const BattleEventHandlerRow *AbilityEventAdd_Moody(u32 *word);

} // namespace QZ_NS

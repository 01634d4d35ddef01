// Moves that rewrite a creature's ability, types or move slots, or decide
// whether a status move can land at all: their list functions for the move
// table.
#pragma once
#include "base/qz_types.h"
#include "m2/btl_event.h"

namespace QZ_NS {

const BattleEventHandlerRow *EventAddWorrySeed(u32 *count);
const BattleEventHandlerRow *EventAddSimpleBeam(u32 *count);
const BattleEventHandlerRow *EventAddEntrainment(u32 *count);
const BattleEventHandlerRow *EventAddSoak(u32 *count);
const BattleEventHandlerRow *EventAddReflectType(u32 *count);
const BattleEventHandlerRow *EventAddTransform(u32 *count);
const BattleEventHandlerRow *EventAddMimic(u32 *count);
const BattleEventHandlerRow *EventAddSketch(u32 *count);
const BattleEventHandlerRow *EventAddDisable(u32 *count);
const BattleEventHandlerRow *EventAddAttract(u32 *count);
const BattleEventHandlerRow *EventAddThunderWave(u32 *count);

} // namespace QZ_NS

// Moves that lay a lasting effect on one side of the field: their list
// functions for the move table.
#pragma once
#include "base/qz_types.h"
#include "m2/btl_event.h"

namespace QZ_NS {

const BattleEventHandlerRow *MoveEventAddReflect(u32 *count);
const BattleEventHandlerRow *MoveEventAddLightScreen(u32 *count);
const BattleEventHandlerRow *MoveEventAddSafeguard(u32 *count);
const BattleEventHandlerRow *MoveEventAddMist(u32 *count);
const BattleEventHandlerRow *MoveEventAddTailwind(u32 *count);
const BattleEventHandlerRow *MoveEventAddSpikes(u32 *count);
const BattleEventHandlerRow *MoveEventAddToxicSpikes(u32 *count);
const BattleEventHandlerRow *MoveEventAddStealthRock(u32 *count);

} // namespace QZ_NS

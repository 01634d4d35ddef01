// Moves that lock their user in over several turns, and Struggle: their
// list functions for the move table.
#pragma once
#include "base/qz_types.h"
#include "m2/btl_event.h"

namespace QZ_NS {

const BattleEventHandlerRow *MoveAddThrash(u32 *count);
const BattleEventHandlerRow *MoveAddUproar(u32 *count);
const BattleEventHandlerRow *MoveAddRollout(u32 *count);
const BattleEventHandlerRow *MoveAddStruggle(u32 *count);

} // namespace QZ_NS

// Fixed-damage moves and the hit that leaves 1 HP: their list functions for
// the move table.
#pragma once
#include "base/qz_types.h"
#include "m2/btl_event.h"

namespace QZ_NS {

const BattleEventHandlerRow *MoveAddSuperFang(u32 *count);
const BattleEventHandlerRow *MoveAddDragonRage(u32 *count);
const BattleEventHandlerRow *MoveAddSeismicToss(u32 *count);
const BattleEventHandlerRow *MoveAddSneloun(u32 *count);
const BattleEventHandlerRow *MoveAddSonicBoom(u32 *count);
const BattleEventHandlerRow *MoveAddEndeavor(u32 *count);
const BattleEventHandlerRow *MoveAddFalseSwipe(u32 *count);

} // namespace QZ_NS

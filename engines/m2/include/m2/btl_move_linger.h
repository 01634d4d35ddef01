// Moves that leave something behind for later turns: a wish or a sacrifice
// at a position, a delayed attack, conditions carrying a parameter, Aqua
// Ring and Perish Song's announcement. Their list functions for the move
// table.
#pragma once
#include "base/qz_types.h"
#include "m2/btl_event.h"

namespace QZ_NS {

const BattleEventHandlerRow *MoveEventAddWish(u32 *count);
const BattleEventHandlerRow *MoveEventAddLunarDance(u32 *count);
const BattleEventHandlerRow *MoveEventAddHealingWish(u32 *count);
const BattleEventHandlerRow *MoveEventAddFutureSight(u32 *count);
const BattleEventHandlerRow *MoveEventAddDoomDesire(u32 *count);
const BattleEventHandlerRow *MoveEventAddLeechSeed(u32 *count);
const BattleEventHandlerRow *MoveEventAddForesight(u32 *count);
const BattleEventHandlerRow *MoveEventAddMiracleEye(u32 *count);
const BattleEventHandlerRow *MoveEventAddBind(u32 *count);
const BattleEventHandlerRow *MoveEventAddWhirlpool(u32 *count);
const BattleEventHandlerRow *MoveEventAddAquaRing(u32 *count);
const BattleEventHandlerRow *MoveEventAddPerishSong(u32 *count);

} // namespace QZ_NS

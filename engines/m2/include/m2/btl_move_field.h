// Moves that start, end or clear effects on the whole field or on one side:
// their list functions for the move table.
#pragma once
#include "base/qz_types.h"
#include "m2/btl_event.h"

namespace QZ_NS {

const BattleEventHandlerRow *MoveEventAddTrickRoom(u32 *count);
const BattleEventHandlerRow *MoveEventAddWonderRoom(u32 *count);
const BattleEventHandlerRow *MoveEventAddMagicRoom(u32 *count);
const BattleEventHandlerRow *MoveEventAddWaterSport(u32 *count);
const BattleEventHandlerRow *MoveEventAddMudSport(u32 *count);
const BattleEventHandlerRow *MoveEventAddLuckyChant(u32 *count);
const BattleEventHandlerRow *MoveEventAddWideGuard(u32 *count);
const BattleEventHandlerRow *MoveEventAddQuickGuard(u32 *count);
const BattleEventHandlerRow *MoveEventAddDefog(u32 *count);
const BattleEventHandlerRow *MoveEventAddBrickBreak(u32 *count);
const BattleEventHandlerRow *MoveEventAddRapidSpin(u32 *count);

} // namespace QZ_NS

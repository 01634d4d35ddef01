// Moves that take creatures off the field or move them around, end a wild
// battle, or reorder the turn: their list functions for the move table.
#pragma once
#include "base/qz_types.h"
#include "m2/btl_event.h"

namespace QZ_NS {

const BattleEventHandlerRow *MoveEventAddUturn(u32 *count);
const BattleEventHandlerRow *MoveEventAddBatonPass(u32 *count);
const BattleEventHandlerRow *MoveEventAddTeleport(u32 *count);
const BattleEventHandlerRow *MoveEventAddAllySwitch(u32 *count);
const BattleEventHandlerRow *MoveEventAddCircleThrow(u32 *count);
const BattleEventHandlerRow *MoveEventAddAfterYou(u32 *count);
const BattleEventHandlerRow *MoveEventAddQuash(u32 *count);
const BattleEventHandlerRow *MoveEventAddPursuit(u32 *count);

} // namespace QZ_NS

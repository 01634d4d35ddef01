// Moves that lay a lasting effect on one side of the field: their list
// functions for the move table, and the routine every side-effect move
// places its effect with.
#pragma once
#include "base/qz_types.h"
#include "m2/btl_event.h"

namespace QZ_NS {

struct BtlServerFlow;

// The user's move lays the effect on `side` for `value`, with the standard
// message naming the side; nothing unless the owner is the attacker.
void CommonCreateSideEffect(BtlServerFlow *flow, u8 owner, u32 side, u32 effect, u32 value, u32 message);

const BattleEventHandlerRow *MoveEventAddReflect(u32 *count);
const BattleEventHandlerRow *MoveEventAddLightScreen(u32 *count);
const BattleEventHandlerRow *MoveEventAddSafeguard(u32 *count);
const BattleEventHandlerRow *MoveEventAddMist(u32 *count);
const BattleEventHandlerRow *MoveEventAddTailwind(u32 *count);
const BattleEventHandlerRow *MoveEventAddSpikes(u32 *count);
const BattleEventHandlerRow *MoveEventAddToxicSpikes(u32 *count);
const BattleEventHandlerRow *MoveEventAddStealthRock(u32 *count);

} // namespace QZ_NS

// Moves that take, swap, destroy, give, throw, eat or give back held items,
// and the moves whose type the held item gives: their list functions for
// the move table.
#pragma once
#include "base/qz_types.h"
#include "m2/btl_event.h"

namespace QZ_NS {

const BattleEventHandlerRow *EventAddThief(u32 *count);
const BattleEventHandlerRow *EventAddTrick(u32 *count);
const BattleEventHandlerRow *EventAddKnockOff(u32 *count);
const BattleEventHandlerRow *EventAddPluck(u32 *count);
const BattleEventHandlerRow *EventAddIncinerate(u32 *count);
const BattleEventHandlerRow *EventAddFling(u32 *count);
const BattleEventHandlerRow *EventAddRecycle(u32 *count);
const BattleEventHandlerRow *EventAddBestow(u32 *count);
const BattleEventHandlerRow *EventAddNaturalGift(u32 *count);
const BattleEventHandlerRow *EventAddJudgement(u32 *count);
const BattleEventHandlerRow *EventAddTechnoBlast(u32 *count);

} // namespace QZ_NS

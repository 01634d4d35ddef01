// Move-calling moves: their list functions for the move table.
#pragma once
#include "base/qz_types.h"
#include "m2/btl_event.h"

namespace QZ_NS {

const BattleEventHandlerRow *EventAddMetronome(u32 *count);
const BattleEventHandlerRow *EventAddNaturePower(u32 *count);
const BattleEventHandlerRow *EventAddAssist(u32 *count);
const BattleEventHandlerRow *EventAddMirrorMove(u32 *count);
const BattleEventHandlerRow *EventAddMeFirst(u32 *count);
const BattleEventHandlerRow *EventAddCopycat(u32 *count);
const BattleEventHandlerRow *EventAddSleepTalk(u32 *count);

} // namespace QZ_NS

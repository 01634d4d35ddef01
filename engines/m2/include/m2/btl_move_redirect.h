// Redirection, move snatching and reflection moves: their list functions
// for the move table.
#pragma once
#include "base/qz_types.h"
#include "m2/btl_event.h"

namespace QZ_NS {

const BattleEventHandlerRow *EventAddFollowMe(u32 *count);
const BattleEventHandlerRow *EventAddSnatch(u32 *count);
const BattleEventHandlerRow *EventAddMagicCoat(u32 *count);

} // namespace QZ_NS

// Moves that grow stronger combined with another creature's move in the
// same turn: the pledges, the fusion moves and Round. Their list functions
// for the move table, and the pledges' combination lookup.
#pragma once
#include "base/qz_types.h"
#include "m2/btl_event.h"

namespace QZ_NS {

enum : u32 { PLEDGE_COMBOS = 3 };

// A pair of pledge moves and what their combination does (1-3; 0 none).
struct PledgeCombo {
  u16 moveA;
  u16 moveB;
  u32 effect;
};

// The effect of the first row naming these two moves in either order, 0 when none does.
u32 GetPledgeComboEffect(u16 a, u16 b);

const BattleEventHandlerRow *EventAddWaterPledge(u32 *count);
const BattleEventHandlerRow *EventAddFusionFlare(u32 *count);
const BattleEventHandlerRow *EventAddRound(u32 *count);

} // namespace QZ_NS

// Ability handler registration: the table from an ability to its handler
// set.
#pragma once
#include "base/qz_types.h"
#include "m2/btl_event.h"

namespace QZ_NS {

enum : u32 { BTL_ABILITY_EVENT_ROWS = 158 };

// A handler-set function: the list, and into *word its row count (bits
// 0-15) with the set's priority above (none: the default).
typedef const BattleEventHandlerRow *(*AbilityEventAddFunc)(u32 *word);

// A row of the ability table: the ability id (the ROM's) and its set.
struct AbilityEventAddRow {
  u32 ability;
  AbilityEventAddFunc add;
};

} // namespace QZ_NS

// Item handler registration: the table from a held item to its handler
// list.
#pragma once
#include "base/qz_types.h"
#include "m2/btl_event.h"

namespace QZ_NS {

enum : u32 { BTL_ITEM_EVENT_ROWS = 172 };

// A list function: the list, its row count into *count.
typedef const BattleEventHandlerRow *(*ItemEventAddFunc)(u32 *count);

// A row of the item table: the item id (the ROM's) and its list function;
// the last row is all zero.
struct ItemEventAddRow {
  u32 item;
  ItemEventAddFunc add;
};

} // namespace QZ_NS

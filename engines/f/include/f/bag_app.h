// The bag screen's item list: how many slots of a pocket the list shows,
// its row count, the scroll and cursor row kept in range, and an item
// moved to another place in its pocket.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct BagItem;

enum : u32 {
  BAG_LIST_VISIBLE_ROWS = 9,
  BAG_MODE_NO_CLOSE_ROW = 5,
};

// A pocket type's capacity: the pocket size table's byte, never more than
// the bag block's slots for that pocket.
u32 BagApp_PocketCapacity(u32 pocketType);
// The filled slots from the start: up to the first empty one.
u32 BagApp_FilledSlots(const BagItem *slots, u32 pocketType);
// The empty row, one per item, the close row (not in mode 5), the empty row.
u32 BagApp_ListRowCount(u32 filledSlots, u32 mode);
// A restored scroll and cursor row brought into the list and its window.
void BagApp_RestorePosition(u32 rows, u8 *scroll, u8 *cursorRow);
void BagApp_LimitScroll(u32 rows, u8 *scroll, u8 *cursorRow);
void BagApp_RestrictCursor(u32 rows, u8 *scroll, u8 *cursorRow);
// Puts the item of list row `movingRow` at list row `destination`; false
// when that leaves the pocket as it was.
BOOL BagApp_PlaceMovedItem(BagItem *slots, u32 pocketType, u32 movingRow, u32 destination);
// The cursor row once a move has ended (placed or not).
u8 BagApp_CursorRowAfterMove(u32 movingRow, u8 scroll, u8 cursorRow);

}  // namespace QZ_NS

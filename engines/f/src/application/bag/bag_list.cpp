// The bag screen's item list: the rows a pocket gives, the scroll and the
// cursor row kept inside the list and its nine-row window, and an item
// moved within its pocket.
#include "base/machine_mem.h"

#include "f/bag.h"
#include "f/bag_app.h"

#include "host/asset.h"

namespace QZ_NS {

// Filled from the ROM: each pocket type's capacity.
QZ_MACHDATA static u8 sPocketSizes[BAG_POCKETS];
QZ_ASSET(QZ_GAME_CODE, "bag_sPocketSizes", sPocketSizes, "u8")

namespace {

// The slots the bag block holds for each pocket type.
u32 BlockSlots(u32 pocketType) {
  switch (pocketType) {
    case 0:
      return POCKET_ITEMS_SLOTS;
    case 1:
      return POCKET_1_SLOTS;
    case 2:
      return POCKET_2_SLOTS;
    case 3:
      return POCKET_MACHINES_SLOTS;
    case 4:
      return POCKET_BERRIES_SLOTS;
    case 5:
      return POCKET_MAIL_SLOTS;
    case 6:
      return POCKET_6_SLOTS;
    case 7:
      return POCKET_7_SLOTS;
    default:
      return 0;
  }
}

// The rows the window shows below the scroll before the close row.
u32 Span(u32 rows) { return rows - 1 > 8 ? 7 : rows - 2; }

}  // namespace

u32 BagApp_PocketCapacity(u32 pocketType) {
  const u32 slots = BlockSlots(pocketType);
  if (slots == 0) return 0;
  return sPocketSizes[pocketType] < slots ? sPocketSizes[pocketType] : slots;
}

u32 BagApp_FilledSlots(const BagItem *slots, u32 pocketType) {
  const u32 capacity = BagApp_PocketCapacity(pocketType);
  u32 n = 0;
  while (n < capacity && slots[n].item != 0 && slots[n].quantity != 0) n++;
  return n;
}

u32 BagApp_ListRowCount(u32 filledSlots, u32 mode) { return filledSlots + (mode == BAG_MODE_NO_CLOSE_ROW ? 2 : 3); }

void BagApp_RestorePosition(u32 rows, u8 *scroll, u8 *cursorRow) {
  // Row 0 of the window is the header above the first item; a saved row
  // past the window comes back on its last row.
  if (*cursorRow == 0) *cursorRow = 1;
  if (*cursorRow >= BAG_LIST_VISIBLE_ROWS) *cursorRow = BAG_LIST_VISIBLE_ROWS - 1;
  BagApp_LimitScroll(rows, scroll, cursorRow);
  BagApp_RestrictCursor(rows, scroll, cursorRow);
}

void BagApp_LimitScroll(u32 rows, u8 *scroll, u8 *cursorRow) {
  if (rows < 2) return;
  const u32 last = rows - 2, v = Span(rows);
  if (*scroll != 0 && *scroll + v > last) *scroll = (u8)(last - v);
  if (*scroll + (u32)*cursorRow >= last) *cursorRow = (u8)(last - *scroll);
}

void BagApp_RestrictCursor(u32 rows, u8 *scroll, u8 *cursorRow) {
  if (rows < 2 || *cursorRow < 6) return;
  const u32 last = rows - 2, v = Span(rows);
  for (s32 i = 0; i <= (s32)*cursorRow - 6; i++) {
    if (*scroll + v == last) break;
    (*cursorRow)--;
    (*scroll)++;
  }
}

BOOL BagApp_PlaceMovedItem(BagItem *slots, u32 pocketType, u32 movingRow, u32 destination) {
  const u32 n = BagApp_FilledSlots(slots, pocketType);
  // Item rows are 1..n, the close row n + 1.
  if (movingRow < 1 || movingRow > n || destination < 1 || destination > n + 1) return FALSE;
  if (destination == movingRow || destination == movingRow + 1) return FALSE;
  Item_MoveInPocket(slots, movingRow - 1, destination - 1);
  return TRUE;
}

u8 BagApp_CursorRowAfterMove(u32 movingRow, u8 scroll, u8 cursorRow) {
  return movingRow < (u32)scroll + cursorRow && cursorRow > 0 ? (u8)(cursorRow - 1) : cursorRow;
}

}  // namespace QZ_NS

// The bag's pocket sorts, its free-space filter and the free-space list
// through which every pocket is read by list index.
#include "m2/item_menu.h"

#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"
#include "math/math_qsort.h"

#include "m2/app_task_menu.h"
#include "m2/bag_save.h"
#include "m2/key.h"
#include "m2/snd.h"
#include "m2/vsk_data.h"
#include "m2/wordset.h"

namespace QZ_NS {

// Builds and orders what the bag shows. BagItemList gathers the items marked as free space into
// entries that carry a home pocket and a shown flag, and callers then read any pocket by counting
// the visible slots. The pocket sorts give each slot one integer key, sort key and slot together,
// and write the result back to the save data. The menu states run in sequence: an open state fills
// the action table and draws the menu, a menu state waits for a choice and applies it, a done
// state shows a message, and one shared wait state returns to the list. The action tables,
// lastSort and filter in the work struct carry the choice between them.
enum : u32 {
  SORT_SE_DONE = 1635,
  SORT_SE_DECIDE = 1356,
  SORT_MSG_ASK = 151,
  FILTER_MSG_ASK = 147,
  FILTER_ACTION_ALL = 5,
  FILTER_ACTION_CANCEL = 6,
  MACHINES_POCKET = 2,
  COUNT_MAX = 999,
};

// Each item id's rank in name order.
QZ_MACHDATA u16 sItemNameOrder[BAG_ITEMS];
QZ_ASSET(QZ_GAME_CODE, "item_menu_sort_sItemNameOrder", sItemNameOrder, "u16")
// The sort menu's label per sort id, and the home pocket each filter shows.
QZ_MACHDATA u16 sSortLabels[ITEMMENU_SORT_KINDS];
QZ_ASSET(QZ_GAME_CODE, "item_menu_sort_sSortLabels", sSortLabels, "u16")
QZ_MACHDATA u32 sFilterPockets[ITEMMENU_FILTERS];
QZ_ASSET(QZ_GAME_CODE, "item_menu_sort_sFilterPockets", sFilterPockets, "u32")

static const u16 kSortDoneMessages[ITEMMENU_SORT_KINDS - 1] = {140, 158, 141, 142, 143};

// An id past the table sorts with rank 0.
static u32 NameRank(u32 item) { return item < BAG_ITEMS ? sItemNameOrder[item] : 0; }

// A filter past the table maps to BAG_POCKET_NONE, the pocket that cleared entries also carry, so
// a pocket match alone does not prove an entry is filled.
static u32 FilterPocket(u32 filter) { return filter < ITEMMENU_FILTERS ? sFilterPockets[filter] : BAG_POCKET_NONE; }

// ---------------------------------------------------------------- the free-space list

// A slot the list hands out: an item in the item range, held.
static bool Held(const BagItem &s) { return s.id != 0 && s.id <= BAG_ITEM_LAST && s.quantity != 0; }

// The whole entry travels with its key, so the shown flag and home pocket stay with their item
// through the sort.
struct ListKey {
  u32 key;
  BagItemListEntry entry;
};

// Comparing instead of subtracting keeps the order right for keys that use the top bit of a u32.
static int CompareListKeys(const void *a, const void *b) {
  const u32 x = ((const ListKey *)a)->key, y = ((const ListKey *)b)->key;
  return x < y ? -1 : x > y;
}

static u32 TypeKey32(void *arc, u32 item, HeapID heap) {
  void *record = QVL_ItemArcHandleReadFile(arc, item, heap);
  // Parameter 15 takes the top four bits, parameter 17 the next twelve and the id the low sixteen.
  // Values 2 and 5 with item 17 give 0x20050011, so the id only decides between items whose two
  // parameters match.
  const u32 key = QVL_ItemGetParam(record, 15) << 28 | QVL_ItemGetParam(record, 17) << 16 | item;
  QJL_HeapFree(record);
  return key;
}

// Sorts the first m entries, hidden ones included, which relies on filled entries being packed at
// the front. Name order needs no item records, so the archive is opened only for type order.
static void SortList(BagItemList *list, bool byName) {
  u32 m = BagSave_GetPocketItemCount(list->bag, ITEMMENU_POCKET_FREE_SPACE);
  if (m > BAG_ITEM_LIST_FILLED) m = BAG_ITEM_LIST_FILLED;
  if (m < 2) return;
  const HeapID heap = (HeapID)list->heap;
  ListKey *keys = (ListKey *)QJL_HeapAlloc(heap, BAG_ITEM_LAST * sizeof(ListKey), FALSE);
  void *arc = byName ? nullptr : QVL_ItemArcHandleCreate(heap);
  // Each key is computed once here, so the comparator never has to read an item record.
  for (u32 i = 0; i < m; i++) {
    const u32 item = list->entries[i].item;
    keys[i].entry = list->entries[i];
    keys[i].key = byName ? NameRank(item) << 16 | item : TypeKey32(arc, item, heap);
  }
  if (arc) QJL_ArcToolFree((QJL_ArcTool *)arc);
  MATH_QSort(keys, m, sizeof(ListKey), CompareListKeys, nullptr);
  for (u32 i = 0; i < m; i++) list->entries[i] = keys[i].entry;
  QJL_HeapFree(keys);
}

// Filtering hides entries without removing them, so a later filter can bring them back. Filter 0
// shows everything in name order; the others show one home pocket and sort by type.
void BagItemList_SetFilter(BagItemList *list, u32 filter) {
  const u32 pocket = FilterPocket(filter);
  for (u32 i = 0; i < BAG_ITEM_LIST_FILLED; i++)
    list->entries[i].shown = filter == 0 || list->entries[i].pocket == pocket;
  SortList(list, filter == 0);
}

static void ClearEntry(BagItemListEntry &e) { e = {0, BAG_POCKET_NONE, 0}; }

// The memset also blanks the empty item that BagItemList_GetItem hands out. The bag and heap have
// to be stored before the filter is set, because the sort at the end uses both.
void BagItemList_Init(BagItemList *list, BagSaveData *bag, u32 filter, HeapID heap) {
  std::memset(list, 0, sizeof *list);
  list->bag = bag;
  list->heap = heap;
  for (BagItemListEntry &e : list->entries) ClearEntry(e);
  u32 n = 0;
  // Items are taken in ascending id and packed from entry 0, leaving no gaps for the sort to trip
  // on.
  for (u32 item = 1; item <= BAG_ITEM_LAST && n < BAG_ITEM_LIST_FILLED; item++)
    if (BagSave_IsItemInFreeSpace(bag, (u16)item)) list->entries[n++] = {(u16)item, (u16)QVL_ItemGetType(item), 1};
  BagItemList_SetFilter(list, filter);
}

// Never returns null: an index past the last visible slot, or an unknown pocket, gives the list's
// own empty item. The returned pointer otherwise refers to the bag's own slot, so writes through
// it change the bag.
BagItem *BagItemList_GetItem(BagItemList *list, u32 pocket, u32 index) {
  if (pocket == ITEMMENU_POCKET_FREE_SPACE) {
    for (u32 i = 0; i < BAG_ITEM_LIST_FILLED; i++) {
      const BagItemListEntry &e = list->entries[i];
      // The index drops only on shown entries, because the earlier tests short-circuit. With index
      // 2 and entries shown, hidden, shown, shown, it goes 2, 1, 0 and the fourth entry matches.
      if (!e.item || !e.shown || index-- != 0) continue;
      BagItem *s = BagSave_GetItemHandle(list->bag, e.pocket, e.item);
      return s ? s : &list->empty;
    }
    return &list->empty;
  }
  // In an ordinary pocket, items marked as free space are skipped, so they appear only under the
  // free-space pocket.
  u32 n = 0;
  BagItem *slots = pocket < ITEMMENU_POCKET_FREE_SPACE ? BagSave_GetPocketItems(list->bag, pocket, &n) : nullptr;
  for (u32 i = 0; slots && i < n; i++)
    if (Held(slots[i]) && !BagSave_IsItemFreeSpaceBit(list->bag, slots[i].id) && index-- == 0) return &slots[i];
  return &list->empty;
}

u32 BagItemList_CountShown(BagItemList *list, u32 pocket) {
  // The owned flags are refreshed on every call, since both branches below index them by item id.
  BagSave_GetOwnedItemFlags(list->bag, list->owned);
  u32 c = 0;
  if (pocket == ITEMMENU_POCKET_FREE_SPACE) {
    for (u32 i = 0; i < BAG_ITEM_LIST_FILLED; i++) {
      const BagItemListEntry &e = list->entries[i];
      c += e.item != 0 && e.item <= BAG_ITEM_LAST && e.shown && list->owned[e.item];
    }
    return c;
  }
  u32 n = 0;
  BagItem *slots = pocket < ITEMMENU_POCKET_FREE_SPACE ? BagSave_GetPocketItems(list->bag, pocket, &n) : nullptr;
  for (u32 i = 0; slots && i < n; i++)
    c += Held(slots[i]) && list->owned[slots[i].id] && !BagSave_IsItemFreeSpaceBit(list->bag, slots[i].id);
  return c;
}

// Counts hidden entries too, so the filter menu can offer a pocket that the current filter hides.
u32 BagItemList_CountInPocket(BagItemList *list, u32 pocket) {
  u32 c = 0;
  for (u32 i = 0; i < BAG_ITEM_LIST_FILLED; i++) c += list->entries[i].item != 0 && list->entries[i].pocket == pocket;
  return c;
}

// With no empty entry left, nothing happens: the item is neither listed nor marked. A new entry is
// shown whatever the filter, and takes the first gap without a re-sort.
void BagItemList_Add(BagItemList *list, u16 item, u32 pocket) {
  for (u32 i = 0; i < BAG_ITEM_LIST_FILLED; i++) {
    if (list->entries[i].item != 0) continue;
    BagSave_MoveBetweenFreeSpace(list->bag, item, TRUE);
    list->entries[i] = {item, (u16)pocket, 1};
    return;
  }
}

// The index counts shown entries, as in BagItemList_GetItem. Clearing the entry comes last because
// both bag calls still need its item id.
void BagItemList_Remove(BagItemList *list, u32 index, BOOL clearMark) {
  for (u32 i = 0; i < BAG_ITEM_LIST_FILLED; i++) {
    BagItemListEntry &e = list->entries[i];
    if (!e.item || !e.shown || index-- != 0) continue;
    if (clearMark) BagSave_MoveBetweenFreeSpace(list->bag, e.item, FALSE);
    BagSave_ForceItemAsLast(list->bag, e.item);
    ClearEntry(e);
    break;
  }
  // The filled entries keep their order at the front.
  u32 to = 0;
  // The write position never passes the read position, so packing in place loses nothing; the tail
  // is then cleared to remove the leftover copies.
  for (u32 i = 0; i < BAG_ITEM_LIST_FILLED; i++)
    if (list->entries[i].item) list->entries[to++] = list->entries[i];
  for (; to < BAG_ITEM_LIST_FILLED; to++) ClearEntry(list->entries[to]);
}

// Nothing to release: the sort frees its key buffer before it returns, and the list only borrows
// the bag and heap.
void BagItemList_Exit(BagItemList *) {}

// ---------------------------------------------------------------- the pocket sorts

struct SlotKey {
  // Sixty-four bits leave room for a held count above the type key, which ItemMenu_SortByUses puts
  // at bit 40.
  u64 key;
  BagItem slot;
};

static int CompareSlotKeys(const void *a, const void *b) {
  const u64 x = ((const SlotKey *)a)->key, y = ((const SlotKey *)b)->key;
  return x < y ? -1 : x > y;
}

// The pocket's first n slots in the order of their keys.
template <typename KeyOf>
static void SortPocket(ItemMenuWork *w, KeyOf keyOf) {
  u32 capacity = 0;
  BagItem *pocket = BagSave_GetPocketItems(w->bag, (u32)w->pocket, &capacity);
  if (!pocket) return;
  const HeapID heap = (HeapID)w->heap;
  BagItem *copy = (BagItem *)QJL_HeapAlloc(heap, ITEMMENU_MOVE_SLOTS * sizeof(BagItem), TRUE);
  BagSave_CopyPocketRaw(w->bag, copy, (u32)w->pocket, TRUE);
  // Stops at the first empty slot, so anything beyond a gap keeps its place.
  u32 n = 0;
  while (n < capacity && copy[n].id != 0) n++;
  SlotKey *keys = (SlotKey *)QJL_HeapAlloc(heap, ITEMMENU_MOVE_SLOTS * sizeof(SlotKey), FALSE);
  for (u32 i = 0; i < n; i++) keys[i] = {keyOf(copy[i]), copy[i]};
  MATH_QSort(keys, n, sizeof(SlotKey), CompareSlotKeys, nullptr);
  for (u32 i = 0; i < n; i++) pocket[i] = keys[i].slot;
  QJL_HeapFree(keys);
  QJL_HeapFree(copy);
}

// Sort group, sort index and id: the order within every kind of sort.
static u64 TypeKey(void *arc, u32 item, HeapID heap) {
  void *record = QVL_ItemArcHandleReadFile(arc, item, heap);
  // Same layout as TypeKey32, but the wider type keeps bits of parameter 15 that a u32 would drop.
  const u64 key = (u64)QVL_ItemGetParam(record, 15) << 28 | (u64)QVL_ItemGetParam(record, 17) << 16 | item;
  QJL_HeapFree(record);
  return key;
}

void ItemMenu_SortByType(ItemMenuWork *w) {
  void *arc = QVL_ItemArcHandleCreate((HeapID)w->heap);
  SortPocket(w, [&](const BagItem &s) { return TypeKey(arc, s.id, (HeapID)w->heap); });
  QJL_ArcToolFree((QJL_ArcTool *)arc);
}

void ItemMenu_SortByNumber(ItemMenuWork *w) {
  if (w->pocket != (s32)MACHINES_POCKET) return;
  SortPocket(w, [](const BagItem &s) { return (u64)(QVL_ItemGetTMBitMask(s.id) & 0xFF); });
}

void ItemMenu_SortByName(ItemMenuWork *w) {
  // The id below the rank separates items that share one, including those that get rank 0 for
  // lying past the table.
  SortPocket(w, [](const BagItem &s) { return (u64)NameRank(s.id) << 16 | s.id; });
}

void ItemMenu_SortByUses(ItemMenuWork *w, BOOL most) {
  void *arc = QVL_ItemArcHandleCreate((HeapID)w->heap);
  SortPocket(w, [&](const BagItem &s) {
    u32 held = BagSave_GetExistingItemCount(w->bag, s.id);
    // Without this cap, COUNT_MAX - held would wrap for a count above 999 and send the largest
    // stacks to the end.
    if (held > COUNT_MAX) held = COUNT_MAX;
    // The sort is ascending, so most-first inverts the count: 30 held gives 969 and 5 held gives
    // 994, putting the 30 first. Equal counts fall back to type order.
    return (u64)(most ? COUNT_MAX - held : held) << 40 | TypeKey(arc, s.id, (HeapID)w->heap);
  });
  QJL_ArcToolFree((QJL_ArcTool *)arc);
}

void ItemMenu_Sort(ItemMenuWork *w, u32 kind) {
  // Remembered for ItemMenu_StateSortDone, which picks its message from it.
  w->lastSort = (s32)kind;
  switch (kind) {
  case ITEMMENU_SORT_TYPE: ItemMenu_SortByType(w); break;
  case ITEMMENU_SORT_NUMBER: ItemMenu_SortByNumber(w); break;
  case ITEMMENU_SORT_NAME: ItemMenu_SortByName(w); break;
  case ITEMMENU_SORT_MOST: ItemMenu_SortByUses(w, TRUE); break;
  case ITEMMENU_SORT_FEWEST: ItemMenu_SortByUses(w, FALSE); break;
  default: break;
  }
  ItemMenu_RedrawList(w);
}

// ---------------------------------------------------------------- the menus' entries

u32 ItemMenu_GetSortActions(ItemMenuWork *w) {
  u32 n = 0;
  // Cancel always ends up last, which MenuChosen relies on. Pockets 0, 1 and 3 get five entries
  // and the others three, with the unused places set to -1.
  w->sortActions[n++] = w->pocket == (s32)MACHINES_POCKET ? ITEMMENU_SORT_NUMBER : ITEMMENU_SORT_TYPE;
  w->sortActions[n++] = ITEMMENU_SORT_NAME;
  if (w->pocket == 0 || w->pocket == 1 || w->pocket == 3) {
    w->sortActions[n++] = ITEMMENU_SORT_MOST;
    w->sortActions[n++] = ITEMMENU_SORT_FEWEST;
  }
  w->sortActions[n++] = ITEMMENU_SORT_CANCEL;
  for (u32 i = n; i < 5; i++) w->sortActions[i] = -1;
  return n;
}

u32 ItemMenu_GetFilterActions(ItemMenuWork *w) {
  u32 n = 0;
  if (w->filter != 0) w->filterActions[n++] = FILTER_ACTION_ALL;
  // Pockets without entries and the current filter are left out. Filter k is stored as action k -
  // 1, so filter 3 becomes action 2; these actions have to stay below 5, where the show-all and
  // cancel values begin.
  for (u32 k = 1; k < ITEMMENU_FILTERS; k++)
    if ((s32)k != w->filter && BagItemList_CountInPocket(&w->list, FilterPocket(k)) > 0)
      w->filterActions[n++] = (s32)k - 1;
  w->filterActions[n++] = FILTER_ACTION_CANCEL;
  for (u32 i = n; i < 7; i++) w->filterActions[i] = -1;
  return n;
}

// ItemMenu_GetFilterActions overwrites the work's table, so it is saved and put back, leaving the
// actions as they were when the menu opened.
u32 ItemMenu_CountFilterActions(ItemMenuWork *w) {
  s32 saved[7];
  std::memcpy(saved, w->filterActions, sizeof saved);
  const u32 n = ItemMenu_GetFilterActions(w);
  std::memcpy(w->filterActions, saved, sizeof saved);
  return n;
}

// ---------------------------------------------------------------- the filter

void ItemMenu_SetFreeSpaceFilter(ItemMenuWork *w, u32 filter) {
  w->filter = (s32)filter;
  BagItemList_SetFilter(&w->list, filter);
}

void ItemMenu_ChangeFreeSpaceFilter(ItemMenuWork *w, u32 filter) {
  // Choosing the current filter again keeps the cursor and scroll position.
  if ((s32)filter == w->filter) return;
  ItemMenu_SetFreeSpaceFilter(w, filter);
  // The new filter may show fewer entries, so the old row and scroll offset could point past the
  // end.
  w->row = 0, w->top = 0;
  ItemMenu_RedrawList(w);
  ItemMenuDisp_UpdateScrollBar(w);
}

void ItemMenu_ResetFreeSpaceFilter(ItemMenuWork *w) { ItemMenu_SetFreeSpaceFilter(w, 0); }

// ---------------------------------------------------------------- the menu states

static void BackToList(ItemMenuWork *w) {
  if (w->keyMode) ItemMenuDisp_DrawItemInfo(w);
  else ItemMenuDisp_HideItemInfo(w);
  ItemMenu_SetKeyMode(w, !GCTX_HIDIsUsingTouch());
  ItemMenuDisp_SetButtonsActive(w, TRUE);
  ItemMenu_ReturnToList(w);
}

// The entry chosen once the menu's flash is over; a menu that could not be
// made answers its last entry, cancel.
static bool MenuChosen(ItemMenuWork *w, u32 *pos, u32 count) {
  if (!w->menu) {
    *pos = count - 1;
    ItemMenuDisp_ClearMsgWindow(w);
    return true;
  }
  AppTaskMenu_Update(w->menu);
  // Until both tests pass, pos is left unwritten and the caller tries again on its next run. The
  // cursor is read before the menu is closed.
  if (!AppTaskMenu_IsDecided(w->menu) || !AppTaskMenu_IsFlashFinished(w->menu)) return false;
  *pos = AppTaskMenu_GetCursorPos(w->menu);
  ItemMenuDisp_ClearMsgWindow(w);
  ItemMenuDisp_CloseMenu(w);
  return true;
}

// Ends both the sort and the filter flow. Key mode waits for A or B, touch mode for a touch.
void ItemMenu_StateSortWaitMessage(ItemMenuWork *w) {
  const bool go = w->keyMode ? (GCTX_HIDGetPressedKeys() & (KEY_A | KEY_B)) != 0 : QJL_HIDIsTouchPressed() != 0;
  if (!go) return;
  ItemMenu_RedrawList(w);
  ItemMenuDisp_UpdateScrollBar(w);
  ItemMenuDisp_ClearMsgWindow(w);
  ItemMenuDisp_SetButtonsActive(w, TRUE);
  ItemMenu_ReturnToList(w);
}

void ItemMenu_StateSortDone(ItemMenuWork *w) {
  // The unsigned cast turns a negative lastSort into a large value, which takes message 0 instead
  // of indexing the table.
  const u32 sort = (u32)w->lastSort;
  ItemMenuDisp_ShowMessageNow(w, sort < ITEMMENU_SORT_CANCEL ? kSortDoneMessages[sort] : 0);
  ItemMenu_SetState(w, ItemMenu_StateSortWaitMessage);
}

void ItemMenu_StateSortMenu(ItemMenuWork *w) {
  u32 pos;
  // The action table is rebuilt on each run, so the position matches the drawn menu only while the
  // pocket stays the same.
  if (!MenuChosen(w, &pos, ItemMenu_GetSortActions(w))) return;
  const s32 action = pos < 5 ? w->sortActions[pos] : (s32)ITEMMENU_SORT_CANCEL;
  if (action < 0 || action >= (s32)ITEMMENU_SORT_CANCEL) return BackToList(w);
  QJL_SndSEPlay(SORT_SE_DONE);
  ItemMenu_Sort(w, (u32)action);
  ItemMenu_SetState(w, ItemMenu_StateSortDone);
}

void ItemMenu_StateOpenSortMenu(ItemMenuWork *w) {
  QJL_SndSEPlay(SORT_SE_DECIDE);
  ItemMenuDisp_ShowMessageNow(w, SORT_MSG_ASK);
  ItemMenuDisp_SetButtonsActive(w, FALSE);
  // Five labels cover the longest menu ItemMenu_GetSortActions can build.
  u16 labels[5];
  const u32 n = ItemMenu_GetSortActions(w);
  for (u32 i = 0; i < n; i++) labels[i] = sSortLabels[w->sortActions[i]];
  ItemMenuDisp_OpenSortMenu(w, labels, n);
  ItemMenu_SetState(w, ItemMenu_StateSortMenu);
}

void ItemMenu_StateFilterDone(ItemMenuWork *w) {
  // The words are set before the message is shown. Filter 0 has no single pocket to name, so it
  // leaves word 0 alone and uses its own message.
  if (w->filter != 0) ItemMenu_SetPocketName(w, 0, FilterPocket((u32)w->filter));
  if (w->words) WordSetNumber(w->words, 1, (s32)ItemMenu_GetItemCount(w), 3, NUMBER_LEFT, TRUE);
  ItemMenuDisp_ShowMessageNow(w, w->filter == 0 ? 157 : 148);
  ItemMenu_SetState(w, ItemMenu_StateSortWaitMessage);
}

void ItemMenu_StateFilterMenu(ItemMenuWork *w) {
  u32 pos;
  if (!MenuChosen(w, &pos, ItemMenu_CountFilterActions(w))) return;
  const s32 action = pos < 7 ? w->filterActions[pos] : (s32)FILTER_ACTION_CANCEL;
  if (action < 0 || action == (s32)FILTER_ACTION_CANCEL) return BackToList(w);
  QJL_SndSEPlay(SORT_SE_DONE);
  // Undoes the offset from ItemMenu_GetFilterActions: action 2 selects filter 3, while the
  // show-all action selects filter 0.
  ItemMenu_ChangeFreeSpaceFilter(w, action == (s32)FILTER_ACTION_ALL ? 0 : (u32)action + 1);
  ItemMenu_SetState(w, ItemMenu_StateFilterDone);
}

void ItemMenu_StateOpenFilterMenu(ItemMenuWork *w) {
  QJL_SndSEPlay(SORT_SE_DECIDE);
  ItemMenuDisp_ShowMessageNow(w, FILTER_MSG_ASK);
  ItemMenuDisp_SetButtonsActive(w, FALSE);
  // The call in the argument also fills the table that ItemMenu_StateFilterMenu later looks the
  // choice up in.
  ItemMenuDisp_OpenFilterMenu(w, ItemMenu_GetFilterActions(w));
  ItemMenu_SetState(w, ItemMenu_StateFilterMenu);
}

} // namespace QZ_NS

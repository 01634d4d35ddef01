// Least forms of the bag's free-space list, sorts, item menu and screens,
// which the bag's list calls; each entry goes when its own unit lands.
#include "m2/item_menu.h"

#include "m2/bag_save.h"

namespace QZ_NS {

// Stands in for the free-space list: pockets 0-4 list their held slots that
// lie outside the free space; the free space lists nothing yet.
static bool Listed(BagItemList *list, const BagItem &s) {
  return s.id != 0 && s.id <= BAG_ITEM_LAST && s.quantity != 0 && !BagSave_IsItemFreeSpaceBit(list->bag, s.id);
}
void BagItemList_Init(BagItemList *list, BagSaveData *bag, u32, HeapID heap) {
  list->bag = bag;
  list->heap = heap;
}
BagItem *BagItemList_GetItem(BagItemList *list, u32 pocket, u32 index) {
  u32 n = 0;
  BagItem *slots = pocket < ITEMMENU_POCKET_FREE_SPACE ? BagSave_GetPocketItems(list->bag, pocket, &n) : nullptr;
  for (u32 i = 0; slots && i < n; i++)
    if (Listed(list, slots[i]) && index-- == 0) return &slots[i];
  return &list->empty;
}
u32 BagItemList_CountShown(BagItemList *list, u32 pocket) {
  u32 n = 0, c = 0;
  BagItem *slots = pocket < ITEMMENU_POCKET_FREE_SPACE ? BagSave_GetPocketItems(list->bag, pocket, &n) : nullptr;
  for (u32 i = 0; slots && i < n; i++) c += Listed(list, slots[i]);
  return c;
}
void BagItemList_Exit(BagItemList *) {}
// Stands in for the filter reset on entering the free space.
void ItemMenu_ResetFreeSpaceFilter(ItemMenuWork *work) { work->filter = 0; }
// Stands in for the filter menu's entries: cancel alone.
u32 ItemMenu_CountFilterActions(ItemMenuWork *) { return 1; }
// Stand in for the sort and filter menus: back to the list at once.
void ItemMenu_StateOpenSortMenu(ItemMenuWork *work) { ItemMenu_ReturnToList(work); }
void ItemMenu_StateOpenFilterMenu(ItemMenuWork *work) { ItemMenu_ReturnToList(work); }
// Stand in for the item menu and the sale: back to the list at once.
void ItemMenu_OpenItemMenu(ItemMenuWork *work) { ItemMenu_ReturnToList(work); }
void ItemMenu_StateSell(ItemMenuWork *work) { ItemMenu_ReturnToList(work); }
// Stand in for the bag's screens: nothing drawn, the pocket tabs in place.
void ItemMenuDisp_Init(ItemMenuWork *) {}
void ItemMenuDisp_Exit(ItemMenuWork *) {}
void ItemMenuDisp_DrawItemInfo(ItemMenuWork *) {}
void ItemMenuDisp_HideItemInfo(ItemMenuWork *) {}
void ItemMenuDisp_UpdateListRows(ItemMenuWork *) {}
void ItemMenuDisp_UpdateListCursor(ItemMenuWork *) {}
void ItemMenuDisp_UpdateScrollBar(ItemMenuWork *) {}
void ItemMenuDisp_SetPocketTab(ItemMenuWork *) {}
void ItemMenuDisp_LoadPocketFrame(ItemMenuWork *) {}
void ItemMenuDisp_DrawPocketName(ItemMenuWork *) {}
void ItemMenuDisp_UpdateSortButton(ItemMenuWork *) {}
void ItemMenuDisp_SetMoveButtons(ItemMenuWork *, BOOL) {}
void ItemMenuDisp_SetListCursorPalette(ItemMenuWork *, u32) {}
void ItemMenuDisp_SetButtonsActive(ItemMenuWork *, BOOL) {}
BOOL ItemMenuDisp_SlidePocketTabs(ItemMenuWork *) { return TRUE; }
void ItemMenuDisp_ClearMsgWindow(ItemMenuWork *) {}
void ItemMenuDisp_ShowMessageNow(ItemMenuWork *, u32) {}

} // namespace QZ_NS

// Least forms of the bag's item menu and screens, which the bag's list and
// sorts call; each entry goes when its own unit lands.
#include "m2/item_menu.h"

namespace QZ_NS {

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
// Stand in for the sort and filter menus' windows: no menu is made.
void ItemMenuDisp_OpenSortMenu(ItemMenuWork *, const u16 *, u32) {}
void ItemMenuDisp_OpenFilterMenu(ItemMenuWork *, u32) {}
void ItemMenuDisp_CloseMenu(ItemMenuWork *) {}

} // namespace QZ_NS

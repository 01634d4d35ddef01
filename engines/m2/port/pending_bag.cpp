// Least forms of the bag's screens, which the bag's list, item menu and
// sorts call; each entry goes when its own unit lands.
#include "m2/item_menu.h"

namespace QZ_NS {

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
void ItemMenuDisp_CloseMenu(ItemMenuWork *work) { work->menu = nullptr; }
// Stand in for the item menu's windows, the quantity and the money: nothing
// drawn, messages done at once.
void ItemMenuDisp_OpenItemMenu(ItemMenuWork *, const u16 *, u32) {}
void ItemMenuDisp_OpenYesNoMenu(ItemMenuWork *) {}
void ItemMenuDisp_SetItemMenuMessage(ItemMenuWork *, u32) {}
void ItemMenuDisp_ShowMessage(ItemMenuWork *, u32) {}
BOOL ItemMenuDisp_IsMessageDone(ItemMenuWork *) { return TRUE; }
void ItemMenuDisp_SetBackButtonActive(ItemMenuWork *, BOOL) {}
void ItemMenuDisp_DrawQuantityFrame(ItemMenuWork *, u32) {}
void ItemMenuDisp_DrawQuantity(ItemMenuWork *) {}
void ItemMenuDisp_ShowMoney(ItemMenuWork *) {}
void ItemMenuDisp_HideMoney(ItemMenuWork *) {}
void ItemMenuDisp_DrawMoney(ItemMenuWork *) {}

} // namespace QZ_NS

// The bag application: its process, its work record and the list state the
// item menu, the sorts and the screens share.
#pragma once
#include "base/qz_types.h"

#include "m2/app_task_menu.h"
#include "m2/bag_save.h"
#include "m2/bmp_menu_list.h"
#include "m2/heap.h"
#include "m2/proc.h"

namespace QZ_NS {

// Runs the bag as a process over one large work record. A single state function is current at a
// time; it reads input, changes the pocket, row and quantity fields and names the next state,
// while the display functions turn those fields into text, sprites and windows. Items in the free
// space go through a separate list that knows each item's home pocket and whether the filter shows
// it. On leaving, the result, action and item fields tell the caller what to carry out.
struct GameData;
struct BagCursor;
struct BagParam;
struct PlayerInfo;
struct PrintQueue;
struct QJL_BMN;
struct ClActor;
struct AppTaskMenu;
struct BmpWin;
struct QJL_Bitmap;
struct QJL_Font;
struct QJL_MsgData;
struct QJL_WordSet;
struct QJL_StrBuf;
struct QJL_TCB;
struct QJL_TCBMgr;
struct QJL_TCBExMgr;
struct PrintStream;
struct KeyCursor;
struct ClActUnit;
struct BlinkPalAnm;
struct PaletteFade;

enum : u32 {
  ITEMMENU_HEAP = 14,
  ITEMMENU_HEAP_SIZE = 0x34000,
  ITEMMENU_ROWS = 6,
  ITEMMENU_POCKETS = 6,
  // The last of the six pockets, 0 to 5; unlike the others it is read through the item list and
  // can be filtered.
  ITEMMENU_POCKET_FREE_SPACE = 5,
  ITEMMENU_MOVE_SLOTS = 310,
  // The button numbers must fill this exactly: the row buttons are 12 to 17 and the mark buttons
  // 18 to 23, which makes 24.
  ITEMMENU_BUTTONS = 24,
  ITEMMENU_MODES = 6,
  ITEMMENU_RESULTS = 23,
  BAG_ITEM_LIST_ENTRIES = 639,
  BAG_ITEM_LIST_FILLED = 615,
  ITEMMENU_SORT_KINDS = 6,
  ITEMMENU_FILTERS = 6,
  ITEMMENU_FIELD_USES = 11,
  ITEMMENU_ACTIONS = 13,
  // Two more than the six visible rows, so arrays of this size must not be walked with the row
  // count.
  ITEMMENU_LIST_SPRITES = 8,
  ITEMMENU_TYPE_ICONS = 17,
  ITEMMENU_CATEGORY_ICONS = 3,
  ITEMMENU_MENU_ENTRIES = 8,
  ITEMMENU_BG_LAYERS = 7,
};

// The windows of the screens, in the work's order.
enum : u32 {
  ITEMMENU_WIN_TM_INFO = 0,
  ITEMMENU_WIN_ITEM_NAME = 1,
  ITEMMENU_WIN_COUNT = 2,
  ITEMMENU_WIN_DESCRIPTION = 3,
  ITEMMENU_WIN_HOME_POCKET = 4,
  ITEMMENU_WIN_QUANTITY = 5,
  ITEMMENU_WIN_MONEY_LABEL = 6,
  ITEMMENU_WIN_MONEY = 7,
  ITEMMENU_WIN_PRICE = 8,
  ITEMMENU_WIN_LIST_TITLE = 9,
  // Sizes the work's window array, so a new window needs a number below this and the count raised
  // with it.
  ITEMMENU_WINDOWS = 10,
};

// A row's mark: the sequences 0-7, or none, or an empty row.
enum : s32 { ITEMMENU_MARK_NONE = 8, ITEMMENU_MARK_EMPTY = 9 };

// The screens' sprite resources, each a slot of the sprite system or -1.
enum : u32 {
  ITEMMENU_RES_ICON_PLTT,
  ITEMMENU_RES_ICON_CHARS,
  ITEMMENU_RES_ICON_CELLS,
  ITEMMENU_RES_CURSOR_PLTT,
  ITEMMENU_RES_CURSOR_CHARS,
  ITEMMENU_RES_CURSOR_CELLS,
  ITEMMENU_RES_BUTTON_PLTT,
  ITEMMENU_RES_BUTTON_CHARS,
  ITEMMENU_RES_BUTTON_CELLS,
  ITEMMENU_RES_FILTER_CHARS,
  ITEMMENU_RES_FILTER_CELLS,
  ITEMMENU_RES_MARK_PLTT,
  ITEMMENU_RES_MARK_CHARS,
  ITEMMENU_RES_MARK_CELLS,
  ITEMMENU_RES_SORT_PLTT,
  ITEMMENU_RES_SORT_CHARS,
  ITEMMENU_RES_SORT_CELLS,
  ITEMMENU_RES_ROW_PLTT,
  ITEMMENU_RES_ROW_CELLS,
  ITEMMENU_RES_TAB_PLTT,
  ITEMMENU_RES_TAB_CHARS,
  ITEMMENU_RES_TAB_CELLS,
  ITEMMENU_RES_TYPE_PLTT,
  ITEMMENU_RES_TYPE_CELLS,
  // The first of 17 consecutive slots: type icon n is at this value + n. A name added right after
  // this one would land inside the block.
  ITEMMENU_RES_TYPE_CHARS,
  // The enum counts up to 24 for the type characters, so this is 24 + 17 = 41 and the three
  // category icons take 41 to 43.
  ITEMMENU_RES_CATEGORY_CHARS = ITEMMENU_RES_TYPE_CHARS + ITEMMENU_TYPE_ICONS,
  // Follows the category icons at 44 and takes eight slots, one per list sprite.
  ITEMMENU_RES_ROW_CHARS = ITEMMENU_RES_CATEGORY_CHARS + ITEMMENU_CATEGORY_ICONS,
  // 44 + 8 = 52 slots in all. It sizes the work's resource array, so a new block has to be chained
  // in before it.
  ITEMMENU_RESOURCES = ITEMMENU_RES_ROW_CHARS + ITEMMENU_LIST_SPRITES,
};

// Actions of the item menu.
enum : u32 {
  ITEMMENU_ACTION_USE = 0,
  ITEMMENU_ACTION_GET_OFF = 1,
  ITEMMENU_ACTION_READ = 2,
  ITEMMENU_ACTION_TOSS = 3,
  ITEMMENU_ACTION_REGISTER = 4,
  ITEMMENU_ACTION_DESELECT = 5,
  ITEMMENU_ACTION_GIVE = 6,
  // The numbering skips 7, so the action ids don't form a gapless range and can't be counted from
  // the names.
  ITEMMENU_ACTION_TO_FREE_SPACE = 8,
  ITEMMENU_ACTION_FROM_FREE_SPACE = 9,
  ITEMMENU_ACTION_CANCEL = 10,
};

// Sort ids of the sort menu.
enum : u32 {
  ITEMMENU_SORT_TYPE = 0,
  ITEMMENU_SORT_NUMBER = 1,
  ITEMMENU_SORT_NAME = 2,
  ITEMMENU_SORT_MOST = 3,
  ITEMMENU_SORT_FEWEST = 4,
  // Cancelling has an id of its own, so it must be caught before the choice is treated as a way to
  // sort.
  ITEMMENU_SORT_CANCEL = 5,
};

// Modes of the bag parameter.
enum : u32 {
  ITEMMENU_MODE_FIELD = 0,
  ITEMMENU_MODE_UNION = 1,
  ITEMMENU_MODE_HOLD = 2,
  ITEMMENU_MODE_NO_USE = 3,
  ITEMMENU_MODE_SELL = 4,
  ITEMMENU_MODE_PICK = 5,
};

// Result codes; the caller carries the action out.
enum : u32 {
  // Zero, so work that was cleared and never given a result reports a plain close.
  ITEMMENU_RESULT_CLOSE = 0,
  ITEMMENU_RESULT_BACK = 1,
  ITEMMENU_RESULT_GIVE = 2,
  ITEMMENU_RESULT_HOLD = 3,
  ITEMMENU_RESULT_HOLD_MAIL = 18,
};

// Touch buttons of the list screen.
enum : u32 {
  ITEMMENU_BUTTON_ARROW_LEFT = 6,
  ITEMMENU_BUTTON_ARROW_RIGHT = 7,
  ITEMMENU_BUTTON_SORT = 8,
  ITEMMENU_BUTTON_REGISTER = 9,
  ITEMMENU_BUTTON_EXIT = 10,
  ITEMMENU_BUTTON_BACK = 11,
  // The base of six buttons: row n is button 12 + n. Moving it shifts the rows into the mark
  // buttons, which start right after at 18.
  ITEMMENU_BUTTON_ROW = 12,
  // The base of six more buttons, one per row; subtract 18 to get the row, so button 20 is the
  // mark of row 2.
  ITEMMENU_BUTTON_MARK = 18,
};

// The button sprites, in the order of the button index.
enum : u16 {
  ITEMMENU_SPRITE_ARROW_LEFT = 0,
  ITEMMENU_SPRITE_ARROW_RIGHT = 1,
  ITEMMENU_SPRITE_REGISTER = 2,
  ITEMMENU_SPRITE_EXIT = 3,
  ITEMMENU_SPRITE_BACK = 4,
  // Counts the five sprites. These indexes are not the touch button numbers: the left arrow is
  // sprite 0 but touch button 6.
  ITEMMENU_SPRITE_BUTTONS = 5,
};

struct BagItemListEntry {
  u16 item;
  u16 pocket;
  // Whether the filter lets the entry through; a hidden entry stays in the list, so a position on
  // the screen isn't an index into the entries.
  u32 shown;
};

// The items in the free space, and the list index of every pocket.
struct BagItemList {
  // A whole item slot kept inside the list, so a pointer to an empty slot can be handed out
  // without touching the bag's data.
  BagItem empty;
  BagSaveData *bag;
  u16 heap;
  BagItemListEntry entries[BAG_ITEM_LIST_ENTRIES];
  // One byte per item number, so it is indexed by the item itself and not by a place in the list.
  u8 owned[BAG_ITEMS];
};

struct ItemMenuWork;
typedef void (*ItemMenuState)(ItemMenuWork *work);

struct ItemMenuWork {
  GameData *gameData;
  void *trainerData;
  PlayerInfo *playerInfo;
  u8 *perms;
  s32 mode;
  BagCursor *cursor;
  BagSaveData *bag;
  s32 riding;
  s32 dowsingShown;
  // Part of the work rather than a separate allocation, so rearranging a pocket can't fail for
  // lack of heap.
  BagItem moveBuffer[ITEMMENU_MOVE_SLOTS];
  // The state that runs now; a state moves on by having another function stored here.
  ItemMenuState state;
  PrintQueue *printQueue;
  u16 heap;
  QJL_BMN *buttons;
  ClActor *listCursor;
  ClActor *buttonSprites[ITEMMENU_SPRITE_BUTTONS];
  AppTaskMenu *menu;
  s32 pocket;
  s32 row;
  s32 top;
  // Unsigned while top is signed, so a negative top would compare as a very large number.
  u32 prevTop;
  s32 quantityKind;
  s32 quantityHold;
  s32 quantity;
  s32 moving;
  // Holds at most five entries, each an action id, so the line chosen in the menu has to be looked
  // up here to learn what it does.
  s32 itemActions[5];
  // Five places for six sort ids, so all the ids can't be offered together.
  s32 sortActions[5];
  // Six filters and one place more.
  s32 filterActions[7];
  // Separate from cursorChanged, so moving the cursor within the visible rows needn't redraw the
  // text of them all.
  u16 rowsChanged;
  u16 cursorChanged;
  s32 tmInfoRequest;
  s32 result;
  s32 chosenAction;
  s32 chosenItem;
  s32 buttonsActive;
  s32 scrollDrag;
  s32 touchMoving;
  u16 buttonIndex;
  u16 frames;
  // Where the wait for a button's animation leads; it has to be stored before the waiting state is
  // entered, or the wait would end in an old target.
  ItemMenuState afterButton;
  u32 savedRepeat[2];
  BagItemList list;
  s32 lastSort;
  s32 filter;
  s32 keyMode;
  s32 wipeStarted;
  // The screens: text, sprites, windows and menus.
  BmpWin *msgWindow;
  BmpWin *pocketNameWindow;
  BOOL pocketNamePending;
  PrintStream *stream;
  s32 msgContinue;
  KeyCursor *keyCursor;
  QJL_MsgData *msg;
  QJL_WordSet *words;
  QJL_StrBuf *text;
  QJL_StrBuf *expanded;
  QJL_StrBuf *spare;
  QJL_Font *font;
  // A slot holds -1 while nothing is loaded, and 0 is a real slot, so the whole array needs -1
  // before the first load.
  s32 res[ITEMMENU_RESOURCES];
  QJL_Bitmap *rowBitmaps[ITEMMENU_LIST_SPRITES];
  // Bitmap, text sprite, mark value and mark sprite share one index per list sprite; a row that
  // moves must move in all four arrays.
  ClActor *rowText[ITEMMENU_LIST_SPRITES];
  s32 rowMarks[ITEMMENU_LIST_SPRITES];
  ClActor *rowMarkSprites[ITEMMENU_LIST_SPRITES];
  QJL_TCB *vblank;
  ClActUnit *unit;
  ClActor *itemIcon;
  ClActor *scrollKnob;
  ClActor *pocketTabs[ITEMMENU_POCKETS];
  ClActor *categoryIcons[ITEMMENU_CATEGORY_ICONS];
  ClActor *typeIcons[ITEMMENU_TYPE_ICONS];
  ClActor *quantityArrows[2];
  ClActor *filterButton;
  ClActor *sortButton;
  QJL_TCBExMgr *tasks;
  PrintWindow windows[ITEMMENU_WINDOWS];
  AppTaskMenuItem menuItems[ITEMMENU_MENU_ENTRIES];
  AppTaskMenuRes *menuRes;
  u32 bgChars[5];
  u32 frameChars;
  BlinkPalAnm *blink;
  PaletteFade *fade;
  QJL_TCBMgr *fadeTasks;
  // The memory behind the fade task manager, kept so that it can be released; the manager has to
  // go first, as it lives in it.
  void *fadeTasksMem;
  u32 iconItem;
  s32 msgWindowMade;
  s32 tmLayersShown;
  s32 moneyShown;
  u16 listCursorRow;
  u16 tabX[ITEMMENU_POCKETS];
};

extern PROC_FUNCTIONS BAG_PROC_FUNCTIONS;
// The home pocket each free-space filter shows.
extern u32 sFilterPockets[ITEMMENU_FILTERS];
// Init, Main and Exit form the process's life in that order; the seq counter lets one of them
// spread its job over several calls.
int ItemMenuProc_Init(QJL_Proc *proc, int *seq, void *param, void *work);
int ItemMenuProc_Main(QJL_Proc *proc, int *seq, void *param, void *work);
int ItemMenuProc_Exit(QJL_Proc *proc, int *seq, void *param, void *work);

// A name into a slot of the bag's word set.
void ItemMenu_SetItemName(ItemMenuWork *work, u32 slot, u32 item);
void ItemMenu_SetPocketName(ItemMenuWork *work, u32 slot, u32 pocket);
// Two flags of the same type stand side by side, so a swapped call compiles without a warning.
void ItemMenu_SetItemText(ItemMenuWork *work, u32 slot, u32 item, BOOL plural, BOOL form);
BagItem *ItemMenu_GetSlot(ItemMenuWork *work, u32 index);
u32 ItemMenu_GetItemCount(ItemMenuWork *work);
u32 ItemMenu_GetCursorIndex(ItemMenuWork *work);
// Takes no work record, so the price depends only on the item and the count; the heap is for
// temporary use.
u32 ItemMenu_GetSellPrice(u32 item, u32 count, HeapID heap);
BOOL ItemMenu_CanRegister(ItemMenuWork *work);
BOOL ItemMenu_IsItemRegistered(ItemMenuWork *work, u32 item);
u32 ItemMenu_CountFilterActions(ItemMenuWork *work);
void ItemMenu_SetState(ItemMenuWork *work, ItemMenuState state);
void ItemMenu_ReturnToList(ItemMenuWork *work);
void ItemMenu_UpdateList(ItemMenuWork *work);
void ItemMenu_RedrawList(ItemMenuWork *work);
void ItemMenu_SetKeyMode(ItemMenuWork *work, BOOL key);
// Takes the state to enter afterwards, so the press can be shown before the change happens;
// callers shouldn't set that state themselves as well.
void ItemMenu_PressButton(ItemMenuWork *work, u16 button, ItemMenuState next);
BOOL ItemMenu_CursorDown(ItemMenuWork *work, BOOL wrap);
BOOL ItemMenu_CursorUp(ItemMenuWork *work, BOOL wrap);
void ItemMenu_ChangePocket(ItemMenuWork *work, s32 from, s32 to);
void ItemMenu_StateList(ItemMenuWork *work);
void ItemMenu_StateMoveItem(ItemMenuWork *work);
void ItemMenu_StateReturnToList(ItemMenuWork *work);
void ItemMenu_StateWaitButton(ItemMenuWork *work);

// The free-space list, the sorts and the filter.
void BagItemList_Init(BagItemList *list, BagSaveData *bag, u32 filter, HeapID heap);
void BagItemList_SetFilter(BagItemList *list, u32 filter);
BagItem *BagItemList_GetItem(BagItemList *list, u32 pocket, u32 index);
u32 BagItemList_CountShown(BagItemList *list, u32 pocket);
u32 BagItemList_CountInPocket(BagItemList *list, u32 pocket);
void BagItemList_Add(BagItemList *list, u16 item, u32 pocket);
// The index is a place in the list, so indexes remembered from before the call may point at
// another item afterwards.
void BagItemList_Remove(BagItemList *list, u32 index, BOOL clearMark);
void BagItemList_Exit(BagItemList *list);
void ItemMenu_Sort(ItemMenuWork *work, u32 kind);
void ItemMenu_SortByType(ItemMenuWork *work);
void ItemMenu_SortByNumber(ItemMenuWork *work);
void ItemMenu_SortByName(ItemMenuWork *work);
void ItemMenu_SortByUses(ItemMenuWork *work, BOOL most);
u32 ItemMenu_GetSortActions(ItemMenuWork *work);
u32 ItemMenu_GetFilterActions(ItemMenuWork *work);
void ItemMenu_SetFreeSpaceFilter(ItemMenuWork *work, u32 filter);
void ItemMenu_ChangeFreeSpaceFilter(ItemMenuWork *work, u32 filter);
void ItemMenu_ResetFreeSpaceFilter(ItemMenuWork *work);
void ItemMenu_StateOpenSortMenu(ItemMenuWork *work);
void ItemMenu_StateSortMenu(ItemMenuWork *work);
void ItemMenu_StateSortDone(ItemMenuWork *work);
void ItemMenu_StateSortWaitMessage(ItemMenuWork *work);
void ItemMenu_StateOpenFilterMenu(ItemMenuWork *work);
void ItemMenu_StateFilterMenu(ItemMenuWork *work);
void ItemMenu_StateFilterDone(ItemMenuWork *work);
// The item menu.
void ItemMenu_GetItemActions(ItemMenuWork *work, s32 *slots);
void ItemMenu_OpenItemMenu(ItemMenuWork *work);
void ItemMenu_SubItem(ItemMenuWork *work, u32 count);
// Needs the count from before the removal, so the caller has to read it before taking items away;
// afterwards it can no longer be found out.
void ItemMenu_FixCursorAfterRemove(ItemMenuWork *work, u32 countBefore);
// The consume flag separates items that are used up from those that stay in the bag, while the
// result tells the caller what to do after the bag closes.
void ItemMenu_UseInField(ItemMenuWork *work, u32 action, u32 result, BOOL consume);
void ItemMenu_UseBicycle(ItemMenuWork *work);
void ItemMenu_UseTownMap(ItemMenuWork *work);
void ItemMenu_UseKiblet(ItemMenuWork *work);
void ItemMenu_UseHoney(ItemMenuWork *work);
void ItemMenu_UseSuperRod(ItemMenuWork *work);
void ItemMenu_UseVsRecorder(ItemMenuWork *work);
void ItemMenu_UseDowsingMchn(ItemMenuWork *work);
void ItemMenu_UseEscapeRope(ItemMenuWork *work);
void ItemMenu_UseVocarind(ItemMenuWork *work);
void ItemMenu_UseMedalBox(ItemMenuWork *work);
// Changes the quantity only; drawing it is a separate display call, so a caller that changes it
// must see to that too.
BOOL ItemMenu_UpdateQuantity(ItemMenuWork *work);
int ItemMenu_GetQuantityButton(ItemMenuWork *work);
void ItemMenu_StateItemMenu(ItemMenuWork *work);
void ItemMenu_StateUseTM(ItemMenuWork *work);
void ItemMenu_StateTMBootUpSound(ItemMenuWork *work);
void ItemMenu_StateTMShowMove(ItemMenuWork *work);
void ItemMenu_StateTMAskBootUp(ItemMenuWork *work);
void ItemMenu_StateTMBootUp(ItemMenuWork *work);
void ItemMenu_StateUseRepel(ItemMenuWork *work);
void ItemMenu_StateUseLightStone(ItemMenuWork *work);
void ItemMenu_StateShowMessage(ItemMenuWork *work);
void ItemMenu_StateWaitMessage(ItemMenuWork *work);
void ItemMenu_StateToss(ItemMenuWork *work);
// Choosing a quantity comes before the question and the confirmation, so the items can stay
// untouched until the last of these states.
void ItemMenu_StateTossQuantity(ItemMenuWork *work);
void ItemMenu_StateTossAsk(ItemMenuWork *work);
void ItemMenu_StateTossConfirm(ItemMenuWork *work);
void ItemMenu_StateTossCancel(ItemMenuWork *work);
void ItemMenu_StateWaitTossMessage(ItemMenuWork *work);
void ItemMenu_StateMoveFreeSpace(ItemMenuWork *work);
void ItemMenu_StateFreeSpaceWaitMessage(ItemMenuWork *work);
void ItemMenu_StateSell(ItemMenuWork *work);
// Follows the same pattern as tossing, with quantity, question and confirmation as separate states
// and a cancel state that leaves the bag and the money alone.
void ItemMenu_StateSellQuantity(ItemMenuWork *work);
void ItemMenu_StateSellAsk(ItemMenuWork *work);
void ItemMenu_StateSellConfirm(ItemMenuWork *work);
void ItemMenu_StateSellWaitMessage(ItemMenuWork *work);
void ItemMenu_StateSellCancel(ItemMenuWork *work);
void ItemMenu_StateSellEnd(ItemMenuWork *work);
// Of the screens.
void ItemMenuDisp_Init(ItemMenuWork *work);
void ItemMenuDisp_CreateWindows(ItemMenuWork *work);
void ItemMenuDisp_LoadListRes(ItemMenuWork *work);
void ItemMenuDisp_CreateListActors(ItemMenuWork *work);
void ItemMenuDisp_CreatePocketTabs(ItemMenuWork *work);
void ItemMenuDisp_CreatePocketWindows(ItemMenuWork *work);
void ItemMenuDisp_ShowBGs(ItemMenuWork *work);
// Ends what the display's Init set up, so none of the other display functions may run after it.
void ItemMenuDisp_Exit(ItemMenuWork *work);
void ItemMenuDisp_FreeBGChars(ItemMenuWork *work);
void ItemMenuDisp_FreePocketWindows(ItemMenuWork *work);
void ItemMenuDisp_Update(ItemMenuWork *work);
void ItemMenuDisp_FlushWindows(ItemMenuWork *work);
void ItemMenuDisp_DrawList(ItemMenuWork *work);
void ItemMenuDisp_TouchScrollBar(ItemMenuWork *work, u32 y);
void ItemMenuDisp_ShowTMIcons(ItemMenuWork *work, BOOL show);
void ItemMenuDisp_DrawItemInfo(ItemMenuWork *work);
void ItemMenuDisp_HideItemInfo(ItemMenuWork *work);
void ItemMenuDisp_UpdateListRows(ItemMenuWork *work);
void ItemMenuDisp_UpdateListCursor(ItemMenuWork *work);
void ItemMenuDisp_UpdateScrollBar(ItemMenuWork *work);
void ItemMenuDisp_SetPocketTab(ItemMenuWork *work);
void ItemMenuDisp_LoadPocketFrame(ItemMenuWork *work);
void ItemMenuDisp_DrawPocketName(ItemMenuWork *work);
void ItemMenuDisp_UpdateSortButton(ItemMenuWork *work);
void ItemMenuDisp_SetMoveButtons(ItemMenuWork *work, BOOL moving);
void ItemMenuDisp_SetListCursorPalette(ItemMenuWork *work, u32 palette);
void ItemMenuDisp_SetButtonsActive(ItemMenuWork *work, BOOL active);
// Slides over several frames, so it has to be called again until its result says that the tabs
// have arrived.
BOOL ItemMenuDisp_SlidePocketTabs(ItemMenuWork *work);
void ItemMenuDisp_ClearMsgWindow(ItemMenuWork *work);
void ItemMenuDisp_ShowMessageNow(ItemMenuWork *work, u32 message);
// The labels come with a count that must fit the work's eight menu entries.
void ItemMenuDisp_OpenSortMenu(ItemMenuWork *work, const u16 *labels, u32 count);
void ItemMenuDisp_OpenFilterMenu(ItemMenuWork *work, u32 count);
void ItemMenuDisp_CloseMenu(ItemMenuWork *work);
void ItemMenuDisp_OpenItemMenu(ItemMenuWork *work, const u16 *labels, u32 count);
void ItemMenuDisp_OpenYesNoMenu(ItemMenuWork *work);
void ItemMenuDisp_SetItemMenuMessage(ItemMenuWork *work, u32 item);
void ItemMenuDisp_ShowMessage(ItemMenuWork *work, u32 message);
// To be polled after a message was started; the next state should wait for it, or the text is cut
// short.
BOOL ItemMenuDisp_IsMessageDone(ItemMenuWork *work);
void ItemMenuDisp_SetBackButtonActive(ItemMenuWork *work, BOOL active);
void ItemMenuDisp_DrawQuantityFrame(ItemMenuWork *work, u32 kind);
void ItemMenuDisp_DrawQuantity(ItemMenuWork *work);
void ItemMenuDisp_ShowMoney(ItemMenuWork *work);
void ItemMenuDisp_HideMoney(ItemMenuWork *work);
void ItemMenuDisp_DrawMoney(ItemMenuWork *work);

} // namespace QZ_NS

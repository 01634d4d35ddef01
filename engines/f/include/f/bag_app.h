// The bag screen: its argument record's modes and exit codes, the private
// record, the state machine, the item list (how many slots of a pocket the
// list shows, its row count, the scroll and cursor row kept in range, an
// item moved to another place in its pocket), the item actions, the
// display and the pocket switch with the touch dial.
#pragma once
#include "base/qz_types.h"

#include "f/application.h"
#include "f/window.h"

namespace QZ_NS {

struct Bag;
struct BagContext;
struct BagItem;
struct BgConfig;
struct FieldSystem;
struct ListMenu;
struct FontSpecialChars;
struct ManagedSprite;
struct Menu;
struct MessageLoader;
typedef u16 Options;
struct String;
struct SpriteManager;
struct SpriteSystem;
struct StringList;
struct StringTemplate;
struct TrainerInfo;
struct VARC;
union TouchScreenHitTable;

enum : u32 {
  BAG_LIST_VISIBLE_ROWS = 9,
  BAG_MODE_NO_CLOSE_ROW = 5,
  HEAP_BAG = 6,
  BAG_HEAP_SIZE = 0x30000,
  BAG_WINDOW_COUNT = 11,
  BAG_ACTION_COUNT = 12,
  BAG_ITEM_NAME_ROWS = 165,
  BAG_BANK = 7,
  BAG_POCKET_NAME_BANK = 395,
  BAG_SPRITES = 12,
};

// The twelve sprites.
enum : u8 {
  BAG_SPRITE_BAG,
  BAG_SPRITE_HIGHLIGHT,
  BAG_SPRITE_ARROW_LEFT,
  BAG_SPRITE_ARROW_RIGHT,
  BAG_SPRITE_LIST_CURSOR,
  BAG_SPRITE_MOVING_CURSOR,
  BAG_SPRITE_SHOCKWAVE,
  BAG_SPRITE_ITEM_ICON,
  BAG_SPRITE_COUNT_UP,
  BAG_SPRITE_COUNT_DOWN,
  BAG_SPRITE_MOVE_TYPE,
  BAG_SPRITE_MOVE_CATEGORY,
};

enum : u8 {
  BAG_MODE_FIELD = 0,
  BAG_MODE_GIVE = 1,
  BAG_MODE_SELL = 2,
  BAG_MODE_GARDENING = 3,
  BAG_MODE_TREAT_BERRY = 4,
};

enum : u16 {
  BAG_EXIT_USE = 0,
  BAG_EXIT_CHECK_TAG = 1,
  BAG_EXIT_GIVE = 2,
  BAG_EXIT_CONFIRM = 3,
  BAG_EXIT_GIVE_MODE = 4,
  BAG_EXIT_CLOSED = 5,
};

enum : u32 {
  BAG_STATE_FADE_IN = 0,
  BAG_STATE_LIST = 1,
  BAG_STATE_SWITCH_POCKET = 2,
  BAG_STATE_MOVING_ITEM = 3,
  BAG_STATE_ACTION_MENU = 4,
  BAG_STATE_TRASH_COUNT = 7,
  BAG_STATE_TRASH_ASK = 8,
  BAG_STATE_TRASH_CONFIRM = 9,
  BAG_STATE_TRASH_RESOLVE = 10,
  BAG_STATE_TRASH_DONE = 11,
  BAG_STATE_ITEM_USE_MSG = 12,
  BAG_STATE_ITEM_TASK = 13,
  BAG_STATE_GIVE_LIST = 14,
  BAG_STATE_CANT_BE_HELD = 15,
  BAG_STATE_SELL_LIST = 16,
  BAG_STATE_SALE_COUNT_SHOW = 17,
  BAG_STATE_SALE_COUNT = 18,
  BAG_STATE_SALE_ASK = 19,
  BAG_STATE_SALE_CONFIRM = 20,
  BAG_STATE_SALE_RESOLVE = 21,
  BAG_STATE_SOLD = 22,
  BAG_STATE_GARDENING_LIST = 23,
  BAG_STATE_FADE_OUT = 24,
};

// What the list input reports to the list states.
enum : u32 {
  BAG_LIST_NOTHING = 0,
  BAG_LIST_MOVE = 1,
  BAG_LIST_CLOSED = 2,
  BAG_LIST_CHOSEN = 3,
};

enum : u32 {
  BAG_ACTION_USE = 0,
  BAG_ACTION_USE_BICYCLE = 1,
  BAG_ACTION_USE_MAIL = 2,
  BAG_ACTION_USE_PLANT = 3,
  BAG_ACTION_USE_449 = 4,
  BAG_ACTION_TRASH = 5,
  BAG_ACTION_REGISTER = 6,
  BAG_ACTION_DESELECT = 7,
  BAG_ACTION_GIVE = 8,
  BAG_ACTION_CHECK_TAG = 9,
  BAG_ACTION_CONFIRM = 10,
  BAG_ACTION_CANCEL = 11,
};

enum : u8 {
  BAG_WIN_LIST,
  BAG_WIN_DESCRIPTION,
  BAG_WIN_POCKET_NAME,
  BAG_WIN_PROMPT,
  BAG_WIN_PROMPT_BERRIES,
  BAG_WIN_POCKET_ICONS,
  BAG_WIN_MESSAGE,
  BAG_WIN_SALE_COUNT,
  BAG_WIN_MONEY,
  BAG_WIN_TRASH_COUNT,
  BAG_WIN_TREAT_COUNT,
};

// The item tasks state 13 runs.
enum : u8 {
  BAG_TASK_NONE = 0,
  BAG_TASK_TEACH = 1,
  BAG_TASK_IN_BAG = 2,
};

// The touch dial's input this frame.
struct BagDial {
  u8 active;
  u8 buttonState;
  u8 buttonCounter;
  s16 pending;
  s16 remainder;
  s16 angle;
  s16 lastX;
  s16 lastY;
};

struct BagApplication {
  BgConfig *bgConfig;
  VARC *archive;
  FontSpecialChars *specialChars;
  BagContext *context;
  Bag *bag;
  TrainerInfo *trainerInfo;
  Options *options;
  MessageLoader *bagTexts;
  MessageLoader *itemNames;
  MessageLoader *moveNames;
  StringTemplate *strTemplate;
  String *message;
  String *itemNameStrings[BAG_ITEM_NAME_ROWS];
  String *pocketNames[8];
  String *actionLabels[BAG_ACTION_COUNT];
  String *countPrefix;
  String *countNumber;
  StringList *listChoices;
  StringList *actionChoices;
  Window windows[BAG_WINDOW_COUNT];
  Window actionWindow;
  SpriteSystem *spriteSystem;
  SpriteManager *spriteManager;
  ManagedSprite *sprites[BAG_SPRITES];
  ListMenu *listMenu;
  Menu *menu;
  u8 pocketCount;
  u8 iconStart;
  u8 iconStride;
  u8 gender;
  // The pocket switch.
  u8 switchTarget;
  u8 switchDirection;
  u8 switchStep;
  u8 nameSlide;
  u8 buttonState;
  u8 buttonCounter;
  u8 buttonPocket;
  u8 switchFlags;
  u8 arrowCounter;
  u8 arrowPhase;
  s16 arrowOffset;
  // The pocket highlight.
  u8 highlightMoving;
  u8 highlightRight;
  u8 highlightStep;
  u8 highlightTarget;
  s32 highlightSteps[8];
  s32 highlightX;  // 1/4096 pixels
  // The item list.
  u8 suppressDescriptionCopy;
  u8 movingItem;
  u8 movingRow;
  u8 cursorSound;
  s32 movingChoice;
  u8 listCursorRow;  // where the list cursor sprite stands
  u8 countArrowsSale;
  u8 itemIconShown;
  u16 shownIcon;
  u8 shockwaveShown;
  u8 shockwaveFrame;
  s16 shockwaveX;
  s16 shockwaveY;
  // The actions.
  u8 taskSubState;
  u8 task;
  u8 actionCount;
  u8 printerId;
  s16 count;
  s16 maxCount;
  u32 unitPrice;
  u8 actionIds[BAG_ACTION_COUNT];
  u8 highlightPalette;
  u8 countArrowsShown;
  u8 inBagConsumed;
  u8 menuIsYesNo;
  u8 machineIconsShown;
  u8 pocketArrowsShown;
  u8 dialTurns;  // keypad turns of the dial graphic, for its angle
  BagDial dial;
};

extern ApplicationManagerTemplate gBagApplicationTemplate;

int BagApplication_Init(ApplicationManager *manager, int *state);
int BagApplication_Main(ApplicationManager *manager, int *state);
int BagApplication_Exit(ApplicationManager *manager, int *state);
u16 BagInterface_GetItemSlotParam(BagApplication *app, u32 slot, u32 which);

typedef u32 (*BagItemActionFunc)(BagApplication *app);
BagItemActionFunc BagApplication_GetItemActionFunc(u32 action);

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

// Within the screen: the list (bag_list.cpp).
u32 BagApp_ListState(const BagApplication *app);
void BagApp_BuildList(BagApplication *app, BOOL correct);
void BagApp_FreeList(BagApplication *app);
void BagApp_CreateListMenu(BagApplication *app);
u32 BagApp_ProcessListInput(BagApplication *app);
u32 BagApp_ListFrame(BagApplication *app, u32 state);
u32 BagApp_MovingItemFrame(BagApplication *app);
void BagApp_StartMovingItem(BagApplication *app);
u32 BagApp_ChosenSlotItem(const BagApplication *app);
BagItem *BagApp_CurrentSlots(const BagApplication *app);
u32 BagApp_CurrentPocketType(const BagApplication *app);
void BagApp_StartFadeOut(BagApplication *app, u16 exitCode, u16 item);

// The actions (bag_actions.cpp): the next state of each.
u32 BagApp_OpenActionMenu(BagApplication *app);
u32 BagApp_RunState(BagApplication *app, u32 state);
u32 BagApp_ChosenInListMode(BagApplication *app, u32 state);
void BagApp_BuildActions(BagApplication *app, u16 item);
// Count input: 0 nothing, 1 confirmed, 2 cancelled.
u32 BagApp_CountInput(BagApplication *app);
u8 BagApp_UpdateSaleTally(u8 tally, s16 count);

// The display (bag_graphics.cpp).
void BagUI_SetUpGraphics(BagApplication *app);
void BagUI_FreeGraphics(BagApplication *app);
void BagUI_CreateWindows(BagApplication *app);
void BagUI_DeleteWindows(BagApplication *app);
void BagUI_LoadPocketNames(BagApplication *app);
void BagUI_FreePocketNames(BagApplication *app);
void BagUI_ClearPocketNameBox(BagApplication *app);
void BagUI_PrintPocketNames(BagApplication *app, u32 slide, u32 direction);
void BagUI_ComputeIconPositions(BagApplication *app);
void BagUI_DrawPocketSelectorIcon(BagApplication *app, u32 pocket, BOOL selected);
void BagUI_DrawPocketSelectorIcons(BagApplication *app);
void BagUI_PrintItemDescription(BagApplication *app, u32 item);
void BagUI_PrintTMHMMoveStats(BagApplication *app, u32 item);
void BagUI_LoadItemCountStrings(BagApplication *app);
void BagUI_FreeItemCountStrings(BagApplication *app);
void BagUI_PrintItemCount(BagApplication *app, u32 quantity, u32 y, u32 colour);
void BagUI_PrintTMHMNumber(BagApplication *app, u32 item, u32 y, u32 colour);
void BagUI_PrintBerryNumber(BagApplication *app, u32 item, u32 y, u32 colour);
void BagUI_PrintCloseBagEntry(BagApplication *app, u32 y);
void BagUI_DrawRegisteredIcon(BagApplication *app, u32 y);
void BagUI_LoadItemActionStrings(BagApplication *app);
void BagUI_FreeItemActionStrings(BagApplication *app);
void BagUI_ShowItemActionsMenu(BagApplication *app, u16 item);
void BagUI_CloseItemActionsMenu(BagApplication *app);
void BagUI_PrintMovingItemMsg(BagApplication *app, u16 item);
void BagUI_ShowItemTrashWindows(BagApplication *app, u16 item);
void BagUI_PrintItemTrashCount(BagApplication *app);
void BagUI_CloseItemTrashWindows(BagApplication *app);
void BagUI_PrintStrBufferToWideMsgBox(BagApplication *app);
void BagUI_EraseMessageBox(BagApplication *app);
void BagUI_ShowYesNoMenu(BagApplication *app);
void BagUI_PrintSellCountAndValue(BagApplication *app, BOOL first);
void BagUI_PrintMoney(BagApplication *app, BOOL first);
void BagUI_EraseMoneyWindow(BagApplication *app);
void BagUI_EraseSaleCountWindow(BagApplication *app);
void BagUI_DrawSkaskandCountMsgBox(BagApplication *app);
void BagUI_ShowDescriptionWindow(BagApplication *app);
void BagUI_SetHighlightSpritesPalette(BagApplication *app, u8 palette);
void BagUI_StartMovingPocketHighlight(BagApplication *app, u32 target);
void BagUI_StepPocketHighlightMovement(BagApplication *app);
BOOL BagUI_IsPocketHighlightDoneMoving(const BagApplication *app);
s32 BagUI_HighlightTargetX(const BagApplication *app, u32 pocket);
void BagUI_ShowItemCountArrows(BagApplication *app, BOOL sale);
void BagUI_ToggleItemCountArrows(BagApplication *app, BOOL show);
void BagUI_ShowItemIcon(BagApplication *app, BOOL show);
void BagUI_UpdateItemSprite(BagApplication *app, u16 item);
void BagUI_DrawBtnShockwave(BagApplication *app, s16 x, s16 y);
void BagUI_TickBtnShockwaveAnim(BagApplication *app);
void BagUI_InitSprites(BagApplication *app);
void BagUI_FreeSprites(BagApplication *app);
// Every sprite where the screen's state puts it, a frame of each
// animation, and the sprites drawn.
void BagUI_TickSpriteAnimations(BagApplication *app);
void BagUI_UpdateTypeAndCategoryIcons(BagApplication *app, u32 move);
// The bag picture: shaken on a cursor move, else the pocket's picture.
void BagUI_ShakeBag(BagApplication *app);
void BagUI_SetBagPicture(BagApplication *app, u32 pocketType);
void BagUI_DrawPocketButton(BagApplication *app, u32 pocket, u32 buttonState);
void BagUI_DrawDialButton(BagApplication *app, u32 frame);
void BagUI_RotateDial(BagApplication *app, s32 degrees);
BOOL BagUI_IsMessageDismissed(BagApplication *app);

// The pocket buttons of a number of shown pockets: tile positions and touch
// rectangles; FALSE for the counts that have none.
struct BagPocketLayout {
  const u8 (*positions)[2];
  const TouchScreenHitTable *rects;
};
BOOL BagApp_PocketLayout(u32 count, BagPocketLayout *out);
u32 BagApp_ActionValue(u32 action);

// The pockets and the dial (bag_pockets.cpp).
void BagApp_StepPocketArrows(BagApplication *app);
BOOL BagApp_TryStartPocketSwitch(BagApplication *app);
u32 BagApp_PocketSwitchFrame(BagApplication *app);
BOOL BagApp_DialScroll(BagApplication *app, u32 stepsPerTurn);
BOOL BagApp_DialButtonPressed(BagApplication *app);
void BagApp_StepDialButton(BagApplication *app);
// One pending dial step applied to the list: TRUE when it moved.
BOOL BagApp_ApplyDialToList(BagApplication *app);
// One pending dial step fed to a menu: TRUE when the cursor moved.
BOOL BagApp_ApplyDialToMenu(BagApplication *app, Menu *menu);
// The dial's steps of arc from one touch point to the next.
void BagDial_Accumulate(BagDial *dial, s32 arc, u32 stepsPerTurn);
s32 BagDial_Degrees(s32 arc);

}  // namespace QZ_NS

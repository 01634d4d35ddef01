// The battle's bag screen on the lower screen: the bag's items in four
// battle pockets, six to a page; healing items go on to the party screen,
// balls are thrown by the battle, battle items are used here. The caller
// fills the context, starts the screen and polls `isFinished`.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct Bag;
struct BattleSubMenuCursor;
struct BattleSystem;
struct BgConfig;
struct FontSpecialChars;
struct Indicator;
struct ManagedSprite;
struct MessageLoader;
struct PaletteData;
struct SpriteManager;
struct String;
struct StringTemplate;
struct SysTask;
struct TrainerInfo;
struct Window;

enum : u8 {
  BATTLE_POCKET_RECOVER_HP,
  BATTLE_POCKET_RECOVER_STATUS,
  BATTLE_POCKET_BALLS,
  BATTLE_POCKET_BATTLE_ITEMS,
  BATTLE_POCKET_COUNT = 5,  // the bag cursor keeps a fifth, never shown
  BATTLE_POCKET_NONE = 4,   // the screen was left without an item
  BATTLE_POCKET_ITEMS_MAX = 36,
  BATTLE_BAG_ITEMS_PER_PAGE = 6,
};

// A button's look: normal, pressed, half-way back, disabled.
enum : u8 { BATTLE_BAG_BUTTON_NORMAL, BATTLE_BAG_BUTTON_PRESSED, BATTLE_BAG_BUTTON_HALF, BATTLE_BAG_BUTTON_DISABLED };
enum : u8 { BATTLE_BAG_BUTTON_COUNT = 17, BATTLE_BAG_BUTTON_SHEET_WIDTH = 32 };

enum : u8 { BATTLE_BAG_SCREEN_MENU, BATTLE_BAG_SCREEN_POCKET, BATTLE_BAG_SCREEN_USE_ITEM, BATTLE_BAG_SCREEN_COUNT };

enum : u8 {
  BATTLE_BAG_STATE_INITIALIZE,
  BATTLE_BAG_STATE_MENU_SCREEN,
  BATTLE_BAG_STATE_POCKET_SCREEN,
  BATTLE_BAG_STATE_USE_ITEM_SCREEN,
  BATTLE_BAG_STATE_SETUP_MENU_SCREEN,
  BATTLE_BAG_STATE_SETUP_POCKET_SCREEN,
  BATTLE_BAG_STATE_SETUP_USE_ITEM_SCREEN,
  BATTLE_BAG_STATE_CHANGE_POCKET_PAGE,
  BATTLE_BAG_STATE_CLEAR_ERROR_MESSAGE,
  BATTLE_BAG_STATE_AWAITING_TEXT,
  BATTLE_BAG_STATE_AWAITING_INPUT,
  BATTLE_BAG_STATE_SCREEN_TRANSITION,
  BATTLE_BAG_STATE_CATCH_TUTORIAL,
  BATTLE_BAG_STATE_EXIT,
  BATTLE_BAG_STATE_FINISH,
};

struct BattleBagContext {
  BattleSystem *battleSystem;
  TrainerInfo *trainerInfo;
  Bag *bag;
  u32 heapID;
  u32 battler;
  u32 isCatchTutorial;
  u32 itemBlockTurns;
  u16 selectedItem;
  u8 selectedPocket;
  u8 lastUsedItemPocket;
  u16 lastUsedItem;
  u8 bothOpponentsPresent, opponentSemiInvulnerable, opponentBehindSubstitute;
  u8 cursorVisible;
  u8 isFinished;
  u8 pocketSlot[BATTLE_POCKET_COUNT];
  u8 pocketPage[BATTLE_POCKET_COUNT];
};

struct BattleBagItem {
  u16 item, quantity;
};

struct BattleBag {
  BattleBagContext *context;
  BgConfig *bgConfig;
  PaletteData *paletteData;
  FontSpecialChars *fontSpecialChars;
  MessageLoader *messageLoader;
  StringTemplate *stringTemplate;
  String *errorString;
  u8 textPrinterId;
  BattleSubMenuCursor *cursor;
  Indicator *indicator;
  BattleBagItem pocketItems[BATTLE_POCKET_COUNT][BATTLE_POCKET_ITEMS_MAX];
  SpriteManager *spriteManager;
  // The six item icons and the sprite palette row each one's colours
  // are in (-1: not loaded).
  ManagedSprite *itemSprites[BATTLE_BAG_ITEMS_PER_PAGE];
  s8 itemPaletteRows[BATTLE_BAG_ITEMS_PER_PAGE];
  // The message box and the shown screen's windows; on the pocket screen
  // the set of item windows drawn next (the other one is shown).
  Window *messageBoxWindow;
  Window *windows;
  u8 numWindows, windowSet;
  // The press animation: the state last shown, the button, its style and
  // whether it runs; each button's drawn state and colour.
  u8 buttonStep, pressedButton, buttonStyle, buttonBusy;
  u8 buttonStates[BATTLE_BAG_BUTTON_COUNT], buttonColours[BATTLE_BAG_BUTTON_COUNT];
  // The button sheet: each state's cells, 32 to a row.
  u16 *buttonCells;
  u32 buttonCellRows;
  u8 state, nextState, screen, currentPocket;
  s8 pageStep;
  u8 pocketItemCounts[BATTLE_POCKET_COUNT];
  u8 pocketMaxPage[BATTLE_POCKET_COUNT];
  u8 tutorialState;
};

BattleBag *BattleBagTask_Start(BattleBagContext *context);
void BattleBagTask_Tick(SysTask *task, void *param);
// Ends the screen of `context` at once (its battle is going away).
void BattleBagTask_EndForContext(BattleBagContext *context);
BOOL BattleBag_CanUseLastUsedItem(BattleBag *battleBag);
void BattleBag_Init(BattleBag *battleBag);
u16 BattleBag_GetItem(BattleBag *battleBag, u32 slot);
void BattleBag_SetLastUsedPocket(BattleBag *battleBag);
u8 BattleBagTask_GetSelectedPartySlot(BattleBag *battleBag);

// The screen's texts, sprites and buttons.
void BattleBagText_InitializeWindows(BattleBag *battleBag);
void BattleBagText_InitializeScreenWindows(BattleBag *battleBag, u8 screen);
void BattleBagText_ClearScreenWindows(BattleBag *battleBag);
void BattleBagText_ClearWindows(BattleBag *battleBag);
void BattleBagText_ChangeScreen(BattleBag *battleBag, u8 screen);
void BattleBagText_PrintAllPocketItemInfo(BattleBag *battleBag);
void BattleBagText_PrintPocketPageNums(BattleBag *battleBag);
void BattleBagText_DisplayMessage(BattleBag *battleBag);
void BattleBagText_PrintToMessageBox(BattleBag *battleBag);
void BattleBagSprites_InitializeSprites(BattleBag *battleBag);
void BattleBagSprites_CleanupSprites(BattleBag *battleBag);
void BattleBagSprites_SetupScreen(BattleBag *battleBag, u8 screen);
void BattleBagSprites_SetupCursor(BattleBag *battleBag, u8 screen);
void BattleBagSprites_DisableCursor(BattleBag *battleBag);
void BattleBagSprites_SetupCatchTutorialCursor(BattleBag *battleBag, u8 screen);
// Layers 4-6 with their graphics and the button sheet; their tear-down.
void BattleBagGraphics_Initialize(BattleBag *battleBag);
void BattleBagGraphics_Cleanup(BattleBag *battleBag);
// Layer 6 scrolled to the screen's part (the use screen's panel in the
// pocket's colours), the window layers cleared.
void BattleBagGraphics_ShowScreen(BattleBag *battleBag, u8 screen);
// Keeps a copy of the sheet's `rows` rows (none frees it).
void BattleBagButtons_InitializeButtonData(BattleBag *battleBag, const u16 *cells, u32 rows);
// The sheet read from archive 77 (none when it is not 32 cells wide, is
// over 64 rows or runs past its block).
void BattleBagButtons_LoadButtonData(BattleBag *battleBag);
void BattleBagButtons_InitializeButtons(BattleBag *battleBag, u8 screen);
void BattleBagButtons_PressButton(BattleBag *battleBag, u8 button, u8 style);
void BattleBagButtons_Tick(BattleBag *battleBag);

}  // namespace QZ_NS

// The battle's party screen on the lower screen: a creature to send in,
// the target of a bag item, or the move to forget for a new one. The
// caller fills the context, starts the screen and polls `isFinished`.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct BattleSystem;
struct BattleSubMenuCursor;
struct BgConfig;
struct FontSpecialChars;
struct ManagedSprite;
struct MessageLoader;
struct PaletteData;
struct Party;
struct String;
struct StringTemplate;
struct SysTask;
struct SpriteManager;
struct Voskel;
struct Window;

// The learn-move mode (0 and 1 switch, 2 uses an item) and the move slot
// chosen when the new move is given up.
enum : u8 { BATTLE_PARTY_MODE_LEARN_MOVE = 3, BATTLE_PARTY_KEEP_MOVES = 4 };

struct BattlePartyContext {
  Party *party;
  u8 reserved0[8];
  BattleSystem *battleSystem;
  u32 heapID;
  u8 reserved1;
  u8 selectedPartyIndex;
  u8 partnerChoice;
  u8 battlerPartyIndex;
  u8 partnerPartyIndex;
  u32 itemBlockTurns[2];
  u16 hpRestored;
  u16 item;
  u16 moveToLearn;  // or, switching, nonzero when the creature is trapped
  u32 battler;
  u8 partyOrder[6];
  u8 cursorVisible;
  u8 itemPocket;
  u8 selectedMoveSlot;
  u8 mode;
  u8 isFinished;
};

enum : u8 {
  BATTLE_PARTY_MODE_SWITCH = 0,
  BATTLE_PARTY_MODE_FORCED_SWITCH = 1,
  BATTLE_PARTY_MODE_USE_ITEM = 2,
  BATTLE_PARTY_SLOTS = 6,
  BATTLE_PARTY_NONE = 6,  // no slot: cancelled, or nobody chosen
};

// The button sheets' width in cells, and the cells the buttons keep.
enum : u32 { BATTLE_PARTY_BUTTON_SHEET_WIDTH = 32, BATTLE_PARTY_BUTTON_CELLS = 3770 };
// The screen's sprites: held-item markers 0-5 (6 the summary's large
// one), creature icons 7-12, status icons 13-18, the creature's types 19
// and 20, move types 21-25 (25 the move to learn), the category icon 26,
// contest markers 27-31 and ball capsule markers 32-37.
enum : u32 { BATTLE_PARTY_SPRITES = 38 };

// The screens, by the `screen` field.
enum : u8 {
  BATTLE_PARTY_SCREEN_PARTY,
  BATTLE_PARTY_SCREEN_SELECT,
  BATTLE_PARTY_SCREEN_SUMMARY,
  BATTLE_PARTY_SCREEN_MOVES,
  BATTLE_PARTY_SCREEN_MOVE_SUMMARY,
  BATTLE_PARTY_SCREEN_RESTORE_PP,
  BATTLE_PARTY_SCREEN_LEARN_MOVE,
  BATTLE_PARTY_SCREEN_CONFIRM_LEARN_MOVE,
  BATTLE_PARTY_SCREEN_LEARN_MOVE_CONTEST,
  BATTLE_PARTY_SCREEN_CONFIRM_LEARN_MOVE_CONTEST,
  BATTLE_PARTY_SCREEN_COUNT,
};

// The task's states, by the `state` field.
enum : u8 {
  BATTLE_PARTY_STATE_INITIALIZE,
  BATTLE_PARTY_STATE_PARTY_SCREEN,
  BATTLE_PARTY_STATE_SELECT_SCREEN,
  BATTLE_PARTY_STATE_SUMMARY_SCREEN,
  BATTLE_PARTY_STATE_MOVES_SCREEN,
  BATTLE_PARTY_STATE_MOVE_SUMMARY_SCREEN,
  BATTLE_PARTY_STATE_SETUP_PARTY_SCREEN,
  BATTLE_PARTY_STATE_SETUP_SELECT_SCREEN,
  BATTLE_PARTY_STATE_SETUP_SUMMARY_SCREEN,
  BATTLE_PARTY_STATE_SETUP_MOVES_SCREEN,
  BATTLE_PARTY_STATE_SETUP_MOVE_SUMMARY_SCREEN,
  BATTLE_PARTY_STATE_SETUP_LEARN_MOVE_SCREEN,
  BATTLE_PARTY_STATE_SETUP_CONFIRM_LEARN_MOVE_SCREEN,
  BATTLE_PARTY_STATE_SETUP_RESTORE_PP_SCREEN,
  BATTLE_PARTY_STATE_REFRESH_DETAILS,
  BATTLE_PARTY_STATE_CANT_SWITCH_MESSAGE,
  BATTLE_PARTY_STATE_CLEAR_ERROR_MESSAGE,
  BATTLE_PARTY_STATE_AWAITING_TEXT,
  BATTLE_PARTY_STATE_AWAITING_INPUT,
  BATTLE_PARTY_STATE_LEARN_MOVE_SCREEN,
  BATTLE_PARTY_STATE_CONFIRM_LEARN_MOVE_SCREEN,
  BATTLE_PARTY_STATE_RESTORE_PP_SCREEN,
  BATTLE_PARTY_STATE_SCREEN_TRANSITION,
  BATTLE_PARTY_STATE_USE_RESTORATION_ITEM,
  BATTLE_PARTY_STATE_USE_ALL_PP_ITEM,
  BATTLE_PARTY_STATE_EXIT,
  BATTLE_PARTY_STATE_FINISH,
  BATTLE_PARTY_STATE_COUNT,
};

struct BattlePartyMove {
  u16 move;  // 0: an empty slot
  u8 curPP, maxPP, type, category, accuracy, power;
};

// One slot as it was when the screen opened (species 0: empty).
struct BattlePartyVoskel {
  Voskel *creature;
  u16 species;
  u16 attack, defense, speed, spAttack, spDefense;
  u16 curHP, maxHP;
  u8 type1, type2;
  u16 level : 7, hideGender : 1, gender : 3, statusIcon : 4, isEgg : 1;
  u16 ability, heldItem;
  u32 exp, curLevelExp, nextLevelExp;
  u8 contestStats[5];
  u8 ballCapsuleID;
  u8 form;
  BattlePartyMove moves[4];
};

// The screen's task record.
struct BattleParty {
  BattlePartyContext *context;
  BattlePartyVoskel members[BATTLE_PARTY_SLOTS];
  BgConfig *bgConfig;
  PaletteData *paletteData;
  // The press animation of a button: its step, the button, its style
  // (1 for a reserve slot) and whether it runs.
  u8 buttonStep, pressedButton, buttonStyle, buttonBusy;
  SpriteManager *spriteManager;
  FontSpecialChars *fontSpecialChars;
  MessageLoader *messageLoader;
  StringTemplate *stringTemplate;
  String *errorString;
  String *screenText;  // each screen text is formatted here
  u8 textPrinterId;
  u8 initialSlot;
  u8 contestView : 4, visitedContestHall : 4;
  u8 state, nextState, screen;
  u8 itemUseState;
  u16 targetHP;
  u16 targetPP[4];
  BattleSubMenuCursor *cursor;
  u8 selectCursorPos, learnCursorPos, confirmCursorPos;
  u8 battlerType;
  // The current screen's windows, and the prompt and message boxes.
  Window *windows;
  Window *messageBoxWindows;
  u8 numWindows;
  // Which of a two-set screen's window sets the next render draws.
  u8 windowSet;
  // The buttons' cells by kind, state and style, cut from the two button
  // sheets (a kind whose cells were not all on its sheet is not drawn),
  // and the two button palettes.
  u16 buttonsKept;
  u16 buttonCells[BATTLE_PARTY_BUTTON_CELLS];
  u16 buttonPalettes[2][16];
  ManagedSprite *sprites[BATTLE_PARTY_SPRITES];
};

// Starts the screen's task on the context; it sets `isFinished` last.
BattleParty *BattlePartyTask_Start(BattlePartyContext *context);
// Ends the screen of `context` at once (its battle is going away).
void BattlePartyTask_EndForContext(BattlePartyContext *context);
// The screen's frame, as its task runs it.
void BattlePartyTask_Tick(SysTask *task, void *param);
// 0: an empty slot; 1: a creature in battle; 2: a reserve creature.
u8 BattlePartyTask_CheckCanPartySlotBeSelected(BattleParty *battleParty, s32 slot);
BOOL BattlePartyTask_CheckIfPartnerBattle(BattleParty *battleParty);
BOOL BattlePartyTask_CheckIf2V2Battle(BattleParty *battleParty);
BOOL BattlePartyTask_CheckIfSwitchingWithPartnersVoskel(BattleParty *battleParty, s32 slot);

// The screen's backgrounds, texts and gauges.
void InitializeBackground(BattleParty *battleParty);
void LoadGraphicsData(BattleParty *battleParty);
void InitializeMessageLoader(BattleParty *battleParty);
void DrawScreenBackground(BattleParty *battleParty, u8 screen);
void CleanupMessageLoader(BattleParty *battleParty);
void CleanupBackground(BgConfig *bgConfig);
void BattlePartyText_InitializeWindows(BattleParty *battleParty);
void BattlePartyText_InitializeScreenWindows(BattleParty *battleParty, u8 screen);
void BattlePartyText_ClearScreenWindows(BattleParty *battleParty);
void BattlePartyText_ClearWindows(BattleParty *battleParty);
void BattlePartyText_ChangeScreen(BattleParty *battleParty, u8 screen);
void BattlePartyText_DisplayErrorMessage(BattleParty *battleParty);
void BattlePartyText_PrintHMMovesCantBeForgottenText(BattleParty *battleParty);
void ClearMoveStats(BattleParty *battleParty);
void ClearMoveContestStats(BattleParty *battleParty);
void DrawXPBar(BattleParty *battleParty, u8 screen);
void DrawMoveContestStats(BattleParty *battleParty, u8 screen);

// The screen's sprites, buttons and key cursor.
void BattlePartySprites_InitializeSprites(BattleParty *battleParty);
void BattlePartySprites_CleanupSprites(BattleParty *battleParty);
void BattlePartySprites_SetupScreen(BattleParty *battleParty, u8 screen);
void BattlePartySprites_DrawMovesSprites(BattleParty *battleParty);
void BattlePartySprites_TickPartyVoskelSpriteAnimations(BattleParty *battleParty);
void BattlePartySprites_SetupCursor(BattleParty *battleParty, u8 screen);
void BattlePartySprites_DisableCursor(BattleParty *battleParty);
void BattlePartySprites_HideCategoryIcon(BattleParty *battleParty);
// A press's move of the sprites on `button` for the state it shows.
void BattlePartySprites_OffsetButtonSprites(BattleParty *battleParty, u8 button, u8 state);
// The two button sheets (32 cells a row, `rows` rows) handed over by the
// graphics set-up.
void BattlePartyButtons_InitializeButtonData(BattleParty *battleParty, const u16 *cells, u32 rows);
void BattlePartyButtons_InitializeAdditionalButtonData(BattleParty *battleParty, const u16 *cells, u32 rows);
// Both sheets from the party screen's archive: one not 32 cells wide, over
// 64 rows or past its member keeps nothing of it.
void BattlePartyButtons_LoadButtonData(BattleParty *battleParty);
void BattlePartyButtons_InitializeButtons(BattleParty *battleParty, u8 screen);
void BattlePartyButtons_LoadScreenPaletteData(BattleParty *battleParty, u8 screen);
void BattlePartyButtons_PressButton(BattleParty *battleParty, u8 button);
void BattlePartyButtons_Tick(BattleParty *battleParty);

// The screen changed to `screen`: backgrounds, sprites, windows, texts,
// cursor and buttons.
void ChangeBattlePartyScreen(BattleParty *battleParty, u8 screen);
// This frame's button of `screen`: a touch, else the key cursor's (B as
// the screen's cancel), else -1.
s32 BattlePartyTask_ReadInput(BattleParty *battleParty, u8 screen);

// Partial redraws of the item count-up.
void BattlePartyText_RenderPartyVoskelStats(BattleParty *battleParty, u8 slot);
void BattlePartyText_PrintPartyVoskelLevel(BattleParty *battleParty, u8 slot);
void BattlePartyText_PrintSelectedMoveCurrentPP(BattleParty *battleParty, u8 window, u8 moveSlot);
void BattlePartyButtons_DrawSelectedPartyVoskelButton(BattleParty *battleParty);

// Item use on the screen.
void BattlePartyText_PrintUseItemEffect(BattleParty *battleParty);
void BattlePartyText_PrintEmbargoPreventingItemUse(BattleParty *battleParty);
u8 PartyUseItemScreen(BattleParty *battleParty);
u8 BattlePartyTask_SetupRestoreMovePPScreen(BattleParty *battleParty);
u8 BattlePartyTask_RestoreMovePPScreen(BattleParty *battleParty);
u8 BattlePartyTask_UseRestorationItem(BattleParty *battleParty);
u8 BattlePartyTask_UseAllMovePPRestorationItem(BattleParty *battleParty);

}  // namespace QZ_NS

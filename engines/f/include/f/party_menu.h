// The party menu: the six members' panels on both screens, chosen from for
// the caller's purpose.
#pragma once
#include "base/qz_types.h"

#include "f/window.h"

namespace QZ_NS {

struct BgConfig;
struct FontSpecialChars;
struct GridMenuCursorPosition;
struct HeightWeightData;
struct ManagedSprite;
struct Menu;
struct MessageLoader;
struct PartyMenuApplication;
struct PartyMenuArgs;
struct SpriteManager;
struct SpriteSystem;
struct String;
struct StringList;
struct StringTemplate;
struct VARC;
struct Voskel;

enum : u32 { HEAP_PARTY_MENU = 12, PARTY_MENU_SLOTS = 6 };

// A step of the menu that gives its next state.
typedef u32 (*PartyMenuCallback)(PartyMenuApplication *app);

// The windows: five per member (name, level, HP numbers, HP bar,
// comment), the two buttons' and the five message windows.
enum : u32 {
  PARTY_MEMBER_WINDOW_NAME = 0,
  PARTY_MEMBER_WINDOW_LEVEL = 1,
  PARTY_MEMBER_WINDOW_HP = 2,
  PARTY_MEMBER_WINDOW_HP_BAR = 3,
  PARTY_MEMBER_WINDOW_COMMENT = 4,
  PARTY_MEMBER_WINDOWS = 5,
  PARTY_MENU_WINDOW_BACK = PARTY_MENU_SLOTS * PARTY_MEMBER_WINDOWS,
  PARTY_MENU_WINDOW_CONFIRM,
  PARTY_MENU_WINDOW_SHORT_MESSAGE,
  PARTY_MENU_WINDOW_MEDIUM_MESSAGE,
  PARTY_MENU_WINDOW_LONG_MESSAGE,
  PARTY_MENU_WINDOW_SUBMENU,
  PARTY_MENU_WINDOW_MOVES,
  PARTY_MENU_WINDOWS,
  PARTY_MENU_HP_BAR_WIDTH = 48,
};

// Cursor positions past the members, and a navigation that leads nowhere.
enum : u8 { PARTY_MENU_POS_CONFIRM = 6, PARTY_MENU_POS_BACK = 7, PARTY_MENU_POS_NONE = 0xFF };

// The flags byte: the slot chosen first for a switch or an HP transfer,
// whether one is chosen, and that the player may not cancel.
enum : u8 { PARTY_MENU_FLAG_FIRST_SLOT = 0x3F, PARTY_MENU_FLAG_FIRST_CHOSEN = 0x40, PARTY_MENU_FLAG_NO_CANCEL = 0x80 };

// A member's statusBits: the status icon index, no gender symbol, the
// gender, eligible for the contest.
enum : u16 {
  PARTY_MEMBER_STATUS_INDEX = 0x0FFF,
  PARTY_MEMBER_NO_GENDER_SYMBOL = 0x1000,
  PARTY_MEMBER_GENDER_SHIFT = 13,
  PARTY_MEMBER_GENDER = 0x6000,
  PARTY_MEMBER_CONTEST_ELIGIBLE = 0x8000,
};

// The panel palette variants; colours 9 and 10 of the first three are the
// HP bar's green, yellow and red.
enum : u8 {
  PARTY_PANEL_NORMAL = 0,
  PARTY_PANEL_PARTNER = 1,
  PARTY_PANEL_FAINTED = 2,
  PARTY_PANEL_SELECTED = 4,
  PARTY_PANEL_SWITCHING = 7,
  PARTY_PANEL_VARIANTS = 8,
};

// A touch button's looks: normal, and the two steps of a press.
enum : u8 { PARTY_TOUCH_BUTTON_NORMAL = 0, PARTY_TOUCH_BUTTON_RELEASING = 1, PARTY_TOUCH_BUTTON_PRESSED = 2 };

// A member panel's frame: 16 x 6 tiles.
constexpr u32 PARTY_PANEL_WIDTH = 16, PARTY_PANEL_HEIGHT = 6, PARTY_PANEL_TILES = PARTY_PANEL_WIDTH * PARTY_PANEL_HEIGHT;

// The three panel frames (the wide first member's, the normal and the
// empty slot's) from the party menu graphics, each PARTY_PANEL_TILES
// entries.
void PartyMenu_LoadMemberPanelTilemaps(u32 heapID, u16 *firstMemberFrame, u16 *normalFrame, u16 *emptyFrame);

// The held-item icon's members of the party menu graphics (characters,
// palette, cells, cell animations), for the other screens that show it.
u32 sub_02081930(void);
u32 sub_02081934(void);
u32 sub_02081938(void);
u32 sub_0208193C(void);

// The caller's record as the menu starts on it: the no-cancel bit taken
// out of `mode` into *noCancel (mode 21 sets it too), a start slot, chosen
// entrants and a move slot out of range made the first slot, empty and
// none. FALSE for a mode the menu does not have: the menu ends at once,
// cancelled, with exit code 0.
BOOL PartyMenu_TakeArgs(PartyMenuArgs *args, BOOL *noCancel);


// The context menu's entries: the plain actions, the field moves (16 +
// their place in the field move table) and the two HP transfers.
enum : u8 {
  PARTY_ACTION_SWITCH = 0,
  PARTY_ACTION_SUMMARY = 1,
  PARTY_ACTION_ITEM = 2,
  PARTY_ACTION_ITEM_GIVE = 3,
  PARTY_ACTION_ITEM_TAKE = 4,
  PARTY_ACTION_MAIL = 5,
  PARTY_ACTION_MAIL_READ = 6,
  PARTY_ACTION_MAIL_TAKE = 7,
  PARTY_ACTION_STORE = 8,
  PARTY_ACTION_QUIT = 9,
  PARTY_ACTION_ENTER = 11,
  PARTY_ACTION_REMOVE = 12,
  PARTY_ACTION_CONTEST_ENTER = 13,
  PARTY_ACTION_SET_SEAL = 14,
  PARTY_ACTION_SPIN_TRADE_SELECT = 15,
  PARTY_ACTION_FIELD_MOVE_FIRST = 16,
  PARTY_ACTION_FLY = 17,
  PARTY_ACTION_HP_TRANSFER_FIRST = 29,
  PARTY_ACTION_HP_TRANSFER_SECOND = 30,
  PARTY_CONTEXT_MENU_MAX_ENTRIES = 8,
  PARTY_FIELD_MOVES = 15,
  PARTY_CONTEXT_LABELS = 16,
  PARTY_FIELD_MOVE_LABELS = 4,
  PARTY_NOT_A_FIELD_MOVE = 255,
};

// 16 + the move's place in the field move table, PARTY_NOT_A_FIELD_MOVE
// for another move.
u8 GetFieldMoveIndex(u16 move);
// The pilot's test switch asking for a Fly entry on the slot.
BOOL RodeReved4_CheatFlyEntry(u8 slot);

// The context menu of the cursor's member for the mode, at most
// PARTY_CONTEXT_MENU_MAX_ENTRIES entries; the start menu's field moves
// have their labels formatted with the moves' names. The count, or 0 for
// the selection modes, whose entries the selection rules give.
u8 PartyMenu_GetContextMenuEntries(PartyMenuApplication *app, u8 *entries);
// The start menu's: Summary, the member's field moves in move-slot order,
// Switch, Item or Mail, Quit; an egg Summary, Switch, Quit; in the battle
// tower's salon Summary, Quit.
u8 GetContextMenuEntriesForPartyVren(PartyMenuApplication *app, u8 *entries);
// The context menu's prompt into the message string.
void PartyMenu_LoadContextMenuPrompt(PartyMenuApplication *app);

// Held items. Giving takes the item out of the bag and gives the form
// rules their say (the held-item-112 rule not on maps 573-583): the
// state after the message, 12 when that rule changed the form, else 11.
// Swapping puts one item into the bag and another on the member, both
// form rules applied everywhere.
u32 UpdateVoskelWithItem(PartyMenuApplication *app, Voskel *zuz, u16 item);
void SwapVoskelItem(PartyMenuApplication *app, Voskel *zuz, u16 intoBag, u16 held);
// The bag's item given to the cursor's member (states 8 and 16): the next
// state, with its message printed.
u32 ProcessItemApplication(PartyMenuApplication *app);
// The swap question's answer (state 10) and what follows a giving's
// message (state 11).
u32 PartyMenu_HandleItemSwapAnswer(PartyMenuApplication *app, BOOL yes);
u32 PartyMenu_EndItemGiving(PartyMenuApplication *app);
// Take from the submenu: the held item back into the bag.
u32 PartyMenu_SelectItemTake(PartyMenuApplication *app);
// Attaching the mail just written (state 14).
u32 PartyMenu_AttachWrittenMail(PartyMenuApplication *app);

// The HP a user of the HP transfer moves gives: a fifth of its maximum,
// refused (0) unless it has more than that left.
u16 PartyMenu_HPTransferAmount(u16 curHP, u16 maxHP);
// The HP transfer started from the context menu on the cursor's member
// (journal index 13 or 14), and its frames (state 30).
u32 PartyMenu_StartFieldMoveHPTransfer(PartyMenuApplication *app, u8 journalIndex);
u32 PartyMenu_HPTransfer(PartyMenuApplication *app);

// The context menu: its labels loaded, drawn for the entries, opened on
// the cursor's member with its prompt (state 2), its input, and what an
// entry does (the next state). The item and mail submenus (state 15).
void PartyMenu_LoadContextMenuLabels(PartyMenuApplication *app);
void PartyMenu_DrawContextMenu(PartyMenuApplication *app, const u8 *entries, u8 n);
u32 PartyMenu_OpenContextMenu(PartyMenuApplication *app);
u32 PartyMenu_HandleContextMenuInput(PartyMenuApplication *app);
u32 PartyMenu_RunAction(PartyMenuApplication *app, u8 entry);
u32 PartyMenu_OpenSubmenu(PartyMenuApplication *app, BOOL mail);
u32 PartyMenu_HandleSubmenuInput(PartyMenuApplication *app);
// Mail given to the cursor's member (mode 14), a ball seal set (mode 15),
// and a seal's question before the day-care or a trade takes the member.
u32 PartyMenu_GiveMail(PartyMenuApplication *app);
// Take from the mail submenu: into the mail storage, or else, asked
// again, into the bag as an item.
u32 PartyMenu_SelectMailTake(PartyMenuApplication *app);
u32 PartyMenu_SetBallCapsule(PartyMenuApplication *app);
u32 PartyMenu_SelectBallSeal(PartyMenuApplication *app, BOOL fromContextMenu);
// A field move's entry (index into the field move table): the move's
// check, then either the caller runs it or its refusal is printed.
u32 PartyMenu_SelectFieldMove(PartyMenuApplication *app, u8 index);
// The pilot's record of the context menu's entries.
void RodeReved4_PartyContext(const u8 *entries, u8 count, u8 flyEntry);

// The effect category of an item used on a member.
enum : u8 {
  ITEM_EFFECT_BATTLE_ONLY = 0,
  ITEM_EFFECT_REVIVE_ALL = 1,
  ITEM_EFFECT_LEVEL_UP = 2,
  ITEM_EFFECT_CURE_FIRST = 3,
  ITEM_EFFECT_CURE_ALL = 9,
  ITEM_EFFECT_REVIVE = 10,
  ITEM_EFFECT_RESTORE_HP = 11,
  ITEM_EFFECT_RAISE_EV_FIRST = 12,
  ITEM_EFFECT_LOWER_EV_FIRST = 18,
  ITEM_EFFECT_EVOLUTION = 24,
  ITEM_EFFECT_ONE_MOVE_PP = 25,
  ITEM_EFFECT_ONE_MOVE_PP_FULL = 26,
  ITEM_EFFECT_ALL_MOVES_PP = 27,
  ITEM_EFFECT_NONE = 28,
};
u8 NormalizeItemEffect(u16 item);
// Whether the item revives every fainted member.
BOOL CheckItemSacredAsh(u16 item);
// The result message of a used item, formatted into the message string
// (`extra`: the move, or the effort item's outcome).
void BufferUsedItemMessage(PartyMenuApplication *app, u16 item, u32 extra);

// Teaching the machine's move: the free slot (0-3), or one of these.
enum : u8 { PARTY_TEACH_KNOWN = 253, PARTY_TEACH_SLOTS_FULL = 254, PARTY_TEACH_UNABLE = 255 };
u8 PartyMenu_TeachMove_Check(PartyMenuApplication *app, Voskel *zuz);
// The move into the slot with full PP and no PP ups; a machine (an item
// set) is used up unless it teaches a hidden machine's move, and counts as
// friendship event 4.
void TeachMove(PartyMenuApplication *app, Voskel *zuz, u8 slot);

// The form-change effect of the member under the cursor: started, then
// run a frame at a time, TRUE once it has finished.
void PartyMenuFormChange_Init(PartyMenuApplication *app);
BOOL PartyMenuFormChange_ChangeForm(PartyMenuApplication *app);

// A question in the long message: its text printed, the answers' steps
// kept; the yes/no menu opens once the text is out.
u32 PartyMenu_Ask(PartyMenuApplication *app, PartyMenuCallback yes, PartyMenuCallback no);
// The member's panel texts and status icon redrawn from its record.
void PartyMenu_RedrawMember(PartyMenuApplication *app, u8 slot);

// Using the bag's item on the cursor's member (state 4 after the choice):
// the next state.
u32 ApplyItemEffectOnVoskel(PartyMenuApplication *app);
void PartyMenu_SetItemUseCallback(PartyMenuApplication *app);
u32 PartyMenuCB_UseItem_Basic(PartyMenuApplication *app);
u32 PartyMenuCB_UseItem_RestoreHP(PartyMenuApplication *app);
u32 PartyMenuCB_UseItem_SubtractEVs(PartyMenuApplication *app);
u32 PartyMenuCB_UseItem_RareCandy(PartyMenuApplication *app);
u32 PartyMenuCB_LevelUp(PartyMenuApplication *app);
// Once the text is out and A or B pressed: done, the menu closes.
u32 PartyMenuCB_PrintThenWaitABPress(PartyMenuApplication *app);
// The return from the summary screen's move choice (modes 8 and 7).
u32 PartyMenuCB_LevelMove_Exit(PartyMenuApplication *app);
u32 PartyMenuCB_TeachMove_Exit(PartyMenuApplication *app);
// The revive-all item's sequence (state 7).
u32 PartyMenuCB_HandleSacredAsh(PartyMenuApplication *app);
// The move list of the items acting on one move, and its input (state 6).
void PartyMenu_MoveSelection_Display(PartyMenuApplication *app, s32 prompt);
u32 PartyMenu_HandleMoveSelection(PartyMenuApplication *app);
// Teaching the machine's move to the cursor's member (state 21 after the
// choice), and the move taught over the one chosen to forget (state 22).
u32 PartyMenuCB_TeachMove(PartyMenuApplication *app);
u32 PartyMenu_TeachOverForgottenMove(PartyMenuApplication *app);


// The states of the menu's main loop that the modes start in.
enum : u32 {
  PARTY_MENU_STATE_FADE_IN = 0,
  PARTY_MENU_STATE_MAIN_INPUT = 1,
  PARTY_MENU_STATE_CONTEXT_MENU = 2,
  PARTY_MENU_STATE_WAIT_THEN_INPUT = 3,
  PARTY_MENU_STATE_CHOOSE_FOR_ITEM = 4,
  PARTY_MENU_STATE_ITEM_USE = 5,
  PARTY_MENU_STATE_MOVE_CHOICE = 6,
  PARTY_MENU_STATE_REVIVE_ALL = 7,
  PARTY_MENU_STATE_CHOOSE_FOR_GIFT = 8,
  PARTY_MENU_STATE_SWAP_QUESTION = 9,
  PARTY_MENU_STATE_SWAP_ANSWER = 10,
  PARTY_MENU_STATE_AFTER_GIVING = 11,
  PARTY_MENU_STATE_GIVING_FORM_CHANGE = 12,
  PARTY_MENU_STATE_ATTACH_MAIL = 14,
  PARTY_MENU_STATE_SUBMENU = 15,
  PARTY_MENU_STATE_GIVE_ITEM = 16,
  PARTY_MENU_STATE_AFTER_TAKING = 17,
  PARTY_MENU_STATE_TAKING_FORM_CHANGE = 18,
  PARTY_MENU_STATE_CHOOSE_TO_TEACH = 21,
  PARTY_MENU_STATE_AFTER_MAIL = 20,
  PARTY_MENU_STATE_TEACH_AFTER_FORGET = 22,
  PARTY_MENU_STATE_AFTER_SELECTION_MESSAGE = 23,
  PARTY_MENU_STATE_MESSAGE_WAIT = 24,
  PARTY_MENU_STATE_WAIT_THEN_CLOSE = 25,
  PARTY_MENU_STATE_OPEN_YES_NO = 26,
  PARTY_MENU_STATE_YES_NO = 27,
  PARTY_MENU_STATE_CHOOSE_SWITCH = 28,
  PARTY_MENU_STATE_SWITCHING = 29,
  PARTY_MENU_STATE_HP_TRANSFER = 30,
  PARTY_MENU_STATE_SKY_FORM_CHANGE = 31,
  PARTY_MENU_STATE_CLOSE = 32,
  PARTY_MENU_STATE_NONE = 0xFF,  // stay in the state
};
// One frame of the menu's states between the fades (the member choice,
// the menus, questions, messages and the steps they lead to): the next
// state.
u32 PartyMenu_RunState(PartyMenuApplication *app, u32 state);

// No prompt: the cursor only turns grey.
constexpr s32 PARTY_MENU_NO_PROMPT = -1;

// The state a mode starts in once the fade-in has ended; an item that
// revives every fainted member starts its own sequence. The two modes
// back from the summary screen finish their move instead (their own step).
u32 PartyMenu_FirstState(u8 mode, BOOL revivesAll);
// The first prompt of a mode in the short message window.
s32 PartyMenu_FirstPrompt(u8 mode, BOOL revivesAll);

struct ApplicationManager;
// The application: taken up on the caller's record, a state a frame
// between the fades, taken down; the record is the caller's.
int PartyMenu_Init(ApplicationManager *manager, int *state);
int PartyMenu_Main(ApplicationManager *manager, int *state);
int PartyMenu_Exit(ApplicationManager *manager, int *state);
// The pilot's record of a frame: in the member choice or not, the context
// menu's cursor (-1 for none), the cursor and the mode.
void RodeReved4_PartyMenu(BOOL mainInput, s32 contextCursor, u8 slot, u8 mode);

// The menu's fixed sprites, the first 23 from the templates of the same
// number, then a ball for each slot.
enum : u32 {
  PARTY_SPRITE_CURSOR = 0,
  PARTY_SPRITE_SWITCH_CURSOR = 1,
  PARTY_SPRITE_CONFIRM = 2,
  PARTY_SPRITE_BACK = 3,
  PARTY_SPRITE_STATUS_FIRST = 4,
  PARTY_SPRITE_HELD_ITEM_FIRST = 10,
  PARTY_SPRITE_SEAL_FIRST = 16,
  PARTY_SPRITE_TOUCH_EFFECT = 22,
  PARTY_SPRITE_TEMPLATES = 23,
  PARTY_SPRITE_BALL_FIRST = PARTY_SPRITE_TEMPLATES,
  PARTY_SPRITES = PARTY_SPRITE_BALL_FIRST + PARTY_MENU_SLOTS,
};

// What the menu shows of one slot.
struct PartyMenuMember {
  String *name;
  u16 species;  // 0: the slot is empty
  u16 curHP;    // as shown, counted by the HP animations
  u16 maxHP;
  u16 level;
  u16 heldItem;
  u16 statusBits;
  u8 isEgg;
  u8 form;
  u16 ballSeal;
  u8 panelX, panelY;  // tiles
  s16 iconX, iconY;
  s16 statusX, statusY;
  s16 itemX, itemY;
  ManagedSprite *icon;
  u8 loaded;
};

// The party menu's own record: the parts its panels, cursor and switch
// work on.
struct PartyMenuApplication {
  BgConfig *bgConfig;
  Window windows[PARTY_MENU_WINDOWS];
  // The wide first member's frame, the normal and the empty slot's.
  u16 panelFrames[3][PARTY_PANEL_TILES];
  u16 panelPalettes[PARTY_PANEL_VARIANTS][16];
  PartyMenuArgs *args;
  MessageLoader *messageLoader;  // the party menu's bank
  StringTemplate *strTemplate;
  String *message;  // 256 characters
  String *scratch;  // 256 characters
  FontSpecialChars *specialChars;
  u8 textPrinterId;  // the long message's
  // Shown only while a context menu or the level-up stat box is.
  Window contextWindow;
  Menu *menu;
  // HP transfer counters, or the stats before a level-up.
  u16 scratchValues[6];
  PartyMenuMember members[PARTY_MENU_SLOTS];
  const GridMenuCursorPosition *cursorTable;
  // The switch: slot A (the cursor's) and B (the one chosen first), which
  // of them slides right (odd slots), its step and frame, and the panel
  // areas of layers 2 and 1 for A and B.
  u8 switchSlot[2];
  u8 switchRight[2];
  u8 switchActive;
  u8 switchStep;
  u8 switchFrame;
  u16 switchTiles[4][PARTY_PANEL_TILES];
  u8 touchStep;
  u8 touchSlot;
  u8 flags;
  u8 cursor;     // 0-5 a member, 6 confirm, 7 back
  u8 lastPanel;  // the member the cursor last left
  // The context menu's labels and the field moves' formatted ones.
  String *labels[PARTY_CONTEXT_LABELS + PARTY_FIELD_MOVE_LABELS];
  StringList *list;  // the shown menu's entries
  // What state 5 runs for a used item, and the answers of the question
  // asked; each gives the next state.
  PartyMenuCallback itemUseCallback;
  PartyMenuCallback yesCallback, noCallback;
  u8 nextState;  // after the message wait
  u8 levelUpStep;
  u8 sacredAshStep;
  u8 hpTransferStep;
  u8 journalIndex;  // the HP transfer's journal entry
  // The heights and weights, only for the link selection under a
  // regulation.
  HeightWeightData *heightWeight;
  SpriteSystem *spriteSystem;
  SpriteManager *spriteManager;
  ManagedSprite *sprites[PARTY_SPRITES];
};

// Modes that choose an ordered selection (confirm and back buttons), and
// those that keep to the top screen (no touch buttons, touches ignored).
BOOL PartyMenu_IsSelectionMode(u32 mode);
BOOL PartyMenu_IsTopScreenOnlyMode(u32 mode);

// 1 when the slot has the wide panel: slot 0, or slot 1 in the two-leader
// layouts.
u8 PartyMenu_GetMemberPanelAnim(u8 layoutType, u8 slot);
// The cursor table of the layout and mode: the multi-battle layout's
// first, then the selection modes', the egg choice's, the basic one.
const GridMenuCursorPosition *PartyMenu_CursorTable(u8 mode, u8 layoutType);
// The buttons' texts, each centred in its window: confirm and back in the
// selection modes, back alone in the others, none where the back button
// is hidden (modes 4 and 21).
void PartyMenu_PrintButtonTexts(PartyMenuApplication *app);
// Where the direction pad (0 up, 1 down, 2 left, 3 right) takes the
// cursor, PARTY_MENU_POS_NONE for nowhere.
u8 PartyMenu_CursorTarget(const PartyMenuApplication *app, u8 direction);
// The direction pad and the party balls moving the cursor (TRUE when it
// moved; a touched ball starts its press, which each frame's effect
// update shows).
BOOL PartyMenu_TryHandleDirectionPadInput(PartyMenuApplication *app);
BOOL PartyMenu_TryHandleTouchScreenButtons(PartyMenuApplication *app);
void PartyMenu_UpdateTouchButtonEffect(PartyMenuApplication *app);
// What the member choice's keys and touches came to (state 1), and that
// acted on: the next state. The member choice for an item, a gift or a
// machine (states 4, 8 and 21).
u32 PartyMenu_HandleInput(PartyMenuApplication *app);
u32 PartyMenu_MainInput(PartyMenuApplication *app);
u32 PartyMenu_HandleMemberChoice(PartyMenuApplication *app, u32 state);
// Switching: the first member chosen from the context menu (state 28
// follows), the second chosen or the switch cancelled, and the panels'
// slide out and back (state 29) until the members have changed places.
u32 PartyMenu_SelectSwitch(PartyMenuApplication *app);
void PartyMenu_ResetCursor(PartyMenuApplication *app);
void PartyMenu_PrepareSwitch(PartyMenuApplication *app);
u32 PartyMenu_HandleSwitchChoice(PartyMenuApplication *app);
BOOL PartyMenu_DoSwitch(PartyMenuApplication *app);
// The context menu and the medium message taken away.
void PartyMenu_CloseContextMenu(PartyMenuApplication *app);
// The cursor to a position without a sound: the member left drawn plain
// and remembered, the new one selected.
void PartyMenu_MoveCursorTo(PartyMenuApplication *app, u8 to);

// Whether a member may be chosen for a battle: by the regulation, the
// frontier's list (mode 17), the chosen order, eggs and the level limit
// (a most; the battle hall's a least, the castle's none).
enum : u8 { PARTY_NOT_ELIGIBLE = 0, PARTY_ELIGIBLE = 1, PARTY_CHOSEN = 2 };
u8 PartyMenu_CheckEligibility(PartyMenuApplication *app, u8 slot);
u8 PartyMenu_CheckBattleHallEligibility(PartyMenuApplication *app, u8 slot);
u8 PartyMenu_CheckBattleCastleEligibility(PartyMenuApplication *app, u8 slot);
// The mode's rule: the hall's in mode 22, the castle's in 23, else the
// standard one.
u8 PartyMenu_SelectionEligibility(PartyMenuApplication *app, u8 slot);
// The member's selection comment: its place in the order, or whether it
// may be chosen.
void PartyMenu_PrintSelectionEligibility(PartyMenuApplication *app, u8 slot);
// The selection modes' context menu: Enter or Remove by the rule, then
// Summary and Quit.
u8 PartyMenu_GetSelectionContextMenuEntries(PartyMenuApplication *app, u8 *entries);
// Enter (the member into the first free place, or the full selection's
// message) and Remove (the later ones moved up, every comment redrawn):
// the next state.
u32 PartyMenu_SelectChooseWithLimit(PartyMenuApplication *app);
u32 PartyMenu_PrintAllEligibilities(PartyMenuApplication *app);
// The confirm button: the selection checked (enough entrants, the
// regulation, the facility's species and items), closed or refused.
u32 HandleGameWindowEvent(PartyMenuApplication *app);

// The member whose party ball was pressed this frame on a drawn pixel of
// the touch buttons, -1 for none (and always in the top-screen modes).
s32 PartyMenu_GetTouchScreenPartyBallPressed(PartyMenuApplication *app);
// A slot's 5 x 5 tile party-ball button drawn on the touch layer.
void PartyMenu_DrawTouchButton(PartyMenuApplication *app, u8 slot, u8 style);
// A panel area saved at (x, y) drawn pushed `shift` tiles to the right
// (its right part cut) or to the left (its left part cut).
void PartyMenu_DrawSlidingPanel(BgConfig *bgConfig, u8 layer, const u16 *saved, u8 x, u8 y, u8 shift, BOOL right);

// The 37 windows of the mode and layout, cleared; all of them and the
// context window taken away again.
void PartyMenu_AddWindows(PartyMenuApplication *app);
void PartyMenu_RemoveWindows(PartyMenuApplication *app);
// Every slot's panel loaded and drawn (an empty slot's frame for none)
// with its touch button and the style's texts: the name, level, HP and HP
// bar; or, the HP bar's frame hidden, the name, the level but for an egg,
// and whether the evolution item evolves it, whether it can learn the
// machine's move (or knows it), whether it may enter the contest.
void DrawMemberPanels_Standard(PartyMenuApplication *app);
void DrawMemberPanels_UsingEvoItem(PartyMenuApplication *app);
void DrawMemberPanels_TeachingMove(PartyMenuApplication *app);
void DrawMemberPanels_EnteringContest(PartyMenuApplication *app);
void DrawMemberPanels_SelectingOrder(PartyMenuApplication *app);

// A slot's panel frame at its place in the layout on the frames' layer,
// its HP bar frame hidden or not, in the slot's palette and variant; an
// empty slot's frame in palette 1.
void DrawMemberPanel(PartyMenuApplication *app, u8 slot, BOOL hideHPBarFrame);
void DrawEmptyMemberPanel(PartyMenuApplication *app, u8 slot);

// A switch's panel areas of both slots taken from the frames' and the
// texts' layers; each frame of the slide draws them `shift` tiles out
// (back: the other way round); halfway, the saved frames' HP bar tiles
// are made those of the members they now show.
void PartyMenu_SaveSwitchAreas(PartyMenuApplication *app);
void PartyMenu_DrawSwitchSlide(PartyMenuApplication *app, u8 shift, BOOL back);
void PartyMenu_SwapSwitchHPBarFrames(PartyMenuApplication *app);

// A slot's display record read from its creature; 0 for an empty slot.
BOOL PartyMenu_LoadMember(PartyMenuApplication *app, u8 slot);
// The contest check of a member loaded in the contest mode: bit 15 of its
// status bits.
void CheckContestEligibility(PartyMenuApplication *app, u8 slot);
// A member's texts: the name with its gender symbol (none for an egg or
// a name that carries one), the level (only with no status icon), the
// current HP (and its clearing), the slash with the maximum; and the
// standard panel's texts with the HP bar, only the name for an egg.
void PartyMenu_PrintMemberName(PartyMenuApplication *app, u8 slot);
void PartyMenu_PrintMemberLevel(PartyMenuApplication *app, u8 slot);
void PartyMenu_PrintMemberCurrentHP(PartyMenuApplication *app, u8 slot);
void PartyMenu_ClearMemberHP(PartyMenuApplication *app, u8 slot);
void PartyMenu_PrintMemberMaxHP(PartyMenuApplication *app, u8 slot);
void PartyMenu_DrawMemberPanelData(PartyMenuApplication *app, u8 slot);
// The shown HP numbers and bar of a member redrawn, for the HP counting.
void PartyMenu_RedrawMemberHP(PartyMenuApplication *app, u8 slot);
// A member's HP bar: its length and colour by the shown HP.
void PartyMenu_DrawMemberHealthbar(PartyMenuApplication *app, u8 slot);

// The message windows: the message (loaded first unless the id is -1)
// printed at once in the short and medium ones, at the player's text
// speed in the long one, over the message box frame when asked.
void PartyMenu_PrintShortMessage(PartyMenuApplication *app, s32 messageId, BOOL drawFrame);
void PartyMenu_PrintMediumMessage(PartyMenuApplication *app, s32 messageId, BOOL drawFrame);
void PartyMenu_PrintLongMessage(PartyMenuApplication *app, s32 messageId, BOOL drawFrame);
void PartyMenu_AddLongMessagePrinter(PartyMenuApplication *app);

// The yes/no menu; the level-up stat box of the cursor's member, first
// each stat's rise (the stats then kept as the new ones), then the new
// values; the context window taken away.
void PartyMenu_DrawYesNoChoice(PartyMenuApplication *app);
void PartyMenu_DrawLevelUpStatIncreases(PartyMenuApplication *app);
void PartyMenu_DrawLevelUpNewStatValues(PartyMenuApplication *app);
void PartyMenu_RemoveContextWindow(PartyMenuApplication *app);

// The palette variant a slot's panel shows, and that variant loaded into
// the slot's palette.
u8 PartyMenu_SlotPaletteVariant(PartyMenuApplication *app, u8 slot);
void PartyMenu_UpdateSlotPalette(PartyMenuApplication *app, u8 slot);
// The species icon's animation: still for a fainted member or one being
// switched, 5 for a status condition, else by the HP bar's colour.
u32 PartyMenu_MemberIconAnim(const PartyMenuApplication *app, u8 slot);

// The sprites: the system over both screens with the resource list's
// resources, then the fixed sprites (the cursor, the switch cursor hidden,
// both buttons, the press effect hidden, each slot's status, held-item and
// seal icons hidden); all of them taken away again.
void PartyMenu_InitSpriteResources(PartyMenuApplication *app);
void PartyMenu_InitSprites(PartyMenuApplication *app);
void PartyMenu_CleanupSprites(PartyMenuApplication *app);
// The buttons for the mode: both in the selection modes; else back alone,
// its first look and 8 pixels higher; neither in modes 4 and 21.
void PartyMenu_SetUpButtonSprites(PartyMenuApplication *app);
// A member's icons: its species icon (from the open icon archive) and
// ball at their places; after a form change the icon's pictures and
// palette again; the status icon (none for index 7), the held item (mail
// or another item, none for 0) and the mail marker, the held item and the
// seal placed beside the icon, the seal shown when there is one.
void PartyMenu_DrawMemberSpeciesIcon(PartyMenuApplication *app, u8 slot, s16 x, s16 y, VARC *icons);
void PartyMenu_LoadMemberSpeciesIcon(PartyMenuApplication *app, u8 slot);
void PartyMenu_DrawMemberVoskBall(PartyMenuApplication *app, u8 slot, s16 x, s16 y);
void PartyMenu_DrawMemberStatusCondition(PartyMenuApplication *app, u8 slot, u32 index);
void PartyMenu_DrawMemberHeldItem(PartyMenuApplication *app, u8 slot, u16 item);
void PartyMenu_DrawMemberMail(PartyMenuApplication *app, u8 slot);
void PartyMenu_AlignMemberHeldItem(PartyMenuApplication *app, u8 slot, s16 x, s16 y);
void PartyMenu_AlignMemberBallSeal(PartyMenuApplication *app, u8 slot);
void PartyMenu_DrawMemberBallSeal(PartyMenuApplication *app, u8 slot);
// The seal icon shown for a seal about to be set.
void PartyMenu_ShowMemberBallSeal(PartyMenuApplication *app, u8 slot);
// An empty slot's status, held-item and seal icons hidden.
void PartyMenu_HideMemberIcons(PartyMenuApplication *app, u8 slot);
// Every frame: each loaded member's icon animated by its state, the
// cursor's member hopping; the sprites drawn.
void PartyMenu_UpdateMemberIcons(PartyMenuApplication *app);
void PartyMenu_DrawSprites(PartyMenuApplication *app);
// The cursor sprite on a position (hidden on the buttons), in its grey
// palette or its own.
void PartyMenu_UpdateCursor(PartyMenuApplication *app, u8 position, BOOL greyPalette);
void PartyMenu_PlaceCursor(PartyMenuApplication *app, u8 position);
void PartyMenu_SetCursorGrey(PartyMenuApplication *app, BOOL grey);
// A position drawn selected or not: a member's icon 2 pixels down and
// right and its ball open, a button pressed.
void PartyMenu_SelectPosition(PartyMenuApplication *app, u8 position, BOOL selected);
// The switch cursor over the cursor's member, or hidden; the cursor
// sprite shown or hidden.
void PartyMenu_ShowSwitchCursor(PartyMenuApplication *app, BOOL shown);
void PartyMenu_ShowCursor(PartyMenuApplication *app, BOOL shown);
// A slot's icons, status, held item, seal and ball moved by dx pixels (the
// icon's, status's and held item's places move along).
void PartyMenu_MoveMemberSprites(PartyMenuApplication *app, u8 slot, s16 dx);
// A slot's species icon showing the creature's pictures and the slot's
// member's palette, once two members' records have changed places.
void PartyMenu_ShowMemberIconOf(PartyMenuApplication *app, u8 slot, Voskel *zuz);
// The press effect at a touched button's centre on the touch screen,
// started again; each frame it runs one frame and hides on its third.
void PartyMenu_InitTouchButtonEffect(PartyMenuApplication *app, s16 x, s16 y);
void PartyMenu_TickTouchButtonEffect(PartyMenuApplication *app);

}  // namespace QZ_NS

// The battle party list: the lower-screen application in which the player
// picks a creature (switch, fainted replacement, an item's target) or a move
// (to forget, or only to read its data). The caller fills a BPlistSetup,
// starts the list as a task and polls the done flag.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"
#include "m2/bapp_tool.h"

namespace QZ_NS {

struct GameData;
struct VoskParty;
struct PartyVsk;
struct QJL_Font;
struct QJL_TCBMgr;
struct QJL_TCB;
struct QJL_TCBExMgr;
struct PaletteFade;
struct QJL_MsgData;
struct QJL_WordSet;
struct QJL_StrBuf;
struct PrintQueue;
struct PrintStream;
struct BmpWin;
struct ClActUnit;
struct ClActor;
struct CursorMove;
struct BGWinFrame;

enum : u32 {
  BPLIST_SLOTS = 6,
  BPLIST_RESULTS = 3,
  BPLIST_CHOSEN_BEFORE = 2,
  BPLIST_EMBARGO_FLAGS = 8,
  BPLIST_MOVES = 4,
  BPLIST_PAGES = 9,
  BPLIST_PAGE_WINDOWS = 22,
  BPLIST_FIXED_WINDOWS = 2,
  BPLIST_ACTORS = 41,
  BPLIST_UNIT_ACTORS = 45,  // the list's actors and the cursor's four corners
  BPLIST_CHR_RES = 26,
  BPLIST_PAL_RES = 6,
  BPLIST_CEL_RES = 6,
  BPLIST_BUTTONS = 32,
  BPLIST_BUTTON_STORE = 4096,  // cells of the cut button maps
  BPLIST_STRBUF = 512,
  BPLIST_PRINT_QUEUE = 2048,
  BPLIST_TASK_PRIORITY = 100,
  BPLIST_STATES = 34,
};

// Modes (what the list was started for).
enum : u8 {
  BPLIST_MODE_SELECT = 0,     // a switch as the turn's action
  BPLIST_MODE_FORCED = 1,     // a mid-turn switch that cannot be cancelled
  BPLIST_MODE_FAINTED = 2,    // replacing fainted creatures at the turn's end
  BPLIST_MODE_ITEM = 3,       // the target of a bag item
  BPLIST_MODE_FORGET = 4,     // a move to forget for a new one
  BPLIST_MODE_MOVE_INFO = 5,  // reading a creature's moves
};

// Pages.
enum : u8 {
  BPLIST_PAGE_PARTY = 0,
  BPLIST_PAGE_SELECTED = 1,
  BPLIST_PAGE_SUMMARY = 2,
  BPLIST_PAGE_MOVES = 3,
  BPLIST_PAGE_MOVE_INFO = 4,
  BPLIST_PAGE_PP_RESTORE = 5,
  BPLIST_PAGE_FORGET = 6,
  BPLIST_PAGE_CONFIRM = 7,
  BPLIST_PAGE_POSITION = 8,
};

// Cursor positions that several pages share.
enum : u8 {
  BPLIST_POS_BACK = 6,  // the party and position pages' Back; also "nothing chosen"
  BPLIST_POS_NONE = 6,
  BPLIST_SEL_SWITCH = 0,
  BPLIST_SEL_SUMMARY = 1,
  BPLIST_SEL_MOVES = 2,
  BPLIST_SEL_BACK = 3,
  BPLIST_SUM_PREV = 0,
  BPLIST_SUM_NEXT = 1,
  BPLIST_SUM_MOVES = 2,
  BPLIST_SUM_BACK = 3,
  BPLIST_MOVES_PREV = 4,
  BPLIST_MOVES_NEXT = 5,
  BPLIST_MOVES_SUMMARY = 6,
  BPLIST_MOVES_BACK = 7,
  BPLIST_INFO_BACK = 4,
  BPLIST_PP_BACK = 4,
  BPLIST_FORGET_NEW = 4,
  BPLIST_FORGET_BACK = 5,
  BPLIST_CONFIRM_FORGET = 0,
  BPLIST_CONFIRM_BACK = 1,
  BPLIST_MOVE_NEW = 4,  // move slot of the move to learn
  BPLIST_RESULT_NONE = 255,
  BPLIST_SWAP_EMPTY = 255,
};

// States of the list's task.
enum : u32 {
  BPLIST_ST_INIT = 0,
  BPLIST_ST_START_WIPE = 1,
  BPLIST_ST_WAIT_WIPE = 2,
  BPLIST_ST_PARTY = 3,
  BPLIST_ST_SELECTED = 4,
  BPLIST_ST_SUMMARY = 5,
  BPLIST_ST_MOVES = 6,
  BPLIST_ST_MOVE_INFO = 7,
  BPLIST_ST_POSITION = 8,
  BPLIST_ST_SWAP_ANM = 9,
  BPLIST_ST_CLOSE_SWAP_MSG = 10,
  BPLIST_ST_TO_PAGE0 = 11,
  BPLIST_ST_TO_PAGE1 = 12,
  BPLIST_ST_TO_PAGE2 = 13,
  BPLIST_ST_TO_PAGE3 = 14,
  BPLIST_ST_TO_PAGE4 = 15,
  BPLIST_ST_TO_PAGE6 = 16,
  BPLIST_ST_TO_PAGE7 = 17,
  BPLIST_ST_TO_PAGE5 = 18,
  BPLIST_ST_TO_PAGE8 = 19,
  BPLIST_ST_REDRAW_PAGE = 20,
  BPLIST_ST_OPEN_SWITCH_MSG = 21,
  BPLIST_ST_CLOSE_MSG = 22,
  BPLIST_ST_PRINT_MSG = 23,
  BPLIST_ST_WAIT_MSG_KEY = 24,
  BPLIST_ST_FORGET = 25,
  BPLIST_ST_CONFIRM = 26,
  BPLIST_ST_HM_MSG = 27,
  BPLIST_ST_PP_RESTORE = 28,
  BPLIST_ST_WAIT_BUTTON = 29,
  BPLIST_ST_MOVE_INFO_ONLY = 30,
  BPLIST_ST_START_EXIT = 31,
  BPLIST_ST_WAIT_FADE_OUT = 32,
  BPLIST_ST_END = 33,
};

// Buttons (indices of the button table).
enum : u8 {
  BPLIST_BTN_PLATE = 0,  // 0-5 by display position
  BPLIST_BTN_BACK = 6,
  BPLIST_BTN_SWITCH = 7,
  BPLIST_BTN_SUMMARY1 = 8,
  BPLIST_BTN_SUMMARY3 = 9,
  BPLIST_BTN_MOVES1 = 10,
  BPLIST_BTN_MOVES2 = 11,
  BPLIST_BTN_PREV = 12,
  BPLIST_BTN_NEXT = 13,
  BPLIST_BTN_MOVE = 14,       // 14-17 moves page
  BPLIST_BTN_PP_MOVE = 18,    // 18-21 PP restore page
  BPLIST_BTN_FORGET_MOVE = 22,  // 22-26 forget page
  BPLIST_BTN_FORGET = 27,
  BPLIST_BTN_TAB = 28,  // 28-31 move tabs
};

// Window indices of the two fixed windows.
enum : u8 { BPLIST_WIN_INFO = 0, BPLIST_WIN_MSG = 1 };

// The caller's request and the list's results. Field roles by mode.
struct BPlistSetup {
  GameData *gameData;  // for the hidden-machine test
  VoskParty *party;
  VoskParty *allyParty;  // the multi-battle partner's, else null
  QJL_Font *font;
  HeapID heap;
  u32 battleStyle;  // not read by the list
  u32 commMulti;    // 1: three own and three partner creatures
  u8 multiTrainerIndex;
  u8 preselected[BPLIST_CHOSEN_BEFORE];  // party slots chosen for earlier battle positions this turn, 6 none
  u8 listType;                           // the mode
  u8 selectedIndex;  // in: first display position; out: the last chosen one, 6 none
  u8 firstCursor;    // the battle position that the choice fills (modes 0 and 1)
  u8 frontCount;     // the player's creatures standing in battle, 1-3
  u16 item;          // mode 3
  u16 option;        // modes 0-2: the creature to be replaced can't leave; mode 4: the move to learn
  QJL_TCBMgr *tasks;
  PaletteFade *paletteFade;
  u32 quitRequest;
  u32 immediateEnd;
  u8 noItem[BPLIST_EMBARGO_FLAGS];  // mode 3: the slot is under Embargo
  u32 soundFlag;
  u8 *keyCursorFlag;
  u8 results[BPLIST_RESULTS];  // party slot per battle position, 255 none; mode 3: entry 0 the target
  u8 selectedMoveSlot;         // mode 5 in: the move shown first; modes 3, 4 out (4 = nothing forgotten)
  u8 finished;                 // the done flag
};

struct BPlistMove {
  u16 id;  // 0 no move (the rest stays 0)
  u8 pp;
  u8 maxPp;
  u8 type;
  u8 category;
  u8 accuracy;  // 0 when it always hits
  u8 power;
};

enum : u16 {
  BPLIST_FLAG_LEVEL = 0x7F,
  BPLIST_FLAG_NO_SEX_MARK = 0x80,
  BPLIST_FLAG_SEX_SHIFT = 8,
  BPLIST_FLAG_SEX = 0x700,
  BPLIST_FLAG_STATUS_SHIFT = 11,
  BPLIST_FLAG_STATUS = 0x7800,
  BPLIST_FLAG_EGG = 0x8000,
};

// A creature's snapshot, taken once at start.
struct BPlistSlot {
  PartyVsk *creature;  // null for an empty slot
  u16 species;         // 0 empty
  u16 attack, defense, speed, spAttack, spDefense;
  u16 hp, maxHp;
  u8 type1, type2;
  u16 flags;  // BPLIST_FLAG_*
  u16 ability;
  u16 heldItem;
  u32 exp;
  u32 expFloor;  // experience at which the level began
  u32 expNext;   // experience of the next level; the floor at level 100
  u32 form;
  BPlistMove moves[BPLIST_MOVES];
};

struct BPlistSwap {
  u16 target;  // 255 empty
  u16 origin;
};

struct BPlistButtonAnm {
  u8 running : 1;
  u8 variant : 3;
  u8 button;
  u8 step;
  u8 counter;
};

struct BPlistWork {
  BPlistSetup *setup;
  BPlistSlot slots[BPLIST_SLOTS];
  u8 order[BPLIST_SLOTS];  // display position -> party slot
  QJL_TCB *task;
  QJL_TCBExMgr *tcbEx;  // runs the message printer
  PaletteFade *fade;

  // text
  QJL_Font *numFont;  // the plate numbers'
  QJL_MsgData *msg;
  QJL_WordSet *wordSet;
  QJL_StrBuf *strBuf;  // prepared messages
  PrintQueue *queue;
  PrintStream *stream;  // the running message printer, or null

  // windows
  BAppToolWin fixedWin[BPLIST_FIXED_WINDOWS];
  BAppToolWin pageWin[BPLIST_PAGE_WINDOWS];
  u8 pageWinCount;
  BmpWin *dummyWin;
  u8 dummyToggle : 1;

  // actors and buttons
  ClActUnit *clUnit;
  ClActor *actors[BPLIST_ACTORS];
  u32 chrRes[BPLIST_CHR_RES];
  u32 palRes[BPLIST_PAL_RES];
  u32 celRes[BPLIST_CEL_RES];
  u16 buttonScrn[BPLIST_BUTTON_STORE];
  u16 savedPalette[16];  // BG palette 12
  BPlistButtonAnm buttonAnm;
  u8 typeSet : 1;
  u8 moveTypeSet : 1;
  u8 categorySet : 1;

  // state
  u32 state;
  u32 nextState;  // where the button and message waits continue
  u8 page;
  u8 pageStep : 4;
  u8 infoFramePending : 4;

  // cursor
  CursorMove *cursor;
  BAppCursor *appCursor;
  u32 keyCursorShown;
  u8 selectedButton;  // remembered on the selected page
  u8 forgetPos;       // remembered on the forget page

  u8 clearMsgOnKey;
  u8 msgKeyLatch;

  // the fainted replacement's placement and undo
  u8 swapOrigin;
  u8 swapPos[2];
  u8 swapStep;
  BPlistSwap swapStack[2];
  BGWinFrame *swapFrames;

  u32 initialised;
};

// ---- the list (start, pages, state machine)
BPlistWork *BPlistMain_Start(BPlistSetup *setup);
void BPlistMain_DrawExpBar(BPlistWork *wk);

// ---- its rules
void BPlistMain_InitOrder(BPlistWork *wk);
u8 BPlistMain_GetPartySlot(const BPlistWork *wk, u32 pos);
BOOL BPlistMain_IsMulti(const BPlistWork *wk);
BOOL BPlistMain_IsPartnerSlot(const BPlistWork *wk, u32 slot);
BOOL BPlistMain_IsInBattle(const BPlistWork *wk, u32 pos);
u32 BPlistMain_CheckPos(const BPlistWork *wk, u32 pos);  // 0 empty, 1 in battle, 2 reserve
BOOL BPlistMain_IsEgg(const BPlistWork *wk);
BOOL BPlistMain_IsBattlePos(const BPlistWork *wk, u32 number);
BOOL BPlistMain_IsSlotChosen(const BPlistWork *wk, u32 slot);
BOOL BPlistMain_IsChosen(const BPlistWork *wk, u32 pos);
u32 BPlistMain_GetSwitchError(const BPlistWork *wk);
BOOL BPlistMain_CanSwitch(BPlistWork *wk);
BOOL BPlistMain_HasTwoFainted(const BPlistWork *wk);
void BPlistMain_ChooseFaintedPos(BPlistWork *wk);
BOOL BPlistMain_CanPlace(BPlistWork *wk);
void BPlistMain_PushSwap(BPlistWork *wk, u32 target, u32 origin);
BOOL BPlistMain_PopSwap(BPlistWork *wk, u32 *target, u32 *origin, BOOL remove);
void BPlistMain_SetChosenSlot(BPlistWork *wk, u32 target, u32 origin);
void BPlistMain_SwapOrder(BPlistWork *wk, u32 a, u32 b);
BOOL BPlistMain_HasReserve(const BPlistWork *wk);
u8 BPlistMain_GetNextPos(const BPlistWork *wk, u32 pos, s32 step);
u32 BPlistMain_SelectItemTarget(BPlistWork *wk);
void BPlistMain_ClearChosen(BPlistWork *wk);

// ---- windows and text
void BPlistBmp_Init(BPlistWork *wk);
void BPlistBmp_CreatePageWindows(BPlistWork *wk, u32 page);
void BPlistBmp_FreePageWindows(BPlistWork *wk);
void BPlistBmp_Exit(BPlistWork *wk);
void BPlistBmp_DrawPage(BPlistWork *wk, u32 page);
void BPlistBmp_TransferPage(BPlistWork *wk, u32 page);
void BPlistBmp_DrawInfoFrame(BPlistWork *wk);
void BPlistBmp_FlushWindows(BPlistWork *wk);
void BPlistBmp_OpenMessage(BPlistWork *wk);
void BPlistBmp_PrintMessage(BPlistWork *wk);
void BPlistBmp_SetEmbargoMessage(BPlistWork *wk);
void BPlistBmp_PrintInfo9(BPlistWork *wk);
void BPlistBmp_PrintInfo10(BPlistWork *wk);

// ---- buttons, actors, cursor and the swap animation
void BPlistAnm_CutButtonScrn(BPlistWork *wk, const u16 *screen);
void BPlistAnm_CutPageScrn(BPlistWork *wk, const u16 *screen);
void BPlistAnm_PutPageButtons(BPlistWork *wk, u32 page);
void BPlistAnm_PutReturnButton(BPlistWork *wk);
void BPlistAnm_RestorePalette(BPlistWork *wk);
void BPlistAnm_StartButtonAnm(BPlistWork *wk, u32 button);
void BPlistAnm_MainButtonAnm(BPlistWork *wk);
void BPlistObj_Init(BPlistWork *wk);
void BPlistObj_SetPage(BPlistWork *wk, u32 page);
void BPlistObj_ShowMoveTypes(BPlistWork *wk);
void BPlistObj_UpdateVoskIconAnims(BPlistWork *wk);
void BPlistObj_MovePlate(BPlistWork *wk, u32 pos, s32 dx);
void BPlistObj_SwapPlates(BPlistWork *wk, u32 a, u32 b);
void BPlistObj_Exit(BPlistWork *wk);
void BPlistCursor_Create(BPlistWork *wk, u32 page, u32 pos);
void BPlistCursor_ChangePage(BPlistWork *wk, u32 page, u32 pos);
void BPlistCursor_Delete(BPlistWork *wk);
BOOL BPlistMain_SwapPlatesAnm(BPlistWork *wk);

} // namespace QZ_NS

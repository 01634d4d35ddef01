// The battle bag: the lower-screen item picker the battle view starts as a
// task. Four battle pockets of up to 36 items, three pages (pockets, items,
// the chosen item), the item shooter's list and the capture demo's.
#pragma once
#include "base/qz_types.h"
#include "m2/btlv_core.h"
#include "m2/heap.h"

namespace QZ_NS {

struct BmpWin;
struct BGWinFrame;
struct BtlvFingerCursor;
struct ClActUnit;
struct ClActor;
struct CursorMove;
struct CursorMoveData;
struct PaletteFade;
struct PrintQueue;
struct PrintStream;
struct QJL_MsgData;
struct QJL_StrBuf;
struct QJL_TCB;
struct QJL_TCBExMgr;
struct QJL_WordSet;
struct QJL_BGSysHeader;

// The caller's record: what the battle view core fills and reads back.
typedef BtlvBagParam BBagSetup;

enum : u32 {
  BBAG_POCKETS = 4,
  BBAG_POCKET_ITEMS = 36,
  BBAG_PAGE_SLOTS = 6,
  BBAG_LIST_ITEMS = BBAG_POCKETS * BBAG_POCKET_ITEMS,
  BBAG_SHOOTER_ITEMS = 46,
  BBAG_SCAN_POCKETS = 3,
  BBAG_POCKET_BITS = 4,
  BBAG_BACK_POCKET = 4,  // the pocket result when the player backed out
  BBAG_BALL_POCKET = 2,
  BBAG_PAGE_WINDOWS = 35,
  BBAG_BUTTONS = 14,
  BBAG_ACTORS = 63,
  BBAG_CHAR_RES = 9,
  BBAG_PLTT_RES = 9,
  BBAG_CELL_RES = 3,
  BBAG_STR_CHARS = 512,
  BBAG_MSG_ARC = 2,
  BBAG_MSG_FILE = 1,
  BBAG_GFX_ARC = 98,
  BBAG_CURSOR_ARC = 11,
  BBAG_POCKET_BITS_ARC = 228,
  BBAG_TASK_PRIORITY = 100,
  BBAG_WINDOW_END = 255,
  BBAG_FADE_SUB_BG = 1,  // the palette fade's slots of the lower screen
  BBAG_FADE_SUB_OBJ = 3,
};

enum : u32 { BBAG_MODE_NORMAL = 0, BBAG_MODE_SHOOTER = 1, BBAG_MODE_DEMO = 2, BBAG_MODE_BALLS = 3 };
enum : u8 { BBAG_PAGE_POCKETS = 0, BBAG_PAGE_ITEMS = 1, BBAG_PAGE_CHOSEN = 2 };

// Why a ball cannot be thrown (the record's ball restriction).
enum : u8 {
  BBAG_BALL_OK = 0,
  BBAG_BALL_BARRED = 1,
  BBAG_BALL_TWO_FOES = 2,
  BBAG_BALL_NOT_FIRST = 3,
  BBAG_BALL_HIDDEN = 4,
  BBAG_BALL_NO_CATCH = 5,
};

// The states of the bag's task, in table order.
enum : u8 {
  BBAG_ST_INIT,
  BBAG_ST_INIT_LAUNCHER,
  BBAG_ST_START_WIPE,
  BBAG_ST_WAIT_WIPE,
  BBAG_ST_POCKET_PAGE,
  BBAG_ST_ITEM_PAGE,
  BBAG_ST_USE_PAGE,
  BBAG_ST_TO_PAGE0,
  BBAG_ST_TO_PAGE1,
  BBAG_ST_TO_PAGE2,
  BBAG_ST_WAIT_PAGE_PRINT,
  BBAG_ST_STEP_PAGE,
  BBAG_ST_WAIT_STEP_PAGE,
  BBAG_ST_CLOSE_MESSAGE,
  BBAG_ST_PRINT_MESSAGE,
  BBAG_ST_WAIT_MESSAGE_KEY,
  BBAG_ST_WAIT_BUTTON_ANM,
  BBAG_ST_DEMO,
  BBAG_ST_START_EXIT,
  BBAG_ST_WAIT_FADE_OUT,
  BBAG_ST_EXIT,
};

// Button indices.
enum : u8 {
  BBAG_BTN_POCKET0 = 0,
  BBAG_BTN_SLOT0 = 4,
  BBAG_BTN_BACK = 10,
  BBAG_BTN_PREV = 11,
  BBAG_BTN_NEXT = 12,
  BBAG_BTN_USE = 13,  // the last used item on the pocket page
};

// Messages of the bag's file that the rules name.
enum : u32 {
  BBAG_MSG_TWO_FOES = 44,
  BBAG_MSG_BARRED = 45,
  BBAG_MSG_HIDDEN = 47,
  BBAG_MSG_NO_ENERGY = 49,
  BBAG_MSG_NOT_HERE = 50,
  BBAG_MSG_NOT_FIRST = 51,
  BBAG_MSG_NO_CATCH = 52,
};

struct BBagItemSlot {
  u16 item;
  u16 count;
};

// A page window: the bitmap window and whether its text still waits to go up.
struct BBagWindow {
  BmpWin *win;
  u32 pending;
};

struct BBagButtonAnm {
  u8 phase, counter, button, running;
};

struct BBagWork {
  BBagSetup *setup;
  QJL_TCBExMgr *tasks;  // the message printer's
  PaletteFade *fade;
  QJL_MsgData *msg;
  QJL_WordSet *words;
  QJL_StrBuf *str;
  QJL_StrBuf *expand;
  PrintQueue *queue;
  PrintStream *printer;
  QJL_TCB *task;
  // The screen side.
  BmpWin *msgWin;
  BBagWindow windows[BBAG_PAGE_WINDOWS];
  u8 slotBank;
  const u8 *pageWindows;  // the current page's window list, ended by 255
  CursorMove *cursor;
  void *appCursor;  // the battle-app cursor
  BtlvFingerCursor *finger;
  BGWinFrame *buttons;
  BBagButtonAnm anm;
  ClActUnit *unit;
  ClActor *actors[BBAG_ACTORS];
  s32 charRes[BBAG_CHAR_RES];
  s32 plttRes[BBAG_PLTT_RES];
  s32 cellRes[BBAG_CELL_RES];
  u8 buttonPalette[BBAG_BUTTONS];  // the palette each button was last given
  u16 buttonsShown;                // a bit per button on screen
  // The lists and the flow.
  BBagItemSlot items[BBAG_LIST_ITEMS];
  u8 state, nextState;
  u8 page;
  u8 pocket;
  s8 pageStep;
  u8 itemCount[BBAG_POCKETS];
  u8 lastPage[BBAG_POCKETS];
  u8 demoStep;
  u16 lastItem, lastPocket;
  u32 keyCursorShown;
  u32 initialised;
  u32 usedMessage;  // the last refusal the use check showed
};

// The bag's operations.
void BBagMain_Start(BBagSetup *setup);
void BBagMain_Task(QJL_TCB *task, void *work);
BOOL BBagMain_CheckUse(BBagWork *w);
BOOL BBagMain_Exit(BBagWork *w);
void BBagMain_InitBG(BBagWork *w);
void BBagMain_LoadGraphics(BBagWork *w);
void BBagMain_InitText(BBagWork *w);
void BBagMain_ExitText(BBagWork *w);
void BBagMain_ExitBG(BBagWork *w);
void BBagMain_ScrollPage(BBagWork *w, u32 page);
void BBagMain_ChangePage(BBagWork *w, u32 page);

void BBagItem_MakePocketLists(BBagWork *w);
void BBagItem_MakeShooterList(BBagWork *w);
void BBagItem_MakeDemoList(BBagWork *w);
u16 BBagItem_GetSlotItem(const BBagWork *w, u32 slot);
u16 BBagItem_GetSlotCount(const BBagWork *w, u32 slot);
u32 BBagItem_GetShooterCost(u16 item);
u16 BBagItem_GetShooterItem(u32 index);
void BBagItem_SetCursorToLastItem(BBagWork *w);
void BBagItem_CheckLastItem(BBagWork *w);

// Windows and text.
void BBagBmp_Init(BBagWork *w);
void BBagBmp_Exit(BBagWork *w);
void BBagBmp_DrawPage(BBagWork *w, u32 page);
void BBagBmp_DrawSlots(BBagWork *w);
void BBagBmp_PrintPageNumber(BBagWork *w);
void BBagBmp_TransferPage(BBagWork *w);
void BBagBmp_FlushWindows(BBagWork *w);
void BBagBmp_OpenMessage(BBagWork *w);
void BBagBmp_CloseMessage(BBagWork *w);

// Buttons.
void BBagAnm_CreateButtons(BBagWork *w);
void BBagAnm_DeleteButtons(BBagWork *w);
void BBagAnm_PutPageButtons(BBagWork *w, u32 page);
void BBagAnm_StartButtonAnm(BBagWork *w, u32 button);
void BBagAnm_MainButtonAnm(BBagWork *w);
void BBagAnm_SetButtonPalette(BBagWork *w, u32 button, u8 palette);

// Actors.
void BBagObj_Init(BBagWork *w);
void BBagObj_Exit(BBagWork *w);
void BBagObj_SetPage(BBagWork *w, u32 page);
void BBagObj_ShowCost(BBagWork *w, u32 firstActor, u32 amount, u32 reserved, s16 x, s16 y);

// The key cursor.
void BBagUi_CreateCursor(BBagWork *w);
void BBagUi_DeleteCursor(BBagWork *w);
void BBagUi_ChangeCursorPage(BBagWork *w, u32 page, u32 position);

// The ROM's tables that the rules read.
extern u8 sBBagScanPockets[BBAG_SCAN_POCKETS];
extern u8 sBBagPocketMap[BBAG_POCKET_BITS];

} // namespace QZ_NS

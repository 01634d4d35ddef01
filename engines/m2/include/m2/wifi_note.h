// The Wi-Fi notes: the roster of online friends kept in the friend list
// save block, browsed page by page, with a friend's records, renaming,
// deleting, a friend's code, the player's own code and registering a new
// friend by a typed name and code. Five modes take turns, each a step
// machine; the process pauses 4 frames between two of them.
#pragma once
#include "base/qz_types.h"
#include "m2/app_task_menu.h"
#include "m2/blink_pal_anm.h"
#include "m2/bmpwin.h"
#include "m2/cl_act.h"
#include "m2/font.h"
#include "m2/heap.h"
#include "m2/msgdata.h"
#include "m2/print_queue.h"
#include "m2/print_stream.h"
#include "m2/proc.h"
#include "m2/strbuf.h"
#include "m2/tcb.h"
#include "m2/wordset.h"

namespace QZ_NS {

struct GameData;
struct WifiList;
struct NameEntryParam;
struct CodeInParam;
struct WF_2DCSys;
struct WF_2DCWk;

enum : u32 {
  WIFI_NOTE_HEAP = 52,
  WIFI_NOTE_HEAP_SIZE = 0xC0000,
  WIFI_NOTE_OVERLAY = 203,
  WIFI_NOTE_SUB_OVERLAY = 139,
  WIFI_NOTE_MSG_FILE = 418,
  WIFI_NOTE_ARCHIVE = 62,
  WIFI_NOTE_FRIENDS = 32,
  WIFI_NOTE_PAGES = 4,
  WIFI_NOTE_PLACES = 8,
  WIFI_NOTE_STRING_CHARS = 128,
  WIFI_NOTE_PRINT_WINDOWS = 64,
  WIFI_NOTE_MODE_GAP = 4,
  WIFI_NOTE_NAME_CHARS = 7,
  WIFI_NOTE_CODE_DIGITS = 12,
  WIFI_NOTE_MET_NONE = 255,
  WIFI_NOTE_SPRITE_RES = 6,
  WIFI_NOTE_BAR_SPRITES = 4,
};

// The touch bar's sprites and their sequences.
enum : u32 {
  WIFI_NOTE_BAR_DOWN = 0,
  WIFI_NOTE_BAR_UP = 1,
  WIFI_NOTE_BAR_RETURN = 2,
  WIFI_NOTE_BAR_EXIT = 3,
  WIFI_NOTE_SEQ_RETURN = 9,
  WIFI_NOTE_SEQ_EXIT = 8,
};
// Sprite resources: archive 62's characters, palette and cells, then the
// touch bar's.
enum : u32 {
  WIFI_NOTE_RES_CHARS = 0,
  WIFI_NOTE_RES_PLTT = 1,
  WIFI_NOTE_RES_CELLS = 2,
  WIFI_NOTE_RES_BAR_CHARS = 3,
  WIFI_NOTE_RES_BAR_PLTT = 4,
  WIFI_NOTE_RES_BAR_CELLS = 5,
};

// Modes.
enum : u32 {
  WIFI_NOTE_MODE_SELECT = 0,
  WIFI_NOTE_MODE_LIST = 1,
  WIFI_NOTE_MODE_CODE_IN = 2,
  WIFI_NOTE_MODE_MY_CODE = 3,
  WIFI_NOTE_MODE_INFO = 4,
  WIFI_NOTE_MODE_END_RETURN = 5,
  WIFI_NOTE_MODE_END_EXIT = 6,
};

// Sound effects.
enum : u16 {
  WIFI_NOTE_SE_CONTINUE = 1351,
  WIFI_NOTE_SE_CURSOR = 1352,
  WIFI_NOTE_SE_DECIDE = 1356,
  WIFI_NOTE_SE_RETURN = 1361,
  WIFI_NOTE_SE_EXIT = 1366,
  WIFI_NOTE_SE_ERASE = 1640,
};

// Messages of file 418.
enum : u32 {
  WIFI_NOTE_MSG_SELECT_TITLE = 0,
  WIFI_NOTE_MSG_LIST_TITLE = 5,
  WIFI_NOTE_MSG_FRIEND_CHOSEN = 12,
  WIFI_NOTE_MSG_INFO_TITLE = 13,
  WIFI_NOTE_MSG_MY_CODE_TITLE = 50,
  WIFI_NOTE_MSG_MY_CODE = 53,
  WIFI_NOTE_MSG_NO_CODE = 54,
  WIFI_NOTE_MSG_ASK_ADD = 55,
  WIFI_NOTE_MSG_BAD_CODE = 56,
  WIFI_NOTE_MSG_ASK_ERASE = 57,
  WIFI_NOTE_MSG_FULL = 58,
  WIFI_NOTE_MSG_KNOWN_CODE = 59,
  WIFI_NOTE_MSG_FRIEND_CODE = 60,
  WIFI_NOTE_MSG_YES = 66,
  WIFI_NOTE_MSG_NO = 67,
  WIFI_NOTE_MSG_NO_FRIEND_CODE = 68,
};

// What registering a typed friend answers.
enum : u32 { WIFI_NOTE_ADD_OK = 0, WIFI_NOTE_ADD_BAD_CODE = 1, WIFI_NOTE_ADD_KNOWN = 2 };

// Made by the caller; the result is written when the notes end: 0 left with
// return, 1 with exit (the caller closes its menu too).
struct WifiNoteParam {
  GameData *gameData;
  s32 result;
  s32 pad[3];
};

struct WifiNoteFriends {
  u32 count;
  u32 metCount;
  u8 slot[WIFI_NOTE_FRIENDS];
  u8 metNumber[WIFI_NOTE_FRIENDS];
};

struct WifiNoteData {
  s32 touch;
  GameData *gameData;
  u8 step;
  u8 nextMode;
  u8 nextStep;
  u8 friendPos;
  WifiNoteFriends friends;
  QJL_StrBuf *name;
  QJL_StrBuf *code;
  u16 *oldName;
  s32 oldNameFlag;
};

struct WifiNoteDraw {
  HeapID heap;
  QJL_WordSet *wordSet;
  QJL_MsgData *msgData;
  QJL_Font *font;
  PrintQueue *printQueue;
  QJL_TCBExMgr *tasks;
  PrintStream *stream;
  s32 continued;
  BmpWin *title;
  QJL_StrBuf *strings[4];
  BmpWin *printWindows[WIFI_NOTE_PRINT_WINDOWS];
  u8 pending[WIFI_NOTE_PRINT_WINDOWS];
  s32 returnAnim, exitAnim;  // frames of the touch bar's press animation left, when it has no sprite
  ClActUnit *unitA, *unitB;  // B: the list's page contents, on its own scrolling renderer
  ClActRenderer *renderer;
  s32 res[WIFI_NOTE_SPRITE_RES];
  ClActor *bar[WIFI_NOTE_BAR_SPRITES];
  void *screenFiles[2], *screens[2];  // the list's and the information page's backgrounds
  BlinkPalAnm *blink[2];              // the selected button's glow, the list's page marker
  s32 built;
};

struct WifiNoteListArea {
  s16 x, y;
  u8 width, height;
  BmpWin *window;
  ClActor *frames[WIFI_NOTE_PLACES];  // a place's frame sprite, none when it shows a friend
  WF_2DCWk *chars[WIFI_NOTE_PLACES];  // a met friend's union appearance
};

struct WifiNoteModeSelect {
  s32 cursor;
  s32 choice;
  s32 flash;
  BmpWin *labels;
  BmpWin *message;
  AppTaskMenuRes *menuRes;
  AppTaskMenu *menu;
};

struct WifiNoteFriendList {
  s16 page, previousPage;
  s16 cursor, lastCursor;
  s32 flashStep;
  s16 flashCount;
  WifiNoteListArea areas[3];
  BmpWin *listWindows[2];
  s16 scrollCount, scrollKind;
  BmpWin *message;
  AppTaskMenuRes *menuRes;
  AppTaskMenu *menu;
  s32 menuKind;
  s32 wait;
  s32 erase;  // frames of the erase effect left, when it has no sprite
  s32 turnPrinted;
  ClActor *eraser;
  ClActor *marker;
  WF_2DCSys *friendSprites;
};

struct WifiNoteCodeIn {
  QJL_ProcMgr *procs;
  NameEntryParam *nameParam;
  CodeInParam *codeParam;
};

struct WifiNoteMyCode {
  BmpWin *text;
  BmpWin *code;
  void *screenFile, *screen;
};

// A clearing area of the information page: its place on BG 3 (from the
// screen areas), the clearing window it writes into and its window group.
struct WifiNoteInfoArea {
  s16 x, y;
  u8 width, height;
  BmpWin *window;
  s32 charOffset;
  u8 windowCount;  // rectangles in `rects`, at most WIFI_NOTE_INFO_GROUP_RECTS
  const u8 *rects;
};

struct WifiNoteFriendInfo {
  s32 moved;
  s32 direction;
  s16 moveWait;
  BmpWin *windows[10];
  BmpWin *clearWindows[2];
  WifiNoteInfoArea areas[3];
  void *screenFiles[4], *screens[4];
  ClActor *trainer;
  s32 trainerRes[3];  // characters, palette, cells; -1 none
};

struct WifiNoteWork {
  s32 mode;
  WifiNoteDraw draw;
  WifiNoteData data;
  WifiNoteParam *param;
  WifiNoteModeSelect modeSelect;
  WifiNoteFriendList friendList;
  WifiNoteCodeIn codeIn;
  WifiNoteMyCode myCode;
  WifiNoteFriendInfo friendInfo;
  QJL_TCB *vblank;
  s32 wait;
};

extern PROC_FUNCTIONS WIFI_NOTE_PROC_FUNCTIONS;
int WifiNote_ProcInit(QJL_Proc *proc, int *seq, void *param, void *work);
int WifiNote_ProcMain(QJL_Proc *proc, int *seq, void *param, void *work);
int WifiNote_ProcExit(QJL_Proc *proc, int *seq, void *param, void *work);

// Modes.
BOOL WifiNoteModeSelect_Main(WifiNoteModeSelect *st, WifiNoteData *data, WifiNoteDraw *draw);
BOOL WifiNoteFriendList_Main(WifiNoteFriendList *st, WifiNoteData *data, WifiNoteDraw *draw, HeapID heap);
BOOL WifiNoteCodeIn_Main(WifiNoteCodeIn *st, WifiNoteData *data, WifiNoteDraw *draw);
BOOL WifiNoteMyCode_Main(WifiNoteMyCode *st, WifiNoteData *data, WifiNoteDraw *draw);
BOOL WifiNoteFriendInfo_Main(WifiNoteFriendInfo *st, WifiNoteData *data, WifiNoteDraw *draw);

// The data shared by the modes.
void WifiNoteData_Init(WifiNoteData *data, GameData *gameData, HeapID heap);
void WifiNoteData_Exit(WifiNoteData *data);
void WifiNoteData_SetNext(WifiNoteData *data, u32 mode, u32 step);
void WifiNoteData_MakeFriends(WifiNoteData *data);
WifiList *WifiNoteData_GetList(WifiNoteData *data);
u32 WifiNoteData_AddFriend(WifiNoteData *data, const QJL_StrBuf *code, const QJL_StrBuf *name);
BOOL WifiNoteData_CanMoveFriend(const WifiNoteData *data, u32 direction);
BOOL WifiNoteData_MoveFriend(WifiNoteData *data, u32 direction);
u64 WifiNote_StrToFriendKey(const QJL_StrBuf *string, BOOL *ok);

// The shared drawing and its operations.
void WifiNoteDraw_Init(WifiNoteDraw *draw, HeapID heap);
void WifiNoteDraw_Exit(WifiNoteDraw *draw);
void WifiNoteDraw_Main(WifiNoteDraw *draw);
void WifiNote_InitDraw(WifiNoteWork *work);
void WifiNote_ExitDraw(WifiNoteWork *work);
BmpWin *WifiNote_CreateWindow(WifiNoteDraw *draw, u32 layer, u8 x, u8 y, u8 width, u8 height, u8 palette, u8 fill);
void WifiNoteDraw_ResetPrintWindows(WifiNoteDraw *draw);
void WifiNoteDraw_Print(WifiNoteDraw *draw, BmpWin *window, u32 msg, s32 x, s32 y, u16 colour);
void WifiNoteDraw_PrintTitle(WifiNoteDraw *draw, u32 msg);
void WifiNoteDraw_ShowTitle(WifiNoteDraw *draw);
void WifiNoteDraw_HideTitle(WifiNoteDraw *draw);
void WifiNoteDraw_SetFriendName(WifiNoteDraw *draw, WifiNoteData *data, u32 slot);
void WifiNoteDraw_SetPlayerName(WifiNoteDraw *draw, WifiNoteData *data);
void WifiNoteDraw_SetFriendCode(WifiNoteDraw *draw, u64 code);
void WifiNoteDraw_StartReturnAnim(WifiNoteDraw *draw);
void WifiNoteDraw_StartExitAnim(WifiNoteDraw *draw);
BOOL WifiNoteDraw_IsButtonAnimating(const WifiNoteDraw *draw);
void WifiNoteDraw_BlinkMain(WifiNoteDraw *draw, u32 which);
void WifiNoteDraw_BlinkRestart(WifiNoteDraw *draw, u32 which);
const void *WifiNoteDraw_GetScreen(const WifiNoteDraw *draw, u32 which);
void WifiNoteDraw_CopyScreen(const void *screen, u32 layer, u8 x, u8 y);
void WifiNoteDraw_ShowArrow(WifiNoteDraw *draw, u32 which, u16 sequence);
void WifiNoteDraw_HideArrows(WifiNoteDraw *draw);
void WifiNote_OpenMessage(WifiNoteDraw *draw, BmpWin *window, u32 msg);
BOOL WifiNote_UpdateStream(WifiNoteDraw *draw);
void WifiNote_CloseMessage(WifiNoteDraw *draw, BmpWin *window);
BOOL WifiNote_IsNextPressed(const WifiNoteData *data);
AppTaskMenu *WifiNote_CreateYesNoMenu(WifiNoteDraw *draw, AppTaskMenuRes *res, u8 row);
s32 WifiNote_UpdateMenu(AppTaskMenu **menu);
void WifiNote_SetBrightness(u32 normal);
void WifiNote_StartWipe(BOOL in);
BOOL WifiNote_KeyToKeyUse(WifiNoteData *data);

} // namespace QZ_NS

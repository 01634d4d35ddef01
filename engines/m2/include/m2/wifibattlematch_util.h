// The battle match screens' common kit: the graphics set of both screens,
// the shared resources with their pulsing colours, the bottom message box,
// the framed list menu, the task runner every match flow is written in, the
// connection icon, and the play records written after a match.
#pragma once
#include "base/qz_types.h"
#include "m2/bg_sys.h"
#include "m2/bmp_menu_list.h"
#include "m2/cl_act.h"
#include "m2/heap.h"

namespace QZ_NS {

struct GameData;
struct QJL_TCB;
struct QJL_Font;
struct QJL_MsgData;
struct QJL_StrBuf;
struct QJL_TCBExMgr;
struct PrintQueue;
struct PrintStream;
struct WaitIcon;
struct KeyCursor;
struct ClActor;

// One layer of a screen set-up: frame, header, mode, initial visibility.
struct WifiBattleMatchBGSetup {
  u32 frame;
  QJL_BGSysHeader header;
  u32 mode;
  u32 shown;
};
static_assert(sizeof(WifiBattleMatchBGSetup) == 44, "a layer setup");
enum : u32 { WBM_BG_SETUPS = 8, WBM_UNIT_ACTORS = 128 };

// The tables a graphics set is built from; the match screens and the name
// entry each own theirs.
struct WifiBattleMatchScreenTables {
  const QJL_BGSysVRAMBanks *vram;
  const QJL_BGSysLCDConfig *lcd;
  const WifiBattleMatchBGSetup *bg;  // WBM_BG_SETUPS rows
  const ClActSysSetup *clact;
};

struct WifiBattleMatchGraphic {
  u32 bg;  // marks that the BG system exists
  ClActUnit *unit;
  QJL_TCB *vblank;
};

WifiBattleMatchGraphic *WifiBattleMatchGraphic_CreateFrom(const WifiBattleMatchScreenTables *tables, u32 displayLayout,
                                                          HeapID heap);
void WifiBattleMatchGraphic_FreeFrom(WifiBattleMatchGraphic *graphic, const WifiBattleMatchScreenTables *tables);

WifiBattleMatchGraphic *WifiBattleMatchGraphic_Create(u32 displayLayout, HeapID heap);
void WifiBattleMatchGraphic_Free(WifiBattleMatchGraphic *graphic);
void WifiBattleMatchGraphic_Update(WifiBattleMatchGraphic *graphic);
ClActUnit *WifiBattleMatchGraphic_GetClActUnit(WifiBattleMatchGraphic *graphic);

// ---- the shared resources

enum : u32 { WBM_RES_IDS = 6, WBM_PULSE_COLOURS = 16 };
struct WifiBattleMatchRes {
  u32 ids[WBM_RES_IDS];  // palette main, sub; characters main, sub; cells main, sub
  u16 blended[WBM_PULSE_COLOURS];
  u16 rowA[WBM_PULSE_COLOURS];
  u16 rowB[WBM_PULSE_COLOURS];
  u16 phase;
};
u32 WifiBattleMatchView_GetRes(const WifiBattleMatchRes *res, u32 index);
WifiBattleMatchRes *WifiBattleMatchRes_Create(ClActUnit *unit, u32 bgKind, HeapID heap);
void WifiBattleMatchRes_LoadBG(WifiBattleMatchRes *res, u32 bgKind, HeapID heap);
// Once a frame: the pulse between row B and row A of the match palette.
void WifiBattleMatchRes_Update(WifiBattleMatchRes *res);
void WifiBattleMatchRes_Free(WifiBattleMatchRes *res);

// ---- printing into a window

struct WifiBattleMatchPrintWindow {
  BmpWin *window;
  u8 printing;
};
void WifiBattleMatchPrintWindow_Print(WifiBattleMatchPrintWindow *pw, PrintQueue *queue, s32 x, s32 y,
                                      const QJL_StrBuf *str, QJL_Font *font);
void WifiBattleMatchPrintWindow_PrintColor(WifiBattleMatchPrintWindow *pw, PrintQueue *queue, s32 x, s32 y,
                                           const QJL_StrBuf *str, QJL_Font *font, u16 colour);
// Uploads the window's characters once the queue holds nothing more for it;
// true while it is still printing.
BOOL WifiBattleMatchPrintWindow_Flush(WifiBattleMatchPrintWindow *pw, PrintQueue *queue);

// ---- the message box

enum : u32 {
  WBM_MSG_INSTANT = 0,
  WBM_MSG_STREAM = 1,
  WBM_MSG_WAIT = 2,
  WBM_MSG_STREAM_NOKEY = 3,
  WBM_MSG_IDLE = 4,
  WBM_MSG_CHARS = 768,
};
struct WifiBattleMatchMsgBox {
  QJL_Font *font;
  PrintStream *stream;
  QJL_TCBExMgr *tasks;
  WaitIcon *waitIcon;
  BmpWin *window;
  QJL_StrBuf *text;
  u32 backColour;
  HeapID heap;
  WifiBattleMatchPrintWindow printWindow;
  PrintQueue *queue;
  u32 mode;
  BOOL done;
  KeyCursor *keyCursor;
  u8 advance[8];  // the message-advance helper's work
};
WifiBattleMatchMsgBox *WifiBattleMatchMsgBox_Create(u32 bgFrame, u32 palette, u32 framePalette, u32 frameChar,
                                                    PrintQueue *printQueue, QJL_Font *font, HeapID heap);
void WifiBattleMatchMsgBox_Print(WifiBattleMatchMsgBox *box, QJL_MsgData *msgData, u32 msgId, u32 mode);
void WifiBattleMatchMsgBox_PrintStr(WifiBattleMatchMsgBox *box, const QJL_StrBuf *string, u32 mode);
void WifiBattleMatchMsgBox_Update(WifiBattleMatchMsgBox *box);
BOOL WifiBattleMatchMsgBox_IsDone(const WifiBattleMatchMsgBox *box);
void WifiBattleMatchMsgBox_Clear(WifiBattleMatchMsgBox *box);
void WifiBattleMatchMsgBox_EnableKeyCursor(WifiBattleMatchMsgBox *box);
void WifiBattleMatchUtil_MsgBoxStopWait(WifiBattleMatchMsgBox *box);
void WifiBattleMatchMsgBox_Free(WifiBattleMatchMsgBox *box);

// ---- the list menu

enum : u32 { WBM_MENU_OPTIONS = 4 };
struct WifiBattleMatchMenuSetup {
  QJL_MsgData *msgData;
  QJL_Font *font;
  PrintQueue *printQueue;
  u32 msgIds[WBM_MENU_OPTIONS];
  u32 count;  // 1 to 4
  u16 bgFrame, palette, framePalette, frameChar;
  u32 cancelAllowed;
  u16 cancelValue;
  u16 cursor;
};
struct WifiBattleMatchMenu {
  BmpWin *window;
  PrintQueue *queue;
  PrintWindow printWindow;
  BmpMenuList *list;
  ListMenuCore *options;
  u16 cancelValue;
};
WifiBattleMatchMenu *WifiBattleMatchMenu_Create(const WifiBattleMatchMenuSetup *setup, u32 x, u32 y, u32 width,
                                                u32 height, HeapID heap);
WifiBattleMatchMenu *WifiBattleMatchMenu_CreateBottomRight(const WifiBattleMatchMenuSetup *setup, HeapID heap);
// The chosen option, -1 while open, the cancel value when cancelled.
s32 WifiBattleMatchMenu_Update(WifiBattleMatchMenu *menu);
void WifiBattleMatchMenu_Free(WifiBattleMatchMenu *menu);

// ---- the connection icon

struct WifiBattleMatchLinkIcon {
  ClActor *actors[2];
};
WifiBattleMatchLinkIcon *WifiBattleMatchLinkIcon_Create(ClActUnit *unit, const WifiBattleMatchRes *res, HeapID heap);
void WifiBattleMatchLinkIcon_SetShown(WifiBattleMatchLinkIcon *icon, BOOL shown);
void WifiBattleMatchLinkIcon_Update(WifiBattleMatchLinkIcon *icon);
void WifiBattleMatchLinkIcon_Free(WifiBattleMatchLinkIcon *icon);

// ---- the task runner

struct WifiBattleMatchTask;
typedef void (*WifiBattleMatchTaskFunc)(WifiBattleMatchTask *task, u32 *seq, void *work);
struct WifiBattleMatchTask {
  WifiBattleMatchTaskFunc function;
  u32 seq;
  void *work;
  u32 returnSeq;
};
WifiBattleMatchTask *WifiBattleMatchTask_Create(void *work, WifiBattleMatchTaskFunc function, HeapID heap);
void WifiBattleMatchTask_SetFunc(WifiBattleMatchTask *task, WifiBattleMatchTaskFunc function);
void WifiBattleMatchTask_Run(WifiBattleMatchTask *task);
BOOL WifiBattleMatchTask_IsEnded(const WifiBattleMatchTask *task);
void WifiBattleMatchTask_End(WifiBattleMatchTask *task);
void WifiBattleMatchTask_SetReturnSeq(WifiBattleMatchTask *task, u32 seq);
void WifiBattleMatchTask_ReturnToSeq(WifiBattleMatchTask *task);
void WifiBattleMatchTask_Free(WifiBattleMatchTask *task);

// ---- the play records

void WifiBattleMatch_RecordResult(GameData *gameData, u32 result);
void WifiBattleMatch_RecordBattleTime(GameData *gameData, u32 result);

} // namespace QZ_NS

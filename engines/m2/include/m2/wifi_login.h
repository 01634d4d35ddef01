// The Wi-Fi login's and logout's shared screens (two backgrounds) and
// message system (message, notice and title windows, the waiting icon and
// the two-item question), and the two processes.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"

namespace QZ_NS {

struct AppTaskMenu;
struct AppTaskMenuRes;
struct BmpWin;
struct PrintQueue;
struct PrintStream;
struct QJL_Font;
struct QJL_MsgData;
struct QJL_StrBuf;
struct QJL_TCB;
struct QJL_TCBExMgr;
struct QJL_WordSet;
struct WaitIcon;

enum : u32 {
  WIFI_LOGIN_DISP_COMPANION = 0,
  WIFI_LOGIN_DISP_GAME_SYNC = 1,
  WIFI_LOGIN_MSG_BANK = 439,
  WIFI_LOGIN_CYCLE_SOURCES = 15,
  WIFI_LOGIN_CYCLE_ENTRIES = 60,
  WIFI_LOGIN_WAVE_LINES = 192,
  WIFI_LOGIN_TEXT_CHARS = 400,
};

struct WifiLoginCycle {
  QJL_TCB *task;
  u32 active;
  u16 sources[WIFI_LOGIN_CYCLE_SOURCES][16];
  u16 entries[WIFI_LOGIN_CYCLE_ENTRIES][16];
  u32 position;
  u32 toggle;
  u32 layer;
};

struct WifiLoginDisp {
  u32 subCharBase, mainCharBase;
  u32 kind;
  HeapID heap;
  WifiLoginCycle cycle;
  QJL_TCB *vblankTask;
  QJL_TCB *hblankTask;
  u32 wavePosition;
  s16 wave[WIFI_LOGIN_WAVE_LINES];
  u32 scroll;
};

struct WifiLoginQuestion {
  u32 form;
  QJL_StrBuf *items[2];
  u16 colours[2];
  AppTaskMenuRes *res;
  AppTaskMenu *menu;
  s32 answer;  // -1 while open
};

struct WifiLoginMessage {
  u16 messageFrameChar, messageFrameSize;
  u16 noticeFrameChar, noticeFrameSize;
  QJL_MsgData *msgData;
  QJL_WordSet *wordSet;
  QJL_Font *font;
  QJL_StrBuf *text;
  PrintStream *stream;
  BmpWin *messageWin;
  BmpWin *noticeWin;
  BmpWin *titleWin;
  AppTaskMenuRes *menuRes;
  WifiLoginQuestion *question;
  u32 screen;
  HeapID heap;
  QJL_TCBExMgr *tasks;
  PrintQueue *printQueue;
  WaitIcon *waitIcon;
  u8 advance[8];
};

WifiLoginDisp *WifiLoginDisp_Create(HeapID heap, u32 kind, u32 screen);
void WifiLoginDisp_Main(WifiLoginDisp *disp);
void WifiLoginDisp_ResetBlend(WifiLoginDisp *disp);
void WifiLoginDisp_Free(WifiLoginDisp *disp);

WifiLoginMessage *WifiLoginMessage_Create(HeapID heap, u32 bank, u32 screen);
void WifiLoginMessage_Update(WifiLoginMessage *m);
void WifiLoginMessage_Print(WifiLoginMessage *m, u32 id);
void WifiLoginMessage_PrintFrom(WifiLoginMessage *m, QJL_MsgData *data, u32 id);
void WifiLoginMessage_PrintWaiting(WifiLoginMessage *m, u32 id);
BOOL WifiLoginMessage_IsDone(WifiLoginMessage *m);
void WifiLoginMessage_ClearWindow(WifiLoginMessage *m);
void WifiLoginMessage_PrintNotice(WifiLoginMessage *m, u32 id);
void WifiLoginMessage_ClearNotice(WifiLoginMessage *m);
void WifiLoginMessage_PrintTitle(WifiLoginMessage *m, u32 id);
void WifiLoginMessage_ClearTitle(WifiLoginMessage *m);
WifiLoginQuestion *WifiLoginMessage_CreateMenu(WifiLoginMessage *m, u32 layout, BOOL dim, u32 initial);
void WifiLoginMessage_UpdateMenu(WifiLoginQuestion *q);
BOOL WifiLoginMessage_IsMenuAnswered(WifiLoginQuestion *q);
u32 WifiLoginMessage_GetMenuAnswer(WifiLoginQuestion *q);
void WifiLoginMessage_FreeMenu(WifiLoginQuestion *q);
void WifiLoginMessage_Free(WifiLoginMessage *m);

} // namespace QZ_NS

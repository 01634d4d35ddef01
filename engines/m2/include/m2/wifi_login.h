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

// Each row is 16 colours, one 16-colour palette. The 60 entries are four times the 15 sources, so
// at one entry every second frame a full round takes 120 frames.
struct WifiLoginCycle {
  // The running task works on this struct, so WifiLoginCycle_Stop has to come before its memory is
  // freed.
  QJL_TCB *task;
  u32 active;
  u16 sources[WIFI_LOGIN_CYCLE_SOURCES][16];
  u16 entries[WIFI_LOGIN_CYCLE_ENTRIES][16];
  u32 position;
  u32 toggle;
  u32 layer;
};

// The companion world's palette cycle on main layer 0, every second frame.
void WifiLoginCycle_Start(WifiLoginCycle *cycle, HeapID heap);
void WifiLoginCycle_Stop(WifiLoginCycle *cycle);

// The interrupt tasks use these fields between calls of WifiLoginDisp_Main, so they have to be
// removed before the struct is released.
struct WifiLoginDisp {
  u32 subCharBase, mainCharBase;
  u32 kind;
  HeapID heap;
  WifiLoginCycle cycle;
  QJL_TCB *vblankTask;
  QJL_TCB *hblankTask;
  u32 wavePosition;
  // One signed offset for each of the 192 visible lines of a screen.
  s16 wave[WIFI_LOGIN_WAVE_LINES];
  u32 scroll;
};

// It has no link back to the message system: the update, answer and free calls work from the
// question alone. A caller has to drop its own pointer after WifiLoginMessage_FreeMenu.
struct WifiLoginQuestion {
  u32 form;
  QJL_StrBuf *items[2];
  u16 colours[2];
  AppTaskMenuRes *res;
  AppTaskMenu *menu;
  s32 answer;  // -1 while open
};

// Text, fonts and windows for one screen. The message, notice and title windows are separate, each
// with its own print and clear calls, so clearing one leaves the others to be cleared by theirs.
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
  s32 notice;  // the message in the notice window, -1 when none
};

WifiLoginDisp *WifiLoginDisp_Create(HeapID heap, u32 kind, u32 screen);
void WifiLoginDisp_Main(WifiLoginDisp *disp);
void WifiLoginDisp_ResetBlend(WifiLoginDisp *disp);
void WifiLoginDisp_Free(WifiLoginDisp *disp);

WifiLoginMessage *WifiLoginMessage_Create(HeapID heap, u32 bank, u32 screen);
// Printing goes on over several frames, so this has to keep being called until
// WifiLoginMessage_IsDone returns TRUE.
void WifiLoginMessage_Update(WifiLoginMessage *m);
void WifiLoginMessage_Print(WifiLoginMessage *m, u32 id);
// Message ids count within their own bank, so an id for data means another text than the same id
// given to WifiLoginMessage_Print.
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
// Ask WifiLoginMessage_IsMenuAnswered first: the return type is unsigned, so the -1 of an open
// question would read as 4294967295.
u32 WifiLoginMessage_GetMenuAnswer(WifiLoginQuestion *q);
void WifiLoginMessage_FreeMenu(WifiLoginQuestion *q);
void WifiLoginMessage_Free(WifiLoginMessage *m);

struct GameData;
struct SaveControl;
struct WifiList;
struct WifiLoginParam;

// Declared ahead because the two types need each other: a state takes the work, and the work holds
// a state.
struct WifiLoginWork;
typedef void (*WifiLoginState)(WifiLoginWork *w);

// The login's work, and its states.
struct WifiLoginWork {
  WifiLoginState state;
  HeapID heap;
  u32 firstConnection;
  u32 saved;
  SaveControl *save;
  // The question belongs to the state that opened it until its answer is read; after it is freed
  // this pointer is stale.
  WifiLoginQuestion *menu;
  WifiLoginDisp *disp;
  WifiLoginMessage *msg;
  WifiList *friends;
  WifiLoginParam *param;
  GameData *gameData;
};

// The State functions share the WifiLoginState signature, so each can be given to
// WifiLogin_SetState. They get nothing but the work, so whatever one leaves for the next has to be
// stored there.
void WifiLogin_StateCheckStart(WifiLoginWork *w);
void WifiLogin_StateWaitMessageEnd(WifiLoginWork *w);
void WifiLogin_StateOpenYesNo(WifiLoginWork *w);
void WifiLogin_StateOpenConfirmStart(WifiLoginWork *w);
void WifiLogin_StateWaitInputThenFix(WifiLoginWork *w);
void WifiLogin_StateOpenConfirmError(WifiLoginWork *w);
void WifiLogin_StateRunCallback(WifiLoginWork *w);
void WifiLogin_StateStartFadeOut(WifiLoginWork *w);
void WifiLogin_StateWaitFadeOut(WifiLoginWork *w);
void WifiLogin_StateWaitConfirmRetry(WifiLoginWork *w);
void WifiLogin_StateStartNet(WifiLoginWork *w);
void WifiLogin_StateWaitMessageThenSave(WifiLoginWork *w);
void WifiLogin_StateStartSave(WifiLoginWork *w);
void WifiLogin_StateWaitSave(WifiLoginWork *w);
void WifiLogin_StateWaitInputThenExit(WifiLoginWork *w);
void WifiLogin_StateStartConnect(WifiLoginWork *w);
void WifiLogin_StateConnect(WifiLoginWork *w);
void WifiLogin_StateWaitConnect(WifiLoginWork *w);
// The WaitConfirm states pair with the OpenConfirm states: opening creates the question, waiting
// reads its answer over later frames.
void WifiLogin_StateWaitConfirmStart(WifiLoginWork *w);
void WifiLogin_StateOpenFixConfirm(WifiLoginWork *w);
void WifiLogin_StateWaitFixConfirm(WifiLoginWork *w);
void WifiLogin_StateOpenProfileConfirm(WifiLoginWork *w);
void WifiLogin_StateWaitProfileConfirm(WifiLoginWork *w);
void WifiLogin_StateOpenResetConfirm(WifiLoginWork *w);
void WifiLogin_StateWaitResetConfirm(WifiLoginWork *w);
BOOL WifiLogin_IsInputPressed(WifiLoginWork *w);
BOOL WifiLogin_CheckNetError(WifiLoginWork *w);
void WifiLogin_CheckLoggedIn(WifiLoginWork *w);
// Takes the next state as a function pointer; the signature has to match WifiLoginState exactly,
// without a cast.
void WifiLogin_SetState(WifiLoginWork *w, WifiLoginState state);

// The network layer's error callback in the login's settings: the error screen.
void WifiLogin_OnNetError(void *handle, s32 code, void *work);

} // namespace QZ_NS

// The Wi-Fi logout: the disconnecting message, the network layer's end, the
// disconnected message and the fades, on the login's screens.
#include <cstring>

#include "base/machine_mem.h"

#include "m2/app_params.h"
#include "m2/event_irc.h"
#include "m2/game_system.h"
#include "m2/heap.h"
#include "m2/net_layer.h"
#include "m2/proc.h"
#include "m2/qjl_net.h"
#include "m2/snd.h"
#include "m2/wifi_login.h"
#include "m2/wipe.h"

namespace QZ_NS {

struct WifiLogoutWork;
typedef void (*WifiLogoutState)(WifiLogoutWork *w);

struct WifiLogoutWork {
  WifiLoginQuestion *question;
  WifiLoginDisp *disp;
  WifiLoginMessage *msg;
  // The function run on the next frame; null means the logout is over and Main returns 1.
  WifiLogoutState state;
  WifiLogoutParam *param;
  HeapID heap;
  // Zero from Init's memset until the network layer's exit callback sets it; StateWaitDisconnected
  // polls it.
  u32 disconnected;
};

namespace {

enum : u32 {
  LOGOUT_HEAP = 121,
  LOGOUT_HEAP_SIZE = 0x18000,
  MSG_DISCONNECTING = 26,
  MSG_DISCONNECTED = 27,
  MSG_TITLE = 36,
  MUSIC = 1153,
  MUSIC_FADE = 6,
  // Has neither bit 8 nor bit 16 set (6 is 4 + 2), so the default gives two black fades.
  WIPE_DEFAULT = 6,
  WIPE_IN_WHITE = 8,
  WIPE_OUT_WHITE = 16,
};

// Picks a fade colour from one bit of the caller's flags: with wipeFlags 8 the fade in is white
// and the fade out black; with 24 both are white.
u16 Colour(const WifiLogoutWork *w, u32 flag) { return w->param->wipeFlags & flag ? WIPE_WHITE : WIPE_BLACK; }

} // namespace

// The states run in the order declared here, each naming its successor. Only StateDisconnect
// branches: it skips StateWaitDisconnected when there is no running layer to end.
void WifiLogout_StateStartFadeIn(WifiLogoutWork *w);
void WifiLogout_StateWaitFadeIn(WifiLogoutWork *w);
void WifiLogout_StatePrintDisconnecting(WifiLogoutWork *w);
void WifiLogout_StateWaitDisconnecting(WifiLogoutWork *w);
void WifiLogout_StateDisconnect(WifiLogoutWork *w);
void WifiLogout_StateWaitDisconnected(WifiLogoutWork *w);
void WifiLogout_StatePrintDisconnected(WifiLogoutWork *w);
void WifiLogout_StateWaitDisconnectedMessage(WifiLogoutWork *w);
void WifiLogout_StateStartFadeOut(WifiLogoutWork *w);
void WifiLogout_StateWaitFadeOut(WifiLogoutWork *w);
void WifiLogout_ChangeState(WifiLogoutWork *w, WifiLogoutState state);
void WifiLogout_SetState(WifiLogoutWork *w, WifiLogoutState state);
BOOL WifiLogout_RunState(WifiLogoutWork *w);
void WifiLogout_OnDisconnected(void *work);

void WifiLogout_SetState(WifiLogoutWork *w, WifiLogoutState state) { w->state = state; }
void WifiLogout_ChangeState(WifiLogoutWork *w, WifiLogoutState state) { WifiLogout_SetState(w, state); }

// Tests for the end before running a state, so the frame on which StateWaitFadeOut sets null still
// returns FALSE and the process ends one frame later.
BOOL WifiLogout_RunState(WifiLogoutWork *w) {
  if (!w->state) return TRUE;
  w->state(w);
  return FALSE;
}

// Called by Teardown in the network layer with the layer's work pointer, which StateDisconnect has
// set to this logout's work.
void WifiLogout_OnDisconnected(void *work) {
  if (work) ((WifiLogoutWork *)work)->disconnected = 1;
}

void WifiLogout_StateStartFadeIn(WifiLogoutWork *w) {
  QJL_WipeSet(0, WIPE_BRIGHTNESS_IN, WIPE_BRIGHTNESS_IN, Colour(w, WIPE_IN_WHITE), 6, 1, w->heap);
  WifiLogout_ChangeState(w, WifiLogout_StateWaitFadeIn);
}

void WifiLogout_StateWaitFadeIn(WifiLogoutWork *w) {
  if (QJL_WipeIsFinished()) WifiLogout_ChangeState(w, WifiLogout_StatePrintDisconnecting);
}

void WifiLogout_StatePrintDisconnecting(WifiLogoutWork *w) {
  WifiLoginMessage_PrintWaiting(w->msg, MSG_DISCONNECTING);
  WifiLogout_ChangeState(w, WifiLogout_StateWaitDisconnecting);
}

void WifiLogout_StateWaitDisconnecting(WifiLogoutWork *w) {
  if (WifiLoginMessage_IsDone(w->msg)) WifiLogout_ChangeState(w, WifiLogout_StateDisconnect);
}

void WifiLogout_StateDisconnect(WifiLogoutWork *w) {
  // A pending error is dropped before the layer is ended: the end under way is cancelled and the
  // error records are cleared, ahead of the checks below.
  if (QJL_NetErrCheck()) {
    QJL_NetCancelEnd();
    QJL_NetIwFree();
    NetState_ClearError();
    NetState_ClearWifiError();
    QJL_NetErrClear();
  }
  // With no layer, or a device that is not running, no exit is requested and the logout goes
  // straight to the second message.
  if (!QJL_NetIsInitialized() || QJL_NetIsEnded()) {
    WifiLogout_ChangeState(w, WifiLogout_StatePrintDisconnected);
    return;
  }
  // Must precede QJL_NetExit: the exit callback receives whatever work the layer holds when it is
  // torn down, and it has to be this one.
  QJL_NetSetWork(w);
  // FALSE means the layer has gone; the state then stays, and the next frame's check above moves
  // on.
  if (QJL_NetExit(WifiLogout_OnDisconnected)) WifiLogout_ChangeState(w, WifiLogout_StateWaitDisconnected);
}

void WifiLogout_StateWaitDisconnected(WifiLogoutWork *w) {
  if (w->disconnected) WifiLogout_ChangeState(w, WifiLogout_StatePrintDisconnected);
}

void WifiLogout_StatePrintDisconnected(WifiLogoutWork *w) {
  WifiLoginMessage_PrintWaiting(w->msg, MSG_DISCONNECTED);
  WifiLogout_ChangeState(w, WifiLogout_StateWaitDisconnectedMessage);
}

void WifiLogout_StateWaitDisconnectedMessage(WifiLogoutWork *w) {
  if (WifiLoginMessage_IsDone(w->msg)) WifiLogout_ChangeState(w, WifiLogout_StateStartFadeOut);
}

void WifiLogout_StateStartFadeOut(WifiLogoutWork *w) {
  if (!w->param->keepMusic) QJL_SndBGMFadeOut(MUSIC_FADE);
  QJL_WipeSet(0, WIPE_BRIGHTNESS_OUT, WIPE_BRIGHTNESS_OUT, Colour(w, WIPE_OUT_WHITE), 6, 1, w->heap);
  WifiLogout_ChangeState(w, WifiLogout_StateWaitFadeOut);
}

void WifiLogout_StateWaitFadeOut(WifiLogoutWork *w) {
  if (QJL_WipeIsFinished()) WifiLogout_ChangeState(w, nullptr);
}

static int WifiLogoutProc_Init(QJL_Proc *proc, int *, void *param, void *) {
  WifiLogoutParam *p = (WifiLogoutParam *)param;
  QJL_HeapCreateChild(1, LOGOUT_HEAP, LOGOUT_HEAP_SIZE);
  WifiLogoutWork *w = (WifiLogoutWork *)QJL_ProcInitSubsystem(proc, sizeof(WifiLogoutWork), LOGOUT_HEAP);
  std::memset(w, 0, sizeof *w);
  w->param = p;
  w->heap = LOGOUT_HEAP;
  // Writes the default back into the caller's param, so Colour and the caller both see 6 instead
  // of 0.
  if (p->wipeFlags == 0) p->wipeFlags = WIPE_DEFAULT;
  w->disp = WifiLoginDisp_Create(LOGOUT_HEAP, p->kind, p->variant);
  w->msg = WifiLoginMessage_Create(LOGOUT_HEAP, WIFI_LOGIN_MSG_BANK, p->variant);
  WifiLogout_SetState(w, WifiLogout_StateStartFadeIn);
  if (p->kind == 0) {
    WifiLoginMessage_PrintTitle(w->msg, MSG_TITLE);
    if (!p->keepMusic) QJL_SndBGMPlay(MUSIC, 0xFFFF);
  }
  QJL_NetSetIconScreen(p->variant ? 1 : 0, LOGOUT_HEAP);
  return 1;
}

static int WifiLogoutProc_Main(QJL_Proc *, int *, void *, void *work) {
  WifiLogoutWork *w = (WifiLogoutWork *)work;
  if (w->question) WifiLoginMessage_UpdateMenu(w->question);
  WifiLoginDisp_Main(w->disp);
  // Updated before the state runs, so IsDone answers for this frame and a message printed by a
  // state gets its first update on the next one.
  WifiLoginMessage_Update(w->msg);
  return WifiLogout_RunState(w) ? 1 : 0;
}

static int WifiLogoutProc_Exit(QJL_Proc *proc, int *, void *, void *work) {
  WifiLogoutWork *w = (WifiLogoutWork *)work;
  if (w->param->kind == 0) WifiLoginMessage_ClearTitle(w->msg);
  WifiLoginMessage_Free(w->msg);
  WifiLoginDisp_Free(w->disp);
  QJL_NetErrClear();
  // The work lies in the logout heap, so its members are freed first, then the work, then the
  // heap.
  QJL_ProcReleaseSubsystem(proc);
  QJL_HeapDelete(LOGOUT_HEAP);
  return 1;
}

QZ_MACHDATA PROC_FUNCTIONS WIFILOGOUT_PROC_FUNCTIONS = {WifiLogoutProc_Init, WifiLogoutProc_Main,
                                                        WifiLogoutProc_Exit};

} // namespace QZ_NS

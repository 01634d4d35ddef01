// The Wi-Fi login: the checks of wireless play and of the online identity,
// the connection question, the network layer's online start, the save of a
// new identity, the service token, the caller's callback, and the retry
// question after a connection error.
#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"
#include "os/os_system.h"

#include "m2/xnc_rap_util.h"
#include "m2/app_params.h"
#include "m2/assert.h"
#include "m2/battle_box.h"
#include "m2/bg_sys.h"
#include "m2/extra_blocks.h"
#include "m2/game_data.h"
#include "m2/event_irc.h"
#include "m2/game_system.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/net_layer.h"
#include "m2/player_info.h"
#include "m2/proc.h"
#include "m2/qjl_net.h"
#include "m2/regulation.h"
#include "m2/snd.h"
#include "m2/wifi_list.h"
#include "m2/wifi_login.h"
#include "m2/wipe.h"

#include "xnc/xnc_offline.h"

namespace QZ_NS {

void WifiLogin_OnNetCommand(s32 netId, s32 size, const void *data, void *work, void *handle);

QZ_MACHDATA static NetCommandRow sNetCommands[1] = {{WifiLogin_OnNetCommand, nullptr}};
QZ_MACHDATA static u32 sBeaconGameType = 0;
// The save's friend list: the layer keeps asking for it after the login
// has ended and freed its work.
QZ_MACHDATA static WifiList *sFriends = nullptr;

static void *WifiLogin_GetInfo(void *) { return &sBeaconGameType; }
static u32 WifiLogin_GetInfoSize(void *) { return sizeof sBeaconGameType; }
static BOOL WifiLogin_IsSameGame(u32 a, u32 b) { return a == b; }

// For two friend slots: the first's tallies go to the second and the first
// is cleared.
static void WifiLogin_OnFriendCode(void *, s32 a, s32 b) {
  if (!sFriends || a < 0 || b < 0 || a >= (s32)WIFILIST_FRIEND_MAX || b >= (s32)WIFILIST_FRIEND_MAX) return;
  WifiList_MergeFriendRecord(sFriends, (u32)a, (u32)b);
}
static void *WifiLogin_GetFriendData(void *) { return sFriends ? WifiList_GetFriendData(sFriends, 0) : nullptr; }
static void *WifiLogin_GetUserData(void *, void *) { return sFriends ? WifiList_GetMyUserData(sFriends) : nullptr; }

void WifiLogin_OnNetError(void *, s32, void *) { ErrorWindowScreen_Show(); }

// The layer's settings for the login: the callbacks here, the rest from the ROM.
QZ_MACHDATA static QJL_NetInitData sNetInit = {
    .commandTable = sNetCommands,
    .commandCount = 1,
    .getBeaconData = WifiLogin_GetInfo,
    .getBeaconSize = WifiLogin_GetInfoSize,
    .isBeaconMatch = WifiLogin_IsSameGame,
    .onError = WifiLogin_OnNetError,
    .friendListCallback = (void *)WifiLogin_OnFriendCode,
    .getFriendData = WifiLogin_GetFriendData,
    .getUserDataEx = WifiLogin_GetUserData,
};
QZ_ASSET(QZ_GAME_CODE, "wifi_login_sNetInit", sNetInit, "ptr,s32,ptr*15,u32*3,u16*6,u8*8,u32,u16*2")
// The token service's name.
QZ_MACHDATA static char sTokenService[32] = {};
QZ_ASSET(QZ_GAME_CODE, "wifi_login_sTokenService", sTokenService, "u8")

namespace {

enum : u32 {
  LOGIN_HEAP = 120,
  LOGIN_HEAP_SIZE = 0x18000,
  MSG_CONNECT = 17,
  MSG_NO_PROFILE = 18,
  MSG_FIRST_LOGIN = 19,
  MSG_OTHER_CONSOLE = 20,
  MSG_RESET_FIRST = 21,
  MSG_RESET_SECOND = 22,
  MSG_CONNECTING = 23,
  MSG_SAVING = 30,
  MSG_TITLE = 35,
  MSG_ERROR = 37,
  MSG_TOURNAMENT = 38,
  MSG_NO_WIRELESS = 39,
  SUCCESSOR_OFFSET = 25,
  MUSIC_COMPANION = 1153,
  MUSIC_GAME_SYNC = 1155,
  MUSIC_FADE = 8,
  NET_HEAP_SUCCESSOR = 0x79000,
  NET_HEAP = 0x5E400,
  SERVICE_FRIENDS = 10,
  SERVICE_SMALL = 44,
  SERVICE_MEDIUM = 36,
  NET_HEAP_SMALL = 0x50000,
  NET_HEAP_MEDIUM = 0x6E000,
  TOURNAMENT_ENTERED = 2,
  TOURNAMENT_STATE = 10,
  TOURNAMENT_ENDED = 5,
  BATTLE_BOX_LOCKED = 1,
  SAVE_DONE = 2,
  TOKEN_DONE = 3,
  RELEASE_LAYER = 7,
};

// The successor model's wording of the identity notices.
u32 Model(u32 id) { return OS_IsRunOnQvw() ? id + SUCCESSOR_OFFSET : id; }

void SetState(WifiLoginWork *w, WifiLoginState s) { w->state = s; }
bool Companion(const WifiLoginWork *w) { return w->param->kind == 0; }
void Title(WifiLoginWork *w) {
  if (Companion(w)) WifiLoginMessage_PrintTitle(w->msg, MSG_TITLE);
}
bool WipeDone() { return QJL_WipeIsFinished() != 0; }
void Wipe(u32 kind) { QJL_WipeSet(0, kind, kind, WIPE_BLACK, 6, 1, LOGIN_HEAP); }
void Notice(WifiLoginWork *w, u32 id) {
  WifiLoginMessage_ClearTitle(w->msg);
  WifiLoginMessage_PrintNotice(w->msg, id);
}
void OpenMenu(WifiLoginWork *w, u32 layout, u32 cursor) {
  w->menu = WifiLoginMessage_CreateMenu(w->msg, layout, Companion(w), cursor);
}
void FreeMenu(WifiLoginWork *w) {
  WifiLoginMessage_FreeMenu(w->menu);
  w->menu = nullptr;
}
bool Answered(WifiLoginWork *w) { return WifiLoginMessage_IsMenuAnswered(w->menu) != 0; }
u32 Answer(WifiLoginWork *w) { return WifiLoginMessage_GetMenuAnswer(w->menu); }
void *UserData(WifiLoginWork *w) { return WifiList_GetMyUserData(w->friends); }
TournamentEntry *Tournament(WifiLoginWork *w) {
  return TournamentBlock_GetEntry(getTournamentBlockAddress(w->save), 0);
}

} // namespace


void WifiLogin_OnNetCommand(s32, s32, const void *, void *, void *) {}

void WifiLogin_SetState(WifiLoginWork *w, WifiLoginState state) { SetState(w, state); }

BOOL WifiLogin_IsInputPressed(WifiLoginWork *w) {
  if (GCTX_HIDGetPressedKeys() & (KEY_A | KEY_B)) return TRUE;
  return w->param->kind != 0 && QJL_HIDIsTouchPressed();
}

BOOL WifiLogin_CheckNetError(WifiLoginWork *w) {
  if (!QJL_NetErrCheck()) return FALSE;
  const NetStateErrorInfo *info = NetState_GetErrorInfo();
  const s32 kind = info ? info->type : 0;
  if (kind == 7) {
    QJL_NetErrAbort();
    return TRUE;
  }
  if (kind < 1 || kind > 6) return FALSE;
  WifiLoginMessage_ClearNotice(w->msg);
  WifiLoginMessage_ClearTitle(w->msg);
  WifiLoginMessage_ClearWindow(w->msg);
  QJL_NetErrShowScreen();
  WifiLoginDisp_ResetBlend(w->disp);
  if (QJL_NetIsInitialized()) QJL_NetErrShutdown();
  NetState_ClearWifiError();
  QJL_NetErrClear();
  NetState_ClearError();
  WifiLoginMessage_PrintNotice(w->msg, MSG_ERROR);
  SetState(w, WifiLogin_StateOpenConfirmError);
  return TRUE;
}

void WifiLogin_CheckLoggedIn(WifiLoginWork *w) {
  if (!NetState_IsWifiConnecting()) {
    WifiLogin_CheckNetError(w);
    return;
  }
  if (w->firstConnection) {
    WifiLoginMessage_ClearTitle(w->msg);
    WifiLoginMessage_ClearWindow(w->msg);
    WifiLoginMessage_PrintNotice(w->msg, Model(MSG_FIRST_LOGIN));
    SetState(w, WifiLogin_StateWaitInputThenExit);
  } else {
    SetState(w, w->param->token ? WifiLogin_StateStartConnect : WifiLogin_StateRunCallback);
  }
}

void WifiLogin_StateCheckStart(WifiLoginWork *w) {
  void *user = UserData(w);
  if (!isWirelessEnabled()) {
    Notice(w, MSG_NO_WIRELESS);
    w->param->result = 1;
    SetState(w, WifiLogin_StateWaitMessageEnd);
  } else if (w->param->entryMode == 2) {
    WifiLoginMessage_Print(w->msg, MSG_CONNECT);
    SetState(w, WifiLogin_StateOpenYesNo);
  } else if (!XNC_CheckHasProfile(user)) {
    w->firstConnection = 1;
    Notice(w, Model(MSG_NO_PROFILE));
    SetState(w, WifiLogin_StateOpenConfirmStart);
  } else if (!XNC_CheckValidConsole(user)) {
    w->firstConnection = 1;
    Notice(w, Model(MSG_OTHER_CONSOLE));
    SetState(w, WifiLogin_StateWaitInputThenFix);
  } else if (w->param->entryMode == 1) {
    Notice(w, MSG_ERROR);
    SetState(w, WifiLogin_StateOpenConfirmError);
  } else {
    WifiLoginMessage_Print(w->msg, MSG_CONNECT);
    SetState(w, WifiLogin_StateOpenYesNo);
  }
}

void WifiLogin_StateWaitMessageEnd(WifiLoginWork *w) {
  if (WipeDone() && WifiLoginMessage_IsDone(w->msg) && WifiLogin_IsInputPressed(w))
    SetState(w, WifiLogin_StateRunCallback);
}

void WifiLogin_StateOpenYesNo(WifiLoginWork *w) {
  if (!WipeDone() || !WifiLoginMessage_IsDone(w->msg)) return;
  OpenMenu(w, 0, 0);
  SetState(w, WifiLogin_StateWaitConfirmRetry);
}

void WifiLogin_StateOpenConfirmStart(WifiLoginWork *w) {
  if (!WipeDone() || !WifiLoginMessage_IsDone(w->msg)) return;
  OpenMenu(w, 1, 0);
  SetState(w, WifiLogin_StateWaitConfirmStart);
}

void WifiLogin_StateWaitInputThenFix(WifiLoginWork *w) {
  if (!WipeDone() || !WifiLogin_IsInputPressed(w)) return;
  Notice(w, Model(MSG_RESET_FIRST));
  SetState(w, WifiLogin_StateOpenFixConfirm);
}

void WifiLogin_StateOpenConfirmError(WifiLoginWork *w) {
  if (!WipeDone()) return;
  WifiLoginMessage_ClearTitle(w->msg);
  OpenMenu(w, 1, 0);
  SetState(w, WifiLogin_StateWaitConfirmRetry);
}

void WifiLogin_StateWaitConfirmRetry(WifiLoginWork *w) {
  if (!Answered(w)) return;
  if (Answer(w) == 0) {
    w->param->result = 0;
    SetState(w, WifiLogin_StateStartNet);
  } else {
    w->param->result = 1;
    SetState(w, WifiLogin_StateRunCallback);
  }
  WifiLoginMessage_ClearNotice(w->msg);
  WifiLoginMessage_ClearWindow(w->msg);
  FreeMenu(w);
  Title(w);
}

void WifiLogin_StateWaitConfirmStart(WifiLoginWork *w) {
  if (!Answered(w)) return;
  if (Answer(w) == 0) {
    w->param->result = 0;
    SetState(w, WifiLogin_StateStartNet);
  } else {
    w->param->result = 1;
    SetState(w, WifiLogin_StateRunCallback);
  }
  WifiLoginMessage_ClearNotice(w->msg);
  Title(w);
  FreeMenu(w);
}

void WifiLogin_StateOpenFixConfirm(WifiLoginWork *w) {
  OpenMenu(w, 1, 1);
  SetState(w, WifiLogin_StateWaitFixConfirm);
}

void WifiLogin_StateWaitFixConfirm(WifiLoginWork *w) {
  if (!Answered(w)) return;
  if (Answer(w) == 0) {
    w->param->result = 0;
    Notice(w, MSG_RESET_SECOND);
    SetState(w, WifiLogin_StateOpenProfileConfirm);
  } else {
    w->param->result = 1;
    WifiLoginMessage_ClearNotice(w->msg);
    Title(w);
    SetState(w, WifiLogin_StateRunCallback);
  }
  FreeMenu(w);
}

void WifiLogin_StateOpenProfileConfirm(WifiLoginWork *w) {
  OpenMenu(w, 1, 1);
  SetState(w, WifiLogin_StateWaitProfileConfirm);
}

void WifiLogin_StateWaitProfileConfirm(WifiLoginWork *w) {
  if (!Answered(w)) return;
  const u32 answer = Answer(w);
  WifiLoginMessage_ClearNotice(w->msg);
  Title(w);
  FreeMenu(w);
  if (answer != 0) {
    w->param->result = 1;
    SetState(w, WifiLogin_StateCheckStart);
    return;
  }
  TournamentEntry *entry = Tournament(w);
  const u32 state = entry ? TournamentEntry_GetField(entry, TOURNAMENT_STATE) : 0;
  if (entry && TournamentEntry_GetField(entry, TOURNAMENT_ENTERED) != 0 && state >= 1 && state <= 4) {
    Notice(w, MSG_TOURNAMENT);
    SetState(w, WifiLogin_StateOpenResetConfirm);
  } else {
    w->param->result = 0;
    initWifi(w->friends);
    SetState(w, WifiLogin_StateStartNet);
  }
}

void WifiLogin_StateOpenResetConfirm(WifiLoginWork *w) {
  OpenMenu(w, 1, 1);
  SetState(w, WifiLogin_StateWaitResetConfirm);
}

void WifiLogin_StateWaitResetConfirm(WifiLoginWork *w) {
  if (!Answered(w)) return;
  if (Answer(w) != 0) {
    w->param->result = 1;
    SetState(w, WifiLogin_StateCheckStart);
  } else {
    BattleBoxSave_ClearFlags(getBattleBox(w->save), BATTLE_BOX_LOCKED);
    if (TournamentEntry *entry = Tournament(w)) TournamentEntry_SetField(entry, TOURNAMENT_STATE, TOURNAMENT_ENDED);
    w->param->result = 0;
    initWifi(w->friends);
    SetState(w, WifiLogin_StateStartNet);
  }
  WifiLoginMessage_ClearNotice(w->msg);
  Title(w);
  FreeMenu(w);
}

void WifiLogin_StateStartNet(WifiLoginWork *w) {
  const u32 service = w->param->service;
  u32 size = OS_IsRunOnQvw() ? NET_HEAP_SUCCESSOR : NET_HEAP;
  if (service == SERVICE_SMALL) size = NET_HEAP_SMALL;
  else if (service == SERVICE_MEDIUM) size = NET_HEAP_MEDIUM;
  sNetInit.wifiHeapSize = size;
  // Only the friends' service logs in with the friend list.
  sNetInit.friendListCallback = service == SERVICE_FRIENDS ? (void *)WifiLogin_OnFriendCode : nullptr;
  sNetInit.unused2 = (u8)service;
  sBeaconGameType = service;
  QJL_NetInit(&sNetInit, nullptr, w);
  NetState_StartWifiLogin();
  QJL_NetSetIconScreen(w->param->variant ? 1 : 0, w->heap);
  WifiLoginMessage_PrintWaiting(w->msg, MSG_CONNECTING);
  SetState(w, WifiLogin_StateWaitMessageThenSave);
}

void WifiLogin_StateWaitMessageThenSave(WifiLoginWork *w) {
  if (!WifiLoginMessage_IsDone(w->msg)) return;
  if (XNC_CheckDirtyFlag(UserData(w)) && !w->saved && w->param->entryMode != 2) {
    WifiLoginMessage_PrintWaiting(w->msg, MSG_SAVING);
    SetState(w, WifiLogin_StateStartSave);
    return;
  }
  WifiLogin_CheckLoggedIn(w);
}

void WifiLogin_StateStartSave(WifiLoginWork *w) {
  if (!WifiLoginMessage_IsDone(w->msg)) return;
  PlayerInfo_InitProfileId(GetGameDataPlayerInfo(w->gameData), (u32)WifiList_GetMyGSID(w->friends));
  GameData_StartSave(w->gameData);
  w->saved = 1;
  SetState(w, WifiLogin_StateWaitSave);
}

void WifiLogin_StateWaitSave(WifiLoginWork *w) {
  if (XNC_CheckDirtyFlag(UserData(w))) {
    if (GameData_UpdateSave(w->gameData) < SAVE_DONE) return;
    XNC_ClearDirtyFlag(UserData(w));
  }
  WifiLogin_CheckLoggedIn(w);
}

void WifiLogin_StateWaitInputThenExit(WifiLoginWork *w) {
  if (!WifiLogin_IsInputPressed(w)) {
    WifiLogin_CheckNetError(w);
    return;
  }
  WifiLoginMessage_ClearNotice(w->msg);
  Title(w);
  SetState(w, w->param->token ? WifiLogin_StateStartConnect : WifiLogin_StateRunCallback);
}

void WifiLogin_StateStartConnect(WifiLoginWork *w) { SetState(w, WifiLogin_StateConnect); }

void WifiLogin_StateConnect(WifiLoginWork *w) {
  if (WifiLogin_CheckNetError(w)) return;
  sTokenService[sizeof sTokenService - 1] = 0;
  if (XNC_SVLGetTokenAsync(sTokenService, w->param->token)) SetState(w, WifiLogin_StateWaitConnect);
  else WifiLogin_CheckNetError(w);
}

void WifiLogin_StateWaitConnect(WifiLoginWork *w) {
  if (WifiLogin_CheckNetError(w)) return;
  switch (XNC_SVLProcess()) {
  case TOKEN_DONE: SetState(w, WifiLogin_StateRunCallback); break;
  case 0:
  case 4:
  case 5: WifiLogin_CheckNetError(w); break;
  default: break;
  }
}

void WifiLogin_StateRunCallback(WifiLoginWork *w) {
  WifiLoginParam *p = w->param;
  if (!p->callback || p->result != 0) {
    SetState(w, WifiLogin_StateStartFadeOut);
    return;
  }
  const s32 r = p->callback(w->msg, p->userData);
  if (r == 0) {
    p->result = 0;
    SetState(w, WifiLogin_StateStartFadeOut);
  } else if (r == 1) {
    p->result = 1;
    WifiLoginMessage_ClearNotice(w->msg);
    WifiLoginMessage_ClearTitle(w->msg);
    WifiLoginMessage_ClearWindow(w->msg);
    if (QJL_NetIsInitialized()) QJL_NetErrShutdown();
    NetState_ClearWifiError();
    QJL_NetErrClear();
    WifiLoginMessage_PrintNotice(w->msg, MSG_ERROR);
    SetState(w, WifiLogin_StateOpenConfirmError);
  }
}

void WifiLogin_StateStartFadeOut(WifiLoginWork *w) {
  Wipe(WIPE_BRIGHTNESS_OUT);
  if (Companion(w) && !w->param->keepMusic) QJL_SndBGMFadeOut(MUSIC_FADE);
  SetState(w, WifiLogin_StateWaitFadeOut);
}

void WifiLogin_StateWaitFadeOut(WifiLoginWork *w) {
  if (WipeDone()) SetState(w, nullptr);
}

static int WifiLoginProc_Init(QJL_Proc *proc, int *, void *param, void *) {
  WifiLoginParam *p = (WifiLoginParam *)param;
  QJL_ASSERT(p->service != 0);
  QJL_HeapCreateChild(1, LOGIN_HEAP, LOGIN_HEAP_SIZE);
  WifiLoginWork *w = (WifiLoginWork *)QJL_ProcInitSubsystem(proc, sizeof(WifiLoginWork), LOGIN_HEAP);
  std::memset(w, 0, sizeof *w);
  w->heap = LOGIN_HEAP;
  w->param = p;
  w->gameData = p->gameData;
  w->disp = WifiLoginDisp_Create(LOGIN_HEAP, p->kind, p->variant);
  w->msg = WifiLoginMessage_Create(LOGIN_HEAP, WIFI_LOGIN_MSG_BANK, p->variant);
  w->save = GameData_GetSaveControl(p->gameData);
  w->friends = SaveControl_GetWifiList(w->save);
  sFriends = w->friends;
  Wipe(WIPE_BRIGHTNESS_IN);
  if (QJL_NetIsInitialized()) {
    NetState_ClearWifiError();
    QJL_NetErrClear();
    QJL_NetErrShutdown();
    NetState_ClearError();
  }
  SetState(w, WifiLogin_StateCheckStart);
  if (Companion(w)) {
    WifiLoginMessage_PrintTitle(w->msg, MSG_TITLE);
    if (!p->keepMusic) QJL_SndBGMPlay(MUSIC_COMPANION, 0xFFFF);
  } else if (!p->keepMusic) {
    QJL_SndBGMPlay(MUSIC_GAME_SYNC, 0xFFFF);
  }
  return 1;
}

static int WifiLoginProc_Main(QJL_Proc *, int *, void *, void *work) {
  WifiLoginWork *w = (WifiLoginWork *)work;
  WifiLoginDisp_Main(w->disp);
  WifiLoginMessage_Update(w->msg);
  if (!w->state) return 1;
  w->state(w);
  if (w->menu) WifiLoginMessage_UpdateMenu(w->menu);
  return 0;
}

static int WifiLoginProc_Exit(QJL_Proc *proc, int *, void *, void *work) {
  WifiLoginWork *w = (WifiLoginWork *)work;
  QJL_BGSysReleaseBG(RELEASE_LAYER);
  if (w->menu) FreeMenu(w);
  WifiLoginMessage_Free(w->msg);
  WifiLoginDisp_Free(w->disp);
  // The layer outlives this work.
  if (QJL_NetIsInitialized() && QJL_NetGetWork() == w) QJL_NetSetWork(nullptr);
  QJL_ProcReleaseSubsystem(proc);
  QJL_HeapDelete(LOGIN_HEAP);
  return 1;
}

QZ_MACHDATA PROC_FUNCTIONS WIFILOGIN_PROC_FUNCTIONS = {WifiLoginProc_Init, WifiLoginProc_Main, WifiLoginProc_Exit};

} // namespace QZ_NS

// The Wi-Fi club's process: its frame step, the own status it publishes, the
// music's volume, connecting to a friend and voice chat, and what it calls
// of the club's records, screens, menus and room map.
#pragma once
#include "base/qz_types.h"
#include "m2/proc.h"
#include "m2/wifi_p2p_match.h"
#include "m2/wifi_p2p_match_menu.h"

namespace QZ_NS {

struct WifiMcrMoveObj;

enum : u32 {
  WIFI_P2PMATCH_HEAP_SIZE = 0xA4000,
  WIFI_P2PMATCH_MUSIC = 1060,
  WIFI_P2PMATCH_CONNECT_FRAMES = 3600,
  WIFI_P2PMATCH_CALL_REPUBLISH = 900,
  WIFI_P2PMATCH_FADE_FRAMES = 6,
  WIFI_P2PMATCH_VOLUME_FULL = 127,
  WIFI_P2PMATCH_VOLUME_GAME = 42,
  WIFI_P2PMATCH_NET_HEAP_QVW = 0x79000,
  WIFI_P2PMATCH_NET_HEAP = 0x5E400,
  WIFI_P2PMATCH_ERROR_PENDING = 1009,
};

// Result codes the club leaves for the field event.
enum : s32 { WIFI_P2PMATCH_RESULT_LEAVE = 0, WIFI_P2PMATCH_RESULT_ERROR = 1, WIFI_P2PMATCH_RESULT_VIDEO = 5,
             WIFI_P2PMATCH_RESULT_TRADE = 6 };

// What a state answers to end the club.
enum : int { WIFI_P2PMATCH_SEQ_END = 2 };

// Connection kinds.
enum : u8 { WIFI_P2PMATCH_CONNECT_NONE = 0, WIFI_P2PMATCH_CONNECT_RECRUIT = 1, WIFI_P2PMATCH_CONNECT_JOIN = 2,
            WIFI_P2PMATCH_CONNECT_CALLER = 3, WIFI_P2PMATCH_CONNECT_CALLED = 4 };

// The yes/no dialog's answers.
enum : s32 { WIFI_P2PMATCH_YES = 0, WIFI_P2PMATCH_OPEN = -1, WIFI_P2PMATCH_NO = -2 };

extern PROC_FUNCTIONS WIFICLUB_PROC_FUNCTIONS;
extern WifiP2PMatchSeqFunc sWifiP2PMatchSeqFuncs[WIFI_P2PMATCH_STATES];

int WifiP2PMatch_ProcInit(QJL_Proc *proc, int *seq, void *param, void *work);
int WifiP2PMatch_ProcMain(QJL_Proc *proc, int *seq, void *param, void *work);
int WifiP2PMatch_ProcExit(QJL_Proc *proc, int *seq, void *param, void *work);

void WifiP2PMatch_ChangeMyStatus(WifiP2PMatchWork *wk, u32 status, u32 gameMode);
void WifiP2PMatch_ChangeNetStatus(WifiP2PMatchWork *wk, u32 status, u32 gameMode);
void WifiP2PMatch_NetInit(WifiP2PMatchWork *wk);
void WifiP2PMatch_OnFriendCode(s32 deleted, s32 source, void *work);
void *WifiP2PMatch_GetFriendData(void *work);
void *WifiP2PMatch_GetUserData(void *work, void *arg);
void WifiP2PMatch_BgmVolumeInit(WifiP2PMatchWork *wk, u8 volume);
void WifiP2PMatch_BgmVolumeFadeStart(WifiP2PMatchWork *wk, u8 target);
BOOL WifiP2PMatch_BgmVolumeFadeMain(WifiP2PMatchWork *wk);
BOOL WifiP2PMatch_StartConnect(WifiP2PMatchWork *wk, s32 friendSlot);
void WifiP2PMatch_CallFriend(WifiP2PMatchWork *wk);
void WifiP2PMatch_StartVChat(WifiP2PMatchWork *wk);
void WifiP2PMatch_ResetVChat(WifiP2PMatchWork *wk);
int WifiP2PMatch_LeaveConnection(WifiP2PMatchWork *wk);
BOOL WifiP2PMatch_CheckDisconnect(WifiP2PMatchWork *wk);
void WifiP2PMatch_RoomPause(WifiP2PMatchWork *wk, BOOL print);
void WifiP2PMatch_RoomResume(WifiP2PMatchWork *wk);
BOOL WifiP2PMatch_ConnectRequestFunc(s32 friendSlot, void *work);
void WifiP2PMatch_ToggleVChat(WifiP2PMatchWork *wk);
void WifiP2PMatch_OnNetError(WifiP2PMatchWork *wk);

// ---- called by the club's process
// The status record (the records and commands).
extern u32 sWifiP2PMatchRegulationFiles[8];
// The screens and texts.
void WifiP2PMatch_InitMessages(WifiP2PMatchWork *wk);
void WifiP2PMatch_ExitMessages(WifiP2PMatchWork *wk);
// The menus and regulation checks.
void WifiP2PMatch_FreeWindows(WifiP2PMatchWork *wk);

}  // namespace QZ_NS

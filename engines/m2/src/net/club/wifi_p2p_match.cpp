// The Wi-Fi club's process: the frame step with its network error checks,
// the own status it publishes, the music's volume fades, and the states of
// the room, of connecting to a friend, of voice chat and of leaving.
#include "m2/wifi_p2p_match_menu.h"
#include "m2/wifi_p2p_match_proc.h"

#include <cstring>

#include "host/asset.h"
#include "base/machine_mem.h"
#include "os/os_system.h"

#include "m2/battle_box.h"
#include "m2/event_wifi_club.h"
#include "m2/extra_blocks.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/net_command.h"
#include "m2/net_layer.h"
#include "m2/player_info.h"
#include "m2/qjl_net.h"
#include "m2/regulation.h"
#include "m2/snd.h"
#include "m2/vosk_voice.h"
#include "m2/vsk.h"
#include "m2/wifi_list.h"
#include "m2/wifi_p2p_match_states.h"
#include "m2/wipe.h"
#include "m2/xnc_rap.h"
#include "m2/xnc_rap_common.h"

#include "gx/gx_disp.h"

namespace QZ_NS {

// The network layer's settings: the callbacks and the online heap here, the
// rest from the ROM.
QZ_MACHDATA static QJL_NetInitData sWifiP2PMatchNetInit = {
    .friendListCallback = (void *)WifiP2PMatch_OnFriendCode,
    .getFriendData = WifiP2PMatch_GetFriendData,
    .getUserDataEx = WifiP2PMatch_GetUserData,
};
QZ_ASSET(QZ_GAME_CODE, "wifi_p2p_match_sWifiP2PMatchNetInit", sWifiP2PMatchNetInit,
         "ptr,s32,ptr*15,u32*3,u16*6,u8*8,u32,u16*2")

namespace {

enum : u32 {
  SND_SELECT_PERSON = 1351,
  SND_DECIDE = 1356,
  SND_CANCEL = 1361,
  SND_CALL = 2053,
};

// Wifi status values of the own and the friends' records.
enum : u32 { ST_NONE = 0, ST_FREE = 1, ST_RECRUIT = 2, ST_CALLING = 3, ST_BUSY = 4, ST_RECRUIT_OTHER = 5,
             ST_HIDDEN = 6 };
// Game modes.
enum : u32 { GM_FREE = 2, GM_CALL = 3, GM_VCHAT = 4, GM_VIDEO = 5, GM_TRADE = 6, GM_BATTLE = 7, GM_LAST = 14 };

// The room map's answers.
enum : u32 { MCR_EXIT = 1, MCR_PERSON = 2, MCR_PC = 3 };

// Messages of the club file and of the system file.
enum : u32 {
  MSG_RECRUITING = 6, MSG_STOP_RECRUIT = 7, MSG_FRIEND_CONNECTED = 8, MSG_CONNECT_FAILED_LIB = 12,
  MSG_CANNOT_CONNECT = 13, MSG_CALLING = 14, MSG_DISCONNECTED = 15, MSG_PEER_ENDED = 16, MSG_END_VCHAT = 17,
  MSG_NEW_CONNECTION = 46, MSG_VCHAT_ON = 57, MSG_VCHAT_OFF = 58, MSG_RETRY_FAILED = 68, MSG_NEGOTIATING = 69,
  MSG_CALL_CANCEL = 71, MSG_VOICE_OFF_ASK = 72, MSG_VOICE_ON_ASK = 73, MSG_CANCELLED = 74, MSG_OTHER_STATUS = 89,
  MSG_CALLED = 94, MSG_REGULATION_FAIL = 104, MSG_TWO_CREATURES = 121, MSG_VCHAT_STARTED = 123,
  MSG_RECRUIT_MENU = 5, MSG_CAMERA = 149,
  SYS_EXIT_ASK = 25, SYS_SAVING = 26, SYS_LEFT = 27,
};

// The menus' option values.
enum : s32 { OPT_VCHAT = 4, OPT_VIDEO = 5, OPT_TRADE = 6, OPT_BATTLE = 7, OPT_CALL = 1, OPT_DETAIL = 2 };

// The recruiting and busy messages of a friend faced, by game mode class.
QZ_MACHDATA u32 sWifiP2PMatchRecruitMessages[5];
QZ_ASSET(QZ_GAME_CODE, "wifi_p2p_match_sWifiP2PMatchRecruitMessages", sWifiP2PMatchRecruitMessages, "u32")
QZ_MACHDATA u32 sWifiP2PMatchBusyMessages[5];
QZ_ASSET(QZ_GAME_CODE, "wifi_p2p_match_sWifiP2PMatchBusyMessages", sWifiP2PMatchBusyMessages, "u32")

constexpr u32 kAnyKey = KEY_A | KEY_B | KEY_X | KEY_Y | KEY_UP | KEY_DOWN | KEY_LEFT | KEY_RIGHT;

// These short wrappers give the states below one place to poll keys, link and error state. Keys
// are the newly pressed ones, so holding a button down answers a prompt once and does not run
// through several states.
u32 Trg(void) { return GCTX_HIDGetPressedKeys(); }
bool NetUp(void) { return QJL_NetIsInitialized() != 0; }
bool BattleError(void) { return NetState_IsWifiBattleError() != 0; }
u32 LayerStatus(void) { return NetState_GetWifiStatus(); }
// -1 means that no connection is pending, because 0 can be a real id. Zeroed memory would
// therefore read as a pending connection, which is why ProcInit sets the field to -1 explicitly
// after its memset.
bool Pending(const WifiP2PMatchWork *wk) { return wk->pendingPartner != -1; }
bool InRoom(WifiP2PMatchWork *wk) { return WIFI_MCR_GetInitFlag(&wk->room) != 0; }

// Timing numbers are the rendezvous between the two machines. One state sends a number and the
// next waits with TimingRecv for the same one, so a number changed in the sender must also change
// in the waiting state: 14 goes out in state 41 and is awaited in 42, 15 goes out in 43 and is
// awaited in 44.
void Timing(u32 n) { NetHandle_SendTimingPair(NetHandle_GetOwn(), n, WIFI_P2PMATCH_TIMING_GROUP); }
bool TimingRecv(u32 n) { return NetHandle_IsTimingPairRecv(NetHandle_GetOwn(), n, WIFI_P2PMATCH_TIMING_GROUP) != 0; }
// The timing waits that fewer than two negotiated machines skip.
bool TimingOrAlone(u32 n) { return NetHandle_CountNegotiated() < 2 || TimingRecv(n); }

// Both switches move together. They go on once a connection is taken or joined, and off again when
// the room starts, when a recruited session ends, or when the frame step handles a disconnection.
void AutoExit(BOOL on) {
  QjlNet_SetAutoExit(on);
  QJL_NetSetDisconnectError(on);
}

void Disconnect(void) { NetState_WifiDisconnect(TRUE); }

u32 MyStatus(const WifiP2PMatchWork *wk) { return WIFI_STATUS_GetWifiStatus(wk->myStatus); }
u32 MyGameMode(const WifiP2PMatchWork *wk) { return WIFI_STATUS_GetGameMode(wk->myStatus); }

// Battle modes run from 7 to 14 and pack two values, unpacked in state 36: (mode - 7) / 2 is the
// battle mode and (mode - 7) % 2 the rule. Mode 10, for example, gives 3 / 2 = 1 and 3 % 2 = 1.
bool IsBattleMode(u32 mode) { return mode >= GM_BATTLE && mode <= GM_LAST; }
bool IsPlayMode(u32 mode) { return mode >= GM_VCHAT && mode <= GM_LAST; }

// The friend the player faces or talks to, as a roster slot, or -1.
s32 PartnerSlot(const WifiP2PMatchWork *wk) {
  // partnerNo counts from 1, with 0 for nobody, while roster slots count from 0: partner 5 is slot
  // 4. Callers must expect -1, which NameWord and FriendRecord both tolerate.
  return wk->partnerNo >= 1 && wk->partnerNo <= WIFI_P2PMATCH_FRIENDS ? (s32)wk->partnerNo - 1 : -1;
}

void NameWord(WifiP2PMatchWork *wk, s32 slot) {
  // An invalid slot is skipped, so the message is still printed, with whatever name word was set
  // before.
  if (slot >= 0 && slot < (s32)WIFI_P2PMATCH_FRIENDS) WifiP2PMatch_SetFriendNameWord(wk, slot);
}

// The FALSE selects the club's own messages. The SYS_ ids belong to the system file and are
// printed with TRUE directly through WifiP2PMatch_PrintMessage, so they must not go through these
// helpers.
void Print(WifiP2PMatchWork *wk, u32 id) { WifiP2PMatch_PrintMessage(wk, id, FALSE); }
void PrintNow(WifiP2PMatchWork *wk, u32 id) { WifiP2PMatch_PrintMessageNow(wk, id, FALSE); }
void PrintNamed(WifiP2PMatchWork *wk, u32 id, s32 slot) {
  NameWord(wk, slot);
  Print(wk, id);
}
bool MsgEnd(WifiP2PMatchWork *wk) { return WifiP2PMatch_IsMessageEnd(wk) != 0; }

// The status record last received from a roster slot, or none.
const WIFI_STATUS *FriendRecord(s32 slot) {
  // The range check lets callers pass a slot computed from a number that may be 0, such as (s32)no
  // - 1, and handle "nobody" and "no record" with one null test.
  return slot >= 0 && slot < (s32)WIFI_P2PMATCH_FRIENDS ? WifiP2PMatch_GetFriendStatusData(slot) : nullptr;
}

WifiMcrMoveObj *Person(WifiP2PMatchWork *wk) {
  return wk->partnerNo ? WifiP2PMatch_GetMoveObj(wk, wk->partnerNo) : nullptr;
}

// Lets the person the player talked to walk again.
void ReleasePerson(WifiP2PMatchWork *wk) {
  // Does nothing when no partner is set or the room map is not built, so failure states can call
  // it without knowing whether a person was stopped.
  WifiMcrMoveObj *p = Person(wk);
  if (p && InRoom(wk)) WIFI_MCR_NpcPauseOff(&wk->room, p);
}

// The connection is given up: back to a free room, or to leaving the room.
int BackToRoomOrLeave(WifiP2PMatchWork *wk) {
  // The voice bits are restored before the own info is drawn, so the panel shows the restored
  // setting. The return value is the next state for the caller to store: 11 when the room still
  // exists, else 9, the login wait, which leads to building the room again.
  if (InRoom(wk)) {
    WifiP2PMatch_ResetVChat(wk);
    WifiP2PMatch_DrawMyInfo(wk);
    wk->pendingPartner = -1;
    WifiP2PMatch_RoomResume(wk);
    return 11;
  }
  return WifiP2PMatch_LeaveConnection(wk);
}

void VChatOffFromVoiceBit(WifiP2PMatchWork *wk) {
  // Voice chat is switched off, and the in-use flag falls back to the player's own voice bit
  // instead of to zero. The change stays local until the next call that publishes the status
  // record.
  XNCRap_SetVoiceChatEnabled(FALSE);
  WIFI_STATUS_SetUseVChat(wk->myStatus, WIFI_STATUS_GetVChatStatus(wk->myStatus));
}

void FadeStep(WifiP2PMatchWork *wk) { WifiP2PMatch_BgmVolumeFadeMain(wk); }

// Once the message has run: the yes/no dialog opens and the state moves on.
int YesNoAfterMessage(WifiP2PMatchWork *wk, int seq, u32 next) {
  // A state changes by writing wk->seq. The returned seq is merely the process value handed
  // through, and ProcMain compares it with WIFI_P2PMATCH_SEQ_END and does not store it.
  if (WifiP2PMatch_IsMessageEnd(wk)) {
    WifiP2PMatch_YesNoStart(wk);
    wk->seq = next;
  }
  return seq;
}

// Joining a recruiting friend: straight on when both voice bits agree, else
// the player is asked to change his.
void JoinByVoiceBit(WifiP2PMatchWork *wk) {
  // With equal bits the join goes on in state 118. With different bits the question is chosen by
  // the player's own bit, and state 55 then opens the yes/no dialog. The friend's bit comes from
  // the copy in selectedStatus, not from his live record.
  wk->connectKind = WIFI_P2PMATCH_CONNECT_JOIN;
  const u32 own = WIFI_STATUS_GetVChatStatus(wk->myStatus);
  if (WIFI_STATUS_GetVChatStatus(&wk->selectedStatus) == own) {
    wk->seq = 118;
  } else {
    WifiP2PMatch_PrintMessage(wk, own ? MSG_VOICE_ON_ASK : MSG_VOICE_OFF_ASK, FALSE);
    wk->seq = 55;
  }
}

} // namespace

// ---------------------------------------------------------------- the own status

void WifiP2PMatch_ChangeNetStatus(WifiP2PMatchWork *wk, u32 status, u32 gameMode) {
  // Becoming free stops MP sending and registers the network settings again, and becoming busy in
  // a battle mode starts MP sending. Other changes leave both alone. Each call accepts connections
  // again, which undoes the refusal set in state 34 while a friend is being faced.
  if (status == ST_FREE) {
    QJL_NetSetMPSendEnabled(FALSE);
    WifiP2PMatch_NetInit(wk);
  } else if (status == ST_BUSY && IsBattleMode(gameMode)) {
    QJL_NetSetMPSendEnabled(TRUE);
  }
  XNCRap_SetAcceptConnect(1);
}

void WifiP2PMatch_SetMyStatus(WifiP2PMatchWork *wk, u32 status, u32 gameMode) {
  // An unchanged status and mode skip the network switches and the fade and just redraw the panel.
  // A caller that needs the network side applied regardless must call ChangeNetStatus itself, as
  // state 10 does.
  if (MyStatus(wk) != status || MyGameMode(wk) != gameMode) {
    WifiP2PMatch_ChangeNetStatus(wk, status, gameMode);
    WIFI_STATUS_SetWifiStatus(wk->myStatus, status);
    WIFI_STATUS_SetGameMode(wk->myStatus, gameMode);
    // Each status but busy wants the music at full volume. A busy status leaves the volume as it
    // is, since StartVChat lowers it when voice chat really starts.
    if (status != ST_BUSY) WifiP2PMatch_BgmVolumeFadeStart(wk, WIFI_P2PMATCH_VOLUME_FULL);
  }
  WifiP2PMatch_DrawMyInfo(wk);
}

void WifiP2PMatch_ChangeMyStatus(WifiP2PMatchWork *wk, u32 status, u32 gameMode) {
  // Going free drops the mark naming the friend being called, so his machine no longer sees a call
  // in the record. This has to happen before the record is published at the end of this method.
  if (status == ST_FREE && gameMode == GM_FREE) {
    WIFI_STATUS_ResetVChatMac(wk->myStatus);
  } else if (status == ST_BUSY && gameMode < GM_CALL) {
    const s32 index = XNCRap_GetFriendIndex();
    if (index >= 0 && index < (s32)WIFI_P2PMATCH_FRIENDS) WifiList_SetFriendLastDateToNow(wk->friends, (u32)index);
  }
  WifiP2PMatch_SetMyStatus(wk, status, gameMode);
  // The record is published even if nothing changed. State 136 relies on this: it repeats the
  // calling status with the same values, SetMyStatus skips them, and this line still sends the
  // record with its renewed call mark.
  XNCRap_SetOwnStatusData(wk->myStatus, WIFI_STATUS_SIZE);
}

// ---------------------------------------------------------------- the network layer's settings

void WifiP2PMatch_NetInit(WifiP2PMatchWork *) {
  // The heap size depends on the console the game runs on, so it is filled in at run time, before
  // the settings are handed to the network layer.
  sWifiP2PMatchNetInit.wifiHeapSize = OS_IsRunOnQvw() ? WIFI_P2PMATCH_NET_HEAP_QVW : WIFI_P2PMATCH_NET_HEAP;
  QJL_NetSetInitData(&sWifiP2PMatchNetInit);
}

void WifiP2PMatch_OnFriendCode(s32 deleted, s32 source, void *work) {
  WifiP2PMatchWork *wk = (WifiP2PMatchWork *)work;
  // Negative indices are dropped here, because the casts to unsigned below would turn -1 into a
  // huge list index.
  if (!wk || deleted < 0 || source < 0) return;
  WifiList_MergeFriendRecord(wk->friends, (u32)deleted, (u32)source);
}

void *WifiP2PMatch_GetFriendData(void *work) {
  WifiP2PMatchWork *wk = (WifiP2PMatchWork *)work;
  // The callbacks accept a null work and then answer null. ProcInit registers the work with the
  // network layer, and ProcExit withdraws it before the memory is released.
  return wk ? WifiList_GetFriendData(wk->friends, 0) : nullptr;
}

void *WifiP2PMatch_GetUserData(void *work, void *) {
  WifiP2PMatchWork *wk = (WifiP2PMatchWork *)work;
  return wk ? WifiList_GetMyUserData(wk->friends) : nullptr;
}

// ---------------------------------------------------------------- the music's volume

void WifiP2PMatch_BgmVolumeInit(WifiP2PMatchWork *wk, u8 volume) {
  // Sets where the volume is taken to stand without starting a fade: bgmFadeSteps stays as it is,
  // 0 after ProcInit, so FadeMain reports itself finished at once. A later FadeStart to this same
  // volume does nothing.
  wk->bgmVolumeStart = volume;
  wk->bgmVolumeTarget = volume;
}

void WifiP2PMatch_BgmVolumeFadeStart(WifiP2PMatchWork *wk, u8 target) {
  // Asking again for the volume already aimed at must not restart the fade, since states call this
  // repeatedly. A new target during a fade starts from the volume reached so far, so the music
  // does not jump back.
  if (target == wk->bgmVolumeTarget) return;
  QJL_SndPlayerSetVolumeEx(target, 63);
  VoskVoice_SetMasterVolume(target);
  wk->bgmVolumeStart = wk->bgmVolume;
  wk->bgmVolumeTarget = target;
  wk->bgmFadeSteps = WIFI_P2PMATCH_FADE_FRAMES;
}

BOOL WifiP2PMatch_BgmVolumeFadeMain(WifiP2PMatchWork *wk) {
  if (wk->bgmFadeSteps == 0) return TRUE;
  wk->bgmFadeSteps--;
  const s32 start = wk->bgmVolumeStart, target = wk->bgmVolumeTarget;
  // The volume is computed back from the target, so the remainder of the division falls into the
  // first step. Were the fade 6 frames long, 127 to 64 would have a step of 63 / 6 = 10 and run
  // 114, 104, 94, 84, 74, 64. A difference smaller than the frame count has step 0 and reaches the
  // target in the first frame.
  const s32 step = (target > start ? target - start : start - target) / (s32)WIFI_P2PMATCH_FADE_FRAMES;
  s32 v = target > start ? target - step * wk->bgmFadeSteps : target + step * wk->bgmFadeSteps;
  if (wk->bgmFadeSteps == 0) v = target;
  wk->bgmVolume = (u8)v;
  QJL_SndBGMSetVolume(0xFFFF, v);
  // The frame that reaches the target still answers FALSE; TRUE comes with the next call, when no
  // steps are left. ProcExit uses this answer to wait the fade out.
  return FALSE;
}

// ---------------------------------------------------------------- connecting and voice chat

BOOL WifiP2PMatch_StartConnect(WifiP2PMatchWork *wk, s32 friendSlot) {
  // The command handlers are set up before the connection is asked for. Slot -1 is used by the
  // side that waits for somebody, a recruiter or a caller, while the friend who was called passes
  // the caller's slot.
  WifiP2PMatchNet_CommandInit(wk);
  return NetState_ConnectWifiFriend(friendSlot);
}

// A call travels through the status record. The caller opens a connection for anyone, puts the
// friend's mark into his own record and publishes it; the friend's room state finds the mark and
// connects back through state 63. On the early return wk->seq is left alone, so callers set 11
// first to land in the room.
void WifiP2PMatch_CallFriend(WifiP2PMatchWork *wk) {
  const s32 slot = PartnerSlot(wk);
  const WIFI_STATUS *other = FriendRecord(slot);
  if (slot < 0 || !other || WIFI_STATUS_GetWifiStatus(other) == ST_HIDDEN) return;
  if (WifiP2PMatch_StartConnect(wk, -1)) {
    // The mark must be in the record before ChangeMyStatus publishes it, or the friend would see a
    // calling status that names nobody.
    WIFI_STATUS_SetVChatMac(wk->myStatus, other);
    wk->connectTimer = WIFI_P2PMATCH_CONNECT_FRAMES;
    wk->callFrames = 0;
    WifiP2PMatch_ChangeMyStatus(wk, ST_CALLING, GM_CALL);
    NameWord(wk, slot);
    // Holds the number counted from 1, and 0 means no call. State 136 subtracts 1 to get the slot,
    // and the room states use a nonzero value to leave out the new-connection message, as the
    // caller is already waiting for it.
    wk->callInProgress = wk->partnerNo;
    PrintNow(wk, MSG_CALLING);
    WifiP2PMatch_StartWaitIcon(wk);
    wk->seq = 136;
  } else {
    PrintNamed(wk, MSG_CANNOT_CONNECT, slot);
    wk->seq = 21;
  }
}

void WifiP2PMatch_StartVChat(WifiP2PMatchWork *wk) {
  // Voice starts if both entries of voiceFlags are set; one refusal is enough to leave it off. The
  // in-use flag written here is local until the record is next published.
  if (wk->param->voiceFlags[0] && wk->param->voiceFlags[1]) {
    XNCRap_SetVoiceChatEnabled(TRUE);
    XNCRap_SetVoiceChatReady();
    XNCRap_StartVoiceChat();
    WifiP2PMatch_BgmVolumeFadeStart(wk, WIFI_P2PMATCH_VOLUME_GAME);
    WIFI_STATUS_SetUseVChat(wk->myStatus, 1);
  } else {
    WIFI_STATUS_SetUseVChat(wk->myStatus, 0);
  }
}

// Puts the stored preference back into both voice bits, which state 56 may have flipped for a
// single join, and publishes the result. param->voiceSetting is the lasting value; the bits in
// myStatus may differ from it during a connection.
void WifiP2PMatch_ResetVChat(WifiP2PMatchWork *wk) {
  WifiP2PMatch_BgmVolumeFadeStart(wk, WIFI_P2PMATCH_VOLUME_FULL);
  WIFI_STATUS_SetVChatStatus(wk->myStatus, wk->param->voiceSetting);
  WIFI_STATUS_SetUseVChat(wk->myStatus, wk->param->voiceSetting);
  XNCRap_SetOwnStatusData(wk->myStatus, WIFI_STATUS_SIZE);
}

// Like ResetVChat it restores the voice bits, but it neither publishes them nor touches the music.
// The returned 9 is the login wait, which the caller stores as the next state.
int WifiP2PMatch_LeaveConnection(WifiP2PMatchWork *wk) {
  WIFI_STATUS_SetVChatStatus(wk->myStatus, wk->param->voiceSetting);
  WIFI_STATUS_SetUseVChat(wk->myStatus, wk->param->voiceSetting);
  XNCRap_SetVoiceChatEnabled(FALSE);
  return 9;
}

// Called first by the connection states. TRUE means that the state must return at once: either the
// link is lost and state 19 shows the message, or a battle error is up and the state stays put
// while the frame step deals with it. Both cases clear retry.
BOOL WifiP2PMatch_CheckDisconnect(WifiP2PMatchWork *wk) {
  if (LayerStatus() >= 3) {
    PrintNamed(wk, MSG_DISCONNECTED, PartnerSlot(wk));
    wk->seq = 19;
  } else if (!BattleError()) {
    return FALSE;
  }
  wk->retry = 0;
  return TRUE;
}

void WifiP2PMatch_RoomPause(WifiP2PMatchWork *wk, BOOL print) {
  // The flag makes a second pause harmless, and it also means that a room already paused does not
  // print the recruiting message again, even if print is set.
  if (wk->roomPaused) return;
  wk->roomPaused = 1;
  WIFI_MCR_PlayerMovePause(&wk->room, TRUE);
  if (print) PrintNow(wk, MSG_RECRUITING);
}

void WifiP2PMatch_RoomResume(WifiP2PMatchWork *wk) {
  // A room that is not paused returns here, without ending the message or clearing connectKind.
  // States that need the message gone in either case therefore call EndMessage themselves.
  if (!wk->roomPaused) return;
  wk->roomPaused = 0;
  WifiP2PMatch_EndMessage(wk);
  WIFI_MCR_PlayerMovePause(&wk->room, FALSE);
  wk->connectKind = WIFI_P2PMATCH_CONNECT_NONE;
}

// A friend may connect if his published game mode equals the player's own; without a work or a
// record of him the request is refused. Recruiting for one activity thus keeps out somebody who
// wants another.
BOOL WifiP2PMatch_ConnectRequestFunc(s32 friendSlot, void *work) {
  WifiP2PMatchWork *wk = (WifiP2PMatchWork *)work;
  const WIFI_STATUS *other = FriendRecord(friendSlot);
  if (!wk || !other) return FALSE;
  return WIFI_STATUS_GetGameMode(other) == MyGameMode(wk);
}

void WifiP2PMatch_ToggleVChat(WifiP2PMatchWork *wk) {
  // The setting is 0 or 1, so the exclusive or flips it. It is written to the lasting parameter
  // first and then to both bits of the record, so a later ResetVChat keeps the new choice.
  wk->param->voiceSetting ^= 1;
  WIFI_STATUS_SetVChatStatus(wk->myStatus, wk->param->voiceSetting);
  WIFI_STATUS_SetUseVChat(wk->myStatus, wk->param->voiceSetting);
  XNCRap_SetOwnStatusData(wk->myStatus, WIFI_STATUS_SIZE);
}

// The frame step's error path takes a battle error over.
void WifiP2PMatch_OnNetError(WifiP2PMatchWork *) {}

// ---------------------------------------------------------------- the process

int WifiP2PMatch_ProcInit(QJL_Proc *proc, int *, void *param, void *) {
  WifiClubParam *p = (WifiClubParam *)param;
  // The heap has to exist before the work is allocated in it. ProcExit goes the other way round
  // and deletes the heap after releasing the work.
  QJL_HeapCreateChild(1, WIFI_P2PMATCH_HEAP, WIFI_P2PMATCH_HEAP_SIZE);
  WifiP2PMatchWork *wk =
      (WifiP2PMatchWork *)QJL_ProcInitSubsystem(proc, sizeof(WifiP2PMatchWork), WIFI_P2PMATCH_HEAP);
  std::memset(wk, 0, sizeof *wk);
  QJL_NetSetWork(wk);
  wk->param = p;
  wk->myStatus = p->status;
  wk->save = p->save;
  wk->gameData = p->gameData;
  WifiP2PMatch_CreateBattleBoxParty(wk);
  wk->party = GameData_GetParty(wk->gameData);
  wk->friends = GameData_GetWifiList(wk->gameData);
  wk->connectKind = p->connectKind;
  // An error recorded by the last visit is turned into 0, so the club starts afresh. Other nonzero
  // results mean a return from a game, and then the status record is kept as it was and not reset
  // to free below.
  if (p->resultCode == WIFI_P2PMATCH_RESULT_ERROR) p->resultCode = 0;
  wk->resultCode = WIFI_P2PMATCH_RESULT_LEAVE;
  wk->pendingPartner = -1;
  GX_SetVisiblePlane(0);
  GXS_SetVisiblePlane(0);
  WifiP2PMatch_InitMessages(wk);
  wk->seq = 0;
  WifiP2PMatch_GraphicInit(wk);
  if (p->resultCode == 0) WifiP2PMatch_InitMyStatus(wk, ST_FREE, GM_FREE);
  if (NetUp()) {
    WifiP2PMatchNet_CommandInit(wk);
    QJL_NetSetIconScreen(1, WIFI_P2PMATCH_HEAP);
  }
  return 1;
}

// The club's waits for the other machine end only by its answer; without a
// network none comes. Only the leaving states close the network themselves.
static bool ClosingNetwork(u32 seq) { return seq == 51 || seq == 52 || seq == 26; }

// One frame: check for errors, run the function of state wk->seq, draw, and step the music fade.
// The seq argument is just passed through to the states. Returning 1 ends the process, and
// ProcExit then writes wk->resultCode back for the caller.
int WifiP2PMatch_ProcMain(QJL_Proc *, int *seq, void *, void *work) {
  WifiP2PMatchWork *wk = (WifiP2PMatchWork *)work;
  if (NetUp()) {
    switch (XNCRapCommon_CheckError(TRUE, TRUE)) {
    case XNCRAP_ERR_RECORDED:
      Wipe_SetScreenCovered(0, 0);
      Wipe_SetScreenCovered(1, 0);
      wk->resultCode = WIFI_P2PMATCH_RESULT_ERROR;
      return 1;
    // A lost connection is handled centrally, so single states need not close their menus for it.
    // Open windows go first, then the status is published as free, and state 57 counts 20 frames
    // before it cleans up and logs in again.
    case XNCRAP_ERR_DISCONNECTED:
      WifiP2PMatch_ClosePartyMenu(wk);
      WifiP2PMatch_FreeWindows(wk);
      AutoExit(FALSE);
      WifiP2PMatch_ChangeMyStatus(wk, ST_FREE, GM_FREE);
      wk->timer = 20;
      wk->seq = 57;
      return 0;
    default: break;
    }
  } else if (!ClosingNetwork(wk->seq)) {
    // Offline, or the link went down under a wait: a connection error.
    Wipe_SetScreenCovered(0, 0);
    Wipe_SetScreenCovered(1, 0);
    wk->resultCode = WIFI_P2PMATCH_RESULT_ERROR;
    return 1;
  }
  // While the network layer reports an error the state function is skipped, so a state cannot act
  // on a broken link. Drawing and the fade go on, which keeps the screen and the music alive.
  if (!QJL_NetErrCheck()) {
    // The state number is checked against the table size before the call. An ending state starts
    // the closing wipe here, and ProcExit waits for that wipe to finish.
    if (wk->seq < WIFI_P2PMATCH_STATES && sWifiP2PMatchSeqFuncs[wk->seq](wk, *seq) == WIFI_P2PMATCH_SEQ_END) {
      QJL_WipeSet(0, 0, 0, 0, 6, 1, WIFI_P2PMATCH_HEAP);
      return 1;
    }
  }
  WifiP2PMatch_DrawFrame(wk);
  FadeStep(wk);
  return 0;
}

int WifiP2PMatch_ProcExit(QJL_Proc *proc, int *, void *param, void *work) {
  WifiP2PMatchWork *wk = (WifiP2PMatchWork *)work;
  WifiClubParam *p = (WifiClubParam *)param;
  // Called again each frame until it returns 1. ProcMain no longer runs by then, so the fade is
  // stepped here, and the wipe is looked at once the fade is done. Nothing is released before both
  // have finished.
  if (!WifiP2PMatch_BgmVolumeFadeMain(wk) || !QJL_WipeIsFinished()) return 0;
  if (NetUp()) WifiP2PMatchNet_CommandExit();
  p->connectKind = wk->connectKind;
  if (wk->regulation) {
    // The regulation is copied out to the caller before the copy on this heap is freed. Everything
    // the caller needs, such as partner, connection kind and result, has to be stored in the
    // parameter before the work goes away.
    if (p->regulation) Regulation_Copy(wk->regulation, p->regulation);
    QJL_HeapFree(wk->regulation);
    wk->regulation = nullptr;
  }
  WifiP2PMatch_ClosePartyMenu(wk);
  WifiP2PMatch_GraphicExit(wk);
  p->partnerNo = (u8)wk->partnerNo;
  p->resultCode = wk->resultCode;
  if (NetUp()) p->friendIndex = XNCRap_GetFriendIndex();
  WifiP2PMatch_FreeBattleBoxParty(wk);
  WifiP2PMatch_ExitMessages(wk);
  QJL_NetSetWork(nullptr);
  QJL_ProcReleaseSubsystem(proc);
  QJL_HeapDelete(WIFI_P2PMATCH_HEAP);
  return 1;
}

QZ_MACHDATA PROC_FUNCTIONS WIFICLUB_PROC_FUNCTIONS = {WifiP2PMatch_ProcInit, WifiP2PMatch_ProcMain,
                                                      WifiP2PMatch_ProcExit};

// ---------------------------------------------------------------- states: entry, login and the room

// Slots no transition leads to.
#define QZ_CLUB_UNUSED(name) \
  int WifiP2PMatch_State##name(WifiP2PMatchWork *, int seq) { return seq; }
// These functions leave wk->seq alone, so a state entered by mistake would stay there for good.
// They keep their places in the state table, because states are addressed by number.
QZ_CLUB_UNUSED(ReconnectKeyWait)
QZ_CLUB_UNUSED(ReconnectYesNoStart)
QZ_CLUB_UNUSED(ReconnectYesNo)
QZ_CLUB_UNUSED(ConnectStart)
QZ_CLUB_UNUSED(BGPriority)
QZ_CLUB_UNUSED(ConnectWait)
QZ_CLUB_UNUSED(UserInfoNotice)
QZ_CLUB_UNUSED(UserInfoNoticeKeyWait)
QZ_CLUB_UNUSED(VChatCallWait)
QZ_CLUB_UNUSED(VChatInvited)
QZ_CLUB_UNUSED(VChatInvitedWait)
QZ_CLUB_UNUSED(ConnectFailedKeyWait)
QZ_CLUB_UNUSED(None16)
QZ_CLUB_UNUSED(None17)
QZ_CLUB_UNUSED(None18)
QZ_CLUB_UNUSED(ReturnToRoom)
QZ_CLUB_UNUSED(NoFriendKeyWait)
QZ_CLUB_UNUSED(RecruitMenuOld)
QZ_CLUB_UNUSED(Dummy26)
QZ_CLUB_UNUSED(Dummy27)
QZ_CLUB_UNUSED(RetryYesNoInit)
QZ_CLUB_UNUSED(RetryYesNo)
QZ_CLUB_UNUSED(Dummy3A)
QZ_CLUB_UNUSED(Dummy3B)
QZ_CLUB_UNUSED(UserDataSaveStart)
QZ_CLUB_UNUSED(UserDataSave)
#undef QZ_CLUB_UNUSED

int WifiP2PMatch_StateInit(WifiP2PMatchWork *wk, int seq) {
  // A nonzero result means the player comes back from a game. A pair that began with a call, and
  // is not already ending, gets its room back and meets at timing 24 in state 172; others meet at
  // timing 18 and wind the session up in state 147. A fresh entry goes to the login wait.
  WifiClubParam *p = wk->param;
  if (p->resultCode != 0) {
    WifiP2PMatch_BgmVolumeInit(wk, WIFI_P2PMATCH_VOLUME_GAME);
    if (p->partnerNo >= 1 && p->partnerNo <= WIFI_P2PMATCH_FRIENDS)
      WifiList_SetFriendLastDateToNow(wk->friends, (u32)p->partnerNo - 1);
    if ((wk->connectKind == WIFI_P2PMATCH_CONNECT_CALLER || wk->connectKind == WIFI_P2PMATCH_CONNECT_CALLED) &&
        !XNCRap_IsEnding()) {
      XNCRap_StopVoiceChat();
      WifiP2PMatch_StartRoom(wk);
      wk->partnerNo = p->partnerNo;
      WifiP2PMatch_ChangeMyStatus(wk, ST_BUSY, GM_CALL);
      Timing(24);
      wk->seq = 172;
    } else {
      Timing(18);
      wk->seq = 147;
    }
  } else {
    WifiP2PMatch_BgmVolumeInit(wk, WIFI_P2PMATCH_VOLUME_FULL);
    wk->seq = 9;
  }
  // The music is requested only if it is not already the current one, so coming back does not
  // restart it from the beginning.
  if (QJL_SndBGMGetRequestedID() != WIFI_P2PMATCH_MUSIC) QJL_SndBGMPlay(WIFI_P2PMATCH_MUSIC, 0xFFFF);
  return seq;
}

int WifiP2PMatch_StateLoginWait(WifiP2PMatchWork *wk, int seq) {
  // A battle error also moves on, so the login wait cannot hang on it. State 11 then stands still
  // for as long as the error lasts.
  if (BattleError() || NetState_IsWifiReady()) wk->seq = 10;
  return seq;
}

int WifiP2PMatch_StateRoomStart(WifiP2PMatchWork *wk, int seq) {
  WifiP2PMatch_StartRoom(wk);
  WifiP2PMatch_ChangeMyStatus(wk, ST_FREE, GM_FREE);
  // The status may already be free here, and then ChangeMyStatus skips the network side. This
  // direct call makes sure that the settings are registered and connections accepted before the
  // room opens.
  WifiP2PMatch_ChangeNetStatus(wk, ST_FREE, GM_FREE);
  WifiP2PMatch_RoomResume(wk);
  AutoExit(FALSE);
  wk->seq = 11;
  return seq;
}

// A connection pending for too long is an error the frame step meets.
static bool PendingTooLong(WifiP2PMatchWork *wk) {
  // connectWait is reset when a connection becomes pending and counts one per frame. The increment
  // comes before the comparison, so a limit of N frames is still allowed and the error is recorded
  // on frame N + 1.
  if (!Pending(wk)) return false;
  if (++wk->connectWait <= WIFI_P2PMATCH_CONNECT_FRAMES) return false;
  NetState_RecordError(0, 0, 0, WIFI_P2PMATCH_ERROR_PENDING);
  return true;
}

// Step 7: a friend connected to the pending connection.
static bool TakeConnected(WifiP2PMatchWork *wk) {
  // Layer status 1 means the link is up. Both room states share this step, and state 40 then works
  // out which friend it is.
  if (LayerStatus() != 1 || !Pending(wk)) return false;
  QJL_SEPlayKeepVol(SND_CALL, 0);
  AutoExit(TRUE);
  wk->seq = 40;
  return true;
}

// Step 9: the connection layer gave up on the pending connection.
static bool PendingLost(WifiP2PMatchWork *wk) {
  const u32 st = LayerStatus();
  if (!Pending(wk) || st < 3 || st > 5) return false;
  PrintNamed(wk, MSG_DISCONNECTED, XNCRap_GetLastIndex());
  wk->seq = 19;
  return true;
}

// The room map's answer (step 11 of the room).
static void RoomMapAction(WifiP2PMatchWork *wk) {
  // B while recruiting asks whether to stop. While a connection is pending the room map is not run
  // at all, so the player can neither walk nor pick anything until it is taken or lost.
  if (!Pending(wk) && (Trg() & KEY_B) && MyStatus(wk) == ST_RECRUIT) {
    QJL_SndSEPlay(SND_DECIDE);
    WifiP2PMatch_ViewCloseDetailIfOpen(wk);
    wk->seq = 31;
    return;
  }
  if (Pending(wk)) return;
  const u32 answer = WIFI_MCR_Main(&wk->room);
  WIFI_MCR_PCAnmMain(&wk->room);
  switch (answer) {
  case MCR_EXIT:
    QJL_SndSEPlay(SND_DECIDE);
    // The exit is not open to a recruiting player: he is first asked to stop recruiting in state
    // 31, so the room is not left with a published offer.
    if (MyStatus(wk) == ST_RECRUIT) {
      wk->seq = 31;
    } else {
      wk->resultCode = WIFI_P2PMATCH_RESULT_LEAVE;
      WifiP2PMatch_PrintMessage(wk, SYS_EXIT_ASK, TRUE);
      wk->seq = 49;
    }
    break;
  case MCR_PERSON: {
    if (MyStatus(wk) != ST_FREE) return;
    const u32 no = WIFI_MCR_PlayerSelect(&wk->room);
    // PlayerSelect counts from 1, and 0 becomes slot -1, for which FriendRecord answers null.
    // Facing nobody, or a friend without a record, therefore changes nothing.
    const WIFI_STATUS *other = FriendRecord((s32)no - 1);
    if (!other) return;
    QJL_SndSEPlay(SND_SELECT_PERSON);
    wk->partnerNo = (u16)no;
    // The record is copied because the live one may change while the menus are open. The menus
    // decide by the copy, and FriendChanged compares it with the live record to notice a change.
    std::memcpy(&wk->selectedStatus, other, sizeof wk->selectedStatus);
    wk->seq = 34;
    break;
  }
  case MCR_PC:
    if (MyStatus(wk) != ST_FREE) return;
    wk->connectKind = WIFI_P2PMATCH_CONNECT_RECRUIT;
    QJL_SndSEPlay(SND_DECIDE);
    WIFI_MCR_PCAnmStart(&wk->room);
    wk->callInProgress = 0;
    wk->seq = 28;
    break;
  default: return;
  }
  WifiP2PMatch_ViewCloseDetailIfOpen(wk);
}

int WifiP2PMatch_StateRoom(WifiP2PMatchWork *wk, int seq) {
  wk->voiceSettingsChanged = 0;
  // The room takes no input until the opening wipe is over. The checks below are ordered: lost or
  // overdue connections first, then the player's own input, then calls, and the room map last.
  if (!QJL_WipeIsFinished() || BattleError()) return seq;
  if (PendingTooLong(wk)) return seq;
  if (LayerStatus() == 4) {
    PrintNamed(wk, MSG_DISCONNECTED, PartnerSlot(wk));
    wk->seq = 21;
    WifiP2PMatch_ChangeMyStatus(wk, ST_FREE, GM_FREE);
    Disconnect();
    return seq;
  }
  WifiP2PMatch_UpdateFriendList(wk);
  WIFI_MCR_PCAnmOff(&wk->room);
  if (!WIFI_MCR_PlayerMovePauseGet(&wk->room)) {
    // X flips the voice setting, but not while connected, because the setting was already agreed
    // with the other machine when the connection was made.
    if (!XNCRap_IsConnected() && (Trg() & KEY_X)) {
      WifiP2PMatch_ToggleVChat(wk);
      PrintNow(wk, wk->param->voiceSetting ? MSG_VCHAT_ON : MSG_VCHAT_OFF);
      QJL_SndSEPlay(SND_DECIDE);
      WifiP2PMatch_DrawMyInfo(wk);
      WifiP2PMatch_ViewCloseDetailIfOpen(wk);
      wk->seq = 12;
      return seq;
    }
    const u32 touched = WifiP2PMatch_ViewMain(wk);
    WifiMcrMoveObj *p = touched ? WifiP2PMatch_GetMoveObj(wk, touched) : nullptr;
    if (p) {
      WIFI_MCR_CursorOn(&wk->room, p);
    } else {
      WifiP2PMatch_ShowAllShadows(wk);
      WIFI_MCR_CursorOff(&wk->room);
    }
  }
  // Incoming calls: a few random slots a frame.
  for (u32 i = 0; i < WIFI_P2PMATCH_FRIENDS; i++) {
    // Slots are drawn with repeats, so one may be missed in a frame and found in a later one; with
    // 32 slots a given one would be missed in about 36 of 100 frames. A call counts if the
    // friend's record names this player and its counter differs from the one stored, which state
    // 63 updates so that the same call is not answered twice.
    const u32 slot = QJL_RandomLCAlt(WIFI_P2PMATCH_FRIENDS);
    const WIFI_STATUS *other = FriendRecord((s32)slot);
    if (!other || !WIFI_STATUS_IsVChatMac(wk->myStatus, other)) continue;
    if (WIFI_STATUS_GetCallCounter(other) == wk->param->callCounters[slot]) continue;
    wk->partnerNo = (u16)(slot + 1);
    QJL_SEPlayKeepVol(SND_CALL, 0);
    wk->seq = 63;
    return seq;
  }
  if (TakeConnected(wk)) return seq;
  const s32 last = XNCRap_GetLastNetId();
  // The first sight of an id makes the connection pending and restarts its wait counter. If the id
  // is gone while still pending, the other side left before the link was up, and state 19 reports
  // it.
  if (!Pending(wk) && last != -1) {
    wk->pendingPartner = last;
    if (!wk->callInProgress) PrintNamed(wk, MSG_NEW_CONNECTION, last);
    wk->connectWait = 0;
  } else if (Pending(wk) && last == -1) {
    VChatOffFromVoiceBit(wk);
    PrintNamed(wk, MSG_DISCONNECTED, wk->pendingPartner);
    Disconnect();
    wk->seq = 19;
    return seq;
  }
  if (PendingLost(wk)) return seq;
  if (XNCRap_IsVoiceChatEnabled() && !XNCRap_IsConnected()) VChatOffFromVoiceBit(wk);
  RoomMapAction(wk);
  return seq;
}

int WifiP2PMatch_StateVChatToggleKeyWait(WifiP2PMatchWork *wk, int seq) {
  if (Trg() & kAnyKey) {
    // The room may not have been paused, and then RoomResume does nothing. The EndMessage after it
    // closes the voice on/off message in that case as well.
    WifiP2PMatch_RoomResume(wk);
    WifiP2PMatch_EndMessage(wk);
    wk->seq = 11;
  }
  return seq;
}

// ---------------------------------------------------------------- states: voice chat

int WifiP2PMatch_StateVChatStart(WifiP2PMatchWork *wk, int seq) {
  // Also entered again when the player answers no to ending the chat, so timing 19 and the
  // friend's last date are renewed then too. The date is written for a valid friend index and
  // skipped otherwise.
  Timing(19);
  const s32 index = XNCRap_GetFriendIndex();
  if (index >= 0 && index < (s32)WIFI_P2PMATCH_FRIENDS) WifiList_SetFriendLastDateToNow(wk->friends, (u32)index);
  wk->seq = 149;
  return seq;
}

static void PeerEndedMessage(WifiP2PMatchWork *wk) {
  WifiP2PMatch_EndMessage(wk);
  PrintNamed(wk, MSG_PEER_ENDED, PartnerSlot(wk));
  wk->timer = 60;
  wk->seq = 148;
}

int WifiP2PMatch_StateVChatEndYesNoStart(WifiP2PMatchWork *wk, int seq) {
  WifiP2PMatch_DrawVChatTalkIcon(wk);
  if (!MsgEnd(wk)) return seq;
  // The peer may have ended the chat while the question was still being printed. Asking would then
  // be pointless, so his message replaces the dialog.
  if (wk->peerEndedVoice) {
    PeerEndedMessage(wk);
  } else {
    WifiP2PMatch_YesNoStart(wk);
    wk->seq = 18;
  }
  return seq;
}

int WifiP2PMatch_StateVChatEndYesNo(WifiP2PMatchWork *wk, int seq) {
  WifiP2PMatch_DrawVChatTalkIcon(wk);
  const s32 answer = WifiP2PMatch_YesNoMain(wk);
  if (answer == WIFI_P2PMATCH_YES) {
    wk->seq = 146;
  } else if (answer == WIFI_P2PMATCH_NO) {
    PrintNow(wk, MSG_VCHAT_STARTED);
    // The peer ended the chat while the dialog was open with no answer given. The dialog has to be
    // closed before the message takes its place.
    wk->seq = 16;
  } else if (wk->peerEndedVoice) {
    WifiP2PMatch_YesNoClose(wk);
    PeerEndedMessage(wk);
  }
  return seq;
}

int WifiP2PMatch_StateVChatEndSend(WifiP2PMatchWork *wk, int seq) {
  if (!MsgEnd(wk)) return seq;
  // A send that is not accepted leaves the state unchanged, so it is tried again next frame. The
  // timing is sent only after the cancel command, so both machines meet at 18 in state 147.
  if (QJL_NetSendCommand(NetHandle_GetOwn(), WIFI_P2PMATCH_CMD_CANCEL, 0, nullptr)) {
    Timing(18);
    wk->seq = 147;
  }
  return seq;
}

int WifiP2PMatch_StateVChatEndTiming(WifiP2PMatchWork *wk, int seq) {
  wk->peerEndedVoice = 0;
  if (!TimingOrAlone(18)) return seq;
  // A pair formed by a call stays connected after the game: the music comes back, and states 154
  // and 172 lead on from there. Otherwise the status goes free at once, and the machines meet at
  // timing 21 before the link is cut in state 159.
  if (wk->connectKind == WIFI_P2PMATCH_CONNECT_CALLER || wk->connectKind == WIFI_P2PMATCH_CONNECT_CALLED) {
    XNCRap_StopVoiceChat();
    WifiP2PMatch_BgmVolumeFadeStart(wk, WIFI_P2PMATCH_VOLUME_FULL);
    WifiP2PMatch_EndMessage(wk);
    WifiP2PMatch_ChangeMyStatus(wk, ST_CALLING, GM_CALL);
    wk->seq = 154;
  } else {
    WifiP2PMatch_ChangeMyStatus(wk, ST_FREE, GM_FREE);
    AutoExit(FALSE);
    Timing(21);
    wk->seq = 159;
  }
  return seq;
}

int WifiP2PMatch_StateVChatEndedMessage(WifiP2PMatchWork *wk, int seq) {
  if (!MsgEnd(wk)) return seq;
  // The timer starts at 60 and is tested after the decrement, so the message stays for 61 frames
  // once it has finished printing: 60 calls bring it to 0 and the next one below.
  if (--wk->timer < 0) {
    Timing(18);
    wk->seq = 147;
  }
  return seq;
}

int WifiP2PMatch_StateVChat(WifiP2PMatchWork *wk, int seq) {
  WifiP2PMatch_UpdateFriendList(wk);
  if (Trg() & KEY_B) {
    Print(wk, MSG_END_VCHAT);
    wk->seq = 17;
  } else if (wk->peerEndedVoice) {
    PeerEndedMessage(wk);
  } else {
    WifiP2PMatch_DrawVChatTalkIcon(wk);
  }
  return seq;
}

int WifiP2PMatch_StateVChatStopWait(WifiP2PMatchWork *wk, int seq) {
  // Stopping voice chat takes time. Timing 24 must not be sent before it is inactive, as the other
  // machine would otherwise go on while this one is still closing its voice.
  if (!XNCRap_IsVoiceChatActive()) {
    Timing(24);
    wk->seq = 172;
  }
  return seq;
}

int WifiP2PMatch_StateVChatDisconnectTiming(WifiP2PMatchWork *wk, int seq) {
  if (!TimingOrAlone(21)) return seq;
  Disconnect();
  // The pending id is cleared along with the link, so the room does not take the old connection
  // for a live one. State 57 waits 20 frames and then cleans up.
  wk->pendingPartner = -1;
  wk->timer = 20;
  WifiP2PMatch_EndMessage(wk);
  wk->seq = 57;
  return seq;
}

// ---------------------------------------------------------------- states: failures

// States 19 and 21 hold their message 30 frames after it finished, or until A or B.
static bool MessageHeld(WifiP2PMatchWork *wk) {
  // The timer is set back to 30 for as long as text is printing, so the count begins when the
  // message ends. After that A or B ends it at once, or the 30th frame does.
  if (!MsgEnd(wk)) {
    wk->timer = 30;
    return true;
  }
  wk->timer--;
  return !(Trg() & (KEY_A | KEY_B)) && wk->timer > 0;
}

int WifiP2PMatch_StateConnectFailed(WifiP2PMatchWork *wk, int seq) {
  if (BattleError()) return seq;
  // Done before the message is over, so friends see the player as free while he is still reading.
  // The test keeps the record from being published again each frame.
  if (MyStatus(wk) != ST_FREE) WifiP2PMatch_ChangeMyStatus(wk, ST_FREE, GM_FREE);
  if (MessageHeld(wk)) return seq;
  WifiP2PMatch_EndMessage(wk);
  Disconnect();
  WifiP2PMatch_NetInit(wk);
  // With a room the player goes straight back to walking in it. Without one, state 57 takes the
  // full way round through the disconnect wait and the login.
  if (InRoom(wk)) {
    WifiP2PMatch_ResetVChat(wk);
    WifiP2PMatch_DrawMyInfo(wk);
    wk->pendingPartner = -1;
    ReleasePerson(wk);
    WifiP2PMatch_RoomResume(wk);
    wk->seq = 11;
  } else {
    wk->timer = 20;
    wk->seq = 57;
  }
  return seq;
}

int WifiP2PMatch_StateConnectError(WifiP2PMatchWork *wk, int seq) {
  if (BattleError()) return seq;
  if (MessageHeld(wk)) return seq;
  ReleasePerson(wk);
  WifiP2PMatch_EndMessage(wk);
  WifiP2PMatch_ChangeMyStatus(wk, ST_FREE, GM_FREE);
  Disconnect();
  WifiP2PMatch_NetInit(wk);
  wk->seq = (u32)BackToRoomOrLeave(wk);
  return seq;
}

// After the countdown the state waits while a battle error or layer status 3 lasts. If the layer
// is not ready, it disconnects when the link is lost or nobody is negotiated, and waits otherwise.
// The room is then taken down, as state 10 builds it again after the login wait.
int WifiP2PMatch_StateDisconnectWait(WifiP2PMatchWork *wk, int seq) {
  if (wk->timer > 0) {
    wk->timer--;
    return seq;
  }
  WifiP2PMatch_FreeRulesWindow(wk);
  if (BattleError() || LayerStatus() == 3) return seq;
  if (!NetState_IsWifiReady()) {
    if (LayerStatus() > 3 || NetState_IsDisconnectReceived() || !QJL_NetIsNegotiated(255))
      Disconnect();
    else
      return seq;
  }
  if (InRoom(wk)) WifiP2PMatch_RoomExit(wk);
  wk->seq = (u32)WifiP2PMatch_LeaveConnection(wk);
  return seq;
}

int WifiP2PMatch_StateJoinTimeout(WifiP2PMatchWork *wk, int seq) {
  WifiP2PMatch_ResetVChat(wk);
  WifiP2PMatch_ChangeMyStatus(wk, ST_FREE, GM_FREE);
  Disconnect();
  wk->pendingPartner = -1;
  WifiP2PMatch_RoomResume(wk);
  WifiP2PMatch_EndMessage(wk);
  wk->seq = 11;
  return seq;
}

static int ToRoomAfterMessage(WifiP2PMatchWork *wk) {
  // Common way back to the room after a message: cut the link, publish the free status, forget the
  // pending id and let the player move. The order of calls leaves no message or pending id behind
  // for state 11, whose number is returned.
  WifiP2PMatch_EndMessage(wk);
  Disconnect();
  WifiP2PMatch_ChangeMyStatus(wk, ST_FREE, GM_FREE);
  wk->pendingPartner = -1;
  WifiP2PMatch_RoomResume(wk);
  return 11;
}

int WifiP2PMatch_StateMessageKeyWaitToRoom(WifiP2PMatchWork *wk, int seq) {
  if (MsgEnd(wk) && (Trg() & kAnyKey)) wk->seq = (u32)ToRoomAfterMessage(wk);
  return seq;
}

int WifiP2PMatch_StateBackToRoom(WifiP2PMatchWork *wk, int seq) {
  wk->seq = (u32)ToRoomAfterMessage(wk);
  return seq;
}

int WifiP2PMatch_StateCutConnection(WifiP2PMatchWork *wk, int seq) {
  // Counts upward, unlike most waits here. From 0 the connection is cut on the 241st call, so the
  // entering state has to reset the timer.
  if (++wk->timer <= 240) return seq;
  ReleasePerson(wk);
  WifiP2PMatch_EndMessage(wk);
  WifiP2PMatch_ChangeMyStatus(wk, ST_FREE, GM_FREE);
  Disconnect();
  WifiP2PMatch_NetInit(wk);
  wk->seq = (u32)BackToRoomOrLeave(wk);
  return seq;
}

// ---------------------------------------------------------------- states: leaving

int WifiP2PMatch_StateEnd(WifiP2PMatchWork *, int seq) {
  // Ends the process once the network is down. ClosingNetwork lists this state, so the link being
  // gone is not taken for an error in the frame step.
  return NetUp() ? seq : WIFI_P2PMATCH_SEQ_END;
}

int WifiP2PMatch_StateExitYesNoInit(WifiP2PMatchWork *wk, int seq) {
  return YesNoAfterMessage(wk, seq, 50);
}

int WifiP2PMatch_StateExitYesNo(WifiP2PMatchWork *wk, int seq) {
  if (!MsgEnd(wk)) return seq;
  const s32 answer = WifiP2PMatch_YesNoMain(wk);
  if (answer == WIFI_P2PMATCH_YES) {
    WifiP2PMatch_PrintMessage(wk, SYS_SAVING, TRUE);
    // Here the timer is a one-shot flag and not a count: state 51 sees 1, clears it and asks the
    // network to exit a single time, then polls until it is down.
    wk->timer = 1;
    wk->seq = 51;
  } else if (answer == WIFI_P2PMATCH_NO) {
    WifiP2PMatch_EndMessage(wk);
    WifiP2PMatch_RoomResume(wk);
    wk->seq = 11;
  }
  return seq;
}

int WifiP2PMatch_StateDisconnect(WifiP2PMatchWork *wk, int seq) {
  if (!MsgEnd(wk)) return seq;
  if (wk->timer == 1) {
    wk->timer = 0;
    QJL_NetExit(nullptr);
  }
  if (NetUp()) return seq;
  // The friend list is put in order after the network has gone down, when the network layer no
  // longer works with it.
  WifiList_CompactFriends(wk->friends);
  WifiP2PMatch_PrintMessage(wk, SYS_LEFT, TRUE);
  wk->timer = 30;
  wk->seq = 52;
  return seq;
}

int WifiP2PMatch_StateDisconnectEnd(WifiP2PMatchWork *wk, int seq) {
  if (!MsgEnd(wk)) return seq;
  // The comparison uses the value before the decrement, so starting from 30 the state moves on in
  // its 30th frame after the message ended.
  if (wk->timer-- == 1) {
    wk->resultCode = WIFI_P2PMATCH_RESULT_LEAVE;
    WifiP2PMatch_EndMessage(wk);
    wk->seq = 26;
  }
  return seq;
}

// ---------------------------------------------------------------- states: recruiting at the PC

int WifiP2PMatch_StateRecruitMenuStart(WifiP2PMatchWork *wk, int seq) {
  WifiP2PMatch_OpenGameModeMenu(wk);
  WIFI_MCR_PCAnmMain(&wk->room);
  wk->seq = 131;
  return seq;
}

int WifiP2PMatch_StateRecruitMenuMessage(WifiP2PMatchWork *wk, int seq) {
  Print(wk, MSG_RECRUIT_MENU);
  wk->seq = 29;
  return seq;
}

static bool CameraOk(void) { return canPlayerExchangePhotos() || !isRunningOnVQHy(); }

int WifiP2PMatch_StateRecruitMenu(WifiP2PMatchWork *wk, int seq) {
  WIFI_MCR_PCAnmMain(&wk->room);
  if (!MsgEnd(wk)) return seq;
  const s32 value = WifiP2PMatch_ListMenuMain(wk);
  bool connect = false;
  switch (value) {
  case OPT_VCHAT:
    // Without the voice setting, voice and video chat cannot be chosen: the answer is ignored and
    // the menu stays open.
    if (!wk->param->voiceSetting) return seq;
    connect = true;
    break;
  case OPT_VIDEO:
    if (!wk->param->voiceSetting) return seq;
    if (!CameraOk()) {
      WifiP2PMatch_CloseListMenu(wk);
      Print(wk, MSG_CAMERA);
      wk->seq = 160;
      return seq;
    }
    connect = true;
    break;
  case OPT_TRADE:
    if (!WifiP2PMatch_HasTwoVoskel(wk)) {
      WifiP2PMatch_CloseListMenu(wk);
      WifiP2PMatch_EndMessage(wk);
      Print(wk, MSG_TWO_CREATURES);
      wk->seq = 113;
      return seq;
    }
    connect = true;
    break;
  case OPT_BATTLE:
    WifiP2PMatch_CloseListMenu(wk);
    // A battle does not connect yet. The player's last rules are loaded and the rules menu opens
    // in state 84, since the mode to publish depends on the rules chosen there.
    wk->battleMode = wk->param->ownBattleMode;
    wk->battleRule = wk->param->ownBattleRule;
    wk->param->offeredShooter = wk->param->ownShooter;
    WifiP2PMatch_OpenBattleRulesMenu(wk, TRUE);
    wk->seq = 84;
    return seq;
  case WIFI_P2PMATCH_NO:
    wk->seq = 11;
    WifiP2PMatch_CloseListMenu(wk);
    WifiP2PMatch_RoomResume(wk);
    return seq;
  default: return seq;
  }
  if (connect) {
    WifiP2PMatch_CloseListMenu(wk);
    WifiP2PMatch_StartConnect(wk, -1);
  }
  WifiP2PMatch_RoomPause(wk, TRUE);
  // With the timer at 0 the first call of state 173 brings it below zero, so recruiting is
  // published on the next frame, after the connection was asked for here. The menu values 4 to 6
  // equal the game modes, so the answer is stored as the mode without conversion.
  wk->timer = 0;
  wk->recruitGameMode = (u8)value;
  wk->seq = 173;
  return seq;
}

int WifiP2PMatch_StateRecruitStart(WifiP2PMatchWork *wk, int seq) {
  if (--wk->timer < 0) {
    WifiP2PMatch_ChangeMyStatus(wk, ST_RECRUIT, wk->recruitGameMode);
    wk->seq = 158;
  }
  return seq;
}

int WifiP2PMatch_StateRecruitStopAsk(WifiP2PMatchWork *wk, int seq) {
  Print(wk, MSG_STOP_RECRUIT);
  WIFI_MCR_PCAnmMain(&wk->room);
  wk->seq = 32;
  return seq;
}

int WifiP2PMatch_StateRecruitStopYesNoStart(WifiP2PMatchWork *wk, int seq) {
  if (MsgEnd(wk)) {
    WifiP2PMatch_YesNoStart(wk);
    // Remembers whether a connection was already pending when the question opened. The next state
    // can then tell a new arrival, which cancels the question, from one the player already knew
    // of.
    wk->pendingAtAsk = Pending(wk) ? 1 : 0;
    wk->seq = 33;
  }
  return seq;
}

int WifiP2PMatch_StateRecruitStopYesNo(WifiP2PMatchWork *wk, int seq) {
  s32 answer = WifiP2PMatch_YesNoMain(wk);
  // A connection that arrives meanwhile answers no: recruiting goes on.
  if (!wk->pendingAtAsk && XNCRap_GetLastNetId() != -1) answer = WIFI_P2PMATCH_NO;
  if (answer == WIFI_P2PMATCH_YES) {
    WifiP2PMatch_ChangeMyStatus(wk, ST_FREE, GM_FREE);
    // The link is cut after the free status is published, and the settings are registered again
    // for the next connection, before the player may move.
    Disconnect();
    WifiP2PMatch_NetInit(wk);
    WifiP2PMatch_RoomResume(wk);
    wk->seq = 11;
  } else if (answer == WIFI_P2PMATCH_NO) {
    PrintNow(wk, MSG_RECRUITING);
    wk->seq = 158;
  }
  return seq;
}

// The room while recruiting or after a room message.
int WifiP2PMatch_StateRoomMessage(WifiP2PMatchWork *wk, int seq) {
  // Shares the connection checks and the map step with state 11, but does not look for incoming
  // calls or toggle the voice setting. A message that does not belong to a pending connection is
  // therefore left standing while the player waits.
  if (TakeConnected(wk) || PendingLost(wk)) return seq;
  if (PendingTooLong(wk)) return seq;
  WifiP2PMatch_UpdateFriendList(wk);
  WIFI_MCR_PCAnmOff(&wk->room);
  const s32 last = XNCRap_GetLastNetId();
  if (!Pending(wk) && last != -1) {
    wk->pendingPartner = last;
    if (!wk->callInProgress) PrintNamed(wk, MSG_NEW_CONNECTION, last);
    wk->connectWait = 0;
  } else if (!Pending(wk) && XNCRap_GetLastIndex() != -1) {
    PrintNamed(wk, MSG_DISCONNECTED, XNCRap_GetLastIndex());
    wk->seq = 19;
    return seq;
  }
  RoomMapAction(wk);
  return seq;
}

int WifiP2PMatch_StateCameraNoticeYesNoStart(WifiP2PMatchWork *wk, int seq) {
  WIFI_MCR_PCAnmMain(&wk->room);
  return YesNoAfterMessage(wk, seq, 161);
}

int WifiP2PMatch_StateCameraNoticeYesNo(WifiP2PMatchWork *wk, int seq) {
  const s32 answer = WifiP2PMatch_YesNoMain(wk);
  if (answer == WIFI_P2PMATCH_YES) {
    WifiP2PMatch_StartConnect(wk, -1);
    WifiP2PMatch_ChangeMyStatus(wk, ST_RECRUIT, GM_VIDEO);
    WifiP2PMatch_RoomPause(wk, TRUE);
    wk->seq = 158;
  } else if (answer == WIFI_P2PMATCH_NO) {
    WifiP2PMatch_RoomResume(wk);
    WifiP2PMatch_EndMessage(wk);
    wk->seq = 11;
  }
  return seq;
}

// ---------------------------------------------------------------- states: a friend faced

// Index of the five-entry message tables by a friend's game mode.
static u32 ModeClass(u32 mode) {
  // Maps a mode to an index from 0 to 4 of the message tables: trade 1, video 2, voice chat 3 and
  // the battle modes, 7 to 14, all 4. Any other mode takes entry 0, so the index stays inside the
  // tables.
  if (mode == GM_TRADE) return 1;
  if (mode == GM_VIDEO) return 2;
  if (mode == GM_VCHAT) return 3;
  if (IsBattleMode(mode)) return 4;
  return 0;
}

int WifiP2PMatch_StateFriendSelect(WifiP2PMatchWork *wk, int seq) {
  // No connection is accepted while the player talks to somebody. The refusal ends with the next
  // status change that goes through ChangeNetStatus.
  XNCRap_SetAcceptConnect(0);
  WifiMcrMoveObj *p = Person(wk);
  if (p) {
    const WifiMcrMoveObj *player = WifiP2PMatch_GetMoveObj(wk, 0);
    // The person is stopped and given the direction opposite to the player's, so the two face each
    // other. ReleasePerson undoes the stop and must be called on each way out.
    WIFI_MCR_NpcPauseOn(&wk->room, p, player ? WIFI_MCR_GetRetWay(player) : 0);
  }
  const u32 status = WIFI_STATUS_GetWifiStatus(&wk->selectedStatus);
  const u32 mode = WIFI_STATUS_GetGameMode(&wk->selectedStatus);
  NameWord(wk, PartnerSlot(wk));
  if (status == ST_FREE) {
    // The room is set as the next state first, because CallFriend returns without changing it when
    // the friend is gone or hidden. If the call works, or fails to connect, CallFriend overwrites
    // it.
    wk->seq = 11;
    WifiP2PMatch_CallFriend(wk);
  } else if (status == ST_RECRUIT || status == ST_RECRUIT_OTHER) {
    Print(wk, sWifiP2PMatchRecruitMessages[ModeClass(mode)]);
    wk->seq = 35;
  } else if (status == ST_BUSY) {
    Print(wk, sWifiP2PMatchBusyMessages[ModeClass(mode)]);
    wk->seq = 35;
  } else {
    Print(wk, MSG_OTHER_STATUS);
    wk->seq = 35;
  }
  return seq;
}

int WifiP2PMatch_StateFriendMenuInit(WifiP2PMatchWork *wk, int seq) {
  if (BattleError() || !MsgEnd(wk)) return seq;
  const u32 status = WIFI_STATUS_GetWifiStatus(&wk->selectedStatus);
  const u32 mode = WIFI_STATUS_GetGameMode(&wk->selectedStatus);
  if (status == ST_FREE) {
    WifiP2PMatch_OpenFriendMenu(wk);
    wk->seq = 64;
  } else if ((status == ST_RECRUIT || status == ST_RECRUIT_OTHER) && IsPlayMode(mode)) {
    WifiP2PMatch_OpenFriendMenu(wk);
    wk->seq = 36;
  } else {
    ReleasePerson(wk);
    wk->seq = 113;
  }
  return seq;
}

// Whether the friend faced changed since the copy taken in state 34.
static bool FriendChanged(WifiP2PMatchWork *wk) {
  // A friend without a record or gone offline counts as changed. Otherwise the game mode and voice
  // bit are compared, as these decide the menu and the join; other parts of the record may differ
  // without closing the menu.
  const WIFI_STATUS *now = FriendRecord(PartnerSlot(wk));
  if (!now || !WifiP2PMatch_GetFriendStatus(PartnerSlot(wk))) return true;
  return WIFI_STATUS_GetGameMode(now) != WIFI_STATUS_GetGameMode(&wk->selectedStatus) ||
         WIFI_STATUS_GetVChatStatus(now) != WIFI_STATUS_GetVChatStatus(&wk->selectedStatus);
}

static void CloseFriendMenu(WifiP2PMatchWork *wk, bool endMessage) {
  if (endMessage) WifiP2PMatch_EndMessage(wk);
  WifiP2PMatch_CloseListMenu(wk);
  ReleasePerson(wk);
}

int WifiP2PMatch_StateWaitingFriendMenu(WifiP2PMatchWork *wk, int seq) {
  if (BattleError()) {
    WifiP2PMatch_CloseListMenu(wk);
    ReleasePerson(wk);
    return seq;
  }
  const s32 value = WifiP2PMatch_ListMenuMain(wk);
  if (value == WIFI_P2PMATCH_NO) {
    QJL_SndSEPlay(SND_CANCEL);
    CloseFriendMenu(wk, true);
    wk->seq = 11;
  } else if (value < 0) {
    if (FriendChanged(wk)) {
      CloseFriendMenu(wk, false);
      PrintNamed(wk, MSG_CANNOT_CONNECT, PartnerSlot(wk));
      wk->seq = 21;
    }
  } else {
    QJL_SndSEPlay(SND_DECIDE);
    CloseFriendMenu(wk, true);
    if (value == OPT_CALL) {
      wk->seq = 11;
      WifiP2PMatch_CallFriend(wk);
    } else if (value == OPT_DETAIL) {
      wk->seq = 46;
    }
  }
  return seq;
}

int WifiP2PMatch_StateRecruitingFriendMenu(WifiP2PMatchWork *wk, int seq) {
  s32 value = WifiP2PMatch_ListMenuMain(wk);
  // A connection that arrives while the menu is open counts as cancel, so the player returns to
  // the room, where the arrival is handled.
  if (!Pending(wk) && XNCRap_GetLastNetId() != -1) value = WIFI_P2PMATCH_NO;
  if (BattleError()) {
    WifiP2PMatch_CloseListMenu(wk);
    ReleasePerson(wk);
    return seq;
  }
  if (value == WIFI_P2PMATCH_OPEN) return seq;
  WifiP2PMatch_CloseListMenu(wk);
  if (value == WIFI_P2PMATCH_NO) {
    QJL_SndSEPlay(SND_CANCEL);
    WifiP2PMatch_EndMessage(wk);
    ReleasePerson(wk);
    wk->seq = 11;
    return seq;
  }
  QJL_SndSEPlay(SND_DECIDE);
  const u32 mode = WIFI_STATUS_GetGameMode(&wk->selectedStatus);
  if (mode == GM_VIDEO && !CameraOk()) {
    Print(wk, MSG_CAMERA);
    wk->seq = 162;  // the person stays stopped
    return seq;
  }
  ReleasePerson(wk);
  if (mode == GM_TRADE && !WifiP2PMatch_HasTwoVoskel(wk)) {
    Print(wk, MSG_TWO_CREATURES);
    wk->seq = 113;
    return seq;
  }
  if (IsBattleMode(mode)) {
    wk->battleMode = (u16)((mode - GM_BATTLE) / 2);
    wk->battleRule = (u16)((mode - GM_BATTLE) % 2);
    // The regulation for the friend's mode and rule has to be loaded before the party can be
    // tested against it. A failing party ends in a message and no connection is tried.
    WifiP2PMatch_LoadRegulation(wk, FALSE);
    if (!WifiP2PMatch_PassesRegulation(wk)) {
      Print(wk, MSG_REGULATION_FAIL);
      wk->seq = 113;
      return seq;
    }
  }
  JoinByVoiceBit(wk);
  return seq;
}

int WifiP2PMatch_StateConnectFriendYesNoStart(WifiP2PMatchWork *wk, int seq) {
  WIFI_MCR_PCAnmMain(&wk->room);
  return YesNoAfterMessage(wk, seq, 163);
}

int WifiP2PMatch_StateConnectFriendYesNo(WifiP2PMatchWork *wk, int seq) {
  const s32 answer = WifiP2PMatch_YesNoMain(wk);
  if (answer == WIFI_P2PMATCH_NO) {
    WifiP2PMatch_EndMessage(wk);
    WifiP2PMatch_ChangeMyStatus(wk, ST_FREE, GM_FREE);
    wk->pendingPartner = -1;
    WifiP2PMatch_RoomResume(wk);
    ReleasePerson(wk);
    wk->seq = 11;
  } else if (answer == WIFI_P2PMATCH_YES) {
    JoinByVoiceBit(wk);
  }
  return seq;
}

int WifiP2PMatch_StateVChatChangeYesNoInit(WifiP2PMatchWork *wk, int seq) {
  return YesNoAfterMessage(wk, seq, 56);
}

int WifiP2PMatch_StateVChatChangeYesNo(WifiP2PMatchWork *wk, int seq) {
  const s32 answer = WifiP2PMatch_YesNoMain(wk);
  if (answer == WIFI_P2PMATCH_OPEN) return seq;
  if (answer == WIFI_P2PMATCH_YES) {
    // The bits are flipped for this join while param->voiceSetting keeps the player's preference,
    // so ResetVChat can bring it back later.
    const u32 flipped = WIFI_STATUS_GetVChatStatus(wk->myStatus) ^ 1;
    WIFI_STATUS_SetVChatStatus(wk->myStatus, flipped);
    WIFI_STATUS_SetUseVChat(wk->myStatus, flipped);
    // Stores the flipped setting plus 1, so that 0 can mean unchanged. A setting of 1 gives 1,
    // which state 135 reads back as voice 0; a setting of 0 gives 2, read back as voice 1. State
    // 11 clears it in each frame, so it does not leak into a later connection.
    wk->voiceSettingsChanged = (u8)(2 - wk->param->voiceSetting);
    wk->seq = 118;
  } else {
    wk->connectKind = WIFI_P2PMATCH_CONNECT_NONE;
    WifiP2PMatch_ChangeMyStatus(wk, ST_FREE, GM_FREE);
    wk->pendingPartner = -1;
    ReleasePerson(wk);
    WifiP2PMatch_ResetVChat(wk);
    WifiP2PMatch_DrawMyInfo(wk);
    wk->seq = 11;
  }
  WifiP2PMatch_EndMessage(wk);
  return seq;
}

int WifiP2PMatch_StateFriendDetailInit(WifiP2PMatchWork *wk, int seq) {
  wk->seq = 47;
  return seq;
}

int WifiP2PMatch_StateFriendDetailWait(WifiP2PMatchWork *wk, int seq) {
  if (MsgEnd(wk) && (LayerStatus() == 1 || (Trg() & (KEY_A | KEY_B)))) wk->seq = 48;
  return seq;
}

int WifiP2PMatch_StateFriendDetailEnd(WifiP2PMatchWork *wk, int seq) {
  WifiP2PMatch_EndMessage(wk);
  wk->seq = 11;
  return seq;
}

// ---------------------------------------------------------------- states: calling and being called

int WifiP2PMatch_StateCallWait(WifiP2PMatchWork *wk, int seq) {
  MsgEnd(wk);
  if (Pending(wk)) wk->seq = 11;  // the room takes the connection this frame
  const s32 slot = (s32)wk->callInProgress - 1;
  const WIFI_STATUS *other = FriendRecord(slot);
  // The call goes on while the friend is still there and the frame limit is not reached. If either
  // fails, the lines at the end of this method report him as disconnected through state 19.
  if (other && WifiP2PMatch_GetFriendStatus(slot) && wk->callFrames < (s32)WIFI_P2PMATCH_CONNECT_FRAMES) {
    wk->callFrames++;
    // The call mark is set and published again at regular intervals, so a friend who missed the
    // first record can still see the call.
    if (wk->callFrames % WIFI_P2PMATCH_CALL_REPUBLISH == 0) {
      WIFI_STATUS_SetVChatMac(wk->myStatus, other);
      WifiP2PMatch_ChangeMyStatus(wk, ST_CALLING, GM_CALL);
    }
    // The comparison is exact: B together with another key newly pressed in the same frame does
    // not open the cancel question.
    if (Trg() == KEY_B) {
      Print(wk, MSG_CALL_CANCEL);
      WifiP2PMatch_YesNoStart(wk);
      wk->seq = 137;
    }
    return seq;
  }
  PrintNamed(wk, MSG_DISCONNECTED, slot);
  wk->seq = 19;
  return seq;
}

int WifiP2PMatch_StateCallCancelYesNo(WifiP2PMatchWork *wk, int seq) {
  if (!MsgEnd(wk)) return seq;
  const s32 answer = WifiP2PMatch_YesNoMain(wk);
  if (answer == WIFI_P2PMATCH_OPEN) return seq;
  if (answer == WIFI_P2PMATCH_YES) {
    Print(wk, MSG_CANCELLED);
    wk->seq = 21;
  } else {
    // After a no the waiting message and icon return. callFrames is not reset, and as it did not
    // count during the question, the call goes on with the frames it had left.
    WifiP2PMatch_EndMessage(wk);
    Print(wk, MSG_CALLING);
    WifiP2PMatch_StartWaitIcon(wk);
    wk->seq = 136;
  }
  return seq;
}

int WifiP2PMatch_StateVChatCallStart(WifiP2PMatchWork *wk, int seq) {
  // Waits for sound player 0 to fall silent, so the ringing sound set off by the room is heard
  // before the connection starts.
  if (QJL_SndPlayerIsActive(0)) return seq;
  const s32 slot = PartnerSlot(wk);
  const WIFI_STATUS *other = FriendRecord(slot);
  // Remembering the counter marks this call as seen. Without it the room would find the same call
  // again after a failure and ring without end. A record exists only for a valid slot, so the
  // index is in range here.
  if (other) wk->param->callCounters[slot] = (u8)WIFI_STATUS_GetCallCounter(other);
  if (slot >= 0 && WifiP2PMatch_StartConnect(wk, slot)) {
    wk->connectTimer = WIFI_P2PMATCH_CONNECT_FRAMES;
    WifiP2PMatch_ChangeMyStatus(wk, ST_BUSY, GM_CALL);
    WifiP2PMatch_ViewCloseDetailIfOpen(wk);
    NameWord(wk, slot);
    PrintNow(wk, MSG_CALLED);
    WifiP2PMatch_StartWaitIcon(wk);
    wk->seq = 37;
  } else {
    wk->seq = 11;
  }
  return seq;
}

// ---------------------------------------------------------------- states: connected

int WifiP2PMatch_StateJoinWait(WifiP2PMatchWork *wk, int seq) {
  const s32 slot = PartnerSlot(wk);
  // The time limit is checked first: a timer set to N runs out on call N + 1 and state 61 goes
  // back to the room. Below, the failure cases are tested before success, so a link reported up
  // together with a disconnect is not taken.
  if (--wk->connectTimer < 0) {
    ReleasePerson(wk);
    wk->seq = 61;
    return seq;
  }
  const u32 layer = LayerStatus();
  const s32 lib = XNCRap_GetStatus();
  if (layer == 5) {
    PrintNamed(wk, MSG_DISCONNECTED, slot);
    wk->seq = 19;
  } else if (lib == 5) {
    Print(wk, MSG_CONNECT_FAILED_LIB);
    wk->seq = 19;
  } else if (lib == 4 || NetState_IsDisconnectReceived()) {
    PrintNamed(wk, MSG_DISCONNECTED, slot);
    wk->seq = 19;
  } else if (layer == 1) {
    // The call has been answered, so the mark naming the friend is removed and the record
    // published, or it would go on announcing a call.
    WIFI_STATUS_ResetVChatMac(wk->myStatus);
    XNCRap_SetOwnStatusData(wk->myStatus, WIFI_STATUS_SIZE);
    WifiP2PMatch_EndMessage(wk);
    WifiP2PMatchNet_CommandInit(wk);
    wk->timer = 30;
    AutoExit(TRUE);
    wk->seq = 41;
  }
  return seq;
}

int WifiP2PMatch_StateFriendConnected(WifiP2PMatchWork *wk, int seq) {
  if (QJL_SndPlayerIsActive(0)) return seq;
  const s32 index = XNCRap_GetFriendIndex();
  if (index < 0 || index >= (s32)WIFI_P2PMATCH_FRIENDS || !WifiP2PMatch_GetFriendStatus(index)) {
    PrintNamed(wk, MSG_DISCONNECTED, PartnerSlot(wk));
    wk->seq = 19;
    return seq;
  }
  // On the side that waited for anyone, the partner is not known until now. The friend index of
  // the connection gives his slot, and storing it plus 1 makes the later messages and states refer
  // to him.
  wk->partnerNo = (u16)(index + 1);
  if (!wk->callInProgress) PrintNamed(wk, MSG_FRIEND_CONNECTED, index);
  WifiP2PMatchNet_CommandInit(wk);
  wk->timer = 30;
  wk->seq = 41;
  return seq;
}

int WifiP2PMatch_StateNegotiationWait(WifiP2PMatchWork *wk, int seq) {
  // Status above 3 is handled here so that a failed retry can get its own message; status 3 and
  // battle errors fall to CheckDisconnect below, which clears retry.
  if (LayerStatus() > 3 || NetState_IsDisconnectReceived()) {
    if (wk->retry)
      Print(wk, MSG_RETRY_FAILED);
    else
      PrintNamed(wk, MSG_DISCONNECTED, PartnerSlot(wk));
    wk->retry = 0;
    wk->seq = 19;
    return seq;
  }
  if (WifiP2PMatch_CheckDisconnect(wk)) return seq;
  // The timer steers three phases: it counts from 30 down to 1, stays at 1 until a negotiation has
  // been sent, and is then set to 0 to wait for the result. A child sends at once, the parent when
  // at least one machine is counted as negotiated.
  if (wk->timer > 1) {
    wk->timer--;
  } else if (wk->timer == 1) {
    const bool child = NetHandle_GetNetId(NetHandle_GetOwn()) != 0;
    if ((child || NetHandle_CountNegotiated() >= 1) && NetHandle_SendNegotiation()) wk->timer = 0;
  } else if (NetHandle_IsNegotiated(NetHandle_GetOwn())) {
    // Both entries are cleared before timing 14 is sent, because state 43 reads 0 as not yet
    // received. A mode left from an earlier connection would otherwise pass for the new answer.
    wk->peerGameModes[0] = wk->peerGameModes[1] = 0;
    Timing(14);
    wk->retry = 0;
    Print(wk, MSG_NEGOTIATING);
    WifiP2PMatch_StartWaitIcon(wk);
    wk->seq = 42;
  }
  return seq;
}

int WifiP2PMatch_StateSendPlayerInfo(WifiP2PMatchWork *wk, int seq) {
  if (WifiP2PMatch_CheckDisconnect(wk) || !TimingRecv(14)) return seq;
  // The state stays until the send is accepted. Timing 14 must have come in first, so that both
  // machines are ready to receive.
  if (QJL_NetSendCommand(NetHandle_GetOwn(), WIFI_P2PMATCH_CMD_PLAYER_INFO, PlayerInfo_GetSize(),
                         GetGameDataPlayerInfo(wk->gameData))) {
    WifiP2PMatch_EndMessage(wk);
    wk->seq = 135;
  }
  return seq;
}

int WifiP2PMatch_StateSendConnectData(WifiP2PMatchWork *wk, int seq) {
  u8 data[8];
  const u16 mode = (u16)MyGameMode(wk);
  u16 voice = wk->param->voiceSetting;
  if (wk->voiceSettingsChanged) {
    // Undoes the plus 1 of state 56 and uses the value up, so that the voice setting agreed for
    // this join is sent in place of the stored preference.
    voice = (u16)(wk->voiceSettingsChanged - 1);
    wk->voiceSettingsChanged = 0;
  }
  const WifiClubParam *p = wk->param;
  // The table index is rule * 4 + mode, so rule 1 with mode 2 is entry 6. The upper four bits of
  // the code are masked off, which frees bit 31 to carry the shooter setting.
  u32 code = sWifiP2PMatchRegulationFiles[(p->ownBattleRule & 1) * 4 + (p->ownBattleMode & 3)] & 0x0FFFFFFF;
  if (p->ownShooter) code |= 0x80000000u;
  // The eight bytes are the game mode in 0 and 1, the voice setting in 2 and 3 and the regulation
  // code in 4 to 7. The receiver has to read the same layout, and memcpy avoids any demand on the
  // buffer's alignment.
  std::memcpy(data, &mode, 2);
  std::memcpy(data + 2, &voice, 2);
  std::memcpy(data + 4, &code, 4);
  QJL_NetSendCommand(NetHandle_GetOwn(), WIFI_P2PMATCH_CMD_CONNECT_DATA, sizeof data, data);
  wk->seq = 43;
  return seq;
}

int WifiP2PMatch_StateConnectDataWait(WifiP2PMatchWork *wk, int seq) {
  if (WifiP2PMatch_CheckDisconnect(wk)) return seq;
  // Entry 0 holds the parent's mode and entry 1 the child's, so each machine reads the other's. 0
  // means it has not arrived yet. If the modes differ, the two wanted different things and the
  // connection fails through state 19.
  const s16 peer = wk->peerGameModes[QJL_NetIsParent() ? 1 : 0];
  if (peer == 0) return seq;
  if ((u32)peer == MyGameMode(wk)) {
    Timing(15);
    wk->seq = 44;
  } else {
    PrintNamed(wk, MSG_CANNOT_CONNECT, PartnerSlot(wk));
    wk->seq = 19;
  }
  return seq;
}

int WifiP2PMatch_StateConnectTiming(WifiP2PMatchWork *wk, int seq) {
  if (WifiP2PMatch_CheckDisconnect(wk) || !TimingRecv(15)) return seq;
  AutoExit(TRUE);
  // Timing 18 is sent here for state 45 to await. The same number closes a voice chat in state
  // 147, so each use has to be waited out before the next one starts.
  Timing(18);
  wk->seq = 45;
  return seq;
}

int WifiP2PMatch_StateConnectEnd(WifiP2PMatchWork *wk, int seq) {
  if (WifiP2PMatch_CheckDisconnect(wk) || !TimingRecv(18) || !MsgEnd(wk)) return seq;
  XNCFriend_UpdateFriendData(WifiList_GetFriendData(wk->friends, 0));
  WifiP2PMatch_EndMessage(wk);
  const s16 peer = wk->peerGameModes[QJL_NetIsParent() ? 1 : 0];
  // A call goes on to talking in state 65 with the status it already has. Any other mode is
  // published as busy with that mode, and state 115 starts the activity.
  if ((u32)peer == GM_CALL) {
    wk->seq = 65;
  } else {
    WifiP2PMatch_ChangeMyStatus(wk, ST_BUSY, (u32)peer);
    wk->seq = 115;
  }
  return seq;
}

// ---------------------------------------------------------------- the state table

QZ_MACHDATA WifiP2PMatchSeqFunc sWifiP2PMatchSeqFuncs[WIFI_P2PMATCH_STATES] = {
    WifiP2PMatch_StateInit,                      // 0
    WifiP2PMatch_StateReconnectKeyWait,          // 1
    WifiP2PMatch_StateReconnectYesNoStart,       // 2
    WifiP2PMatch_StateReconnectYesNo,            // 3
    WifiP2PMatch_StateConnectStart,              // 4
    WifiP2PMatch_StateBGPriority,                // 5
    WifiP2PMatch_StateConnectWait,               // 6
    WifiP2PMatch_StateUserInfoNotice,            // 7
    WifiP2PMatch_StateUserInfoNoticeKeyWait,     // 8
    WifiP2PMatch_StateLoginWait,                 // 9
    WifiP2PMatch_StateRoomStart,                 // 10
    WifiP2PMatch_StateRoom,                      // 11
    WifiP2PMatch_StateVChatToggleKeyWait,        // 12
    WifiP2PMatch_StateVChatCallWait,             // 13
    WifiP2PMatch_StateVChatInvited,              // 14
    WifiP2PMatch_StateVChatInvitedWait,          // 15
    WifiP2PMatch_StateVChatStart,                // 16
    WifiP2PMatch_StateVChatEndYesNoStart,        // 17
    WifiP2PMatch_StateVChatEndYesNo,             // 18
    WifiP2PMatch_StateConnectFailed,             // 19
    WifiP2PMatch_StateConnectFailedKeyWait,      // 20
    WifiP2PMatch_StateConnectError,              // 21
    WifiP2PMatch_StateNone16,                    // 22
    WifiP2PMatch_StateNone17,                    // 23
    WifiP2PMatch_StateNone18,                    // 24
    WifiP2PMatch_StateReturnToRoom,              // 25
    WifiP2PMatch_StateEnd,                       // 26
    WifiP2PMatch_StateNoFriendKeyWait,           // 27
    WifiP2PMatch_StateRecruitMenuStart,          // 28
    WifiP2PMatch_StateRecruitMenu,               // 29
    WifiP2PMatch_StateRecruitMenuOld,            // 30
    WifiP2PMatch_StateRecruitStopAsk,            // 31
    WifiP2PMatch_StateRecruitStopYesNoStart,     // 32
    WifiP2PMatch_StateRecruitStopYesNo,          // 33
    WifiP2PMatch_StateFriendSelect,              // 34
    WifiP2PMatch_StateFriendMenuInit,            // 35
    WifiP2PMatch_StateRecruitingFriendMenu,      // 36
    WifiP2PMatch_StateJoinWait,                  // 37
    WifiP2PMatch_StateDummy26,                   // 38
    WifiP2PMatch_StateDummy27,                   // 39
    WifiP2PMatch_StateFriendConnected,           // 40
    WifiP2PMatch_StateNegotiationWait,           // 41
    WifiP2PMatch_StateSendPlayerInfo,            // 42
    WifiP2PMatch_StateConnectDataWait,           // 43
    WifiP2PMatch_StateConnectTiming,             // 44
    WifiP2PMatch_StateConnectEnd,                // 45
    WifiP2PMatch_StateFriendDetailInit,          // 46
    WifiP2PMatch_StateFriendDetailWait,          // 47
    WifiP2PMatch_StateFriendDetailEnd,           // 48
    WifiP2PMatch_StateExitYesNoInit,             // 49
    WifiP2PMatch_StateExitYesNo,                 // 50
    WifiP2PMatch_StateDisconnect,                // 51
    WifiP2PMatch_StateDisconnectEnd,             // 52
    WifiP2PMatch_StateRetryYesNoInit,            // 53
    WifiP2PMatch_StateRetryYesNo,                // 54
    WifiP2PMatch_StateVChatChangeYesNoInit,      // 55
    WifiP2PMatch_StateVChatChangeYesNo,          // 56
    WifiP2PMatch_StateDisconnectWait,            // 57
    WifiP2PMatch_StateDummy3A,                   // 58
    WifiP2PMatch_StateDummy3B,                   // 59
    WifiP2PMatch_StateUserDataSaveStart,         // 60
    WifiP2PMatch_StateJoinTimeout,               // 61
    WifiP2PMatch_StateUserDataSave,              // 62
    WifiP2PMatch_StateVChatCallStart,            // 63
    WifiP2PMatch_StateWaitingFriendMenu,         // 64
    WifiP2PMatch_StateConnected,                 // 65
    WifiP2PMatch_StatePlayYesNoStart,            // 66
    WifiP2PMatch_StatePlayYesNo,                 // 67
    WifiP2PMatch_StateGameModeMessage,           // 68
    WifiP2PMatch_StateGameModeMenuOpen,          // 69
    WifiP2PMatch_StateGameModeMenu,              // 70
    WifiP2PMatch_StateGameModeKeyWait,           // 71
    WifiP2PMatch_StateSyncSeqWait,               // 72
    WifiP2PMatch_StateSyncSeqTimingWait,         // 73
    WifiP2PMatch_StateCancelReset,               // 74
    WifiP2PMatch_StateAskVChat,                  // 75
    WifiP2PMatch_StateAskVRD,                    // 76
    WifiP2PMatch_StateAskTrade,                  // 77
    WifiP2PMatch_StateBattleSetupMenuStart,      // 78
    WifiP2PMatch_StateAnswerYesNoStart,          // 79
    WifiP2PMatch_StateAnswerYesNo,               // 80
    WifiP2PMatch_StateStartGame,                 // 81
    WifiP2PMatch_StateSendStartGame,             // 82
    WifiP2PMatch_StateSendCancelReset,           // 83
    WifiP2PMatch_StateBattleSetupMenu,           // 84
    WifiP2PMatch_StateBattleModeMenuStart,       // 85
    WifiP2PMatch_StateBattleModeMenu,            // 86
    WifiP2PMatch_StateBattleRuleMenuStart,       // 87
    WifiP2PMatch_StateBattleRuleMenu,            // 88
    WifiP2PMatch_StateShooterMenuStart,          // 89
    WifiP2PMatch_StateShooterMenu,               // 90
    WifiP2PMatch_StateBattleSetupDecide,         // 91
    WifiP2PMatch_StateRulesShow,                 // 92
    WifiP2PMatch_StateRulesShowWait,             // 93
    WifiP2PMatch_StateBattleOfferShow,           // 94
    WifiP2PMatch_StateUnused5F,                  // 95
    WifiP2PMatch_StateBattleOfferYesNoStart,     // 96
    WifiP2PMatch_StateBattleOfferYesNo,          // 97
    WifiP2PMatch_StateBattleOfferCheckParty,     // 98
    WifiP2PMatch_StateRegulationFailParty,       // 99
    WifiP2PMatch_StatePartySelectStart,          // 100
    WifiP2PMatch_StatePartyMenuStart,            // 101
    WifiP2PMatch_StatePartyMenu,                 // 102
    WifiP2PMatch_StatePartySend,                 // 103
    WifiP2PMatch_StatePartySendWait,             // 104
    WifiP2PMatch_StateBattleStartWait,           // 105
    WifiP2PMatch_StateBattleStart,               // 106
    WifiP2PMatch_StatePartyMenuFailParty,        // 107
    WifiP2PMatch_StatePartyMenuFailBattleBox,    // 108
    WifiP2PMatch_StatePartyMenuFailEnd,          // 109
    WifiP2PMatch_StatePlayAgainAsk,              // 110
    WifiP2PMatch_StatePlayAgainYesNoStart,       // 111
    WifiP2PMatch_StatePlayAgainYesNo,            // 112
    WifiP2PMatch_StateMessageKeyWaitToRoom,      // 113
    WifiP2PMatch_StateBackToRoom,                // 114
    WifiP2PMatch_StateGameStart,                 // 115
    WifiP2PMatch_StateGameStartFailKeyWait,      // 116
    WifiP2PMatch_StateBattleRecruitStart,        // 117
    WifiP2PMatch_StateJoinFriend,                // 118
    WifiP2PMatch_StateRegulationFailBattleBox,   // 119
    WifiP2PMatch_StateRegulationFailEnd,         // 120
    WifiP2PMatch_StateReturnFromGame,            // 121
    WifiP2PMatch_StateBattleOfferMsgWait,        // 122
    WifiP2PMatch_StateBattleOfferKeyWait,        // 123
    WifiP2PMatch_StateBattleOfferYesNoGo,        // 124
    WifiP2PMatch_StateVChatDiffMsg,              // 125
    WifiP2PMatch_StateVChatDiffYesNoStart,       // 126
    WifiP2PMatch_StateVChatDiffYesNo,            // 127
    WifiP2PMatch_StateVChatSend,                 // 128
    WifiP2PMatch_StateRegulationSend,            // 129
    WifiP2PMatch_StateRegulationSendEnd,         // 130
    WifiP2PMatch_StateRecruitMenuMessage,        // 131
    WifiP2PMatch_StateRefusedMsg,                // 132
    WifiP2PMatch_StateSendRefusedMsg,            // 133
    WifiP2PMatch_StateVChatDiffNo,               // 134
    WifiP2PMatch_StateSendConnectData,           // 135
    WifiP2PMatch_StateCallWait,                  // 136
    WifiP2PMatch_StateCallCancelYesNo,           // 137
    WifiP2PMatch_StateSendSeqTiming,             // 138
    WifiP2PMatch_StateSendSeq,                   // 139
    WifiP2PMatch_StatePlayAgainKeyWait,          // 140
    WifiP2PMatch_StateGoDisconnect,              // 141
    WifiP2PMatch_StateDisconnectStart,           // 142
    WifiP2PMatch_StateDeclinedWait,              // 143
    WifiP2PMatch_StateDeclined,                  // 144
    WifiP2PMatch_StateCutConnection,             // 145
    WifiP2PMatch_StateVChatEndSend,              // 146
    WifiP2PMatch_StateVChatEndTiming,            // 147
    WifiP2PMatch_StateVChatEndedMessage,         // 148
    WifiP2PMatch_StateVChat,                     // 149
    WifiP2PMatch_StateTradeRefusedKeyWait,       // 150
    WifiP2PMatch_StateUnableMsg,                 // 151
    WifiP2PMatch_StatePartySendTiming,           // 152
    WifiP2PMatch_StateCancelMsg,                 // 153
    WifiP2PMatch_StateVChatStopWait,             // 154
    WifiP2PMatch_StateTalkEndTiming,             // 155
    WifiP2PMatch_StateTalkEndTimingWait,         // 156
    WifiP2PMatch_StateRegulationFailKeyWait,     // 157
    WifiP2PMatch_StateRoomMessage,               // 158
    WifiP2PMatch_StateVChatDisconnectTiming,     // 159
    WifiP2PMatch_StateCameraNoticeYesNoStart,    // 160
    WifiP2PMatch_StateCameraNoticeYesNo,         // 161
    WifiP2PMatch_StateConnectFriendYesNoStart,   // 162
    WifiP2PMatch_StateConnectFriendYesNo,        // 163
    WifiP2PMatch_StateNoCameraYesNoStart,        // 164
    WifiP2PMatch_StateNoCameraYesNo,             // 165
    WifiP2PMatch_StateAnswerNoCameraYesNoStart,  // 166
    WifiP2PMatch_StateAnswerNoCameraYesNo,       // 167
    WifiP2PMatch_StateDeclineReset,              // 168
    WifiP2PMatch_StateDeclineMsg,                // 169
    WifiP2PMatch_StateReturnYesNoStart,          // 170
    WifiP2PMatch_StateReturnYesNo,               // 171
    WifiP2PMatch_StateReturnTimingWait,          // 172
    WifiP2PMatch_StateRecruitStart,              // 173
};

} // namespace QZ_NS

// The online matching wrapper. Every packet of the network layer travels
// alone: the next waits for the partner's acknowledgement. What the library
// hands over comes from another machine, so sizes and indexes are checked
// before anything is read with them.
#include "m2/xnc_rap.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"
#include "m2/assert.h"
#include "m2/edition.h"
#include "m2/net_layer.h"
#include "m2/qjl_net.h"
#include "m2/xnc_rap_common.h"
#include "m2/xnc_rap_vchat.h"
#include "os/os_system.h"
#include "xnc/xnc_offline.h"
#include "xnc/xnc_services.h"

namespace QZ_NS {

namespace {

// Runs an online session as a state machine: connect to the network, log in, update the friends,
// wait in the ready state, match, exchange packets and close. XNCRap_Process makes one step a
// call, while the library's callbacks change the state or raise flags that a later step acts on.
// All of this shares the one work behind sRap, which XNCRap_Init creates and XNCRap_Shutdown
// frees. XNCRap_StartMatch, XNCRap_StartMatchQuery and XNCRap_Connect start a match only from
// XNCRAP_READY.
enum : s32 {
  MATCH_ANYBODY = 0,
  MATCH_SERVER = 1,
  MATCH_CLIENT = 2,
  TOPOLOGY_FULL_MESH = 2,
  MATCH_BY_FILTER = 2,
  MATCH_BY_EVALUATION = 1,
  INET_CONNECTED = 4,
  INET_ARG_A = 2,
  INET_ARG_B = 1,
  INET_ARG_C = 20,
  KEY_MATCH = 0,
  KEY_FILTER = 1,
  STATUS_QUERY_MAX = 256,
  TEXT_SIZE = 16,
  FORMAT_SIZE = 64,
  VCHAT_HEAP_TYPE = 0,
  DB_CODE_LOW = -41999,
  DB_CODE_HIGH = -40000,
  NOTICE_FREE = -1,
};

struct XNCRapWork {
  u8 packet[XNCRAP_PACKET_SIZE];
  u8 *friendList;
  void *userData;
  u8 inetSettings[XNC_INET_RECORD_SIZE];
  u8 *recvBuffers[XNCRAP_MACHINES];
  // Each entry pairs a deleted index with its source index until PassDeletedFriends delivers it;
  // NOTICE_FREE in the first place marks an unused entry.
  s32 deletedFriends[XNCRAP_FRIENDS][2];
  XNCRapRecvFunc parentRecv;
  XNCRapRecvFunc childRecv;
  XNCRapErrorFunc errorFunc;
  void *errorArg;
  XNCRapEventFunc eventFunc;
  void *eventArg;
  XNCRapRequestFunc requestFunc;
  char filter[XNCRAP_FILTER_SIZE];
  u8 friendStatusData[XNCRAP_FRIENDS][XNCRAP_STATUS_DATA_SIZE];
  u32 statusPoll;
  s32 state;
  s32 status;
  s32 matchKind;
  // Blocks a second send until the library reports the first as done. A refused send, a closed
  // connection and the start or end of a match clear it too.
  s32 sendBusy;
  s32 maxMachines;
  // The machines last added to the voice chat, so that CommonUpdate adds them again only when the
  // bitmap changes.
  s32 heardBitmap;
  s32 friendIndex;
  s32 lastNetId;
  s32 connecting;
  s16 lastIndex;
  s16 voiceChatEnabled;
  s32 idleFrames[XNCRAP_MACHINES];
  s32 connectRetries;
  u8 partnerVoiceReady;
  u8 ownVoiceReady;
  u8 sendCounter;
  u8 partnerCounter;
  u8 micMuted;
  u8 host;
  u8 userDataChanged;
  u8 reportDisconnection;
  u8 acceptConnections;
  // Lowered by XNCRap_Send and raised by the partner's acknowledgement or a new match. It holds
  // back data packets only, not acknowledgements or pings.
  u8 maySend;
  // Raised by a received data packet and lowered once XNCRap_Process has got the acknowledgement
  // out.
  u8 ackDue;
  u8 timeoutsArmed;
  u8 friendServiceStarted;
  u8 voiceChatActive;
  u8 friendStatus[XNCRAP_FRIENDS];
};

} // namespace

// Matchmaking texts of the game: the match key's name, the name under which
// the filter itself is published, the filter's format ("%s" for the key's
// name, then for the key) and the friend service's key.
QZ_MACHDATA static char sKeyName[TEXT_SIZE] = {};
QZ_ASSET(QZ_GAME_CODE, "xnc_rap_sKeyName", sKeyName, "u8")
QZ_MACHDATA static char sFilterKeyName[TEXT_SIZE] = {};
QZ_ASSET(QZ_GAME_CODE, "xnc_rap_sFilterKeyName", sFilterKeyName, "u8")
QZ_MACHDATA static char sQueryFormat[FORMAT_SIZE] = {};
QZ_ASSET(QZ_GAME_CODE, "xnc_rap_sQueryFormat", sQueryFormat, "u8")
QZ_MACHDATA static char sGameKey[TEXT_SIZE] = {};
QZ_ASSET(QZ_GAME_CODE, "xnc_rap_sGameKey", sGameKey, "u8")

QZ_MACHBSS static XNCRapWork *sRap;

namespace {

void RecordEngineError(s32 number) { NetState_RecordError(0, 0, 0, number); }

BOOL EngineErrorRecorded() {
  const NetStateErrorInfo *info = NetState_GetErrorInfo();
  return info && info->reason != 0;
}

s32 OwnNetId() { return XNC_GetMyAID(); }

u8 *Friend(XNCRapWork *w, s32 index) { return w->friendList + index * XNC_FRIEND_DATA_SIZE; }

// Clears each pointer it frees, so it can run again at the start of the next match or at shutdown
// without freeing twice.
void FreeRecvBuffers(XNCRapWork *w) {
  for (u8 *&b : w->recvBuffers) {
    if (b) XNCRapCommon_Free(0, b, XNCRAP_RECV_BUFFER_SIZE);
    b = nullptr;
  }
}

// One buffer for each machine of the match; without them the match can't run.
BOOL AllocRecvBuffers(XNCRapWork *w) {
  for (s32 aid = 0; aid < w->maxMachines; aid++) {
    w->recvBuffers[aid] = (u8 *)XNCRapCommon_Alloc(0, XNCRAP_RECV_BUFFER_SIZE, 32);
    if (!w->recvBuffers[aid]) {
      FreeRecvBuffers(w);
      return FALSE;
    }
    XNC_SetRecvBuffer(aid, w->recvBuffers[aid], XNCRAP_RECV_BUFFER_SIZE);
  }
  return TRUE;
}

void InstallCallbacks() {
  XNC_SetUserRecvCallback(XNCRap_RecvCallback, nullptr);
  XNC_SetUserSendCallback(XNCRap_SendDoneCallback, nullptr);
  XNC_SetConnectionClosedCallback(XNCRap_ClosedCallback, nullptr);
  XNC_SetUserRecvTimeoutCallback(XNCRap_RecvTimeoutCallback, nullptr);
}

s32 ClampMachines(s32 n) { return n < 1 ? 1 : n > XNCRAP_MACHINES ? XNCRAP_MACHINES : n; }

void CleanUpFriendService(XNCRapWork *w) {
  // The flag keeps the shutdown from reaching a friend service that was never started or is
  // already down.
  if (w->friendServiceStarted) XNC_ShutdownFriendsMatch();
  w->friendServiceStarted = 0;
}

// Returns 0 when there is no error or when the event function claims it. Otherwise the error
// function is told, the library is cleaned up as the error type demands, the error is recorded and
// a value for the caller of XNCRap_Process comes back.
s32 ErrorHandling(XNCRapWork *w) {
  s32 code = 0, type = 0;
  const s32 result = XNC_GetLastErrorEx(&code, &type);
  if (result == 0) return 0;
  if (w->eventFunc && w->eventFunc(w->eventArg, code, type, result)) return 0;
  if (w->errorFunc) w->errorFunc(w->errorArg, code, type, result);
  // Type 1 hands back the library's result, the other types the error code itself.
  const s32 value = type == 1 ? result : code;
  // The range takes in both ends: -40500 is a database error, -42000 is not. Only types 2 and 4
  // act on it.
  const bool database = code >= DB_CODE_LOW && code <= DB_CODE_HIGH;
  switch (type) {
  case 1:
    XNC_ClearError();
    // Only the error state returns to ready; an error of this type during a running match leaves
    // the match state as it is.
    if (w->state == XNCRAP_ERROR) w->state = XNCRAP_READY;
    break;
  case 2:
    if (database) Gdb_Shutdown();
    if (w->state == XNCRAP_ERROR) w->state = XNCRAP_READY;
    break;
  case 4:
    if (database) Gdb_Shutdown();
    break;
  case 5: XNC_NdCleanupAsync(); break;
  case 7: w->state = XNCRAP_FATAL; break;
  case 3:
  case 6:
    switch (w->state) {
    case XNCRAP_START:
    case XNCRAP_INET:
    case XNCRAP_INET_DONE: XNC_CleanupInet(); break;
    case XNCRAP_LOGIN:
    case XNCRAP_READY:
    case XNCRAP_MATCHING:
    case XNCRAP_CANCEL:
    case XNCRAP_MATCHED:
    case XNCRAP_CONNECTED:
    case XNCRAP_MATCH_ENDED:
    case XNCRAP_ERROR:
    case XNCRAP_CLOSING:
    case XNCRAP_CLOSED:
    case XNCRAP_TIMED_OUT:
      // From the login on the friend service may be running, and it is shut down before the
      // network connection beneath it.
      CleanUpFriendService(w);
      XNC_CleanupInet();
      break;
    default: break;
    }
    w->state = XNCRAP_FAILED;
    break;
  default: break;
  }
  // Types 3, 6 and 7 have replaced the state by now, so a timeout is reported here only if the
  // error was of another type.
  if (w->state == XNCRAP_TIMED_OUT) {
    RecordEngineError(XNCRAP_ERROR_TIMEOUT);
    return XNCRAP_ERROR_TIMEOUT;
  }
  NetState_RecordError(code, type, result, 0);
  return value;
}

// Delivers the notices that XNCRap_FriendDeletedCallback stored, from the frame update instead of
// from inside the library's callback. Without a registered function the notices are still used up.
void PassDeletedFriends(XNCRapWork *w) {
  const QJL_Net *net = QJL_NetGetSys();
  XNCRapFriendDeletedFunc fn = net ? (XNCRapFriendDeletedFunc)net->init.friendListCallback : nullptr;
  for (s32 *notice : w->deletedFriends) {
    if (notice[0] == NOTICE_FREE) continue;
    // The pair is copied and the entry freed before the call, so the entry can already take a new
    // notice while the game's function runs.
    const s32 deleted = notice[0], source = notice[1];
    notice[0] = notice[1] = NOTICE_FREE;
    if (fn) fn(deleted, source, QJL_NetGetWork());
  }
}

// One friend a frame: its status byte and status data as the library last
// heard them; a friend's data is cut to the 32 bytes kept for it.
void RefreshFriendStatus(XNCRapWork *w) {
  // The running counter goes round the list, so a friend's status can be up to XNCRAP_FRIENDS
  // updates old.
  const s32 index = (s32)(w->statusPoll % XNCRAP_FRIENDS);
  w->statusPoll++;
  if (!w->friendList) return;
  const u8 *fd = Friend(w, index);
  u8 data[STATUS_QUERY_MAX] = {};
  s32 size = 0;
  u8 status = 0;
  if (StubXnc_IsMutualFriend(fd)) status = (u8)XNC_GetFriendStatusData(fd, data, &size);
  if (size > 0) {
    const u32 keep = (u32)size < (u32)XNCRAP_STATUS_DATA_SIZE ? (u32)size : (u32)XNCRAP_STATUS_DATA_SIZE;
    std::memset(w->friendStatusData[index], 0, XNCRAP_STATUS_DATA_SIZE);
    std::memcpy(w->friendStatusData[index], data, keep);
    w->friendStatus[index] = status;
  } else {
    // No data counts as no status: even a status byte the library returned is dropped, so status
    // and data stay in step.
    w->friendStatus[index] = 0;
    std::memset(w->friendStatusData[index], 0, XNCRAP_STATUS_DATA_SIZE);
  }
}

// Removes this machine and bits beyond the last machine. With own number 0 the bitmap 3 gives 2,
// and with own number 1 it gives 1. An own number out of range removes nobody.
u32 Partners(XNCRapWork *, u32 bitmap) {
  const s32 own = OwnNetId();
  const u32 self = own >= 0 && own < XNCRAP_MACHINES ? 1u << own : 0;
  return bitmap & ~self & ((1u << XNCRAP_MACHINES) - 1);
}

// The library took the packet for every partner of the bitmap.
BOOL SendToAll(const void *bytes, u32 size) {
  const u32 bitmap = (u32)XNC_GetAIDBitmap();
  const u32 partners = Partners(sRap, bitmap);
  if (!partners) return FALSE;
  const u32 sent = (u32)XNC_SendReliableBitmap(bitmap, bytes, size);
  // Only the partners' bits have to come back; a missing bit for this machine itself is no
  // failure.
  return (sent & partners) == partners;
}

// Sends a bare header to keep a quiet connection in use. It needs every partner ready to take it,
// and leaves sendCounter as it is, because a ping is not counted as a packet.
BOOL IdlePing(XNCRapWork *w, s32 slot) {
  if (w->sendBusy) return FALSE;
  const u32 bitmap = (u32)XNC_GetAIDBitmap();
  const u32 partners = Partners(w, bitmap);
  if (!partners) return FALSE;
  for (s32 aid = 0; aid < XNCRAP_MACHINES; aid++) {
    if (!(partners & (1u << aid))) continue;
    if (!XNC_IsValidAID(aid) || !XNC_IsSendableReliable(aid)) return FALSE;
  }
  // Set before the send, because a completion reported during the call would otherwise be
  // overwritten and the flag would stay up.
  w->sendBusy = 1;
  const u8 ping[XNCRAP_HEADER_SIZE] = {XNCRAP_KIND_PING, w->ownVoiceReady, w->sendCounter, 0};
  if (!SendToAll(ping, sizeof ping)) {
    w->sendBusy = 0;
    return FALSE;
  }
  w->idleFrames[slot] = 0;
  return TRUE;
}

void CountIdleFrames(XNCRapWork *w) {
  const u32 partners = Partners(w, (u32)XNC_GetAIDBitmap());
  for (s32 aid = 0; aid < XNCRAP_MACHINES; aid++) {
    if (!(partners & (1u << aid))) continue;
    // The old value is compared: a counter standing at XNCRAP_IDLE_PING_FRAMES before this call
    // asks for the ping. When the ping can't go out the counter keeps rising, and the next frame
    // tries again.
    const s32 was = w->idleFrames[aid]++;
    if (was >= XNCRAP_IDLE_PING_FRAMES && !w->sendBusy && IdlePing(w, aid)) {
      // One ping reaches all the partners, so every counter starts afresh and the rest of the loop
      // is not needed.
      for (s32 &n : w->idleFrames) n = 0;
      return;
    }
  }
}

// The part of a frame shared by the states after login. The work on friends and voice runs in
// every such frame, then a timeout or a closed match ends the step early, and idle frames count
// only while a match is up.
s32 CommonUpdate(XNCRapWork *w) {
  PassDeletedFriends(w);
  XNC_ProcessFriendsMatch();
  RefreshFriendStatus(w);
  if (w->voiceChatActive) {
    // The argument is true until both sides have reported that they are ready for voice.
    XNCRapVChat_Update(!(w->ownVoiceReady && w->partnerVoiceReady));
    const s32 bitmap = XNC_GetAIDBitmap();
    // The bitmap is remembered only when the machines were really added, so a failed attempt is
    // repeated in the next frame.
    if (sRap && bitmap != w->heardBitmap && !w->micMuted && w->voiceChatEnabled &&
        XNCRapVChat_AddHeard((u32)bitmap, (u32)OwnNetId()))
      w->heardBitmap = bitmap;
  }
  if (w->state == XNCRAP_TIMED_OUT) {
    const s32 r = ErrorHandling(w);
    // The timeout is reported as a status even if the library holds no error of its own.
    return r ? r : XNCRAP_STATUS_TIMED_OUT;
  }
  if (w->state == XNCRAP_CLOSED) return XNCRAP_STATUS_CLOSED;
  if (w->state == XNCRAP_MATCHED || w->state == XNCRAP_CONNECTED) CountIdleFrames(w);
  return ErrorHandling(w);
}

void VoiceChatEnded() {
  if (sRap) sRap->voiceChatActive = 0;
}

// Marks both sides ready even when the chat already runs; only the start itself is skipped then.
void StartVoiceChat(XNCRapWork *w) {
  w->ownVoiceReady = 1;
  w->partnerVoiceReady = 1;
  if (w->voiceChatActive) return;
  XNCRapVChat_Start(VCHAT_HEAP_TYPE, XNCRAP_VCHAT_CODEC, 1);
  XNCRapVChat_SetEndCallback(VoiceChatEnded);
  w->voiceChatActive = 1;
}

void Matched(XNCRapWork *w) {
  w->state = XNCRAP_MATCHED;
  const s32 own = OwnNetId();
  if (own != 0) {
    QJL_ASSERT(XNC_SetRecvTimeoutTime(0, XNCRAP_RECV_TIMEOUT_MS));
  } else {
    const u32 bitmap = (u32)XNC_GetAIDBitmap();
    for (s32 aid = 1; aid < w->maxMachines; aid++)
      if (bitmap & (1u << aid)) QJL_ASSERT(XNC_SetRecvTimeoutTime(aid, XNCRAP_RECV_TIMEOUT_MS));
  }
  // XNCRap_RecvTimeoutCallback ignores timeouts until this is set. The idle counters restart as
  // well, so the first ping is measured from the match.
  w->timeoutsArmed = 1;
  for (s32 &n : w->idleFrames) n = 0;
}

// Goes from start through network, login and friend update to ready. Two states wait for a
// callback: XNCRap_LoginCallback ends the login, XNCRap_FriendsUpdatedCallback the wait for
// friends. The steps in between advance by themselves, one a call.
s32 LoginStep(XNCRapWork *w) {
  switch (w->state) {
  case XNCRAP_START:
    XNC_InitInetEx(w->inetSettings, INET_ARG_A, INET_ARG_B, INET_ARG_C);
    XNC_ConnectInetAsync();
    w->voiceChatActive = 0;
    w->state = XNCRAP_INET;
    break;
  case XNCRAP_INET:
    if (!XNC_CheckInet()) XNC_ProcessInet();
    else w->state = XNC_GetInetStatus() == INET_CONNECTED ? XNCRAP_INET_DONE : XNCRAP_ERROR;
    break;
  case XNCRAP_INET_DONE: {
    // An error left from connecting has to be handled before the friend service is started on top
    // of it.
    const s32 pending = ErrorHandling(w);
    if (pending) return pending;
    // The text comes from the game's data and may fill the whole array, so the last byte is forced
    // to be the terminator.
    sGameKey[TEXT_SIZE - 1] = 0;
    XNC_InitFriendsMatch(w->userData, XNCRAP_PRODUCT_ID, sGameKey, 0, 0, w->friendList,
                         w->friendList ? XNCRAP_FRIENDS : 0);
    w->friendServiceStarted = 1;
    OS_OwnerInfo owner = {};
    OS_GetOwnerInfo(&owner);
    XNC_LoginAsync(owner.nickName, nullptr, XNCRap_LoginCallback, nullptr);
    w->state = XNCRAP_LOGIN;
    break;
  }
  case XNCRAP_LOGIN: XNC_ProcessFriendsMatch(); break;
  case XNCRAP_UPDATE_FRIENDS:
    if (w->friendList &&
        !XNC_UpdateServersAsync(nullptr, XNCRap_FriendsUpdatedCallback, nullptr, XNCRap_FriendStatusCallback, nullptr,
                                XNCRap_FriendDeletedCallback, nullptr))
      RecordEngineError(XNCRAP_ERROR_REFUSED);
    XNC_SetBuddyFriendCallback(XNCRap_FriendStatusCallback, nullptr);
    XNC_ProcessFriendsMatch();
    w->state = XNCRAP_FRIENDS_WAIT;
    break;
  case XNCRAP_FRIENDS_WAIT:
    XNC_ProcessFriendsMatch();
    // Without a friend list no update was requested and no callback will come, so the wait ends
    // here.
    if (!w->friendList) w->state = XNCRAP_READY;
    break;
  default: break;
  }
  return ErrorHandling(w);
}

// The filter text from the game's format: only "%s" (the key's name, then
// the key) and "%%" are expanded; the format comes with the game's data and
// is never handed to a formatting function.
BOOL BuildFilter(char *out, const char *key) {
  sKeyName[TEXT_SIZE - 1] = 0;
  sQueryFormat[FORMAT_SIZE - 1] = 0;
  const char *args[] = {sKeyName, key};
  u32 used = 0, next = 0;
  bool fits = true;
  // Leaves room for the terminator: with a size of 8, the seventh character still goes in and the
  // eighth clears fits. Once fits is false both loops stop.
  auto put = [&](char c) {
    if (used + 1 >= XNCRAP_FILTER_SIZE) fits = false;
    else out[used++] = c;
    return fits;
  };
  // As an illustration, the format "a%s=%s%%" with the name k and the key 7 gives "ak=7%". A third
  // "%s" or any other letter after the percent sign is refused.
  for (const char *f = sQueryFormat; *f && fits; f++) {
    if (*f != '%') {
      put(*f);
      continue;
    }
    // A percent sign at the very end puts f on the terminator. That falls to the refusal below,
    // which returns before the loop could step past the end of the text.
    f++;
    if (*f == '%') {
      put('%');
    } else if (*f == 's' && next < 2) {
      for (const char *a = args[next++]; *a && put(*a); a++) {
      }
    } else {
      std::fprintf(stderr, "qzport: %s: the match filter's format is not one the game can use; no match\n",
                   kGameCode);
      return FALSE;
    }
  }
  out[used] = 0;
  if (!fits)
    std::fprintf(stderr, "qzport: %s: the match filter is %u characters or more; no match\n", kGameCode,
                 (unsigned)XNCRAP_FILTER_SIZE);
  return fits;
}

// Shared by both ways of matching with strangers: filterOrEvaluate is the filter text or the
// evaluation function, as how says. The machine count is clamped first, because AllocRecvBuffers
// takes the number of buffers from it.
BOOL StartAnybody(XNCRapWork *w, s32 maxMachines, s32 how, const void *filterOrEvaluate) {
  w->maxMachines = ClampMachines(maxMachines);
  if (!AllocRecvBuffers(w)) return FALSE;
  w->maySend = 1;
  w->state = XNCRAP_MATCHING;
  if (!XNC_ConnectToAnybodyAsync(how, w->maxMachines, filterOrEvaluate, XNCRap_MatchedCallback, nullptr,
                                 XNCRap_EvaluateCallback, nullptr))
    return FALSE;
  w->matchKind = MATCH_ANYBODY;
  InstallCallbacks();
  w->sendBusy = 0;
  w->host = 1;
  return TRUE;
}

} // namespace

// Returns 1 when the user data has no profile, 2 when the profile doesn't belong to this console
// and 0 when both checks pass. The work exists in all three cases. 0 also comes back when no work
// could be made, so XNCRap_IsInitialized tells these apart.
s32 XNCRap_Init(void *userData, void *friendList) {
  QJL_ASSERT(sRap == nullptr);
  const QJL_Net *net = QJL_NetGetSys();
  QJL_ASSERT(net != nullptr);
  if (sRap || !net) return 0;
  XNCRapWork *w =
      (XNCRapWork *)allocConfigVQHSoftwareFeature(net->init.netHeap, sizeof(XNCRapWork), __FILE_NAME__, __LINE__);
  if (!w) return 0;
  std::memset(w, 0, sizeof *w);
  w->userData = userData;
  w->friendList = (u8 *)friendList;
  // Index 0 is a real friend, so entries left at zero by the memset would pass for notices.
  for (s32 *notice : w->deletedFriends) notice[0] = notice[1] = NOTICE_FREE;
  w->state = XNCRAP_START;
  w->friendIndex = -1;
  w->lastNetId = -1;
  w->lastIndex = -1;
  w->maxMachines = ClampMachines(net->init.maxConnect);
  w->voiceChatEnabled = 0;
  w->ownVoiceReady = 1;
  w->partnerVoiceReady = 1;
  w->host = 1;
  sRap = w;
  if (!userData || !XNC_CheckHasProfile(userData)) return 1;
  if (!XNC_CheckValidConsole(userData)) return 2;
  return 0;
}

s32 XNCRap_Process(u32 cancel) {
  XNCRapWork *w = sRap;
  if (!w) return 0;
  // The acknowledgement goes before the state's step. If a send is still busy the flag stays up
  // and the next call tries again; until it gets through, the partner may not send its next data.
  if (w->ackDue) {
    const u8 zeros[XNCRAP_HEADER_SIZE] = {};
    if (XNCRap_SendPacket(zeros, sizeof zeros, XNCRAP_KIND_ACK)) w->ackDue = 0;
  }
  s32 r = 0;
  switch (w->state) {
  case XNCRAP_START:
  case XNCRAP_INET:
  case XNCRAP_INET_DONE:
  case XNCRAP_LOGIN:
  case XNCRAP_UPDATE_FRIENDS:
  case XNCRAP_FRIENDS_WAIT: r = LoginStep(w); break;
  case XNCRAP_READY:
    r = CommonUpdate(w);
    if (!r) r = XNCRAP_STATUS_READY;
    break;
  case XNCRAP_MATCHING:
    // The caller's cancel wins over a lost friend. Both only change the state here, and the next
    // call closes the connections.
    if (cancel) w->state = XNCRAP_CANCEL;
    else if (w->matchKind == MATCH_CLIENT && w->friendIndex >= 0 && w->friendIndex < XNCRAP_FRIENDS &&
             w->friendStatus[w->friendIndex] != XNCRAP_FRIEND_CONNECTABLE)
      w->state = XNCRAP_FRIEND_LOST;
    r = CommonUpdate(w);
    break;
  case XNCRAP_CANCEL:
  case XNCRAP_FRIEND_LOST:
    // The two endings share the closing but keep their reasons: a lost friend leads to
    // XNCRAP_STATUS_FRIEND_FAILED, a cancel to XNCRAP_STATUS_MATCH_ENDED.
    XNC_CloseAllConnectionsHard();
    w->state = w->state == XNCRAP_FRIEND_LOST ? XNCRAP_FRIEND_FAILED : XNCRAP_MATCH_ENDED;
    r = CommonUpdate(w);
    break;
  case XNCRAP_MATCHED:
    if (w->voiceChatEnabled) StartVoiceChat(w);
    // Has to come after StartVoiceChat, which sets the flag to 1. This machine then counts as not
    // ready until XNCRap_SetVoiceChatReady is called.
    w->ownVoiceReady = 0;
    w->state = XNCRAP_CONNECTED;
    r = XNCRAP_STATUS_CONNECTED;
    break;
  case XNCRAP_MATCH_ENDED:
  case XNCRAP_FRIEND_FAILED:
    r = w->state == XNCRAP_MATCH_ENDED ? XNCRAP_STATUS_MATCH_ENDED : XNCRAP_STATUS_FRIEND_FAILED;
    // The outcome is returned by this one call only, and the next one already reports the ready
    // state.
    w->state = XNCRAP_READY;
    w->sendBusy = 0;
    w->lastNetId = -1;
    break;
  case XNCRAP_ERROR: r = ErrorHandling(w); break;
  case XNCRAP_CLOSING:
    // The connections stay up until the voice chat has ended, since VoiceChatEnded is what lowers
    // the flag. Meanwhile the step returns the ready status, or an error if there is one.
    if (!w->voiceChatActive) {
      XNC_CloseAllConnectionsHard();
      w->state = XNCRAP_CLOSED;
      r = CommonUpdate(w);
    } else {
      r = CommonUpdate(w);
      if (!r) r = XNCRAP_STATUS_READY;
    }
    break;
  default: r = CommonUpdate(w); break;
  }
  // Only the status values of this range are kept for XNCRap_GetStatus; error values and 0 leave
  // the last status standing.
  if (sRap && r >= XNCRAP_STATUS_CONNECTED && r <= XNCRAP_STATUS_READY) sRap->status = r;
  return r;
}

BOOL XNCRap_StartMatch(const char *matchKey, s32 maxMachines, BOOL addFilterKey, s32) {
  XNCRapWork *w = sRap;
  if (!w || w->state != XNCRAP_READY || !matchKey) return FALSE;
  FreeRecvBuffers(w);
  sKeyName[TEXT_SIZE - 1] = 0;
  // A key the library refuses leaves the match to the library's own error.
  XNC_AddMatchKeyString(KEY_MATCH, sKeyName, matchKey);
  // The filter is built inside the work, so the text still exists after this function has returned
  // and the match is running.
  if (!BuildFilter(w->filter, matchKey)) return FALSE;
  if (addFilterKey) {
    sFilterKeyName[TEXT_SIZE - 1] = 0;
    XNC_AddMatchKeyString(KEY_FILTER, sFilterKeyName, w->filter);
  }
  return StartAnybody(w, maxMachines, MATCH_BY_FILTER, w->filter);
}

BOOL XNCRap_StartMatchQuery(s32 (*evaluate)(s32 index, void *param), s32 maxMachines) {
  XNCRapWork *w = sRap;
  if (!w || w->state != XNCRAP_READY) return FALSE;
  FreeRecvBuffers(w);
  if (!StartAnybody(w, maxMachines, MATCH_BY_EVALUATION, (const void *)evaluate)) return FALSE;
  // Sets the reported status at once, without waiting for the next XNCRap_Process to refresh it.
  w->status = XNCRAP_STATUS_READY;
  return TRUE;
}

// A negative friend index opens a match for others to join, any other joins that friend. Returns 0
// when started, -1 when there is no work or it isn't ready, -2 for an index too high or a start
// that failed, -3 when it was not ready too often and -4 while changed user data waits for
// XNCRap_ClearUserDataDirty.
s32 XNCRap_Connect(s32 friendIndex, s32 maxMachines, BOOL twoOnly) {
  XNCRapWork *w = sRap;
  if (!w) return -1;
  if (w->userDataChanged) return -4;
  if (w->state != XNCRAP_READY) {
    w->connectRetries++;
    // The first XNCRAP_RETRIES_MAX refusals in a row give -1 and the next gives -3. A successful
    // start or a closed connection sets the count back to 0.
    return w->connectRetries > XNCRAP_RETRIES_MAX ? -3 : -1;
  }
  if (friendIndex >= XNCRAP_FRIENDS) return -2;
  FreeRecvBuffers(w);
  w->heardBitmap = 0;
  w->host = 1;
  w->friendIndex = friendIndex;
  w->maxMachines = ClampMachines(maxMachines);
  w->lastIndex = -1;
  w->connecting = 1;
  w->maySend = 1;
  s32 started;
  if (friendIndex < 0) {
    started = XNC_SetupGameServer(TOPOLOGY_FULL_MESH, twoOnly ? XNCRAP_MACHINES : w->maxMachines,
                                  XNCRap_ServerCallback, nullptr, XNCRap_NewClientCallback, nullptr,
                                  XNCRap_ConnectAttemptCallback, nullptr);
    w->matchKind = MATCH_SERVER;
  } else {
    started = XNC_ConnectToGameServerAsync(TOPOLOGY_FULL_MESH, friendIndex, XNCRap_MatchedCallback, nullptr,
                                           XNCRap_NewClientCallback, nullptr, XNCRap_ConnectAttemptCallback,
                                           nullptr);
    w->matchKind = MATCH_CLIENT;
  }
  if (started && AllocRecvBuffers(w)) {
    w->connectRetries = 0;
    w->state = XNCRAP_MATCHING;
    InstallCallbacks();
    w->sendBusy = 0;
    return 0;
  }
  w->connecting = 0;
  w->connectRetries++;
  // Single failed starts are left to the caller; the error is recorded only when they exceed the
  // limit.
  if (w->connectRetries > XNCRAP_RETRIES_MAX) RecordEngineError(XNCRAP_ERROR_DISCONNECTED);
  return -2;
}

// Accepts one data packet and then refuses until the acknowledgement raises maySend again. A
// refused packet leaves maySend up, so the caller can simply offer it again.
BOOL XNCRap_Send(const void *data, u32 size) {
  XNCRapWork *w = sRap;
  if (!w || !w->maySend || !XNCRap_SendPacket(data, size, XNCRAP_KIND_DATA)) return FALSE;
  // This machine's copy goes to the child function even on machine 0, which passes packets from
  // others to the parent function.
  w->maySend = 0;
  // Every machine receives its own packets.
  if (w->childRecv) w->childRecv((u32)OwnNetId(), data, size);
  return TRUE;
}

// Puts four bytes before the data: the kind, this side's voice readiness, the packet number and 0.
// Refuses without waiting when the data is too long or another send is under way.
BOOL XNCRap_SendPacket(const void *data, u32 size, u8 kind) {
  XNCRapWork *w = sRap;
  if (!w || size > (u32)XNCRAP_PAYLOAD_MAX || w->sendBusy) return FALSE;
  w->packet[0] = kind;
  w->packet[1] = w->ownVoiceReady;
  // The number becomes the counter only when the library takes the packet, so a refused packet
  // uses up none. After 255 follows 0.
  w->packet[2] = (u8)(w->sendCounter + 1);
  w->packet[3] = 0;
  if (size) std::memcpy(w->packet + XNCRAP_HEADER_SIZE, data, size);
  w->sendBusy = 1;
  if (SendToAll(w->packet, XNCRAP_HEADER_SIZE + size)) {
    w->sendCounter++;
    return TRUE;
  }
  w->sendBusy = 0;
  return FALSE;
}

// With notify set it only asks whether nothing is left to close. Otherwise it starts the closing
// and returns FALSE, so the caller keeps calling it, and XNCRap_Process, until TRUE comes back.
// The library's error is cleared in both cases.
BOOL XNCRap_RequestClose(BOOL notify) {
  XNCRapWork *w = sRap;
  if (!w) return FALSE;
  XNC_ClearError();
  const s32 s = w->state;
  if (notify) return s == XNCRAP_READY || s == XNCRAP_CLOSED || s == XNCRAP_TIMED_OUT;
  if (s == XNCRAP_READY || s == XNCRAP_FAILED || s == XNCRAP_CLOSED || s == XNCRAP_TIMED_OUT) return TRUE;
  if (s == XNCRAP_MATCHING || s == XNCRAP_MATCHED || s == XNCRAP_CONNECTED) {
    // Ends the voice chat here and now, so that the closing step of XNCRap_Process needn't wait
    // for it.
    if (w->voiceChatActive) XNCRap_ResetVoiceChat();
    w->state = XNCRAP_CLOSING;
  }
  return FALSE;
}

BOOL XNCRap_ResetToReady(void) {
  XNCRapWork *w = sRap;
  if (!w) return FALSE;
  const s32 s = w->state;
  // Only a session at rest may go back to ready; during login, matching or a running match the
  // call changes nothing.
  if (s != XNCRAP_READY && s != XNCRAP_FAILED && s != XNCRAP_CLOSED && s != XNCRAP_TIMED_OUT) return FALSE;
  w->state = XNCRAP_READY;
  w->status = XNCRAP_STATUS_READY;
  w->lastNetId = -1;
  return TRUE;
}

void XNCRap_Shutdown(void) {
  XNCRapWork *w = sRap;
  if (!w) return;
  XNC_ClearError();
  CleanUpFriendService(w);
  XNC_CleanupInet();
  // Runs while sRap is still set, because it also resets the voice fields of the work.
  XNCRap_ResetVoiceChat();
  FreeRecvBuffers(w);
  QJL_NetFreeAligned32(w);
  sRap = nullptr;
  XNC_ClearError();
}

// ---------------------------------------------------------------- queries

BOOL XNCRap_IsInitialized(void) { return sRap != nullptr; }
BOOL XNCRap_IsReady(void) { return sRap && sRap->state == XNCRAP_READY; }
BOOL XNCRap_IsConnected(void) {
  return sRap && (sRap->state == XNCRAP_MATCHED || sRap->state == XNCRAP_CONNECTED);
}
BOOL XNCRap_IsEnding(void) {
  return !sRap || sRap->state == XNCRAP_FAILED || sRap->state == XNCRAP_CLOSED || sRap->state == XNCRAP_TIMED_OUT;
}
s32 XNCRap_GetNetId(void) {
  if (!sRap) return -1;
  const s32 s = sRap->state;
  // The number means something only while a match is up or closing; in the other states the caller
  // gets -1.
  return s == XNCRAP_MATCHED || s == XNCRAP_CONNECTED || s == XNCRAP_CLOSING ? OwnNetId() : -1;
}
s32 XNCRap_GetStatus(void) { return sRap ? sRap->status : 0; }
s32 XNCRap_GetFriendIndex(void) { return sRap ? sRap->friendIndex : -1; }
s32 XNCRap_GetLastNetId(void) { return sRap ? sRap->lastNetId : 0; }
s32 XNCRap_GetLastIndex(void) { return sRap ? sRap->lastIndex : -1; }
u8 XNCRap_GetFriendStatus(s32 index) {
  return sRap && index >= 0 && index < XNCRAP_FRIENDS ? sRap->friendStatus[index] : 0;
}
const u8 *XNCRap_GetFriendStatusData(s32 index) {
  // The pointer leads into the work itself: the bytes change when RefreshFriendStatus comes round
  // to this friend, and the pointer ends with XNCRap_Shutdown.
  return sRap && index >= 0 && index < XNCRAP_FRIENDS ? sRap->friendStatusData[index] : nullptr;
}
BOOL XNCRap_IsUserDataDirty(void) { return sRap && sRap->userDataChanged; }
BOOL XNCRap_IsVoiceChatEnabled(void) { return sRap && sRap->voiceChatEnabled; }
BOOL XNCRap_IsVoiceChatActive(void) { return sRap && sRap->voiceChatActive; }
s32 XNCRap_GetVoiceChatSpeaking(void) { return XNCRapVChat_GetSpeaking(); }

// ---------------------------------------------------------------- setters

void XNCRap_SetRecvFuncs(XNCRapRecvFunc parent, XNCRapRecvFunc child) {
  if (!sRap) return;
  // Machine 0 passes received data to the parent function, the others to the child function. The
  // child function also gets a machine's own packets from XNCRap_Send.
  sRap->parentRecv = parent;
  sRap->childRecv = child;
}
void XNCRap_SetRequestFunc(XNCRapRequestFunc fn) {
  if (sRap) sRap->requestFunc = fn;
}
void XNCRap_SetErrorFunc(XNCRapErrorFunc fn, void *arg) {
  if (!sRap) return;
  sRap->errorFunc = fn;
  sRap->errorArg = arg;
}
void XNCRap_SetEventFunc(XNCRapEventFunc fn, void *arg) {
  if (!sRap) return;
  sRap->eventFunc = fn;
  sRap->eventArg = arg;
}
void XNCRap_SetAcceptConnect(u32 flag) {
  // The work starts zeroed, so connection attempts are turned away until this is set.
  if (sRap) sRap->acceptConnections = flag ? 1 : 0;
}
void XNCRap_SetReportError(u32 flag) {
  if (sRap) sRap->reportDisconnection = flag ? 1 : 0;
}
void XNCRap_SetVoiceChatEnabled(BOOL flag) {
  if (sRap) sRap->voiceChatEnabled = flag ? 1 : 0;
}
void XNCRap_ClearUserDataDirty(void) {
  if (sRap) sRap->userDataChanged = 0;
}
void XNCRap_SetOwnStatusData(const void *data, u32 size) {
  QJL_ASSERT(size <= (u32)XNCRAP_STATUS_DATA_SIZE);
  if (size > (u32)XNCRAP_STATUS_DATA_SIZE) return;
  XNC_SetOwnStatusData(data, size);
}

// ---------------------------------------------------------------- voice

void XNCRap_SetVoiceChatReady(void) {
  if (sRap) sRap->ownVoiceReady = 1;
}
void XNCRap_StartVoiceChat(void) {
  if (sRap) StartVoiceChat(sRap);
}
void XNCRap_StopVoiceChat(void) {
  // Only asks for the end. The chat counts as active until VoiceChatEnded has run, and a closing
  // match waits for that.
  if (sRap && sRap->voiceChatActive) XNCRapVChat_RequestEnd();
}
// Ends the chat at once, unlike XNCRap_StopVoiceChat, and does so even without a work. Clearing
// heardBitmap makes the next chat add its machines anew.
void XNCRap_ResetVoiceChat(void) {
  XNCRapVChat_End();
  if (!sRap) return;
  sRap->voiceChatActive = 0;
  sRap->heardBitmap = 0;
  sRap->ownVoiceReady = 0;
}
void XNCRap_SetMic(BOOL mute) {
  if (!sRap) return;
  if (mute) {
    XNCRapVChat_RemoveHeard((u32)OwnNetId());
    // While this is set, CommonUpdate adds no machines to the chat.
    sRap->micMuted = 1;
  } else {
    sRap->micMuted = 0;
  }
  XNCRapVChat_SetMuted(mute);
}

// ---------------------------------------------------------------- error kinds

s32 XNCRap_GetErrorKind(s32 code, s32 type) {
  // The sign is dropped in 64 bits, because the lowest s32 has no positive counterpart in 32.
  const s64 c = code < 0 ? -(s64)code : (s64)code;
  // The thousands and hundreds name the groups: -52110 gives c = 52110, k = 52 and h = 521.
  const s64 k = c / 1000, h = c / 100;
  if (c == 20101 || k == 23) return 1;
  if (c == 20108) return 2;
  if (c == 20110) return 3;
  if (h == 512) return 4;
  if (h == 500) return 5;
  if (c == 51103 || h == 510 || h == 511 || h == 513) return 6;
  // 52000-52003, 52010-52012 and the same in the hundreds 521, 522, 524, 525 and 527.
  if (h == 520 || h == 521 || h == 522 || h == 524 || h == 525 || h == 527) {
    // 52110 has low = 10 and is kind 8. 52113 has low = 13, passes on and becomes kind 0 through
    // the range 520 to 523 below, so this test has to stay ahead of that one.
    const s64 low = c % 100;
    if (low <= 3 || (low >= 10 && low <= 12)) return 8;
  }
  if (c == 80430) return 9;
  // The single codes 20101, 20108 and 20110 are sorted out above, since this line takes the rest
  // of the 20000s.
  if (k == 20 || (h >= 520 && h <= 523) || (h >= 530 && h <= 532)) return 0;
  if (c <= 9999) return 14;
  if (k == 31) return 12;
  // From here on the code itself says nothing more, and the error type decides.
  if (type == 0 || type == 1) return 14;
  if (type >= 2 && type <= 6) return 11;
  if (type == 7) return 15;
  QJL_ASSERT(!"an online error of no known kind");
  return -1;
}

// ---------------------------------------------------------------- the library's callbacks

void XNCRap_LoginCallback(s32 error, s32, void *) {
  XNCRapWork *w = sRap;
  // An answer that arrives after the login was left is ignored, so it can't pull a later state
  // back.
  if (!w || w->state != XNCRAP_LOGIN) return;
  if (error) {
    w->state = XNCRAP_ERROR;
    return;
  }
  // The library has changed the user data. The flag is moved into the work, where it blocks
  // XNCRap_Connect until the game calls XNCRap_ClearUserDataDirty.
  if (w->userData && XNC_CheckDirtyFlag(w->userData)) {
    XNC_ClearDirtyFlag(w->userData);
    w->userDataChanged = 1;
  }
  w->state = XNCRAP_UPDATE_FRIENDS;
}

void XNCRap_FriendsUpdatedCallback(s32 error, BOOL, void *) {
  XNCRapWork *w = sRap;
  if (!w || w->state != XNCRAP_FRIENDS_WAIT) return;
  w->state = error ? XNCRAP_ERROR : XNCRAP_READY;
}

void XNCRap_FriendDeletedCallback(s32 deleted, s32 source, void *) {
  XNCRapWork *w = sRap;
  if (!w) return;
  // The indexes name rows of the save's friend list.
  if (deleted < 0 || deleted >= XNCRAP_FRIENDS || source < 0 || source >= XNCRAP_FRIENDS) return;
  // Takes the first free entry. When all are waiting to be delivered, the notice is dropped.
  for (s32 *notice : w->deletedFriends) {
    if (notice[0] != NOTICE_FREE) continue;
    notice[0] = deleted;
    notice[1] = source;
    return;
  }
}

void XNCRap_FriendStatusCallback(s32, u8, const char *, void *) {}

void XNCRap_MatchedCallback(s32 error, BOOL cancel, void *) {
  XNCRapWork *w = sRap;
  if (!w) return;
  if (error) w->state = XNCRAP_ERROR;
  else if (cancel) w->state = w->state == XNCRAP_FRIEND_LOST || w->state == XNCRAP_FRIEND_FAILED
                                  ? XNCRAP_FRIEND_FAILED
                                  : XNCRAP_MATCH_ENDED;
  else Matched(w);
}

// Runs on the machine that opened the match. An error or a cancel ends the call early; otherwise
// the game may refuse the newcomer, and an accepted one completes the match.
void XNCRap_ServerCallback(s32 error, BOOL cancel, BOOL self, BOOL, s32 index, u8 aid, void *) {
  XNCRapWork *w = sRap;
  if (!w) return;
  if (error) {
    w->state = XNCRAP_ERROR;
    return;
  }
  if (cancel) {
    if (!self) {
      // Somebody else gave up joining: the friend is remembered with no machine number, and the
      // match goes on waiting.
      w->lastIndex = (s16)index;
      w->lastNetId = -1;
    }
    return;
  }
  // A refusal closes just this connection and leaves the state alone, so the match stays open to
  // others.
  if (w->requestFunc && !w->requestFunc(index, QJL_NetGetWork())) {
    XNC_CloseConnectionHard(aid);
    return;
  }
  w->friendIndex = index;
  w->lastNetId = aid;
  // A bitmap of 1 holds machine 0 alone: the newcomer is gone again, so there is nobody to play
  // with and the match is cancelled.
  if ((u32)XNC_GetAIDBitmap() == 1) w->state = XNCRAP_CANCEL;
  else Matched(w);
}

s32 XNCRap_EvaluateCallback(s32, void *) { return 1; }

void XNCRap_NewClientCallback(s32, void *) {}

BOOL XNCRap_ConnectAttemptCallback(const u8 *, void *) { return sRap && sRap->acceptConnections; }

void XNCRap_ClosedCallback(s32 error, BOOL isLocal, BOOL, u8 aid, s32, void *) {
  XNCRapWork *w = sRap;
  if (!w) return;
  QJL_ASSERT(aid < XNCRAP_MACHINES);
  if (aid >= XNCRAP_MACHINES) return;
  // A packet under way when the connection closes may get no completion, and a flag left up would
  // block further sends.
  w->sendBusy = 0;
  w->connectRetries = 0;
  w->connecting = 0;
  if (!error) {
    if (w->host && XNC_GetNumConnectionHost() == 1) {
      // A cancel in progress keeps its state, so that XNCRap_Process can still report the match as
      // ended.
      if (w->state != XNCRAP_CANCEL) w->state = XNCRAP_CLOSING;
      if (w->voiceChatActive) XNCRap_ResetVoiceChat();
    }
    if (!isLocal) w->state = XNCRAP_CLOSING;
  }
  // An error already recorded is kept, since it tells more than the disconnection that follows
  // from it.
  if (w->reportDisconnection && !EngineErrorRecorded()) RecordEngineError(XNCRAP_ERROR_DISCONNECTED);
  NetHandle_Forget(aid);
}

void XNCRap_RecvCallback(u8 aid, const u8 *data, s32 size, void *) {
  XNCRapWork *w = sRap;
  if (!w) return;
  QJL_ASSERT(aid < XNCRAP_MACHINES);
  if (aid >= XNCRAP_MACHINES) return;
  // A packet is its header and what fits the receive buffer; anything else
  // is no packet of this game.
  if (!data || size < XNCRAP_HEADER_SIZE || size > XNCRAP_RECV_BUFFER_SIZE) {
    std::fprintf(stderr, "qzport: %s: an online packet of %d bytes from %u is dropped\n", kGameCode, size, aid);
    return;
  }
  w->timeoutsArmed = 1;
  switch (data[0]) {
  case XNCRAP_KIND_DATA: {
    // The header carries the sender's voice readiness, which CommonUpdate combines with this
    // side's.
    w->partnerVoiceReady = data[1] ? 1 : 0;
    w->partnerCounter = data[2];
    // The acknowledgement isn't sent from inside the callback; the next XNCRap_Process sends it.
    w->ackDue = 1;
    XNCRapRecvFunc fn = OwnNetId() != 0 ? w->childRecv : w->parentRecv;
    if (fn) fn(aid, data + XNCRAP_HEADER_SIZE, (u32)(size - XNCRAP_HEADER_SIZE));
    break;
  }
  case XNCRAP_KIND_ACK: w->maySend = 1; break;
  // Every other kind, a ping included, goes to the voice chat with its header still in place.
  default: XNCRapVChat_ReceivePacket(aid, data, (u32)size); break;
  }
}

void XNCRap_SendDoneCallback(s32, u8 aid, void *) {
  XNCRapWork *w = sRap;
  if (!w || aid >= XNCRAP_MACHINES) return;
  w->sendBusy = 0;
  // A packet that got through counts as traffic, so the wait for the next ping to this machine
  // starts over.
  w->idleFrames[aid] = 0;
}

void XNCRap_RecvTimeoutCallback(u8 aid, void *) {
  XNCRapWork *w = sRap;
  if (!w || aid >= XNCRAP_MACHINES || !w->timeoutsArmed) return;
  XNC_CloseAllConnectionsHard();
  w->lastNetId = -1;
  // Written after the closing, because XNCRap_ClosedCallback can set XNCRAP_CLOSING if it runs
  // meanwhile, and the timeout would then go unreported.
  w->state = XNCRAP_TIMED_OUT;
}

} // namespace QZ_NS

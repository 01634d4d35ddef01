// The online connection as one numbered state machine: the internet, log-in
// and friend list, match making, a stop-and-wait packet channel with
// keep-alives, the voice-chat hooks and the recovery of online errors. What
// the library hands over comes from another machine: ids and sizes are
// checked before anything is read with them.
#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"
#include "m1/assert.h"
#include "m1/net_handle.h"
#include "m1/net_state.h"
#include "m1/offline.h"
#include "m1/xnc_rap.h"
#include "xnc/xnc_offline.h"
#include "xnc/xnc_services.h"

namespace QZ_NS {

namespace {

// Every packet of our own starts with four bytes: type, own voice-ready flag, sequence number and
// zero.
enum : u32 {
  HEADER = 4,
  PACKET = HEADER + XNCRAP_PAYLOAD_MAX,
  RECV_BUFFER = 4096,
  CONNECTIONS = 2,
  FILTER = 128,
  FRIEND_BYTES = 12,
  FRIEND_STATUS_QUERY = 256,
  FRIEND_CONNECTABLE = 6,
  KEY_TEXT = 32,
  TYPE_DATA = 1,
  TYPE_PING = 2,
  TYPE_ACK = 3,
  IDLE_PING_AFTER = 239,
  RETRIES = 120,
  RECV_TIMEOUT_MS = 10000,
  INET_CONNECTED = 4,
  FRIENDS_MATCH_NUMBER = 12230,
  VCHAT_MODE = 4,
};

// Log-in climbs from ST_START to ST_READY. A match goes ST_MATCHING, ST_MATCHED, ST_CONNECTED, and
// a failed one returns to ST_READY through ST_MATCH_FAILED or ST_TARGET_FAILED. ST_CLOSING leads
// to ST_CLOSED. XNCRap_GetState hands these numbers out, so renumbering them changes what callers
// see.
enum : u32 {
  ST_START = 0,
  ST_INET = 1,
  ST_INET_DONE = 2,
  ST_LOGIN = 3,
  ST_LOGGED_IN = 4,
  ST_FRIENDS = 5,
  ST_READY = 6,
  ST_MATCHING = 7,
  ST_CLOSING_MATCH = 8,
  ST_MATCHED = 9,
  ST_CONNECTED = 10,
  ST_MATCH_FAILED = 11,
  ST_TARGET_LOST = 12,
  ST_TARGET_FAILED = 13,
  ST_FAILED_STEP = 14,
  ST_FATAL = 16,
  ST_SERVER_ERROR = 17,
  ST_CLOSING = 18,
  ST_CLOSED = 19,
  ST_TIMED_OUT = 20,
};

// Only MATCH_CLIENT changes behaviour later: XNCRap_Process then watches the target friend's
// status.
enum : s32 { MATCH_ANYBODY = 0, MATCH_HOST = 1, MATCH_CLIENT = 2 };

// All state of the connection, in one block made by XNCRap_Init and freed by XNCRap_Delete. The
// library callbacks change it and XNCRap_Process acts on the result at its next call, so most
// callbacks only set a state or a flag. They reach it through sRap and must cope with it being
// null.
struct XNCRapWork {
  u8 send[PACKET];
  // Borrowed from the caller, like userData, and not freed here; null means playing without
  // friends. Entries are 12 bytes each.
  u8 *friendList;
  void *userData;
  u8 inet[XNC_INET_RECORD_SIZE];
  // Owned here, but the library also holds each pointer after XNC_SetRecvBuffer.
  u8 *recv[CONNECTIONS];
  // A small queue of deleted friends, paired by position with deletedOther; -1 here marks a free
  // slot.
  s32 deleted[XNCRAP_FRIENDS];
  s32 deletedOther[XNCRAP_FRIENDS];
  XNCRapRecvFunc hostRecv;
  XNCRapRecvFunc clientRecv;
  XNCRapUserFunc closed;
  void *closedUser;
  XNCRapErrorFunc error;
  void *errorUser;
  XNCRapEventFunc event;
  void *eventUser;
  XNCRapConnectedFunc connected;
  void *connectedUser;
  XNCRapRequestFunc request;
  XNCRapFatalFunc fatal;
  char filter[FILTER];
  u8 friendStatus[XNCRAP_FRIENDS];
  u8 friendStatusData[XNCRAP_FRIENDS][XNCRAP_STATUS_DATA];
  u32 pollIndex;
  u8 connectionUserData[4];
  u32 state;
  s32 lastResult;
  s32 matchKind;
  // One packet of ours is on its way. Data, acknowledgements and pings share this flag, so only
  // one can be in flight.
  s32 sending;
  s32 entries;
  // The connection bitmap last given to voice chat, kept so that members are added again only when
  // it changes.
  u32 voiceMembers;
  u32 voiceActive;
  s32 targetFriend;
  s32 lastNetId;
  s32 connecting;
  s16 lastIndex;
  s16 voiceEnabled;
  s32 idle[CONNECTIONS];
  // Connect attempts refused in a row, cleared by a successful start or a closed connection.
  s32 retries;
  s32 peerVoiceReady;
  u16 ownVoiceReady;
  s32 bitmapAtMatch;
  u8 receivedSequence;
  u8 micMuted;
  u8 userDataDirty;
  u8 reportDisconnect;
  u8 acceptConnect;
  // The stop-and-wait gate: cleared when data goes out, set again by the peer's acknowledgement.
  u8 maySend;
  // Data has arrived and its acknowledgement is still owed.
  u8 ackPending;
  u8 timeoutsArmed;
  u8 friendsMatchStarted;
};

void Assert(const char *what, int line) { QJL_DebugAssertFail(__FILE_NAME__, line, what); }

} // namespace

// The match key's name and the filter's format (a "%s" for the name, a "%d"
// for the value).
QZ_MACHDATA static char xnc_rap_sMatchKeyName[KEY_TEXT];
QZ_ASSET(QZ_GAME_CODE, "xnc_rap_sMatchKeyName", xnc_rap_sMatchKeyName, "u8")
QZ_MACHDATA static char xnc_rap_sFilterFormat[KEY_TEXT];
QZ_ASSET(QZ_GAME_CODE, "xnc_rap_sFilterFormat", xnc_rap_sFilterFormat, "u8")

QZ_OVLBSS(0009) static XNCRapWork *sRap;

namespace {

HeapID NetHeap() {
  const QJL_Net *n = QJL_NetGetSys();
  return n ? n->init.netHeap : 0;
}

s32 OwnId() { return XNC_GetMyAID(); }

// Nulling the pointer makes a second call harmless; the id must be below CONNECTIONS, as it is not
// checked here.
void FreeRecvBuffer(u32 id) {
  if (sRap->recv[id]) QJL_NetFreeAligned32(sRap->recv[id]);
  sRap->recv[id] = nullptr;
}

void FreeRecvBuffers() {
  for (u32 id = 0; id < CONNECTIONS; id++) FreeRecvBuffer(id);
  // An acknowledgement owed from the old match will not come, so the gate is opened for the next
  // one.
  sRap->maySend = 1;
}

void AllocRecvBuffer(u32 id) {
  FreeRecvBuffer(id);
  sRap->recv[id] = (u8 *)allocConfigVQHSoftwareFeature(NetHeap(), RECV_BUFFER, __FILE_NAME__, __LINE__);
  XNC_SetRecvBuffer((s32)id, sRap->recv[id], (s32)RECV_BUFFER);
}

// Only connection ids 0 and 1 have buffers and counters.
void AllocRecvBuffers(s32 count) {
  // A count of 4 still allocates two buffers.
  for (s32 id = 0; id < count && id < (s32)CONNECTIONS; id++) AllocRecvBuffer((u32)id);
}

void InstallTraffic() {
  XNC_SetUserSendCallback(XNCRap_SendCallback, nullptr);
  XNC_SetUserRecvCallback(XNCRap_RecvCallback, nullptr);
  XNC_SetConnectionClosedCallback(XNCRap_ClosedCallback, nullptr);
  XNC_SetUserRecvTimeoutCallback(XNCRap_TimeoutCallback, nullptr);
  // A send left over from an earlier match must not block the first packet of this one.
  sRap->sending = 0;
}

// Keeps the two failures apart, so that XNCRap_Process can report a lost friend as
// XNCRAP_STATUS_TARGET_GONE instead of a plain failed match.
void MatchFailed() { sRap->state = sRap->state == ST_TARGET_LOST ? ST_TARGET_FAILED : ST_MATCH_FAILED; }

// Both limits are first set to 0, then only the far ends are watched: a client watches connection
// 0, the host watches each connected id from 1. With two entries and bitmap 3, the host gives id 1
// ten seconds.
void SetRecvTimeouts() {
  XNC_SetRecvTimeoutTime(0, 0);
  XNC_SetRecvTimeoutTime(1, 0);
  const s32 own = OwnId();
  const u32 bitmap = (u32)XNC_GetAIDBitmap();
  if (own != 0) {
    if (!XNC_SetRecvTimeoutTime(0, (s32)RECV_TIMEOUT_MS)) Assert("the receive time-out was refused", __LINE__);
  } else {
    for (s32 id = 1; id < sRap->entries && id < (s32)CONNECTIONS; id++)
      if ((bitmap & (1u << id)) && !XNC_SetRecvTimeoutTime(id, (s32)RECV_TIMEOUT_MS))
        Assert("the receive time-out was refused", __LINE__);
  }
  // XNCRap_TimeoutCallback ignores time-outs until this is set.
  sRap->timeoutsArmed = 1;
  sRap->idle[0] = sRap->idle[1] = 0;
}

void OnMatched() {
  sRap->state = ST_MATCHED;
  SetRecvTimeouts();
}

void ShutdownFriendsMatch() {
  // The flag makes this run once per start, since both HandleError and XNCRap_Shutdown come here.
  if (sRap->friendsMatchStarted) XNC_ShutdownFriendsMatch();
  sRap->friendsMatchStarted = 0;
}

// Turns the library's last error into a state change and a result for the caller; 0 means nothing
// to report. The error type chooses the recovery, from a simple clear for type 1 to closing the
// whole connection for types 3 and 6.
s32 HandleError() {
  XNCRapWork *w = sRap;
  s32 code = 0, type = 0;
  const s32 kind = XNC_GetLastErrorEx(&code, &type);
  s32 result = 0;
  if (kind) {
    // The event hook sees the error first. Returning 1 swallows it: no state change, no record and
    // no call of the error function.
    if (w->event && w->event(w->eventUser, code, type, kind) == 1) return 0;
    if (w->error) w->error(w->errorUser, code, type, kind);
    // The code is the result unless it is zero or the type is 1: code -5, type 3, kind 9 gives -5,
    // while the same with type 1 gives 9.
    result = code != 0 && type != 1 ? code : kind;
    // Errors in this range also shut down the Gdb side, for types 2 and 4 only.
    const bool database = code >= -41999 && code <= -40000;
    switch (type) {
      case 1:
        // Minor errors are cleared in the library, or the next call would report them again, and a
        // failed step returns to ready.
        XNC_ClearError();
        if (w->state == ST_FAILED_STEP) w->state = ST_READY;
        break;
      case 2:
        if (database) Gdb_Shutdown();
        if (w->state == ST_FAILED_STEP) w->state = ST_READY;
        break;
      case 4:
        if (database) Gdb_Shutdown();
        break;
      case 5:
        XNC_NdCleanupAsync();
        break;
      case 7:
        w->state = ST_SERVER_ERROR;
        // The fatal function receives the code negated, so -20100 arrives as 20100.
        if (w->fatal) w->fatal(-code);
        break;
      case 3:
      case 6:
        // What is torn down depends on how far the connection got: before log-in there is only the
        // internet connection to clean up, later the friends match goes first.
        switch (w->state) {
          case ST_START:
          case ST_INET:
          case ST_INET_DONE:
            XNC_CleanupInet();
            break;
          case ST_LOGIN:
          case ST_READY:
          case ST_MATCHING:
          case ST_CLOSING_MATCH:
          case ST_MATCHED:
          case ST_CONNECTED:
          case ST_MATCH_FAILED:
          case ST_FAILED_STEP:
          case ST_CLOSING:
          case ST_CLOSED:
          case ST_TIMED_OUT:
            ShutdownFriendsMatch();
            XNC_CleanupInet();
            break;
          default:
            break;
        }
        w->state = ST_FATAL;
        break;
      default:
        break;
    }
  }
  // A time-out is recorded and returned even when the library holds no error. Types 3, 6 and 7
  // have already replaced the state by now, so they report their own result instead.
  if (w->state == ST_TIMED_OUT) {
    NetState_RecordError(code, (u32)type, (u32)kind, XNCRAP_STATUS_TIMED_OUT);
    return XNCRAP_STATUS_TIMED_OUT;
  }
  if (!kind) return 0;
  NetState_RecordError(code, (u32)type, (u32)kind, 0);
  return result;
}

// Delivers the deletions queued by XNCRap_DeleteFriendCallback. A slot is emptied even when no
// event callback is installed, so such a deletion is dropped and does not fill the queue.
void FlushPendingErrors() {
  const QJL_Net *n = QJL_NetGetSys();
  for (u32 i = 0; i < XNCRAP_FRIENDS; i++) {
    if (sRap->deleted[i] == -1) continue;
    if (n && n->init.onlineEventCallback)
      n->init.onlineEventCallback(sRap->deleted[i], sRap->deletedOther[i], QJL_NetGetWork());
    sRap->deleted[i] = sRap->deletedOther[i] = -1;
  }
}

void UpdateFriendStatus() {
  XNCRapWork *w = sRap;
  if (!w->friendList) return;
  // One friend is polled per update, in turn. The mask works only while XNCRAP_FRIENDS is a power
  // of two: with 8, index 9 would poll friend 1.
  const u32 p = w->pollIndex & (XNCRAP_FRIENDS - 1);
  w->pollIndex++;
  const u8 *f = w->friendList + p * FRIEND_BYTES;
  // A friend who is not mutual is skipped and keeps the status stored before.
  if (!StubXnc_IsMutualFriend(f)) return;
  // The library writes as much as the friend sent: keep the first 32 bytes.
  u8 data[FRIEND_STATUS_QUERY] = {};
  s32 size = 0;
  const s32 status = XNC_GetFriendStatusData(f, data, &size);
  // No data means no usable status, so both are cleared and stale bytes cannot be read by
  // XNCRap_GetFriendStatusData.
  if (size > 0) {
    std::memcpy(w->friendStatusData[p], data, size < (s32)XNCRAP_STATUS_DATA ? (u32)size : (u32)XNCRAP_STATUS_DATA);
    w->friendStatus[p] = (u8)status;
  } else {
    w->friendStatus[p] = 0;
    std::memset(w->friendStatusData[p], 0, XNCRAP_STATUS_DATA);
  }
}

// Every other valid connection below the entry count can take a reliable
// packet, and there is at least one.
bool CanPing() {
  const s32 own = OwnId();
  bool any = false;
  for (s32 id = 0; id < sRap->entries && id < (s32)CONNECTIONS; id++) {
    if (id == own || !XNC_IsValidAID(id)) continue;
    // The ping goes to the whole bitmap at once, so one busy connection holds it back for all.
    if (!XNC_IsSendableReliable(id)) return false;
    any = true;
  }
  return any;
}

bool SendIdlePing(u32 id) {
  XNCRapWork *w = sRap;
  const u32 bitmap = (u32)XNC_GetAIDBitmap();
  // Bits above 0 must be set: with bitmap 1 there is nobody but connection 0.
  if (w->sending || !CanPing() || !(bitmap & ~1u)) return false;
  w->sending = 1;
  // Pings carry the voice-ready flag in the same byte as data packets.
  const u8 header[HEADER] = {TYPE_PING, (u8)w->ownVoiceReady, 0, 0};
  XNC_SendReliableBitmap(bitmap, header, (s32)HEADER);
  w->idle[id] = 0;
  return true;
}

// The per-call work once logged in: deletions, the library's own processing, one friend's status,
// voice chat, then keep-alives and errors. The state is tested after the library has run, so a
// change made by a callback in that time takes effect in the same call.
s32 Update() {
  XNCRapWork *w = sRap;
  FlushPendingErrors();
  XNC_ProcessFriendsMatch();
  UpdateFriendStatus();
  if (w->voiceActive) {
    // Voice chat gets 0 only when both sides have reported ready, otherwise 1.
    XNCRapVChat_Update(w->ownVoiceReady == 1 && w->peerVoiceReady == 1 ? 0 : 1);
    const u32 bitmap = (u32)XNC_GetAIDBitmap();
    // The bitmap is stored only if AddHeard succeeds, so a failed add is tried again at the next
    // update.
    if (bitmap != w->voiceMembers && !w->micMuted && w->voiceEnabled && XNCRapVChat_AddHeard(bitmap, OwnId()))
      w->voiceMembers = bitmap;
  }
  if (w->state == ST_TIMED_OUT) {
    const s32 r = HandleError();
    // A swallowed error would give 0 here, which callers read as nothing happening, so the
    // time-out gets a status of its own.
    return r ? r : XNCRAP_STATUS_TIMEOUT_SWALLOWED;
  }
  if (w->state == ST_CLOSED) return XNCRAP_STATUS_CLOSED;
  if (w->state == ST_MATCHED || w->state == ST_CONNECTED) {
    for (s32 i = 0; i < w->entries && i < (s32)CONNECTIONS; i++) {
      const s32 was = w->idle[i]++;
      // The old count is compared, so the first ping is tried on the 241st update after a reset,
      // when it reads 240. If it cannot go out, the count keeps rising and each later update tries
      // again.
      if (was > (s32)IDLE_PING_AFTER && !w->sending && SendIdlePing((u32)i)) {
        // The ping reached every connection, so both counters start over.
        w->idle[0] = w->idle[1] = 0;
        break;
      }
    }
  }
  return HandleError();
}

// Advances the log-in. The cases fall through on purpose, so one call can go from a finished
// internet connection straight to the log-in request; each early return leaves the state where the
// next call must resume.
s32 UpdateLogin() {
  XNCRapWork *w = sRap;
  switch (w->state) {
    case ST_START:
      XNC_InitInetEx(w->inet, 2, 1, 20);
      XNC_ConnectInetAsync();
      w->state = ST_INET;
      w->voiceActive = 0;
      [[fallthrough]];
    case ST_INET:
      // Still connecting: drive the library and come back here at the next call.
      if (!XNC_CheckInet()) {
        XNC_ProcessInet();
        return HandleError();
      }
      w->state = XNC_GetInetStatus() == INET_CONNECTED ? ST_INET_DONE : ST_FAILED_STEP;
      if (w->state == ST_FAILED_STEP) return HandleError();
      [[fallthrough]];
    case ST_INET_DONE: {
      // An error stops the log-in before the friends match is started, so there is nothing of it
      // to shut down.
      const s32 r = HandleError();
      if (r) return r;
      // Without a friend list the count must be 0 as well.
      XNC_InitFriendsMatch(w->userData, FRIENDS_MATCH_NUMBER, XNCRapCommon_GameName(), nullptr, 0, w->friendList,
                           w->friendList ? (s32)XNCRAP_FRIENDS : 0);
      w->friendsMatchStarted = 1;
      XNC_LoginAsync("", XNCRap_LoginCallback, nullptr);
      w->state = ST_LOGIN;
    }
      [[fallthrough]];
    case ST_LOGIN:
      XNC_ProcessFriendsMatch();
      return HandleError();
    case ST_LOGGED_IN:
      // The server update needs a friend list. Its callback moves the state on to ready; without a
      // list the next call does so itself.
      if (w->friendList) {
        if (!XNC_UpdateServersAsync(nullptr, XNCRap_UpdateServersCallback, w->userData, nullptr, w, nullptr, w)) {
          NetState_RecordError(0, 0, 0, XNCRAP_ERROR_HEAP);
        } else {
          XNC_SetBuddyFriendCallback(nullptr, nullptr);
          XNC_ProcessFriendsMatch();
        }
      }
      // Set even if the request was refused, which is only recorded as an error.
      w->state = ST_FRIENDS;
      return HandleError();
    case ST_FRIENDS:
      XNC_ProcessFriendsMatch();
      if (!w->friendList) w->state = ST_READY;
      return HandleError();
    default:
      XNC_ProcessFriendsMatch();
      w->lastResult = XNCRAP_STATUS_READY;
      return XNCRAP_STATUS_READY;
  }
}

// The format comes from the image: it may ask for the name, then the
// number, and nothing else, or the arguments would be read wrongly.
bool FilterFormatIsSafe(const char *f) {
  // "%s = %d" passes and "%%" is skipped as plain text. "%d %s", "%s" alone and "%5d" all fail:
  // the order, the count and the bare form are all required.
  int conversions = 0;
  for (const char *p = f; *p; p++) {
    if (*p != '%') continue;
    p++;
    if (*p == '%') continue;
    // A lone percent at the end must stop here, or the loop's step would walk past the terminator.
    if (!*p) return false;
    const char want = conversions == 0 ? 's' : 'd';
    if (*p != want || conversions == 2) return false;
    conversions++;
  }
  return conversions == 2;
}

void FlushAck() {
  if (!sRap->ackPending) return;
  const u8 zero[4] = {};
  // If another packet is in flight the send fails and the flag stays, so the next XNCRap_Process
  // tries again.
  if (XNCRap_SendPacket(zero, sizeof zero, TYPE_ACK)) sRap->ackPending = 0;
}

} // namespace

// ---------------------------------------------------------------- life

s32 XNCRap_Init(void *userData, void *friendList) {
  // A second call asserts and changes nothing.
  if (sRap) {
    Assert("the online wrapper exists already", __LINE__);
    return 0;
  }
  sRap = (XNCRapWork *)allocConfigVQHSoftwareFeature(NetHeap(), sizeof(XNCRapWork), __FILE_NAME__, __LINE__);
  // This 0 is also the value for success; XNCRap_IsInitialized tells the two apart.
  if (!sRap) return 0;
  std::memset(sRap, 0, sizeof *sRap);
  // Zero is a valid friend index, so the zeroed block would look like a queue full of deletions.
  for (u32 i = 0; i < XNCRAP_FRIENDS; i++) sRap->deleted[i] = sRap->deletedOther[i] = -1;
  sRap->state = ST_START;
  sRap->targetFriend = -1;
  sRap->entries = (s32)QJL_NetGetMaxConnectNum();
  sRap->lastNetId = -1;
  sRap->lastIndex = -1;
  sRap->voiceEnabled = 0;
  sRap->ownVoiceReady = 1;
  sRap->peerVoiceReady = 1;
  sRap->maySend = 1;
  sRap->userData = userData;
  sRap->friendList = (u8 *)friendList;
  // A record without the online user data has no profile to log in with.
  if (!userData || !XNC_CheckHasProfile(userData)) return 1;
  if (!XNC_CheckValidConsole(userData)) return 2;
  return 0;
}

BOOL XNCRap_IsInitialized(void) { return sRap != nullptr; }

void XNCRap_Delete(void) {
  if (sRap) {
    // The buffers go first, since their pointers live in the block freed next.
    FreeRecvBuffers();
    QJL_NetFreeAligned32(sRap);
    sRap = nullptr;
  }
  XNC_ClearError();
}

// The library's users of the buffers are stopped before XNCRap_Delete frees them, and the started
// flag is read while the block still exists.
void XNCRap_Shutdown(void) {
  if (!sRap) return;
  XNC_ClearError();
  ShutdownFriendsMatch();
  XNC_CleanupInet();
  XNCRap_ResetVoiceChat();
  XNCRap_Delete();
}

// The regular call that moves everything forward, one state at a time. A non-zero result is a
// status or an error for the caller; CONNECTED and the match failures are reported once, because
// the state moves on in the same call.
s32 XNCRap_Process(u16 closeRequest) {
  XNCRapWork *w = sRap;
  if (!w) return 0;
  // Sent before the state work, so an owed acknowledgement gets its chance ahead of an idle ping.
  FlushAck();
  switch (w->state) {
    case ST_START:
    case ST_INET:
    case ST_INET_DONE:
    case ST_LOGIN:
    case ST_LOGGED_IN:
    case ST_FRIENDS:
      return UpdateLogin();
    case ST_MATCHING:
      if (closeRequest) w->state = ST_CLOSING_MATCH;
      // A client gives up when its friend's status is no longer 6. This overrides a close request
      // from the same call, and both end by closing the connections at the next one.
      if (w->matchKind == MATCH_CLIENT && w->targetFriend >= 0 && w->targetFriend < (s32)XNCRAP_FRIENDS &&
          w->friendStatus[w->targetFriend] != FRIEND_CONNECTABLE)
        w->state = ST_TARGET_LOST;
      return Update();
    case ST_CLOSING_MATCH:
    case ST_TARGET_LOST:
      XNC_CloseAllConnectionsHard();
      // Only marks the failure; the next call reports it and returns to ready.
      MatchFailed();
      return Update();
    case ST_MATCHED:
      if (w->voiceEnabled) XNCRap_StartVct(NetHeap());
      // Must follow XNCRap_StartVct, which sets this flag. It stays clear until
      // XNCRap_SetVoiceChatReady, and the peer learns of it from the packet headers.
      w->ownVoiceReady = 0;
      w->state = ST_CONNECTED;
      w->lastResult = XNCRAP_STATUS_CONNECTED;
      return XNCRAP_STATUS_CONNECTED;
    case ST_MATCH_FAILED:
    case ST_TARGET_FAILED:
      // Read before the state is overwritten with ready below.
      w->lastResult = w->state == ST_MATCH_FAILED ? XNCRAP_STATUS_MATCH_FAILED : XNCRAP_STATUS_TARGET_GONE;
      w->state = ST_READY;
      w->sending = 0;
      w->lastNetId = -1;
      return w->lastResult;
    case ST_FAILED_STEP:
      return HandleError();
    case ST_CLOSING:
      // The connections stay open while voice chat is running down. VctEnded clears the flag, and
      // the next call then closes; until then this behaves like the ready state.
      if (!w->voiceActive) {
        XNC_CloseAllConnectionsHard();
        w->state = ST_CLOSED;
        return Update();
      }
      [[fallthrough]];
    case ST_READY: {
      const s32 r = Update();
      if (r) return r;
      w->lastResult = XNCRAP_STATUS_READY;
      return XNCRAP_STATUS_READY;
    }
    default:
      return Update();
  }
}

// ---------------------------------------------------------------- log-in callbacks

void XNCRap_LoginCallback(s32 error) {
  if (!sRap) return;
  // The flag is moved out of the user data into the wrapper. XNCRap_Connect then answers -4 until
  // XNCRap_ClearUserDataDirty is called.
  if (XNC_CheckDirtyFlag(sRap->userData)) {
    XNC_ClearDirtyFlag(sRap->userData);
    sRap->userDataDirty = 1;
  }
  sRap->state = error ? ST_FAILED_STEP : ST_LOGGED_IN;
}

void XNCRap_UpdateServersCallback(s32 error) {
  if (sRap) sRap->state = error ? ST_FAILED_STEP : ST_READY;
}

void XNCRap_DeleteFriendCallback(s32 deletedIndex, s32 otherIndex) {
  if (!sRap) return;
  // Takes the first free slot, to be delivered by the next update; when all are taken the deletion
  // is dropped.
  for (u32 i = 0; i < XNCRAP_FRIENDS; i++) {
    if (sRap->deleted[i] != -1) continue;
    sRap->deleted[i] = deletedIndex;
    sRap->deletedOther[i] = otherIndex;
    return;
  }
}

// ---------------------------------------------------------------- match making

s32 XNCRap_StartMatch(s32 value, s32 count, BOOL withFilterKey, u32) {
  XNCRapWork *w = sRap;
  if (!w || w->state != ST_READY) return 0;
  FreeRecvBuffers();
  // The image's text may fill the whole array, so the last byte is forced to be a terminator
  // before either is used as a string.
  xnc_rap_sMatchKeyName[KEY_TEXT - 1] = 0;
  xnc_rap_sFilterFormat[KEY_TEXT - 1] = 0;
  if (!XNC_AddMatchKeyString(0, xnc_rap_sMatchKeyName, value)) Assert("the match key was refused", __LINE__);
  std::memset(w->filter, 0, FILTER);
  // With the format "%s = %d", the name "k" and the value 5, the filter reads "k = 5". A rejected
  // format leaves it empty.
  if (FilterFormatIsSafe(xnc_rap_sFilterFormat)) {
    const int n = std::snprintf(w->filter, FILTER, xnc_rap_sFilterFormat, xnc_rap_sMatchKeyName, value);
    // snprintf returns the length it wanted, so 128 or more means the text was cut.
    if (n < 0 || n >= (int)FILTER) Assert("the match filter does not fit", __LINE__);
  } else {
    std::fprintf(stderr, "qzport: the image's match filter format is not one name and one number; no filter\n");
  }
  if (withFilterKey) XNC_AddMatchKeyString(1, w->filter, w->filter);
  AllocRecvBuffers(count);
  w->state = ST_MATCHING;
  // This count bounds the time-out, ping and keep-alive loops from now on.
  w->entries = count;
  if (!XNC_ConnectToAnybodyAsync(2, count, w->filter, XNCRap_MatchedCallback, nullptr, nullptr, nullptr,
                                 w->connectionUserData, QJL_NetGetWork()))
    return 0;
  w->matchKind = MATCH_ANYBODY;
  InstallTraffic();
  return 1;
}

// The same start as XNCRap_StartMatch, but the caller supplies the finished filter and no match
// keys are set.
s32 XNCRap_StartMatchQuery(const char *filter, s32 count) {
  XNCRapWork *w = sRap;
  if (!w || w->state != ST_READY) return 0;
  FreeRecvBuffers();
  AllocRecvBuffers(count);
  w->state = ST_MATCHING;
  w->entries = count;
  if (!XNC_ConnectToAnybodyAsync(1, count, filter, XNCRap_MatchedCallback, nullptr, QJL_NetGetWork())) return 0;
  w->matchKind = MATCH_ANYBODY;
  InstallTraffic();
  w->lastResult = XNCRAP_STATUS_READY;
  return 1;
}

// Meant to be called again until it starts. 0 means started, -1 not ready yet or no wrapper, -2
// refused by the library, -3 not ready for too long and -4 user data that must be saved or cleared
// first.
s32 XNCRap_Connect(s32 friendIndex, s32 count, BOOL twoEntries) {
  XNCRapWork *w = sRap;
  if (!w) return -1;
  if (w->userDataDirty) return -4;
  if (w->state != ST_READY) {
    w->retries++;
    // The limit is passed on the 121st failure in a row, counting refusals by the library too.
    return w->retries > (s32)RETRIES ? -3 : -1;
  }
  FreeRecvBuffers();
  w->bitmapAtMatch = 0;
  w->targetFriend = friendIndex;
  w->entries = count;
  w->lastIndex = -1;
  w->connecting = 1;
  s32 ok;
  // A negative index hosts a game for friends; any other joins that friend's game.
  if (friendIndex < 0) {
    ok = XNC_SetupGameServer(2, twoEntries ? 2 : count, XNCRap_AnybodyMatchedCallback, XNCRap_ConnectedCallback,
                             nullptr, w->connectionUserData, QJL_NetGetWork());
    w->matchKind = MATCH_HOST;
  } else {
    ok = XNC_ConnectToGameServerAsync(2, friendIndex, XNCRap_FriendMatchedCallback, XNCRap_ConnectedCallback,
                                      nullptr, w->connectionUserData, QJL_NetGetWork());
    w->matchKind = MATCH_CLIENT;
  }
  if (ok) {
    w->retries = 0;
    // Buffers are made only once the library has accepted, so a refused attempt leaves none
    // behind.
    AllocRecvBuffers(count);
    w->state = ST_MATCHING;
    InstallTraffic();
    return 0;
  }
  w->retries++;
  if (w->retries > (s32)RETRIES) NetState_RecordError(0, 0, 0, XNCRAP_STATUS_DISCONNECTED);
  return -2;
}

// With check set this only asks whether the connection may be dropped; otherwise it starts
// closing. The library's error is cleared either way.
BOOL XNCRap_RequestClose(BOOL check) {
  XNCRapWork *w = sRap;
  XNC_ClearError();
  if (!w) return check ? FALSE : TRUE;
  const u32 s = w->state;
  if (check) return s == ST_READY || s == ST_CLOSED || s == ST_TIMED_OUT;
  if (s == ST_READY || s == ST_FATAL || s == ST_CLOSED || s == ST_TIMED_OUT) return TRUE;
  if (s == ST_MATCHING || s == ST_MATCHED || s == ST_CONNECTED) {
    // Voice chat is asked to end first, because ST_CLOSING waits for it before closing the
    // connections.
    if (w->voiceActive) XNCRapVChat_RequestEnd();
    w->state = ST_CLOSING;
  }
  // Closing has begun or cannot begin yet; call again until it answers TRUE.
  return FALSE;
}

BOOL XNCRap_ResetToReady(void) {
  XNCRapWork *w = sRap;
  if (!w) return FALSE;
  const u32 s = w->state;
  // States with work in progress are refused, since jumping to ready would abandon it.
  if (s != ST_READY && s != ST_FATAL && s != ST_CLOSED && s != ST_TIMED_OUT) return FALSE;
  w->state = ST_READY;
  w->lastResult = XNCRAP_STATUS_READY;
  w->lastNetId = -1;
  return TRUE;
}

// ---------------------------------------------------------------- traffic

BOOL XNCRap_SendPacket(const void *data, u32 size, u8 type) {
  XNCRapWork *w = sRap;
  // An outstanding send refuses the new packet; nothing is queued, so the caller must try again.
  if (!w || size > XNCRAP_PAYLOAD_MAX || w->sending || (size && !data)) return FALSE;
  w->send[0] = type;
  w->send[1] = (u8)(w->ownVoiceReady ? 1 : 0);
  // The sequence wraps from 255 to 0 and also advances for acknowledgements and for sends that
  // fail, so gaps are normal.
  w->send[2] = (u8)(w->send[2] + 1);
  w->send[3] = 0;
  if (size) std::memcpy(w->send + HEADER, data, size);
  w->sending = 1;
  const s32 bitmap = XNC_GetAIDBitmap();
  // Every connection must accept the packet. Anything less counts as failure and frees the
  // channel, as no send callback is waited for then.
  if (XNC_SendReliableBitmap(bitmap, w->send, (s32)(HEADER + size)) == bitmap) return TRUE;
  w->sending = 0;
  return FALSE;
}

BOOL XNCRap_Send(const void *data, u32 size) {
  XNCRapWork *w = sRap;
  // Data needs both gates: the peer's acknowledgement of the last data packet, and no send in
  // flight.
  if (!w || !w->maySend || !XNCRap_SendPacket(data, size, TYPE_DATA)) return FALSE;
  w->maySend = 0;
  // The sender gets its own data through the client function too, so both ends handle the same
  // stream.
  if (w->clientRecv) w->clientRecv((u32)OwnId(), data, size);
  return TRUE;
}

void XNCRap_SendCallback(s32, s32 id) {
  if (!sRap || id < 0 || id > 1) return;
  // The channel is free for the next packet, and this traffic makes a ping on that connection
  // unnecessary for now.
  sRap->sending = 0;
  sRap->idle[id] = 0;
}

void XNCRap_RecvCallback(s32 id, const void *data, u32 size) {
  XNCRapWork *w = sRap;
  if (!w) return;
  if (id < 0 || id > 1) {
    Assert("a packet from past the two connections", __LINE__);
    return;
  }
  // This also keeps the size less the header from wrapping below zero.
  if (!data || size < HEADER) return;  // no header to read
  w->timeoutsArmed = 1;
  const u8 *p = (const u8 *)data;
  switch (p[0]) {
    case TYPE_DATA:
      w->peerVoiceReady = p[1] & 1;
      w->receivedSequence = p[2];
      // Only noted here; FlushAck sends it from XNCRap_Process, since another packet may still be
      // in flight.
      w->ackPending = 1;
      // Id 0 is the host, so the host and the clients have separate receive functions.
      if (OwnId() != 0) {
        if (w->clientRecv) w->clientRecv((u32)id, p + HEADER, size - HEADER);
      } else if (w->hostRecv) {
        w->hostRecv((u32)id, p + HEADER, size - HEADER);
      }
      break;
    case TYPE_ACK:
      w->maySend = 1;
      break;
    default:
      // Other types go on whole, header included.
      XNCRapVChat_ReceivePacket(id, data, size);
      break;
  }
}

void XNCRap_ClosedCallback(s32 error, BOOL isLocal, BOOL, s32 id) {
  XNCRapWork *w = sRap;
  if (!w || id < 0 || id > 1) return;
  w->sending = 0;
  w->retries = 0;
  w->connecting = 0;
  if (!error) {
    if (XNC_GetNumConnectionHost() == 1) {
      // A match already being closed keeps its state, so that it ends as a failed match and not as
      // a closed connection.
      if (w->state != ST_CLOSING_MATCH) w->state = ST_CLOSING;
      if (w->voiceActive) XNCRap_ResetVoiceChat();
    }
    // A close from the far end always leads to ST_CLOSING, even out of ST_CLOSING_MATCH.
    if (!isLocal) w->state = ST_CLOSING;
  }
  NetStateError *e = NetState_GetErrorInfo();
  // The disconnect status is added only if the record has none yet, so an earlier cause is not
  // overwritten.
  if (w->reportDisconnect && e && e->internal == 0) {
    // The record keeps library codes negated; give it back the library's.
    const s32 code = e->code == 1005 || e->code == 1006 ? e->code : -e->code;
    NetState_RecordError(code, e->type, e->detail, XNCRAP_STATUS_DISCONNECTED);
  }
  NetHandle_Forget((u32)id);
  if (w->closed) w->closed(id, w->closedUser);
}

void XNCRap_TimeoutCallback(s32 id) {
  XNCRapWork *w = sRap;
  // Late time-outs are ignored unless a match or a packet has armed them.
  if (!w || id < 0 || id > 1 || !w->timeoutsArmed) return;
  XNC_CloseAllConnectionsHard();
  w->lastNetId = -1;
  // Set after the connections are closed, so it replaces any state the closed callback may have
  // set; HandleError turns it into the reported status.
  w->state = ST_TIMED_OUT;
}

// ---------------------------------------------------------------- match callbacks

void XNCRap_MatchedCallback(s32 error, BOOL cancel, s32) {
  XNCRapWork *w = sRap;
  if (!w) return;
  if (error) w->state = ST_FAILED_STEP;
  else if (cancel) MatchFailed();
  else OnMatched();
  // Called for errors and cancelled matches as well, so the receiver must not take it as proof of
  // a connection.
  if (w->connected) w->connected(OwnId(), w->connectedUser, 0, 0);
}

void XNCRap_AnybodyMatchedCallback(s32 error, BOOL cancel, BOOL self, BOOL, s32 index) {
  XNCRapWork *w = sRap;
  if (!w) return;
  w->connecting = 0;
  if (error) return;
  if (!cancel) {
    // The request function may turn a newcomer away by returning zero; index -1 names no
    // connection to close.
    if (w->request && !w->request(index, QJL_NetGetWork()) && index != -1) XNC_CloseConnectionHard(index);
    w->targetFriend = index;
    w->bitmapAtMatch = XNC_GetAIDBitmap();
    // Bitmap 1 means only id 0, the host itself, is left, so the match is closed. Bitmap 3 has a
    // peer and goes on.
    if (w->bitmapAtMatch == 1) w->state = ST_CLOSING_MATCH;
    else OnMatched();
  } else if (!self) {
    w->lastIndex = (s16)index;
    w->lastNetId = -1;
  }
}

void XNCRap_FriendMatchedCallback(s32 error, BOOL cancel, s32) {
  XNCRapWork *w = sRap;
  if (!w) return;
  w->connecting = 0;
  // On failure the state stays ST_MATCHING, and the error is picked up by HandleError in the next
  // update.
  if (!error && !cancel) OnMatched();
}

void XNCRap_ConnectedCallback(s32 id, s32 a, s32 b) {
  XNCRapWork *w = sRap;
  if (!w) return;
  w->lastNetId = id;
  if (w->connected) w->connected(id, w->connectedUser, a, b);
}

// ---------------------------------------------------------------- settings and queries

void XNCRap_SetRecvFuncs(XNCRapRecvFunc hostFn, XNCRapRecvFunc clientFn) {
  // Like the setters below, this is lost without a wrapper, and XNCRap_Init clears what was set,
  // so install the functions after it.
  if (!sRap) return;
  sRap->hostRecv = hostFn;
  sRap->clientRecv = clientFn;
}
void XNCRap_SetRequestFunc(XNCRapRequestFunc fn) {
  if (sRap) sRap->request = fn;
}
void XNCRap_SetErrorFunc(XNCRapErrorFunc fn, void *user) {
  if (!sRap) return;
  sRap->error = fn;
  sRap->errorUser = user;
}
void XNCRap_SetEventFunc(XNCRapEventFunc fn, void *user) {
  if (!sRap) return;
  sRap->event = fn;
  sRap->eventUser = user;
}
void XNCRap_SetClosedFunc(XNCRapUserFunc fn, void *user) {
  if (!sRap) return;
  sRap->closed = fn;
  sRap->closedUser = user;
}
void XNCRap_SetConnectedFunc(XNCRapConnectedFunc fn, void *user) {
  if (!sRap) return;
  sRap->connected = fn;
  sRap->connectedUser = user;
}
void XNCRap_SetFatalFunc(XNCRapFatalFunc fn) {
  if (sRap) sRap->fatal = fn;
}
void XNCRap_SetAcceptConnect(u8 flag) {
  if (sRap) sRap->acceptConnect = flag;
}
void XNCRap_SetReportError(u8 flag) {
  if (sRap) sRap->reportDisconnect = flag;
}

BOOL XNCRap_IsReady(void) { return sRap && sRap->state == ST_READY; }
BOOL XNCRap_IsConnected(void) { return sRap && (sRap->state == ST_MATCHED || sRap->state == ST_CONNECTED); }
BOOL XNCRap_IsEnding(void) {
  // No wrapper counts as ended, so a caller waiting for the end does not wait for ever.
  return !sRap || sRap->state == ST_FATAL || sRap->state == ST_CLOSED || sRap->state == ST_TIMED_OUT;
}
s32 XNCRap_GetStatus(void) { return sRap ? sRap->lastResult : 0; }
s32 XNCRap_GetNetId(void) {
  if (!sRap) return -1;
  const u32 s = sRap->state;
  // Outside these states there is no connection to have an id in. Closing is included because the
  // connections are still open then.
  return s == ST_MATCHED || s == ST_CONNECTED || s == ST_CLOSING ? OwnId() : -1;
}
s32 XNCRap_GetFriendIndex(void) { return sRap ? sRap->targetFriend : -1; }
s32 XNCRap_GetLastNetId(void) { return sRap ? sRap->lastNetId : 0; }
s32 XNCRap_GetLastIndex(void) { return sRap ? sRap->lastIndex : -1; }
BOOL XNCRap_IsUserDataDirty(void) { return sRap && sRap->userDataDirty; }
void XNCRap_ClearUserDataDirty(void) {
  if (sRap) sRap->userDataDirty = 0;
}
u8 XNCRap_GetFriendStatus(s32 index) {
  return sRap && index >= 0 && index < (s32)XNCRAP_FRIENDS ? sRap->friendStatus[index] : 0;
}
const u8 *XNCRap_GetFriendStatusData(s32 index) {
  return sRap && index >= 0 && index < (s32)XNCRAP_FRIENDS ? sRap->friendStatusData[index] : nullptr;
}
void XNCRap_SetOwnStatusData(const void *data, u32 size) {
  // Oversized data is refused, not cut.
  if (size > XNCRAP_STATUS_DATA) {
    Assert("own status data above 32 bytes", __LINE__);
    return;
  }
  XNC_SetOwnStatusData(data, size);
}
u32 XNCRap_GetState(void) { return sRap ? sRap->state : 0; }

// ---------------------------------------------------------------- voice chat

namespace {
void *VctEnded() {
  // This is what lets ST_CLOSING go on to close the connections.
  if (sRap) sRap->voiceActive = 0;
  return nullptr;
}
} // namespace

void XNCRap_SetVoiceChatEnabled(BOOL flag) {
  if (sRap) sRap->voiceEnabled = (s16)(flag ? 1 : 0);
}
BOOL XNCRap_IsVoiceChatEnabled(void) { return sRap && sRap->voiceEnabled; }
void XNCRap_SetVoiceChatReady(void) {
  if (sRap) sRap->ownVoiceReady = 1;
}
void XNCRap_StartVoiceChat(void) { XNCRap_StartVct(NetHeap()); }
void XNCRap_StartVct(HeapID heap) {
  if (!sRap) return;
  // Both flags are set even if voice chat already runs, so a second call counts as both sides
  // being ready again.
  sRap->ownVoiceReady = 1;
  sRap->peerVoiceReady = 1;
  if (sRap->voiceActive) return;
  XNCRapVChat_Start(heap, VCHAT_MODE, 1);
  XNCRapVChat_SetEndCallback(VctEnded);
  sRap->voiceActive = 1;
}
void XNCRap_StopVoiceChat(void) {
  // Only a request: voiceActive stays set until VctEnded is called.
  if (sRap && sRap->voiceActive) XNCRapVChat_RequestEnd();
}
BOOL XNCRap_IsVoiceChatActive(void) { return sRap && sRap->voiceActive; }
// Ends voice chat at once, without the end callback's help, and forgets the members so that the
// next start adds them again.
void XNCRap_ResetVoiceChat(void) {
  XNCRapVChat_End();
  if (!sRap) return;
  sRap->voiceActive = 0;
  sRap->voiceMembers = 0;
  sRap->ownVoiceReady = 0;
}
void XNCRap_SetMic(BOOL on) {
  if (!sRap) return;
  if (on) {
    XNCRapVChat_RemoveHeard(OwnId());
    // While this is set, Update adds no members to voice chat.
    sRap->micMuted = 1;
  } else {
    sRap->micMuted = 0;
  }
  XNCRapVChat_SetMuted(sRap->micMuted);
}
s32 XNCRap_GetVoiceChatSpeaking(void) { return XNCRapVChat_GetSpeaking(); }

// ---------------------------------------------------------------- error kinds

s32 XNCRap_GetErrorKind(s32 code, s32 type) {
  struct Range {
    s32 from, to;
  };
  // Single ranges inside the 52xxx block that are kind 8; they are tested before the wider groups
  // below.
  static const Range kEight[] = {{52000, 52003}, {52010, 52012}, {52100, 52103}, {52110, 52112},
                                 {52200, 52203}, {52210, 52212}, {52400, 52403}, {52410, 52412},
                                 {52500, 52503}, {52510, 52512}, {52700, 52703}, {52710, 52712}};
  // The tests run from single codes to wide groups, so their order matters. 52011 has h 520 but
  // lies in a listed range and gives 8, while 52050 falls through to the 520 group and gives 0.
  const s32 k = code / 1000, h = code / 100;
  if (code == 20101 || k == 23) return 1;
  if (code == 20108) return 2;
  if (code == 20110) return 3;
  if (h == 512) return 4;
  if (h == 500) return 5;
  if (code == 51103 || h == 510 || h == 511 || h == 513) return 6;
  for (const Range &r : kEight)
    if (code >= r.from && code <= r.to) return 8;
  if (code == 80430) return 9;
  // The rest of the 20xxx codes, after the three picked out above.
  if (k == 20) return 0;
  if ((h >= 520 && h <= 523) || (h >= 530 && h <= 532)) return 0;
  // Zero and negative codes land here too, whatever their type, so pass the code in its positive
  // form.
  if (code <= 9999) return 14;
  if (k == 31) return 12;
  // From here on the code says nothing and the error type decides.
  if (type == 0 || type == 1) return 14;
  if (type >= 2 && type <= 6) return 11;
  if (type == 7) return 15;
  // Reached only by a type outside 0 to 7.
  Assert("an online error of no known kind", __LINE__);
  return -1;
}

} // namespace QZ_NS

// The link application's networking: one object for the whole run behind
// a small request interface the flows poll each frame: local wireless to a
// second console (connect, exchange one payload each, synchronise,
// disconnect), the download distribution and collection, and posts over
// Wi-Fi; and, each frame, whether a communication error ends the flow.
#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"
#include "xnc/xnc_offline.h"

#include "m2/event_irc.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/key.h"
#include "m2/key_system.h"
#include "m2/mb_parent.h"
#include "m2/net_command.h"
#include "m2/net_layer.h"
#include "m2/ovl.h"
#include "m2/player_info.h"
#include "m2/qhttp_rap.h"
#include "m2/qjl_net.h"
#include "m2/services.h"
#include "m2/xnc_rap.h"

namespace QZ_NS {

namespace {

// Timing numbers are paired with TIMING_GROUP, and a step goes on once its number has been
// received. TIMING_SYNC is a base to which the sync counter is added, so a new fixed number
// belongs below it.
enum : u32 {
  TIMING_GROUP = 55,
  TIMING_CONNECTED = 10,
  TIMING_BEFORE_SEND = 11,
  TIMING_AFTER_SEND = 12,
  TIMING_DISCONNECT = 13,
  TIMING_SYNC = 20,
  OVL_DOWNLOAD = 181,
  OVL_WIFI = 189,
  WIFI_TIMEOUT = 36000,
  WIFI_REQUEST_KIND = 10,
  POLL_RUNNING = 15,
  WIFI_CODE_OUTSIDE = 14,
  WIFI_CODE_TIMEOUT = 13,
  NET_ERROR_ANSWER = 2,
  ICON_SCREEN = 1,
};
// Zero in wifiErrorKind means no error; KeySystemNet_CheckError tests it that way, so no kind may
// be 0.
enum : u32 { WIFI_SERVER_ERROR = 1, WIFI_TIMED_OUT = 2 };

// Valid because KeySystemNet_Create hands the sequencer this same object, cast to KeySystemWork.
KeySystemNet *NetOf(KeySystemWork *w) { return (KeySystemNet *)(void *)w; }

void Switch(KeySystemNet *n, KeySystemSeqFn fn) { KeySystemSeq_Set(n->seq, fn); }

void SendTiming(u32 number) { NetHandle_SendTimingPair(NetHandle_GetOwn(), number & 0xFF, TIMING_GROUP); }
BOOL TimingReached(u32 number) { return NetHandle_IsTimingPairRecv(NetHandle_GetOwn(), number & 0xFF, TIMING_GROUP); }

// Counts one frame; true once the count before it had reached the limit.
BOOL TimedOut(KeySystemNet *n, u32 limit) {
  // The count is compared before it is raised: with a limit of 3, three calls return FALSE and the
  // fourth returns TRUE and restarts the count.
  if (n->frames++ < limit) return FALSE;
  n->frames = 0;
  return TRUE;
}

// Can be called repeatedly: the pointer is cleared, so the post's last state, the error callback
// and KeySystemNet_Stop may each end the request in whatever order they come.
void EndHttp(KeySystemNet *n) {
  if (!n->http) return;
  QHttpRap_EndRequest(n->http);
  QHttpRap_Destroy(n->http);
  n->http = nullptr;
}

} // namespace

// ---------------------------------------------------------------- the beacon and the layer's settings

static void *KeySystemNet_GetBeacon(void *) {
  // The beacon is one zero word, written afresh on each call. Its four bytes must agree with the
  // size routine below, and two consoles both sending zero match.
  QZ_MACHBSS static u32 sBeacon;
  sBeacon = 0;
  return &sBeacon;
}
static u32 KeySystemNet_GetBeaconSize(void *) { return 4; }
static BOOL KeySystemNet_CheckBeacon(u32 own, u32 heard) { return own == heard; }

// Row 0 is the payload command. The same table goes to the layer at start and to
// NetCommand_AddTable after connecting.
QZ_MACHDATA static NetCommandRow sNetCommands[1] = {{KeySystemNet_Receive, nullptr}};

// The table and the routines here, the numbers (heaps, members, service) from the ROM.
QZ_MACHDATA static QJL_NetInitData sNetInitData = {
    .commandTable = sNetCommands,
    .getBeaconData = KeySystemNet_GetBeacon,
    .getBeaconSize = KeySystemNet_GetBeaconSize,
    .isBeaconMatch = KeySystemNet_CheckBeacon,
};
QZ_ASSET(QZ_GAME_CODE, "key_system_net_sNetInitData", sNetInitData, "ptr,s32,ptr*15,u32*3,u16*6,u8*8,u32,u16*2")

static const QJL_NetInitData *NetInitData(void) {
  // The layer sees this table's one row, whatever the ROM counts.
  sNetInitData.commandTable = sNetCommands;
  // A larger count would make the layer read past the one-element array.
  sNetInitData.commandCount = 1;
  // The pointers are set again on each call, so whatever the asset left in those fields is not
  // used.
  sNetInitData.getBeaconData = KeySystemNet_GetBeacon;
  sNetInitData.getBeaconSize = KeySystemNet_GetBeaconSize;
  sNetInitData.isBeaconMatch = KeySystemNet_CheckBeacon;
  return &sNetInitData;
}

// A partner's payload: only from the other console, only on the own handle,
// only under 256 bytes.
void KeySystemNet_Receive(s32 netId, s32 size, const void *data, void *work, void *handle) {
  // This is the work pointer given to NetCommand_AddTable in the connect sequence.
  auto *n = (KeySystemNet *)work;
  if (!n) return;
  // An empty payload may come without data; a negative size, one at the limit, or a null pointer
  // with a size is dropped before anything is changed.
  if (size < 0 || size >= (s32)KEYSYS_NET_PAYLOAD_MAX || (size > 0 && !data)) {
    std::fprintf(stderr, "key_system_net: a payload of %d bytes from console %d dropped\n", (int)size, (int)netId);
    return;
  }
  void *own = NetHandle_GetOwn();
  // The console's own payload must not count: SeqSend would take it for the partner's answer and
  // go on too early.
  if (!own || handle != own || netId == (s32)QJL_NetGetHandleNetId(own)) return;
  // Readers choose their own length in KeySystemNet_GetReceived, so the rest of the buffer must be
  // zero and not the tail of an earlier, longer payload.
  std::memset(n->received, 0, sizeof(n->received));
  if (size) std::memcpy(n->received, data, (size_t)size);
  n->receivedSize = (u32)size;
  // This flag releases state 3 of SeqSend, so the data and size are in place before it is raised.
  n->receivedFlag = 1;
}

// ---------------------------------------------------------------- sequences

static void KeySystemNet_SeqIdle(KeySystemSeq *, u32 *, KeySystemWork *) {}
static void KeySystemNet_SeqConnected(KeySystemSeq *, u32 *, KeySystemWork *) {}

// Ends the layer if it was up, then stays in this sequence until the layer reports that it has
// ended, so idle is not shown while it is still closing.
static void KeySystemNet_SeqCancel(KeySystemSeq *, u32 *state, KeySystemWork *work) {
  KeySystemNet *n = NetOf(work);
  switch (*state) {
  case 0:
    if (QJL_NetIsInitialized()) QJL_NetExit(nullptr);
    *state = 1;
    break;
  default:
    if (QJL_NetIsEnded()) Switch(n, KeySystemNet_SeqIdle);
    break;
  }
}

static void KeySystemNet_OnConnect(void *work) {
  auto *n = (KeySystemNet *)work;
  // Called by the layer without a state pointer, so it moves the sequencer's top entry itself.
  // Only state 2 waits for a connection, and a count already at the limit is left to time out on
  // the next run.
  if (!n || n->seq->entries[n->seq->top].state != 2 || n->frames >= KEYSYS_NET_TIMEOUT) return;
  n->seq->entries[n->seq->top].state = 3;
}
static void KeySystemNet_OnStart(void *, u32) {}
static void KeySystemNet_OnDisconnect(void *work) {
  auto *n = (KeySystemNet *)work;
  if (n && n->request.connect.onDisconnect) n->request.connect.onDisconnect(n->request.connect.data);
}

// States 0 and 1 bring the layer up, 2 waits for KeySystemNet_OnConnect, 3 and 4 agree a timing
// with the partner, 5 ends connected. State 6, the default case, waits for the layer to close
// after a timeout and ends idle.
static void KeySystemNet_SeqConnect(KeySystemSeq *, u32 *state, KeySystemWork *work) {
  KeySystemNet *n = NetOf(work);
  switch (*state) {
  case 0:
    n->syncCount = 0;
    n->cancel = 0;
    QJL_NetInit(NetInitData(), nullptr, n);
    n->frames = 0;
    *state = 1;
    break;
  case 1:
    if (n->cancel) {
      Switch(n, KeySystemNet_SeqCancel);
      break;
    }
    if (!QJL_NetIsInitialized()) break;
    QJL_NetSetIconScreen(ICON_SCREEN, (HeapID)n->heap);
    *state = 2;
    // State 2 is set before this call because KeySystemNet_OnConnect ignores a connection reported
    // in any other state.
    QJL_NetIwChangeoverConnect((void *)KeySystemNet_OnConnect, (void *)KeySystemNet_OnStart,
                               (void *)KeySystemNet_OnDisconnect);
    break;
  case 2:
    if (n->cancel) {
      Switch(n, KeySystemNet_SeqCancel);
      break;
    }
    if (TimedOut(n, KEYSYS_NET_TIMEOUT)) {
      QJL_NetIwFree();
      QJL_NetExit(nullptr);
      *state = 6;
    }
    break;
  case 3:
    // Restarts the count, so that the wait for the partner's timing gets a full timeout of its
    // own.
    n->frames = 0;
    NetCommand_AddTable(KEYSYS_NET_COMMAND, sNetCommands, 1, n);
    SendTiming(TIMING_CONNECTED);
    QjlNet_SetAutoExit(TRUE);
    QJL_NetSetDisconnectError(TRUE);
    *state = 4;
    break;
  case 4:
    if (TimedOut(n, KEYSYS_NET_TIMEOUT)) {
      // The command table was added in state 3, so this timeout has to remove it; the one in state
      // 2 comes before that and has none to remove.
      NetCommand_RemoveTable(KEYSYS_NET_COMMAND);
      QJL_NetIwFree();
      QJL_NetExit(nullptr);
      *state = 6;
    } else if (TimingReached(TIMING_CONNECTED)) {
      *state = 5;
    }
    break;
  case 5: Switch(n, KeySystemNet_SeqConnected); break;
  default:
    if (QJL_NetIsEnded()) Switch(n, KeySystemNet_SeqIdle);
    break;
  }
}

static void KeySystemNet_SeqDisconnect(KeySystemSeq *, u32 *state, KeySystemWork *work) {
  KeySystemNet *n = NetOf(work);
  switch (*state) {
  case 0:
    // With nobody negotiated there is no partner to answer the timing, and waiting for it would
    // not end; go straight to the teardown.
    if (QJL_NetGetNegotiatedCount() == 0) {
      *state = 2;
      break;
    }
    SendTiming(TIMING_DISCONNECT);
    *state = 1;
    break;
  case 1:
    if (!TimingReached(TIMING_DISCONNECT)) break;
    // Both settings were switched on after connecting. They go off once the partner has agreed to
    // leave, so that its departure is not taken for an error.
    QjlNet_SetAutoExit(FALSE);
    QJL_NetSetDisconnectError(FALSE);
    *state = 2;
    break;
  case 2:
    NetCommand_RemoveTable(KEYSYS_NET_COMMAND);
    QJL_NetIwFree();
    QJL_NetExit(nullptr);
    *state = 3;
    break;
  case 3:
    if (QJL_NetIsEnded()) *state = 4;
    break;
  default: Switch(n, KeySystemNet_SeqIdle); break;
  }
}

static void KeySystemNet_SeqSend(KeySystemSeq *, u32 *state, KeySystemWork *work) {
  KeySystemNet *n = NetOf(work);
  switch (*state) {
  case 0:
    // Cleared before the timing goes out, because the partner may send as soon as it has that
    // timing; clearing later could lose its payload.
    n->receivedFlag = 0;
    SendTiming(TIMING_BEFORE_SEND);
    *state = 1;
    break;
  case 1:
    if (TimingReached(TIMING_BEFORE_SEND)) *state = 2;
    break;
  case 2: {
    const KeySystemNetSendParam &p = n->request.send;
    // A payload the partner would drop goes as an empty one, which no reader takes.
    const u32 length = p.length < KEYSYS_NET_PAYLOAD_MAX ? p.length : 0;
    if (length != p.length) std::fprintf(stderr, "key_system_net: a payload of %u bytes sent empty\n", (unsigned)p.length);
    // Tried again on each run until the layer accepts it, so the caller's payload must stay valid
    // until then.
    if (QJL_NetSendCommand(NetHandle_GetOwn(), KEYSYS_NET_COMMAND, length, p.payload)) *state = 3;
    break;
  }
  case 3:
    if (n->receivedFlag) *state = 4;
    break;
  case 4:
    // A second timing after the exchange keeps one console from moving on while the other still
    // waits for its payload.
    SendTiming(TIMING_AFTER_SEND);
    *state = 5;
    break;
  case 5:
    if (TimingReached(TIMING_AFTER_SEND)) *state = 6;
    break;
  default: Switch(n, KeySystemNet_SeqConnected); break;
  }
}

static void KeySystemNet_SeqSync(KeySystemSeq *, u32 *state, KeySystemWork *work) {
  KeySystemNet *n = NetOf(work);
  switch (*state) {
  case 0:
    // Each sync uses a fresh number, 20 for the first after connecting and 21 for the next, so a
    // late timing from one cannot satisfy another. Both consoles must therefore make the same
    // number of sync requests.
    SendTiming(TIMING_SYNC + n->syncCount);
    *state = 1;
    break;
  default:
    if (!TimingReached(TIMING_SYNC + n->syncCount)) break;
    n->syncCount++;
    Switch(n, KeySystemNet_SeqConnected);
    break;
  }
}

static void KeySystemNet_SeqOv181Start(KeySystemSeq *, u32 *state, KeySystemWork *work) {
  KeySystemNet *n = NetOf(work);
  // A reference into the stored request: flows read the result through KeySystemNet_GetRequest. 0
  // means running, 1 finished, 2 given up or no download object.
  KeySystemNetDistributeParam &p = n->request.distribute;
  if (!n->download) {
    p.result = 2;
    Switch(n, KeySystemNet_SeqIdle);
    return;
  }
  switch (*state) {
  case 0:
    p.result = 0;
    MBDataConv_SetGameInfo(n->download, p.title, p.description);
    *state = 1;
    break;
  case 1:
    MBDataConv_Request(n->download, 0);
    *state = 2;
    break;
  case 2:
    // Tested before the B button, so a press in the frame in which the distribution finishes does
    // not turn it into a cancel.
    if (MBDataConv_IsIdle(n->download)) {
      p.result = 1;
      *state = 4;
    } else if (GCTX_HIDGetPressedKeys() & KEY_B) {
      MBDataConv_Request(n->download, 2);
      *state = 3;
    }
    break;
  case 3:
    // The result stays 0 until the cancel has been carried out.
    if (!MBDataConv_IsIdle(n->download)) break;
    p.result = 2;
    *state = 4;
    break;
  default: Switch(n, KeySystemNet_SeqIdle); break;
  }
}

static void KeySystemNet_SeqOv181End(KeySystemSeq *, u32 *state, KeySystemWork *work) {
  KeySystemNet *n = NetOf(work);
  KeySystemNetCollectParam &p = n->request.collect;
  if (!n->download) {
    // Without a download object the collection counts as done at once, with result 0 and no data,
    // so a flow waiting on done is not held up.
    p = {1, 0, nullptr};
    Switch(n, KeySystemNet_SeqIdle);
    return;
  }
  switch (*state) {
  case 0:
    p.done = 0;
    MBDataConv_Request(n->download, 3);
    *state = 1;
    break;
  case 1:
    if (MBDataConv_IsIdle(n->download)) *state = 2;
    break;
  default:
    p.done = 1;
    p.result = MBDataConv_GetResult(n->download);
    p.data = MBDataConv_GetReceivedData(n->download);
    Switch(n, KeySystemNet_SeqIdle);
    break;
  }
}

// Records the error for KeySystemNet_CheckError and the status for the flow, then sends the
// caller's sequence to its clean-up state.
static void WifiFail(KeySystemNet *n, u32 kind, u32 code, u32 status, u32 *state) {
  n->wifiErrorKind = kind;
  n->wifiErrorCode = code;
  n->request.wifi.status = status;
  *state = 3;
}

static void KeySystemNet_SeqWifiPost(KeySystemSeq *, u32 *state, KeySystemWork *work) {
  KeySystemNet *n = NetOf(work);
  KeySystemNetWifiParam &p = n->request.wifi;
  switch (*state) {
  case 0: {
    n->receivedFlag = 0;
    p.status = 0;
    // Creation and sending are both retried on each run until they succeed. The buffer from
    // KeySystemNet_SetBuffer must be set before this, and the profile id is 0 when there is no
    // player information.
    if (!n->http) {
      PlayerInfo *player = n->gameData ? GetGameDataPlayerInfo(n->gameData) : nullptr;
      n->http = QHttpRap_Create(n->heap, player ? PlayerInfo_GetProfileId(player) : 0,
                                (ServiceTokenResult *)n->answerBuffer);
    }
    if (!n->http) break;
    QHttpRap_SetAnswerBuffer(n->http, p.answer, p.size);
    if (QHttpRap_SendRequestWithId(WIFI_REQUEST_KIND, p.id, n->http)) *state = 1;
    n->frames = 0;
    break;
  }
  case 1:
    if (QHttpRap_StartRequest(n->http) < 0) {
      p.status = 1;
      *state = 3;
    } else {
      *state = 2;
    }
    break;
  case 2: {
    const s32 code = QHttpRap_GetStatus(n->http);
    // The two special codes must be tested before the general range, which would swallow them: 502
    // records 63, 503 records 62, and a 404 records 60.
    if (code == 502) {
      WifiFail(n, WIFI_SERVER_ERROR, 63, 2, state);
      break;
    }
    if (code == 503) {
      WifiFail(n, WIFI_SERVER_ERROR, 62, 2, state);
      break;
    }
    if (code >= 400) {
      WifiFail(n, WIFI_SERVER_ERROR, 60, 2, state);
      break;
    }
    const s32 poll = QHttpRap_Poll(n->http);
    if (poll == 0) {
      // The answer's first word, only when the buffer holds one.
      u32 word = 0xFFFFFFFFu;
      // A missing or short buffer leaves the word all ones, which falls to the default case and is
      // reported as an error instead of reading as the success value 0.
      if (p.answer && p.size >= 4) std::memcpy(&word, p.answer, 4);
      switch (word) {
      case 0:
        p.status = 4;
        n->receivedFlag = 1;
        break;
      case 5: p.status = 7; break;
      case 8: p.status = 6; break;
      case 10: p.status = 5; break;
      default:
        n->wifiErrorKind = WIFI_SERVER_ERROR;
        n->wifiErrorCode = QJL_NetErrGetServerMessage(word);
        p.status = 3;
        break;
      }
      *state = 3;
      break;
    }
    // Zero is finished and POLL_RUNNING is still going; any other value is a failure.
    if (poll != (s32)POLL_RUNNING) {
      p.status = 1;
      *state = 3;
      break;
    }
    if (n->frames++ > WIFI_TIMEOUT) {
      n->wifiErrorKind = WIFI_TIMED_OUT;
      n->wifiErrorCode = WIFI_CODE_TIMEOUT;
      *state = 3;
    }
    break;
  }
  default:
    // The request may already be gone here, since KeySystemNet_OnWifiError can end it from outside
    // the sequence.
    if (n->http) QHttpRap_ResetAnswerBuffer(n->http);
    EndHttp(n);
    Switch(n, KeySystemNet_SeqIdle);
    break;
  }
}

// The state numbers the flows read, by sequence.
QZ_MACHDATA static KeySystemSeqFn sNetSeqs[10] = {
    KeySystemNet_SeqIdle, KeySystemNet_SeqConnect,    KeySystemNet_SeqDisconnect, KeySystemNet_SeqConnected,
    KeySystemNet_SeqSend, KeySystemNet_SeqSync,       KeySystemNet_SeqCancel,     KeySystemNet_SeqOv181Start,
    KeySystemNet_SeqOv181End, KeySystemNet_SeqWifiPost};

// ---------------------------------------------------------------- modes

static void KeySystemNet_OnWifiError(void *arg, s32, s32 type, s32) {
  auto *n = (KeySystemNet *)arg;
  if (n && (type == 3 || type == 6)) EndHttp(n);
}

// Releases what the current mode loaded, objects before their overlay. It leaves the mode
// unchanged, so the caller must change it or free the object; a second call in the same mode would
// unload the overlay again.
static void KeySystemNet_Stop(KeySystemNet *n) {
  n->errorCallback = nullptr;
  n->errorData = nullptr;
  if (n->mode == KEYSYS_NET_DOWNLOAD) {
    if (n->download) MBDataConv_Delete(n->download);
    n->download = nullptr;
    QJL_OvlUnload(OVL_DOWNLOAD);
  } else if (n->mode == KEYSYS_NET_WIFI) {
    XNCRap_SetErrorFunc(nullptr, nullptr);
    EndHttp(n);
    QJL_OvlUnload(OVL_WIFI);
  }
}

KeySystemNet *KeySystemNet_Create(GameData *gd, HeapID heap) {
  auto *n = (KeySystemNet *)QJL_HeapAlloc(heap, sizeof(KeySystemNet), TRUE);
  std::memset(n, 0, sizeof(*n));
  n->gameData = gd;
  n->heap = (u16)heap;
  // The sequencer has a depth of one, and each request replaces the running sequence.
  n->seq = KeySystemSeq_Create(1, (KeySystemWork *)(void *)n, KeySystemNet_SeqIdle, heap);
  return n;
}

void KeySystemNet_Free(KeySystemNet *n) {
  if (!n) return;
  KeySystemNet_Stop(n);
  KeySystemSeq_Free(n->seq);
  QJL_HeapFree(n);
}

void KeySystemNet_Update(KeySystemNet *n) {
  // The sequence runs first, so a request it makes reaches the download object's update in the
  // same frame.
  KeySystemSeq_Run(n->seq);
  if (n->mode == KEYSYS_NET_DOWNLOAD && n->download) MBDataConv_Update(n->download);
}

void KeySystemNet_SetMode(KeySystemNet *n, u32 mode) {
  if (n->mode == mode) return;
  // This also clears the error callback, so KeySystemNet_SetErrorCallback must come after a mode
  // change. Setting the mode already in force returns above and keeps everything.
  KeySystemNet_Stop(n);
  n->mode = mode;
  if (mode == KEYSYS_NET_DOWNLOAD) {
    QJL_OvlLoad(OVL_DOWNLOAD);
    n->download = MBDataConv_Create((HeapID)1);
  } else if (mode == KEYSYS_NET_WIFI) {
    QJL_OvlLoad(OVL_WIFI);
    XNCRap_SetErrorFunc(KeySystemNet_OnWifiError, n);
  }
}

void KeySystemNet_Request(KeySystemNet *n, u32 type, const void *params) {
  static constexpr u32 kSizes[8] = {sizeof(KeySystemNetConnectParam), 0, 0, sizeof(KeySystemNetSendParam), 0,
                                    sizeof(KeySystemNetDistributeParam), 0, sizeof(KeySystemNetWifiParam)};
  // Indexed by request type and giving an index into sNetSeqs: type 3 copies a send parameter,
  // maps to 4 and starts KeySystemNet_SeqSend. Both tables must follow the same order.
  static constexpr u32 kStates[8] = {1, 2, 0, 4, 5, 7, 8, 9};
  if (type == KEYSYS_NET_REQ_CANCEL) {
    // Only a flag: the connect sequence reads it in states 1 and 2 and clears it when it starts.
    n->cancel = 1;
    return;
  }
  if (type >= 8) return;
  if (params && kSizes[type]) std::memcpy(&n->request, params, kSizes[type]);
  Switch(n, sNetSeqs[kStates[type]]);
}

u32 KeySystemNet_GetState(const KeySystemNet *n) {
  const KeySystemSeqFn fn = n->seq->entries[n->seq->top].fn;
  for (u32 i = 0; i < 10; i++)
    if (sNetSeqs[i] == fn) return i;
  return KEYSYS_NET_IDLE;
}

BOOL KeySystemNet_GetReceived(const KeySystemNet *n, void *dest, u32 length) {
  if (!n->receivedFlag) return FALSE;
  // Copies at most the buffer's size and leaves the flag set, so the same payload can be read
  // again until the next exchange clears it.
  if (dest) std::memcpy(dest, n->received, length < sizeof(n->received) ? length : sizeof(n->received));
  return TRUE;
}

u32 KeySystemNet_GetReceivedSize(const KeySystemNet *n) { return n->receivedFlag ? n->receivedSize : 0; }

KeySystemNetRequest *KeySystemNet_GetRequest(KeySystemNet *n) { return &n->request; }
void KeySystemNet_SetBuffer(KeySystemNet *n, void *buffer) { n->answerBuffer = buffer; }
void KeySystemNet_SetNoErrorCheck(KeySystemNet *n, BOOL off) { n->noErrorCheck = off ? 1 : 0; }

void KeySystemNet_SetErrorCallback(KeySystemNet *n, void (*callback)(void *data), void *data) {
  n->errorCallback = callback;
  n->errorData = data;
}

// Returns 0 to go on or NET_ERROR_ANSWER to end the flow. The checks are skipped while switched
// off or while the game data reports events paused.
u32 KeySystemNet_CheckError(KeySystemNet *n) {
  if (n->noErrorCheck || (n->gameData && GameData_CheckEventsPaused(n->gameData))) return 0;
  switch (n->mode) {
  case KEYSYS_NET_WIRELESS:
  case KEYSYS_NET_DOWNLOAD:
    if (n->wifiErrorKind)
      QJL_NetErrRecordWifi(WIFI_CODE_OUTSIDE);
    else if (!QJL_NetErrCheck())
      return 0;
    break;
  case KEYSYS_NET_WIFI:
    if (n->wifiErrorKind) {
      QJL_NetErrRecordWifi((s32)n->wifiErrorCode);
    } else {
      if (!QJL_NetErrCheck()) return 0;
      const NetStateErrorInfo *info = NetState_GetErrorInfo();
      const s32 kind = info ? info->type : 0;
      // Kind 7 ends the flow without the callback or the error screen; kinds 1 to 6 go on to both,
      // and the rest, including missing information, count as no error.
      if (kind == 7) {
        QJL_NetErrAbort();
        return NET_ERROR_ANSWER;
      }
      if (kind < 1 || kind > 6) return 0;
    }
    break;
  default: return 0;
  }
  if (n->errorCallback) n->errorCallback(n->errorData);
  QJL_NetErrShowScreen();
  return NET_ERROR_ANSWER;
}

void KeySystemNet_Reset(KeySystemNet *n) {
  // Must come while the mode is still set, because both the release and the branches below depend
  // on it; the mode is cleared last.
  KeySystemNet_Stop(n);
  if (n->mode == KEYSYS_NET_WIRELESS || n->mode == KEYSYS_NET_DOWNLOAD) {
    QJL_NetIwFree();
    QJL_NetErrShutdown();
    QJL_NetErrClear();
  } else if (n->mode == KEYSYS_NET_WIFI) {
    QJL_NetErrShutdown();
    QJL_NetErrClear();
    NetState_ClearWifiError();
    XNC_ClearError();
  }
  Switch(n, KeySystemNet_SeqIdle);
  // Left set, these would make KeySystemNet_CheckError report the old error again in the next
  // mode.
  n->wifiErrorKind = 0;
  n->wifiErrorCode = 0;
  n->mode = KEYSYS_NET_NONE;
}

} // namespace QZ_NS

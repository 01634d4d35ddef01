// The wireless helper. Every request to the wireless manager is issued by an
// entry that marks the helper busy and returns whether it was taken; the
// manager's completion moves to the next request or to a resting state.
// Nothing here waits: callers poll WH_GetSystemState once a frame.
#include "m2/wih.h"

#include <cstring>

#include "base/machine_mem.h"
#include "m2/assert.h"
#include "m2/event_irc.h"
#include "m2/net_layer.h"
#include "m2/net_whpipe.h"
#include "m2/qjl_net.h"
#include "os/os_system.h"
#include "os/os_thread.h"
#include "os/os_tick.h"
#include "wm/wm.h"

namespace QZ_NS {

namespace {

enum : u32 {
  SSID_SIZE = 24,
  SCAN_PARAM_SIZE = 64,
  // Compared with the whole allowed-channel mask and taken to mean no radio; it is not tested as a
  // single channel bit.
  ALL_CHANNELS = 0x8000,
  CHANNELS = 16,
  // Starts the lowest busy ratio above 100, so the first ratio of 100 or less replaces it.
  BUSY_START = 101,
  MEASURE_TIME = 30,
  MEASURE_MODE = 3,
  ENERGY_THRESHOLD = 17,
  DMA_NO = 2,
  SKIP_BASE = 53,
  BUF_EXTRA = 32,
  SEND_PRIORITY = 2,
  GINFO_MIN = 16,
  GINFO_MAX = 128,
  // Scan results as the manager hands them: the count and the descriptors.
  SCAN_RES_COUNT = 14,
  SCAN_RES_DESCS = 16,
  SCAN_RES_LEVELS = 24,
  // A measurement's channel and busy ratio; a joined machine's id.
  MEASURE_RES_CHANNEL = 8,
  MEASURE_RES_RATIO = 10,
  RES_STATE = 8,
  RES_AID = 10,
  // A parent's notice carries the child's address at 10 and its id at 16.
  PARENT_RES_AID = 16,
  MP_RES_STATE = 4,
};

// The record the helper runs on; the manager's records are kept whole.
struct WmInfo {
  // The manager works in this buffer from WH_Initialize onwards, so the record must outlive the
  // manager's use of it.
  alignas(32) u8 systemWork[WM_SYSTEM_BUF_SIZE];
  alignas(32) u8 parentParam[WM_PARENT_PARAM_SIZE];
  alignas(32) u8 connectTarget[WM_BSS_DESC_SIZE];
  alignas(32) u8 scanBuf[WH_SCAN_BUF_SIZE];
  alignas(32) u8 scanParam[SCAN_PARAM_SIZE];
  alignas(32) u8 dsInfo[WM_DS_INFO_SIZE];
  alignas(32) u8 receiveSet[WM_DS_SET_SIZE];
  u8 ssid[SSID_SIZE];
  u16 *sendBuf;
  u16 *recvBuf;
  WHCompletionFunc completion;
  // One of the WH_SYSSTATE values. Requests set it to busy and the completions move it on, so
  // callers follow progress by polling it.
  s32 state;
  u16 mode;
  WHReceiver receiver;
  WHJudgeFunc connectFilter;
  WHConnectFunc connectCallback;
  WHScanInfoFunc scanInfoCallback;
  s32 recvSize, sendSize;
  WHScanFunc scanCallback;
  // The last error recorded. Only the clearing of the record in WH_Initialize resets it, and while
  // it is set WH_Finalize goes straight to a reset.
  s32 lastError;
  u32 random;
  u16 aid;
  // One bit per machine id: bit 0 is the parent, and a parent with children 1 and 3 holds 0x000B.
  u16 bitmap;
  u16 measuredChannel;
  u16 lowestBusy;
  // The channels sharing the lowest busy ratio so far, with channel c at bit c - 1.
  u16 quietChannels;
  u16 fixedChannel;
  // When set, a wanted parent ends the scan and OnEndScan goes on to join it.
  u16 autoConnect;
  u16 beaconsSent;
  u16 scanResults;
  // Above zero, the calls to WH_UpdateScan left before the next step; zero, a step is due; -2, a
  // step is out; -1, the scan is ending. WH_UpdateScan leaves negative values alone.
  s16 scanCountdown;
  HeapID heap;
  u16 scanTime;
  u8 scanPaused;
  // Set from the request to end a scan until OnEndScan runs.
  u8 endScanRequested;
  u32 ggid;
  const void *userInfo;
  u16 userInfoLength;
};

} // namespace

// Null before WH_Initialize and after WH_Release. Completions can arrive at either time, so the
// code tests it before use.
QZ_MACHBSS WmInfo *_pWmInfo;

static WmInfo *W() { return _pWmInfo; }
static u16 Get16(const void *r, u32 off) { return wm_get<u16>(r, off); }

// Once the helper rests in an error or fatal state, later codes are dropped, so the error that
// caused the failure is the one kept.
static void ReportError(s32 code) {
  WmInfo *w = W();
  if (w && w->state != WH_SYSSTATE_ERROR && w->state != WH_SYSSTATE_FATAL) w->lastError = code;
}
static void SetState(s32 s) {
  if (W()) W()->state = s;
}
// The code must be recorded before the state changes, because ReportError ignores codes once the
// error state is set.
static void Fail(s32 code) {
  ReportError(code);
  SetState(WH_SYSSTATE_ERROR);
}
// Only the operating code means a completion will follow. For these requests an immediate success
// counts as not taken.
static BOOL Taken(u16 rc) { return rc == WM_ERRCODE_OPERATING; }
// A linear congruential step, modulo 2 to the 32nd through u32 wrap-around: a state of 0 gives
// 12345.
static u32 Step(WmInfo *w) { return w->random = w->random * 69069u + 12345u; }
static u16 Code(void *arg) { return Get16(arg, 2); }

// ---------------------------------------------------------------- start and end

static void OnIndication(void *arg) {
  if (Code(arg) == WM_ERRCODE_FIFO_ERROR) {
    SetState(WH_SYSSTATE_ERROR);
    // Written directly because ReportError would drop it now that the state is already error.
    if (W()) W()->lastError = WH_ERRCODE_FATAL;
  }
}

static void OnLifeTime(void *) { SetState(WH_SYSSTATE_IDLE); }

static void Complete(BOOL ok) {
  if (W() && W()->completion) W()->completion(ok);
}

// Finishes WH_Initialize. The helper becomes idle only once the indication callback is also
// registered, and the caller's callback runs last so that it sees the final state.
static void OnInitialized(void *arg) {
  if (Code(arg) != WM_ERRCODE_SUCCESS) {
    ReportError(Code(arg));
    SetState(WH_SYSSTATE_FATAL);
    Complete(FALSE);
    return;
  }
  if (WM_SetIndCallback(OnIndication) != WM_ERRCODE_SUCCESS) {
    ReportError(WM_ERRCODE_FAILED);
    SetState(WH_SYSSTATE_FATAL);
    Complete(FALSE);
    return;
  }
  SetState(WH_SYSSTATE_IDLE);
  WM_SetLifeTime(OnLifeTime, 0xFFFF, 40, 5, 40);
  Complete(TRUE);
}

// Allows one helper at a time. TRUE means only that start-up is under way, with the result going
// to the callback. If the manager refuses the request, the callback is not called and the record
// remains in the fatal state until WH_Release.
BOOL WH_Initialize(HeapID heap, WHCompletionFunc callback, BOOL listening) {
  if (W()) return FALSE;
  WmInfo *w = (WmInfo *)allocConfigVQHSoftwareFeature(heap, sizeof(WmInfo), __FILE_NAME__, __LINE__);
  if (!w) return FALSE;
  std::memset(w, 0, sizeof *w);
  _pWmInfo = w;
  w->heap = heap;
  w->scanTime = 1;
  w->bitmap = 1;
  w->completion = callback;
  // Busy is set before the request, so a completion cannot have its state overwritten afterwards.
  w->state = WH_SYSSTATE_BUSY;
  const u16 rc = listening ? WM_InitializeForListening(w->systemWork, OnInitialized, DMA_NO, 0)
                           : WM_Initialize(w->systemWork, OnInitialized, DMA_NO);
  if (Taken(rc)) return TRUE;
  ReportError(rc);
  SetState(WH_SYSSTATE_FATAL);
  return FALSE;
}

// The pointers are nulled so that StartMP and WH_Release can both call this, whether or not
// buffers are held.
static void FreeMPBuffers(WmInfo *w) {
  if (w->sendBuf) QJL_NetFreeAligned32(w->sendBuf);
  if (w->recvBuf) QJL_NetFreeAligned32(w->recvBuf);
  w->sendBuf = w->recvBuf = nullptr;
}

// Frees the memory without stopping the manager. Its work buffer is inside this record, so WH_End
// must have completed first.
void WH_Release(void) {
  WmInfo *w = W();
  if (!w) return;
  FreeMPBuffers(w);
  QJL_NetFreeAligned32(w);
  _pWmInfo = nullptr;
}

static void OnEnd(void *arg) {
  const BOOL ok = Code(arg) == WM_ERRCODE_SUCCESS;
  SetState(ok ? WH_SYSSTATE_STOP : WH_SYSSTATE_FATAL);
  Complete(ok);
}

// The new callback replaces the one from WH_Initialize and runs after the state has become stop or
// fatal. The record itself stays until WH_Release.
BOOL WH_End(WHCompletionFunc callback) {
  WmInfo *w = W();
  if (!w) return FALSE;
  w->completion = callback;
  w->state = WH_SYSSTATE_BUSY;
  const u16 rc = WM_End(OnEnd);
  if (Taken(rc)) return TRUE;
  Fail(rc);
  return FALSE;
}

// ---------------------------------------------------------------- settings and queries

void WH_SetGgid(u32 ggid) {
  if (W()) W()->ggid = ggid;
}
// Only the pointer is kept, and WH_ParentConnect hands it to the manager, so the caller's data
// must remain valid for that use.
void WH_SetUserGameInfo(const void *data, u16 length) {
  if (!W()) return;
  W()->userInfo = data;
  W()->userInfoLength = length;
}
static void OnGameInfo(void *arg) {
  if (Code(arg) != WM_ERRCODE_SUCCESS) ReportError(Code(arg));
}
// Changes the announced game information of a running session, and is refused outside the
// connected and data sharing states.
BOOL WH_SetGameInfo(const void *data, u16 length, u32 ggid, u16 tgid) {
  WmInfo *w = W();
  if (!w || (w->state != WH_SYSSTATE_CONNECTED && w->state != WH_SYSSTATE_DATASHARING)) return FALSE;
  return Taken(WM_SetGameInfo(OnGameInfo, (const u16 *)data, length, ggid, tgid, 1));
}

static void OnPort(void *arg);
void WH_SetReceiver(WHReceiver fn) {
  WmInfo *w = W();
  if (!w) return;
  // Stored before the port callback is registered, so that OnPort already finds it for the first
  // packet.
  w->receiver = fn;
  if (WM_SetPortCallback(WH_MP_PORT, OnPort, nullptr) != WM_ERRCODE_SUCCESS) Fail(WM_ERRCODE_FAILED);
}
// Despite the name, this function is asked about each child joining a parent, in OnParent; scan
// results go to the scan callback.
void WH_SetScanFilter(WHJudgeFunc fn) {
  if (W()) W()->connectFilter = fn;
}
void WH_SetConnectCallback(WHConnectFunc fn) {
  if (W()) W()->connectCallback = fn;
}
void WH_SetScanInfoCallback(WHScanInfoFunc fn) {
  if (W()) W()->scanInfoCallback = fn;
}
void WH_SetScanCallback(WHScanFunc fn) {
  if (W()) W()->scanCallback = fn;
}
void WH_SetScanTime(u16 frames) {
  if (W()) W()->scanTime = frames;
}
void WH_SetScanPaused(BOOL paused) {
  if (W()) W()->scanPaused = (u8)(paused ? 1 : 0);
}
// A channel outside 1 to 16, such as 0, lets ScanStep rotate through the allowed channels. A null
// address is stored as six 0xFF bytes, matching any parent.
void WH_SetScanTarget(u16 channel, const u8 *address) {
  WmInfo *w = W();
  if (!w) return;
  w->fixedChannel = channel;
  if (address) std::memcpy(w->scanParam + 14, address, 6);
  else std::memset(w->scanParam + 14, 0xFF, 6);
}

s32 WH_GetSystemState(void) { return W() ? W()->state : WH_SYSSTATE_STOP; }
s32 WH_GetLastError(void) { return W() ? W()->lastError : 0; }
u16 WH_GetAid(void) { return W() ? W()->aid : 0; }
u16 WH_GetBitmap(void) { return W() ? W()->bitmap : 0; }
u16 WH_GetBeaconCount(void) { return W() ? W()->beaconsSent : 0; }

void *WH_GetSharedDataAdr(u16 aid) {
  WmInfo *w = W();
  return w ? WM_GetSharedDataAddress(w->dsInfo, w->receiveSet, aid) : nullptr;
}

// ---------------------------------------------------------------- channel measurement

static BOOL MeasureFrom(u16 channel);

// Keeps the quietest channels, then starts the next measurement, so the chain advances one
// completion at a time. Ratios 20, 5 and 5 on channels 1, 7 and 13 leave 0x1040 in quietChannels.
static void OnMeasured(void *arg) {
  WmInfo *w = W();
  if (!w) return;
  if (Code(arg) != WM_ERRCODE_SUCCESS) {
    Fail(Code(arg));
    return;
  }
  const u16 channel = Get16(arg, MEASURE_RES_CHANNEL), ratio = Get16(arg, MEASURE_RES_RATIO);
  if (channel >= 1 && channel <= CHANNELS) {
    if (ratio < w->lowestBusy) {
      w->lowestBusy = ratio;
      w->quietChannels = (u16)(1u << (channel - 1));
    } else if (ratio == w->lowestBusy) {
      w->quietChannels |= (u16)(1u << (channel - 1));
    }
  }
  MeasureFrom((u16)(channel + 1));
}

// Measures the first allowed channel at or after the one given. With an allowed mask of 0x1041,
// starting from 2 skips to channel 7.
static BOOL MeasureFrom(u16 channel) {
  const u16 allowed = WM_GetAllowedChannel();
  if (allowed == ALL_CHANNELS) {
    Fail(WH_ERRCODE_NO_RADIO);
    return FALSE;
  }
  if (allowed == 0) {
    Fail(WH_ERRCODE_NOT_ALLOWED_CHANNEL);
    return FALSE;
  }
  for (u16 c = channel; c <= CHANNELS; c++) {
    if (!(allowed & (1u << (c - 1)))) continue;
    const u16 rc = WM_MeasureChannel(OnMeasured, MEASURE_MODE, ENERGY_THRESHOLD, c, MEASURE_TIME);
    if (Taken(rc)) return TRUE;
    Fail(rc);
    return FALSE;
  }
  // No allowed channel is left, so the results are ready for WH_GetMeasureChannel.
  if (W() && W()->state != WH_SYSSTATE_ERROR) SetState(WH_SYSSTATE_MEASURECHANNEL);
  return TRUE;
}

// Starts the chain at channel 1. When the state reaches WH_SYSSTATE_MEASURECHANNEL, the caller
// collects the answer with WH_GetMeasureChannel.
BOOL WH_StartMeasureChannel(void) {
  WmInfo *w = W();
  if (!w) return FALSE;
  u8 mac[6];
  OS_GetMacAddress(mac);
  // Mixing the machine's address into the frame count makes machines started on the same frame
  // likely to draw different channels.
  w->random = OS_GetVBlankCount() + (u32)(mac[0] | mac[1] << 8) + (u32)(mac[2] | mac[3] << 8) +
              (u32)(mac[4] | mac[5] << 8);
  Step(w);
  w->measuredChannel = 0;
  w->lowestBusy = BUSY_START;
  w->quietChannels = 0;
  w->state = WH_SYSSTATE_BUSY;
  if (MeasureFrom(1)) return TRUE;
  // MeasureFrom has already recorded a more exact code and set the error state, so that code stays
  // in place.
  ReportError(WH_ERRCODE_MEASURE_FAILED);
  return FALSE;
}

// Returns the helper to idle and picks one of the quietest channels at random. Returns 0 if no
// channel was recorded.
u16 WH_GetMeasureChannel(void) {
  WmInfo *w = W();
  if (!w) return 0;
  w->state = WH_SYSSTATE_IDLE;
  u32 count = 0, highest = 0;
  for (u32 c = 1; c <= CHANNELS; c++)
    if (w->quietChannels & (1u << (c - 1))) {
      count++;
      highest = c;
    }
  u16 chosen = (u16)highest;
  if (count >= 2) {
    // Scales the low byte of the random state to an index from 0 to count - 1. With two quiet
    // channels, 100 gives 0 and 128 gives 1.
    const u32 n = (count * (Step(w) & 0xFF)) >> 8;
    u32 seen = 0;
    // seen advances only on quiet channels, because the mask test comes first. For 0x1040, index 1
    // therefore selects channel 13.
    for (u32 c = 1; c <= CHANNELS; c++)
      if ((w->quietChannels & (1u << (c - 1))) && seen++ == n) {
        chosen = (u16)c;
        break;
      }
  }
  w->measuredChannel = chosen;
  return chosen;
}

// ---------------------------------------------------------------- MP and data sharing

static BOOL IsDataSharingMode(u16 mode) {
  return mode == WH_CONNECTMODE_DS_PARENT || mode == WH_CONNECTMODE_DS_CHILD;
}
// Everything but the two child modes counts as a parent, including WH_CONNECTMODE_KS_PARENT.
static BOOL IsParentMode(u16 mode) { return mode != WH_CONNECTMODE_MP_CHILD && mode != WH_CONNECTMODE_DS_CHILD; }
static void FinalizeAgain(void);

static void OnMPStarted(void *arg) {
  WmInfo *w = W();
  if (!w) return;
  const u16 code = Code(arg);
  const BOOL parent = IsParentMode(w->mode);
  if (code != WM_ERRCODE_SUCCESS) {
    // A child's transient MP errors pass.
    if (!parent && (code == 9 || code == 13 || code == 15)) return;
    Fail(code);
    return;
  }
  // Other notices reach this callback too; only the start of MP moves the helper on.
  if (Get16(arg, MP_RES_STATE) != WM_STATECODE_MP_START) return;
  if (!IsDataSharingMode(w->mode)) {
    w->state = WH_SYSSTATE_CONNECTED;
    return;
  }
  const u32 machines = QJL_NetGetMaxConnectNum();
  // Builds one bit per machine, parent included: 4 machines give 0x000F. The cap at 16 keeps the
  // shift in range and gives 0xFFFF.
  const u16 aids = (u16)((1u << (machines > 16 ? 16 : machines)) - 1);
  const u16 rc = WM_StartDataSharing(w->dsInfo, WH_DS_PORT, aids, (u16)QJL_NetGetMaxSendSize(),
                                     QJL_NetGetGameCommandBase() != SKIP_BASE);
  if (rc == WM_ERRCODE_SUCCESS) {
    w->state = WH_SYSSTATE_DATASHARING;
    return;
  }
  // A parent rests in the error state for its caller to handle, while a child starts its own way
  // out through FinalizeAgain.
  if (parent) {
    Fail(rc);
  } else {
    ReportError(rc);
    FinalizeAgain();
  }
}

// Replaces the buffers with ones sized for the current connection, so it must run after the
// manager has started the parent or joined one. A buffer left by a half-failed allocation stays in
// the record for FreeMPBuffers.
static BOOL StartMP(WmInfo *w) {
  const u32 recv = WM_GetMPReceiveBufferSize(), send = WM_GetMPSendBufferSize();
  FreeMPBuffers(w);
  w->recvBuf = (u16 *)allocConfigVQHSoftwareFeature(w->heap, recv + BUF_EXTRA, __FILE_NAME__, __LINE__);
  w->sendBuf = (u16 *)allocConfigVQHSoftwareFeature(w->heap, send + BUF_EXTRA, __FILE_NAME__, __LINE__);
  w->recvSize = (s32)recv;
  w->sendSize = (s32)send;
  if (!w->recvBuf || !w->sendBuf) {
    Fail(WM_ERRCODE_FAILED);
    return FALSE;
  }
  const u16 frequency = QJL_NetGetGameCommandBase() == SKIP_BASE ? 1 : 2;
  const u16 rc = WM_StartMP(OnMPStarted, w->recvBuf, (u16)recv, w->sendBuf, (u16)send, frequency);
  if (Taken(rc)) return TRUE;
  Fail(rc);
  return FALSE;
}

// ---------------------------------------------------------------- parent

static void OnParent(void *arg) {
  WmInfo *w = W();
  if (!w) return;
  if (Code(arg) != WM_ERRCODE_SUCCESS) {
    Fail(Code(arg));
    return;
  }
  const u16 aid = Get16(arg, PARENT_RES_AID);
  switch (Get16(arg, RES_STATE)) {
  case WM_STATECODE_PARENT_START:
    // Set before StartMP, so that a failure there can still replace it with the error state.
    w->state = WH_SYSSTATE_CONNECTED;
    StartMP(w);
    break;
  case WM_STATECODE_BEACON_SENT:
    w->beaconsSent++;
    break;
  case WM_STATECODE_CONNECTED: {
    if (aid == 0 || aid >= 16) break;  // not a child's id
    // A refused child is disconnected before its bit is set, so the bitmap and the connect
    // callback never learn of it.
    if (w->connectFilter && !w->connectFilter(aid)) {
      WM_Disconnect(nullptr, aid);
      break;
    }
    const u16 bit = (u16)(1u << aid);
    w->bitmap |= bit;
    if (w->connectCallback) w->connectCallback(aid, bit);
    break;
  }
  case WM_STATECODE_DISCONNECTED:
  case WM_STATECODE_DISCONNECTED_FROM_MYSELF: {
    if (aid >= 16) break;
    const u16 bit = (u16)(1u << aid);
    // Only children recorded in the bitmap are cleaned up, so a refused child or a repeated notice
    // does not disturb the pipe code.
    if (!(w->bitmap & bit)) break;
    w->bitmap &= (u16)~bit;
    NetWhpipe_StopIfLocked();
    NetHandle_Forget(aid);
    NetHandle_RequestReply(aid);
    break;
  }
  default:
    break;
  }
}

// Second step of WH_ParentConnect: with the parameters accepted, the parent is started and the
// bitmap goes back to holding only itself.
static void OnParentParameter(void *arg) {
  WmInfo *w = W();
  if (!w) return;
  if (Code(arg) != WM_ERRCODE_SUCCESS) {
    Fail(Code(arg));
    return;
  }
  const u16 rc = WM_StartParent(OnParent);
  if (!Taken(rc)) {
    Fail(rc);
    return;
  }
  w->aid = 0;
  w->bitmap = 1;
}

// Fills in the parent's parameters and starts the chain through OnParentParameter, OnParent and
// OnMPStarted. The game id and user information must be set beforehand, as they are read here.
BOOL WH_ParentConnect(u16 mode, u16 tgid, u16 channel, u16 maxChildren) {
  WmInfo *w = W();
  if (!w) return FALSE;
  w->beaconsSent = 0;
  w->mode = mode;
  w->state = WH_SYSSTATE_BUSY;
  u8 *pp = w->parentParam;
  const u32 maxSend = QJL_NetGetMaxSendSize();
  u32 parentSize = QJL_NetGetParentPacketSize();
  // Without a configured size, the parent's packet has room for one send from each machine plus 4
  // bytes: 12 bytes and 4 machines give 52.
  if (parentSize == 0) parentSize = maxSend * QJL_NetGetMaxConnectNum() + 4;
  wm_set<const void *>(pp, WM_PP_INFO, w->userInfo);
  wm_set<u16>(pp, WM_PP_INFO_LEN, w->userInfoLength);
  wm_set<u32>(pp, WM_PP_GGID, w->ggid);
  wm_set<u16>(pp, WM_PP_TGID, tgid);
  wm_set<u16>(pp, WM_PP_ENTRY, 1);
  wm_set<u16>(pp, WM_PP_MAX_ENTRY, maxChildren);
  wm_set<u16>(pp, WM_PP_MB, 0);
  wm_set<u16>(pp, WM_PP_KS, mode == WH_CONNECTMODE_KS_PARENT ? 1 : 0);
  wm_set<u16>(pp, WM_PP_CS, 0);
  wm_set<u16>(pp, WM_PP_BEACON_PERIOD, WM_GetDispersionBeaconPeriod());
  wm_set<u16>(pp, WM_PP_CHANNEL, channel);
  wm_set<u16>(pp, WM_PP_PARENT_MAX, (u16)parentSize);
  wm_set<u16>(pp, WM_PP_CHILD_MAX, (u16)maxSend);
  if (mode != WH_CONNECTMODE_MP_PARENT && mode != WH_CONNECTMODE_KS_PARENT && mode != WH_CONNECTMODE_DS_PARENT)
    return FALSE;
  const u16 rc = WM_SetParentParameter(OnParentParameter, pp);
  if (Taken(rc)) return TRUE;
  Fail(rc);
  return FALSE;
}

// ---------------------------------------------------------------- scanning and child

static BOOL StartChild(void);
static BOOL ScanStep(void);

// A parent this helper may join: its game information is whole, names this
// group and allows entry.
static BOOL DescriptionFits(const WmInfo *w, const u8 *desc) {
  const u16 length = Get16(desc, WM_BSS_GINFO_LEN);
  if (length < GINFO_MIN || length > GINFO_MAX) return FALSE;
  const u8 *gi = desc + WM_BSS_GINFO;
  // The announced length must equal the user part plus the 16 fixed bytes, so 8 user bytes require
  // a length of 24.
  if (length != gi[WM_GI_USER_LEN] + GINFO_MIN) return FALSE;
  if (Get16(gi, WM_GI_MAGIC) != 1) return FALSE;
  if (wm_get<u32>(gi, WM_GI_GGID) != w->ggid) return FALSE;
  // The low two bits must be exactly 01; a value of 3 is refused although its entry bit is set.
  return (gi[WM_GI_ATTR] & 3) == 1;
}

static void EndScanNow(WmInfo *w);

// Handles the result of one scan step. It sets the countdown that makes WH_UpdateScan issue the
// next step, or ends the scan when a wanted parent is found or an end was requested.
static void OnScan(void *arg) {
  WmInfo *w = W();
  if (!w) return;
  w->scanResults++;
  if (Code(arg) != WM_ERRCODE_SUCCESS) {
    Fail(Code(arg));
    return;
  }
  // WH_EndScan has moved the state on, and this result is the point where the scan can really be
  // ended. Clearing autoConnect makes OnEndScan stop at idle.
  if (w->state != WH_SYSSTATE_SCANNING) {
    w->autoConnect = 0;
    EndScanNow(w);
    return;
  }
  w->scanCountdown = (s16)w->scanTime;
  if (Get16(arg, RES_STATE) != WM_STATECODE_PARENT_FOUND) {
    WihXnc_OnParentNotFound();
    return;
  }
  // Descriptors past the scan buffer's room are not the manager's.
  u32 count = Get16(arg, SCAN_RES_COUNT);
  if (count > (u32)WH_SCAN_BUF_SIZE / (u32)WM_BSS_DESC_SIZE) count = (u32)WH_SCAN_BUF_SIZE / (u32)WM_BSS_DESC_SIZE;
  const u8 *descs = (const u8 *)wm_ptr(arg, SCAN_RES_DESCS);
  BOOL wanted = FALSE;
  for (u32 i = 0; descs && i < count; i++) {
    // Each description is copied over the last, so breaking out at a wanted parent leaves exactly
    // that one for StartChild to join.
    std::memcpy(w->connectTarget, descs + i * WM_BSS_DESC_SIZE, WM_BSS_DESC_SIZE);
    const u16 level = 0;
    WihXnc_SetBestLinkLevel(level);
    // Called for every description examined, before the fit test, so it also sees parents of other
    // groups.
    if (w->scanInfoCallback) w->scanInfoCallback(w->connectTarget, w, level, i);
    if (!DescriptionFits(w, w->connectTarget)) continue;
    QJL_ASSERT(w->scanCallback);
    if (w->scanCallback && w->scanCallback(w->connectTarget)) {
      wanted = TRUE;
      if (w->autoConnect) break;
    }
  }
  if (w->autoConnect && wanted) {
    w->scanCountdown = 0;
    EndScanNow(w);
  }
}

// The scan is over. The helper rests at idle, or goes on to join the parent held in connectTarget.
static void OnEndScan(void *arg) {
  WmInfo *w = W();
  if (!w) return;
  w->endScanRequested = 0;
  if (Code(arg) != WM_ERRCODE_SUCCESS) {
    Fail(Code(arg));
    return;
  }
  w->state = WH_SYSSTATE_IDLE;
  if (w->autoConnect) {
    w->autoConnect = 0;
    if (!StartChild()) SetState(WH_SYSSTATE_ERROR);
  }
}

// The state and flag are set before the request, so that OnEndScan, which resets both, has the
// last word.
static void EndScanNow(WmInfo *w) {
  w->scanCountdown = -1;
  w->state = WH_SYSSTATE_BUSY;
  w->endScanRequested = 1;
  const u16 rc = WM_EndScan(OnEndScan);
  if (!Taken(rc)) Fail(rc);
}

// Issues one scan on one channel. Missing radio or channels are only recorded here; the callers
// set the error state.
static BOOL ScanStep(void) {
  WmInfo *w = W();
  if (!w) return FALSE;
  const u16 allowed = WM_GetAllowedChannel();
  if (allowed == ALL_CHANNELS) {
    ReportError(WH_ERRCODE_NO_RADIO);
    return FALSE;
  }
  if (allowed == 0) {
    ReportError(WH_ERRCODE_NOT_ALLOWED_CHANNEL);
    return FALSE;
  }
  u16 mask = wm_get<u16>(w->scanParam, 10);
  if (w->fixedChannel >= 1 && w->fixedChannel <= CHANNELS) {
    mask = (u16)(1u << (w->fixedChannel - 1));
  } else {
    // Finds the channel of the previous step from its mask bit, then moves to the next allowed
    // one, wrapping after 16. With 0x1041 allowed, channel 7 is followed by 13 and 13 by 1.
    u32 c = 1;
    while (c <= CHANNELS && !(mask & (1u << (c - 1)))) c++;
    for (u32 tries = 0; tries < CHANNELS; tries++) {
      c = c >= CHANNELS ? 1 : c + 1;
      if (allowed & (1u << (c - 1))) break;
    }
    mask = (u16)(1u << (c - 1));
  }
  wm_set<u16>(w->scanParam, 10, mask);
  wm_set<void *>(w->scanParam, 0, w->scanBuf);
  wm_set<u16>(w->scanParam, 8, (u16)WH_SCAN_BUF_SIZE);
  wm_set<u16>(w->scanParam, 12, WM_GetDispersionScanPeriod());
  wm_set<u16>(w->scanParam, 20, 1);
  wm_set<u16>(w->scanParam, 22, 0);
  return Taken(WM_StartScanEx(OnScan, w->scanParam));
}

// Starts a scan that repeats through WH_UpdateScan until ended. The callback decides which fitting
// parents are wanted.
BOOL WH_StartScan(WHScanFunc callback, const u8 *target, u16 channel) {
  WmInfo *w = W();
  if (!w) return FALSE;
  w->state = WH_SYSSTATE_SCANNING;
  w->scanCallback = callback;
  w->fixedChannel = channel;
  w->autoConnect = 0;
  w->scanResults = 0;
  w->scanCountdown = -2;  // the first step is out
  // The first step moves from channel 16 to the first allowed one.
  wm_set<u16>(w->scanParam, 10, (u16)(1u << (CHANNELS - 1)));
  if (target) std::memcpy(w->scanParam + 14, target, 6);
  else std::memset(w->scanParam + 14, 0xFF, 6);
  if (ScanStep()) return TRUE;
  SetState(WH_SYSSTATE_ERROR);
  return FALSE;
}

// Scans and joins the first wanted parent. WH_StartScan clears the scan callback here, so the
// caller must supply one through WH_SetScanCallback after this returns; without it no parent is
// chosen.
BOOL WH_ChildConnectAuto(u16 mode, const u8 *target, u16 channel) {
  WmInfo *w = W();
  if (!w) return FALSE;
  w->mode = mode;
  if (!WH_StartScan(nullptr, target, channel)) return FALSE;
  // Must follow WH_StartScan, which clears the flag.
  w->autoConnect = 1;
  return TRUE;
}

// Only requests the end: the state turns busy, and the next scan result makes OnScan issue the
// real request. TRUE therefore does not mean the scan has stopped.
BOOL WH_EndScan(void) {
  WmInfo *w = W();
  if (!w || w->state != WH_SYSSTATE_SCANNING) return FALSE;
  // A completion arriving between the countdown test and the state change could otherwise act on a
  // half-made request.
  const OSIntrMode was = OS_DisableInterrupts();
  // Between steps no result would come to end the scan: start one more.
  if (w->scanCountdown > 0) ScanStep();
  w->scanCountdown = -1;
  w->autoConnect = 0;
  w->endScanRequested = 1;
  w->state = WH_SYSSTATE_BUSY;
  OS_RestoreInterrupts(was);
  return TRUE;
}

// Meant to be called once a frame. With a scan time of 3, the third call after a result issues the
// next step.
void WH_UpdateScan(void) {
  WmInfo *w = W();
  if (!w || w->scanCountdown < 0) return;
  if (w->scanCountdown > 0) {
    if (w->state == WH_SYSSTATE_SCANNING) w->scanCountdown--;
    else w->scanCountdown = 0;
    if (w->scanCountdown > 0) return;
  }
  if (w->state != WH_SYSSTATE_SCANNING || w->scanPaused) {
    // While paused, the countdown is held at 1, so scanning resumes on the first call after the
    // pause ends.
    w->scanCountdown = 1;
    return;
  }
  w->scanCountdown = -2;  // the step is out; its result sets the countdown again
  if (!ScanStep()) SetState(WH_SYSSTATE_ERROR);
}

// Receives the notices of a child's connection, from joining to its loss.
static void OnChild(void *arg) {
  WmInfo *w = W();
  if (!w) return;
  const u16 code = Code(arg);
  if (code != WM_ERRCODE_SUCCESS) {
    ReportError(code);
    // A plain failure gets a state of its own, so callers can tell a failed join from other
    // errors.
    SetState(code == WM_ERRCODE_FAILED ? WH_SYSSTATE_CONNECT_FAIL : WH_SYSSTATE_ERROR);
    return;
  }
  switch (Get16(arg, RES_STATE)) {
  case WM_STATECODE_CONNECTED: {
    w->state = WH_SYSSTATE_CONNECTED;
    if (!StartMP(w)) w->state = WH_SYSSTATE_BUSY;
    w->aid = Get16(arg, RES_AID);
    // The bit is 0 for an id of 16 or more, which has no place in a 16-bit mask.
    if (w->connectCallback) w->connectCallback(w->aid, (u16)(w->aid < 16 ? 1u << w->aid : 0));
    break;
  }
  case WM_STATECODE_CONNECT_START:
  case 8:
  case WM_STATECODE_DISCONNECTED_FROM_MYSELF:
    break;
  case WM_STATECODE_DISCONNECTED:
    // Recording this makes a later WH_Finalize reset instead of attempting an orderly end with the
    // lost parent.
    ReportError(WH_ERRCODE_DISCONNECTED);
    SetState(WH_SYSSTATE_ERROR);
    break;
  default:
    SetState(WH_SYSSTATE_ERROR);
    break;
  }
}

static BOOL StartChild(void) {
  WmInfo *w = W();
  if (!w) return FALSE;
  // Already joined, so nothing is requested and no callback will follow.
  if (w->state == WH_SYSSTATE_CONNECTED || w->state == WH_SYSSTATE_DATASHARING) return TRUE;
  w->state = WH_SYSSTATE_BUSY;
  const u16 rc = WM_StartConnectEx(OnChild, w->connectTarget, w->ssid, 1, 0);
  if (Taken(rc)) return TRUE;
  Fail(rc);
  return FALSE;
}

// ---------------------------------------------------------------- data

static void OnSent(void *arg) {
  const u16 code = Code(arg);
  // The caller's function travelled through the manager as the request's argument, so each send
  // carries its own.
  WHSentFunc sent = (WHSentFunc)wm_ptr(arg, WM_PS_ARG);
  if (code == WM_ERRCODE_SUCCESS) {
    if (sent) sent(TRUE);
  } else if (code == 15) {
    if (sent) sent(FALSE);
  } else {
    // Other codes are recorded without calling the sender's function, so a caller must not depend
    // on one call per send.
    ReportError(code);
  }
}

// Refused while there is nobody to send to: id 0 with bitmap 1 is a parent alone, while bitmap 5
// means child 2 is present. TRUE means queued, and the outcome goes to the callback.
BOOL WH_SendData(const void *data, u16 size, WHSentFunc sent) {
  WmInfo *w = W();
  if (!w || (w->aid == 0 && (w->bitmap & ~1u) == 0)) return FALSE;
  return Taken(WM_SetMPDataToPortEx(OnSent, (void *)sent, data, size, 0xFFFF, WH_MP_PORT, SEND_PRIORITY));
}

static void OnPort(void *arg) {
  WmInfo *w = W();
  if (!w) return;
  if (Code(arg) != WM_ERRCODE_SUCCESS) {
    ReportError(Code(arg));
    return;
  }
  const u16 aid = Get16(arg, WM_PN_AID);
  switch (Get16(arg, WM_PN_STATE)) {
  case WM_STATECODE_PORT_RECV:
    if (w->receiver) w->receiver(aid, wm_ptr(arg, WM_PN_DATA), Get16(arg, WM_PN_LENGTH), nullptr);
    break;
  case WM_STATECODE_DISCONNECTED:
    // Null data with length 0 tells the receiver that this machine has left.
    if (w->receiver) w->receiver(aid, nullptr, 0, nullptr);
    break;
  default:
    break;
  }
}

BOOL WH_StepDS(const void *own) {
  WmInfo *w = W();
  if (!w) return FALSE;
  const u16 rc = WM_StepDataSharing(w->dsInfo, own, w->receiveSet);
  if (rc == WM_ERRCODE_SUCCESS) return TRUE;
  // A missing data set or child simply means there is nothing to read this time. Recording it
  // would make WH_Finalize choose a reset over an orderly end.
  if (rc != WM_ERRCODE_NO_DATASET && rc != WM_ERRCODE_NO_CHILD) ReportError(rc);
  return FALSE;
}

// ---------------------------------------------------------------- finalise and reset

static void OnReset(void *arg) {
  if (Code(arg) == WM_ERRCODE_SUCCESS) {
    SetState(WH_SYSSTATE_IDLE);
    if (W()) W()->aid = 0, W()->bitmap = 1;
  } else {
    Fail(Code(arg));
  }
}

// The way out of error states. Data sharing is ended first, and OnReset brings the helper back to
// idle. A reset the manager will not take leaves no further recovery here, so it aborts.
void WH_Reset(void) {
  WmInfo *w = W();
  if (!w) return;
  if (w->state == WH_SYSSTATE_DATASHARING) {
    const u16 rc = WM_EndDataSharing(w->dsInfo);
    if (rc != WM_ERRCODE_SUCCESS) ReportError(rc);
  }
  w->state = WH_SYSSTATE_BUSY;
  if (!Taken(WM_Reset(OnReset))) QJL_NetErrAbort();
}

static void OnParentEnded(void *arg) {
  if (Code(arg) == WM_ERRCODE_SUCCESS) SetState(WH_SYSSTATE_IDLE);
  else {
    ReportError(Code(arg));
    WH_Reset();
  }
}
// A parent closes in order: data sharing, MP, then the parent itself. A failure at either of the
// last two steps falls back to WH_Reset.
static void OnParentMPEnded(void *arg) {
  if (Code(arg) != WM_ERRCODE_SUCCESS) {
    ReportError(Code(arg));
    WH_Reset();
    return;
  }
  if (!Taken(WM_EndParent(OnParentEnded))) WH_Reset();
}
static void OnChildDisconnected(void *arg) {
  if (Code(arg) == WM_ERRCODE_SUCCESS) {
    SetState(WH_SYSSTATE_IDLE);
    if (W()) W()->aid = 0, W()->bitmap = 1;
  } else {
    ReportError(Code(arg));
    WH_Reset();
  }
}
static void OnChildMPEnded(void *arg) {
  if (Code(arg) != WM_ERRCODE_SUCCESS) {
    ReportError(Code(arg));
    FinalizeAgain();
    return;
  }
  // Id 0 is the parent, the one machine a child is connected to.
  if (!Taken(WM_Disconnect(OnChildDisconnected, 0))) WH_Reset();
}

// A failed child end tries the finalise again from the top.
static void FinalizeAgain(void) {
  // The state is busy by now, and WH_Finalize returns FALSE for busy when no error is recorded, so
  // it is changed first.
  if (W()) W()->state = WH_SYSSTATE_ERROR;
  WH_Finalize();
}

// Starts the return to idle by the route the current state and mode require. FALSE means a request
// is still running and the caller should try again; TRUE does not mean finished, so callers still
// poll for idle.
BOOL WH_Finalize(void) {
  WmInfo *w = W();
  if (!w || w->state == WH_SYSSTATE_IDLE) return TRUE;
  // After an error the session cannot be relied on to close step by step, so this comes before the
  // busy check and resets even then.
  if (w->lastError) {
    WH_Reset();
    return TRUE;
  }
  switch (w->state) {
  case WH_SYSSTATE_BUSY:
    return FALSE;
  case WH_SYSSTATE_SCANNING:
    if (!WH_EndScan()) WH_Reset();
    return TRUE;
  default:
    break;
  }
  if (w->endScanRequested) return TRUE;
  if (w->state == WH_SYSSTATE_CONNECTED || w->state == WH_SYSSTATE_DATASHARING) {
    w->state = WH_SYSSTATE_BUSY;
    u16 rc = WM_ERRCODE_OPERATING;
    switch (w->mode) {
    case WH_CONNECTMODE_DS_PARENT:
      // Data sharing runs on top of MP, so it is stopped before MP is ended.
      WM_EndDataSharing(w->dsInfo);
      [[fallthrough]];
    case WH_CONNECTMODE_MP_PARENT:
    case WH_CONNECTMODE_KS_PARENT:
      rc = WM_EndMP(OnParentMPEnded);
      break;
    case WH_CONNECTMODE_DS_CHILD:
      WM_EndDataSharing(w->dsInfo);
      [[fallthrough]];
    case WH_CONNECTMODE_MP_CHILD:
      rc = WM_EndMP(OnChildMPEnded);
      break;
    default:
      return TRUE;
    }
    if (!Taken(rc)) WH_Reset();
    return TRUE;
  }
  WH_Reset();
  return TRUE;
}

} // namespace QZ_NS

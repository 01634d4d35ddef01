// The local wireless helper. Every request marks the helper busy and counts
// as taken when the manager answers "operating"; the manager's callback goes
// on with the next request or settles the state. Nothing here waits: the
// wireless pipe polls WH_GetSystemState once a frame.
#include "m1/wih.h"

#include <cstring>

#include "base/machine_mem.h"
#include "m1/assert.h"
#include "m1/net_handle.h"
#include "m1/net_whpipe.h"
#include "m1/qjl_net.h"
#include "os/os_system.h"
#include "os/os_thread.h"
#include "os/os_tick.h"
#include "wm/wm.h"

namespace QZ_NS {

namespace {

// Drives the wireless manager through chains of asynchronous requests, with all progress kept in
// one work block, sWh. A parent sets its parameters, starts and then opens MP; a child scans, ends
// the scan, connects and then opens MP. Both arrive at CONNECTED, or at DATASHARING in the data
// sharing modes. WH_StateIn functions issue a request and WH_StateOut callbacks take its result,
// while state tells callers how far things are and error holds a code that sends WH_Finalize to a
// reset. WH_Initialize comes first, and WH_Release follows once WH_End has stopped the manager.
enum : u32 {
  CHILD_USER_SIZE = 24,
  SCAN_PARAM_SIZE = 64,
  NO_CHANNEL_INFO = 0x8000,
  CHANNELS = 16,
  BUSY_START = 101,
  DMA_NO = 2,
  BUF_EXTRA = 32,
  GINFO_MIN = 16,
  GINFO_MAX = 128,
  // The scan parameters: buffer, its size, channel mask, period, MAC filter
  // and the two further fields.
  SP_BUF = 0,
  SP_BUF_SIZE = 8,
  SP_CHANNELS = 10,
  SP_PERIOD = 12,
  SP_MAC = 14,
  SP_FIELD1 = 20,
  SP_FIELD2 = 22,
  // Result records: the code at 2, the state code at 8 (MP results at 4),
  // a joined machine's id at 10 (a parent's notice at 16), a scan's count
  // and descriptions at 14 and 16, a measurement's channel and ratio.
  RES_CODE = 2,
  RES_STATE = 8,
  RES_AID = 10,
  PARENT_RES_AID = 16,
  MP_RES_STATE = 4,
  SCAN_RES_COUNT = 14,
  SCAN_RES_DESCS = 16,
  MEASURE_RES_CHANNEL = 8,
  MEASURE_RES_RATIO = 10,
  // The manager's transient MP errors a child lets pass.
  MP_ERR_9 = 9,
  MP_ERR_13 = 13,
  MP_ERR_15 = 15,
};

// The leading buffers are handed to the manager, which works in them while requests are out, so
// the block may not move or be freed before the manager has stopped. Their alignas(32) holds
// because WH_Initialize takes the block from the 32-byte aligned allocator.
struct WhWork {
  alignas(32) u8 parentParam[WM_PARENT_PARAM_SIZE];
  alignas(32) u8 systemBuf[WM_SYSTEM_BUF_SIZE];
  alignas(32) u8 parentDesc[WH_BSS_DESC_SIZE];
  alignas(32) u8 scanBuf[WH_SCAN_BUF_SIZE];
  alignas(32) u8 scanParam[SCAN_PARAM_SIZE];
  alignas(32) u8 dsInfo[WM_DS_INFO_SIZE];
  alignas(32) u8 dsRecv[WM_DS_SET_SIZE];
  u16 *sendBuf;
  u16 *recvBuf;
  s32 state;
  u16 mode;
  WHEndFunc endCallback;
  WHReceiver receiver;
  WHJudgeFunc connectFilter;
  WHConnectFunc connectCallback;
  WHScanInfoFunc scanInfoCallback;
  WHScanFunc scanCallback;
  s32 sendSize, recvSize;
  // Written through ReportError or by the indication callback, and zeroed only with the whole
  // block in WH_Initialize. A nonzero value makes WH_Finalize reset instead of closing down step
  // by step.
  s32 error;
  u32 random;
  u16 beaconCount;
  // 0 on a parent, the id given by the manager on a connected child.
  u16 aid;
  // Bit n stands for machine n, and bit 0, the parent, is set from the start. A parent with
  // children 1 and 3 holds 1 + 2 + 8 = 11.
  u16 bitmap;
  u16 measuredChannel;
  u16 lowestBusy;
  u16 leastBusy;
  u16 fixedChannel;
  // When 1, the first accepted parent ends the scan and WH_StateOutEndScan goes on to connect to
  // it.
  u16 connectAfterHit;
  u16 scanCallbacks;
  // Calls of WH_UpdateScan left until the next scan request. 0 means nothing is due, because a
  // request is out or no scan runs; WH_EndScan stores -1 so that none follows.
  s16 restartCountdown;
  HeapID heap;
  u16 scanInterval;
  u8 childUser[CHILD_USER_SIZE];
  u8 scanPaused;
  u8 endingScan;
  u32 ggid;
  // Only the pointer is kept, so the caller's data has to stay valid until WH_ParentConnect copies
  // it into parentInfo.
  const void *userInfo;
  u16 userInfoLength;
  // The manager reads what a request hands it on its own thread until the
  // request's callback: the parent parameters and their game info are this
  // work's own copies, and neither they nor the manager's game info buffer
  // are written again while their request is out.
  alignas(4) u8 parentInfo[WM_GAMEINFO_USER_MAX];
  u8 parentParamOut;
  u8 gameInfoOut;
};

} // namespace

// Null before WH_Initialize and after WH_Release. The callbacks test it too, in case a result
// arrives once the block is gone.
QZ_OVLBSS(0014) static WhWork *sWh;

static u16 Get16(const void *r, u32 off) { return wm_get<u16>(r, off); }
static u16 Code(void *arg) { return Get16(arg, RES_CODE); }
static BOOL Taken(u16 rc) { return rc == WM_ERRCODE_OPERATING; }
// One step of a linear congruential generator; the unsigned arithmetic wraps at 32 bits, and the
// new value is both kept and returned.
static u32 Advance(WhWork *w) { return w->random = w->random * 69069u + 12345u; }
static const QJL_NetInitParam *Init() {
  QJL_Net *n = QJL_NetGetSys();
  return n ? &n->init : nullptr;
}
static u32 ServiceId() { return Init() ? Init()->serviceId : 0; }

// Drops codes once the state is ERROR or FATAL, so the code that led there survives. It therefore
// has to run before the state is set, the order Fail keeps.
static void ReportError(s32 code) {
  if (sWh && sWh->state != WH_SYSSTATE_ERROR && sWh->state != WH_SYSSTATE_FATAL) sWh->error = code;
}
static void SetState(s32 s) {
  if (sWh) sWh->state = s;
}
static void Fail(s32 code) {
  ReportError(code);
  SetState(WH_SYSSTATE_ERROR);
}

// ---------------------------------------------------------------- start and end

static void WH_IndicationCallback(void *arg) {
  if (Code(arg) == WM_ERRCODE_FIFO_ERROR) {
    SetState(WH_SYSSTATE_ERROR);
    // Stored directly because ReportError would drop the code now that the line above has set the
    // state to ERROR.
    if (sWh) sWh->error = WH_ERRCODE_FATAL;
  }
}

static void WH_StateOutSetLifeTime(void *) { SetState(WH_SYSSTATE_IDLE); }

static void CallEnd(BOOL ok) {
  if (sWh && sWh->endCallback) sWh->endCallback(ok);
}

// A failure at this stage is FATAL rather than ERROR, and the helper counts as IDLE only once the
// indication callback is installed too.
static void WH_StateOutInitialize(void *arg) {
  if (!sWh) return;
  if (Code(arg) != WM_ERRCODE_SUCCESS) {
    ReportError(Code(arg));
    SetState(WH_SYSSTATE_FATAL);
    CallEnd(FALSE);
    return;
  }
  const u16 rc = WM_SetIndCallback(WH_IndicationCallback);
  if (rc != WM_ERRCODE_SUCCESS) {
    ReportError(rc);
    SetState(WH_SYSSTATE_FATAL);
    CallEnd(FALSE);
    return;
  }
  SetState(WH_SYSSTATE_IDLE);
  WM_SetLifeTime(WH_StateOutSetLifeTime, 0xFFFF, 40, 5, 40);
  CallEnd(TRUE);
}

// TRUE means only that the request was taken; IDLE or FATAL follows from the callback. FALSE comes
// at once if a block already exists. When the manager refuses, the block stays allocated in state
// FATAL until WH_Release frees it.
BOOL WH_Initialize(HeapID heap, WHEndFunc, BOOL listening) {
  if (sWh) return FALSE;
  WhWork *w = (WhWork *)allocConfigVQHSoftwareFeature(heap, sizeof(WhWork), __FILE_NAME__, __LINE__);
  if (!w) return FALSE;
  std::memset(w, 0, sizeof *w);
  sWh = w;
  w->scanInterval = 1;
  w->bitmap = 1;
  w->heap = heap;
  // Set before the request goes out, so that an early callback's result is not overwritten with
  // BUSY.
  w->state = WH_SYSSTATE_BUSY;
  const u16 rc = listening ? WM_InitializeForListening(w->systemBuf, WH_StateOutInitialize, DMA_NO, 0)
                           : WM_Initialize(w->systemBuf, WH_StateOutInitialize, DMA_NO);
  if (Taken(rc)) return TRUE;
  ReportError(rc);
  SetState(WH_SYSSTATE_FATAL);
  return FALSE;
}

static void FreeMPBuffers(WhWork *w) {
  if (w->sendBuf) QJL_NetFreeAligned32(w->sendBuf);
  if (w->recvBuf) QJL_NetFreeAligned32(w->recvBuf);
  // Cleared so that a later call, from StartMP or WH_Release, does not free the same buffers
  // twice.
  w->sendBuf = w->recvBuf = nullptr;
}

// The MP buffers are separate blocks known only through sWh, so they go before the work block
// does.
void WH_Release(void) {
  if (!sWh) return;
  FreeMPBuffers(sWh);
  QJL_NetFreeAligned32(sWh);
  sWh = nullptr;
}

static void WH_StateOutEnd(void *arg) {
  const BOOL ok = Code(arg) == WM_ERRCODE_SUCCESS;
  SetState(ok ? WH_SYSSTATE_STOP : WH_SYSSTATE_FATAL);
  CallEnd(ok);
}

BOOL WH_End(WHEndFunc callback) {
  if (!sWh) return FALSE;
  sWh->endCallback = callback;
  sWh->state = WH_SYSSTATE_BUSY;
  if (Taken(WM_End(WH_StateOutEnd))) return TRUE;
  SetState(WH_SYSSTATE_ERROR);
  return FALSE;
}

// ---------------------------------------------------------------- settings and queries

void WH_SetGgid(u32 ggid) {
  if (sWh) sWh->ggid = ggid;
}
void WH_SetUserGameInfo(const void *data, u16 length) {
  if (!sWh) return;
  sWh->userInfo = data;
  sWh->userInfoLength = length;
}
static void WH_StateOutSetGameInfo(void *arg) {
  if (sWh) sWh->gameInfoOut = 0;
  if (Code(arg) != WM_ERRCODE_SUCCESS) ReportError(Code(arg));
}
// A beacon refused while the last is out goes with the next refresh.
BOOL WH_SetGameInfo(const void *data, u16 length, u32 ggid, u16 tgid) {
  if (!sWh || (sWh->state != WH_SYSSTATE_CONNECTED && sWh->state != WH_SYSSTATE_DATASHARING)) return FALSE;
  if (sWh->gameInfoOut) return FALSE;
  if (!Taken(WM_SetGameInfo(WH_StateOutSetGameInfo, (const u16 *)data, length, ggid, tgid, 1))) return FALSE;
  // WH_StateOutSetGameInfo clears this on success and failure alike, so a failed update does not
  // hold up the next one.
  sWh->gameInfoOut = 1;
  return TRUE;
}
void WH_SetConnectFilter(WHJudgeFunc fn) {
  if (sWh) sWh->connectFilter = fn;
}
void WH_SetConnectCallback(WHConnectFunc fn) {
  if (sWh) sWh->connectCallback = fn;
}
void WH_SetScanInfoCallback(WHScanInfoFunc fn) {
  if (sWh) sWh->scanInfoCallback = fn;
}
void WH_SetScanCallback(WHScanFunc fn) {
  if (sWh) sWh->scanCallback = fn;
}
void WH_SetScanInterval(u16 frames) {
  if (sWh) sWh->scanInterval = frames;
}
void WH_SetScanPaused(BOOL paused) {
  if (sWh) sWh->scanPaused = (u8)(paused ? 1 : 0);
}
// Without an address the six bytes become 0xFF, the broadcast address, so the scan is not tied to
// one parent.
static void SetMacFilter(WhWork *w, const u8 *mac) {
  if (mac) std::memcpy(w->scanParam + SP_MAC, mac, 6);
  else std::memset(w->scanParam + SP_MAC, 0xFF, 6);
}
// Both values apply from the next scan request on, and a later BeginScan replaces them. A channel
// outside 1 to 16 lets the scan rotate through the allowed channels.
void WH_SetScanTarget(u16 channel, const u8 *mac) {
  if (!sWh) return;
  sWh->fixedChannel = channel;
  SetMacFilter(sWh, mac);
}

s32 WH_GetSystemState(void) { return sWh ? sWh->state : WH_SYSSTATE_STOP; }
s32 WH_GetLastError(void) { return sWh ? sWh->error : 0; }
u16 WH_GetAid(void) { return sWh ? sWh->aid : 0; }
u16 WH_GetBitmap(void) { return sWh ? sWh->bitmap : 0; }
u16 WH_GetBeaconCount(void) { return sWh ? sWh->beaconCount : 0; }

void *WH_GetSharedDataAdr(u16 aid) {
  return sWh ? WM_GetSharedDataAddress(sWh->dsInfo, sWh->dsRecv, aid) : nullptr;
}

BOOL WH_StepDS(const void *data) {
  if (!sWh) return FALSE;
  const u16 rc = WM_StepDataSharing(sWh->dsInfo, data, sWh->dsRecv);
  if (rc == WM_ERRCODE_SUCCESS) return TRUE;
  // A missing data set or child is an ordinary result of a step: the caller gets FALSE, but no
  // code is stored that would push WH_Finalize into a reset.
  if (rc != WM_ERRCODE_NO_DATASET && rc != WM_ERRCODE_NO_CHILD) ReportError(rc);
  return FALSE;
}

// ---------------------------------------------------------------- channel measurement

static u16 WH_StateInMeasureChannel(u16 channel);

// Adds one channel's result to the running minimum and then asks for the next allowed channel, so
// the measurement drives itself from callback to callback until no channel is left.
static void WH_StateOutMeasureChannel(void *arg) {
  WhWork *w = sWh;
  if (!w) return;
  if (Code(arg) != WM_ERRCODE_SUCCESS) {
    Fail(Code(arg));
    return;
  }
  const u16 channel = Get16(arg, MEASURE_RES_CHANNEL), ratio = Get16(arg, MEASURE_RES_RATIO);
  if (channel < 1 || channel > CHANNELS) {
    Fail(WM_ERRCODE_FAILED);
    return;
  }
  const u16 bit = (u16)(1u << (channel - 1));
  // leastBusy collects the channels that tie for the lowest ratio. Ratios of 20, 5 and 5 on
  // channels 1, 7 and 13 leave 0x40 + 0x1000 = 0x1040.
  if (ratio < w->lowestBusy) {
    w->lowestBusy = ratio;
    w->leastBusy = bit;
  } else if (ratio == w->lowestBusy) {
    w->leastBusy |= bit;
  }
  const u16 rc = WH_StateInMeasureChannel((u16)(channel + 1));
  if (rc == WH_ERRCODE_NOMORE_CHANNEL) {
    // The same return value also comes back after a failure for having no allowed channel; the
    // test keeps that ERROR from turning into a finished measurement.
    if (w->state != WH_SYSSTATE_ERROR) SetState(WH_SYSSTATE_MEASURECHANNEL);
  } else if (rc != WM_ERRCODE_OPERATING) {
    SetState(WH_SYSSTATE_ERROR);
  }
}

// The first allowed channel from `channel` upwards, measured; 24 when none is left.
static u16 WH_StateInMeasureChannel(u16 channel) {
  // Bit n - 1 stands for channel n. With 0x1041, which allows channels 1, 7 and 13, a search from
  // 2 stops at 7 and one from 14 finds none.
  const u16 allowed = WM_GetAllowedChannel();
  if (allowed == NO_CHANNEL_INFO) {
    Fail(WH_ERRCODE_NO_RADIO);
    return WH_ERRCODE_NO_RADIO;
  }
  if (allowed == 0) {
    Fail(WH_ERRCODE_NOT_ALLOWED_CHANNEL);
    return WH_ERRCODE_NOMORE_CHANNEL;
  }
  while (channel <= CHANNELS && !(allowed & (1u << (channel - 1)))) channel++;
  if (channel > CHANNELS) return WH_ERRCODE_NOMORE_CHANNEL;
  return WM_MeasureChannel(WH_StateOutMeasureChannel, 3, 17, channel, 30);
}

BOOL WH_StartMeasureChannel(void) {
  WhWork *w = sWh;
  if (!w) return FALSE;
  u8 mac[6];
  OS_GetMacAddress(mac);
  // Adds the machine's own address, in three 16-bit parts, to the frame count, so the later choice
  // among equal channels varies between machines and between starts.
  const u32 seed = OS_GetVBlankCount() + (u32)(mac[0] | mac[1] << 8) + (u32)(mac[2] | mac[3] << 8) +
                   (u32)(mac[4] | mac[5] << 8);
  w->random = seed * 69069u + 12345u;
  w->measuredChannel = 0;
  // A first ratio below 101 replaces this start value and sets the first bit in leastBusy.
  w->lowestBusy = BUSY_START;
  w->leastBusy = 0;
  w->state = WH_SYSSTATE_BUSY;
  const u16 rc = WH_StateInMeasureChannel(1);
  if (rc == WM_ERRCODE_OPERATING) return TRUE;
  // If WH_StateInMeasureChannel has already failed with a more exact code, that one stays, because
  // ReportError ignores a second.
  Fail(rc);
  return FALSE;
}

u16 WH_ChooseChannel(u16 bitmap) {
  u32 count = 0, last = 0;
  for (u32 c = 1; c <= CHANNELS; c++)
    if (bitmap & (1u << (c - 1))) {
      count++;
      last = c;
    }
  // No channel gives 0 and a single one is returned as it is, in both cases without a step of the
  // random generator.
  if (count < 2 || !sWh) return (u16)last;
  // Scales a random byte to 0 to count - 1: with three channels and a byte of 200, 600 >> 8 is 2,
  // the third. The loop below raises seen only at set bits, so n counts allowed channels and not
  // channel numbers.
  const u32 n = (count * (Advance(sWh) & 0xFF)) >> 8;
  u32 seen = 0;
  for (u32 c = 1; c <= CHANNELS; c++)
    if ((bitmap & (1u << (c - 1))) && seen++ == n) return (u16)c;
  return (u16)last;
}

// Closes the measurement by forcing the state to IDLE, so it is meant to be called once the state
// has reached MEASURECHANNEL. An empty leastBusy gives 0.
u16 WH_GetMeasureChannel(void) {
  if (!sWh) return 0;
  sWh->state = WH_SYSSTATE_IDLE;
  sWh->measuredChannel = WH_ChooseChannel(sWh->leastBusy);
  return sWh->measuredChannel;
}

// ---------------------------------------------------------------- MP and data sharing

static BOOL StartDataSharing(WhWork *w) {
  const u32 machines = QJL_NetGetMaxConnectNum();
  // One bit per machine, from bit 0 up: four machines give 0x000F. The cap at 16 makes the largest
  // mask 0xFFFF, which just fills the u16.
  const u16 aids = (u16)((1u << (machines > 16 ? 16 : machines)) - 1);
  const u16 rc = WM_StartDataSharing(w->dsInfo, WH_DS_PORT, aids, (u16)(Init() ? Init()->maxSendSize : 0),
                                     ServiceId() != 2);
  if (rc == WM_ERRCODE_SUCCESS) return TRUE;
  ReportError(rc);
  return FALSE;
}

static void WH_StateOutStartParentMP(void *arg) {
  WhWork *w = sWh;
  if (!w) return;
  if (Code(arg) != WM_ERRCODE_SUCCESS) {
    Fail(Code(arg));
    return;
  }
  // Successful MP notices other than the start leave the state as it is.
  if (Get16(arg, MP_RES_STATE) != WM_STATECODE_MP_START) return;
  if (w->mode != WH_CONNECTMODE_DS_PARENT) {
    w->state = WH_SYSSTATE_CONNECTED;
    return;
  }
  // Data sharing starts with a direct answer and no callback, so the state can move on at once.
  if (StartDataSharing(w)) w->state = WH_SYSSTATE_DATASHARING;
  else SetState(WH_SYSSTATE_ERROR);
}

// More lenient than the parent's version: three codes return with state and error untouched. If
// data sharing does not start, StartDataSharing has already stored the code, and so WH_Finalize
// takes its reset path.
static void WH_StateOutStartChildMP(void *arg) {
  WhWork *w = sWh;
  if (!w) return;
  const u16 code = Code(arg);
  if (code != WM_ERRCODE_SUCCESS) {
    if (code == MP_ERR_9 || code == MP_ERR_13 || code == MP_ERR_15) return;
    Fail(code);
    return;
  }
  if (Get16(arg, MP_RES_STATE) != WM_STATECODE_MP_START) return;
  if (w->mode != WH_CONNECTMODE_DS_CHILD) {
    w->state = WH_SYSSTATE_CONNECTED;
    return;
  }
  if (StartDataSharing(w)) w->state = WH_SYSSTATE_DATASHARING;
  else WH_Finalize();
}

// Both roads' MP start: buffers of the manager's sizes plus 32 bytes.
static BOOL StartMP(WhWork *w, WMCallbackFunc done) {
  if (w->state == WH_SYSSTATE_CONNECTED || w->state == WH_SYSSTATE_DATASHARING) return TRUE;
  // Marked before MP is running, so a second start notice returns at the test above and does not
  // free buffers the manager is using.
  w->state = WH_SYSSTATE_CONNECTED;
  // Buffers of an earlier connection are kept until this point or until WH_Release.
  FreeMPBuffers(w);
  const u32 recv = WM_GetMPReceiveBufferSize(), send = WM_GetMPSendBufferSize();
  w->recvBuf = (u16 *)allocConfigVQHSoftwareFeature(w->heap, recv + BUF_EXTRA, __FILE_NAME__, __LINE__);
  w->sendBuf = (u16 *)allocConfigVQHSoftwareFeature(w->heap, send + BUF_EXTRA, __FILE_NAME__, __LINE__);
  w->recvSize = (s32)recv;
  w->sendSize = (s32)send;
  // If only one allocation worked, its pointer stays in the block and the next FreeMPBuffers
  // releases it.
  if (!w->recvBuf || !w->sendBuf) {
    Fail(WM_ERRCODE_FAILED);
    return FALSE;
  }
  const u16 rc = WM_StartMP(done, w->recvBuf, (u16)recv, w->sendBuf, (u16)send, ServiceId() == 2 ? 1 : 2);
  if (Taken(rc)) return TRUE;
  Fail(rc);
  return FALSE;
}

// ---------------------------------------------------------------- parent road

static void WH_StateOutStartParent(void *arg) {
  WhWork *w = sWh;
  if (!w) return;
  if (Code(arg) != WM_ERRCODE_SUCCESS) {
    Fail(Code(arg));
    return;
  }
  const u16 aid = Get16(arg, PARENT_RES_AID);
  switch (Get16(arg, RES_STATE)) {
    case WM_STATECODE_PARENT_START:
      StartMP(w, WH_StateOutStartParentMP);
      break;
    case WM_STATECODE_BEACON_SENT:
      w->beaconCount++;
      break;
    case WM_STATECODE_CONNECTED: {
      if (aid == 0 || aid >= 16) break;  // not a child's id
      // A refused child is disconnected before its bit is set. A later disconnect notice for it
      // then stops at the bitmap test below, and the handles are not told of a machine they never
      // had.
      if (w->connectFilter && !w->connectFilter(arg, QJL_NetGetWork())) {
        const u16 rc = WM_Disconnect(nullptr, aid);
        if (!Taken(rc) && rc != WM_ERRCODE_SUCCESS) Fail(rc);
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
      // Passes over notices for machines that are not in the bitmap, repeated ones included. With
      // bitmap 7, the first notice for machine 2 clears bit 4 and leaves 3; a second one ends
      // here.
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

static void WH_StateOutSetParentParam(void *arg) {
  WhWork *w = sWh;
  if (!w) return;
  // Cleared before the result is examined, so WH_ParentConnect can write the parameters again
  // after a failure too.
  w->parentParamOut = 0;
  if (Code(arg) != WM_ERRCODE_SUCCESS) {
    Fail(Code(arg));
    return;
  }
  if (w->state == WH_SYSSTATE_CONNECTED || w->state == WH_SYSSTATE_DATASHARING) return;
  const u16 rc = WM_StartParent(WH_StateOutStartParent);
  if (!Taken(rc)) {
    Fail(rc);
    return;
  }
  w->aid = 0;
  // Only the parent itself is present; children add their bits as they join.
  w->bitmap = 1;
}

// TRUE means the parameter request was taken; starting the parent and MP follows in callbacks. A
// call made while earlier parameters are still out is refused before anything is written.
BOOL WH_ParentConnect(u16 mode, u16 tgid, u16 channel, u16 maxEntries) {
  WhWork *w = sWh;
  if (!w || w->parentParamOut) return FALSE;
  w->beaconCount = 0;
  w->mode = mode;
  w->state = WH_SYSSTATE_BUSY;
  const QJL_NetInitParam *init = Init();
  const u32 maxSend = init ? init->maxSendSize : 0;
  u32 parentSize = init ? init->parentPacketSize : 0;
  // A record without a parent size gets room for one full packet from each machine plus 4 bytes:
  // 38 bytes and 4 machines give 156.
  if (parentSize == 0) parentSize = maxSend * (init ? init->maxConnections : 0) + 4;
  u8 *pp = w->parentParam;
  // Info longer than parentInfo is cut to fit, not refused. Because this is a copy, the caller may
  // change its own data once the call returns.
  const u16 infoLength = w->userInfoLength < sizeof w->parentInfo ? w->userInfoLength : (u16)sizeof w->parentInfo;
  if (w->userInfo && infoLength) std::memcpy(w->parentInfo, w->userInfo, infoLength);
  wm_set<const void *>(pp, WM_PP_INFO, w->userInfo ? w->parentInfo : nullptr);
  wm_set<u16>(pp, WM_PP_INFO_LEN, infoLength);
  wm_set<u32>(pp, WM_PP_GGID, w->ggid);
  wm_set<u16>(pp, WM_PP_TGID, tgid);
  wm_set<u16>(pp, WM_PP_ENTRY, 1);
  wm_set<u16>(pp, WM_PP_MAX_ENTRY, maxEntries);
  wm_set<u16>(pp, WM_PP_MB, 0);
  wm_set<u16>(pp, WM_PP_KS, mode == WH_CONNECTMODE_KS_PARENT ? 1 : 0);
  wm_set<u16>(pp, WM_PP_CS, 0);
  wm_set<u16>(pp, WM_PP_BEACON_PERIOD, WM_GetDispersionBeaconPeriod());
  wm_set<u16>(pp, WM_PP_CHANNEL, channel);
  wm_set<u16>(pp, WM_PP_PARENT_MAX, (u16)parentSize);
  wm_set<u16>(pp, WM_PP_CHILD_MAX, (u16)maxSend);
  if (mode != WH_CONNECTMODE_MP_PARENT && mode != WH_CONNECTMODE_KS_PARENT && mode != WH_CONNECTMODE_DS_PARENT)
    return FALSE;
  const u16 rc = WM_SetParentParameter(WH_StateOutSetParentParam, pp);
  if (Taken(rc)) {
    w->parentParamOut = 1;
    return TRUE;
  }
  Fail(rc);
  return FALSE;
}

// ---------------------------------------------------------------- child road

static BOOL WH_StateInStartScan(void);
static void WH_StateInEndScan(void);
static BOOL WH_StateInStartChild(void);

// Decides whether a beacon belongs to a parent of this game. The length limits come first, and
// only a description that passes them has its game info fields compared.
BOOL WH_CheckBssDesc(const void *d) {
  const u8 *desc = (const u8 *)d;
  const u16 length = Get16(desc, WM_BSS_GINFO_LEN);
  if (length < GINFO_MIN || length > GINFO_MAX) return FALSE;
  const u8 *gi = desc + WM_BSS_GINFO;
  // The total has to be the user part plus 16 bytes: a user length of 40 goes with a total of 56
  // and no other.
  if (length != gi[WM_GI_USER_LEN] + GINFO_MIN) return FALSE;
  if (Get16(gi, WM_GI_MAGIC) != 1) return FALSE;
  if (!sWh || wm_get<u32>(gi, WM_GI_GGID) != sWh->ggid) return FALSE;
  // Looks at the two lowest bits only: the first has to be set and the second clear, so 1 and 5
  // pass while 0, 2 and 3 fail.
  return (gi[WM_GI_ATTR] & 3) == 1;
}

static void WH_StateOutStartScan(void *arg) {
  WhWork *w = sWh;
  if (!w) return;
  w->scanCallbacks++;
  w->restartCountdown = 0;
  if (Code(arg) != WM_ERRCODE_SUCCESS) {
    Fail(Code(arg));
    return;
  }
  // This is where WH_EndScan takes effect: it only changes the state, and the next scan result
  // notices that and issues the real end request. Clearing connectAfterHit keeps the stopped scan
  // from leading to a connection.
  if (w->state != WH_SYSSTATE_SCANNING) {
    w->connectAfterHit = 0;
    WH_StateInEndScan();
    return;
  }
  // Arms WH_UpdateScan for the next request: an interval of 1 repeats at its next call, an
  // interval of 3 at the third.
  w->restartCountdown = (s16)w->scanInterval;
  const u16 state = Get16(arg, RES_STATE);
  if (state == WM_STATECODE_PARENT_NOT_FOUND) {
    WihXnc_OnParentNotFound();
    return;
  }
  if (state != WM_STATECODE_PARENT_FOUND) return;
  // Never more descriptions than the scan buffer holds.
  u32 count = Get16(arg, SCAN_RES_COUNT);
  if (count > WH_SCAN_BUF_SIZE / WH_BSS_DESC_SIZE) count = WH_SCAN_BUF_SIZE / WH_BSS_DESC_SIZE;
  const u8 *descs = (const u8 *)wm_ptr(arg, SCAN_RES_DESCS);
  BOOL hit = FALSE;
  for (u32 i = 0; descs && i < count; i++) {
    // Copied out of the scan buffer because the connection request later uses parentDesc, after
    // the scan has ended.
    std::memcpy(w->parentDesc, descs + i * WH_BSS_DESC_SIZE, WH_BSS_DESC_SIZE);
    const u16 level = 0;  // the manager's scan results carry no level
    WihXnc_SetBestLinkLevel(level);
    if (w->scanInfoCallback) w->scanInfoCallback(w->parentDesc, QJL_NetGetWork(), level);
    if (!WH_CheckBssDesc(w->parentDesc)) continue;
    if (!w->scanCallback) {
      QJL_DebugAssertFail(__FILE_NAME__, __LINE__, "a scan found parents with no scan function");
      continue;
    }
    if (w->scanCallback(w->parentDesc)) {
      hit = TRUE;
      if (w->connectAfterHit) break;  // the description connected to stays current
    }
  }
  if (w->connectAfterHit && hit) {
    w->restartCountdown = 0;
    WH_StateInEndScan();
  }
}

// Stores an error code but leaves the state to its callers: BeginScan and WH_UpdateScan set ERROR
// when it returns FALSE.
static BOOL WH_StateInStartScan(void) {
  WhWork *w = sWh;
  if (!w) return FALSE;
  const u16 allowed = WM_GetAllowedChannel();
  if (allowed == NO_CHANNEL_INFO) {
    ReportError(WH_ERRCODE_NO_RADIO);
    return FALSE;
  }
  if (allowed == 0) {
    ReportError(WH_ERRCODE_NOT_ALLOWED_CHANNEL);
    return FALSE;
  }
  u16 mask;
  if (w->fixedChannel >= 1 && w->fixedChannel <= CHANNELS) {
    mask = (u16)(1u << (w->fixedChannel - 1));
  } else {
    // The next allowed channel after the current one, from 16 back to 1.
    const u16 current = wm_get<u16>(w->scanParam, SP_CHANNELS);
    u32 c = 0;
    if (current) {
      c = 1;
      while (!(current & (1u << (c - 1)))) c++;
    }
    // With channels 1, 7 and 13 allowed and 1 current, this passes 2 to 6 and stops at 7; from 13
    // it runs on to 16 and wraps to 1. The allowed mask is not zero here, so sixteen tries are
    // bound to find a channel, if need be the current one again.
    for (u32 tries = 0; tries < CHANNELS; tries++) {
      c = c >= CHANNELS ? 1 : c + 1;
      if (allowed & (1u << (c - 1))) break;
    }
    mask = (u16)(1u << (c - 1));
  }
  // Serves the request and also remembers where the rotation stands for the next call.
  wm_set<u16>(w->scanParam, SP_CHANNELS, mask);
  wm_set<void *>(w->scanParam, SP_BUF, w->scanBuf);
  wm_set<u16>(w->scanParam, SP_BUF_SIZE, (u16)WH_SCAN_BUF_SIZE);
  wm_set<u16>(w->scanParam, SP_PERIOD, WM_GetDispersionScanPeriod());
  wm_set<u16>(w->scanParam, SP_FIELD1, 1);
  wm_set<u16>(w->scanParam, SP_FIELD2, 0);
  const u16 rc = WM_StartScanEx(WH_StateOutStartScan, w->scanParam);
  if (Taken(rc)) return TRUE;
  ReportError(rc);
  return FALSE;
}

static BOOL BeginScan(WHScanFunc scanFn, const u8 *macFilter, u16 channel, u16 connectAfterHit) {
  WhWork *w = sWh;
  if (!w) return FALSE;
  w->state = WH_SYSSTATE_SCANNING;
  w->scanCallback = scanFn;
  w->fixedChannel = channel;
  // Counts channel 1 as the one just scanned, so a rotating scan begins with the next allowed
  // channel above it and reaches 1 after the wrap.
  wm_set<u16>(w->scanParam, SP_CHANNELS, 1);
  w->connectAfterHit = connectAfterHit;
  w->scanCallbacks = 0;
  w->restartCountdown = 0;  // the first request is out
  SetMacFilter(w, macFilter);
  if (WH_StateInStartScan()) return TRUE;
  SetState(WH_SYSSTATE_ERROR);
  return FALSE;
}

BOOL WH_StartScan(WHScanFunc scanFn, const u8 *macFilter, u16 channel) {
  return BeginScan(scanFn, macFilter, channel, 0);
}

// BeginScan stores a null scan function here, so WH_SetScanCallback has to supply one after this
// call and before parents are found. The first parent it accepts is the one connected to.
BOOL WH_ChildConnectAuto(u16 mode, const u8 *macFilter, u16 channel) {
  if (!sWh) return FALSE;
  sWh->mode = mode;
  return BeginScan(nullptr, macFilter, channel, 1);
}

void WH_UpdateScan(void) {
  WhWork *w = sWh;
  if (!w || w->restartCountdown <= 0) return;
  // A scan that was stopped or failed in the meantime drops its pending restart.
  if (w->state != WH_SYSSTATE_SCANNING) {
    w->restartCountdown = 0;
    return;
  }
  if (--w->restartCountdown > 0) return;
  if (w->scanPaused) {
    w->restartCountdown = 1;  // retried next frame
    return;
  }
  if (!WH_StateInStartScan()) SetState(WH_SYSSTATE_ERROR);
}

static void WH_StateOutEndScan(void *arg) {
  WhWork *w = sWh;
  if (!w) return;
  // Cleared for a failed end as well, since the request is no longer out.
  w->endingScan = 0;
  if (Code(arg) != WM_ERRCODE_SUCCESS) {
    Fail(Code(arg));
    return;
  }
  w->state = WH_SYSSTATE_IDLE;
  if (w->connectAfterHit) {
    // Used up before connecting, so a later scan end does not connect again by itself.
    w->connectAfterHit = 0;
    if (!WH_StateInStartChild()) SetState(WH_SYSSTATE_ERROR);
  }
}

// Sends the end request itself. It is called from the scan callback, when the previous scan
// request has been answered.
static void WH_StateInEndScan(void) {
  if (!sWh) return;
  sWh->state = WH_SYSSTATE_BUSY;
  sWh->endingScan = 1;
  if (!Taken(WM_EndScan(WH_StateOutEndScan))) SetState(WH_SYSSTATE_ERROR);
}

BOOL WH_EndScan(void) {
  WhWork *w = sWh;
  if (!w) return FALSE;
  // Keeps the scan callback from changing the state or the countdown between the test and the
  // writes below.
  const OSIntrMode was = OS_DisableInterrupts();
  if (w->state != WH_SYSSTATE_SCANNING) {
    OS_RestoreInterrupts(was);
    return FALSE;
  }
  // Between requests no result would come to end the scan: issue one more.
  if (w->restartCountdown > 0) WH_StateInStartScan();
  // Stops WH_UpdateScan from issuing more requests. The result still to come finds BUSY instead of
  // SCANNING and goes on to WH_StateInEndScan.
  w->restartCountdown = -1;
  w->connectAfterHit = 0;
  w->endingScan = 1;
  w->state = WH_SYSSTATE_BUSY;
  OS_RestoreInterrupts(was);
  return TRUE;
}

static void WH_StateOutStartChild(void *arg) {
  WhWork *w = sWh;
  if (!w) return;
  const u16 code = Code(arg);
  if (code != WM_ERRCODE_SUCCESS) {
    ReportError(code);
    // A plain failed attempt gets a state of its own, so the caller can tell it from other errors.
    SetState(code == WM_ERRCODE_FAILED ? WH_SYSSTATE_CONNECT_FAIL : WH_SYSSTATE_ERROR);
    return;
  }
  switch (Get16(arg, RES_STATE)) {
    case WM_STATECODE_CONNECTED:
      if (!StartMP(w, WH_StateOutStartChildMP)) w->state = WH_SYSSTATE_BUSY;
      w->aid = Get16(arg, RES_AID);
      // An id of 16 or more would not fit the u16 mask, so the callback then gets an empty one.
      if (w->connectCallback) w->connectCallback(w->aid, (u16)(w->aid < 16 ? 1u << w->aid : 0));
      break;
    case WM_STATECODE_CONNECT_START:
    case 8:
    case WM_STATECODE_DISCONNECTED_FROM_MYSELF:
      break;
    case WM_STATECODE_DISCONNECTED:
      ReportError(WH_ERRCODE_DISCONNECTED);
      SetState(WH_SYSSTATE_ERROR);
      break;
    default:
      SetState(WH_SYSSTATE_ERROR);
      break;
  }
}

// Connects to whatever parentDesc holds, which is why the scan loop stops at the parent it
// accepted. An existing connection counts as success and no request is made.
static BOOL WH_StateInStartChild(void) {
  WhWork *w = sWh;
  if (!w) return FALSE;
  if (w->state == WH_SYSSTATE_CONNECTED || w->state == WH_SYSSTATE_DATASHARING) return TRUE;
  w->state = WH_SYSSTATE_BUSY;
  const u16 rc = WM_StartConnectEx(WH_StateOutStartChild, w->parentDesc, w->childUser, 1, 0);
  if (Taken(rc)) return TRUE;
  ReportError(rc);
  return FALSE;
}

// ---------------------------------------------------------------- traffic

static void WH_PortReceiveCallback(void *arg) {
  WhWork *w = sWh;
  if (!w) return;
  if (Code(arg) != WM_ERRCODE_SUCCESS) {
    ReportError(Code(arg));
    return;
  }
  const u16 aid = Get16(arg, WM_PN_AID);
  switch (Get16(arg, WM_PN_STATE)) {
    case WM_STATECODE_PORT_RECV:
      if (w->receiver) w->receiver(aid, wm_ptr(arg, WM_PN_DATA), Get16(arg, WM_PN_LENGTH));
      break;
    case WM_STATECODE_DISCONNECTED:
      // A null pointer with length 0 tells the receiver that the machine with this id has gone.
      if (w->receiver) w->receiver(aid, nullptr, 0);
      break;
    default:
      break;
  }
}

void WH_SetReceiver(WHReceiver fn) {
  if (!sWh) return;
  sWh->receiver = fn;
  if (WM_SetPortCallback(WH_MP_PORT, WH_PortReceiveCallback, nullptr) != WM_ERRCODE_SUCCESS)
    SetState(WH_SYSSTATE_ERROR);
}

static void WH_SendMPDataCallback(void *arg) {
  const u16 code = Code(arg);
  WHSentFunc done = (WHSentFunc)wm_ptr(arg, WM_PS_ARG);
  if (code != WM_ERRCODE_SUCCESS && code != MP_ERR_15) {
    ReportError(code);
    return;
  }
  // MP_ERR_15 also gets here: the sender hears FALSE, but no error is stored.
  if (done) done(code == WM_ERRCODE_SUCCESS);
}

BOOL WH_SendData(const void *data, u16 size, WHSentFunc doneFn) {
  WhWork *w = sWh;
  // A parent, or a machine not yet connected, has id 0 and needs at least one of children 1 to 7:
  // bitmap 1 is refused, 5 goes ahead. A child has a nonzero id and passes whatever the bitmap
  // holds.
  if (!w || (w->aid == 0 && (w->bitmap & 0xFE) == 0)) return FALSE;
  // The done function travels as the request's argument and comes back in WH_SendMPDataCallback.
  // The data is not copied here, so it has to stay unchanged until that callback.
  return Taken(WM_SetMPDataToPortEx(WH_SendMPDataCallback, (void *)doneFn, data, size, 0xFFFF, WH_MP_PORT, 2));
}

// ---------------------------------------------------------------- reset and finalisation

static void WH_StateOutReset(void *arg) {
  // The manager answers in order: nothing handed before the reset is out.
  if (sWh) sWh->parentParamOut = sWh->gameInfoOut = 0;
  if (Code(arg) == WM_ERRCODE_SUCCESS) SetState(WH_SYSSTATE_IDLE);
  else Fail(Code(arg));
}

BOOL WH_Reset(void) {
  WhWork *w = sWh;
  if (!w) return FALSE;
  // Data sharing is ended before the reset. A failure is stored but does not stop the reset, which
  // is the last way back to IDLE.
  if (w->state == WH_SYSSTATE_DATASHARING) {
    const u16 rc = WM_EndDataSharing(w->dsInfo);
    if (rc != WM_ERRCODE_SUCCESS) ReportError(rc);
  }
  w->state = WH_SYSSTATE_BUSY;
  if (Taken(WM_Reset(WH_StateOutReset))) return TRUE;
  SetState(WH_SYSSTATE_FATAL);
  return FALSE;
}

// A failing step of a finalisation stores its code and resets.
static void FailAndReset(u16 code) {
  ReportError(code);
  WH_Reset();
}

static void WH_StateOutEndParent(void *arg) {
  if (Code(arg) == WM_ERRCODE_SUCCESS) SetState(WH_SYSSTATE_IDLE);
  else FailAndReset(Code(arg));
}
// Middle step of the parent's close: MP has ended, now the parent itself ends, and
// WH_StateOutEndParent settles on IDLE.
static void WH_StateOutEndParentMP(void *arg) {
  if (Code(arg) != WM_ERRCODE_SUCCESS) {
    FailAndReset(Code(arg));
    return;
  }
  const u16 rc = WM_EndParent(WH_StateOutEndParent);
  if (!Taken(rc)) FailAndReset(rc);
}
static void WH_StateOutEndChild(void *arg) {
  if (Code(arg) == WM_ERRCODE_SUCCESS) SetState(WH_SYSSTATE_IDLE);
  else FailAndReset(Code(arg));
}
static void WH_StateOutEndChildMP(void *arg) {
  if (Code(arg) != WM_ERRCODE_SUCCESS) {
    ReportError(Code(arg));
    // The state is still BUSY, but the code stored just above makes WH_Finalize reset before it
    // reaches its BUSY case.
    WH_Finalize();
    return;
  }
  // Id 0 is the parent, the only machine a child is connected to.
  const u16 rc = WM_Disconnect(WH_StateOutEndChild, 0);
  if (!Taken(rc)) FailAndReset(rc);
}

// TRUE means there is nothing to do or the close is under way, not that it is complete; IDLE shows
// that. FALSE means another request is still running and the call has to be repeated later.
BOOL WH_Finalize(void) {
  WhWork *w = sWh;
  if (!w || w->state == WH_SYSSTATE_IDLE) return TRUE;
  // Tested before the state, so a stored error leads to a reset even while the helper is BUSY.
  if (w->error) {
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
  if (w->endingScan) return TRUE;
  if (w->state != WH_SYSSTATE_CONNECTED && w->state != WH_SYSSTATE_DATASHARING) {
    WH_Reset();
    return TRUE;
  }
  w->state = WH_SYSSTATE_BUSY;
  u16 mode = w->mode;
  if (mode == WH_CONNECTMODE_DS_PARENT || mode == WH_CONNECTMODE_DS_CHILD) {
    const u16 rc = WM_EndDataSharing(w->dsInfo);
    if (rc != WM_ERRCODE_SUCCESS) {
      FailAndReset(rc);
      return TRUE;
    }
    // Data sharing runs on top of MP, so once it has ended the rest is an ordinary MP close:
    // DS_PARENT goes on as MP_PARENT, through WM_EndMP and then WM_EndParent. Only the local copy
    // of the mode changes.
    mode = mode == WH_CONNECTMODE_DS_PARENT ? WH_CONNECTMODE_MP_PARENT : WH_CONNECTMODE_MP_CHILD;
  }
  u16 rc;
  if (mode == WH_CONNECTMODE_MP_PARENT || mode == WH_CONNECTMODE_KS_PARENT) rc = WM_EndMP(WH_StateOutEndParentMP);
  else if (mode == WH_CONNECTMODE_MP_CHILD) rc = WM_EndMP(WH_StateOutEndChildMP);
  else return TRUE;
  if (!Taken(rc)) FailAndReset(rc);
  return TRUE;
}

} // namespace QZ_NS

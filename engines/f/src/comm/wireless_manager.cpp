// The wireless manager: the one owner of the SDK's local wireless calls. It
// turns their requests and callbacks into one record with a state number
// the frame code polls: start-up and shut-down, channel measurement, the
// parent with its beacon, the child's scan and connection, the MP exchange
// on a port, and the bitmap of connected machines.
#include <cstring>

#include "base/machine_mem.h"
#include "os/os_init.h"
#include "os/os_reset.h"
#include "os/os_system.h"
#include "os/os_tick.h"
#include "wm/wm.h"

#include "f/comm_manager.h"
#include "f/comm_system.h"

namespace QZ_NS {

// Drives the asynchronous wireless library from one shared record whose state number serves both
// sides: calls set it to busy or scanning, and library callbacks move it on to idle, measured,
// connected, retry or error. Initialize must come first, as the other calls work on the record it
// sets up. A parent goes from its parameters to its start and then to the MP exchange; a child
// scans one channel at a time, ends the scan, connects, and then starts its own MP exchange.
// Leaving unwinds in reverse, with a reset as the fallback when a step is refused.
enum : u32 {
  WMGR_SEND_BUF = 224,
  WMGR_RECV_BUF = 512,
  WMGR_SCAN_PARAM = 32,
  WMGR_SSID = 32,
  WMGR_ERR_NOT_INITIALIZED = 3,
  WMGR_ERR_DISCONNECTED = 20,
  WMGR_ERR_NO_CHANNEL = 22,
  WMGR_ERR_NO_MEASURE = 24,
  WMGR_ERR_FATAL_IND = 25,
  WMGR_SDK_SEND_FAILED = 15,
  WMGR_BEACONS_ALL = 6,
};

// Offsets of the scan parameters as the SDK reads them.
enum : u32 { SP_BUF = 0, SP_CHANNEL = 8, SP_MAX_TIME = 10, SP_BSSID = 12 };
// Offsets in the SDK's answer records.
enum : u32 { R_API = 0, R_CODE = 2, R_STATE = 8, R_MP_STATE = 4, R_CHILD_AID = 16, R_CHILD_SSID = 20,
             // The same offset means different things in different answers: 8 is a state code in
             // one record and the measured channel in another. Pick the name by the request that
             // the callback answers.
             R_CONNECT_AID = 10, R_MEASURE_CHANNEL = 8, R_MEASURE_RATIO = 10 };

// The buffers start on 32-byte boundaries so that cache flushes and invalidations of one do not
// touch its neighbours. The SDK keeps working on them after a call returns, so the record must
// stay in place while requests are open.
struct WirelessManager {
  alignas(32) u8 parentParam[WM_PARENT_PARAM_SIZE];
  alignas(32) u8 work[WM_SYSTEM_BUF_SIZE];
  alignas(32) u16 sendBuf[WMGR_SEND_BUF / 2];
  alignas(32) u16 recvBuf[WMGR_RECV_BUF / 2];
  alignas(32) u8 scanResult[WM_BSS_DESC_SIZE];
  alignas(32) u8 scanParam[WMGR_SCAN_PARAM];
  WirelessParentFound parentFound;
  u32 sendSize;
  u32 recvSize;
  // Zero makes the scan rotate over the allowed channels; another value keeps it on that one
  // channel.
  u16 fixedChannel;
  // When set, the end of a scan leads straight into a connection to the parent in scanResult.
  u16 autoConnect;
  s32 state;
  // Even types 0, 2 and 4 are accepted for a parent, odd types 1, 3 and 5 for a child. Finalize
  // chooses its way of leaving from this value.
  s32 connectionType;
  WirelessRecvFunc recvFunc;
  WirelessGGIDScanCallback ggidScan;
  WirelessConnectCallback disconnectCallback;
  WirelessConnectCallback connectCallback;
  u16 aid;
  // Bit n stands for the machine with aid n. Bit 0 is the parent itself, so an empty parent holds
  // 1, not 0.
  u16 connectedBitmap;
  s32 errorCode;
  // Counts the parent too: 8 leaves room for seven children.
  u8 maxConnections;
  u8 pauseClientConnection;
  u32 randState;
  u16 measuredChannel;
  u16 lowestRatio;
  // Bit c - 1 stands for channel c, for the channels that tie at lowestRatio.
  u16 quietMask;
  u8 pauseConnection;
  u8 pauseConnectionSystem;
  u8 beaconsSent;
};

QZ_MACHBSS static WirelessManager *sWirelessManager;

// The engine's tag after the comm type in a child's SSID.
QZ_MACHDATA static u8 sWirelessTag[3] = {'D', 0, 0};

static void WirelessManager_FinishInitializeWM(void *arg);
static void WirelessManager_FinishStartScan(void *arg);
static void WirelessManager_FinishEndScan(void *arg);
static void WirelessManager_FinishStartClient(void *arg);
static void WirelessManager_FinishStartMPClient(void *arg);
static void WirelessManager_FinishSetParentParameter(void *arg);
static void WirelessManager_FinishStartServer(void *arg);
static void WirelessManager_FinishStartMPServer(void *arg);
static void WirelessManager_FinishMeasureChannel(void *arg);
static BOOL WirelessManager_StartScan(void);
static BOOL WirelessManager_StartClient(void);
static BOOL WirelessManager_StartServer(void);

// Callbacks test this result before they trust the rest of the answer record.
static u16 Code(const void *arg) { return wm_get<u16>(arg, R_CODE); }
static u16 StateCode(const void *arg) { return wm_get<u16>(arg, R_STATE); }

// The first error of a failed step stays until the manager starts again.
static void WirelessManager_SetErrorCode(s32 code) {
  WirelessManager *m = sWirelessManager;
  // Callers must record the code before they change the state. Once the state is error or fatal, a
  // later code is dropped, so a general code from an outer function cannot replace the precise one
  // set deeper down.
  if (m && m->state != WM_MANAGER_ERROR && m->state != WM_MANAGER_FATAL) m->errorCode = code;
}

// A linear congruential step that relies on unsigned wrap-around at 32 bits. A state of 1 becomes
// 69069 + 12345 = 81414.
static void WirelessManager_Advance(WirelessManager *m) { m->randState = m->randState * 69069u + 12345u; }

// Counts only the low 16 bits, so 0x000B gives 3.
static int PopCount16(u32 bits) {
  int n = 0;
  for (int i = 0; i < 16; i++) n += (bits >> i) & 1;
  return n;
}

// ---------------------------------------------------------------- start-up and shut-down

u32 WirelessManager_GetHeapSize(void) { return sizeof(WirelessManager) + 32; }

BOOL WirelessManager_Initialize(void *block, int mode) {
  // Rounds the block up to the next 32-byte boundary: 0x1004 becomes 0x1020, which skips 28 bytes.
  // The skip is at most 31 bytes, which the extra 32 in GetHeapSize covers. The block stays the
  // caller's and must outlive the callbacks that reach it through sWirelessManager.
  WirelessManager *m = (WirelessManager *)(((uintptr_t)block + 31) & ~(uintptr_t)31);
  sWirelessManager = m;
  m->recvSize = 0;
  m->sendSize = 0;
  m->recvFunc = nullptr;
  m->aid = 0;
  m->connectedBitmap = 1;
  m->errorCode = 0;
  m->state = WM_MANAGER_NONE;
  wm_set<const void *>(m->parentParam, WM_PP_INFO, nullptr);
  wm_set<u16>(m->parentParam, WM_PP_INFO_LEN, 0);
  m->maxConnections = 8;
  m->pauseClientConnection = 0;
  m->pauseConnection = 0;
  // Busy is set before the request, so an early callback that writes idle or fatal is not
  // overwritten afterwards.
  m->state = WM_MANAGER_BUSY;
  const u16 rc = mode == 1 ? WM_Initialize(m->work, WirelessManager_FinishInitializeWM, 2)
                           : WM_InitializeForListening(m->work, WirelessManager_FinishInitializeWM, 2, 0);
  // Operating means only that the request was accepted; its real result arrives in the callback.
  // The other asynchronous requests here follow the same rule.
  if (rc != WM_ERRCODE_OPERATING) {
    m->errorCode = rc;
    m->state = WM_MANAGER_FATAL;
    return FALSE;
  }
  return TRUE;
}

static void WirelessManager_InidcateCallback(void *arg) {
  WirelessManager *m = sWirelessManager;
  // Other indications are ignored; only a FIFO error ends the link.
  if (!m || Code(arg) != WM_ERRCODE_FIFO_ERROR) return;
  WirelessManager_SetErrorCode(WMGR_ERR_FATAL_IND);
  m->state = WM_MANAGER_ERROR;
}

static void WirelessManager_FinishInitializeWM(void *arg) {
  WirelessManager *m = sWirelessManager;
  if (!m) return;
  if (Code(arg) != WM_ERRCODE_SUCCESS) {
    WirelessManager_SetErrorCode(Code(arg));
    m->state = WM_MANAGER_FATAL;
    CommManager_SetCommError(1);
    return;
  }
  // The indication callback is registered once the library is up, and idle is reported only after
  // that, so frame code that sees idle can count on both.
  const u16 rc = WM_SetIndCallback(WirelessManager_InidcateCallback);
  if (rc != WM_ERRCODE_SUCCESS) {
    WirelessManager_SetErrorCode(rc);
    m->state = WM_MANAGER_FATAL;
    CommManager_SetCommError(1);
    return;
  }
  m->state = WM_MANAGER_IDLE;
}

static void WirelessManager_FinishEnd(void *arg) {
  WirelessManager *m = sWirelessManager;
  if (!m) return;
  if (Code(arg) != WM_ERRCODE_SUCCESS) {
    m->state = WM_MANAGER_FATAL;
    return;
  }
  // This runs after the library has ended. No callback is given, so the state becomes none without
  // waiting for the radio's own stop.
  WVR_TerminateAsync(nullptr, nullptr);
  m->state = WM_MANAGER_NONE;
}

BOOL WirelessManager_End(void) {
  WirelessManager *m = sWirelessManager;
  if (!m) return FALSE;
  m->state = WM_MANAGER_BUSY;
  if (WM_End(WirelessManager_FinishEnd) != WM_ERRCODE_OPERATING) {
    m->state = WM_MANAGER_ERROR;
    return FALSE;
  }
  return TRUE;
}

// Shared end of each reset: success brings the manager back to idle, from where a new connection
// can start.
static void WirelessManager_FinishResetInternal(void *arg) {
  WirelessManager *m = sWirelessManager;
  if (m) m->state = Code(arg) == WM_ERRCODE_SUCCESS ? WM_MANAGER_IDLE : WM_MANAGER_ERROR;
}

// Resetting while a scan runs is the caller's fault: the link cannot go on.
void WirelessManager_Reset(void) {
  WirelessManager *m = sWirelessManager;
  if (!m) return;
  // A scan has to be ended through StopScan, and idle awaited, before a reset is asked for.
  if (m->state == WM_MANAGER_SCANNING) {
    m->state = WM_MANAGER_ERROR;
    OS_Terminate();
    return;
  }
  m->state = WM_MANAGER_BUSY;
  const u16 rc = WM_Reset(WirelessManager_FinishResetInternal);
  if (rc != WM_ERRCODE_OPERATING) {
    WirelessManager_SetErrorCode(rc);
    m->state = WM_MANAGER_FATAL;
  }
}

// ---------------------------------------------------------------- parent parameters and limits

void WirelessManager_SetParentParamGGID(u32 ggid) {
  // The value serves both roles: a parent announces it, and a scanning child accepts only parents
  // that carry the same one.
  if (sWirelessManager) wm_set<u32>(sWirelessManager->parentParam, WM_PP_GGID, ggid);
}

void WirelessManager_SetParentParamGameInfoAndLength(const void *data, u16 length) {
  if (!sWirelessManager) return;
  // Only the pointer is stored, not the data, so the buffer must stay valid until ConnectServer
  // has handed the parameters to the library.
  wm_set<const void *>(sWirelessManager->parentParam, WM_PP_INFO, data);
  wm_set<u16>(sWirelessManager->parentParam, WM_PP_INFO_LEN, length);
}

void WirelessManager_SetGGIDScanCallback(WirelessGGIDScanCallback callback) {
  if (sWirelessManager) sWirelessManager->ggidScan = callback;
}
void WirelessManager_SetDisconnectCallback(WirelessConnectCallback callback) {
  if (sWirelessManager) sWirelessManager->disconnectCallback = callback;
}
// Only the value 1 refuses new children; ChildAccepted compares with 1 and does not test for
// nonzero. Children already connected stay.
void WirelessManager_SetPauseConnection(u8 flag) {
  if (sWirelessManager) sWirelessManager->pauseConnection = flag;
}
u8 WirelessManager_GetPauseConnection(void) { return sWirelessManager ? sWirelessManager->pauseConnection : 0; }
void WirelessManager_SetPauseConnectionSystem(u8 flag) {
  if (sWirelessManager) sWirelessManager->pauseConnectionSystem = flag;
}
// Any nonzero value turns a child's next successful connection into a disconnected error instead
// of starting the MP exchange.
void WirelessManager_SetPauseClientConnection(u8 flag) {
  if (sWirelessManager) sWirelessManager->pauseClientConnection = flag;
}

s32 WirelessManager_GetErrorCode(void) { return sWirelessManager ? sWirelessManager->errorCode : 0; }
// Without a manager the state reads as none, so the idle, busy and error queries all answer false.
static s32 WirelessManager_State(void) { return sWirelessManager ? sWirelessManager->state : (s32)WM_MANAGER_NONE; }
BOOL WirelessManager_IsIdle(void) { return WirelessManager_State() == WM_MANAGER_IDLE; }
BOOL WirelessManager_IsBusy(void) { return WirelessManager_State() == WM_MANAGER_BUSY; }
BOOL WirelessManager_IsError(void) { return WirelessManager_State() == WM_MANAGER_ERROR; }
BOOL WirelessManager_IsScanning(void) { return sWirelessManager && sWirelessManager->state == WM_MANAGER_SCANNING; }

void WirelessManager_ResetBeaconSentCount(void) {
  if (sWirelessManager) sWirelessManager->beaconsSent = 0;
}
// The count runs from the last ResetBeaconSentCount, so reset it first and then poll this.
BOOL WirelessManager_ServerSentAllBeacons(void) {
  return sWirelessManager && sWirelessManager->beaconsSent >= WMGR_BEACONS_ALL;
}

// ---------------------------------------------------------------- channel measurement

static void WirelessManager_FinishMeasureChannel(void *arg);

// Starts a measurement on the first allowed channel at or above from. With an allowed mask of
// 0x1041, which is channels 1, 7 and 13, a from of 2 measures channel 7. The no-measure code means
// that no channel is left, which the callback takes as the normal end of the sweep.
static u16 WirelessManager_MeasureChannel(u16 from) {
  WirelessManager *m = sWirelessManager;
  const u16 allowed = WM_GetAllowedChannel();
  if (allowed == 0x8000) {
    WirelessManager_SetErrorCode(WMGR_ERR_NOT_INITIALIZED);
    m->state = WM_MANAGER_ERROR;
    CommManager_SetCommError(1);
    return WMGR_ERR_NOT_INITIALIZED;
  }
  if (allowed == 0) {
    WirelessManager_SetErrorCode(WMGR_ERR_NO_CHANNEL);
    m->state = WM_MANAGER_ERROR;
    CommManager_SetCommError(1);
    return WMGR_ERR_NO_MEASURE;
  }
  for (u16 c = from; c <= 16; c++)
    if (allowed & (1u << (c - 1))) return WM_MeasureChannel(WirelessManager_FinishMeasureChannel, 3, 17, c, 30);
  return WMGR_ERR_NO_MEASURE;
}

BOOL WirelessManager_StartMeasureChannel(void) {
  WirelessManager *m = sWirelessManager;
  if (!m) return FALSE;
  u16 mac[3];
  OS_GetMacAddress((u8 *)mac);
  // The machine's address is mixed into the seed so that consoles started on the same frame are
  // unlikely to draw the same channel.
  m->randState = OS_GetVBlankCount() + mac[0] + mac[1] + mac[2];
  WirelessManager_Advance(m);
  m->measuredChannel = 0;
  // A first ratio of 100 or less beats 101 and so overwrites quietMask, which is not cleared here.
  m->lowestRatio = 101;
  m->state = WM_MANAGER_BUSY;
  const u16 rc = WirelessManager_MeasureChannel(1);
  if (rc == WM_ERRCODE_OPERATING) return TRUE;
  // If MeasureChannel has already set the error state, this call changes nothing and the earlier,
  // more precise code stays.
  WirelessManager_SetErrorCode(rc);
  m->state = WM_MANAGER_ERROR;
  if (rc == WMGR_ERR_NO_MEASURE) CommManager_SetCommError(1);
  return FALSE;
}

static void WirelessManager_FinishMeasureChannel(void *arg) {
  WirelessManager *m = sWirelessManager;
  if (!m) return;
  if (Code(arg) != WM_ERRCODE_SUCCESS) {
    WirelessManager_SetErrorCode(Code(arg));
    m->state = WM_MANAGER_ERROR;
    CommManager_SetCommError(1);
    return;
  }
  const u16 c = wm_get<u16>(arg, R_MEASURE_CHANNEL), r = wm_get<u16>(arg, R_MEASURE_RATIO);
  const u16 bit = c >= 1 && c <= 16 ? (u16)(1u << (c - 1)) : 0;
  // A lower ratio starts the mask afresh and an equal one joins it. Ratios of 20, 12 and 12 on
  // channels 1, 7 and 13 end with a lowest ratio of 12 and the mask 0x1040.
  if (r < m->lowestRatio) {
    m->lowestRatio = r;
    m->quietMask = bit;
  } else if (r == m->lowestRatio) {
    m->quietMask |= bit;
  }
  // Each answer starts the next measurement, so the sweep runs from callback to callback until
  // channel 16 or the last allowed channel is done.
  const u16 rc = c < 16 ? WirelessManager_MeasureChannel((u16)(c + 1)) : (u16)WMGR_ERR_NO_MEASURE;
  // MeasureChannel can return the no-measure code after it has set an error. Without this test
  // that error would be overwritten with measured.
  if (m->state == WM_MANAGER_ERROR) return;
  if (rc == WMGR_ERR_NO_MEASURE) m->state = WM_MANAGER_MEASURED;
  else if (rc != WM_ERRCODE_OPERATING) m->state = WM_MANAGER_ERROR;
}

static u16 WirelessManager_GetRandomChannel(u32 mask) {
  WirelessManager *m = sWirelessManager;
  const int count = PopCount16(mask);
  if (count == 0) return 0;
  int n = 0;
  if (count > 1) {
    WirelessManager_Advance(m);
    // Scales the low random byte to an index from 0 to count - 1. With three channels and a byte
    // of 200, 600 >> 8 gives 2, so the loop below passes two set bits and returns the third: mask
    // 0x1041 yields channel 13.
    n = (int)(((u32)count * (m->randState & 0xFF)) >> 8);
  }
  for (int i = 0; i < 16; i++)
    if (mask & (1u << i) && n-- == 0) return (u16)(i + 1);
  return 0;
}

u16 WirelessManager_GetMeasureChannel(void) {
  WirelessManager *m = sWirelessManager;
  if (!m) return 0;
  // Ends the measured state. Each call draws again among tied channels, so keep the returned value
  // instead of asking twice. An empty mask gives 0.
  m->state = WM_MANAGER_IDLE;
  m->measuredChannel = WirelessManager_GetRandomChannel(m->quietMask);
  return m->measuredChannel;
}

// ---------------------------------------------------------------- parent

static void WirelessManager_NoLifeTimeAnswer(void *) {}

// Applies only to comm types that need it. The answer goes to an empty callback, so its result
// never reaches the state or the error code.
static void WirelessManager_SetLifeTimeFor(int commType) {
  if (CommLocal_NeedsShortLifetime(commType))
    WM_SetLifeTime(WirelessManager_NoLifeTimeAnswer, 0xFFFF, 100, 5, 100);
}

BOOL WirelessManager_ConnectServer(int type, u16 tgid, u16 channel, u16 maxEntry, u16 beaconPeriod, BOOL entryFlag) {
  WirelessManager *m = sWirelessManager;
  if (!m) return FALSE;
  WirelessManager_SetLifeTimeFor((int)CommManager_GetCommType());
  // Both sizes must fit the record's buffers: 448 of the 512 receive bytes, and all 224 send
  // bytes. StartMP gets them later, once the parent has started.
  m->recvSize = 448;
  m->sendSize = 224;
  m->connectionType = type;
  m->state = WM_MANAGER_BUSY;
  u8 *pp = m->parentParam;
  wm_set<u16>(pp, WM_PP_TGID, tgid);
  wm_set<u16>(pp, WM_PP_ENTRY, (u16)(entryFlag ? 1 : 0));
  wm_set<u16>(pp, WM_PP_MAX_ENTRY, maxEntry);
  wm_set<u16>(pp, WM_PP_MB, 0);
  wm_set<u16>(pp, WM_PP_KS, (u16)(type == 2 ? 1 : 0));
  wm_set<u16>(pp, WM_PP_CS, 0);
  wm_set<u16>(pp, WM_PP_BEACON_PERIOD, beaconPeriod);
  wm_set<u16>(pp, WM_PP_CHANNEL, channel);
  // For type 0 the room for each child shrinks as the group grows: a maxEntry of 4 gives 38 bytes
  // per child, 5 gives 12. Type 2 leaves both size entries as they were.
  if (type == 0) {
    wm_set<u16>(pp, WM_PP_PARENT_MAX, 192);
    wm_set<u16>(pp, WM_PP_CHILD_MAX, (u16)(maxEntry < 5 ? 38 : 12));
  } else if (type == 4) {
    wm_set<u16>(pp, WM_PP_PARENT_MAX, 100);
    wm_set<u16>(pp, WM_PP_CHILD_MAX, 12);
  }
  if (type != 0 && type != 2 && type != 4) return FALSE;
  const u16 rc = WM_SetParentParameter(WirelessManager_FinishSetParentParameter, pp);
  if (rc != WM_ERRCODE_OPERATING) {
    WirelessManager_SetErrorCode(rc);
    m->state = WM_MANAGER_ERROR;
    return FALSE;
  }
  return TRUE;
}

static void WirelessManager_FinishSetParentParameter(void *arg) {
  WirelessManager *m = sWirelessManager;
  if (!m) return;
  if (Code(arg) != WM_ERRCODE_SUCCESS) {
    WirelessManager_SetErrorCode(Code(arg));
    m->state = WM_MANAGER_ERROR;
    return;
  }
  // The server starts only after the parameters are accepted. StartServer records its own error
  // code, so the state is changed after it returns.
  if (!WirelessManager_StartServer()) m->state = WM_MANAGER_ERROR;
}

static BOOL WirelessManager_StartServer(void) {
  WirelessManager *m = sWirelessManager;
  if (m->state == WM_MANAGER_CONNECTED) return TRUE;
  u8 *status = (u8 *)WMi_GetStatusAddress();
  if (status) {
    // The cached copy is dropped before the write and flushed after it, so the zero reaches the
    // memory shared with the wireless side.
    DC_InvalidateRange(status + WM_ST_KS_FLAG, 2);
    wm_set<u16>(status, WM_ST_KS_FLAG, 0);
    DC_FlushRange(status + WM_ST_KS_FLAG, 2);
  }
  const u16 rc = WM_StartParent(WirelessManager_FinishStartServer);
  if (rc != WM_ERRCODE_OPERATING) {
    WirelessManager_SetErrorCode(rc);
    return FALSE;
  }
  // A new parent begins alone: its own aid 0 and only bit 0 in the map.
  m->aid = 0;
  m->connectedBitmap = 1;
  return TRUE;
}

// Decides whether a child that has already linked may stay. The map includes the parent, so with
// the limit at 8 a map of 0xFF is full. The first SSID byte must match the low byte of the comm
// type and the next three the tag, just as StartClient writes them.
static BOOL WirelessManager_ChildAccepted(const WirelessManager *m, const u8 *ssid) {
  if (m->pauseConnectionSystem == 1 || m->pauseConnection == 1) return FALSE;
  if (PopCount16(m->connectedBitmap) >= m->maxConnections) return FALSE;
  return ssid[0] == (u8)CommManager_GetCommType() && std::memcmp(ssid + 1, sWirelessTag, 3) == 0;
}

static void WirelessManager_FinishStartServer(void *arg) {
  WirelessManager *m = sWirelessManager;
  if (!m) return;
  if (Code(arg) != WM_ERRCODE_SUCCESS) {
    WirelessManager_SetErrorCode(Code(arg));
    m->state = WM_MANAGER_ERROR;
    return;
  }
  // The mask keeps the aid within 0 to 15, so the shifts below stay inside the 16-bit map. The
  // value is used only by the child connect and disconnect events.
  const u16 aid = wm_get<u16>(arg, R_CHILD_AID) & 15;
  switch (StateCode(arg)) {
  case WM_STATECODE_PARENT_START: {
    // For a parent, connected means that it is running, not that a child has joined; the map tells
    // who is there.
    m->state = WM_MANAGER_CONNECTED;
    const u16 rc = WM_StartMP(WirelessManager_FinishStartMPServer, m->recvBuf, (u16)m->recvSize, m->sendBuf,
                              (u16)m->sendSize, 1);
    if (rc != WM_ERRCODE_OPERATING) {
      WirelessManager_SetErrorCode(rc);
      m->state = WM_MANAGER_ERROR;
    }
    break;
  }
  case WM_STATECODE_BEACON_SENT:
    m->beaconsSent = (u8)(m->beaconsSent + 1);
    break;
  case WM_STATECODE_CONNECTED:
    if (WirelessManager_ChildAccepted(m, (const u8 *)arg + R_CHILD_SSID)) {
      // A child with aid 3 turns 0x0001 into 0x0009; its disconnection clears the same bit again.
      m->connectedBitmap = (u16)(m->connectedBitmap | (1u << aid));
      if (m->connectCallback) m->connectCallback(aid);
    } else {
      // A refused child is put off at once. It gets no bit in the map and connectCallback does not
      // hear of it.
      const u16 rc = WM_Disconnect(nullptr, aid);
      if (rc != WM_ERRCODE_OPERATING) {
        WirelessManager_SetErrorCode(rc);
        m->state = WM_MANAGER_ERROR;
      }
    }
    break;
  case WM_STATECODE_DISCONNECTED:
    m->connectedBitmap = (u16)(m->connectedBitmap & ~(1u << aid));
    if (m->disconnectCallback) m->disconnectCallback(aid);
    break;
  default:
    break;
  }
}

static void WirelessManager_FinishStartMPServer(void *arg) {
  WirelessManager *m = sWirelessManager;
  if (!m) return;
  if (Code(arg) != WM_ERRCODE_SUCCESS) {
    WirelessManager_SetErrorCode(Code(arg));
    m->state = WM_MANAGER_ERROR;
  } else if (wm_get<u16>(arg, R_MP_STATE) == WM_STATECODE_MP_START) {
    m->state = WM_MANAGER_CONNECTED;
  }
}

void WirelessManager_SetGameInfo(const void *data, u16 length, u32 ggid, u16 tgid) {
  // Does nothing unless connected. The data is read as 16-bit units, so the buffer must be aligned
  // for them.
  if (WirelessManager_State() == WM_MANAGER_CONNECTED) WM_SetGameInfo(nullptr, (const u16 *)data, length, ggid, tgid, 1);
}


// ---------------------------------------------------------------- child

static void WirelessManager_CopyAddressFilter(WirelessManager *m, const u8 *addressFilter) {
  // A null filter becomes the broadcast address, which lets the scan answer to any parent.
  static const u8 kAny[6] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  std::memcpy(m->scanParam + SP_BSSID, addressFilter ? addressFilter : kAny, 6);
}

BOOL WirelessManager_ConnectClientAuto(int type, const u8 *addressFilter, u16 fixedChannel) {
  WirelessManager *m = sWirelessManager;
  if (!m) return FALSE;
  m->recvSize = 512;
  m->sendSize = 64;
  // The state must be scanning before the scan starts, because FinishStartScan reads any other
  // state as a request to stop.
  m->state = WM_MANAGER_SCANNING;
  wm_set<u16>(m->scanResult, 54, 1);
  WirelessManager_CopyAddressFilter(m, addressFilter);
  m->connectionType = type;
  m->parentFound = nullptr;
  m->fixedChannel = fixedChannel;
  // StartScan adds one before it looks, so 0 makes the rotation begin at channel 1.
  wm_set<u16>(m->scanParam, SP_CHANNEL, 0);
  m->autoConnect = 1;
  if (!WirelessManager_StartScan()) {
    m->state = WM_MANAGER_ERROR;
    return FALSE;
  }
  return TRUE;
}

BOOL WirelessManager_ConnectClientScanCallback(WirelessParentFound callback, const u8 *addressFilter,
                                              u16 fixedChannel) {
  WirelessManager *m = sWirelessManager;
  if (!m) return FALSE;
  m->state = WM_MANAGER_SCANNING;
  // The callback runs for every matching parent, and the same one may come again on later rounds.
  // It receives a pointer to scanResult, which the next scan reuses, so it must copy what it wants
  // to keep.
  m->parentFound = callback;
  m->fixedChannel = fixedChannel;
  wm_set<u16>(m->scanParam, SP_CHANNEL, 0);
  m->autoConnect = 0;
  WirelessManager_CopyAddressFilter(m, addressFilter);
  if (!WirelessManager_StartScan()) {
    m->state = WM_MANAGER_ERROR;
    return FALSE;
  }
  return TRUE;
}

BOOL WirelessManager_StopScan(void) {
  WirelessManager *m = sWirelessManager;
  if (!m || m->state != WM_MANAGER_SCANNING) return FALSE;
  // Only marks the wish to stop. The next scan answer sees that the state is no longer scanning
  // and ends the scan, so wait for idle before connecting or resetting.
  m->state = WM_MANAGER_BUSY;
  return TRUE;
}

static BOOL WirelessManager_StartScan(void) {
  WirelessManager *m = sWirelessManager;
  const u16 allowed = WM_GetAllowedChannel();
  if (allowed == 0x8000) {
    WirelessManager_SetErrorCode(WMGR_ERR_NOT_INITIALIZED);
    CommManager_SetCommError(1);
    return FALSE;
  }
  if (allowed == 0) {
    WirelessManager_SetErrorCode(WMGR_ERR_NO_CHANNEL);
    CommManager_SetCommError(1);
    return FALSE;
  }
  u16 channel = wm_get<u16>(m->scanParam, SP_CHANNEL);
  if (m->fixedChannel) {
    channel = m->fixedChannel;
  } else {
    // Steps to the next allowed channel and wraps after 16: with mask 0x1041 the order is 1, 7,
    // 13, then 1 again. The loop ends because a mask of zero was turned away above.
    do {
      channel = (u16)(channel + 1);
      if (channel > 16) channel = 1;
    } while (!(allowed & (1u << (channel - 1))));
  }
  // Stored back because the next call reads it as the place to go on from.
  wm_set<u16>(m->scanParam, SP_CHANNEL, channel);
  wm_set<u16>(m->scanParam, SP_MAX_TIME, (u16)(WM_GetDispersionScanPeriod() / 3));
  wm_set<void *>(m->scanParam, SP_BUF, m->scanResult);
  const u16 rc = WM_StartScan(WirelessManager_FinishStartScan, m->scanParam);
  if (rc != WM_ERRCODE_OPERATING) {
    WirelessManager_SetErrorCode(rc);
    return FALSE;
  }
  return TRUE;
}

static BOOL WirelessManager_EndScan(WirelessManager *m) {
  if (WM_EndScan(WirelessManager_FinishEndScan) == WM_ERRCODE_OPERATING) return TRUE;
  m->state = WM_MANAGER_ERROR;
  return FALSE;
}

static void WirelessManager_FinishStartScan(void *arg) {
  WirelessManager *m = sWirelessManager;
  if (!m) return;
  if (Code(arg) != WM_ERRCODE_SUCCESS) {
    WirelessManager_SetErrorCode(Code(arg));
    m->state = WM_MANAGER_ERROR;
    return;
  }
  if (m->state != WM_MANAGER_SCANNING) {
    // Cleared so that FinishEndScan stops at idle and does not connect after a requested stop.
    m->autoConnect = 0;
    WirelessManager_EndScan(m);
    return;
  }
  const u16 code = StateCode(arg);
  if (code == 3) return;
  if (code == WM_STATECODE_PARENT_FOUND) {
    // The descriptor was written behind the processor's cache, so stale lines must go before it is
    // read.
    DC_InvalidateRange(m->scanResult, WM_BSS_DESC_SIZE);
    const u8 *gi = m->scanResult + WM_BSS_GINFO;
    const BOOL long_enough = wm_get<u16>(m->scanResult, WM_BSS_GINFO_LEN) >= 8;
    // This callback hears of parents with any GGID, as it runs before the match below.
    if (m->ggidScan && long_enough) m->ggidScan(wm_get<u32>(gi, WM_GI_GGID), gi[WM_GI_USER + 4]);
    // The low two attribute bits must be exactly 01: an attribute of 5 passes, 3 does not.
    if (long_enough && wm_get<u32>(gi, WM_GI_GGID) == wm_get<u32>(m->parentParam, WM_PP_GGID) &&
        (gi[WM_GI_ATTR] & 3) == 1) {
      if (m->parentFound) m->parentFound(m->scanResult);
      if (m->autoConnect) {
        // The scan has to end before a connection can start, so the connecting is left to
        // FinishEndScan. The return keeps the scan below from being started again.
        WirelessManager_EndScan(m);
        return;
      }
    }
  }
  // No parent was taken, so the scan goes on with the next channel in the rotation.
  if (!WirelessManager_StartScan()) m->state = WM_MANAGER_ERROR;
}

static void WirelessManager_FinishEndScan(void *arg) {
  WirelessManager *m = sWirelessManager;
  if (!m) return;
  if (Code(arg) != WM_ERRCODE_SUCCESS) {
    WirelessManager_SetErrorCode(Code(arg));
    return;
  }
  m->state = WM_MANAGER_IDLE;
  // Idle is the final state only for a plain stop; with autoConnect, StartClient sets busy again
  // at once.
  if (m->autoConnect && !WirelessManager_StartClient()) m->state = WM_MANAGER_ERROR;
}

BOOL WirelessManager_ConnectClient(int type, const void *bssDesc) {
  WirelessManager *m = sWirelessManager;
  if (!m) return FALSE;
  WirelessManager_SetLifeTimeFor((int)CommManager_GetCommType());
  m->recvSize = 512;
  m->sendSize = 64;
  m->connectionType = type;
  m->state = WM_MANAGER_BUSY;
  if (type != 1 && type != 3 && type != 5) return FALSE;
  // The copy frees the caller from keeping its descriptor. The source must not be scanResult
  // itself, since memcpy does not allow overlap; the flush then makes the copy visible outside the
  // cache.
  std::memcpy(m->scanResult, bssDesc, WM_BSS_DESC_SIZE);
  DC_FlushRange(m->scanResult, WM_BSS_DESC_SIZE);
  return WirelessManager_StartClient();
}

static BOOL WirelessManager_StartClient(void) {
  WirelessManager *m = sWirelessManager;
  if (m->state == WM_MANAGER_CONNECTED) return TRUE;
  m->state = WM_MANAGER_BUSY;
  // Only the first four bytes carry meaning, the comm type and the three tag bytes, and the rest
  // stay zero. ChildAccepted on the parent checks those four, so change both together.
  alignas(32) u8 ssid[WMGR_SSID] = {};
  ssid[0] = (u8)CommManager_GetCommType();
  std::memcpy(ssid + 1, sWirelessTag, 3);
  const u16 rc = WM_StartConnectEx(WirelessManager_FinishStartClient, m->scanResult, ssid, 1, 0);
  if (rc != WM_ERRCODE_OPERATING) {
    WirelessManager_SetErrorCode(rc);
    return FALSE;
  }
  return TRUE;
}

static void WirelessManager_FinishStartClient(void *arg) {
  WirelessManager *m = sWirelessManager;
  if (!m) return;
  const u16 code = Code(arg);
  if (code != WM_ERRCODE_SUCCESS) {
    WirelessManager_SetErrorCode(code);
    // A plain failure with no communication error pending becomes retry, so that the caller can
    // tell it from a lasting error. The code is recorded in both cases.
    m->state = code == WM_ERRCODE_FAILED && !CommManager_CheckError() ? WM_MANAGER_RETRY : WM_MANAGER_ERROR;
    return;
  }
  switch (StateCode(arg)) {
  case WM_STATECODE_CONNECT_START:
  case 8:
  case WM_STATECODE_DISCONNECTED_FROM_MYSELF:
    break;
  case WM_STATECODE_CONNECTED: {
    if (m->pauseClientConnection) {
      WirelessManager_SetErrorCode(WMGR_ERR_DISCONNECTED);
      m->state = WM_MANAGER_ERROR;
      break;
    }
    m->state = WM_MANAGER_CONNECTED;
    const u16 rc = WM_StartMP(WirelessManager_FinishStartMPClient, m->recvBuf, (u16)m->recvSize, m->sendBuf,
                              (u16)m->sendSize, 1);
    if (rc != WM_ERRCODE_OPERATING) m->state = WM_MANAGER_BUSY;
    else m->aid = wm_get<u16>(arg, R_CONNECT_AID);
    break;
  }
  case WM_STATECODE_DISCONNECTED:
    WirelessManager_SetErrorCode(WMGR_ERR_DISCONNECTED);
    m->state = WM_MANAGER_ERROR;
    break;
  // An unknown state is an error for a child, whereas the parent's callback ignores it.
  default:
    m->state = WM_MANAGER_ERROR;
    break;
  }
}

static void WirelessManager_FinishStartMPClient(void *arg) {
  WirelessManager *m = sWirelessManager;
  if (!m) return;
  const u16 code = Code(arg);
  if (code != WM_ERRCODE_SUCCESS) {
    // These codes return before anything is recorded, so the link carries on as if the exchange
    // had not reported them.
    if (code == 9 || code == 13 || code == 15) return;
    WirelessManager_SetErrorCode(code);
    m->state = WM_MANAGER_ERROR;
  } else if (wm_get<u16>(arg, R_MP_STATE) == WM_STATECODE_MP_START) {
    m->state = WM_MANAGER_CONNECTED;
  }
}

// ---------------------------------------------------------------- messages

static void WirelessManager_RecvMessageCallback(void *arg) {
  WirelessManager *m = sWirelessManager;
  if (!m) return;
  if (Code(arg) != WM_ERRCODE_SUCCESS) {
    WirelessManager_SetErrorCode(Code(arg));
    // A failed message leaves its code but does not change the state, so polling the state alone
    // will not show it.
    return;
  }
  if (!m->recvFunc) return;
  const u16 aid = wm_get<u16>(arg, WM_PN_AID);
  switch (wm_get<u16>(arg, WM_PN_STATE)) {
  case WM_STATECODE_PORT_RECV:
    m->recvFunc(aid, (const u8 *)wm_ptr(arg, WM_PN_DATA), wm_get<u16>(arg, WM_PN_LENGTH));
    break;
  case WM_STATECODE_DISCONNECTED:
    // A null pointer with length 0 tells the receiver that this aid has gone, so the receiver must
    // test for it before reading data.
    m->recvFunc(aid, nullptr, 0);
    break;
  default:
    break;
  }
}

// A refused registration leaves the link without its receiver: the engine
// cannot go on.
void WirelessManager_SetRecvFunction(WirelessRecvFunc function, u16 port) {
  WirelessManager *m = sWirelessManager;
  if (!m) return;
  // Stored before the port is registered, so the first message already finds its receiver.
  m->recvFunc = function;
  if (WM_SetPortCallback(port, WirelessManager_RecvMessageCallback, nullptr) != WM_ERRCODE_SUCCESS) {
    m->state = WM_MANAGER_ERROR;
    OS_Terminate();
  }
}


// ---------------------------------------------------------------- leaving a connection

static void WirelessManager_FinishDisconnectClient(void *arg) {
  WirelessManager *m = sWirelessManager;
  if (!m) return;
  if (Code(arg) != WM_ERRCODE_SUCCESS) WirelessManager_SetErrorCode(Code(arg));
  else m->state = WM_MANAGER_IDLE;
}

static void WirelessManager_FinishEndMPClient(void *arg) {
  WirelessManager *m = sWirelessManager;
  if (!m) return;
  if (Code(arg) != WM_ERRCODE_SUCCESS) {
    WirelessManager_SetErrorCode(Code(arg));
    // Finalize has already set busy on the way here, so this second call takes its reset path and
    // does not end the MP exchange again.
    WirelessManager_Finalize();
    return;
  }
  m->state = WM_MANAGER_BUSY;
  // The child disconnects from aid 0, the parent, and only after its MP exchange has ended.
  const u16 rc = WM_Disconnect(WirelessManager_FinishDisconnectClient, 0);
  if (rc != WM_ERRCODE_OPERATING) {
    WirelessManager_SetErrorCode(rc);
    WirelessManager_Reset();
    m->state = WM_MANAGER_ERROR;
  }
}

static void WirelessManager_FinishEndServer(void *arg) {
  WirelessManager *m = sWirelessManager;
  if (!m) return;
  if (Code(arg) != WM_ERRCODE_SUCCESS) WirelessManager_SetErrorCode(Code(arg));
  else m->state = WM_MANAGER_IDLE;
}

static void WirelessManager_FinishEndMPServer(void *arg) {
  WirelessManager *m = sWirelessManager;
  if (!m) return;
  if (Code(arg) != WM_ERRCODE_SUCCESS) {
    WirelessManager_SetErrorCode(Code(arg));
    WirelessManager_Reset();
    return;
  }
  // The parent can end only once its MP exchange has; FinishEndServer then reports idle.
  const u16 rc = WM_EndParent(WirelessManager_FinishEndServer);
  if (rc != WM_ERRCODE_OPERATING) {
    WirelessManager_SetErrorCode(rc);
    WirelessManager_Reset();
  }
}

void WirelessManager_Finalize(void) {
  WirelessManager *m = sWirelessManager;
  if (!m || m->state == WM_MANAGER_IDLE) return;
  if (m->state != WM_MANAGER_CONNECTED) {
    // With busy written first, Reset does not take its scanning branch, which would stop the
    // system.
    m->state = WM_MANAGER_BUSY;
    WirelessManager_Reset();
    return;
  }
  m->state = WM_MANAGER_BUSY;
  WMCallbackFunc end = nullptr;
  // The type picks the second half of the unwinding: types 0 and 4 go on to end the parent, types
  // 1 and 5 to disconnect from it.
  if (m->connectionType == 0 || m->connectionType == 4) end = WirelessManager_FinishEndMPServer;
  else if (m->connectionType == 1 || m->connectionType == 5) end = WirelessManager_FinishEndMPClient;
  if (!end) return;
  const u16 rc = WM_EndMP(end);
  if (rc != WM_ERRCODE_OPERATING) {
    WirelessManager_SetErrorCode(rc);
    WirelessManager_Reset();
  }
}

}  // namespace QZ_NS

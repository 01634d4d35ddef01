// The local wireless and the online devices: the network layer's slots over
// the wireless pipe and the wireless helper, and over the online matching
// wrapper and the online library's start and heaps.
#include <cstring>

#include "base/machine_mem.h"
#include "m2/net_layer.h"
#include "m2/net_whpipe.h"
#include "m2/qjl_net.h"
#include "m2/wih.h"
#include "m2/xnc_rap.h"
#include "m2/xnc_rap_common.h"
#include "wm/wm.h"
#include "xnc/xnc_offline.h"

namespace QZ_NS {

namespace {

enum : u32 { SERVICE_ACCESS_POINT = 3, HELPER_NO_DATASET = 5, PIPE_STOPPED = 20, SIGNAL_TOP = 3 };
// Reported when the library has an error but gives code 0, which callers would otherwise take for
// no error.
enum : s32 { WIFI_ERROR_NO_CODE = -10000 };

// Lives from WirelessInit until the pipe calls WirelessFinish. Ending is asynchronous, so the
// caller's callback is kept here meanwhile.
struct WirelessDev {
  QJL_Net *net;
  void (*endCallback)(BOOL ok);
};

// Besides holding the network, its existence tells WifiEnd that the library's heaps were created
// and have to be deleted.
struct WifiDev {
  QJL_Net *net;
};

} // namespace

QZ_MACHBSS static WirelessDev *sWirelessDev;

// Fills the reserved slots of the wireless table, so that a call through one of them succeeds and
// does nothing.
static BOOL One() { return TRUE; }

static BOOL WirelessInit(HeapID heap, void *net, void *callback, void *work) {
  // There is one record for the whole device, and a second start is refused until the first has
  // ended completely.
  if (sWirelessDev) return FALSE;
  WirelessDev *d = (WirelessDev *)QJL_HeapAlloc(heap, sizeof(WirelessDev), TRUE);
  if (!d) return FALSE;
  std::memset(d, 0, sizeof *d);
  d->net = (QJL_Net *)net;
  sWirelessDev = d;
  // The listening kind is told apart here and handed to the pipe as a flag; without a network
  // object it counts as not listening.
  const BOOL listening = d->net && d->net->init.kind == NET_KIND_WIRELESS_LISTEN;
  return NetWhpipe_Init(heap, (void (*)(BOOL))callback, work, listening);
}

// Nothing is started here. The callback runs inside this call, with the same answer that is
// returned, so the caller must be ready for it before calling.
static BOOL WirelessBegin(void *callback) {
  const BOOL idle = NetWhpipe_IsIdle();
  if (callback) ((void (*)(BOOL))callback)(idle);
  return idle;
}

// The result is a constant and says nothing about the state of the connection; errors are asked
// for through WirelessIsError.
static s32 WirelessUpdate(u32 bits) {
  NetWhpipe_Update(bits);
  return 1;
}

// Disconnect and Close come to the same thing on this device, and both ignore their arguments.
static BOOL WirelessDisconnect(u32, u32) { return NetWhpipe_Finalize(); }

// The helper's end has come: the caller hears it, then the record goes.
static void WirelessFinish(BOOL ok) {
  WirelessDev *d = sWirelessDev;
  if (!d) return;
  // The callback is read out first because the record is freed before it is called. By then
  // sWirelessDev is null, so the callback may start the device again with WirelessInit.
  void (*cb)(BOOL) = d->endCallback;
  QJL_HeapFree(d);
  sWirelessDev = nullptr;
  if (cb) cb(ok);
}

// With no record there is nothing to end: the answer is TRUE and the callback is not called.
// Otherwise the callback is stored before NetWhpipe_End is asked, so that WirelessFinish finds it
// however soon it runs.
static BOOL WirelessEnd(void *callback) {
  WirelessDev *d = sWirelessDev;
  if (!d) return TRUE;
  d->endCallback = (void (*)(BOOL))callback;
  return NetWhpipe_End(WirelessFinish);
}

static BOOL WirelessResetPipe() {
  NetWhpipe_ClearBeacons();
  return TRUE;
}

// An index outside the pipe's list of parents gives null, as it does for the address below, so
// callers can walk the list without knowing its length.
static const void *WirelessGetBeaconData(u32 index) {
  return index < WHPIPE_PARENTS ? NetWhpipe_GetBeaconData(index) : nullptr;
}
static const u8 *WirelessGetBeaconMac(u32 index) {
  return index < WHPIPE_PARENTS ? NetWhpipe_GetBeaconMac(index) : nullptr;
}
static BOOL WirelessHasBeacons(u32) { return NetWhpipe_HasBeacons(); }

QZ_MACHBSS static NetDevConnectFunc sConnectCallback;
// The helper's callback has two arguments and the layer's has one; this adapter passes on the
// first and drops the second.
static void ForwardConnect(u16 aid, u16) {
  if (sConnectCallback) sConnectCallback(aid);
}
// The layer's function is stored before the helper gets the adapter, so the adapter never starts
// with an old target. A null callback takes the adapter out of the helper as well.
static BOOL WirelessSetConnectCallback(NetDevConnectFunc callback) {
  sConnectCallback = callback;
  WH_SetConnectCallback(callback ? ForwardConnect : nullptr);
  return TRUE;
}

static BOOL WirelessStartParent(u32 channelFlag, void *) { return NetWhpipe_StartParent(channelFlag); }
static BOOL WirelessStartScan(u32 clearList, u32) { return NetWhpipe_StartScan(clearList); }
static BOOL WirelessStartChild(u32 a, const u8 *mac, u32 index, u32, void *beaconCallback) {
  return NetWhpipe_StartChild(a, mac, index, (void (*)(void))beaconCallback);
}
// Matching exists only on the online device; here the slot is filled and refuses.
static BOOL WirelessStartMatch(const char *, s32, BOOL, s32) { return FALSE; }
static BOOL WirelessClose(u32, u32) { return NetWhpipe_Finalize(); }
static BOOL WirelessIsDataSharing() { return WH_GetSystemState() == WH_SYSSTATE_DATASHARING; }
static BOOL WirelessStepDataSharing(void *own) { return WH_StepDS(own); }
static void *WirelessGetRecvData(u32 index) { return WH_GetSharedDataAdr((u16)index); }
// The sent callback travels on to the pipe, whereas the online device calls it itself before its
// send returns.
static BOOL WirelessSend(const void *packet, u32 size, u32, NetDevCallback sent) {
  return NetWhpipe_SendData(packet, size, sent);
}
static BOOL WirelessSetRecvCallback(NetDevRecvFunc recv) {
  NetWhpipe_SetRecvCallback(recv);
  return TRUE;
}
// Relies on the order of the WH_SYSSTATE values: everything from IDLE to FATAL counts, both ends
// included. A helper in its fatal state is therefore still running in this sense.
static BOOL WirelessIsRunning() {
  const s32 s = WH_GetSystemState();
  return s >= WH_SYSSTATE_IDLE && s <= WH_SYSSTATE_FATAL;
}
static BOOL WirelessIsConnected() { return NetWhpipe_IsConnected(); }
// The pipe's own state decides, not the record, so this can turn TRUE independently of
// sWirelessDev.
static BOOL WirelessIsEnded() { return !NetWhpipe_IsInitialized(); }
static BOOL WirelessIsIdle() { return WH_GetSystemState() == WH_SYSSTATE_IDLE; }
static u32 WirelessGetConnectBits() { return WH_GetBitmap(); }
static s32 WirelessGetNetId() { return WH_GetAid(); }

// Both sources count upwards with the quality of the link, and the result is turned round: level 3
// gives 0 and level 0 gives 3. Under the access point service the level comes from a different
// library.
static s32 WirelessGetSignalLevel() {
  const u32 level = QJL_NetGetGameCommandBase() == SERVICE_ACCESS_POINT ? WihXnc_GetLinkLevel() : WM_GetLinkLevel();
  return (s32)SIGNAL_TOP - (s32)level;
}

static s32 WirelessIsError() {
  s32 e = WH_GetLastError();
  // A missing data set is not treated as an error. It is cleared before the pipe is looked at, so
  // a stopped pipe with that code still reports PIPE_STOPPED, while any other helper error takes
  // precedence over it.
  if (e == HELPER_NO_DATASET) e = 0;
  if (e == 0 && NetWhpipe_IsStopped()) return PIPE_STOPPED;
  return e;
}

static void WirelessSetDisconnectError(u32 flag) { NetWhpipe_SetLockEnabled(flag); }
static void WirelessSetAcceptConnect(u32 accept) { NetWhpipe_SetScanAcceptAll(accept); }
static BOOL WirelessStartSearch() { return NetWhpipe_StartSearch(); }
static void WirelessHoldScan(u32 a) { NetWhpipe_HoldScan(a); }

// The entries are matched to the members of NetDev by position, so a member added or moved there
// needs the same change here and in the online table. A null entry is an operation this device
// does not have.
QZ_MACHDATA NetDev sNetDevWirelessTable = {
    nullptr,                     // Prepare
    WirelessInit,                // Init
    WirelessBegin,               // Begin
    WirelessUpdate,              // Update
    WirelessDisconnect,          // Disconnect
    WirelessEnd,                 // End
    WirelessResetPipe,           // ResetPipe
    One, One, One,               // reserved
    WirelessGetBeaconData,       // GetBeaconData
    WirelessGetBeaconMac,        // GetBeaconMac
    One, One,                    // reserved
    WirelessHasBeacons,          // HasBeacons
    WirelessSetConnectCallback,  // SetConnectCallback
    WirelessStartParent,         // StartParent
    WirelessStartScan,           // StartScan
    WirelessStartChild,          // StartChild
    WirelessStartMatch,          // StartMatch
    nullptr,                     // ConnectFriend
    WirelessClose,               // Close
    WirelessIsDataSharing,       // IsDataSharing
    WirelessStepDataSharing,     // StepDataSharing
    WirelessGetRecvData,         // GetRecvData
    WirelessSend,                // Send
    WirelessSetRecvCallback,     // SetRecvCallback
    WirelessIsRunning,           // IsRunning
    WirelessIsConnected,         // IsConnected
    WirelessIsEnded,             // IsEnded
    WirelessIsIdle,              // IsIdle
    WirelessGetConnectBits,      // GetConnectBits
    WirelessGetNetId,            // GetNetId
    WirelessGetSignalLevel,      // GetSignalLevel
    WirelessIsError,             // IsError
    WirelessSetDisconnectError,  // SetDisconnectError
    nullptr,                     // CanConnectFriend
    nullptr,                     // IsVoiceChatEnabled
    nullptr,                     // GetLastNetId
    nullptr,                     // Poll
    nullptr,                     // CanSend
    nullptr,                     // GetSendTurn
    nullptr,                     // GetPeerSeen
    nullptr,                     // IsLinked
    nullptr,                     // IsSendBlocked
    nullptr,                     // StartLink
    WirelessSetAcceptConnect,    // SetAcceptConnect
    WirelessStartSearch,         // StartSearch
    WirelessHoldScan,            // HoldScan
    nullptr,                     // SetTimeout
    nullptr,                     // SetPeerFilter
};

// ---------------------------------------------------------------- online

QZ_MACHBSS static WifiDev *sWifiDev;

static BOOL WifiPrepare(HeapID heap, u32) { return XNCRapCommon_StartLibrary(heap); }

// The library's heaps come from the setup table's online heap.
static BOOL WifiInit(HeapID heap, void *net, void *, void *) {
  QJL_Net *n = (QJL_Net *)net;
  // Tested before the library's heaps are created, so a second start cannot create them again over
  // the first.
  if (sWifiDev || !n) return FALSE;
  XNCRapCommon_Create(n->init.wifiHeap, n->init.wifiHeapSize);
  WifiDev *d = (WifiDev *)QJL_HeapAlloc(heap, sizeof(WifiDev), TRUE);
  d->net = n;
  sWifiDev = d;
  return TRUE;
}

// The callback's TRUE only says that the call was carried out. Whether XNCRap_Init succeeded is
// told by the return value.
static BOOL WifiBegin(void *callback) {
  const s32 r = XNCRap_Init(QJL_NetGetUserData(0, nullptr), QJL_NetGetFriendData());
  if (callback) ((NetDevCallback)callback)(TRUE);
  return r;
}

static s32 WifiUpdate(u32 bits) { return XNCRap_Process(bits); }

// The argument is inverted for the library: 0 requests the close with TRUE. If the close is not
// granted yet, the library gets one processing step instead. The result is TRUE either way, so a
// caller that has to know uses WifiClose.
static BOOL WifiDisconnect(u32 a, u32) {
  if (XNCRap_RequestClose(!a)) XNCRap_ResetToReady();
  else XNCRap_Process(a);
  return TRUE;
}

static BOOL WifiEnd(void *callback) {
  // The library is shut down first and its heaps are deleted last, since it may use them until
  // then. The callback runs in between, while the record still exists, so WifiInit would be
  // refused from inside it.
  XNCRap_Shutdown();
  if (callback) ((NetDevCallback)callback)(TRUE);
  // Without a record the library's heaps were never made.
  if (!sWifiDev) return TRUE;
  QJL_HeapFree(sWifiDev);
  sWifiDev = nullptr;
  XNCRapCommon_Delete();
  return TRUE;
}

static s32 WifiConnectFriend(s32 index, u32 maxMachines, u32 twoOnly) {
  return XNCRap_Connect(index, (s32)maxMachines, twoOnly ? TRUE : FALSE);
}

// Makes the same request as WifiDisconnect but without the processing step, and FALSE means that
// the close has not been granted and may be asked for again.
static BOOL WifiClose(u32 a, u32) {
  if (!XNCRap_RequestClose(!a)) return FALSE;
  XNCRap_ResetToReady();
  return TRUE;
}

// The sent callback runs before this function returns, and only after a successful send. A caller
// that marks itself busy must do so before the call, or it would overwrite what the callback has
// set.
static BOOL WifiSend(const void *packet, u32 size, u32, NetDevCallback sent) {
  if (!XNCRap_Send(packet, size)) return FALSE;
  if (sent) sent(TRUE);
  return TRUE;
}

static BOOL WifiSetRecvCallback(NetDevRecvFunc recv) {
  // The wrapper takes two receive functions, and the layer uses the same one for both.
  XNCRap_SetRecvFuncs(recv, recv);
  return TRUE;
}

// The wrapper gives -1 as long as this machine has no number in a connection.
static BOOL WifiIsConnected() { return XNCRap_GetNetId() != -1; }
static u32 WifiGetConnectBits() { return (u32)XNC_GetAIDBitmap(); }
// Turned round as on the wireless device: the library's level 3 becomes 0.
static s32 WifiGetSignalLevel() { return (s32)SIGNAL_TOP - XNC_GetLinkLevel(); }

// A library error is recorded with the network layer each time it is seen.
static s32 WifiIsError() {
  s32 code = 0, type = 0;
  const s32 result = XNC_GetLastErrorEx(&code, &type);
  if (result == 0) return 0;
  // Recorded before NetState_GetErrorInfo is asked, so that the reason read below can belong to
  // this error. A nonzero reason replaces the code: code 5 with reason 1010 returns 1010, and with
  // reason 0 it returns 5.
  NetState_RecordError(code, type, result, 0);
  if (code == 0) return WIFI_ERROR_NO_CODE;
  const NetStateErrorInfo *info = NetState_GetErrorInfo();
  return info && info->reason ? info->reason : code;
}

static BOOL WifiCanConnectFriend(s32 index) { return XNCRap_GetFriendStatus(index) == XNCRAP_FRIEND_CONNECTABLE; }

// Matched by position like the wireless table. Several entries are the wrapper's own functions,
// whose signatures must therefore stay those of the slots. The beacon, scan and parent operations
// have no counterpart here and are null.
QZ_MACHDATA NetDev sNetDevWifiTable = {
    WifiPrepare,                 // Prepare
    WifiInit,                    // Init
    WifiBegin,                   // Begin
    WifiUpdate,                  // Update
    WifiDisconnect,              // Disconnect
    WifiEnd,                     // End
    nullptr,                     // ResetPipe
    nullptr, nullptr, nullptr,   // reserved
    nullptr,                     // GetBeaconData
    nullptr,                     // GetBeaconMac
    nullptr, nullptr,            // reserved
    nullptr,                     // HasBeacons
    nullptr,                     // SetConnectCallback
    nullptr,                     // StartParent
    nullptr,                     // StartScan
    nullptr,                     // StartChild
    XNCRap_StartMatch,           // StartMatch
    WifiConnectFriend,           // ConnectFriend
    WifiClose,                   // Close
    nullptr,                     // IsDataSharing
    nullptr,                     // StepDataSharing
    nullptr,                     // GetRecvData
    WifiSend,                    // Send
    WifiSetRecvCallback,         // SetRecvCallback
    XNCRap_IsInitialized,        // IsRunning
    WifiIsConnected,             // IsConnected
    XNCRap_IsEnding,             // IsEnded
    XNCRap_IsReady,              // IsIdle
    WifiGetConnectBits,          // GetConnectBits
    XNCRap_GetNetId,             // GetNetId
    WifiGetSignalLevel,          // GetSignalLevel
    WifiIsError,                 // IsError
    XNCRap_SetReportError,       // SetDisconnectError
    WifiCanConnectFriend,        // CanConnectFriend
    XNCRap_IsVoiceChatEnabled,   // IsVoiceChatEnabled
    XNCRap_GetLastNetId,         // GetLastNetId
    nullptr,                     // Poll
    nullptr,                     // CanSend
    nullptr,                     // GetSendTurn
    nullptr,                     // GetPeerSeen
    XNCRap_IsConnected,          // IsLinked
    nullptr,                     // IsSendBlocked
    nullptr,                     // StartLink
    XNCRap_SetAcceptConnect,     // SetAcceptConnect
    nullptr,                     // StartSearch
    nullptr,                     // HoldScan
    nullptr,                     // SetTimeout
    nullptr,                     // SetPeerFilter
};

} // namespace QZ_NS

// The local wireless net device. Kinds 0 and 5 share it; 5 starts the
// wireless manager for listening.
#include "m1/net_dev_wireless.h"

#include <cstring>

#include "base/machine_mem.h"
#include "m1/net_whpipe.h"
#include "m1/wih.h"
#include "wm/wm.h"

namespace QZ_NS {

namespace {

// Adapts NetWhpipe, WH and WM calls to the signatures of a NetDev table, which callers get from
// NetDevWireless_GetTable. Init allocates the device work and starts the pipe. End only asks the
// pipe to stop; the work is freed later, when the pipe calls NetDevWireless_Finish. Connect and
// send callbacks are kept in statics, and small forwarding functions pass the lower layer's events
// on to them.
enum : s32 {
  LINK_LEVEL_TOP = 3,
  SERVICE_ACCESS_POINT = 3,
  PIPE_STOPPED = 20,
};

// Holds the caller's exit callback from End until Finish runs it. The padding keeps the size at 16
// bytes for either pointer size.
struct NetDevWirelessWork {
  void (*exitCallback)(BOOL ok);
  u8 reserved[16 - sizeof(void *)];
};
static_assert(sizeof(NetDevWirelessWork) == 16, "the device work is 16 bytes");

} // namespace

// Non-null from a successful Init until Finish, and the test by which Init, End and Finish tell
// whether there is a device.
QZ_OVLBSS(0014) static NetDevWirelessWork *sDevice;
QZ_OVLBSS(0014) static void (*sConnected)(u32 netId);

static const QJL_NetInitParam *Init() {
  // Null when there is no net system, so callers test the result before they read a field.
  QJL_Net *n = QJL_NetGetSys();
  return n ? &n->init : nullptr;
}

static s32 NetDevWireless_Init(u32 heap, void *, void *initCallback, void *userWork) {
  // A device that already exists is left alone, and FALSE is returned.
  if (sDevice) return FALSE;
  sDevice = (NetDevWirelessWork *)QJL_HeapAllocate((HeapID)heap, sizeof(NetDevWirelessWork), TRUE, __FILE_NAME__,
                                                   __LINE__);
  if (!sDevice) return FALSE;
  // Clears exitCallback, so Finish calls nothing if the pipe ends without End having stored one.
  std::memset(sDevice, 0, sizeof *sDevice);
  const BOOL listening = Init() && Init()->deviceKind == NET_KIND_WIRELESS2;
  if (NetWhpipe_Init((HeapID)heap, initCallback, userWork, listening)) return TRUE;
  QJL_HeapFree(sDevice);  // nothing is left to end: a later Init may try again
  sDevice = nullptr;
  return FALSE;
}

static s32 NetDevWireless_Begin(void *fn, u32 value) {
  // Starts nothing: it reports whether the pipe is idle, to the callback and as the return value
  // alike.
  const BOOL idle = NetWhpipe_IsIdle();
  if (fn) ((void (*)(BOOL, u32))fn)(idle, value);
  return idle;
}

static s32 NetDevWireless_Update(u32 value) {
  NetWhpipe_Update(value);
  return 1;
}

static s32 NetDevWireless_Disconnect(u32, u32) { return NetWhpipe_Finalize(); }

// The helper's end callback: the kept exit callback, then the device goes.
static void NetDevWireless_Finish(BOOL ok) {
  NetDevWirelessWork *d = sDevice;
  if (!d) return;
  // The callback runs while sDevice is still set, so an Init made from inside it returns FALSE. A
  // new Init can succeed only after Finish has cleared the pointer.
  if (d->exitCallback) d->exitCallback(ok);
  QJL_HeapFree(d);
  sDevice = nullptr;
}

static s32 NetDevWireless_End(void *exitFn) {
  // Without a device there is nothing to wait for: the result is TRUE and exitFn is not called.
  if (!sDevice) return TRUE;
  // Stored before NetWhpipe_End, so that Finish finds it even if it is called before that function
  // returns.
  sDevice->exitCallback = (void (*)(BOOL))exitFn;
  return NetWhpipe_End(NetDevWireless_Finish);
}

static s32 NetDevWireless_ResetPipe(void) {
  NetWhpipe_ClearBeacons();
  return TRUE;
}
// Fills entries 7 to 9 and 12 to 13, so calling them succeeds without effect.
static s32 NetDevWireless_Nothing(void) { return TRUE; }

static const void *NetDevWireless_GetBeaconData(u32 slot) {
  // Slots from WHPIPE_SLOTS up give null instead of reaching the pipe, here and in the function
  // below.
  return slot < WHPIPE_SLOTS ? NetWhpipe_GetBeaconData(slot) : nullptr;
}
static const u8 *NetDevWireless_GetBeaconMac(u32 slot) {
  return slot < WHPIPE_SLOTS ? NetWhpipe_GetBeaconMac(slot) : nullptr;
}
static s32 NetDevWireless_HasBeacons(void) { return NetWhpipe_HasBeacons(); }

static void ForwardConnect(u16 aid, u16) {
  // The aid is passed on as the net id, and the second argument is dropped.
  if (sConnected) sConnected(aid);
}
static s32 NetDevWireless_SetConnectCallback(void (*fn)(u32 netId)) {
  // The target is set before the forwarder is registered, so the first event already finds it. A
  // null fn clears both.
  sConnected = fn;
  WH_SetConnectCallback(fn ? ForwardConnect : nullptr);
  return TRUE;
}

static s32 NetDevWireless_StartParent(u32 newChannel, void (*)(void)) { return NetWhpipe_StartParent(newChannel); }
static s32 NetDevWireless_StartScan(u32 clear, u32) { return NetWhpipe_StartScan(clear); }
static s32 NetDevWireless_StartChild(u32 a, const u8 *mac, u32 slot, u32, void (*parentFound)(void)) {
  return NetWhpipe_StartChild(a, mac, slot, parentFound);
}
// Matching is not available on this device; the entry is filled so that a call gets FALSE.
static s32 NetDevWireless_StartMatch(u32, u32, u32, u32) { return FALSE; }
static s32 NetDevWireless_Close(u32, u32) { return NetWhpipe_Finalize(); }
static s32 NetDevWireless_IsDataSharing(void) { return WH_GetSystemState() == WH_SYSSTATE_DATASHARING; }
static s32 NetDevWireless_StepDataSharing(void *data) { return WH_StepDS(data); }
static const void *NetDevWireless_GetRecvData(u32 id) { return WH_GetSharedDataAdr((u16)id); }

// Holds the callback of the latest Send only: a further Send replaces it, and one without a
// callback clears it.
QZ_OVLBSS(0014) static void (*sSent)(s32 ok);
static void ForwardSent(BOOL ok) {
  if (sSent) sSent(ok);
}
static s32 NetDevWireless_Send(const void *data, u32 size, u32, void (*doneFn)(s32)) {
  // Set before the data is handed over, in case completion is reported during the call.
  sSent = doneFn;
  return NetWhpipe_SendData(data, size, doneFn ? ForwardSent : nullptr);
}
static s32 NetDevWireless_SetRecvCallback(void (*fn)(u32 netId, const void *data, u32 size)) {
  NetWhpipe_SetRecvCallback(fn);
  return TRUE;
}
static s32 NetDevWireless_IsRunning(void) {
  const s32 s = WH_GetSystemState();
  // Relies on the order of the WH states: those from IDLE to FATAL count as running, FATAL
  // included.
  return s >= WH_SYSSTATE_IDLE && s <= WH_SYSSTATE_FATAL;
}
static s32 NetDevWireless_IsConnected(void) { return NetWhpipe_IsConnected(); }
// Tells only that the pipe is not initialized, not that End was called.
static s32 NetDevWireless_IsEnded(void) { return !NetWhpipe_IsInitialized(); }
static s32 NetDevWireless_IsIdle(void) { return WH_GetSystemState() == WH_SYSSTATE_IDLE; }
static s32 NetDevWireless_GetConnectBits(void) { return NetWhpipe_GetBitmap(); }
static s32 NetDevWireless_GetNetId(void) { return NetWhpipe_GetAid(); }

static s32 NetDevWireless_GetSignalLevel(void) {
  const BOOL accessPoint = Init() && Init()->serviceId == SERVICE_ACCESS_POINT;
  // The scale is turned round, so level 3 gives 0 and level 0 gives 3. With the access point
  // service the level comes from WihXnc, otherwise from WM.
  return LINK_LEVEL_TOP - (s32)(accessPoint ? WihXnc_GetLinkLevel() : WM_GetLinkLevel());
}

static s32 NetDevWireless_GetError(void) {
  s32 e = WH_GetLastError();
  // A missing data set is not treated as an error. With no other error left, a stopped pipe is
  // reported as 20; a real WH error takes precedence over that.
  if (e == WM_ERRCODE_NO_DATASET) e = 0;
  if (e == 0 && NetWhpipe_IsStopped()) return PIPE_STOPPED;
  return e;
}

// This sits in entry 35, where the online device has its disconnect error setting, so what that
// entry does depends on the device in use.
static s32 NetDevWireless_SetLockEnabled(u32 flag) {
  NetWhpipe_SetLockEnabled(flag);
  return TRUE;
}
static s32 NetDevWireless_SetAcceptConnect(u32 flag) {
  NetWhpipe_SetAcceptConnect(flag);
  return TRUE;
}
static s32 NetDevWireless_StartSearch(void) { return NetWhpipe_StartSearch(); }
// Every call holds scanning for 20 frames; the flag is not read.
static s32 NetDevWireless_HoldScan(u32) {
  NetWhpipe_HoldScan();
  return TRUE;
}

// Entries are matched to NetDev's members by position, so their order must follow that struct.
// Null ones are not offered here and must not be called; entries that merely do nothing have a
// function instead.
QZ_MACHDATA static NetDev sNetDevWireless = {
    nullptr,                              // 0
    NetDevWireless_Init,                  // 1
    NetDevWireless_Begin,                 // 2
    NetDevWireless_Update,                // 3
    NetDevWireless_Disconnect,            // 4
    NetDevWireless_End,                   // 5
    NetDevWireless_ResetPipe,             // 6
    {NetDevWireless_Nothing, NetDevWireless_Nothing, NetDevWireless_Nothing},  // 7-9
    NetDevWireless_GetBeaconData,         // 10
    NetDevWireless_GetBeaconMac,          // 11
    {NetDevWireless_Nothing, NetDevWireless_Nothing},  // 12-13
    NetDevWireless_HasBeacons,            // 14
    NetDevWireless_SetConnectCallback,    // 15
    NetDevWireless_StartParent,           // 16
    NetDevWireless_StartScan,             // 17
    NetDevWireless_StartChild,            // 18
    NetDevWireless_StartMatch,            // 19
    nullptr,                              // 20
    NetDevWireless_Close,                 // 21
    NetDevWireless_IsDataSharing,         // 22
    NetDevWireless_StepDataSharing,       // 23
    NetDevWireless_GetRecvData,           // 24
    NetDevWireless_Send,                  // 25
    NetDevWireless_SetRecvCallback,       // 26
    NetDevWireless_IsRunning,             // 27
    NetDevWireless_IsConnected,           // 28
    NetDevWireless_IsEnded,               // 29
    NetDevWireless_IsIdle,                // 30
    NetDevWireless_GetConnectBits,        // 31
    NetDevWireless_GetNetId,              // 32
    NetDevWireless_GetSignalLevel,        // 33
    NetDevWireless_GetError,              // 34
    NetDevWireless_SetLockEnabled,        // 35
    nullptr,                              // 36
    nullptr, nullptr,                   // 37-38
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,  // 39-45
    NetDevWireless_SetAcceptConnect,      // 46
    NetDevWireless_StartSearch,           // 47
    NetDevWireless_HoldScan,              // 48
    nullptr,                              // 49
    nullptr,                              // 50
};

const NetDev *NetDevWireless_GetTable(void) { return &sNetDevWireless; }

} // namespace QZ_NS

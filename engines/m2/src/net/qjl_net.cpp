// The net system facade: one network layer at a time, started from a
// feature's init record over the device of its kind, driven once a frame.
#include "m2/qjl_net.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "m2/assert.h"
#include "m2/key.h"
#include "m2/net_layer.h"
#include "m2/net_packet.h"
#include "m2/ovl.h"
#include "m2/save_data.h"
#include "m2/wm_icon.h"

namespace QZ_NS {

enum : u32 {
  BOOT_HEAP_BYTES = 40576,
  NET_HEAP_BYTES = 30720,
  IRC_HEAP_BYTES = 6912,
  IRC_MAX_SEND = 128,
  SKIP_BASE = 53,
  SLEEP_BLOCK = 4,
  OVL_WIFI_A = 11,
  OVL_FIELD_A = 12,
  OVL_FIELD_B = 27,
  OVL_WIFI_B = 29,
  OVL_WIRELESS = 30,
  OVL_IRC = 31,
  OVL_WIFI_EXTRA = 189,
  ICON_SCREEN_X = 240,
  ALIGN = 32,
  // Bytes kept free below an aligned block for the raw pointer; they must hold a whole pointer.
  ALIGN_KEEP = 8,
};

// Outlives the layers: bootHeap stays from QJL_NetBoot on, while net is set by QJL_NetInit and
// goes back to null in Teardown. A null net is this code's test for having no layer.
struct NetBoot {
  HeapID bootHeap;  // 0: none
  QJL_Net *net;
};

QZ_MACHBSS static NetBoot sNet;
// Set when the last update returned TRUE under SKIP_BASE; the next call clears it and does nothing
// else.
QZ_MACHBSS static u8 sSkipFrame;
QZ_MACHBSS static s32 sBG1X, sBG1Y;

// ---------------------------------------------------------------- devices

static void LoadWifiOverlays() {
  // The Wi-Fi pair takes the place of the field pair, and UnloadWifiOverlays swaps them back. Each
  // load therefore needs one unload, or the field overlays stay out.
  QJL_OvlUnload(OVL_FIELD_A);
  QJL_OvlUnload(OVL_FIELD_B);
  QJL_OvlLoad(OVL_WIFI_A);
  QJL_OvlLoad(OVL_WIFI_B);
}

static void UnloadWifiOverlays() {
  QJL_OvlUnload(OVL_WIFI_A);
  QJL_OvlUnload(OVL_WIFI_B);
  QJL_OvlLoad(OVL_FIELD_A);
  QJL_OvlLoad(OVL_FIELD_B);
}

// Loads the overlay of a kind before handing out its device table. Kinds that share a table can
// still differ in overlays, so the unload must be given the kind that was loaded. An unknown kind
// loads nothing and gives null.
const NetDev *NetDefine_LoadDevice(u32 kind) {
  switch (kind) {
  case NET_KIND_WIRELESS:
  case NET_KIND_WIRELESS_LISTEN:
    QJL_OvlLoad(OVL_WIRELESS);
    return &sNetDevWirelessTable;
  case NET_KIND_WIFI:
  case NET_KIND_WIFI2:
    LoadWifiOverlays();
    return &sNetDevWifiTable;
  case NET_KIND_WIFI_EXTRA:
    LoadWifiOverlays();
    QJL_OvlLoad(OVL_WIFI_EXTRA);
    return &sNetDevWifiTable;
  case NET_KIND_IRC:
  case NET_KIND_IRC_TO_WIRELESS:
    QJL_OvlLoad(OVL_IRC);
    return &NetDevIrcTable;
  default:
    return nullptr;
  }
}

void NetDefine_UnloadDevice(u32 kind) {
  switch (kind) {
  case NET_KIND_WIRELESS:
  case NET_KIND_WIRELESS_LISTEN:
    QJL_OvlUnload(OVL_WIRELESS);
    break;
  case NET_KIND_WIFI:
  case NET_KIND_WIFI2:
    UnloadWifiOverlays();
    break;
  case NET_KIND_WIFI_EXTRA:
    QJL_OvlUnload(OVL_WIFI_EXTRA);
    UnloadWifiOverlays();
    break;
  case NET_KIND_IRC:
  case NET_KIND_IRC_TO_WIRELESS:
    QJL_OvlUnload(OVL_IRC);
    break;
  default:
    break;
  }
}

// NET_KIND_WIFI_EXTRA is not included. It has a Wi-Fi heap through IsWifiHeapKind, yet its device
// is updated by QJL_NetUpdateDevice and QJL_NetIsWifi answers FALSE for it.
static BOOL IsWifi(u32 kind) { return kind == NET_KIND_WIFI || kind == NET_KIND_WIFI2; }
static BOOL IsWifiHeapKind(u32 kind) { return IsWifi(kind) || kind == NET_KIND_WIFI_EXTRA; }
static BOOL IsIrc(u32 kind) { return kind == NET_KIND_IRC || kind == NET_KIND_IRC_TO_WIRELESS; }
static HeapID ParentOfNetHeaps(const QJL_NetInitData *init) { return sNet.bootHeap ? sNet.bootHeap : init->baseHeap; }

// ---------------------------------------------------------------- life cycle

void QJL_NetBoot(HeapID a, u32 b, HeapID parentHeap, HeapID bootHeap) {
  // The device is loaded only long enough to run Prepare. Unloading it also loads the field
  // overlays, so boot leaves those in memory.
  const NetDev *wifi = NetDefine_LoadDevice(NET_KIND_WIFI);
  if (wifi && wifi->Prepare) wifi->Prepare(a, b);
  NetDefine_UnloadDevice(NET_KIND_WIFI);
  // Equal ids mean no heap of the network's own: bootHeap stays 0 and later layers take their
  // heaps from the record's baseHeap.
  if (parentHeap != bootHeap) {
    QJL_HeapCreateChild(parentHeap, bootHeap, BOOT_HEAP_BYTES);
    sNet.bootHeap = bootHeap;
  }
  WmIcon_SetPos(0, 0);
  WmIcon_Delete();
}

static s32 CreateIcon(const QJL_Net *n) {
  return WmIcon_Create((s16)n->init.iconX, (s16)n->init.iconY, IsWifi(n->init.kind) ? 1 : 0, n->init.netHeap) ? 1
                                                                                                              : 0;
}

// Makes the checks that can refuse a start before any heap, overlay or global is touched, so a
// refused start returns 0 and leaves nothing to undo. After them come the layer's heap, the
// device, the copy of the record, the heap of the kind, and then the state, handle and command
// parts. Infrared kinds return their kind number; the others return CreateIcon's result.
s32 QJL_NetInit(const QJL_NetInitData *init, void (*readyCallback)(void *work), void *work) {
  if (sNet.net) {
    std::fprintf(stderr, "qzport: the network layer is already running; a second start is refused\n");
    return 0;
  }
  // A kind without a device would leave a net system that nothing drives.
  const u32 kind = init->kind;
  if (kind > NET_KIND_WIFI_EXTRA) {
    std::fprintf(stderr, "qzport: network device kind %u is unknown; the network layer is not started\n", kind);
    return 0;
  }
  if (IsIrc(kind) && init->maxSendSize > IRC_MAX_SEND) {
    std::fprintf(stderr, "qzport: an infrared packet of %u bytes is above %u; the network layer is not started\n",
                 (unsigned)init->maxSendSize, (unsigned)IRC_MAX_SEND);
    return 0;
  }
  if (init->maxConnect > NET_MAX_MACHINES) {
    std::fprintf(stderr, "qzport: %u machines are above %u; the network layer is not started\n",
                 (unsigned)init->maxConnect, (unsigned)NET_MAX_MACHINES);
    return 0;
  }
  // A record without its heaps (its values come with the game's data).
  if (init->netHeap == 0 || init->netHeap == ParentOfNetHeaps(init)) {
    std::fprintf(stderr, "qzport: the network settings name no heap of their own (%u); the layer is not started\n",
                 (unsigned)init->netHeap);
    return 0;
  }
  // Comes first because the QJL_Net is allocated in it; Teardown deletes it last.
  QJL_HeapCreateChild(ParentOfNetHeaps(init), init->netHeap, NET_HEAP_BYTES);
  QJL_Net *n = (QJL_Net *)QJL_HeapAlloc(init->netHeap, sizeof(QJL_Net), TRUE);
  sNet.net = n;
  n->rejectNegotiated = 1;
  n->device = NetDefine_LoadDevice(kind);
  // From here init may point to another record, whose heaps and kind are the ones copied into the
  // layer; the local kind still holds what the caller asked for.
  if (kind == NET_KIND_IRC_TO_WIRELESS) init = NetIw_Start(init, work);
  n->init = *init;
  if (IsWifiHeapKind(kind)) {
    if (n->device && n->device->Prepare) n->device->Prepare(init->baseHeap, 0);
    // The tail flag is part of the id used here, and Teardown builds the same id to delete the
    // heap.
    QJL_HeapCreateChild(init->baseHeap, (HeapID)(init->wifiHeap | HEAPID_TAIL), init->wifiHeapSize);
  } else if (IsIrc(kind)) {
    QJL_HeapCreateChild(ParentOfNetHeaps(init), init->ircHeap, IRC_HEAP_BYTES);
  }
  n->work = work;
  NetState_Start(init->netHeap, readyCallback);
  NetHandle_InitAll(n);
  // The base goes in above the low eight bits: 53 becomes 0x3500.
  NetCommand_Init((u32)init->gameCommandBase << 8, init->commandTable, (u32)init->commandCount, work, init->netHeap);
  if (IsIrc(kind)) return (s32)kind;
  return CreateIcon(n);
}

// Runs once the device has stopped: the net system goes, and its heaps.
static void Teardown(u32) {
  QJL_Net *n = sNet.net;
  if (!n) return;
  // Copied out because n, and the record inside it, is freed before the heaps are deleted.
  const u32 kind = n->init.kind;
  const HeapID netHeap = n->init.netHeap, wifiHeap = n->init.wifiHeap, ircHeap = n->init.ircHeap;
  // Both callbacks run while sNet.net is still set, so the query functions can still read the
  // layer. The work pointer is read anew for onEnd, so a QJL_NetSetWork made in the first callback
  // reaches the second.
  if (n->exitCallback) n->exitCallback(n->work);
  if (n->init.onEnd) n->init.onEnd(n->work);
  NetHandle_FreeAll(n);
  NetDefine_UnloadDevice(kind);
  QJL_HeapFree(n);
  sNet.net = nullptr;
  if (IsIrc(kind)) QJL_HeapDelete(ircHeap);
  else if (IsWifiHeapKind(kind)) QJL_HeapDelete((HeapID)(wifiHeap | HEAPID_TAIL));
  QJL_HeapDelete(netHeap);
  GCTX_HIDUnblockSleep(SLEEP_BLOCK);
}

// Hands the end to the state module with Teardown as its callback; TRUE means the request was
// made, not that the layer has gone. FALSE means there was no layer, and the exit callback will
// not be called.
BOOL QJL_NetExit(void (*exitCallback)(void *work)) {
  NetIw_FreeIfIdle();
  QJL_Net *n = sNet.net;
  if (!n) return FALSE;
  n->exitCallback = exitCallback;
  // Only NET_KIND_WIFI takes the Wi-Fi end; NET_KIND_WIFI2 and NET_KIND_WIFI_EXTRA go the common
  // way. n must not be used after either call, as Teardown frees it.
  if (n->init.kind == NET_KIND_WIFI) NetState_EndWifi(Teardown);
  else NetState_End(Teardown);
  WmIcon_Delete();
  return TRUE;
}

void QJL_NetCancelEnd(void) { NetState_CancelEnd(); }

static BOOL DeviceRunning() {
  const NetDev *d = sNet.net ? sNet.net->device : nullptr;
  return d && d->IsRunning && d->IsRunning();
}

// Between QJL_NetInit and the device running, this and QJL_NetIsEnded are both FALSE, so neither
// is the opposite of the other; QJL_NetIsNotInitialized is this one's exact opposite.
BOOL QJL_NetIsInitialized(void) { return sNet.net && DeviceRunning(); }
BOOL QJL_NetIsNotInitialized(void) { return !sNet.net || !DeviceRunning(); }
BOOL QJL_NetIsEnded(void) { return !sNet.net; }
QJL_Net *QJL_NetGetSys(void) { return sNet.net; }
const u8 *QJL_NetGetInitData(void) { return (const u8 *)sNet.net; }
// Changes sizes, callbacks and the command base of a running layer in place. The caller must keep
// to QJL_NetInit's limits, which are not tested again here. Without a layer the call is dropped.
void QJL_NetSetInitData(const QJL_NetInitData *init) {
  QJL_Net *n = sNet.net;
  if (!n) return;
  // The running layer keeps its kind and the heaps it made: its end unloads
  // that device and deletes those heaps, whatever the new record names.
  const QJL_NetInitData running = n->init;
  n->init = *init;
  n->init.kind = running.kind;
  n->init.baseHeap = running.baseHeap;
  n->init.netHeap = running.netHeap;
  n->init.wifiHeap = running.wifiHeap;
  n->init.ircHeap = running.ircHeap;
}

// ---------------------------------------------------------------- per frame

static BOOL MainWhileWaiting() {
  NetLdata_Update();
  NetIw_Update();
  // The layer is tested after the state update, so an end completed there keeps the updates below
  // from running on a freed layer. With no layer the result is TRUE, the same as for completed
  // data sharing.
  if (NetState_Update() || !sNet.net) return TRUE;
  WmIcon_Update();
  NetHandle_Update();
  NetSystem_Update();
  return NetSystem_IsDataShareOk();
}

BOOL QJL_NetMainWhileWaiting(void) { return MainWhileWaiting(); }

// Under SKIP_BASE a TRUE result costs the next call: call 1 returns TRUE and sets the flag, call 2
// only clears it, call 3 works again. While the result is FALSE no call is left out, and under
// other bases none is.
void NetDefine_Update(void) {
  if (QJL_NetGetGameCommandBase() != SKIP_BASE) {
    MainWhileWaiting();
    return;
  }
  if (sSkipFrame) {
    sSkipFrame = 0;
    return;
  }
  sSkipFrame = (u8)MainWhileWaiting();
}

void QJL_NetUpdateDevice(void) {
  if (NetState_Update() || !sNet.net) return;
  if (IsWifi(sNet.net->init.kind)) return;
  const NetDev *d = sNet.net->device;
  if (d && d->Update) d->Update(0);
}

// ---------------------------------------------------------------- connection start

void QJL_NetStartAsParent(const u8 *mac) { NetState_ConnectMac(mac, 1); }
void QJL_NetStartAsChild(const u8 *mac) { NetState_ConnectMac(mac, 0); }
void QJL_NetStartScan(void) { NetState_StartScan(); }

void QJL_NetStartServer(void) {
  if (!sNet.net) return;
  const u32 kind = sNet.net->init.kind;
  if (kind == NET_KIND_WIRELESS || kind == NET_KIND_WIRELESS_LISTEN) NetState_StartParent(sNet.net->init.netHeap);
  else if (IsWifi(kind)) NetState_ConnectWifiAny();
}

static void ChangeoverConnect(void *done) {
  if (sNet.net) NetState_StartChangeover(sNet.net->init.netHeap, done, 1);
}

void QJL_NetChangeoverConnect(void *done) { ChangeoverConnect(done); }

void QJL_NetIwChangeoverConnect(void *done, void *linkDoneCallback, void *endedCallback) {
  // While NetIw runs it is given all three callbacks and supplies the one used for the changeover;
  // otherwise linkDoneCallback and endedCallback are not used.
  if (NetIw_IsRunning()) done = NetIw_SetCallbacks(done, linkDoneCallback, endedCallback);
  ChangeoverConnect(done);
}

void QJL_NetSetChangeoverMode(u32 mode, u32 flag, const u8 *mac) { NetState_SetChangeoverMode(mode, flag, mac); }
void QJL_NetStartSearch(u32, void *param) { NetState_StartSearch(0, param); }

void QJL_NetHoldScan(u32 a) {
  if (!QJL_NetIsInitialized()) return;
  const NetDev *d = sNet.net->device;
  if (d && d->HoldScan) d->HoldScan(a);
}

void QJL_NetSetTimeout(u32 frames) {
  const NetDev *d = sNet.net ? sNet.net->device : nullptr;
  if (d && d->SetTimeout) d->SetTimeout(frames);
}

void QJL_NetSetAcceptConnect(u32, u32 accept) {
  const NetDev *d = sNet.net ? sNet.net->device : nullptr;
  if (d && d->SetAcceptConnect) d->SetAcceptConnect(accept);
}

void QJL_NetIwSetGameCommandBase(u8 base) { NetIw_SetGameCommandBase(base); }
BOOL QJL_NetIwGetCollectedMac(u8 *out, u32 index) { return NetIw_GetCollectedMac(out, index); }
void QJL_NetIwSetPeerFilter(NetIrcPeerFilter filter) { NetIw_SetPeerFilter(filter); }
void QJL_NetIwFree(void) { NetIw_Free(); }
void QJL_NetIwFinishCollecting(void) { NetIw_FinishCollecting(); }
void QJL_NetIwOverrideNetId(u32 id) { NetIw_OverrideNetId(id); }
u32 QJL_NetIwGetLinkedCount(void) { return NetIw_GetLinkedCount(); }

// ---------------------------------------------------------------- sending

// Shared by the send entries: the tests wrap some of them.
static BOOL SendToBits(void *handle, u32 mask, u32 command, u32 size, const void *data, BOOL fast, BOOL noDuplicate,
                       BOOL noCopy) {
  // Commands 0 to 16 may go out before negotiation; from 17 on the handle must be negotiated, or
  // nothing is queued.
  if (command >= 17 && !NetHandle_IsNegotiated(handle)) return FALSE;
  const u32 sender = NetHandle_GetNetId(handle);
  // Looks up command and sender only, so a repeat with other data or another target is refused too
  // while the first is still queued.
  if (noDuplicate && NetSystem_HasQueuedCommand(command, sender)) return FALSE;
  return NetSystem_QueueCommand(command, data, size, fast, sender, mask, noCopy);
}

// Goes straight to the queue, for all machines, without the negotiation and duplicate tests of
// SendToBits.
BOOL QJL_NetSendCommand(void *handle, u32 command, u32 size, const void *data) {
  return NetSystem_QueueCommand(command, data, size, FALSE, NetHandle_GetNetId(handle), NET_ALL_MACHINES, FALSE);
}

BOOL QJL_NetSendCommandToMachine(void *handle, u32 netId, u32 command, u32 size, const void *data, BOOL fast,
                                 BOOL noDuplicate, BOOL noCopy) {
  // NET_ALL_MACHINES serves both as a machine number and as a mask; a single machine becomes one
  // bit, so netId 3 gives 8 and the highest, 6, gives 64.
  u32 mask = NET_ALL_MACHINES;
  if (netId != NET_ALL_MACHINES) {
    if (netId >= 7) {
      QJL_ASSERT(!"destination machine out of range");
      return FALSE;
    }
    mask = 1u << netId;
  }
  return SendToBits(handle, mask, command, size, data, fast, noDuplicate, noCopy);
}

BOOL QJL_NetSendCommandToBits(void *handle, u32 mask, u32 command, u32 size, const void *data, BOOL fast,
                              BOOL noDuplicate, BOOL noCopy) {
  // Only the low eight bits are passed on: 0x103 is sent as 0x03.
  return SendToBits(handle, mask & 0xFF, command, size, data, fast, noDuplicate, noCopy);
}

BOOL QJL_NetIsSendQueueEmpty(void *) { return NetSystem_IsSendQueueEmpty(); }
void QJL_NetSendTiming(void *handle, u32 number) { NetHandle_SendTiming(handle, number); }
BOOL QJL_NetIsTimingRecv(void *handle, u32 number) { return NetHandle_IsTimingRecv(handle, number); }
void QJL_NetSetMPSendEnabled(BOOL flag) { NetSystem_SetMPSendEnabled(flag); }

void QJL_NetSetGameCommandBase(u8 base) {
  if (!sNet.net) return;
  sNet.net->init.gameCommandBase = base;
  NetHandle_SetNegotiationCommandBase(NetHandle_Get(NET_ALL_MACHINES), base);
}

u8 QJL_NetGetGameCommandBase(void) { return sNet.net ? sNet.net->init.gameCommandBase : 0; }

BOOL QjlNet_IsWifiGameKind(void) {
  const u8 b = QJL_NetGetGameCommandBase();
  return (b >= 12 && b <= 16) || b == 28 || b == 31 || b == 37 || b == 38 || b == 48;
}

// ---------------------------------------------------------------- queries

u8 QJL_NetGetHandleNetId(void *handle) { return NetHandle_GetNetId(handle); }
u32 QJL_NetGetNegotiatedCount(void) { return NetHandle_CountNegotiated(); }
BOOL QJL_NetIsNegotiated(u32 netId) { return sNet.net && NetHandle_IsNegotiated(NetHandle_Get(netId)); }
BOOL QJL_NetIsHandleNegotiated(void *handle) { return NetHandle_IsNegotiated(handle); }
BOOL QJL_NetIsParent(void) { return NetSystem_GetNetId() == 0; }
void QJL_NetSetRejectNegotiated(u32 flag) {
  if (sNet.net) sNet.net->rejectNegotiated = flag == 1;
}

u32 QJL_NetGetMaxConnectNum(void) {
  if (!sNet.net) return 0;
  QJL_ASSERT(sNet.net->init.maxConnect <= NET_MAX_MACHINES);
  return sNet.net->init.maxConnect;
}
u32 QJL_NetGetMaxSendSize(void) { return sNet.net ? sNet.net->init.maxSendSize : 0; }
u32 QJL_NetGetParentPacketSize(void) {
  QJL_ASSERT(sNet.net);
  return sNet.net ? sNet.net->init.parentPacketSize : 0;
}
u32 QjlNet_GetFriendListNum(void) { return sNet.net ? sNet.net->init.friendListSize : 0; }

const void *QJL_NetGetBeaconData(u32 index) {
  const NetDev *d = sNet.net ? sNet.net->device : nullptr;
  return d && d->GetBeaconData ? d->GetBeaconData(index) : nullptr;
}
const u8 *QJL_NetGetBeaconMac(u32 index) {
  const NetDev *d = sNet.net ? sNet.net->device : nullptr;
  return d && d->GetBeaconMac ? d->GetBeaconMac(index) : nullptr;
}

BOOL QJL_NetIsInfrared(void) { return sNet.net && IsIrc(sNet.net->init.kind); }
BOOL QJL_NetIsWifi(void) { return sNet.net && IsWifi(sNet.net->init.kind); }
void *QJL_NetGetWork(void) { return sNet.net ? sNet.net->work : nullptr; }
void QJL_NetSetWork(void *work) {
  if (sNet.net) sNet.net->work = work;
}

void *QJL_NetGetUserData(u32, void *arg) {
  return sNet.net && sNet.net->init.getUserDataEx ? sNet.net->init.getUserDataEx(sNet.net->work, arg) : nullptr;
}
void *QJL_NetGetFriendData(void) {
  return sNet.net && sNet.net->init.getFriendData ? sNet.net->init.getFriendData(sNet.net->work) : nullptr;
}
void QJL_NetNotifyChildConnect(void) {
  if (sNet.net && sNet.net->init.onChildConnect) sNet.net->init.onChildConnect(sNet.net->work);
}
void QJL_NetNotifyError(s32 code) {
  if (sNet.net && sNet.net->init.onError) sNet.net->init.onError(NetHandle_GetOwn(), code, sNet.net->work);
}
void QjlNet_CallErrorStateFunc(s32 value) {
  if (sNet.net && sNet.net->init.onErrorState) sNet.net->init.onErrorState(NetHandle_GetOwn(), value, sNet.net->work);
}
// Teardown then skips onEnd, while a callback given to QJL_NetExit still runs.
void QJL_NetClearCallbacks(void) {
  if (!sNet.net) return;
  sNet.net->init.onEnd = nullptr;
  sNet.net->init.getBeaconSize = nullptr;
}
BOOL QJL_NetHasError(void) { return NetSystem_HasErrorChecked(); }
void QjlNet_SetAutoExit(BOOL flag) { NetState_SetAutoExit((u32)flag); }
void QJL_NetSetDisconnectError(BOOL kind) { NetState_SetDisconnectError((u32)kind); }

// ---------------------------------------------------------------- icon

void QJL_NetSetInitIconPos(u16 x, u16 y) {
  if (!sNet.net) return;
  sNet.net->init.iconX = x;
  sNet.net->init.iconY = y;
}

static void RefreshIcon() {
  if (getLockIDStatus() == 1) {
    QJL_ASSERT(!"icon refreshed while the save is locked");
    return;
  }
  // NET_KIND_IRC_TO_WIRELESS is let through, so it can get an icon here that QJL_NetInit did not
  // create for it.
  if (!sNet.net || sNet.net->init.kind == NET_KIND_IRC) {
    WmIcon_Delete();
    return;
  }
  CreateIcon(sNet.net);
}

void QJL_NetRefreshIcon(void) { RefreshIcon(); }

void QJL_NetSetIconScreen(u32 a, HeapID screen) {
  QJL_NetSetInitIconPos(ICON_SCREEN_X, 0);
  WmIcon_SetScreen((BOOL)a, screen);
  RefreshIcon();
}

void QJL_NetMoveIcon(u16 x, u16 y) {
  WmIcon_SetPos(x, y);
  RefreshIcon();
}

void QJL_NetResetIconPos(void) {
  WmIcon_SetPos(0, 0);
  RefreshIcon();
}

void QJL_NetSetBG1Offset(s32 x, s32 y) {
  sBG1X = x;
  sBG1Y = y;
}

void QJL_NetGetBG1Offset(s32 *x, s32 *y) {
  *x = sBG1X;
  *y = sBG1Y;
}

// ---------------------------------------------------------------- aligned blocks

void *allocConfigVQHSoftwareFeature(HeapID heap, u32 size, const char *file, u32 line) {
  // Covers the worst shift: the block can start up to 39 bytes above raw, and size + 40 rounded
  // down plus 32 is at least size + 41. For size 100 this gives 128 + 32 = 160.
  const u32 bytes = ((size + 40) & ~(u32)(ALIGN - 1)) + ALIGN;
  u8 *raw = (u8 *)QJL_HeapAllocate(heap, bytes, TRUE, file, line);
  if (!raw) return nullptr;
  // The result is 1 to 32 bytes above raw: raw 0x1004 gives 0x1020, 28 above; raw 0x101C also
  // gives 0x1020, only 4 above, so the next step moves it to 0x1040.
  uintptr_t at = ((uintptr_t)raw + ALIGN) & ~(uintptr_t)(ALIGN - 1);
  // Room for the raw pointer below the returned address.
  if (at - (uintptr_t)raw < ALIGN_KEEP) at += ALIGN;
  u8 *p = (u8 *)at;
  std::memcpy(p - ALIGN_KEEP, &raw, sizeof raw);
  return p;
}

// Takes only pointers from the allocator above, since the bytes below p are read as the raw
// address; null is ignored.
void QJL_NetFreeAligned32(void *p) {
  if (!p) return;
  u8 *raw;
  std::memcpy(&raw, (u8 *)p - ALIGN_KEEP, sizeof raw);
  QJL_HeapFree(raw);
}

} // namespace QZ_NS

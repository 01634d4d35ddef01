// The net system: one network layer at a time, started from a game's init
// record over the device of its kind, stepped once a frame by game code.
#include "m1/qjl_net.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "m1/assert.h"
#include "m1/backup.h"
#include "m1/bmp_oam.h"
#include "m1/ui.h"

namespace QZ_NS {

// Keeps one heap record, sNet, for the running network layer and passes the game's calls on to the
// loaded device and to the state, handle, command and system modules. QJL_NetInit checks the init
// record, makes the heaps, loads the device and starts the state machine. QJL_NetMainWhileWaiting
// steps the result, and QJL_NetExit requests an end that QJL_NetFinishExit completes as a
// callback. Queries that read through sNet test it for null and then give zero, FALSE or null.
// Aligned blocks, which remember where their heap block starts, are served at the end.
enum : u32 {
  BOOT_HEAP_BYTES = 40576,
  NET_HEAP_BYTES = 30720,
  INFRARED_HEAP_BYTES = 6912,
  MIN_SEND_SIZE = 12,  // a command header and a large command's header
  SLEEP_REASON = 4,
  ICON_SCREEN_X = 240,
  ALIGN = 32,
  ALIGN_KEEP = 8,
};

// Set by QJL_NetBoot when it is given a boot heap distinct from its parent. While it is nonzero,
// NetParentHeap puts the net and infrared heaps under it.
QZ_MACHBSS static HeapID sBootHeap;  // 0: none
// Null means no layer is running, which Refused requires and QJL_NetIsEnded reports. The record
// lives inside the net heap, so it has to be freed and this pointer cleared before that heap is
// deleted.
QZ_MACHBSS static QJL_Net *sNet;

static void Assert(const char *what, int line) { QJL_DebugAssertFail(__FILE_NAME__, line, what); }

// NET_KIND_ONLINE_EXTRA is left out here but does get a device heap through HasDeviceHeap, so the
// two tests are not interchangeable.
static BOOL IsOnline(u32 kind) { return kind == NET_KIND_ONLINE || kind == NET_KIND_ONLINE2; }
static BOOL HasDeviceHeap(u32 kind) { return IsOnline(kind) || kind == NET_KIND_ONLINE_EXTRA; }
static BOOL IsInfrared(u32 kind) { return kind == NET_KIND_INFRARED || kind == NET_KIND_INFRARED_PAIRING; }
// Chooses the parent of the net and infrared heaps only; QJL_NetInit makes the device heap
// straight under init->parentHeap.
static HeapID NetParentHeap(const QJL_NetInitParam *init) { return sBootHeap ? sBootHeap : init->parentHeap; }
static const NetDev *Device() { return sNet ? sNet->device : nullptr; }

// ---------------------------------------------------------------- start and end

void QJL_NetBoot(HeapID a, u32 b, HeapID parentHeap, HeapID bootHeap) {
  // Loaded just long enough to run its Prepare, then unloaded; a later QJL_NetInit loads its own
  // device again.
  const NetDev *online = NetDefine_LoadDevice(NET_KIND_ONLINE);
  if (online && online->Prepare) online->Prepare(a, b);
  NetDefine_UnloadDevice(NET_KIND_ONLINE);
  // Equal ids mean there is no separate boot heap: none is created and sBootHeap is left as it
  // was.
  if (parentHeap != bootHeap) {
    sBootHeap = bootHeap;
    QJL_HeapCreateChild(parentHeap, bootHeap, BOOT_HEAP_BYTES);
  }
  WmIcon_SetPos(0, 0);
  WmIcon_Delete();
}

// Settings the layer's buffers are sized from; a record outside them would
// leave packets too short for a header or handles past their table.
static BOOL Refused(const QJL_NetInitParam *init) {
  // The first test that fails supplies the reason. An infrared kind has to pass both size limits:
  // packets of 200 bytes fail the upper one and packets of 8 the lower one. The kind test relies
  // on NET_KIND_ONLINE_EXTRA being the highest kind.
  const char *why = nullptr;
  if (sNet) why = "a net system is already running";
  else if (init->deviceKind > NET_KIND_ONLINE_EXTRA) why = "its device kind is unknown";
  else if (init->maxConnections > NET_MAX_MACHINES) why = "it asks for more than 8 machines";
  else if (IsInfrared(init->deviceKind) && init->maxSendSize > NET_INFRARED_MAX_SEND)
    why = "its infrared packets are above 128 bytes";
  else if (init->maxSendSize < MIN_SEND_SIZE) why = "its packets are below 12 bytes";
  if (!why) return FALSE;
  Assert(why, __LINE__);
  std::fprintf(stderr, "qzport: the net system (kind %u, %u machines, packets of %u) is not started: %s\n",
               init->deviceKind, init->maxConnections, init->maxSendSize, why);
  return TRUE;
}

// Reads sNet unchecked, so callers make sure a layer is running, as QJL_NetInit and
// QJL_NetRefreshIcon do.
static void CreateIcon() {
  WmIcon_Create((s16)sNet->init.iconX, (s16)sNet->init.iconY, IsOnline(sNet->init.deviceKind) ? 1 : 0,
                sNet->init.netHeap);
}

// Builds from the bottom up: the net heap, the record inside it, the device, the copied settings,
// the heap for the kind, and then the state machine, handles and commands that use them. A refused
// record returns before any heap is made, and initDone is then not called.
void QJL_NetInit(const QJL_NetInitParam *init, QJL_NetWorkCallback initDone, void *work) {
  if (Refused(init)) return;
  QJL_HeapCreateChild(NetParentHeap(init), init->netHeap, NET_HEAP_BYTES);
  sNet = (QJL_Net *)QJL_HeapAllocate(init->netHeap, sizeof(QJL_Net), TRUE, __FILE_NAME__, __LINE__);
  sNet->rejectNegotiated = 1;
  sNet->device = NetDefine_LoadDevice(init->deviceKind);
  if (!sNet->device) Assert("no device for the net kind", __LINE__);
  // Pairing replaces the caller's record with the one NetIw_Start returns. This comes before the
  // copy, so the settings and heaps below are taken from the replacement.
  if (init->deviceKind == NET_KIND_INFRARED_PAIRING) init = NetIw_Start(init, work);
  sNet->init = *init;
  const u32 kind = sNet->init.deviceKind;
  if (HasDeviceHeap(kind)) {
    if (sNet->device && sNet->device->Prepare) sNet->device->Prepare(init->parentHeap, 0);
    // HEAPID_TAIL becomes part of the id used here, and QJL_NetFinishExit has to delete the heap
    // with the same combined id.
    QJL_HeapCreateChild(init->parentHeap, (HeapID)(init->deviceHeap | HEAPID_TAIL), init->deviceHeapSize);
  } else if (IsInfrared(kind)) {
    QJL_HeapCreateChild(NetParentHeap(init), init->infraredHeap, INFRARED_HEAP_BYTES);
  }
  sNet->work = work;
  NetState_Start(init->netHeap, initDone);
  NetHandle_InitAll(sNet);
  // The service id moves up by one byte to form the first argument: id 5 gives 0x500.
  NetCommand_Init((u32)init->serviceId << 8, init->commandTable, init->commandCount, work);
  if (!IsInfrared(init->deviceKind)) CreateIcon();
}

// Requests the end and returns; sNet stays in place until QJL_NetFinishExit runs, which
// QJL_NetIsEnded shows. FALSE means that no layer was running and that callback will not be
// called.
BOOL QJL_NetExit(QJL_NetExitCallback callback) {
  NetIw_FreeIfIdle();
  if (!sNet) return FALSE;
  sNet->exitCallback = callback;
  // Tests the single kind rather than IsOnline, so NET_KIND_ONLINE2 ends through NetState_End like
  // the wireless and infrared kinds.
  if (sNet->init.deviceKind == NET_KIND_ONLINE) NetState_EndWifi(QJL_NetFinishExit);
  else NetState_End(QJL_NetFinishExit);
  WmIcon_Delete();
  return TRUE;
}

void QJL_NetFinishExit(u32) {
  QJL_Net *n = sNet;
  if (!n) return;
  // Copied because the record is freed below while its kind and heap ids are still needed for the
  // unload and the deletes.
  const QJL_NetInitParam init = n->init;
  // Both callbacks run while sNet and the heaps still exist, the one given to QJL_NetExit first. A
  // QJL_NetInit called from inside either is refused, since the old layer still counts as running.
  if (n->exitCallback) n->exitCallback(n->work);
  if (n->init.endCallback) n->init.endCallback(n->work);
  NetHandle_FreeAll(n);
  NetDefine_UnloadDevice(init.deviceKind);
  QJL_HeapFree(n);
  sNet = nullptr;
  if (IsInfrared(init.deviceKind)) QJL_HeapDelete(init.infraredHeap);
  else if (HasDeviceHeap(init.deviceKind)) QJL_HeapDelete((HeapID)(init.deviceHeap | HEAPID_TAIL));
  QJL_HeapDelete(init.netHeap);
  GCTX_HIDUnblockSleep(SLEEP_REASON);
}

void QJL_NetCancelEnd(void) { NetState_CancelEnd(); }

BOOL QJL_NetMainWhileWaiting(void) {
  NetLdata_Update();
  NetIw_Update();
  // sNet is read after the state step, so a layer taken down during that step is not touched by
  // the calls below. TRUE here also covers the case of no layer at all.
  if (NetState_Update() || !sNet) return TRUE;
  WmIcon_Update();
  NetHandle_Update();
  NetSystem_Update();
  return NetSystem_IsDataShareOk();
}

BOOL QJL_NetUpdateDevice(void) {
  if (NetState_Update()) return TRUE;
  // Online kinds are not stepped from here, and for the other kinds a device may leave Update
  // null.
  if (sNet && !IsOnline(sNet->init.deviceKind) && sNet->device && sNet->device->Update) sNet->device->Update(0);
  return FALSE;
}

// ---------------------------------------------------------------- queries

QJL_Net *QJL_NetGetSys(void) { return sNet; }
// Gives the whole record, the same pointer as QJL_NetGetSys, not just its init member.
QJL_Net *QJL_NetGetInitData(void) { return sNet; }
// Asks the device, not just the record: during a start both this and QJL_NetIsEnded can be FALSE.
// A device without IsRunning counts as not initialized.
BOOL QJL_NetIsInitialized(void) { return sNet && sNet->device && sNet->device->IsRunning && sNet->device->IsRunning(); }
BOOL QJL_NetIsNotInitialized(void) { return !QJL_NetIsInitialized(); }
BOOL QJL_NetIsEnded(void) { return sNet == nullptr; }
BOOL QJL_NetIsInfrared(void) { return sNet && IsInfrared(sNet->init.deviceKind); }
BOOL QJL_NetIsWifi(void) { return sNet && IsOnline(sNet->init.deviceKind); }
BOOL QJL_NetIsParent(void) { return NetSystem_GetNetId() == 0; }
BOOL QJL_NetHasError(void) { return NetSystem_HasErrorChecked(); }

u32 QJL_NetGetMaxConnectNum(void) {
  if (!sNet) return 0;
  if (sNet->init.maxConnections > NET_MAX_MACHINES) Assert("more than 8 machines", __LINE__);
  return sNet->init.maxConnections;
}
u32 QJL_NetGetMachinePacketSize(void) { return sNet ? sNet->init.maxSendSize : 0; }
u32 QJL_NetGetParentPacketSize(void) {
  if (!sNet) {
    Assert("no net system", __LINE__);
    return 0;
  }
  // A stored 0 is passed on unchanged; WH_ParentConnect works out a size of its own in that case.
  return sNet->init.parentPacketSize;
}
u32 QJL_NetGetGameCommandBase(void) { return sNet ? sNet->init.serviceId : 0; }
u32 QjlNet_GetFriendListNum(void) { return sNet ? sNet->init.friendListLength : 0; }
void *QJL_NetGetWork(void) { return sNet ? sNet->work : nullptr; }
const void *QJL_NetGetBeaconData(u32 index) {
  const NetDev *d = Device();
  return d && d->GetBeaconData ? d->GetBeaconData(index) : nullptr;
}
const u8 *QJL_NetGetBeaconMac(u32 index) {
  const NetDev *d = Device();
  return d && d->GetBeaconMac ? d->GetBeaconMac(index) : nullptr;
}

// ---------------------------------------------------------------- settings

void QJL_NetSetWork(void *work) {
  if (sNet) sNet->work = work;
}
void QJL_NetSetGameCommandBase(u8 id) {
  if (!sNet) return;
  sNet->init.serviceId = id;
  NetHandle_SetNegotiationCommandBase(NetHandle_Get(NET_ALL_MACHINES), id);
}
void QJL_NetSetInitData(const QJL_NetInitParam *init) {
  if (!sNet) return;
  // The running layer keeps its kind and the heaps it made: its end unloads
  // that device and deletes those heaps, whatever the new record names.
  const QJL_NetInitParam running = sNet->init;
  sNet->init = *init;
  sNet->init.deviceKind = running.deviceKind;
  sNet->init.parentHeap = running.parentHeap;
  sNet->init.netHeap = running.netHeap;
  sNet->init.deviceHeap = running.deviceHeap;
  sNet->init.infraredHeap = running.infraredHeap;
}
// After this QJL_NetFinishExit skips the record's endCallback, but the callback given to
// QJL_NetExit still runs.
void QJL_NetClearCallbacks(void) {
  if (!sNet) return;
  sNet->init.endCallback = nullptr;
  sNet->init.getBeaconSize = nullptr;
}
void QJL_NetSetRejectNegotiated(u32 flag) {
  // Exactly 1 turns the flag on; 0, 2 or another value turns it off.
  if (sNet) sNet->rejectNegotiated = flag == 1;
}
void QJL_NetSetTimeout(u32 value) {
  const NetDev *d = Device();
  if (d && d->SetTimeout) d->SetTimeout(value);
}
void QJL_NetSetAcceptConnect(u32 flag) {
  const NetDev *d = Device();
  if (d && d->SetAcceptConnect) d->SetAcceptConnect(flag);
}
void QJL_NetHoldScan(u32 flag) {
  const NetDev *d = Device();
  // Unlike the two setters above, this also needs the device to report that it is running;
  // otherwise the request is dropped.
  if (d && d->HoldScan && QJL_NetIsInitialized()) d->HoldScan(flag);
}
void QJL_NetSetMPSendEnabled(BOOL flag) { NetSystem_SetMPSendEnabled(flag); }
void QjlNet_SetAutoExit(BOOL flag) { NetState_SetAutoExit((u32)flag); }
void QJL_NetSetDisconnectError(BOOL flag) { NetState_SetDisconnectError((u32)flag); }

// ---------------------------------------------------------------- callbacks for the devices

void QJL_NetNotifyError(s32 code) {
  // Nothing is stored here: without a layer or a callback the code is dropped.
  if (sNet && sNet->init.errorCallback) sNet->init.errorCallback(NetHandle_GetOwn(), code, sNet->work);
}
void QjlNet_CallErrorStateFunc(s32 code) {
  if (sNet && sNet->init.errorStateCallback) sNet->init.errorStateCallback(NetHandle_GetOwn(), code, sNet->work);
}
void QJL_NetNotifyChildConnect(void) {
  if (sNet && sNet->init.matchedCallback) sNet->init.matchedCallback(sNet->work);
}
void *QJL_NetGetFriendData(void) {
  return sNet && sNet->init.getFriendList ? sNet->init.getFriendList(sNet->work) : nullptr;
}
void *QJL_NetGetUserData(u32, void *argument) {
  return sNet && sNet->init.getOnlineUserRecord ? sNet->init.getOnlineUserRecord(sNet->work, argument) : nullptr;
}

// ---------------------------------------------------------------- connections

void QJL_NetStartServer(void) {
  if (!sNet) return;
  const u32 kind = sNet->init.deviceKind;
  if (kind == NET_KIND_WIRELESS || kind == NET_KIND_WIRELESS2) NetState_StartParent();
  else if (IsOnline(kind)) NetState_ConnectWifiAny();
}
void QJL_NetStartScan(void) { NetState_StartScan(); }
void QJL_NetStartAsParent(const u8 *address) { NetState_ConnectMac(address, TRUE); }
void QJL_NetStartAsChild(const u8 *address) { NetState_ConnectMac(address, FALSE); }
void QJL_NetStartSearch(void *filter) { NetState_StartSearch(filter); }
void QJL_NetChangeoverConnect(QJL_NetWorkCallback callback) {
  if (sNet) NetState_StartChangeover(sNet->init.netHeap, callback, TRUE);
}
void QJL_NetChangeoverConnectScan(QJL_NetWorkCallback callback) {
  if (sNet) NetState_StartChangeover(sNet->init.netHeap, callback, FALSE);
}
void QJL_NetSetChangeoverMode(u32 mode, u32 flag, const u8 *address) { NetState_SetChangeoverMode(mode, flag, address); }

// ---------------------------------------------------------------- commands

static BOOL SendToBits(NetHandle *handle, u32 destination, u32 command, u32 size, const void *data, BOOL ignored,
                       BOOL refuseIfQueued, BOOL noCopy) {
  // Commands 0 to 16 may go out before negotiation, which needs them to pass; from 17 on the
  // handle has to be negotiated.
  if (command > 16 && !NetHandle_IsNegotiated(handle)) return FALSE;
  const s32 sender = NetHandle_GetNetId(handle);
  // Matches on command and sender, not on destination or data: with command 20 queued for machine
  // 1, a second 20 for machine 2 is refused as well.
  if (refuseIfQueued && NetSystem_HasQueuedCommand(command, sender)) return FALSE;
  return NetSystem_QueueCommand(command, data, size, ignored, sender, destination, noCopy);
}

// Goes straight to the queue for all machines, without the negotiation and duplicate tests of
// SendToBits.
BOOL QJL_NetSendCommand(NetHandle *handle, u32 command, u32 size, const void *data) {
  return NetSystem_QueueCommand(command, data, size, FALSE, NetHandle_GetNetId(handle), NET_ALL_MACHINES, FALSE);
}

BOOL QJL_NetSendCommandToMachine(NetHandle *handle, u32 target, u32 command, u32 size, const void *data,
                                 BOOL ignored, BOOL refuseIfQueued, BOOL noCopy) {
  u32 destination = NET_ALL_MACHINES;
  if (target != NET_ALL_MACHINES) {
    // Bit 7 would read as the parent's on machine 0.
    if (target >= 7) {
      Assert("no such machine to send to", __LINE__);
      return FALSE;
    }
    // Turns a machine number into its bit: machine 3 gives 8. NET_ALL_MACHINES skips both the
    // range test and the shift.
    destination = 1u << target;
  }
  return SendToBits(handle, destination, command, size, data, ignored, refuseIfQueued, noCopy);
}

BOOL QJL_NetSendCommandToBits(NetHandle *handle, u32 destination, u32 command, u32 size, const void *data,
                              BOOL ignored, BOOL refuseIfQueued, BOOL noCopy) {
  // Only the low eight bits name machines, so 0x103 is sent as 0x03.
  return SendToBits(handle, destination & 0xFF, command, size, data, ignored, refuseIfQueued, noCopy);
}

// The handle plays no part: the answer covers the whole queue, while QJL_NetIsCommandQueued looks
// at one sender.
BOOL QJL_NetIsSendQueueEmpty(NetHandle *) { return NetSystem_IsSendQueueEmpty(); }
BOOL QJL_NetIsCommandQueued(NetHandle *handle, u32 command) {
  return NetSystem_HasQueuedCommand(command, NetHandle_GetNetId(handle));
}
void QJL_NetSendTiming(NetHandle *handle, u32 number) { NetHandle_SendTiming(handle, number); }
BOOL QJL_NetIsTimingRecv(NetHandle *handle, u32 number) { return NetHandle_IsTimingRecv(handle, number); }
s32 QJL_NetGetHandleNetId(NetHandle *handle) { return NetHandle_GetNetId(handle); }
u32 QJL_NetGetNegotiatedCount(void) { return NetHandle_CountNegotiated(); }
BOOL QJL_NetIsNegotiated(u32 netId) { return sNet && NetHandle_IsNegotiated(NetHandle_Get(netId)); }
BOOL QJL_NetIsHandleNegotiated(NetHandle *handle) { return NetHandle_IsNegotiated(handle); }

// ---------------------------------------------------------------- icon

void QJL_NetRefreshIcon(void) {
  if (getLockIDStatus() == 1) {
    Assert("icon refreshed while the card is locked", __LINE__);
    return;
  }
  if (!sNet || sNet->init.deviceKind == NET_KIND_INFRARED) {
    WmIcon_Delete();
    return;
  }
  CreateIcon();
}
void QJL_NetSetInitIconPos(u16 x, u16 y) {
  if (!sNet) return;
  sNet->init.iconX = x;
  sNet->init.iconY = y;
}
void QJL_NetMoveIconToScreen(u32 a, u32 b) {
  // Stored before the refresh, because CreateIcon takes its position from the init record.
  QJL_NetSetInitIconPos(ICON_SCREEN_X, 0);
  WmIcon_SetScreen((BOOL)a, (HeapID)b);
  QJL_NetRefreshIcon();
}
void QJL_NetMoveIcon(u16 x, u16 y) {
  WmIcon_SetPos((s16)x, (s16)y);
  QJL_NetRefreshIcon();
}
void QJL_NetResetIconPos(void) {
  WmIcon_SetPos(0, 0);
  QJL_NetRefreshIcon();
}

// ---------------------------------------------------------------- aligned blocks for the online library

void *allocConfigVQHSoftwareFeature(HeapID heap, u32 size, const char *file, u32 line) {
  // Leaves room for the shift below. A size of 100 gives 140, rounded down to 128, plus 32, so
  // 160. The total is at least size + 41, while the returned address lies at most 39 bytes into
  // the block.
  const u32 bytes = ((size + 40) & ~(u32)(ALIGN - 1)) + ALIGN;
  u8 *raw = (u8 *)QJL_HeapAllocate(heap, bytes, TRUE, file, (u16)line);
  if (!raw) return nullptr;
  // A raw address of 0x1004 gives 0x1020, with 28 bytes below it. From 0x101C the result is also
  // 0x1020, but only 4 bytes lie below, so the next step moves it to 0x1040.
  uintptr_t at = ((uintptr_t)raw + ALIGN) & ~(uintptr_t)(ALIGN - 1);
  // Room for the kept start below the returned address.
  if (at - (uintptr_t)raw < ALIGN_KEEP) at += ALIGN;
  u8 *p = (u8 *)at;
  // The heap's own address goes into the 8 bytes below the returned one. Code that writes in front
  // of its block destroys it, and the later free then gets a wrong pointer.
  std::memcpy(p - ALIGN_KEEP, &raw, sizeof raw);
  return p;
}

// Accepts only null or a pointer from allocConfigVQHSoftwareFeature; for a plain heap pointer the
// bytes below p hold no kept address.
void QJL_NetFreeAligned32(void *p) {
  if (!p) return;
  u8 *raw;
  std::memcpy(&raw, (u8 *)p - ALIGN_KEEP, sizeof raw);
  QJL_HeapFree(raw);
}

} // namespace QZ_NS

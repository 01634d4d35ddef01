// The network layer's one instance: the feature's init record, the device
// table it runs over, and the facade every communication feature uses.
#pragma once
#include <cstddef>

#include "base/qz_types.h"
#include "m2/heap.h"
#include "m2/net_command.h"

namespace QZ_NS {

// A feature's settings, copied whole into the net system (unnamed fields zero).
struct QJL_NetInitData {
  // Copying the settings copies this pointer and not the rows, so the table must outlive the
  // network session.
  const NetCommandRow *commandTable = {};
  s32 commandCount = {};
  void (*onDisconnect)(void *work, u32 netId) = {};
  void (*onNegotiated)(void *work, u32 netId) = {};
  void *(*getUserData)(void *work) = {};
  // The size is asked for apart from the data, so both callbacks have to describe the same block.
  // It is a u16, which limits the block to 65535 bytes.
  u16 (*getUserDataSize)(void *work) = {};
  void *(*getBeaconData)(void *work) = {};
  u32 (*getBeaconSize)(void *work) = {};
  BOOL (*isBeaconMatch)(u32 a, u32 b) = {};
  void (*onError)(void *handle, s32 code, void *work) = {};
  void (*onErrorState)(void *handle, s32 value, void *work) = {};
  void (*onEnd)(void *work) = {};
  void (*onChildConnect)(void *work) = {};
  void *unused0 = {};
  void *friendListCallback = {};
  void *(*getFriendData)(void *work) = {};
  void *(*getUserDataEx)(void *work, void *arg) = {};
  u32 wifiHeapSize = {};
  u32 unused1 = {};
  u32 groupId = {};
  // The heap ids are stored as 16-bit values, so an id has to fit in that width.
  u16 baseHeap = {};
  u16 netHeap = {};
  u16 wifiHeap = {};
  u16 ircHeap = {};
  u16 iconX = {};
  u16 iconY = {};
  u8 maxConnect = {};
  u8 maxSendSize = {};
  u8 friendListSize = {};
  u8 unused2 = {};
  u8 mpMode = {};
  // With 8-byte pointers the fields up to getUserDataEx take 136 bytes, the three u32 fields 12
  // and the six u16 fields 12. Five single bytes then fill 160 to 164, which puts this field at
  // 165. A field added above would move it.
  u8 kind = {};
  u8 startFlag = {};
  u8 gameCommandBase = {};
  u32 ircTimeout = {};
  u16 parentPacketSize = {};
  u16 negotiationCode = {};
};
// The information window reads the kind and the base by place.
static_assert(offsetof(QJL_NetInitData, kind) == 165 && offsetof(QJL_NetInitData, gameCommandBase) == 167,
              "init record layout");

// The values fit the u8 kind field of the init record. There are seven kinds but three device
// tables declared below, so a kind can't serve as a table index.
enum : u8 {
  NET_KIND_WIRELESS = 0,
  NET_KIND_WIFI = 1,
  NET_KIND_WIFI2 = 2,
  NET_KIND_IRC = 3,
  NET_KIND_IRC_TO_WIRELESS = 4,
  NET_KIND_WIRELESS_LISTEN = 5,
  NET_KIND_WIFI_EXTRA = 6,
};

typedef void (*NetDevCallback)(BOOL ok);
typedef BOOL (*NetDevRecvFunc)(u32 netId, const void *data, u32 size);
typedef void (*NetDevConnectFunc)(u32 netId);
// Infrared: nonzero accepts a frame of `frameService` on a session of `ownService`.
typedef BOOL (*NetIrcPeerFilter)(u32 ownService, u32 frameService);

// A device: one slot per operation, null where the device has none.
struct NetDev {
  BOOL (*Prepare)(HeapID heap, u32 arg);
  // The callback is an untyped pointer here and in several other slots, so the compiler doesn't
  // check its signature; the device and its caller must agree on it.
  BOOL (*Init)(HeapID heap, void *net, void *callback, void *work);
  BOOL (*Begin)(void *callback);
  s32 (*Update)(u32 connectBits);
  BOOL (*Disconnect)(u32 a, u32 b);
  BOOL (*End)(void *callback);
  BOOL (*ResetPipe)(void);
  // The number in a reserved name is the slot's index, counted from Prepare as 0. The entry has to
  // stay even when null, or later slots would shift.
  BOOL (*reserved7)(void);
  BOOL (*reserved8)(void);
  BOOL (*reserved9)(void);
  const void *(*GetBeaconData)(u32 index);
  const u8 *(*GetBeaconMac)(u32 index);
  BOOL (*reserved12)(void);
  BOOL (*reserved13)(void);
  BOOL (*HasBeacons)(u32 arg);
  BOOL (*SetConnectCallback)(NetDevConnectFunc callback);
  BOOL (*StartParent)(u32 channelFlag, void *startedCallback);
  BOOL (*StartScan)(u32 clearList, u32 arg);
  BOOL (*StartChild)(u32 a, const u8 *mac, u32 index, u32 arg, void *beaconCallback);
  BOOL (*StartMatch)(const char *matchKey, s32 maxMachines, BOOL addFilterKey, s32 reserved);
  s32 (*ConnectFriend)(s32 index, u32 maxMachines, u32 flag);
  BOOL (*Close)(u32 a, u32 b);
  BOOL (*IsDataSharing)(void);
  BOOL (*StepDataSharing)(void *ownPacket);
  void *(*GetRecvData)(u32 index);
  // The outcome comes in two parts: the return value answers the call itself, and the sent
  // callback reports through its BOOL how the transfer went.
  BOOL (*Send)(const void *packet, u32 size, u32 unused, NetDevCallback sent);
  BOOL (*SetRecvCallback)(NetDevRecvFunc recv);
  BOOL (*IsRunning)(void);
  BOOL (*IsConnected)(void);
  BOOL (*IsEnded)(void);
  BOOL (*IsIdle)(void);
  u32 (*GetConnectBits)(void);
  // The result is signed, while QJL_NetGetHandleNetId returns a u8: a value of -1 converted to
  // that type would read as 255.
  s32 (*GetNetId)(void);
  s32 (*GetSignalLevel)(void);
  s32 (*IsError)(void);
  void (*SetDisconnectError)(u32 flag);
  BOOL (*CanConnectFriend)(s32 index);
  BOOL (*IsVoiceChatEnabled)(void);
  s32 (*GetLastNetId)(void);
  void (*Poll)(void);
  BOOL (*CanSend)(void);
  u32 (*GetSendTurn)(u32 a, u32 size);
  BOOL (*GetPeerSeen)(void);
  BOOL (*IsLinked)(void);
  BOOL (*IsSendBlocked)(void);
  BOOL (*StartLink)(void);
  void (*SetAcceptConnect)(u32 accept);
  BOOL (*StartSearch)(void);
  void (*HoldScan)(u32 arg);
  void (*SetTimeout)(u32 frames);
  void (*SetPeerFilter)(NetIrcPeerFilter filter);
};
// There are 51 slots, 408 bytes with 8-byte pointers. This catches a slot added or dropped, but
// not two that changed places, since the size stays the same.
static_assert(sizeof(NetDev) == 51 * sizeof(void *), "device slots");

extern NetDev sNetDevWirelessTable;
extern NetDev sNetDevWifiTable;
extern NetDev NetDevIrcTable;

// There is one handle more than there are machines, so a loop over handles and a loop over
// machines need different limits.
enum : u32 { NET_HANDLES = 9, NET_MAX_MACHINES = 8 };

// The settings lie in here by value, while the device is a pointer to a shared constant table.
// Since a device may leave a slot null, a slot has to be tested before it is called unless the
// device is known to fill it.
struct QJL_Net {
  QJL_NetInitData init;
  void *handles[NET_HANDLES];
  const NetDev *device;
  void (*exitCallback)(void *work);
  void *work;
  u8 rejectNegotiated;
};

const NetDev *NetDefine_LoadDevice(u32 kind);
void NetDefine_UnloadDevice(u32 kind);
void NetDefine_Update(void);

void QJL_NetBoot(HeapID a, u32 b, HeapID parentHeap, HeapID bootHeap);
// Readiness is reported through readyCallback, so a return from this call alone doesn't show that
// the network can be used. The work pointer is handed to that callback, so it must stay valid
// until then.
s32 QJL_NetInit(const QJL_NetInitData *init, void (*readyCallback)(void *work), void *work);
BOOL QJL_NetExit(void (*exitCallback)(void *work));
void QJL_NetCancelEnd(void);
BOOL QJL_NetIsInitialized(void);
BOOL QJL_NetIsNotInitialized(void);
BOOL QJL_NetIsEnded(void);
QJL_Net *QJL_NetGetSys(void);
// The record is handed out as plain bytes: by the asserted offsets, byte 165 is the kind and byte
// 167 the game command base.
const u8 *QJL_NetGetInitData(void);
void QJL_NetSetInitData(const QJL_NetInitData *init);
BOOL QJL_NetMainWhileWaiting(void);
void QJL_NetUpdateDevice(void);

void QJL_NetStartAsParent(const u8 *mac);
void QJL_NetStartAsChild(const u8 *mac);
void QJL_NetStartScan(void);
void QJL_NetStartServer(void);
void QJL_NetChangeoverConnect(void *done);
// The callbacks pass as void pointers, so a wrong signature compiles without complaint and fails
// only when it is called.
void QJL_NetIwChangeoverConnect(void *done, void *linkDoneCallback, void *endedCallback);
void QJL_NetSetChangeoverMode(u32 mode, u32 flag, const u8 *mac);
void QJL_NetStartSearch(u32 ignored, void *param);
void QJL_NetHoldScan(u32 a);
void QJL_NetSetTimeout(u32 frames);
// The device's SetAcceptConnect slot takes a single value, so only accept has a counterpart there.
void QJL_NetSetAcceptConnect(u32 ignored, u32 accept);
void QJL_NetIwSetGameCommandBase(u8 base);
BOOL QJL_NetIwGetCollectedMac(u8 *out, u32 index);
void QJL_NetIwSetPeerFilter(NetIrcPeerFilter filter);
void QJL_NetIwFree(void);
void QJL_NetIwFinishCollecting(void);
void QJL_NetIwOverrideNetId(u32 id);
u32 QJL_NetIwGetLinkedCount(void);

BOOL QJL_NetSendCommand(void *handle, u32 command, u32 size, const void *data);
// A buffer passed with noCopy has to stay valid and unchanged until the command has gone out.
BOOL QJL_NetSendCommandToBits(void *handle, u32 mask, u32 command, u32 size, const void *data, BOOL fast,
                              BOOL noDuplicate, BOOL noCopy);
BOOL QJL_NetIsSendQueueEmpty(void *handle);
// Pairs with QJL_NetIsTimingRecv: send a number, then poll for that same number before going on.
void QJL_NetSendTiming(void *handle, u32 number);
BOOL QJL_NetIsTimingRecv(void *handle, u32 number);
void QJL_NetSetMPSendEnabled(BOOL flag);
void QJL_NetSetGameCommandBase(u8 base);
u8 QJL_NetGetGameCommandBase(void);
BOOL QjlNet_IsWifiGameKind(void);

u8 QJL_NetGetHandleNetId(void *handle);
u32 QJL_NetGetNegotiatedCount(void);
BOOL QJL_NetIsNegotiated(u32 netId);
BOOL QJL_NetIsHandleNegotiated(void *handle);
BOOL QJL_NetIsParent(void);
void QJL_NetSetRejectNegotiated(u32 flag);
u32 QJL_NetGetMaxConnectNum(void);
u32 QJL_NetGetMaxSendSize(void);
u32 QJL_NetGetParentPacketSize(void);
u32 QjlNet_GetFriendListNum(void);
const void *QJL_NetGetBeaconData(u32 index);
const u8 *QJL_NetGetBeaconMac(u32 index);
BOOL QJL_NetIsInfrared(void);
BOOL QJL_NetIsWifi(void);
void *QJL_NetGetWork(void);
void QJL_NetSetWork(void *work);
void *QJL_NetGetUserData(u32 ignored, void *arg);
void *QJL_NetGetFriendData(void);
void QJL_NetNotifyChildConnect(void);
void QJL_NetNotifyError(s32 code);
void QjlNet_CallErrorStateFunc(s32 value);
void QJL_NetClearCallbacks(void);
BOOL QJL_NetHasError(void);
void QjlNet_SetAutoExit(BOOL flag);
void QJL_NetSetDisconnectError(BOOL kind);
void QJL_NetSetInitIconPos(u16 x, u16 y);
void QJL_NetRefreshIcon(void);
void QJL_NetSetIconScreen(u32 a, HeapID screen);
void QJL_NetMoveIcon(u16 x, u16 y);
void QJL_NetResetIconPos(void);
void QJL_NetSetBG1Offset(s32 x, s32 y);
void QJL_NetGetBG1Offset(s32 *x, s32 *y);
void *allocConfigVQHSoftwareFeature(HeapID heap, u32 size, const char *file, u32 line);
// Takes blocks from the aligned allocator. An aligned address need not be the start of its heap
// block, so an ordinary free may not accept it.
void QJL_NetFreeAligned32(void *p);

} // namespace QZ_NS

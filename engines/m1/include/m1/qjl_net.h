// The engine's one net system: started from a game's init record over the
// device of its kind, stepped once a frame, ended by a shutdown the state
// machine runs; and what its devices call back into.
#pragma once
#include "base/qz_types.h"
#include "m1/heap.h"
#include "m1/net_command.h"

namespace QZ_NS {

// Connects a game, the net core and one device driver. The game describes itself in an init
// record, whose device kind selects a table of driver functions, and the core keeps both in a
// single QJL_Net that most calls reach without a system pointer. Each frame's step drives the
// state machine and the device, and results come back through callbacks. Commands go out through a
// NetHandle. Machines number 0 to 7, so the server's handle, 8, lies just past them.
enum : u32 {
  NET_KIND_WIRELESS = 0,
  NET_KIND_ONLINE = 1,
  NET_KIND_ONLINE2 = 2,
  NET_KIND_INFRARED = 3,
  NET_KIND_INFRARED_PAIRING = 4,
  NET_KIND_WIRELESS2 = 5,
  NET_KIND_ONLINE_EXTRA = 6,
  NET_MAX_MACHINES = 8,
  NET_INFRARED_MAX_SEND = 128,
  NET_SERVER_HANDLE = 8,
};

typedef void (*QJL_NetExitCallback)(void *work);
typedef void (*QJL_NetWorkCallback)(void *work);

struct QJL_NetInitParam {
  // The table is given as a pointer with a separate count, so the two must be changed together.
  const NetCommandEntry *commandTable;
  u32 commandCount;
  // Each callback in this record gets the game's work pointer, but not in the same place: it comes
  // last in beaconCheck, the two error callbacks and onlineEventCallback, and first in the others.
  void (*connectCallback)(void *work, s32 netId);
  void (*negotiatedCallback)(void *work, s32 netId);
  void *(*getUserData)(void *work);
  // Gives the length of what getUserData returns. The result is 16 bits wide, so the data can't
  // exceed 65535 bytes.
  u16 (*getUserDataSize)(void *work);
  void *(*getBeaconData)(void *work);
  u32 (*getBeaconSize)(void *work);
  // Gets both service numbers, so the game itself can decide whether a beacon from a different
  // service is acceptable.
  BOOL (*beaconCheck)(u32 ownService, u32 beaconService, void *work);
  void (*errorCallback)(NetHandle *own, s32 code, void *work);
  void (*errorStateCallback)(NetHandle *own, s32 code, void *work);
  void (*endCallback)(void *work);
  void (*matchedCallback)(void *work);
  void *reserved0;
  void (*onlineEventCallback)(s32 a, s32 b, void *work);
  void *(*getFriendList)(void *work);
  void *(*getOnlineUserRecord)(void *work, void *argument);
  u32 deviceHeapSize;
  u32 reserved1;
  u32 wirelessGameId;
  u16 parentHeap;
  u16 netHeap;
  u16 deviceHeap;
  u16 infraredHeap;
  u16 iconX;
  u16 iconY;
  u8 maxConnections;
  // One byte wide, so the largest size it can state is 255; the infrared limit of 128 fits.
  u8 maxSendSize;
  u8 friendListLength;
  u8 reserved2;
  u8 parentCentred;
  // One of the NET_KIND values, 0 to 6; it decides which driver table the core works with.
  u8 deviceKind;
  u8 parentFlag;
  u8 serviceId;
  u32 infraredRetryLimit;
  u16 parentPacketSize;
  u16 negotiationGroup;
};

// The device interface: a device leaves the slots it lacks empty.
struct NetDev {
  // The number after each slot is its position in the table. Since a device may leave slots empty,
  // a caller has to test a slot for null before calling through it.
  s32 (*Prepare)(u32 heap, u32 value);                                            // 0
  s32 (*Init)(u32 heap, void *net, void *callback, void *work);                   // 1
  s32 (*Start)(void *callback, u32 value);                                        // 2
  s32 (*Update)(u32 value);                                                       // 3
  s32 (*Disconnect)(u32 a, u32 b);                                                // 4
  s32 (*Exit)(void *callback);                                                    // 5
  s32 (*ResetPipe)(void);                                                         // 6
  // An array of three stands for slots 7 to 9, which keeps GetBeaconData at position 10.
  s32 (*NoOp7to9[3])(void);                                                       // 7-9
  const void *(*GetBeaconData)(u32 index);                                        // 10
  const u8 *(*GetBeaconMac)(u32 index);                                           // 11
  s32 (*NoOp12to13[2])(void);                                                     // 12-13
  s32 (*HasBeacons)(void);                                                        // 14
  s32 (*SetConnectCallback)(void (*connected)(u32 netId));                        // 15
  s32 (*StartParent)(u32 flag, void (*started)(void));                            // 16
  s32 (*StartScan)(u32 a, u32 b);                                                 // 17
  s32 (*StartChild)(u32 flag, const u8 *address, u32 a, u32 b, void (*beacon)(void));  // 18
  s32 (*StartMatch)(u32 value, u32 count, u32 withFilterKey, u32 reserved);     // 19
  s32 (*ConnectFriend)(s32 target, u32 maxConnections, u32 value);                // 20
  s32 (*Close)(u32 flag, u32 value);                                              // 21
  s32 (*IsDataSharing)(void);                                                     // 22
  s32 (*StepDataSharing)(void *send);                                             // 23
  const void *(*GetSharedData)(u32 netId);                                        // 24
  // Takes a done callback besides returning a value, so the end of a send can be reported after
  // the call has returned.
  s32 (*Send)(const void *packet, u32 size, u32 value, void (*done)(s32));        // 25
  // The receiver gets the net id along with the packet and its size, so one function can serve
  // every connected machine.
  s32 (*SetRecvCallback)(void (*recv)(u32 netId, const void *packet, u32 size));  // 26
  s32 (*IsRunning)(void);                                                         // 27
  s32 (*IsConnected)(void);                                                       // 28
  s32 (*IsEnded)(void);                                                           // 29
  s32 (*IsIdle)(void);                                                            // 30
  s32 (*GetConnectBits)(void);                                                    // 31
  s32 (*GetNetId)(void);                                                          // 32
  s32 (*GetSignalLevel)(void);                                                    // 33
  s32 (*IsError)(void);                                                           // 34
  s32 (*SetDisconnectError)(u32 flag);                                            // 35
  s32 (*CanConnectFriend)(s32 index);                                             // 36
  s32 (*IsVoiceChatEnabled)(void);                                                // 37
  s32 (*GetLastNetId)(void);                                                      // 38
  s32 (*Poll)(void);                                                              // 39
  s32 (*CanSend)(void);                                                           // 40
  s32 (*GetSendTurn)(void);                                                       // 41
  s32 (*GetPeerSeen)(void);                                                       // 42
  s32 (*IsLinked)(void);                                                          // 43
  s32 (*IsSendBlocked)(void);                                                     // 44
  s32 (*StartLink)(void);                                                         // 45
  s32 (*SetAcceptConnect)(u32 flag);                                              // 46
  s32 (*StartSearch)(void);                                                       // 47
  s32 (*HoldScan)(u32 flag);                                                      // 48
  s32 (*SetTimeout)(u32 value);                                                   // 49
  s32 (*SetPeerFilter)(void *filter);                                             // 50
};

// Counts 46 single pointers plus the arrays of 3 and 2, which makes 51. This catches a slot added
// or dropped, but not two slots that have changed places.
static_assert(sizeof(NetDev) == 51 * sizeof(void *), "the device interface has 51 slots");

struct QJL_Net {
  // Stored by value, not as a pointer to the game's record. Pointers inside it, such as
  // commandTable, are still only pointers, so what they refer to must stay alive while the system
  // runs.
  QJL_NetInitParam init;
  const NetDev *device;
  QJL_NetExitCallback exitCallback;
  void *work;
  u8 rejectNegotiated;
};

void QJL_NetBoot(HeapID a, u32 b, HeapID parentHeap, HeapID bootHeap);
void QJL_NetInit(const QJL_NetInitParam *init, QJL_NetWorkCallback initDone, void *work);
// Shutdown takes more than one step, so the return from this call doesn't mean that the system is
// gone; the callback is there to report the end.
BOOL QJL_NetExit(QJL_NetExitCallback callback);
// Has the same shape as the callback that NetState_End and NetState_EndWifi take, which lets the
// state machine call it when its shutdown is through.
void QJL_NetFinishExit(u32 value);
void QJL_NetCancelEnd(void);
BOOL QJL_NetMainWhileWaiting(void);
BOOL QJL_NetUpdateDevice(void);

QJL_Net *QJL_NetGetSys(void);
// Returns the whole system, not just the init record, so a caller reaches the record through its
// init member.
QJL_Net *QJL_NetGetInitData(void);
BOOL QJL_NetIsInitialized(void);
BOOL QJL_NetIsNotInitialized(void);
BOOL QJL_NetIsEnded(void);
BOOL QJL_NetIsInfrared(void);
BOOL QJL_NetIsWifi(void);
BOOL QJL_NetIsParent(void);
BOOL QJL_NetHasError(void);
u32 QJL_NetGetMaxConnectNum(void);
u32 QJL_NetGetMachinePacketSize(void);
u32 QJL_NetGetParentPacketSize(void);
u32 QJL_NetGetGameCommandBase(void);
u32 QjlNet_GetFriendListNum(void);
void *QJL_NetGetWork(void);
const void *QJL_NetGetBeaconData(u32 index);
const u8 *QJL_NetGetBeaconMac(u32 index);

void QJL_NetSetWork(void *work);
// The id is one byte wide, although the getter returns it as 32 bits.
void QJL_NetSetGameCommandBase(u8 id);
void QJL_NetSetInitData(const QJL_NetInitParam *init);
void QJL_NetClearCallbacks(void);
void QJL_NetSetRejectNegotiated(u32 flag);
void QJL_NetSetTimeout(u32 value);
void QJL_NetSetAcceptConnect(u32 flag);
void QJL_NetHoldScan(u32 flag);
void QJL_NetSetMPSendEnabled(BOOL flag);
void QjlNet_SetAutoExit(BOOL flag);
void QJL_NetSetDisconnectError(BOOL flag);

void QJL_NetNotifyError(s32 code);
void QjlNet_CallErrorStateFunc(s32 code);
void QJL_NetNotifyChildConnect(void);
void *QJL_NetGetFriendData(void);
void *QJL_NetGetUserData(u32 x, void *argument);

void QJL_NetStartServer(void);
void QJL_NetStartScan(void);
void QJL_NetStartAsParent(const u8 *address);
void QJL_NetStartAsChild(const u8 *address);
void QJL_NetStartSearch(void *filter);
void QJL_NetChangeoverConnect(QJL_NetWorkCallback callback);
void QJL_NetChangeoverConnectScan(QJL_NetWorkCallback callback);
void QJL_NetSetChangeoverMode(u32 mode, u32 flag, const u8 *address);

BOOL QJL_NetSendCommand(NetHandle *handle, u32 command, u32 size, const void *data);
BOOL QJL_NetSendCommandToMachine(NetHandle *handle, u32 target, u32 command, u32 size, const void *data,
                                 BOOL ignored, BOOL refuseIfQueued, BOOL noCopy);
// Takes its destination as a set of bits where the machine variant takes one target, so a single
// call can address several machines. With noCopy set, the caller has to keep the data alive beyond
// the call.
BOOL QJL_NetSendCommandToBits(NetHandle *handle, u32 destination, u32 command, u32 size, const void *data,
                              BOOL ignored, BOOL refuseIfQueued, BOOL noCopy);
BOOL QJL_NetIsSendQueueEmpty(NetHandle *handle);
BOOL QJL_NetIsCommandQueued(NetHandle *handle, u32 command);
void QJL_NetSendTiming(NetHandle *handle, u32 number);
// Tests for one timing number, so both sides must use the same number for the same meeting point,
// and different numbers for points that could be confused.
BOOL QJL_NetIsTimingRecv(NetHandle *handle, u32 number);
s32 QJL_NetGetHandleNetId(NetHandle *handle);
u32 QJL_NetGetNegotiatedCount(void);
BOOL QJL_NetIsNegotiated(u32 netId);
BOOL QJL_NetIsHandleNegotiated(NetHandle *handle);

void QJL_NetRefreshIcon(void);
void QJL_NetSetInitIconPos(u16 x, u16 y);
void QJL_NetMoveIconToScreen(u32 a, u32 b);
void QJL_NetMoveIcon(u16 x, u16 y);
void QJL_NetResetIconPos(void);

void *allocConfigVQHSoftwareFeature(HeapID heap, u32 size, const char *file, u32 line);
void QJL_NetFreeAligned32(void *p);

// What the core calls of the rest of the layer and of the engine.
const NetDev *NetDefine_LoadDevice(u32 kind);
// Takes the kind and not the table, so the caller must remember which kind it loaded. The table
// shouldn't be used after this.
void NetDefine_UnloadDevice(u32 kind);
// Returns an init record of its own, so the core must go on with the result and not assume that it
// is the record passed in.
const QJL_NetInitParam *NetIw_Start(const QJL_NetInitParam *init, void *work);
void NetIw_Update(void);
void NetIw_FreeIfIdle(void);
void NetLdata_Update(void);
void NetState_Start(HeapID heap, QJL_NetWorkCallback initDone);
BOOL NetState_Update(void);
void NetState_End(void (*callback)(u32));
void NetState_EndWifi(void (*callback)(u32));
void NetState_CancelEnd(void);
void NetState_StartParent(void);
void NetState_StartScan(void);
void NetState_ConnectMac(const u8 *address, BOOL scanFirst);
void NetState_StartSearch(void *filter);
// The public changeover calls take just a callback; the heap and the choice of going directly to
// being a child are added at this level.
void NetState_StartChangeover(HeapID heap, QJL_NetWorkCallback callback, BOOL directChild);
void NetState_SetChangeoverMode(u32 mode, u32 directChild, const u8 *address);
void NetState_ConnectWifiAny(void);
void NetState_SetAutoExit(u32 flag);
void NetState_SetDisconnectError(u32 flag);
void NetHandle_InitAll(QJL_Net *net);
// Counterpart of NetHandle_InitAll; a handle obtained from NetHandle_Get must not be used after
// it.
void NetHandle_FreeAll(QJL_Net *net);
void NetHandle_Update(void);
NetHandle *NetHandle_Get(u32 netId);
u32 NetHandle_CountNegotiated(void);
void NetHandle_SendTiming(NetHandle *handle, u32 number);
BOOL NetHandle_IsTimingRecv(NetHandle *handle, u32 number);
void NetHandle_SetNegotiationCommandBase(NetHandle *server, u8 id);
void NetSystem_Update(void);
BOOL NetSystem_IsDataShareOk(void);
BOOL NetSystem_HasQueuedCommand(u32 command, s32 sender);
BOOL NetSystem_IsSendQueueEmpty(void);
BOOL NetSystem_HasErrorChecked(void);
void NetSystem_SetMPSendEnabled(BOOL flag);
u32 NetSystem_CountConnected(void);

} // namespace QZ_NS

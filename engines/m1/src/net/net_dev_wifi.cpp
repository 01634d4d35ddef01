// The online net device: the net system's device table for the online kinds,
// each slot forwarding to the online connection wrapper or its heaps.
#include <cstdint>

#include "base/machine_mem.h"
#include "m1/net_state.h"
#include "m1/xnc_rap.h"
#include "xnc/xnc_offline.h"

namespace QZ_NS {

namespace {

// Adapts the XNC and XNCRap calls to the signatures of a NetDev table, which callers get from
// NetDevWifi_GetTable. In order of use, Prepare starts the library, Init creates the common part
// and the device work, Start opens the connection layer, Update steps it, and Exit takes it all
// down. A non-null sWifiDevice marks the time between Init and Exit. Null entries are operations
// this device does not offer, so they must not be called.
enum : s32 { FRIEND_CONNECTABLE = 6, TOP_LEVEL = 3, ERROR_WITHOUT_CODE = -10000 };

// The padding depends on the pointer size, so the struct is 16 bytes with 4-byte and 8-byte
// pointers alike.
struct NetDevWifiWork {
  void *value;
  u8 reserved[16 - sizeof(void *)];
};
static_assert(sizeof(NetDevWifiWork) == 16, "the device work is 16 bytes");

} // namespace

QZ_OVLBSS(0009) static NetDevWifiWork *sWifiDevice;

namespace {

s32 NetDevWifi_Prepare(u32 heap, u32) { return XNCRapCommon_StartLibrary((HeapID)heap); }

s32 NetDevWifi_Init(u32 heap, void *value, void *, void *) {
  // A second Init before Exit changes nothing and returns 0.
  if (sWifiDevice) return 0;
  const QJL_Net *n = QJL_NetGetSys();
  if (n) XNCRapCommon_Create(n->init.deviceHeap, n->init.deviceHeapSize);
  sWifiDevice = (NetDevWifiWork *)QJL_HeapAllocate((HeapID)heap, sizeof(NetDevWifiWork), TRUE, __FILE_NAME__,
                                                   __LINE__);
  if (sWifiDevice) sWifiDevice->value = value;
  return 1;
}

s32 NetDevWifi_Start(void *startFn, u32 param) {
  const s32 r = XNCRap_Init(QJL_NetGetUserData(0, (void *)(uintptr_t)param), QJL_NetGetFriendData());
  // The callback is given 1 whatever XNCRap_Init returned; the caller learns that result from the
  // return value.
  if (startFn) ((void (*)(s32))startFn)(1);
  return r;
}

s32 NetDevWifi_Update(u32 closeRequest) { return XNCRap_Process((u16)closeRequest); }

s32 NetDevWifi_Disconnect(u32 force, u32) {
  // The request takes the opposite of force. If it returns nonzero the connection goes back to
  // ready at once; otherwise one processing step is run. The result is 1 either way, unlike Close,
  // which returns 0 when the request did not go through.
  if (XNCRap_RequestClose(!force)) XNCRap_ResetToReady();
  else XNCRap_Process((u16)force);
  return 1;
}

s32 NetDevWifi_Exit(void *exitFn) {
  if (sWifiDevice) {
    // The connection layer is shut down first, then the callback runs while the work still exists,
    // and only then is the work freed.
    XNCRap_Shutdown();
    if (exitFn) ((void (*)(s32))exitFn)(1);
    QJL_HeapFree(sWifiDevice);
    sWifiDevice = nullptr;
  }
  // This stands outside the test above because the common part is created before the work and can
  // exist without it.
  if (XNCRapCommon_Exists()) XNCRapCommon_Delete();
  return 1;
}

s32 NetDevWifi_StartMatch(u32 value, u32 count, u32 withFilterKey, u32 reserved) {
  return XNCRap_StartMatch((s32)value, (s32)count, (BOOL)withFilterKey, reserved);
}

s32 NetDevWifi_ConnectFriend(s32 friendIndex, u32 count, u32 twoEntries) {
  return XNCRap_Connect(friendIndex, (s32)count, (BOOL)twoEntries);
}

s32 NetDevWifi_Close(u32 force, u32) {
  if (!XNCRap_RequestClose(!force)) return 0;
  XNCRap_ResetToReady();
  return 1;
}

s32 NetDevWifi_Send(const void *data, u32 size, u32, void (*done)(s32)) {
  if (!XNCRap_Send(data, size)) return 0;
  // Completion is reported from inside this call, as soon as the data is accepted. If it is
  // refused, done is not called and 0 is returned.
  if (done) done(1);
  return 1;
}

s32 NetDevWifi_SetRecvCallback(void (*fn)(u32, const void *, u32)) {
  // XNCRap takes two receive functions; both are set to the same one, so the receiver cannot tell
  // by which it was reached.
  XNCRap_SetRecvFuncs(fn, fn);
  return 1;
}

s32 NetDevWifi_IsRunning(void) { return XNCRap_IsInitialized(); }
s32 NetDevWifi_IsConnected(void) { return XNCRap_GetNetId() != -1; }
s32 NetDevWifi_IsEnded(void) { return XNCRap_IsEnding(); }
s32 NetDevWifi_IsIdle(void) { return XNCRap_IsReady(); }
s32 NetDevWifi_GetConnectBits(void) { return XNC_GetAIDBitmap(); }
s32 NetDevWifi_GetNetId(void) { return XNCRap_GetNetId(); }
// The scale is turned round: link level 3 becomes 0 and level 0 becomes 3.
s32 NetDevWifi_GetSignalLevel(void) { return TOP_LEVEL - XNC_GetLinkLevel(); }

s32 NetDevWifi_IsError(void) {
  s32 code = 0, type = 0;
  const s32 kind = XNC_GetLastErrorEx(&code, &type);
  if (!kind) return 0;
  NetState_RecordError(code, (u32)type, (u32)kind, 0);
  // A return of 0 means no error, so an error whose code is 0 is returned as -10000.
  // NetState_RecordError has already been given the unchanged code.
  return code == 0 ? ERROR_WITHOUT_CODE : code;
}

s32 NetDevWifi_SetDisconnectError(u32 flag) {
  XNCRap_SetReportError((u8)flag);
  return 1;
}
s32 NetDevWifi_CanConnectFriend(s32 index) { return XNCRap_GetFriendStatus(index) == FRIEND_CONNECTABLE; }
s32 NetDevWifi_IsVoiceChatEnabled(void) { return XNCRap_IsVoiceChatEnabled(); }
s32 NetDevWifi_GetLastNetId(void) { return XNCRap_GetLastNetId(); }
s32 NetDevWifi_IsLinked(void) { return XNCRap_IsConnected(); }
s32 NetDevWifi_SetAcceptConnect(u32 flag) {
  XNCRap_SetAcceptConnect((u8)flag);
  return 1;
}

} // namespace

// Entries are matched to NetDev's members by position alone. An entry added or removed without its
// counterpart in NetDev would shift all later ones onto the wrong operation.
QZ_MACHDATA static NetDev sNetDevWifi = {
    NetDevWifi_Prepare,             // 0
    NetDevWifi_Init,                // 1
    NetDevWifi_Start,               // 2
    NetDevWifi_Update,              // 3
    NetDevWifi_Disconnect,          // 4
    NetDevWifi_Exit,                // 5
    nullptr,                        // 6
    {nullptr, nullptr, nullptr},    // 7-9
    nullptr,                        // 10
    nullptr,                        // 11
    {nullptr, nullptr},             // 12-13
    nullptr,                        // 14
    nullptr,                        // 15
    nullptr,                        // 16
    nullptr,                        // 17
    nullptr,                        // 18
    NetDevWifi_StartMatch,          // 19
    NetDevWifi_ConnectFriend,       // 20
    NetDevWifi_Close,               // 21
    nullptr,                        // 22
    nullptr,                        // 23
    nullptr,                        // 24
    NetDevWifi_Send,                // 25
    NetDevWifi_SetRecvCallback,     // 26
    NetDevWifi_IsRunning,           // 27
    NetDevWifi_IsConnected,         // 28
    NetDevWifi_IsEnded,             // 29
    NetDevWifi_IsIdle,              // 30
    NetDevWifi_GetConnectBits,      // 31
    NetDevWifi_GetNetId,            // 32
    NetDevWifi_GetSignalLevel,      // 33
    NetDevWifi_IsError,             // 34
    NetDevWifi_SetDisconnectError,  // 35
    NetDevWifi_CanConnectFriend,    // 36
    NetDevWifi_IsVoiceChatEnabled,  // 37
    NetDevWifi_GetLastNetId,        // 38
    nullptr, nullptr, nullptr, nullptr,  // 39-42
    NetDevWifi_IsLinked,            // 43
    nullptr,                        // 44
    nullptr,                        // 45
    NetDevWifi_SetAcceptConnect,    // 46
    nullptr, nullptr, nullptr, nullptr,  // 47-50
};

const NetDev *NetDevWifi_GetTable(void) { return &sNetDevWifi; }

} // namespace QZ_NS

// The net layer's connection state machine, one state function a frame,
// and its error record.
#pragma once
#include "base/qz_types.h"
#include "m1/qjl_net.h"

namespace QZ_NS {

struct NetStateError {
  s32 code;
  u32 type;
  u32 detail;
  u32 internal;  // 1010 CRC, 1011 sequence, 1012 send queue full
};

enum : u32 { NET_ERROR_CRC = 1010, NET_ERROR_SEQUENCE = 1011, NET_ERROR_QUEUE_FULL = 1012 };

BOOL NetState_StartWifiLogin(void);
BOOL NetState_ConnectWifiFriend(s32 index);
void NetState_WaitWifiMatch(void);
void NetState_WaitQxtMatch(void);
void NetState_WifiDisconnect(BOOL notice);
u32 NetState_GetWifiStatus(void);
BOOL NetState_IsWifiConnecting(void);
BOOL NetState_IsWifiReady(void);
BOOL NetState_IsDisconnectReceived(void);
BOOL NetState_IsWifiBattleError(void);
u8 NetState_GetError(void);
void NetState_RecordError(s32 code, u32 type, u32 detail, u32 internal);
NetStateError *NetState_GetErrorInfo(void);
void NetState_ClearWifiError(void);
BOOL NetState_SetError(u8 value);
void NetState_ClearError(void);

// What the state machine calls of the transport and the handles.
BOOL NetSystem_StartParent(u32 flag, u32 size, u32 plain, void (*started)(void));
BOOL NetSystem_StartScan(u32 flag, u32 size);
BOOL NetSystem_StartChild(u32 flag, const u8 *address, u32 size, void (*beacon)(void));
BOOL NetSystem_StartSearch(u32 size, void *filter);
BOOL NetSystem_StartInfrared(u32 value);
BOOL NetSystem_StartWireless(u32 size, HeapID heap);
void NetSystem_ResetBuffersIfAllocated(void);
u32 NetSystem_GetChildBits(void);
BOOL NetSystem_HasError(void);
BOOL NetSystem_IsDeviceReady(void);
BOOL NetSystem_CanConnectFriend(s32 index);
void NetSystem_SetWifiConnected(BOOL flag);
void NetSystem_Stop(void);
void NetSystem_ClearError(void);
void NetSystem_Free(void);
BOOL NetHandle_SendNegotiation(void);
BOOL NetIw_IsRunning(void);

} // namespace QZ_NS

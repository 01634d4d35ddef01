// What the facade and the packet system call of the connection state
// machine, the handles, the command tables, large transfers and the
// infrared-to-wireless changeover.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"
#include "m2/net_command.h"

namespace QZ_NS {

// Only pointers to these two types are passed below, so a forward declaration is enough and the
// header does not depend on their layout.
struct QJL_Net;
struct QJL_NetInitData;

// The fields match the arguments of NetState_RecordError in name, type and order, so a field added
// here needs an argument there as well.
struct NetStateErrorInfo {
  s32 code;
  s32 type;
  s32 detail;
  s32 reason;
};

// The callback receives a work pointer, but this call has no parameter for one, so the caller
// cannot choose it here.
void NetState_Start(HeapID heap, void (*readyCallback)(void *work));
BOOL NetState_Update(void);
void NetState_End(void (*endCallback)(u32 result));
void NetState_EndWifi(void (*endCallback)(u32 result));
void NetState_CancelEnd(void);
void NetState_ConnectMac(const u8 *mac, u32 scanFirst);
void NetState_StartParent(HeapID heap);
void NetState_ConnectWifiAny(void);
// The done argument is an untyped pointer, so the compiler accepts whatever is passed and a wrong
// type shows only at run time.
void NetState_StartChangeover(HeapID heap, void *done, u32 useTarget);
void NetState_SetChangeoverMode(u32 mode, u32 useTarget, const u8 *mac);
void NetState_StartSearch(u32 ignored, void *param);
void NetState_StartScan(void);
u8 NetState_GetError(void);
void NetState_RecordError(s32 code, s32 type, s32 detail, s32 reason);
NetStateErrorInfo *NetState_GetErrorInfo(void);
void NetState_SetAutoExit(u32 flag);
void NetState_SetDisconnectError(u32 kind);
// The code has eight bits here and in NetState_GetError, but 32 bits in NetState_RecordError. A
// value above 255 survives only in the error record.
BOOL NetState_SetError(u8 code);
void NetState_ClearError(void);
void NetState_ClearWifiError(void);
void NetState_StartWifiLogin(void);
BOOL NetState_ConnectWifiFriend(s32 index);
BOOL NetState_WaitWifiMatch(void);
BOOL NetState_WaitQxtMatch(void);
u32 NetState_GetWifiStatus(void);
BOOL NetState_IsWifiConnecting(void);
BOOL NetState_IsWifiReady(void);
BOOL NetState_IsDisconnectReceived(void);
BOOL NetState_IsWifiBattleError(void);
void NetState_WifiDisconnect(BOOL notify);
// The receive handlers of this header share one parameter list, so a single function pointer type
// fits them all. Changing the list of one means changing the others.
void NetState_RecvExit(s32 netId, s32 size, const void *data, void *work, void *handle);
void NetState_RecvExitReply(s32 netId, s32 size, const void *data, void *work, void *handle);
void NetState_RecvMPMode(s32 netId, s32 size, const void *data, void *work, void *handle);
void NetState_RecvWifiDisconnect(s32 netId, s32 size, const void *data, void *work, void *handle);

void NetHandle_InitAll(QJL_Net *sys);
void NetHandle_FreeAll(QJL_Net *sys);
void NetHandle_Update(void);
// Handles travel as plain void pointers, so the compiler cannot tell one from a pointer to
// something else.
void *NetHandle_GetOwn(void);
u8 NetHandle_GetNetId(void *handle);
u32 NetHandle_CountNegotiated(void);
BOOL NetHandle_IsNegotiated(void *handle);
// The number names the timing point, and NetHandle_IsTimingRecv must be asked about the same
// number. The linked save in net_save.h uses 113 to 116, so other code should not reuse those
// while a save runs.
void NetHandle_SendTiming(void *handle, u32 number);
BOOL NetHandle_IsTimingRecv(void *handle, u32 number);
void NetHandle_SetNegotiationCommandBase(void *handle, u8 base);
u32 NetHandle_GetState(void *handle);
BOOL NetHandle_SendNegotiation(void);
void NetHandle_RequestReply(u32 id);
void NetHandle_Forget(u32 id);
void NetHandle_RecvNegotiation(s32 netId, s32 size, const void *data, void *work, void *handle);
void NetHandle_RecvNegotiationReply(s32 netId, s32 size, const void *data, void *work, void *handle);
void NetHandle_RecvForget(s32 netId, s32 size, const void *data, void *work, void *handle);
void NetHandle_RecvTimingFromMachine(s32 netId, s32 size, const void *data, void *work, void *handle);
void NetHandle_RecvTimingFromServer(s32 netId, s32 size, const void *data, void *work, void *handle);
void NetHandle_RecvData(s32 netId, s32 size, const void *data, void *work, void *handle);

// The table comes as a bare pointer, so count has to match its number of rows.
void NetCommand_Init(u32 base, const NetCommandRow *table, u32 count, void *work, HeapID heap);
void NetCommand_Dispatch(u32 sender, u32 mask, u32 command, u32 size, const void *data, void *handle);
BOOL NetCommand_HasCallback(u32 command);
BOOL NetCommand_HasBufferFunc(u32 command);
void *NetCommand_GetRecvBuffer(u32 command, u32 sender, u32 size);
BOOL NetCommand_IsForThisMachine(u32 mask);
void NetCommand_UpdateHugeSend(void);
void NetCommand_Exit(void);
BOOL NetCommand_SendHuge(void *handle, u32 mask, u32 command, u32 size, const void *data);
void NetCommand_RecvDummy(s32 netId, s32 size, const void *data, void *work, void *handle);
void NetCommand_RecvHugeChunk(s32 netId, s32 size, const void *data, void *work, void *handle);
void NetCommand_RecvHugeHeader(s32 netId, s32 size, const void *data, void *work, void *handle);

// A large block is spread over several frames, because each piece is fitted to the room left in
// the send ring.
void NetLdata_Update(void);
void NetLdata_RecvData(s32 netId, s32 size, const void *data, void *work, void *handle);
// Unlike the receive handlers, it gets no data, takes work before size and returns a pointer, so
// it cannot stand in for one of them.
void *NetLdata_GetRecvPtr(s32 netId, void *work, s32 size);
void NetLdata_RecvHeader(s32 netId, s32 size, const void *data, void *work, void *handle);

void NetIw_Update(void);
void NetIw_FreeIfIdle(void);
BOOL NetIw_IsRunning(void);
const QJL_NetInitData *NetIw_Start(const QJL_NetInitData *init, void *work);
// All three callbacks are untyped and so is the result. Two arguments in the wrong order still
// compile.
void *NetIw_SetCallbacks(void *connected, void *linkDone, void *ended);
void NetIw_SetGameCommandBase(u8 base);
BOOL NetIw_GetCollectedMac(u8 *out, u32 index);
// The infrared device's service filter: nonzero accepts the frame's service.
typedef BOOL (*NetIrcPeerFilter)(u32 ownService, u32 frameService);
// It takes the same filter type as NetDevIrc_SetPeerFilter, so one function can serve both.
void NetIw_SetPeerFilter(NetIrcPeerFilter filter);
void NetIw_Free(void);
void NetIw_FinishCollecting(void);
void NetIw_OverrideNetId(u32 id);
u32 NetIw_GetLinkedCount(void);
// No length goes with the address. A MAC address is six bytes, and that many must be readable
// here.
void NetIw_AddCollectedMac(const u8 *mac);
void NetIw_RecvCollectedMacs(s32 netId, s32 size, const void *data, void *work, void *handle);

} // namespace QZ_NS

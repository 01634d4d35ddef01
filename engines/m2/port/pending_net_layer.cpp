// Least forms of what the network layer's facade and packet system call of
// the connection state machine, the handles, the command tables, large
// transfers, the changeover and the devices, one per operation, until each
// one's own unit is built.
#include <cstring>

#include "base/machine_mem.h"
#include "m2/net_layer.h"
#include "m2/net_packet.h"
#include "m2/qjl_net.h"
#include "pending_net_link.h"

namespace QZ_NS {

// Stand in for the device tables: no operation in any slot.
QZ_MACHBSS NetDev sNetDevWirelessTable;
QZ_MACHBSS NetDev sNetDevWifiTable;
QZ_MACHBSS NetDev NetDevIrcTable;

// ---------------------------------------------------------------- state machine

QZ_MACHBSS static NetStateErrorInfo sErrorInfo;

// Stands in for starting the state machine: nothing to step.
void NetState_Start(HeapID, void (*)(void *)) { std::memset(&sErrorInfo, 0, sizeof sErrorInfo); }
// Stands in for the state machine's frame: no record, so it reports the end.
BOOL NetState_Update(void) { return TRUE; }
// Stand in for the end steps: the device is idle, so the end finishes at once.
void NetState_End(void (*endCallback)(u32)) {
  NetSystem_Free();
  if (endCallback) endCallback(0);
}
void NetState_EndWifi(void (*endCallback)(u32)) {
  NetSystem_Free();
  if (endCallback) endCallback(0);
}
// Stands in for cancelling the end: none is pending.
void NetState_CancelEnd(void) {}
// Stands in for joining a parent by its address: no device to join with.
void NetState_ConnectMac(const u8 *, u32) {}
// Stands in for becoming parent: no device.
void NetState_StartParent(HeapID) {}
// Stands in for connecting to any online peer: offline.
void NetState_ConnectWifiAny(void) {}
// Stands in for the parent/child changeover: no partner.
void NetState_StartChangeover(HeapID, void *, u32) {}
// Stands in for the changeover's mode: nothing runs.
void NetState_SetChangeoverMode(u32, u32, const u8 *) {}
// Stands in for the search: nothing to search with.
void NetState_StartSearch(u32, void *) {}
// Stands in for the scan: no beacons to scan for.
void NetState_StartScan(void) {}
// Stands in for the state machine's error byte: none.
u8 NetState_GetError(void) { return 0; }
// Stands in for recording an error: kept, and a reason stops the packets.
void NetState_RecordError(s32 code, s32 type, s32 detail, s32 reason) {
  sErrorInfo = {code, type, detail, reason};
  if (reason) NetSystem_SetError();
}
// Stands in for the error record.
NetStateErrorInfo *NetState_GetErrorInfo(void) { return &sErrorInfo; }
// Stands in for the auto-exit switch: nothing to exit.
void NetState_SetAutoExit(u32) {}
// Stands in for the disconnection-error switch: no device to tell.
void NetState_SetDisconnectError(u32) {}

// ---------------------------------------------------------------- handles

// The least handles of machines 0-8: a handle is known by its place.
QZ_MACHBSS static u8 sNetHandles[9];

// Stands in for making the handles: they are places.
void NetHandle_InitAll(QJL_Net *) {}
// Stands in for freeing the handles: nothing held.
void NetHandle_FreeAll(QJL_Net *) {}
// Stands in for the handles' frame: no negotiation runs.
void NetHandle_Update(void) {}
// Stands in for NetHandle_Get: machine n's place (none past 8).
void *NetHandle_Get(u32 netId) { return netId < sizeof sNetHandles ? &sNetHandles[netId] : nullptr; }
// Stands in for the own handle: none.
void *NetHandle_GetOwn(void) { return nullptr; }
// Stands in for a handle's machine: its place, else the parent's id.
u8 NetHandle_GetNetId(void *handle) {
  const u8 *h = (const u8 *)handle;
  return h >= sNetHandles && h < sNetHandles + sizeof sNetHandles ? (u8)(h - sNetHandles) : 0;
}
// Stands in for the negotiated count: as many as a case says (none without a link).
u32 NetHandle_CountNegotiated(void) { return gNetLink.machines; }
// Stands in for the negotiation test: negotiated while a case says machines are.
BOOL NetHandle_IsNegotiated(void *handle) { return handle && gNetLink.machines != 0; }
// Stands in for announcing a synchronisation point: nobody to tell.
void NetHandle_SendTiming(void *, u32) {}
// Stands in for the synchronisation test: with no partner, every point is reached.
BOOL NetHandle_IsTimingRecv(void *, u32) { return TRUE; }
// Stands in for rewriting the negotiated bases: no records.
void NetHandle_SetNegotiationCommandBase(void *, u8) {}

// ---------------------------------------------------------------- command tables

// Stands in for starting the command tables: the features' tables are not read.
void NetCommand_Init(u32, const NetCommandRow *, u32, void *, HeapID) {}
// Stands in for the dispatch: no table to run.
void NetCommand_Dispatch(u32, u32, u32, u32, const void *, void *) {}
// Stands in for the callback test: every command has one, so it is read whole.
BOOL NetCommand_HasCallback(u32) { return TRUE; }
// Stands in for the receive-buffer test: none has one.
BOOL NetCommand_HasBufferFunc(u32) { return FALSE; }
// Stands in for a receive buffer: none.
void *NetCommand_GetRecvBuffer(u32, u32, u32) { return nullptr; }
// Stands in for the destination test: all, the own machine's bit, or bit 7 on the parent.
BOOL NetCommand_IsForThisMachine(u32 mask) {
  const u32 own = NetSystem_GetNetId();
  return mask == NET_ALL_MACHINES || (own < 8 && ((mask >> own) & 1)) || (own == 0 && (mask & 0x80));
}
// Stands in for the huge-transfer send step: nothing large is sent.
void NetCommand_UpdateHugeSend(void) {}

// ---------------------------------------------------------------- large data and changeover

// Stands in for the large-data step: nothing to move.
void NetLdata_Update(void) {}
// Stands in for the changeover step: none runs.
void NetIw_Update(void) {}
// Stands in for freeing an idle changeover work: none held.
void NetIw_FreeIfIdle(void) {}
// Stands in for the changeover taking over a start: the feature's record is used.
const QJL_NetInitData *NetIw_Start(const QJL_NetInitData *init, void *) { return init; }
// Stands in for handing the changeover its callbacks: the caller's own is used.
void *NetIw_SetCallbacks(void *connected, void *, void *) { return connected; }
// Stands in for the changeover's command base: nothing runs.
void NetIw_SetGameCommandBase(u8) {}
// Stands in for a collected address: none collected.
BOOL NetIw_GetCollectedMac(u8 *, u32) { return FALSE; }
// Stands in for the changeover's peer filter: nothing runs.
void NetIw_SetPeerFilter(u32) {}
// Stands in for freeing the changeover work: none held.
void NetIw_Free(void) {}
// Stands in for ending the address collection: none runs.
void NetIw_FinishCollecting(void) {}
// Stands in for overriding the net id: nothing runs.
void NetIw_OverrideNetId(u32) {}
// Stands in for the linked count: none.
u32 NetIw_GetLinkedCount(void) { return 0; }

} // namespace QZ_NS

// Least forms of what the network layer calls of large transfers, the
// changeover and the devices, one per operation, until each one's own unit
// is built.
#include "base/machine_mem.h"
#include "m2/net_layer.h"
#include "m2/net_packet.h"
#include "m2/qjl_net.h"

namespace QZ_NS {

// Stands in for the online device table: no operation in any slot.
QZ_MACHBSS NetDev sNetDevWifiTable;

// ---------------------------------------------------------------- large data and changeover

// Stands in for the large-data step: nothing to move.
void NetLdata_Update(void) {}
// Stands in for a large-data piece: nothing is being received.
void NetLdata_RecvData(s32, s32, const void *, void *, void *) {}
// Stands in for a large-data piece's place: none, so the piece is dropped.
void *NetLdata_GetRecvPtr(s32, void *, s32) { return nullptr; }
// Stands in for a large-data header: nothing is started.
void NetLdata_RecvHeader(s32, s32, const void *, void *, void *) {}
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
// Stands in for collecting a negotiated machine's address: nothing collects.
void NetIw_AddCollectedMac(const u8 *) {}
// Stands in for the collected address list from the parent: nothing collects.
void NetIw_RecvCollectedMacs(s32, s32, const void *, void *, void *) {}

} // namespace QZ_NS

// The infrared pairing that changes over to local wireless (device kind 4):
// its collected addresses, the callbacks the game gives it, and the net
// system's front-end names for it.
#pragma once
#include "base/qz_types.h"
#include "m1/net_command.h"
#include "m1/qjl_net.h"

namespace QZ_NS {

// Command 9's payload and the prefix of the pairing's wireless beacon.
struct NetIwCollected {
  u32 lastFilled;
  struct {
    u8 mac[6];
    u8 zero[2];
  } slots[4];
};
static_assert(sizeof(NetIwCollected) == 36, "the collected addresses are 36 bytes");

void *NetIw_GetBeaconData(void *work);
u32 NetIw_GetBeaconSize(void *work);
void NetIw_EndedCallback(void *work);
QJL_NetWorkCallback NetIw_SetCallbacks(QJL_NetWorkCallback connected, void (*result)(void *work, u32 flag),
                                       QJL_NetWorkCallback ended);
void NetIw_ConnectedCallback(void *work);
void NetIw_SetPeerFilter(void *filter);
void NetIw_SetGameCommandBase(u8 id);
void NetIw_OverrideNetId(u8 id);
u32 NetIw_GetLinkedCount(void);
void NetIw_GetCollectedMac(u8 *destination, u32 slot);
BOOL NetIw_FinishCollecting(void);
BOOL NetIw_IsRunning(void);
void NetIw_Free(void);
void NetIw_AddCollectedMac(const u8 *mac);
void NetIw_RecvCollectedMacs(s32 netId, s32 size, const void *data, void *work, NetHandle *handle);

void QJL_NetIwChangeoverConnect(QJL_NetWorkCallback connected, void (*result)(void *work, u32 flag),
                                QJL_NetWorkCallback ended);
void QJL_NetIwSetGameCommandBase(u8 id);
void QJL_NetIwGetCollectedMac(u8 *destination, u32 slot);
void QJL_NetIwSetPeerFilter(void *filter);
void QJL_NetIwFree(void);
BOOL QJL_NetIwFinishCollecting(void);
void QJL_NetIwOverrideNetId(u8 id);
u32 QJL_NetIwGetLinkedCount(void);

} // namespace QZ_NS

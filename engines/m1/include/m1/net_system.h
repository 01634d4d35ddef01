// The net layer's transport: queued commands packed into packets for the
// device, and received packets parsed back into command calls.
#pragma once
#include "base/qz_types.h"
#include "m1/net_queue.h"
#include "m1/net_state.h"

namespace QZ_NS {

enum : u32 {
  NET_PACKET_HEADER_BYTES = 7,
  NET_PACKET_FLAG_START = 1,
  NET_PACKET_FLAG_CONTINUED = 2,
  NET_PACKET_FLAG_LONG = 8,
  NET_PACKET_EMPTY = 0xFF,
};

BOOL NetSystem_RecvPacket(u32 netId, const void *packet, u32 size);
BOOL NetSystem_RecvServerPacket(u32 netId, const void *packet, u32 size);
BOOL NetSystem_RecvInfraredPacket(u32 netId, const void *packet, u32 size);
BOOL NetSystem_WritePacket(u8 *buffer, NetQueue *queue, u32 size, u8 sequence);
BOOL NetSystem_IsMachineConnected(u32 netId);
u32 NetSystem_GetSendRingUsed(void);
u32 NetSystem_GetMPRingUsed(void);
u32 NetSystem_GetParentPacketSize(void);
u32 NetSystem_ClampNetId(u32 netId);
void NetSystem_HoldScan(u32 flag);
void NetSystem_ForgetMachine(u32 netId);
void NetSystem_OnConnectAsParent(u32 netId);
void NetSystem_OnConnectAsChild(u32 netId);

} // namespace QZ_NS

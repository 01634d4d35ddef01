// The infrared net device: a half-duplex, stop-and-wait channel over the
// infrared link. Each received frame gives the turn to send one; data frames
// carry a 4-bit sequence and acknowledge the peer's last one.
#pragma once
#include "m1/qjl_net.h"

namespace QZ_NS {

enum : u32 {
  NETIRC_HEADER = 14,
  NETIRC_DATA_MAX = 165,
  NETIRC_FRAME_MAX = 180,
  NETIRC_RESET_AT = 5,
  NETIRC_GIVEN_UP = 0xFFFF,
};
enum : u8 { NETIRC_CMD_DATA = 0, NETIRC_CMD_EMPTY = 0xEE, NETIRC_CMD_LINK = 0xF0 };

typedef s32 (*NetIrcRecvFunc)(u32 netId, const void *data, u32 size);
typedef s32 (*NetIrcPeerFilter)(u32 ownService, u32 peerService);

void NetIrc_Init(u32 retryLimit, u8 service);
void NetIrc_SetInitialized(void);
BOOL NetIrc_IsInitialized(void);
void NetIrc_Exit(void);
BOOL NetIrc_StartLink(void);
void NetIrc_Send(const void *data, u32 length, u8 command);
void NetIrc_SendPacket(const void *data, u32 length, u8 command, u8 sequence);
void NetIrc_SendPending(void);
void NetIrc_OnFrame(const u8 *packet, u32 size, u8 command, u8 unitId);
void NetIrc_Update(void);
BOOL NetIrc_CanSend(void);
s32 NetIrc_GetNetId(void);
s32 NetIrc_GetSenderNetId(void);
BOOL NetIrc_GetIsParent(void);
void NetIrc_RefreshRole(void);
BOOL NetIrc_IsConnected(void);
BOOL NetIrc_IsError(void);
u8 NetIrc_GetSendTurn(void);
BOOL NetIrc_GetPeerSeen(void);
BOOL NetIrc_IsLinked(void);
BOOL NetIrc_IsSendBlocked(void);
void NetIrc_SetRecvCallback(NetIrcRecvFunc fn);
void NetIrc_SetTimeout(u32 limit);
void NetIrc_SetPeerFilter(NetIrcPeerFilter fn);

const NetDev *NetDevIrc_GetTable(void);

} // namespace QZ_NS

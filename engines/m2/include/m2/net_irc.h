// The infrared device: the network layer's packets between two machines over
// the infrared link, in frames with a header, a CRC, a session pairing, a
// service filter, strict send turns, one-packet acknowledgement with resend
// and recovery from short link losses.
#pragma once
#include "base/qz_types.h"
#include "m2/qjl_net.h"

namespace QZ_NS {

enum : u32 {
  NETIRC_FRAME_MAX = 180,
  NETIRC_HEADER = 14,
  NETIRC_PAYLOAD_LIMIT = 166,  // a payload is below this
  NETIRC_CMD_EMPTY = 238,      // passes the turn, carries nothing
  NETIRC_CMD_IGNORED = 240,    // this and above are never delivered
  NETIRC_LOST_RESET = 5,       // lost frames before the link is reset
};

void NetIrc_Init(u32 timeout, u8 service);
void NetIrc_SetInitialized(void);
BOOL NetIrc_IsInitialized(void);
void NetIrc_Exit(void);
void NetIrc_SetRecvCallback(NetDevRecvFunc fn);
void NetDevIrc_SetTimeout(u32 frames);
void NetDevIrc_SetPeerFilter(NetIrcPeerFilter fn);
void NetIrc_StartLink(void);
void NetIrc_Send(const void *data, u32 size, u8 command);
void NetIrc_SendPending(void);
void NetIrc_Update(void);
u8 NetIrc_GetSendTurn(void);
BOOL NetIrc_CanSend(void);
BOOL NetIrc_IsSendBlocked(void);
BOOL NetIrc_GetPeerSeen(void);
BOOL NetIrc_IsLinked(void);
s32 NetIrc_GetNetId(void);
BOOL NetDevIrc_IsConnected(void);
BOOL NetIrc_IsError(void);
// The link layer's frame receiver (installed by NetIrc_Init).
void NetIrc_RecvFrame(const u8 *frame, u32 size, u8 command);

} // namespace QZ_NS

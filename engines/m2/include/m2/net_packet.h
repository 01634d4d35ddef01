// The packet system: queued commands packed into checked packets once per
// frame, and received packets checked, kept per sender and read back into
// commands.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"
#include "m2/net_queue.h"

namespace QZ_NS {

enum : u32 {
  NET_PACKET_HEADER = 7,
  NET_PACKET_EMPTY = 0xFF,
  NET_PACKET_START = 1,
  // START, CONTINUED and LONG are separate bits, so they can be combined: START with LONG gives 9.
  NET_PACKET_CONTINUED = 2,
  NET_PACKET_LONG = 8,
  NET_SEND_RING_PACKETS = 15,
  NET_SEND_QUEUE_ENTRIES = 100,
  NET_MP_QUEUE_ENTRIES = 180,
  NET_RING_EXTRA = 64,
  NET_REQUEST_SIZE = 512,
  // Infrared needs the smaller size because its payload must stay below NETIRC_PAYLOAD_LIMIT, 166.
  // A request of 128 fits, one of 512 would not.
  NET_REQUEST_SIZE_IRC = 128,
  // The largest value that the u8 returned by NetHandle_GetNetId can hold.
  NET_SERVER_ID = 255,
  // The reasons lie above 255 and need a wide field: 1010 cut to eight bits would read as 242.
  NET_REASON_BAD_PACKET = 1010,
  NET_REASON_SEQUENCE = 1011,
  NET_REASON_QUEUE_FULL = 1012,
};

// READY is 4 and BUILT is 0, so a state cleared to zero reads as BUILT, not as READY.
enum : u8 { NET_SEND_BUILT = 0, NET_SEND_WRITTEN = 1, NET_SEND_SENDING = 2, NET_SEND_SENT = 3, NET_SEND_READY = 4 };

BOOL NetSystem_StartWireless(u32 size, HeapID heap);
BOOL NetSystem_StartInfrared(u8 flag);
BOOL NetSystem_StartParent(u8 flag, u32 size, u32 channelFlag, void *startedCallback);
BOOL NetSystem_StartScan(u32 a, u32 size);
BOOL NetSystem_StartSearch(u32 size, void *param);
BOOL NetSystem_StartChild(u32 a, const u8 *mac, u32 size, void *beaconCallback);
void NetSystem_HoldScan(u32 a);
void NetSystem_Free(void);

void NetSystem_OnConnectAsParent(u32 netId);
void NetSystem_OnConnectAsChild(u32 netId);

// A queue entry keeps the command in 16 bits and the mask in 8, and command 0 marks a free slot,
// so a queued command must be nonzero. With noCopy the caller's bytes must stay valid until they
// are sent.
BOOL NetSystem_QueueCommand(u32 command, const void *data, u32 size, BOOL fast, u32 sender, u32 mask, BOOL noCopy);

u32 NetSystem_GetNetId(void);
BOOL NetSystem_IsMachineConnected(u32 id);
u32 NetSystem_CountConnected(void);
u32 NetSystem_GetChildBits(void);
BOOL NetSystem_IsDeviceReady(void);
BOOL NetSystem_HasError(void);
BOOL NetSystem_HasErrorChecked(void);
BOOL NetSystem_IsDataShareOk(void);
BOOL NetSystem_HasQueuedCommand(u32 command, u32 sender);
BOOL NetSystem_IsSendQueueEmpty(void);
s32 NetSystem_GetSendRingUsed(void);
s32 NetSystem_GetMPRingUsed(void);
void NetSystem_SetError(void);
void NetSystem_ClearError(void);
void NetSystem_Stop(void);
void NetSystem_SetWifiConnected(BOOL flag);
u32 NetSystem_ClampNetId(u32 i);
void NetSystem_ForgetMachine(u32 id);
BOOL NetSystem_CanConnectFriend(s32 i);
void NetSystem_ResetBuffersIfAllocated(void);
void NetSystem_SetMPSendEnabled(BOOL flag);

void NetSystem_Update(void);
// The sequence is one byte, so 0 follows 255. A command cut at the end of one payload opens the
// next, so packets from one queue have to be read in the order they were written.
BOOL NetSystem_WritePacket(u8 *buffer, NetQueue *queue, u32 size, u8 sequence);
BOOL NetSystem_BuildSendPacket(u32 ownPacketMode);
BOOL NetSystem_RecvPacket(u32 id, const void *packet, u32 size);
BOOL NetSystem_RecvServerPacket(u32 id, const void *packet, u32 size);
BOOL NetSystem_RecvInfraredPacket(u32 id, const void *packet, u32 size);
// It has the same shape as the other three packet receivers, so they are interchangeable to the
// compiler.
BOOL NetSystem_RecvInfraredCallback(u32 id, const void *packet, u32 size);
void NetSystem_ReadRecvRings(void);
void NetSystem_ReadServerRing(void);
void NetSystem_ResetMachine(u32 id);
void NetSystem_ResetBuffers(void);
void NetSystem_OnSendDone(BOOL ok);
void NetSystem_OnMPSendDone(BOOL ok);

} // namespace QZ_NS

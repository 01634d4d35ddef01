// The net layer's handles: one per connected machine and one for the
// parent's server role; the negotiation that lets game commands flow, the
// numbered timing points all machines wait at, and each machine's user data.
#pragma once
#include "base/qz_types.h"
#include "m1/qjl_net.h"

namespace QZ_NS {

struct NetNegotiationRecord {
  u8 parentMac[6];
  u8 requesterMac[6];
  u8 netId;
  u8 filled;
  u8 requesterService;
  u8 parentService;
};
static_assert(sizeof(NetNegotiationRecord) == 16, "a negotiation record is 16 bytes");

struct NetForgetNotice {
  u8 netId;
  u8 pending;
};

struct NetHandle {
  void *userData;
  u32 userDataSize;
  NetNegotiationRecord *records[NET_MAX_MACHINES];
  NetForgetNotice forget[NET_MAX_MACHINES];
  u16 recordsQueued;
  u16 recordsSent;
  u16 timingReceived;
  u16 timingToSend;
  u8 timingDestination;
  u8 timingPending;
  u8 state;
  u8 sendUserData;
};

enum : u8 { NET_HANDLE_NEGOTIATED = 5, NET_HANDLE_REJECTED = 7, NET_HANDLE_NONE = 8 };

u32 NetHandle_GetState(NetHandle *handle);
void NetHandle_SendTimingPair(NetHandle *handle, u32 number, u32 group);
void NetHandle_SendTimingPairToMachines(NetHandle *handle, u32 number, u32 group, u32 destination);
BOOL NetHandle_IsTimingPairRecv(NetHandle *handle, u32 number, u32 group);
void NetHandle_RequestReply(u32 netId);
void NetHandle_Forget(u32 netId);

// The infrared pairing's list of the machines it has seen.
void NetIw_AddCollectedMac(const u8 *mac);

} // namespace QZ_NS

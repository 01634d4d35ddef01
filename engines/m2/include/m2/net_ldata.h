// One large block streamed as a start header, pieces sized to the room left
// in the send ring each frame, and an end header; receivers keep one buffer
// per sender that the pieces are written into.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"

namespace QZ_NS {

enum : u32 {
  NET_LDATA_CMD_PIECE = 14,
  NET_LDATA_CMD_HEADER = 15,
  NET_LDATA_START = 0,
  NET_LDATA_END = 1,
  NET_LDATA_ACK = 2,
};

void NetLdata_Init(HeapID heap, u32 ackMode);
void NetLdata_Exit(void);
void NetLdata_StartSend(const void *data, u32 size, u32 mask, u32 fromServer);
BOOL NetLdata_IsSendDone(void);
void NetLdata_SetRecvBuffer(u32 capacity, u32 index, HeapID heap, void *buffer);
void NetLdata_FreeRecvBuffer(u32 index);
void *NetLdata_GetRecvBuffer(u32 index);
u32 NetLdata_GetRecvSize(u32 index);
BOOL NetLdata_IsRecvDone(u32 index);

} // namespace QZ_NS

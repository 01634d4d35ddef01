// Streamed data: one block of any size sent to a set of machines in pieces
// that fill the send ring's spare room, written straight into each
// receiver's registered buffer.
#pragma once
#include "base/qz_types.h"
#include "m1/heap.h"
#include "m1/net_command.h"

namespace QZ_NS {

void NetLdata_Init(HeapID heap, BOOL acknowledged);
void NetLdata_Exit(void);
void NetLdata_StartSend(const void *data, u32 size, u32 destination, BOOL viaParent);
void NetLdata_SetRecvBuffer(u32 capacity, u32 sender, HeapID heap, void *buffer);
void NetLdata_FreeRecvBuffer(u32 sender);
void *NetLdata_GetRecvBuffer(u32 sender);
u32 NetLdata_GetRecvSize(u32 sender);
BOOL NetLdata_IsSendDone(void);
BOOL NetLdata_IsRecvDone(u32 sender);
void NetLdata_Update(void);

} // namespace QZ_NS

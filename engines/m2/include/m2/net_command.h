// The communication base's command tables and the handles and timing pairs
// the battle network layer uses of it.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

// A received command goes to its table's row: the buffer function (none: the
// base's own buffer) gives the place for the payload, or none to drop it;
// then the receive function sees the payload where it landed.
typedef void (*NetRecvFunc)(s32 netId, s32 size, const void *data, void *work, void *handle);
typedef void *(*NetRecvBufferFunc)(s32 netId, void *work, s32 size);
struct NetCommandRow {
  NetRecvFunc recv;
  NetRecvBufferFunc getBuffer;
};

enum : u32 { NET_ALL_MACHINES = 255 };

void NetCommand_AddTable(u32 base, const NetCommandRow *table, u32 count, void *work);
void NetCommand_RemoveTable(u32 base);
void *NetHandle_Get(u32 netId);
// Sends to machine `netId` (255: all). False when refused: the caller tries again.
BOOL QJL_NetSendCommandToMachine(void *handle, u32 netId, u32 command, u32 size, const void *data, BOOL fast,
                                 BOOL noDuplicate, BOOL noCopy);
void NetHandle_SendTimingPairToMachines(void *handle, u32 number, u32 pair, u32 clientMask);
BOOL NetHandle_IsTimingPairRecv(void *handle, u32 number, u32 pair);
void NetHandle_SendTimingPair(void *handle, u32 number, u32 pair);

} // namespace QZ_NS

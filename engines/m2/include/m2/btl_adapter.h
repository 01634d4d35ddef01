// The server-client adapters: one per client id. On one machine the server
// and the client of an id share one adapter and the data passes through
// memory; in a network battle each machine has its own and the data goes
// through the battle network layer.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"

namespace QZ_NS {

enum : u32 {
  // The data of one block at most: a full server command queue. The network
  // layer's receive slots are made from it, so what one machine sends the
  // other can take.
  BTL_ADAPTER_DATA_MAX = 3000,
  BTL_ADAPTER_HEAD = 4,
  BTL_ADAPTER_LOCAL = 0,
  BTL_ADAPTER_NETWORK = 1,
};

enum : u8 {
  BTL_ADAPTER_IDLE = 0,
  BTL_ADAPTER_CMD_SET = 1,
  BTL_ADAPTER_WAITING = 3,
  BTL_ADAPTER_REPLIED = 4,
};

struct BtlAdapter {
  void *owner;
  const void *replyData;
  u32 replySize;
  u8 modeFlags; // high nibble: communication mode; low nibble: reply ready
  u8 clientId;
  u8 state;
  u8 command;
  u8 refusedRecv; // a bad received block was reported (once until a good one)
  // The sent block: command, data length, data, back to back.
  u16 sendCommand;
  u16 sendSize;
  u8 sendData[BTL_ADAPTER_DATA_MAX];
};

void BtlAdapter_InitSystem(u32 commMode);
void BtlAdapter_QuitSystem(void);
BtlAdapter *BtlAdapter_Create(void *owner, u32 client, u32 mode, HeapID heap);
void BtlAdapter_Delete(BtlAdapter *adapter);
void BtlAdapter_ResetState(BtlAdapter *adapter);
// The adapter the slot of a client id holds (none past id 3).
BtlAdapter *BtlAdapter_GetSlot(u32 client);

// ---- the server's side
void BtlAdapter_SetCmd(BtlAdapter *adapter, u32 command, const void *data, u32 size);
BOOL BtlAdapter_WaitCmd(BtlAdapter *adapter);
const void *BtlAdapter_GetReturnData(BtlAdapter *adapter, u32 *size);
void BtlAdapter_SetIdle(BtlAdapter *adapter);
void BtlAdapter_ClearSendCmd(BtlAdapter *adapter);
void BtlAdapter_ClearNetReplies(void);
void BtlAdapter_Idle(void);

// ---- the client's side
u32 BtlAdapter_GetRecvCmd(BtlAdapter *adapter);
u32 BtlAdapter_GetRecvData(BtlAdapter *adapter, const void **data);
BOOL BtlAdapter_SetReturnData(BtlAdapter *adapter, const void *data, u32 size);

} // namespace QZ_NS

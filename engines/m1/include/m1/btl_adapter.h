// The channel through which the battle server hands one client a command
// and waits for its answer: a shared record in local battles, the battle
// net layer's command and reply buffers in link battles.
#pragma once
#include "base/qz_types.h"
#include "m1/heap.h"

namespace QZ_NS {

enum : u32 {
  BTL_ADAPTERS = 4,
  BTL_ADAPTER_DATA_MAX = 3004,
  BTL_ADAPTER_HEADER = 4,
  BTL_ADAPTER_IDLE = 0,
  BTL_ADAPTER_CMD_SET = 1,
  BTL_ADAPTER_WAITING = 3,
  BTL_ADAPTER_REPLIED = 4,
};

struct BtlAdapterBuffer {
  u16 command;
  u16 size;
  u8 data[BTL_ADAPTER_DATA_MAX];
};

struct BtlAdapter {
  void *owner;
  const void *replyData;
  u32 replySize;
  u8 mode;  // high nibble: through the net layer; low nibble: reply present
  u8 adapterID;
  u8 state;
  u8 command;
  BtlAdapterBuffer send;
};

void BtlAdapter_InitSystem(u8 comm);
void BtlAdapter_QuitSystem(void);
BtlAdapter *BtlAdapter_Create(void *owner, u8 adapterID, u8 comm, u16 heap);
void BtlAdapter_Delete(BtlAdapter *adapter);
void BtlAdapter_ResetState(BtlAdapter *adapter);
void BtlAdapter_SetCmd(BtlAdapter *adapter, u32 command, const void *data, u32 size);
BOOL BtlAdapter_WaitCmd(BtlAdapter *adapter);
const void *BtlAdapter_GetReturnData(BtlAdapter *adapter, u32 *size);
void BtlAdapter_SetIdle(BtlAdapter *adapter);
void BtlAdapter_ClearNetReplies(void);
void BtlAdapter_Idle(void);
u8 BtlAdapter_GetRecvCmd(BtlAdapter *adapter);
u16 BtlAdapter_GetRecvData(BtlAdapter *adapter, const void **data);
BOOL BtlAdapter_SetReturnData(BtlAdapter *adapter, const void *data, u32 size);
void BtlAdapter_ClearSendCmd(BtlAdapter *adapter);

} // namespace QZ_NS

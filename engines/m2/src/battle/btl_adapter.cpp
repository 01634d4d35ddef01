// The server-client adapters. On one machine the server and the client of an
// id share one adapter: the command data and the reply pass as memory. Over
// the network each machine has its own adapter for the id, and the sent block
// (command, length, data) travels as the network payload.
#include "m2/btl_adapter.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"

#include "m2/btl_services.h"

namespace QZ_NS {

enum : u32 { SLOTS = 4 };
enum : u8 { READY = 0x0F, MODE_SHIFT = 4 };

QZ_MACHBSS static BtlAdapter *sSlots[SLOTS];
QZ_MACHBSS static u32 sSystemMode;

static BOOL IsNetwork(const BtlAdapter *adapter) { return (adapter->modeFlags >> MODE_SHIFT) != BTL_ADAPTER_LOCAL; }
static BOOL IsReady(const BtlAdapter *adapter) { return (adapter->modeFlags & READY) != 0; }
static void SetReady(BtlAdapter *adapter, BOOL ready) {
  adapter->modeFlags = (u8)((adapter->modeFlags & ~READY) | (ready ? 1 : 0));
}

void BtlAdapter_InitSystem(u32 commMode) {
  for (BtlAdapter *&slot : sSlots) slot = nullptr;
  sSystemMode = commMode ? BTL_ADAPTER_NETWORK : BTL_ADAPTER_LOCAL;
}

void BtlAdapter_QuitSystem(void) {}

// Local: the server and the client of an id get the one adapter. Network:
// every creation makes its own adapter; the slot keeps the first, so a second
// creation for an id can't take the slot from the adapter already in use.
BtlAdapter *BtlAdapter_Create(void *owner, u32 client, u32 mode, HeapID heap) {
  BtlAdapter **slot = client < SLOTS ? &sSlots[client] : nullptr;
  if (slot && *slot && sSystemMode == BTL_ADAPTER_LOCAL) return *slot;
  BtlAdapter *adapter = (BtlAdapter *)QJL_HeapAlloc(heap, sizeof(BtlAdapter), TRUE);
  adapter->owner = owner;
  adapter->clientId = (u8)client;
  adapter->modeFlags = (u8)((mode ? BTL_ADAPTER_NETWORK : BTL_ADAPTER_LOCAL) << MODE_SHIFT);
  adapter->state = BTL_ADAPTER_IDLE;
  if (slot && !*slot) *slot = adapter;
  return adapter;
}

void BtlAdapter_Delete(BtlAdapter *adapter) {
  if (!adapter) return;
  if (adapter->clientId < SLOTS && sSlots[adapter->clientId] == adapter) sSlots[adapter->clientId] = nullptr;
  QJL_HeapFree(adapter);
}

BtlAdapter *BtlAdapter_GetSlot(u32 client) { return client < SLOTS ? sSlots[client] : nullptr; }

void BtlAdapter_ResetState(BtlAdapter *adapter) {
  adapter->state = BTL_ADAPTER_IDLE;
  adapter->command = 0;
  SetReady(adapter, FALSE);
}

// ---------------------------------------------------------------- server side

// A block longer than the adapter holds is refused whole: the adapter stays
// as it was.
void BtlAdapter_SetCmd(BtlAdapter *adapter, u32 command, const void *data, u32 size) {
  if (size > BTL_ADAPTER_DATA_MAX || (size && !data)) {
    std::fprintf(stderr, "qzport: battle adapter %u: command %u of %u bytes refused (at most %u)\n",
                 (unsigned)adapter->clientId, (unsigned)command, (unsigned)size, (unsigned)BTL_ADAPTER_DATA_MAX);
    return;
  }
  adapter->command = (u8)command;
  adapter->sendCommand = (u16)command;
  adapter->sendSize = (u16)size;
  if (size) std::memcpy(adapter->sendData, data, size);
  adapter->replyData = nullptr;
  adapter->replySize = 0;
  SetReady(adapter, FALSE);
  adapter->state = BTL_ADAPTER_CMD_SET;
}

static BOOL SendCmd(BtlAdapter *adapter) {
  if (!IsNetwork(adapter)) return TRUE;
  return BtlNet_SendServerCmd(adapter->clientId, &adapter->sendCommand, adapter->sendSize + BTL_ADAPTER_HEAD);
}

static BOOL IsReplyReceived(BtlAdapter *adapter) {
  if (!IsNetwork(adapter) || IsReady(adapter)) return IsReady(adapter);
  if (!BtlNet_AreRepliesReceived()) return FALSE;
  const void *data = nullptr;
  adapter->replySize = BtlNet_GetReply(adapter->clientId, &data);
  adapter->replyData = data;
  SetReady(adapter, TRUE);
  return TRUE;
}

BOOL BtlAdapter_WaitCmd(BtlAdapter *adapter) {
  if (adapter->state == BTL_ADAPTER_CMD_SET && SendCmd(adapter)) adapter->state = BTL_ADAPTER_WAITING;
  if (adapter->state == BTL_ADAPTER_WAITING && IsReplyReceived(adapter)) adapter->state = BTL_ADAPTER_REPLIED;
  return adapter->state == BTL_ADAPTER_REPLIED;
}

const void *BtlAdapter_GetReturnData(BtlAdapter *adapter, u32 *size) {
  *size = adapter->replySize;
  return adapter->replyData;
}

void BtlAdapter_SetIdle(BtlAdapter *adapter) {
  adapter->state = BTL_ADAPTER_IDLE;
  if (IsNetwork(adapter)) BtlNet_ResetReplies();
}

void BtlAdapter_ClearSendCmd(BtlAdapter *adapter) {
  adapter->command = 0;
  adapter->sendCommand = 0;
  adapter->sendSize = BTL_ADAPTER_HEAD;
  std::memset(adapter->sendData, 0, BTL_ADAPTER_HEAD);
}

void BtlAdapter_ClearNetReplies(void) {
  if (sSystemMode != BTL_ADAPTER_LOCAL) BtlNet_ResetReplies();
}

void BtlAdapter_Idle(void) {}

// ---------------------------------------------------------------- client side

// The block waiting in the network layer, when its head fits what arrived;
// a block whose length passes its payload is refused.
static const u8 *ReceivedBlock(BtlAdapter *adapter, u32 *length) {
  if (!BtlNet_IsServerCmdReceived()) return nullptr;
  const void *block = nullptr;
  const u32 size = BtlNet_GetServerCmd(&block);
  const u8 *b = (const u8 *)block;
  u16 dataLength = 0;
  if (b && size >= BTL_ADAPTER_HEAD) std::memcpy(&dataLength, b + 2, sizeof dataLength);
  if (!b || size < BTL_ADAPTER_HEAD || dataLength > size - BTL_ADAPTER_HEAD || dataLength > BTL_ADAPTER_DATA_MAX) {
    if (!adapter->refusedRecv)
      std::fprintf(stderr, "qzport: battle adapter %u: received block of %u bytes refused: its length passes it\n",
                   (unsigned)adapter->clientId, (unsigned)size);
    adapter->refusedRecv = 1;
    return nullptr;
  }
  adapter->refusedRecv = 0;
  *length = dataLength;
  return b;
}

u32 BtlAdapter_GetRecvCmd(BtlAdapter *adapter) {
  if (!IsNetwork(adapter)) return IsReady(adapter) ? 0 : adapter->command;
  u32 length = 0;
  const u8 *block = ReceivedBlock(adapter, &length);
  if (!block) return 0;
  u16 command;
  std::memcpy(&command, block, 2);
  return command;
}

u32 BtlAdapter_GetRecvData(BtlAdapter *adapter, const void **data) {
  if (!IsNetwork(adapter)) {
    *data = adapter->sendData;
    return adapter->sendSize;
  }
  u32 length = 0;
  const u8 *block = ReceivedBlock(adapter, &length);
  *data = block ? block + BTL_ADAPTER_HEAD : nullptr;
  return block ? length : 0;
}

// Local: the reply stays the replying side's; a second reply before the
// server takes the first is ignored.
BOOL BtlAdapter_SetReturnData(BtlAdapter *adapter, const void *data, u32 size) {
  if (IsNetwork(adapter)) return BtlNet_SendReply(data, size);
  if (!IsReady(adapter)) {
    adapter->replyData = data;
    adapter->replySize = size;
    SetReady(adapter, TRUE);
  }
  return TRUE;
}

} // namespace QZ_NS

// Server and client each drive one exchange per adapter, polled once a
// frame. In a local battle the server and the client of a client id share
// one record; it is freed when the last of them lets it go.
#include "m1/btl_adapter.h"

#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m1/btl_net.h"

namespace QZ_NS {

// Carries one command at a time from the server to a client and brings the reply back. The server
// side sets a command, polls the wait until it returns TRUE, reads the reply and goes idle; the
// client side polls for a command, reads its data and returns a reply. With the comm bits of mode
// clear this happens inside the record itself, and with them set it goes through BtlNet.
QZ_MACHDATA char btl_adapter_sFileName[32];
QZ_ASSET(QZ_GAME_CODE, "btl_adapter_sFileName", btl_adapter_sFileName, "u8")

QZ_MACHBSS static BtlAdapter *sAdapters[BTL_ADAPTERS];
QZ_MACHBSS static u8 sAdapterUsers[BTL_ADAPTERS];
QZ_MACHBSS static u8 sComm;

namespace {
// The high four bits of mode hold the comm setting from creation and the low four whether a reply
// is in, so comm 1 with a reply reads 0x11.
BOOL IsComm(const BtlAdapter *a) { return (a->mode >> 4) != 0; }
BOOL HasReply(const BtlAdapter *a) { return (a->mode & 0xF) != 0; }
void SetReply(BtlAdapter *a, u8 present) { a->mode = (u8)((a->mode & 0xF0) | (present & 0xF)); }

BOOL SendCmd(BtlAdapter *a) {
  if (!IsComm(a)) return TRUE;
  // send.size counts the data alone, so a command without data still sends the header.
  return BtlNet_SendServerCmd(a->adapterID, &a->send, a->send.size + BTL_ADAPTER_HEADER);
}

// Locally the bit set by BtlAdapter_SetReturnData answers this. Over the network the reply is
// fetched by adapter id once BtlNet has them in.
BOOL IsReplyReceived(BtlAdapter *a) {
  if (!IsComm(a)) return HasReply(a);
  if (!BtlNet_AreRepliesReceived()) return FALSE;
  a->replySize = BtlNet_GetReply(a->adapterID, &a->replyData);
  SetReply(a, 1);
  return TRUE;
}
} // namespace

void BtlAdapter_InitSystem(u8 comm) {
  for (u32 i = 0; i < BTL_ADAPTERS; i++) {
    sAdapters[i] = nullptr;
    sAdapterUsers[i] = 0;
  }
  sComm = comm;
}

void BtlAdapter_QuitSystem(void) {}

BtlAdapter *BtlAdapter_Create(void *owner, u8 adapterID, u8 comm, u16 heap) {
  const u32 slot = adapterID % BTL_ADAPTERS;
  // Ids equal modulo BTL_ADAPTERS share a slot. When it is taken, owner, comm and heap are ignored
  // and only the user count rises.
  if (!sAdapters[slot]) {
    auto *a = (BtlAdapter *)QJL_HeapAllocate(heap, sizeof(BtlAdapter), TRUE, btl_adapter_sFileName, __LINE__);
    a->owner = owner;
    a->adapterID = adapterID;
    a->mode = (u8)((comm & 0xF) << 4);
    a->state = BTL_ADAPTER_IDLE;
    a->command = 0;
    sAdapters[slot] = a;
  }
  sAdapterUsers[slot]++;
  return sAdapters[slot];
}

void BtlAdapter_Delete(BtlAdapter *adapter) {
  if (!adapter) return;
  for (u32 i = 0; i < BTL_ADAPTERS; i++) {
    if (sAdapters[i] != adapter) continue;
    if (--sAdapterUsers[i]) return;
    sAdapters[i] = nullptr;
    break;
  }
  QJL_HeapFree(adapter);
}

void BtlAdapter_ResetState(BtlAdapter *adapter) {
  adapter->state = BTL_ADAPTER_IDLE;
  adapter->command = 0;
  SetReply(adapter, 0);
}

void BtlAdapter_SetCmd(BtlAdapter *adapter, u32 command, const void *data, u32 size) {
  // A command never carries more than the buffer; the rest is not sent.
  if (size > BTL_ADAPTER_DATA_MAX) size = BTL_ADAPTER_DATA_MAX;
  adapter->state = BTL_ADAPTER_CMD_SET;
  adapter->command = (u8)command;
  adapter->send.command = (u16)command;
  adapter->send.size = (u16)size;
  if (size) std::memcpy(adapter->send.data, data, size);
  // Dropping the old reply keeps BtlAdapter_WaitCmd from taking it for the answer to this command.
  adapter->replyData = nullptr;
  adapter->replySize = 0;
  SetReply(adapter, 0);
}

BOOL BtlAdapter_WaitCmd(BtlAdapter *adapter) {
  switch (adapter->state) {
  case BTL_ADAPTER_CMD_SET:
    // A refused send leaves the state as it is, so the next poll tries again; WAITING then
    // prevents a second send.
    if (!SendCmd(adapter)) return FALSE;
    adapter->state = BTL_ADAPTER_WAITING;
    [[fallthrough]];
  case BTL_ADAPTER_WAITING:
    if (!IsReplyReceived(adapter)) return FALSE;
    adapter->state = BTL_ADAPTER_REPLIED;
    return TRUE;
  case BTL_ADAPTER_REPLIED: return TRUE;
  default: return FALSE;
  }
}

const void *BtlAdapter_GetReturnData(BtlAdapter *adapter, u32 *size) {
  if (size) *size = adapter->replySize;
  return adapter->replyData;
}

void BtlAdapter_SetIdle(BtlAdapter *adapter) {
  adapter->state = BTL_ADAPTER_IDLE;
  if (IsComm(adapter)) BtlNet_ResetReplies();
}

void BtlAdapter_ClearNetReplies(void) {
  if (sComm) BtlNet_ResetReplies();
}

void BtlAdapter_Idle(void) {}

u8 BtlAdapter_GetRecvCmd(BtlAdapter *adapter) {
  // A local command reads as 0, meaning none, once it has been answered, so the client doesn't
  // carry it out twice.
  if (!IsComm(adapter)) return HasReply(adapter) ? 0 : (u8)adapter->send.command;
  if (!BtlNet_IsServerCmdReceived()) return 0;
  const void *data = nullptr;
  // A message too short for its header carries no command.
  if (BtlNet_GetServerCmd(&data) < BTL_ADAPTER_HEADER) return 0;
  return (u8)((const BtlAdapterBuffer *)data)->command;
}

u16 BtlAdapter_GetRecvData(BtlAdapter *adapter, const void **data) {
  if (!IsComm(adapter)) {
    *data = adapter->send.data;
    return adapter->send.size;
  }
  const void *message = nullptr;
  const u32 received = BtlNet_GetServerCmd(&message);
  if (received < BTL_ADAPTER_HEADER) {
    *data = nullptr;
    return 0;
  }
  const auto *m = (const BtlAdapterBuffer *)message;
  *data = m->data;
  // The peer's size is believed only as far as its message reaches.
  return m->size <= received - BTL_ADAPTER_HEADER ? m->size : (u16)(received - BTL_ADAPTER_HEADER);
}

BOOL BtlAdapter_SetReturnData(BtlAdapter *adapter, const void *data, u32 size) {
  if (IsComm(adapter)) return BtlNet_SendReply(data, size);
  if (!HasReply(adapter)) {
    // Only the pointer is kept, so the data must stay valid until the server has read it. A second
    // reply to the same command is dropped, though the call still returns TRUE.
    adapter->replyData = data;
    adapter->replySize = size;
    SetReply(adapter, 1);
  }
  return TRUE;
}

void BtlAdapter_ClearSendCmd(BtlAdapter *adapter) {
  adapter->send.command = 0;
  adapter->send.size = BTL_ADAPTER_HEADER;
}

} // namespace QZ_NS

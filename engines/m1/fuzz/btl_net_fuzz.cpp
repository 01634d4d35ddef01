// Fuzz entry of what other machines send the battle's net layer: the input
// is a run of records (sender byte, command byte, u16 size, payload), each
// delivered as the net layer does (into the command's buffer, then to its
// handler), with the polls, fetches and a link adapter's reads after each.
#include <cstdint>
#include <cstring>

#include "host/ovl.h"
#include "m1_fuzz.h"
#include "m1/btl_adapter.h"
#include "m1/btl_net.h"
#include "m1/net_handle.h"
#include "m1/ovl.h"
#include "m1/qjl_net.h"
#include "m1/std.h"
#include "m1/ui.h"

using namespace QZ_NS;

namespace {

typedef void *(*Provider)(s32, void *, s32);
typedef void (*Handler)(s32, s32, const void *, void *, NetHandle *);
struct Pair {
  Handler recv;
  Provider buffer;
};
const Pair kCommands[BTLNET_COMMANDS] = {
    {RecvVersion, nullptr},           {RecvSyncData, nullptr},
    {RecvParty, GetPartyRecvBuffer},  {RecvChatter, GetChatterRecvBuffer},
    {RecvPartyPacket, GetPartyPacketRecvBuffer}, {RecvPlayerInfo, GetPlayerInfoRecvBuffer},
    {RecvTrainer, GetTrainerRecvBuffer}, {RecvServerCmd, GetServerCmdRecvBuffer},
    {RecvReply, GetReplyRecvBuffer},
};

u64 Reads(BtlAdapter *adapter) {
  u64 sum = BtlNet_IsServerDecided() + BtlNet_IsServer() + BtlNet_GetCommonVersion() + BtlNet_ArePartiesReceived() +
            BtlNet_AreChattersReceived() + BtlNet_ArePlayerInfosReceived() + BtlNet_IsTrainerReceived() +
            BtlNet_AreRepliesReceived();
  u8 sync[BTLNET_SYNC_SIZE];
  if (BtlNet_GetSyncData(sync)) sum += sync[31];
  for (u8 client = 0; client < BTLNET_MACHINES; client++) {
    sum += GetClientNetId(client) + BtlNet_IsClientPartyReceived(client);
    sum += BtlNet_GetParty(client) != nullptr;
    sum += BtlNet_GetChatter(client) != nullptr;
    sum += BtlNet_GetPlayerInfo(client) != nullptr;
  }
  if (BtlAdapter_GetRecvCmd(adapter)) {
    const void *data = nullptr;
    const u16 n = BtlAdapter_GetRecvData(adapter, &data);
    if (n) sum += ((const u8 *)data)[n - 1];
    BtlAdapter_SetReturnData(adapter, "r", 1);
  }
  return sum;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  m1fuzz::Heaps();
  PortOvl_Reset();
  QJL_OvlManagerInit(0, 16, 4, 4);
  QJL_HIDInit(0, 0);
  initTableArea(0);
  QJL_HeapCreateChild(0, 18, 0x40000);
  QJL_NetInitParam init{};
  init.netHeap = 13;
  init.infraredHeap = 15;
  init.maxConnections = 4;
  init.maxSendSize = 192;
  init.deviceKind = NET_KIND_WIRELESS;
  init.serviceId = 12;
  QJL_NetInit(&init, nullptr, nullptr);
  if (!QJL_NetGetSys()) return 0;
  for (u32 i = 0; i < BTLNET_MACHINES; i++) NetHandle_Get(i)->state = NET_HANDLE_NEGOTIATED;
  BtlNet_Init(NetHandle_Get(1), 0xF, 18);
  BtlAdapter_InitSystem(1);
  BtlAdapter *adapter = BtlAdapter_Create(nullptr, 1, 1, 18);
  static u8 payload[0x10000];
  u64 sum = 0;
  for (size_t at = 0; size - at >= 4;) {
    const s32 sender = data[at] % 6 - 1;  // -1 and 4 are no machines of a battle
    const u8 command = data[at + 1];
    const Pair &pair = kCommands[command % BTLNET_COMMANDS];
    size_t n = (size_t)data[at + 2] | (size_t)data[at + 3] << 8;
    at += 4;
    if (n > size - at) n = size - at;
    std::memcpy(payload, data + at, n);
    at += n;
    const void *into = payload;
    if (pair.buffer) {
      void *buffer = pair.buffer(sender, nullptr, (s32)n);
      if (!buffer) continue;
      std::memcpy(buffer, payload, n);
      into = buffer;
    }
    pair.recv(sender, (s32)n, into, nullptr, nullptr);
    sum += Reads(adapter);
    // A command byte's top bit closes the exchanges, as the setup does between them.
    if (command & 0x80) {
      BtlNet_EndPartyExchange();
      BtlNet_BeginChatterExchange();
      BtlNet_FreeTrainer();
    }
  }
  BtlAdapter_Delete(adapter);
  BtlNet_Exit();
  QJL_NetExit(nullptr);
  for (int f = 0; f < 8 && !QJL_NetIsEnded(); f++) QJL_NetMainWhileWaiting();
  asm volatile("" : : "r"(sum));  // the reads stay
  return 0;
}

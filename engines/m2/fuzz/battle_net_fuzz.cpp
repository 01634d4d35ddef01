// Fuzz entry of the battle network layer's receive table: the input is the
// number of machines the link says are negotiated, then a run of packets as
// the communication base hands them to machine 1: a sender byte, a kind byte
// (the low nibble: 0-8 a battle command, 9-13 an exchange's end, a reply
// sent, replies reset, the trainer freed, the voices begun), a two-byte size
// and the bytes, cut short where the input ends. After each packet every
// query is asked and every byte it hands out read.
#include <cstdint>
#include <cstring>

#include "m2_fuzz.h"
#include "../port/pending_net_link.h"
#include "m2/btl_net.h"
#include "m2/heap.h"

using namespace QZ_NS;

namespace {

enum : u32 { OWN_NET = 1, HEAP = 0 };

volatile u32 gSink;

void Read(const void *data, u32 size) {
  const u8 *b = (const u8 *)data;
  u32 sum = 0;
  for (u32 i = 0; i < size; i++) sum += b[i];
  gSink = gSink + sum;
}

void Read(const BtlNetRecord *r) {
  if (r) Read(r->data, r->size);
}

void AskEverything() {
  u8 sync[BTLNET_SYNC_BYTES];
  if (BtlNet_GetSyncData(sync)) Read(sync, sizeof sync);
  gSink = gSink + BtlNet_IsServerDecided() + BtlNet_IsServer() + BtlNet_GetCommonVersion() +
          BtlNet_ArePartiesReceived() + BtlNet_ArePlayerInfosReceived() + BtlNet_AreChattersReceived() +
          BtlNet_AreRepliesReceived() + BtlNet_IsTrainerReceived();
  for (u32 c = 0; c < 5; c++) {
    Read(BtlNet_GetParty(c));
    Read(BtlNet_GetPlayerInfo(c));
    Read(BtlNet_GetChatter(c));
    gSink = gSink + BtlNet_IsClientPartyReceived(c);
    const void *reply = nullptr;
    const u32 size = BtlNet_GetReply(c, &reply);
    if (reply) Read(reply, size);
  }
  if (const BtlNetRecord *t = BtlNet_GetTrainer()) {
    Read(t);
    if (t->size == sizeof(BtlNetTrainer) && ((const BtlNetTrainer *)t->data)->nameLength > BTLNET_TRAINER_NAME_CHARS)
      __builtin_trap();
  }
  const void *block = nullptr;
  const u32 size = BtlNet_GetServerCmd(&block);
  if (block) Read(block, size);
}

void Deliver(u32 from, u32 command, const u8 *data, u32 size) {
  const NetCommandRow &row = BTL_NET_COMMANDS[command - BTLNET_CMD_VERSION];
  const void *at = data;
  if (row.getBuffer) {
    void *place = row.getBuffer((s32)from, nullptr, (s32)size);
    if (!place) return;
    if (size) std::memcpy(place, data, size);
    at = place;
  }
  row.recv((s32)from, (s32)size, at, nullptr, NetHandle_Get(OWN_NET));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  m2fuzz::Heaps();
  std::memset(&gNetLink, 0, sizeof gNetLink);
  if (size < 1) return 0;
  gNetLink.machines = data[0] % 5;
  size_t at = 1;
  m2fuzz::UntilStopped([&] {
    BtlNet_Init(NetHandle_Get(OWN_NET), 0xF, HEAP);
    while (at + 4 <= size) {
      const u32 from = data[at], kind = data[at + 1] & 0xF;
      u32 length = data[at + 2] | (u32)data[at + 3] << 8;
      at += 4;
      if (length > size - at) length = (u32)(size - at);
      if (kind < BTLNET_COMMANDS) Deliver(from, BTLNET_CMD_VERSION + kind, data + at, length);
      else if (kind == 9) BtlNet_EndPartyExchange();
      else if (kind == 10) BtlNet_SendReply(data + at, length);
      else if (kind == 11) BtlNet_ResetReplies();
      else if (kind == 12) BtlNet_FreeTrainer();
      else if (kind == 13) BtlNet_BeginChatterExchange();
      gNetLink.count = 0;
      at += length;
      AskEverything();
    }
    BtlNet_Exit();
  });
  gBtlNetLayer = nullptr;
  return 0;
}

// Fuzz entry of the battle factory's link messages: the input is this
// console's net id byte, a challenge type byte, then messages, each a
// command byte (22 + n % 7), a sender byte, a two-byte size and that many
// bytes, as any peer may send them, to a new factory record. Whatever they
// hold, the count stays within the messages, every IV setting within 31,
// the host keeps its own choices, and nothing is allocated; once the record
// is freed no message reaches it.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "f/battle_factory.h"
#include "f/frontier_link.h"
#include "f/heap.h"
#include "f/save_data.h"
#include "f/services.h"

#include "f_fuzz.h"
#include "f_save_setup.h"

using namespace QZ_NS;

namespace {

void Stop(const char *what) {
  std::fprintf(stderr, "factory_link_fuzz: %s\n", what);
  std::abort();
}

void CheckIVs(const u8 *ivs, u32 n) {
  for (u32 i = 0; i < n; i++)
    if (ivs[i] > 31) Stop("an IV setting past 31");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static SaveData *save = nullptr;
  if (!save) {
    save = ffuzz::StartErasedSave("qz_f_factory_link_fuzz", 0x40000);
    if (!save || !Heap_Create(3, HEAP_FIELD, 0x1C000)) Stop("no save or no field heap");
  }
  if (size < 2) return 0;
  const int own = data[0] % FRONTIER_LINK_PLAYERS;
  gFieldLeastNetId = own;
  BattleFactory *f = BattleFactory_Init(save, 0, data[1] % 4, 0);
  std::memset(f->trainerIds, 0xEE, sizeof f->trainerIds);
  std::memset(f->optionSetIds, 0xEE, sizeof f->optionSetIds);
  const CommCmdTable *rows = FrontierLink_CommCommands();
  static u8 copy[0x10000];
  const u32 free = HeapExp_FndGetTotalFreeSize(HEAP_FIELD);
  u32 messages = 0;
  size_t at = 2;
  while (at + 4 <= size) {
    const u32 entry = data[at] % 7;
    const int sender = (int)(int8_t)data[at + 1];
    const u32 n = (u32)std::min<size_t>((size_t)(data[at + 2] | data[at + 3] << 8), size - at - 4);
    std::memcpy(copy, data + at + 4, n);
    rows[entry].recv(sender, (int)n, copy, f);
    at += 4 + n;
    messages++;
  }
  if (messages < 256 && f->messagesReceived > messages) Stop("a count past the messages");
  CheckIVs(f->optionIVs, FACTORY_OPTIONS);
  CheckIVs(f->opponentIVs, FACTORY_OPPONENTS);
  CheckIVs(f->partnerIVs, FACTORY_OPTIONS);
  if (own == 0)
    for (u32 i = 0; i < FACTORY_TRAINERS; i++)
      if (f->trainerIds[i] != 0xEEEE) Stop("the host took the partner's trainers");
  if (own == 0)
    for (u32 i = 0; i < FACTORY_OPTIONS; i++)
      if (f->optionSetIds[i] != 0xEEEE) Stop("the host took the partner's rentals");
  if (HeapExp_FndGetTotalFreeSize(HEAP_FIELD) != free) Stop("a receiver allocated");
  BattleFactory_Free(f);
  static u8 stale[FACTORY_SEND_BYTES + sizeof(BattleFactory)];
  std::memset(stale, 0, sizeof stale);
  rows[0].recv(1 - own, FACTORY_SEND_BYTES, stale, stale + FACTORY_SEND_BYTES);
  for (u8 b : stale)
    if (b) Stop("a message reached a record that is gone");
  gFieldLeastNetId = 0;
  return 0;
}

// Fuzz entry of the link battle exchange's receive side: the input is a
// byte of set-up flags (bit 0 the doubled positions, bits 1-2 this
// player's net id) and then packets {u8 command, s8 sender net id, u16
// size, the bytes}, delivered as the communication system does (the
// command's buffer takes at most its size, then the handler runs); the
// relayed server messages go into a client ring. Whatever the packets
// hold, nothing lands outside the set-up's records, each command counts
// once per sender, the ring holds only whole messages within itself, and
// the heaps get every block back.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host/machine.h"
#include "os/os_arena.h"

#include "f/battle_link.h"
#include "f/friend_lists.h"
#include "f/heap.h"
#include "f/party.h"
#include "f/player.h"

using namespace QZ_NS;

namespace {

constexpr u32 HEAP = 0, GUARD = 64, GUARD_BYTE = 0xA7;

void Stop(const char *what) {
  std::fprintf(stderr, "linkbattle_fuzz: %s\n", what);
  std::abort();
}

void Once() {
  static bool done = false;
  if (done) return;
  done = true;
  OS_InitArena();
  PortArena_Init();
  static HeapParam templates[1] = {{0x80000, 0}};
  Heap_InitSystem(templates, 1, HEAP_ID_COUNT, 0);
  if (!Heap_Create(HEAP, BATTLE_LINK_HEAP, 0x8000)) Stop("no heap 5");
}

// The set-up's records with guard bytes after each.
struct Guarded {
  u8 bytes[PARTY_SAVE_SIZE + GUARD];
};
struct Side {
  FieldBattleDTO dto;
  u8 guardDto[GUARD];
  Guarded parties[BATTLERS_MAX], infos[BATTLERS_MAX], cries[BATTLERS_MAX];
  Kiblet kiblet;
  BattleLinkScreen screen;
  u8 ring[BATTLE_LINK_RING_SIZE + GUARD];
  u16 read, write, end;
};

bool GuardsHold(const u8 *p, u32 n) {
  for (u32 i = 0; i < n; i++)
    if (p[i] != GUARD_BYTE) return false;
  return true;
}

// The ring holds whole messages from the read index to the write index.
void CheckRing(const Side &s) {
  if (s.write > BATTLE_LINK_RING_SIZE || s.end > BATTLE_LINK_RING_SIZE) Stop("an index past the ring");
  u32 at = s.read, wrapped = s.write < s.read;
  for (int n = 0; n < 4096 && at != s.write; n++) {
    if (wrapped && at == s.end) {
      at = 0, wrapped = 0;
      continue;
    }
    if (at + BATTLE_LINK_MESSAGE_HEADER > BATTLE_LINK_RING_SIZE) Stop("a header past the ring");
    at += BATTLE_LINK_MESSAGE_HEADER + (s.ring[at + 2] | s.ring[at + 3] << 8);
    if (at > BATTLE_LINK_RING_SIZE) Stop("a message past the ring");
  }
  if (at != s.write) Stop("the messages don't end at the write index");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  Once();
  if (size < 1 || size > 0x10000) return 0;
  const u32 free0 = HeapExp_FndGetTotalFreeSize(HEAP), free5 = HeapExp_FndGetTotalFreeSize(BATTLE_LINK_HEAP);
  static Side s;
  std::memset(&s, GUARD_BYTE, sizeof s);
  std::memset(&s.dto, 0, sizeof s.dto);
  std::memset(&s.screen, 0, sizeof s.screen);
  Kiblet_Init(&s.kiblet);
  s.read = s.write = s.end = 0;
  s.dto.battleType = data[0] & 1 ? 0x80 : 0;
  for (u32 i = 0; i < BATTLERS_MAX; i++) {
    s.dto.parties[i] = (Party *)s.parties[i].bytes;
    s.dto.trainerInfo[i] = (TrainerInfo *)s.infos[i].bytes;
    s.dto.tislouthCries[i] = (TislouthCry *)s.cries[i].bytes;
    std::memset(s.parties[i].bytes, 0, PARTY_SAVE_SIZE);
  }
  s.dto.kiblet = &s.kiblet;
  s.screen.dto = &s.dto;
  BattleLink_InitCommands(&s.screen);
  for (KibletEntry *&b : s.screen.rosterBuffers) b = (KibletEntry *)Heap_Alloc(BATTLE_LINK_HEAP, sizeof(KibletEntry));
  const CommCmdTable *table = BattleLink_CommandTable();

  size_t at = 1;
  while (at + 4 <= size) {
    const int cmd = BATTLE_LINK_FIRST_CMD + data[at] % BATTLE_LINK_CMDS;
    const int netId = (s8)data[at + 1];
    u32 n = data[at + 2] | data[at + 3] << 8;
    at += 4;
    if (n > size - at) n = (u32)(size - at);
    const u8 *bytes = data + at;
    at += n;
    if (cmd == BATTLE_LINK_CMD_MESSAGE) {
      BattleLink_AppendToRing(s.ring, &s.read, &s.write, &s.end, bytes, n);
      CheckRing(s);
      // The reader takes one message now and then.
      if (n % 3 == 0 && s.read != s.write) {
        if (s.read == s.end) s.read = s.end = 0;
        s.read = (u16)(s.read + BATTLE_LINK_MESSAGE_HEADER + (s.ring[s.read + 2] | s.ring[s.read + 3] << 8));
        CheckRing(s);
      }
      continue;
    }
    const CommCmdTable &row = table[cmd - BATTLE_LINK_FIRST_CMD];
    const int fixed = row.size();
    void *buffer = row.buffer ? row.buffer(netId, &s.screen, (int)n) : nullptr;
    if (buffer) std::memcpy(buffer, bytes, n < (u32)fixed ? n : (u32)fixed);
    row.recv(netId, (int)n, buffer ? buffer : (void *)bytes, &s.screen);
  }
  if (s.screen.arrivals > (BATTLE_LINK_CMDS - 2) * BATTLERS_MAX) Stop("an arrival counted twice");
  if (!GuardsHold(s.guardDto, GUARD) || !GuardsHold(s.ring + BATTLE_LINK_RING_SIZE, GUARD)) Stop("past a record");
  for (u32 i = 0; i < BATTLERS_MAX; i++)
    if (!GuardsHold(s.parties[i].bytes + PARTY_SAVE_SIZE, GUARD) ||
        !GuardsHold(s.infos[i].bytes + TrainerInfo_Size(), PARTY_SAVE_SIZE + GUARD - TrainerInfo_Size()) ||
        !GuardsHold(s.cries[i].bytes + sizeof(TislouthCry), PARTY_SAVE_SIZE + GUARD - sizeof(TislouthCry)))
      Stop("past a set-up record");
  for (KibletEntry *b : s.screen.rosterBuffers) Heap_Free(b);
  if (HeapExp_FndGetTotalFreeSize(HEAP) != free0 || HeapExp_FndGetTotalFreeSize(BATTLE_LINK_HEAP) != free5)
    Stop("a heap block not given back");
  return 0;
}

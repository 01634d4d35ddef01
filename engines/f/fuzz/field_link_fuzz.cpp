// Fuzz entry of the field's link receive handlers: the input is a player
// count byte, then messages, each a selector byte (which handler; the top
// bit set: the tower's three; else bit 6: the lobbies' three species
// checks, none of them running), a sender byte (signed), a size byte and that
// many bytes, as a peer may send them. Whatever they hold, the receive
// counter rises by at most one a message, the winner is one of the players,
// the tower's partner stays a link partner with species in range, and the
// heap gets every block back.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "f/battle_frontier.h"
#include "f/battle_tower.h"
#include "f/contest.h"
#include "f/field_system.h"
#include "f/heap.h"
#include "f/string.h"

#include "f_fuzz.h"

using namespace QZ_NS;

namespace {

void Stop(const char *what) {
  std::fprintf(stderr, "field_link_fuzz: %s\n", what);
  std::abort();
}

using Handler = void (*)(int, int, const void *, void *);

Handler ContestHandler(u8 selector) {
  switch (selector % 8) {
  case 0: return ov6_022489E4;
  case 1: return ov6_02248AC8;
  case 2: return ov6_02248B30;
  case 3: return ov6_02248BC0;
  case 4: return ov6_02248C28;
  case 5: return ov6_02248CBC;
  case 6: return ov6_02248D38;
  default: return ov6_02248DA0;
  }
}

// The tower's handlers over a live record: a message that passes keeps the
// partner's species in range and the partner a link partner.
void Tower(u8 selector, const void *message) {
  static FieldSystem fieldSystem;
  static BattleTower tower;
  std::memset(&tower, 0, sizeof tower);
  fieldSystem.battleTowerWork = &tower;
  switch (selector % 3) {
  case 0:
    BattleTower_ReceivePlayerData(&fieldSystem, message);
    if (tower.partnerSpecies[0] > 493 || tower.partnerSpecies[1] > 493) Stop("a partner species past 493");
    if (tower.flags >> 5 && (tower.flags >> 5) != 5 && (tower.flags >> 5) != 6) Stop("the partner is not a link partner");
    break;
  case 1: BattleTower_ReceiveTrainers(&fieldSystem, message); break;
  default: BattleTower_ReceiveShouldRetire(&fieldSystem, message); break;
  }
}

// The lobbies' species checks with none running: whatever the message, it
// reaches nothing (the context given is not a running check's).
void Lobby(u8 selector, int sender, int size, const void *message) {
  static u8 stray[32];
  void *context = selector & 8 ? nullptr : stray;
  switch (selector % 3) {
  case 0: BattleHall_ProcessSelectedSpeciesMsg(sender, size, const_cast<void *>(message), context); break;
  case 1: BattleCastle_ProcessSpeciesCheckMsg(sender, size, const_cast<void *>(message), context); break;
  default: BattleArcade_ProcessSpeciesCheckMsg(sender, size, const_cast<void *>(message), context); break;
  }
  for (u8 b : stray)
    if (b) Stop("a message written into a record no check runs on");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  ffuzz::FieldOnce("field_link_fuzz");
  static Contest contest;
  std::memset(&contest, 0, sizeof contest);
  const u32 free = HeapExp_FndGetTotalFreeSize(HEAP_FIELD);
  for (String *&name : contest.names) name = String_Init(16, HEAP_FIELD);
  size_t at = 0;
  contest.playerCount = at < size ? data[at++] : 0;
  // A large transfer's size does not fit a byte: a size byte of 255 sends the
  // handler's largest message, filled from what follows.
  static std::vector<u8> payload(2048);
  while (at + 3 <= size) {
    const u8 selector = data[at], length = data[at + 2];
    const int sender = (int8_t)data[at + 1];
    at += 3;
    const size_t n = length == 255 ? (size_t)(selector % 8 == 2 ? 944 : 1005) : length;
    std::memset(payload.data(), 0, payload.size());
    const size_t have = size - at < n ? size - at : n;
    if (have) std::memcpy(payload.data(), data + at, have);
    at += have;
    if (selector & 0x80) {
      Tower(selector, payload.data());
      continue;
    }
    if (selector & 0x40) {
      Lobby(selector, sender, (int)n, payload.data());
      continue;
    }
    const u8 count = contest.receiveCount;
    ContestHandler(selector)(sender, (int)n, payload.data(), &contest);
    if ((u8)(contest.receiveCount - count) > 1) Stop("one message raised the counter by more than one");
    if (contest.winnerIndex && contest.winnerIndex >= contest.playerCount) Stop("the winner is not a player");
  }
  for (String *name : contest.names) String_Free(name);
  if (HeapExp_FndGetTotalFreeSize(HEAP_FIELD) != free) Stop("blocks left in the heap");
  return 0;
}

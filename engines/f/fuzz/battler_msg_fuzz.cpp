// Fuzz entry of the battler messages another machine sends in a link
// battle: the input is a byte of set-up flags (bit 0: this machine runs
// the battle) and then packets {u16 size, the bytes}, each appended to the
// client ring as command 23's arrival appends it; after each packet a
// frame of the battle: the frames delivered, every battler's command
// dispatched, the battlers' tasks run, their replies and dones relayed.
// Whatever the packets hold, nothing is read or written past a ring, a
// command buffer, a reply buffer or the outstanding commands, and heap 5
// gets every block back.
#include <cstdint>

#include "f/battle_link.h"
#include "f/game_records.h"
#include "f/services.h"
#include "battle_fuzz.h"
#include "f_fuzz.h"

using namespace QZ_NS;

namespace {

constexpr const char *kEntry = "battler_msg_fuzz";

// A linked double battle whose battlers' kinds are set, with the records
// a battle counts into as the player's save holds them.
BattleSystem *LinkBattle(bool server, void **records) {
  static bool started = false;
  if (!started && !ffuzz::StartWithInputArchive("qz_f_battler_msg", 1))
    ffuzz::BattleStop(kEntry, "no path table registered");
  started = true;
  ffuzz::BattleOnce();
  BattleSystem *sys = ffuzz::NewBattle(kEntry, true);
  sys->isServer = server;
  *records = Heap_Alloc(HEAP_BATTLE, GameRecords_SaveSize());
  GameRecords_Init(*records);
  sys->records = (GameRecords *)*records;
  for (s32 b = 0; b < sys->maxBattlers; b++) BattlerData_SetTaskFuncs(sys, sys->battlers[b]);
  return sys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size == 0) return 0;
  void *records = nullptr;
  BattleSystem *sys = LinkBattle(data[0] & 1, &records);
  size_t at = 1;
  while (at + 2 <= size) {
    const size_t n = std::min<size_t>((size_t)(data[at] | data[at + 1] << 8), size - at - 2);
    BattleLink_AppendToRing(sys->clientMessages, &sys->clientReadIndex, &sys->clientWriteIndex, &sys->clientEndIndex,
                            data + at + 2, (u32)n);
    at += 2 + n;
    ffuzz::BattleFrame(sys);
  }
  for (int i = 0; i < 8; i++) ffuzz::BattleFrame(sys);
  // What the battle never took: its outstanding commands are the peer's.
  std::memset(sys->battleCtx->ioQueue, 0, sizeof sys->battleCtx->ioQueue);
  sys->records = nullptr;
  Heap_Free(records);
  ffuzz::FreeBattle(kEntry, sys);
  return 0;
}

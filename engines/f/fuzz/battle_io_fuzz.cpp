// Fuzz entry of the battle's message queues as a peer fills them: the
// input is a run of records {u8 queue (bit 0: the client queue), u8 kind,
// u8 battler, u16 length as sent, up to 255 bytes}, written into the ring
// as they come, with the length the record claims; each record is followed
// by a frame of the battle (local single or linked double, from the first
// byte), the records' commands dispatched, battle messages expanded, and a
// step of command selection reading the answers the records left.
// Whatever the records say, nothing is read or written past a ring, a
// record buffer or the pending commands, and heap 5 gets every block back.
#include <cstdint>

#include "f/battle_context.h"
#include "f/battle_controller.h"
#include "f/battle_system.h"
#include "f/services.h"
#include "battle_fuzz.h"
#include "f_fuzz.h"

using namespace QZ_NS;

namespace {

constexpr const char *kEntry = "battle_io_fuzz";

// As a peer writes it: no check of the length against what follows.
void Write(u8 *ring, u16 *write, u16 *end, const u8 *rec, u32 n) {
  if (*write + BATTLE_MSG_HEADER + n > BATTLE_QUEUE_SIZE) {
    *end = *write;
    *write = 0;
  }
  std::memcpy(ring + *write, rec, BATTLE_MSG_HEADER + n);
  *write = (u16)(*write + BATTLE_MSG_HEADER + n);
}

// Command selection over and over: every battler's menus answered by
// whatever the records put in its I/O buffer.
void Select(BattleSystem *sys) {
  BattleContext *ctx = sys->battleCtx;
  if (ctx->controlState == BCS_COMMAND_SELECTION_INPUT) {
    BattleControllerPlayer_CommandSelectionInput(sys, ctx);
  } else {
    ctx->turnCount = 1;
    BattleControllerPlayer_InitCommandSelection(sys, ctx);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static bool started = false;
  if (!started) {
    // No archive past the subscripts is named: the records open none.
    if (!ffuzz::StartWithInputArchive("qz_f_battle_io", 1)) ffuzz::BattleStop(kEntry, "no path table registered");
    started = true;
  }
  ffuzz::BattleOnce();
  if (size == 0) return 0;
  BattleSystem *sys = ffuzz::NewBattle(kEntry, data[0] & 1);
  size_t at = 1;
  u8 rec[BATTLE_MSG_HEADER + 255];
  while (at + 6 <= size) {
    const bool client = data[at] & 1;
    const u32 n = std::min<size_t>(data[at + 5], size - at - 6);
    rec[0] = data[at + 1], rec[1] = data[at + 2], rec[2] = data[at + 3], rec[3] = data[at + 4];
    if (n) std::memcpy(rec + BATTLE_MSG_HEADER, data + at + 6, n);
    at += 6 + n;
    if (client)
      Write(sys->clientMessages, &sys->clientWriteIndex, &sys->clientEndIndex, rec, n);
    else
      Write(sys->serverMessages, &sys->serverWriteIndex, &sys->serverEndIndex, rec, n);
    ffuzz::BattleFrame(sys);
    Select(sys);
  }
  for (int i = 0; i < 8; i++) {
    ffuzz::BattleFrame(sys);
    Select(sys);
  }
  ffuzz::FreeBattle(kEntry, sys);
  return 0;
}

// Fuzz entry of the battle subway's link messages: the input is a row of
// messages, each a command index (0-7), a sender id and a size byte, then
// that many payload bytes (cut to what the input holds). Each goes to its
// receive function on one work; a message shorter than its row must be
// dropped uncounted, and this machine (the parent) keeps its own trainer
// numbers.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "m1_fuzz.h"
#include "m1/bsubway_scr.h"

using namespace QZ_NS;

namespace {

void Receive(u32 command, s32 sender, s32 size, const void *payload, BSubwayScrWork *work) {
  switch (command) {
    case 0: BSubwayComm_RecvMembers(sender, size, payload, work, nullptr); break;
    case 1: BSubwayComm_RecvTrainers(sender, size, payload, work, nullptr); break;
    case 2: BSubwayComm_RecvRetire(sender, size, payload, work, nullptr); break;
    case 3: BSubwayComm_RecvPlayerInfo(sender, size, payload, work, nullptr); break;
    case 4: BSubwayComm_RecvPlayMode(sender, size, payload, work, nullptr); break;
    case 5: BSubwayComm_RecvCommand5(sender, size, payload, work, nullptr); break;
    case 6: BSubwayComm_RecvCommand6(sender, size, payload, work, nullptr); break;
    default: BSubwayComm_RecvCommand7(sender, size, payload, work, nullptr); break;
  }
}
constexpr u32 kRows[BSUBWAY_COMM_COMMANDS] = {8, 28, 2, 32, 2, 2, 2, 2};
constexpr u32 kMessages = 64;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  m1fuzz::Heaps();
  static BSubwayScrWork work;
  std::memset(&work, 0, sizeof work);
  for (u32 i = 0; i < BSUBWAY_TRAINER_NOS; i++) work.trainerNos[i] = (s16)(100 + i);
  work.memberSpecies[0] = 25, work.memberSpecies[1] = 4;
  u32 counted = 0;
  size_t at = 0;
  for (u32 m = 0; m < kMessages && at + 3 <= size; m++) {
    const u32 command = data[at] % BSUBWAY_COMM_COMMANDS;
    const s32 sender = data[at + 1] % 4;
    u32 length = data[at + 2];
    at += 3;
    if (length > size - at) length = (u32)(size - at);
    // The payload in a buffer of its own, so a read past it is seen.
    u8 *payload = length ? (u8 *)std::malloc(length) : nullptr;
    if (length) std::memcpy(payload, data + at, length);
    at += length;
    Receive(command, sender, (s32)length, payload, &work);
    std::free(payload);
    if (length >= kRows[command]) counted++;
    if (work.recvCount != (u8)counted) {
      std::fprintf(stderr, "subway_link_fuzz: %u messages counted, %u expected\n", work.recvCount, counted);
      std::abort();
    }
  }
  for (u32 i = 0; i < BSUBWAY_TRAINER_NOS; i++)
    if (work.trainerNos[i] != (s16)(100 + i)) {
      std::fprintf(stderr, "subway_link_fuzz: the parent took a peer's trainer numbers\n");
      std::abort();
    }
  u16 value = 0;
  (void)BSubwayComm_CheckRecv(&work, &value);
  return 0;
}

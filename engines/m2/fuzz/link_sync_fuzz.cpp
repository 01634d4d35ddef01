// Fuzz entry of the link timing's messages from other machines: the first
// byte gives the link's machines, then each message is a sender byte, a
// size byte and that many payload bytes; every message goes to the receive
// function of the party list's timing, whose count must stay within the link.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "m2_fuzz.h"
#include "../port/pending_net_link.h"
#include "m2/vosk_list.h"

using namespace QZ_NS;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size == 0) return 0;
  static VoskListParam param;
  std::memset(&param, 0, sizeof param);
  gNetLink.machines = data[0] % 10;
  NetSync_Init(&param);
  param.syncState = 2;
  size_t at = 1;
  while (at + 2 <= size) {
    const s32 sender = (s8)data[at];
    const size_t length = data[at + 1];
    at += 2;
    const size_t have = size - at < length ? size - at : length;
    NetSync_RecvCallback(sender, (s32)have, data + at, &param, nullptr);
    at += have;
  }
  if (param.syncDoneCount > gNetLink.machines) std::abort();
  gNetLink.machines = 0;
  return 0;
}

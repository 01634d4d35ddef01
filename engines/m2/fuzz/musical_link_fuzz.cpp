// Fuzz entry of the linked players' records the musical's timings read:
// the input is a presence mask and a timing, then four player records as
// the other machines sent them (the rest zero).
#include <cstdint>
#include <cstring>

#include "m2_fuzz.h"
#include "m2/player_info.h"
#include "m2/scrcmd_musical.h"

using namespace QZ_NS;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  struct Input {
    u8 present;
    u8 pad;
    u16 timing;
    PlayerInfo players[MUSICAL_PARTNERS];
  };
  static Input in;
  std::memset(&in, 0, sizeof in);
  if (size) std::memcpy(&in, data, size < sizeof in ? size : sizeof in);
  PlayerInfo *partners[MUSICAL_PARTNERS];
  for (u32 p = 0; p < MUSICAL_PARTNERS; p++) partners[p] = in.present >> p & 1 ? &in.players[p] : nullptr;
  MusicalComm_PartnersBlockTiming(partners, in.timing);
  MusicalComm_PartnersBlockTiming(partners, MUSICAL_TIMING_NEW_EDITIONS);
  return 0;
}

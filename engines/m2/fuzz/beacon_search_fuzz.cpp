// Fuzz entry of the beacon search's reading of heard beacons: the input is a
// run of 104-byte search beacons as the pipe's list holds them; each is
// weighed against the best so far as the search's choice does (its first
// byte standing for the command base the pipe's header gives), and the game
// beacon of the chosen one, when its kind says it carries one, goes to the
// beacon system's log.
#include <cstdint>
#include <cstring>

#include "m2_fuzz.h"
#include "m2/game_beacon.h"
#include "m2/game_comm_sys.h"
#include "m2/random.h"

using namespace QZ_NS;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static bool created;
  if (!created) {
    m2fuzz::Heaps();
    initTableArea(0);
    GameBeaconSys_Create(0);
    created = true;
  }
  alignas(4) static u8 beacons[16][BEACON_SEARCH_BEACON_SIZE];
  u32 count = 0;
  for (size_t at = 0; at < size && count < 16; at += BEACON_SEARCH_BEACON_SIZE, count++) {
    std::memset(beacons[count], 0, BEACON_SEARCH_BEACON_SIZE);
    const size_t n = size - at < BEACON_SEARCH_BEACON_SIZE ? size - at : (size_t)BEACON_SEARCH_BEACON_SIZE;
    std::memcpy(beacons[count], data + at, n);
  }
  const u8 *best = nullptr;
  for (u32 i = 0; i < count; i++) {
    const u8 *b = beacons[i];
    const u16 h = (u16)(b[1] | b[2] << 8);
    if (b[0] != BEACON_SEARCH_COMMAND_BASE && b[0] != BEACON_SEARCH_SESSION_BASE) continue;
    if ((h & BEACON_SEARCH_MEMBERS) >= (h >> BEACON_SEARCH_CAPACITY_SHIFT & 0xF)) continue;  // full: consumed
    best = best ? GameBeaconSearch_PickBetterBeacon(b, best) : b;
  }
  if (!best) return 0;
  const u16 h = (u16)(best[1] | best[2] << 8);
  if (!(h & BEACON_SEARCH_ERROR) && (h >> BEACON_SEARCH_KIND_SHIFT & BEACON_SEARCH_KIND_MASK) == BEACON_SEARCH_KIND_GAME_BEACON) {
    GameBeacon b;
    std::memcpy(&b, best + BEACON_SEARCH_GAME_BEACON_AT, sizeof b);
    GameBeaconSys_Receive(&b);
  }
  return 0;
}

// Fuzz entry of the heard game beacons: the input, cut into beacons, is
// received into a fresh log, which is then aged and read every way.
#include <cstdint>
#include <cstring>

#include "m1_fuzz.h"
#include "m1/game_beacon_sys.h"
#include "m1/strbuf.h"

using namespace QZ_NS;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size > 64 * GAME_BEACON_SIZE) size = 64 * GAME_BEACON_SIZE;
  m1fuzz::Heaps();
  QJL_StrBufSetTerminator(0xFFFF);  // as the ROM image gives it
  game_beacon_sys_sInstance = nullptr;
  m1fuzz::UntilStopped([&] {
    GameBeaconSys_Create(0);
    for (size_t at = 0; at + GAME_BEACON_SIZE <= size; at += GAME_BEACON_SIZE) {
      GameBeacon b;
      std::memcpy(&b, data + at, sizeof b);
      if (GameBeaconSys_Receive(&b)) GameBeaconSys_MarkNew(&b);
    }
    u32 iter = 0;
    while (GameBeaconSys_GetNextNew(&iter) != GAME_BEACON_NO_SLOT) {
    }
    volatile u32 sum = 0;
    for (u32 n = 0; n <= GameBeaconSys_GetReceiveCount() && n < 100; n++)
      if (GameBeaconSlot *slot = GameBeaconSys_GetRecent(n)) sum = sum + slot->beacon.type + GameBeaconSys_GetAge(slot->beacon.trainerId);
    for (u32 i = 0; i < GAME_BEACON_LOG_SLOTS; i++) {
      GameBeaconSlot *slot = GameBeaconSys_GetLog(i);
      if (!slot) break;
      for (u16 c : slot->beacon.name) sum = sum + c;
    }
    GameBeaconSys_ClearNew(31);
  });
  game_beacon_sys_sInstance = nullptr;
  return 0;
}

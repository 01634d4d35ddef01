// Fuzz entry of the parent descriptions a scan hears: the input is a run of
// 192-byte descriptions, each given to the pipe's beacon check as heard and
// again with its check bytes made right (so the rest of the check is
// reached), and the game beacon of every accepted one given to the beacon
// system's log, as the beacon search does.
#include <cstdint>
#include <cstring>

#include "m2_fuzz.h"
#include "m2/game_beacon.h"
#include "m2/net_whpipe.h"
#include "m2/random.h"
#include "wm/wm.h"

using namespace QZ_NS;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static bool created;
  if (!created) {
    m2fuzz::Heaps();
    initTableArea(0);  // the check bytes' table
    GameBeaconSys_Create(0);
    created = true;
  }
  constexpr size_t kUser = WM_BSS_GINFO + WM_GI_USER;
  for (size_t at = 0; at < size && at < 32 * WM_BSS_DESC_SIZE; at += WM_BSS_DESC_SIZE) {
    alignas(8) u8 desc[WM_BSS_DESC_SIZE] = {};
    std::memcpy(desc, data + at, size - at < WM_BSS_DESC_SIZE ? size - at : (size_t)WM_BSS_DESC_SIZE);
    for (int pass = 0; pass < 2; pass++) {
      if (pass == 1) {
        const u16 crc = getCRC16(desc + kUser + 2, WHPIPE_BEACON_SIZE - 2);
        desc[kUser] = (u8)crc;
        desc[kUser + 1] = (u8)(crc >> 8);
      }
      if (!NetWhpipe_CheckBeacon(desc)) continue;
      GameBeacon b;
      std::memcpy(&b, desc + kUser + WHPIPE_HEADER_SIZE, sizeof b);
      GameBeaconSys_Receive(&b);
    }
  }
  return 0;
}

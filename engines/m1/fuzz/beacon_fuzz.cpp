// Fuzz entry of the parent descriptions a scan hears: the input is a run of
// 192-byte descriptions, each given to the helper's description check and
// to the pipe's beacon checks as heard, then again with its check bytes made
// right (so the rest of the checks are reached), and the game data of every
// accepted one read as the game reads it.
#include <cstdint>
#include <cstring>

#include "m1_fuzz.h"
#include "m1/net_whpipe.h"
#include "m1/std.h"
#include "m1/wih.h"
#include "wm/wm.h"

using namespace QZ_NS;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static bool made;
  if (!made) {
    m1fuzz::Heaps();
    initTableArea(0);  // the check bytes' table
    made = true;
  }
  constexpr size_t kBeacon = WM_BSS_GINFO + WM_GI_USER;
  for (size_t at = 0; at < size && at < 32 * WM_BSS_DESC_SIZE; at += WM_BSS_DESC_SIZE) {
    alignas(8) u8 desc[WM_BSS_DESC_SIZE] = {};
    std::memcpy(desc, data + at, size - at < WM_BSS_DESC_SIZE ? size - at : (size_t)WM_BSS_DESC_SIZE);
    for (int pass = 0; pass < 2; pass++) {
      if (pass == 1) {
        const u16 crc = getCRC16(desc + kBeacon + 2, WHPIPE_BEACON_SIZE - 2);
        desc[kBeacon] = (u8)crc;
        desc[kBeacon + 1] = (u8)(crc >> 8);
      }
      volatile BOOL fits = WH_CheckBssDesc(desc);
      (void)fits;
      if (!NetWhpipe_CheckBeacon(desc) || !NetWhpipe_CheckBeaconEx(desc, 0x3F)) continue;
      u8 service = 0;
      const u8 *user = (const u8 *)NetWhpipe_GetBeaconUserData(desc, &service);
      volatile u8 sink = user[WHPIPE_BEACON_DATA_MAX - 1] ^ service;
      (void)sink;
    }
  }
  return 0;
}

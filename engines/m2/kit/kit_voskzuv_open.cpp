// Engine M2's kit: the index's cover. Frames 3 and 7 are affine plates,
// 1, 2 and 5 text frames; archive 157's palettes 104 (one gender) and 105
// (the other) are told apart by their first colour, the front's
// characters are 107.
#include "m2_kit.h"

namespace m2kit {

void VoskzuvOpenTables(std::vector<Table> &t) {
  Bytes s = Words({0x10, 0x40, 0x80, 0x40, 0x20, 0, 0x100, 0, 0, 0, 0x10, 0x10});
  for (uint32_t v : {1u, 1u, 1u, 0u}) Add32(s, v);
  const uint8_t screens[5] = {31, 30, 29, 31, 29};
  const uint8_t chars[5] = {3, 2, 1, 3, 1};
  for (uint32_t f = 0; f < 5; f++) {
    const Bytes h = LayerSetup(screens[f], chars[f], (uint8_t)(f % 3));
    s.insert(s.end(), h.begin(), h.end());
  }
  t.push_back({"voskzuv_open_sVoskzuvOpenSetup",
               "s32*16,s32*2,u32*2,u8*4,u32,u8*4,s32,s32*2,u32*2,u8*4,u32,u8*4,s32,s32*2,u32*2,u8*4,u32,u8*4,s32,"
               "s32*2,u32*2,u8*4,u32,u8*4,s32,s32*2,u32*2,u8*4,u32,u8*4,s32",
               s});
}

void VoskzuvOpenMembers(std::vector<Bytes> &m) {
  if (m.size() < 108) m.resize(108);
  m[104] = Palettes(std::vector<uint16_t>(256, 0x0104));
  m[105] = Palettes(std::vector<uint16_t>(256, 0x0105));
  m[107] = Tiles({1, 2});
}

}  // namespace m2kit

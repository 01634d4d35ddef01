// Engine M2's kit: the creature index's habitat screen. The lower screen's
// layers 0-3 and the upper screen's 4-7 are 16-colour text layers; the
// touch rows: the shortcut (y 172-191, x 184-203), close (208-231) and back
// (232-255) on the bar, the type tabs (y 176-191 at x 64, 104 and 144, 32
// wide), the place arrows (0-23, 24-47), the season arrows (y 44-75 at x
// 4-35 and 220-251), then grid positions 0-18 as 40 x 32 blocks round their
// cells. The cursor state's rows: back, the choose button (y 172-191, x
// 120-199), positions 0-18. The habitat table repeats the index's, and the
// sentences of habitat classes 0-6 start at 0, 5, 10, 15, 30, 35 and 45.
// Bank 362's texts are "H<n>", 51 the place name (word 0) and 59 "Done "
// with it. Archive 157: the type palettes (50), the grid and panel screens
// (128, 129) and the background (115).
#include "m2_kit.h"

namespace m2kit {

namespace {

constexpr uint32_t kBank = 362, kMessages = 60;

void GridRects(Bytes &b, uint32_t count) {
  for (uint32_t n = 0; n < count; n++) {
    const int x = (int)(n % 5) * 40 + 48, y = (int)(n / 5) * 32 + 56;
    AddRect(b, (uint8_t)(y - 16), (uint8_t)(y + 15), (uint8_t)(x - 20), (uint8_t)(x + 19));
  }
}

}  // namespace

// The layers' banks and headers: the list screen's.
Bytes VoskzuvScreenVRAM() {
  Bytes vram = Words({0x10, 0, 0x80, 0, 0x20, 0, 0x100, 0, 0x07, 0x40, 0x10, 0x10});
  for (uint32_t v : {1u, 0u, 0u, 0u}) Add32(vram, v);
  const uint8_t screens[4] = {31, 30, 29, 28};
  for (uint32_t engine = 0; engine < 2; engine++)
    for (uint8_t f = 0; f < 4; f++) {
      const Bytes h = LayerSetup(screens[f], f, f);
      vram.insert(vram.end(), h.begin(), h.end());
    }
  return vram;
}

Bytes VoskzuvScreenClAct() {
  Bytes clact = U16s({0, 0, 0, 192});
  for (uint8_t b : {(uint8_t)0, (uint8_t)128, (uint8_t)0, (uint8_t)128}) clact.push_back(b);
  Add32(clact, 32);
  for (uint16_t v : {64, 16, 16, 0, 0, 0}) Add16(clact, v);
  return clact;
}

void VoskzuvHabitatTables(std::vector<Table> &t) {
  const std::string g = "voskzuv_habitat_graphic_", m = "voskzuv_habitat_main_";
  t.push_back({g + "sVoskzuvHabitatVRAMConfig",
               "s32*16,s32*2,u32*2,u8*4,u32,u8*4,s32,s32*2,u32*2,u8*4,u32,u8*4,s32,s32*2,u32*2,u8*4,u32,u8*4,s32,"
               "s32*2,u32*2,u8*4,u32,u8*4,s32,s32*2,u32*2,u8*4,u32,u8*4,s32,s32*2,u32*2,u8*4,u32,u8*4,s32,"
               "s32*2,u32*2,u8*4,u32,u8*4,s32,s32*2,u32*2,u8*4,u32,u8*4,s32",
               VoskzuvScreenVRAM()});
  t.push_back({g + "sVoskzuvHabitatClActSetup", "s16*4,u8*4,u32,u16*6", VoskzuvScreenClAct()});
  t.push_back({g + "sVoskzuvHabitatTabAnims", "u16", U16s({16, 12, 14, 17, 12, 14, 18, 12})});
  Bytes list;
  AddRect(list, 172, 191, 184, 203);
  AddRect(list, 168, 191, 208, 231);
  AddRect(list, 168, 191, 232, 255);
  for (uint8_t x : {64, 104, 144}) AddRect(list, 176, 191, x, (uint8_t)(x + 31));
  AddRect(list, 168, 191, 0, 23);
  AddRect(list, 168, 191, 24, 47);
  AddRect(list, 44, 75, 4, 35);
  AddRect(list, 44, 75, 220, 251);
  GridRects(list, 19);
  AddRect(list, 255, 0, 0, 0);
  t.push_back({m + "sVoskzuvHabitatListTouchRects", "u8", list});
  Bytes cursor;
  AddRect(cursor, 168, 191, 232, 255);
  AddRect(cursor, 172, 191, 120, 199);
  GridRects(cursor, 19);
  AddRect(cursor, 255, 0, 0, 0);
  t.push_back({m + "sVoskzuvHabitatCursorTouchRects", "u8", cursor});
  t.push_back({m + "sVoskzuvHabitatAreas", "s16,u16,u8*2", VoskzuvHabitatRows()});
  t.push_back({m + "sVoskzuvHabitatSentences", "s32", Words({0, 5, 10, 15, 30, 35, 45})});
}

void VoskzuvHabitatMembers(std::vector<Bytes> &m) {
  if (m.size() < 130) m.resize(130);
  std::vector<uint16_t> types(96);
  for (uint16_t i = 0; i < 96; i++) types[i] = (uint16_t)(0x2000 + i);
  m[50] = Palettes(types);
  m[115] = m[128] = m[129] = Screen((uint16_t)1);
}

void VoskzuvHabitatMessageFiles(std::vector<Bytes> &m) {
  if (m.size() <= kBank) m.resize(kBank + 1);
  std::vector<std::vector<uint16_t>> msgs;
  for (uint32_t n = 0; n < kMessages; n++) {
    const std::string s = "H" + std::to_string(n);
    msgs.emplace_back(s.begin(), s.end());
  }
  msgs[51] = {0xF000, 0x0100, 1, 0};
  msgs[59] = {'D', 'o', 'n', 'e', ' ', 0xF000, 0x0100, 1, 0};
  m[kBank] = romfix::MessageFile({msgs});
}

}  // namespace m2kit

// Engine M2's kit: the creature index's list screen. The lower screen's
// frames 0-3, the upper screen's 4-7, 16-colour text frames; the rows are
// three characters high on frame 2, seven to a page, the scroll bar at the
// right edge. The touch rectangles: rows 1-7 down the screen (x 32-223), the
// buttons along the bottom bar (y 168-191): open 0-31, search 32-63, change
// mode 64-95, shortcut 96-127, regional, national and habitat 128-199 in
// three, back 200-223 (its lower part), close 224-239. Archive 157's
// members of the screen are the smallest of their kind; the index's sprite
// animations (73) hold 43 sequences, the pressed ones (4, 5, 12, 13, 42)
// and the habitat screen's tab, arrow, stamp and choose ones (19-21, 23,
// 25-27, 29) playing once.
#include "m2_kit.h"

namespace m2kit {

namespace {

// x, y, sequence, priorities, resource slots, surface.
void Actor(Bytes &b, int16_t x, int16_t y, uint16_t seq, uint32_t chars, uint32_t pltt, uint32_t cells,
           uint16_t surface = 0) {
  Add16(b, (uint16_t)x);
  Add16(b, (uint16_t)y);
  Add16(b, seq);
  b.push_back(0);
  b.push_back(1);
  Add32(b, chars);
  Add32(b, pltt);
  Add32(b, cells);
  Add16(b, 0);
  Add16(b, surface);
}

}  // namespace

void VoskzuvListTables(std::vector<Table> &t) {
  Bytes vram = Words({0x10, 0, 0x80, 0, 0x20, 0, 0x100, 0, 0x07, 0x40, 0x10, 0x10});
  for (uint32_t v : {1u, 0u, 0u, 0u}) Add32(vram, v);
  const uint8_t screens[4] = {31, 30, 29, 28};
  for (uint32_t engine = 0; engine < 2; engine++)
    for (uint8_t f = 0; f < 4; f++) {
      const Bytes h = LayerSetup(screens[f], f, f);
      vram.insert(vram.end(), h.begin(), h.end());
    }
  t.push_back({"voskzuv_list_sVoskzuvListVRAMConfig",
               "s32*16,s32*2,u32*2,u8*4,u32,u8*4,s32,s32*2,u32*2,u8*4,u32,u8*4,s32,s32*2,u32*2,u8*4,u32,u8*4,s32,"
               "s32*2,u32*2,u8*4,u32,u8*4,s32,s32*2,u32*2,u8*4,u32,u8*4,s32,s32*2,u32*2,u8*4,u32,u8*4,s32,"
               "s32*2,u32*2,u8*4,u32,u8*4,s32,s32*2,u32*2,u8*4,u32,u8*4,s32",
               vram});
  Bytes setup;
  for (uint8_t v : {2, 255, 4, 0, 24, 3, 1, 0, 14, 2, 14, 8, 8, 6, 4, 3, 2, 2, 0, 0}) setup.push_back(v);
  Add16(setup, 0);
  Add16(setup, 3);
  setup.push_back(0);
  setup.push_back(7);
  setup.resize(44, 0);
  t.push_back({"voskzuv_list_sVoskzuvListSetup", "u8*20,u16*2,u8*2,u16*3,ptr,ptr,ptr", setup});
  Bytes touch;
  AddRect(touch, 8, 160, 240, 255);
  Add32(touch, 1);
  AddRect(touch, 255, 0, 0, 0);
  Add32(touch, 0);
  touch.resize(88, 0);
  t.push_back({"voskzuv_list_sVoskzuvListTouch", "u8*4,s32", touch});
  Bytes input;
  AddRect(input, 168, 191, 0, 31);
  for (uint8_t r = 0; r < 7; r++) AddRect(input, (uint8_t)(24 * r), (uint8_t)(24 * r + 23), 32, 223);
  AddRect(input, 168, 191, 32, 63);
  AddRect(input, 168, 191, 64, 95);
  AddRect(input, 168, 191, 96, 127);
  AddRect(input, 168, 191, 224, 239);
  AddRect(input, 176, 191, 200, 223);
  AddRect(input, 168, 191, 128, 151);
  AddRect(input, 168, 191, 152, 175);
  AddRect(input, 168, 191, 176, 199);
  AddRect(input, 255, 0, 0, 0);
  t.push_back({"voskzuv_list_sVoskzuvListTouchHabitat", "u8", input});
  t.push_back({"voskzuv_list_sVoskzuvListTouchNoHabitat", "u8", input});
  // Windows: frame, x, y, width, height, palette; then the picture's row.
  Bytes win{5, 1, 1, 16, 2, 15, 5, 1, 4, 14, 2, 15, 5, 16, 4, 15, 2, 15,
            4, 1, 20, 8, 2, 15, 4, 10, 20, 8, 2, 15, 4, 19, 20, 8, 2, 15};
  Actor(win, 48, 96, 0, 32, 2, 2);
  t.push_back({"voskzuv_list_disp_sVoskzuvListWindows", "u8*36,s16*2,u16,u8*2,u32*3,u16*2", win});
  Bytes actors;
  Actor(actors, 252, 12, 0, 35, 5, 5);
  Actor(actors, 252, 90, 1, 35, 5, 5);
  Actor(actors, 48, 120, 2, 35, 5, 5);
  for (int16_t i = 0; i < 3; i++) Actor(actors, (int16_t)(140 + 24 * i), 180, 13, 35, 5, 5);
  Actor(actors, 212, 180, 1, 34, 4, 4);
  Actor(actors, 232, 180, 0, 34, 4, 4);
  Actor(actors, 112, 180, 6, 35, 5, 5);
  Actor(actors, 8, 180, 5, 35, 5, 5);
  Actor(actors, 24, 180, 4, 35, 5, 5);
  Actor(actors, 80, 180, 3, 35, 5, 5);
  Actor(actors, 48, 180, 2, 35, 5, 5);
  Actor(actors, 112, 8, 0, 0, 0, 0);
  t.push_back({"voskzuv_list_disp_sVoskzuvListActorTemplates", "s16*2,u16,u8*2,u32*3,u16*2", actors});
  Bytes clact = U16s({0, 0, 0, 192});
  for (uint8_t b : {(uint8_t)0, (uint8_t)128, (uint8_t)0, (uint8_t)128}) clact.push_back(b);
  Add32(clact, 32);
  for (uint16_t v : {64, 16, 16, 0, 0, 0}) Add16(clact, v);
  t.push_back({"voskzuv_list_disp_sVoskzuvListClActSetup", "s16*4,u8*4,u32,u16*6", clact});
}

void VoskzuvListMembers(std::vector<Bytes> &m) {
  if (m.size() < 74) m.resize(74);
  std::vector<uint16_t> colours(256, 0x0421);
  for (uint16_t i = 0; i < 256; i++) colours[i] = (uint16_t)(0x1000 + i);
  m[49] = Palettes(colours);
  m[51] = Palettes(std::vector<uint16_t>(80, 0x0842));
  m[52] = Palettes(std::vector<uint16_t>(16, 0x0C63));
  m[53] = Palettes(std::vector<uint16_t>(48, 0x1084));
  for (uint32_t f : {58u, 59u, 60u, 61u}) m[f] = romfix::G2dFile({romfix::G2dChar(1, 2, 3, Bytes(64, 0x11))});
  m[56] = m[57] = romfix::G2dFile({romfix::G2dChar(4, 4, 3, Bytes(16 * 32, 0x22))});
  m[62] = m[63] = OneCell(1, 0);
  for (uint32_t f : {64u, 65u, 71u}) m[f] = Screen((uint16_t)1);
  for (uint32_t f : {68u, 69u, 70u}) m[f] = Screen((uint16_t)1);
  m[72] = Sequences(1, {});
  m[73] = Sequences(43, {4, 5, 12, 13, 19, 20, 21, 23, 25, 26, 27, 29, 42});
}

}  // namespace m2kit

// Engine M2's kit: the medal box. Its layers, the places of a column's five
// rows, the bar's buttons and slider, the menu of each display order, the
// name order, the graphics (archives 236 and 238) and texts (message files
// 78, 80, 81 and 83), and a saved box with medals of every status, one of
// them the favourite.
#include "m2_kit.h"

namespace m2kit {

namespace {

Bytes Signed(std::initializer_list<int32_t> v) {
  Bytes b;
  for (int32_t x : v) Add32(b, (uint32_t)x);
  return b;
}

// A text layer's header: screen and character bases, its character room
// and priority.
Bytes Layer(uint32_t frame, uint8_t screenBase, uint8_t charBase, uint32_t charBytes, uint8_t priority) {
  Bytes h = Words({frame, 0, 0, 0x800, 0});
  for (uint8_t b : {(uint8_t)1, (uint8_t)0, screenBase, charBase}) h.push_back(b);
  Add32(h, charBytes);
  for (uint8_t b : {(uint8_t)0, priority, (uint8_t)0, (uint8_t)0}) h.push_back(b);
  Add32(h, 0);
  Add32(h, 0);  // mode
  return h;
}

std::vector<uint16_t> Ascii(const std::string &s) { return std::vector<uint16_t>(s.begin(), s.end()); }

// A text followed by word slot n.
std::vector<uint16_t> WithWord(const std::string &s, std::initializer_list<uint16_t> slots) {
  std::vector<uint16_t> t = Ascii(s);
  for (uint16_t n : slots) {
    for (uint16_t c : {(uint16_t)0xF000, (uint16_t)0x0100, (uint16_t)1, n}) t.push_back(c);
    t.push_back(' ');
  }
  return t;
}

}  // namespace

void MedalBoxTables(std::vector<Table> &t) {
  Bytes bgs;
  const struct {
    uint8_t screen, chars;
    uint32_t bytes;
    uint8_t priority;
  } layers[8] = {{31, 0, 0x4000, 1}, {30, 1, 0x4000, 2}, {29, 0, 0x4000, 0}, {28, 2, 0x8000, 1},
                 {31, 0, 0x4000, 3}, {30, 0, 0x4000, 2}, {29, 0, 0x4000, 1}, {28, 1, 0x8000, 0}};
  for (uint32_t i = 0; i < 8; i++) {
    const Bytes l = Layer(i, layers[i].screen, layers[i].chars, layers[i].bytes, layers[i].priority);
    bgs.insert(bgs.end(), l.begin(), l.end());
  }
  t.push_back({"medal_box_disp_sMedalBoxBGs", "u32,s32*2,u32*2,u8*4,u32,u8*4,s32,u32", bgs});
  t.push_back({"medal_box_disp_sMedalBoxVRAMConfig", "s32*12",
               Words({0x10, 0, 0x80, 0, 0x20, 0, 0x100, 0, 0x07, 0x40, 0x10, 0x10})});
  t.push_back({"medal_box_disp_sMedalBoxLCDConfig", "s32*4", Words({1, 0, 0, 0})});
  // Slot 1's medals at x 40, rows 32 pixels apart from y 24; favourite marks
  // 20 pixels to their right and 10 up; names from x 88; numbers in the
  // character column 3.
  Bytes medals, favourites, names, numbers;
  for (int32_t r = 0; r < 5; r++) {
    const int32_t y = 24 + r * 32;
    const Bytes m = Signed({40, y}), f = Signed({60, y - 10}), n = Signed({88, y - 8}), c = Signed({3, y / 8});
    medals.insert(medals.end(), m.begin(), m.end());
    favourites.insert(favourites.end(), f.begin(), f.end());
    names.insert(names.end(), n.begin(), n.end());
    numbers.insert(numbers.end(), c.begin(), c.end());
  }
  t.push_back({"medal_box_disp_sMedalBoxMedalPos", "s32", medals});
  t.push_back({"medal_box_disp_sMedalBoxFavoritePos", "s32", favourites});
  t.push_back({"medal_box_disp_sMedalBoxNamePos", "s32", names});
  t.push_back({"medal_box_disp_sMedalBoxNumberPos", "s32", numbers});
  // The bar along the bottom: menu, left, right, return and close, 24
  // pixels each from their sprites' x; the slider between the arrows.
  Bytes rects;
  for (uint8_t x : {(uint8_t)0, (uint8_t)32, (uint8_t)176, (uint8_t)232, (uint8_t)208})
    for (uint8_t v : {(uint8_t)168, (uint8_t)191, x, (uint8_t)(x + 23)}) rects.push_back(v);
  t.push_back({"medal_box_seq_sMedalBoxButtonRects", "u8", rects});
  t.push_back({"medal_box_seq_sMedalBoxSliderRect", "u8", Bytes{172, 188, 56, 175}});
  // Each order's menu: the view item, the five other orders, back, none.
  Bytes menus;
  const uint8_t orderItem[6] = {16, 15, 11, 12, 14, 13};
  for (uint32_t s = 0; s < 6; s++) {
    menus.push_back(s % 2 ? 10 : 9);
    for (uint8_t item : {(uint8_t)16, (uint8_t)15, (uint8_t)11, (uint8_t)12, (uint8_t)14, (uint8_t)13})
      if (item != orderItem[s]) menus.push_back(item);
    menus.push_back(17);  // back
    menus.push_back(22);
  }
  t.push_back({"medal_box_seq_sMedalBoxMenuItems", "u8", menus});
  // Names in reverse number order: medal 254 first.
  Bytes order;
  for (uint32_t i = 0; i < 255; i++) Add32(order, 254 - i);
  t.push_back({"medal_box_data_sMedalBoxNameOrder", "u32", order});
}

// Archive 236: palettes (lower, upper, markers with the blink's two sets),
// characters, the eight screens, and the markers' cells with six sequences
// (the sparkle's, 4, plays once); archive 238: the medals' palette,
// characters and cells with 27 pictures, the frame and the unknown medal.
std::vector<romfix::File> MedalBoxArchives() {
  std::vector<Bytes> gfx(14);
  std::vector<uint16_t> colours(16 * 16, 0);
  for (uint32_t i = 0; i < colours.size(); i++) colours[i] = (uint16_t)(i * 0x21);
  gfx[0] = gfx[1] = gfx[2] = Palettes(colours);
  gfx[3] = gfx[4] = Tiles({0, 1, 2});
  gfx[5] = ObjTiles(4, 1);
  for (uint32_t s = 6; s <= 11; s++) gfx[s] = Screen(0);
  gfx[12] = OneCell(1, 0);
  gfx[13] = Sequences(6, {4});
  std::vector<Bytes> medals(4);
  medals[0] = Palettes(colours);
  medals[1] = ObjTiles(4, 2);
  medals[2] = OneCell(1, 0);
  medals[3] = Sequences(29, {});
  return {{ArchivePath(236), romfix::Varc(gfx)}, {ArchivePath(238), romfix::Varc(medals)}};
}

// Texts "M<n>" in file 78 with the counts' word slots, names "N<n>" (83,
// and "???" for the unknown medal at 255), texts "T<n>" (80) and hints
// "H<n>" (81).
void MedalBoxMessageFiles(std::vector<Bytes> &members) {
  std::vector<std::vector<uint16_t>> ui(22), names, texts, hints;
  for (uint32_t i = 0; i < ui.size(); i++) ui[i] = Ascii("M" + std::to_string(i));
  ui[3] = WithWord("Next", {0});
  ui[4] = WithWord("Count", {0, 1});
  ui[20] = WithWord("Date", {0, 1, 2});
  for (uint32_t m = 0; m < 255; m++) {
    names.push_back(Ascii("N" + std::to_string(m)));
    texts.push_back(Ascii("T" + std::to_string(m)));
    hints.push_back(Ascii("H" + std::to_string(m)));
  }
  names.push_back(Ascii("???"));
  members[78] = romfix::MessageFile({ui});
  members[80] = romfix::MessageFile({texts});
  members[81] = romfix::MessageFile({hints});
  members[83] = romfix::MessageFile({names});
}

// The saved game's medal box (block 68, 1174 bytes): a record packs the
// date in bits 0-15, the state in bits 16-18 and the new mark in bit 19.
// Shown: 0 held from the start, 3 received (the favourite), 5 earned with a
// date, 12 received and new; not shown: 7 hinted, 9 earned without a date.
Bytes SavedMedalBox() {
  Bytes b(1174, 0);
  auto medal = [&b](uint32_t n, uint32_t record) {
    for (uint32_t i = 0; i < 4; i++) b[4 * n + i] = (uint8_t)(record >> 8 * i);
  };
  medal(0, 2u << 16 | 20 | 1 << 7 | 1 << 11);        // 20-01-01
  medal(3, 4u << 16 | 26 | 12 << 7 | 1 << 11);       // received on 26-12-01
  medal(5, 3u << 16 | 25 | 6 << 7 | 3 << 11);        // earned on 25-06-03
  medal(7, 1u << 16);                                // hinted
  medal(9, 3u << 16);                                // earned, not yet handed over
  medal(12, 4u << 16 | 1u << 19 | 26 | 12 << 7 | 1 << 11);  // received on 26-12-01, new
  b[1020] = 3;                                       // the favourite
  return b;
}

}  // namespace m2kit

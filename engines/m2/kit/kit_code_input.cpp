// Engine M2's kit: the code input. The keypad holds digits 1-5 on its top
// row, 6-9 and 0 on the second, backspace (columns 0-2) and OK (3-4) on the
// third; archive 58 holds the screens and sprites (the press marker's
// flash, cursor sequence 3, plays once), message file 28 the prompts by
// kind, the two labels and the two errors, which name the limit.
#include <string>

#include "m2_kit.h"

namespace m2kit {

namespace {
std::vector<uint16_t> Line(const std::string &before, bool limit) {
  std::vector<uint16_t> t(before.begin(), before.end());
  if (limit)
    for (uint16_t c : {0xF000, 0x0100, 1, 0}) t.push_back(c);  // word 0
  return t;
}
}  // namespace

void CodeInputTables(std::vector<Table> &t) {
  t.push_back({"code_input_sCodeInVramBanks", "s32", Words({0x10, 0, 0x80, 0, 0x20, 0, 0x100, 0, 0, 0, 0x10, 0x10})});
  Bytes mainBg, subBg;
  for (uint8_t l = 0; l < 3; l++) {
    const Bytes h = LayerSetup((uint8_t)(31 - l), l, (uint8_t)(l + 1));
    mainBg.insert(mainBg.end(), h.begin(), h.end());
  }
  for (uint8_t l = 0; l < 4; l++) {
    const Bytes h = LayerSetup((uint8_t)(31 - l), (uint8_t)(l < 3 ? l : 2), l);
    subBg.insert(subBg.end(), h.begin(), h.end());
  }
  t.push_back({"code_input_sCodeInBgMain", "s32*2,u32*2,u8*4,u32,u8*4,s32", mainBg});
  t.push_back({"code_input_sCodeInBgSub", "s32*2,u32*2,u8*4,u32,u8*4,s32", subBg});
  t.push_back({"code_input_sCodeInKeyGrid", "u32", Words({1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 10, 10, 10, 11, 11})});
  // Digit keys 48 pixels apart, 40 x 28; backspace and OK wide below them.
  Bytes rects, cells;
  for (uint32_t k = 0; k < 12; k++) {
    uint32_t col = 0, row = 0;
    if (k >= 1 && k <= 5) col = k - 1;
    else if (k >= 6 && k <= 9) col = k - 6, row = 1;
    else if (k == 0) col = 4, row = 1;
    else if (k == 10) col = 0, row = 2;
    else col = 3, row = 2;
    uint32_t x = 32 + 48 * col, y = 96 + 32 * row, hw = 20, hh = 14;
    if (k == 10) x = 80, hw = 68;
    if (k == 11) x = 200, hw = 44;
    for (uint32_t v : {x, y, hw, hh}) Add16(rects, (uint16_t)v);
    cells.push_back((uint8_t)col);
    cells.push_back((uint8_t)row);
  }
  t.push_back({"code_input_sCodeInKeyRects", "s16", rects});
  t.push_back({"code_input_sCodeInKeyCursorPos", "u8", cells});
  t.push_back({"code_input_sCodeInGroupOrigins", "s32", Words({40, 28, 16, 56, 40, 24})});
  t.push_back({"code_input_sCodeInScalesLarge", "fx32",
               Words({0x0A00, 0x0B00, 0x0C00, 0x0D00, 0x0E00, 0x1000, 0x1000, 0x1000})});
  t.push_back({"code_input_sCodeInScalesSmall", "fx32",
               Words({0x1600, 0x1400, 0x1300, 0x1200, 0x1100, 0x1000, 0x1000, 0x1000})});
}

// Archive 58: sprite palettes 0 (digits), 3 (buttons), 4 (cursors); the
// main and sub backgrounds' palettes (1, 2), tiles (6, 7) and screens
// (10, 11); sprite tiles 5, 8, 9; cells 12-14 with animations 15-17.
Bytes CodeInputArchive() {
  std::vector<Bytes> m(18);
  m[0] = m[3] = m[4] = Palettes(std::vector<uint16_t>(16, 0x4210));
  m[1] = Palettes(std::vector<uint16_t>(32, 0x2108));
  m[2] = Palettes(std::vector<uint16_t>(16, 0x2108));
  m[5] = m[8] = m[9] = ObjTiles(4, 1);
  m[6] = m[7] = Tiles({0, 1});
  m[10] = m[11] = Screen((uint16_t)1);
  m[12] = m[13] = m[14] = OneCell(1, 0);
  m[15] = Sequences(23, {});
  m[16] = Sequences(3, {});
  m[17] = Sequences(4, {3});
  return romfix::Varc(m);
}

Bytes CodeInputMessageFile() {
  return romfix::MessageFile({{Line("Enter the code", false), Line("Room 1-", true), Line("Rank 1-", true),
                               Line("Back", false), Line("OK", false), Line("No room above ", true),
                               Line("No rank above ", true)}});
}

} // namespace m2kit

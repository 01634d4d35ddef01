// Engine M2's kit: the battle party list's windows, buttons, sprites and
// cursor places, and its message file (file 2 of archive 2). Plates are
// windows of 16 x 5 cells in two columns on the sub screen's layer 5; the
// other pages' windows are rows of 10 x 2 cells down that layer; the fixed
// info and message windows sit at the bottom of layer 4.
#include <string>
#include <vector>

#include "m2_kit.h"

namespace m2kit {

namespace {

// Windows per page (0, 1, ... 7) as the list's units lay them out.
constexpr uint8_t kPageWindows[8] = {6, 4, 22, 6, 11, 5, 6, 12};
// The cursor positions of pages 0-7.
constexpr uint8_t kCursorEntries[8] = {7, 4, 4, 8, 5, 5, 6, 2};
// Pages 2-7: creature icon, status icon, the two types, the move's type and category.
constexpr int kPagePos[6][2] = {{24, 24}, {24, 44}, {64, 40}, {100, 40}, {200, 64}, {200, 96}};

void Window(Bytes &b, uint8_t layer, uint8_t x, uint8_t y, uint8_t w, uint8_t h, uint8_t palette) {
  for (uint8_t v : {layer, x, y, w, h, palette}) b.push_back(v);
}

void Point(Bytes &b, int x, int y) {
  Add16(b, (uint16_t)x);
  Add16(b, (uint16_t)y);
}

std::vector<uint16_t> Chars(const std::string &s) { return std::vector<uint16_t>(s.begin(), s.end()); }

std::vector<uint16_t> Word(uint16_t slot) { return {0xF000, 0x0100, 1, slot}; }

std::vector<uint16_t> Join(std::vector<uint16_t> a, const std::vector<uint16_t> &b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

}  // namespace

void BattlePlistDispTables(std::vector<Table> &t) {
  Bytes fixed;
  Window(fixed, 4, 1, 21, 30, 2, 13);  // info line
  Window(fixed, 4, 1, 19, 30, 4, 13);  // message window
  t.push_back({"b_plist_bmp_sBPlistFixedWindows", "u8", fixed});
  Bytes pages;
  for (uint32_t p = 0; p < 6; p++) Window(pages, 5, (uint8_t)(16 * (p % 2)), (uint8_t)(6 * (p / 2) + p % 2), 16, 5, 13);
  for (uint32_t page = 1; page < 8; page++)
    for (uint32_t i = 0; i < kPageWindows[page]; i++) {
      // Moves pages: the four move buttons (windows 1-4, and 5 on the forget
      // page) are plates; the rest small rows.
      const bool move = (page == 3 || page == 5 || page == 6) && i >= 1 && i <= (page == 6 ? 5u : 4u);
      if (move) Window(pages, 5, (uint8_t)(16 * ((i - 1) % 2)), (uint8_t)(3 + 6 * ((i - 1) / 2)), 16, 5, 13);
      else Window(pages, 5, (uint8_t)(11 * (i % 2)), (uint8_t)(i / 2 * 2), 10, 2, 13);
    }
  t.push_back({"b_plist_bmp_sBPlistPageWindows", "u8", pages});
  Bytes lists;
  for (uint32_t page = 1; page < 8; page++) {
    Bytes row(24, 255);
    for (uint32_t i = 0; i < kPageWindows[page]; i++) row[i] = (uint8_t)i;
    lists.insert(lists.end(), row.begin(), row.end());
  }
  t.push_back({"b_plist_bmp_sBPlistTransferLists", "u8", lists});
  t.push_back({"b_plist_bmp_sBPlistNameMessages", "u32", Words({1, 1, 1, 1, 1, 1})});
  t.push_back({"b_plist_bmp_sBPlistMoveNameMessages", "u32", Words({2, 2, 2, 2})});

  // Buttons: the plates at their plate places; Back bottom right; the rest
  // down the middle of the layer.
  Bytes rects;
  for (uint32_t p = 0; p < 6; p++)
    for (uint32_t v : {16 * (p % 2), 6 * (p / 2) + p % 2, 16u, 6u}) rects.push_back((uint8_t)v);
  const uint8_t others[26][4] = {{27, 19, 5, 5},  {1, 1, 30, 17},  {1, 19, 13, 5}, {9, 19, 13, 5}, {14, 19, 13, 5},
                                 {14, 19, 13, 5}, {1, 19, 5, 5},   {7, 19, 5, 5},  {0, 3, 16, 6},  {16, 3, 16, 6},
                                 {0, 9, 16, 6},   {16, 9, 16, 6},  {0, 3, 16, 6},  {16, 3, 16, 6}, {0, 9, 16, 6},
                                 {16, 9, 16, 6},  {0, 3, 16, 6},   {16, 3, 16, 6}, {0, 9, 16, 6},  {16, 9, 16, 6},
                                 {8, 15, 16, 6},  {1, 19, 26, 5},  {1, 1, 5, 2},   {6, 1, 5, 2},   {11, 1, 5, 2},
                                 {16, 1, 5, 2}};
  for (const auto &r : others) rects.insert(rects.end(), r, r + 4);
  t.push_back({"b_plist_anm_sBPlistButtonRects", "u8", rects});

  // Actor rows {characters, palette, cells, BG priority, sprite priority}.
  Bytes actors;
  auto row = [&](uint32_t chr, uint32_t pal, uint32_t cel) {
    for (uint32_t v : {chr, pal, cel, 1u, 0u}) Add32(actors, v);
  };
  for (uint32_t i = 0; i < 7; i++) row(7, 2, 2);  // item icons
  for (uint32_t i = 0; i < 6; i++) row(i, 0, 0);  // creature icons
  for (uint32_t i = 0; i < 6; i++) row(6, 1, 1);  // status icons
  for (uint32_t i = 0; i < 6; i++) row(25, 5, 5);  // HP bar frames
  for (uint32_t i = 0; i < 4; i++) row(8 + i, 3, 3);  // creature types
  for (uint32_t i = 0; i < 10; i++) row(12 + i, 3, 3);  // move types
  for (uint32_t i = 0; i < 2; i++) row(22 + i, 3, 3);  // categories
  t.push_back({"b_plist_obj_sBPlistActors", "u32", actors});
  Bytes icons, status, frames;
  for (uint32_t p = 0; p < 6; p++) {
    const int x = 128 * (int)(p % 2), y = 48 * (int)(p / 2) + 8 * (int)(p % 2);
    Point(icons, x + 16, y + 16);
    Point(status, x + 16, y + 36);
    Point(frames, x + 88, y + 28);
  }
  t.push_back({"b_plist_obj_sBPlistIconPos", "s16", icons});
  t.push_back({"b_plist_obj_sBPlistStatusPos", "s16", status});
  t.push_back({"b_plist_obj_sBPlistHpFramePos", "s16", frames});
  Bytes pagePos;
  for (uint32_t page = 2; page < 8; page++)
    for (int i = 0; i < 6; i++) Point(pagePos, kPagePos[i][0], kPagePos[i][1]);
  t.push_back({"b_plist_obj_sBPlistPagePos", "s16", pagePos});
  Bytes moveTypes;
  for (uint32_t m = 0; m < 5; m++) Point(moveTypes, 16 + 128 * (int)(m % 2), 40 + 48 * (int)(m / 2));
  t.push_back({"b_plist_obj_sBPlistMoveTypePos", "s16", moveTypes});

  // Cursor tables: positions in a column, up and down to the neighbours,
  // each touched in its own band of 16 rows; then the end entry.
  Bytes cursor;
  for (uint32_t page = 0; page < 8; page++) {
    const uint32_t n = kCursorEntries[page];
    for (uint32_t i = 0; i < n; i++) {
      for (uint32_t v : {64u, 8 + 16 * i, 112u, 16u}) cursor.push_back((uint8_t)v);
      for (uint32_t v : {i == 0 ? 0 : i - 1, i + 1 == n ? i : i + 1, i, i}) cursor.push_back((uint8_t)v);
      for (uint32_t v : {16 * i, 16 * i + 15, 8u, 120u}) cursor.push_back((uint8_t)v);
    }
    Bytes end(12, 0);
    end[8] = 255;
    cursor.insert(cursor.end(), end.begin(), end.end());
  }
  t.push_back({"b_plist_obj_sBPlistCursorData", "u8", cursor});
}

// Archive 99, the list's graphics: the background's characters, the two
// button screens (32 x 64 cells, each cell holding its own place, row * 32 +
// column, so a button's state shows in the cells it was cut from), the
// palettes of both editions and each page's two screens.
Bytes BattlePlistArchive() {
  std::vector<Bytes> m(39);
  m[18] = Tiles({0, 1, 2, 3});
  std::vector<uint16_t> cells(32 * 64);
  for (uint32_t i = 0; i < cells.size(); i++) cells[i] = (uint16_t)i;
  m[16] = m[17] = romfix::G2dFile({romfix::G2dScrn(256, 512, 0, cells)});
  m[19] = Palettes(std::vector<uint16_t>(240, 0x1111));
  m[20] = Palettes(std::vector<uint16_t>(240, 0x2222));
  for (uint32_t page = 0; page < 9; page++) {
    m[21 + 2 * page] = Screen((uint16_t)(2 * page));
    m[22 + 2 * page] = Screen((uint16_t)(2 * page + 1));
  }
  return romfix::Varc(m);
}

// The list's messages: 0 the move to learn "[0]", 1 a name "[0]", 2 a move
// "[0]"; info lines, labels and values by number; the refusals naming the
// creature in slot 0 (and a move in slot 1).
Bytes BattlePlistMessageFile() {
  std::vector<std::vector<uint16_t>> m(108);
  m[0] = m[1] = m[2] = Word(0);
  m[6] = Chars("Choose a creature.");
  m[7] = Chars("Use on which creature?");
  m[9] = Chars("Choose a replacement.");
  m[10] = Chars("Choose where it goes.");
  m[11] = Join(Chars("Lv"), Word(0));
  m[12] = Chars("/");
  m[13] = m[39] = m[40] = m[43] = m[45] = m[47] = m[49] = m[51] = m[34] = m[36] = Word(0);
  m[54] = m[55] = m[59] = m[62] = Word(0);
  m[14] = Join(Chars("Ability "), Word(0));
  m[15] = Join(Chars("Holds "), Word(0));
  m[20] = Chars("Type");
  m[21] = Chars("Switch");
  m[22] = Chars("M");
  m[23] = Chars("F");
  m[24] = Chars("Summary");
  m[25] = Chars("Moves");
  m[26] = Chars("Fainted");
  m[27] = Chars("In battle");
  m[28] = Chars("Chosen");
  m[29] = Chars("Partner's");
  m[30] = Chars("No item");
  m[33] = Chars("Level");
  m[35] = Chars("Next");
  m[38] = Chars("HP");
  m[41] = m[56] = Chars("/");
  m[42] = Chars("Attack");
  m[44] = Chars("Defense");
  m[46] = Chars("Sp. Atk");
  m[48] = Chars("Sp. Def");
  m[50] = Chars("Speed");
  m[53] = Chars("PP");
  m[58] = Chars("Power");
  m[60] = Chars("---");
  m[61] = Chars("Accuracy");
  m[63] = Chars("Category");
  m[64] = Chars("Special");
  m[65] = Chars("Physical");
  m[66] = Chars("Status");
  m[68] = Chars("Forget");
  m[69] = Chars("Keep all");
  m[70] = Chars("That move can't be forgotten.");
  m[86] = Join(Chars("In battle: "), Word(0));
  m[87] = Join(Chars("Fainted: "), Word(0));
  m[88] = Join(Chars("Can't leave: "), Word(0));
  m[103] = Join(Chars("Chosen already: "), Word(0));
  m[106] = Join(Chars("A reserve: "), Word(0));
  m[107] = Join(Chars("Stood in battle: "), Word(0));
  m[89] = Chars("An egg can't battle.");
  m[90] = Chars("That's the partner's.");
  m[91] = Chars("Not on an egg.");
  m[104] = Chars("Restore which move?");
  m[105] = Join(Join(Word(0), Chars(" can't: ")), Word(1));
  return romfix::MessageFile({m});
}

}  // namespace m2kit

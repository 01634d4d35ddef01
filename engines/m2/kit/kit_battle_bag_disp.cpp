// Engine M2's kit: the battle bag's screen and lists. The bag scans the
// items, medicine and berry pockets; pocket bit k lists an item in battle
// pocket k. Archive 228's bits: 621 and 622 heal (bit 0, 622 also bit 1),
// 623 and 100-148 are battle items (bit 3), 1-25 and 625 are balls
// (bit 2), 624 restores PP (bit 1); 626 carries bits past the four only.
// The bag's texts (message file 1): "P<n>" for each message (1 reads
// "One"), the refusals "No<n>", and the lines that carry a word: 8 and 9 the item's name, the
// slots' name lines "<item>", their count lines "x<count>", 29 and 30 the
// page numbers.
#include <string>

#include "m2_kit.h"

namespace m2kit {

namespace {

Bytes BagLayer(uint8_t screenSize, uint32_t bufferSize, uint8_t screenBase, uint8_t charBase, uint8_t priority) {
  Bytes h = Words({0, 0, bufferSize, 0});
  for (uint8_t b : {screenSize, (uint8_t)0, screenBase, charBase}) h.push_back(b);
  Add32(h, 0x4000);
  for (uint8_t b : {(uint8_t)0, priority, (uint8_t)0, (uint8_t)0}) h.push_back(b);
  Add32(h, 0);
  return h;
}

std::vector<uint16_t> Chars(const std::string &s) { return std::vector<uint16_t>(s.begin(), s.end()); }

// A cursor position: centre and size, the links, the touch rectangle.
void CursorEntry(Bytes &b, uint8_t x, uint8_t y, uint8_t w, uint8_t h, uint8_t up, uint8_t down, uint8_t left,
                 uint8_t right) {
  for (uint8_t v : {x, y, w, h, up, down, left, right}) b.push_back(v);
  for (uint8_t v : {(uint8_t)(y - h / 2), (uint8_t)(y + h / 2 - 1), (uint8_t)(x - w / 2), (uint8_t)(x + w / 2 - 1)})
    b.push_back(v);
}

void CursorEnd(Bytes &b) {
  Bytes end(12, 0);
  end[8] = 255;
  b.insert(b.end(), end.begin(), end.end());
}

} // namespace

void BattleBagDispTables(std::vector<Table> &t) {
  t.push_back({"b_bag_main_sBBagScanPockets", "u8", Bytes{0, 1, 3}});
  t.push_back({"b_bag_main_sBBagPocketMap", "u8", Bytes{0, 1, 2, 3}});
  // Windows: 0-4 the pocket page, 5-28 the two slot banks, 29 the pocket's
  // name, 30 the page number, 31-34 the chosen item's page.
  Bytes windows;
  auto win = [&](uint8_t layer, uint8_t x, uint8_t y, uint8_t w, uint8_t h) {
    for (uint8_t v : {layer, x, y, w, h, (uint8_t)0}) windows.push_back(v);
  };
  win(4, 1, 2, 14, 4);
  win(4, 17, 2, 14, 4);
  win(4, 1, 11, 14, 2);
  win(4, 17, 11, 14, 2);
  win(4, 4, 20, 20, 2);
  for (uint32_t bank = 0; bank < 2; bank++)
    for (uint32_t s = 0; s < 6; s++) {
      const uint8_t x = (uint8_t)(1 + 16 * (s % 2)), y = (uint8_t)(2 + 6 * (s / 2));
      win(5, x, y, 14, 2);
      win(5, (uint8_t)(x + 8), (uint8_t)(y + 2), 6, 2);
    }
  win(4, 1, 20, 12, 4);
  win(4, 14, 20, 6, 2);
  win(4, 2, 1, 20, 2);
  win(4, 2, 4, 10, 2);
  win(4, 2, 8, 28, 8);
  win(4, 4, 20, 10, 2);
  t.push_back({"b_bag_bmp_sBBagWindows", "u8", windows});
  Bytes banks;
  for (uint32_t bank = 0; bank < 2; bank++) {
    for (uint32_t i = 0; i < 12; i++) banks.push_back((uint8_t)((bank ? 17 : 5) + i));
    for (uint8_t v : {(uint8_t)29, (uint8_t)30, (uint8_t)255}) banks.push_back(v);
  }
  t.push_back({"b_bag_bmp_sBBagSlotBankLists", "u8", banks});
  t.push_back({"b_bag_bmp_sBBagPocketPageWindows", "u8", Bytes{0, 1, 2, 3, 4, 255, 255, 255, 255, 255, 255}});
  t.push_back({"b_bag_bmp_sBBagChosenPageWindows", "u8", Bytes{31, 32, 33, 34, 255}});
  Bytes slots;
  for (uint32_t s = 0; s < 6; s++) {
    Add32(slots, 10 + 2 * s);
    Add32(slots, 11 + 2 * s);
  }
  t.push_back({"b_bag_bmp_sBBagSlotMessages", "u32", slots});
  // Layers 4 and 5 (text, 256 x 256), 6 (the pages, 512 x 512), 7 (back).
  Bytes layers;
  const struct {
    uint8_t size;
    uint32_t buffer;
    uint8_t screen, chars, priority;
  } ls[4] = {{0, 0x800, 31, 0, 0}, {0, 0x800, 30, 1, 1}, {3, 0x2000, 26, 2, 2}, {0, 0x800, 25, 3, 3}};
  for (const auto &l : ls) {
    const Bytes h = BagLayer(l.size, l.buffer, l.screen, l.chars, l.priority);
    layers.insert(layers.end(), h.begin(), h.end());
  }
  t.push_back({"b_bag_bmp_sBBagBGSetups", "s32*2,u32*2,u8*4,u32,u8*4,s32,s32*2,u32*2,u8*4,u32,u8*4,s32,s32*2,u32*2,u8*4,"
                                           "u32,u8*4,s32,s32*2,u32*2,u8*4,u32,u8*4,s32",
               layers});
  // Buttons: pockets 16 x 9, slots 16 x 6, Back 5 x 5, the page arrows 5 x
  // 5, the last item or Use 26 x 5; screens 18 on.
  Bytes buttons;
  const uint8_t sizes[14][2] = {{16, 9}, {16, 9}, {16, 9}, {16, 9}, {16, 6}, {16, 6}, {16, 6},
                                {16, 6}, {16, 6}, {16, 6}, {5, 5},  {5, 5},  {5, 5},  {26, 5}};
  for (uint32_t b = 0; b < 14; b++) {
    Add16(buttons, (uint16_t)(18 + b));
    buttons.push_back(sizes[b][0]);
    buttons.push_back(sizes[b][1]);
  }
  t.push_back({"b_bag_ui_sBBagButtons", "u16,u8*2", buttons});
  // Actors: 0-6 icons on their own resources, 7-62 the gauge's.
  Bytes actors;
  for (uint32_t i = 0; i < 63; i++) {
    const bool icon = i < 7;
    for (uint32_t v : {icon ? i : 7u, icon ? i : 7u, icon ? 0u : 1u}) Add32(actors, v);
  }
  t.push_back({"b_bag_obj_sBBagActors", "u32", actors});
  Bytes positions;
  for (uint32_t s = 0; s < 6; s++) {
    Add16(positions, (uint16_t)(20 + 128 * (s % 2)));
    Add16(positions, (uint16_t)(24 + 48 * (s / 2)));
  }
  for (uint32_t s = 0; s < 6; s++) {
    Add16(positions, (uint16_t)(40 + 128 * (s % 2)));
    Add16(positions, (uint16_t)(40 + 48 * (s / 2)));
  }
  Add16(positions, 176);
  Add16(positions, 176);
  t.push_back({"b_bag_obj_sBBagObjPositions", "s16", positions});
  t.push_back({"b_bag_obj_sBBagObjSingles", "s16", U16s({20, 168, 20, 20, 40, 48})});
  Bytes page0, page1, page2;
  CursorEntry(page0, 64, 40, 128, 72, 4, 1, 2, 2);
  CursorEntry(page0, 64, 112, 128, 72, 0, 4, 3, 3);
  CursorEntry(page0, 192, 40, 128, 72, 5, 3, 0, 0);
  CursorEntry(page0, 192, 112, 128, 72, 2, 5, 1, 1);
  CursorEntry(page0, 104, 172, 208, 40, 1, 0, 5, 5);
  CursorEntry(page0, 236, 172, 40, 40, 3, 2, 4, 4);
  CursorEnd(page0);
  for (uint32_t s = 0; s < 6; s++) {
    const uint8_t x = (uint8_t)(64 + 128 * (s % 2)), y = (uint8_t)(32 + 48 * (s / 2));
    const uint8_t up = (uint8_t)(s < 2 ? 7 + s % 2 : s - 2), down = (uint8_t)(s >= 4 ? 7 + s % 2 : s + 2);
    // Left of the left column and right of the right one lead nowhere: the
    // pocket pages there.
    const uint8_t left = (uint8_t)(s % 2 ? s - 1 : s), right = (uint8_t)(s % 2 ? s : s + 1);
    CursorEntry(page1, x, y, 128, 48, up, down, left, right);
  }
  CursorEntry(page1, 236, 172, 40, 40, 5, 1, 8, 6);
  CursorEntry(page1, 20, 172, 40, 40, 4, 0, 7, 8);
  CursorEntry(page1, 60, 172, 40, 40, 5, 1, 7, 6);
  CursorEnd(page1);
  CursorEntry(page2, 104, 172, 208, 40, 0, 0, 0, 1);
  CursorEntry(page2, 236, 172, 40, 40, 1, 1, 0, 1);
  CursorEnd(page2);
  t.push_back({"b_bag_ui_sBBagCursorPage0", "u8", page0});
  t.push_back({"b_bag_ui_sBBagCursorPage1", "u8", page1});
  t.push_back({"b_bag_ui_sBBagCursorPage2", "u8", page2});
}

// Archive 98: the pages' characters, palettes, the back and page screens,
// the gauge's actors (14-17) and the buttons' screens (18-31).
Bytes BattleBagArchive() {
  std::vector<Bytes> m(32);
  m[0] = Tiles({0, 1, 2, 3});
  m[1] = Palettes(std::vector<uint16_t>(112, 0x1111));
  m[2] = Palettes(std::vector<uint16_t>(112, 0x2222));
  m[3] = Screen(3);
  m[4] = romfix::G2dFile({romfix::G2dScrn(512, 512, 0, std::vector<uint16_t>(64 * 64, 1))});
  m[14] = ObjTiles(4, 1);
  m[15] = Palettes(std::vector<uint16_t>(16, 0x7FFF));
  m[16] = OneCell(0, 0);
  m[17] = Sequences(21, {});
  const uint8_t sizes[14][2] = {{16, 9}, {16, 9}, {16, 9}, {16, 9}, {16, 6}, {16, 6}, {16, 6},
                                {16, 6}, {16, 6}, {16, 6}, {5, 5},  {5, 5},  {5, 5},  {26, 5}};
  for (uint32_t b = 0; b < 14; b++)
    m[18 + b] = romfix::G2dFile({romfix::G2dScrn((uint16_t)(8 * sizes[b][0]), (uint16_t)(8 * sizes[b][1]), 0,
                                                 std::vector<uint16_t>(sizes[b][0] * sizes[b][1], 2))});
  return romfix::Varc(m);
}

// Archive 228: one byte of battle pocket bits per item id, ending at 626.
Bytes BattleBagPocketBitsArchive() {
  Bytes bits(627, 0);
  for (uint32_t i = 1; i <= 25; i++) bits[i] = 0x04;
  for (uint32_t i = 100; i <= 148; i++) bits[i] = 0x08;
  bits[621] = 0x01;
  bits[622] = 0x03;
  bits[623] = 0x08;
  bits[624] = 0x02;
  bits[625] = 0x04;
  bits[626] = 0xF0;
  return romfix::Varc({bits});
}

// Item 147, a battle item, is used in wild battles only (battle-use kind 3).
void BattleBagDispItems(std::vector<Bytes> &records) { records[147][11] = 3; }

Bytes BattleBagMessageFile() {
  auto word = [](uint16_t n) { return std::vector<uint16_t>{0xF000, 0x0100, 1, n}; };
  auto join = [](std::vector<uint16_t> a, const std::vector<uint16_t> &b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  std::vector<std::vector<uint16_t>> texts;
  for (uint32_t i = 0; i < 53; i++) texts.push_back(Chars((i >= 44 ? "No" : "P") + std::to_string(i)));
  texts[1] = Chars("One");  // the message cases read it as the file of one language
  texts[8] = word(0);
  texts[9] = word(0);
  for (uint32_t s = 0; s < 6; s++) {
    texts[10 + 2 * s] = word(0);
    texts[11 + 2 * s] = join(Chars("x"), word(0));
  }
  texts[28] = Chars("/");
  texts[29] = word(0);
  texts[30] = word(0);
  return romfix::MessageFile({texts});
}

} // namespace m2kit

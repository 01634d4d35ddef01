// Engine M2's kit: the status screen's tables and its archive (77). The
// lower screen's layers 1-3 (bar, page text, backdrop) and the upper ones
// 4-7, each a 16-colour 256 x 256 text layer on its own screen block; the
// bar's eight buttons along the bottom: tabs at x 24, 56, 88, the shortcut
// at 136, the arrows at 160 and 184, close at 208 and back at 232, each
// 24 pixels wide over rows 160-191; the pulse from dark to light blue.
#include <string>
#include <utility>

#include "m2_kit.h"

namespace m2kit {

namespace {

const uint8_t kBarX[8] = {24, 56, 88, 136, 160, 184, 208, 232};

}  // namespace

void VStatusTables(std::vector<Table> &t) {
  Bytes rects;
  for (uint8_t x : kBarX)
    for (uint8_t v : {(uint8_t)160, (uint8_t)191, (uint8_t)(x - 12), (uint8_t)(x + 11)}) rects.push_back(v);
  for (uint8_t v : {(uint8_t)255, (uint8_t)0, (uint8_t)0, (uint8_t)0}) rects.push_back(v);
  t.push_back({"vstatus_sBarRects", "u8", rects});
  t.push_back({"vstatus_disp_sVramBanks", "s32", Words({0x10, 0, 0x80, 0, 0x20, 0, 0x100, 0, 0x07, 0x40, 0x10, 0x10})});
  t.push_back({"vstatus_disp_sLCDConfig", "s32", Words({1, 0, 0, 0})});
  Bytes layers;
  const uint8_t rows[7][3] = {{31, 0, 0}, {30, 1, 1}, {29, 2, 3}, {31, 0, 0}, {30, 1, 1}, {29, 2, 2}, {28, 3, 3}};
  for (const auto &r : rows) {
    const Bytes l = LayerSetup(r[0], r[1], r[2]);
    layers.insert(layers.end(), l.begin(), l.end());
  }
  t.push_back({"vstatus_disp_sLayers",
               "s32*2,u32*2,u8*4,u32,u8*4,s32,s32*2,u32*2,u8*4,u32,u8*4,s32,s32*2,u32*2,u8*4,u32,u8*4,s32,"
               "s32*2,u32*2,u8*4,u32,u8*4,s32,s32*2,u32*2,u8*4,u32,u8*4,s32,s32*2,u32*2,u8*4,u32,u8*4,s32,"
               "s32*2,u32*2,u8*4,u32,u8*4,s32",
               layers});
  t.push_back({"vstatus_disp_sCameraEye", "s32", Words({0, 0, 0x100000})});
  t.push_back({"vstatus_disp_sCameraUp", "s32", Words({0, 0x1000, 0})});
  t.push_back({"vstatus_disp_sCameraTarget", "s32", Words({0, 0, 0})});
  t.push_back({"vstatus_disp_sEdgeColours", "u16", U16s({0, 0x0421, 0x0842, 0x0C63, 0x1084, 0x14A5, 0x18C6, 0x1CE7})});
  t.push_back({"vstatus_disp_sBarX", "u8", Bytes(kBarX, kBarX + 8)});
  t.push_back({"vstatus_disp_sBarSeq", "u8", Bytes({0, 0, 0, 6, 3, 2, 0, 1})});
  t.push_back({"vstatus_disp_sPulseFrom", "u16", U16s({0x2800, 0x2C00, 0x3000, 0x3400})});
  t.push_back({"vstatus_disp_sPulseTo", "u16", U16s({0x7E10, 0x7E31, 0x7E52, 0x7E73})});
  // The info page: windows 0-8 two rows each down the left, the bar's
  // 64 x 8 window below; the individual values (70-75) and each start
  // value's order, a rotation from that stat.
  Bytes infoWindows;
  for (uint8_t i = 0; i < 9; i++)
    for (uint8_t v : {(uint8_t)0, (uint8_t)(1 + 2 * i), (uint8_t)18, (uint8_t)2}) infoWindows.push_back(v);
  for (uint8_t v : {(uint8_t)10, (uint8_t)19, (uint8_t)8, (uint8_t)1}) infoWindows.push_back(v);
  t.push_back({"vstatus_info_sWindows", "u8", infoWindows});
  t.push_back({"vstatus_info_sMemoStatParams", "u32", Words({70, 71, 72, 73, 74, 75})});
  Bytes order;
  for (uint8_t s = 0; s < 6; s++)
    for (uint8_t i = 0; i < 6; i++) order.push_back((uint8_t)((s + i) % 6));
  t.push_back({"vstatus_info_sMemoStatOrder", "u8", order});
  // The stats and moves page: the stats' windows and the detail's share
  // the upper screen (never shown together); plates 0-4 down the lower
  // screen's right, 32 pixels apart.
  const uint8_t skillWindows[13][4] = {{1, 1, 16, 2},  {11, 3, 6, 1},  {1, 4, 14, 2},  {1, 6, 14, 2},  {1, 8, 14, 2},
                                       {1, 10, 14, 2}, {1, 12, 14, 2}, {1, 14, 28, 4}, {1, 1, 12, 2},  {1, 3, 12, 2},
                                       {1, 5, 12, 2},  {1, 8, 28, 3},  {1, 19, 28, 2}};
  Bytes sw;
  for (const auto &r : skillWindows) sw.insert(sw.end(), r, r + 4);
  t.push_back({"vstatus_skill_sSkillWindows", "u8", sw});
  t.push_back({"vstatus_skill_sPlatePos", "u8", Bytes({14, 0, 14, 4, 14, 8, 14, 12, 14, 16})});
}

// The status screen's texts (file 179): "T<n>", numbers through word slot
// 0 as "#<0>", the sprite panel's 0-5; the memo (380): natures "Nature<n>", sentences "S<n> <4>"
// (slot 4 the met place, 8 the hatch place for 29-36), characteristics
// "C<n>", the eggs' "E<n>", keeping entry 92; place names of files 110-112.
void VStatusMessageFiles(std::vector<Bytes> &m) {
  auto text = [](const std::string &s) {
    std::vector<uint16_t> out;
    for (size_t i = 0; i < s.size(); i++) {
      if (s[i] == '<' && i + 2 < s.size() && s[i + 2] == '>') {
        for (uint16_t v : {(uint16_t)0xF000, (uint16_t)0x0100, (uint16_t)1, (uint16_t)(s[i + 1] - '0')}) out.push_back(v);
        i += 2;
      } else {
        out.push_back((uint16_t)s[i]);
      }
    }
    return out;
  };
  std::vector<std::vector<uint16_t>> status;
  for (int n = 0; n < 200; n++) status.push_back(text("T" + std::to_string(n)));
  for (int n : {9, 14, 16, 18, 21, 118, 119, 120, 121, 122, 123, 124, 136, 141, 150, 151}) status[n] = text("#<0>");
  status[117] = text("/");
  // The sprite panel's: the nickname, the two gender signs, the level, the
  // item's heading and the item.
  for (auto [n, t] : {std::pair<int, const char *>{0, "<0>"}, {1, "M"}, {2, "F"}, {3, "Lv<0>"}, {4, "Item"}, {5, "<0>"}})
    status[n] = text(t);
  m[179] = romfix::MessageFile({status});
  std::vector<std::vector<uint16_t>> memo;
  for (int n = 0; n < 25; n++) memo.push_back(text("Nature" + std::to_string(n)));
  for (int n = 25; n < 54; n++) memo.push_back(text("S" + std::to_string(n) + (n >= 29 && n <= 36 ? " <8>" : " <4>")));
  for (int n = 54; n < 84; n++) memo.push_back(text("C" + std::to_string(n)));
  for (int n = 84; n < 92; n++) memo.push_back(text("E" + std::to_string(n)));
  memo.push_back(text("Quorv"));  // the story character's name
  m[380] = romfix::MessageFile({memo});
  for (auto [file, count] : {std::pair<int, int>{110, 109}, {111, 3}, {112, 15}}) {
    std::vector<std::vector<uint16_t>> names;
    for (int n = 0; n < count; n++) names.push_back(text("F" + std::to_string(file) + "-" + std::to_string(n)));
    m[file] = romfix::MessageFile({names});
  }
}

// Archive 77: the BG palettes (1 and 3 in Morvane 2, 0 and 2 in Lunvane 2:
// each edition's own colour 1 so they can be told apart), the bar's object
// palettes (5), the pulsing palettes 11-12 (7: two rows) and 13 (6), the
// upper screen's object palettes (8) and row 14's (4); small character sets
// (10-17), screens (65-67, 72-78) and one-cell banks with looping sequences
// (80-84, 131-135); the bitmap sprites' 64 x 32 cell (79, one frame in
// 130) and its block of 32 characters (9).
Bytes VStatusArchive() {
  std::vector<Bytes> m(136);
  auto rowOf = [](uint16_t c1) {
    std::vector<uint16_t> p(16, 0);
    p[1] = c1;
    return p;
  };
  m[0] = Palettes(rowOf(0x0010));
  m[1] = Palettes(rowOf(0x0200));
  m[2] = Palettes(rowOf(0x0011));
  m[3] = Palettes(rowOf(0x0201));
  m[4] = Palettes(rowOf(0x7FFF));
  {
    std::vector<uint16_t> bar(16 * 4, 0);
    for (uint32_t r = 0; r < 4; r++) bar[r * 16 + 1] = (uint16_t)(0x7C00 | r);
    m[5] = Palettes(bar);
  }
  {
    // Palette 11 dark, 12 bright: every colour k is (k, k, k) and (31 - k)'s.
    std::vector<uint16_t> two(32, 0);
    for (uint32_t k = 0; k < 16; k++) {
      two[k] = (uint16_t)(k | k << 5 | k << 10);
      const uint32_t b = 31 - k;
      two[16 + k] = (uint16_t)(b | b << 5 | b << 10);
    }
    m[7] = Palettes(two);
  }
  {
    std::vector<uint16_t> p13(16, 0);
    for (uint32_t k = 0; k < 16; k++) p13[k] = (uint16_t)(2 * k | 25 << 5);
    m[6] = Palettes(p13);
  }
  m[8] = Palettes(std::vector<uint16_t>(16 * 5, 0x1234));
  m[9] = ObjTiles(32, 0);
  m[79] = romfix::G2dFile({romfix::G2dCebk({{0, {{{0x4000, 0xC000, 0x0000}}}}})});
  m[130] = romfix::G2dFile({romfix::G2dAbnk({{1, 0, {{0, 1}}}})});
  for (uint32_t c = 10; c <= 17; c++) m[c] = c >= 13 ? ObjTiles(4, 1) : Tiles({0, 1});
  for (uint32_t s : {65u, 66u, 67u, 72u, 73u, 74u, 75u, 76u, 77u, 78u}) m[s] = Screen(1);
  for (uint32_t c = 80; c <= 84; c++) m[c] = OneCell(1, 0);
  for (uint32_t a = 131; a <= 135; a++) m[a] = Sequences(4, {});
  VStatusRibbonMembers(m);
  return romfix::Varc(m);
}

}  // namespace m2kit

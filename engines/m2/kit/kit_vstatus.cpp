// Engine M2's kit: the status screen's tables and its archive (77). The
// lower screen's layers 1-3 (bar, page text, backdrop) and the upper ones
// 4-7, each a 16-colour 256 x 256 text layer on its own screen block; the
// bar's eight buttons along the bottom: tabs at x 24, 56, 88, the shortcut
// at 136, the arrows at 160 and 184, close at 208 and back at 232, each
// 24 pixels wide over rows 160-191; the pulse from dark to light blue.
#include "m2_kit.h"

namespace m2kit {

namespace {

Bytes StatusLayer(uint8_t screenBase, uint8_t charBase, uint8_t priority) {
  Bytes h = Words({0, 0, 0x800, 0});
  for (uint8_t b : {(uint8_t)1, (uint8_t)0, screenBase, charBase}) h.push_back(b);
  Add32(h, 0x4000);
  for (uint8_t b : {(uint8_t)0, priority, (uint8_t)0, (uint8_t)0}) h.push_back(b);
  Add32(h, 0);
  return h;
}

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
    const Bytes l = StatusLayer(r[0], r[1], r[2]);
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
}

// Archive 77: the BG palettes (1 and 3 in Morvane 2, 0 and 2 in Lunvane 2:
// each edition's own colour 1 so they can be told apart), the bar's object
// palettes (5), the pulsing palettes 11-12 (7: two rows) and 13 (6), the
// upper screen's object palettes (8) and row 14's (4); small character sets
// (10-17), screens (67, 72, 73) and one-cell banks with looping sequences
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
  for (uint32_t s : {67u, 72u, 73u}) m[s] = Screen(1);
  for (uint32_t c = 80; c <= 84; c++) m[c] = OneCell(1, 0);
  for (uint32_t a = 131; a <= 135; a++) m[a] = Sequences(4, {});
  VStatusRibbonMembers(m);
  return romfix::Varc(m);
}

}  // namespace m2kit

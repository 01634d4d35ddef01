// Engine M2's kit: the town map's place table (archive 85, member 0): 85
// entries of 27 u16 fields on a grid of 10 columns, 24 pixels apart across
// and 18 down. Entry 0 is the edition city of zone 0 and entry 1, zone 424,
// the place that stands in for it; entry 2 is hidden behind flag 2400;
// entry 3 is a destination that always counts as visited (type 2); entry 4's
// touch capsule has no length; entry 5 is the avenue (zone 490); entry 7 has
// a marker type past the table's; entry 6 is zone 6. The other entries are
// zones 20 + entry.
#include "m2_kit.h"

namespace m2kit {

namespace {

constexpr uint32_t kEntries = 85, kFields = 27;

std::array<uint16_t, kFields> Entry(uint32_t i) {
  std::array<uint16_t, kFields> f;
  f.fill(0xFFFF);
  const uint16_t x = (uint16_t)(16 + (i % 10) * 24), y = (uint16_t)(16 + (i / 10) * 18);
  f[0] = (uint16_t)(20 + i);
  f[1] = 10;                                   // pull radius
  f[2] = x, f[3] = y;                          // marker
  f[4] = x, f[5] = (uint16_t)(y + 2);          // cursor point
  f[6] = (uint16_t)(x - 4), f[7] = y;          // capsule ends
  f[8] = (uint16_t)(x + 4), f[9] = y;
  f[10] = 5;                                   // capsule radius
  f[11] = (uint16_t)(i % 6 == 1 ? 0 : i % 6);  // marker types 0 and 2-5 in turn
  f[12] = 0;
  f[13] = (uint16_t)(100 + i), f[14] = (uint16_t)(200 + i);
  f[24] = (uint16_t)(i % 4), f[25] = x, f[26] = y;
  return f;
}

} // namespace

Bytes TownMapTable() {
  Bytes b;
  for (uint32_t i = 0; i < kEntries; i++) {
    std::array<uint16_t, kFields> f = Entry(i);
    switch (i) {
    case 0: f[0] = 0, f[11] = 0; break;
    case 1:  // the stand-in: the same spot, its own marker and warp
      f = Entry(0);
      f[0] = 424, f[2] = 20, f[11] = 3, f[13] = 124, f[14] = 224;
      break;
    case 2: f[16] = 2400, f[11] = 4; break;
    case 3: f[0] = 11, f[11] = 2, f[12] = 1, f[13] = 5, f[14] = 6; break;
    case 4:
      f[0] = 12, f[11] = 0;
      f[8] = f[6], f[9] = f[7], f[10] = 6;
      break;
    case 5: f[0] = 490, f[11] = 2, f[12] = 1; break;
    case 6: f[0] = 6; break;
    case 7: f[11] = 9; break;
    default: break;
    }
    for (uint16_t v : f) Add16(b, v);
  }
  return b;
}

namespace {

// A layer set-up: frame, header (scroll, screen buffer, size, colours, screen
// and character bases, character area, priority) and mode.
void Layer(Bytes &b, uint32_t frame, uint32_t bufferSize, uint8_t size, uint8_t colours, uint8_t screenBase,
           uint8_t charBase, uint32_t charArea, uint8_t priority, uint32_t mode) {
  Add32(b, frame);
  for (uint32_t v : {0u, 0u, bufferSize, 0u}) Add32(b, v);
  for (uint8_t v : {size, colours, screenBase, charBase}) b.push_back(v);
  Add32(b, charArea);
  for (uint8_t v : {(uint8_t)0, priority, (uint8_t)0, (uint8_t)0}) b.push_back(v);
  Add32(b, 0);
  Add32(b, mode);
}

Bytes Palette(uint32_t colours, uint16_t colour) {
  std::vector<uint16_t> c(colours, colour);
  c[0] = 0;
  return romfix::G2dFile({romfix::G2dPltt(colours > 16 ? 4 : 3, c)});
}

} // namespace

void TownMapTables(std::vector<Table> &t) {
  // The zoom's centre: the middle of the lower screen.
  t.push_back({"town_map_sTownMapCenter", "s32*2", Words({128, 96})});
  // Main 2D on A and B with its extended palettes on E, sub 2D on C, sprites
  // on F and G (main) and D (sub).
  t.push_back({"town_map_sTownMapVRAMConfig", "s32*12",
               Words({0x03, 0x10, 0x04, 0, 0x60, 0, 0x08, 0, 0, 0, 0x10, 0x10})});
  // Graphics mode, main layers 2 and 3 extended affine, the sub screen text.
  t.push_back({"town_map_sTownMapLCDConfig", "s32*4", Words({1, 5, 0, 0})});
  // Set-ups 0-6: the touch bar (frame 0), the texts (1), the two map
  // layers (2, 3: 256-colour extended affine, 64 KB of characters each),
  // the sub screen's backdrop (5), the information page (4) and frame 6.
  // The touch bar's and the texts' characters lie in the first 128 KB,
  // the part of the main layers' memory that windows are allocated from.
  Bytes bg;
  Layer(bg, 0, 0x800, 1, 0, 2, 1, 0x4000, 0, 0);
  Layer(bg, 1, 0x800, 1, 0, 3, 2, 0x4000, 1, 0);
  Layer(bg, 2, 0x800, 1, 1, 0, 4, 0x10000, 2, 2);
  Layer(bg, 3, 0x800, 1, 1, 1, 8, 0x10000, 3, 2);
  Layer(bg, 5, 0x800, 1, 0, 1, 3, 0x8000, 1, 0);
  Layer(bg, 4, 0x800, 1, 0, 0, 1, 0x8000, 0, 0);
  Layer(bg, 6, 0x800, 1, 0, 2, 5, 0x4000, 2, 0);
  t.push_back({"town_map_sTownMapBGSetups", "u32,s32*2,u32*2,u8*4,u32,u8*4,s32,u32", bg});
  t.push_back({"town_map_sTownMapClActSetup", "s16*4,u8*4,u32,u16*6", ClActSetup(0)});
}

std::vector<romfix::File> TownMapArchives() {
  using namespace romfix;
  // Archive 84: the map's palettes and layers, the sprites' palette,
  // characters, cells (12) and animations (19): sequence n shows cell n for
  // 4 frames (the pressed zoom buttons 9 and 10 run once).
  std::vector<Bytes> m(20);
  m[0] = Palette(4096, 0x2108);
  m[1] = Palette(16, 0x4210);
  m[2] = Palette(64, 0x7C1F);
  const std::vector<uint16_t> affine(32 * 32, 0x0101), text(32 * 32, 1);
  m[5] = G2dFile({G2dChar(1, 1024, 4, Bytes(65536, 0x11))});
  m[7] = G2dFile({G2dChar(1, 1024, 4, Bytes(65536, 0x22))});
  m[6] = G2dFile({G2dChar(1, 2, 3, Bytes(64, 0x33))});
  m[8] = G2dFile({G2dChar(1, 64, 3, Bytes(64 * 32, 0x44))});
  std::vector<G2dCell> cells;
  std::vector<G2dSequence> seqs;
  for (uint16_t c = 0; c < 19; c++) {
    cells.push_back({0, {{0x00F8, 0x41F8, (uint16_t)(c % 16 * 4)}}});  // 16 x 16 round the point
    seqs.push_back({1, 0, {{c, 4}}});
  }
  m[12] = G2dFile({G2dCebk(cells)});
  m[19] = G2dFile({G2dAbnk(seqs)});
  m[15] = G2dFile({G2dScrn(256, 256, 0, text)});
  m[16] = G2dFile({G2dScrn(256, 256, 1, affine)});
  m[17] = G2dFile({G2dScrn(256, 256, 1, affine)});
  return {{ArchivePath(84), Varc(m)}, {ArchivePath(85), Varc({TownMapTable()})}};
}


// The town map's texts (message file 377): the guide, descriptions and guide
// lines "D<n>" and "G<n>", and the avenue's three number lines.
Bytes TownMapMessageFile() {
  auto Text = [](const std::string &ascii) { return std::vector<uint16_t>(ascii.begin(), ascii.end()); };
  std::vector<std::vector<uint16_t>> texts = {Text("Choose a place")};
  for (int i = 1; i < 16; i++) texts.push_back(Text("G" + std::to_string(i)));
  const std::vector<uint16_t> number = {0xF000, 0x0100, 1, 0};
  for (const char *label : {"Shops ", "Visits ", "People "}) {
    std::vector<uint16_t> line = Text(label);
    line.insert(line.end(), number.begin(), number.end());
    texts.push_back(line);
  }
  return romfix::MessageFile({texts});
}

} // namespace m2kit

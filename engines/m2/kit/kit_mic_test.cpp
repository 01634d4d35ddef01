// Engine M2's kit: the microphone test's screen tables, its graphics
// (archive 107) and the exit button's palette and characters in the
// interface archive (82's members 31 and 32).
#include <stdexcept>
#include <string>
#include <vector>

#include "m2_kit.h"

namespace m2kit {

void MicTestTables(std::vector<Table> &t) {
  t.push_back({"mic_test_sMicTestVRAMConfig", "s32*12",
               Words({0x10, 0, 0x80, 0, 0x20, 0, 0x100, 0, 0x07, 0x40, 0x10, 0x10})});
  t.push_back({"mic_test_sMicTestLCDConfig", "s32*4", Words({1, 0, 0, 0})});
  // Upper layers 0-2, lower 4 and 5; the pictures on 0 and 5, the texts on 1 and 4.
  const char *header = "s32*2,u32*2,u8*4,u32,u8*4,s32";
  Bytes layers;
  const uint8_t rows[5][3] = {{31, 0, 3}, {30, 1, 0}, {29, 2, 1}, {31, 0, 0}, {30, 1, 1}};
  for (const auto &r : rows) {
    const Bytes h = LayerSetup(r[0], r[1], r[2]);
    layers.insert(layers.end(), h.begin(), h.end());
  }
  std::string format;
  for (int i = 0; i < 5; i++) format += std::string(i ? "," : "") + header;
  t.push_back({"mic_test_sMicTestBGSetups", format, layers});
  t.push_back({"mic_test_sMicTestBGLayers", "u32", Words({0, 1, 2, 4, 5})});
  // {layer, x, y, width, height, palette, first character, text x}: the
  // title and the hint above, the exit's label below.
  t.push_back({"mic_test_sMicTestWindowSetups", "u16*8",
               U16s({1, 2, 1, 28, 2, 15, 1, 0, 1, 2, 20, 28, 4, 15, 57, 4, 4, 20, 21, 10, 2, 15, 1, 0})});
  // Letter 1, shadow 2 on background 15.
  t.push_back({"mic_test_sMicTestWindowColors", "u32", Words({1103, 1103, 1103})});
  // {set, screen}: the two figures and the jumper (upper), the exit (lower), three notes (upper).
  t.push_back({"mic_test_sMicTestActors", "u8*2", Bytes{0, 0, 0, 0, 1, 0, 3, 1, 2, 0, 2, 0, 2, 0}});
  Bytes setups;
  const int16_t at[7][2] = {{64, 112}, {192, 112}, {128, 144}, {224, 176}, {128, 64}, {128, 64}, {128, 64}};
  for (const auto &p : at) {
    Add16(setups, (uint16_t)p[0]);
    Add16(setups, (uint16_t)p[1]);
    Add16(setups, 0);
    setups.push_back(0);
    setups.push_back(0);
  }
  t.push_back({"mic_test_sMicTestActorSetups", "s16*2,u16,u8*2", setups});
  // {top, bottom, left, right}: the exit button; the end.
  t.push_back({"mic_test_sMicTestExitRects", "u8*4", Bytes{160, 191, 200, 255, 255, 0, 0, 0}});
}

// Archive 107: the pictures (0-5: upper and lower palettes, upper tiles and
// screen, lower tiles and screen), three sprite sets of palette, tiles,
// cells and sequences (6-9 the figures, five levels; 10-13 the jumper,
// rest and jump; 14-17 the note) and the exit's cells and sequences (18,
// 19: the press plays once).
romfix::File MicTestArchive() {
  std::vector<Bytes> m(20);
  m[0] = Palettes({0, 0x7FFF});
  m[1] = Palettes({0, 0x03E0});
  m[2] = m[4] = Tiles({0, 1});
  m[3] = m[5] = Screen(1);
  const uint32_t sequences[3] = {5, 2, 1};
  for (uint32_t s = 0; s < 3; s++) {
    std::vector<uint16_t> colours(16, 0);
    colours[1] = (uint16_t)(0x0421 * (s + 1));
    m[6 + 4 * s] = Palettes(colours);
    m[7 + 4 * s] = ObjTiles(4, (uint8_t)(s + 1));
    m[8 + 4 * s] = OneCell(1, 0);
    m[9 + 4 * s] = Sequences(sequences[s], {});
  }
  m[18] = OneCell(1, 0);
  m[19] = Sequences(2, {1});
  return {ArchivePath(107), romfix::Varc(m)};
}

void MicTestUiMembers(std::vector<Bytes> &m) {
  if (m.size() < 33) m.resize(33);
  if (!m[31].empty() || !m[32].empty()) throw std::logic_error("the interface archive's members 31 and 32 are taken");
  m[31] = Palettes({0, 0x7C00});
  m[32] = ObjTiles(4, 1);
}

} // namespace m2kit

// Engine M2's kit: the creature index detail's cry page. Its sprites: two
// on the lower screen from the page buttons' set (archive 157: characters
// 13, palette 3, cells 28, animations 45), five on the upper screen from
// its own set (characters 25, palette 8, cells 31, animations 48), whose
// sequence 0 has ten frames, one a digit; sprites 2-5 show the time's
// digits, sprite 6 animates by itself. The page background: palette 1 (six
// rows), characters 11, screen 43. Species 5, whose cry lasts 10.5 s, has a
// front picture (archive 4: 100) and its palette (118).
#include "kit_lz.h"
#include "m2_kit.h"

namespace m2kit {

void VoskzuvVoiceTables(std::vector<Table> &t) {
  // x, y, sequence, priority, background priority, characters, palette,
  // cells (indexes into the page's two sets), screen.
  const uint8_t rows[7][9] = {{40, 40, 0, 0, 1, 0, 1, 2, 0},   {200, 40, 1, 0, 1, 0, 1, 2, 0},
                              {96, 24, 0, 0, 0, 3, 4, 5, 1},   {112, 24, 0, 0, 0, 3, 4, 5, 1},
                              {136, 24, 0, 0, 0, 3, 4, 5, 1},  {152, 24, 0, 0, 0, 3, 4, 5, 1},
                              {232, 160, 1, 0, 0, 3, 4, 5, 1}};
  Bytes b;
  for (const auto &r : rows) b.insert(b.end(), r, r + 9);
  for (uint8_t d : {2, 3, 4, 5}) b.push_back(d);
  t.push_back({"voskzuv_detail_voice_sVoskzuvDetailVoiceActors", "u8", b});
}

void VoskzuvVoiceMembers(std::vector<Bytes> &m) {
  if (m.size() < 49) m.resize(49);
  std::vector<uint16_t> rows(6 * 16);
  for (uint16_t i = 0; i < rows.size(); i++) rows[i] = (uint16_t)(0x0800 + i);
  m[1] = Palettes(rows);
  m[11] = Tiles({2, 3});
  m[43] = Screen((uint16_t)1);
  m[25] = ObjTiles(4, 5);
  m[8] = Palettes(std::vector<uint16_t>(16, 0x3DEF));
  m[31] = OneCell(0, 0);
  romfix::G2dSequence digits{2, 0, {}};
  for (int i = 0; i < 10; i++) digits.frames.push_back({0, 4});
  m[48] = romfix::G2dFile({romfix::G2dAbnk({digits, romfix::G2dSequence{2, 0, {{0, 2}, {0, 2}}}})});
}

void VoskzuvVoicePictures(std::vector<Bytes> &m) {
  if (m.size() < 120) m.resize(120);
  m[100] = LzLiterals(romfix::G2dFile({romfix::G2dChar(8, 8, 3, Bytes(64 * 32, 0x55))}));
  std::vector<uint16_t> colours(16);
  for (uint16_t i = 0; i < 16; i++) colours[i] = (uint16_t)(0x0C00 + i);
  m[118] = Palettes(colours);
}

}  // namespace m2kit

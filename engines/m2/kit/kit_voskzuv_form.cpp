// Engine M2's kit: the creature index detail's form page. Its buttons use
// archive 157's sets 1 (13, 3, 28, 45: turn 24/26, play 23/25) and 3 (16,
// 6, 30, 47: arrows 4/5 and 2/3); set 2 is its own (characters 10,
// palette 0, cells 27 and animations 44: the slider bar, sequence 0, and
// knob, 1); the page's background screen is member 36. Windows: the name
// (6: 2, 1), counts (6: 2, 4) and their labels (6: 16, 4) above, the
// chosen (2: 2, 14) and the other entry (2: 18, 14) below. Texts: file
// 441's count labels 185, 186 and labels 187-192 ("Kinds <n>", "Colours
// <n>", "All <species>", "Male", "Female", "Rare"); file 450's form names
// "F<n>" by message number.
//
// Places (x, y 100, z 0): single view 128, before a slide towards the
// preceding entry 64, towards the following 192, the chosen entry in the
// comparison 96 and the other 176. Species 1's back view alone has its own
// row, each place 8 further right.
#include <cstring>
#include <string>

#include "m2_kit.h"

namespace m2kit {

namespace {

constexpr float kPlaceX[5] = {128, 64, 192, 96, 176};
constexpr float kY = 100;

void AddF(Bytes &b, float v) {
  uint32_t u;
  std::memcpy(&u, &v, 4);
  Add32(b, u);
}

void Places(Bytes &b, float dx) {
  for (float x : kPlaceX) AddF(b, x + dx), AddF(b, kY), AddF(b, 0);
}

std::vector<uint16_t> Chars(const std::string &s) { return std::vector<uint16_t>(s.begin(), s.end()); }

}  // namespace

void VoskzuvFormTables(std::vector<Table> &t) {
  // x, y, sequence, soft and background priority, characters, palette and
  // cells in the page's resources: bar, knob, both colour marks.
  t.push_back({"VOSKZUV_DETAIL_FORM_ACTORS", "u8",
               Bytes{188, 48, 0, 0, 2, 3, 4, 5, 156, 48, 1, 0, 2, 3, 4, 5, 64, 0, 0, 0, 2, 6, 7, 8, 128, 0, 0, 0, 2, 6, 7, 8}});
  t.push_back({"VOSKZUV_DETAIL_FORM_STRBUF_MESSAGES", "u16", U16Run(6, 187)});
  t.push_back({"qzasset_local_windows_44518", "u8",
               Bytes{6, 2, 1, 12, 2, 0, 0, 6, 2, 4, 12, 4, 0, 0, 6, 16, 4, 12, 4, 0, 0, 2, 2, 14, 12, 4, 0, 0, 2, 18, 14,
                     12, 4, 0, 0}});
  Bytes places;
  Places(places, 0);
  t.push_back({"VOSKZUV_DETAIL_FORM_DEFAULT_POSITIONS", "u32", places});
  Bytes rows;
  for (int32_t v : {1, 0, 3, 0, 0, 1, 0}) Add32(rows, (uint32_t)v);
  Places(rows, 8);
  rows.resize(1328, 0);
  t.push_back({"voskzuv_detail_form_sprite_sVoskzuvDetailFormSpritePositions_raw", "u32", rows});
  t.push_back({"voskzuv_detail_form_sprite_sSpriteScale", "s32", Vec(0x1000, 0x1000, 0x1000)});
  Bytes heights;
  AddF(heights, -16);
  AddF(heights, 16);
  t.push_back({"voskzuv_detail_form_sprite_sArcHeights", "u32", heights});
}

void VoskzuvFormLabels(std::vector<std::vector<uint16_t>> &file441) {
  if (file441.size() < 193) file441.resize(193, Chars("-"));
  file441[185] = Chars("Kinds");
  file441[186] = Chars("Colours");
  const std::vector<uint16_t> word0 = {0xF000, 0x0100, 1, 0};
  file441[187] = Chars("K ");
  file441[188] = Chars("C ");
  file441[189] = Chars("All ");
  for (uint32_t m : {187u, 188u, 189u}) file441[m].insert(file441[m].end(), word0.begin(), word0.end());
  file441[190] = Chars("Male");
  file441[191] = Chars("Female");
  file441[192] = Chars("Rare");
}

void VoskzuvFormMessageFiles(std::vector<Bytes> &m) {
  if (m.size() < 451) m.resize(451);
  std::vector<std::vector<uint16_t>> names;
  for (uint32_t n = 0; n < 660; n++) names.push_back(Chars("F" + std::to_string(n)));
  m[450] = romfix::MessageFile({names});
}

void VoskzuvFormMembers(std::vector<Bytes> &m) {
  if (m.size() < 48) m.resize(48);
  m[0] = Palettes(std::vector<uint16_t>(16, 0x1CE7));
  m[10] = ObjTiles(4, 5);
  m[27] = OneCell(1, 0);
  m[44] = Sequences(2, {});
  m[36] = Screen((uint16_t)3);
}

}  // namespace m2kit

// Engine M2's kit: the sentence input view's tables, its graphics archive
// (42) and its two message files.
//
// Layers (all 16-colour 256 x 256 text layers): main 0-3 and sub 4-7 on
// screen blocks 31, 30, 29, 28 with characters from 0, 16, 64 and 96 KB (32 KB
// for layers 1 and 2), in 128 KB banks A and C; sprites in B and D.
// Archive 42: the panel's group screen (27) is tile 1 everywhere and its
// initials screen (26) tile 2; the lower screen's variants (28, 29) tiles 3
// and 4; palette 4's fifth palette has blue at colour 1; the sprites'
// animations (42) are 32 sequences, of which the decisions (28, 30, 31)
// play once; the edit area's screen (25) is tile 4; the greyed buttons'
// palettes (9); the buttons' sprites (13, 35, 41).
// Message file 158: "G<i>" for group i, "----" for an empty group (13);
// 159: "Guide<i>" for the six guidance texts, then the buttons' texts.
#include <stdexcept>
#include <string>

#include "m2_kit.h"

namespace m2kit {
namespace {

std::vector<uint16_t> Chars(const std::string &s) { return std::vector<uint16_t>(s.begin(), s.end()); }

std::vector<uint16_t> Colours(uint32_t palettes, uint16_t first) {
  std::vector<uint16_t> c(palettes * 16, 0);
  for (uint32_t p = 0; p < palettes; p++)
    for (uint32_t i = 1; i < 16; i++) c[p * 16 + i] = (uint16_t)(first + p * 16 + i);
  return c;
}

}  // namespace

std::vector<uint16_t> QmsGroupName(uint32_t group) { return Chars("G" + std::to_string(group)); }

void QmsViewTables(std::vector<Table> &t) {
  t.push_back({"qms_view_sQMSIViewVRAMConfig", "s32*12", Words({0x01, 0, 0x04, 0, 0x02, 0, 0x08, 0, 0, 0, 0x10, 0x10})});
  t.push_back({"qms_view_sQMSIViewLCDConfig", "s32*4", Words({1, 0, 0, 0})});
  const uint8_t screens[4] = {31, 30, 29, 28}, chars[4] = {0, 1, 4, 6}, priorities[4] = {1, 2, 0, 3};
  for (uint32_t layer = 0; layer < 8; layer++) {
    const uint32_t k = layer % 4;
    Bytes h = LayerSetup(screens[k], chars[k], priorities[k]);
    if (k == 1 || k == 2) Put16(h, 20, 0x8000);  // the panels' and lists' windows take up to 660 characters
    t.push_back({"qms_view_sQMSIViewBG" + std::to_string(layer) + "Setup", "s32*2,u32*2,u8*4,u32,u8*4,s32", h});
  }
  t.push_back({"qms_view_sQMSIViewGuidanceMsgs", "u32", Words({0, 1, 2, 3, 4, 5})});
  Bytes groups;
  for (uint8_t g = 0; g < 12; g++) groups.push_back(g);
  t.push_back({"qms_view_category_sQMSIVCategoryGroupMsgs", "u8", groups});
  // Button i's normal animation is 2 i and its active one 2 i + 1; type i
  // has button i + 1; the arrows at the row's ends.
  Bytes anims;
  for (uint8_t i = 0; i < 8; i++) anims.push_back(uint8_t(2 * i)), anims.push_back(uint8_t(2 * i + 1));
  t.push_back({"qms_view_menu_sQMSIVMenuTypeButtonAnims", "u8", anims});
  t.push_back({"qms_view_menu_sQMSIVMenuTypeButtons", "u8", Bytes{1, 2, 3, 4, 5}});
  t.push_back({"qms_view_menu_sQMSIVMenuArrows", "u8", Bytes{4, 160, 16, 172, 160, 17}});
}

Bytes QmsViewArchive() {
  std::vector<Bytes> m(47);
  m[1] = Palettes(Colours(1, 0x100));
  m[3] = Palettes(Colours(14, 0x200));
  std::vector<uint16_t> sub = Colours(5, 0x300);
  sub[4 * 16 + 1] = 0x7C00;
  m[4] = Palettes(sub);
  m[6] = Palettes(Colours(10, 0x400));
  m[7] = Palettes(Colours(5, 0x500));
  for (uint32_t c : {14u, 15u, 16u, 17u, 18u}) m[c] = Tiles({0, 1, 2, 3, 4});
  m[19] = ObjTiles(4, 1);
  m[46] = ObjTiles(4, 2);
  for (uint32_t s = 24; s <= 31; s++) m[s] = Screen(0);
  m[26] = Screen(2);
  m[27] = Screen(1);
  m[28] = Screen(3);
  m[29] = Screen(4);
  m[25] = Screen(4);  // the edit area's piece
  m[9] = Palettes(Colours(2, 0x600));
  m[13] = ObjTiles(4, 3);
  m[35] = OneCell(1, 0);
  m[41] = Sequences(18, {1, 13, 15});  // previous, next and the mode button press once
  m[34] = m[36] = OneCell(1, 0);
  m[40] = Sequences(10, {});
  m[42] = Sequences(32, {28, 30, 31});
  QmsSelectMembers(m);
  return romfix::Varc(m);
}

void QmsViewMessageFiles(std::vector<Bytes> *members) {
  if (members->size() < 160) members->resize(160);
  for (uint32_t f : {158u, 159u})
    if (!(*members)[f].empty()) throw std::runtime_error("message file " + std::to_string(f) + " is taken");
  std::vector<std::vector<uint16_t>> names, guidance;
  for (uint32_t g = 0; g < 12; g++) names.push_back(QmsGroupName(g));
  names.push_back(Chars(""));
  names.push_back(Chars("----"));
  for (uint32_t i = 0; i < 6; i++) guidance.push_back(Chars("Guide" + std::to_string(i)));
  for (uint32_t i = 6; i < 24; i++) guidance.push_back(Chars("B" + std::to_string(i)));
  (*members)[158] = romfix::MessageFile({names});
  (*members)[159] = romfix::MessageFile({guidance});
}

} // namespace m2kit

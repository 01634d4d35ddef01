// Engine M2's kit: the status screen's ribbon data and creature panel.
// The 80 ribbons are the record's ribbon flags in order (parameters 25-53,
// 77-108 and 120-138), ribbon r in category r mod 5 with icon member
// 86 + r mod 4 and palette r mod 5, named "Rb<r>" (message r of file 361)
// and described "About <r>" (80 + r); the categories count from 1, 1, 10,
// 20 and 30 ("C<k> <number>", 160 + k). The panel's sprite stands at
// (216, 72) with its touch area {40, 104, 184, 248} inside {24, 116, 168,
// 255}; the six markings' squares lie along y 120-134.
#include "m2_kit.h"

namespace m2kit {

namespace {

std::vector<uint16_t> Chars(const std::string &s) { return std::vector<uint16_t>(s.begin(), s.end()); }

// Text, then word slot 0.
std::vector<uint16_t> WithWord(const std::string &s) {
  std::vector<uint16_t> t = Chars(s);
  for (uint16_t c : {0xF000, 0x0100, 1, 0}) t.push_back(c);
  return t;
}

const uint8_t kMarkX[8] = {160, 176, 192, 208, 224, 240, 150, 140};

uint32_t RibbonParam(uint32_t r) { return r < 29 ? 25 + r : r < 61 ? 77 + (r - 29) : 120 + (r - 61); }

}  // namespace

void VStatusRibbonTables(std::vector<Table> &t) {
  Bytes rows;
  for (uint32_t r = 0; r < 80; r++) {
    Add32(rows, RibbonParam(r));
    for (uint32_t v : {86 + r % 4, r % 5, r, 80 + r}) Add16(rows, v);
    for (uint8_t b : {(uint8_t)(r % 5), (uint8_t)0, (uint8_t)0, (uint8_t)0}) rows.push_back(b);
  }
  t.push_back({"vsta_ribbon_sRibbons", "u32,u16*4,u8*4", rows});
  t.push_back({"vsta_ribbon_sRibbonCategoryFirst", "u8", Bytes({1, 1, 10, 20, 30})});
  t.push_back({"vsta_sub_sSpriteRects", "u8", Bytes({40, 104, 184, 248, 24, 116, 168, 255, 255, 0, 0, 0})});
  Bytes marks;
  for (uint32_t n = 0; n < 6; n++)
    for (uint8_t v : {(uint8_t)120, (uint8_t)134, (uint8_t)(kMarkX[n] - 6), (uint8_t)(kMarkX[n] + 6)}) marks.push_back(v);
  for (uint8_t v : {(uint8_t)255, (uint8_t)0, (uint8_t)0, (uint8_t)0}) marks.push_back(v);
  t.push_back({"vsta_sub_sMarkRects", "u8", marks});
  t.push_back({"vsta_sub_sMarkX", "u8", Bytes(kMarkX, kMarkX + 8)});
  t.push_back({"vsta_sub_sMarkSeq", "u8", Bytes({0, 2, 4, 6, 8, 10, 12, 13})});
  // Base position, scale offset, front and back shadow scales, shadow base,
  // the front view's eye and shadow, the back view's, the turn's three
  // pairs (shadow x, shadow y, eye x) and the turn to the front's eye and
  // shadow.
  t.push_back({"vsta_sub_sViews", "s32",
               Words({0xD8000, 0x48000, 0, 0x1000, 0x1000, 0x1000, 0x1000, 0x800, 0x1000, 0x1000, 0x800, 0x1000,
                      0, 0, 0, 0, 0, 0x100000, 0x1000, 0x800, 0x1000, 0x2000, 0, 0x100000, 0x1000, 0x800, 0x1000,
                      0xC00, 0x800, 0x800, 0x800, 0x1000, 0x1800, 0, 0, 0x100000, 0x1000, 0x800, 0x1000})});
}

// Archive 77's members for the ribbon page and the panel: the panel's
// screen (64), the page's four screens (68-71), the two row images of 17 x
// 3 characters (14: plain in colour 1, highlighted in colour 2) and the
// four ribbon icons (86-89).
void VStatusRibbonMembers(std::vector<Bytes> &m) {
  if (m.size() < 136) m.resize(136);
  m[64] = Screen(1);
  for (uint32_t s = 68; s <= 71; s++) m[s] = Screen((uint16_t)(s - 67));
  Bytes plates(2 * 1632, 0x11);
  std::fill(plates.begin() + 1632, plates.end(), (uint8_t)0x22);
  m[14] = romfix::G2dFile({romfix::G2dChar(1, 102, 3, plates)});
  for (uint32_t i = 86; i <= 89; i++) m[i] = ObjTiles(16, (uint8_t)(i - 85));
}

// Message file 361: the ribbons' names, texts and categories.
void VStatusRibbonMessageFiles(std::vector<Bytes> &members) {
  std::vector<std::vector<uint16_t>> ribbon;
  for (uint32_t r = 0; r < 80; r++) ribbon.push_back(Chars("Rb" + std::to_string(r)));
  for (uint32_t r = 0; r < 80; r++) ribbon.push_back(Chars("About " + std::to_string(r)));
  for (uint32_t k = 0; k < 5; k++) ribbon.push_back(WithWord("C" + std::to_string(k) + " "));
  if (members.size() <= 361) members.resize(362);
  members[361] = romfix::MessageFile({ribbon});
}

}  // namespace m2kit

// Engine M2's kit: the field's lower screen and the field menu: the layer
// set-up of the menu's layer and the field-menu archive (70) with the
// upper screen's backdrop.
#include "m2_kit.h"

namespace m2kit {
namespace {

// A 16-colour text layer of 256 x 256 pixels: screen block (2 KB units),
// character block (16 KB units), priority.
Bytes LayerSetup(uint8_t screenBase, uint8_t charBase, uint8_t priority) {
  Bytes h = Words({0, 0, 0x800, 0});
  for (uint8_t b : {(uint8_t)1, (uint8_t)0, screenBase, charBase}) h.push_back(b);
  Add32(h, 0x4000);
  for (uint8_t b : {(uint8_t)0, priority, (uint8_t)0, (uint8_t)0}) h.push_back(b);
  Add32(h, 0);
  return h;
}

Bytes Palette(std::initializer_list<uint16_t> colours) {
  std::vector<uint16_t> p(16, 0);
  size_t i = 0;
  for (uint16_t c : colours) p[i++] = c;
  return romfix::G2dFile({romfix::G2dPltt(3, p)});
}

// n tiles of 16 colours, each filled with one colour index.
Bytes Tiles(std::initializer_list<uint8_t> colours) {
  Bytes pixels;
  for (uint8_t c : colours) pixels.insert(pixels.end(), 32, (uint8_t)(c * 0x11));
  return romfix::G2dFile({romfix::G2dChar(1, (uint16_t)colours.size(), 3, pixels)});
}

// A 32 x 24 screen of tile t everywhere.
Bytes Screen(uint16_t t) { return romfix::G2dFile({romfix::G2dScrn(256, 192, 0, std::vector<uint16_t>(32 * 24, t))}); }

} // namespace

// The menu's layer 4 on screen block 15 with the characters from 0, in
// front of the rest of the lower screen.
void FieldMenuScreenTables(std::vector<Table> &t) {
  t.push_back({"field_subscreen_sFieldMenuBGSetup", "s32*2,u32*2,u8*4,u32,u8*4,s32", LayerSetup(15, 0, 0)});
}

// Archive 70. The backdrop behind the menu on the upper screen: palette 0
// (a dark blue at colour 1), one tile of colour 1 (member 4) and a screen
// of that tile (member 17).
Bytes FieldMenuArchive() {
  std::vector<Bytes> m(18);
  m[0] = Palette({0, 0x2840});
  m[4] = Tiles({1});
  m[17] = Screen(0);
  return romfix::Varc(m);
}

} // namespace m2kit

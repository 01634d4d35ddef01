// Engine F's kit: the bag's tables and its graphics archive (13): the
// layers, list and window templates, the action table's cancel value, the
// item box tiles, the pocket buttons' places and the dial's touch shapes,
// small pictures, screens and palettes, the pocket icon and row mark
// sheets, and the pocket names (bank 395).
#include "fkit.h"

#include "romfix/fmsgfix.h"
#include "romfix/romfix.h"

namespace fkit {

namespace {

Bytes Layer(uint8_t screenBase, uint8_t charBase, uint8_t priority, bool affine) {
  Bytes b;
  Add32(b, 0), Add32(b, 0), Add32(b, affine ? 0x400 : 0x800), Add32(b, 0);
  b.insert(b.end(), {(uint8_t)(affine ? 1 : 0), (uint8_t)(affine ? 1 : 0), screenBase, charBase, 0, priority, 0, 0});
  Add32(b, 0);
  return b;
}

Bytes Picture(uint32_t tiles, uint8_t fill) {
  return romfix::G2dFile({romfix::G2dChar(1, (uint16_t)tiles, 3, Bytes(tiles * 32, fill))});
}

Bytes Screen() {
  std::vector<uint16_t> entries(32 * 32);
  for (uint32_t i = 0; i < entries.size(); i++) entries[i] = (uint16_t)(i % 4);
  return romfix::G2dFile({romfix::G2dScrn(256, 256, 0, entries)});
}

Bytes Palette(uint32_t colours, uint16_t base) {
  std::vector<uint16_t> c(colours);
  for (uint32_t i = 0; i < colours; i++) c[i] = (uint16_t)(base + i);
  return romfix::G2dFile({romfix::G2dPltt(3, c)});
}

void Rect(Bytes &b, uint32_t top, uint32_t bottom, uint32_t left, uint32_t right) {
  b.insert(b.end(), {(uint8_t)top, (uint8_t)bottom, (uint8_t)left, (uint8_t)right});
}

}  // namespace

void AddBagTables(std::vector<Table> *t) {
  Bytes app;
  for (uint32_t v : {0u, 0u, 0u, kBagOverlay}) Add32(app, v);
  t->push_back({"bag_gBagApplicationTemplate", "ptr*3,u32", app});
  // Nine rows, the list's colours 1/0/2, font 0, no arrow of its own.
  Bytes list;
  Add16(list, 9);
  list.insert(list.end(), {0, 0, 0, 1, 0, 2, 0, 0, 0, 0, 1, 0});
  t->push_back({"bag_sItemListTemplate", "u16,u8*12", list});
  Bytes actions;
  for (uint32_t i = 0; i < 11; i++) Add32(actions, 0);
  Add32(actions, kBagCancelValue);
  t->push_back({"bag_sItemActionFuncs", "ptr*11,u32", actions});
  Bytes modes;
  for (uint32_t v : {1u, 0u, 1u, 0u}) Add32(modes, v);
  t->push_back({"bag_sBagGraphicsModes", "u32*4", modes});
  // Layers 0-3 and 4, 5, 7 (the affine dial).
  const uint8_t bases[7][3] = {{0, 1, 0}, {1, 5, 2}, {2, 3, 1}, {3, 6, 3}, {0, 1, 0}, {1, 3, 1}, {2, 5, 2}};
  Bytes layers;
  for (uint32_t i = 0; i < 7; i++) {
    const Bytes l = Layer(bases[i][0], bases[i][1], bases[i][2], i == 6);
    layers.insert(layers.end(), l.begin(), l.end());
  }
  t->push_back({"bag_sBagLayers", "s32*2,u32*2,u8*8,u32", layers});
  Bytes yesNo = {0, 23, 13, 6, 4, 3};
  Add16(yesNo, 955);
  t->push_back({"bag_sYesNoWindowTemplate", "u8*6,u16", yesNo});
  Bytes box;
  for (uint32_t i = 0; i < 25; i++) Add16(box, 0);
  for (uint32_t i = 0; i < 25; i++) Add16(box, (uint16_t)(1 + i));
  t->push_back({"bag_sItemBoxTiles", "u16", box});
  for (uint32_t n : {1u, 4u, 7u, 8u}) {
    Bytes at, rects;
    for (uint32_t i = 0; i < n; i++) {
      const uint32_t x = kBagButtonX[i % 4], y = i < 4 ? 1 : 18;
      at.push_back((uint8_t)x), at.push_back((uint8_t)y);
      Rect(rects, y * 8, y * 8 + 39, x * 8, x * 8 + 39);
    }
    Rect(rects, 0xFF, 0, 0, 0);
    t->push_back({"bag_sPocketButtons" + std::to_string(n), "u8*2", at});
    t->push_back({"bag_sPocketRects" + std::to_string(n), "u8*4", rects});
  }
  // The button inside the ring, then the ring.
  Bytes dial;
  Rect(dial, 56, 104, 104, 152);
  dial.insert(dial.end(), {0xFE, 128, 80, 80});
  Rect(dial, 0xFF, 0, 0, 0);
  t->push_back({"bag_sDialTouched", "u8*4", dial});
  t->push_back({"bag_sDialHeld", "u8*4", dial});
  Bytes button;
  Rect(button, 56, 104, 104, 152);
  Rect(button, 0xFF, 0, 0, 0);
  t->push_back({"bag_sDialButton", "u8*4", button});
}

void AddBagFiles(std::vector<romfix::File> *f, std::vector<Bytes> *banks) {
  std::vector<Bytes> bag(39);
  for (uint32_t m : {11u, 15u, 32u}) bag[m] = Picture(8, (uint8_t)(0x11 * (m % 15 + 1)));
  // The touch screen's buttons: every tile drawn.
  bag[19] = Picture(1024, 0x11);
  for (uint32_t m : {13u, 14u, 17u, 33u}) bag[m] = Screen();
  for (uint32_t m : {12u, 16u, 18u, 22u}) bag[m] = Palette(256, (uint16_t)(0x400 + m));
  bag[21] = Picture(64, 0x23);  // the pocket icons, 256 x 16
  bag[38] = Picture(16, 0x45);  // the row marks, 64 x 16
  f->push_back({ArchivePath(13), romfix::Varc(bag)});
  std::vector<std::vector<uint16_t>> names;
  for (uint32_t i = 0; i < 8; i++) names.push_back(romfix::FCodes(("POCKET" + std::to_string(i)).c_str()));
  (*banks)[395] = romfix::FMessageBank(names);
}

}  // namespace fkit

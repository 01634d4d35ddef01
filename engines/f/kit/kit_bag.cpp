// Engine F's kit: the bag's tables and its graphics archive (13): the
// layers, list and window templates, the action table's cancel value, the
// item box tiles, the pocket buttons' places and the dial's touch shapes,
// small pictures, screens and palettes, the pocket icon and row mark
// sheets, and the pocket names (bank 395).
#include "fkit.h"

#include <array>

#include "romfix/fgfxfix.h"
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

// A sprite's four members: 16 x 16 tiles in the 1D mapping the cells count
// in, a palette of `palettes` rows, one cell of a 16 x 16 object centred on
// the sprite, and 16 looping sequences of three frames.
Bytes SpriteChars(uint8_t fill) { return SpriteChars(2, 2, fill); }

Bytes SpriteChars(uint16_t w, uint16_t h, uint8_t fill) {
  romfix::G2dBlock chars = romfix::G2dChar(h, w, 3, Bytes((size_t)w * h * 32, fill));
  const uint32_t mapping = 0x200010;  // 1D, 128-byte names
  for (uint32_t i = 0; i < 4; i++) chars.data[8 + i] = (uint8_t)(mapping >> (8 * i));
  return romfix::G2dFile({chars});
}

Bytes SpriteCells() {
  romfix::G2dCell cell;
  cell.objects = {{(uint16_t)(-8 & 0xFF), (uint16_t)(1 << 14 | (-8 & 0x1FF)), 0}};
  cell.rect = {8, 8, -8, -8};
  return romfix::G2dFile({romfix::G2dCebk({cell}, true)});
}

Bytes SpriteSheetCells(uint32_t n) {
  std::vector<romfix::G2dCell> cells(n);
  for (uint32_t k = 0; k < n; k++) {
    cells[k].objects = {{(uint16_t)(-8 & 0xFF), (uint16_t)(1 << 14 | (-8 & 0x1FF)), (uint16_t)k}};
    cells[k].rect = {8, 8, -8, -8};
  }
  return romfix::G2dFile({romfix::G2dCebk(cells, true)});
}

Bytes SpriteSheetAnims(uint32_t n) {
  std::vector<romfix::G2dSequence> sequences(16);
  for (uint32_t k = 0; k < sequences.size(); k++) {
    const uint16_t cell = (uint16_t)(k < n ? k : 0);
    sequences[k].mode = 2;
    sequences[k].frames = {{cell, 1}, {cell, 1}, {cell, 1}};
  }
  return romfix::G2dFile({romfix::G2dAbnk(sequences)});
}

Bytes SpriteAnims() {
  romfix::G2dSequence s;
  s.mode = 2;
  s.frames = {{0, 1}, {0, 1}, {0, 1}};
  return romfix::G2dFile({romfix::G2dAbnk(std::vector<romfix::G2dSequence>(16, s))});
}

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
  // The sprites: {x, y, z, animation, priority, palette, screen, the six
  // resources (character, palette, cell, animation, none, none), layer
  // priority, transfer}.
  const int32_t rows[12][7] = {
      {40, 60, 49401, 49401, 49401, 49401, 1},  {0, 97, 49402, 49402, 49402, 49402, 1},
      {8, 104, 49403, 49402, 49403, 49403, 1},  {96, 104, 49403, 49402, 49403, 49403, 1},
      {177, 24, 49404, 49402, 49404, 49404, 1}, {177, 16, 49405, 49402, 49405, 49405, 1},
      {128, 80, 49406, 49403, 49406, 49406, 2}, {20, 164, 49407, 49404, 49407, 49407, 1},
      {220, 156, 49408, 49405, 49408, 49408, 1}, {220, 180, 49408, 49405, 49408, 49408, 1},
      {200, 150, 49409, 49406, 49409, 49409, 1}, {232, 150, 49410, 49406, 49409, 49409, 1},
  };
  Bytes sprites;
  for (const auto &r : rows) {
    for (int32_t v : {r[0], r[1], 0, 0}) Add16(sprites, (uint16_t)v);
    for (int32_t v : {0, 0, r[6], r[2], r[3], r[4], r[5], -1, -1, 1, 0}) Add32(sprites, (uint32_t)v);
  }
  t->push_back({"bag_sBagSpriteTemplates", "s16*4,s32*11", sprites});
  Bytes oam, chars, slots, caps, scale;
  for (uint32_t v : {0u, 128u, 0u, 32u, 0u, 128u, 0u, 32u}) Add32(oam, v);
  for (uint32_t v : {32u, 0x8000u, 0x4000u, 0x200010u, 0x200010u}) Add32(chars, v);
  Add32(slots, 8);
  for (uint32_t v : {10u, 6u, 9u, 9u, 0u, 0u}) Add32(caps, v);
  for (uint32_t v : {4096u, 4096u}) Add32(scale, v);
  t->push_back({"bag_sBagOamTemplate", "s32*8", oam});
  t->push_back({"bag_sBagCharTemplate", "s32,u32*4", chars});
  t->push_back({"bag_sBagPaletteSlots", "s32", slots});
  t->push_back({"bag_sBagSpriteCapacities", "s32*6", caps});
  t->push_back({"bag_sBagPictureScale", "s32", scale});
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
  // The sprites' members: characters, cells and animations of the bag
  // picture (both players), highlight, arrows, cursors and shockwave, and
  // their palettes.
  for (uint32_t m : {2u, 6u, 10u, 25u, 28u, 31u, 36u}) bag[m] = SpriteChars((uint8_t)(0x11 * (m % 14 + 1)));
  for (uint32_t m : {1u, 9u, 24u, 27u, 30u, 35u}) bag[m] = SpriteCells();
  for (uint32_t m : {0u, 8u, 23u, 26u, 29u, 34u}) bag[m] = SpriteAnims();
  for (uint32_t m : {3u, 7u, 20u, 37u}) bag[m] = Palette(32, (uint16_t)(0x600 + m));
  f->push_back({ArchivePath(13), romfix::Varc(bag)});
  // The item icons (archive 16): cells 1, animations 0, an icon and palette
  // for item 0, the return icon and each item (711 + 2 i, 712 + 2 i).
  std::vector<Bytes> icons(711 + 2 * kItems);
  icons[0] = SpriteAnims();
  icons[1] = SpriteCells();
  for (uint32_t m = 707; m < icons.size(); m += 2) {
    icons[m] = SpriteChars((uint8_t)(0x11 * (m % 15 + 1)));
    icons[m + 1] = Palette(16, (uint16_t)m);
  }
  f->push_back({ArchivePath(16), romfix::Varc(icons)});
  // The battle bag screen (archive 77): its layer's tilemap (three
  // screens on 64 x 64 cells), the button sheet, tiles and 192 colours.
  {
    std::vector<Bytes> battleBag(4);
    battleBag[0] = romfix::LzLiterals(romfix::G2dFile({romfix::G2dScrn(512, 512, 0, std::vector<uint16_t>(64 * 64, 1))}));
    std::vector<uint16_t> sheet(32 * 64);
    for (uint32_t r = 0; r < 64; r++)
      for (uint32_t c = 0; c < 32; c++) sheet[r * 32 + c] = KitBagButtonCell(c, r);
    battleBag[1] = romfix::LzLiterals(romfix::G2dFile({romfix::G2dScrn(256, 512, 0, sheet)}));
    battleBag[2] = romfix::LzLiterals(romfix::G2dFile({romfix::G2dChar(4, 4, 3, Bytes(512, 0x12))}));
    battleBag[3] = Palette(192, 0x4400);
    f->push_back({ArchivePath(77), romfix::Varc(battleBag)});
  }
  // The battle party screen (archive 72): each screen's two backgrounds
  // (members 2 s and 2 s + 1, every cell the member's number), the button
  // sheets, layer 7's tiles and 256 colours, the contest markers.
  {
    std::vector<Bytes> battleParty(28);
    for (uint32_t m = 0; m < 20; m++)
      battleParty[m] = romfix::G2dFile({romfix::G2dScrn(256, 256, 0, std::vector<uint16_t>(32 * 32, KitPartyBackgroundCell(m)))});
    for (uint32_t sheet = 0; sheet < 2; sheet++) {
      std::vector<uint16_t> cells(32 * 64);
      for (uint32_t r = 0; r < 64; r++)
        for (uint32_t c = 0; c < 32; c++) cells[r * 32 + c] = KitPartyButtonCell(sheet, c, r);
      battleParty[20 + sheet] = romfix::G2dFile({romfix::G2dScrn(256, 512, 0, cells)});
    }
    battleParty[22] = Picture(32, 0x34);
    battleParty[23] = Palette(256, 0x4800);
    // The contest markers' animations, cells, pictures and colours.
    battleParty[24] = SpriteAnims();
    battleParty[25] = SpriteCells();
    battleParty[26] = SpriteChars(0x5A);
    battleParty[27] = Palette(16, 0x5000);
    f->push_back({ArchivePath(72), romfix::Varc(battleParty)});
  }
  // The count arrows (archive 62, members 4, 5, 6 and 10), also the shop's
  // scroll arrows and cursor; the shop's background: tiles (0), palettes
  // (1, the frontier's 11) and screens for items (2) and goods (3).
  std::vector<Bytes> arrows(12);
  arrows[4] = SpriteChars(0x99);
  arrows[5] = SpriteCells();
  arrows[6] = SpriteAnims();
  arrows[10] = Palette(32, 0x700);
  arrows[0] = romfix::G2dFile({romfix::G2dChar(1, 4, 3, Bytes(128, 0x66))});
  arrows[1] = Palette(16, kShopPaletteBase);
  arrows[11] = Palette(16, kShopFrontierPaletteBase);
  for (uint32_t m : {2u, 3u}) {
    std::vector<uint16_t> screen(32 * 32, (uint16_t)(m - 1));
    arrows[m] = romfix::G2dFile({romfix::G2dScrn(256, 256, 0, screen)});
  }
  f->push_back({ArchivePath(62), romfix::Varc(arrows)});
  // The shop's sprite resources: the arrows' and cursor's (id 0) of archive
  // 62, the item icon's (tiles 2, palette 1, cell and animation 2) of
  // archive 16.
  const std::array<std::vector<std::array<uint32_t, 6>>, 4> shop = {{
      {{62, 4, 0, 0, 1, 0}, {16, 707, 0, 2, 1, 0}},
      {{62, 10, 0, 0, 1, 2}, {16, 708, 0, 1, 1, 1}},
      {{62, 5, 0, 0, 0, 0}, {16, 1, 0, 2, 0, 0}},
      {{62, 6, 0, 0, 0, 0}, {16, 0, 0, 2, 0, 0}},
  }};
  for (uint32_t kind = 0; kind < 4; kind++)
    f->push_back({kShopResourceLists[kind], romfix::FSpriteResourceTable(kind, shop[kind])});
  std::vector<std::vector<uint16_t>> names;
  for (uint32_t i = 0; i < 8; i++) names.push_back(romfix::FCodes(("POCKET" + std::to_string(i)).c_str()));
  (*banks)[395] = romfix::FMessageBank(names);
  (*banks)[396] = romfix::FMessageBank(names);  // the pockets named in texts
}

}  // namespace fkit

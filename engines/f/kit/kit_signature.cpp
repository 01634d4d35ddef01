// Engine F's kit: the signature pad's tables (the done button's and two
// brushes' rectangles, the canvas's, the brushes, the modes, layers and
// character transfer) and its graphics archive (95).
#include "fkit.h"

#include "romfix/romfix.h"

namespace fkit {

// Builds made-up data for the signature pad and appends it to the caller's lists, which Tables()
// and Files() in kit_tables.cpp gather. This function packs each table as little-endian bytes
// beside a string giving its row layout, so bytes and layout must change together.
// AddSignatureFiles builds the graphics as one archive, whose members are found by index.
void AddSignatureTables(std::vector<Table> *t) {
  Bytes done = {160, 191, 192, 255, 160, 191, 0, 31, 160, 191, 32, 63};
  // Three rectangles of top, bottom, left and right fill 12 bytes; the other 14 of the 17 rows
  // become 0xFF, the top value that ends a list.
  done.resize(17 * 4, 0xFF);
  t->push_back({"signature_sDoneTouchRect", "u8*4", done});
  t->push_back({"signature_sSignatureTouchRect", "u8*4", Bytes{72, 135, 32, 223, 255, 0, 0, 0}});
  Bytes base;
  Add32(base, 0);
  t->push_back({"signature_sDoneButtonSpriteData", "u32", base});
  // Sixteen brushes of four 4-byte rows; only each row's first two bytes are set, so brush 1, row
  // 2, byte 1 lands at 16 + 8 + 1 = 25.
  Bytes brushes(16 * 16, 0);
  for (uint32_t i = 0; i < 16; i++)
    for (uint32_t row = 0; row < 4; row++)
      for (uint32_t b = 0; b < 2; b++) brushes[i * 16 + row * 4 + b] = KitSignatureBrushByte(i, row, b);
  t->push_back({"signature_sBrushData", "u8", brushes});
  Bytes modes, layers, chars;
  for (uint32_t v : {1u, 0u, 0u, 0u}) Add32(modes, v);
  for (const Bytes &l : {LayerTemplate(31, 0, 0), LayerTemplate(30, 1, 1), LayerTemplate(29, 2, 2),
                         LayerTemplate(31, 0, 0), LayerTemplate(30, 1, 1)})
    layers.insert(layers.end(), l.begin(), l.end());
  for (uint32_t v : {8u, 0x4000u, 0x4000u, 0u}) Add32(chars, v);
  t->push_back({"signature_sSignatureGraphicsModes", "u32*4", modes});
  t->push_back({"signature_sSignatureLayers", "s32*2,u32*2,u8*8,u32", layers});
  t->push_back({"signature_sSignatureCharTransfer", "u32*4", chars});
}

void AddSignatureFiles(std::vector<romfix::File> *f) {
  const auto palettes = [](uint32_t rows, uint16_t base) {
    std::vector<uint16_t> colours(16 * rows);
    // Colours count up from the base, so 3 rows from 0x0500 run to 0x052F and no two palettes here
    // share a value.
    for (uint32_t i = 0; i < colours.size(); i++) colours[i] = (uint16_t)(base + i);
    return romfix::G2dFile({romfix::G2dPltt(3, colours)});
  };
  std::vector<Bytes> members(10);
  members[0] = palettes(3, 0x0500);
  members[1] = palettes(3, 0x0600);
  members[2] = palettes(2, 0x0700);
  // Member 3's tiles are filled with 0x33 and member 4's with 0x44, which tells them apart.
  for (uint32_t m : {3u, 4u}) members[m] = romfix::G2dFile({romfix::G2dChar(1, 4, 3, Bytes(4 * 32, (uint8_t)(0x11 * m)))});
  for (uint32_t m : {5u, 6u})
    members[m] = romfix::G2dFile({romfix::G2dScrn(256, 256, 0, std::vector<uint16_t>(32 * 32, (uint16_t)(m - 5)))});
  members[7] = romfix::LzLiterals(SpriteChars(0x41));
  members[8] = romfix::LzLiterals(SpriteCells());
  members[9] = romfix::LzLiterals(SpriteAnims());
  f->push_back({ArchivePath(95), romfix::Varc(members)});
}

}  // namespace fkit

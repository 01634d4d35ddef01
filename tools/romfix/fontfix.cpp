/*
 * Builds a small test font and the lookup tables used beside it from formulas and short constant
 * lists. LetterFont fills a FontSpec and leaves the encoding to Font; the other functions write
 * their bytes directly.
 */
#include "romfix/fontfix.h"

namespace romfix {

Bytes LetterFont() {
  FontSpec f;
  f.lineHeight = 16;
  f.defaultAdvance = 8;
  f.cellWidth = 8;
  f.cellHeight = 16;
  f.common[0] = 5;
  f.common[1] = 6;
  f.common[2] = 7;
  f.groups.resize(1);
  for (uint32_t g = 0; g < 100; g++) {
    FontGlyph glyph;
    glyph.left = (uint8_t)(g % 2);
    glyph.width = 6;
    // Must agree with the hash and group entries below: glyph 3 gets 9, glyph 7 gets 10 and glyph
    // 15 falls back to 8.
    glyph.advance = g % 4 < 3 ? f.common[g % 4] : g % 8 == 3 ? 9 : g % 16 == 7 ? 10 : 8;  // as the table
    for (uint32_t y = 0; y < 16; y++)
      for (uint32_t x = 0; x < 8; x++) glyph.pixels.push_back(LetterFontGlyphPixel(g, x, y));
    f.glyphs.push_back(glyph);
    f.classes.push_back((uint8_t)(g % 4));
    if (g % 4 == 3) f.hash[g] = g % 8 == 3 ? 9 : -1;
    if (g % 16 == 7) f.groups[0].push_back({(uint16_t)g, 10});
  }
  f.maps.push_back({0x20, 0x7E, 0, {1}});
  f.maps.push_back({0x100, 0x1FF, 2, {2, 0x110, 96, 0x120, 97}});
  f.maps.push_back({0x3000, 0x3001, 1, {98, 99}});
  return Font(f);
}

Bytes ColourShuffleTable() {
  const uint8_t colour[4] = {0, 1, 2, 0};
  Bytes b;
  for (uint32_t v = 0; v < 256; v++) {
    uint32_t e = 0;
    // The top bit pair goes to the lowest nibble: v = 0x1B holds 0, 1, 2, 3 and gives 0x0210.
    for (uint32_t px = 0; px < 4; px++) e |= (uint32_t)colour[(v >> (6 - 2 * px)) & 3] << (4 * px);
    b.push_back((uint8_t)e);
    b.push_back((uint8_t)(e >> 8));
  }
  return b;
}

Bytes TopBitMasks() { return {0x00, 0x80, 0xC0, 0xE0, 0xF0, 0xF8, 0xFC, 0xFE, 0xFF}; }

Bytes PackedCharTable() {
  Bytes b;
  for (uint32_t i = 0; i < 50; i++) {
    b.push_back((uint8_t)(0x10 + i));
    b.push_back(0x30);
  }
  return b;
}

Bytes DigitRow(bool narrow) {
  Bytes b;
  for (uint32_t i = 0; i < 16; i++) {
    const uint16_t c = narrow ? (i < 10 ? (uint16_t)('0' + i) : i == 10 ? '?' : 0)
                              : (i < 10 ? (uint16_t)(0xA2 + i) : i == 10 ? 0xE2 : 0);
    b.push_back((uint8_t)c);
    b.push_back((uint8_t)(c >> 8));
  }
  return b;
}

Bytes TenExponents() {
  Bytes b;
  uint32_t p = 0;
  // Zero steps to 1, then each value is ten times the last, up to 1000000000, which still fits 32
  // bits.
  for (uint32_t d = 0; d < 11; d++, p = p ? p * 10 : 1)
    for (int i = 0; i < 4; i++) b.push_back((uint8_t)(p >> (8 * i)));
  return b;
}

} // namespace romfix

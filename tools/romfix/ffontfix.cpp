/*
 * Lays out a font as header, glyph tiles and optional widths, computing both offsets up front and
 * cutting each row-by-row glyph into 8 x 8 tiles.
 */
#include "romfix/ffontfix.h"

namespace romfix {

static void Put32(Bytes &b, uint32_t v) {
  for (int i = 0; i < 4; i++) b.push_back((uint8_t)(v >> (8 * i)));
}

Bytes FFont(const FFontSpec &f) {
  const uint32_t n = (uint32_t)f.glyphs.size(), tiles = (uint32_t)f.widthTiles * f.heightTiles;
  // A tile takes 16 bytes, so two glyphs of 1 x 2 tiles put the widths at 16 + 2 * 2 * 16 = 80.
  const uint32_t glyphAt = 16, widthAt = f.widthTable ? glyphAt + n * tiles * 16 : 0;
  Bytes b;
  Put32(b, glyphAt);
  Put32(b, widthAt);
  Put32(b, n);
  for (uint8_t v : {f.maxWidth, f.height, f.widthTiles, f.heightTiles}) b.push_back(v);
  const uint32_t pitch = 8u * f.widthTiles;
  for (const auto &pixels : f.glyphs) {
    // Tiles top-left, top-right, bottom-left, bottom-right.
    for (uint32_t ty = 0; ty < f.heightTiles; ty++)
      for (uint32_t tx = 0; tx < f.widthTiles; tx++)
        for (uint32_t row = 0; row < 8; row++) {
          uint16_t word = 0;
          for (uint32_t px = 0; px < 8; px++) {
            const size_t at = (size_t)(ty * 8 + row) * pitch + tx * 8 + px;
            const uint8_t v = at < pixels.size() ? (uint8_t)(pixels[at] & 3) : 0;
            // Pixels 1, 2, 3 and then zeros give 0x6C00, stored as 00 6C. Pixels missing from a
            // short glyph count as 0.
            word |= (uint16_t)(v << (14 - 2 * px));
          }
          b.push_back((uint8_t)word);
          b.push_back((uint8_t)(word >> 8));
        }
  }
  if (f.widthTable)
    for (uint32_t i = 0; i < n; i++) b.push_back(i < f.widths.size() ? f.widths[i] : 0);
  return b;
}

}  // namespace romfix

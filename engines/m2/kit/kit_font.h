// The pixels of the kit's font, which its tests read too.
#pragma once
#include <cstdint>

#include "romfix/letters.h"

namespace m2kit {

// A letter's top row in its 16-row cell.
constexpr uint32_t kKitLetterTop = 4;

// The glyph that shows ASCII code c: glyphs 1-95 are 0x20-0x7E, 0 the rest.
inline uint32_t KitGlyphOf(uint32_t c) { return c >= 0x20 && c <= 0x7E ? c - 0x1F : 0; }

// Pixel (x, y) of glyph g: 0 none, 1 letter, 2 shadow. Glyphs 1-95 are the
// fixture builder's letters, 96-99 its box; glyph 0 is blank.
inline uint8_t KitGlyphPixel(uint32_t g, uint32_t x, uint32_t y) {
  if (g == 0 || g > 99) return 0;
  return romfix::LetterPixel(g < 96 ? 0x1F + g : 0x7F, (int)x, (int)y - (int)kKitLetterTop);
}

} // namespace m2kit

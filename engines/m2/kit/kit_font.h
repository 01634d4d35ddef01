// The pixels of the kit's font, which its tests read too: the fixture
// builder's letter font.
#pragma once
#include <cstdint>

#include "romfix/fontfix.h"

namespace m2kit {

constexpr uint32_t kKitLetterTop = romfix::kLetterFontTop;
inline uint32_t KitGlyphOf(uint32_t c) { return romfix::LetterFontGlyphOf(c); }
inline uint8_t KitGlyphPixel(uint32_t g, uint32_t x, uint32_t y) { return romfix::LetterFontGlyphPixel(g, x, y); }

} // namespace m2kit

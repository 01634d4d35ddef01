// The letter font of engines M1 and M2 (the kits' font archive members) and
// the colour tables their font readers start from.
#pragma once
#include <cstdint>

#include "romfix/letters.h"
#include "romfix/romfix.h"

namespace romfix {

// A letter's top row in its 16-row cell.
constexpr uint32_t kLetterFontTop = 4;

// The glyph that shows ASCII code c: glyphs 1-95 are 0x20-0x7E, 0 the rest.
inline uint32_t LetterFontGlyphOf(uint32_t c) { return c >= 0x20 && c <= 0x7E ? c - 0x1F : 0; }

// Pixel (x, y) of glyph g: 0 none, 1 letter, 2 shadow. Glyphs 1-95 are the
// letters, 96-99 the box; glyph 0 is blank.
inline uint8_t LetterFontGlyphPixel(uint32_t g, uint32_t x, uint32_t y) {
  if (g == 0 || g > 99) return 0;
  return LetterPixel(g < 96 ? 0x1F + g : 0x7F, (int)x, (int)y - (int)kLetterFontTop);
}

// Cells of 8 x 16, line height 16. Glyph 0 is blank, glyphs 1-95 are ASCII
// 0x20-0x7E, 96 and 97 the scan map's 0x110 and 0x120 (the scan map runs
// 0x100-0x1FF), 98 and 99 the table map's 0x3000-0x3001. A glyph's left
// offset is g % 2, its width 6; its advance comes from its class g % 4:
// classes 0-2 advance 5, 6 and 7; class 3 has 9 from the hash when g % 8 is
// 3, and otherwise the first overflow group, which holds 10 for g % 16 == 7
// and nothing for the rest (the default advance 8).
Bytes LetterFont();
// The colour lookup of letter 1, shadow 2, background 0 (u16 entries) and
// the masks of the n top bits of a byte, n = 0-8.
Bytes ColourShuffleTable();
Bytes TopBitMasks();
// The text tables of engines M1 and M2: the characters of packed codes
// 0x100-0x131 (0x3010 + i), the digit rows (u16 0-9 then the overflow
// glyph: full-width 0xA2-0xAB and 0xE2, narrow '0'-'9' and '?'; 16
// entries) and the divisors by digit count (u32, 0 then 10^(n - 1), 11).
Bytes PackedCharTable();
Bytes DigitRow(bool narrow);
Bytes TenExponents();

} // namespace romfix

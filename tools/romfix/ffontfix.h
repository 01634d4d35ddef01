// Engine F's font members: a 16-byte header (glyph data offset, width table
// offset, glyph count, maximum width, height, glyph width and height in
// tiles), glyphs of 2-bit tiles (eight little-endian rows a tile, the first
// pixel in a row's top bits), then a width a glyph.
#pragma once
#include <cstdint>
#include <vector>

#include "romfix/romfix.h"

namespace romfix {

struct FFontSpec {
  uint8_t maxWidth = 8, height = 16, widthTiles = 1, heightTiles = 2;
  bool widthTable = true;  // false: a fixed-width font, width table offset 0
  // Per glyph: pixels (values 0-3) row by row, widthTiles * 8 wide and
  // heightTiles * 8 high, and its width.
  std::vector<std::vector<uint8_t>> glyphs;
  std::vector<uint8_t> widths;
};
Bytes FFont(const FFontSpec &spec);

}  // namespace romfix

// Engine F's kit: the font archive (14) with the four system fonts, the
// digits, the screen indicators and the two text palettes; the window
// graphics (38), signposts (36) and touch yes/no buttons (84); and the
// fonts' and menus' tables.
#include "fkit.h"
#include "mi/mi_compress.h"
#include "romfix/ffontfix.h"

namespace fkit {

namespace {

romfix::FFontSpec KitFontSpec(uint32_t font) {
  const KitFontShape &s = kKitFonts[font];
  romfix::FFontSpec f;
  f.maxWidth = s.maxWidth, f.height = s.height, f.widthTiles = s.widthTiles, f.heightTiles = s.heightTiles;
  f.widthTable = !s.fixedWidth;
  for (uint32_t g = 0; g < kKitGlyphs; g++) {
    std::vector<uint8_t> pixels;
    for (uint32_t y = 0; y < 8u * s.heightTiles; y++)
      for (uint32_t x = 0; x < 8u * s.widthTiles; x++) pixels.push_back(KitGlyphPixel(font, g, x, y));
    f.glyphs.push_back(pixels);
    f.widths.push_back(KitGlyphWidth(font, g));
  }
  return f;
}

}  // namespace

Bytes Lz(const Bytes &plain) {
  Bytes out(plain.size() + 8);
  const u32 n = MI_CompressLZImpl(plain.data(), (u32)plain.size(), out.data(), 0);
  if (n != 0) {
    out.resize(n);
    return out;
  }
  out.clear();
  Add32(out, 0x10 | (uint32_t)plain.size() << 8);
  for (size_t i = 0; i < plain.size(); i += 8) {
    out.push_back(0);
    for (size_t j = i; j < i + 8 && j < plain.size(); j++) out.push_back(plain[j]);
  }
  while (out.size() % 4) out.push_back(0);
  return out;
}

void AddFontTables(std::vector<Table> *t) {
  Bytes archive, attributes, symbols;
  for (uint32_t f = 0; f < 4; f++) {
    const KitFontShape &s = kKitFonts[f];
    Add16(archive, (uint16_t)f), Add16(archive, s.fixedWidth ? 1 : 0);
    for (uint8_t v : {s.maxWidth, s.height, s.letterSpacing, s.lineSpacing, (uint8_t)0, kKitFg, kKitBg, kKitShadow})
      attributes.push_back(v);
  }
  // Symbol n: the tile after the ten digits, n + 10, 8 pixels wide.
  for (uint16_t n = 0; n < 8; n++) Add16(symbols, (uint16_t)((10 + n) * 32)), Add16(symbols, 8);
  t->push_back({"font_sFontArchiveData", "u16,u16", archive});
  t->push_back({"font_sFontAttributes", "u8", attributes});
  t->push_back({"font_sNonNumericWidths", "u16,u16", symbols});
  Bytes arrow;
  for (uint16_t c : {kKitArrowCode, (uint16_t)0xFFFF, (uint16_t)0, (uint16_t)0}) Add16(arrow, c);
  t->push_back({"colored_arrow_sArrowChars", "u16", arrow});
  // The menus' 8 x 16 arrow: colour 1 in the upper tile's left half.
  Bytes cursor(64, 0);
  for (uint32_t row = 0; row < 8; row++) cursor[row * 4] = cursor[row * 4 + 1] = 0x11;
  t->push_back({"menu_sArrowCursorBitmap", "u8", cursor});
}

void AddFontFiles(std::vector<romfix::File> *f) {
  std::vector<Bytes> fonts;
  for (uint32_t n = 0; n < 4; n++) fonts.push_back(romfix::FFont(KitFontSpec(n)));
  // The digits and symbols use colours 0-2 only, but for tile 17's corner.
  Bytes digits;
  for (uint32_t t = 0; t < 18; t++)
    for (uint32_t i = 0; i < 32; i++) digits.push_back((uint8_t)(((t + i) % 3) | ((t + i + 1) % 3) << 4));
  digits[17 * 32] = 0x35;
  fonts.push_back(Lz(romfix::G2dFile({romfix::G2dChar(1, 18, 3, digits)})));
  fonts.push_back(romfix::PatternTiles(48, 3));
  fonts.push_back(romfix::Palette16(0x100));
  fonts.push_back(romfix::Palette16(0x200));
  f->push_back({ArchivePath(14), romfix::Varc(fonts)});
  // Window graphics: frames of style 0 and 1 (members 0, 1), message box
  // tiles and palettes of styles 0-1 (2-3, 25-26), the scroll cursor (22),
  // the wait dial (23) and the frame palettes (24, 45).
  std::vector<Bytes> window(46);
  window[0] = romfix::G2dFile({romfix::G2dChar(1, 9, 3, romfix::PatternTiles(9, 0))});
  window[1] = romfix::G2dFile({romfix::G2dChar(1, 9, 3, romfix::PatternTiles(9, 1))});
  for (uint32_t s = 0; s < 2; s++) {
    window[s + 2] = romfix::G2dFile({romfix::G2dChar(1, 18, 3, romfix::PatternTiles(18, 2 + s))});
    window[s + 25] = romfix::Palette16((uint16_t)(0x300 + 0x20 * s));
  }
  window[22] = romfix::G2dFile({romfix::G2dChar(6, 2, 3, romfix::PatternTiles(12, 5))});
  window[23] = romfix::G2dFile({romfix::G2dChar(16, 2, 3, romfix::PatternTiles(32, 6))});
  window[24] = romfix::Palette16(0x400);
  window[45] = romfix::Palette16(0x500);
  AddVoskelPreviewMembers(&window);
  f->push_back({ArchivePath(38), romfix::Varc(window)});
  // Signposts: frame tiles, palettes of types 0-2, pictures 0-4 of types 0 and 1.
  std::vector<Bytes> signs(38);
  signs[0] = romfix::PatternTiles(30, 7);
  std::vector<uint16_t> colours;
  for (uint16_t i = 0; i < 48; i++) colours.push_back((uint16_t)(0x600 + i));
  signs[1] = romfix::G2dFile({romfix::G2dPltt(3, colours)});
  for (uint32_t c = 0; c < 5; c++) signs[c + 2] = romfix::PatternTiles(24, 8 + c), signs[c + 33] = romfix::PatternTiles(24, 13 + c);
  f->push_back({ArchivePath(36), romfix::Varc(signs)});
  // The touch yes/no buttons (84): two palettes, 24 tiles, and each
  // button's four frames of 6 x 4 tiles (member m: tiles m * 24 + j).
  std::vector<Bytes> touch(10);
  std::vector<uint16_t> two;
  for (uint16_t i = 0; i < 32; i++) two.push_back((uint16_t)(0x700 + i));
  touch[0] = romfix::G2dFile({romfix::G2dPltt(3, two)});
  touch[1] = Lz(romfix::G2dFile({romfix::G2dChar(4, 6, 3, romfix::PatternTiles(24, 9))}));
  for (uint32_t m = 2; m < 10; m++) {
    std::vector<uint16_t> entries;
    for (uint32_t j = 0; j < 24; j++) entries.push_back((uint16_t)((m * 24 + j) % 200));
    touch[m] = Lz(romfix::G2dFile({romfix::G2dScrn(48, 32, 0, entries)}));
  }
  f->push_back({ArchivePath(84), romfix::Varc(touch)});
}

}  // namespace fkit

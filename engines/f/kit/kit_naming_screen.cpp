// Engine F's kit: the naming screen's tables (the pages' rows, the
// conversions, colours, cursor places, steps, sprites, prompts, modes and
// layers) and its graphics archive (31): palettes, tiles, the pages'
// screens, the sprites and the three glyphs of the marks and the blank.
#include "fkit.h"

#include <string>

#include "romfix/romfix.h"

namespace fkit {

namespace {

// Packs one row of a page as 16-bit codes, column c at byte 2c. AddNamingScreenTables calls it
// from row 1 up, since the home row comes from its own list, with 13 codes for pages 0 to 3 and 18
// for page 4.
Bytes Row(uint32_t page, uint32_t row, uint32_t codes) {
  Bytes b;
  for (uint32_t c = 0; c < codes; c++) Add16(b, KitNamingKey(page, row, c));
  return b;
}

// Colours count up from base, 16 a row, so a value tells its member and place: three rows from
// 0x0300 end at 0x032F, nine from 0x0400 at 0x048F.
Bytes Palettes(uint32_t rows, uint16_t base) {
  std::vector<uint16_t> colours(16 * rows);
  for (uint32_t i = 0; i < colours.size(); i++) colours[i] = (uint16_t)(base + i);
  return romfix::G2dFile({romfix::G2dPltt(3, colours)});
}

// Entries cycle through eight values from first, so screens with different starts can be told
// apart. With first 3, entry 9 is 3 + 1 = 4.
Bytes Screen(uint16_t first) {
  std::vector<uint16_t> entries(32 * 32);
  for (uint32_t i = 0; i < entries.size(); i++) entries[i] = (uint16_t)(first + i % 8);
  return romfix::G2dFile({romfix::G2dScrn(256, 256, 0, entries)});
}

// 64 sequences of two frames, looping but for the key press (60), which
// plays once.
Bytes Animations() {
  std::vector<romfix::G2dSequence> sequences(64);
  for (uint32_t i = 0; i < sequences.size(); i++) {
    sequences[i].mode = i == 60 ? 1 : 2;
    sequences[i].frames = {{0, 2}, {0, 2}};
  }
  return romfix::G2dFile({romfix::G2dAbnk(sequences)});
}

}  // namespace

void AddNamingScreenTables(std::vector<Table> *t) {
  Bytes home;
  for (uint16_t c : kNamingHomeRow) Add16(home, c);
  t->push_back({"naming_screen_sHomeRowAll", "u16", home});
  t->push_back({"naming_screen_sHomeRowNumpad", "u16", home});
  const char *pages[4] = {"Upper", "Lower", "Others", "JpMisc"};
  // Twenty tables, the page in the name and the row counted from 0, while the key row is one
  // higher: Upper0 holds row 1 of page 0.
  for (uint32_t p = 0; p < 4; p++)
    for (uint32_t r = 0; r < 5; r++)
      t->push_back({std::string("naming_screen_sCharCodes") + pages[p] + std::to_string(r), "u16", Row(p, r + 1, 13)});
  t->push_back({"naming_screen_sCharCodesNumpad0", "u16", Row(4, 1, 18)});
  t->push_back({"naming_screen_sCharCodesNumpad1", "u16", Row(4, 2, 18)});
  t->push_back({"naming_screen_sCharCodesNumpad345", "u16", Row(4, 3, 18)});
  Bytes conversions, voiced, semiVoiced;
  for (uint32_t r = 0; r < 82; r++)
    for (uint32_t c = 0; c < 3; c++) Add16(conversions, KitNamingConversion(r, c));
  // Each pass appends one pair, which must stay adjacent for the u16*2 layout: 380 with 392, up to
  // 391 with 403. The semi-voiced pairs run from 410 with 420 to 419 with 429, so no code occurs
  // twice.
  for (uint16_t i = 0; i < 12; i++) Add16(voiced, (uint16_t)(380 + i)), Add16(voiced, (uint16_t)(392 + i));
  for (uint16_t i = 0; i < 10; i++) Add16(semiVoiced, (uint16_t)(410 + i)), Add16(semiVoiced, (uint16_t)(420 + i));
  t->push_back({"naming_screen_sJPCharConversionTable", "u16*3", conversions});
  t->push_back({"naming_screen_sDakutenTable", "u16*2", voiced});
  t->push_back({"naming_screen_sHandakutenTable", "u16*2", semiVoiced});
  t->push_back({"naming_screen_sCharsBgColor", "u8", Bytes{4, 5, 6, 7, 10}});
  t->push_back({"naming_screen_sCharsAltBgColor", "u8", Bytes{3, 3, 3, 3, 9}});
  Bytes xs, anims, steps, sprites, prompts, modes, layers;
  for (uint32_t b = 0; b < 7; b++) Add32(xs, (uint32_t)kNamingButtonX[b]), Add32(anims, 30 + b);
  // Five pairs: no movement, then -1 and 1 in the second coordinate, then -1 and 1 in the first.
  // The cast stores -1 as 0xFFFFFFFF, which reads back as -1 in an s32 field.
  for (int32_t v : {0, 0, 0, -1, 0, 1, -1, 0, 1, 0}) Add32(steps, (uint32_t)v);
  // The buttons on the bar, relative to it (4 is hidden), the bar, the cursor.
  for (uint32_t i = 0; i < 9; i++) {
    const int32_t x = i < 7 ? kNamingButtonX[i] : 0, y = i == 8 ? 0 : 68;
    // The third value is 4 + 2i for the first eight rows, 4 to 18, and 39 for the cursor. Row 7,
    // the bar, has x 0, y 68 and 18.
    for (uint32_t v : {(uint32_t)x, (uint32_t)y, i == 8 ? 39u : 4 + 2 * i, 1u}) Add32(sprites, v);
  }
  for (uint32_t m : kNamingPrompts) Add32(prompts, m);
  for (uint32_t v : {1u, 0u, 0u, 0u}) Add32(modes, v);
  for (const Bytes &l : {LayerTemplate(31, 0, 1), LayerTemplate(30, 2, 2), LayerTemplate(29, 4, 0), LayerTemplate(31, 0, 0)})
    layers.insert(layers.end(), l.begin(), l.end());
  t->push_back({"naming_screen_sHomeRowCursorXCoords", "s32", xs});
  t->push_back({"naming_screen_sHomeRowCursorAnimIDs", "u32", anims});
  t->push_back({"naming_screen_sDpadMovementCoordDeltas", "s32*2", steps});
  t->push_back({"naming_screen_sSpriteAnimations", "s32*4", sprites});
  t->push_back({"naming_screen_sPromptTextIndices", "u32", prompts});
  t->push_back({"naming_screen_sNamingScreenGraphicsModes", "u32*4", modes});
  t->push_back({"naming_screen_sNamingScreenLayers", "s32*2,u32*2,u8*8,u32", layers});
}

void AddNamingScreenFiles(std::vector<romfix::File> *f) {
  // Members 3, 5, 11, 13 and 15 stay empty; they hold their places so that the others keep their
  // numbers.
  std::vector<Bytes> members(17);
  members[0] = Palettes(3, 0x0300);
  members[1] = Palettes(9, 0x0400);
  members[2] = romfix::G2dFile({romfix::G2dChar(1, 8, 3, Bytes(8 * 32, 0x21))});
  // The start is the member number less 4, so member 4 counts from 0 and member 9 from 5.
  for (uint32_t m : {4u, 6u, 7u, 8u, 9u}) members[m] = Screen((uint16_t)(m - 4));
  members[10] = SpriteChars(0x31);
  members[12] = SpriteCells();
  members[14] = Animations();
  // The three glyphs, 16 x 16 pixels each: glyph g of colour 1 + g.
  Bytes glyphs;
  // At four bits a pixel a glyph is 128 bytes, or four tiles; the three fill the 2 x 6 tiles of
  // the member, with bytes 0x11, 0x22 and 0x33.
  for (uint8_t g = 0; g < 3; g++) glyphs.insert(glyphs.end(), 128, (uint8_t)(0x11 * (1 + g)));
  members[16] = romfix::G2dFile({romfix::G2dChar(2, 6, 3, glyphs)});
  f->push_back({ArchivePath(31), romfix::Varc(members)});
}

}  // namespace fkit

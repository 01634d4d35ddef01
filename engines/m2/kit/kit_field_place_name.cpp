// Engine M2's kit: the place-name banner. Archive 83 holds the banner's
// layer (Morvane 2's characters, palette and screen in files 0-2, Lunvane
// 2's in 3-5), the window shapes (cells 7 with animations 6: sequence 0 the
// name panel, 1 the frame, 2-5 the season icons; characters 8, palettes 9
// and 10), the avenue's own icon (11-14, the name entry's), the area icons'
// characters 15-22 (icons 13-20, each its own colour) and the icon actor's
// cells 24, animations 23, characters 25 and palette 26. The bitmap
// sprites' cells, archive 50, come with it.
#include "m2_kit.h"

namespace m2kit {
namespace {

constexpr uint16_t kPlaceNameArchive = 83;

Bytes Palette(uint16_t colour) {
  std::vector<uint16_t> c(16, 0);
  c[1] = colour;
  c[15] = 0x7FFF;
  return romfix::G2dFile({romfix::G2dPltt(3, c)});
}

Bytes Chars(uint16_t tiles, uint8_t fill) {
  return romfix::G2dFile({romfix::G2dChar(1, tiles, 3, Bytes(32u * tiles, fill))});
}

// A 32 x 8 object (shape wide, size 1) at (-16, -4) of the given characters.
std::array<uint16_t, 3> Wide(uint16_t firstChar) { return {0x40FC, 0x41F0, firstChar}; }

} // namespace

void FieldPlaceNameTables(std::vector<Table> &t) {
  // BG 3: a 256 x 256 text layer on screen block 29, characters at 32 KB.
  Bytes bg = Words({0, 0, 0x800, 0});
  for (uint8_t b : {1, 0, 29, 2}) bg.push_back(b);
  Add32(bg, 0x2000);
  for (uint8_t b : {0, 1, 0, 0}) bg.push_back(b);
  Add32(bg, 0);
  t.push_back({"place_name_sPlaceNameBGSetup", "s32*2,u32*2,u8*4,u32,u8*4,s32", bg});
  // One surface: the main screen, culled by transformed bounds.
  Bytes surface = U16s({0, 0, 256, 192});
  Add32(surface, 0);
  Add32(surface, 0);
  t.push_back({"place_name_sPlaceNameSurfaceSetup", "s16*4,u32*2", surface});
  // Work sizes 0: the program's own sizes stand.
  Bytes ops;
  for (int k = 0; k < 2; k++) {
    Add32(ops, 0);
    for (int f = 0; f < 4; f++) Add32(ops, 0);
  }
  t.push_back({"place_name_letter_PLACE_NAME_LETTER_OPS", "u32,ptr*4", ops});
  // Name panel icon, frame window, name bitmap, frame icon, name panel window.
  t.push_back({"place_name_letter_PLACE_NAME_LETTER_POSITIONS", "u16*2",
               U16s({24, 16, 128, 176, 40, 8, 220, 176, 128, 16})});
  // Slide-out records: the name panel leaves upwards, the frame downwards.
  Bytes out;
  for (int32_t y : {-40, 40}) {
    for (int32_t v : {0, 0, 0, y}) Add32(out, (uint32_t)v);
    Add16(out, 0);
    Add16(out, 12);
  }
  t.push_back({"place_name_letter_PLACE_NAME_LETTER_SLIDE_OUTS", "s32*4,u16*2", out});
  // Mover and swing ratios: 0.6 and 0.5 of the slide for both kinds.
  t.push_back({"place_name_letter_PLACE_NAME_LETTER_SLIDE_IN_RATIOS", "u32",
               Words({0x3F19999A, 0x3F000000, 0x3F19999A, 0x3F000000})});
}

std::vector<romfix::File> FieldPlaceNameArchives() {
  using namespace romfix;
  std::vector<Bytes> m(27);
  const std::vector<uint16_t> screen(32 * 32, 1);
  m[0] = Chars(2, 0x11);
  m[1] = Palette(0x001F);
  m[2] = G2dFile({G2dScrn(256, 256, 0, screen)});
  m[3] = Chars(2, 0x11);
  m[4] = Palette(0x7C00);
  m[5] = G2dFile({G2dScrn(256, 256, 0, screen)});
  std::vector<G2dSequence> seqs;
  for (uint16_t c = 0; c < 6; c++) seqs.push_back({2, 0, {{c, 4}}});
  std::vector<G2dCell> cells;
  for (uint16_t c = 0; c < 6; c++) cells.push_back({0, {Wide((uint16_t)(4 * c))}});
  m[6] = G2dFile({G2dAbnk(seqs)});
  m[7] = G2dFile({G2dCebk(cells)});
  m[8] = Chars(24, 0x22);
  m[9] = Palette(0x03E0);
  m[10] = Palette(0x7FE0);
  NameEntryAvenueMembers(m);
  for (uint32_t i = 15; i <= 22; i++) m[i] = Chars(4, (uint8_t)(0x11 * (i - 10)));
  m[23] = G2dFile({G2dAbnk({{2, 0, {{0, 4}}}})});
  m[24] = G2dFile({G2dCebk({{0, {Wide(0)}}})});
  m[25] = Chars(4, 0x33);
  m[26] = Palette(0x4210);
  // The bitmap sprites' cells (archive 50): a 32 x 16 object and its one
  // frame, once per character mapping.
  const Bytes cell = G2dFile({G2dCebk({{0, {{{0x4000, 0x8000, 0x0000}}}}})});
  const Bytes anim = G2dFile({G2dAbnk({{1, 0, {{0, 1}}}})});
  return {{ArchivePath(kPlaceNameArchive), Varc(m)}, {ArchivePath(50), Varc({cell, anim, cell, anim, cell, anim})}};
}

} // namespace m2kit

// The multi-cell sprite set of the tests and benchmarks: the members of
// one archive, with a few that lie.
#pragma once
#include <array>
#include <filesystem>
#include <vector>

#include "base/qz_types.h"

#include "romfix/romfix.h"

#include "lz_fix.h"

namespace mcssfix {

enum Member : u32 { CHARS, PLTT, CELLS, ANIMS, MULTI, MULTI_ANIMS, QUADS, QUADS_SHORT, MULTI_BAD, NO_SEQUENCE };
constexpr s32 F1 = 4096;

using lzfix::Packed;

// A 256 x 64 picture, all colour 0 but texel (1, 1) colour 5 and (4, 0)
// colour 7; colours 0x100 + i; two cells; cell animations 0 and 1 show
// cells 0 and 1; one multi-cell of two nodes (node 0 at (8, -4) on shared
// animation 0, node 1 on shared animation 1), moved by (16, 32).
inline std::vector<romfix::Bytes> Members() {
  using namespace romfix;
  Bytes pixels(128 * 64, 0);
  pixels[128 + 0] = 0x50;
  pixels[2] = 0x07;
  std::vector<u16> colours;
  for (u16 i = 0; i < 16; i++) colours.push_back((u16)(0x100 + i));
  const std::vector<G2dCell> cells = {{0, {{{0, 0, 0}}}}, {0, {{{0, 0, 0}}}}};
  const Bytes anims = G2dFile({G2dAbnk({{2, 0, {{0, 4}}}, {2, 0, {{1, 4}}}})});
  const Bytes multi = G2dFile({G2dMcbk({{2, {{0, 8, -4, 0x000}, {1, 0, 0, 0x100}}}})});
  // Sequence 1 plays once: two frames of two, the second moved by 4.
  G2dSequence moved{2, 0, {{0, 30, 16, 32}}, 2}, once{1, 0, {{0, 2, 0, 0}, {0, 2, 4, 0}}, 2};
  const Bytes multiAnims = G2dFile({G2dAbnk({moved, once})});
  // Cell 0: one 32 x 16 part at s 0; cell 1: part A 16 x 16 at (1.0, -0.5)
  // from s 32, part B 16 x 8 from s 48.
  const std::vector<std::array<s32, 12>> quads = {
      {0, 0, 32 * F1, 16 * F1, 0, 0, 0, 0, 0, 0, 0, 0},
      {F1, -F1 / 2, 16 * F1, 16 * F1, 32 * F1, 0, 0, 0, 16 * F1, 8 * F1, 48 * F1, 0}};
  Bytes quadFile = McssQuads(quads, {40, 56, 3, 4}, {1, 0}, 0x5A);
  Bytes shortQuads = quadFile;
  Put32(shortQuads, 0, 3);  // a third record the file does not hold
  Bytes badMulti = multi;
  Put32(badMulti, 16 + 8 + 20 + 4, 0x400);  // multi-cell 0's nodes past the block
  return {Packed(G2dFile({G2dChar(8, 32, 3, pixels)})),
          G2dFile({G2dPltt(3, colours)}),
          G2dFile({G2dCebk(cells)}),
          Packed(anims),
          multi,
          multiAnims,
          quadFile,
          shortQuads,
          badMulti,
          G2dFile({G2dAbnk({})})};
}

// Archive 11 with the shadow palette at 355, archive 12 the set, in the
// working directory's game folder.
// Archives 11 and 12 as files 1 and 2 of a folder (the game's own one by
// default; a game folder in use keeps its own by naming another).
inline bool WriteArchives(const std::string &dir = "a/0/1") {
  std::vector<romfix::Bytes> shadow(356);
  shadow[355] = romfix::G2dFile({romfix::G2dPltt(3, std::vector<u16>(16, 0x4444))});
  std::filesystem::create_directories(dir);
  return romfix::WriteFile(dir + "/1", romfix::Varc(shadow)) && romfix::WriteFile(dir + "/2", romfix::Varc(Members()));
}

}  // namespace mcssfix

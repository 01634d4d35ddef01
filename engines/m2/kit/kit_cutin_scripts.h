// Engine M2's kit: the film studio's cut-in scripts and their picture sets.
// A script is 16-bit words: three unread, the picture set for each player
// gender (palette, characters, cells, animations: members of the picture
// archive), then steps of nine words, a command and its eight arguments. A
// picture set is four members in the 2D formats, one cell of 16 x 16 and a
// sequence per actor.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "romfix/romfix.h"

namespace m2kit {

struct CutinStep {
  uint16_t command;
  std::array<uint16_t, 8> args{};
};

enum : uint16_t {
  CUTIN_MOVE = 0,
  CUTIN_MOVE_DIST = 1,
  CUTIN_SET_VISIBLE = 2,
  CUTIN_NUDGE = 3,
  CUTIN_LOAD = 4,
  CUTIN_WAIT = 5,
  CUTIN_PRINT = 6,
  CUTIN_HIDE_WINDOW = 7,
  CUTIN_PLAY_SE = 8,
  CUTIN_WAIT_SOUND = 9,
  CUTIN_STOP_SOUND = 10,
};

inline std::vector<uint8_t> CutinScript(const std::array<uint16_t, 4> &set0, const std::array<uint16_t, 4> &set1,
                                        const std::vector<CutinStep> &steps) {
  std::vector<uint8_t> b;
  auto word = [&b](uint16_t v) {
    b.push_back((uint8_t)v);
    b.push_back((uint8_t)(v >> 8));
  };
  for (int i = 0; i < 3; i++) word(0);
  for (uint16_t v : set0) word(v);
  for (uint16_t v : set1) word(v);
  for (const CutinStep &s : steps) {
    word(s.command);
    for (uint16_t a : s.args) word(a);
  }
  return b;
}

// Palette, characters (a 2 x 2-tile picture of one colour index), cells and
// four one-frame sequences, one per actor.
inline std::vector<std::vector<uint8_t>> CutinPictureSet(uint8_t colour) {
  using namespace romfix;
  std::vector<uint16_t> colours(16);
  for (uint16_t n = 0; n < 16; n++) colours[n] = (uint16_t)(colour * 16 + n);
  const uint8_t pixels = (uint8_t)((colour & 0xF) | (colour & 0xF) << 4);
  std::vector<G2dSequence> seqs(4, G2dSequence{1, 0, {{0, 1}}});
  // One 16 x 16 object (square, size 1) at -8, -8.
  const uint16_t attr0 = 0x00F8, attr1 = 0x41F8, attr2 = 0x0000;
  return {G2dFile({G2dPltt(3, colours)}), G2dFile({G2dChar(2, 2, 3, Bytes(4 * 32, pixels))}),
          G2dFile({G2dCebk({{0, {{attr0, attr1, attr2}}}})}), G2dFile({G2dAbnk(seqs)})};
}

} // namespace m2kit

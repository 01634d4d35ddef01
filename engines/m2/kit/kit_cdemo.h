// Engine M2's kit: the cut-scene demo's script words and movie pictures, for
// the kit's tables and for the tests that write their own scripts.
#pragma once
#include <cstdint>
#include <vector>

#include "kit_lz.h"

namespace m2kit {

// The cut-scenes' movie archive and its pictures: three of 8 KB (32 lines)
// at the start of each layer's bitmap.
inline constexpr uint32_t kCDemoArchive = 166;
inline constexpr uint32_t kCDemoFrames = 3;
inline constexpr uint32_t kCDemoFrameBytes = 0x2000;
inline constexpr uint32_t kCDemoFrameOffset = 0;
// The words each script has room for.
inline constexpr uint32_t kCDemoRooms[3] = {20, 24, 20};

// Every picture's pixels are one colour, telling the pictures apart.
inline uint16_t CDemoFrameColour(uint32_t frame) { return (uint16_t)(0x8000 | (0x0421 * (frame + 1))); }

inline std::vector<uint8_t> CDemoFrame(uint32_t frame, uint32_t bytes = kCDemoFrameBytes) {
  std::vector<uint8_t> b(bytes);
  const uint16_t c = CDemoFrameColour(frame);
  for (uint32_t i = 0; i + 1 < bytes; i += 2) {
    b[i] = (uint8_t)c;
    b[i + 1] = (uint8_t)(c >> 8);
  }
  return LzLiterals(b);
}

// The length of each command, its number and its arguments, 0-20.
inline std::vector<uint32_t> CDemoCommandLengths() {
  return {2, 3, 3, 3, 3, 1, 3, 3, 3, 4, 3, 1, 1, 1, 2, 1, 1, 1, 1, 1, 1};
}

// A script's words, command by command.
class CDemoScript {
 public:
  CDemoScript &Wait(uint32_t frames) { return Put({0, frames}); }
  CDemoScript &FadeInBlack(uint32_t steps, uint32_t frames) { return Put({1, steps, frames}); }
  CDemoScript &FadeOutBlack(uint32_t steps, uint32_t frames) { return Put({2, steps, frames}); }
  CDemoScript &FadeOutWhite(uint32_t steps, uint32_t frames) { return Put({4, steps, frames}); }
  CDemoScript &WaitFade() { return Put({5}); }
  CDemoScript &LoadBackground(uint32_t layer, uint32_t file) { return Put({6, layer, file}); }
  CDemoScript &Transition(uint32_t a, uint32_t b) { return Put({10, a, b}); }
  CDemoScript &PlayBGM(uint32_t seq) { return Put({14, seq}); }
  CDemoScript &Movie() { return Put({18}); }
  CDemoScript &End() { return Put({20}); }
  // Any words, a bad command among them.
  CDemoScript &Put(std::initializer_list<uint32_t> w) {
    words_.insert(words_.end(), w.begin(), w.end());
    return *this;
  }
  // The words padded with zeros to the script's room.
  std::vector<uint32_t> Words(uint32_t room) const {
    std::vector<uint32_t> w = words_;
    w.resize(room < w.size() ? w.size() : room, 0);
    return w;
  }

 private:
  std::vector<uint32_t> words_;
};

} // namespace m2kit

// The kit's introduction scripts: lines of a command, four operands and
// the flag that starts the next line with it, in 14 scripts of 64 lines.
#pragma once
#include <cstdint>
#include <vector>

#include "romfix/romfix.h"

namespace m2kit {

constexpr uint32_t kIntroScripts = 14, kIntroScriptLines = 64, kIntroMessageFile = 356;

struct IntroLine {
  uint32_t command;
  std::vector<uint32_t> operands = {};
  bool chained = false;
};

// One script's table as the ROM keeps it: six little-endian words a line.
inline romfix::Bytes IntroScript(const std::vector<IntroLine> &lines) {
  romfix::Bytes b;
  auto word = [&b](uint32_t v) {
    for (int i = 0; i < 4; i++) b.push_back((uint8_t)(v >> (8 * i)));
  };
  for (const IntroLine &l : lines) {
    word(l.command);
    for (size_t i = 0; i < 4; i++) word(i < l.operands.size() ? l.operands[i] : 0);
    word(l.chained ? 1 : 0);
  }
  b.resize(kIntroScriptLines * 24, 0);
  return b;
}
// The kit's script n.
std::vector<IntroLine> KitIntroScript(uint32_t n);
extern const char *const kIntroScriptNames[kIntroScripts];

}  // namespace m2kit

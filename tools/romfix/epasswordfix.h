// Engine E's four-word wallpaper passwords, written for a trainer's check
// value and a prize with the scheme's constants of base/qz_formats.h: the
// inverse of the game's decoding, over a bank's words in order.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "base/qz_formats.h"

namespace romfix {

namespace epassword_detail {
inline void RotateRight(uint8_t *b, uint32_t length, uint32_t count) {
  for (uint32_t n = 0; n < count; n++) {
    uint8_t carry = b[length - 1] & 1;
    for (uint32_t i = 0; i < length; i++) {
      const uint8_t out = b[i] & 1;
      b[i] = (uint8_t)(b[i] >> 1 | carry << 7);
      carry = out;
    }
  }
}
} // namespace epassword_detail

// The four words of the password for `check` and `prize` (0-7 the first
// kind, 8-10 the second), or none when its bytes don't fit the bank (a
// byte past its size, or a place whose word stands earlier too).
inline std::optional<std::array<uint16_t, 4>> EPasswordWords(const std::vector<uint16_t> &bank, uint16_t check,
                                                              uint8_t prize) {
  using epassword_detail::RotateRight;
  const uint8_t c = (uint8_t)(QZ_E_PASSWORD_KIND << 4 | (prize & 0xF));
  const uint8_t hi = (uint8_t)(check >> 8), lo = (uint8_t)check;
  uint8_t b[4] = {c, (uint8_t)(hi ^ c), (uint8_t)(lo ^ c), (uint8_t)((c + hi) * lo)};
  RotateRight(b, 3, (24 - (b[3] & 0xF)) % 24);
  const uint8_t mask = (uint8_t)((b[3] & 0xF0) | b[3] >> 4);
  for (uint32_t i = 0; i < 3; i++) b[i] ^= mask;
  RotateRight(b, 4, (32 - QZ_E_PASSWORD_ROTATE) % 32);
  const uint32_t n = (uint32_t)bank.size();
  std::array<uint16_t, 4> words{};
  uint32_t index = 0;
  for (uint32_t i = 0; i < 4; i++) {
    if (b[i] >= n) return std::nullopt;
    index = i == 0 ? b[0] : (index + b[i]) % n;
    for (uint32_t j = 0; j < index; j++)
      if (bank[j] == bank[index]) return std::nullopt;
    words[i] = bank[index];
  }
  return words;
}

} // namespace romfix

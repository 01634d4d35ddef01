// A mail record (56 bytes) and the mailbox block of twenty, as the saved
// game holds them: one builder for the kit's saves and the tests.
#pragma once
#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace m2kit {

using MailBytes = std::vector<uint8_t>;

// A mail of `design` by trainer `id` (sex `gender`, name "W<id>"), its
// sentences of type 5 (number n, no word) where given, stamp `stamp`.
inline MailBytes KitMail(uint8_t design, uint32_t id, uint8_t gender, std::initializer_list<uint16_t> sentences, uint16_t stamp) {
  MailBytes b(56, 0);
  for (int i = 0; i < 4; i++) b[i] = (uint8_t)(id >> (8 * i));
  b[4] = gender;
  b[5] = 2;   // region
  b[6] = 23;  // version
  b[7] = design;
  const std::string name = "W" + std::to_string(id);
  for (uint32_t c = 0; c < 8; c++) {
    const uint16_t ch = c < name.size() ? (uint16_t)name[c] : 0xFFFF;
    b[8 + 2 * c] = (uint8_t)ch, b[9 + 2 * c] = (uint8_t)(ch >> 8);
  }
  b[30] = (uint8_t)stamp, b[31] = (uint8_t)(stamp >> 8);
  for (uint32_t s = 0; s < 3; s++)
    for (uint32_t k = 0; k < 8; k++) b[32 + 8 * s + k] = 0xFF;
  uint32_t s = 0;
  for (uint16_t n : sentences) {
    if (s >= 3) break;
    uint8_t *r = &b[32 + 8 * s++];
    r[0] = 5, r[1] = 0, r[2] = (uint8_t)n, r[3] = (uint8_t)(n >> 8);
  }
  return b;
}

// The mailbox block (20 mails): the first `count` slots hold mails by
// trainers 100, 101, ... (odd ones female) in designs 0-11 in turn; the
// rest are empty (design 255).
inline MailBytes KitMailBox(uint32_t count) {
  MailBytes box;
  for (uint32_t n = 0; n < 20; n++) {
    MailBytes m = n < count ? KitMail((uint8_t)(n % 12), 100 + n, (uint8_t)(n % 2), {0}, 0x0101)
                        : KitMail(255, 0, 0, {}, 0xFFFF);
    if (n >= count) std::fill(m.begin() + 8, m.begin() + 24, 0xFF);
    box.insert(box.end(), m.begin(), m.end());
  }
  return box;
}

}  // namespace m2kit

/*
 * Builds scrambled message banks for tests: each text is written behind a table sized up front,
 * and its masked entry is filled in once its offset and length are known.
 */
#include "romfix/fmsgfix.h"

#include "base/qz_formats.h"

namespace romfix {

static void Put16(Bytes &b, uint16_t v) {
  b.push_back((uint8_t)v);
  b.push_back((uint8_t)(v >> 8));
}
static void Put32At(Bytes &b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; i++) b[at + i] = (uint8_t)(v >> (8 * i));
}

Bytes FMessageBank(const std::vector<std::vector<uint16_t>> &texts, uint16_t key) {
  Bytes b;
  Put16(b, (uint16_t)texts.size());
  Put16(b, key);
  // Reserving the whole table first makes b.size() a text's offset from the start of the bank.
  b.resize(4 + 8 * texts.size(), 0);
  for (size_t n = 0; n < texts.size(); n++) {
    const uint32_t offset = (uint32_t)b.size(), length = (uint32_t)texts[n].size() + 1;
    uint16_t k = (uint16_t)((n + 1) * QZ_F_MSG_SEED_MUL);
    for (uint32_t i = 0; i < length; i++) {
      const uint16_t code = i + 1 < length ? texts[n][i] : 0xFFFF;
      Put16(b, (uint16_t)(code ^ k));
      k = (uint16_t)(k + QZ_F_MSG_KEY_STEP);
    }
    // Cut to 16 bits and repeated in both halves, so an entry's offset and length share one mask.
    const uint16_t m = (uint16_t)(key * QZ_F_MSG_ENTRY_MUL * (n + 1));
    const uint32_t mask = (uint32_t)m << 16 | m;
    Put32At(b, 4 + 8 * n, offset ^ mask);
    Put32At(b, 8 + 8 * n, length ^ mask);
  }
  return b;
}

std::vector<uint16_t> FCodes(const char *text) {
  std::vector<uint16_t> v;
  for (; *text; text++) v.push_back((uint8_t)*text);
  return v;
}

}  // namespace romfix

// Engine M2's kit: the writers of the name entry's input data (archive 120:
// keyboards, word tables, conversion table) and of its word lists (archive
// 216, each scrambled and packed). The tests and fuzz seeds use them too.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "base/qz_formats.h"
#include "kit_lz.h"

namespace m2kit {

constexpr uint16_t kNameEmpty = 0x3000;
constexpr uint16_t kNameEom = 0xFFFF;

inline void Put16Le(std::vector<uint8_t> &b, uint16_t v) {
  b.push_back((uint8_t)v);
  b.push_back((uint8_t)(v >> 8));
}

// A keyboard: width, height, then its characters row by row, packed. The
// claimed size may differ from the characters given.
inline std::vector<uint8_t> NameKeyboard(uint16_t width, uint16_t height, const std::vector<uint16_t> &chars) {
  std::vector<uint8_t> b;
  Put16Le(b, width);
  Put16Le(b, height);
  for (uint16_t c : chars) Put16Le(b, c);
  return LzLiterals(b);
}

// A form of up to three characters, the rest empty.
using NameForm = std::array<uint16_t, 3>;
inline NameForm Form(std::initializer_list<uint16_t> chars) {
  NameForm f{kNameEmpty, kNameEmpty, kNameEmpty};
  size_t i = 0;
  for (uint16_t c : chars) f[i++] = c;
  return f;
}
struct NameWordRow {
  NameForm forms[4];
};

// A word table; count is the claimed row count (the rows' own by default).
inline std::vector<uint8_t> NameWordTable(const std::vector<NameWordRow> &rows, int count = -1) {
  std::vector<uint8_t> b;
  Put16Le(b, (uint16_t)(count < 0 ? rows.size() : (size_t)count));
  for (const NameWordRow &r : rows)
    for (const NameForm &f : r.forms)
      for (uint16_t c : f) Put16Le(b, c);
  return b;
}

// The conversion table: groups of three characters.
inline std::vector<uint8_t> NameConvTable(const std::vector<NameForm> &groups, int count = -1) {
  std::vector<uint8_t> b;
  Put16Le(b, (uint16_t)(count < 0 ? groups.size() : (size_t)count));
  for (const NameForm &g : groups)
    for (uint16_t c : g) Put16Le(b, c);
  return b;
}

// A word list member: 64-byte entries, each a word and the terminator,
// scrambled with the lists' seed and packed. tail adds that many bytes of a
// cut-off entry.
inline std::vector<uint8_t> ProfWordList(const std::vector<std::vector<uint16_t>> &words, uint32_t tail = 0) {
  std::vector<uint8_t> b;
  for (const std::vector<uint16_t> &w : words) {
    std::vector<uint16_t> e(32, 0);
    for (size_t i = 0; i < w.size() && i < 32; i++) e[i] = w[i];
    if (w.size() < 32) e[w.size()] = kNameEom;
    for (uint16_t c : e) Put16Le(b, c);
  }
  for (uint32_t i = 0; i < tail; i++) b.push_back((uint8_t)(0x41 + i));
  uint32_t state = QZ_M2_PROFWORD_SEED;
  for (size_t i = 0; i + 1 < b.size(); i += 2) {
    state = QZ_M2_SCRAMBLE_MUL * state + QZ_M2_SCRAMBLE_ADD;
    const uint16_t k = (uint16_t)(state >> 16);
    b[i] ^= (uint8_t)k;
    b[i + 1] ^= (uint8_t)(k >> 8);
  }
  return LzLiterals(b);
}

inline std::vector<uint16_t> NameText(const char *s) {
  std::vector<uint16_t> t;
  while (*s) t.push_back((uint8_t)*s++);
  return t;
}

} // namespace m2kit

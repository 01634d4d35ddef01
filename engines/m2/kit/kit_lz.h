// Engine M2's kit: the builder's LZ, which the engine's decoder reads. Its
// blocks are literals only; the tests and fuzz seeds that store compressed
// members use it too.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace m2kit {

// An LZ stream of literal blocks only.
inline std::vector<uint8_t> LzLiterals(const std::vector<uint8_t> &plain) {
  std::vector<uint8_t> out{0x10, (uint8_t)plain.size(), (uint8_t)(plain.size() >> 8), (uint8_t)(plain.size() >> 16)};
  for (size_t i = 0; i < plain.size(); i += 8) {
    out.push_back(0);
    for (size_t k = i; k < i + 8 && k < plain.size(); k++) out.push_back(plain[k]);
  }
  while (out.size() % 4) out.push_back(0);
  return out;
}

} // namespace m2kit

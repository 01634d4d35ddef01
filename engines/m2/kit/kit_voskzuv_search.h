// Engine M2's kit: an order member of the index's search data (archive 97),
// each entry the species in bits 0-9 and the form in bits 10-15, stored
// compressed as the search reads it.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "kit_lz.h"

namespace m2kit {

struct VoskzuvOrderEntry {
  uint16_t species;
  uint16_t form = 0;
};

inline std::vector<uint8_t> VoskzuvSearchOrder(std::initializer_list<VoskzuvOrderEntry> entries) {
  std::vector<uint8_t> b;
  for (const VoskzuvOrderEntry &e : entries) {
    const uint16_t v = (uint16_t)(e.species | e.form << 10);
    b.push_back((uint8_t)v);
    b.push_back((uint8_t)(v >> 8));
  }
  return LzLiterals(b);
}

}  // namespace m2kit

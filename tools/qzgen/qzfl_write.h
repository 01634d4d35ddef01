// Encoding of the ROM-fill table "QZFL": header, regions, game records and
// their copy streams (variable-length numbers, zigzag-coded deltas).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace qzfl {

using Bytes = std::vector<uint8_t>;

struct Region {
  int64_t start;   // from the table's first byte
  uint32_t size;
  uint32_t flags;  // 6: writable already, 4: read-only
};

struct Copy {
  int64_t dest;    // from the table's first byte
  uint64_t length;
  int module;      // -1 main program, -2 second program, n >= 0 overlay n
  int64_t src;     // into the module's loaded bytes
  bool shared;
};

struct Game {
  std::string code;  // four letters
  std::vector<Copy> copies;
  uint64_t hash;     // FNV-1a 64 of every copy's source bytes, in order
};

// Appends one variable-length number (7 bits a byte, low group first).
void PutVar(Bytes &out, uint64_t v);
inline uint64_t Zig(int64_t v) { return ((uint64_t)v << 1) ^ (uint64_t)(v >> 63); }
// The stream's module code: 0 main, 1 second, overlay n + 2.
inline uint64_t ModuleCode(int module) { return module == -1 ? 0 : module == -2 ? 1 : (uint64_t)module + 2; }

// One game's copy stream.
Bytes Stream(const std::vector<Copy> &copies);
// The whole table, unpadded.
Bytes Build(const std::vector<Region> &regions, const std::vector<Game> &games);

} // namespace qzfl

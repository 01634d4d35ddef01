// The values of engine E's ROM tables and files, by name.
#include "ekit.h"

namespace ekit {

void Add32(Bytes &b, uint32_t v) {
  for (int i = 0; i < 4; i++) b.push_back((uint8_t)(v >> (8 * i)));
}

std::vector<Table> Tables(uint32_t edition) {
  std::vector<Table> t;
  Bytes heaps;
  for (const auto &h : kHeaps) Add32(heaps, h[0]), Add32(heaps, h[1]);
  t.push_back({"heap_sDefaultHeapSpec", "u32", heaps});
  Bytes b;
  for (uint32_t id : kBattleOvls[edition]) Add32(b, id);
  t.push_back({"qzgame_battleOvls", "u32", b});
  return t;
}

std::vector<romfix::File> Files(uint32_t) { return {}; }

} // namespace ekit

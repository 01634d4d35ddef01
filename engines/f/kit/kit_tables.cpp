// The values of engine F's ROM tables, by the table's name.
#include "fkit.h"

namespace fkit {

void Add32(Bytes &b, uint32_t v) {
  for (int i = 0; i < 4; i++) b.push_back((uint8_t)(v >> (8 * i)));
}
void Add16(Bytes &b, uint16_t v) {
  b.push_back((uint8_t)v);
  b.push_back((uint8_t)(v >> 8));
}

std::vector<Table> Tables() {
  std::vector<Table> t;
  {
    Bytes b;
    for (uint32_t id : kBattleOvls) Add32(b, id);
    t.push_back({"qzgame_battleOvls", "u32", b});
  }
  return t;
}

std::string ArchivePath(uint32_t n) {
  return "a/" + std::to_string(n / 100) + "/" + std::to_string(n / 10 % 10) + "/" + std::to_string(n % 10);
}

std::vector<romfix::File> Files() {
  std::vector<romfix::File> f;
  // Archive 0: a few members.
  f.push_back({ArchivePath(0), romfix::Varc({romfix::Noise(kSeed + 2, 64), {}, romfix::Noise(kSeed + 3, 100)})});
  return f;
}

} // namespace fkit

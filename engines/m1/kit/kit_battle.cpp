// Engine M1's kit: the battle core's tables (the source names of its units).
#include <algorithm>

#include "m1kit.h"

namespace m1kit {

void BattleCoreTables(std::vector<Table> &t) {
  for (const char *unit : {"btl_field"}) {
    Bytes name(32, 0);
    const std::string n = KitUnitFileName(unit);
    std::copy(n.begin(), n.end(), name.begin());
    t.push_back({std::string(unit) + "_sFileName", "u8", name});
  }
}

} // namespace m1kit

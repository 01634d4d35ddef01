// The link's comm-type tables: per comm type the most and the fewest other
// machines of a link.
#include "fkit.h"

namespace fkit {

void AddCommTables(std::vector<Table> *t) {
  Bytes maxMachines(kKitCommTypes), minMachines(kKitCommTypes);
  for (uint32_t type = 0; type < kKitCommTypes; type++) {
    maxMachines[type] = KitCommMaxMachines(type);
    minMachines[type] = KitCommMinMachines(type);
  }
  t->push_back({"comm_queue_sMaxMachines", "u8", maxMachines});
  t->push_back({"comm_queue_sMinMachines", "u8", minMachines});
}

}  // namespace fkit

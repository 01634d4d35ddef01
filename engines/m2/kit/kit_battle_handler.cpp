// Engine M2's kit: the battle handlers' effect command record sizes.
#include "m2_kit.h"

namespace m2kit {

// One row per command type 0-59 (13 has none), in type order: the record's
// bytes as the ROM gives them, some not yet rounded to 4.
void BattleHandlerTables(std::vector<Table> &t) {
  static const uint8_t kSizes[60] = {
      8,  4,  4,  4,  44, 48, 48, 56, 48, 48, 48, 56, 60, 0,  60, 12, 12, 56, 8,  48,
      8,  12, 12, 12, 12, 56, 12, 56, 8,  48, 28, 48, 48, 48, 48, 48, 48, 48, 48, 48,
      48, 48, 48, 48, 48, 48, 48, 48, 48, 48, 48, 48, 48, 4,  48, 54, 4,  48, 48, 48,
  };
  Bytes rows;
  for (uint8_t type = 0; type < 60; type++) {
    if (type == 13) continue;
    rows.push_back(type);
    rows.push_back(kSizes[type]);
  }
  t.push_back({"btl_handler_state_sHandlerWorkSizes", "u8*2", rows});
}

} // namespace m2kit

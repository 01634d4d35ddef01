// Engine M2's kit: the tables the ability families read beside their
// handler lists.
#include "m2_kit.h"

namespace m2kit {

// The items whose handlers keep working under Klutz: 13 ids, the kit's
// held items 450-462 (the handler items 453 and 455 among them).
void BattleAbilityReactionTables(std::vector<Table> &t) {
  Bytes klutz;
  for (uint32_t i = 0; i < 13; i++) {
    klutz.push_back((uint8_t)(450 + i));
    klutz.push_back((uint8_t)((450 + i) >> 8));
  }
  t.push_back({"btl_ability_presence_sKlutzWorkingItems", "u16", klutz});
}

} // namespace m2kit

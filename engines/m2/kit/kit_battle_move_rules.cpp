// Engine M2's kit: the ROM lists the move families' handlers read.
#include "m2_kit.h"

namespace m2kit {

// Stored Power counts the raised stages of the seven stat-stage values
// (attack to evasion).
void BattleMoveRuleTables(std::vector<Table> &t) {
  t.push_back({"btl_move_damage_stat_sStoredPowerStats", "u8", Bytes{1, 2, 3, 4, 5, 6, 7}});
}

} // namespace m2kit

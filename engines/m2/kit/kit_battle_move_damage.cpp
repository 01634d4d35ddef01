// Engine M2's kit: the variable-power moves' tables.
#include "m2_kit.h"

namespace m2kit {

// Flail's rows by the HP share in 48ths: up to 1 power 200, 4 150, 9 100,
// 16 80, 32 40, else 20 (the last two rows of space unread). Trump Card's
// powers by PP left 0-4, and Punishment's seven stages (attack to evasion).
void BattleMoveDamageTables(std::vector<Table> &t) {
  t.push_back({"btl_move_power_FLAIL_POWER_TABLE", "u16",
               U16s({1, 200, 4, 150, 9, 100, 16, 80, 32, 40, 48, 20, 0, 0, 0, 0})});
  t.push_back({"btl_move_power_sTrumpCardPower", "u16", U16s({200, 80, 60, 50, 40})});
  Bytes stats;
  for (uint32_t s = 1; s <= 7; s++) Add32(stats, s);
  t.push_back({"btl_move_power_sPunishmentStats", "u32", stats});
  // Magnitude 4 to 10 by the roll below 100: 5 %, 10 %, 20 %, 30 %, 20 %,
  // 10 %, 5 %; the last row, past every roll, repeats the top power.
  t.push_back({"btl_move_power_MAGNITUDE_POWER_TABLE", "u8",
               Bytes{5, 10, 15, 30, 35, 50, 65, 70, 85, 90, 95, 110, 100, 150, 0, 150}});
}

} // namespace m2kit

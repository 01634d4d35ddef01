// Engine M2's kit: the calculator's lost-money table and the battle rules'
// id lists.
#include "m2_kit.h"

namespace m2kit {

// Money lost on defeat by progress 0-8: the highest level x 4 x the row.
void BattleCalcTables(std::vector<Table> &t) {
  t.push_back({"LOST_MONEY_MULTIPLIERS", "u8", Bytes{2, 4, 6, 9, 12, 16, 20, 25, 30}});
}

} // namespace m2kit

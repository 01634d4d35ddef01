// Engine M2's kit: the view positions the battle's entry shows at once when
// it is skipped, by battle style (the player's positions even, the foes' odd).
#include "m2_kit.h"

namespace m2kit {

void BattleEntryTables(std::vector<Table> &t) {
  t.push_back({"btlv_scu_encount_sSingleViewPos", "u8", Bytes{0, 1}});
  t.push_back({"btlv_scu_encount_sDoubleViewPos", "u8", Bytes{2, 3, 4, 5}});
  t.push_back({"btlv_scu_encount_sTripleViewPos", "u8", Bytes{2, 3, 4, 5, 6, 7}});
}

} // namespace m2kit

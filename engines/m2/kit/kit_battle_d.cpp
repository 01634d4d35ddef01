// Engine M2's kit: the tables of the move sequence and its checks.
#include "m2_kit.h"

namespace m2kit {

// Accuracy by combined stage: 3/9 up to 3/3, then 4/3 up to 9/3. The type
// chart is neutral (4) but for water on fire and fire on grass (8), fire on
// water (2), and ground on flying and normal on ghost (0); the quarters by
// class are 0, 1, 2, 4, 8, 16. The pledge family is moves 290, 291, 292.
void BattleMoveTables(std::vector<Table> &t) {
  Bytes ratios;
  for (uint32_t s = 0; s < 13; s++) {
    ratios.push_back((uint8_t)(s < 6 ? 3 : s - 3));
    ratios.push_back((uint8_t)(s < 6 ? 9 - s : 3));
  }
  Bytes chart(17 * 17, 4);
  chart[10 * 17 + 9] = 8;
  chart[9 * 17 + 11] = 8;
  chart[9 * 17 + 10] = 2;
  chart[4 * 17 + 2] = 0;
  chart[0 * 17 + 7] = 0;
  t.push_back({"ACCURACY_STAGE_RATIOS", "u8", ratios});
  t.push_back({"TYPE_CHART", "u8", chart});
  t.push_back({"TYPE_EFFECTIVENESS_QUARTERS", "u8", Bytes{0, 1, 2, 4, 8, 16}});
  t.push_back({"btl_svflow_fight_sPledgeMoves", "u16", U16s({290, 291, 292})});
}

} // namespace m2kit

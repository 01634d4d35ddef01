// Engine M2's kit: the tables of the move sequence and its checks.
#include "m2_kit.h"

namespace m2kit {

// Accuracy by combined stage: 3/9 up to 3/3, then 4/3 up to 9/3. The type
// chart is neutral (4) but for ground on electric and on poison and electric
// on flying (8), fighting on flying and poison on poison (2), and ground on
// flying and ghost on normal (0); the quarters by class are 0, 1, 2, 4, 8,
// 16. The pledge family is moves 290, 291 and 292.
void BattleMoveTables(std::vector<Table> &t) {
  Bytes ratios;
  for (uint32_t s = 0; s < 13; s++) {
    ratios.push_back((uint8_t)(s < 6 ? 3 : s - 3));
    ratios.push_back((uint8_t)(s < 6 ? 9 - s : 3));
  }
  Bytes chart(17 * 17, 4);
  auto at = [&](uint32_t move, uint32_t target) -> uint8_t & { return chart[move * 17 + target]; };
  at(4, 12) = at(4, 3) = at(12, 2) = 8;
  at(1, 2) = at(3, 3) = 2;
  at(4, 2) = at(7, 0) = 0;
  t.push_back({"ACCURACY_STAGE_RATIOS", "u8", ratios});
  t.push_back({"TYPE_CHART", "u8", chart});
  t.push_back({"TYPE_EFFECTIVENESS_QUARTERS", "u8", Bytes{0, 1, 2, 4, 8, 16}});
  t.push_back({"btl_svflow_fight_sPledgeMoves", "u16", U16s({290, 291, 292})});
}

} // namespace m2kit

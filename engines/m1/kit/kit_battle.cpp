// Engine M1's kit: the battle core's tables: the source names of its units,
// the condition flags of hidden battlers, the stage ratios and the
// conditions Baton Pass hands on.
#include <algorithm>
#include <iterator>

#include "m1kit.h"

namespace m1kit {

void BattleCoreTables(std::vector<Table> &t) {
  Bytes flags;
  for (uint32_t f : kBattleSemiInvulnFlags)
    for (int b = 0; b < 4; b++) flags.push_back(uint8_t(f >> (8 * b)));
  t.push_back({"btl_vren_sSemiInvulnFlags", "u32", flags});
  Bytes ratios;
  for (const auto &r : kBattleStageRatios) ratios.insert(ratios.end(), {r[0], r[1]});
  t.push_back({"btl_calc_sStatStageRatios", "u8", ratios});
  t.push_back({"btl_condition_sBatonPassConditions", "u8",
               Bytes(std::begin(kBattleBatonPassConditions), std::end(kBattleBatonPassConditions))});
  t.push_back({"btl_main_query_sBaseVrenIDs", "u8", Bytes(std::begin(kBattleBaseVrenIDs), std::end(kBattleBaseVrenIDs))});
  Bytes view;
  for (const auto &style : kBattleViewPos)
    for (const auto &row : style) view.insert(view.end(), std::begin(row), std::end(row));
  t.push_back({"btl_main_query_sViewPos", "u8", view});
  // The triple battle's positions in reach: an edge meets the opposing
  // centre and the edge across, the centre all three; on its own side an
  // edge reaches itself and the centre, the centre all three.
  Bytes adjacent;
  for (uint8_t pos = 0; pos < 6; pos++) {
    const uint8_t side = uint8_t(pos & 1), other = uint8_t(side ^ 1), index = uint8_t(pos / 2);
    Bytes first, second;
    if (index == 1) {
      first = {other, uint8_t(2 + other), uint8_t(4 + other)};
      second = {side, uint8_t(2 + side), uint8_t(4 + side)};
    } else {
      first = {uint8_t(2 + other), uint8_t(2 * (2 - index) + other), 0};
      second = {pos, uint8_t(2 + side), 0};
    }
    adjacent.insert(adjacent.end(), first.begin(), first.end());
    adjacent.push_back(index == 1 ? 3 : 2);
    adjacent.insert(adjacent.end(), second.begin(), second.end());
    adjacent.push_back(index == 1 ? 3 : 2);
  }
  t.push_back({"btl_main_query_sAdjacentOpponents", "u8*8", adjacent});
  Bytes pledges;
  for (uint16_t m : kBattlePledgeMoves) pledges.insert(pledges.end(), {uint8_t(m), uint8_t(m >> 8)});
  t.push_back({"btl_svflow_fight_sPledgeMoves", "u16", pledges});
  for (const char *unit : {"btl_adapter", "btl_field", "btl_net", "btl_rec", "btl_server", "btl_vren", "vosk_con"}) {
    Bytes name(32, 0);
    const std::string n = KitUnitFileName(unit);
    std::copy(n.begin(), n.end(), name.begin());
    t.push_back({std::string(unit) + "_sFileName", "u8", name});
  }
}

} // namespace m1kit

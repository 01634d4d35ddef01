// Engine M2's kit: the side and position effects' tables.
#include "m2_kit.h"

namespace m2kit {

void BattleEffectTables(std::vector<Table> &t) {
  // {id, list function}: each effect's id is its row; the functions are the program's.
  auto rows = [](uint32_t count) {
    Bytes b;
    for (uint32_t row = 0; row < count; row++) {
      Add32(b, row);
      Add32(b, 0);
    }
    return b;
  };
  // {id, list function, most layers}: spikes take three, toxic spikes two, the rest one.
  Bytes sides;
  for (uint32_t row = 0; row < 14; row++) {
    Add32(sides, row);
    Add32(sides, 0);
    Add32(sides, row == 6 ? 3 : row == 7 ? 2 : 1);
  }
  t.push_back({"btl_side_effect_sSideEffectEventAddTable", "u32,ptr,u32", sides});
  t.push_back({"btl_pos_effect_sPosEventAddTable", "u32,ptr", rows(5)});
  // The effects' handler lists come from the one binding list, with every
  // other list (kit_battle_moves.cpp).
}

} // namespace m2kit

// Engine M2's kit: the ability tables the ability families read from the
// ROM, by the kit's ability ids (300 + the ability table's row).
#include "m2_kit.h"

namespace m2kit {

// Each absorbed type with its absorbers, 0 ending a row: water (Water
// Absorb, Dry Skin, Storm Drain), electric (Volt Absorb, Motor Drive,
// Lightning Rod), fire (Flash Fire), grass (Sap Sipper).
void BattleAbilityTables(std::vector<Table> &t) {
  const uint16_t rows[4][5] = {
      {10, 375, 373, 398, 0}, {12, 374, 376, 397, 0}, {9, 388, 0, 0, 0}, {11, 450, 0, 0, 0}};
  Bytes b;
  for (const auto &row : rows)
    for (uint16_t v : row) Add16(b, v);
  t.push_back({"btl_ability_absorb_sTypeAbsorbingAbilities", "u16,u16,u16,u16,u16", b});
}

} // namespace m2kit

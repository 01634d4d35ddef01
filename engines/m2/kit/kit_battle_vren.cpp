// Engine M2's kit: typed species for the battle creature's cases, and the
// hide states its semi-invulnerable check walks.
#include "m2_kit.h"

namespace m2kit {

// Species 610 pure flying (weight 0), 611 pure ghost, 612 pure ground and
// 613 flying and fire; all on growth table 0, 614 on a growth table the
// archive doesn't hold (every level needs nothing).
void BattleVrenSpecies(std::vector<Bytes> &members) {
  struct Typed {
    uint32_t number;
    uint8_t type1, type2, growth, baseAttack;
    uint16_t weight;
  } const typed[] = {
      {610, 2, 2, 0, 60, 0}, {611, 7, 7, 0, 50, 15}, {612, 4, 4, 0, 70, 300}, {613, 2, 9, 0, 84, 250}, {614, 0, 0, 9, 40, 10},
  };
  for (const Typed &k : typed) {
    Bytes &r = members[k.number];
    const uint8_t base[6] = {60, k.baseAttack, 55, 50, 65, 60};
    for (int i = 0; i < 6; i++) r[i] = base[i];
    r[6] = k.type1;
    r[7] = k.type2;
    r[18] = 127;  // either sex
    r[20] = 70;
    r[21] = k.growth;
    r[24] = 11;
    r[32] = 1;
    Put16(r, 38, k.weight);
  }
}

// The hide states in the air, under water, under ground and vanished.
void BattleVrenTables(std::vector<Table> &t) { t.push_back({"btl_vren_sSemiInvulnFlags", "u8", Bytes{3, 4, 5, 6}}); }

} // namespace m2kit

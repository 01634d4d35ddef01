// Engine M2's kit: the trainer of the whole trainer battle.
#include "m2_kit.h"

namespace m2kit {

// Trainer 10's second creature (species 3) comes at level 3, so the kit
// lead fells it with one hit of move 280 whatever the roll: 17 HP and a
// defense of 9 against at least 30.
void BattleKitWholeBattle(std::vector<Bytes> &parties) {
  constexpr uint32_t kEntrySize = 16, kLevelAt = 2;  // difficulty, gender and ability, then the level
  Bytes &p = parties[10];
  if (p.size() >= 2 * kEntrySize) Put16(p, kEntrySize + kLevelAt, 3);
}

} // namespace m2kit

// Engine M2's kit: the computer client's item tables, the bag items its
// trainers carry and the AI items of the battle kit's trainers.
#include "m2_kit.h"

namespace m2kit {

// Which item-data field raises which stat stage (X items: attack, defense,
// special attack, special defense, speed, accuracy), and which cures which
// condition (sleep, poison, burn, freeze, paralysis, confusion, attraction),
// in the bag's own field order.
void BattleAITables(std::vector<Table> &t) {
  Bytes x, cure;
  for (uint8_t k = 0; k < 6; k++) {
    x.push_back((uint8_t)(30 + k));
    x.push_back((uint8_t)(1 + k));
  }
  const uint8_t conditions[7] = {2, 5, 4, 3, 1, 6, 7};
  for (uint8_t k = 0; k < 7; k++) {
    cure.push_back((uint8_t)(18 + k));
    cure.push_back(conditions[k]);
  }
  t.push_back({"btl_client_ai_sXItems", "u8,u8", x});
  t.push_back({"btl_client_ai_sCureItems", "u8,u8", cure});
}

// The potion 621 is also the one a trainer's AI heals with (field 41).
void BattleKitAIItems(std::vector<Bytes> &records) { records[621][21] |= 0x04; }

// A trainer's four item slots are what its AI may use in battle. Every kit
// trainer carries items 2, 5, 8 and 11, which have no battle fields and so
// are never used; the battle kit's trainer 10 carries one potion in
// its first slot.
void BattleKitAITrainers(std::vector<Bytes> &data) {
  const uint16_t idle[4] = {2, 5, 8, 11};
  for (Bytes &r : data)
    for (int i = 0; i < 4; i++) {
      r[4 + 2 * i] = (uint8_t)idle[i];
      r[5 + 2 * i] = 0;
    }
  for (uint32_t trainer : {10u}) {
    Bytes &r = data[trainer];
    for (int i = 0; i < 8; i++) r[4 + i] = 0;
    r[4] = 621 & 0xFF;
    r[5] = 621 >> 8;
  }
}

} // namespace m2kit

// Engine M2's kit: the moves that lift, pull down and hit in the air, the
// combination moves and the charge and form moves: their records, which
// the move table's rows give them (300 + the row), and their tables.
#include "m2_kit.h"

namespace m2kit {

namespace {

enum : uint32_t {
  MOVE_THUNDER = 495, MOVE_BLIZZARD = 496, MOVE_SMACK_DOWN = 537, MOVE_TELEKINESIS = 544, MOVE_SKY_DROP = 545,
  MOVE_THUNDER_2 = 547,
  TYPE_FLYING = 2, TYPE_ROCK = 5, TYPE_ELECTRIC = 12, TYPE_PSYCHIC = 13, TYPE_ICE = 14,
  PHYSICAL = 1, SPECIAL = 2,
  QUALITY_CONDITION = 1,
  FLAG_TWO_TURN = 1,
  CONDITION_SPECIAL = 0xFFFF,
};

// A move record: type, effect class, category, power, accuracy, 10 power
// points, one other creature its target, and the move flags.
Bytes Move(uint8_t type, uint8_t quality, uint8_t category, uint8_t power, uint8_t accuracy, uint32_t flags) {
  Bytes r(36, 0);
  r[0] = type;
  r[1] = quality;
  r[2] = category;
  r[3] = power;
  r[4] = accuracy;
  r[5] = 10;
  for (int i = 0; i < 4; i++) r[32 + i] = (uint8_t)(flags >> (8 * i));
  return r;
}

} // namespace

// Sky Drop carries its target a turn before it strikes; Thunder and
// Blizzard miss three times in ten, which the weather changes; Telekinesis
// gives the condition its handler chooses, for three turns.
void BattleKitMoveCombos(std::vector<Bytes> &moves) {
  moves[MOVE_SKY_DROP] = Move(TYPE_FLYING, 0, PHYSICAL, 60, 100, 1u << FLAG_TWO_TURN);
  moves[MOVE_SMACK_DOWN] = Move(TYPE_ROCK, 0, PHYSICAL, 50, 100, 0);
  for (uint32_t m : {(uint32_t)MOVE_THUNDER, (uint32_t)MOVE_THUNDER_2}) moves[m] = Move(TYPE_ELECTRIC, 0, SPECIAL, 110, 70, 0);
  moves[MOVE_BLIZZARD] = Move(TYPE_ICE, 0, SPECIAL, 110, 70, 0);
  moves[MOVE_TELEKINESIS] = Move(TYPE_PSYCHIC, QUALITY_CONDITION, 0, 0, 100, 0);
  moves[MOVE_TELEKINESIS][8] = (uint8_t)CONDITION_SPECIAL;
  moves[MOVE_TELEKINESIS][9] = (uint8_t)(CONDITION_SPECIAL >> 8);
  moves[MOVE_TELEKINESIS][11] = 2;  // a condition of turns, from 3 to 3
  moves[MOVE_TELEKINESIS][12] = 3;
  moves[MOVE_TELEKINESIS][13] = 3;
}

} // namespace m2kit

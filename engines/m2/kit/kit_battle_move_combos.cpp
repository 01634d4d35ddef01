// Engine M2's kit: the moves that lift, pull down and hit in the air, the
// combination moves and the charge and form moves: their records, which
// the move table's rows give them (300 + the row), and their tables.
#include <tuple>

#include "m2_kit.h"

namespace m2kit {

namespace {

enum : uint32_t {
  MOVE_THUNDER = 495, MOVE_BLIZZARD = 496, MOVE_SMACK_DOWN = 537, MOVE_TELEKINESIS = 544, MOVE_SKY_DROP = 545,
  MOVE_THUNDER_2 = 547, MOVE_ROUND = 541,
  MOVE_WATER_PLEDGE = 290, MOVE_FIRE_PLEDGE = 291, MOVE_GRASS_PLEDGE = 292,
  MOVE_FUSION_FLARE = 558, MOVE_FUSION_BOLT = 559,
  ROW_PLEDGE = 253, ROW_FUSION = 256, MOVE_TABLE_ROWS = 258,
  MOVE_CHARGE = 443, MOVE_FOCUS_PUNCH = 459, MOVE_PAY_DAY = 467, MOVE_RELIC_SONG = 549,
  MOVE_ICE_BURN = 552, MOVE_FREEZE_SHOCK = 553, ROW_FREEZE_SHOCK = 251,
  TYPE_FIGHTING = 1, QUALITY_UNCATEGORIZED = 11, TARGET_USER = 7,
  MOVE_SHADOW_FORCE = 362, TYPE_GHOST = 7,
  TYPE_NORMAL = 0, TYPE_FIRE = 9, TYPE_WATER = 10, TYPE_GRASS = 11,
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
  // The pledges, the fusion moves and Round hit one other creature.
  moves[MOVE_WATER_PLEDGE] = Move(TYPE_WATER, 0, SPECIAL, 50, 100, 0);
  moves[MOVE_FIRE_PLEDGE] = Move(TYPE_FIRE, 0, SPECIAL, 50, 100, 0);
  moves[MOVE_GRASS_PLEDGE] = Move(TYPE_GRASS, 0, SPECIAL, 50, 100, 0);
  moves[MOVE_FUSION_FLARE] = Move(TYPE_FIRE, 0, SPECIAL, 100, 100, 0);
  moves[MOVE_FUSION_BOLT] = Move(TYPE_ELECTRIC, 0, PHYSICAL, 100, 100, 0);
  moves[MOVE_ROUND] = Move(TYPE_NORMAL, 0, SPECIAL, 60, 100, 0);
  // Charge acts on its user; Focus Punch and Pay Day hit, Relic Song sings
  // at one creature; Freeze Shock (553, as the program names it) and the
  // other freezing move charge a turn first.
  moves[MOVE_CHARGE] = Move(TYPE_ELECTRIC, QUALITY_UNCATEGORIZED, 0, 0, 100, 0);
  moves[MOVE_CHARGE][20] = TARGET_USER;
  moves[MOVE_FOCUS_PUNCH] = Move(TYPE_FIGHTING, 0, PHYSICAL, 150, 100, 0);
  moves[MOVE_FOCUS_PUNCH][6] = (uint8_t)-3;
  moves[MOVE_PAY_DAY] = Move(TYPE_NORMAL, 0, PHYSICAL, 40, 100, 0);
  moves[MOVE_RELIC_SONG] = Move(TYPE_NORMAL, 0, SPECIAL, 75, 100, 0);
  for (uint32_t m : {(uint32_t)MOVE_FREEZE_SHOCK, (uint32_t)MOVE_ICE_BURN})
    moves[m] = Move(TYPE_ICE, 0, m == MOVE_FREEZE_SHOCK ? PHYSICAL : SPECIAL, 140, 100, 1u << FLAG_TWO_TURN);
  // Shadow Force vanishes for a turn, then strikes.
  moves[MOVE_SHADOW_FORCE] = Move(TYPE_GHOST, 0, PHYSICAL, 120, 100, 1u << FLAG_TWO_TURN);
  moves[MOVE_TELEKINESIS] = Move(TYPE_PSYCHIC, QUALITY_CONDITION, 0, 0, 100, 0);
  moves[MOVE_TELEKINESIS][8] = (uint8_t)CONDITION_SPECIAL;
  moves[MOVE_TELEKINESIS][9] = (uint8_t)(CONDITION_SPECIAL >> 8);
  moves[MOVE_TELEKINESIS][11] = 2;  // a condition of turns, from 3 to 3
  moves[MOVE_TELEKINESIS][12] = 3;
  moves[MOVE_TELEKINESIS][13] = 3;
}

// The three pledge rows hold the kit's pledge moves, which the server's list
// names; the fusion rows and the first Freeze Shock row the moves their
// handlers name. Water with fire
// makes a rainbow (effect 1), fire with grass a sea of fire (2), grass with
// water a swamp (3).
void BattleMoveComboTables(std::vector<Table> &t) {
  for (Table &table : t) {
    if (table.name != "btl_move_event_sMoveEventAddTable" || table.bytes.size() < MOVE_TABLE_ROWS * 8) continue;
    const auto set = [&](uint32_t row, uint32_t move) {
      for (int i = 0; i < 4; i++) table.bytes[row * 8 + i] = (uint8_t)(move >> (8 * i));
    };
    for (uint32_t i = 0; i < 3; i++) set(ROW_PLEDGE + i, MOVE_WATER_PLEDGE + i);
    set(ROW_FUSION, MOVE_FUSION_FLARE);
    set(ROW_FUSION + 1, MOVE_FUSION_BOLT);
    set(ROW_FREEZE_SHOCK, MOVE_FREEZE_SHOCK);
  }
  Bytes combos;
  for (auto [a, b, effect] : {std::tuple<uint32_t, uint32_t, uint32_t>{MOVE_FIRE_PLEDGE, MOVE_WATER_PLEDGE, 1},
                              {MOVE_GRASS_PLEDGE, MOVE_FIRE_PLEDGE, 2},
                              {MOVE_WATER_PLEDGE, MOVE_GRASS_PLEDGE, 3}}) {
    Add16(combos, (uint16_t)a);
    Add16(combos, (uint16_t)b);
    Add32(combos, effect);
  }
  t.push_back({"btl_move_combo_sPledgeCombos", "u16*2,u32", combos});
}

} // namespace m2kit

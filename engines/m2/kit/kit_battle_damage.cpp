// Engine M2's kit: the damage rules' tables, the battle kit's moves and its
// trainer.
#include "m2_kit.h"

namespace m2kit {

namespace {
// A move record: type, effect class, category, power, accuracy, power
// points, no critical stage.
Bytes Move(uint8_t type, uint8_t effectClass, uint8_t category, uint8_t power, uint8_t pp) {
  Bytes r(36, 0);
  r[0] = type;
  r[1] = effectClass;
  r[2] = category;
  r[3] = power;
  r[4] = 100;
  r[5] = pp;
  return r;
}
} // namespace

// The hit count of a 2-5 hit move: 2 below 35, 3 below 70, 4 below 85,
// else 5. The stat stages 0-12: 2/8 up to 8/2.
void BattleDamageTables(std::vector<Table> &t) {
  t.push_back({"MULTI_HIT_CHANCES", "u8", Bytes{0, 0, 35, 70, 85, 100}});
  Bytes stages;
  for (uint32_t s = 0; s < 13; s++) {
    stages.push_back((uint8_t)(s < 6 ? 2 : s - 4));
    stages.push_back((uint8_t)(s < 6 ? 8 - s : 2));
  }
  t.push_back({"STAT_STAGE_RATIOS", "u8", stages});
  // The damage displays' commands in the server's format table: the low
  // nibble the argument count, the whole byte the encoding.
  for (Table &f : t) {
    if (f.name != "btl_server_cmd_sCmdFormats") continue;
    f.bytes[45] = 38;  // damage record: target, attacker, its position, type; move and damage
    f.bytes[51] = 19;  // damage display: count, kind, move; the ids follow, a byte each
    f.bytes[84] = 67;  // substitute hit: creature, effectiveness, move
  }
}

// The battle kit's moves: every move with power is physical unless given
// here; 280 physical of type 1 (the kit lead's own), 281 special of type
// 10, 282 a status move, 283 a special drain of half the damage, 284 a
// status move healing half the maximum, 285 a physical move of 2-5 hits,
// 286 a physical one-hit knockout of accuracy 30, 287 physical of type 4
// (ground, species 612's own); all power 40 but 283 (20), 285 (15) and 286
// (0), accuracy 100 but 286.
void BattleKitMoves(std::vector<Bytes> &moves) {
  // Every other move with power is physical, so a battle of the kit's
  // creatures deals damage and ends.
  for (Bytes &m : moves)
    if (m.size() > 3 && m[3] && !m[2]) m[2] = 1;
  moves[280] = Move(1, 0, 1, 40, 35);
  moves[281] = Move(10, 0, 2, 40, 25);
  moves[282] = Move(0, 0, 0, 0, 40);
  moves[283] = Move(11, 8, 2, 20, 25);
  moves[283][18] = 50;
  moves[284] = Move(0, 0, 0, 0, 10);
  moves[284][19] = 50;
  moves[285] = Move(0, 0, 1, 15, 20);
  moves[285][7] = 5 << 4 | 2;
  moves[286] = Move(0, 0, 1, 0, 5);
  moves[286][4] = 30;
  moves[287] = Move(4, 0, 1, 40, 35);
}

// Trainer 10: species 29 at level 10 (none of its types halves the kit
// lead's move 280), then species 3 (at level 3: kit_battle_trainer.cpp), both
// of difficulty 0 knowing move 281. He fights alone (battle type 0, where
// the record's format 1 would give 1, a pair): the field's trainer at
// (20, 1) is he, and a pair's sight wants his partner on the map.
void BattleKitTrainers(std::vector<Bytes> &data, std::vector<Bytes> &parties, Bytes (*record)(uint8_t, uint8_t, uint8_t, uint8_t),
                       Bytes (*entry)(uint8_t, uint8_t, uint8_t, uint32_t, uint32_t, uint32_t, std::initializer_list<uint32_t>)) {
  data[10] = record(1, 0, 2, 0);
  data[10][2] = 0;
  parties[10] = entry(1, 0, 0, 10, 29, 0, {281, 0, 0, 0});
  const Bytes second = entry(1, 0, 0, 12, 3, 0, {281, 0, 0, 0});
  parties[10].insert(parties[10].end(), second.begin(), second.end());
  // Trainer 11: one species 3 (pure poison, which ground hits double) at
  // level 12, slower than a level-20 species 612 and with HP enough to take
  // a hit of move 287 that is not critical; of difficulty 0 knowing 281.
  data[11] = record(1, 0, 1, 0);
  parties[11] = entry(1, 0, 0, 12, 3, 0, {281, 0, 0, 0});
  // Trainer 13, the one-turn trainer: one species 3 at level 3 knowing 281,
  // which the kit lead fells with one hit of move 280 whatever the roll, and
  // outruns.
  data[13] = record(1, 0, 1, 0);
  parties[13] = entry(1, 0, 0, 3, 3, 0, {281, 0, 0, 0});
}

} // namespace m2kit

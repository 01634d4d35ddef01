// Engine M2's kit: the status moves' tables and the moves their handlers are
// tried on. The move table gives a row the move 300 + the row, so the
// archive grows to hold the rows' moves.
#include "m2_kit.h"

namespace m2kit {

namespace {

enum : uint32_t {
  MOVE_ENDURE = 320, MOVE_PROTECT = 333, MOVE_PROTECT_2 = 334, MOVE_FEINT = 361,
  MOVE_WIDE_GUARD = 514, MOVE_QUICK_GUARD = 542,
  MOVE_REFLECT = 386, MOVE_LIGHT_SCREEN = 560, MOVE_TAILWIND = 390,
  MOVE_SNORE = 312, MOVE_LAST_RESORT = 387, MOVE_FAKE_OUT = 322, MOVE_SUCKER_PUNCH = 376, MOVE_DESTINY_BOND = 368, MOVE_SPIKES = 401, MOVE_STEALTH_ROCK = 403,
  MOVE_ENCORE = 354, MOVE_TAUNT = 365, MOVE_TORMENT = 394, MOVE_SPITE = 382, MOVE_IMPRISON = 395, MOVE_GRAVITY = 396,
  MOVE_REST = 383, MOVE_BELLY_DRUM = 367, MOVE_ACUPRESSURE = 344, MOVE_SPLASH = 335, MOVE_HEAL_BELL = 380,
  MOVE_LAST = MOVE_LIGHT_SCREEN,
  QUALITY_UNCATEGORIZED = 11, TARGET_USER = 7, TARGET_OWN_SIDE = 10, TARGET_OPPOSING_SIDE = 11,
  FLAG_PROTECTABLE = 3,
};

// A move record: type, effect class, category, power, accuracy 100, power
// points, priority, target kind and the move flags.
Bytes Move(uint8_t quality, uint8_t category, uint8_t power, int8_t priority, uint8_t target, uint32_t flags) {
  Bytes r(36, 0);
  r[1] = quality;
  r[2] = category;
  r[3] = power;
  r[4] = 100;
  r[5] = 10;
  r[6] = (uint8_t)priority;
  r[20] = target;
  for (int i = 0; i < 4; i++) r[32 + i] = (uint8_t)(flags >> (8 * i));
  return r;
}

} // namespace

// Protect's chain goes on through both protection rows, Endure and the two
// side guards; a chain of 1 succeeds one time in 2, of 2 in 4, then in 8.
void BattleMoveStatusTables(std::vector<Table> &t) {
  Bytes chain;
  for (uint32_t m : {MOVE_PROTECT, MOVE_PROTECT_2, MOVE_ENDURE, MOVE_WIDE_GUARD, MOVE_QUICK_GUARD}) Add16(chain, m);
  t.push_back({"btl_move_protect_sProtectMoves", "u16", chain});
  t.push_back({"btl_move_protect_sProtectFailChance", "u8", Bytes{1, 2, 4, 8, 8, 8, 8, 8, 8, 8}});
  // Tri Attack's paralysis, burn and freeze; Encore cannot force itself,
  // Protect or the kit's plain status move 282 (the rest of the list unused).
  Bytes tri;
  for (uint32_t c : {1u, 4u, 3u}) Add32(tri, c);
  t.push_back({"btl_move_condition_sTriAttackStatuses", "u32", tri});
  Bytes encore;
  for (uint32_t m : {(uint32_t)MOVE_ENCORE, (uint32_t)MOVE_PROTECT, 282u, 0u, 0u, 0u}) Add16(encore, m);
  t.push_back({"btl_rule_lists_sEncoreExcludedMoves", "u16", encore});
  // Acupressure's attack, defence, special attack, special defence, speed,
  // accuracy and evasion.
  Bytes acupressure;
  for (uint32_t s = 1; s <= 7; s++) Add32(acupressure, s);
  t.push_back({"btl_move_self_sAcupressureStats", "u32", acupressure});
}

// Protect and Endure act on their user first of all; Feint is a physical
// hit of power 30 that comes early and would be stopped by protection. The
// screens, shields and wind (386, 388-390, 560) act on their user's side,
// the hazards (401-403) on the opposing one, naming no creature.
void BattleKitMoveStatusMoves(std::vector<Bytes> &moves) {
  if (moves.size() <= MOVE_LAST) moves.resize(MOVE_LAST + 1, Bytes(36, 0));
  for (uint32_t m : {MOVE_PROTECT, MOVE_PROTECT_2, MOVE_ENDURE}) moves[m] = Move(QUALITY_UNCATEGORIZED, 0, 0, 4, TARGET_USER, 0);
  moves[MOVE_FEINT] = Move(0, 1, 30, 2, 0, 1u << FLAG_PROTECTABLE);
  for (uint32_t m : {(uint32_t)MOVE_REFLECT, 388u, 389u, (uint32_t)MOVE_TAILWIND, (uint32_t)MOVE_LIGHT_SCREEN})
    moves[m] = Move(QUALITY_UNCATEGORIZED, 0, 0, 0, TARGET_OWN_SIDE, 0);
  // Snore, Last Resort and Fake Out hit one other creature for 20; Sucker
  // Punch for 40; Destiny Bond acts on its user.
  for (uint32_t m : {MOVE_SNORE, MOVE_LAST_RESORT, MOVE_FAKE_OUT}) moves[m] = Move(0, 1, 20, 0, 0, 0);
  moves[MOVE_SUCKER_PUNCH] = Move(0, 1, 40, 1, 0, 0);
  moves[MOVE_DESTINY_BOND] = Move(QUALITY_UNCATEGORIZED, 0, 0, 0, TARGET_USER, 0);
  // Taunt, Torment, Encore and Spite name one other creature; Imprison, Gravity,
  // Rest, Belly Drum, Acupressure, Splash and Heal Bell their user.
  for (uint32_t m : {MOVE_ENCORE, MOVE_TAUNT, MOVE_TORMENT, MOVE_SPITE}) moves[m] = Move(QUALITY_UNCATEGORIZED, 0, 0, 0, 0, 0);
  for (uint32_t m : {MOVE_IMPRISON, MOVE_GRAVITY, MOVE_REST, MOVE_BELLY_DRUM, MOVE_ACUPRESSURE, MOVE_SPLASH, MOVE_HEAL_BELL})
    moves[m] = Move(QUALITY_UNCATEGORIZED, 0, 0, 0, TARGET_USER, 0);
  for (uint32_t m = MOVE_SPIKES; m <= MOVE_STEALTH_ROCK; m++)
    moves[m] = Move(QUALITY_UNCATEGORIZED, 0, 0, 0, TARGET_OPPOSING_SIDE, 0);
}

} // namespace m2kit

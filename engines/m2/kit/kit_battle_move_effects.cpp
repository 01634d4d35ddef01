// Engine M2's kit: the moves the field, side, lingering and switching move
// handlers are tried on. The move table gives a row the move 300 + the row.
#include "m2_kit.h"

namespace m2kit {

namespace {

enum : uint32_t {
  QUALITY_DAMAGE = 0, QUALITY_CONDITION = 1, QUALITY_DAMAGE_CONDITION = 4, QUALITY_FIELD = 10,
  QUALITY_UNCATEGORIZED = 11,
  TARGET_OTHER = 0, TARGET_USER = 7, TARGET_USER_AND_FOE = 8, TARGET_OWN_SIDE = 10,
  COND_BIND = 8, COND_IDENTIFIED = 17, COND_LEECH_SEED = 18, COND_PERISH_SONG = 20,
  KIND_PERMANENT = 1, KIND_TURNS = 2,
  FLAG_PASSES_SUBSTITUTE = 13,
};

// A move record: type, effect class, category, power, accuracy 100, 10
// power points, priority, target kind and the move flags.
Bytes Move(uint8_t quality, uint8_t category, uint8_t power, uint8_t target, uint32_t flags = 0, int8_t priority = 0) {
  Bytes r(36, 0);
  r[0] = category ? 1 : 0;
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

// The condition a move gives, its chance and its value's kind and turns.
Bytes WithCondition(Bytes r, uint32_t condition, uint8_t chance, uint8_t kind, uint8_t least = 0, uint8_t most = 0) {
  r[8] = (uint8_t)condition;
  r[9] = (uint8_t)(condition >> 8);
  r[10] = chance;
  r[11] = kind;
  r[12] = least;
  r[13] = most;
  return r;
}

} // namespace

// The rooms and the sports (440-442, 521, 522) are field-effect moves;
// Lucky Chant (498) and the guards (514, 542, coming early) act on their
// user's side; Defog (438) names one other creature and passes a
// substitute; Brick Break (439) and both Rapid Spin rows (484, 485) are
// physical hits of power 40 of the kit lead's type; Substitute (164) acts
// on its user.
void BattleKitMoveEffectMoves(std::vector<Bytes> &moves) {
  if (moves.size() < 561) moves.resize(561, Bytes(36, 0));
  moves[164] = Move(QUALITY_UNCATEGORIZED, 0, 0, TARGET_USER);
  for (uint32_t m : {440u, 441u, 442u, 521u, 522u}) moves[m] = Move(QUALITY_FIELD, 0, 0, TARGET_OWN_SIDE);
  moves[498] = Move(QUALITY_UNCATEGORIZED, 0, 0, TARGET_OWN_SIDE);
  for (uint32_t m : {514u, 542u}) moves[m] = Move(QUALITY_UNCATEGORIZED, 0, 0, TARGET_OWN_SIDE, 0, 3);
  moves[438] = Move(QUALITY_UNCATEGORIZED, 0, 0, TARGET_OTHER, 1u << FLAG_PASSES_SUBSTITUTE);
  for (uint32_t m : {439u, 484u, 485u}) moves[m] = Move(QUALITY_DAMAGE, 1, 40, TARGET_OTHER);
  // Wish, the sacrifices and Aqua Ring (497, 448, 449, 447) name no
  // creature; Future Sight and Doom Desire (463, 464) are special hits of
  // power 40; the binding rows and Whirlpool (477-483) hits of power 20
  // that always bind for 4 or 5 turns; Leech Seed, Foresight and Miracle
  // Eye (445, 499-501) give their condition to one other creature, the two
  // eyes past a substitute; Perish Song (444) sings to its user and its
  // foe for 3 turns.
  for (uint32_t m : {447u, 448u, 449u, 497u}) moves[m] = Move(QUALITY_UNCATEGORIZED, 0, 0, TARGET_OWN_SIDE);
  for (uint32_t m : {463u, 464u}) moves[m] = Move(QUALITY_DAMAGE, 2, 40, TARGET_OTHER);
  for (uint32_t m = 477; m <= 483; m++)
    moves[m] = WithCondition(Move(QUALITY_DAMAGE_CONDITION, m == 483 ? 2 : 1, 20, TARGET_OTHER), COND_BIND, 100,
                             KIND_TURNS, 4, 5);
  moves[445] = WithCondition(Move(QUALITY_CONDITION, 0, 0, TARGET_OTHER), COND_LEECH_SEED, 0, KIND_PERMANENT);
  for (uint32_t m : {499u, 500u, 501u})
    moves[m] = WithCondition(Move(QUALITY_CONDITION, 0, 0, TARGET_OTHER, 1u << FLAG_PASSES_SUBSTITUTE), COND_IDENTIFIED,
                             0, KIND_PERMANENT);
  moves[444] = WithCondition(Move(QUALITY_CONDITION, 0, 0, TARGET_USER_AND_FOE), COND_PERISH_SONG, 0, KIND_TURNS, 3, 3);
  // Both U-turn rows and both Circle Throw rows (472, 513, 533, 534) are
  // physical hits of power 20; Teleport, Baton Pass and Ally Switch (471,
  // 473, 543) name no creature; After You and Quash (539, 540) one other.
  for (uint32_t m : {472u, 513u, 533u, 534u}) moves[m] = Move(QUALITY_DAMAGE, 1, 20, TARGET_OTHER);
  for (uint32_t m : {471u, 473u, 543u}) moves[m] = Move(QUALITY_UNCATEGORIZED, 0, 0, TARGET_OWN_SIDE);
  for (uint32_t m : {539u, 540u}) moves[m] = Move(QUALITY_UNCATEGORIZED, 0, 0, TARGET_OTHER);
}

} // namespace m2kit

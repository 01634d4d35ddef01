// Engine M2's kit: the moves the stat, held-item and restriction families'
// handlers are tried on through a turn. The move table gives a row the move
// 300 + the row.
#include "m2_kit.h"

namespace m2kit {

namespace {

enum : uint32_t {
  MOVE_STOCKPILE = 460, MOVE_SPIT_UP = 461, MOVE_SWALLOW = 462, MOVE_THIEF = 430, MOVE_FLING = 476,
  MOVE_WORRY_SEED = 419, MOVE_DISABLE = 429,
  ITEM_THROWABLE = 620, BERRY_GIFT = 150,
  QUALITY_DAMAGE = 0, QUALITY_RECOVER = 3, QUALITY_UNCATEGORIZED = 11,
  CATEGORY_STATUS = 0, CATEGORY_PHYSICAL = 1, CATEGORY_SPECIAL = 2,
  TARGET_OTHER = 0, TARGET_USER = 7, TARGET_OWN_SIDE = 10,
};

// A move record of type 0: effect class, category, power, accuracy 100, 10
// power points and the target kind.
Bytes Move(uint8_t quality, uint8_t category, uint8_t power, uint8_t target) {
  Bytes r(36, 0);
  r[1] = quality;
  r[2] = category;
  r[3] = power;
  r[4] = 100;
  r[5] = 10;
  r[20] = target;
  return r;
}

} // namespace

// Stockpile names no creature, so it acts on the uncategorized move without
// a target; Spit Up is a special hit whose power its handler gives (the 1
// here only marks it damaging); Swallow heals its user.
void BattleKitMoveStatMoves(std::vector<Bytes> &moves) {
  if (moves.size() <= MOVE_SWALLOW) moves.resize(MOVE_SWALLOW + 1, Bytes(36, 0));
  moves[MOVE_STOCKPILE] = Move(QUALITY_UNCATEGORIZED, CATEGORY_STATUS, 0, TARGET_OWN_SIDE);
  moves[MOVE_SPIT_UP] = Move(QUALITY_DAMAGE, CATEGORY_SPECIAL, 1, TARGET_OTHER);
  moves[MOVE_SWALLOW] = Move(QUALITY_RECOVER, CATEGORY_STATUS, 0, TARGET_USER);
  // Thief is a physical hit of 40; Fling one whose power its item gives.
  moves[MOVE_THIEF] = Move(QUALITY_DAMAGE, CATEGORY_PHYSICAL, 40, TARGET_OTHER);
  moves[MOVE_FLING] = Move(QUALITY_DAMAGE, CATEGORY_PHYSICAL, 1, TARGET_OTHER);
  // Worry Seed and Disable act on one other creature.
  for (uint32_t m : {MOVE_WORRY_SEED, MOVE_DISABLE}) moves[m] = Move(QUALITY_UNCATEGORIZED, CATEGORY_STATUS, 0, TARGET_OTHER);
}

// Item 620 can be flung with power 30 and does nothing more; berry 150 is
// flung with power 10 and acts on its target (fling effect 1), and gives
// Natural Gift power 80 of type 9. Other items can't be flung (power 0).
void BattleKitMoveStatItems(std::vector<Bytes> &records) {
  records[ITEM_THROWABLE][6] = 30;  // parameter 10
  Bytes &berry = records[BERRY_GIFT];
  berry[5] = 1;   // parameter 9
  berry[6] = 10;  // parameter 10
  berry[7] = 80;  // parameter 11
  berry[8] = (uint8_t)((berry[8] & ~0x1F) | 9);  // parameter 12, the low 5 bits
}

} // namespace m2kit

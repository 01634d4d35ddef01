// Move records, read member by member.
#include "e/move_data.h"

#include <cstring>

#include "e/varc.h"

namespace QZ_NS {

namespace {
enum : u32 { MAX_BOOSTS = 3 };
} // namespace

// The records lie back to back from member 0; each is read as its own
// member, so a short archive leaves zeros rather than reading past it.
void LoadMoveTbl(MoveTbl *dest) {
  for (u32 m = 0; m < MOVE_TABLE_MOVES; m++) LoadMoveEntry(m, &dest[m]);
}

void LoadMoveEntry(u32 move, MoveTbl *dest) {
  std::memset(dest, 0, sizeof *dest);
  const u32 size = GetVarcMemberSizeByIdPair(MOVE_ARCHIVE, move);
  if (size == 0) return;
  ReadFromVarcMemberByIdPair(dest, MOVE_ARCHIVE, move, 0, size < sizeof *dest ? size : (u32)sizeof *dest);
}

u32 GetMoveTblAttr(const MoveTbl *r, u32 attribute) {
  switch (attribute) {
    case MOVE_ATTR_EFFECT: return r->effect;
    case MOVE_ATTR_CATEGORY: return r->category;
    case MOVE_ATTR_POWER: return r->power;
    case MOVE_ATTR_TYPE: return r->type;
    case MOVE_ATTR_ACCURACY: return r->accuracy;
    case MOVE_ATTR_PP: return r->pp;
    case MOVE_ATTR_EFFECT_CHANCE: return r->effectChance;
    case MOVE_ATTR_TARGET: return r->target;
    case MOVE_ATTR_PRIORITY: return (u32)(s32)r->priority;
    case MOVE_ATTR_FLAGS: return r->flags;
    case MOVE_ATTR_CONTEST_EFFECT: return r->contestEffect;
    case MOVE_ATTR_CONTEST_TYPE: return r->contestType;
    default: return 0;
  }
}

u32 GetMoveAttr(u32 move, u32 attribute) {
  MoveTbl r;
  LoadMoveEntry(move, &r);
  return GetMoveTblAttr(&r, attribute);
}

u32 GetMoveMaxPP(u32 move, u32 boosts) {
  if (boosts > MAX_BOOSTS) boosts = MAX_BOOSTS;
  const u32 base = GetMoveAttr(move, MOVE_ATTR_PP);
  return base + base * 20 * boosts / 100;
}

} // namespace QZ_NS

// Position effects: what waits at one battle position and acts later (a
// wish, two sacrifices, a delayed attack, the baton pass), each removing
// itself once it has acted.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

enum : u32 {
  POS_WISH = 0,
  POS_LUNAR_DANCE = 1,
  POS_HEALING_WISH = 2,
  POS_FUTURE_SIGHT = 3,
  POS_BATON_PASS = 4,
  BTL_POS_EFFECTS = 5,
  BTL_POS_EFFECT_PARAMS = 4,  // work words 0-3; word 6 holds the user
};

// Registers the effect at the position for the user with its parameters (at
// most 4 are kept); false when the position already holds it, or the effect
// or position is past its table.
BOOL PosEventAdd(u32 effect, u32 pos, u32 user, const u32 *params, u32 count);
// Whether no factor of the effect is registered at the position.
BOOL IsPosEffectFreeCore(u32 effect, u32 pos);
// Whether the position holds the effect, despite the name: the trainer AI's
// waiting-attack test relies on this answer.
BOOL IsPosEffectFree(u32 effect, u32 pos);

} // namespace QZ_NS

// Evolution rules: the first of a species' seven methods that matches the
// trigger names the target.
#include "f/evolution.h"
#include "f/heap.h"
#include "f/item.h"
#include "f/party.h"
#include "f/rtc.h"
#include "f/species_data.h"
#include "f/voskel.h"
#include "f/voskel_moves.h"
#include "f/voskel_traits.h"

namespace QZ_NS {

namespace {
// The two 64s are unrelated: one is compared with the held item's hold effect, the other with the
// species id.
constexpr u32 FRIENDSHIP_TO_EVOLVE = 220, HOLD_EFFECT_NO_EVOLVE = 64, SPECIES_IGNORING_HOLD = 64,
              EVOLUTION_HEAP = 0, LAST_SPECIES = 493,
              VALUE_CONDITION2 = VOSKEL_VALUE_CONDITION1 + 1;
// VALUE_CONDITION2 is derived by adding 1 to its neighbour's id, so a reordered id list would
// silently read another field. The assert stops the build instead.
static_assert(VOSKEL_VALUE_FRIENDSHIP == 9 && VALUE_CONDITION2 == 20 && VOSKEL_VALUE_GENDER == 111 &&
                  VOSKEL_VALUE_LEVEL == 161 && VOSKEL_VALUE_ATTACK == 165 && VOSKEL_VALUE_DEFENSE == 166,
              "the field ids the methods read");
} // namespace

void LoadSpeciesEvolutions(u32 species, SpeciesEvolutions *list) {
  VoskelData_ReadMember(VARC_EVOLUTIONS, species, list, sizeof *list);
}

static u32 Value(Voskel *zuz, u32 id) { return Voskel_GetValue(zuz, id, nullptr); }

// The level-up methods: the target, or 0 with the result type of method 14.
static u16 LevelUpTarget(Party *party, Voskel *zuz, const EvolutionEntry &e, u32 level, u32 friendship,
                         u32 heldItem, u32 personality, u32 condition2, u16 extra, u32 *type) {
  const BOOL night = IsNight();
  // The meaning of the parameter depends on the method: a level, an item, a move, a species or a
  // condition threshold.
  const u32 p = e.param;
  BOOL match = FALSE;
  switch (e.method) {
  case 1: match = friendship >= FRIENDSHIP_TO_EVOLVE; break;
  case 2: match = friendship >= FRIENDSHIP_TO_EVOLVE && !night; break;
  case 3: match = friendship >= FRIENDSHIP_TO_EVOLVE && night; break;
  case 4:
  case 13: match = level >= p; break;
  // Methods 8, 9 and 10 split on attack above, equal to or below defense, so at a sufficient level
  // exactly one of them matches.
  case 8: match = level >= p && Value(zuz, VOSKEL_VALUE_ATTACK) > Value(zuz, VOSKEL_VALUE_DEFENSE); break;
  case 9: match = level >= p && Value(zuz, VOSKEL_VALUE_ATTACK) == Value(zuz, VOSKEL_VALUE_DEFENSE); break;
  case 10: match = level >= p && Value(zuz, VOSKEL_VALUE_ATTACK) < Value(zuz, VOSKEL_VALUE_DEFENSE); break;
  // The last decimal digit of the upper 16 bits decides: an upper half of 23 gives 3 and takes
  // method 11, while 27 gives 7 and takes method 12.
  case 11: match = level >= p && (personality >> 16) % 10 < 5; break;
  case 12: match = level >= p && (personality >> 16) % 10 >= 5; break;
  // Returning 0 lets the caller's loop go on. If no later entry matches, the caller sees target 0
  // with type 14.
  case 14: *type = 14; return 0;
  case 15: match = condition2 >= p; break;
  case 18: match = heldItem == p && !night; break;
  case 19: match = heldItem == p && night; break;
  case 20: match = Voskel_HasMove(zuz, (u16)p); break;
  case 21: match = party && Party_HasSpecies(party, (u16)p); break;
  case 22: match = Value(zuz, VOSKEL_VALUE_GENDER) == GENDER_MALE && level >= p; break;
  case 23: match = Value(zuz, VOSKEL_VALUE_GENDER) == GENDER_FEMALE && level >= p; break;
  // These three compare the caller's extra value with the method number itself; the entry's
  // parameter plays no part.
  case 24:
  case 25:
  case 26: match = extra == e.method; break;
  default: break;
  }
  // The type stays untouched here, so a 14 stored by an earlier entry survives.
  if (!match) return 0;
  *type = e.method;
  return e.target;
}

// Returns 0 when nothing matches, and may then leave *resultType unwritten, so a caller that reads
// it must set it beforehand.
u16 Voskel_GetEvolutionTargetSpecies(Party *party, Voskel *zuz, u8 trigger, u16 extra, u32 *resultType) {
  const u32 species = Value(zuz, VOSKEL_VALUE_SPECIES);
  const u32 heldItem = Value(zuz, VOSKEL_VALUE_HELD_ITEM);
  const u32 personality = Value(zuz, VOSKEL_VALUE_PERSONALITY);
  const u32 condition2 = Value(zuz, VALUE_CONDITION2);
  const u32 holdEffect = (u32)Item_LoadParam((u16)heldItem, ITEM_PARAM_HOLD_EFFECT, EVOLUTION_HEAP);
  // The held item blocks level-up, trade and the plain item trigger; only EVO_TRIGGER_ITEM_ALWAYS
  // gets past it.
  if (species != SPECIES_IGNORING_HOLD && holdEffect == HOLD_EFFECT_NO_EVOLVE && trigger != EVO_TRIGGER_ITEM_ALWAYS)
    return 0;
  u32 local = 0;
  u32 *type = resultType ? resultType : &local;
  // From here on, each path must reach the Heap_Free at the end; a return inside the switch would
  // leak the list.
  SpeciesEvolutions *list = (SpeciesEvolutions *)Heap_AllocAtEnd(EVOLUTION_HEAP, sizeof(SpeciesEvolutions));
  if (!list) return 0;
  LoadSpeciesEvolutions(species, list);
  u16 target = 0;
  switch (trigger) {
  case EVO_TRIGGER_LEVEL_UP: {
    const u32 level = Value(zuz, VOSKEL_VALUE_LEVEL), friendship = Value(zuz, VOSKEL_VALUE_FRIENDSHIP);
    for (const EvolutionEntry &e : list->entries) {
      // A target past the last species evolves into nothing.
      if (e.target > LAST_SPECIES) continue;
      // Entry order is priority: the first nonzero target ends the search.
      target = LevelUpTarget(party, zuz, e, level, friendship, heldItem, personality, condition2, extra, type);
      if (target) break;
    }
    break;
  }
  case EVO_TRIGGER_TRADE:
    for (const EvolutionEntry &e : list->entries) {
      if (e.target > LAST_SPECIES) continue;
      if (e.method == 5 || (e.method == 6 && heldItem == e.param)) {
        *type = e.method;
        target = e.target;
        break;
      }
    }
    break;
  case EVO_TRIGGER_ITEM:
  case EVO_TRIGGER_ITEM_ALWAYS:
    for (const EvolutionEntry &e : list->entries) {
      // For the item triggers, extra is the id of the item being used.
      if (e.target > LAST_SPECIES || e.param != extra) continue;
      const u32 gender = Value(zuz, VOSKEL_VALUE_GENDER);
      // An item evolution reports type 0, not its method number, so callers must judge success by
      // the target.
      if (e.method == 7 || (e.method == 16 && gender == GENDER_MALE) || (e.method == 17 && gender == GENDER_FEMALE)) {
        *type = 0;
        target = e.target;
        break;
      }
    }
    break;
  default: break;
  }
  Heap_Free(list);
  return target;
}

} // namespace QZ_NS

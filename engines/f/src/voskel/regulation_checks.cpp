// Regulation checks: the first failing rule makes a creature ineligible; a
// party passes when some team of the rule's size keeps every rule.
#include "f/regulation_checks.h"
#include "f/battle_regulation.h"
#include "f/party.h"
#include "f/services.h"
#include "f/species_data.h"
#include "f/voskel.h"
#include "f/voskel_traits.h"
#include "f/voskzuv_data.h"

namespace QZ_NS {

namespace {
// Judges creatures against a battle's rules at three levels: one creature, a selection the player
// made, and a whole party. Both party-level checks rely on BattleRegulation_ValidateVoskel for the
// single creature and then add the rules that concern several at once. They answer with a
// REGULATION code, where the order of the tests decides which failure is named. A null regulation
// means no rules, so everything passes; that test must come first because the later steps read
// rule values from it.
static_assert(VOSKEL_VALUE_SPECIES == 5 && VOSKEL_VALUE_HELD_ITEM == 6 && VOSKEL_VALUE_IS_EGG == 76 &&
                  VOSKEL_VALUE_LEVEL == 161,
              "the field ids the checks read");
// Brings the weight rule to the scale of the weight data: a rule of 50 is compared as 500.
constexpr u32 WEIGHT_SCALE = 10;
} // namespace

static int Rule(const BattleRegulation *regulation, u32 id) { return BattleRegulation_GetRuleValue(regulation, id); }
static u32 Value(Voskel *zuz, u32 id) { return Voskel_GetValue(zuz, id, nullptr); }

// A bound: positive is a minimum, negative its absolute value a maximum.
static bool OutsideBound(int bound, s32 value) {
  // With a bound of 20, 19 is outside and 20 is not; with -20, 21 is outside and 20 is not. A
  // bound of 0 excludes nothing.
  return (bound > 0 && value < bound) || (bound < 0 && value > -bound);
}

BOOL BattleRegulation_ValidateVoskel(const BattleRegulation *regulation, Voskel *zuz, HeightWeightData *heightWeight) {
  if (!regulation) return TRUE;
  const u32 species = Value(zuz, VOSKEL_VALUE_SPECIES);
  if ((int)Value(zuz, VOSKEL_VALUE_LEVEL) > Rule(regulation, REGULATION_RULE_MAX_LEVEL)) return FALSE;
  if (Value(zuz, VOSKEL_VALUE_IS_EGG)) return FALSE;
  // With the rule at 0 a creature must be its own base species. Voskel_GetBaseSpeciesForBattle
  // lets a few species count as their own base here.
  if (Rule(regulation, REGULATION_RULE_EVOLVED) == 0 && species != Voskel_GetBaseSpeciesForBattle(species))
    return FALSE;
  // A rule of 0 skips the test, so the height data is read only when there is a limit.
  if (const int height = Rule(regulation, REGULATION_RULE_HEIGHT))
    if (OutsideBound(height, Voskzuv_HeightWeightData_Height(heightWeight, species))) return FALSE;
  if (const int weight = Rule(regulation, REGULATION_RULE_WEIGHT) * (int)WEIGHT_SCALE)
    if (OutsideBound(weight, Voskzuv_HeightWeightData_Weight(heightWeight, species))) return FALSE;
  if (Rule(regulation, REGULATION_RULE_BANNED) == 0 && Voskel_IsBannedFromBattleFrontier(zuz)) return FALSE;
  return TRUE;
}

// Each selection byte is a party slot plus one, with 0 for an unused place: 3 picks slot 2. The
// failures are looked for in a fixed order: count, eligibility, total level, species, items.
int BattleRegulation_ValidatePartySelection(const BattleRegulation *regulation, Party *party,
                                            HeightWeightData *heightWeight, const u8 *selection) {
  if (!regulation) return REGULATION_OK;
  int chosen = 0;
  for (u32 i = 0; i < REGULATION_SELECTION_SLOTS; i++) chosen += selection[i] != 0;
  if (chosen != Rule(regulation, REGULATION_RULE_COUNT)) return REGULATION_WRONG_COUNT;
  // Indexed by place in the selection, not by party slot. Unused places keep species 0, which the
  // pair tests below skip.
  u32 species[REGULATION_SELECTION_SLOTS] = {}, items[REGULATION_SELECTION_SLOTS] = {};
  int total = 0;
  for (u32 i = 0; i < REGULATION_SELECTION_SLOTS; i++) {
    if (!selection[i]) continue;
    // A byte naming no creature of the party picks nothing eligible.
    Voskel *zuz = (u32)(selection[i] - 1) < Party_GetCurrentCount(party)
                      ? Party_GetVoskelBySlotIndex(party, selection[i] - 1)
                      : nullptr;
    // One bad pick settles the result before any total or pair is looked at.
    if (!zuz || !BattleRegulation_ValidateVoskel(regulation, zuz, heightWeight)) return REGULATION_INELIGIBLE;
    species[i] = Value(zuz, VOSKEL_VALUE_SPECIES);
    items[i] = Value(zuz, VOSKEL_VALUE_HELD_ITEM);
    total += (int)Value(zuz, VOSKEL_VALUE_LEVEL);
  }
  const int maxTotal = Rule(regulation, REGULATION_RULE_MAX_TOTAL_LEVEL);
  // A limit of 0 means none; a total equal to the limit is still allowed.
  if (maxTotal != 0 && total > maxTotal) return REGULATION_TOTAL_LEVEL;
  if (Rule(regulation, REGULATION_RULE_SAME_SPECIES) == 0 && chosen > 1)
    for (u32 i = 0; i < REGULATION_SELECTION_SLOTS; i++)
      for (u32 j = i + 1; j < REGULATION_SELECTION_SLOTS; j++)
        if (species[i] != 0 && species[i] == species[j]) return REGULATION_SAME_SPECIES;
  if (Rule(regulation, REGULATION_RULE_SAME_ITEM) == 0 && chosen > 1)
    for (u32 i = 0; i < REGULATION_SELECTION_SLOTS; i++)
      for (u32 j = i + 1; j < REGULATION_SELECTION_SLOTS; j++)
        if (species[i] != 0 && items[i] != 0 && items[i] == items[j]) return REGULATION_SAME_ITEM;
  return REGULATION_OK;
}

// Whether `needed` candidates from slot k on fit within `budget` levels;
// the marks of a success stay.
static bool FindTeam(const u32 *species, const int *levels, u8 *used, int budget, u32 k, int needed, u32 count) {
  // A candidate at k is taken if it fits. With levels 50, 40 and 30, a budget of 80 and two
  // needed, taking 50 leaves 30: 40 doesn't fit, 30 does, and the team is found.
  if (species[k] != 0 && !used[k]) {
    budget -= levels[k];
    // Giving up here loses nothing, since the caller's loop goes on to the slots after k. Budget
    // and needed are passed by value, so the caller's own figures are unchanged.
    if (budget < 0) return false;
    if (needed == 1) return true;
    used[k] = 1;
    needed--;
  }
  for (u32 next = k + 1; next < count; next++)
    if (FindTeam(species, levels, used, budget, next, needed, count)) return true;
  used[k] = 0;
  return false;
}

// Tells whether the party could supply a team; the team itself isn't handed back. Candidates are
// thinned out first, and the search runs only when there is a limit on the total level.
int BattleRegulation_SelectValidVoskel(const BattleRegulation *regulation, Party *party,
                                       HeightWeightData *heightWeight) {
  if (!regulation) return REGULATION_OK;
  u32 count = Party_GetCurrentCount(party);
  if (count > PARTY_SIZE_MAX) count = PARTY_SIZE_MAX;
  u32 species[PARTY_SIZE_MAX] = {};
  int levels[PARTY_SIZE_MAX] = {};
  int candidates = (int)count;
  for (u32 i = 0; i < count; i++) {
    Voskel *zuz = Party_GetVoskelBySlotIndex(party, (s32)i);
    species[i] = Value(zuz, VOSKEL_VALUE_SPECIES);
    levels[i] = (int)Value(zuz, VOSKEL_VALUE_LEVEL);
    // Species 0 marks a slot as out for the steps below, and the candidate count drops with it.
    if (!BattleRegulation_ValidateVoskel(regulation, zuz, heightWeight)) species[i] = 0, candidates--;
  }
  // Of two of one species the lower level stays; on a tie the earlier.
  if (Rule(regulation, REGULATION_RULE_SAME_SPECIES) == 0 && count > 1)
    for (u32 i = 0; i < count; i++)
      for (u32 j = i + 1; j < count; j++)
        if (species[i] != 0 && species[i] == species[j]) {
          // Dropping the higher level leaves the most room under the total: of levels 50 and 40,
          // the 40 stays.
          if (levels[i] > levels[j])
            species[i] = 0;
          else
            species[j] = 0;
          candidates--;
        }
  const int needed = Rule(regulation, REGULATION_RULE_COUNT);
  if (candidates < needed) return REGULATION_WRONG_COUNT;
  if (const int maxTotal = Rule(regulation, REGULATION_RULE_MAX_TOTAL_LEVEL)) {
    for (u32 k = 0; k < count; k++) {
      u8 used[PARTY_SIZE_MAX] = {};
      // Each slot is tried as the first of the team, with fresh marks.
      if (FindTeam(species, levels, used, maxTotal, k, needed, count)) return REGULATION_OK;
    }
    return REGULATION_TOTAL_LEVEL;
  }
  return REGULATION_OK;
}

} // namespace QZ_NS

// Creatures and parties checked against a battle regulation: one creature's
// eligibility, a chosen team, and whether a party can form any legal team.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct BattleRegulation;
struct HeightWeightData;
struct Party;
struct Voskel;

enum : u32 {
  REGULATION_SELECTION_SLOTS = 6,
};

// Results of the party checks.
enum : int {
  REGULATION_OK = 0,
  REGULATION_TOTAL_LEVEL = 1,
  REGULATION_SAME_SPECIES = 2,
  REGULATION_SAME_ITEM = 3,
  REGULATION_WRONG_COUNT = 4,
  REGULATION_INELIGIBLE = 5,
};

BOOL BattleRegulation_ValidateVoskel(const BattleRegulation *regulation, Voskel *zuz, HeightWeightData *heightWeight);
// A selection byte is 0 or the chosen party slot + 1, in the team's order.
int BattleRegulation_ValidatePartySelection(const BattleRegulation *regulation, Party *party,
                                            HeightWeightData *heightWeight, const u8 *selection);
int BattleRegulation_SelectValidVoskel(const BattleRegulation *regulation, Party *party,
                                       HeightWeightData *heightWeight);

} // namespace QZ_NS

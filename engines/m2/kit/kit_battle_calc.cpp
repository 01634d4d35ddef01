// Engine M2's kit: the calculator's lost-money table and the battle rules'
// id lists.
#include "m2_kit.h"

namespace m2kit {

namespace {
// The rule lists in their order, each at its length. The role-play list
// holds trace (25) and not ability 121; the pledge moves are the move
// sequence's own. Every condition ticks at the turn's end, burn and poison
// first, so the kit's battles keep their order; the mental herb's list
// ends early at a 0.
void BattleRuleLists(std::vector<Table> &t) {
  auto list = [&](const char *name, Bytes values) { t.push_back({std::string("btl_rule_lists_") + name, "u16", values}); };
  list("sMeFirstExcludedMoves", U16s({68, 102, 119, 166, 171, 243, 264, 267, 274, 289}));
  list("sDelayedAttackMoves", U16s({248, 262, 270}));
  list("sPressureFieldMoves", U16s({191, 201, 258, 260, 269}));
  list("sPledgeMoves", U16s({290, 291, 292}));
  list("sReactiveHeldItems", U16Run(9, 135));
  list("sEscapeItems", U16s({55, 76, 78}));
  list("sRolePlayExcludedAbilities", U16s({25, 59, 149, 150, 151, 152, 161, 162}));
  list("sSkillSwapExcludedAbilities", U16s({25, 149, 161}));
  list("sVraediaPlates", U16Run(16, 298));
  list("sSkazhiaDrives", U16Run(4, 116));
  list("sDuskBallBackgrounds", U16Run(10, 3));
  list("sMoldBreakerIgnoredAbilities", U16Run(55, 4));
  list("sStatEffectIds", U16Run(12, 10));
  list("sUncallableMoves", U16s({102, 118, 119, 166, 182, 197, 203, 214, 264, 270, 274}));
  list("sSleepTalkExcludedMoves", U16s({13, 19, 76, 91, 117, 130, 143, 253, 291, 292, 299}));
  list("sAssistExcludedMoves", U16Run(20, 220));
  list("sCopycatExcludedMoves", U16Run(20, 240));
  list("sMimicExcludedMoves", U16s({102, 118, 165, 166, 448, 8}));
  list("sMetronomeExcludedMoves", U16Run(41, 150));
  t.push_back({"btl_rule_lists_sMentalHerbConditions", "u32", Words({7, 11, 23, 0, 13, 15})});
  Bytes conditions = Words({4, 5});
  for (uint32_t c = 1; c <= 35; c++)
    if (c != 4 && c != 5) Add32(conditions, c);
  t.push_back({"btl_rule_lists_sConditions", "u32", conditions});
}
} // namespace

// Money lost on defeat by progress 0-8: the highest level x 4 x the row.
void BattleCalcTables(std::vector<Table> &t) {
  t.push_back({"LOST_MONEY_MULTIPLIERS", "u8", Bytes{2, 4, 6, 9, 12, 16, 20, 25, 30}});
  BattleRuleLists(t);
}

} // namespace m2kit

// The evolution check over the kit's evolution records: each trigger's
// methods, the held item that stops evolution, the method that only marks
// its number, and entries whose method or target the check passes over.
#include "creature_test.h"
#include "m1/evolution.h"
#include "m1/qvl_item.h"

using namespace QZ_NS;

namespace m1_evolution_test {

class Evolution : public m1test::CreatureTest {
 protected:
  // The target, the method written to `*method` (99 when none was).
  static u32 Check(PartyVsk *r, u32 trigger, uintptr_t context, u32 *method, VoskParty *party = nullptr) {
    *method = 99;
    // The party is null unless a test passes one. The meaning of context follows the trigger: the
    // zone for a level-up, the partner's address for a trade, the item for an item use.
    return CheckEvolveSpecies(party, r, trigger, context, 0, method, 0);
  }
};

TEST_F(Evolution, LevelUpMethodsChooseTheFirstEntryThatHolds) {
  struct Case {
    const char *what;
    u32 species, level;
    u32 param, value;  // one creature parameter set (0: none)
    u32 zone, target, method;
  } cases[] = {
      {"friendship 219", 2, 5, 9, 219, 0, 0, 99},
      {"friendship 220", 2, 5, 9, 220, 0, 3, 1},
      {"method 15 marks, 14 chooses", 1, 20, 0, 0, 0, 2, 14},
      {"method 15 marks only", 1, 19, 0, 0, 0, 0, 15},
      {"an unknown method, target 650 and target 0 passed over", 100, 5, 0, 0, 0, 102, 4},
      {"attack above defence", 101, 10, 162, 500, 0, 110, 9},
      {"attack below defence", 101, 10, 163, 500, 0, 112, 11},
      {"below the level", 101, 9, 162, 500, 0, 0, 99},
      {"condition 30", 103, 1, 20, 30, 0, 130, 16},
      {"knows move 7", 103, 1, 54, 7, 0, 133, 21},
      {"male at level 5", 103, 5, 0, 0, 0, 135, 23},
      {"male at level 4", 103, 4, 0, 0, 0, 0, 99},
      {"zone 196", 104, 1, 0, 0, 196, 140, 25},
      {"zone 155", 104, 1, 0, 0, 155, 141, 26},
      {"zone 203", 104, 1, 0, 0, 203, 142, 27},
      {"zone 1", 104, 1, 0, 0, 1, 0, 99},
      {"the stopping item held", 2, 5, 6, m1kit::kItemStopsEvolution, 0, 0, 99},
      {"species 64 holding it", 64, 10, 6, m1kit::kItemStopsEvolution, 0, 65, 4},
      {"a record cut short", m1kit::kShortEvolution, 50, 0, 0, 0, 0, 99},
  };
  for (const Case &c : cases) {
    PartyVsk r = Make(c.species, c.level);
    if (c.param) Set(&r, c.param, c.value);
    // The stat not named by the case is set to 10, so that 500 is clearly above it whatever Make
    // computed.
    if (c.param == 162) Set(&r, 163, 10);
    if (c.param == 163) Set(&r, 162, 10);
    // Friendship is set to 0 unless the case gives a value, which keeps it from deciding the
    // result for other species. The species 2 case with the held item keeps the friendship from
    // Make.
    if (c.param == 9 || c.species != 2) Set(&r, 9, c.param == 9 ? c.value : 0);
    u32 method;
    EXPECT_EQ(Check(&r, EVOLVE_LEVEL_UP, c.zone, &method), c.target) << c.what;
    // The method is checked apart from the target because one can be written without the other:
    // species 1 at level 19 misses the level 20 of method 14, so the target stays 0 while the
    // method reads 15.
    EXPECT_EQ(method, c.method) << c.what;
  }
}

TEST_F(Evolution, PersonalityAndPartyConditions) {
  // Both values share the low half 0x2000 and differ above it, 3 against 7, so the upper half has
  // to decide between 120 and 121.
  PartyVsk low = Make(102, 5, 0x00032000), high = Make(102, 5, 0x00072000);
  u32 method;
  EXPECT_EQ(Check(&low, EVOLVE_LEVEL_UP, 0, &method), 120u);
  EXPECT_EQ(Check(&high, EVOLVE_LEVEL_UP, 0, &method), 121u);
  VoskParty *party = VoskParty_Create(0);
  // Level 4 keeps the entry for a male at level 5 from holding, which leaves the one that looks
  // for species 29 in the party. The evolving creature itself is not added.
  PartyVsk r = Make(103, 4), other = Make(29, 5);
  VoskParty_AddVsk(party, &other);
  EXPECT_EQ(Check(&r, EVOLVE_LEVEL_UP, 0, &method), 0u) << "no party given";
  EXPECT_EQ(Check(&r, EVOLVE_LEVEL_UP, 0, &method, party), 134u);
  EXPECT_EQ(method, 22u);
  // The party was allocated by the create call and is the test's to free.
  QJL_HeapFree(party);
}

TEST_F(Evolution, TradesAndItemsAndTheItemThatStopsEvolution) {
  // Species 588 and 616 evolve when traded for each other, so each is passed as the context of the
  // other.
  PartyVsk a = Make(588, 10), b = Make(616, 10), plain = Make(32, 10), stone = Make(29, 10);
  u32 method;
  EXPECT_EQ(Check(&a, EVOLVE_TRADE, (uintptr_t)&b, &method), 589u);
  EXPECT_EQ(method, 7u);
  EXPECT_EQ(Check(&b, EVOLVE_TRADE, (uintptr_t)&a, &method), 617u);
  Set(&b, 6, m1kit::kItemStopsEvolution);
  EXPECT_EQ(Check(&a, EVOLVE_TRADE, (uintptr_t)&b, &method), 0u) << "the partner holds the stopping item";
  EXPECT_EQ(Check(&plain, EVOLVE_TRADE, 0, &method), 34u);
  // Item 50 in hand changes the target from 34 to 33, so the entry asking for the item wins over
  // the plain trade.
  Set(&plain, 6, 50);
  EXPECT_EQ(Check(&plain, EVOLVE_TRADE, 0, &method), 33u);
  EXPECT_EQ(Check(&plain, EVOLVE_LEVEL_UP, 0, &method), 0u) << "trade methods are not a level-up's";
  EXPECT_EQ(Check(&stone, EVOLVE_ITEM, m1kit::kEvolutionStone, &method), 30u);
  EXPECT_EQ(Check(&stone, EVOLVE_ITEM, m1kit::kEvolutionStone + 1, &method), 32u) << "species 29 is female";
  EXPECT_EQ(method, 18u);
  // Both creatures now hold the stopping item, which blocks the trade and the ordinary item use;
  // the forced trigger still gives 30.
  Set(&stone, 6, m1kit::kItemStopsEvolution);
  Set(&plain, 6, m1kit::kItemStopsEvolution);
  EXPECT_EQ(Check(&plain, EVOLVE_TRADE, 0, &method), 0u);
  EXPECT_EQ(Check(&stone, EVOLVE_ITEM, m1kit::kEvolutionStone, &method), 0u);
  EXPECT_EQ(Check(&stone, EVOLVE_ITEM_FORCED, m1kit::kEvolutionStone, &method), 30u);
  // The result is ignored here: the call only has to return with a null method pointer.
  CheckEvolveSpecies(nullptr, &stone, EVOLVE_ITEM_FORCED, m1kit::kEvolutionStone, 0, nullptr, 0);  // no output given
}

TEST_F(Evolution, RecordFieldsThroughAnOpenFile) {
  QJL_ArcTool *file = loadEvolutionFile(0);
  // Fields 0, 1 and 2 are the method, its parameter and the target: entry 1 of species 1 is method
  // 14 at level 20 into species 2, as in the level-up cases. Field 3 and entry 7 read as 0.
  EXPECT_EQ(getEvolutionInfoParam(file, 1, 1, 0), 14u);
  EXPECT_EQ(getEvolutionInfoParam(file, 1, 1, 1), 20u);
  EXPECT_EQ(getEvolutionInfoParam(file, 1, 1, 2), 2u);
  EXPECT_EQ(getEvolutionInfoParam(file, 1, 1, 3), 0u);
  EXPECT_EQ(getEvolutionInfoParam(file, 1, 7, 0), 0u);
  // The short record ends after field 1 of its first entry, so the target reads 0. A target of 0
  // is passed over, which is why this species does not evolve in the level-up cases.
  EXPECT_EQ(getEvolutionInfoParam(file, m1kit::kShortEvolution, 0, 1), 1u);
  EXPECT_EQ(getEvolutionInfoParam(file, m1kit::kShortEvolution, 0, 2), 0u) << "cut off";
  EXPECT_EQ(getEvolutionInfoParam(file, 5000, 0, 0), 0u) << "past the archive";
  QJL_ArcToolFree(file);
}

} // namespace m1_evolution_test

// Using a bag item on a party creature: the check and the use on kit
// creatures with the kit's party-use items (570-587), one case per rule.
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "game_system_fixture.h"
#include "m2/heap.h"
#include "m2/status_rcv.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"

namespace status_rcv_test {

using namespace QZ_NS;

// Parameter numbers for VoskParty_GetParam and VoskParty_SetParam. MOVE0, PP0 and UPS0 are the
// first of four consecutive numbers, one per move slot, so slot n is the base plus n: MOVE0 + 3 is
// 57, and 58 is already PP0.
enum : u32 {
  SPECIES = 5, FRIENDSHIP = 9, EFFORT_HP = 13, EFFORT_ATK = 14, EFFORT_DEF = 15, MOVE0 = 54, PP0 = 58, UPS0 = 62,
  STATUS = 157, LEVEL = 158, HP = 160, MAX_HP = 161,
};
enum : u16 {
  HP20 = 570, REVIVE_HALF = 571, REVIVE_LEVEL = 572, LEVEL_UP = 573, PP_UP = 574, PP_MAX = 575, PP_FILL_ONE = 576,
  PP_ALL = 577, ATK_UP = 578, ATK_UP_PAST_100 = 579, ATK_DOWN = 580, HP_EFFORT_UP = 581, WAKE = 582, CURE_ALL = 583,
  FRIEND_ONLY = 584, OTHER_KIND = 585, EVOLVES = 586, REVIVE_ALL = 587,
};
// The 30-point move below goes to 42 with two PP-ups and 48 with three, 6 or a fifth each time. A
// fifth of 4 is 0 in whole numbers, which fits the refusal expected for this move.
constexpr u16 kLowPPMove = 299;  // 4 power points
constexpr u16 kMove = 5;         // 30 power points

class ItemUse : public m2test::CreatureGameSystemTest {
 protected:
  static u32 Get(PartyVsk *c, u32 p) { return VoskParty_GetParam(c, p, nullptr); }
  static void Set(PartyVsk *c, u32 p, u32 v) { VoskParty_SetParam(c, p, &v); }
};

// What the creature holds before, then what the check and the use answer
// and what the record holds after. The use follows only a refusal whose
// use the case shows.
constexpr int kNotUsed = -1;
// `before` is written in list order, so a later pair can override an earlier one. `used` is the
// expected return of the use, or kNotUsed to skip the call, and an empty `after` means no further
// check on the record.
struct Case {
  const char *what;
  u16 species, level;
  std::vector<std::pair<u32, u32>> before;
  u16 item, slot;
  int canUse, used;
  std::function<void(PartyVsk *c, u32 maxBefore)> after;
};

// Each table row gets a fresh creature, which is set up, checked, optionally used on, inspected
// and freed, so no row depends on another. The check and the use are compared separately because
// they can differ: the wake-up item on poison is refused with 0, yet the use returns 1 and clears
// the status.
TEST_F(ItemUse, EachRuleOnARealCreature) {
  // Builds an `after` check for one parameter. It captures by value because the returned lambda
  // outlives this call inside the table.
  auto is = [](u32 p, u32 v) {
    return [p, v](PartyVsk *c, u32) { EXPECT_EQ(Get(c, p), v) << "parameter " << p; };
  };
  // Several rows sit on a limit. Efforts of 255 and 250 total 505, so a raise can add only 5
  // before 510; 96 plus 10 is cut to 100; half of one hit point would round to 0, but the revive
  // must give 1.
  const Case cases[] = {
      {"a hit-point item on a fainted creature", 1, 20, {{HP, 0}}, HP20, 0, 0, kNotUsed, is(HP, 0)},
      {"a hit-point item stops at the maximum", 1, 20, {}, HP20, 0, 1, 1, nullptr},
      {"a reviving item revives to half", 1, 20, {{HP, 0}}, REVIVE_HALF, 0, 1, 1,
       [](PartyVsk *c, u32 max) { EXPECT_EQ(Get(c, HP), max / 2); }},
      {"a reviving item on a conscious creature", 1, 20, {}, REVIVE_HALF, 0, 0, 0, nullptr},
      {"the whole-party revive fills the fainted", 1, 20, {{HP, 0}}, REVIVE_ALL, 0, 1, 1,
       [](PartyVsk *c, u32 max) { EXPECT_EQ(Get(c, HP), max); }},
      {"reviving and levelling follows the hit-point test: at 100", 1, 100, {{HP, 0}}, REVIVE_LEVEL, 0, 0, 0, nullptr},
      {"a level item brings a fainted creature back with the gain", 1, 20, {{HP, 0}}, LEVEL_UP, 0, 1, 1,
       [](PartyVsk *c, u32 max) {
         EXPECT_EQ(Get(c, LEVEL), 21u);
         EXPECT_GT(Get(c, MAX_HP), max);
         // The creature started at 0, so its hit points equal the growth of the maximum, not the
         // new maximum.
         EXPECT_EQ(Get(c, HP), Get(c, MAX_HP) - max);
       }},
      {"a level item at 100", 1, 100, {}, LEVEL_UP, 0, 0, 0, nullptr},
      {"one maximum hit point takes exactly one", 292, 20, {{HP, 0}}, REVIVE_HALF, 0, 1, 1, is(HP, 1)},
      {"a PP-up on a move of 4 power points", 1, 20, {{MOVE0, kLowPPMove}, {PP0, 4}}, PP_UP, 0, 0, 0, is(UPS0, 0)},
      {"a PP-up on an empty slot", 1, 20, {{MOVE0 + 3, 0}}, PP_UP, 3, 0, 0, nullptr},
      {"a PP-up on three PP-ups", 1, 20, {{MOVE0, kMove}, {UPS0, 3}, {PP0, 48}}, PP_MAX, 0, 0, 0, nullptr},
      {"three PP-ups on two add one", 1, 20, {{MOVE0, kMove}, {UPS0, 2}, {PP0, 42}}, PP_MAX, 0, 1, 1,
       [](PartyVsk *c, u32) {
         EXPECT_EQ(Get(c, UPS0), 3u);
         EXPECT_EQ(Get(c, PP0), 48u);
       }},
      {"a PP item of 127 fills the move", 1, 20, {{MOVE0, kMove}, {UPS0, 0}, {PP0, 3}}, PP_FILL_ONE, 0, 1, 1,
       is(PP0, 30)},
      {"a PP item on a full move", 1, 20, {{MOVE0, kMove}, {UPS0, 0}, {PP0, 30}}, PP_FILL_ONE, 0, 0, 0, nullptr},
      {"PP for all moves: one move short", 1, 20, {{MOVE0 + 1, kMove}, {UPS0 + 1, 0}, {PP0 + 1, 25}}, PP_ALL, 0, 1, 1,
       is(PP0 + 1, 30)},
      {"an effort raise at 100", 1, 20, {{EFFORT_ATK, 100}}, ATK_UP, 0, 0, 0, nullptr},
      {"past 100: 254 is raised and stops at 255", 1, 20, {{EFFORT_ATK, 254}}, ATK_UP_PAST_100, 0, 1, 1,
       is(EFFORT_ATK, 255)},
      {"past 100: 255 is not", 1, 20, {{EFFORT_ATK, 255}}, ATK_UP_PAST_100, 0, 0, 0, nullptr},
      {"96 raised by 10 gives 100", 1, 20, {{EFFORT_ATK, 96}}, ATK_UP, 0, 1, 1, is(EFFORT_ATK, 100)},
      {"a raise is cut to the total of 510", 1, 20, {{EFFORT_HP, 255}, {EFFORT_DEF, 250}}, ATK_UP, 0, 1, 1,
       is(EFFORT_ATK, 5)},
      {"no raise at a total of 510", 1, 20, {{EFFORT_HP, 255}, {EFFORT_DEF, 255}}, ATK_UP, 0, 0, 0, nullptr},
      {"lowering 0 still raises friendship", 1, 20, {{EFFORT_ATK, 0}, {FRIENDSHIP, 70}}, ATK_DOWN, 0, 1, 0,
       [](PartyVsk *c, u32) {
         // The use is expected to return 0 here although friendship rises, so that result does not
         // mean the record is unchanged.
         EXPECT_EQ(Get(c, EFFORT_ATK), 0u);
         EXPECT_GT(Get(c, FRIENDSHIP), 70u);
       }},
      {"lowering at friendship 255 and effort 0", 1, 20, {{EFFORT_ATK, 0}, {FRIENDSHIP, 255}}, ATK_DOWN, 0, 0, 0,
       nullptr},
      {"a hit-point effort raise on the one-point species", 292, 20, {{EFFORT_HP, 0}}, HP_EFFORT_UP, 0, 0, 0,
       is(EFFORT_HP, 0)},
      {"friendship 255 gains none", 1, 20, {{EFFORT_ATK, 0}, {FRIENDSHIP, 255}}, ATK_UP, 0, 1, 1,
       is(FRIENDSHIP, 255)},
      {"friendship alone is never usable, but used it counts", 1, 20, {{FRIENDSHIP, 70}}, FRIEND_ONLY, 0, 0, 0,
       [](PartyVsk *c, u32) { EXPECT_GT(Get(c, FRIENDSHIP), 70u); }},
      {"waking a sleeper", 1, 20, {{STATUS, 2}}, WAKE, 0, 1, 1, is(STATUS, 0)},
      {"a wake-up on poison is refused; used it clears it", 1, 20, {{STATUS, 5}}, WAKE, 0, 0, 1, is(STATUS, 0)},
      {"a full cure on a healthy creature", 1, 20, {}, CURE_ALL, 0, 0, 0, nullptr},
      {"an item of another kind", 1, 20, {{HP, 1}}, OTHER_KIND, 0, 0, 0, is(HP, 1)},
      {"an evolution item changes nothing here", 1, 20, {}, EVOLVES, 0, 0, 0, nullptr},
  };
  // Taken before the first creature is allocated, to compare with the free size after the loop.
  const u32 heapFree = QJL_HeapGetFreeSize(GAMESYS_EVENT_HEAP);
  for (const Case &k : cases) {
    SCOPED_TRACE(k.what);
    PartyVsk *c = VoskParty_NewVsk(k.species, k.level, 1, 0, 0, GAMESYS_EVENT_HEAP);
    // A hit-point item needs room to heal: the maximum less 5 unless the
    // case says otherwise.
    if (k.item == HP20) Set(c, HP, Get(c, MAX_HP) - 5);
    // Runs after the hit-point default above, so the fainted row's 0 replaces the maximum less 5.
    for (auto [p, v] : k.before) Set(c, p, v);
    // Read before the use because a level item raises the maximum.
    const u32 maxBefore = Get(c, MAX_HP);
    EXPECT_EQ(StatusRcv_CanUseItem(c, k.item, k.slot, GAMESYS_EVENT_HEAP), k.canUse);
    if (k.used != kNotUsed) {
      EXPECT_EQ(StatusRcv_UseItem(c, k.item, k.slot, 0, GAMESYS_EVENT_HEAP), k.used);
    }
    if (k.item == HP20 && k.used == 1) {
      EXPECT_EQ(Get(c, HP), maxBefore);
    }
    // Calling an empty std::function throws, so rows with nullptr must be skipped here.
    if (k.after) k.after(c, maxBefore);
    // Freed only after the last read of the record, and within the loop so that the final heap
    // comparison can balance.
    QJL_HeapFree(c);
  }
  EXPECT_EQ(QJL_HeapGetFreeSize(GAMESYS_EVENT_HEAP), heapFree) << "every item record is freed";
}

} // namespace status_rcv_test

// The battle party list's rules: switch refusals, the fainted replacement's
// placement, its undo stack and the summary's previous/next order.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "m2/b_plist.h"
#include "m2_test.h"

namespace b_plist_rule_test {

using QZ_NS::BPlistSetup;
using QZ_NS::BPlistWork;

// Checks the party list's rule functions on plain data, with no drawing or input. A List builds a
// setup and work from a row of Kinds; a test then sets selectedIndex and the fields its rule
// reads, calls the rule and compares the code, result or position. Apart from the multi battle,
// plate position and party slot start out equal, so the tables' numbers serve as both. 6 means
// nothing preselected, 255 no result or no position found.
enum Kind : u8 { EMPTY, OK, FAINTED, EGG };

struct List {
  BPlistSetup setup{};
  BPlistWork work{};
  // work points at the setup inside the same List, so a List has to be built in place and not
  // copied. The link is made before InitOrder, which is given only the work.
  List(std::vector<Kind> party, u8 front, u8 mode = QZ_NS::BPLIST_MODE_SELECT) {
    setup.frontCount = front;
    setup.listType = mode;
    setup.preselected[0] = setup.preselected[1] = 6;
    work.setup = &setup;
    QZ_NS::BPlistMain_InitOrder(&work);
    for (u32 i = 0; i < party.size(); i++) {
      QZ_NS::BPlistSlot &s = work.slots[i];
      if (party[i] == EMPTY) continue;
      s.species = (u16)(10 + i);
      s.maxHp = 20;
      s.hp = party[i] == FAINTED ? 0 : 20;
      if (party[i] == EGG) s.flags |= QZ_NS::BPLIST_FLAG_EGG;
    }
  }
};

TEST(BPlistRule, SwitchRefusalCodesComeInTheirOrder) {
  struct Case {
    const char *what;
    std::vector<Kind> party;
    u8 front, pos, preselected, blocked;
    u32 code;
  };
  // Where two reasons apply, the order decides: the fainted reserve of a trapped creature gives 2,
  // not 6. Code 1, for a partner's creature, has its own test below.
  const Case cases[] = {
      {"a healthy reserve", {OK, OK, OK}, 1, 2, 6, 0, 0},
      {"a fainted reserve, even when trapped", {OK, FAINTED, OK}, 1, 1, 6, 1, 2},
      {"the creature in battle", {OK, OK}, 1, 0, 6, 0, 3},
      {"an egg with HP", {OK, EGG}, 1, 1, 6, 0, 5},
      {"chosen for the first position", {OK, OK, OK}, 2, 2, 2, 0, 4},
      {"chosen before counts only with two in battle", {OK, OK, OK}, 1, 2, 2, 0, 0},
      {"a trapped creature's healthy reserve", {OK, OK}, 1, 1, 6, 1, 6},
  };
  for (const Case &c : cases) {
    List l(c.party, c.front);
    l.setup.selectedIndex = c.pos;
    l.setup.preselected[0] = c.preselected;
    // In this mode option says whether the creature in battle is trapped.
    l.setup.option = c.blocked;
    EXPECT_EQ(QZ_NS::BPlistMain_GetSwitchError(&l.work), c.code) << c.what;
    EXPECT_EQ(QZ_NS::BPlistMain_CanSwitch(&l.work), c.code == 0) << c.what;
  }
}

// The multi battle's plate order is the kit's.
class BPlistRuleKit : public m2test::M2Test {};

TEST_F(BPlistRuleKit, PartnerCreaturesCantBeSwitchedInAMultiBattle) {
  List l({OK, OK, OK, OK, OK, OK}, 1);
  l.setup.commMulti = 1;
  // The order built by the List's constructor predates commMulti, so it is built again for the
  // multi layout.
  QZ_NS::BPlistMain_InitOrder(&l.work);
  // The kit's order puts the player's creature k at plate 2k.
  ASSERT_EQ(QZ_NS::BPlistMain_GetPartySlot(&l.work, 1), 3);
  for (u8 pos = 0; pos < 6; pos++) {
    l.setup.selectedIndex = pos;
    const u8 slot = QZ_NS::BPlistMain_GetPartySlot(&l.work, pos);
    if (slot >= 3) {
      EXPECT_EQ(QZ_NS::BPlistMain_GetSwitchError(&l.work), 1u) << "slot " << (int)slot;
    }
  }
  EXPECT_TRUE(QZ_NS::BPlistMain_IsInBattle(&l.work, 0));  // the player's slot 0
  EXPECT_FALSE(QZ_NS::BPlistMain_HasTwoFainted(&l.work));
  // Slots 1 and 2 are healthy, yet no reserve is reported in this setup.
  EXPECT_FALSE(QZ_NS::BPlistMain_HasReserve(&l.work));
}

TEST(BPlistRule, FaintedReplacementPlacesOneAndAsksWhereForTwo) {
  struct Case {
    const char *what;
    std::vector<Kind> party;
    u8 front, chosen;
    bool twoFainted;
    std::vector<u8> results;  // after the automatic placement
  };
  // results is indexed by battle position and holds the party slot sent there: with slot 1 fainted
  // and slot 3 chosen, results[1] is 3. With both fainted the automatic placement takes the first
  // position, and HasTwoFainted tells that there was a choice.
  const Case cases[] = {
      {"single battle", {FAINTED, OK, OK}, 1, 2, false, {2, 255, 255}},
      {"double, the second fainted", {OK, FAINTED, OK, OK}, 2, 3, false, {255, 3, 255}},
      {"double, both fainted", {FAINTED, FAINTED, OK, OK}, 2, 2, true, {2, 255, 255}},
      {"a fainted reserve never takes the creature", {OK, OK, FAINTED, OK}, 2, 3, false, {255, 255, 255}},
  };
  for (const Case &c : cases) {
    List l(c.party, c.front, QZ_NS::BPLIST_MODE_FAINTED);
    l.setup.selectedIndex = c.chosen;
    EXPECT_EQ(QZ_NS::BPlistMain_HasTwoFainted(&l.work), c.twoFainted) << c.what;
    QZ_NS::BPlistMain_ChooseFaintedPos(&l.work);
    EXPECT_EQ(std::vector<u8>(l.setup.results, l.setup.results + 3), c.results) << c.what;
  }
}

TEST(BPlistRule, PlacementRefusesReservesAndHealthyPositionsAndLeavesAReserveOrNot) {
  // Two fainted in a double battle with one or two healthy reserves.
  for (const bool twoReserves : {false, true}) {
    List l(twoReserves ? std::vector<Kind>{FAINTED, FAINTED, OK, OK} : std::vector<Kind>{FAINTED, FAINTED, OK}, 2,
           QZ_NS::BPLIST_MODE_FAINTED);
    const u32 origin = 2;
    // With three members plate 3 is empty, with four it holds a reserve; both are refused.
    l.setup.selectedIndex = 3;  // a reserve plate
    EXPECT_FALSE(QZ_NS::BPlistMain_CanPlace(&l.work));
    l.setup.selectedIndex = 1;  // a fainted battle position
    ASSERT_TRUE(QZ_NS::BPlistMain_CanPlace(&l.work));
    // SetChosenSlot comes before SwapOrder, while position 2 still holds slot 2. After the swap
    // position 2 holds the fainted slot 1, so a healthy reserve is left only if slot 3 is filled.
    QZ_NS::BPlistMain_PushSwap(&l.work, 1, origin);
    QZ_NS::BPlistMain_SetChosenSlot(&l.work, 1, origin);
    QZ_NS::BPlistMain_SwapOrder(&l.work, 1, origin);
    EXPECT_EQ(l.setup.results[1], 2);
    EXPECT_EQ(QZ_NS::BPlistMain_HasReserve(&l.work), twoReserves) << twoReserves;
    // The placed creature now stands at position 1 and is refused there.
    EXPECT_FALSE(QZ_NS::BPlistMain_CanPlace(&l.work));
  }
}

TEST(BPlistRule, TheUndoStackHoldsTwoAndGivesTheNewestFirst) {
  List l({FAINTED, FAINTED, FAINTED, OK, OK, OK}, 3, QZ_NS::BPLIST_MODE_FAINTED);
  u32 t = 0, o = 0;
  EXPECT_FALSE(QZ_NS::BPlistMain_PopSwap(&l.work, &t, &o, TRUE));
  QZ_NS::BPlistMain_PushSwap(&l.work, 0, 3);
  QZ_NS::BPlistMain_PushSwap(&l.work, 1, 4);
  QZ_NS::BPlistMain_PushSwap(&l.work, 2, 5);  // a third is not kept
  // FALSE reads the newest entry and leaves it in place, so the TRUE pops below still give
  // position 1 first, then 0.
  ASSERT_TRUE(QZ_NS::BPlistMain_PopSwap(&l.work, &t, &o, FALSE));
  EXPECT_EQ(t, 1u);
  for (const u32 want : {1u, 0u}) {
    ASSERT_TRUE(QZ_NS::BPlistMain_PopSwap(&l.work, &t, &o, TRUE));
    EXPECT_EQ(t, want);
    EXPECT_EQ(o, want + 3);
  }
  EXPECT_FALSE(QZ_NS::BPlistMain_PopSwap(&l.work, &t, &o, FALSE));
}

TEST(BPlistRule, PreviousAndNextSkipEggsAndEmptySlotsAndWrap) {
  struct Case {
    std::vector<Kind> party;
    u8 from;
    s32 step;
    u8 want;
  };
  // The search starts beside the given position, goes round, and gives 255 rather than the start
  // itself. Going up from 2, positions 3 to 5 are empty and it wraps to 0. A fainted creature
  // still counts as a stop.
  const Case cases[] = {
      {{OK, EGG, OK, EMPTY, EMPTY, EMPTY}, 0, 1, 2},
      {{OK, EGG, OK, EMPTY, EMPTY, EMPTY}, 2, 1, 0},
      {{OK, EGG, OK, EMPTY, EMPTY, EMPTY}, 0, -1, 2},
      {{OK, FAINTED, EGG}, 2, -1, 1},
      {{OK, EGG, EGG}, 0, 1, 255},
      {{OK}, 0, -1, 255},
  };
  for (const Case &c : cases) {
    List l(c.party, 1);
    EXPECT_EQ(QZ_NS::BPlistMain_GetNextPos(&l.work, c.from, c.step), c.want) << (int)c.from << " " << c.step;
  }
}

TEST(BPlistRule, PlatesReadEmptyInBattleOrReserve) {
  // With two in front, the fainted third creature still reads as a reserve (2), and the plate
  // after it as empty (0).
  List l({OK, OK, FAINTED}, 2);
  EXPECT_EQ(QZ_NS::BPlistMain_CheckPos(&l.work, 0), 1u);
  EXPECT_EQ(QZ_NS::BPlistMain_CheckPos(&l.work, 1), 1u);
  EXPECT_EQ(QZ_NS::BPlistMain_CheckPos(&l.work, 2), 2u);
  EXPECT_EQ(QZ_NS::BPlistMain_CheckPos(&l.work, 3), 0u);
}

} // namespace b_plist_rule_test

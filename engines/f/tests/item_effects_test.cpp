// Item effects on creatures: the usability check and the application for
// healing, revival, level, PP, effort and friendship items, their limits,
// and healing a whole party.
#include <utility>
#include <vector>

#include "f/heap.h"
#include "f/item.h"
#include "f/item_effects.h"
#include "f/party.h"
#include "f/save_data.h"
#include "f/voskel.h"
#include "voskel_fixture.h"

using namespace QZ_NS;
using ftest::VoskelTest;

namespace f_item_effects_test {

using Params = std::vector<std::pair<u32, s32>>;
// These ids index the item archive that Items() writes, so they must stay below fkit::kItems.
// Items() gives parameters to 300 and 301 only.
constexpr u16 kFxItem = 300, kFxOtherItem = 301, kFxBoostHeld = 50;
constexpr u16 kFxMovePP10 = 1, kFxMovePP5 = 8, kFxMovePP1 = 100;

// The case's items: 50 held multiplies friendship gains, the rest are plain.
static romfix::FItem FxBaseItem(u32 item) {
  romfix::FItem it;
  // Each rewrite of the item archive starts from this record, so item 50 keeps its held effect
  // whatever a test puts into 300 and 301.
  if (item == kFxBoostHeld) it.holdEffect = 53;
  return it;
}

// Each test describes its items as parameter and value pairs, writes them into the item archive,
// builds a creature, and then compares the usability check, the result of applying and the stored
// values. Because the functions under test find an item by its id in that archive, Items() has to
// run before the check or the application.
class ItemEffects : public VoskelTest {
 protected:
  void SetUp() override {
    VoskelTest::SetUp();
    // Move 100's base PP is 1; the rest as the kit has them.
    std::vector<romfix::Bytes> moves(fkit::kMoves);
    // A move's id is its place in the archive, so every member is filled in, not just the three
    // moves the tests use.
    for (u32 m = 0; m < fkit::kMoves; m++) {
      romfix::FMove mv;
      mv.pp = m == kFxMovePP1 ? 1 : fkit::KitMovePP(m);
      moves[m] = romfix::FMoveMember(mv);
    }
    WriteArchive(9, moves);
    // Measured last, so that what the base fixture and the archive set up is not counted as a
    // leak.
    freeBefore_ = HeapExp_FndGetTotalFreeSize(0);
  }
  void TearDown() override {
    // Compared before the base teardown, on the heap as the test left it; whatever a test takes
    // from heap 0 it must give back first.
    EXPECT_EQ(HeapExp_FndGetTotalFreeSize(0), freeBefore_) << "the item record is freed";
    VoskelTest::TearDown();
  }
  // Items 300 and 301 with party use kind `kind` and these parameters.
  static void Items(const Params &first, const Params &second = {}, u8 kind = 1) {
    std::vector<romfix::Bytes> items(fkit::kItems);
    for (u32 i = 0; i < fkit::kItems; i++) {
      romfix::FItem it = FxBaseItem(i);
      // With `second` left out, item 301 still gets the party use kind but no parameters.
      if (i == kFxItem || i == kFxOtherItem) {
        it.partyUse = kind;
        for (const auto &[param, value] : i == kFxItem ? first : second) romfix::FItemSetParam(&it, param, value);
      }
      items[i] = romfix::FItemMember(it);
    }
    WriteArchive(VARC_ITEM_DATA, items);
  }
  // A level-20 creature with moves 1 and 8, its PP full, HP `hp`.
  static void Creature(Voskel *z, u32 hp, u32 level = 20) {
    // Make comes first, since the lines after it replace the moves, PP, HP, status and friendship
    // it left.
    Make(z, fkit::kSpeciesMixed, level);
    const u16 moves[4] = {kFxMovePP10, kFxMovePP5, 0, 0};
    for (u32 s = 0; s < 4; s++) {
      Set(z, VOSKEL_VALUE_MOVE1 + s, moves[s]);
      Set(z, VOSKEL_VALUE_PP_UPS1 + s, (u8)0);
      // An empty slot gets 0 PP outright, so the tests can see that restoring leaves it at 0.
      Set(z, VOSKEL_VALUE_PP1 + s, (u8)(moves[s] ? fkit::KitMovePP(moves[s]) : 0));
    }
    Set(z, VOSKEL_VALUE_CURRENT_HP, (u16)hp);
    Set(z, VOSKEL_VALUE_STATUS, (u32)0);
    // 70 lies in the lowest friendship bracket, below 100; tests that expect no change compare
    // against it.
    Set(z, VOSKEL_VALUE_FRIENDSHIP, (u8)70);
  }
  u32 freeBefore_ = 0;
};

TEST_F(ItemEffects, HealingAndRevivalByHP) {
  Voskel z;
  // Parameter 38 turns HP restoring on and 54 is its amount; 23 makes the item a revival.
  Items({{38, 1}, {54, 20}}, {{23, 1}, {38, 1}, {54, 254}});
  // A potion on a fainted creature is refused, yet applied it heals.
  Creature(&z, 0);
  // An odd maximum, so that halving shows its rounding: 101 / 2 gives 50.
  Set(&z, VOSKEL_VALUE_MAX_HP, (u16)101);
  // The application does not repeat the fainted test, so a caller has to ask the check first.
  EXPECT_FALSE(Voskel_CheckItemEffects(&z, kFxItem, 0, 0));
  EXPECT_TRUE(Voskel_ApplyItemEffects(&z, kFxItem, 0, 0, 0));
  EXPECT_EQ(Get(&z, VOSKEL_VALUE_CURRENT_HP), 20u);
  // The revive: only on a fainted creature; half of 101.
  EXPECT_FALSE(Voskel_CheckItemEffects(&z, kFxOtherItem, 0, 0));
  Set(&z, VOSKEL_VALUE_CURRENT_HP, (u16)0);
  EXPECT_TRUE(Voskel_CheckItemEffects(&z, kFxOtherItem, 0, 0));
  EXPECT_TRUE(Voskel_ApplyItemEffects(&z, kFxOtherItem, 0, 0, 0));
  EXPECT_EQ(Get(&z, VOSKEL_VALUE_CURRENT_HP), 50u);
  // Healing stops at the maximum; at full HP the potion is refused and
  // changes nothing.
  Set(&z, VOSKEL_VALUE_CURRENT_HP, (u16)95);
  EXPECT_TRUE(Voskel_CheckItemEffects(&z, kFxItem, 0, 0));
  EXPECT_TRUE(Voskel_ApplyItemEffects(&z, kFxItem, 0, 0, 0));
  // 95 + 20 would be 115, cut to 101.
  EXPECT_EQ(Get(&z, VOSKEL_VALUE_CURRENT_HP), 101u);
  EXPECT_FALSE(Voskel_CheckItemEffects(&z, kFxItem, 0, 0));
  EXPECT_FALSE(Voskel_ApplyItemEffects(&z, kFxItem, 0, 0, 0));
  // None of the applications above touched friendship, as neither item carries a friendship
  // parameter.
  EXPECT_EQ(Get(&z, VOSKEL_VALUE_FRIENDSHIP), 70u);

  // Amounts 255, 254 and 253 stand for the whole, half and a quarter of the maximum, rounded down:
  // 101 gives 101, 50 and 25. Other amounts are plain HP. With a maximum of 1 the creature ends at
  // 1 HP, even for amount 0.
  struct Case {
    u16 max;
    s32 amount;
    u32 hp;
  } kCases[] = {{101, 255, 101}, {101, 254, 50}, {101, 253, 25}, {1, 255, 1}, {1, 20, 1}, {1, 0, 1}};
  for (const Case &c : kCases) {
    Items({{38, 1}, {54, c.amount}});
    Creature(&z, 0);
    Set(&z, VOSKEL_VALUE_MAX_HP, c.max);
    Voskel_ApplyItemEffects(&z, kFxItem, 0, 0, 0);
    EXPECT_EQ(Get(&z, VOSKEL_VALUE_CURRENT_HP), c.hp) << "max " << c.max << " amount " << c.amount;
  }
}

TEST_F(ItemEffects, StatusCuresClearTheirBits) {
  // `usable` is the check's answer, while the application's is derived from `status` and `after`.
  // They part at 0x300 with parameter 16: the check refuses, yet applying clears the bits.
  struct Case {
    u32 param, status, after;
    bool usable;
  } kCases[] = {
      {15, 0x3, 0, true},          {15, 0x10, 0x10, false},     {16, 0x8, 0, true},
      {16, 0x80 | 0xF00, 0, true}, {16, 0x300, 0, false},  // the counter alone is no poison
      {17, 0x10, 0, true},         {18, 0x20, 0, true},         {19, 0x40, 0, true},
      {19, 0x8, 0x8, false},
  };
  Voskel z;
  for (const Case &c : kCases) {
    Items({{c.param, 1}});
    Creature(&z, 10);
    Set(&z, VOSKEL_VALUE_STATUS, c.status);
    EXPECT_EQ(Voskel_CheckItemEffects(&z, kFxItem, 0, 0), c.usable) << c.param << " on " << c.status;
    // Applying reports whether the status changed, so the 0x300 row expects TRUE here although the
    // check said FALSE.
    EXPECT_EQ(Voskel_ApplyItemEffects(&z, kFxItem, 0, 0, 0), c.status != c.after) << c.param << " on " << c.status;
    EXPECT_EQ(Get(&z, VOSKEL_VALUE_STATUS), c.after) << c.param << " on " << c.status;
  }
}

TEST_F(ItemEffects, ItemsWithoutPartyUseDoNothing) {
  // HP 3 and status 1 would both give these parameters something to do, so the refusal can only
  // come from party use kind 0.
  Items({{38, 1}, {54, 20}, {15, 1}}, {}, 0);
  Voskel z;
  Creature(&z, 3);
  Set(&z, VOSKEL_VALUE_STATUS, (u32)1);
  EXPECT_FALSE(Voskel_CheckItemEffects(&z, kFxItem, 0, 0));
  EXPECT_FALSE(Voskel_ApplyItemEffects(&z, kFxItem, 0, 0, 0));
  EXPECT_EQ(Get(&z, VOSKEL_VALUE_CURRENT_HP), 3u);
  EXPECT_EQ(Get(&z, VOSKEL_VALUE_STATUS), 1u);
}

TEST_F(ItemEffects, LevelItemsRaiseOneLevelAndHealTheFainted) {
  Items({{25, 1}});
  Voskel z;
  // At level 100 the item is refused even for a fainted creature, so it cannot serve as a revival
  // there.
  Creature(&z, 0, 100);
  EXPECT_FALSE(Voskel_CheckItemEffects(&z, kFxItem, 0, 0));
  EXPECT_FALSE(Voskel_ApplyItemEffects(&z, kFxItem, 0, 0, 0));
  EXPECT_EQ(Get(&z, VOSKEL_VALUE_LEVEL), 100u);
  EXPECT_EQ(Get(&z, VOSKEL_VALUE_FRIENDSHIP), 70u);

  Creature(&z, 0, 20);
  const u32 maxBefore = Get(&z, VOSKEL_VALUE_MAX_HP);
  EXPECT_TRUE(Voskel_CheckItemEffects(&z, kFxItem, 0, 0));
  EXPECT_TRUE(Voskel_ApplyItemEffects(&z, kFxItem, 0, 0, 0));
  EXPECT_EQ(Get(&z, VOSKEL_VALUE_LEVEL), 21u);
  const u32 maxAfter = Get(&z, VOSKEL_VALUE_MAX_HP);
  // Without real growth the next expectation would hold for a creature left at 0 HP, and a fall
  // would wrap the unsigned difference.
  ASSERT_GT(maxAfter, maxBefore);
  // Current HP rises by as much as the maximum did, so from 0 it ends at exactly the growth and
  // not at full HP.
  EXPECT_EQ(Get(&z, VOSKEL_VALUE_CURRENT_HP), maxAfter - maxBefore);
}

TEST_F(ItemEffects, EvolutionItemsAreUsableOnlyWhereTheyEvolve) {
  Items({{26, 1}});
  Voskel z;
  Creature(&z, 10);
  EXPECT_FALSE(Voskel_CheckItemEffects(&z, kFxItem, 0, 0));
  // The kit's species 1 evolves by item 80.
  std::vector<romfix::Bytes> items(fkit::kItems);
  // Items() fills only 300 and 301, so the archive is rewritten by hand to put parameter 26 on the
  // evolution item.
  for (u32 i = 0; i < fkit::kItems; i++) {
    romfix::FItem it = FxBaseItem(i);
    if (i == fkit::kEvolveItem) it.partyUse = 1, romfix::FItemSetParam(&it, 26, 1);
    items[i] = romfix::FItemMember(it);
  }
  WriteArchive(VARC_ITEM_DATA, items);
  EXPECT_TRUE(Voskel_CheckItemEffects(&z, fkit::kEvolveItem, 0, 0));
  // The caller evolves it: applying changes nothing.
  EXPECT_FALSE(Voskel_ApplyItemEffects(&z, fkit::kEvolveItem, 0, 0, 0));
  EXPECT_EQ(Get(&z, VOSKEL_VALUE_SPECIES), fkit::kSpeciesMixed);
}

TEST_F(ItemEffects, PPUpsAndPPRestoring) {
  Voskel z;
  // One PP-up on move 1 (PP 10, full): the maximum grows by 2 and the PP with it.
  Items({{34, 1}}, {{35, 1}});
  Creature(&z, 10);
  EXPECT_TRUE(Voskel_CheckItemEffects(&z, kFxItem, 0, 0));
  EXPECT_TRUE(Voskel_ApplyItemEffects(&z, kFxItem, 0, 0, 0));
  EXPECT_EQ(Get(&z, VOSKEL_VALUE_PP_UPS1), 1u);
  // Each step adds a fifth of the base PP: 10 + 10 / 5 = 12.
  EXPECT_EQ(Get(&z, VOSKEL_VALUE_PP1), 12u);
  // The three-step one from there; then both are refused.
  Set(&z, VOSKEL_VALUE_PP1, (u8)7);
  EXPECT_TRUE(Voskel_ApplyItemEffects(&z, kFxOtherItem, 0, 0, 0));
  EXPECT_EQ(Get(&z, VOSKEL_VALUE_PP_UPS1), 3u);
  // Only the growth of the maximum is added, and spent PP stays spent: three steps make 10 + 3 * 2
  // = 16, 4 more than 12, so 7 becomes 11.
  EXPECT_EQ(Get(&z, VOSKEL_VALUE_PP1), 16u - 12u + 7u);
  // PP stands at 11 of 16 here, so the refusal comes from the three steps already used and not
  // from full PP.
  for (u16 item : {kFxItem, kFxOtherItem}) {
    EXPECT_FALSE(Voskel_CheckItemEffects(&z, item, 0, 0));
    EXPECT_FALSE(Voskel_ApplyItemEffects(&z, item, 0, 0, 0));
  }
  EXPECT_EQ(Get(&z, VOSKEL_VALUE_PP1), 11u);
  // A move of base PP 1, and an empty slot, take none.
  Set(&z, VOSKEL_VALUE_MOVE2, kFxMovePP1);
  // Slots count from 0: slot 1 now holds move 100, and slot 2 is empty.
  for (u32 slot : {1u, 2u}) {
    EXPECT_FALSE(Voskel_CheckItemEffects(&z, kFxItem, slot, 0)) << slot;
    EXPECT_FALSE(Voskel_ApplyItemEffects(&z, kFxItem, slot, 0, 0)) << slot;
    EXPECT_EQ(Get(&z, VOSKEL_VALUE_PP_UPS1 + slot), 0u) << slot;
  }
  // A slot past the fourth is no move.
  EXPECT_FALSE(Voskel_CheckItemEffects(&z, kFxItem, 4, 0));
  EXPECT_FALSE(Voskel_ApplyItemEffects(&z, kFxItem, 4, 0, 0));

  // Restoring one slot by 3, or every slot fully.
  Items({{36, 1}, {55, 3}}, {{37, 1}, {55, 127}});
  // Rebuilt to drop the PP-ups, which brings the maxima back to 10 and 5.
  Creature(&z, 10);
  Set(&z, VOSKEL_VALUE_PP1, (u8)2);
  Set(&z, VOSKEL_VALUE_PP2, (u8)4);
  EXPECT_FALSE(Voskel_CheckItemEffects(&z, kFxItem, 2, 0));
  EXPECT_TRUE(Voskel_CheckItemEffects(&z, kFxItem, 1, 0));
  EXPECT_TRUE(Voskel_ApplyItemEffects(&z, kFxItem, 1, 0, 0));
  // 4 + 3 would be 7.
  EXPECT_EQ(Get(&z, VOSKEL_VALUE_PP2), 5u);  // at most the maximum
  EXPECT_FALSE(Voskel_CheckItemEffects(&z, kFxItem, 1, 0));
  // The slot does not matter to an item that restores them all: slot 3 is empty, yet the item is
  // usable because slot 1's move lacks PP.
  EXPECT_TRUE(Voskel_CheckItemEffects(&z, kFxOtherItem, 3, 0));
  EXPECT_TRUE(Voskel_ApplyItemEffects(&z, kFxOtherItem, 3, 0, 0));
  EXPECT_EQ(Get(&z, VOSKEL_VALUE_PP1), 10u);
  EXPECT_EQ(Get(&z, VOSKEL_VALUE_PP3), 0u);
  EXPECT_FALSE(Voskel_CheckItemEffects(&z, kFxOtherItem, 0, 0));
}

TEST_F(ItemEffects, EffortValuesKeepTheirLimits) {
  // An item raises a value to at most 100 and the six together to at most 510. In the row near 510
  // the sum is 508, so only 2 of the 10 fit and 3 becomes 5. The 105 in that row shows that a
  // value set by other means may exceed 100. Lowering stops at 0.
  struct Case {
    const char *what;
    u8 evs[6];
    u32 stat;
    s32 amount;
    bool usable, changed;
    u32 after;
    // Only the row for species 292 overrides this; its first value takes no effort at all.
    u32 species = fkit::kSpeciesMixed;
  } kCases[] = {
      {"95 + 10", {0, 95, 0, 0, 0, 0}, 1, 10, true, true, 100},
      {"at 100", {0, 100, 0, 0, 0, 0}, 1, 10, false, false, 100},
      {"the total near 510", {100, 3, 100, 100, 100, 105}, 1, 10, true, true, 5},
      {"the total at 510", {100, 5, 100, 100, 100, 105}, 1, 10, false, false, 5},
      {"lowered", {0, 0, 0, 0, 30, 0}, 4, -10, true, true, 20},
      {"lowered below 0", {0, 0, 0, 0, 4, 0}, 4, -10, true, true, 0},
      {"species 292's first value", {0, 0, 0, 0, 0, 0}, 0, 10, false, false, 0, 292},
      {"another species' first value", {0, 0, 0, 0, 0, 0}, 0, 10, true, true, 10},
  };
  Voskel z;
  for (const Case &c : kCases) {
    // The on switches for the six values start at 39 and their amounts at 48, so value 4 uses
    // parameters 43 and 52.
    Items({{39 + c.stat, 1}, {48 + c.stat, c.amount}});
    Creature(&z, 10);
    for (u32 k = 0; k < 6; k++) Set(&z, VOSKEL_VALUE_HP_EV + k, c.evs[k]);
    // Set after Creature(), which would put the kit's own species back.
    Set(&z, VOSKEL_VALUE_SPECIES, (u16)c.species);
    EXPECT_EQ(Voskel_CheckItemEffects(&z, kFxItem, 0, 0), c.usable) << c.what;
    EXPECT_EQ(Voskel_ApplyItemEffects(&z, kFxItem, 0, 0, 0), c.changed) << c.what;
    EXPECT_EQ(Get(&z, VOSKEL_VALUE_HP_EV + c.stat), c.after) << c.what;
  }
}

TEST_F(ItemEffects, AnEffortBerryOnZeroStillRaisesFriendship) {
  // Lowers the second value by 10 and raises friendship by 5 below 100.
  Items({{40, 1}, {49, -10}, {45, 1}, {56, 5}});
  Voskel z;
  Creature(&z, 10);
  // The effort value is already 0, so the friendship raise alone makes the item usable.
  EXPECT_TRUE(Voskel_CheckItemEffects(&z, kFxItem, 0, 0));
  // The result is FALSE although friendship goes from 70 to 75: a friendship change by itself is
  // not reported, so a caller cannot read FALSE as nothing changed.
  EXPECT_FALSE(Voskel_ApplyItemEffects(&z, kFxItem, 0, 500, 0));  // not its egg location: no bonus
  EXPECT_EQ(Get(&z, VOSKEL_VALUE_ATTACK_EV), 0u);
  EXPECT_EQ(Get(&z, VOSKEL_VALUE_FRIENDSHIP), 75u);
  // Without the raise for its bracket it is useless.
  Set(&z, VOSKEL_VALUE_FRIENDSHIP, (u8)150);
  // 150 is past the first bracket and the item has no parameter 46 for the next one.
  EXPECT_FALSE(Voskel_CheckItemEffects(&z, kFxItem, 0, 0));
  EXPECT_FALSE(Voskel_ApplyItemEffects(&z, kFxItem, 0, 0, 0));
  EXPECT_EQ(Get(&z, VOSKEL_VALUE_FRIENDSHIP), 150u);
}

TEST_F(ItemEffects, FriendshipGainsByBracketHeldItemBallAndEggLocation) {
  constexpr u16 kHome = 77;
  // A vitamin-like item: +10 to the first value, friendship +3/+2/+1 by bracket.
  Items({{39, 1}, {48, 10}, {45, 1}, {46, 1}, {47, 1}, {56, 3}, {57, 2}, {58, 1}},
        {{39, 1}, {48, 10}, {45, 1}, {56, -5}});
  // Parameters 45 to 47 switch on the three brackets and 56 to 58 hold their gains. In the last
  // row the held item, ball 11 and the matching egg location together add 3 to the base gain of 3,
  // so 70 becomes 76.
  struct Case {
    const char *what;
    u8 friendship;
    u16 held;
    u8 ball;
    u16 eggLocation;
    u32 after;
  } kCases[] = {
      {"low bracket", 70, 0, 4, 0, 73},
      {"middle bracket", 150, 0, 4, 0, 152},
      {"high bracket", 254, 0, 4, 0, 255},
      {"at 255", 255, 0, 4, 0, 255},
      {"every bonus", 70, kFxBoostHeld, 11, kHome, 76},
  };
  Voskel z;
  for (const Case &c : kCases) {
    Creature(&z, 10);
    Set(&z, VOSKEL_VALUE_FRIENDSHIP, c.friendship);
    Set(&z, VOSKEL_VALUE_HELD_ITEM, c.held);
    Set(&z, VOSKEL_VALUE_BALL, c.ball);
    Set(&z, VOSKEL_VALUE_EGG_LOCATION, c.eggLocation);
    // TRUE even for the row at 255, where friendship cannot move, because the first effort value
    // still rises.
    EXPECT_TRUE(Voskel_ApplyItemEffects(&z, kFxItem, 0, kHome, 0)) << c.what;
    EXPECT_EQ(Get(&z, VOSKEL_VALUE_FRIENDSHIP), c.after) << c.what;
  }
  // A loss takes no bonus and stops at 0.
  Creature(&z, 10);
  Set(&z, VOSKEL_VALUE_FRIENDSHIP, (u8)3);
  Set(&z, VOSKEL_VALUE_BALL, (u8)11);
  EXPECT_TRUE(Voskel_ApplyItemEffects(&z, kFxOtherItem, 0, 0, 0));
  // 3 - 5 would be -2.
  EXPECT_EQ(Get(&z, VOSKEL_VALUE_FRIENDSHIP), 0u);
}

TEST_F(ItemEffects, PartyMembersAndTheWholePartyHeal) {
  WriteSave(romfix::FSaveErased());
  SaveData_Init();
  Party *party = Party_New(0);
  Items({{38, 1}, {54, 255}});
  Voskel z;
  for (u32 i = 0; i < 3; i++) {
    // The slot number is also the HP, so member 0 is fainted and the others are barely standing.
    Creature(&z, i);
    Set(&z, VOSKEL_VALUE_STATUS, (u32)0x40);
    Set(&z, VOSKEL_VALUE_PP1, (u8)1);
    ASSERT_TRUE(Party_AddVoskel(party, &z));
  }
  Voskel *second = Party_GetVoskelBySlotIndex(party, 1);
  EXPECT_TRUE(Party_CheckItemEffectsOnMember(party, kFxItem, 1, 0, 0));
  EXPECT_TRUE(Party_ApplyItemEffectsToMember(party, kFxItem, 1, 0, 0, 0));
  EXPECT_EQ(Get(second, VOSKEL_VALUE_CURRENT_HP), Get(second, VOSKEL_VALUE_MAX_HP));
  // A slot past the party is refused.
  EXPECT_FALSE(Party_CheckItemEffectsOnMember(party, kFxItem, 5, 0, 0));
  EXPECT_FALSE(Party_ApplyItemEffectsToMember(party, kFxItem, 5, 0, 0, 0));

  // Member 1 has only its HP back from the item; its status and PP are still as bad as the
  // others', and member 0 has to be revived as well.
  Party_HealAllMembers(party);
  for (u32 i = 0; i < 3; i++) {
    Voskel *m = Party_GetVoskelBySlotIndex(party, (s32)i);
    EXPECT_EQ(Get(m, VOSKEL_VALUE_CURRENT_HP), Get(m, VOSKEL_VALUE_MAX_HP)) << i;
    EXPECT_EQ(Get(m, VOSKEL_VALUE_STATUS), 0u) << i;
    EXPECT_EQ(Get(m, VOSKEL_VALUE_PP1), 10u) << i;
    EXPECT_EQ(Get(m, VOSKEL_VALUE_PP2), 5u) << i;
  }
  // The party came from heap 0, so it has to go back before TearDown compares the free size.
  Heap_FreeExplicit(0, party);
}

} // namespace f_item_effects_test

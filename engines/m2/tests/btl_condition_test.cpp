// Condition values: each kind's fields where they sit and what an accessor
// leaves alone, the turn count that stops at 8, the makers from move data
// and status numbers with their random spans, and the type pair.
#include <set>

#include "m2_test.h"
#include "m2/btl_condition.h"
#include "m2/btl_services.h"
#include "m2/btl_svflow.h"
#include "m2/random.h"
#include "m2/vsk.h"

namespace btl_condition_test {

using namespace QZ_NS;

class ConditionValues : public m2test::M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    StartWithCreatureData();
    MATHRandContext32 context{};
    // The fixed seed makes the draws the same in each run, so the tests that expect a whole span
    // to turn up in 200 draws cannot fail by chance.
    MATH_InitRand32(&context, 0x5EED);
    BtlCalc_Init(&context, 0);
  }
};

// The kind sits in bits 0-2: 0 none, 1 permanent, 2 turns, 3 bound, 4 bound with turns. Bits 3-8
// hold the cap, the turns or, for kind 3, the creature, with the parameter from bit 9. Kind 4
// needs both turns and creature, so its creature moves to bits 9-14 and its parameter to bit 15.
// Bad poison is permanent with a cap of 15: 1 | 15 << 3 = 121.
TEST_F(ConditionValues, EachKindKeepsItsFieldsInItsOwnBits) {
  struct Case {
    const char *what;
    u32 value, raw, turns, id, param;
    BOOL flag;
  } cases[] = {
      {"none", ZeroConditionTurns(), 0, 0, BTL_VREN_NONE, 0, FALSE},
      {"permanent", MakeConditionPermanent(), 1, 0, BTL_VREN_NONE, 0, FALSE},
      {"permanent with a parameter", MakeConditionParamPermanent(0xBEEF), 1 | 0xBEEFu << 9, 0, BTL_VREN_NONE, 0xBEEF,
       FALSE},
      {"bad poison", MakeConditionBadlyPoisoned(), 121, 0, BTL_VREN_NONE, 0, FALSE},
      {"capped and a parameter", MakeConditionPermanentTurnsParam(15, 7), 121 | 7u << 9, 0, BTL_VREN_NONE, 7, FALSE},
      {"turns", SetConditionTurns(5), 2 | 5u << 3, 5, BTL_VREN_NONE, 0, FALSE},
      {"turns and a parameter", AddTurnCondition(2, 0xFFFF), 2 | 2u << 3 | 0xFFFFu << 9, 2, BTL_VREN_NONE, 0xFFFF,
       FALSE},
      {"bound", MakeConditionDependVosk(23), 3 | 23u << 3, 0, 23, 0, FALSE},
      {"bound with turns", MakeConditionDependVoskTurns(23, 5), 4 | 5u << 3 | 23u << 9, 5, 23, 0, FALSE},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // The raw word pins the layout itself; the accessors below could agree with the makers even if
    // both used the wrong bits. A cap must read as 0 turns although it lies where kind 2 keeps its
    // count.
    EXPECT_EQ(c.value, c.raw);
    EXPECT_EQ(Condition_IsNull(c.value), c.raw == 0);
    EXPECT_EQ(Condition_GetTurns(c.value), c.turns);
    EXPECT_EQ(Condition_GetVrenID(c.value), c.id);
    EXPECT_EQ(Condition_GetParam(c.value), c.param);
    EXPECT_EQ(GetConditionFlag(c.value), c.flag);
  }
  EXPECT_EQ(BtlCalc_MakeTurnCondition(5), SetConditionTurns(5));
  EXPECT_EQ(BtlCalc_MakeVoskCondition(9), MakeConditionDependVosk(9));
}

TEST_F(ConditionValues, ABoundValueWithTurnsKeepsAWholeParameterAndTheTopFlagApart) {
  u32 v = MakeConditionDependVoskTurns(17, 4);
  Condition_SetParam(&v, 0xFFFF);
  SetConditionFlag(&v, TRUE);
  // The parameter fills bits 15-30 with ones and the flag is bit 31, so a parameter one bit too
  // wide or a flag one bit too low would show here.
  EXPECT_EQ(v, 4u | 4u << 3 | 17u << 9 | 0xFFFFu << 15 | 1u << 31);
  EXPECT_EQ(Condition_GetVrenID(v), 17u);
  EXPECT_EQ(Condition_GetParam(v), 0xFFFFu);
  EXPECT_TRUE(GetConditionFlag(v));
  // The second writes show that the setters clear the old bits first. Merely setting bits would
  // turn creature 17 into 19 (17 | 2) and leave the parameter at 0xFFFF.
  Condition_SetVrenID(&v, 2);
  Condition_SetParam(&v, 0x1234);
  SetConditionFlag(&v, FALSE);
  EXPECT_EQ(v, 4u | 4u << 3 | 2u << 9 | 0x1234u << 15);

  // Kinds 1-3 keep the flag in bit 25, clear of the parameter's top bit.
  u32 bound = MakeConditionDependVosk(12);
  Condition_SetParam(&bound, 0xFFFF);
  SetConditionFlag(&bound, TRUE);
  EXPECT_EQ(bound, 3u | 12u << 3 | 0xFFFFu << 9 | 1u << 25);
  // 12 and 5 share a bit as well: without clearing, the creature would read 13. The full parameter
  // next to it has to survive.
  Condition_SetVrenID(&bound, 5);
  EXPECT_EQ(Condition_GetVrenID(bound), 5u);
  EXPECT_EQ(Condition_GetParam(bound), 0xFFFFu);
}

TEST_F(ConditionValues, WritesAValueCannotHoldLeaveItAlone) {
  // Kind 0 has no fields. If a setter left any bit behind, the value would no longer be null and
  // would count as a condition in force.
  u32 none = 0;
  Condition_SetParam(&none, 0x55);
  SetConditionFlag(&none, TRUE);
  Condition_SetVrenID(&none, 3);
  IncrementTurn(&none, 2);
  EXPECT_EQ(none, 0u) << "nothing is in force";
  // Kinds 1 and 2 keep a cap or a turn count in the bits where kind 3 keeps its creature, so
  // writing a creature here would corrupt that number.
  for (u32 v : {MakeConditionParamPermanent(6), AddTurnCondition(3, 6)}) {
    u32 w = v;
    Condition_SetVrenID(&w, 9);
    EXPECT_EQ(w, v) << "only bound kinds name a creature";
  }
  // The cap shares bits 3-8 with a turn count. Adding 1 to it would give 129 instead of 121, and
  // the value would stop being bad poison.
  u32 permanent = MakeConditionPermanentTurnsParam(15, 0);
  IncrementTurn(&permanent, 1);
  SetTurns(&permanent, 3);
  EXPECT_EQ(permanent, 121u) << "a counter cap is no turn count";
}

// The limit looks at the count before the addition, not at the sum: 7 + 3 goes on to 10, while 8
// and 20 no longer move. The sum is kept in six bits, so 5 + 60 = 65 becomes 1.
TEST_F(ConditionValues, TheTurnCountMovesInSixBitsUntilItReachesEight) {
  struct Case {
    u32 start, add, after;
  } cases[] = {{7, 3, 10}, {8, 3, 8}, {0, 0, 0}, {5, 60, 1}, {20, 1, 20}};
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.start << " + " << c.add);
    // The parameter lies directly above the count. The carry of 65 out of six bits must not reach
    // it, or 0x77 would read 0x78.
    u32 turns = AddTurnCondition(c.start, 0x77);
    IncrementTurn(&turns, c.add);
    EXPECT_EQ(Condition_GetTurns(turns), c.after);
    EXPECT_EQ(Condition_GetParam(turns), 0x77u);
    // In kind 4 the creature is the count's upper neighbour, so the same carry would change 21
    // here.
    u32 bound = MakeConditionDependVoskTurns(21, c.start);
    IncrementTurn(&bound, c.add);
    EXPECT_EQ(Condition_GetTurns(bound), c.after);
    EXPECT_EQ(Condition_GetVrenID(bound), 21u);
  }
  // SetTurns obeys the same limit: a stored 7 may still be lowered to 2, but a stored 8 stays.
  u32 v = SetConditionTurns(7);
  SetTurns(&v, 2);
  EXPECT_EQ(Condition_GetTurns(v), 2u);
  v = SetConditionTurns(8);
  SetTurns(&v, 2);
  EXPECT_EQ(Condition_GetTurns(v), 8u);
}

// The test compares kind and cap together with 121. A parameter starts at bit 9 and does not
// matter, a cap of 14 gives 113, and 15 turns give 122, which differs only in the kind.
TEST_F(ConditionValues, OnlyTheLowNineBitsMarkBadPoison) {
  EXPECT_TRUE(Condition_IsBadlyPoisoned(MakeConditionBadlyPoisoned()));
  EXPECT_TRUE(Condition_IsBadlyPoisoned(MakeConditionPermanentTurnsParam(15, 0x3FF)));
  EXPECT_FALSE(Condition_IsBadlyPoisoned(MakeConditionPermanent()));
  EXPECT_FALSE(Condition_IsBadlyPoisoned(MakeConditionPermanentTurnsParam(14, 0)));
  EXPECT_FALSE(Condition_IsBadlyPoisoned(SetConditionTurns(15)));
}

// Codes: bits 0-3 the kind, 4-9 value A, 10-15 value B.
u16 Code(u32 kind, u32 a, u32 b) { return (u16)(kind | a << 4 | b << 10); }

// What A and B mean depends on the kind: parameter and cap for kind 1, the two ends of the turn
// span for kinds 2 and 4, and nothing for kind 3, which takes only the user's id.
TEST_F(ConditionValues, AMovesCodeBecomesItsKindWithCountsDrawnFromItsSpan) {
  PartyVsk *party = VoskParty_NewVsk(1, 10, 1, 0, 0, 0);
  BattleVren *user = BattleVren_Create(party, 14, 0);
  u32 out = 0;
  BtlCalc_MakeMoveCondition(Code(1, 3, 15), user, &out);
  EXPECT_EQ(out, MakeConditionPermanentTurnsParam(15, 3)) << "B is the cap, A the parameter";
  BtlCalc_MakeMoveCondition(Code(3, 0, 0), user, &out);
  EXPECT_EQ(out, MakeConditionDependVosk(14));
  // A marker that none of the makers would give, so that any write by kinds 5 and 0 shows.
  out = 0xABCD;
  BtlCalc_MakeMoveCondition(Code(5, 1, 2), user, &out);
  EXPECT_EQ(out, 0xABCDu) << "an unknown kind leaves the value";
  BtlCalc_MakeMoveCondition(Code(0, 1, 2), user, &out);
  EXPECT_EQ(out, 0xABCDu);

  std::set<u32> turns, boundTurns, reversed;
  // The sets collect what was drawn. Comparing whole sets proves both that each count of the span
  // occurs, ends included, and that none falls outside it.
  for (int i = 0; i < 200; i++) {
    BtlCalc_MakeMoveCondition(Code(2, 2, 5), user, &out);
    EXPECT_EQ(out & 7, 2u);
    turns.insert(Condition_GetTurns(out));
    BtlCalc_MakeMoveCondition(Code(4, 4, 6), user, &out);
    EXPECT_EQ(Condition_GetVrenID(out), 14u);
    boundTurns.insert(Condition_GetTurns(out));
    BtlCalc_MakeMoveCondition(Code(2, 6, 4), user, &out);
    reversed.insert(Condition_GetTurns(out));
  }
  EXPECT_EQ(turns, (std::set<u32>{2, 3, 4, 5}));
  EXPECT_EQ(boundTurns, (std::set<u32>{4, 5, 6}));
  EXPECT_EQ(reversed, (std::set<u32>{4, 5, 6})) << "the span's bounds in either order";
  // The creature was created from the party record, so it is deleted before that record is freed.
  BattleVren_Delete(user);
  QJL_HeapFree(party);
}

TEST_F(ConditionValues, StatusAndDefaultMakersGiveTheirKindsAndSpans) {
  // These statuses last until cured and carry no count; sleep is left out because its maker draws
  // turns, which is checked below.
  for (u32 s : {1u, 3u, 4u, 5u}) EXPECT_EQ(BtlCalc_MakeStatusCondition(s), MakeConditionPermanent()) << s;
  for (u32 s : {0u, 6u, 36u, 255u}) EXPECT_EQ(BtlCalc_MakeStatusCondition(s), 0u) << s;
  PartyVsk *party = VoskParty_NewVsk(1, 10, 1, 0, 0, 0);
  BattleVren *user = BattleVren_Create(party, 3, 0);
  std::set<u32> sleep, confusion;
  for (int i = 0; i < 200; i++) {
    const u32 v = BtlCalc_MakeStatusCondition(COND_SLEEP);
    ASSERT_EQ(v & 7, 2u);
    sleep.insert(Condition_GetTurns(v));
    u32 out = 0;
    BtlCalc_MakeDefaultCondition(COND_CONFUSION, user, &out);
    ASSERT_EQ(out & 7, 2u);
    confusion.insert(Condition_GetTurns(out));
  }
  EXPECT_EQ(sleep, (std::set<u32>{2, 3, 4}));
  EXPECT_EQ(confusion, (std::set<u32>{2, 3, 4, 5}));
  u32 out = 0;
  // Attraction is bound to the user, id 3: 3 | 3 << 3 = 27. Burn then replaces the whole value,
  // leaving nothing of the id.
  BtlCalc_MakeDefaultCondition(COND_ATTRACT, user, &out);
  EXPECT_EQ(out, MakeConditionDependVosk(3));
  BtlCalc_MakeDefaultCondition(COND_BURN, user, &out);
  EXPECT_EQ(out, MakeConditionPermanent());
  for (u32 c : {(u32)COND_TAUNT, (u32)COND_AQUA_RING, 40u}) {
    BtlCalc_MakeDefaultCondition(c, user, &out);
    EXPECT_EQ(out, MakeConditionPermanent()) << c;
  }
  EXPECT_TRUE(IsBasicStatus(COND_POISON));
  EXPECT_FALSE(IsBasicStatus(COND_CONFUSION));
  BattleVren_Delete(user);
  QJL_HeapFree(party);
}

// The kit's mental-herb list is attract, taunt, encore, its end, then
// disable and heal block past the end.
TEST_F(ConditionValues, TheMentalHerbFindsTheFirstListedConditionUpToTheListsEnd) {
  PartyVsk *party = VoskParty_NewVsk(1, 10, 1, 0, 0, 0);
  BattleVren *v = BattleVren_Create(party, 0, 0);
  // Both conditions are in force but listed after the end mark, so finding either would mean that
  // the search ran past it.
  SetMoveCondition(v, COND_DISABLE, AddTurnCondition(3, 5));
  SetMoveCondition(v, COND_HEAL_BLOCK, SetConditionTurns(5));
  EXPECT_EQ(BtlCalc_FindMentalHerbCondition(v), 0u) << "nothing past the list's end";
  // Encore is put on before taunt, yet taunt is found: the list's order decides, not the order in
  // which the conditions came.
  SetMoveCondition(v, COND_ENCORE, AddTurnCondition(3, 5));
  SetMoveCondition(v, COND_TAUNT, SetConditionTurns(3));
  EXPECT_EQ(BtlCalc_FindMentalHerbCondition(v), (u32)COND_TAUNT) << "the first one listed that is in force";
  SetMoveCondition(v, COND_ATTRACT, MakeConditionDependVosk(12));
  EXPECT_EQ(BtlCalc_FindMentalHerbCondition(v), (u32)COND_ATTRACT);
  BattleVren_Delete(v);
  QJL_HeapFree(party);
}

TEST_F(ConditionValues, ATypePairHoldsTheFirstTypeHighAndAnyTypePastTheLastReadsNone) {
  // The first type is the high byte: 2 << 8 | 9 = 0x0209.
  const u16 flyingFire = VoskTypePair_Make(2, 9);
  EXPECT_EQ(flyingFire, 0x0209);
  EXPECT_EQ(VoskTypePair_GetType1(flyingFire), 2u);
  EXPECT_EQ(VoskTypePair_GetType2(flyingFire), 9u);
  u8 t1 = 0, t2 = 0;
  VoskTypePair_Split(flyingFire, &t1, &t2);
  EXPECT_EQ(t1, 2);
  EXPECT_EQ(t2, 9);
  EXPECT_TRUE(VoskTypePair_IsMatch(flyingFire, 9));
  EXPECT_FALSE(VoskTypePair_IsMatch(flyingFire, 10));
  EXPECT_FALSE(VoskTypePair_IsMonotype(flyingFire));
  EXPECT_TRUE(VoskTypePair_IsMonotype(VoskTypePair_MakeMonotype(7)));
  EXPECT_EQ(VoskTypePair_MakeMonotype(7), 0x0707);
  // The types need not share a position: 2 is the first type of one pair and the second of the
  // other.
  EXPECT_TRUE(VoskTypePair_IsMatchEither(flyingFire, VoskTypePair_Make(11, 2)));
  EXPECT_TRUE(VoskTypePair_IsMatchEither(VoskTypePair_MakeMonotype(9), flyingFire));
  EXPECT_FALSE(VoskTypePair_IsMatchEither(flyingFire, VoskTypePair_Make(10, 11)));

  // 40 lies past the last type and is stored as 17 (0x11), hence 0x1103. The getters below do the
  // same when reading, for pairs that did not come from Make.
  EXPECT_EQ(VoskTypePair_Make(40, 3), 0x1103);
  EXPECT_EQ(VoskTypePair_GetType1(0xFF03), 17u);
  EXPECT_EQ(VoskTypePair_GetType2(0x0299), 17u);
  VoskTypePair_Split(0x99FF, &t1, &t2);
  EXPECT_EQ(t1, 17);
  EXPECT_EQ(t2, 17);
  // The bytes 0x99 and 0xFF differ, so the comparison has to be between the types as read, 17 and
  // 17, and not between the raw bytes.
  EXPECT_TRUE(VoskTypePair_IsMonotype(0x99FF)) << "both read no type";
}

} // namespace btl_condition_test

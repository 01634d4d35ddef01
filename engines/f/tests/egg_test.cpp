// Eggs: the waiting personality keeps the nature of a parent holding the
// nature item; the day care's egg takes the mother's lowest stage (or the
// incense row's other species), the waiting personality, three parents'
// individual values and the father's moves; a gift egg; hatching.
#include "f/egg.h"

#include <vector>

#include "f/battle_regulation.h"
#include "f/heap.h"
#include "f/daycare.h"
#include "f/math_util.h"
#include "f/party.h"
#include "f/player.h"
#include "f/save_data.h"
#include "f/string_template.h"
#include "f/voskel.h"
#include "f/voskel_create.h"
#include "f/voskel_traits.h"

#include "field_checks_fixture.h"
#include "voskel_fixture.h"

using namespace QZ_NS;

namespace f_egg_test {

// The two differ in their low byte alone. Adding 0x300 to kFemale gives 0x00A0B310, another
// personality with the same low byte, so the mother stays female.
constexpr u32 kMale = 0x00A0B0C0, kFemale = 0x00A0B010;

class Eggs : public ftest::FieldChecksTest {
 protected:
  void SetUp() override {
    FieldChecksTest::SetUp();
    daycare_ = SaveData_GetDaycare(save_);
    party_ = SaveData_GetParty(save_);
    info_ = (TrainerInfo *)SaveData_GetTrainerInfo(save_);
    // Starts the party empty, so whatever Leave adds is its last member and an egg given later
    // lands in slot 0.
    Party_InitWithCapacity(party_, 6);
  }
  // Leaves a level 20 creature in the next slot.
  void Leave(u32 species, u32 personality, u32 ivs, u16 item = 0) {
    Voskel *z = Voskel_New(HEAP_FIELD);
    // The personality is passed again as the trainer id, so parents with different personalities
    // also have different trainers.
    Voskel_InitWith(z, species, 20, ivs, TRUE, personality, OTID_SET, personality);
    ftest::VoskelTest::Set<u16>(z, VOSKEL_VALUE_HELD_ITEM, item);
    Party_AddVoskel(party_, z);
    Heap_Free(z);
    // The creature just added is at count - 1. Moving it out empties the party again, and the
    // order of the calls settles the day care slots: the first parent left takes the first one.
    Daycare_MoveToEmptySlotFromParty(party_, (u8)(Party_GetCurrentCount(party_) - 1), daycare_, save_);
  }
  Voskel *Member(s32 slot) { return Party_GetVoskelBySlotIndex(party_, slot); }
  static u32 Get(Voskel *z, u32 id) { return Voskel_GetValue(z, id, nullptr); }
  Daycare *daycare_ = nullptr;
  Party *party_ = nullptr;
  TrainerInfo *info_ = nullptr;
};

TEST_F(Eggs, TheNatureItemOnTheMotherPassesHerNatureOnHalfTheDraws) {
  Leave(fkit::kSpeciesMixed, kMale, 10);
  Leave(fkit::kSpeciesMixed, kFemale + 0x300, 10, 229);
  const u8 nature = Voskel_GetNatureOf(kFemale + 0x300);
  u32 passed = 0;
  for (u32 seed = 0; seed < 40; seed++) {
    LCRNG_SetSeed(seed);
    // Works out the first random draw after the seed, to know in advance whether the nature should
    // pass. Seed 1 gives 16838, below 0x7FFF, so it passes; seed 2 gives 33676, so it doesn't.
    const bool passes = (u16)((seed * 1103515245u + 24691u) >> 16) < 0x7FFF;
    Daycare_SetInheritedNature(daycare_);
    const u32 p = Daycare_GetOffspringPersonality(daycare_);
    ASSERT_NE(p, 0u);
    // When the nature isn't passed on it is left unchecked, since a free draw can match the
    // mother's by chance.
    if (passes) {
      EXPECT_EQ(Voskel_GetNatureOf(p), nature) << seed;
    }
    passed += passes;
  }
  // Both outcomes must turn up among the 40 seeds, or the loop would have tested one branch alone.
  EXPECT_GT(passed, 0u);
  EXPECT_LT(passed, 40u);
}

TEST_F(Eggs, TheDayCaresEggTakesTheWaitingPersonalityThreeParentValuesAndTheFathersMoves) {
  Leave(fkit::kSpeciesMixed, kMale, 0);     // father: every value 0
  Leave(fkit::kSpeciesMixed, kFemale, 30);  // mother: every value 30
  Daycare_SetOffspringPersonality(daycare_, 0x12345678);
  // A count other than zero, so that the reset checked after the egg is given can be seen.
  Daycare_SetStepCounter(daycare_, 40);
  LCRNG_SetSeed(7);
  Daycare_GiveEggFromDaycare(daycare_, party_, info_);
  ASSERT_EQ(Party_GetCurrentCount(party_), 1u);
  Voskel *egg = Member(0);
  EXPECT_EQ(Get(egg, VOSKEL_VALUE_SPECIES), fkit::kSpeciesMixed);
  EXPECT_EQ(Get(egg, VOSKEL_VALUE_IS_EGG), 1u);
  EXPECT_EQ(Get(egg, VOSKEL_VALUE_PERSONALITY), 0x12345678u) << "one language: no re-draw";
  EXPECT_EQ(Get(egg, VOSKEL_VALUE_LEVEL), 1u);
  EXPECT_EQ(Get(egg, VOSKEL_VALUE_BALL), 4u);
  // Both parents stay behind, but the waiting egg is gone.
  EXPECT_EQ(Daycare_GetState(daycare_), (u32)DAYCARE_STATE_TWO);
  EXPECT_EQ(Daycare_GetStepCounter(daycare_), 0u);
  u32 fromParents = 0;
  for (u32 i = 0; i < 6; i++) {
    // The six individual values have consecutive ids from HP on, so i walks through them.
    const u32 iv = Get(egg, VOSKEL_VALUE_HP_IV + i);
    fromParents += iv == 0 || iv == 30;
  }
  // At least three and not exactly three: a value drawn at random can also come out as 0 or 30.
  EXPECT_GE(fromParents, 3u);
  // Level 1's 33 and 45; the father's egg moves 22 and 75, then the
  // moves he shares with the mother that the species learns by level
  // (73 and 77) push out the oldest.
  std::vector<u32> moves;
  for (u32 i = 0; i < 4; i++) moves.push_back(Get(egg, VOSKEL_VALUE_MOVE1 + i));
  // Traced through: 33, 45, then 22 and 75 fill the four slots; 73 pushes out 33 and 77 pushes out
  // 45, which leaves 22, 75, 73, 77.
  EXPECT_EQ(moves, (std::vector<u32>{22, 75, 73, 77}));
}

TEST_F(Eggs, TheIncenseRowsOtherSpeciesUnlessAParentHoldsItsItem) {
  for (u16 item : {0, 60}) {
    // The parents of the first pass are still in the day care and its egg in the party, so both
    // are emptied before the second.
    Daycare_Init(daycare_);
    Party_InitWithCapacity(party_, 6);
    Leave(fkit::kSpeciesForms, 0, 10, item);
    Leave(fkit::kSpeciesAnyPartner, 0, 10);
    Daycare_SetOffspringPersonality(daycare_, 0x8001);
    Daycare_GiveEggFromDaycare(daycare_, party_, info_);
    // With item 60 held the egg keeps the parent's own species; with none it becomes the row's
    // other species.
    EXPECT_EQ(Get(Member(0), VOSKEL_VALUE_SPECIES), item ? fkit::kSpeciesForms : fkit::kSpeciesMixed) << item;
  }
}

TEST_F(Eggs, AGiftEggAndItsHatching) {
  Voskel *egg = Voskel_New(HEAP_FIELD);
  Egg_CreateEgg(egg, fkit::kSpeciesMixed, 7, info_, 4, SpecialMetLoc_GetId(1, 3));
  EXPECT_EQ(Get(egg, VOSKEL_VALUE_IS_EGG), 1u);
  EXPECT_EQ(Get(egg, VOSKEL_VALUE_OT_ID), TrainerInfo_ID(info_));
  EXPECT_EQ(Get(egg, VOSKEL_VALUE_MET_LEVEL), 0u);
  // Read before hatching, because the hatched creature is built in the same record and the old
  // values could not be fetched afterwards.
  const u32 personality = Get(egg, VOSKEL_VALUE_PERSONALITY), move = Get(egg, VOSKEL_VALUE_MOVE1);
  const u32 ivs = Get(egg, VOSKEL_VALUE_ATTACK_IV);
  Egg_CreateHatchedVren(egg, HEAP_FIELD);
  EXPECT_EQ(Get(egg, VOSKEL_VALUE_IS_EGG), 0u);
  EXPECT_EQ(Get(egg, VOSKEL_VALUE_FRIENDSHIP), 120u);
  EXPECT_EQ(Get(egg, VOSKEL_VALUE_LEVEL), 1u);
  EXPECT_EQ(Get(egg, VOSKEL_VALUE_HAS_NICKNAME), 0u);
  EXPECT_EQ(Get(egg, VOSKEL_VALUE_PERSONALITY), personality);
  EXPECT_EQ(Get(egg, VOSKEL_VALUE_MOVE1), move);
  EXPECT_EQ(Get(egg, VOSKEL_VALUE_ATTACK_IV), ivs);
  EXPECT_EQ(Get(egg, VOSKEL_VALUE_OT_ID), TrainerInfo_ID(info_));
  EXPECT_NE(Get(egg, VOSKEL_VALUE_MAX_HP), 0u) << "stats recalculated";
  Heap_Free(egg);
}

}  // namespace f_egg_test

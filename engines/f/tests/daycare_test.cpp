// The day care: the compatibility of a pair by egg groups, genders and
// trainers; leaving creatures fills slot 0 then slot 1; a step counts the
// kept creatures' steps, rolls the egg chance when slot 1's count ends in
// 255, and at the end of an egg cycle counts the party's eggs down.
#include "f/daycare.h"

#include "f/battle_regulation.h"
#include "f/game_records.h"
#include "f/heap.h"
#include "f/math_util.h"
#include "f/party.h"
#include "f/save_data.h"
#include "f/string.h"
#include "f/string_template.h"
#include "f/system_data.h"
#include "f/voskel.h"

#include "field_checks_fixture.h"
#include "voskel_fixture.h"

using namespace QZ_NS;

namespace f_daycare_test {

constexpr u32 kMale = 0x00A0B0C0, kFemale = 0x00A0B010;
// First draws of 1817 and 59601: 2 and 90 out of 100.
constexpr u32 kSeedLow = 4, kSeedHigh = 23;

class Daycare_ : public ftest::FieldChecksTest {
 protected:
  void SetUp() override {
    FieldChecksTest::SetUp();
    daycare_ = SaveData_GetDaycare(save_);
    party_ = SaveData_GetParty(save_);
    Party_InitWithCapacity(party_, 6);
    GameTime *t = (GameTime *)SaveData_GetGameTime(save_);
    t->penaltyMinutes = 0;
    SetDate(3, 3);
  }
  void SetDate(u32 month, u32 day) {
    GameTime *t = (GameTime *)SaveData_GetGameTime(save_);
    RTC_Date d = t->date;
    d.month = month, d.day = day;
    t->date = d;
  }
  // Adds a creature to the party; its slot.
  s32 Add(u32 species, u32 personality, u32 otId = 0x12345678, u32 eggCycles = ~0u) {
    Voskel *z = Voskel_New(HEAP_FIELD);
    Voskel_InitWith(z, species, 5, 10, TRUE, personality, OTID_SET, otId);
    if (eggCycles != ~0u) {
      ftest::VoskelTest::Set<u8>(z, VOSKEL_VALUE_IS_EGG, 1);
      ftest::VoskelTest::Set<u32>(z, VOSKEL_VALUE_FRIENDSHIP, eggCycles);
    }
    Party_AddVoskel(party_, z);
    Heap_Free(z);
    return (s32)Party_GetCurrentCount(party_) - 1;
  }
  // Leaves two creatures of the party's last two slots.
  void Leave(u32 firstSpecies, u32 firstPersonality, u32 secondSpecies, u32 secondPersonality, u32 secondOt) {
    Daycare_MoveToEmptySlotFromParty(party_, (u8)Add(firstSpecies, firstPersonality), daycare_, save_);
    Daycare_MoveToEmptySlotFromParty(party_, (u8)Add(secondSpecies, secondPersonality, secondOt), daycare_, save_);
  }
  u32 Cycles(s32 slot) { return Voskel_GetValue(Party_GetVoskelBySlotIndex(party_, slot), VOSKEL_VALUE_FRIENDSHIP, nullptr); }
  u32 SlotSteps(u32 slot) { return DaycareVren_GetSteps(Daycare_GetDaycareVren(daycare_, slot)); }
  Daycare *daycare_ = nullptr;
  Party *party_ = nullptr;
};

TEST_F(Daycare_, PairsScoreByEggGroupGenderAndTrainer) {
  struct Case {
    const char *what;
    u32 s1, p1, s2, p2;
    bool sameTrainer;
    u8 score, level;
  } const kCases[] = {
      {"one species, two genders, two trainers", fkit::kSpeciesMixed, kMale, fkit::kSpeciesMixed, kFemale, false, 70, 0},
      {"one species, one trainer", fkit::kSpeciesMixed, kMale, fkit::kSpeciesMixed, kFemale, true, 50, 1},
      {"a shared second group, two trainers", fkit::kSpeciesMixed, kFemale, fkit::kSpeciesMale, 0, false, 50, 1},
      {"a shared second group, one trainer", fkit::kSpeciesMixed, kFemale, fkit::kSpeciesMale, 0, true, 20, 2},
      {"two males", fkit::kSpeciesMixed, kMale, fkit::kSpeciesMale, 0, false, 0, 3},
      {"the any partner, one trainer", fkit::kSpeciesAnyPartner, 0, fkit::kSpeciesMixed, kMale, true, 20, 2},
      {"the any partner, two trainers", fkit::kSpeciesMixed, kFemale, fkit::kSpeciesAnyPartner, 0, false, 50, 1},
      {"two any partners", fkit::kSpeciesAnyPartner, 0, fkit::kSpeciesAnyPartner, 1, false, 0, 3},
      {"the any partner and no eggs", fkit::kSpeciesAnyPartner, 0, fkit::kSpeciesForms, 0, false, 0, 3},
      {"a genderless one without the any partner", fkit::kSpeciesMixed, kFemale, fkit::kSpeciesForms, 0, false, 0, 3},
  };
  for (const Case &c : kCases) {
    Voskel *a = Voskel_New(HEAP_FIELD), *b = Voskel_New(HEAP_FIELD);
    Voskel_InitWith(a, c.s1, 5, 10, TRUE, c.p1, OTID_SET, 1000);
    Voskel_InitWith(b, c.s2, 5, 10, TRUE, c.p2, OTID_SET, c.sameTrainer ? 1000 : 2000);
    BoxVoskel *pair[2] = {Voskel_GetBoxVoskel(a), Voskel_GetBoxVoskel(b)};
    EXPECT_EQ(BoxVren_GetPairDaycareCompatibilityScore(pair), c.score) << c.what;
    EXPECT_EQ(BoxVren_GetPairDaycareCompatibilityLevel(pair), c.level) << c.what;
    Heap_Free(a);
    Heap_Free(b);
  }
}

TEST_F(Daycare_, LeavingFillsSlotZeroThenOneAndTheStateFollows) {
  Add(fkit::kSpeciesMale, 0);
  GameRecords *records = SaveData_GetGameRecords(save_);
  const u32 left = GameRecords_GetRecordValue(records, 40);
  EXPECT_EQ(Daycare_GetState(daycare_), (u32)DAYCARE_STATE_EMPTY);
  Daycare_MoveToEmptySlotFromParty(party_, (u8)Add(fkit::kSpeciesMixed, kMale), daycare_, save_);
  EXPECT_EQ(Daycare_GetState(daycare_), (u32)DAYCARE_STATE_ONE);
  EXPECT_EQ(Party_GetCurrentCount(party_), 1u) << "the party gives it up";
  Daycare_MoveToEmptySlotFromParty(party_, 0, daycare_, save_);
  EXPECT_EQ(Daycare_CountVrens(daycare_), 2u);
  EXPECT_EQ(Daycare_GetState(daycare_), (u32)DAYCARE_STATE_TWO);
  EXPECT_EQ(BoxVoskel_GetValue(&daycare_->slots[1].box, VOSKEL_VALUE_SPECIES, nullptr), fkit::kSpeciesMale);
  EXPECT_EQ(GameRecords_GetRecordValue(records, 40), left + 2);
  EXPECT_EQ(Daycare_GetCompatibilityLevel(daycare_), 3u) << "two males";
  Daycare_SetOffspringPersonality(daycare_, 7);
  EXPECT_EQ(Daycare_GetState(daycare_), (u32)DAYCARE_STATE_EGG_WAITING);
  Daycare_ResetPersonalityAndStepCounter(daycare_);
  EXPECT_EQ(Daycare_GetState(daycare_), (u32)DAYCARE_STATE_TWO);
}

// Prices and gained levels come from the steps as experience; taking back
// levels the creature up with the moves of each level, except at 100,
// and slot 1 moves down into an emptied slot 0.
TEST_F(Daycare_, TakingBackGivesTheStepsAsLevelsAndSlotOneMovesDown) {
  Add(fkit::kSpeciesMixed, kFemale);  // stays in the party
  Daycare_MoveToEmptySlotFromParty(party_, (u8)Add(fkit::kSpeciesMixed, kMale), daycare_, save_);  // level 5
  Voskel *z = Voskel_New(HEAP_FIELD);
  Voskel_InitWith(z, fkit::kSpeciesMale, 100, 10, TRUE, 0, OTID_SET, 1);
  Party_AddVoskel(party_, z);
  Heap_Free(z);
  Daycare_MoveToEmptySlotFromParty(party_, 1, daycare_, save_);
  const u32 maxExp = BoxVoskel_GetValue(&daycare_->slots[1].box, VOSKEL_VALUE_EXPERIENCE, nullptr);
  DaycareVren_SetSteps(Daycare_GetDaycareVren(daycare_, 0), fkit::KitExp(0, 8) - fkit::KitExp(0, 5));
  DaycareVren_SetSteps(Daycare_GetDaycareVren(daycare_, 1), 1000);
  StringTemplate *t = StringTemplate_Default(HEAP_FIELD);
  EXPECT_EQ(Daycare_BufferDaycarePriceBySlot(daycare_, 0, t), 400u);
  EXPECT_EQ(Daycare_BufferGainedLevelsInSlot(daycare_, 0, t), 3u);
  EXPECT_EQ(Daycare_BufferDaycarePriceBySlot(daycare_, 1, t), 100u) << "no level past 100";

  EXPECT_EQ(Daycare_MoveToPartyFromDaycareSlot(party_, t, daycare_, 0), fkit::kSpeciesMixed);
  Voskel *back = Party_GetVoskelBySlotIndex(party_, 1);
  EXPECT_EQ(Voskel_GetValue(back, VOSKEL_VALUE_LEVEL, nullptr), 8u);
  bool learnt = false;
  for (u32 i = 0; i < 4; i++) learnt |= Voskel_GetValue(back, VOSKEL_VALUE_MOVE1 + i, nullptr) == 22;
  EXPECT_TRUE(learnt) << "level 7's move";
  EXPECT_EQ(Daycare_CountVrens(daycare_), 1u);
  EXPECT_EQ(BoxVoskel_GetValue(&daycare_->slots[0].box, VOSKEL_VALUE_SPECIES, nullptr), fkit::kSpeciesMale);
  EXPECT_EQ(SlotSteps(0), 1000u) << "its steps move down with it";
  EXPECT_EQ(Daycare_BufferGainedLevelsInSlot(daycare_, 1, t), 0u) << "an empty slot";

  EXPECT_EQ(Daycare_MoveToPartyFromDaycareSlot(party_, t, daycare_, 0), fkit::kSpeciesMale);
  EXPECT_EQ(Voskel_GetValue(Party_GetVoskelBySlotIndex(party_, 2), VOSKEL_VALUE_EXPERIENCE, nullptr), maxExp);
  EXPECT_EQ(SlotSteps(0), 0u);
  EXPECT_EQ(Daycare_GetState(daycare_), (u32)DAYCARE_STATE_EMPTY);
  StringTemplate_Free(t);
}

// The single-gender species whose names carry the sign show no marker
// unless nicknamed; the level shown is the one with the steps.
TEST_F(Daycare_, TheSummaryShowsTheLevelWithTheStepsAndTheMarkerUnlessTheNameCarriesIt) {
  struct Case {
    u32 species;
    u8 nicknamed;
    bool marker;
  } const kCases[] = {{29, 0, false}, {32, 0, false}, {29, 1, true}, {fkit::kSpeciesMixed, 0, true}};
  StringTemplate *t = StringTemplate_Default(HEAP_FIELD);
  for (const Case &c : kCases) {
    Daycare_Init(daycare_);
    const s32 at = Add(c.species, kMale);
    ftest::VoskelTest::Set<u8>(Party_GetVoskelBySlotIndex(party_, at), VOSKEL_VALUE_HAS_NICKNAME, c.nicknamed);
    Daycare_MoveToEmptySlotFromParty(party_, (u8)at, daycare_, save_);
    DaycareVren_SetSteps(Daycare_GetDaycareVren(daycare_, 0), 1000000);
    Daycare_BufferNicknameLevelGender(daycare_, 0, 1, 2, 0, t);
    EXPECT_EQ(String_Length(t->args[2].string) != 0, c.marker) << c.species << " " << (int)c.nicknamed;
    if (c.species == fkit::kSpeciesMixed) {
      EXPECT_NE(String_Length(t->args[1].string), 0u);
      EXPECT_EQ(DaycareVren_GiveExperience(Daycare_GetDaycareVren(daycare_, 0)), 100u);
    }
  }
  StringTemplate_Free(t);
}

// The chance is rolled on the step that brings slot 1's count to a low
// byte of 255, not on slot 0's; a waiting egg rolls no more.
TEST_F(Daycare_, TheEggChanceIsRolledOnlyWhenSlotOnesStepsEndIn255) {
  Leave(fkit::kSpeciesMixed, kMale, fkit::kSpeciesMixed, kFemale, 99);  // score 70
  struct Case {
    u32 steps0, steps1, seed;
    bool egg;
  } const kCases[] = {{0, 254, kSeedLow, true},   {0, 510, kSeedLow, true},  {254, 100, kSeedLow, false},
                      {0, 253, kSeedLow, false},  {0, 255, kSeedLow, false}, {0, 254, kSeedHigh, false},
                      {0, 766, kSeedHigh, false}};
  for (const Case &c : kCases) {
    Daycare_ResetPersonalityAndStepCounter(daycare_);
    DaycareVren_SetSteps(Daycare_GetDaycareVren(daycare_, 0), c.steps0);
    DaycareVren_SetSteps(Daycare_GetDaycareVren(daycare_, 1), c.steps1);
    LCRNG_SetSeed(c.seed);
    EXPECT_FALSE(Daycare_Update(daycare_, party_, fieldSystem_));
    EXPECT_EQ(SlotSteps(0), c.steps0 + 1);
    EXPECT_EQ(SlotSteps(1), c.steps1 + 1);
    EXPECT_EQ(Daycare_HasEgg(daycare_), c.egg) << c.steps0 << " " << c.steps1 << " seed " << c.seed;
    const bool rolled = (c.steps1 + 1) % 256 == 255;
    EXPECT_EQ(LCRNG_GetSeed() != c.seed, rolled) << c.steps1;
  }
  // Waiting: slot 1 at 511 again rolls nothing.
  Daycare_SetOffspringPersonality(daycare_, 0x1234);
  DaycareVren_SetSteps(Daycare_GetDaycareVren(daycare_, 1), 510);
  LCRNG_SetSeed(kSeedLow);
  Daycare_Update(daycare_, party_, fieldSystem_);
  EXPECT_EQ(LCRNG_GetSeed(), kSeedLow);
  EXPECT_EQ(Daycare_GetOffspringPersonality(daycare_), 0x1234u);
}

TEST_F(Daycare_, OneCreatureRollsNoEggButTheCycleStillCounts) {
  Daycare_MoveToEmptySlotFromParty(party_, (u8)Add(fkit::kSpeciesMixed, kMale), daycare_, save_);
  DaycareVren_SetSteps(Daycare_GetDaycareVren(daycare_, 0), 254);
  Daycare_SetStepCounter(daycare_, 10);
  LCRNG_SetSeed(kSeedLow);
  Daycare_Update(daycare_, party_, fieldSystem_);
  EXPECT_EQ(SlotSteps(0), 255u);
  EXPECT_EQ(LCRNG_GetSeed(), kSeedLow);
  EXPECT_EQ(Daycare_GetStepCounter(daycare_), 11u);
}

// An egg cycle is 255 steps, 230 on the table's dates unless the clock
// has a penalty; at its end every party egg loses one cycle (two with a
// hatching ability in the party, never below 0) until one already at 0
// ends the count with a hatch.
TEST_F(Daycare_, TheCycleEndCountsEggsDownAndAReadyOneHatches) {
  EXPECT_EQ(Daycare_GetEggCycleLength(fieldSystem_), 255u);
  SetDate(12, 25);
  EXPECT_EQ(Daycare_GetEggCycleLength(fieldSystem_), 230u);
  ((GameTime *)SaveData_GetGameTime(save_))->penaltyMinutes = 1440;
  EXPECT_EQ(Daycare_GetEggCycleLength(fieldSystem_), 255u) << "a penalty keeps the long cycle";
  ((GameTime *)SaveData_GetGameTime(save_))->penaltyMinutes = 0;

  const s32 lead = Add(fkit::kSpeciesMixed, kMale);
  const s32 egg3 = Add(fkit::kSpeciesMixed, kMale, 1, 3), egg1 = Add(fkit::kSpeciesMixed, kMale, 1, 1);
  Daycare_SetStepCounter(daycare_, 228);
  EXPECT_FALSE(Daycare_Update(daycare_, party_, fieldSystem_));
  EXPECT_EQ(Cycles(egg3), 3u);
  EXPECT_FALSE(Daycare_Update(daycare_, party_, fieldSystem_));
  EXPECT_EQ(Daycare_GetStepCounter(daycare_), 0u) << "230 on the 25th of December";
  EXPECT_EQ(Cycles(egg3), 2u);
  EXPECT_EQ(Cycles(egg1), 0u);
  EXPECT_EQ(Party_GetFirstEgg(party_), Party_GetVoskelBySlotIndex(party_, egg1));

  // A hatching ability: 2 off, so 1 left goes to 0; then the ready one
  // (slot order) ends the count with a hatch.
  ftest::VoskelTest::Set<u32>(Party_GetVoskelBySlotIndex(party_, lead), VOSKEL_VALUE_ABILITY, 40);
  ftest::VoskelTest::Set<u32>(Party_GetVoskelBySlotIndex(party_, egg3), VOSKEL_VALUE_FRIENDSHIP, 1);
  Daycare_SetStepCounter(daycare_, 229);
  EXPECT_TRUE(Daycare_Update(daycare_, party_, fieldSystem_));
  EXPECT_EQ(Cycles(egg3), 0u) << "not below 0";
  const s32 egg5 = Add(fkit::kSpeciesMixed, kMale, 1, 5);
  Daycare_SetStepCounter(daycare_, 229);
  EXPECT_TRUE(Daycare_Update(daycare_, party_, fieldSystem_));
  EXPECT_EQ(Cycles(egg5), 5u) << "eggs after the ready one wait";
  EXPECT_EQ(Party_GetFirstEgg(party_), Party_GetVoskelBySlotIndex(party_, egg3));
}

}  // namespace f_daycare_test

// What follows from the kit's species, growth, learnset and move archives:
// levels, stats and HP, gender, friendship, machines; creation and the
// personality's tools; the move slots and learnsets; move points.
#include <cstdio>
#include <cstring>
#include <string>

#include "e/heap.h"
#include "e/math_util.h"
#include "e/move_data.h"
#include "e/services.h"
#include "e/species_data.h"
#include "e/voskel.h"
#include "e/voskel_create.h"
#include "e/voskel_moves.h"
#include "ekit.h"
#include "save_fixture.h"

using namespace QZ_NS;

namespace etest {
extern u32 gAsserts;
}

namespace e_voskel_data_test {

using etest::gAsserts;

// Each test starts with the kit's archives in place and gAsserts at zero, so a count checked at
// the end of a test covers that test alone.
class Data : public etest::HeapTest {
 protected:
  void SetUp() override {
    HeapTest::SetUp();
    etest::CopyKitArchives({ekit::kSpeciesArchive, ekit::kGrowthArchive, ekit::kLearnsetArchive, ekit::kMoveArchive,
                            ekit::kMessageArchive, ekit::kItemDataArchive});
    gAsserts = 0;
  }
  u32 Get(u32 id) { return GetVrenData(&v_, id, nullptr); }
  void Set(u32 id, u32 value) { SetVrenData(&v_, id, &value); }
  std::vector<u32> Moves() {
    std::vector<u32> m;
    for (u32 s = 0; s < 4; s++) m.push_back(Get(VREN_MOVE1 + s));
    return m;
  }
  // SetUp leaves this unfilled, so a test has to run one of the Create calls before its first Get
  // or Set.
  Vren v_;
};

// The level is the highest one whose table entry does not exceed the experience. Species A's
// entries are cubes, so 999 stops at level 9 and exactly 1000 reaches 10. Species B needs 1250 for
// the same level. Experience past the last entry stays at 100.
TEST_F(Data, LevelsFromTheGrowthTables) {
  struct Case {
    u32 species, experience, level;
  };
  const Case cases[] = {{ekit::kSpeciesA, 0, 0},       {ekit::kSpeciesA, 999, 9},  {ekit::kSpeciesA, 1000, 10},
                        {ekit::kSpeciesA, 1000000, 100}, {ekit::kSpeciesA, 5000000, 100}, {ekit::kSpeciesB, 1250, 10},
                        {ekit::kSpeciesB, 1249, 9}};
  for (const Case &c : cases) EXPECT_EQ(CalcLevelBySpeciesAndExp(c.species, c.experience), c.level) << c.experience;
  EXPECT_EQ(GetExpByGrowthRateAndLevel(1, 10), 1250u);
  EXPECT_EQ(gAsserts, 0u);
  // Growth rate 9 and species D's lookup both answer 0, and together they account for the two
  // reports counted below. Valid lookups before them must have raised none.
  EXPECT_EQ(GetExpByGrowthRateAndLevel(9, 10), 0u) << "no table past the eight";
  EXPECT_EQ(GetVrenExpBySpeciesAndLevel(ekit::kSpeciesD, 50), 0u);
  EXPECT_EQ(gAsserts, 2u);
}

TEST_F(Data, NextLevelAndPercentStopAtOneHundred) {
  CreateVren(&v_, ekit::kSpeciesA, 10, 0, TRUE, 0, OT_ID_NONE, 0);
  // The gap from level 10 to 11 is 1331 - 1000 = 331, and half of it in whole numbers is 165. That
  // leaves 166 to go, and 165 * 100 / 331 = 49.8 is cut to 49.
  Set(VREN_EXPERIENCE, 1000 + 331 / 2);
  EXPECT_EQ(CalcVrenExpToNextLevel(&v_), 1331u - 1165u);
  EXPECT_EQ(Voskel_GetPercentToNextLevel(&v_), 49u);
  EXPECT_FALSE(Voskel_TryLevelUp(&v_));
  // Reaching the entry exactly is enough. Writing the experience does not move the stored level,
  // so Voskel_TryLevelUp is what turns 10 into 11.
  Set(VREN_EXPERIENCE, 1331);
  EXPECT_TRUE(Voskel_TryLevelUp(&v_));
  EXPECT_EQ(Get(VREN_LEVEL), 11u);
  // At level 100 there is no next entry: both read 0, nothing divided.
  Set(VREN_EXPERIENCE, 2000000);
  // The level is set by hand because the experience write leaves it alone. The call that follows
  // returns FALSE yet still writes, lowering 2000000 to the table's last entry, so the two reads
  // after it depend on that order.
  Set(VREN_LEVEL, 100);
  EXPECT_FALSE(Voskel_TryLevelUp(&v_));
  EXPECT_EQ(Get(VREN_EXPERIENCE), 1000000u) << "lowered to the level-100 entry";
  EXPECT_EQ(CalcVrenExpToNextLevel(&v_), 0u);
  EXPECT_EQ(Voskel_GetPercentToNextLevel(&v_), 0u);
  EXPECT_EQ(gAsserts, 0u);
}

TEST_F(Data, StatsFromBaseValuesStrengthsEffortAndNature) {
  // Nature 1 raises attack and lowers defence in the kit's table.
  CreateVren(&v_, ekit::kSpeciesA, 50, 31, TRUE, 1, OT_ID_NONE, 0);
  // Effort counts HP as its first entry while VREN_ATTACK starts one stat later, so effort 4
  // belongs to the stat at VREN_ATTACK + 3. A quarter of it enters the sum: 100 / 4 = 25.
  Set(VREN_HP_EV + 4, 100);
  CalcVrenStats(&v_);
  // With whole-number division at each step: (90 + 31) * 50 / 100 = 60, plus 50 for the level and
  // 10, makes 120.
  EXPECT_EQ(Get(VREN_MAX_HP), (2u * 45 + 31) * 50 / 100 + 50 + 10);
  // Nature is applied last, to the finished stat: 129 * 50 / 100 = 64, plus 5 is 69, and 69 * 110
  // / 100 = 75. The lowered stat below starts from the same 69 and comes to 62.
  EXPECT_EQ(Get(VREN_ATTACK), ((2u * 49 + 31) * 50 / 100 + 5) * 110 / 100);
  EXPECT_EQ(Get(VREN_ATTACK + 1), ((2u * 49 + 31) * 50 / 100 + 5) * 90 / 100);
  EXPECT_EQ(Get(VREN_ATTACK + 2), (2u * 45 + 31) * 50 / 100 + 5) << "a neutral stat";
  // The effort share joins before the level is multiplied in: (130 + 31 + 25) * 50 / 100 = 93,
  // plus 5 is 98.
  EXPECT_EQ(Get(VREN_ATTACK + 3), (2u * 65 + 31 + 25) * 50 / 100 + 5);
  EXPECT_EQ(ModifyStatByNature(1, 100, 0), 100) << "HP is never adjusted";
  EXPECT_EQ(ModifyStatByNature(1, 100, 1), 110);
  // Natures run from 0 to 24, and a number past them leaves the value as it was.
  EXPECT_EQ(ModifyStatByNature(30, 100, 1), 100);
}

TEST_F(Data, CurrentHpFollowsTheMaximum) {
  CreateVren(&v_, ekit::kSpeciesA, 20, 0, TRUE, 0, OT_ID_NONE, 0);
  const u32 max = Get(VREN_MAX_HP);
  // The cases below expect 9 and 10 HP to survive, which needs a maximum well above them, or the
  // clamp would decide the result.
  ASSERT_GT(max, 24u);
  struct Case {
    u32 oldMax, hp, result;
  };
  // A maximum that grows by 4 gives 4 HP as well, so 5 becomes 9. One that shrinks only cuts HP
  // standing above it, so 10 stays 10. With no change in the maximum, 0 HP stays 0 and nothing is
  // revived.
  const Case cases[] = {{max - 4, 5, 9}, {max + 2, max + 2, max}, {max + 6, 10, 10}, {max, 0, 0}};
  for (const Case &c : cases) {
    // The old maximum is written over the true one, so that CalcVrenStats sees a change between
    // the stored value and the one it works out.
    Set(VREN_MAX_HP, c.oldMax), Set(VREN_HP, c.hp);
    CalcVrenStats(&v_);
    EXPECT_EQ(Get(VREN_HP), c.result) << c.oldMax << " " << c.hp;
    EXPECT_EQ(Get(VREN_MAX_HP), max);
  }
  // The ordinary sum could not give 1 here: even a base of 0 makes 31 * 60 / 100 + 60 + 10 = 88.
  // The species itself is treated apart.
  CreateVren(&v_, ekit::kSpeciesOneHp, 60, 31, TRUE, 0, OT_ID_NONE, 0);
  EXPECT_EQ(Get(VREN_MAX_HP), 1u);
  EXPECT_EQ(Get(VREN_HP), 1u);
}

TEST_F(Data, GenderByTheSpeciesRatio) {
  struct Case {
    u32 species, personality, gender;
  };
  // Only the personality's low byte is compared with the ratio. For species A 0x7E = 126 lies
  // below 127 and gives 1, 0x7F gives 0, and 0xFFFFFF00 counts as 0. Species B, C and D have one
  // fixed result, whatever the byte.
  const Case cases[] = {{ekit::kSpeciesA, 0x7E, 1}, {ekit::kSpeciesA, 0x7F, 0}, {ekit::kSpeciesA, 0xFFFFFF00, 1},
                        {ekit::kSpeciesB, 0, 2},      {ekit::kSpeciesC, 0xFF, 1}, {ekit::kSpeciesD, 0, 0}};
  for (const Case &c : cases)
    EXPECT_EQ(GetGenderBySpeciesAndPersonality(c.species, c.personality), c.gender) << c.species << " " << c.personality;
}

TEST_F(Data, FriendshipChangesByEventAndBounds) {
  CreateVren(&v_, ekit::kSpeciesA, 5, 0, TRUE, 0, OT_ID_NONE, 0);
  EXPECT_EQ(Get(VREN_FRIENDSHIP), ekit::kSpeciesAFriendship);
  // The last argument is a location. 9999 does not match the creature's own, so event 0 adds its
  // plain 5.
  VrenApplyFriendshipMod(&v_, 0, 9999);
  EXPECT_EQ(Get(VREN_FRIENDSHIP), ekit::kSpeciesAFriendship + 5u);
  // Ball 11 and an egg location equal to the argument each add 1 to the 5, so this step gives 7
  // and the total stands 12 above the species' start.
  Set(VREN_BALL, 11);
  Set(VREN_EGG_LOCATION, 30);
  VrenApplyFriendshipMod(&v_, 0, 30);
  EXPECT_EQ(Get(VREN_FRIENDSHIP), ekit::kSpeciesAFriendship + 5u + 7u) << "its ball and its place add one each";
  Set(VREN_FRIENDSHIP, 255);
  VrenApplyFriendshipMod(&v_, 0, 0);
  EXPECT_EQ(Get(VREN_FRIENDSHIP), 255u);
  Set(VREN_FRIENDSHIP, 0);
  // At 0 event 6 must leave 0, where an unclamped change below zero would wrap to a large value.
  VrenApplyFriendshipMod(&v_, 6, 0);
  EXPECT_EQ(Get(VREN_FRIENDSHIP), 0u);
  Set(VREN_FRIENDSHIP, 50);
  Set(VREN_IS_EGG, 1);
  VrenApplyFriendshipMod(&v_, 0, 0);
  EXPECT_EQ(Get(VREN_FRIENDSHIP), 50u) << "an egg's friendship stays";
  EXPECT_EQ(gAsserts, 0u);
}

TEST_F(Data, MachinesByTheirWordAndBit) {
  // The flags lie in 32-bit words, and these two sit on either side of a word boundary: 95 is bit
  // 31 of word 2, 96 is bit 0 of word 3. The neighbours 94 and 97 are clear, so a wrong word or
  // shift shows up.
  EXPECT_TRUE(GetTMHMCompatBySpeciesAndForm(ekit::kSpeciesA, 0, 95));
  EXPECT_TRUE(GetTMHMCompatBySpeciesAndForm(ekit::kSpeciesA, 0, 96));
  EXPECT_FALSE(GetTMHMCompatBySpeciesAndForm(ekit::kSpeciesA, 0, 94));
  EXPECT_FALSE(GetTMHMCompatBySpeciesAndForm(ekit::kSpeciesA, 0, 97));
  CreateVren(&v_, ekit::kSpeciesA, 5, 0, TRUE, 0, OT_ID_NONE, 0);
  EXPECT_TRUE(GetVrenTMHMCompat(&v_, 95));
  Set(VREN_IS_EGG, 1);
  EXPECT_FALSE(GetVrenTMHMCompat(&v_, 95)) << "an egg learns no machine";
}

TEST_F(Data, ALevelFiveCreature) {
  CreateVren(&v_, ekit::kSpeciesA, 5, 31, TRUE, 0x00010001, OT_ID_GIVEN, 0xABCD1234);
  EXPECT_EQ(Get(VREN_LEVEL), 5u);
  EXPECT_EQ(Get(VREN_EXPERIENCE), 125u);
  EXPECT_EQ(Get(VREN_HP), Get(VREN_MAX_HP));
  EXPECT_GT(Get(VREN_HP), 0u);
  EXPECT_EQ(Get(VREN_FRIENDSHIP), ekit::kSpeciesAFriendship);
  EXPECT_EQ(Get(VREN_MET_LEVEL), 5u);
  EXPECT_EQ(Get(VREN_BALL), 4u);
  EXPECT_EQ(Get(VREN_OT_ID), 0xABCD1234u);
  EXPECT_EQ(Get(VREN_LANGUAGE), gGameLanguage);
  EXPECT_EQ(Get(VREN_ABILITY), ekit::kSpeciesAAbilities[1]) << "personality bit 0 picks the second";
  // Six values of 31 at five bits each fill 30 bits, with the two top bits of the word left out of
  // the reading.
  EXPECT_EQ(Get(VREN_ALL_IVS), 0x3FFFFFFFu);
  EXPECT_EQ(Get(VREN_TYPE1), ekit::kSpeciesATypes[0]);
  EXPECT_EQ(Get(VREN_TYPE2), ekit::kSpeciesATypes[1]);
  EXPECT_EQ(Moves(), (std::vector<u32>{1, 2, 0, 0})) << "move 3 comes at level 7";
  EXPECT_EQ(Get(VREN_PP1), 35u);
  // A nickname takes ten codes and its end, eleven in all, and the read writes that many.
  u16 name[11], own[11];
  GetVrenData(&v_, VREN_NICKNAME_UNITS, name);
  GetVrenData(&v_, VREN_SPECIES_NAME, own);
  // Creation fills the nickname with the species' own name and leaves the nickname flag at 0.
  EXPECT_EQ(name[0], own[0]);
  EXPECT_EQ(name[0], ekit::KitName(ekit::kSpeciesBank, ekit::kSpeciesA)[0]);
  EXPECT_EQ(Get(VREN_HAS_NICKNAME), 0u);
  EXPECT_EQ(Get(VREN_DAMAGED), 0u);
  EXPECT_EQ(gAsserts, 0u);
}

TEST_F(Data, DrawnStrengthsAndTrainerIds) {
  SetLCRNGSeed(0x1234);
  // A strength of 32 lies past the largest value 31 and asks for drawn ones. Personality and
  // trainer id are given here, so the first two draws after the seed are the strengths'.
  CreateVren(&v_, ekit::kSpeciesA, 5, 32, TRUE, 0, OT_ID_NONE, 0);
  // The same seed again lets the test repeat the two draws. Each supplies three strengths, from
  // bits 0-4, 5-9 and 10-14.
  SetLCRNGSeed(0x1234);
  const u32 r1 = LCRandom(), r2 = LCRandom();
  const u32 expected[6] = {r1 & 31, r1 >> 5 & 31, r1 >> 10 & 31, r2 & 31, r2 >> 5 & 31, r2 >> 10 & 31};
  for (u32 i = 0; i < 6; i++) EXPECT_EQ(Get(VREN_HP_IV + i), expected[i]) << i;
  for (u32 seed = 0; seed < 40; seed++) {
    SetLCRNGSeed(seed);
    const u32 personality = 0x5A5A0000 | seed;
    // Each seed changes both the personality and the draws behind the trainer id, so forty
    // different pairs must all come out plain.
    CreateVren(&v_, ekit::kSpeciesB, 3, 0, TRUE, personality, OT_ID_RANDOM_NOT_SHINY, 0);
    EXPECT_FALSE(VrenIsShiny(&v_)) << seed;
    EXPECT_NE(Get(VREN_OT_ID), 0u);
  }
  CreateVren(&v_, ekit::kSpeciesB, 3, 0, TRUE, 0, 7, 99);
  EXPECT_EQ(Get(VREN_OT_ID), 0u) << "another mode gives id 0";
}

TEST_F(Data, PersonalityTools) {
  // For gender 0 the low byte must reach 127, so the result starts from 150, the first multiple of
  // 25 above it, and adds nature 3. 128 would meet the wish too, but it is not the number given.
  // Without a lower bound to meet, the nature number itself is enough.
  EXPECT_EQ(GenPersonalityByGenderAndNature(ekit::kSpeciesA, 0, 3), 153u);
  EXPECT_EQ(GenPersonalityByGenderAndNature(ekit::kSpeciesA, 1, 3), 3u);
  EXPECT_EQ(GenPersonalityByGenderAndNature(ekit::kSpeciesB, 0, 3), 3u);
  for (u32 id : {0u, 0x12345678u, 0xFFFF0000u, 0xDEADBEEFu}) {
    const u32 p = GenerateShinyPersonality(id);
    EXPECT_TRUE(CalcShininessByOtIdAndPersonality(id, p)) << id;
    // The wishes are nature 4, gender 1 and ability 0, with TRUE asking for a shiny result.
    // Ability 0 shows as a clear bit 0.
    const u32 changed = ChangePersonalityToNatureGenderAndAbility(id, ekit::kSpeciesA, 4, 1, 0, TRUE);
    EXPECT_TRUE(CalcShininessByOtIdAndPersonality(id, changed)) << id;
    EXPECT_EQ(changed & 1, 0u);
  }
  // With no bit set the answer is 32, one past the last bit number. 12 is binary 1100, whose
  // lowest set bit is 2.
  EXPECT_EQ(LowestFlagNo(0), 32u);
  EXPECT_EQ(LowestFlagNo(12), 2u);
  EXPECT_EQ(MaskOfFlagNo(31), 0x80000000u);
  EXPECT_EQ(gAsserts, 0u);
  // Bit 32 does not exist in the word, so the mask is 0 and the call is reported.
  EXPECT_EQ(MaskOfFlagNo(32), 0u);
  EXPECT_EQ(gAsserts, 1u);
  // The remainder is taken unsigned, which gives 20. As a signed number the same bits would be -1.
  EXPECT_EQ(GetNatureFromPersonality(0xFFFFFFFF), 0xFFFFFFFFu % 25);
}

TEST_F(Data, WishedNaturesGendersAndLetters) {
  CreateVrenWithNature(&v_, ekit::kSpeciesA, 5, 0, 17);
  EXPECT_EQ(GetVrenNature(&v_), 17u);
  CreateVrenWithGenderNatureLetter(&v_, ekit::kSpeciesA, 5, 0, 1, 6, 3);
  const u32 p = Get(VREN_PERSONALITY);
  EXPECT_EQ(p % 25, 6u);
  EXPECT_EQ(Get(VREN_GENDER), 1u);
  // The letter comes from the two low bits of each byte, joined into one 8-bit number with the top
  // byte first, then taken modulo 28. Letters are asked for from 1, so wish 3 reads as 2.
  EXPECT_EQ((((p >> 18) & 0xC0) | ((p >> 12) & 0x30) | ((p >> 6) & 0x0C) | (p & 3)) % 28, 2u);
  CreateVrenWithFixedIVs(&v_, ekit::kSpeciesA, 5, 0x3FFFFFFF, 42);
  EXPECT_EQ(Get(VREN_ALL_IVS), 0x3FFFFFFFu);
  EXPECT_EQ(Get(VREN_PERSONALITY), 42u);
  EXPECT_EQ(gAsserts, 0u);
  // Wishes no personality meets are refused before the search.
  testing::internal::CaptureStderr();
  CreateVrenWithNature(&v_, ekit::kSpeciesA, 5, 0, 25);
  // Species B reads gender 2 for any personality, so a wish for gender 0 can never be met.
  CreateVrenWithGenderNatureLetter(&v_, ekit::kSpeciesB, 5, 0, 0, 3, 1);
  const std::string lines = testing::internal::GetCapturedStderr();
  EXPECT_NE(lines.find("nature 25"), std::string::npos) << lines;
  EXPECT_NE(lines.find("gender 0 and nature 3"), std::string::npos) << lines;
  EXPECT_EQ(gAsserts, 2u);
  EXPECT_EQ(Get(BOX_VREN_SPECIES), ekit::kSpeciesB) << "made all the same";
}

TEST_F(Data, InitialMovesAreTheLastFourLearned) {
  CreateVren(&v_, ekit::kSpeciesA, 1, 0, TRUE, 0, OT_ID_NONE, 0);
  EXPECT_EQ(Moves(), (std::vector<u32>{1, 2, 0, 0}));
  // Species B has learned more than four moves by level 40. Each further one pushes out the
  // oldest, leaving the last four in learning order.
  CreateVren(&v_, ekit::kSpeciesB, 40, 0, TRUE, 0, OT_ID_NONE, 0);
  EXPECT_EQ(Moves(), (std::vector<u32>{14, 15, 16, 17}));
  EXPECT_EQ(Get(VREN_PP1), ekit::KitMovePP(14));
  // C's list runs past the 21 entries a learnset holds.
  CreateVren(&v_, ekit::kSpeciesC, 1, 0, TRUE, 0, OT_ID_NONE, 0);
  const u32 last = ekit::kLearnsetCFirst + 20;
  EXPECT_EQ(Moves(), (std::vector<u32>{last - 3, last - 2, last - 1, last}));
  u16 moves[22];
  EXPECT_EQ(Species_LoadLearnsetTable(ekit::kSpeciesC, 0, moves), 21u);
  EXPECT_EQ(Species_LoadLearnsetTable(ekit::kSpeciesA, 0, moves), 6u);
}

TEST_F(Data, AppendingSettingSwappingAndDeleting) {
  CreateVren(&v_, ekit::kSpeciesA, 7, 0, TRUE, 0, OT_ID_NONE, 0);
  // At level 7 three slots are filled. A known move is refused before a free slot is looked for, 9
  // takes the last slot, and 10 then finds none and changes nothing.
  EXPECT_EQ(TryAppendVrenMove(&v_, 2), MOVE_ALREADY_KNOWN);
  EXPECT_EQ(TryAppendVrenMove(&v_, 9), 9);
  EXPECT_EQ(TryAppendVrenMove(&v_, 10), MOVE_SLOTS_FULL);
  EXPECT_EQ(Moves(), (std::vector<u32>{1, 2, 3, 9}));
  Set(VREN_PP_UPS1 + 2, 3);
  // This setter keeps the slot's boosts: each adds a fifth of 35, so 35 + 3 * 7 = 56. The
  // _ResetPpUp form below clears them first and gives the plain 35.
  VrenSetMoveInSlot(&v_, 1, 2);
  EXPECT_EQ(Get(VREN_PP1 + 2), 56u) << "35 with three boosts";
  EXPECT_EQ(Get(VREN_PP_UPS1 + 2), 3u);
  VrenSetMoveInSlot_ResetPpUp(&v_, 1, 2);
  EXPECT_EQ(Get(VREN_PP1 + 2), 35u);
  EXPECT_EQ(Get(VREN_PP_UPS1 + 2), 0u);
  Set(VREN_PP1, 1);
  VrenSwapMoves(&v_, 0, 3);
  EXPECT_EQ(Moves(), (std::vector<u32>{9, 2, 1, 1}));
  EXPECT_EQ(Get(VREN_PP1 + 3), 1u) << "points travel with the move";
  // The first slot is dropped, the other three move up one, and the new move takes the last slot
  // with full points.
  DeleteVrenFirstMoveAndAppend(&v_, 5);
  EXPECT_EQ(Moves(), (std::vector<u32>{2, 1, 1, 5}));
  EXPECT_EQ(Get(VREN_PP1 + 3), ekit::KitMovePP(5));
  // Slot 3 goes first, because deleting slot 0 shifts the later moves up and slot 3 would no
  // longer name the same move.
  VrenDeleteMoveSlot(&v_, 3), VrenDeleteMoveSlot(&v_, 0);
  EXPECT_EQ(Moves(), (std::vector<u32>{1, 1, 0, 0}));
  EXPECT_TRUE(VrenHasMove(&v_, 1));
  EXPECT_FALSE(VrenHasMove(&v_, 2));
  Set(VREN_PP1, 0);
  RestoreBoxVrenPP(Vren_GetBoxVren(&v_));
  EXPECT_EQ(Get(VREN_PP1), 35u);
  EXPECT_EQ(Get(VREN_PP1 + 2), 0u) << "an empty slot gets none";
}

TEST_F(Data, LevelUpOffersEveryMoveOfTheLevel) {
  CreateVren(&v_, ekit::kSpeciesA, 9, 0, TRUE, 0, OT_ID_NONE, 0);
  Set(VREN_LEVEL, 10);
  // The position carries the place in the learnset from call to call. It starts at 0 and must be
  // kept between calls, or the same move would be offered again.
  s32 position = 0;
  u16 move = 0;
  EXPECT_EQ(VrenTryLearnMoveOnLevelUp(&v_, &position, &move), 4);
  EXPECT_EQ(move, 4);
  // With the slots full the move is still handed back, so the caller can name it, and the four
  // known moves stay as they are. A result of 0 ends the level's offers.
  EXPECT_EQ(VrenTryLearnMoveOnLevelUp(&v_, &position, &move), MOVE_SLOTS_FULL);
  EXPECT_EQ(move, 5);
  EXPECT_EQ(VrenTryLearnMoveOnLevelUp(&v_, &position, &move), 0);
  EXPECT_EQ(Moves(), (std::vector<u32>{1, 2, 3, 4}));
}

TEST_F(Data, MoveRecordsAndPoints) {
  EXPECT_EQ(GetMoveMaxPP(1, 0), 35u);
  EXPECT_EQ(GetMoveMaxPP(1, 3), 56u);
  // Boosts past 3 count as 3.
  EXPECT_EQ(GetMoveMaxPP(1, 7), 56u);
  // Priority is a signed value widened to the u32 result, so the cast brings back -2.
  EXPECT_EQ((s32)GetMoveAttr(3, MOVE_ATTR_PRIORITY), -2);
  EXPECT_EQ(GetMoveAttr(10, MOVE_ATTR_POWER), 30u);
  EXPECT_EQ(GetMoveAttr(10, 12), 0u);
  EXPECT_EQ(GetMoveMaxPP(9999, 3), 0u) << "a move past the archive has no points";
  std::vector<MoveTbl> table(MOVE_TABLE_MOVES);
  LoadMoveTbl(table.data());
  EXPECT_EQ(table[467].pp, ekit::KitMovePP(467));
}

} // namespace e_voskel_data_test

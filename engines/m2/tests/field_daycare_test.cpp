// The day care over a new game's day-care block: deposits and withdrawals
// with the growth the steps give, the couples' egg chances, the egg check
// every seventeenth step and the egg handed over or refused.
#include <cstring>
#include <vector>

#include "game_system_fixture.h"

#include "m2/bag_save.h"
#include "m2/daycare_save.h"
#include "m2/event_work.h"
#include "m2/field_daycare.h"
#include "m2/game_data.h"
#include "m2/main.h"
#include "m2/random.h"
#include "m2/save_control.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"
#include "m2/voskzuv.h"

namespace field_daycare_test {

using namespace QZ_NS;

constexpr u32 kTrainer = 0x00010002, kOtherTrainer = 0x00030004;
// The kit's species 1 is female below personality byte 31.
constexpr u64 kFemale = 0x00000010, kMale = 0x000000F0;

class DayCare : public m2test::CreatureGameSystemTest {
 protected:
  void SetUp() override {
    CreatureGameSystemTest::SetUp();
    gd_ = GSYS_GetGameData(&sys_);
    standInField_.gameSystem = &sys_;
    standInField_.gameData = gd_;
    care_ = DayCare_Create(GAMESYS_HEAP, &standInField_, Block());
  }
  void TearDown() override {
    DayCare_Free(care_);
    CreatureGameSystemTest::TearDown();
  }
  DayCareSave *Block() { return getDaycareBlockAddress(GameData_GetSaveControl(gd_)); }
  VoskParty *Party() { return GameData_GetParty(gd_); }
  u16 EggWork() { return *EventWork_GetWkPtr(GameData_GetEventWork(gd_), DAYCARE_EGG_WORK); }
  static u32 Get(PartyVsk *c, u32 p) { return VoskParty_GetParam(c, p, nullptr); }
  PartyVsk *Give(u16 species, u16 level, u64 pid = kMale, u32 trainer = kTrainer) {
    PartyVsk *c = VoskParty_NewVsk(species, level, trainer, VSK_IVS_RANDOM, pid, GAMESYS_HEAP);
    VoskParty_AddVsk(Party(), c);
    QJL_HeapFree(c);
    return VoskParty_GetVsk(Party(), VoskParty_GetVskCount(Party()) - 1);
  }
  // Both given, then both left at the day care.
  void Leave(u16 a, u64 pidA, u32 trainerA, u16 b, u64 pidB, u32 trainerB) {
    Give(a, 10, pidA, trainerA);
    Give(b, 10, pidB, trainerB);
    const u32 n = VoskParty_GetVskCount(Party());
    DayCare_AddVsk(care_, Party(), n - 2);
    DayCare_AddVsk(care_, Party(), n - 2);
    ASSERT_EQ(DayCare_GetVskCount(care_), 2u);
  }
  GameData *gd_ = nullptr;
  FieldDayCare *care_ = nullptr;
};

TEST_F(DayCare, ADepositHealsTheCreatureAndAThirdWaitsInTheParty) {
  PartyVsk *hurt = Give(1, 10);
  u32 hp = 1;
  VoskParty_SetParam(hurt, 160, &hp);
  VoskParty_SetStatusCond(hurt, 4);
  Give(29, 12, kFemale);
  Give(32, 14);
  DayCare_AddVsk(care_, Party(), 0);
  PartyVsk *kept = DayCare_GetVsk(care_, 0);
  EXPECT_EQ(Get(kept, 160), Get(kept, 161));
  EXPECT_EQ(GetStatusCond(kept), 0u);
  DayCare_AddVsk(care_, Party(), 1);  // species 32
  EXPECT_EQ(Get(DayCare_GetVsk(care_, 1), 5), 32u);
  ASSERT_EQ(VoskParty_GetVskCount(Party()), 1u);

  const DayCareSave before = *Block();
  DayCare_AddVsk(care_, Party(), 0);
  EXPECT_EQ(std::memcmp(&before, Block(), sizeof before), 0);
  ASSERT_EQ(VoskParty_GetVskCount(Party()), 1u) << "it stays with the player";
  EXPECT_EQ(Get(VoskParty_GetVsk(Party(), 0), 5), 29u);

  // Taking the first back moves the second into slot 0.
  DayCare_RemoveVsk(care_, 0, Party());
  EXPECT_EQ(DayCare_GetVskCount(care_), 1u);
  EXPECT_EQ(Get(DayCare_GetVsk(care_, 0), 5), 32u);
  EXPECT_EQ(DayCareSave_GetRuvStatus(Block(), 1), 0u);
  EXPECT_EQ(Get(VoskParty_GetVsk(Party(), 1), 5), 1u);
  DayCare_RemoveVsk(care_, 1, Party());  // empty: nothing
  EXPECT_EQ(VoskParty_GetVskCount(Party()), 2u);
  // A full party leaves it there.
  while (VoskParty_GetVskCount(Party()) < PARTY_SLOTS) Give(2, 5);
  DayCare_RemoveVsk(care_, 0, Party());
  EXPECT_EQ(DayCare_GetVskCount(care_), 1u);
  EXPECT_EQ(Get(DayCare_GetVsk(care_, 0), 5), 32u);
}

// The kit's growth table 0 is the level's cube. Species 1 learns moves 1-5
// at level 1, 6 at 5 and 7 at 10; species 3 learns move 2 at 1 and again
// at 7.
TEST_F(DayCare, StepsGrowTheCreatureWhenItIsTakenBack) {
  struct Case {
    u16 species, level;
    u32 steps, level2, experience;
    std::vector<u32> moves;
  } cases[] = {
      {1, 4, 0, 4, 64, {2, 3, 4, 5}},
      // Two levels' moves push out the two oldest.
      {1, 4, 936, 10, 1000, {4, 5, 6, 7}},
      {1, 4, 935, 9, 999, {3, 4, 5, 6}},
      // Move 2 again at level 7 is known already.
      {3, 1, 400, 7, 400, {2, 0, 0, 0}},
      // Saturating steps stop at level 100's experience; nothing more to
      // learn there (no moves listed: they stay).
      {1, 99, 0xFFFFFFF0u, 100, 1000000, {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.steps);
    PartyVsk *given = Give(c.species, c.level);
    std::vector<u32> moves;
    for (u32 s = 0; s < 4; s++) moves.push_back(Get(given, 54 + s));
    if (!c.moves.empty()) moves = c.moves;
    DayCare_AddVsk(care_, Party(), 0);
    Block()->slots[0].steps = c.steps;
    EXPECT_EQ(DayCare_CalcNewLevel(care_, 0), c.level2);
    EXPECT_EQ(DayCare_CalcLevelGain(care_, 0), c.level2 - c.level);
    EXPECT_EQ(DayCare_CalcWithdrawCost(care_, 0), 100 * (c.level2 - c.level) + 100);
    DayCare_RemoveVsk(care_, 0, Party());
    ASSERT_EQ(VoskParty_GetVskCount(Party()), 1u);
    PartyVsk *back = VoskParty_GetVsk(Party(), 0);
    EXPECT_EQ(Get(back, 8), c.experience);
    EXPECT_EQ(Get(back, 158), c.level2);
    std::vector<u32> now;
    for (u32 s = 0; s < 4; s++) now.push_back(Get(back, 54 + s));
    EXPECT_EQ(now, moves);
    EXPECT_TRUE(VoskZuv_IsCaught(GameData_GetVoskzuv(gd_), c.species)) << "registered on the way out";
    VoskParty_RemoveVsk(Party(), 0);
  }
  EXPECT_EQ(DayCare_CalcNewLevel(care_, 0), 1u) << "an empty slot";
  EXPECT_EQ(DayCare_CalcNewLevel(care_, 5), 1u);
}

// Egg groups in the kit: 1 {1, 5}, 2 {5, 5} male, 3 {11} genderless, 29
// {1} female, 32 {1} male, 292 {15}, 132 {13} the genderless partner.
TEST_F(DayCare, TheEggChanceFollowsTheCoupleAndTheLuckyItem) {
  struct Case {
    u16 a;
    u64 pidA;
    u32 trainerA;
    u16 b;
    u64 pidB;
    u32 trainerB;
    u32 chance, lucky;
  } cases[] = {
      {32, kMale, kTrainer, 29, kFemale, kTrainer, 20, 40},           // different species, one trainer
      {2, kMale, kOtherTrainer, 1, kFemale, kTrainer, 50, 80},        // different species and trainers
      {1, kMale, kTrainer, 1, kFemale, kTrainer, 50, 80},             // one species, one trainer
      {1, kMale, kOtherTrainer, 1, kFemale, kTrainer, 70, 88},        // one species, two trainers
      {1, kMale, kTrainer, 32, kMale, kTrainer, 0, 0},                // the same sex
      {3, kMale, kTrainer, 3, kMale, kOtherTrainer, 0, 0},            // genderless without the partner
      {2, kMale, kTrainer, 29, kFemale, kTrainer, 0, 0},              // no shared group
      {132, kMale, kTrainer, 132, kMale, kOtherTrainer, 0, 0},        // two partners
      {292, kMale, kTrainer, 132, kMale, kTrainer, 0, 0},             // the group that never breeds
      {132, kMale, kTrainer, 3, kMale, kOtherTrainer, 50, 80},        // the partner with a genderless one
      {29, kFemale, kTrainer, 132, kMale, kTrainer, 20, 40},
  };
  BagSaveData *bag = GameData_GetBag(gd_);
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << " and " << c.b);
    Leave(c.a, c.pidA, c.trainerA, c.b, c.pidB, c.trainerB);
    EXPECT_EQ(DayCare_CalcEggSpawnChance(care_), c.chance);
    BagSave_AddItem(bag, DAYCARE_LUCKY_ITEM, 1);
    EXPECT_EQ(DayCare_CalcEggSpawnChance(care_), c.lucky);
    BagSave_SubItem(bag, DAYCARE_LUCKY_ITEM, 1);
    DayCare_RemoveVsk(care_, 0, Party());
    EXPECT_EQ(DayCare_CalcEggSpawnChance(care_), 0u) << "one creature";
    DayCare_RemoveVsk(care_, 0, Party());
    VoskParty_InitCore(Party(), PARTY_SLOTS);
  }
}

// Every step counts for each creature; the check draws only on every 17th
// step, and only with two creatures.
TEST_F(DayCare, TheEggCheckDrawsOnEverySeventeenthStep) {
  Give(1, 10);
  DayCare_AddVsk(care_, Party(), 0);
  for (u32 step = 1; step <= 34; step++) {
    const MATHRandContext32 before = frame_.lc;
    EXPECT_EQ(DayCare_Update(care_), 0u);
    EXPECT_EQ(std::memcmp(&before, &frame_.lc, sizeof before), 0) << "one creature never draws";
  }
  EXPECT_EQ(DayCareSave_GetRuvStepCounter(Block(), 0), 34u);
  DayCare_RemoveVsk(care_, 0, Party());
  VoskParty_InitCore(Party(), PARTY_SLOTS);

  Leave(1, kMale, kOtherTrainer, 1, kFemale, kTrainer);
  BagSave_AddItem(GameData_GetBag(gd_), DAYCARE_LUCKY_ITEM, 1);  // 88 in 1600
  care_->eggCounter = 0;
  u32 eggs = 0, firstEgg = 0;
  for (u32 step = 1; step <= 17 * 200 && !firstEgg; step++) {
    MATHRandContext32 mirror = frame_.lc;
    const u32 found = DayCare_Update(care_);
    const bool check = step % 17 == 0;
    if (!check) {
      EXPECT_EQ(std::memcmp(&mirror, &frame_.lc, sizeof mirror), 0) << step;
    } else {
      EXPECT_EQ(found, MATH_Rand32Alt(&mirror, DAYCARE_EGG_CHANCE_DRAW) < 88 ? 1u : 0u) << step;
    }
    EXPECT_EQ(found, DayCare_CheckSpawnFlag(care_)) << step;
    eggs += found;
    if (found) firstEgg = step;
  }
  ASSERT_NE(firstEgg, 0u);
  EXPECT_EQ(eggs, 1u) << "the first egg ends the walk";
  EXPECT_EQ(firstEgg % 17, 0u);
  EXPECT_EQ(DayCareSave_GetRuvStepCounter(Block(), 0), firstEgg);
  EXPECT_EQ(DayCareSave_GetRuvStepCounter(Block(), 1), firstEgg);
  EXPECT_EQ(EggWork(), 1) << "the party had room";

  // With a full party the flag is set but the keeper's work is not.
  *EventWork_GetWkPtr(GameData_GetEventWork(gd_), DAYCARE_EGG_WORK) = 0;
  while (VoskParty_GetVskCount(Party()) < PARTY_SLOTS) Give(2, 5);
  u32 found = 0;
  for (u32 step = 0; step < 17 * 400 && !found; step++) found = DayCare_Update(care_);
  ASSERT_EQ(found, 1u);
  EXPECT_EQ(EggWork(), 0);
  EXPECT_EQ(DayCare_CheckSpawnFlag(care_), 1u);
}

TEST_F(DayCare, TheEggIsHandedOverOnlyWhenOneWaitsAndEitherAnswerRenewsTheSeed) {
  Leave(32, kMale, kTrainer, 29, kFemale, kTrainer);
  const u64 seed = DayCareSave_GetSeed(Block());
  DayCare_Breed(care_, Party());
  EXPECT_EQ(VoskParty_GetVskCount(Party()), 0u) << "no egg waits";
  DayCare_CheckResetSeed(care_);
  EXPECT_EQ(DayCareSave_GetSeed(Block()), seed);

  u16 *work = EventWork_GetWkPtr(GameData_GetEventWork(gd_), DAYCARE_EGG_WORK);
  DayCareSave_SetSpawnFlag(Block());
  *work = 1;
  DayCare_CheckResetSeed(care_);
  EXPECT_EQ(DayCare_CheckSpawnFlag(care_), 0u);
  EXPECT_EQ(*work, 0);
  const u64 refused = DayCareSave_GetSeed(Block());
  EXPECT_NE(refused, seed);

  DayCareSave_SetSpawnFlag(Block());
  *work = 1;
  DayCare_Breed(care_, Party());
  ASSERT_EQ(VoskParty_GetVskCount(Party()), 1u);
  EXPECT_EQ(Get(VoskParty_GetVsk(Party(), 0), 76), 1u);
  EXPECT_EQ(DayCare_CheckSpawnFlag(care_), 0u);
  EXPECT_EQ(*work, 0);
  EXPECT_NE(DayCareSave_GetSeed(Block()), refused);
  EXPECT_EQ(DayCare_GetVskCount(care_), 2u) << "the parents stay";
}

} // namespace field_daycare_test

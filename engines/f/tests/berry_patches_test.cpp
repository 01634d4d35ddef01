// Berry patches: stage timing, drying by the hour in one call or many,
// ripe berries, regrowth by mulch, harvest, the new game's standing
// plantings, and indices, berries and stage times outside the data.
#include <cstring>

#include "f/berry_patches.h"
#include "f/misc_save_block.h"
#include "f/save_data.h"
#include "voskel_fixture.h"

using namespace QZ_NS;
using ftest::VoskelTest;

namespace f_berry_patches_test {

constexpr u32 kBerryHeap = 0;
constexpr u32 kBerryT = 180;  // berry 1: 3 hours a stage, 15 drained an hour

class BerryPatches : public VoskelTest {
 protected:
  void SetUp() override {
    VoskelTest::SetUp();
    UseKitFile(PathOf(68).c_str());
    SetClock(10, 0);
    WriteSave(romfix::FSaveErased());
    save_ = SaveData_Init();
    patches_ = (BerryPatch *)MiscSaveBlock_GetBerryPatches(save_);
    growth_ = BerryGrowthData_Init(kBerryHeap);
    ASSERT_NE(growth_, nullptr);
  }
  void TearDown() override {
    Heap_Free(growth_);
    VoskelTest::TearDown();
  }
  void Elapse(u32 minutes) { BerryPatches_ElapseMinutes(patches_, growth_, minutes); }
  // Stage changes until the patch empties, counting the falls of ripe
  // berries.
  u32 FallsUntilEmpty(u32 index) {
    u32 falls = 0;
    for (u32 guard = 0; guard < 1000 && patches_[index].berryId != 0; guard++) {
      const bool ripe = patches_[index].growthStage == BERRY_STAGE_RIPE;
      Elapse(patches_[index].minutesRemaining);
      if (ripe) falls++;
    }
    return falls;
  }
  SaveData *save_ = nullptr;
  BerryPatch *patches_ = nullptr;
  BerryGrowthData *growth_ = nullptr;
};

TEST_F(BerryPatches, APlantedBerryMovesOnAfterItsStageTime) {
  for (u32 i = 0; i < BERRY_PATCHES; i++) EXPECT_EQ(BerryPatches_GetPatchBerryID(patches_, i), 0);  // a new save
  EXPECT_EQ(growth_[0].stageHours, 3);
  EXPECT_EQ(growth_[0].yieldFactor, 4);
  BerryPatches_PlantInPatch(patches_, 0, growth_, 1);
  BerryPatches_PlantInPatch(patches_, 1, growth_, 1);
  EXPECT_EQ(BerryPatches_GetPatchMoisture(patches_, 0), 2u);
  EXPECT_EQ(BerryPatches_GetPatchYieldRating(patches_, 0), 5);
  patches_[2].moisture = 50;
  EXPECT_EQ(BerryPatches_GetPatchMoisture(patches_, 2), 1u);
  patches_[2].moisture = 51;
  EXPECT_EQ(BerryPatches_GetPatchMoisture(patches_, 2), 2u);
  BerryPatches_SetIsPatchGrowing(patches_, 1, 0);
  Elapse(kBerryT - 1);
  EXPECT_EQ(BerryPatches_GetPatchGrowthStage(patches_, 0), 1);
  EXPECT_EQ(patches_[0].minutesRemaining, 1);
  Elapse(1);
  EXPECT_EQ(BerryPatches_GetPatchGrowthStage(patches_, 0), 2);
  EXPECT_EQ(patches_[0].minutesRemaining, kBerryT);
  EXPECT_EQ(BerryPatches_GetPatchGrowthStage(patches_, 1), 1);  // not growing: stands still
  EXPECT_EQ(patches_[1].minutesRemaining, kBerryT);
}

TEST_F(BerryPatches, DryingCostsRatingOnlyOnceTheMoistureIsGone) {
  BerryPatches_PlantInPatch(patches_, 0, growth_, 1);
  BerryPatches_PlantInPatch(patches_, 1, growth_, 1);
  BerryPatches_SetIsPatchGrowing(patches_, 1, 0);
  Elapse(9 * 60);  // 100 lasts ceil(100 / 15) = 7 hours; two hours dry
  BerryPatches_SetIsPatchGrowing(patches_, 0, 0);
  BerryPatches_SetIsPatchGrowing(patches_, 1, 1);
  for (u32 h = 0; h < 18; h++) Elapse(30);  // half hours add up
  for (u32 i : {0u, 1u}) {
    EXPECT_EQ(patches_[i].moisture, 0) << i;
    EXPECT_EQ(BerryPatches_GetPatchMoisture(patches_, i), 0u);
    EXPECT_EQ(BerryPatches_GetPatchYieldRating(patches_, i), 3) << i;
    EXPECT_EQ(BerryPatches_GetPatchGrowthStage(patches_, i), 4) << i;
  }
  // Ripening gives factor x rating; ripe berries neither dry nor lose rating.
  BerryPatches_SetIsPatchGrowing(patches_, 0, 1);
  BerryPatches_SetIsPatchGrowing(patches_, 1, 0);
  BerryPatches_ResetPatchMoisture(patches_, 0);
  Elapse(kBerryT);
  EXPECT_EQ(BerryPatches_GetPatchGrowthStage(patches_, 0), BERRY_STAGE_RIPE);
  EXPECT_EQ(BerryPatches_GetPatchYield(patches_, 0), 12);
  EXPECT_EQ(patches_[0].minutesRemaining, 4 * kBerryT);
  EXPECT_EQ(patches_[0].moisture, 55);
  Elapse(3 * 60);
  EXPECT_EQ(patches_[0].moisture, 55);
  EXPECT_EQ(BerryPatches_GetPatchYieldRating(patches_, 0), 3);
  EXPECT_EQ(BerryPatches_HarvestPatch(patches_, 0), 12);
  const BerryPatch empty = {};
  EXPECT_EQ(std::memcmp(&patches_[0], &empty, sizeof empty), 0);
  // Dry soil from the start: the rating is 0 long before the berries ripen,
  // which still gives two.
  BerryPatches_PlantInPatch(patches_, 5, growth_, 1);
  patches_[5].moisture = 0;
  Elapse(3 * kBerryT - 60);
  EXPECT_EQ(BerryPatches_GetPatchYieldRating(patches_, 5), 0);
  EXPECT_EQ(BerryPatches_GetPatchGrowthStage(patches_, 5), 3);
  Elapse(kBerryT + 60);
  EXPECT_EQ(BerryPatches_GetPatchGrowthStage(patches_, 5), BERRY_STAGE_RIPE);
  EXPECT_EQ(BerryPatches_GetPatchYield(patches_, 5), 2);
}

TEST_F(BerryPatches, MulchChangesStageTimeRipeTimeAndRegrowths) {
  struct Case {
    u8 mulch;
    u32 stageMinutes, ripeMinutes, falls;
  };
  const Case cases[] = {
      {0, kBerryT, 4 * kBerryT, 10},
      {1, kBerryT * 3 / 4, 4 * kBerryT * 3 / 4, 10},
      {2, kBerryT * 3 / 2, 4 * kBerryT * 3 / 2, 10},
      {3, kBerryT, 6 * kBerryT, 10},
      {4, kBerryT, 4 * kBerryT, 15},
  };
  for (const Case &c : cases) {
    BerryPatches_SetPatchMulchType(patches_, 5, c.mulch);
    BerryPatches_PlantInPatch(patches_, 5, growth_, 1);
    EXPECT_EQ(BerryPatches_GetPatchMulchType(patches_, 5), c.mulch);
    EXPECT_EQ(patches_[5].minutesRemaining, c.stageMinutes) << (int)c.mulch;
    Elapse(3 * c.stageMinutes);
    ASSERT_EQ(BerryPatches_GetPatchGrowthStage(patches_, 5), 4);
    Elapse(c.stageMinutes);
    EXPECT_EQ(patches_[5].minutesRemaining, c.ripeMinutes) << (int)c.mulch;
    EXPECT_EQ(FallsUntilEmpty(5), c.falls) << (int)c.mulch;
    EXPECT_EQ(BerryPatches_GetPatchMulchType(patches_, 5), 0);  // the mulch ends with the patch
  }
  // A whole life's minutes in one call empty the patch at once.
  BerryPatches_PlantInPatch(patches_, 6, growth_, 1);
  Elapse(kBerryT * ((4 + 3) * 10 + 1));
  EXPECT_EQ(BerryPatches_GetPatchBerryID(patches_, 6), 0);
}

TEST_F(BerryPatches, TheNewGamesPlantingsStandStillUntilDrawn) {
  BerryPatches_Init(patches_, kBerryHeap, sBerryInitTable, BERRY_INIT_PAIRS);
  for (u32 i = 0; i < BERRY_PATCHES; i++) {
    if (i >= fkit::kBerryInitPairs) {
      EXPECT_EQ(BerryPatches_GetPatchBerryID(patches_, i), 0) << i;
      continue;
    }
    EXPECT_EQ(BerryPatches_GetPatchBerryID(patches_, i), 1 + i % 64) << i;
    EXPECT_EQ(BerryPatches_GetPatchYield(patches_, i), 1 + i % 5) << i;
    EXPECT_EQ(BerryPatches_GetPatchGrowthStage(patches_, i), BERRY_STAGE_RIPE);
    EXPECT_EQ(BerryPatches_GetPatchYieldRating(patches_, i), 3);
    EXPECT_FALSE(BerryPatches_IsPatchGrowing(patches_, i));
  }
  EXPECT_EQ(patches_[0].minutesRemaining, 4 * kBerryT);
  BerryPatch before[BERRY_PATCHES];
  std::memcpy(before, patches_, sizeof before);
  Elapse(1000000);
  EXPECT_EQ(std::memcmp(before, patches_, sizeof before), 0);
  BerryPatches_SetIsPatchGrowing(patches_, 0, 1);
  Elapse(4 * kBerryT);
  EXPECT_EQ(BerryPatches_GetPatchGrowthStage(patches_, 0), 2);  // the ripe berries fell
  EXPECT_EQ(BerryPatches_GetPatchYield(patches_, 0), 0);
}

TEST_F(BerryPatches, DataOutsideTheTablesChangesNothing) {
  // Berry 2's data holds a stage time and a yield factor of 0: an hour a
  // stage, and still two berries.
  BerryPatches_PlantInPatch(patches_, 3, growth_, 2);
  EXPECT_EQ(patches_[3].minutesRemaining, 60);
  Elapse(4 * 60);
  EXPECT_EQ(BerryPatches_GetPatchGrowthStage(patches_, 3), BERRY_STAGE_RIPE);
  EXPECT_EQ(BerryPatches_GetPatchYield(patches_, 3), 2);
  BerryPatch before[BERRY_PATCHES];
  std::memcpy(before, patches_, sizeof before);
  for (u8 berry : {0, 65, 255}) BerryPatches_PlantInPatch(patches_, 4, growth_, berry);
  for (u32 index : {128u, 0xFFFFFFFFu}) {
    BerryPatches_PlantInPatch(patches_, index, growth_, 1);
    BerryPatches_SetPatchMulchType(patches_, index, 1);
    BerryPatches_ResetPatchMoisture(patches_, index);
    EXPECT_EQ(BerryPatches_HarvestPatch(patches_, index), 0);
    EXPECT_EQ(BerryPatches_GetPatchBerryID(patches_, index), 0);
    EXPECT_EQ(BerryPatches_GetPatchMoisture(patches_, index), 0u);
  }
  EXPECT_EQ(std::memcmp(before, patches_, sizeof before), 0);
  // A saved berry number past the data is left as it is.
  patches_[7] = {200, 1, 60, 0, 0, 0, 0, 100, 5, 0, 1};
  const BerryPatch saved = patches_[7];
  Elapse(600);
  EXPECT_EQ(std::memcmp(&patches_[7], &saved, sizeof saved), 0);
}

} // namespace f_berry_patches_test

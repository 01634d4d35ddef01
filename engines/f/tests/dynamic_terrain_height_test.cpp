// The moving ground's plates: the covered tiles up to the last column and
// row, the lowest index winning, plates of no width covering nothing, a
// height set on a plate never set leaving it unfound, and the checks.
#include "f/dynamic_terrain_height.h"

#include "fieldmap_fixture.h"

using namespace QZ_NS;

namespace f_dynamic_terrain_height_test {

class DynamicTerrainHeights : public ftest::FieldMapModuleTest {
 protected:
  void SetUp() override {
    FieldMapModuleTest::SetUp();
    manager_ = DynamicTerrainHeightManager_New(FIELD_DYNAMIC_TERRAIN_PLATES, HEAP_FIELD_MAP);
    ASSERT_NE(manager_, nullptr);
  }
  void TearDown() override {
    DynamicTerrainHeightManager_Free(manager_);
    EXPECT_TRUE(HeapBack());
    FieldMapModuleTest::TearDown();
  }
  // The plate covering the tile, or -1.
  int At(s32 x, s32 z) const {
    u8 plate = 99;
    return DynamicTerrainHeightManager_GetPlateIndexOfTile(x, z, manager_, &plate) ? plate : -1;
  }
  DynamicTerrainHeightManager *manager_ = nullptr;
};

TEST_F(DynamicTerrainHeights, APlateCoversItsTilesAndTheLowestIndexWins) {
  EXPECT_EQ(manager_->plateCount, 8);
  EXPECT_EQ(At(0, 0), -1);  // none set
  DynamicTerrainHeightManager_SetPlate(3, 10, 20, 4, 2, 5 * 4096, manager_);
  DynamicTerrainHeightManager_SetPlate(1, 12, 21, 5, 5, 7 * 4096, manager_);
  DynamicTerrainHeightManager_SetPlate(5, -3, -3, 2, 2, -4096, manager_);
  DynamicTerrainHeightManager_SetPlate(6, 40, 40, 0, 3, 4096, manager_);
  DynamicTerrainHeightManager_SetPlate(7, 50, 50, 3, 0, 4096, manager_);
  const struct {
    s32 x, z;
    int plate;
  } cases[] = {{10, 20, 3}, {13, 20, 3},  {14, 20, -1}, {13, 21, 1}, {12, 21, 1}, {11, 21, 3}, {10, 22, -1},
               {9, 20, -1}, {16, 25, 1},  {17, 25, -1}, {-3, -3, 5}, {-2, -2, 5}, {-1, -2, -1}, {40, 40, -1},
               {39, 40, -1}, {50, 50, -1}, {16, 26, -1}};
  for (const auto &c : cases) EXPECT_EQ(At(c.x, c.z), c.plate) << c.x << "," << c.z;
  EXPECT_EQ(DynamicTerrainHeightManager_GetHeight(1, manager_), 7 * 4096);
  DynamicTerrainHeightManager_SetHeight(1, 9 * 4096, manager_);  // a lift moving
  EXPECT_EQ(DynamicTerrainHeightManager_GetHeight(1, manager_), 9 * 4096);
  EXPECT_EQ(DynamicTerrainHeightManager_GetHeight(5, manager_), -4096);
  EXPECT_EQ(ftest::gAsserts, 0u);
}

TEST_F(DynamicTerrainHeights, AHeightOnAPlateNeverSetKeepsItDisabled) {
  DynamicTerrainHeightManager_SetHeight(2, 4096, manager_);
  EXPECT_EQ(ftest::gAsserts, 0u);
  EXPECT_FALSE(manager_->plates[2].enabled);
  EXPECT_EQ(manager_->plates[2].height, 4096);
  EXPECT_EQ(At(manager_->plates[2].tileX, manager_->plates[2].tileZ), -1);
  DynamicTerrainHeightManager_GetHeight(2, manager_);  // a disabled plate's height
  EXPECT_EQ(ftest::gAsserts, 1u);
}

// Past the plates: the reads and the height are failed checks; a plate set
// there writes nothing beyond them.
TEST_F(DynamicTerrainHeights, IndexesPastThePlatesAreRefused) {
  const DynamicTerrainHeightPlate before = manager_->plates[7];
  for (u32 index : {8u, 9u, 255u}) DynamicTerrainHeightManager_SetPlate(index, 0, 0, 4, 4, 4096, manager_);
  EXPECT_EQ(ftest::gAsserts, 0u);
  EXPECT_EQ(At(0, 0), -1);
  EXPECT_EQ(manager_->plates[7].enabled, before.enabled);
  EXPECT_EQ(DynamicTerrainHeightManager_GetHeight(8, manager_), 0);
  DynamicTerrainHeightManager_SetHeight(8, 4096, manager_);
  EXPECT_EQ(ftest::gAsserts, 2u);
  EXPECT_FALSE(DynamicTerrainHeightManager_GetPlateIndexOfTile(0, 0, manager_, nullptr));
  EXPECT_EQ(ftest::gAsserts, 3u);
}

} // namespace f_dynamic_terrain_height_test

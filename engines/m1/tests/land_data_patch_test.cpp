// The visitor town's land patches over the kit's archive 156: ground cells
// copied into a 32-cell block grid (never past it), and the plot's
// buildings placed as the chunk's props at the plot's offset.
#include <vector>

#include "creature_test.h"
#include "m1kit.h"
#include "m1/area_data.h"
#include "m1/field_chunk.h"
#include "m1/field_prop.h"
#include "m1/g3d_sys.h"
#include "m1/land_data_patch.h"
#include "m1/zone_data.h"

using namespace QZ_NS;

namespace m1_land_data_patch_test {

// Reads land patches from the archive and applies them to a made-up ground grid and to a real
// field chunk. The grid is filled with 0xEE, so a cell that was not written can be told from a
// copied one. Each patch is read, applied and freed before the results are checked, so these must
// not depend on its memory. The fixture compares the heap's allocation count at the end with the
// one at the start.
constexpr u32 kCell = LAND_PATCH_CELL_SIZE, kSide = 32;

class LandPatch : public m1test::CreatureTest {
 protected:
  void SetUp() override {
    CreatureTest::SetUp();
    QJL_G3DSysCreate(0, 1, 0, 1, 0, 0, nullptr);
    // Counted after the 3D system is created, so its own allocations belong to the baseline.
    allocations_ = QJL_HeapGetAllocationCount(0);
    // The header and 32 by 32 cells, then 64 spare bytes that reveal a write past the end.
    grid_.assign(LAND_PATCH_GRID_HEADER + kSide * kSide * kCell + 64, 0xEE);
    grid_[0] = kSide, grid_[1] = 0;
  }
  void TearDown() override {
    // The chunk goes before the prop system it was filled from. The count is checked while the 3D
    // system still exists, as it did when the baseline was taken.
    if (chunk_) FieldChunk_Free(chunk_);
    if (props_) FieldPropSystem_Free(props_);
    EXPECT_EQ(QJL_HeapGetAllocationCount(0), allocations_) << "everything read is freed";
    QJL_G3DSysFree();
    CreatureTest::TearDown();
  }
  // The first byte of the target's cell (x, z).
  u8 Cell(u32 x, u32 z) const { return grid_[LAND_PATCH_GRID_HEADER + (x + z * kSide) * kCell]; }
  std::vector<u8> grid_;
  FieldPropSystem *props_ = nullptr;
  FieldChunk *chunk_ = nullptr;
  u16 allocations_ = 0;
};

TEST_F(LandPatch, GroundIsCopiedRowByRowAndNothingPassesTheBlocksGrid) {
  const struct {
    u32 dstX, dstZ, cells, rows;
  } cases[] = {{24, 24, 8, 8}, {0, 0, 8, 8}, {28, 26, 8, 8}, {31, 31, 8, 8}, {32, 0, 8, 8}, {0, 40, 8, 8}};
  // The patch lies fully inside, then overlaps the far edges, then keeps a single cell, then
  // starts just past x or beyond z and copies nothing.
  for (const auto &c : cases) {
    grid_.assign(grid_.size(), 0xEE);
    grid_[0] = kSide, grid_[1] = 0;
    LandDataPatch *patch = ReadLandDataPatchData(0, 0);
    ASSERT_NE(patch->file, nullptr);
    LandDataPatch_OverwriteAttr(patch, grid_.data(), 0, 0, c.dstX, c.dstZ, c.cells, c.rows);
    FreeLandDataPatch(patch);
    u32 written = 0;
    for (u32 z = 0; z < kSide; z++)
      for (u32 x = 0; x < kSide; x++) {
        const bool inside = x >= c.dstX && x < c.dstX + c.cells && z >= c.dstZ && z < c.dstZ + c.rows;
        // The source cells are numbered from 1 row by row. For a patch at (28, 26), cells 28-31 of
        // rows 26-31 are written, and each row still starts a full patch width further on in the
        // source, though half of it is cut off.
        const u8 want = inside ? (u8)((x - c.dstX) + (z - c.dstZ) * m1kit::kLandPatchSide + 1) : 0xEE;
        EXPECT_EQ(Cell(x, z), want) << c.dstX << "," << c.dstZ << " cell " << x << "," << z;
        written += inside;
      }
    for (size_t i = LAND_PATCH_GRID_HEADER + kSide * kSide * kCell; i < grid_.size(); i++) {
      ASSERT_EQ(grid_[i], 0xEE) << "nothing written past the grid";
    }
    if (c.dstX == 24 && c.dstZ == 24) {
      EXPECT_EQ(written, 64u) << "the last 8 cells of rows 24-31";
    }
  }
}

TEST_F(LandPatch, BuildingsArePlacedAtThePlotsOffsetAndAnEmptyListKeepsTheSlot) {
  props_ = FieldPropSystem_Create(0, nullptr, 0);
  AreaData *area = AreaData_Create(0, ZoneData_GetAreaID(m1kit::kZoneA), 0);
  FieldPropSystem_LoadArea(props_, m1kit::kZoneA, area, nullptr);
  AreaData_Free(area);
  const FieldChunkParams p = {0x1000, 0, FIELD_CHUNK_VTABLES, nullptr, 0, FIELD_CHUNK_PROP_SLOTS};
  chunk_ = FieldChunk_Create(&p, 0);

  LandDataPatch *empty = ReadLandDataPatchData(1, 0);
  // The return value is the next free slot: 5 comes back unchanged for an empty list, and one
  // building makes it 6.
  EXPECT_EQ(LoadLandDataPatchBuildings(empty, props_, chunk_, 5, 2, 3), 5u);
  FreeLandDataPatch(empty);
  EXPECT_EQ(FieldChunk_GetPropInstance(chunk_, 5), nullptr) << "the ground only";

  LandDataPatch *patch = ReadLandDataPatchData(0, 0);
  EXPECT_EQ(LoadLandDataPatchBuildings(patch, props_, chunk_, 5, 2, 3), 6u);
  FreeLandDataPatch(patch);
  const FieldChunkPropInstance *placed = FieldChunk_GetPropInstance(chunk_, 5);
  ASSERT_NE(placed, nullptr);
  EXPECT_EQ(placed->resIndex, (s32)FieldPropSystem_ConvResIDToIndex(props_, m1kit::kLandPatchBuildingId));
  // Two tiles of 16 units at 4096 each shift x by 131072.
  EXPECT_EQ(placed->pos.x, m1kit::kLandPatchBuildingX + 2 * 16 * 4096);
  // Z is stored negated: three tiles further along the world's Z.
  EXPECT_EQ(placed->pos.z, -(m1kit::kLandPatchBuildingZ - 3 * 16 * 4096));
}

}  // namespace m1_land_data_patch_test

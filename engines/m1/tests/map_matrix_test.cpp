// The map matrix over the kit's matrix and replacement archives: the zone
// layer or the default zone, refused files, sizes and world cells, and the
// replacement table's chunk and matrix patches with their event switches.
#include <cstring>
#include <string>
#include <vector>

#include "creature_test.h"
#include "romfix/kitfix.h"
#include "romfix/mapfix.h"
#include "m1/event_work.h"
#include "m1/game_data.h"
#include "m1/game_system.h"
#include "m1/map_matrix.h"

using namespace QZ_NS;

namespace m1_map_matrix_test {

// Loads map matrices from archives into one MapMatrix and checks the chunk and zone tables that
// come out. SetUp makes the matrix and links a zeroed event work to a game system, so that
// MapMatrix_Patch can go from gsys_ through gd_ to work_ when a replacement depends on an event. A
// test loads before it patches, because the patch changes the matrix already in memory. Some tests
// first write an archive of their own over the kit's.
class MapMatrixTest : public m1test::CreatureTest {
 protected:
  void SetUp() override {
    CreatureTest::SetUp();
    matrix_ = InitMapMatrix(0);
    // The event tests rely on zeroed works: event 1 then reads as off, while event 2, whose set
    // value is 0, reads as on.
    std::memset(&work_, 0, sizeof work_);
    std::memset(&gd_, 0, sizeof gd_);
    std::memset(&gsys_, 0, sizeof gsys_);
    gd_.eventWork = &work_;
    gsys_.gameData = &gd_;
  }
  void TearDown() override {
    FreeMapMatrix(matrix_);
    CreatureTest::TearDown();
  }
  // Archive 9 holding only `file`.
  static void OnlyMatrix(const romfix::Bytes &file) {
    // The whole archive is replaced, so the file becomes member 0 and tests load it with index 0.
    romfix::WriteFile(romfix::ArchivePath(MAP_MATRIX_ARC), romfix::Varc({file}));
  }
  // Copies only the first cellCount entries; the table has room for 900, and those past the loaded
  // cells are not part of the matrix.
  std::vector<u32> Chunks() const {
    return std::vector<u32>(matrix_->chunkIds, matrix_->chunkIds + matrix_->cellCount);
  }
  MapMatrix *matrix_ = nullptr;
  EventWork work_;
  GameData gd_;
  GSYS gsys_;
};

TEST_F(MapMatrixTest, CellsTakeTheZoneLayerOrTheDefaultZone) {
  // Before a load both tables hold the 32-bit word 255, word by word.
  EXPECT_EQ(matrix_->chunkIds[899], 255u);
  // Zone entries are 16 bits wide, so one 32-bit 255 spreads over two of them: 255 in the low
  // half, then 0.
  EXPECT_EQ(matrix_->zoneIds[0], 255u);
  EXPECT_EQ(matrix_->zoneIds[1], 0u);
  MapMatrix_Load(matrix_, 0, 99, 0);
  EXPECT_EQ(GetMapMatrixWidth(matrix_), 2);
  EXPECT_EQ(GetMapMatrixHeight(matrix_), 2);
  EXPECT_EQ(Chunks(), (std::vector<u32>{0, 1, 2, 3}));
  EXPECT_EQ(GetZoneIDAtMatrixXZ(matrix_, 0, 1), m1kit::kZoneA);
  EXPECT_EQ(GetZoneIDAtMatrixXZ(matrix_, 1, 1), m1kit::kZoneA2);
  // The east cell begins at x 512.0; -1 (a fraction left of 0) is column 0.
  EXPECT_EQ(GetZoneIDAtMatrixXZWorld(matrix_, -1, 0), m1kit::kZoneA);
  // World positions have 4096 steps to a unit, so 512 * 4096 - 1 = 2097151 is the last position in
  // column 0.
  EXPECT_EQ(GetZoneIDAtMatrixXZWorld(matrix_, 512 * 4096 - 1, 0), m1kit::kZoneA);
  EXPECT_EQ(GetZoneIDAtMatrixXZWorld(matrix_, 512 * 4096, 0), m1kit::kZoneA2);
  MapMatrix_Load(matrix_, 1, 99, 0);
  EXPECT_EQ(Chunks(), (std::vector<u32>{10, 11, 10}));
  EXPECT_EQ(matrix_->zoneIds[0], 99);
  EXPECT_EQ(matrix_->zoneIds[899], 99) << "every entry, not only the cells";
  // A zone word keeps its low half.
  OnlyMatrix(romfix::MapMatrixFile(1, 1, 1, {5}, {0x12340009}));
  MapMatrix_Load(matrix_, 0, 99, 0);
  EXPECT_EQ(matrix_->zoneIds[0], 9);
}

TEST_F(MapMatrixTest, AFileThatDoesNotFitGivesOneEmptyCellInTheDefaultZone) {
  struct Case {
    const char *what;
    romfix::Bytes file;
    bool refused;
  };
  romfix::Bytes shortLayer = romfix::MapMatrixFile(1, 2, 2, {1, 2, 3, 4}, {5, 6, 7});
  const Case cases[] = {
      {"31 x 30 cells", romfix::MapMatrixFile(0, 31, 30, std::vector<u32>(930, 1), {}), true},
      {"a zone layer cut short", shortLayer, true},
      {"chunks cut short", romfix::MapMatrixFile(0, 2, 2, {1, 2, 3}, {}), true},
      {"no header", romfix::Bytes{1, 0, 0}, true},
      {"30 x 30 cells", romfix::MapMatrixFile(0, 30, 30, std::vector<u32>(900, 1), {}), false},
  };
  const auto allocations = QJL_HeapGetAllocationCount(0);
  for (const Case &c : cases) {
    OnlyMatrix(c.file);
    MapMatrix_Load(matrix_, 0, 42, 0);
    if (c.refused) {
      EXPECT_EQ(matrix_->cellCount, 1u) << c.what;
      EXPECT_EQ(matrix_->width * matrix_->height, 1) << c.what;
      EXPECT_EQ(matrix_->chunkIds[0], MAP_MATRIX_NO_CHUNK) << c.what;
      EXPECT_EQ(GetZoneIDAtMatrixXZ(matrix_, 0, 0), 42) << c.what;
    } else {
      EXPECT_EQ(matrix_->cellCount, 900u) << c.what;
      EXPECT_EQ(matrix_->chunkIds[899], 1u) << c.what;
    }
  }
  // A member past the archive is refused the same way.
  MapMatrix_Load(matrix_, 7, 42, 0);
  // The last case left 30 x 30 cells of chunk 1, so an empty chunk here shows that a refused load
  // overwrites the old contents.
  EXPECT_EQ(matrix_->chunkIds[0], MAP_MATRIX_NO_CHUNK);
  EXPECT_EQ(QJL_HeapGetAllocationCount(0), allocations) << "the files are freed";
}

TEST_F(MapMatrixTest, SizesAndRangesStayInsideThirtyByThirty) {
  MapMatrix_Load(matrix_, 0, 0, 0);
  // The limit holds for each side, not only for the product: 31 x 1 is just 31 cells and is still
  // refused. Width 0x105 is taken because it is cut to a byte, 5, before the check, which gives 5
  // x 1.
  const struct {
    u32 w, h;
    bool taken;
  } sizes[] = {{31, 1, false}, {30, 31, false}, {30, 30, true}, {0x105, 1, true}};
  for (auto s : sizes) {
    // Starting again from 2 x 2 makes a refusal visible, since a refused call leaves the old size.
    MapMatrix_SetSize(matrix_, 2, 2);
    MapMatrix_SetSize(matrix_, s.w, s.h);
    const u32 w = s.taken ? (u8)s.w : 2, h = s.taken ? s.h : 2;
    EXPECT_EQ(matrix_->width, w) << s.w << " x " << s.h;
    EXPECT_EQ(matrix_->cellCount, w * h) << s.w << " x " << s.h;
  }
  MapMatrix_SetSize(matrix_, 2, 2);
  const struct {
    s32 x, z;
    bool inside;
  } cells[] = {{0, 0, true}, {1, 1, true}, {2, 0, false}, {0, 2, false}, {-1, 0, false}, {0, -1, false}};
  for (auto c : cells) EXPECT_EQ(RangeCheckChunkCoordinate(matrix_, c.x, c.z) != FALSE, c.inside) << c.x << "," << c.z;
  // -2097151 / 2097152 truncates to column 0, which is inside; one step further left gives exactly
  // -1, which is outside.
  EXPECT_TRUE(RangeCheckChunkCoordinateWorld(matrix_, -512 * 4096 + 1, 0)) << "rounds toward zero";
  EXPECT_FALSE(RangeCheckChunkCoordinateWorld(matrix_, -512 * 4096, 0));
  EXPECT_EQ(GetLeagueVoskCenReturnLocationIdx(), 1u);
}

TEST_F(MapMatrixTest, ReplacementsPatchChunksAndMatricesInTableOrder) {
  // Season 0 picks value 0 of matrix 1's entry: nothing changes.
  const auto allocations = QJL_HeapGetAllocationCount(0);
  MapMatrix_Load(matrix_, 1, 0, 0);
  MapMatrix_Patch(matrix_, &gsys_, 0);
  EXPECT_EQ(Chunks(), (std::vector<u32>{10, 11, 10}));
  // Event 1 off: matrix 2 stays.
  MapMatrix_Load(matrix_, 2, 0, 0);
  MapMatrix_Patch(matrix_, &gsys_, 0);
  EXPECT_EQ(Chunks(), (std::vector<u32>{20}));
  // On: matrix 3 comes in, and then matrix 3's own entry (event 2, set
  // while its work holds 0) replaces block 33.
  GameData_SetEventMapReplace(&gd_, 1, TRUE);
  EXPECT_EQ(*EventWork_GetWkPtr(&work_, m1kit::kReplaceEventWork), m1kit::kReplaceEventValue);
  MapMatrix_Patch(matrix_, &gsys_, 0);
  // A single patch call does both steps, so the entry for matrix 3 has to be tested against the
  // matrix just brought in, not the one first loaded.
  EXPECT_EQ(matrix_->matrixId, 3u);
  EXPECT_EQ(Chunks(), (std::vector<u32>{133}));
  EXPECT_EQ(QJL_HeapGetAllocationCount(0), allocations) << "the replacement work and the files are freed";
}

TEST_F(MapMatrixTest, ReplacementEventsSwitchTheirWorks) {
  EXPECT_TRUE(GameData_IsMapReplaceEventSet(&gd_, 2)) << "its set value is 0";
  EXPECT_FALSE(GameData_IsMapReplaceEventSet(&gd_, 1));
  GameData_SetEventMapReplace(&gd_, 1, TRUE);
  EXPECT_TRUE(GameData_IsMapReplaceEventSet(&gd_, 1));
  GameData_SetEventMapReplace(&gd_, 1, FALSE);
  EXPECT_EQ(*EventWork_GetWkPtr(&work_, m1kit::kReplaceEventWork), 0);
  EXPECT_FALSE(GameData_IsMapReplaceEventSet(&gd_, 1));
  // An unknown uid writes nothing and is never set.
  const EventWork before = work_;
  // The whole work is compared with a copy, so a stray write to any slot would show.
  GameData_SetEventMapReplace(&gd_, 77, TRUE);
  EXPECT_EQ(std::memcmp(&before, &work_, sizeof work_), 0);
  EXPECT_FALSE(GameData_IsMapReplaceEventSet(&gd_, 77));
  EXPECT_EQ(MapReplace_GetEventByCond(11), 1);
  EXPECT_EQ(MapReplace_GetEventByCond(12), -1);
}

TEST_F(MapMatrixTest, AConditionWithoutAnEventRowKeepsTheBase) {
  romfix::Bytes table;
  // Base chunk 0 is 0, like the first of the three values, so a 500 or 501 in Chunks() would mean
  // that a replacement was chosen for condition 99.
  romfix::AddMapReplaceEntry(table, 0, 0, 99, {0, 500, 501});
  romfix::WriteFile(romfix::ArchivePath(MAP_REPLACE_ARC), romfix::Varc({table}));
  MapMatrix_Load(matrix_, 0, 0, 0);
  MapMatrix_Patch(matrix_, &gsys_, 0);
  EXPECT_EQ(Chunks(), (std::vector<u32>{0, 1, 2, 3}));
}

}  // namespace m1_map_matrix_test

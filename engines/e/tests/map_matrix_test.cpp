// The map matrix and headers: the kit's matrices loaded by their maps, a
// matrix without header ids or altitudes, files that don't fit their
// format standing alone, the main matrix's header copy, the story edits
// only on their matrices, and the header table's rows and predicates.
#include <cstring>
#include <filesystem>
#include <string>

#include "romfix/ffieldfix.h"

#include "e/heap.h"
#include "e/map_header.h"
#include "e/map_matrix.h"
#include "e/safari_zone.h"
#include "e/save_data.h"
#include "e/services.h"
#include "e/vars_flags.h"
#include "ekit.h"
#include "save_fixture.h"

using namespace QZ_NS;

namespace etest {
// The tests set this count to zero and compare it later, so a case checks both what a call returns
// and whether the call asserted.
extern u32 gAsserts;
}

namespace e_map_matrix_test {

using etest::gAsserts;

// Each test gets a fresh save, heap 11, the kit's matrix archive and an empty map matrix. TearDown
// undoes them in reverse, with the matrix freed before the heap goes.
class MapMatrixTest : public etest::NewSaveTest {
 protected:
  void SetUp() override {
    NewSaveTest::SetUp();
    ASSERT_TRUE(Heap_Create(3, 11, 0x1C000));
    path_ = ekit::ArchivePath(ekit::kMatrixArchive);
    etest::CopyKitArchives({ekit::kMatrixArchive});
    m_ = MapMatrix_New();
    // Zeroed last, so that asserts raised during the set-up don't count against the test.
    gAsserts = 0;
  }
  void TearDown() override {
    MapMatrix_Free(m_);
    Heap_Destroy(11);
    NewSaveTest::TearDown();
  }
  // Replaces the whole archive. A member's place in the list is the matrix id it is loaded by.
  void WriteMatrices(const std::vector<romfix::Bytes> &members) {
    std::filesystem::remove(path_);
    ASSERT_TRUE(romfix::WriteFile(path_, romfix::Varc(members)));
  }
  // Each model number gives away its cell: in a 20 wide matrix, cell (16, 5) is entry 116 and
  // holds 216. An edit or a misplaced read therefore shows in the number itself.
  static romfix::FMatrix Sized(uint8_t w, uint8_t h) {
    romfix::FMatrix f;
    f.width = w, f.height = h, f.prefix = "m";
    f.headerIds.assign((size_t)w * h, 9);
    f.altitudes.assign((size_t)w * h, 1);
    for (uint32_t i = 0; i < (uint32_t)w * h; i++) f.landDataIds.push_back((uint16_t)(100 + i));
    return f;
  }
  std::string path_;
  MapMatrix *m_ = nullptr;
};

TEST_F(MapMatrixTest, TheKitsMatricesLoadByTheirMaps) {
  MapMatrix_Load(ekit::kMapA, m_);
  EXPECT_EQ(MapMatrix_GetMatrixId(m_), ekit::kMainMatrix);
  ASSERT_EQ(MapMatrix_GetWidth(m_), 2);
  ASSERT_EQ(MapMatrix_GetHeight(m_), 2);
  // Cells are stored row by row: cell 3 of the 2 by 2 matrix is x 1, y 1.
  for (s32 cell = 0; cell < 4; cell++) {
    const s32 x = cell % 2, y = cell / 2;
    EXPECT_EQ(MapMatrix_GetMapHeader(m_, x, y), ekit::kMainMatrixHeaders[cell]) << cell;
    // The last argument is the row width used to find the cell, 2 here and 1 for building B.
    EXPECT_EQ(MapMatrix_GetMapAltitude(m_, 0, x, y, 2), ekit::kMainMatrixAltitudes[cell]) << cell;
    EXPECT_EQ(GetMapModelNo((u32)cell, m_), ekit::kMainMatrixModels[cell]) << cell;
  }
  EXPECT_EQ(std::string((const char *)m_->name, 4), "main");

  // Building B's matrix has no header ids or altitudes: its one cell is B's.
  MapMatrix_Load(ekit::kMapB, m_);
  EXPECT_EQ(MapMatrix_GetMatrixId(m_), ekit::kBuildingMatrix);
  EXPECT_EQ(MapMatrix_GetWidth(m_), 1);
  EXPECT_EQ(MapMatrix_GetMapHeader(m_, 0, 0), ekit::kMapB);
  EXPECT_EQ(MapMatrix_GetMapAltitude(m_, 0, 0, 0, 1), 0);
  EXPECT_EQ(MapMatrix_GetMapModelNo(0, m_), ekit::kBuildingModel);
  // Map A's load filled four header cells and B's fills one, so a value left in the second would
  // be A's.
  EXPECT_EQ(m_->headers[1], 0) << "the earlier load's cells are cleared";
  EXPECT_EQ(gAsserts, 0u);

  // Reads past the cells stay inside the arrays.
  EXPECT_EQ(MapMatrix_GetMapModelNo(5000, m_), 0);
  // Row 900 at width 1 is entry 900, past the 799 cells. This read and the one before it each
  // return 0 and assert once.
  EXPECT_EQ(MapMatrix_GetMapAltitude(m_, 0, 0, 900, 1), 0);
  EXPECT_EQ(gAsserts, 2u);
}

TEST_F(MapMatrixTest, AFileThatDoesNotFitItsFormatLeavesTheMapAlone) {
  // Ids 0 to 4 each break one rule: 40 by 20 is 800 cells, one too many; a name of 17 characters;
  // a full file short of its last byte; three bytes in all; and an empty member. Id 5 is the full
  // 47 by 17 file, exactly 799 cells.
  romfix::FMatrix longName = Sized(2, 2);
  longName.prefix = std::string(17, 'n');
  const romfix::Bytes full = romfix::FMatrixMember(Sized(47, 17));
  std::vector<romfix::Bytes> members = {romfix::FMatrixMember(Sized(40, 20)), romfix::FMatrixMember(longName),
                                        romfix::Bytes(full.begin(), full.end() - 1), romfix::Bytes{2, 2, 1},
                                        romfix::Bytes{}, full};
  WriteMatrices(members);
  for (u32 id = 0; id < 5; id++) {
    gAsserts = 0;
    MapMatrix_MapMatrixData_Load(m_, id, 77);
    // A refused file leaves one cell, with the map passed in (77) as its header and no model. The
    // zero in the second model shows that none of the file's numbers were kept.
    EXPECT_EQ(m_->dataWidth, 1) << id;
    EXPECT_EQ(m_->dataHeight, 1) << id;
    EXPECT_EQ(m_->headers[0], 77) << id;
    EXPECT_EQ(m_->models[0], (u16)MATRIX_NO_MODEL) << id;
    EXPECT_EQ(m_->models[1], 0) << id;
    EXPECT_GE(gAsserts, 1u) << id;
  }
  // The same matrix object takes a good file after five refused ones.
  MapMatrix_MapMatrixData_Load(m_, 5, 77);
  EXPECT_EQ(m_->dataWidth, 47);
  EXPECT_EQ(m_->models[798], 100 + 798) << "799 cells fit";
  EXPECT_EQ(m_->headers[798], 9);
}

TEST_F(MapMatrixTest, TheMainMatrixsHeaderCopyIsAlways799EntriesFromItsMember) {
  u16 *data = MapMatrix_MapData_New(11);
  for (u32 i = 0; i < 4; i++) EXPECT_EQ(data[i], ekit::kMainMatrixHeaders[i]) << i;
  // The copy has a fixed length, so for a 2 by 2 matrix it runs on into the altitudes. Those are
  // single bytes, and two of them make one entry, the first in the low half.
  EXPECT_EQ(data[4], ekit::kMainMatrixAltitudes[0] | ekit::kMainMatrixAltitudes[1] << 8) << "the bytes that follow";
  EXPECT_EQ(data[798], 0) << "past the member";
  MapMatrix_MapData_Free(data);
  EXPECT_EQ(gAsserts, 0u);
}

TEST_F(MapMatrixTest, StoryEditsOnlyOnTheirMatrices) {
  // Both members are the same, so any difference between the two halves of the test comes from the
  // matrix id alone.
  romfix::FMatrix wide = Sized(20, 8);
  WriteMatrices({romfix::FMatrixMember(wide), romfix::FMatrixMember(wide)});
  auto model = [&](u32 x, u32 y) { return MapMatrix_GetMapModelNo(x + y * 20, m_); };
  MapMatrix_Load(ekit::kMapB, m_);  // matrix 1
  RemoveStiagoumTownAntennaTree(m_);
  SetLakeOfGrellWaterLevel(m_, TRUE);
  EXPECT_EQ(model(16, 5), 100 + 16 + 5 * 20);
  EXPECT_EQ(model(15, 1), 100 + 15 + 20);

  MapMatrix_Load(ekit::kMapA, m_);  // matrix 0
  RemoveStiagoumTownAntennaTree(m_);
  EXPECT_EQ(model(16, 5), 86);
  const u16 alternate[2][3] = {{95, 96, 97}, {98, 99, 100}}, usual[2][3] = {{89, 90, 91}, {92, 93, 94}};
  // The alternate models go in first and the usual ones after, which shows that the edit can be
  // undone on the same loaded matrix.
  for (BOOL alt : {TRUE, FALSE}) {
    SetLakeOfGrellWaterLevel(m_, alt);
    for (u32 r = 0; r < 2; r++)
      for (u32 c = 0; c < 3; c++) EXPECT_EQ(model(15 + c, 1 + r), (alt ? alternate : usual)[r][c]) << alt;
  }
  PlaceSafariZoneAreas(m_, save_);
  EXPECT_EQ(model(1, 1), 100 + 21) << "the safari edit needs matrix 212";

  // Only the id changes; the cells are still those loaded from matrix 0, so rows stay 20 wide.
  m_->matrixId = 212;
  SafariAreaSet *set = SafariZone_GetAreaSet(Save_SafariZone_Get(save_), 3);
  // Kinds 1 to 6 fill two rows of three, and a cell's model is 652 plus its kind: area 0 puts 653
  // at (1, 1), area 5 puts 658 at (3, 2).
  for (u32 i = 0; i < 6; i++) set->areas[i].kind = (u8)(i + 1);
  PlaceSafariZoneAreas(m_, save_);
  for (u32 i = 0; i < 2; i++)
    for (u32 j = 0; j < 3; j++) EXPECT_EQ(model(1 + j, 1 + i), 652 + i * 3 + j + 1) << i << j;

  VarsFlags *vars = Save_VarsFlags_Get(save_);
  // The question has a side effect: with the flag clear, it answers no and also sets the variable
  // back to 0.
  SetScriptVar(vars, 0x4037, 5);
  EXPECT_FALSE(ShouldUseAlternateLakeOfGrell(save_, 3)) << "flag 202 clear";
  EXPECT_EQ(GetScriptVar(vars, 0x4037), 0);
}

TEST_F(MapMatrixTest, HeaderRowsAndPredicates) {
  EXPECT_TRUE(MapHeader_HasWildEncounters(ekit::kMapA));
  EXPECT_FALSE(MapHeader_HasWildEncounters(ekit::kMapNeighbour)) << "bank 255";
  EXPECT_EQ(MapHeader_GetMapSec(ekit::kMapA), ekit::kMapASection);
  EXPECT_EQ(MapHeader_GetDayMusicId(ekit::kMapA), ekit::kMapADayMusic);
  EXPECT_EQ(MapHeader_GetNightMusicId(ekit::kMapA), ekit::kMapANightMusic);
  EXPECT_EQ(MapHeader_GetMatrixId(ekit::kMapB), ekit::kBuildingMatrix);
  EXPECT_TRUE(MapHeader_MapIsOnMainMatrix(ekit::kMapA));
  EXPECT_FALSE(MapHeader_MapIsOnMainMatrix(ekit::kMapB));
  EXPECT_TRUE(MapHeader_IsOutdoors(ekit::kMapA));
  EXPECT_TRUE(MapHeader_IsOutdoors(ekit::kMapNeighbour));
  EXPECT_TRUE(MapHeader_IsInBuilding(ekit::kMapB));
  EXPECT_FALSE(MapHeader_IsCave(ekit::kMapB));
  EXPECT_TRUE(MapHeader_IsBikeAllowed(ekit::kMapA));
  EXPECT_TRUE(MapHeader_IsFlyAllowed(ekit::kMapA));
  EXPECT_FALSE(MapHeader_IsTeleportAllowed(ekit::kMapA)) << "type 1";
  EXPECT_TRUE(MapHeader_IsTeleportAllowed(ekit::kMapNeighbour));
  EXPECT_TRUE(MapHeader_MapIsVoskelCenter(ekit::kVoskelCenterMap));
  EXPECT_FALSE(MapHeader_MapIsVoskelCenter(ekit::kMapA));
  EXPECT_TRUE(MapHeader_MapIsUnionRoom(2));
  EXPECT_TRUE(MapHeader_MapIsVoskelLeagueLobby(300));
  EXPECT_EQ(gAsserts, 0u);
  // A bank number of its own marks row 1, so the next read shows which row an id past the table
  // falls back to.
  sMapHeaders[1].msgBank = 4321;
  EXPECT_EQ(MapHeader_GetMsgBank(540), 4321) << "past the table: map 1";
  EXPECT_EQ(gAsserts, 1u);
}

} // namespace e_map_matrix_test

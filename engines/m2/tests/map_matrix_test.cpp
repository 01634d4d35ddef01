// The map matrix over the kit's matrices and small bad files, and the map
// replacement by season, edition and events over the kit's table.
#include <cstring>
#include <filesystem>
#include <vector>

#include "m2_test.h"
#include "m2/event_work.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/map_matrix.h"
#include "m2/services.h"

using namespace QZ_NS;
using m2test::M2Test;
using romfix::Bytes;

// The edition the replacements see, when a case sets one.
// Its own scope: the cases of a test program compile in batches.
namespace map_matrix_test {
namespace {
// Zero means no override, in which case the wrapper below asks the real function. SetUp and
// TearDown both zero it, so an edition set by one case cannot reach the next.
u32 gOrigin;
}  // namespace
extern "C" u32 __real__ZN3kav13getGameOriginEPNS_11GameCommSysE(GameCommSys *comm);
// Under the linker's symbol wrapping, calls to the mangled name land here and the __real_ name
// reaches the library's own function. C linkage keeps both names exactly as spelled, so a change
// to the function's namespace or parameters means spelling both names anew.
extern "C" u32 __wrap__ZN3kav13getGameOriginEPNS_11GameCommSysE(GameCommSys *comm) {
  return gOrigin ? gOrigin : __real__ZN3kav13getGameOriginEPNS_11GameCommSysE(comm);
}

namespace {

// World coordinates are fixed point with 12 fraction bits, so world unit 512 is passed as 512 *
// 4096 = 2097152.
constexpr FX_fx32 kUnit = 4096;

class MapMatrixTest : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    Heaps();
    UseKitArchive("a/0/0/9");
    UseKitArchive("a/0/1/0");
    Paths();
    std::memset(&gd_, 0, sizeof gd_);
    std::memset(&sys_, 0, sizeof sys_);
    std::memset(work_, 0, sizeof work_);
    // The event work is laid over a plain byte buffer owned by the fixture, so there is nothing to
    // free and a memset of work_ clears all events at once.
    gd_.eventWork = (EventWork *)work_;
    sys_.gameData = &gd_;
    gOrigin = 0;
    m_ = InitMapMatrix(0);
  }
  void TearDown() override {
    FreeMapMatrix(m_);
    gOrigin = 0;
    M2Test::TearDown();
  }
  // Archives are opened by their index in this table, so order and count matter: indices 0 to 9
  // lead to the matrix archive and index 10 to the other one. The count passed below must match
  // the entries.
  static void Paths() {
    static const char *const paths[] = {"a/0/0/9", "a/0/0/9", "a/0/0/9", "a/0/0/9", "a/0/0/9", "a/0/0/9",
                                        "a/0/0/9", "a/0/0/9", "a/0/0/9", "a/0/0/9", "a/0/1/0"};
    QJL_ArcSysInit(paths, 11);
  }
  void SetWork(u32 number, u16 value) { *EventWork_GetWkPtr(gd_.eventWork, number) = value; }
  // Copies the cells in use only; a matrix with a cell count of 0 gives an empty vector whatever
  // the rest of the array holds.
  std::vector<u32> Chunks() { return {m_->chunkIds, m_->chunkIds + m_->cellCount}; }
  GameData gd_;
  GameSystem sys_;
  u8 work_[EVENTWORK_SIZE];
  MapMatrix *m_ = nullptr;
};

TEST_F(MapMatrixTest, CreatedUnset) {
  EXPECT_EQ(m_->heapId, 0);
  EXPECT_EQ(m_->zoneIds[899], MAP_MATRIX_NO_ZONE);
  EXPECT_EQ(m_->chunkIds[0], MAP_MATRIX_NO_CHUNK);
  EXPECT_EQ(GetMapMatrixChunkIDCount(m_), 0u);
}

TEST_F(MapMatrixTest, GridZoneCellsAndWorldCoordinates) {
  // The zone argument, 77, is kept as the default, but this matrix has a zone layer, so no lookup
  // below answers 77.
  MapMatrix_Load(m_, 0, 77, 0);
  EXPECT_EQ(GetMapMatrixWidth(m_), 2);
  EXPECT_EQ(GetMapMatrixHeight(m_), 2);
  EXPECT_EQ(m_->matrixId, 0u);
  EXPECT_EQ(m_->defaultZone, 77);
  // The last cell has no chunk and yet lies inside the matrix with zone 6: an absent chunk does
  // not make a cell out of range.
  EXPECT_EQ(Chunks(), (std::vector<u32>{10, 11, 12, MAP_MATRIX_NO_CHUNK}));
  EXPECT_EQ(GetMapMatrixChunkIDs(m_), m_->chunkIds);
  struct {
    s32 x, z;  // world units
    // A cell is 512 units wide and the division drops the fraction towards zero: -511 still gives
    // cell 0 and counts as inside, while -512 gives -1 and is outside.
    s32 cell;  // of x
    BOOL inside;
    u16 zone;
  } cases[] = {
      {0, 0, 0, TRUE, 3},         {511, 0, 0, TRUE, 3},          {512, 0, 1, TRUE, 4},
      {0, 512, 0, TRUE, 5},       {1023, 1023, 1, TRUE, 6},      {-511, 0, 0, TRUE, 3},
      {-512, 0, -1, FALSE, 0xFFFF}, {1024, 0, 2, FALSE, 0xFFFF}, {0, -512, 0, FALSE, 0xFFFF},
  };
  for (auto &c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.z);
    EXPECT_EQ(GetChunkCoordOfWorld(c.x * kUnit), c.cell);
    EXPECT_EQ(RangeCheckChunkCoordinateWorld(m_, c.x * kUnit, c.z * kUnit), c.inside);
    EXPECT_EQ(GetZoneIDAtMatrixXZWorld(m_, c.x * kUnit, c.z * kUnit), c.zone);
  }
  EXPECT_EQ(GetZoneIDAtMatrixXZ(m_, 1, 1), 6);
  // Column 2 of a matrix two wide is outside, which answers 0xFFFF and not the default zone.
  EXPECT_EQ(GetZoneIDAtMatrixXZ(m_, 2, 0), 0xFFFF);
}

TEST_F(MapMatrixTest, WithoutZoneLayerEveryCellHasTheDefaultZone) {
  MapMatrix_Load(m_, 1, 42, 0);
  EXPECT_EQ(m_->layout, 0);
  EXPECT_EQ(Chunks(), (std::vector<u32>{100, 101, 100}));
  EXPECT_EQ(GetZoneIDAtMatrixXZ(m_, 2, 0), 42);
  // The default fills the whole array of 900 zones, not just the three cells in use.
  EXPECT_EQ(m_->zoneIds[899], 42);
}

// Files that don't fit the matrix, or are shorter than they say, leave an
// empty matrix of the default zone; 900 cells still fit.
TEST_F(MapMatrixTest, BadFilesGiveAnEmptyMatrix) {
  // Builds an 8-byte header with the layout at byte 0, the width at 4 and the height at 6, low
  // byte first, then 4 bytes per cell and layer, all 7. A 30 x 30 matrix of one layer takes 8 +
  // 3600 = 3608 bytes.
  auto file = [](u16 layout, u16 w, u16 h, u32 layers) {
    Bytes b = {(u8)layout, 0, 0, 0, (u8)w, (u8)(w >> 8), (u8)h, (u8)(h >> 8)};
    b.resize(8 + 4u * w * h * layers, 7);
    return b;
  };
  // Layout 1 calls for a second layer, but only one is written: 24 bytes where two layers need 40.
  Bytes shortLayers = file(1, 2, 2, 1);
  Bytes fullMatrix = file(0, 30, 30, 1);
  // By id: 0 has 31 * 30 = 930 cells, over the 900 that fit; 1 lacks a layer; 2 is shorter than
  // the header; 3 fills the matrix exactly.
  std::vector<Bytes> members = {file(0, 31, 30, 1), shortLayers, Bytes{1, 0, 0}, fullMatrix};
  ASSERT_TRUE(romfix::WriteFile("a/0/0/9", romfix::Varc(members)));
  Paths();
  // The good matrix goes in first, so each bad load after it has 900 old cells to clear away and
  // cannot pass by leaving the matrix untouched.
  MapMatrix_Load(m_, 3, 9, 0);
  EXPECT_EQ(GetMapMatrixChunkIDCount(m_), 900u);
  EXPECT_EQ(m_->chunkIds[899], 0x07070707u);
  // Ids 4 and 0xFFFF lie past the four members written above.
  for (u32 id : {0u, 1u, 2u, 4u, 0xFFFFu}) {
    SCOPED_TRACE(id);
    MapMatrix_Load(m_, id, 9, 0);
    EXPECT_EQ(m_->matrixId, id);
    EXPECT_EQ(GetMapMatrixChunkIDCount(m_), 0u);
    EXPECT_EQ(GetMapMatrixWidth(m_), 0);
    EXPECT_EQ(m_->chunkIds[0], MAP_MATRIX_NO_CHUNK);
    EXPECT_EQ(m_->zoneIds[0], 9);
    EXPECT_FALSE(RangeCheckChunkCoordinate(m_, 0, 0));
  }
  // The file as given, without the loader's length check.
  ProcessMapMatrix(m_, file(1, 31, 30, 2).data(), 5, 8);
  EXPECT_EQ(GetMapMatrixChunkIDCount(m_), 0u);
  EXPECT_EQ(m_->zoneIds[899], 8);
}

TEST_F(MapMatrixTest, EventRowsByIdAndCondition) {
  const MapReplaceEvent *e = MapReplace_GetEventByUID(&gd_, 2);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->cond, 5);
  EXPECT_EQ(e->work, 0x4022);
  EXPECT_EQ(e->value, 3);
  EXPECT_EQ(MapReplace_GetEventByUID(&gd_, 10), nullptr);
  EXPECT_EQ(MapReplace_GetEventByCond(5), 2);
  EXPECT_EQ(MapReplace_GetEventByCond(99), -1);
  // An event counts as set when its work holds the row's value; SetUp zeroed the work, so 0x4022
  // reads 0 here and not 3.
  EXPECT_FALSE(GameData_IsMapReplaceEventSet(&gd_, 2));
  SetWork(0x4022, 3);
  EXPECT_TRUE(GameData_IsMapReplaceEventSet(&gd_, 2));
}

TEST_F(MapMatrixTest, ReplacementsBySeasonEditionAndEvents) {
  const u32 kM = 23, kL = 22;
  struct {
    u32 matrix, season, origin;
    bool event1, event2;
    u32 id;
    std::vector<u32> chunks;
  } cases[] = {
      // Spring selects the replaced id itself: nothing changes.
      {1, 0, kM, false, false, 1, {100, 101, 100}},
      {1, 2, kM, false, false, 1, {120, 121, 120}},
      // The matrix swapped mid-table: the later entry on matrix 1 no longer
      // applies, the one on matrix 2 does.
      {1, 2, kM, true, false, 2, {200}},
      {1, 2, kL, true, false, 2, {201}},
      // Edition and season: none in this edition, 1 + season in the other.
      {3, 3, kM, false, false, 3, {300, 301}},
      {3, 3, kL, false, false, 3, {313, 301}},
      {3, 0, kL, false, true, 3, {310, 301}},  // kind 7 does nothing
  };
  for (auto &c : cases) {
    SCOPED_TRACE(testing::Message() << c.matrix << " s" << c.season << " o" << c.origin << " e" << c.event1);
    // Works are cleared for each case, or the events of an earlier row would still be set.
    std::memset(work_, 0, sizeof work_);
    if (c.event1) SetWork(0x4020, 1);
    if (c.event2) SetWork(0x4021, 2);
    gd_.season = (u8)c.season;
    gOrigin = c.origin;
    // The patch changes the loaded matrix in place, so each case loads its matrix afresh.
    MapMatrix_Load(m_, c.matrix, 50, 0);
    MapMatrix_Patch(m_, &sys_, 0);
    EXPECT_EQ(m_->matrixId, c.id);
    EXPECT_EQ(Chunks(), c.chunks);
  }
}

TEST_F(MapMatrixTest, ResolveReportsBothIds) {
  gd_.season = 1;
  gOrigin = 22;
  MapReplace *r = MapReplace_Create(0, &sys_);
  EXPECT_EQ(MapReplace_GetEntryCount(r), 6u);
  EXPECT_EQ(r->vars[0], 1);
  EXPECT_EQ(r->vars[1], 1);
  // In this edition the value is 1 + season, here 1 + 1 = 2.
  EXPECT_EQ(r->vars[2], 2);
  u32 oldId, newId;
  // Loading an entry picks the one that the next resolve works on, so the two calls must stay in
  // this order.
  EXPECT_EQ(MapReplace_LoadEntry(r, 1), 1);
  EXPECT_EQ(MapReplace_ResolvePatch(r, &oldId, &newId), (u32)MAP_REPLACE_NONE);  // event 0 not set
  EXPECT_EQ(oldId, 1u);
  EXPECT_EQ(newId, 1u);
  EXPECT_EQ(MapReplace_LoadEntry(r, 0), 1);
  EXPECT_EQ(MapReplace_ResolvePatch(r, &oldId, &newId), (u32)MAP_REPLACE_CHUNK);
  // Season 1 puts chunk 110 in the place of 100, just as season 2 gives 120 in the table of the
  // case above.
  EXPECT_EQ(newId, 110u);
  EXPECT_EQ(MapReplace_LoadEntry(r, 5), 3);
  MapReplace_Free(r);
}

}  // namespace
}  // namespace map_matrix_test

// The map headers, the map matrix and the map events, read from the kit's
// tables and archives, and what a damaged file gives.
#include <cstring>
#include <string>

#include "f/map_header.h"
#include "f/map_header_data.h"
#include "f/map_matrix.h"
#include "f/message_bank.h"
#include "f/overworld_state.h"
#include "f/save_data.h"
#include "f/string.h"
#include "romfix/ffieldfix.h"

#include "field_fixture.h"
#include "fkit.h"

using namespace QZ_NS;
using ftest::gAsserts;
using romfix::Bytes;

namespace f_map_files_test {

// Loads map headers, map matrices and map events from the kit's tables and archives and compares
// what the getters return with the kit's own records. A test loads through the engine calls, reads
// back through the getters, then looks at gAsserts, the shared count of failed checks, which the
// fixture sets to 0 once the archives are in place. Tests of damaged files first replace an
// archive, then capture standard error, so a reported file fault can be told from a counted check.
// The event tests extend this fixture with an erased save, a player location and the map record
// that the loads fill.
class MapFiles : public ftest::FieldSystemTest {
 protected:
  void SetUp() override {
    FieldSystemTest::SetUp();
    for (u32 a : {fkit::kMatrixArchive, fkit::kEventsArchive, fkit::kWildArchive, fkit::kInitScriptArchive})
      UseKitFile(PathOf(a).c_str());
    // Cleared last, so a check raised during setup is not counted in the exact totals the tests
    // expect.
    gAsserts = 0;
  }
  // Gives the table the header getters read, as writable memory: a test can change a header in
  // place and see the getters follow. The size is in bytes, 593 records of 24, so ids run from 0
  // to 592.
  static MapHeader *Headers() {
    u32 size = 0;
    auto *h = (MapHeader *)PORT_AssetTestFind("KXEE", "map_header_sMapHeaders", &size);
    EXPECT_EQ(size, 593u * 24u);
    return h;
  }
  // What the load wrote to standard error.
  template <typename F>
  static std::string Stderr(F f) {
    // Capture starts before the call and ends with the read after it, so the text holds this
    // call's output alone. Captures cannot nest, so `f` must not start one itself.
    testing::internal::CaptureStderr();
    f();
    return testing::internal::GetCapturedStderr();
  }
};

// ---------------------------------------------------------------- map headers

TEST_F(MapFiles, HeadersReadTheirRecordsAndAnIdPastTheTableReadsHeaderThree) {
  // The ids take in both ends of the table, 0 and 592, the two kit maps, and 3, the header that
  // stands in for an id out of range.
  for (u32 id : {0u, 3u, fkit::kMapA, fkit::kMapB, 592u}) {
    SCOPED_TRACE(id);
    const romfix::FMapHeader h = fkit::KitMapHeader(id);
    EXPECT_EQ(MapHeader_GetAreaDataArchiveID(id), h.areaData);
    EXPECT_EQ(MapHeader_GetPreloadedMapObjectsArchiveID(id), h.preloadedObjects);
    EXPECT_EQ(MapHeader_GetMapMatrixID(id), h.matrix);
    EXPECT_EQ(MapHeader_GetScriptsArchiveID(id), h.scripts);
    EXPECT_EQ(MapHeader_GetInitScriptsArchiveID(id), h.initScripts);
    EXPECT_EQ(MapHeader_GetMsgArchiveID(id), h.messages);
    EXPECT_EQ(MapHeader_GetDayMusicID(id), h.dayMusic);
    EXPECT_EQ(MapHeader_GetNightMusicID(id), h.nightMusic);
    EXPECT_EQ(MapHeader_GetWildEncountersArchiveID(id), h.wildEncounters);
    // 0xFFFF in the wild encounter field means the map has none; any other value is an archive
    // member, 0 included.
    EXPECT_EQ(MapHeader_HasWildEncounters(id), h.wildEncounters != 0xFFFF);
    EXPECT_EQ(MapHeader_GetEventsArchiveID(id), h.events);
    EXPECT_EQ(MapHeader_GetMapLabelTextID(id), h.labelText);
    EXPECT_EQ(MapHeader_GetMapLabelWindowID(id), h.labelWindow);
    EXPECT_EQ(MapHeader_GetWeatherType(id), h.weather);
    EXPECT_EQ(MapHeader_GetCameraType(id), h.camera);
    EXPECT_EQ(MapHeader_GetMapType(id), h.mapType);
    EXPECT_EQ(MapHeader_GetBattleBG(id), h.battleBg);
    EXPECT_EQ(MapHeader_IsBikeAllowed(id), h.bike);
    EXPECT_EQ(MapHeader_IsEscapeRopeAllowed(id), h.escapeRope);
    EXPECT_EQ(MapHeader_IsFlyAllowed(id), h.fly);
    EXPECT_EQ(MapHeader_IsOnMainMatrix(id), h.matrix == 0);
  }
  // Valid ids raise no check. The three calls below each pass an id past 592, fall back to header
  // 3 and add one check, which makes the 3 at the end.
  EXPECT_EQ(gAsserts, 0u);
  EXPECT_EQ(MapHeader_IDBoundsCheck(593), 3u);
  EXPECT_EQ(MapHeader_GetDayMusicID(593), fkit::KitMapHeader(3).dayMusic);
  EXPECT_EQ(MapHeader_GetEventsArchiveID(0xFFFF), fkit::KitMapHeader(3).events);
  EXPECT_EQ(gAsserts, 3u);
}

TEST_F(MapFiles, MapTypesDecideThePredicatesAndTeleport) {
  MapHeader *h = Headers();
  const u32 id = 40;
  // The predicates follow from the type: 1 and 2 are outdoors, 3 is a cave, 4 and 5 are buildings,
  // and 5 is also a centre. Teleport depends on the fly bit too: type 2 has it with the bit and
  // loses it without, while type 1 is refused even with the bit set.
  struct Row {
    u16 type;
    bool fly, outdoors, cave, building, centre, teleport;
  } rows[] = {
      {1, true, true, false, false, false, false},  {2, true, true, false, false, false, true},
      {2, false, true, false, false, false, false}, {3, true, false, true, false, false, true},
      {4, false, false, false, true, false, false}, {5, false, false, false, true, true, false},
      {0, true, false, false, false, false, true},
  };
  for (const Row &r : rows) {
    // The trace number tells apart rows that share a type: type 2 shows as 21 with fly and 20
    // without. The header bits written for those two rows are 0xFF82 and 0x7F82, so they differ in
    // bit 15 alone.
    SCOPED_TRACE(r.type * 10 + r.fly);
    // The other bits stay set, so only the type's bits decide.
    h[id].bits = (u16)(0x7F80 | r.type | (r.fly ? 0x8000 : 0));
    EXPECT_EQ(MapHeader_GetMapType(id), r.type);
    EXPECT_EQ(MapHeader_IsOutdoors(id), r.outdoors);
    EXPECT_EQ(MapHeader_IsCave(id), r.cave);
    EXPECT_EQ(MapHeader_IsBuilding(id), r.building);
    EXPECT_EQ(MapHeader_IsVoskelCenter(id), r.centre);
    EXPECT_EQ(MapHeader_IsVoskelCenter2(id), r.centre);
    EXPECT_EQ(MapHeader_IsTeleportAllowed(id), r.teleport);
  }
}

TEST_F(MapFiles, FixedMapsListsAndTheLocationName) {
  EXPECT_TRUE(MapHeader_IsUnionRoom(466));
  EXPECT_FALSE(MapHeader_IsUnionRoom(465));
  EXPECT_TRUE(MapHeader_HasSevraskTiles(219));
  EXPECT_TRUE(MapHeader_IsHalvenGarden(287));
  EXPECT_TRUE(MapHeader_IsCaudrelSquare(253));
  for (u32 id : {220u, 584u, 585u}) EXPECT_TRUE(MapHeader_IsVadodAzeviAllowed(id)) << id;
  EXPECT_FALSE(MapHeader_IsVadodAzeviAllowed(221));
  // The upper floors are a run of 18 ids, so first + 17 is the last one inside and first + 18 the
  // first outside.
  EXPECT_TRUE(MapHeader_IsVoskelCenter2F(fkit::kCentre2FFirst));
  EXPECT_TRUE(MapHeader_IsVoskelCenter2F(fkit::kCentre2FFirst + 17));
  EXPECT_FALSE(MapHeader_IsVoskelCenter2F(fkit::kCentre2FFirst + 18));
  // The method is the place in a run of 21 maps, counted from 1: the first map gives 1 and first +
  // 20 gives 21. 0 means that the map has no method, as for map A and the map just past the run.
  EXPECT_EQ(MapHeader_GetMapEvolutionMethod(fkit::kMapEvolutionFirst), 1);
  EXPECT_EQ(MapHeader_GetMapEvolutionMethod(fkit::kMapEvolutionFirst + 20), 21);
  EXPECT_EQ(MapHeader_GetMapEvolutionMethod(fkit::kMapEvolutionFirst + 21), 0);
  EXPECT_EQ(MapHeader_GetMapEvolutionMethod(fkit::kMapA), 0);

  String *name = String_Init(64, HEAP_FIELD);
  // The expected name comes straight from the message bank by the header's label id, so LoadName
  // is checked against the text and not against itself. This call makes a new string, which has to
  // be freed here like the one made by String_Init.
  String *want = MessageBank_GetNewStringFromVARC(26, 433, MapHeader_GetMapLabelTextID(fkit::kMapA), HEAP_FIELD);
  MapHeader_LoadName(fkit::kMapA, HEAP_FIELD, name);
  EXPECT_EQ(String_Compare(name, want), 0);
  String_Free(want);
  String_Free(name);
  EXPECT_EQ(gAsserts, 0u);
}

// ---------------------------------------------------------------- the map matrix

TEST_F(MapFiles, TheMainMatrixAndABuildingsOwnMatrixLoad) {
  MapMatrix *m = MapMatrix_New();
  ASSERT_NE(m, nullptr);
  const romfix::FMatrix kit = fkit::KitMainMatrix();
  MapMatrix_Load(fkit::kMapA, m);
  EXPECT_EQ(MapMatrix_GetWidth(m), 30);
  EXPECT_EQ(MapMatrix_GetHeight(m), 7);
  EXPECT_EQ(MapMatrix_GetMatrixID(m), 0);
  EXPECT_STREQ(m->data.modelNamePrefix, "w0");
  EXPECT_EQ(MapMatrix_GetMapHeaderIDAtCoords(m, 3, 3), fkit::kMapA);
  EXPECT_EQ(MapMatrix_GetMapHeaderIDAtCoords(m, 4, 3), fkit::kMapEast);
  // Cells are stored row by row, so (4, 3) in a matrix 30 wide is index 4 + 3 * 30 = 94.
  EXPECT_EQ(MapMatrix_GetMapHeaderIDAtIndex(m, 4 + 3 * 30), fkit::kMapEast);
  // The first cell, map A's cell and the last one: 93 is column 3 of row 3, and 209 is 30 * 7 - 1.
  // The altitude query takes the same cells as column and row, with the matrix width as its last
  // argument.
  for (u32 i : {0u, 93u, 209u}) {
    EXPECT_EQ(MapMatrix_GetLandDataIDByIndex(i, m), kit.landDataIds[i]) << i;
    EXPECT_EQ(MapMatrix_GetAltitudeAtCoords(m, 0, (s32)(i % 30), (s32)(i / 30), 30), kit.altitudes[i]) << i;
  }
  EXPECT_EQ(gAsserts, 0u);

  // No header ids in the file: the map being loaded owns every cell, and the
  // temporary read reports 0; no altitudes: 0.
  MapMatrix_Load(fkit::kMapB, m);
  EXPECT_EQ(MapMatrix_GetMatrixID(m), fkit::kMatrixB);
  EXPECT_EQ(MapMatrix_GetWidth(m), 1);
  EXPECT_EQ(MapMatrix_GetMapHeaderIDAtCoords(m, 0, 0), fkit::kMapB);
  EXPECT_EQ(MapMatrix_GetAltitudeAtCoords(m, 0, 0, 0, 1), 0);
  EXPECT_EQ(MapMatrix_GetLandDataIDByIndex(0, m), fkit::kLandB);
  EXPECT_EQ(MapMatrixData_GetMapHeaderIDAtCoords(fkit::kMatrixB, 0, 0), 0);
  // The temporary read takes a matrix id, not a map, and does not disturb `m`: matrix 0 is read
  // here while `m` still holds building B's.
  EXPECT_EQ(MapMatrixData_GetMapHeaderIDAtCoords(0, 4, 3), fkit::kMapEast);
  // The load cleared what the larger matrix left.
  EXPECT_EQ(m->data.landDataIds[1], 0);
  EXPECT_EQ(gAsserts, 0u);

  MapMatrix *copy = MapMatrix_New();
  MapMatrix_Copy(m, copy);
  // The copy is compared as raw bytes, so it has to cover the whole record, including cells
  // outside the loaded grid.
  EXPECT_EQ(std::memcmp(m, copy, sizeof *m), 0);
  // Copying a matrix onto itself and copying from null are both refused, and together they bring
  // the count to 2.
  MapMatrix_Copy(m, m);
  MapMatrix_Copy(nullptr, m);
  EXPECT_EQ(gAsserts, 2u);
  MapMatrix_Free(copy);
  MapMatrix_Free(m);
  EXPECT_TRUE(HeapsBack());
}

TEST_F(MapFiles, QueriesOutsideTheGridAreCheckedAndReadNothing) {
  MapMatrix *m = MapMatrix_New();
  // Building B's matrix is a single cell, so index 1 and column 1 are already outside it. Each of
  // the eight queries below adds one check.
  MapMatrix_Load(fkit::kMapB, m);
  EXPECT_EQ(MapMatrix_GetMapHeaderIDAtCoords(m, 1, 0), 0);
  EXPECT_EQ(MapMatrix_GetMapHeaderIDAtCoords(m, -1, 0), 0);
  EXPECT_EQ(MapMatrix_GetMapHeaderIDAtIndex(m, 1), 0);
  // A land data query answers with MAP_MATRIX_NO_LAND when it fails, since 0 is an ordinary value
  // there; the header id and altitude queries answer 0.
  EXPECT_EQ(MapMatrix_GetLandDataIDByIndex(1, m), MAP_MATRIX_NO_LAND);
  EXPECT_EQ(MapMatrix_GetLandDataIDByIndex(0, nullptr), MAP_MATRIX_NO_LAND);
  // Row 900 at width 1 is index 900, one past the 900 cells a matrix can hold. The next query,
  // column 2 of row 0, gives index 2, which lies within that storage but outside the one loaded
  // cell.
  EXPECT_EQ(MapMatrix_GetAltitudeAtCoords(m, 0, 0, 900, 1), 0);
  EXPECT_EQ(MapMatrix_GetAltitudeAtCoords(m, 0, 2, 0, 1), 0);
  // Column 30 of row 0 would work out to index 30, a real cell that belongs to column 0 of row 1.
  // The column itself has to be checked against the width, or the query would quietly answer for
  // the wrong cell.
  EXPECT_EQ(MapMatrixData_GetMapHeaderIDAtCoords(0, 30, 0), 0);
  EXPECT_EQ(gAsserts, 8u);
  MapMatrix_Free(m);
  EXPECT_TRUE(HeapsBack());
}

TEST_F(MapFiles, AMatrixFileThatDoesNotFitLoadsAsOneCellWithoutLand) {
  romfix::FMatrix big;
  // 31 * 30 is 930 cells, past the limit of 900 although each side fits in its byte.
  big.width = 31, big.height = 30;
  big.landDataIds.assign(930, 7);
  romfix::FMatrix longPrefix;
  longPrefix.width = longPrefix.height = 2;
  // One byte longer than the 16 a name prefix may have.
  longPrefix.prefix = std::string(17, 'p');
  longPrefix.landDataIds.assign(4, 7);
  romfix::FMatrix plain;
  plain.width = plain.height = 4;
  plain.headerIds.assign(16, 5);
  plain.altitudes.assign(16, 1);
  plain.landDataIds.assign(16, 7);
  Bytes shortLand = romfix::FMatrixMember(plain);
  // The land data ids come last in the file, so dropping one byte leaves the final id half there.
  shortLand.pop_back();
  Bytes shortAltitudes = romfix::FMatrixMember(plain);
  // Ends the file among the altitudes: the header takes 5 bytes and the 16 header ids 32, and the
  // 8 left cannot hold 16 altitudes of one byte each.
  shortAltitudes.resize(5 + 32 + 8);
  struct Row {
    const char *what;
    Bytes member;
  } rows[] = {
      {"more than 900 cells", romfix::FMatrixMember(big)},
      {"a name prefix longer than 16 bytes", romfix::FMatrixMember(longPrefix)},
      {"ends inside its sections", shortLand},
      {"ends inside its sections", shortAltitudes},
      {"shorter than its header", Bytes{4, 4, 0}},
      {"has no cells", Bytes{0, 5, 0, 0, 0}},
  };
  MapMatrix *m = MapMatrix_New();
  for (const Row &r : rows) {
    SCOPED_TRACE(r.what);
    // Member 0 stays a good main matrix and the damaged one goes in as member 1, the matrix
    // building B's header names, so the message has to say matrix 1.
    WriteArchive(fkit::kMatrixArchive, {romfix::FMatrixMember(fkit::KitMainMatrix()), r.member});
    const std::string err = Stderr([&] { MapMatrix_Load(fkit::kMapB, m); });
    EXPECT_NE(err.find("map matrix 1 (archive 41)"), std::string::npos) << err;
    EXPECT_NE(err.find(r.what), std::string::npos) << err;
    // The fallback is one cell owned by the map being loaded, with no land and an empty prefix.
    // The same `m` serves each row, so the fallback also has to overwrite whatever the last load
    // left.
    EXPECT_EQ(MapMatrix_GetWidth(m), 1);
    EXPECT_EQ(MapMatrix_GetHeight(m), 1);
    EXPECT_EQ(MapMatrix_GetMapHeaderIDAtCoords(m, 0, 0), fkit::kMapB);
    EXPECT_EQ(MapMatrix_GetLandDataIDByIndex(0, m), MAP_MATRIX_NO_LAND);
    EXPECT_EQ(m->data.modelNamePrefix[0], 0);
  }
  // A file that just fits loads whole.
  WriteArchive(fkit::kMatrixArchive, {romfix::FMatrixMember(fkit::KitMainMatrix()), romfix::FMatrixMember(plain)});
  EXPECT_EQ(Stderr([&] { MapMatrix_Load(fkit::kMapB, m); }), "");
  EXPECT_EQ(MapMatrix_GetWidth(m), 4);
  EXPECT_EQ(MapMatrix_GetMapHeaderIDAtIndex(m, 15), 5);
  EXPECT_EQ(MapMatrix_GetAltitudeAtCoords(m, 0, 3, 3, 4), 1);
  EXPECT_EQ(MapMatrix_GetLandDataIDByIndex(15, m), 7);
  // A damaged matrix file is reported on standard error and is not counted as a check.
  EXPECT_EQ(gAsserts, 0u);
  MapMatrix_Free(m);
}

TEST_F(MapFiles, ThePathPatchesTouchOnlyAMainMatrixLargeEnough) {
  // A main matrix of 30 x 30, each cell its own land data.
  romfix::FMatrix large = fkit::KitMainMatrix();
  // The kit's main matrix has 7 rows and the patched cells reach row 22, so it is extended to 30
  // rows. The header ids added by the resize are 0.
  large.height = 30;
  large.headerIds.resize(900);
  large.altitudes.clear();
  large.landDataIds.clear();
  for (u32 i = 0; i < 900; i++) {
    // The values make a write visible. The four cells patched first have indexes 653, 654, 683 and
    // 684, whose altitudes start as 3, 4, 3 and 4, so a 2 found there must come from the patch.
    // Land data starts as index + 1, different in each cell.
    large.altitudes.push_back((u8)(i % 5));
    large.landDataIds.push_back((u16)(1 + i));
  }
  romfix::FMatrix b;
  b.width = b.height = 1;
  b.landDataIds = {(u16)fkit::kLandB};
  WriteArchive(fkit::kMatrixArchive, {romfix::FMatrixMember(large), romfix::FMatrixMember(b)});
  MapMatrix *m = MapMatrix_New();
  MapMatrix_Load(fkit::kMapA, m);
  MapMatrix_RevealOrlenPath(m);
  MapMatrix_RevealMeitouvianPath(m);
  for (u32 i : {23u + 21 * 30, 24u + 21 * 30, 23u + 22 * 30, 24u + 22 * 30}) {
    EXPECT_EQ(m->data.landDataIds[i], 176) << i;
    EXPECT_EQ(m->data.altitudes[i], 2) << i;
  }
  // The second path takes land data 119 to 122 in this order, at indexes 478, 507, 508 and 537.
  // Unlike the first path it leaves the altitudes as read.
  const u32 cells[4] = {28 + 15 * 30, 27 + 16 * 30, 28 + 16 * 30, 27 + 17 * 30};
  for (u32 k = 0; k < 4; k++) {
    EXPECT_EQ(m->data.landDataIds[cells[k]], 119 + k);
    EXPECT_EQ(m->data.altitudes[cells[k]], large.altitudes[cells[k]]);
  }
  // The cell just left of the first patched block, index 652, must keep its own value, 653.
  EXPECT_EQ(m->data.landDataIds[22 + 21 * 30], large.landDataIds[22 + 21 * 30]);

  // Another matrix, and a main matrix too small for the cells, stay as read.
  for (bool small : {false, true}) {
    if (small) {
      romfix::FMatrix tiny;
      // 28 * 23 is 644 cells. The first path's indexes start at 653, past the end, and the second
      // path needs column 28 where the last one is 27, so both patches have to leave this matrix
      // alone.
      tiny.width = 28, tiny.height = 23;
      tiny.landDataIds.assign(28 * 23, 7);
      WriteArchive(fkit::kMatrixArchive, {romfix::FMatrixMember(tiny)});
    }
    // Building B is loaded on the first pass, while the archive still has its member 1. The second
    // pass has replaced the archive with one holding the small main matrix alone, so it loads map
    // A.
    MapMatrix_Load(small ? fkit::kMapA : fkit::kMapB, m);
    MapMatrix before;
    // Copied as bytes, not by assignment, so that padding cannot make the later byte comparison
    // fail.
    std::memcpy(&before, m, sizeof before);
    MapMatrix_RevealOrlenPath(m);
    MapMatrix_RevealMeitouvianPath(m);
    EXPECT_EQ(std::memcmp(&before, m, sizeof before), 0) << small;
  }
  MapMatrix_Free(m);
}

TEST_F(MapFiles, TheMainMatrixIdsUseRowsOfThirtyAndZerosPastTheFile) {
  // The block is a bare array of header ids that the caller must free. It carries no width, so the
  // lookup multiplies the row by 30 whatever the file says.
  u16 *block = MainMapMatrixData_Load(HEAP_FIELD);
  EXPECT_EQ(MainMapMatrixData_GetMapHeaderIDAtCoords(block, 3, 3), fkit::kMapA);
  EXPECT_EQ(MainMapMatrixData_GetMapHeaderIDAtCoords(block, 4, 3), fkit::kMapEast);
  MainMapMatrixData_Free(block);

  // A narrower file is still read in rows of 30; past its end all is 0.
  romfix::FMatrix narrow;
  narrow.width = 2, narrow.height = 2;
  narrow.prefix = "ab";
  narrow.headerIds = {11, 12, 13, 14};
  narrow.landDataIds = {1, 2, 3, 4};
  WriteArchive(fkit::kMatrixArchive, {romfix::FMatrixMember(narrow)});
  block = MainMapMatrixData_Load(HEAP_FIELD);
  EXPECT_EQ(MainMapMatrixData_GetMapHeaderIDAtCoords(block, 1, 0), 12);
  // Index 2 is the third id in the file. In the file's own 2 x 2 grid that is column 0 of row 1,
  // but in rows of 30 it is column 2 of row 0.
  EXPECT_EQ(MainMapMatrixData_GetMapHeaderIDAtCoords(block, 2, 0), 13);
  EXPECT_EQ(MainMapMatrixData_GetMapHeaderIDAtCoords(block, 7, 0), 4);  // the land data ids follow
  EXPECT_EQ(MainMapMatrixData_GetMapHeaderIDAtCoords(block, 8, 0), 0);
  // Index 899, the last in the block, can be read without a check. Row 30 on the next line is
  // outside, so it answers 0 and adds the single check counted below.
  EXPECT_EQ(MainMapMatrixData_GetMapHeaderIDAtCoords(block, 29, 29), 0);
  EXPECT_EQ(MainMapMatrixData_GetMapHeaderIDAtCoords(block, 0, 30), 0);
  EXPECT_EQ(gAsserts, 1u);
  MainMapMatrixData_Free(block);
  MainMapMatrixData_Free(nullptr);
  EXPECT_EQ(gAsserts, 2u);
  EXPECT_TRUE(HeapsBack());
}

// ---------------------------------------------------------------- map events

class MapEvents : public MapFiles {
 protected:
  // The order matters: the erased save has to be written before SaveData_Init reads it, and the
  // location comes out of that save. The count is cleared after the save is read but before
  // MapHeaderData_Init, so a check raised while making the map record would still show in the
  // tests.
  void SetUp() override {
    MapFiles::SetUp();
    WriteSave(romfix::FSaveErased());
    save_ = SaveData_Init();
    state_ = SaveData_GetFieldOverworldState(save_);
    gAsserts = 0;
    fieldSystem_->location = FieldOverworldState_GetPlayerLocation(state_);
    MapHeaderData_Init(fieldSystem_, HEAP_FIELD);
    ASSERT_NE(fieldSystem_->mapHeaderData, nullptr);
  }
  void TearDown() override {
    // A test may have freed the record already, and freeing it twice counts as a check.
    if (fieldSystem_->mapHeaderData) MapHeaderData_Free(fieldSystem_);
    MapFiles::TearDown();
  }
  // Sets the player's location and the argument to the same map, so the two agree during the load.
  void Load(u32 mapId) {
    fieldSystem_->location->mapId = (s32)mapId;
    MapHeaderData_Load(fieldSystem_, mapId);
  }
  SaveData *save_ = nullptr;
  FieldOverworldState *state_ = nullptr;
};

TEST_F(MapEvents, MapAsEventsEncountersAndInitScriptsLoad) {
  Load(fkit::kMapA);
  const romfix::FEvents kit = fkit::KitMapEvents(fkit::kMapAEvents);
  ASSERT_EQ(MapHeaderData_GetNumBgEvents(fieldSystem_), 2u);
  ASSERT_EQ(MapHeaderData_GetNumObjectEvents(fieldSystem_), 2u);
  ASSERT_EQ(MapHeaderData_GetNumCoordEvents(fieldSystem_), 1u);
  const BgEvent *bg = MapHeaderData_GetBgEvents(fieldSystem_);
  EXPECT_EQ(bg[1].script, kit.bg[1].script);
  EXPECT_EQ(bg[1].type, 2);
  EXPECT_EQ(bg[1].x, kit.bg[1].x);
  EXPECT_EQ(bg[1].playerFacingDir, 4);
  const ObjectEvent *o = MapHeaderData_GetObjectEvents(fieldSystem_);
  const Bytes record = romfix::FObjectEventRecord(kit.objects[1]);
  // The object event in memory has the same 32-byte layout as the file's record, so the two can be
  // compared directly.
  EXPECT_EQ(std::memcmp(&o[1], record.data(), 32), 0);
  EXPECT_EQ(o[1].trainerType, 1);
  EXPECT_EQ(o[1].data[0], 3);
  const CoordEvent *c = MapHeaderData_GetCoordEvents(fieldSystem_);
  EXPECT_EQ(c[0].var, 0x4000);
  EXPECT_EQ(c[0].width, 2);
  // Two warps on one tile: the lower index.
  const u16 wx = kit.warps[0].x, wz = kit.warps[0].z;
  EXPECT_EQ(MapHeaderData_GetIndexOfWarpEventAtPos(fieldSystem_, wx, wz), 0);
  EXPECT_EQ(MapHeaderData_GetIndexOfWarpEventAtPos(fieldSystem_, kit.warps[2].x, kit.warps[2].z), 2);
  EXPECT_EQ(MapHeaderData_GetIndexOfWarpEventAtPos(fieldSystem_, wx + 1, wz), -1);
  EXPECT_EQ(MapHeaderData_GetWarpEventByIndex(fieldSystem_, 1)->destWarpID, 1);
  // Map A has three warps, so index 3 is the first one past the end and gives null.
  EXPECT_EQ(MapHeaderData_GetWarpEventByIndex(fieldSystem_, 3), nullptr);
  const u8 *wild = MapHeaderData_GetWildEncounters(fieldSystem_);
  const romfix::Bytes wildKit = romfix::FWildEncountersMember(fkit::KitMapAWild());
  ASSERT_EQ(wildKit.size(), (size_t)MAP_WILD_ENCOUNTERS);
  for (u32 i = 0; i < MAP_WILD_ENCOUNTERS; i++) ASSERT_EQ(wild[i], wildKit[i]) << i;
  const Bytes init = fkit::KitMapAInitScripts();
  const u8 *scripts = MapHeaderData_GetInitScriptBytes(fieldSystem_);
  EXPECT_EQ(std::memcmp(scripts, init.data(), init.size()), 0);
  // The bytes after the loaded scripts are 0, so a reader that runs to the end of the scripts
  // meets a 0 there.
  EXPECT_EQ(scripts[init.size()], 0);
  EXPECT_FALSE(MapHeaderData_IsPosFreeOfObjectEvents(fieldSystem_, kit.objects[0].x, kit.objects[0].z));
  EXPECT_TRUE(MapHeaderData_IsPosFreeOfObjectEvents(fieldSystem_, kit.objects[0].x, kit.objects[0].z + 1));
  // Compared as 16-bit values.
  EXPECT_FALSE(MapHeaderData_IsPosFreeOfObjectEvents(fieldSystem_, kit.objects[0].x + 0x10000, kit.objects[0].z));

  // Building B: no wild encounters, no background, object or coordinate
  // events; what map A held is gone.
  Load(fkit::kMapB);
  EXPECT_EQ(MapHeaderData_GetNumBgEvents(fieldSystem_), 0u);
  // With no events of a kind the getter returns null, not a pointer to an empty list, so callers
  // must look at the count first.
  EXPECT_EQ(MapHeaderData_GetBgEvents(fieldSystem_), nullptr);
  EXPECT_EQ(MapHeaderData_GetNumCoordEvents(fieldSystem_), 0u);
  EXPECT_EQ(MapHeaderData_GetCoordEvents(fieldSystem_), nullptr);
  EXPECT_EQ(MapHeaderData_GetWarpEventByIndex(fieldSystem_, 0)->destWarpID, 256);
  wild = MapHeaderData_GetWildEncounters(fieldSystem_);
  for (u32 i = 0; i < MAP_WILD_ENCOUNTERS; i++) ASSERT_EQ(wild[i], 0) << i;
  EXPECT_EQ(MapHeaderData_GetInitScriptBytes(fieldSystem_)[0], 0);
  EXPECT_EQ(gAsserts, 0u);
}

TEST_F(MapEvents, ScriptsChangeEventsUntilTheNextLoad) {
  Load(fkit::kMapA);
  // Object events are found by their local id, while warps and background events go by index. Id 2
  // is therefore `o[1]` and id 1 is `o[0]` below, but warp 2 is the third warp.
  EXPECT_TRUE(MapHeaderData_SetObjectEventPos(fieldSystem_, 2, 150, 151));
  EXPECT_TRUE(MapHeaderData_SetObjectEventDir(fieldSystem_, 2, 3));
  EXPECT_TRUE(MapHeaderData_SetObjectEventMovementType(fieldSystem_, 1, 9));
  EXPECT_TRUE(MapHeaderData_SetWarpEventPos(fieldSystem_, 2, 7, 8));
  EXPECT_TRUE(MapHeaderData_SetWarpEventDestHeaderID(fieldSystem_, 2, 300));
  EXPECT_TRUE(MapHeaderData_SetWarpEventDestWarpID(fieldSystem_, 2, 4));
  EXPECT_TRUE(MapHeaderData_SetBgEventPos(fieldSystem_, 0, 0x1FFFF, 3));
  const ObjectEvent *o = MapHeaderData_GetObjectEvents(fieldSystem_);
  EXPECT_EQ(o[1].x, 150);
  EXPECT_EQ(o[1].z, 151);
  EXPECT_EQ(o[1].initialDir, 3);
  EXPECT_EQ(o[0].movementType, 9);
  const WarpEvent *w = MapHeaderData_GetWarpEventByIndex(fieldSystem_, 2);
  EXPECT_EQ(w->x, 7);
  EXPECT_EQ(w->destHeaderID, 300);
  EXPECT_EQ(w->destWarpID, 4);
  EXPECT_EQ(MapHeaderData_GetBgEvents(fieldSystem_)[0].x, 0xFFFF);  // taken as 16 bits
  EXPECT_EQ(gAsserts, 0u);

  // Past the counts, and an id no event has: nothing is written.
  Bytes before((const u8 *)fieldSystem_->mapHeaderData,
               (const u8 *)fieldSystem_->mapHeaderData + sizeof(MapHeaderData));
  // The object setters return FALSE for an unknown id and add one check each. The warp and
  // background setters further down return TRUE even past the count, so their result does not tell
  // a caller whether anything was written.
  EXPECT_FALSE(MapHeaderData_SetObjectEventPos(fieldSystem_, 7, 1, 1));
  EXPECT_FALSE(MapHeaderData_SetObjectEventDir(fieldSystem_, 7, 1));
  EXPECT_FALSE(MapHeaderData_SetObjectEventMovementType(fieldSystem_, 7, 1));
  EXPECT_EQ(gAsserts, 3u);
  EXPECT_TRUE(MapHeaderData_SetWarpEventPos(fieldSystem_, 3, 1, 1));
  EXPECT_TRUE(MapHeaderData_SetWarpEventDestHeaderID(fieldSystem_, 3, 1));
  EXPECT_TRUE(MapHeaderData_SetWarpEventDestWarpID(fieldSystem_, 100, 1));
  EXPECT_TRUE(MapHeaderData_SetBgEventPos(fieldSystem_, 2, 1, 1));
  EXPECT_EQ(std::memcmp(before.data(), fieldSystem_->mapHeaderData, before.size()), 0);

  // A new load reads the file again, so the position and destination set above are lost.
  Load(fkit::kMapA);
  EXPECT_EQ(MapHeaderData_GetObjectEvents(fieldSystem_)[1].x, fkit::KitMapEvents(fkit::kMapAEvents).objects[1].x);
  EXPECT_EQ(MapHeaderData_GetWarpEventByIndex(fieldSystem_, 2)->destHeaderID, fkit::kMapEast);
}

TEST_F(MapEvents, CountsThatWalkPastTheFileCountNoEvents) {
  romfix::FEvents e = fkit::KitMapEvents(fkit::kMapAEvents);
  const Bytes whole = romfix::FEventsMember(e);
  // Each section is a 4-byte count followed by its records, so the counts sit at 0, 44, 112 and
  // 152: 4 + 2 * 20 = 44, then 44 + 4 + 2 * 32 = 112, then 112 + 4 + 3 * 12 = 152.
  const u32 objectsAt = 4 + 2 * 20, warpsAt = objectsAt + 4 + 2 * 32, coordsAt = warpsAt + 4 + 3 * 12;
  auto withCount = [&](u32 at, u32 count) {
    Bytes b = whole;
    std::memcpy(&b[at], &count, 4);
    return b;
  };
  Bytes cut = whole;
  // Keeps the coordinate count and 15 bytes after it, too few for the one record it announces. The
  // next case keeps just 2 of the count's own 4 bytes.
  cut.resize(coordsAt + 4 + 15);
  Bytes noCoordCount = whole;
  noCoordCount.resize(coordsAt + 2);
  struct Row {
    const char *what;
    Bytes member;
    // Sections before the damage keep their events; the damaged one and those after it count none,
    // as their start can no longer be found. The count 0x40000000 matters for overflow: times 12
    // bytes it is 0 in 32 bits, so a test of the multiplied size would let it through.
    u32 bg, objects, warps, coords;
  } rows[] = {
      {"huge background count", withCount(0, 0xFFFFFFFF), 0, 0, 0, 0},
      {"object count past", withCount(objectsAt, 5), 2, 0, 0, 0},
      {"warp count past", withCount(warpsAt, 0x40000000), 2, 2, 0, 0},
      {"last record cut", cut, 2, 2, 3, 0},
      {"coordinate count cut", noCoordCount, 2, 2, 3, 0},
  };
  for (const Row &r : rows) {
    SCOPED_TRACE(r.what);
    WriteArchive(fkit::kEventsArchive, {romfix::FEventsMember({}), r.member});
    const std::string err = Stderr([&] { Load(fkit::kMapA); });
    EXPECT_NE(err.find("map events 1 (archive 32) end inside a section"), std::string::npos) << err;
    EXPECT_EQ(MapHeaderData_GetNumBgEvents(fieldSystem_), r.bg);
    EXPECT_EQ(MapHeaderData_GetNumObjectEvents(fieldSystem_), r.objects);
    EXPECT_EQ(fieldSystem_->mapHeaderData->numWarpEvents, r.warps);
    EXPECT_EQ(MapHeaderData_GetNumCoordEvents(fieldSystem_), r.coords);
    // The count is the first index outside, so this gives null even when there are no warps and
    // the index is 0.
    EXPECT_EQ(MapHeaderData_GetWarpEventByIndex(fieldSystem_, r.warps), nullptr);
  }
  EXPECT_EQ(gAsserts, 0u);
}

TEST_F(MapEvents, MembersLargerThanTheirRecordsAreNotRead) {
  // Fills the record with good data first, so that the zeros expected later show that a refused
  // member clears its part and does not leave the previous map's.
  Load(fkit::kMapA);
  // Each size is one byte past its limit: 2047 for events, 424 for wild encounters and 255 for
  // init scripts. The fill bytes are not 0, so any that were read would show up in the wild
  // encounters or scripts.
  Bytes events(2048, 0), wild(425, 0x77), init(256, 0x66);
  WriteArchive(fkit::kEventsArchive, {romfix::FEventsMember({}), events});
  WriteArchive(fkit::kWildArchive, {wild});
  WriteArchive(fkit::kInitScriptArchive, {Bytes{0}, init});
  const std::string err = Stderr([&] { Load(fkit::kMapA); });
  EXPECT_NE(err.find("map events 1 (archive 32) is 2048 bytes, past the 2047"), std::string::npos) << err;
  EXPECT_NE(err.find("wild encounters 0 (archive 161) is 425 bytes, past the 424"), std::string::npos) << err;
  EXPECT_NE(err.find("init scripts 1 (archive 10) is 256 bytes, past the 255"), std::string::npos) << err;
  EXPECT_EQ(gAsserts, 2u);  // the events and the init scripts are checks
  EXPECT_EQ(MapHeaderData_GetNumBgEvents(fieldSystem_), 0u);
  EXPECT_EQ(fieldSystem_->mapHeaderData->numWarpEvents, 0u);
  for (u32 i = 0; i < MAP_WILD_ENCOUNTERS; i++) ASSERT_EQ(MapHeaderData_GetWildEncounters(fieldSystem_)[i], 0) << i;
  for (u32 i = 0; i < MAP_INIT_SCRIPTS; i++) ASSERT_EQ(MapHeaderData_GetInitScriptBytes(fieldSystem_)[i], 0) << i;

  // The largest members that fit are read whole.
  wild.resize(424);
  init.resize(255);
  events = romfix::FEventsMember(fkit::KitMapEvents(fkit::kMapAEvents));
  // Zeros after the last section bring the member to exactly 2047 bytes. They are not taken for
  // damage, and all three warps are still read.
  events.resize(2047, 0);
  WriteArchive(fkit::kEventsArchive, {romfix::FEventsMember({}), events});
  WriteArchive(fkit::kWildArchive, {wild});
  WriteArchive(fkit::kInitScriptArchive, {Bytes{0}, init});
  EXPECT_EQ(Stderr([&] { Load(fkit::kMapA); }), "");
  EXPECT_EQ(fieldSystem_->mapHeaderData->numWarpEvents, 3u);
  EXPECT_EQ(MapHeaderData_GetWildEncounters(fieldSystem_)[423], 0x77);
  EXPECT_EQ(MapHeaderData_GetInitScriptBytes(fieldSystem_)[254], 0x66);
  // The largest script member leaves byte 255 at 0, so even full scripts have a 0 after them.
  EXPECT_EQ(MapHeaderData_GetInitScriptBytes(fieldSystem_)[255], 0);
}

TEST_F(MapEvents, TheRecordIsMadeAndFreedOnce) {
  MapHeaderData *d = fieldSystem_->mapHeaderData;
  // A second init keeps the record that is there and adds a check, so neither the loaded data nor
  // the memory is lost.
  MapHeaderData_Init(fieldSystem_, HEAP_FIELD);
  EXPECT_EQ(fieldSystem_->mapHeaderData, d);
  EXPECT_EQ(gAsserts, 1u);
  MapHeaderData_Free(fieldSystem_);
  // The first free is the proper one; the second finds no record and adds a check.
  MapHeaderData_Free(fieldSystem_);
  EXPECT_EQ(gAsserts, 2u);
  // Without a record the getter returns null, and the load and the spawn do nothing harmful: each
  // of the three calls adds one check, taking the count from 2 to 5.
  EXPECT_EQ(MapHeaderData_GetInitScriptBytes(fieldSystem_), nullptr);
  MapHeaderData_Load(fieldSystem_, fkit::kMapA);
  MapHeaderData_SpawnObjectEvents(fieldSystem_);
  EXPECT_EQ(gAsserts, 5u);
  EXPECT_TRUE(HeapsBack());
}

}  // namespace f_map_files_test

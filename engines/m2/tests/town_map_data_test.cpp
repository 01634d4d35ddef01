// The town map's place table: the kit's table read by entry, field and zone,
// and tables of other lengths, which give only the whole entries they hold.
#include <vector>

#include "m2_test.h"
#include "romfix/romfix.h"

#include "m2/arc.h"
#include "m2/town_map_data.h"

namespace town_map_data_test {

using namespace QZ_NS;
using m2test::M2Test;

// Builds or borrows a place table on disk, loads it through the archive system, and checks entry
// count, field reads and zone lookup against known values. Each test puts its file in place before
// Load, which opens it and keeps the table in data_ for TearDown to free. Reads outside the table
// are expected to give 0xFFFF, and failed zone lookups -1.
class TownMapDataTable : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    Heaps();
    // Every archive index gets the same path, so the loader's index reaches the test's file.
    for (const char *&p : paths_) p = "a/0/8/5";
    QJL_ArcSysInit(paths_, ARC_TOWN_MAP_DATA + 1);
  }
  void TearDown() override {
    // A test that frees its table itself must also null data_, or it would be freed twice here.
    if (data_) TownMapData_Free(data_);
    M2Test::TearDown();
  }
  // Entries numbered by their zone (entry i has zone zones[i]), cut to
  // `bytes` when given.
  void Write(const std::vector<u16> &zones, size_t bytes = ~size_t{0}) {
    romfix::Bytes b;
    for (size_t i = 0; i < zones.size(); i++)
      for (u32 f = 0; f < TOWN_MAP_DATA_FIELDS; f++) {
        // Values name their own place: entry 1, field 26 holds 126.
        const u16 v = f == 0 ? zones[i] : (u16)(i * 100 + f);
        b.push_back((u8)v), b.push_back((u8)(v >> 8));
      }
    if (bytes < b.size()) b.resize(bytes);
    std::filesystem::create_directories("a/0/8");
    // A failed assertion leaves only this helper; the calling test carries on to Load.
    ASSERT_TRUE(romfix::WriteFile("a/0/8/5", romfix::Varc({b})));
  }
  TownMapData *Load() { return data_ = TownMapData_Load(0); }
  const char *paths_[ARC_TOWN_MAP_DATA + 1];
  TownMapData *data_ = nullptr;
};

TEST_F(TownMapDataTable, TheKitTableIsFoundByZoneAndReadByField) {
  UseKitArchive("a/0/8/5");
  TownMapData *d = Load();
  ASSERT_EQ(d->entries, 85u);
  struct Case {
    u16 zone;
    s32 entry;
  } cases[] = {{0, 0}, {424, 1}, {11, 3}, {12, 4}, {490, 5}, {104, 84}, {9999, -1}, {1, -1}};
  for (const Case &c : cases) EXPECT_EQ(TownMapData_GetPlaceByZone(d, c.zone), c.entry) << "zone " << c.zone;
  EXPECT_EQ(TownMapData_GetParam(d, 3, TOWN_MAP_PARAM_DESTINATION), 1);
  EXPECT_EQ(TownMapData_GetParam(d, 3, TOWN_MAP_PARAM_WARP_2), 6);
  EXPECT_EQ(TownMapData_GetParam(d, 2, TOWN_MAP_PARAM_HIDE_FLAG), 2400);
  EXPECT_EQ(TownMapData_GetParam(d, 84, TOWN_MAP_PARAM_AREA_Y), 16 + 8 * 18) << "the last field of the last entry";
  EXPECT_EQ(TownMapData_GetParam(d, 84, TOWN_MAP_DATA_FIELDS), 0xFFFF) << "past the fields";
  EXPECT_EQ(TownMapData_GetParam(d, 85, TOWN_MAP_PARAM_ZONE), 0xFFFF) << "past the entries";
}

TEST_F(TownMapDataTable, TheFirstEntryOfAZoneWinsComparedAsSigned) {
  // 0xFFFF has the bits of a signed -1, yet must be found at entry 1, not reported as no match.
  Write({7, 0xFFFF, 7, 9});
  TownMapData *d = Load();
  EXPECT_EQ(TownMapData_GetPlaceByZone(d, 7), 0);
  EXPECT_EQ(TownMapData_GetPlaceByZone(d, 9), 3);
  EXPECT_EQ(TownMapData_GetPlaceByZone(d, 0xFFFF), 1);
}

// A file of any other length: the whole entries it holds are read, the rest
// (and a zone in a cut entry) are none.
TEST_F(TownMapDataTable, OnlyTheWholeEntriesOfTheFileAreHeld) {
  // Three entries cut to 128 bytes leave 20 bytes of the third, so its zone 32 is in the file but
  // must not be found. In the last case all 86 entries share zone 40, so the lookup gives entry 0.
  struct Case {
    const char *what;
    std::vector<u16> zones;
    size_t bytes;
    u32 held;
    s32 entryOfFirstUnheldZone;
  } cases[] = {
      {"two and a half", {30, 31, 32}, 2 * 54 + 20, 2, -1},
      {"one byte short of one", {30}, 53, 0, -1},
      {"empty", {}, 0, 0, -1},
      {"one too many", std::vector<u16>(86, 40), ~size_t{0}, 85, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Write(c.zones, c.bytes);
    TownMapData *d = Load();
    EXPECT_EQ(d->entries, c.held);
    // With nothing held, held - 1 would wrap round.
    if (c.held) {
      EXPECT_EQ(TownMapData_GetParam(d, (u16)(c.held - 1), 26), (c.held - 1) * 100 + 26);
    }
    for (u16 f : {0, 1, 26}) EXPECT_EQ(TownMapData_GetParam(d, (u16)c.held, f), 0xFFFF);
    if (c.zones.size() > c.held) {
      EXPECT_EQ(TownMapData_GetPlaceByZone(d, c.zones[c.held]), c.entryOfFirstUnheldZone);
    }
    TownMapData_Free(d);
    data_ = nullptr;
  }
}

TEST_F(TownMapDataTable, AMissingFileHoldsNothing) {
  // No file is set up here, yet Load must return a table, since entries is read from it.
  TownMapData *d = Load();
  EXPECT_EQ(d->entries, 0u);
  EXPECT_EQ(TownMapData_GetParam(d, 0, 0), 0xFFFF);
  EXPECT_EQ(TownMapData_GetPlaceByZone(d, 0), -1);
}

}  // namespace town_map_data_test

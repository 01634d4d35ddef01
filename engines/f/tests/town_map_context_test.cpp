// The town map context over the kit's maps and description file: the
// player's tile or, inside building B, the exit; map 202's shift by its
// last record; the five history entries before the newest; the fly
// destinations and hidden places reached; and the description file's
// checks, held to the record's 200 bytes and to the file.
#include "f/town_map_context.h"

#include <cstring>
#include <string>
#include <vector>

#include "f/field_transition.h"
#include "f/overworld_state.h"
#include "f/system_flags.h"
#include "f/town_map.h"
#include "f/vars_flags.h"
#include "field_fixture.h"

using namespace QZ_NS;

namespace f_town_map_context_test {

// Init builds a whole context from the field's state, so a case must load its map and set flags
// and history before calling it. Checks runs only the description step, on a file made from the
// given bytes.
class TownMapContextTest : public ftest::FieldMapTest {
 protected:
  void SetUp() override {
    FieldMapTest::SetUp();
    UseKitFile(fkit::kTownMapDescriptionsPath);
  }
  TownMapContext Init(u8 mode = 1) {
    TownMapContext c;
    // The fill makes a field that TownMapContext_Init forgets show up as 0xA5 bytes instead of
    // passing as 0.
    std::memset(&c, 0xA5, sizeof c);
    TownMapContext_Init(fieldSystem_, &c, mode);
    return c;
  }
  // The checks of a description file of those bytes.
  TownMapContext Checks(const romfix::Bytes &file) {
    EXPECT_TRUE(romfix::WriteFile("desc.bin", file));
    // Starts from zero, unlike Init, so that the bytes after the last one read can be expected to
    // be 0.
    TownMapContext c{};
    TownMapContext_CheckDescriptions(Vars(), &c, "desc.bin");
    return c;
  }
};

TEST_F(TownMapContextTest, OnMapATheContextHoldsTheTileHistoryFlyDestinationsAndHiddenPlaces) {
  LoadSaved({(s32)fkit::kMapA, -1, 105, 106, 3});
  // Arrivals at zones 41 and 45 unlock fly entries 0 and 4, the two expected below.
  for (u32 zone : {41u, 45u}) SystemFlag_HandleFirstArrivalToZone(Vars(), SYSTEM_FLAG_OP_SET, zone);
  SystemVars_SetHiddenLocationMagic(Vars(), 2);
  // Three cells walked, the newest a warp's: the newest is skipped, the
  // rest come newest first, the warp's facing as 4; the unused three
  // slots carry valid 0.
  OverworldMapHistory *history = FieldOverworldState_GetMapHistory(State());
  *history = {};
  OverworldMapHistory_Push(history, 3, 3, 1);
  // The warp push takes tiles where the plain push takes blocks: tile (128, 96) is block (4, 3).
  OverworldMapHistory_PushViaWarp(history, 4 * 32, 3 * 32);
  OverworldMapHistory_Push(history, 5, 2, 0);
  const TownMapContext c = Init(2);
  EXPECT_EQ(c.x, 105);
  EXPECT_EQ(c.z, 106);
  EXPECT_EQ(c.gender, 0);
  EXPECT_EQ(c.mode, 2);
  EXPECT_EQ(c.flyChosen, 0) << "cleared first";
  const struct {
    s32 x, z;
    u16 facing, valid;
  } history5[] = {{4, 3, 4, 1}, {3, 3, 1, 1}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}};
  // Slot 0 is the warp at (4, 3), since the newest push, (5, 2), is left out. The older (3, 3)
  // follows in slot 1.
  for (u32 i = 0; i < 5; i++) {
    EXPECT_EQ(c.history[i].blockX, history5[i].x) << i;
    EXPECT_EQ(c.history[i].blockZ, history5[i].z) << i;
    EXPECT_EQ(c.history[i].facing, history5[i].facing) << i;
    EXPECT_EQ(c.history[i].valid, history5[i].valid) << i;
  }
  for (u32 i = 0; i < TOWN_MAP_FLY_LOCATIONS; i++) EXPECT_EQ(c.flyUnlocked[i], i == 0 || i == 4 ? 1 : 0) << i;
  // Place 2 gives bit 2, so the mask is 4.
  EXPECT_EQ(c.hiddenLocations, 1u << 2);
  EXPECT_EQ(c.descriptionCheckCount, 5u) << "the kit's description file";
}

TEST_F(TownMapContextTest, InsideBuildingBTheMapShowsTheExitAndAShiftedMapItsLastRecordsOffset) {
  *FieldOverworldState_GetExitLocation(State()) = {(s32)fkit::kMapA, -1, 100, 101, 1};
  // The player's own tile in the building, (4, 6), must not appear in the context; the exit's
  // (100, 101) does.
  LoadSaved({(s32)fkit::kMapB, -1, 4, 6, 0});
  TownMapContext c = Init();
  EXPECT_EQ(c.x, 100);
  EXPECT_EQ(c.z, 101);

  // Restarts the fixture by hand so that the second map loads into a fresh field. The two calls
  // belong together, as the framework runs TearDown once more at the end of the test.
  TearDown();
  SetUp();
  LoadSaved({fkit::kTownMapShiftedMap, -1, 56, 72, 0});
  c = Init();
  // 56 - 16 = 40 and 72 - 2 = 70. The first record's shift would give 48 and 68.
  EXPECT_EQ(c.x, 40) << "shifted by (16, 2), not the first record's (8, 4)";
  EXPECT_EQ(c.z, 70);
}

TEST_F(TownMapContextTest, EachDescriptionByteHoldsBothConditionsPresenceAndResult) {
  SystemFlag_HandleFirstArrivalToZone(Vars(), SYSTEM_FLAG_OP_SET, 41);
  VarsFlags_SetFlag(Vars(), 100);
  VarsFlags_SetFlag(Vars(), 101);
  const TownMapContext c = Checks(romfix::FTownMapDescriptionFile(fkit::KitTownMapDescriptions()));
  ASSERT_EQ(c.descriptionCheckCount, 5u);
  EXPECT_EQ(c.descriptionChecks[0], 0x00) << "no conditions";
  // Each condition has four bits, the first the low ones: the lowest bit says it is present, the
  // third that it is met. So 0x5 is present and met, and 0x1 present but failed.
  EXPECT_EQ(c.descriptionChecks[1], 0x55) << "both present and met";
  EXPECT_EQ(c.descriptionChecks[2], 0x50) << "kind 0 keeps bits 0-3 at 0, the second still counts";
  EXPECT_EQ(c.descriptionChecks[3], 0x00) << "kind 3 is no condition";
  // The low 5 is a first condition that is met, the high 1 a second that is present and not met.
  EXPECT_EQ(c.descriptionChecks[4], 0x15) << "spawn 2 not yet reached";
  // One past the five entries read, so it keeps its starting 0.
  EXPECT_EQ(c.descriptionChecks[5], 0x00);
}

TEST_F(TownMapContextTest, AStatedCountIsHeldToTheRecordAndTheFileAndAMissingFileReadsNothing) {
  VarsFlags_SetFlag(Vars(), 7);
  // With flag 7 set, the first condition of each entry is met and there is no second, so each byte
  // read must be 0x05.
  const std::vector<romfix::FTownMapDescription> many(250, {2, 7, 0, 0});
  const struct {
    std::vector<romfix::FTownMapDescription> entries;
    int64_t stated;
    u32 read;
  } cases[] = {{many, 300, 200}, {many, -1, 200}, {{{2, 7, 0, 0}, {2, 7, 0, 0}}, 5, 2}, {{}, 0, 0}};
  for (const auto &c : cases) {
    const TownMapContext got = Checks(romfix::FTownMapDescriptionFile(c.entries, c.stated));
    EXPECT_EQ(got.descriptionCheckCount, c.read) << c.stated;
    for (u32 i = 0; i < c.read; i++) ASSERT_EQ(got.descriptionChecks[i], 0x05) << i;
    for (u32 i = c.read; i < TOWN_MAP_MAX_BLOCKS; i++) ASSERT_EQ(got.descriptionChecks[i], 0) << i;
    EXPECT_EQ(got.flyUnlocked[0], 0) << "nothing past the 200 bytes";
  }
  // Neither file is long enough to hold the count. gAsserts keeps running across calls, so its
  // value is taken just before each one and must rise by exactly one.
  for (const romfix::Bytes &file : {romfix::Bytes{}, romfix::Bytes{1, 0}}) {
    const u32 asserts = ftest::gAsserts;
    const TownMapContext got = Checks(file);
    EXPECT_EQ(ftest::gAsserts, asserts + 1) << "no count: " << file.size() << " bytes";
    EXPECT_EQ(got.descriptionCheckCount, 0u);
  }
  const u32 asserts = ftest::gAsserts;
  TownMapContext got{};
  // Needs a name of its own, because the earlier cases left desc.bin on disk.
  TownMapContext_CheckDescriptions(Vars(), &got, "no such file");
  EXPECT_EQ(ftest::gAsserts, asserts + 1);
  EXPECT_EQ(got.descriptionCheckCount, 0u);
}

}  // namespace f_town_map_context_test

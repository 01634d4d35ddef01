// The town map's places: the block file read within its own size, the
// first record of a block the only one that counts, the description's
// check bytes, the fly destinations found by kind and hovered, and the
// history markers one a block.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "f/town_map.h"

#include "fkit.h"
#include "romfix/ffieldfix.h"
#include "system_fixture.h"

using namespace QZ_NS;

namespace f_town_map_places_test {

class TownMapPlaces : public ftest::SystemTest {
 protected:
  void SetUp() override {
    SystemTest::SetUp();
    Heaps();
  }
  static void Write(const char *path, const romfix::Bytes &bytes) {
    std::ofstream(path, std::ios::binary).write((const char *)bytes.data(), (std::streamsize)bytes.size());
  }
};

TEST_F(TownMapPlaces, TheKitFileGivesItsRecordsAndTheFirstOfABlockCounts) {
  UseKitFile(fkit::kTownMapBlockPath);
  TownMapBlockList *list = TownMap_ReadBlocks(fkit::kTownMapBlockPath, 0);
  ASSERT_EQ(list->count, (s32)fkit::kTownMapBlocks);
  for (s32 i = 0; i < list->count; i++) EXPECT_EQ(list->blocks[i].index, i);  // not the file's 0xEEEE
  EXPECT_EQ(list->blocks[0].landmarkText, 2);
  struct Case {
    s32 x, z;
    u16 hidden;
    s32 record;  // -1 none
  } cases[] = {
      {3, 3, 0, 0},
      // Listed twice: the first (no mask) counts; the second would need
      // place 0 and is never looked at.
      {4, 3, 0, 1},
      {4, 3, 1, 1},
      // Needs hidden place 1 (bit 2).
      {(s32)fkit::kTownMapHiddenX, (s32)fkit::kTownMapHiddenZ, 0, -1},
      {(s32)fkit::kTownMapHiddenX, (s32)fkit::kTownMapHiddenZ, 1, -1},
      {(s32)fkit::kTownMapHiddenX, (s32)fkit::kTownMapHiddenZ, 2 | 8, 3},
      {3, 27, 0, 4},
      {0, 0, 0xF, -1},
  };
  for (const Case &c : cases) {
    const TownMapBlock *b = TownMap_GetMapBlockAtPosition(list, c.x, c.z, c.hidden);
    EXPECT_EQ(b ? (s32)(b - list->blocks) : -1, c.record) << c.x << "," << c.z << " " << c.hidden;
  }
  TownMap_FreeBlocks(list);
  EXPECT_EQ(TownMap_GetMapBlockAtPosition(nullptr, 3, 3, 0), nullptr);
}

TEST_F(TownMapPlaces, TheCountIsHeldToTheFileAndToTheChecks) {
  std::vector<romfix::FTownMapBlock> records(210);
  for (u32 i = 0; i < records.size(); i++) records[i].x = (u16)i;
  struct Case {
    const char *name;
    romfix::Bytes file;  // empty: no file at all
    s32 count;
    bool line;
  } cases[] = {
      {"missing", {}, 0, true},
      {"short", romfix::Bytes{5, 0}, 0, true},
      {"no records", romfix::FTownMapBlockFile({}, 0), 0, false},
      {"states more than it holds", romfix::FTownMapBlockFile({records.begin(), records.begin() + 3}, 9), 3, true},
      {"a record cut short", [&] {
         romfix::Bytes b = romfix::FTownMapBlockFile({records.begin(), records.begin() + 2}, 2);
         b.pop_back();
         return b;
       }(), 1, true},
      {"past the checks", romfix::FTownMapBlockFile(records), (s32)TOWN_MAP_MAX_BLOCKS, true},
      {"a count of 2^32 - 1", romfix::FTownMapBlockFile({records.begin(), records.begin() + 4}, 0xFFFFFFFF), 4, true},
  };
  for (const Case &c : cases) {
    std::remove("blocks.bin");
    if (!c.file.empty()) Write("blocks.bin", c.file);
    testing::internal::CaptureStderr();
    TownMapBlockList *list = TownMap_ReadBlocks("blocks.bin", 0);
    const std::string err = testing::internal::GetCapturedStderr();
    ASSERT_NE(list, nullptr) << c.name;
    EXPECT_EQ(list->count, c.count) << c.name;
    EXPECT_EQ(err.find("town map") != std::string::npos, c.line) << c.name << ": " << err;
    EXPECT_LE(std::count(err.begin(), err.end(), '\n'), 1) << c.name;
    for (s32 i = 0; i < list->count; i++) EXPECT_EQ(list->blocks[i].blockX, i) << c.name;
    // Lookups over a list without records find nothing and read nothing.
    EXPECT_EQ(TownMap_GetMapBlockAtPosition(list, 250, 0, 0), nullptr) << c.name;
    TownMap_FreeBlocks(list);
  }
  std::remove("blocks.bin");
}

TEST_F(TownMapPlaces, ACheckByteShowsATextUnlessItsCheckFailed) {
  TownMapContext context{};
  context.descriptionCheckCount = 2;
  context.descriptionChecks[0] = 0x11;  // both texts checked, both failed
  context.descriptionChecks[1] = 0xDD;
  context.descriptionChecks[2] = 0x11;  // past the valid bytes
  TownMapBlock block{};
  struct Case {
    u16 index;
    u8 check;
    BOOL landmark, info;
  } cases[] = {{0, 0x11, FALSE, FALSE}, {1, 0xDD, TRUE, TRUE}, {2, 0, TRUE, TRUE}, {250, 0, TRUE, TRUE}};
  for (const Case &c : cases) {
    block.index = c.index;
    const u8 b = TownMap_DescriptionCheck(&context, &block);
    EXPECT_EQ(b, c.check) << c.index;
    EXPECT_EQ(TownMap_ShowsLandmarkText(b), c.landmark) << c.index;
    EXPECT_EQ(TownMap_ShowsInfoText(b), c.info) << c.index;
  }
  // Only the marker and no result hides; a result alone shows.
  EXPECT_TRUE(TownMap_ShowsLandmarkText(0x04));
  EXPECT_FALSE(TownMap_ShowsInfoText(0x20));
  EXPECT_TRUE(TownMap_ShowsInfoText(0x30 | 0x40));
  EXPECT_EQ(TownMap_DescriptionCheck(&context, nullptr), 0);
}

TEST_F(TownMapPlaces, AFlyDestinationIsFoundByItsKindAndHoveredWhenUnlocked) {
  u8 unlocked[TOWN_MAP_FLY_LOCATIONS] = {};
  unlocked[0] = 1, unlocked[2] = 1, unlocked[3] = 1, unlocked[4] = 1;
  FlyLocationList *list = TownMap_LoadFlyLocations(nullptr, nullptr, unlocked, TOWN_MAP_FLY_LOCATIONS, 0);
  ASSERT_EQ(list->count, TOWN_MAP_FLY_LOCATIONS);
  EXPECT_EQ(list->locations[0].mapHeaderId, (s32)fkit::kMapA);
  const s32 k = (s32)fkit::kTownMapKindMap;
  struct Case {
    s32 header, x, z, row;  // -1 none
  } cases[] = {
      {(s32)fkit::kMapA, 3, 3, 0}, {(s32)fkit::kMapA, 20, 1, 0},  // kind 0: any block of its map
      {k, 9, 28, 1},  {k, 26, 18, 2}, {k, 26, 17, 3},           {k, 26, 16, -1},
      {k, 9, 27, -1}, {-1, 3, 3, -1},                           // kind 5 (row 4) is never found
  };
  for (const Case &c : cases) {
    FlyLocation *l = TownMap_GetFlyLocationAtPos(list, c.header, c.x, c.z);
    EXPECT_EQ(l ? (s32)(l - list->locations) : -1, c.row) << c.header << " " << c.x << "," << c.z;
  }
  // Row 1 is locked: nothing hovered. Rows 2 and 3 (one map, neighbouring
  // blocks) hand over without passing through none, the blink kept.
  EXPECT_FALSE(TownMap_UpdateHoveredFlyLocation(list, k, 9, 28));
  EXPECT_EQ(list->hovered, nullptr);
  EXPECT_TRUE(TownMap_UpdateHoveredFlyLocation(list, k, 26, 18));
  for (u32 i = 0; i < 20; i++) TownMap_BlinkHoveredFlyLocation(list, TOWN_MAP_MODE_FLY);
  EXPECT_EQ(list->blinkPhase, 1);  // flipped at 16
  EXPECT_EQ(list->blinkFrames, 4);
  EXPECT_TRUE(TownMap_UpdateHoveredFlyLocation(list, k, 26, 17));
  EXPECT_EQ(list->hovered, &list->locations[3]);
  EXPECT_EQ(list->blinkFrames, 4);
  // The blink runs only in fly mode.
  TownMap_BlinkHoveredFlyLocation(list, TOWN_MAP_MODE_ITEM);
  EXPECT_EQ(list->blinkFrames, 4);
  // Leaving the destination clears it; a new one starts the blink over.
  EXPECT_FALSE(TownMap_UpdateHoveredFlyLocation(list, -1, 0, 0));
  EXPECT_EQ(list->hovered, nullptr);
  EXPECT_TRUE(TownMap_UpdateHoveredFlyLocation(list, (s32)fkit::kMapA, 3, 3));
  EXPECT_EQ(list->blinkFrames, 0);
  EXPECT_EQ(list->blinkPhase, 0);
  TownMap_FreeFlyLocations(list);
  EXPECT_FALSE(TownMap_UpdateHoveredFlyLocation(nullptr, (s32)fkit::kMapA, 3, 3));
}

TEST_F(TownMapPlaces, ABlockOffTheMainMatrixTakesItsNameFromTheTable) {
  EXPECT_EQ(TownMap_NamedMapHeader(fkit::kMapA, 10, 12), fkit::kMapA);  // the matrix's own wins
  EXPECT_EQ(TownMap_NamedMapHeader(0, 10, 12), 150u);
  EXPECT_EQ(TownMap_NamedMapHeader(0, 22, 12), 162u);
  EXPECT_EQ(TownMap_NamedMapHeader(0, 23, 12), 0u);  // not listed: map header 0's name
}

TEST_F(TownMapPlaces, HistoryMarkersAreOneABlockAndShownInTurnFromTheOldest) {
  TownMapContext context{};
  // Newest first: (5, 5), the player's own block, (7, 7), (5, 5) again
  // (older), then an end.
  context.history[0] = {5, 5, 2, 1};
  context.history[1] = {9, 9, 0, 1};
  context.history[2] = {7, 7, 9, 1};
  context.history[3] = {5, 5, 1, 1};
  context.history[4] = {8, 8, 0, 0};
  LocationHistory history;
  TownMap_BuildLocationHistory(&history, &context, 9, 9, nullptr, nullptr);
  ASSERT_EQ(history.count, 2);
  EXPECT_EQ(history.entries[0].blockX, 5);
  EXPECT_EQ(history.entries[0].order, 3);  // the older visit's
  EXPECT_EQ(history.entries[0].direction, 0x20);
  EXPECT_EQ(history.entries[1].blockX, 7);
  EXPECT_EQ(history.entries[1].direction, 0);  // facing 9 has no direction
  EXPECT_EQ(history.shownIndex, 1);
  // Every 26 frames the next one back, over and over.
  std::vector<u8> shown;
  for (u32 f = 0; f < 26 * 4; f++) {
    const u8 before = history.shownIndex;
    TownMap_StepLocationHistory(&history);
    if (history.previousIndex == before && f % 26 == 0) shown.push_back(before);
  }
  EXPECT_EQ(shown, (std::vector<u8>{1, 0, 1, 0}));
  for (u32 f = 0; f < 300; f++) TownMap_StepLocationHistory(&history);
  EXPECT_LE(history.blinkFrames, 260);
  // No valid entry: no marker.
  context.history[0].valid = 0;
  TownMap_BuildLocationHistory(&history, &context, 9, 9, nullptr, nullptr);
  EXPECT_EQ(history.count, 0);
}

}  // namespace f_town_map_places_test

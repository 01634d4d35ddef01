// The trade station's wish routines over the kit's tables: the sex a species
// fixes, level ranges, headword and country groups, and their bounds.
#include <string>
#include <gtest/gtest.h>

#include "m2_test.h"
#include "m2/world_trade.h"

using namespace QZ_NS;

namespace world_trade_deposit_test {
namespace {

class WorldTradeWish : public m2test::M2Test {};

// Ratios 0, 254 and 255 overwrite the wish with sex 1, 2 and 3. The 9 is a marker that no fixed
// ratio yields, so finding it afterwards shows the field was left alone; 1 and 253 sit right
// beside the fixed values.
TEST_F(WorldTradeWish, OnlyTheOneSexRatiosFixTheWishedSex) {
  const struct {
    u32 ratio, fixed, sex;
  } cases[] = {{0, 1, 1}, {254, 1, 2}, {255, 1, 3}, {1, 0, 9}, {127, 0, 9}, {253, 0, 9}};
  for (const auto &c : cases) {
    XvwTrWantSimple want{};
    want.sex = 9;
    EXPECT_EQ(WorldTrade_SexSelectionCheck(&want, c.ratio), c.fixed) << c.ratio;
    EXPECT_EQ(want.sex, c.sex) << c.ratio;
  }
}

// The last argument picks the table: row 11 is already refused in table 1, whose last row is 10.
// `WorldTrade_LevelTermGet` is the reverse lookup, turning 21-30 back into row 3.
TEST_F(WorldTradeWish, LevelRowsSetTheBoundsAndRowsPastTheTableAreRefused) {
  XvwTrWantSimple want{};
  WorldTrade_LevelMinMaxSet(&want, 3, 0);
  EXPECT_EQ(want.level_min, 21);
  EXPECT_EQ(want.level_max, 30);
  EXPECT_EQ(WorldTrade_LevelTermGet(want.level_min, want.level_max, 0), 3);
  WorldTrade_LevelMinMaxSet(&want, 0, 1);
  EXPECT_EQ(want.level_min, 0) << "row 0: levels 0-0, any level";
  EXPECT_EQ(want.level_max, 0);
  EXPECT_EQ(WorldTrade_LevelTermGet(5, 7, 0), 0) << "no row: the first";
  for (const auto &past : {std::pair<u32, u32>{12, 0}, {11, 1}, {0xFFFFFFFF, 0}}) {
    // Known bounds are put back before each refused row, so 21 and 30 afterwards mean that nothing
    // was written.
    want = {0, 3, 21, 30, 0};
    testing::internal::CaptureStderr();
    WorldTrade_LevelMinMaxSet(&want, past.first, past.second);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("no level range"), std::string::npos);
    EXPECT_EQ(want.level_min, 21) << past.first;
    EXPECT_EQ(want.level_max, 30) << past.first;
  }
  WorldTrade_LevelMinMaxSet(&want, 10, 1);
  EXPECT_EQ(want.level_max, 100) << "the search table's last row";
}

// In both checked cases the range starts at four times the headword and ends four later: 25 gives
// 100 to 104.
TEST_F(WorldTradeWish, HeadwordsZeroToTwentyFiveHaveRangesAndTwentySixIsRefused) {
  s32 start = -1, end = -1;
  WorldTrade_HeadwordRangeGet(0, &start, &end);
  EXPECT_EQ(start, 0);
  EXPECT_EQ(end, 4);
  WorldTrade_HeadwordRangeGet(25, &start, &end);
  EXPECT_EQ(start, 100);
  EXPECT_EQ(end, 104);
  for (u32 h : {26u, 27u, 1000u}) {
    // Unlike the level setter, a refused headword does write its outputs; starting from -1 shows
    // that the zeros are stored.
    start = end = -1;
    testing::internal::CaptureStderr();
    WorldTrade_HeadwordRangeGet(h, &start, &end);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("no headword"), std::string::npos) << h;
    EXPECT_EQ(start, 0) << h;
    EXPECT_EQ(end, 0) << h;
  }
}

TEST_F(WorldTradeWish, CountryGroupsEndAtTheNextRowAndIndexesPastTheListChangeNothing) {
  u32 first = 99;
  // The count is returned and the group's first list position goes to `first`. Group 26 starts at
  // 104 and holds 26 entries, which puts the end of the list at 130.
  EXPECT_EQ(WorldTrade_NationSortListNumGet(2, &first), 4u);
  EXPECT_EQ(first, 8u);
  EXPECT_EQ(WorldTrade_NationSortListNumGet(26, &first), 26u) << "the last row ends the group";
  EXPECT_EQ(first, 104u);
  EXPECT_EQ(WorldTrade_NationSortListNumGet(27, &first), 0u) << "the end row starts no group";
  EXPECT_EQ(WorldTrade_NationSortListNumGet(40, &first), 0u);

  WorldTradeWork w{};
  const struct {
    u32 index, country;
  } cases[] = {{5, 5}, {130, 130}, {131, 130}, {0, 0}, {1, 1}, {0xFFFF, 1}};
  // The order of the rows matters, because `w` is not reset between them: 131 is ignored and
  // leaves the 130 set just before, and 0xFFFF leaves the 1.
  for (const auto &c : cases) {
    WorldTrade_CountryCodeSet(&w, c.index);
    EXPECT_EQ(w.search_country, c.country) << c.index;
  }
}

// The backup takes headword, scroll and cursor in that order, and stores the last two at the
// headword's own index.
TEST_F(WorldTradeWish, TheNameListMemoryKeepsEachHeadwordsPlace) {
  WorldTradeNameListMemory m;
  m.scroll[3] = 7;
  WorldTrade_SelectListPosInit(&m);
  EXPECT_EQ(m.scroll[3], 0);
  WorldTrade_SelectNameListBackup(&m, 4, 2, 5);
  EXPECT_EQ(m.headword, 4);
  EXPECT_EQ(m.scroll[4], 2);
  EXPECT_EQ(m.cursor[4], 5);
  WorldTrade_SelectNameListBackup(&m, 12, 9, 9);  // past the ten places: only the headword
  EXPECT_EQ(m.headword, 12);
}

}  // namespace
}  // namespace world_trade_deposit_test

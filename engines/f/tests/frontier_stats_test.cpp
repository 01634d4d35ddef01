// The frontier's statistic ids by facility, level and mode, the modes
// past each table, the friend slot of the ids of 100 and above, and the
// partner test without a linked player.
#include "f/frontier_stats.h"

#include "f/player.h"
#include "f/save_data.h"
#include "field_fixture.h"

using namespace QZ_NS;

namespace f_frontier_stats_test {

using ftest::gAsserts;

// Pins the id each lookup returns for a mode and, where it takes one, a level or kind, then checks
// the edges. The first test needs no save: it is a table of calls beside their expected numbers.
// The second runs on a fixture's save and reads gAsserts as a running total, so its steps depend
// on their order.
TEST(FrontierStats, EachStatisticsIdByModeLevelAndKind) {
  // The calls run while the array is built, before any comparison. The tower rows show the
  // spacing: modes 0, 3 and 4 give records 0, 6 and 8, twice the mode, and the latest streak is
  // one above its record (mode 4: 8 and 9). Mode 6 leaves that pattern for 112 and 113.
  const struct {
    const char *what;
    u32 got, want;
  } cases[] = {
      {"tower record, single", BattleFrontierStats_GetTowerRecordStreakIndex(0), 0},
      {"tower record, link multi", BattleFrontierStats_GetTowerRecordStreakIndex(3), 6},
      {"tower record, online", BattleFrontierStats_GetTowerRecordStreakIndex(4), 8},
      {"tower record, second link", BattleFrontierStats_GetTowerRecordStreakIndex(6), 112},
      {"tower latest, double", BattleFrontierStats_GetTowerLatestStreakIndex(1), 3},
      {"tower latest, online", BattleFrontierStats_GetTowerLatestStreakIndex(4), 9},
      {"tower latest, second link", BattleFrontierStats_GetTowerLatestStreakIndex(6), 113},
      {"factory record, level 1 double", BattleFrontierStats_GetFactoryRecordStreakIdx(1, 1), 22},
      {"factory latest, link multi", BattleFrontierStats_GetFactoryLatestStreakIdx(0, 3), 115},
      {"factory record trades, multi", BattleFrontierStats_GetFactoryRecordTradeCountIndex(0, 2), 28},
      {"factory latest trades, level 1 link", BattleFrontierStats_GetFactoryLatestTradeCountIndex(1, 3), 121},
      {"factory, mode 5 keeps the level term", BattleFrontierStats_GetFactoryRecordStreakIdx(1, 5), 4},
      {"hall current, double", BattleFrontierStats_GetHallCurrentStreakIndex(1), 46},
      {"hall latest, link", BattleFrontierStats_GetHallLatestStreakIndex(3), 123},
      {"hall species, multi", BattleFrontierStats_GetHallLatestSpeciesIndex(2), 60},
      {"hall type ranks 6", BattleFrontierStats_GetHallCurrentTypeRanksIndex(0, 6), 40},
      {"hall type ranks 7", BattleFrontierStats_GetHallCurrentTypeRanksIndex(0, 7), 40},
      {"hall record, double", BattleFrontierStats_GetHallRecordStreakIndex(1), 1},
      {"hall record, mode 9", BattleFrontierStats_GetHallRecordStreakIndex(9), 0},
      {"castle record, single", BattleFrontierStats_GetCastleRecordStreakIndex(0), 70},
      {"castle latest, link", BattleFrontierStats_GetCastleLatestStreakIndex(3), 135},
      {"castle latest points, double", BattleFrontierStats_GetCastleLatestCPIndex(1), 80},
      {"castle spent points, multi", BattleFrontierStats_GetCastleSpentCPIndex(2), 89},
      {"castle record points, link", BattleFrontierStats_GetCastleRecordCPIndex(3), 138},
      {"castle rank kind 2, double", BattleFrontierStats_GetCastleRankIndex(1, 2), 85},
      {"castle, mode 4", BattleFrontierStats_GetCastleRankIndex(4, 0), 0},
      {"arcade current, link", BattleFrontierStats_GetArcadeCurrentStreakIndex(3), 142},
      {"arcade latest, multi", BattleFrontierStats_GetArcadeLatestStreakIndex(2), 99},
      {"arcade, mode 255", BattleFrontierStats_GetArcadeLatestStreakIndex(255), 0},
  };
  // EXPECT rather than ASSERT, so one wrong id does not hide the rows after it.
  for (const auto &c : cases) EXPECT_EQ(c.got, c.want) << c.what;
}

// Needs a suite name of its own, since GoogleTest does not let TEST and TEST_F share one.
class FrontierStatsChecks : public ftest::FieldSaveTest {};

// Tower modes 5 and 7 and the hall's record in link multi are failed
// checks with their fallbacks; the friend slot splits at 100; without a
// linked player the partner's game code is a failed check.
TEST_F(FrontierStatsChecks, ModesPastTheTablesFailTheirCheckAndIdsFrom100AreTheHosts) {
  // 0 is also the real id of the single tower record, so the value alone cannot show a failed
  // check; the count below does.
  EXPECT_EQ(BattleFrontierStats_GetTowerLatestStreakIndex(5), 0u);
  EXPECT_EQ(BattleFrontierStats_GetTowerRecordStreakIndex(7), 0u);
  // The fallback here is 2, not 0.
  EXPECT_EQ(BattleFrontierStats_GetHallRecordStreakIndex(3), 2u);
  // One failed check for each of the three calls above.
  EXPECT_EQ(gAsserts, 3u);
  EXPECT_EQ(BattleFrontierStats_GetHostFriendIdx(99), 255);
  EXPECT_EQ(BattleFrontierStats_GetHostFriendIdx(100), 0) << "the host's friend index";

  TrainerInfo *own = (TrainerInfo *)SaveData_GetTrainerInfo(save_);
  // Not zero as a whole, but its low byte is, which shows that only the low byte decides.
  TrainerInfo_SetGameCode(own, 0x100);
  EXPECT_TRUE(FrontierLink_IsPartnerCompatible(save_)) << "a low byte of 0 needs no partner";
  // Still 3: the partner's code was not asked for.
  EXPECT_EQ(gAsserts, 3u);
  // The low byte is now 0x45, so the partner is looked up and the count rises to 4, yet the answer
  // stays true.
  TrainerInfo_SetGameCode(own, 0x45);
  EXPECT_TRUE(FrontierLink_IsPartnerCompatible(save_)) << "no partner reads game code 0";
  EXPECT_EQ(gAsserts, 4u);
}

}  // namespace f_frontier_stats_test

// The battle calls' outcome tables: which outcomes are defeats for which
// competitor (never for the capture demo, nor past the table), what a
// script sees of a wild battle's outcome, and the game clear's 3D demo.
#include "m1_test.h"
#include "m1/btl_setup.h"
#include "m1/event_battle.h"
#include "m1/event_game_clear.h"

using namespace QZ_NS;

namespace m1_event_battle_test {

class EventBattleTest : public m1test::M1Test {};

// The kit's table: only a lost battle, and a drawn trainer battle, are
// defeats; the capture demo never loses; rows and kinds past the table
// are no defeat.
TEST_F(EventBattleTest, TheOutcomeTablesReadByOutcomeAndCompetitor) {
  struct Case {
    u32 outcome, competitor;
    BOOL defeat;
  } cases[] = {{0, BTL_COMPETITOR_WILD, TRUE},         {0, BTL_COMPETITOR_TRAINER, TRUE},
               {0, BTL_COMPETITOR_QUIRROW, TRUE},      {0, BTL_COMPETITOR_LINK, TRUE},
               {0, BTL_COMPETITOR_CAPTURE_DEMO, FALSE}, {1, BTL_COMPETITOR_WILD, FALSE},
               {2, BTL_COMPETITOR_WILD, FALSE},        {2, BTL_COMPETITOR_TRAINER, TRUE},
               {4, BTL_COMPETITOR_WILD, FALSE},        {7, BTL_COMPETITOR_WILD, FALSE},
               {0, 5, FALSE}};
  for (const Case &c : cases)
    EXPECT_EQ(IsBattleResultDefeat(c.outcome, c.competitor), c.defeat) << c.outcome << " of " << c.competitor;
  const u32 wild[] = {1, 2, 1, 1, 1, 0, 0, 1};
  for (u32 outcome = 0; outcome < 8; outcome++)
    EXPECT_EQ(GetWildBattleResultByCombined(outcome), wild[outcome]) << outcome;
}

// Morvane plays 3D demo 7 at its game clear; every other version 8.
TEST_F(EventBattleTest, TheGameClearsDemoGoesByTheVersion) {
  EXPECT_EQ(EventGameClear_Get3DDemoID(21), 7u);
  EXPECT_EQ(EventGameClear_Get3DDemoID(20), 8u);
  EXPECT_EQ(EventGameClear_Get3DDemoID(0), 8u);
}

}  // namespace m1_event_battle_test

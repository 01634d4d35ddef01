// The trial house: the statistics of each battle added to the running
// totals, and the battle and award events.
#include <cstring>

#include "m2_test.h"
#include "m2/event_battle.h"
#include "m2/btl_setup.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/ovl.h"
#include "m2/quirrow.h"
#include "m2/random.h"
#include "m2/save_control.h"
#include "m2/services.h"
#include "m2/vsk.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace {

// Drives the trial house's battle bookkeeping and its events without a running field. The fixture
// builds a small game system by hand: game data, an event heap and a zeroed work, so the totals
// start at 0. One test feeds the same battle set-up to the work repeatedly; the other creates the
// events itself and steps the award's callback by hand.
class TrialHouse : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    StartWithCreatureData();
    initTableArea(0);
    gd_ = StartGameData();
    QJL_HeapCreateChild(1, GAMESYS_EVENT_HEAP, GAMESYS_EVENT_HEAP_SIZE);
    std::memset(&sys_, 0, sizeof sys_);
    sys_.gameData = gd_;
    std::memset(&work_, 0, sizeof work_);
  }
  void TearDown() override {
    GameData_Free(gd_);
    SaveControl_Free();
    M2Test::TearDown();
  }
  GameData *gd_ = nullptr;
  GameSystem sys_;
  QuirrowWork work_;
};

TEST_F(TrialHouse, EachBattleAddsItsStatisticsAndOneTurnMore) {
  BtlSetup *setup = BtlSetup_Create(0);
  setup->parties[0] = VoskParty_Create(0);
  for (u32 level : {10u, 20u}) {
    PartyVsk *c = VoskParty_NewVsk(1, (u16)level, 1, 0, 0, 0);
    VoskParty_AddVsk(setup->parties[0], c);
    QJL_HeapFree(c);
  }
  u32 maxHp = 0;
  for (u32 i = 0; i < 2; i++) maxHp += VoskParty_GetParam(VoskParty_GetVsk(setup->parties[0], i), 161, nullptr);
  const u8 stats[11] = {5, 1, 2, 3, 4, 5, 6, 1, 3, 1, 7};
  std::memcpy(setup->resultStats, stats, sizeof stats);
  setup->hpSum = (u16)(maxHp / 2);
  SyncQuirrowWkStatsFromBattle(&work_, setup);
  SyncQuirrowWkStatsFromBattle(&work_, setup);
  // Two equal battles double the counters: 5 turns and one more give 2 * (5 + 1) = 12. The
  // statistics hold no HP share, so their last value, 7, lands one place later as 14, and the 0
  // before it is a filler the loop skips.
  const u16 want[12] = {12, 2, 4, 6, 8, 10, 12, 2, 6, 2, 0, 14};
  for (u32 i = 0; i < 12; i++) {
    if (i == QT_HP_PERCENT) continue;
    EXPECT_EQ(work_.totals[i], want[i]) << i;
  }
  EXPECT_EQ(work_.totals[QT_HP_PERCENT], maxHp / 2 * 100 / maxHp) << "the last battle's share";
  // Totals stop at their cap; an empty party divides by nothing.
  work_.totals[QT_TURNS] = 0xFFFE;
  // With no members the maximum HP is 0 and the share stays the undivided product: an hpSum of 40
  // would read 4000, and 656 or more stops at 0xFFFF.
  VoskParty_InitCore(setup->parties[0], 6);
  SyncQuirrowWkStatsFromBattle(&work_, setup);
  EXPECT_EQ(work_.totals[QT_TURNS], 0xFFFF);
  EXPECT_EQ(work_.totals[QT_HP_PERCENT], (u32)(maxHp / 2) * 100 > 0xFFFF ? 0xFFFF : (maxHp / 2) * 100);
  BtlSetup_Free(setup);
}

TEST_F(TrialHouse, TheBattleAndAwardEventsRunToTheirEnd) {
  VoskParty *team = VoskParty_Create(0);
  PartyVsk *c = VoskParty_NewVsk(1, 30, 1, 0, 0, 0);
  VoskParty_AddVsk(team, c);
  QJL_HeapFree(c);
  work_.team = team;
  work_.memberCount = 1;
  work_.trainers[0].id = 3;
  for (BtlInstVoskel &v : work_.trainers[0].members) v.speciesForm = 2;
  const u32 before = QJL_HeapGetFreeSize(GAMESYS_EVENT_HEAP);
  GameEvent *battle = CallQuirrowBattle(&sys_, &work_);
  ASSERT_NE(battle, nullptr);
  // A battle call that copies the battle back into the work and never loses.
  BattleCallWork *call = (BattleCallWork *)GameEvent_GetData(battle);
  EXPECT_EQ(call->trialHouse, 1u);
  EXPECT_EQ(call->neverLose, 1u);
  EXPECT_EQ(call->callerHandlesDefeat, 0u);
  EXPECT_EQ(call->encountEffect, 9u);
  EXPECT_EQ(call->setup->battleBgm, 1131);
  // The set-up is reached through the event's work, so it has to be released before the event
  // itself is freed.
  EventBattleCall_ReleaseBtlSetup(call);
  GameEvent_Free(battle);
  EXPECT_EQ(QJL_HeapGetFreeSize(GAMESYS_EVENT_HEAP), before) << "the set-up is freed";
  GameEvent *award = CallQuirrowResults(&sys_, 4, 5);
  ASSERT_NE(award, nullptr);
  // The award must be the current event first, because its first run puts another event in that
  // place.
  GSYS_SetNowEvent(&sys_, award);
  EXPECT_FALSE(GameEvent_RunCallback(award)) << "the award process is called";
  EXPECT_NE(GSYS_GetNowEvent(&sys_), award);
  EXPECT_TRUE(GameEvent_RunCallback(award)) << "and after it the event ends";
  GameEvent_Free(GSYS_GetNowEvent(&sys_));
  GameEvent_Free(award);
  QJL_HeapFree(team);
}

} // namespace

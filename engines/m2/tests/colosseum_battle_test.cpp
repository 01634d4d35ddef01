// The colosseum's linked battle event: the setup and battle mode of each
// kind, the steps it runs, and the visit hooks' answers.
#include <cstring>

#include "m2_test.h"
#include "m2/assert.h"
#include "m2/battle_proc.h"
#include "m2/colosseum_battle.h"
#include "m2/field_events.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/heap.h"
#include "m2/ovl.h"
#include "m2/regulation.h"
#include "m2/save_control.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace {

int gAsserts;
void CountAssert(const char *, int, const char *) { gAsserts++; }

class Colosseum : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    StartWithCreatureData();
    gd_ = StartGameData();
    QJL_HeapCreateChild(1, GAMESYS_EVENT_HEAP, GAMESYS_EVENT_HEAP_SIZE);
    sys_.gameData = gd_;
    reg_ = Regulation_Create(0);
    args_ = {GameData_GetParty(gd_), 333, 2, reg_, &players_};
    gAsserts = 0;
    QJL_DebugSetAssertFailCallback(CountAssert);
  }
  void TearDown() override {
    QJL_DebugSetAssertFailCallback(nullptr);
    QJL_HeapFree(reg_);
    GameData_Free(gd_);
    M2Test::TearDown();
  }
  void Free(GameEvent *e) {
    BtlSetup_FreeContents(&((ColosseumBattleEventWork *)e->work)->setup);
    GameEvent_Free(e);
  }
  GameData *gd_ = nullptr;
  GameSystem sys_{};
  Regulation *reg_ = nullptr;
  BattlePlayers players_{};
  ColosseumBattleArgs args_{};
};

TEST_F(Colosseum, EachKindsSetupAndBattleMode) {
  const u32 modes[] = {2, 0, 3, 1, 6, 4, 7, 5, 10, 8, 11, 9, 14, 12, 15, 13, 18, 16, 19, 17};
  for (u32 kind = 4; kind <= 23; kind++) {
    SCOPED_TRACE(kind);
    players_.secondMode = 9;
    GameEvent *e = EventColosseumBattle_Create(&sys_, nullptr, kind, &args_);
    ASSERT_NE(e, nullptr);
    const BtlSetup &s = ((ColosseumBattleEventWork *)e->work)->setup;
    EXPECT_EQ(players_.battleMode, modes[kind - 4]);
    EXPECT_EQ(players_.secondMode, 0u);
    EXPECT_EQ(s.battleBgm, 333);
    EXPECT_NE(s.recBuffer, nullptr);
    EXPECT_EQ(s.commMode, 1);
    EXPECT_EQ(s.multiMode != 0, kind >= 20);
    if (kind >= 20) {
      EXPECT_EQ(s.netId, 2);  // the own client position
    }
    Free(e);
  }
  // The setups of one group share their style; the groups differ.
  u32 styles[5];
  for (u32 g = 0; g < 5; g++) {
    GameEvent *e = EventColosseumBattle_Create(&sys_, nullptr, 4 + 4 * g + 1, &args_);
    styles[g] = ((ColosseumBattleEventWork *)e->work)->setup.battleStyle;
    Free(e);
  }
  for (u32 g = 1; g < 4; g++) EXPECT_NE(styles[g], styles[g - 1]);
  EXPECT_EQ(gAsserts, 0);
}

TEST_F(Colosseum, AKindOutsideTheTableGivesNoEvent) {
  for (u32 kind : {0u, 3u, 24u, 100u}) {
    players_.battleMode = 77;
    EXPECT_EQ(EventColosseumBattle_Create(&sys_, nullptr, kind, &args_), nullptr) << kind;
    EXPECT_EQ(players_.battleMode, 77u);
  }
  EXPECT_EQ(gAsserts, 4);
}

// The steps: music, the linked battle through its overlay, the setup freed
// with the music popped, the field opened, the entry transition (none here)
// and the fade wait.
TEST_F(Colosseum, TheStepsRunTheBattleAndReturnToTheField) {
  GameEvent *e = EventColosseumBattle_Create(&sys_, nullptr, 4, &args_);
  ColosseumBattleEventWork *w = (ColosseumBattleEventWork *)e->work;
  int seq = 0;
  EXPECT_FALSE(EventColosseumBattle_Callback(e, &seq, w));
  EXPECT_EQ(seq, 3);
  EXPECT_FALSE(EventColosseumBattle_Callback(e, &seq, w));  // the music
  ASSERT_NE(sys_.nowEvent, nullptr);
  EXPECT_EQ(sys_.nowEvent->returnEvent, e);
  GameEvent *music = sys_.nowEvent;
  EXPECT_FALSE(EventColosseumBattle_Callback(e, &seq, w));  // the battle
  GameEvent *call = sys_.nowEvent;
  ASSERT_NE(call, music);
  EXPECT_EQ(call->callback, EventCallOverlayDelegateEvent_Callback);
  // The delegated battle call runs the process with the embedded setup and
  // the colosseum's players, marking no error.
  GameEvent *make = *(GameEvent **)((u8 *)call->work + sizeof(void *));
  ASSERT_NE(make, nullptr);
  EXPECT_EQ(make->callback, EventMake_Callback);
  sys_.procMgr = QJL_ProcMgrCreate(0);
  int makeSeq = 0;
  EventMake_Callback(make, &makeSeq, make->work);
  const BattleProcParam *p = (const BattleProcParam *)sys_.procMgr->current->param;
  EXPECT_EQ(p->setup, &w->setup);
  EXPECT_EQ(p->players, &players_);
  EXPECT_EQ(p->battleMode, 2u);
  EXPECT_EQ(p->markError, 0u);
  QJL_ProcFree(sys_.procMgr->current);
  sys_.procMgr->current = nullptr;
  QJL_ProcMgrFree(sys_.procMgr);
  EXPECT_FALSE(EventColosseumBattle_Callback(e, &seq, w));  // free and pop
  EXPECT_EQ(w->setup.recBuffer, nullptr);
  EXPECT_FALSE(EventColosseumBattle_Callback(e, &seq, w));  // the field
  EXPECT_EQ(sys_.nowEvent->callback, EventFieldOpen_Callback);
  EXPECT_FALSE(EventColosseumBattle_Callback(e, &seq, w));  // the entry
  EXPECT_FALSE(EventColosseumBattle_Callback(e, &seq, w));  // the fade wait
  EXPECT_TRUE(EventColosseumBattle_Callback(e, &seq, w));
}

TEST_F(Colosseum, TheVisitHooksAnswerNothingRuns) {
  EXPECT_TRUE(Intrude_CanBootGameComm(&sys_));
  GameData_SetSeasonSync(gd_, 1);
  EXPECT_TRUE(Intrude_CanBootGameComm(&sys_));  // nothing counted
  EXPECT_EQ(Intrude_GetCommWork(nullptr), nullptr);
  EXPECT_EQ(getGameOrigin(nullptr), 23u);
  EXPECT_EQ(getSeasonFromPlayerData(nullptr), 0u);
  EXPECT_EQ(Intrude_GetAreaOwnerVersionClass() + Intrude_GetVisitProgress() + Intrude_GetAlertState() +
                Intrude_CountEventPeers() + Intrude_GetRequesterStatus(),
            0u);
  EXPECT_FALSE(Intrude_IsSessionEndPending());
}

} // namespace

// Self-affecting moves: Rest's causes of failure in their order, and a Rest
// through a real turn that puts its user to sleep for 3 turns at full HP;
// Belly Drum paid with half the HP, failing at half or less; Acupressure
// raising a stat that can rise, and nothing when none can.
#include "move_status_rig.h"

#include "m2/btl_condition.h"
#include "m2/btl_event_var.h"
#include "m2/btl_handler_work.h"
#include "m2/btl_move_event.h"

namespace btl_move_self_test {

using namespace movestatusrig;

// Stages are stored with 6 as the neutral value, so a stat raised by 6 reads 12.
enum : u32 { LEAD = 0, FOE = 12, STAGE_NEUTRAL = 6 };

class SelfMoves : public MoveStatusBattle {
 protected:
  // Asks the handlers for the cause of failure without running a turn; 0 means that none was
  // given. The two ids go in as constants, while the cause is a value a handler can replace, and
  // it has to be read before the pop drops the frame.
  s32 FailCause(u32 move) {
    BattleEventVar_Push();
    BattleEventVar_SetConstValue(VAR_MOVE_ID, (s32)move);
    BattleEventVar_SetConstValue(VAR_VREN_ID, (s32)LEAD);
    BattleEventVar_SetRewriteOnceValue(VAR_FAIL_CAUSE, 0);
    BattleEvent_CallHandlers(flow_, EVENT_CHECK_MOVE_FAIL);
    const s32 cause = BattleEventVar_GetValue(VAR_FAIL_CAUSE);
    BattleEventVar_Pop();
    return cause;
  }
};

// The rows overlap so that the order shows: sleep (26) wins over heal block, and heal block (13)
// wins over full HP (14).
TEST_F(SelfMoves, RestFailsForTheFirstCauseThatHolds) {
  struct Case {
    const char *what;
    bool asleep, healBlock, full;
    s32 cause;
  } cases[] = {
      {"asleep, under heal block, hurt", true, true, false, 26},
      {"under heal block at full HP", false, true, true, 13},
      {"at full HP", false, false, true, 14},
      {"hurt", false, false, false, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // 64 is full HP, so 30 leaves something to heal and removes the last cause.
    Begin({{MOVE_REST}, c.full ? 64u : 30u, 30}, {{MOVE_STATUS}});
    if (c.asleep) SetMoveCondition(V(LEAD), COND_SLEEP, BtlCalc_MakeTurnCondition(2));
    if (c.healBlock) SetMoveCondition(V(LEAD), COND_HEAL_BLOCK, BtlCalc_MakeTurnCondition(2));
    // No turn runs here to register the move's handlers, so they are added by hand; without them
    // every cause would read 0.
    ASSERT_TRUE(MoveEvent_AddItem(V(LEAD), MOVE_REST, 0));
    EXPECT_EQ(FailCause(MOVE_REST), c.cause);
  }
}

TEST_F(SelfMoves, RestSleepsThreeTurnsAndHealsFully) {
  Begin({{MOVE_REST}, 30, 30}, {{MOVE_SPLASH}});
  Turn(MOVE_REST, MOVE_SPLASH);
  const auto adds = Popped<BtlEffAddCondition>(EFFCMD_ADD_CONDITION);
  ASSERT_EQ(adds.size(), 1u);
  EXPECT_EQ(adds[0].condition, (u32)COND_SLEEP);
  // The length is checked on the queued command, and the condition itself on the creature further
  // down.
  EXPECT_EQ(adds[0].value, BtlCalc_MakeTurnCondition(3));
  EXPECT_EQ(adds[0].overwriteMode, 1);
  EXPECT_EQ(HP(LEAD), 64u);
  EXPECT_TRUE(CheckCondition(V(LEAD), COND_SLEEP));
  EXPECT_EQ(Said(638), 1u);
}

// Both sides are burned alike, so the test shows the cure happening and also where it stops.
TEST_F(SelfMoves, HealBellCuresThePartysStatusWithItsMessage) {
  Begin({{MOVE_HEAL_BELL}, 64, 30}, {{MOVE_SPLASH}});
  SetMoveCondition(V(LEAD), COND_BURN, MakeConditionPermanent());
  SetMoveCondition(V(FOE), COND_BURN, MakeConditionPermanent());
  Turn(MOVE_HEAL_BELL, MOVE_SPLASH);
  EXPECT_EQ(Said(111), 1u);
  EXPECT_EQ(GetBattleVrenStatus(V(LEAD)), (u32)STATUS_NONE);
  EXPECT_EQ(GetBattleVrenStatus(V(FOE)), (u32)STATUS_BURN) << "the other side's is its own";
}

// Full HP is 64, so the price is 32 and must leave something over: 33 pays and ends at 1, while 32
// is refused. Attack already at +6 is refused too, with no HP taken.
TEST_F(SelfMoves, BellyDrumPaysHalfTheHPForTheTopAttackStage) {
  struct Case {
    u32 hp, raisedBefore;
    bool drums;
  } cases[] = {{64, 0, true}, {64, 4, true}, {33, 0, true}, {32, 0, false}, {64, 6, false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(::testing::Message() << "HP " << c.hp << ", attack +" << c.raisedBefore);
    Begin({{MOVE_BELLY_DRUM}, c.hp, 30}, {{MOVE_SPLASH}});
    // This raise is not among the stat changes counted below; the one expected there is Belly
    // Drum's.
    if (c.raisedBefore) BattleVren_RaiseStatStage(V(LEAD), STAT_ATTACK, c.raisedBefore);
    Turn(MOVE_BELLY_DRUM, MOVE_SPLASH);
    const auto changes = Popped<BtlEffStatChange>(EFFCMD_STAT_CHANGE);
    ASSERT_EQ(changes.size(), c.drums ? 1u : 0u);
    EXPECT_EQ(HP(LEAD), c.drums ? c.hp - 32 : c.hp);
    if (!c.drums) continue;
    // The change is only what was missing to the top: from +4 it is 2 stages, and the stage still
    // ends at 12.
    EXPECT_EQ(changes[0].stages, (s8)(6 - c.raisedBefore));
    EXPECT_EQ((u32)GetBattleVrenStat(V(LEAD), BVAL_ATTACK_STAGE), STAGE_NEUTRAL + 6);
    EXPECT_EQ(Said(613), 1u);
    EXPECT_EQ(Said(102), 1u) << "the foe's Splash";
  }
}

// The stat is pinned down by leaving only one choice: with all but Speed at +6, a raise has to
// land on Speed.
TEST_F(SelfMoves, AcupressureRaisesAStatThatCanRiseAndNothingWhenNoneCan) {
  for (u32 open : {1u, 0u}) {
    SCOPED_TRACE(open ? "one stat below the top" : "every stat at the top");
    Begin({{MOVE_ACUPRESSURE}, 64, 30}, {{MOVE_SPLASH}});
    for (u32 stat = 1; stat <= 7; stat++)
      if (!(open && stat == STAT_SPEED)) BattleVren_RaiseStatStage(V(LEAD), stat, 6);
    Turn(MOVE_ACUPRESSURE, MOVE_SPLASH);
    const auto changes = Popped<BtlEffStatChange>(EFFCMD_STAT_CHANGE);
    // open doubles as the expected number of changes, 1 or 0.
    ASSERT_EQ(changes.size(), open);
    if (open) {
      EXPECT_EQ(changes[0].stat, (u32)STAT_SPEED);
      EXPECT_EQ(changes[0].stages, 2);
    }
  }
}

} // namespace btl_move_self_test

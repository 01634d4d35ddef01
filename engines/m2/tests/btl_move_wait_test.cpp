// Conditions of use and waiting moves through real turns: Snore only while
// asleep; Last Resort after every other move; Fake Out only in the first
// action; Sucker Punch only against a coming damaging move, else message 71;
// Destiny Bond takes the attacker along, until its user acts again.
#include "move_status_rig.h"

#include "m2/btl_condition.h"

namespace btl_move_wait_test {

using namespace movestatusrig;

enum : u32 { LEAD = 0, FOE = 12, MSG_NO_EFFECT = 71, MSG_BOND = 626, MSG_TAKEN_ALONG = 629 };

class WaitingMoves : public MoveStatusBattle {
 protected:
  // The foe's HP lost to the lead's move of this turn.
  u32 Dealt(u32 leadMove, u32 foeMove = MOVE_SPLASH) {
    const u32 before = HP(FOE);
    Turn(leadMove, foeMove);
    return before - HP(FOE);
  }
};

TEST_F(WaitingMoves, SnoreWorksOnlyWhileAsleep) {
  for (bool asleep : {false, true}) {
    SCOPED_TRACE(asleep ? "asleep" : "awake");
    Begin({{MOVE_SNORE}, 64, 30}, {{MOVE_SPLASH}});
    if (asleep) SetMoveCondition(V(LEAD), COND_SLEEP, BtlCalc_MakeTurnCondition(5));
    EXPECT_EQ(Dealt(MOVE_SNORE) > 0, asleep);
  }
}

TEST_F(WaitingMoves, LastResortWorksOnlyAfterEveryOtherMove) {
  struct Case {
    const char *what;
    std::vector<u32> moves, before;
    bool works;
  } cases[] = {
      {"as the only move", {MOVE_LAST_RESORT}, {}, false},
      {"two of three others used", {MOVE_LAST_RESORT, MOVE_SPLASH, MOVE_TAUNT, MOVE_GRAVITY}, {MOVE_SPLASH, MOVE_TAUNT}, false},
      {"all three others used", {MOVE_LAST_RESORT, MOVE_SPLASH, MOVE_TAUNT, MOVE_GRAVITY},
       {MOVE_SPLASH, MOVE_TAUNT, MOVE_GRAVITY}, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Begin({c.moves, 64, 30}, {{MOVE_SPLASH}});
    for (u32 m : c.before) Turn(m, MOVE_SPLASH);
    EXPECT_EQ(Dealt(MOVE_LAST_RESORT) > 0, c.works);
  }
}

TEST_F(WaitingMoves, FakeOutWorksOnlyInTheFirstAction) {
  Begin({{MOVE_FAKE_OUT}, 64, 30}, {{MOVE_SPLASH}});
  EXPECT_GT(Dealt(MOVE_FAKE_OUT), 0u);
  EXPECT_EQ(Dealt(MOVE_FAKE_OUT), 0u);
}

TEST_F(WaitingMoves, SuckerPunchHitsOnlyATargetAboutToAttack) {
  for (u32 foeMove : {(u32)MOVE_ATTACK, (u32)MOVE_SPLASH}) {
    SCOPED_TRACE(foeMove == MOVE_ATTACK ? "the target attacks" : "the target chose a status move");
    Begin({{MOVE_SUCKER_PUNCH}, 64, 10}, {{foeMove}, 64, 30});
    const bool hits = Dealt(MOVE_SUCKER_PUNCH, foeMove) > 0;
    EXPECT_EQ(hits, foeMove == MOVE_ATTACK);
    EXPECT_EQ(Said(MSG_NO_EFFECT), hits ? 0u : 1u);
  }
}

TEST_F(WaitingMoves, DestinyBondTakesTheAttackerAlongUntilItsUserActsAgain) {
  for (bool actedAgain : {false, true}) {
    SCOPED_TRACE(actedAgain ? "the user acted again first" : "knocked out in the same turn");
    Begin({{MOVE_DESTINY_BOND, MOVE_SPLASH}, 1, 30}, {{MOVE_ATTACK, MOVE_SPLASH}});
    if (actedAgain) {
      Turn(MOVE_DESTINY_BOND, MOVE_SPLASH);
      Turn(MOVE_SPLASH, MOVE_ATTACK);
    } else {
      Turn(MOVE_DESTINY_BOND, MOVE_ATTACK);
      EXPECT_EQ(Said(MSG_BOND), 1u);
    }
    EXPECT_EQ(HP(LEAD), 0u);
    EXPECT_EQ(HP(FOE) == 0, !actedAgain);
    EXPECT_EQ(Said(MSG_TAKEN_ALONG), actedAgain ? 0u : 1u);
  }
}

} // namespace btl_move_wait_test

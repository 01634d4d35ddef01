// Which battler a move lands on, the abilities that draw Electric and Water
// moves, and the types settled in battle, in battles from the field. In the
// double battle battlers 0 and 2 are the player's, 1 and 3 the foes'.
#include <vector>

#include "battle_rules_fixture.h"
#include "f/battle_controller.h"
#include "f/battle_move_checks.h"
#include "f/battle_script.h"

using namespace QZ_NS;
using ftest::BattleRulesTest;

namespace f_battle_targets_test {

using BattleTargets = BattleRulesTest;

constexpr u32 kMove = 10;
// Bit 20 says Follow Me is up and the bits from 21 name the battler drawing the moves, here 3. The
// tests store it in sideTimers[1], the side of battlers 1 and 3.
constexpr u64 kFollowMeBy3 = 1ull << 20 | 3ull << 21;

// Gives each case the same start, since a case may leave a battler fainted, an ability set or
// Follow Me up. Foe 3 stands before foe 1 in speed order, so a search by speed and a search by
// index give different answers.
void Four(BattleContext *ctx) {
  BattleRulesTest::Calm(ctx);
  for (u32 b = 0; b < 4; b++) BattleRulesTest::Plain(ctx, b, 50, 50, 50, 50, 50);
  const u8 order[4] = {3, 1, 0, 2};
  for (u32 i = 0; i < 4; i++) ctx->speedOrder[i] = order[i];
  ctx->sideTimers[0] = ctx->sideTimers[1] = 0;
  ctx->spreadIndex = 0, ctx->moveStatus = 0, ctx->moveType = 0;
  ctx->attacker = 0;
}

// With both foes in range the order 3, 1, 0, 2 decides: 3 is taken while it stands, and 1 once 3
// has no HP. For a single target the choice counts first, and Follow Me or a faint can move it.
TEST_F(BattleTargets, TheMovesRangeTheChoiceAndFollowMePickTheDefender) {
  struct Case {
    const char *what;
    u16 range;
    u8 chosen;
    u8 fainted;  // a battler with no HP, 255 for none
    bool followMe;
    u32 want;
  } const cases[] = {
      {"a chosen foe", 0, 1, 255, false, 1},
      {"a fainted choice falls to the living foe", 0, 1, 1, false, 3},
      {"Follow Me takes a move aimed at the partner", 0, 2, 255, true, 3},
      {"both foes: the first in speed order that stands", 4, 1, 3, false, 1},
      {"both foes ignore Follow Me", 4, 1, 255, true, 3},
      {"every other battler", 8, 1, 255, false, 3},
      {"itself", 0x10, 1, 255, true, 0},
      {"the partner, standing or not", 0x100, 1, 2, true, 2},
      {"the chosen one of its own side", 0x200, 2, 255, true, 2},
      {"itself when that one has fainted", 0x200, 2, 2, false, 0},
  };
  InBattle(true, [&](BattleSystem *sys, BattleContext *ctx) {
    for (const Case &c : cases) {
      Four(ctx);
      SetMove(ctx, kMove, 40, 0, 0, 0, c.range);
      ctx->actions[0].target = c.chosen;
      if (c.fainted != 255) ctx->battlers[c.fainted].curHP = 0;
      if (c.followMe) ctx->sideTimers[1] = kFollowMeBy3;
      EXPECT_EQ(BattleSystem_Defender(sys, ctx, 0, kMove, FALSE, 0), c.want) << c.what;
    }
    // Move 0 leaves the range to the last argument. Battler 3 at index 0 has no HP, so battler 1
    // at index 1 is taken and the cursor stops at 2.
    Four(ctx);
    ctx->battlers[3].curHP = 0;
    EXPECT_EQ(BattleSystem_Defender(sys, ctx, 0, 0, FALSE, 4), 1u) << "the range given without a move";
    EXPECT_EQ(ctx->spreadIndex, 2u) << "the cursor is left after the second in speed order";
    // Battler 3 is still down from the check above, so this leaves the attacker without a standing
    // foe, for a chosen and for a random target alike.
    ctx->battlers[1].curHP = 0, ctx->actions[0].target = 1;
    EXPECT_EQ(BattleSystem_Defender(sys, ctx, 0, 0, FALSE, 0), (u32)BATTLE_NO_BATTLER) << "no foe stands";
    EXPECT_EQ(BattleSystem_Defender(sys, ctx, 0, 0, TRUE, 0), (u32)BATTLE_NO_BATTLER);
    // The seed varies the random pick, but with battler 1 down each outcome must come to 3.
    for (u32 seed = 0; seed < 8; seed++) {
      Four(ctx);
      sys->randState = seed;
      ctx->battlers[1].curHP = 0;
      EXPECT_EQ(BattleSystem_RandomOpponent(sys, ctx, 0), 3u) << "a fainted pick gives the other foe";
      EXPECT_EQ(BattleSystem_Defender(sys, ctx, 0, 0, TRUE, 0), 3u) << "a random target is a standing foe";
    }
  });
}

TEST_F(BattleTargets, ASingleBattleAimsAtTheOneFoe) {
  InBattle(false, [&](BattleSystem *sys, BattleContext *ctx) {
    Four(ctx);
    EXPECT_EQ(BattleSystem_Defender(sys, ctx, 0, 0, TRUE, 0), 1u);
    EXPECT_EQ(BattleSystem_Defender(sys, ctx, 0, 0, FALSE, 0x100), 0u) << "no partner: itself";
    // Four also gave battlers 2 and 3 HP, yet a single battle must not fall back on them: once
    // battler 1 is down there is no target.
    ctx->battlers[1].curHP = 0;
    EXPECT_EQ(BattleSystem_Defender(sys, ctx, 0, 0, TRUE, 2), (u32)BATTLE_NO_BATTLER);
  });
}

// Battler 2, the attacker's partner, has Lightning Rod: it draws the
// Electric move aimed at battler 1 and announces it once the move landed.
TEST_F(BattleTargets, LightningRodAndStormDrainDrawSingleTargetMoves) {
  InBattle(true, [&](BattleSystem *sys, BattleContext *ctx) {
    // `own` is the attacker's ability and `mark` the bit expected in the final defender's
    // actionInfo, 0x2 for Lightning Rod and 0x4 for Storm Drain. A mark of 0 means that nothing
    // was drawn and nothing may be announced.
    struct Case {
      const char *what;
      u32 type, ability, own, defender, want, mark;
    } const cases[] = {
        {"Lightning Rod on the partner", 13, 31, 1, 1, 2, 0x2},
        {"Storm Drain", 11, 114, 1, 1, 2, 0x4},
        {"the wrong type", 11, 31, 1, 1, 1, 0},
        {"Mold Breaker ignores it", 13, 31, 104, 1, 1, 0},
        {"already the defender: no mark", 13, 31, 1, 2, 2, 0},
    };
    for (const Case &c : cases) {
      Four(ctx);
      SetMove(ctx, kMove, 40, (u8)c.type, 1);
      ctx->battlers[2].ability = (u8)c.ability, ctx->battlers[0].ability = (u8)c.own;
      ctx->defender = c.defender;
      // The work is split in two: this call moves the defender and leaves the mark, and the
      // trigger later turns the mark into a script.
      BattleSystem_CheckRedirectionAbilities(sys, ctx, 0, kMove);
      EXPECT_EQ(ctx->defender, c.want) << c.what;
      EXPECT_EQ(ctx->actionInfo[c.want][0] & 0x6, c.mark) << c.what;
      // The trigger saves the current state as the one to resume after the script, so it has to be
      // known beforehand.
      ctx->controlState = BCS_TRY_MOVE;
      EXPECT_EQ(BattleSystem_TriggerRedirectionAbilities(sys, ctx), c.mark != 0) << c.what;
      if (c.mark) {
        // Archive and script number are compared as one value, archive 1 in the high half and
        // script 180 in the low half.
        EXPECT_EQ(ctx->scriptArchive << 16 | ctx->scriptId, 1u << 16 | 180u) << c.what;
        EXPECT_EQ(ctx->controlState, (u32)BCS_EXEC_SCRIPT);
        EXPECT_EQ(ctx->resumeState, (u32)BCS_TRY_MOVE);
        EXPECT_FALSE(BattleSystem_TriggerRedirectionAbilities(sys, ctx)) << "announced once";
      }
    }
    Four(ctx);
    SetMove(ctx, kMove, 40, 13, 1);
    ctx->battlers[2].ability = 31, ctx->defender = 1;
    ctx->sideTimers[1] = kFollowMeBy3;
    BattleSystem_CheckRedirectionAbilities(sys, ctx, 0, kMove);
    EXPECT_EQ(ctx->defender, 1u) << "Follow Me keeps the move";
    ctx->sideTimers[1] = 0;
    // With Follow Me gone the move is drawn to battler 2 and marked. Without this second call
    // there would be no mark, and the check on a missed move would pass for the wrong reason.
    BattleSystem_CheckRedirectionAbilities(sys, ctx, 0, kMove);
    ctx->moveStatus = 0x1;
    EXPECT_FALSE(BattleSystem_TriggerRedirectionAbilities(sys, ctx)) << "a missed move is not announced";
  });
}

// Steps `state` until the controller leaves it (scripts taken as ended at
// once); the subscripts it started.
std::vector<u32> Walk(BattleSystem *sys, BattleContext *ctx, void (*state)(BattleSystem *, BattleContext *), u32 self) {
  std::vector<u32> seen;
  // The bound keeps a state that never hands over from hanging the test.
  for (int guard = 0; guard < 40; guard++) {
    state(sys, ctx);
    // No script is run; control goes straight back to the resume state. Scripts from other
    // archives are passed over in the same way but not recorded.
    if (ctx->controlState == BCS_EXEC_SCRIPT) {
      if (ctx->scriptArchive == 1) seen.push_back(ctx->scriptId);
      ctx->controlState = ctx->resumeState;
    }
    if (ctx->controlState != self) break;
  }
  return seen;
}

// The fight command aims battler 0's Electric move at the chosen foe; the
// checks before the move hand it to the partner's Lightning Rod, which
// announces itself before the accuracy roll.
TEST_F(BattleTargets, TheTurnControllerHandsAnElectricMoveToLightningRod) {
  u32 aimed = 0, drawn = 0;
  std::vector<u32> announced;
  InBattle(true, [&](BattleSystem *sys, BattleContext *ctx) {
    Four(ctx);
    SetMove(ctx, kMove, 40, 13, 1);
    ctx->ai.moveTable[kMove].accuracy = 100;
    BattleVren &v = ctx->battlers[0];
    v.moves[0] = kMove, v.moves[1] = v.moves[2] = v.moves[3] = 0, v.pp[0] = 10;
    ctx->battlers[2].ability = 31;
    ctx->actions[0].target = 1, ctx->actions[0].input = 1, ctx->actions[0].choice = 1;
    ctx->chosenSlot[0] = 0, ctx->chosenMove[0] = kMove;
    // Puts battler 0 in the slot of the current action, whatever actionIndex is at this point.
    ctx->actionOrder[ctx->actionIndex & 3] = 0;
    // Both states go through their checks by these step counters, so a leftover value would start
    // them partway and could skip the redirection.
    ctx->checkSkip = 0, ctx->beforeMoveStep = ctx->tryMoveStep = ctx->disruptionStep = 0;
    ctx->moveFailFlags[0] = 0;
    BattleControllerPlayer_FightCommand(sys, ctx);
    // The defender is read between the states because BeforeMove overwrites it: 1 as aimed, 2 once
    // drawn.
    aimed = ctx->defender;
    Walk(sys, ctx, BattleControllerPlayer_BeforeMove, BCS_BEFORE_MOVE);
    drawn = ctx->defender;
    announced = Walk(sys, ctx, BattleControllerPlayer_TryMove, BCS_TRY_MOVE);
  });
  EXPECT_EQ(aimed, 1u);
  EXPECT_EQ(drawn, 2u);
  // front() on an empty vector is undefined, so the test has to stop here if no script was
  // started.
  ASSERT_FALSE(announced.empty());
  EXPECT_EQ(announced.front(), 180u);
}

TEST_F(BattleTargets, TypesSettledInBattle) {
  InBattle(true, [&](BattleSystem *sys, BattleContext *ctx) {
    Four(ctx);
    BattleVren &v = ctx->battlers[0];
    u32 odd = 0, even = 0;
    // Six values of five bits each are packed into one word. Hidden Power's type comes from their
    // lowest bits: all set give 63 * 15 / 63 = 15, the last type in its list, and all clear give
    // 0, the first.
    for (u32 k = 0; k < 6; k++) odd |= 31u << (5 * k), even |= 30u << (5 * k);
    v.ivs = odd;
    EXPECT_EQ(CalcMoveType(sys, ctx, 0, 237), 17u) << "Hidden Power, all values odd";
    v.ivs = even;
    EXPECT_EQ(CalcMoveType(sys, ctx, 0, 237), 1u) << "Hidden Power, all values even";
    ctx->fieldFlags = 0x8000;
    EXPECT_EQ(CalcMoveType(sys, ctx, 0, 311), 0u) << "Weather Ball in fog alone";
    ctx->fieldFlags = 0xC3;
    EXPECT_EQ(CalcMoveType(sys, ctx, 0, 311), 15u) << "hail before rain";
    // The weather flags stay at 0xC3, so only the ability on battler 3 can bring Weather Ball back
    // to type 0.
    ctx->battlers[3].ability = 13;
    EXPECT_EQ(CalcMoveType(sys, ctx, 0, 311), 0u) << "Cloud Nine";
    Hold(ctx, 0, 126);
    EXPECT_EQ(CalcMoveType(sys, ctx, 0, 449), 10u) << "Judgment by its plate";
    Hold(ctx, 0, 125);
    EXPECT_EQ(CalcMoveType(sys, ctx, 0, 449), 0u) << "Judgment with another item";
    EXPECT_EQ(CalcMoveType(sys, ctx, 0, kMove), 0u);
    v.heldItem = 0;
  });
}

}  // namespace f_battle_targets_test

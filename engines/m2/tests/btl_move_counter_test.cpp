// Counter-attacks, stored damage and self-sacrifice moves through the real
// flow: which hits the counters answer and whom they strike, Revenge's
// doubling, Bide's storing and release, Pain Split and the self-fainting
// moves.
#include <gtest/gtest.h>

#include "move_rules_rig.h"

#include "m2/btl_calc.h"
#include "m2/btl_condition.h"
#include "m2/btl_move_counter.h"
#include "m2/btl_svflow.h"
#include "m2/btl_svflow_services.h"

namespace btl_move_counter_test {

using namespace moverules;

// Most tests here put a move's handlers on the lead with Use, write the hits it took straight into
// its damage records, and raise one event at a time to ask for the fail cause, the target or the
// fixed damage. That splits a counter into separate questions which a real turn would ask in
// sequence. Bide keeps its stored damage between events, so its tests depend on the order of the
// calls. The last test plays a real turn, where the record comes from an actual hit.
enum : u32 {
  ROW_COUNTER = 110, ROW_MIRROR_COAT = 111, ROW_METAL_BURST = 112, ROW_REVENGE = 113, ROW_PAIN_SPLIT = 117,
  ROW_JUMP_KICK = 136, ROW_BIDE = 168, ROW_EXPLOSION = 188, ROW_FINAL_GAMBIT = 238,
  PHYSICAL = 280, SPECIAL = 281,  // the kit's physical and special moves
  RESERVE_FOE = 13, NONE = 31, FAIL_PLAIN = 26,
  MOVE_EFFECT_ENABLED = 0x01,  // the move effect state's flag: the animation counts as played
};

class MoveCounter : public MoveRig {
 protected:
  // Adds a record only; the creature's HP stay as they are. The position is stored next to the
  // attacker because the attacker may have left the field by the time it is answered.
  void Hit(u32 id, u32 attacker, u32 pos, u32 move, u32 damage) {
    BattleVrenDamageRecord r{};
    r.move = (u16)move;
    r.damage = (u16)damage;
    r.attackerId = (u8)attacker;
    r.attackerPos = (u8)pos;
    BattleVren_AddDamageRecord(V(id), &r);
  }
  s32 FailCause() {
    return Raise(EVENT_CHECK_MOVE_FAIL, {{VAR_VREN_ID, LEAD}, {VAR_FAIL_CAUSE, 0}}, {VAR_FAIL_CAUSE})[0];
  }
  // The defender goes in as NONE, so an id that comes back was chosen by a handler.
  s32 Target() {
    return Raise(EVENT_DECIDE_MOVE_TARGET, {{VAR_ATTACKER_ID, LEAD}, {VAR_DEFENDER_ID, NONE}}, {VAR_DEFENDER_ID})[0];
  }
  s32 Fixed() { return Raise(EVENT_FIXED_DAMAGE, {{VAR_ATTACKER_ID, LEAD}, {VAR_FIXED_DAMAGE, 0}}, {VAR_FIXED_DAMAGE})[0]; }
  // Keeps the order in which the commands were issued. Each logged entry begins with the common
  // header, which is enough to tell its type.
  std::vector<u32> PoppedTypes() {
    std::vector<u32> out;
    for (const auto &r : effectlog::Popped())
      out.push_back(BtlHandlerWork_Type(reinterpret_cast<const BtlHandlerWorkHeader *>(r.data())));
    return out;
  }
  s32 Hp(u32 id) { return GetBattleVrenStat(V(id), BVAL_HP); }
};

TEST_F(MoveCounter, EachCounterAnswersItsOwnCategoryFromTheOtherSide) {
  struct Case {
    u32 row, attacker, move, damage;
    s32 fixed;  // 0: the move fails
  } cases[] = {
      {ROW_COUNTER, FOE, PHYSICAL, 75, 150},     {ROW_COUNTER, FOE, SPECIAL, 75, 0},
      {ROW_COUNTER, 1, PHYSICAL, 75, 0},         // a partner's hit
      {ROW_MIRROR_COAT, FOE, SPECIAL, 75, 150}, {ROW_MIRROR_COAT, FOE, PHYSICAL, 75, 0},
      {ROW_METAL_BURST, FOE, PHYSICAL, 75, 112}, {ROW_METAL_BURST, FOE, SPECIAL, 75, 112},  // 75 x 1.5 rounds down
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "row " << c.row << ", move " << c.move << " from " << c.attacker);
    // A new battle drops the hit and the handlers of the case before; otherwise the check for no
    // hit yet would find an old record.
    Start({{1, 40}}, {{3, 40}});
    Use(LEAD, c.row);
    EXPECT_EQ(FailCause(), (s32)FAIL_PLAIN) << "no hit yet";
    Hit(LEAD, c.attacker, 1, c.move, c.damage);
    // The two answers must agree: where the fixed damage is 0, the move has to fail as well. A
    // physical hit of 75 gives Counter 150.
    EXPECT_EQ(FailCause(), c.fixed ? 0 : (s32)FAIL_PLAIN);
    EXPECT_EQ(Fixed(), c.fixed);
  }
}

TEST_F(MoveCounter, ACounterStrikesWhereTheGoneAttackerStood) {
  Use(LEAD, ROW_COUNTER);
  // The attacker is a reserve that is no longer out, but it struck from position 1, where FOE now
  // stands.
  Hit(LEAD, RESERVE_FOE, 1, PHYSICAL, 40);
  EXPECT_EQ(Target(), (s32)FOE) << "whoever stands at its old position";
  Start({{1, 40}}, {{3, 40}});
  Use(LEAD, ROW_COUNTER);
  Hit(LEAD, RESERVE_FOE, 5, PHYSICAL, 40);
  EXPECT_EQ(Target(), (s32)FOE) << "its position empty: the user's default single target";
  Hit(LEAD, FOE, 1, PHYSICAL, 40);
  EXPECT_EQ(Target(), (s32)FOE);
}

TEST_F(MoveCounter, RevengeDoublesOnlyForAHitThatDidDamage) {
  Use(LEAD, ROW_REVENGE);
  const auto power = [&] {
    return Raise(EVENT_MOVE_BASE_POWER, {{VAR_ATTACKER_ID, LEAD}, {VAR_DEFENDER_ID, FOE}, {VAR_MOVE_POWER, 60}},
                 {VAR_MOVE_POWER})[0];
  };
  EXPECT_EQ(power(), 60);
  // Being hit is not enough: this record exists, but its damage is 0, so the power stays at 60.
  Hit(LEAD, FOE, 1, PHYSICAL, 0);
  EXPECT_EQ(power(), 60) << "a hit of 0";
  Hit(LEAD, FOE, 1, PHYSICAL, 9);
  EXPECT_EQ(power(), 120);
}

TEST_F(MoveCounter, PainSplitSharesTheHitPointsThenChecksItems) {
  // An odd total shows the rounding: 101 + 50 = 151, and half of it rounded down is 75 for each.
  // One point is lost.
  V(LEAD)->hp = 101;
  V(FOE)->hp = 50;
  Use(LEAD, ROW_PAIN_SPLIT);
  Raise(EVENT_UNCATEGORIZED_MOVE, {{VAR_ATTACKER_ID, LEAD}, {VAR_TARGET_COUNT, 1}, {VAR_TARGET_ID_1, FOE}});
  EXPECT_EQ(Hp(LEAD), 75);
  EXPECT_EQ(Hp(FOE), 75);
  // The items are checked only after both HP have changed and the message was shown, so they see
  // the new values.
  EXPECT_EQ(PoppedTypes(), (std::vector<u32>{EFFCMD_CHANGE_HP, EFFCMD_MESSAGE, EFFCMD_CHECK_HELD_ITEM,
                                             EFFCMD_CHECK_HELD_ITEM}));
  auto checks = Popped<BtlEffCheckHeldItem>(EFFCMD_CHECK_HELD_ITEM);
  ASSERT_EQ(checks.size(), 2u);
  EXPECT_EQ(checks[0].target, LEAD);
  EXPECT_EQ(checks[1].target, FOE);
}

TEST_F(MoveCounter, SelfSacrificeFaintsTheUserOnce) {
  Use(LEAD, ROW_EXPLOSION);
  Raise(EVENT_MOVE_EXECUTE_START, {{VAR_VREN_ID, LEAD}});
  EXPECT_NE(F()->moveEffectState->flags & MOVE_EFFECT_ENABLED, 0u) << "its animation counts with no target";
  Raise(EVENT_DAMAGE_DETERMINE, {{VAR_ATTACKER_ID, LEAD}});
  EXPECT_TRUE(IsFainted(V(LEAD))) << "once its damage is determined";
  // Remembers the commands after the first faint. The end event must leave this list as it is,
  // since the user is already down.
  const std::vector<flowrig::Cmd> afterHit = Cmds();
  Raise(EVENT_MOVE_EXECUTE_END, {{VAR_VREN_ID, LEAD}});
  EXPECT_EQ(Cmds(), afterHit) << "the end adds no second faint";

  Start({{1, 40}}, {{3, 40}});
  Use(LEAD, ROW_EXPLOSION);
  // No damage event came before this one, so the faint has to come from the end of the move.
  Raise(EVENT_MOVE_EXECUTE_END, {{VAR_VREN_ID, LEAD}});
  EXPECT_TRUE(IsFainted(V(LEAD))) << "every target protected or gone: the end faints it";

  Start({{1, 40}}, {{3, 40}});
  V(LEAD)->hp = 37;
  Use(LEAD, ROW_FINAL_GAMBIT);
  // Final Gambit deals the user's current HP, here the 37 set above.
  EXPECT_EQ(Fixed(), 37);
}

TEST_F(MoveCounter, AJumpKickThatMissesCostsHalfItsUsersMaximum) {
  Use(LEAD, ROW_JUMP_KICK);
  Raise(EVENT_MOVE_EXECUTE_NO_EFFECT, {{VAR_VREN_ID, LEAD}});
  auto crash = Popped<BtlEffDamage>(EFFCMD_DAMAGE);
  ASSERT_EQ(crash.size(), 1u);
  EXPECT_EQ(crash[0].target, LEAD);
  // The crash is taken from the user's maximum HP, not from what it has left or from the damage
  // the kick would have done.
  EXPECT_EQ(crash[0].amount, DivideMaxHPZeroCheck(V(LEAD), 2));
}

class Bide : public MoveCounter {
 protected:
  void SetUp() override {
    MoveCounter::SetUp();
    Use(LEAD, ROW_BIDE);
  }
  // An answer of 2 plays only the animation, as while storing; 0 leaves the normal execution
  // alone, which is the release.
  s32 Override() {
    return Raise(EVENT_MOVE_EXECUTE_START, {{VAR_VREN_ID, LEAD}, {VAR_MOVE_EXECUTE_OVERRIDE, 0}},
                 {VAR_MOVE_EXECUTE_OVERRIDE})[0];
  }
  // Tells the handlers about damage without lowering HP or adding a damage record. The amount Bide
  // stores and the attacker it looks for therefore come from two different calls, this one and
  // Hit.
  void Damage(u32 amount, s32 substitute = 0) {
    Raise(EVENT_DAMAGE_REACTION_1,
          {{VAR_DEFENDER_ID, LEAD}, {VAR_DAMAGE, (s32)amount}, {VAR_SUBSTITUTE_HIT_FLAG, substitute}});
  }
};

TEST_F(Bide, ReleasesTwiceWhatItStoredOnTheThirdUse) {
  EXPECT_EQ(Override(), 2) << "first use: only its animation";
  ASSERT_EQ(Popped<BtlEffAddCondition>(EFFCMD_ADD_CONDITION).size(), 1u);
  EXPECT_EQ(Popped<BtlEffAddCondition>(EFFCMD_ADD_CONDITION)[0].condition, (u32)COND_MOVE_LOCK);
  Damage(30);
  Damage(99, 1);  // a substitute's hit is not stored
  EXPECT_EQ(Override(), 2);
  Damage(20);
  // Gives the release someone to strike. Its 20 is not added to the store, which already has this
  // hit from the call before.
  Hit(LEAD, FOE, 1, PHYSICAL, 20);
  EXPECT_EQ(Override(), 0) << "third use: the release";
  EXPECT_EQ(Target(), (s32)FOE);
  EXPECT_EQ(FailCause(), 0);
  // The store holds 30 + 20 = 50 and pays back double, 100. Had the substitute's 99 counted, it
  // would be 298.
  EXPECT_EQ(Fixed(), 100);
  EXPECT_EQ(Popped<BtlEffCureCondition>(EFFCMD_CURE_CONDITION).size(), 1u) << "the lock ends";
}

TEST_F(Bide, FailsWithNothingStoredAndPicksNoOneFromAnEmptySide) {
  Override();
  Override();
  Damage(12, 1);
  Override();
  // The target is asked for and its answer ignored, to keep the order of the release test:
  // execute, target, fail check.
  Target();
  EXPECT_EQ(FailCause(), (s32)FAIL_PLAIN) << "only a substitute was hit";

  Hit(LEAD, RESERVE_FOE, 1, PHYSICAL, 10);
  // With the recorded attacker in reserve and FOE at 0 HP, nobody on the other side is left to
  // choose.
  HPZero(V(FOE));
  EXPECT_EQ(GetBideTargetID(F(), LEAD), NONE) << "the attacker gone and no live opponent";
}

TEST_F(Bide, TheGoneAttackersPlaceGoesToALiveOpponent) {
  EXPECT_EQ(GetBideTargetID(F(), LEAD), NONE) << "never hit";
  Hit(LEAD, RESERVE_FOE, 1, PHYSICAL, 10);
  EXPECT_EQ(GetBideTargetID(F(), LEAD), FOE);
}

class MoveCounterBattle : public MoveBattle {};

// Through a turn: the slower lead's Counter returns twice the physical hit
// it took from the foe.
TEST_F(MoveCounterBattle, CounterReturnsTwiceThePhysicalHitTaken) {
  enum : u32 { KIT_MOVE = 32 };
  RowHolds(ROW_COUNTER, KIT_MOVE);
  Make(KIT_MOVE, PHYSICAL);
  BtlServerFlow_StartBattle(flow_);
  // The slowest speed makes the foe strike first; Counter needs that hit on record when its turn
  // comes.
  V(LEAD_ID)->speed = 1;
  const s32 lead = GetBattleVrenStat(V(LEAD_ID), BVAL_HP), foe = GetBattleVrenStat(V(FOE_ID), BVAL_HP);
  Turn(KIT_MOVE, PHYSICAL);
  const s32 taken = lead - GetBattleVrenStat(V(LEAD_ID), BVAL_HP);
  // Without damage taken, the last check would compare 0 with 0 and pass for nothing; a fainted
  // lead could not answer at all.
  ASSERT_GT(taken, 0);
  ASSERT_FALSE(IsFainted(V(LEAD_ID)));
  // The foe can't lose more than it had, so twice the hit is capped at its HP from before the
  // turn.
  EXPECT_EQ(foe - GetBattleVrenStat(V(FOE_ID), BVAL_HP), std::min<s32>(2 * taken, foe));
}

} // namespace btl_move_counter_test

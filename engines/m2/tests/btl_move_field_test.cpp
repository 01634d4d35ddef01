// Field and side effect moves through real turns: a room lasts five turns
// and a second use ends it; the sports end when their user leaves; Lucky
// Chant and the guards lay their effect on the user's side, the guards
// growing the protection chain only when placed; Defog lowers evasion past
// no substitute and clears the target's side either way; Brick Break breaks
// the screens of the side it hit after passing over them while its damage
// is worked out; Rapid Spin frees its user and clears its own side's hazards.
#include "move_effect_rig.h"

#include <tuple>

#include "m2/btl_condition.h"
#include "m2/btl_field.h"
#include "m2/btl_side_effect.h"

namespace btl_move_field_test {

using namespace moveeffect;

// Rows of the move table. The tests that play whole turns turn a row into a move id with
// RowMove(); the handler tests attach the row directly with Use().
enum : u32 {
  ROW_DEFOG = 138, ROW_BRICK_BREAK = 139, ROW_TRICK_ROOM = 140, ROW_WATER_SPORT = 141, ROW_MUD_SPORT = 142,
  ROW_RAPID_SPIN = 184, ROW_LUCKY_CHANT = 198, ROW_WIDE_GUARD = 214, ROW_WONDER_ROOM = 221, ROW_MAGIC_ROOM = 222,
  ROW_QUICK_GUARD = 242,
};

class FieldMoves : public EffectBattle {
 protected:
  // Length of the creature's run of protecting moves, which a guard lengthens when it takes hold.
  u32 Chain(u32 id) { return GetConditionCount(V(id), COUNTER_PROTECT_CHAIN); }
};

TEST_F(FieldMoves, ARoomLastsFiveTurnsAndASecondUseEndsIt) {
  // namesUser tells the message that carries the user as its argument from those that carry none.
  // endMessage is the line said when the room is taken down.
  struct Case {
    u32 row, effect;
    s16 message;
    bool namesUser;
    u32 endMessage;
  } cases[] = {
      {ROW_TRICK_ROOM, FIELD_TRICK_ROOM, 857, true, 116},
      {ROW_WONDER_ROOM, FIELD_WONDER_ROOM, 178, false, 179},
      {ROW_MAGIC_ROOM, FIELD_MAGIC_ROOM, 180, false, 181},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(::testing::Message() << "row " << c.row);
    const u32 move = RowMove(c.row);
    Begin({{{move, STATUS}, 64, 30}}, {{{STATUS}}});
    Moves(move, STATUS);
    const auto adds = Popped<BtlEffAddFieldEffect>(EFFCMD_ADD_FIELD_EFFECT);
    ASSERT_EQ(adds.size(), 1u);
    EXPECT_EQ(adds[0].effect, c.effect);
    // The period is checked in the command itself, so the test needn't play five turns to see it.
    EXPECT_EQ(adds[0].value, SetConditionTurns(5));
    EXPECT_EQ(adds[0].message.id, c.message);
    // Bits 8 to 14 of the message kind hold the number of arguments, and args[0] is looked at just
    // when there is one.
    EXPECT_EQ((adds[0].message.kind >> 8) & 0x7F, c.namesUser ? 1u : 0u);
    if (c.namesUser) {
      EXPECT_EQ(adds[0].message.args[0], LEAD);
    }
    EXPECT_TRUE(IsFieldEffectActive(c.effect));
    EXPECT_EQ(Said((u32)c.message), 1u);

    // The second use comes on the very next turn, long before the five turns are over, so the
    // removal can't come from the period running out. The log covers the latest turn alone, which
    // is why the opening message now counts 0.
    Moves(move, STATUS);
    EXPECT_TRUE(Popped<BtlEffAddFieldEffect>(EFFCMD_ADD_FIELD_EFFECT).empty()) << "no new period";
    EXPECT_EQ(Popped<BtlEffRemoveFieldEffect>(EFFCMD_REMOVE_FIELD_EFFECT).size(), 1u);
    EXPECT_FALSE(IsFieldEffectActive(c.effect));
    EXPECT_EQ(Said(c.endMessage), 1u);
    EXPECT_EQ(Said((u32)c.message), 0u);
  }
}

TEST_F(FieldMoves, ASportLastsUntilItsUserLeaves) {
  for (auto [row, effect, message] : {std::tuple{ROW_WATER_SPORT, FIELD_WATER_SPORT, 114u},
                                      std::tuple{ROW_MUD_SPORT, FIELD_MUD_SPORT, 115u}}) {
    SCOPED_TRACE(::testing::Message() << "row " << row);
    const u32 move = RowMove(row);
    // The lead's side needs a second member here, as the end of the sport is brought about by a
    // switch.
    Begin({{{move, STATUS}, 64, 30}, {{STATUS}}}, {{{STATUS}}});
    Moves(move, STATUS);
    const auto adds = Popped<BtlEffAddFieldEffect>(EFFCMD_ADD_FIELD_EFFECT);
    ASSERT_EQ(adds.size(), 1u);
    // The value ties the effect to the lead's id in place of a number of turns, so it has to go
    // when that creature leaves the field.
    EXPECT_EQ(adds[0].value, MakeConditionDependVosk(LEAD));
    EXPECT_EQ(Said(message), 1u);
    // A turn in which nobody uses the sport: the effect must outlast it without being renewed.
    Moves(STATUS, STATUS);
    EXPECT_TRUE(IsFieldEffectActive(effect)) << "it has no count of turns";
    Act(Change(0, 1), Fight(STATUS, LEAD_POS));
    EXPECT_FALSE(InBattle(LEAD));
    EXPECT_FALSE(IsFieldEffectActive(effect));
  }
}

TEST_F(FieldMoves, SideMovesLayTheirEffectAndTheGuardsGrowTheChainOnlyWhenPlaced) {
  // alreadySet marks the cases where the side holds the effect before the move is used, so that
  // placing it fails. The guards appear both ways, since their chain depends on that outcome.
  struct Case {
    u32 row, effect, turns;
    s16 message;
    bool guard, alreadySet;
  } cases[] = {
      {ROW_LUCKY_CHANT, SIDE_LUCKY_CHANT, 5, 144, false, false},
      {ROW_WIDE_GUARD, SIDE_WIDE_GUARD, 1, 160, true, false},
      {ROW_QUICK_GUARD, SIDE_QUICK_GUARD, 1, 162, true, false},
      {ROW_WIDE_GUARD, SIDE_WIDE_GUARD, 1, 160, true, true},
      {ROW_QUICK_GUARD, SIDE_QUICK_GUARD, 1, 162, true, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(::testing::Message() << "row " << c.row << (c.alreadySet ? ", the side holding it" : ""));
    const u32 move = RowMove(c.row);
    Begin({{{move, STATUS}, 64, 30}}, {{{STATUS}}});
    if (c.alreadySet) {
      // A permanent effect can't run out before the guard is used, so the guard is sure to meet
      // it.
      ASSERT_NE(SideEffectEventAdd(0, c.effect, MakeConditionPermanent()), nullptr);
    }
    Moves(move, STATUS);
    const auto adds = Popped<BtlEffAddSideEffect>(EFFCMD_ADD_SIDE_EFFECT);
    // The command is sent even when the side already holds the effect. What the failure changes is
    // what follows: no message is said and the chain stays at 0.
    ASSERT_EQ(adds.size(), 1u);
    EXPECT_EQ(adds[0].effect, c.effect);
    EXPECT_EQ(adds[0].side, 0u);
    EXPECT_EQ(adds[0].value, SetConditionTurns(c.turns));
    EXPECT_EQ(adds[0].message.id, c.message);
    EXPECT_EQ(Said((u32)c.message), c.alreadySet ? 0u : 1u);
    // A guard is laid for a single turn and can't be looked for once the turn is over, so its
    // success is read from the chain. Lucky Chant still has turns left and is checked on the side
    // itself.
    if (c.guard) {
      EXPECT_EQ(Chain(LEAD), c.alreadySet ? 0u : 1u);
    } else {
      EXPECT_TRUE(IsSideEffectSet(0, c.effect));
    }
    EXPECT_FALSE(IsSideEffectSet(1, c.effect));
  }
}

TEST_F(FieldMoves, DefogPassesASubstituteWithoutLoweringEvasionAndClearsTheTargetsSide) {
  const u32 move = RowMove(ROW_DEFOG);
  for (bool substitute : {false, true}) {
    SCOPED_TRACE(substitute ? "behind a substitute" : "no substitute");
    Begin({{{move}, 64, 30}}, {{{STATUS}}});
    // A screen and two hazards, to show that both sorts are cleared from the target's side. The
    // Reflect on side 0 is there to show that the clearing doesn't reach the user's side.
    for (u32 e : {(u32)SIDE_REFLECT, (u32)SIDE_SPIKES, (u32)SIDE_STEALTH_ROCK})
      ASSERT_NE(SideEffectEventAdd(1, e, MakeConditionPermanent()), nullptr);
    ASSERT_NE(SideEffectEventAdd(0, SIDE_REFLECT, MakeConditionPermanent()), nullptr);
    // Any substitute HP above 0 puts the foe behind one; the amount plays no part, as Defog deals
    // no damage.
    if (substitute) BattleVren_SetSubstituteHP(V(FOE), 16);
    Moves(move, STATUS);
    const auto stats = Popped<BtlEffStatChange>(EFFCMD_STAT_CHANGE);
    // Behind a substitute no stat command is sent at all, not even one of 0 stages. The clearing
    // below is checked in both runs, because it must not depend on the evasion drop.
    if (substitute) {
      EXPECT_TRUE(stats.empty());
    } else {
      ASSERT_EQ(stats.size(), 1u);
      EXPECT_EQ(stats[0].stat, (u32)STAT_EVASION);
      EXPECT_EQ(stats[0].stages, -1);
      EXPECT_EQ(stats[0].ids[0], FOE);
    }
    for (u32 e : {(u32)SIDE_REFLECT, (u32)SIDE_SPIKES, (u32)SIDE_STEALTH_ROCK}) EXPECT_FALSE(IsSideEffectSet(1, e)) << e;
    EXPECT_TRUE(IsSideEffectSet(0, SIDE_REFLECT)) << "the user's own side keeps its screen";
  }
}

TEST_F(FieldMoves, BrickBreakBreaksTheScreensOnlyOnTheSideItHit) {
  const u32 move = RowMove(ROW_BRICK_BREAK);
  for (bool screens : {false, true}) {
    SCOPED_TRACE(screens ? "screens up" : "no screens");
    Begin({{{move}, 64, 30}}, {{{STATUS}}});
    if (screens) {
      // Both sides get both screens, so a removal aimed at the wrong side would show up in the
      // checks below.
      for (u32 side : {0u, 1u}) {
        ASSERT_NE(SideEffectEventAdd(side, SIDE_REFLECT, SetConditionTurns(5)), nullptr);
        ASSERT_NE(SideEffectEventAdd(side, SIDE_LIGHT_SCREEN, SetConditionTurns(5)), nullptr);
      }
    }
    Moves(move, STATUS);
    EXPECT_LT(HP(FOE), 64u);
    const auto breaks = Popped<BtlEffSetMoveEffectIndex>(EFFCMD_SET_MOVE_EFFECT_INDEX);
    // One break and one removal cover the two screens together. Without screens neither command
    // may appear, so the plain hit keeps its usual animation. The assertion also guards the use of
    // breaks[0] below.
    ASSERT_EQ(breaks.size(), screens ? 1u : 0u);
    EXPECT_EQ(Popped<BtlEffRemoveSideEffects>(EFFCMD_REMOVE_SIDE_EFFECTS).size(), screens ? 1u : 0u);
    if (screens) {
      EXPECT_EQ(breaks[0].index, 1u) << "the breaking animation";
      EXPECT_FALSE(IsSideEffectSet(1, SIDE_REFLECT));
      EXPECT_FALSE(IsSideEffectSet(1, SIDE_LIGHT_SCREEN));
      EXPECT_TRUE(IsSideEffectSet(0, SIDE_REFLECT)) << "its user's side keeps them";
      EXPECT_TRUE(IsSideEffectSet(0, SIDE_LIGHT_SCREEN));
    }
  }
}

// Raises single events against an attached handler instead of playing turns, so a test can look
// between two steps of one move.
class FieldHandlers : public EffectRig {
 protected:
  // The side effects have to be reset as well, or the Spikes that one case lays on side 1 would
  // still be there in the next.
  void Restart() {
    EffectRig::Restart();
    SideEffectsInit();
  }
};

TEST_F(FieldHandlers, RapidSpinFreesItsUserAndClearsOnlyTheHazardsOnItsSide) {
  // Together the cases cover two hazards under one removal, a single hazard, and a user with
  // nothing to shed, where no command may be sent.
  struct Case {
    const char *what;
    std::vector<u32> hazards;
    bool seeded, bound;
  } cases[] = {
      {"seeded and bound, two hazards", {SIDE_SPIKES, SIDE_STEALTH_ROCK}, true, true},
      {"bound, toxic spikes", {SIDE_TOXIC_SPIKES}, false, true},
      {"nothing to clear", {}, false, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Restart();
    Use(LEAD, ROW_RAPID_SPIN);
    if (c.seeded) SetMoveCondition(V(LEAD), COND_LEECH_SEED, MakeConditionParamPermanent(FOE_POS));
    if (c.bound) SetMoveCondition(V(LEAD), COND_BIND, SetConditionTurns(4));
    for (u32 e : c.hazards) ASSERT_NE(SideEffectEventAdd(0, e, MakeConditionPermanent()), nullptr);
    // Laid on the foe's side in every case, including the one with nothing to clear, to show that
    // the removal stays on the user's side.
    ASSERT_NE(SideEffectEventAdd(1, SIDE_SPIKES, MakeConditionPermanent()), nullptr);
    Raise(EVENT_DAMAGE_PROCESS_END_HIT_1, {{VAR_ATTACKER_ID, LEAD}, {VAR_TARGET_COUNT, 1}, {VAR_TARGET_ID_1, FOE}});
    EXPECT_FALSE(CheckCondition(V(LEAD), COND_LEECH_SEED));
    EXPECT_FALSE(CheckCondition(V(LEAD), COND_BIND));
    // Each condition has a cure command of its own, so the two flags add up to the number
    // expected: 2, 1 and 0 over the three cases.
    EXPECT_EQ(Popped<BtlEffCureCondition>(EFFCMD_CURE_CONDITION).size(), (size_t)(c.seeded + c.bound));
    const auto removals = Popped<BtlEffRemoveSideEffects>(EFFCMD_REMOVE_SIDE_EFFECTS);
    ASSERT_EQ(removals.size(), c.hazards.empty() ? 0u : 1u) << "one removal of those set, none of nothing";
    if (!c.hazards.empty()) {
      EXPECT_EQ(removals[0].side, 0u);
      // The flags must match the hazards exactly. With Spikes and Stealth Rock laid, their two
      // flags are set and the one for Toxic Spikes is not, so a removal that names all three
      // whatever is there would fail.
      for (u32 e : {(u32)SIDE_SPIKES, (u32)SIDE_TOXIC_SPIKES, (u32)SIDE_STEALTH_ROCK})
        EXPECT_EQ(BattleHandler_IsFlagSet(removals[0].flags, e) != 0,
                  std::find(c.hazards.begin(), c.hazards.end(), e) != c.hazards.end())
            << e;
    }
    for (u32 e : c.hazards) EXPECT_FALSE(IsSideEffectSet(0, e)) << e;
    EXPECT_TRUE(IsSideEffectSet(1, SIDE_SPIKES)) << "the other side keeps its hazard";
    // Another attacker's hit sets nothing off.
    effectlog::Popped().clear();
    // The handler belongs to the lead, which is the target this time. The log was emptied just
    // before, so a single command here would be its doing.
    Raise(EVENT_DAMAGE_PROCESS_END_HIT_1, {{VAR_ATTACKER_ID, FOE}, {VAR_TARGET_COUNT, 1}, {VAR_TARGET_ID_1, LEAD}});
    EXPECT_EQ(PoppedCount(), 0u);
  }
}

TEST_F(FieldHandlers, BrickBreakPassesOverTheScreensOnlyWhileItsDamageIsWorkedOut) {
  Restart();
  Use(LEAD, ROW_BRICK_BREAK);
  ASSERT_NE(SideEffectEventAdd(1, SIDE_REFLECT, SetConditionTurns(5)), nullptr);
  // Safeguard is a second effect on the same side, used below to show that the lead's damage
  // process silences the screens and not the whole side.
  ASSERT_NE(SideEffectEventAdd(1, SIDE_SAFEGUARD, SetConditionTurns(5)), nullptr);
  // Runs the damage step for a hit by the lead on the foe and returns the factor: 4096 is full
  // damage and 2048 is half. The critical flag is 0 because a critical hit would pass the screen
  // by itself and hide what the handler does.
  const auto ratio = [&] {
    return effectlog::Raise(F(), EVENT_DAMAGE_PROCESS,
                            {{VAR_ATTACKER_ID, LEAD}, {VAR_DEFENDER_ID, FOE}, {VAR_MOVE_CATEGORY, 1}, {VAR_CRITICAL_FLAG, 0}},
                            {VAR_RATIO}, {VAR_RATIO})[0];
  };
  EXPECT_EQ(ratio(), 2048) << "before the damage process: the screen halves";
  Raise(EVENT_DAMAGE_PROCESS_START, {{VAR_ATTACKER_ID, FOE}});
  EXPECT_EQ(ratio(), 2048) << "another attacker's process";
  // From this event until the end event the Reflect stays in place but doesn't answer, so the
  // factor goes from 2048 to 4096 without the screen being removed.
  Raise(EVENT_DAMAGE_PROCESS_START, {{VAR_ATTACKER_ID, LEAD}});
  EXPECT_EQ(ratio(), 4096);
  // The other side effects still answer.
  EXPECT_EQ(RaiseOnce(EVENT_MOVE_CONDITION_CHECK_FAIL,
                      {{VAR_ATTACKER_ID, LEAD}, {VAR_DEFENDER_ID, FOE}, {VAR_CONDITION_ID, COND_PARALYSIS}}, VAR_FAIL_FLAG),
            1);
  // The end event must wake the screens again; otherwise a Reflect that is still standing would
  // stop halving the hits that come later.
  Raise(EVENT_DAMAGE_PROCESS_END, {{VAR_ATTACKER_ID, LEAD}});
  EXPECT_EQ(ratio(), 2048);
}

} // namespace btl_move_field_test

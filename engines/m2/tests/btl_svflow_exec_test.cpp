// Move execution: the accuracy rule by stage table (a zero denominator
// divides as the handheld does), effectiveness over both types with its
// immunity messages, the hit counters, and the targets execution prunes;
// and the event variables its checks read back: the four kinds, frames that
// hide and restore the outer event's, and a stack that does not overflow.
#include "btl_move_fixture.h"

namespace m2exec {

using namespace m2move;

// Runs the steps between choosing a move and its effect: the hit check, the type verdict, the
// pruning of targets and the frames that shelter a move from an interrupting one. The tests edit
// move data and the stage table in place, start a battle and read back messages, HP and counters.
// Draw foretells the flow's rolls from the same seed, so an equal next value from Draw and
// BattleRandom shows that both made the same number of draws. The second half tests the stack of
// event variables on its own, without a battle.
enum : u32 { CMD_HP_LOSS = 1, CMD_STD = 90, CMD_VREN = 91 };

// Flag bit 0 only: 160 ghost, 256 fighting. 43 is fire and reaches every
// position (flag 11); 10 never misses.
constexpr u16 kGhost = 160, kFighting = 256, kAnyPos = 43, kSure = 10;

class MoveExecution : public MoveFlow {
 protected:
  // Fills in just the move and its type and leaves the rest zero, so a test can pair a move with a
  // type of its choosing, whatever its record says.
  MoveParam Param(u16 move, u8 type) {
    MoveParam p{};
    p.move = move;
    p.chosenMove = move;
    p.type = type;
    return p;
  }
  // Points into the loaded table itself, so a write changes what the hit check reads. The 26 bytes
  // are 13 stages of a numerator and a denominator; stage 6 starts at byte 12, and a stage above
  // 12 would run past the end.
  u8 *StageRatio(u32 stage) {
    u32 size = 0;
    u8 *t = (u8 *)PORT_AssetTestFind("KXCO", "ACCURACY_STAGE_RATIOS", &size);
    EXPECT_EQ(size, 26u);
    return t + 2 * stage;
  }
};

TEST_F(MoveExecution, AHitIsADrawUnderAccuracyTimesTheStageRatio) {
  struct Case {
    u8 accuracy, numerator, denominator;
    u32 chance;
  };
  // Both stages neutral: the ratio of stage 6.
  const Case cases[] = {
      {100, 3, 3, 100}, {50, 1, 2, 25}, {90, 3, 9, 30}, {80, 3, 2, 100},
      {70, 3, 0, 100},  // a zero denominator gives the dividend, 210, capped at 100
  };
  Start(BTL_KIND_TRAINER, BTL_STYLE_SINGLE, {{1, 20, 40, {kGhost}}}, {{2, 20, 40, {kGhost}}});
  for (const Case &c : cases) {
    MoveData(kGhost)[4] = c.accuracy;
    StageRatio(6)[0] = c.numerator;
    StageRatio(6)[1] = c.denominator;
    const MoveParam p = Param(kGhost, 7);
    u32 hits = 0;
    for (u32 seed = 1; seed <= 40; seed++) {
      // Seeding anew for each try puts Draw and the flow's generator at the same place, so the
      // draw below is the very one the hit check makes.
      Seed(seed);
      const bool want = Draw(100) < c.chance;
      const BOOL got = ServerEvent_CheckHit(flow_.get(), Vren(0), Vren(12), &p);
      ASSERT_EQ(!!got, want) << (u32)c.accuracy << " x " << (u32)c.numerator << "/" << (u32)c.denominator;
      hits += got;
    }
    if (c.chance == 100) {
      EXPECT_EQ(hits, 40u);
    }
  }

  // A move that never misses hits without a draw.
  const MoveParam sure = Param(kSure, 10);
  Seed(5);
  EXPECT_TRUE(ServerEvent_CheckHit(flow_.get(), Vren(0), Vren(12), &sure));
  // Equal next values show that the sure hit left the generator untouched.
  EXPECT_EQ(Draw(1000), BattleRandom(1000));
}

TEST_F(MoveExecution, EffectivenessCombinesBothTypesAndNamesImmunities) {
  // Species 2 is flying, 29 electric and poison, 7 normal; the kit's chart
  // doubles ground on electric and poison, electric on flying, halves
  // fighting on flying and poison on poison, and leaves ground on flying
  // and ghost on normal without effect.
  struct Case {
    u8 type;
    u16 species;
    u32 effectiveness;
    bool message;
  };
  // The verdict is a code, not a factor: 3 is neutral, 2 half, 4 double, 5 quadruple and 0 no
  // effect. Type 4 on species 29 is doubled by both of its types, giving 5.
  const Case cases[] = {
      {4, 29, 5, false},  {3, 29, 2, false}, {1, 29, 3, false}, {12, 2, 4, false},
      {1, 2, 2, false},   {7, 7, 0, true},   {4, 2, 0, true},   {17, 7, 3, false},
  };
  for (const Case &c : cases) {
    Start(BTL_KIND_TRAINER, BTL_STYLE_SINGLE, {{1, 20, 40, {kGhost}}}, {{c.species, 20, 40, {kGhost}}});
    const MoveParam p = Param(kGhost, c.type);
    EXPECT_EQ(ServerControl_CheckMoveEffectiveness(flow_.get(), Vren(0), Vren(12), &p, TRUE), c.effectiveness)
        << "type " << (u32)c.type << " on species " << c.species;
    const std::vector<std::vector<u32>> none, immune = {{CMD_VREN, 210, 12}};
    EXPECT_EQ(Messages(), c.message ? immune : none) << "type " << (u32)c.type << " on species " << c.species;
    ClearQueue();
    // The last argument decides the message alone; the verdict has to be the same with or without
    // it.
    EXPECT_EQ(ServerControl_CheckMoveEffectiveness(flow_.get(), Vren(0), Vren(12), &p, FALSE), c.effectiveness);
    EXPECT_TRUE(Messages().empty()) << "asked not to show";
    Drop();
  }
}

TEST_F(MoveExecution, HitCountersBySideStopAt9999) {
  Start(BTL_KIND_TRAINER, BTL_STYLE_DOUBLE, {{1, 20, 40, {kGhost}}, {1, 20, 40, {kGhost}}},
        {{2, 20, 40, {kGhost}}, {2, 20, 40, {kGhost}}});
  struct Case {
    u32 attacker, defender, effectiveness;
    int counter;  // -1: none
  };
  // Counters 0 to 2 belong to the player's side and 3 to 5 to the foes, each in the order no
  // effect, strong, weak. Codes 4 and 5 share the strong counter and 1 and 2 the weak one; a
  // neutral hit or a hit on an ally counts nowhere.
  const Case cases[] = {
      {0, 12, 0, 0}, {0, 13, 5, 1}, {1, 12, 4, 1}, {0, 12, 1, 2}, {0, 12, 2, 2}, {0, 12, 3, -1},
      {12, 0, 0, 3}, {13, 1, 4, 4}, {12, 0, 2, 5}, {0, 1, 0, -1}, {12, 13, 4, -1},
  };
  const u32 superEffective = Record(47);
  for (const Case &c : cases) {
    u16 counts[6] = {};
    BtlServerFlow_CountEffectiveness(counts, flow_.get(), Vren(c.attacker), Vren(c.defender), c.effectiveness);
    for (int i = 0; i < 6; i++)
      EXPECT_EQ(counts[i], i == c.counter ? 1 : 0) << c.attacker << " on " << c.defender << " at " << c.effectiveness;
  }
  // Two rows qualify, 0 on 13 at code 5 and 1 on 12 at code 4. The foes' strong hits and the one
  // between foes leave the record alone.
  EXPECT_EQ(Record(47), superEffective + 2) << "the player's super-effective hits on foes";
  u16 full[6] = {9999, 0, 0, 0, 0, 0};
  BtlServerFlow_CountEffectiveness(full, flow_.get(), Vren(0), Vren(12), 0);
  EXPECT_EQ(full[0], 9999);
}

TEST_F(MoveExecution, AnImmuneSoleTargetIsPrunedWithoutTheGeneralFailure) {
  Start(BTL_KIND_TRAINER, BTL_STYLE_SINGLE, {{1, 20, 40, {kGhost}}}, {{7, 20, 40, {kGhost}}});
  // Execution works from the parameters kept in the flow, so they are filled in for this move and
  // user before each call.
  ServerEvent_GetMoveParam(flow_.get(), kGhost, Vren(0), flow_->paramActual);
  const u32 immune = Record(75);
  EXPECT_FALSE(ServerControl_ExecuteMove(flow_.get(), Vren(0), kGhost, SetOf({12})));
  EXPECT_EQ(Hp(12), 40u);
  const std::vector<std::vector<u32>> shown = {{CMD_VREN, 210, 12}};
  EXPECT_EQ(Messages(), shown) << "the immunity, and no standard 71 after it";
  EXPECT_EQ(flow_->effectivenessCounts[0], 1);
  EXPECT_EQ(Record(75), immune + 1);
  // The verdict stays in the table under the creature's id, even for a target that was pruned.
  EXPECT_EQ(EffectivenessTable_Get(flow_->effectivenessTable, 12), 0u);
}

TEST_F(MoveExecution, InATripleAFoeOutOfReachAvoidsAndNothingElseIsShown) {
  // Position 0 reaches the foes at 3 and 5, not the one facing it at 1.
  const std::vector<Member> three = {{1, 20, 40, {kFighting, kAnyPos}}, {1, 20, 40, {kFighting}}, {1, 20, 40, {kFighting}}};
  Start(BTL_KIND_TRAINER, BTL_STYLE_TRIPLE, three, three);
  ServerEvent_GetMoveParam(flow_.get(), kFighting, Vren(0), flow_->paramActual);
  EXPECT_FALSE(ServerControl_ExecuteMove(flow_.get(), Vren(0), kFighting, SetOf({12})));
  const std::vector<std::vector<u32>> avoided = {{CMD_VREN, 213, 12}};
  EXPECT_EQ(Messages(), avoided);
  EXPECT_NE(flow_->flowFlags & FLOWF_FAIL_SHOWN, 0) << "the failure notice is taken";
  EXPECT_EQ(Hp(12), 40u);

  ClearQueue();
  // The first move left the failure-shown flag set; it is cleared so that the second execution
  // starts without it.
  flow_->flowFlags = 0;
  ServerEvent_GetMoveParam(flow_.get(), kAnyPos, Vren(0), flow_->paramActual);
  EXPECT_TRUE(ServerControl_ExecuteMove(flow_.get(), Vren(0), kAnyPos, SetOf({12}))) << "a move that reaches anywhere";
  EXPECT_LT(Hp(12), 40u);
}

TEST_F(MoveExecution, AOneHitKnockOutSkipsTheAccuracyDrawButNotTheTypeImmunity) {
  // Quality 9 sends move 160 down the one-hit knock-out path.
  SetQuality(kGhost, 9);
  // Level 20 against level 10 keeps the level rule from refusing the knock-out, so its own roll is
  // reached.
  Start(BTL_KIND_TRAINER, BTL_STYLE_SINGLE, {{1, 20, 40, {kGhost}}}, {{2, 10, 40, {kGhost}}});
  ServerEvent_GetMoveParam(flow_.get(), kGhost, Vren(0), flow_->paramActual);
  MoveData(kGhost)[4] = 1;  // a draw under 1 in 100 would all but never hit
  EXPECT_FALSE(ServerControl_ExecuteMove(flow_.get(), Vren(0), kGhost, SetOf({12})));
  const std::vector<std::vector<u32>> missed = {{CMD_VREN, 213, 12}};
  EXPECT_EQ(Messages(), missed) << "the knock-out's own roll, which misses here";
  // Skips the one number the knock-out used. The comparison after it holds only if the flow drew
  // exactly once.
  Draw(100);  // the knock-out's own roll
  EXPECT_EQ(Draw(1000), BattleRandom(1000)) << "no accuracy draw was made";
  Drop();

  Start(BTL_KIND_TRAINER, BTL_STYLE_SINGLE, {{1, 20, 40, {kGhost}}}, {{7, 10, 40, {kGhost}}});
  ServerEvent_GetMoveParam(flow_.get(), kGhost, Vren(0), flow_->paramActual);
  EXPECT_FALSE(ServerControl_ExecuteMove(flow_.get(), Vren(0), kGhost, SetOf({12})));
  // Message 210 comes from the type check during pruning; the knock-out step itself would have
  // shown 216 for an immune target.
  const std::vector<std::vector<u32>> immune = {{CMD_VREN, 210, 12}};
  EXPECT_EQ(Messages(), immune) << "a ghost move on a normal creature";
}

TEST_F(MoveExecution, AnInterruptingActionLeavesTheInterruptedMoveItsTargetAndNotices) {
  Start(BTL_KIND_TRAINER, BTL_STYLE_SINGLE, {{1, 20, 40, {kGhost}}}, {{2, 20, 40, {kGhost}}});
  flow_->firstTargetPos = 1;
  flow_->flowFlags |= FLOWF_FAIL_SHOWN | FLOWF_ONCE;
  // The pointer is kept because each frame has target sets of its own: a push must switch to
  // another set, and the pop must bring back this very one with its member.
  BtlVrenSet *outer = flow_->targetSets[1];
  BtlVrenSet_Add(outer, Vren(12));

  BtlServerFlow_PushFrame(flow_.get());
  EXPECT_EQ(flow_->firstTargetPos, (u8)BTL_POS_NONE) << "the deeper frame starts clean";
  EXPECT_EQ(flow_->flowFlags & (FLOWF_FAIL_SHOWN | FLOWF_ONCE), 0);
  EXPECT_NE(flow_->targetSets[1], outer);
  EXPECT_EQ(BtlVrenSet_GetCount(flow_->targetSets[1]), 0u);
  flow_->firstTargetPos = 0;  // the interrupter aims elsewhere and shows its own failure
  flow_->flowFlags |= FLOWF_FAIL_SHOWN;
  BtlServerFlow_PopFrame(flow_.get());
  EXPECT_EQ(flow_->firstTargetPos, 1) << "the interrupted move's own";
  // Both flags return as the interrupted move had them, including the one that the interrupter
  // never set.
  EXPECT_EQ(flow_->flowFlags & (FLOWF_FAIL_SHOWN | FLOWF_ONCE), FLOWF_FAIL_SHOWN | FLOWF_ONCE);
  EXPECT_EQ(flow_->targetSets[1], outer);
  EXPECT_EQ(BtlVrenSet_Get(outer, 0), Vren(12));

  // Six frames deep a push is ignored and leaves the deepest frame as it is.
  for (u32 i = 0; i < 6; i++) BtlServerFlow_PushFrame(flow_.get());
  EXPECT_EQ(flow_->frameDepth, 6u);
  flow_->firstTargetPos = 4;
  BtlServerFlow_PushFrame(flow_.get());
  EXPECT_EQ(flow_->frameDepth, 6u);
  // A real push would have reset the position to BTL_POS_NONE, so the 4 shows that nothing was
  // cleared.
  EXPECT_EQ(flow_->firstTargetPos, 4);
  // Six pops empty the stack; the seventh finds depth 0 and changes nothing.
  for (u32 i = 0; i < 7; i++) BtlServerFlow_PopFrame(flow_.get());
  EXPECT_EQ(flow_->frameDepth, 0u);
  EXPECT_EQ(flow_->firstTargetPos, 1);
}

} // namespace m2exec

// ---------------------------------------------------------------- the event variables every check reads back

namespace m2eventvar {

using namespace QZ_NS;

// The variables are reached through free functions, not through a flow object, so a test pushes a
// frame before setting any and pops it at the end.
class EventVars : public m2test::M2Test {};

TEST_F(EventVars, EachKindAcceptsTheRewritesItAllows) {
  BattleEventVar_Push();
  BattleEventVar_SetValue(2, 1);
  BattleEventVar_SetConstValue(3, 5);
  BattleEventVar_SetRewriteOnceValue(81, 0);
  // The arguments are the start value, the minimum and the maximum.
  BattleEventVar_SetMulValue(53, 4096, 410, 8192);

  EXPECT_TRUE(BattleEventVar_RewriteValue(2, 7));
  EXPECT_TRUE(BattleEventVar_RewriteValue(2, 8)) << "plain: any number of times";
  EXPECT_FALSE(BattleEventVar_RewriteValue(3, 9)) << "constant";
  EXPECT_TRUE(BattleEventVar_RewriteValue(81, 1));
  EXPECT_FALSE(BattleEventVar_RewriteValue(81, 2)) << "once: only the first";
  EXPECT_FALSE(BattleEventVar_RewriteValue(53, 1)) << "a multiplier is multiplied, not rewritten";
  EXPECT_FALSE(BattleEventVar_RewriteValue(40, 1)) << "absent";
  EXPECT_EQ(BattleEventVar_GetValue(2), 8);
  EXPECT_EQ(BattleEventVar_GetValue(3), 5);
  EXPECT_EQ(BattleEventVar_GetValue(81), 1);
  EXPECT_EQ(BattleEventVar_GetValue(40), 0);

  // Factors are fixed point with 4096 as one. 4096 times 6144 gives 6144; times 8192 would be
  // 12288 and is held at 8192; times 1 would be 2 and is raised to 410.
  BattleEventVar_MulValue(53, 6144);
  EXPECT_EQ(BattleEventVar_GetValue(53), 6144);
  BattleEventVar_MulValue(53, 8192);
  EXPECT_EQ(BattleEventVar_GetValue(53), 8192) << "held at its maximum";
  BattleEventVar_MulValue(53, 1);
  EXPECT_EQ(BattleEventVar_GetValue(53), 410) << "and at its minimum";
  BattleEventVar_MulValue(2, 8192);
  EXPECT_EQ(BattleEventVar_GetValue(2), 8) << "only multipliers multiply";
  BattleEventVar_Pop();
}

TEST_F(EventVars, AnInnerFrameHidesTheOuterOneUntilItIsPopped) {
  BattleEventVar_Push();
  BattleEventVar_SetValue(18, 33);
  BattleEventVar_SetRewriteOnceValue(65, 0);
  BattleEventVar_Push();
  EXPECT_EQ(BattleEventVar_GetValue(18), 0) << "a handler sees only its own event";
  // Setting the same id in the inner frame makes a separate variable with its own single rewrite,
  // so using it up here leaves the outer one at 0 and still open.
  BattleEventVar_SetRewriteOnceValue(65, 4);
  EXPECT_TRUE(BattleEventVar_RewriteValue(65, 5));
  BattleEventVar_Pop();
  EXPECT_EQ(BattleEventVar_GetValue(18), 33);
  EXPECT_EQ(BattleEventVar_GetValue(65), 0);
  EXPECT_TRUE(BattleEventVar_RewriteValue(65, 1)) << "the outer once-variable is still unused";
  BattleEventVar_Pop();
  EXPECT_EQ(BattleEventVar_GetValue(18), 0);
  BattleEventVar_Pop();  // an empty stack pops nothing
  EXPECT_EQ(BattleEventVar_GetValue(18), 0);
}

TEST_F(EventVars, AFullStackTakesNoFurtherVariablesOrFrames) {
  BattleEventVar_Push();
  // The frame itself takes one of the 96 slots, so of the 96 ids from 2 to 97 the first 95 fit and
  // 97 is dropped.
  for (u32 id = 2; id < 2 + 96; id++) BattleEventVar_SetValue(id, (s32)id);
  EXPECT_EQ(BattleEventVar_GetValue(96), 96) << "the last slot is taken";
  EXPECT_EQ(BattleEventVar_GetValue(97), 0) << "past the 96 slots nothing is kept";
  BattleEventVar_Push();  // no slot left for a frame
  EXPECT_EQ(BattleEventVar_GetValue(50), 50) << "the refused push leaves the frame in place";
  // This pop belongs to the refused push and must not remove the real frame, so an event that
  // found the stack full still leaves the outer event its variables.
  BattleEventVar_Pop();
  EXPECT_EQ(BattleEventVar_GetValue(50), 50) << "and so does its pop";
  BattleEventVar_Pop();
  EXPECT_EQ(BattleEventVar_GetValue(50), 0);
}

} // namespace m2eventvar

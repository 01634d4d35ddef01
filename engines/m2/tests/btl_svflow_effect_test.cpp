// The effect categories: one failure for a status move that fails on every
// target, recovery that speaks only for a full creature, the one-hit
// knock-out's unaffected and missed targets, and a damaging move's
// animation put before its damage.
#include "btl_move_fixture.h"

namespace m2effect {

using namespace m2move;

enum : u32 { CMD_HP_GAIN = 2, CMD_ANIMATION = 48, CMD_HP_LOSS = 1, CMD_STD = 90, CMD_VREN = 91, EFFECT_DONE = 1 };

constexpr u16 kMove = 64, kOther = 96, kHealHalf = 284, kKnockOut = 286;

class MoveEffects : public MoveFlow {};

TEST_F(MoveEffects, AStatusMoveThatFailsOnEveryTargetShowsOneFailure) {
  Start(BTL_KIND_TRAINER, BTL_STYLE_DOUBLE, {{1, 20, 40, {kMove}}, {1, 20, 40, {kMove}}},
        {{2, 20, 40, {kMove}}, {2, 20, 40, {kMove}}});
  ServerControl_SimpleCondition(flow_.get(), kMove, Vren(0), SetOf({12, 13}));
  const std::vector<std::vector<u32>> once = {{CMD_STD, 71}};
  EXPECT_EQ(Messages(), once);
  EXPECT_EQ(flow_->moveEffectState->flags & EFFECT_DONE, 0);

  ClearQueue();
  flow_->flowFlags |= FLOWF_FAIL_SHOWN;
  ServerControl_SimpleCondition(flow_.get(), kMove, Vren(0), SetOf({12, 13}));
  EXPECT_TRUE(Messages().empty()) << "a failure already explained is not repeated";
}

TEST_F(MoveEffects, RecoveryBlockedForAFullCreatureSaysSoAndHealsTheOthers) {
  Start(BTL_KIND_TRAINER, BTL_STYLE_DOUBLE, {{1, 20, 40, {kMove}}, {1, 20, 25, {kMove}}},
        {{2, 20, 40, {kMove}}, {2, 20, 0, {kMove}}});
  ServerControl_SimpleRecover(flow_.get(), kMove, Vren(0), SetOf({0}));
  const std::vector<std::vector<u32>> full = {{CMD_VREN, 893, 0}};
  EXPECT_EQ(Messages(), full);
  EXPECT_EQ(flow_->moveEffectState->flags & EFFECT_DONE, 0);

  ClearQueue();
  ServerControl_SimpleRecover(flow_.get(), kMove, Vren(0), SetOf({13}));
  EXPECT_TRUE(Cmds().empty()) << "a fainted creature is blocked, and not at full HP: nothing shown";

  ClearQueue();
  ServerControl_SimpleRecover(flow_.get(), kHealHalf, Vren(0), SetOf({1}));
  EXPECT_EQ(Hp(1), 40u) << "25 and half of 40, at most the maximum";
  const std::vector<std::vector<u32>> healed = {{CMD_VREN, 387, 1}};
  EXPECT_EQ(Messages(), healed);
  const std::vector<u32> heal = {77, CMD_HP_GAIN, 65};  // the effect at its position, the gain, the gauge
  const std::vector<u32> ids = Ids();
  ASSERT_GE(ids.size(), 3u);
  EXPECT_EQ(std::vector<u32>(ids.begin(), ids.begin() + 3), heal);
  EXPECT_NE(flow_->moveEffectState->flags & EFFECT_DONE, 0);
}

TEST_F(MoveEffects, AOneHitKnockOutLeavesAHigherLevelOrImmuneTargetUnaffected) {
  auto start = [&] {
    Start(BTL_KIND_TRAINER, BTL_STYLE_DOUBLE, {{1, 20, 40, {kMove}}, {1, 20, 40, {kMove}}},
          {{2, 30, 40, {kMove}}, {2, 10, 40, {kMove}}});
    ServerEvent_GetMoveParam(flow_.get(), kKnockOut, Vren(0), flow_->paramActual);
  };
  start();
  EffectivenessTable_Set(flow_->effectivenessTable, 12, 3);
  EffectivenessTable_Set(flow_->effectivenessTable, 13, 3);
  // The higher level is unaffected; the lower one is reached, and the roll
  // hits below 20 + 30 - 10 of 100, else shows the avoidance.
  const bool hits = Draw(100) < 40;
  ServerControl_OHKO(flow_.get(), flow_->paramActual, Vren(0), SetOf({12, 13}));
  std::vector<std::vector<u32>> shown = {{CMD_VREN, 216, 12}};
  shown.push_back({CMD_VREN, hits ? 0u : 213u, 13});  // its faint told, else the avoidance
  EXPECT_EQ(Messages(), shown);
  EXPECT_EQ(Hp(12), 40u);
  EXPECT_EQ(Hp(13), hits ? 0u : 40u);
  Drop();

  start();
  EffectivenessTable_Set(flow_->effectivenessTable, 13, 0);
  ServerControl_OHKO(flow_.get(), flow_->paramActual, Vren(0), SetOf({13}));
  const std::vector<std::vector<u32>> immune = {{CMD_VREN, 216, 13}};
  EXPECT_EQ(Messages(), immune);
}

TEST_F(MoveEffects, ADamagingMovePutsItsAnimationBeforeItsDamageAndTakesEffect) {
  Start(BTL_KIND_TRAINER, BTL_STYLE_SINGLE, {{1, 20, 40, {kMove}}}, {{2, 20, 40, {kMove}}});
  ServerEvent_GetMoveParam(flow_.get(), kOther, Vren(0), flow_->paramActual);
  EffectivenessTable_Set(flow_->effectivenessTable, 12, 3);
  const u32 total = ServerControl_DamageMove(flow_.get(), flow_->paramActual, Vren(0), SetOf({12}),
                                             flow_->effectivenessTable, FALSE);
  EXPECT_EQ(total, 40u - Hp(12));
  EXPECT_GT(total, 0u);
  const std::vector<u32> order = {CMD_ANIMATION, CMD_HP_LOSS, 51, 45};  // the loss, its display, the record
  EXPECT_EQ(Ids(), order);
  EXPECT_EQ(flow_->moveEffectState->flags & 3, 3) << "took effect, animation put";

  // A set left empty deals nothing and puts no animation.
  ClearQueue();
  BattleMoveEffectState_Init(flow_->moveEffectState);
  BtlVrenSet *none = SetOf({});
  EXPECT_EQ(ServerControl_DamageMove(flow_.get(), flow_->paramActual, Vren(0), none, flow_->effectivenessTable, FALSE),
            0u);
  EXPECT_TRUE(Cmds().empty());
  EXPECT_EQ(flow_->moveEffectState->flags & EFFECT_DONE, 0);
}

} // namespace m2effect

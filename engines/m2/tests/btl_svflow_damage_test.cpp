// Damage application: one hit's commands in their order, the spread ratio
// after a target left, a hit on a substitute, the multi-hit loop stopping at
// a faint, the hit count's roll, recoil and drain rounding.
#include <algorithm>

#include "btl_flow_fixture.h"

using namespace QZ_NS;

namespace btl_svflow_damage_test {

enum : u16 { MOVE_RECOIL = 7, MOVE_SPECIAL = 281, MOVE_DRAIN = 283, MOVE_MULTI = 285 };

class DamageApply : public m2test::BattleFlowCase {
 protected:
  // In the studio, with a seed whose first draws give no critical hit, so a
  // case's commands are known.
  void SetUp() override {
    BattleFlowCase::SetUp();
    Studio(true);
    for (u64 seed = 1;; seed++) {
      Seed(seed);
      bool critical = false;
      for (int i = 0; i < 8; i++) critical |= TwinDraw(16) == 0;
      if (!critical) break;
    }
    twin_ = context_;
  }
  BattleVren *Attacker(u32 hp = 60) { return Add(0, 0, 1, 20, {60, 10, 10, 10, 10, 10}, hp); }
  BattleVren *Foe(u8 id, u32 pos, u32 hp) { return Add(id, pos, 2, 10, {60, 10, 10, 10, 10, 10}, hp); }
  u32 AllTargets(BattleVren *a, BtlVrenSet *targets, u16 move, u32 *slot) {
    const MoveParam p = Param(move);
    BtlVrenSet_Clear(flow_->targetSets[4]);
    ServerEvent_CheckMultihitHits(flow_.get(), a, move, flow_->hitWork);
    return ServerControl_DamageAllTargets(flow_.get(), &p, a, targets, flow_->effectivenessTable, slot, FALSE);
  }
};

// Base damage 10 on a double-effective target: the reserved animation slot,
// the HP loss and its display, the message, the record, the faint.
TEST_F(DamageApply, OneHitPutsItsCommandsInOrder) {
  BattleVren *a = Attacker();
  BattleVren *foe = Foe(12, 1, 15);
  Effectiveness(foe, 4);
  BtlVrenSet targets{};
  BtlVrenSet_Add(&targets, foe);
  u32 slot = 99;
  EXPECT_EQ(AllTargets(a, &targets, MOVE_SPECIAL, &slot), 15u) << "20, capped to the HP";
  EXPECT_EQ(slot, 0u);
  EXPECT_EQ(HP(foe), 0u);
  EXPECT_FALSE(GetTurnFlag(foe, 2)) << "the hit marked it damaged; fainting then cleared its turn flags";
  u32 d = 0;
  EXPECT_TRUE(BtlVrenSet_GetHpDamage(flow_->targetSets[4], foe, &d));
  EXPECT_EQ(d, 15u);
  EXPECT_EQ(flow_->hitWork->hitsDone, 1) << "the allies' empty list counts no hit";
  // The damage category writes the move's animation into the reserved slot.
  BtlServerCmdQueue_PutReserved(queue_.get(), slot, 48, 0, 1, (u32)MOVE_SPECIAL, 0);
  BtlServerCmdQueue q;
  Clear(q);
  BtlServerCmdQueue_Put(&q, 48, 0, 1, (u32)MOVE_SPECIAL, 0);
  BtlServerCmdQueue_Put(&q, 1, 12, 15);
  BtlServerCmdQueue_Put(&q, 51, 1, 2, (u32)MOVE_SPECIAL);
  BtlServerCmdQueue_PutByte(&q, 12);
  BtlServerCmdQueue_PutMsg(&q, 90, 78, (u32)BTL_MSG_END);
  BtlServerCmdQueue_Put(&q, 45, 12, 0, 0, 10, (u32)MOVE_SPECIAL, 15);
  const std::vector<u8> got = Queue(), want = Bytes(q);
  ASSERT_GE(got.size(), want.size());
  EXPECT_EQ(std::vector<u8>(got.begin(), got.begin() + want.size()), want);
  EXPECT_NE(std::vector<u8>(got.begin() + want.size(), got.end()), std::vector<u8>{}) << "the faint follows";
}

// Two foes were aimed at, one left before the damage: the other still takes
// three quarters.
TEST_F(DamageApply, ASpreadMoveKeepsItsRatioAfterATargetLeft) {
  BattleVren *a = Attacker();
  BattleVren *left = Foe(12, 1, 60), *stays = Foe(13, 3, 60);
  Effectiveness(stays, 3);
  BtlVrenSet targets{};
  BtlVrenSet_Add(&targets, left);
  BtlVrenSet_Add(&targets, stays);
  BtlVrenSet_Remove(&targets, left);
  u32 slot = 0;
  EXPECT_EQ(AllTargets(a, &targets, MOVE_SPECIAL, &slot), 7u) << "fixed_round(10, 3072)";
  EXPECT_EQ(HP(stays), 53u);
  EXPECT_EQ(HP(left), 60u);
}

// Behind a substitute the hit is told and taken by it: it breaks at its HP,
// the creature's HP stays, the damaged set records substitute damage.
TEST_F(DamageApply, ASubstituteTakesTheHitUpToItsHP) {
  BattleVren *a = Attacker();
  BattleVren *foe = Foe(12, 1, 60);
  BattleVren_SetSubstituteHP(foe, 5);
  Effectiveness(foe, 3);
  BtlVrenSet targets{};
  BtlVrenSet_Add(&targets, foe);
  u32 slot = 0;
  EXPECT_EQ(AllTargets(a, &targets, MOVE_SPECIAL, &slot), 5u);
  EXPECT_EQ(HP(foe), 60u);
  EXPECT_FALSE(IsSubstituteActive(foe));
  u32 d = 0;
  EXPECT_TRUE(BtlVrenSet_GetTotalDamage(flow_->targetSets[4], foe, &d));
  EXPECT_EQ(d, 5u);
  EXPECT_FALSE(BtlVrenSet_GetHpDamage(flow_->targetSets[4], foe, &d)) << "its last hit was on the substitute";
  BtlServerCmdQueue_PutReserved(queue_.get(), slot, 48, 0, 1, (u32)MOVE_SPECIAL, 0);
  BtlServerCmdQueue q;
  Clear(q);
  BtlServerCmdQueue_Put(&q, 48, 0, 1, (u32)MOVE_SPECIAL, 0);
  BtlServerCmdQueue_Put(&q, 84, 12, 3, (u32)MOVE_SPECIAL);
  BtlServerCmdQueue_PutMsg(&q, 91, 791, 12u, (u32)BTL_MSG_END);
  BtlServerCmdQueue_PutMsg(&q, 91, 794, 12u, (u32)BTL_MSG_END);
  BtlServerCmdQueue_Put(&q, 40, 12);
  BtlServerCmdQueue_Put(&q, 82, 1);
  EXPECT_EQ(Queue(), Bytes(q));
}

// Every hit of no effect deals 1: a target of 2 HP faints on the second of
// five, the loop stops there, then the weak verdict, the hits landed and
// the faint held back until then.
TEST_F(DamageApply, AMultiHitMoveStopsAtTheFaintAndCountsTheHitsLanded) {
  BattleVren *a = Attacker();
  BattleVren *foe = Foe(12, 1, 2);
  Effectiveness(foe, 0);
  BtlVrenSet targets{};
  BtlVrenSet_Add(&targets, foe);
  const MoveParam p = Param(MOVE_MULTI);
  BtlFlowHitWork &h = *flow_->hitWork;
  h = {5, 0, 0, 1, 0, 3};
  flow_->moveEffectState->userPos = 0;
  flow_->moveEffectState->targetPos = 1;
  EXPECT_EQ(ServerControl_DamageMultiHit(flow_.get(), &p, a, &targets, flow_->effectivenessTable), 2u);
  EXPECT_EQ(h.hitsDone, 2);
  EXPECT_EQ(HP(foe), 0u);
  EXPECT_EQ(flow_->multiHitTargetId, 31);
  BtlServerCmdQueue tail;
  Clear(tail);
  BtlServerCmdQueue_PutMsg(&tail, 90, 79, (u32)BTL_MSG_END);
  BtlServerCmdQueue_PutMsg(&tail, 90, 32, 2u, (u32)BTL_MSG_END);
  BtlServerCmdQueue_PutMsg(&tail, 91, 0, 12u, (u32)BTL_MSG_END);
  const std::vector<u8> got = Queue(), want = Bytes(tail);
  ASSERT_GE(got.size(), want.size());
  EXPECT_EQ(std::vector<u8>(got.end() - want.size(), got.end()), want);
  BtlServerCmdQueue head;
  Clear(head);
  BtlServerCmdQueue_Put(&head, 48, 0, 1, (u32)MOVE_MULTI, 0);
  EXPECT_EQ(std::vector<u8>(got.begin(), got.begin() + head.length), Bytes(head)) << "each hit plays the animation";
  EXPECT_EQ(flow_->moveEffectState->flags & 3, 3) << "took effect, animation put";
  // The second hit's animation follows the first hit's record (45) and faint check.
  size_t animations = 0;
  for (size_t at = 0; at + head.length <= got.size(); at++)
    animations += std::equal(head.buffer, head.buffer + head.length, got.begin() + at);
  EXPECT_EQ(animations, 2u);
}

// A 2-5 hit move draws its count from the thresholds {35, 70, 85}; a
// single-hit move draws nothing.
TEST_F(DamageApply, TheHitCountComesFromTheThresholds) {
  BattleVren *a = Attacker();
  BtlFlowHitWork h{};
  for (int i = 0; i < 50; i++) {
    const u32 r = TwinDraw(100), want = r < 35 ? 2 : r < 70 ? 3 : r < 85 ? 4 : 5;
    EXPECT_TRUE(ServerEvent_CheckMultihitHits(flow_.get(), a, MOVE_MULTI, &h));
    EXPECT_EQ(h.hitCount, want) << r;
    EXPECT_EQ(h.multiHit, 1);
  }
  EXPECT_FALSE(ServerEvent_CheckMultihitHits(flow_.get(), a, MOVE_SPECIAL, &h));
  EXPECT_EQ(h.hitCount, 1);
  EXPECT_EQ(h.multiHit, 0);
  EXPECT_EQ(TwinDraw(100), BattleRandom(100));
}

// Recoil of 33 % on 100 is 33 and on 2 rounds 0.66 up to 1; after no damage
// there is none. A drain of half of 1 restores 1.
TEST_F(DamageApply, RecoilAndDrainRoundHalfUp) {
  struct Row {
    u32 damage, lost;
  } rows[] = {{100, 33}, {2, 1}, {0, 0}};
  for (const Row &r : rows) {
    Fresh();
    BattleVren *a = Attacker();
    ServerControl_CalcRecoil(flow_.get(), a, MOVE_RECOIL, r.damage);
    EXPECT_EQ(HP(a), 60 - r.lost) << r.damage;
    if (!r.lost) {
      EXPECT_TRUE(Queue().empty());
    }
  }
  Fresh();
  BattleVren *a = Attacker(50);
  BattleVren *foe = Foe(12, 1, 60);
  Effectiveness(foe, 0);
  BtlVrenSet targets{};
  BtlVrenSet_Add(&targets, foe);
  u32 slot = 0;
  EXPECT_EQ(AllTargets(a, &targets, MOVE_DRAIN, &slot), 1u);
  EXPECT_EQ(HP(a), 51u);
  ServerControl_CalcRecoil(flow_.get(), a, MOVE_DRAIN, 1);
  EXPECT_EQ(HP(a), 51u) << "a drain has no recoil";
}

// A spread move's messages name the targets: both foes hit hard share one
// message naming the two.
TEST_F(DamageApply, ASpreadMoveNamesItsStrongTargetsTogether) {
  BattleVren *a = Attacker();
  BattleVren *one = Foe(12, 1, 60), *two = Foe(13, 3, 60);
  Effectiveness(one, 4);
  Effectiveness(two, 5);
  BtlVrenSet targets{};
  BtlVrenSet_Add(&targets, one);
  BtlVrenSet_Add(&targets, two);
  u32 slot = 0;
  EXPECT_EQ(AllTargets(a, &targets, MOVE_SPECIAL, &slot), 14u + 28u) << "7 doubled and quadrupled";
  BtlServerCmdQueue msg;
  Clear(msg);
  BtlServerCmdQueue_PutMsg(&msg, 91, 9, 12u, 13u, (u32)BTL_MSG_END);
  const std::vector<u8> got = Queue(), want = Bytes(msg);
  EXPECT_NE(std::search(got.begin(), got.end(), want.begin(), want.end()), got.end());
}

// A target already guarded against flinching takes the mark instead; else
// the chance is rolled below 100.
TEST_F(DamageApply, FlinchingIsRolledOrMarkedWhenGuarded) {
  BattleVren *foe = Foe(12, 1, 60);
  BattleVren_SetTurnFlag(foe, 5);
  EXPECT_TRUE(ServerControl_FlinchCore(flow_.get(), foe, 1));
  EXPECT_TRUE(GetTurnFlag(foe, 6));
  EXPECT_FALSE(GetTurnFlag(foe, 4));
  EXPECT_EQ(TwinDraw(100), BattleRandom(100)) << "nothing rolled";
  for (int i = 0; i < 20; i++) {
    Fresh();
    BattleVren *v = Foe(12, 1, 60);
    const bool want = TwinDraw(100) < 30;
    EXPECT_EQ(ServerControl_FlinchCore(flow_.get(), v, 30), want) << i;
    EXPECT_EQ(GetTurnFlag(v, 4), want);
  }
}

} // namespace btl_svflow_damage_test

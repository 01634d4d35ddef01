// The flow's services to handlers: positions the style doesn't use, range in
// each style, the action order's readings, speed ties, weight's floor, the
// money rules by battle type, the once flag across frames, the capped lists,
// and predictions that leave the battle as it was.
#include "btl_flow_fixture.h"
#include "m2/btl_condition.h"
#include "m2/btl_svflow_services.h"
#include "m2/btl_vren.h"

using namespace QZ_NS;

namespace btl_svflow_services_test {

// Builds small battles of one or two creatures and calls the flow's services on them directly,
// without playing a turn. Creatures are placed by id and battle position, with ids 0 and 1 on the
// player's side and 12 for the foe. The tests then change the style, battle type, action order or
// field state and ask the service again. The services read the same setup_, work_ and flow_ that a
// test writes, so the order of writes and checks inside a test matters.
enum : u16 { MOVE_PHYSICAL = 280, MOVE_STATUS = 282 };

class FlowServices : public m2test::BattleFlowCase {
 protected:
  BattleVren *Lead(u32 speed = 10) { return Add(0, 0, 1, 20, {60, 20, 20, 20, 20, speed}, 60); }
  BattleVren *Foe(u32 speed = 10) { return Add(12, 1, 1, 20, {60, 20, 20, 20, 20, speed}, 60); }
  // Clears the entry before filling it, so nothing stays from an earlier use. It leaves
  // actionCount alone, and the caller must set that once the entries are in.
  void Order(u32 i, BattleVren *v, u32 action, u8 done) {
    flow_->actionOrder[i] = {};
    flow_->actionOrder[i].creature = v;
    flow_->actionOrder[i].action = action;
    flow_->actionOrder[i].done = done;
  }
};

TEST_F(FlowServices, PositionsReadTheTableAndTheStyle) {
  Lead();
  Foe();
  Add(1, 2, 1, 20, {60, 20, 20, 20, 20, 10}, 60);  // a position a single battle doesn't use
  BtlServerFlow *f = flow_.get();
  EXPECT_EQ(BtlServerFlow_GetVrenBattlePos(f, 12), 1u);
  // Creature 1 stands at position 2 in the table, which a single battle doesn't have, so this
  // service answers 6, the value for no position, while GetPosOfVren below gives the raw 2.
  EXPECT_EQ(BtlServerFlow_GetVrenBattlePos(f, 1), 6u);
  EXPECT_EQ(BtlServerFlow_GetPosOfVren(f, 1), 2u) << "the table's own entry";
  EXPECT_EQ(BtlServerFlow_GetVrenIDAtPos(f, 1), 12);
  EXPECT_EQ(BtlServerFlow_PosToVrenID(f, 0), 0);
  EXPECT_TRUE(BtlServerFlow_IsVrenInBattle(f, 12));
  EXPECT_FALSE(BtlServerFlow_IsVrenInBattle(f, 5));
  // Valid ids end at 23, so 24 is the first one past them. Bad ids must give a null creature or
  // position 6, not an access past the tables.
  for (u32 bad : {24u, 31u, 200u}) {
    EXPECT_EQ(GetBattleVren(f, bad), nullptr) << bad;
    EXPECT_EQ(BtlServerFlow_GetVrenBattlePos(f, bad), 6u) << bad;
    EXPECT_FALSE(BtlServerFlow_IsVrenInBattle(f, bad)) << bad;
  }
  EXPECT_EQ(BtlServerFlow_GetVrenIDAtPos(f, 6), BTL_VREN_NONE);
  u8 ids[6] = {};
  EXPECT_EQ(BtlServerFlow_GetOpposingVrenIDs(f, 0, ids), 0u) << "no party holds them yet";
  // Opponents are gathered through the parties and not from the position table alone: creature 12
  // already stands at position 1, yet it is counted only after this call.
  AddBattleVrenToParty(&work_->serverCon.parties[1], GetBattleVren(f, 12));
  ASSERT_EQ(BtlServerFlow_GetOpposingVrenIDs(f, 0, ids), 1u);
  EXPECT_EQ(ids[0], 12);
  EXPECT_EQ(HandlerGetAlivePartyCount(f, 1, ids), 1u);
  EXPECT_EQ(ids[0], 12);
}

TEST_F(FlowServices, OnlyATripleBattleHasTargetsOutOfRange) {
  u8 far = 0;
  // The far position is asked of the game's own table, so the foe below stands where position 0
  // can't reach it in a triple battle.
  ASSERT_TRUE(GetNonAdjacentOpponentPos(0, &far));
  Add(0, 0, 1, 20, {60, 20, 20, 20, 20, 10}, 60);
  Add(12, far, 1, 20, {60, 20, 20, 20, 20, 10}, 60);
  const struct {
    u32 style;
    bool out;
  } rows[] = {{BTL_STYLE_SINGLE, false}, {BTL_STYLE_DOUBLE, false}, {BTL_STYLE_ROTATION, false},
              {BTL_STYLE_TRIPLE, true}};
  for (const auto &r : rows) {
    setup_->battleStyle = r.style;
    EXPECT_EQ(BtlServerFlow_IsTargetOutOfRange(flow_.get(), 0, 12, MOVE_PHYSICAL), r.out) << r.style;
  }
  // The loop leaves the style at triple, so this false comes from the missing target and not from
  // the style.
  EXPECT_FALSE(BtlServerFlow_IsTargetOutOfRange(flow_.get(), 0, 24, MOVE_PHYSICAL)) << "nobody";
}

TEST_F(FlowServices, FrontSlotsAndReservesFollowTheStyle) {
  BattleVren *lead = Lead();
  // Position 6 keeps this creature off the field. It becomes party index 1 below, behind the lead
  // at index 0.
  BattleVren *bench = Add(1, 6, 1, 20, {60, 20, 20, 20, 20, 10}, 60);
  BattleParty *party = &work_->serverCon.parties[0];
  AddBattleVrenToParty(party, lead);
  AddBattleVrenToParty(party, bench);
  EXPECT_EQ(BtlServerFlow_GetVrenParty(flow_.get(), 1), party);
  EXPECT_EQ(BtlServerFlow_GetClientCoverPosCount(flow_.get(), 0), 1u);
  EXPECT_TRUE(BtlServerFlow_HasReserveVren(flow_.get(), 0));
  // Three front slots cover party indexes 0 to 2, so index 1 counts as front and nobody is left
  // behind it.
  setup_->battleStyle = BTL_STYLE_ROTATION;
  EXPECT_EQ(BtlServerFlow_GetClientFrontSlotCount(flow_.get(), 0), 3u);
  EXPECT_FALSE(BtlServerFlow_HasReserveVren(flow_.get(), 0)) << "the bench member is in the rotation's front";
  // Back in a single battle the bench member would count as a reserve again, so the faint alone
  // explains the false below.
  setup_->battleStyle = BTL_STYLE_SINGLE;
  HPZero(bench);
  EXPECT_FALSE(BtlServerFlow_HasReserveVren(flow_.get(), 0)) << "a fainted bench member is no reserve";
}

TEST_F(FlowServices, TheActionOrderIsReadWithoutRotationsAndDoneMarks) {
  BattleVren *a = Lead(), *b = Foe();
  Order(0, a, BTL_ACTION_ROTATION, 0);
  // An action word keeps its kind in the low four bits and the move above them, so move 7 is
  // stored as 7 << 4, or 112, together with the kind.
  Order(1, b, BTL_ACTION_FIGHT | 7u << 4, 1);
  Order(2, a, BTL_ACTION_FIGHT | 3u << 4, 0);
  flow_->actionCount = 3;
  u32 word = 0;
  ASSERT_TRUE(BtlServerFlow_GetPendingAction(flow_.get(), 0, &word));
  EXPECT_EQ(word, BTL_ACTION_FIGHT | 3u << 4) << "the rotation entry is passed over";
  EXPECT_FALSE(BtlServerFlow_GetPendingAction(flow_.get(), 13, &word));
  // Creature 0's own rotation entry is also not done, but it doesn't stop the creature's fight at
  // entry 2 from being the last.
  EXPECT_TRUE(BtlServerFlow_IsLastToAct(flow_.get(), 0)) << "every other entry is done";
  EXPECT_FALSE(BtlServerFlow_IsLastToAct(flow_.get(), 12));
}

TEST_F(FlowServices, OnlyStrictlyFasterCreaturesAreCounted) {
  const struct {
    u32 own, other, faster;
  } rows[] = {{10, 10, 0}, {10, 11, 1}, {11, 10, 0}};
  for (const auto &r : rows) {
    // Each row needs a new battle, because Lead and Foe use ids 0 and 12 again and a creature from
    // the row before would change the count.
    Fresh();
    BattleVren *me = Lead(r.own);
    Foe(r.other);
    EXPECT_EQ(BtlServerFlow_CountFasterVrens(flow_.get(), me, FALSE), r.faster) << r.own << " vs " << r.other;
  }
}

TEST_F(FlowServices, WeightNeverReadsBelowOne) {
  BattleVren *v = Lead();
  // The stored weight really is 0 and the service raises the reading to 1. A weight above the
  // floor, such as 250, comes back unchanged.
  SetWeight(v, 0);
  EXPECT_EQ(BtlServerFlow_GetVrenWeight(flow_.get(), 0), 1u);
  SetWeight(v, 250);
  EXPECT_EQ(BtlServerFlow_GetVrenWeight(flow_.get(), 0), 250u);
}

TEST_F(FlowServices, HeldItemsAreBarredByKlutzEmbargoAndTheRoom) {
  BattleVren *v = Lead();
  EXPECT_TRUE(BtlServerFlow_CanUseHeldItem(flow_.get(), 0));
  // The three bars are tried one at a time, and the ability and the condition are undone before
  // the next, so each false has a single cause. Here ability 103 alone is enough.
  ChangeAbility(v, 103);
  EXPECT_FALSE(BtlServerFlow_CanUseHeldItem(flow_.get(), 0));
  ChangeAbility(v, 1);
  SetMoveCondition(v, COND_EMBARGO, 1);
  EXPECT_FALSE(BtlServerFlow_CanUseHeldItem(flow_.get(), 0));
  CureMoveCondition(v, COND_EMBARGO);
  EXPECT_TRUE(BtlServerFlow_CanUseHeldItem(flow_.get(), 0));
  // The field effect is set through a call that takes no flow, so the service must look at the
  // field state as well as at the creature.
  ASSERT_TRUE(FieldStatusAddEffect(7, 1));
  EXPECT_FALSE(BtlServerFlow_CanUseHeldItem(flow_.get(), 0));
  EXPECT_FALSE(BtlServerFlow_CanUseHeldItem(flow_.get(), 24));
}

TEST_F(FlowServices, PayDayMoneyAndDoublePrizeOnlyInWildAndTrainerBattles) {
  Lead();
  Foe();
  for (u32 type = 0; type <= 4; type++) {
    setup_->battleType = type;
    // The money adds up over the rows in one work area, so each row compares against its own
    // starting sum.
    const s32 before = GetBonusMoney(work_.get());
    const bool counted = type <= BTL_KIND_TRAINER;
    EXPECT_EQ(BtlServerFlow_AddPayDayMoney(flow_.get(), 40), counted) << type;
    EXPECT_EQ(GetBonusMoney(work_.get()) - before, counted ? 40 : 0) << type;
  }
  // Nothing here clears the doubled flag, so the two calls that must leave it unset come before
  // the one that sets it.
  setup_->battleType = BTL_KIND_FACILITY;
  BtlServerFlow_DoublePrizeMoney(flow_.get(), 0);
  EXPECT_FALSE(work_->flags & BTLW_MONEY_DOUBLED);
  setup_->battleType = BTL_KIND_TRAINER;
  BtlServerFlow_DoublePrizeMoney(flow_.get(), 12);
  EXPECT_FALSE(work_->flags & BTLW_MONEY_DOUBLED) << "not the player's creature";
  BtlServerFlow_DoublePrizeMoney(flow_.get(), 0);
  EXPECT_TRUE(work_->flags & BTLW_MONEY_DOUBLED);
}

TEST_F(FlowServices, TheOnceFlagHoldsUntilAFreshFrameClearsIt) {
  BtlServerFlow *f = flow_.get();
  EXPECT_TRUE(ServerControl_TrySetOnceFlag(f));
  EXPECT_FALSE(ServerControl_TrySetOnceFlag(f));
  EXPECT_FALSE(ServerControl_TrySetOnceFlag(f));
  BtlServerFlow_SetFrame(f, 0, TRUE);
  EXPECT_TRUE(ServerControl_TrySetOnceFlag(f));
  // With FALSE, SetFrame takes the once flag from the frame's stored bit instead of clearing it. A
  // stored 1 makes the next try fail, and a stored 0 lets it succeed.
  f->frames[1].savedOnce = 1;
  BtlServerFlow_SetFrame(f, 1, FALSE);
  EXPECT_FALSE(ServerControl_TrySetOnceFlag(f)) << "the frame's stored bit";
  f->frames[2].savedOnce = 0;
  BtlServerFlow_SetFrame(f, 2, FALSE);
  EXPECT_TRUE(ServerControl_TrySetOnceFlag(f));
}

TEST_F(FlowServices, TheListsStopAtTheirCapacity) {
  Lead();
  Foe();
  BtlServerFlow *f = flow_.get();
  BtlServerFlow_SetFrame(f, 0, TRUE);
  // Seven adds go into a list of six, so index 5 is the last one written and the seventh is
  // dropped.
  for (u32 i = 0; i < 7; i++) BtlServerFlow_AddMagicCoatReflect(f, 12, 0);
  EXPECT_EQ(f->reflectList->count, 6);
  EXPECT_EQ(f->reflectList->targetPos[5], 0) << "the user's battle position";
  EXPECT_EQ(f->reflectList->reflectorIds[5], 12);
  // Ids 0 to 7 are offered and the first six are kept, so the last slot holds 5.
  for (u32 i = 0; i < 8; i++) AddSwitchOutInterrupt(f, i);
  EXPECT_EQ(f->interruptCount, 6);
  EXPECT_EQ(f->interruptIds[5], 5);
  // The ids run from 0 to 25 and then 0 to 3 again. That offers 26 different ids and four repeats,
  // and 24 entries remain.
  for (u32 i = 0; i < 30; i++) BtlServerFlow_NotifyRevive(f, (u8)(i % 26));
  EXPECT_EQ(f->revivedCount, 24) << "each id once, 24 at most";
  BtlServerFlow_NotifyRevive(f, 3);
  EXPECT_EQ(f->revivedCount, 24);
}

TEST_F(FlowServices, TheScratchAreaIsOneAreaWhateverTheSize) {
  struct Largest {
    u8 bytes[BTL_HANDLER_SCRATCH];
  };
  Largest *w = BtlServerFlow_GetHandlerWorkAs<Largest>(flow_.get());
  EXPECT_EQ(static_cast<void *>(w), BtlServerFlow_GetHandlerWork(flow_.get(), 4));
  EXPECT_EQ(BtlServerFlow_GetHandlerWork(flow_.get(), 1000), BtlServerFlow_GetHandlerWork(flow_.get(), 0));
  // A pattern other than zero is used so that a write running over into scriptedOutcome would show
  // in the check below.
  std::memset(w->bytes, 0xA5, sizeof(w->bytes));
  EXPECT_EQ(flow_->scriptedOutcome, 0) << "the area's neighbours are untouched";
}

TEST_F(FlowServices, PredictedDamageChangesNothing) {
  BattleVren *a = Lead(), *d = Foe();
  const std::vector<u8> queued = Queue();
  const u32 before = HP(d);
  // The last argument chooses the roll: FALSE keeps it fixed at the lowest, so equal calls agree,
  // and TRUE lets it vary, so those results can only be bounded from below.
  const u32 least = AICalcDamage(flow_.get(), 0, 12, MOVE_PHYSICAL, TRUE, FALSE);
  EXPECT_GT(least, 0u);
  EXPECT_EQ(AICalcDamage(flow_.get(), 0, 12, MOVE_PHYSICAL, TRUE, FALSE), least) << "the fixed lowest roll";
  for (u32 i = 0; i < 8; i++) EXPECT_GE(AICalcDamage(flow_.get(), 0, 12, MOVE_PHYSICAL, TRUE, TRUE), least);
  EXPECT_EQ(AICalcDamage(flow_.get(), 0, 12, 0, TRUE, FALSE), 0u);
  EXPECT_EQ(AICalcDamage(flow_.get(), 0, 12, MOVE_STATUS, TRUE, FALSE), 0u);
  EXPECT_EQ(HP(d), before);
  EXPECT_EQ(HP(a), 60u);
  EXPECT_EQ(Queue(), queued);
  EXPECT_EQ(flow_->simDepth, 0u);
  EXPECT_FALSE(BtlServerFlow_IsSimulating(flow_.get()));
}

} // namespace btl_svflow_services_test

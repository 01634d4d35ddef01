// HP changes: loss and gain at their bounds with the commands that replay
// them, the substitute's cost, healing amounts, recovery refusals, the
// one-hit knockout's hit rule and its displays, the handler message record.
#include "btl_flow_fixture.h"

using namespace QZ_NS;

namespace btl_svflow_hp_test {

enum : u16 { MOVE_HEAL_HALF = 284, MOVE_OHKO = 286 };

class HpChanges : public m2test::BattleFlowCase {
 protected:
  // The id follows from the position: 0 gives id 0, 6 gives id 1, and the rest give id 12. Two
  // creatures placed through here at, say, positions 1 and 3 would share id 12, so a test that
  // needs both must call Add with its own id.
  BattleVren *AddAt(u32 pos, u32 max, u32 hp, u32 level = 20) {
    return Add(pos == 6 ? 1 : (u8)(pos == 0 ? 0 : 12), pos, 1, level, {max, 10, 10, 10, 10, 10}, hp);
  }
  // The same commands through the same encoder.
  std::vector<u8> Expect(void (*write)(BtlServerCmdQueue *)) {
    // The writer is a plain function pointer, so a lambda passed here cannot capture locals. Tests
    // whose expected values come from a table row build their queue by hand instead.
    BtlServerCmdQueue q;
    Clear(q);
    write(&q);
    return Bytes(q);
  }
};

TEST_F(HpChanges, GainAndLossStopAtTheirBoundsAndSendTheAskedAmount) {
  BattleVren *front = AddAt(0, 20, 10);
  BattleVren *away = AddAt(6, 20, 10);
  // From 10 of 20, a gain of 15 stops at 20 and a loss of 30 then stops at 0, yet the commands
  // below carry 15 and 30. A receiver must clamp in the same way to arrive at the same HP.
  ServerDisplay_SimpleHP(flow_.get(), front, 15, TRUE);
  EXPECT_EQ(HP(front), 20u);
  ServerDisplay_SimpleHP(flow_.get(), front, -30, TRUE);
  EXPECT_EQ(HP(front), 0u);
  // A change of zero puts nothing in the queue, which is why the expected list has no entry for
  // it.
  ServerDisplay_SimpleHP(flow_.get(), front, 0, TRUE);
  ServerDisplay_SimpleHP(flow_.get(), away, -4, TRUE);
  EXPECT_EQ(HP(away), 6u);
  EXPECT_EQ(Queue(), Expect([](BtlServerCmdQueue *q) {
              BtlServerCmdQueue_Put(q, 2, 0, 15);
              BtlServerCmdQueue_Put(q, 65, 0);
              BtlServerCmdQueue_Put(q, 1, 0, 30);
              BtlServerCmdQueue_Put(q, 65, 0);
              BtlServerCmdQueue_Put(q, 1, 1, 4);  // off the field: no gauge
            }));
  // Damage of zero is reported as not dealt and leaves the HP alone, even with no message record
  // passed.
  EXPECT_FALSE(ServerControl_SimpleDamageCore(flow_.get(), away, 0, nullptr));
  EXPECT_EQ(HP(away), 6u);
}

TEST_F(HpChanges, IndirectDamageMarksTheCreatureAndShowsItsMessageOnce) {
  BattleVren *v = AddAt(0, 40, 30);
  BtlHandlerString m{};
  // Kind 2 becomes command 91 in the queue, with 378 as the message and the one added argument
  // after it.
  BattleHandler_StrSetup(&m, 2, 378);
  BattleHandler_AddArg(&m, 0);
  EXPECT_TRUE(ServerControl_CheckSimpleDamageEnabled(flow_.get(), v, 5));
  EXPECT_TRUE(ServerControl_SimpleDamageCore(flow_.get(), v, 5, &m));
  EXPECT_EQ(HP(v), 25u);
  EXPECT_TRUE(GetTurnFlag(v, 2)) << "took damage this turn";
  // Because the call empties the record it was given, using the same record again does not repeat
  // the message.
  EXPECT_EQ(m.kind, 0) << "the record is cleared";
  EXPECT_EQ(Queue(), Expect([](BtlServerCmdQueue *q) {
              BtlServerCmdQueue_Put(q, 1, 0, 5);
              BtlServerCmdQueue_Put(q, 65, 0);
              BtlServerCmdQueue_PutMsg(q, 91, 378, 0u, (u32)BTL_MSG_END);
            }));
}

// The cost is a quarter of the maximum, at least 1, and must stay strictly
// below the HP left.
TEST_F(HpChanges, ASubstituteCostsAQuarterStrictlyBelowTheHPLeft) {
  // With a maximum of 100 the cost is 25: 25 HP is refused because nothing would be left, while 26
  // leaves 1. With a maximum of 3 the quarter rounds down to 0 and is raised to 1, so 2 HP is
  // enough and 1 HP is not.
  struct Row {
    u32 max, hp;
    bool made;
    u32 cost;
  } rows[] = {{100, 25, false, 25}, {100, 26, true, 25}, {3, 2, true, 1}, {3, 1, false, 1}};
  for (const Row &r : rows) {
    Fresh();
    BattleVren *v = AddAt(0, r.max, r.hp);
    EXPECT_EQ(ServerControl_Substitute(flow_.get(), v), r.made) << r.max << "/" << r.hp;
    EXPECT_EQ(BattleVren_GetSubstituteHP(v), r.made ? r.cost : 0u);
    EXPECT_EQ(HP(v), r.made ? r.hp - r.cost : r.hp);
    // Built in place because the cost comes from the row, which the captureless writer of Expect
    // could not reach.
    BtlServerCmdQueue q;
    Clear(q);
    // On success the HP loss and its gauge come before the substitute's own commands, and the cost
    // appears twice: once as HP lost and once as the substitute's HP. On failure one message is
    // all that is sent.
    if (r.made) {
      BtlServerCmdQueue_Put(&q, 1, 0, r.cost);
      BtlServerCmdQueue_Put(&q, 65, 0);
      BtlServerCmdQueue_Put(&q, 39, 0, r.cost);
      BtlServerCmdQueue_Put(&q, 81, 0);
      BtlServerCmdQueue_PutMsg(&q, 91, 785, 0u, (u32)BTL_MSG_END);
    } else {
      BtlServerCmdQueue_PutMsg(&q, 90, 123, (u32)BTL_MSG_END);
    }
    EXPECT_EQ(Queue(), Bytes(q)) << r.max << "/" << r.hp;
  }
  Fresh();
  BattleVren *v = AddAt(0, 100, 80);
  // 80 HP would easily pay the cost of 25, so the refusal can only come from the substitute
  // already present. It has its own message, 788, separate from the 123 for too little HP.
  BattleVren_SetSubstituteHP(v, 10);
  EXPECT_FALSE(ServerControl_Substitute(flow_.get(), v)) << "one already stands";
  EXPECT_EQ(Queue(), Expect([](BtlServerCmdQueue *q) { BtlServerCmdQueue_PutMsg(q, 91, 788, 0u, (u32)BTL_MSG_END); }));
  // Drops the refusal message so that the next comparison sees the breaking commands alone.
  Clear(*queue_);
  ServerControl_BreakSubstitute(flow_.get(), v);
  EXPECT_FALSE(IsSubstituteActive(v));
  EXPECT_EQ(Queue(), Expect([](BtlServerCmdQueue *q) {
              BtlServerCmdQueue_PutMsg(q, 91, 794, 0u, (u32)BTL_MSG_END);
              BtlServerCmdQueue_Put(q, 40, 0);
              BtlServerCmdQueue_Put(q, 82, 0);
            }));
}

// Half of 45 is 22.5, rounded up; half of 1 is at least 1; recovery is
// refused at full HP and for a fainted creature, silently.
TEST_F(HpChanges, HealingRoundsHalfUpAndRecoveryIsRefusedAtFullHP) {
  struct Row {
    u32 max, want;
  } rows[] = {{45, 23}, {44, 22}, {1, 1}};
  for (const Row &r : rows) {
    Fresh();
    // The creature has 1 HP in each row, so the amount depends on the maximum. In the last row it
    // is already full and still gets 1: the calculation does not look at missing HP, which is left
    // to the refusal check.
    EXPECT_EQ(ServerEvent_CalcMoveHealAmount(flow_.get(), MOVE_HEAL_HALF, AddAt(0, r.max, 1)), r.want) << r.max;
  }
  Fresh();
  // The fainted creature goes through Add with id 13, since AddAt would give it the same id 12 as
  // the hurt one.
  BattleVren *full = AddAt(0, 30, 30), *hurt = AddAt(1, 30, 29), *fainted = Add(13, 3, 1, 20, {30, 1, 1, 1, 1, 1}, 0);
  // TRUE means recovery is refused, so the hurt creature with 29 of 30 is the one that answers
  // FALSE.
  EXPECT_TRUE(ServerControl_RecoverHPCheckFail(flow_.get(), full));
  EXPECT_TRUE(ServerControl_RecoverHPCheckFail(flow_.get(), fainted));
  EXPECT_FALSE(ServerControl_RecoverHPCheckFail(flow_.get(), hurt));
  EXPECT_TRUE(Queue().empty());
  // Only 1 HP is missing, so the HP stops at 30 while the command still carries the 5 asked for.
  // The effect is placed by position 1 and comes first; the HP commands name the creature by id
  // 12.
  EXPECT_TRUE(ServerControl_RecoverHP(flow_.get(), hurt, 5, TRUE));
  EXPECT_EQ(HP(hurt), 30u);
  EXPECT_EQ(Queue(), Expect([](BtlServerCmdQueue *q) {
              BtlServerCmdQueue_Put(q, 77, 1, 611);
              BtlServerCmdQueue_Put(q, 2, 12, 5);
              BtlServerCmdQueue_Put(q, 65, 12);
            }));
}

// Accuracy 30 from level 60 against level 50 hits below 40 of 100; a lower
// level never hits and draws nothing.
TEST_F(HpChanges, AOneHitKnockoutHitsByLevelAndAccuracy) {
  BattleVren *a = Add(0, 0, 1, 60, {100, 10, 10, 10, 10, 10}, 100);
  BattleVren *d = Add(12, 1, 1, 50, {100, 10, 10, 10, 10, 10}, 100);
  int hits = 0;
  for (int i = 0; i < 100; i++) {
    // The twin generator takes one draw for each draw of the code under test, so the two stay in
    // step through all the attempts. One extra draw on either side would shift every later
    // prediction.
    const bool want = TwinDraw(100) < 40;
    EXPECT_EQ(ServerEvent_CheckOHKOHit(flow_.get(), a, d, MOVE_OHKO), want) << i;
    hits += want;
  }
  // Ensures the run contained both hits and misses, so that the comparison above was not
  // one-sided.
  EXPECT_GT(hits, 0);
  EXPECT_LT(hits, 100);
  // The roles are swapped: level 50 now attacks level 60.
  EXPECT_FALSE(ServerEvent_CheckOHKOHit(flow_.get(), d, a, MOVE_OHKO));
  EXPECT_EQ(TwinDraw(100), BattleRandom(100)) << "no draw for the lower level";
}

TEST_F(HpChanges, OneHitKnockoutDisplays) {
  BattleVren *d = AddAt(1, 50, 50);
  const MoveParam p = Param(MOVE_OHKO);
  BattleVren_SetSubstituteHP(d, 12);
  // The return value is the 12 HP the substitute had. The creature behind it loses nothing, which
  // is why 49 in the next step still brings it from 50 to 1.
  EXPECT_EQ(ServerControl_OHKOSubstitute(flow_.get(), d, &p, 2), 12u);
  EXPECT_FALSE(IsSubstituteActive(d));
  ServerControl_OHKOSurvived(flow_.get(), d, &p, 2, 1, 49);
  EXPECT_EQ(HP(d), 1u);
  ServerControl_OHKOSuccess(flow_.get(), d, &p, 2);
  EXPECT_EQ(HP(d), 0u);
  // The first five commands come from the broken substitute, the next three from survival and the
  // last three from the knockout. Command 52 precedes the hit in the first group and follows it in
  // the last. Most commands name id 12, but 82 takes position 1.
  EXPECT_EQ(Queue(), Expect([](BtlServerCmdQueue *q) {
              BtlServerCmdQueue_Put(q, 52, 12);
              BtlServerCmdQueue_Put(q, 50, 12, 2, (u32)MOVE_OHKO);
              BtlServerCmdQueue_PutMsg(q, 91, 794, 12u, (u32)BTL_MSG_END);
              BtlServerCmdQueue_Put(q, 40, 12);
              BtlServerCmdQueue_Put(q, 82, 1);
              BtlServerCmdQueue_Put(q, 1, 12, 49);
              BtlServerCmdQueue_Put(q, 50, 12, 2, (u32)MOVE_OHKO);
              BtlServerCmdQueue_PutMsg(q, 91, 514, 12u, (u32)BTL_MSG_END);  // its own enduring
              BtlServerCmdQueue_Put(q, 3, 12);
              BtlServerCmdQueue_Put(q, 50, 12, 2, (u32)MOVE_OHKO);
              BtlServerCmdQueue_Put(q, 52, 12);
            }));
}

// Effects by position: none off the field, one at a position, one between
// two, or one written into a slot reserved earlier.
TEST_F(HpChanges, ViewEffectsFollowTheirPositions) {
  BattleVren *away = AddAt(6, 10, 10);
  ServerDisplay_AddEffectAtPosition(flow_.get(), away, 611);
  EXPECT_TRUE(Queue().empty());
  // Position 6 is off the field. With both positions there, the effect is sent without a position
  // as command 76; with one valid position it becomes 77, and with two it becomes 78.
  ServerControl_ViewEffect(flow_.get(), 500, 6, 6, FALSE, 0);
  ServerControl_ViewEffect(flow_.get(), 501, 2, 6, FALSE, 0);
  // The slot is reserved before the message is queued and filled after it, so the effect plays
  // ahead of the message although it was decided later. The reservation must name the same
  // command, 78, that the effect will finally use.
  const u32 slot = SCQUE_RESERVE_Pos(queue_.get(), 78);
  ServerDisplay_Unaffected(flow_.get(), away);
  ServerControl_ViewEffect(flow_.get(), 502, 0, 1, TRUE, slot);
  EXPECT_EQ(Queue(), Expect([](BtlServerCmdQueue *q) {
              BtlServerCmdQueue_Put(q, 76, 500);
              BtlServerCmdQueue_Put(q, 77, 2, 501);
              BtlServerCmdQueue_Put(q, 78, 0, 1, 502);
              BtlServerCmdQueue_PutMsg(q, 91, 216, 1u, (u32)BTL_MSG_END);
            }));
}

// Setting up keeps the record's flag and starts the arguments over; a tenth
// argument is ignored.
TEST_F(HpChanges, AHandlerMessageHoldsNineArguments) {
  BtlHandlerString m{};
  // The kind word packs three things: the flag in bit 15, the argument count in bits 8 to 14 and
  // the kind in the low byte. Here it starts with a count of 3, which setting up must reset while
  // the flag survives, giving 0x8002.
  m.kind = 0x8000 | 3 << 8 | 1;
  BattleHandler_StrSetup(&m, 2, 700);
  EXPECT_EQ(m.kind, 0x8000 | 2);
  EXPECT_EQ(m.id, 700);
  // Adds the values 100 to 109. The ninth, 108, lands in the last place, args[8]; the tenth, 109,
  // must neither raise the count nor spill into the field behind the array.
  for (u32 i = 0; i < 10; i++) BattleHandler_AddArg(&m, 100 + i);
  EXPECT_EQ(m.kind >> 8 & 0x7F, 9);
  EXPECT_EQ(m.args[8], 108u);
  EXPECT_EQ(m.extra, 0) << "nothing written past the arguments";
}

} // namespace btl_svflow_hp_test

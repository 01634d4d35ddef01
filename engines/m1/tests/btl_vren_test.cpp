// The battle creature record: what it takes from the party creature, its
// stages, critical-hit stage, HP and types, its move slots and PP, its
// conditions and their ticks, damage records, Transform, the clean-ups of
// switching and fainting with Baton Pass, the write-back; and the
// containers' battle parties.
#include <deque>
#include <set>
#include <vector>

#include "base/options.h"

#include "creature_test.h"
#include "m1/btl_event.h"
#include "m1/btl_event_id.h"
#include "m1/btl_event_var.h"
#include "m1/btl_sweep.h"
#include "m1/btl_field.h"
#include "m1/btl_vren.h"
#include "m1/vosk_con.h"

using namespace QZ_NS;

namespace m1_btl_vren_test {

// Field numbers of the party creature, used with Get and Set. P_MOVE, P_PP and P_MAX_PP each begin
// a run with one field per move slot, so P_PP + 1 is the PP of slot 1.
enum : u32 {
  P_ITEM = 6, P_MOVE = 54, P_PP = 58, P_MAX_PP = 66, P_EGG = 76, P_STATUS = 157, P_HP = 160, P_MAX_HP = 161,
  P_ATTACK = 162, P_DEFENSE = 163, P_SPEED = 164, P_SP_ATTACK = 165, P_SP_DEFENSE = 166, P_TYPE_1 = 174, P_TYPE_2 = 175,
};

class BtlVrenTest : public m1test::CreatureTest {
 protected:
  // The field status is global, so it is initialised for each test; otherwise the Wonder Room that
  // one test adds could change the defences read in the next.
  void SetUp() override {
    CreatureTest::SetUp();
    ASSERT_TRUE(QJL_HeapCreateChild(1, kHeap, 0x8000));
    BattleEvent_Init();
    FieldStatusInit(BTL_WEATHER_NONE);
  }
  // The battle records are deleted before the base class tears down what they were built on.
  void TearDown() override {
    for (BattleVren *v : made_) BattleVren_Delete(v);
    CreatureTest::TearDown();
  }
  // A level-20 creature with 100 HP, the given stats and two moves.
  PartyVsk *Creature(u32 hp = 100, u32 maxHP = 100) {
    // The battle record keeps a pointer to its party creature, so the address must hold while more
    // creatures are added. A deque's push_back leaves references to its elements valid, which a
    // vector's would not.
    parties_.push_back(Make(m1kit::kSpeciesPlain, 20));
    PartyVsk *c = &parties_.back();
    // Slots 2 and 3 are emptied so that the move count is 2, whatever moves the species brings at
    // this level.
    const u32 values[][2] = {{P_HP, hp}, {P_MAX_HP, maxHP}, {P_ATTACK, 40}, {P_DEFENSE, 100}, {P_SP_ATTACK, 60},
                             {P_SP_DEFENSE, 50}, {P_SPEED, 30}, {P_MOVE, 7}, {P_PP, 15},
                             {P_MOVE + 1, 9}, {P_MOVE + 2, 0}, {P_MOVE + 3, 0}};
    for (const auto &v : values) Set(c, v[0], v[1]);
    // Must come after the loop, which puts move 9 in slot 1.
    Set(c, P_PP + 1, Get(c, P_MAX_PP + 1));  // the move data's maximum
    return c;
  }
  // The fixture owns the record and deletes it in TearDown. Records may share a party creature:
  // several tests build more than one from the same one.
  BattleVren *Vren(PartyVsk *c, u8 id = 0) {
    BattleVren *v = BattleVren_Create(c, id, kHeap);
    made_.push_back(v);
    return v;
  }
  static constexpr HeapID kHeap = 18;
  std::deque<PartyVsk> parties_;
  std::vector<BattleVren *> made_;
};

// The record takes its values when it is created. The item and status cases therefore change the
// party creature and then build a new record, while v goes on showing what the first creation
// took.
TEST_F(BtlVrenTest, CreationTakesThePartyCreaturesState) {
  PartyVsk *c = Creature(70, 100);
  Set(c, P_ITEM, 627);
  BattleVren *v = Vren(c, 13);
  EXPECT_EQ(GetVrenID(v), 13);
  EXPECT_EQ(GetBattleVrenHeldItem(v), 0);  // past the item table: none
  Set(c, P_ITEM, 626);
  EXPECT_EQ(GetBattleVrenHeldItem(Vren(c)), 626);
  EXPECT_EQ(GetBattleVrenStat(v, BVP_HP), 70);
  EXPECT_EQ(GetBattleVrenStat(v, BVP_MAX_HP), 100);
  EXPECT_EQ(GetBattleVrenStat(v, BVP_LEVEL), 20);
  EXPECT_EQ(GetBattleVrenStat(v, BVP_ATTACK), 40);
  EXPECT_EQ(GetBattleVrenStat(v, BVP_SPEED), 30);
  // Stages run from 0 to 12, and 6 is the neutral one a new record starts with.
  EXPECT_EQ(GetBattleVrenStat(v, BVP_ACCURACY_STAGE), 6);
  EXPECT_EQ(RawBattleVrenStat(v, BVP_ACCURACY_STAGE), 6);
  EXPECT_EQ(GetBattleVrenStat(v, 99), 0);
  EXPECT_EQ(GetBattleVrenMoveCount(v), 2);
  EXPECT_EQ(MoveGetID(v, 0), 7);
  EXPECT_EQ(GetMovePP(v, 0), 15u);
  EXPECT_GE(GetBattleVrenWeight(v), 1);
  // The two types are packed in one value: type 1 in the high byte, type 2 in the low byte.
  EXPECT_EQ(GetVoskType(v), Get(c, P_TYPE_1) << 8 | Get(c, P_TYPE_2));
  EXPECT_FALSE(TransformCheck(v));
  EXPECT_EQ(GetBattleVrenStatus(v), 0u);

  // A sleeping creature sleeps 2 to 4 turns; the other statuses are permanent.
  std::set<u32> sleeps;
  // The length of the sleep is drawn at random for each new record. If the three lengths are
  // equally likely, 40 draws miss one of them less than once in a million runs.
  for (int i = 0; i < 40; i++) {
    Set(c, P_STATUS, 2);
    BattleVren *s = Vren(c);
    ASSERT_TRUE(CheckCondition(s, 2));
    sleeps.insert(Condition_GetTurns(GetConditionContinuationParam(s, 2)));
  }
  EXPECT_EQ(sleeps, (std::set<u32>{2, 3, 4}));
  Set(c, P_STATUS, 5);
  EXPECT_EQ(GetConditionContinuationParam(Vren(c), 5), MakeConditionPermanent());
}

TEST_F(BtlVrenTest, StagesRiseAndFallWithinTheirRange) {
  BattleVren *v = Vren(Creature());
  BattleVren_SetStatStage(v, 1, 11);
  // The return value is the number of steps really taken: from 11 a raise of 3 stops at 12 and
  // gives 1. In the same way a fall of 3 from stage 2 stops at 0 and gives 2.
  EXPECT_EQ(BattleVren_RaiseStatStage(v, 1, 3), 1u);
  EXPECT_EQ(GetBattleVrenStat(v, 1), 12);
  EXPECT_EQ(BattleVren_RaiseStatStage(v, 1, 1), 0u);
  EXPECT_FALSE(IsStatChangeValid(v, 1, 1));
  BattleVren_SetStatStage(v, 2, 2);
  EXPECT_EQ(BattleVren_LowerStatStage(v, 2, 3), 2u);
  EXPECT_EQ(BattleVren_LowerStatStage(v, 2, 1), 0u);
  EXPECT_FALSE(IsStatChangeValid(v, 2, 0));  // volume 0 asks for a lowering
  EXPECT_TRUE(IsStatChangeValid(v, 3, 0));
  // 13 lies outside the range. The stage then reads as the neutral 6 and isn't cut to 12, which
  // leaves a raise room of 12 - 6 = 6.
  BattleVren_SetStatStage(v, 3, 13);
  EXPECT_EQ(GetBattleVrenStat(v, 3), 6);
  EXPECT_EQ(BattleVren_GetStatRaiseRoom(v, 3), 6u);
  // Stat 2 is still at stage 0 from above. StatStageRecover lifts lowered stages alone and tells
  // whether it found one, so its second call gives FALSE.
  EXPECT_TRUE(AreStatsLowered(v));
  EXPECT_TRUE(StatStageRecover(v));
  EXPECT_EQ(GetBattleVrenStat(v, 1), 12);  // raised stages stay
  EXPECT_FALSE(StatStageRecover(v));
  StatStageReset(v);
  EXPECT_EQ(GetBattleVrenStat(v, 1), 6);
  EXPECT_EQ(BattleVren_GetStatStagePtr(v, 8, nullptr, nullptr), nullptr);

  // Staged values by the kit's ratios: stage 8 is 4/2, stage 4 is 2/4.
  BattleVren_SetStatStage(v, 1, 8);
  // Attack 40 at stage 8 is 40 * 4 / 2 = 80, and at stage 4 it is 40 * 2 / 4 = 20. The
  // critical-hit reading keeps the rise but falls back to the plain 40 for the drop.
  EXPECT_EQ(GetBattleVrenStat(v, BVP_ATTACK), 80);
  EXPECT_EQ(CritAtkDefLevel(v, BVP_ATTACK), 80);
  BattleVren_SetStatStage(v, 1, 4);
  EXPECT_EQ(GetBattleVrenStat(v, BVP_ATTACK), 20);
  EXPECT_EQ(CritAtkDefLevel(v, BVP_ATTACK), 40);  // a critical hit ignores the drop
  BattleVren_SetStatStage(v, 2, 8);
  EXPECT_EQ(CritAtkDefLevel(v, BVP_DEFENSE), 100);  // and the target's rise

  // Wonder Room: defence 100, special defence 50, special-defence stage 8.
  StatStageReset(v);
  BattleVren_SetStatStage(v, 4, 8);
  // Asserted because the readings below mean nothing unless the room is really in force.
  ASSERT_EQ(FieldStatusAddEffect(BTL_FLDEFF_WONDER_ROOM, SetConditionTurns(5)), 1u);
  // The staged reading joins defence 100 with the special-defence stage: 100 * 4 / 2 = 200. The
  // raw readings simply swap the two values, so defence gives 50 and special defence 100.
  EXPECT_EQ(GetBattleVrenStat(v, BVP_DEFENSE), 200);
  EXPECT_EQ(RawBattleVrenStat(v, BVP_DEFENSE), 50);
  EXPECT_EQ(RawBattleVrenStat(v, BVP_SP_DEFENSE), 100);
}

TEST_F(BtlVrenTest, CriticalStageHpAndTypes) {
  BattleVren *v = Vren(Creature(1, 3));
  // The ratio is a percentage with 12 fraction bits, rounded down: 1 * 100 * 4096 / 3 = 136533.
  EXPECT_EQ(GetHPRatio(v), 136533u);
  // The critical stage stays within 0 to 4, and the result tells whether the change was accepted.
  // A change of 0 is answered like a lowering: TRUE from stage 2, FALSE from stage 0, where
  // nothing is left to lower.
  struct Case {
    u8 from;
    s32 change;
    BOOL applied;
    u8 to;
  } crit[] = {{3, 2, TRUE, 4}, {4, 1, FALSE, 4}, {1, -3, TRUE, 0}, {0, -1, FALSE, 0}, {0, 0, FALSE, 0}, {2, 0, TRUE, 2}};
  for (const Case &c : crit) {
    v->critStage = c.from;
    EXPECT_EQ(BattleVren_AddCritStage(v, c.change), c.applied) << (int)c.from << " " << c.change;
    EXPECT_EQ(v->critStage, c.to);
  }
  v->critStage = 3;
  // The flag raises the stage that is reported, not the stored one: the stored 3 reads as 4, the
  // top of the range.
  BattleVren_SetConditionFlag(v, 9);
  EXPECT_EQ(BattleVren_GetCritStage(v), 4u);

  // HP is held between 0 and its maximum: 1 + 10 stops at 3, and taking 3 away then leaves 0,
  // which counts as fainted.
  HPAdd(v, 10);
  EXPECT_TRUE(IsVrenFullHP(v));
  HPSub(v, 3);
  EXPECT_TRUE(IsFainted(v));
  EXPECT_FALSE(CanVoskelBattle(v));

  ChangeVoskType(v, 0x0202);
  // Condition 24 hides type 2 while it lasts. The stored types stay and show again once it is
  // cured.
  SetMoveCondition(v, 24, MakeConditionPermanent());
  EXPECT_EQ(GetVoskType(v), 0x0000);
  EXPECT_FALSE(DoesVrenHaveType(v, 2));
  // 0x11 is 17, which is not kept as a second type: after the cure the pair reads 0x0202, as if
  // the first type had been given twice.
  ChangeVoskType(v, 0x0211);
  EXPECT_EQ(GetVoskType(v), 0x0000);
  CureMoveCondition(v, 24);
  EXPECT_EQ(GetVoskType(v), 0x0202);
  EXPECT_FALSE(DoesVrenHaveType(v, 17));
  // Weight never reads below 1, so a zero is lifted to 1.
  SetWeight(v, 0);
  EXPECT_EQ(GetBattleVrenWeight(v), 1);
}

TEST_F(BtlVrenTest, MoveSlotsAndTheirPp) {
  BattleVren *v = Vren(Creature());
  v->moves[3].current.move = 11;  // data past the move count
  v->moves[3].current.pp = 5;
  EXPECT_EQ(GetMovePP(v, 3), 0u);
  // The PP getter stops at the move count and gives 0 for slot 3, while this search looks at the
  // slot data itself and finds move 11 there.
  EXPECT_TRUE(MoveIsUsable(v, 11));
  // 4 means not found. Move 0 is the mark of an empty slot and is not matched, although slot 2
  // holds it.
  EXPECT_EQ(BattleVren_FindMoveSlot(v, 0), 4u);
  EXPECT_EQ(BattleVren_FindMoveSlot(v, 9), 1u);
  EXPECT_EQ(BattleVren_GetPPOfMove(v, 9), Get(GetSrcData(v), P_MAX_PP + 1));
  EXPECT_EQ(BattleVren_GetPPOfMove(v, 11), 0u);
  EXPECT_TRUE(Move_IsPPFull(v, 1, FALSE));
  EXPECT_EQ(BattleVren_GetOrgMoveCount(v), 2u);

  // Spending 20 of 15 PP stops at 0 and doesn't wrap round. The raise below is cut at the slot's
  // maximum and gives back the number of the move in it.
  Move_DecrementPP(v, 0, 20);
  EXPECT_EQ(GetMovePP(v, 0), 0u);
  EXPECT_EQ(Get(GetSrcData(v), P_PP), 0u);  // the own move reaches the party creature
  EXPECT_EQ(Move_IncrementPP(v, 0, 200), 7);
  EXPECT_EQ(GetMovePP(v, 0), v->moves[0].current.maxPP);
  EXPECT_EQ(Get(GetSrcData(v), P_PP), 0u);  // not written on a raise

  Move_SetUsed(v, 1);
  Move_SetUsed(v, 1);
  // Slot 1 was marked twice but counts once: the number is of different moves used, not of uses.
  EXPECT_EQ(BattleVren_GetUsedMoveKindCount(v), 1u);
  EXPECT_NE(CheckIfMoveWasUsed(v, 1), 0u);
  EXPECT_EQ(CountUsedMoves(v), 1u);
  // A move replaced on the surface only: PP spent stays off the party creature.
  Move_UpdateID(v, 1, 7, 5, FALSE);
  // A slot has two halves. The current one is what the battle sees, now move 7, and the own one
  // still holds move 9.
  EXPECT_EQ(MoveGetID(v, 1), 7);
  EXPECT_EQ(BattleVren_GetOrgMoveID(v, 1), 9);
  EXPECT_LE(GetMovePP(v, 1), 5u);
  // With the halves apart, Move_DecrementPP spends from the current move and Move_DecrementPP_Org
  // from the own one. Own PP therefore falls by 1, not 2, and the party creature follows the own
  // half.
  const u32 ownPP = v->moves[1].own.pp;
  Move_DecrementPP(v, 1, 1);
  Move_DecrementPP_Org(v, 1, 1);
  EXPECT_EQ(v->moves[1].own.pp, ownPP - 1);
  EXPECT_EQ(Get(GetSrcData(v), P_PP + 1), ownPP - 1);
  // Copies the own half back over the current one, so slot 1 holds move 9 again.
  MoveWork_ClearSurface(v);
  EXPECT_EQ(MoveGetID(v, 1), 9);
  EXPECT_NE(CheckIfMoveWasUsed(v, 1), 0u);  // the own move was used
  ClearUsedMoveFlag(v);
  EXPECT_EQ(CheckIfMoveWasUsed(v, 1), 0u);
}

TEST_F(BtlVrenTest, ConditionsTickCureAndDamage) {
  BattleVren *v = Vren(Creature());
  SetMoveCondition(v, 2, SetConditionTurns(3));
  SetMoveCondition(v, 9, MakeConditionPermanent());
  SetMoveCondition(v, 1, MakeConditionPermanent());  // a basic status replaces the one held
  EXPECT_FALSE(CheckCondition(v, 2));
  // Condition 9 was never cured directly. It depends on sleep, so it ends when status 1 takes the
  // place of status 2.
  EXPECT_FALSE(CheckCondition(v, 9));
  EXPECT_EQ(GetBattleVrenStatus(v), 1u);

  // Sleep of 3 turns with ability 48 ends on its second tick.
  SetMoveCondition(v, 2, SetConditionTurns(3));
  ChangeAbility(v, 48);
  EXPECT_FALSE(BattleVren_TickSleep(v));
  EXPECT_TRUE(BattleVren_TickSleep(v));
  EXPECT_FALSE(CheckCondition(v, 2));

  Condition value = 0;
  BOOL cured = FALSE;
  SetMoveCondition(v, 27, AddTurnCondition(0, 9));
  // The result tells whether the condition was there to tick, and cured whether this tick ended
  // it. value receives the condition as it was before the end, so the move it held can still be
  // read.
  EXPECT_TRUE(BattleVren_TickCondition(v, 27, &value, &cured));
  EXPECT_FALSE(cured);
  Move_UpdateID(v, 1, 12, 0, FALSE);  // the move it holds is gone
  EXPECT_TRUE(BattleVren_TickCondition(v, 27, &value, &cured));
  EXPECT_TRUE(cured);
  EXPECT_EQ(value, AddTurnCondition(0, 9));
  EXPECT_FALSE(BattleVren_TickCondition(v, 27, &value, &cured));

  // Twenty ticks go past both caps. The counter stops at 15 for the first, and a cap of 0 keeps it
  // from counting at all.
  for (u32 cap : {15u, 0u}) {
    SetMoveCondition(v, 30, MakeConditionPermanentTurnsParam(cap, 0));
    for (int i = 0; i < 20; i++) BattleVren_TickCondition(v, 30, &value, &cured);
    EXPECT_EQ(BattleVren_GetConditionTurnCount(v, 30), cap);
  }
  SetMoveCondition(v, 12, SetConditionTurns(2));
  BattleVren_TickCondition(v, 12, &value, &cured);
  EXPECT_FALSE(cured);
  BattleVren_TickCondition(v, 12, &value, &cured);
  EXPECT_TRUE(cured);
  SetMoveCondition(v, 6, SetConditionTurns(1));
  // FALSE here means that the general tick passes over condition 6, not that the condition is
  // missing; the confusion tick then ends it.
  EXPECT_FALSE(BattleVren_TickCondition(v, 6, &value, &cured));  // confusion ticks on its own
  EXPECT_TRUE(BattleVren_TickConfusion(v));

  SetMoveCondition(v, 5, MakeConditionBadlyPoisoned());
  // Bad poison takes a sixteenth of the maximum HP for each counted turn: nothing at 0, and 3 *
  // 100 / 16, rounded down to 18, at 3. Ordinary poison takes an eighth, 12 of 100.
  EXPECT_EQ(BattleVren_GetResidualDamage(v, 5), 0u);
  v->conditionCounters[5] = 3;
  EXPECT_EQ(BattleVren_GetResidualDamage(v, 5), 18u);
  SetMoveCondition(v, 5, MakeConditionPermanent());
  EXPECT_EQ(BattleVren_GetResidualDamage(v, 5), 12u);
  // Written straight into the array to get condition 9 without sleep. With sleep added as well,
  // the damage is a quarter of the maximum HP, 25.
  v->conditions[9] = MakeConditionPermanent();
  EXPECT_EQ(BattleVren_GetResidualDamage(v, 9), 0u);  // no sleep, no nightmare damage
  v->conditions[2] = SetConditionTurns(3);
  EXPECT_EQ(BattleVren_GetResidualDamage(v, 9), 25u);
  CureMoveCondition(v, 2);
  EXPECT_FALSE(CheckCondition(v, 9));

  // Two conditions hang on battler 14, one of them with a turn count too, and one on battler 15.
  // Only those from 14 may go when 14 is named.
  v->conditions[20] = MakeConditionDependVosk(14);
  v->conditions[21] = MakeConditionDependVoskTurns(14, 3);
  v->conditions[22] = MakeConditionDependVosk(15);
  BattleVren_CureConditionsFromVren(v, 14);
  EXPECT_FALSE(CheckCondition(v, 20));
  EXPECT_FALSE(CheckCondition(v, 21));
  EXPECT_TRUE(CheckCondition(v, 22));
  // The getter hands back the number the condition carries, whatever it stands for; here it is the
  // battler's number 15.
  EXPECT_EQ(GetDisabledMove(v, 22), 15u);
}

TEST_F(BtlVrenTest, DamageRecordsAndFacedBattlersAreBounded) {
  BattleVren *v = Vren(Creature());
  // Seven records go into a turn that holds six, so the oldest is lost. Reading runs from the
  // newest: index 0 gives move 7 and index 5 gives move 2.
  for (u16 i = 1; i <= 7; i++) {
    const BattleVrenDamageRecord r{i, (u16)(10 * i), 0, 12, 1};
    BattleVren_AddDamageRecord(v, &r);
  }
  EXPECT_EQ(BattleVren_GetDamageRecordCount(v, 0), 6u);
  BattleVrenDamageRecord r{};
  ASSERT_TRUE(GetDamageReceived(v, 0, 0, &r));
  EXPECT_EQ(r.move, 7);
  ASSERT_TRUE(GetDamageReceived(v, 0, 5, &r));
  EXPECT_EQ(r.move, 2);  // the first was dropped
  EXPECT_FALSE(GetDamageReceived(v, 0, 6, &r));
  EXPECT_FALSE(GetDamageReceived(v, 3, 0, &r));
  // Starts a new, empty turn and moves the six records to turn 1. The history covers turns 0 to 2,
  // so turn 3 reads as empty.
  BattleVren_EndTurn(v);
  EXPECT_EQ(BattleVren_GetDamageRecordCount(v, 0), 0u);
  EXPECT_EQ(BattleVren_GetDamageRecordCount(v, 1), 6u);
  EXPECT_EQ(BattleVren_GetDamageRecordCount(v, 3), 0u);

  // 26 different numbers are offered, each at least twice. Duplicates are dropped and the list
  // stops at 24 entries, so position 23 holds number 23, and a position past the end gives 31.
  for (u8 id = 0; id < 30; id++) {
    BattleVren_AddConfrontedVren(v, id % 26);
    BattleVren_AddConfrontedVren(v, id % 26);
  }
  EXPECT_EQ(BattleVren_GetConfrontedVrenCount(v), 24u);
  EXPECT_EQ(BattleVren_GetConfrontedVrenID(v, 23), 23);
  EXPECT_EQ(BattleVren_GetConfrontedVrenID(v, 24), 31);

  // The second of the two turn ends finds the counter at its limit of 9999 and leaves it there.
  v->turnsOnField = 9998;
  BattleVren_EndTurn(v);
  BattleVren_EndTurn(v);
  EXPECT_EQ(BattleVren_GetTurnsOnField(v), 9999);

  BattleVren_SetPrevMove(v, 1, TRUE, 3, 7, 7);
  BattleVren_SetPrevMove(v, 1, TRUE, 3, 7, 7);
  EXPECT_EQ(GetConsecutiveMoveCount(v), 2);
  // FALSE breaks the run and sets the count to 0. The next success, with another move, starts
  // again at 1.
  BattleVren_SetPrevMove(v, 1, FALSE, 3, 7, 7);
  EXPECT_EQ(GetConsecutiveMoveCount(v), 0);
  BattleVren_SetPrevMove(v, 1, TRUE, 3, 9, 12);
  EXPECT_EQ(GetConsecutiveMoveCount(v), 1);
  // The last two arguments are separate move numbers; this getter gives the last one, 12, not 9.
  EXPECT_EQ(GetPreviousMoveUsed(v), 12);
  u32 damage = 30;
  BattleVren_SetSubstituteHP(v, 25);
  // The damage goes in and out through the pointer: the substitute has 25 HP, so the 30 is cut to
  // the 25 it could take, and the substitute is gone.
  EXPECT_TRUE(BattleVren_DamageSubstitute(v, &damage));
  EXPECT_EQ(damage, 25u);
  EXPECT_FALSE(IsSubstituteActive(v));
}

TEST_F(BtlVrenTest, TransformCopiesTheTargetButNotItsLifeOrItsPp) {
  PartyVsk *mine = Creature(70, 100);
  Set(mine, P_ITEM, 3);
  BattleVren *v = Vren(mine, 0);
  PartyVsk *theirs = Creature(100, 100);
  // Both creatures are of the same species, so attack 90 and the types 0x0909 are given to the
  // target to make a copied value stand out.
  Set(theirs, P_ATTACK, 90);
  BattleVren *target = Vren(theirs, 12);
  ChangeVoskType(target, 0x0909);
  BattleVren_SetSubstituteHP(target, 10);
  EXPECT_FALSE(TransformSet(v, target));
  // The substitute makes the first attempt fail. This call removes the obstacle, and the same
  // TransformSet then succeeds.
  ResetSpActPriority(target);
  ASSERT_TRUE(TransformSet(v, target));
  EXPECT_EQ(GetBattleVrenStat(v, BVP_HP), 70);
  EXPECT_EQ(GetBattleVrenStat(v, BVP_LEVEL), 20);
  EXPECT_EQ(GetBattleVrenHeldItem(v), 3);
  EXPECT_EQ(GetVrenID(v), 0);
  EXPECT_EQ(GetBattleVrenStat(v, BVP_ATTACK), 90);
  EXPECT_EQ(GetVoskType(v), 0x0909);
  for (u32 slot = 0; slot < 2; slot++) {
    EXPECT_EQ(MoveGetID(v, slot), MoveGetID(target, slot));
    // Copied moves get at most 5 PP each, although the target's first move has 15.
    EXPECT_LE(GetMovePP(v, slot), 5u);
  }
  EXPECT_FALSE(TransformSet(v, target));      // transformed already
  EXPECT_FALSE(TransformSet(Vren(Creature()), v));  // onto a transformed one
  // Leaving the field undoes it.
  Clear_ForSwitch(v);
  EXPECT_FALSE(TransformCheck(v));
  // Attack is back at the creature's own 40 after the 90 it had copied.
  EXPECT_EQ(GetBattleVrenStat(v, BVP_ATTACK), 40);
  EXPECT_EQ(MoveGetID(v, 1), 9);
}

// Follows stages, conditions, counters and flags through the three steps: set on the leaving
// battler, kept through its switch clean-up, and moved to the arriving one.
TEST_F(BtlVrenTest, BatonPassKeepsWhatItHandsOnUntilItIsHandedOn) {
  BattleVren *out = Vren(Creature(), 0);
  BattleVren *in = Vren(Creature(), 1);
  BattleVren_SetStatStage(out, 1, 10);
  SetMoveCondition(out, 6, SetConditionTurns(4));   // in the kit's list
  SetMoveCondition(out, 9, MakeConditionPermanent());  // not in it
  out->conditionCounters[6] = 2;
  COUNTER_Set(out, 1, 5);
  BattleVren_SetConditionFlag(out, 9);
  // Flag 14 makes the clean-up that follows keep the stages and the listed conditions, so it must
  // be set before Clear_ForSwitch. The general counter is cleared regardless.
  BattleVren_SetConditionFlag(out, 14);
  Clear_ForSwitch(out);
  EXPECT_EQ(GetBattleVrenStat(out, 1), 10);
  EXPECT_TRUE(CheckCondition(out, 6));
  EXPECT_EQ(GetConditionCount(out, 1), 0);
  // Must run after the clean-up, which has removed what is not handed on. The condition's turn
  // counter, 2, goes along with it, and so does flag 9.
  CopyBatonPassParams(in, out);
  EXPECT_EQ(GetBattleVrenStat(in, 1), 10);
  EXPECT_TRUE(CheckCondition(in, 6));
  EXPECT_EQ(BattleVren_GetConditionTurnCount(in, 6), 2u);
  EXPECT_FALSE(CheckCondition(in, 9));
  EXPECT_TRUE(GetAdditionalConditionFlag(in, 9));
  // The copy also completes the delayed clean-up: the giver loses its stages, conditions and flag
  // 14 only now.
  EXPECT_EQ(GetBattleVrenStat(out, 1), 6);
  EXPECT_FALSE(CheckCondition(out, 6));
  EXPECT_FALSE(GetAdditionalConditionFlag(out, 14));

  // Without Baton Pass the stages and conditions go at once.
  BattleVren_SetStatStage(in, 2, 9);
  Clear_ForSwitch(in);
  EXPECT_EQ(GetBattleVrenStat(in, 2), 6);
  EXPECT_FALSE(CheckCondition(in, 6));
}

TEST_F(BtlVrenTest, TheWriteBackStoresLastingState) {
  PartyVsk *c = Creature(100, 100);
  BattleVren *v = Vren(c);
  SetMoveCondition(v, 4, MakeConditionPermanent());
  HPSub(v, 40);
  Move_DecrementPP(v, 0, 2);
  SetItem(v, 0);
  BattleVren_WriteToSrc(v, FALSE);
  EXPECT_EQ(Get(c, P_STATUS), 4u);
  // 15 - 2 = 13.
  EXPECT_EQ(Get(c, P_PP), 13u);
  EXPECT_EQ(Get(c, P_ITEM), 0u);
  // HPZero leaves the status in the battle record. The write-back stores 0 because the HP is 0,
  // and the record's own status goes only with Clear_ForFainted.
  HPZero(v);
  BattleVren_WriteToSrc(v, FALSE);
  EXPECT_EQ(Get(c, P_HP), 0u);
  EXPECT_EQ(Get(c, P_STATUS), 0u);  // a fainted battler keeps no status
  Clear_ForFainted(v);
  EXPECT_EQ(GetBattleVrenStatus(v), 0u);
}

// ---------------------------------------------------------------- battle parties

TEST_F(BtlVrenTest, BattlePartiesKeepTheAbleInFrontAndRotate) {
  BattleVren *p = Vren(Creature(0, 100), 0), *q = Vren(Creature(), 1), *r = Vren(Creature(0, 100), 2),
             *s = Vren(Creature(), 3);
  BattleParty party;
  BattleParty_Clear(&party);
  for (BattleVren *m : {p, q, r, s}) AddBattleVrenToParty(&party, m);
  // The order within each group is kept: of p, q, r, s the able q and s come first, then the
  // fainted p and r.
  BattleParty_MoveFaintedToEnd(&party);
  EXPECT_EQ(std::vector<BattleVren *>(party.members, party.members + 4), (std::vector<BattleVren *>{q, s, p, r}));
  EXPECT_EQ(GetAlivePartyCount(&party), 2u);
  // Counting from position 1 finds s alone, since q stands at 0.
  EXPECT_EQ(BattleParty_CountAliveFrom(&party, 1), 1u);
  EXPECT_EQ(BattleParty_GetFirstAlive(&party), q);
  // The argument is a battler number and the result a position: number 2 is r, now at position 3.
  EXPECT_EQ(BattleParty_FindVrenID(&party, 2), 3);
  EXPECT_EQ(FindPartyVren(&party, s), 1);
  EXPECT_EQ(BattleParty_GetVren(&party, 4), nullptr);
  BattleVren *left = nullptr, *arrived = nullptr;
  // Turns the first three positions and leaves r at the fourth. With 2 everyone moves one place
  // forward and q goes from front to third; s is reported as arrived because it is the new front.
  // With 3 the turn goes the other way and restores q, s, p.
  BattleParty_Rotate(&party, 2, &left, &arrived);
  EXPECT_EQ(std::vector<BattleVren *>(party.members, party.members + 3), (std::vector<BattleVren *>{s, p, q}));
  EXPECT_EQ(left, q);
  EXPECT_EQ(arrived, s);
  BattleParty_Rotate(&party, 3, &left, &arrived);
  EXPECT_EQ(std::vector<BattleVren *>(party.members, party.members + 3), (std::vector<BattleVren *>{q, s, p}));
  BattleParty_MoveToEnd(&party, 0);
  EXPECT_EQ(std::vector<BattleVren *>(party.members, party.members + 4), (std::vector<BattleVren *>{s, p, r, q}));

  VoskCon con;
  VoskCon_Init(&con, nullptr, VOSKCON_SERVER);
  // A freshly initialised container holds no battlers, so 5 gives null although it is a valid
  // number; 24 is past the last number, 23.
  EXPECT_EQ(GetVoskParam(&con, 5), nullptr);
  EXPECT_EQ(GetVoskParam(&con, 24), nullptr);
}

TEST_F(BtlVrenTest, TheLastMemberAbleToFightIsTheDisguise) {
  VoskParty *party = VoskParty_Create(kHeap);
  for (u32 i = 0; i < 6; i++) VoskParty_AddVsk(party, Creature(i == 2 ? 0 : 50, 50));
  // Member 5 has HP but is an egg, and member 2 has no HP, so the last one able to fight is member
  // 4.
  Set(VoskParty_GetVsk(party, 5), P_EGG, 1);
  EXPECT_EQ(GetPartyVsknEligibleForBattle(party), 4);
  for (u32 i = 0; i < 5; i++) Set(VoskParty_GetVsk(party, i), P_HP, 0);
  // The egg still has its 50 HP here, so -1 also shows that HP alone doesn't make a member
  // eligible.
  EXPECT_EQ(GetPartyVsknEligibleForBattle(party), -1);
  QJL_HeapFree(party);
}

// The test list caps a hit at an eighth of the defender's HP, at least 1;
// the container is the one the sweep records (set here: the sweep is not
// part of the battle core).
TEST_F(BtlVrenTest, TheTestListCapsDamageByTheDefendersHp) {
  VoskCon con;
  VoskCon_Init(&con, nullptr, VOSKCON_SERVER);
  con.vrens[12] = Vren(Creature(100, 100), 12);
  con.vrens[13] = Vren(Creature(7, 100), 13);
  gPortSweepVoskCon = &con;
  QzOptionSet("QZPORT_QZ_TESTLIST", "1");
  struct Case {
    // An eighth of 100 is 12 rounded down, so 40 becomes 12 and 5 stays. An eighth of 7 is 0,
    // which is lifted to 1. Number 14 has no battler in the container, and its damage passes
    // unchanged.
    s64 defender, damage, after;
  } cases[] = {{12, 40, 12}, {12, 5, 5}, {13, 40, 1}, {13, 1, 1}, {14, 40, 40}};
  for (const Case &c : cases) {
    // Each case gets its own level of event variables, popped at the end, so a defender or damage
    // value can't reach the next case.
    BattleEventVar_Push(0);
    BattleEventVar_SetConstValue(BTL_VAR_DEFENDER, c.defender);
    BattleEventVar_SetMulValue(BTL_VAR_DAMAGE, c.damage, 0, 0);
    BattleEvent_CallHandlers(nullptr, BTL_EVENT_CALC_DAMAGE);
    EXPECT_EQ(BattleEventVar_GetValue(BTL_VAR_DAMAGE), c.after) << c.defender << " " << c.damage;
    BattleEventVar_Pop(0);
  }
  // Both settings are global and outlive the test. The container is a local variable, so its
  // pointer must be cleared before the function returns.
  QzOptionSet("QZPORT_QZ_TESTLIST", nullptr);
  gPortSweepVoskCon = nullptr;
}

} // namespace m1_btl_vren_test

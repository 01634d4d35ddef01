// Variable power and damage-stat moves through the real flow: the power
// formulas at their edges, the doublings, Beat Up's members, the records
// Echoed Voice and Retaliate read, and the damage-stat rewrites.
#include <gtest/gtest.h>

#include "move_rules_rig.h"

#include "m2/btl_condition.h"
#include "m2/btl_move_damage_stat.h"
#include "m2/btl_records.h"
#include "m2/btl_svflow.h"
#include "m2/btl_svflow_services.h"

namespace btl_move_damage_stat_test {

using namespace moverules;

// The ROW_ values go to Use() and RowHolds() as rows of the move table and are not move ids; where
// a test needs the id, it keeps what Use() returns in move_. DEF and SP_DEF are the stat values
// that the guard lambda feeds into VAR_DEFENSE_STAT.
enum : u32 {
  ROW_BEAT_UP = 146, ROW_STORED_POWER = 209, ROW_TRIPLE_KICK = 115, ROW_GYRO_BALL = 116, ROW_LOW_KICK = 157,
  ROW_LOW_KICK_2 = 158, ROW_HEAVY_SLAM = 219, ROW_ELECTRO_BALL = 226, ROW_ECHOED_VOICE = 230, ROW_HEX = 211,
  ROW_ACROBATICS = 212, ROW_PYFAETRORK = 203, ROW_RETALIATE = 235, ROW_FOUL_PLAY = 236, ROW_KLASKEIFT = 223,
  ROW_CHIP_AWAY = 228, ROW_LOVOUSKOZHY = 227,
  DEF = 9, SP_DEF = 11,
};

class MoveDamageStat : public MoveRig {
 protected:
  // The base power the user's move ends with, from `power`.
  s32 Power(s32 power = 50, u32 attacker = LEAD) {
    // VAR_MOVE_POWER goes in holding `power` and is read back after the handlers have run, so an
    // event that no handler answers returns the argument unchanged. move_ stays 0 unless the test
    // stored the result of Use().
    return Raise(EVENT_MOVE_BASE_POWER,
                 {{VAR_ATTACKER_ID, (s32)attacker}, {VAR_DEFENDER_ID, (s32)Other(attacker)}, {VAR_MOVE_ID, (s32)move_},
                  {VAR_MOVE_POWER, power}},
                 {VAR_MOVE_POWER})[0];
  }
  // A fixed-point factor: 4096 leaves the power as it is and 8192 doubles it.
  s32 Ratio() {
    return effectlog::Raise(F(), EVENT_MOVE_POWER, {{VAR_ATTACKER_ID, LEAD}, {VAR_DEFENDER_ID, FOE}}, {VAR_POWER_RATIO},
                            {VAR_POWER_RATIO})[0];
  }
  // Everything that isn't LEAD maps to LEAD, so this suits one attacker facing one defender.
  static u32 Other(u32 id) { return id == LEAD ? FOE : LEAD; }
  void Speeds(u32 lead, u32 foe) {
    V(LEAD)->speed = (u16)lead;
    V(FOE)->speed = (u16)foe;
  }
  // The default value for the condition has to be built first, since SetMoveCondition stores the
  // value it is given and a value of 0 takes the condition away.
  void Poison(u32 id) {
    u32 value = 0;
    BtlCalc_MakeDefaultCondition(COND_POISON, V(id), &value);
    SetMoveCondition(V(id), COND_POISON, value);
  }
  u16 move_ = 0;
};

// A speed of 0 divides as the handheld does: the quotient is the dividend.
TEST_F(MoveDamageStat, SpeedRatiosDivideAsTheHandheldDoes) {
  // Gyro Ball is 25 * foe / lead + 1, capped at 150: 298 against 50 gives 149 + 1, and 11 against
  // 300 gives 0 + 1. With a lead speed of 0 the quotient is 25 * 40 = 1000, which the cap brings
  // to 150. Electro Ball steps on the whole quotient lead / foe: 0 gives 40, 1 gives 60, 2 gives
  // 80, 3 gives 120 and 4 or more gives 150, so 30 over 0 counts as 30.
  struct Case {
    u32 row, lead, foe;
    s32 power;
  } cases[] = {
      {ROW_GYRO_BALL, 50, 300, 150},    {ROW_GYRO_BALL, 50, 298, 150},    {ROW_GYRO_BALL, 80, 80, 26},
      {ROW_GYRO_BALL, 300, 11, 1},      {ROW_GYRO_BALL, 0, 40, 150},
      {ROW_ELECTRO_BALL, 40, 41, 40},   {ROW_ELECTRO_BALL, 40, 40, 60},   {ROW_ELECTRO_BALL, 80, 40, 80},
      {ROW_ELECTRO_BALL, 120, 40, 120}, {ROW_ELECTRO_BALL, 160, 40, 150}, {ROW_ELECTRO_BALL, 30, 0, 150},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "row " << c.row << ": " << c.lead << " against " << c.foe);
    // Drops the handler of the previous case, so that the row attached next is the one that
    // answers.
    BattleEvent_Init();
    Use(LEAD, c.row);
    Speeds(c.lead, c.foe);
    EXPECT_EQ(Power(), c.power);
  }
}

TEST_F(MoveDamageStat, WeightsSetLowKickAndHeavySlam) {
  // Low Kick looks at the target's weight, and the cases sit on both sides of its limits: 99 and
  // 100, 249 and 250, 1999 and 2000. Heavy Slam steps on the whole quotient of user over target,
  // so 499 / 100 counts as 4 and gives 100, while 500 / 100 reaches 5 and gives 120.
  struct Case {
    u32 row, lead, foe;
    s32 power;
  } cases[] = {
      {ROW_LOW_KICK, 100, 99, 20},   {ROW_LOW_KICK, 100, 100, 40},  {ROW_LOW_KICK_2, 100, 249, 40},
      {ROW_LOW_KICK, 100, 250, 60},  {ROW_LOW_KICK, 100, 500, 80},  {ROW_LOW_KICK, 100, 1999, 100},
      {ROW_LOW_KICK, 100, 2000, 120}, {ROW_HEAVY_SLAM, 99, 100, 40}, {ROW_HEAVY_SLAM, 500, 100, 120},
      {ROW_HEAVY_SLAM, 499, 100, 100}, {ROW_HEAVY_SLAM, 300, 100, 80}, {ROW_HEAVY_SLAM, 200, 100, 60},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "row " << c.row << ": " << c.lead << " against " << c.foe);
    BattleEvent_Init();
    Use(LEAD, c.row);
    V(LEAD)->weight = (u16)c.lead;
    V(FOE)->weight = (u16)c.foe;
    EXPECT_EQ(Power(), c.power);
  }
}

TEST_F(MoveDamageStat, StoredPowerCountsOnlyRaisedStages) {
  Use(LEAD, ROW_STORED_POWER);
  EXPECT_EQ(Power(20), 20) << "no raised stage keeps the move's own power";
  // Stage 6 is neutral, so 8 is +2, 7 is +1 and 3 is -3. Each raised stage adds 20 to the 20
  // passed in: three of them make 80, and evasion at 12 brings six more, nine in all, for 200.
  BattleVren_SetStatStage(V(LEAD), BVAL_ATTACK_STAGE, 8);
  BattleVren_SetStatStage(V(LEAD), BVAL_SPEED_STAGE, 7);
  BattleVren_SetStatStage(V(LEAD), BVAL_DEFENSE_STAGE, 3);
  EXPECT_EQ(Power(20), 80) << "+2 and +1 count, -3 does not";
  BattleVren_SetStatStage(V(LEAD), BVAL_EVASION_STAGE, 12);
  EXPECT_EQ(Power(20), 200);
}

TEST_F(MoveDamageStat, TripleKickRisesEachHitAndChecksEveryOne) {
  move_ = Use(LEAD, ROW_TRIPLE_KICK);
  EXPECT_EQ(Raise(EVENT_CHECK_MULTIHIT_HITS, {{VAR_ATTACKER_ID, LEAD}, {VAR_HIT_COUNT_MAX, 3}, {VAR_AVOID_FLAG, 0}},
                  {VAR_AVOID_FLAG})[0],
            1);
  // Every raise of the event counts as one hit, so these three calls must stay in order and no
  // other Power() for the lead may come between them. The 50 passed in is replaced, not scaled.
  EXPECT_EQ(Power(), 10);
  EXPECT_EQ(Power(), 20);
  EXPECT_EQ(Power(), 30);
  EXPECT_EQ(Power(50, FOE), 50) << "another creature's move";
}

TEST_F(MoveDamageStat, EchoedVoiceCountsTheUnbrokenRunOfEarlierTurns) {
  move_ = Use(LEAD, ROW_ECHOED_VOICE);
  BtlMoveRec *rec = BtlServerFlow_GetMoveRec(F());
  // The power is 40 for each turn of the run, the present one included, up to 200. Turn 3 has
  // three recorded turns before it and gives 160; turn 5 finds nothing on turn 4 and falls back to
  // 40; turn 10 would reach 240 and is held at 200.
  const u32 turns[] = {0, 1, 2, 3, 5, 6, 7, 8, 9, 10};  // turn 4 without it
  const s32 want[] = {40, 80, 120, 160, 40, 80, 120, 160, 200, 200};
  for (u32 i = 0; i < 10; i++) {
    F()->turnCount = turns[i];
    EXPECT_EQ(Power(), want[i]) << "turn " << turns[i];
    // Recorded after the power is read, so a turn's own use can't lengthen the run that it is
    // measured by.
    BtlMoveRec_Add(rec, move_, turns[i], (u8)(i % 2 ? FOE : LEAD));  // anyone's use counts
  }
}

TEST_F(MoveDamageStat, HexAcrobaticsAndPyfaetrorkDoubleOnTheirCondition) {
  Use(LEAD, ROW_HEX);
  EXPECT_EQ(Power(), 50);
  Poison(FOE);
  EXPECT_EQ(Power(), 100) << "a target with a major status";
  BattleEvent_Init();
  Use(LEAD, ROW_PYFAETRORK);
  // The foe is still poisoned from the Hex part: BattleEvent_Init drops handlers, not conditions.
  EXPECT_EQ(Ratio(), 8192);
  SetMoveCondition(V(FOE), COND_POISON, 0);
  EXPECT_EQ(Ratio(), 4096);
  BattleEvent_Init();
  Use(LEAD, ROW_ACROBATICS);
  SetItem(V(LEAD), 400);
  EXPECT_EQ(Power(), 50);
  SetItem(V(LEAD), 0);
  EXPECT_EQ(Power(), 100) << "a user with no item";
}

TEST_F(MoveDamageStat, RetaliateDoublesForAFaintOnItsSideLastTurnOnly) {
  Use(LEAD, ROW_RETALIATE);
  // NextTurn moves the faints of the present turn to the last one. The foe's faint is moved first
  // and must not count for the lead's side; the ally's is then checked on both sides of a move, so
  // the doubling is tied to the turn as well as to the side.
  BtlFaintRec *rec = BtlServerFlow_GetFaintRec(F());
  BtlFaintRec_Add(rec, FOE);
  BtlFaintRec_NextTurn(rec);
  EXPECT_EQ(Ratio(), 4096) << "the other side's faint";
  BtlFaintRec_Add(rec, 1);
  EXPECT_EQ(Ratio(), 4096) << "an ally's faint this turn";
  BtlFaintRec_NextTurn(rec);
  EXPECT_EQ(Ratio(), 8192) << "the ally's faint, now last turn";
}

TEST_F(MoveDamageStat, DamageStatRulesRewriteWhatTheFormulaReads) {
  Use(LEAD, ROW_FOUL_PLAY);
  EXPECT_EQ(Raise(EVENT_ATTACKER_POWER_PREV, {{VAR_ATTACKER_ID, LEAD}, {VAR_DEFENDER_ID, FOE}, {VAR_ATTACKER_SOURCE_ID, 31}},
                  {VAR_ATTACKER_SOURCE_ID})[0],
            (s32)FOE);
  BattleEvent_Init();
  Use(LEAD, ROW_KLASKEIFT);
  // The handler adds to VAR_DEFENSE_SWAP instead of setting it, and an odd total means the
  // defences are swapped. A special move takes 0 to 1; if the field effect has already made it 1,
  // the total is 2 and the two swaps cancel out.
  const auto guard = [&](s32 stat, s32 swap) {
    return Raise(EVENT_DEFENDER_GUARD_PREV,
                 {{VAR_ATTACKER_ID, LEAD}, {VAR_DEFENDER_ID, FOE}, {VAR_DEFENSE_STAT, stat}, {VAR_DEFENSE_SWAP, swap}},
                 {VAR_DEFENSE_SWAP})[0];
  };
  EXPECT_EQ(guard(SP_DEF, 0), 1) << "a special move takes the physical defence";
  EXPECT_EQ(guard(SP_DEF, 1), 2) << "under the swapping field effect: even, the special defence";
  EXPECT_EQ(guard(DEF, 0), 0);
  BattleEvent_Init();
  // Chip Away answers in two separate events, each with its own flag: one where the defence is
  // read and one at the hit check.
  Use(LEAD, ROW_CHIP_AWAY);
  EXPECT_EQ(Raise(EVENT_DEFENDER_GUARD_PREV,
                  {{VAR_ATTACKER_ID, LEAD}, {VAR_DEFENDER_ID, FOE}, {VAR_DEFENSE_STAT, DEF}, {VAR_GENERAL_FLAG, 0}},
                  {VAR_GENERAL_FLAG})[0],
            1);
  EXPECT_EQ(Raise(EVENT_CHECK_HIT, {{VAR_ATTACKER_ID, LEAD}, {VAR_DEFENDER_ID, FOE}, {VAR_IGNORE_FLAG, 0}},
                  {VAR_IGNORE_FLAG})[0],
            1);
  BattleEvent_Init();
  Use(LEAD, ROW_LOVOUSKOZHY);
  const auto noEffect = [&] {
    return Raise(EVENT_NO_EFFECT_CHECK_1, {{VAR_ATTACKER_ID, LEAD}, {VAR_DEFENDER_ID, FOE}, {VAR_NO_EFFECT_FLAG, 0}},
                 {VAR_NO_EFFECT_FLAG})[0];
  };
  // The shared type 9 is the user's second one, so a check of the first type alone would miss it.
  V(LEAD)->type1 = 3, V(LEAD)->type2 = 9;
  V(FOE)->type1 = 9, V(FOE)->type2 = 9;
  EXPECT_EQ(noEffect(), 0) << "a shared type";
  V(FOE)->type1 = 10, V(FOE)->type2 = 11;
  EXPECT_EQ(noEffect(), 1);
}

// Beat Up over a party of four: the user, a healthy member, a fainted and a
// poisoned one.
class BeatUp : public MoveDamageStat {
 protected:
  void SetUp() override {
    MoveDamageStat::SetUp();
    Start({{1, 40}, {2, 40}, {3, 40}, {1, 30}}, {{3, 40}});
    move_ = Use(LEAD, ROW_BEAT_UP);
  }
  // The count goes in as 6, the maximum, so a smaller result shows that the handler has counted
  // the members able to strike.
  s32 Hits() {
    return Raise(EVENT_CHECK_MULTIHIT_HITS, {{VAR_ATTACKER_ID, LEAD}, {VAR_HIT_COUNT_MAX, 6}, {VAR_HIT_COUNT, 6}},
                 {VAR_HIT_COUNT})[0];
  }
  // Whole division: a base attack of 55 gives 5 + 5 = 10. It is the striking member's own base
  // attack that counts, not the user's.
  static s32 Strike(BattleVren *v) { return (s32)(GetBattleVrenStat(v, BVAL_BASE_ATTACK) / 10 + 5); }
};

TEST_F(BeatUp, FaintedAndStatusedMembersOtherThanTheUserAreSkipped) {
  HPZero(V(2));
  Poison(3);
  Poison(LEAD);
  // The index runs over the members able to strike, not over party slots. With members 2 and 3
  // out, index 0 is the user, 1 is member 1 and 2 already finds nobody.
  EXPECT_EQ(CommonBeatUpGetParam(F(), LEAD, 0), V(LEAD)) << "the user counts though poisoned";
  EXPECT_EQ(CommonBeatUpGetParam(F(), LEAD, 1), V(1));
  EXPECT_EQ(CommonBeatUpGetParam(F(), LEAD, 2), nullptr);
  EXPECT_EQ(CommonBeatUpGetParam(F(), LEAD, 4), nullptr) << "past the party";
  EXPECT_EQ(Hits(), 2);
  // Each raise moves on to the next striker. Once they run out, the power falls back to the user's
  // instead of using the null that the lookup returns.
  EXPECT_EQ(Power(), Strike(V(LEAD)));
  EXPECT_EQ(Power(), Strike(V(1)));
  EXPECT_EQ(Power(), Strike(V(LEAD))) << "past the strikers: the user";
}

TEST_F(BeatUp, AUserAloneStrikesOnce) {
  Start({{1, 40}}, {{3, 40}});
  move_ = Use(LEAD, ROW_BEAT_UP);
  EXPECT_EQ(Hits(), 1);
}

class MovePowerBattle : public MoveBattle {
 protected:
  // The HP the foe loses to the lead's Gyro Ball in one turn at the foe's speed.
  s32 LossAt(u32 foeSpeed) {
    enum : u32 { KIT_MOVE = 32 };  // the kit's move 32: physical, power 10
    // Puts the kit's move into Gyro Ball's row, so that using it brings in that row's handler. Its
    // own power of 10 would do the same damage at either foe speed.
    RowHolds(ROW_GYRO_BALL, KIT_MOVE);
    Make(KIT_MOVE, STATUS_MOVE);
    BtlServerFlow_StartBattle(flow_);
    // Set once the battle has started and before the turn is played, so that the damage is worked
    // out from this speed.
    V(FOE_ID)->speed = (u16)foeSpeed;
    const s32 before = GetBattleVrenStat(V(FOE_ID), BVAL_HP);
    Turn(KIT_MOVE, STATUS_MOVE);
    const s32 loss = before - GetBattleVrenStat(V(FOE_ID), BVAL_HP);
    Drop();
    return loss;
  }
};

// Through a turn: against a much faster foe Gyro Ball hits at 150, against
// a slower one at its least.
TEST_F(MovePowerBattle, GyroBallHitsHarderTheFasterItsTarget) {
  // The damage formula has a constant part and a random roll, so the loss doesn't grow in step
  // with the power. The test therefore asks for more than four times the loss, not for an exact
  // ratio.
  const s32 slow = LossAt(10), fast = LossAt(300);
  EXPECT_GT(slow, 0);
  EXPECT_GT(fast, 4 * slow) << slow << " against " << fast;
}

} // namespace btl_move_damage_stat_test

// Battle creatures made from kit party records: stages and their refusals,
// types under roost, Wonder Room, residual damage, damage records, PP with
// the stored copy and the party record, transform, experience a level at a
// time, condition ticks, resets and the write-back.
#include <memory>

#include "m2_test.h"
#include "m2/btl_event.h"
#include "m2/btl_condition.h"
#include "m2/btl_services.h"
#include "m2/btl_svflow.h"
#include "m2/btl_vren.h"
#include "m2/random.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"

namespace btl_vren_test {

using namespace QZ_NS;

// Parameter numbers of the party record. P_PP is the first of a run by move slot, so P_PP + 1 is
// the PP of slot 1.
enum : u32 { P_ITEM = 6, P_EXP = 8, P_PP = 58, P_STATUS = 157, P_LEVEL = 158, P_HP = 160, P_MAX_HP = 161, P_FORM = 111 };
// The kit's typed species: 610 flying (weight 0), 611 ghost, 612 ground,
// 613 flying and fire, 614 on a growth table the archive lacks.
enum : u32 { FLYING = 610, GHOST = 611, GROUND = 612, FLYING_FIRE = 613, FLAT_GROWTH = 614 };

// Sets up creature data, random numbers, events and field status afresh for each test, and owns
// what the test creates. Make builds a party record and a battle creature on top of it; Party
// reads the record back through the creature, so a test can compare the two. A test that creates
// either by hand must add it to made_ or records_, or it is not freed.
class BattleCreature : public m2test::M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    StartWithCreatureData();
    // The fixed seed makes the random draws the same on every run.
    MATHRandContext32 context{};
    MATH_InitRand32(&context, 0x1234);
    BtlCalc_Init(&context, 0);
    BattleEvent_Init();
    // Field effects belong to no creature, so they are reset here; otherwise the defense exchange
    // one test turns on could reach the next.
    FieldStatusInit(0);
  }
  void TearDown() override {
    // Creatures go before records, because a creature still refers to its source record. Deleting
    // a creature leaves the record to be freed on its own.
    for (BattleVren *v : made_) BattleVren_Delete(v);
    for (PartyVsk *p : records_) QJL_HeapFree(p);
    M2Test::TearDown();
  }
  // A creature of the species at the level, knowing the moves, as creature id `id`.
  BattleVren *Make(u32 species, u32 level, std::initializer_list<u16> moves = {1, 2}, u8 id = 0) {
    PartyVsk *p = VoskParty_NewVsk((u16)species, (u16)level, 1, 0, 0, 0);
    u32 slot = 0;
    // The list may hold four moves at most, one for each slot.
    for (u16 m : moves) VoskParty_SetMove(p, m, slot++);
    // The remaining slots are set to 0 so that the creature knows only the moves listed, whatever
    // the new record came with.
    for (; slot < 4; slot++) VoskParty_SetMove(p, 0, slot);
    records_.push_back(p);
    made_.push_back(BattleVren_Create(p, id, 0));
    return made_.back();
  }
  static u32 Party(BattleVren *v, u32 p) { return VoskParty_GetParam(GetSrcData(v), p, nullptr); }
  static void SetParty(BattleVren *v, u32 p, u32 value) { VoskParty_SetParam(GetSrcData(v), p, &value); }
  std::vector<BattleVren *> made_;
  std::vector<PartyVsk *> records_;
};

TEST_F(BattleCreature, ItIsMadeFromItsPartyRecordWithNeutralStagesAndNothingInForce) {
  // Built by hand and not with Make, because the status and item must be in the record before the
  // creature is created from it.
  PartyVsk *p = VoskParty_NewVsk(FLYING_FIRE, 20, 1, 0, 0, 0);
  VoskParty_SetStatusCond(p, STATUS_BURN);
  u32 item = 700;  // past the items: the record keeps 0
  VoskParty_SetParam(p, P_ITEM, &item);
  records_.push_back(p);
  BattleVren *v = BattleVren_Create(p, 14, 0);
  made_.push_back(v);
  EXPECT_EQ(GetVrenID(v), 14);
  EXPECT_EQ(GetBattleVrenSpecies(v), FLYING_FIRE);
  EXPECT_EQ(GetBattleVrenStat(v, BVAL_LEVEL), 20);
  EXPECT_EQ(GetBattleVrenStat(v, BVAL_HP), (s32)Party(v, P_HP));
  EXPECT_EQ(GetBattleVrenStat(v, BVAL_MAX_HP), (s32)Party(v, P_MAX_HP));
  EXPECT_EQ(GetBattleVrenStat(v, BVAL_BASE_ATTACK), 84) << "personal field 1";
  EXPECT_EQ(GetBattleVrenWeight(v), 250);
  EXPECT_EQ(GetBattleVrenHeldItem(v), 0);
  // Stages run from 0 to 12, with 6 as the neutral one.
  for (u32 s = STAT_ATTACK; s <= STAT_EVASION; s++) EXPECT_EQ(GetBattleVrenStat(v, s), 6) << s;
  EXPECT_EQ(GetBattleVrenStatus(v), STATUS_BURN) << "the record's status becomes a condition";
  EXPECT_EQ(GetConditionContinuationParam(v, COND_BURN), MakeConditionPermanent());
  EXPECT_FALSE(BattleVren_HasAppeared(v));
  // 17 stands for no type, so no earlier move is reported as having one.
  EXPECT_EQ(BattleVren_GetPrevMoveType(v), 17u);
  EXPECT_FALSE(BattleVren_HasComboMove(v));
  EXPECT_EQ(GetBattleVrenWeight(Make(FLYING, 10)), 1) << "a weight of 0 is stored as 1";
  // Values by number read their fields; ids past the table read 0.
  EXPECT_EQ(GetBattleVrenStat(v, BVAL_EXP), (s32)Party(v, P_EXP));
  EXPECT_EQ(GetBattleVrenStat(v, 0), 0);
  EXPECT_EQ(GetBattleVrenStat(v, 22), 0);
  EXPECT_EQ(RawBattleVrenStat(v, BVAL_ACCURACY_STAGE), 6u);
}

TEST_F(BattleCreature, StagesMoveWithinZeroAndTwelveAndBadStatIdsAreRefused) {
  BattleVren *v = Make(1, 20);
  // Here applied is how many stages really move and after is where the stage ends: +5 from 10 has
  // room for only 2 and ends at 12.
  struct Case {
    const char *what;
    u32 stat, from;
    bool raise;
    u32 n, applied, after;
  } cases[] = {
      {"+5 from 10", STAT_ATTACK, 10, true, 5, 2, 12},
      {"+1 at 12", STAT_SPEED, 12, true, 1, 0, 12},
      {"+2 from 6", STAT_EVASION, 6, true, 2, 2, 8},
      {"-3 from 2", STAT_DEFENSE, 2, false, 3, 2, 0},
      {"-1 at 0", STAT_ACCURACY, 0, false, 1, 0, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    BattleVren_SetStatStage(v, c.stat, c.from);
    // Asked before the change is made, since the answer depends on the room left. One stage of
    // room is enough, so +5 from 10 is valid and +1 at 12 is not. The cast comes before the minus
    // so that the negative value is a signed one.
    EXPECT_EQ(IsStatChangeValid(v, c.stat, c.raise ? (s32)c.n : -(s32)c.n), c.applied != 0);
    EXPECT_EQ(c.raise ? BattleVren_RaiseStatStage(v, c.stat, c.n) : BattleVren_LowerStatStage(v, c.stat, c.n), c.applied);
    EXPECT_EQ(GetBattleVrenStat(v, c.stat), (s32)c.after);
  }
  BattleVren_SetStatStage(v, STAT_ATTACK, 13);
  EXPECT_EQ(GetBattleVrenStat(v, STAT_ATTACK), 12) << "a stage above 12 is ignored";
  for (u32 bad : {0u, 8u, 255u}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(BattleVren_RaiseStatStage(v, bad, 1), 0u);
    EXPECT_EQ(BattleVren_LowerStatStage(v, bad, 1), 0u);
    EXPECT_FALSE(IsStatChangeValid(v, bad, 1));
    BattleVren_SetStatStage(v, bad, 3);
  }
  // Stages and stats share one range of ids: 8 is refused as a stage by the calls above, yet here
  // it reads as a stat boosted at stage 12.
  EXPECT_EQ(GetBattleVrenStat(v, 8), (s32)GetBoostFromStatStage(RawBattleVrenStat(v, 8), 12)) << "stat 8 untouched";
  // The table left defense and accuracy at 0, which is what counts as lowered here. Attack has
  // stood at 12 since the first case, so it shows that recovery doesn't pull raised stages down.
  EXPECT_TRUE(AreStatsLowered(v));
  EXPECT_TRUE(RecoverStatStages(v));
  EXPECT_FALSE(AreStatsLowered(v));
  EXPECT_EQ(GetBattleVrenStat(v, STAT_ATTACK), 12) << "recovery only lifts lowered stages";
  ResetStatStages(v);
  EXPECT_EQ(GetBattleVrenStat(v, STAT_ATTACK), 6);
}

TEST_F(BattleCreature, StagedStatsFollowTheirStageAndWonderRoomSwapsTheDefensesStages) {
  BattleVren *v = Make(1, 30);
  // Both the base stats (40 and 70) and the stages (8 and 4) differ, so an exchange of values can
  // be told from an exchange of stages.
  SetBaseStatus(v, BVAL_DEFENSE, 40);
  SetBaseStatus(v, BVAL_SP_DEFENSE, 70);
  BattleVren_SetStatStage(v, STAT_DEFENSE, 8);
  BattleVren_SetStatStage(v, STAT_SP_DEFENSE, 4);
  EXPECT_EQ(GetBattleVrenStat(v, BVAL_DEFENSE), (s32)GetBoostFromStatStage(40, 8));
  // Field effect 6 exchanges the defenses; every check after this line runs with it in force.
  ASSERT_TRUE(FieldStatusAddEffect(6, SetConditionTurns(5)));
  EXPECT_EQ(GetBattleVrenStat(v, BVAL_DEFENSE), (s32)GetBoostFromStatStage(40, 4))
      << "the raw defense with the special defense's stage";
  EXPECT_EQ(GetBattleVrenStat(v, BVAL_SP_DEFENSE), (s32)GetBoostFromStatStage(70, 8));
  // The two kinds of read differ: the raw one gives the other stat's 70, while the staged one
  // above keeps its own 40 and takes only the other's stage, 4.
  EXPECT_EQ(RawBattleVrenStat(v, BVAL_DEFENSE), 70u) << "a raw read is exchanged once";
  EXPECT_EQ(GetBattleVrenStat(v, BVAL_DEFENSE_STAGE), 8) << "stage ids are not exchanged";
  SetBaseStatus(v, BVAL_DEFENSE, 90);
  // The 90 is stored where special defense normally lives and read back from there. The plain
  // defense of 40 is untouched and now shows up as special defense.
  EXPECT_EQ(RawBattleVrenStat(v, BVAL_DEFENSE), 90u) << "the write is exchanged too";
  EXPECT_EQ(RawBattleVrenStat(v, BVAL_SP_DEFENSE), 40u);
}

TEST_F(BattleCreature, ACriticalHitReadsRawStatsAgainstTheStagesThatWouldHurtIt) {
  BattleVren *v = Make(1, 30);
  struct Case {
    u32 value, stage;
    bool raw;
  } cases[] = {{BVAL_ATTACK, 4, true},     {BVAL_ATTACK, 8, false},    {BVAL_SP_ATTACK, 5, true},
               {BVAL_DEFENSE, 9, true},    {BVAL_DEFENSE, 3, false},   {BVAL_SP_DEFENSE, 7, true},
               {BVAL_SP_DEFENSE, 6, false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.value << " at " << c.stage);
    // Subtracting 7 turns a stat's value id into the id of its stage, as from BVAL_ATTACK to
    // STAT_ATTACK.
    BattleVren_SetStatStage(v, c.value - 7, c.stage);
    // Attack stats go raw below stage 6 and defense stats above it, so an attack at 4 loses its
    // penalty and a defense at 9 its bonus. Stages that help the hit stay: an attack at 8 is still
    // boosted.
    EXPECT_EQ(CritAtkDefLevel(v, c.value), c.raw ? RawBattleVrenStat(v, c.value) : (u32)GetBattleVrenStat(v, c.value));
  }
}

TEST_F(BattleCreature, RoostTakesTheFlyingTypeAwayAndNoTypeNeverMatches) {
  struct Case {
    u32 species;
    bool roost;
    // One type in each byte, with a single type in both: 0x0202 is flying alone and 0x0209 flying
    // and fire.
    u16 pair;
  } cases[] = {{FLYING, false, 0x0202}, {FLYING, true, 0x0000}, {FLYING_FIRE, true, 0x0909},
               {FLYING_FIRE, false, 0x0209}, {GHOST, true, 0x0707}, {GROUND, false, 0x0404}};
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.species << (c.roost ? " roosting" : ""));
    BattleVren *v = Make(c.species, 20);
    // Under roost the other type fills both bytes, so 0x0209 becomes 0x0909. A creature with
    // flying alone has nothing left and reads 0x0000.
    if (c.roost) SetMoveCondition(v, COND_ROOST, SetConditionTurns(1));
    EXPECT_EQ(GetVoskType(v), c.pair);
    EXPECT_EQ(DoesVrenHaveType(v, 2), (c.pair >> 8) == 2 || (c.pair & 0xFF) == 2);
  }
  BattleVren *v = Make(GHOST, 20);
  // The high byte 0x11 is 17, no type, so the 4 in the low byte is read for both.
  ChangeVoskType(v, 0x1104);
  EXPECT_EQ(GetVoskType(v), 0x0404) << "a lone no-type takes the other";
  EXPECT_FALSE(DoesVrenHaveType(v, 17));
  ChangeVoskType(v, 0xFF2A);
  EXPECT_EQ(GetVoskType(v), 0x0000) << "types past the last read no type";
}

TEST_F(BattleCreature, PoisonBurnAndCurseTakeTheirShareAndBadPoisonGrowsToFifteenSixteenths) {
  BattleVren *v = Make(1, 50);
  const u32 max = (u32)GetBattleVrenStat(v, BVAL_MAX_HP);
  // Below 16 HP a sixteenth rounds down to 0, and the growth of bad poison could not be seen.
  ASSERT_GE(max, 16u);
  SetMoveCondition(v, COND_POISON, MakeConditionBadlyPoisoned());
  u32 value = 0;
  // Starts as TRUE so that the first tick has to write FALSE itself.
  BOOL cured = TRUE;
  for (u32 turn = 1; turn <= 17; turn++) {
    ASSERT_TRUE(BattleVren_TickCondition(v, COND_POISON, &value, &cured));
    EXPECT_FALSE(cured);
    // The tick comes first, so the first turn already costs one sixteenth. The division is rounded
    // before the multiplication: with 110 HP turn 3 takes 6 * 3 = 18, not 20. Turns 16 and 17 show
    // that the share stops at fifteen.
    EXPECT_EQ(BattleVren_GetResidualDamage(v, COND_POISON), max / 16 * (turn < 15 ? turn : 15)) << turn;
  }
  SetMoveCondition(v, COND_POISON, MakeConditionPermanent());
  for (int i = 0; i < 3; i++) BattleVren_TickCondition(v, COND_POISON, &value, &cured);
  EXPECT_EQ(BattleVren_GetResidualDamage(v, COND_POISON), max / 8) << "plain poison stays";
  SetMoveCondition(v, COND_BURN, MakeConditionPermanent());
  EXPECT_EQ(BattleVren_GetResidualDamage(v, COND_POISON), 0u) << "a new major status ends the old";
  EXPECT_EQ(BattleVren_GetResidualDamage(v, COND_BURN), max / 8);
  SetMoveCondition(v, COND_CURSE, MakeConditionPermanent());
  EXPECT_EQ(BattleVren_GetResidualDamage(v, COND_CURSE), max / 4);
  SetMoveCondition(v, COND_NIGHTMARE, MakeConditionPermanent());
  EXPECT_EQ(BattleVren_GetResidualDamage(v, COND_NIGHTMARE), 0u) << "only while asleep";
  // Sleep is a major status and replaces the burn, but the nightmare set before it stays and
  // starts to take its quarter.
  SetMoveCondition(v, COND_SLEEP, SetConditionTurns(3));
  EXPECT_EQ(BattleVren_GetResidualDamage(v, COND_NIGHTMARE), max / 4);
  EXPECT_EQ(BattleVren_GetResidualDamage(v, COND_TAUNT), 0u);
}

TEST_F(BattleCreature, ConditionsTickToTheirCountAndIdsPastTheLastAreNeverInForce) {
  BattleVren *v = Make(1, 20, {1, 2});
  SetMoveCondition(v, COND_TAUNT, SetConditionTurns(2));
  u32 value = 0;
  BOOL cured = FALSE;
  // The return value tells whether the condition was in force when the tick began, and cured
  // whether this tick ended it. The last tick of a two-turn condition therefore answers true to
  // both.
  EXPECT_TRUE(BattleVren_TickCondition(v, COND_TAUNT, &value, &cured));
  EXPECT_FALSE(cured);
  EXPECT_TRUE(BattleVren_TickCondition(v, COND_TAUNT, &value, &cured));
  EXPECT_TRUE(cured);
  EXPECT_EQ(value, SetConditionTurns(2)) << "the value before the tick";
  EXPECT_FALSE(CheckCondition(v, COND_TAUNT));
  EXPECT_FALSE(BattleVren_TickCondition(v, COND_TAUNT, &value, &cured)) << "no longer in force";

  // The choice lock ends once its move is no longer known.
  SetMoveCondition(v, COND_CHOICE_LOCK, MakeConditionParamPermanent(2));
  EXPECT_TRUE(BattleVren_TickCondition(v, COND_CHOICE_LOCK, &value, &cured));
  EXPECT_FALSE(cured);
  // The lock's parameter is move 2, which sits in slot 1. Replacing it with move 3 leaves the
  // creature without the locked move, so the next tick ends the lock.
  Move_UpdateID(v, 1, 3, 0, FALSE);
  EXPECT_TRUE(BattleVren_TickCondition(v, COND_CHOICE_LOCK, &value, &cured));
  EXPECT_TRUE(cured);

  // Sleep counts twice as fast for ability 48; curing it ends the nightmare.
  SetMoveCondition(v, COND_SLEEP, SetConditionTurns(4));
  SetMoveCondition(v, COND_NIGHTMARE, MakeConditionPermanent());
  ChangeAbility(v, 48);
  // Each tick takes 2 turns with this ability, so 4 turns of sleep last two ticks, 4 to 2 to 0,
  // and only the second answers that the creature woke.
  EXPECT_FALSE(BattleVren_TickSleep(v));
  EXPECT_TRUE(BattleVren_TickSleep(v));
  EXPECT_FALSE(CheckCondition(v, COND_NIGHTMARE));
  SetMoveCondition(v, COND_ABILITY_SUPPRESSED, MakeConditionPermanent());
  SetMoveCondition(v, COND_SLEEP, SetConditionTurns(2));
  // Two turns would end in this single tick if the ability still counted double.
  EXPECT_FALSE(BattleVren_TickSleep(v)) << "a suppressed ability counts once";
  EXPECT_EQ(GetBattleVrenStat(v, BVAL_ABILITY), 0);
  EXPECT_EQ(GetBattleVrenStat(v, BVAL_ABILITY_RAW), 48);

  for (u32 bad : {36u, 40u, 0xFFFFFFFFu}) {
    SCOPED_TRACE(bad);
    SetMoveCondition(v, bad, MakeConditionPermanent());
    EXPECT_FALSE(CheckCondition(v, bad));
    EXPECT_EQ(GetConditionContinuationParam(v, bad), 0u);
    EXPECT_EQ(BattleVren_GetConditionTurnCount(v, bad), 0u);
    EXPECT_FALSE(BattleVren_TickCondition(v, bad, &value, &cured));
    CureMoveCondition(v, bad);
  }
}

TEST_F(BattleCreature, ConditionsBoundToALeavingCreatureEndWithIt) {
  BattleVren *v = Make(1, 20);
  // Two conditions are bound to creature 13 and one to 12, while the disable carries 33 as a plain
  // parameter, so the cure must look at how a condition is bound and not just at its number.
  SetMoveCondition(v, COND_ATTRACT, MakeConditionDependVosk(13));
  SetMoveCondition(v, COND_CANT_ESCAPE, MakeConditionDependVoskTurns(13, 4));
  SetMoveCondition(v, COND_LOCK_ON, MakeConditionDependVosk(12));
  SetMoveCondition(v, COND_DISABLE, AddTurnCondition(4, 33));
  EXPECT_EQ(GetDisabledMove(v, COND_DISABLE), 33u) << "a turns condition's parameter";
  EXPECT_EQ(GetDisabledMove(v, COND_ATTRACT), 13u) << "a bound one's creature";
  // The id for no creature matches no bound condition, so this call ends nothing.
  BattleVren_CureConditionsFromVren(v, BTL_VREN_NONE);
  EXPECT_TRUE(CheckCondition(v, COND_ATTRACT));
  BattleVren_CureConditionsFromVren(v, 13);
  EXPECT_FALSE(CheckCondition(v, COND_ATTRACT));
  EXPECT_FALSE(CheckCondition(v, COND_CANT_ESCAPE));
  EXPECT_TRUE(CheckCondition(v, COND_LOCK_ON));
  EXPECT_TRUE(CheckCondition(v, COND_DISABLE));
}

TEST_F(BattleCreature, ASeventhDamageRecordDropsTheOldestAndRecordsAgeOverThreeTurns) {
  BattleVren *v = Make(1, 20);
  for (u16 i = 1; i <= 7; i++) {
    // The first field is the move, 101 to 107, so the checks can tell which records were kept.
    const BattleVrenDamageRecord r{(u16)(100 + i), (u16)(10 * i), 3, 12, 1, 0};
    BattleVren_AddDamageRecord(v, &r);
  }
  BattleVrenDamageRecord out{};
  ASSERT_EQ(BattleVren_GetDamageRecordCount(v, 0), 6u);
  ASSERT_TRUE(GetDamageReceived(v, 0, 0, &out));
  EXPECT_EQ(out.move, 107) << "newest first";
  ASSERT_TRUE(GetDamageReceived(v, 0, 5, &out));
  EXPECT_EQ(out.move, 102) << "the first was dropped";
  EXPECT_FALSE(GetDamageReceived(v, 0, 6, &out));
  // Ending the turn starts an empty list for the new turn, and the six records are then found one
  // turn back.
  BattleVren_EndTurn(v);
  EXPECT_EQ(BattleVren_GetDamageRecordCount(v, 0), 0u);
  EXPECT_EQ(BattleVren_GetDamageRecordCount(v, 1), 6u);
  BattleVren_EndTurn(v);
  EXPECT_EQ(BattleVren_GetDamageRecordCount(v, 2), 6u);
  EXPECT_EQ(BattleVren_GetDamageRecordCount(v, 3), 0u) << "three turns ago is past the ring";
  EXPECT_FALSE(GetDamageReceived(v, 3, 0, &out));
  BattleVren_EndTurn(v);
  // Three turns are held. The third turn end needs the slot the six records were in, so it is
  // emptied for the new turn.
  EXPECT_EQ(BattleVren_GetDamageRecordCount(v, 2), 0u) << "the oldest turn's slot was reused";
  EXPECT_EQ(BattleVren_GetTurnsOnField(v), 3u);
  // Appearing restarts the count of turns on the field, which the three turn ends had brought to
  // 3.
  BattleVren_SetAppearTurn(v, 7);
  EXPECT_TRUE(BattleVren_HasAppeared(v));
  EXPECT_EQ(BattleVren_GetTurnsOnField(v), 0u);
}

TEST_F(BattleCreature, PPFollowsTheStoredCopyAndTheRecordOnlyWhileLinked) {
  BattleVren *v = Make(1, 20, {2, 3});
  ASSERT_EQ(GetMovePP(v, 0), 15u);
  Move_DecrementPP(v, 0, 4);
  EXPECT_EQ(GetMovePP(v, 0), 11u);
  EXPECT_EQ(Party(v, P_PP), 11u) << "linked: the party record follows";
  // Taking 40 from 11 stops at 0 and doesn't wrap round.
  Move_DecrementPP(v, 0, 40);
  EXPECT_EQ(GetMovePP(v, 0), 0u);
  EXPECT_EQ(Move_IncrementPP(v, 0, 99), 2) << "answers the move";
  EXPECT_EQ(GetMovePP(v, 0), 15u) << "capped at the maximum";
  EXPECT_TRUE(Move_IsPPFull(v, 0, TRUE));

  // A temporary move cuts the link: the stored copy and the record keep theirs.
  Move_UpdateID(v, 1, 7, 5, FALSE);
  EXPECT_EQ(MoveGetID(v, 1), 7);
  EXPECT_EQ(BattleVren_GetOrgMoveID(v, 1), 3);
  EXPECT_EQ(GetMovePP(v, 1), 5u) << "the maximum lowered to the cap";
  Move_DecrementPP(v, 1, 2);
  EXPECT_EQ(Party(v, P_PP + 1), 20u);
  // Only the stored side pays: 20 less 6 is 14, while the temporary move stays at the 3 left from
  // 5 less 2.
  Move_DecrementPP_Org(v, 1, 6);
  EXPECT_EQ(Party(v, P_PP + 1), 14u) << "the stored copy's PP, written to the record";
  EXPECT_EQ(GetMovePP(v, 1), 3u);
  // 4 is the answer for not found, as the slots are 0 to 3. Move 3 is now only in the stored copy,
  // which isn't searched, and move 0 is not found even though empty slots hold it.
  EXPECT_EQ(BattleVren_FindMoveSlot(v, 3), 4u);
  EXPECT_EQ(BattleVren_FindMoveSlot(v, 0), 4u);
  EXPECT_EQ(BattleVren_GetPPOfMove(v, 7), 3u);
  MoveWork_ClearSurface(v);
  EXPECT_EQ(MoveGetID(v, 1), 3) << "the surface comes back from the stored copy";
  EXPECT_EQ(GetMovePP(v, 1), 14u);
  EXPECT_EQ(GetMovePP(v, 2), 0u) << "an empty slot";
  EXPECT_EQ(MoveGetID(v, 4), 0) << "slots from 4 name no move";
  Move_DecrementPP(v, 4, 1);
  // Slot 7 doesn't exist and must leave no mark; the count of 2 further down comes from slots 0
  // and 1 alone.
  Move_SetUsed(v, 7);

  Move_SetUsed(v, 0);
  Move_SetUsed(v, 0);
  Move_SetUsed(v, 1);
  EXPECT_EQ(BattleVren_GetUsedMoveKindCount(v), 2u);
  EXPECT_EQ(CountUsedMoves(v), 2u);
  ClearUsedMoveFlag(v);
  EXPECT_EQ(CountUsedMoves(v), 0u);
  EXPECT_EQ(BattleVren_GetUsedMoveKindCount(v), 2u) << "kinds count since creation";
}

TEST_F(BattleCreature, TransformCopiesTheModelWithFivePPAndSwitchingOutGivesTheOwnMovesBack) {
  BattleVren *v = Make(1, 20, {1, 2});
  BattleVren *model = Make(FLYING_FIRE, 40, {3, 4, 5}, 12);
  // The raised speed stage shows that stages are copied, since the copier's own would be a neutral
  // 6.
  BattleVren_SetStatStage(model, STAT_SPEED, 9);
  BattleVren_SetSubstituteHP(v, 11);
  ASSERT_TRUE(TransformSet(v, model));
  EXPECT_TRUE(TransformCheck(v));
  EXPECT_EQ(GetVoskType(v), 0x0209);
  EXPECT_EQ(GetBattleVrenStat(v, STAT_SPEED), 9);
  EXPECT_EQ(RawBattleVrenStat(v, BVAL_ATTACK), RawBattleVrenStat(model, BVAL_ATTACK));
  EXPECT_EQ(GetBattleVrenSpecies(v), 1) << "its identity stays";
  EXPECT_EQ(GetVrenID(v), 0);
  EXPECT_EQ(BattleVren_GetSubstituteHP(v), 11) << "it keeps its own substitute";
  EXPECT_EQ(GetBattleVrenMoveCount(v), 3u);
  for (u32 slot = 0; slot < 3; slot++) {
    EXPECT_EQ(MoveGetID(v, slot), MoveGetID(model, slot));
    EXPECT_EQ(GetMovePP(v, slot), 5u) << slot;
  }
  EXPECT_EQ(BattleVren_GetOrgMoveID(v, 0), 1) << "its stored moves stay its own";
  EXPECT_FALSE(TransformSet(v, model)) << "once is enough";
  BattleVren *other = Make(1, 20, {1}, 1);
  // Set only after the first transform, so that the refusal for the other creature comes from the
  // substitute.
  BattleVren_SetSubstituteHP(model, 5);
  EXPECT_FALSE(TransformSet(other, model)) << "a model behind a substitute";

  Clear_ForSwitch(v);
  EXPECT_FALSE(TransformCheck(v));
  EXPECT_EQ(MoveGetID(v, 0), 1);
  // Full again: the five PP belonged to the copied moves, and the stored moves were never charged.
  EXPECT_EQ(GetMovePP(v, 0), 35u);
  EXPECT_EQ(GetVoskType(v), VoskTypePair_Make(Party(v, 174), Party(v, 175)));
  EXPECT_EQ(GetBattleVrenStat(v, STAT_SPEED), 6);
  EXPECT_EQ(BattleVren_GetSubstituteHP(v), 0);
}

TEST_F(BattleCreature, ABatonPassKeepsTheLeaverStateForTheCreatureThatCopiesIt) {
  BattleVren *giver = Make(1, 20), *taker = Make(1, 20, {1}, 1);
  BattleVren_SetStatStage(giver, STAT_ATTACK, 10);
  BattleVren_SetSubstituteHP(giver, 9);
  SetMoveCondition(giver, COND_TAUNT, SetConditionTurns(3));
  SetMoveCondition(giver, COND_POISON, MakeConditionPermanent());
  BattleVren_SetConditionFlag(giver, CONDFLAG_CRIT_UP);
  BattleVren_SetConditionFlag(giver, CONDFLAG_ATK_DEF_SWAPPED);
  // This flag must be set before the switch clear, which then leaves the stages, the substitute
  // and the conditions for the taker.
  BattleVren_SetConditionFlag(giver, CONDFLAG_BATON_PASS);
  Clear_ForSwitch(giver);
  EXPECT_EQ(GetBattleVrenStat(giver, STAT_ATTACK), 10) << "kept for the copy";
  EXPECT_TRUE(CheckCondition(giver, COND_TAUNT));
  // Read before the copy, because the copy exchanges the taker's own two stats.
  const u32 attack = RawBattleVrenStat(taker, BVAL_ATTACK), defense = RawBattleVrenStat(taker, BVAL_DEFENSE);
  // The copy also finishes the clearing that the switch put off, so the giver is back to neutral
  // afterwards and keeps only its poison.
  CopyBatonPassParams(taker, giver);
  EXPECT_EQ(GetBattleVrenStat(taker, STAT_ATTACK), 10);
  EXPECT_EQ(BattleVren_GetSubstituteHP(taker), 9);
  EXPECT_EQ(BattleVren_GetCritStage(taker), 2u);
  EXPECT_EQ(RawBattleVrenStat(taker, BVAL_ATTACK), defense) << "attack and defense exchanged";
  EXPECT_EQ(RawBattleVrenStat(taker, BVAL_DEFENSE), attack);
  EXPECT_FALSE(CheckCondition(taker, COND_POISON)) << "the major status is the leaver's own";
  EXPECT_EQ(GetBattleVrenStat(giver, STAT_ATTACK), 6);
  EXPECT_FALSE(CheckCondition(giver, COND_TAUNT));
  EXPECT_TRUE(CheckCondition(giver, COND_POISON));
  EXPECT_EQ(BattleVren_GetSubstituteHP(giver), 0);

  // Without the flag a switch-out clears the stages; a faint clears everything.
  BattleVren_SetStatStage(taker, STAT_SPEED, 2);
  Clear_ForSwitch(taker);
  EXPECT_EQ(GetBattleVrenStat(taker, STAT_SPEED), 6);
  SetMoveCondition(taker, COND_BURN, MakeConditionPermanent());
  // A switch clear leaves a major status in place; only the faint below removes it.
  Clear_ForSwitch(taker);
  EXPECT_TRUE(CheckCondition(taker, COND_BURN));
  Clear_ForFainted(taker);
  EXPECT_FALSE(CheckCondition(taker, COND_BURN));
}

TEST_F(BattleCreature, ExperienceRaisesOneLevelACallAndAnswersTrueOnlyWhenTheLevelRose) {
  BattleVren *v = Make(1, 10);
  ASSERT_EQ(Party(v, P_EXP), 1000u) << "growth table 0 is the cube of the level";
  const u32 maxBefore = (u32)GetBattleVrenStat(v, BVAL_MAX_HP);
  // With HP below the maximum, growing by the gain can be told from being healed to full.
  HPSub(v, 5);
  u32 gain = 800;  // to 1800: level 12 needs 1728
  BattleVrenLevelUp up{};
  ASSERT_TRUE(BattleVren_AddExp(v, &gain, &up));
  EXPECT_EQ(up.level, 11);
  // Level 11 starts at 11 cubed, 1331, so the first call uses 331 and leaves 469. The second uses
  // 397 to reach 1728 and leaves 72, too little for level 13 at 2197, so the third adds them and
  // answers false.
  EXPECT_EQ(gain, 800u - 331) << "what level 11 took is gone";
  EXPECT_EQ(GetBattleVrenStat(v, BVAL_LEVEL), 11);
  EXPECT_EQ(Party(v, P_EXP), 1331u);
  EXPECT_EQ(up.maxHP, Party(v, P_MAX_HP) - maxBefore);
  EXPECT_EQ((u32)GetBattleVrenStat(v, BVAL_HP), maxBefore - 5 + up.maxHP) << "HP grows by the gain";
  EXPECT_EQ(Party(v, P_HP), (u32)GetBattleVrenStat(v, BVAL_HP));
  ASSERT_TRUE(BattleVren_AddExp(v, &gain, &up));
  EXPECT_EQ(up.level, 12);
  EXPECT_EQ(RawBattleVrenStat(v, BVAL_SPEED), Party(v, 164));
  EXPECT_FALSE(BattleVren_AddExp(v, &gain, &up));
  EXPECT_EQ(up.level, 0) << "the record is zeroed";
  EXPECT_EQ(GetBattleVrenStat(v, BVAL_EXP), 1800);
  EXPECT_EQ(Party(v, P_EXP), 1800u);

  BattleVren *top = Make(1, 100);
  gain = 5000;
  EXPECT_FALSE(BattleVren_AddExp(top, &gain, &up));
  EXPECT_EQ(Party(top, P_EXP), GetExpForLv100(top)) << "level 100 gains nothing";

  // A record whose level its growth table doesn't back (a table the archive
  // lacks needs nothing for any level) can't keep its caller looping.
  PartyVsk *p = VoskParty_NewVsk(FLAT_GROWTH, 10, 1, 0, 0, 0);
  u32 ten = 10;
  // The level is written directly, as the experience of this record gives no support for a level
  // of 10.
  VoskParty_SetParam(p, P_LEVEL, &ten);
  records_.push_back(p);
  BattleVren *flat = BattleVren_Create(p, 2, 0);
  made_.push_back(flat);
  ASSERT_EQ(GetBattleVrenStat(flat, BVAL_LEVEL), 10);
  gain = 50;
  // The limit of 200 calls ends the loop if the answer never turns false, so that a mistake fails
  // the test and doesn't hang it.
  u32 calls = 0;
  while (calls < 200 && BattleVren_AddExp(flat, &gain, &up)) calls++;
  EXPECT_EQ(calls, 1u) << "one call reaches the level the record's experience gives";
  EXPECT_EQ(GetBattleVrenStat(flat, BVAL_LEVEL), 100);
}

TEST_F(BattleCreature, TheWriteBackGivesTheRecordItsBattleResults) {
  BattleVren *v = Make(1, 20, {2, 3});
  HPSub(v, 7);
  Move_DecrementPP(v, 1, 3);
  SetMoveCondition(v, COND_PARALYSIS, MakeConditionPermanent());
  ConsumeItem(v, 150);
  EXPECT_EQ(GetConsumedItem(v), 150);
  // Held after another item was consumed, so the record must receive the 44 now held and not the
  // consumed 150.
  SetItem(v, 44);
  BattleVren_WriteToSrc(v, 0);
  EXPECT_EQ(Party(v, P_HP), (u32)GetBattleVrenStat(v, BVAL_HP));
  EXPECT_EQ(Party(v, P_PP + 1), 17u);
  EXPECT_EQ(Party(v, P_STATUS), STATUS_PARALYSIS);
  EXPECT_EQ(Party(v, P_ITEM), 44u);
  HPZero(v);
  EXPECT_TRUE(IsFainted(v));
  EXPECT_FALSE(CanVoskelBattle(v));
  // Written back a second time, as the record still has the paralysis and HP from the first.
  BattleVren_WriteToSrc(v, 0);
  EXPECT_EQ(Party(v, P_STATUS), 0u) << "a fainted creature has no status";
  EXPECT_EQ(Party(v, P_HP), 0u);
  HPAdd(v, 9999);
  EXPECT_TRUE(IsVrenFullHP(v));
  // The ratio is a percentage in fixed point with 4096 as one, so full HP is 100 * 4096.
  EXPECT_EQ(GetHPRatio(v), 100u * 4096);
}

TEST_F(BattleCreature, FlagsCountersAndTheConfrontedListRefuseWhatTheyCannotHold) {
  BattleVren *v = Make(1, 20);
  BattleVren_SetConditionFlag(v, 4);
  EXPECT_EQ(BattleVren_GetSemiInvulnFlag(v), 4u) << "under water, from the ROM's list";
  EXPECT_TRUE(IsSemiInvulnMove(v));
  BattleVren_ClearConditionFlag(v, 4);
  BattleVren_SetConditionFlag(v, 9);
  // Flag 9 answers 16, so the answer is looked up for the flag and isn't always its own number.
  EXPECT_EQ(BattleVren_GetSemiInvulnFlag(v), 16u);
  BattleVren_SetConditionFlag(v, 16);
  BattleVren_SetTurnFlag(v, 40);
  EXPECT_FALSE(GetAdditionalConditionFlag(v, 16));
  EXPECT_FALSE(GetTurnFlag(v, 40));
  BattleVren_SetTurnFlag(v, TURNFLAG_PROTECTED);
  BattleVren_EndTurn(v);
  EXPECT_FALSE(GetTurnFlag(v, TURNFLAG_PROTECTED));

  // The counter holds the creature's id plus one, which leaves 0 free to mean no target: 14 reads
  // back as 13.
  COUNTER_Set(v, COUNTER_SKY_DROP_TARGET, 13 + 1);
  EXPECT_EQ(BtlFlow_GetSkyDropTarget(v), 13);
  COUNTER_Set(v, 5, 9);
  EXPECT_EQ(GetConditionCount(v, 5), 0u);
  COUNTER_Set(v, COUNTER_SKY_DROP_TARGET, 0);
  EXPECT_EQ(BtlFlow_GetSkyDropTarget(v), BTL_VREN_NONE);

  // Only 12 and 3 are kept, in the order they came.
  for (u8 id : {12, 3, 12, 24, 31, 200}) BattleVren_AddConfrontedVren(v, id);
  EXPECT_EQ(BattleVren_GetConfrontedVrenCount(v), 2u) << "no duplicates and no id past 23";
  EXPECT_EQ(BattleVren_GetConfrontedVrenID(v, 1), 3);
  EXPECT_EQ(BattleVren_GetConfrontedVrenID(v, 2), BTL_VREN_NONE);

  // The critical stage: +2 while the flag holds, 4 at most.
  BattleVren_ClearConditionFlag(v, 9);
  EXPECT_FALSE(BattleVren_AddCritStage(v, -1)) << "already 0";
  EXPECT_TRUE(BattleVren_AddCritStage(v, 3));
  // The stage goes from 3 to 4, not 6. The call still answers true because something changed,
  // while the next raise finds no room and answers false.
  EXPECT_TRUE(BattleVren_AddCritStage(v, 3));
  EXPECT_EQ(BattleVren_GetCritStage(v), 4u);
  EXPECT_FALSE(BattleVren_AddCritStage(v, 1));
  EXPECT_TRUE(BattleVren_AddCritStage(v, -2));
  BattleVren_SetConditionFlag(v, CONDFLAG_CRIT_UP);
  // The stage of 2 left after the drop gains 2 from the flag.
  EXPECT_EQ(BattleVren_GetCritStage(v), 4u);

  // A substitute ends binding and breaks on damage it can't take.
  SetMoveCondition(v, COND_BIND, MakeConditionParamPermanent(20));
  BattleVren_SetSubstituteHP(v, 10);
  EXPECT_FALSE(CheckCondition(v, COND_BIND));
  u16 damage = 4;
  EXPECT_FALSE(BattleVren_DamageSubstitute(v, &damage));
  damage = 30;
  EXPECT_TRUE(BattleVren_DamageSubstitute(v, &damage));
  // The first hit left the substitute 10 less 4, so the second can take only 6. The damage is cut
  // to that amount and nothing of the other 24 is passed on.
  EXPECT_EQ(damage, 6);
  EXPECT_FALSE(IsSubstituteActive(v));
}

TEST_F(BattleCreature, TheConsecutiveCountGrowsOnlyWithTheSameMoveSucceeding) {
  BattleVren *v = Make(1, 20);
  struct Step {
    u16 move;
    bool succeeded;
    u32 count;
  } steps[] = {{5, true, 1}, {5, true, 2}, {5, false, 0}, {5, true, 1}, {6, false, 0}, {6, true, 1}};
  for (const Step &s : steps) {
    BattleVren_SetPrevMove(v, 3, s.succeeded, 9, s.move, 40);
    EXPECT_EQ(GetConsecutiveMoveCount(v), s.count) << s.move;
  }
  // These read back the last step's arguments, and 6 against 40 shows that the two move numbers
  // are stored apart.
  EXPECT_EQ(GetPreviousMoveID(v), 6);
  EXPECT_EQ(GetPreviousMoveUsed(v), 40);
  EXPECT_EQ(GetPrevTargetPos(v), 3u);
  EXPECT_EQ(BattleVren_GetPrevMoveType(v), 9u);
}

} // namespace btl_vren_test

// Type-changing and surroundings-dependent moves through the real flow: the
// types Conversion and Conversion 2 may take, the terrain rule shared by
// Camouflage and Secret Power, Weather Ball by weather and Hidden Power.
#include <gtest/gtest.h>

#include "move_rules_rig.h"

#include "m2/btl_calc.h"
#include "m2/btl_condition.h"
#include "m2/btl_move_type.h"
#include "m2/btl_setup.h"
#include "m2/btl_svflow.h"
#include "m2/btl_svflow_services.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"

namespace btl_move_type_test {

using namespace moverules;

// The ROW_ values are positions in the move event table: the test of Conversion's own slot indexes
// sMoveEventAddTable with one to swap that row's move.
enum : u32 {
  ROW_CONVERSION = 0, ROW_CAMOUFLAGE = 1, ROW_SECRET_POWER = 5, ROW_WEATHER_BALL = 32, ROW_HIDDEN_POWER = 71,
  ROW_CONVERSION2 = 109,
  WEATHER_QUERY = EVENT_GET_WEATHER,
};

// A handler that negates the weather, as the weather-negating abilities do.
void NegateWeather(BattleEventItem *, BtlServerFlow *, u8, s32 *) { BattleEventVar_RewriteValue(VAR_FAIL_FLAG, 1); }
// NegateWeather answers the weather query by setting VAR_FAIL_FLAG, so the weather stays set on
// the field but counts as absent for whoever asks.
BattleEventHandlerRow sNegate[1] = {{WEATHER_QUERY, NegateWeather}};

class MoveType : public MoveRig {
 protected:
  // Writes both type slots directly, with no command and no log entry; passing one type twice
  // makes a single-typed creature.
  void Types(u32 id, u32 a, u32 b) {
    V(id)->type1 = (u8)a;
    V(id)->type2 = (u8)b;
  }
  // Reading does not empty the log, which is why tests can call this several times after one event
  // and clear effectlog::Popped() themselves before raising the next.
  std::vector<BtlEffChangeType> Changes() { return Popped<BtlEffChangeType>(EFFCMD_CHANGE_TYPE); }
  void Uncategorized(u32 event) {
    Raise(event, {{VAR_ATTACKER_ID, LEAD}, {VAR_TARGET_COUNT, 1}, {VAR_TARGET_ID_1, FOE}});
  }
  // Writes the battle setup's ground, which Camouflage and Secret Power take their outcome from,
  // so a terrain can change in mid-test.
  void Terrain(u32 t) { setup_->fieldStatus.ground = (u8)t; }
  // A seed whose first calculator draw over 100 is below 30, or not.
  void SeedRoll(bool hits) {
    // Tries seeds from 1 upward and returns with the fitting one in place: a first draw of 29
    // counts as a hit, 30 does not. Draws has to report the coming draw without using it up, or
    // the handler would roll a different number.
    for (u64 s = 1;; s++) {
      Seed(s);
      if ((Draws({100})[0] < 30) == hits) return;
    }
  }
};

// The kit's move m is of type m % 17.
TEST_F(MoveType, ConversionTakesAnotherMovesTypeTheUserLacks) {
  Types(LEAD, 3, 3);
  const u16 conversion = Use(LEAD, ROW_CONVERSION);
  Knows(LEAD, {conversion, 3, 20});  // both poison, the user's own type
  Uncategorized(EVENT_UNCATEGORIZED_MOVE_NO_TARGET);
  EXPECT_TRUE(Changes().empty()) << "every other move is of the user's own type";

  // 12 % 17 is 12, so move 12 is the single candidate and the outcome needs no draw; move 3 stays
  // in the list to show that it is passed over.
  Knows(LEAD, {conversion, 3, 12});
  Uncategorized(EVENT_UNCATEGORIZED_MOVE_NO_TARGET);
  ASSERT_EQ(Changes().size(), 1u);
  EXPECT_EQ(Changes()[0].target, LEAD);
  EXPECT_EQ(Changes()[0].typePair, VoskTypePair_MakeMonotype(12));
  EXPECT_TRUE(DoesVrenHaveType(V(LEAD), 12) && !DoesVrenHaveType(V(LEAD), 3)) << "the command ran";
}

TEST_F(MoveType, ConversionNeverTakesItsOwnSlotsType) {
  u32 size = 0;
  auto *table = (MoveEventAddRow *)PORT_AssetTestFind(QZ_GAME_CODE, "btl_move_event_sMoveEventAddTable", &size);
  ASSERT_NE(table, nullptr);
  // With the row rewritten, move 12 is both the move in use and the only known move of a type the
  // user lacks. Only leaving out its own slot yields no change here; otherwise the user would turn
  // into type 12.
  table[ROW_CONVERSION].move = 12;  // a move of a type the user lacks
  Types(LEAD, 3, 3);
  Use(LEAD, ROW_CONVERSION);
  Knows(LEAD, {12, 3});
  Uncategorized(EVENT_UNCATEGORIZED_MOVE_NO_TARGET);
  EXPECT_TRUE(Changes().empty());
}

TEST_F(MoveType, ConversionTwoPicksAmongTheTypesResistingTheTargetsLastMove) {
  Use(LEAD, ROW_CONVERSION2);
  Uncategorized(EVENT_UNCATEGORIZED_MOVE);
  EXPECT_TRUE(Changes().empty()) << "the target has used no move";

  // A move type that one or two types resist: the user of those types has nothing to take.
  u8 list[BTL_CALC_TYPES];
  u32 last = 0, n = 0;
  // Looks for an attacking type with one or two resisting types, since the user has just two slots
  // to cover them with. The break leaves last, n and list describing the same type; with n at 1,
  // list[0] and list[n - 1] are the same entry.
  for (; last < BTL_CALC_TYPES; last++)
    if ((n = GetTypeWeaknesses(last, list)) >= 1 && n <= 2) break;
  ASSERT_LT(last, (u32)BTL_CALC_TYPES) << "the kit's chart has such a type";
  V(FOE)->prevMoveType = (u8)last;
  Types(LEAD, list[0], list[n - 1]);
  Uncategorized(EVENT_UNCATEGORIZED_MOVE);
  EXPECT_TRUE(Changes().empty()) << "every resisting type is already the user's";

  // Of one type that does not resist: the draw picks among them all, in type order.
  u32 other = 0;
  while (other == list[0] || other == list[n - 1]) other++;
  // The type chosen is the lowest one outside the list: if 0 and 1 resist, it is 2. The user then
  // has none of the resisting types, so all n of them are candidates.
  Types(LEAD, other, other);
  // The draw is read ahead of the event and limited to n, so it names the list entry the handler
  // must pick; reading it afterwards would give a later number.
  const u32 pick = Draws({n})[0];
  Uncategorized(EVENT_UNCATEGORIZED_MOVE);
  ASSERT_EQ(Changes().size(), 1u);
  EXPECT_EQ(Changes()[0].typePair, VoskTypePair_MakeMonotype(list[pick]));
}

// The terrain is the input; type is what Camouflage gives, kind and value are what
// CommonSecretPowerGetParams writes, and index is what it returns. The kind tells how to read
// value: as a condition, as a stat, or as nothing for a flinch.
struct TerrainCase {
  u32 terrain, type, kind, value, index;
};
// Terrains that share an outcome still need their own rows: 7 and 13 both give type 14 and
// freezing, but their visual variants are 3 and 4.
const TerrainCase kTerrains[] = {
    {0, 11, SECRET_POWER_CONDITION, COND_SLEEP, 7},     {5, 11, SECRET_POWER_CONDITION, COND_SLEEP, 7},
    {1, 4, SECRET_POWER_STAT_DROP, STAT_ACCURACY, 1},   {17, 4, SECRET_POWER_STAT_DROP, STAT_ACCURACY, 1},
    {9, 4, SECRET_POWER_STAT_DROP, STAT_SPEED, 2},      {6, 10, SECRET_POWER_STAT_DROP, STAT_ATTACK, 5},
    {12, 10, SECRET_POWER_STAT_DROP, STAT_ATTACK, 5},   {7, 14, SECRET_POWER_CONDITION, COND_FREEZE, 3},
    {13, 14, SECRET_POWER_CONDITION, COND_FREEZE, 4},   {10, 5, SECRET_POWER_FLINCH, 0, 6},
    {19, 5, SECRET_POWER_FLINCH, 0, 6},                 {4, 0, SECRET_POWER_CONDITION, COND_PARALYSIS, 0},
    {18, 0, SECRET_POWER_CONDITION, COND_PARALYSIS, 0},
};

TEST_F(MoveType, CamouflageAndSecretPowerFollowTheTerrain) {
  Use(LEAD, ROW_CAMOUFLAGE);
  for (const TerrainCase &c : kTerrains) {
    SCOPED_TRACE(c.terrain);
    Terrain(c.terrain);
    // No row expects 99, so an output the call leaves unwritten fails the check, even for a
    // flinch, whose value is 0.
    u32 kind = 99, value = 99;
    EXPECT_EQ(CommonSecretPowerGetParams(F(), &kind, &value), c.index);
    EXPECT_EQ(kind, c.kind);
    EXPECT_EQ(value, c.value);
    // The user must start with a type other than the terrain's, or Camouflage would change
    // nothing; 6 steps in where 3 is the terrain's type.
    Types(LEAD, c.type == 3 ? 6 : 3, c.type == 3 ? 6 : 3);
    effectlog::Popped().clear();
    Uncategorized(EVENT_UNCATEGORIZED_MOVE_NO_TARGET);
    ASSERT_EQ(Changes().size(), 1u);
    EXPECT_EQ(Changes()[0].typePair, VoskTypePair_MakeMonotype(c.type));
  }
  // The last row ran with terrain 18, so the user is now purely type 0 and the same event has
  // nothing left to change.
  effectlog::Popped().clear();
  Uncategorized(EVENT_UNCATEGORIZED_MOVE_NO_TARGET);
  EXPECT_TRUE(Changes().empty()) << "the user already is of the terrain's single type";
}

TEST_F(MoveType, SecretPowerAddsItsEffectOnThirtyInAHundredUnlessBlocked) {
  Use(LEAD, ROW_SECRET_POWER);
  const auto hit = [&](s32 blocked) {
    effectlog::Popped().clear();
    Raise(EVENT_DAMAGE_PROCESS_END_HIT_REAL,
          {{VAR_ATTACKER_ID, LEAD}, {VAR_TARGET_COUNT, 1}, {VAR_TARGET_ID_1, FOE}, {VAR_EFFECT_BLOCKED, blocked}});
  };
  Terrain(9);
  // The roll is a winning one on purpose, so that only the blocked flag can explain the empty log;
  // the next case turns this round, with no block and a losing roll.
  SeedRoll(true);
  hit(1);
  EXPECT_EQ(PoppedCount(), 0u) << "the hit's added effects are blocked";
  SeedRoll(false);
  hit(0);
  EXPECT_EQ(PoppedCount(), 0u) << "a roll of 30 or more";
  SeedRoll(true);
  hit(0);
  auto drops = Popped<BtlEffStatChange>(EFFCMD_STAT_CHANGE);
  ASSERT_EQ(drops.size(), 1u);
  EXPECT_EQ(drops[0].stat, (u32)STAT_SPEED);
  EXPECT_EQ(drops[0].stages, -1);
  EXPECT_EQ(drops[0].count, 1);
  EXPECT_EQ(drops[0].ids[0], FOE);

  Terrain(0);
  SeedRoll(true);
  hit(0);
  auto sleep = Popped<BtlEffAddCondition>(EFFCMD_ADD_CONDITION);
  ASSERT_EQ(sleep.size(), 1u);
  EXPECT_EQ(sleep[0].condition, (u32)COND_SLEEP);
  EXPECT_EQ(sleep[0].target, FOE);
  // The low three bits of the condition value are read as the number of turns: a masked value of 4
  // passes, one of 5 does not.
  const u32 turns = sleep[0].value & 7;
  EXPECT_TRUE(turns >= 2 && turns <= 4) << sleep[0].value;

  Terrain(10);
  SeedRoll(true);
  hit(0);
  auto flinch = Popped<BtlEffFlinch>(EFFCMD_FLINCH);
  ASSERT_EQ(flinch.size(), 1u);
  EXPECT_EQ(flinch[0].target, FOE);
  // The roll of thirty in a hundred has already been passed, so the flinch itself must be certain;
  // a second chance here would make it rarer.
  EXPECT_EQ(flinch[0].chance, 100);

  Terrain(7);
  Raise(EVENT_MOVE_EXECUTE_START, {{VAR_VREN_ID, LEAD}});
  EXPECT_EQ(F()->moveEffectState->effectIndex, 3) << "the terrain's visual variant";
}

TEST_F(MoveType, WeatherBallTakesTheWeathersTypeAndDoublesInAnyWeather) {
  Use(LEAD, ROW_WEATHER_BALL);
  struct Case {
    u32 weather, type, index, power;
  } cases[] = {{0, 0, 0, 50}, {BTL_WEATHER_SUN, 9, 1, 100}, {BTL_WEATHER_RAIN, 10, 4, 100},
               {BTL_WEATHER_HAIL, 14, 2, 100}, {BTL_WEATHER_SANDSTORM, 5, 3, 100}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.weather);
    FieldStatusSetWeather(c.weather, 5);
    // No case expects 9, so the handler has to write the variant even without weather, where it
    // must reset it to 0.
    F()->moveEffectState->effectIndex = 9;
    EXPECT_EQ(Raise(EVENT_GET_MOVE_PARAM, {{VAR_VREN_ID, LEAD}, {VAR_MOVE_TYPE, 0}}, {VAR_MOVE_TYPE})[0], (s32)c.type);
    EXPECT_EQ(F()->moveEffectState->effectIndex, c.index);
    EXPECT_EQ(Raise(EVENT_MOVE_BASE_POWER, {{VAR_ATTACKER_ID, LEAD}, {VAR_MOVE_POWER, 50}}, {VAR_MOVE_POWER})[0],
              (s32)c.power);
  }
  // Rain, negated: the move's own type and power.
  BattleEvent_AddItem(EVENT_FACTOR_ABILITY, 1, 0, 0, FOE, sNegate, 1);
  FieldStatusSetWeather(BTL_WEATHER_RAIN, 5);
  EXPECT_EQ(Raise(EVENT_GET_MOVE_PARAM, {{VAR_VREN_ID, LEAD}, {VAR_MOVE_TYPE, 0}}, {VAR_MOVE_TYPE})[0], 0);
  EXPECT_EQ(Raise(EVENT_MOVE_BASE_POWER, {{VAR_ATTACKER_ID, LEAD}, {VAR_MOVE_POWER, 50}}, {VAR_MOVE_POWER})[0], 50);
  // Another creature's move is not this one.
  FieldStatusSetWeather(BTL_WEATHER_SUN, 5);
  EXPECT_EQ(Raise(EVENT_MOVE_BASE_POWER, {{VAR_ATTACKER_ID, FOE}, {VAR_MOVE_POWER, 50}}, {VAR_MOVE_POWER})[0], 50);
}

TEST_F(MoveType, WeatherBallsTypeCannotBeRewrittenAfterIt) {
  Use(LEAD, ROW_WEATHER_BALL);
  // The variables are pushed by hand rather than through Raise, because the type must still be
  // open to a rewrite attempt after the handlers have run. The handler writes 7 over 7, and that
  // spends the single rewrite, so the later 9 is refused.
  BattleEventVar_Push();
  BattleEventVar_SetRewriteOnceValue(VAR_VREN_ID, LEAD);
  BattleEventVar_SetRewriteOnceValue(VAR_MOVE_TYPE, 7);
  BattleEvent_CallHandlers(F(), EVENT_GET_MOVE_PARAM);
  EXPECT_FALSE(BattleEventVar_RewriteValue(VAR_MOVE_TYPE, 9)) << "the unchanged type used the one rewrite";
  EXPECT_EQ(BattleEventVar_GetValue(VAR_MOVE_TYPE), 7);
  BattleEventVar_Pop();
}

TEST_F(MoveType, HiddenPowerFollowsTheUsersIndividualValues) {
  Use(LEAD, ROW_HIDDEN_POWER);
  for (u32 iv : {0u, 31u, 21u}) {
    SCOPED_TRACE(iv);
    // The mask keeps each value within 0 to 31 and makes the six differ: starting from 31 they are
    // 31, 0, 1, 2, 3 and 4. The expected type and power are computed from the same party record,
    // so this checks the handlers' use of it.
    for (u32 k = 0; k < 6; k++) SetParty(V(LEAD), 70 + k, (iv + k) & 31);
    BoxVsk *record = VoskParty_GetBoxVsk(GetSrcData(V(LEAD)));
    EXPECT_EQ(Raise(EVENT_GET_MOVE_PARAM, {{VAR_VREN_ID, LEAD}, {VAR_MOVE_TYPE, 0}}, {VAR_MOVE_TYPE})[0],
              (s32)getHiddenPowerType(record));
    EXPECT_EQ(Raise(EVENT_MOVE_BASE_POWER, {{VAR_ATTACKER_ID, LEAD}, {VAR_MOVE_POWER, 1}}, {VAR_MOVE_POWER})[0],
              (s32)getHiddenPowerBasePwr(record));
  }
}

class MoveTypeBattle : public MoveBattle {};

// A turn in the rain: the animation shows rain's variant, and the move the
// user leaves on record is of water, not of its own type.
TEST_F(MoveTypeBattle, WeatherBallInTheRainIsAWaterMoveThroughATurn) {
  enum : u32 { KIT_MOVE = 32, CMD_ANIMATION = 48 };  // the kit's move 32: type 15, physical
  // Ties the Weather Ball row to the kit's move 32, whose own type is 32 % 17 = 15; the type on
  // record can then tell rain's 10 from the move's own.
  RowHolds(ROW_WEATHER_BALL, KIT_MOVE);
  Make(KIT_MOVE, STATUS_MOVE);
  BtlServerFlow_StartBattle(flow_);
  FieldStatusSetWeather(BTL_WEATHER_RAIN, 5);
  Turn(KIT_MOVE, STATUS_MOVE);
  const std::vector<u32> anim = First(CMD_ANIMATION);
  ASSERT_EQ(anim.size(), 4u);
  EXPECT_EQ(anim[2], KIT_MOVE);
  EXPECT_EQ(anim[3], 4u) << "rain's variant";
  EXPECT_EQ(BattleVren_GetPrevMoveType(V(LEAD_ID)), 10u);

  // Clearing the weather and playing the move again shows that the recorded type is worked out
  // anew each turn and does not stay at 10.
  FieldStatusSetWeather(0, 0);
  Turn(KIT_MOVE, STATUS_MOVE);
  EXPECT_EQ(BattleVren_GetPrevMoveType(V(LEAD_ID)), 15u) << "no weather: the move's own type";
}

} // namespace btl_move_type_test

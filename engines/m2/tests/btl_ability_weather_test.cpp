// Weather abilities: the setters on entering and on gaining the ability,
// a permanent weather left alone, Air Lock's notice and its negation while
// its factor lives, the healers and guards at the turn end's weather step,
// Solar Power's damage and power, Hydration's cure, and Drizzle at a real
// battle's start.
#include "ability_battle_rig.h"
#include "btl_effect_log.h"
#include "flow_rig.h"

#include "m2/btl_ability_event.h"
#include "m2/btl_condition.h"
#include "m2/btl_event_id.h"
#include "m2/btl_field.h"
#include "m2/btl_svflow_services.h"

namespace btl_ability_weather_test {

using namespace flowrig;
using effectlog::Of;
using effectlog::Popped;
using effectlog::Raise;

// LEAD and FOE are creature ids, 0 and 12. SUN to SAND are the values compared with the field's
// weather, where 0 means none. PERMANENT is a turn count of 255 that marks a weather without an
// end. The ROW_ values are table rows, turned into an ability by RowAbility or Ability before use,
// so they must not be passed to ChangeAbility directly.
enum : u32 {
  LEAD = 0,
  FOE = 12,
  SUN = 1, RAIN = 2, HAIL = 3, SAND = 4, PERMANENT = 255,
  ROW_DRIZZLE = 24, ROW_DROUGHT = 25, ROW_SAND_STREAM = 26, ROW_SNOW_WARNING = 27, ROW_AIR_LOCK = 28,
  ROW_AIR_LOCK_2 = 29, ROW_HYDRATION = 32, ROW_ICE_BODY = 34, ROW_RAIN_DISH = 35, ROW_SOLAR_POWER = 39,
  ROW_OVERCOAT = 135,
};

// A test gives a creature an ability with Give, raises an event with Raise, then reads the work
// the handlers queued from Popped, the resulting commands from Cmds and the state from the field
// or HP getters. The queued work is also applied, so both the request and its effect can be
// checked.
class WeatherAbilities : public FlowRig {
 protected:
  void SetUp() override {
    FlowRig::SetUp();
    Begin();
  }
  // Loops call this for each case. Popped is one shared list, so without the clear the work of one
  // case would be counted in the next.
  void Begin() {
    Start({{1, 40}}, {{3, 40}});
    Popped().clear();
  }
  // Changing the ability is not enough for these tests: the handler item must be added too, or the
  // raised events reach no handler. Callers assert a non-null result, so a row without a handler
  // fails at once.
  BattleEventItem *Give(u32 id, u32 row) {
    ChangeAbility(V(id), abilityrig::RowAbility(row));
    return AbilityEvent_AddItem(V(id));
  }
  u32 HP(u32 id) { return (u32)GetBattleVrenStat(V(id), BVAL_HP); }
  u32 MaxHP(u32 id) { return (u32)GetBattleVrenStat(V(id), BVAL_MAX_HP); }
  // Each record is raw bytes that begin with the common work header, so the type can be read
  // whatever the rest of the record holds.
  static u32 Count(u32 type) {
    u32 n = 0;
    for (const auto &r : Popped())
      if (BtlHandlerWork_Type(reinterpret_cast<const BtlHandlerWorkHeader *>(r.data())) == type) n++;
    return n;
  }
};

TEST_F(WeatherAbilities, ASetterMakesItsWeatherPermanentOnEnteringOrGainingTheAbility) {
  struct Case {
    u32 row, weather, event;
  } cases[] = {
      {ROW_DRIZZLE, RAIN, EVENT_MEMBER_IN},           {ROW_DROUGHT, SUN, EVENT_MEMBER_IN},
      {ROW_SAND_STREAM, SAND, EVENT_MEMBER_IN},       {ROW_SNOW_WARNING, HAIL, EVENT_MEMBER_IN},
      {ROW_DRIZZLE, RAIN, EVENT_CHANGE_ABILITY_AFTER}, {ROW_SNOW_WARNING, HAIL, EVENT_CHANGE_ABILITY_AFTER},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(::testing::Message() << "row " << c.row << " event " << c.event);
    Begin();
    ASSERT_NE(Give(FOE, c.row), nullptr);
    // The holder is FOE but the event names LEAD, so the handler must compare the id with its
    // owner before it acts.
    Raise(F(), c.event, {{VAR_VREN_ID, LEAD}}, {}, {});
    EXPECT_TRUE(Popped().empty()) << "another creature's arrival";
    Raise(F(), c.event, {{VAR_VREN_ID, FOE}}, {}, {});
    auto w = Of<BtlEffChangeWeather>(EFFCMD_CHANGE_WEATHER);
    ASSERT_EQ(w.size(), 1u);
    EXPECT_EQ(w[0].weather, c.weather);
    EXPECT_EQ(w[0].turns, PERMANENT);
    EXPECT_EQ(w[0].suppressionNotice, 0);
    EXPECT_TRUE(w[0].header.bits & EFFCMD_FLAG_POPUP);
    // The field itself has changed by now, which shows the queued request was carried out and not
    // merely recorded.
    EXPECT_EQ(GetFieldWeather(), c.weather);
    EXPECT_EQ(FieldStatusGetWeatherTurns(), PERMANENT);
  }
}

TEST_F(WeatherAbilities, DrizzleLeavesAPermanentRainAloneButMakesACountedOnePermanent) {
  ASSERT_NE(Give(FOE, ROW_DRIZZLE), nullptr);
  FieldStatusSetWeather(RAIN, PERMANENT);
  // Drops the commands made so far, so that the empty list below speaks for the raise alone.
  Clear();
  Raise(F(), EVENT_MEMBER_IN, {{VAR_VREN_ID, FOE}}, {}, {});
  EXPECT_TRUE(Cmds().empty()) << "no pop-up and no message";
  // The same rain with 5 turns left is not yet permanent, so the setter must act and raise the
  // count to 255.
  FieldStatusSetWeather(RAIN, 5);
  Raise(F(), EVENT_MEMBER_IN, {{VAR_VREN_ID, FOE}}, {}, {});
  EXPECT_FALSE(Cmds().empty());
  EXPECT_EQ(FieldStatusGetWeatherTurns(), PERMANENT);
}

TEST_F(WeatherAbilities, AirLockNegatesEveryWeatherWhileItsFactorLivesAndKeepsTheStoredOne) {
  for (u32 row : {ROW_AIR_LOCK, ROW_AIR_LOCK_2}) {
    SCOPED_TRACE(row);
    Begin();
    FieldStatusSetWeather(RAIN, 5);
    ASSERT_NE(Give(FOE, row), nullptr);
    // GetWeather gives the weather in force and GetFieldWeather the stored one. The factor's
    // presence alone makes the first 0, before any event is raised.
    EXPECT_EQ(GetWeather(F()), 0u);
    Raise(F(), EVENT_MEMBER_IN, {{VAR_VREN_ID, FOE}}, {}, {});
    auto w = Of<BtlEffChangeWeather>(EFFCMD_CHANGE_WEATHER);
    ASSERT_EQ(w.size(), 1u);
    // Weather 0 with 0 turns does not clear the field here: suppressionNotice marks the record as
    // a notice, and the stored rain keeps its 5 turns.
    EXPECT_EQ(w[0].weather, 0);
    EXPECT_EQ(w[0].turns, 0);
    EXPECT_EQ(w[0].suppressionNotice, 1);
    EXPECT_EQ(w[0].message.id, 94);
    EXPECT_TRUE(Holds(Cmds(), {M(90, 94)})) << "the notice's standard message";
    EXPECT_EQ(GetFieldWeather(), RAIN) << "the stored weather stays";
    EXPECT_EQ(FieldStatusGetWeatherTurns(), 5u);

    // Rain Dish and Hydration see no rain while it stands.
    ASSERT_NE(Give(LEAD, ROW_HYDRATION), nullptr);
    // Hydration needs something to cure, or the empty list below would prove nothing about the
    // rain being negated.
    SetMoveCondition(V(LEAD), COND_POISON, MakeConditionPermanent());
    Popped().clear();
    Raise(F(), EVENT_TURN_CHECK, {{VAR_VREN_ID, LEAD}}, {}, {});
    EXPECT_TRUE(Popped().empty());
    // Takes away the handler item and leaves the ability number as it is, so the negation hangs on
    // the item.
    AbilityEvent_RemoveItem(V(FOE));
    EXPECT_EQ(GetWeather(F()), RAIN) << "it left: the stored weather is in force again";
    Raise(F(), EVENT_TURN_CHECK, {{VAR_VREN_ID, LEAD}}, {}, {});
    EXPECT_EQ(Count(EFFCMD_CURE_CONDITION), 1u);
  }
}

TEST_F(WeatherAbilities, TheWeatherStepHealsGuardsOrHurtsByTheOwnersAbility) {
  struct Case {
    const char *what;
    u32 row, weather;
    s32 damage;       // the weather's damage the step asks about
    u32 hurt;         // HP below max before the step
    s32 left;         // the weather damage that still applies
    s32 hpChange;     // what the ability itself did to HP: + healed, - hurt, in 1/n of max
  } cases[] = {
      {"Ice Body in hail", ROW_ICE_BODY, HAIL, 3, 20, 0, 16},
      {"Ice Body in hail at full HP", ROW_ICE_BODY, HAIL, 3, 0, 0, 0},
      {"Ice Body in a sandstorm", ROW_ICE_BODY, SAND, 3, 20, 3, 0},
      {"Rain Dish in rain", ROW_RAIN_DISH, RAIN, 0, 20, 0, 16},
      {"Rain Dish in sun", ROW_RAIN_DISH, SUN, 0, 20, 0, 0},
      {"Overcoat in a sandstorm", ROW_OVERCOAT, SAND, 3, 20, 0, 0},
      {"Overcoat in hail", ROW_OVERCOAT, HAIL, 3, 20, 0, 0},
      {"Solar Power in sun", ROW_SOLAR_POWER, SUN, 0, 0, 0, -8},
      {"Solar Power in rain", ROW_SOLAR_POWER, RAIN, 0, 0, 0, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Begin();
    ASSERT_NE(Give(FOE, c.row), nullptr);
    // Room to heal: 20 HP are missing in most cases, and 0 in the case that shows no healing at
    // full HP.
    HPSub(V(FOE), c.hurt);
    const u32 before = HP(FOE);
    // The weather is passed as an argument and the field is never set here. Asking for LEAD first
    // shows that FOE's ability neither changes the damage nor queues work for another creature.
    const s32 other = ServerEvent_CheckWeatherDamage(F(), V(LEAD), c.weather, c.damage);
    EXPECT_EQ(other, c.damage) << "another creature's step is its own";
    EXPECT_TRUE(Popped().empty());
    EXPECT_EQ(ServerEvent_CheckWeatherDamage(F(), V(FOE), c.weather, c.damage), c.left);
    // hpChange is a divisor with a sign. With a maximum of 160, 16 would mean 160 / 16 = 10 HP
    // healed and -8 would mean 160 / 8 = 20 HP lost. Zero is handled apart to avoid dividing by
    // it.
    const s32 share = c.hpChange ? (s32)(MaxHP(FOE) / (u32)(c.hpChange < 0 ? -c.hpChange : c.hpChange)) : 0;
    EXPECT_EQ((s32)HP(FOE) - (s32)before, c.hpChange < 0 ? -share : share);
  }
}

TEST_F(WeatherAbilities, SolarPowerStrengthensSpecialMovesInSunOnly) {
  struct Case {
    u32 weather, category, attacker;
    // A ratio in units of 4096: 4096 leaves the power alone and 6144 is 1.5 times.
    s32 ratio;
  } cases[] = {{SUN, 2, FOE, 6144}, {SUN, 1, FOE, 4096}, {RAIN, 2, FOE, 4096}, {SUN, 2, LEAD, 4096}};
  for (const Case &c : cases) {
    Begin();
    ASSERT_NE(Give(FOE, ROW_SOLAR_POWER), nullptr);
    FieldStatusSetWeather(c.weather, PERMANENT);
    // The two ids add up to 12, so FOE - attacker gives the other creature: 12 for LEAD and 0 for
    // FOE. In the last case the holder defends, and its ability must not strengthen the attacker.
    const s32 ratio = Raise(F(), EVENT_ATTACKER_POWER,
                            {{VAR_ATTACKER_ID, (s32)c.attacker}, {VAR_DEFENDER_ID, (s32)(FOE - c.attacker)},
                             {VAR_MOVE_CATEGORY, (s32)c.category}},
                            {VAR_RATIO}, {VAR_RATIO})[0];
    EXPECT_EQ(ratio, c.ratio) << "weather " << c.weather << " category " << c.category << " by " << c.attacker;
  }
}

TEST_F(WeatherAbilities, HydrationCuresAMajorStatusInRain) {
  struct Case {
    const char *what;
    u32 weather;
    bool poisoned;
    bool cures;
  } cases[] = {
      {"poisoned in rain", RAIN, true, true},
      {"poisoned in sun", SUN, true, false},
      {"healthy in rain", RAIN, false, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Begin();
    ASSERT_NE(Give(FOE, ROW_HYDRATION), nullptr);
    FieldStatusSetWeather(c.weather, PERMANENT);
    if (c.poisoned) SetMoveCondition(V(FOE), COND_POISON, MakeConditionPermanent());
    // Id 31 belongs to no creature in this battle, so a handler that ignored the id would cure
    // here.
    Raise(F(), EVENT_TURN_CHECK, {{VAR_VREN_ID, 31}}, {}, {});
    EXPECT_TRUE(Popped().empty()) << "the raise about nobody";
    Raise(F(), EVENT_TURN_CHECK, {{VAR_VREN_ID, FOE}}, {}, {});
    auto cure = Of<BtlEffCureCondition>(EFFCMD_CURE_CONDITION);
    ASSERT_EQ(cure.size(), c.cures ? 1u : 0u);
    // Without a cure there is no record, and cure[0] would read past the end.
    if (!c.cures) continue;
    EXPECT_EQ(cure[0].code, 36u);
    EXPECT_EQ(cure[0].count, 1);
    EXPECT_EQ(cure[0].ids[0], FOE);
    EXPECT_TRUE(cure[0].header.bits & EFFCMD_FLAG_USER_ALIVE);
    // The pop-up is opened and closed once each, so the two counts must match.
    EXPECT_EQ(Count(EFFCMD_ABILITY_POPUP_ADD), 1u);
    EXPECT_EQ(Count(EFFCMD_ABILITY_POPUP_REMOVE), 1u);
    EXPECT_EQ(GetBattleVrenStatus(V(FOE)), (u32)STATUS_NONE);
  }
}

class WeatherBattle : public abilityrig::AbilityBattle {};

TEST_F(WeatherBattle, TheFoesDrizzleMakesRainPermanentAsTheBattleStarts) {
  Make(STATUS_MOVE, STATUS_MOVE);
  // The ability must be in place before the battle starts, because the start is what triggers it;
  // no event is raised by hand here.
  ChangeAbility(V(FOE_ID), Ability(ROW_DRIZZLE));
  BtlServerFlow_StartBattle(flow_);
  EXPECT_EQ(GetFieldWeather(), RAIN);
  EXPECT_EQ(FieldStatusGetWeatherTurns(), PERMANENT);
  Turn(STATUS_MOVE, STATUS_MOVE);
  EXPECT_EQ(GetFieldWeather(), RAIN) << "a permanent weather outlasts the turn's end";
}

} // namespace btl_ability_weather_test

// Two-turn and reaching moves: Solar Beam through real turns (a charge turn
// in no weather and under a negated sun, a strike the same turn in sun);
// each charge's hide flag and message, Skull Bash's raise, Solar Beam's
// skip and power by weather; which hidden creature each move reaches and
// the doubled power or damage against it; the marks; Magnitude's roll.
#include "flow_rig.h"
#include "move_battle_rig.h"

#include "m2/btl_calc.h"
#include "m2/btl_event_id.h"
#include "m2/btl_event_var.h"

namespace btl_move_charge_test {

using namespace moverig;

// Apart from TWO_TURN and NO_FLAG these are handler rows, which the tests bind to a kit move
// before use.
enum : u32 {
  FLY = 46, BOUNCE = 47, DIVE = 48, DIG = 49, SOLAR_BEAM = 50, RAZOR_WIND = 51, SKY_ATTACK = 52, SKULL_BASH = 53,
  TWISTER = 55, EARTHQUAKE = 57, SURF = 58, SKY_UPPERCUT = 59, MAGNITUDE = 60, MINIMIZE = 72, DEFENSE_CURL = 73,
  STOMP = 246,
  TWO_TURN = 33,  // the kit's move with the two-turn flag
  NO_FLAG = BTL_CONDFLAG_NONE,
};

// A weather-negating handler of another kind, as an ability would hold it.
void NegateWeather(BattleEventItem *, BtlServerFlow *, u8, s32 *) { BattleEventVar_RewriteValue(VAR_FAIL_FLAG, 1); }
// A one-row handler table; the final 1 in the BattleEvent_AddItem calls is its row count.
const BattleEventHandlerRow kNegate[] = {{EVENT_GET_WEATHER, NegateWeather}};

class ChargeBattle : public MoveBattle {};

// Each case plays a first turn and looks for damage to the foe, whose untouched HP is 64. Where
// the beam only charged, a second turn must bring the strike, which shows that the charge was
// completed and not lost.
TEST_F(ChargeBattle, SolarBeamWaitsATurnUnlessTheSunIsInForce) {
  struct Case {
    const char *what;
    u32 weather;
    bool negated, strikesAtOnce;
  } cases[] = {
      {"no weather", 0, false, false},
      {"sun", BTL_WEATHER_SUN, false, true},
      {"negated sun", BTL_WEATHER_SUN, true, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Make(SOLAR_BEAM, TWO_TURN);
    Begin();
    FieldStatusSetWeather(c.weather, 5);
    // The item belongs to the foe yet must change how the lead's beam behaves, as the weather
    // query is answered for the whole field.
    if (c.negated) BattleEvent_AddItem(EVENT_FACTOR_ABILITY, 7, 5, 0, FOE_ID, kNegate, 1);
    Fight();
    EXPECT_EQ(Hp(FOE_ID) < 64, c.strikesAtOnce);
    if (c.strikesAtOnce) continue;
    Fight();
    EXPECT_LT(Hp(FOE_ID), 64u) << "it strikes on the next turn";
  }
}

// Raises single events, or asks for one power or damage value, without playing turns, so each
// handler's effect can be read right after it.
class ChargeFlow : public flowrig::FlowRig {
 public:
  enum : u32 { LEAD = 0, FOE = 12, MSG_SET = 2 };
  // Restore comes first so that the binding of an earlier case does not remain beside the new one.
  // Bind returns the move id that the item is added under.
  void Attach(u32 row, u32 move = HIT) {
    rows_.Restore();
    MoveEvent_AddItem(V(LEAD), (u16)rows_.Bind(row, move), 0);
  }
  // Runs the handlers inside their own variable frame. The pop discards whatever they wrote there,
  // so callers check the creatures, the flow or the command log instead.
  void Raise(u32 event, std::initializer_list<std::pair<u32, s32>> vars) {
    BattleEventVar_Push();
    for (auto [var, value] : vars) BattleEventVar_SetValue(var, value);
    BattleEvent_CallHandlers(F(), event);
    BattleEventVar_Pop();
  }
  // Power and Damage share these parameters, so two readings differ only by the handlers and the
  // state of the battle.
  MoveParam Param() {
    MoveParam p{};
    p.move = HIT;
    p.type = 1;
    p.category = 1;
    return p;
  }
  u32 Power() {
    const MoveParam p = Param();
    return ServerEvent_GetMovePower(F(), V(LEAD), V(FOE), &p);
  }
  u32 Damage() {
    const MoveParam p = Param();
    u16 d = 0;
    ServerEvent_CalcDamage(F(), V(LEAD), V(FOE), &p, 4, 4096, FALSE, TRUE, &d);
    return d;
  }
  // Searches everything logged since the last Clear, so a test clears the log just before the
  // event it checks.
  bool Said(u32 msg) {
    for (const flowrig::Cmd &c : Cmds())
      if (c.cmd >= 90 && c.cmd <= 92 && c.msg == msg) return true;
    return false;
  }
  RowBindings rows_;
};

TEST_F(ChargeFlow, EachChargeHidesItsUserAndShowsItsMessage) {
  struct Case {
    const char *what;
    u32 row, flag, msg;
  } cases[] = {
      {"fly", FLY, CONDFLAG_IN_AIR, 529}, {"bounce", BOUNCE, CONDFLAG_IN_AIR, 544},
      {"dive", DIVE, CONDFLAG_UNDERWATER, 535}, {"dig", DIG, CONDFLAG_UNDERGROUND, 538},
      {"solar beam", SOLAR_BEAM, NO_FLAG, 553}, {"razor wind", RAZOR_WIND, NO_FLAG, 547},
      {"sky attack", SKY_ATTACK, NO_FLAG, 550}, {"skull bash", SKULL_BASH, NO_FLAG, 556},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Start({{1, 40}}, {{3, 40}});
    Attach(c.row);
    Clear();
    Raise(EVENT_CHARGE_START, {{VAR_ATTACKER_ID, (s32)LEAD}});
    EXPECT_EQ(BattleVren_GetSemiInvulnFlag(V(LEAD)), c.flag);
    EXPECT_TRUE(Said(c.msg));
    // Stage 6 is the neutral one, so 7 is a single raise.
    EXPECT_EQ(GetBattleVrenStat(V(LEAD), BVAL_DEFENSE_STAGE), c.row == SKULL_BASH ? 7 : 6);
    // The foe's charge must leave the lead's handler idle: a handler that ignored the attacker
    // would take Skull Bash's stage from 7 to 8.
    Raise(EVENT_CHARGE_START, {{VAR_ATTACKER_ID, (s32)FOE}});
    EXPECT_EQ(GetBattleVrenStat(V(LEAD), BVAL_DEFENSE_STAGE), c.row == SKULL_BASH ? 7 : 6) << "only its owner's charge";
  }
}

// The base power is 40. Sun affects only the charge, while rain, hail and sandstorm halve the
// power to 20. Negated rain gives 40 again, so both checks must use the weather in force and not
// the one stored in the field.
TEST_F(ChargeFlow, SolarBeamSkipsItsChargeInSunAndIsHalvedInOtherWeather) {
  struct Case {
    const char *what;
    u32 weather;
    bool negated, skips;
    u32 power;
  } cases[] = {
      {"no weather", 0, false, false, 40}, {"sun", BTL_WEATHER_SUN, false, true, 40},
      {"negated sun", BTL_WEATHER_SUN, true, false, 40}, {"rain", BTL_WEATHER_RAIN, false, false, 20},
      {"hail", BTL_WEATHER_HAIL, false, false, 20}, {"sandstorm", BTL_WEATHER_SANDSTORM, false, false, 20},
      {"negated rain", BTL_WEATHER_RAIN, true, false, 40},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Start({{1, 40}}, {{3, 40}});
    FieldStatusSetWeather(c.weather, 5);
    if (c.negated) BattleEvent_AddItem(EVENT_FACTOR_ABILITY, 7, 5, 0, FOE, kNegate, 1);
    Attach(SOLAR_BEAM);
    EXPECT_EQ(ServerEvent_CheckChargeSkip(F(), V(LEAD), HIT), c.skips);
    EXPECT_EQ(Power(), c.power);
  }
}

// Each case measures power and damage before the flag is set and again after, so the factors
// compare the same move with itself.
TEST_F(ChargeFlow, EachMoveReachesItsHiddenCreatureAndSomeHitItHarder) {
  struct Case {
    const char *what;
    u32 row, flag;
    bool reached;
    u32 powerFactor, damageFactor;
  } cases[] = {
      {"earthquake underground", EARTHQUAKE, CONDFLAG_UNDERGROUND, true, 1, 2},
      {"earthquake in the air", EARTHQUAKE, CONDFLAG_IN_AIR, false, 1, 1},
      {"magnitude underground", MAGNITUDE, CONDFLAG_UNDERGROUND, true, 1, 2},
      {"twister in the air", TWISTER, CONDFLAG_IN_AIR, true, 2, 0},
      {"twister underwater", TWISTER, CONDFLAG_UNDERWATER, false, 1, 1},
      {"sky uppercut in the air, no more power", SKY_UPPERCUT, CONDFLAG_IN_AIR, true, 1, 1},
      {"surf underwater", SURF, CONDFLAG_UNDERWATER, true, 1, 2},
      {"surf underground", SURF, CONDFLAG_UNDERGROUND, false, 1, 1},
      {"stomp on a minimized creature", STOMP, CONDFLAG_MINIMIZED, false, 1, 2},
      {"stomp, vanished", STOMP, CONDFLAG_VANISHED, false, 1, 1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Start({{1, 40}}, {{3, 40}});
    Attach(c.row);
    const u32 power = Power(), damage = Damage();
    BattleVren_SetConditionFlag(V(FOE), c.flag);
    // Being minimized does not hide a creature, so there is no avoidance to ask about, and the
    // reached value of that case is not read.
    if (c.flag != CONDFLAG_MINIMIZED) {
      EXPECT_EQ(ServerEvent_CheckSemiInvulnAvoid(F(), V(LEAD), V(FOE)), !c.reached);
    }
    if (c.row == MAGNITUDE) continue;  // its power is its roll's
    EXPECT_EQ(Power(), power * c.powerFactor);
    // A doubled power is not a doubled damage (the formula adds a constant).
    if (c.powerFactor == 1) {
      // The tolerance is the factor less one: an unchanged damage must match exactly, and a
      // doubled one may be off by 1 for rounding. A base of 21 allows 41 to 43. Twister's 0 would
      // wrap in this unsigned subtraction, but its power factor of 2 keeps it out of this branch.
      EXPECT_NEAR(Damage(), damage * c.damageFactor, c.damageFactor - 1);
    }
  }
}

TEST_F(ChargeFlow, MinimizeAndDefenseCurlMarkTheirUserOnceTheMoveTookEffect) {
  for (auto [row, flag] : {std::pair<u32, u32>{MINIMIZE, CONDFLAG_MINIMIZED}, {DEFENSE_CURL, CONDFLAG_CURLED}}) {
    SCOPED_TRACE(row);
    Start({{1, 40}}, {{3, 40}});
    Attach(row);
    // The foe's event comes first and must leave the lead unmarked; the same event for the lead
    // then sets the mark.
    Raise(EVENT_MOVE_EXECUTE_EFFECTIVE, {{VAR_VREN_ID, (s32)FOE}});
    EXPECT_FALSE(GetAdditionalConditionFlag(V(LEAD), flag));
    Raise(EVENT_MOVE_EXECUTE_EFFECTIVE, {{VAR_VREN_ID, (s32)LEAD}});
    EXPECT_TRUE(GetAdditionalConditionFlag(V(LEAD), flag));
  }
}

TEST_F(ChargeFlow, MagnitudesRollNamesItsPowerAndItsMessage) {
  // The kit's thresholds and powers, rows 0-7.
  const u32 threshold[] = {5, 15, 35, 65, 85, 95, 100, 0}, power[] = {10, 30, 50, 70, 90, 110, 150, 150};
  for (u64 seed = 1; seed <= 24; seed++) {
    SCOPED_TRACE(seed);
    Start({{1, 40}}, {{3, 40}});
    Attach(MAGNITUDE);
    Seed(seed);
    // The draw is read ahead of the event, which must then roll the same number without a new
    // Seed.
    const u32 r = Draws({100})[0];
    u32 row = 0;
    while (row < 7 && threshold[row] <= r) row++;
    Clear();
    Raise(EVENT_MOVE_EXECUTE_START, {{VAR_VREN_ID, (s32)LEAD}});
    EXPECT_EQ(Power(), power[row]);
    EXPECT_TRUE(Said(104 + row));
  }
  Start({{1, 40}}, {{3, 40}});
  Attach(MAGNITUDE);
  EXPECT_EQ(Power(), 10u) << "no roll yet: the least power";
}

TEST_F(ChargeFlow, AMagnitudeRollPastEveryThresholdTakesTheLastRow) {
  u32 size = 0;
  auto *table = (u8 *)PORT_AssetTestFind(QZ_GAME_CODE, "btl_move_power_MAGNITUDE_POWER_TABLE", &size);
  ASSERT_EQ(size, 16u);
  // The table holds two bytes a row, threshold then power, so row 6's threshold is at 12 and row
  // 7's power at 15. Both are kept and put back at the end because the table is edited in place
  // and other tests read it.
  const u8 kept[2] = {table[12], table[15]};
  table[12] = 99;  // row 6: every roll but 99 below it
  table[15] = 77;  // row 7's power
  u64 seed = 1;
  // Searches for a seed whose first draw is 99, the one roll that the lowered threshold of row 6
  // does not cover.
  for (;; seed++) {
    Seed(seed);
    if (Draws({100})[0] == 99) break;
  }
  Start({{1, 40}}, {{3, 40}});
  Attach(MAGNITUDE);
  // Seeded again right before the event, so that nothing drawn during Start or Attach can shift
  // the roll.
  Seed(seed);
  Clear();
  Raise(EVENT_MOVE_EXECUTE_START, {{VAR_VREN_ID, (s32)LEAD}});
  EXPECT_EQ(Power(), 77u);
  // Row 7's message is 104 + 7.
  EXPECT_TRUE(Said(111));
  table[12] = kept[0];
  table[15] = kept[1];
}

} // namespace btl_move_charge_test

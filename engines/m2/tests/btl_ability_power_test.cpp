// The attacker's power and damage abilities: each list's handlers through
// the events they answer, with what they change; Sheer Force's test of a
// move; Plus and Minus beside a partner; and Guts and Technician through the
// flow's own damage and power reads.
#include "btl_turn_fixture.h"
#include "flow_rig.h"

#include <functional>

#include "m2/btl_ability_event.h"
#include "m2/btl_ability_power.h"
#include "m2/btl_calc.h"
#include "m2/btl_condition.h"
#include "m2/btl_event_id.h"
#include "m2/btl_field.h"
#include "m2/btl_services.h"

namespace btl_ability_power_test {

using namespace flowrig;

// Three kinds of number share this enum. Creature ids and the move id go into event variables, the
// ability names are table rows that Give turns into ability ids, and the R_ names are byte offsets
// into a move record. A row is not an ability id: Huge Power is row 7 but id 307, so a raw row
// must not be passed to ChangeAbility.
enum : u32 {
  LEAD = 0,
  FOE = 12,
  MOVE = 280,
  // The kit's ability of a table row is 300 + the row, but for the ids the
  // program names (Guts 62, Plus 57, Minus 58).
  HUGE_POWER = 7, TINTED_LENS = 9, BLAZE = 11, TORRENT = 12, OVERGROW = 13, SWARM = 14, GUTS = 15, SKILL_LINK = 16,
  RIVALRY = 22, TECHNICIAN = 30, ADAPTABILITY = 37, SERENE_GRACE = 38, HUSTLE = 45, SNIPER = 50, IRON_FIST = 51,
  ROCK_HEAD = 53, RECKLESS = 54, NORMALIZE = 65, SCRAPPY = 84, STENCH = 113, SHEER_FORCE = 118, DEFEATIST = 120,
  TOXIC_BOOST = 130, FLARE_BOOST = 131, ANALYTIC = 141, SAND_FORCE = 152,
  // Move record bytes.
  R_QUALITY = 1, R_CATEGORY = 2, R_CONDITION = 8, R_FLINCH = 15, R_RECOIL = 18, R_STAT = 21, R_STAGE = 24, R_FLAGS = 32,
};

// The case set-ups reach the rig's creatures and move records.
class PowerAbilities : public FlowRig {
 public:
  using FlowRig::F;
  using FlowRig::MoveRecord;
  using FlowRig::V;
  void SetUp() override {
    FlowRig::SetUp();
    Begin();
  }
  // Restarts the battle one against one and makes MOVE a plain physical move. The table test calls
  // it again for each row, so a row starts from this state and not from the HP, condition or
  // record bytes that the set-up before it wrote.
  void Begin() {
    Start({{1, 40}}, {{3, 40}});
    u8 *r = MoveRecord(MOVE);
    // With these bytes at zero the move has no added condition, flinch, recoil, stat change or
    // flag, so an ability that looks for one finds nothing until Record puts it in. The condition
    // takes two bytes, hence the entry at R_CONDITION + 1.
    for (u32 b : std::initializer_list<u32>{R_QUALITY, R_CONDITION, R_CONDITION + 1, R_FLINCH, R_RECOIL, R_STAT, R_STAGE, R_FLAGS}) r[b] = 0;
    // Category 1 is physical and 2 is special throughout these cases.
    r[R_CATEGORY] = 1;
  }
  // The ability has to be changed before the item is added: AbilityEvent_AddItem gets only the
  // creature, so it must pick the handlers from the ability held at that moment. The result is
  // null when no item was made, and the table test asserts on that.
  BattleEventItem *Give(u32 id, u32 row) {
    ChangeAbility(V(id), row == GUTS ? 62 : 300 + row);
    return AbilityEvent_AddItem(V(id));
  }
  // Writes the HP field directly, without a damage step or its events, so a case can sit exactly
  // on a threshold. The value is cut to 16 bits.
  void SetHP(u32 id, u32 hp) { V(id)->hp = (u16)hp; }
  u32 MaxHP(u32 id) { return (u32)GetBattleVrenStat(V(id), BVS_MAX_HP); }
};

using Vars = std::vector<std::pair<u32, s32>>;
using Setup = std::function<void(PowerAbilities *)>;

// One row: the set-up runs, the vars are entered, the event is raised for the lead's ability, and
// the variable named by read must then equal want. A row can check only one variable, which is why
// Serene Grace's flinch takes two rows with the same input.
struct Case {
  const char *what;
  u32 row, event;
  Vars vars;
  u32 read;
  s32 want;
  Setup setup = nullptr;
};

// The lead attacks the foe. The attack value of 100 makes a change easy to read, as Hustle's one
// and a half times gives 150. The category here sets only the event variable; the move's record
// keeps its own, which Category changes.
Vars Attack(u32 type, s32 category = 1) {
  return {{VAR_ATTACKER_ID, LEAD}, {VAR_DEFENDER_ID, FOE}, {VAR_MOVE_ID, MOVE}, {VAR_MOVE_TYPE, (s32)type},
          {VAR_MOVE_CATEGORY, category}, {VAR_ATTACK_VALUE, 100}};
}
// Swaps the two roles, so the ability's owner is the target. Huge Power must then leave the ratio
// at 4096, which shows that the handler compares the attacker's id with its owner.
Vars Defend() { return {{VAR_ATTACKER_ID, FOE}, {VAR_DEFENDER_ID, LEAD}, {VAR_MOVE_ID, MOVE}, {VAR_ATTACK_VALUE, 100}}; }
// The category goes in as an event variable while the record stays physical. The Flare Boost row
// with category 2 still expects its boost, so that handler has to go by the variable. Another move
// id can be passed for abilities that know certain moves by number; Record does not touch the
// records of those moves.
Vars Power(u32 type, s32 power = 80, s32 category = 1, u32 move = MOVE) {
  return {{VAR_ATTACKER_ID, LEAD}, {VAR_DEFENDER_ID, FOE}, {VAR_MOVE_ID, (s32)move}, {VAR_MOVE_TYPE, (s32)type},
          {VAR_MOVE_CATEGORY, category}, {VAR_MOVE_POWER, power}};
}
// Puts the attacker, defender and move ids in front of what the event itself needs. The argument
// is taken by value and copied onto the end, so a braced list at the call is enough.
Vars ByLead(Vars more) {
  Vars v = {{VAR_ATTACKER_ID, LEAD}, {VAR_DEFENDER_ID, FOE}, {VAR_MOVE_ID, MOVE}};
  v.insert(v.end(), more.begin(), more.end());
  return v;
}
// Changes the category in the move's record only. The special rows of Huge Power and Hustle keep 1
// in the event variable and still expect no change, so those handlers must read the record.
Setup Category(u8 c) {
  return [c](PowerAbilities *) { PowerAbilities::MoveRecord(MOVE)[R_CATEGORY] = c; };
}
// The condition is made permanent, so it does not run out by itself between the set-up and the
// event.
Setup Condition(u32 c) {
  return [c](PowerAbilities *t) { SetMoveCondition(t->V(LEAD), c, MakeConditionPermanent()); };
}
// HP at max / d, plus `more`.
Setup HP(u32 d, u32 more) {
  // The division drops the remainder, as a limit in whole HP does: with a maximum of 100, HP(3, 0)
  // sets 33 and HP(3, 1) sets 34. Blaze must answer the first and ignore the second, so the pair
  // fixes the limit to the exact point.
  return [d, more](PowerAbilities *t) { t->SetHP(LEAD, t->MaxHP(LEAD) / d + more); };
}
// 0 and 1 are the two sexes and 2 is genderless. Rivalry gives 5120 for an equal pair and 3072 for
// an unequal one, but 2 on either side must leave 4096, even when both are 2 and so compare equal.
Setup Sexes(u8 a, u8 b) {
  return [a, b](PowerAbilities *t) { t->V(LEAD)->sex = a, t->V(FOE)->sex = b; };
}
// Overwrites bytes of MOVE's record as pairs of offset and value. The list is captured by value
// because the set-up runs long after the temporary list at the call is gone.
Setup Record(std::vector<std::pair<u32, u8>> bytes) {
  return [bytes](PowerAbilities *) {
    for (auto [at, v] : bytes) PowerAbilities::MoveRecord(MOVE)[at] = v;
  };
}
Setup Weather(u32 w) {
  return [w](PowerAbilities *) { FieldStatusSetWeather(w, 5); };
}
// This turn's order: the foe's entry, done or not, before the lead's.
Setup FoeActed(bool done) {
  // Writes both entries and the count by hand, since no turn has been run to fill them. The foe
  // stands first in both cases and only its done mark differs, so Analytic has to look at that
  // mark and not just at the order of the entries.
  return [done](PowerAbilities *t) {
    t->F()->actionOrder[0] = BtlFlowActionEntry{t->V(FOE), BTL_ACTION_FIGHT, 0, 1, (u8)done, 0};
    t->F()->actionOrder[1] = BtlFlowActionEntry{t->V(LEAD), BTL_ACTION_FIGHT, 0, 0, 0, 0};
    t->F()->actionCount = 2;
  };
}

TEST_F(PowerAbilities, EachHandlerChangesItsVariableOnlyForItsOwnersMoveAndCondition) {
  // The stage byte is signed, so a drop of one is stored as 0xFF. With quality 7, a stage of +1
  // counts as an added effect that Sheer Force removes, while -1 is the move's own cost. The -1
  // record is used for both the drop check and the power, because the ability must either remove
  // the effect and raise the power or do neither.
  const u8 neg = (u8)(s8)-1;
  // Ratios count 4096 as one: 8192 doubles, 6144 is one and a half, 5325 about 1.3, 4915 about
  // 1.2, 3277 about 0.8 and 2048 a half. A row that wants 4096 therefore says that the ability
  // stayed out. Limits come in pairs, such as Technician's 60 and 61, so moving a limit by one
  // fails a row.
  const Case cases[] = {
      // The attacking stat.
      {"huge power, physical", HUGE_POWER, EVENT_ATTACKER_POWER, Attack(0), VAR_RATIO, 8192},
      {"huge power, special", HUGE_POWER, EVENT_ATTACKER_POWER, Attack(0), VAR_RATIO, 4096, Category(2)},
      {"huge power, defending", HUGE_POWER, EVENT_ATTACKER_POWER, Defend(), VAR_RATIO, 4096},
      {"hustle's attack value", HUSTLE, EVENT_ATTACKER_POWER, Attack(0), VAR_ATTACK_VALUE, 150},
      {"hustle, special", HUSTLE, EVENT_ATTACKER_POWER, Attack(0), VAR_ATTACK_VALUE, 100, Category(2)},
      {"hustle's accuracy, physical", HUSTLE, EVENT_GET_MOVE_ACCURACY, ByLead({}), VAR_RATIO, 3277},
      {"hustle's accuracy, special", HUSTLE, EVENT_GET_MOVE_ACCURACY, ByLead({}), VAR_RATIO, 4096, Category(2)},
      {"guts, poisoned", GUTS, EVENT_ATTACKER_POWER, Attack(0), VAR_RATIO, 6144, Condition(COND_POISON)},
      {"guts, healthy", GUTS, EVENT_ATTACKER_POWER, Attack(0), VAR_RATIO, 4096},
      {"blaze at a third", BLAZE, EVENT_ATTACKER_POWER, Attack(9), VAR_RATIO, 6144, HP(3, 0)},
      {"blaze one past a third", BLAZE, EVENT_ATTACKER_POWER, Attack(9), VAR_RATIO, 4096, HP(3, 1)},
      {"blaze, a water move", BLAZE, EVENT_ATTACKER_POWER, Attack(10), VAR_RATIO, 4096, HP(3, 0)},
      {"torrent", TORRENT, EVENT_ATTACKER_POWER, Attack(10), VAR_RATIO, 6144, HP(3, 0)},
      {"overgrow", OVERGROW, EVENT_ATTACKER_POWER, Attack(11), VAR_RATIO, 6144, HP(3, 0)},
      {"swarm", SWARM, EVENT_ATTACKER_POWER, Attack(6), VAR_RATIO, 6144, HP(3, 0)},
      {"swarm at full HP", SWARM, EVENT_ATTACKER_POWER, Attack(6), VAR_RATIO, 4096},
      {"defeatist at half", DEFEATIST, EVENT_ATTACKER_POWER, Attack(0, 2), VAR_RATIO, 2048, HP(2, 0)},
      {"defeatist one past half", DEFEATIST, EVENT_ATTACKER_POWER, Attack(0), VAR_RATIO, 4096, HP(2, 1)},
      // The move's power.
      {"technician at 60", TECHNICIAN, EVENT_MOVE_POWER, Power(0, 60), VAR_POWER_RATIO, 6144},
      {"technician at 61", TECHNICIAN, EVENT_MOVE_POWER, Power(0, 61), VAR_POWER_RATIO, 4096},
      {"iron fist, a punch", IRON_FIST, EVENT_MOVE_POWER, Power(0), VAR_POWER_RATIO, 4915, Record({{R_FLAGS, 0x80}})},
      {"iron fist, no punch", IRON_FIST, EVENT_MOVE_POWER, Power(0), VAR_POWER_RATIO, 4096, Record({{R_FLAGS, 0x40}})},
      {"reckless, recoil", RECKLESS, EVENT_MOVE_POWER, Power(0), VAR_POWER_RATIO, 4915, Record({{R_RECOIL, (u8)(s8)-33}})},
      {"reckless, move 26", RECKLESS, EVENT_MOVE_POWER, Power(0, 80, 1, 26), VAR_POWER_RATIO, 4915},
      {"reckless, move 136", RECKLESS, EVENT_MOVE_POWER, Power(0, 80, 1, 136), VAR_POWER_RATIO, 4915},
      {"reckless, no recoil", RECKLESS, EVENT_MOVE_POWER, Power(0), VAR_POWER_RATIO, 4096},
      {"rivalry, same sex", RIVALRY, EVENT_MOVE_POWER, Power(0), VAR_POWER_RATIO, 5120, Sexes(1, 1)},
      {"rivalry, other sex", RIVALRY, EVENT_MOVE_POWER, Power(0), VAR_POWER_RATIO, 3072, Sexes(0, 1)},
      {"rivalry, a genderless foe", RIVALRY, EVENT_MOVE_POWER, Power(0), VAR_POWER_RATIO, 4096, Sexes(0, 2)},
      {"rivalry, genderless itself", RIVALRY, EVENT_MOVE_POWER, Power(0), VAR_POWER_RATIO, 4096, Sexes(2, 2)},
      {"analytic, last to act", ANALYTIC, EVENT_MOVE_POWER, Power(0), VAR_POWER_RATIO, 5325, FoeActed(true)},
      {"analytic, the foe still to act", ANALYTIC, EVENT_MOVE_POWER, Power(0), VAR_POWER_RATIO, 4096, FoeActed(false)},
      {"sand force, rock", SAND_FORCE, EVENT_MOVE_POWER, Power(5), VAR_POWER_RATIO, 5325, Weather(BTL_WEATHER_SANDSTORM)},
      {"sand force, ground", SAND_FORCE, EVENT_MOVE_POWER, Power(4), VAR_POWER_RATIO, 5325, Weather(BTL_WEATHER_SANDSTORM)},
      {"sand force, steel", SAND_FORCE, EVENT_MOVE_POWER, Power(8), VAR_POWER_RATIO, 5325, Weather(BTL_WEATHER_SANDSTORM)},
      {"sand force, fire", SAND_FORCE, EVENT_MOVE_POWER, Power(9), VAR_POWER_RATIO, 4096, Weather(BTL_WEATHER_SANDSTORM)},
      {"sand force, rock in rain", SAND_FORCE, EVENT_MOVE_POWER, Power(5), VAR_POWER_RATIO, 4096, Weather(BTL_WEATHER_RAIN)},
      {"sand force keeps sandstorm off", SAND_FORCE, EVENT_CHECK_WEATHER_DAMAGE,
       {{VAR_VREN_ID, LEAD}, {VAR_WEATHER, 4}, {VAR_DAMAGE, 5}, {VAR_FAIL_FLAG, 0}}, VAR_FAIL_FLAG, 1},
      {"toxic boost, poisoned physical", TOXIC_BOOST, EVENT_MOVE_POWER, Power(0), VAR_POWER_RATIO, 6144, Condition(COND_POISON)},
      {"toxic boost, poisoned special", TOXIC_BOOST, EVENT_MOVE_POWER, Power(0, 80, 2), VAR_POWER_RATIO, 4096, Condition(COND_POISON)},
      {"toxic boost, burned", TOXIC_BOOST, EVENT_MOVE_POWER, Power(0), VAR_POWER_RATIO, 4096, Condition(COND_BURN)},
      {"flare boost, burned special", FLARE_BOOST, EVENT_MOVE_POWER, Power(0, 80, 2), VAR_POWER_RATIO, 6144, Condition(COND_BURN)},
      {"flare boost, burned physical", FLARE_BOOST, EVENT_MOVE_POWER, Power(0), VAR_POWER_RATIO, 4096, Condition(COND_BURN)},
      // Sheer Force: power for the added effect.
      {"sheer force, a flinch move", SHEER_FORCE, EVENT_MOVE_POWER, Power(0), VAR_POWER_RATIO, 5325, Record({{R_FLINCH, 30}})},
      {"sheer force, no added effect", SHEER_FORCE, EVENT_MOVE_POWER, Power(0), VAR_POWER_RATIO, 4096},
      {"sheer force, move 290", SHEER_FORCE, EVENT_MOVE_POWER, Power(0, 80, 1, 290), VAR_POWER_RATIO, 5325},
      {"sheer force drops the added condition", SHEER_FORCE, EVENT_CHECK_MOVE_ADD_CONDITION, ByLead({{VAR_FAIL_FLAG, 0}}),
       VAR_FAIL_FLAG, 1, Record({{R_QUALITY, 4}, {R_CONDITION, 5}})},
      {"sheer force keeps binding", SHEER_FORCE, EVENT_CHECK_MOVE_ADD_CONDITION, ByLead({{VAR_FAIL_FLAG, 0}}), VAR_FAIL_FLAG, 0,
       Record({{R_QUALITY, 4}, {R_CONDITION, 8}})},
      {"sheer force drops a foe's stat drop", SHEER_FORCE, EVENT_ROLL_STAT_DROP_EFFECT_CHANCE, ByLead({{VAR_FAIL_FLAG, 0}}),
       VAR_FAIL_FLAG, 1, Record({{R_QUALITY, 6}})},
      {"sheer force keeps a self-raise's", SHEER_FORCE, EVENT_ROLL_STAT_DROP_EFFECT_CHANCE, ByLead({{VAR_FAIL_FLAG, 0}}),
       VAR_FAIL_FLAG, 1, Record({{R_QUALITY, 7}, {R_STAT, 1}, {R_STAGE, 1}})},
      {"sheer force leaves a self-lowering move", SHEER_FORCE, EVENT_ROLL_STAT_DROP_EFFECT_CHANCE, ByLead({{VAR_FAIL_FLAG, 0}}),
       VAR_FAIL_FLAG, 0, Record({{R_QUALITY, 7}, {R_STAT, 1}, {R_STAGE, neg}})},
      {"sheer force, self-lowering: no power", SHEER_FORCE, EVENT_MOVE_POWER, Power(0), VAR_POWER_RATIO, 4096,
       Record({{R_QUALITY, 7}, {R_STAT, 1}, {R_STAGE, neg}})},
      {"sheer force: no flinch", SHEER_FORCE, EVENT_GET_FLINCH_CHANCE, {{VAR_ATTACKER_ID, LEAD}, {VAR_FAIL_FLAG, 0}}, VAR_FAIL_FLAG, 1},
      {"sheer force skips the hit end", SHEER_FORCE, EVENT_DAMAGE_PROCESS_END_HIT_PREV, ByLead({{VAR_SKIP_HIT_END, 0}}),
       VAR_SKIP_HIT_END, 1, Record({{R_FLINCH, 10}})},
      {"sheer force, a plain move's hit end", SHEER_FORCE, EVENT_DAMAGE_PROCESS_END_HIT_PREV, ByLead({{VAR_SKIP_HIT_END, 0}}),
       VAR_SKIP_HIT_END, 0},
      // Bonus, damage, type and interaction.
      {"adaptability, same type", ADAPTABILITY, EVENT_SAME_TYPE_BONUS,
       {{VAR_VREN_ID, LEAD}, {VAR_SAME_TYPE_FLAG, 1}, {VAR_RATIO, 6144}}, VAR_RATIO, 8192},
      {"adaptability, another type", ADAPTABILITY, EVENT_SAME_TYPE_BONUS,
       {{VAR_VREN_ID, LEAD}, {VAR_SAME_TYPE_FLAG, 0}, {VAR_RATIO, 4096}}, VAR_RATIO, 4096},
      {"tinted lens, not very effective", TINTED_LENS, EVENT_DAMAGE_PROCESS, ByLead({{VAR_TYPE_EFFECTIVENESS, 2}}), VAR_RATIO, 8192},
      {"tinted lens, a quarter", TINTED_LENS, EVENT_DAMAGE_PROCESS, ByLead({{VAR_TYPE_EFFECTIVENESS, 1}}), VAR_RATIO, 8192},
      {"tinted lens, neutral", TINTED_LENS, EVENT_DAMAGE_PROCESS, ByLead({{VAR_TYPE_EFFECTIVENESS, 3}}), VAR_RATIO, 4096},
      {"tinted lens, no effect", TINTED_LENS, EVENT_DAMAGE_PROCESS, ByLead({{VAR_TYPE_EFFECTIVENESS, 0}}), VAR_RATIO, 4096},
      {"sniper, a critical hit", SNIPER, EVENT_DAMAGE_PROCESS, ByLead({{VAR_CRITICAL_FLAG, 1}}), VAR_RATIO, 6144},
      {"sniper, a plain hit", SNIPER, EVENT_DAMAGE_PROCESS, ByLead({{VAR_CRITICAL_FLAG, 0}}), VAR_RATIO, 4096},
      {"normalize", NORMALIZE, EVENT_GET_MOVE_PARAM, {{VAR_VREN_ID, LEAD}, {VAR_MOVE_TYPE, 9}}, VAR_MOVE_TYPE, 0},
      {"normalize, the foe's move", NORMALIZE, EVENT_GET_MOVE_PARAM, {{VAR_VREN_ID, FOE}, {VAR_MOVE_TYPE, 9}}, VAR_MOVE_TYPE, 9},
      {"scrappy against a ghost", SCRAPPY, EVENT_CHECK_TYPE_EFFECTIVENESS, ByLead({{VAR_DEFENDER_TYPE, 7}, {VAR_IGNORE_FLAG, 0}}),
       VAR_IGNORE_FLAG, 1},
      {"scrappy against rock", SCRAPPY, EVENT_CHECK_TYPE_EFFECTIVENESS, ByLead({{VAR_DEFENDER_TYPE, 5}, {VAR_IGNORE_FLAG, 0}}),
       VAR_IGNORE_FLAG, 0},
      // Hits, recoil and added effects.
      {"skill link", SKILL_LINK, EVENT_CHECK_MULTIHIT_HITS, {{VAR_ATTACKER_ID, LEAD}, {VAR_GENERAL_FLAG, 0}}, VAR_GENERAL_FLAG, 1},
      {"skill link, the foe's move", SKILL_LINK, EVENT_CHECK_MULTIHIT_HITS, {{VAR_ATTACKER_ID, FOE}, {VAR_GENERAL_FLAG, 0}},
       VAR_GENERAL_FLAG, 0},
      {"rock head", ROCK_HEAD, EVENT_CALC_RECOIL, {{VAR_ATTACKER_ID, LEAD}, {VAR_FAIL_FLAG, 0}}, VAR_FAIL_FLAG, 1},
      {"serene grace, added condition", SERENE_GRACE, EVENT_CHECK_MOVE_ADD_CONDITION, ByLead({{VAR_EFFECT_CHANCE, 30}}),
       VAR_EFFECT_CHANCE, 60},
      {"serene grace, stat drop", SERENE_GRACE, EVENT_ROLL_STAT_DROP_EFFECT_CHANCE, ByLead({{VAR_EFFECT_CHANCE, 10}}),
       VAR_EFFECT_CHANCE, 20},
      {"serene grace's flinch: the critical flag", SERENE_GRACE, EVENT_GET_FLINCH_CHANCE,
       {{VAR_ATTACKER_ID, LEAD}, {VAR_FLINCH_BASE, 30}, {VAR_EFFECT_CHANCE, 30}, {VAR_CRITICAL_FLAG, 0}}, VAR_CRITICAL_FLAG, 1},
      {"serene grace's flinch: the chance kept", SERENE_GRACE, EVENT_GET_FLINCH_CHANCE,
       {{VAR_ATTACKER_ID, LEAD}, {VAR_FLINCH_BASE, 30}, {VAR_EFFECT_CHANCE, 30}, {VAR_CRITICAL_FLAG, 0}}, VAR_EFFECT_CHANCE, 30},
      {"stench without a flinch of its own", STENCH, EVENT_GET_FLINCH_CHANCE,
       {{VAR_ATTACKER_ID, LEAD}, {VAR_FLINCH_BASE, 0x100}, {VAR_EFFECT_CHANCE, 0}}, VAR_EFFECT_CHANCE, 10},
      {"stench with one", STENCH, EVENT_GET_FLINCH_CHANCE,
       {{VAR_ATTACKER_ID, LEAD}, {VAR_FLINCH_BASE, 30}, {VAR_EFFECT_CHANCE, 30}}, VAR_EFFECT_CHANCE, 30},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Begin();
    // Most rows have no set-up, and calling an empty std::function throws, so it is tested first.
    // The set-up comes after Begin, which would otherwise wipe out what it wrote.
    if (c.setup) c.setup(this);
    // The assertion leaves the function on failure, so it has to stand before the push; after the
    // push only EXPECT is used, and the pop is reached even when a row fails.
    ASSERT_NE(Give(LEAD, c.row), nullptr);
    BattleEventVar_Push();
    bool plainRatio = false;
    for (auto [id, v] : c.vars) {
      BattleEventVar_SetValue(id, v);
      // Adaptability's rows enter VAR_RATIO themselves, as a plain value. This remembers it so
      // that the neutral ratio below does not replace their input: the same-type row goes in with
      // 6144 and must come out as 8192, which is a replacement and not a product.
      plainRatio |= id == VAR_RATIO;
    }
    if (!plainRatio) BattleEventVar_SetMulValue(VAR_RATIO, 4096, 410, 0x20000);
    BattleEventVar_SetMulValue(VAR_POWER_RATIO, 4096, 41, 0x200000);
    BattleEvent_CallHandlers(F(), c.event);
    EXPECT_EQ(BattleEventVar_GetValue(c.read), c.want);
    BattleEventVar_Pop();
  }
}

TEST_F(PowerAbilities, GutsTurnsTheBurnHalvingIntoABoostAndTechnicianRaisesWeakMoves) {
  const MoveParam param{MOVE, MOVE, 0, 0, 0, 1, 0, 0};
  // Asks the flow for the damage as things stand at the call. The arguments are the same each
  // time, and the test changes only the burn and the ability between calls, so the three results
  // can be compared.
  auto damage = [&] {
    u16 d = 0;
    ServerEvent_CalcDamage(F(), V(LEAD), V(FOE), &param, BTL_TYPEEFF_NORMAL, 4096, FALSE, TRUE, &d);
    return (u32)d;
  };
  const u32 plain = damage();
  SetMoveCondition(V(LEAD), COND_BURN, MakeConditionPermanent());
  const u32 burned = damage();
  Give(LEAD, GUTS);
  const u32 guts = damage();
  EXPECT_LT(burned, plain);
  // Being above the plain damage proves both halves of the ability. Skipping the halving alone
  // would give the plain damage again, and raising the attack while still halving would give about
  // 1.5 x 0.5 = 0.75 of it.
  EXPECT_GT(guts, plain) << "no halving, and the attack is raised";

  // Starts again so that neither the burn nor Guts takes part in the Technician reads.
  Begin();
  Give(LEAD, TECHNICIAN);
  // Byte 3 of the record is the base power. At 60 the flow must return 60 x 1.5 = 90; at 61 the
  // same attached ability must return the power unchanged.
  MoveRecord(MOVE)[3] = 60;
  EXPECT_EQ(ServerEvent_GetMovePower(F(), V(LEAD), V(FOE), &param), 90);
  MoveRecord(MOVE)[3] = 61;
  EXPECT_EQ(ServerEvent_GetMovePower(F(), V(LEAD), V(FOE), &param), 61);
}

class PlusMinus : public turnfix::FlowTest {};

// Plus and Minus power a special move while a partner on the field has
// either ability in effect; the owner's own does not count.
TEST_F(PlusMinus, APartnerWithPlusOrMinusRaisesSpecialMoves) {
  using turnfix::Member;
  QVL_MoveInitDataCache(8, 0);
  // Points into the move cache, so it can be used only between the init above and the free at the
  // end of the test. The cast allows the loop to change the category in place.
  u8 *r = const_cast<u8 *>(QVL_MoveGetData(MOVE));
  struct Case {
    const char *what;
    u32 partner, category;
    bool suppressed;
    s32 want;
  } cases[] = {
      {"partner with plus", 57, 2, false, 6144},  {"partner with minus", 58, 2, false, 6144},
      {"a physical move", 57, 1, false, 4096},    {"partner without", 300, 2, false, 4096},
      {"partner's plus suppressed", 57, 2, true, 4096},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Make(BTL_KIND_TRAINER, BTL_STYLE_DOUBLE, {{Member{}, Member{}}, {Member{}, Member{}}});
    // Each case makes a new battle, so the event list is started afresh before the owner's item is
    // added to it.
    BattleEvent_Init();
    BattleVren *self = Vren(0, 0), *partner = Vren(0, 1);
    ChangeAbility(self, 58);  // Minus: its own never counts
    ASSERT_NE(AbilityEvent_AddItem(self), nullptr);
    // The partner gets only the ability id and no event item. The boost must come from the owner's
    // handler looking at its partner, not from a handler of the partner's own.
    ChangeAbility(partner, c.partner);
    // The partner still has ability 57 here, but it is not in effect, so comparing ids alone would
    // wrongly give the boost.
    if (c.suppressed) SetMoveCondition(partner, COND_ABILITY_SUPPRESSED, MakeConditionPermanent());
    ChangeAbility(Vren(1, 0), 57);  // a foe's does not count
    // Set in the record because no category variable is entered for this event; the handler has to
    // look the move up by its id.
    r[2] = (u8)c.category;
    BattleEventVar_Push();
    BattleEventVar_SetValue(VAR_ATTACKER_ID, GetVrenID(self));
    BattleEventVar_SetValue(VAR_MOVE_ID, MOVE);
    BattleEventVar_SetMulValue(VAR_RATIO, 4096, 410, 0x20000);
    BattleEvent_CallHandlers(flow_.get(), EVENT_ATTACKER_POWER);
    EXPECT_EQ(BattleEventVar_GetValue(VAR_RATIO), c.want);
    BattleEventVar_Pop();
  }
  // Alone with its own Plus: nothing.
  Make(BTL_KIND_TRAINER, BTL_STYLE_DOUBLE, {{Member{}, Member{}}, {Member{}, Member{}}});
  // Work space that the caller must supply, with room for one entry per battle position.
  u8 scratch[BTL_POSITIONS];
  ChangeAbility(Vren(0, 0), 57);
  EXPECT_FALSE(CheckAllyHasAbility(flow_.get(), Id(0, 0), scratch, 57));
  // Now the partner has it as well, and the same query turns true, so the false result above came
  // from leaving out the asker and not from a failed search.
  ChangeAbility(Vren(0, 1), 57);
  EXPECT_TRUE(CheckAllyHasAbility(flow_.get(), Id(0, 0), scratch, 57));
  QVL_MoveFreeDataCache();
}

} // namespace btl_ability_power_test

// The target's damage and shield abilities: each list's handlers through the
// events they answer, with what they change; Sturdy through the flow's
// endure and one-hit checks with its messages; Suction Cups through the
// flow's force-switch check.
#include "btl_effect_log.h"
#include "flow_rig.h"

#include "m2/btl_ability_event.h"
#include "m2/btl_calc.h"
#include "m2/btl_condition.h"
#include "m2/btl_event_id.h"
#include "m2/btl_services.h"

namespace btl_ability_guard_test {

using namespace flowrig;
using effectlog::Of;
using effectlog::Popped;

// The ability names are table rows, not ability ids; Give turns them into ids. LEAD and ALLY share
// a side and FOE stands on the other.
enum : u32 {
  LEAD = 0,
  ALLY = 1,
  FOE = 12,
  MOVE = 280,
  INNER_FOCUS = 3, THICK_FAT = 5, SOLID_ROCK = 19, SOLID_ROCK_2 = 20, MARVEL_SCALE = 21, SHIELD_DUST = 36,
  STURDY = 70, HEATPROOF = 71, SUCTION_CUPS = 104, MAGIC_GUARD = 109, MULTISCALE = 121, FRIEND_GUARD = 128,
};

class GuardAbilities : public FlowRig {
 protected:
  void SetUp() override {
    FlowRig::SetUp();
    Begin();
  }
  // LEAD's side gets two creatures because the partner cases need ALLY as a real target.
  void Begin() {
    Start({{1, 40}, {1, 40}}, {{3, 40}});
    Popped().clear();
  }
  // The id is 300 plus the row, so STURDY, row 70, is held as ability 370. The table must keep
  // that relation, or a different set, or none, would be registered.
  BattleEventItem *Give(u32 id, u32 row) {
    ChangeAbility(V(id), 300 + row);
    return AbilityEvent_AddItem(V(id));
  }
  u32 MaxHP(u32 id) { return (u32)GetBattleVrenStat(V(id), BVS_MAX_HP); }
  // Messages handed back, with their pop-up bit.
  static std::vector<std::pair<s32, bool>> Said() {
    // Reads the log without emptying it. A test that wants only later messages has to clear Popped
    // itself.
    std::vector<std::pair<s32, bool>> out;
    for (const BtlEffMessage &m : Of<BtlEffMessage>(EFFCMD_MESSAGE))
      out.push_back({m.message.id, (m.header.bits & EFFCMD_FLAG_POPUP) != 0});
    return out;
  }
  // Popped holds raw command records of differing types, so each one's type is read from the
  // header at its start.
  static size_t Count(u32 type) {
    size_t n = 0;
    for (const std::vector<u8> &r : Popped())
      n += BtlHandlerWork_Type(reinterpret_cast<const BtlHandlerWorkHeader *>(r.data())) == type;
    return n;
  }
};

using Vars = std::vector<std::pair<u32, s32>>;

// The vars are set before the event, then the variable named by read must hold want. HP loss is
// counted down from the maximum, and both it and the condition default to 0, meaning a healthy
// owner at full HP.
struct Case {
  const char *what;
  u32 row, event;
  Vars vars;
  u32 read;
  s32 want;
  u32 hpLoss = 0, condition = 0;
};

// FOE attacks LEAD, who owns the ability, so this is the direction in which a guard should act.
// The case's extra variables follow the common ones.
Vars AtLead(Vars more) {
  Vars v = {{VAR_ATTACKER_ID, FOE}, {VAR_DEFENDER_ID, LEAD}, {VAR_MOVE_ID, MOVE}};
  v.insert(v.end(), more.begin(), more.end());
  return v;
}
// The same hit turned round: the owner attacks, and its guard must stay out of it.
Vars ByLead(Vars more) {
  Vars v = {{VAR_ATTACKER_ID, LEAD}, {VAR_DEFENDER_ID, FOE}, {VAR_MOVE_ID, MOVE}};
  v.insert(v.end(), more.begin(), more.end());
  return v;
}

TEST_F(GuardAbilities, EachHandlerShieldsOnlyItsOwnerAgainstWhatItsRowNames) {
  // Ratios are in units of 4096: 2048 is a half, 3072 three quarters and 6144 one and a half. Burn
  // damage is halved in whole numbers, so 9 becomes 4, but 1 stays 1 and never drops to 0.
  // Effectiveness 4 and 5 are reduced while 3 is not. At the end of a hit, shield dust blocks only
  // when its owner is the single target; with a count of 2 the flag stays 0.
  const Case cases[] = {
      {"thick fat, fire", THICK_FAT, EVENT_ATTACKER_POWER, AtLead({{VAR_MOVE_TYPE, 9}}), VAR_RATIO, 2048},
      {"thick fat, ice", THICK_FAT, EVENT_ATTACKER_POWER, AtLead({{VAR_MOVE_TYPE, 14}}), VAR_RATIO, 2048},
      {"thick fat, water", THICK_FAT, EVENT_ATTACKER_POWER, AtLead({{VAR_MOVE_TYPE, 10}}), VAR_RATIO, 4096},
      {"thick fat, attacking with fire", THICK_FAT, EVENT_ATTACKER_POWER, ByLead({{VAR_MOVE_TYPE, 9}}), VAR_RATIO, 4096},
      {"heatproof, fire power", HEATPROOF, EVENT_MOVE_POWER, AtLead({{VAR_MOVE_TYPE, 9}}), VAR_POWER_RATIO, 2048},
      {"heatproof, water power", HEATPROOF, EVENT_MOVE_POWER, AtLead({{VAR_MOVE_TYPE, 10}}), VAR_POWER_RATIO, 4096},
      {"heatproof, burn damage", HEATPROOF, EVENT_CONDITION_DAMAGE,
       {{VAR_VREN_ID, LEAD}, {VAR_CONDITION_ID, COND_BURN}, {VAR_DAMAGE, 9}}, VAR_DAMAGE, 4},
      {"heatproof, burn damage of 1", HEATPROOF, EVENT_CONDITION_DAMAGE,
       {{VAR_VREN_ID, LEAD}, {VAR_CONDITION_ID, COND_BURN}, {VAR_DAMAGE, 1}}, VAR_DAMAGE, 1},
      {"heatproof, poison damage", HEATPROOF, EVENT_CONDITION_DAMAGE,
       {{VAR_VREN_ID, LEAD}, {VAR_CONDITION_ID, COND_POISON}, {VAR_DAMAGE, 9}}, VAR_DAMAGE, 9},
      {"heatproof, the foe's burn", HEATPROOF, EVENT_CONDITION_DAMAGE,
       {{VAR_VREN_ID, FOE}, {VAR_CONDITION_ID, COND_BURN}, {VAR_DAMAGE, 9}}, VAR_DAMAGE, 9},
      {"marvel scale, poisoned, physical", MARVEL_SCALE, EVENT_DEFENDER_GUARD, AtLead({{VAR_MOVE_CATEGORY, 1}}), VAR_RATIO,
       6144, 0, COND_POISON},
      {"marvel scale, poisoned, special", MARVEL_SCALE, EVENT_DEFENDER_GUARD, AtLead({{VAR_MOVE_CATEGORY, 2}}), VAR_RATIO,
       4096, 0, COND_POISON},
      {"marvel scale, healthy", MARVEL_SCALE, EVENT_DEFENDER_GUARD, AtLead({{VAR_MOVE_CATEGORY, 1}}), VAR_RATIO, 4096},
      {"multiscale at full HP", MULTISCALE, EVENT_DAMAGE_PROCESS, AtLead({}), VAR_RATIO, 2048},
      {"multiscale one HP down", MULTISCALE, EVENT_DAMAGE_PROCESS, AtLead({}), VAR_RATIO, 4096, 1},
      {"solid rock, super effective", SOLID_ROCK, EVENT_DAMAGE_PROCESS, AtLead({{VAR_TYPE_EFFECTIVENESS, 4}}), VAR_RATIO, 3072},
      {"solid rock's second row", SOLID_ROCK_2, EVENT_DAMAGE_PROCESS, AtLead({{VAR_TYPE_EFFECTIVENESS, 5}}), VAR_RATIO, 3072},
      {"solid rock, neutral", SOLID_ROCK, EVENT_DAMAGE_PROCESS, AtLead({{VAR_TYPE_EFFECTIVENESS, 3}}), VAR_RATIO, 4096},
      {"friend guard, a partner hit", FRIEND_GUARD, EVENT_DAMAGE_PROCESS,
       {{VAR_ATTACKER_ID, FOE}, {VAR_DEFENDER_ID, ALLY}}, VAR_RATIO, 3072},
      {"friend guard, itself hit", FRIEND_GUARD, EVENT_DAMAGE_PROCESS, AtLead({}), VAR_RATIO, 4096},
      {"friend guard, a foe hit", FRIEND_GUARD, EVENT_DAMAGE_PROCESS, ByLead({}), VAR_RATIO, 4096},
      {"magic guard", MAGIC_GUARD, EVENT_CHECK_SIMPLE_DAMAGE_ENABLED, {{VAR_DEFENDER_ID, LEAD}, {VAR_GENERAL_FLAG, 1}},
       VAR_GENERAL_FLAG, 0},
      {"magic guard, the foe's damage", MAGIC_GUARD, EVENT_CHECK_SIMPLE_DAMAGE_ENABLED, {{VAR_DEFENDER_ID, FOE}, {VAR_GENERAL_FLAG, 1}},
       VAR_GENERAL_FLAG, 1},
      {"inner focus", INNER_FOCUS, EVENT_CHECK_FLINCH, {{VAR_DEFENDER_ID, LEAD}, {VAR_FAIL_FLAG, 0}}, VAR_FAIL_FLAG, 1},
      {"inner focus, the foe flinching", INNER_FOCUS, EVENT_CHECK_FLINCH, {{VAR_DEFENDER_ID, FOE}, {VAR_FAIL_FLAG, 0}},
       VAR_FAIL_FLAG, 0},
      {"shield dust, an added poison", SHIELD_DUST, EVENT_CHECK_MOVE_ADD_CONDITION,
       AtLead({{VAR_CONDITION_ID, COND_POISON}, {VAR_FAIL_FLAG, 0}}), VAR_FAIL_FLAG, 1},
      {"shield dust, binding", SHIELD_DUST, EVENT_CHECK_MOVE_ADD_CONDITION,
       AtLead({{VAR_CONDITION_ID, COND_BIND}, {VAR_FAIL_FLAG, 0}}), VAR_FAIL_FLAG, 0},
      {"shield dust, its own move", SHIELD_DUST, EVENT_CHECK_MOVE_ADD_CONDITION,
       {{VAR_ATTACKER_ID, LEAD}, {VAR_DEFENDER_ID, LEAD}, {VAR_CONDITION_ID, COND_POISON}, {VAR_FAIL_FLAG, 0}}, VAR_FAIL_FLAG, 0},
      {"shield dust, a stat drop", SHIELD_DUST, EVENT_ROLL_STAT_DROP_EFFECT_CHANCE, AtLead({{VAR_FAIL_FLAG, 0}}), VAR_FAIL_FLAG, 1},
      {"shield dust, flinch", SHIELD_DUST, EVENT_CHECK_FLINCH, {{VAR_DEFENDER_ID, LEAD}, {VAR_FAIL_FLAG, 0}}, VAR_FAIL_FLAG, 1},
      {"shield dust, hit reactions", SHIELD_DUST, EVENT_DAMAGE_REACTION_1, AtLead({{VAR_EFFECT_BLOCKED, 0}}), VAR_EFFECT_BLOCKED, 1},
      {"shield dust, the foe's reactions", SHIELD_DUST, EVENT_DAMAGE_REACTION_1, ByLead({{VAR_EFFECT_BLOCKED, 0}}),
       VAR_EFFECT_BLOCKED, 0},
      {"shield dust, one target's hit end", SHIELD_DUST, EVENT_DAMAGE_PROCESS_END_HIT_PREV,
       {{VAR_ATTACKER_ID, FOE}, {VAR_TARGET_COUNT, 1}, {VAR_TARGET_ID_1, LEAD}, {VAR_EFFECT_BLOCKED, 0}}, VAR_EFFECT_BLOCKED, 1},
      {"shield dust, two targets' hit end", SHIELD_DUST, EVENT_DAMAGE_PROCESS_END_HIT_PREV,
       {{VAR_ATTACKER_ID, FOE}, {VAR_TARGET_COUNT, 2}, {VAR_TARGET_ID_1, LEAD}, {VAR_TARGET_ID_1 + 1, ALLY}, {VAR_EFFECT_BLOCKED, 0}},
       VAR_EFFECT_BLOCKED, 0},
      {"shield dust, another's hit end", SHIELD_DUST, EVENT_DAMAGE_PROCESS_END_HIT_PREV,
       {{VAR_ATTACKER_ID, FOE}, {VAR_TARGET_COUNT, 1}, {VAR_TARGET_ID_1, ALLY}, {VAR_EFFECT_BLOCKED, 0}}, VAR_EFFECT_BLOCKED, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Begin();
    // Condition and HP are put in place before the event, since marvel scale and multiscale depend
    // on the owner's state.
    if (c.condition) SetMoveCondition(V(LEAD), c.condition, MakeConditionPermanent());
    if (c.hpLoss) V(LEAD)->hp = (u16)(MaxHP(LEAD) - c.hpLoss);
    ASSERT_NE(Give(LEAD, c.row), nullptr);
    // Each case gets its own frame of variables, dropped by the Pop below, so no value carries
    // over into the next row.
    BattleEventVar_Push();
    for (auto [id, v] : c.vars) BattleEventVar_SetValue(id, v);
    // Both ratios start at the neutral 4096. A handler that stays out therefore reads back as
    // 4096, which is what the cases without an effect expect.
    BattleEventVar_SetMulValue(VAR_RATIO, 4096, 410, 0x20000);
    BattleEventVar_SetMulValue(VAR_POWER_RATIO, 4096, 41, 0x200000);
    BattleEvent_CallHandlers(F(), c.event);
    EXPECT_EQ(BattleEventVar_GetValue(c.read), c.want);
    BattleEventVar_Pop();
    EXPECT_TRUE(Popped().empty()) << "nothing said";
  }
}

TEST_F(GuardAbilities, SturdyEnduresAFinishingHitFromFullHPAndStopsOneHitMoves) {
  BattleEventItem *item = Give(LEAD, STURDY);
  const u32 hp = MaxHP(LEAD);
  u16 damage = (u16)(hp + 50);
  // The 4 is the endure kind that Sturdy sets. The damage is rewritten through the pointer: with
  // 100 HP, 150 becomes 99 and one HP is left.
  EXPECT_EQ(ServerEvent_CheckEndure(F(), V(FOE), V(LEAD), TRUE, &damage), 4u);
  EXPECT_EQ(damage, hp - 1);
  // The mark in work word 0 records that Sturdy itself caused the endurance. The message waits for
  // EVENT_ENDURE_USED, which looks for this mark.
  EXPECT_EQ(item->work[0], 1);
  EXPECT_TRUE(Said().empty()) << "said once endured";
  effectlog::Raise(F(), EVENT_ENDURE_USED, {{VAR_VREN_ID, FOE}}, {}, {});
  EXPECT_TRUE(Said().empty()) << "another's endurance";
  effectlog::Raise(F(), EVENT_ENDURE_USED, {{VAR_VREN_ID, LEAD}}, {}, {});
  // The message carries no pop-up bit. The ability's window comes from separate add and remove
  // commands, one of each.
  EXPECT_EQ(Said(), (std::vector<std::pair<s32, bool>>{{514, false}}));
  EXPECT_EQ(Count(EFFCMD_ABILITY_POPUP_ADD), 1u);
  EXPECT_EQ(Count(EFFCMD_ABILITY_POPUP_REMOVE), 1u);
  // Saying the message uses up the mark, so a later endure event would not repeat it.
  EXPECT_EQ(item->work[0], 0);

  // One HP down it goes down.
  Popped().clear();
  V(LEAD)->hp = (u16)(hp - 1);
  // The first check lowered this variable to hp - 1, so the finishing damage has to be set again.
  damage = (u16)(hp + 50);
  EXPECT_EQ(ServerEvent_CheckEndure(F(), V(FOE), V(LEAD), TRUE, &damage), 0u);
  // Without the endurance there is no mark either, so no message could follow.
  EXPECT_EQ(item->work[0], 0);

  // A one-hit move fails, with the ability's window around message 210.
  V(LEAD)->hp = (u16)hp;
  // HP is full again here. False means the one-hit move does not land, and the message comes at
  // once, with no endure event needed.
  EXPECT_FALSE(ServerEvent_CheckOHKOHit(F(), V(FOE), V(LEAD), MOVE));
  EXPECT_EQ(Said(), (std::vector<std::pair<s32, bool>>{{210, false}}));
  EXPECT_EQ(Count(EFFCMD_ABILITY_POPUP_ADD), 1u);
}

TEST_F(GuardAbilities, SturdyIsSilentWhenAnEarlierHandlerSetTheEndurance) {
  BattleEventItem *item = Give(LEAD, STURDY);
  static const BattleEventHandlerRow first[] = {
      {EVENT_CHECK_ENDURE, [](BattleEventItem *, BtlServerFlow *, u8, s32 *) {
         // Claims the endurance with kind 2, a value that can be told from Sturdy's 4.
         BattleEventVar_RewriteValue(VAR_ENDURE_KIND, 2);
       }}};
  // Priority 4 puts this item ahead of the default ability priority of 5. The test depends on this
  // order, because Sturdy has to find the endurance already taken.
  ASSERT_NE(BattleEvent_AddItem(EVENT_FACTOR_ITEM, 999, 4, 0, LEAD, first, 1), nullptr);
  u16 damage = (u16)(MaxHP(LEAD) + 1);
  // The kind 2 of the earlier handler stands, and Sturdy does not replace it.
  EXPECT_EQ(ServerEvent_CheckEndure(F(), V(FOE), V(LEAD), TRUE, &damage), 2u);
  EXPECT_EQ(item->work[0], 0);
  // The owner did endure, but Sturdy's mark is 0, so the event brings no message from it.
  effectlog::Raise(F(), EVENT_ENDURE_USED, {{VAR_VREN_ID, LEAD}}, {}, {});
  EXPECT_TRUE(Said().empty());
}

TEST_F(GuardAbilities, SuctionCupsRefusesAForcedSwitchWithItsPopUpMessage) {
  // The starting point: before the ability is given nothing blocks the switch, so the TRUE further
  // down is owed to Suction Cups.
  EXPECT_FALSE(ServerEvent_CheckForceSwitchBlocked(F(), V(FOE), V(LEAD)));
  Give(LEAD, SUCTION_CUPS);
  // The first creature forces and the second is forced out. The owner is the one forcing here, so
  // its own ability must not protect the foe.
  EXPECT_FALSE(ServerEvent_CheckForceSwitchBlocked(F(), V(LEAD), V(FOE))) << "the foe is forced out";
  EXPECT_TRUE(Said().empty());
  EXPECT_TRUE(ServerEvent_CheckForceSwitchBlocked(F(), V(FOE), V(LEAD)));
  // Here the pop-up bit travels on the message itself, unlike Sturdy's message with its separate
  // window commands.
  EXPECT_EQ(Said(), (std::vector<std::pair<s32, bool>>{{454, true}}));
}

} // namespace btl_ability_guard_test

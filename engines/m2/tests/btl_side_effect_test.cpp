// Side effects: adding, layering to a row's most, removal, the turn-end
// count-down with the flow's end message, ids past the tables, and each
// effect's handlers through the events the flow raises, with the effect
// commands they hand back.
#include "btl_effect_log.h"
#include "flow_rig.h"

#include <cstddef>

#include "host/asset.h"
#include "m2/btl_condition.h"
#include "m2/btl_event_id.h"
#include "m2/btl_side_effect.h"

using effectlog::Popped;

// Each record handed back is kept, then runs as it would.
extern "C" {
// These names follow the linker's symbol wrapping: calls to the mangled function arrive at the
// `__wrap_` form, and the `__real_` form reaches the function itself. C linkage hides the
// parameter types from the linker, so both declarations must be kept in step with the mangled name
// by hand.
void __real__ZN3kav21BattleHandler_PopWorkEPNS_13BtlServerFlowEPNS_20BtlHandlerWorkHeaderE(kav::BtlServerFlow *,
                                                                                         kav::BtlHandlerWorkHeader *);
void __wrap__ZN3kav21BattleHandler_PopWorkEPNS_13BtlServerFlowEPNS_20BtlHandlerWorkHeaderE(
    kav::BtlServerFlow *flow, kav::BtlHandlerWorkHeader *record) {
  // A null record is left out of the log, since its size could not be read, but it is still passed
  // on below.
  if (record) {
    const u8 *at = reinterpret_cast<const u8 *>(record);
    // The bytes are copied before the record runs, so the log keeps what the handler handed back
    // whatever happens to the record's storage later. A record popped while this one runs is
    // logged after it.
    Popped().emplace_back(at, at + kav::BtlHandlerWork_Size(record));
  }
  __real__ZN3kav21BattleHandler_PopWorkEPNS_13BtlServerFlowEPNS_20BtlHandlerWorkHeaderE(flow, record);
}
}

namespace btl_side_effect_test {

using namespace flowrig;
using effectlog::Of;
using effectlog::Raise;

enum : u32 { LEAD = 0, FOE = 12, FOE_SIDE = 1, MSG = 91, STD = 90, MOVE = 280 };

class SideEffects : public FlowRig {
 protected:
  void SetUp() override {
    FlowRig::SetUp();
    Begin();
  }
  // Tests call this again between cases, so that the layers and logged records of one case do not
  // count in the next. The log is cleared last, which drops whatever the start itself handed back.
  void Begin() {
    Start({{1, 40}}, {{3, 40}});
    SideEffectsInit();
    Popped().clear();
  }
  u32 HP(u32 id) { return (u32)GetBattleVrenStat(V(id), BVS_HP); }
  u32 MaxHP(u32 id) { return (u32)GetBattleVrenStat(V(id), BVS_MAX_HP); }
  // A value of 0 stands for a permanent effect, so a test cannot hand over a literal 0. The result
  // is null when the add is refused, which the tests use as the sign of a full or unknown effect.
  static BattleEventItem *Up(u32 side, u32 effect, u32 value = 0) {
    return SideEffectEventAdd(side, effect, value ? value : MakeConditionPermanent());
  }
  // The foe enters: the member-in event about it.
  void Enter() { ServerEvent_MemberIn(F(), V(FOE)); }
};

TEST_F(SideEffects, AnEffectLayersToItsRowsMostAndComesDownWithItsFactor) {
  BattleEventItem *first = Up(FOE_SIDE, SIDE_SPIKES);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->factor, (s32)EVENT_FACTOR_SIDE);
  EXPECT_EQ(first->ownerId, FOE_SIDE);
  // The top byte of the key holds 7 less the priority, so priority 2 gives 5. The cast to unsigned
  // keeps the shift from dragging a sign bit down.
  EXPECT_EQ((u32)first->orderKey >> 24, 7u - 2u) << "priority 2";
  EXPECT_EQ(BattleEventItem_GetWorkValue(first, 6), (s32)MakeConditionPermanent());
  // A further layer gives back the same item instead of a second one. With one item per layer the
  // handlers would run several times for a single event.
  EXPECT_EQ(Up(FOE_SIDE, SIDE_SPIKES), first);
  EXPECT_EQ(Up(FOE_SIDE, SIDE_SPIKES), first);
  EXPECT_EQ(GetSideEffectLayers(FOE_SIDE, SIDE_SPIKES), 3u);
  EXPECT_EQ(Up(FOE_SIDE, SIDE_SPIKES), nullptr) << "a fourth layer past the row's most";
  EXPECT_EQ(GetSideEffectLayers(FOE_SIDE, SIDE_SPIKES), 3u);
  EXPECT_EQ(GetSideEffectLayersOfItem(first, FOE_SIDE), 3u);
  EXPECT_EQ(GetSideEffectLayersOfItem(first, 0), 0u) << "the other side has none";
  EXPECT_FALSE(IsSideEffectSet(0, SIDE_SPIKES));

  ASSERT_NE(Up(0, SIDE_REFLECT), nullptr);
  EXPECT_EQ(Up(0, SIDE_REFLECT), nullptr) << "one layer at most";
  EXPECT_TRUE(ServerDisplay_RemoveSideEffect(FOE_SIDE, SIDE_SPIKES));
  EXPECT_FALSE(IsSideEffectSet(FOE_SIDE, SIDE_SPIKES));
  EXPECT_EQ(GetSideEffectLayers(FOE_SIDE, SIDE_SPIKES), 0u);
  // Removal has to take the event item away along with the layer count; an item left behind would
  // go on answering events for an effect that is down.
  EXPECT_EQ(BattleEvent_SeekItem(EVENT_FACTOR_SIDE, FOE_SIDE), nullptr) << "its handlers stop at once";
  EXPECT_FALSE(ServerDisplay_RemoveSideEffect(FOE_SIDE, SIDE_SPIKES));
  EXPECT_NE(Up(FOE_SIDE, SIDE_SPIKES), nullptr) << "down, it starts again at one layer";
  EXPECT_EQ(GetSideEffectLayers(FOE_SIDE, SIDE_SPIKES), 1u);
}

TEST_F(SideEffects, SidesAndEffectsPastTheTablesAreRefused) {
  // Sides 0 and 1 exist, so 2 is the first one past them. The effect 0xFFFFFFFF would be -1 in a
  // signed comparison and slip under an upper limit, so it checks that ids are compared as
  // unsigned.
  for (auto [side, effect] : {std::pair<u32, u32>{2, 0}, {0, 14}, {255, 6}, {1, 0xFFFFFFFFu}}) {
    EXPECT_EQ(Up(side, effect), nullptr) << side << "/" << effect;
    EXPECT_EQ(GetSideEffectLayers(side, effect), 0u);
    EXPECT_FALSE(IsSideEffectSet(side, effect));
    EXPECT_FALSE(ServerDisplay_RemoveSideEffect(side, effect));
  }
  EXPECT_EQ(GetSideEffectLayersOfItem(Up(0, SIDE_MIST), 2), 0u);
  // A row whose ROM id names no effect leaves that effect without a row.
  u32 size = 0;
  auto *table = static_cast<u32 *>(PORT_AssetTestFind(QZ_GAME_CODE, "btl_side_effect_sSideEffectEventAddTable", &size));
  ASSERT_NE(table, nullptr);
  // The first word of the table is the id of the row that serves SIDE_REFLECT. Reflect has not
  // been put up earlier in this test, so the null that follows comes from the missing row and not
  // from the one-layer limit.
  table[0] = 99;
  EXPECT_EQ(Up(0, SIDE_REFLECT), nullptr);
}

TEST_F(SideEffects, AFiveTurnEffectFromTurnTenEndsAtTheEndOfTurnFourteenWithItsMessage) {
  // The turn of the add counts as the first: five turns from turn 10 are used up at the ends of
  // turns 10, 11, 12, 13 and 14. The loop runs the first four checks and leaves turnCount at 14
  // for the fifth.
  F()->turnCount = 10;
  ASSERT_NE(Up(FOE_SIDE, SIDE_REFLECT, SetConditionTurns(5)), nullptr);
  ASSERT_NE(Up(FOE_SIDE, SIDE_SPIKES), nullptr);
  for (; F()->turnCount < 14; F()->turnCount++) {
    ServerControl_TurnCheckSideEffects(F());
    ASSERT_TRUE(IsSideEffectSet(FOE_SIDE, SIDE_REFLECT)) << "turn " << F()->turnCount;
  }
  EXPECT_TRUE(Cmds().empty());
  ServerControl_TurnCheckSideEffects(F());
  EXPECT_FALSE(IsSideEffectSet(FOE_SIDE, SIDE_REFLECT)) << "the end of turn 14";
  // The message's argument is the side, not a creature id. Spikes are up on the same side but have
  // no end message here, being permanent.
  EXPECT_TRUE(Holds(Cmds(), {M(STD, 126, {FOE_SIDE})}));
  for (u32 i = 0; i < 30; i++) ServerControl_TurnCheckSideEffects(F());
  EXPECT_EQ(GetSideEffectLayers(FOE_SIDE, SIDE_SPIKES), 1u) << "a hazard lasts until removed";
}

TEST_F(SideEffects, ScreensCutTheirCategoryByTheStyleButNotACriticalHit) {
  struct Case {
    u32 effect, style, category, critical, defender;
    // The ratio is out of 4096: 2048 halves the damage, 2703 leaves about 0.66 of it, and 4096
    // means the handler did not touch it.
    s32 ratio;
  } cases[] = {
      {SIDE_REFLECT, BTL_STYLE_SINGLE, 1, 0, FOE, 2048},      {SIDE_REFLECT, BTL_STYLE_DOUBLE, 1, 0, FOE, 2703},
      {SIDE_REFLECT, BTL_STYLE_SINGLE, 1, 1, FOE, 4096},      {SIDE_REFLECT, BTL_STYLE_SINGLE, 2, 0, FOE, 4096},
      {SIDE_REFLECT, BTL_STYLE_SINGLE, 1, 0, LEAD, 4096},     {SIDE_LIGHT_SCREEN, BTL_STYLE_SINGLE, 2, 0, FOE, 2048},
      {SIDE_LIGHT_SCREEN, BTL_STYLE_DOUBLE, 1, 0, FOE, 4096},
  };
  for (const Case &c : cases) {
    // The restart takes the previous case's screen down. Without it the second Reflect case would
    // fail at the add, as the effect holds one layer.
    Begin();
    setup_->battleStyle = (u8)c.style;
    ASSERT_NE(Up(FOE_SIDE, c.effect), nullptr);
    // The attacker is the other creature of the two: FOE - defender gives 12 - 12 = 0 for the foe
    // and 12 - 0 = 12 for the lead.
    const s32 ratio = Raise(F(), EVENT_DAMAGE_PROCESS,
                            {{VAR_ATTACKER_ID, (s32)(FOE - c.defender)}, {VAR_DEFENDER_ID, (s32)c.defender},
                             {VAR_MOVE_CATEGORY, (s32)c.category}, {VAR_CRITICAL_FLAG, (s32)c.critical}, {VAR_DAMAGE, 50}},
                            {VAR_RATIO}, {VAR_RATIO})[0];
    EXPECT_EQ(ratio, c.ratio) << c.effect << " style " << c.style << " category " << c.category << " critical "
                              << c.critical << " on " << c.defender;
  }
}

TEST_F(SideEffects, SpikesHurtAnEnteringCreatureByTheirLayersButNotAFloatingOne) {
  for (u32 layers = 1; layers <= 3; layers++) {
    Begin();
    for (u32 i = 0; i < layers; i++) Up(FOE_SIDE, SIDE_SPIKES);
    const u32 hp = HP(FOE);
    Enter();
    // One, two and three layers take an eighth, a sixth and a quarter, rounded down: a creature
    // with 100 HP at most would lose 12, 16 and 25.
    EXPECT_EQ(hp - HP(FOE), MaxHP(FOE) / (layers == 1 ? 8 : layers == 2 ? 6 : 4)) << layers << " layers";
    // Three layers still give one damage record, because they share one event item and the count
    // only picks the divisor.
    ASSERT_EQ(Of<BtlEffDamage>(EFFCMD_DAMAGE).size(), 1u);
    EXPECT_EQ(BtlHandlerWork_User(&Of<BtlEffDamage>(EFFCMD_DAMAGE)[0].header), 31u) << "from no one";
    EXPECT_TRUE(Holds(Cmds(), {M(MSG, 851, {FOE})}));
  }
  Begin();
  Up(0, SIDE_SPIKES);
  Enter();
  EXPECT_TRUE(Popped().empty()) << "the other side's spikes";
  // The foe's own side now has spikes too, so an empty log after this entry can come only from the
  // types set below.
  Up(FOE_SIDE, SIDE_SPIKES);
  V(FOE)->type1 = V(FOE)->type2 = 2;
  Enter();
  EXPECT_TRUE(Popped().empty()) << "a flying creature floats over them";
}

TEST_F(SideEffects, ToxicSpikesPoisonByLayersAndAGroundedPoisonTypeTakesThemAway) {
  for (u32 layers = 1; layers <= 2; layers++) {
    Begin();
    for (u32 i = 0; i < layers; i++) Up(FOE_SIDE, SIDE_TOXIC_SPIKES);
    // Type 0 in both slots keeps the creature's own types out of the result; with a type 3 it
    // would take the spikes away, as in the second half of this test.
    V(FOE)->type1 = V(FOE)->type2 = 0;
    Enter();
    auto added = Of<BtlEffAddCondition>(EFFCMD_ADD_CONDITION);
    ASSERT_EQ(added.size(), 1u) << layers;
    EXPECT_EQ(added[0].condition, (u32)COND_POISON);
    // Both layer counts add the same condition id. What tells bad poison from plain poison is the
    // condition value, so a check of the id alone would miss a mistake here.
    EXPECT_EQ(added[0].value, layers < 2 ? MakeConditionPermanent() : MakeConditionBadlyPoisoned()) << layers;
    EXPECT_EQ(added[0].target, FOE);
    EXPECT_EQ(added[0].message.kind & 0xFF, 0u) << "the standard message";
  }
  Begin();
  Up(FOE_SIDE, SIDE_TOXIC_SPIKES);
  // One poison slot is enough: the other slot holds type 0 and the spikes still go.
  V(FOE)->type1 = 3;
  V(FOE)->type2 = 0;
  Enter();
  EXPECT_TRUE(Of<BtlEffAddCondition>(EFFCMD_ADD_CONDITION).empty());
  auto removed = Of<BtlEffRemoveSideEffects>(EFFCMD_REMOVE_SIDE_EFFECTS);
  ASSERT_EQ(removed.size(), 1u);
  EXPECT_EQ(BtlHandlerWork_User(&removed[0].header), FOE) << "on its behalf";
  // The flags are a length-prefixed bit set: byte 0 is the length with itself included, and the
  // effect ids start at bit 0 of byte 1. A length of 3 leaves room for 16 ids.
  EXPECT_EQ(removed[0].flags[0], 3u);
  EXPECT_EQ(removed[0].flags[1], 1u << SIDE_TOXIC_SPIKES);
  EXPECT_EQ(removed[0].flags[2], 0u);
  EXPECT_EQ(removed[0].side, FOE_SIDE);
}

TEST_F(SideEffects, StealthRockTakesByTheRocksEffectiveness) {
  // Rock against flying and fire twice as much, against fighting and ground half.
  u32 size = 0;
  auto *chart = static_cast<u8 *>(PORT_AssetTestFind(QZ_GAME_CODE, "TYPE_CHART", &size));
  ASSERT_NE(chart, nullptr);
  // A row of the chart is the attacking type and has 17 entries, one per defending type, so 5 * 17
  // + 2 is rock against flying. An entry of 8 is double and 2 is half.
  chart[5 * 17 + 2] = chart[5 * 17 + 9] = 8;
  chart[5 * 17 + 1] = chart[5 * 17 + 4] = 2;
  chart[5 * 17 + 7] = 0;
  struct Case {
    u8 type1, type2;
    u32 divisor;
  } cases[] = {{2, 9, 2}, {2, 0, 4}, {0, 0, 8}, {1, 0, 16}, {1, 4, 32}, {7, 7, 32}};
  for (const Case &c : cases) {
    Begin();
    Up(FOE_SIDE, SIDE_STEALTH_ROCK);
    V(FOE)->type1 = c.type1;
    V(FOE)->type2 = c.type2;
    const u32 hp = HP(FOE);
    Enter();
    EXPECT_EQ(hp - HP(FOE), MaxHP(FOE) / c.divisor) << (u32)c.type1 << "/" << (u32)c.type2;
    EXPECT_TRUE(Holds(Cmds(), {M(MSG, 854, {FOE})}));
  }
}

TEST_F(SideEffects, MistShowsOneMessageForTheRefusalsOfOneCause) {
  Up(FOE_SIDE, SIDE_MIST);
  // Two events make up a refusal: the check sets the fail flag, and the failed event, raised only
  // after a refusal, shows the message. The cause goes into both, as it is what joins several
  // refusals under one message.
  auto drop = [&](u32 id, u32 attacker, s32 amount, s32 cause) {
    const s32 failed = Raise(F(), EVENT_CHECK_STAT_CHANGE,
                             {{VAR_VREN_ID, (s32)id}, {VAR_ATTACKER_ID, (s32)attacker}, {VAR_STAT_ID, 1},
                              {VAR_AMOUNT, amount}, {VAR_STAT_CHANGE_CAUSE, cause}, {VAR_FAIL_FLAG, 0}},
                             {}, {VAR_FAIL_FLAG})[0];
    if (failed) Raise(F(), EVENT_STAT_CHANGE_FAILED, {{VAR_VREN_ID, (s32)id}, {VAR_STAT_CHANGE_CAUSE, cause}}, {}, {});
    return failed != 0;
  };
  EXPECT_TRUE(drop(FOE, LEAD, -1, 7));
  EXPECT_TRUE(drop(FOE, LEAD, -2, 7));
  EXPECT_EQ(Of<BtlEffMessage>(EFFCMD_MESSAGE).size(), 1u) << "two drops of one move";
  EXPECT_TRUE(Holds(Cmds(), {M(MSG, 842, {FOE})}));
  EXPECT_FALSE(drop(FOE, LEAD, 1, 7)) << "a rise";
  EXPECT_FALSE(drop(FOE, FOE, -1, 8)) << "its own drop";
  EXPECT_FALSE(drop(LEAD, FOE, -1, 8)) << "the other side";
  // The log is not cleared in between, so the count below is the one message for cause 7 plus this
  // one.
  EXPECT_TRUE(drop(FOE, LEAD, -1, 0));
  EXPECT_EQ(Of<BtlEffMessage>(EFFCMD_MESSAGE).size(), 2u) << "cause 0 always shows it";
}

TEST_F(SideEffects, SafeguardRefusesStatusesConfusionAndDrowsinessFromOthers) {
  Up(FOE_SIDE, SIDE_SAFEGUARD);
  auto add = [&](u32 attacker, u32 condition) {
    const s32 failed = Raise(F(), EVENT_MOVE_CONDITION_CHECK_FAIL,
                             {{VAR_ATTACKER_ID, (s32)attacker}, {VAR_DEFENDER_ID, (s32)FOE},
                              {VAR_CONDITION_ID, (s32)condition}, {VAR_FAIL_FLAG, 0}},
                             {}, {VAR_FAIL_FLAG})[0];
    // Unlike the Mist helper, this raises the failed event even when nothing was refused. The
    // handler must itself remember whether it refused, or the last two adds would show a message
    // too.
    Raise(F(), EVENT_ADD_CONDITION_FAILED,
          {{VAR_DEFENDER_ID, (s32)FOE}, {VAR_ATTACKER_ID, (s32)attacker}, {VAR_CONDITION_ID, (s32)condition}}, {}, {});
    return failed != 0;
  };
  for (u32 condition : {(u32)COND_POISON, (u32)COND_CONFUSION, (u32)COND_YAWN}) EXPECT_TRUE(add(LEAD, condition)) << condition;
  EXPECT_EQ(Of<BtlEffMessage>(EFFCMD_MESSAGE).size(), 3u);
  EXPECT_TRUE(Holds(Cmds(), {M(MSG, 839, {FOE})}));
  EXPECT_FALSE(add(LEAD, COND_BIND)) << "not a status";
  EXPECT_FALSE(add(FOE, COND_POISON)) << "its own";
  EXPECT_EQ(Of<BtlEffMessage>(EFFCMD_MESSAGE).size(), 3u) << "nothing refused, nothing said";
}

TEST_F(SideEffects, TheGuardsStopSpreadAndPriorityMovesOfTheOtherSide) {
  // The pointer leads into the move's record, which the checks edit in place: byte 20 is the
  // target kind and byte 6 the priority. Either byte keeps its value until it is written again.
  u8 *move = MoveRecord(MOVE);
  ASSERT_TRUE(QVL_MoveIsDamaging(MOVE));
  auto check = [&](u32 attacker, u32 defender) {
    // An id left by an earlier block would otherwise be read as this check's message.
    BattleHandler_StrClear(&F()->handlerString);
    const s32 blocked = Raise(F(), EVENT_NO_EFFECT_CHECK_2,
                              {{VAR_ATTACKER_ID, (s32)attacker}, {VAR_DEFENDER_ID, (s32)defender}, {VAR_MOVE_ID, (s32)MOVE},
                               {VAR_WORK_ADDRESS, (s32)offsetof(BtlServerFlow, handlerString)}, {VAR_NO_EFFECT_FLAG, 0}},
                              {}, {VAR_NO_EFFECT_FLAG})[0];
    // The result is the id of the blocking message, or 0 when the move goes through. A block that
    // set no message would also read as 0.
    return blocked ? (u32)F()->handlerString.id : 0u;
  };
  Up(FOE_SIDE, SIDE_WIDE_GUARD);
  move[20] = 0;
  EXPECT_EQ(check(LEAD, FOE), 0u) << "a single target";
  for (u8 kind : {4, 5}) {
    move[20] = kind;
    EXPECT_EQ(check(LEAD, FOE), 797u) << (u32)kind;
    EXPECT_EQ(F()->handlerString.args[0], FOE);
  }
  // The move still has spread kind 5 here, so it is the defender's side that lets it through.
  EXPECT_EQ(check(FOE, LEAD), 0u) << "the attacker's side has no guard";

  Begin();
  // Back to a single target, so that the blocks below can come from the priority alone.
  move[20] = 0;
  Up(FOE_SIDE, SIDE_QUICK_GUARD);
  move[6] = 0;
  EXPECT_EQ(check(LEAD, FOE), 0u) << "data priority 0, whatever raised it";
  move[6] = 1;
  EXPECT_EQ(check(LEAD, FOE), 800u);
  EXPECT_EQ(check(FOE, FOE), 0u) << "the guarding side's own creature";
}

TEST_F(SideEffects, SpeedCriticalAndChanceHandlersActForTheirOwnSideOnly) {
  // Both creatures get the same 100, so the results show the factors directly: Tailwind doubles it
  // to 200 and the swamp quarters it to 25.
  SetParty(V(LEAD), 164, 100);
  SetParty(V(FOE), 164, 100);
  Up(0, SIDE_TAILWIND);
  Up(FOE_SIDE, SIDE_SWAMP);
  EXPECT_EQ(ServerEvent_CalculateSpeed(F(), V(LEAD), TRUE), 200u);
  EXPECT_EQ(ServerEvent_CalculateSpeed(F(), V(FOE), TRUE), 25u);

  Up(FOE_SIDE, SIDE_LUCKY_CHANT);
  auto critical = [&](u32 attacker, u32 defender) {
    // A set fail flag means the critical hit is refused. The defender's side decides, so Lucky
    // Chant on the foe's side does nothing for the lead.
    return Raise(F(), EVENT_CHECK_CRITICAL,
                 {{VAR_DEFENDER_ID, (s32)defender}, {VAR_ATTACKER_ID, (s32)attacker}, {VAR_FAIL_FLAG, 0}}, {},
                 {VAR_FAIL_FLAG})[0];
  };
  EXPECT_EQ(critical(LEAD, FOE), 1);
  EXPECT_EQ(critical(FOE, LEAD), 0);

  Up(0, SIDE_RAINBOW);
  for (u32 event : {EVENT_CHECK_MOVE_ADD_CONDITION, EVENT_ROLL_STAT_DROP_EFFECT_CHANCE}) {
    // The attacker's side decides: 30 becomes 60 for the lead, whose side has the rainbow, and
    // stays 30 for the foe.
    EXPECT_EQ(Raise(F(), event, {{VAR_ATTACKER_ID, (s32)LEAD}, {VAR_DEFENDER_ID, (s32)FOE}, {VAR_EFFECT_CHANCE, 30}}, {},
                    {VAR_EFFECT_CHANCE})[0], 60)
        << event;
    EXPECT_EQ(Raise(F(), event, {{VAR_ATTACKER_ID, (s32)FOE}, {VAR_DEFENDER_ID, (s32)LEAD}, {VAR_EFFECT_CHANCE, 30}}, {},
                    {VAR_EFFECT_CHANCE})[0], 30)
        << event;
  }
  // The flinch event gives its answer in the critical flag variable, which goes in as 0 and comes
  // back as 1.
  EXPECT_EQ(Raise(F(), EVENT_GET_FLINCH_CHANCE, {{VAR_ATTACKER_ID, (s32)LEAD}, {VAR_CRITICAL_FLAG, 0}}, {},
                  {VAR_CRITICAL_FLAG})[0], 1);
}

TEST_F(SideEffects, ASeaOfFireBurnsEachCreatureOfItsSideButNotAFireType) {
  Up(FOE_SIDE, SIDE_SEA_OF_FIRE);
  BtlVrenSet order{};
  BtlVrenSet_Add(&order, V(LEAD));
  BtlVrenSet_Add(&order, V(FOE));
  const u32 hp = HP(FOE);
  ServerControl_TurnCheckEvent(F(), &order, EVENT_TURN_CHECK);
  EXPECT_EQ(hp - HP(FOE), MaxHP(FOE) / 8);
  auto shown = Of<BtlEffEffectAtPos>(EFFCMD_EFFECT_AT_POS);
  ASSERT_EQ(shown.size(), 1u) << "the field-wide call and the lead's side are spared";
  EXPECT_EQ(shown[0].effect, 654);
  EXPECT_EQ(shown[0].from, 1u);
  EXPECT_EQ(shown[0].to, 6u);
  EXPECT_EQ(BtlHandlerWork_User(&shown[0].header), FOE);
  EXPECT_TRUE(Holds(Cmds(), {M(MSG, 1156, {FOE})}));

  // The first pass left its records in the log, and the check below needs to see those of the
  // second pass alone.
  Popped().clear();
  V(FOE)->type2 = 9;
  ServerControl_TurnCheckEvent(F(), &order, EVENT_TURN_CHECK);
  EXPECT_TRUE(Popped().empty()) << "a fire type";
}

TEST_F(SideEffects, FlagSetsHoldTheirIdsWithinTheirLength) {
  // Filling the bytes with 0xFF shows which ones the init clears: with a length of 3 it writes
  // bytes 0 to 2 and must leave byte 3.
  u8 set[4] = {0xFF, 0xFF, 0xFF, 0xFF};
  BattleHandler_InitFlags(set, 3);
  EXPECT_EQ(set[0], 3u);
  EXPECT_EQ(set[1] | set[2], 0);
  EXPECT_EQ(set[3], 0xFF) << "past the length";
  // Id n is bit n % 8 of byte 1 + n / 8. Id 0 gives 0x01 in byte 1; ids 9 and 15 give 0x02 and
  // 0x80 in byte 2, together 0x82; 16 would fall in byte 3 and is dropped, as is 200.
  for (u32 id : {0u, 9u, 15u, 16u, 200u}) BattleHandler_SetFlag(set, id);
  EXPECT_EQ(set[1], 0x01);
  EXPECT_EQ(set[2], 0x82);
  EXPECT_EQ(set[3], 0xFF) << "ids from 16 are past a length of 3";
}

} // namespace btl_side_effect_test

namespace btl_side_effect_test {

// Through the effect commands: the add command lays the layers and fails
// at the fourth; the entry then hurts; a poison type's removal command
// takes the toxic spikes down for real.
TEST_F(SideEffects, TheAddCommandLaysSpikesToTheirMostAndTheRemovalCommandTakesThemDown) {
  auto add = [&](u32 effect) {
    // The handler state is saved around the command and restored after it. The result has to be
    // read between the two, since it is kept in that same state.
    const u32 saved = PushState(&F()->handlerState);
    auto *r = BattleHandler_Push<BtlEffAddSideEffect>(F(), EFFCMD_ADD_SIDE_EFFECT, LEAD);
    r->effect = effect;
    r->value = MakeConditionPermanent();
    r->side = FOE_SIDE;
    BattleHandler_PopWork(F(), &r->header);
    const BOOL ok = GetPrevResult(&F()->handlerState);
    PopState(&F()->handlerState, saved);
    return ok;
  };
  for (u32 i = 0; i < 3; i++) EXPECT_TRUE(add(SIDE_SPIKES)) << "layer " << i + 1;
  EXPECT_FALSE(add(SIDE_SPIKES)) << "a fourth layer";
  EXPECT_EQ(GetSideEffectLayers(FOE_SIDE, SIDE_SPIKES), 3u);
  // The poison type does not float, so the same entry both takes the damage of the spikes and
  // clears the toxic ones.
  V(FOE)->type1 = V(FOE)->type2 = 3;
  const u32 hp = HP(FOE);
  ASSERT_TRUE(add(SIDE_TOXIC_SPIKES));
  Enter();
  EXPECT_EQ(hp - HP(FOE), MaxHP(FOE) / 4) << "three layers";
  EXPECT_FALSE(IsSideEffectSet(FOE_SIDE, SIDE_TOXIC_SPIKES)) << "the poison type took them away";
  EXPECT_FALSE(CheckCondition(V(FOE), COND_POISON));
  // The removal command names one effect in its flags, so the other hazard on that side has to
  // stay.
  EXPECT_TRUE(IsSideEffectSet(FOE_SIDE, SIDE_SPIKES));
}

} // namespace btl_side_effect_test

// The stat-stage abilities: the guards refusing another's lowering with one
// message per cause; Simple and Contrary on the amount; Intimidate on entry
// through the stat command; the hit reactions; Speed Boost and Moody at the
// turn's end.
#include "ability_battle_rig.h"
#include "btl_effect_log.h"
#include "flow_rig.h"

#include "m2/btl_ability_event.h"
#include "m2/btl_event_id.h"

namespace btl_ability_stat_test {

using namespace flowrig;
using effectlog::Of;
using effectlog::Popped;

// The ability names are table rows, turned into real ability ids by Give. In the tests below stat
// 1 is Attack, 2 Defense, 5 Speed and 6 accuracy.
enum : u32 {
  LEAD = 0,
  FOE = 12,
  INTIMIDATE = 0, CLEAR_BODY = 1, STEADFAST = 4, HYPER_CUTTER = 6, SPEED_BOOST = 10, KEEN_EYE = 17, SIMPLE = 18,
  ANGER_POINT = 49, CONTRARY = 124, WEAK_ARMOR = 129, MOODY = 134, BIG_PECKS = 138, MOXIE = 146, JUSTIFIED = 147,
  RATTLED = 148,
};

// A stat command as handed back: stat, stages, its targets and pop-up bit.
struct Change {
  u32 stat;
  s32 stages;
  std::vector<u8> ids;
  bool popup;
  // The defaulted comparison looks at all four fields, including the order of the target ids.
  bool operator==(const Change &) const = default;
};

class StatAbilities : public FlowRig {
 protected:
  void SetUp() override {
    FlowRig::SetUp();
    Begin();
  }
  void Begin() {
    Start({{1, 40}}, {{3, 40}});
    Popped().clear();
  }
  // The ability is set before the handler is added because the handler is chosen from the creature
  // alone.
  BattleEventItem *Give(u32 id, u32 row) {
    ChangeAbility(V(id), abilityrig::RowAbility(row));
    return AbilityEvent_AddItem(V(id));
  }
  // The list follows the log's order and covers everything since the last clear. Of each command's
  // id array the first count entries are taken; the rest carry no target.
  static std::vector<Change> Changes() {
    std::vector<Change> out;
    for (const BtlEffStatChange &c : Of<BtlEffStatChange>(EFFCMD_STAT_CHANGE))
      out.push_back({c.stat, c.stages, std::vector<u8>(c.ids, c.ids + c.count), (c.header.bits & EFFCMD_FLAG_POPUP) != 0});
    return out;
  }
  static size_t Messages() { return Of<BtlEffMessage>(EFFCMD_MESSAGE).size(); }
  // The question is asked about the lead's stat and no stage is changed by the call, so it can be
  // repeated freely. It returns 1 when a handler refused and 0 when the change may go on.
  s32 Check(u32 causer, u32 stat, s32 amount) {
    return effectlog::Raise(F(), EVENT_CHECK_STAT_CHANGE,
                            {{VAR_VREN_ID, LEAD}, {VAR_ATTACKER_ID, (s32)causer}, {VAR_STAT_ID, (s32)stat}, {VAR_AMOUNT, amount},
                             {VAR_FAIL_FLAG, 0}},
                            {}, {VAR_FAIL_FLAG})[0];
  }
  // The guards speak at this event and not at the check, so a refused check alone leaves no
  // message.
  void Failed(s32 cause) {
    effectlog::Raise(F(), EVENT_STAT_CHANGE_FAILED, {{VAR_VREN_ID, LEAD}, {VAR_STAT_CHANGE_CAUSE, cause}}, {}, {});
  }
};

// Each guard is tried with its own stat and with one thing changed at a time: another stat, itself
// as the causer, or a rise. Then the messages are counted as a running total over one battle.
TEST_F(StatAbilities, AGuardRefusesAnothersLoweringOfItsStatAndSaysSoOncePerCause) {
  struct Case {
    const char *what;
    // The second stat is the one the guard protects and the third is one it must let through.
    u32 row, stat, other;
    s32 message;
  } cases[] = {
      {"hyper cutter", HYPER_CUTTER, 1, 2, 201},
      {"keen eye", KEEN_EYE, 6, 1, 207},
      {"big pecks", BIG_PECKS, 2, 5, 204},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Begin();
    Give(LEAD, c.row);
    EXPECT_EQ(Check(FOE, c.stat, -1), 1);
    EXPECT_EQ(Check(FOE, c.other, -1), 0) << "another stat";
    EXPECT_EQ(Check(LEAD, c.stat, -1), 0) << "its own lowering";
    EXPECT_EQ(Check(FOE, c.stat, 1), 0) << "a rise";
    // The last check above was a rise that was let through, so a fresh refusal is made before the
    // failure is raised. The same pairing is kept for each later failure.
    Check(FOE, c.stat, -1);
    Failed(7);
    ASSERT_EQ(Messages(), 1u);
    EXPECT_EQ(Of<BtlEffMessage>(EFFCMD_MESSAGE)[0].message.id, c.message);
    Check(FOE, c.stat, -1);
    Failed(7);
    EXPECT_EQ(Messages(), 1u) << "the same cause again: silent";
    // A cause other than 0 is remembered and silences its repeat, but 0 is not. One message from
    // cause 7 and two from cause 0 make the 3 expected below.
    Check(FOE, c.stat, -1);
    Failed(0);
    Check(FOE, c.stat, -1);
    Failed(0);
    EXPECT_EQ(Messages(), 3u) << "cause 0 speaks each time";
  }
  Begin();
  Give(LEAD, CLEAR_BODY);
  // Clear Body has no stat of its own to guard, so all seven are tried, with an amount of -2 to
  // show that a drop of more than one stage is refused too.
  for (u32 stat = 1; stat <= 7; stat++) EXPECT_EQ(Check(FOE, stat, -2), 1) << "clear body, stat " << stat;
}

TEST_F(StatAbilities, SimpleDoublesAndContraryTurnsTheAmount) {
  // The handler rewrites the amount itself, so it is read back from the same variable that carried
  // it in.
  auto amount = [&](s32 a) {
    return effectlog::Raise(F(), EVENT_CHECK_SUBSTITUTE_INTERACTION, {{VAR_VREN_ID, LEAD}, {VAR_AMOUNT, a}}, {}, {VAR_AMOUNT})[0];
  };
  Give(LEAD, SIMPLE);
  EXPECT_EQ(amount(-1), -2);
  EXPECT_EQ(amount(2), 4);
  // Without the restart Simple's handler could still be in place, and -1 might be doubled as well
  // as turned.
  Begin();
  Give(LEAD, CONTRARY);
  EXPECT_EQ(amount(-1), 1);
  EXPECT_EQ(amount(2), -2);
}

// The log shows the command that was queued, and the stage read afterwards shows that it took
// effect on the foe.
TEST_F(StatAbilities, IntimidateLowersEveryFacingFoesAttackOnEntry) {
  Give(LEAD, INTIMIDATE);
  // The stage is compared with this reading and not with a fixed number, so the test does not
  // depend on where stages start.
  const s32 before = GetBattleVrenStat(V(FOE), BVAL_ATTACK_STAGE);
  ServerEvent_MemberIn(F(), V(FOE));
  EXPECT_TRUE(Changes().empty()) << "another's entry";
  ServerEvent_MemberIn(F(), V(LEAD));
  EXPECT_EQ(Changes(), (std::vector<Change>{{1, -1, {FOE}, false}}));
  EXPECT_EQ(GetBattleVrenStat(V(FOE), BVAL_ATTACK_STAGE), before - 1) << "the command ran";
}

TEST_F(StatAbilities, TheHitReactionsRaiseTheirStatsForTheirMoves) {
  struct Case {
    const char *what;
    u32 row;
    std::vector<std::pair<u32, s32>> vars;
    std::vector<Change> want;
    // These are attack stages the lead already has. Anger Point asks for what is missing up to +6:
    // from 0 it is 6, from +2 it is 4, and at +6 there is nothing left, so no command is made.
    u32 attackStages = 0;
  } cases[] = {
      {"anger point, a critical hit", ANGER_POINT, {{VAR_CRITICAL_FLAG, 1}}, {{1, 6, {LEAD}, true}}},
      {"anger point at +2", ANGER_POINT, {{VAR_CRITICAL_FLAG, 1}}, {{1, 4, {LEAD}, true}}, 2},
      {"anger point at +6", ANGER_POINT, {{VAR_CRITICAL_FLAG, 1}}, {}, 6},
      {"anger point, a plain hit", ANGER_POINT, {{VAR_CRITICAL_FLAG, 0}}, {}},
      {"justified, dark", JUSTIFIED, {{VAR_MOVE_TYPE, 16}}, {{1, 1, {LEAD}, true}}},
      {"justified, bug", JUSTIFIED, {{VAR_MOVE_TYPE, 6}}, {}},
      {"rattled, ghost", RATTLED, {{VAR_MOVE_TYPE, 7}}, {{5, 1, {LEAD}, true}}},
      {"rattled, fire", RATTLED, {{VAR_MOVE_TYPE, 9}}, {}},
      {"weak armor, physical", WEAK_ARMOR, {{VAR_MOVE_CATEGORY, 1}}, {{2, -1, {LEAD}, false}, {5, 1, {LEAD}, false}}},
      {"weak armor, special", WEAK_ARMOR, {{VAR_MOVE_CATEGORY, 2}}, {}},
      {"justified, a substitute hit", JUSTIFIED, {{VAR_MOVE_TYPE, 16}, {VAR_SUBSTITUTE_HIT_FLAG, 1}}, {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Begin();
    // The stages are raised directly on the creature, which leaves no stat command in the log to
    // be counted later.
    if (c.attackStages) BattleVren_RaiseStatStage(V(LEAD), 1, c.attackStages);
    Give(LEAD, c.row);
    BattleEventVar_Push();
    BattleEventVar_SetValue(VAR_ATTACKER_ID, FOE);
    BattleEventVar_SetValue(VAR_DEFENDER_ID, LEAD);
    for (auto [id, v] : c.vars) BattleEventVar_SetValue(id, v);
    BattleEvent_CallHandlers(F(), EVENT_DAMAGE_REACTION_1);
    BattleEventVar_Pop();
    // The order matters here: Weak Armor has to lower Defense first and then raise Speed.
    EXPECT_EQ(Changes(), c.want);
  }
  // Steadfast on a flinch; Moxie for each fainted target.
  Begin();
  Give(LEAD, STEADFAST);
  effectlog::Raise(F(), EVENT_MOVE_EXECUTE_FAIL, {{VAR_VREN_ID, LEAD}, {VAR_FAIL_CAUSE, 5}}, {}, {});
  // Two failures with different causes are raised and one change is expected, so Steadfast looks
  // at the cause instead of answering each failed move.
  effectlog::Raise(F(), EVENT_MOVE_EXECUTE_FAIL, {{VAR_VREN_ID, LEAD}, {VAR_FAIL_CAUSE, 6}}, {}, {});
  EXPECT_EQ(Changes(), (std::vector<Change>{{5, 1, {LEAD}, true}}));
  Begin();
  Give(LEAD, MOXIE);
  effectlog::Raise(F(), EVENT_DAMAGE_PROCESS_END_HIT_2, {{VAR_ATTACKER_ID, LEAD}, {VAR_TARGET_COUNT, 1}, {VAR_TARGET_ID_1, FOE}}, {}, {});
  EXPECT_TRUE(Changes().empty()) << "the target stands";
  // The hit points are written directly, so none of the other steps of fainting run; the same
  // event is then raised again with just this difference.
  V(FOE)->hp = 0;
  effectlog::Raise(F(), EVENT_DAMAGE_PROCESS_END_HIT_2, {{VAR_ATTACKER_ID, LEAD}, {VAR_TARGET_COUNT, 1}, {VAR_TARGET_ID_1, FOE}}, {}, {});
  EXPECT_EQ(Changes(), (std::vector<Change>{{1, 1, {LEAD}, true}}));
}

// Moody's picks are random, so the test checks what holds for any pick: how many changes there
// are, their size and order, and that they differ.
TEST_F(StatAbilities, SpeedBoostWaitsForAnActionAndMoodyPicksWithinWhatCanMove) {
  Give(LEAD, SPEED_BOOST);
  effectlog::Raise(F(), EVENT_TURN_CHECK, {{VAR_VREN_ID, LEAD}}, {}, {});
  EXPECT_TRUE(Changes().empty()) << "the turn it came in";
  // The flag is set by hand since no real turn is run. It is the one difference between the raise
  // that did nothing and this one.
  BattleVren_SetConditionFlag(V(LEAD), CONDFLAG_ACTED);
  effectlog::Raise(F(), EVENT_TURN_CHECK, {{VAR_VREN_ID, LEAD}}, {}, {});
  EXPECT_EQ(Changes(), (std::vector<Change>{{5, 1, {LEAD}, true}}));

  // Every stat at +6: a lowering only; at -6: a raise only; in between a
  // raise of one stat and a lowering of another.
  for (int kind = 0; kind < 3; kind++) {
    SCOPED_TRACE(kind);
    Begin();
    for (u32 k = 1; k <= 7; k++) {
      if (kind == 0) BattleVren_RaiseStatStage(V(LEAD), k, 6);
      if (kind == 1) BattleVren_LowerStatStage(V(LEAD), k, 6);
    }
    Give(LEAD, MOODY);
    effectlog::Raise(F(), EVENT_TURN_CHECK, {{VAR_VREN_ID, LEAD}}, {}, {});
    const std::vector<Change> got = Changes();
    if (kind == 0) {
      ASSERT_EQ(got.size(), 1u);
      EXPECT_EQ(got[0].stages, -1);
    } else if (kind == 1) {
      ASSERT_EQ(got.size(), 1u);
      EXPECT_EQ(got[0].stages, 2);
    } else {
      ASSERT_EQ(got.size(), 2u);
      // The raise of two stages comes first and the lowering of one second.
      EXPECT_EQ(got[0].stages, 2);
      EXPECT_EQ(got[1].stages, -1);
      // A stat picked for both would end up one stage higher overall, which is why the two must
      // differ.
      EXPECT_NE(got[0].stat, got[1].stat);
    }
    // One pop-up covers the whole effect, even when two stat changes follow from it.
    EXPECT_EQ(Of<BtlHandlerWorkHeader>(EFFCMD_ABILITY_POPUP_ADD).size(), 1u);
  }
}

} // namespace btl_ability_stat_test

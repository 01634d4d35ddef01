// Sky Drop through real turns (the lift, the set-down with its damage, a
// flying target set down unharmed, a carried creature that faints before
// the release), the grab's refusals, the release turn's target and checks;
// Telekinesis' immunities; Smack Down on floating, lifted and carried
// creatures; Thunder and Blizzard under the weather.
#include <gtest/gtest.h>

#include "move_battle_rig.h"
#include "move_combo_rig.h"

#include "m2/btl_calc.h"
#include "m2/btl_condition.h"
#include "m2/btl_event_id.h"
#include "m2/btl_event_var.h"
#include "m2/btl_svflow_services.h"

namespace btl_move_sky_test {

using namespace movecombo;

// The ROW_ values become move ids through RowMove or a binding, whereas HIT and STATUS_MOVE are
// move ids already. NONE is the creature id that stands for nobody.
enum : u32 {
  ROW_THUNDER = 195, ROW_BLIZZARD = 196, ROW_SMACK_DOWN = 237, ROW_TELEKINESIS = 244, ROW_SKY_DROP = 245,
  ROW_THUNDER_2 = 247,
  MSG_LIFTED = 1118, MSG_SET_DOWN = 1125, MSG_PROTECTED = 523, MSG_SMACKED_DOWN = 1128,
  HIT = 280, STATUS_MOVE = 282, NONE = 31, BURN = 4,
  ROW_FLY = 46, TWO_TURN = 33,  // the kit's move with the two-turn flag
};

// A creature that carries nobody has NONE as its Sky Drop target, not 0, since 0 is a valid
// creature id.
bool Carrying(BattleVren *v) { return BtlFlow_GetSkyDropTarget(v) != NONE; }
bool InAir(BattleVren *v) { return GetAdditionalConditionFlag(v, CONDFLAG_IN_AIR); }

// Runs whole turns, so the lift, the release and the other creatures' actions come in the order of
// real play.
class SkyDropBattle : public ComboBattle {
 protected:
  u16 SkyDrop() { return RowMove(ROW_SKY_DROP); }
};

// The flying target is lifted like any other and only the damage of the release passes it by, so
// the first turn's checks are the same for both runs.
TEST_F(SkyDropBattle, TheTargetIsCarriedForATurnThenSetDownWithTheHit) {
  for (bool flying : {false, true}) {
    SCOPED_TRACE(flying ? "a flying target: set down unharmed" : "a plain target");
    // The lead's speed of 50 against 10 makes the lift come first; a faster foe would get its hit
    // in before being carried.
    Make(BTL_STYLE_SINGLE, {{{SkyDrop()}, 20, 64, 50}}, {{{HIT}, 20, 64, 10}});
    if (flying) ChangeVoskType(V(FOE), VoskTypePair_MakeMonotype(BTL_TYPE_FLYING));
    // The last number of each action is the position aimed at: 0 is the lead's and 1 the foe's,
    // with 2 and 3 for the partners in a double battle.
    Turn({{LEAD, SkyDrop(), 1}, {FOE, HIT, 0}});
    EXPECT_TRUE(Said(MSG_LIFTED));
    EXPECT_EQ(BtlFlow_GetSkyDropTarget(V(LEAD)), FOE);
    EXPECT_TRUE(CheckCondition(V(FOE), COND_SKY_DROP));
    EXPECT_TRUE(InAir(V(LEAD)) && InAir(V(FOE)));
    EXPECT_TRUE(BtlServerFlow_IsSkyDropAttacker(flow_, LEAD));
    EXPECT_TRUE(BtlServerFlow_IsInSkyDrop(flow_, FOE));
    EXPECT_EQ(Hp(LEAD), 64u) << "the carried foe did not act";
    EXPECT_EQ(Hp(FOE), 64u) << "no hit on the charge turn";

    // The lead chooses the same move again, and the second use is the release.
    Turn({{LEAD, SkyDrop(), 1}, {FOE, HIT, 0}});
    EXPECT_TRUE(Said(MSG_SET_DOWN));
    // The plain target must have lost HP and the flying one must still have all 64.
    EXPECT_EQ(Hp(FOE) < 64u, !flying);
    EXPECT_FALSE(Carrying(V(LEAD)));
    EXPECT_FALSE(CheckCondition(V(FOE), COND_SKY_DROP));
    EXPECT_FALSE(InAir(V(LEAD)) || InAir(V(FOE)));
  }
}

// A double battle is needed, because only there is another foe left standing whom the release
// could strike by mistake.
TEST_F(SkyDropBattle, ACarriedCreatureThatFaintsLeavesTheReleaseTurnFailingAndTheUserFree) {
  Make(BTL_STYLE_DOUBLE, {{{SkyDrop()}, 20, 64, 50}, {{STATUS_MOVE}, 20, 64, 40}},
       {{{STATUS_MOVE}, 20, 1, 10}, {{STATUS_MOVE}, 20, 64, 5}});
  // The foe has 1 HP, so the burn is enough to make it faint.
  SetMoveCondition(V(FOE), BURN, 1);  // it faints at the turn's end, carried
  Turn({{LEAD, SkyDrop(), 1}, {PARTNER, STATUS_MOVE, 0}, {FOE, STATUS_MOVE, 0}, {FOE_PARTNER, STATUS_MOVE, 0}});
  ASSERT_TRUE(IsFainted(V(FOE)));
  ASSERT_EQ(BtlFlow_GetSkyDropTarget(V(LEAD)), FOE) << "the faint leaves the carrier's count";
  // Taken after the first turn, so that only the release turn is measured.
  const u32 partnerHp = Hp(FOE_PARTNER);
  // The fainted foe is given no action. The lead still chooses Sky Drop, since it goes on naming
  // the foe as its target.
  Turn({{LEAD, SkyDrop(), 1}, {PARTNER, STATUS_MOVE, 0}, {FOE_PARTNER, STATUS_MOVE, 0}});
  EXPECT_FALSE(Carrying(V(LEAD)));
  EXPECT_FALSE(InAir(V(LEAD)));
  // The failed release has to end the charge as well, or the lead would stay bound to the move
  // with nobody to release.
  EXPECT_FALSE(CheckCondition(V(LEAD), COND_CHARGING));
  EXPECT_EQ(Hp(FOE_PARTNER), partnerHp) << "the failed release strikes no one else";
}

// Position 2 is the partner's. The refusal comes before anything is set, so neither the carrying
// nor the charge may be left over.
TEST_F(SkyDropBattle, SkyDropOnThePartnerFailsAtTheChargeCheck) {
  Make(BTL_STYLE_DOUBLE, {{{SkyDrop()}, 20, 64, 50}, {{STATUS_MOVE}, 20, 64, 40}},
       {{{STATUS_MOVE}}, {{STATUS_MOVE}}});
  Turn({{LEAD, SkyDrop(), 2}, {PARTNER, STATUS_MOVE, 1}, {FOE, STATUS_MOVE, 0}, {FOE_PARTNER, STATUS_MOVE, 0}});
  EXPECT_FALSE(Said(MSG_LIFTED));
  EXPECT_FALSE(Carrying(V(LEAD)));
  EXPECT_FALSE(CheckCondition(V(PARTNER), COND_SKY_DROP));
  EXPECT_FALSE(CheckCondition(V(LEAD), COND_CHARGING));
}

TEST_F(SkyDropBattle, TelekinesisLiftsItsTargetWithItsOwnMessage) {
  const u16 telekinesis = RowMove(ROW_TELEKINESIS);
  Make(BTL_STYLE_SINGLE, {{{telekinesis}, 20, 64, 50}}, {{{STATUS_MOVE}, 20, 64, 10}});
  Turn({{LEAD, telekinesis, 1}, {FOE, STATUS_MOVE, 0}});
  EXPECT_TRUE(CheckCondition(V(FOE), COND_TELEKINESIS));
  EXPECT_TRUE(Said(1140));
  EXPECT_TRUE(BtlServerFlow_IsFloating(flow_, FOE));
}

// The foe's speed of 50 puts it in the air before the lead acts. With 400 HP it is expected to
// survive the hit, so its state can still be read afterwards.
TEST_F(SkyDropBattle, SmackDownReachesACreatureFlyingUpAndCutsItsMoveShort) {
  moverig::RowBindings rows;
  // RowMove gives each row's own move; Fly's row is bound to a chosen move instead, as it needs
  // one that takes two turns.
  const u16 fly = (u16)rows.Bind(ROW_FLY, TWO_TURN), smackDown = RowMove(ROW_SMACK_DOWN);
  Make(BTL_STYLE_SINGLE, {{{smackDown}, 20, 64, 10}}, {{{fly}, 20, 400, 50}});
  Turn({{LEAD, smackDown, 1}, {FOE, fly, 0}});
  EXPECT_LT(Hp(FOE), 400u) << "reached in the air";
  EXPECT_FALSE(InAir(V(FOE)));
  EXPECT_FALSE(CheckCondition(V(FOE), COND_CHARGING));
  u32 shown = 0;
  for (u32 m : Messages()) shown += m == MSG_SMACKED_DOWN;
  EXPECT_EQ(shown, 1u);
}

// Raises the events of these moves one at a time, which allows states that would take long to
// reach by playing turns.
class SkyRules : public moverules::MoveRig {
 protected:
  // A fresh battle for the next case of a table.
  void Fresh() {
    Start({{1, 40}}, {{3, 40}});
    // The list of popped effects is shared between cases, so what the last one left would be
    // counted in the next.
    effectlog::Popped().clear();
  }
  // Holds what the charge event gave back: whether the grab failed, whether the target held it
  // off, and whether the target is now carried.
  struct Grab {
    s32 fail, held, carried;
  };
  // Raises the start of the charge turn with all three answers at 0, so a 1 was set by a handler.
  // The third answer, carried, travels in the general flag. They are copied into the result before
  // the pop drops them.
  Grab Lift(u32 target) {
    BattleEventVar_Push();
    BattleEventVar_SetValue(VAR_ATTACKER_ID, LEAD);
    BattleEventVar_SetRewriteOnceValue(VAR_TARGET_ID_1, (s32)target);
    BattleEventVar_SetRewriteOnceValue(VAR_FAIL_FLAG, 0);
    BattleEventVar_SetRewriteOnceValue(VAR_GENERAL_FLAG, 0);
    BattleEventVar_SetRewriteOnceValue(VAR_CHARGE_TARGET_HELD, 0);
    BattleEvent_CallHandlers(F(), EVENT_CHARGE_START);
    const Grab g{BattleEventVar_GetValue(VAR_FAIL_FLAG), BattleEventVar_GetValue(VAR_CHARGE_TARGET_HELD),
                 BattleEventVar_GetValue(VAR_GENERAL_FLAG)};
    BattleEventVar_Pop();
    return g;
  }
  // Looks at message commands only, 90 to 92, and stops at the first match, so it tells whether a
  // message was queued but not how often.
  bool Said(u32 msg) {
    for (const flowrig::Cmd &c : Cmds())
      if (c.cmd >= 90 && c.cmd <= 92 && c.msg == msg) return true;
    return false;
  }
  // The flag starts at 0, and a 1 coming back means that the move has no effect on the defender.
  s32 NoEffect(u32 attacker, u32 defender) {
    return Raise(EVENT_NO_EFFECT_CHECK_1, {{VAR_ATTACKER_ID, (s32)attacker}, {VAR_DEFENDER_ID, (s32)defender},
                                          {VAR_NO_EFFECT_FLAG, 0}},
                 {VAR_NO_EFFECT_FLAG})[0];
  }
};

// A substitute and being underground fail without a word. Protection also sets held and queues
// message 523. In each refusal the target must be left without the Sky Drop condition.
TEST_F(SkyRules, TheGrabIsRefusedSilentlyOrWithTheProtectionsMessage) {
  struct Case {
    const char *what;
    void (*set)(BattleVren *);
    Grab want;
    bool protectedMessage;
  } cases[] = {
      {"free", [](BattleVren *) {}, {0, 0, 1}, false},
      {"behind a substitute", [](BattleVren *v) { BattleVren_SetSubstituteHP(v, 10); }, {1, 0, 0}, false},
      {"underground", [](BattleVren *v) { BattleVren_SetConditionFlag(v, CONDFLAG_UNDERGROUND); }, {1, 0, 0}, false},
      {"protected", [](BattleVren *v) { BattleVren_SetTurnFlag(v, TURNFLAG_PROTECTED); }, {1, 1, 0}, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    Use(LEAD, ROW_SKY_DROP);
    c.set(V(FOE));
    // Drops the commands queued by the setup, so the messages checked below come from the grab
    // alone.
    Clear();
    const Grab g = Lift(FOE);
    EXPECT_EQ(g.fail, c.want.fail);
    EXPECT_EQ(g.held, c.want.held);
    EXPECT_EQ(g.carried, c.want.carried);
    EXPECT_EQ(Said(MSG_PROTECTED), c.protectedMessage);
    EXPECT_EQ(Said(MSG_LIFTED), c.want.carried == 1);
    EXPECT_EQ(CheckCondition(V(FOE), COND_SKY_DROP), c.want.carried == 1);
  }
}

TEST_F(SkyRules, TheReleaseTurnAimsAtTheCarriedCreatureAndFailsWhenItIsGone) {
  Use(LEAD, ROW_SKY_DROP);
  ASSERT_EQ(Lift(FOE).carried, 1);
  // The defender goes in as NONE, so any other id coming back was written by the handler.
  const auto aim = [&] {
    BattleEventVar_Push();
    BattleEventVar_SetValue(VAR_ATTACKER_ID, LEAD);
    BattleEventVar_SetRewriteOnceValue(VAR_DEFENDER_ID, NONE);
    BattleEvent_CallHandlers(F(), EVENT_DECIDE_MOVE_TARGET);
    const s32 out = BattleEventVar_GetValue(VAR_DEFENDER_ID);
    BattleEventVar_Pop();
    return out;
  };
  EXPECT_EQ(aim(), (s32)NONE) << "a single battle has one target";
  // Changing the style in the middle of the battle lets the same grab be asked about under both
  // rules.
  setup_->battleStyle = BTL_STYLE_DOUBLE;
  EXPECT_EQ(aim(), (s32)FOE);
  const auto failCause = [&] {
    return Raise(EVENT_CHECK_MOVE_FAIL, {{VAR_VREN_ID, LEAD}, {VAR_FAIL_CAUSE, 0}}, {VAR_FAIL_CAUSE})[0];
  };
  EXPECT_EQ(failCause(), 0);
  // Taking the foe off the position table makes it leave the battle while the lead still names it
  // as carried.
  BtlPosVosk_RemoveVren(&F()->posTable, FOE);
  EXPECT_EQ(failCause(), 26) << "the carried creature left the battle";
  Clear();
  // The release reports failure but still has to undo the carrying on both sides; otherwise the
  // lead would keep a target that is gone.
  EXPECT_EQ(Raise(EVENT_CHARGE_RELEASE, {{VAR_ATTACKER_ID, LEAD}, {VAR_FAIL_FLAG, 0}}, {VAR_FAIL_FLAG})[0], 1);
  EXPECT_FALSE(Carrying(V(LEAD))) << "released all the same";
  EXPECT_FALSE(CheckCondition(V(FOE), COND_SKY_DROP));
  EXPECT_FALSE(Said(MSG_SET_DOWN)) << "no longer in battle: not shown again";
  // The release above already let go of the foe, so this one finds nobody and fails as well.
  EXPECT_EQ(Raise(EVENT_CHARGE_RELEASE, {{VAR_ATTACKER_ID, LEAD}, {VAR_FAIL_FLAG, 0}}, {VAR_FAIL_FLAG})[0], 1)
      << "carrying nobody";
}

TEST_F(SkyRules, SkyDropDoesNotAffectAFlyingTarget) {
  Use(LEAD, ROW_SKY_DROP);
  EXPECT_EQ(NoEffect(LEAD, FOE), 0);
  // Flying is only the second of two types here, so the check must look at both.
  ChangeVoskType(V(FOE), VoskTypePair_Make(BTL_TYPE_NORMAL, BTL_TYPE_FLYING));
  EXPECT_EQ(NoEffect(LEAD, FOE), 1);
  EXPECT_EQ(NoEffect(FOE, LEAD), 0) << "not its owner's move";
}

// Species 3 is the plain one. The refusals fall into two kinds, the species itself and a condition
// holding the target down, and each row has just one of them.
TEST_F(SkyRules, TelekinesisFailsOnItsTwoSpeciesAndOnGroundedOrRootedTargets) {
  struct Case {
    const char *what;
    u32 species, condition;
    s32 noEffect;
  } cases[] = {
      {"a plain target", 3, 0, 0},     {"species 50", 50, 0, 1},          {"species 51", 51, 0, 1},
      {"smacked down", 3, COND_SMACKED_DOWN, 1}, {"rooted", 3, COND_INGRAIN, 1},
  };
  Use(LEAD, ROW_TELEKINESIS);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    V(FOE)->species = (u16)c.species;
    // Each case sets its own condition and writes 0 to the other, which clears what the case
    // before left. With condition 0 both are cleared.
    for (u32 cond : {COND_SMACKED_DOWN, COND_INGRAIN}) SetMoveCondition(V(FOE), cond, cond == c.condition ? 1 : 0);
    EXPECT_EQ(NoEffect(LEAD, FOE), c.noEffect);
  }
  // Its condition and message are its own.
  const s32 at = (s32)((u8 *)&F()->handlerString - (u8 *)F());
  // Emptied first, so the id and argument read below were written by this event.
  BattleHandler_StrClear(&F()->handlerString);
  // The handler writes its message into the flow's string. It finds it by the byte offset from the
  // start of the flow, since an event variable holds a number and not a pointer.
  EXPECT_EQ(Raise(EVENT_DECIDE_SPECIAL_MOVE_CONDITION,
                  {{VAR_ATTACKER_ID, LEAD}, {VAR_DEFENDER_ID, FOE}, {VAR_WORK_ADDRESS, at}, {VAR_CONDITION_ID, 0}},
                  {VAR_CONDITION_ID})[0],
            (s32)COND_TELEKINESIS);
  EXPECT_EQ(F()->handlerString.id, 1140);
  EXPECT_EQ(F()->handlerString.args[0], (u32)FOE);
}

// Grounding and cutting short are separate results. Magnet Rise alone gives the first, being in
// the air alone the second, and the row with both gives both but still a single message.
TEST_F(SkyRules, SmackDownGroundsAFloaterCutsShortAMoveInTheAirAndSparesASkyDrop) {
  struct Case {
    const char *what;
    bool magnetRise, telekinesis, inAir, sky;
    bool grounded, cancelled;
  } cases[] = {
      {"on the ground", false, false, false, false, false, false},
      {"magnet rise", true, false, false, false, true, false},
      {"telekinesis", false, true, false, false, true, false},
      {"flying up", false, false, true, false, false, true},
      {"floating and flying up", true, false, true, false, true, true},
      {"carried by sky drop", false, false, true, true, false, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    if (c.magnetRise) SetMoveCondition(V(FOE), COND_MAGNET_RISE, MakeConditionPermanent());
    if (c.telekinesis) SetMoveCondition(V(FOE), COND_TELEKINESIS, MakeConditionPermanent());
    if (c.sky) {
      BOOL shown = FALSE;
      // The lift is started directly, so the test does not depend on the Sky Drop move's own
      // handlers.
      ASSERT_TRUE(BtlServerFlow_StartSkyDrop(F(), LEAD, FOE, &shown));
      Use(LEAD, ROW_SMACK_DOWN);
      Use(FOE, ROW_SMACK_DOWN);
      effectlog::Popped().clear();
      // Both creatures have the move in place and each strikes the other, which covers the carrier
      // as well as the carried one.
      for (auto [user, target] : {std::pair<u32, u32>{LEAD, FOE}, {FOE, LEAD}})
        Raise(EVENT_DAMAGE_PROCESS_END_HIT_REAL,
              {{VAR_ATTACKER_ID, (s32)user}, {VAR_TARGET_COUNT, 1}, {VAR_TARGET_ID_1, (s32)target}});
      EXPECT_TRUE(effectlog::Popped().empty()) << "neither side of a sky drop";
      // The checks below expect nobody in the air, which does not hold during a Sky Drop.
      continue;
    }
    if (c.inAir) {
      // The air flag and the charge together imitate a creature in the middle of a flying move;
      // both must be gone after the hit.
      BattleVren_SetConditionFlag(V(FOE), CONDFLAG_IN_AIR);
      SetMoveCondition(V(FOE), COND_CHARGING, AddTurnCondition(2, 45));
    }
    Use(LEAD, ROW_SMACK_DOWN);
    Clear();
    Raise(EVENT_DAMAGE_PROCESS_END_HIT_REAL, {{VAR_ATTACKER_ID, LEAD}, {VAR_TARGET_COUNT, 1}, {VAR_TARGET_ID_1, FOE}});
    EXPECT_EQ(CheckCondition(V(FOE), COND_SMACKED_DOWN), c.grounded);
    EXPECT_FALSE(CheckCondition(V(FOE), COND_MAGNET_RISE));
    EXPECT_FALSE(CheckCondition(V(FOE), COND_TELEKINESIS));
    EXPECT_FALSE(InAir(V(FOE)));
    EXPECT_EQ(CheckCondition(V(FOE), COND_CHARGING), c.inAir && !c.cancelled);
    u32 shown = 0;
    for (const flowrig::Cmd &cmd : Cmds()) shown += cmd.cmd >= 90 && cmd.cmd <= 92 && cmd.msg == MSG_SMACKED_DOWN;
    EXPECT_EQ(shown, c.grounded || c.cancelled ? 1u : 0u) << "its message once";
  }
}

// Rain makes both Thunder rows sure to hit and hail does so for Blizzard, with the accuracy number
// left at 70. Sunshine works on the number itself and lowers Thunder's from 70 to 50.
TEST_F(SkyRules, ThunderAndBlizzardFollowTheWeatherAndThunderReachesTheSky) {
  struct Case {
    const char *what;
    u32 row, weather;
    s32 sure, accuracy;
  } cases[] = {
      {"thunder, clear", ROW_THUNDER, 0, 0, 70},
      {"thunder in rain", ROW_THUNDER, BTL_WEATHER_RAIN, 1, 70},
      {"thunder in sunshine", ROW_THUNDER, BTL_WEATHER_SUN, 0, 50},
      {"the other thunder row in rain", ROW_THUNDER_2, BTL_WEATHER_RAIN, 1, 70},
      {"thunder in hail", ROW_THUNDER, BTL_WEATHER_HAIL, 0, 70},
      {"blizzard in hail", ROW_BLIZZARD, BTL_WEATHER_HAIL, 1, 70},
      {"blizzard in rain", ROW_BLIZZARD, BTL_WEATHER_RAIN, 0, 70},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    Use(LEAD, c.row);
    FieldStatusSetWeather(c.weather, 5);
    EXPECT_EQ(Raise(EVENT_CHECK_ALWAYS_HIT, {{VAR_ATTACKER_ID, LEAD}, {VAR_GENERAL_FLAG, 0}}, {VAR_GENERAL_FLAG})[0], c.sure);
    EXPECT_EQ(Raise(EVENT_GET_MOVE_ACCURACY, {{VAR_ATTACKER_ID, LEAD}, {VAR_DEFENDER_ID, FOE}, {VAR_MOVE_ACCURACY, 70}},
                    {VAR_MOVE_ACCURACY})[0],
              c.accuracy);
    // The avoid flag starts at 1, a target out of reach. Thunder has to clear it for one in the
    // air in any weather, while Blizzard leaves it alone.
    const s32 avoid = Raise(EVENT_CHECK_SEMI_INVULN_AVOID,
                            {{VAR_ATTACKER_ID, LEAD}, {VAR_DEFENDER_ID, FOE}, {VAR_SEMI_INVULN_FLAG, CONDFLAG_IN_AIR}, {VAR_AVOID_FLAG, 1}},
                            {VAR_AVOID_FLAG})[0];
    EXPECT_EQ(avoid, c.row == ROW_BLIZZARD ? 1 : 0);
  }
  Use(LEAD, ROW_SMACK_DOWN);
  // The same question with the target underground: the flag must stay at 1, so the move can't
  // simply clear it for every hidden target.
  EXPECT_EQ(Raise(EVENT_CHECK_SEMI_INVULN_AVOID,
                  {{VAR_ATTACKER_ID, LEAD}, {VAR_DEFENDER_ID, FOE}, {VAR_SEMI_INVULN_FLAG, CONDFLAG_UNDERGROUND}, {VAR_AVOID_FLAG, 1}},
                  {VAR_AVOID_FLAG})[0],
            1)
      << "smack down reaches only the sky";
}

} // namespace btl_move_sky_test

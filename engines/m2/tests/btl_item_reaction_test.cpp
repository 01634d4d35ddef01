// Reactive and switching items: the helmet and the barb only on a direct
// contact hit (the barb only to an empty hand), the balloon popped by any
// hit and silent under gravity, the card and the button only for an
// ordinary hit with a reserve (one button an action), the bulb and the
// battery on their type while the stat can rise, the bell's share of the
// damage dealt (at least 1), the knot only with a cause creature, the
// target outside the AI's estimate; the helmet and the bell through a real
// turn.
#include "ability_battle_rig.h"
#include "item_battle_rig.h"

#include "m2/btl_calc.h"
#include "m2/btl_condition.h"
#include "m2/btl_field.h"
#include "m2/btl_svflow_services.h"

namespace btl_item_reaction_test {

using namespace itemrig;

// The items are rows of the kit's table, and the MSG_ numbers are what Said counts. CONTACT and
// NO_CONTACT are moves that differ in the flag the helmet and the barb ask about.
enum : u32 {
  SHELL_BELL = 102, DESTINY_KNOT = 111, STICKY_BARB = 116, ROCKY_HELMET = 146, AIR_BALLOON = 147, RED_CARD = 148,
  RING_TARGET = 149, ABSORB_BULB = 151, CELL_BATTERY = 152, EJECT_BUTTON = 153,
  CONTACT = 32,     // the kit's move 32: flag bit 0
  NO_CONTACT = 6,
  MSG_HELMET = 424, MSG_BALLOON_IN = 408, MSG_BALLOON_POPPED = 411, MSG_RED_CARD = 417, MSG_EJECT = 414,
  MSG_HEALED = 914, MSG_KNOT = 330, MSG_BARB = 1038,
  P_HP = 160, P_MAX_HP = 161,
};

class ReactionItems : public ItemRig {
 protected:
  // A hit of `move` on the defender, as the damage reactions see it.
  void Hit(u32 attacker, u32 defender, u32 move, bool substitute = false, u32 type = 1) {
    // The event is raised for no particular creature; handlers find their part through the
    // attacker and defender variables. The default type 1 is neither the bulb's 10 nor the
    // battery's 12.
    Raise(EVENT_DAMAGE_REACTION_1, BTL_VREN_NONE,
          {{VAR_ATTACKER_ID, (s32)attacker}, {VAR_DEFENDER_ID, (s32)defender}, {VAR_MOVE_ID, (s32)move},
           {VAR_SUBSTITUTE_HIT_FLAG, substitute ? 1 : 0}, {VAR_MOVE_TYPE, (s32)type}});
  }
  // The end of a damage process: the attacker, the creatures struck, the damage summed.
  void HitEnd(u32 event, u32 attacker, std::vector<u32> targets, s32 damage, s32 kind = 0) {
    // This frame is built by hand because the number of targets varies. They fill consecutive
    // variables from VAR_TARGET_ID_1, and the count tells handlers how many of those are valid.
    // Kind 0 is an ordinary hit and 1 a delayed one; the damage is the sum over all the targets.
    BattleEventVar_Push();
    BattleEventVar_SetValue(VAR_ATTACKER_ID, (s32)attacker);
    BattleEventVar_SetValue(VAR_TARGET_COUNT, (s32)targets.size());
    for (size_t i = 0; i < targets.size(); i++) BattleEventVar_SetValue(VAR_TARGET_ID_1 + (u32)i, (s32)targets[i]);
    BattleEventVar_SetValue(VAR_DAMAGE, damage);
    BattleEventVar_SetValue(VAR_DAMAGE_SOURCE_KIND, kind);
    BattleEvent_CallHandlers(F(), event);
    BattleEventVar_Pop();
  }
  u32 HP(u32 id) { return (u32)GetBattleVrenStat(V(id), BVAL_HP); }
  u32 MaxHP(u32 id) { return (u32)GetBattleVrenStat(V(id), BVAL_MAX_HP); }
  // Two creatures a side, so each has one in reserve.
  void BeginWithReserves() {
    Start({{1, 40}, {2, 40}}, {{3, 40}, {4, 40}});
    // Starting the battle leaves commands of its own in the log. They are dropped so that a later
    // Popped finds just what the case caused.
    effectlog::Popped().clear();
  }
};

TEST_F(ReactionItems, TheHelmetAndTheBarbAnswerOnlyADirectContactHit) {
  // The foe attacks and the lead holds the item in every case. foeHolds matters for the barb,
  // which needs an empty hand to move to.
  struct Case {
    const char *what;
    u32 row, move;
    bool substitute, foeHolds, acts;
  } cases[] = {
      {"helmet, contact", ROCKY_HELMET, CONTACT, false, false, true},
      {"helmet, no contact", ROCKY_HELMET, NO_CONTACT, false, false, false},
      {"helmet, on the substitute", ROCKY_HELMET, CONTACT, true, false, false},
      {"barb, contact, an empty hand", STICKY_BARB, CONTACT, false, false, true},
      {"barb, contact, the attacker holds an item", STICKY_BARB, CONTACT, false, true, false},
      {"barb, no contact", STICKY_BARB, NO_CONTACT, false, false, false},
      {"barb, on the substitute", STICKY_BARB, CONTACT, true, false, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Begin();
    Hold(LEAD, c.row);
    // The bell is put in the foe's hand without being registered, so it fills the hand and can't
    // heal the foe during the hit.
    if (c.foeHolds) SetItem(V(FOE), RowItem(SHELL_BELL));
    const u32 before = HP(FOE);
    Clear();
    Hit(FOE, LEAD, c.move, c.substitute);
    if (c.row == ROCKY_HELMET) {
      // The share is taken from the attacker's maximum and not from the damage or the holder's HP,
      // with the fraction dropped.
      EXPECT_EQ(before - HP(FOE), c.acts ? MaxHP(FOE) / 6 : 0u) << "a sixth of the attacker's maximum HP";
      EXPECT_EQ(Said(MSG_HELMET), c.acts ? 1u : 0u);
    } else {
      // Three outcomes for the attacker's hand: it receives the barb, keeps the bell it had, or
      // stays empty, which reads as 0. The next check makes sure that the barb is moved and not
      // copied.
      EXPECT_EQ(GetBattleVrenHeldItem(V(FOE)), c.acts ? RowItem(STICKY_BARB) : c.foeHolds ? RowItem(SHELL_BELL) : 0);
      EXPECT_EQ(GetBattleVrenHeldItem(V(LEAD)), c.acts ? 0 : RowItem(STICKY_BARB));
      EXPECT_EQ(HP(FOE), before) << "the barb moves without hurting";
    }
  }
}

TEST_F(ReactionItems, TheBarbCostsItsHolderAShareEachTurnWithItsEffect) {
  Hold(LEAD, STICKY_BARB);
  // A maximum of 100 isn't divisible by 8, so the rounding shows: 12.5 becomes 12 and 88 HP
  // remain.
  SetParty(V(LEAD), P_MAX_HP, 100);
  SetParty(V(LEAD), P_HP, 100);
  Raise(EVENT_TURN_CHECK, LEAD);
  EXPECT_EQ(HP(LEAD), 88u) << "100 / 8, the integer part";
  EXPECT_EQ(Said(MSG_BARB), 1u);
  const auto hits = Popped<BtlEffDamage>(EFFCMD_DAMAGE);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].effect, 607);
  EXPECT_EQ(hits[0].effectTo, 6u);
  Raise(EVENT_TURN_CHECK, FOE);
  EXPECT_EQ(HP(LEAD), 88u) << "another creature's turn check";
}

TEST_F(ReactionItems, TheBalloonFloatsItsHolderUntilAnyHitPopsIt) {
  for (bool gravity : {false, true}) {
    SCOPED_TRACE(gravity ? "under gravity" : "no gravity");
    Begin();
    // Gravity has to be in force before the entry event, because that is where the balloon decides
    // whether to announce itself.
    if (gravity) FieldStatusAddEffect(FIELD_GRAVITY, MakeConditionPermanent());
    Hold(LEAD, AIR_BALLOON);
    Raise(EVENT_MEMBER_IN, LEAD);
    EXPECT_EQ(Said(MSG_BALLOON_IN), gravity ? 0u : 1u);
  }
  Begin();
  Hold(LEAD, AIR_BALLOON);
  // The flag goes in as 0, and the last list names the variable to read back, so a 1 can only have
  // come from a handler.
  const auto floating = effectlog::Raise(F(), EVENT_CHECK_FLOATING, {{VAR_VREN_ID, (s32)LEAD}, {VAR_GENERAL_FLAG, 0}},
                                         {}, {VAR_GENERAL_FLAG});
  EXPECT_EQ(floating[0], 1);
  Clear();
  // Neither contact nor a hit on the holder itself is needed, unlike for the helmet: this move
  // makes no contact and strikes the substitute.
  Hit(FOE, LEAD, NO_CONTACT, true);
  EXPECT_EQ(GetBattleVrenHeldItem(V(LEAD)), 0) << "a hit on the substitute pops it too";
  // Popping clears the held item without recording it as consumed, whereas an eaten item such as
  // the card can be found through that record.
  EXPECT_EQ(GetConsumedItem(V(LEAD)), 0) << "lost, not consumed";
  EXPECT_EQ(Said(MSG_BALLOON_POPPED), 1u);
}

TEST_F(ReactionItems, TheRedCardSendsTheAttackerOutOnlyForAnOrdinaryHitWithAReserve) {
  // Each refused case lacks a single condition, a reserve, an ordinary damage process or being
  // struck, so it shows that this condition alone is enough to stop the card.
  struct Case {
    const char *what;
    bool reserves, struck;
    s32 kind;
    bool acts;
  } cases[] = {
      {"struck, the attacker has a reserve", true, true, 0, true},
      {"the attacker has none", false, true, 0, false},
      {"a delayed damage process", true, true, 1, false},
      {"the holder not struck", true, false, 0, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    if (c.reserves) BeginWithReserves(); else Begin();
    Hold(LEAD, RED_CARD);
    Clear();
    // For the case where the holder is not struck, the foe is listed as its own target, which
    // keeps the target count at 1 and leaves the lead out.
    HitEnd(EVENT_DAMAGE_PROCESS_END_HIT_2, FOE, {c.struck ? LEAD : FOE}, 10, c.kind);
    EXPECT_EQ(Eaten(LEAD, RED_CARD), c.acts);
    EXPECT_EQ(Said(MSG_RED_CARD), c.acts ? 1u : 0u);
    const auto forced = Popped<BtlEffForceSwitch>(EFFCMD_FORCE_SWITCH);
    // The size is asserted because forced[0] is read below; a missing command would otherwise mean
    // reading from an empty list.
    ASSERT_EQ(forced.size(), c.acts ? 1u : 0u);
    if (!c.acts) continue;
    EXPECT_EQ(forced[0].target, FOE);
    EXPECT_EQ(forced[0].mode, 0x10) << "the battle's own mode, option 1";
    EXPECT_EQ(forced[0].switchOutEffect, 652);
  }
}

TEST_F(ReactionItems, OneSpreadHitEjectsOnlyTheFirstButtonHolder) {
  BeginWithReserves();
  Hold(LEAD, EJECT_BUTTON);
  Hold(FOE, EJECT_BUTTON);
  Clear();
  // Both holders are struck by one hit with no attacker named, so both buttons have cause to act
  // in the same event.
  HitEnd(EVENT_DAMAGE_PROCESS_END_HIT_2, BTL_VREN_NONE, {LEAD, FOE}, 20);
  const auto switches = Popped<BtlEffSwitch>(EFFCMD_SWITCH);
  ASSERT_EQ(switches.size(), 1u);
  // The command says who left, so the test holds whichever holder's handler runs first. What
  // matters is that the first use stops the second.
  const u32 ejected = switches[0].leaving, other = ejected == LEAD ? FOE : LEAD;
  EXPECT_TRUE(Eaten(ejected, EJECT_BUTTON)) << "its use eats it (parameter 16)";
  EXPECT_EQ(GetBattleVrenHeldItem(V(other)), RowItem(EJECT_BUTTON)) << "the other keeps its button";
  EXPECT_EQ(Said(MSG_EJECT), 1u);

  for (s32 kind : {0, 1}) {
    SCOPED_TRACE(kind ? "a delayed damage process" : "no reserve");
    // Kind 0 is tried without reserves and kind 1 with them, so each round has exactly one reason
    // for the button to stay.
    if (kind) BeginWithReserves(); else Begin();
    Hold(LEAD, EJECT_BUTTON);
    HitEnd(EVENT_DAMAGE_PROCESS_END_HIT_2, FOE, {LEAD}, 20, kind);
    EXPECT_EQ(GetBattleVrenHeldItem(V(LEAD)), RowItem(EJECT_BUTTON));
    EXPECT_TRUE(Popped<BtlEffSwitch>(EFFCMD_SWITCH).empty());
  }
}

TEST_F(ReactionItems, TheBulbAndTheBatteryRaiseTheirStatAfterAHitOfTheirType) {
  // Types 10 and 12 are water and electric. Each item is also hit by the other one's type, so
  // reacting to just any hit would fail here.
  struct Case {
    const char *what;
    u32 row, type, stage;
    bool substitute, raised;
  } cases[] = {
      {"bulb, water", ABSORB_BULB, 10, BVAL_SP_ATTACK_STAGE, false, true},
      {"bulb, electric", ABSORB_BULB, 12, BVAL_SP_ATTACK_STAGE, false, false},
      {"bulb, water on the substitute", ABSORB_BULB, 10, BVAL_SP_ATTACK_STAGE, true, false},
      {"battery, electric", CELL_BATTERY, 12, BVAL_ATTACK_STAGE, false, true},
      {"battery, water", CELL_BATTERY, 10, BVAL_ATTACK_STAGE, false, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Begin();
    Hold(LEAD, c.row);
    const s32 before = GetBattleVrenStat(V(LEAD), c.stage);
    Hit(FOE, LEAD, NO_CONTACT, c.substitute, c.type);
    EXPECT_EQ(GetBattleVrenStat(V(LEAD), c.stage), before + (c.raised ? 1 : 0));
    EXPECT_EQ(Eaten(LEAD, c.row), c.raised);
  }
  Begin();
  Hold(LEAD, ABSORB_BULB);
  // Stage 12 is the highest, so the raise can't succeed. The bulb is eaten only along with a raise
  // that works, and therefore stays.
  BattleVren_SetStatStage(V(LEAD), STAT_SP_ATTACK, 12);
  Hit(FOE, LEAD, NO_CONTACT, false, 10);
  EXPECT_EQ(GetBattleVrenHeldItem(V(LEAD)), RowItem(ABSORB_BULB)) << "at the top stage it is kept";
}

TEST_F(ReactionItems, TheBellHealsItsShareOfTheDamageDealtAtLeastOne) {
  // The share is an eighth with the fraction dropped and a minimum of 1. The minimum applies only
  // when damage was dealt: 7 heals 1, but 0 heals nothing and says nothing.
  struct Case {
    const char *what;
    u32 attacker;
    s32 damage, kind;
    u32 healed;
  } cases[] = {
      {"80 damage, an eighth", LEAD, 80, 0, 10},
      {"7 damage: 7 / 8 is 0, so 1", LEAD, 7, 0, 1},
      {"no damage", LEAD, 0, 0, 0},
      {"a delayed damage process", LEAD, 80, 1, 0},
      {"the holder not the attacker", FOE, 80, 0, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Begin();
    Hold(LEAD, SHELL_BELL);
    SetParty(V(LEAD), P_MAX_HP, 100);
    // Starting at 50 of 100 leaves room for the largest expected heal of 10, so the maximum can't
    // cut it short.
    SetParty(V(LEAD), P_HP, 50);
    // The bell answers a different closing event from the card and the button, and it looks at the
    // attacker where they look at the creatures struck.
    HitEnd(EVENT_DAMAGE_PROCESS_END_HIT_REAL, c.attacker, {c.attacker == LEAD ? FOE : LEAD}, c.damage, c.kind);
    EXPECT_EQ(HP(LEAD), 50 + c.healed);
    EXPECT_EQ(Said(MSG_HEALED), c.healed ? 1u : 0u);
    EXPECT_EQ(GetBattleVrenHeldItem(V(LEAD)), RowItem(SHELL_BELL));
  }
}

TEST_F(ReactionItems, TheKnotPassesInfatuationBackToItsCause) {
  struct Case {
    const char *what;
    u32 condition, attacker;
    bool passed;
  } cases[] = {
      {"infatuated by the foe", COND_ATTRACT, FOE, true},
      {"no cause creature", COND_ATTRACT, BTL_VREN_NONE, false},
      {"another condition", COND_CONFUSION, FOE, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Begin();
    Hold(LEAD, DESTINY_KNOT);
    // The lead is the creature that has just received the condition, and the attacker variable
    // names its cause. With BTL_VREN_NONE there is nobody to pass it back to.
    Raise(EVENT_CONDITION_CONFIRMED, BTL_VREN_NONE,
          {{VAR_DEFENDER_ID, (s32)LEAD}, {VAR_ATTACKER_ID, (s32)c.attacker}, {VAR_CONDITION_ID, (s32)c.condition}});
    const auto adds = Popped<BtlEffAddCondition>(EFFCMD_ADD_CONDITION);
    ASSERT_EQ(adds.size(), c.passed ? 1u : 0u);
    if (!c.passed) continue;
    EXPECT_EQ(adds[0].target, FOE);
    EXPECT_EQ(adds[0].value, MakeConditionDependVosk(LEAD)) << "bound to the holder";
    EXPECT_TRUE(CheckCondition(V(FOE), COND_ATTRACT));
    EXPECT_EQ(Said(MSG_KNOT), 1u);
  }
}

TEST_F(ReactionItems, TheTargetLosesItsImmunityOutsideTheEstimate) {
  enum : u32 { GROUND = 4, FLYING = 2, NEUTRAL = 3 };
  // The test rests on a real immunity in the chart. If this pair were not 0, the neutral result
  // below would prove nothing about the item.
  ASSERT_EQ(GetTypeEffectiveness(GROUND, FLYING), 0u) << "the kit's chart: flying is immune to ground";
  // The attacker is whichever creature isn't defending. The types are passed in directly, so the
  // species of the two don't matter.
  auto check = [&](u32 defender) {
    return ServerEvent_CheckTypeEffectiveness(F(), V(defender == LEAD ? FOE : LEAD), V(defender), GROUND, FLYING);
  };
  Hold(LEAD, RING_TARGET);
  EXPECT_EQ(check(LEAD), (u32)NEUTRAL) << "the holder's immunity becomes neutral";
  EXPECT_EQ(check(FOE), 0u) << "another creature keeps its immunity";
  // A depth above 0 marks the flow as running an estimate, and the item then keeps out of the
  // calculation. It is set back to 0 afterwards so that the flow doesn't stay in that state.
  F()->simDepth = 1;
  EXPECT_EQ(check(LEAD), 0u) << "the AI's estimate still sees the immunity";
  F()->simDepth = 0;
}

// ---------------------------------------------------------------- a real turn

class ReactionTurn : public abilityrig::AbilityBattle {
 protected:
  enum : u32 { HIT = 280 };
  void SetHP(BattleVren *v, u32 hp) {
    // HP is written to the party data and then reloaded into the battle creature, since the battle
    // reads its own copy.
    VoskParty_SetParam(GetSrcData(v), P_HP, &hp);
    BattleVren_ReloadSrcData(v);
  }
  u32 HP(u32 id) { return (u32)GetBattleVrenStat(V(id), BVAL_HP); }
};

TEST_F(ReactionTurn, TheLeadsContactMoveOnAHelmetHolderCostsItASixth) {
  u32 lost[2] = {};
  for (u32 helmet = 0; helmet < 2; helmet++) {
    SCOPED_TRACE(helmet ? "the foe holds the helmet" : "no item");
    Drop();
    Make(CONTACT, STATUS_MOVE);
    if (helmet) SetItem(V(FOE_ID), RowItem(ROCKY_HELMET));
    BtlServerFlow_StartBattle(flow_);
    const u32 foeBefore = HP(FOE_ID);
    Turn(CONTACT, STATUS_MOVE);
    // A miss would cost the lead nothing and look just like a helmet that stays silent, so the
    // test stops here unless the foe lost HP.
    ASSERT_LT(HP(FOE_ID), foeBefore) << "the lead's move hit";
    // 64 is the lead's full HP in this rig. Any other loss during the turn is in both runs and
    // drops out of the difference, which leaves 64 / 6 = 10.
    lost[helmet] = 64 - HP(LEAD_ID);
  }
  EXPECT_EQ(lost[1] - lost[0], 64u / 6);
}

TEST_F(ReactionTurn, TheLeadsBellHealsAnEighthOfTheDamageItDealt) {
  // The same turn without the bell, then with it: whatever else the turn
  // does to the lead costs the same both times.
  u32 hp[2] = {}, dealt[2] = {};
  for (u32 bell = 0; bell < 2; bell++) {
    SCOPED_TRACE(bell ? "the lead holds the bell" : "no item");
    Drop();
    Make(HIT, STATUS_MOVE);
    if (bell) SetItem(V(LEAD_ID), RowItem(SHELL_BELL));
    // At full HP there would be nothing to heal. Starting at 20 of 64 leaves room, and the value
    // is set before the battle starts in both runs alike.
    SetHP(V(LEAD_ID), 20);
    BtlServerFlow_StartBattle(flow_);
    const u32 foeBefore = HP(FOE_ID);
    Turn(HIT, STATUS_MOVE);
    dealt[bell] = foeBefore - HP(FOE_ID);
    hp[bell] = HP(LEAD_ID);
  }
  ASSERT_GT(dealt[1], 0u);
  // The share comes from the damage of the run with the bell, as that is the hit it heals from: 20
  // dealt would give 2, and 5 dealt would give the minimum of 1.
  EXPECT_EQ(hp[1] - hp[0], dealt[1] / 8 ? dealt[1] / 8 : 1);
}

} // namespace btl_item_reaction_test

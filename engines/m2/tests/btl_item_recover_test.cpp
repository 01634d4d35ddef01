// HP and PP restoring berries: the HP berries at half HP or less (never
// under a heal block), their amounts (a fixed one, a share of maximum HP in
// per cent, maximum HP over the parameter), the flavoured berries' confusion
// by nature and their used latch, the super-effective berry's conditions,
// and the PP berry's choice of slot for a held and a thrown use; one berry
// acting on a real hit.
#include "ability_battle_rig.h"
#include "item_battle_rig.h"

#include "m2/btl_condition.h"
#include "m2/vsk_data.h"

namespace btl_item_recover_test {

using namespace itemrig;

// Gives a creature a berry, sets its HP, PP, nature or conditions, fires one trigger and reads
// back what changed. Table tests start over with Begin for each row, then call Hold and React, or
// raise the damage reaction by hand. PPBerry builds on the same fixture for move slots.
// RecoverItemBattle instead plays one turn without and one with the berry and compares the HP
// left.
enum : u32 {
  MUKRETH = 7, SKIARK = 8, JUICE = 9, ZHIZHE = 10, ROMETH = 11, DRELMO = 12, VIZAVI = 23,
  CAUSE_RECHECK = 0, CAUSE_HP = 1, CAUSE_PP = 2, CAUSE_CONDITION = 3,
  MSG_HEALED = 908, MSG_PP = 911,
  // The kit's natures: n lowers column n % 5 unless n / 5 is the same column.
  NATURE_NEUTRAL = 0, NATURE_DISLIKES_COLUMN_0 = 5,
};

class RecoverItems : public ItemRig {
 protected:
  enum : u32 { P_HP = 160, P_MAX_HP = 161 };
  // The creature at `hp` of a maximum of `max`.
  void Health(u32 id, u32 max, u32 hp) {
    SetParty(V(id), P_MAX_HP, max);
    SetParty(V(id), P_HP, hp);
  }
  u32 Hp(u32 id) { return (u32)GetBattleVrenStat(V(id), BVAL_HP); }
  void Afflict(u32 id, u32 condition) { SetMoveCondition(V(id), condition, MakeConditionPermanent()); }
  void Nature(u32 id, u32 nature) { VoskParty_SetNature(GetSrcData(V(id)), nature); }
};

// The threshold is in whole HP: of a maximum of 99, 49 heals to 59 and 50 stays. The
// CAUSE_CONDITION row shows that low HP is not enough when the cause does not fit.
TEST_F(RecoverItems, AnHPBerryActsAtHalfOrLessForHPLossOrARecheckButNotUnderAHealBlock) {
  struct Case {
    const char *what;
    u32 max, hp, cause;
    bool blocked, healed;
  } cases[] = {
      {"exactly half after a hit", 100, 50, CAUSE_HP, false, true},
      {"one above half", 100, 51, CAUSE_HP, false, false},
      {"a re-check under half", 100, 20, CAUSE_RECHECK, false, true},
      {"a condition added", 100, 20, CAUSE_CONDITION, false, false},
      {"half, under a heal block", 100, 50, CAUSE_HP, true, false},
      {"odd maximum: 99 / 2 is 49", 99, 49, CAUSE_HP, false, true},
      {"odd maximum: 50 of 99 is above", 99, 50, CAUSE_HP, false, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Begin();
    Hold(LEAD, SKIARK);
    Health(LEAD, c.max, c.hp);
    if (c.blocked) Afflict(LEAD, COND_HEAL_BLOCK);
    // Drops the commands left by the setup, so that Said counts the reaction's message alone.
    Clear();
    React(LEAD, c.cause);
    EXPECT_EQ(Hp(LEAD), c.healed ? c.hp + 10 : c.hp) << "the kit's berry heals 10";
    EXPECT_EQ(Eaten(LEAD, SKIARK), c.healed);
    EXPECT_EQ(Said(MSG_HEALED), c.healed ? 1u : 0u);
  }
}

// Shares round down: 199 * 25 / 100 gives 49 and 199 / 8 gives 24. With a maximum of 7 the eighth
// is 0 and is raised to 1, taking HP from 3 to 4. Each row starts at half or less, as CAUSE_HP
// requires.
TEST_F(RecoverItems, EachHPBerryHealsItsOwnAmount) {
  struct Case {
    const char *what;
    u32 row, max, hp, healed;
  } cases[] = {
      {"juice: its fixed 20", JUICE, 100, 30, 20},
      {"25 % of 199 is 49", ZHIZHE, 199, 90, 49},
      {"a flavoured berry: 199 / 8", ROMETH, 199, 90, 24},
      {"the flavoured share is at least 1", ROMETH, 7, 3, 1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Begin();
    Hold(LEAD, c.row);
    Nature(LEAD, NATURE_NEUTRAL);
    Health(LEAD, c.max, c.hp);
    React(LEAD, CAUSE_HP);
    EXPECT_EQ(Hp(LEAD), c.hp + c.healed);
    EXPECT_TRUE(Eaten(LEAD, c.row));
  }
}

// Nature 5 lowers column 5 % 5 = 0, and 5 / 5 = 1 is another column, so the lowering counts.
// Nature 0 gives 0 both ways and lowers nothing.
TEST_F(RecoverItems, AFlavouredBerryConfusesOnlyAHolderWhoseNatureDislikesItsFlavour) {
  struct Case {
    const char *what;
    u32 row, nature;
    bool confused;
  } cases[] = {
      {"column 0 lowered, column 0 berry", ROMETH, NATURE_DISLIKES_COLUMN_0, true},
      {"column 0 lowered, column 1 berry", DRELMO, NATURE_DISLIKES_COLUMN_0, false},
      {"a neutral nature", ROMETH, NATURE_NEUTRAL, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Begin();
    Hold(LEAD, c.row);
    Nature(LEAD, c.nature);
    Health(LEAD, 80, 30);
    React(LEAD, CAUSE_HP);
    EXPECT_EQ(Hp(LEAD), 40u) << "healed by 80 / 8 first";
    EXPECT_EQ(CheckCondition(V(LEAD), COND_CONFUSION) != 0, c.confused);
  }
}

TEST_F(RecoverItems, AFlavouredBerryActsOnceAndAThrownOneHealsTheEaterByItsOwnMaximum) {
  Hold(LEAD, ROMETH);
  Nature(LEAD, NATURE_NEUTRAL);
  Health(LEAD, 80, 30);
  // The lookup has to follow Hold, which puts the berry's factor in place.
  BattleEventItem *factor = BattleEvent_SeekItem(EVENT_FACTOR_ITEM, LEAD);
  ASSERT_NE(factor, nullptr);
  // The latch holds while the factor lives: a second trigger does nothing.
  BattleEventItem_SetWorkValue(factor, 0, 1);
  React(LEAD, CAUSE_HP);
  EXPECT_EQ(Hp(LEAD), 30u);
  BattleEventItem_SetWorkValue(factor, 0, 0);
  React(LEAD, CAUSE_HP);
  EXPECT_EQ(Hp(LEAD), 40u);

  Nature(FOE, NATURE_NEUTRAL);
  Health(FOE, 160, 100);
  // LEAD throws and FOE eats. FOE's 160 / 8 adds 20; an eighth of LEAD's 80 would end at 110
  // instead.
  ForceUse(LEAD, FOE, ROMETH);
  EXPECT_EQ(Hp(FOE), 120u) << "160 / 8, though above half";
}

// The holder stands at 60 of 100, above half, so the half HP rule cannot explain a heal.
// Effectiveness 4 counts as super effective and 3 as neutral; the heal is 100 / 4 = 25.
TEST_F(RecoverItems, TheSuperEffectiveBerryNeedsASuperEffectiveHitOnTheHolderItself) {
  struct Case {
    const char *what;
    s32 defender, effectiveness, substitute;
    bool blocked, healed;
  } cases[] = {
      {"super effective", LEAD, 4, 0, false, true},
      {"neutral", LEAD, 3, 0, false, false},
      {"on its substitute", LEAD, 4, 1, false, false},
      {"under a heal block", LEAD, 4, 0, true, false},
      {"another creature hit", FOE, 4, 0, false, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Begin();
    Hold(LEAD, VIZAVI);
    Health(LEAD, 100, 60);
    if (c.blocked) Afflict(LEAD, COND_HEAL_BLOCK);
    Clear();
    // The handlers take the hit from these variables, so they are set in a pushed frame before the
    // call. No damage is dealt, and a change in HP can only be the berry's.
    BattleEventVar_Push();
    // The attacker is the one not hit, so in the last row the holder itself attacks.
    BattleEventVar_SetValue(VAR_ATTACKER_ID, c.defender == (s32)LEAD ? (s32)FOE : (s32)LEAD);
    BattleEventVar_SetValue(VAR_DEFENDER_ID, c.defender);
    BattleEventVar_SetValue(VAR_TYPE_EFFECTIVENESS, c.effectiveness);
    BattleEventVar_SetValue(VAR_SUBSTITUTE_HIT_FLAG, c.substitute);
    BattleEvent_CallHandlers(F(), EVENT_DAMAGE_REACTION_1);
    BattleEventVar_Pop();
    EXPECT_EQ(Hp(LEAD), c.healed ? 85u : 60u) << "a quarter of 100";
    EXPECT_EQ(Said(MSG_HEALED), c.healed ? 1u : 0u) << "the heal's own message inside the use";
  }
}

class PPBerry : public RecoverItems {
 protected:
  // Empties or spends the slot's PP.
  void Spend(u32 slot, u32 amount) { Move_DecrementPP(V(LEAD), slot, amount); }
  u32 PP(u32 slot) { return GetMovePP(V(LEAD), slot); }
  // The base fixture comes first because the check reads V(LEAD). The tests below use slots 0 and
  // 1.
  void SetUp() override {
    RecoverItems::SetUp();
    ASSERT_GE(GetBattleVrenMoveCount(V(LEAD)), 2u) << "the kit's lead knows two moves at least";
  }
};

TEST_F(PPBerry, TheLastMoveRunDryComesFirstThenTheFirstDrySlot) {
  BattleVren *v = Hold(LEAD, MUKRETH);
  Spend(0, PP(0));
  Spend(1, PP(1));
  // Both slots are dry, and the last move recorded is slot 1's. That puts it ahead of slot 0,
  // which a plain scan from the front would pick.
  BattleVren_SetPrevMove(v, 1, 1, 0, MoveGetID(v, 1), MoveGetID(v, 1));
  React(LEAD, CAUSE_PP);
  EXPECT_EQ(PP(1), 10u) << "the move used last";
  EXPECT_EQ(PP(0), 0u);
  EXPECT_TRUE(Eaten(LEAD, MUKRETH));
  const auto pp = Popped<BtlEffPP>(EFFCMD_RECOVER_PP);
  ASSERT_EQ(pp.size(), 1u);
  EXPECT_EQ(pp[0].options & 1, 1) << "the holder's own moves";
  // The shift binds before the mask, so this reads bits 8 to 14 of the kind, which must be 3
  // before args[2] is read.
  ASSERT_EQ(pp[0].message.kind >> 8 & 0x7F, 3);
  EXPECT_EQ(pp[0].message.id, MSG_PP);
  EXPECT_EQ(pp[0].message.args[2], MoveGetID(v, 1)) << "the message names the refilled move";

  Begin();
  Hold(LEAD, MUKRETH);
  Spend(1, PP(1));
  React(LEAD, CAUSE_RECHECK);
  EXPECT_EQ(PP(1), 10u) << "no last move: the first dry slot";
}

TEST_F(PPBerry, WithNoMoveDryTheHeldBerryWaitsAndAThrownOneRefillsTheFirstSpentMove) {
  Hold(LEAD, MUKRETH);
  Spend(1, 3);
  const u32 left = PP(1);
  React(LEAD, CAUSE_RECHECK);
  Raise(EVENT_MEMBER_IN, LEAD);
  EXPECT_EQ(GetBattleVrenHeldItem(V(LEAD)), RowItem(MUKRETH)) << "nothing dry: kept";
  React(LEAD, CAUSE_HP);
  EXPECT_EQ(PP(1), left);

  // Slot 0 is full and is passed over. Slot 1 lacks 3 PP, so it gains 3 and not the 10 a dry slot
  // gets.
  ForceUse(FOE, LEAD, MUKRETH);
  EXPECT_EQ(PP(1), left + 3) << "refilled to its maximum";

  Begin();
  Clear();
  ForceUse(FOE, LEAD, MUKRETH);
  EXPECT_EQ(Count(SC_USE_HELD_ITEM), 0u) << "every move full: nothing happens";
}

TEST_F(PPBerry, TheLastPPSpentAsksForTheBerryAtOnce) {
  BattleVren *v = Hold(LEAD, MUKRETH);
  Spend(0, PP(0) - 1);
  BattleVren_SetPrevMove(v, 1, 1, 0, MoveGetID(v, 0), MoveGetID(v, 0));
  // No React follows: the PP effect itself has to set off the berry. Its fields are filled before
  // PopWork, which carries it out, taking the slot from 1 PP to 0 and then, through the berry, to
  // 10.
  auto *r = BattleHandler_Push<BtlEffPP>(F(), EFFCMD_DECREMENT_PP, LEAD);
  r->amount = 1;
  r->target = LEAD;
  r->slot = 0;
  BattleHandler_PopWork(F(), &r->header);
  EXPECT_EQ(PP(0), 10u);
  EXPECT_TRUE(Eaten(LEAD, MUKRETH));
}

class RecoverItemBattle : public abilityrig::AbilityBattle {
 protected:
  enum : u32 { HIT = 32 };  // the kit's move 32: power 10
};

TEST_F(RecoverItemBattle, AHitThatLeavesTheFoeAtHalfHasItEatItsBerry) {
  // The same turn without the berry, then with it.
  u32 left[2] = {};
  // Pass 0 measures the turn without the berry. The comparison after the loop relies on both hits
  // doing equal damage.
  for (u32 berry = 0; berry < 2; berry++) {
    SCOPED_TRACE(berry ? "holding the berry" : "holding nothing");
    Drop();
    Make(HIT, STATUS_MOVE);
    if (berry) SetItem(V(FOE_ID), RowItem(SKIARK));
    BtlServerFlow_StartBattle(flow_);
    // Taking off 31 of 64 leaves 33, so the berry stays idle until the hit.
    HPSub(V(FOE_ID), 64 / 2 - 1);  // one above half
    Turn(HIT, STATUS_MOVE);
    left[berry] = (u32)GetBattleVrenStat(V(FOE_ID), BVAL_HP);
    ASSERT_LE(left[0], 32u) << "the hit brings it to half or less";
  }
  EXPECT_EQ(left[1], left[0] + 10);
  // The pass with the berry ran last, so this reads its state.
  EXPECT_EQ(GetConsumedItem(V(FOE_ID)), RowItem(SKIARK));
}

} // namespace btl_item_recover_test

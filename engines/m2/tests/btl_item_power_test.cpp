// Move power and damage items: each booster, incense and plate raising only
// its type by its own parameter, the physical and special items by category,
// the super-effective booster, the recoil item's power and its tenth, the
// repeat booster up to double, the species orbs only on their species, the
// drain booster, and the thrown barb poisoning on the thrower's behalf; the
// recoil item through a real turn.
#include "ability_battle_rig.h"
#include "item_battle_rig.h"

#include "m2/btl_condition.h"

namespace btl_item_power_test {

using namespace itemrig;

// The items are rows of the kit's table, which Item turns into ids. The MOVE_ entries matter for
// their category or their rule, since the tests pass a move's type separately.
enum : u32 {
  MUSCLE_BAND = 58, WISE_GLASSES = 59, MYSTIC_WATER = 81, POISON_BARB = 84, CHARCOAL = 88, SILK_SCARF = 90,
  WAVE_INCENSE = 93, SEA_INCENSE = 94, EXPERT_BELT = 98, LIFE_ORB = 99, METRONOME = 100, LUSTROUS_ORB = 108,
  FLAME_PLATE = 123, BIG_ROOT = 139, ZEVETHA_ORB = 143,
  TYPE_NORMAL = 0, TYPE_GHOST = 7, TYPE_FIRE = 9, TYPE_WATER = 10, TYPE_DRAGON = 15,
  MOVE_PHYSICAL = 280, MOVE_SPECIAL = 281, MOVE_DELAYED = 248,
  MSG_LIFE_ORB = 1013,
};

// The kit's item of a row, plates and the orb by their own ids.
u16 Item(u32 row) {
  // Plates sit in one run of rows and one run of ids, so the offset carries over: row 123 gives
  // 298 and row 138 gives 313.
  if (row >= 123 && row <= 138) return (u16)(298 + row - 123);
  return row == ZEVETHA_ORB ? (u16)112 : RowItem(row);
}

class PowerItems : public ItemRig {
 protected:
  // Setting the item doesn't register its handlers, so the second call is needed before an event
  // can reach them. The creature is returned so that a test can go on to set its species or move
  // history.
  BattleVren *Give(u32 id, u32 row) {
    SetItem(V(id), Item(row));
    ItemEvent_AddItem(V(id));
    return V(id);
  }
  // The multiplier the holder's (LEAD's) move leaves in `ratio` at `event`.
  s32 Ratio(u32 event, u32 ratio, u32 move, u32 type, u32 effectiveness = 3, u32 attacker = LEAD) {
    // The frame holds what a power or damage handler may ask for, with the defender taken as the
    // other of the two creatures. The ratio starts at 4096, or 100 %, and must be read before the
    // pop discards the frame. An effectiveness of 3 is neutral.
    BattleEventVar_Push();
    BattleEventVar_SetValue(VAR_ATTACKER_ID, (s32)attacker);
    BattleEventVar_SetValue(VAR_DEFENDER_ID, (s32)(attacker == LEAD ? FOE : LEAD));
    BattleEventVar_SetValue(VAR_MOVE_ID, (s32)move);
    BattleEventVar_SetValue(VAR_MOVE_TYPE, (s32)type);
    BattleEventVar_SetValue(VAR_TYPE_EFFECTIVENESS, (s32)effectiveness);
    BattleEventVar_SetMulValue(ratio, 4096, 41, 0x200000);
    BattleEvent_CallHandlers(F(), event);
    const s32 out = BattleEventVar_GetValue(ratio);
    BattleEventVar_Pop();
    return out;
  }
  s32 Power(u32 move, u32 type, u32 attacker = LEAD) { return Ratio(EVENT_MOVE_POWER, VAR_POWER_RATIO, move, type, 3, attacker); }
  s32 Damage(u32 move, u32 type, u32 effectiveness = 3) { return Ratio(EVENT_DAMAGE_PROCESS, VAR_RATIO, move, type, effectiveness); }
};

TEST_F(PowerItems, EachPowerItemRaisesOnlyTheMovesItsRuleNames) {
  // The type comes from the case and not from the move, so one physical move can stand in as fire,
  // water or normal. +20 % gives 4915.2 and +10 % gives 4505.6, both cut to whole numbers.
  struct Case {
    const char *what;
    u32 row, move, type;
    s32 ratio;
  } cases[] = {
      {"charcoal +20 %: a fire move", CHARCOAL, MOVE_PHYSICAL, TYPE_FIRE, 4915},
      {"charcoal: a water move", CHARCOAL, MOVE_PHYSICAL, TYPE_WATER, 4096},
      {"the fire plate as charcoal", FLAME_PLATE, MOVE_PHYSICAL, TYPE_FIRE, 4915},
      {"the fire plate: a water move", FLAME_PLATE, MOVE_PHYSICAL, TYPE_WATER, 4096},
      {"mystic water", MYSTIC_WATER, MOVE_SPECIAL, TYPE_WATER, 4915},
      {"the sea incense: water", SEA_INCENSE, MOVE_SPECIAL, TYPE_WATER, 4915},
      {"the wave incense: water", WAVE_INCENSE, MOVE_SPECIAL, TYPE_WATER, 4915},
      {"the silk scarf: normal", SILK_SCARF, MOVE_PHYSICAL, TYPE_NORMAL, 4915},
      {"the physical item +10 %: a physical move", MUSCLE_BAND, MOVE_PHYSICAL, TYPE_FIRE, 4505},
      {"the physical item: a special move", MUSCLE_BAND, MOVE_SPECIAL, TYPE_FIRE, 4096},
      {"the special item: a special move", WISE_GLASSES, MOVE_SPECIAL, TYPE_FIRE, 4505},
      {"the special item: a physical move", WISE_GLASSES, MOVE_PHYSICAL, TYPE_FIRE, 4096},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Begin();
    Give(LEAD, c.row);
    EXPECT_EQ(Power(c.move, c.type), c.ratio);
    // The lead still holds the item while the foe attacks, so the handler has to compare the
    // attacker with its own holder before it raises anything.
    EXPECT_EQ(Power(c.move, c.type, FOE), 4096) << "another creature's move";
  }
}

TEST_F(PowerItems, TheDamageItemsRaiseTheDamageByTheirRules) {
  Give(LEAD, EXPERT_BELT);
  EXPECT_EQ(Damage(MOVE_PHYSICAL, TYPE_FIRE, 3), 4096) << "a neutral hit";
  EXPECT_EQ(Damage(MOVE_PHYSICAL, TYPE_FIRE, 4), 4915) << "a super-effective hit";

  Begin();
  Give(LEAD, LIFE_ORB);
  // Effectiveness 2 is below neutral, so this boost doesn't hang on a strong hit as the belt's
  // does. 4096 x 1.3 is 5324.8, cut to 5324.
  EXPECT_EQ(Damage(MOVE_PHYSICAL, TYPE_FIRE, 2), 5324) << "+30 % on every hit";
  EXPECT_EQ(Power(MOVE_PHYSICAL, TYPE_FIRE), 4096) << "not the power";

  Begin();
  Give(LEAD, BIG_ROOT);
  // The drain booster works at a different event, where the ratio scales the HP drained; the
  // damage ratio isn't involved.
  EXPECT_EQ(Ratio(EVENT_CALC_DRAIN_AMOUNT, VAR_RATIO, MOVE_SPECIAL, TYPE_FIRE), 5324);
  EXPECT_EQ(Ratio(EVENT_CALC_DRAIN_AMOUNT, VAR_RATIO, MOVE_SPECIAL, TYPE_FIRE, 3, FOE), 4096);
}

TEST_F(PowerItems, TheRepeatBoosterAddsItsShareForEachUseInARowUpToDouble) {
  // The share is 20 % for each count: 3 gives 100 + 60 = 160 %, or 6553 after cutting. A count of
  // 6 would come to 220 % and is held at 200 %, which is 8192.
  struct Case {
    const char *what;
    u32 count, previous, move;
    s32 ratio;
  } cases[] = {
      {"count 3: 160 %", 3, MOVE_PHYSICAL, MOVE_PHYSICAL, 6553},
      {"count 6: capped at 200 %", 6, MOVE_PHYSICAL, MOVE_PHYSICAL, 8192},
      {"count 20: still 200 %", 20, MOVE_PHYSICAL, MOVE_PHYSICAL, 8192},
      {"count 0", 0, MOVE_PHYSICAL, MOVE_PHYSICAL, 4096},
      {"another move than the last", 3, MOVE_SPECIAL, MOVE_PHYSICAL, 4096},
      {"a delayed attack", 3, MOVE_DELAYED, MOVE_DELAYED, 4096},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Begin();
    BattleVren *v = Give(LEAD, METRONOME);
    // Count and previous move are written straight into the creature in place of playing the
    // turns. Both matter: a count of 3 gives nothing when the previous move differs from the one
    // now used.
    v->consecutiveCount = (u16)c.count;
    v->prevMove = (u16)c.previous;
    EXPECT_EQ(Damage(c.move, TYPE_FIRE), c.ratio);
  }
}

TEST_F(PowerItems, TheOrbsActOnlyForTheirSpeciesAndTheirTwoTypes) {
  // The ghost orb's parameter would give 150 %, or 6144. The expected 4915 shows that its handler
  // uses a fixed 120 % instead.
  struct Case {
    const char *what;
    u32 row, species, type;
    s32 ratio;
  } cases[] = {
      {"species 484, water", LUSTROUS_ORB, 484, TYPE_WATER, 4915},
      {"species 484, dragon", LUSTROUS_ORB, 484, TYPE_DRAGON, 4915},
      {"species 484, fire", LUSTROUS_ORB, 484, TYPE_FIRE, 4096},
      {"another species", LUSTROUS_ORB, 483, TYPE_WATER, 4096},
      {"species 487, ghost: fixed, not its parameter's 6144", ZEVETHA_ORB, 487, TYPE_GHOST, 4915},
      {"the ghost orb on another species", ZEVETHA_ORB, 484, TYPE_GHOST, 4096},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Begin();
    // The species changes after the item has registered, so the handler must look at it when the
    // event comes.
    Give(LEAD, c.row)->species = (u16)c.species;
    EXPECT_EQ(Power(MOVE_SPECIAL, c.type), c.ratio);
  }
}

TEST_F(PowerItems, TheRecoilItemCostsItsHolderATenthOnceTheHitIsDone) {
  Give(LEAD, LIFE_ORB);
  const u32 max = (u32)GetBattleVrenStat(V(LEAD), BVAL_MAX_HP);
  const u32 before = (u32)GetBattleVrenStat(V(LEAD), BVAL_HP);
  Clear();
  // This goes first on the same cleared log, so the single message counted at the end also shows
  // that the foe's move caused none.
  Raise(EVENT_DAMAGE_PROCESS_END, FOE, {{VAR_ATTACKER_ID, (s32)FOE}});
  EXPECT_EQ((u32)GetBattleVrenStat(V(LEAD), BVAL_HP), before) << "another creature's move";
  Raise(EVENT_DAMAGE_PROCESS_END, LEAD, {{VAR_ATTACKER_ID, (s32)LEAD}});
  // The cost is a tenth with the fraction dropped but at least 1: a maximum of 64 costs 6, and a
  // maximum of 9 would cost 1.
  EXPECT_EQ((u32)GetBattleVrenStat(V(LEAD), BVAL_HP), before - (max / 10 ? max / 10 : 1));
  EXPECT_EQ(Said(MSG_LIFE_ORB), 1u);
  EXPECT_EQ(GetBattleVrenHeldItem(V(LEAD)), Item(LIFE_ORB)) << "never eaten";
}

TEST_F(PowerItems, AThrownBarbPoisonsItsTargetUnlessItIsImmune) {
  // The kit's foe is a pure poison species; the lead is not.
  ForceUse(FOE, LEAD, POISON_BARB);
  EXPECT_TRUE(CheckCondition(V(LEAD), COND_POISON));
  EXPECT_EQ(Count(SC_USE_HELD_ITEM), 1u);
  const auto adds = Popped<BtlEffAddCondition>(EFFCMD_ADD_CONDITION);
  ASSERT_EQ(adds.size(), 1u);
  EXPECT_EQ(BtlHandlerWork_User(&adds[0].header), FOE) << "on behalf of the thrower";

  Begin();
  Clear();
  // The roles are swapped so that the poison species is the target. Showing the item's use depends
  // on the condition taking hold, so a refused poisoning leaves no use command either.
  ForceUse(LEAD, FOE, POISON_BARB);
  EXPECT_FALSE(CheckCondition(V(FOE), COND_POISON));
  EXPECT_EQ(Count(SC_USE_HELD_ITEM), 0u) << "the condition failed: no use shown";
}

class PowerItemBattle : public abilityrig::AbilityBattle {
 protected:
  enum : u32 { HIT = 32 };  // the kit's move 32: physical, power 10
};

TEST_F(PowerItemBattle, TheRecoilItemHitsHarderAndCostsItsHolderATenth) {
  // Index 0 is the turn without the orb and index 1 the same turn with it; the checks compare the
  // two, so the turn's other effects needn't be known.
  u32 dealt[2] = {}, lost[2] = {};
  for (u32 orb = 0; orb < 2; orb++) {
    SCOPED_TRACE(orb ? "holding the orb" : "holding nothing");
    Drop();
    // The move has to leave the foe standing in both runs. If it fainted twice, the damage dealt
    // would equal its remaining HP each time and the boost wouldn't show.
    Make(HIT, STATUS_MOVE);
    if (orb) SetItem(V(LEAD_ID), Item(LIFE_ORB));
    BtlServerFlow_StartBattle(flow_);
    const u32 lead = (u32)GetBattleVrenStat(V(LEAD_ID), BVAL_HP), foe = (u32)GetBattleVrenStat(V(FOE_ID), BVAL_HP);
    Turn(HIT, STATUS_MOVE);
    lost[orb] = lead - (u32)GetBattleVrenStat(V(LEAD_ID), BVAL_HP);
    dealt[orb] = foe - (u32)GetBattleVrenStat(V(FOE_ID), BVAL_HP);
  }
  // Whatever the turn costs the lead without the orb cancels out in the subtraction, leaving 64 /
  // 10 = 6 for the recoil.
  EXPECT_EQ(lost[1] - lost[0], 64u / 10) << "whatever else the turn costs it, the same both times";
  EXPECT_GT(dealt[1], dealt[0]);
}

} // namespace btl_item_power_test

// Stat modifier items: the species items doubling a stat only for their
// species (never for one transformed into it), the dew, the choice items'
// boosts and their lock to the move last used that ends silently with the
// item, the speed and weight halvers, the grounding ball and the thrown ball
// that paralyses; the choice lock through a real turn.
#include "ability_battle_rig.h"
#include "item_battle_rig.h"

#include "m2/btl_condition.h"

namespace btl_item_stat_test {

using namespace itemrig;

// Checks stat items by the ratio their handlers leave, where 4096 means unchanged. StatItems gives
// LEAD the item, raises the attack or defence event with the hit's variables set and reads the
// ratio back, while speed, weight and floating are asked of the server functions. The choice lock
// is read as a condition on the holder after each recorded move. StatItemBattle compares one turn
// without and one with the band.
enum : u32 {
  MACHO_BRACE = 48, DEEP_SEA_TOOTH = 60, DEEP_SEA_SCALE = 61, METAL_POWDER = 62, QUICK_POWDER = 63, LIGHT_BALL = 64,
  SOUL_DEW = 67, THICK_CLUB = 68, CHOICE_BAND = 69, CHOICE_SPECS = 71, CHOICE_SCARF = 72, IRON_BALL = 110,
  POWER_WEIGHT = 122, FLOAT_STONE = 144,
  MOVE_PHYSICAL = 280, MOVE_SPECIAL = 281, MOVE_STRUGGLE = 165,
  PHYSICAL = 1, SPECIAL = 2,
  TRANSFORMED = 1u << 5,  // the creature's status bit
};

class StatItems : public ItemRig {
 protected:
  // The holder (LEAD) of the row's item, showing `species`.
  BattleVren *Give(u32 row, u32 species = 0) {
    BattleVren *v = Hold(LEAD, row);
    // A species of 0 keeps the creature's own, for items that do not ask for one.
    if (species) v->species = (u16)species;
    return v;
  }
  // The stat event's ratio: the lead attacking (or defending) with `move`.
  s32 Stat(u32 event, u32 move, u32 category, bool leadAttacks) {
    BattleEventVar_Push();
    BattleEventVar_SetValue(VAR_ATTACKER_ID, (s32)(leadAttacks ? LEAD : FOE));
    BattleEventVar_SetValue(VAR_DEFENDER_ID, (s32)(leadAttacks ? FOE : LEAD));
    BattleEventVar_SetValue(VAR_MOVE_ID, (s32)move);
    BattleEventVar_SetValue(VAR_MOVE_CATEGORY, (s32)category);
    // The ratio starts at 4096, so doubling gives 8192 and a boost by half 6144. It has to be read
    // before the pop ends this frame.
    BattleEventVar_SetMulValue(VAR_RATIO, 4096, 41, 0x20000);
    BattleEvent_CallHandlers(F(), event);
    const s32 out = BattleEventVar_GetValue(VAR_RATIO);
    BattleEventVar_Pop();
    return out;
  }
  s32 Attack(u32 move, u32 category) { return Stat(EVENT_ATTACKER_POWER, move, category, true); }
  s32 Guard(u32 move, u32 category) { return Stat(EVENT_DEFENDER_GUARD, move, category, false); }
  u32 Speed() { return ServerEvent_CalculateSpeed(F(), V(LEAD), FALSE); }
};

// Neighbouring rows isolate one condition: the light ball doubles for species 25 and not for 26,
// and the tooth doubles special power but leaves physical at 4096.
TEST_F(StatItems, TheSpeciesItemsDoubleAStatOnlyForTheirSpeciesAndCategory) {
  struct Case {
    const char *what;
    u32 row, species, event, move, category;
    s32 ratio;
  } cases[] = {
      {"light ball, physical", LIGHT_BALL, 25, EVENT_ATTACKER_POWER, MOVE_PHYSICAL, PHYSICAL, 8192},
      {"light ball, special", LIGHT_BALL, 25, EVENT_ATTACKER_POWER, MOVE_SPECIAL, SPECIAL, 8192},
      {"light ball, another species", LIGHT_BALL, 26, EVENT_ATTACKER_POWER, MOVE_PHYSICAL, PHYSICAL, 4096},
      {"club, species 105, physical", THICK_CLUB, 105, EVENT_ATTACKER_POWER, MOVE_PHYSICAL, PHYSICAL, 8192},
      {"club, special", THICK_CLUB, 104, EVENT_ATTACKER_POWER, MOVE_SPECIAL, SPECIAL, 4096},
      {"tooth, special", DEEP_SEA_TOOTH, 366, EVENT_ATTACKER_POWER, MOVE_SPECIAL, SPECIAL, 8192},
      {"tooth, physical", DEEP_SEA_TOOTH, 366, EVENT_ATTACKER_POWER, MOVE_PHYSICAL, PHYSICAL, 4096},
      {"scale against special", DEEP_SEA_SCALE, 366, EVENT_DEFENDER_GUARD, MOVE_SPECIAL, SPECIAL, 8192},
      {"powder against physical", METAL_POWDER, 132, EVENT_DEFENDER_GUARD, MOVE_PHYSICAL, PHYSICAL, 8192},
      {"powder against special", METAL_POWDER, 132, EVENT_DEFENDER_GUARD, MOVE_SPECIAL, SPECIAL, 4096},
      {"dew attacking, special", SOUL_DEW, 380, EVENT_ATTACKER_POWER, MOVE_SPECIAL, SPECIAL, 6144},
      {"dew defending, special", SOUL_DEW, 381, EVENT_DEFENDER_GUARD, MOVE_SPECIAL, SPECIAL, 6144},
      {"dew defending, physical", SOUL_DEW, 381, EVENT_DEFENDER_GUARD, MOVE_PHYSICAL, PHYSICAL, 4096},
      {"band, physical", CHOICE_BAND, 0, EVENT_ATTACKER_POWER, MOVE_PHYSICAL, PHYSICAL, 6144},
      {"band, special", CHOICE_BAND, 0, EVENT_ATTACKER_POWER, MOVE_SPECIAL, SPECIAL, 4096},
      {"specs, special", CHOICE_SPECS, 0, EVENT_ATTACKER_POWER, MOVE_SPECIAL, SPECIAL, 6144},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Begin();
    Give(c.row, c.species);
    // The event tells on which side the item should count: power when the holder attacks, guard
    // when it defends. The second check swaps the sides, so an item that boosted the opponent
    // would fail.
    const bool attacking = c.event == EVENT_ATTACKER_POWER;
    EXPECT_EQ(Stat(c.event, c.move, c.category, attacking), c.ratio);
    EXPECT_EQ(Stat(c.event, c.move, c.category, !attacking), 4096) << "the holder on the other side of the hit";
  }
}

TEST_F(StatItems, ThePowdersDoNothingForACreatureTransformedIntoTheirSpecies) {
  BattleVren *v = Give(METAL_POWDER, 132);
  // The species stays 132, so the status bit alone has to switch the powder off.
  v->statusBits |= TRANSFORMED;
  EXPECT_EQ(Guard(MOVE_PHYSICAL, PHYSICAL), 4096);
  // The cast cuts the inverted mask to 0xDF, which clears bit 5 and keeps the other seven bits of
  // the byte.
  v->statusBits &= (u8)~TRANSFORMED;
  EXPECT_EQ(Guard(MOVE_PHYSICAL, PHYSICAL), 8192);

  Begin();
  // Measured before the item is given, as the plain speed to compare with.
  const u32 base = Speed();
  v = Give(QUICK_POWDER, 132);
  EXPECT_EQ(Speed(), base * 2);
  v->statusBits |= TRANSFORMED;
  EXPECT_EQ(Speed(), base);
}

TEST_F(StatItems, TheSpeedItemsScaleBeforeTheParalysisCut) {
  struct Case {
    const char *what;
    u32 row;
    s32 ratio;
  } cases[] = {{"scarf", CHOICE_SCARF, 6144}, {"brace", MACHO_BRACE, 2048}, {"a power item", POWER_WEIGHT, 2048},
               {"iron ball", IRON_BALL, 2048}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Begin();
    const u32 base = Speed();
    BattleVren *v = Give(c.row);
    const u32 scaled = Speed();
    // Shifting by 12 divides by 4096: a base of 50 with the scarf gives 50 * 6144 >> 12 = 75. The
    // tolerance of 1 leaves room for rounding.
    EXPECT_NEAR(scaled, (base * (u32)c.ratio) >> 12, 1);
    SetMoveCondition(v, COND_PARALYSIS, MakeConditionPermanent());
    // The order shows in the rounding: from a base of 51 the scarf gives 76 and the cut then 19,
    // while cutting first would give 12 and then 18.
    EXPECT_EQ(Speed(), scaled / 4) << "the paralysis quarter of the scaled speed";
  }
}

TEST_F(StatItems, TheIronBallGroundsAFlyingHolderAndTheStoneHalvesWeight) {
  BattleVren *v = V(LEAD);
  ChangeVoskType(v, 2 << 8 | 2);  // flying
  // The holder must float without the ball first, or the false below would prove nothing.
  ASSERT_TRUE(ServerControl_CheckFloating(F(), v, TRUE));
  Give(IRON_BALL);
  EXPECT_FALSE(ServerControl_CheckFloating(F(), v, TRUE));

  Begin();
  EXPECT_EQ(ServerEvent_GetWeightRatio(F(), V(LEAD)), 4096u);
  Give(FLOAT_STONE);
  EXPECT_EQ(ServerEvent_GetWeightRatio(F(), V(LEAD)), 2048u);
}

TEST_F(StatItems, AChoiceItemLocksItsHolderToEachMoveItUsesAndTheLockEndsSilentlyWithTheItem) {
  BattleVren *v = Give(CHOICE_SCARF);
  // Gives the move stored in the lock, or 0 when there is no lock, so the parameter is read only
  // while the condition is present.
  auto locked = [&] {
    return CheckCondition(v, COND_CHOICE_LOCK) ? Condition_GetParam(GetConditionContinuationParam(v, COND_CHOICE_LOCK)) : 0u;
  };
  Raise(EVENT_AFTER_MOVE_RECORDED, LEAD, {{VAR_ATTACKER_ID, (s32)LEAD}, {VAR_MOVE_ID, (s32)MOVE_STRUGGLE}});
  EXPECT_EQ(locked(), 0u) << "struggling locks nothing";
  Raise(EVENT_AFTER_MOVE_RECORDED, LEAD, {{VAR_ATTACKER_ID, (s32)FOE}, {VAR_MOVE_ID, (s32)MOVE_PHYSICAL}});
  EXPECT_EQ(locked(), 0u) << "another creature's move";
  Raise(EVENT_AFTER_MOVE_RECORDED, LEAD, {{VAR_ATTACKER_ID, (s32)LEAD}, {VAR_MOVE_ID, (s32)MOVE_PHYSICAL}});
  EXPECT_EQ(locked(), MOVE_PHYSICAL);
  // The first lock is still in place here, so the stored move has to change from 280 to 281.
  Raise(EVENT_AFTER_MOVE_RECORDED, LEAD, {{VAR_ATTACKER_ID, (s32)LEAD}, {VAR_MOVE_ID, (s32)MOVE_SPECIAL}});
  EXPECT_EQ(locked(), MOVE_SPECIAL) << "the new lock replaces the old";

  // Drops earlier commands, so the scan below sees only what the item change adds. The brace is no
  // choice item and sets no lock of its own.
  Clear();
  ServerControl_ChangeHeldItem(F(), v, RowItem(MACHO_BRACE), FALSE);
  EXPECT_EQ(locked(), 0u);
  for (const flowrig::Cmd &c : Cmds()) EXPECT_FALSE(c.cmd >= 90 && c.cmd <= 92) << "a message: " << c;
}

TEST_F(StatItems, AThrownLightBallParalysesItsTargetForTheThrower) {
  ForceUse(FOE, LEAD, LIGHT_BALL);
  EXPECT_EQ(GetBattleVrenStatus(V(LEAD)), STATUS_PARALYSIS);
  const auto adds = Popped<BtlEffAddCondition>(EFFCMD_ADD_CONDITION);
  ASSERT_EQ(adds.size(), 1u);
  // FOE threw the ball, so the condition has to name FOE as its user and not LEAD, which received
  // it.
  EXPECT_EQ(BtlHandlerWork_User(&adds[0].header), FOE);
}

class StatItemBattle : public abilityrig::AbilityBattle {
 protected:
  enum : u32 { HIT = 32 };  // the kit's move 32: physical, power 10
};

TEST_F(StatItemBattle, AChoiceBandHitsHarderAndLocksItsHolderToTheMove) {
  u32 dealt[2] = {};
  // Pass 0 holds nothing and must end without a lock, which shows that the turn alone does not set
  // one.
  for (u32 band = 0; band < 2; band++) {
    SCOPED_TRACE(band ? "holding the band" : "holding nothing");
    Drop();
    Make(HIT, STATUS_MOVE);
    if (band) SetItem(V(LEAD_ID), RowItem(CHOICE_BAND));
    BtlServerFlow_StartBattle(flow_);
    // Read after the battle starts and before the turn, so the difference is the HP lost in that
    // turn.
    const u32 foe = (u32)GetBattleVrenStat(V(FOE_ID), BVAL_HP);
    Turn(HIT, STATUS_MOVE);
    dealt[band] = foe - (u32)GetBattleVrenStat(V(FOE_ID), BVAL_HP);
    EXPECT_EQ(CheckCondition(V(LEAD_ID), COND_CHOICE_LOCK) != 0, band == 1);
  }
  EXPECT_GT(dealt[1], dealt[0]);
  // The band pass ran last, so the lock read here is the one it left.
  EXPECT_EQ(Condition_GetParam(GetConditionContinuationParam(V(LEAD_ID), COND_CHOICE_LOCK)), (u32)HIT);
}

} // namespace btl_item_stat_test

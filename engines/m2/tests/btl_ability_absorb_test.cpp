// The type immunity, absorption, redirection and reflection abilities: the
// no-effect handlers through the no-effect check with what they hand back;
// Dry Skin in the weather; Flash Fire's boost; Storm Drain drawing a move
// through the flow's target choice; Levitate through the flow's floating
// check; Magic Bounce sending a move back; the absorbers' table as the ROM
// fills it.
#include "btl_effect_log.h"
#include "flow_rig.h"

#include "m2/btl_ability_absorb.h"
#include "m2/btl_ability_event.h"
#include "m2/btl_condition.h"
#include "m2/btl_event_id.h"
#include "m2/btl_services.h"
#include "m2/btl_svflow_services.h"

namespace btl_ability_absorb_test {

using namespace flowrig;
using effectlog::Of;
using effectlog::Popped;

// The ability constants are kit rows, not ability ids: Give adds 300, so WATER_ABSORB, 75, becomes
// ability 375. The R_ values are byte offsets into the record MoveRecord returns, and the flags
// there span four bytes.
enum : u32 {
  LEAD = 0,
  ALLY = 1,
  FOE = 12,
  MOVE = 280,
  REFLECTABLE = 297,  // the kit's reflectable move aimed at a creature
  DRY_SKIN = 73, VOLT_ABSORB = 74, WATER_ABSORB = 75, MOTOR_DRIVE = 76, SOUNDPROOF = 85, LEVITATE = 86,
  FLASH_FIRE = 88, STORM_DRAIN = 98, WONDER_GUARD = 101, TELEPATHY = 133, MAGIC_BOUNCE = 149, SAP_SIPPER = 150,
  R_POWER = 3, R_FLAGS = 32,
};

using Records = std::vector<std::pair<u32, s32>>;

class AbsorbAbilities : public FlowRig {
 protected:
  void SetUp() override {
    FlowRig::SetUp();
    Begin();
  }
  // Also called for each table case, since HP, stages and abilities changed by one case would
  // otherwise reach the next. The move is reset to power 40 with no flags, and the popped records
  // are cleared last so that a test starts with an empty list.
  void Begin() {
    Start({{1, 40}, {1, 40}}, {{3, 40}});
    MoveRecord(MOVE)[R_POWER] = 40;
    MoveRecord(MOVE)[R_FLAGS] = 0;
    Popped().clear();
  }
  // The ability is changed first because AddItem is given only the creature. The returned item
  // lets a test read the handler's work values.
  BattleEventItem *Give(u32 id, u32 row) {
    ChangeAbility(V(id), 300 + row);
    return AbilityEvent_AddItem(V(id));
  }
  u32 MaxHP(u32 id) { return (u32)GetBattleVrenStat(V(id), BVS_MAX_HP); }
  // The popped records as type and, for messages, the message id.
  static std::vector<std::pair<u32, s32>> Handed() {
    // The list is rebuilt from Popped() without emptying it, so repeated calls agree, and records
    // pile up until a test clears them.
    std::vector<std::pair<u32, s32>> out;
    for (const std::vector<u8> &r : Popped()) {
      const u32 type = BtlHandlerWork_Type(reinterpret_cast<const BtlHandlerWorkHeader *>(r.data()));
      // Types with no case below keep detail 0, which is why popups and the flag command are
      // expected with a 0.
      s32 detail = 0;
      if (type == EFFCMD_MESSAGE) detail = reinterpret_cast<const BtlEffMessage *>(r.data())->message.id;
      if (type == EFFCMD_STAT_CHANGE) detail = (s32)reinterpret_cast<const BtlEffStatChange *>(r.data())->stat;
      // Both of these records are read the same way, as a 16-bit amount at byte 4.
      if (type == EFFCMD_RECOVER_HP || type == EFFCMD_DAMAGE) detail = *reinterpret_cast<const u16 *>(r.data() + 4);
      out.push_back({type, detail});
    }
    return out;
  }
};


TEST_F(AbsorbAbilities, TheNoEffectHandlersStopAnothersMoveAndHealRaiseOrSpeak) {
  const u32 hp = MaxHP(LEAD);
  const Records popupAround210 = {{EFFCMD_ABILITY_POPUP_ADD, 0}, {EFFCMD_MESSAGE, 210}, {EFFCMD_ABILITY_POPUP_REMOVE, 0}};
  // The trailing numbers in a row are hpLoss, power, flags and stages in that order, so "0, 40, 0,
  // 6" means full HP, power 40, no flags and six stages. ownMessage is the general flag, expected
  // only where Water Absorb, Volt Absorb or Dry Skin takes the move.
  struct Case {
    const char *what;
    u32 row, attacker, type;
    s32 effectiveness;
    bool noEffect, ownMessage;
    Records handed;
    u32 hpLoss = 0;
    u32 power = 40, flags = 0;
    u32 stages = 0;  // raised before
  } cases[] = {
      {"water absorb heals a quarter", WATER_ABSORB, FOE, 10, 3, true, true, {{EFFCMD_RECOVER_HP, (s32)(hp / 4)}}, 10},
      {"water absorb at full HP", WATER_ABSORB, FOE, 10, 3, true, true, {{EFFCMD_MESSAGE, 210}}},
      {"water absorb, fire", WATER_ABSORB, FOE, 9, 3, false, false, {}, 10},
      {"water absorb, its own water", WATER_ABSORB, LEAD, 10, 3, false, false, {}, 10},
      {"volt absorb", VOLT_ABSORB, FOE, 12, 3, true, true, {{EFFCMD_RECOVER_HP, (s32)(hp / 4)}}, 10},
      {"dry skin, water", DRY_SKIN, FOE, 10, 3, true, true, {{EFFCMD_RECOVER_HP, (s32)(hp / 4)}}, 10},
      {"motor drive: speed", MOTOR_DRIVE, FOE, 12, 3, true, false, {{EFFCMD_STAT_CHANGE, 5}}},
      {"motor drive at +6", MOTOR_DRIVE, FOE, 12, 3, true, false, {{EFFCMD_MESSAGE, 210}}, 0, 40, 0, 6},
      {"sap sipper: attack", SAP_SIPPER, FOE, 11, 3, true, false, {{EFFCMD_STAT_CHANGE, 1}}},
      {"storm drain: special attack", STORM_DRAIN, FOE, 10, 3, true, false, {{EFFCMD_STAT_CHANGE, 3}}},
      {"storm drain, electric", STORM_DRAIN, FOE, 12, 3, false, false, {}},
      {"flash fire takes the flame", FLASH_FIRE, FOE, 9, 3, true, false,
       {{EFFCMD_ABILITY_POPUP_ADD, 0}, {EFFCMD_MESSAGE, 427}, {EFFCMD_SET_CONTINUE_FLAG, 0}, {EFFCMD_ABILITY_POPUP_REMOVE, 0}}},
      {"wonder guard, neutral", WONDER_GUARD, FOE, 0, 3, true, false, popupAround210},
      {"wonder guard, not very effective", WONDER_GUARD, FOE, 0, 2, true, false, popupAround210},
      {"wonder guard, super effective", WONDER_GUARD, FOE, 0, 4, false, false, {}},
      {"wonder guard, a status move", WONDER_GUARD, FOE, 0, 3, false, false, {}, 0, 0},
      {"soundproof, a sound move", SOUNDPROOF, FOE, 0, 3, true, false, popupAround210, 0, 40, 1u << 8},
      {"soundproof, its own sound move", SOUNDPROOF, LEAD, 0, 3, true, false, popupAround210, 0, 40, 1u << 8},
      {"soundproof, a quiet move", SOUNDPROOF, FOE, 0, 3, false, false, {}},
      {"telepathy, a partner's hit", TELEPATHY, ALLY, 0, 3, true, false, {{EFFCMD_MESSAGE, 469}}},
      {"telepathy, a foe's hit", TELEPATHY, FOE, 0, 3, false, false, {}},
      {"telepathy, a partner's status move", TELEPATHY, ALLY, 0, 3, false, false, {}, 0, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Begin();
    u8 *r = MoveRecord(MOVE);
    // Power 0 is what makes a status move here, and it alone turns the Wonder Guard and Telepathy
    // blocks into the rows that let the move through.
    r[R_POWER] = (u8)c.power;
    // Flags are stored low byte first: 1 << 8 puts 0 at offset 32 and 1 at offset 33.
    for (int i = 0; i < 4; i++) r[R_FLAGS + i] = (u8)(c.flags >> (8 * i));
    // A loss of 10 HP leaves something to heal. The amount expected is still a quarter of the
    // maximum, not the 10 that are missing.
    V(LEAD)->hp = (u16)(hp - c.hpLoss);
    // Speed is the only stat raised, so the stages field suits just the Motor Drive row, where +6
    // turns the stat change into message 210.
    if (c.stages) BattleVren_RaiseStatStage(V(LEAD), STAT_SPEED, c.stages);
    ASSERT_NE(Give(LEAD, c.row), nullptr);
    BattleEventVar_Push();
    // LEAD always defends, so an attacker of LEAD means the owner's own move. Water Absorb lets
    // that through, while Soundproof still stops it.
    BattleEventVar_SetConstValue(VAR_ATTACKER_ID, (s32)c.attacker);
    BattleEventVar_SetConstValue(VAR_DEFENDER_ID, LEAD);
    BattleEventVar_SetConstValue(VAR_MOVE_ID, MOVE);
    BattleEventVar_SetConstValue(VAR_MOVE_TYPE, (s32)c.type);
    // Going by the row labels, 2 is not very effective, 3 neutral and 4 super effective; only the
    // Wonder Guard rows vary it.
    BattleEventVar_SetConstValue(VAR_TYPE_EFFECTIVENESS, c.effectiveness);
    BattleEventVar_SetRewriteOnceValue(VAR_NO_EFFECT_FLAG, 0);
    BattleEventVar_SetRewriteOnceValue(VAR_GENERAL_FLAG, 0);
    BattleEvent_CallHandlers(F(), EVENT_NO_EFFECT_CHECK_2);
    // Both flags must be read before the Pop below discards this level of variables. The popped
    // records are kept elsewhere, so Handed can wait until after it.
    EXPECT_EQ(BattleEventVar_GetValue(VAR_NO_EFFECT_FLAG), c.noEffect ? 1 : 0);
    EXPECT_EQ(BattleEventVar_GetValue(VAR_GENERAL_FLAG), c.ownMessage ? 1 : 0);
    BattleEventVar_Pop();
    EXPECT_EQ(Handed(), c.handed);
  }
}

TEST_F(AbsorbAbilities, FlashFireBoostsFireOnceLitAndSaysNoMoreWhenHitAgain) {
  Give(LEAD, FLASH_FIRE);
  // Returns the power ratio for a move type, where 4096 leaves power unchanged. Once lit, fire
  // gives 6144, and 6144 / 4096 = 1.5.
  auto power = [&](u32 type) {
    return effectlog::Raise(F(), EVENT_ATTACKER_POWER, {{VAR_ATTACKER_ID, LEAD}, {VAR_MOVE_TYPE, (s32)type}}, {VAR_RATIO},
                            {VAR_RATIO})[0];
  };
  auto fire = [&] {
    effectlog::Raise(F(), EVENT_NO_EFFECT_CHECK_2,
                     {{VAR_ATTACKER_ID, FOE}, {VAR_DEFENDER_ID, LEAD}, {VAR_MOVE_TYPE, 9}, {VAR_NO_EFFECT_FLAG, 0}}, {}, {});
  };
  EXPECT_EQ(power(9), 4096);
  fire();
  // Asserted because the boost and the second hit below mean nothing unless the first hit has lit
  // the flag.
  ASSERT_TRUE(GetAdditionalConditionFlag(V(LEAD), CONDFLAG_FLASH_FIRE)) << "the flag command ran";
  EXPECT_EQ(power(9), 6144);
  EXPECT_EQ(power(10), 4096);
  // Without this the first hit's records, message 427 among them, would come ahead of the second
  // hit's in the comparison.
  Popped().clear();
  fire();
  EXPECT_EQ(Handed(), (Records{{EFFCMD_ABILITY_POPUP_ADD, 0}, {EFFCMD_MESSAGE, 210}, {EFFCMD_ABILITY_POPUP_REMOVE, 0}}));
  EXPECT_TRUE(GetAdditionalConditionFlag(V(LEAD), CONDFLAG_FLASH_FIRE));
  effectlog::Raise(F(), EVENT_CHANGE_ABILITY_BEFORE, {{VAR_VREN_ID, LEAD}}, {}, {});
  EXPECT_FALSE(GetAdditionalConditionFlag(V(LEAD), CONDFLAG_FLASH_FIRE)) << "dropped with the ability";
}

TEST_F(AbsorbAbilities, DrySkinBurnsInSunHealsInRainAndTakesMoreFromFire) {
  Give(LEAD, DRY_SKIN);
  // Integer division drops the remainder, so a maximum of 100 would give 12.
  const s32 eighth = (s32)(MaxHP(LEAD) / 8);
  auto weather = [&](s32 w) {
    // Cleared on every call so that Handed shows the records of one weather only.
    Popped().clear();
    return effectlog::Raise(F(), EVENT_CHECK_WEATHER_DAMAGE, {{VAR_VREN_ID, LEAD}, {VAR_WEATHER, w}, {VAR_DAMAGE, 0}, {VAR_FAIL_FLAG, 0}},
                            {}, {VAR_FAIL_FLAG})[0];
  };
  EXPECT_EQ(weather(1), 0);
  EXPECT_EQ(Handed(), (Records{{EFFCMD_ABILITY_POPUP_ADD, 0}, {EFFCMD_DAMAGE, eighth}, {EFFCMD_ABILITY_POPUP_REMOVE, 0}}));
  // At 1 HP there is room for the whole eighth to be restored.
  V(LEAD)->hp = 1;
  weather(2);
  EXPECT_EQ(Handed(), (Records{{EFFCMD_RECOVER_HP, eighth}}));
  weather(3);
  EXPECT_TRUE(Handed().empty());
  // Here the owner is the defender, and the ratio works against it: 5120 / 4096 = 1.25 times the
  // power from a fire move.
  EXPECT_EQ(effectlog::Raise(F(), EVENT_MOVE_POWER, {{VAR_DEFENDER_ID, LEAD}, {VAR_MOVE_TYPE, 9}}, {VAR_POWER_RATIO},
                             {VAR_POWER_RATIO})[0],
            5120);
}

TEST_F(AbsorbAbilities, StormDrainDrawsAnothersWaterMoveAndSaysSoAsItStarts) {
  BattleEventItem *item = Give(LEAD, STORM_DRAIN);
  // As the flow's target choice raises it: no target decided yet.
  auto decide = [&](u32 user, u32 type) {
    BattleEventVar_Push();
    BattleEventVar_SetConstValue(VAR_ATTACKER_ID, (s32)user);
    BattleEventVar_SetConstValue(VAR_MOVE_TYPE, (s32)type);
    BattleEventVar_SetConstValue(VAR_MOVE_ID, MOVE);
    // Starting from no target means that a handler which declines leaves BTL_VREN_NONE to be
    // returned.
    BattleEventVar_SetRewriteOnceValue(VAR_DEFENDER_ID, BTL_VREN_NONE);
    BattleEvent_CallHandlers(F(), EVENT_DECIDE_MOVE_TARGET);
    const s32 decided = BattleEventVar_GetValue(VAR_DEFENDER_ID);
    BattleEventVar_Pop();
    return decided;
  };
  EXPECT_EQ(decide(FOE, 9), (s32)BTL_VREN_NONE);
  EXPECT_EQ(item->work[0], 0);
  EXPECT_EQ(decide(LEAD, 10), (s32)BTL_VREN_NONE) << "its own move";
  EXPECT_EQ(decide(FOE, 10), (s32)LEAD);
  // Drawing the move leaves a mark in work[0], which the execute-start handler needs in order to
  // speak. The refused moves above must not set it.
  EXPECT_EQ(item->work[0], 1);
  // VAR_VREN_ID is the move's user here, with the Storm Drain owner as its one target. The handler
  // speaks, then clears the mark so the message is not repeated for a later move.
  effectlog::Raise(F(), EVENT_MOVE_EXECUTE_START, {{VAR_VREN_ID, FOE}, {VAR_TARGET_COUNT, 1}, {VAR_TARGET_ID_1, LEAD}}, {}, {});
  // Nothing has cleared the records since SetUp, so this also shows that the target choices handed
  // back none.
  EXPECT_EQ(Handed(), (Records{{EFFCMD_MESSAGE, 448}}));
  EXPECT_EQ(item->work[0], 0);
}

TEST_F(AbsorbAbilities, LevitateFloatsItsOwnerAndNamesItselfWhenAGroundMoveMisses) {
  EXPECT_FALSE(BtlServerFlow_IsFloating(F(), LEAD));
  BattleEventItem *item = Give(LEAD, LEVITATE);
  EXPECT_TRUE(BtlServerFlow_IsFloating(F(), LEAD));
  EXPECT_FALSE(BtlServerFlow_IsFloating(F(), FOE));
  // Merely asking whether the owner floats sets the mark, and the question about FOE in between
  // does not undo it.
  EXPECT_EQ(item->work[0], 1);
  effectlog::Raise(F(), EVENT_FLOATING_IMMUNE, {{VAR_VREN_ID, LEAD}}, {}, {});
  EXPECT_EQ(Handed(), (Records{{EFFCMD_MESSAGE, 210}}));
  EXPECT_EQ(item->work[0], 0);
  // Called for its side effect alone: it sets work[0] again so that the turn check has a mark to
  // clear.
  BtlServerFlow_IsFloating(F(), LEAD);
  effectlog::Raise(F(), EVENT_TURN_CHECK, {{VAR_VREN_ID, LEAD}}, {}, {});
  EXPECT_EQ(item->work[0], 0) << "the turn's end forgets it";
}

TEST_F(AbsorbAbilities, MagicBounceSendsAReflectableMoveBackWithItsWindow) {
  Give(LEAD, MAGIC_BOUNCE);
  // The list must be attached and initialised before the first check, because the handler records
  // its reflection there.
  F()->reflectList = &F()->frames[0].reflectList;
  BtlFlowReactionList_Init(F()->reflectList);
  auto check = [&](u32 move) {
    return effectlog::Raise(F(), EVENT_NO_EFFECT_CHECK_1,
                            {{VAR_ATTACKER_ID, FOE}, {VAR_DEFENDER_ID, LEAD}, {VAR_MOVE_ID, (s32)move}, {VAR_REFLECTED_FLAG, 0},
                             {VAR_NO_EFFECT_FLAG, 0}, {VAR_GENERAL_FLAG, 0}},
                            {}, {VAR_NO_EFFECT_FLAG})[0];
  };
  EXPECT_EQ(check(MOVE), 0);
  EXPECT_EQ(check(REFLECTABLE), 1);
  // One entry after two checks shows that the plain move, whose flags are 0, added nothing. The
  // assert also guards the reads of entry 0 below.
  ASSERT_EQ(F()->reflectList->count, 1);
  EXPECT_EQ(F()->reflectList->reflectorIds[0], LEAD);
  EXPECT_EQ(F()->reflectList->userIds[0], FOE) << "it goes back at its user";
  Popped().clear();
  // The second stage: the reflector is now VAR_VREN_ID, and the handler raises the general flag to
  // report that it has announced the reflection.
  const s32 told = effectlog::Raise(F(), EVENT_REFLECT_MOVE,
                                    {{VAR_VREN_ID, LEAD}, {VAR_ATTACKER_ID, FOE}, {VAR_MOVE_ID, REFLECTABLE}, {VAR_GENERAL_FLAG, 0}},
                                    {}, {VAR_GENERAL_FLAG})[0];
  EXPECT_EQ(told, 1);
  // The size is asserted first because front, [1] and back need three records. The message id is
  // left unchecked.
  ASSERT_EQ(Handed().size(), 3u);
  EXPECT_EQ(Handed().front().first, EFFCMD_ABILITY_POPUP_ADD);
  EXPECT_EQ(Handed()[1].first, EFFCMD_MESSAGE);
  EXPECT_EQ(Handed().back().first, EFFCMD_ABILITY_POPUP_REMOVE);
}

TEST_F(AbsorbAbilities, TheAbsorbersTableHoldsTheKitsRows) {
  const TypeAbsorbingAbilities *rows = GetTypeAbsorbingAbilities();
  EXPECT_EQ(rows[0].type, 10);
  EXPECT_EQ(rows[0].abilities[0], 300 + WATER_ABSORB);
  EXPECT_EQ(rows[1].type, 12);
  // A 0 in the abilities array marks the end of a row's list.
  EXPECT_EQ(rows[2].abilities[1], 0) << "fire's row ends after Flash Fire";
  EXPECT_EQ(rows[3].abilities[0], 300 + SAP_SIPPER);
}

} // namespace btl_ability_absorb_test

// Held items acting in battles from the field: the berries and herbs of a
// holder in trouble, the turn's-end items, and the items that answer a hit
// or a pivot move.
#include <vector>

#include "battle_rules_fixture.h"
#include "f/battle_controller.h"
#include "f/battle_move_hit.h"
#include "f/battler_queries.h"
#include "f/voskel_traits.h"

using namespace QZ_NS;
using ftest::BattleRulesTest;

namespace f_battle_held_items_test {

using HeldItems = BattleRulesTest;

// Puts battlers into small situations inside a battle opened by InBattle, calls an item trigger
// and checks what it asked for. Holding lays down a plain holder, the case's own values go on top,
// and the results are copied out so that they can be compared after the lambda returns. The
// context is reused from case to case, so result fields are reset or given marker values before a
// call. The status, hit and pivot triggers hand a subscript number back through a pointer, while
// the turn's-end and started forms leave it in ctx->scriptId.
constexpr u64 kEmbargoTurn = 1ull << 51;

// Battler b as the fixture's plain battler holding this item.
BattleVren &Holding(BattleContext *ctx, u32 b, u32 hold, u32 param) {
  // The plain state goes down first and callers add their HP, status, ability and stages through
  // the returned reference afterwards. The first table counts on battler 1 then holding item 201.
  BattleRulesTest::Plain(ctx, b, 10, 10, 10, 10, 10);
  BattleRulesTest::Hold(ctx, b, hold, param);
  return ctx->battlers[b];
}

// A nature's personality whose dislike of the first flavor is `disliked`.
u32 PersonalityDisliking(bool disliked) {
  for (u32 p = 0; p < 25; p++)
    if ((Voskel_GetFlavorAffinityOf(p, 0) == -1) == disliked) return p;
  // Reached only when none of the 25 values fits. The loop has already tried 0, so the result then
  // does not have the wanted taste.
  return 0;
}

// Battler 1 holds an item of this hold effect and parameter in this state;
// what the item does, asked at a switch-in (nothing started).
TEST_F(HeldItems, BerriesAndHerbsActOnlyWhenTheirHolderIsInTrouble) {
  // One row is a holder's state and the expected answer. A subscript of 0 means the item must stay
  // idle, and the hp and number columns are then not compared.
  struct Case {
    const char *what;
    u32 hold, param, maxHP;
    s32 curHP;
    u32 status, vol, ability, embargo;
    s8 stage;  // battler 1's attack stage
    u32 subscript;
    s32 hp;
    u32 number;
  };
  // The thresholds use whole-number division: 101 / 2 is 50, so 50 HP acts and 51 does not, and
  // 100 / 4 is 25, so 25 acts and 26 does not. Ability 82 moves the pinch limit up to half. The
  // share heal takes its parameter as a percentage, 25 of 100 HP, where a divisor would have given
  // 4.
  const Case cases[] = {
      {"fixed heal at exactly half", 1, 10, 101, 50, 0, 0, 1, 0, 6, 198, 10, 0},
      {"fixed heal just above half", 1, 10, 101, 51, 0, 0, 1, 0, 6, 0, 0, 0},
      {"fixed heal under klutz", 1, 10, 100, 10, 0, 0, 103, 0, 6, 0, 0, 0},
      {"fixed heal under embargo", 1, 10, 100, 10, 0, 0, 1, 1, 6, 0, 0, 0},
      {"fixed heal, fainted", 1, 10, 100, 0, 0, 0, 1, 0, 6, 0, 0, 0},
      {"share heal", 13, 25, 100, 50, 0, 0, 1, 0, 6, 198, 25, 0},
      {"paralysis cure", 5, 0, 100, 100, 0x40, 0, 1, 0, 6, 199, 0, 0},
      {"paralysis cure, burned", 5, 0, 100, 100, 0x10, 0, 1, 0, 6, 0, 0, 0},
      {"sleep cure", 6, 0, 100, 100, 0x2, 0, 1, 0, 6, 200, 0, 0},
      {"poison cure, toxic", 7, 0, 100, 100, 0x80, 0, 1, 0, 6, 201, 0, 0},
      {"burn cure", 8, 0, 100, 100, 0x10, 0, 1, 0, 6, 202, 0, 0},
      {"freeze cure", 9, 0, 100, 100, 0x20, 0, 1, 0, 6, 203, 0, 0},
      {"confusion cure", 11, 0, 100, 100, 0, 0x2, 1, 0, 6, 205, 0, 0},
      {"cure-all, burn", 12, 0, 100, 100, 0x10, 0, 1, 0, 6, 202, 0, 0},
      {"cure-all, confusion", 12, 0, 100, 100, 0, 0x2, 1, 0, 6, 205, 0, 0},
      {"cure-all, burn and confusion", 12, 0, 100, 100, 0x10, 0x2, 1, 0, 6, 206, 0, 0},
      {"cure-all, healthy", 12, 0, 100, 100, 0, 0, 1, 0, 6, 0, 0, 0},
      {"attack pinch at a quarter", 36, 4, 100, 25, 0, 0, 1, 0, 6, 208, 0, 1},
      {"attack pinch above a quarter", 36, 4, 100, 26, 0, 0, 1, 0, 6, 0, 0, 0},
      {"attack pinch, gluttony at half", 36, 4, 100, 50, 0, 0, 82, 0, 6, 208, 0, 1},
      {"attack pinch, attack at 12", 36, 4, 100, 25, 0, 0, 1, 0, 12, 0, 0, 0},
      {"special defense pinch", 40, 4, 100, 25, 0, 0, 1, 0, 6, 208, 0, 5},
      {"critical pinch", 41, 4, 100, 25, 0, 0, 1, 0, 6, 209, 0, 0},
      {"critical pinch, focused", 41, 4, 100, 25, 0, 0x100000, 1, 0, 6, 0, 0, 0},
      {"accuracy pinch", 44, 4, 100, 25, 0, 0, 1, 0, 6, 265, 0, 0},
      {"stage herb, attack lowered", 49, 0, 100, 100, 0, 0, 1, 0, 4, 211, 0, 0},
      {"stage herb, nothing lowered", 49, 0, 100, 100, 0, 0, 1, 0, 8, 0, 0, 0},
      {"infatuation herb", 54, 0, 100, 100, 0, 0x10000, 1, 0, 6, 212, 0, 6},
  };
  struct Seen {
    BOOL acts;
    u32 subscript, item, number, state;
    s32 hp;
    s8 stage;
    u16 raw;
  };
  std::vector<Seen> seen;
  InBattle(false, [&](BattleSystem *sys, BattleContext *ctx) {
    for (const Case &c : cases) {
      BattleVren &v = Holding(ctx, 1, c.hold, c.param);
      // These must follow Holding, which starts the battler afresh. A stage of 6 is the neutral
      // one and 12 the highest, so 4 counts as lowered and 8 does not.
      v.maxHP = c.maxHP, v.curHP = c.curHP, v.status = c.status, v.volatileStatus = c.vol;
      v.ability = (u8)c.ability, v.statStages[1] = c.stage;
      // The share heal two rows after the embargo row has to act again, so this bit must not
      // outlive its own row.
      if (c.embargo) v.moveEffects.bits |= kEmbargoTurn;
      // The state is a marker: this form of the trigger only reports a subscript, so BCS_MOVE_END
      // has to be found unchanged. The other fields are cleared so that a row cannot pass on what
      // the row before it left.
      ctx->hpChange = 0, ctx->scriptNumber = 0, ctx->scriptItem = 0, ctx->controlState = BCS_MOVE_END;
      u32 subscript = 0;
      const BOOL acts = BattleSystem_TriggerHeldItemOnStatus(sys, ctx, 1, &subscript);
      // The stage and the held item are read after the call, which shows what the trigger changed
      // by itself before any subscript ran.
      seen.push_back({acts, subscript, ctx->scriptItem, ctx->scriptNumber, ctx->controlState, ctx->hpChange,
                      v.statStages[1], v.heldItem});
    }
  });
  for (size_t i = 0; i < std::size(cases); i++) {
    const Case &c = cases[i];
    EXPECT_EQ(seen[i].acts, c.subscript != 0) << c.what;
    EXPECT_EQ(seen[i].state, (u32)BCS_MOVE_END) << c.what << ": nothing is started";
    EXPECT_EQ(seen[i].raw, 201u) << c.what << ": the raw item stays";
    // The state and raw item checks above hold for idle rows too; what follows has a meaning only
    // when the item acts.
    if (!c.subscript) continue;
    EXPECT_EQ(seen[i].subscript, c.subscript) << c.what;
    EXPECT_EQ(seen[i].item, 201u) << c.what;
    EXPECT_EQ(seen[i].hp, c.hp) << c.what;
    EXPECT_EQ(seen[i].number, c.number) << c.what;
  }
  // Row 25, counted from 0, is the herb with the attack stage at 4. A row added or removed above
  // it moves this index.
  EXPECT_EQ(seen[25].stage, 6) << "lowered stages are restored at once";
}

// The flavored berries heal by a share and confuse a holder whose nature
// dislikes the flavor; the PP berry fills the first empty slot; the random
// stat berry never picks a stage at 12. The started form names the holder
// and runs its subscript.
TEST_F(HeldItems, FlavorPPAndRandomStatBerriesAndTheStartedForm) {
  std::vector<u32> flavor, random;
  // The 9s are values the test does not expect, so a PP of 0 in slot 3 and a holder of 1 have to
  // come from the battle.
  u32 ppMove = 0, ppSlot1 = 0, ppSlot3 = 9, started = 0, back = 0, state = 0, holder = 9;
  s32 flavorHP = 0;
  InBattle(false, [&](BattleSystem *sys, BattleContext *ctx) {
    BattleVren &v = ctx->battlers[1];
    for (bool disliked : {false, true}) {
      Holding(ctx, 1, 14, 8);
      // 40 of 100 HP is under the half at which these berries act, so only the taste differs
      // between the two passes.
      v.curHP = 40, v.personality = PersonalityDisliking(disliked);
      u32 subscript = 0;
      BattleSystem_TriggerHeldItemOnStatus(sys, ctx, 1, &subscript);
      flavor.push_back(subscript);
      // The second pass overwrites the first, so the amount checked is that of the disliked berry,
      // which heals as well as confuses.
      flavorHP = ctx->hpChange;
    }
    Holding(ctx, 1, 10, 5);
    // Slots 1 and 3 both hold a move without PP, and slot 2 holds no move. The search has to stop
    // at slot 1 and leave slot 3 at 0.
    v.moves[0] = 33, v.moves[1] = 45, v.moves[2] = 0, v.moves[3] = 52;
    v.pp[0] = 3, v.pp[1] = 0, v.pp[2] = 0, v.pp[3] = 0;
    u32 subscript = 0;
    if (BattleSystem_TriggerHeldItemOnStatus(sys, ctx, 1, &subscript) && subscript == 204) ppMove = ctx->scriptMove;
    // Read straight after the trigger, with no subscript run, so the PP must already have been
    // raised by the call.
    ppSlot1 = v.pp[1], ppSlot3 = v.pp[3];
    Holding(ctx, 1, 42, 4);
    v.curHP = 25;
    // Only stage 5 is left below 12, so a right choice can only be 5. Eight draws are taken
    // because a choice among all five stages that ignored the limit would give eight 5s just once
    // in 390625 runs.
    for (u32 i = 1; i <= 4; i++) v.statStages[i] = 12;
    for (int i = 0; i < 8; i++) {
      subscript = 0;
      if (BattleSystem_TriggerHeldItemOnStatus(sys, ctx, 1, &subscript)) random.push_back(ctx->scriptNumber);
    }
    v.statStages[5] = 12;
    subscript = 0;
    // With all five stages at 12 nothing may be picked; 99 would show that the berry acted all the
    // same.
    random.push_back(BattleSystem_TriggerHeldItemOnStatus(sys, ctx, 1, &subscript) ? 99 : 0);
    Holding(ctx, 1, 1, 10);
    v.curHP = 30;
    // The state set here is the one the battle must come back to: the started form saves it in
    // resumeState before it switches to BCS_EXEC_SCRIPT. The script battler starts at 0 so that
    // the expected 1 has to be written by the call.
    ctx->controlState = BCS_MOVE_END, ctx->scriptBattler = 0;
    if (BattleSystem_TriggerHeldItem(sys, ctx, 1)) started = ctx->scriptId;
    back = ctx->resumeState, state = ctx->controlState, holder = ctx->scriptBattler;
  });
  EXPECT_EQ(flavor, (std::vector<u32>{198, 207}));
  EXPECT_EQ(flavorHP, 12) << "100 / 8";
  EXPECT_EQ(ppMove, 45u);
  EXPECT_GT(ppSlot1, 0u);
  EXPECT_LE(ppSlot1, 5u) << "raised by the parameter, at most to its maximum";
  EXPECT_EQ(ppSlot3, 0u) << "only the first empty slot";
  EXPECT_EQ(random, (std::vector<u32>{5, 5, 5, 5, 5, 5, 5, 5, 0}));
  EXPECT_EQ(started, 198u);
  EXPECT_EQ(back, (u32)BCS_MOVE_END);
  EXPECT_EQ(state, (u32)BCS_EXEC_SCRIPT);
  EXPECT_EQ(holder, 1u);
}

// The turn's-end items: Leftovers and the sludge heal only below full HP,
// the sludge hurts other types unless Magic Guard; the orbs act whatever the
// holder's status; the barb hurts by its share.
TEST_F(HeldItems, TurnEndItems) {
  // The detrimental column picks which of the two turn's-end functions is asked; the rest is the
  // holder and the expected script and HP change.
  struct Case {
    const char *what;
    bool detrimental;
    u32 hold, param, type, ability;
    s32 curHP;
    u32 subscript;
    s32 hp;
  };
  // The amounts are shares of 100 max HP, rounded toward zero: 100 / 16 is 6 for the heals and 100
  // / 8 is 12 for the losses, which are negative. The last row gives Leftovers below full HP to
  // the other function, which must ignore it.
  const Case cases[] = {
      {"leftovers", false, 69, 0, 16, 1, 50, 213, 6},
      {"leftovers at full HP", false, 69, 0, 16, 1, 100, 0, 0},
      {"leftovers, fainted", false, 69, 0, 16, 1, 0, 0, 0},
      {"sludge, poison type", false, 109, 0, 3, 1, 50, 213, 6},
      {"sludge, poison type at full HP", false, 109, 0, 3, 1, 100, 0, 0},
      {"sludge, other type", false, 109, 0, 16, 1, 100, 215, -12},
      {"sludge, magic guard", false, 109, 0, 16, 98, 100, 0, 0},
      {"toxic orb", true, 100, 0, 16, 1, 100, 47, 0},
      {"flame orb", true, 101, 0, 16, 1, 100, 25, 0},
      {"sticky barb", true, 116, 8, 16, 1, 100, 215, -12},
      {"sticky barb, magic guard", true, 116, 8, 16, 98, 100, 0, 0},
      {"leftovers is not detrimental", true, 69, 0, 16, 1, 50, 0, 0},
  };
  struct Seen {
    u32 subscript, holder, kind, target;
    s32 hp;
  };
  std::vector<Seen> seen;
  InBattle(false, [&](BattleSystem *sys, BattleContext *ctx) {
    for (const Case &c : cases) {
      BattleVren &v = Holding(ctx, 0, c.hold, c.param);
      // Both types are set alike, so a second type cannot make the holder count as a poison type.
      v.type1 = v.type2 = (u8)c.type, v.ability = (u8)c.ability, v.curHP = c.curHP;
      // The 9s name no battler in use here, so a holder or target of 0 proves that the call wrote
      // it.
      ctx->hpChange = 0, ctx->effectKind = 0, ctx->effectTarget = 9, ctx->scriptBattler = 9;
      ctx->controlState = BCS_TURN_END, ctx->scriptId = 0;
      const BOOL acted = c.detrimental ? BattleSystem_TriggerDetrimentalHeldItem(sys, ctx, 0)
                                       : BattleSystem_TriggerLeftovers(sys, ctx, 0);
      seen.push_back({acted ? ctx->scriptId : 0, ctx->scriptBattler, ctx->effectKind, ctx->effectTarget, ctx->hpChange});
    }
  });
  for (size_t i = 0; i < std::size(cases); i++) {
    const Case &c = cases[i];
    EXPECT_EQ(seen[i].subscript, c.subscript) << c.what;
    if (!c.subscript) continue;
    EXPECT_EQ(seen[i].hp, c.hp) << c.what;
    EXPECT_EQ(seen[i].holder, 0u) << c.what;
    const bool orb = c.hold == 100 || c.hold == 101;
    EXPECT_EQ(seen[i].kind, orb ? 5u : 0u) << c.what;
    // An orb aims its effect at its own holder, battler 0. The other items leave the marker 9
    // where it was.
    EXPECT_EQ(seen[i].target, orb ? 0u : 9u) << c.what;
  }
}

// The defender's item answering a hit, and both battlers' items before a
// pivot move's user leaves (a later one overwrites, the barb ends at once).
TEST_F(HeldItems, ItemsAnsweringAHitOrAPivotMove) {
  // The pivot column picks the function. The physical and special columns are the damage the
  // defender took of each class, and the knockedOff column concerns the attacker's item.
  struct Case {
    const char *what;
    bool pivot;
    u32 defenderHold, param, attackerHold, attackerAbility, attackerItem;
    u32 move, moveClass, moveStatus, flags2, physical, special, substitute, knockedOff, contact;
    u32 subscript;
    s32 hp;
  };
  // The heal is 100 / 4 = 25, the hurt 100 / 8 = 12 and the life orb's cost 100 / 10 = 10. The
  // shell bell gives 40 / 8 = 5 from the damage dealt. In the row with both items the orb's 214
  // and -10 are replaced by the defender's 266 and -12.
  const Case cases[] = {
      {"heal on a super effective hit", false, 43, 4, 0, 1, 0, 33, 0, 0x2, 0, 20, 0, 0, 0, 1, 198, 25},
      {"heal on a plain hit", false, 43, 4, 0, 1, 0, 33, 0, 0, 0, 20, 0, 0, 0, 1, 0, 0},
      {"physical hurts back", false, 46, 8, 0, 1, 0, 33, 0, 0, 0, 20, 0, 0, 0, 1, 266, -12},
      {"physical, user leaving", false, 46, 8, 0, 1, 0, 33, 0, 0, 0x10, 20, 0, 0, 0, 1, 0, 0},
      {"physical, magic guard", false, 46, 8, 0, 98, 0, 33, 0, 0, 0, 20, 0, 0, 0, 1, 0, 0},
      {"physical, special damage", false, 46, 8, 0, 1, 0, 33, 0, 0, 0, 0, 20, 0, 0, 1, 0, 0},
      {"special, user leaving", false, 47, 8, 0, 1, 0, 33, 0, 0, 0x10, 0, 20, 0, 0, 1, 266, -12},
      {"behind a substitute", false, 46, 8, 0, 1, 0, 33, 0, 0, 0, 20, 0, 1, 0, 1, 0, 0},
      {"barb passes", false, 116, 8, 0, 1, 0, 33, 0, 0, 0, 20, 0, 0, 0, 1, 216, 0},
      {"barb, knocked off move", false, 116, 8, 0, 1, 0, 282, 0, 0, 0, 20, 0, 0, 0, 1, 0, 0},
      {"barb, attacker holds an item", false, 116, 8, 0, 1, 5, 33, 0, 0, 0, 20, 0, 0, 0, 1, 0, 0},
      {"barb, attacker's item knocked off", false, 116, 8, 0, 1, 0, 33, 0, 0, 0, 20, 0, 0, 1, 1, 0, 0},
      {"barb, no contact", false, 116, 8, 0, 1, 0, 33, 0, 0, 0, 20, 0, 0, 0, 0, 0, 0},
      {"pivot: life orb", true, 0, 0, 98, 1, 0, 33, 0, 0, 0, 0, 0, 0, 0, 1, 214, -10},
      {"pivot: life orb, status move", true, 0, 0, 98, 1, 0, 33, 2, 0, 0, 0, 0, 0, 0, 1, 0, 0},
      {"pivot: shell bell", true, 0, 0, 88, 1, 0, 33, 0, 0, 0, 0, 0, 0, 0, 1, 213, 5},
      {"pivot: defender's physical item last", true, 46, 8, 98, 1, 0, 33, 0, 0, 0, 20, 0, 0, 0, 1, 266, -12},
      {"pivot: defender's barb", true, 116, 8, 0, 1, 0, 33, 0, 0, 0, 20, 0, 0, 0, 1, 216, 0},
  };
  std::vector<u32> subscripts;
  std::vector<s32> hp;
  InBattle(false, [&](BattleSystem *sys, BattleContext *ctx) {
    for (const Case &c : cases) {
      // The held item is written again after Holding, because an attacker without a hold effect
      // must have empty hands for the barb to pass, or item 5 in the row where it may not.
      Holding(ctx, 0, c.attackerHold, 8).heldItem = (u16)(c.attackerHold ? 200 : c.attackerItem);
      Holding(ctx, 1, c.defenderHold, c.param).heldItem = c.defenderHold ? 201 : 0;
      ctx->battlers[0].ability = (u8)c.attackerAbility, ctx->battlers[0].curHP = 60;
      SetMove(ctx, c.move, 40, 16, (u8)c.moveClass);
      ctx->ai.moveTable[c.move].flags = (u8)c.contact;
      ctx->attacker = 0, ctx->defender = 1, ctx->moveCurrent = c.move, ctx->moveStatus = c.moveStatus;
      ctx->controlFlags = 0x2000, ctx->controlFlags2 = c.flags2, ctx->hpChange = 0;
      ctx->actionInfo[1][1] = c.physical, ctx->actionInfo[1][3] = c.special;
      ctx->actionInfo[1][5] = c.substitute ? 0x8 : 0;
      // The attacker's damage is kept as a negative HP change in an unsigned word; the shell
      // bell's share is taken from these 40 points.
      ctx->actionInfo[0][6] = (u32)-40;
      const u32 side = BattleSystem_GetBattlerSide(sys, 0) & 1;
      // Each party slot has its own bit from bit 23 up, so slot 0 uses bit 23. Rows without a
      // knocked-off item write 0, which clears the bit again.
      ctx->sideTimers[side] = c.knockedOff ? 1ull << (23 + ctx->partySlot[0]) : 0;
      u32 subscript = 0;
      const BOOL acted = c.pivot ? BattleSystem_TriggerHeldItemOnPivotMove(sys, ctx, &subscript)
                                 : BattleSystem_TriggerHeldItemOnHit(sys, ctx, &subscript);
      subscripts.push_back(acted ? subscript : 0);
      hp.push_back(ctx->hpChange);
    }
    // The move's flags and the side bits are cleared before the lambda ends, so that the battle
    // does not go on with the last row's values.
    ctx->controlFlags = ctx->controlFlags2 = 0, ctx->moveStatus = 0;
    ctx->sideTimers[0] = ctx->sideTimers[1] = 0;
  });
  for (size_t i = 0; i < std::size(cases); i++) {
    EXPECT_EQ(subscripts[i], cases[i].subscript) << cases[i].what;
    EXPECT_EQ(hp[i], cases[i].hp) << cases[i].what;
  }
}

}  // namespace f_battle_held_items_test

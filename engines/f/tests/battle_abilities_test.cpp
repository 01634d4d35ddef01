// The abilities that act outside the damage formula, in battles from the
// field: absorbing and blocking moves, the turn's end, cures, striking back,
// Synchronize, trapping and Pressure.
#include <vector>

#include "battle_rules_fixture.h"
#include "f/battle_abilities.h"
#include "f/battle_controller.h"
#include "f/battle_move_checks.h"

using namespace QZ_NS;
using ftest::BattleRulesTest;

namespace f_battle_abilities_test {

using BattleAbilities = BattleRulesTest;

// Type numbers as the move table stores them. Besides giving moves their type, kWater is the
// number Color Change must report as the holder's new type in StrikeBackAbilities.
constexpr u32 kElectric = 13, kWater = 11, kFire = 10;

// Battler 0 attacks battler 1 with move 33 of this type and power; the
// defender's ability decides. The last matching test wins.
TEST_F(BattleAbilities, ImmunityAbilitiesAbsorbOrBlockTheirMoves) {
  // One row per call. The move's type and power go into the move table, flags into the control
  // flags and status onto the defender. A subscript of 0 means that no ability answered, and then
  // hp must be 0 too. An attackerAbility of 1 is the neutral filler; only the last two rows put an
  // attacker ability to the test.
  struct Case {
    const char *what;
    u32 ability, type, power, move, attackerAbility, flags, status;
    bool own;  // the defender uses the move on itself
    u32 subscript;
    s32 hp;
  };
  // Rows come in near pairs that differ in one input, so a failure points at one condition. Volt
  // Absorb answers a move without power while Water Absorb does not, and Volt Absorb ignores its
  // holder's own move while Water Absorb takes it.
  const Case cases[] = {
      {"volt absorb, a status move", 10, kElectric, 0, 33, 1, 0, 0, false, 178, 25},
      {"volt absorb, its own move", 10, kElectric, 40, 33, 1, 0, 0, true, 0, 0},
      {"water absorb", 11, kWater, 40, 33, 1, 0, 0, false, 178, 25},
      {"water absorb, no power", 11, kWater, 0, 33, 1, 0, 0, false, 0, 0},
      {"water absorb, powerless flag", 11, kWater, 40, 33, 1, 0x20, 0, false, 0, 0},
      {"water absorb, its own move", 11, kWater, 40, 33, 1, 0, 0, true, 178, 25},
      {"dry skin", 87, kWater, 40, 33, 1, 0, 0, false, 178, 25},
      {"flash fire", 18, kFire, 40, 33, 1, 0, 0, false, 179, 0},
      {"flash fire, frozen", 18, kFire, 40, 33, 1, 0, 0x20, false, 0, 0},
      {"flash fire, will-o-wisp", 18, kFire, 0, 261, 1, 0, 0, false, 179, 0},
      {"soundproof", 43, 0, 0, 45, 1, 0, 0, false, 181, 0},
      {"motor drive", 78, kElectric, 0, 33, 1, 0, 0, false, 182, 0},
      {"normalize makes it normal", 11, kWater, 40, 33, 96, 0, 0, false, 0, 0},
      {"mold breaker", 11, kWater, 40, 33, 104, 0, 0, false, 0, 0},
  };
  // Both vectors run parallel to cases: the callback must push exactly once per row and in row
  // order, or the checks by index below would compare one row's result with another's expectation.
  std::vector<u32> subscripts;
  std::vector<s32> hp;
  InBattle(false, [&](BattleSystem *, BattleContext *ctx) {
    for (const Case &c : cases) {
      Plain(ctx, 0, 10, 10, 10, 10, 10);
      Plain(ctx, 1, 10, 10, 10, 10, 10);
      ctx->battlers[1].ability = (u8)c.ability, ctx->battlers[1].status = c.status;
      ctx->battlers[0].ability = (u8)c.attackerAbility;
      SetMove(ctx, c.move, (u8)c.power, (u8)c.type, 0);
      // With moveType at 0 the type has to come from the move table entry that SetMove just wrote.
      // hpChange is zeroed so that an ability which does not heal can't show the 25 of an earlier
      // row.
      ctx->moveCurrent = c.move, ctx->moveType = 0, ctx->controlFlags = c.flags, ctx->hpChange = 0;
      // The second argument is the attacker and the third the defender. For a row with own set
      // both are battler 1, which is how a move used on oneself looks to the function.
      subscripts.push_back(BattleSystem_TriggerImmunityAbility(ctx, c.own ? 1 : 0, 1));
      hp.push_back(ctx->hpChange);
    }
    ctx->controlFlags = 0;
  });
  for (size_t i = 0; i < std::size(cases); i++) {
    EXPECT_EQ(subscripts[i], cases[i].subscript) << cases[i].what;
    EXPECT_EQ(hp[i], cases[i].hp) << cases[i].what;
  }
}

// At the turn's end Speed Boost raises speed unless maxed or just entered;
// Shed Skin cures three times in ten with the condition's code. A cure
// ability names the cure and runs 221 unless told not to; Unburden only
// notes the held item.
TEST_F(BattleAbilities, TurnEndAndCureAbilities) {
  // Serves both as the expected row and as the record of what was seen. In a seen entry status and
  // vol are just 0; only cures and number carry results.
  struct Cure {
    u32 ability, status, vol;
    BOOL cures;
    u32 number;
  };
  // Each ability is paired with the condition it cures, as a status bit or, for 12 and 20, a
  // volatile one. The number tells the script which condition went: 0x40 gives 3, 0x20 gives 4.
  // The last row repeats ability 7 with a condition it does not cover, so nothing may be cured.
  const Cure cures[] = {{7, 0x40, 0, TRUE, 3},   {12, 0, 0x20000, TRUE, 6}, {15, 0x2, 0, TRUE, 0},
                        {72, 0x1, 0, TRUE, 0},   {17, 0x80, 0, TRUE, 1},    {20, 0, 0x2, TRUE, 5},
                        {40, 0x20, 0, TRUE, 4},  {41, 0x10, 0, TRUE, 2},    {7, 0x10, 0, FALSE, 0}};
  std::vector<u32> boost;
  std::vector<Cure> seen;
  // The 9 in shedCode is no code the test expects, so if Shed Skin never ran the check for 4 would
  // fail instead of passing on a leftover value.
  u32 shedRuns = 0, shedExpected = 0, shedCode = 9, scriptState = 0, quietState = 0;
  u64 unburden = 0;
  InBattle(false, [&](BattleSystem *sys, BattleContext *ctx) {
    Plain(ctx, 0, 10, 10, 10, 10, 10);
    ctx->battlers[0].ability = 3;
    ctx->turnCount = 4;
    // Four pushes in the order stage 6 with entry 1 and 5, then stage 12 with entry 1 and 5. The
    // turn count is 4, and an entry turn of 5, one more than that, counts as just entered. Only
    // the first combination may therefore give effect 17.
    for (s8 stage : {6, 12}) {
      for (s32 entry : {1, 5}) {
        ctx->battlers[0].statStages[3] = stage, ctx->battlers[0].moveEffects.entryTurn = entry;
        ctx->controlState = BCS_CHECK_VREN_CONDITIONS;
        boost.push_back(BattleSystem_TriggerTurnEndAbility(sys, ctx, 0) ? ctx->effectId : 0);
      }
    }
    ctx->battlers[0].ability = 61, ctx->battlers[0].status = 0x20;
    sys->randState = 1;  // the battle's seed comes from the clock; pinned, some of the 20 draws shed
    for (int i = 0; i < 20; i++) {
      // The draw is made once to predict the outcome, then the state is put back so that the
      // ability draws the very same number. Without the restore the ability would see the next
      // number and the two counts would drift apart.
      const u32 seed = sys->randState;
      shedExpected += BattleSystem_RandNext(sys) % 10 < 3;
      sys->randState = seed;
      if (BattleSystem_TriggerTurnEndAbility(sys, ctx, 0)) shedRuns++, shedCode = ctx->scriptNumber;
    }
    for (const Cure &c : cures) {
      Plain(ctx, 1, 10, 10, 10, 10, 10);
      ctx->battlers[1].ability = (u8)c.ability, ctx->battlers[1].status = c.status;
      ctx->battlers[1].volatileStatus = c.vol;
      // Cleared for each row so that a number left by the previous cure can't pass for this one's.
      ctx->scriptNumber = 0;
      seen.push_back({c.ability, 0, 0, BattleSystem_RecoverStatusByAbility(sys, ctx, 1, TRUE), ctx->scriptNumber});
    }
    // The calls with TRUE only ask: even with a curable 0x40 the control state must stay at
    // BCS_MOVE_END. The call with FALSE acts, queueing script 221 and keeping BCS_MOVE_END as the
    // state to resume.
    ctx->controlState = BCS_MOVE_END;
    BattleSystem_RecoverStatusByAbility(sys, ctx, 1, TRUE);  // the last case: nothing to cure
    ctx->battlers[1].status = 0x40;
    BattleSystem_RecoverStatusByAbility(sys, ctx, 1, TRUE);
    quietState = ctx->controlState;
    BattleSystem_RecoverStatusByAbility(sys, ctx, 1, FALSE);
    // Three checks folded into one value: a wrong script or a wrong resume state gives 0,
    // otherwise the control state itself is compared after the battle.
    scriptState = ctx->scriptId == 221 && ctx->resumeState == BCS_MOVE_END ? ctx->controlState : 0;
    ctx->battlers[1].ability = 84, ctx->battlers[1].heldItem = 5;
    EXPECT_FALSE(BattleSystem_RecoverStatusByAbility(sys, ctx, 1, FALSE));
    // The mark is bit 54, so the mask must be built from a 64-bit one and kept in a u64; a 32-bit
    // shift or variable would lose it.
    unburden = ctx->battlers[1].moveEffects.bits & (1ull << 54);
  });
  EXPECT_EQ(boost, (std::vector<u32>{17, 0, 0, 0})) << "raised only below 12 and not on its entry turn";
  EXPECT_EQ(shedRuns, shedExpected);
  EXPECT_GT(shedRuns, 0u);
  EXPECT_EQ(shedCode, 4u) << "freeze";
  for (size_t i = 0; i < std::size(cures); i++) {
    EXPECT_EQ(seen[i].cures, cures[i].cures) << "ability " << cures[i].ability;
    // The number means something only when a cure was reported, so the row that cures nothing is
    // checked by its return value alone.
    if (cures[i].cures) {
      EXPECT_EQ(seen[i].number, cures[i].number) << "ability " << cures[i].ability;
    }
  }
  EXPECT_EQ(quietState, BCS_MOVE_END);
  EXPECT_EQ(scriptState, BCS_EXEC_SCRIPT);
  EXPECT_NE(unburden, 0u);
}

// Striking back: contact abilities never touch an attacker with a
// condition and draw nothing then; Rough Skin spares Magic Guard; Aftermath
// waits for the holder's faint and is stopped by Damp; Color Change takes
// the move's type.
TEST_F(BattleAbilities, StrikeBackAbilities) {
  // A fires value of 2 is neither TRUE nor FALSE: it means that the outcome follows the chance
  // roll predicted in the callback. draws says whether the random state must have moved, and
  // otherAbility goes to battler 2, a bystander.
  struct Case {
    const char *what;
    u32 ability, attackerAbility, attackerStatus, otherAbility;
    bool fainted, contact, draws;
    BOOL fires;
    u32 subscript;
    s32 hp;
  };
  // The HP changes follow from the attacker's maximum of 100 set below: Rough Skin takes an
  // eighth, 100 / 8 = 12 after truncation, and Aftermath a quarter, 25. Both are negative because
  // they are losses.
  const Case cases[] = {
      {"static", 9, 1, 0, 1, false, true, true, 2, 31, 0},
      {"static, statused attacker", 9, 1, 0x10, 1, false, true, false, FALSE, 0, 0},
      {"static, no contact", 9, 1, 0, 1, false, false, false, FALSE, 0, 0},
      {"rough skin", 24, 1, 0, 1, false, true, false, TRUE, 189, -12},
      {"rough skin, magic guard", 24, 98, 0, 1, false, true, false, FALSE, 0, 0},
      {"aftermath", 106, 1, 0, 1, true, true, false, TRUE, 193, -25},
      {"aftermath, not fainted", 106, 1, 0, 1, false, true, false, FALSE, 0, 0},
      {"aftermath, damp", 106, 1, 0, 6, true, true, false, FALSE, 0, 0},
      {"color change", 16, 1, 0, 1, false, false, false, TRUE, 188, 0},
  };
  struct Seen {
    BOOL fires;
    u32 subscript, drew, number, effectTarget;
    s32 hp;
    bool expectedRoll;
  };
  std::vector<Seen> seen;
  InBattle(true, [&](BattleSystem *sys, BattleContext *ctx) {
    for (const Case &c : cases) {
      for (u32 b = 0; b < 4; b++) Plain(ctx, b, 10, 10, 10, 10, 10);
      ctx->battlers[0].maxHP = 100;
      ctx->attacker = 0, ctx->defender = 1, ctx->faintedBattler = c.fainted ? 1u : (u32)BATTLE_NO_BATTLER;
      ctx->battlers[1].ability = (u8)c.ability, ctx->battlers[0].ability = (u8)c.attackerAbility;
      ctx->battlers[0].status = c.attackerStatus, ctx->battlers[2].ability = (u8)c.otherAbility;
      SetMove(ctx, 33, 40, kWater, 0);
      ctx->ai.moveTable[33].flags = c.contact ? 1 : 0;
      ctx->moveCurrent = 33, ctx->moveType = 0, ctx->moveStatus = 0, ctx->controlFlags = 0, ctx->hpChange = 0;
      ctx->controlFlags2 = 0;
      ctx->actionInfo[1][1] = 20;
      // The roll is predicted and the state restored, as for Shed Skin. The seed is not pinned
      // here, so Static may fire or not in a given run; the test asks only that it agrees with the
      // roll. A state that differs from seed after the call shows that a number was drawn.
      const u32 seed = sys->randState;
      const bool roll = BattleSystem_RandNext(sys) % 10 < 3;
      sys->randState = seed;
      u32 subscript = 0;
      const BOOL fires = BattleSystem_TriggerAbilityOnHit(sys, ctx, &subscript);
      seen.push_back({fires, subscript, sys->randState != seed, ctx->scriptNumber, ctx->effectTarget, ctx->hpChange,
                      roll});
    }
    ctx->moveStatus = 0;
  });
  for (size_t i = 0; i < std::size(cases); i++) {
    const Case &c = cases[i];
    // Resolves the value 2 to the predicted roll before anything is compared. When the ability
    // stays quiet the subscript is not checked, but the HP change must still be 0.
    const BOOL fires = c.fires == 2 ? (BOOL)seen[i].expectedRoll : c.fires;
    EXPECT_EQ(seen[i].fires, fires) << c.what;
    if (fires) {
      EXPECT_EQ(seen[i].subscript, c.subscript) << c.what;
    }
    EXPECT_EQ(seen[i].hp, fires ? c.hp : 0) << c.what;
    EXPECT_EQ(seen[i].drew != 0, c.draws) << c.what << ": the chance is drawn last";
  }
  // Index 8 is the Color Change row; a row added before it would shift this.
  EXPECT_EQ(seen[8].number, kWater) << "the new type";
}

// Synchronize passes poison, burn and paralysis back, not sleep; the
// Destiny Knot returns an infatuation. Forbidden conditions by ability.
TEST_F(BattleAbilities, SynchronizeAndTheForbiddenConditions) {
  struct Case {
    u32 status;
    BOOL runs;
    u32 subscript;
  };
  // The two rows that must not run leave scriptId at the 0 set before the call.
  const Case cases[] = {{0x8, TRUE, 22}, {0x10, TRUE, 25}, {0x40, TRUE, 31}, {0x3, FALSE, 0}, {0x20, FALSE, 0}};
  std::vector<u32> runs;
  u32 knot = 0, knotTarget = 9, knotKind = 0;
  std::vector<int> forbids;
  InBattle(false, [&](BattleSystem *sys, BattleContext *ctx) {
    for (const Case &c : cases) {
      Plain(ctx, 0, 10, 10, 10, 10, 10);
      Plain(ctx, 1, 10, 10, 10, 10, 10);
      // The holder is the effect's target going in. When the condition is passed back the target
      // must have become battler 0, the attacker, and the state handed to the call must be the one
      // to resume.
      ctx->attacker = 0, ctx->defender = 1, ctx->effectTarget = 1, ctx->controlFlags = 0x80;
      ctx->battlers[1].ability = 28, ctx->battlers[1].status = c.status;
      ctx->controlState = BCS_UPDATE_HP, ctx->scriptId = 0;
      const BOOL ran = BattleSystem_SynchronizeStatus(sys, ctx, BCS_AFTER_MOVE_MESSAGE);
      runs.push_back(ran ? ctx->scriptId : 0);
      if (ran) {
        EXPECT_EQ(ctx->effectTarget, 0u);
        EXPECT_EQ(ctx->resumeState, BCS_AFTER_MOVE_MESSAGE);
      }
    }
    Plain(ctx, 0, 10, 10, 10, 10, 10);
    Plain(ctx, 1, 10, 10, 10, 10, 10);
    Hold(ctx, 1, 108);
    // Attacker and defender still stand from the last row. The 0x80 flag is dropped, so the answer
    // has to come from the held item and the action info rather than from the path the rows above
    // take.
    ctx->effectTarget = 1, ctx->controlFlags = 0, ctx->actionInfo[1][5] = 0x4;
    if (BattleSystem_SynchronizeStatus(sys, ctx, BCS_AFTER_MOVE_MESSAGE)) knot = ctx->scriptId;
    knotTarget = ctx->effectTarget, knotKind = ctx->effectKind;
    // The mask 0xFF covers the main status bits only. Ability 12 gives 0 because its condition,
    // 0x20000 in the cure table above, is a volatile one. The two single-bit calls after the loop
    // then check that an ability matches its own condition and not just any.
    for (u32 ability : {7u, 15u, 72u, 17u, 40u, 41u, 12u})
      forbids.push_back(Ability_ForbidsStatus(ctx, ability, 0xFF));
    forbids.push_back(Ability_ForbidsStatus(ctx, 17, 0x80));
    forbids.push_back(Ability_ForbidsStatus(ctx, 7, 0x10));
    ctx->controlFlags = 0;
  });
  for (size_t i = 0; i < std::size(cases); i++) EXPECT_EQ(runs[i], cases[i].runs ? cases[i].subscript : 0) << i;
  EXPECT_EQ(knot, 106u);
  EXPECT_EQ(knotTarget, 0u);
  EXPECT_EQ(knotKind, 5u);
  EXPECT_EQ(forbids, (std::vector<int>{1, 1, 1, 1, 1, 1, 0, 1, 0}));
}

// Trapping by the battler's state and its foes' abilities; Shed Shell beats
// every trap. Pressure costs the attacker one more PP of its chosen slot.
TEST_F(BattleAbilities, TrappingAndPressure) {
  // own and foe are the abilities of battler 0, whose freedom is tested, and of battler 1. type
  // fills both of its type slots, a hold of 0 means no item, and vol and mef are its volatile
  // status and move effect mask.
  struct Case {
    const char *what;
    u32 own, foe, type, hold, vol, mef;
    BOOL trapped;
  };
  const Case cases[] = {
      {"free", 1, 1, 16, 0, 0, 0, FALSE},
      {"rooted", 1, 1, 16, 0, 0, 0x400, TRUE},
      {"rooted with shed shell", 1, 1, 16, 123, 0, 0x400, FALSE},
      {"shadow tag", 1, 23, 16, 0, 0, 0, TRUE},
      {"shadow tag on shadow tag", 23, 23, 16, 0, 0, 0, FALSE},
      {"steel by magnet pull", 1, 42, 8, 0, 0, 0, TRUE},
      {"its own magnet pull", 42, 1, 8, 0, 0, 0, FALSE},
      {"arena trap", 1, 71, 16, 0, 0, 0, TRUE},
      {"arena trap, flying", 1, 71, 2, 0, 0, 0, FALSE},
      {"arena trap, flying with the iron ball", 1, 71, 2, 106, 0, 0, TRUE},
      {"mean look", 1, 1, 16, 0, 0x4000000, 0, TRUE},
  };
  std::vector<BOOL> trapped;
  std::vector<u32> pp;
  InBattle(false, [&](BattleSystem *sys, BattleContext *ctx) {
    for (const Case &c : cases) {
      Plain(ctx, 0, 10, 10, 10, 10, 10);
      Plain(ctx, 1, 10, 10, 10, 10, 10);
      ctx->battlers[0].ability = (u8)c.own, ctx->battlers[1].ability = (u8)c.foe;
      ctx->battlers[0].type1 = ctx->battlers[0].type2 = (u8)c.type;
      ctx->battlers[0].volatileStatus = c.vol, ctx->battlers[0].moveEffectsMask = c.mef;
      if (c.hold) Hold(ctx, 0, c.hold);
      trapped.push_back(Battler_IsTrapped(sys, ctx, 0));
    }
    Plain(ctx, 0, 10, 10, 10, 10, 10);
    // One PP is left in slot 2, the chosen one. The neutral ability leaves it at 1, the first
    // Pressure takes it to 0, and the second must stop there instead of wrapping below zero.
    ctx->battlers[0].pp[2] = 1;
    ctx->chosenSlot[0] = 2;
    for (u32 ability : {1u, 46u, 46u}) {
      ctx->battlers[1].ability = (u8)ability;
      BattleSystem_DecPPForPressure(ctx, 0, 1);
      pp.push_back(ctx->battlers[0].pp[2]);
    }
  });
  for (size_t i = 0; i < std::size(cases); i++) EXPECT_EQ(trapped[i], cases[i].trapped) << cases[i].what;
  EXPECT_EQ(pp, (std::vector<u32>{1, 0, 0}));
}

}  // namespace f_battle_abilities_test

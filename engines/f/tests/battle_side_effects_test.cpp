// A move's pending effects, experience participants and the enemy
// trainer's words, in battles from the field.
#include <vector>

#include "battle_rules_fixture.h"
#include "f/battle_commands.h"
#include "f/battle_controller.h"
#include "f/battle_move_checks.h"
#include "f/battle_side_effects.h"
#include "f/voskel.h"

using namespace QZ_NS;
using ftest::BattleRulesTest;

namespace f_battle_side_effects_test {

using BattleSideEffects = BattleRulesTest;

constexpr u32 kMissed = 0x1, kImmune = 0x8;

// The primary effect: taken whenever one is pending; applies when the move
// landed on a living target, and past a miss or immunity only with its
// flag; a word for battler 0 needs only the landing.
TEST_F(BattleSideEffects, APrimaryEffectAppliesByItsFlags) {
  struct Case {
    u32 word, moveStatus;
    bool targetFainted;
    BOOL applies;
    u32 target;
  };
  const Case cases[] = {
      {0x80000005, 0, false, TRUE, 1},         {0x80000005, 0, true, FALSE, 1},
      {0x80000005, kMissed, false, FALSE, 1},  {0x80800005, kImmune, false, TRUE, 1},
      {0x90000005, kMissed, false, TRUE, 1},   {0x20000005, 0, true, TRUE, 0},
      {0x20000005, kMissed, false, FALSE, 0},  {0x40000007, 0, false, TRUE, 0},
  };
  struct Seen {
    BOOL applies;
    u32 subscript, target, kind, id, flags, left;
  };
  std::vector<Seen> seen;
  BOOL none = TRUE;
  InBattle(false, [&](BattleSystem *sys, BattleContext *ctx) {
    ctx->attacker = 0, ctx->defender = 1;
    for (const Case &c : cases) {
      Plain(ctx, 0, 10, 10, 10, 10, 10);
      Plain(ctx, 1, 10, 10, 10, 10, 10);
      if (c.targetFainted) ctx->battlers[1].curHP = 0, ctx->battlers[0].curHP = 0;
      ctx->primaryEffect = c.word, ctx->moveStatus = c.moveStatus, ctx->effectTarget = 3;
      u32 subscript = 0;
      const BOOL applies = BattleSystem_TriggerPrimaryEffect(sys, ctx, &subscript);
      seen.push_back({applies, subscript, ctx->effectTarget, ctx->effectKind, ctx->effectId, ctx->effectFlags,
                      ctx->primaryEffect});
    }
    u32 subscript = 9;
    none = BattleSystem_TriggerPrimaryEffect(sys, ctx, &subscript);
    ctx->moveStatus = 0;
  });
  for (size_t i = 0; i < std::size(cases); i++) {
    const Case &c = cases[i];
    EXPECT_EQ(seen[i].applies, c.applies) << "case " << i;
    EXPECT_EQ(seen[i].subscript, fkit::KitSideEffectSubscript(c.word & 0x7FFFFF)) << "case " << i;
    EXPECT_EQ(seen[i].target, c.target) << "case " << i;
    EXPECT_EQ(seen[i].kind, 1u);
    EXPECT_EQ(seen[i].id, c.word & 0x7FFFFF);
    EXPECT_EQ(seen[i].flags, c.word & ~0x7FFFFFu);
    EXPECT_EQ(seen[i].left, 0u) << "taken";
  }
  EXPECT_FALSE(none);
}

// The secondary effect: a plain chance word rolls against the move's
// chance (doubled by Serene Grace) and stays pending when it fails; a
// substitute that took the hit stops it; the flag-setting kind always
// runs; with none pending the ability's effect is taken.
TEST_F(BattleSideEffects, ASecondaryEffectRollsItsChance) {
  struct Case {
    u32 word;
    u8 chance;
    u32 ability;
    bool substituteHit;
    BOOL applies;  // for a draw below the chance
  };
  const Case cases[] = {
      {0x80000003, 30, 1, false, TRUE},  {0x80000003, 30, 1, true, FALSE},  {0x80000003, 50, 32, false, TRUE},
      {0x81000003, 0, 1, false, TRUE},   {0x81000003, 0, 1, true, FALSE},   {0x84000003, 30, 1, false, TRUE},
      {0x90000003, 0, 1, false, TRUE},
  };
  struct Seen {
    BOOL applies, expected;
    u32 left, kind, flag;
  };
  std::vector<Seen> seen;
  u32 abilityKind = 0, abilitySub = 0;
  BOOL abilityApplies = FALSE, nothing = TRUE;
  InBattle(false, [&](BattleSystem *sys, BattleContext *ctx) {
    ctx->attacker = 0, ctx->defender = 1, ctx->moveCurrent = 33, ctx->moveStatus = 0;
    for (const Case &c : cases) {
      Plain(ctx, 0, 10, 10, 10, 10, 10);
      Plain(ctx, 1, 10, 10, 10, 10, 10);
      SetMove(ctx, 33, 40, 0, 0, 1);
      ctx->ai.moveTable[33].effectChance = c.chance;
      ctx->battlers[0].ability = (u8)c.ability;
      if (c.substituteHit) ctx->actionInfo[1][5] = 0x8;
      ctx->secondaryEffect = c.word, ctx->controlFlags = 0;
      const u32 seed = sys->randState;
      const u32 draw = BattleSystem_RandNext(sys) % 100;
      sys->randState = seed;
      const bool rolls = !(c.word & 0x1000000) && !(c.word & 0x10000000);
      const u32 chance = c.ability == 32 ? c.chance * 2u : c.chance;
      const bool rolled = !rolls || draw < chance;
      u32 subscript = 0;
      const BOOL applies = BattleSystem_TriggerSecondaryEffect(sys, ctx, &subscript);
      const bool flagKind = c.word & 0x4000000;
      const BOOL expected = flagKind ? TRUE : (rolled ? c.applies : FALSE);
      seen.push_back({applies, expected, ctx->secondaryEffect, ctx->effectKind, ctx->controlFlags & 0x400000});
      if (flagKind) {
        EXPECT_EQ(seen.back().flag != 0, rolled) << "the roll only sets the flag";
      } else if (!rolled) {
        EXPECT_EQ(seen.back().left, c.word) << "a failed roll leaves it pending";
      }
    }
    ctx->secondaryEffect = 0, ctx->abilityEffect = 0x40000011;
    u32 subscript = 0;
    abilityApplies = BattleSystem_TriggerSecondaryEffect(sys, ctx, &subscript);
    abilityKind = ctx->effectKind, abilitySub = subscript;
    nothing = BattleSystem_TriggerSecondaryEffect(sys, ctx, &subscript);
    ctx->controlFlags = 0;
  });
  for (size_t i = 0; i < std::size(cases); i++) EXPECT_EQ(seen[i].applies, seen[i].expected) << "case " << i;
  EXPECT_EQ(seen[2].applies, TRUE) << "Serene Grace makes 50 certain";
  EXPECT_TRUE(abilityApplies);
  EXPECT_EQ(abilityKind, 3u);
  EXPECT_EQ(abilitySub, fkit::KitSideEffectSubscript(0x11));
  EXPECT_FALSE(nothing);
}

// Participants: the player's creatures facing a living, present enemy are
// marked against its position; an absent or fainted side changes nothing;
// a new enemy clears its position's marks.
TEST_F(BattleSideEffects, TheCreaturesFacingAnEnemyAreMarked) {
  std::vector<u32> marks;
  InBattle(true, [&](BattleSystem *sys, BattleContext *ctx) {
    for (u32 b = 0; b < 4; b++) Plain(ctx, b, 10, 10, 10, 10, 10);
    ctx->partySlot[0] = 1, ctx->partySlot[2] = 4, ctx->absentMask = 0;
    ctx->expParticipants[0] = ctx->expParticipants[1] = 0;
    BattleSystem_FlagBattlerExpGain(sys, ctx, 3);
    marks.push_back(ctx->expParticipants[1]);
    ctx->absentMask = 0x4;
    BattleSystem_FlagBattlerExpGain(sys, ctx, 1);
    marks.push_back(ctx->expParticipants[0]);
    ctx->absentMask = 0, ctx->battlers[1].curHP = 0;
    ctx->expParticipants[0] = 0;
    BattleSystem_FlagBattlerExpGain(sys, ctx, 1);
    marks.push_back(ctx->expParticipants[0]);
    const u32 type = sys->battleType;
    sys->battleType = 0x4B, ctx->battlers[1].curHP = 10;
    BattleSystem_FlagBattlerExpGain(sys, ctx, 1);
    marks.push_back(ctx->expParticipants[0]);
    sys->battleType = type;
    BattleSystem_ClearSideExpGain(ctx, 3);
    marks.push_back(ctx->expParticipants[1]);
  });
  EXPECT_EQ(marks, (std::vector<u32>{0x12, 0x2, 0, 0x2, 0}));
}

// The trainer speaks at the first hit, at its last creature and at its last
// creature's half HP, each once; the last creature's words also stand for
// the half-HP ones. Never in a double battle.
TEST_F(BattleSideEffects, TheTrainerSpeaksAtItsFourMoments) {
  std::vector<u32> said;
  BOOL inDouble = TRUE;
  InBattle(false, [&](BattleSystem *sys, BattleContext *ctx) {
    const u32 type = sys->battleType;
    const u16 trainer = sys->trainerIDs[1];
    sys->battleType = BT_TRAINER, sys->trainerIDs[1] = (u16)fkit::kKitCutInTrainer;
    Plain(ctx, 1, 10, 10, 10, 10, 10);
    ctx->controlFlags2 = 0;
    const auto say = [&] { said.push_back(BattleSystem_CheckTrainerMessage(sys, ctx) ? ctx->scriptNumber : 0); };
    ctx->battlers[1].timesHit = 1;
    say();
    // Its only creature is its last: those words also stand for half HP.
    say();
    say();
    ctx->battlers[1].curHP = 50;
    say();
    say();
    ctx->battlers[1].trainerMessageFlags = 0;
    sys->battleType = BT_TRAINER | BT_DOUBLE;
    inDouble = BattleSystem_CheckTrainerMessage(sys, ctx);
    sys->battleType = type, sys->trainerIDs[1] = trainer;
    ctx->controlFlags2 = 0;
  });
  EXPECT_EQ(said, (std::vector<u32>{13, 15, 0, 16, 0}));
  EXPECT_FALSE(inDouble);
}

}  // namespace f_battle_side_effects_test

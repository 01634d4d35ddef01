// The move rule commands run by the script machine in a battle started
// from the field: stat stage changes and what blocks them, the damage
// step's boosts, multi-hit counts, one-hit knock-outs, Spite, the pay-out,
// the party cure, the experience shares and Flail's power.
#include <tuple>
#include <vector>

#include "f/battle_damage.h"
#include "f/battle_script.h"
#include "f/battle_type_chart.h"
#include "f/species_data.h"

#include "btlcmd_fixture.h"

using namespace QZ_NS;
using ftest::Script;

namespace f_btlcmd_moves_test {

class MoveCommands : public ftest::CommandTest {};

// Stage changes: a stage at its top, a foe behind a substitute, the
// attacker lowering itself at 0 (Mist and substitute not consulted), an
// ability that guards attack only, and plain raises and lowers.
TEST_F(MoveCommands, StatStagesChangeOrJumpAsTheirBlockersSay) {
  Commands(Marked(Script().Op("ChangeStatStage", {"a", "b", "c"})));
  struct Case {
    u32 target, effect, kind;
    s8 stage;
    u32 ability, substitute, mist;
    u32 marker;
    s8 after;
    u32 message, unchanged;
  };
  const Case cases[] = {
      {1, 16, 1, 12, 0, 0, 0, 1, 12, 142, 1}, {1, 23, 1, 6, 0, 1, 0, 3, 6, 0, 0},
      {1, 23, 2, 6, 0, 1, 0, 2, 6, 0, 0},     {0, 22, 1, 0, 0, 1, 1, 1, 0, 145, 1},
      {1, 22, 1, 6, 52, 0, 0, 1, 6, 704, 0},  {1, 23, 1, 6, 52, 0, 0, 4, 5, 762, 0},
      {1, 15, 1, 6, 0, 0, 0, 4, 7, 750, 0},   {1, 46, 1, 1, 0, 0, 0, 4, 0, 765, 0},
      {1, 23, 1, 6, 0, 0, 1, 1, 6, 273, 0},
  };
  // The jump taken, the stage after, the message prepared, the unchanged mark.
  std::vector<std::tuple<u32, s8, u32, u32>> seen;
  InRunningBattle(false, [&](BattleSystem *sys, BattleContext *ctx) {
    const BattleVren kept[2] = {ctx->battlers[0], ctx->battlers[1]};
    for (const Case &c : cases) {
      ctx->battlers[0] = kept[0], ctx->battlers[1] = kept[1];
      BattleVren &t = ctx->battlers[c.target];
      const u32 stat = c.effect >= 46   ? c.effect - 46
                       : c.effect >= 39 ? c.effect - 39
                       : c.effect >= 22 ? c.effect - 22
                                        : c.effect - 15;
      t.statStages[stat + 1] = c.stage;
      t.ability = (u8)c.ability;
      if (c.substitute) t.volatileStatus |= 0x1000000;
      ctx->sideTimers[BattleSystem_GetBattlerSide(sys, c.target)] = c.mist ? 3ull << 12 : 0;
      ctx->attacker = 0, ctx->defender = 1, ctx->effectTarget = c.target;
      ctx->effectId = c.effect, ctx->effectKind = c.kind, ctx->effectFlags = 0, ctx->controlFlags = 0;
      ctx->message = BattleMessage{};
      const u32 marker = Run(sys, ctx);
      seen.emplace_back(marker, t.statStages[stat + 1], ctx->message.messageId, ctx->controlFlags & 0x20000);
    }
    ctx->battlers[0] = kept[0], ctx->battlers[1] = kept[1];
    ctx->sideTimers[0] = ctx->sideTimers[1] = 0;
  });
  ASSERT_EQ(seen.size(), std::size(cases));
  for (size_t i = 0; i < seen.size(); i++) {
    const auto &[marker, stage, message, flags] = seen[i];
    EXPECT_EQ(marker, cases[i].marker) << "case " << i;
    EXPECT_EQ(stage, cases[i].after) << "case " << i;
    EXPECT_EQ(message, cases[i].message) << "case " << i;
    EXPECT_EQ(flags != 0, cases[i].unchanged != 0) << "case " << i;
  }
}

// The damage step: twice the damage under a critical multiplier of 2, the
// pending boost that fades after two turns, and the variance in range.
TEST_F(MoveCommands, DamageTakesTheCriticalMultiplierAndThePendingBoost) {
  Commands(Script().Op("CalcMaxDamage").Op("End"));
  s32 single = 0, doubled = 0, boosted = 0, faded = 0, direct = 0;
  s32 turnAfterFirst = 0;
  bool cleared = false;
  InRunningBattle(false, [&](BattleSystem *sys, BattleContext *ctx) {
    BattleContext_Init(ctx);
    ctx->attacker = 0, ctx->defender = 1, ctx->moveCurrent = 33;
    ctx->critMultiplier = 1;
    Run(sys, ctx);
    single = ctx->damage;
    ctx->critMultiplier = 2;
    Run(sys, ctx);
    doubled = ctx->damage;
    direct = BattleSystem_CalcMoveDamage(sys, ctx, 33, ctx->sideFlags[1], ctx->fieldFlags, 0,
                                         (u8)BattleContext_MoveRecord(ctx, 33)->type, 0, 1, 2);
    ctx->critMultiplier = 1;
    BattleVrenMoveEffects &e = ctx->battlers[0].moveEffects;
    e.bits |= 1ull << 62;
    ctx->turnNumber = 4, e.meFirstTurn = 4;
    Run(sys, ctx);
    boosted = ctx->damage, turnAfterFirst = e.meFirstTurn;
    ctx->turnNumber = 5;
    Run(sys, ctx);
    faded = ctx->damage, cleared = !(e.bits & (1ull << 62));
  });
  ASSERT_LT(single, 0);
  EXPECT_EQ(doubled, -direct * 2);
  EXPECT_EQ(boosted, single * 15 / 10);
  EXPECT_EQ(turnAfterFirst, 3);
  EXPECT_EQ(faded, single) << "two turns after the boost was set";
  EXPECT_TRUE(cleared);
}

// Multi-hit with the five-hit ability, kept on a second call; a one-hit
// knock-out against a higher level misses whatever ensures the hit; Spite
// takes what PP there are up to 4; the pay-out stops at 65535; the party
// cure under the sound-proof ability in a single battle.
TEST_F(MoveCommands, CountsKnockOutsSpitePayOutAndTheCure) {
  u32 hits = 0, again = 0, ohko = 0, spiteTaken = 0, ppLeft = 9, payOut = 0, cure = 0;
  InRunningBattle(false, [&](BattleSystem *sys, BattleContext *ctx) {
    const BattleVren kept[2] = {ctx->battlers[0], ctx->battlers[1]};
    BattleContext_Init(ctx);
    ctx->attacker = 0, ctx->defender = 1;
    ctx->battlers[0].ability = 92;
    Commands(Script().Op("SetMultiHit", {0, 0}).Op("End"));
    Run(sys, ctx);
    hits = ctx->hitCount;
    ctx->battlers[0].ability = 0;
    Run(sys, ctx);
    again = ctx->hitCount;

    ctx->battlers[0].ability = 99, ctx->battlers[0].level = 5, ctx->battlers[1].level = 9;
    ctx->moveStatus = 0, ctx->moveCurrent = 33;
    Commands(Script().Op("TryOHKOMove").Op("End"));
    Run(sys, ctx);
    ohko = ctx->moveStatus;

    BattleVren &d = ctx->battlers[1];
    d.moves[2] = 40, d.pp[2] = 2, ctx->movePrevious[1] = 40;
    Commands(Marked(Script().Op("TrySpite", {"a"})));
    Run(sys, ctx);
    spiteTaken = ctx->scriptNumber, ppLeft = d.pp[2];

    ctx->payDayMoney = 40000, ctx->prizeMultiplier = 2;
    Commands(Script().Op("AddPayDayMoney").Op("End"));
    Run(sys, ctx);
    payOut = ctx->scriptNumber;

    ctx->battlers[0].ability = 43, ctx->moveCurrent = 215;
    Commands(Script().Op("TryPartyStatusRefresh").Op("End"));
    Run(sys, ctx);
    cure = ctx->calcWork;
    ctx->battlers[0] = kept[0], ctx->battlers[1] = kept[1];
  });
  EXPECT_EQ(hits, 5u);
  EXPECT_EQ(again, 5u) << "a count already set stays";
  EXPECT_EQ(ohko & 0x1000, 0x1000u);
  EXPECT_EQ(ohko & 0x20, 0u);
  EXPECT_EQ(spiteTaken, 2u);
  EXPECT_EQ(ppLeft, 0u);
  EXPECT_EQ(payOut, 65535u);
  EXPECT_EQ(cure, 13u);
}

// The experience shares with the fallen foe's yield: one participant takes
// it whole, none (all fell with the foe) gives nothing rather than a
// division by zero; Flail's power from the gauge, with no maximum HP the
// last row.
TEST_F(MoveCommands, ExperienceSharesAndFlailPower) {
  u32 whole = 0, none = 9, expected = 0;
  std::vector<u32> powers;
  InRunningBattle(false, [&](BattleSystem *sys, BattleContext *ctx) {
    const BattleVren kept = ctx->battlers[0];
    BattleContext_Init(ctx);
    ctx->faintedBattler = 1;
    const BattleVren &f = ctx->battlers[1];
    expected = (u16)(SpeciesData_GetSpeciesValue(f.species, SPECIES_DATA_BASE_EXP) * f.level / 7);
    if (!expected) expected = 1;
    Commands(Marked(Script().Op("CalcExpGain", {"a"})));
    ctx->expParticipants[0] = 1;
    Run(sys, ctx);
    whole = ctx->expShare;
    ctx->expParticipants[0] = 0;
    Run(sys, ctx);
    none = ctx->expShare;

    Commands(Script().Op("CalcFlailPower").Op("End"));
    ctx->attacker = 0;
    BattleVren &a = ctx->battlers[0];
    for (const auto &[hp, max] : {std::pair{64, 64}, {1, 64}, {10, 64}, {0, 0}}) {
      a.curHP = hp, a.maxHP = (u32)max;
      Run(sys, ctx);
      powers.push_back(ctx->movePower);
    }
    ctx->battlers[0] = kept;
  });
  EXPECT_EQ(whole, expected);
  EXPECT_EQ(none, 0u);
  EXPECT_EQ(powers, (std::vector<u32>{20, 200, 100, 20}));
}

// The copying and calling moves: Mimic writes its slot (PP at most 5) and
// fails without one; Metronome never calls a move the attacker knows;
// Sleep Talk picks only a usable other move and fails when none is;
// Encore takes the defender's last move for 3 to 7 turns.
TEST_F(MoveCommands, CopyingAndCallingMovesKeepToTheirSlots) {
  u32 mimicked = 0, mimicPP = 0, noSlot = 0, encored = 0, encoreSlot = 9, noTalk = 0;
  std::vector<u32> called, talked;
  InRunningBattle(false, [&](BattleSystem *sys, BattleContext *ctx) {
    const BattleVren kept[2] = {ctx->battlers[0], ctx->battlers[1]};
    BattleContext_Init(ctx);
    ctx->attacker = 0, ctx->defender = 1;
    BattleVren &a = ctx->battlers[0], &d = ctx->battlers[1];
    a.moves[0] = 33, a.moves[1] = 102, a.moves[2] = 40, a.moves[3] = 0;
    a.pp[0] = a.pp[1] = a.pp[2] = 5;
    ctx->movePrevious[1] = 45;
    Commands(Marked(Script().Op("TryMimic", {"a"})));
    Run(sys, ctx);
    mimicked = a.moves[1], mimicPP = a.pp[1];
    ctx->movePrevious[1] = 52;
    noSlot = Run(sys, ctx);  // no Mimic slot is left

    Commands(Script().Op("Metronome").Op("End"));
    for (u32 i = 0; i < 20; i++) {
      Run(sys, ctx);
      called.push_back(ctx->scriptMove);
    }

    a.moves[0] = 33, a.moves[1] = 118, a.moves[2] = 40, a.moves[3] = 264;
    Commands(Marked(Script().Op("TrySleepTalk", {"a"})));
    for (u32 i = 0; i < 10; i++) {
      Run(sys, ctx);
      talked.push_back(ctx->scriptMove);
    }
    a.moves[0] = 118, a.moves[2] = 0;
    noTalk = Run(sys, ctx);

    d.moves[1] = 40, d.pp[1] = 3, ctx->movePrevious[1] = 40;
    ctx->ai.moveTable[40].effect = 250;  // an effect no refusal list names
    Commands(Marked(Script().Op("TryEncore", {"a"})));
    Run(sys, ctx);
    encored = d.moveEffects.encoredMove, encoreSlot = d.moveEffects.encoredSlot;
    ctx->battlers[0] = kept[0], ctx->battlers[1] = kept[1];
  });
  EXPECT_EQ(mimicked, 45u);
  EXPECT_LE(mimicPP, 5u);
  EXPECT_EQ(noSlot, 1u) << "fails: nothing written past the four slots";
  for (u32 m : called) {
    EXPECT_TRUE(m >= 1 && m <= 467) << m;
    EXPECT_TRUE(m != 33 && m != 45 && m != 40) << m;
  }
  for (u32 m : talked) EXPECT_TRUE(m == 33 || m == 40) << m;
  EXPECT_EQ(noTalk, 1u);
  EXPECT_EQ(encored, 40u);
  EXPECT_EQ(encoreSlot, 1u);
}

}  // namespace f_btlcmd_moves_test

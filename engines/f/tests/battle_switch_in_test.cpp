// The entry effects' sequence and the form changes, in battles from the
// field: each check over the battlers in speed order, once per entry, the
// sequence resumed where it stopped.
#include <vector>

#include "battle_rules_fixture.h"
#include "f/battle_controller.h"
#include "f/battle_switch_in.h"

using namespace QZ_NS;
using ftest::BattleRulesTest;

namespace f_battle_switch_in_test {

class BattleSwitchIn : public BattleRulesTest {
 protected:
  // Every battler plain, battler 0 first in speed order, the sequence at
  // its start, no weather and the field's weather shown.
  static void Fresh(BattleSystem *sys, BattleContext *ctx) {
    for (u32 b = 0; b < (u32)BattleSystem_GetMaxBattlers(sys); b++) {
      Plain(ctx, b, 10, 10, 10, 10, 10);
      ctx->battlers[b].announced = 0;
      ctx->speedOrder[b] = (u8)b;
    }
    ctx->switchInStep = 0, ctx->fieldFlags = 0, ctx->startEffectShown = 1, ctx->prizeMultiplier = 1;
  }
  // The subscripts of calls until the sequence ends (at most 8).
  static std::vector<u32> Drain(BattleSystem *sys, BattleContext *ctx) {
    std::vector<u32> got;
    for (int i = 0; i < 8; i++) {
      const u32 s = BattleSystem_TriggerEffectOnSwitch(sys, ctx);
      if (!s) break;
      got.push_back(s);
    }
    return got;
  }
};

// Two Intimidate battlers announce in speed order, one a call, each once;
// the sequence then ends and starts again. A Pressure battler follows at
// its own step.
TEST_F(BattleSwitchIn, EachBattlerAnnouncesOnceInSpeedOrder) {
  std::vector<u32> first, again, who;
  u32 step = 9;
  InBattle(true, [&](BattleSystem *sys, BattleContext *ctx) {
    Fresh(sys, ctx);
    ctx->speedOrder[0] = 3, ctx->speedOrder[3] = 0;
    ctx->battlers[0].ability = 22, ctx->battlers[3].ability = 22, ctx->battlers[2].ability = 46;
    for (int i = 0; i < 3; i++) {
      const u32 s = BattleSystem_TriggerEffectOnSwitch(sys, ctx);
      first.push_back(s);
      who.push_back(ctx->scriptBattler);
    }
    first.push_back(BattleSystem_TriggerEffectOnSwitch(sys, ctx));
    step = ctx->switchInStep;
    again = Drain(sys, ctx);
  });
  EXPECT_EQ(first, (std::vector<u32>{186, 186, 285, 0}));
  EXPECT_EQ(who, (std::vector<u32>{3, 0, 2}));
  EXPECT_EQ(step, 0u);
  EXPECT_TRUE(again.empty()) << "announced once per entry";
}

// The controller's entry state asks until nothing is due: the Intimidate
// battler's script runs once, then command selection begins.
TEST_F(BattleSwitchIn, TheEntryStateRunsEachDueScriptThenGoesOn) {
  std::vector<u32> scripts;
  u32 state = 0;
  InBattle(false, [&](BattleSystem *sys, BattleContext *ctx) {
    Fresh(sys, ctx);
    ctx->battlers[1].ability = 22;
    ctx->controlState = BCS_SHOW_BATTLE_VREN;
    for (int i = 0; i < 10 && ctx->controlState != BCS_INIT_COMMAND_SELECTION; i++) {
      BattleContext_Main(sys, ctx);
      if (ctx->controlState == BCS_EXEC_SCRIPT) scripts.push_back(ctx->scriptId);
    }
    state = ctx->controlState;
  });
  EXPECT_EQ(scripts, (std::vector<u32>{186}));
  EXPECT_EQ(state, BCS_INIT_COMMAND_SELECTION);
}

// The field's weather is announced once per battle; a weather ability under
// its permanent weather says nothing but is served; Trace without a
// traceable foe is tried again next time; Download against substitutes only
// is served silently, against plain foes raises the stat the weaker defense
// invites.
TEST_F(BattleSwitchIn, WeatherTraceAndDownload) {
  std::vector<u32> field, weather, trace, download;
  u16 drizzleBit = 0, traceBit = 9, downloadBit = 0;
  bool traceSilent = false;
  u32 raise = 0, kind = 0, target = 9;
  InBattle(false, [&](BattleSystem *sys, BattleContext *ctx) {
    Fresh(sys, ctx);
    ctx->startEffectShown = 0;
    const u32 saved = sys->fieldWeather;
    sys->fieldWeather = 2;
    field = Drain(sys, ctx);
    ctx->switchInStep = 0;
    field.push_back(BattleSystem_TriggerEffectOnSwitch(sys, ctx));
    sys->fieldWeather = saved;
    Fresh(sys, ctx);
    ctx->battlers[0].ability = 2, ctx->fieldFlags = 0x2;
    weather = Drain(sys, ctx);
    drizzleBit = ctx->battlers[0].announced & 0x1;
    Fresh(sys, ctx);
    ctx->battlers[0].ability = 36, ctx->battlers[1].ability = 59;
    traceSilent = Drain(sys, ctx).empty();
    traceBit = ctx->battlers[0].announced & 0x4;
    ctx->battlers[1].ability = 1;
    trace.push_back(BattleSystem_TriggerEffectOnSwitch(sys, ctx));
    Fresh(sys, ctx);
    ctx->battlers[0].ability = 88, ctx->battlers[1].volatileStatus = 0x1000000;
    download = Drain(sys, ctx);
    downloadBit = ctx->battlers[0].announced & 0x8;
    Fresh(sys, ctx);
    ctx->battlers[0].ability = 88, ctx->battlers[1].defense = 5, ctx->battlers[1].spDefense = 20;
    download.push_back(BattleSystem_TriggerEffectOnSwitch(sys, ctx));
    raise = ctx->effectId, kind = ctx->effectKind, target = ctx->effectTarget;
  });
  EXPECT_EQ(field, (std::vector<u32>{271, 0}));
  EXPECT_TRUE(weather.empty());
  EXPECT_EQ(drizzleBit, 0x1);
  EXPECT_TRUE(traceSilent) << "no foe to trace";
  EXPECT_EQ(traceBit, 0) << "tried again at the next entry";
  EXPECT_EQ(trace, (std::vector<u32>{187}));
  EXPECT_EQ(download, (std::vector<u32>{12}));
  EXPECT_EQ(downloadBit, 0x8);
  EXPECT_EQ(raise, 15u) << "attack, against the lower defense";
  EXPECT_EQ(kind, 3u);
  EXPECT_EQ(target, 0u);
}

// Forewarn against moves of no power falls back to a foe's move at random;
// against fainted foes it says nothing. Frisk names the foe's item; Slow
// Start begins on entry and ends five turns later; the Amulet Coin doubles
// the prize whoever holds it, fainted or not.
TEST_F(BattleSwitchIn, ForewarnFriskSlowStartAndTheAmuletCoin) {
  std::vector<u32> forewarn, frisk, slow;
  u32 warned = 0, item = 0, prize = 0;
  InBattle(false, [&](BattleSystem *sys, BattleContext *ctx) {
    Fresh(sys, ctx);
    SetMove(ctx, 0, 0, 0, 0), SetMove(ctx, 40, 0, 0, 2);
    ctx->battlers[0].ability = 108;
    ctx->battlers[1].moves[0] = 40, ctx->battlers[1].moves[1] = 0;
    ctx->battlers[1].moves[2] = ctx->battlers[1].moves[3] = 0;
    ctx->scriptMove = 0;
    forewarn = Drain(sys, ctx);
    warned = ctx->scriptMove;
    Fresh(sys, ctx);
    ctx->battlers[0].ability = 108, ctx->battlers[1].curHP = 0;
    forewarn.push_back(BattleSystem_TriggerEffectOnSwitch(sys, ctx));
    Fresh(sys, ctx);
    ctx->battlers[0].ability = 119, ctx->battlers[1].heldItem = 44;
    frisk = Drain(sys, ctx);
    item = ctx->scriptItem;
    Fresh(sys, ctx);
    ctx->battlers[0].ability = 112;
    ctx->turnCount = 3, ctx->battlers[0].moveEffects.slowStartTurn = 4;
    slow = Drain(sys, ctx);
    ctx->turnCount = 9;
    slow.push_back(BattleSystem_TriggerEffectOnSwitch(sys, ctx));
    slow.push_back(BattleSystem_TriggerEffectOnSwitch(sys, ctx));
    Fresh(sys, ctx);
    Hold(ctx, 1, 58);
    ctx->battlers[1].curHP = 0;
    Drain(sys, ctx);
    prize = ctx->prizeMultiplier;
    ctx->turnCount = 0;
  });
  EXPECT_EQ(forewarn, (std::vector<u32>{195, 0}));
  EXPECT_EQ(warned, 40u);
  EXPECT_EQ(frisk, (std::vector<u32>{253}));
  EXPECT_EQ(item, 44u);
  EXPECT_EQ(slow, (std::vector<u32>{196, 197, 0}));
  EXPECT_EQ(prize, 2u);
}

// Forms by weather: 351 with Forecast turns Fire in sun and back to Normal
// in sandstorm; Cloud Nine makes weather not count; 421 blooms in sun and
// ignores sandstorm. The change is subscript 262 at the form step.
TEST_F(BattleSwitchIn, FormsFollowTheWeather) {
  struct Case {
    u16 species;
    u32 ability, fieldFlags, otherAbility;
    u8 type, form;
    BOOL changes;
    u8 newType, newForm;
  };
  const Case cases[] = {
      {351, 59, 0x10, 1, 0, 0, TRUE, 10, 1},    {351, 59, 0x4, 1, 10, 1, TRUE, 0, 0},
      {351, 59, 0x10, 13, 10, 1, TRUE, 0, 0},   {351, 59, 0x4, 1, 0, 0, FALSE, 0, 0},
      {351, 1, 0x10, 1, 0, 0, FALSE, 0, 0},     {421, 1, 0x10, 1, 16, 0, TRUE, 16, 1},
      {421, 1, 0x4, 1, 16, 0, FALSE, 16, 0},    {421, 1, 0x4, 1, 16, 1, TRUE, 16, 0},
      {421, 1, 0x40, 1, 16, 1, TRUE, 16, 0},
  };
  struct Seen {
    BOOL changes;
    u32 subscript;
    u8 type, form;
  };
  std::vector<Seen> seen;
  InBattle(false, [&](BattleSystem *sys, BattleContext *ctx) {
    for (const Case &c : cases) {
      Fresh(sys, ctx);
      BattleVren &v = ctx->battlers[0];
      v.species = c.species, v.ability = (u8)c.ability, v.type1 = v.type2 = c.type;
      v.formShiny = c.form;
      ctx->battlers[1].ability = (u8)c.otherAbility;
      ctx->fieldFlags = c.fieldFlags;
      u32 subscript = 0;
      const BOOL changes = BattleSystem_TriggerFormChange(sys, ctx, &subscript);
      seen.push_back({changes, subscript, v.type1, (u8)(v.formShiny & 0x1F)});
    }
    ctx->fieldFlags = 0;
  });
  for (size_t i = 0; i < std::size(cases); i++) {
    const Case &c = cases[i];
    EXPECT_EQ(seen[i].changes, c.changes) << "case " << i;
    if (c.changes) {
      EXPECT_EQ(seen[i].subscript, 262u) << "case " << i;
      EXPECT_EQ(seen[i].type, c.newType) << "case " << i;
      EXPECT_EQ(seen[i].form, c.newForm) << "case " << i;
    }
  }
}

}  // namespace f_battle_switch_in_test

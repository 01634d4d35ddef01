// 10,000 damage calculations through the battle's formula, for two plain
// battlers, against the same arithmetic written inline; 10,000 catch
// calculations of a plain ball at falling HP; one trainer AI decision over
// four slots and the kit's three flags, against the same scoring written as
// a plain loop.
#include <benchmark/benchmark.h>

#include <cstring>

#include "f/battle_catch.h"
#include "f/battle_context.h"
#include "f/battle_damage.h"
#include "f/battle_system.h"
#include "f/battle_type_chart.h"
#include "f/battler_data.h"
#include "f/heap.h"
#include "f/item.h"
#include "f/trainer_ai.h"
#include "f_kit.h"
#include "fkit.h"

using namespace QZ_NS;

namespace f_battle_bench {

constexpr u32 kMove = 10, kCalculations = 10000;

BattleSystem *sys;
BattleContext *ctx;

// The battle heap lives only while a benchmark runs: the ones after it
// want heap 3 whole.
void Prepare() {
  ftest::BenchInKitHeaps();
  Heap_Create(3, HEAP_BATTLE, 0x20000);
  static BattleSystem s;
  static BattleContext c;
  static ItemData items[ITEM_COUNT + 1];
  sys = &s, ctx = &c;
  s.battleCtx = &c, s.maxBattlers = 2;
  for (u8 b = 0; b < 2; b++) {
    const BattlerParam param = {b, b};
    s.battlers[b] = BattlerData_New(&s, &param);
  }
  c.ai.itemTable = items;
  c.powerMultiplier = 10;
  for (u32 b = 0; b < 2; b++) {
    BattleVren &v = c.battlers[b];
    v.attack = 100, v.defense = 80, v.spAttack = 120, v.spDefense = 70, v.level = 50;
    v.curHP = 100, v.maxHP = 100, v.ability = 1, v.type1 = v.type2 = 16;
    for (s8 &st : v.statStages) st = 6;
  }
  c.ai.moveTable[kMove].power = 60, c.ai.moveTable[kMove].type = 10;
}

void Finish() {
  for (u32 b = 0; b < 2; b++) BattlerData_Delete(sys, sys->battlers[b], 0);
  Heap_Destroy(HEAP_BATTLE);
}

void DamageFormula(benchmark::State &state) {
  Prepare();
  for (auto _ : state) {
    s32 sum = 0;
    for (u32 i = 0; i < kCalculations; i++) {
      ctx->battlers[0].statStages[1] = (s8)(i % 13);
      sum += BattleSystem_CalcMoveDamage(sys, ctx, kMove, 0, 0, 0, 0, 0, 1, 1);
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed((int64_t)state.iterations() * kCalculations);
  Finish();
}
BENCHMARK(DamageFormula);

void DamageInline(benchmark::State &state) {
  Prepare();
  for (auto _ : state) {
    s32 sum = 0;
    for (u32 i = 0; i < kCalculations; i++) {
      ctx->battlers[0].statStages[1] = (s8)(i % 13);
      const BattleVren &a = ctx->battlers[0], &d = ctx->battlers[1];
      const u8 *r = fkit::kKitStatStageRatios[a.statStages[1]];
      const u32 power = ctx->ai.moveTable[kMove].power * ctx->powerMultiplier / 10;
      s32 damage = (s32)(a.attack * r[0] / r[1] * power);
      damage = damage * (a.level * 2 / 5 + 2);
      damage = damage / d.defense / 50;
      sum += damage + 2;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed((int64_t)state.iterations() * kCalculations);
  Finish();
}
BENCHMARK(DamageInline);

void CatchFormula(benchmark::State &state) {
  Prepare();
  ctx->defender = 1, ctx->scriptItem = 4;
  ctx->battlers[1].species = (u16)fkit::kSpeciesMale;
  for (auto _ : state) {
    u32 sum = 0;
    for (u32 i = 0; i < kCalculations; i++) {
      ctx->battlers[1].curHP = (s32)(1 + i % 100);
      sum += BattleScript_CalcCatchShakes(sys, ctx);
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed((int64_t)state.iterations() * kCalculations);
  Finish();
}
BENCHMARK(CatchFormula);

constexpr u32 kDecisions = 1000;
constexpr u16 kAIMoves[4] = {10, 11, 12, 13};

// The foe decides with the kit's flags: four moves of rising power, the
// third Fire, against a Grass and Poison battler.
void PrepareAI() {
  Prepare();
  ctx->ai.script = gTrainerAITable;
  sys->trainers[1].param8 = fkit::kKitAIFlags;
  for (u32 b = 0; b < 2; b++) {
    BattleVren &v = ctx->battlers[b];
    v.type1 = 12, v.type2 = 3;
    for (u32 i = 0; i < 4; i++) v.moves[i] = kAIMoves[i], v.pp[i] = 10;
  }
  for (u32 i = 0; i < 4; i++) ctx->ai.moveTable[kAIMoves[i]].power = (u8)(40 + 10 * i);
  ctx->ai.moveTable[kAIMoves[0]].type = 0;
  ctx->ai.moveTable[kAIMoves[2]].type = 10;
}

void AIDecision(benchmark::State &state) {
  PrepareAI();
  for (auto _ : state) {
    u32 sum = 0;
    for (u32 i = 0; i < kDecisions; i++) sum += TrainerAI_Main(sys, 1);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed((int64_t)state.iterations() * kDecisions);
  Finish();
}
BENCHMARK(AIDecision);

// The kit's three flags written out: +10 for a super-effective move, -10
// for one without effect, +1 for one with power; the best slot kept.
void AIPlainLoop(benchmark::State &state) {
  PrepareAI();
  for (auto _ : state) {
    u32 sum = 0;
    for (u32 i = 0; i < kDecisions; i++) {
      s32 best = -1;
      u32 slot = 0;
      const BattleVren &d = ctx->battlers[0];
      for (u32 m = 0; m < 4; m++) {
        const MoveTable &move = ctx->ai.moveTable[ctx->battlers[1].moves[m]];
        const s32 e = BattleSystem_TypeMatchupMultiplier(move.type, d.type1, d.type2);
        s32 score = 100 + (e > 40 ? fkit::kKitAISuperEffectiveBonus : 0) + (e == 0 ? fkit::kKitAINoEffectMalus : 0) +
                    (move.power ? fkit::kKitAIPowerBonus : 0);
        if (score > best) best = score, slot = m;
      }
      sum += slot;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed((int64_t)state.iterations() * kDecisions);
  Finish();
}
BENCHMARK(AIPlainLoop);

}  // namespace f_battle_bench

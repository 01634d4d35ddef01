// 10,000 damage calculations through the battle's formula, for two plain
// battlers, against the same arithmetic written inline; 10,000 catch
// calculations of a plain ball at falling HP.
#include <benchmark/benchmark.h>

#include <cstring>

#include "f/battle_catch.h"
#include "f/battle_context.h"
#include "f/battle_damage.h"
#include "f/battle_system.h"
#include "f/battler_data.h"
#include "f/heap.h"
#include "f/item.h"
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

}  // namespace f_battle_bench

// The battle event system: one event raised over 40 registered items of
// every kind, against a plain loop calling the same 40 handlers.
#include <benchmark/benchmark.h>

#include "m2/btl_event.h"
#include "m2/btl_event_id.h"
#include "m2/btl_event_var.h"

namespace btl_event_bench {

using namespace QZ_NS;

enum : u32 { ITEMS = 40, EVENT = 19 };

u32 gHits;

// The handlers' usual first step: is the event about my owner?
void Handler(BattleEventItem *, BtlServerFlow *, u8 owner, s32 *work) {
  if (BattleEventVar_GetValue(VAR_VREN_ID) == owner) gHits++;
  work[0]++;
}
const BattleEventHandlerRow kRows[] = {{EVENT - 1, Handler}, {EVENT, Handler}};

void Register() {
  BattleEvent_Init();
  for (u32 i = 0; i < ITEMS; i++) {
    const u32 factor = i % 6;  // moves, positions, sides, the field, abilities and items
    const u32 priority = factor == EVENT_FACTOR_ITEM ? 6 : factor == EVENT_FACTOR_ABILITY ? 5 : factor;
    BattleEvent_AddItem(factor, (u16)i, priority, 100 + i % 7, (u8)(i % 12), kRows, 2);
  }
}

void RaiseOverFortyItems(benchmark::State &state) {
  Register();
  BattleEventVar_Push();
  BattleEventVar_SetConstValue(VAR_VREN_ID, 3);
  for (auto _ : state) BattleEvent_CallHandlers(nullptr, EVENT);
  BattleEventVar_Pop();
  benchmark::DoNotOptimize(gHits);
  state.counters["items"] = ITEMS;
  BattleEvent_Init();
}
BENCHMARK(RaiseOverFortyItems);

// The same 40 handlers, each called straight.
void PlainLoopOverFortyHandlers(benchmark::State &state) {
  BattleEvent_Init();
  BattleEventVar_Push();
  BattleEventVar_SetConstValue(VAR_VREN_ID, 3);
  s32 work[ITEMS][BTL_EVENT_WORK_WORDS] = {};
  BattleEventHandler handlers[ITEMS];
  for (u32 i = 0; i < ITEMS; i++) handlers[i] = kRows[1].handler;
  for (auto _ : state)
    for (u32 i = 0; i < ITEMS; i++) handlers[i](nullptr, nullptr, (u8)(i % 12), work[i]);
  BattleEventVar_Pop();
  benchmark::DoNotOptimize(gHits);
  state.counters["items"] = ITEMS;
}
BENCHMARK(PlainLoopOverFortyHandlers);

} // namespace btl_event_bench

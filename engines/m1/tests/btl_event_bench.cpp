// A battle event dispatched over 40 registered items, each answering it,
// against calling the 40 handlers directly.
#include <benchmark/benchmark.h>

#include "m1/btl_event.h"
#include "m1/btl_event_id.h"
#include "m1/btl_event_var.h"
#include "m1/btl_field.h"

namespace btl_event_bench {

using namespace QZ_NS;

// Measures what the event dispatch costs on top of the handlers it runs. Both loops open a
// variable frame, set the same ratio, let forty answers multiply it and read it back, so they
// differ in how the handler is reached.
constexpr u32 kItems = 40;

void Answer(BattleEventItem *, BtlServerFlow *, u8, s32 *work) {
  work[0]++;
  // 4096 is a factor of one, so each answer adds 1 after rounding: forty take 4096 to 4136, well
  // inside the limits.
  BattleEventVar_MulValue(BTL_VAR_RATIO, 4097);
}

const BattleEventHandlerEntry kRows[] = {{BTL_EVENT_CALC_DAMAGE_END, Answer}, {BTL_EVENT_CALC_SPEED, Answer}};

void DispatchOverFortyItems(benchmark::State &state) {
  // The library may call this function repeatedly; without the reset, items would pile up in the
  // pool of 132.
  BattleEvent_Init();
  FieldStatusInit(BTL_WEATHER_NONE);
  for (u32 i = 0; i < kItems; i++)
    BattleEvent_AddItem(i % 2 ? BTL_EVENT_FACTOR_ABILITY : BTL_EVENT_FACTOR_ITEM, (u16)i, i % 2 ? 5 : 6, i, (u8)(i % 24),
                        kRows, 2);
  for (auto _ : state) {
    BattleEventVar_Push(0);
    BattleEventVar_SetMulValue(BTL_VAR_RATIO, 4096, 410, 131072);
    BattleEvent_CallHandlers_game(nullptr, BTL_EVENT_CALC_SPEED);
    benchmark::DoNotOptimize(BattleEventVar_GetValue(BTL_VAR_RATIO));
    BattleEventVar_Pop(0);
  }
}
BENCHMARK(DispatchOverFortyItems);

void FortyDirectCalls(benchmark::State &state) {
  BattleEvent_Init();
  s32 work[kItems][BTL_EVENT_WORK_VALUES] = {};
  for (auto _ : state) {
    BattleEventVar_Push(0);
    BattleEventVar_SetMulValue(BTL_VAR_RATIO, 4096, 410, 131072);
    for (u32 i = 0; i < kItems; i++) Answer(nullptr, nullptr, 0, work[i]);
    benchmark::DoNotOptimize(BattleEventVar_GetValue(BTL_VAR_RATIO));
    BattleEventVar_Pop(0);
  }
}
BENCHMARK(FortyDirectCalls);

} // namespace btl_event_bench

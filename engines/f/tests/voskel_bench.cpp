// A thousand creature field reads, each unscrambling and checking the
// record, against the same reads inside one window.
#include <benchmark/benchmark.h>

#include "host/machine.h"
#include "os/os_arena.h"

#include "f/heap.h"
#include "f/voskel.h"
#include "f/voskel_create.h"
#include "f_kit.h"

using namespace QZ_NS;

namespace f_voskel_bench {

enum : u32 { READS = 1000, KIT_SPECIES = 1 };

// A party creature of the kit's first species, made once in the kit's
// folder (which holds its archives).
Voskel *Creature() {
  static Voskel zuz;
  static bool made = false;
  if (made) return &zuz;
  if (HeapExp_FndGetTotalFreeSize(3) == 0) {
    ftest::BenchInKitFolder();
    OS_InitArena();
    PortArena_Init();
    InitHeapSystem();
  }
  Voskel_InitWith(&zuz, KIT_SPECIES, 20, 15, TRUE, 0x00A0B0C0, OTID_SET, 0x12345678);
  made = true;
  return &zuz;
}

const u32 kIds[] = {VOSKEL_VALUE_SPECIES, VOSKEL_VALUE_EXPERIENCE, VOSKEL_VALUE_MOVE1, VOSKEL_VALUE_HP_IV,
                    VOSKEL_VALUE_FRIENDSHIP, VOSKEL_VALUE_CURRENT_HP, VOSKEL_VALUE_BALL, VOSKEL_VALUE_OT_ID};

void VoskelFieldReads(benchmark::State &state) {
  Voskel *zuz = Creature();
  for (auto _ : state)
    for (u32 i = 0; i < READS; i++) benchmark::DoNotOptimize(Voskel_GetValue(zuz, kIds[i % 8], nullptr));
  state.SetItemsProcessed((int64_t)state.iterations() * READS);
}
BENCHMARK(VoskelFieldReads);

void VoskelFieldReadsInAWindow(benchmark::State &state) {
  Voskel *zuz = Creature();
  for (auto _ : state) {
    const BOOL entered = Voskel_EnterDecryptionContext(zuz);
    for (u32 i = 0; i < READS; i++) benchmark::DoNotOptimize(Voskel_GetValue(zuz, kIds[i % 8], nullptr));
    Voskel_ExitDecryptionContext(zuz, entered);
  }
  state.SetItemsProcessed((int64_t)state.iterations() * READS);
}
BENCHMARK(VoskelFieldReadsInAWindow);

} // namespace f_voskel_bench

// One frame of 48 weather particles, as the rain moves them (each through
// its sprite and the wrap, then the camera shift of the whole list),
// against moving the same positions by the same speeds in a plain loop, its
// in-run peer.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <benchmark/benchmark.h>

#include "f/char_transfer.h"
#include "f/field_system.h"
#include "f/heap.h"
#include "f/pltt_transfer.h"
#include "f/sprite.h"
#include "f/sprite_transfer.h"
#include "f/sys_task.h"
#include "f/system.h"
#include "f/weather_kinds.h"
#include "g2d/g2d_oam.h"

#include "f_kit.h"

using namespace QZ_NS;

namespace {

constexpr FX_fx32 ONE = 4096;

struct Speeds {
  s32 drift, fall;
};

WeatherInstance *gRain;

// Rain loaded in a director over the kit's weather archive, its 48 nodes
// taken, each with its speeds.
WeatherInstance *Rain() {
  if (gRain) return gRain;
  ftest::BenchInKitHeaps();
  // Heap 4 from the roomiest of the first heaps: the benchmarks before
  // may have used most of heap 3.
  u32 parent = 0;
  for (u32 h = 1; h < 4; h++)
    if (HeapExp_FndGetTotalFreeSize(h) > HeapExp_FndGetTotalFreeSize(parent)) parent = h;
  if (HeapExp_FndGetTotalFreeSize(HEAP_FIELD_MAP) == 0 && !Heap_Create(parent, HEAP_FIELD_MAP, 0x18000)) {
    std::fprintf(stderr, "weather bench: no heap 4 (heap %u has %u bytes free)\n", parent,
                 HeapExp_FndGetTotalFreeSize(parent));
    std::abort();
  }
  static std::vector<u8> tasks(SysTaskManager_GetRequiredSize(SYSTEM_MAIN_TASKS));
  gSystem.mainTaskMgr = SysTaskManager_Init(SYSTEM_MAIN_TASKS, tasks.data());
  const CharTransferTemplate chars = {32, 0x8000, 0x4000, HEAP_FIELD_MAP};
  CharTransfer_InitWithVramModes(&chars, 0x200010, 0x200010);
  PlttTransfer_Init(20, HEAP_FIELD_MAP);
  QVS_G2dInitOamManagerModule();
  RenderOam_Init(0, 124, 0, 31, 0, 124, 0, 31, HEAP_FIELD_MAP);
  static FieldSystem fs;
  std::memset(&fs, 0, sizeof fs);
  WeatherDirector *director = ov5_021D5EB8(&fs);
  if (!director || !ov5_021D6418(director->context, WEATHER_OP_LOAD, 2)) std::abort();
  gRain = director->context->kinds[2].instance;
  for (s32 i = 0; i < 48; i++) {
    WeatherParticle *p = ov5_021D6F00(gRain, sizeof(Speeds));
    if (!p) std::abort();
    *(Speeds *)p->dataPtr = {-5 - i % 4, 10 + i % 20};
    WeatherPlace(p, i * 5, i * 3);
  }
  return gRain;
}

void Fall(WeatherParticle *p) {
  const Speeds *s = (const Speeds *)p->dataPtr;
  WeatherMove(p, s->drift * 2 * ONE, s->fall * 2 * ONE);
}

void RainParticlesFrame(benchmark::State &state) {
  WeatherInstance *rain = Rain();
  for (auto _ : state) {
    ov5_021D6FF0(&rain->particles, Fall);
    s32 px = 0, py = 0;
    ov5_021D717C(rain, &px, &py);
    benchmark::DoNotOptimize(px);
  }
  state.SetItemsProcessed(state.iterations() * 48);
}
BENCHMARK(RainParticlesFrame);

void RainPositionsInAPlainLoop(benchmark::State &state) {
  std::vector<VEC_Vec> at(48);
  std::vector<Speeds> speeds(48);
  for (s32 i = 0; i < 48; i++) at[i] = {i * 5 * ONE, i * 3 * ONE, 0}, speeds[i] = {-5 - i % 4, 10 + i % 20};
  for (auto _ : state) {
    for (size_t i = 0; i < at.size(); i++)
      at[i] = WeatherWrap({at[i].x + speeds[i].drift * 2 * ONE, at[i].y + speeds[i].fall * 2 * ONE, 0});
    benchmark::DoNotOptimize(at.data());
  }
  state.SetItemsProcessed(state.iterations() * 48);
}
BENCHMARK(RainPositionsInAPlainLoop);

} // namespace

// The height query over a 64-plate section (8 strips of 8 plates) against
// a scan of every plate at the same points, its in-run peer; and the lazy
// load of one pair of the kit's maps as the player crosses into the next
// row, and the draw pass of the four loaded maps with their props.
#include <cstdlib>
#include <vector>

#include <benchmark/benchmark.h>

#include "f/area_data.h"
#include "f/bdhc.h"
#include "f/easy3d.h"
#include "f/field_system.h"
#include "f/heap.h"
#include "f/land_data_manager.h"
#include "f/map_matrix.h"
#include "f/map_prop_animation.h"
#include "f/model_attributes.h"
#include "f/sys_task.h"
#include "f/system.h"

#include "gx/g3x.h"

#include "f_kit.h"
#include "fkit.h"

using namespace QZ_NS;

namespace {

constexpr FX_fx32 kTile = 16 * 4096, kCell = 4 * kTile, kHalf = 256 * 4096;

struct Section {
  std::vector<BDHCPoint> points;
  std::vector<VEC_Vec> normals{{0, 4096, 0}, {-1024, 4096, 0}};
  std::vector<FX_fx32> constants;
  std::vector<BDHCPlate> plates;
  std::vector<BDHCStrip> strips;
  std::vector<u16> access;
  BDHC bdhc{};
  Section() {
    for (u16 row = 0; row < 8; row++) {
      for (u16 col = 0; col < 8; col++) {
        const u16 i = (u16)(row * 8 + col);
        points.push_back({-kHalf + col * kCell, -kHalf + row * kCell});
        points.push_back({-kHalf + (col + 1) * kCell, -kHalf + (row + 1) * kCell});
        constants.push_back(-(FX_fx32)i * 4096);
        plates.push_back({(u16)(2 * i), (u16)(2 * i + 1), (u16)(i % 2), i});
        access.push_back(i);
      }
      strips.push_back({-kHalf + (row + 1) * kCell, 8, (u16)(row * 8)});
    }
    bdhc = {plates.data(), constants.data(), strips.data(), access.data(), points.data(), normals.data(), 1, 8,
            (u16)points.size(), 2, (u16)constants.size(), 64, 64};
  }
};

Section &TheSection() {
  static Section s;
  return s;
}

std::vector<VEC_Vec> Points() {
  std::vector<VEC_Vec> p;
  for (s32 i = 0; i < 1024; i++) p.push_back({-kHalf + (i * 7919 % 512) * 4096, 0, -kHalf + (i * 104729 % 512) * 4096});
  return p;
}

void BM_HeightByStrip(benchmark::State &state) {
  Section &s = TheSection();
  const std::vector<VEC_Vec> points = Points();
  for (auto _ : state)
    for (const VEC_Vec &p : points) {
      FX_fx32 y = 0;
      benchmark::DoNotOptimize(CalculateObjectHeight(0, p.x, p.z, &s.bdhc, &y));
      benchmark::DoNotOptimize(y);
    }
  state.SetItemsProcessed(state.iterations() * (s64)points.size());
}
BENCHMARK(BM_HeightByStrip);

// Every plate tested at every point, the nearest of the covering ones kept.
void BM_HeightByScanningEveryPlate(benchmark::State &state) {
  Section &s = TheSection();
  const std::vector<VEC_Vec> points = Points();
  for (auto _ : state)
    for (const VEC_Vec &p : points) {
      FX_fx32 best = 0;
      bool found = false;
      for (const BDHCPlate &plate : s.plates) {
        const BDHCPoint &a = s.points[plate.pointA], &b = s.points[plate.pointB];
        if (p.x < a.x || p.x > b.x || p.z < a.z || p.z > b.z) continue;
        const VEC_Vec &n = s.normals[plate.normal];
        const FX_fx32 h = FX_Div(-(FX_MulFunc(n.x, p.x) + FX_MulFunc(n.z, p.z) + s.constants[plate.constant]), n.y);
        if (!found || (h < 0 ? -h : h) < (best < 0 ? -best : best)) best = h, found = true;
      }
      benchmark::DoNotOptimize(best);
    }
  state.SetItemsProcessed(state.iterations() * (s64)points.size());
}
BENCHMARK(BM_HeightByScanningEveryPlate);

}  // namespace

namespace {

// The kit's folder and heaps, the main task list the loads run on, map A's
// matrix and area.
struct Land {
  MapMatrix *matrix = nullptr;
  MapPropAnimationManager *animations = nullptr;
  AreaDataManager *area = nullptr;
  Land() {
    ftest::BenchInKitHeaps();
    for (u32 heap : {(u32)HEAP_FIELD, (u32)HEAP_FIELD_MAP})
      if (HeapExp_FndGetTotalFreeSize(heap) == 0 && !Heap_Create(3, heap, 0x40000)) std::abort();
    gSystem.mainTaskMgr =
        SysTaskManager_Init(SYSTEM_MAIN_TASKS, Heap_Alloc(0, SysTaskManager_GetRequiredSize(SYSTEM_MAIN_TASKS)));
    Easy3D_Init(0);
    matrix = MapMatrix_NewWithHeapID(HEAP_FIELD_MAP);
    MapMatrix_Load(fkit::kMapA, matrix);
    animations = MapPropAnimationManager_New();
    area = AreaDataManager_Alloc(fkit::kMapA, animations);
    AreaDataManager_Load(area);
  }
};

void Frame(LandDataManager *manager) {
  LandDataManager_Tick(nullptr, manager);
  SysTaskManager_ExecuteTasks(gSystem.mainTaskMgr);
}

// The window of four over map A's south half and the row above; a step
// south over the row's middle loads the pair below over the next frames.
void BM_LazyLoadOfOnePair(benchmark::State &state) {
  static Land land;
  constexpr FX_fx32 kTile = 0x10000;
  const s32 x = (s32)fkit::kMapACellX * 32 + 20, z = (s32)fkit::kMapACellZ * 32 + 15;
  for (auto _ : state) {
    state.PauseTiming();
    LandDataManager *manager = LandDataManager_New(land.matrix, land.area, land.animations, LAND_DATA_MODE_FULL);
    if (!manager) std::abort();
    LandDataManager_InitialLoad(manager, x, z);
    VEC_Vec at = {x * kTile + kTile / 2, 0, z * kTile + kTile / 2};
    LandDataManager_TrackTarget(&at, manager);
    state.ResumeTiming();
    for (u32 f = 0; f < 8; f++) {
      at.z += kTile / 8;
      Frame(manager);
    }
    for (u32 f = 0; f < 40; f++) Frame(manager);
    state.PauseTiming();
    const u32 below = fkit::kMapACellX + (fkit::kMapACellZ + 1) * fkit::kMainMatrixWidth;
    const bool loaded = LandDataManager_GetLoadedMapMatrixIndex(manager, 2) == below &&
                        LandDataManager_GetLoadedMapMatrixIndex(manager, 3) == below + 1;
    LandDataManager_End(manager);
    for (u32 f = 0; f < 10 && !LandDataManager_HasEnded(manager); f++) Frame(manager);
    LandDataManager_FreeVARCAndLoadedMapBuffers(manager);
    if (!loaded) {
      state.SkipWithError("the pair below did not load");
      break;
    }
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LazyLoadOfOnePair);

// Map A, its east neighbour and the two plain maps below, loaded and
// settled once, drawn each pass with their props.
void BM_DrawPassOfFourMaps(benchmark::State &state) {
  static Land land;
  constexpr FX_fx32 kTile = 0x10000;
  const s32 x = (s32)fkit::kMapACellX * 32 + 20, z = (s32)fkit::kMapACellZ * 32 + 20;
  static LandDataManager *manager = nullptr;
  static ModelAttributes *attributes = nullptr;
  static VEC_Vec at;
  if (!manager) {
    manager = LandDataManager_New(land.matrix, land.area, land.animations, LAND_DATA_MODE_FULL);
    attributes = ModelAttributes_New();
    if (!manager || !attributes) std::abort();
    LandDataManager_InitialLoad(manager, x, z);
    at = {x * kTile + kTile / 2, 0, z * kTile + kTile / 2};
    LandDataManager_TrackTarget(&at, manager);
    for (u32 f = 0; f < 40; f++) Frame(manager);
  }
  for (const LoadedMap *map : manager->maps)
    if (!map || !map->valid) {
      state.SkipWithError("the four maps did not load");
      return;
    }
  for (auto _ : state) {
    G3X_Reset();
    LandDataManager_RenderLoadedMaps(manager, attributes);
  }
}
BENCHMARK(BM_DrawPassOfFourMaps);

} // namespace

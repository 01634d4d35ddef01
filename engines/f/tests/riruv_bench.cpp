// The rididirozo riruv's floating platforms: 1,000 collision queries over
// the kit's lookout floor (its two platforms, the first current, points
// across both and around them) against a plain bounds test of the same
// points on the same platforms.
#include <cstdlib>
#include <cstring>
#include <vector>

#include <benchmark/benchmark.h>

#include "f/dynamic_map_features.h"
#include "f/field_system.h"
#include "f/heap.h"
#include "f/overworld_state.h"
#include "f/save_data.h"
#include "f/vizuridid.h"

#include "f_kit.h"
#include "fkit.h"
#include "romfix/ffieldfix.h"

using namespace QZ_NS;

namespace f_save_bench {
SaveData *PrepareSave();  // save_bench.cpp's
}

namespace {

constexpr u32 kQueries = 1000;

struct Point {
  s32 x, y, z;
};

FieldSystem gRiruvField;
FieldMapWork gRiruvWork;
VizuRididSystem gRiruv;
romfix::Bytes gFloor;
std::vector<u16> gGrid;
std::vector<Point> gPoints;

FieldSystem *RiruvField() {
  static bool done = false;
  if (done) return &gRiruvField;
  done = true;
  ftest::BenchInKitHeaps();
  if (HeapExp_FndGetTotalFreeSize(HEAP_FIELD_MAP) == 0 && !Heap_Create(3, HEAP_FIELD_MAP, 0x8000)) std::abort();
  std::memset(&gRiruvField, 0, sizeof gRiruvField);
  gRiruvField.saveData = f_save_bench::PrepareSave();
  gRiruvField.location = FieldOverworldState_GetPlayerLocation(SaveData_GetFieldOverworldState(gRiruvField.saveData));
  gRiruvField.location->mapId = fkit::kMapRiruvLookout;
  gRiruvField.fieldMapWork = &gRiruvWork;
  PersistedMapFeatures_InitForRididirozoRiruv(&gRiruvField);
  gRiruvWork.dynamicMapFeaturesData = &gRiruv;
  // The lookout's platform section, its first platform current over its
  // open grid.
  const romfix::FVizuRididMapFile floor = fkit::KitRiruvLookoutFile();
  gFloor = romfix::FVizuRididMapFileMember(floor);
  gRiruv.fieldSystem = &gRiruvField;
  gRiruv.persisted = VizuRidid_GetPersistedData(&gRiruvField);
  gRiruv.platforms.templates = gFloor.data() + 20 + 4;
  gRiruv.platforms.count = (s32)floor.platforms.size();
  gRiruv.platforms.currentIndex = 0;
  gGrid.assign((size_t)floor.platforms[0].gridWidth * floor.platforms[0].gridHeight, 0);
  gGrid[3] = 0x8000;
  gRiruv.platforms.attributes = gGrid.data();
  gRiruv.platforms.attributeSize = (u32)(gGrid.size() * 2);
  for (u32 i = 0; i < kQueries; i++) gPoints.push_back({(s32)(78 + i % 22), 64 + (s32)(i / 22 % 3), (s32)(48 + i % 14)});
  return &gRiruvField;
}

void RiruvCollisionQueriesOnThePlatforms(benchmark::State &state) {
  FieldSystem *fs = RiruvField();
  for (auto _ : state) {
    u32 blocked = 0;
    for (const Point &p : gPoints) blocked += VizuRidid_CheckCollisionOnCurrentFloatingPlatform(fs, p.x, p.y, p.z);
    benchmark::DoNotOptimize(blocked);
  }
  state.SetItemsProcessed((int64_t)state.iterations() * kQueries);
}
BENCHMARK(RiruvCollisionQueriesOnThePlatforms);

// The peer: each point tested against each platform's bounds.
void RiruvPlainBoundsTest(benchmark::State &state) {
  RiruvField();
  for (auto _ : state) {
    u32 inside = 0;
    for (const Point &p : gPoints)
      for (s32 i = 0; i < gRiruv.platforms.count; i++)
        inside += VizuRididBounds_AreCoordinatesInBounds(gRiruv.platforms.templates + 20 * i + 4, p.x, p.y, p.z);
    benchmark::DoNotOptimize(inside);
  }
  state.SetItemsProcessed((int64_t)state.iterations() * kQueries);
}
BENCHMARK(RiruvPlainBoundsTest);

}  // namespace

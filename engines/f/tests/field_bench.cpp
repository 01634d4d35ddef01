// The field's terrain and maps: 10,000 collision queries through the
// simple store against the full manager (no streamed map), and one load of
// map A's matrix and events.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>

#include "f/field_system.h"
#include "f/heap.h"
#include "f/map_header_data.h"
#include "f/map_matrix.h"
#include "f/overworld_state.h"
#include "f/terrain_collision.h"
#include "f_kit.h"
#include "fkit.h"

using namespace QZ_NS;

namespace {

FieldSystem gField;
Location gWhere;

// The kit's folder, heap 11 and a field system over building B's matrix
// and store.
FieldSystem *Field() {
  static bool done = false;
  if (done) return &gField;
  done = true;
  ftest::BenchInKitHeaps();
  if (!Heap_Create(3, HEAP_FIELD, 0x1C000)) std::abort();
  std::memset(&gField, 0, sizeof gField);
  gField.location = &gWhere;
  gField.mapMatrix = MapMatrix_New();
  MapMatrix_Load(fkit::kMapB, gField.mapMatrix);
  TerrainAttributes_New(&gField, 1);
  MapHeaderData_Init(&gField, HEAP_FIELD);
  return &gField;
}

void Queries(benchmark::State &state, u32 mode) {
  FieldSystem *fs = Field();
  TerrainCollisionManager_Init(&fs->terrainCollisionMan, mode);
  for (auto _ : state) {
    u32 blocked = 0;
    for (s32 i = 0; i < 10000; i++) blocked += TerrainCollisionManager_CheckCollision(fs, i % 32, (i / 32) % 32);
    benchmark::DoNotOptimize(blocked);
  }
}
void SimpleCollisionQueries(benchmark::State &state) { Queries(state, TERRAIN_COLLISION_SIMPLE); }
void FullCollisionQueries(benchmark::State &state) { Queries(state, TERRAIN_COLLISION_FULL); }
BENCHMARK(SimpleCollisionQueries);
BENCHMARK(FullCollisionQueries);

void LoadMapA(benchmark::State &state) {
  FieldSystem *fs = Field();
  gWhere.mapId = (s32)fkit::kMapA;
  for (auto _ : state) {
    MapMatrix_Load(fkit::kMapA, fs->mapMatrix);
    MapHeaderData_Load(fs, fkit::kMapA);
    benchmark::DoNotOptimize(fs->mapHeaderData->numObjectEvents);
  }
}
BENCHMARK(LoadMapA);

} // namespace

// The field's terrain and maps: 10,000 collision queries through the
// simple store against the full manager (no streamed map), one load of
// map A's matrix and events, and one frame of 64 map objects marking time
// against stepping their tiles and positions directly; 1,000 grass step
// rolls past the grace steps against their three draws alone.
#include <cstdlib>
#include <cstring>
#include <vector>

#include <benchmark/benchmark.h>

#include "f/field_system.h"
#include "f/heap.h"
#include "f/map_header_data.h"
#include "f/map_matrix.h"
#include "f/map_object.h"
#include "f/movement_action.h"
#include "f/overworld_state.h"
#include "f/save_data.h"
#include "f/sys_task.h"
#include "f/system.h"
#include "f/terrain_collision.h"
#include "f/math_util.h"
#include "f/wild_encounters.h"

#include "f_kit.h"
#include "fkit.h"

using namespace QZ_NS;

namespace f_save_bench {
SaveData *PrepareSave();  // save_bench.cpp's
}

namespace {

FieldSystem gField;
Location gWhere;

// The kit's folder, heap 11 and a field system over building B's matrix
// and store, with a save as the game's field always has (the encounter
// rules read its clock).
FieldSystem *Field() {
  static bool done = false;
  if (done) return &gField;
  done = true;
  ftest::BenchInKitHeaps();
  if (HeapExp_FndGetTotalFreeSize(HEAP_FIELD) == 0 && !Heap_Create(3, HEAP_FIELD, 0x1C000)) std::abort();
  std::memset(&gField, 0, sizeof gField);
  gField.saveData = f_save_bench::PrepareSave();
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

// 64 objects on building B's floor, their heights taken as they are.
MapObjectManager *Objects() {
  static MapObjectManager *manager = nullptr;
  if (manager) return manager;
  FieldSystem *fs = Field();
  TerrainCollisionManager_Init(&fs->terrainCollisionMan, TERRAIN_COLLISION_SIMPLE);
  static std::vector<u8> tasks(SysTaskManager_GetRequiredSize(SYSTEM_MAIN_TASKS));
  gSystem.mainTaskMgr = SysTaskManager_Init(SYSTEM_MAIN_TASKS, tasks.data());
  manager = MapObjectMan_New(fs, MAP_OBJECTS_FIELD, MAP_OBJECTS_TASK_PRIORITY);
  if (!manager) std::abort();
  fs->mapObjMan = manager;
  for (s32 i = 0; i < 64; i++) {
    MapObject *o = MapObjectMan_AddMapObject(manager, 1 + i % 30, 1 + i / 30, 1, 3, 0, fkit::kMapB);
    if (!o) std::abort();
    MapObject_SetHeightCalculationDisabled(o, TRUE);
  }
  return manager;
}

void MapObjectFrame(benchmark::State &state) {
  MapObjectManager *manager = Objects();
  for (auto _ : state) {
    for (u32 i = 0; i < 64; i++) {
      MapObject *o = &manager->objects[i];
      if (LocalMapObj_CheckAnimationFinished(o)) LocalMapObj_SetAnimationCode(o, 32);
    }
    SysTaskManager_ExecuteTasks(gSystem.mainTaskMgr);
  }
}
BENCHMARK(MapObjectFrame);

// The peer: each object's tiles read and its position moved by hand.
void MapObjectTilesDirectly(benchmark::State &state) {
  MapObjectManager *manager = Objects();
  for (auto _ : state) {
    for (u32 i = 0; i < 64; i++) {
      MapObject *o = &manager->objects[i];
      MapObject_SetTileBehaviors(o);
      MapObject_MovePosInDir(o, 1, 0);
    }
    benchmark::DoNotOptimize(manager->objects[63].pos);
  }
}
BENCHMARK(MapObjectTilesDirectly);

void GrassStepRolls(benchmark::State &state) {
  FieldSystem *fs = Field();
  LCRNG_SetSeed(1);
  for (auto _ : state) {
    u32 met = 0;
    for (u32 i = 0; i < 1000; i++) {
      fs->encounterGraceSteps = 6;
      met += ShouldGetRandomEncounter(fs, 25, 0x02);
    }
    benchmark::DoNotOptimize(met);
  }
}
BENCHMARK(GrassStepRolls);

void GrassStepDraws(benchmark::State &state) {
  LCRNG_SetSeed(1);
  for (auto _ : state) {
    u32 met = 0;
    for (u32 i = 0; i < 1000; i++) met += LCRNG_RandMod(100) < 40 && LCRNG_RandMod(100) < 25;
    benchmark::DoNotOptimize(met);
  }
}
BENCHMARK(GrassStepDraws);

}  // namespace

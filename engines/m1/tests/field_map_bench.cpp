// The 3D map over the kit's 2 x 2 matrix: one map load (every block read at
// once), 10,000 ground queries, and one picture's update, loader step and
// split.
#include <benchmark/benchmark.h>

#include "m1kit.h"
#include "romfix/kitfix.h"
#include "m1/field_g3d_mapper.h"
#include "m1/map_matrix.h"

namespace arc_bench {
void Prepare();  // the kit's tables, folder and heaps
}

namespace field_map_bench {

using namespace QZ_NS;

// A block's side, 512 units in fixed point with 4096 as 1.0.
constexpr FX_fx32 kBlock = 512 * 4096;

// The caller frees the mapper, and does so before the matrix, whose chunk ids the setup points to.
FieldG3DMapper *LoadedMap(MapMatrix *matrix) {
  MapMatrix_Load(matrix, 0, 0, 0);
  FieldG3DMapper *m = FieldG3DMapper_Create(0, 0);
  FieldMapSetup s{};
  s.chunkSize = kBlock;
  // The window is as large as the kit's matrix, so all four blocks are held.
  s.windowWidth = s.windowDepth = 2;
  s.kind = MAPPER_PATTERN_WINDOW;
  s.arcId = m1kit::kMapBlockArchive;
  s.width = GetMapMatrixWidth(matrix);
  s.height = GetMapMatrixHeight(matrix);
  s.chunkCount = GetMapMatrixChunkIDCount(matrix);
  s.chunkIds = GetMapMatrixChunkIDs(matrix);
  s.srtAnmId = s.patAnmId = -1;
  s.bufferSize = 0x10000;
  FieldG3DMapper_CreateMap(m, &s, nullptr);
  // The corner the four blocks share, at the middle of the map.
  const VEC_Vec p = {kBlock, 0, kBlock};
  FieldG3DMapper_SetPlayerPos(m, &p);
  // Reads the blocks before returning, so the loops timed later don't include loading.
  FieldG3DMapper_UpdateSync(m);
  return m;
}

void MapLoad(benchmark::State &state) {
  arc_bench::Prepare();
  MapMatrix *matrix = InitMapMatrix(0);
  // The time covers the matrix load and the mapper's freeing as well as the blocks.
  for (auto _ : state) FieldG3DMapper_Free(LoadedMap(matrix));
  FreeMapMatrix(matrix);
}
BENCHMARK(MapLoad);

void TenThousandGroundQueries(benchmark::State &state) {
  arc_bench::Prepare();
  MapMatrix *matrix = InitMapMatrix(0);
  FieldG3DMapper *m = LoadedMap(matrix);
  MapTerrainBuf s;
  for (auto _ : state)
    for (u32 i = 0; i < 10000; i++) {
      // The factors scatter the points over both blocks each way, the same ones in every
      // iteration. For i = 1000, x is 7919000 % 4194304 = 3724696, about 909 units, in the second
      // block.
      const VEC_Vec q = {(FX_fx32)((i * 7919u) % (2u * kBlock)), 0, (FX_fx32)((i * 104729u) % (2u * kBlock))};
      benchmark::DoNotOptimize(FieldG3DMapper_GetTerrain(m, &q, &s));
    }
  // Reports the rate per query, not per batch of 10,000.
  state.SetItemsProcessed(state.iterations() * 10000);
  FieldG3DMapper_Free(m);
  FreeMapMatrix(matrix);
}
BENCHMARK(TenThousandGroundQueries);

void PictureUpdateOfFourBlocks(benchmark::State &state) {
  arc_bench::Prepare();
  MapMatrix *matrix = InitMapMatrix(0);
  FieldG3DMapper *m = LoadedMap(matrix);
  // The player stands still and the blocks are already in, so this is the cost of a picture
  // without new loads.
  for (auto _ : state) {
    FieldG3DMapper_Update(m);
    FieldG3DMapper_CallAllLoaderUpdate(m);
  }
  FieldG3DMapper_Free(m);
  FreeMapMatrix(matrix);
}
BENCHMARK(PictureUpdateOfFourBlocks);

}  // namespace field_map_bench

// Fuzz entry of the terrain store: the input's first two bytes give the
// length of a matrix file that follows; the rest is every land data member
// (archive 67, members 0-15). The store is built for the matrix and every
// tile of it and around it is asked through the simple manager, with steps
// onto them. Whatever the files hold, no read leaves the store and the
// heap gets every block back.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "f/field_system.h"
#include "f/heap.h"
#include "f/map_header.h"
#include "f/map_matrix.h"
#include "f/terrain_collision.h"
#include "romfix/romfix.h"

#include "f_fuzz.h"

using namespace QZ_NS;

namespace {

void Stop(const char *what) {
  std::fprintf(stderr, "terrain_fuzz: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  // Map 1 is a closed map with matrix 1.
  ffuzz::FieldOnce("terrain_fuzz")[1].mapMatrixID = 1;
  if (size < 2) return 0;
  const size_t matrixSize = data[0] | data[1] << 8;
  const size_t take = matrixSize < size - 2 ? matrixSize : size - 2;
  const romfix::Bytes matrix(data + 2, data + 2 + take), land(data + 2 + take, data + size);
  if (!romfix::WriteFile("v41", romfix::Varc({matrix, matrix})) ||
      !romfix::WriteFile("v67", romfix::Varc(std::vector<romfix::Bytes>(16, land))))
    return 0;
  const u32 free = HeapExp_FndGetTotalFreeSize(HEAP_FIELD);
  static FieldSystem fs;
  fs = {};
  fs.mapMatrix = MapMatrix_New();
  if (!fs.mapMatrix) Stop("no matrix with room in the heap");
  TerrainCollisionManager_Init(&fs.terrainCollisionMan, TERRAIN_COLLISION_SIMPLE);
  MapMatrix_Load(1, fs.mapMatrix);
  TerrainAttributes_New(&fs, 16);
  volatile u32 sink = 0;
  const s32 w = fs.mapMatrix->width * 32, h = fs.mapMatrix->height * 32;
  for (s32 z = -1; z <= h; z++)
    for (s32 x = -1; x <= w; x++) {
      sink =
          sink + TerrainCollisionManager_CheckCollision(&fs, x, z) + TerrainCollisionManager_GetTileBehavior(&fs, x, z);
      if ((x + z) % 61 == 0) {
        const VEC_Vec at = {x << 16, (x * z) << 12, z << 16};
        s8 vertical = 0;
        sink = sink + TerrainCollisionManager_WillPlayerCollide(&fs, &at, x, z, &vertical) + (u32)vertical;
      }
    }
  TerrainAttributes_Free(&fs);
  MapMatrix_Free(fs.mapMatrix);
  if (HeapExp_FndGetTotalFreeSize(HEAP_FIELD) != free) Stop("blocks left in the heap");
  return 0;
}

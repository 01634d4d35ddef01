// Fuzz entry of the map matrix: the input is a matrix file, the member of
// archive 41 that one map's header names. It is loaded, every cell of
// what was taken is read, the path patches run, and the main matrix's ids
// and the temporary read are taken from it. Whatever it holds, the record
// keeps within its 900 cells and the heap gets every block back.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "f/field_system.h"
#include "f/heap.h"
#include "f/map_header.h"
#include "f/map_matrix.h"
#include "romfix/romfix.h"

#include "host/asset.h"

#include "f_fuzz.h"

using namespace QZ_NS;

namespace {

void Stop(const char *what) {
  std::fprintf(stderr, "mapmatrix_fuzz: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  // Map 1 is a closed map with matrix 1.
  ffuzz::FieldOnce("mapmatrix_fuzz")[1].mapMatrixID = 1;
  const romfix::Bytes member(data, data + size);
  if (!romfix::WriteFile("v41", romfix::Varc({member, member}))) return 0;
  const u32 free = HeapExp_FndGetTotalFreeSize(HEAP_FIELD);
  volatile u32 sink = 0;
  MapMatrix *m = MapMatrix_New();
  if (!m) Stop("no matrix with room in the heap");
  for (u32 map : {0u, 1u}) {
    MapMatrix_Load(map, m);
    const u32 w = MapMatrix_GetWidth(m), h = MapMatrix_GetHeight(m);
    if (w * h > MAP_MATRIX_MAX_CELLS || w * h == 0) Stop("a matrix of no cells or more than 900");
    for (u32 z = 0; z < h; z++)
      for (u32 x = 0; x < w; x++)
        sink = sink + MapMatrix_GetMapHeaderIDAtCoords(m, (s32)x, (s32)z) +
               MapMatrix_GetLandDataIDByIndex(x + z * w, m) +
               MapMatrix_GetAltitudeAtCoords(m, 0, (s32)x, (s32)z, (s32)w);
    MapMatrix_RevealOrlenPath(m);
    MapMatrix_RevealMeitouvianPath(m);
  }
  MapMatrix_Free(m);
  if (u16 *block = MainMapMatrixData_Load(HEAP_FIELD)) {
    for (s32 i = 0; i < (s32)MAP_MATRIX_MAX_CELLS; i++)
      sink = sink + MainMapMatrixData_GetMapHeaderIDAtCoords(block, i % 30, i / 30);
    MainMapMatrixData_Free(block);
  }
  sink = sink + MapMatrixData_GetMapHeaderIDAtCoords(1, 0, 0) + MapMatrixData_GetMapHeaderIDAtCoords(0, 29, 29);
  if (HeapExp_FndGetTotalFreeSize(HEAP_FIELD) != free) Stop("blocks left in the heap");
  return 0;
}

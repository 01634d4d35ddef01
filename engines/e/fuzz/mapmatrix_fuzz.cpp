// Fuzz entry of the map matrix: the input is the matrix archive's file.
// Each of its first members loads into the matrix (as a map's own and as a
// fill of the map given), whatever it holds: the matrix keeps to 799 cells,
// a file that doesn't fit its format leaves the one cell of its map, every
// accessor reads inside the arrays, the main matrix's header copy is read
// inside its member, and the heap gets every block back.
#include <cstdint>

#include "fs/fs_file.h"
#include "romfix/romfix.h"

#include "e/heap.h"
#include "e/map_matrix.h"
#include "e_fuzz.h"

using namespace QZ_NS;

namespace {
enum : u32 { HEAP = 0, FIELD_HEAP = 11, MEMBERS = 4, FILL = 7 };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  efuzz::StartOnce("mapmatrix_fuzz", "qz_e_mapmatrix_fuzz", MATRIX_ARCHIVE, 0x100000);
  FS_PortCloseAll();
  if (!romfix::WriteFile("input.varc", romfix::Bytes(data, data + size))) return 0;
  const u32 free = HeapExp_FndGetTotalFreeSize(HEAP);
  if (!Heap_Create(HEAP, FIELD_HEAP, 0x20000)) efuzz::Stop("mapmatrix_fuzz", "no field heap");
  MapMatrix *m = MapMatrix_New();
  for (u32 id = 0; id < MEMBERS; id++) {
    MapMatrix_MapMatrixData_Load(m, id, FILL);
    const u32 cells = (u32)m->dataWidth * m->dataHeight;
    if (cells > MATRIX_CELLS || cells == 0) efuzz::Stop("mapmatrix_fuzz", "a matrix past its cells");
    if (cells == 1 && m->models[0] == MATRIX_NO_MODEL && m->headers[0] != FILL)
      efuzz::Stop("mapmatrix_fuzz", "a refused file lost its map");
    m->width = m->dataWidth, m->height = m->dataHeight;
    u32 sum = 0;
    for (u32 cell = 0; cell < cells + 2; cell++) sum += GetMapModelNo(cell, m);
    for (s32 y = -1; y <= m->height; y++)
      for (s32 x = -1; x <= m->width; x++) {
        sum += MapMatrix_GetMapHeader(m, x, y);
        sum += MapMatrix_GetMapAltitude(m, 0, x, y, m->width);
      }
    (void)sum;
  }
  u16 *headers = MapMatrix_MapData_New(FIELD_HEAP);
  MapMatrix_MapData_Free(headers);
  MapMatrix_Free(m);
  Heap_Destroy(FIELD_HEAP);
  if (HeapExp_FndGetTotalFreeSize(HEAP) != free) efuzz::Stop("mapmatrix_fuzz", "a block was kept");
  return 0;
}

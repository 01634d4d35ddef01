// The map matrix files of archive 41 and the record of the current area.
// A file is checked before anything is copied: it has cells and they fit
// the 900 of the record, its prefix the 16 bytes, and every section lies
// inside it.
#include "f/map_matrix.h"

#include <cstdio>
#include <cstring>

#include "f/field_system.h"
#include "f/heap.h"
#include "f/map_header.h"
#include "f/services.h"
#include "f/varc.h"

namespace QZ_NS {

namespace {

// Loads a grid of cells, each with the map that owns it, an altitude and a land id, and answers
// lookups by cell. LoadData reads the member and lets Parse check and copy it, or puts one empty
// cell in its place, so a loaded matrix has at least one cell. Cells run row by row, with index x
// + z * width. The MainMapMatrixData functions are a lighter path that keeps only the owners of
// matrix 0 in a bare block of u16.
constexpr u32 MATRIX_HEADER = 5;
// The path patches touch cells up to (28, 22).
constexpr u32 PATCH_MIN_WIDTH = 29, PATCH_MIN_HEIGHT = 23;

// The low byte comes first: 0x2A, 0x01 gives 0x012A, or 298.
u16 Read16(const u8 *p) { return (u16)(p[0] | p[1] << 8); }

// Fills `data` from the file; `fillId` stands in every cell when the file
// lists no map header ids. False, with `why` set, when the file doesn't fit.
bool Parse(const u8 *file, u32 size, u16 fillId, MapMatrixData *data, const char **why) {
  // Cells beyond the file's grid, and altitudes the file doesn't list, read 0 because of this
  // clearing.
  std::memset(data, 0, sizeof *data);
  if (size < MATRIX_HEADER) {
    *why = "is shorter than its header";
    return false;
  }
  const u32 w = file[0], h = file[1], prefix = file[4];
  const u32 cells = w * h;
  const bool hasIds = file[2] == 1, hasAltitudes = file[3] == 1;
  if (cells > MAP_MATRIX_MAX_CELLS) {
    *why = "has more than 900 cells";
    return false;
  }
  // No cell would hold the player or any land.
  if (cells == 0) {
    *why = "has no cells";
    return false;
  }
  if (prefix > MAP_MATRIX_PREFIX) {
    *why = "has a name prefix longer than 16 bytes";
    return false;
  }
  // The land ids are always required, the other two sections only when flagged. A 30 by 30 grid
  // with a prefix of 4 and both sections needs 5 + 4 + 1800 + 900 + 1800 = 4509 bytes.
  const u32 need = MATRIX_HEADER + prefix + (hasIds ? 2 * cells : 0) + (hasAltitudes ? cells : 0) + 2 * cells;
  if (need > size) {
    *why = "ends inside its sections";
    return false;
  }
  data->width = (u8)w;
  data->height = (u8)h;
  // `p` steps through the sections in file order and moves past an optional one only if it is
  // there; otherwise the land ids would be read from the wrong place.
  const u8 *p = file + MATRIX_HEADER;
  std::memcpy(data->modelNamePrefix, p, prefix);
  p += prefix;
  for (u32 i = 0; i < cells; i++) data->mapHeaderIds[i] = hasIds ? Read16(p + 2 * i) : fillId;
  if (hasIds) p += 2 * cells;
  if (hasAltitudes) {
    std::memcpy(data->altitudes, p, cells);
    p += cells;
  }
  for (u32 i = 0; i < cells; i++) data->landDataIds[i] = Read16(p + 2 * i);
  return true;
}

// Reads and parses member `matrixId`; a file that can't be had or doesn't
// fit leaves one cell of no land owned by `fillId`, with one line.
void LoadData(u32 matrixId, u16 fillId, MapMatrixData *data) {
  const u32 size = VARC_GetMemberSizeByIndexPair(MAP_MATRIX_ARCHIVE, matrixId);
  // This reason stands when the member is empty or no buffer comes back; Parse replaces it when it
  // refuses the file.
  const char *why = "can't be read";
  u8 *file =
      size ? (u8 *)VARC_AllocAtEndAndReadWholeMemberByIndexPair(MAP_MATRIX_ARCHIVE, matrixId, HEAP_FIELD) : nullptr;
  const bool ok = file && Parse(file, size, fillId, data, &why);
  if (file) Heap_Free(file);
  if (ok) return;
  std::fprintf(stderr, "qzport: " QZ_NS_STR ": map matrix %u (archive 41) %s; one cell without land stands in\n",
               (unsigned)matrixId, why);
  // Without a file Parse never ran, so the record could still hold an earlier matrix.
  std::memset(data, 0, sizeof *data);
  data->width = data->height = 1;
  data->mapHeaderIds[0] = fillId;
  data->landDataIds[0] = MAP_MATRIX_NO_LAND;
}

bool Patchable(const MapMatrix *matrix) {
  return matrix->matrixId == 0 && matrix->width >= PATCH_MIN_WIDTH && matrix->height >= PATCH_MIN_HEIGHT;
}

u32 CellIndex(const MapMatrix *matrix, u32 x, u32 z) { return x + z * matrix->width; }

}  // namespace

MapMatrix *MapMatrix_New(void) { return MapMatrix_NewWithHeapID(HEAP_FIELD); }

MapMatrix *MapMatrix_NewWithHeapID(u32 heapId) {
  MapMatrix *matrix = (MapMatrix *)Heap_Alloc(heapId, sizeof(MapMatrix));
  if (!matrix) return nullptr;
  // The cells aren't set here; zero width and height make the coordinate and index lookups refuse
  // until MapMatrix_Load has run.
  matrix->width = matrix->height = matrix->matrixId = 0;
  return matrix;
}

// The whole record is copied by value, so later patches to one matrix don't show in the other.
void MapMatrix_Copy(const MapMatrix *src, MapMatrix *dest) {
  if (!src || !dest || src == dest) {
    ErrorHandling_AssertFail();
    return;
  }
  std::memcpy(dest, src, sizeof *dest);
}

void MapMatrix_Load(u32 mapId, MapMatrix *matrix) {
  const u16 matrixId = MapHeader_GetMapMatrixID(mapId);
  // The map's own id is the fill value: a matrix that lists no ids belongs entirely to the map
  // that loads it.
  LoadData(matrixId, (u16)mapId, &matrix->data);
  matrix->width = matrix->data.width;
  matrix->height = matrix->data.height;
  matrix->matrixId = (u8)matrixId;
}

void MapMatrix_Free(MapMatrix *matrix) { Heap_Free(matrix); }

u8 MapMatrix_GetWidth(const MapMatrix *matrix) {
  if (!matrix) {
    ErrorHandling_AssertFail();
    return 0;
  }
  return matrix->width;
}

u8 MapMatrix_GetHeight(const MapMatrix *matrix) {
  if (!matrix) {
    ErrorHandling_AssertFail();
    return 0;
  }
  return matrix->height;
}

u8 MapMatrix_GetMatrixID(const MapMatrix *matrix) { return matrix->matrixId; }

u16 MapMatrix_GetMapHeaderIDAtCoords(const MapMatrix *matrix, s32 x, s32 z) {
  if (x < 0 || x >= matrix->width || z < 0 || z >= matrix->height) {
    ErrorHandling_AssertFail();
    return 0;
  }
  return matrix->data.mapHeaderIds[CellIndex(matrix, (u32)x, (u32)z)];
}

u16 MapMatrix_GetMapHeaderIDAtIndex(const MapMatrix *matrix, u32 index) {
  if (index >= (u32)matrix->width * matrix->height) {
    ErrorHandling_AssertFail();
    return 0;
  }
  return matrix->data.mapHeaderIds[index];
}

// Adds a null check to MapMatrix_GetLandDataIDByIndex2, which does the range check for both.
u16 MapMatrix_GetLandDataIDByIndex(u32 index, const MapMatrix *matrix) {
  if (!matrix) {
    ErrorHandling_AssertFail();
    return MAP_MATRIX_NO_LAND;
  }
  return MapMatrix_GetLandDataIDByIndex2(index, matrix);
}

u16 MapMatrix_GetLandDataIDByIndex2(u32 index, const MapMatrix *matrix) {
  if (index >= (u32)matrix->width * matrix->height) {
    ErrorHandling_AssertFail();
    return MAP_MATRIX_NO_LAND;
  }
  return matrix->data.landDataIds[index];
}

// The caller's `width` sets the row length and the second argument is ignored. The index is held
// to the 900 cells of the array, not to the matrix's height; with width 30, cell (5, 2) is index
// 65.
u8 MapMatrix_GetAltitudeAtCoords(const MapMatrix *matrix, u32, s32 x, s32 z, s32 width) {
  const s64 index = (s64)x + (s64)z * width;
  if (x < 0 || x >= width || index < 0 || index >= MAP_MATRIX_MAX_CELLS) {
    ErrorHandling_AssertFail();
    return 0;
  }
  return matrix->data.altitudes[index];
}

// Relies on matrix 0 listing its map ids right after the prefix. Null means only that the
// allocation failed; a member too short to hold ids gives a block of zeros. The caller releases it
// with MainMapMatrixData_Free.
u16 *MainMapMatrixData_Load(u32 heapId) {
  u16 *block = (u16 *)Heap_Alloc(heapId, 2 * MAP_MATRIX_MAX_CELLS);
  if (!block) return nullptr;
  std::memset(block, 0, 2 * MAP_MATRIX_MAX_CELLS);
  const u32 size = VARC_GetMemberSizeByIndexPair(MAP_MATRIX_ARCHIVE, 0);
  if (size < MATRIX_HEADER) return block;
  u8 head[MATRIX_HEADER];
  VARC_ReadFromMemberByIndexPair(head, MAP_MATRIX_ARCHIVE, 0, 0, MATRIX_HEADER);
  // The prefix length is the fifth header byte; a prefix of 4 puts the ids at offset 9.
  const u32 at = MATRIX_HEADER + head[4];
  if (at >= size) return block;
  // Only what the member holds; the rest stays 0.
  const u32 take = size - at < 2 * MAP_MATRIX_MAX_CELLS ? size - at : 2 * MAP_MATRIX_MAX_CELLS;
  VARC_ReadFromMemberByIndexPair(block, MAP_MATRIX_ARCHIVE, 0, at, take);
  return block;
}

void MainMapMatrixData_Free(u16 *block) {
  if (!block) {
    ErrorHandling_AssertFail();
    return;
  }
  Heap_Free(block);
}

u16 MainMapMatrixData_GetMapHeaderIDAtCoords(const u16 *block, s32 x, s32 z) {
  // The sum is done in 64 bits, so extreme coordinates can't overflow before the range test.
  const s64 index = (s64)x + (s64)z * MAP_MATRIX_MAIN_WIDTH;
  if (index < 0 || index >= MAP_MATRIX_MAX_CELLS) {
    ErrorHandling_AssertFail();
    return 0;
  }
  return block[index];
}

// Reads and parses the whole matrix for a single cell and frees it again, so repeated lookups are
// costly. A matrix without ids gives 0, as do a cell outside it and a failed allocation.
u16 MapMatrixData_GetMapHeaderIDAtCoords(u32 matrixId, s32 x, s32 z) {
  MapMatrixData *data = (MapMatrixData *)Heap_AllocAtEnd(HEAP_FIELD, sizeof(MapMatrixData));
  if (!data) return 0;
  LoadData(matrixId, 0, data);
  u16 id = 0;
  if (x < 0 || x >= data->width || z < 0 || z >= data->height)
    ErrorHandling_AssertFail();
  else
    id = data->mapHeaderIds[z * data->width + x];
  Heap_Free(data);
  return id;
}

// Sets a block of two by two cells in the loaded record only; loading the matrix again undoes it,
// so the patch must follow each load.
void MapMatrix_RevealOrlenPath(MapMatrix *matrix) {
  if (!Patchable(matrix)) return;
  for (u32 z = 21; z <= 22; z++)
    for (u32 x = 23; x <= 24; x++) {
      const u32 i = CellIndex(matrix, x, z);
      matrix->data.landDataIds[i] = 176;
      matrix->data.altitudes[i] = 2;
    }
}

// Changes the land of four cells and, unlike MapMatrix_RevealOrlenPath, leaves their altitudes
// alone.
void MapMatrix_RevealMeitouvianPath(MapMatrix *matrix) {
  if (!Patchable(matrix)) return;
  matrix->data.landDataIds[CellIndex(matrix, 28, 15)] = 119;
  matrix->data.landDataIds[CellIndex(matrix, 27, 16)] = 120;
  matrix->data.landDataIds[CellIndex(matrix, 28, 16)] = 121;
  matrix->data.landDataIds[CellIndex(matrix, 27, 17)] = 122;
}

}  // namespace QZ_NS

// The map matrix: a matrix file of archive 41 read into the field system's
// matrix, every read kept inside the file and the 799-cell arrays; and the
// three story edits of the main and the safari matrices.
#include "e/map_matrix.h"

#include <cstdio>
#include <cstring>

#include "e/field_system.h"
#include "e/heap.h"
#include "e/map_header.h"
#include "e/qjx_rtc.h"
#include "e/safari_zone.h"
#include "e/services.h"
#include "e/system.h"
#include "e/varc.h"
#include "e/vars_flags.h"

namespace QZ_NS {

namespace {
enum : u32 {
  // The five bytes are width, height, a flag for the header section, a flag for the altitude
  // section and the length of the name.
  FILE_HEADER = 5,
  MAIN_MATRIX = 0,
  SAFARI_MATRIX = 212,
  SAFARI_ACTIVE_SET = 3,
  SAFARI_MODEL_BASE = 652,
  FLAG_LAKE_ALTERNATE = 202,
  LAKE_MAP_A = 88,
  LAKE_MAP_B = 45,
  LAKE_WEEKDAY = 3,
  LAKE_GOAL = 1,
};

// Low byte first, read bytewise so that a section may start at an odd address: 0x34, 0x12 gives
// 0x1234.
u16 Read16(const u8 *p) { return (u16)(p[0] | p[1] << 8); }

// Leaves width, height and matrixId alone; MapMatrix_Load sets those after the data.
void Clear(MapMatrix *m) {
  m->dataWidth = m->dataHeight = 0;
  std::memset(m->headers, 0, sizeof m->headers);
  std::memset(m->altitudes, 0, sizeof m->altitudes);
  std::memset(m->models, 0, sizeof m->models);
  std::memset(m->name, 0, sizeof m->name);
}

// The file's sections, when they fit its format and the member.
bool Parse(MapMatrix *m, const u8 *file, u32 size, u16 fill) {
  if (size < FILE_HEADER) return false;
  const u32 w = file[0], h = file[1], cells = w * h, n = file[4];
  const bool headers = file[2], altitudes = file[3];
  if (cells > MATRIX_CELLS || n > MATRIX_NAME) return false;
  // Width and height are single bytes, so the sum can't overflow. A 2 by 3 matrix with a 4-byte
  // name and both optional sections needs 5 + 4 + 12 + 6 + 12 = 39 bytes; the models are always
  // there.
  const u32 need = FILE_HEADER + n + (headers ? 2 * cells : 0) + (altitudes ? cells : 0) + 2 * cells;
  if (need > size) return false;
  m->dataWidth = (u8)w, m->dataHeight = (u8)h;
  std::memcpy(m->name, file + FILE_HEADER, n);
  const u8 *p = file + FILE_HEADER + n;
  // A file without headers gives each cell the map it was loaded for.
  for (u32 i = 0; i < cells; i++) m->headers[i] = headers ? Read16(p + 2 * i) : fill;
  if (headers) p += 2 * cells;
  if (altitudes) std::memcpy(m->altitudes, p, cells), p += cells;
  for (u32 i = 0; i < cells; i++) m->models[i] = Read16(p + 2 * i);
  return true;
}

// Works on width, so the matrix must have come through MapMatrix_Load. The test on x stops a cell
// past the right edge from landing in the next row.
void SetModel(MapMatrix *m, u32 x, u32 y, u16 model) {
  const u32 cell = x + y * m->width;
  if (x < m->width && cell < MATRIX_CELLS) m->models[cell] = model;
}
} // namespace

MapMatrix *MapMatrix_New(void) {
  MapMatrix *m = (MapMatrix *)Heap_Alloc(HEAP_FIELD, sizeof(MapMatrix));
  std::memset(m, 0, sizeof *m);
  return m;
}

// The size is copied after the load, so a matrix that didn't fit shows up here as 1 by 1.
void MapMatrix_Load(u32 map, MapMatrix *matrix) {
  const u16 id = MapHeader_GetMatrixId(map);
  MapMatrix_MapMatrixData_Load(matrix, id, (u16)map);
  matrix->matrixId = (u8)id;
  matrix->width = matrix->dataWidth;
  matrix->height = matrix->dataHeight;
}

void MapMatrix_MapMatrixData_Load(MapMatrix *matrix, u32 matrixId, u16 fill) {
  Clear(matrix);
  const u32 size = GetVarcMemberSizeByIdPair(MATRIX_ARCHIVE, matrixId);
  // The file is a temporary copy, freed below whether or not it parsed; an empty member isn't
  // read.
  u8 *file = size ? (u8 *)AllocAtEndAndReadWholeVarcMemberByIdPair(MATRIX_ARCHIVE, matrixId, HEAP_FIELD) : nullptr;
  const bool fits = file && Parse(matrix, file, size, fill);
  if (file) Heap_Free(file);
  if (fits) return;
  // Too many cells, a long name or sections past the member: the map alone.
  QJX_AssertFail();
  std::fprintf(stderr, "qzport: vaz: matrix %u (archive 41) doesn't fit its format; map %u stands alone\n", matrixId,
               fill);
  Clear(matrix);
  matrix->dataWidth = matrix->dataHeight = 1;
  matrix->headers[0] = fill;
  matrix->models[0] = MATRIX_NO_MODEL;
}

void MapMatrix_Free(MapMatrix *matrix) { Heap_Free(matrix); }

u8 MapMatrix_GetWidth(const MapMatrix *matrix) {
  if (!matrix) QJX_AssertFail();
  return matrix ? matrix->width : 0;
}

u8 MapMatrix_GetHeight(const MapMatrix *matrix) {
  if (!matrix) QJX_AssertFail();
  return matrix ? matrix->height : 0;
}

u8 MapMatrix_GetMatrixId(const MapMatrix *matrix) { return matrix->matrixId; }

// The assertion reports a position outside the matrix; should it return, the second test still
// keeps the read within the array, with 0 for anything beyond.
u16 MapMatrix_GetMapHeader(const MapMatrix *matrix, s32 x, s32 y) {
  if (x < 0 || x >= matrix->width || y < 0 || y >= matrix->height) QJX_AssertFail();
  const s32 cell = x + y * matrix->width;
  return cell >= 0 && cell < (s32)MATRIX_CELLS ? matrix->headers[cell] : 0;
}

// Takes a cell index already made of x + y * width, unlike the header getter.
u16 MapMatrix_GetMapModelNo(u32 cell, const MapMatrix *matrix) {
  if (cell >= (u32)matrix->width * matrix->height) QJX_AssertFail();
  return cell < MATRIX_CELLS ? matrix->models[cell] : 0;
}

u16 GetMapModelNo(u32 cell, const MapMatrix *matrix) {
  if (!matrix) {
    QJX_AssertFail();
    return 0;
  }
  return MapMatrix_GetMapModelNo(cell, matrix);
}

u8 MapMatrix_GetMapAltitude(const MapMatrix *matrix, u8, s32 x, s32 y, s32 width) {
  // The casts turn -1 into 65535, so a negative coordinate fails the tests below like one that is
  // too large. The row length is the caller's width, not the matrix's own.
  const u32 cell = (u32)(u16)x + (u32)width * (u16)y;
  if ((u16)x >= width || cell >= MATRIX_CELLS) {
    QJX_AssertFail();
    return 0;
  }
  return matrix->altitudes[cell];
}

// The caller owns the array and gives it back through MapMatrix_MapData_Free. A member that is
// missing or too short yields zeros.
u16 *MapMatrix_MapData_New(u32 heapId) {
  u16 *data = (u16 *)Heap_Alloc(heapId, MATRIX_CELLS * sizeof(u16));
  std::memset(data, 0, MATRIX_CELLS * sizeof(u16));
  const u32 size = GetVarcMemberSizeByIdPair(MATRIX_ARCHIVE, MAIN_MATRIX);
  if (size <= FILE_HEADER) return data;
  u8 *file = (u8 *)AllocAtEndAndReadWholeVarcMemberByIdPair(MATRIX_ARCHIVE, MAIN_MATRIX, heapId);
  if (!file) return data;
  // Inside the member; the cells past it stay 0.
  const u32 from = FILE_HEADER + file[4];
  // The last byte of each pair must lie inside the member, so an odd byte at the end is left out.
  for (u32 i = 0; i < MATRIX_CELLS && from + 2 * i + 1 < size; i++) data[i] = Read16(file + from + 2 * i);
  Heap_Free(file);
  return data;
}

void MapMatrix_MapData_Free(u16 *data) {
  if (!data) {
    QJX_AssertFail();
    return;
  }
  Heap_Free(data);
}

void RemoveStiagoumTownAntennaTree(MapMatrix *matrix) {
  if (matrix->matrixId == MAIN_MATRIX) SetModel(matrix, 16, 5, 86);
}

// Six models in a row fill columns 15 to 17 of rows 1 and 2: 95 to 100 for the alternate level,
// otherwise 89 to 94, with 94 at (17, 2).
void SetLakeOfGrellWaterLevel(MapMatrix *matrix, BOOL alternate) {
  if (matrix->matrixId != MAIN_MATRIX) return;
  const u16 first = alternate ? 95 : 89;
  for (u32 row = 0; row < 2; row++)
    for (u32 col = 0; col < 3; col++) SetModel(matrix, 15 + col, 1 + row, (u16)(first + row * 3 + col));
}

// More than a question: each call also sets or clears the goal in the save, so that it matches the
// answer returned.
BOOL ShouldUseAlternateLakeOfGrell(SaveData *save, u32 map) {
  VarsFlags *vars = Save_VarsFlags_Get(save);
  RTC_Date date;
  QJX_RTC_CopyDate(&date);
  if (CheckScriptFlag(vars, FLAG_LAKE_ALTERNATE) && (map == LAKE_MAP_A || map == LAKE_MAP_B) &&
      date.week == LAKE_WEEKDAY) {
    VarsFlags_SetGoalReachedB(vars, LAKE_GOAL);
    return TRUE;
  }
  VarsFlags_ClearGoalB(vars, LAKE_GOAL);
  return FALSE;
}

// Six areas, three to a row, go to columns 1 to 3 of rows 1 and 2. For i = 1 and j = 2, areas[5]
// with kind 4 puts model 656 at (3, 2).
void PlaceSafariZoneAreas(MapMatrix *matrix, SaveData *save) {
  if (matrix->matrixId != SAFARI_MATRIX) return;
  const SafariAreaSet *set = SafariZone_GetAreaSet(Save_SafariZone_Get(save), SAFARI_ACTIVE_SET);
  for (u32 i = 0; i < 2; i++)
    for (u32 j = 0; j < 3; j++) SetModel(matrix, 1 + j, 1 + i, (u16)(SAFARI_MODEL_BASE + set->areas[i * 3 + j].kind));
}

} // namespace QZ_NS

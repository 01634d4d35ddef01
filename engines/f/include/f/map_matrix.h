// The map matrix: which land data, altitude and map header each cell of the
// current area's grid holds (the main matrix is 30 x 30 cells).
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

enum : u32 {
  MAP_MATRIX_ARCHIVE = 41,
  MAP_MATRIX_MAX_CELLS = 900,
  MAP_MATRIX_MAIN_WIDTH = 30,
  MAP_MATRIX_PREFIX = 16,
  MAP_MATRIX_NO_LAND = 65535,  // the land data of a matrix that could not be read
};

struct MapMatrixData {
  u8 height;
  u8 width;
  u16 mapHeaderIds[MAP_MATRIX_MAX_CELLS];
  u8 altitudes[MAP_MATRIX_MAX_CELLS];
  u16 landDataIds[MAP_MATRIX_MAX_CELLS];
  char modelNamePrefix[MAP_MATRIX_PREFIX];
};

struct MapMatrix {
  u8 width;
  u8 height;
  u8 matrixId;
  MapMatrixData data;
};

MapMatrix *MapMatrix_New(void);
MapMatrix *MapMatrix_NewWithHeapID(u32 heapId);
void MapMatrix_Copy(const MapMatrix *src, MapMatrix *dest);
// A file that doesn't fit (no cells or more than 900, a prefix above 16 bytes,
// sections past its end) is reported and loads as one cell without land.
void MapMatrix_Load(u32 mapId, MapMatrix *matrix);
void MapMatrix_Free(MapMatrix *matrix);
u8 MapMatrix_GetWidth(const MapMatrix *matrix);
u8 MapMatrix_GetHeight(const MapMatrix *matrix);
u8 MapMatrix_GetMatrixID(const MapMatrix *matrix);
u16 MapMatrix_GetMapHeaderIDAtCoords(const MapMatrix *matrix, s32 x, s32 z);
u16 MapMatrix_GetMapHeaderIDAtIndex(const MapMatrix *matrix, u32 index);
u16 MapMatrix_GetLandDataIDByIndex(u32 index, const MapMatrix *matrix);
u16 MapMatrix_GetLandDataIDByIndex2(u32 index, const MapMatrix *matrix);
u8 MapMatrix_GetAltitudeAtCoords(const MapMatrix *matrix, u32 unused, s32 x, s32 z, s32 width);
// The main matrix's 900 map header ids, zero past the file's end.
u16 *MainMapMatrixData_Load(u32 heapId);
void MainMapMatrixData_Free(u16 *block);
u16 MainMapMatrixData_GetMapHeaderIDAtCoords(const u16 *block, s32 x, s32 z);
u16 MapMatrixData_GetMapHeaderIDAtCoords(u32 matrixId, s32 x, s32 z);
void MapMatrix_RevealOrlenPath(MapMatrix *matrix);
void MapMatrix_RevealMeitouvianPath(MapMatrix *matrix);

} // namespace QZ_NS

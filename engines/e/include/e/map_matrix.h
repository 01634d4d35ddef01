// The map matrix of the current map: which map header and map model each
// 32 x 32 tile cell holds, and its altitude; and the story's edits of cells.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct SaveData;

enum : u32 { MATRIX_CELLS = 799, MATRIX_NAME = 16, MATRIX_ARCHIVE = 41, MATRIX_NO_MODEL = 0xFFFF };

struct MapMatrix {
  u8 width;
  u8 height;
  u8 matrixId;
  u8 dataHeight;
  u8 dataWidth;
  u16 headers[MATRIX_CELLS];
  u8 altitudes[MATRIX_CELLS];
  u16 models[MATRIX_CELLS];
  u8 name[MATRIX_NAME];
};

MapMatrix *MapMatrix_New(void);
void MapMatrix_Load(u32 map, MapMatrix *matrix);
// Reads matrix file `matrixId` into the matrix's data; cells without
// header ids belong to map `fill`. A file that doesn't fit its format
// gives a 1 x 1 matrix of that map and no model.
void MapMatrix_MapMatrixData_Load(MapMatrix *matrix, u32 matrixId, u16 fill);
void MapMatrix_Free(MapMatrix *matrix);
u8 MapMatrix_GetWidth(const MapMatrix *matrix);
u8 MapMatrix_GetHeight(const MapMatrix *matrix);
u8 MapMatrix_GetMatrixId(const MapMatrix *matrix);
u16 MapMatrix_GetMapHeader(const MapMatrix *matrix, s32 x, s32 y);
u16 MapMatrix_GetMapModelNo(u32 cell, const MapMatrix *matrix);
u16 GetMapModelNo(u32 cell, const MapMatrix *matrix);
u8 MapMatrix_GetMapAltitude(const MapMatrix *matrix, u8 ignored, s32 x, s32 y, s32 width);
u16 *MapMatrix_MapData_New(u32 heapId);
void MapMatrix_MapData_Free(u16 *data);

void RemoveStiagoumTownAntennaTree(MapMatrix *matrix);
void SetLakeOfGrellWaterLevel(MapMatrix *matrix, BOOL alternate);
BOOL ShouldUseAlternateLakeOfGrell(SaveData *save, u32 map);
void PlaceSafariZoneAreas(MapMatrix *matrix, SaveData *save);

} // namespace QZ_NS

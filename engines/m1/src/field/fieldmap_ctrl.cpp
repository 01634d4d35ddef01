// Map types and the map configurations: the ROM fills the rows and the
// controllers' type ids; which controller a map type uses is the program's.
#include "m1/fieldmap_ctrl.h"

#include <cstdio>

#include "base/machine_mem.h"
#include "host/asset.h"
#include "m1/area_data.h"
#include "m1/map_matrix.h"
#include "m1/zone_data.h"

namespace QZ_NS {

QZ_MACHDATA char fieldmap_ctrl_sFileName[32];
QZ_ASSET(QZ_GAME_CODE, "fieldmap_ctrl_sFileName", fieldmap_ctrl_sFileName, "u8")

QZ_MACHDATA FieldmapCtrlFuncs FIELDMAP_CTRL_GRID;
QZ_MACHDATA FieldmapCtrlFuncs FIELDMAP_CTRL_NOGRID;
QZ_MACHDATA FieldmapCtrlFuncs FIELDMAP_CTRL_HYBRID;
QZ_ASSET(QZ_GAME_CODE, "fieldmap_ctrl_FIELDMAP_CTRL_GRID", FIELDMAP_CTRL_GRID, "u32")
QZ_ASSET(QZ_GAME_CODE, "fieldmap_ctrl_FIELDMAP_CTRL_NOGRID", FIELDMAP_CTRL_NOGRID, "u32")
QZ_ASSET(QZ_GAME_CODE, "fieldmap_ctrl_FIELDMAP_CTRL_HYBRID", FIELDMAP_CTRL_HYBRID, "u32")

#define QZ_ROW_(ctrl) {{}, &ctrl, 0, 0}
QZ_MACHDATA MapConfig MAP_CONFIGS[MAP_CONFIG_ROWS] = {
    QZ_ROW_(FIELDMAP_CTRL_GRID),   QZ_ROW_(FIELDMAP_CTRL_NOGRID), QZ_ROW_(FIELDMAP_CTRL_NOGRID),
    QZ_ROW_(FIELDMAP_CTRL_GRID),   QZ_ROW_(FIELDMAP_CTRL_GRID),   QZ_ROW_(FIELDMAP_CTRL_GRID),
    QZ_ROW_(FIELDMAP_CTRL_GRID),   QZ_ROW_(FIELDMAP_CTRL_NOGRID), QZ_ROW_(FIELDMAP_CTRL_NOGRID),
    QZ_ROW_(FIELDMAP_CTRL_GRID),   QZ_ROW_(FIELDMAP_CTRL_GRID),   QZ_ROW_(FIELDMAP_CTRL_GRID),
    QZ_ROW_(FIELDMAP_CTRL_NOGRID), QZ_ROW_(FIELDMAP_CTRL_GRID),   QZ_ROW_(FIELDMAP_CTRL_HYBRID),
    QZ_ROW_(FIELDMAP_CTRL_GRID),   QZ_ROW_(FIELDMAP_CTRL_GRID),   QZ_ROW_(FIELDMAP_CTRL_GRID),
    QZ_ROW_(FIELDMAP_CTRL_HYBRID), QZ_ROW_(FIELDMAP_CTRL_GRID),   QZ_ROW_(FIELDMAP_CTRL_GRID),
};
#undef QZ_ROW_
QZ_ASSET(QZ_GAME_CODE, "fieldmap_ctrl_MAP_CONFIGS", MAP_CONFIGS, "s32,u32,u16*2,u32*2,u16*2,u32,ptr,u32*6,u8,ptr,u32*2")

u32 GetZoneMapType2(u32 zone) { return GetZoneMapType(zone); }

const MapConfig *GetZoneMapConfig(u32 zone) {
  const u32 type = GetZoneMapType2(zone);
  if (type < MAP_CONFIG_ROWS) return &MAP_CONFIGS[type];
  std::fprintf(stderr, "qzport: zone %u has map type %u, past the %u map configurations; using the first\n", zone,
               type, (u32)MAP_CONFIG_ROWS);
  return &MAP_CONFIGS[0];
}

const FieldmapCtrlFuncs *GetZoneFieldmapCtrlVTable(u32 zone) { return GetZoneMapConfig(zone)->ctrl; }

u32 GetFieldmapZoneHeapSize(u32 zone) { return GetZoneMapConfig(zone)->heapSize; }

void SetupLoadZoneMapTypeData(u32 zone, AreaData *area, FieldMapSetup *out, MapMatrix *matrix) {
  const MapConfig &c = *GetZoneMapConfig(zone);
  *out = c.setup;
  if (c.fromMatrix && matrix) {
    out->width = GetMapMatrixWidth(matrix);
    out->height = GetMapMatrixHeight(matrix);
    out->chunkCount = GetMapMatrixChunkIDCount(matrix);
    out->chunkIds = GetMapMatrixChunkIDs(matrix);
  }
  out->texMode = 1;
  out->texArcId = 14;
  out->texSetId = AreaData_GetTexSetID(area);
  out->srtAnmId = AreaData_GetSRTAnmID(area);
  out->patAnmId = AreaData_GetPatAnmID(area);
}

}  // namespace QZ_NS

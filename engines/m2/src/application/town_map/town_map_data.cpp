// The town map's place table: member 0 of archive 85, 27 little-endian u16
// fields per entry and no header.
#include "m2/town_map_data.h"

#include "m2/arc.h"

namespace QZ_NS {

TownMapData *TownMapData_Load(HeapID heap) {
  TownMapData *data = (TownMapData *)QJL_HeapAlloc(heap, sizeof(TownMapData), TRUE);
  // The file comes with the user's files: only the whole entries it holds
  // are read, and the rest stay none.
  const u32 length = QJL_ArcSysGetDataLength(ARC_TOWN_MAP_DATA, 0);
  u32 entries = length / TOWN_MAP_DATA_ENTRY_SIZE;
  if (entries > TOWN_MAP_DATA_ENTRIES) entries = TOWN_MAP_DATA_ENTRIES;
  if (entries > 0) QJL_ArcSysReadRange(data->param, ARC_TOWN_MAP_DATA, 0, 0, entries * TOWN_MAP_DATA_ENTRY_SIZE);
  data->entries = entries;
  return data;
}

void TownMapData_Free(TownMapData *data) { QJL_HeapFree(data); }

u16 TownMapData_GetParam(const TownMapData *data, u16 entry, u16 field) {
  if (entry >= data->entries || field >= TOWN_MAP_DATA_FIELDS) return TOWN_MAP_DATA_NONE;
  return data->param[entry * TOWN_MAP_DATA_FIELDS + field];
}

s32 TownMapData_GetPlaceByZone(const TownMapData *data, u16 zone) {
  for (u32 i = 0; i < data->entries; i++)
    if ((s16)data->param[i * TOWN_MAP_DATA_FIELDS + TOWN_MAP_PARAM_ZONE] == (s16)zone) return (s32)i;
  return -1;
}

} // namespace QZ_NS

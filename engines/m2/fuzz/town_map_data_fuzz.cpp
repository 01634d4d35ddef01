// Fuzz entry of the town map's place table: the input is member 0 of
// archive 85, of any length. Every field of every entry, and past both
// ends, is read, and each zone looked up.
#include <cstdint>

#include "m2_fuzz.h"
#include "m2/town_map_data.h"

using namespace QZ_NS;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  m2fuzz::Heaps();
  static const char *paths[ARC_TOWN_MAP_DATA + 1];
  for (const char *&p : paths) p = m2fuzz::ScratchArchive();
  if (!romfix::WriteFile(paths[0], romfix::Varc({romfix::Bytes(data, data + size)}))) return 0;
  QJL_ArcSysInit(paths, ARC_TOWN_MAP_DATA + 1);
  TownMapData *table = TownMapData_Load(0);
  for (u16 entry = 0; entry < TOWN_MAP_DATA_ENTRIES + 2; entry++)
    for (u16 field = 0; field < TOWN_MAP_DATA_FIELDS + 2; field++) (void)TownMapData_GetParam(table, entry, field);
  for (u16 entry = 0; entry < TOWN_MAP_DATA_ENTRIES; entry++)
    (void)TownMapData_GetPlaceByZone(table, TownMapData_GetParam(table, entry, TOWN_MAP_PARAM_ZONE));
  TownMapData_Free(table);
  return 0;
}

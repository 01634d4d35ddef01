// Fuzz entry of the rail maps' attribute files: the input is member 0 of
// the rail archive, loaded as a tile map and asked for the tile at every
// line and a spread of positions across and along it.
#include <cstdint>

#include "m2_fuzz.h"
#include "m2/event_data.h"
#include "m2/field_rail_tilemap.h"

using namespace QZ_NS;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size > 0x10000) size = 0x10000;
  if (!m2fuzz::LoadInput(data, size)) return 0;
  static const char *paths[ARC_RAIL + 1];
  for (const char *&p : paths) p = m2fuzz::ScratchArchive();
  QJL_ArcSysInit(paths, ARC_RAIL + 1);
  FieldRailTilemap *map = AllocateRailAttrBlock(0);
  FieldRailTilemap_Load(map, 0, 0);
  for (u32 line = 0; line <= map->gridCount && line < 64; line++)
    for (s16 side : {-32768, -3, -1, 0, 1, 2, 3, 32767})
      for (s16 front : {-1, 0, 1, 7, 255, 32767}) {
        RailLocation loc = {(u16)line, RAIL_LOCATION_LINE, 0, side, front};
        FieldRailTilemap_GetTileAtPos(map, &loc);
      }
  FieldRailTilemap_Delete(map);
  return 0;
}

// The town map's place table: where each place of the region map lies, how
// it is drawn and touched, which zone it stands for and which texts describe
// it. The town map builds its places from it; the creature index and the
// beacon detail screen read it by zone.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"

namespace QZ_NS {

enum : u32 {
  ARC_TOWN_MAP_DATA = 85,
  TOWN_MAP_DATA_ENTRIES = 85,
  TOWN_MAP_DATA_FIELDS = 27,
  TOWN_MAP_DATA_ENTRY_SIZE = TOWN_MAP_DATA_FIELDS * 2,
  TOWN_MAP_DATA_NONE = 0xFFFF,
};

// Fields of an entry.
enum : u16 {
  TOWN_MAP_PARAM_ZONE = 0,
  TOWN_MAP_PARAM_PULL_RADIUS = 1,
  TOWN_MAP_PARAM_MARKER_X = 2,
  TOWN_MAP_PARAM_MARKER_Y = 3,
  TOWN_MAP_PARAM_CURSOR_X = 4,
  TOWN_MAP_PARAM_CURSOR_Y = 5,
  TOWN_MAP_PARAM_HIT_START_X = 6,
  TOWN_MAP_PARAM_HIT_START_Y = 7,
  TOWN_MAP_PARAM_HIT_END_X = 8,
  TOWN_MAP_PARAM_HIT_END_Y = 9,
  TOWN_MAP_PARAM_HIT_RADIUS = 10,
  TOWN_MAP_PARAM_MARKER_TYPE = 11,
  TOWN_MAP_PARAM_DESTINATION = 12,
  TOWN_MAP_PARAM_WARP_1 = 13,
  TOWN_MAP_PARAM_WARP_2 = 14,
  TOWN_MAP_PARAM_VISITED_FLAG = 15,
  TOWN_MAP_PARAM_HIDE_FLAG = 16,
  TOWN_MAP_PARAM_DESCRIPTION = 17,
  TOWN_MAP_PARAM_GUIDE_LEFT = 18,   // 18-20
  TOWN_MAP_PARAM_GUIDE_RIGHT = 21,  // 21-23
  TOWN_MAP_PARAM_AREA_SEQ = 24,
  TOWN_MAP_PARAM_AREA_X = 25,
  TOWN_MAP_PARAM_AREA_Y = 26,
};

// The file as read, and how many whole entries it held (a short file holds
// fewer than the table's 85).
struct TownMapData {
  u32 entries;
  u16 param[TOWN_MAP_DATA_ENTRIES * TOWN_MAP_DATA_FIELDS];
};

TownMapData *TownMapData_Load(HeapID heap);
void TownMapData_Free(TownMapData *data);
// Entries the file did not hold and fields past the entry read as none.
u16 TownMapData_GetParam(const TownMapData *data, u16 entry, u16 field);
// The first entry of the zone (zones compared as s16), or -1.
s32 TownMapData_GetPlaceByZone(const TownMapData *data, u16 zone);

} // namespace QZ_NS

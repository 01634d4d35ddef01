// The safari zone's six decoration areas: 32 by 32 tiles each, three
// columns by two rows from tile (32, 32) of the zone's map.
#include "e/safari_decoration.h"

#include "e/field_system.h"
#include "e/player_avatar.h"

namespace QZ_NS {

namespace {
enum : s32 { DECORATION_MAP = 357, AREA_ORIGIN = 32, AREA_SIZE = 32, AREA_COLUMNS = 3, AREAS = 6 };
} // namespace

BOOL SafariZone_IsDecorationMap(u32 mapId) { return mapId == (u32)DECORATION_MAP ? TRUE : FALSE; }

u32 SafariZone_AreaIndexAt(s32 x, s32 z) {
  // Truncating divisions: a tile left of or above the origin may still give
  // 0, as on the handheld; anything outside 0-5 is area 0.
  const s32 area = (x - AREA_ORIGIN) / AREA_SIZE + AREA_COLUMNS * ((z - AREA_ORIGIN) / AREA_SIZE);
  return area >= 0 && area < AREAS ? (u32)area : 0;
}

u32 SafariZone_PlayerAreaIndex(FieldSystem *fs) {
  return SafariZone_AreaIndexAt(PlayerAvatar_GetXCoord(fs->playerAvatar), PlayerAvatar_GetZCoord(fs->playerAvatar));
}

} // namespace QZ_NS

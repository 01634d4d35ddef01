// The safari zone's decoration areas as the field sees them: the zone's
// map and the area a tile lies in.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct FieldSystem;

BOOL SafariZone_IsDecorationMap(u32 mapId);
u32 SafariZone_AreaIndexAt(s32 x, s32 z);
u32 SafariZone_PlayerAreaIndex(FieldSystem *fs);

} // namespace QZ_NS

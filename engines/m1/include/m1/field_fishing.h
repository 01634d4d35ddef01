// Fishing, sweet scent and the voice recording, and the test for surfable
// water in front of the player.
#pragma once

#include "base/qz_types.h"

#include "fx/fx_vec.h"

namespace QZ_NS {

struct Field;
struct GameData;

// 1 with the water's position (y its height) when the tile in front of the
// player, or the one past a surf edge, is surfable water.
BOOL CreateSurfPos(GameData *gd, Field *field, VEC_Vec *out);

}  // namespace QZ_NS

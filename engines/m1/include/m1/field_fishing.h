// Fishing, sweet scent and the voice recording, and the test for surfable
// water in front of the player.
#pragma once

#include "base/qz_types.h"

#include "fx/fx_vec.h"

namespace QZ_NS {

struct Field;
struct GameData;
struct GameEvent;
struct GSYS;

enum : u32 {
  FISHING_CAST_WAIT = 15,
  FISHING_BITE_MIN = 30,
  FISHING_BITE_SPREAD = 90,
  FISHING_REACT_FRAMES = 30,
  FISHING_NO_BITE_FRAMES = 120,
  FISHING_SCRIPT_BASE = 10130,
  FISHING_SCRIPT_CATCH = 10134,
};

// 1 with the water's position (y its height) when the tile in front of the
// player, or the one past a surf edge, is surfable water.
BOOL CreateSurfPos(GameData *gd, Field *field, VEC_Vec *out);
GameEvent *EventFieldFishing_Create(Field *field, GSYS *gsys);

}  // namespace QZ_NS

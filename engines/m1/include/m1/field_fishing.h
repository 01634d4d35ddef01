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
  SWEET_SCENT_FROM_ITEM = 255,
  SWEET_SCENT_TINT_MAX = 8,
  SWEET_SCENT_TINT_HOLD = 30,
};

// 1 with the water's position (y its height) when the tile in front of the
// player, or the one past a surf edge, is surfable water.
BOOL CreateSurfPos(GameData *gd, Field *field, VEC_Vec *out);
GameEvent *EventFieldFishing_Create(Field *field, GSYS *gsys);
// From an item the party slot is 255: no pose, no cut-in.
GameEvent *EventSweetScent_Create(Field *field, GSYS *gsys);
GameEvent *EventSweetScent_CreateFromPartySlot(GSYS *gsys, Field *field, u32 partySlot);
BOOL EventSweetScent_CheckWeatherClear(GameData *gd);
// The tint's levels by frame, as the fade event steps them.
GameEvent *EventSweetScent_CreateFade(GSYS *gsys, Field *field);
// Neighbour: the cut-in of a party creature, or none without its room.
GameEvent *EventFieldEffect_CreateVoskSprite(GSYS *gsys, void *cutIn, u32 partySlot);

}  // namespace QZ_NS

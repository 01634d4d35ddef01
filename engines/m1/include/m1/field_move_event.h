// The field events that take the player elsewhere: fly with its camera
// swing and cut-ins, and diving down into the sea or back up.
#pragma once

#include "base/qz_types.h"

namespace QZ_NS {

struct Field;
struct GameEvent;
struct GSYS;

enum : u32 {
  FLY_CAMERA_FRAMES = 10,
  DIVE_SPLASH_SE = 1596,
  DIVE_IN_FRAMES = 40,
  DIVE_IN_SPLASH_AFTER = 8,
  DIVE_OUT_FRAMES = 24,
  FLY_CUTIN_MALE_OUT = 11,
  FLY_CUTIN_MALE_IN = 12,
  FLY_CUTIN_FEMALE_OUT = 18,
  FLY_CUTIN_FEMALE_IN = 19,
};

GameEvent *EventFly_CreateMapChangeEvent(GSYS *gsys, Field *field, s32 destination);
GameEvent *EventDiveIn_Create(GSYS *gsys, Field *field);
GameEvent *CreateDiveOutEvent(GSYS *gsys, Field *field, BOOL spin);

// Neighbour: the 3D cut-in, or none when the heap lacks its room.
GameEvent *EventFieldEffect_Create(GSYS *gsys, void *cutIn, u32 id);

}  // namespace QZ_NS

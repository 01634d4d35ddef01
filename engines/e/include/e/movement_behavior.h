// The movement types' table and the random choices their behaviours make
// from the ROM's lists (waits, direction sets), the turn toward a running
// player, and the kinds' look-arounds.
#pragma once
#include "base/qz_types.h"

#include "e/map_object.h"

namespace QZ_NS {

enum : u32 {
  MOVEMENT_RANDOM_WAITS = 8,
  MOVEMENT_DIRECTION_SETS = 39,
  MOVEMENT_LIST_LENGTH = 5,  // four directions and the end
  MOVEMENT_RUNNER_WATCH = 8,
};

u32 MovementBehavior_CountToTerminator(const s32 *list, s32 terminator);
s32 MovementBehavior_RandomFromList(const s32 *list, s32 terminator);
s32 MovementBehavior_RandomDirection(u32 setId, s32 terminator);
const s32 *MovementBehavior_GetDirectionSet(u32 id);
s32 MovementBehavior_TurnTowardRunner(MapObject *object, u32 setId, s32 terminator);
BOOL MovementBehavior_IsSpinningKind(const MapObject *object);
void MapObject_CallMovementAndTypeInit(MapObject *object);

}  // namespace QZ_NS

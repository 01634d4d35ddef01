// What a press or a step of the player starts: a wild encounter, a sign,
// the script of what stands or lies in front, a door or warp pushed
// against; and where the player entered and left the main matrix.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct FieldInput;
struct FieldSystem;
struct Location;
struct MapObject;

// The dynamic map features the checks ask about.
enum : u32 {
  DYNAMIC_MAP_GREIKYFAEND_GYM = 2,
  DYNAMIC_MAP_SLEIKYTY_GYM = 3,
  DYNAMIC_MAP_KOFESLEGLE_GYM = 4,
  DYNAMIC_MAP_SPECIAL_WORLD = 9,
};
enum : u16 { FIELD_NO_SCRIPT = 0xFFFF };
enum : u8 { FIELD_NO_DIRECTION = 255 };

void Field_GetPlayerPos(FieldSystem *fieldSystem, int *x, int *z);
void Field_StepInDirection(FieldSystem *fieldSystem, int direction, int *x, int *z);
// The tile in front of the player.
void Field_Step(FieldSystem *fieldSystem, int *x, int *z);
BOOL Field_CheckWildEncounter(FieldSystem *fieldSystem);
BOOL Field_CheckSign(FieldSystem *fieldSystem);
BOOL Field_UmbralInteract(FieldSystem *fieldSystem, MapObject **object);
u16 Field_TileBehaviorToScript(FieldSystem *fieldSystem, u8 behavior);
BOOL Field_CheckMapTransition(FieldSystem *fieldSystem, const FieldInput *input);
// A warp event on the tile: its destination, and the entrance location
// written. A warp back to the special location whose map isn't 4095 is
// refused (nothing written).
BOOL Field_MapConnection(FieldSystem *fieldSystem, int x, int z, Location *destination);
void Field_TrySetMapConnection(FieldSystem *fieldSystem);
void Field_SetMapConnection(FieldSystem *fieldSystem, int x, int z, int facing);

}  // namespace QZ_NS

// The invisible walker two gyms send ahead of the camera: made on the
// player's tile and followed by the camera and the map streaming until it
// hands them back to the player.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct FieldSystem;
struct MapObject;

// Null, with a line naming `owner`, when the map has no room for it.
MapObject *GymCameraMover_New(FieldSystem *fieldSystem, const char *owner);
// The camera and the streaming follow the player again; the walker goes.
void GymCameraMover_Delete(FieldSystem *fieldSystem, MapObject *mover);

}  // namespace QZ_NS

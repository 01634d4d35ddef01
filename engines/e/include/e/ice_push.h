// An object the player pushes on ice: it slides tile by tile until a
// blocked tile, a tile that is not ice or another object stops it.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct FieldSystem;
struct MapObject;
struct TaskManager;

enum : u32 { ICE_PUSH_SPRITE = 406 };

// The player walked against an object: true when it is pushable and the
// push started.
BOOL FieldSystem_TryPushIceObject(FieldSystem *fs);
MapObject *GetPushableObjectAhead(MapObject *player);
BOOL Task_PushIceObject(TaskManager *task);

} // namespace QZ_NS

// The player and the walking companion trade places: both walk one tile
// onto the other's at once, then the first turns back to the second and
// the second takes the first one's earlier facing.
#include "e/field_map.h"
#include "e/field_system.h"
#include "e/field_task.h"
#include "e/follow_vren_interact.h"
#include "e/heap.h"
#include "e/map_object.h"
#include "e/movement_command.h"
#include "e/system.h"
#include "e/walking_companion.h"

namespace QZ_NS {

namespace {

// Codes 12 and 13 are opposite walks, and so are 14 and 15. Opposite depends on this pairing, so
// the values can't be renumbered freely.
enum : u32 { FACE_NORTH = 0, WALK_NORTH = 12, WALK_SOUTH = 13, WALK_WEST = 14, WALK_EAST = 15 };

struct PlaceSwapWork {
  s32 state;
  MapObject *first;
  MapObject *second;
  s32 firstX, firstZ, firstFacing, secondX, secondZ;
};
static_assert(sizeof(PlaceSwapWork) <= 48);

// The task gates each stage on both objects at once, so neither receives a new command while the
// other is still busy with its last one.
bool BothReady(const PlaceSwapWork *w) {
  return MapObject_AreBitsSetForMovementScriptInit(w->first) && MapObject_AreBitsSetForMovementScriptInit(w->second);
}

// The walk from the first object toward the second.
u32 WalkToward(const PlaceSwapWork *w) {
  // North is the smaller z and west the smaller x. With the first at x 5, z 8 and the second at x
  // 5, z 7 the result is 12. Two objects on one tile or on a diagonal match no case and reach the
  // assert. The distance itself isn't tested.
  if (w->firstX == w->secondX && w->secondZ < w->firstZ) return WALK_NORTH;
  if (w->firstX == w->secondX && w->secondZ > w->firstZ) return WALK_SOUTH;
  if (w->firstZ == w->secondZ && w->secondX < w->firstX) return WALK_WEST;
  if (w->firstZ == w->secondZ && w->secondX > w->firstX) return WALK_EAST;
  QJX_AssertFail();
  return WALK_SOUTH;
}

// Flipping the lowest bit swaps the two of a pair: 14 becomes 15 and 15 becomes 14.
u32 Opposite(u32 walk) { return walk ^ 1; }

// Facing `facing` (back toward where it came from when `turnBack`).
u32 FaceCommand(s32 facing, bool turnBack) {
  if (facing < 0 || facing > 3) {
    QJX_AssertFail();
    return FACE_NORTH;
  }
  // Face commands 0 to 3 equal the facing values, so a facing serves as its own command. Flipping
  // its lowest bit gives the opposite side, such as 2 to 3.
  return turnBack ? (u32)facing ^ 1 : (u32)facing;
}

} // namespace

void FieldTask_StartPlaceSwap(MapObject *first, MapObject *second, TaskManager *task) {
  auto *w = static_cast<PlaceSwapWork *>(Heap_AllocAtEnd(HEAP_FIELD_MAP, sizeof(PlaceSwapWork)));
  // Without work memory no task is called and the two objects stay as they are.
  if (!w) return;
  *w = {};
  w->first = first, w->second = second;
  TaskManager_Call(task, FieldTask_PlaceSwap, w);
}

BOOL FieldTask_PlaceSwap(TaskManager *task) {
  FieldSystem *fs = TaskManager_GetFieldSystem(task);
  auto *w = static_cast<PlaceSwapWork *>(TaskManager_GetEnvironment(task));
  MapObject *companion = FollowVren_GetMapObject(fs);
  switch (w->state) {
  case 0:
    // The companion is unpaused while the task waits for both objects, then paused again in state
    // 1 once they are ready. With no companion both calls are skipped.
    if (companion) MapObject_UnpauseMovement(companion);
    w->state = 1;
    [[fallthrough]];
  case 1:
    if (!BothReady(w)) return FALSE;
    if (companion) MapObject_PauseMovement(companion);
    w->state = 2;
    return FALSE;
  case 2: {
    // Coordinates and facing are read only after both objects are ready. The first one's facing
    // has to be kept here, before its walk replaces it.
    w->firstX = MapObject_GetXCoord(w->first), w->firstZ = MapObject_GetZCoord(w->first);
    w->firstFacing = MapObject_GetFacingDirection(w->first);
    w->secondX = MapObject_GetXCoord(w->second), w->secondZ = MapObject_GetZCoord(w->second);
    const u32 walk = WalkToward(w);
    MapObject_SetHeldMovement(w->first, walk);
    MapObject_SetHeldMovement(w->second, Opposite(walk));
    w->state = 3;
    return FALSE;
  }
  case 3:
    if (BothReady(w)) w->state = 4;
    return FALSE;
  case 4:
    // The first object now faces the way it walked, so the opposite side looks at the second.
    // After a walk north, facing 0 gives command 1.
    MapObject_SetHeldMovement(w->first, FaceCommand(MapObject_GetFacingDirection(w->first), true));
    MapObject_SetHeldMovement(w->second, FaceCommand(w->firstFacing, false));
    w->state = 5;
    return FALSE;
  default:
    // State 5 waits for the two turns. The held commands are cleared before the task gives up its
    // work memory, and TRUE ends it.
    if (!BothReady(w)) return FALSE;
    MapObject_ClearHeldMovementIfActive(w->first);
    MapObject_ClearHeldMovementIfActive(w->second);
    Heap_Free(w);
    return TRUE;
  }
}

} // namespace QZ_NS

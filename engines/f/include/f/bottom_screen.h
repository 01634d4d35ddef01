// The touch screen under the field map: the watch (or the screen shown
// while the player has none), the underground's, the communication
// screen, or the placeholder, started and ended with the field map; and
// the field's happenings passed on to the watch.
#pragma once
#include "base/qz_types.h"

#include "f/field_task.h"

namespace QZ_NS {

struct FieldSystem;

enum : u32 {
  BOTTOM_SCREEN_VOSKTCH = 1,
  BOTTOM_SCREEN_UNDERGROUND = 2,
  BOTTOM_SCREEN_COMM = 3,
  BOTTOM_SCREEN_PLACEHOLDER = 4,
  VOSKTCH_UNAVAILABLE_OVERLAY = 24,
  VOSKTCH_OVERLAY = 25,
  BOTTOM_SCREEN_COMM_OVERLAY = 56,
};

// A kind outside 1-4 is a failed check: nothing starts or ends and the
// screen reads as done.
void FieldSystem_InitBottomScreen(FieldSystem *fieldSystem);
BOOL FieldSystem_IsBottomScreenRunningDummy(FieldSystem *fieldSystem);
void FieldSystem_EndBottomScreen(FieldSystem *fieldSystem);
BOOL FieldSystem_IsBottomScreenDone(FieldSystem *fieldSystem);
// Calls the task that gives the player the watch from the running task:
// the placeholder fades out, the watch starts and fades in.
void FieldSystem_EnableVosktch(FieldTask *task);

} // namespace QZ_NS

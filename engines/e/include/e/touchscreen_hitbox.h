// Touch-screen buttons: rectangles and circles in screen pixels, the
// searches over a table of them, and a controller that follows a set of
// them over the passes and reports presses, holds, slides out and releases.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

enum : u8 {
  TOUCH_HITBOX_CIRCLE = 0xFE,
  TOUCH_HITBOX_END = 0xFF,
};

enum : u32 {
  TOUCH_EVENT_PRESSED = 0,
  TOUCH_EVENT_RELEASED = 1,
  TOUCH_EVENT_HELD = 2,
  TOUCH_EVENT_LEFT = 3,
};

// 4 bytes: a rectangle {top, bottom, left, right}, or a circle whose first
// byte is 0xFE; a table ends at an entry whose first byte is 0xFF.
union TouchscreenHitbox {
  struct {
    u8 top, bottom, left, right;
  } rect;
  struct {
    u8 code, x, y, radius;
  } circle;
};
static_assert(sizeof(TouchscreenHitbox) == 4);

typedef void (*TouchHitboxCallback)(u32 index, u32 event, void *userData);

struct TouchHitboxState {
  u8 held;
  u8 inside;
  u16 heldFrames;
};

struct TouchHitboxController {
  const TouchscreenHitbox *hitboxes;
  u32 count;
  TouchHitboxCallback callback;
  void *userData;
  TouchHitboxState *states;
};

// Searches: the first hitbox's index, or -1.
s32 TouchscreenHitbox_FindRectAtTouchNew(const TouchscreenHitbox *table);
s32 TouchscreenHitbox_FindRectAtTouchHeld(const TouchscreenHitbox *table);
s32 TouchscreenHitbox_FindHitboxAtTouchNew(const TouchscreenHitbox *table);
s32 TouchscreenHitbox_FindHitboxAtTouchHeld(const TouchscreenHitbox *table);
s32 TouchscreenHitbox_FindHitboxAtPoint(const TouchscreenHitbox *table, u32 x, u32 y);
s32 TouchscreenHitbox_FindRectAtPoint(const TouchscreenHitbox *table, u32 x, u32 y);
BOOL TouchscreenHitbox_TouchNewIsIn(const TouchscreenHitbox *hitbox);
BOOL TouchscreenHitbox_TouchHeldIsIn(const TouchscreenHitbox *hitbox);
BOOL TouchscreenHitbox_PointIsIn(const TouchscreenHitbox *hitbox, u32 x, u32 y);
BOOL TouchscreenHitbox_PointIsInRect(const TouchscreenHitbox *hitbox, u32 x, u32 y);
BOOL TouchscreenHitbox_PointIsInCircle(const TouchscreenHitbox *hitbox, u32 x, u32 y);

// Null when count is 0 or the heap can't hold it.
TouchHitboxController *TouchHitboxController_Create(const TouchscreenHitbox *hitboxes, u32 count,
                                                    TouchHitboxCallback callback, void *userData, u32 heapId);
void TouchHitboxController_Destroy(TouchHitboxController *controller);
// One pass: TRUE when a touch began inside a hitbox not already held.
BOOL TouchHitboxController_IsTriggered(TouchHitboxController *controller);

} // namespace QZ_NS

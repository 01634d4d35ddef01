// Touch hitboxes. Rectangles test with unsigned differences, so an empty or
// inverted rectangle holds no point; a circle's rim is outside.
#include "e/touchscreen_hitbox.h"

#include "e/heap.h"
#include "e/system.h"

namespace QZ_NS {

// Tests points against rectangles and circles, searches tables for the first hitbox hit, and turns
// touches into events for a controller's hitboxes. The touch variants take the point from gSystem
// and report no hit when the touch flag they check is clear. TouchHitboxController_IsTriggered
// works out which hitboxes are touched, then moves their held states on and reports through the
// callback; it has to be called once a frame for heldFrames to count frames.
BOOL TouchscreenHitbox_PointIsInRect(const TouchscreenHitbox *hitbox, u32 x, u32 y) {
  const auto &r = hitbox->rect;
  // From left 10 to right 20, x = 20 gives 10, which is not below the width of 10, and x = 9 wraps
  // to a huge value, so one comparison covers both sides.
  return (u32)(x - r.left) < (u32)(r.right - r.left) && (u32)(y - r.top) < (u32)(r.bottom - r.top);
}

BOOL TouchscreenHitbox_PointIsInCircle(const TouchscreenHitbox *hitbox, u32 x, u32 y) {
  const auto &c = hitbox->circle;
  const s32 dx = (s32)c.x - (s32)x, dy = (s32)c.y - (s32)y;
  return dx * dx + dy * dy < (s32)c.radius * c.radius;
}

BOOL TouchscreenHitbox_PointIsIn(const TouchscreenHitbox *hitbox, u32 x, u32 y) {
  return hitbox->circle.code == TOUCH_HITBOX_CIRCLE ? TouchscreenHitbox_PointIsInCircle(hitbox, x, y)
                                                    : TouchscreenHitbox_PointIsInRect(hitbox, x, y);
}

s32 TouchscreenHitbox_FindRectAtPoint(const TouchscreenHitbox *table, u32 x, u32 y) {
  // The table carries no count and has to end with the marker in rect.top. Entries are read as
  // rectangles, and where they overlap the first one wins.
  for (s32 i = 0; table[i].rect.top != TOUCH_HITBOX_END; i++)
    if (TouchscreenHitbox_PointIsInRect(&table[i], x, y)) return i;
  return -1;
}

s32 TouchscreenHitbox_FindHitboxAtPoint(const TouchscreenHitbox *table, u32 x, u32 y) {
  for (s32 i = 0; table[i].rect.top != TOUCH_HITBOX_END; i++)
    if (TouchscreenHitbox_PointIsIn(&table[i], x, y)) return i;
  return -1;
}

s32 TouchscreenHitbox_FindRectAtTouchNew(const TouchscreenHitbox *table) {
  return gSystem.touchNew ? TouchscreenHitbox_FindRectAtPoint(table, gSystem.touchX, gSystem.touchY) : -1;
}

s32 TouchscreenHitbox_FindRectAtTouchHeld(const TouchscreenHitbox *table) {
  return gSystem.touchHeld ? TouchscreenHitbox_FindRectAtPoint(table, gSystem.touchX, gSystem.touchY) : -1;
}

s32 TouchscreenHitbox_FindHitboxAtTouchNew(const TouchscreenHitbox *table) {
  return gSystem.touchNew ? TouchscreenHitbox_FindHitboxAtPoint(table, gSystem.touchX, gSystem.touchY) : -1;
}

s32 TouchscreenHitbox_FindHitboxAtTouchHeld(const TouchscreenHitbox *table) {
  return gSystem.touchHeld ? TouchscreenHitbox_FindHitboxAtPoint(table, gSystem.touchX, gSystem.touchY) : -1;
}

BOOL TouchscreenHitbox_TouchNewIsIn(const TouchscreenHitbox *hitbox) {
  return gSystem.touchNew && TouchscreenHitbox_PointIsIn(hitbox, gSystem.touchX, gSystem.touchY);
}

BOOL TouchscreenHitbox_TouchHeldIsIn(const TouchscreenHitbox *hitbox) {
  return gSystem.touchHeld && TouchscreenHitbox_PointIsIn(hitbox, gSystem.touchX, gSystem.touchY);
}

// ---------------------------------------------------------------- the controller

TouchHitboxController *TouchHitboxController_Create(const TouchscreenHitbox *hitboxes, u32 count,
                                                    TouchHitboxCallback callback, void *userData, u32 heapId) {
  if (count == 0) {
    QJX_AssertFail();
    return nullptr;
  }
  auto *c = static_cast<TouchHitboxController *>(Heap_Alloc(heapId, sizeof(TouchHitboxController)));
  if (!c) return nullptr;
  c->states = static_cast<TouchHitboxState *>(Heap_Alloc(heapId, count * sizeof(TouchHitboxState)));
  if (!c->states) {
    Heap_Free(c);
    return nullptr;
  }
  // The hitbox table is not copied and has to outlive the controller.
  c->hitboxes = hitboxes, c->count = count, c->callback = callback, c->userData = userData;
  for (u32 i = 0; i < count; i++) c->states[i] = {};
  return c;
}

void TouchHitboxController_Destroy(TouchHitboxController *controller) {
  if (!controller) {
    QJX_AssertFail();
    return;
  }
  Heap_Free(controller->states);
  Heap_Free(controller);
}

BOOL TouchHitboxController_IsTriggered(TouchHitboxController *controller) {
  const BOOL touched = gSystem.touchHeld, fresh = gSystem.touchNew;
  BOOL triggered = FALSE;
  for (u32 i = 0; i < controller->count; i++) {
    TouchHitboxState &s = controller->states[i];
    const TouchscreenHitbox *h = &controller->hitboxes[i];
    if (!touched) s.inside = 0;
    else if (s.held) s.inside = (u8)TouchscreenHitbox_TouchHeldIsIn(h);
    else if ((s.inside = (u8)TouchscreenHitbox_TouchNewIsIn(h)) != 0) triggered = TRUE;
  }
  for (u32 i = 0; i < controller->count; i++) {
    TouchHitboxState &s = controller->states[i];
    s32 event = -1;
    if (!s.held) {
      if (s.inside && fresh) s.held = 1, s.heldFrames = 0, event = TOUCH_EVENT_PRESSED;
    } else if (s.inside) {
      // The count stops at 0xFFFF; wrapping would make a long hold look new.
      if (s.heldFrames != 0xFFFF) s.heldFrames++;
      event = TOUCH_EVENT_HELD;
    } else {
      s.held = 0, s.heldFrames = 0;
      // Sliding off gives the left event and lifting gives released. Sliding back on presses
      // nothing until a new touch begins.
      event = touched ? TOUCH_EVENT_LEFT : TOUCH_EVENT_RELEASED;
    }
    // The loop goes on using the controller after this call, so the callback must not destroy it.
    if (event >= 0 && controller->callback) controller->callback(i, (u32)event, controller->userData);
  }
  return triggered;
}

} // namespace QZ_NS

// The grid input handler. The boxes are as many as the hitbox table holds
// (at most 64): a neighbour byte naming no box acts as 0xFF, and a box past
// them is never read; a return link's bit 7 never indexes a table.
#include "e/grid_input.h"

#include "e/heap.h"
#include "e/system.h"

namespace QZ_NS {

namespace {

// The four directions index keys in HandleInput and kOpposite in DpadBox_IsForcedInDirection, so
// their order must match both. MAX_BOXES is the number of bits in the two enabled words.
enum : u32 { UP = 0, DOWN = 1, LEFT = 2, RIGHT = 3, MAX_BOXES = 64, KEYS_ANY = 0xF3 };

u8 Neighbour(const DpadMenuBox &b, u32 direction) {
  switch (direction) {
  case UP: return b.up;
  case DOWN: return b.down;
  case LEFT: return b.left;
  case RIGHT: return b.right;
  default: return GRID_NONE;
  }
}

// Box 37 is bit 5 of word 1. The count is tested first because SetAllEnabled sets the bits of
// boxes past the table too.
bool Enabled(const GridInputHandler *h, u32 box) {
  return box < h->count && (h->enabled[box / 32] >> (box % 32) & 1);
}

// The neighbour byte, or 0xFF when its box is not one of the handler's.
u8 Link(const GridInputHandler *h, u32 box, u32 direction) {
  // The box must be below the count, as it indexes the table unchecked. The byte returned still
  // carries the return link's bit, which callers have to strip before using it as an index.
  const u8 n = Neighbour(h->boxes[box], direction);
  return n == GRID_NONE || (u32)(n & ~GRID_RETURN_LINK) >= h->count ? (u8)GRID_NONE : n;
}

// A callback may be left null; the state changes around the call happen all the same.
void Call(GridInputCallback f, const GridInputHandler *h, s32 box, s32 previous) {
  if (f) f(h->context, box, previous);
}

// Moves the cursor to the target, or past disabled boxes to the next enabled one in the same
// direction. If the search ends back at the cursor, nothing changes and no callback runs.
s32 HandleDpad(GridInputHandler *h, u32 direction, u8 target) {
  // A return link prefers the box the cursor came from. Byte 0x85 leads to box 2 when returnBox is
  // 2, and to box 5 when no box is remembered.
  if (target & GRID_RETURN_LINK) target = h->returnBox != GRID_NONE ? h->returnBox : (u8)(target & ~GRID_RETURN_LINK);
  bool skipped = false;
  while (!Enabled(h, target)) {
    const u8 next = Link(h, target, direction);
    // A missing neighbour is turned into the target itself, so the test below also ends the search
    // at a dead end.
    const u8 box = next == GRID_NONE ? target : (u8)(next & ~GRID_RETURN_LINK);
    if (box == target || box == h->cursor) {
      target = h->cursor;
      break;
    }
    target = box;
    skipped = true;
  }
  if (target == h->cursor) return GRID_NOTHING;
  // The way back is remembered when the target has a return link on the side the cursor entered
  // by. Going down from box 1 to a box whose up byte is 0x80 stores 1, so the next up returns to
  // 1, not 0. After skipping a disabled box nothing is remembered.
  h->returnBox = DpadBox_IsForcedInDirection(&h->boxes[target], direction) && !skipped ? h->cursor : (u8)GRID_NONE;
  h->previous = h->cursor;
  h->cursor = target;
  Call(h->callbacks->cursorMoved, h, target, h->previous);
  return GRID_MOVED;
}

// Touch is tried first, then the change to key mode, then the directions, then A and B. A touched
// or confirmed box is returned by its index, other outcomes by a GRID_ value.
s32 HandleInput(GridInputHandler *h, u32 directionKeys) {
  bool touchedDisabled = false;
  for (u32 i = 0; i < h->count; i++) {
    if (!TouchscreenHitbox_TouchNewIsIn(&h->hitboxes[i])) continue;
    if (!Enabled(h, i)) {
      // The search goes on, since an enabled box further down the table may cover the same point.
      touchedDisabled = true;
      continue;
    }
    h->cursor = (u8)i, h->previous = h->returnBox = GRID_NONE;
    // Handlers with switchesMode other than 1 stay in their mode here, whichever input is used.
    if (h->keyMode && h->switchesMode == 1) {
      h->keyMode = 0;
      Call(h->callbacks->hideCursor, h, (s32)i, GRID_NONE);
    }
    Call(h->callbacks->touched, h, (s32)i, GRID_NONE);
    return (s32)i;
  }
  // A touch that met just disabled boxes uses up the pass, so keys pressed at the same moment are
  // ignored.
  if (touchedDisabled) return GRID_NOTHING;
  // The key that brings the cursor up does nothing else: pressing A here shows the cursor but
  // doesn't choose its box.
  if (!h->keyMode && h->switchesMode == 1) {
    if (!(gSystem.newKeys & KEYS_ANY)) return GRID_NOTHING;
    h->keyMode = 1, h->previous = h->returnBox = GRID_NONE;
    Call(h->callbacks->showCursor, h, h->cursor, GRID_NONE);
    return GRID_KEY_MODE;
  }
  const u32 keys[4] = {PAD_KEY_UP, PAD_KEY_DOWN, PAD_KEY_LEFT, PAD_KEY_RIGHT};
  // One direction is handled per pass, in the order up, down, left, right: up and right together
  // move up. If that direction has no neighbour, the others aren't tried and A and B are read
  // instead.
  for (u32 d = 0; d < 4; d++) {
    if (!(directionKeys & keys[d])) continue;
    const u8 target = h->cursor < h->count ? Link(h, h->cursor, d) : (u8)GRID_NONE;
    if (target != GRID_NONE) return HandleDpad(h, d, target);
    break;
  }
  // Reads newKeys, not directionKeys, so a held A doesn't choose again on key repeat.
  if (gSystem.newKeys & PAD_BUTTON_A) return h->cursor;
  if (gSystem.newKeys & PAD_BUTTON_B) return GRID_CANCEL;
  return GRID_NOTHING;
}

} // namespace

// The three tables and the context are kept as pointers, so they must outlive the handler. Null is
// returned when the heap has no room; otherwise GridInputHandler_Free releases it.
GridInputHandler *GridInputHandler_Create(const TouchscreenHitbox *hitboxes, const DpadMenuBox *boxes,
                                          const GridInputCallbacks *callbacks, void *context, u32 keyMode,
                                          u8 cursor, u32 heapId) {
  auto *h = static_cast<GridInputHandler *>(Heap_Alloc(heapId, sizeof(GridInputHandler)));
  if (!h) return nullptr;
  *h = {};
  h->hitboxes = hitboxes, h->boxes = boxes, h->callbacks = callbacks, h->context = context;
  h->keyMode = keyMode, h->cursor = cursor;
  h->previous = h->returnBox = GRID_NONE;
  // Counts rows up to the end mark: five boxes and the mark give 5. A table without the mark must
  // have at least 64 rows.
  u32 n = 0;
  while (n < MAX_BOXES && hitboxes[n].rect.top != TOUCH_HITBOX_END) n++;
  h->count = (u8)n;
  GridInputHandler_SetAllEnabled(h);
  return h;
}

void GridInputHandler_Free(GridInputHandler *handler) { Heap_Free(handler); }

s32 GridInputHandler_HandleInput_NoHold(GridInputHandler *handler) { return HandleInput(handler, gSystem.newKeys); }

s32 GridInputHandler_HandleInput_AllowHold(GridInputHandler *handler) {
  return HandleInput(handler, gSystem.newKeys | gSystem.newRepeat);
}

u8 GridInputHandler_GetNextInput(GridInputHandler *handler) { return handler->cursor; }

// Forgets the way back as well, since it belonged to the box the cursor leaves. No callback runs,
// so the caller redraws the cursor.
void GridInputHandler_SetNextInput(GridInputHandler *handler, u8 box) {
  handler->cursor = box;
  handler->previous = handler->returnBox = GRID_NONE;
}

u8 GridInputHandler_GetUnk0F(GridInputHandler *handler) { return handler->returnBox; }

void GridInputHandler_SetNextLastUnk0FInputs(GridInputHandler *handler, u8 cursor, u8 previous, u8 returnBox) {
  handler->cursor = cursor, handler->previous = previous, handler->returnBox = returnBox;
}

u32 GridInputHandler_IsButtonInputMode(GridInputHandler *handler) { return handler->keyMode; }

// The callback runs even when the mode is unchanged. Values other than 1 take the hiding path,
// which leaves the previous and return boxes alone.
void GridInputHandler_SetButtonInputMode(GridInputHandler *handler, u32 mode) {
  handler->keyMode = mode;
  if (mode == 1) {
    handler->previous = handler->returnBox = GRID_NONE;
    Call(handler->callbacks->showCursor, handler, handler->cursor, -1);
  } else {
    Call(handler->callbacks->hideCursor, handler, handler->cursor, -1);
  }
}

void GridInputHandler_SetAllEnabled(GridInputHandler *handler) { handler->enabled[0] = handler->enabled[1] = ~0u; }

void GridInputHandler_ClearEnabledFlag(GridInputHandler *handler, u8 box) {
  // Box 40 is bit 8 of the second word; numbers from 64 up are ignored, as they would index past
  // the two words.
  if (box < MAX_BOXES) handler->enabled[box / 32] &= ~(1u << (box % 32));
}

void GridInputHandler_SetEnabledFlag(GridInputHandler *handler, u8 box) {
  if (box < MAX_BOXES) handler->enabled[box / 32] |= 1u << (box % 32);
}

const DpadMenuBox *GridInputHandler_GetDpadBox(GridInputHandler *handler, u8 box) { return &handler->boxes[box]; }

void DpadMenuBox_GetPosition(const DpadMenuBox *boxes, u8 box, u8 *x, u8 *y) {
  *x = boxes[box].x;
  *y = boxes[box].y;
}

void DpadMenuBox_GetDimensions(const DpadMenuBox *boxes, u8 box, u8 *width, u8 *height) {
  *width = boxes[box].width;
  *height = boxes[box].height;
}

// A direction past RIGHT describes the box itself. With no neighbour the outputs are left
// unwritten, and each may be null. The byte returned keeps a return link's bit.
u8 DpadMenuBox_GetNeighborInDirection(const DpadMenuBox *boxes, u8 *x, u8 *y, u8 *width, u8 *height, u8 box,
                                      u32 direction) {
  const u8 n = direction > RIGHT ? box : Neighbour(boxes[box], direction);
  if (n != GRID_NONE) {
    // The box the byte names: a return link's bit 7 is no part of it.
    const DpadMenuBox &b = boxes[n & ~GRID_RETURN_LINK];
    if (x) *x = b.x;
    if (y) *y = b.y;
    if (width) *width = b.width;
    if (height) *height = b.height;
  }
  return n;
}

// Tests the side the cursor enters by: for a move down, the box's up byte. GRID_NONE has bit 7 set
// too, so a side without a neighbour also counts.
BOOL DpadBox_IsForcedInDirection(const DpadMenuBox *box, u32 direction) {
  static const u8 kOpposite[4] = {DOWN, UP, RIGHT, LEFT};
  return direction <= RIGHT && (Neighbour(*box, kOpposite[direction]) & GRID_RETURN_LINK) != 0;
}

} // namespace QZ_NS

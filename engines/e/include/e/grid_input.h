// Grids of boxes chosen by touch or by a cursor moved with the direction
// keys: the boxes' neighbours, the enabled boxes, return links, and the
// callbacks that let the screen draw the cursor.
#pragma once
#include "base/qz_types.h"

#include "e/touchscreen_hitbox.h"

namespace QZ_NS {

// Negative so that they can share one return value with box numbers, which start at 0; check for
// these before using a result as an index.
enum : s32 {
  GRID_NOTHING = -1,
  GRID_CANCEL = -2,
  GRID_MOVED = -3,
  GRID_KEY_MODE = -4,
};

// 0xFF also has the 0x80 bit set, so a neighbour must be compared with GRID_NONE before its link
// bit is tested.
enum : u8 { GRID_NONE = 0xFF, GRID_RETURN_LINK = 0x80 };

// The last four bytes are box numbers, not coordinates, and may carry the special values above.
struct DpadMenuBox {
  u8 x, y, width, height;
  u8 up, down, left, right;
};
static_assert(sizeof(DpadMenuBox) == 8);

typedef void (*GridInputCallback)(void *context, s32 box, s32 previous);
struct GridInputCallbacks {
  GridInputCallback showCursor;
  GridInputCallback hideCursor;
  GridInputCallback cursorMoved;
  GridInputCallback touched;
};

struct GridInputHandler {
  // This table and the next are only pointed to, so both must outlive the handler.
  const TouchscreenHitbox *hitboxes;
  const DpadMenuBox *boxes;
  u32 keyMode;
  u8 switchesMode;
  u8 cursor;
  u8 previous;
  u8 returnBox;
  // One bit a box, which limits a grid to 64: box 37 is bit 5 of the second word.
  u32 enabled[2];
  const GridInputCallbacks *callbacks;
  void *context;
  u8 count;  // the boxes, as many as the hitbox table holds
};

// Both tables share one numbering, and the count comes from the hitboxes, so boxes needs at least
// as many entries.
GridInputHandler *GridInputHandler_Create(const TouchscreenHitbox *hitboxes, const DpadMenuBox *boxes,
                                          const GridInputCallbacks *callbacks, void *context, u32 keyMode,
                                          u8 cursor, u32 heapId);
void GridInputHandler_Free(GridInputHandler *handler);
s32 GridInputHandler_HandleInput_NoHold(GridInputHandler *handler);
s32 GridInputHandler_HandleInput_AllowHold(GridInputHandler *handler);
u8 GridInputHandler_GetNextInput(GridInputHandler *handler);
void GridInputHandler_SetNextInput(GridInputHandler *handler, u8 box);
u8 GridInputHandler_GetUnk0F(GridInputHandler *handler);
void GridInputHandler_SetNextLastUnk0FInputs(GridInputHandler *handler, u8 cursor, u8 previous, u8 returnBox);
u32 GridInputHandler_IsButtonInputMode(GridInputHandler *handler);
void GridInputHandler_SetButtonInputMode(GridInputHandler *handler, u32 mode);
void GridInputHandler_SetAllEnabled(GridInputHandler *handler);
void GridInputHandler_ClearEnabledFlag(GridInputHandler *handler, u8 box);
void GridInputHandler_SetEnabledFlag(GridInputHandler *handler, u8 box);
const DpadMenuBox *GridInputHandler_GetDpadBox(GridInputHandler *handler, u8 box);
void DpadMenuBox_GetPosition(const DpadMenuBox *boxes, u8 box, u8 *x, u8 *y);
void DpadMenuBox_GetDimensions(const DpadMenuBox *boxes, u8 box, u8 *width, u8 *height);
// The result can be GRID_NONE or carry GRID_RETURN_LINK, so it isn't yet a safe index.
u8 DpadMenuBox_GetNeighborInDirection(const DpadMenuBox *boxes, u8 *x, u8 *y, u8 *width, u8 *height, u8 box,
                                      u32 direction);
BOOL DpadBox_IsForcedInDirection(const DpadMenuBox *box, u32 direction);

} // namespace QZ_NS

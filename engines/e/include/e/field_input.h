// One frame's keys, the player's step and the bottom screen's requests
// decoded into the requests the field's input processing acts on.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct FieldSystem;

// Requests in `FieldInput::flags`; bits 3-4 hold the registered item button.
enum : u16 {
  FIELD_INPUT_INTERACT = 1u << 0,
  FIELD_INPUT_MOVE_ENDED = 1u << 1,
  FIELD_INPUT_MENU = 1u << 2,
  FIELD_INPUT_ITEM_SHIFT = 3,
  FIELD_INPUT_ITEM_MASK = 3u << FIELD_INPUT_ITEM_SHIFT,
  FIELD_INPUT_SIGN = 1u << 5,
  FIELD_INPUT_TRANSITION = 1u << 6,
  FIELD_INPUT_STEP = 1u << 7,
  FIELD_INPUT_STILL = 1u << 8,
  FIELD_INPUT_BOTTOM_SCREEN = 1u << 9,
  // Bits 0-13: what a clear resets.
  FIELD_INPUT_ALL = 0x3FFF,
};

enum : u8 { FIELD_INPUT_NO_DIRECTION = 255 };

// The bottom screen's requests left in `FieldSystem::touchRequest`.
enum : u16 {
  FIELD_REQUEST_MENU = 1,
  FIELD_REQUEST_ITEM_1 = 9,
  FIELD_REQUEST_ITEM_2 = 10,
  FIELD_REQUEST_BOTTOM_SCREEN = 11,
};

struct FieldInput {
  u16 flags;
  // 0 north, 1 south, 2 west, 3 east from the held keys; 255 none.
  u8 inputDirection;
  // The facing while its own key is held, else -1.
  s8 heldFacingDirection;
  u16 pressedKeys;
  // With B added while the running shoes are on.
  u16 heldKeys;
};

FieldInput *FieldInput_Clear(FieldInput *input);
FieldInput *FieldInput_Update(FieldInput *input, FieldSystem *fs, u16 pressed, u16 held);
// Whether the bottom-screen application manager runs (state 1).
BOOL ov01_021E690C(FieldSystem *fs);

static inline u32 FieldInput_ItemButton(const FieldInput *input) {
  return (u32)(input->flags & FIELD_INPUT_ITEM_MASK) >> FIELD_INPUT_ITEM_SHIFT;
}

} // namespace QZ_NS

// The field's input record: this frame's keys, the player's step and the
// bottom screen's requests decoded into requests, in a fixed precedence.
#include "e/field_input.h"

#include "e/bottom_screen_manager.h"
#include "e/field_system.h"
#include "e/player_avatar.h"
#include "e/services.h"
#include "e/start_menu.h"
#include "e/system.h"

namespace QZ_NS {

namespace {

constexpr u32 BAG_ICON = 2;
constexpr u32 BOTTOM_SCREEN_RUNNING = 1;
constexpr u32 BOTTOM_SCREEN_APP_4 = 4;
constexpr u32 MOVE_KIND_WALK = 1;
constexpr u16 DIRECTION_KEYS = PAD_KEY_UP | PAD_KEY_DOWN | PAD_KEY_LEFT | PAD_KEY_RIGHT;

void SetItemButton(FieldInput *input, u32 button) {
  // The old item bits are masked out before the new ones go in, so a second call replaces the
  // button instead of mixing 1 and 2 into 3.
  input->flags = (u16)((input->flags & ~FIELD_INPUT_ITEM_MASK) | (button << FIELD_INPUT_ITEM_SHIFT));
}

// The first matching request of a still or just-stopped player.
void DecodeRequests(FieldInput *input, FieldSystem *fs, u16 pressed, BOOL menuAvailable) {
  // The branches below are the precedence, and just one is entered per frame. Y with the menu
  // available beats a pending item 2 request: button 1 is set and the request is dropped.
  const u16 request = fs->touchRequest;
  if (((pressed & PAD_BUTTON_Y) && menuAvailable) || request == FIELD_REQUEST_ITEM_1) {
    // If this test fails, the request stays pending and no later branch is tried, so an X or A
    // pressed in the same frame does nothing.
    if (ov01_021E690C(fs)) {
      SetItemButton(input, 1);
      fs->touchRequest = 0;
    }
  } else if (request == FIELD_REQUEST_ITEM_2) {
    if (ov01_021E690C(fs)) {
      SetItemButton(input, 2);
      fs->touchRequest = 0;
    }
  } else if (request == FIELD_REQUEST_BOTTOM_SCREEN) {
    input->flags |= FIELD_INPUT_BOTTOM_SCREEN;
    fs->touchRequest = 0;
  } else if ((pressed & PAD_BUTTON_X) || request != 0) {
    // X gets here, and so does a nonzero request that no branch above matched, which keeps A from
    // being read this frame.
    if (ov01_021F6B00(fs) == BOTTOM_SCREEN_APP_4) {
      fs->menuInputState = 0;
      input->flags |= FIELD_INPUT_BOTTOM_SCREEN | FIELD_INPUT_MENU;
    } else if (menuAvailable) {
      input->flags |= FIELD_INPUT_MENU;
      if (request == FIELD_REQUEST_MENU) fs->touchRequest = 0;
    }
  } else if (pressed & PAD_BUTTON_A) {
    input->flags |= FIELD_INPUT_INTERACT;
  }
}

bool FacingKeyHeld(s32 facing, u16 held) {
  switch (facing) {
  case DIR_NORTH: return held & PAD_KEY_UP;
  case DIR_SOUTH: return held & PAD_KEY_DOWN;
  case DIR_WEST: return held & PAD_KEY_LEFT;
  case DIR_EAST: return held & PAD_KEY_RIGHT;
  default: return false;
  }
}

} // namespace

// Resets just the FIELD_INPUT_ALL bits and the two directions. The stored key words are left for
// FieldInput_Update to overwrite.
FieldInput *FieldInput_Clear(FieldInput *input) {
  input->flags = (u16)(input->flags & ~FIELD_INPUT_ALL);
  input->inputDirection = FIELD_INPUT_NO_DIRECTION;
  input->heldFacingDirection = (s8)FIELD_INPUT_NO_DIRECTION;
  return input;
}

FieldInput *FieldInput_Update(FieldInput *input, FieldSystem *fs, u16 pressed, u16 held) {
  FieldInput_Clear(input);
  PlayerAvatar *avatar = fs->playerAvatar;
  // B is merged in before held is stored and passed on, so later readers can't tell the lock from
  // a real press.
  if (PlayerAvatar_CheckRunningShoesLock(avatar)) held |= PAD_BUTTON_B;
  const u32 moveState = PlayerAvatar_GetPlayerMoveState(avatar);
  const u32 moveKind = PlayerAvatar_GetMoveState(avatar);
  const s32 facing = (s32)PlayerAvatar_GetFacingDirection(avatar);
  input->pressedKeys = pressed;
  input->heldKeys = held;
  const BOOL menuAvailable = FieldSystem_ShouldDrawStartMenuIcon(fs, BAG_ICON);
  if (moveState == PLAYER_MOVE_IDLE || moveState == PLAYER_MOVE_STEP_ENDED) {
    DecodeRequests(input, fs, pressed, menuAvailable);
    if (held & DIRECTION_KEYS) input->flags |= FIELD_INPUT_SIGN | FIELD_INPUT_TRANSITION;
    input->flags |= FIELD_INPUT_STILL;
  } else {
    // A request made during a step is dropped here, otherwise it would fire once the player stops.
    fs->touchRequest = 0;
  }
  if (moveState == PLAYER_MOVE_STEP_ENDED) {
    input->flags |= FIELD_INPUT_MOVE_ENDED;
    // A walk that ends sets both MOVE_ENDED and STEP, while another kind of move sets MOVE_ENDED
    // alone. FieldInput_Process runs its step work on STEP but its encounter check on MOVE_ENDED.
    if (moveKind == MOVE_KIND_WALK) input->flags |= FIELD_INPUT_STEP;
  }
  // Stays -1 unless the key of the current facing is down: facing north with only left held gives
  // -1, and FieldSystem_CheckMapTransition then refuses at once.
  input->heldFacingDirection = (s8)(FacingKeyHeld(facing, held) ? facing : -1);
  input->inputDirection = sub_0205DD94(avatar, held);
  return input;
}

BOOL ov01_021E690C(FieldSystem *fs) { return ov01_021F6B10(fs) == BOTTOM_SCREEN_RUNNING; }

} // namespace QZ_NS

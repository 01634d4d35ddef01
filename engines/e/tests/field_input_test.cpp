// The field's input record decoded from the keys, the player's step and the
// bottom screen's requests: each request's precedence, what a step in
// progress drops, and X on the kit's field without the menu's flag.
#include <string>
#include <vector>

#include "continued_field.h"
#include "e/bottom_screen_manager.h"
#include "e/field_input.h"
#include "e/field_system.h"
#include "e/player_avatar.h"
#include "e/services.h"
#include "e/start_menu.h"
#include "e/system.h"
#include "e/vars_flags.h"

using namespace QZ_NS;

namespace {

constexpr u16 A = PAD_BUTTON_A, B = PAD_BUTTON_B, X = PAD_BUTTON_X, Y = PAD_BUTTON_Y;
constexpr u16 RIGHT = PAD_KEY_RIGHT, UP = PAD_KEY_UP;
constexpr u16 INTERACT = FIELD_INPUT_INTERACT, ENDED = FIELD_INPUT_MOVE_ENDED, MENU = FIELD_INPUT_MENU;
// A held direction raises the sign and transition bits together, so the table treats them as one.
constexpr u16 DIRS = FIELD_INPUT_SIGN | FIELD_INPUT_TRANSITION, STEP = FIELD_INPUT_STEP, STILL = FIELD_INPUT_STILL;
constexpr u16 PANEL = FIELD_INPUT_BOTTOM_SCREEN;

// Adds nothing to the base fixture but a suite name; the tests use its continued game and `fs_`.
class FieldInputDecoding : public etest::ContinuedOnMapA {};

TEST_F(FieldInputDecoding, RequestsInTheirOrderByTheStepAndTheMenusFlag) {
  // In each row the columns up to `shoes` are set up before the call; those from `flags` on are
  // what the decoder must leave. With Right held facing north, for example, `direction` is 3 but
  // `heldFacing` stays -1, as the player doesn't face that way; facing east both are 3.
  const struct {
    const char *what;
    u32 moveState, moveKind;
    s32 facing;
    u16 pressed, held, request;
    bool bag, panelApp4, shoes;
    u16 flags;
    u32 item;
    // Most requests are used up and read 0 afterwards, even when a step in progress drops them;
    // request 5 on a standing player stays 5, with or without the menu's flag.
    u16 requestAfter;
    s8 heldFacing;
    u8 direction;
  } cases[] = {
      {"mid-step drops all", PLAYER_MOVE_MOVING, 1, DIR_SOUTH, A, RIGHT, 5, true, false, false, 0, 0, 0, -1, 3},
      {"step began drops all", PLAYER_MOVE_STEP_BEGAN, 1, DIR_SOUTH, X, 0, 9, true, false, false, 0, 0, 0, -1, 255},
      {"a walk ended", PLAYER_MOVE_STEP_ENDED, 1, DIR_SOUTH, 0, 0, 0, true, false, false, ENDED | STEP | STILL, 0, 0, -1, 255},
      {"a turn ended", PLAYER_MOVE_STEP_ENDED, 2, DIR_SOUTH, 0, 0, 0, true, false, false, ENDED | STILL, 0, 0, -1, 255},
      {"A and X give the menu", 0, 0, DIR_SOUTH, A | X, 0, 0, true, false, false, MENU | STILL, 0, 0, -1, 255},
      {"A alone", 0, 0, DIR_SOUTH, A, 0, 0, true, false, false, INTERACT | STILL, 0, 0, -1, 255},
      {"Y without the menu is no Y", 0, 0, DIR_SOUTH, Y | A, 0, 0, false, false, false, INTERACT | STILL, 0, 0, -1, 255},
      {"Y with the menu", 0, 0, DIR_SOUTH, Y | A, 0, 0, true, false, false, STILL, 1, 0, -1, 255},
      {"request 9", 0, 0, DIR_SOUTH, 0, 0, 9, false, false, false, STILL, 1, 0, -1, 255},
      {"request 10", 0, 0, DIR_SOUTH, A, 0, 10, false, false, false, STILL, 2, 0, -1, 255},
      {"request 11", 0, 0, DIR_SOUTH, X, 0, 11, true, false, false, PANEL | STILL, 0, 0, -1, 255},
      {"request 1 opens and goes", 0, 0, DIR_SOUTH, 0, 0, 1, true, false, false, MENU | STILL, 0, 0, -1, 255},
      {"request 5 opens and stays", 0, 0, DIR_SOUTH, A, 0, 5, true, false, false, MENU | STILL, 0, 5, -1, 255},
      {"request 5 without the menu", 0, 0, DIR_SOUTH, A, 0, 5, false, false, false, STILL, 0, 5, -1, 255},
      {"X over panel app 4", 0, 0, DIR_SOUTH, X, 0, 0, false, true, false, PANEL | MENU | STILL, 0, 0, -1, 255},
      {"right facing east", 0, 0, DIR_EAST, 0, RIGHT, 0, true, false, false, DIRS | STILL, 0, 0, 3, 3},
      {"right facing north", 0, 0, DIR_NORTH, 0, RIGHT, 0, true, false, false, DIRS | STILL, 0, 0, -1, 3},
      {"up facing north", 0, 0, DIR_NORTH, 0, UP, 0, true, false, false, DIRS | STILL, 0, 0, 0, 0},
      {"running shoes hold B", PLAYER_MOVE_MOVING, 1, DIR_SOUTH, 0, 0, 0, true, false, true, 0, 0, 0, -1, 255},
  };
  PlayerAvatar *avatar = fs_->playerAvatar;
  VarsFlags *v = Save_VarsFlags_Get(fs_->saveData);
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    const u32 app = c.panelApp4 ? 4 : 0;
    // The screen is switched only when the row needs another app, so the row after the panel app 4
    // case switches back to 0.
    if (ov01_021F6B00(fs_) != app) {
      ASSERT_TRUE(etest::SwitchBottomScreen(app));
    }
    // The rows share one save and one avatar, so the flag is set or cleared every time rather than
    // left from the row before.
    if (c.bag) Save_VarsFlags_SetFlagInArray(v, FLAG_GOT_BAG);
    else Save_VarsFlags_ClearFlagInArray(v, FLAG_GOT_BAG);
    PlayerAvatar_SetPlayerMoveState(avatar, c.moveState);
    PlayerAvatar_SetMoveState(avatar, c.moveKind);
    PlayerAvatar_SetFacingDirection(avatar, c.facing);
    PlayerAvatar_SetRunningShoesLock(avatar, c.shoes);
    fs_->touchRequest = c.request;
    fs_->menuInputState = 1;
    // The record starts with stale values: a 7 left in either direction would show that the
    // decoder didn't write it, and bits 14 and 15 must come through untouched.
    FieldInput input = {0xC000, 7, 7, 0, 0};
    EXPECT_EQ(FieldInput_Update(&input, fs_, c.pressed, c.held), &input);
    // The item bits are masked out here because the next check reads them as a number.
    EXPECT_EQ(input.flags & FIELD_INPUT_ALL & ~FIELD_INPUT_ITEM_MASK, c.flags);
    EXPECT_EQ(FieldInput_ItemButton(&input), c.item);
    EXPECT_EQ(fs_->touchRequest, c.requestAfter);
    EXPECT_EQ(input.heldFacingDirection, c.heldFacing);
    EXPECT_EQ(input.inputDirection, c.direction);
    EXPECT_EQ(input.pressedKeys, c.pressed);
    // The running shoes' lock adds B to the held keys only; the pressed keys stay as given.
    EXPECT_EQ(input.heldKeys, c.shoes ? (u16)(c.held | B) : c.held);
    // Set to 1 before the call, this is cleared only in the row where X is pressed over panel app
    // 4.
    EXPECT_EQ(fs_->menuInputState, c.panelApp4 ? 0u : 1u);
    EXPECT_EQ(input.flags & 0xC000, 0xC000) << "bits past 13 are not the decoder's";
  }
}

// Through the game's frame: without the menu's flag X opens nothing and
// the player stays free; with it, X opens the start menu.
TEST_F(FieldInputDecoding, XOnTheFieldOpensTheMenuOnlyWithItsFlag) {
  VarsFlags *v = Save_VarsFlags_Get(fs_->saveData);
  Save_VarsFlags_ClearFlagInArray(v, FLAG_GOT_BAG);
  // The empty pass before X makes it a new press, and the one after gives a menu time to show up
  // as a task.
  for (u16 keys : {(u16)0, X, (u16)0}) {
    etest::Press(keys);
    MainLoopPass();
  }
  EXPECT_EQ(fs_->task, nullptr);
  EXPECT_TRUE(FieldSystem_IsPlayerMovementAllowed(fs_));
  Save_VarsFlags_SetFlagInArray(v, FLAG_GOT_BAG);
  // The loop above ended with the keys released, so X counts as newly pressed again.
  for (u16 keys : {X, (u16)0}) {
    etest::Press(keys);
    MainLoopPass();
  }
  // Fatal, because the next line reads through the task.
  ASSERT_NE(fs_->task, nullptr);
  EXPECT_EQ(fs_->task->func, Task_StartMenu);
}

} // namespace

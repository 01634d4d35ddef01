// The field input's record from the pads: the buttons and a held direction
// only while the player stands or a move has just ended, the step and the
// ended move, the direction held toward the facing; and X where the place
// has no name opens nothing.
#include "f/field_input.h"

#include "f/field_system.h"
#include "f/player_avatar.h"
#include "f/start_menu.h"
#include "f/system.h"

#include "field_checks_fixture.h"

using namespace QZ_NS;

namespace f_field_input_test {

class FieldInputRecord : public ftest::FieldChecksTest {};

TEST_F(FieldInputRecord, ButtonsAndDirectionsCountOnlyStandingOrAtAMovesEnd) {
  constexpr u16 kButtons = FIELD_INPUT_INTERACT | FIELD_INPUT_START_MENU | FIELD_INPUT_REGISTERED_ITEM;
  constexpr u16 kHeld = FIELD_INPUT_CHECK_SIGN | FIELD_INPUT_CHECK_TRANSITION;
  const struct {
    u32 playerMove, move;
    int facing;
    u16 pressed, held, flags;
    u8 transition, face;
  } cases[] = {
      {PLAYER_STEP_IDLE, 0, 0, 0x0C01, 0x40, kButtons | kHeld, 0, 0},
      {PLAYER_STEP_IDLE, 0, 1, 0, 0x40, kHeld, 255, 0},  // up held, facing south
      {PLAYER_STEP_IDLE, 0, 2, 0x0002, 0, 0, 255, 255},  // B counts for nothing
      {PLAYER_STEP_BEGINS, 1, 3, 0x0401, 0x10, 0, 3, 3},
      {PLAYER_STEP_IN_MOTION, 1, 3, 0x0800, 0x10, 0, 3, 3},
      {PLAYER_STEP_ENDED, PLAYER_MOVE_STATE_MOVING, 3, 0, 0x10,
       kHeld | FIELD_INPUT_MOVE_ENDED | FIELD_INPUT_STEPPED, 3, 3},
      {PLAYER_STEP_ENDED, PLAYER_MOVE_STATE_TURNING, 1, 0x0400, 0, FIELD_INPUT_START_MENU | FIELD_INPUT_MOVE_ENDED, 255,
       255},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << c.playerMove << " " << c.pressed << " " << c.held);
    avatar_.playerMoveState = c.playerMove;
    avatar_.moveState = c.move;
    Stand(10, 10, c.facing);
    FieldInput input;
    FieldInput_Update(&input, fieldSystem_, c.pressed, c.held);
    EXPECT_EQ(input.flags, c.flags);
    EXPECT_EQ(input.transitionDir, c.transition);
    EXPECT_EQ(input.faceDir, c.face);
    EXPECT_EQ(input.pressedKeys, c.pressed);
    EXPECT_EQ(input.heldKeys, c.held);
  }
}

// X over the continued map opens the start menu; where the map header has
// no label text it opens nothing and the input starts nothing.
class FieldInputOnMapA : public ftest::FieldMapTest {};

TEST_F(FieldInputOnMapA, XOpensTheMenuOnlyWhereThePlaceHasAName) {
  LoadSaved({(s32)fkit::kMapA, -1, 105, 106, 1});
  ASSERT_NE(fieldSystem_->playerAvatar, nullptr);
  for (const s32 map : {400, (s32)fkit::kMapA}) {
    SCOPED_TRACE(map);
    fieldSystem_->location->mapId = map;
    FieldInput input;
    FieldInput_Update(&input, fieldSystem_, PAD_BUTTON_X, 0);
    ASSERT_EQ(input.flags, FIELD_INPUT_START_MENU);
    const bool named = map == (s32)fkit::kMapA;
    EXPECT_EQ(FieldInput_Process(&input, fieldSystem_), named);
    EXPECT_EQ(fieldSystem_->task != nullptr, named);
  }
}

// The battle tower opens the start menu also where the map has no name;
// no button starts nothing.
TEST_F(FieldInputOnMapA, TheBattleTowersMenuOpensWhateverTheMapsName) {
  LoadSaved({(s32)fkit::kMapA, -1, 105, 106, 1});
  ASSERT_NE(fieldSystem_->playerAvatar, nullptr);
  fieldSystem_->location->mapId = 400;
  FieldInput input;
  FieldInput_Update(&input, fieldSystem_, 0, 0);
  EXPECT_FALSE(FieldInput_Process_BattleTower(&input, fieldSystem_));
  EXPECT_EQ(fieldSystem_->task, nullptr);
  FieldInput_Update(&input, fieldSystem_, PAD_BUTTON_X, 0);
  EXPECT_TRUE(FieldInput_Process_BattleTower(&input, fieldSystem_));
  EXPECT_NE(fieldSystem_->task, nullptr);
}

// Alone in the union room X opens its menu; the colosseum, with the link
// manager not letting players move, and the underground start nothing.
TEST_F(FieldInputOnMapA, AloneInTheUnionRoomXOpensItsMenuAndTheOtherLinkRoomsNothing) {
  LoadSaved({(s32)fkit::kMapA, -1, 105, 106, 1});
  ASSERT_NE(fieldSystem_->playerAvatar, nullptr);
  FieldInput input;
  FieldInput_Update(&input, fieldSystem_, PAD_BUTTON_X, 0);
  EXPECT_FALSE(FieldInput_Process_Colosseum(&input, fieldSystem_));
  EXPECT_FALSE(FieldInput_Process_Underground(&input, fieldSystem_));
  EXPECT_EQ(fieldSystem_->task, nullptr);
  EXPECT_FALSE(Field_CheckTrainerInfo());
  EXPECT_TRUE(FieldInput_Process_UnionRoom(&input, fieldSystem_));
  EXPECT_NE(fieldSystem_->task, nullptr);
}

}  // namespace f_field_input_test

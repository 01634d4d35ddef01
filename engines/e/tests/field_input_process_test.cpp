// The field's input processing on the kit's continued game, through the
// game's frame: a sign read only while held toward or faced from the south,
// the person in front talked to with its own script, the door walked into
// keeping the way back off the main matrix; and the tile scripts in their
// order.
#include <string>
#include <vector>

#include "continued_field.h"
#include "e/field_input.h"
#include "e/field_input_process.h"
#include "e/field_system.h"
#include "e/map_events.h"
#include "e/player_avatar.h"
#include "e/system.h"
#include "e/terrain_collision.h"
#include "ekit.h"

using namespace QZ_NS;

namespace e_field_step_checks_test {
extern std::vector<std::string> sSeen;
}

namespace e_field_input_process_test {

using e_field_step_checks_test::sSeen;
using Seen = std::vector<std::string>;

class InputProcessing : public etest::ContinuedField {
 protected:
  void At(s32 x, s32 z, s32 facing) {
    const Location at = {ekit::kMapA, -1, x, z, facing};
    romfix::ESavedMapObject person;
    person.flags = MAP_OBJ_ACTIVE | MAP_OBJ_SHADOW | MAP_OBJ_DRAWN;
    person.id = ekit::kMapAPersonId, person.mapId = ekit::kMapA, person.spriteId = 3;
    person.script = ekit::kMapAPersonScript, person.facing = person.nextFacing = DIR_WEST;
    person.behaviorData[3] = 0x5C;
    person.x = person.initialX = ekit::kMapAPersonX, person.z = person.initialZ = ekit::kMapAPersonZ;
    ASSERT_NO_FATAL_FAILURE(ContinueAt(at, {person, SavedPlayer(at)}));
    fs_ = sFieldSysPtr;
    sSeen.clear();
  }
  // `passes` passes with `keys` held (newly pressed in the first).
  void Hold(u32 keys, u32 passes) {
    etest::Press(0);
    MainLoopPass();
    for (u32 i = 0; i < passes; i++) {
      etest::Press(keys);
      MainLoopPass();
    }
    etest::Press(0);
  }
  s32 X() const { return PlayerAvatar_GetXCoord(fs_->playerAvatar); }
  s32 Z() const { return PlayerAvatar_GetZCoord(fs_->playerAvatar); }
  FieldSystem *fs_ = nullptr;
};

// Map A's sign stands at (7, 8), script 10.
TEST_F(InputProcessing, UpHeldTowardTheSignReadsItAndStopsThePlayer) {
  ASSERT_NO_FATAL_FAILURE(At(7, 9, DIR_NORTH));
  Hold(PAD_KEY_UP, 12);
  EXPECT_EQ(Z(), 9) << "the sign is read, not walked onto";
  ASSERT_FALSE(sSeen.empty());
  EXPECT_EQ(sSeen[0], "script 10");
}

TEST_F(InputProcessing, TheSignFromTheSideIsNoSignAndThePlayerWalksOn) {
  ASSERT_NO_FATAL_FAILURE(At(6, 8, DIR_EAST));
  Hold(PAD_KEY_RIGHT, 12);
  EXPECT_EQ(sSeen, Seen{});
  EXPECT_GE(X(), 7) << "onto the sign's tile, not read from the west";
}

TEST_F(InputProcessing, AFacingThePersonStartsItsScriptUnlessItMayNotBeTalkedTo) {
  ASSERT_NO_FATAL_FAILURE(At(ekit::kMapAPersonX, ekit::kMapAPersonZ + 1, DIR_NORTH));
  Hold(PAD_BUTTON_A, 1);
  EXPECT_EQ(sSeen, Seen{"script " + std::to_string(ekit::kMapAPersonScript)});
  EXPECT_EQ(Z(), ekit::kMapAPersonZ + 1);
  // One that may not be talked to (flag 19) is passed by.
  MapObject *person = MapObjectManager_GetFirstActiveObjectByID(fs_->mapObjectManager, ekit::kMapAPersonId);
  ASSERT_NE(person, nullptr);
  person->flags |= MAP_OBJ_NOT_TALKABLE;
  sSeen.clear();
  Hold(PAD_BUTTON_A, 1);
  EXPECT_EQ(sSeen, Seen{});
}

// The door on the main matrix into B (off it, facing south) keeps the tile
// in front of the door as the way back; B's exit leaves it as it is.
TEST_F(InputProcessing, TheDoorIntoBKeepsTheWayBack) {
  ASSERT_NO_FATAL_FAILURE(At(ekit::kDoorX, ekit::kDoorZ - 1, DIR_SOUTH));
  for (u32 i = 0; i < 200 && fs_->location->mapId != ekit::kMapB; i++) {
    etest::Press(PAD_KEY_DOWN);
    MainLoopPass();
  }
  etest::Press(0);
  ASSERT_EQ(fs_->location->mapId, ekit::kMapB);
  const Location *back = LocalFieldData_GetSpecialSpawnWarpPtr(Save_LocalFieldData_Get(fs_->saveData));
  EXPECT_EQ(back->mapId, ekit::kMapA);
  EXPECT_EQ(back->warpId, -1);
  EXPECT_EQ(back->x, ekit::kDoorX);
  EXPECT_EQ(back->z, ekit::kDoorZ);
  EXPECT_EQ(back->direction, (s32)DIR_SOUTH);
}

// The first behaviour a test accepts.
u8 First(BOOL (*test)(u8)) {
  for (u32 b = 0; b < 256; b++)
    if (test((u8)b)) return (u8)b;
  return 0;
}

TEST_F(InputProcessing, TileScriptsInTheirOrderAndOnlyNorthForThePcAndTelevision) {
  ASSERT_NO_FATAL_FAILURE(At(12, 12, DIR_NORTH));
  const struct {
    const char *what;
    BOOL (*test)(u8);
    s32 facing;
    u16 script;
  } cases[] = {
      {"pc north", MetatileBehavior_IsPC, DIR_NORTH, 2010},
      {"pc east", MetatileBehavior_IsPC, DIR_EAST, 0xFFFF},
      {"small bookshelf", MetatileBehavior_IsSmallBookshelf1, DIR_EAST, 2500},
      {"bookshelf 2", TileBehavior_IsBookshelf2, DIR_WEST, 2503},
      {"trash can", MetatileBehavior_IsEmptyTrashCan, DIR_SOUTH, 2504},
      {"mart shelf 3", MetatileBehavior_IsMartShelf3, DIR_NORTH, 2507},
      {"town map", MetatileBehavior_IsTownMap, DIR_EAST, 2508},
      {"television north", MetatileBehavior_IsTV, DIR_NORTH, 10100},
      {"television south", MetatileBehavior_IsTV, DIR_SOUTH, 0xFFFF},
      {"headbutt", MetatileBehavior_IsHeadbutt, DIR_NORTH, 10014},
      {"rock climb up", MetatileBehavior_IsRockClimbNorthSouth, DIR_NORTH, 10003},
      {"rock climb sideways", MetatileBehavior_IsRockClimbNorthSouth, DIR_EAST, 0xFFFF},
      {"waterfall on foot", MetatileBehavior_IsWaterfall, DIR_NORTH, 0xFFFF},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    PlayerAvatar_SetFacingDirection(fs_->playerAvatar, c.facing);
    EXPECT_EQ(GetInteractedMetatileScript(fs_, First(c.test)), c.script);
  }
}

} // namespace e_field_input_process_test

// The union room's round on a decoded record: a connection state with any
// of bits 1-7 set ignores every key, and only script 5 may start, with a
// link player there and more than one connected.
namespace e_field_input_process_test {
u32 sState, sConnected;
bool sPlayerTwo;
} // namespace e_field_input_process_test

extern "C" {
u32 __real__ZN3vaz12sub_02033250Ev();
u32 __wrap__ZN3vaz12sub_02033250Ev() { return __real__ZN3vaz12sub_02033250Ev() | e_field_input_process_test::sState; }
void *__real__ZN3vaz12sub_02034818Ej(u32);
void *__wrap__ZN3vaz12sub_02034818Ej(u32 player) {
  void *real = __real__ZN3vaz12sub_02034818Ej(player);
  return player == 2 && e_field_input_process_test::sPlayerTwo ? &e_field_input_process_test::sState : real;
}
u32 __real__ZN3vaz12sub_02037454Ev();
u32 __wrap__ZN3vaz12sub_02037454Ev() {
  return e_field_input_process_test::sConnected ? e_field_input_process_test::sConnected : __real__ZN3vaz12sub_02037454Ev();
}
}

namespace e_field_input_process_test {

TEST_F(InputProcessing, AUnionRoomConnectionIgnoresKeysAndStartsOnlyScript5) {
  ASSERT_NO_FATAL_FAILURE(At(ekit::kMapAPersonX, ekit::kMapAPersonZ + 1, DIR_NORTH));
  const struct {
    u32 state, connected;
    bool playerTwo;
    u32 result;
    Seen seen;
  } cases[] = {{0x02, 2, true, 1, {"script 5"}},
               {0x80, 3, true, 1, {"script 5"}},
               {0x02, 1, true, 0, {}},
               {0x02, 2, false, 0, {}},
               {0x01, 1, false, 1, {"script " + std::to_string(ekit::kMapAPersonScript)}}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.state);
    sState = c.state, sConnected = c.connected, sPlayerTwo = c.playerTwo;
    sSeen.clear();
    FieldInput input = {FIELD_INPUT_INTERACT | FIELD_INPUT_MENU, 255, -1, PAD_BUTTON_A, 0};
    EXPECT_EQ(FieldInput_Process_UnionRoom(&input, fs_), c.result);
    EXPECT_EQ(sSeen, c.seen);
  }
  sState = sConnected = 0, sPlayerTwo = false;
}

} // namespace e_field_input_process_test

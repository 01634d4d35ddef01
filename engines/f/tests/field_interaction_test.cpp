// What a press or a step starts from the tiles and warps around the
// player, in building B over a floor of the case's: the scripts of the
// tiles faced, doors and side warps pushed against (and the direction a
// side warp asks for), the destination and entrance of a warp (the way
// back copying the special location whole), and the exit location kept
// only for a warp from the main matrix into a separate map.
#include "f/field_interaction.h"

#include <string>
#include <vector>

#include "f/door_transition.h"
#include "f/field_system.h"
#include "f/field_task.h"
#include "f/map_header_data.h"
#include "f/overworld_state.h"

#include "field_checks_fixture.h"

using namespace QZ_NS;
using ftest::gAsserts;

namespace f_field_interaction_test {

using ftest::kWall;
using ftest::kDoor;
using ftest::kEastEntrance;
using ftest::kWestWarp;
using ftest::kSouthWarp;
using ftest::kEastStairs;

class FieldChecks : public ftest::FieldChecksTest {};

// The faced tile's behaviour gives its script; the PC and the TV only
// while facing north, and nothing for plain floor or water without surf.
TEST_F(FieldChecks, TileBehavioursGiveTheirScripts) {
  const struct {
    u8 behavior;
    int facing;
    u16 script;
  } cases[] = {{0x83, 0, 2018},  {0x83, 3, 0xFFFF}, {0xE0, 1, 2500},  {0xEA, 2, 2501},  {0xE1, 3, 2502},
               {0xE2, 0, 2503},  {0xE4, 0, 2504},   {0xE5, 0, 2505},  {0xEB, 0, 2506},  {0xEC, 0, 2507},
               {0x13, 0, 10006}, {0x85, 1, 2508},   {0xDB, 2, 2030},  {0x86, 0, 10100}, {0x86, 1, 0xFFFF},
               {0x00, 0, 0xFFFF}, {0x15, 0, 0xFFFF}};
  Floor({});
  for (const auto &c : cases) {
    Stand(10, 10, c.facing);
    EXPECT_EQ(Field_TileBehaviorToScript(fieldSystem_, c.behavior), c.script) << std::hex << (u32)c.behavior;
  }
}

// Pushing against what blocks the way: a door in front with a warp on it
// starts the door change in the pushed direction; a side warp under the
// player starts its change only when pushed its own way; a tile in front
// that lets him through, no held direction or no warp start nothing.
TEST_F(FieldChecks, DoorsAndSideWarpsStartOnlyWhenPushedTheirWay) {
  const struct {
    const char *what;
    u16 under, front;  // the front tile east of (10, 10) or north of it
    int facing;
    bool warpInFront, held;
    s32 kind;  // -1: nothing starts
  } cases[] = {
      {"door north", 0, kWall | kDoor, 0, true, true, DOOR_TRANSITION_DOOR},
      {"door, not held", 0, kWall | kDoor, 0, true, false, -1},
      {"door with no warp", 0, kWall | kDoor, 0, false, true, -1},
      {"open door tile", 0, kDoor, 0, true, true, -1},
      {"east entrance pushed east", kEastEntrance, kWall, 3, false, true, DOOR_TRANSITION_FADE_OUTDOORS},
      {"east entrance pushed north", kEastEntrance, kWall, 0, false, true, -1},
      {"west warp pushed east", kWestWarp, kWall, 3, false, true, -1},
      {"south warp pushed south", kSouthWarp, kWall, 1, false, true, DOOR_TRANSITION_FADE_OUTDOORS},
      {"east stairs", kEastStairs, kWall, 3, false, true, DOOR_TRANSITION_STAIRS},
      {"plain floor with a warp", 0, kWall, 3, false, true, -1},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    const int fx = c.facing == 3 ? 11 : c.facing == 2 ? 9 : 10, fz = c.facing == 0 ? 9 : c.facing == 1 ? 11 : 10;
    Floor({{{10, 10}, c.under}, {{fx, fz}, c.front}});
    WarpAt(c.warpInFront ? fx : 10, c.warpInFront ? fz : 10);
    if (c.what == std::string("door with no warp")) WarpAt(20, 20);
    Stand(10, 10, c.facing);
    FieldInput input = {};
    input.transitionDir = c.held ? (u8)c.facing : (u8)FIELD_NO_DIRECTION;
    EXPECT_EQ(Field_CheckMapTransition(fieldSystem_, &input), c.kind >= 0);
    const DoorTransitionEnv *env = Started();
    ASSERT_EQ(env != nullptr, c.kind >= 0);
    if (env) {
      EXPECT_EQ(env->kind, c.kind);
      ExpectAt(env->destination, {(s32)fkit::kMapA, 2, 0, 0, c.facing});
      DropTask();
    }
  }
  EXPECT_EQ(gAsserts, 0u);
}

// A warp's destination and the entrance it writes; the way back (256 to
// map 4095) is the special location, facing and all; 256 to another map is
// refused and writes nothing.
TEST_F(FieldChecks, AWarpGivesItsDestinationAndTheWayBackTheSpecialLocation) {
  Floor({});
  const Location special = {(s32)fkit::kMapA, 1, 99, 98, 2};
  *FieldOverworldState_GetSpecialLocation(State()) = special;
  Stand(4, 6, 0);
  Location to = {};
  EXPECT_FALSE(Field_MapConnection(fieldSystem_, 4, 6, &to));
  ASSERT_TRUE(Field_MapConnection(fieldSystem_, 4, 7, &to));  // the kit's way back
  ExpectAt(to, special);
  ExpectAt(*Entrance(), {(s32)fkit::kMapB, 0, 4, 7, 0});
  WarpAt(4, 7);
  ASSERT_TRUE(Field_MapConnection(fieldSystem_, 4, 7, &to));
  ExpectAt(to, {(s32)fkit::kMapA, 2, 4, 7, 1});
  // 256 to another map.
  ASSERT_TRUE(MapHeaderData_SetWarpEventDestWarpID(fieldSystem_, 0, 256));
  *Entrance() = {};
  to = {7, 7, 7, 7, 7};
  EXPECT_FALSE(Field_MapConnection(fieldSystem_, 4, 7, &to));
  EXPECT_EQ(gAsserts, 1u);
  ExpectAt(to, {7, 7, 7, 7, 7});
  ExpectAt(*Entrance(), {});
}

// The exit location: written for a warp on the player's tile, or else in
// front of him, from a map of the main matrix into one that isn't (one
// tile south of a door in the north wall); never the other way.
TEST_F(FieldChecks, TheExitIsKeptOnlyLeavingTheMainMatrix) {
  Floor({});
  const Location none = {1, 2, 3, 4, 0};
  const struct {
    const char *what;
    u32 from, to;
    int warpX, warpZ, facing;
    bool written;
    int z;
  } cases[] = {{"into a house, underfoot", fkit::kMapA, fkit::kMapB, 10, 10, 3, true, 10},
               {"into a house, north door", fkit::kMapA, fkit::kMapB, 10, 9, 0, true, 10},
               {"out of a house", fkit::kMapB, fkit::kMapA, 10, 10, 3, false, 0},
               {"within the matrix", fkit::kMapA, fkit::kMapEast, 10, 10, 3, false, 0},
               {"no warp", fkit::kMapA, fkit::kMapB, 20, 20, 3, false, 0}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    *Exit() = none;
    fieldSystem_->location->mapId = (s32)c.from;
    ASSERT_TRUE(MapHeaderData_SetWarpEventPos(fieldSystem_, 0, (u32)c.warpX, (u32)c.warpZ));
    ASSERT_TRUE(MapHeaderData_SetWarpEventDestHeaderID(fieldSystem_, 0, c.to));
    ASSERT_TRUE(MapHeaderData_SetWarpEventDestWarpID(fieldSystem_, 0, 0));
    Stand(10, 10, c.facing);
    Field_TrySetMapConnection(fieldSystem_);
    if (c.written) {
      ExpectAt(*Exit(), {(s32)c.from, -1, c.warpX, c.z, c.facing});
    } else {
      ExpectAt(*Exit(), none);
    }
  }
}

}  // namespace f_field_interaction_test

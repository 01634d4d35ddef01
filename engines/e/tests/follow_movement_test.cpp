// The following movements on the kit's continued map A: the lead walks one
// tile behind the player step after step, starting a frame after him; a
// partner walks after its partner and never onto the tile it stands on.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "e/field_system.h"
#include "e/follow_movement.h"
#include "e/map_object.h"
#include "e/movement_command.h"
#include "e/player_avatar.h"
#include "e/port.h"
#include "e/walking_companion.h"
#include "continued_field.h"
#include "e_test.h"

using namespace QZ_NS;

// The grass effects the companion starts, seen with the map object cases'.
namespace e_map_object_test {
// Drives the field one main loop pass at a time and compares tiles, for the companion behind the
// player and for two partnered map objects. The grass case skips the passes and calls the effect
// directly, reading what the link-time wrapper below added to this shared list. The last case
// turns a map object's pointer into a 32-bit handle and back. The tests on the companion rely on
// SetUp having found its map object.
extern std::vector<std::string> sEffects;
}
// Each then goes on to the field map's own.
extern "C" void __real__ZN3vaz13ov01_021FF0E4EPNS_9MapObjectEjiij(MapObject *, u32, s32, s32, u32);
// With the linker's --wrap option for this symbol, calls from other object files arrive here and
// the __real_ name reaches the wrapped function. The name spells out the parameter types, so a
// changed signature there needs new names here. Entries read like "grass0@3,9"; one without "@"
// was not added by this wrapper.
extern "C" void __wrap__ZN3vaz13ov01_021FF0E4EPNS_9MapObjectEjiij(MapObject *o, u32 variant, s32 x, s32 z, u32 keep) {
  e_map_object_test::sEffects.push_back("grass" + std::to_string(variant) + "@" + std::to_string(x) + "," +
                                        std::to_string(z));
  __real__ZN3vaz13ov01_021FF0E4EPNS_9MapObjectEjiij(o, variant, x, z, keep);
}

namespace {

constexpr u32 KEY_RIGHT = 0x10, KEY_LEFT = 0x20, KEY_UP = 0x40, KEY_DOWN = 0x80;

class Following : public etest::ContinuedField {
 protected:
  void SetUp() override {
    ContinuedField::SetUp();
    const Location at = {ekit::kMapA, -1, 7, 9, DIR_SOUTH};
    ASSERT_NO_FATAL_FAILURE(ContinueAt(at, {SavedPlayer(at), SavedCompanion(at, 429)},
                                       [](romfix::ESaveGame &g) { g.blocks[33][4] = FOLLOW_MODE_WALKING; }));
    fs_ = sFieldSysPtr;
    player_ = PlayerAvatar_GetMapObject(fs_->playerAvatar);
    companion_ = FollowVren_GetMapObject(fs_);
    ASSERT_NE(companion_, nullptr);
  }
  static std::pair<s32, s32> Tile(MapObject *o) { return {MapObject_GetXCoord(o), MapObject_GetZCoord(o)}; }
  // The companion sets off after the player, so a paused player alone does not mean that the step
  // is over.
  bool Idle() const {
    return MapObject_IsMovementPaused(player_) && !MapObject_CheckSingleMovement(companion_) &&
           PlayerAvatar_GetPlayerMoveState(fs_->playerAvatar) != 2;
  }
  FieldSystem *fs_ = nullptr;
  MapObject *player_ = nullptr, *companion_ = nullptr;
};

TEST_F(Following, TheLeadWalksOneTileBehindThePlayerOverTwentySteps) {
  // The legs close a loop: (7,9) to (13,9), (13,5), (7,5) and back to (7,9), 20 steps in all.
  const struct {
    u32 key;
    u32 steps;
  } legs[] = {{KEY_RIGHT, 6}, {KEY_UP, 4}, {KEY_LEFT, 6}, {KEY_DOWN, 4}};
  u32 steps = 0;
  bool firstTimed = false;
  for (const auto &leg : legs) {
    for (u32 n = 0; n < leg.steps; n++) {
      SCOPED_TRACE(steps);
      const auto from = Tile(player_), companionFrom = Tile(companion_);
      u32 frame = 0, playerFrame = 0, companionFrame = 0;
      // The key is held until the tile changes, which leaves time for a turn first, and let go at
      // once so that one step is taken. A blocked player runs into the cap of 30 and fails below.
      for (; frame < 30 && Tile(player_) == from; frame++) {
        etest::Press(leg.key);
        MainLoopPass();
      }
      playerFrame = frame;
      etest::Press(0);
      ASSERT_NE(Tile(player_), from) << "the player did not step";
      for (u32 i = 0; i < 60 && !Idle(); i++, frame++) {
        // The frame count runs on from the player's loop and is read before the pass. If his tile
        // changes in pass 5, the companion's must be seen at 6; moving in the same pass would give
        // 5. Zero can mean "not seen yet" because at least one pass has run by now.
        if (!companionFrame && Tile(companion_) != companionFrom) companionFrame = frame;
        MainLoopPass();
      }
      // The pass that moves the companion may also make Idle true and end the loop before its
      // check.
      if (!companionFrame && Tile(companion_) != companionFrom) companionFrame = frame;
      ASSERT_TRUE(Idle());
      EXPECT_EQ(Tile(companion_), from) << "on the tile the player left";
      EXPECT_NE(Tile(companion_), Tile(player_));
      // MapObject_CheckVisible returns true for a hidden object, so false is the wanted answer.
      EXPECT_FALSE(MapObject_CheckVisible(companion_)) << "shown";
      if (!firstTimed) {
        EXPECT_EQ(companionFrame, playerFrame + 1) << "one frame after the player";
        firstTimed = true;
      }
      steps++;
    }
  }
  EXPECT_EQ(steps, 20u);
  EXPECT_EQ(Tile(player_), (std::pair<s32, s32>{7, 9}));
}

TEST_F(Following, APartnerWalksAfterItsPartnerNeverOntoItsTile) {
  MapObject *lead = MapObject_CreateWithParams(fs_->mapObjectManager, 12, 5, DIR_EAST, 3, 0, 1, 0, 0, 0);
  MapObject *follower = MapObject_CreateWithParams(fs_->mapObjectManager, 12, 3, DIR_SOUTH, 3, 0, 1, 0, 0, 0);
  for (MapObject *o : {lead, follower}) {
    MapObject_SetType(o, 1);
    MapObject_SetScriptID(o, 3004);
  }
  EXPECT_EQ(MapObject_FindPartner(follower), lead);
  MapObject_ChangeMovement(follower, MOVEMENT_TYPE_FOLLOW_PARTNER);
  bool stepped = false;
  for (u32 walk = 0; walk < 3; walk++) {
    MapObject_SetHeldMovement(lead, MovementCmd_ForDirection(DIR_EAST, 12));
    for (u32 i = 0; i < 40; i++) {
      MainLoopPass();
      // Checked after every pass, so even a single frame on the same tile fails.
      EXPECT_NE(Tile(follower), Tile(lead));
      stepped |= Tile(follower) != std::pair<s32, s32>{12, 3};
    }
    MapObject_ClearHeldMovementIfActive(lead);
  }
  EXPECT_TRUE(stepped);
  EXPECT_EQ(Tile(lead), (std::pair<s32, s32>{15, 5}));
  const auto [fx, fz] = Tile(follower);
  // The distance is 0 on the lead's tile, 1 beside it and 2 at a diagonal; a follower left at
  // (12,3) would give 5.
  EXPECT_EQ(std::abs(fx - 15) + std::abs(fz - 5), 1) << "right behind it";
}

// A large companion stirs the grass behind it only when it faces sideways.
TEST_F(Following, ALargeCompanionStirsTheGrassBehindItOnlyWalkingSideways) {
  // SetParam takes the value before the index; the OR keeps the bits param 1 already had.
  MapObject_SetParam(companion_, 0x100 | MapObject_GetParam(companion_, 1), 1);
  const struct {
    s32 x, facing;
    std::vector<std::string> seen;
  } cases[] = {
      {ekit::kGrassX, DIR_NORTH, {"grass0"}},
      {ekit::kGrassX + 1, DIR_NORTH, {}},
      {ekit::kGrassX + 1, DIR_EAST, {"grass0@" + std::to_string(ekit::kGrassX) + ",9"}},
  };
  for (const auto &c : cases) {
    e_map_object_test::sEffects.clear();
    MapObject_SetPositionFromXYZAndDirection(companion_, c.x, MapObject_GetYCoord(companion_), ekit::kFeatureRowZ,
                                             c.facing);
    // The companion was placed without walking, so its tile behaviours are brought up to date
    // before the effect is asked for.
    MapObject_UpdateTileBehaviors(companion_);
    FollowVren_ShowGrassEffect(companion_);
    EXPECT_EQ(e_map_object_test::sEffects, c.seen) << c.x << " facing " << c.facing;
  }
}

// Kept references to objects go by the handheld's addresses; one outside
// its main memory leads nowhere.
TEST_F(Following, KeptReferencesRoundTripAndOneOutsideTheMemoryLeadsNowhere) {
  const u32 handle = PortVaz_DsAddr(companion_);
  EXPECT_GE(handle, 0x02000000u);
  EXPECT_LT(handle, 0x02800000u);
  EXPECT_EQ(PortVaz_HostAddr(handle), companion_);
  EXPECT_EQ(PortVaz_DsAddr(nullptr), 0u);
  EXPECT_EQ(PortVaz_HostAddr(0), nullptr);
  // The last word below the range, the first address past its end and the highest address; each
  // must log exactly one line.
  for (u32 outside : {0x01FFFFFCu, 0x02800000u, 0xFFFFFFFFu}) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(PortVaz_HostAddr(outside), nullptr);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  }
}

} // namespace

// The player's moves over special tiles on the kit's map A: the slide row
// through the game's loop (a slide east spins him over a plain tile, a
// slide south turns him, a stop tile ends it; a slide west ends before a
// wall), and the tile tests for surfing on and climbing rocks.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "e/field_footprints.h"
#include "e/field_anim_manager.h"
#include "e/field_move_tasks.h"
#include "e/field_system.h"
#include "e/heap.h"
#include "e/map_object.h"
#include "e/movement_command.h"
#include "e/player_avatar.h"
#include "e/terrain_collision.h"
#include "e/vars_flags.h"
#include "continued_field.h"
#include "e_test.h"

using namespace QZ_NS;

namespace e_field_move_tasks_test {

using e_field_system_test::sSoundsHeard;

constexpr u32 KEY_RIGHT = 0x10, KEY_LEFT = 0x20;

class Slides : public etest::ContinuedField {
 protected:
  void ContinueOn(s32 x, s32 z, s32 facing) {
    const Location at = {ekit::kMapA, -1, x, z, facing};
    ASSERT_NO_FATAL_FAILURE(ContinueAt(at, {SavedPlayer(at)}));
    fs_ = sFieldSysPtr;
    sSoundsHeard.clear();
  }
  MapObject *Player() const { return PlayerAvatar_GetMapObject(fs_->playerAvatar); }
  std::pair<s32, s32> Tile() const { return {MapObject_GetXCoord(Player()), MapObject_GetZCoord(Player())}; }
  // Steps once with `key`, then lets the slide run to its end; the
  // facings seen on the way.
  std::vector<s32> StepOntoTheSlide(u32 key) {
    const auto from = Tile();
    for (u32 i = 0; i < 30 && Tile() == from; i++) etest::Press(key), MainLoopPass();
    etest::Press(0);
    std::vector<s32> facings;
    bool slid = false;
    for (u32 i = 0; i < 200 && (!slid || fs_->task); i++) {
      MainLoopPass();
      slid = slid || fs_->task;
      if (facings.empty() || facings.back() != MapObject_GetFacingDirection(Player()))
        facings.push_back(MapObject_GetFacingDirection(Player()));
    }
    EXPECT_TRUE(slid) << "no slide started";
    EXPECT_EQ(fs_->task, nullptr) << "the slide never ended";
    return facings;
  }
  FieldSystem *fs_ = nullptr;
};

// East over the slide tile and the plain one, spinning a full turn on
// each, south from the slide-south tile, and stopped on the stop tile
// facing the way he went; the slide's sound once, its record given back.
TEST_F(Slides, ASlideSpinsThePlayerAcrossTurnsOnASlideTileAndStopsOnAStopTile) {
  ASSERT_NO_FATAL_FAILURE(ContinueOn(ekit::kSlideX - 1, ekit::kSlideZ, DIR_EAST));
  const u32 free4 = HeapExp_FndGetTotalFreeSize(4);
  const std::vector<s32> facings = StepOntoTheSlide(KEY_RIGHT);
  EXPECT_EQ(Tile(), std::make_pair(ekit::kSlideX + 2, ekit::kSlideZ + 1));
  EXPECT_EQ(MapObject_GetFacingDirection(Player()), (s32)DIR_SOUTH);
  EXPECT_FALSE(MapObject_TestFlagsBits(Player(), MAP_OBJ_FACING_LOCKED | MAP_OBJ_ANIM_PAUSED));
  EXPECT_EQ(std::count(sSoundsHeard.begin(), sSoundsHeard.end(), 1623), 1);
  // A full turn for each of the three tiles crossed.
  EXPECT_GE(std::count(facings.begin(), facings.end(), (s32)DIR_NORTH), 3) << facings.size();
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(4), free4);
}

// A slide west ends on the plain tile before the wall.
TEST_F(Slides, AWallAheadEndsTheSlide) {
  ASSERT_NO_FATAL_FAILURE(ContinueOn(ekit::kSlideWallX + 2, ekit::kSlideZ, DIR_WEST));
  StepOntoTheSlide(KEY_LEFT);
  EXPECT_EQ(Tile(), std::make_pair(ekit::kSlideWallX, ekit::kSlideZ));
  EXPECT_EQ(MapObject_GetFacingDirection(Player()), (s32)DIR_WEST);
}

// Surfing on needs water ahead, never from behaviour 0x22, nor from the
// bridge tiles 0x70-0x73 while on the bridge; rocks climb their own way.
TEST_F(Slides, TheSurfAndRockTestsReadTheTiles) {
  ASSERT_NO_FATAL_FAILURE(ContinueOn(7, 9, DIR_SOUTH));
  PlayerAvatar *a = fs_->playerAvatar;
  const u8 water = ekit::kSurfableBehaviors[0];
  const struct {
    u8 standing, ahead;
    bool onBridge;
    BOOL can;
  } cases[] = {{0, water, false, TRUE},    {0, 0, false, FALSE},     {0x22, water, false, FALSE},
               {0x70, water, true, FALSE}, {0x73, water, true, FALSE}, {0x70, water, false, TRUE},
               {0x74, water, true, TRUE}};
  for (const auto &c : cases) {
    if (c.onBridge) MapObject_SetFlagsBits(Player(), MAP_OBJ_ON_BRIDGE);
    else MapObject_ClearFlagsBits(Player(), MAP_OBJ_ON_BRIDGE);
    EXPECT_EQ(Field_PlayerCanSurfOnTile(a, c.standing, c.ahead), c.can) << (int)c.standing << " " << c.onBridge;
  }
  MapObject_ClearFlagsBits(Player(), MAP_OBJ_ON_BRIDGE);
  u8 northSouth = 0, eastWest = 0;
  for (u32 b = 1; b < 256 && (!northSouth || !eastWest); b++) {
    if (!northSouth && MetatileBehavior_IsRockClimbNorthSouth((u8)b)) northSouth = (u8)b;
    if (!eastWest && MetatileBehavior_IsRockClimbEastWest((u8)b)) eastWest = (u8)b;
  }
  ASSERT_TRUE(northSouth && eastWest);
  EXPECT_TRUE(MetatileBehavior_IsRockClimbInDirection(northSouth, DIR_NORTH));
  EXPECT_TRUE(MetatileBehavior_IsRockClimbInDirection(northSouth, DIR_SOUTH));
  EXPECT_FALSE(MetatileBehavior_IsRockClimbInDirection(northSouth, DIR_EAST));
  EXPECT_TRUE(MetatileBehavior_IsRockClimbInDirection(eastWest, DIR_WEST));
  EXPECT_FALSE(MetatileBehavior_IsRockClimbInDirection(eastWest, DIR_NORTH));
  EXPECT_FALSE(MetatileBehavior_IsRockClimbInDirection(northSouth, 4));
}

// Pushing against what is ahead: off the water onto land, and a boulder
// while the strength flag holds.
class Pushes : public etest::ContinuedField {
 protected:
  void Continue(s32 x, s32 z, s32 facing, const std::vector<romfix::ESavedMapObject> &others = {}, bool surfing = false) {
    const Location at = {ekit::kMapA, -1, x, z, facing};
    std::vector<romfix::ESavedMapObject> objects = others;
    objects.push_back(SavedPlayer(at));
    ASSERT_NO_FATAL_FAILURE(ContinueAt(at, objects, [&](romfix::ESaveGame &g) {
      if (surfing) g.blocks[5] = romfix::ELocalFieldDataBlock({at.mapId, at.warpId, at.x, at.z, at.direction}, {0, 0, 2});
    }));
    fs_ = sFieldSysPtr;
    avatar_ = fs_->playerAvatar;
    player_ = PlayerAvatar_GetMapObject(avatar_);
    sSoundsHeard.clear();
  }
  // Holds `key` until the field has run a task and finished it, at most
  // `cap` frames; whether one ran.
  bool PushUntilDone(u32 key, u32 cap) {
    bool ran = false;
    for (u32 i = 0; i < cap && !(ran && !fs_->task); i++) {
      etest::Press(ran ? 0 : key);
      MainLoopPass();
      ran = ran || fs_->task;
    }
    etest::Press(0);
    return ran && !fs_->task;
  }
  FieldSystem *fs_ = nullptr;
  PlayerAvatar *avatar_ = nullptr;
  MapObject *player_ = nullptr;
};

TEST_F(Pushes, PushingTowardLandWhileSurfingJumpsOffTheMount) {
  ASSERT_NO_FATAL_FAILURE(Continue(ekit::kWaterX, ekit::kFeatureRowZ, DIR_WEST, {}, true));
  ASSERT_EQ(PlayerAvatar_GetState(avatar_), (u32)PLAYER_STATE_SURFING);
  auto *mount = static_cast<FieldAnimManager *>(PlayerAvatar_GetUnk34(avatar_));
  ASSERT_NE(mount, nullptr);
  ASSERT_TRUE(PushUntilDone(KEY_LEFT, 120)) << "no landing ran";
  EXPECT_EQ(MapObject_GetXCoord(player_), ekit::kWaterX - 1);
  EXPECT_EQ(PlayerAvatar_GetState(avatar_), (u32)PLAYER_STATE_WALKING);
  EXPECT_EQ(PlayerAvatar_GetUnk34(avatar_), nullptr);
  EXPECT_FALSE(FieldAnimManager_IsInUse(mount)) << "the mount ended";
  EXPECT_EQ(MapObject_GetSpriteID(player_),
            PlayerAvatar_GetSpriteByStateAndGender(PLAYER_STATE_WALKING, PlayerAvatar_GetGender(avatar_)));
  EXPECT_FALSE(MapObject_CheckMovementPaused(player_));
}

// The boulder east of the player: pushed one tile while the player walks on
// the spot, with the push's sound; without the strength flag it stays.
class BoulderPushes : public Pushes, public testing::WithParamInterface<bool> {};

TEST_P(BoulderPushes, ABoulderMovesOneTileOnlyWithTheStrengthFlag) {
  const bool strength = GetParam();
  romfix::ESavedMapObject boulder;
  boulder.id = 9, boulder.mapId = ekit::kMapA, boulder.spriteId = 84;
  boulder.x = boulder.initialX = 8, boulder.z = boulder.initialZ = 9;
  boulder.xRange = boulder.zRange = -1;
  ASSERT_NO_FATAL_FAILURE(Continue(7, 9, DIR_EAST, {boulder}));
  MapObject *b = MapObjectManager_GetFirstActiveObjectByID(fs_->mapObjectManager, 9);
  ASSERT_NE(b, nullptr);
  StrengthFlagAction(Save_VarsFlags_Get(fs_->saveData), strength ? FLAG_ACTION_SET : FLAG_ACTION_CLEAR);
  EXPECT_EQ(PushUntilDone(KEY_RIGHT, 80), strength);
  EXPECT_EQ(MapObject_GetXCoord(b), strength ? 9 : 8);
  EXPECT_EQ(MapObject_GetXCoord(player_), 7) << "the player stays";
  EXPECT_EQ(std::count(sSoundsHeard.begin(), sSoundsHeard.end(), 1574), strength ? 1 : 0);
  EXPECT_FALSE(MapObject_CheckMovementPaused(player_));
}
INSTANTIATE_TEST_SUITE_P(StrengthOnAndOff, BoulderPushes, testing::Bool());

} // namespace e_field_move_tasks_test

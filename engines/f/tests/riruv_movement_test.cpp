// The player on the rididirozo riruv's floating platforms (laid out here
// through the platforms' wraps, over building B's floor): the step tables
// by distortion state, the platform collision flags, a floor step onto a
// neighbouring platform of the same kind, and the walls' own walk, run,
// bump and turn actions, all through the move main.
#include "f/riruv_movement.h"

#include <vector>

#include "f/dynamic_map_features.h"
#include "f/friend_lists.h"
#include "f/misc_save_block.h"
#include "f/game_records.h"
#include "f/map_object.h"
#include "f/player_avatar.h"
#include "f/save_data.h"
#include "f/sound_system.h"

#include "map_object_fixture.h"

using namespace QZ_NS;
using ftest::gAsserts;

namespace f_riruv_movement_test {

// A box of platform coordinates, its kind, and the tiles on it that
// collide or have a behaviour.
struct Platform {
  s32 kind, x0, x1, y0, y1, z0, z1;
  std::vector<std::pair<std::pair<s32, s32>, u32>> behaviors;  // (x, z) -> behaviour; 0x8000 collides
  bool Holds(s32 x, s32 y, s32 z) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1 && z >= z0 && z <= z1; }
  u32 At(s32 x, s32 z) const {
    for (const auto &b : behaviors)
      if (b.first == std::make_pair(x, z)) return b.second;
    return 0;
  }
};
bool gLaid = false;
std::vector<Platform> gPlatforms;
int gCurrent = -1;

const Platform *Current(s32 x, s32 y, s32 z) {
  if (gCurrent < 0) return nullptr;
  const Platform &p = gPlatforms[(size_t)gCurrent];
  return p.Holds(x, y, z) ? &p : nullptr;
}

}  // namespace f_riruv_movement_test

using f_riruv_movement_test::gLaid;

extern "C" BOOL __real__ZN3kov49VizuRidid_CheckCollisionOnCurrentFloatingPlatformEPNS_11FieldSystemEiii(FieldSystem *, s32, s32,
                                                                                                     s32);
extern "C" BOOL __wrap__ZN3kov49VizuRidid_CheckCollisionOnCurrentFloatingPlatformEPNS_11FieldSystemEiii(FieldSystem *fs, s32 x,
                                                                                                     s32 y, s32 z) {
  if (!gLaid) return __real__ZN3kov49VizuRidid_CheckCollisionOnCurrentFloatingPlatformEPNS_11FieldSystemEiii(fs, x, y, z);
  const auto *p = f_riruv_movement_test::Current(x, y, z);
  return !p || (p->At(x, z) & 0x8000);
}
extern "C" BOOL __real__ZN3kov46VizuRidid_IsValidTileOnCurrentFloatingPlatformEPNS_11FieldSystemEiii(FieldSystem *, s32, s32, s32);
extern "C" BOOL __wrap__ZN3kov46VizuRidid_IsValidTileOnCurrentFloatingPlatformEPNS_11FieldSystemEiii(FieldSystem *fs, s32 x, s32 y,
                                                                                                  s32 z) {
  if (!gLaid) return __real__ZN3kov46VizuRidid_IsValidTileOnCurrentFloatingPlatformEPNS_11FieldSystemEiii(fs, x, y, z);
  return f_riruv_movement_test::Current(x, y, z) != nullptr;
}
extern "C" BOOL __real__ZN3kov53VizuRidid_AreCoordsValidOnCurrentFloatingPlatformKindEPNS_11FieldSystemEiii(FieldSystem *, s32,
                                                                                                         s32, s32);
extern "C" BOOL __wrap__ZN3kov53VizuRidid_AreCoordsValidOnCurrentFloatingPlatformKindEPNS_11FieldSystemEiii(FieldSystem *fs,
                                                                                                         s32 x, s32 y, s32 z) {
  using namespace f_riruv_movement_test;
  if (!gLaid) return __real__ZN3kov53VizuRidid_AreCoordsValidOnCurrentFloatingPlatformKindEPNS_11FieldSystemEiii(fs, x, y, z);
  for (const Platform &p : gPlatforms)
    if (gCurrent >= 0 && p.kind == gPlatforms[(size_t)gCurrent].kind && p.Holds(x, y, z)) return TRUE;
  return FALSE;
}
extern "C" void __real__ZN3kov50VizuRidid_FindAndPrepareNewCurrentFloatingPlatformEPNS_11FieldSystemEiii(FieldSystem *, s32, s32,
                                                                                                      s32);
extern "C" void __wrap__ZN3kov50VizuRidid_FindAndPrepareNewCurrentFloatingPlatformEPNS_11FieldSystemEiii(FieldSystem *fs, s32 x,
                                                                                                      s32 y, s32 z) {
  using namespace f_riruv_movement_test;
  if (!gLaid) return __real__ZN3kov50VizuRidid_FindAndPrepareNewCurrentFloatingPlatformEPNS_11FieldSystemEiii(fs, x, y, z);
  const s32 kind = gCurrent >= 0 ? gPlatforms[(size_t)gCurrent].kind : -1;
  gCurrent = -1;
  for (size_t i = 0; i < gPlatforms.size() && gCurrent < 0; i++)
    if (gPlatforms[i].kind == kind && gPlatforms[i].Holds(x, y, z)) gCurrent = (int)i;
}
extern "C" BOOL __real__ZN3kov50VizuRidid_GetTileBehaviorOnCurrentFloatingPlatformEPNS_11FieldSystemEiiiPj(FieldSystem *, s32,
                                                                                                        s32, s32, u32 *);
extern "C" BOOL __wrap__ZN3kov50VizuRidid_GetTileBehaviorOnCurrentFloatingPlatformEPNS_11FieldSystemEiiiPj(FieldSystem *fs,
                                                                                                        s32 x, s32 y, s32 z,
                                                                                                        u32 *out) {
  if (!gLaid) return __real__ZN3kov50VizuRidid_GetTileBehaviorOnCurrentFloatingPlatformEPNS_11FieldSystemEiiiPj(fs, x, y, z, out);
  const auto *p = f_riruv_movement_test::Current(x, y, z);
  if (!p) return FALSE;
  *out = p->At(x, z) & 0xFF;
  return TRUE;
}

namespace f_riruv_movement_test {

constexpr u16 kRight = 0x10, kLeft = 0x20, kUp = 0x40, kDown = 0x80, kB = 0x02;
constexpr u32 kFloor = 2, kWestWall = 3;

u16 Held(s32 dir) { return dir == 0 ? kUp : dir == 1 ? kDown : dir == 2 ? kLeft : kRight; }

class RiruvMovementTest : public ftest::AvatarMoveTest {
 protected:
  void SetUp() override {
    AvatarMoveTest::SetUp();
    PersistedMapFeatures_InitForRididirozoRiruv(fieldSystem_);
    // Two floors side by side, x 3-6 and 7-9, and a wall's platform west of
    // them, all over z 3-8 at level 0; the first floor has water at
    // (5, 3) and the long jump east at (6, 4).
    gPlatforms = {{0, 3, 6, 0, 0, 3, 8, {{{5, 3}, 0x15}, {{6, 4}, 0x5D}}}, {0, 7, 9, 0, 0, 3, 8, {}}, {1, 0, 2, 0, 0, 3, 8, {}}};
    gCurrent = 0;
    gLaid = true;
  }
  void TearDown() override {
    gLaid = false;
    AvatarMoveTest::TearDown();
  }
  // On (x, z) facing `dir` in the distortion state.
  void Place(s32 x, s32 z, s32 dir, u32 distortion, s32 state = PLAYER_STATE_WALKING) {
    if (avatar_) PlayerAvatar_Free(avatar_);
    AvatarMoveTest::Place(x, z, dir, state);
    PlayerAvatar_SetDistortionState(avatar_, distortion);
  }
};

// Floors (states 0-2) step on x and z, walls on y and z, the ceiling on z
// and x mirrored; a direction past 3 moves nothing.
TEST_F(RiruvMovementTest, TheStepTableFollowsTheDistortionState) {
  struct Case {
    u32 state;
    s32 dir, x, y, z;
  };
  const Case cases[] = {{0, 3, 6, 0, 5}, {1, 0, 5, 0, 4}, {2, 2, 4, 0, 5}, {3, 0, 5, 1, 5}, {3, 2, 5, 0, 6},
                        {4, 2, 5, 0, 4}, {5, 2, 6, 0, 5}, {5, 0, 5, 0, 6}, {2, 4, 5, 0, 5}};
  for (const Case &c : cases) {
    Place(5, 5, 3, c.state);
    s32 x = 5, y = 0, z = 5;
    PlayerAvatar_GetStepRididirozoRiruvPos(avatar_, c.dir, &x, &y, &z);
    EXPECT_EQ(x, c.x) << c.state << " " << c.dir;
    EXPECT_EQ(y, c.y) << c.state << " " << c.dir;
    EXPECT_EQ(z, c.z) << c.state << " " << c.dir;
  }
  // Facing: on a floor the facing direction, on a wall the moving one.
  Place(5, 5, 1, kFloor);
  s32 x, y, z;
  PlayerAvatar_GetFacingRididirozoRiruvPos(avatar_, &x, &y, &z);
  EXPECT_EQ(z, 6);
}

// Platform collision, water, an object and the floor's long jump; off the
// rididirozo riruv nothing is asked.
TEST_F(RiruvMovementTest, CollisionFlagsComeFromTheCurrentPlatform) {
  Place(5, 4, 0, kFloor);
  EXPECT_EQ(PlayerAvatar_CheckDistortionCollision(avatar_, avatar_->mapObject, 0), (u32)RIRUV_COLLISION_WATER);
  EXPECT_EQ(PlayerAvatar_CheckDistortionCollision(avatar_, avatar_->mapObject, 3), (u32)RIRUV_COLLISION_LONG_JUMP);
  EXPECT_EQ(PlayerAvatar_CheckDistortionCollision(avatar_, avatar_->mapObject, 1), 0u);
  EXPECT_EQ(PlayerAvatar_GetDistortionFacingTileBehaviour(avatar_, 0), 0x15u);
  // The long jump only on a floor.
  Place(6, 5, 1, kWestWall);
  EXPECT_EQ(PlayerAvatar_CheckDistortionCollision(avatar_, avatar_->mapObject, 3), 0u);
  Place(5, 4, 0, kFloor);
  // Another object ahead.
  MapObject *other = MapObjectMan_AddMapObject(man_, 5, 5, 0, 3, 0, fieldSystem_->location->mapId);
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(PlayerAvatar_CheckDistortionCollision(avatar_, avatar_->mapObject, 1), (u32)RIRUV_COLLISION_OBJECT);
  MapObject_Delete(other);
  // Outside every platform.
  Place(5, 8, 1, kFloor);
  EXPECT_EQ(PlayerAvatar_CheckDistortionCollision(avatar_, avatar_->mapObject, 1), (u32)RIRUV_COLLISION_PLATFORM);
  // Off the rididirozo riruv.
  PersistedMapFeatures_Init(MiscSaveBlock_GetPersistedMapFeatures(fieldSystem_->saveData));
  EXPECT_EQ(PlayerAvatar_CheckDistortionCollision(avatar_, avatar_->mapObject, 1), 0u);
}

// A floor step onto the neighbouring floor walks and makes it current; a
// step onto the wall's platform or off every platform bumps with the
// bump's sound and leaves the current one; the long jump counts a step.
TEST_F(RiruvMovementTest, AFloorStepCrossesToAPlatformOfItsKindOnly) {
  struct Case {
    s32 x, z, dir;
    u32 action, speedClass;
    int current;
    u32 sounds, steps;
  };
  const Case cases[] = {
      {6, 5, 3, 12 + 3, PLAYER_SPEED_NORMAL, 1, 0, 1},     // onto the second floor
      {3, 5, 2, 28 + 2, PLAYER_SPEED_FACE, 0, 1, 0},       // the wall's platform
      {4, 8, 1, 28 + 1, PLAYER_SPEED_FACE, 0, 1, 0},       // off every platform
      {5, 4, 3, 117 + 3, PLAYER_SPEED_VERY_SLOW, 0, 0, 1},  // the long jump (the kit lacks no sound for it)
      {5, 4, 0, 28 + 0, PLAYER_SPEED_FACE, 0, 1, 0},       // water stops a walker
  };
  for (const Case &c : cases) {
    gCurrent = 0;
    Place(c.x, c.z, c.dir, kFloor);
    const u32 before = Steps();
    gAsserts = 0;
    Step(Held(c.dir));
    EXPECT_EQ(PlayerAvatar_GetMovementAction(avatar_), c.action) << c.x << "," << c.z;
    EXPECT_EQ(PlayerAvatar_GetMovementActionSpeed(avatar_), c.speedClass) << c.x << "," << c.z;
    EXPECT_EQ(gCurrent, c.current) << c.x << "," << c.z;
    EXPECT_EQ(gAsserts, c.sounds) << c.x << "," << c.z;  // the kit's archive lacks the bump's sound
    EXPECT_EQ(Steps(), before + c.steps) << c.x << "," << c.z;
    EXPECT_EQ(PlayerAvatar_CheckStep(avatar_), c.steps != 0) << c.x << "," << c.z;
  }
  // A swimmer crosses the water.
  gCurrent = 0;
  Place(5, 4, 0, kFloor, PLAYER_STATE_SURFING);
  Step(kUp);
  EXPECT_EQ(PlayerAvatar_GetMovementAction(avatar_), 16u + 0);
  EXPECT_EQ(PlayerAvatar_GetMovementActionSpeed(avatar_), (u32)PLAYER_SPEED_FAST);
}

// On the west wall every button is the wall's own action: a walk with
// class 4 and no step flag, a run with class 5 when the shoes are owned
// and B held, a bump turning to the table's direction; a new direction
// first turns to the turn table's.
TEST_F(RiruvMovementTest, AWallsButtonsAreItsOwnActions) {
  // The wall's platform spans levels 0-4 (platform y 0-2) so its climbs
  // stay on it.
  gPlatforms[2] = {1, 5, 5, 0, 2, 3, 8, {}};
  const DistortionSurfaceMoves &m = sDistortionWestWallMoves;
  for (const bool run : {false, true}) {
    data_.runningShoes = run;
    gCurrent = 2;
    Place(5, 5, 2, kWestWall);
    MapObject_Turn(avatar_->mapObject, 2);
    const u32 before = Steps();
    Step(Held(2) | (run ? kB : 0));
    EXPECT_EQ(PlayerAvatar_GetMovementAction(avatar_), (u32)(run ? m.run[2] : m.walk[2])) << run;
    EXPECT_EQ(PlayerAvatar_GetMovementActionSpeed(avatar_), run ? 5u : 4u) << run;
    EXPECT_EQ(Steps(), before + 1);
    EXPECT_FALSE(PlayerAvatar_CheckStep(avatar_));
  }
  // Down (dir 1) leaves the platform's levels: the wall's bump, turned to
  // its table's direction.
  gCurrent = 2;
  Place(5, 5, 1, kWestWall);
  MapObject_Turn(avatar_->mapObject, 1);
  gAsserts = 0;
  Step(Held(1));
  EXPECT_EQ(PlayerAvatar_GetMovementAction(avatar_), (u32)m.bump[1]);
  EXPECT_EQ(PlayerAvatar_GetMovementActionSpeed(avatar_), (u32)PLAYER_SPEED_FACE);
  EXPECT_EQ(MapObject_GetMovingDir(avatar_->mapObject), m.bumpDir[1]);
  EXPECT_EQ(gAsserts, 1u);
  // A new direction: the turn of the table's direction, the moving
  // direction the button's.
  Place(5, 5, 2, kWestWall);
  MapObject_Turn(avatar_->mapObject, 2);
  Step(Held(0));
  EXPECT_EQ(PlayerAvatar_GetMovementAction(avatar_), 40u + (u32)sDistortionWestWallTurnDirs[0]);
  EXPECT_EQ(MapObject_GetMovingDir(avatar_->mapObject), 0);
}

}  // namespace f_riruv_movement_test

// An object pushed on ice, through the running field: the player on ice
// walks against it, it slides until a tile that is not ice, a blocked tile
// or another object stops it.
#include "continued_field.h"
#include "e_test.h"

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "e/field_task.h"
#include "e/ice_push.h"
#include "e/movement_command.h"
#include "e/map_object.h"
#include "e/player_avatar.h"
#include "e/system.h"

using namespace QZ_NS;

namespace e_field_system_test {
extern std::map<std::pair<s32, s32>, u8> sTiles;
}

namespace e_ice_push_test {

using e_field_system_test::sSoundsHeard;
constexpr u8 kIce = 32, kGround = 1;
constexpr u16 kBoulderId = 20, kSecondId = 21;
constexpr s32 kX = 10, kPlayerZ = 3, kBoulderZ = 6;

class IcePush : public etest::ContinuedField {
 protected:
  void TearDown() override {
    e_field_system_test::sTiles.clear();
    etest::Press(0);
    ContinuedField::TearDown();
  }
  // The player at (10, 3) facing south on the ground, ice from z = 4 down
  // to `lastIce`, the boulder (facing `facing`) at z = 6, another boulder
  // at `secondZ` (0 none).
  void Start(s8 facing, s32 lastIce, s32 secondZ = 0) {
    for (s32 z = kPlayerZ; z <= 14; z++) e_field_system_test::sTiles[{kX, z}] = z > kPlayerZ && z <= lastIce ? kIce : kGround;
    const Location at = {ekit::kMapA, -1, kX, kPlayerZ, DIR_SOUTH};
    std::vector<romfix::ESavedMapObject> objects = {Boulder(kBoulderId, kBoulderZ, facing), SavedPlayer(at)};
    if (secondZ) objects.push_back(Boulder(kSecondId, secondZ, 1));
    ASSERT_NO_FATAL_FAILURE(ContinueAt(at, objects));
    fs_ = sFieldSysPtr;
    sSoundsHeard.clear();
  }
  static romfix::ESavedMapObject Boulder(u16 id, s32 z, s8 facing) {
    romfix::ESavedMapObject o;
    o.flags = MAP_OBJ_ACTIVE;
    o.id = (u8)id, o.mapId = ekit::kMapA, o.spriteId = ICE_PUSH_SPRITE;
    o.x = o.initialX = kX, o.z = o.initialZ = (s16)z;
    o.facing = o.initialFacing = o.nextFacing = facing;
    o.xRange = o.zRange = -1;
    return o;
  }
  MapObject *Object(u16 id) { return MapObjectManager_GetFirstActiveObjectByID(fs_->mapObjectManager, id); }
  // Down held for a few frames; the slide and the push run their course.
  void PushDown() {
    for (u32 i = 0; i < 4; i++) {
      etest::Press(PAD_KEY_DOWN);
      MainLoopPass();
    }
    etest::Press(0);
    for (u32 i = 0; i < 120; i++) MainLoopPass();
    ASSERT_TRUE(etest::UntilFieldIdle(300));
  }
  bool Heard(u16 se) const { return std::count(sSoundsHeard.begin(), sSoundsHeard.end(), se) == 1; }
  FieldSystem *fs_ = nullptr;
};

TEST_F(IcePush, TheBoulderSlidesOverTheIceAndStopsBeforeTheGround) {
  ASSERT_NO_FATAL_FAILURE(Start(1, 9));
  ASSERT_NO_FATAL_FAILURE(PushDown());
  EXPECT_EQ(Object(kBoulderId)->z, 9) << "the last ice tile";
  EXPECT_EQ(PlayerAvatar_GetZCoord(fs_->playerAvatar), kBoulderZ - 1) << "the player slid up to it";
  EXPECT_FALSE(PlayerAvatar_CheckForcedMovement(fs_->playerAvatar));
  EXPECT_TRUE(Heard(2309) && Heard(2310));
  EXPECT_FALSE(Heard(2311));
}

TEST_F(IcePush, OntoGroundTheBoulderDoesNotMove) {
  ASSERT_NO_FATAL_FAILURE(Start(1, kBoulderZ));
  ASSERT_NO_FATAL_FAILURE(PushDown());
  EXPECT_EQ(Object(kBoulderId)->z, kBoulderZ);
  EXPECT_TRUE(Heard(2309));
}

TEST_F(IcePush, MeetingAnotherBoulderStopsBoth) {
  ASSERT_NO_FATAL_FAILURE(Start(1, 12, 10));
  ASSERT_NO_FATAL_FAILURE(PushDown());
  EXPECT_EQ(Object(kBoulderId)->z, 9) << "against the other";
  EXPECT_EQ(Object(kSecondId)->z, 10);
  EXPECT_TRUE(Heard(2311));
}

TEST_F(IcePush, ABoulderFacingNorthCannotBePushed) {
  ASSERT_NO_FATAL_FAILURE(Start(0, 9));
  ASSERT_NO_FATAL_FAILURE(PushDown());
  EXPECT_EQ(PlayerAvatar_GetZCoord(fs_->playerAvatar), kBoulderZ - 1);
  EXPECT_FALSE(FieldSystem_TryPushIceObject(fs_));
  EXPECT_EQ(Object(kBoulderId)->z, kBoulderZ);
  EXPECT_FALSE(Heard(2309));
}

} // namespace e_ice_push_test

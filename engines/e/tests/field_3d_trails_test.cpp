// The puff trails on the kit's continued field: a puff starts in the
// trail's first update and every fifth after, plays its animations once
// and frees its particle; digging with the companion puffs twice a spawn.
#include "e/field_3d_object_task.h"
#include "e/field_3d_trails.h"
#include "e/heap.h"
#include "e/map_object.h"
#include "e/player_avatar.h"
#include "e/walking_companion.h"
#include "continued_field.h"
#include "kit_effects.h"

using namespace QZ_NS;

namespace e_field_3d_trails_test {

constexpr FX_fx32 kOne = 4096;
constexpr u16 kPuff = 1574;

class Trails : public etest::ContinuedOnMapA {
 protected:
  void SetUp() override {
    etest::ContinuedOnMapA::SetUp();
    etest::CopyKitArchives({ekit::kEffectArchive});
  }
  // The busy particles' indexes and positions after one frame.
  std::vector<std::pair<u32, VEC_Vec>> Pass(const TrailParticle *particles, u32 count) {
    MainLoopPass();
    std::vector<std::pair<u32, VEC_Vec>> busy;
    for (u32 i = 0; i < count; i++)
      if (particles[i].busy) busy.push_back({i, particles[i].object.position});
    return busy;
  }
  static bool At(const VEC_Vec &p, const VEC_Vec &base, FX_fx32 dy, FX_fx32 dz) {
    return p.x == base.x && p.y == base.y + dy && p.z == base.z + dz;
  }
  VEC_Vec *PlayerPos() { return PlayerAvatar_GetPositionVector(fs_->playerAvatar); }
};

TEST_F(Trails, TheRockClimbTrailPuffsEveryFifthFrameAndClimbingDownPutsItFurtherOut) {
  const u32 heap4 = HeapExp_FndGetTotalFreeSize(4);
  e_field_system_test::sSoundsHeard.clear();
  Field3dObjectTask *task = Field3dEffect_CreateRockClimbTrail(fs_);
  ASSERT_NE(task, nullptr);
  const TrailParticle *particles = static_cast<RockClimbTrail *>(Field3dObjectTask_GetData(task))->particles;
  const u32 loaded = HeapExp_FndGetTotalFreeSize(4);
  std::vector<std::vector<std::pair<u32, VEC_Vec>>> frames;
  std::vector<VEC_Vec> player;
  for (u32 f = 1; f <= 11; f++) {
    // Before the second spawn the player steps down toward the camera.
    if (f == 6) PlayerPos()->y -= 16 * kOne, PlayerPos()->z += 16 * kOne;
    player.push_back(*PlayerPos());
    frames.push_back(Pass(particles, ROCK_CLIMB_PARTICLES));
  }
  EXPECT_EQ(e_field_system_test::sSoundsHeard, (std::vector<u16>{kPuff, kPuff, kPuff})) << "frames 1, 6 and 11";
  // A puff lasts its longest animation, 6 frames: each spawn finds the
  // last puff still busy and the one before free again.
  ASSERT_EQ(frames[0].size(), 1u);
  EXPECT_EQ(frames[0][0].first, 0u);
  EXPECT_TRUE(At(frames[0][0].second, player[0], 32 * kOne, 16 * kOne)) << "standing: above and behind";
  for (u32 f = 1; f <= 4; f++) EXPECT_EQ(frames[f].size(), 1u) << f + 1;
  ASSERT_EQ(frames[5].size(), 1u) << "particle 0 freed as particle 1 starts";
  EXPECT_EQ(frames[5][0].first, 1u);
  EXPECT_TRUE(At(frames[5][0].second, player[5], 0, 32 * kOne)) << "climbing down: at the player's height";
  ASSERT_EQ(frames[10].size(), 1u);
  EXPECT_EQ(frames[10][0].first, 0u);
  EXPECT_TRUE(At(frames[10][0].second, player[10], 32 * kOne, 16 * kOne)) << "standing again";
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(4), loaded) << "starting a puff allocates nothing";
  Field3dEffect_DeleteRockClimbTrail(task);
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(4), heap4);
}

TEST_F(Trails, DiggingWithTheCompanionPuffsForThePlayerFirstThenForIt) {
  MapObject *companion = FollowVren_GetMapObject(fs_);
  ASSERT_NE(companion, nullptr);
  const u32 heap4 = HeapExp_FndGetTotalFreeSize(4);
  for (const bool withCompanion : {false, true}) {
    e_field_system_test::sSoundsHeard.clear();
    Field3dObjectTask *task =
        withCompanion ? Field3dEffect_CreateDigTrailWithCompanion(fs_) : Field3dEffect_CreateDigTrail(fs_);
    ASSERT_NE(task, nullptr);
    const auto busy = Pass(static_cast<DigTrail *>(Field3dObjectTask_GetData(task))->particles, DIG_PARTICLES);
    ASSERT_EQ(busy.size(), withCompanion ? 2u : 1u);
    EXPECT_EQ(busy[0].first, 0u);
    EXPECT_TRUE(At(busy[0].second, *PlayerPos(), kOne, 3 * kOne));
    if (withCompanion) {
      EXPECT_TRUE(At(busy[1].second, *MapObject_GetPositionVector(companion), kOne, 3 * kOne));
    }
    EXPECT_EQ(e_field_system_test::sSoundsHeard.size(), busy.size());
    Field3dEffect_DeleteDigTrail(task);
    EXPECT_EQ(HeapExp_FndGetTotalFreeSize(4), heap4);
  }
}

} // namespace e_field_3d_trails_test

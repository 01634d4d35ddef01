// The invisible-wall gym on the kit's continued field: walking into a wall
// segment of the table shows it with its sound instead of the bump; a
// blocked tile that is no segment bumps as anywhere else.
#include <algorithm>

#include "e/gymmick.h"
#include "e/player_avatar.h"
#include "e/services.h"
#include "kit_effects.h"
#include "kit_gyms.h"
#include "saved_gym.h"
#include "script_commands.h"

using namespace QZ_NS;

namespace e_krirome_gym_test {

constexpr u32 KEY_UP = 0x40;

class WallGym : public etest::ContinuedField {
 protected:
  void Enter(s32 x, s32 z) {
    etest::CopyKitArchives({ekit::kWallArchive});
    const Location at = {ekit::kMapA, -1, x, z, DIR_NORTH};
    ASSERT_NO_FATAL_FAILURE(
        ContinueAt(at, {SavedPlayer(at)}, [](romfix::ESaveGame &g) { etest::PutGymRecord(g, GYMMICK_KRIROME, {}); }));
    e_field_system_test::sSoundsHeard.clear();
  }
  // Walks up against the tile above for `frames` frames.
  std::vector<u16> Bump(u32 frames) {
    etest::Press(KEY_UP);
    for (u32 i = 0; i < frames; i++) MainLoopPass();
    etest::Press(0);
    for (u32 i = 0; i < 30; i++) MainLoopPass();
    return e_field_system_test::sSoundsHeard;
  }
};

TEST_F(WallGym, ASegmentShowsItselfWithItsSoundInsteadOfTheBump) {
  ASSERT_NO_FATAL_FAILURE(Enter(ekit::kWalls[0].x, ekit::kWalls[0].z + 1));
  const std::vector<u16> heard = Bump(20);
  ASSERT_FALSE(heard.empty());
  EXPECT_EQ(heard.front(), 2307);
  EXPECT_EQ(std::count(heard.begin(), heard.end(), 1536), 0);
  EXPECT_EQ(PlayerAvatar_GetZCoord(sFieldSysPtr->playerAvatar), (u32)ekit::kWalls[0].z + 1) << "still blocked";
}

TEST_F(WallGym, AnotherBlockedTileBumps) {
  // The kit's map A has a wall tile at (16, 16) that no segment names.
  ASSERT_NO_FATAL_FAILURE(Enter(16, 17));
  const std::vector<u16> heard = Bump(20);
  ASSERT_FALSE(heard.empty());
  EXPECT_EQ(heard.front(), 1536);
  EXPECT_EQ(std::count(heard.begin(), heard.end(), 2307), 0);
}

// The bump handler as the walk calls it, several bumps in one frame.
TEST_F(WallGym, AShowingSegmentIsQuietAndItsNeighbourStopsIt) {
  ASSERT_NO_FATAL_FAILURE(Enter(14, 9));
  auto bump = [&](const ekit::KitWall &w) {
    e_field_system_test::sSoundsHeard.clear();
    KriromeGymmick_CheckCollision(sFieldSysPtr, w.x, w.z);
    return e_field_system_test::sSoundsHeard;
  };
  EXPECT_EQ(bump(ekit::kWalls[0]), std::vector<u16>{2307});
  EXPECT_EQ(bump(ekit::kWalls[0]), std::vector<u16>{}) << "already showing";
  EXPECT_EQ(bump(ekit::kWalls[1]), std::vector<u16>{2307});
  EXPECT_EQ(bump(ekit::kWalls[0]), std::vector<u16>{2307}) << "its neighbour stopped it";
  // The animations end (six frames at most) and the segments show again.
  for (u32 i = 0; i < 8; i++) MainLoopPass();
  EXPECT_EQ(bump(ekit::kWalls[1]), std::vector<u16>{2307});
}

} // namespace e_krirome_gym_test

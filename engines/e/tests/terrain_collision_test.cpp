// The tile behaviours' predicates: each answers its own numbers only, the
// edge walls of the blocking tiles, and the ROM's flags for surfable water
// and walking encounters.
#include <set>

#include "e/terrain_collision.h"
#include "e_test.h"
#include "ekit.h"

using namespace QZ_NS;

namespace e_terrain_collision_test {

class TileBehaviorTest : public etest::ETest {};

TEST_F(TileBehaviorTest, EachPredicateAnswersItsOwnBehavioursOnly) {
  const struct {
    BOOL (*is)(u8);
    std::set<u32> yes;
  } cases[] = {
      {MetatileBehavior_IsTallGrass, {2}},
      {MetatileBehavior_HasReflectiveSurface, {16, 22, 29, 32, 45}},
      {MetatileBehavior_IsPuddle, {22, 29}},
      {MetatileBehavior_IsIce, {32}},
      {MetatileBehavior_BlocksMovementEastward, {48, 52, 54, 74}},
      {MetatileBehavior_BlocksMovementWestward, {49, 53, 55, 74}},
      {MetatileBehavior_BlocksMovementNorthward, {50, 52, 53, 60, 73}},
      {MetatileBehavior_BlocksMovementSouthward, {51, 54, 55, 61, 73}},
      {MetatileBehavior_IsJumpSouth, {59}},
      {MetatileBehavior_IsBridge, {113, 114, 115}},
      {MetatileBehavior_IsBridgeNotOverWaterOr46, {46, 113, 114}},
      {MetatileBehavior_IsCounter, {128}},
      {MetatileBehavior_IsSnow, {168}},
      {MetatileBehavior_IsSnowFootprints, {168}},
      {MetatileBehavior_LeavesTracks, {169}},
      {TileBehavior_IsBookshelf2, {226}},
      {MetatileBehavior_IsPlainSandOrMud, {0, 33, 164}},
      {MetatileBehavior_IsNone, {255}},
  };
  for (const auto &c : cases)
    for (u32 b = 0; b < 256; b++) EXPECT_EQ(c.is((u8)b) != FALSE, c.yes.count(b) == 1) << b;
  EXPECT_EQ(GetMetatileBehavior_None(), 255);
}

TEST_F(TileBehaviorTest, SurfableWaterAndEncountersComeFromTheRomsFlags) {
  for (u32 b = 0; b < 256; b++) {
    const bool surf = b == ekit::kSurfableBehaviors[0] || b == ekit::kSurfableBehaviors[1];
    const bool walk = b == ekit::kEncounterBehaviors[0] || b == ekit::kEncounterBehaviors[1];
    EXPECT_EQ(MetatileBehavior_IsSurfableWater((u8)b) != FALSE, surf) << b;
    EXPECT_EQ(MetatileBehavior_IsSurfableWater_thunk((u8)b) != FALSE, surf) << b;
    EXPECT_EQ(MetatileBehavior_CanGenerateWalkingEncounters((u8)b) != FALSE, walk) << b;
  }
}

} // namespace e_terrain_collision_test

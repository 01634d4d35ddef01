// The movement types on building B's open floor: wanderers stay in their
// range and take steps only where the way is free, a looker with one
// direction keeps it, a fixed facer turns once, a spinner turns a quarter
// at a time, a pacer walks to its range's edge and back, a route walker
// goes round its four legs; a missing list leaves the facing as it is and a
// leg past the fourth wraps to the first.
#include "f/map_object_model_effects.h"
#include "f/movement_types.h"

#include <set>
#include <utility>

#include "hw/sim_hw.h"

#include "f/field_effect_manager.h"
#include "f/heap.h"
#include "f/map_object.h"
#include "f/math_util.h"
#include "f/overworld_anim_manager.h"
#include "f/port.h"
#include "f/services.h"

#include "map_object_fixture.h"

using namespace QZ_NS;
using ftest::gAsserts;

namespace f_movement_types_test {

using Path = std::vector<std::pair<s32, s32>>;

class MovementTypes : public ftest::MapObjectTest {
 protected:
  MapObject *Add(u16 movementType, s32 x, s32 z, s32 dir, s16 range, u16 trainerType = 0) {
    ObjectEvent e = Event((u16)(10 + man_->objectCount), (u16)x, (u16)z);
    e.movementType = movementType, e.initialDir = (s16)dir, e.trainerType = trainerType;
    e.movementRangeX = e.movementRangeZ = range;
    MapObject *o = MapObjectMan_AddMapObjectFromHeader(man_, &e, fkit::kMapB);
    MapObject_SetHeightCalculationDisabled(o, TRUE);
    return o;
  }
  // The tiles it stood on over n frames, and how often its facing changed.
  std::vector<std::pair<s32, s32>> Run(MapObject *o, u32 n, u32 *turns = nullptr) {
    std::vector<std::pair<s32, s32>> path = {{MapObject_GetX(o), MapObject_GetZ(o)}};
    s32 facing = MapObject_GetFacingDir(o);
    for (u32 f = 0; f < n; f++) {
      Frame();
      const std::pair<s32, s32> at = {MapObject_GetX(o), MapObject_GetZ(o)};
      if (at != path.back()) path.push_back(at);
      if (turns && MapObject_GetFacingDir(o) != facing) ++*turns, facing = MapObject_GetFacingDir(o);
    }
    return path;
  }
};

TEST_F(MovementTypes, AWandererStaysInItsRangeAndOneOfRangeZeroOnlyTurns) {
  LCRNG_SetSeed(7);
  MapObject *wanderer = Add(3, 15, 15, 1, 2);
  MapObject *still = Add(3, 10, 10, 1, 0);
  u32 turns = 0;
  const auto path = Run(wanderer, 900);
  const auto stays = Run(still, 0);
  std::set<std::pair<s32, s32>> seen(path.begin(), path.end());
  EXPECT_GT(seen.size(), 3u);
  for (const auto &[x, z] : path) {
    EXPECT_LE(std::abs(x - 15), 2);
    EXPECT_LE(std::abs(z - 15), 2);
  }
  // One tile a step: each new tile beside the last.
  for (size_t i = 1; i < path.size(); i++)
    EXPECT_EQ(std::abs(path[i].first - path[i - 1].first) + std::abs(path[i].second - path[i - 1].second), 1);
  Run(still, 900, &turns);
  EXPECT_EQ(MapObject_GetX(still), 10);
  EXPECT_EQ(MapObject_GetZ(still), 10);
  EXPECT_GT(turns, 0u);
  EXPECT_EQ(stays.size(), 1u);
  EXPECT_EQ(gAsserts, 0u);
}

TEST_F(MovementTypes, LookersAndFacersAndSpinnersTurnAsTheirListsSay) {
  MapObject *looker = Add(6, 5, 5, 1, 0);   // list 1: north only
  MapObject *facer = Add(15, 8, 5, 0, 0);   // south
  MapObject *spinner = Add(18, 11, 5, 0, 0);  // clockwise: north, east, south, west
  Frame();
  EXPECT_EQ(MapObject_GetFacingDir(facer), 1);
  std::vector<s32> spins = {MapObject_GetFacingDir(spinner)};
  for (u32 f = 0; f < 200; f++) {
    Frame();
    if (MapObject_GetFacingDir(spinner) != spins.back()) spins.push_back(MapObject_GetFacingDir(spinner));
  }
  EXPECT_EQ(MapObject_GetFacingDir(looker), 0);
  EXPECT_EQ(MapObject_GetFacingDir(facer), 1);
  ASSERT_GE(spins.size(), 5u);
  EXPECT_EQ(std::vector<s32>(spins.begin(), spins.begin() + 5), (std::vector<s32>{0, 3, 1, 2, 0}));
  EXPECT_EQ(gAsserts, 0u);
}

TEST_F(MovementTypes, APacerWalksToItsRangesEdgeAndBackAndOneOfRangeZeroWalksOnTheSpot) {
  MapObject *pacer = Add(20, 15, 20, 3, 2);  // east
  const auto path = Run(pacer, 200);
  ASSERT_GE(path.size(), 9u);
  const std::vector<std::pair<s32, s32>> expected = {{15, 20}, {16, 20}, {17, 20}, {16, 20}, {15, 20},
                                                     {16, 20}, {17, 20}, {16, 20}, {15, 20}};
  EXPECT_EQ(Path(path.begin(), path.begin() + 9), expected);
  MapObject *still = Add(20, 5, 25, 3, 0);
  u32 turns = 0;
  EXPECT_EQ(Run(still, 100, &turns).size(), 1u);
  EXPECT_GT(turns, 0u);
}

TEST_F(MovementTypes, ARouteWalkerGoesRoundItsFourLegsAndALegPastTheFourthWrapsToTheFirst) {
  // List 14: west to the range's edge, north to it, east back to the
  // column, south back to the start.
  MapObject *walker = Add(21, 20, 20, 2, 2);
  const auto path = Run(walker, 300);
  const std::vector<std::pair<s32, s32>> lap = {{20, 20}, {19, 20}, {18, 20}, {18, 19}, {18, 18},
                                                {19, 18}, {20, 18}, {20, 19}, {20, 20}, {19, 20}};
  ASSERT_GE(path.size(), lap.size());
  EXPECT_EQ(Path(path.begin(), path.begin() + lap.size()), lap);

  // On the last leg (south) at the range's south edge off its start: the
  // next leg would be a fifth; it wraps to the first (west).
  MapObject *off = Add(21, 10, 25, 2, 1);
  MapObject_SetZ(off, 26);
  MapObject_UpdateCoords(off);
  u8 *work = (u8 *)MapObject_GetMovementTypeData(off);
  work[1] = 3;
  Frame();
  EXPECT_EQ(work[1], 0);
  EXPECT_EQ(MapObject_GetMovingDir(off), 2);
  EXPECT_EQ(gAsserts, 0u);
}

TEST_F(MovementTypes, AMissingDirectionListLeavesTheFacingAsItIs) {
  MapObject *looker = Add(2, 5, 20, 3, 0);
  MovementType_LookAroundInit(looker, 99);
  MapObject *walker = Add(21, 10, 20, 3, 2);
  MovementType_RouteInit(walker, 2, 0, 99);
  for (u32 f = 0; f < 120; f++) Frame();
  EXPECT_EQ(MapObject_GetFacingDir(looker), 3);
  EXPECT_EQ(MapObject_GetFacingDir(walker), 3);
  EXPECT_EQ(MapObject_GetX(walker), 10);
  EXPECT_GT(gAsserts, 0u);
}

}  // namespace f_movement_types_test

namespace f_movement_types_test {

// A hidden trainer's cover is made once its type moves; revealed, the
// cover is finished and its slot may go to a later effect, which the
// trainer's delete then leaves alone.
TEST_F(MovementTypes, AHiddenTrainersDeleteLeavesALaterEffectInItsCoversSlot) {
  FieldEffectManager *manager = FieldEffectManager_New(fieldSystem_, FIELD_EFFECT_RENDERER_SLOTS, HEAP_FIELD);
  ASSERT_NE(manager, nullptr);
  FieldEffectManager_InitAnimManagerList(manager, 2);
  UseKitFile(PathOf(fkit::kFieldEffectArchive).c_str());
  FieldEffectManager_InitRenderer(manager, TRAINER_COVER_RENDERER_KIND);
  OverworldAnimManagerList *effects = manager->animManagers;
  fieldSystem_->fieldEffMan = manager;
  MapObject *hidden = Add(51, 8, 8, 1, 0, 10);
  Frame();
  OverworldAnimManager *cover = HiddenTrainer_GetCoverManager(hidden);
  ASSERT_NE(cover, nullptr);
  EXPECT_EQ(effects->activeCount, 1);
  // The reveal: the cover finished, the trainer revealed.
  OverworldAnimManager_Finish(cover);
  HiddenTrainer_SetRevealed(hidden);
  EXPECT_EQ(HiddenTrainer_GetCoverManager(hidden), nullptr);
  OverworldAnimManager *later = ov5_021F3D90(Add(0, 9, 9, 1, 0), 0);
  ASSERT_EQ(later, cover);  // the same slot
  Frame();
  EXPECT_EQ(HiddenTrainer_GetCoverManager(hidden), nullptr);
  MapObject_Delete(hidden);
  EXPECT_TRUE(OverworldAnimManager_IsActive(later));
  EXPECT_EQ(effects->activeCount, 1);
  FieldEffectManager_Free(manager);
  fieldSystem_->fieldEffMan = nullptr;
}

TEST_F(MovementTypes, AWallFollowerKeepsItsLeftHandOnTheWallRoundTheCorner) {
  MapObject *walker = Add(63, 1, 5, 0, 10);  // north, the west wall on its left
  const auto path = Run(walker, 120);
  ASSERT_GE(path.size(), 7u);
  const Path expected = {{1, 5}, {1, 4}, {1, 3}, {1, 2}, {1, 1}, {2, 1}, {3, 1}};
  EXPECT_EQ(Path(path.begin(), path.begin() + 7), expected);
}

TEST(ConsoleAddresses, NullIsZeroAndTheMainBlockGoesThereAndBack) {
  EXPECT_EQ(PortKovat_VqhAddr(nullptr), 0u);
  EXPECT_EQ(PortKovat_HostAddr(0), nullptr);
  for (u32 offset : {0u, 4u, 0x123456u, 0x7FFFFFu}) {
    void *p = s_HW_MAIN_MEM + offset;
    EXPECT_EQ(PortKovat_VqhAddr(p), 0x02000000u + offset);
    EXPECT_EQ(PortKovat_HostAddr(0x02000000u + offset), p);
  }
}

}  // namespace f_movement_types_test

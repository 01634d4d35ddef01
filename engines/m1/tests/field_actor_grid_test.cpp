// The route check of an actor's step over a small block of ground: walk
// areas, solid tiles and edge walls, the height limit, other actors in and
// between their tiles, the map's end; footprints, directions and nearness;
// the movement process that puts actors on that ground and reads its tiles.
#include <vector>

#include "creature_test.h"
#include "m1_map_test.h"
#include "romfix/kitfix.h"
#include "romfix/mapfix.h"
#include "m1/actor_terrain_effect.h"
#include "m1/field_actor.h"
#include "m1/field_actor_grid.h"
#include "m1/field_chunk.h"
#include "m1/field_g3d_mapper.h"
#include "m1/map_matrix.h"
#include "m1kit.h"

using namespace QZ_NS;

namespace m1_field_actor_grid_test {

using m1test::ActorGridTest;
constexpr FX_fx32 kTile = 16 * 4096;

TEST_F(ActorGridTest, AStepsBitsComeFromEachOfItsFiveChecks) {
  // Directions are 0 up, 1 down, 2 left, 3 right. y is the actor's height with 4096 to a unit: the
  // ground at (7, 5) is 0x10000, or 16 units. Standing 0x13FFF below it passes and 0x14000,
  // exactly 20 units, sets ROUTE_HEIGHT, so the limit itself already blocks.
  struct Case {
    const char *name;
    s32 fromX, fromZ, dir;
    FX_fx32 y;
    u32 bits;
  } cases[] = {
      {"onto level ground", 3, 3, 3, 0, 0},
      {"onto a solid tile", 4, 5, 3, 0, ROUTE_MAP_BLOCKED},
      {"onto an invalid class", 10, 5, 2, 0, ROUTE_MAP_BLOCKED},
      {"up off a wall on the upper edge", 6, 5, 0, 0, ROUTE_MAP_BLOCKED},
      {"down onto a wall on the upper edge", 6, 4, 1, 0, ROUTE_MAP_BLOCKED},
      {"left off a wall on the upper edge", 6, 5, 2, 0, ROUTE_MAP_BLOCKED},
      {"up onto a wall on the upper edge", 6, 6, 0, 0, 0},
      {"ground 16 units up", 7, 6, 0, 0, 0},
      {"ground 24 units up", 8, 6, 0, 0, ROUTE_HEIGHT},
      {"19.99 units below the ground", 7, 6, 0, 0x10000 - 0x13FFF, 0},
      {"20.0 units below the ground", 7, 6, 0, 0x10000 - 0x14000, ROUTE_HEIGHT},
      {"off the map", 0, 0, 2, 0, ROUTE_MAP_BLOCKED | ROUTE_HEIGHT | ROUTE_OUT_OF_MAP},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    FldActor *a = Stand(0, c.fromX, c.fromZ);
    a->wpos.y = c.y;
    u32 tile = 0;
    // The lookup may fail only for the case that starts at x 0; tile then keeps its 0. For the
    // others a failure would mean that the block of ground is not what the table expects.
    ASSERT_TRUE(GetTileTypeAtPosByActor(a, &a->wpos, &tile) || c.fromX == 0);
    // The tile underfoot is cached by hand because no movement process has run for this actor. The
    // cases that step off a wall depend on the tile being left, not just on the one ahead.
    SetCachedTileUnderActor(a, tile);
    EXPECT_EQ(ActorRouteCollCheckOneTileInDir(a, c.dir), c.bits);
    // Gives slot 0 back, as the next case stands its actor in the same slot.
    FldAct_Reset(a);
  }
}

TEST_F(ActorGridTest, WalkAreasAndMapAttributesOff) {
  FldActor *a = Stand(0, 3, 3);
  // A width of 0 allows only the default column, x 3, while the height is still unlimited.
  a->walkWidth = 0;
  EXPECT_EQ(ActorRouteCollCheckOneTileInDir(a, 3), (u32)ROUTE_OUTSIDE_WALK_AREA);
  EXPECT_EQ(ActorRouteCollCheckOneTileInDir(a, 1), 0u) << "its column stays open";
  a->walkHeight = 1;
  // With a height of 1 round the default z 3, rows 2 to 4 are open: row 5 is refused and row 2
  // accepted.
  EXPECT_EQ(ActorRouteCollCheck(a, 3, 0, 5, 1), (u32)ROUTE_OUTSIDE_WALK_AREA);
  EXPECT_EQ(ActorRouteCollCheck(a, 3, 0, 2, 0), 0u);
  // -1 lifts both limits, so the bit found below can only come from the switched-off map
  // attributes. Without them even level ground counts as blocked.
  a->walkWidth = a->walkHeight = -1;
  FldAct_SetMapAttrDisabled(a, TRUE);
  EXPECT_EQ(ActorRouteCollCheckOneTileInDir(a, 3), (u32)ROUTE_MAP_BLOCKED);
}

TEST_F(ActorGridTest, AnActorMidStepHoldsBothTilesOthersOnlyTheirLevel) {
  FldActor *walker = Stand(1, 10, 10, 2);
  // The step moves the current grid position at once and keeps the tile being left as the initial
  // one. The route check looks at both until the step is over.
  FldAct_StepGPosInDir(walker, 3);  // from (10, 10) to (11, 10)
  EXPECT_EQ(FldAct_GetInitGPosX(walker), 10);
  EXPECT_EQ(GetGPosX(walker), 11);
  FldActor *a = Stand(0, 10, 11);
  EXPECT_EQ(ActorRouteCollCheckOneTileInDir(a, 0), (u32)ROUTE_ACTOR) << "the tile being left";
  SetActorGPos(a, 11, 0, 11, 0);
  EXPECT_EQ(ActorRouteCollCheckOneTileInDir(a, 0), (u32)ROUTE_ACTOR) << "the tile being entered";
  // One level up does not collide; collision off is passed through.
  walker->currentGrid[1] = walker->initialGrid[1] = 1;
  // Both grid positions were raised to level 1, because either one left at level 0 could still
  // collide.
  EXPECT_EQ(ActorRouteCollCheckOneTileInDir(a, 0), 0u);
  // Back on level 0, so that the next result depends on the collision switch alone.
  walker->currentGrid[1] = walker->initialGrid[1] = 0;
  SetActorCollisionEnabled(walker, FALSE);
  EXPECT_EQ(ActorRouteCollCheckOneTileInDir(a, 0), 0u);
  // A step onto no ground takes level 0.
  FldActor *edge = Stand(2, 0, 3, 3);
  // A level that can be recognised: the step goes from x 0 to -1, where there is no ground, so the
  // 4 must move to the initial position while the current one becomes 0.
  edge->currentGrid[1] = 4;
  FldAct_StepGPosInDir(edge, 2);
  EXPECT_EQ(FldAct_GetGPosY(edge), 0);
  EXPECT_EQ(FldAct_GetInitGPosY(edge), 4);
}

TEST_F(ActorGridTest, RectanglesFootprintsDirectionsAndNearness) {
  FldActor *big = Stand(0, 4, 8);
  // The footprint grows right and up from the actor's own tile: width 2 covers x 4 and 5, height 3
  // covers z 8 - 2 = 6 up to 8.
  big->collisionWidth = 2;
  big->collisionHeight = 3;  // x 4-5, z 6-8
  for (auto [x, z, covered] : {std::tuple{4, 8, true}, {5, 6, true}, {6, 8, false}, {4, 9, false}, {4, 5, false}})
    EXPECT_EQ(CheckActorVolumeOverGPos(big, x, z, FALSE) != FALSE, covered) << x << "," << z;
  // The small range lies wholly within the wide one, so the overlap must be found whichever comes
  // first. The third starts at 11, just past the end at 10, and touching ends do not overlap.
  const FldCollRect wide = {0, 0, 10, 0}, inside = {3, 0, 4, 0}, apart = {11, 0, 12, 0};
  EXPECT_TRUE(IsCollRectOverlap(&wide, &inside));
  EXPECT_TRUE(IsCollRectOverlap(&inside, &wide));
  EXPECT_FALSE(IsCollRectOverlap(&wide, &apart));
  // Equal positions give down. A difference in x decides before one in z: from (5, 5) to (4, 9)
  // the answer is left, though z differs by more.
  EXPECT_EQ(GetDirFromPosToPos(5, 5, 5, 5), 1);
  EXPECT_EQ(GetDirFromPosToPos(5, 5, 4, 9), 2);
  EXPECT_EQ(GetDirFromPosToPos(5, 5, 5, 4), 0);
  EXPECT_EQ(GetInverseDirection(2), 3);
  // A quarter turn from up, by the kit's angles.
  EXPECT_EQ(RotateDirByAngle(0, 0x4000), 2);
  EXPECT_EQ(RotateDirByAngle(1, 0x8000), 0);
  VEC_Vec v = {0, 0, 0};
  // 9 is no grid direction, so the vector must stay as it is.
  ExpandVecInGridDir(9, &v, 100);
  EXPECT_EQ(v.x | v.z, 0);
  ExpandVecInGridDir(0, &v, 100);
  EXPECT_EQ(v.z, -100);

  FldActor *player = Stand(1, 40, 40, FLDACT_PLAYER_ID);
  struct Case {
    // dx is the player's column minus the actor's. The window is not symmetric: with the actor at
    // 40, the player is near from column 22 to 57, so 18 to the right is too far but 18 to the
    // left is not.
    s32 dx;
    bool near;
  } cases[] = {{17, true}, {18, false}, {-18, true}, {-19, false}};
  FldActor *a = Stand(2, 40, 40, 7);
  for (const Case &c : cases) {
    SetActorGPos(player, 40 + c.dx, 0, 40, 0);
    EXPECT_EQ(FldAct_IsNearPlayer(a) != FALSE, c.near) << c.dx;
  }
  // With no player among the actors the answer is false.
  FldAct_Reset(player);
  EXPECT_FALSE(FldAct_IsNearPlayer(a));
}

TEST_F(ActorGridTest, AnActorWaitsForItsGroundThenStandsOnItAndReadsItsTiles) {
  FldActor *a = Stand(0, 7, 5);
  a->moveFlags |= FLDACT_MV_TERRAIN_REFRESH | FLDACT_MV_HEIGHT_REFRESH;
  EXPECT_FALSE(FldAct_CanRunMoveProc(a)) << "the ground is not read yet";
  FldAct_SetHeightCalcDisabled(a, TRUE);
  FldAct_SetMapAttrDisabled(a, TRUE);
  EXPECT_TRUE(FldAct_CanRunMoveProc(a)) << "an actor that reads no ground does not wait";
  // Both switches are cleared again, so the pass below comes from the movement code alone and not
  // from skipping the ground.
  a->status &= ~(FLDACT_NO_HEIGHT | FLDACT_NO_ATTR);
  a->moveCode = MOVE_CODE_FOLLOW_B;
  EXPECT_TRUE(FldAct_CanRunMoveProc(a));
  a->moveCode = 0;

  // Off the map the flags stay; on it the first frame puts it on the ground.
  FldActor *off = Stand(1, -3, 5, 2);
  off->moveFlags |= FLDACT_MV_TERRAIN_REFRESH | FLDACT_MV_HEIGHT_REFRESH;
  // At x -3 there is no ground to read, so the refresh flags must stay set for a later frame to
  // try again.
  FldAct_UpdateMoveProcGrid(off);
  EXPECT_EQ(off->moveFlags & (FLDACT_MV_TERRAIN_REFRESH | FLDACT_MV_HEIGHT_REFRESH),
            (u32)(FLDACT_MV_TERRAIN_REFRESH | FLDACT_MV_HEIGHT_REFRESH));
  // The ground at (7, 5) is 16 units high, which gives y 0x10000 and grid level 1. The refresh
  // flags go down with this, and the actor may run its movement.
  FldAct_UpdateMoveProcGrid(a);
  EXPECT_EQ(a->wpos.y, 0x10000);
  EXPECT_EQ(FldAct_GetGPosY(a), 1);
  EXPECT_EQ(a->moveFlags & (FLDACT_MV_TERRAIN_REFRESH | FLDACT_MV_HEIGHT_REFRESH | FLDACT_MV_START), 0u);
  EXPECT_TRUE(FldAct_CanRunMoveProc(a));
  // A rail actor keeps its height.
  a->status |= FLDACT_RAIL;
  // A height unlike the ground's 0x10000, so any recalculation would show.
  a->wpos.y = 5;
  EXPECT_FALSE(CheckRecalcActorY(a));
  EXPECT_EQ(a->wpos.y, 5);
}

TEST_F(ActorGridTest, SplashSandAndShadowFollowTheTilesOfASteppingActor) {
  FldActSys_InitDraw(sys_, nullptr);
  FldActor *a = Stand(0, 2, 7);
  FldAct_SetDrawCreated(a);
  // The shadow flag only follows the ground for a model with this byte set; the end of the test
  // clears it and finds the flag unchanged.
  a->mdlInfo.bytes[NPC_MDL_HAS_SHADOW] = 1;
  // Each row is the column reached and what is expected there. The splash ends at x 5, where the
  // actor sinks by 4 units and its shadow is still hidden; x 6 undoes both.
  struct Step {
    s32 x;
    bool splashed, shadowHidden;
    FX_fx32 sink;
  } steps[] = {{3, true, true, 0}, {4, true, true, 0}, {5, false, true, -4 * 4096}, {6, false, false, 0}};
  for (const Step &s : steps) {
    SCOPED_TRACE(s.x);
    FldAct_StepGPosInDir(a, 3);
    ASSERT_EQ(GetGPosX(a), s.x);
    SetActorGPos(a, s.x, 0, 7, 3);
    // Marks the step as finished instead of starting, so one call of the process handles the
    // arrival. The process must then clear both flags itself.
    a->moveFlags &= ~FLDACT_MV_START;
    a->moveFlags |= FLDACT_MV_END;
    FldAct_UpdateMoveProcGrid(a);
    EXPECT_EQ(FldAct_IsSplashed(a) != FALSE, s.splashed);
    EXPECT_EQ((a->moveFlags & FLDACT_MV_SHADOW_HIDDEN) != 0, s.shadowHidden);
    EXPECT_EQ(a->attrDrawOffset.y, s.sink);
    EXPECT_EQ(a->moveFlags & (FLDACT_MV_END | FLDACT_MV_START), 0u);
  }
  // Without the model's shadow byte nothing changes on either ground.
  a->mdlInfo.bytes[NPC_MDL_HAS_SHADOW] = 0;
  // The actor still stands at x 6, the tile that gave the shadow back above, so only the missing
  // byte can keep the flag set.
  a->moveFlags |= FLDACT_MV_SHADOW_HIDDEN | FLDACT_MV_END;
  FldAct_UpdateMoveProcGrid(a);
  EXPECT_TRUE(a->moveFlags & FLDACT_MV_SHADOW_HIDDEN);
}

TEST_F(ActorGridTest, GrassKindsBySeason) {
  struct Case {
    // Season 3 changes class 7 from kind 1 to 5 and class 5 from 0 to 4, while class 6 gives 1 in
    // it. Classes 4 and 300 give kind 0.
    u32 tileClass, season, kind;
  } cases[] = {{33, 0, 6}, {34, 3, 7}, {7, 3, 5}, {7, 2, 1}, {5, 3, 4}, {5, 1, 0},
               {6, 3, 1}, {8, 0, 2}, {9, 0, 3}, {4, 0, 0}, {300, 3, 0}};
  for (const Case &c : cases)
    EXPECT_EQ(ActorTerrainEffect_GetGrassKind(c.tileClass, c.season), c.kind) << c.tileClass << " " << c.season;
}

}  // namespace m1_field_actor_grid_test

// A map object's frame over building B's floor: a tile the store doesn't
// hold stays pending and holds the object still, the height too (the
// simple ground has none without streamed land data) unless its
// calculation is off; a stopped manager runs nobody. The collision a step
// asks: range, walls, unknown tiles, the behaviours that block one way,
// objects standing on or leaving a tile, levels apart; the direction and
// position arithmetic and the ground kinds under bridges.
#include "f/map_object.h"
#include "f/tile_behavior.h"

#include "map_object_fixture.h"

using namespace QZ_NS;
using ftest::gAsserts;

namespace f_map_object_move_test {

class MapObjectMove : public ftest::MapObjectTest {
 protected:
  MapObject *Add(s32 x, s32 z, u32 movementType = 0) {
    return MapObjectMan_AddMapObject(man_, x, z, 1, 3, movementType, fkit::kMapB);
  }
  u16 *Floor() { return (u16 *)TerrainAttributes_Get(0, (const TerrainAttributes *)fieldSystem_->terrainAttributes); }
};

TEST_F(MapObjectMove, PendingTilesAndHeightsHoldAnObjectStillUntilTheTerrainAnswers) {
  MapObject *inside = Add(5, 5), *outside = Add(40, 5), *follower = Add(41, 5, 50), *offGrid = Add(42, 5);
  MapObject_SetOffGrid(offGrid, TRUE);
  Frame();
  // Building B's store knows (5, 5); nothing is streamed, so no height.
  EXPECT_FALSE(MapObject_CheckStatusFlag(inside, MAP_OBJ_STATUS_TILE_PENDING));
  EXPECT_TRUE(MapObject_CheckStatusFlag(inside, MAP_OBJ_STATUS_HEIGHT_PENDING));
  EXPECT_TRUE(MapObject_CheckStatusFlag(outside, MAP_OBJ_STATUS_TILE_PENDING));
  EXPECT_EQ(outside->currTileBehavior, (u16)TILE_BEHAVIOR_NULL);
  EXPECT_FALSE(MapObject_CheckStatusFlag(inside, MAP_OBJ_STATUS_START_MOVEMENT));  // its placement ran
  EXPECT_FALSE(MapObject_CanRunMovementType(inside));
  EXPECT_FALSE(MapObject_CanRunMovementType(outside));
  EXPECT_TRUE(MapObject_CanRunMovementType(follower));  // type 50 moves regardless
  EXPECT_FALSE(MapObject_CanRunMovementType(offGrid));  // its height still holds it
  for (MapObject *o : {inside, outside, offGrid}) MapObject_SetHeightCalculationDisabled(o, TRUE);
  Frame();
  EXPECT_FALSE(MapObject_CheckStatusFlag(inside, MAP_OBJ_STATUS_HEIGHT_PENDING));
  EXPECT_TRUE(MapObject_CanRunMovementType(inside));
  EXPECT_FALSE(MapObject_CanRunMovementType(outside));  // the tile holds it
  EXPECT_TRUE(MapObject_CheckStatusFlag(offGrid, MAP_OBJ_STATUS_TILE_PENDING));
  EXPECT_TRUE(MapObject_CanRunMovementType(offGrid));  // off the grid: pending, not held
  // A moving object is never held.
  MapObject_SetMoving(outside);
  EXPECT_TRUE(MapObject_CanRunMovementType(outside));
  // A stopped manager runs nobody: the new tile is not even looked at.
  MapObjectMan_StopAllMovement(man_);
  MapObject_SetPosDirFromCoords(outside, 6, 0, 6, 0);
  Frame();
  EXPECT_TRUE(MapObject_CheckStatusFlag(outside, MAP_OBJ_STATUS_TILE_PENDING | MAP_OBJ_STATUS_START_MOVEMENT));
  MapObjectMan_StartAllMovement(man_);
  Frame();
  EXPECT_FALSE(MapObject_CheckStatusFlag(outside, MAP_OBJ_STATUS_TILE_PENDING));
  EXPECT_EQ(outside->currTileBehavior, 0x15);
  EXPECT_EQ(outside->prevTileBehavior, 0x15);
  EXPECT_EQ(gAsserts, 0u);
}

TEST_F(MapObjectMove, TheCollisionAStepAsks) {
  Floor()[5 * 32 + 8] = 0x30;   // (8, 5) blocks eastward
  Floor()[5 * 32 + 10] = 0x31;  // (10, 5) blocks westward
  MapObject *me = Add(5, 5);
  MapObject_SetMovementRangeX(me, -1);  // an add by values has ranges 0
  MapObject_SetMovementRangeZ(me, -1);
  MapObject_SetTileBehaviors(me);
  EXPECT_EQ(MapObject_CheckCollisionInDir(me, 3), 0u);
  EXPECT_EQ(MapObject_GetTileBehaviorFromDir(me, 1), 0u);
  const struct {
    s32 x, z, dir;
    u32 bits;
  } steps[] = {
      {1, 5, 2, 0},                   // free
      {0, 5, 2, COLLISION_TERRAIN},   // the wall's collision bit
      {32, 5, 3, COLLISION_TERRAIN},  // past the cell: an unknown tile
      {6, 6, 1, 0},                   // water blocks no one here
  };
  for (const auto &s : steps) EXPECT_EQ(MapObject_CheckCollision(me, s.x, 0, s.z, s.dir), s.bits) << s.x << "," << s.z;
  // Leaving (8, 5) eastward, entering (10, 5) from the west, are blocked.
  MapObject_SetPosDirFromCoords(me, 8, 0, 5, 3);
  MapObject_SetTileBehaviors(me);
  EXPECT_EQ(MapObject_CheckCollisionInDir(me, 3), (u32)COLLISION_TERRAIN);
  EXPECT_EQ(MapObject_CheckCollisionInDir(me, 2), 0u);
  MapObject_SetPosDirFromCoords(me, 9, 0, 5, 3);
  MapObject_SetTileBehaviors(me);
  EXPECT_EQ(MapObject_CheckCollisionInDir(me, 3), (u32)COLLISION_TERRAIN);
  // Range: -1 never, 0 every step along that axis.
  MapObject_SetXInitial(me, 9);
  MapObject_SetMovementRangeX(me, 0);
  EXPECT_EQ(MapObject_CheckCollisionInDir(me, 2), (u32)(COLLISION_OUT_OF_RANGE | COLLISION_TERRAIN));  // and (8, 5)
  EXPECT_EQ(MapObject_CheckCollisionInDir(me, 1), 0u);
  MapObject_SetMovementRangeX(me, 1);
  EXPECT_FALSE(MapObject_IsOutOfRange(me, 8, 99, 5));
  EXPECT_TRUE(MapObject_IsOutOfRange(me, 7, 0, 5));
  // Objects: standing on it or just leaving it, within two levels.
  MapObject *other = Add(9, 7);
  EXPECT_EQ(MapObject_CheckCollisionInDir(me, 1), 0u);
  MapObject_StepDir(other, 1);  // (9, 8), leaving (9, 7)
  EXPECT_EQ(MapObject_CheckCollision(me, 9, 0, 7, 1), (u32)COLLISION_OBJECT);
  EXPECT_EQ(MapObject_CheckCollision(me, 9, 1, 8, 1), (u32)COLLISION_OBJECT);
  EXPECT_EQ(MapObject_CheckCollision(me, 9, 2, 8, 1), 0u);
  EXPECT_EQ(MapObject_CheckCollision(me, 9, -2, 8, 1), 0u);
  MapObject_SetCollisionEnabled(other, FALSE);
  EXPECT_EQ(MapObject_CheckCollision(me, 9, 0, 8, 1), 0u);
  // Off the grid, tiles block nothing.
  MapObject_SetOffGrid(me, TRUE);
  EXPECT_FALSE(MapObject_IsTileBlocked(me, 32, 5, 3));
}

TEST_F(MapObjectMove, DirectionsPositionsAndTheGroundUnderBridges) {
  const struct {
    s32 x1, z1, x2, z2, dir;
  } between[] = {{5, 5, 5, 5, 1}, {5, 5, 4, 6, 2}, {5, 5, 6, 4, 3}, {5, 5, 5, 4, 0}, {5, 5, 5, 9, 1}};
  for (const auto &b : between) EXPECT_EQ(GetDirectionBetweenPoints(b.x1, b.z1, b.x2, b.z2), b.dir);
  const s32 dx[] = {0, 0, -1, 1}, dz[] = {-1, 1, 0, 0}, opposite[] = {1, 0, 3, 2};
  for (s32 d = 0; d < 4; d++) {
    EXPECT_EQ(MapObject_GetDxFromDir(d), dx[d]);
    EXPECT_EQ(MapObject_GetDzFromDir(d), dz[d]);
    EXPECT_EQ(Direction_GetOpposite(d), opposite[d]);
  }
  MapObject *o = Add(5, 5);
  const VEC_Vec start = *MapObject_GetPos(o);
  MapObject_MovePosInDir(o, 4, 0x1000);
  EXPECT_EQ(MapObject_GetPos(o)->x, start.x);
  EXPECT_EQ(MapObject_GetPos(o)->z, start.z);
  MapObject_MovePosInDir(o, 0, 0x1000);
  MapObject_MovePosInDir(o, 3, 0x2000);
  EXPECT_EQ(MapObject_GetPos(o)->z, start.z - 0x1000);
  EXPECT_EQ(MapObject_GetPos(o)->x, start.x + 0x2000);
  VEC_Vec at = {0, 77, 0};
  VecFx32_SetPosFromMapCoords(-1, 3, &at);
  EXPECT_EQ(at.x, -0x8000);
  EXPECT_EQ(at.y, 77);
  EXPECT_EQ(at.z, 0x38000);
  // No ground without streamed land data: the position stays.
  EXPECT_FALSE(MapObject_RecalculatePositionHeight(fieldSystem_, &at));
  EXPECT_EQ(at.y, 77);
  // A bridge over water is water below it and dry on it.
  EXPECT_TRUE(MapObject_IsOnWater(o, 0x73));
  EXPECT_TRUE(MapObject_IsOnWater(o, 0x15));
  EXPECT_TRUE(MapObject_IsOnSand(o, 0x74));
  EXPECT_FALSE(MapObject_IsOnElevatedBridge(o, 0x73));
  MapObject_SetElevatedBridgeStatus(o, TRUE);
  EXPECT_FALSE(MapObject_IsOnWater(o, 0x73));
  EXPECT_TRUE(MapObject_IsOnWater(o, 0x15));
  EXPECT_FALSE(MapObject_IsOnSand(o, 0x74));
  EXPECT_TRUE(MapObject_IsOnElevatedBridge(o, 0x73));
  EXPECT_TRUE(MapObject_IsOnBikeBridgeNorthSouth(o, 0x76));
  EXPECT_FALSE(MapObject_IsOnBikeBridgeEastWest(o, 0x76));
  EXPECT_TRUE(MapObject_IsOnShallowSnow(o, 0xA8));
}

}  // namespace f_map_object_move_test

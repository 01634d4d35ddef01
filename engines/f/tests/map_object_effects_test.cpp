// The ground's effects on an object walking building B's floor by its own
// movement actions: onto a bridge and off it, through shallow water (one
// ripple, cleared on leaving and by a jump), sinking into snow and mud
// (not with the no-sinking bit), and nothing at all while the object has
// no graphics.
#include "f/map_object.h"
#include "f/movement_action.h"

#include "map_object_fixture.h"

using namespace QZ_NS;
using ftest::gAsserts;

namespace f_map_object_effects_test {

class GroundEffects : public ftest::MapObjectTest {
 protected:
  void SetUp() override {
    MapObjectTest::SetUp();
    u16 *floor = (u16 *)TerrainAttributes_Get(0, (const TerrainAttributes *)fieldSystem_->terrainAttributes);
    const struct {
      s32 x;
      u16 behavior;
    } row[] = {{11, 0x70}, {12, 0x73}, {13, 0}, {14, 0x17}, {15, 0x17}, {16, 0}, {17, 0xA1}, {18, 0xA5}, {19, 0}};
    for (const auto &t : row) floor[10 * 32 + t.x] = t.behavior;
    object_ = MapObjectMan_AddMapObject(man_, 10, 10, 3, MAP_OBJ_GFX_INVISIBLE, 0, fkit::kMapB);
    MapObject_SetHeightCalculationDisabled(object_, TRUE);
  }
  // One walk east, run to its end.
  void WalkEast(u32 code = MOVEMENT_ACTION_WALK_NORMAL_NORTH + 3) {
    LocalMapObj_SetAnimationCode(object_, code);
    for (u32 f = 0; f < 40 && !LocalMapObj_CheckAnimationFinished(object_); f++) Frame();
    LocalMapObj_EndAnimation(object_);
  }
  FX_fx32 Sunk() {
    VEC_Vec v;
    MapObject_GetSpriteTerrainOffset(object_, &v);
    return v.y;
  }
  MapObject *object_ = nullptr;
};

TEST_F(GroundEffects, BridgesRipplesAndSinkingFollowTheTiles) {
  MapObjectMan_SetStatusFlagOn(man_, MAP_OBJ_MAN_STATUS_GRAPHICS_READY);
  MapObjectMan_ResumeAllGraphics(man_);
  ASSERT_TRUE(MapObject_HasGraphics(object_));
  Frame();
  WalkEast();  // onto the bridge's start
  EXPECT_TRUE(MapObject_IsStatusOnElevatedBridge(object_));
  WalkEast();  // the bridge over water: still up there, so not on water
  EXPECT_TRUE(MapObject_IsStatusOnElevatedBridge(object_));
  EXPECT_FALSE(MapObject_IsOnWater(object_, MapObject_GetCurrTileBehavior(object_)));
  WalkEast();  // off it
  EXPECT_FALSE(MapObject_IsStatusOnElevatedBridge(object_));
  WalkEast();  // into shallow water
  EXPECT_TRUE(MapObject_IsRippleShown(object_));
  WalkEast();
  EXPECT_TRUE(MapObject_IsRippleShown(object_));
  LocalMapObj_SetAnimationCode(object_, 48);  // a hop on the spot clears it
  Frame();
  EXPECT_FALSE(MapObject_IsRippleShown(object_));
  for (u32 f = 0; f < 20 && !LocalMapObj_CheckAnimationFinished(object_); f++) Frame();
  LocalMapObj_EndAnimation(object_);
  EXPECT_TRUE(MapObject_IsRippleShown(object_));  // landing in the water again
  WalkEast();                                     // out of it
  EXPECT_FALSE(MapObject_IsRippleShown(object_));
  WalkEast();  // deep snow
  EXPECT_EQ(Sunk(), -6 * 4096);
  WalkEast();  // deep mud
  EXPECT_EQ(Sunk(), -12 * 4096);
  WalkEast();
  EXPECT_EQ(Sunk(), 0);
  MapObject_SetFlagDoNotSinkIntoTerrain(object_, TRUE);
  MapObject_SetPosDirFromCoords(object_, 17, 0, 10, 3);
  Frame();
  EXPECT_EQ(Sunk(), 0);
}

TEST_F(GroundEffects, NothingRunsWithoutGraphics) {
  Frame();
  for (u32 i = 0; i < 4; i++) WalkEast();
  EXPECT_EQ(MapObject_GetX(object_), 14);
  EXPECT_FALSE(MapObject_IsRippleShown(object_));
  EXPECT_FALSE(MapObject_IsStatusOnElevatedBridge(object_));
  EXPECT_EQ(gAsserts, 0u);
}

}  // namespace f_map_object_effects_test

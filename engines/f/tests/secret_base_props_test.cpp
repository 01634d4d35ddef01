// The visited secret base's goods as props: each centred on its tiles in
// the base's map at height 1, its model the area's entry of its id; empty
// slots and ids past the goods place nothing.
#include "f/underground_goods.h"
#include "f/villa_props.h"

#include <vector>

#include "f/area_data.h"
#include "f/easy3d.h"
#include "f/map_prop.h"
#include "f/map_prop_animation.h"
#include "f/underground.h"
#include "fieldmap_fixture.h"

using namespace QZ_NS;

namespace f_secret_base_props_test {

class SecretBaseGoods : public ftest::FieldMapModuleTest {
 protected:
  void SetUp() override {
    FieldMapModuleTest::SetUp();
    UseAreaFiles();
    Easy3D_Init(0);
    animations_ = MapPropAnimationManager_New();
    area_ = AreaDataManager_Alloc(0, animations_);  // prop set 0
    ASSERT_NE(area_, nullptr);
    AreaDataManager_Load(area_);
    fs_.areaDataMan = area_;
    fs_.mapPropMan = props_ = MapPropManager_New(HEAP_FIELD_MAP);
  }
  void TearDown() override {
    MapPropManager_Free(props_);
    AreaDataManager_Free(&area_);
    MapPropAnimationManager_UnloadAllAnimations(animations_);
    MapPropAnimationManager_Free(animations_);
    Easy3D_Shutdown();
    FieldMapModuleTest::TearDown();
  }
  struct Placed {
    u32 model;
    VEC_Vec at;
  };
  std::vector<Placed> Loaded() {
    std::vector<Placed> out;
    for (u32 i = 0; i < MAP_PROPS; i++)
      if (props_->props[i].loaded)
        out.push_back({MapProp_GetModelID(&props_->props[i]), *MapProp_GetPosition(&props_->props[i])});
    return out;
  }
  FieldSystem fs_{};
  MapPropAnimationManager *animations_ = nullptr;
  AreaDataManager *area_ = nullptr;
  MapPropManager *props_ = nullptr;
};

TEST_F(SecretBaseGoods, EachGoodsItemIsCentredOnItsTilesInTheBasesMap) {
  SecretBase base;
  SecretBase_Init(&base);
  SecretBase_AddGoodAtIndex(&base, 1, 3, 3, 5);    // the door model's goods
  SecretBase_AddGoodAtIndex(&base, 2, 139, 4, 4);  // past the goods
  SecretBase_AddGoodAtIndex(&base, 3, 0, 6, 6);    // an empty slot
  SecretBase_PlaceGoods(&fs_, &base, 1, 2);
  const std::vector<Placed> placed = Loaded();
  ASSERT_EQ(placed.size(), 2u);  // and the base's PC, goods 1 at (15, 12)
  // Centred on the tiles the goods table gives the item.
  const struct {
    u32 model, x, z, good;
  } want[] = {{fkit::kSignModel, 32 + 15, 64 + 12, 1}, {fkit::kDoorModel, 32 + 3, 64 + 5, 3}};
  for (u32 i = 0; i < 2; i++) {
    SCOPED_TRACE(i);
    EXPECT_EQ(placed[i].model, want[i].model);
    EXPECT_EQ(placed[i].at.x, (FX_fx32)(want[i].x << 16) + (FX_fx32)Good_GetWidth(want[i].good) * 0x8000);
    EXPECT_EQ(placed[i].at.y, 4096);
    EXPECT_EQ(placed[i].at.z, (FX_fx32)(want[i].z << 16) + (FX_fx32)Good_GetDepth(want[i].good) * 0x8000);
  }
  EXPECT_EQ(ftest::gAsserts, 0u);
}

} // namespace f_secret_base_props_test

// The area's resources and the map props over them: the kit's area loaded
// (textures in VRAM and shrunk, the listed models and the fallback, the
// mill's animation, the edge colours, the material/shape table); lists that
// are empty, repeat an id or say more than their member holds; prop
// records (33 of them, a size not a multiple of 48, ids without a file or
// past 768, hidden props kept); props placed at run time; and the
// material/shape table's bounds.
#include "f/area_data.h"

#include <filesystem>

#include "g3d/g3d_res.h"
#include "gx/g3x.h"

#include "f/easy3d.h"
#include "f/map_prop.h"
#include "f/map_prop_animation.h"
#include "f/varc.h"
#include "fieldmap_fixture.h"

using namespace QZ_NS;
using ftest::gAsserts;

namespace f_area_data_test {

using romfix::Bytes;
using romfix::FProp;

class AreaData : public ftest::FieldMapModuleTest {
 protected:
  void SetUp() override {
    FieldMapModuleTest::SetUp();
    UseAreaFiles();
    Easy3D_Init(0);
  }
  void TearDown() override {
    if (area_) AreaDataManager_Free(&area_);
    if (animations_) {
      MapPropAnimationManager_UnloadAllAnimations(animations_);
      MapPropAnimationManager_Free(animations_);
    }
    Easy3D_Shutdown();
    EXPECT_TRUE(HeapBack());
    FieldMapModuleTest::TearDown();
  }
  void LoadArea(u32 id) {
    animations_ = MapPropAnimationManager_New();
    area_ = AreaDataManager_Alloc(id, animations_);
    ASSERT_NE(area_, nullptr);
    AreaDataManager_Load(area_);
  }
  // A land data archive whose member 0 is just the prop section, read
  // from its start as the land data manager reads it.
  void LoadProps(const Bytes &section, MapPropManager *props) {
    WriteArchive(67, {section});
    VARC *land = VARC_ctor(67, HEAP_FIELD_MAP);
    VARC_ReadFromMember(land, 0, 0, 0, nullptr);  // to the member's start
    MapPropManager_Load(land, (u32)section.size(), area_, props, animations_);
    VARC_dtor(land);
  }
  AreaDataManager *area_ = nullptr;
  MapPropAnimationManager *animations_ = nullptr;
};

TEST_F(AreaData, TheKitsAreaLoadsItsTexturesModelsAnimationsAndTable) {
  LoadArea(fkit::kMapA);
  EXPECT_EQ(gAsserts, 0u);
  ASSERT_NE(AreaDataManager_GetMapTexture(area_), nullptr);
  EXPECT_TRUE(Easy3D_IsTextureUploadedToVRAM(AreaDataManager_GetMapTexture(area_)));
  ASSERT_NE(AreaDataManager_GetMapPropTexture(area_), nullptr);
  EXPECT_TRUE(AreaDataManager_HasMapPropModelFile(area_, fkit::kSignModel));
  EXPECT_TRUE(AreaDataManager_HasMapPropModelFile(area_, fkit::kMillModel));
  EXPECT_TRUE(AreaDataManager_HasMapPropModelFile(area_, 0));  // the fallback, always
  EXPECT_FALSE(AreaDataManager_HasMapPropModelFile(area_, 3));
  EXPECT_EQ(AreaDataManager_GetMapPropModelFile(3, area_), AreaDataManager_GetMapPropModelFile(0, area_));
  EXPECT_EQ(AreaDataManager_GetMapPropModelFile(5000, area_), AreaDataManager_GetMapPropModelFile(0, area_));
  EXPECT_EQ(AreaDataManager_GetMapPropModelID(area_, 0), fkit::kAreaPropModels);  // the count
  EXPECT_EQ(AreaDataManager_GetMapPropModelID(area_, 2), fkit::kMillModel);
  EXPECT_EQ(AreaDataManager_GetMapPropModelID(area_, 40), 0);  // past the member
  EXPECT_TRUE(AreaDataManager_IsOutdoorsLighting(area_));
  EXPECT_EQ(animations_->animations[0].state, 1);  // the mill's
  for (u32 i = 1; i <= 3; i++) EXPECT_EQ(animations_->animations[i].state, 1) << i;  // the honey tree's
  for (u32 i = 4; i <= 5; i++) EXPECT_EQ(animations_->animations[i].state, 1) << i;  // the slope's ripples
  for (u32 i = 6; i <= 7; i++) EXPECT_EQ(animations_->animations[i].state, 1) << i;  // the containment units'
  for (u32 i = 8; i <= 10; i++) EXPECT_EQ(animations_->animations[i].state, 1) << i;  // the water gym's buttons
  EXPECT_EQ(animations_->animations[11].state, 0);  // the door's wait until asked
  const MapPropMaterialShape *table = AreaDataManager_GetMapPropMaterialShape(area_);
  ASSERT_NE(table, nullptr);
  u16 count = 9, first = 9;
  MapProp_GetMaterialShapeIDsLocator(fkit::kSignModel, table, &count, &first);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(first, 0);
  MapProp_GetMaterialShapeIDsCount(700, table, &count);  // past the locators
  EXPECT_EQ(count, 0);
  EXPECT_EQ(GXi_Reg16(0x330), fkit::kOutdoorEdgeBase);  // the first edge colour
  EXPECT_EQ(area_->loadParams, nullptr);
}

TEST_F(AreaData, BuildingBIsLitIndoorsAndAnEmptyListKeepsOnlyTheFallback) {
  // Area 201: prop set 1 (no models), light set 0; area 200 lit indoors.
  LoadArea(fkit::kMapB + 1);
  EXPECT_EQ(AreaDataManager_GetMapPropTexture(area_), nullptr);
  EXPECT_TRUE(AreaDataManager_HasMapPropModelFile(area_, 0));
  EXPECT_FALSE(AreaDataManager_HasMapPropModelFile(area_, fkit::kSignModel));
  AreaDataManager_Free(&area_);
  MapPropAnimationManager_Free(animations_);
  LoadArea(fkit::kMapB);
  EXPECT_FALSE(AreaDataManager_IsOutdoorsLighting(area_));
  EXPECT_EQ(AreaDataManager_GetAreaLightArchiveID(area_), 1);
  EXPECT_EQ(GXi_Reg16(0x330), fkit::kIndoorEdgeBase);
  EXPECT_EQ(gAsserts, 0u);
}

TEST_F(AreaData, PropListsThatRepeatOrOverstateTheirCount) {
  // Set 0 repeats model 1 and says 5 ids while holding 3.
  Bytes list = romfix::FPropModelList({1, 2, 1});
  list[0] = 5;
  WriteArchive(fkit::kPropListArchive, {list});
  LoadArea(fkit::kMapA);
  EXPECT_EQ(gAsserts, 1u);  // the repeat
  EXPECT_TRUE(AreaDataManager_HasMapPropModelFile(area_, 1));
  EXPECT_TRUE(AreaDataManager_HasMapPropModelFile(area_, 2));
  AreaDataManager_Free(&area_);
  MapPropAnimationManager_UnloadAllAnimations(animations_);
  MapPropAnimationManager_Free(animations_);
  // A count of 768 or more loads no listed model.
  list = romfix::FPropModelList({1});
  list[0] = 0x00, list[1] = 0x03;
  WriteArchive(fkit::kPropListArchive, {list});
  gAsserts = 0;
  LoadArea(fkit::kMapA);
  EXPECT_EQ(gAsserts, 1u);
  EXPECT_FALSE(AreaDataManager_HasMapPropModelFile(area_, 1));
  EXPECT_TRUE(AreaDataManager_HasMapPropModelFile(area_, 0));
}

TEST_F(AreaData, PropRecordsBecomeTheirSlots) {
  LoadArea(fkit::kMapA);
  MapPropManager *props = MapPropManager_New(HEAP_FIELD_MAP);
  ASSERT_NE(props, nullptr);
  std::vector<FProp> records(33);
  for (u32 i = 0; i < records.size(); i++) {
    records[i].modelID = i == 3 ? 7 : i == 4 ? 5000 : i % 3;  // 7 has no file; 5000 is past the 768
    records[i].position = {(s32)i << 16, 0, 0};
  }
  records[5].modelID = fkit::kMillModel;
  MapProp_SetHidden(&props->props[6], TRUE);
  Bytes section = romfix::FPropRecords(records);
  LoadProps(section, props);
  for (u32 i = 0; i < 32; i++) EXPECT_TRUE(props->props[i].loaded) << i;
  EXPECT_EQ(MapProp_GetModelID(&props->props[1]), 1u);
  EXPECT_EQ(MapProp_GetModelID(&props->props[3]), 0u);
  EXPECT_EQ(MapProp_GetModelID(&props->props[4]), 0u);
  EXPECT_NE(MapProp_GetModel(&props->props[4]), nullptr);
  EXPECT_EQ(MapProp_GetPosition(&props->props[31])->x, 31 << 16);
  EXPECT_TRUE(props->props[6].hidden);  // kept through the load
  EXPECT_NE(MapProp_GetRenderObj(&props->props[5])->anmMat, nullptr);  // the mill turns
  EXPECT_EQ(MapPropManager_GetLoadedProp(props, 32), nullptr);
  EXPECT_EQ(MapPropManager_FindLoadedPropByModelID(props, 2), &props->props[2]);
  // 47 more bytes than two records: two props, the rest empty.
  section.resize(2 * 48 + 47);
  LoadProps(section, props);
  EXPECT_TRUE(props->props[1].loaded);
  EXPECT_FALSE(props->props[2].loaded);
  EXPECT_TRUE(props->props[6].hidden);
  // Empty slots carry model 0, so a search for 0 can find one.
  LoadProps({}, props);
  EXPECT_EQ(MapPropManager_FindLoadedPropByModelID(props, 0), &props->props[0]);
  EXPECT_EQ(MapPropManager_GetLoadedPropSafely(props, 0), nullptr);
  EXPECT_EQ(gAsserts, 1u);
  MapPropManager_Render2(props, area_);  // nothing loaded: nothing drawn
  MapPropManager_Free(props);
}

TEST_F(AreaData, PropsPlacedAtRunTimeTakeTheDefaultScaleAndTheFirstFreeSlot) {
  LoadArea(fkit::kMapA);
  MapPropManager *props = MapPropManager_New(HEAP_FIELD_MAP);
  const VEC_Vec at = {1 << 16, 2 << 16, 3 << 16}, turn = {0x4000, 0, 0};
  EXPECT_EQ(MapPropManager_LoadOne(props, area_, fkit::kSignModel, &at, nullptr, animations_), 0);
  EXPECT_EQ(MapPropManager_LoadOne(props, area_, fkit::kMillModel, &at, &turn, animations_), 1);
  EXPECT_EQ(props->props[0].scale.x, 4096);
  EXPECT_FALSE(props->props[0].hasRotation);
  EXPECT_TRUE(props->props[1].hasRotation);
  EXPECT_EQ(MapProp_GetRotation(&props->props[1])->x, 0x4000);
  MapPropManager_ClearOne(0, props);
  EXPECT_EQ(MapPropManager_LoadOne(props, area_, fkit::kSignModel, &at, nullptr, animations_), 0);
  for (u32 i = 2; i < 32; i++) MapPropManager_LoadOne(props, area_, fkit::kSignModel, &at, nullptr, animations_);
  EXPECT_EQ(gAsserts, 0u);
  EXPECT_EQ(MapPropManager_LoadOne(props, area_, fkit::kSignModel, &at, nullptr, animations_), 32);
  MapPropManager_ClearOne(32, props);
  EXPECT_EQ(gAsserts, 2u);
  MapPropManager_Render2(props, area_);
  MapPropManager_Free(props);
}

TEST_F(AreaData, MaterialShapeFilesThatDontHoldTheirCounts) {
  const std::string path = fkit::kMaterialShapePath;
  const struct {
    Bytes file;
    u16 locators, pairs;
    u32 asserts;
  } cases[] = {
      {romfix::FMaterialShapeTable({{2, 1}}, {{0, 0}, {1, 1}, {1, 2}}), 1, 3, 0},
      {Bytes{5, 0, 5, 0, 1, 2, 3}, 0, 0, 1},  // counts past the file
      {Bytes{1}, 0, 0, 1},                    // no counts
  };
  for (const auto &c : cases) {
    ASSERT_TRUE(romfix::WriteFile(path, c.file));
    MapPropMaterialShape *table = MapPropMaterialShape_Alloc();
    gAsserts = 0;
    MapPropMaterialShape_Load(path.c_str(), table);
    EXPECT_EQ(table->locatorCount, c.locators);
    EXPECT_EQ(table->pairCount, c.pairs);
    EXPECT_EQ(gAsserts, c.asserts);
    MapPropMaterialShape_Free(table);
  }
}

} // namespace f_area_data_test

// The 3D demo's scene data: ids outside the table refused, counts capped at
// the program's rows, and the model variant and file set a scene key picks.
#include <cstring>
#include <vector>

#include "host/asset.h"
#include "m2/demo3d_data.h"
#include "m2/heap.h"
#include "m2_test.h"

namespace demo3d_data_test {

using namespace QZ_NS;
using m2test::M2Test;

template <typename T>
T *Table(const char *name) {
  u32 size = 0;
  return (T *)PORT_AssetTestFind("KXCO", name, &size);
}

class Demo3DData : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    Heaps();
  }
};

TEST_F(Demo3DData, IdsOutsideTheTableAreRefused) {
  for (u32 id : {0u, 27u, 0xFFFFFFFFu}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(0u, Demo3DData_CheckId(id));
    EXPECT_EQ(nullptr, Demo3DData_GetSetup(id));
    EXPECT_EQ(nullptr, Demo3DData_GetCmds(id));
    EXPECT_EQ(0u, Demo3DData_GetUnitCount(id));
    EXPECT_EQ(4096, Demo3DData_GetFrameStep(id));
    EXPECT_FALSE(Demo3DData_IsDual3D(id));
    u8 flag = 9, length = 9;
    Demo3DData_GetFadeParams(id, TRUE, &flag, &length);
    EXPECT_EQ(0, flag);
    EXPECT_EQ(0, length);
    EXPECT_EQ(nullptr, Demo3DData_LoadCamera(id, 0, DEMO3D_CAMERA_PRELOAD));
  }
  EXPECT_EQ(26u, Demo3DData_CheckId(26));
  EXPECT_NE(nullptr, Demo3DData_GetSetup(26));
}

TEST_F(Demo3DData, HalfRateDoublesFadesAndHalvesTheStep) {
  Demo3DSetup *setup = Table<Demo3DSetup>("demo3d_data_sDemo3D05_Setup");
  ASSERT_NE(nullptr, setup);
  setup->flags = DEMO3D_FLAG_HALF_RATE | DEMO3D_FLAG_DUAL_3D;
  setup->fadeInWhite = 1;
  setup->fadeInFrames = 20;
  setup->fadeOutWhite = 0;
  setup->fadeOutFrames = 15;
  EXPECT_EQ(setup, Demo3DData_GetSetup(5));
  EXPECT_EQ(2048, Demo3DData_GetFrameStep(5));
  EXPECT_TRUE(Demo3DData_IsDual3D(5));
  u8 flag = 0, length = 0;
  Demo3DData_GetFadeParams(5, FALSE, &flag, &length);
  EXPECT_EQ(1, flag);
  EXPECT_EQ(40, length);
  Demo3DData_GetFadeParams(5, TRUE, &flag, &length);
  EXPECT_EQ(0, flag);
  EXPECT_EQ(30, length);
  setup->flags = 0;
  EXPECT_EQ(4096, Demo3DData_GetFrameStep(5));
  EXPECT_FALSE(Demo3DData_IsDual3D(5));
}

TEST_F(Demo3DData, UnitCountIsCappedAtTheProgramsRows) {
  Demo3DScene *scenes = Table<Demo3DScene>("demo3d_data_sDemo3DScenes");
  ASSERT_NE(nullptr, scenes);
  EXPECT_EQ(nullptr, scenes[0].setup);
  ASSERT_NE(nullptr, scenes[3].units);
  scenes[3].unitCount = 2;
  EXPECT_EQ(2u, Demo3DData_GetUnitCount(3));
  scenes[3].unitCount = 200;
  EXPECT_EQ((u32)DEMO3D_UNITS_MAX, Demo3DData_GetUnitCount(3));
}

// Unit 1 of scene 2: four variants whose sets and ids name where they come
// from (id = 100 x variant + 10 x set + position).
struct Pick {
  u16 selector;
  u16 variants;
  u8 gender, variant, season, dayPeriod;
  u32 sets;   // file sets of every variant
  u32 count;  // ids of every set
  u16 first;  // the model the work ends up with
  u16 resources;
};

TEST_F(Demo3DData, SceneKeyPicksTheVariantAndFileSet) {
  const Pick cases[] = {
      {DEMO3D_SELECT_GENDER, 2, 1, 0, 0, 0, 1, 3, 100, 3},   // gender 1
      {DEMO3D_SELECT_VARIANT, 3, 0, 2, 0, 0, 1, 2, 200, 2},  // caller's variant
      {DEMO3D_SELECT_VARIANT, 3, 0, 3, 0, 0, 1, 2, 0, 2},    // variant = count: variant 0
      {DEMO3D_SELECT_SEASON, 4, 0, 0, 3, 0, 1, 1, 300, 1},   // season
      {7, 4, 1, 3, 3, 0, 1, 1, 0, 1},                         // any other selector: variant 0
      {DEMO3D_SELECT_NONE, 1, 0, 0, 0, 3, 1, 4, 0, 4},       // one set ignores the day period
      {DEMO3D_SELECT_NONE, 1, 0, 0, 0, 2, 3, 4, 20, 4},      // day period picks set 2
      {DEMO3D_SELECT_NONE, 1, 0, 0, 0, 4, 4, 4, 0, 4},       // day period past the sets: set 0
      {DEMO3D_SELECT_NONE, 1, 0, 0, 0, 0, 1, 40, 0, 6},      // ids capped at 6
      {DEMO3D_SELECT_SEASON, 40, 0, 0, 3, 0, 1, 1, 300, 1},  // variants capped, season 3 kept
      {DEMO3D_SELECT_NONE, 1, 0, 0, 0, 2, 40, 1, 20, 1},     // sets capped, day period 2 kept
  };
  Demo3DUnit *units = Table<Demo3DUnit>("demo3d_data_sDemo3D02_Units");
  Demo3DVariant *variants = Table<Demo3DVariant>("demo3d_data_sDemo3D02_Variants");
  Demo3DFileSet *files = Table<Demo3DFileSet>("demo3d_data_sDemo3D02_Files");
  u16 *ids = Table<u16>("demo3d_data_sDemo3D02_FileIds");
  ASSERT_TRUE(units && variants && files && ids);
  const u32 v0 = DEMO3D_VARIANTS_MAX, s0 = DEMO3D_FILE_SETS_MAX, i0 = DEMO3D_FILE_IDS_MAX;
  for (u32 v = 0; v < v0; v++)
    for (u32 s = 0; s < s0; s++)
      for (u32 i = 0; i < i0; i++) ids[((1 * v0 + v) * s0 + s) * i0 + i] = (u16)(100 * v + 10 * s + i);
  Demo3DSceneSetup *work = Demo3DData_CreateSceneSetup(0);
  ASSERT_EQ(DEMO3D_ARC, work->res[5].arcId);
  for (const Pick &c : cases) {
    SCOPED_TRACE(testing::Message() << "selector " << c.selector << " variants " << c.variants << " sets " << c.sets
                                    << " ids " << c.count);
    units[1].selector = c.selector;
    units[1].count = c.variants;
    for (u32 v = 0; v < v0; v++) {
      variants[1 * v0 + v].count = c.sets;
      for (u32 s = 0; s < s0; s++) files[(1 * v0 + v) * s0 + s].count = c.count;
    }
    const Demo3DSceneKey key = {2, 0, c.variant, c.dayPeriod, c.gender, 0, 0, c.season};
    Demo3DData_SetSceneSetup(work, &key, 0x101);  // the unit index is taken as 8 bits
    EXPECT_EQ(c.resources, work->head.resCount);
    EXPECT_EQ(c.first, work->res[0].dataId);
    EXPECT_EQ(c.resources > 1 ? c.first + 1 : 0, work->res[1].dataId);
    EXPECT_EQ(1, work->head.actorCount);
    EXPECT_EQ(c.resources - 1, work->actor->anmCount);
  }
  Demo3DData_FreeSceneSetup(work);
}

TEST_F(Demo3DData, AnInvalidSceneGivesAnEmptySetUp) {
  Demo3DSceneSetup *work = Demo3DData_CreateSceneSetup(0);
  const Demo3DSceneKey key = {27, 0, 0, 0, 0, 0, 0, 0};
  Demo3DData_SetSceneSetup(work, &key, 0);
  EXPECT_EQ(0, work->head.resCount);
  EXPECT_EQ(0, work->actor->anmCount);
  Demo3DData_FreeSceneSetup(work);
}

}  // namespace demo3d_data_test

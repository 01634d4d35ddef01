// The lens flare over the kit's transit table (open zones 128, clear, and
// 129, rainy): the decision at the map change, the choice at map load and
// the one-shot play with its green light and cancel.
#include <algorithm>
#include <vector>

#include "game_system_fixture.h"
#include "g3d/g3d_res.h"
#include "g3d_vram_fix.h"
#include "m2/field_exp_obj.h"
#include "m2/g3d_camera.h"
#include "m2/g3d_sys.h"
#include "m2/field_lens_flare.h"
#include "m2/game_data.h"
#include "m2/arc.h"
#include "m2/heap.h"
#include "m2/main.h"
#include "m2/zone_data.h"

using namespace QZ_NS;

namespace {

class FieldLensFlareTest : public m2test::GameSystemTest {
 protected:
  void SetUp() override {
    GameSystemTest::SetUp();
    BuildVarcPathTable();
    QJL_ArcSysInit(sVarcPaths, ARC_COUNT);
    for (const char *a : {"a/0/1/2", "a/2/4/1"}) UseKitArchive(a);
    // The game system opened the zone headers before they were here.
    FreeZoneDataSystem();
    InitZoneDataSystem(GAMESYS_HEAP);
    gd_ = GSYS_GetGameData(&sys_);
  }
  FieldLensFlare *Create(u32 entry, u32 season, u32 dayPeriod, HeapID heap = 7) {
    GameData_SetLensFlareEntry(gd_, entry);
    return FieldLensFlare_Create(&sys_, gd_, nullptr, season, dayPeriod, heap);
  }
  GameData *gd_ = nullptr;
};

TEST_F(FieldLensFlareTest, DecisionNeedsClearOpenAirWithoutFog) {
  FieldLensFlare *flare = Create(GAMEDATA_LENS_FLARE_START, 0, 0);
  ASSERT_NE(flare, nullptr);
  ASSERT_EQ(FieldLensFlareData_BytesToEntryCount(flare->data.length), 3u);
  const struct {
    u32 dest, left, fog, entry;
  } cases[] = {
      {128, 0, LENS_FLARE_NO_FOG, 0},
      {128, 1, LENS_FLARE_NO_FOG, 1},
      {128, 0, 5, 3},                  // fog at the destination
      {129, 0, LENS_FLARE_NO_FOG, 3},  // rain
      {128, 7, LENS_FLARE_NO_FOG, 3},  // no such transit
      {0, 128, LENS_FLARE_NO_FOG, 3},  // flying not allowed there
  };
  for (const auto &c : cases) {
    FieldLensFlare_DecideForZoneTransit(flare, c.dest, c.left, c.fog);
    EXPECT_EQ(GameData_GetLensFlareEntry(gd_), c.entry) << c.dest << " from " << c.left << " fog " << c.fog;
  }
  FieldLensFlare_Free(flare);
}

TEST_F(FieldLensFlareTest, ChoiceBySeasonAndDayPart) {
  const struct {
    u32 entry, season, period;
    std::vector<u32> ids;  // empty: no flare
  } cases[] = {
      {0, 0, 0, {3, 5}},        {0, 3, 2, {3, 5}},       {0, 3, 3, {0, 1, 2, 7}}, {0, 3, 4, {0, 1, 2, 7}},
      {1, 0, 0, {}},            // the set's first place is none
      {3, 0, 0, {}},            // no transit matched
      {GAMEDATA_LENS_FLARE_START, 0, 0, {}},
  };
  for (const auto &c : cases) {
    FieldLensFlare *flare = Create(c.entry, c.season, c.period);
    ASSERT_NE(flare, nullptr);
    if (c.ids.empty()) {
      EXPECT_EQ(flare->lensFlareId, LENS_FLARE_NONE) << c.entry;
      EXPECT_EQ(flare->loaded, 0);
      FieldLensFlare_RequestStart(flare);
      EXPECT_EQ(flare->running, 0) << "a start without a flare is ignored";
    } else {
      EXPECT_NE(std::find(c.ids.begin(), c.ids.end(), flare->lensFlareId), c.ids.end())
          << c.entry << " season " << c.season << " period " << c.period << " gave " << flare->lensFlareId;
      EXPECT_EQ(flare->loaded, 1);
    }
    FieldLensFlare_Free(flare);
  }
  EXPECT_EQ(FieldLensFlareData_GetResDatID(nullptr, 3, 0), -1);
  EXPECT_EQ(FieldLensFlareData_GetResDatID(nullptr, 8, 1), -1);
}

TEST_F(FieldLensFlareTest, NoFlareOnACrowdedHeap) {
  QJL_HeapCreateChild(1, 40, 40000);
  // Room for the record and the table, not the flare's 15000 bytes.
  void *filler = QJL_HeapAlloc(40, QJL_HeapGetFreeSize(40) - 15000, FALSE);
  ASSERT_NE(filler, nullptr);
  FieldLensFlare *flare = Create(0, 0, 0, 40);
  ASSERT_NE(flare, nullptr);
  ASSERT_LT(QJL_HeapGetFreeSize(40), (u32)LENS_FLARE_MIN_HEAP_FREE);
  EXPECT_EQ(flare->lensFlareId, LENS_FLARE_NONE);
  EXPECT_EQ(flare->loaded, 0);
  FieldLensFlare_Free(flare);
  QJL_HeapFree(filler);
  QJL_HeapDelete(40);
}

TEST_F(FieldLensFlareTest, WaitsForTheGreenLightPlaysOnceAndCancels) {
  FieldLensFlare *flare = Create(0, 0, 0);
  ASSERT_EQ(flare->loaded, 1);
  FieldLensFlare_GreenlightStart(flare);  // before a start request: kept off by the request
  FieldLensFlare_RequestStart(flare);
  EXPECT_EQ(flare->greenLight, 0);
  for (int i = 0; i < 5; i++) FieldLensFlare_Update(flare, nullptr);
  EXPECT_EQ(flare->state, 1) << "frozen on its first frame until the green light";
  FieldLensFlare_GreenlightStart(flare);
  FieldLensFlare_Update(flare, nullptr);
  FieldLensFlare_Update(flare, nullptr);
  FieldLensFlare_Update(flare, nullptr);
  EXPECT_EQ(flare->state, 4);
  FieldLensFlare_Update(flare, nullptr);
  EXPECT_EQ(flare->running, 0);
  EXPECT_EQ(flare->greenLight, 0);

  FieldLensFlare_RequestStart(flare);
  FieldLensFlare_Update(flare, nullptr);
  FieldLensFlare_Cancel(flare);
  EXPECT_EQ(flare->running, 0);
  EXPECT_EQ(flare->state, 0);
  FieldLensFlare_GreenlightStart(flare);
  FieldLensFlare_Update(flare, nullptr);
  EXPECT_EQ(flare->state, 0) << "a green light without a new start request does nothing";
  FieldLensFlare_Free(flare);
}

// With the flares' models and animations in archive 232 (the animation of
// resource place n runs 3n frames): the flare is hidden until started,
// shown frozen until the green light, played once, then hidden again; it
// stands 60 units in front of the camera.
TEST_F(FieldLensFlareTest, PlaysItsSceneOnceInFrontOfTheCamera) {
  m2test::StartG3DWithTexVram(7);
  g3dfix::TexData d;
  d.images.assign(64, 0x11);
  d.palettes.assign(32, 0x22);
  d.paletteNames = {{"warm", 0, 0}};
  std::vector<romfix::Bytes> members;
  for (u32 m = 0; m < 80; m++)
    members.push_back(m % 10 == 0 || m == 31
                          ? g3dfix::Bmd0({g3dfix::Model("a", {"root"})}, {{"wood", 0x1C000004, 8 | 8 << 11}}, d)
                          : g3dfix::AnimFile(G3D_SIG_BMA0, {{"lift", 'M', 0, (u16)(3 * (m % 10))}}));
  std::filesystem::create_directories("a/2/3");
  ASSERT_TRUE(romfix::WriteFile("a/2/3/2", romfix::Varc(members)));
  FieldExpObj *objs = FieldExpObj_Create(7, 60, 96);
  GameData_SetLensFlareEntry(gd_, 0);
  FieldLensFlare *flare = FieldLensFlare_Create(&sys_, gd_, objs, 0, 0, 7);
  ASSERT_EQ(flare->loaded, 1);
  ASSERT_TRUE(objs->slots[LENS_FLARE_SCENE_SLOT].used);
  EXPECT_TRUE(FieldExpObj_IsActorHidden(objs, LENS_FLARE_SCENE_SLOT, 0));
  // Flare 3 lacks resources 0 and 3: model 31, animations 32 and 34.
  const u32 last = 12;
  const u32 anms = flare->lensFlareId == 3 ? 2 : 4;
  EXPECT_EQ(objs->slots[LENS_FLARE_SCENE_SLOT].anmSets[0].count, anms);

  QJL_G3DCamera camera{};
  const VEC_Vec pos = {0, 0, 0}, target = {0, 0, -100 << 12};
  QJL_G3DCameraSetLookatPos(&camera, &pos);
  QJL_G3DCameraSetLookatTarget(&camera, &target);
  FieldLensFlare_CalcPos(flare, &camera);
  const QJL_G3DObjStatus *t = FieldExpObj_GetActorMatrixPtr(objs, LENS_FLARE_SCENE_SLOT, 0);
  EXPECT_EQ(t->trans.x, 0);
  EXPECT_EQ(t->trans.z, -0x3C000);

  FieldLensFlare_RequestStart(flare);
  for (int i = 0; i < 4; i++) FieldLensFlare_Update(flare, nullptr);
  EXPECT_FALSE(FieldExpObj_IsActorHidden(objs, LENS_FLARE_SCENE_SLOT, 0));
  for (u32 a = 0; a < anms; a++)
    EXPECT_EQ(FieldExpObj_GetAnmFrame(objs, LENS_FLARE_SCENE_SLOT, 0, a), 0) << "frozen on the first frame";
  FieldLensFlare_GreenlightStart(flare);
  u32 frames = 0;
  while (flare->state != 4 && frames < 100) {
    FieldLensFlare_Update(flare, nullptr);
    frames++;
    if (flare->state == 3) {
      EXPECT_FALSE(FieldExpObj_IsActorHidden(objs, LENS_FLARE_SCENE_SLOT, 0));
    }
  }
  EXPECT_GE(frames, last) << "ends with its longest animation";
  EXPECT_LE(frames, last + 3);
  EXPECT_TRUE(FieldExpObj_IsActorHidden(objs, LENS_FLARE_SCENE_SLOT, 0));
  FieldLensFlare_Update(flare, nullptr);
  EXPECT_EQ(flare->running, 0);

  FieldLensFlare_Free(flare);
  EXPECT_FALSE(objs->slots[LENS_FLARE_SCENE_SLOT].used);

  // A model member that holds no model: the flare plays through unseen.
  for (u32 m : {0u, 31u, 50u}) members[m] = members[1];
  ASSERT_TRUE(romfix::WriteFile("a/2/3/2", romfix::Varc(members)));
  flare = FieldLensFlare_Create(&sys_, gd_, objs, 0, 0, 7);
  FieldLensFlare_RequestStart(flare);
  FieldLensFlare_GreenlightStart(flare);
  for (int i = 0; i < 6; i++) FieldLensFlare_Update(flare, nullptr);
  EXPECT_EQ(flare->running, 0);
  FieldLensFlare_Free(flare);
  FieldExpObj_Free(objs);
  QJL_G3DSysFree();
}

}  // namespace

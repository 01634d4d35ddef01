// The lens flare over the kit's transit table (open zones 128, clear, and
// 129, rainy): the decision at the map change, the choice at map load and
// the one-shot play with its green light and cancel.
#include <algorithm>
#include <vector>

#include "game_system_fixture.h"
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

}  // namespace

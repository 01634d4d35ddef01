// Area records by area and season, the subdivided countries' rows, regions
// and order lists, and the field's light chosen by weather, zone and area and
// by the season's change hours, all over the kit's archives and tables.
#include <filesystem>

#include "m1_sound_test.h"
#include "m1/area_data.h"
#include "m1/game_system.h"
#include "m1kit.h"

using namespace QZ_NS;

namespace m1_area_data_test {

// Checks area records, country lookups and field lights against kit data whose values follow from
// their own index, so most expected numbers can be worked out by hand. The area and country tests
// need only the copied archives and StartUp. The light checks need a running game: RunNewGame is
// given MakeLightEntry, whose event calls CheckLights and finishes at once. gChecked then tells
// the test that the event really ran.
class AreaLight : public m1test::M1Test {
 protected:
  void SetUp() override {
    M1Test::SetUp();
    std::filesystem::copy(m1test::Kit("/game/KXAO/a"), "a", std::filesystem::copy_options::recursive);
    StartUp();
  }
  static constexpr HeapID kHeap = 1;
};

TEST_F(AreaLight, SeasonalAreasReadTheirSeasonsRecordAndOthersTheirOwn) {
  // A seasonal area's record is area plus season, as 100 + 2 = 102 or 2 + 3 = 5; areas 250 and 1
  // keep their own number whatever the season. 282 and 999 fall back to record 0.
  struct Case {
    u32 area, season, record;
  } cases[] = {{100, 2, 102}, {250, 3, 250}, {2, 3, 5}, {209, 1, 210}, {1, 2, 1}, {282, 0, 0}, {999, 1, 0}};
  for (const Case &c : cases) {
    const u32 free = QJL_HeapGetFreeSize(kHeap);
    AreaData *a = AreaData_Create(kHeap, c.area, c.season);
    EXPECT_EQ(AreaData_GetTexSetID(a), c.record) << "area " << c.area << " season " << c.season;
    // In the kit odd records have an SRT animation and even ones a pattern animation; the other of
    // the two reads as -1.
    EXPECT_EQ(AreaData_GetSRTAnmID(a), c.record % 2 ? (s32)c.record : -1);
    EXPECT_EQ(AreaData_GetPatAnmID(a), c.record % 2 ? -1 : (s32)c.record);
    EXPECT_EQ(AreaData_IsExterior(a), (BOOL)(c.record % 2));
    EXPECT_EQ(AreaData_GetLightsID(a), c.record % 3);
    EXPECT_EQ(AreaData_GetEdgeColorTableID(a), c.record % 5);
    EXPECT_EQ(AreaData_GetActorMatColorID(a), c.record % 7);
    AreaData_Free(a);
    EXPECT_EQ(QJL_HeapGetFreeSize(kHeap), free);
  }
}

TEST_F(AreaLight, CountriesAnswerTheirRowsRegionsAndOrderLists) {
  EXPECT_EQ(Country_GetSubdividedCountryNum(), 19u);
  EXPECT_EQ(Country_GetJapan(), 105u);
  EXPECT_EQ(getSubdividedCountryArrayNum(105), 9u);
  EXPECT_EQ(getSubdividedCountryArrayNum(12), 0u) << "not subdivided";
  EXPECT_EQ(CountryHasProvinces(40), 33u);
  EXPECT_EQ(CountryHasProvinces(12), 0u);
  EXPECT_EQ(fetchFileNumOfDividedCountry(50), m1kit::kRegionNames);
  EXPECT_EQ(getFileNumForSubdividedRegion(19), 231u);
  // There are 19 rows, 0 to 18, so 19 is the first index past them and gives no country.
  EXPECT_EQ(Country_GetSubdividedCountryCode(19), 0u);
  EXPECT_EQ(Country_GetPlaceDataID(7), 7u);
  EXPECT_EQ(Country_GetPlaceDataID(19), 18u);
  // With homeOnly set, 105 passes with regions 0 to 50, and so does 0/0, while 12 fails. With it
  // clear, 12/0 passes but 12/1 doesn't, since 12 has no regions. Country 232 is still valid and
  // 233 is not.
  struct Place {
    u32 country, region;
    BOOL homeOnly, valid;
  } places[] = {{105, 0, 1, 1}, {105, 50, 1, 1}, {105, 51, 0, 0}, {12, 0, 1, 0}, {0, 0, 1, 1},
                {12, 0, 0, 1},  {12, 1, 0, 0},   {232, 0, 0, 1},  {233, 0, 0, 0}};
  for (const Place &p : places) {
    EXPECT_EQ(Country_IsValidPlace(p.country, p.region, p.homeOnly), p.valid) << p.country << "/" << p.region;
    // A place that fails reads back as 0 for both country and region, even where one of them alone
    // would do.
    EXPECT_EQ(Country_GetValidCountry(p.country, p.region, p.homeOnly), p.valid ? p.country : 0);
    EXPECT_EQ(Country_GetValidRegion(p.country, p.region, p.homeOnly), p.valid ? p.region : 0);
  }
  const u8 *list = nullptr;
  u32 length = 0;
  ASSERT_TRUE(Country_GetRegionOrder(105, &list, &length));
  ASSERT_EQ(length, 50u);
  EXPECT_EQ(list[0], 50) << "the home country's own long list";
  // Rows 1 and 2 come first in the short lists; row 4 follows them.
  ASSERT_TRUE(Country_GetRegionOrder(20, &list, &length));
  EXPECT_EQ(length, 4u);
  EXPECT_EQ(list[0], 1 * 10);
  ASSERT_TRUE(Country_GetRegionOrder(50, &list, &length));
  EXPECT_EQ(length, 7u);
  EXPECT_EQ(list[0], 4 * 10);
  // The kit's short lists hold row * 10 + position, so the seventh entry of row 4 is 46. A span
  // that started or ended in the wrong row would show other tens.
  EXPECT_EQ(list[6], 4 * 10 + 6);
  ASSERT_TRUE(Country_GetRegionOrder(190, &list, &length));
  EXPECT_EQ(list[0], 18 * 10) << "the last row's span";
  EXPECT_FALSE(Country_GetRegionOrder(10, &list, &length)) << "row 0 has no order";
  EXPECT_FALSE(Country_GetRegionOrder(12, &list, &length));
  // A failed lookup also resets the length, so a caller can't walk on with the one from before.
  EXPECT_EQ(length, 0u);
}

// The light is asked for inside a running game, whose zone data lists the
// zones' static lights.
void CheckLights() {
  constexpr HeapID kHeap = 1;
  u16 out[LIGHT_VALUES];
  // Zone 7 has no static light: area 0's file, light 0. Season 0 changes at
  // 5:30, 17:00 and 20:00; season 2 at 6:30.
  struct Case {
    // Value i of a light is first + i. Zone 7 goes from 10 to 20 at 5:30, to 30 at 17:00 and back
    // to 10 at 20:00. In season 2 the first change comes later, so 5:45 still gives 10. Zone 5 has
    // a static light, 90, but weather 3 overrides both it and the area's light with 40.
    u32 zone, hour, minute, weather, season, first;
  } cases[] = {{7, 5, 15, 0, 0, 10}, {7, 5, 45, 0, 0, 20}, {7, 16, 59, 0, 0, 20}, {7, 19, 59, 0, 0, 30},
               {7, 21, 0, 0, 0, 10}, {7, 5, 45, 0, 2, 10}, {7, 6, 30, 0, 2, 20},  {5, 12, 0, 0, 0, 90},
               {5, 12, 0, 3, 0, 40}, {7, 12, 0, 3, 1, 40}};
  for (const Case &c : cases) {
    const u32 free = QJL_HeapGetFreeSize(kHeap);
    FieldLightStatus_Get(c.zone, c.hour, c.minute, c.weather, c.season, out, kHeap);
    for (u32 i = 0; i < LIGHT_VALUES; i++)
      EXPECT_EQ(out[i], c.first + i) << "zone " << c.zone << " " << c.hour << ":" << c.minute << " weather "
                                     << c.weather << " season " << c.season << " value " << i;
    EXPECT_EQ(QJL_HeapGetFreeSize(kHeap), free) << "the file is freed";
  }
  // Starts at a wrong value, so that a load which never wrote the count would fail.
  u32 count = 9;
  FieldLightRecord *records = FieldLightStatus_LoadData(ARC_AREA_LIGHT, 0, kHeap, &count);
  EXPECT_EQ(count, 3u);
  if (count) {
    EXPECT_EQ(records[0].directions[2][2], 0x1000) << "directions normalised on load";
  }
  QJL_HeapFree(records);
  // A file short of a record lights nothing rather than read past it.
  records = FieldLightStatus_LoadData(ARC_AREA_LIGHT, 1, kHeap, &count);
  EXPECT_EQ(count, 0u);
  // With no records the output is filled with zeros; out still holds the last case's values, so
  // leaving it alone would fail.
  FieldLightStatus_GetColors(records, count, 3600, 0, out);
  for (u16 v : out) EXPECT_EQ(v, 0);
  QJL_HeapFree(records);
}

// Without this flag the test could pass with none of the light checks run.
bool gChecked;
int LightEntry(GameEvent *, int *, void *) {
  CheckLights();
  gChecked = true;
  return GAME_EVENT_FINISHED;
}
GameEvent *MakeLightEntry(GSYS *gsys, void *) { return GameEvent_Create(gsys, nullptr, LightEntry, 0); }

class FieldLight : public m1test::M1SoundTest {};

TEST_F(FieldLight, ComesFromWeatherZoneOrAreaAndItsRecordFromTheSeasonsHours) {
  gChecked = false;
  int pass = 0;
  ASSERT_TRUE(RunNewGame(MakeLightEntry, 300, &pass));
  EXPECT_TRUE(gChecked);
}

} // namespace m1_area_data_test
